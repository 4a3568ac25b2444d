// `_Xls_Sheet`: one worksheet or chart sheet of either workbook format. Rows are kept sorted by
// number with a cache of the last one found; each row keeps its cells sorted by column.
// Absent rows, cells and columns cost nothing: the sheet's defaults stand in for them. A sheet
// is read while layout may already run on it, so every lookup works on a partly filled sheet.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "drawing/model/draw_object.h"
#include "sheet/model/cells.h"
#include "sheet/model/page_setup.h"
#include "sheet/model/sheet_objects.h"
#include "sheet/model/table.h"
#include "sheet/model/x_string.h"

namespace zq {

class _Xls_Sheet;
class _X_WORKBOOK;

/// The workbook's entry for a sheet, in BOUNDSHEET (or workbook part) order.
class _X_SHEET_INFO final : public _REF_CLASS {
 public:
  enum Kind : int { kWorksheet = 0, kChart = 2, kMacro = 1, kVisualBasic = 6 };
  static Ref<_X_SHEET_INFO> New(void* app, int* err) { return Make<_X_SHEET_INFO>(app, err); }

  int kind = kWorksheet;  // the BOUNDSHEET sheet type
  int hidden = 0;         // 0 visible, 1 hidden, 2 very hidden
  int position = -1;      // place in the workbook's entry list
  uint32_t stream_offset = 0;
  Ref<_X_STRING> name;
  _Xls_Sheet* sheet = nullptr;  // not held: the sheet holds its entry
};

/// What differs between the sheets of the two formats.
struct SheetFormat {
  int default_col_width;  // 1/256 of a character
  uint8_t print_headings;
  uint8_t print_grid;
  // A BIFF sheet without PRINTHEADERS or PRINTGRIDLINES prints neither.
  static constexpr SheetFormat Xls() { return {2240, 0, 0}; }
  // The default column of 8.43 digits with its padding (9.14).
  static constexpr SheetFormat Xlsx() { return {2340, 0, 0}; }
};

class _Xls_Sheet final : public _REF_CLASS {
 public:
  enum Kind : int { kWorksheet = 0, kChartSheet = 1 };
  /// Pictures of one header or footer kind, kept for drawing (owned by the drawing objects).
  static Ref<_Xls_Sheet> New(void* app, _X_WORKBOOK* book, _X_SHEET_INFO* entry, int kind, int* err) {
    return Make<_Xls_Sheet>(app, err, book, entry, kind);
  }
  void Construct(_X_WORKBOOK* book, _X_SHEET_INFO* entry, int kind, int* err);
  void destruct() override;

  _X_WORKBOOK* Book() const { return book_; }
  int Kind() const { return kind_; }
  _X_SHEET_INFO* Entry() const { return entry_.get(); }
  /// The name of its entry; empty without one.
  std::span<const uint16_t> SheetName() const;

  // ---- Rows and cells
  /// The row, null when absent.
  _XLS_ROW* FindRow(int row) const;
  /// The row, created when absent. Rows outside the grid are refused with ERR_BAD_ARGUMENT.
  _XLS_ROW* GetRow(int row, int* err);
  /// Adds (or replaces) a cell; the used range grows to row + 1 and column + 1.
  XlsCell* AddCell(int row, const XlsCell& cell, int* err);
  const XlsCell* FindCell(int row, int col) const;
  XlsCell* FindCell(int row, int col);
  /// The cell, made blank with XF -1 when absent.
  XlsCell* GetCell(int row, int col, int* err);
  /// Rows in ascending order.
  int RowCount() const { return rows_.Size(); }
  _XLS_ROW* RowAt(int index) const {
    return index >= 0 && index < rows_.Size() ? rows_[index].get() : nullptr;
  }
  /// The index of the first row at or below `row`.
  int RowLowerBound(int row) const;

  /// The side record of a cell, null when it has none; `Extra` makes one.
  CellExtra* FindExtra(int row, int col);
  const CellExtra* FindExtra(int row, int col) const {
    return const_cast<_Xls_Sheet*>(this)->FindExtra(row, col);
  }
  CellExtra* Extra(int row, int col, int* err);
  /// Keeps a formula for evaluation with its stored result (number cells), or marks an error
  /// cell as a failed formula.
  void SetFormula(int row, int col, Ref<_XLS_EXPRESSIONS> formula, int* err);
  FormulaCell* Formula(int row, int col);
  /// The cell's text (a text cell's string), null for others.
  _X_STRING* CellString(const XlsCell& cell) const;
  /// The cell as the formatter reads it (the evaluated result for kept formulas).
  CellValue Value(int row, const XlsCell& cell) const;
  /// Whether a cell shows nothing: blank, with no merge information, no table and no format
  /// that fills or borders it (its own XF, else its column's).
  bool IsEmpty(int row, const XlsCell& cell) const;
  /// The last used column + 1 of a row, counting only cells that are not empty; 0 for a hidden
  /// row.
  int ColMac(const _XLS_ROW& row) const;
  /// The first column of a row whose cell is not empty; -1 for none or a hidden row.
  int ColMic(const _XLS_ROW& row) const;
  /// The first cell with text in the range, rows first (the first text of a page).
  const XlsCell* QueryStringCell(int first_row, int last_row, int first_col, int last_col, int* row) const;
  /// Marks the cells of `count` phonetic ranges (four signed 16-bit values each).
  void ParsePhoneticInfo(std::span<const uint8_t> data, int count, int* err);

