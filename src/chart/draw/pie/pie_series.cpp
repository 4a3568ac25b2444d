/*
 * Gathers what a pie drawer needs before shaping slices: categories, plot rectangle, and each
 * slice's share, explosion and colours. The category table and plot box also go into the shared
 * context. The index s counts series in cx.values, as PieFirstSeries returns it; format lookups
 * first turn it into the chart's own index with SeriesIndex. cx.values must be set before shares
 * or formats are asked for.
 */
#include "chart/draw/pie/pie_series.h"

#include <algorithm>
#include <cmath>

#include "drawing/viewer/ms_viewer.h"

namespace zq {

namespace {

/// The margin that exploded slices keep from the chart's edge (twips).
constexpr int kExplodeMargin = 100;

}  // namespace

Ref<_CATEGORY_VALUES> PieCategories(void* app, ChartDrawContext& cx, int* err) {
  *err = ERR_OK;
  _XLS_CHART* chart = cx.chart;
  Ref<_CATEGORY_VALUES> categories;
  if (chart->category_values) {
    categories = Ref<_CATEGORY_VALUES>(CategoryValuesOf(*chart));
  } else {
    categories = _CATEGORY_VALUES::New(app, cx.viewer, cx.sheet, chart, false, err);
    if (*err) return Ref<_CATEGORY_VALUES>();
    // An incomplete table serves this call only; the next call builds a new one.
    if (categories->complete) chart->category_values = categories;
  }
  cx.categories = categories;
  return categories;
}

void PiePlotArea(ChartDrawContext& cx, bool plot_only, ChartRect* plot, PieRoom* room) {
  const ChartRect& f = cx.frame;
  *plot = cx.PlotPosition();
  cx.plot_box = *plot;
  const int m = cx.Twips(kExplodeMargin);
  // The margin room is measured from the frame's own corner, so f.x and f.y are not added.
  if (!plot_only && m <= f.width && m <= f.height) {
    *room = {m, m, f.width - m, f.height - m, 1.0};
  } else {
    *room = {plot->x, plot->y, plot->x + plot->width, plot->y + plot->height, 1.0};
  }
}

int PieFirstSeries(const ChartDrawContext& cx, int number) {
  const _SERIES_VALUES* values = cx.values.get();
  for (int s = 0; values && s < values->SeriesCount(); ++s)
    if (values->SeriesMode(s) == number) return s;
  return -1;
}

double PieShare(const ChartDrawContext& cx, int s, int point) {
  const double v = cx.values->GetValue(s, point);
  // The sign is dropped before clamping: -0.25 gives 0.25, 1.5 gives 1, NaN gives 0.
  return std::isfinite(v) ? std::clamp(std::fabs(v), 0.0, 1.0) : 0.0;
}

int PieExplosion(const ChartDrawContext& cx, const _XLS_AXIS_GROUP* axes, int format, int s, int point) {
  const _XLS_SERIES* series = cx.chart->SeriesAt(cx.values->SeriesIndex(s));
  const _XLS_DATA_FMT* f = series ? series->DataFormat(point) : nullptr;
  // A negative explosion means unset and falls through to the group's format; a stored 0 counts as
  // set and stops here.
  if ((!f || f->explosion < 0) && axes) f = axes->DataFormat(format);
  return f ? std::max(f->explosion, 0) : 0;
}

int PieColorIndex(const ChartDrawContext& cx, bool vary, int s, int point) {
  return vary ? point + kAutoFillBase : kAutoFillBase + cx.chart->SeriesColorIndex(cx.values->SeriesIndex(s));
}

const _XLS_AREA_FMT* PieAreaFormat(const ChartDrawContext& cx, int s, int point) {
  const _XLS_SERIES* owner = cx.chart->SeriesAt(cx.values->SeriesIndex(s));
  const _XLS_DATA_FMT* f = owner ? owner->DataFormat(point) : nullptr;
  return f ? f->area_format.get() : nullptr;
}

void AddPieKey(void* app, ChartDrawContext& cx, bool vary, int s, int* err) {
  Ref<_LEGEND_KEY_RECT> key = _LEGEND_KEY_RECT::New(app, err);
  if (*err) return;
  // Index 0 also stands in when there is no value table.
  const int series = s >= 0 && cx.values ? cx.values->SeriesIndex(s) : 0;
  if (vary) {
    key->SetColorFormat(_XLS_COLOR_AREA_VARY::New(app, cx.chart, series, err).get());
  } else {
    key->SetColorFormat(_XLS_COLOR_FORMAT::New(app, cx.chart, err).get());
  }
  if (!*err) cx.keys->Add(key.get(), err);
}

}  // namespace zq
