/*
 * Maps each device pixel to a picture pixel or mask cell and hands the resulting colour to the
 * copy operator. `Init` takes the draw hint into the frame, so image, crop, stretch and hint must
 * be in place before it runs. For each pixel `GetImagePixel` projects the position into the box,
 * scales it to the picture and leaves the sample in `quad_`, which the write helpers then consume.
 * An alpha of 0 in `quad_` means transparent and is the signal between the two steps. The mask
 * differs: its `quad_` holds one constant paint colour, and the return value of `GetImagePixel`
 * decides.
 */
#include "graphics/colour/picture_palette.h"

#include <algorithm>

namespace zq {
namespace {

constexpr int64_t kUnit = BoxFrame::kUnit;

/// A rounded v / 255 for products of two bytes.
int Div255(int v) { return (v + (v >> 8) + 128) >> 8; }

/// A true modulo in 0..m-1 (m > 0), also for negative values.
int64_t Wrap(int64_t v, int64_t m) {
  const int64_t r = v % m;
  return r < 0 ? r + m : r;
}

/// A position in 16.16 of the box, limited to the box instead of wrapping to its far edge.
int64_t Fraction(int64_t pos, int box) { return std::clamp<int64_t>(pos / box, 0, kUnit); }

}  // namespace

// A transparent sample leaves the colour alone but still marks the pixel as a picture's. Without
// `useAlpha`, any non-zero alpha counts as opaque. This path overwrites the alpha in `quad_`, so a
// picture or texture pixel must be sampled again before each write.
void _PictureBase::WriteSample(unsigned char* buf, int off, bool useAlpha) {
  const int a = quad_[3];
  if (a == 0) return copy_->SetObject(buf + off, MARK_PICTURE);
  if (useAlpha) return copy_->RGB2AlphaColor(quad_, buf, off, a, MARK_PICTURE);
  quad_[3] = 255;
  copy_->RGB2Color(quad_, buf, off, MARK_PICTURE);
}

void _PictureBase::WriteAlphaSample(unsigned char* buf, int off, int coverage) {
  const int a = quad_[3];
  if (a == 0) return copy_->SetObject(buf + off, MARK_PICTURE);
  // Adding a >> 7 stretches 255 to 256, so the shift by 8 loses nothing at full opacity: coverage
  // 255 with alpha 255 gives 255 * 256 >> 8 = 255. Alpha 128 becomes 129 and gives 128.
  copy_->RGB2AlphaColor(quad_, buf, off, (coverage * (a + (a >> 7))) >> 8, MARK_PICTURE);
}

void _PictureBase::WriteGlyphSample(unsigned char* buf, int off, int coverage, bool useAlpha) {
  const int a = quad_[3];
  // Unlike the other two writes, a transparent sample under a glyph does not even change the
  // pixel's mark.
  if (a == 0) return;
  copy_->RGB2GlyphColor(quad_, buf, off, useAlpha ? Div255(coverage * a) : coverage);
}

void _PicturePalette::SetImage(const PicturePixels& picture) {
  _PictureBase::SetImage(picture);
  // Tests `picture_`, not the argument, because the base class replaces an invalid picture with an
  // empty one whose format is null.
  alpha_ = picture_.format && picture_.format->IsAlphaByte();
}

void _PicturePalette::Close() {
  unLockImage();
  params_[0] = 0, params_[1] = 50, params_[2] = 50;
  ax_ = Axis{};
  ay_ = Axis{};
  alpha_ = false;
  mode_ = MODE_PLAIN;
}

void _PicturePalette::SetCrop(int left, int top, int right, int bottom) {
  // Crop and stretch share these edge fields, so the later call replaces the earlier values. Four
  // zeros clear the values but leave the mode as it was.
  ax_.near = left, ax_.far = right, ay_.near = top, ay_.far = bottom;
  if (left || top || right || bottom) mode_ = MODE_CROP;
}

void _PicturePalette::SetStretch(int left, int top, int right, int bottom) {
  // Limits each edge to one box and converts it to thousandths: 25000 becomes 250. Values between
  // -99 and 99 truncate to 0 and count as no stretch.
  auto thousandths = [](int v) { return std::clamp(v, -100000, 100000) / 100; };
  ax_.near = thousandths(left), ax_.far = thousandths(right);
  ay_.near = thousandths(top), ay_.far = thousandths(bottom);
  if (ax_.near || ax_.far || ay_.near || ay_.far) mode_ = MODE_STRETCH;
}

bool _PicturePalette::Axis::Place(int mode, int n, int b) {
  last = n - 1;
  inset = offset = 0;
  box = b;
  int spanned = n;
  int64_t stretched = b;
  // A positive edge removes picture pixels, a negative one removes device pixels from the box.
  // With near = 1150 and n = 101, `offset` is 50 and `spanned` 51; with near = -1150 and b = 101,
  // `inset` is 50 and `box` 51 (far = 0 in both).
  if (mode == MODE_CROP) {
    const float K = CROP_UNIT;
    auto f = [&](int v) { return static_cast<int>(static_cast<float>(n) * (static_cast<float>(v) / K)); };
    auto g = [&](int v) { return static_cast<int>(static_cast<float>(b) * (-static_cast<float>(v) / K)); };
    if (near < 0) {
      inset = g(near);
      box = b - inset - (far < 0 ? g(far) : 0);
      spanned = n - (far >= 0 ? f(far) : 0);
    } else {
      offset = f(near);
      box = b - (far < 0 ? g(far) : 0);
      spanned = n - offset - (far >= 0 ? f(far) : 0);
    }
    // Crops that meet or cross leave no picture pixel to sample, so the whole source becomes
    // invisible.
    if (spanned <= 0 || offset < 0 || offset > last) return false;
  } else if (mode == MODE_STRETCH) {
    const int l = near, r = far;
    // P and Q are the divisors or scale factors that `Stretch` uses, and O is the shift of the
    // near edge in 16.16 of the box. The signs of the two edges choose the case.
    P = Q = O = 0;
    if (l == 0 && r == 0)
      stretchCase = 0;
    else if (l == 0 && r > 0)
      stretchCase = 1, P = 1000 - r;
    else if (l == 0 && r < 0)
      stretchCase = 2, P = r + 2000;
    else if (l > 0 && r == 0)
      stretchCase = 3, P = 1000 - l, O = l * kUnit / 1000;
    else if (l < 0 && r == 0)
      stretchCase = 4, P = l + 2000, O = l * kUnit / 2000;
    else if (l > 0 && r > 0 && l + r < 1000)
      stretchCase = 6, P = 1000 - l - r, O = l * kUnit / 1000;
    else if (l > 0 && r > 0 && l + r > 1000)
      stretchCase = 7, P = l + r - 1000, O = (l - P) * kUnit / 1000;
    else if (l < 0 && r < 0)
      stretchCase = 8, P = l + 2000 + r, O = l * kUnit / 2000;
    else if (l < 0 && r > 0)
      stretchCase = 9, P = l + 2000, Q = 1000 - r, O = l * kUnit / 2000;
    else if (l > 0 && r < 0)
      stretchCase = 10, P = 1000 - l, Q = r + 2000, O = l * kUnit / 1000;
    else
      stretchCase = -1;
    const bool needsQ = stretchCase == 9 || stretchCase == 10;
    // P or Q reaches 0 when an edge is pushed a full box inwards, for example l = 1000. Case -1
    // makes `Stretch` answer transparent everywhere and keeps the divisions below from dividing by
    // zero.
    if (stretchCase > 0 && (P == 0 || (needsQ && Q == 0))) stretchCase = -1;
    switch (stretchCase) {
      case 1:
      case 3:
      case 6:
      case 7:
        stretched = b * int64_t{1000} / P;
        break;
      case 2:
      case 4:
      case 8:
        stretched = b * P / 2000;
        break;
      case 9:
        stretched = b * P / 2000 * 1000 / Q;
        break;
      case 10:
        stretched = b * int64_t{1000} / P * Q / 2000;
        break;
      default:
        break;
    }
  }
  // `box` is a divisor here and in `GetImagePixel`, so insets that use up the whole box must stop
  // at this point.
  if (box <= 0) return false;
  // A picture one pixel wide samples its single column.
  extent = std::max(spanned, 1) - 1;
  // Integer division can bring `stretched` to 0 on a tiny box (b = 1, P = 1500 in case 2). The
  // step is then 0, which makes every sampled width 0.
  step = mode == MODE_STRETCH ? (stretched > 0 ? kUnit / stretched : 0) : kUnit / box;
  return true;
}

// Positive edges leave a transparent margin, negative edges show only part of the picture. With
// both edges at 250, P is 500 and O is 16384: u = 10000 is transparent and u = 32768 maps to
// 32768. In case 7 the edges have crossed, so the result is mirrored: u = O yields `kUnit`, the
// far end of the picture.
int64_t _PicturePalette::Axis::Stretch(int64_t u) const {
  int64_t t;
  switch (stretchCase) {
    case 0:
      return u;
    case 1:
      t = u * 1000 / P;
      return t > kUnit ? -1 : t;
    case 2:
      return u * P / 2000;
    case 3:
      return u < O ? -1 : (u - O) * 1000 / P;
    case 4:
    case 8:
      return std::clamp<int64_t>(u * P / 2000 - O, 0, kUnit);
    case 6:
      if (u < O) return -1;
      t = (u - O) * 1000 / P;
      return t > kUnit ? -1 : t;
    case 7:
      if (u < O) return -1;
      t = (u - O) * 1000 / P;
      return t > kUnit ? -1 : kUnit - t;
    case 9:
      t = (u * P / 2000 - O) * 1000 / Q;
      return t > kUnit ? -1 : std::max<int64_t>(t, 0);
    case 10:
      return u < O ? -1 : (u - O) * 1000 / P * Q / 2000;
    default:
      return -1;
  }
}

void _PicturePalette::Init(char smooth) {
  smooth_ = smooth != 0;
  frame_.Place(hint_);
  // The order matters: `Place` divides by the box size, so image and frame are checked first. The
  // result is kept so that `GetImagePixel` can reject a hidden picture with one test.
  visible_ = HasImage() && frame_.w > 0 && frame_.h > 0 && ax_.Place(mode_, picture_.width, frame_.w) &&
             ay_.Place(mode_, picture_.height, frame_.h);
}

bool _PicturePalette::Sample(const Axis& a, int64_t u, int* s, int* width) const {
  if (mode_ == MODE_STRETCH && (u = a.Stretch(u)) < 0) return false;
  // The width is the distance to where the next device pixel would sample. For 800 picture pixels
  // over a box of 200, device pixel 100 has u = 32768 and step 327, giving p = 399 and a width of
  // 4.
  int64_t p = (a.extent * u) >> 16;
  int64_t w = ((a.extent * (u + a.step)) >> 16) - p;
  p = std::clamp<int64_t>(p, 0, a.extent) + a.offset;
  if (p < 0 || p > a.last) return false;
  // Keeps the averaged range inside the picture. On the last column or row the width becomes 0,
  // which `Average` raises to 1.
  if (p + w >= a.last) w = a.last - p;
  *s = static_cast<int>(p);
  *width = static_cast<int>(w);
  return true;
}

void _PicturePalette::Average(int sx, int sy, int wx, int wy) {
  // One axis may have width 0 while the other is being reduced; at least one pixel per axis also
  // keeps the divisor above 0.
  wx = std::max(wx, 1), wy = std::max(wy, 1);
  const _Color* f = picture_.format;
  const int bytes = f->ColorBytes();
  int64_t sum[4] = {};
  unsigned char q[4];
  for (int y = sy; y < sy + wy; ++y) {
    const unsigned char* row = picture_.pixels + int64_t{y} * picture_.stride;
    for (int x = sx; x < sx + wx; ++x) {
      f->Color2RGB(row, x * bytes, q, 0);
      for (int c = 0; c < 4; ++c) sum[c] += q[c];
    }
  }
  // An exact mean: a plain white box stays 255.
  const int64_t n = int64_t{wx} * wy;
  for (int c = 0; c < 4; ++c) quad_[c] = static_cast<unsigned char>(sum[c] / n);
}

int _PicturePalette::GetImagePixel(int x, int y) {
  // Cleared first so that every early return leaves a transparent quad; the pixel writers ignore
  // the return value and look only at `quad_`.
  quad_[3] = 0;
  if (!visible_) return 0;
  int64_t u, v;
  frame_.Project(x, y, &u, &v);
  if (mode_ == MODE_CROP) {
    if ((u >> 16) < ax_.inset || (v >> 16) < ay_.inset) return 0;
    // Makes the position relative to the shrunken box, because `ax_.box` and `ay_.box` no longer
    // include the inset.
    u -= int64_t{ax_.inset} << 16;
    v -= int64_t{ay_.inset} << 16;
  }
  u = Fraction(u, ax_.box);
  v = Fraction(v, ay_.box);
  int sx, sy, wx, wy;
  if (!Sample(ax_, u, &sx, &wx) || !Sample(ay_, v, &sy, &wy)) return 0;
  // Averaging is used only where an axis covers two or more picture pixels; otherwise the single
  // nearest sample is read, even with smoothing on.
  if (!smooth_ || (wx < 2 && wy < 2))
    Read(sx, sy);
  else
    Average(sx, sy, wx, wy);
  return quad_[3];
}

void _PicturePalette::SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) {
  const int step = format_->ColorBytes();
  for (int x = x1; x <= x2; ++x, off += step) {
    GetImagePixel(x, y);
    WriteSample(buf, off, alpha_);
  }
}

