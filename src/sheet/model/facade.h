// `_X_Func`: what the spreadsheet code asks of whichever viewer it runs under. The two
// spreadsheet viewers answer from their shared workbook; the word-processing and presentation
// viewers, whose text and charts use the cell formatter, give the neutral answers; and code
// never needs to know the viewer's type.
#pragma once

#include <cstdint>

#include "framework/viewer/viewer.h"
#include "sheet/model/workbook.h"

namespace zq {

class _X_Func final {
 public:
  _X_Func() = delete;

  /// The workbook of a spreadsheet viewer; null for every other viewer.
  static _X_WORKBOOK* Book(_VIEWER* viewer) { return viewer ? viewer->Workbook() : nullptr; }

  static int ViewMode(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->Settings().view_mode : 0;
  }
  static bool IsSheetPaging(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b && b->Settings().sheet_paging == 1;
  }
  /// Row heights (twips) and column widths (1/256 characters) in document units at `zoom`;
  /// other viewers keep the value as it is.
  static int RowPixeltoViewerPixel(_VIEWER* viewer, int height, int zoom) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->RowPixel(height, zoom) : height;
  }
  static int ColWidthtoViewerPixel(_VIEWER* viewer, int width, int zoom) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->ColPixel(width, zoom) : width;
  }
  /// Inches in document units (600 an inch), truncated; the same under every viewer. A
  /// negative or undefined length is 0 and a vast one stops at 1000 inches, so that the result
  /// always fits.
  static int inch_to_ViewerPixel(_VIEWER*, double inches) {
    if (!(inches > 0)) return 0;
    return inches > 1000 ? 600000 : static_cast<int>(inches * 600.0);
  }
  /// A text line's base line and height under the viewer (the third argument is not used).
  /// Every viewer without its own spacing keeps them as they are, so that chart text drawn
  /// under any document keeps its lines.
  static int LineBaseLine(_VIEWER* viewer, int baseline, int) { return ScaleLine(viewer, baseline); }
  static int LineHeight(_VIEWER* viewer, int height) { return ScaleLine(viewer, height); }
  /// 0 hidden, 1 shown, 3 as the sheet says.
  static int RowColHeader(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->Settings().options & 3 : 0;
  }
  static int GridLines(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? (b->Settings().options >> 4) & 3 : 0;
  }
  static bool ScrollOption(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b && (b->Settings().options >> 8) & 1;
  }
  static bool IsUsePrintArea(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return !b || b->Settings().use_print_area;
  }
  static _X_XF_STYLE* FindXFStyle(_VIEWER* viewer, int id) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->FindXF(id) : nullptr;
  }
  /// Null for -1, an unknown id, and workbooks without differential formats.
  static _X_XF_STYLE* FindDXFStyle(_VIEWER* viewer, int id) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->FindDXF(id) : nullptr;
  }
  static _X_FONT* FindFontStyle(_VIEWER* viewer, int id) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->FindFont(id) : nullptr;
  }
  static _X_FONT* DefaultFontStyle(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->DefaultFont() : nullptr;
  }
  /// Null (General) for an unknown id and for other viewers.
  static _XLS_NUM_FORMAT* FindNumFormat(_VIEWER* viewer, int id) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->NumFormat(id) : nullptr;
  }
  static bool Date1904(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b && b->Date1904();
  }
  static int SheetCount(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->SheetCount() : 0;
  }
  static _Xls_Sheet* GetSheet(_VIEWER* viewer, int index) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->SheetAt(index) : nullptr;
  }
  static _Xls_Sheet* GetXtiSheet(_VIEWER* viewer, int index) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->XtiSheet(index) : nullptr;
  }
  /// A table style's theme colour as the viewer's theme gives it; -1 for none.
  static int ThemeColor(_VIEWER* viewer, ThemeRef colour) {
    return viewer && !colour.None() ? viewer->Theme_Color(colour.token, colour.variant) : -1;
  }
  /// Registers a header or footer font; -1 for other viewers.
  static int Add_Header_FontStyle(_VIEWER* viewer, Ref<_X_FONT> font, int* err) {
    _X_WORKBOOK* b = Book(viewer);
    return b ? b->AddHeaderFont(std::move(font), err) : -1;
  }

 private:
  static int ScaleLine(_VIEWER* viewer, int value) {
    return viewer ? static_cast<int>(int64_t{value} * viewer->CellTextLineScale() / 100) : 0;
  }
};

}  // namespace zq
