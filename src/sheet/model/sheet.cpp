#include "sheet/model/sheet.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "sheet/model/facade.h"
#include "sheet/model/workbook.h"

namespace zq {

namespace {

/// A dimensions record announcing more rows than this is not trusted for the row range.
constexpr int kTrustedRowBound = 10000;
/// Blank cells made for a table's range at most.
constexpr int64_t kMaxTableCells = 1 << 18;

}  // namespace

void _Xls_Sheet::Construct(_X_WORKBOOK* book, _X_SHEET_INFO* entry, int kind, int* err) {
  if (!book) return Fail(err, ERR_BAD_ARGUMENT);
  book_ = book;
  kind_ = kind == kChartSheet ? kChartSheet : kWorksheet;
  entry_ = Ref<_X_SHEET_INFO>(entry);
  if (entry) entry->sheet = this;
  const SheetFormat& format = book->Format().sheet;
  default_col_width_ = format.default_col_width;
  print_headings = format.print_headings;
  print_grid = format.print_grid;
  void* a = app();
  rows_.SetApp(a);
  extras_.SetApp(a);
  cols_.SetApp(a);
  merges_.SetApp(a);
  links_.SetApp(a);
  link_ranges_.SetApp(a);
  notes_.SetApp(a);
  note_ids_.SetApp(a);
  note_cells_.SetApp(a);
  tables_.SetApp(a);
  drawing_areas_.SetApp(a);
  charts_.SetApp(a);
  table_ranges_.SetApp(a);
  for (SizeCache& c : caches_) {
    c.rows.SetApp(a);
    c.cols.SetApp(a);
  }
}

void _Xls_Sheet::destruct() {
  if (entry_ && entry_->sheet == this) entry_->sheet = nullptr;
  charts_.Free();  // charts may point back into the sheet
  // Rows go in a loop, not by recursion; cells are plain values.
  rows_.Free();
  extras_.Free();
}

std::span<const uint16_t> _Xls_Sheet::SheetName() const {
  return entry_ && entry_->name ? entry_->name->Text() : std::span<const uint16_t>();
}

// ---- Rows and cells

int _Xls_Sheet::RowLowerBound(int row) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), row,
                             [](const Owned<_XLS_ROW>& r, int v) { return r->row < v; });
  return static_cast<int>(it - rows_.begin());
}

namespace {

/// The row index a thread found last, with its sheet: layout, reading and each drawing walk
/// rows in order, and threads drawing pages at once walk different rows, so the hint is the
/// thread's own. A hint left by a sheet since freed is only a guess that fails its check.
struct RowHint {
  const void* sheet = nullptr;
  int index = 0;
};
thread_local RowHint t_row_hint;

}  // namespace

int _Xls_Sheet::FindRowIndex(int row) const {
  const int n = rows_.Size();
  if (n == 0) return -1;
  RowHint& hint = t_row_hint;
  const int last = hint.sheet == this ? hint.index : 0;
  // Try the last row found and its successor first.
  for (int i : {last, last + 1}) {
    if (i >= 0 && i < n && rows_[i]->row == row) {
      hint = {this, i};
      return i;
    }
  }
  // Nor is there one between the last row found and its successor.
  if (last >= 0 && last < n && rows_[last]->row < row && (last + 1 == n || rows_[last + 1]->row > row))
    return -1;
  const int i = RowLowerBound(row);
  if (i < n && rows_[i]->row == row) {
    hint = {this, i};
    return i;
  }
  return -1;
}

_XLS_ROW* _Xls_Sheet::FindRow(int row) const {
  const int i = FindRowIndex(row);
  return i >= 0 ? rows_[i].get() : nullptr;
}

_XLS_ROW* _Xls_Sheet::GetRow(int row, int* err) {
  if (row < 0 || row >= kMaxSheetRows) return Fail(err, ERR_BAD_ARGUMENT, nullptr);
  if (const int found = FindRowIndex(row); found >= 0) {
    RowsChangedFrom(found + 1);  // the caller may change its height
    return rows_[found].get();
  }
  Owned<_XLS_ROW> made = _XLS_ROW::New(app(), row, err);
  if (!made) return nullptr;
  const int i = rows_.Empty() || rows_.Last()->row < row ? rows_.Size() : RowLowerBound(row);
  Owned<_XLS_ROW>* slot = rows_.Insert(i, std::move(made), err);
  if (!slot) return nullptr;
  t_row_hint = {this, i};
  RowsChangedFrom(i);
  GrowBounds(row, -1);
  Changed();
  return slot->get();
}

