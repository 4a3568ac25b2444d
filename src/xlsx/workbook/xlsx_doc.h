// `_7_X_DOC`: the reader of Office Open XML workbooks. The header phase reads the workbook
// part (sheet list, date system), the theme, the styles and the shared strings; the body phase reads the
// worksheets in order, one slice at a time, and starts layout once the first sheet is read.
// A damaged part ends that part only: what was read stays, and the next part is read.
#pragma once

#include <string_view>

#include "ooxml/document/zip_doc_reader.h"
#include "ooxml/drawingml/theme_reader.h"
#include "xlsx/drawing/comments_part.h"
#include "xlsx/drawing/drawing_part.h"
#include "xlsx/drawing/header_pictures.h"
#include "xlsx/drawing/legacy_drawing.h"
#include "xlsx/styles/shared_strings.h"
#include "xlsx/styles/styles_part.h"
#include "xlsx/viewer/xlsx_viewer.h"
#include "xlsx/workbook/external_link.h"
#include "xlsx/workbook/workbook_part.h"
#include "xlsx/worksheet/sheet_part.h"
#include "xlsx/worksheet/table_part.h"

namespace zq {

class _7_X_DOC final : public _DOC_USE_ZIP_READER {
 public:
  static Ref<_7_X_DOC> New(void* app, _ZIP_READER* archive, int* err) {
    return Make<_7_X_DOC>(app, err, archive);
  }
  void Construct(_ZIP_READER* archive, int* err);
  void destruct() override;

  _7_X_VIEWER* XViewer() const { return viewer_; }
  _X_WORKBOOK* Book() const { return viewer_ ? viewer_->Workbook() : nullptr; }

  void Reading_Header(int* err) override;
  void Reading_Body(int* err) override;
  void ReadingFail() override;
  void ReadingDone() override;
  /// The shapes drawn over charts hand their text over as their chart is read: it is laid out
  /// at once, as a sheet's shapes are once placed.
  int AddTextboxReader(_DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height, int* err) override;

  static constexpr std::string_view c_theme = "xl/theme/theme1.xml";
  static constexpr std::string_view c_styles = "xl/styles.xml";
  static constexpr std::string_view c_strings = "xl/sharedStrings.xml";

 private:
  enum Step : int {
    kStepWorkbook = 1,
    kStepTheme,
    kStepStyles,
    kStepStrings,
    kStepExternalLinks,
    kStepSheets
  };

  /// One slice of `part`, begun on `entry` first: true once it is done, absent or damaged.
  /// Only a shortage of memory fails reading.
  bool PartStep(XlsxPart* part, _ZIP_Stream* entry, int* err);
  /// One slice of the theme part: true once it is done, absent or damaged.
  bool ThemeStep(int* err);
  void NextStep(int step);
  /// One slice of the current sheet's drawing part: true once it is done, absent or damaged.
  bool DrawingStep(int* err);
  void MakeSheets(int* err);
  void FinishSheet(int* err);
  void EndReading();
  void StartLayout();

  _7_X_VIEWER* viewer_ = nullptr;  // held through the base
  Ref<XlsxWorkbookPart> workbook_;
  Ref<XlsxPart> part_;  // the part being read
  Ref<_THEME_PARSE> theme_;
  int external_ = 0;  // the external-link part being read
  int sheet_ = 0;     // the entry being read
  _Xls_Sheet* current_ = nullptr;
  // The parts of the current sheet, one after the other: its cells, its comments (so that the
  // notes are known before their shapes), its drawing and legacy drawing, its header and footer
  // pictures, its tables.
  enum SheetStep : int {
    kSheetCells,
    kSheetComments,
    kSheetDrawing,
    kSheetLegacyDrawing,
    kSheetHeaderPictures,
    kSheetTables
  };
  int table_ = 0;  // the table part being read
  SheetStep sheet_step_ = kSheetCells;
  Ref<XlsxSheetPart> sheet_part_;
  Ref<XlsxDrawingPart> drawing_;
  bool begun_ = false;
  bool layout_started_ = false;
};

}  // namespace zq
