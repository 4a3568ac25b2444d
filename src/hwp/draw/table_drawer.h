// Drawing a table, or the part of it that stands on a page: cell fills, cell objects and text,
// then the borders of the table and of each cell.
#pragma once

#include "hwp/draw/para_drawer.h"
#include "hwp/layout/table_align.h"

namespace zq {

/// Draws the objects anchored in a cell's text where their page placed them. The page drawer
/// fills it in.
class HwpCellObjects {
 public:
  /// The objects of `cell` that stand behind its text (`behind`), else the others.
  virtual void DrawCellObjects(_DC* dc, const _HWP_PARA_LISTS* cell, bool behind, int* err) = 0;

 protected:
  ~HwpCellObjects() = default;
};

/// Draws the part [from, to) of `table` (table y) with the table's y `from` at `top`. Each cell
/// shown draws, under a clip of its part, the objects behind its text, its text and the objects
/// before it, when `objects` is given.
void HwpDrawTable(_DC* dc, HwpLineDrawer& lines, const _HWP_DocInfo* info, const _HWP_TABLE* table,
                  const _HWP_TABLE_LAYOUT& layout, int32_t left, int32_t top, int32_t from, int32_t to,
                  int page_number, int depth, int* err, HwpCellObjects* objects = nullptr);
/// One step of `HwpDrawTable`, so that drawing a long table can stop between its cells: draws
/// cell `*next` (the next one in sight), or after the last cell every border, and moves `*next`
/// on; -1 when the table is drawn. Start with 0.
void HwpDrawTableStep(_DC* dc, HwpLineDrawer& lines, const _HWP_DocInfo* info, const _HWP_TABLE* table,
                      const _HWP_TABLE_LAYOUT& layout, int32_t left, int32_t top, int32_t from, int32_t to,
                      int page_number, int depth, int* next, int* err, HwpCellObjects* objects = nullptr);

}  // namespace zq
