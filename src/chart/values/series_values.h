// The value table of a chart: the numbers of every drawn series, point by point, read from the
// chart's own cache or from the cells its links name, and arranged for the chart's value type
// (plain, stacked, stacked to 100 %, bubble, pie). Drawing builds it once and keeps it in the
// chart when it is final (`complete`): every point had a value, or a missing one can never
// come (the data is a cache, or its sheet is complete).
//
// Series with a parent (error bars, trend lines) are never drawn series: error bars become
// error arrays, trend lines are left out.
//
// Stacked tables keep one positive and one negative running sum per point: value p of series s
// is the sum of the values of its sign over the series up to s (0 continues the positive sum),
// so the piece of s runs from `GetValue - GetRealValue` to `GetValue`, and 5, -3, 2 stack to
// 5, -3, 7. Error bars of a stacked series end their distance from its running sum (5 and 3
// with a fixed +1 on the second end at 9). A 100 % table divides the sums and the error ends by
// the point's total of magnitudes.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "chart/model/chart.h"

namespace zq {

class _VIEWER;
class _Xls_Sheet;
struct XlsCell;

/// The values of one drawn series, or the end values of one error bar, indexed by point.
class _SERIES_VALUE_ARRAY final : public _BASE_CLASS {
 public:
  /// `point_count` values of 0, capped at `limits::kChartPoints`.
  static Owned<_SERIES_VALUE_ARRAY> New(void* app, int point_count, int* err);
  /// A copy of the values with series index, group index and count.
  Owned<_SERIES_VALUE_ARRAY> Clon(int* err) const;
  /// Minimum and maximum of the finite values.
  void CalcMicMacValue();

  int Count() const { return values.Size(); }
  double At(int point) const { return point >= 0 && point < values.Size() ? values[point] : 0.0; }

  Array<double> values;
  int series_index = -1;  // position of the series in the chart
  int group_index = -1;   // the chart group that draws it
  int own_index = -1;     // the series it was made from (for an error array, the error-bar series)
  double minimum = 0, maximum = 0;
  // The points the series' own source holds (all, unless it was read from one); those past
  // it have no value.
  int own_points = 0;
  // Where point 0 came from: the chart's cache (kind, series) or a sheet area walked by steps.
  int cache_series = -1;
  int sheet_ref = -1;  // external-sheet index, -1 for the chart's own cache
  int first_column = -1, first_row = -1;
  int column_step = 0, row_step = 0;
  // Error arrays: whether the bar is drawn around a centre other than the value.
  bool has_centre = false;
  double centre = 0;
};

using _SERIES_ARRAY = Array<Owned<_SERIES_VALUE_ARRAY>>;

class _SERIES_VALUES : public _CHART_TABLE {
 public:
  /// The table for the chart's value type (`_XLS_CHART::ValueType`), built; null with status 1
  /// for an unknown type. `sheet` may be null: only cached values are read then. Values of a
  /// cell-less point are 0; non-finite values stay as they are and every consumer skips them.
  static Ref<_SERIES_VALUES> New(void* app, _VIEWER* viewer, _Xls_Sheet* sheet, _XLS_CHART* chart, int* err);

  /// The table as the drawers use it: stacked sums, fractions of a 100 % stack or of a pie.
  double GetValue(int s, int p) const;
  /// Whether series `s` has a point `p` of its own, rather than a slot the longest series made.
  bool HasPoint(int s, int p) const {
    return s >= 0 && s < series.Size() && p >= 0 && p < series[s]->own_points;
  }
  /// The value as the file has it, before stacking or fractions.
  virtual double GetRealValue(int s, int p) const { return GetValue(s, p); }
  /// `CHART_VALUE_TYPE` of the table; 0 for the base.
  virtual int Type() const { return 0; }
  /// Plain and bubble tables: keeps the real values before a drawer scales the table.
  virtual void MakeScaleValue(int* err) { *err = ERR_OK; }
  virtual double GetBubbleValue(int s, int p) const { return 0; }
  virtual double GetBubbleSize(int s, int p) const { return 0; }
  /// The largest bubble size of chart group `group` (1 at least); 1 for other tables.
  virtual double MacBubble(int group) const { return 1; }
  /// Stacked tables: where the piece of series s at point p begins (the sum of the series below
  /// it of the same sign); 0 for other tables, whose pieces start at the axis.
  virtual double GetStackStart(int s, int p) const { return 0; }
  /// The least and greatest value of the series (and error arrays) of chart group `group`;
  /// false when the group has none. Bubble tables leave room for the bubbles.
  virtual bool GroupRange(int group, double* minimum, double* maximum) const;
  /// Whether bubbles of chart group `group` with negative sizes are drawn.
  static bool ShowNegativeBubbles(const _XLS_CHART& chart, int group);

