/*
 * Turns a fill's colour stops into a table of ramp entries and picks one of them for a device
 * pixel. `CreateShade` builds the table together with the angle, the centre and the scale `r_`;
 * `Init` takes the place and rotation of the box from the draw hint. The pixel writers go through
 * `SetShade`, which asks `RampIndex` for the entry and leaves its colour in `quad_` for the copy
 * call. Both set-up calls must come before the first pixel, and `Init` again whenever the box
 * moves.
 */
#include "hwp/draw/shade_palette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"

namespace zq {
namespace {

constexpr int kFull = 0x10000;  // the ramp's end in 1/65536

// A C++ remainder takes the sign of its dividend, so a turn is added and reduced again: -900
// becomes 2700.
int Normalise(int tenths) { return ((tenths % 3600) + 3600) % 3600; }

int64_t Distance(int64_t dx, int64_t dy) {
  return static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

}  // namespace

// A position divided by 64 is an entry number, and the entry at `e` is left to the next segment: 0
// to 0x8000 fills entries 0 to 511, and the next segment starts at 512.
void _HWP_SHADE_Palette::FillSegment(uint32_t a, int32_t s, uint32_t b, int32_t e) {
  const int first = s >> 6;
  const int k = std::min(e >> 6, kRamp) - first - 1;
  // Two stops within one entry fill nothing. Neither does a start at 0x10000, which would be entry
  // 1024, just past the table.
  if (k < 0) return;
  for (int j = 0; j <= k; ++j) {
    uint8_t* entry = ramp_ + (first + j) * 3;
    for (int c = 0; c < 3; ++c) {
      const int from = Channel(a, 8 * c), to = Channel(b, 8 * c);
      // A segment of one entry takes its start colour.
      entry[c] = static_cast<uint8_t>(k == 0 ? from : from + j * (to - from) / k);
    }
  }
}

void _HWP_SHADE_Palette::CreateShade(const HwpFill& fill, int* err) {
  const int n = std::min(fill.colour_count, 10);
  if (n < 2) return Fail(err, ERR_FAILED);
  // Every entry gets the first colour first, so that an empty or cut-off segment leaves none unset.
  for (int i = 0; i < kRamp; ++i)
    for (int c = 0; c < 3; ++c) ramp_[i * 3 + c] = static_cast<uint8_t>(Channel(fill.colours[0], 8 * c));
  // Inner stops from the file, clamped and kept ascending; the ends are the ramp's ends.
  int32_t from = 0;
  for (int i = 1; i < n; ++i) {
    int32_t to = kFull;
    // With `from` as the lower bound, a stop that runs backwards gives an empty segment: after
    // 0x8000, a stop at 0x4000 becomes 0x8000.
    if (i < n - 1) to = std::clamp(fill.PosAt(i), from, kFull);
    FillSegment(fill.colours[i - 1], from, fill.colours[i], to);
    from = to;
  }
  // The ramp ends in the last colour even when a stop stands at its very end.
  for (int c = 0; c < 3; ++c)
    ramp_[(kRamp - 1) * 3 + c] = static_cast<uint8_t>(Channel(fill.colours[n - 1], 8 * c));

  const int kind = fill.shade_kind;
  kind_ = kind == kRadial || kind == kConical || kind == kSquare ? kind : static_cast<int>(kLinear);
  angle_ = Normalise(fill.angle * 10);
  sin_ = static_cast<int>(std::sin(angle_ * std::numbers::pi / 1800) * 10000);
  cos_ = static_cast<int>(std::cos(angle_ * std::numbers::pi / 1800) * 10000);
  // Percent becomes 1/10000 of the box, so 50 gives 5000; a value outside 0 to 100 puts the centre
  // at 0.
  cx_ = fill.centre_x >= 0 && fill.centre_x <= 100 ? fill.centre_x * 100 : 0;
  cy_ = fill.centre_y >= 0 && fill.centre_y <= 100 ? fill.centre_y * 100 : 0;

  const int corners[4][2] = {{0, 0}, {kBox, 0}, {kBox, kBox}, {0, kBox}};
  // Starting at 1 keeps the divisions by `r_` for each pixel away from zero.
  r_ = 1;
  if (kind_ == kLinear) {
    r_ = std::max<int64_t>({1, std::abs(cy_), std::abs(cy_ - kBox)});
    if (angle_ != 0)
      for (const auto& p : corners) {
        // Projects the corner's offset on the gradient's direction. At 45 degrees with the centre
        // at (5000, 5000), corner (0, 10000) gives 7071 * 10000 / 10000 = 7071.
        const int64_t t = (int64_t{sin_} * (cx_ - p[0]) + int64_t{cos_} * (p[1] - cy_)) / 10000;
        r_ = std::max(r_, std::abs(t));
      }
  } else if (kind_ != kConical) {
    for (const auto& p : corners) r_ = std::max(r_, Distance(p[0] - cx_, p[1] - cy_));
  }
}

void _HWP_SHADE_Palette::Init(char) {
  const int* h = DrawXYHint();
  x0_ = h[0];
  y0_ = h[1];
  lx_ = static_cast<int>(Distance(int64_t{h[2]} - h[0], int64_t{h[3]} - h[1]));
  ly_ = static_cast<int>(Distance(int64_t{h[4]} - h[0], int64_t{h[5]} - h[1]));
  // The x axis points at `t`, clockwise from the top; an upright box has t = 900.
  const int t = _StdLib::get_exp_angle(h[0], h[1], h[2], h[3]);
  const double turn = Normalise(t - 900) * std::numbers::pi / 1800;
  rc_ = static_cast<int64_t>(std::cos(turn) * kFull);
  rs_ = static_cast<int64_t>(std::sin(turn) * kFull);
}

// Turns the pixel back into the box's axes and divides by the edge lengths. In an upright box 200
// wide, a pixel 50 from the left gives 65536 * 50 / 200 = 16384, and then 2500. Pixels outside the
// box are held to its edges.
void _HWP_SHADE_Palette::BoxPosition(int x, int y, int* u, int* v) const {
  if (lx_ <= 0 || ly_ <= 0) {
    *u = *v = 0;
    return;
  }
  const int64_t dx = int64_t{x} - x0_, dy = int64_t{y} - y0_;
  const int64_t bx = std::clamp<int64_t>((rc_ * dx + rs_ * dy) / lx_, 0, kFull);
  const int64_t by = std::clamp<int64_t>((rc_ * dy - rs_ * dx) / ly_, 0, kFull);
  *u = static_cast<int>(bx * kBox >> 16);
  *v = static_cast<int>(by * kBox >> 16);
}

// A centre other than 0 mirrors the ramp: at angle 0 with `cy_` and `r_` both 5000, v = 5000 gives
// 0, while v = 0 and v = 10000 both give 10000.
int _HWP_SHADE_Palette::LinearValue(int u, int v) const {
  if (angle_ == 0) return cy_ ? static_cast<int>(std::abs(v - cy_) * int64_t{kBox} / r_) : v;
  const int64_t t = (int64_t{sin_} * (cx_ - u) + int64_t{cos_} * (v - cy_)) / 10000;
  const int64_t w = std::abs(cy_ + t);
  return static_cast<int>(cy_ ? std::abs(w - cy_) * kBox / r_ : w);
}

int _HWP_SHADE_Palette::RampIndex(int x, int y) const {
  int u = 0, v = 0;
  BoxPosition(x, y, &u, &v);
  int64_t value = 0;
  switch (kind_) {
    case kRadial:
      value = Distance(u - cx_, v - cy_) * kBox / r_;
      break;
    case kSquare: {
      int64_t du = u - cx_, dv = v - cy_;
      if (angle_ != 0) {
        const int64_t ru = (cos_ * du + sin_ * dv) / 10000, rv = (cos_ * dv - sin_ * du) / 10000;
        du = ru;
        dv = rv;
      }
      // Taking the larger offset makes the lines of equal colour squares around the centre.
      value = std::max(std::abs(du), std::abs(dv)) * kBox / r_;
      break;
    }
    case kConical: {
      // The direction is taken on the page, not in the box's own square, so that a flat box
      // turns from one colour to the other where the page shows its centre.
      const int64_t sx = std::max(lx_, 1), sy = std::max(ly_, 1);
      const int d = _StdLib::get_exp_angle(static_cast<int>(cx_ * sx / 16), static_cast<int>(cy_ * sy / 16),
                                           static_cast<int>(u * sx / 16), static_cast<int>(v * sy / 16));
      const int r = Normalise(d + angle_ - 900);
      // The ramp runs out over one half turn and back over the other, so the colours meet where
      // the circle closes: 900 and 2700 both give 511, and 1800 gives 1023.
      return std::min(r, 3600 - r) * (kRamp - 1) / 1800;
    }
    default:
      value = LinearValue(u, v);
      break;
  }
  // The clamp bounds the index to 0..1023, which `SetShade` relies on when it reads the table
  // without a check.
  return static_cast<int>(std::clamp<int64_t>(value, 0, kBox) * (kRamp - 1) / kBox);
}

uint32_t _HWP_SHADE_Palette::RampColour(int index) const {
  const uint8_t* e = ramp_ + std::clamp(index, 0, kRamp - 1) * 3;
  return uint32_t{e[0]} | (uint32_t{e[1]} << 8) | (uint32_t{e[2]} << 16);
}

void _HWP_SHADE_Palette::SetShade(int x, int y) {
  const uint8_t* e = ramp_ + RampIndex(x, y) * 3;
  quad_[0] = e[0];
  quad_[1] = e[1];
  quad_[2] = e[2];
  quad_[3] = 255;
}

void _HWP_SHADE_Palette::SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) {
  SetShade(x, y);
  copy_->RGB2AlphaColor(quad_, buf, off, 255, obj);
}

void _HWP_SHADE_Palette::SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) {
  const int step = format_->ColorBytes();
  for (int x = x1; x <= x2; ++x, off += step) SetPixel(x, y, buf, off, obj);
}

void _HWP_SHADE_Palette::SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha,
                                       unsigned char obj) {
  SetShade(x, y);
  copy_->RGB2AlphaColor(quad_, buf, off, EdgeAlpha(alpha), obj);
}

void _HWP_SHADE_Palette::SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) {
  SetShade(x, y);
  copy_->RGB2GlyphColor(quad_, buf, off, EdgeAlpha(coverage));
}

}  // namespace zq
