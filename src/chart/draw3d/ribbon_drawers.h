// `_3D_LINE_DRAW` and `_3D_AREA_DRAW`: 3D line charts as ribbons and 3D area charts as slabs, the
// series laid out in depth one behind the other (area series without a series axis stack in one
// slab row).
#pragma once

#include "chart/draw3d/chart3d_drawer.h"

namespace zq {

/// The depth layout both share.
class _3D_RIBBON_DRAW : public _3D_CHART_DRAW {
 public:
  void Construct(int* err);

 protected:
  /// The series of `format`, the slot and slab depth, the first series' z and the step.
  void DepthLayout(_XLS_AXIS_GROUP* group, int format, bool stack_without_series_axis, int* err);
  /// Drop lines of the group, unless they are missing or draw nothing.
  const _XLS_LINE_FMT* DropLines(const _XLS_AXIS_GROUP* group, int format) const;
  /// Fill and pen of one object of series array `s` at `point`.
  void SetColours(_DC* dc, _3D_OBJECT* object, int s, int point, bool vary) const;

  Array<int> series_;
  double slab_depth_ = 0;
  double first_z_ = 0.5, z_step_ = 0;
  bool stacked_ = false;
};

class _3D_LINE_DRAW final : public _3D_RIBBON_DRAW {
 public:
  static Owned<_3D_LINE_DRAW> New(void* app, int* err) { return Make<_3D_LINE_DRAW>(app, err); }

 protected:
  void DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc, int* step,
                     int* err) override;
  void MakeLegendString(int* err) override { LegendStrings(true, err); }

 private:
  void Maker3DLine_Object(_DC* dc, _XLS_AXIS_GROUP* group, int format, _3D_OBJ_GROUP* scene, int* err);
  bool vary_ = false;
};

class _3D_AREA_DRAW final : public _3D_RIBBON_DRAW {
 public:
  static Owned<_3D_AREA_DRAW> New(void* app, int* err) { return Make<_3D_AREA_DRAW>(app, err); }

 protected:
  void DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc, int* step,
                     int* err) override;
  void MakeLegendString(int* err) override { LegendStrings(false, err); }

 private:
  void Maker3DArea_Object(_DC* dc, _XLS_AXIS_GROUP* group, int format, _3D_OBJ_GROUP* scene, int* err);
};

}  // namespace zq
