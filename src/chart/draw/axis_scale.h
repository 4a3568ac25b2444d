// The value scale of an axis while a chart is drawn: the bounds, units and crossing that the
// drawer works with, derived from a value-range record and the series table. Every drawer turns
// values into positions and steps its ticks through this one class.
#pragma once

#include <cstdint>

#include "chart/model/format_records.h"

namespace zq {

/// Thousandths of a decade of 1 + i / 10 (i = 0..90, clamped); the last entry is 999.
int ScaleValue(int tenths);
/// The same for `fraction` = r - 0.1, r in [0.1, 1) being a value over the next power of ten
/// above it: entry int(fraction x 100).
int ScaleValue(double fraction);

struct ValueScale {
  double minimum = 0, maximum = 0, range = 0;
  double major_unit = 0, minor_unit = 0, cross_value = 0;
  bool reversed = false, logarithmic = false;
  /// The value at which the crossing axis lies and from which bars start; both held within
  /// minimum..maximum.
  double cross_pos = 0, base_value = 0;
  int major_count = 0;  // major intervals
  int minor_count = 0;  // minor steps per major interval
  int max_major = 10;

  /// Loads the computed numbers of a record (`_XLS_VALUERANGE::calc_*`) and derives the counts,
  /// the crossing position and the base value. `value_type`: the series table's
  /// (`CHART_VALUE_TYPE`); a logarithmic 100 % axis crosses at 0.01 rather than 1.
  void SetValueRange(const _XLS_VALUERANGE& range, int value_type = 1);
  /// The offset of `value` from the low end of an axis `length` long (reversed axes measure from
  /// the other end). A zero range or decade count gives 0; the result is saturated.
  int ValuePos(double value, int length) const;
  /// How many major ticks lie from the minimum up to the maximum (at most 20); 0 for a zero
  /// range. Tick i is at `MajorValue(i)`.
  int MajorTickCount() const;
  double MajorValue(int i) const;
};

/// The automatic numbers of a value-range record for data from `data_min` to `data_max`, into
/// the record's `calc_*` fields; numbers the file fixed are copied. The step count is computed
/// directly, so the range always covers the data; a fixed bound of a 100 % chart is divided by
/// 100 once, from the file's number.
void CalcValueRange(_XLS_VALUERANGE* range, double data_min, double data_max, int value_type, int max_major,
                    bool complete);

// The steps of `CalcValueRange`, for drawers that round the bounds their own way. Each works on
// the record's `calc_*` numbers.
/// The data bounds, or the file's fixed ones (divided by 100 on a 100 % chart).
void BeginValueRange(_XLS_VALUERANGE* range, double data_min, double data_max, int value_type);
/// Major and minor units, automatic or fixed (a fixed logarithmic unit is a power of ten).
void FixedUnits(_XLS_VALUERANGE* range, int max_major);
void CalcMajorUnit(_XLS_VALUERANGE* range, int max_major);
void CalcMinorUnit(_XLS_VALUERANGE* range);
/// 10 for a unit below 10, else the largest power of ten not above it.
double CheckScaleValue(double unit);
/// The automatic bounds on whole major units (powers of ten on a logarithmic scale), so that
/// they cover the data however many units away it lies.
void RoundMaxValue(_XLS_VALUERANGE* range);
void RoundMinValue(_XLS_VALUERANGE* range);
/// On a 100 % chart the automatic bounds end at 100 % and -100 %: the rounding past the data
/// would show shares that cannot be.
void HoldPercentBounds(_XLS_VALUERANGE* range, int value_type);
void CalcCrossValue(_XLS_VALUERANGE* range);
/// The crossing value, and whether the numbers are final: fixed bounds, or `complete` data.
void FinishValueRange(_XLS_VALUERANGE* range, bool complete);

}  // namespace zq