void _Xls_Sheet::GrowBounds(int row, int col) {
  if (row >= 0) {
    if (row_bound_ <= first_row_ && rows_.Size() == 1) first_row_ = row;
    first_row_ = std::min(first_row_, row);
    row_bound_ = std::max(row_bound_, row + 1);
  }
  if (col >= 0) col_bound_ = std::max(col_bound_, col + 1);
}

XlsCell* _Xls_Sheet::AddCell(int row, const XlsCell& cell, int* err) {
  if (cell.col >= kMaxSheetCols) return Fail(err, ERR_BAD_ARGUMENT, nullptr);
  _XLS_ROW* r = GetRow(row, err);
  if (!r) return nullptr;
  XlsCell* stored = r->AddCell(cell, err);
  if (!stored) return nullptr;
  GrowBounds(row, cell.col);
  Changed();
  return stored;
}

XlsCell* _Xls_Sheet::FindCell(int row, int col) {
  _XLS_ROW* r = FindRow(row);
  return r ? r->FindCell(col) : nullptr;
}

const XlsCell* _Xls_Sheet::FindCell(int row, int col) const {
  return const_cast<_Xls_Sheet*>(this)->FindCell(row, col);
}

XlsCell* _Xls_Sheet::GetCell(int row, int col, int* err) {
  if (XlsCell* found = FindCell(row, col)) return found;
  if (col < 0) return Fail(err, ERR_BAD_ARGUMENT, nullptr);
  return AddCell(row, XlsCell::Blank(col, -1), err);
}

CellExtra* _Xls_Sheet::FindExtra(int row, int col) { return extras_.Find(Key(row, col)); }

CellExtra* _Xls_Sheet::Extra(int row, int col, int* err) {
  XlsCell* cell = GetCell(row, col, err);
  if (!cell) return nullptr;
  CellExtra* extra = extras_.GetOrAdd(Key(row, col), err);
  if (extra) cell->flags |= XlsCell::kExtra;
  return extra;
}

namespace {
constexpr int kFuncNa = 10;  // NA(), whose #N/A is meant
}  // namespace

void _Xls_Sheet::SetFormula(int row, int col, Ref<_XLS_EXPRESSIONS> formula, int* err) {
  XlsCell* cell = FindCell(row, col);
  if (cell && cell->kind == CELL_ERROR && formula) {
    // A formula that failed is marked where its cell is drawn, unless it asked for #N/A.
    const FormulaToken* func = formula->FindFunc(0);
    if (!func || func->FuncType() != kFuncNa) cell->flags |= XlsCell::kFuncError;
    return;
  }
  // Only number results of formulas the evaluator covers are worth their tokens.
  if (!cell || cell->kind != CELL_NUMBER || !FormulaCell::CanEvaluate(formula.get())) return;
  const double stored = cell->number;
  CellExtra* extra = Extra(row, col, err);
  if (!extra) return;
  extra->formula = Make<_X_FORMULA_CELL>(app(), err);
  if (!extra->formula) return;
  extra->formula->cell.formula = std::move(formula);
  extra->formula->cell.SetValue(stored);
}

FormulaCell* _Xls_Sheet::Formula(int row, int col) {
  const XlsCell* cell = FindCell(row, col);
  if (!cell || !cell->Has(XlsCell::kExtra)) return nullptr;
  CellExtra* extra = FindExtra(row, col);
  return extra && extra->formula ? &extra->formula->cell : nullptr;
}

_X_STRING* _Xls_Sheet::CellString(const XlsCell& cell) const {
  return cell.kind == CELL_TEXT ? book_->String(cell.string) : nullptr;
}

namespace {

/// What a formula cell shows, `stored` being the number the file gave it.
CellValue FormulaResult(const FormulaCell& f, double stored) {
  // A circular reference leaves its loop in error without counting as evaluated.
  if (f.IsError()) return CellValue::Error(f.error);
  // A text result, evaluated or stored in place of the number, is shown as text.
  if (f.value_type == FormulaValue::kText) {
    const _TEXT_STR* t = f.text ? f.text->Text() : nullptr;
    return t && t->Length() ? CellValue::Text({t->Units(), static_cast<size_t>(t->Length())})
                            : CellValue::Text({});
  }
  return CellValue::Number(f.evaluated ? f.value : stored);
}

}  // namespace

