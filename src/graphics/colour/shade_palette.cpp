/*
 * Turns gradient settings into a 1024-entry colour table and looks up every filled pixel in it.
 * SetShade fixes the geometry through Store, CreateColors lays MakeShadeColor ramps end to end in
 * the table, and Init takes the box from the current draw hint; all three come before the first
 * pixel. The pixel writers call GetShade, which leaves colour and opacity in quad_, and pass quad_
 * to the copier unless the opacity is zero. Each GetShade call overwrites quad_, so it describes
 * only the latest pixel.
 */
#include "graphics/colour/shade_palette.h"

#include "graphics/colour/box_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {
namespace {

constexpr int kHalf = _ShadeBase::kScale / 2;

int Rev(int p) { return _ShadeBase::kScale - p; }
// Rises from 0 to 10000 at the middle and falls back: 2500 and 7500 both give 5000.
int Tent(int p) { return p <= kHalf ? 2 * p : 2 * (_ShadeBase::kScale - p); }
// The mirror of Tent: 10000 at both ends and 0 in the middle.
int Valley(int p) { return p <= kHalf ? 2 * (kHalf - p) : 2 * (p - kHalf); }

/// The shape a focus gives a linear position: 0 p, 1 Rev, 2 Tent, 3 Valley.
enum Shape { P, R, T, V };

struct LinearRow {
  int angle;
  int base;  // 0 U, 1 V, 2 (U + V) / 2, 3 (10000 - U + V) / 2
  Shape focus0, focus100, focus50, focusMinus50, other;
};

// Angles are matched exactly. The row for angle 0 must stay last, at index 7, because Store falls
// back to it for an angle that is not listed.
constexpr LinearRow kLinear[] = {
    {900, 0, P, R, T, V, T},  {2700, 0, R, P, V, T, V}, {1800, 1, P, R, V, T, T}, {450, 2, P, R, T, V, P},
    {2250, 2, R, P, V, T, P}, {1350, 3, R, P, T, V, P}, {3150, 3, P, R, V, T, P}, {0, 1, R, P, T, V, V},
};

int ApplyShape(Shape s, int p) {
  switch (s) {
    case P:
      return p;
    case R:
      return Rev(p);
    case T:
      return Tent(p);
    case V:
      return Valley(p);
  }
  return p;
}

/// Clamps a 16.16 box position into 0..1.0 instead of wrapping it.
int64_t ClampUnit(int64_t v) { return std::clamp<int64_t>(v, 0, _ShadeBase::kUnit); }

}  // namespace

// An unknown kind becomes SHADE_LINEAR_OTHER, which GetShade draws as a linear fill. Angle 450
// with focus 100, for example, selects base 2 and shape R.
void _ShadeBase::Store(int kind, int angle, int focus, int focusX, int focusY, char circular) {
  kind_ = kind >= SHADE_LINEAR && kind <= SHADE_LINEAR_OTHER ? kind : SHADE_LINEAR_OTHER;
  angle_ = angle;
  focus_ = focus;
  // Converts 16.16 to the 0-10000 scale; 0x8000 becomes exactly 5000, which lets GetShade
  // recognise a centred focus by comparing with kHalf.
  focusX_ = static_cast<int>(int64_t{focusX} * kScale >> 16);
  focusY_ = static_cast<int>(int64_t{focusY} * kScale >> 16);
  circular_ = circular;
  // A linear fill's base and shape hang on the angle and focus alone: chosen once here rather
  // than for every pixel.
  const LinearRow* row = &kLinear[7];
  for (const LinearRow& r : kLinear)
    if (r.angle == angle_) row = &r;
  linearBase_ = row->base;
  linearShape_ = focus_ == 0     ? row->focus0
                 : focus_ == 100 ? row->focus100
                 : focus_ == 50  ? row->focus50
                 : focus_ == -50 ? row->focusMinus50
                                 : row->other;
}

void _ShadeBase::FillTable(int colour, int opacity) {
  for (int i = 0; i < kTableSize; ++i) {
    colors_[3 * i] = static_cast<unsigned char>(colour);
    colors_[3 * i + 1] = static_cast<unsigned char>(colour >> 8);
    colors_[3 * i + 2] = static_cast<unsigned char>(colour >> 16);
    opacity_[i] = static_cast<unsigned char>(opacity);
  }
}

