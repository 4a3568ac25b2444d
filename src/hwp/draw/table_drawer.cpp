/*
 * Draws the part of a laid-out table that lies between two table heights, one cell in sight per
 * step and the borders last. HwpDrawTable repeats HwpDrawTableStep until the cell index turns
 * negative or an error comes. The text of a cell is found by walking the paragraph layouts of its
 * list, and a table met in a line goes back through HwpDrawTable one level deeper at its full
 * height. A nested table is therefore finished within the step of the outer cell that holds it.
 */
#include "hwp/draw/table_drawer.h"

#include <algorithm>

#include "base/limits.h"
#include "hwp/draw/paint.h"
#include "hwp/layout/para_align.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

namespace {

/// Tables nested deeper are not drawn; layout lays out no deeper either.
constexpr int kMaxDrawDepth = limits::kHwpListDepth;

struct Piece {
  int32_t left, top, from, to;  // the part's placement
  // Table y to page y: with `top` 500 and `from` 2000, table y 2300 lands at 800.
  int32_t Y(int32_t table_y) const { return top + table_y - from; }
};

/// A table standing in a cell's list with its top-left corner at (x, y), when not too deep.
void DrawNestedTable(_DC* dc, HwpLineDrawer& lines, const _HWP_DocInfo* info, const _HWP_P_L_ITEM* item,
                     int32_t x, int32_t y, int page_number, int depth, int* err, HwpCellObjects* objects) {
  // Each nesting passes `depth + 1`, so this test is what ends the recursion.
  if (item->Type() != kLineItemTable || depth >= kMaxDrawDepth) return;
  const auto* table = static_cast<const _HWP_TABLE*>(static_cast<const _HWP_P_L_ITEM_OBJ*>(item)->object);
  if (const _HWP_TABLE_LAYOUT* nested = _HWP_TABLE_LAYOUT::Of(table))
    HwpDrawTable(dc, lines, info, table, *nested, x, y, 0, nested->height, page_number, depth + 1, err,
                 objects);
}

/// The text of a vertical cell, from the right edge of its inner box leftwards, drawn with the
/// part where the cell starts, with the tables that stand in its lines.
void DrawVerticalCellText(_DC* dc, HwpLineDrawer& lines, const _HWP_DocInfo* info, const HwpCellBox& cell,
                          const Piece& p, int page_number, int depth, int* err, HwpCellObjects* objects) {
  // The range is half-open: a cell that starts exactly at `to` is left to the part that begins
  // there, so adjoining parts draw its text once.
  if (cell.y < p.from || cell.y >= p.to) return;
  int32_t right = p.left + cell.VerticalRight();
  const int32_t top = p.Y(cell.y + cell.pad_top);
  for (const _HWP_PARA* para = cell.list ? cell.list->First() : nullptr; para && !*err; para = para->Next()) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para);
    if (!laid) continue;
    for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
      // Lines stack leftwards, so a line's `y` is taken off the right edge: 5000 less 600 gives
      // 4400.
      const int32_t line_right = right - line->y;
      if (HwpIsBlockLine(line)) {
        const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(line->FirstItem());
        // Item `y` and `height` run leftwards here and `x` runs down. The drawing needs a left
        // edge, so both are subtracted: 4400 - 100 - 900 = 3400.
        DrawNestedTable(dc, lines, info, item, line_right - item->y - item->height, top + item->x,
                        page_number, depth, err, objects);
        continue;
      }
      lines.DrawVerticalLine(dc, para, line, line_right, top, cell.width_type, page_number, err);
      for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next())
        if (it->Type() == kLineItemTable)
          DrawNestedTable(dc, lines, info, it,
                          HwpVerticalObjectX(line, line_right, cell.width_type,
                                             static_cast<const _HWP_P_L_ITEM_OBJ*>(it)->height),
                          top + it->x + static_cast<int32_t>(it->extra), page_number, depth, err, objects);
    }
    // The height includes the space above and below, so the next paragraph starts left of both.
    right -= laid->height;
  }
}

