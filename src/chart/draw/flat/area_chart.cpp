#include "chart/draw/flat/area_chart.h"

#include <algorithm>
#include <cmath>

#include "chart/draw/flat/flat_geometry.h"
#include "chart/draw/flat/line_chart.h"
#include "graphics/geometry/path.h"

namespace zq {

_2D_AREA_DRAW::_2D_AREA_DRAW(_2D_CHART_DRAW& chart) : d_(chart), cx_(chart.cx_), series_(chart.app()) {}

void _2D_AREA_DRAW::MakeLegendString(_2D_CHART_DRAW& chart, int* err) {
  chart.cx_.titles->MakeSeriesStrings(&chart.cx_.legend_strings, err);
}

void _2D_AREA_DRAW::DrawAxisChart(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const _XLS_CHART_TYPE* type = group->ChartType(format);
  if (!type || type->Type() != CHART_TYPE_AREA) return;
  SeriesInfoInitial(group->Zorder(format), err);
  if (*err || series_.Empty() || !d_.Categories()) return;
  const int value_type = cx_.values->Type();
  DrawAreas(value_type == CHART_VALUE_STACKED || value_type == CHART_VALUE_PERCENT, dc, err);
  if (!*err) _2D_LINE_DRAW::DropLines(d_, group->DropLine(format), series_, dc, err);
  if (!*err) ++*step;
}

void _2D_AREA_DRAW::SeriesInfoInitial(int z_order, int* err) {
  const _SERIES_VALUES& values = *cx_.values;
  const int n = d_.CategoryCount();
  if (values.SeriesMode_Count(z_order) == 0 || n <= 0) return;
  Ref<_LEGEND_KEY_RECT> key = _LEGEND_KEY_RECT::New(d_.app(), err);
  for (int s = 0; s < values.SeriesCount() && !*err; ++s) {
    if (values.SeriesMode(s) != z_order) continue;
    key->Allow(s, err);
    series_.Add(s, err);
  }
  if (*err) return;
  Ref<_XLS_COLOR_FORMAT> colors = _XLS_COLOR_FORMAT::New(d_.app(), cx_.chart, err);
  if (*err) return;
  key->SetColorFormat(colors.get());
  cx_.keys->Add(key.get(), err);
}

void _2D_AREA_DRAW::DrawAreas(bool stacked, _DC* dc, int* err) {
  const _SERIES_VALUES& values = *cx_.values;
  const ChartRect& f = cx_.frame;
  const ChartRect& in = d_.Inner();
  const int n = d_.CategoryCount();
  const int left = f.x + in.x, top = f.y + in.y;
  const auto x_of = [&](int j) { return left + d_.CategoryPos(d_.Categories()->GetPos(j, cx_.between)); };
  const auto y_of = [&](double v) { return top + d_.ValuePos(std::isfinite(v) ? v : 0); };
  // Areas fill down (or up) to where the category axis crosses.
  const int base = y_of(d_.BarBase());
  _PATH* path = cx_.path.get();
  bool first = true;
  // Areas that overlap are painted from the last series to the first, so that the first stands
  // in front; stacked ones go up from the first.
  Array<int> order(d_.app());
  for (int i = 0; i < series_.Size() && !*err; ++i)
    order.Add(series_[stacked ? i : series_.Size() - 1 - i], err);
  for (int s : order) {
    path->RemoveAllItem();
    // Many more points than columns (a long series) fold into a few points a column.
    ColumnPath edge(path);
    // The lower edge, right to left: the axis, or the top of the stack below this series.
    for (int j = n - 1; j >= 0 && !*err; --j) {
      const int y = stacked && !first ? y_of(values.GetStackStart(s, d_.PointAt(j))) : base;
      if (j == n - 1) {
        edge.MoveTo(x_of(j), y, err);
      } else {
        edge.LineTo(x_of(j), y, err);
      }
    }
    for (int j = 0; j < n && !*err; ++j) edge.LineTo(x_of(j), y_of(values.GetValue(s, d_.PointAt(j))), err);
    edge.Flush(err);
    if (!*err) path->Close(err);
    first = false;
    const int series = values.SeriesIndex(s);
    if (!*err) d_.SetSeriesAreaPalette(dc, series, -1, err);
    if (!*err) dc->DrawFill(path, 0, 0, err, 1);
    if (!*err) d_.SetSeriesLinePalette(dc, series, -1, err);
    if (!*err) dc->DrawLine(path, 0, 0, err, 1);
    if (!*err) _2D_LINE_DRAW::ErrorBars(d_, s, dc, err);
    if (*err) return;
  }
}

}  // namespace zq