// Writes the half-open range of entries from i1 up to but not including i2, so ramps that share a
// position neither overlap nor leave a gap. Positions 0 and 0x8000 cover entries 0 to 511, and the
// next ramp starts at 512.
void _ShadeBase::MakeShadeColor(int c1, int p1, int c2, int p2, int o1, int o2) {
  // Positions from a file may be anything: clamp them to the table.
  p1 = std::clamp(p1, 0, kUnit);
  p2 = std::clamp(p2, 0, kUnit);
  const int i1 = static_cast<int>(int64_t{p1} * kTableSize >> 16);
  const int i2 = std::min(static_cast<int>(int64_t{p2} * kTableSize >> 16), kTableSize);
  const int n = i2 - i1 - 1;
  // Two stops that fall on the same entry write nothing, which leaves a hard edge between their
  // neighbours; reversed positions are dropped in the same way.
  if (i2 <= i1) return;
  const int a[4] = {c1 & 0xFF, c1 >> 8 & 0xFF, c1 >> 16 & 0xFF, o1};
  const int b[4] = {c2 & 0xFF, c2 >> 8 & 0xFF, c2 >> 16 & 0xFF, o2};
  for (int j = 0; j <= n && i1 + j < kTableSize; ++j) {
    int v[4];
    // The last entry, j == n, gets the end colour exactly. A one-entry range has n == 0 and takes
    // the start colour, which also avoids dividing by zero. From 0 to 255 over the whole table,
    // entry 512 gets 512 * 255 / 1023 = 127.
    for (int c = 0; c < 4; ++c) v[c] = n == 0 ? a[c] : (a[c] * n + j * (b[c] - a[c])) / n;
    unsigned char* e = colors_ + 3 * (i1 + j);
    e[0] = static_cast<unsigned char>(v[0]);
    e[1] = static_cast<unsigned char>(v[1]);
    e[2] = static_cast<unsigned char>(v[2]);
    opacity_[i1 + j] = static_cast<unsigned char>(std::clamp(v[3], 0, 255));
  }
}

int _ShadeBase::TableColor(int index) const {
  const unsigned char* e = colors_ + 3 * std::clamp(index, 0, kTableSize - 1);
  return e[0] | e[1] << 8 | e[2] << 16;
}

// Copies the frame derived from hint_, so a hint changed later has no effect on GetShade until
// Init runs again.
void _ShadeBase::Init(char antialias) {
  BoxFrame frame;
  frame.Place(hint_);
  w_ = frame.w, h_ = frame.h, sin_ = frame.sin, cos_ = frame.cos, vSign_ = frame.vSign;
  originX_ = frame.x0, originY_ = frame.y0;
}

