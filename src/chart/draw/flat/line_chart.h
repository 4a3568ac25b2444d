// `_2D_LINE_DRAW`: paints the series of one line chart group on a flat axis chart: a polyline
// per series through the category positions, then drop lines, high-low lines, up and down bars,
// error bars and markers. Its drop lines and error bars serve the area painter too.
#pragma once

#include "chart/draw/flat/axis_chart.h"

namespace zq {

class _2D_LINE_DRAW {
 public:
  explicit _2D_LINE_DRAW(_2D_CHART_DRAW& chart);

  /// Categories for a single series whose colours vary by point and whose line is automatic,
  /// else the series titles.
  static void MakeLegendString(_2D_CHART_DRAW& chart, int* err);
  void DrawAxisChart(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err);

  /// Per category, a segment from the highest value of `series` down to the base value (or to
  /// the lowest value below it), in the group's drop-line pen.
  static void DropLines(_2D_CHART_DRAW& chart, const _XLS_LINE_FMT* format, const Array<int>& series, _DC* dc,
                        int* err);
  /// The least and greatest value of series arrays `series` at category slot j; false when none
  /// is a number.
  static bool Extent(const _2D_CHART_DRAW& chart, const Array<int>& series, int j, double* lowest,
                     double* highest);
  /// The error bars of series array `s` (at most three), one path each.
  static void ErrorBars(_2D_CHART_DRAW& chart, int s, _DC* dc, int* err);

 private:
  void SeriesInfoInitial(int z_order, int* err);
  bool IsVaried() const;
  void DrawLines(_DC* dc, int* err);
  void HighLowLines(_DC* dc, int* err);
  void UpDownBars(_DC* dc, int* err);
  void DrawMarkers(_DC* dc, int* err);
  /// The point of series array `s` at category slot j, in document units.
  int X(int j) const;
  int Y(int s, int j) const;

  _2D_CHART_DRAW& d_;
  ChartDrawContext& cx_;
  _XLS_AXIS_GROUP* group_ = nullptr;
  int format_ = 0;
  Array<int> series_;  // series arrays of the group, in drawing order
  Ref<_LEGEND_MARKER> marker_;
  bool markers_ = false;
  int smooth_ = 0;  // recorded; lines are drawn straight
};

}  // namespace zq
