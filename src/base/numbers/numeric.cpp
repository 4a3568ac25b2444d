/*
 * Computes spreadsheet arithmetic on doubles and hides the last-bit noise that decimal fractions
 * pick up in binary. The rounding functions lean on each other: `ext_approxvalue` scales its
 * argument and calls `ext_round` in mode 0, while the directed modes of `ext_round` go through
 * `ext_approxfloor` and `ext_approxceil` back to `ext_approxvalue`; mode 0 calls none of them,
 * which ends the chain. No state is kept beyond constant tables, and error codes travel in the low
 * word of a NaN.
 */
#include "base/numbers/numeric.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/numbers/saturate.h"

namespace zq {
namespace {

constexpr double kPowers[17] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
constexpr double kInversePowers[17] = {1e0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7, 1e-8,
                                       1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16};
/// Entry k is 9 x 10^-k: what mode 0 adds to absorb binary error at k significant decimals.
constexpr double kTolerance[16] = {0,    0.9,  0.09,  9e-3,  9e-4,  9e-5,  9e-6,  9e-7,
                                   9e-8, 9e-9, 9e-10, 9e-11, 9e-12, 9e-13, 9e-14, 9e-15};

uint64_t Bits(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double FromBits(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Horner's scheme from the highest coefficient down: `c[0]` is the constant term and `n` the
// number of coefficients, so {1, 2, 3} at x = 2 gives (3 * 2 + 2) * 2 + 1 = 17. The tables below
// rely on that order.
double Polynomial(const double* c, int n, double x) {
  double sum = 0;
  for (int i = n - 1; i >= 0; --i) sum = sum * x + c[i];
  return sum;
}

constexpr double kErfcMidD[7] = {1.0,
                                 2.459920701442455,
                                 2.6538397286977573,
                                 1.6187665554387138,
                                 0.5946513112864815,
                                 0.12657941303017795,
                                 0.01253049365494134};
constexpr double kErfcMidN[6] = {0.9999999920497991, 1.3315416393676531, 0.8781158041558818,
                                 0.3318995595782132, 0.0714193832506776, 0.007069408437632531};
constexpr double kErfcHighD[7] = {1.0,
                                  2.751438706763762,
                                  3.3736733465728452,
                                  2.385741947853444,
                                  1.050740046148272,
                                  0.278788439273629,
                                  0.040007296452686136};
constexpr double kErfcHighN[6] = {0.9999211400097144, 1.6235658448936665, 1.2673990145587322,
                                  0.5815285741777412, 0.1572896207428387, 0.022571698291921755};
constexpr double kErfcTailN[5] = {0.5641895835477561, 8.802537461055257, 38.46831037161173,
                                  47.720996587443636, 8.080407290523016};
constexpr double kErfcTailD[5] = {1.0, 16.102091420586902, 75.48435056659548, 112.12387080102602,
                                  37.39975701450408};
constexpr double kErfN[5] = {1.1283791670955126, 0.13589488762727792, 0.04032594885317953,
                             0.0012033938086307946, 6.492545564819044e-05};
constexpr double kErfD[5] = {1.0, 0.45376704178000254, 0.08699362226153859, 0.008497173711686934,
                             0.0003649152806293511};

}  // namespace

int ext_approxequal(double a, double b) {
  // Equality is tested first because the strict comparison fails for two zeros and for equal
  // infinities, whose difference is NaN.
  return a == b || std::fabs(a - b) < std::fabs(a) * 0x1p-48 ? 1 : 0;
}

double ext_approxsub(double a, double b) {
  // Only operands of the same sign can cancel. For 0.3 and 0.1 + 0.2 the difference is about
  // 5.6e-17, under the tolerance of about 1.1e-15, so the result is an exact 0.
  if (((a > 0 && b > 0) || (a < 0 && b < 0)) && ext_approxequal(a, b)) return 0;
  return a - b;
}

double ext_approxadd(double a, double b) {
  if (((a > 0 && b < 0) || (a < 0 && b > 0)) && ext_approxequal(a, -b)) return 0;
  return a + b;
}

double ext_n10exp(int n) {
  if (n >= 0 && n <= 16) return kPowers[n];
  if (n < 0 && n >= -16) return kInversePowers[-n];
  return std::pow(10.0, n);
}

double ext_approxvalue(double x) {
  if (x == 0 || !std::isfinite(x)) return x;
  const double a = std::fabs(x);
  const int m = static_cast<int>(std::floor(std::log10(a)));
  // Leaves 15 digits before the point: 2.9999999999999996 has m = 0, becomes almost 3e14, rounds
  // to 3e14 and divides back to 3, so `ext_approxfloor` gives 3 and not 2.
  const double s = ext_n10exp(14 - m);
  const double product = a * s;
  // For a tiny `x` the scale can overflow; the value then comes back unrounded.
  if (!std::isfinite(product)) return x;
  const double r = ext_round(product, 0, kRoundHalfUpTolerant) / s;
  if (!std::isfinite(r)) return x;
  return x < 0 ? -r : r;
}

double ext_approxfloor(double x) { return std::floor(ext_approxvalue(x)); }
double ext_approxceil(double x) { return std::ceil(ext_approxvalue(x)); }

double ext_round(double x, int digits, int mode) {
  if (x == 0 || std::isnan(x)) return x;
  const bool negative = x < 0;
  double a = std::fabs(x);
  if (digits != 0) {
    // The scale is at most 1e20, so the bound on `a` keeps the product finite. Arguments outside
    // these limits are returned unchanged.
    if (digits < -20 || digits > 20 || a > 1.7976931348623158e288) return x;
    a *= ext_n10exp(digits);
  }
  const double down = std::floor(a);
  switch (mode) {
    case kRoundHalfUpTolerant: {
      // An infinite magnitude has no decimals to keep: the count saturates and floor keeps it.
      const int64_t digits_left = a > 0 ? 15 - int64_t{Saturate(std::floor(std::log10(a)))} : 15;
      // The tolerance shrinks as fewer digits precede the point. 1.005 to 2 digits scales to
      // 100.49999999999999, k is 13, and adding 0.5 + 9e-13 passes 101, which gives 1.01.
      const int k = digits_left > 15 ? 15 : digits_left <= 1 ? 0 : static_cast<int>(digits_left);
      a = std::floor(a + 0.5 + kTolerance[k]);
      break;
    }
    case kRoundDown:
      a = ext_approxfloor(a);
      break;
    case kRoundUp:
      a = ext_approxceil(a);
      break;
    case kRoundFloor:
      // `a` is a magnitude, so the direction flips for negative input: -2.5 becomes 2.5, goes up
      // to 3 and returns as -3.
      a = negative ? ext_approxceil(a) : ext_approxfloor(a);
      break;
    case kRoundCeiling:
      a = negative ? ext_approxfloor(a) : ext_approxceil(a);
      break;
    case kRoundHalfDown:
      a = a - down <= 0.5 ? down : std::ceil(a);
      break;
    case kRoundHalfUp:
      a = a - down < 0.5 ? down : std::ceil(a);
      break;
    case kRoundHalfEven:
      // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
      if (a - down == 0.5)
        a = std::fmod(down, 2) == 0 ? down : down + 1;
      else
        a = std::floor(a + 0.5);
      break;
    default:
      break;
  }
  if (digits != 0) a /= ext_n10exp(digits);
  return negative ? -a : a;
}

double ext_erfc(double x) {
  if (x == 0) return 1;
  const double a = std::fabs(x);
  double r;
  // `ext_erf` calls back here only from 0.65 upward. The two limits must change together, or the
  // functions could call each other without end.
  if (a < 0.65) {
    r = 1 - ext_erf(a);
  } else if (a < 2.2) {
    r = std::exp(-a * a) * Polynomial(kErfcMidN, 6, a) / Polynomial(kErfcMidD, 7, a);
  } else if (a < 6) {
    r = std::exp(-a * a) * Polynomial(kErfcHighN, 6, a) / Polynomial(kErfcHighD, 7, a);
  } else {
    const double y = 1 / (a * a);
    r = std::exp(-a * a) * Polynomial(kErfcTailN, 5, y) / (a * Polynomial(kErfcTailD, 5, y));
  }
  // Uses the symmetry erfc(-a) = 2 - erfc(a).
  return x < 0 ? 2 - r : r;
}

double ext_erf(double x) {
  if (x == 0) return 0;
  const double a = std::fabs(x);
  double r;
  if (a < 1e-10) {
    r = a * 1.1283791670955126;
  } else if (a < 0.65) {
    const double u = a * a;
    r = a * Polynomial(kErfN, 5, u) / Polynomial(kErfD, 5, u);
  } else {
    r = 1 - ext_erfc(a);
  }
  return x < 0 ? -r : r;
}

double ext_expm1(double x) {
  const double e = std::exp(x);
  if (e == 1) return x;
  if (e - 1 == -1) return -1;
  // The rounding error of `e` appears in both e - 1 and log(e) and largely cancels, which keeps
  // the digits that a plain exp(x) - 1 loses near 0. `ext_log1p` uses the same device.
  return (e - 1) * x / std::log(e);
}

double ext_log1p(double x) {
  const double u = 1 + x;
  if (u == 1) return x;
  return std::log(u) * x / (u - 1);
}

// 1 + 2x / (1 - x) equals (1 + x) / (1 - x), the usual argument of the logarithm.
double ext_atanh(double x) { return 0.5 * ext_log1p(2 * x / (1 - x)); }

double ext_acosh(double x) {
  // A NaN whose low word is above 0xFFFF, so `ext_double_error` reports 519 for it.
  if (x < 1) return FromBits(0x7FFFFFFFFFFFFFFFull);
  if (x == 1) return 0;
  if (x < 1.1) {
    // Near 1, x * x - 1 would lose digits; working from t = x - 1 keeps them.
    const double t = x - 1;
    return ext_log1p(t + std::sqrt(t * t + 2 * t));
  }
  if (x < 12500000) return std::log(x + std::sqrt(x * x - 1));
  return std::log(2 * x);
}

double ext_asinh(double x) {
  if (x == 0) return 0;
  const double a = std::fabs(x);
  double r;
  if (a < 0.125)
    r = ext_log1p(a + a * a / (std::sqrt(a * a + 1) + 1));
  else if (a < 12500000)
    r = std::log(a + std::sqrt(a * a + 1));
  else
    r = std::log(2 * a);
  return x < 0 ? -r : r;
}

double ext_hypot(double x, double y) {
  double p = std::fabs(x), q = std::fabs(y);
  if (p < q) std::swap(p, q);
  if (q == 0) return p;
  if (q / p > 2.3e-162 && p < 1.3e154) return p * std::sqrt(1 + (q / p) * (q / p));
  // Here squaring could overflow or underflow. Each pass keeps p * p + q * q constant while `q`
  // shrinks towards 0, so `p` becomes the result: 4e200 and 3e200 give about 4.986e200 after one
  // pass, then close in on 5e200.
  double r = (q / p) * (q / p);
  // Converges in a few steps; the bound only guards against NaN inputs.
  for (int i = 0; i < 64 && 4 + r != 4; ++i) {
    const double s = r / (4 + r);
    p += 2 * s * p;
    q *= s;
    r = (q / p) * (q / p);
  }
  return p;
}

double ext_frexp(double x, int* exponent) {
  *exponent = 0;
  if (x == 0 || !std::isfinite(x)) return x;
  int bias = 0;
  uint64_t bits = Bits(x);
  if (((bits >> 52) & 0x7FF) == 0) {  // subnormal: scale into the normal range first
    bits = Bits(x * 0x1p64);
    bias = -64;
  }
  *exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1022 + bias;
  // Exponent field 1022 puts the mantissa in [0.5, 1) and the sign bit stays: 8 has field 1026, so
  // it yields 0.5 and exponent 4.
  return FromBits((bits & ~(0x7FFull << 52)) | (1022ull << 52));
}

// Reads the sign bit itself, so -0.0 answers 1.
int ext_issign(double x) { return Bits(x) >> 63 ? 1 : 0; }
int ext_isnan(double x) { return std::isnan(x) ? 1 : 0; }
int ext_isinf(double x) { return std::isinf(x) ? 1 : 0; }
double ext_huge_value() { return std::numeric_limits<double>::infinity(); }

uint32_t ext_shift(uint32_t a, int n) {
  if (n == 0) return a;
  // Only the low eight bits of the count matter: 260 shifts by 4, and 256 leaves `a` as it is.
  const int count = (n < 0 ? -n : n) & 0xFF;
  if (count >= 32) return 0;
  return n > 0 ? a << count : a >> count;
}

double ext_create_double_error(uint32_t code) { return FromBits(0x7FFFFFFFull << 32 | code); }

uint32_t ext_double_error(double x) {
  if (std::isinf(x)) return 503;
  if (!std::isnan(x)) return 0;
  const uint32_t low = static_cast<uint32_t>(Bits(x));
  return low <= 0xFFFF ? low : 519;
}

}  // namespace zq
