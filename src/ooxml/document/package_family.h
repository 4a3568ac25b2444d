// Which family an Office Open XML package belongs to: word processing, presentation or workbook.
// Only the answer is given here; the host, which knows every reader, makes the family's reader.
#pragma once

#include <string_view>

#include "ooxml/package/zip_archive.h"

namespace zq {

enum PACKAGE_FAMILY : int {
  PACKAGE_UNDECIDED = -1,
  PACKAGE_WORD = 1,
  PACKAGE_PRESENTATION = 2,
  PACKAGE_WORKBOOK = 3,
};

class _MS2007Filter final {
 public:
  static constexpr std::string_view c_word_document = "word/document.xml";
  static constexpr std::string_view c_ppt_presentation = "ppt/presentation.xml";
  static constexpr std::string_view c_xl_workbook = "xl/workbook.xml";
  static constexpr std::string_view c_app_properties = "docProps/app.xml";
  static constexpr std::string_view c_core_properties = "docProps/core.xml";

  /// The family that the extended properties name by their "Application"; undecided when the
  /// part is absent, names another program or cannot be read. Only a shortage of memory is a status.
  static int Doc_Type(void* app, _ZIP_READER* archive, int* err);

  /// The family of the package: the one its properties name when that family's main part is
  /// there, else the first main part found (presentation, word processing, workbook).
  /// `ERR_UNKNOWN_FORMAT` when the named family's main part is missing or there is none.
  static int Family(void* app, _ZIP_READER* archive, int* err);

  /// Opens the package in `file` and decides its family (`*family`); null with the status of the
  /// archive or of `Family` when it is no package the families read.
  static Ref<_ZIP_READER> OpenPackage(void* app, _File* file, int* family, int* err);

  /// The main part of a family.
  static std::string_view MainPart(int family);
  /// The entry of a family's main part: the part of that name, else the office document that the
  /// package relationships name when it lies in the family's folder; null when neither is there.
  static _ZIP_Stream* MainEntry(void* app, _ZIP_READER* archive, int family, int* err);
};

}  // namespace zq