CellValue _Xls_Sheet::Value(int row, const XlsCell& cell) const {
  switch (cell.kind) {
    case CELL_NUMBER: {
      const FormulaCell* f =
          cell.Has(XlsCell::kExtra) ? const_cast<_Xls_Sheet*>(this)->Formula(row, cell.col) : nullptr;
      if (!f) return CellValue::Number(cell.number);
      if (f->IsSettled()) return FormulaResult(*f, cell.number);
      // An evaluation on another thread may be writing it.
      Lock hold(book_->FormulaLock());
      return FormulaResult(*f, cell.number);
    }
    case CELL_BOOL:
      return CellValue::Bool(cell.code != 0);
    case CELL_ERROR:
      return CellValue::Error(cell.code);
    case CELL_TEXT: {
      const _X_STRING* s = CellString(cell);
      return CellValue::Text(s ? s->Text() : std::span<const uint16_t>());
    }
    default:
      return CellValue();
  }
}

bool _Xls_Sheet::IsEmpty(int row, const XlsCell& cell) const {
  if (cell.kind != CELL_BLANK) return false;
  if (cell.Has(XlsCell::kExtra)) {
    const CellExtra* extra = FindExtra(row, cell.col);
    if (extra && extra->merge.kind) return false;
  }
  if (TableAt(row, cell.col)) return false;
  const int xf = cell.Xf() >= 0 ? cell.Xf() : PositionXf(row, cell.col);
  const _X_XF_STYLE* style = xf >= 0 ? book_->FindXF(xf) : nullptr;
  return !style || !style->Visible(book_->Viewer());
}

int _Xls_Sheet::ColMac(const _XLS_ROW& row) const {
  if (row.hidden) return 0;
  const auto cells = row.Cells();
  for (size_t i = cells.size(); i-- > 0;)
    if (!IsEmpty(row.row, cells[i])) return cells[i].col + 1;
  return 0;
}

int _Xls_Sheet::ColMic(const _XLS_ROW& row) const {
  if (row.hidden) return -1;
  for (const XlsCell& cell : row.Cells())
    if (!IsEmpty(row.row, cell)) return cell.col;
  return -1;
}

const XlsCell* _Xls_Sheet::QueryStringCell(int first_row, int last_row, int first_col, int last_col,
                                           int* row) const {
  for (int i = RowLowerBound(first_row); i < rows_.Size() && rows_[i]->row <= last_row; ++i) {
    const _XLS_ROW& r = *rows_[i];
    const auto cells = r.Cells();
    for (size_t j = static_cast<size_t>(r.LowerBound(first_col));
         j < cells.size() && cells[j].col <= last_col; ++j) {
      // Text cells, and formulas whose evaluated result is a text.
      const XlsCell& c = cells[j];
      const bool text = c.kind == CELL_TEXT ? CellString(c) != nullptr
                                            : c.kind == CELL_NUMBER && c.Has(XlsCell::kExtra) &&
                                                  Value(r.row, c).kind == CellValue::kText;
      if (text) {
        if (row) *row = r.row;
        return &cells[j];
      }
    }
  }
  return nullptr;
}

void _Xls_Sheet::ParsePhoneticInfo(std::span<const uint8_t> data, int count, int* err) {
  ByteCursor in(data);
  for (int i = 0; i < count && !*err && in.Has(8); ++i) {
    CellRange r;
    // Row and column numbers are unsigned: rows past 32,767 are ordinary.
    r.first_row = in.U16();
    r.last_row = in.U16();
    r.first_col = in.U16();
    r.last_col = in.U16();
    if (!r.Valid()) continue;
    // Only cells that exist are marked: a range may span the whole grid.
    for (int k = RowLowerBound(r.first_row); k < rows_.Size() && rows_[k]->row <= r.last_row; ++k) {
      _XLS_ROW& row = *rows_[k];
      auto cells = row.Cells();
      for (size_t j = static_cast<size_t>(row.LowerBound(r.first_col));
           j < cells.size() && cells[j].col <= r.last_col; ++j)
        cells[j].flags |= XlsCell::kPhonetic;
    }
  }
}

// ---- Used range

