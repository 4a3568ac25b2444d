// `_3D_BAR_DRAW`: 3D columns, or bars when the bar record turns them, clustered side by side, placed
// one behind the other along a series axis, or stacked; as boxes, pyramids, cylinders or cones.
#pragma once

#include "chart/draw3d/chart3d_drawer.h"

namespace zq {

class _XLS_BAR;

class _3D_BAR_DRAW final : public _3D_CHART_DRAW {
 public:
  static Owned<_3D_BAR_DRAW> New(void* app, int* err) { return Make<_3D_BAR_DRAW>(app, err); }
  void Construct(int* err);

 protected:
  void DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc, int* step,
                     int* err) override;
  /// One series with colours by point lists the categories; otherwise the series.
  void MakeLegendString(int* err) override;

 private:
  void SeriesInfoInitial(_XLS_AXIS_GROUP* group, const _XLS_BAR& bar, int format, int* err);
  void MakeColumns(_DC* dc, _3D_OBJ_GROUP* scene, int* err);
  void MakeStackedColumns(_DC* dc, _3D_OBJ_GROUP* scene, int* err);
  /// One solid of `item` for `point`, from `from` to `to`, tapering from `base` towards `apex`.
  void MakeColumn(_DC* dc, _3D_OBJ_GROUP* scene, const _3D_SERIES_INFO_ITEM& item, int point, double base,
                  double apex, double from, double to, double xc, double zc, int* err);

  _3D_SERIES_INFO_ARRAY layout_;
  double column_width_ = 0, column_depth_ = 0;
  bool stacked_ = false;
  bool vary_ = false;
};

}  // namespace zq
