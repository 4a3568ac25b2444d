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
  /// Clustered pieces from the base line, stacked pieces from the sum below each, or chained
  /// pieces (plain values of a stacked group) from the top of the piece before.
  void DrawBars(bool stacked, bool chained, _DC* dc, int* err);
  /// One piece from offset `base` to offset `top` along the value axis, at category position
  /// `pos`; then its error bars.
  void DrawPiece(_DC* dc, int s, int point, double pos, int base, int top, int* err);
  /// Fills and outlines the rectangle of a piece in the format of series array `s` at `point`.
  void PaintRect(_DC* dc, int s, int point, int along0, int along1, int value0, int value1, int* err);

  /// Pieces of one series that fall into one device pixel column, their value spans meeting,
  /// and that share a format: one rectangle over all of them.
  struct ColumnRun {
    bool open = false;
    int column = 0, along0 = 0, along1 = 0, low = 0, high = 0, point = 0;
    const _XLS_DATA_FMT* format = nullptr;
  };
  /// Bars thinner than a pixel: adds the piece to the series' run, painting the run it ends.
  void AddToRun(_DC* dc, ColumnRun& run, int s, int point, double pos, int base, int top, int* err);
  void PaintRun(_DC* dc, ColumnRun& run, int s, int* err);
  /// A piece lies (partly) inside the plot.
  bool InSight(int left, int right, int base, int top) const;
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
  Array<ColumnRun> runs_;  // one per entry of `layout_` while bars are thinner than a pixel
  double width_ = 0;       // a bar's share of the category axis
  int bar_width_ = 0;
  bool vary_ = false;
};

}  // namespace zq