int _SimplePicturePalette::GetImagePixel(int x, int y) {
  quad_[3] = 0;
  if (!HasImage() || frame_.w <= 0 || frame_.h <= 0) return 0;
  // Uses only the frame's origin and size, without a projection, so rotation has no effect.
  // Positions outside the box repeat its edge pixels.
  const int64_t u = std::clamp<int64_t>((int64_t{x} - frame_.x0) * kUnit / frame_.w, 0, kUnit);
  const int64_t v = std::clamp<int64_t>((int64_t{y} - frame_.y0) * kUnit / frame_.h, 0, kUnit);
  const int sx = static_cast<int>(((picture_.width - 1) * u) >> 16);
  const int sy = static_cast<int>(((picture_.height - 1) * v) >> 16);
  Read(sx, sy);
  return quad_[3];
}

void _SimplePicturePalette::SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) {
  const int step = format_->ColorBytes();
  for (int x = x1; x <= x2; ++x, off += step) {
    GetImagePixel(x, y);
    WriteSample(buf, off, useAlpha_);
  }
}

int _TexturePalette::GetImagePixel(int x, int y) {
  quad_[3] = 0;
  if (!HasImage()) return 0;
  int64_t u, v;
  frame_.Project(x, y, &u, &v);
  // Tiles continue without a seam before the origin: column -1 of a picture 8 wide reads column 7,
  // where a plain remainder would give -1.
  Read(static_cast<int>(Wrap(u >> 16, picture_.width)), static_cast<int>(Wrap(v >> 16, picture_.height)));
  return quad_[3];
}

