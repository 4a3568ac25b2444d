// `_2D_CHART_DRAW`: the flat charts with a category and a value axis (columns and bars, lines,
// areas). It places the plot area, makes room for the axis labels, computes the value ranges,
// turns values and categories into positions, and draws frame, gridlines, ticks and labels of
// both axes. The series of each chart group are drawn by the painter of the group's type
// (bar_chart.h, line_chart.h, area_chart.h), which borrows this drawer's layout and context;
// a group of another type than the first is painted by its own painter on the same layout.
#pragma once

#include <cstdint>

#include "chart/draw/chart_drawer.h"

namespace zq {

class _2D_BAR_DRAW;
class _2D_LINE_DRAW;
class _2D_AREA_DRAW;

class _2D_CHART_DRAW final : public _CHART_DRAW_Hcy {
 public:
  /// A drawer for chart type 1 (line), 2 (bar) or 3 (area); status 1 for any other.
  static Owned<_CHART_DRAW_Hcy> New(void* app, int chart_type_id, int* err);

  /// The primary chart type, which says how the legend is listed.
  int DrawerType() const { return type_id_; }

  // ---- The layout, for the painters (document units, relative to the frame origin)
  const ChartRect& Inner() const { return inner_; }
  /// Offset of `value` along the value axis from the inner rectangle's start (its top for a
  /// vertical axis, its left for horizontal bars).
  int ValuePos(double value) const;
  /// Offset of category position `pos` (0..1) along the category axis.
  int CategoryPos(double pos) const;
  /// Length of the value axis and of the category axis.
  int ValueLength() const { return value_length_; }
  int CategoryLength() const { return horizontal_ ? inner_.height : inner_.width; }
  /// Bars of the group being drawn run horizontally: x and y change roles.
  bool Horizontal() const { return horizontal_; }
  /// The data point drawn at category slot i (the order of a reversed axis runs backwards).
  int PointAt(int i) const { return categories_reversed_ ? last_category_ - i : i; }
  int CategoryCount() const { return last_category_ + 1; }
  _CATEGORY_TEXT_VALUES* Categories() const;
  const ValueScale& Scale() const { return cx_.scale; }
  /// Where bars, areas and drop lines of the group being drawn start: where its category axis
  /// crosses the value axis (a fixed crossing value, or the maximum when the axis says so).
  double BarBase() const;

 protected:
  void CalcPosition(int* err) override;
  void DrawAxisFrame(_DC* dc, int* step, int* err) override;
  void DrawAxis(_DC* dc, int* step, int* err) override;
  void MakeLegendString(int* err) override;

 private:
  friend class _2D_BAR_DRAW;
  friend class _2D_LINE_DRAW;
  friend class _2D_AREA_DRAW;

  // ---- Layout
  const _XLS_AXIS_GROUP* group_ = nullptr;  // the group being drawn
  void TakeCategories(int* err);
  void CalcValueRange(int* err);
  void CalcPlotArea(int* err);
  void Calc_AxisArea(_XLS_AXIS_GROUP* group, int* err);
  void CalcDataTableArea(const _XLS_CHART_TYPE* type, int* err);
  /// Loads a group's ranges; false when the group cannot be drawn.
  bool SetValueRange_2D(_XLS_AXIS_GROUP* group);
  bool SetCategoryRange_2D(_XLS_AXIS_GROUP* group);

  // ---- Axes and series of one chart group
  void DrawGroup(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err);
  void DrawSeries(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err);
  void DrawAxisValue(_XLS_AXIS_GROUP* group, _DC* dc, int* step, int* err);
  void DrawAxisCategory(_XLS_AXIS_GROUP* group, _DC* dc, int* step, int* err);
  void DrawTickLines(const _XLS_AXIS& axis, _DC* dc, int* step, int* err);
  void DrawTickLabels(const _XLS_AXIS& axis, _DC* dc, int* err);
  void DrawValueGridLines(const _XLS_AXIS& axis, _DC* dc, int* err);
  void CategoryTickLines(const _XLS_AXIS& axis, _DC* dc, int* step, int* err);
  void CategoryTickLabels(const _XLS_AXIS& axis, _DC* dc, int* err);
  void CategoryGridLines(const _XLS_AXIS& axis, _DC* dc, int* err);
  /// A tick or gridline: a segment across the axis at `along`, from `from` to `to` (offsets on
  /// the other axis), added to the work path.
  void AddCross(bool value_axis, int along, int from, int to, int* err);
  /// Ticks of `mark` type at the offsets along an axis line at `line`: into the plot area (or
  /// towards larger coordinates when `forward`), away from it, or across it.
  void AddTicks(bool value_axis, int mark, bool forward, int line, int length, const int* at, int count,
                int* err);
  void StrokePath(_DC* dc, int* err);
  /// The text format of an axis's labels.
  void AxisTextStyle(const _XLS_AXIS& axis);

  int type_id_ = 0;
  ChartRect outer_, inner_;
  int value_length_ = 0;
  bool horizontal_ = false;  // the group being drawn has horizontal bars
  int last_category_ = -1;
  bool categories_reversed_ = false;
  bool table_replaces_axis_ = false;
  bool table_shown_ = false;
};

}  // namespace zq
