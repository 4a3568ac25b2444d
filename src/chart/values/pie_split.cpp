/*
 * Sorts the points of one series into two index lists and sums the table values of those in the
 * second. New chooses a rule from the split record and hands the series to the matching Initial_
 * method, which walks the points in ascending order and stops at the first error. Threshold tests
 * read the real value, while the sum reads GetValue, which is a fraction of the whole in a pie
 * table. The methods append and accumulate without clearing, so each object can take only one
 * split.
 */
#include "chart/values/pie_split.h"

#include <algorithm>

#include "chart/values/series_values.h"

namespace zq {
namespace {

/// The custom split of the chart group that holds `bop_pop`, found by its type record rather
/// than the axis group's selection, which other drawings of the chart share.
_BOPPOP_CUSTOM* CustomSplit(const _XLS_AXIS_GROUP* group, const _XLS_BOPPOP* bop_pop) {
  if (!group) return nullptr;
  for (const Ref<_XLS_CHARTFORMAT>& f : group->formats)
    if (f->type.get() == bop_pop) return f->bop_pop_custom.get();
  return nullptr;
}

}  // namespace

Owned<_PIE_C_INDEX> _PIE_C_INDEX::New(void* app, _XLS_AXIS_GROUP* group, _XLS_BOPPOP* bop_pop,
                                      _SERIES_VALUES* values, int series, int* err) {
  Owned<_PIE_C_INDEX> split = Make<_PIE_C_INDEX>(app, err);
  if (*err) return split;
  split->first_points.SetApp(app);
  split->second_points.SetApp(app);
  // Without a split record or values the caller gets two empty lists and no error, not a null
  // split.
  if (!bop_pop || !values) return split;
  switch (bop_pop->split_type) {
    case _XLS_BOPPOP::kByValue:
      split->Initial_Value(bop_pop->split_value, values, series, err);
      break;
    case _XLS_BOPPOP::kByPercent:
      // GetValue of a pie table is a fraction, so 10 percent has to become 0.1 before the
      // comparison.
      split->Initial_Percent(bop_pop->split_percent / 100.0, values, series, err);
      break;
    case _XLS_BOPPOP::kCustom:
      if (_BOPPOP_CUSTOM* custom = CustomSplit(group, bop_pop)) {
        split->Initial_Custom(custom, values, series, err);
      } else {
        split->Initial_Position(true, 0, values, series, err);
      }
      break;
    case _XLS_BOPPOP::kByPosition:
      split->Initial_Position(bop_pop->auto_split, bop_pop->split_position, values, series, err);
      break;
    default:
      split->Initial_Position(true, 0, values, series, err);
      break;
  }
  if (*err) split.reset();
  return split;
}

void _PIE_C_INDEX::Initial_Position(bool auto_split, int count, _SERIES_VALUES* values, int series,
                                    int* err) {
  *err = ERR_OK;
  const int n = values->PointCount();
  // The automatic count is a third rounded up: 7 points give 6 / 3 + 1 = 3 moved and 4 kept. Zero
  // points are tested first because the formula would yield 1 for them.
  const int moved = n == 0 ? 0 : auto_split ? (n - 1) / 3 + 1 : std::clamp(count, 0, n);
  const int kept = n - moved;
  for (int p = 0; p < n && !*err; ++p) {
    if (p < kept) {
      first_points.Add(p, err);
    } else {
      second_points.Add(p, err);
      second_total += values->GetValue(series, p);
    }
  }
}

void _PIE_C_INDEX::Initial_Value(double threshold, _SERIES_VALUES* values, int series, int* err) {
  *err = ERR_OK;
  for (int p = 0; p < values->PointCount() && !*err; ++p) {
    if (values->GetRealValue(series, p) >= threshold) {
      first_points.Add(p, err);
    } else {
      second_points.Add(p, err);
      second_total += values->GetValue(series, p);
    }
  }
}

void _PIE_C_INDEX::Initial_Percent(double fraction, _SERIES_VALUES* values, int series, int* err) {
  *err = ERR_OK;
  for (int p = 0; p < values->PointCount() && !*err; ++p) {
    // Pie fractions are built from magnitudes, so the sign must come from the real value. With 50,
    // -30, 20 and a fraction of 0.25, -30 has the share 0.3 but still moves, as does 20.
    if (values->GetRealValue(series, p) >= 0 && values->GetValue(series, p) >= fraction) {
      first_points.Add(p, err);
    } else {
      second_points.Add(p, err);
      second_total += values->GetValue(series, p);
    }
  }
}

void _PIE_C_INDEX::Initial_Custom(_BOPPOP_CUSTOM* custom, _SERIES_VALUES* values, int series, int* err) {
  *err = ERR_OK;
  const int n = values->PointCount();
  // The points from the last one the split describes on stay in the pie.
  const int limit = custom->Count(n) - 1;
  for (int p = 0; p < n && !*err; ++p) {
    if (p < limit && custom->PositionType(p) == 1) {
      second_points.Add(p, err);
      second_total += values->GetValue(series, p);
    } else {
      first_points.Add(p, err);
    }
  }
}

}  // namespace zq
