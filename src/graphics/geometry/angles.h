// Angles of drawing: tenths of a degree turning clockwise in the y-down device space.
#pragma once

#include <cmath>

namespace zq {

/// Normalises tenths of a degree to 0..3599.
inline int ExpAngle(int tenths) {
  int a = tenths % 3600;
  return a < 0 ? a + 3600 : a;
}

/// The sine used by the engine's rotations: minus the sine of the angle, so that positive angles turn
/// clockwise on a y-down page.
inline float ExpAngleSin(int tenths) {
  return static_cast<float>(-std::sin(ExpAngle(tenths) * (M_PI / 1800.0)));
}
inline float ExpAngleCos(int tenths) {
  return static_cast<float>(std::cos(ExpAngle(tenths) * (M_PI / 1800.0)));
}

}  // namespace zq
