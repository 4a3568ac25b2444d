// What the drawer's files share: the scale cells are drawn at and the clamp that keeps sums of
// lengths inside the device's range.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sheet/draw/sheet_drawer.h"

namespace zq::sheet_draw {

constexpr int kZoom = 10000;  // the drawer works at 100 %; page scaling is the device's zoom

inline int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

}  // namespace zq::sheet_draw
