// The data table under the plot area: a header row of categories, then one row per series with
// its key, its title and its values.
#include <algorithm>

#include "chart/draw/chart_drawer.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/geometry/path.h"
#include "sheet/format/cell_text.h"

namespace zq {
namespace {

constexpr int kRowTwips = 270;

}  // namespace

void _CHART_DRAW_Hcy::DrawDataTable(_DC* dc, int* err) {
  *err = ERR_OK;
  const _XLS_DAT* dat = cx_.chart->dat.get();
  const ChartRect& f = cx_.frame;
  ChartRect t = cx_.data_table;
  t.x += f.x, t.y += f.y;
  if (!dat || !cx_.data_table_shown || !cx_.values || !dc->TestClip(t.x, t.y, t.width, t.height)) return;
  const int categories = cx_.values->PointCount(), series = cx_.values->SeriesCount();
  const int key = cx_.key_column_width, header = cx_.header_row_height;
  const double cw = categories > 0 ? static_cast<double>(t.width - key) / categories : t.width - key;
  const double rh = std::max(series > 0 ? static_cast<double>(t.height - header) / series : 0.0,
                             static_cast<double>(cx_.Twips(kRowTwips)));
  const _XLS_AXIS* axis = cx_.primary ? cx_.primary->category_axis.get() : nullptr;
  const bool reversed = axis && axis->CategoryReverse();
  const int bottom = t.y + t.height, right = t.x + t.width;
  const _XLS_LEGEND* legend = dat->legend.get();

  // Borders.
  SetLinePalette(dc, legend ? legend->frame.get() : nullptr, 0, err);
  _PATH* path = cx_.path.get();
  path->RemoveAllItem();
  if (dat->outline_border) {
    path->MoveTo(t.x + key, t.y, err);
    path->LineTo(right, t.y, err);
    path->LineTo(right, bottom, err);
    path->LineTo(t.x, bottom, err);
    path->LineTo(t.x, t.y + header, err);
    path->LineTo(right, t.y + header, err);
    path->MoveTo(t.x + key, t.y, err);
    path->LineTo(t.x + key, bottom, err);
  }
  for (int i = 0; dat->horizontal_borders && i < series; ++i) {
    const int y = t.y + header + ToCoord(rh * i);
    if (y > bottom) break;
    path->MoveTo(t.x, y, err);
    path->LineTo(right, y, err);
  }
  for (int i = 0; dat->vertical_borders && i < categories; ++i) {
    const int x = t.x + key + ToCoord(cw * i);
    if (x > right) break;
    path->MoveTo(x, t.y, err);
    path->LineTo(x, bottom, err);
  }
  if (!*err && path->Length() > 0) dc->DrawLine(path, 0, 0, err, 1);
  if (*err) return;

  // The header row of categories, in the category axis's order.
  DatTextStyle(dat, err);
  for (int i = 0; i < categories && !*err; ++i) {
    const int c = reversed ? categories - 1 - i : i;
    const _X_STRING* name = c < cx_.category_strings.Size() ? cx_.category_strings[c].get() : nullptr;
    if (name) DrawTextBox(dc, t.x + key + ToCoord(cw * i), t.y, ToCoord(cw), header, name->Text(), err);
  }
  // Series titles, always from the first to the last, with their keys.
  const int k = dat->show_series_keys ? ToCoord(rh * cx_.keys->MaxWidth() / 100) : 0;
  for (int s = 0; s < series && !*err; ++s) {
    const int y = t.y + header + ToCoord(rh * s);
    if (y > bottom) break;
    if (dat->show_series_keys) cx_.keys->DrawKey(dc, cx_.viewer, path, t.x, y, k, ToCoord(rh), s, err);
    const _X_STRING* title = cx_.titles ? cx_.titles->At(s) : nullptr;
    cx_.text_format.h_align = XF_H_LEFT;
    if (!*err && title) DrawTextBox(dc, t.x + k, y, key - k, ToCoord(rh), title->Text(), err);
  }
  // The values.
  for (int s = 0; s < series && !*err; ++s) {
    const int y = t.y + header + ToCoord(rh * s);
    if (y > bottom) break;
    for (int i = 0; i < categories && !*err; ++i) {
      const int c = reversed ? categories - 1 - i : i;
      cx_.text_format.h_align = XF_H_CENTER;
      MakeCellString(dc, s, c, ToCoord(cw), err);
      if (!*err) DrawFormatted(dc, t.x + key + ToCoord(cw * i), y, ToCoord(cw), ToCoord(rh), err);
    }
  }
}

}  // namespace zq
