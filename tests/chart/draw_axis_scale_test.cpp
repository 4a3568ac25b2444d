// Automatic value ranges, the decade table and the positions of values along an axis.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/draw/axis_scale.h"
#include "chart/model/chart_types.h"

namespace zq {
namespace {

Ref<_XLS_VALUERANGE> Range(int flags, double min = 0, double max = 0, double major = 0) {
  int err = 0;
  return _XLS_VALUERANGE::New(nullptr, min, max, major, 0, 0, flags, &err);
}

TEST(AxisScale, AutomaticRanges) {
  constexpr int kAuto = 31;
  struct Case {
    const char* what;
    double data_min, data_max;
    int flags;
    double fixed_max;
    double major, min, max;
    int type = CHART_VALUE_PLAIN;
  } cases[] = {
      {"0..100", 0, 100, kAuto, 0, 20, 0, 120},
      {"1..4.5", 1, 4.5, kAuto, 0, 1, 0, 5},
      {"all 5", 5, 5, kAuto, 0, 1, 0, 6},
      {"all 0", 0, 0, kAuto, 0, 0.1, 0, 1},
      {"all negative", -5, -1, kAuto, 0, 0.5, -5.5, 1},
      {"fixed maximum", 12, 48, kAuto & ~_XLS_VALUERANGE::kAutoMax, 50, 10, 10, 50},
      // Far below zero: the rounding goes on until the data fits.
      {"far below zero", -1000, -990, kAuto, 0, 2, -1002, 4},
      {"far above a small fixed unit", 0, 1000, kAuto & ~_XLS_VALUERANGE::kAutoMajor, 0, 1, 0, 1001},
      // Shares end at 100 % either way, where plain numbers would round on to 120.
      {"100 % stack", 0, 1, kAuto, 0, 0.2, 0, 1, CHART_VALUE_PERCENT},
      {"100 % stack both ways", -1, 1, kAuto, 0, 0.5, -1, 1, CHART_VALUE_PERCENT},
  };
  for (const Case& c : cases) {
    Ref<_XLS_VALUERANGE> r = Range(c.flags, 0, c.fixed_max, 1);
    CalcValueRange(r.get(), c.data_min, c.data_max, c.type, 10, true);
    EXPECT_NEAR(r->calc_major_unit, c.major, 1e-9) << c.what;
    EXPECT_NEAR(r->calc_minimum, c.min, 1e-9) << c.what;
    EXPECT_NEAR(r->calc_maximum, c.max, 1e-9) << c.what;
    EXPECT_LE(r->calc_minimum, c.data_min) << c.what;
    EXPECT_GE(r->calc_maximum, c.data_max) << c.what;
  }
}

TEST(AxisScale, FileNumbersStayTheFiles) {
  // A 100 % chart with a fixed maximum of 100 works on 1.0, however often it is computed.
  Ref<_XLS_VALUERANGE> r = Range(31 & ~_XLS_VALUERANGE::kAutoMax, 0, 100);
  for (int redraw = 0; redraw < 3; ++redraw) CalcValueRange(r.get(), 0, 0.8, CHART_VALUE_PERCENT, 10, false);
  EXPECT_DOUBLE_EQ(r->calc_maximum, 1.0);
  EXPECT_DOUBLE_EQ(r->maximum, 100);
  EXPECT_FALSE(r->calculated);  // incomplete data: computed again next time

  // Final numbers are not computed again.
  CalcValueRange(r.get(), 0, 0.8, CHART_VALUE_PERCENT, 10, true);
  ASSERT_TRUE(r->calculated);
  CalcValueRange(r.get(), 0, 500, CHART_VALUE_PERCENT, 10, true);
  EXPECT_DOUBLE_EQ(r->calc_maximum, 1.0);
}

TEST(AxisScale, Logarithmic) {
  Ref<_XLS_VALUERANGE> r = Range(31 | _XLS_VALUERANGE::kLog);
  CalcValueRange(r.get(), 3, 5000, CHART_VALUE_PLAIN, 10, true);
  EXPECT_DOUBLE_EQ(r->calc_major_unit, 10);
  EXPECT_DOUBLE_EQ(r->calc_minimum, 1);
  EXPECT_DOUBLE_EQ(r->calc_maximum, 10000);
  EXPECT_DOUBLE_EQ(r->calc_cross_at, 1);
  EXPECT_DOUBLE_EQ(CheckScaleValue(50), 10);
  EXPECT_DOUBLE_EQ(CheckScaleValue(2500), 1000);
  EXPECT_DOUBLE_EQ(CheckScaleValue(0), 10);

  ValueScale s;
  s.SetValueRange(*r);
  EXPECT_EQ(s.MajorTickCount(), 5);
  const int kLength = 4000;
  struct Case {
    double value;
    int pos;
  } cases[] = {{1, 0}, {10, 1000}, {100, 2000}, {10000, 4000}, {50, 1698}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(s.ValuePos(c.value, kLength), c.pos) << c.value;
  EXPECT_LT(s.ValuePos(0.5, kLength), 0);  // below the axis, where the clip hides it
  EXPECT_LT(s.ValuePos(0, kLength), 0);
}

TEST(AxisScale, DecadeTable) {
  struct Case {
    int i, want;
  } cases[] = {{0, 0}, {1, 41}, {2, 79}, {10, 301}, {40, 698}, {89, 995}, {90, 999}, {-4, 0}, {500, 999}};
  for (const Case& c : cases) EXPECT_EQ(ScaleValue(c.i), c.want) << c.i;
  EXPECT_EQ(ScaleValue(0.4), 698);
  EXPECT_EQ(ScaleValue(NAN), 0);
}

TEST(AxisScale, LinearPositionsAndCrossing) {
  // 0..100 with major 20: six ticks; a zero range places nothing.
  Ref<_XLS_VALUERANGE> r = Range(0, 0, 100, 20);
  CalcValueRange(r.get(), 0, 90, CHART_VALUE_PLAIN, 10, true);
  ValueScale s;
  s.SetValueRange(*r);
  EXPECT_EQ(s.MajorTickCount(), 6);
  EXPECT_EQ(s.ValuePos(50, 1000), 500);
  EXPECT_EQ(s.ValuePos(1e300, 1000), 1 << 28);
  EXPECT_EQ(s.ValuePos(NAN, 1000), 0);
  s.reversed = true;
  EXPECT_EQ(s.ValuePos(25, 1000), 750);

  // The crossing and the bar base stay inside the range.
  Ref<_XLS_VALUERANGE> high = Range(0, 50, 100, 10);
  CalcValueRange(high.get(), 60, 70, CHART_VALUE_PLAIN, 10, true);
  s.SetValueRange(*high);
  EXPECT_DOUBLE_EQ(s.cross_pos, 50);
  EXPECT_DOUBLE_EQ(s.base_value, 50);
  Ref<_XLS_VALUERANGE> low = Range(0, -100, -50, 10);
  CalcValueRange(low.get(), -70, -60, CHART_VALUE_PLAIN, 10, true);
  s.SetValueRange(*low);
  EXPECT_DOUBLE_EQ(s.cross_pos, -50);
  EXPECT_DOUBLE_EQ(s.base_value, -50);

  ValueScale flat;
  Ref<_XLS_VALUERANGE> zero = Range(0, 5, 5, 1);
  CalcValueRange(zero.get(), 5, 5, CHART_VALUE_PLAIN, 10, true);
  flat.SetValueRange(*zero);
  EXPECT_EQ(flat.ValuePos(5, 1000), 0);
  EXPECT_EQ(flat.MajorTickCount(), 0);
}

}  // namespace
}  // namespace zq
