/*
 * Derives an axis's bounds, units and crossing from the data limits and then turns values into
 * positions along it. Control runs in a fixed order: starting bounds, units, rounding of the
 * automatic bounds to those units, the percent limit, and last the crossing, which may copy the
 * finished maximum. The steps share nothing but the record's `calc_*` fields, so each relies on
 * what the earlier ones wrote there. `SetValueRange` copies those fields into a `ValueScale`, so
 * the record has to be computed before positions or ticks are asked for.
 */
#include "chart/draw/axis_scale.h"

#include <algorithm>
#include <cmath>

#include "chart/draw/coord.h"
#include "chart/model/chart_types.h"

namespace zq {
namespace {

constexpr int kDecadeTable[] = {
#include "chart/draw/decade_table.inc"
};
constexpr int kDecadeEntries = static_cast<int>(sizeof(kDecadeTable) / sizeof(kDecadeTable[0]));
static_assert(kDecadeEntries == 91);

// Bounds of the counting loops: enough for any axis that can be drawn, and an end for infinite
// or not-a-number data.
constexpr int kMaxCountedSteps = 20;
constexpr int kMaxLogMinorSteps = 80;
constexpr int kMaxDecades = 308;
constexpr int kFitAttempts = 3;
constexpr int kMaxLogSteps = 300;

bool Usable(double step) { return step > 0 && std::isfinite(step); }

// The number of steps of `step` from `from` that first passes `to` (at least one), computed
// directly so that a bound rounded by it covers data however far away it lies.
double StepsPast(double from, double step, double to) {
  // A value exactly on a step still goes one further: from 5 by 5, both 10 and 12 give n = 2, that
  // is 15.
  double n = std::floor((to - from) / step) + 1;
  // The negated test also turns a not-a-number quotient into 1.
  if (!(n >= 1)) n = 1;
  // The division can round across a whole number, so the result is checked by multiplying back and
  // moved by one step either way.
  if (from + n * step <= to) n += 1;
  if (n > 1 && from + (n - 1) * step > to) n -= 1;
  return n;
}

// How many additions (or multiplications) of `step` take `from` to at least `to`, at most `limit`.
int CountSteps(double from, double step, double to, bool multiply, bool strictly_past, int limit) {
  int count = 0;
  double v = from;
  // From 0 by 5 to 10 this gives 2 steps, or 3 when `strictly_past`. A not-a-number operand fails
  // the comparison and ends the loop at once; an infinite `to` runs to `limit`.
  while (count < limit && (strictly_past ? v <= to : v < to)) {
    v = multiply ? v * step : v + step;
    ++count;
  }
  return count;
}

double Percent(double v, int value_type) { return value_type == CHART_VALUE_PERCENT ? v / 100 : v; }

}  // namespace

int ScaleValue(int tenths) { return kDecadeTable[std::clamp(tenths, 0, kDecadeEntries - 1)]; }

int ScaleValue(double fraction) { return ScaleValue(Saturate<int>(fraction * 100)); }

// ---- Computing a record's numbers

void BeginValueRange(_XLS_VALUERANGE* r, double data_min, double data_max, int value_type) {
  const bool auto_min = r->Has(_XLS_VALUERANGE::kAutoMin), auto_max = r->Has(_XLS_VALUERANGE::kAutoMax);
  r->calc_minimum = auto_min ? data_min : Percent(r->minimum, value_type);
  r->calc_maximum = auto_max ? data_max : Percent(r->maximum, value_type);
}

void CalcMajorUnit(_XLS_VALUERANGE* r, int max_major) {
  const double lo = r->calc_minimum, hi = r->calc_maximum;
  if (r->Has(_XLS_VALUERANGE::kLog)) {
    double major = 10;
    // Very large data starts with a larger factor, because the loop below raises it at most three
    // times: for hi = 1e16 the start is 1000.
    for (int i = 0; i < 300 && major <= hi / 1e14; ++i) major *= 10;
    // A logarithmic scale has no zero or negative values; `RoundMinValue` puts such a minimum at 1
    // too.
    const double start = lo <= 0 ? 1 : lo;
    for (int attempt = 0; attempt < kFitAttempts; ++attempt) {
      if (CountSteps(start, major, hi, true, true, kMaxCountedSteps) <= max_major) break;
      major *= 10;
    }
    r->calc_major_unit = major;
    return;
  }
  // Positive data with an automatic minimum gets an axis from zero, so the unit is sized from
  // there. Data 3 to 47 gives span 9.4, hence unit 5, and the maximum is later rounded to 50.
  const double base = r->Has(_XLS_VALUERANGE::kAutoMin) && lo > 0 ? 0 : lo;
  double top = hi, span = (hi - base) / 5;
  // All-zero data would give a zero span. These values lead to unit 0.1 when ten steps are
  // allowed, and automatic bounds then become 0 to 1.
  if (hi == base && base == 0) top = 0.9, span = 0.1;
  if (!Usable(span) && span != 0) span = 1;  // infinite or inverted data: any unit ends the loops
  double power = 1;
  if (span >= 1) {
    for (int i = 0; i < 309 && span >= 10; ++i) span /= 10, power *= 10;
  } else {
    // Equal data away from zero, such as -5 to -5, has no span; scaling zero up would run the loop
    // to its end and leave a vanishing `power`.
    if (span == 0) span = 0.1;
    // The limit is 0.9 rather than 1 so that a span a rounding error short of 1 is not scaled up
    // once more into the next smaller decade.
    for (int i = 0; i < 308 && span < 0.9; ++i) span *= 10, power /= 10;
  }
  int m = span >= 3 ? 5 : span >= 2 ? 2 : 1;
  // The sequence 1, 2, 5, 10, 20, 50, ...: the third change is kept without a further test.
  for (int change = 0; change < kFitAttempts; ++change) {
    if (CountSteps(lo, m * power, top, false, true, kMaxCountedSteps) <= max_major) break;
    if (m == 5) {
      m = 1, power *= 10;
    } else {
      m = m == 1 ? 2 : 5;
    }
  }
  r->calc_major_unit = m * power;
}

void CalcMinorUnit(_XLS_VALUERANGE* r) {
  r->calc_minor_unit = r->Has(_XLS_VALUERANGE::kLog) ? r->calc_major_unit : r->calc_major_unit / 5;
}

double CheckScaleValue(double unit) {
  // Written as a negation so that not-a-number gives 10 as well. Below, 5000 is divided twice and
  // yields 1000.
  if (!(unit >= 10)) return 10;
  double power = 10;
  for (int i = 0; i < 307 && unit >= 100; ++i) unit /= 10, power *= 10;
  return power;
}

void RoundMaxValue(_XLS_VALUERANGE* r) {
  double& max = r->calc_maximum;
  if (r->Has(_XLS_VALUERANGE::kLog)) {
    if (max == 0) max = 1;
    double v = 1;
    // Stops at the first power of ten not below the maximum: 350 becomes 1000, while 100 stays
    // 100, unlike the linear case, which goes past the data.
    for (int i = 0; i < kMaxDecades && v < max; ++i) v *= 10;
    max = v;
    return;
  }
  const double major = r->calc_major_unit, min = r->calc_minimum;
  if (!Usable(major)) return;
  // With an automatic minimum the result is a multiple of the unit, at least two units. From a
  // fixed minimum the steps are counted from that bound, so the maximum falls on a tick.
  const double start = r->Has(_XLS_VALUERANGE::kAutoMin) ? major : min;
  if (max == min && min == 0) max = 9 * major;
  if (!std::isfinite(max) || !std::isfinite(start)) return;
  max = start + StepsPast(start, major, max) * major;
}

void RoundMinValue(_XLS_VALUERANGE* r) {
  double& min = r->calc_minimum;
  if (r->Has(_XLS_VALUERANGE::kLog)) {
    if (!(min > 0)) min = 1;
    double v = 1;
    for (int i = 0; i < kMaxDecades && v > min; ++i) v /= 10;
    min = v;
    return;
  }
  const double major = r->calc_major_unit;
  double start = 0;
  if (r->Has(_XLS_VALUERANGE::kAutoMax)) {
    if (min >= 0) {
      min = 0;
      return;
    }
  } else {
    // Counting down from a fixed maximum keeps that bound a whole number of units from the
    // minimum: 50 by 5 with data from 3 gives 0.
    start = r->calc_maximum;
  }
  if (!Usable(major) || !std::isfinite(min) || !std::isfinite(start)) return;
  // Steps down from `start` until the result lies below the minimum: the mirror of the maximum.
  min = start - StepsPast(-start, major, -min) * major;
}

void HoldPercentBounds(_XLS_VALUERANGE* r, int value_type) {
  if (value_type != CHART_VALUE_PERCENT || r->Has(_XLS_VALUERANGE::kLog)) return;
  // Has to follow the rounding: shares up to 1 with unit 0.2 are rounded to 1.2 and brought back
  // to 1 here.
  if (r->Has(_XLS_VALUERANGE::kAutoMax) && r->calc_maximum > 1) r->calc_maximum = 1;
  if (r->Has(_XLS_VALUERANGE::kAutoMin) && r->calc_minimum < -1) r->calc_minimum = -1;
}

void CalcCrossValue(_XLS_VALUERANGE* r) {
  if (r->Has(_XLS_VALUERANGE::kCrossMax)) {
    r->calc_cross_at = r->calc_maximum;
  } else {
    r->calc_cross_at = r->Has(_XLS_VALUERANGE::kLog) ? 1 : 0;
  }
}

void FixedUnits(_XLS_VALUERANGE* r, int max_major) {
  const bool log = r->Has(_XLS_VALUERANGE::kLog);
  if (r->Has(_XLS_VALUERANGE::kAutoMajor)) {
    CalcMajorUnit(r, max_major);
  } else {
    r->calc_major_unit = log ? CheckScaleValue(r->major_unit) : r->major_unit;
  }
  if (r->Has(_XLS_VALUERANGE::kAutoMinor)) {
    CalcMinorUnit(r);
  } else {
    r->calc_minor_unit = log ? CheckScaleValue(r->minor_unit) : r->minor_unit;
    // A fixed minor unit above the major one raises the major: 5 with a minor of 8 becomes 8.
    r->calc_major_unit = std::max(r->calc_major_unit, r->calc_minor_unit);
  }
}

void CalcValueRange(_XLS_VALUERANGE* range, double data_min, double data_max, int value_type, int max_major,
                    bool complete) {
  // A finished record keeps its numbers; one computed from incomplete data is worked out again at
  // the next call.
  if (!range || range->calculated) return;
  BeginValueRange(range, data_min, data_max, value_type);
  FixedUnits(range, max_major);
  if (range->Has(_XLS_VALUERANGE::kAutoMax)) RoundMaxValue(range);
  if (range->Has(_XLS_VALUERANGE::kAutoMin)) RoundMinValue(range);
  HoldPercentBounds(range, value_type);
  FinishValueRange(range, complete);
}

void FinishValueRange(_XLS_VALUERANGE* r, bool complete) {
  if (r->Has(_XLS_VALUERANGE::kAutoCross)) {
    CalcCrossValue(r);
  } else {
    r->calc_cross_at = r->cross_at;
  }
  // With both bounds fixed the data does not enter the numbers, so they are final even while the
  // data is incomplete.
  const bool fixed = !r->Has(_XLS_VALUERANGE::kAutoMin) && !r->Has(_XLS_VALUERANGE::kAutoMax);
  r->calculated = fixed || complete;
}

// ---- Drawing with a record

void ValueScale::SetValueRange(const _XLS_VALUERANGE& r, int value_type) {
  minimum = r.calc_minimum;
  maximum = r.calc_maximum;
  major_unit = r.calc_major_unit;
  minor_unit = r.calc_minor_unit;
  cross_value = r.calc_cross_at;
  range = maximum - minimum;
  reversed = r.Has(_XLS_VALUERANGE::kReverse);
  logarithmic = r.Has(_XLS_VALUERANGE::kLog);
  const double lo = std::min(minimum, maximum), hi = std::max(minimum, maximum);
  // `std::clamp` needs ordered limits, hence `lo` and `hi` instead of the bounds themselves, which
  // a record may hold inverted.
  const auto inside = [&](double v) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; };
  major_count = minor_count = 0;
  if (!logarithmic) {
    cross_pos = inside(cross_value);
    base_value = inside(minimum > 0 ? minimum : 0);
    if (Usable(major_unit)) {
      major_count = CountSteps(minimum, major_unit, maximum, false, false, kMaxCountedSteps);
      if (Usable(minor_unit))
        minor_count = CountSteps(0, minor_unit, major_unit, false, false, kMaxCountedSteps);
    }
    return;
  }
  cross_pos = inside(std::max(minimum, value_type == CHART_VALUE_PERCENT ? 0.01 : 1.0));
  base_value = inside(minimum);
  if (minimum > 0 && major_unit > 1)
    major_count = CountSteps(minimum, major_unit, maximum, true, false, kMaxCountedSteps);
  // On a logarithmic axis this counts minor factors over the whole axis, not per major interval,
  // and `ValuePos` divides the length by it: 1 to 1000 by tens gives 3.
  if (minimum > 0 && minor_unit > 1)
    minor_count = CountSteps(minimum, minor_unit, maximum, true, false, kMaxLogMinorSteps);
}

