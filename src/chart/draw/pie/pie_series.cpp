#include "chart/draw/pie/pie_series.h"

#include <algorithm>
#include <cmath>

namespace zq {

int PieFirstSeries(const ChartDrawContext& cx, int number) {
  const _SERIES_VALUES* values = cx.values.get();
  for (int s = 0; values && s < values->SeriesCount(); ++s)
    if (values->SeriesMode(s) == number) return s;
  return -1;
}

double PieShare(const ChartDrawContext& cx, int s, int point) {
  const double v = cx.values->GetValue(s, point);
  return std::isfinite(v) ? std::clamp(std::fabs(v), 0.0, 1.0) : 0.0;
}

int PieExplosion(const ChartDrawContext& cx, const _XLS_AXIS_GROUP* axes, int format, int s, int point) {
  const _XLS_SERIES* series = cx.chart->SeriesAt(cx.values->SeriesIndex(s));
  const _XLS_DATA_FMT* f = series ? series->DataFormat(point) : nullptr;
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
  const int series = s >= 0 && cx.values ? cx.values->SeriesIndex(s) : 0;
  if (vary) {
    key->SetColorFormat(_XLS_COLOR_AREA_VARY::New(app, cx.chart, series, err).get());
  } else {
    key->SetColorFormat(_XLS_COLOR_FORMAT::New(app, cx.chart, err).get());
  }
  if (!*err) cx.keys->Add(key.get(), err);
}

}  // namespace zq