// Rotates the pixel into the box, scales it to U and V, reduces these to one position t by kind,
// and looks t up in the table. A box without width or height leaves U and V at 0, so the whole
// fill gets a single colour.
int _ShadeBase::GetShade(int x, int y) {
  int64_t U = 0, V = 0;
  if (w_ > 0 && h_ > 0) {
    const int64_t dx = int64_t{x} - originX_, dy = int64_t{y} - originY_;
    const int64_t s = sin_, c = cos_;
    // The cosine and sine are 16.16, so the quotient is a 16.16 fraction of the box. Unrotated, dx
    // = 50 in a width of 200 gives 16384, which becomes U = 2500.
    const int64_t u = (dx * c + dy * s) / w_;
    const int64_t v = vSign_ * (dy * c - dx * s) / h_;
    U = ClampUnit(u) * kScale >> 16;
    V = ClampUnit(v) * kScale >> 16;
  }
  int t;
  const bool centred = focusX_ == kHalf && focusY_ == kHalf;
  if ((kind_ == SHADE_FROM_FOCUS || kind_ == SHADE_FROM_CENTRE) && circular_) {
    if (kind_ == SHADE_FROM_FOCUS) {
      int d = distance(focusX_, focusY_, static_cast<int>(U), static_cast<int>(V));
      // From the centre the middle of an edge is only 5000 away, so doubling makes it reach the
      // end of the gradient; the corners are cut off at 10000.
      if (centred) d *= 2;
      t = std::min(d, kScale);
      if (focus_ == 100) t = Rev(t);
    } else {
      t = std::min(2 * distance(kHalf, kHalf, static_cast<int>(U), static_cast<int>(V)), kScale);
      // This kind reverses at focus 0, whereas SHADE_FROM_FOCUS reverses at focus 100.
      if (focus_ == 0) t = Rev(t);
    }
  } else if (kind_ == SHADE_FROM_FOCUS || kind_ == SHADE_FROM_CENTRE) {
    int u = static_cast<int>(U), v = static_cast<int>(V);
    // Folds both axes to the distance from the nearer edge, so t is 0 on the border and 10000 at
    // the centre, opposite to the circular case. U = 2000, V = 7000 folds to 2000 and 3000 and
    // gives t = 4000.
    if (centred) {
      if (u > kHalf) u = kScale - u;
      if (v > kHalf) v = kScale - v;
      t = std::min(2 * std::min(u, v), kScale);
      if (focus_ == 100) t = Rev(t);
    } else {
      // An axis is flipped only when the focus lies exactly on its far edge; t then grows in
      // square steps away from that corner.
      if (focusX_ == kScale) u = kScale - u;
      if (focusY_ == kScale) v = kScale - v;
      t = std::min(std::max(u, v), kScale);
    }
  } else {
    int p;
    switch (linearBase_) {
      case 0:
        p = static_cast<int>(U);
        break;
      case 1:
        p = static_cast<int>(V);
        break;
      case 2:
        p = static_cast<int>((U + V) / 2);
        break;
      default:
        // Follows the other diagonal: 0 at U = 10000, V = 0 and 10000 at U = 0, V = 10000.
        p = static_cast<int>((kScale - U + V) / 2);
        break;
    }
    t = ApplyShape(static_cast<Shape>(linearShape_), p);
  }
  t = std::clamp(t, 0, kScale);
  // Multiplying by 1023 rather than 1024 keeps t = 10000 on the last entry.
  const int index = t * (kTableSize - 1) / kScale;
  const unsigned char* e = colors_ + 3 * index;
  quad_[0] = e[0];
  quad_[1] = e[1];
  quad_[2] = e[2];
  quad_[3] = static_cast<unsigned char>(Opacity(t, index));
  return t;
}

void _ShadeBase::SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) {
  GetShade(x, y);
  if (quad_[3]) copy_->RGB2AlphaColor(quad_, buf, off, quad_[3], obj);
}

void _ShadeBase::SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) {
  const int step = format_->ColorBytes();
  for (int x = x1; x <= x2; ++x, off += step) SetPixel(x, y, buf, off, obj);
}

// Adding alpha >> 7 stretches 0-255 to 0-256, so full alpha leaves the opacity unchanged after the
// shift: 200 * 256 >> 8 = 200, while alpha 128 gives 200 * 129 >> 8 = 100.
void _ShadeBase::SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) {
  GetShade(x, y);
  if (quad_[3]) copy_->RGB2AlphaColor(quad_, buf, off, quad_[3] * (alpha + (alpha >> 7)) >> 8, obj);
}

void _ShadeBase::SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) {
  GetShade(x, y);
  if (quad_[3]) copy_->RGB2GlyphColor(quad_, buf, off, quad_[3] * (coverage + (coverage >> 7)) >> 8);
}

// Defined here so that the classes' tables live in the library alone.
int _ShadePalette::Type() const { return PALETTE_SHADE; }
int _ShadePalette2::Type() const { return PALETTE_SHADE2; }

// Blends the two end opacities by t and ignores the table's own, which CreateColors sets to 255.
// From 255 to 0, t = 2500 gives 191.
int _ShadePalette::Opacity(int t, int index) const { return ((kScale - t) * alpha0_ + t * alpha1_) / kScale; }

