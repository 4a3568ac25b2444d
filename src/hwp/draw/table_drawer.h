// Drawing a table, or the part of it that stands on a page: cell fills, cell text, then the
// borders of the table and of each cell.
#pragma once

#include "hwp/draw/para_drawer.h"
#include "hwp/layout/table_align.h"

namespace zq {

/// Draws the part [from, to) of `table` (table y) with the table's y `from` at `top`.
void HwpDrawTable(_DC* dc, HwpLineDrawer& lines, const _HWP_DocInfo* info, const _HWP_TABLE* table,
                  const _HWP_TABLE_LAYOUT& layout, int32_t left, int32_t top, int32_t from, int32_t to,
                  int page_number, int depth, int* err);

}  // namespace zq
