// Block arrows: straight, bent and U-turn arrows, multi-headed arrows, arrow callouts, curved and
// circular arrows. The OfficeArt arrows take their adjust values in the 21600 square; the Office
// Open XML ones take Office Open XML values and some build in a frame of the box's proportions.
#include "base/numbers/saturate.h"
#include "drawing/presets/builder.h"

namespace zq::presets {
namespace {

// Sets no text rectangle, so callers must do that themselves.
Ref<_PATH> Polygon(Build& b, std::initializer_list<Pt> points) {
  Pen p(b, static_cast<int>(points.size()) + 1);
  p.Poly(points);
  return p.Done();
}

/// The point at angle `a` and radius `r` about the centre.
Pt Around(V r, V a) { return OnEllipse(C, C, r, r, a); }

/// A frame of the box's proportions whose shorter side is 21600, so that lengths along both axes
/// are in the same unit (1/21600 of the shorter side); the path is scaled to the square at the end.
struct Proportional {
  V w, h;
  // X and Y also serve the text rectangle, which Finish does not scale: in a frame 43200 wide,
  // X(5400) is 2700.
  V X(V x) const { return x * S / w; }
  V Y(V y) const { return y * S / h; }
  void Finish(Pen& p) const {
    if (p) p.path()->Sizing(ClampToInt(w), ClampToInt(h), ClampToInt(S), ClampToInt(S));
  }
};

Proportional FrameOf(const Build& b) {
  constexpr V kLimit = S * 4096;  // very flat boxes
  // A 400 by 200 box gives w = 43200 and h = 21600. The cap of 21600 × 4096 = 88473600 still fits
  // the int that Finish hands to Sizing. The divisor is the shorter side, which must not be zero.
  if (b.W() >= b.H()) return {Clamp(b.W() * S / b.H(), 1, kLimit), S};
  return {S, Clamp(b.H() * S / b.W(), 1, kLimit)};
}

// The adjust values here are in 1/100000. A factor of 0.216 turns them into 1/21600 and 0.108 into
// half of that, for widths measured from a centre line: 25000 gives 5400 or 2700.
V Ooxml(V v, double factor) { return Saturate<int64_t>(v * factor); }

}  // namespace

// ---- straight arrows and arrow callouts: each family is built pointing right (or left and
// right), then turned and mirrored into place.

namespace {

/// How a variant is placed from the right-pointing construction.
struct Placing {
  int type;
  bool transpose, mirrorX, mirrorY;
};

/// Turns and mirrors the finished path and text of the variant `type`.
Ref<_PATH> Place(Build& b, Ref<_PATH> path, std::initializer_list<Placing> placings) {
  // A type absent from the list keeps the form as built. The path and the text get the same flags,
  // and the text must be set before this call, because ReshapeText works on what the shape already
  // holds.
  for (const Placing& p : placings) {
    if (p.type != b.shape.type) continue;
    if (path) Reshape(path.get(), p.transpose, p.mirrorX, p.mirrorY);
    ReshapeText(b.shape, p.transpose, p.mirrorX, p.mirrorY);
  }
  return path;
}

/// Whether `type` measures its head from the far side (left and up), as a mirror image does.
bool Mirrored(int type) { return type == 66 || type == 68 || type == 77 || type == 79; }

}  // namespace

Ref<_PATH> PointedArrow(Build& b) {
  // The head's base along the arrow (from the tail's side after mirroring), the shaft's edge.
  const int type = b.shape.type;
  // For a mirrored type the default 5400 becomes h = 21600 − 5400 = 16200, the same as for types
  // 13 and 67, so the one outline below serves both.
  const V def = type == 13 || type == 67 ? 16200 : 5400;
  const V h = Mirrored(type) ? S - b.Adj(1, def) : b.Adj(1, def), a = b.Adj(2, 5400);
  // The text ends halfway into the head: with h at 16200 it is 18900 wide, and with the default
  // shaft edge of 5400 its corners just touch the head's slanted sides.
  b.Text(0, a, S - (S - h) / 2, S - 2 * a);
  return Place(b, Polygon(b, {{h, 0}, {S, C}, {h, S}, {h, S - a}, {0, S - a}, {0, a}, {h, a}}),
               {{66, false, true, false}, {67, true, false, false}, {68, true, false, true}});
}

Ref<_PATH> DoubleArrow(Build& b) {
  // Up-down is left-right turned, with the roles of its two values exchanged.
  const bool upDown = b.shape.type == 70;
  const V h = upDown ? b.Adj(2, 4320) : b.Adj(1, 4320), a = upDown ? b.Adj(1, 5400) : b.Adj(2, 5400);
  b.Text(h / 2, a, S - h, S - 2 * a);
  return Place(b,
               Polygon(b, {{0, C},
                           {h, 0},
                           {h, a},
                           {S - h, a},
                           {S - h, 0},
                           {S, C},
                           {S - h, S},
                           {S - h, S - a},
                           {h, S - a},
                           {h, S}}),
               {{70, true, false, false}});
}

Ref<_PATH> QuadArrow(Build& b) {
  // p is where a head's base starts, a where the shaft starts and h how long the head is, mirrored
  // for the four arms. The text lies along the level bar, from 2160 to 19440 by default.
  const V p = b.Adj(1, 6480), a = b.Adj(2, 8640), h = b.Adj(3, 4320);
  b.Text(h / 2, a, S - h, S - 2 * a);
  return Polygon(b, {{C, 0}, {S - p, h},     {S - a, h},     {S - a, a},     {S - h, a},     {S - h, p},
                     {S, C}, {S - h, S - p}, {S - h, S - a}, {S - a, S - a}, {S - a, S - h}, {S - p, S - h},
                     {C, S}, {p, S - h},     {a, S - h},     {a, S - a},     {h, S - a},     {h, S - p},
                     {0, C}, {h, p},         {h, a},         {a, a},         {a, h},         {p, h}});
}

Ref<_PATH> LeftRightUpArrow(Build& b) {
  const V p = Min(b.Adj(1, 6480), C), a = Clamp(b.Adj(2, 8640), 0, C), h = b.Adj(3, 6171);
  // Heights are stretched by S / r so that the side heads' lower edge, at r before scaling, lands
  // on the bottom of the box. Capping p at C keeps r at C or more, so the divisor is never zero.
  // 233280000 is C × S, which makes g the height of the side tips. The defaults give d = 9257, e =
  // 12342 and g = 15428.
  const V r = S - p, d = p * S / r, e = a * S / r, f = h * r / S, g = 233280000 / r, k = (S - a) * S / r;
  // o is where the shaft's upper edge meets the slanted side of the head, so the text starts
  // inside the arrow: 4319 × 3086 / 6171 = 2159. With p at C, d equals g and the division is
  // skipped.
  const V o = d == g ? 0 : f * (e - g) / (d - g);
  b.Text(o, e, S - 2 * o, k - e);
  return Polygon(b, {{C, 0},
                     {r, h},
                     {S - a, h},
                     {S - a, e},
                     {S - f, e},
                     {S - f, d},
                     {S, g},
                     {S - f, S},
                     {S - f, k},
                     {f, k},
                     {f, S},
                     {0, g},
                     {f, d},
                     {f, e},
                     {a, e},
                     {a, h},
                     {p, h}});
}

Ref<_PATH> LeftUpArrow(Build& b) {
  const V p = b.Adj(1, 9257), a = b.Adj(2, 18514), h = b.Adj(3, 6171);
  // d is the middle of the head, halfway from p to S, and e is a mirrored about it: 15428 and
  // 12343 by default. f is found as o is in LeftRightUpArrow, with the same guard for a head
  // without width.
  const V d = p / 2 + C, e = p - a + S;
  const V f = p == d ? 0 : h * (e - d) / (p - d);
  b.Text(f, e, a - f, a - e);
  return Polygon(
      b, {{d, 0}, {S, h}, {a, h}, {a, a}, {h, a}, {h, S}, {0, d}, {h, p}, {h, e}, {e, e}, {e, h}, {p, h}});
}

Ref<_PATH> BentUpArrow(Build& b) {
  const V p = b.Adj(1, 9257), a = Max(b.Adj(2, 18514), 1), h = b.Adj(3, 7200);
  // d mirrors a about the head's middle. Heights along the bar are stretched by S / a so that its
  // bottom edge lands on S: 12343 × 21600 / 18514 = 14400. This division is why a is at least 1.
  const V d = p - a + S, e = d * S / a;
  b.Text(0, e, a, S - e);
  return Polygon(b, {{p / 2 + C, 0}, {S, h}, {a, h}, {a, S}, {0, S}, {0, e}, {d, e}, {d, h}, {p, h}});
}

Ref<_PATH> StripedRightArrow(Build& b) {
  const V h = b.Adj(1, 16200), a = b.Adj(2, 5400);
  Pen p(b, 16);
  p.Poly({{h, 0}, {h, a}, {3375, a}, {3375, S - a}, {h, S - a}, {h, S}, {S, C}});
  p.Poly({{1350, a}, {1350, S - a}, {2700, S - a}, {2700, a}});
  p.Poly({{0, a}, {0, S - a}, {675, S - a}, {675, a}});
  const auto sq = [](V v) { return v * c_TextRectScale / S; };
  // The text starts at the shaft's cut end, 3375 / 21600 = 0.1562, and stops where the shaft's
  // edge meets the head: 15525 units wide by default, ending at 18900.
  b.TextDirect(1562, sq(a), sq(18225 - (S - h) * (C - a) / C), sq(S - 2 * a));
  return p.Done();
}

Ref<_PATH> NotchedRightArrow(Build& b) {
  // This depth makes the notch's sides parallel to the head's. It is also how far from the tip the
  // shaft's edges meet the head, so the text is set in by n at both ends: 5400 × 5400 / 10800 =
  // 2700.
  const V h = b.Adj(1, 16200), a = b.Adj(2, 5400), n = (S - h) * (C - a) / C;
  b.Text(n, a, S - 2 * n, S - 2 * a);
  return Polygon(b, {{h, 0}, {S, C}, {h, S}, {h, S - a}, {0, S - a}, {n, C}, {0, a}, {h, a}});
}

Ref<_PATH> HomePlate(Build& b) {
  const V a = b.Adj(1, 16200);
  b.TextDirect(0, 0, 5000, 10000);
  return Polygon(b, {{a, 0}, {S, C}, {a, S}, {0, S}, {0, 0}});
}

Ref<_PATH> Chevron(Build& b) {
  const V a = b.Adj(1, 16200);
  b.TextDirect(0, 0, 7500, 10000);
  // The notch is S − a deep, the same as the point, so the band keeps one width along its length.
  return Polygon(b, {{a, 0}, {S, C}, {a, S}, {0, S}, {S - a, C}, {0, 0}});
}

Ref<_PATH> BentArrow(Build& b) {
  const V h = b.Adj(1, 15078), a = b.Adj(2, 2909);
  // p mirrors a about the tip's height, 6079, so the default shaft runs from 2909 to 9249. d is
  // the width of the upright leg, 6480 by default.
  const V p = 12158 - a, d = (p - a) * 32768 / 32059;
  Pen pen(b, 24);
  pen.Poly({{S, 6079}, {h, 12158}, {h, p}}, false);
  // RArc runs its arc backwards, here from the shaft to the leg. The inner height a puts the top
  // of the bend at 12158 − a = p, and the outer height p puts its top at a, so both bends meet the
  // straight shaft without a step.
  pen.RArc(12427, 12158, 12427 - d, a, 2700, 0, true);
  pen.Lines({{d, 12158}, {d, S}, {0, S}, {0, 12158}});
  pen.Arc(12427, 12158, 12427, p, 2700, 0, true);
  pen.Lines({{12427, a}, {h, a}, {h, 0}});
  pen.Z();
  const auto sq = [](V v) { return v * c_TextRectScale / S; };
  b.TextDirect(5753, sq(a), sq(h + a * (S - h) / 6079 - 12427), sq(12158 - 2 * a));
  return pen.Done();
}

Ref<_PATH> UturnArrow(Build& b) {
  Pen p(b, 24);
  p.Poly({{15662, 14285}, {9725, 8310}}, false);
  p.RArc(9725, 8310, 2795, 2468, 0, 900, true);
  p.L(9725, 5842);
  p.RArc(8907, 8310, 2797, 2468, 2700, 0, true);
  p.Lines({{6110, 8310}, {6110, S}, {0, S}, {0, 8485}});
  p.Arc(9315, 8310, 9315, 8310, 2700, 900, true);
  p.Lines({{18630, 8310}, {S, 8310}});
  p.Z();
  // This shape reads no adjust values. The text takes the left leg below the bend: 8310 / 21600 =
  // 0.3847 down and 6110 / 21600 = 0.2828 wide.
  b.TextDirect(0, 3847, 2828, 6152);
  return p.Done();
}

// ---- arrow callouts: a box with arrows; adj1 the box edge, adj2 the head's half-width offset,
// adj3 the head's base, adj4 the shaft's offset.

namespace {

Ref<_PATH> QuadArrowCallout(Build& b) {
  const V d = b.Adj(1, 5400), a = b.Adj(2, 8100), h = b.Adj(3, 2700), p = b.Adj(4, 9450);
  b.Text(d, d, S - 2 * d, S - 2 * d);
  // Clockwise from the box's top-left corner, eight points to a side. The text rectangle is the
  // box itself.
  return Polygon(
      b, {{d, d},         {p, d},         {p, h},         {a, h},         {C, 0},         {S - a, h},
          {S - p, h},     {S - p, d},     {S - d, d},     {S - d, p},     {S - h, p},     {S - h, a},
          {S, C},         {S - h, S - a}, {S - h, S - p}, {S - d, S - p}, {S - d, S - d}, {S - p, S - d},
          {S - p, S - h}, {S - a, S - h}, {C, S},         {a, S - h},     {p, S - h},     {p, S - d},
          {d, S - d},     {d, S - p},     {h, S - p},     {h, S - a},     {0, C},         {h, a},
          {h, p},         {d, p}});
}

}  // namespace

Ref<_PATH> ArrowCallout(Build& b) {
  const int type = b.shape.type;
  if (type == 83) return QuadArrowCallout(b);
  // Right and left (and, turned, down and up) share one construction; left-right and up-down another.
  const bool one = type <= 80;
  const V def = one ? (type == 78 || type == 80 ? 14400 : 7200) : 5400;
  const V defBase = one ? (type == 78 || type == 80 ? 18000 : 3600) : 2700;
  V d = b.Adj(1, def), h = b.Adj(3, defBase);
  const V a = b.Adj(2, 5400), p = b.Adj(4, 8100);
  // The mirrored defaults 7200 and 3600 become 14400 and 18000, the values types 78 and 80 start
  // from, so Place has only to turn and mirror.
  if (Mirrored(type)) d = S - d, h = S - h;
  Ref<_PATH> path;
  if (one) {
    b.Text(0, 0, d, S);
    path = Polygon(
        b,
        {{0, 0}, {d, 0}, {d, p}, {h, p}, {h, a}, {S, C}, {h, S - a}, {h, S - p}, {d, S - p}, {d, S}, {0, S}});
  } else {
    b.Text(d, 0, S - 2 * d, S);
    path = Polygon(b, {{d, 0},
                       {S - d, 0},
                       {S - d, p},
                       {S - h, p},
                       {S - h, a},
                       {S, C},
                       {S - h, S - a},
                       {S - h, S - p},
                       {S - d, S - p},
                       {S - d, S},
                       {d, S},
                       {d, S - p},
                       {h, S - p},
                       {h, S - a},
                       {0, C},
                       {h, a},
                       {h, p},
                       {d, p}});
  }
  return Place(b, std::move(path),
               {{77, false, true, false},
                {79, true, false, true},
                {80, true, false, false},
                {82, true, false, false}});
}

// ---- Office Open XML arrows

Ref<_PATH> QuadArrow2(Build& b) {
  const Proportional fr = FrameOf(b);
  const V W = fr.w, H = fr.h, Q = W / 2, M = H / 2;
  // The order matters: the head's half-width comes first, its length is held to what that leaves
  // of C, and the shaft's half-width is held to the head's. This keeps neighbouring heads from
  // overlapping. The default 22500 gives 4860, 4860 and 2430.
  const V dx2 = Min(Ooxml(b.Adj(2, 22500), 0.216), C);
  const V x1 = Min(Ooxml(b.Adj(3, 22500), 0.216), C - dx2);
  const V dx3 = Min(Ooxml(b.Adj(1, 22500), 0.108), dx2);
  Pen p(b, 25);
  p.Poly(
      {{Q, 0}, {Q + dx2, x1},     {Q + dx3, x1},     {Q + dx3, M - dx3}, {W - x1, M - dx3}, {W - x1, M - dx2},
       {W, M}, {W - x1, M + dx2}, {W - x1, M + dx3}, {Q + dx3, M + dx3}, {Q + dx3, H - x1}, {Q + dx2, H - x1},
       {Q, H}, {Q - dx2, H - x1}, {Q - dx3, H - x1}, {Q - dx3, M + dx3}, {x1, M + dx3},     {x1, M + dx2},
       {0, M}, {x1, M - dx2},     {x1, M - dx3},     {Q - dx3, M - dx3}, {Q - dx3, x1},     {Q - dx2, x1}});
  fr.Finish(p);
  const V left = fr.X(x1);
  b.Text(left, fr.Y(M - dx3), S - 2 * left, fr.Y(2 * dx3));
  return p.Done();
}

Ref<_PATH> QuadArrowCallout2(Build& b) {
  const Proportional fr = FrameOf(b);
  const V W = fr.w, H = fr.h, L = W / 2, M = H / 2;
  // The limits chain again: u bounds the head length a, a bounds the box's half-height k, and u
  // bounds the shaft's half-width m. In a frame 43200 by 21600, K below is twice k.
  const V u = Min(Ooxml(b.Adj(2, 18515), 0.216), C);
  const V a = Min(Ooxml(b.Adj(3, 18515), 0.216), C - u);
  const V k = Min(Ooxml(b.Adj(4, 48123), 0.108), C - a);
  const V m = Min(Ooxml(b.Adj(1, 18515), 0.108), u);
  // The box keeps the frame's proportions: k across the height, K across the width.
  const V K = W * k / H;
  Pen p(b, 33);
  p.Poly({{L, 0},         {L + u, a},     {L + m, a},     {L + m, M - k}, {L + K, M - k}, {L + K, M - m},
          {W - a, M - m}, {W - a, M - u}, {W, M},         {W - a, M + u}, {W - a, M + m}, {L + K, M + m},
          {L + K, M + k}, {L + m, M + k}, {L + m, H - a}, {L + u, H - a}, {L, H},         {L - u, H - a},
          {L - m, H - a}, {L - m, M + k}, {L - K, M + k}, {L - K, M + m}, {a, M + m},     {a, M + u},
          {0, M},         {a, M - u},     {a, M - m},     {L - K, M - m}, {L - K, M - k}, {L - m, M - k},
          {L - m, a},     {L - u, a}});
  fr.Finish(p);
  const V left = fr.X(L - K);
  b.Text(left, fr.Y(M - k), S - 2 * left, fr.Y(2 * k));
  return p.Done();
}

Ref<_PATH> LeftRightUpArrow2(Build& b) {
  const Proportional fr = FrameOf(b);
  const V W = fr.w, H = fr.h, L = W / 2;
  const V u = Min(Ooxml(b.Adj(2, 25000), 0.216), C);
  const V a = Min(Ooxml(b.Adj(3, 25000), 0.216), C - u);
  const V m = Min(Ooxml(b.Adj(1, 25000), 0.108), u);
  // The level shaft's centre line sits u above the bottom, so the side heads end on the box's
  // edge: 16200 on a square box with the defaults.
  const V D = H - u;
  Pen p(b, 18);
  p.Poly({{L, 0},
          {L + u, a},
          {L + m, a},
          {L + m, D - m},
          {W - a, D - m},
          {W - a, D - u},
          {W, D},
          {W - a, H},
          {W - a, D + m},
          {a, D + m},
          {a, H},
          {0, D},
          {a, D - u},
          {a, D - m},
          {L - m, D - m},
          {L - m, a},
          {L - u, a}});
  fr.Finish(p);
  const V left = fr.X(a);
  b.Text(left, fr.Y(D - m), S - 2 * left, fr.Y(2 * m));
  return p.Done();
}

Ref<_PATH> BentArrow2(Build& b) {
  V tx, ty, bx, by;
  b.Short(Ooxml(b.Adj(1, 25000), 0.216), tx, ty);
  const V hw = Ooxml(b.Adj(2, 25000), 0.216), hl = Ooxml(b.Adj(3, 25000), 0.216);
  b.Short(Ooxml(b.Adj(4, 43750), 0.216), bx, by);
  // The head is 2 hw high with its tip on the shaft's centre line, hw from the top.
  const V ys = hw + ty / 2, yt = ys - ty;
  Pen p(b, 24);
  p.Poly({{S, hw}, {S - hl, 2 * hw}, {S - hl, ys}}, false);
  // Both arcs share one centre, and each vertical radius is by less the shaft edge it must reach.
  // With by 9450, ys 8100 and yt 2700 these are 1350 inside and 6750 outside.
  p.RArc(bx, by, bx - tx, by - ys, 2700, 0, true);
  p.Lines({{tx, S}, {0, S}});
  p.Arc(bx, by, bx, by - yt, 2700, 0, true);
  p.Lines({{S - hl, yt}, {S - hl, 0}});
  p.Z();
  const auto sq = [](V v) { return v * c_TextRectScale / S; };
  b.TextDirect(5753, sq(yt), sq(hl * yt / 6079 - hl + 9173), sq(ty));
  return p.Done();
}

Ref<_PATH> UturnArrow2(Build& b) {
  const V hw = Ooxml(b.Adj(2, 25000), 0.216), hl = Ooxml(b.Adj(3, 25000), 0.216);
  // The shaft is held to 2 hw so that it cannot be wider than its head.
  const V th = Min(Ooxml(b.Adj(1, 25000), 0.216), 2 * hw), bd = Ooxml(b.Adj(4, 43750), 0.216);
  const V ty = Ooxml(b.Adj(5, 75000), 0.216);
  // The tip is at (x, ty) and the head's base at y: by default (16200, 16200) and 10800.
  const V x = S - hw, y = ty - hl;
  Pen p(b, 32);
  p.Poly({{x, ty}, {x - hw, y}}, false);
  // The right-hand bend turns about (x − hw, y). Its default radii are 2700 by 5400 inside and
  // 8100 by 10800 outside, so the shaft comes down 5400 wide and centred on the tip.
  p.RArc(x - hw, y, hw - th / 2, y - th, 0, 900, true);
  p.RArc(bd, bd, bd - th, bd - th, 2700, 0, true);
  p.Lines({{th, S}, {0, S}});
  p.Arc(bd, bd, bd, bd, 2700, 3600, true);
  p.Arc(x - hw, y, hw + th / 2, y, 0, 900, true);
  p.L(S, y);
  p.Z();
  b.TextDirect(0, 3847, 2828, 6152);
  return p.Done();
}

// ---- curved arrows: one construction, mirrored and transposed

Ref<_PATH> CurvedArrow(Build& b) {
  const int type = b.shape.type;
  const bool transpose = type == 104 || type == 105, mirror = type == 103 || type == 104;
  const V a1 = b.Adj(1, 12960), a2 = b.Adj(2, 19440);
  // The mirrored arrows measure the head's base from the other side.
  const V a3 = mirror ? S - b.Adj(3, 7200) : b.Adj(3, 14400);
  const auto ell = [](V x, V y, V z) {
    return V{_PATH_Maker::Calc_Ellipse(ClampToInt(x), ClampToInt(y), ClampToInt(z))};
  };
  // The arrow is a band between two ellipses 43200 wide, of which the square shows the left half;
  // f and l are the heights of their centres. The band is h − a1 thick and the head juts out S −
  // a2 on each side of it: 4320 and 2160 by default.
  const V e = a1 - a2 + S, f = e / 2, g = ell(S - a3, S, f), h = 2 * a2 - S, l = (h + a2 - a1) / 2,
          m = (l + f) / 2, o = ell(m - f, f, S);
  const bool dark = b.Is(PATH_MODE_DARK_GRAY), fill = b.Is(PATH_MODE_FILL);
  Pen p(b, 32);
  // Dark gray mode holds only the back part, closed so that it can be filled. Fill mode holds only
  // the front with its head. Other modes hold both, with the back part left open.
  if (!dark) {
    p.M(0, f);
    p.BoxArc(0, h - a1, 43200, a2, 0, l, a3, l + g, true, true);
    p.Lines({{a3, f + g + a2 - a1}, {S, (a1 + S) / 2}, {a3, f + g + a2 - S}});
    p.BoxArc(0, 0, 43200, e, a3, f + g, S - o, m, true, false);
    p.Z();
  }
  if (!fill) {
    p.BoxArc(0, h - a1, 43200, a2, S - o, m, S, h - a1, false, false);
    p.BoxArc(0, 0, 43200, e, S, 0, 0, f, true, true);
    if (dark) p.Z();
  }
  const V top = (a1 - a2 + S) / 4;
  b.TextDirect(1339, top * c_TextRectScale / S, 7320, (a2 - 2 * top) * c_TextRectScale / S);
  // The mirror runs across x for an upright build and across y for a transposed one. The text
  // rectangle is transposed but not mirrored.
  if (p) Reshape(p.path(), transpose, mirror && !transpose, mirror && transpose);
  if (transpose) ReshapeText(b.shape, true, false, false);
  // Where the arrow passes behind itself the back part is painted first.
  b.shape.facets_below = type == 102 || type == 105;
  return p.Done();
}

// ---- circular arrows

Ref<_PATH> CircularArrow(Build& b) {
  // These angles count 65536 to the degree, so dividing by 6553.6 gives tenths, and 900 moves zero
  // from the right to the top. The defaults become −900 and 900: the upper half, left to right.
  const V a1 = static_cast<V>(b.Raw(1, -11796480) / 6553.6) + 900,
          a2 = static_cast<V>(b.Raw(2, 0) / 6553.6) + 900;
  const V k = b.Adj(3, 5400);
  // t and d place the tip by radius and by angle past the arc's end. With k at 5400 they are 9450
  // and 300, thirty degrees; d falls to 0 when k reaches C.
  const V t = k + (32400 - 3 * k) / 4, d = (6480000 - 600 * k) / 10800;
  Pen p(b, 20);
  p.Arc(C, C, C, C, a1, a2, false);
  // The band lies between radius k and radius C, and the head overhangs it by 2700 on both sides.
  const Pt outer = Around(13500, a2), tip = Around(t, a2 + d), inner = Around(k - 2700, a2);
  p.Lines({outer, tip, inner});
  p.RArc(C, C, k, k, a1, a2, true);
  p.Z();
  b.TextDirect(1464, 1464, 7071, 7071);
  return p.Done();
}

Ref<_PATH> CircularArrow2(Build& b) {
  const V e = Min(Ooxml(b.Adj(5, 12500), 0.216), 5400);
  // The band is held to the head's full width, 2e. By default e and t are both 2700.
  const V t = Min(Ooxml(b.Adj(1, 12500), 0.216), 2 * e), f = t / 2;
  // The defaults give 2700, 4309 and 190. The end is past 3600, so the arc runs from the left over
  // the top and down the right.
  const V s = b.Raw(4, 10800000) / 6000 + 900, a = b.Raw(3, 20457681) / 6000 + 900,
          g = b.Raw(2, 1142319) / 6000;
  // The band is centred on radius H, so the head, reaching e to each side, just touches radius C.
  // The defaults give H = 8100 with arcs at 9450 and 6750.
  const V H = C - e;
  Pen p(b, 20);
  p.Arc(C, C, H + f, H + f, s, a, false);
  p.Lines({Around(C, a), Around(H, a + g), Around(C - 2 * e, a)});
  p.RArc(C, C, H - f, H - f, s, a, true);
  p.Z();
  b.TextDirect(1464, 1464, 7071, 7071);
  return p.Done();
}

Ref<_PATH> NotchedCircularArrow2(Build& b) {
  Pen p(b, 5);
  // Fill mode gives a strip k wide down the left edge, 250 × 21600 / 1000 = 5400 by default. The
  // other modes give one open line along the top edge.
  if (b.Is(PATH_MODE_FILL)) {
    const V k = b.Adj(1, 250) * S / 1000;
    p.Poly({{0, 0}, {k, 0}, {k, S}, {0, S}});
  } else {
    p.Poly({{0, 0}, {S, 0}}, false);
  }
  b.TextDirect(0, 0, 10000, 10000);
  return p.Done();
}

}  // namespace zq::presets
