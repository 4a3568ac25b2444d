/*
 * Turns paths of lines, curves, arcs and ellipses into a flat list of straight device segments,
 * each with its slope and direction flags, and keeps a bounding box beside them. Flatten walks the
 * points, holding the current position and the pending start and end marks in members, and hands
 * each element to a helper that emits through Segment and SegmentTo. The finished list is then
 * scaled, moved, oriented or sorted in place. Sorting destroys the drawing order, so whatever
 * depends on sub-paths has to run before it.
 */
#include "graphics/geometry/dc_path.h"

#include <algorithm>
#include <cmath>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"

namespace zq {
namespace {

/// Coordinates beyond this are far off any device; clamping keeps every later int cast defined.
constexpr float kFar = 16777216.0f;

// NaN is the one value that differs from itself and becomes 0; infinities end up at the limits.
float Tame(float v) {
  if (!(v == v)) return 0;
  return v < -kFar ? -kFar : v > kFar ? kFar : v;
}

/// A segment block shrinks back to this many segments between operations.
constexpr int kKeptSegments = 512;
/// Bezier subdivision stops at this depth (2048 pieces), as the dyadic grid of 2049 slots would.
constexpr int kCurveDepth = 11;
/// A quadrant of a circular arc is cut at most this deep (2048 pieces), the grid of Beziers.
constexpr int kArcDepth = 11;

}  // namespace

// Reserves room for n segments in advance; if that fails, the new path is dropped and an empty
// reference returned.
Ref<_DC_PATH> _DC_PATH::New(void* app, int n, int* err) {
  Ref<_DC_PATH> path = New(app, err);
  if (path) path->Grow(n, err);
  return *err ? Ref<_DC_PATH>() : path;
}

void _DC_PATH::Grow(int n, int* err) {
  *err = ERR_OK;
  const int count = items_.Size();
  if (int64_t{count} + n < items_.Capacity()) return;
  // Room grows by a fixed 400 at first and in proportion later: one more segment reserves 401
  // places on an empty path and 500 + 1 + 2000 = 2501 on one of 500. This keeps reallocation rare
  // while segments arrive singly.
  const int extra = count <= 399 ? 400 : 4 * count;
  items_.Reserve(ClampToInt(int64_t{count} + n + extra), err);
}

void _DC_PATH::RemoveAllItems() {
  items_.Clear();
  if (items_.Capacity() > kKeptSegments) {
    // A smaller block is enough for most outlines; without one the next segment grows anew.
    int err = ERR_OK;
    items_.Free();
    items_.Reserve(kKeptSegments, &err);
  }
  left_ = right_ = top_ = bottom_ = 0;
}

// A range that does not lie wholly inside the list is ignored. The box is not recomputed, so it
// may be larger than the remaining segments need.
void _DC_PATH::RemoveItems(int start, int n) {
  if (n < 1 || start < 0 || int64_t{start} + n > items_.Size()) return;
  items_.RemoveRange(start, n);
}

// Derives slope and flags from the end points, so it must run again after any change that alters a
// segment's direction. The points keep their drawing order; SEG_UPWARD records that the upper end
// is the second one.
void _DC_PATH::Restep(tag_DC_PATH_ITEM& s) {
  s.flags &= ~(SEG_HORIZONTAL | SEG_VERTICAL | SEG_UPWARD);
  s.xstep = s.ystep = 0;
  // Horizontal segments are sorted out first, since the slope divides by the height. Both steps
  // stay 0 for them, and a single point counts as horizontal and vertical at once.
  if (s.y0 == s.y1) {
    s.flags |= SEG_HORIZONTAL;
    if (s.x0 == s.x1) s.flags |= SEG_VERTICAL;
  } else if (s.x0 == s.x1) {
    s.flags |= SEG_VERTICAL;
  } else {
    // xstep is the change of x per unit of y, and ystep its inverse. A segment from (0,0) to
    // (1,200000) has a slope of 0.000005 and is treated as vertical, which also avoids a huge
    // inverse.
    s.xstep = (s.x1 - s.x0) / (s.y1 - s.y0);
    if (std::fabs(static_cast<double>(s.xstep)) <= 0.00001) {
      s.xstep = 0;
      s.flags |= SEG_VERTICAL;
    } else {
      s.ystep = 1.0f / s.xstep;
    }
  }
  if (s.y0 > s.y1) s.flags |= SEG_UPWARD;
}

void _DC_PATH::Widen(float x, float y) {
  // An empty list means the old box is stale, so the point starts a new one.
  if (items_.Empty()) {
    left_ = right_ = x;
    top_ = bottom_ = y;
    return;
  }
  left_ = std::min(left_, x);
  right_ = std::max(right_, x);
  top_ = std::min(top_, y);
  bottom_ = std::max(bottom_, y);
}

void _DC_PATH::SegmentTo(float x0, float y0, float x1, float y1, int flags, int* err) {
  *err = ERR_OK;
  if (items_.Size() == items_.Capacity()) {
    Grow(1, err);
    if (*err) return;
  }
  tag_DC_PATH_ITEM s{Tame(x0), Tame(y0), Tame(x1), Tame(y1), 0, 0, flags};
  Restep(s);
  // This call comes before the add, so on an empty path it starts the box at the first end; the
  // second call finds the segment stored and extends the box.
  Widen(s.x0, s.y0);
  items_.Add(s, err);
  Widen(s.x1, s.y1);
}

void _DC_PATH::InsertItem(int index, float x0, float y0, float x1, float y1, int flags, int* err) {
  *err = ERR_OK;
  if (index < 0 || index > items_.Size()) return Fail(err, ERR_BAD_ARGUMENT);
  tag_DC_PATH_ITEM s{Tame(x0), Tame(y0), Tame(x1), Tame(y1), 0, 0, flags};
  Restep(s);
  Widen(s.x0, s.y0);
  Widen(s.x1, s.y1);
  items_.Insert(index, s, err);
}

// The start marks go to the first segment emitted after they were set and are then cleared. The
// end marks wait for the piece the caller passes as `last`, so a curve cut into many pieces
// carries each mark once.
void _DC_PATH::Segment(float x0, float y0, float x1, float y1, bool last, int* err) {
  const int flags =
      SegmentFlag(first_pending_, last && end_pending_, start_cap_pending_, last && end_cap_pending_);
  first_pending_ = start_cap_pending_ = false;
  SegmentTo(x0, y0, x1, y1, flags, err);
}

void _DC_PATH::AddCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                        int* err) {
  struct Piece {
    float p[8];
    int depth;
  };
  // Each split takes one piece off and puts two back, a net gain of one per level. With depth
  // limited to 11, at most 12 entries are in use.
  Piece stack[kCurveDepth + 2];
  int top = 0;
  stack[0] = Piece{{x0, y0, x1, y1, x2, y2, x3, y3}, 0};
  const float tol = flatness_ * flatness_;
  while (top >= 0 && !*err) {
    Piece piece = stack[top--];
    const float* p = piece.p;
    const float mx = (p[0] + p[6]) * 0.5f, my = (p[1] + p[7]) * 0.5f;
    // Flatness is measured from each control point to the middle of the chord, not to its line,
    // and compared squared to save the roots. Evenly spaced control points on a straight line of
    // length 3 lie 0.5 from the middle, so even a straight curve may be split.
    const float d1 = (p[2] - mx) * (p[2] - mx) + (p[3] - my) * (p[3] - my);
    const float d2 = (p[4] - mx) * (p[4] - mx) + (p[5] - my) * (p[5] - my);
    // The last test stops on NaN, which would otherwise fail the tolerance test at every level and
    // split down to full depth.
    if (piece.depth >= kCurveDepth || (d1 <= tol && d2 <= tol) || !(d1 == d1 && d2 == d2)) {
      // The piece is already off the stack, so top < 0 means that it is the last of the curve.
      Segment(p[0], p[1], p[6], p[7], top < 0, err);
      continue;
    }
    float q[14];  // P01, P12, P23, P012, P123, Pm
    // Halving by midpoints, x and then y: the left half ends and the right half begins at the
    // shared point q[4], q[5], so the pieces join without a gap.
    for (int k = 0; k < 2; ++k) {
      const float p01 = (p[k] + p[2 + k]) * 0.5f, p12 = (p[2 + k] + p[4 + k]) * 0.5f;
      const float p23 = (p[4 + k] + p[6 + k]) * 0.5f;
      const float p012 = (p01 + p12) * 0.5f, p123 = (p12 + p23) * 0.5f;
      q[k] = p01, q[2 + k] = p012, q[4 + k] = (p012 + p123) * 0.5f, q[6 + k] = p123, q[8 + k] = p23;
    }
    // The second half goes below the first, so the first is emitted first.
    stack[++top] = Piece{{q[4], q[5], q[6], q[7], q[8], q[9], p[6], p[7]}, piece.depth + 1};
    stack[++top] = Piece{{p[0], p[1], q[0], q[1], q[2], q[3], q[4], q[5]}, piece.depth + 1};
  }
}