  // ---- Used range
  /// The range the file announces. Refused with ERR_FAILED for negative or inverted values.
  /// Column bounds are capped at the grid; a row bound above 10,000 counts as first + 1, so the
  /// range grows only as rows are added.
  void SetCellSize(int first_row, int row_bound, int first_col, int col_bound, int* err);
  int FirstRow() const { return first_row_; }
  int RowBound() const { return row_bound_; }
  int FirstCol() const { return first_col_; }
  int ColBound() const { return col_bound_; }
  void ExtendDrawingBounds(int row_bound, int col_bound);
  int DrawingRowBound() const { return draw_row_bound_; }
  int DrawingColBound() const { return draw_col_bound_; }
  /// Keeps the cells a drawing object covers and extends the drawing bounds by them; `shows`
  /// is false for an object that draws nothing (hidden, or of no width or height).
  void AddDrawingArea(const CellRange& area, bool shows, int* err);
  /// The last column + 1 that drawing objects overlapping rows first_row .. last_row reach; 0
  /// for none. With `showing`, only objects that draw something count.
  int DrawingColEnd(int first_row, int last_row, bool showing = false) const;
  /// The first row and first column that an object drawing something covers; -1 for none.
  int FirstShownDrawingRow() const;
  int FirstShownDrawingCol() const;
  /// The first row at or after `from` of an object that reaches a column after `first_col`;
  /// -1 for none.
  int NextDrawingRow(int from, int first_col) const;

  // ---- Columns and sizes
  /// Column information is inserted in order of first column; overlapping ranges are cut.
  void AddColInfo(const ColInfo& info, int* err);
  const ColInfo* FindColInfo(int col) const;
  std::span<const ColInfo> ColInfos() const { return cols_.Span(); }
  bool IsColHide(int col) const;
  bool IsRowHide(int row) const;
  /// The column's XF index, -1 without column information.
  int IdxFe(int col) const;
  /// The format a position shows without one of its own: its row's, when the row carries a
  /// format (ROW fGhostDirty, `customFormat`), else its column's; -1 for none.
  int PositionXf(int row, int col) const;
  /// Twips of a row, 0 when hidden.
  int RowTwips(int row) const;
  /// 1/256 characters of a column, 0 when hidden.
  int ColUnits(int col) const;
  /// Summed sizes of a row or column range (inclusive) in document units at `zoom` (hundredths
  /// of a percent). Sums run over prefix tables, rebuilt after the sheet changes.
  int64_t RowHeight(int first, int last, int zoom) const;
  int64_t ColWidth(int first, int last, int zoom) const;
  /// One row or column in document units at `zoom`.
  int RowPixel(int row, int zoom) const;
  int ColPixel(int col, int zoom) const;
  /// The row (column) that holds position `y` (`x`) in document units at `zoom`, walking at
  /// most to the grid's end; the grid's last row (column) beyond it.
  int RowAt(int64_t y, int zoom) const;
  int ColAt(int64_t x, int zoom) const;
  int64_t SheetWidth() const;
  int64_t SheetHeight() const;
  /// Scroll distances snapped to whole columns or rows (direction 1 back, 3 forward; vertical
  /// 16 or 80 back, 48 or 112 forward); 0 for any other direction.
  int Scroll_HSpace(int x, int amount, int direction) const;
  int Scroll_VSpace(int y, int amount, int direction) const;

  /// Twips of rows without a height of their own; applies only when `height` > 0.
  void SetDefaultRowHeight(int options, int height) {
    if (height > 0) {
      default_row_options = static_cast<uint8_t>(options);
      default_row_height_ = height;
      Changed();
      SizesChanged();
    }
  }
  int DefaultRowHeight() const { return default_row_height_; }
  /// 1/256 characters of columns without column information; applies only when > 0.
  void SetDefaultColWidth(int width) {
    if (width > 0) {
      default_col_width_ = width;
      Changed();
      SizesChanged();
    }
  }
  int DefaultColWidth() const { return default_col_width_; }
  /// Unpacks the BIFF sheet-options word.
  void SetWorkspaceInfo(int word);

