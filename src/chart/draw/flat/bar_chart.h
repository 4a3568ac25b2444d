// `_2D_BAR_DRAW`: paints the series of one bar chart group on a flat axis chart: columns, or
// horizontal bars, clustered side by side or stacked, with series lines between stacked pieces
// and error bars. Columns and bars are one routine; bars exchange x and y.
#pragma once

#include "chart/draw/flat/axis_chart.h"

namespace zq {

class _2D_BAR_DRAW {
 public:
  explicit _2D_BAR_DRAW(_2D_CHART_DRAW& chart);

  /// The legend lists the categories of a single series whose colours vary by point, else the
  /// series titles.
  static void MakeLegendString(_2D_CHART_DRAW& chart, int* err);
  /// The series of chart group `format` of `group`.
  void DrawAxisChart(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err);

 private:
  /// The place of each series in its category slot, and the legend key of the group.
  void SeriesInfoInitial(int z_order, int* err);
  /// Clustered pieces from the base line, or stacked pieces from the sum below each.
  void DrawBars(bool stacked, _DC* dc, int* err);
  /// One piece from offset `base` to offset `top` along the value axis, at category position
  /// `pos`; then its error bars.
  void DrawPiece(_DC* dc, int s, int point, double pos, int base, int top, int* err);
  void DrawErrorBars(_DC* dc, int s, int point, int centre, int top, int* err);
  void SeriesLines(_DC* dc, int* err);
  /// The fill of a point: its format's, automatic colour 24 + n (24 + point when colours vary).
  void AreaPalette(_DC* dc, int series, int point, int* err);
  /// A rectangle in document units, offsets along the category and value axes.
  void Rect(int along0, int along1, int value0, int value1);

  _2D_CHART_DRAW& d_;
  ChartDrawContext& cx_;
  _XLS_AXIS_GROUP* group_ = nullptr;
  const _XLS_BAR* bar_ = nullptr;
  int format_ = 0;
  Array<_SERIES_INFO_ITEM> layout_;
  double width_ = 0;  // a bar's share of the category axis
  int bar_width_ = 0;
  bool vary_ = false;
};

}  // namespace zq
