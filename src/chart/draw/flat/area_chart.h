// `_2D_AREA_DRAW`: paints the series of one area chart group on a flat axis chart: each series
// a filled polygon between its values and the category axis, or, stacked, the series below.
#pragma once

#include "chart/draw/flat/axis_chart.h"

namespace zq {

class _2D_AREA_DRAW {
 public:
  explicit _2D_AREA_DRAW(_2D_CHART_DRAW& chart);

  /// Always the series titles.
  static void MakeLegendString(_2D_CHART_DRAW& chart, int* err);
  void DrawAxisChart(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err);

 private:
  void SeriesInfoInitial(int z_order, int* err);
  void DrawAreas(bool stacked, _DC* dc, int* err);

  _2D_CHART_DRAW& d_;
  ChartDrawContext& cx_;
  Array<int> series_;
};

}  // namespace zq
