/*
 * Turns shares into angles in tenths of a degree, measures how far a slice can move outwards, and
 * builds slice outlines and the layouts of split pies in integer coordinates. An outline is built
 * upright, with its centre line pointing up and the explosion as a plain upward shift, and is then
 * rotated about the unmoved centre. The outline makers take both the explosion limit and the
 * radius scale from PieRoom, so the scale must be set before they are called.
 */
#include "chart/draw/pie/pie_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "chart/draw/coord.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

constexpr int kTurn = 3600;
/// The explosion limit is sampled every half degree across the slice.
constexpr int kSampleStep = 5;

int Norm(int64_t angle) { return static_cast<int>(((angle % kTurn) + kTurn) % kTurn); }

int Truncate(double v) { return Saturate(v); }

/// `value` percent of `length`, in 64 bits.
int Percent(int64_t length, int64_t value) { return ClampToInt(length * value / 100); }

}  // namespace

// ---- Angles

int PieAngles::Angle(double share, int first) {
  // A share of 1 lands on the first angle again, just like a share of 0, so callers need the share
  // itself to tell a full turn from an empty slice.
  return Norm(int64_t{Saturate(share * kTurn)} % kTurn + first);
}

// An end at or before the start is taken to lie in the next turn. From 3000 to 600 the span is
// 1200 and the centre 0; equal ends mean a full turn, so 900 and 900 give 2700.
int PieAngles::Center(int a, int b) {
  const int64_t span = b > a ? int64_t{b} - a : int64_t{b} + kTurn - a;
  return Norm(a + span / 2);
}

// Measured clockwise from a to b, so the order matters: 3450 to 150 is 300, but 150 to 3450 is
// 3300.
int PieAngles::Distance(int a, int b) {
  const int64_t to = b < a ? int64_t{b} + kTurn : b;
  return Norm(to - a);
}

// The engine's table gives the sine of the negated angle.
double PieAngles::Sin(int angle) { return -_StdLib::exp_angle2sin(Norm(angle)); }
double PieAngles::Cos(int angle) { return _StdLib::exp_angle2cos(Norm(angle)); }

// Angle 0 points up and y grows downwards, hence the minus before the cosine; 900 points right.
PiePoint PointAt(double cx, double cy, double r, int angle) {
  return {Truncate(cx + r * PieAngles::Sin(angle)), Truncate(cy - r * PieAngles::Cos(angle))};
}

// ---- Room for explosion

double PieRoom::ScaleFor(int percent) { return 100.0 / (std::max(percent, 0) + 100.0); }

// Follows a ray from the centre and takes the nearest side it meets. Sides almost parallel to the
// ray are left out to avoid dividing by nearly zero, and a centre outside the room has no
// distance.
int PieRoom::BorderDistance(int cx, int cy, int angle) const {
  if (cx < left || cx > right || cy < top || cy > bottom) return 0;
  const double dx = PieAngles::Sin(angle), dy = -PieAngles::Cos(angle);
  double t = HUGE_VAL;
  if (dx > 1e-12) t = std::min(t, (right - cx) / dx);
  if (dx < -1e-12) t = std::min(t, (left - cx) / dx);
  if (dy > 1e-12) t = std::min(t, (bottom - cy) / dy);
  if (dy < -1e-12) t = std::min(t, (top - cy) / dy);
  return t == HUGE_VAL ? 0 : Truncate(t);
}

int PieRoom::AvailableExplosion(int cx, int cy, int r, int percent, int start, int end) const {
  if (percent <= 0) return 0;  // nothing asked: nothing to measure
  const int64_t stop = end <= start ? int64_t{end} + kTurn : end;
  const int centre = PieAngles::Center(start, static_cast<int>(stop));
  const int half = PieAngles::Distance(centre, Norm(stop));
  // The sampled sector is narrower than the slice: with 25 percent and a half width of 450, delta
  // is 360.
  const int delta = Truncate(100.0 / (percent + 100.0) * half);
  int nearest = INT32_MAX;
  for (int64_t a = int64_t{centre} - delta;; a += kSampleStep) {
    // Pulls the last step back onto the edge, so both edges are sampled and the exact comparison
    // below ends the loop.
    if (a > centre + delta) a = centre + delta;
    nearest = std::min(nearest, BorderDistance(cx, cy, Norm(a)));
    if (a == centre + delta) break;
  }
  const int m = Truncate(r * radius_scale);
  if (int64_t{m} + int64_t{percent} * m / 100 < nearest) return percent;
  if (m <= 0) return 0;
  // The gap between rim and border, as a percentage of the scaled radius. With m = 80 and a border
  // at 90, a request for 25 percent is cut to 12.
  return ClampToInt(int64_t{std::max(nearest - m, 0)} * 100 / m);
}

