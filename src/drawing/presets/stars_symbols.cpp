// Stars and seals, the irregular explosions, waves, hearts, the lightning bolt, moon, sun and
// no-smoking sign, and the math symbols: one path in every mode.
#include <cmath>

#include "base/numbers/saturate.h"
#include "drawing/presets/builder.h"

namespace zq::presets {
namespace {

// Only feeds the double-precision angles below; the fixed-point shapes carry their sines as
// integers over 32768.
constexpr double kPi = 3.14159265358979323846;

// Every computed double goes through here on its way to an integer coordinate, so fractions are
// dropped, not rounded: 7614.9 becomes 7614.
V Trunc(double v) { return Saturate<int64_t>(v); }

// Draws a closed outline from fixed points and sets a fixed text box. The pen is given one place
// more than there are points. The points use the 21600 grid, but l, t, w and h go straight to
// TextDirect in 1/10000 of the box, so the two sets of numbers can't be compared directly.
Ref<_PATH> Polygon(Build& b, std::initializer_list<Pt> points, V l, V t, V w, V h) {
  Pen p(b, static_cast<int>(points.size()) + 1);
  p.Poly(points);
  b.TextDirect(l, t, w, h);
  return p.Done();
}

// Fixed box for stars whose inner radius may change: it starts 31.11% across and 38.23% down and
// does not follow the adjust value.
void StarText(Build& b) { b.TextDirect(3111, 3823, 3777, 3411); }

/// The point at `tenths` (0 up, clockwise) and radius `r` about the centre, in double precision.
Pt Polar(double r, double tenths) {
  // 1800 tenths make half a turn. Sine drives x and negated cosine drives y because y grows
  // downwards, so 0 points up and 900 points right.
  const double a = tenths * kPi / 1800.0;
  return {Trunc(C + r * std::sin(a)), Trunc(C - r * std::cos(a))};
}

/// A coordinate of a fixed point on the outer circle, truncated. At the quarter turns the cosine
/// comes out a hair below zero in double precision, which would put the top point at 10799.
V OnCircle(double v) { return Trunc(v + 1e-6); }

/// The text of the ring seals: the square inside the inner circle.
void RingText(Build& b, V r) {
  // 23170 / 32768 is the cosine of 45 degrees in fixed point, so k is half the side of the
  // inscribed square. With r = 8100, k is 5727 and the text square starts at 5073 with side 11454.
  const V k = r * 23170 / 32768;
  b.Text(C - k, C - k, 2 * k, 2 * k);
}

}  // namespace

// ---- stars and seals

Ref<_PATH> Star(Build& b) {
  Pen p(b, 11);
  p.Poly({{C, 0},
          {13320, 8259},
          {S, 8259},
          {14880, 13405},
          {17400, S},
          {C, 16581},
          {4200, S},
          {6720, 13405},
          {0, 8259},
          {8280, 8259}});
  StarText(b);
  return p.Done();
}

// The outer points are fixed and only the inner radius moves. The adjust value is measured inwards
// from the outer circle, so the default 6863 leaves r = 3937.
Ref<_PATH> Seal5(Build& b) {
  const V r = C - b.Adj(1, 6863);
  constexpr Pt kOuter[] = {{C, 0}, {S, 8259}, {17400, S}, {4200, S}, {0, 8259}};
  Pen p(b, 11);
  for (int i = 0; i < 5; ++i) {
    p.To(kOuter[i].x, kOuter[i].y, i > 0);
    // Inner points lie halfway between outer ones, at 36 degrees and then every 72. For i = 0 and
    // r = 3937 the point is (13114, 7614).
    const Pt in = Polar(static_cast<double>(r), 360 + 720 * i);
    p.L(in.x, in.y);
  }
  p.Z();
  StarText(b);
  return p.Done();
}

Ref<_PATH> Seal4(Build& b) {
  // The adjust value counts inwards from the edge, so a larger one gives a thinner star. The
  // default 8100 leaves r = 2700 and k = 1909, which puts the inner corners, and with them the
  // text square, between 8891 and 12709.
  const V r = C - b.Adj(1, 8100), k = r * 23170 / 32768;
  Pen p(b, 9);
  p.Poly({{S, C}, {C + k, C + k}, {C, S}, {C - k, C + k}, {0, C}, {C - k, C - k}, {C, 0}, {C + k, C - k}});
  b.Text(C - k, C - k, 2 * k, 2 * k);
  return p.Done();
}

Ref<_PATH> SealRing(Build& b) {
  const int type = b.shape.type;
  // Types 58, 59 and 92 give 8, 16 and 24 points; any other type that reaches this function gets
  // 32.
  const int n = type == 58 ? 8 : type == 59 ? 16 : type == 92 ? 24 : 32;
  const V r = C - b.Adj(1, type == 58 ? 2538 : 2700);
  Pen p(b, 2 * n + 2);
  p.M(S, C);
  // Angles from 3 o'clock, clockwise on the page; inner offsets in 1/32768 as fixed-point factors.
  for (int i = 0; i < n; ++i) {
    // Inner points take the half steps and outer points the whole ones. With n = 8 the first inner
    // point is at 22.5 degrees and the first outer one at 45, which truncates to (18436, 18436).
    const double inner = (i + 0.5) * 2 * kPi / n, outer = (i + 1) * 2 * kPi / n;
    const V kx = std::lround(32768 * std::cos(inner)), ky = std::lround(32768 * std::sin(inner));
    p.L(C + r * kx / 32768, C + r * ky / 32768);
    // The last outer point would be the starting point at 3 o'clock again, so it is left out.
    if (i + 1 < n) p.L(OnCircle(C + C * std::cos(outer)), OnCircle(C + C * std::sin(outer)));
  }
  p.Z();
  RingText(b, r);
  return p.Done();
}

Ref<_PATH> SealN(Build& b) {
  // A parameter below 6 is raised to 6, which also keeps the division by 2 * n away from zero.
  const int n = b.param < 6 ? 6 : b.param;
  const V def = n == 6 ? 4536 : n == 7 ? 3240 : n == 10 ? 1512 : n == 12 ? 2592 : 10000;
  // s is half the angle between two outer points, in tenths of a degree. It is 300 for n = 6 but
  // about 257.14 for n = 7, so it has to stay a double or the points would drift round the circle.
  const double r = static_cast<double>(C - b.Adj(1, def)), s = 3600.0 / (2 * n);
  Pen p(b, 2 * n + 2);
  p.M(C, 0);
  for (int i = 0; i < n; ++i) {
    const Pt in = Polar(r, (2 * i + 1) * s), out = Polar(C, (2 * i + 2) * s);
    p.L(in.x, in.y);
    p.L(out.x, out.y);
  }
  p.Z();
  StarText(b);
  return p.Done();
}

// The outline and text box are constants and no adjust value is read.
Ref<_PATH> IrregularSeal1(Build& b) {
  return Polygon(
      b, {{10800, 5800},  {14522, 0},     {14155, 5325},  {18380, 4457},  {16702, 7315},  {21097, 8137},
          {17607, 10475}, {21600, 13290}, {16837, 12942}, {18145, 18095}, {14020, 14457}, {13247, 19737},
          {10532, 14935}, {8485, 21600},  {7715, 15627},  {4762, 17617},  {5667, 13937},  {135, 14587},
          {3722, 11775},  {0, 8615},      {4627, 7617},   {370, 2295},    {7312, 6320},   {8352, 2295}},
      2142, 2925, 5590, 3526);
}

Ref<_PATH> IrregularSeal2(Build& b) {
  return Polygon(
      b, {{11462, 4342},  {14790, 0},     {14525, 5777},  {18007, 3172},  {16380, 6532},  {21600, 6645},
          {16985, 9402},  {18270, 11290}, {16380, 12310}, {18877, 15632}, {14640, 14350}, {14942, 17370},
          {12180, 15935}, {11612, 18842}, {9872, 17370},  {8700, 19712},  {7527, 18125},  {4917, 21600},
          {4805, 18240},  {1285, 17825},  {3330, 15370},  {0, 12877},     {3935, 11592},  {1172, 8270},
          {5372, 7817},   {4502, 3625},   {8550, 6382},   {9722, 1887}},
      2487, 2954, 4290, 4422);
}

// ---- waves

Ref<_PATH> Wave(Build& b) {
  // l is the height of the line each wave swings about, and h slides the top and bottom edges
  // against each other. The control points at -o and m lie 32/9 of l above and below that line,
  // which makes the curve swing about 1.03 l either way, so it roughly fills the band from 0 to 2
  // * l.
  const V l = b.Adj(1, 2809), h = b.Adj(2, C);
  const V m = 41 * l / 9, o = 23 * l / 9;
  V p, a, bb, g, e, f, r, d;
  // Both edges keep the same width while sliding apart. With h = 12000 the top runs from 0 to
  // 19200 and the bottom from 2400 to 21600; below the middle value the shift goes the other way.
  // The control points stay at thirds of the width, and at exactly 10800 both branches give the
  // full width.
  if (h > C) {
    p = 2 * (S - h), a = p / 3, bb = 4 * (S - h) / 3, g = 0, e = S - bb, f = 2 * h - S, r = S, d = S - a;
  } else {
    e = 2 * h / 3, d = 4 * h / 3, g = S - 2 * h, p = S, a = S - d, f = 0, bb = S - e, r = 2 * h;
  }
  Pen pen(b, 10);
  pen.M(r, S - l);
  pen.C(d, S + o, e, S - m, f, S - l);
  pen.L(g, l);
  pen.C(a, -o, bb, m, p, l);
  pen.Z();
  // Text keeps to the stretch where both edges overlap, 2400 to 19200 for h = 12000, and starts 2
  // * l down to clear the wave's lowest dip.
  const V left = Max(g, f);
  b.Text(left, 2 * l, Min(p, r) - left, S - 4 * l);
  return pen.Done();
}

Ref<_PATH> DoubleWave(Build& b) {
  const V l = b.Adj(1, 1404), h = b.Adj(2, C);
  // These are the same factors as in Wave, so each swing again reaches about l. The default l =
  // 1404 gives exactly m = 6396 and o = 3588.
  const V m = 41 * l / 9, o = 23 * l / 9, e = S - h;
  V g, p, n, j, k, A, F, v, u, t, w, r;
  // Each edge is two curves that meet at its middle: e on top, h at the bottom. The other control
  // points divide the edge into sixths, so those on either side of the joint are equally far from
  // it and the curve passes through without a kink.
  if (h > C) {
    g = e / 3, p = 2 * e, n = 2 * e / 3, j = 4 * e / 3, k = 5 * e / 3, A = 2 * h - S, F = S, v = S - k,
    u = S - n, t = S - j, w = 0, r = S - g;
  } else {
    v = h / 3, t = 2 * h / 3, u = 4 * h / 3, r = 5 * h / 3, A = 0, p = S, g = S - r, n = S - u, j = S - t,
    w = S - 2 * h, k = S - v, F = 2 * h;
  }
  Pen pen(b, 16);
  pen.M(F, S - l);
  pen.C(r, S + o, u, S - m, h, S - l);
  pen.C(t, S + o, v, S - m, A, S - l);
  pen.L(w, l);
  pen.C(g, -o, n, m, e, l);
  pen.C(j, -o, k, m, p, l);
  pen.Z();
  const V left = Max(w, A);
  b.Text(left, 2 * l, Min(p, F) - left, S - 4 * l);
  return pen.Done();
}

// ---- hearts, bolt, moon, sun, no-smoking

Ref<_PATH> Heart(Build& b) {
  Pen p(b, 40);
  p.M(C, 2187);
  p.C(C, 2187, 11254, 1746, 12176, 1018);
  p.C(12705, 730, 13735, 152, 15005, 0);
  p.C(16275, 0, 17425, 152, 18575, 575);
  p.C(19632, 1305, 20420, 2187, 21115, 3222);
  p.C(21480, 4220, S, 5410, 21480, 6560);
  p.L(20995, 7597);
  p.L(C, S);
  p.C(575, 7597, 242, 6560, 0, 5410);
  p.C(242, 4220, 575, 3222, 1150, 2187);
  p.C(1967, 1305, 2995, 575, 4175, 152);
  p.C(5415, 0, 6685, 0, 7865, 152);
  p.C(9015, 730, 9529, 1018, 10451, 1746);
  p.Z();
  b.TextDirect(2331, 1054, 5333, 5277);
  return p.Done();
}

// Each curve repeats its starting point as the first control point, so it leaves in the direction
// of the second one. The last curve ends on the notch where the path began.
Ref<_PATH> Heart2(Build& b) {
  Pen p(b, 20);
  p.M(C, 3787);
  p.C(C, 3787, 13500, 0, 16200, 0);
  p.C(16200, 0, S, 100, S, 6560);
  p.C(S, 6560, 21025, 12800, C, S);
  p.C(C, S, 575, 12800, 0, 6560);
  p.C(0, 6560, 0, 100, 5400, 0);
  p.C(5400, 0, 8100, 0, C, 3787);
  p.Z();
  b.TextDirect(2331, 1054, 5333, 5277);
  return p.Done();
}

Ref<_PATH> LightningBolt(Build& b) {
  return Polygon(b,
                 {{8472, 0},
                  {12860, 6080},
                  {11050, 6797},
                  {16577, 12007},
                  {14767, 12877},
                  {S, S},
                  {10012, 14915},
                  {12222, 13897},
                  {5022, 9705},
                  {7602, 8382},
                  {0, 3890}},
                 4054, 3443, 2388, 3166);
}

Ref<_PATH> Moon(Build& b) {
  // a is the crescent's thickness at mid-height: the inner curve has horizontal radius S - a about
  // the right edge, so its leftmost point is at x = a.
  const V a = b.Adj(1, C);
  Pen p(b, 16);
  p.M(S, S);
  p.Arc(S, C, S, C, 1800, 3600, true);
  p.L(S, 0);
  // The inner curve takes the same angles as the outer one but is drawn from the top corner back
  // to the bottom, so the two together bound the crescent.
  p.RArc(S, C, S - a, C, 1800, 3600, true);
  p.L(S, S);
  p.Z();
  // The text runs from S - a to a. With a = 16200 that is 5400 to 16200; at the default 10800 the
  // width comes to 0, and the floor of 100 keeps it at 1% of the box.
  const V bb = S - a, k = bb / 3;
  b.TextDirect(bb * c_TextRectScale / S, (k + 3000) * c_TextRectScale / S,
               Max((2 * a - S) * c_TextRectScale / S, 100), (15600 - 2 * k) * c_TextRectScale / S);
  return p.Done();
}

Ref<_PATH> Sun(Build& b) {
  // a is the gap between the box edge and the disc, so r is the disc's radius. The rays follow it
  // through c1 and c2, which use the cosine and sine of 22.5 degrees over 32768. The default a =
  // 5400 gives c1 = 4358 and c2 = 6550, so the top ray has its base at y = 4358, from x = 9250 to
  // 12350, clear of the disc that begins at 5400.
  const V a = b.Adj(1, 5400), r = C - a;
  const V c1 = (C - r * 30274 / 32768) * 3 / 4, c2 = (C - r * 12540 / 32768) * 3 / 4;
  Pen p(b, 48);
  p.Poly({{S, C}, {S - c1, c2 + 2700}, {S - c1, 18900 - c2}});
  p.Poly({{18436, 3163}, {20809 - c2, c1 + 791}, {20809 - c1, c2 + 791}});
  p.Poly({{C, 0}, {c2 + 2700, c1}, {18900 - c2, c1}});
  p.Poly({{3163, 3163}, {c1 + 791, c2 + 791}, {c2 + 791, c1 + 791}});
  p.Poly({{0, C}, {c1, 18900 - c2}, {c1, c2 + 2700}});
  p.Poly({{3163, 18436}, {c2 + 791, 20809 - c1}, {c1 + 791, 20809 - c2}});
  p.Poly({{C, S}, {18900 - c2, S - c1}, {c2 + 2700, S - c1}});
  p.Poly({{18436, 18436}, {20809 - c1, 20809 - c2}, {20809 - c2, 20809 - c1}});
  p.Ellipse(a, a, S - 2 * a, S - 2 * a);
  const V o = r / 5000;
  b.Text(a + o, a + o, S - 2 * (a + o), S - 2 * (a + o));
  return p.Done();
}

Ref<_PATH> NoSmoking(Build& b) {
  // The adjust value is the thickness of the ring, 2700 by default, leaving a hole of radius 8100.
  const V r = C - b.Adj(1, 2700);
  Pen p(b, 24);
  p.Ellipse(0, 0, S, S);
  // The hole is cut as two segments of 160 degrees each. The 20-degree gaps between them leave the
  // bar from upper left to lower right, about 0.35 r thick. Changing one pair of angles without
  // the other makes the bar uneven.
  p.RArc(C, C, r, r, 3250, 1250, false);
  p.Z();
  p.RArc(C, C, r, r, 1450, 3050, false);
  p.Z();
  b.TextDirect(1464, 1464, 7071, 7071);
  return p.Done();
}

// ---- math symbols (Office Open XML values)

namespace {

// The two ends add up to 21600, so bars are centred. The text constants below describe the same
// span in the other unit, and the pairs must be changed together.
constexpr V kMathLeft = 2863, kMathRight = 18737;
constexpr V kMathTextLeft = 1325, kMathTextWidth = 7349;  // in 1/10000 of the box

// Only top and height are converted from the 21600 grid; the horizontal values already have
// TextDirect's unit.
void MathText(Build& b, V top, V height) {
  b.TextDirect(kMathTextLeft, top * c_TextRectScale / S, kMathTextWidth, height * c_TextRectScale / S);
}

void Bar(Pen& p, V top, V bottom) {
  p.Poly({{kMathLeft, top}, {kMathRight, top}, {kMathRight, bottom}, {kMathLeft, bottom}});
}

}  // namespace

Ref<_PATH> MathMinus(Build& b) {
  // The adjust value is in 1/100000 of the height and 0.108 yields half of it on the grid: 25000
  // gives d = 2700, a bar 5400 thick.
  const V d = Trunc(b.Adj(1, 25000) * 0.108);
  Pen p(b, 5);
  Bar(p, C - d, C + d);
  MathText(b, C - d, 2 * d);
  return p.Done();
}

Ref<_PATH> MathPlus(Build& b) {
  V tx, ty;
  // The upright's half-thickness tx is applied only to x and the crossbar's ty only to y, so the
  // two must not be swapped.
  b.Short(Trunc(b.Adj(1, 25000) * 0.108), tx, ty);
  Pen p(b, 13);
  p.Poly({{C - tx, kMathLeft},
          {C + tx, kMathLeft},
          {C + tx, C - ty},
          {kMathRight, C - ty},
          {kMathRight, C + ty},
          {C + tx, C + ty},
          {C + tx, kMathRight},
          {C - tx, kMathRight},
          {C - tx, C + ty},
          {kMathLeft, C + ty},
          {kMathLeft, C - ty},
          {C - tx, C - ty}});
  MathText(b, C - ty, 2 * ty);
  return p.Done();
}

Ref<_PATH> MathEqual(Build& b) {
  const V a1 = Clamp(b.Adj(1, 25000), 0, 100000);
  // The limit depends on a1, so a1 has to be clamped first; its own maximum of 100000 keeps this
  // one from going negative. The defaults give bars 5400 thick, at 4130 to 9530 and 12070 to
  // 17470.
  const V a2 = Clamp(b.Adj(2, 11760), 0, 100000 - a1);
  const V f = Trunc(a1 * 0.216), l = Trunc(a2 * 0.108);
  Pen p(b, 10);
  Bar(p, C - l - f, C - l);
  Bar(p, C + l, C + l + f);
  MathText(b, C - l - f, 2 * (f + l));
  return p.Done();
}

Ref<_PATH> MathDivide(Build& b) {
  const V a1 = b.Adj(1, 25000);
  const V d = a1 > 100001 ? 50000 : a1 < 0 ? 0 : a1 / 2;
  // The dot radius k is settled before the gap g, which gets only what bar and dot leave. The
  // minimum of 1 keeps k positive, while the gap may shrink to 0.
  const V k = Max(Min(b.Adj(3, 11760), 90000 - d), 1);
  const V g = Max(Min(b.Adj(2, 5880), 100000 - d - k), 0);
  V hb = Trunc(d * 0.216), gp = Trunc(g * 0.216), rd = Trunc(k * 0.216), rx, ry;
  // The square grid is stretched to the box, so a round dot needs unequal radii here. In a box
  // twice as wide as high, rd = 2540 becomes rx = 1270. In a tall box the vertical sizes shrink
  // instead, and bar and gap with them, so that all follow the shorter side.
  if (b.H() < b.W()) {
    rx = rd * b.H() / b.W(), ry = rd;
  } else {
    rx = rd, ry = rd * b.W() / b.H(), hb = hb * b.W() / b.H(), gp = gp * b.W() / b.H();
  }
  Pen p(b, 22);
  Bar(p, C - hb, C + hb);
  p.Ellipse(C - rx, C - hb - gp - 2 * ry, 2 * rx, 2 * ry);
  p.Ellipse(C - rx, C + hb + gp, 2 * rx, 2 * ry);
  MathText(b, C - hb, 2 * hb);
  return p.Done();
}

Ref<_PATH> MathMultiply(Build& b) {
  // Built in a frame of the box's proportions whose longer side is 21600, so the bars run along
  // the true diagonals and keep their thickness, then scaled to the square.
  const double w = b.W() >= b.H() ? S : std::max(1.0, static_cast<double>(S) * b.W() / b.H());
  const double h = b.W() >= b.H() ? std::max(1.0, static_cast<double>(S) * b.H() / b.W()) : S;
  const double a = static_cast<double>(Clamp(b.Adj(1, 25000), 0, 51965));
  const double th = std::min(w, h) * a / 100000;
  const double ang = std::atan2(h, w), sa = std::sin(ang), ca = std::cos(ang), ta = std::tan(ang);
  // lm is the part of the diagonal the bars leave free, half at each end, so a bar is 51.965% of
  // the diagonal long whatever its thickness.
  const double dl = std::hypot(w, h), lm = dl - dl * 51965 / 100000;
  const double xm = ca * lm / 2, ym = sa * lm / 2, dxam = sa * th / 2, dyam = ca * th / 2;
  // These are the two corners of the upper left bar end, set off square to the diagonal by half
  // the thickness. In a square box with th = 5400 they fall near (3278, 7096) and (7096, 3278).
  const double xa = xm - dxam, ya = ym + dyam, xb = xm + dxam, yb = ym - dyam;
  const double hc = w / 2, vc = h / 2;
  // yc is the top notch, where the upper edges of the two bars meet on the vertical centre line;
  // xf and xl are the side notches. The remaining corners are mirror images.
  const double yc = (hc - xb) * ta + yb, xd = w - xb, xe = w - xa;
  const double xfe = (vc - ya) / ta, xf = xe - xfe, xl = xa + xfe;
  const double yg = h - ya, yh = h - yb, yi = h - yc;
  Pen p(b, 13);
  p.Poly({{Trunc(xa), Trunc(ya)},
          {Trunc(xb), Trunc(yb)},
          {Trunc(hc), Trunc(yc)},
          {Trunc(xd), Trunc(yb)},
          {Trunc(xe), Trunc(ya)},
          {Trunc(xf), Trunc(vc)},
          {Trunc(xe), Trunc(yg)},
          {Trunc(xd), Trunc(yh)},
          {Trunc(hc), Trunc(yi)},
          {Trunc(xb), Trunc(yh)},
          {Trunc(xa), Trunc(yg)},
          {Trunc(xl), Trunc(vc)}});
  // The points above are in the w by h frame, so the path is resized to the square only after they
  // are all in, and only if the pen is usable.
  if (p) p.path()->Sizing(Trunc(w), Trunc(h), S, S);
  // Across, the text keeps to the span every math symbol gives it; down, to the bars' crossing.
  b.TextDirect(kMathTextLeft, Trunc(yb * c_TextRectScale / h), kMathTextWidth,
               Trunc((yh - yb) * c_TextRectScale / h));
  return p.Done();
}

Ref<_PATH> MathNotEqual(Build& b) {
  // Two bars as in the equals sign, crossed by a slash at the given angle (1/60000 degree from
  // 3 o'clock, clockwise; 5400000 is upright).
  const double a1 = static_cast<double>(Clamp(b.Adj(1, 23520), 0, 50000));
  const double cr = static_cast<double>(Clamp(b.Raw(2, 6600000), 4200000, 6600000));
  // Two bars of a1 and a gap of a3 can together take at most 100000, the whole height. With a1 =
  // 23520 the gap may go up to 52960.
  const double a3 = static_cast<double>(Clamp(b.Adj(3, 11760), 0, Max(0, 100000 - 2 * static_cast<V>(a1))));
  const double w = S, h = S, hc = C, vc = C, hd2 = C;
  const double dy1 = h * a1 / 100000, dy2 = h * a3 / 200000, dx1 = w * 73490 / 200000;
  const double x1 = hc - dx1, x8 = hc + dx1, y2 = vc - dy2, y3 = vc + dy2, y1 = y2 - dy1, y4 = y3 + dy1;
  // The clamp above allows 70 to 110 degrees, so cadj lies within 20 degrees of upright and the
  // tangent stays small. The default 6600000 gives +20, a slash leaning right at the top.
  const double cadj = (cr - 5400000) / 60000 * kPi / 180;
  const double xadj = hd2 * std::tan(cadj), len = std::hypot(xadj, hd2);
  // bhw is the slash's width measured along a horizontal line. It exceeds dy1 by len / hd2, so
  // that the slash is as thick as the bars when measured square to its edges.
  const double bhw = len * dy1 / hd2, x7 = hc + xadj - bhw / 2;
  // The slash's left edge moves by xadj for each hd2 of height. These are its crossings with the
  // four bar edges; adding bhw gives the right edge.
  const double x6 = x7 - xadj * y1 / hd2, x5 = x7 - xadj * y2 / hd2, x4 = x7 - xadj * y3 / hd2,
               x3 = x7 - xadj * y4 / hd2;
  const double rx7 = x7 + bhw, rx6 = x6 + bhw, rx5 = x5 + bhw, rx4 = x4 + bhw, rx3 = x3 + bhw;
  const double dx7 = dy1 * hd2 / len, dy3 = dy1 * xadj / len;
  // The end of the slash is cut square to its sides. The corner on the side it leans away from
  // touches the top of the box and the other sits lower, so nothing sticks out.
  const double rx = cadj > 0 ? x7 + dx7 : rx7, lx = cadj > 0 ? x7 : rx7 - dx7;
  const double ry = cadj > 0 ? dy3 : 0, ly = cadj > 0 ? 0 : -dy3;
  // The bottom end is the top end turned half round the centre, hence the left and right corners
  // trade places.
  const double dlx = w - rx, drx = w - lx, dly = h - ry, dry = h - ly;
  Pen p(b, 21);
  p.Poly(
      {{Trunc(x1), Trunc(y1)},   {Trunc(x6), Trunc(y1)},   {Trunc(lx), Trunc(ly)}, {Trunc(rx), Trunc(ry)},
       {Trunc(rx6), Trunc(y1)},  {Trunc(x8), Trunc(y1)},   {Trunc(x8), Trunc(y2)}, {Trunc(rx5), Trunc(y2)},
       {Trunc(rx4), Trunc(y3)},  {Trunc(x8), Trunc(y3)},   {Trunc(x8), Trunc(y4)}, {Trunc(rx3), Trunc(y4)},
       {Trunc(drx), Trunc(dry)}, {Trunc(dlx), Trunc(dly)}, {Trunc(x3), Trunc(y4)}, {Trunc(x1), Trunc(y4)},
       {Trunc(x1), Trunc(y3)},   {Trunc(x4), Trunc(y3)},   {Trunc(x5), Trunc(y2)}, {Trunc(x1), Trunc(y2)}});
  MathText(b, Trunc(y1), Trunc(y4 - y1));
  return p.Done();
}

}  // namespace zq::presets
