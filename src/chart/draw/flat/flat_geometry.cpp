#include "chart/draw/flat/flat_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numbers/saturate.h"
#include "chart/draw/coord.h"
#include "chart/draw/pie/pie_geometry.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

/// The rise of a control point: a third of the segment where the line runs on straight,
/// else a blend of the segment and its neighbour that keeps the curve from overshooting.
double Rise(int dy, int dy_near, int dy_far, bool straight) {
  if (dy == dy_near || straight) return dy / 3.0;
  if (dy == 0) return 0.1 * dy_near - 0.015 * dy_far;
  return 0.2 * dy + 0.2 * dy_near - 0.05 * dy_far;
}

}  // namespace

void SmoothControls(FlatPoint p0, FlatPoint p1, FlatPoint p2, FlatPoint p3, FlatPoint* c1, FlatPoint* c2) {
  const int64_t dx = int64_t{p2.x} - p1.x;
  const int dy = ClampToInt(int64_t{p2.y} - p1.y);
  const int dy_prev = ClampToInt(int64_t{p1.y} - p0.y);
  const int dy_next = ClampToInt(int64_t{p3.y} - p2.y);
  const double u = Rise(dy, dy_prev, dy_next, p0.x == p1.x);
  const double s = Rise(dy, dy_next, dy_prev, p1.x == p2.x);
  *c1 = {ClampToInt(p1.x + dx / 3), ToCoord(p1.y + std::trunc(u))};
  *c2 = {ClampToInt(p2.x - dx / 3), ToCoord(p2.y - std::trunc(s))};
}

void MakeSegment(_PATH* path, FlatPoint p0, FlatPoint p1, FlatPoint p2, FlatPoint p3, bool smooth, int* err) {
  path->MoveTo(p1.x, p1.y, err);
  if (!smooth) return path->LineTo(p2.x, p2.y, err);
  FlatPoint c1, c2;
  SmoothControls(p0, p1, p2, p3, &c1, &c2);
  path->CurveTo(c1.x, c1.y, c2.x, c2.y, p2.x, p2.y, err);
}

int BubbleRadius(double size, double largest, int axis_length) {
  if (!(size > 0) || !(largest > 0) || !std::isfinite(size) || !std::isfinite(largest)) return 0;
  // No bubble outgrows the largest one, whatever the table says.
  const double ratio = std::min(size / largest, 1.0);
  return ToCoord(std::trunc(axis_length * ratio * 0.13));
}

int RadarSpokes::Angle(int k) const {
  if (count <= 0) return 0;
  return static_cast<int>(int64_t{k % count} * 360 / count) * 10;  // whole degrees
}

FlatPoint RadarSpokes::At(int k, int offset) const {
  // Distance from the centre: the rim at offset 0, the centre at offset radius.
  const double d = cy - (static_cast<double>(top) + offset);
  const int a = Angle(k);
  return {ToCoord(std::trunc(cx + d * PieAngles::Sin(a))), ToCoord(std::trunc(cy - d * PieAngles::Cos(a)))};
}

void ColumnPath::MoveTo(int x, int y, int* err) {
  Flush(err);
  pending_ = move_ = true;
  x_ = x, first_ = low_ = high_ = last_ = y;
}

void ColumnPath::LineTo(int x, int y, int* err) {
  if (pending_ && x == x_) {
    low_ = std::min(low_, y), high_ = std::max(high_, y), last_ = y;
    return;
  }
  Flush(err);
  pending_ = true;
  x_ = x, first_ = low_ = high_ = last_ = y;
}

void ColumnPath::Flush(int* err) {
  if (!pending_ || *err) return;
  pending_ = false;
  if (move_) {
    path_->MoveTo(x_, first_, err);
  } else {
    path_->LineTo(x_, first_, err);
  }
  move_ = false;
  emitted_ = first_;
  // Up and down the column in between cover what the run covered; it adds no area.
  Emit(low_, err);
  Emit(high_, err);
  Emit(last_, err);
}

void ColumnPath::Emit(int y, int* err) {
  if (*err || y == emitted_) return;
  path_->LineTo(x_, y, err);
  emitted_ = y;
}

}  // namespace zq