void _Xls_Sheet::SetCellSize(int first_row, int row_bound, int first_col, int col_bound, int* err) {
  if (first_row < 0 || first_col < 0 || row_bound < first_row || col_bound < first_col)
    return Fail(err, ERR_FAILED);
  col_bound = std::min(col_bound, kMaxSheetCols);
  first_col = std::min(first_col, col_bound);
  if (row_bound > kTrustedRowBound) row_bound = std::min(first_row + 1, kMaxSheetRows);
  first_row_ = rows_.Empty() ? first_row : std::min(first_row_, first_row);
  row_bound_ = std::max(row_bound_, row_bound);
  first_col_ = first_col;
  col_bound_ = std::max(col_bound_, col_bound);
}

void _Xls_Sheet::ExtendDrawingBounds(int row_bound, int col_bound) {
  draw_row_bound_ = std::clamp(std::max(draw_row_bound_, row_bound), 0, kMaxSheetRows);
  draw_col_bound_ = std::clamp(std::max(draw_col_bound_, col_bound), 0, kMaxSheetCols);
  Changed();
}

void _Xls_Sheet::AddDrawingArea(const CellRange& area, bool shows, int* err) {
  CellRange cells = area;
  cells.first_row = std::clamp(cells.first_row, 0, kMaxSheetRows - 1);
  cells.first_col = std::clamp(cells.first_col, 0, kMaxSheetCols - 1);
  cells.last_row = std::clamp(cells.last_row, cells.first_row, kMaxSheetRows - 1);
  cells.last_col = std::clamp(cells.last_col, cells.first_col, kMaxSheetCols - 1);
  drawing_areas_.Add(DrawingArea{cells, shows}, err);
  if (!*err) ExtendDrawingBounds(area.last_row + 1, area.last_col + 1);
}

int _Xls_Sheet::DrawingColEnd(int first_row, int last_row, bool showing) const {
  int end = 0;
  for (const DrawingArea& a : drawing_areas_)
    if ((a.shows || !showing) && a.cells.first_row <= last_row && a.cells.last_row >= first_row)
      end = std::max(end, a.cells.last_col + 1);
  return end;
}

int _Xls_Sheet::FirstShownDrawingRow() const {
  int first = -1;
  for (const DrawingArea& a : drawing_areas_)
    if (a.shows && (first < 0 || a.cells.first_row < first)) first = a.cells.first_row;
  return first;
}

int _Xls_Sheet::FirstShownDrawingCol() const {
  int first = -1;
  for (const DrawingArea& a : drawing_areas_)
    if (a.shows && (first < 0 || a.cells.first_col < first)) first = a.cells.first_col;
  return first;
}

int _Xls_Sheet::NextDrawingRow(int from, int first_col) const {
  int next = -1;
  for (const DrawingArea& a : drawing_areas_) {
    if (a.cells.last_col < first_col || a.cells.last_row < from) continue;
    const int row = std::max(from, a.cells.first_row);
    if (next < 0 || row < next) next = row;
  }
  return next;
}

void _Xls_Sheet::SetWorkspaceInfo(int word) {
  show_page_breaks = word & 1;
  dialog = (word >> 4) & 1;
  apply_styles = (word >> 5) & 1;
  row_sums_below = (word >> 6) & 1;
  col_sums_right = (word >> 7) & 1;
  fit_to_page = (word >> 8) & 1;
  outline_symbols = (word >> 10) & 3;
  alt_expression = (word >> 14) & 1;
  alt_formula = (word >> 15) & 1;
}

// ---- Merged areas, links, notes, tables

const CellRange* _Xls_Sheet::FindMergeCells(int row, int col) const {
  const int i = merges_.Find(row, col);
  return i < 0 ? nullptr : &merges_.At(i);
}

void _Xls_Sheet::AddHLink(const CellRange& range, Ref<_MS_Hyperlink> link, int* err) {
  link_ranges_.Add(range, err);
  if (*err) return;
  links_.Add({range, std::move(link)}, err);
}

const CellLink* _Xls_Sheet::FindHLink(int row, int col) const {
  const int i = link_ranges_.Find(row, col);
  return i < 0 ? nullptr : links_.At(i);
}

