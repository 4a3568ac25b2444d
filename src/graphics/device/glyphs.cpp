// Glyph bitmaps on the device: upright, turned by 90 or 270 degrees, or turned by any angle about a
// centre, each followed by its emphasis mark.
#include <algorithm>
#include <cmath>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "graphics/device/image_dc.h"

namespace zq {

/// Orientations of `GlyphRows`: how a device pixel (column k of row i of the box) maps to the bitmap.
enum GlyphTurn { GLYPH_UPRIGHT = 0, GLYPH_TURN_90 = 1, GLYPH_TURN_270 = 2 };

int _IMAGE_DC::GlyphCoverage(const unsigned char* bits, int pitch, int row, int col) const {
  const unsigned char* line = bits + static_cast<ptrdiff_t>(row) * pitch;
  if (anti_alias_text) return line[col];
  return (line[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
}

void _IMAGE_DC::Set_Glyph_Rotate(int angle, int cx, int cy) {
  glyph_angle_ = angle;
  if (angle == 0) return;
  const int a = _StdLib::exp_angle(angle);
  glyph_sin_ = static_cast<float>(_StdLib::exp_angle2sin(a));
  glyph_cos_ = static_cast<float>(_StdLib::exp_angle2cos(a));
  glyph_cx_ = trans_->ToDeviceXPixel2(cx, origin_x);
  glyph_cy_ = trans_->ToDeviceYPixel2(cy, origin_y);
}

void _IMAGE_DC::GlyphRows(int x0, int y0, int rows, int cols, const unsigned char* bits, int pitch,
                          int orientation, int w, int h, int* err) {
  // The box is `rows` device rows of `cols` device columns from (x0, y0).
  int t = y0, b = ClampToInt(int64_t{y0} + rows - 1);
  if (!VisibleRows(t, b)) return;
  for (int y = t; y <= b && !*err; ++y) {
    const int i = y - y0;
    int a = std::max({x0, clip_->left, 0});
    int e = static_cast<int>(std::min<int64_t>({int64_t{x0} + cols - 1, clip_->right, width_ - 1}));
    if (a > e) continue;
    spans_.Clear();
    if (clip_->HasItems()) {
      clip_->VisibleSpans(y, a, e, spans_, scratch_, err);
    } else {
      spans_.Add(RegionSpan{a, e}, err);
    }
    unsigned char* row = Row(y);
    for (const RegionSpan& s : spans_) {
      const int count = s.x1 - s.x0 + 1, k0 = s.x0 - x0;
      const unsigned char* coverage;
      if (orientation == GLYPH_UPRIGHT && anti_alias_text) {
        // Upright grey glyphs hand their bitmap row straight to the source.
        coverage = bits + static_cast<ptrdiff_t>(i) * pitch + k0;
      } else {
        glyph_row_.Resize(count, err);
        if (*err) return;
        for (int n = 0; n < count; ++n) {
          const int k = k0 + n;
          int c;
          if (orientation == GLYPH_UPRIGHT)
            c = GlyphCoverage(bits, pitch, i, k);
          else if (orientation == GLYPH_TURN_90)
            c = GlyphCoverage(bits, pitch, h - 1 - k, i);
          else
            c = GlyphCoverage(bits, pitch, k, w - 1 - i);
          glyph_row_[n] = static_cast<unsigned char>(c);
        }
        coverage = glyph_row_.Data();
      }
      palette_->SetGlyphPixels(s.x0, y, row, s.x0 * pixel_bytes_, coverage, count);
    }
  }
}

void _IMAGE_DC::RotatedGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int* err) {
  if (!clip_ || clip_->IsEmpty() || !bits_) return;
  const float cx = glyph_cx_, cy = glyph_cy_, sn = glyph_sin_, cs = glyph_cos_;
  for (int i = 0; i < h && !*err; ++i) {
    const float py = y + static_cast<float>(i);
    for (int k = 0; k < w; ++k) {
      const int coverage = GlyphCoverage(bits, pitch, i, k);
      if (!coverage) continue;
      const float px = x + static_cast<float>(k);
      const int X = Saturate(cx + cs * (px - cx) + sn * (py - cy) + 0.5f);
      const int Y = Saturate(cy - sn * (px - cx) + cs * (py - cy) + 0.5f);
      // The clip may reach past the buffer after a full reset; the buffer bounds it as well.
      if (X < 0 || Y < 0 || X >= width_ || Y >= height_ || !clip_->Test(X, Y, err)) continue;
      palette_->SetGlyphPixel(X, Y, Row(Y), X * pixel_bytes_, coverage);
    }
  }
}

void _IMAGE_DC::DrawGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int mark,
                          float mx, float my, float mr, int* err) {
  *err = ERR_OK;
  if (!clip_) return Fail(err, ERR_FAILED);
  if (!bits || w <= 0 || h <= 0 || !palette_ || pitch < (anti_alias_text ? w : (w + 7) / 8)) return;
  if (glyph_angle_ != 0) {
    if (stopped_) return;
    RotatedGlyph(x, y, bits, w, h, pitch, err);
  } else {
    const int x0 = Saturate(x), y0 = Saturate(y);
    if (!DeviceTestClip(x0, y0, w, h)) return;
    GlyphRows(x0, y0, h, w, bits, pitch, GLYPH_UPRIGHT, w, h, err);
  }
  if (!*err) Draw_Emphasis_Mark(mark, mx, my, mr, err);
}

void _IMAGE_DC::DrawRotateGlyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                                float mx, float my, float mr, int* err) {
  *err = ERR_OK;
  if (!bits || w <= 0 || h <= 0 || !palette_ || pitch < (anti_alias_text ? w : (w + 7) / 8)) return;
  const int x0 = ClampToInt(int64_t{x} - h + 1);
  if (!DeviceTestClip(ClampToInt(int64_t{x} - h), y, h, w)) return;
  GlyphRows(x0, y, w, h, bits, pitch, GLYPH_TURN_90, w, h, err);
  if (!*err) Draw_Emphasis_Mark(mark, mx, my, mr, err);
}

