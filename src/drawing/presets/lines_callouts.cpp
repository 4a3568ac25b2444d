// Connectors, arcs, brackets and braces, whose main path is an open line stroked with arrow heads
// (mode 1), and the callouts: line callouts with their leaders, wedge callouts and the cloud.
#include <cmath>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "drawing/presets/builder.h"

namespace zq::presets {
namespace {

// Brackets and connectors draw in one mode only. In the others this resets the status to ERR_OK,
// so the null its callers then return means "no path in this mode" rather than a failure.
bool ArrowLineOnly(const Build& b) {
  if (b.Is(PATH_MODE_ARROW_LINE)) return true;
  *b.err = ERR_OK;
  return false;
}

// Tip coordinates come from Adj, which bounds them to 2^28 either way, so narrowing them to int
// loses nothing.
int I(V v) { return ClampToInt(v); }

/// The text rectangle of a block arc, chosen by its start angle.
void BlockArcText(Build& b, V f, V g, V inner) {
  const Pt of = OnEllipse(C, C, C, C, f), og = OnEllipse(C, C, C, C, g),
           in = OnEllipse(C, C, inner, inner, f);
  // Text takes square units but TextDirect does not, so edges passed to TextDirect are scaled here
  // first; 10800 becomes half of c_TextRectScale.
  const auto sq = [](V v) { return v * c_TextRectScale / S; };
  // Angles are tenths of a degree, 0 up and clockwise. 1801..2700 starts in the lower-left quarter
  // and 2701..3599 or 0 in the upper-left one. The last branch gets 1..1800, the right half, and
  // measures from the inner ellipse instead of the outer.
  if (f >= 1801 && f <= 2700)
    b.Text(of.x, of.y, og.x - of.x, og.y - of.y);
  else if (f >= 2701 || f == 0)
    b.TextDirect(231, sq(of.y), 9537, sq(20600 - of.y));
  else
    b.TextDirect(4768, sq(in.y), 462, sq(20600 - in.y));
}

// Walks the outer edge from f to g, then the inner edge from g back to f. RArc takes the same two
// angles but starts at the second, so its joining line forms one end of the band and Z forms the
// other. An inner radius of 0 shrinks the inner edge to the centre and leaves a pie slice.
Ref<_PATH> BlockArcFrom(Build& b, V f, V g, V inner) {
  Pen p(b, 20);
  p.Arc(C, C, C, C, f, g, false);
  p.RArc(C, C, inner, inner, f, g, true);
  p.Z();
  BlockArcText(b, f, g, inner);
  return p.Done();
}

/// The leader callouts: which paths each one has.
struct LineCalloutKind {
  int type;
  // Also the number of adjust pairs read and of `defaults` entries in use; the entries after it
  // are zero-filled and must not be drawn.
  int points;   // leader points
  bool accent;  // a vertical bar at the leader's last point
  bool border;  // the box is stroked (mode 0) rather than only filled
  Pt defaults[4];
};

// Types 41 to 52 go through two, three and four leader points for each of the four accent and
// border combinations. Points are in square units and may lie outside the box: a negative x is
// left of it, 23400 is right of it. The first point is the far tip and the last one is beside the
// box, which is where the accent bar takes its x from.
constexpr LineCalloutKind kLineCallouts[] = {
    {41, 2, false, false, {{-8280, 24300}, {-1800, 4050}}},
    {42, 3, false, false, {{-10080, 24300}, {-3600, 4050}, {-1800, 4050}}},
    {43, 4, false, false, {{23400, 24400}, {25200, 21600}, {25200, 4050}, {23400, 4050}}},
    {44, 2, true, false, {{-8280, 24300}, {-1800, 4050}}},
    {45, 3, true, false, {{-10080, 24300}, {-3600, 4050}, {-1800, 4050}}},
    {46, 4, true, false, {{23400, 24400}, {25200, 21600}, {25200, 4050}, {23400, 4050}}},
    {47, 2, false, true, {{-8280, 24300}, {-1800, 4050}}},
    {48, 3, false, true, {{-10080, 24300}, {-3600, 4050}, {-1800, 4050}}},
    {49, 4, false, true, {{23400, 24400}, {25200, 21600}, {25200, 4050}, {23400, 4050}}},
    {50, 2, true, true, {{-8280, 24300}, {-1800, 4050}}},
    {51, 3, true, true, {{-10080, 24300}, {-3600, 4050}, {-1800, 4050}}},
    {52, 4, true, true, {{23400, 24400}, {25200, 21600}, {25200, 4050}, {23400, 4050}}},
    // The 90-degree callouts draw no accent bar.
    {178, 2, false, false, {{-1800, 24300}, {-1800, 4050}}},
    {179, 2, false, false, {{-1800, 24300}, {-1800, 4050}}},
    {180, 2, false, true, {{-1800, 24300}, {-1800, -4050}}},
    {181, 2, false, true, {{-1800, 24300}, {-1800, 4050}}},
};

}  // namespace

// ---- connectors

Ref<_PATH> StraightConnector1(Build& b) {
  if (!ArrowLineOnly(b)) return nullptr;
  Pen p(b, 2);
  // Left open, since a closed path would have no ends to carry arrow heads.
  p.Poly({{0, 0}, {S, S}}, false);
  return p.Done();
}

Ref<_PATH> BentConnector(Build& b) {
  if (!ArrowLineOnly(b)) return nullptr;
  const int type = b.shape.type;
  // Type 33 has no guide: with x1 on the right edge the path runs along the top and then down the
  // side.
  const V x1 = type == 33 ? S : b.Adj(1, C), y2 = b.Adj(2, C), x3 = b.Adj(3, C);
  Pen p(b, 6);
  // Type 34 uses one guide, 35 adds the height y2, and the remaining types also use x3. Segments
  // alternate between horizontal and vertical, so each guide moves one whole segment.
  if (type <= 34)
    p.Poly({{0, 0}, {x1, 0}, {x1, S}, {S, S}}, false);
  else if (type == 35)
    p.Poly({{0, 0}, {x1, 0}, {x1, y2}, {S, y2}, {S, S}}, false);
  else
    p.Poly({{0, 0}, {x1, 0}, {x1, y2}, {x3, y2}, {x3, S}, {S, S}}, false);
  return p.Done();
}

Ref<_PATH> CurvedConnector(Build& b) {
  if (!ArrowLineOnly(b)) return nullptr;
  const int type = b.shape.type;
  const V x1 = b.Adj(1, C);
  Pen p(b, 24);
  if (type == 37) {
    // One quarter arc from the top-left to the bottom-right corner.
    p.Arc(0, S, S, S, 0, 900, false);
  } else if (type == 38) {
    // The arc leaves (0, 0) and reaches (x1, C). The reversed arc starts at its second angle,
    // 2700, which is the same point (x1, C), and ends at 1800, the corner (S, S). Swapping its
    // angles would break the join.
    p.Arc(0, C, x1, C, 0, 900, false);
    p.RArc(S, C, S - x1, C, 1800, 2700, true);
  } else {
    // Quarter arcs, turning at each guide: right, down at x1, right at the dip, down at x3, right
    // again into the bottom-right corner. Like the bent connectors, the curve only ever runs down:
    // past the dip it goes on through (x3, halfway to the bottom), never back up to y.
    const V y = b.Adj(2, C) / 2;
    // Type 39 has no third adjust value; its last turn is on the right edge.
    const V x3 = type == 40 ? b.Adj(3, C) : S;
    // The dip is at (mid, 2 * y), so y is half of adjust 2. With the defaults of type 39, y is
    // 5400 and mid is 16200, and the curve passes (10800, 5400) and (16200, 10800) before it ends
    // at (21600, 21600).
    const V mid = x3 - (x3 - x1) / 2;
    p.Arc(0, y, x1, y, 0, 900, false);
    p.RArc(mid, y, mid - x1, y, 1800, 2700, true);
    if (type == 39) {
      p.Arc(mid, S, S - mid, S - 2 * y, 0, 900, true);
    } else {
      // Halfway between the dip and the bottom edge, where the curve crosses x3 vertically; both
      // remaining arcs use it, so they meet there.
      const V ym = (2 * y + S) / 2;
      p.Arc(mid, ym, x3 - mid, ym - 2 * y, 0, 900, true);
      p.RArc(S, ym, S - x3, S - ym, 1800, 2700, true);
    }
  }
  return p.Done();
}

// ---- arcs

Ref<_PATH> Arc(Build& b) {
  if (b.Is(PATH_MODE_OUTLINE) || b.mode > PATH_MODE_FILL) return nullptr;
  // Adjust values 3 to 6 are in the geometry's own coordinate space, whose extent may differ from
  // the square. With a right edge of 43200, a value of 21600 becomes 10800. The minimum of 1 keeps
  // the divisions below from dividing by zero.
  const V right = b.geo ? Max(1, b.geo->Right()) : S, bottom = b.geo ? Max(1, b.geo->Bottom()) : S;
  const V cx = b.Adj(3, 0) * S / right, cy = b.Adj(4, S) * S / bottom;
  const V rx = b.Adj(5, S) * S / right, ry = b.Adj(6, S) * S / bottom;
  // The stored angle is 16.16 fixed-point degrees, so 6553.6 is one tenth. Adding 900 turns an
  // angle from 3 o'clock into one from the top. The default -5898240 gives -900, then 2700, then
  // 3600. The sum is not normalised again, so it can exceed 3599.
  const V a1 = Norm(static_cast<V>(b.Raw(1, -5898240) / 6553.6)) + 900;
  const V a2 = Norm(static_cast<V>(b.Raw(2, 0) / 6553.6)) + 900;
  Pen p(b, 10);
  p.Arc(cx, cy, rx, ry, a1, a2, false);
  // Filling needs an area, so the arc is closed through its centre as a pie slice; the line mode
  // keeps the bare arc.
  if (b.Is(PATH_MODE_FILL)) {
    p.L(cx, cy);
    p.Z();
  }
  b.TextDirect(0, 0, 10000, 10000);
  return p.Done();
}

Ref<_PATH> Arc2(Build& b) {
  if (b.Is(PATH_MODE_OUTLINE) || b.mode > PATH_MODE_FILL) return nullptr;
  // Here angles are in 1/60000 degree, so 6000 is one tenth. The defaults give 3600 and 900, the
  // top-right quarter, as in Arc.
  const V a1 = Norm(b.Raw(1, 16200000) / 6000) + 900, a2 = Norm(b.Raw(2, 0) / 6000) + 900;
  Pen p(b, 10);
  p.Arc(C, C, C, C, a1, a2, false);
  if (b.Is(PATH_MODE_FILL)) {
    p.L(C, C);
    p.Z();
  }
  b.TextDirect(0, 0, 10000, 10000);
  return p.Done();
}

Ref<_PATH> BlockArc(Build& b) {
  const V f = ArtAngle(b.Raw(1, 11796480));
  // The end angle mirrors the start about the vertical axis, so one adjust value sets both. The
  // default is 180 degrees, which is 2700 here, and the end becomes 900: a half ring over the top.
  // Adjust 2 is the inner radius itself, not a thickness.
  return BlockArcFrom(b, f, Norm(3600 - f), b.Adj(2, 5400));
}

Ref<_PATH> BlockArc2(Build& b) {
  const V a1 = XmlAngle(b.Raw(1, 10800000)), a2 = XmlAngle(b.Raw(2, 0));
  // Adjust 3 is the band's thickness in 1/100000 of the side. The default 27000 is about 5832
  // units and leaves an inner radius near 4968. From 50000 up the band reaches the centre, and the
  // clamp keeps the radius from going negative.
  const V e = static_cast<V>(b.Adj(3, 27000) * 0.216);
  return BlockArcFrom(b, a1, a2, Clamp(C - e, 0, C));
}

// ---- brackets and braces

Ref<_PATH> LeftBracket(Build& b) {
  if (!ArrowLineOnly(b)) return nullptr;
  // Limiting r to half the side keeps the top and bottom curves from overlapping. The text is
  // inset by two fifths of r: for 1800 that is 720 units, or 1/30 of the height.
  const V r = Clamp(b.Adj(1, 1800), 0, C), d = 2 * r / 5;
  Pen p(b, 8);
  p.LeftBracket(S, r, false);
  b.TextDirect(2928, d * c_TextRectScale / S, 7071, (S - 2 * d) * c_TextRectScale / S);
  return p.Done();
}

Ref<_PATH> RightBracket(Build& b) {
  if (!ArrowLineOnly(b)) return nullptr;
  const V r = Clamp(b.Adj(1, 1800), 0, C), d = 2 * r / 5;
  Pen p(b, 8);
  p.RightBracket(S, r, false);
  b.TextDirect(0, d * c_TextRectScale / S, 7071, (S - 2 * d) * c_TextRectScale / S);
  return p.Done();
}

Ref<_PATH> BracketPair(Build& b) {
  V bx, by;
  // Corners are sized by the shorter side, so they stay round when the box is stretched.
  b.Short(b.Adj(1, 3600), bx, by);
  Pen p(b, 16);
  const bool fill = b.Is(PATH_MODE_FILL);
  p.LeftBracket(bx, by, false);
  // For filling, a line joins the second bracket to the first so that both bound one area.
  // Otherwise it starts a new subpath and the two strokes stay separate.
  p.RightBracket(bx, by, fill);
  if (fill) p.Z();
  const V f = 2 * bx / 5;
  b.Text(f, f, S - 2 * f, S - 2 * f);
  return p.Done();
}

Ref<_PATH> LeftBrace(Build& b) {
  if (!ArrowLineOnly(b)) return nullptr;
  const V r = b.Adj(1, 1800), y = b.Adj(2, C), d = 2 * r / 5;
  Pen p(b, 16);
  p.LeftBrace(y, C, r, false);
  b.TextDirect(6464, d * c_TextRectScale / S, 3535, (S - 2 * d) * c_TextRectScale / S);
  return p.Done();
}

Ref<_PATH> RightBrace(Build& b) {
  if (!ArrowLineOnly(b)) return nullptr;
  // The clamps keep the middle point within the box height and each curl within half of it.
  const V r = Clamp(b.Adj(1, 1800), 0, C), y = Clamp(b.Adj(2, C), 0, S), d = 2 * r / 5;
  Pen p(b, 16);
  p.RightBrace(y, C, r, false);
  b.TextDirect(0, d * c_TextRectScale / S, 3535, (S - 2 * d) * c_TextRectScale / S);
  return p.Done();
}

Ref<_PATH> BracePair(Build& b) {
  V ex, ey;
  b.Short(b.Adj(1, 1800), ex, ey);
  Pen p(b, 32);
  p.LeftBrace(C, ex, ey, false);
  p.RightBrace(C, ex, ey, b.Is(PATH_MODE_FILL));
  // The sides need a wider inset than the top and bottom because the braces bulge inwards. With ex
  // and ey at 1800 the insets are 2160 and 720.
  const V f = 6 * ex / 5, g = 2 * ey / 5;
  b.Text(f, g, S - 2 * f, S - 2 * g);
  return p.Done();
}

// ---- line callouts

Ref<_PATH> LineCallout(Build& b) {
  const LineCalloutKind* kind = nullptr;
  for (const LineCalloutKind& k : kLineCallouts)
    if (k.type == b.shape.type) kind = &k;
  *b.err = ERR_OK;
  if (!kind) return nullptr;
  Pt leader[4];
  // Point i uses adjust values 2i+1 and 2i+2, so four points take up all of 1 to 8. Each
  // coordinate falls back to its default separately.
  for (int i = 0; i < kind->points; ++i)
    leader[i] = {b.Adj(2 * i + 1, kind->defaults[i].x), b.Adj(2 * i + 2, kind->defaults[i].y)};
  const bool bar = kind->accent && b.Is(PATH_MODE_OUTLINE);
  const bool box =
      b.Is(PATH_MODE_OUTLINE) ? kind->border : b.Is(PATH_MODE_FILL) && !(kind->border && !kind->accent);
  // Many kinds have nothing to draw in some mode; type 41, for example, has neither bar nor border
  // to outline. The status was set to ERR_OK above, so this null is not an error.
  if (!b.Is(PATH_MODE_ARROW_LINE) && !bar && !box) return nullptr;
  Pen p(b, 12);
  if (b.Is(PATH_MODE_ARROW_LINE)) {
    p.M(leader[0].x, leader[0].y);
    for (int i = 1; i < kind->points; ++i) p.L(leader[i].x, leader[i].y);
  }
  if (bar) {
    const V x = leader[kind->points - 1].x;
    p.Poly({{x, 0}, {x, S}}, false);
  }
  if (box) p.Poly({{0, 0}, {S, 0}, {S, S}, {0, S}});
  b.TextDirect(0, 0, 10000, 10000);
  return p.Done();
}

// ---- wedge callouts

namespace {

enum Side { kNoSide, kTop, kRight, kBottom, kLeft };

/// The edge that carries the pointer of a wedge callout, by the diagonals of the box.
Side PointerSide(V x, V y) {
  if (x > y && x + y < S && y <= 0) return kTop;
  if (x > y && x + y >= S && x >= S) return kRight;
  if (x <= y && x + y >= S && y >= S) return kBottom;
  if (x <= y && x + y < S && x <= 0) return kLeft;
  return kNoSide;
}

// The tip (x, y), the pointer's foot from ax to bx on a horizontal edge or from ay to by on a
// vertical one, and the edge that carries it.
struct Wedge {
  V x, y, ax, bx, ay, by;
  Side side;
};

Wedge WedgeOf(const Build& b) {
  Wedge w;
  w.x = b.Adj(1, 1350), w.y = b.Adj(2, 25920);
  // The foot is 5400 wide and sits in the half of the edge nearer the tip: 3600 to 9000 or 12600
  // to 18000. WedgeRRectCallout relies on these bounds to keep it off the rounded corners.
  w.bx = w.x < C ? 9000 : 18000, w.ax = w.bx - 5400;
  w.by = w.y < C ? 9000 : 18000, w.ay = w.by - 5400;
  w.side = PointerSide(w.x, w.y);
  return w;
}

}  // namespace

Ref<_PATH> WedgeRectCallout(Build& b) {
  const Wedge w = WedgeOf(b);
  // An edge without the pointer gets a point equal to one end of its foot. That adds only a
  // zero-length segment, so the same sixteen points serve every side.
  const auto tip = [&](Side side, V x, V y) { return w.side == side ? Pt{w.x, w.y} : Pt{x, y}; };
  Pen p(b, 18);
  p.Poly({{0, 0},
          {w.ax, 0},
          tip(kTop, w.ax, 0),
          {w.bx, 0},
          {S, 0},
          {S, w.ay},
          tip(kRight, S, w.ay),
          {S, w.by},
          {S, S},
          {w.bx, S},
          tip(kBottom, w.ax, S),
          {w.ax, S},
          {0, S},
          {0, w.by},
          tip(kLeft, 0, w.ay),
          {0, w.ay}});
  b.TextDirect(0, 0, 10000, 10000);
  return p.Done();
}

Ref<_PATH> WedgeRRectCallout(Build& b) {
  // Matches the outermost foot positions of WedgeOf, 3600 and 18000, which is S - r. A larger
  // radius would let the foot overlap a corner arc.
  constexpr V r = 3600;
  const Wedge w = WedgeOf(b);
  const auto tip = [&](Side side, V x, V y) { return w.side == side ? Pt{w.x, w.y} : Pt{x, y}; };
  Pen p(b, 40);
  const Pt top = tip(kTop, w.ax, 0), right = tip(kRight, S, w.ay), bottom = tip(kBottom, w.ax, S),
           left = tip(kLeft, 0, w.ay);
  // The outline runs clockwise from the foot on the top edge, and each arc is joined by a line to
  // the point before it. The order of edges and arcs must stay as it is, or the joining lines
  // would cross the box.
  p.M(w.ax, 0);
  p.Lines({top, {w.bx, 0}});
  p.Arc(S - r, r, r, r, 0, 900, true);
  p.Lines({{S, r}, {S, w.ay}, right, {S, w.by}});
  p.Arc(S - r, S - r, r, r, 900, 1800, true);
  p.Lines({{S - r, S}, {w.bx, S}, bottom, {w.ax, S}});
  p.Arc(r, S - r, r, r, 1800, 2700, true);
  p.Lines({{0, S - r}, {0, w.by}, left, {0, w.ay}});
  p.Arc(r, r, r, r, 2700, 3600, true);
  p.L(r, 0);
  p.Z();
  b.TextDirect(366, 366, 9267, 9267);
  return p.Done();
}

Ref<_PATH> WedgeEllipseCallout(Build& b) {
  const V x = b.Adj(1, 1350), y = b.Adj(2, 25920);
  const V t = _StdLib::get_exp_angle(I(C), I(C), I(x), I(y));
  // The pointer opens 11 degrees to each side of the tip's direction. The arc starts past the tip
  // and runs clockwise the long way round to just before it, leaving a 22 degree gap that the
  // lines to and from the tip fill.
  const Pt from = OnEllipse(C, C, C, C, t + 110), to = OnEllipse(C, C, C, C, t - 110);
  Pen p(b, 10);
  p.BoxArc(0, 0, S, S, from.x, from.y, to.x, to.y, false, false);
  // A tip inside or on the ellipse, whose radius is 10800, would cut a notch into it; the gap is
  // then closed through the point on the edge in the same direction.
  if (std::hypot(static_cast<double>(x - C), static_cast<double>(y - C)) < 10801) {
    const Pt on = OnEllipse(C, C, C, C, t);
    p.L(on.x, on.y);
  } else {
    p.L(x, y);
  }
  p.Z();
  b.TextDirect(1464, 1464, 7071, 7071);
  return p.Done();
}

// ---- the cloud and its callout

namespace {

// The box of a full ellipse (l, t, r, b), then the points where the drawn part of it starts and
// ends.
struct CloudArc {
  V l, t, r, b, x1, y1, x2, y2;
};

// Each lobe ends exactly where the next one starts, and the last returns to (1950, 7185), the
// start of the first. They run counterclockwise, so the entries must keep their order and share
// their joints.
constexpr CloudArc kCloud[] = {
    {0, 7165, 4345, 13110, 1950, 7185, 1080, 12690},
    {475, 11732, 4835, 17650, 1080, 12690, 2910, 17640},
    {2387, 9757, 10107, 20300, 2910, 17640, 8235, 19545},
    {7660, 12382, 14412, 21597, 8235, 19545, 14280, 18330},
    {12910, 11080, 18695, 18947, 14280, 18330, 18690, 15045},
    {14822, 5862, 21597, 15082, 18690, 15045, 20895, 7665},
    {15772, 2592, 21105, 9865, 20895, 7665, 19140, 2715},
    {14330, 0, 19187, 6595, 19140, 2715, 14910, 1170},
    {10992, 0, 15357, 5945, 14910, 1170, 11250, 1665},
    {6692, 650, 12025, 7917, 11250, 1665, 7005, 2580},
    {1912, 1972, 8665, 11162, 7005, 2580, 1950, 7185},
};

// Each crease reuses a lobe's ellipse and has one end on a joint of the outline, so it looks like
// that lobe carrying on into the cloud. If a lobe in kCloud changes, its creases must change with
// it.
constexpr CloudArc kCreases[] = {
    {0, 7165, 4345, 13110, 1080, 12690, 2340, 13080},
    {475, 11732, 4835, 17650, 2910, 17640, 3465, 17445},
    {7660, 12382, 14412, 21597, 7905, 18675, 8235, 19545},
    {7660, 12382, 14412, 21597, 14280, 18330, 14400, 17370},
    {12910, 11080, 18695, 18947, 18690, 15045, 17070, 11475},
    {15772, 2592, 21105, 9865, 20175, 9015, 20895, 7665},
    {14330, 0, 19187, 6595, 19200, 3345, 19140, 2715},
    {14330, 0, 19187, 6595, 14910, 1170, 14550, 1980},
    {10992, 0, 15357, 5945, 11250, 1665, 11040, 2340},
    {1912, 1972, 8665, 11162, 7650, 3270, 7005, 2580},
    {1912, 1972, 8665, 11162, 1950, 7185, 2070, 7890},
};

}  // namespace

Ref<_PATH> Cloud(Build& b) {
  Pen p(b, 160);
  bool first = true;
  for (const CloudArc& a : kCloud) {
    // Only the first lobe moves the pen; the others join on, which keeps the outline a single
    // closed figure.
    p.BoxArc(a.l, a.t, a.r, a.b, a.x1, a.y1, a.x2, a.y2, !first, true);
    first = false;
  }
  p.Z();
  // Creases are open strokes inside the cloud, so they are left out when filling.
  if (!b.Is(PATH_MODE_FILL))
    for (const CloudArc& a : kCreases) p.BoxArc(a.l, a.t, a.r, a.b, a.x1, a.y1, a.x2, a.y2, false, true);
  if (b.shape.type == 106) {
    // Three thought bubbles towards the tip.
    const V x = b.Adj(1, 1350), y = b.Adj(2, 25920);
    const double d = std::hypot(static_cast<double>(x - C), static_cast<double>(y - C));
    const V t = _StdLib::get_exp_angle(I(C), I(C), I(x), I(y));
    // The bubbles sit at 30, 70 and 100 percent of the way from the cloud's nominal edge, at
    // radius C, to the tip. For the default tip d is about 17830, which gives distances of about
    // 12909, 15721 and 17830. If the tip is inside that radius, they step inwards from the edge
    // instead.
    const double s = d > C ? C + 0.7 * (d - C) : C - 0.7 * (C - d);
    const double z = d > C ? C + 0.3 * (d - C) : C - 0.3 * (C - d);
    const struct {
      double distance;
      V radius;
    } bubbles[] = {{z, 1800}, {s, 1200}, {d, 600}};
    for (const auto& bubble : bubbles) {
      const Pt c = OnEllipse(C, C, Saturate<int64_t>(bubble.distance), Saturate<int64_t>(bubble.distance), t);
      p.Ellipse(c.x - bubble.radius, c.y - bubble.radius, 2 * bubble.radius, 2 * bubble.radius, true);
    }
  }
  b.TextDirect(1378, 1510, 6532, 6516);
  return p.Done();
}

}  // namespace zq::presets