void _Xls_Sheet::AddNote(Ref<_X_NoteSh> note, int* err) {
  if (!note) return Fail(err, ERR_BAD_ARGUMENT);
  if (note->row >= 0 && note->row < kMaxSheetRows && note->col >= 0 && note->col < kMaxSheetCols) {
    CellExtra* extra = Extra(note->row, note->col, err);
    if (!extra) return;
    extra->note = note;
  }
  // A note without a key (a .xlsx note too far down) is found by its cell only: shapes without
  // an id must not join it.
  // The later of two notes under one key takes the earlier one's place, so that the shape
  // joined by that key reaches the note its cell shows. Notes without a key are joined by
  // their cell, so there the cell is the key.
  if (note->id >= 0) {
    if (const int* at = note_ids_.Find(note->id)) {
      notes_[*at] = std::move(note);
      return;
    }
    note_ids_.Put(note->id, notes_.Size(), err);
  } else if (note->row >= 0 && note->col >= 0 && note->col < kMaxSheetCols) {
    const int64_t cell = int64_t{note->row} * kMaxSheetCols + note->col;
    if (const int* at = note_cells_.Find(cell)) {
      notes_[*at] = std::move(note);
      return;
    }
    note_cells_.Put(cell, notes_.Size(), err);
  }
  if (*err) return;
  notes_.Add(std::move(note), err);
}

_X_NoteSh* _Xls_Sheet::FindNote(int id) const {
  const int* at = note_ids_.Find(id);
  return at ? notes_[*at].get() : nullptr;
}

_X_NoteSh* _Xls_Sheet::FindNoteOfCell(int row, int col) const {
  for (const Ref<_X_NoteSh>& note : notes_.Span())
    if (note->row == row && note->col == col) return note.get();
  return nullptr;
}

_X_NoteSh* _Xls_Sheet::NoteAt(int row, int col) const {
  const CellExtra* extra = FindExtra(row, col);
  return extra ? extra->note.get() : nullptr;
}

void _Xls_Sheet::AddTable(Ref<_X_TABLE> table, int* err) {
  if (!table) return Fail(err, ERR_BAD_ARGUMENT);
  if (table->IsOk()) {
    table_ranges_.Add(table->range, err);
    if (*err) return;
    // The range is drawn where the file has no cells: make them, up to a bound that keeps a
    // table over whole columns from filling the grid.
    const CellRange& r = table->range;
    const int64_t cells = int64_t{r.last_row - r.first_row + 1} * (r.last_col - r.first_col + 1);
    if (cells <= kMaxTableCells) {
      for (int row = r.first_row; row <= r.last_row && !*err; ++row)
        for (int col = r.first_col; col <= r.last_col && !*err; ++col) GetCell(row, col, err);
      if (*err) return;
    }
  } else {
    // Kept for its name; it covers no cells.
    table_ranges_.Add({0, 0, 0, 0}, err);
    if (*err) return;
  }
  tables_.Add(std::move(table), err);
  Changed();
}

_X_TABLE* _Xls_Sheet::TableAt(int row, int col) const {
  const int i = table_ranges_.Find(row, col);
  if (i < 0 || !tables_[i]->IsOk()) return nullptr;
  return tables_[i].get();
}

// ---- Charts

int _Xls_Sheet::AddChart(Ref<_DRAW_CHART> chart, int* err) {
  if (!chart) return Fail(err, ERR_BAD_ARGUMENT, -1);
  const int number = charts_.Size();
  charts_.Add(std::move(chart), err);
  if (*err) return -1;
  Changed();
  return number;
}

int _Xls_Sheet::AddEmptyChart(int* err) {
  const int number = charts_.Size();
  charts_.Add(Ref<_DRAW_CHART>(), err);
  return *err ? -1 : number;
}

// ---- Page setup

void _Xls_Sheet::SetPageInfo(const PageInfo& info) {
  page_ = info;
  header_margin = info.header_margin;
  footer_margin = info.footer_margin;
}

void _Xls_Sheet::SetPageSize(int width, int height, bool portrait, int* err) {
  if (width < 254 || height < 254) return Fail(err, ERR_BAD_ARGUMENT);
  user_.width = static_cast<int>(int64_t{width} * 600 / 254);
  user_.height = static_cast<int>(int64_t{height} * 600 / 254);
  user_.portrait = portrait;
  user_.set |= UserPageInfo::kSize;
}

void _Xls_Sheet::SetPageMargin(int left, int top, int right, int bottom, int* err) {
  if (left < 0 || top < 0 || right < 0 || bottom < 0) return Fail(err, ERR_BAD_ARGUMENT);
  user_.left = left / 254.0;
  user_.top = top / 254.0;
  user_.right = right / 254.0;
  user_.bottom = bottom / 254.0;
  user_.set |= UserPageInfo::kMargins;
}

void _Xls_Sheet::SetPageFit(bool fit) {
  user_.fit = fit;
  user_.set |= UserPageInfo::kFit;
}

