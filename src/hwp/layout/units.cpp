/*
 * Derives a line's height and baseline from the paragraph shape; without one, only the grid and
 * the limit alter the height.
 */
#include "hwp/layout/units.h"

#include <algorithm>

namespace zq {

namespace {
enum Spacing { kPercent = 0, kFixed = 1, kAdded = 2 };
}

int32_t HwpLineHeight(const HwpParaShape* shape, int32_t height, int32_t size, int32_t grid) {
  // In 64 bits: a damaged shape may state any spacing.
  int64_t line = height;
  if (shape) {
    const int32_t value = shape->line_spacing;
    switch (shape->properties & 3) {
      case kPercent:
        // Rounds to nearest: size 15 at 130 adds (450 + 50) / 100 = 5.
        if (value > 100) line += (int64_t{size} * (value - 100) + 50) / 100;
        break;
      case kFixed:
        line = HUnitToViewunit(value);
        break;
      case kAdded:
        line += HUnitToViewunit(value);
        break;
      default:
        break;
    }
  }
  line = std::clamp<int64_t>(line, -kHwpLineHeightLimit, kHwpLineHeightLimit);
  // On grid 20, 40 stays 40 and 41 becomes 60.
  if (grid >= 1) line = grid * ((line - 1) / grid + 1);
  // Grid rounding can pass the limit again: 60000 on grid 7 gives 60004.
  return static_cast<int32_t>(std::clamp<int64_t>(line, -kHwpLineHeightLimit, kHwpLineHeightLimit));
}

int32_t HwpLineBaseLine(const HwpParaShape* shape, int32_t baseline, int32_t size) {
  // Baseline 80 at size 100 becomes 40 + 45 = 85.
  if (shape && (shape->properties & (1u << 8))) return (baseline >> 1) + size * 450 / 1000;
  return baseline;
}

}  // namespace zq
