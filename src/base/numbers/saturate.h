// Doubles become integers only through these: NaN gives 0, and values beyond the range clamp.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zq {

template <class Int = int32_t>
constexpr Int Saturate(double value) {
  if (!(value == value)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (value <= lo) return std::numeric_limits<Int>::min();
  if (value >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

/// Rounds half away from zero, then saturates.
template <class Int = int32_t>
inline Int SaturateRound(double value) {
  return Saturate<Int>(std::round(value));
}

/// A 64-bit product clamped to 32 bits.
constexpr int32_t ClampToInt(int64_t value) {
  return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace zq
