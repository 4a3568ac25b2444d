// A table: a placed object whose cells are paragraph lists, kept sorted by row, then column.
#pragma once

#include <cstdint>

#include "hwp/model/controls.h"

namespace zq {

/// Page-split modes of a table.
enum HwpTableSplit { kSplitNever = 0, kSplitRows = 1, kSplitCells = 2 };

class _HWP_TABLE final : public _HWP_SPCH_OBJECT {
 public:
  int Type() const override { return static_cast<int>(kCtrlTable); }

  uint32_t flags = 0;
  uint16_t row_count = 0;  // as the record states; the cells decide what is drawn
  uint16_t column_count = 0;
  uint16_t spacing = 0;
  int16_t margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
  int32_t border_fill = 0;  // 1-based, 0 none
  /// Layout's parts of the table, owned by layout.
  Ref<_REF_CLASS> laid_out;

  int SplitMode() const { return static_cast<int>(flags & 3); }
  bool RepeatHeader() const { return flags & 4; }
  int CellCount() const { return cells_.Size(); }
  _HWP_PARA_LISTS* CellAt(int i) const { return cells_.At(i) ? cells_.At(i)->get() : nullptr; }
  /// Inserts a cell in row, then column order; widens the column count to cover it.
  void AddCell(Ref<_HWP_PARA_LISTS> cell, int* err);
  /// The cell that starts at `row`, `column`; null without one.
  _HWP_PARA_LISTS* FindCell(int row, int column) const;
  /// The first cell of `row` (by start), as an index into the cells; -1 without one.
  int FirstCellOfRow(int row) const;

  ZQ_HWP_ITEM_COPY(_HWP_TABLE, _HWP_SPCH_OBJECT)
 private:
  void CopyOwn(_HWP_TABLE* copy, int* err) const;
  /// The index of the first cell not before `row`, `column`.
  int LowerBound(int row, int column) const;
  Array<Ref<_HWP_PARA_LISTS>> cells_;
};

}  // namespace zq