  // ---- Merged areas, links, notes, tables
  void AddMergeCells(const CellRange& range, int* err) { merges_.Add(range, err); }
  const CellRange* FindMergeCells(int row, int col) const;
  /// The index of the merged area holding a cell (stable while areas are added), or -1.
  int FindMergeIndex(int row, int col) const { return merges_.Find(row, col); }
  const CellRangeIndex& Merges() const { return merges_; }
  void AddHLink(const CellRange& range, Ref<_MS_Hyperlink> link, int* err);
  const CellLink* FindHLink(int row, int col) const;
  int HLinkCount() const { return links_.Size(); }
  /// Adds a note and attaches it to its cell.
  void AddNote(Ref<_X_NoteSh> note, int* err);
  /// The note of an id (the shape id of its drawing object), null when none.
  _X_NoteSh* FindNote(int id) const;
  _X_NoteSh* NoteAt(int row, int col) const;
  /// The first note of the list at the cell, however far down: for notes whose key cannot be
  /// formed.
  _X_NoteSh* FindNoteOfCell(int row, int col) const;
  int NoteCount() const { return notes_.Size(); }
  /// Adds a table; its range's cells find it through `TableAt`.
  void AddTable(Ref<_X_TABLE> table, int* err);
  _X_TABLE* TableAt(int row, int col) const;
  int TableCount() const { return tables_.Size(); }

  // ---- Charts
  /// Keeps a chart of the sheet (an embedded chart or the chart of a chart sheet) and answers
  /// its number, counted from 0 in the order added.
  int AddChart(Ref<_DRAW_CHART> chart, int* err);
  /// Keeps the number of an embedded chart that could not be read, so that the charts after
  /// it keep theirs (frames find their chart by number); `ChartAt` answers null for it.
  int AddEmptyChart(int* err);
  _DRAW_CHART* ChartAt(int number) const {
    return number >= 0 && number < charts_.Size() ? charts_[number].get() : nullptr;
  }
  int ChartCount() const { return charts_.Size(); }

  // ---- Page setup
  /// The file's page setup; its header and footer margins become the sheet's.
  void SetPageInfo(const PageInfo& info);
  const PageInfo& FilePageInfo() const { return page_; }
  void SetWindowInfo(const WindowInfo& info) {
    window_ = info;
    has_window_ = true;
  }
  const WindowInfo* Window() const { return has_window_ ? &window_ : nullptr; }
  /// The file's row index: its row range and the stream offsets of its row blocks.
  struct RowIndex {
    int first_row = 0;
    int row_bound = 0;
    Array<uint32_t> offsets;
  };
  void SetRowIndex(RowIndex index) { row_index_ = std::move(index); }
  const RowIndex& FileRowIndex() const { return row_index_; }
  /// Host settings; each makes the host copy. Sizes in 0.1 mm.
  void SetPageSize(int width, int height, bool portrait, int* err);
  void SetPageMargin(int left, int top, int right, int bottom, int* err);
  void SetPageFit(bool fit);
  void SetPageScale(double scale);
  void SetPageCenter(int horizontal, int vertical);
  void SetUserPageInfo(bool on) { use_user_ = on; }
  bool UsesUserPageInfo() const { return use_user_; }
  /// The least margin a page keeps (inches): none under the host's page setup, else a quarter
  /// inch.
  double MinMargin() const { return use_user_ ? 0.0 : 0.25; }
  const UserPageInfo& UserPage() const { return user_; }
  /// The setup in force. Paper code and orientation of the file setup count only when it
  /// has printer data.
  int PaperType() const;
  bool PaperLandscape() const;
  /// The page size in document units (host size, or the paper's, swapped in landscape).
  int PaperSize_Width() const;
  int PaperSize_Height() const;
  double MarginLeft() const;
  double MarginTop() const;
  double MarginRight() const;
  double MarginBottom() const;
  double HeaderMargin() const { return header_margin; }
  double FooterMargin() const { return footer_margin; }
  /// Scale in percent: the host's, else the file's when it has printer data, else 100.
  int PageScale() const;
  bool FitToPage() const;
  /// Fit counts are the file's whatever the printer-data switch says; 0 means any number.
  int FitWidth() const;
  int FitHeight() const;
  bool CenterH() const;
  bool CenterV() const;
  /// The header and footer texts of page kind 0 (default), 1 (first page) or 2 (even pages).
  void SetHeader(int kind, Ref<_X_STRING> text) {
    if (kind >= 0 && kind < 3) headers_[kind] = std::move(text);
  }
  void SetFooter(int kind, Ref<_X_STRING> text) {
    if (kind >= 0 && kind < 3) footers_[kind] = std::move(text);
  }
  _X_STRING* HeaderStr(int kind) const { return kind >= 0 && kind < 3 ? headers_[kind].get() : nullptr; }
  _X_STRING* FooterStr(int kind) const { return kind >= 0 && kind < 3 ? footers_[kind].get() : nullptr; }

