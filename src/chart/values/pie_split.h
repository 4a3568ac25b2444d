// Which points of a bar-of-pie or pie-of-pie stay in the main pie and which go to the second
// plot, by the chart group's split (position, value, percent or custom).
#pragma once

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "chart/model/chart.h"

namespace zq {

class _SERIES_VALUES;

class _PIE_C_INDEX final : public _BASE_CLASS {
 public:
  /// The split of series `series` of `values`. A split position outside 0..n (n the points of
  /// the series) is clamped to it, so every index lies within the series.
  static Owned<_PIE_C_INDEX> New(void* app, _XLS_AXIS_GROUP* group, _XLS_BOPPOP* bop_pop,
                                 _SERIES_VALUES* values, int series, int* err);

  /// The last `count` points go to the second plot (`auto_split` picks the count itself).
  void Initial_Position(bool auto_split, int count, _SERIES_VALUES* values, int series, int* err);
  /// Points below `threshold` go to the second plot.
  void Initial_Value(double threshold, _SERIES_VALUES* values, int series, int* err);
  /// Points below `fraction` of the total go to the second plot.
  void Initial_Percent(double fraction, _SERIES_VALUES* values, int series, int* err);
  void Initial_Custom(_BOPPOP_CUSTOM* custom, _SERIES_VALUES* values, int series, int* err);

  Array<int> first_points;   // ascending
  Array<int> second_points;  // ascending
  double second_total = 0;   // the share of the moved points: the combined slice
};

}  // namespace zq
