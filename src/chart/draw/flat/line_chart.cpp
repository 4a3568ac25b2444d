/*
 * Paints the series of one line group: the lines with their error bars, then drop lines, high-low
 * lines, up-down bars and finally markers. `DrawAxisChart` fixes that order, after
 * `SeriesInfoInitial` has collected the group's series in `series_` and built the legend key and
 * the marker. `X` and `Y` turn a category position and a value into document coordinates.
 * `cx_.path` and the current line palette are shared by the painters, so each one clears the path
 * and sets its palette before drawing. `DropLines`, `ErrorBars` and `Extent` take the chart as an
 * argument and use no member state.
 */
#include "chart/draw/flat/line_chart.h"

#include <algorithm>
#include <cmath>

#include "chart/draw/flat/flat_geometry.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/geometry/path.h"

namespace zq {
namespace {

// Full length of the cross stroke at the end of an error bar: 80 twips are 4 points.
constexpr int kErrorCapTwips = 80;
constexpr int kMaxErrorBars = 3;

// A missing format counts as automatic, just like one that says so itself.
bool AutoLine(const _XLS_DATA_FMT* format) {
  return !format || !format->line_format || format->line_format->fAuto();
}

// A single series whose colours vary by point and whose line is automatic everywhere.
bool LineVaries(const ChartDrawContext& cx, const _XLS_AXIS_GROUP* group, int format) {
  const _SERIES_VALUES& values = *cx.values;
  const int z = group->Zorder(format);
  if (!group->IsVaried(format) || values.SeriesMode_Count(z) != 1) return false;
  const _XLS_SERIES* s = cx.chart->SeriesAt(values.SeriesIndex(values.SeriesMode_Index(z, -1)));
  // A line format set on the series, or a line in the group's defaults that is not automatic, is
  // an explicit choice and wins over varying colours.
  return (!s || !s->LineFormat(-1)) && AutoLine(group->DataFormat(format));
}

}  // namespace

_2D_LINE_DRAW::_2D_LINE_DRAW(_2D_CHART_DRAW& chart) : d_(chart), cx_(chart.cx_), series_(chart.app()) {}

// Applies the same test as `IsVaried`, but to the first format of the primary group, so the legend
// lists categories just when that line changes colour from point to point.
void _2D_LINE_DRAW::MakeLegendString(_2D_CHART_DRAW& chart, int* err) {
  ChartDrawContext& cx = chart.cx_;
  if (LineVaries(cx, cx.primary, 0))
    return cx.categories->MakeCategoryStrings(cx.viewer, &cx.legend_strings, err);
  cx.titles->MakeSeriesStrings(&cx.legend_strings, err);
}

bool _2D_LINE_DRAW::IsVaried() const { return LineVaries(cx_, group_, format_); }

// `j` counts positions along the axis, not points of the data; `PointAt` translates where a value
// is needed.
int _2D_LINE_DRAW::X(int j) const {
  return cx_.frame.x + d_.Inner().x + d_.CategoryPos(d_.Categories()->GetPos(j, cx_.between));
}

// Expects a finite value: the callers test it first and skip the point otherwise.
int _2D_LINE_DRAW::Y(int s, int j) const {
  return cx_.frame.y + d_.Inner().y + d_.ValuePos(cx_.values->GetValue(s, d_.PointAt(j)));
}

// Later steps paint over earlier ones: up-down bars cover the lines they cross, and markers come
// last so that nothing of the group hides them. The step is counted only if the whole group was
// painted without an error.
void _2D_LINE_DRAW::DrawAxisChart(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err) {
  *err = ERR_OK;
  group_ = group;
  format_ = format;
  SeriesInfoInitial(group->Zorder(format), err);
  if (*err) return;
  if (series_.Empty() || !d_.Categories()) {
    ++*step;  // a format with nothing to draw still takes its step
    return;
  }
  DrawLines(dc, err);
  if (!*err) DropLines(d_, group->DropLine(format), series_, dc, err);
  if (!*err) HighLowLines(dc, err);
  if (!*err) UpDownBars(dc, err);
  if (!*err) DrawMarkers(dc, err);
  if (!*err) ++*step;
}

void _2D_LINE_DRAW::SeriesInfoInitial(int z_order, int* err) {
  const _SERIES_VALUES& values = *cx_.values;
  const int n = d_.CategoryCount();
  if (values.SeriesMode_Count(z_order) == 0 || n <= 0) return;
  const _XLS_DATA_FMT* defaults = group_->DataFormat(format_);
  // Markers are on unless the group has defaults that lack a marker format.
  markers_ = !defaults || defaults->marker_format;
  smooth_ = defaults && defaults->ser_fmt ? defaults->ser_fmt->flags & _XLS_SERFMT::kSmooth : 0;
  Ref<_LEGEND_KEY_LINE_MARKER> key = _LEGEND_KEY_LINE_MARKER::New(d_.app(), err);
  if (!*err && markers_) {
    marker_ = _LEGEND_MARKER::New(d_.app(), cx_.chart, const_cast<_XLS_DATA_FMT*>(defaults), err);
    // The legend key and `DrawMarkers` use the same marker object, so a setting made on it below
    // shows in both.
    if (!*err) key->SetMarker(marker_.get());
  }
  for (int i = 0; i < values.SeriesCount() && !*err; ++i) {
    // A reversed category axis takes the series from last to first, which also turns round the
    // painting order.
    const int s = d_.categories_reversed_ ? values.SeriesCount() - 1 - i : i;
    if (values.SeriesMode(s) != z_order) continue;
    key->Allow(s, err);
    series_.Add(s, err);
  }
  if (*err) return;
  Ref<_XLS_COLOR_FORMAT> colors;
  if (IsVaried()) {
    // `IsVaried` is true only for a group with one series, so `series_[0]` is that series.
    const int only = values.SeriesIndex(series_[0]);
    colors = _XLS_COLOR_LINE_VARY::New(d_.app(), cx_.chart, only, err);
    if (marker_) marker_->vary_by_point = 1, marker_->fixed_series = only;
  } else {
    colors = _XLS_COLOR_LINE::New(d_.app(), cx_.chart, err);
  }
  if (*err) return;
  key->SetColorFormat(colors.get());
  cx_.keys->Add(key.get(), err);
}

// There are two ways to paint. With one colour, a series becomes a single path, thinned by
// `ColumnPath` and drawn once. With varying colours, a palette change is needed between segments,
// so points A, B and C give two drawings: A to B in B's colour, then B to C in C's.
void _2D_LINE_DRAW::DrawLines(_DC* dc, int* err) {
  const int n = d_.CategoryCount();
  _PATH* path = cx_.path.get();
  const bool varied = IsVaried();
  const _XLS_DATA_FMT* defaults = group_->DataFormat(format_);
  for (int s : series_) {
    const int series = cx_.values->SeriesIndex(s);
    path->RemoveAllItem();
    // Set again for each series, because the error bars of the one before leave their own palette
    // behind.
    if (!varied) d_.SetGroupLinePalette(dc, defaults, series, -1, false, err);
    // Points that share an x shrink to at most four: y values 10, 40, 5 and 20 are written as 10,
    // 5, 40 and 20. Long series stay cheap to draw without changing their outline.
    ColumnPath line(path);
    bool open = false;
    for (int j = 0; j < n && !*err; ++j) {
      // A value that cannot be placed breaks the line.
      if (!std::isfinite(cx_.values->GetValue(s, d_.PointAt(j)))) {
        open = false;
        continue;
      }
      if (varied && open) {
        // Each segment in the colour of the point it ends at.
        d_.SetGroupLinePalette(dc, defaults, series, d_.PointAt(j), true, err);
        path->LineTo(X(j), Y(s, j), err);
        if (!*err) dc->DrawLine(path, 0, 0, err, 1);
        path->RemoveAllItem();
      }
      if (varied) {
        // Starts the next segment where this one ended. After a break the path may still hold the
        // move to an earlier point; this second move replaces it as the starting place.
        path->MoveTo(X(j), Y(s, j), err);
      } else if (!open) {
        line.MoveTo(X(j), Y(s, j), err);
      } else {
        line.LineTo(X(j), Y(s, j), err);
      }
      open = true;
    }
    // `ColumnPath` holds back the column it is working on, so without this the last points would
    // be missing from the path.
    if (!varied) line.Flush(err);
    if (!*err && !varied && path->Length() > 1) dc->DrawLine(path, 0, 0, err, 1);
    // Comes after the line is drawn, since `ErrorBars` empties the same path.
    if (!*err) ErrorBars(d_, s, dc, err);
    if (*err) return;
  }
}

// Values that are not finite are passed over: 3, NaN and 7 give 3 and 7. If no series has a value
// at `j`, the result is false and the two outputs are left untouched, so callers must test it
// before reading them.
bool _2D_LINE_DRAW::Extent(const _2D_CHART_DRAW& chart, const Array<int>& series, int j, double* lowest,
                           double* highest) {
  bool any = false;
  for (int s : series) {
    const double v = chart.cx_.values->GetValue(s, chart.PointAt(j));
    if (!std::isfinite(v)) continue;
    *lowest = any ? std::min(*lowest, v) : v;
    *highest = any ? std::max(*highest, v) : v;
    any = true;
  }
  return any;
}

// One line per category, from the highest value down to the base, or further to the lowest value
// if that lies below. With a base of 0, values 4 and 9 give a line from 9 to 0, values -3 and 5
// one from 5 to -3. The lines are gathered in one path and drawn together.
void _2D_LINE_DRAW::DropLines(_2D_CHART_DRAW& chart, const _XLS_LINE_FMT* format, const Array<int>& series,
                              _DC* dc, int* err) {
  ChartDrawContext& cx = chart.cx_;
  if (!format || format->IsNull(cx.viewer)) return;
  chart.SetLinePalette(dc, format, 0, err);
  const double base = chart.BarBase();
  const ChartRect& in = chart.Inner();
  _PATH* path = cx.path.get();
  path->RemoveAllItem();
  for (int j = 0; j < chart.CategoryCount() && !*err; ++j) {
    double lowest = 0, highest = 0;
    if (!Extent(chart, series, j, &lowest, &highest)) continue;
    const int x = cx.frame.x + in.x + chart.CategoryPos(chart.Categories()->GetPos(j, cx.between));
    path->MoveTo(x, cx.frame.y + in.y + chart.ValuePos(highest), err);
    path->LineTo(x, cx.frame.y + in.y + chart.ValuePos(std::min(lowest, base)), err);
  }
  if (!*err && path->Length() > 0) dc->DrawLine(path, 0, 0, err, 1);
}

void _2D_LINE_DRAW::HighLowLines(_DC* dc, int* err) {
  const _XLS_LINE_FMT* format = group_->HighLowLine(format_);
  // A single series has no span between highest and lowest, so there would be nothing to show.
  if (series_.Size() < 2 || !format || format->IsNull(cx_.viewer)) return;
  d_.SetLinePalette(dc, format, 0, err);
  _PATH* path = cx_.path.get();
  path->RemoveAllItem();
  const int top = cx_.frame.y + d_.Inner().y;
  for (int j = 0; j < d_.CategoryCount() && !*err; ++j) {
    double lowest = 0, highest = 0;
    if (!Extent(d_, series_, j, &lowest, &highest)) continue;
    path->MoveTo(X(j), top + d_.ValuePos(lowest), err);
    path->LineTo(X(j), top + d_.ValuePos(highest), err);
  }
  if (!*err && path->Length() > 0) dc->DrawLine(path, 0, 0, err, 1);
}

// Compares the first and last entries of `series_` at each category; series between them play no
// part. A category where either value is not finite gets no bar.
void _2D_LINE_DRAW::UpDownBars(_DC* dc, int* err) {
  if (series_.Size() < 2 || !group_->IsDropBar(format_)) return;
  const _XLS_DROPBAR* up = group_->UpDropBar(format_);
  const _XLS_DROPBAR* down = group_->DownDropBar(format_);
  _CATEGORY_TEXT_VALUES* categories = d_.Categories();
  const double k = categories->GetMajorPos(1, cx_.between) - categories->GetMajorPos(0, cx_.between);
  const int gap = up->gap_width;
  // The gap is a percentage of the bar's width. On a plot 3000 wide with slots of 0.25, a gap of
  // 150 gives 750 * 100 / 250 = 300. A negative gap makes the bar fill its slot. The up bar's gap
  // serves both kinds.
  const int w = ToCoord(d_.Inner().width * k * 100 / (gap < 0 ? 100 : gap + 100));
  _PATH* path = cx_.path.get();
  const int first = series_[0], last = series_.Last();
  for (int j = 0; j < d_.CategoryCount() && !*err; ++j) {
    const double open = cx_.values->GetValue(first, d_.PointAt(j)),
                 close = cx_.values->GetValue(last, d_.PointAt(j));
    if (!std::isfinite(open) || !std::isfinite(close)) continue;
    const int x = X(j) - w / 2, y0 = Y(first, j), y1 = Y(last, j);
    path->RemoveAllItem();
    path->MoveTo(x, y0, err);
    path->LineTo(x + w, y0, err);
    path->LineTo(x + w, y1, err);
    path->LineTo(x, y1, err);
    path->Close(err);
    // Equal values count as up. The automatic fill is white for up and black for down.
    const _XLS_DROPBAR* bar = close >= open ? up : down;
    const int fill = close >= open ? 0xFFFFFF : 0;
    d_.SetAreaPalette(dc, bar->area_format.get(), fill, err);
    if (!*err) dc->DrawFill(path, 0, 0, err, 1);
    if (!*err) d_.SetLinePalette(dc, bar->line_format.get(), 0, err);
    if (!*err) dc->DrawLine(path, 0, 0, err, 1);
  }
}

// Gathers the bars of all points into one path per error series, so they share one line format,
// asked for with point -1.
void _2D_LINE_DRAW::ErrorBars(_2D_CHART_DRAW& chart, int s, _DC* dc, int* err) {
  ChartDrawContext& cx = chart.cx_;
  const _SERIES_VALUES& values = *cx.values;
  const int cap = cx.Twips(kErrorCapTwips);
  const ChartRect& in = chart.Inner();
  _PATH* path = cx.path.get();
  int e = -1;
  for (int n = 0; n < kMaxErrorBars && !*err; ++n) {
    e = values.GetErrorSeriesIdx(values.SeriesIndex(s), e + 1);
    if (e < 0) return;
    const _XLS_SERIES* bar_series = cx.chart->SeriesAt(values.ErrorSeriesIndex(e));
    chart.SetLinePalette(dc, bar_series ? bar_series->LineFormat(-1) : nullptr, 0, err);
    const bool caps = bar_series && bar_series->error_bar && bar_series->error_bar->tee_top;
    path->RemoveAllItem();
    for (int j = 0; j < chart.CategoryCount() && !*err; ++j) {
      const int point = chart.PointAt(j);
      const double end = values.GetErrorValue(e, point);
      // The bar starts at a fixed value if the table provides one, else at the series' own value.
      // Both ends have to be finite for the bar to appear.
      const double origin = values.ErrorUseValue0(e) ? values.ErrorValue0(e) : values.GetValue(s, point);
      if (!std::isfinite(end) || !std::isfinite(origin)) continue;
      const int x = cx.frame.x + in.x + chart.CategoryPos(chart.Categories()->GetPos(j, cx.between));
      const int y_end = cx.frame.y + in.y + chart.ValuePos(end);
      path->MoveTo(x, cx.frame.y + in.y + chart.ValuePos(origin), err);
      path->LineTo(x, y_end, err);
      if (caps) {
        path->MoveTo(x - cap / 2, y_end, err);
        // Adding the whole cap to the left end keeps its length exact when halving rounds down.
        path->LineTo(x - cap / 2 + cap, y_end, err);
      }
    }
    if (!*err && path->Length() > 0) dc->DrawLine(path, 0, 0, err, 1);
  }
}

void _2D_LINE_DRAW::DrawMarkers(_DC* dc, int* err) {
  if (!markers_ || !marker_) return;
  for (int s : series_) {
    const int series = cx_.values->SeriesIndex(s);
    for (int j = 0; j < d_.CategoryCount() && !*err; ++j) {
      if (!std::isfinite(cx_.values->GetValue(s, d_.PointAt(j)))) continue;
      const int x = X(j), y = Y(s, j);
      // A marker spreads around its point, so the clip test takes a square of twice the reach: a
      // reach of 50 tests 100 by 100. Testing the point alone would drop markers that are partly
      // visible at the edge.
      const int reach = marker_->Reach(cx_.viewer, series, d_.PointAt(j));
      if (!dc->TestClip(x - reach, y - reach, 2 * reach, 2 * reach)) continue;
      marker_->DrawMarker(dc, cx_.viewer, cx_.path.get(), x, y, -1, series, d_.PointAt(j), err);
    }
    if (*err) return;
  }
}

}  // namespace zq