void _ShadePalette::SetShade(int kind, int angle, int focus, int focusX, int focusY, int alpha0, int alpha1,
                             char circular) {
  Store(kind, angle, focus, focusX, focusY, circular);
  alpha0_ = std::clamp(alpha0, 0, 255);
  alpha1_ = std::clamp(alpha1, 0, 255);
}

void _ShadePalette::CreateColors(_IndexColor* table, int colour1, int colour2, const int* stops, int count,
                                 int* err) {
  *err = ERR_OK;
  auto resolve = [table](int c) { return table ? table->Color(c, 0) : c; };
  const int c1 = resolve(colour1);
  int c2 = colour2;
  // Here colour2 is a recipe rather than a colour: bits 8-15 hold m and bits 16-23 hold e. With e
  // = 128, a channel of 200 becomes 100 when darkened and 227 when lightened.
  if (ColorTagOf(colour2) == COLOR_TAG_FACE && (colour2 & 0xFF) == 0xF0) {
    // The second colour is the first made darker (m = 1) or lighter by e.
    const int e = colour2 >> 16 & 0xFF, m = colour2 >> 8 & 0xFF;
    c2 = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int ch = c1 >> shift & 0xFF;
      const int v = m == 1 ? ch * e / 255 : (255 * (255 - e) + e * ch) / 255;
      c2 |= v << shift;
    }
  } else {
    c2 = resolve(colour2);
  }
  FillTable(c1, 255);
  if (!stops || count <= 0) return MakeShadeColor(c1, 0, c2, kUnit, 255, 255);
  int prevColour = c1, prevPos = 0;
  // A first stop at 0 replaces colour1 as the start; a later first stop gets a ramp from colour1
  // up to it.
  if (stops[1] <= 0) prevColour = resolve(stops[0]);
  for (int i = 0; i < count; ++i) {
    const int c = resolve(stops[2 * i]);
    const int p = std::clamp(stops[2 * i + 1], 0, kUnit);
    if (i > 0 || p > 0) MakeShadeColor(prevColour, prevPos, c, p, 255, 255);
    prevColour = c;
    // The position never moves back. A stop behind its predecessor draws no ramp, but its colour
    // still starts the next one.
    prevPos = std::max(prevPos, p);
  }
  // Stops that end short of 1.0 run on to the second colour; otherwise that colour is not used.
  if (prevPos < kUnit) MakeShadeColor(prevColour, prevPos, c2, kUnit, 255, 255);
}

void _ShadePalette2::SetShade(int kind, int angle, int focus, int focusX, int focusY, int r0, int r1, int r2,
                              int r3, char circular) {
  Store(kind, angle, focus, focusX, focusY, circular);
  rect_[0] = r0, rect_[1] = r1, rect_[2] = r2, rect_[3] = r3;
}

void _ShadePalette2::CreateColors(_IndexColor* table, int colour1, int colour2, const int* stops, int count,
                                  int* err) {
  *err = ERR_OK;
  auto resolve = [table](int c) { return table ? table->Color(c, 0) : c; };
  // The two plain colours matter only when there are no stops.
  if (!stops || count <= 0) {
    const int c1 = resolve(colour1);
    FillTable(c1, 255);
    return MakeShadeColor(c1, 0, resolve(colour2), kUnit, 255, 255);
  }
  const int first = resolve(stops[0]);
  const int firstOpacity = std::clamp(stops[2], 0, 255);
  FillTable(first, firstOpacity);
  int prevColour = first, prevOpacity = firstOpacity;
  int prevPos = std::clamp(stops[1], 0, kUnit);
  // Before the first stop its colour runs from 0 (the table is already filled with it).
  for (int i = 1; i < count; ++i) {
    const int c = resolve(stops[3 * i]);
    const int o = std::clamp(stops[3 * i + 2], 0, 255);
    // The last stop always ends at 1.0, wherever it stands.
    const int p = i == count - 1 ? kUnit : std::clamp(stops[3 * i + 1], prevPos, kUnit);
    MakeShadeColor(prevColour, prevPos, c, p, prevOpacity, o);
    prevColour = c, prevOpacity = o, prevPos = p;
  }
  if (count == 1) MakeShadeColor(first, prevPos, first, kUnit, firstOpacity, firstOpacity);
}

}  // namespace zq
