// Device coordinates from the arithmetic of chart drawers. Every double that becomes a
// coordinate goes through `ToCoord`; every position in chart units goes through `ChartUnits`.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/numbers/saturate.h"

namespace zq {

/// Chart units: positions of titles, legends and plot areas are 1/4200 of the frame's size.
constexpr int kChartUnits = 4200;

/// Coordinates stay within this magnitude, so sums and differences of two of them still fit
/// 32 bits and the device clips them.
constexpr int kCoordLimit = 1 << 28;

/// A computed double as a coordinate: rounded, NaN 0, huge values clamped to the limit.
inline int ToCoord(double value) {
  if (!(value == value)) return 0;
  if (value >= kCoordLimit) return kCoordLimit;
  if (value <= -kCoordLimit) return -kCoordLimit;
  return static_cast<int>(std::lround(value));
}

/// `size` x `units` / 4200, with the product in 64 bits.
constexpr int ChartUnits(int size, int units) { return ClampToInt(int64_t{size} * units / kChartUnits); }

/// `a` x `b` / `c` in 64 bits; 0 when `c` is 0.
constexpr int MulDiv(int a, int b, int c) { return c ? ClampToInt(int64_t{a} * b / c) : 0; }

}  // namespace zq
