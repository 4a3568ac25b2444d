/*
 * Keeps a table's cells in one array sorted by start row, then start column, so that lookups by
 * position are binary searches. AddCell, FindCell and FirstCellOfRow go through LowerBound, whose
 * answer is right only while that order holds. CopyOwn clones the cells in sequence, so the copy
 * is sorted without searching.
 */
#include "hwp/model/table.h"

#include <algorithm>

namespace zq {

int _HWP_TABLE::LowerBound(int row, int column) const {
  int lo = 0, hi = cells_.Size();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const HwpCellProps& c = cells_[mid]->cell;
    if (c.row < row || (c.row == row && c.column < column)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void _HWP_TABLE::AddCell(Ref<_HWP_PARA_LISTS> cell, int* err) {
  if (!cell) return;
  cells_.SetApp(app());
  const HwpCellProps& c = cell->cell;
  // A span of 0 counts as 1. A cell at column 3 that spans 2 raises the count to at least 5.
  const int end = int{c.column} + std::max<int>(c.column_span, 1);
  column_count = static_cast<uint16_t>(std::min(std::max<int>(column_count, end), 0xFFFF));
  // Cells arrive in order; appending keeps that constant time.
  const int at = LowerBound(c.row, c.column + 1);
  // The search was for the column after the cell's own, so a second cell with the same start lands
  // behind the first, and FindCell keeps returning the earlier one.
  cells_.Insert(at, std::move(cell), err);
}

_HWP_PARA_LISTS* _HWP_TABLE::FindCell(int row, int column) const {
  const int at = LowerBound(row, column);
  _HWP_PARA_LISTS* cell = CellAt(at);
  return cell && cell->cell.row == row && cell->cell.column == column ? cell : nullptr;
}

int _HWP_TABLE::FirstCellOfRow(int row) const {
  const int at = LowerBound(row, 0);
  const _HWP_PARA_LISTS* cell = CellAt(at);
  return cell && cell->cell.row == row ? at : -1;
}

void _HWP_TABLE::CopyOwn(_HWP_TABLE* copy, int* err) const {
  copy->flags = flags;
  copy->row_count = row_count;
  copy->column_count = column_count;
  copy->spacing = spacing;
  copy->margin_left = margin_left;
  copy->margin_right = margin_right;
  copy->margin_top = margin_top;
  copy->margin_bottom = margin_bottom;
  copy->border_fill = border_fill;
  copy->cells_.SetApp(app());
  copy->cells_.Reserve(cells_.Size(), err);
  for (int i = 0; i < cells_.Size() && !*err; ++i) {
    Ref<_HWP_PARA_LISTS> cell = cells_[i]->Clone(err);
    if (!*err) copy->cells_.Add(std::move(cell), err);
  }
}

}  // namespace zq