void _TexturePalette::SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) {
  const int step = format_->ColorBytes();
  for (int x = x1; x <= x2; ++x, off += step) {
    GetImagePixel(x, y);
    WriteSample(buf, off, false);
  }
}

void _MaskPalette::SetImage(const unsigned char* mask, int width, int height, int stride, int colour,
                            char invert) {
  // The format stays null, so the bounds are checked here instead of with `Valid`, and `Read` must
  // not be used on a mask. A rejected mask leaves no image and selects no pixel.
  picture_ = PicturePixels{};
  if (mask && width > 0 && height > 0 && stride >= width) {
    picture_.pixels = mask;
    picture_.width = width, picture_.height = height, picture_.stride = stride;
  }
  _Color::ColorToRGB(colour, quad_);
  quad_[3] = 255;
  invert_ = invert != 0;
}

int _MaskPalette::GetImagePixel(int x, int y) const {
  if (!HasImage()) return 0;
  int sx = 0, sy = 0;
  if (frame_.w > 0 && frame_.h > 0) {
    int64_t u, v;
    frame_.Project(x, y, &u, &v);
    // Scales by the full width, so each mask column gets an equal share of the box. The far edge
    // would give `width` itself, hence the limit to the last column. A box without area reads cell
    // (0, 0).
    sx = static_cast<int>(
        std::min<int64_t>((picture_.width * Fraction(u, frame_.w)) >> 16, picture_.width - 1));
    sy = static_cast<int>(
        std::min<int64_t>((picture_.height * Fraction(v, frame_.h)) >> 16, picture_.height - 1));
  }
  const unsigned char byte = picture_.pixels[int64_t{sy} * picture_.stride + sx];
  // Only the bytes 0 and 1 have a meaning: a byte of 255 is selected neither normally nor
  // inverted.
  return byte == (invert_ ? 1 : 0) ? 1 : 0;
}

void _MaskPalette::SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) {
  // An unselected pixel keeps its colour but is still marked as a picture's; in `SetGlyphPixel` it
  // is left untouched.
  if (!GetImagePixel(x, y)) return copy_->SetObject(buf + off, MARK_PICTURE);
  copy_->RGB2Color(quad_, buf, off, MARK_PICTURE);
}

void _MaskPalette::SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) {
  const int step = format_->ColorBytes();
  for (int x = x1; x <= x2; ++x, off += step) SetPixel(x, y, buf, off, obj);
}

void _MaskPalette::SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) {
  if (!GetImagePixel(x, y)) return copy_->SetObject(buf + off, MARK_PICTURE);
  copy_->RGB2AlphaColor(quad_, buf, off, alpha, MARK_PICTURE);
}

void _MaskPalette::SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) {
  if (GetImagePixel(x, y)) copy_->RGB2GlyphColor(quad_, buf, off, coverage);
}

}  // namespace zq