namespace {

/// The quadrant an arc leaves from (0 upper left, 1 upper right, 2 lower right, 3 lower left, y
/// growing downwards): a point on an axis belongs to the quadrant it starts.
int StartQuadrant(float x, float y, float cx, float cy) {
  if (x < cx && y <= cy) return 0;
  if (x >= cx && y < cy) return 1;
  if (x > cx && y >= cy) return 2;
  return 3;
}

/// The quadrant an arc ends in: a point on an axis belongs to the quadrant it closes.
int EndQuadrant(float x, float y, float cx, float cy) {
  if (x <= cx && y < cy) return 0;
  if (x > cx && y <= cy) return 1;
  if (x >= cx && y > cy) return 2;
  return 3;
}

}  // namespace

// Runs clockwise on screen through the quadrants 0, 1, 2, 3, cutting the arc at the axes because
// AddArc handles one quadrant at a time. The radius comes from the end point; a start at another
// distance is still where the first chord begins.
void _DC_PATH::ArcTo(float sx, float sy, float cx, float cy, float ex, float ey, int* err) {
  const float r = static_cast<float>(std::sqrt(double{ex - cx} * (ex - cx) + double{ey - cy} * (ey - cy)));
  const int from = StartQuadrant(sx, sy, cx, cy), to = EndQuadrant(ex, ey, cx, cy);
  // A circle from its top back to its top starts in quadrant 1 and ends in quadrant 0, giving (0 -
  // 1 + 4) % 4 = 3 crossings and a final quarter.
  int crossings = (to - from + 4) % 4;
  if (from == to) {
    // Clockwise motion goes right in the upper half and left in the lower half. An end lying ahead
    // is reached within the quadrant; one behind or equal needs four crossings and then a last
    // piece in the starting quadrant.
    const bool after = from <= 1 ? sx < ex : sx > ex;
    crossings = after ? 0 : 4;  // an end on the start runs the whole circle
  }
  cur_x_ = sx, cur_y_ = sy;
  int q = from;
  for (int i = 0; i < crossings && !*err; ++i) {
    // The point where the arc leaves quadrant q.
    const float qx = q == 1 ? cx + r : q == 3 ? cx - r : cx;
    const float qy = q == 0 ? cy - r : q == 2 ? cy + r : cy;
    AddArc(cx, cy, r, q, qx, qy, false, err);
    cur_x_ = qx, cur_y_ = qy;
    q = (q + 1) % 4;
  }
  if (!*err) AddArc(cx, cy, r, q, ex, ey, true, err);
  cur_x_ = ex, cur_y_ = ey;
}

