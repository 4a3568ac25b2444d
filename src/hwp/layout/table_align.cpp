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

int32_t Pad(int16_t own) { return std::max(0, HwpToDoc(own)); }

}  // namespace

const _HWP_TABLE_LAYOUT* _HWP_TABLE_LAYOUT::Of(const _HWP_TABLE* table) {
  return table ? static_cast<const _HWP_TABLE_LAYOUT*>(table->laid_out.get()) : nullptr;
}

bool _HWP_TABLE_LAYOUT::Spans(int32_t y) const {
  for (const HwpCellBox& cell : cells)
    if (cell.y < y && y < cell.y + cell.height) return true;
  return false;
}

int32_t _HWP_TABLE_LAYOUT::LineCut(int32_t from, int32_t limit, int* err, int32_t* first_bottom) const {
  struct Band {
    int32_t top, bottom;
  };
  Array<Band> bands(app());
  for (const HwpCellBox& cell : cells) {
    if (cell.y + cell.height <= from || cell.y >= limit || HwpIsVerticalType(cell.width_type)) continue;
    int32_t y = cell.y + cell.pad_top;
    for (const _HWP_PARA* p = cell.list ? cell.list->First() : nullptr; p && !*err; p = p->Next()) {
      const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
      if (!laid) continue;
      for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
        // A cell's last line may reach below the cell by its spacing.
        const int32_t top = y + line->y;
        const int32_t bottom = std::min(top + line->height, cell.y + cell.height);
        // A line that starts above `from` stood in the part before.
        if (bottom > from && top >= from && top < limit) bands.Add(Band{top, bottom}, err);
      }
      y += laid->height;
    }
  }
  if (*err) return from;
  std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.top < b.top; });
  // Lines that overlap merge into runs that no cut may enter; a cut stands before, between or
  // after the runs.
  int32_t cut = from, run_bottom = from;
  for (const Band& b : bands) {
    if (b.top >= run_bottom) {
      if (run_bottom <= limit) cut = std::max(cut, run_bottom);
      if (b.top <= limit) cut = std::max(cut, b.top);
      run_bottom = b.bottom;
    } else {
      run_bottom = std::max(run_bottom, b.bottom);
    }
  }
  if (run_bottom <= limit) cut = limit;  // the room ends past every line
  // No line fits the room: the shortest line that starts the rest still moves.
  if (cut <= from && first_bottom) {
    *first_bottom = INT32_MAX;
    for (const Band& b : bands)
      if (b.bottom > from) *first_bottom = std::min(*first_bottom, b.bottom);
    if (*first_bottom == INT32_MAX) *first_bottom = 0;
  }
  return cut;
}

int32_t _HWP_TABLE_LAYOUT::CutBelow(int32_t from, int32_t room, bool inside_rows, int* err) const {
  *err = ERR_OK;
  const int32_t limit = from + std::max(1, room);
  int32_t cut = from;
  for (int r = 1; r < row_top.Size(); ++r) {
    if (row_top[r] <= from) continue;
    if (row_top[r] > limit) break;
    if (!Spans(row_top[r])) cut = row_top[r];  // no cell spanning across it is cut
  }
  if (!inside_rows) return cut;
  int32_t first = 0;
  cut = std::max(cut, LineCut(from, limit, err, &first));
  if (cut > from) return cut;
  return first > from ? first : limit;
}

void HwpTableAligner::Start(_HWP_TABLE* table, int* err) {
  *err = ERR_OK;
  table_ = nullptr;
  layout_.reset();
  next_cell_ = 0;
  in_cell_ = false;
  rows_ = columns_ = 0;
  for (int i = 0; i < table->CellCount(); ++i) {
    const HwpCellProps& c = table->CellAt(i)->cell;
    rows_ = std::max(rows_, std::min(kMaxGrid, c.row + std::max<int>(1, c.row_span)));
    columns_ = std::max(columns_, std::min(kMaxGrid, c.column + std::max<int>(1, c.column_span)));
  }
  layout_ = _HWP_TABLE_LAYOUT::New(table->app(), err);
  if (*err) return;
  // Column edges: each cell puts its right edge at least its width beyond its left edge; cells
  // are taken by their first column, so every left edge is known before it is used.
  edge_.Clear();
  edge_.Resize(columns_ + 1, err);
  Array<int> by_column(table->app());
  by_column.Resize(table->CellCount(), err);
  if (*err) return;
  for (int i = 0; i < by_column.Size(); ++i) by_column[i] = i;
  auto column_of = [table](int i) { return static_cast<int>(table->CellAt(i)->cell.column); };
  std::stable_sort(by_column.begin(), by_column.end(),
                   [&](int a, int b) { return column_of(a) < column_of(b); });
  int k = 0;
  for (int col = 0; col < columns_; ++col) {
    for (; k < by_column.Size() && column_of(by_column[k]) == col; ++k) {
      const HwpCellProps& c = table->CellAt(by_column[k])->cell;
      if (c.row >= rows_) continue;
      const int right = std::min(columns_, col + std::max<int>(1, c.column_span));
      edge_[right] = std::max(edge_[right], Lengthen(edge_[col], HwpToDoc(c.width)));
    }
    edge_[col + 1] = std::max(edge_[col + 1], edge_[col]);
  }
  table_ = table;
}

