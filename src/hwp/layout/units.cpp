#include "hwp/layout/units.h"

namespace zq {

namespace {
enum Spacing { kPercent = 0, kFixed = 1, kAdded = 2 };
}

int32_t HwpLineHeight(const HwpParaShape* shape, int32_t height, int32_t size, int32_t grid) {
  if (shape) {
    const int32_t value = shape->line_spacing;
    switch (shape->properties & 3) {
      case kPercent:
        if (value > 100) height += static_cast<int32_t>((int64_t{size} * (value - 100) + 50) / 100);
        break;
      case kFixed:
        height = HUnitToViewunit(value);
        break;
      case kAdded:
        height += HUnitToViewunit(value);
        break;
      default:
        break;
    }
  }
  if (grid >= 1) height = grid * ((height - 1) / grid + 1);
  return height;
}

int32_t HwpLineBaseLine(const HwpParaShape* shape, int32_t baseline, int32_t size) {
  if (shape && (shape->properties & (1u << 8))) return (baseline >> 1) + size * 450 / 1000;
  return baseline;
}

}  // namespace zq
