// `_X_Func`: what the spreadsheet code asks of whichever viewer it runs under. The two
// spreadsheet viewers answer from their shared workbook; the word-processing and presentation
// viewers, whose text and charts use the cell formatter, give the neutral answers; and code
// never needs to know the viewer's type.
#pragma once

#include <cstdint>

#include <cmath>
#include <span>

#include "drawing/viewer/ms_viewer.h"
#include "framework/viewer/viewer.h"
#include "sheet/model/cell_paint.h"
#include "sheet/model/page_setup.h"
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
  /// A text line's base line and height under the viewer (the third argument is not used); 0
  /// under viewers that draw no cell or chart text.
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
  static bool _1904DateSystem(_VIEWER* viewer) {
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
  /// The Office viewer base of every Office document viewer; null for other families. The line
  /// and underline services below set ERR_FAILED without one.
  static _MS_VIEWER* MSViewer(_VIEWER* viewer) { return viewer ? viewer->MSViewer() : nullptr; }
  /// Document pixels (1400 an inch) in document units; 0 outside the Office viewers.
  static int DocPixeltoViewerPixel(_VIEWER* viewer, int x) {
    return MSViewer(viewer) ? static_cast<int>(int64_t{x} * 600 / 1400) : 0;
  }
  /// The heading bands' sizes of the page being drawn, kept by the spreadsheet viewers.
  static void Set_Header_ColWidth(_VIEWER* viewer, int width) {
    if (_X_WORKBOOK* b = Book(viewer)) b->Settings().header_col_width.store(width, std::memory_order_relaxed);
  }
  static void Set_Header_RowHeight(_VIEWER* viewer, int height) {
    if (_X_WORKBOOK* b = Book(viewer))
      b->Settings().header_row_height.store(height, std::memory_order_relaxed);
  }
  /// The external-sheet entry of a sheet named in formula text; -1 for none, and always for
  /// workbooks whose formulas carry their entries in the tokens. The status starts at 0.
  static int GetXti(_VIEWER* viewer, const uint16_t* name, int length, int* err) {
    *err = ERR_OK;
    _X_WORKBOOK* b = Book(viewer);
    return b && b->Format().names_sheets ? b->XtiOfSheet(name, length, err) : -1;
  }
  static int SBookCount(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->SupBookCount() : 0;
  }
  static SupBook* SBookAt(_VIEWER* viewer, int index) {
    _X_WORKBOOK* b = Book(viewer);
    return b ? b->SupBookAt(index) : nullptr;
  }
  /// The name of the sheet at `index`; empty without one.
  static std::span<const uint16_t> SheetName(_VIEWER* viewer, int index) {
    const _Xls_Sheet* sheet = GetSheet(viewer, index);
    return sheet ? sheet->SheetName() : std::span<const uint16_t>();
  }
  /// A paper's size (codes outside the table are A4) in document units; 0 outside the
  /// spreadsheet viewers, whose sheets alone have a page setup.
  static int PaperSize_Width(_VIEWER* viewer, int code) {
    return Book(viewer) ? static_cast<int>(int64_t{PaperWidth(code)} * 600 / 1440) : 0;
  }
  static int PaperSize_Height(_VIEWER* viewer, int code) {
    return Book(viewer) ? static_cast<int>(int64_t{PaperHeight(code)} * 600 / 1440) : 0;
  }
  /// The pen width of a border line style, at least 1: the thinnest styles still draw a line
  /// and still widen the cell's clip.
  static int BorderWidth(_VIEWER* viewer, int style, bool page_view) {
    return Book(viewer) ? std::max(1, zq::BorderWidth(viewer, style, page_view)) : 1;
  }
  static void SetBorderPalette(_VIEWER* viewer, _DC* dc, int style, int colour, int width, int* err) {
    if (!Book(viewer)) return Fail(err, ERR_FAILED);
    zq::SetBorderPalette(dc, style, colour, width, err);
  }
  /// The built-in name of `code` for the sheet; null for other viewers.
  static const DefinedName* FindBuiltinName(_VIEWER* viewer, int code, const _Xls_Sheet* sheet) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->FindBuiltinName(code, sheet) : nullptr;
  }
  /// Lines of an underline kind, as the Office viewers draw them (`extra` is not used).
  static int SetLinePalette(_VIEWER* viewer, _DC* dc, int style, int width, int colour, int extra, int* err) {
    _MS_VIEWER* ms = MSViewer(viewer);
    if (!ms) {
      *err = ERR_FAILED;
      return 0;
    }
    return ms->SetLinePalette(dc, style, width, colour, extra, err);
  }
  static void DrawUnderLine(_VIEWER* viewer, _DC* dc, int x, int y, int length, int style, int width,
                            int colour, int extra, int* err) {
    _MS_VIEWER* ms = MSViewer(viewer);
    if (!ms) return Fail(err, ERR_FAILED);
    ms->DrawUnderLine(dc, x, y, length, style, width, colour, extra, err);
  }
  static void DrawUnderLine(_VIEWER* viewer, _DC* dc, int x1, int y1, int x2, int y2, int style, int width,
                            int colour, int extra, int* err) {
    _MS_VIEWER* ms = MSViewer(viewer);
    if (!ms) return Fail(err, ERR_FAILED);
    ms->DrawUnderLine(dc, x1, y1, x2, y2, style, width, colour, extra, err);
  }
  static void DrawVertUnderLine(_VIEWER* viewer, _DC* dc, int x, int y, int length, int style, int width,
                                int colour, int extra, int* err) {
    _MS_VIEWER* ms = MSViewer(viewer);
    if (!ms) return Fail(err, ERR_FAILED);
    ms->DrawVertUnderLine(dc, x, y, length, style, width, colour, extra, err);
  }

  // ---- Number formats and dates
  static void UpdateNumFormat(_VIEWER* viewer, int index, const uint16_t* format, int* err) {
    if (viewer) viewer->UpdateNumFormat(index, format, err);
  }
  static void UpdateLocale(_VIEWER* viewer, int locale) {
    if (viewer) viewer->UpdateLocale(locale);
  }
  /// The moment the workbook was opened and its day, as serials of its date system; 0 for
  /// other viewers.
  static double NowValue(_VIEWER* viewer) {
    const _X_WORKBOOK* b = Book(viewer);
    return b ? b->OpeningTime() : 0;
  }
  static double TodayValue(_VIEWER* viewer) { return std::floor(NowValue(viewer)); }
  static Ref<_STRING> ValueString(_VIEWER* viewer, double value, int* err) {
    _X_WORKBOOK* b = Book(viewer);
    return b ? b->ValueString(value, err) : nullptr;
  }
  static Ref<_STRING> FormatString(_VIEWER* viewer, double value, const _STRING* code, int* err) {
    _X_WORKBOOK* b = Book(viewer);
    return b ? b->FormatString(value, code, err) : nullptr;
  }

  // ---- Cell queries
  /// Opens a query bracket: references without a sheet read `sheet` outside an evaluation,
  /// and it stays the current sheet (the one the sheet name query answers) after the bracket
  /// until another bracket opens.
  static void QueryStringBegin(_VIEWER* viewer, _Xls_Sheet* sheet) {
    if (_X_WORKBOOK* b = Book(viewer)) b->SetCurrentSheet(sheet);
  }
  /// Closes the bracket. Nothing is left to release: each evaluation holds the formula lock
  /// for itself alone, so drawings of several pages do not wait on one another, and the texts
  /// an evaluation makes live with their cells.
  static void QueryStringEnd(_VIEWER* viewer) { (void)viewer; }
  /// A cell's value as formulas read it (sheet by external-sheet index, -1 the bracket's sheet),
  /// the cell's formula worked out first; `value->final` tells whether it can still change.
  /// ERR_FAILED and an empty value for other viewers.
  static void QueryCellValue(_VIEWER* viewer, int sheet, int row, int col, FormulaValue* value, int* err) {
    *value = FormulaValue();
    _X_WORKBOOK* b = Book(viewer);
    if (!b) return Fail(err, ERR_FAILED);
    b->QueryCellValue(sheet, row, col, value, err);
  }

  /// Registers a font that a header or footer draws with, once for all drawings; -1 for other viewers.
  static int Add_Header_FontStyle(_VIEWER* viewer, const _X_FONT& font,
                                  bool (*same)(const _X_FONT&, const _X_FONT&), int* err) {
    _X_WORKBOOK* b = Book(viewer);
    return b ? b->InternDrawnFont(font, same, err) : -1;
  }

 private:
  static int ScaleLine(_VIEWER* viewer, int value) {
    _MS_VIEWER* ms = MSViewer(viewer);
    return ms ? static_cast<int>(int64_t{value} * ms->CellTextLineScale() / 100) : 0;
  }
};

}  // namespace zq