void _DC_PATH::AddArc(float cx, float cy, float r, int quadrant, float ex, float ey, bool last, int* err) {
  // Midpoint subdivision on a dyadic grid of at most 2048 pieces, walked left to right: `ends`
  // holds the end points of the pieces still to emit, the nearest on top.
  struct End {
    float x, y;
    int depth;
  };
  End ends[kArcDepth + 2];
  int top = 0;
  ends[0] = End{ex, ey, 0};
  const double rr = double{r} * r;
  const float tol = flatness_ * flatness_;
  // The roots below give just the size of the offsets from the centre; the quadrant supplies their
  // signs, which is why an arc passed here must not cross an axis.
  const float sx = quadrant == 1 || quadrant == 2 ? 1.0f : -1.0f;
  const float sy = quadrant >= 2 ? 1.0f : -1.0f;
  float ax = cur_x_, ay = cur_y_;
  while (top >= 0 && !*err) {
    End& b = ends[top];
    // The arc's midpoint between a and b, from the half-angle of their directions.
    const double v = (double{ax} - cx) * (double{b.x} - cx) - (double{ay} - cy) * (double{b.y} - cy);
    // v is r² times the cosine of the sum of both angles, so the half-angle formula gives the
    // midpoint without trigonometric calls. For r = 10 from (0,-10) to (10,0) about the origin, v
    // = 0 and the midpoint is (7.07,-7.07). The tests against 0 guard the roots from rounding.
    const float mx = cx + sx * static_cast<float>(rr + v > 0 ? std::sqrt((rr + v) * 0.5) : 0.0);
    const float my = cy + sy * static_cast<float>(rr - v > 0 ? std::sqrt((rr - v) * 0.5) : 0.0);
    const float hx = (ax + b.x) * 0.5f - mx, hy = (ay + b.y) * 0.5f - my;
    const float d = hx * hx + hy * hy;
    if (b.depth >= kArcDepth || d <= tol || !(d == d)) {
      Segment(ax, ay, b.x, b.y, last && top == 0, err);
      ax = b.x, ay = b.y;
      --top;
      continue;
    }
    // The end b stays in place for the second half, and the midpoint goes on top as the end of the
    // first half. Both carry the new depth, which bounds the stack.
    b.depth += 1;
    ends[++top] = End{mx, my, b.depth};
  }
}

