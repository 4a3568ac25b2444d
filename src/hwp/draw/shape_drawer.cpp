/*
 * Builds the outlines of HWP drawing items as paths and paints them on a device. `HwpShapeOutline`
 * picks a path builder by the item's type and works in the item's own coordinates;
 * `HwpTransformPath` then places the result with the item's matrix. `DrawItem` joins the two,
 * skips what lies outside the clip, and paints the fill before the outline. `DoDraw` is a step
 * machine around it: each call does one step and returns the node to run next, so groups and text
 * boxes are walked without recursion. Builders leave the path empty when an item has too few
 * points, and callers test its length for that.
 */
#include "hwp/draw/shape_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"
#include "graphics/geometry/path.h"
#include "hwp/draw/palettes.h"
#include "hwp/layout/objects.h"

namespace zq {
namespace {

// HWP units (1/7200 inch) per document unit (1/600 inch).
constexpr int kUnit = 12;

struct Pt {
  int x, y;
};

// Twelve file units make one document unit, so 7200 becomes 600; the division drops the remainder
// towards zero.
Pt Doc(const HwpPoint& p) { return {p.x / kUnit, p.y / kUnit}; }

// The family test must come before the cast, as pictures, OLE objects and groups are other
// classes; for those the result is null.
const _HWP_DRAWING_SHAPE* AsShape(const _HWP_DRAWING_ITEM* item) {
  return item->family() == _HWP_DRAWING_ITEM::kShape ? static_cast<const _HWP_DRAWING_SHAPE*>(item) : nullptr;
}

// The point at angle `t` (tenths of a degree, clockwise from the top) of the ellipse of centre
// `o` and axis ends `a1` (at parameter 0) and `a2`.
Pt EllipsePoint(Pt o, Pt a1, Pt a2, int t) {
  // Parameter 0 gives `a1` and 900 gives `a2`. Since the axis ends are used as plain vectors from
  // the centre, a rotated or slanted ellipse needs no case of its own.
  const double c = std::cos(t * std::numbers::pi / 1800), s = std::sin(t * std::numbers::pi / 1800);
  return {Saturate(o.x + (a1.x - o.x) * c + (a2.x - o.x) * s),
          Saturate(o.y + (a1.y - o.y) * c + (a2.y - o.y) * s)};
}

int Norm(int tenths) { return ((tenths % 3600) + 3600) % 3600; }

// Needs at least one point, because `p[0]` is read before the loop. The first error stops the path
// where it stands.
void Polygon(_PATH* path, const Pt* p, int n, bool close, int* err) {
  path->MoveTo(p[0].x, p[0].y, err);
  for (int i = 1; i < n && !*err; ++i) path->LineTo(p[i].x, p[i].y, err);
  if (close && !*err) path->Close(err);
}

// A quarter arc of a rounded corner from angle `from` to `to`, joined to what came before.
void Corner(_PATH* path, int cx, int cy, int r, int from, int to, bool first, int* err) {
  // Angle 0 points up and y grows downwards, hence sine for x and minus cosine for y. For the top
  // left corner, 2700 gives (cx - r, cy), the point on the left edge where the arc begins.
  const int sx = Saturate(cx + r * std::sin(from * std::numbers::pi / 1800)),
            sy = Saturate(cy - r * std::cos(from * std::numbers::pi / 1800));
  if (first)
    path->MoveTo(sx, sy, err);
  else
    path->LineTo(sx, sy, err);
  if (!*err) path->EllipseTo(cx, cy, r, r, from, to, err);
}

void RectanglePath(const _HWP_DRAWING_SHAPE& s, _PATH* path, int* err) {
  if (s.points.Size() < 4) return;
  Pt c[4];
  for (int i = 0; i < 4; ++i) c[i] = Doc(s.points[i]);
  // Rounding is a percentage of the shorter side. At 50 the radius is half that side and two arcs
  // meet; a larger one would make them overlap.
  const int rounding = std::min<int>(s.rounding, 50);
  // The arcs below take the rectangle to start at the origin with its sides along the axes, and
  // read width and height from the third corner. Any other set of corners is drawn with sharp
  // corners.
  const bool upright = c[0].x == 0 && c[0].y == 0 && c[0].y == c[1].y && c[1].x == c[2].x &&
                       c[2].y == c[3].y && c[3].x == c[0].x;
  if (rounding == 0 || !upright) return Polygon(path, c, 4, true, err);
  const int w = c[2].x, h = c[2].y;
  // A 600 by 200 rectangle with rounding 20 gets a radius of 200 * 20 / 100 = 40.
  const int r = static_cast<int>(int64_t{std::min(std::abs(w), std::abs(h))} * rounding / 100);
  Corner(path, r, r, r, 2700, 3600, true, err);
  if (!*err) Corner(path, w - r, r, r, 0, 900, false, err);
  if (!*err) Corner(path, w - r, h - r, r, 900, 1800, false, err);
  if (!*err) Corner(path, r, h - r, r, 1800, 2700, false, err);
  if (!*err) path->Close(err);
}

// An arc of the ellipse (o, a1, a2) from parameter `from` to `to`, closed by its kind: 1 sector
// (through the centre), 2 chord; an open arc (0) closes through the centre only for filling.
void ArcPath(_PATH* path, Pt o, Pt a1, Pt a2, int from, int to, int kind, bool fill, int* err) {
  const Pt start = EllipsePoint(o, a1, a2, from), end = EllipsePoint(o, a1, a2, to);
  path->MoveTo(start.x, start.y, err);
  if (!*err) path->EllipseTo(o.x, o.y, a1.x, a1.y, a2.x, a2.y, from, to, err);
  // Takes the path to the arc's computed end point, from which the closing lines below set out.
  if (!*err) path->LineTo(end.x, end.y, err);
  if (*err) return;
  if (kind == 1 || (kind == 0 && fill)) {
    path->LineTo(o.x, o.y, err);
    if (!*err) path->Close(err);
  } else if (kind == 2) {
    path->Close(err);
  }
}

void EllipsePath(const _HWP_DRAWING_SHAPE& s, bool fill, _PATH* path, int* err) {
  if (s.points.Size() < 3) return;
  const Pt o = Doc(s.points[0]), a1 = Doc(s.points[1]), a2 = Doc(s.points[2]);
  // Without the two extra points that bound an arc, the item is drawn as a whole ellipse, even
  // when it is marked as an arc.
  if (!s.EllipseIsArc() || s.points.Size() < 7) {
    path->MoveTo(a1.x, a1.y, err);
    if (!*err) path->EllipseTo(o.x, o.y, a1.x, a1.y, a2.x, a2.y, 0, 3600, err);
    if (!*err) path->LineTo(a1.x, a1.y, err);
    if (!*err) path->Close(err);
    return;
  }
  const Pt st = Doc(s.points[5]), en = Doc(s.points[6]);
  // `f` is the direction of the first axis end. Subtracting it makes both arc angles count from
  // that axis, as the ellipse's parameter does, so a rotated ellipse keeps its arc in place.
  const int f = _StdLib::get_exp_angle(o.x, o.y, a1.x, a1.y);
  const int h = Norm(_StdLib::get_exp_angle(o.x, o.y, en.x, en.y) - f);
  const int l = Norm(_StdLib::get_exp_angle(o.x, o.y, st.x, st.y) - f);
  // The arc runs from point 6 to point 5 in rising angle. When that passes the zero direction a
  // full turn is added: 2700 to 900 becomes 2700 to 4500, a sweep of 1800.
  ArcPath(path, o, a1, a2, h, l < h ? l + 3600 : l, s.ArcKind(), fill, err);
}

// The quarter from 2700 to 3600 starts opposite the second axis end and stops at the first. With
// the centre at (0, 0) and axis ends (100, 0) and (0, 100), it goes from (0, -100) to (100, 0).
void ArcShapePath(const _HWP_DRAWING_SHAPE& s, bool fill, _PATH* path, int* err) {
  if (s.points.Size() < 3) return;
  ArcPath(path, Doc(s.points[0]), Doc(s.points[1]), Doc(s.points[2]), 2700, 3600, s.ArcKind(), fill, err);
}

void PolygonPath(const _HWP_DRAWING_SHAPE& s, _PATH* path, int* err) {
  const int n = s.points.Size();
  if (n < 2) return;  // nothing to draw below two points
  path->MoveTo(s.points[0].x / kUnit, s.points[0].y / kUnit, err);
  for (int i = 1; i < n && !*err; ++i) path->LineTo(s.points[i].x / kUnit, s.points[i].y / kUnit, err);
  // Two points have no area to enclose, so the closed flag counts from three points on.
  if (!*err && s.closed && n > 2) path->Close(err);
}

// Curved segments take their control points from the neighbours; the point after the last is the
// first of a closed curve, else the last itself.
void CurvePath(const _HWP_DRAWING_SHAPE& s, _PATH* path, int* err) {
  const int n = s.points.Size();
  if (n < 2) return;
  auto at = [&](int i) { return Doc(s.points[i]); };
  const Pt p0 = at(0);
  path->MoveTo(p0.x, p0.y, err);
  bool after_curve = false;
  Pt q{}, e{};
  for (int i = 1; i < n && !*err; ++i) {
    const Pt b = at(i);
    // A segment's kind is looked up under the index of its end point. A list that is too short
    // leaves the rest straight.
    const uint8_t k = i < s.segments.Size() ? s.segments[i] : 0;
    if (k == 0) {
      path->LineTo(b.x, b.y, err);
      after_curve = false;
      continue;
    }
    const Pt a = at(i - 1);
    const Pt nx = i + 1 < n ? at(i + 1) : (s.closed ? p0 : b);
    // Weighted sums of file coordinates outgrow 32 bits; they are made in 64 and clamped back.
    auto mix = [](int64_t wb, int b, int64_t wa, int a, int64_t wn, int n, int64_t round, int64_t div) {
      return ClampToInt((wb * b + wa * a + wn * n + round) / div);
    };
    // With a = 0, b = 120 and next point 240, `v` is (720 - 240 + 6) / 12 = 40 and `v2` is 2 * 40
    // - 0 = 80. Evenly spaced points thus put the control points at the thirds of the segment.
    const Pt v{mix(6, b.x, 7, a.x, -1, nx.x, 6, 12), mix(6, b.y, 7, a.y, -1, nx.y, 6, 12)};
    const Pt v2{mix(2, v.x, -1, a.x, 0, 0, 0, 1), mix(2, v.y, -1, a.y, 0, 0, 0, 1)};
    const Pt c1 = after_curve ? q : v, c2 = after_curve ? e : v2;
    path->CurveTo(c1.x, c1.y, c2.x, c2.y, b.x, b.y, err);
    // Prepares the control points of a curve that follows directly: `q` mirrors `v2` through `b`,
    // and `e` lies halfway from `q` to the next point. In the example above they are 160 and 200,
    // the thirds of the segment from 120 to 240. A straight segment in between discards them.
    q = {mix(2, b.x, -1, v2.x, 0, 0, 0, 1), mix(2, b.y, -1, v2.y, 0, 0, 0, 1)};
    e = {mix(1, q.x, 1, nx.x, 0, 0, 1, 2), mix(1, q.y, 1, nx.y, 0, 0, 1, 2)};
    after_curve = true;
  }
  if (!*err && s.closed && n > 2) path->Close(err);
}

// The low four bits of the attribute choose the form: 0 to 2 straight, 3 to 5 with corners, 6 to 8
// curved. The count of control points has to match exactly, which also keeps unset entries of `q`
// from being read. Anything else falls back to a line between the first two points.
void ConnectorPath(const _HWP_DRAWING_SHAPE& s, _PATH* path, int* err) {
  const int kind = static_cast<int>(s.attribute & 0xF);
  const int n = s.control_points.Size();
  Pt q[4];
  for (int i = 0; i < n && i < 4; ++i) q[i] = Doc(s.control_points[i].at);
  if (kind <= 2 && n == 2) return Polygon(path, q, 2, false, err);
  if (kind >= 3 && kind <= 5 && n == 4) return Polygon(path, q, 4, false, err);
  if (kind >= 6 && kind <= 8 && n == 4) {
    // The two curves meet halfway along the middle leg. For a vertical leg from (100, 0) to (100,
    // 200) that is (100, 100); otherwise x is halved and y stays that of `q[1]`.
    const Pt m{q[1].x + (q[2].x - q[1].x) / 2, q[1].x == q[2].x ? q[1].y + (q[2].y - q[1].y) / 2 : q[1].y};
    path->MoveTo(q[0].x, q[0].y, err);
    if (!*err) path->CurveTo(q[0].x, q[0].y, q[1].x, q[1].y, m.x, m.y, err);
    if (!*err) path->CurveTo(m.x, m.y, q[2].x, q[2].y, q[3].x, q[3].y, err);
    return;
  }
  if (s.points.Size() < 2) return;
  const Pt line[2] = {Doc(s.points[0]), Doc(s.points[1])};
  Polygon(path, line, 2, false, err);
}

// The frame of four corners (rectangles, text art, pictures).
void CornersPath(const HwpPoint* corners, _PATH* path, int* err) {
  Pt c[4];
  for (int i = 0; i < 4; ++i) c[i] = Doc(corners[i]);
  Polygon(path, c, 4, true, err);
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

Box Bounds(const _PATH& path) {
  Box b;
  path.QueryBoundrect(b.left, b.top, b.right, b.bottom);
  return b;
}

// Fills `path` (already placed in the object's frame) with `fill` at (x, y); a metafile picture
// is played into the path's bounds under a clip of the path.
void DrawFill(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, const HwpFill& fill, int alpha, int* err) {
  // A true result means the metafile path has dealt with the fill, so no palette is set up for it.
  if (HwpDrawMetafileFill(dc, viewer, fill, path, x, y, alpha, err) || *err) return;
  const Box b = Bounds(*path);
  const int left = ClampToInt(int64_t{x} + b.left), top = ClampToInt(int64_t{y} + b.top);
  const int right = ClampToInt(int64_t{x} + b.right), bottom = ClampToInt(int64_t{y} + b.bottom);
  // The hint gives the origin, the end of the x axis and the end of the y axis, from which a
  // gradient takes its box. It has to be in place before the fill is drawn. As it comes from the
  // path's bounds, the box is upright even for a rotated shape.
  dc->SetDrawXYHint(left, top, right, top, left, bottom);
  if (!HwpSetFillPalette(dc, viewer, fill, alpha, err) || *err) return;
  dc->DrawFill(path, x, y, err, 1);
}

void DrawOutline(_DC* dc, _PATH* path, int x, int y, const HwpLineStyle& line, int alpha, int* err) {
  // A false result, as for a failed one, leaves the outline undrawn.
  if (!HwpSetShapeLinePalette(dc, line, alpha, err) || *err) return;
  dc->DrawLine(path, x, y, err, 1);
}

// Text art: the characters laid into the frame, stacked when the frame is much taller than wide.
void DrawTextArt(_DC* dc, _VIEWER* viewer, const _HWP_DRAWING_SHAPE& s, const _PATH& frame, int x, int y,
                 bool outline, int* err) {
  const _STRING* text = s.text.get();
  // Four points are the least that will do, since the frame's axes are read from points 0, 1 and
  // 3.
  if (!text || text->Length() == 0 || frame.Length() < 4) return;
  _FontLib* fonts = _DRAW_Hcy::FontLib(viewer, dc);
  if (!fonts) return;
  const double p0x = frame.XAt(0), p0y = frame.YAt(0);
  const double ux = frame.XAt(1) - p0x, uy = frame.YAt(1) - p0y;  // along the top edge
  const double vx = frame.XAt(3) - p0x, vy = frame.YAt(3) - p0y;  // down the left edge
  const double a = std::hypot(ux, uy), b = std::hypot(vx, vy);
  // An edge shorter than one unit has no room for text, and its length would bring the scale close
  // to zero.
  if (a < 1 || b < 1) return;
  Owned<_FontStyle> style = _FontStyle::New(dc->app(), err);
  const int n = text->Length();
  constexpr int kMeasure = 500;
  Array<float> advances(dc->app());
  if (!*err) advances.Reserve(n, err);
  if (!*err) {
    // Widths are measured at a fixed size first, because the final size depends on their sum. The
    // outline effect is set both here and for drawing, so that measured and drawn characters share
    // a style.
    style->SetDefault(kMeasure, 0);
    if (outline) style->AddExtStyle(FONT_EFFECT_OUTLINE);
    fonts->SetFontStyle(style.get(), err, nullptr, nullptr);
  }
  double total = 0;
  for (int i = 0; i < n && !*err; ++i) {
    const float w = fonts->CharWidth(static_cast<uint16_t>(text->GetAt(i)));
    advances.Add(w, err);
    total += w;
  }
  if (!*err) {
    const bool stacked = b > 2 * a;
    double scale = 0, cross = 0, along = 0;
    if (stacked) {
      // A frame 100 wide and 600 high with three characters gives min(100 / 500, 600 / 1500) =
      // 0.2, so the size is 100 and the stack is 300 long.
      scale = std::min(a / kMeasure, b / std::max(1.0, double{kMeasure} * n));
      cross = kMeasure * scale;
      along = cross * n;
    } else {
      // Characters without any width would make the division below fail; the frame's own width
      // stands in for their sum.
      if (total <= 0) total = a;
      // A frame 2000 by 400 with a measured width of 1000 gives min(2, 0.8) = 0.8, so the size is
      // 400 and the row is 800 wide before it is spread.
      scale = std::min(a / total, b / kMeasure);
      cross = total * scale;
      along = kMeasure * scale;
    }
    const double size = kMeasure * scale;
    // The loop divides positions by these extents, which spreads the text over the whole frame:
    // the row of 800 in a frame of 2000 is stretched 2.5 times. The lower bound of 1 keeps the
    // divisors from zero.
    const double ext_u = std::max(1.0, cross), ext_v = std::max(1.0, along);
    // The font library still holds the measuring size, so the style has to be set again before a
    // character is drawn.
    style->SetDefault(std::max(1, Saturate(size)), 0);
    if (outline) style->AddExtStyle(FONT_EFFECT_OUTLINE);
    fonts->SetFontStyle(style.get(), err, nullptr, nullptr);
    fonts->DrawTextBefore(dc, 0, 0);
    dc->PaletteInit();
    const int ascent = Saturate(size * 820 / 1000);
    double u = 0, r = 0;
    for (int i = 0; i < n && !*err; ++i) {
      const double adv = stacked ? size : advances[i] * scale;
      const double u1 = u + (stacked ? size : adv), r1 = r + size;
      // (ax, ay) and (bx, by) are opposite corners of the character's cell, mapped into the
      // possibly slanted frame. The character itself gets the upright box around that diagonal.
      const double ax = p0x + ux * u / ext_u + vx * r / ext_v, ay = p0y + uy * u / ext_u + vy * r / ext_v;
      const double bx = p0x + ux * u1 / ext_u + vx * r1 / ext_v, by = p0y + uy * u1 / ext_u + vy * r1 / ext_v;
      const int left = ClampToInt(int64_t{x} + Saturate(std::min(ax, bx)));
      const int top = ClampToInt(int64_t{y} + Saturate(std::min(ay, by)));
      const int w = Saturate(std::abs(bx - ax)), h = Saturate(std::abs(by - ay));
      // The vertical position handed over is the top plus 82 percent of the size, not the top
      // itself.
      fonts->DrawChar(dc, left, ClampToInt(int64_t{top} + ascent), w, h,
                      static_cast<uint16_t>(text->GetAt(i)), err);
      if (stacked)
        r += size;
      else
        u += adv;
    }
  }
}

}  // namespace

void HwpTransformPath(const HwpMatrix& m, _PATH* path) {
  const double* t = m.m;
  path->ForEachPoint([&](int& x, int& y, uint8_t) {
    // Both results are computed before either is stored, because `x` and `y` are references into
    // the path and the second row needs the old x.
    const double nx = t[0] * x + t[1] * y + t[2], ny = t[3] * x + t[4] * y + t[5];
    x = Saturate(nx);
    y = Saturate(ny);
  });
}

// Adds to the path without clearing it, so a path that is used again must be emptied first. `fill`
// changes just ellipses and arcs, where an open arc is closed through the centre. An item with no
// outline here leaves the path empty and `err` at `ERR_OK`.
void HwpShapeOutline(const _HWP_DRAWING_ITEM* item, bool fill, _PATH* path, int* err) {
  *err = ERR_OK;
  const uint32_t id = item->Type();
  if (const _HWP_DRAWING_SHAPE* s = AsShape(item)) {
    if (id == kDrawRectangle) return RectanglePath(*s, path, err);
    if (id == kDrawEllipse) return EllipsePath(*s, fill, path, err);
    if (id == kDrawArc) return ArcShapePath(*s, fill, path, err);
    if (id == kDrawPolygon) return PolygonPath(*s, path, err);
    if (id == kDrawCurve) return CurvePath(*s, path, err);
    if (id == kDrawConnector) return ConnectorPath(*s, path, err);
    if (id == kDrawLine && s->points.Size() >= 2) {
      const Pt p[2] = {Doc(s->points[0]), Doc(s->points[1])};
      return Polygon(path, p, 2, false, err);
    }
    if (id == kDrawTextArt && s->points.Size() >= 4) return CornersPath(s->points.Data(), path, err);
    return;
  }
  if (item->family() == _HWP_DRAWING_ITEM::kPicture)
    return CornersPath(static_cast<const _HWP_DRAWING_PICTURE*>(item)->corners, path, err);
  if (item->family() == _HWP_DRAWING_ITEM::kOle) {
    const auto* o = static_cast<const _HWP_DRAWING_OLE*>(item);
    const int x0 = o->x / kUnit, y0 = o->y / kUnit;
    const int w = o->extent_width / kUnit, h = o->extent_height / kUnit;
    const Pt r[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    return Polygon(path, r, 4, true, err);
  }
}

namespace {

// The placed bounds of a shape whose outline is `path` (placed by `m`). The path of an ellipse or
// an arc keeps its centre and axis ends, whose bounds are a quarter of the shape: theirs are those
// of their frame.
Box ShapeBounds(const _HWP_DRAWING_ITEM* item, const HwpMatrix& m, const _PATH& path) {
  if ((item->Type() != kDrawEllipse && item->Type() != kDrawArc) || item->initial_width <= 0 ||
      item->initial_height <= 0)
    return Bounds(path);
  // The error stays local: when the frame can't be built, the path's own bounds are used and
  // drawing goes on.
  int err = ERR_OK;
  Ref<_PATH> frame = _PATH::New(item->app(), &err);
  const int w = item->initial_width / kUnit, h = item->initial_height / kUnit;
  const Pt corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  if (!err) Polygon(frame.get(), corners, 4, true, &err);
  if (err) return Bounds(path);
  HwpTransformPath(m, frame.get());
  return Bounds(*frame);
}

}  // namespace

// The result is relative to the item's drawing position, which the caller adds. On false the four
// outputs are left untouched.
bool HwpShapeTextBox(const _HWP_DRAWING_ITEM* item, int* x, int* y, int* width, int* height) {
  int err = ERR_OK;
  Ref<_PATH> path = _PATH::New(item->app(), &err);
  if (!err) HwpShapeOutline(item, true, path.get(), &err);
  if (err || path->Length() == 0) return false;
  const HwpMatrix m = item->BuildMatrix();
  HwpTransformPath(m, path.get());
  const Box b = ShapeBounds(item, m, *path);
  *x = b.left;
  *y = b.top;
  *width = ClampToInt(int64_t{b.right} - b.left);
  *height = ClampToInt(int64_t{b.bottom} - b.top);
  return true;
}

void _HWP_Shape_Drawer::Construct(HwpShapeHost* host, const _HWP_DRAWING_ITEM* item, int x, int y, int* err) {
  if (!host || !item) return Fail(err, ERR_BAD_ARGUMENT);
  host_ = host;
  item_ = item;
  x_ = x;
  y_ = y;
}

void _HWP_Shape_Drawer::DrawItem(_DC* dc, _VIEWER* viewer, const _HWP_DRAWING_ITEM* item, int x, int y,
                                 int* err, int box_width, int box_height) {
  *err = ERR_OK;
  const uint32_t id = item->Type();
  if (id == 0 || id == kDrawGroup) return;
  const HwpMatrix m = item->BuildMatrix();
  Ref<_PATH> path = _PATH::New(dc->app(), err);
  if (*err) return;
  // With a box given, the path is that box at the origin and the item's matrix is not applied to
  // it.
  if (item->family() == _HWP_DRAWING_ITEM::kOle && box_width > 0 && box_height > 0) {
    // A whole object's box is its own: the OLE record's extent and the component's size say
    // only what a preview was drawn at, and an object without one (a chart) keeps a placeholder.
    const Pt r[4] = {{0, 0}, {box_width, 0}, {box_width, box_height}, {0, box_height}};
    Polygon(path.get(), r, 4, true, err);
    if (*err) return;
  } else {
    HwpShapeOutline(item, true, path.get(), err);
    if (*err || path->Length() == 0) return;
    HwpTransformPath(m, path.get());
  }
  const Box b = ShapeBounds(item, m, *path);
  const int64_t margin = 64;  // room for wide lines and arrowheads
  // The margin is taken off at the left and top, so the size grows by twice as much: bounds from 0
  // to 100 are tested from -64 with a width of 228. Being outside the clip is not an error.
  if (!dc->TestClip(ClampToInt(int64_t{x} + b.left - margin), ClampToInt(int64_t{y} + b.top - margin),
                    ClampToInt(int64_t{b.right} - b.left + 2 * margin),
                    ClampToInt(int64_t{b.bottom} - b.top + 2 * margin)))
    return;

  if (item->family() == _HWP_DRAWING_ITEM::kPicture) {
    const auto* p = static_cast<const _HWP_DRAWING_PICTURE*>(item);
    // A picture is drawn as a shape whose fill is that picture, so it shares the metafile and
    // palette handling of `DrawFill`.
    HwpFill fill;
    fill.kinds = 2;
    fill.picture_id = p->picture_id;
    return DrawFill(dc, viewer, path.get(), x, y, fill, 0, err);
  }
  if (item->family() == _HWP_DRAWING_ITEM::kOle) {
    const auto* o = static_cast<const _HWP_DRAWING_OLE*>(item);
    dc->EmptyBlipPalette();
    dc->DrawFill(path.get(), x, y, err, 1);
    if (!*err) DrawOutline(dc, path.get(), x, y, o->border, 0, err);
    return;
  }
  // The result can't be null: pictures and OLE objects have returned above, and any other family
  // left the path empty and returned at the length test.
  const _HWP_DRAWING_SHAPE& s = *AsShape(item);
  if (id == kDrawTextArt) {
    // The outline first, in the line's colour; the fill is painted over it.
    if (HwpSetShapeLinePalette(dc, s.line, s.line_alpha, err) && !*err)
      DrawTextArt(dc, viewer, s, *path, x, y, true, err);
    if (!*err && s.fill.kinds && HwpSetFillPalette(dc, viewer, s.fill, s.line_alpha, err) && !*err)
      DrawTextArt(dc, viewer, s, *path, x, y, false, err);
    return;
  }
  const bool filled = id != kDrawLine && id != kDrawConnector && s.fill.kinds != 0;
  // The fill goes first so that it doesn't cover the inner half of the line.
  if (filled) DrawFill(dc, viewer, path.get(), x, y, s.fill, s.fill_alpha, err);
  if (*err) return;
  if (id == kDrawEllipse || id == kDrawArc) {
    // The outline of an open arc does not run through the centre.
    path->SetZeroLength();
    HwpShapeOutline(item, false, path.get(), err);
    if (*err) return;
    HwpTransformPath(m, path.get());
  }
  DrawOutline(dc, path.get(), x, y, s.line, s.line_alpha, err);
}

// Returning `this` asks for another call with the next step, while returning another node runs
// that one first. Such a node has this one as its parent and hands control back when it is done.
_DRAW_Hcy* _HWP_Shape_Drawer::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  ++*counter;
  switch (step_) {
    case kItem: {
      if (item_->Type() == kDrawGroup) {
        child_ = static_cast<const _HWP_DRAWING_GROUP*>(item_)->First();
        step_ = kChildren;
        return this;
      }
      DrawItem(dc, host_->Viewer(), item_, x_, y_, err, box_width_, box_height_);
      if (*err) break;
      step_ = kTextBox;
      return this;
    }
    case kTextBox: {
      // Set before any return, so that the next call finishes the item whether or not a text box
      // was started.
      step_ = kDone;
      const _HWP_DRAWING_SHAPE* s = AsShape(item_);
      if (!s || !s->text_box || s->Type() == kDrawLine || s->Type() == kDrawTextArt) return this;
      int ox = 0, oy = 0, ow = 0, oh = 0;
      if (!HwpShapeTextBox(item_, &ox, &oy, &ow, &oh)) return this;
      const _HWP_PARA_LISTS& box = *s->text_box;
      const HwpTextBoxArea area = HwpTextBoxAreaOf(&box, ow, oh);
      HwpTextBoxFrame frame;
      // Adds up the item's position, the text box's offset within the item and the inner area's
      // offset, in 64 bits with a clamp at the end.
      frame.x = ClampToInt(int64_t{x_} + ox + area.left);
      frame.y = ClampToInt(int64_t{y_} + oy + area.top);
      frame.width = area.width;
      frame.height = area.height;
      frame.valign = static_cast<int>((box.properties >> 5) & 3);
      _DRAW_Hcy* node = host_->TextBoxDrawer(s->text_box.get(), frame, err);
      if (*err) break;
      if (!node) return this;
      node->SetParent(this);
      return node;
    }
    case kChildren: {
      if (!child_) {
        step_ = kDone;
        return this;
      }
      const _HWP_DRAWING_ITEM* child = child_;
      // Moves on before the child runs, so that the call after its return finds the next sibling.
      child_ = child_->Next();
      Owned<_HWP_Shape_Drawer> node = New(app(), host_, child, x_, y_, err);
      if (*err) break;
      node->SetParent(this);
      // Gives up ownership here; the child releases itself in its own `kDone` step.
      return node.release();
    }
    case kDone: {
      // The parent has to be read before `Release`, after which this object may no longer exist.
      _DRAW_Hcy* parent = Parent();
      Release();
      return parent;
    }
    case kFailed:
      return this;
  }
  // Reached by the `break` of a failed step; `err` still carries the reason to the caller.
  step_ = kFailed;
  return this;
}

}  // namespace zq
