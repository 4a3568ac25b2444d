/*
 * Turns adjust values, angles and box measurements into path operations, for shape builders and
 * for callers who bring their own path. Coordinates stay wide (`V`) through the arithmetic and are
 * narrowed by `I` when they are handed to the path or the text rectangle. A builder opens a `Pen`
 * on its `Build`, draws, reports the text area and takes the path with `Done`; the `_PATH_Maker`
 * primitives reset the status and run one pen method on the caller's path. The steps of a pen
 * share one status pointer, which `Done` checks before it gives the path away.
 */
#include "drawing/presets/path_maker.h"

#include <cmath>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "drawing/presets/builder.h"

namespace zq {
namespace presets {
namespace {

int I(V v) { return ClampToInt(v); }

}  // namespace

// A missing style and an unset slot both yield `def`, so builders need no null check on `geo`. The
// result is not bounded; `Adj` does that, for the default as well.
V Build::Raw(int n, V def) const {
  const int v = geo ? geo->Adjust(n) : c_AdjNotSet;
  return v == c_AdjNotSet ? def : v;
}

V Build::Adj(int n, V def) const { return Clamp(Raw(n, def), -kAdjustLimit, kAdjustLimit); }

// Reads `v` as a length on a scale where the shorter side is 21600, and gives the x and y amounts
// that look equally long in the box. In a 2000 x 1000 box, 5400 gives y = 5400 and x = 2700, both
// 250 document units. Equal sides take the second branch and give `v` twice.
void Build::Short(V v, V& x, V& y) const {
  const V w = W(), h = H();
  const auto scaled = [&](V shortSide, V longSide) {
    return Saturate<int64_t>(((static_cast<double>(shortSide) * v / 10800.0) / longSide) * 10800.0);
  };
  if (h < w) {
    x = scaled(h, w), y = v;
  } else {
    x = v, y = scaled(w, h);
  }
}

// Converts from the 21600 square to 1/10000 of the box, so 5400 becomes 2500. `TextDirect` takes
// values that are already in that scale.
void Build::Text(V left, V top, V width, V height) const {
  TextDirect(left * c_TextRectScale / S, top * c_TextRectScale / S, width * c_TextRectScale / S,
             height * c_TextRectScale / S);
}

void Build::TextDirect(V left, V top, V width, V height) const {
  shape.text[0] = I(left), shape.text[1] = I(top), shape.text[2] = I(width), shape.text[3] = I(height);
  shape.text_set = true;
}

// Brings an angle into 0..3599: -900 gives 2700. The outer modulo is for negative full turns,
// where -3600 would otherwise give 3600.
V Norm(V tenths) { return tenths < 0 ? (3600 - (-tenths) % 3600) % 3600 : tenths % 3600; }
// Takes 65536 units per degree with 0 to the right; the added 900 moves zero to the top, so 90
// degrees (5898240) gives 900 + 900 = 1800.
V ArtAngle(V value) { return Norm(static_cast<V>(value / 6553.6) + 900); }
// The same shift for 60000 units per degree: 16200000 gives 2700 + 900 = 3600, which wraps to 0,
// straight up.
V XmlAngle(V value) { return Norm(value / 6000 + 900); }
double Sin(V tenths) { return -_StdLib::exp_angle2sin(static_cast<int>(Norm(tenths))); }
double Cos(V tenths) { return _StdLib::exp_angle2cos(static_cast<int>(Norm(tenths))); }

// y grows downwards, hence the minus: angle 0 is the top end (cx, cy - ry) and 900 the right end
// (cx + rx, cy).
Pt OnEllipse(V cx, V cy, V rx, V ry, V a) {
  return {Saturate<int64_t>(cx + rx * Sin(a)), Saturate<int64_t>(cy - ry * Cos(a))};
}

// ---- pen

Pen::Pen(Build& b, int capacity) : err_(b.err) {
  owned_ = _PATH::New(b.app, capacity, b.err);
  path_ = owned_.get();
}

// Hands the path over once; after any failure the caller gets an empty reference, not a half-drawn
// path.
Ref<_PATH> Pen::Done() { return *err_ == ERR_OK ? std::move(owned_) : Ref<_PATH>(); }

void Pen::M(V x, V y) {
  if (*this) path_->MoveTo(I(x), I(y), err_);
}
void Pen::L(V x, V y) {
  if (*this) path_->LineTo(I(x), I(y), err_);
}
void Pen::C(V x1, V y1, V x2, V y2, V x3, V y3) {
  if (*this) path_->CurveTo(I(x1), I(y1), I(x2), I(y2), I(x3), I(y3), err_);
}
void Pen::Z() {
  if (*this) path_->Close(err_);
}
void Pen::SetClose() {
  if (*this) path_->SetClose(err_);
}

void Pen::Poly(std::initializer_list<Pt> points, bool close) {
  bool first = true;
  for (const Pt& p : points) {
    To(p.x, p.y, !first);
    first = false;
  }
  if (close) Z();
}

void Pen::Lines(std::initializer_list<Pt> points) {
  for (const Pt& p : points) L(p.x, p.y);
}

// Adds the bare arc without moving the pen first, so the caller must already stand at its start.
// Angles go through unnormalised, which lets 0 to 3600 mean a full turn.
void Pen::RawArc(V cx, V cy, V rx, V ry, V a1, V a2, bool reverse) {
  if (!*this) return;
  // The centre and the two axis ends (top, left), each saturated on its own.
  const int x1 = I(cx), y1 = I(cy), x2 = I(cx), y2 = I(cy - ry), x3 = I(cx - rx), y3 = I(cy);
  if (reverse)
    path_->ReverseEllipseTo(x1, y1, x2, y2, x3, y3, I(a1), I(a2), err_);
  else
    path_->EllipseTo(x1, y1, x2, y2, x3, y3, I(a1), I(a2), err_);
}

// Uses `RawArc` because `Arc` would normalise 3600 to 0 and lose the full turn. The last line
// returns exactly to the starting point before the figure is marked closed.
void Pen::Ellipse(V x, V y, V w, V h, bool reverse) {
  const V cx = x + w / 2;
  M(cx, y);
  RawArc(cx, y + h / 2, w / 2, h / 2, 0, 3600, reverse);
  L(cx, y);
  SetClose();
}

// Here a1 and a2 name the arc itself, so `reverse` swaps the end points but not the angles. The
// final line pins the end to the computed point.
void Pen::Arc(V cx, V cy, V rx, V ry, V a1, V a2, bool lineTo, bool reverse) {
  const Pt p1 = OnEllipse(cx, cy, rx, ry, a1), p2 = OnEllipse(cx, cy, rx, ry, a2);
  const Pt& from = reverse ? p2 : p1;
  const Pt& to = reverse ? p1 : p2;
  To(from.x, from.y, lineTo);
  RawArc(cx, cy, rx, ry, Norm(a1), Norm(a2), reverse);
  L(to.x, to.y);
}

namespace {

struct BoxEllipse {
  V cx, cy, rx, ry, a1, a2;
};

// The points supply directions from the centre and need not lie on the ellipse. The centre is
// taken from the halved radius, so an odd width 0..5 gives rx = 2 and cx = 2.
BoxEllipse Inscribed(V l, V t, V r, V b, V x1, V y1, V x2, V y2) {
  BoxEllipse e;
  e.rx = (r - l) / 2, e.cx = l + e.rx, e.ry = (b - t) / 2, e.cy = t + e.ry;
  e.a1 = _StdLib::get_exp_angle(I(e.cx), I(e.cy), I(x1), I(y1));
  e.a2 = _StdLib::get_exp_angle(I(e.cx), I(e.cy), I(x2), I(y2));
  return e;
}

}  // namespace

void Pen::BoxArc(V l, V t, V r, V b, V x1, V y1, V x2, V y2, bool lineTo, bool reverse) {
  const BoxEllipse e = Inscribed(l, t, r, b, x1, y1, x2, y2);
  To(x1, y1, lineTo);
  // Counter-clockwise from a1 to a2 is the clockwise arc from a2 to a1 run backwards.
  if (reverse)
    RawArc(e.cx, e.cy, e.rx, e.ry, e.a2, e.a1, true);
  else
    RawArc(e.cx, e.cy, e.rx, e.ry, e.a1, e.a2, false);
  L(x2, y2);
}

// One cubic whose control points sit at one and two thirds of the sweep, on an ellipse 2% larger.
// A full turn is added where the sweep crosses the top: 2700 to 900 clockwise becomes 2700 to 4500
// with step 600; 0 to 2700 reversed starts at 3600 with step -300.
void Pen::BoxCurve(V l, V t, V r, V b, V x1, V y1, V x2, V y2, bool lineTo, bool reverse) {
  const BoxEllipse e = Inscribed(l, t, r, b, x1, y1, x2, y2);
  V a1 = e.a1, a2 = e.a2, step;
  if (!reverse) {
    if (a2 < a1) a2 += 3600;
    step = (a2 - a1) / 3;
  } else {
    if (a2 > a1) a1 += 3600;
    step = (a1 - a2) / -3;
  }
  const V rx = static_cast<V>(e.rx * 1.02), ry = static_cast<V>(e.ry * 1.02);
  const Pt c1 = OnEllipse(e.cx, e.cy, rx, ry, a1 + step), c2 = OnEllipse(e.cx, e.cy, rx, ry, a1 + 2 * step);
  To(x1, y1, lineTo);
  C(c1.x, c1.y, c2.x, c2.y, x2, y2);
}

void Pen::RoundRect(V x, V y, V w, V h, V rx, V ry) {
  Arc(x + rx, y + ry, rx, ry, 2700, 0, false);
  Arc(x + w - rx, y + ry, rx, ry, 0, 900, true);
  Arc(x + w - rx, y + h - ry, rx, ry, 900, 1800, true);
  Arc(x + rx, y + h - ry, rx, ry, 1800, 2700, true);
  Z();
}

void Pen::LeftBracket(V w, V r, bool lineTo) {
  To(w, 0, lineTo);
  C(w / 2, 0, 0, r / 2, 0, r);
  L(0, S - r);
  C(0, S - r + r / 2, w / 2, S, w, S);
}

// Runs from bottom to top, so with `lineTo` it continues a left bracket, which ends at the bottom,
// into one outline.
void Pen::RightBracket(V w, V r, bool lineTo) {
  const V x0 = S - w;
  To(x0, S, lineTo);
  C(x0 + w / 2, S, S, S - r + r / 2, S, S - r);
  L(S, r);
  C(S, r / 2, x0 + w / 2, 0, x0, 0);
}

// The spine is at x = w and the tip at (0, cy). The straight parts run downwards while 2r <= cy <=
// S - 2r; callers must keep to that range.
void Pen::LeftBrace(V cy, V w, V r, bool lineTo) {
  To(2 * w, 0, lineTo);
  C(w + w / 2, 0, w, r / 2, w, r);
  L(w, cy - r);
  C(w, cy + r / 2 - r, w / 2, cy, 0, cy);
  C(w / 2, cy, w, cy + r / 2, w, cy + r);
  L(w, S - r);
  C(w, S - r + r / 2, w + w / 2, S, 2 * w, S);
}

void Pen::RightBrace(V cy, V w, V r, bool lineTo) {
  const V x0 = S - 2 * w, xm = S - w;
  To(x0, S, lineTo);
  C(x0 + w / 2, S, xm, S - r + r / 2, xm, S - r);
  L(xm, cy + r);
  C(xm, cy + r / 2, xm + w / 2, cy, S, cy);
  C(xm + w / 2, cy, xm, cy + r / 2 - r, xm, cy - r);
  L(xm, r);
  C(xm, r / 2, x0 + w / 2, 0, x0, 0);
}

// Light gray is the top and left faces, gray the bottom, dark gray the right. With no inset the
// facets add nothing, and the outline stops after the outer box.
void Pen::Bevel(V dx, V dy, int mode, V w, V h) {
  const bool flat = dx == 0 && dy == 0;
  switch (mode) {
    case PATH_MODE_FILL:
      Poly({{dx, dy}, {w - dx, dy}, {w - dx, h - dy}, {dx, h - dy}});
      return;
    case PATH_MODE_LIGHT_GRAY:
      if (!flat) Poly({{0, 0}, {w, 0}, {w - dx, dy}, {dx, dy}, {dx, h - dy}, {0, h}});
      return;
    case PATH_MODE_GRAY:
      if (!flat) Poly({{0, h}, {dx, h - dy}, {w - dx, h - dy}, {w, h}});
      return;
    case PATH_MODE_DARK_GRAY:
      if (!flat) Poly({{w, 0}, {w, h}, {w - dx, h - dy}, {w - dx, dy}});
      return;
    default:
      Poly({{0, 0}, {0, h}, {w, h}, {w, 0}});
      if (flat) return;
      Poly({{0, 0}, {dx, dy}, {dx, h - dy}, {0, h}}, false);
      Poly({{w, 0}, {w - dx, dy}, {w - dx, h - dy}, {w, h}}, false);
      Poly({{dx, dy}, {w - dx, dy}}, false);
      Poly({{dx, h - dy}, {w - dx, h - dy}}, false);
  }
}

// Transposes before mirroring, so the mirrors act on the new axes: (1000, 3000) transposed and
// mirrored in x becomes (18600, 1000). Points must still be in the 21600 square.
void Reshape(_PATH* path, bool transpose, bool mirrorX, bool mirrorY) {
  path->ForEachPoint([&](int& x, int& y, uint8_t) {
    if (transpose) std::swap(x, y);
    if (mirrorX) x = I(S - x);
    if (mirrorY) y = I(S - y);
  });
}

// Must follow the call that sets the text area. Mirroring moves the far edge to the near side:
// left 1000 and width 2500 give 10000 - 1000 - 2500 = 6500.
void ReshapeText(PresetShape& shape, bool transpose, bool mirrorX, bool mirrorY) {
  int* t = shape.text;
  if (transpose) std::swap(t[0], t[1]), std::swap(t[2], t[3]);
  if (mirrorX) t[0] = I(V{c_TextRectScale} - t[0] - t[2]);
  if (mirrorY) t[1] = I(V{c_TextRectScale} - t[1] - t[3]);
}

}  // namespace presets

using namespace presets;

// ---- primitives on a caller's path

void _PATH_Maker::EllipseTo(_PATH* path, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  Pen(path, err).Ellipse(x, y, w, h);
}

void _PATH_Maker::R_EllipseTo(_PATH* path, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  Pen(path, err).Ellipse(x, y, w, h, true);
}

void _PATH_Maker::EllipseTo(_PATH* path, int cx, int cy, int rx, int ry, int a1, int a2, bool lineTo,
                            int* err) {
  *err = ERR_OK;
  Pen(path, err).Arc(cx, cy, rx, ry, a1, a2, lineTo);
}

void _PATH_Maker::R_EllipseTo(_PATH* path, int cx, int cy, int rx, int ry, int a1, int a2, bool lineTo,
                              int* err) {
  *err = ERR_OK;
  Pen(path, err).RArc(cx, cy, rx, ry, a1, a2, lineTo);
}

void _PATH_Maker::ArcTo(_PATH* path, int l, int t, int r, int b, int x1, int y1, int x2, int y2, bool lineTo,
                        int* err) {
  *err = ERR_OK;
  Pen(path, err).BoxArc(l, t, r, b, x1, y1, x2, y2, lineTo, false);
}

void _PATH_Maker::R_ArcTo(_PATH* path, int l, int t, int r, int b, int x1, int y1, int x2, int y2,
                          bool lineTo, int* err) {
  *err = ERR_OK;
  Pen(path, err).BoxArc(l, t, r, b, x1, y1, x2, y2, lineTo, true);
}

void _PATH_Maker::Arc_CurveTo(_PATH* path, int l, int t, int r, int b, int x1, int y1, int x2, int y2,
                              bool lineTo, int* err) {
  *err = ERR_OK;
  Pen(path, err).BoxCurve(l, t, r, b, x1, y1, x2, y2, lineTo, false);
}

void _PATH_Maker::Arc_R_CurveTo(_PATH* path, int l, int t, int r, int b, int x1, int y1, int x2, int y2,
                                bool lineTo, int* err) {
  *err = ERR_OK;
  Pen(path, err).BoxCurve(l, t, r, b, x1, y1, x2, y2, lineTo, true);
}

// With x = 3, y = 5, z = 10 the result is 10 x 0.8 = 8. The early returns avoid dividing by zero
// and taking the root of a negative number; the widening keeps `abs` defined for the smallest int.
int _PATH_Maker::Calc_Ellipse(int x, int y, int z) {
  if (y == 0) return z;
  if (std::abs(int64_t{x}) >= std::abs(int64_t{y})) return 0;
  const double ratio = static_cast<double>(x) / y;
  return Saturate(z * std::sqrt(1 - ratio * ratio));
}

void _PATH_Maker::RoundRectangleTo(_PATH* path, int x, int y, int w, int h, int rx, int ry, int* err) {
  *err = ERR_OK;
  Pen(path, err).RoundRect(x, y, w, h, rx, ry);
}

void _PATH_Maker::LeftBracketTo(_PATH* path, int w, int r, bool lineTo, int* err) {
  *err = ERR_OK;
  Pen(path, err).LeftBracket(w, r, lineTo);
}

void _PATH_Maker::RightBracketTo(_PATH* path, int w, int r, bool lineTo, int* err) {
  *err = ERR_OK;
  Pen(path, err).RightBracket(w, r, lineTo);
}

void _PATH_Maker::LeftBraceTo(_PATH* path, int cy, int w, int r, bool lineTo, int* err) {
  *err = ERR_OK;
  Pen(path, err).LeftBrace(cy, w, r, lineTo);
}

void _PATH_Maker::RightBraceTo(_PATH* path, int cy, int w, int r, bool lineTo, int* err) {
  *err = ERR_OK;
  Pen(path, err).RightBrace(cy, w, r, lineTo);
}

void _PATH_Maker::BevelTo(_PATH* path, int dx, int dy, int mode, int* err, int w, int h) {
  *err = ERR_OK;
  Pen(path, err).Bevel(dx, dy, mode, w, h);
}

}  // namespace zq
