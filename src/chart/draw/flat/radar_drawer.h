// `_2D_RADAR_DRAW`: radar and filled radar charts. Every category is a spoke from one centre,
// evenly spaced clockwise from 12 o'clock; the value axis runs up the first spoke from its
// minimum at the centre to its maximum on the rim; each series is a closed polygon through its
// values, outlined or filled.
#pragma once

#include "chart/draw/flat/flat_geometry.h"
#include "chart/draw/flat/series_lines.h"

namespace zq {

class _2D_RADAR_DRAW final : public _2D_SERIES_LINE_DRAW {
 public:
  static Owned<_CHART_DRAW_Hcy> New(void* app, int* err);

 protected:
  void CalcPosition(int* err) override;
  void DrawAxisFrame(_DC* dc, int* step, int* err) override;
  void DrawAxis(_DC* dc, int* step, int* err) override;
  void MakeLegendString(int* err) override;
  /// Steps down to the first major value not above the data minimum (the base stops below it).
  void CalcMinValue(_XLS_VALUERANGE* range) override;

 private:
  struct Group : SeriesGroup {
    bool filled = false;
  };

  void CalcValueRange(int* err);
  void CalcPlotArea();
  bool LoadScale(const _XLS_AXIS_GROUP* axes);
  /// The offset of `value` from the top of the circle along the first spoke.
  int Offset(double value) const;
  FlatPoint At(int k, int offset) const;

  /// A polygon through the points of one level on every spoke, stroked.
  void DrawLevel(_DC* dc, int offset, int* err);
  /// The spokes, and cross ticks on each at the levels that no gridline marks.
  void DrawSpokes(_DC* dc, const _XLS_AXIS* axis, bool major_grid, bool minor_grid, int* err);
  void DrawValueLabels(_DC* dc, const _XLS_AXIS* axis, int* err);
  void DrawCategoryLabels(_DC* dc, const _XLS_AXIS* axis, int* err);
  void DrawGroupsOf(_DC* dc, _XLS_AXIS_GROUP* axes, int* step, int* err);
  void SeriesInfoInitial(Group& g, int* err);
  void DrawRadar(_DC* dc, Group& g, int* err);
  void DrawMarkers(_DC* dc, Group& g, int* err);

  Ref<_CATEGORY_VALUES> categories_;
  ChartRect plot_;
  RadarSpokes spokes_;
  bool own_range_ = true;
};

}  // namespace zq