void _DC_PATH::AddEllipse(float cx, float cy, float ax, float ay, float bx, float by, int start, int end,
                          bool reverse, int* err) {
  const double ux = double{ax} - cx, uy = double{ay} - cy, wx = double{bx} - cx, wy = double{by} - cy;
  int64_t last = end;
  // An end before the start lies in the next turn: 2700 to 900 becomes 2700 to 4500, a sweep of
  // 180 degrees.
  if (start > end) last += 3600;
  if (last - start > 3600 * 4) last = start + 3600 * 4;  // never more than a few turns
  // P(t) = P0 + U cos t - W sin t, from the sine table of tenths of a degree.
  auto at = [&](int64_t t, float& x, float& y) {
    const int a = static_cast<int>(t % 3600);
    const float cs = static_cast<float>(_StdLib::exp_angle2cos(a));
    const float sn = static_cast<float>(_StdLib::exp_angle2sin(a));
    x = static_cast<float>(cx + ux * cs + wx * sn);
    y = static_cast<float>(cy + uy * cs + wy * sn);
  };
  const int r = Saturate(std::max(std::sqrt(ux * ux + uy * uy), std::sqrt(wx * wx + wy * wy)));
  // Larger radii get finer steps, in tenths of a degree: 10 degrees up to radius 40, 5 up to 500,
  // 3 up to 1000 and 1 beyond. The path's flatness plays no part here.
  const int step = r > 1000 ? 10 : r > 500 ? 30 : r <= 40 ? 100 : 50;
  const int64_t from = reverse ? last : start, to = reverse ? start : last;
  const int dir = reverse ? -step : step;
  float px, py;
  at(from, px, py);
  // A straight segment leads from the current position to the ellipse's first point and takes any
  // pending start marks.
  Segment(cur_x_, cur_y_, px, py, false, err);
  for (int64_t t = from + dir; !*err && (reverse ? t > to : t < to); t += dir) {
    float nx, ny;
    at(t, nx, ny);
    // Steps too small to move the point are dropped, so they add no empty segments.
    if (nx == px && ny == py) continue;
    Segment(px, py, nx, ny, false, err);
    px = nx, py = ny;
  }
  if (*err) return;
  float ex, ey;
  // The sweep need not be a multiple of the step, so the end is computed by itself. Its segment is
  // emitted even when it has no length, because it carries the end marks.
  at(to, ex, ey);
  Segment(px, py, ex, ey, true, err);
  cur_x_ = ex, cur_y_ = ey;
}

