// Rectangles with rounded or snipped corners, polygons, frames, ellipse-based shapes and the
// flowchart symbols: one path in every mode unless a symbol has inner detail lines.
#include "drawing/presets/builder.h"

namespace zq::presets {
namespace {

// One cubic segment: two control points, then the end point. It starts wherever the pen stands.
struct Bez {
  V x1, y1, x2, y2, x3, y3;
};

// The pen must already have a current point, because each segment starts where the one before it
// ended.
void Curves(Pen& p, std::initializer_list<Bez> curves) {
  for (const Bez& c : curves) p.C(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
}

/// A polygon in one path with its text rectangle in 1/10000.
Ref<_PATH> Polygon(Build& b, std::initializer_list<Pt> points, V l, V t, V w, V h) {
  Pen p(b, static_cast<int>(points.size()) + 1);
  p.Poly(points);
  b.TextDirect(l, t, w, h);
  return p.Done();
}

/// The text rectangle of the trapezoids, chosen by the inset.
void TrapezoidText(Build& b, V a) {
  // The deeper the inset, the smaller the text. Exactly 7200 takes the first branch and exactly
  // 4500 the last, as does the default 5400.
  if (a >= 7200)
    b.TextDirect(3333, 3333, 3333, 3333);
  else if (a < 4500)
    b.TextDirect(833, 833, 8333, 8333);
  else
    b.TextDirect(2083, 2083, 5833, 5833);
}

/// A triangle with its apex at x on the top edge.
Ref<_PATH> TriangleAt(Build& b, V x) {
  Pen p(b, 4);
  p.Poly({{x, 0}, {S, S}, {0, S}});
  const V left = x <= C ? ((x / 2) * 10000 + 18000000) / S : (((S - x) / 2) * 10000 + 72000000) / S;
  // The text keeps to the lower middle of the triangle: 5000 wide and 3333 high.
  b.TextDirect(left, 5833, 5000, 3333);
  return p.Done();
}

/// The box with a separate fill region: except in mode 2, the open detail lines follow.
template <class Detail>
Ref<_PATH> BoxWithDetail(Build& b, V l, V t, V w, V h, Detail detail) {
  Pen p(b, 12);
  p.Poly({{0, 0}, {0, S}, {S, S}, {S, 0}});
  if (!b.Is(PATH_MODE_FILL)) detail(p);
  b.TextDirect(l, t, w, h);
  return p.Done();
}

// Works like BoxWithDetail, but the text rectangle too is set only outside fill mode, so building
// the fill path leaves the shape's text rectangle as it was.
template <class Detail>
Ref<_PATH> CircleWithDetail(Build& b, V l, V t, V w, V h, Detail detail) {
  Pen p(b, 16);
  p.Ellipse(0, 0, S, S);
  if (!b.Is(PATH_MODE_FILL)) {
    detail(p);
    b.TextDirect(l, t, w, h);
  }
  return p.Done();
}

}  // namespace

// ---- rectangles with rounded or snipped corners

Ref<_PATH> Rectangle(Build& b) { return Polygon(b, {{0, 0}, {S, 0}, {S, S}, {0, S}}, 0, 0, 10000, 10000); }

// Short turns the one adjust value into a horizontal and a vertical radius. The text's corner
// touches the arc at its 45-degree point, which lies 1 − cos 45°, about 0.2929, of the radius in
// from each side: a radius of 4000 gives an inset of 1171 and a text width of 19258.
Ref<_PATH> RoundRectangle(Build& b) {
  V rx, ry;
  b.Short(b.Adj(1, 4000), rx, ry);
  Pen p(b, 24);
  p.RoundRect(0, 0, S, S, rx, ry);
  const V ix = rx * 2929 / 10000, iy = ry * 2929 / 10000;
  b.Text(ix, iy, S - 2 * ix, S - 2 * iy);
  return p.Done();
}

Ref<_PATH> Round1Rect(Build& b) {
  const V a = b.Adj(1, 4000);
  V rx, ry;
  b.Short(a, rx, ry);
  Pen p(b, 10);
  // Angles are tenths of a degree, clockwise from the top, so 0 to 900 runs from the top edge to
  // the right edge. The last argument is false where an arc starts a figure and true where it
  // joins on to the one being drawn.
  p.Arc(S - rx, ry, rx, ry, 0, 900, false);
  p.Lines({{S, S}, {0, S}, {0, 0}});
  p.Z();
  const V i = a * 2929 / 10000;
  b.Text(0, i, S - i, S - i);
  return p.Done();
}

/// Four corner arcs, clockwise from the top-left; `diagonal` pairs opposite corners.
static Ref<_PATH> RoundCorners(Build& b, bool diagonal) {
  // The first value rounds the top-left corner and the second the bottom-left in both layouts;
  // only the right-hand corners swap. The second value's default of 0 leaves its corners square.
  const V a = b.Adj(1, 4000), c = b.Adj(2, 0);
  V ax, ay, bx, by;
  b.Short(a, ax, ay);
  b.Short(c, bx, by);
  Pen p(b, 24);
  p.Arc(ax, ay, ax, ay, 2700, 0, false);
  if (diagonal) {
    p.Arc(S - bx, by, bx, by, 0, 900, true);
    p.Arc(S - ax, S - ay, ax, ay, 900, 1800, true);
  } else {
    p.Arc(S - ax, ay, ax, ay, 0, 900, true);
    p.Arc(S - bx, S - by, bx, by, 900, 1800, true);
  }
  p.Arc(bx, S - by, bx, by, 1800, 2700, true);
  p.Z();
  // The defaults give insets of 1171 and 0, so the text starts at 1171 and ends at S, both across
  // and down.
  const V i1 = a * 2929 / 10000, i2 = c * 2929 / 10000;
  b.Text(i1, i1, S - (i1 + i2), S - (i1 + i2));
  return p.Done();
}

Ref<_PATH> Round2SameRect(Build& b) { return RoundCorners(b, false); }
Ref<_PATH> Round2DiagRect(Build& b) { return RoundCorners(b, true); }

Ref<_PATH> Snip1Rect(Build& b) {
  V sx, sy;
  b.Short(b.Adj(1, 4000), sx, sy);
  Pen p(b, 6);
  p.Poly({{0, 0}, {S - sx, 0}, {S, sy}, {S, S}, {0, S}});
  // The text ends halfway across the snip: with sx at 4000 the width is 10000 − 925 = 9075.
  b.TextDirect(0, 0, 10000 - (sx / 2) * 10000 / S, 10000);
  return p.Done();
}

// Each corner is two points. Where its size is 0 they coincide and the corner stays square, which
// is how the defaults snip just one pair. The first value cuts the top pair, or with `diagonal`
// the top-left and bottom-right corners.
static Ref<_PATH> SnipCorners(Build& b, V defA, V defB, bool diagonal) {
  V ax, ay, bx, by;
  b.Short(b.Adj(1, defA), ax, ay);
  b.Short(b.Adj(2, defB), bx, by);
  Pen p(b, 9);
  if (diagonal)
    p.Poly({{ax, 0}, {S - bx, 0}, {S, by}, {S, S - ay}, {S - ax, S}, {bx, S}, {0, S - by}, {0, ay}});
  else
    p.Poly({{ax, 0}, {S - ax, 0}, {S, ay}, {S, S - by}, {S - bx, S}, {bx, S}, {0, S - by}, {0, ay}});
  b.Text(ax / 2, 0, S - ax, S);
  return p.Done();
}

Ref<_PATH> Snip2SameRect(Build& b) { return SnipCorners(b, 4000, 0, false); }
Ref<_PATH> Snip2DiagRect(Build& b) { return SnipCorners(b, 0, 4000, true); }

Ref<_PATH> SnipRoundRect(Build& b) {
  V ax, ay, bx, by;
  b.Short(b.Adj(1, 4000), ax, ay);
  b.Short(b.Adj(2, 4000), bx, by);
  Pen p(b, 12);
  p.Arc(ax, ay, ax, ay, 2700, 0, false);
  p.Lines({{S - bx, 0}, {S, by}, {S, S}, {0, S}});
  p.Z();
  const V g = ax * 2929 / 10000;
  // With both values at 4000 the text runs from 1171, at the arc's middle, to 19600, halfway
  // across the snip.
  b.Text(g, 0, S - (g + bx / 2), S);
  return p.Done();
}

// ---- polygons and frames

Ref<_PATH> Parallelogram(Build& b) {
  const V a = b.Adj(1, 5400);
  Pen p(b, 5);
  p.Poly({{a, 0}, {S, 0}, {S - a, S}, {0, S}});
  // Only the columns from a to S − a are inside the shape at every height, so the text keeps to
  // them: 5400 to 16200 by default.
  b.Text(a, 0, S - 2 * a, S);
  return p.Done();
}

Ref<_PATH> Trapezoid(Build& b) {
  const V a = b.Adj(1, 5400);
  Pen p(b, 5);
  p.Poly({{0, 0}, {S, 0}, {S - a, S}, {a, S}});
  TrapezoidText(b, a);
  return p.Done();
}

Ref<_PATH> Trapezoid2(Build& b) {
  const V a = b.Adj(1, 5400);
  Pen p(b, 5);
  p.Poly({{a, 0}, {S - a, 0}, {S, S}, {0, S}});
  TrapezoidText(b, a);
  return p.Done();
}

Ref<_PATH> Diamond(Build& b) { return Polygon(b, {{C, 0}, {S, C}, {C, S}, {0, C}}, 2500, 2500, 5000, 5000); }
// The apex comes from the build's param here, but from the first adjust value in IsocelesTriangle,
// where the default C centres it.
Ref<_PATH> Triangle(Build& b) { return TriangleAt(b, b.param); }
Ref<_PATH> IsocelesTriangle(Build& b) { return TriangleAt(b, b.Adj(1, C)); }

Ref<_PATH> Hexagon(Build& b) {
  // Beyond C the two slanted ends would cross, so the inset stops there; at C the text width is 0.
  const V a = Clamp(b.Adj(1, 5400), 0, C);
  Pen p(b, 7);
  p.Poly({{a, 0}, {S - a, 0}, {S, C}, {S - a, S}, {a, S}, {0, C}});
  b.Text(a, 0, S - 2 * a, S);
  return p.Done();
}

Ref<_PATH> Octagon(Build& b) {
  V dx, dy;
  // The default 6326 is S / (2 + √2). With both cuts at that size on a square box, the flat sides
  // are 21600 − 2 × 6326 = 8948 long and the slanted ones about 8946. The clamp keeps opposite
  // cuts from crossing.
  b.Short(Clamp(b.Adj(1, 6326), 0, C), dx, dy);
  Pen p(b, 9);
  p.Poly({{dx, 0}, {S - dx, 0}, {S, dy}, {S, S - dy}, {S - dx, S}, {dx, S}, {0, S - dy}, {0, dy}});
  b.Text(dx, dy, S - 2 * dx, S - 2 * dy);
  return p.Done();
}

Ref<_PATH> Pentagon(Build& b) {
  return Polygon(b, {{C, 0}, {S, 8259}, {17400, S}, {4200, S}, {0, 8259}}, 1944, 2350, 6111, 7649);
}

Ref<_PATH> Heptagon(Build& b) {
  return Polygon(b, {{1944, 4320}, {C, 0}, {19656, 4320}, {S, 13824}, {15768, S}, {5832, S}, {0, 13824}},
                 1944, 2350, 6111, 7649);
}

Ref<_PATH> Decagon(Build& b) {
  return Polygon(b,
                 {{2160, 4100},
                  {7344, 0},
                  {14256, 0},
                  {19440, 4100},
                  {S, C},
                  {19440, 17500},
                  {14256, S},
                  {7344, S},
                  {2160, 17500},
                  {0, C}},
                 1944, 2350, 6111, 7649);
}

Ref<_PATH> Dodecagon(Build& b) {
  return Polygon(b,
                 {{2800, 2800},
                  {7776, 0},
                  {13824, 0},
                  {18800, 2800},
                  {S, 7776},
                  {S, 13824},
                  {18800, 18800},
                  {13824, S},
                  {7776, S},
                  {2800, 18800},
                  {0, 13824},
                  {0, 7776}},
                 1944, 2350, 6111, 7649);
}

Ref<_PATH> Plus(Build& b) {
  V dx, dy;
  b.Short(b.Adj(1, 5400), dx, dy);
  Pen p(b, 13);
  // Twelve corners, clockwise from the upper arm. The text takes the rectangle where the two bars
  // cross.
  p.Poly({{dx, 0},
          {S - dx, 0},
          {S - dx, dy},
          {S, dy},
          {S, S - dy},
          {S - dx, S - dy},
          {S - dx, S},
          {dx, S},
          {dx, S - dy},
          {0, S - dy},
          {0, dy},
          {dx, dy}});
  b.Text(dx, dy, S - 2 * dx, S - 2 * dy);
  return p.Done();
}

// The corners curve inward: each curve leaves one edge at a right angle and meets the next the
// same way. Its middle is 0.6875 of the radius in from both sides of the box, so text set in by
// 3/4 clears it. A radius of 3600 gives an inset of 2700.
Ref<_PATH> Plaque(Build& b) {
  V ax, ay;
  b.Short(b.Adj(1, 3600), ax, ay);
  Pen p(b, 18);
  p.M(S - ax, 0);
  p.C(S - ax, ay / 2, S - ax + ax / 2, ay, S, ay);
  p.L(S, S - ay);
  p.C(S - ax + ax / 2, S - ay, S - ax, S - ay + ay / 2, S - ax, S);
  p.L(ax, S);
  p.C(ax, S - ay + ay / 2, ax / 2, S - ay, 0, S - ay);
  p.L(0, ay);
  p.C(ax / 2, ay, ax, ay / 2, ax, 0);
  p.Z();
  const V qx = ax * 3 / 4, qy = ay * 3 / 4;
  b.Text(qx, qy, S - 2 * qx, S - 2 * qy);
  return p.Done();
}

Ref<_PATH> Frame(Build& b) {
  V dx, dy;
  b.Short(Clamp(b.Adj(1, 2700), 0, C), dx, dy);
  Pen p(b, 10);
  p.Poly({{0, 0}, {S, 0}, {S, S}, {0, S}});
  // The inner ring runs against the direction of the outer one, so it is a hole under the winding
  // rule as well as the even-odd rule.
  p.Poly({{dx, dy}, {dx, S - dy}, {S - dx, S - dy}, {S - dx, dy}});
  b.Text(dx, dy, S - 2 * dx, S - 2 * dy);
  return p.Done();
}

/// The bars of `HalfFrame` and `Corner`: the one across the longer side keeps its thickness.
static void FrameBars(Build& b, V& bar, V& side) {
  // Both values are fractions of the side they are measured along, so the one along the longer
  // side is scaled down to match. In a 400 by 200 box a side of 10800 becomes 5400, which is 100
  // of 400, just as a bar of 10800 is 100 of 200. The clamp comes last, on the scaled values.
  if (b.W() > b.H())
    side = side * b.H() / b.W();
  else
    bar = bar * b.W() / b.H();
  bar = Clamp(bar, 0, S), side = Clamp(side, 0, S);
}

Ref<_PATH> HalfFrame(Build& b) {
  V top = b.Adj(1, 7200), left = b.Adj(2, 7200);
  FrameBars(b, top, left);
  Pen p(b, 7);
  p.M(0, 0);
  p.L(S, 0);
  // The inner corner (left, top) is usable only while it lies inside the diagonal from (S, 0) to
  // (0, S); the other two points sit on that diagonal. Bars too thick for this drop all three
  // points and leave a full triangle. The defaults on a square box pass, with 7200 < 14400.
  if (top <= 10799 && left < S - top) p.Lines({{S - top, top}, {left, top}, {left, S - left}});
  p.L(0, S);
  p.Z();
  b.TextDirect(0, 0, 10000, 10000);
  return p.Done();
}

Ref<_PATH> Corner(Build& b) {
  V bottom = b.Adj(1, C), left = b.Adj(2, C);
  FrameBars(b, bottom, left);
  return Polygon(b, {{0, 0}, {left, 0}, {left, S - bottom}, {S, S - bottom}, {S, S}, {0, S}}, 0, 0, 10000,
                 10000);
}

Ref<_PATH> DiagStripe(Build& b) {
  const V a = b.Adj(1, C);
  Pen p(b, 5);
  // The band lies between the line from (0, a) to (a, 0) and the box's own diagonal. With a at C
  // the text is 16200 wide and high from the top-left corner.
  p.Poly({{0, a}, {a, 0}, {S, 0}, {0, S}});
  b.Text(0, 0, S - a / 2, S - a / 2);
  return p.Done();
}

// ---- ellipse-based shapes

Ref<_PATH> Ellipse(Build& b) {
  Pen p(b, 8);
  p.Ellipse(0, 0, S, S);
  b.TextDirect(1666, 1666, 6666, 6666);
  return p.Done();
}

Ref<_PATH> Donut(Build& b) {
  const V a = b.Adj(1, 5400);
  Pen p(b, 14);
  p.Ellipse(0, 0, S, S);
  // A ring width of 0 would make the hole as large as the disc, and 10800 would leave it no size,
  // so both give a plain ellipse. At 10799 the hole is 2 wide.
  if (a >= 1 && a <= 10799) p.Ellipse(a, a, S - 2 * a, S - 2 * a, true);
  b.TextDirect(1464, 1464, 7071, 7071);
  return p.Done();
}

static Ref<_PATH> PieOrChord(Build& b, V def1, bool toCentre) {
  // Raw angles count 60000 to the degree from the right. Dividing by 6000 gives tenths, and adding
  // 900 moves zero to the top, as Arc needs. The pie's defaults 0 and 16200000 become 900 and
  // 3600: clockwise from the right to the top, three quarters of the disc.
  const V a1 = b.Raw(1, def1) / 6000 + 900, a2 = b.Raw(2, 16200000) / 6000 + 900;
  Pen p(b, 10);
  p.Arc(C, C, C, C, a1, a2, false);
  // Without the centre point, the closing line is the chord itself.
  if (toCentre) p.L(C, C);
  p.Z();
  b.TextDirect(1666, 1666, 6666, 6666);
  return p.Done();
}

Ref<_PATH> Pie(Build& b) { return PieOrChord(b, 0, true); }
Ref<_PATH> Chord(Build& b) { return PieOrChord(b, 2700000, false); }

Ref<_PATH> Teardrop(Build& b) {
  // The default 100000 gives d = 10800, so e = 0 and the tip falls in the top-right corner. d may
  // reach S, which puts the tip outside the square at (32400, −10800).
  const V d = Clamp(static_cast<V>(b.Adj(1, 100000) * 0.108), 0, S);
  const V e = C - d, f = d * 57 / 100;
  Pen p(b, 14);
  // Three quarters of the ellipse, from the right round to the top; the two curves below stand in
  // for the last quarter and meet at the tip.
  p.Arc(C, C, C, C, 900, 3600, false);
  p.C(C, 0, C + f, 0, C + d, e);
  p.C(C + d, e, S, C - f, S, C);
  p.Z();
  b.TextDirect(1666, 1666, 6666, 6666);
  return p.Done();
}

// ---- flowchart symbols

Ref<_PATH> FlowChart(Build& b) {
  // Symbols with inner lines add them only outside fill mode, so the lines can be stroked without
  // changing the filled area.
  const bool fill = b.Is(PATH_MODE_FILL);
  switch (b.shape.type) {
    case 111:
      return Polygon(b, {{4321, 0}, {S, 0}, {17204, S}, {0, S}}, 2000, 0, 5964, 10000);
    case 112:
      return BoxWithDetail(b, 1208, 0, 7583, 10000, [](Pen& p) {
        p.Poly({{2610, 0}, {2610, S}}, false);
        p.Poly({{18990, 0}, {18990, S}}, false);
      });
    case 113:
      return BoxWithDetail(b, 1961, 1961, 8038, 8038, [](Pen& p) {
        p.Poly({{4236, 0}, {4236, S}}, false);
        p.Poly({{0, 4236}, {S, 4236}}, false);
      });
    case 114: {
      Pen p(b, 48);
      p.Poly({{0, 0}, {21597, 0}, {21597, 17322}}, false);
      Curves(p, {{21597, 17322, 20577, 17322, 19635, 17437},
                 {18765, 17437, 17935, 17552, 17255, 17837},
                 {16537, 17950, 15782, 18122, 15177, 18462},
                 {14575, 18635, 13970, 18862, 13442, 19147},
                 {12875, 19375, 12347, 19660, 11817, 19887},
                 {11327, 20060, 10800, 20400, 10345, 20572},
                 {9855, 20800, 9325, 20970, 8722, 21197},
                 {8155, 21312, 7627, 21370, 7097, 21597},
                 {5060, 21597, 4342, 21370, 3587, 21312},
                 {2795, 21085, 1887, 20800, 945, 20572}});
      p.L(0, 20172);
      p.Z();
      // The text ends at the height where the wavy edge starts on the right: 17322 / 21600 =
      // 0.8019.
      b.TextDirect(0, 0, 10000, 8019);
      return p.Done();
    }
    case 115: {
      Pen p(b, 80);
      p.M(0, 20465);
      Curves(p, {{810, 20782, 1620, 20917, 2397, 21190},
                 {3077, 21325, 3790, 21417, 4405, 21597},
                 {6025, 21597, 6607, 21417, 7062, 21325},
                 {7580, 21280, 8002, 21010, 8455, 20917},
                 {8877, 20782, 9265, 20512, 9782, 20375},
                 {10205, 20150, 10657, 19967, 11080, 19742},
                 {11597, 19560, 12050, 19335, 12505, 19152},
                 {13087, 19017, 13605, 18745, 14255, 18610},
                 {14870, 18430, 15517, 18292, 16197, 18202},
                 {16975, 18202, 17785, 18022, 18595, 18022}});
      p.Lines({{18595, 16352},
               {19192, 16252},
               {20000, 16252},
               {20000, 14467},
               {20722, 14392},
               {21597, 14392},
               {21597, 0},
               {2972, 0},
               {2972, 1815},
               {1532, 1815},
               {1532, 3675},
               {0, 3675},
               {0, 20465}});
      p.Z();
      // The path so far is the silhouette of the whole stack. These lines are the edges of the
      // front and middle sheets that fall inside it.
      if (!fill) {
        p.Poly({{1532, 3675}, {18595, 3675}, {18595, 16352}}, false);
        p.Poly({{2972, 1815}, {20000, 1815}, {20000, 14467}}, false);
      }
      // The text stays on the front sheet, whose top is at 3675 / 21600 = 0.1701 and whose right
      // edge is at 18595 / 21600 = 0.8608.
      b.TextDirect(0, 1701, 8608, 6642);
      return p.Done();
    }
    case 116: {
      Pen p(b, 24);
      p.RoundRect(0, 0, S, S, 3475, C);
      b.TextDirect(471, 1464, 9057, 7071);
      return p.Done();
    }
    case 176: {
      V rx, ry;
      b.Short(2700, rx, ry);
      Pen p(b, 24);
      p.RoundRect(0, 0, S, S, rx, ry);
      b.TextDirect(365, 365, 9268, 9268);
      return p.Done();
    }
    case 117:
      return Polygon(b, {{4353, 0}, {17214, 0}, {S, C}, {17214, S}, {4353, S}, {0, C}}, 2015, 0, 5954, 10000);
    case 118:
      return Polygon(b, {{0, 4292}, {S, 0}, {S, S}, {0, S}}, 0, 1986, 10000, 8013);
    case 119:
      return Polygon(b, {{0, 0}, {S, 0}, {17240, S}, {4360, S}}, 2000, 0, 5964, 10000);
    case 120: {
      Pen p(b, 8);
      p.Ellipse(0, 0, S, S);
      b.TextDirect(1464, 1464, 7071, 7071);
      return p.Done();
    }
    case 177:
      return Polygon(b, {{0, 0}, {S, 0}, {S, 17255}, {C, S}, {0, 17255}}, 0, 0, 10000, 7988);
    case 121:
      return Polygon(b, {{4321, 0}, {S, 0}, {S, S}, {0, S}, {0, 4338}}, 0, 2000, 10000, 7999);
    case 122: {
      Pen p(b, 56);
      // The lower wave runs right to left and the upper one left to right, so closing draws the
      // right side. The text lies between the upper wave's lowest point, 4337, and the lower
      // wave's highest, 17260.
      p.M(21597, 19450);
      Curves(p, {{21372, 18892, 20847, 18377, 19947, 17905},
                 {18897, 17605, 17585, 17347, 16197, 17260},
                 {14697, 17347, 13497, 17605, 12410, 17905},
                 {11472, 18377, 10910, 18892, 10800, 19450},
                 {10612, 19965, 10050, 20525, 9187, 20910},
                 {8100, 21210, 6825, 21425, 5400, 21597},
                 {3937, 21425, 2700, 21210, 1612, 20910},
                 {675, 20525, 150, 19965, 0, 19450}});
      p.L(0, 2147);
      Curves(p, {{150, 2705, 675, 3220, 1612, 3607},
                 {2700, 3950, 3937, 4165, 5400, 4337},
                 {6825, 4165, 8100, 3950, 9187, 3607},
                 {10050, 3220, 10612, 2705, 10800, 2147},
                 {10910, 1632, 11472, 1072, 12410, 600},
                 {13497, 300, 14697, 85, 16197, 0},
                 {17585, 85, 18897, 300, 19947, 600},
                 {20847, 1072, 21372, 1632, 21597, 2147}});
      p.Z();
      b.TextDirect(0, 2007, 10000, 5982);
      return p.Done();
    }
    case 123:
      return CircleWithDetail(b, 1464, 1464, 7071, 7071, [](Pen& p) {
        // 3163 is S × (1 − 1/√2) / 2, where the ellipse meets the box's diagonals, so the cross
        // ends on the curve.
        p.Poly({{3163, 3163}, {18437, 18437}}, false);
        p.Poly({{3163, 18437}, {18437, 3163}}, false);
      });
    case 124:
      return CircleWithDetail(b, 1464, 1464, 7071, 7071, [](Pen& p) {
        p.Poly({{0, C}, {S, C}}, false);
        p.Poly({{C, 0}, {C, S}}, false);
      });
    case 125:
      // This point order makes two sides cross at the centre, giving two triangles tip to tip.
      return Polygon(b, {{S, S}, {0, S}, {S, 0}, {0, 0}}, 2500, 2500, 5000, 5000);
    case 126: {
      Pen p(b, 8);
      p.Poly({{C, 0}, {0, C}, {C, S}, {S, C}});
      if (!fill) {
        p.Poly({{0, C}, {S, C}}, false);
        b.TextDirect(2500, 2500, 5000, 6035);
      }
      return p.Done();
    }
    case 127:
      return Polygon(b, {{C, 0}, {S, S}, {0, S}}, 2500, 5000, 5000, 5000);
    case 128:
      return Polygon(b, {{0, 0}, {S, 0}, {C, S}}, 2500, 0, 5000, 5000);
    case 130: {
      Pen p(b, 30);
      p.M(3600, 21597);
      Curves(p, {{2662, 21202, 1837, 20075, 1087, 18440},
                 {487, 16240, 75, 13590, 0, 10770},
                 {75, 8007, 487, 5412, 1087, 3045},
                 {1837, 1465, 2662, 337, 3600, 0}});
      p.L(21597, 0);
      Curves(p, {{20660, 337, 19910, 1465, 19085, 3045},
                 {18485, 5412, 18072, 8007, 17997, 10770},
                 {18072, 13590, 18485, 16240, 19085, 18440},
                 {19910, 20075, 20660, 21202, 21597, 21597}});
      p.Z();
      // The right side curves inward as far as 17997, and the text stops there: 1666 + 6665 =
      // 8331.
      b.TextDirect(1666, 0, 6665, 10000);
      return p.Done();
    }
    case 134: {
      Pen p(b, 20);
      p.M(17955, 0);
      Curves(p, {{18817, 282, 19832, 1410, 20432, 3045},
                 {21035, 5357, 21372, 7895, 21597, 10827},
                 {21372, 13590, 21035, 16127, 20432, 18440},
                 {19832, 20132, 18817, 21260, 17955, 21597}});
      p.Lines({{3567, 21597}, {0, 10827}, {3567, 0}});
      p.Z();
      b.TextDirect(1651, 0, 6661, 10000);
      return p.Done();
    }
    case 131: {
      Pen p(b, 10);
      // The arc starts at the foot of the ellipse and ends low on its right; the lines and the
      // close add the flat tail.
      p.BoxArc(0, 0, S, S, 10677, 21597, 18685, 18165, false, false);
      p.Lines({{20990, 18165}, {20990, 21597}});
      p.Z();
      b.TextDirect(1464, 1464, 7071, 7071);
      return p.Done();
    }
    case 132: {
      Pen p(b, 24);
      p.Arc(C, 3391, C, 3391, 2700, 900, false);
      p.L(S, 18209);
      p.Arc(C, 18209, C, 3391, 900, 2700, true);
      p.Z();
      // The silhouette has only the upper half of the top ellipse. The lower half is added as an
      // open line to complete the rim, and the text starts below it, at 6782 / 21600 = 0.3139.
      if (!fill) p.Arc(C, 3391, C, 3391, 900, 2700, false);
      b.TextDirect(0, 3139, 10000, 5290);
      return p.Done();
    }
    case 133: {
      Pen p(b, 24);
      p.Arc(18019, C, 3581, C, 0, 1800, false);
      p.L(3581, S);
      p.Arc(3581, C, 3581, C, 1800, 3600, true);
      p.Z();
      // Completes the rim in the same way for the cylinder lying on its side, with the left half
      // of the right-hand ellipse.
      if (!fill) p.Arc(18019, C, 3581, C, 1800, 3600, false);
      b.TextDirect(1657, 0, 5026, 10000);
      return p.Done();
    }
    case 135: {
      Pen p(b, 10);
      p.M(0, 0);
      p.Arc(C, C, C, C, 0, 1800, true);
      p.L(0, S);
      p.Z();
      b.TextDirect(0, 1464, 8535, 7071);
      return p.Done();
    }
    default:
      // An unlisted type gives no path and leaves the text rectangle alone.
      return nullptr;
  }
}

}  // namespace zq::presets