// Keeps `y` in table coordinates while it walks the paragraphs, and turns it into a page position
// only when something is drawn, so lines can be compared directly with the part's range.
void DrawCellText(_DC* dc, HwpLineDrawer& lines, const _HWP_DocInfo* info, const HwpCellBox& cell,
                  const Piece& p, int page_number, int depth, int* err, HwpCellObjects* objects) {
  if (HwpIsVerticalType(cell.width_type))
    return DrawVerticalCellText(dc, lines, info, cell, p, page_number, depth, err, objects);
  int32_t y = cell.y + cell.pad_top;
  const int32_t x = p.left + cell.x + cell.pad_left;
  for (const _HWP_PARA* para = cell.list ? cell.list->First() : nullptr; para && !*err; para = para->Next()) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para);
    // A paragraph without a layout draws nothing and takes no room.
    if (!laid) continue;
    for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
      const int32_t line_top = y + line->y;
      // A line goes whole to the part that holds its top. For a part from 1000 to 2000, a top at
      // 1950 is drawn and one at 2000 is not.
      if (line_top < p.from || line_top >= p.to) continue;
      if (HwpIsBlockLine(line)) {
        const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(line->FirstItem());
        const _HWP_TABLE_LAYOUT* nested =
            item->Type() == kLineItemTable
                ? _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(item->object))
                : nullptr;
        // A block table hangs from the line's top by its own `y`; one standing among characters is
        // placed from the baseline instead, further down.
        if (nested && depth < kMaxDrawDepth)
          HwpDrawTable(dc, lines, info, static_cast<const _HWP_TABLE*>(item->object), *nested, x + item->x,
                       p.Y(line_top) + item->y, 0, nested->height, page_number, depth + 1, err, objects);
        continue;
      }
      lines.DrawLine(dc, para, line, x, p.Y(line_top), page_number, err);
      // Tables standing in the line like characters.
      for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
        if (it->Type() != kLineItemTable || depth >= kMaxDrawDepth) continue;
        const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(it);
        const auto* inner = static_cast<const _HWP_TABLE*>(item->object);
        // The table's ascent is measured up from the baseline: line top 1000, baseline 500 and
        // ascent 400 put its top at 1100. The sums are made in 64 bits and clamped, so large
        // offsets cannot wrap.
        if (const _HWP_TABLE_LAYOUT* nested = _HWP_TABLE_LAYOUT::Of(inner))
          HwpDrawTable(dc, lines, info, inner, *nested, ClampToInt(int64_t{x} + item->x),
                       ClampToInt(int64_t{p.Y(line_top)} + line->baseline - HwpObjectAscent(item->height)), 0,
                       nested->height, page_number, depth + 1, err, objects);
      }
    }
    // Added even when every line was passed over, since later paragraphs are placed from this sum.
    y += laid->height;
  }
}

}  // namespace

// `*next` is all that is kept between steps, so every call for one drawing needs the same layout,
// position and part. A failed step leaves `*next` at zero or above, so the caller has to test
// `*err` too.
void HwpDrawTableStep(_DC* dc, HwpLineDrawer& lines, const _HWP_DocInfo* info, const _HWP_TABLE* table,
                      const _HWP_TABLE_LAYOUT& layout, int32_t left, int32_t top, int32_t from, int32_t to,
                      int page_number, int depth, int* next, int* err, HwpCellObjects* objects) {
  *err = ERR_OK;
  const Piece p{left, top, from, to};
  if (*next < 0) return;
  // Tested on the first step only: a part wholly out of sight ends the drawing at once. Sizes are
  // raised to at least 1 so that an empty extent is still tested as a box.
  if (*next == 0 && !dc->TestClip(left, top, std::max(1, layout.width), std::max(1, to - from))) {
    *next = -1;
    return;
  }
  // Cell by cell: its fill, then within the cell its objects behind the text, its text and its
  // objects before the text. Cells out of sight are passed over in the same step.
  for (; *next < layout.cells.Size(); ++*next) {
    const HwpCellBox& cell = layout.cells[*next];
    // The cell is cut to the part: a cell from 1800 to 2600 in a part from 2000 to 3000 shows 2000
    // to 2600. No overlap gives `y1 <= y0` and the cell is skipped.
    const int32_t y0 = std::max(cell.y, from), y1 = std::min(cell.y + cell.height, to);
    const int32_t x = left + cell.x;
    if (y1 <= y0 || !dc->TestClip(x, p.Y(y0), std::max(1, cell.width), y1 - y0)) continue;
    if (const HwpBorderFill* border = HwpCellBorderFill(info, table, cell))
      HwpDrawBorder(dc, lines.Viewer(), border, x, p.Y(y0), cell.width, y1 - y0, true, false, err);
    if (*err) return;
    const int level = dc->InsertClip(x, p.Y(y0), std::max(1, cell.width), y1 - y0, err);
    if (*err) return;
    if (objects) objects->DrawCellObjects(dc, cell.list, true, err);
    if (!*err) DrawCellText(dc, lines, info, cell, p, page_number, depth, err, objects);
    if (objects && !*err) objects->DrawCellObjects(dc, cell.list, false, err);
    // Reached after a failure as well, so the clip never outlives the step.
    dc->ReleaseClip(level);
    if (!*err) ++*next;
    return;
  }
  // The borders after every cell, in one step, so that no fill covers one.
  for (const HwpCellBox& cell : layout.cells) {
    const int32_t y0 = std::max(cell.y, from), y1 = std::min(cell.y + cell.height, to);
    if (y1 <= y0) continue;
    const int32_t x = left + cell.x;
    const HwpBorderFill* border = HwpCellBorderFill(info, table, cell);
    // Border lines can reach outside the cell's box, so the test is 20 units wider on each side: x
    // 100 and width 300 are tested as 80 and 340.
    if (border && dc->TestClip(x - 20, p.Y(y0) - 20, cell.width + 40, y1 - y0 + 40))
      HwpDrawBorder(dc, lines.Viewer(), border, x, p.Y(y0), cell.width, y1 - y0, false, true, err);
    if (*err) return;
  }
  *next = -1;
}

void HwpDrawTable(_DC* dc, HwpLineDrawer& lines, const _HWP_DocInfo* info, const _HWP_TABLE* table,
                  const _HWP_TABLE_LAYOUT& layout, int32_t left, int32_t top, int32_t from, int32_t to,
                  int page_number, int depth, int* err, HwpCellObjects* objects) {
  *err = ERR_OK;
  // A table without cells still takes one step, which finds no borders and ends the loop.
  for (int next = 0; next >= 0 && !*err;)
    HwpDrawTableStep(dc, lines, info, table, layout, left, top, from, to, page_number, depth, &next, err,
                     objects);
}

}  // namespace zq
