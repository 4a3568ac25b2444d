// The category table of a chart (labels along the category axis, or the x values of a scatter
// chart) and the series titles. Like the value table they are built by the first drawing and
// kept in the chart when final.
//
// Number cells are labelled with their own format, or General where they have none (charts of
// documents other than workbooks have no formats at all).
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "chart/values/series_values.h"
#include "sheet/model/x_string.h"

namespace zq {

class _VIEWER;
class _Xls_Sheet;

using _X_STRING_Array = Array<Ref<_X_STRING>>;

class _CATEGORY_VALUES : public _CHART_TABLE {
 public:
  enum Kind { kBase = 0, kNumbers = 1, kTexts = 2 };
  /// The text table for axis charts, the number table for scatter charts; null with a status.
  static Ref<_CATEGORY_VALUES> New(void* app, _VIEWER* viewer, _Xls_Sheet* sheet, _XLS_CHART* chart,
                                   bool numbers, int* err);

  virtual int Type() const { return kBase; }
  /// Position of point p in [0, 1] along the axis. `between`: slots centred on the categories
  /// (the drawer's own setting, from the category range), else on the slot boundaries.
  virtual double GetPos(int p, bool between) const { return 0; }
  /// Labels of the categories, one string per point, appended to `out`.
  virtual void MakeCategoryStrings(_VIEWER* viewer, _X_STRING_Array* out, int* err) const { *err = ERR_OK; }

  int PointCount() const { return point_count; }

  int point_count = 0;
  uint8_t complete = 0;
};

/// Category labels as text.
class _CATEGORY_TEXT_VALUES final : public _CATEGORY_VALUES {
 public:
  int Type() const override { return kTexts; }
  double GetPos(int p, bool between) const override;
  void MakeCategoryStrings(_VIEWER* viewer, _X_STRING_Array* out, int* err) const override;
  double GetMajorPos(int p, bool between) const;
  double GetMinorPos(int p, bool between) const;
  /// The longest label and its length in units; the first of equal lengths.
  const _X_STRING* MacString(int* length) const;
  /// Reads the labels: of the first drawn series with category data, else "1", "2", ...
  void Build(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err);

  _X_STRING_Array strings;
};

/// Category values as numbers (scatter x values) with their x error bars.
class _CATEGORY_NUM_VALUES final : public _CATEGORY_VALUES {
 public:
  int Type() const override { return kNumbers; }
  double GetPos(int p, bool between) const override;
  /// Each x value in the General format.
  void MakeCategoryStrings(_VIEWER* viewer, _X_STRING_Array* out, int* err) const override;
  double GetValue(int p) const;
  double GetErrorValue(int e, int p) const;
  int ErrorSeriesIndex(int e) const;
  bool ErrorUseValue0(int e) const;
  double ErrorValue0(int e) const;
  /// The first error array at or after `from` that belongs to the chart's series `series`.
  int GetErrorSeriesIdx(int series, int from) const;
  /// Least and greatest over the values and the error arrays; 0, 0 without values.
  void GetMicMac(double* minimum, double* maximum) const;
  /// Reads the x values (1, 2, ... unless every cell is a number) and the x error bars.
  void Build(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err);

  Owned<_SERIES_VALUE_ARRAY> values;
  _SERIES_ARRAY errors;
  double minimum = 0, maximum = 0;
};

/// The titles of the drawn series: the series' literal or linked titles, else "Series n".
class _SERIES_STRINGS final : public _CHART_TABLE {
 public:
  /// `short_names`: default titles are "S" and the number.
  static Ref<_SERIES_STRINGS> New(void* app, _VIEWER* viewer, _Xls_Sheet* sheet, _XLS_CHART* chart,
                                  bool short_names, int* err);
  int Count() const { return titles.Size(); }
  const _X_STRING* At(int s) const;
  /// Appends copies of the titles to `out`.
  void MakeSeriesStrings(_X_STRING_Array* out, int* err) const;
  /// "Series" (or "S") followed by `number`.
  Ref<_X_STRING> GetDefaultString(int number, int* err) const;

  _X_STRING_Array titles;
  uint8_t short_names = 0;
  uint8_t complete = 0;

 private:
  /// The series' literal title, else the text of its title cell (empty when that holds no
  /// text); null when it has neither.
  Ref<_X_STRING> TitleOf(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_SERIES& series, int* err);
};

inline _CATEGORY_VALUES* CategoryValuesOf(const _XLS_CHART& chart) {
  return static_cast<_CATEGORY_VALUES*>(chart.category_values.get());
}
inline _SERIES_STRINGS* SeriesTitlesOf(const _XLS_CHART& chart) {
  return static_cast<_SERIES_STRINGS*>(chart.series_titles.get());
}

}  // namespace zq
