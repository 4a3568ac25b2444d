// Cell borders and gridlines, with the lines that a table's style gives its cells.
#include "sheet/draw/drawer_common.h"

#include "sheet/model/cell_paint.h"
#include "sheet/model/facade.h"

namespace zq {

using sheet_draw::Clamp;
using sheet_draw::kZoom;

// On screen a cell draws only its right and bottom gridlines, so a line shared by two cells is
// drawn once, by the cell before it.
bool _XLS_DRAW_Hcy::GridSide(int x, int y, bool leading) const {
  if (!area_.grid) return false;
  // Printed gridlines: the page's first column and row also get their leading lines.
  if (area_.page_view) return !leading || (!area_.headings && (x == area_.x || y == area_.y));
  return !leading;
}

void _XLS_DRAW_Hcy::SetGridPen(_DC* dc, int* err) {
  if (area_.page_view) {
    SetBorderPalette(dc, BORDER_HAIR, kPrintGridColour, 1, err);
  } else {
    SetBorderPalette(dc, BORDER_THIN, kGridColour, 1, err);
  }
}

// Sides are indexed 0 left, 1 top, 2 right, 3 bottom throughout, so `side < 2` means a leading
// side. Each cell strokes the outline of its whole area, and the clip keeps only the part that
// falls on this cell.
void _XLS_DRAW_Hcy::DrawCellBorder(_DC* dc, int row, int col, int x, int y, int w, int h, int* err) {
  if (!dc->TestClip(x, y, w, h)) return;
  const CellBoxes b = Boxes(row, col, x, y, w, h);
  // The box whose outline is stroked, and the cells whose formats give each side.
  int bx = x, by = y, bw = w, bh = h;
  _X_XF_STYLE* const own = XfOf(row, col);
  _X_XF_STYLE* side_xf[4] = {own, own, own, own};
  if (b.kind == MergeInfo::kOwner || b.kind == MergeInfo::kRef) {
    bx = b.ax, by = b.ay, bw = b.aw, bh = b.ah;
    if (b.kind == MergeInfo::kRef) {
      _X_XF_STYLE* corner = XfOf(b.fill_row, b.fill_col);
      // A covered cell at the area's far edge keeps its own format for that side. In an area 192
      // wide from x 0, the cell at 64 of width 64 ends at 128 and takes the corner's right line;
      // the one at 128 ends at 192 and uses its own.
      const bool last_col = int64_t{x} + w >= int64_t{bx} + bw;
      const bool last_row = int64_t{y} + h >= int64_t{by} + bh;
      side_xf[0] = side_xf[1] = corner;
      if (!last_col) side_xf[2] = corner;
      if (!last_row) side_xf[3] = corner;
    }
  } else if (b.kind == MergeInfo::kWrapOwner || b.kind == MergeInfo::kWrapRef) {
    // Overflowing text widens the box sideways only, so the lines between the cells it crosses
    // fall outside the clip and vanish.
    bx = b.ax, bw = b.aw;
  }
  _X_BORDER_STYLE* lines[4] = {};
  int automatic[4] = {};
  const _X_TABLE* table = area_.sheet->TableAt(row, col);
  for (int side = 0; side < 4; ++side) {
    const _X_BORDERS_7* set = side_xf[side] ? side_xf[side]->borders.get() : nullptr;
    _X_BORDER_STYLE* line = !set        ? nullptr
                            : side == 0 ? set->Left(false)
                            : side == 1 ? set->Top(false)
                            : side == 2 ? set->Right(false)
                                        : set->Bottom(false);
    // The cell's own line wins over the table's. A side left null here can still get a gridline
    // below.
    if (line && line->style != BORDER_NONE) {
      lines[side] = line;
    } else if (table) {
      lines[side] = TableLine(*table, row, col, side);
    }
    if (table && lines[side]) {
      // The table's colour serves as the automatic colour even for a line from the cell's own
      // format; -1 falls back to 0.
      const int colour = _X_Func::ThemeColor(viewer_, table->BorderColor(row, col, side));
      automatic[side] = colour == -1 ? 0 : colour;
    }
  }
  bool strokes = false;
  for (int side = 0; side < 4; ++side) strokes = strokes || lines[side] || GridSide(x, y, side < 2);
  if (!strokes) return;
  int widths[4];
  for (int side = 0; side < 4; ++side)
    widths[side] = lines[side] ? _X_Func::BorderWidth(viewer_, lines[side]->style, area_.page_view) : 0;
  // The clip is the cell's own box widened by the lines' widths, and by one device pixel to the
  // right and below, where the trailing lines fall.
  const int pixel = std::max(dc->ToDocPixel(1), 1);
  // With x 100, w 64, both side widths 2 and a pixel of 1, the clip runs from 97 to 167.
  const int clip = dc->InsertClip(x - widths[0] - 1, y - widths[1] - 1, w + widths[0] + widths[2] + pixel + 1,
                                  h + widths[1] + widths[3] + pixel + 1, err);
  if (*err) return;
  // Compares addresses, not looks: equal styles held in separate objects are stroked side by side.
  const bool all = lines[0] && lines[0] == lines[1] && lines[0] == lines[2] && lines[0] == lines[3];
  if (all) {
    _X_Func::SetBorderPalette(viewer_, dc, lines[0]->style,
                              lines[0]->Color(book_->ColorTable(), automatic[0]), widths[0], err);
    if (!*err) StrokeRect(dc, bx, by, bw, bh, err);
  } else {
    const int right = Clamp(int64_t{bx} + bw), bottom = Clamp(int64_t{by} + bh);
    const int ends[4][4] = {
        {bx, by, bx, bottom}, {bx, by, right, by}, {right, by, right, bottom}, {bx, bottom, right, bottom}};
    bool grid_pen = false;  // the pen is the grid's, for the sides without lines of their own
    for (int side = 0; side < 4 && !*err; ++side) {
      if (lines[side]) {
        _X_Func::SetBorderPalette(viewer_, dc, lines[side]->style,
                                  lines[side]->Color(book_->ColorTable(), automatic[side]), widths[side],
                                  err);
        // The border replaced the pen, so the next gridline side must set the grid's again.
        grid_pen = false;
      } else if (!GridSide(x, y, side < 2)) {
        continue;
      } else if (!grid_pen) {
        SetGridPen(dc, err);
        grid_pen = true;
      }
      if (!*err) StrokeLine(dc, ends[side][0], ends[side][1], ends[side][2], ends[side][3], err);
    }
  }
  // Errors while stroking don't return early, so the clip is released on every path after its
  // insertion.
  dc->ReleaseClip(clip);
}

// Returns null for a missing format or an empty line, so a non-null result is a line to stroke.
// The edge read from the format comes from the table and need not match `side`.
_X_BORDER_STYLE* _XLS_DRAW_Hcy::TableLine(const _X_TABLE& table, int row, int col, int side) const {
  int dxf = -1, edge = 0;
  if (!table.BorderSource(row, col, side, &dxf, &edge)) return nullptr;
  const _X_XF_STYLE* format = _X_Func::FindDXFStyle(viewer_, dxf);
  const _X_BORDERS_7* set = format ? format->borders.get() : nullptr;
  _X_BORDER_STYLE* line = set ? set->Line(static_cast<_X_BORDERS_7::Edge>(edge)) : nullptr;
  return line && line->style != BORDER_NONE ? line : nullptr;
}

}  // namespace zq
