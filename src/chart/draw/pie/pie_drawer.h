// `_2D_PIE_TYPE_DRAW`: the drawer of flat pies, doughnuts, bars of pie and pies of pie. One
// drawer serves every chart group of the chart: each group is painted by the painter of its
// kind over the drawer's one context, so fonts, keys and tables are shared by all of them.
//
// Slices run clockwise from the group's first-slice angle; every radius of a group is scaled by
// 100 / (100 + its largest explosion), and an exploded slice moves along its centre line only as
// far as the chart leaves room. Outlines are built relative to the chart's origin, which every
// fill and stroke takes as its offset.
#pragma once

#include "chart/draw/chart_drawer.h"
#include "chart/draw/pie/pie_geometry.h"
#include "chart/values/pie_split.h"

namespace zq {

/// The kinds of the flat pie family.
enum PIE_DRAWING_TYPE {
  PIE_DRAWING_NONE = 0,
  PIE_DRAWING_PIE = 1,
  PIE_DRAWING_DOUGHNUT = 2,
  PIE_DRAWING_BAR_PIE = 3,
  PIE_DRAWING_PIE_PIE = 4
};

class _2D_PIE_TYPE_DRAW final : public _CHART_DRAW_Hcy {
 public:
  /// Status 1 and null when the chart's first chart group is not of the pie family.
  static Owned<_CHART_DRAW_Hcy> New(void* app, _XLS_CHART* chart, int* err);
  /// The kind of chart group `format` of `group` (`PIE_DRAWING_TYPE`).
  static int DrawingTypeID(const _XLS_AXIS_GROUP* group, int format);

 protected:
  void CalcPosition(int* err) override;
  void DrawAxisFrame(_DC* dc, int* step, int* err) override;
  void DrawAxis(_DC* dc, int* step, int* err) override;
  void MakeLegendString(int* err) override;

 private:
  /// What the painter of one chart group works with.
  struct Group {
    _XLS_AXIS_GROUP* axes = nullptr;
    int format = 0;  // index of the chart group in its axis group
    int number = 0;  // its drawing order, which series name
    int kind = PIE_DRAWING_NONE;
    bool vary = false;
    int first_angle = 0;
    PieRoom room;
  };

  void DrawGroups(_DC* dc, _XLS_AXIS_GROUP* axes, int first, int* step, int* err);
  void DrawGroup(_DC* dc, Group& g, int* err);

  // Painters, one per kind.
  void DrawPie(_DC* dc, Group& g, int s, int* err);
  void DrawDoughnut(_DC* dc, Group& g, int* err);
  void DrawBarPie(_DC* dc, Group& g, int s, int* err);
  void DrawPiePie(_DC* dc, Group& g, int s, int* err);
  /// The first pie of a split and its combined slice; where the connectors leave it.
  void DrawFirstPie(_DC* dc, Group& g, int s, const _PIE_C_INDEX& split, int cx, int cy, int r,
                    PiePoint* upper, PiePoint* lower, int* err);

  /// One slice around (cx, cy): a radius for a point of no share, else the slice, filled; then
  /// its outline.
  SliceRim DrawSlice(_DC* dc, const Group& g, int s, int point, double share, int a, int b, int cx, int cy,
                     int r, double whole, int* err);
  /// A bar segment from `y0` to `y1` below the bar's top; point -1 the empty bar.
  void DrawBarSegment(_DC* dc, const Group& g, int s, int point, const BarOfPieLayout& bar, int y0, int y1,
                      int* err);
  /// Where a connector from `from` meets the second pie of a pie of pie, aimed at `angle` and
  /// turning along the rim by `turn` (-1 counter-clockwise, 1 clockwise).
  PiePoint SecondPieEnd(const Group& g, int s, const _PIE_C_INDEX& split, const PieOfPieLayout& l,
                        double second, PiePoint from, int angle, int turn) const;
  void DrawConnectors(_DC* dc, const Group& g, PiePoint upper_from, PiePoint upper_to, PiePoint lower_from,
                      PiePoint lower_to, int* err);
  void FillEmpty(_DC* dc);
  void Fill(_DC* dc, int* err);
  void Stroke(_DC* dc, const Group& g, int s, int point, int* err);

  /// The first series array of chart group `number`; -1 when none.
  int FirstSeries(int number) const;
  double Share(int s, int point) const;
  /// Explosion of a point (percent, at least 0): its own format, the series', the group's.
  int Explosion(const Group& g, int s, int point) const;
  /// The largest explosion of the series the pie groups of the chart draw, which then share one
  /// radius scale.
  int LargestExplosion() const;
  void SetSliceFill(_DC* dc, const Group& g, int s, int point, int* err);
  void AddKey(const Group& g, int s, int* err);

  Ref<_CATEGORY_VALUES> categories_;
  ChartRect plot_;
  PieRoom room_;  // the explosion limit; its scale is set per group
  int point_count_ = 0;
};

}  // namespace zq
