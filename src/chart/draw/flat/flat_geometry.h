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

/// The spokes of a radar: spoke k of n lies at k / n of a turn in whole degrees, clockwise from
/// 12 o'clock.
struct RadarSpokes {
  double cx = 0, cy = 0;
  int radius = 0;
  int top = 0;  // of the plot rectangle, where the rim meets spoke 0
  int count = 0;

  /// Direction of spoke k in tenths of a degree (whole degrees, truncated).
  int Angle(int k) const;
  /// The point on spoke k at `offset` from the top of the circle along spoke 0 (0 the rim,
  /// `radius` the centre; beyond the centre the point lies on the spoke's far side).
  FlatPoint At(int k, int offset) const;
};

/// A polyline written into a path in which every run of points on one x collapses to its first,
/// lowest, highest and last point: the same outline and the same filled area, with at most four
/// points a column however many values fall into it. `Flush` before the path is closed or drawn.
class ColumnPath {
 public:
  explicit ColumnPath(_PATH* path) : path_(path) {}
  /// Starts a new sub-path at (x, y).
  void MoveTo(int x, int y, int* err);
  void LineTo(int x, int y, int* err);
  void Flush(int* err);

 private:
  void Emit(int y, int* err);

  _PATH* path_;
  bool pending_ = false, move_ = false;
  int x_ = 0, first_ = 0, low_ = 0, high_ = 0, last_ = 0;
  int emitted_ = 0;  // the y last written into this column
};

}  // namespace zq