// ---- Outlines

SliceRim MakePie(_PATH* path, const PieRoom& room, int cx, int cy, int r, int percent, int start, int end,
                 int* err) {
  const int e = room.AvailableExplosion(cx, cy, r, percent, start, end);
  const int m = Truncate(r * room.radius_scale);
  const int o = Percent(m, e);
  const int t = PieAngles::Center(start, end);
  const int a = PieAngles::Distance(t, start);
  int k = PieAngles::Distance(t, end);
  const int apex_y = cy - o;
  const PiePoint p = PointAt(cx, apex_y, m, a);
  const PiePoint q = PointAt(cx, apex_y, m, k);
  SliceRim rim;
  path->MoveTo(cx, apex_y, err);
  // Must be tested before the rim points are compared, because they coincide for a full circle
  // too.
  if (a == k) {
    k = a + kTurn;  // one slice is the whole pie
  } else if (p == q) {
    // Both ends of the arc fall on the same coordinates, so the slice shrinks to a line from its
    // apex.
    path->LineTo(p.x, p.y, err);
    rim.line = true;
  }
  if (!rim.line) {
    path->LineTo(p.x, p.y, err);
    path->EllipseTo(cx, apex_y, m, m, a, k, err);
    path->LineTo(q.x, q.y, err);
    path->Close(err);
  }
  path->ExpRotate(cx, cy, t);
  // Where the rim points went with the turn.
  auto turned = [&](PiePoint v) {
    // Repeats the path's rotation for the two rim points, which DrawFirstPie uses as connector
    // starts. At t = 900 a point straight above the centre moves to its right.
    const double x = v.x - cx, y = v.y - cy;
    const double s = PieAngles::Sin(t), c = PieAngles::Cos(t);
    return PiePoint{Truncate(c * x - s * y + cx), Truncate(s * x + c * y + cy)};
  };
  rim.start = turned(p);
  rim.end = rim.line ? rim.start : turned(q);
  return rim;
}

SliceRim MakePieLine(_PATH* path, const PieRoom& room, int cx, int cy, int r, int percent, int angle,
                     int* err) {
  const int e = room.AvailableExplosion(cx, cy, r, percent, angle, angle);
  const int m = Truncate(r * room.radius_scale);
  const int o = Percent(m, e);
  path->MoveTo(cx, cy - o, err);
  path->LineTo(cx, cy - o - m, err);
  path->ExpRotate(cx, cy, angle);
  SliceRim rim;
  rim.line = true;
  rim.start = rim.end = PointAt(cx, cy, o + m, angle);
  return rim;
}

void MakeDoughnut(_PATH* path, const PieRoom& room, int cx, int cy, int r, double inner, double outer,
                  int percent, int start, int end, int* err) {
  const int e = room.AvailableExplosion(cx, cy, r, percent, start, end);
  const double big = r * room.radius_scale;
  const int o = Truncate(big * e / 100.0);
  const int ri = Truncate(big * inner / 100.0), ro = Truncate(big * outer / 100.0);
  const int t = PieAngles::Center(start, end);
  const int a = PieAngles::Distance(t, start);
  int k = PieAngles::Distance(t, end);
  const int oy = cy - o;
  const PiePoint pi = PointAt(cx, oy, ri, a), qi = PointAt(cx, oy, ri, k), qo = PointAt(cx, oy, ro, k);
  if (a == k) {
    k = a + kTurn;
  } else if (pi == qi) {
    path->MoveTo(pi.x, pi.y, err);
    path->LineTo(qo.x, qo.y, err);
    path->ExpRotate(cx, cy, t);
    return;
  }
  path->MoveTo(pi.x, pi.y, err);
  path->EllipseTo(cx, oy, ri, ri, a, k, err);
  path->LineTo(qo.x, qo.y, err);
  // Running the outer arc backwards makes the ring piece one continuous loop without crossing
  // lines.
  path->ReverseEllipseTo(cx, oy, ro, ro, a, k, err);
  path->LineTo(pi.x, pi.y, err);
  path->Close(err);
  path->ExpRotate(cx, cy, t);
}

