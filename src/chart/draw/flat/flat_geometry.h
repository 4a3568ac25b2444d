// The geometry of scatter, bubble and radar charts: smoothed segments, bubble radii and the
// points on radar spokes. The drawers place values with `ValueScale::ValuePos` and hand the
// positions here.
#pragma once

#include "base/objects/object.h"

namespace zq {

class _PATH;

struct FlatPoint {
  int x = 0, y = 0;
  bool operator==(const FlatPoint&) const = default;
};

/// The segment from p1 to p2 of a line through p0, p1, p2, p3 (p0 = p1 at the start of a line,
/// p3 = p2 at its end): straight, or with `smooth` a cubic curve whose tangents follow the
/// neighbours. Appends to `path`.
void MakeSegment(_PATH* path, FlatPoint p0, FlatPoint p1, FlatPoint p2, FlatPoint p3, bool smooth, int* err);

/// The two control points of the smoothed segment from p1 to p2.
void SmoothControls(FlatPoint p0, FlatPoint p1, FlatPoint p2, FlatPoint p3, FlatPoint* c1, FlatPoint* c2);

/// The radius of a bubble of `size` when the largest bubble has `largest` and the axis is
/// `axis_length` long: its radius, not its area, grows with its size, up to 13 % of the axis.
/// 0 for sizes not above 0, a largest size not above 0, or non-finite numbers; never more
/// than the largest bubble's.
int BubbleRadius(double size, double largest, int axis_length);

/// The spokes of a radar: spoke k of n lies at k / n of a turn, clockwise from 12 o'clock.
struct RadarSpokes {
  double cx = 0, cy = 0;
  int radius = 0;
  int top = 0;  // of the plot rectangle, where the rim meets spoke 0
  int count = 0;

  /// Direction of spoke k in tenths of a degree.
  int Angle(int k) const;
  /// The point on spoke k at `offset` from the top of the circle along spoke 0 (0 the rim,
  /// `radius` the centre; beyond the centre the point lies on the spoke's far side).
  FlatPoint At(int k, int offset) const;
};

}  // namespace zq
