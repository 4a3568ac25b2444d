#include "hwp/layout/table_align.h"

#include <algorithm>

#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

namespace {

/// Rows and columns beyond these are damage; their cells are left out.
constexpr int kMaxGrid = 4096;

/// Table extents stay far enough below the 32-bit range that page positions added to them cannot
/// overflow; the rows below that are damage.
constexpr int64_t kMaxExtent = INT32_MAX / 4;

int32_t Lengthen(int32_t at, int32_t by) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{at} + by, kMaxExtent));
}

int32_t Pad(int16_t own, int16_t table) { return std::max(0, HwpToDoc(own ? own : table)); }

}  // namespace

const _HWP_TABLE_LAYOUT* _HWP_TABLE_LAYOUT::Of(const _HWP_TABLE* table) {
  return table ? static_cast<const _HWP_TABLE_LAYOUT*>(table->laid_out.get()) : nullptr;
}

int32_t _HWP_TABLE_LAYOUT::CutBelow(int32_t from, int32_t room) const {
  const int32_t limit = from + std::max(1, room);
  int32_t cut = from;
  for (int r = 1; r < row_top.Size(); ++r) {
    if (row_top[r] <= from) continue;
    if (row_top[r] > limit) break;
    cut = row_top[r];
  }
  if (cut > from) return cut;
  // No row edge fits: cut inside the rows at the lowest line edge of any cell that fits.
  for (const HwpCellBox& cell : cells) {
    if (cell.y + cell.height <= from || cell.y >= limit) continue;
    int32_t y = cell.y + cell.pad_top;
    for (const _HWP_PARA* p = cell.list ? cell.list->First() : nullptr; p; p = p->Next()) {
      const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
      if (!laid) continue;
      for (const _HWP_PARA_LINE* line = laid->FirstLine(); line; line = line->Next()) {
        const int32_t bottom = y + line->y + line->height;
        if (bottom > from && bottom <= limit) cut = std::max(cut, bottom);
      }
      y += laid->height;
    }
  }
  return cut > from ? cut : limit;
}

const _HWP_TABLE_LAYOUT* HwpLayoutTable(HwpLayoutContext& ctx, _HWP_TABLE* table, int depth, int* err) {
  *err = ERR_OK;
  Ref<_HWP_TABLE_LAYOUT> layout = _HWP_TABLE_LAYOUT::New(table->app(), err);
  if (*err) return nullptr;
  int rows = 0, columns = 0;
  for (int i = 0; i < table->CellCount(); ++i) {
    const HwpCellProps& c = table->CellAt(i)->cell;
    rows = std::max(rows, std::min(kMaxGrid, c.row + std::max<int>(1, c.row_span)));
    columns = std::max(columns, std::min(kMaxGrid, c.column + std::max<int>(1, c.column_span)));
  }
  // Column edges: each cell puts its right edge at least its width beyond its left edge; cells
  // are taken by their first column, so every left edge is known before it is used.
  Array<int32_t> edge(table->app());
  edge.Resize(columns + 1, err);
  Array<int32_t> row_height(table->app());
  row_height.Resize(rows + 1, err);
  if (*err) return nullptr;
  for (int col = 0; col < columns; ++col) {
    for (int i = 0; i < table->CellCount(); ++i) {
      const HwpCellProps& c = table->CellAt(i)->cell;
      if (c.column != col || c.row >= rows) continue;
      const int right = std::min(columns, col + std::max<int>(1, c.column_span));
      edge[right] = std::max(edge[right], Lengthen(edge[col], HwpToDoc(c.width)));
    }
    edge[col + 1] = std::max(edge[col + 1], edge[col]);
  }
  // Cells and their text.
  for (int i = 0; i < table->CellCount() && !*err; ++i) {
    _HWP_PARA_LISTS* list = table->CellAt(i);
    const HwpCellProps& c = list->cell;
    if (c.row >= rows || c.column >= columns) continue;
    HwpCellBox box;
    box.list = list;
    box.row = c.row;
    box.row_span = std::min<int>(std::max<int>(1, c.row_span), rows - c.row);
    const int right = std::min(columns, c.column + std::max<int>(1, c.column_span));
    box.x = edge[c.column];
    box.width = edge[right] - box.x;
    box.pad_left = Pad(c.margin_left, table->margin_left);
    box.pad_right = Pad(c.margin_right, table->margin_right);
    box.pad_top = Pad(c.margin_top, table->margin_top);
    box.pad_bottom = Pad(c.margin_bottom, table->margin_bottom);
    const int32_t inner = std::max(1, box.width - box.pad_left - box.pad_right);
    box.content = HwpLayoutParaList(ctx, list->First(), inner, depth, err);
    box.height = std::max(HwpToDoc(c.height), box.content + box.pad_top + box.pad_bottom);
    layout->cells.Add(box, err);
  }
  if (*err) return nullptr;
  // Row heights: single rows first, then spanning cells widen their last row.
  for (const HwpCellBox& box : layout->cells)
    if (box.row_span == 1) row_height[box.row] = std::max(row_height[box.row], box.height);
  for (const HwpCellBox& box : layout->cells) {
    if (box.row_span == 1) continue;
    int64_t have = 0;
    for (int r = box.row; r < box.row + box.row_span; ++r) have += row_height[r];
    if (have < box.height) row_height[box.row + box.row_span - 1] += static_cast<int32_t>(box.height - have);
  }
  layout->row_top.Resize(rows + 1, err);
  if (*err) return nullptr;
  int64_t y = 0;
  for (int r = 0; r < rows; ++r) {
    layout->row_top[r] = static_cast<int32_t>(std::min(y, kMaxExtent));
    y += row_height[r];
  }
  layout->row_top[rows] = static_cast<int32_t>(std::min(y, kMaxExtent));
  for (HwpCellBox& box : layout->cells) {
    box.y = layout->row_top[box.row];
    box.height = layout->row_top[box.row + box.row_span] - box.y;
  }
  layout->width = edge[columns];
  layout->height = layout->row_top[rows];
  table->laid_out = std::move(layout);
  return _HWP_TABLE_LAYOUT::Of(table);
}

}  // namespace zq