void _Xls_Sheet::SetPageScale(double scale) {
  if (!(scale > 0)) return;
  user_.scale = static_cast<int>(std::clamp(scale, 0.1, 4.0) * 10000);
  user_.set |= UserPageInfo::kScale;
}

void _Xls_Sheet::SetPageCenter(int horizontal, int vertical) {
  user_.center_h = horizontal > 0;
  user_.center_v = vertical > 0;
  user_.set |= UserPageInfo::kCenter;
}

int _Xls_Sheet::PaperType() const { return page_.no_printer_data ? 9 : page_.paper; }

bool _Xls_Sheet::PaperLandscape() const {
  if (use_user_ && user_.ActiveSize()) return !user_.portrait;
  // Without printer data only chart sheets lie on their side.
  if (page_.no_printer_data) return Kind() != kWorksheet;
  return !page_.portrait;
}

int _Xls_Sheet::PaperSize_Width() const {
  int w, h;
  if (use_user_ && user_.ActiveSize()) {
    w = std::min(user_.width, user_.height);
    h = std::max(user_.width, user_.height);
  } else {
    _VIEWER* viewer = book_ ? book_->Viewer() : nullptr;
    w = _X_Func::PaperSize_Width(viewer, PaperType());
    h = _X_Func::PaperSize_Height(viewer, PaperType());
  }
  return PaperLandscape() ? std::max(w, h) : std::min(w, h);
}

int _Xls_Sheet::PaperSize_Height() const {
  int w, h;
  if (use_user_ && user_.ActiveSize()) {
    w = user_.width;
    h = user_.height;
  } else {
    _VIEWER* viewer = book_ ? book_->Viewer() : nullptr;
    w = _X_Func::PaperSize_Width(viewer, PaperType());
    h = _X_Func::PaperSize_Height(viewer, PaperType());
  }
  return PaperLandscape() ? std::min(w, h) : std::max(w, h);
}

double _Xls_Sheet::MarginLeft() const {
  return use_user_ && (user_.set & UserPageInfo::kMargins) ? user_.left : left_margin;
}
double _Xls_Sheet::MarginTop() const {
  return use_user_ && (user_.set & UserPageInfo::kMargins) ? user_.top : top_margin;
}
double _Xls_Sheet::MarginRight() const {
  return use_user_ && (user_.set & UserPageInfo::kMargins) ? user_.right : right_margin;
}
double _Xls_Sheet::MarginBottom() const {
  return use_user_ && (user_.set & UserPageInfo::kMargins) ? user_.bottom : bottom_margin;
}

int _Xls_Sheet::PageScale() const {
  if (use_user_ && (user_.set & UserPageInfo::kScale)) return std::max(1, user_.scale / 100);
  // Without printer data the field holds any value.
  // Writers that never set a scale leave it 0, which prints at 100 %.
  if (page_.no_printer_data || page_.scale == 0) return 100;
  return std::clamp(page_.scale, 10, 400);
}

bool _Xls_Sheet::FitToPage() const {
  return use_user_ && (user_.set & UserPageInfo::kFit) ? user_.fit : fit_to_page;
}
// The file counts pages for its own orientation: on a host page turned the other way, the
// pages across become half as many and the pages down twice as many, or the reverse.
int _Xls_Sheet::FitWidth() const {
  if (use_user_ && (user_.set & UserPageInfo::kFit)) return 1;
  const int w = page_.fit_width;
  if (w <= 1 || !HostTurnsPage()) return w;
  return user_.portrait ? w * 2 : w / 2;
}
int _Xls_Sheet::FitHeight() const {
  if (use_user_ && (user_.set & UserPageInfo::kFit)) return 1;
  const int h = page_.fit_height;
  if (h <= 1 || !HostTurnsPage()) return h;
  return user_.portrait ? h / 2 : h * 2;
}
bool _Xls_Sheet::HostTurnsPage() const {
  const bool file_landscape = !page_.no_printer_data && !page_.portrait;
  return use_user_ && user_.ActiveSize() && !user_.portrait != file_landscape;
}
bool _Xls_Sheet::CenterH() const {
  return use_user_ && (user_.set & UserPageInfo::kCenter) ? user_.center_h : center_h;
}
bool _Xls_Sheet::CenterV() const {
  return use_user_ && (user_.set & UserPageInfo::kCenter) ? user_.center_v : center_v;
}

}  // namespace zq
