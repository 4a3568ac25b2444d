// Double-precision functions for spreadsheet arithmetic, giving the results a user expects from
// decimal numbers held in binary: approximate comparison, rounding in eight modes, rounding to
// 15 significant digits, exact powers of ten, the error function, inverse hyperbolic functions,
// and the error values that formulas carry inside a NaN.
#pragma once

#include <cstdint>

namespace zq {

/// 1 when a == b or they differ by less than |a| x 2^-48 (the tolerance follows `a` only).
int ext_approxequal(double a, double b);
double ext_approxsub(double a, double b);
double ext_approxadd(double a, double b);
/// 10^n, from exact tables for -16..16.
double ext_n10exp(int n);

/// Rounding modes of `ext_round`.
enum RoundMode : int {
  kRoundHalfUpTolerant = 0,  // half away from zero, absorbing binary error
  kRoundDown = 1,            // toward zero
  kRoundUp = 2,              // away from zero
  kRoundFloor = 3,
  kRoundCeiling = 4,
  kRoundHalfDown = 5,  // half toward zero
  kRoundHalfUp = 6,    // half away from zero, exact
  kRoundHalfEven = 7,
};
/// `x` rounded to `digits` decimals (negative: tens, hundreds...).
double ext_round(double x, int digits, int mode);
/// `x` rounded to 15 significant digits.
double ext_approxvalue(double x);
double ext_approxfloor(double x);
double ext_approxceil(double x);

double ext_erf(double x);
double ext_erfc(double x);
double ext_expm1(double x);
double ext_log1p(double x);
double ext_atanh(double x);
double ext_acosh(double x);
double ext_asinh(double x);
/// sqrt(x^2 + y^2) without overflow.
double ext_hypot(double x, double y);
/// Mantissa in [0.5, 1) and binary exponent; 0, infinity and NaN come back with exponent 0.
double ext_frexp(double x, int* exponent);
int ext_issign(double x);
int ext_isnan(double x);
int ext_isinf(double x);
double ext_huge_value();
/// `a` shifted left by n (n > 0) or logically right by -n; counts 32-255 give 0.
uint32_t ext_shift(uint32_t a, int n);

/// A formula error value: a NaN with 0x7FFFFFFF in its high word and `code` in its low word.
double ext_create_double_error(uint32_t code);
/// 0 for a finite value, 503 for an infinity, the code of an error value (519 beyond 0xFFFF).
uint32_t ext_double_error(double x);

}  // namespace zq
