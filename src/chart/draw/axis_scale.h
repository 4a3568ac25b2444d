// The value scale of an axis while a chart is drawn: the bounds, units and crossing that the
// drawer works with, derived from a value-range record and the series table. Every drawer turns
// values into positions and steps its ticks through this one class.
#pragma once

#include <cstdint>

#include "chart/model/format_records.h"

namespace zq {

/// Thousandths of a decade of 1 + i / 10 (i = 0..90); the last entry is 999.
int ScaleValue(int tenths);
/// Thousandths of a decade for a position `fraction` (0..1) within a decade.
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
  /// the crossing position and the base value.
  void SetValueRange(const _XLS_VALUERANGE& range);
  /// The offset of `value` from the low end of an axis `length` long (reversed axes measure from
  /// the other end). A zero range or decade count gives 0; the result is saturated.
  int ValuePos(double value, int length) const;
  /// The value of major tick i (0..major_count) and of minor tick j after it.
  double MajorValue(int i) const;
  double MinorValue(int i, int j) const;
};

/// The automatic numbers of a value-range record for data from `data_min` to `data_max`, into
/// the record's `calc_*` fields; numbers the file fixed are copied. The step count is computed
/// directly, so the range always covers the data; a fixed bound of a 100 % chart is divided by
/// 100 once, from the file's number.
void CalcValueRange(_XLS_VALUERANGE* range, double data_min, double data_max, int value_type, int max_major,
                    bool complete);

}  // namespace zq