  // ---- State
  /// The reader has finished the sheet.
  void SetComplete() { complete_ = true; }
  bool IsComplete() const { return complete_; }
  /// Rows, cells or objects were added since layout last took the sheet (cleared by it).
  bool IsChanged() const { return changed_; }
  void ClearChanged() { changed_ = false; }
  void Changed() { changed_ = true; }
  /// Row heights or column widths were changed in place.
  void SizesChanged() const;

  // Fields the readers set directly.
  uint8_t default_row_options = 1;
  uint8_t show_page_breaks = 0, dialog = 0, apply_styles = 0, row_sums_below = 0, col_sums_right = 0;
  uint8_t outline_symbols = 0, alt_expression = 0, alt_formula = 0;
  uint8_t print_headings = 0, print_grid = 0;
  uint8_t fit_to_page = 0, center_h = 0, center_v = 0;
  double left_margin = 0.748031496, top_margin = 0.9842519685;
  double right_margin = 0.748031496, bottom_margin = 0.9842519685;
  double header_margin = 0.5, footer_margin = 0.5;
  int shrink = 0;  // the smallest fit factor of the sheet's pages, kept by layout

 private:
  static uint64_t Key(int row, int col) {
    return (static_cast<uint64_t>(row) << 16) | static_cast<uint32_t>(col);
  }
  void GrowBounds(int row, int col);
  int64_t RowTop(int row, int zoom) const;   // document units of rows 0 .. row - 1
  int64_t ColLeft(int col, int zoom) const;  // document units of columns 0 .. col - 1

  _X_WORKBOOK* book_ = nullptr;
  int kind_ = kWorksheet;
  Ref<_X_SHEET_INFO> entry_;
  Array<Owned<_XLS_ROW>> rows_;
  HashMap<uint64_t, CellExtra> extras_;
  Array<ColInfo> cols_;
  CellRangeIndex merges_;
  Array<CellLink> links_;
  CellRangeIndex link_ranges_;
  Array<Ref<_X_NoteSh>> notes_;
  HashMap<int, int> note_ids_;        // id -> index of the first note with it
  HashMap<int64_t, int> note_cells_;  // cell of a note without a key -> its index
  Array<Ref<_X_TABLE>> tables_;
  Array<Ref<_DRAW_CHART>> charts_;
  CellRangeIndex table_ranges_;
  int default_row_height_ = 270;  // twips
  int default_col_width_ = 0;     // 1/256 of a character
  int first_row_ = 0, row_bound_ = 0, first_col_ = 0, col_bound_ = 0;
  int draw_row_bound_ = 0, draw_col_bound_ = 0;
  struct DrawingArea {
    CellRange cells;
    bool shows;
  };
  Array<DrawingArea> drawing_areas_;
  PageInfo page_;
  UserPageInfo user_;
  bool use_user_ = false;
  bool HostTurnsPage() const;  // the host's page size is in force, in the other orientation
  WindowInfo window_;
  bool has_window_ = false;
  RowIndex row_index_;
  Ref<_X_STRING> headers_[3];
  Ref<_X_STRING> footers_[3];
  bool complete_ = false;
  bool changed_ = false;
  /// The index of `row` among the rows, -1 when absent.
  int FindRowIndex(int row) const;
  // Prefix sums of the truncated sizes at one zoom, for the two zooms used last (layout's
  // and drawing's). Entry i of `rows` holds the document units of rows 0 .. row(i) - 1 beyond
  // their default height; `cols` the same per column range. Drawings of finished pages fill
  // and read them at once, so they are taken under `sizes_lock_`; the `...Held` forms expect
  // it held.
  struct SizeCache {
    int zoom = -1;
    int rows_valid = 0;  // entries of `rows` still right
    bool cols_valid = false;
    Array<int64_t> rows;
    Array<int64_t> cols;
  };
  SizeCache& Sizes(int zoom) const;
  void RowsChangedFrom(int index) const;
  int64_t RowTopHeld(int row, int zoom) const;
  int64_t ColLeftHeld(int col, int zoom) const;
  mutable Mutex sizes_lock_;
  mutable SizeCache caches_[2];
  mutable int next_cache_ = 0;
};

}  // namespace zq