  int SeriesCount() const { return series.Size(); }
  /// Points per series: the largest declared count over the drawn series, capped.
  int PointCount() const { return point_count; }
  double GetErrorValue(int e, int p) const;
  int ErrorCount() const { return errors.Size(); }

  /// The chart-group index of series array s; how many arrays group g has; the first array after
  /// `after` in group g, or -1.
  int SeriesMode(int s) const;
  int SeriesMode_Count(int g) const;
  int SeriesMode_Index(int g, int after) const;
  /// The chart's series index behind array s, for its formats and colours.
  int SeriesIndex(int s) const;

  int ErrorSeriesIndex(int e) const;
  bool ErrorUseValue0(int e) const;
  double ErrorValue0(int e) const;
  /// The first error array at or after `from` that belongs to the chart's series `series`
  /// (`SeriesIndex` of an array, as for the x values' error arrays); -1 when none.
  int GetErrorSeriesIdx(int series, int from) const;

  double SeriesMicValue(int s) const;
  double SeriesMacValue(int s) const;
  void CalcSeriesMicMacValue();
  /// Per point, the least and greatest value over the series.
  void CalcCategoryMicMacValue(int* err);
  double CategoryMicValue(int p) const;
  double CategoryMacValue(int p) const;
  /// Least and greatest over all series and error arrays; bubble tables leave room for the
  /// bubbles, as `GroupRange` does.
  virtual void GetMicMac(double* minimum, double* maximum) const;

  /// The sheet cell behind a point, for labels formatted as the sheet shows them; null for
  /// cached values. Sheet references of 0 or more go through the workbook's external sheets;
  /// the chart's own sheet serves only where that finds none.
  const XlsCell* GetCell(_VIEWER* viewer, _Xls_Sheet* sheet, int s, int p, _Xls_Sheet** owner,
                         int* row = nullptr) const;

  int point_count = 0;
  _SERIES_ARRAY series;
  _SERIES_ARRAY errors;
  double minimum = 0, maximum = 0;
  uint8_t complete = 0;
  Array<double> point_minimum, point_maximum;

 protected:
  /// Reads every drawn series and error bar, then lets the table arrange them.
  void Build(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err);
  /// Stacking, fractions and bubble sizes, after the series are read.
  virtual void Arrange(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) {
    *err = ERR_OK;
  }
};

/// Finds a typed table kept in a chart.
inline _SERIES_VALUES* SeriesValuesOf(const _XLS_CHART& chart) {
  return static_cast<_SERIES_VALUES*>(chart.series_values.get());
}

/// Layout of one series in a bar chart: its offset in the category slot and its series.
struct _SERIES_INFO_ITEM {
  double offset = 0;
  int series = -1;
};

/// Layout of one series in a 3D column chart.
struct _3D_SERIES_INFO_ITEM {
  double x_offset = 0, z = 0, z_step = 0;
  int series = -1;
  int riser = 0;  // 0 box, 1 cylinder
  int taper = 0;  // 0 none, 1 to its own value, 2 to the largest or smallest value
};

using _SERIES_INFO_ARRAY = Array<_SERIES_INFO_ITEM>;
using _3D_SERIES_INFO_ARRAY = Array<_3D_SERIES_INFO_ITEM>;

}  // namespace zq
