// `_2D_SCATTER_DRAW`: XY scatter and bubble charts. Both axes are value axes: the x values are
// the chart's numeric categories, the y values (and bubble sizes) its value table. The x axis
// is scaled as the y axis is, through `ValueScale`.
#pragma once

#include "chart/draw/flat/flat_geometry.h"
#include "chart/draw/flat/series_lines.h"

namespace zq {

class _ShadePalette;

class _2D_SCATTER_DRAW final : public _2D_SERIES_LINE_DRAW {
 public:
  static Owned<_CHART_DRAW_Hcy> New(void* app, int* err);

 protected:
  void CalcPosition(int* err) override;
  void DrawAxisFrame(_DC* dc, int* step, int* err) override;
  void DrawAxis(_DC* dc, int* step, int* err) override;
  void MakeLegendString(int* err) override;

 private:
  struct Group : SeriesGroup {
    bool bubbles = false, smooth = false;
    double largest = 1.0;
  };

  void CalcValueRanges(int* err);
  void CalcXRange(int* err);
  void CalcPlotArea(int* err);
  /// Room for the tick labels of both groups' axes, taken from the plot area on the edges where
  /// the axes stand.
  void ReserveLabelRoom(int* err);
  void ReserveLabelRoomOf(const _XLS_AXIS_GROUP* axes, bool secondary, int* err);
  /// Loads the scales of an axis group's y axis and the primary x axis; false without them.
  bool LoadScales(const _XLS_AXIS_GROUP* axes);

  void DrawGridlines(_DC* dc, int* err);
  void DrawGroupsOf(_DC* dc, _XLS_AXIS_GROUP* axes, bool secondary, int* step, int* err);
  void DrawAxisLines(_DC* dc, const _XLS_AXIS_GROUP* axes, bool secondary, int* err);
  void DrawTickLabels(_DC* dc, const _XLS_AXIS_GROUP* axes, bool secondary, int* err);
  void SeriesInfoInitial(Group& g, int* err);
  void DrawLines(_DC* dc, Group& g, int* err);
  void DrawBubbles(_DC* dc, Group& g, int* err);
  void DrawMarkers(_DC* dc, Group& g, int* err);
  /// The fill of a bubble: its own area format with the automatic colour, or a shade of that
  /// colour when the group draws 3D bubbles.
  void SetBubbleFill(_DC* dc, const Group& g, int series, int point, int* err);
  /// The error bars of series array s, up to three of each direction, each stroked once.
  void DrawErrorBars(_DC* dc, int s, bool x_direction, int* err);

  /// Page position of point j of series array s; false when the point is missing.
  bool PointOf(int s, int j, FlatPoint* at) const;
  int XPos(double x) const;
  int YPos(double y) const;
  int PointCount() const;

  Ref<_CATEGORY_VALUES> x_values_;
  ValueScale x_;  // the y scale is the context's
  ChartRect plot_;
  Ref<_ShadePalette> shade_;  // made on the first 3D bubble
};

}  // namespace zq