bool HwpTableAligner::StartCell(int depth) {
  _HWP_PARA_LISTS* list = table_->CellAt(next_cell_);
  const HwpCellProps& c = list->cell;
  if (c.row >= rows_ || c.column >= columns_) return false;
  HwpCellBox& box = cell_;
  box = HwpCellBox();
  box.list = list;
  box.row = c.row;
  box.row_span = std::min<int>(std::max<int>(1, c.row_span), rows_ - c.row);
  const int right = std::min(columns_, c.column + std::max<int>(1, c.column_span));
  box.x = edge_[c.column];
  box.width = edge_[right] - box.x;
  box.pad_left = Pad(c.margin_left);
  box.pad_right = Pad(c.margin_right);
  box.pad_top = Pad(c.margin_top);
  box.pad_bottom = Pad(c.margin_bottom);
  // Each cell's text runs in the cell's own direction; vertical text runs down the stated
  // height, and its lines stack leftwards within the width.
  box.width_type = HwpWidthType(list->TextDirection());
  const int32_t inner = HwpIsVerticalType(box.width_type)
                            ? std::max(1, HwpToDoc(c.height) - box.pad_top - box.pad_bottom)
                            : std::max(1, box.width - box.pad_left - box.pad_right);
  text_.Start(list->First(), inner, depth);
  return true;
}

bool HwpTableAligner::Step(HwpLayoutContext& ctx, int depth, int64_t budget, int* err) {
  *err = ERR_OK;
  if (!table_) return true;
  // Cells and their text, a cell or a few paragraphs of one at a time.
  while (next_cell_ < table_->CellCount()) {
    if (!in_cell_) {
      if (ctx.work >= budget) return false;
      ++ctx.work;
      in_cell_ = StartCell(depth);
      if (!in_cell_) {
        ++next_cell_;
        continue;
      }
    }
    HwpLayoutContext cell_ctx = ctx;
    cell_ctx.width_type = cell_.width_type;
    const bool done = text_.Step(cell_ctx, budget, err);
    ctx.work = cell_ctx.work;
    if (*err) break;
    if (!done) return false;  // goes on next turn
    in_cell_ = false;
    cell_.content = text_.Height();
    const int32_t stated = HwpToDoc(cell_.list->cell.height);
    const bool vertical = HwpIsVerticalType(cell_.width_type);
    cell_.height = std::max(stated, (vertical ? 1 : cell_.content) + cell_.pad_top + cell_.pad_bottom);
    layout_->cells.Add(cell_, err);
    if (*err) break;
    ++next_cell_;
  }
  if (!*err) Rows(err);
  table_ = nullptr;
  layout_.reset();
  return true;
}

void HwpTableAligner::Rows(int* err) {
  _HWP_TABLE_LAYOUT* layout = layout_.get();
  Array<int32_t> row_height(table_->app());
  row_height.Resize(rows_ + 1, err);
  if (*err) return;
  // Row heights: single rows first, then spanning cells widen their last row.
  for (const HwpCellBox& box : layout->cells)
    if (box.row_span == 1) row_height[box.row] = std::max(row_height[box.row], box.height);
  for (const HwpCellBox& box : layout->cells) {
    if (box.row_span == 1) continue;
    int64_t have = 0;
    for (int r = box.row; r < box.row + box.row_span; ++r) have += row_height[r];
    if (have < box.height) row_height[box.row + box.row_span - 1] += static_cast<int32_t>(box.height - have);
  }
  layout->row_top.Resize(rows_ + 1, err);
  if (*err) return;
  int64_t y = 0;
  for (int r = 0; r < rows_; ++r) {
    layout->row_top[r] = static_cast<int32_t>(std::min(y, kMaxExtent));
    y += row_height[r];
  }
  layout->row_top[rows_] = static_cast<int32_t>(std::min(y, kMaxExtent));
  for (HwpCellBox& box : layout->cells) {
    box.y = layout->row_top[box.row];
    box.height = layout->row_top[box.row + box.row_span] - box.y;
  }
  layout->width = edge_[columns_];
  layout->height = layout->row_top[rows_];
  table_->laid_out = std::move(layout_);
}

const _HWP_TABLE_LAYOUT* HwpLayoutTable(HwpLayoutContext& ctx, _HWP_TABLE* table, int depth, int* err) {
  HwpTableAligner aligner;
  aligner.SetApp(table->app());
  aligner.Start(table, err);
  if (*err) return nullptr;
  aligner.Step(ctx, depth, INT64_MAX, err);
  return *err ? nullptr : _HWP_TABLE_LAYOUT::Of(table);
}

const HwpBorderFill* HwpCellBorderFill(const _HWP_DocInfo* info, const _HWP_TABLE* table,
                                       const HwpCellBox& cell) {
  if (!info) return nullptr;
  // A cell without a border fill of its own takes the table's, for its fill and its borders.
  const int32_t own = cell.list ? cell.list->cell.border_fill : 0;
  return info->BorderFillAt(own > 0 ? own : table ? table->border_fill : 0);
}

}  // namespace zq
