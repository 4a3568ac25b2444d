/*
 * Pins the numeric helpers at their edges: near-equal sums, rounding ties, tiny and huge
 * arguments, infinities, NaN and error codes carried inside a double. Several special functions
 * are held to the C++ standard library within a tolerance, while identities such as erf(6) = 1 -
 * erfc(6) must match exactly. The tests share no state.
 */
#include "base/numbers/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace zq {
namespace {

TEST(NumericTest, ApproximateArithmeticAndRounding) {
  // 0.1 + 0.2 is stored as 0.30000000000000004, so a plain subtraction would leave about -5.6e-17.
  EXPECT_EQ(ext_approxsub(0.3, 0.1 + 0.2), 0);
  EXPECT_EQ(ext_approxequal(0, 1e-300), 0);
  EXPECT_EQ(ext_approxadd(0.3, -(0.1 + 0.2)), 0);
  EXPECT_EQ(ext_approxvalue(0.1 + 0.2), 0.3);

  // Mode 7 sends ties to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Mode 1 truncates, yet
  // 0.1 + 0.7, stored just below 0.8, must still give 0.8.
  struct Case {
    double x;
    int digits, mode;
    double want;
  } cases[] = {
      {2.5, 0, 0, 3},      {-2.5, 0, 0, -3}, {2.5, 0, 7, 2},         {3.5, 0, 7, 4},      {2.5, 0, 5, 2},
      {1.005, 2, 0, 1.01}, {1.005, 2, 6, 1}, {1234.5, -2, 0, 1200},  {2.4, 0, 2, 3},      {-2.4, 0, 3, -3},
      {-2.6, 0, 4, -2},    {2.6, 0, 1, 2},   {0.1 + 0.7, 1, 1, 0.8}, {7.45, 1, 99, 7.45},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ext_round(c.x, c.digits, c.mode), c.want) << c.x << " " << c.mode;
  EXPECT_EQ(ext_round(1.23456, 21, 0), 1.23456);
  // Infinities and NaN go through every mode unharmed.
  for (int mode = 0; mode <= 7; ++mode) {
    EXPECT_EQ(ext_round(INFINITY, 0, mode), INFINITY) << mode;
    EXPECT_EQ(ext_round(-INFINITY, 0, mode), -INFINITY) << mode;
    EXPECT_TRUE(std::isnan(ext_round(NAN, 0, mode))) << mode;
  }
  EXPECT_EQ(ext_n10exp(-3), 1e-3);
  EXPECT_EQ(ext_n10exp(20), 1e20);
}

TEST(NumericTest, SpecialFunctions) {
  EXPECT_DOUBLE_EQ(ext_erfc(-1), 2 - ext_erfc(1));
  EXPECT_EQ(ext_erf(6), 1 - ext_erfc(6));
  for (double x : {0.1, 0.5, 1.0, 2.0, 3.0, 5.0, 7.0}) {
    EXPECT_NEAR(ext_erf(x), std::erf(x), 1e-9) << x;
    EXPECT_NEAR(ext_erfc(x) / std::erfc(x), 1, 1e-6) << x;
  }
  EXPECT_TRUE(std::isnan(ext_acosh(0.5)));
  EXPECT_EQ(ext_asinh(-1), -ext_asinh(1));
  EXPECT_NEAR(ext_asinh(0.1), std::asinh(0.1), 1e-15);
  EXPECT_NEAR(ext_acosh(1.05), std::acosh(1.05), 1e-14);
  EXPECT_NEAR(ext_atanh(0.5), std::atanh(0.5), 1e-15);
  EXPECT_NEAR(ext_expm1(1e-10) / std::expm1(1e-10), 1, 1e-12);
  // Squaring 3e300 directly would overflow to infinity.
  EXPECT_DOUBLE_EQ(ext_hypot(3e300, 4e300), 5e300);
  EXPECT_NEAR(ext_hypot(1e-200, 1e-160) / 1e-160, 1, 1e-15);
  EXPECT_TRUE(std::isnan(ext_hypot(NAN, 1)));  // ends: the iteration never meets 4 + NaN == 4
  int e = 0;
  EXPECT_EQ(ext_frexp(8, &e), 0.5);
  EXPECT_EQ(e, 4);
  // The smallest subnormal is 2^-1074, which is 0.5 times 2^-1073.
  EXPECT_EQ(ext_frexp(5e-324, &e), 0.5);
  EXPECT_EQ(e, -1073);
  EXPECT_EQ(ext_frexp(INFINITY, &e), INFINITY);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(ext_issign(-0.0), 1);
}

TEST(NumericTest, ShiftsAndErrorValues) {
  EXPECT_EQ(ext_shift(1, 32), 0u);
  EXPECT_EQ(ext_shift(0x80000000u, -31), 1u);
  // The count wraps at 256, so 259 shifts by 3, while 32 above pushes the bit out.
  EXPECT_EQ(ext_shift(1, 256 + 3), 8u);
  EXPECT_EQ(ext_double_error(ext_create_double_error(502)), 502u);
  EXPECT_EQ(ext_double_error(INFINITY), 503u);
  EXPECT_EQ(ext_double_error(ext_create_double_error(0x10000)), 519u);
  EXPECT_EQ(ext_double_error(ext_create_double_error(0)), 0u);
  EXPECT_EQ(ext_double_error(1.5), 0u);
}

}  // namespace
}  // namespace zq
