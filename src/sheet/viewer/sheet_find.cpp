/*
 * Runs a resumable search over a workbook's cells. SetBeginPosition must come first: it reads the
 * flags, chooses between number and text search and resets the walk. DoFindProgress then has
 * Advance move the shared position fields to the next candidate, with NextSheet taking over when a
 * sheet runs out, and tests it with Hidden and Matches. The outcome travels through err as found,
 * not found or continue, and the position survives between calls, so the next call resumes behind
 * the last candidate.
 */
#include "sheet/viewer/sheet_find.h"

#include <cstdlib>

#include "framework/search/comparer.h"

namespace zq {

namespace {

constexpr int kSupported[] = {FIND_FLAG_BY_COLUMNS,     FIND_FLAG_BY_ROWS,    FIND_FLAG_MATCH_CASE,
                              FIND_FLAG_MATCH_WIDTH,    FIND_FLAG_WHOLE_CELL, FIND_FLAG_ALL_SHEETS,
                              FIND_FLAG_SHEET_ACCEPTED, FIND_FLAG_NO_WRAP,    FIND_FLAG_HIDDEN_CELLS};

}  // namespace

void _XLS_FIND_PROGRESS::Construct(_X_WORKBOOK* book, SheetFindHost* host, int* err) {
  // Both are kept as plain pointers and used without further null checks, so they must outlive the
  // search.
  if (!book || !host) return Fail(err, ERR_BAD_ARGUMENT);
  book_ = book;
  host_ = host;
}

bool _XLS_FIND_PROGRESS::SupportsFlag(int flag) {
  // Compared for equality, so flags must be asked about one at a time; a combination of two is
  // refused.
  for (int f : kSupported)
    if (f == flag) return true;
  return false;
}

bool _XLS_FIND_PROGRESS::IsValue(const uint16_t* text, int length) {
  int i = length > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  bool point = false;
  for (; i < length; ++i) {
    // In "1.2.3" the second point fails this test and falls through to the digit check, which
    // rejects it.
    if (text[i] == '.' && !point) {
      point = true;
    } else if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  return length > 0;
}

void _XLS_FIND_PROGRESS::SetBeginPosition(int* err) {
  *err = ERR_OK;
  host_->OnFindEnd();
  const int flags = Flags();
  // By rows is the default: the walk depends on this flag alone.
  by_columns_ = flags & FIND_FLAG_BY_COLUMNS;
  hidden_ = flags & FIND_FLAG_HIDDEN_CELLS;
  value_search_ = IsValue(Text(), TextLength());
  if (value_search_) {
    char digits[kMaxTextLength + 1];
    const int n = TextLength();
    // Narrowing loses nothing, since IsValue let only signs, digits and points through.
    for (int i = 0; i < n; ++i) digits[i] = static_cast<char>(Text()[i]);
    digits[n] = 0;
    value_ = std::strtod(digits, nullptr);
  }
  start_sheet_ = host_->StartSheet();
  if (start_sheet_ < 0 || start_sheet_ >= book_->SheetCount()) start_sheet_ = 0;
  // With first_ set, the first NextSheet enters start_sheet_ whatever sheet_ holds.
  sheet_ = -1;
  visited_ = 0;
  first_ = true;
  state_ = book_->SheetCount() > 0 ? State::kBegin : State::kEnded;
}

void _XLS_FIND_PROGRESS::SetFindEnd() {
  state_ = State::kEnded;
  host_->OnFindEnd();
}

bool _XLS_FIND_PROGRESS::TextMatches(std::span<const uint16_t> text) const {
  const CharFold fold = FoldFor(Flags());
  const uint16_t* pattern = Text();
  const int count = TextLength();
  const int length = static_cast<int>(text.size());
  const bool whole = Flags() & FIND_FLAG_WHOLE_CELL;
  if (whole && length != count) return false;
  // A pattern of 3 in a text of 5 is tried at starts 0 to 2; a longer pattern than text is never
  // tried.
  for (int start = 0; start + count <= length; ++start) {
    int i = 0;
    while (i < count && Fold(fold, text[start + i]) == Fold(fold, pattern[i])) ++i;
    if (i == count) return true;
    if (whole) return false;
  }
  return false;
}

bool _XLS_FIND_PROGRESS::Matches(const _Xls_Sheet& sheet, int row, const XlsCell& cell) const {
  // Only the top-left cell of a merged area is found.
  if (const CellRange* merged = sheet.FindMergeCells(row, cell.col);
      merged && (merged->first_row != row || merged->first_col != cell.col))
    return false;
  const CellValue value = sheet.Value(row, cell);
  // Numbers compare exactly, and a text cell holding the same digits does not match.
  if (value_search_) return value.kind == CellValue::kNumber && value.number == value_;
  return value.kind == CellValue::kText && TextMatches(value.text);
}

bool _XLS_FIND_PROGRESS::Hidden(const _Xls_Sheet& sheet, int row, int col) const {
  return !hidden_ && (sheet.IsRowHide(row) || sheet.IsColHide(col));
}

bool _XLS_FIND_PROGRESS::EnterSheet(int sheet) {
  sheet_ = sheet;
  ++visited_;
  row_index_ = 0;
  // Advance increments before it tests, so -1 makes index 0 the first position.
  cell_index_ = -1;
  col_ = 0;
  return true;
}

bool _XLS_FIND_PROGRESS::NextSheet() {
  const int count = book_->SheetCount();
  const bool all = Flags() & FIND_FLAG_ALL_SHEETS;
  const bool wrap = !(Flags() & FIND_FLAG_NO_WRAP);
  if (first_) {
    first_ = false;
    return EnterSheet(start_sheet_);
  }
  if (!all) {
    // One sheet: again from its start only while wrapping finds something.
    if (!wrap || FindResultCount() == 0) return false;
    return EnterSheet(sheet_);
  }
  // Every sheet once from the start sheet; round again only while wrapping finds something.
  if (visited_ >= count && (!wrap || FindResultCount() == 0)) return false;
  // With 3 sheets and start sheet 1 the order is 1, 2, 0.
  return EnterSheet((sheet_ + 1) % count);
}

bool _XLS_FIND_PROGRESS::Advance() {
  for (;;) {
    _Xls_Sheet* sheet = sheet_ >= 0 ? book_->SheetAt(sheet_) : nullptr;
    if (sheet && !by_columns_) {
      // Row by row over the rows and cells that exist.
      while (row_index_ < sheet->RowCount()) {
        _XLS_ROW* row = sheet->RowAt(row_index_);
        if (!hidden_ && row->hidden) {
          ++row_index_;
          cell_index_ = -1;
          continue;
        }
        if (++cell_index_ < static_cast<int>(row->Cells().size())) return true;
        ++row_index_;
        cell_index_ = -1;
      }
    } else if (sheet) {
      // Column by column: for each column up to the used bound, the rows that exist.
      while (col_ < sheet->ColBound()) {
        if (!hidden_ && sheet->IsColHide(col_)) {
          ++col_;
          cell_index_ = -1;
          continue;
        }
        // Here cell_index_ counts the sheet's rows, so a position may have no cell in this column.
        if (++cell_index_ < sheet->RowCount()) return true;
        ++col_;
        cell_index_ = -1;
      }
    }
    if (!NextSheet()) return false;
  }
}

void _XLS_FIND_PROGRESS::DoFindProgress(int* err) {
  *err = ERR_OK;
  if (state_ == State::kEnded) return Fail(err, ERR_NOT_FOUND);
  if (state_ == State::kBegin) {
    state_ = State::kRunning;
    NextSheet();
  }
  for (int budget = 0; budget < kStepBudget; ++budget) {
    if (!Advance()) {
      state_ = State::kEnded;
      return Fail(err, ERR_NOT_FOUND);
    }
    _Xls_Sheet* sheet = book_->SheetAt(sheet_);
    int row;
    const XlsCell* cell;
    if (!by_columns_) {
      _XLS_ROW* r = sheet->RowAt(row_index_);
      row = r->row;
      cell = &r->Cells()[cell_index_];
    } else {
      _XLS_ROW* r = sheet->RowAt(cell_index_);
      row = r->row;
      // Advance skips only hidden columns in this order, so hidden rows are dropped here, at the
      // cost of one budget step.
      if (!hidden_ && r->hidden) continue;
      cell = r->FindCell(col_);
      if (!cell) continue;
    }
    if (Hidden(*sheet, row, cell->col) || !Matches(*sheet, row, *cell)) continue;
    match_ = {sheet_, row, cell->col};
    host_->OnMatch(match_, err);
    if (*err) {
      state_ = State::kEnded;
      return;
    }
    // The state stays running, so another call looks for the next match.
    return Fail(err, ERR_FOUND);
  }
  *err = ERR_CONTINUE;
}

}  // namespace zq
