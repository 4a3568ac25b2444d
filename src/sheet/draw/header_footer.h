// Page headers and footers of sheets. A header or footer text is written in the spreadsheet
// header code language: "&L", "&C" and "&R" open the left, centre and right sections, "&P",
// "&N", "&A" ... stand for fields, and "&B", "&\"Arial,Bold\"", "&12" ... change the font.
// `_XLS_HEADER` splits a text into its sections, each parsed once into an internal form
// (`_XLS_HEADER_ITEM`); `MakeHeaderString` turns a section into the text of one page, with
// font runs and the place of an inline picture.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "sheet/format/cell_text.h"
#include "sheet/model/x_string.h"

namespace zq {

class _X_FONT;
class _X_WORKBOOK;

/// Codes of the internal form of a section. The file's own characters 1-9 and 16 are dropped
/// while parsing, so these never come from the text itself.
enum HeaderCode : uint16_t {
  HF_SHEET_NAME = 1,
  HF_DATE = 3,
  HF_FILE_NAME = 4,
  HF_PICTURE = 5,
  HF_PAGE_COUNT = 6,
  HF_PAGE_NUMBER = 7,
  HF_TIME = 8,
  HF_FILE_PATH = 9,
  HF_FONT = 16,  // followed by one unit: the id of the font the following text uses
};

/// One section, in internal form.
class _XLS_HEADER_ITEM final : public _BASE_CLASS {
 public:
  /// Parses `text`; malformed codes are ERR_CORRUPT. Fonts are registered with `book` (none:
  /// font changes are dropped).
  static Owned<_XLS_HEADER_ITEM> New(void* app, _X_WORKBOOK* book, std::span<const uint16_t> text, int* err) {
    return Make<_XLS_HEADER_ITEM>(app, err, book, text);
  }
  void Construct(_X_WORKBOOK* book, std::span<const uint16_t> text, int* err);

  std::span<const uint16_t> Text() const { return text_.Span(); }
  bool Empty() const { return text_.Empty(); }
  /// Whether the section shows a picture.
  bool UsesPicture() const;

 private:
  class Parser;
  Array<uint16_t> text_;
};

class _XLS_HEADER final : public _BASE_CLASS {
 public:
  enum Section : int { kLeft = 0, kCenter = 1, kRight = 2 };

  static Owned<_XLS_HEADER> New(void* app, int* err) { return Make<_XLS_HEADER>(app, err); }

  /// Splits `text` into sections, replacing the old ones. An empty text has none. A text that
  /// does not begin with a section code is the centre section; a section code used twice, or
  /// text after a section that is not a section code, is ERR_CORRUPT and leaves no sections.
  void Parse(_X_WORKBOOK* book, std::span<const uint16_t> text, int* err);
  _XLS_HEADER_ITEM* At(int section) const {
    return section >= 0 && section < 3 ? sections_[section].get() : nullptr;
  }
  bool IsUseImage(int section) const {
    const _XLS_HEADER_ITEM* item = At(section);
    return item && item->UsesPicture();
  }

 private:
  Owned<_XLS_HEADER_ITEM> sections_[3];
};

/// The id of a workbook font equal to `font`, registering a copy when there is none, so that
/// drawing a page again adds no fonts; -1 without a workbook.
int InternFont(_X_WORKBOOK* book, const _X_FONT& font, int* err);
/// The font of header text before any font change: 11 points in the workbook's default face.
int HeaderBaseFont(_X_WORKBOOK* book, int* err);

/// What the fields of a header stand for on one page.
struct HeaderFields {
  std::span<const uint16_t> sheet_name;
  std::span<const uint16_t> file_name;
  std::span<const uint16_t> file_path;
  int page_number = 0;  // among all printed pages of the workbook
  int page_count = 0;
  // The moment the workbook was opened (its `OpeningClock`), which the date and time fields show
  // on every page, as NOW and TODAY do; they stay empty without it.
  const _DateTime* now = nullptr;
};

/// The text of a section on one page: in `out`'s text, with font runs and the position of the
/// picture placeholder (U+0001; -1 without a picture). Only the first picture code shows.
struct HeaderText {
  Array<TextRun> runs;
  int picture_pos = -1;
};
void MakeHeaderString(const _XLS_HEADER_ITEM& item, const HeaderFields& fields, _XLS_FMT_STR* out,
                      HeaderText* runs, int* err);

}  // namespace zq