int ValueScale::ValuePos(double value, int length) const {
  int64_t p = 0;
  if (!logarithmic) {
    if (range == 0 || !std::isfinite(range)) return 0;
    p = ToCoord(length * ((value - minimum) / range));
  } else {
    if (minor_count <= 0 || !(minimum > 0) || !(minor_unit > 1) || !std::isfinite(value)) return 0;
    // n whole steps of the minor factor from the minimum, b the step boundary above the value.
    int n = 0;
    double b = minimum;
    // Example: minimum 1, factor 10, three steps, length 300, value 50. The loop ends with n = 1
    // and b = 100, so the position is 100 plus the table's share, for 0.5 - 0.1, of a step of 100.
    if (value >= minimum) {
      while (n < kMaxLogSteps) {
        b *= minor_unit;
        ++n;
        if (b > value) {
          --n;
          break;
        }
      }
    } else {
      // Below the minimum n counts down: 0.5 under a minimum of 1 gives n = -1 and b back at 1.
      // Zero and negative values have no place here and run to the loop's limit, far off the low
      // end.
      n = -1;
      for (;;) {
        b /= minor_unit;
        if (b < value) break;
        if (--n <= -kMaxLogSteps) break;
      }
      b *= minor_unit;
    }
    const int64_t step = length / minor_count;
    p = int64_t{n} * length / minor_count + step * ScaleValue(value / b - 0.1) / 1000;
  }
  // Clamped while still 64 bits wide, before the reversal and the narrowing to `int`.
  p = std::clamp<int64_t>(p, -kCoordLimit, kCoordLimit);
  return static_cast<int>(reversed ? int64_t{length} - p : p);
}

int ValueScale::MajorTickCount() const {
  if (range == 0 || !Usable(major_unit)) return 0;
  if (logarithmic && !(major_unit > 1 && minimum > 0)) return 0;
  int count = 0;
  // Without the slack rounding could lose the last tick: 3 * 0.1 comes out slightly above 0.3.
  const double slack = std::fabs(range) * 1e-9;
  for (double v = minimum; count < kMaxCountedSteps && v <= maximum + slack; v = MajorValue(count)) ++count;
  return count;
}

double ValueScale::MajorValue(int i) const {
  // Computed from the index, not by repeated addition, so errors do not build up from tick to
  // tick.
  return logarithmic ? minimum * std::pow(major_unit, i) : minimum + i * major_unit;
}

}  // namespace zq
