// `_3D_SURFACE_DRAW`: a surface chart. The values of the series of one chart format form a grid
// (categories across, series into the depth, values as heights) whose cells are cut into coloured
// bands, one per interval between two major ticks of the value axis; a wire frame strokes the
// band outlines and fills nothing.
#pragma once

#include "chart/draw3d/chart3d_drawer.h"

namespace zq {

class _3D_SURFACE_DRAW final : public _3D_CHART_DRAW, private SurfacePalette {
 public:
  static Owned<_3D_SURFACE_DRAW> New(void* app, int* err) { return Make<_3D_SURFACE_DRAW>(app, err); }
  void Construct(int* err);

 protected:
  void DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc, int* step,
                     int* err) override;
  /// One entry per band, "lower-upper", the highest band first.
  void MakeLegendString(int* err) override;

 private:
  void SeriesInfoInitial(_XLS_AXIS_GROUP* group, int format, int* err);
  void Maker3DSurface_Object(_3D_OBJ_GROUP* scene, int* err);
  SurfaceBands Bands() const;
  /// Band k takes the colour of point k of the chart's first series.
  void SetBandFill(_DC* dc, _VIEWER* viewer, int band, int* err) const override;
  void SetBandPen(_DC* dc, _VIEWER* viewer, int band, int* err) const override;

  Array<int> rows_;  // the series of the chart format, in row order
  double step_ = 1;  // between two categories and between two rows
};

}  // namespace zq