// Rebuilds the segment list from scratch. Without a map, coordinates are taken as device units.
// Position and pending marks live in members, so a sub-path may go on from one chunk to the next,
// while the points of a single element must lie within one chunk.
template <class T>
void _DC_PATH::Flatten(const PathOf<T>& path, char fillMode, const PointMapOf<T>* map, int* err) {
  RemoveAllItems();
  *err = ERR_OK;
  const bool fill = fillMode != 0;
  cur_x_ = cur_y_ = start_x_ = start_y_ = 0;
  first_pending_ = end_pending_ = start_cap_pending_ = end_cap_pending_ = false;
  auto mx = [&](T v) { return map ? map->X(v) : static_cast<float>(v); };
  auto my = [&](T v) { return map ? map->Y(v) : static_cast<float>(v); };
  path.ForEachChunk([&](const typename PathOf<T>::Chunk& c, int n) {
    for (int i = 0; i < n && !*err; ++i) {
      const uint8_t flag = c.flags[i];
      if (flag & PATH_START) {
        cur_x_ = start_x_ = mx(c.x[i]);
        cur_y_ = start_y_ = my(c.y[i]);
        first_pending_ = true;
        // Caps concern just open sub-paths that are stroked; a fill has none.
        start_cap_pending_ = !fill && !(flag & PATH_CLOSED);
        continue;
      }
      const int kind = PathKind(flag);
      // The number of points after the first that belong to the element. A curve whose first point
      // is at 4 has span 2 and ends at 6.
      const int span = kind == PATH_KIND_CURVE                                          ? 2
                       : kind == PATH_KIND_ARC || kind == PATH_KIND_REVERSE_ARC         ? 1
                       : kind == PATH_KIND_ELLIPSE || kind == PATH_KIND_REVERSE_ELLIPSE ? 3
                       : kind == PATH_KIND_LINE                                         ? 0
                                                                                        : -1;
      if (span < 0) continue;  // a stray parameter point
      const int last = i + span;
      if (last >= n) return;  // an element cut short: nothing more to draw
      // End and closed marks sit on the element's last point, not on its first.
      const uint8_t last_flag = c.flags[last];
      end_pending_ = last_flag & PATH_END;
      end_cap_pending_ = !fill && (last_flag & PATH_END) && !(last_flag & PATH_CLOSED);
      switch (kind) {
        case PATH_KIND_CURVE: {
          const float x3 = mx(c.x[i + 2]), y3 = my(c.y[i + 2]);
          AddCurve(cur_x_, cur_y_, mx(c.x[i]), my(c.y[i]), mx(c.x[i + 1]), my(c.y[i + 1]), x3, y3, err);
          cur_x_ = x3, cur_y_ = y3;
          break;
        }
        case PATH_KIND_ARC: {
          const float ex = mx(c.x[i + 1]), ey = my(c.y[i + 1]);
          ArcTo(cur_x_, cur_y_, mx(c.x[i]), my(c.y[i]), ex, ey, err);
          break;
        }
        case PATH_KIND_REVERSE_ARC: {
          // The arc's segments run from the element's end around the centre back to where the
          // path stood; the path then stands on the element's end.
          const float ex = mx(c.x[i + 1]), ey = my(c.y[i + 1]);
          // ArcTo takes its coordinates by value, so it can overwrite the current position while
          // that position is its target.
          ArcTo(ex, ey, mx(c.x[i]), my(c.y[i]), cur_x_, cur_y_, err);
          cur_x_ = ex, cur_y_ = ey;
          break;
        }
        case PATH_KIND_ELLIPSE:
        case PATH_KIND_REVERSE_ELLIPSE:
          // The fourth point holds the start and end angles, not a position, so it bypasses the
          // map.
          AddEllipse(mx(c.x[i]), my(c.y[i]), mx(c.x[i + 1]), my(c.y[i + 1]), mx(c.x[i + 2]), my(c.y[i + 2]),
                     Saturate(static_cast<double>(c.x[i + 3])), Saturate(static_cast<double>(c.y[i + 3])),
                     kind == PATH_KIND_REVERSE_ELLIPSE, err);
          break;
        default: {
          const float x = mx(c.x[i]), y = my(c.y[i]);
          Segment(cur_x_, cur_y_, x, y, true, err);
          cur_x_ = x, cur_y_ = y;
        }
      }
      i = last;
      first_pending_ = start_cap_pending_ = false;
      // A fill needs a closed outline, so an open one gets a segment back to its start: (0,0),
      // (10,0), (10,10) gains (10,10) to (0,0). A stroke is left open.
      if (fill && (last_flag & PATH_END) && !*err && (cur_x_ != start_x_ || cur_y_ != start_y_))
        SegmentTo(cur_x_, cur_y_, start_x_, start_y_, SEG_LAST, err);
    }
  });
}

void _DC_PATH::MakeDCPath(const PathOf<int>& path, char fillMode, const PointMapOf<int>* map, int* err) {
  Flatten(path, fillMode, map, err);
}

void _DC_PATH::MakeDCPath(const PathOf<float>& path, char fillMode, const PointMapOf<float>* map, int* err) {
  Flatten(path, fillMode, map, err);
}

// Both axes grow by the same factor, so slopes and flags stay valid: (0,0) to (10,5) and (0,0) to
// (40,20) both have xstep 2. Coordinates can reach 67108864 here, which still fits an int.
void _DC_PATH::AAScale() {
  for (tag_DC_PATH_ITEM& s : items_) {
    s.x0 *= 4, s.y0 *= 4, s.x1 *= 4, s.y1 *= 4;
  }
  left_ *= 4, right_ *= 4, top_ *= 4, bottom_ *= 4;
}

