// The data table under the plot area: a header row of categories, then one row per series with
// its key, its title and its values.
#include <algorithm>

#include "chart/draw/chart_drawer.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/geometry/path.h"
#include "sheet/format/cell_text.h"

namespace zq {
namespace {

// Draws the data table from the box and the key and header sizes already in the context, in one
// pass: borders, header row, series titles with keys, then values. One grid, computed once, gives
// all these parts their cell positions, so text and lines agree. The parts also share the
// context's work path, text format and formatter, which makes their order significant.
constexpr int kRowTwips = 270;

}  // namespace

void _CHART_DRAW_Hcy::DrawDataTable(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const _XLS_DAT* dat = cx_.chart->dat.get();
  const ChartRect& f = cx_.frame;
  DataTableGrid g;
  g.box = cx_.data_table;
  g.box.x += f.x, g.box.y += f.y;
  const ChartRect& t = g.box;
  if (!dat || !cx_.data_table_shown || !cx_.values || !dc->TestClip(t.x, t.y, t.width, t.height)) return;
  g.categories = cx_.values->PointCount(), g.series = cx_.values->SeriesCount();
  g.key = cx_.key_column_width, g.header = cx_.header_row_height;
  // Without categories the single column takes all the width beside the keys, which also avoids
  // dividing by 0.
  g.column = g.categories > 0 ? static_cast<double>(t.width - g.key) / g.categories : t.width - g.key;
  // Rows never get lower than the minimum, so many series can run past the box, and the row loops
  // stop at its bottom. With height 500, header 100, ten series and a minimum of 112, the share of
  // 40 becomes 112; rows start at 100, 212, 324 and 436, and the fifth, at 548, is skipped.
  g.row = std::max(g.series > 0 ? static_cast<double>(t.height - g.header) / g.series : 0.0,
                   static_cast<double>(cx_.Twips(kRowTwips)));
  const _XLS_AXIS* axis = cx_.primary ? cx_.primary->category_axis.get() : nullptr;
  g.reversed = axis && axis->CategoryReverse();

  DrawDatTableBorder(*dat, g, dc, err);
  if (!*err) DatTextStyle(dat, err);
  // The header uses the alignment that `DatTextStyle` left, so it must come before the series
  // titles, which switch the shared format to left.
  if (!*err) DrawDatCategoryTitle(g, dc, err);
  if (!*err) DrawDatSeriesTitle(*dat, g, dc, err);
  if (!*err) DrawDatCellValues(g, dc, err);
  if (!*err) ++*step;
}

void _CHART_DRAW_Hcy::DrawDatTableBorder(const _XLS_DAT& dat, const DataTableGrid& g, _DC* dc, int* err) {
  const ChartRect& t = g.box;
  const int bottom = t.y + t.height, right = t.x + t.width;
  const _XLS_LEGEND* legend = dat.legend.get();
  SetLinePalette(dc, legend ? legend->frame.get() : nullptr, 0, err);
  _PATH* path = cx_.path.get();
  // The work path is shared with other outlines, so anything left in it would be drawn again here.
  path->RemoveAllItem();
  if (dat.outline_border) {
    // The outline leaves the top left corner open: the area above the keys and beside the header
    // has no border.
    path->MoveTo(t.x + g.key, t.y, err);
    path->LineTo(right, t.y, err);
    path->LineTo(right, bottom, err);
    path->LineTo(t.x, bottom, err);
    path->LineTo(t.x, t.y + g.header, err);
    path->LineTo(right, t.y + g.header, err);
    path->MoveTo(t.x + g.key, t.y, err);
    path->LineTo(t.x + g.key, bottom, err);
  }
  for (int i = 0; dat.horizontal_borders && i < g.series; ++i) {
    const int y = g.RowTop(i);
    if (y > bottom) break;
    path->MoveTo(t.x, y, err);
    path->LineTo(right, y, err);
  }
  for (int i = 0; dat.vertical_borders && i < g.categories; ++i) {
    const int x = g.ColumnLeft(i);
    if (x > right) break;
    path->MoveTo(x, t.y, err);
    path->LineTo(x, bottom, err);
  }
  // All segments are stroked in one call; with every border switched off the path is empty and
  // nothing is drawn.
  if (!*err && path->Length() > 0) dc->DrawLine(path, 0, 0, err, 1);
}

void _CHART_DRAW_Hcy::DrawDatCategoryTitle(const DataTableGrid& g, _DC* dc, int* err) {
  // The header row of categories, in the category axis's order.
  for (int i = 0; i < g.categories && !*err; ++i) {
    // Column `i` shows category `c`: with four categories reversed, column 0 shows category 3. A
    // category without a string leaves its header cell blank.
    const int c = g.reversed ? g.categories - 1 - i : i;
    const _X_STRING* name = c < cx_.category_strings.Size() ? cx_.category_strings[c].get() : nullptr;
    if (name) DrawTextBox(dc, g.ColumnLeft(i), g.box.y, ToCoord(g.column), g.header, name->Text(), err);
  }
}

void _CHART_DRAW_Hcy::DrawDatSeriesTitle(const _XLS_DAT& dat, const DataTableGrid& g, _DC* dc, int* err) {
  // Series titles, always from the first to the last, with their keys.
  const int k = dat.show_series_keys ? ToCoord(g.row * cx_.keys->MaxWidth() / 100) : 0;
  const int bottom = g.box.y + g.box.height;
  for (int s = 0; s < g.series && !*err; ++s) {
    const int y = g.RowTop(s);
    if (y > bottom) break;
    if (dat.show_series_keys)
      cx_.keys->DrawKey(dc, cx_.viewer, cx_.path.get(), g.box.x, y, k, ToCoord(g.row), s, err);
    const _X_STRING* title = cx_.titles ? cx_.titles->At(s) : nullptr;
    cx_.text_format.h_align = XF_H_LEFT;
    if (!*err && title) DrawTextBox(dc, g.box.x + k, y, g.key - k, ToCoord(g.row), title->Text(), err);
  }
}

void _CHART_DRAW_Hcy::DrawDatCellValues(const DataTableGrid& g, _DC* dc, int* err) {
  const int bottom = g.box.y + g.box.height;
  for (int s = 0; s < g.series && !*err; ++s) {
    const int y = g.RowTop(s);
    if (y > bottom) break;
    for (int i = 0; i < g.categories && !*err; ++i) {
      // Must mirror the order of the header row, or values would stand under the wrong category.
      const int c = g.reversed ? g.categories - 1 - i : i;
      // The series titles left the shared format aligned left.
      cx_.text_format.h_align = XF_H_CENTER;
      // The text goes into the one shared formatter, so it has to be drawn before the next value
      // is made.
      MakeCellString(dc, s, c, ToCoord(g.column), err);
      if (!*err) DrawFormatted(dc, g.ColumnLeft(i), y, ToCoord(g.column), ToCoord(g.row), err);
    }
  }
}

}  // namespace zq
