// The order in which a finished page's objects are drawn, from their z-orders.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "hwp/layout/pages.h"

namespace zq {

/// What stacking looks at in a placed object.
struct HwpStackKey {
  HwpLayer layer = HwpLayer::kBody;
  int32_t z_order = 0;
};

/// Fills `order` with indexes into `keys` (given in placement order) in drawing order. Each object
/// in turn goes immediately before the first object already stacked of its layer whose z-order is
/// greater than its own, when its own is at least 1; otherwise it goes at the end. The result is
/// that rule's, found in O(n log n) so that a page of many objects cannot stall layout.
void HwpStackOrder(void* app, std::span<const HwpStackKey> keys, Array<int32_t>* order, int* err);

}  // namespace zq