void _IMAGE_DC::DrawRotate270Glyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                                   float mx, float my, float mr, int* err) {
  *err = ERR_OK;
  if (!bits || w <= 0 || h <= 0 || !palette_ || pitch < (anti_alias_text ? w : (w + 7) / 8)) return;
  if (!DeviceTestClip(x, y, h, w)) return;
  GlyphRows(x, y, w, h, bits, pitch, GLYPH_TURN_270, w, h, err);
  if (!*err) Draw_Emphasis_Mark(mark, mx, my, mr, err);
}

// The coloured forms draw through the glyph colour source and put the current source back; the
// current source stays attached meanwhile, so a picture keeps its pixels.

_Palette* _IMAGE_DC::UseGlyphColour(int colour) {
  _Palette* kept = palette_;
  glyph_source_->SetColor(colour);
  glyph_source_->SetColorCopy(byte_copy_.get());
  palette_ = glyph_source_.get();
  return kept;
}

void _IMAGE_DC::DrawGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int mark,
                          float mx, float my, float mr, int colour, int* err) {
  _Palette* kept = UseGlyphColour(colour);
  DrawGlyph(x, y, bits, w, h, pitch, mark, mx, my, mr, err);
  palette_ = kept;
}

void _IMAGE_DC::DrawRotateGlyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                                float mx, float my, float mr, int colour, int* err) {
  _Palette* kept = UseGlyphColour(colour);
  DrawRotateGlyph(x, y, bits, w, h, pitch, mark, mx, my, mr, err);
  palette_ = kept;
}

void _IMAGE_DC::DrawRotate270Glyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                                   float mx, float my, float mr, int colour, int* err) {
  _Palette* kept = UseGlyphColour(colour);
  DrawRotate270Glyph(x, y, bits, w, h, pitch, mark, mx, my, mr, err);
  palette_ = kept;
}

void _IMAGE_DC::Draw_Emphasis_Mark(int kind, float x, float y, float r, int* err) {
  *err = ERR_OK;
  // A mark too small for its radius to reach a pixel is still drawn where the coverage rules put
  // it; only a radius that is no number at all draws nothing.
  if (kind == 0 || !std::isfinite(r)) return;
  _F_PATH& f = *figure_;
  f.SetZeroLength();
  f.MoveTo(x, y - r, err);
  f.EllipseTo(x, y, r, r, 0, 3600, err);
  f.LineTo(x, y - r, err);
  f.Close(err);
  if (*err) return;
  if (kind == 1)
    DrawDeviceFill(&f, 1, 1, err);
  else
    DrawDeviceLine(&f, 1, err);
}

}  // namespace zq