void _DC_PATH::Sort() {
  // Ordering by the exact upper end also orders by its row, which is what the scanner relies on.
  std::sort(items_.begin(), items_.end(), [](const tag_DC_PATH_ITEM& a, const tag_DC_PATH_ITEM& b) {
    // An upward segment has its upper end in the second point; equal heights are ordered by the x
    // of that same end.
    const float ay = (a.flags & SEG_UPWARD) ? a.y1 : a.y0, by = (b.flags & SEG_UPWARD) ? b.y1 : b.y0;
    if (ay != by) return ay < by;
    return ((a.flags & SEG_UPWARD) ? a.x1 : a.x0) < ((b.flags & SEG_UPWARD) ? b.x1 : b.x0);
  });
}

void _DC_PATH::BoundRect(int& left, int& top, int& right, int& bottom) const {
  // Half a unit is added on each side before the conversion to int.
  left = Saturate(double{left_} - 0.5);
  top = Saturate(double{top_} - 0.5);
  right = Saturate(double{right_} + 0.5);
  bottom = Saturate(double{bottom_} + 0.5);
}

// Copies the segments and the box, but not the flatness, current position or pending marks.
// `other` must be a different path, since this list is cleared first.
void _DC_PATH::CopyFrom(const _DC_PATH& other, int* err) {
  *err = ERR_OK;
  items_.Clear();
  Grow(other.Count(), err);
  if (*err) return;
  items_.Append(other.items_.Span(), err);
  left_ = other.left_, right_ = other.right_, top_ = other.top_, bottom_ = other.bottom_;
}

// Moving leaves slopes and directions alone, so no Restep is needed.
void _DC_PATH::Offset(float dx, float dy) {
  for (tag_DC_PATH_ITEM& s : items_) {
    s.x0 = Tame(s.x0 + dx), s.x1 = Tame(s.x1 + dx), s.y0 = Tame(s.y0 + dy), s.y1 = Tame(s.y1 + dy);
  }
  left_ += dx, right_ += dx, top_ += dy, bottom_ += dy;
}

void _DC_PATH::ScaleAbout(float cx, float cy, float sx, float sy) {
  bool first = true;
  for (tag_DC_PATH_ITEM& s : items_) {
    s.x0 = Tame(cx + (s.x0 - cx) * sx), s.x1 = Tame(cx + (s.x1 - cx) * sx);
    s.y0 = Tame(cy + (s.y0 - cy) * sy), s.y1 = Tame(cy + (s.y1 - cy) * sy);
    // Unequal factors change the slope and a negative one turns the segment round, so slope and
    // flags are derived anew. For the same reason the box is rebuilt from the moved points.
    Restep(s);
    const float l = std::min(s.x0, s.x1), r = std::max(s.x0, s.x1);
    const float t = std::min(s.y0, s.y1), b = std::max(s.y0, s.y1);
    if (first) {
      left_ = l, right_ = r, top_ = t, bottom_ = b;
      first = false;
    } else {
      left_ = std::min(left_, l), right_ = std::max(right_, r);
      top_ = std::min(top_, t), bottom_ = std::max(bottom_, b);
    }
  }
}

// Gives each sub-path a positive signed area, which is clockwise on a y-down page. Sub-paths are
// found by their first and last marks in drawing order, so this must run before Sort.
void _DC_PATH::OrientSubPaths() {
  const int n = items_.Size();
  for (int first = 0; first < n;) {
    int last = first;
    while (last < n - 1 && !(items_[last].flags & SEG_LAST) && !(items_[last + 1].flags & SEG_FIRST)) ++last;
    // This sum is twice the enclosed area. The square (0,0), (10,0), (10,10), (0,10) gives 0 + 100
    // + 100 + 0 = 200; drawn the other way round it gives -200 and is turned.
    double area = 0;
    for (int i = first; i <= last; ++i)
      area += double{items_[i].x0} * items_[i].y1 - double{items_[i].x1} * items_[i].y0;
    if (area < 0) {
      for (int i = first; i <= last; ++i) {
        tag_DC_PATH_ITEM& s = items_[i];
        // Just the ends of each segment are swapped; segments and their marks keep their places in
        // the list, so neighbours no longer join end to start.
        std::swap(s.x0, s.x1);
        std::swap(s.y0, s.y1);
        Restep(s);
      }
    }
    first = last + 1;
  }
}

}  // namespace zq
