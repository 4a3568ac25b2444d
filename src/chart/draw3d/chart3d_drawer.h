// `_3D_CHART_DRAW`: what the drawers of 3D columns and bars, lines, areas and surfaces share. The
// view from the chart group's 3D record, the square plot box, the value range and the mapping of
// values to scene heights, the walls with their gridlines, ticks and labels, and the fitting of the
// projected scene into the plot box. Subclasses lay out their series and build the scene.
#pragma once

#include "base/containers/array.h"
#include "chart/draw/chart_drawer.h"
#include "chart/draw3d/scene.h"
#include "chart/draw3d/surface_cells.h"
#include "chart/draw3d/view.h"
#include "chart/draw3d/walls.h"

namespace zq {

/// The automatic maximum of a 3D value axis: whole major units above the minimum (above one unit
/// when the minimum is automatic), at least one; whole decades from 1 on a logarithmic scale.
void RoundMaxValue3D(_XLS_VALUERANGE* range);

class _3D_CHART_DRAW : public _CHART_DRAW_Hcy, protected SceneHeights {
 public:
  /// Id 2 columns and bars, 3 areas, 1 lines; status 1 for any other id.
  static Owned<_CHART_DRAW_Hcy> New(void* app, int id, int* err);
  /// The surface drawer, for every surface chart whether its group is 3D or not.
  static Owned<_CHART_DRAW_Hcy> NewSurface(void* app, int* err);
  void Construct(int* err);

 protected:
  void CalcPosition(int* err) override;
  void DrawAxisFrame(_DC* dc, int* step, int* err) override;
  void DrawAxis(_DC* dc, int* step, int* err) override;
  /// The automatic maximum as whole major units above the minimum (decades on a log scale).
  void CalcMaxValue(_XLS_VALUERANGE* range) override;
  /// The series of chart format `format`; does nothing here.
  virtual void DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc, int* step,
                             int* err) {
    *err = ERR_OK;
  }

  /// The scene height of a value: 0..1 from the minimum to the maximum, turned over when heights
  /// count from the top. A zero range or decade count gives 0.
  double ValuePos(double value) const override;
  /// The view from the group's 3D record (the default record's when it has none).
  void AngleInitial(_XLS_AXIS_GROUP* group);
  /// Turns and sorts the scene, then paints walls, scene, ticks and labels fitted into the plot box,
  /// and counts the step.
  void PaintScene(_DC* dc, _3D_OBJ_GROUP* scene, int* step, int* err);

  // ---- Categories and series, for the subclasses' layouts
  int CategoryCount() const;
  /// The x of category position j (0..1).
  double CategoryPos(int j) const;
  /// The category drawn at position j: reversed axes run from the last.
  int CategoryIndex(int j) const { return category_reversed_ ? last_category_ - j : j; }
  /// The width of one category slot.
  double SlotWidth() const;
  /// The value-table arrays of chart format `format`, in order (from the last when `reverse`).
  void SeriesOfFormat(int format, bool reverse, Array<int>* out, int* err) const;
  double Value(int s, int point) const;
  bool SeriesAxisReversed() const;
  /// The series titles; the category strings instead for one series with colours by point when
  /// `by_point` allows it.
  void LegendStrings(bool by_point, int* err);
  /// The palette colour of a series' fill: 24 + its colour index, or 24 + `point` when colours vary.
  int AutoFillColour(_DC* dc, int s, int point, bool vary) const;

  ChartRect plot_rect_;  // relative to the frame origin
  ChartRect plot_box_;   // the part of it the scene is drawn in
  bool from_top_ = false;
  int last_category_ = -1;
  bool category_reversed_ = false;
  View3D view_;
  bool fill_ = true;  // faces are filled; a wire-frame surface clears it
  double depth_ratio_ = 0.3;
  /// The series drawn along the depth, for the series axis labels; set by the layouts.
  Array<int> depth_series_;
  /// A surface: its points lie on the categories and series, and so do the gridlines and labels.
  bool grid_at_points_ = false;
  /// Columns stand in the middle of their category slots whatever the category range says.
  bool columns_in_slots_ = false;

 private:
  void CalcValueRange(int* err);
  bool SetValueRange_3D(_XLS_AXIS_GROUP* group);
  bool SetCategoryRange_3D(_XLS_AXIS_GROUP* group);
  void CalcPlotArea(int* err);
  void CalcDataTableArea(int* err);
  void Making_3DWalls(_DC* dc, int* err);
  void ValueGridLines(int* err);
  void CategoryGridLines(int* err);
  void SeriesGridLines(int* err);
  void Calc_3DPosition(_DC* dc, int* err);
  void DrawLabels(_DC* dc, int* err);
  /// The text format of the tick labels of axis `kind` that grow towards `side`.
  void LabelFormat(int kind, int side);
  /// The chart axis of a wall axis kind (value, category or series); null when there is none.
  const _XLS_AXIS* AxisOf(int kind) const;
  /// How far labels of `kind` stand off their anchors: clear of outside and crossing tick marks.
  int LabelGap(int kind) const;
  /// Values are fractions of a 100 % stack.
  bool Percent() const;

  Owned<_3D_WALLS> walls_;
  ScenePlacement placement_;
  Array<double> tick_values_;
};

}  // namespace zq