void MakeDoughnutLine(_PATH* path, const PieRoom& room, int cx, int cy, int r, double inner, double outer,
                      int percent, int angle, int* err) {
  const int e = room.AvailableExplosion(cx, cy, r, percent, angle, angle);
  const double big = r * room.radius_scale;
  const int o = Truncate(big * e / 100.0);
  path->MoveTo(cx, cy - o - Truncate(big * inner / 100.0), err);
  path->LineTo(cx, cy - o - Truncate(big * outer / 100.0), err);
  path->ExpRotate(cx, cy, angle);
}

// ---- Split pies

BarOfPieLayout LayOutBarOfPie(int x, int y, int width, int height, int gap, int second_size) {
  gap = std::max(gap, 0);
  second_size = std::max(second_size, 0);
  // The width is divided into units: 400 for the pie's diameter, twice second_size for the bar,
  // and the gap. A width of 700 with gap 100 and size 100 gives radius 200, bar width 200 and 100
  // between them.
  const int64_t g = int64_t{gap} + 2 * int64_t{second_size} + 400;
  BarOfPieLayout l;
  l.radius = ClampToInt(int64_t{width} * 200 / g);
  l.cx = x + l.radius;
  l.cy = y + height / 2;
  l.bar_width = ClampToInt(int64_t{width} * (2 * int64_t{second_size}) / g);
  l.bar_left = x + width - l.bar_width;
  l.bar_height = ClampToInt(2 * int64_t{l.bar_width});
  l.bar_top = ClampToInt(y + (int64_t{height} - l.bar_height) / 2);
  return l;
}

PieOfPieLayout LayOutPieOfPie(int x, int y, int width, int height, int gap, int second_size) {
  gap = std::max(gap, 0);
  second_size = std::max(second_size, 0);
  // Here the first pie's diameter takes 200 units. A width of 450 with gap 100 and size 75 gives
  // radii of 100 and 75.
  const int64_t g = int64_t{gap} + 2 * int64_t{second_size} + 200;
  PieOfPieLayout l;
  l.cy = y + height / 2;
  l.first_radius = ClampToInt(int64_t{width} * 100 / g);
  l.first_cx = x + l.first_radius;
  l.second_radius = ClampToInt(int64_t{width} * second_size / g);
  l.second_cx = x + width - l.second_radius;
  return l;
}

// Turns the first pie so that the combined slice centres on 900, facing the second plot. A share
// of 0.25 starts the other points at 1350; they take 2700, leaving 450 to 1350. A NaN share fails
// the comparison with itself and gives 900.
int SplitFirstAngle(double second_share, bool first_empty) {
  if (first_empty || !(second_share == second_share)) return 900;
  return Norm(Truncate(std::clamp(second_share, 0.0, 1.0) * 1800.0 + 900.0));
}

int ConnectorTilt(double second_share, int first_radius, int second_radius) {
  const double share = std::clamp(second_share == second_share ? second_share : 0.0, 0.0, 1.0);
  int k = Truncate(std::min(2 * share, 1.0) * first_radius);
  if (k <= 0) k = 1;
  int d = ClampToInt(2 * int64_t{second_radius});
  if (d <= 0) d = 1;
  // Yields 300 down to 0 while d is at least k, and negative values to -100 below that. With k =
  // 100, a d of 200 gives 150 and a d of 50 gives -50.
  return d >= k ? ClampToInt(300 - int64_t{300} * k / d) : ClampToInt(int64_t{100} * d / k - 100);
}

}  // namespace zq
