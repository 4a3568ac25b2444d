// Pixel formats: how one pixel of a buffer is laid out.
//
// A `_Color` turns one pixel into the engine's RGBA quad (four bytes R, G, B, A; A 255 opaque) and
// back, inverts pixels and stores the object byte of the formats that carry one. The format is the
// class: objects have no state and are shared by reference between devices, images, copy
// operators and fill sources. Nothing else in the engine knows a byte order.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

/// The pixel formats a host or a picture may use.
enum COLOR_TYPE : int {
  COLOR_GRAY = 1,       // gray
  COLOR_AGRAY = 2,      // gray, alpha
  COLOR_RGB16 = 3,      // 5-6-5 word, low byte first
  COLOR_BE_RGB16 = 4,   // 5-6-5 word, high byte first
  COLOR_ARGB16 = 5,     // 1-5-5-5 word, low byte first
  COLOR_BE_ARGB16 = 6,  // 1-5-5-5 word, high byte first
  COLOR_RGAB16 = 7,     // 5-5-1-5 word, low byte first
  COLOR_BE_RGAB16 = 8,  // 5-5-1-5 word, high byte first
  COLOR_RGB24 = 9,      // R, G, B
  COLOR_BGR24 = 10,     // B, G, R
  COLOR_RGBA32 = 11,    // R, G, B, A (the default)
  COLOR_ABGR32 = 12,    // A, B, G, R
  COLOR_BGRA32 = 13,    // B, G, R, A
  COLOR_ARGB32 = 14,    // A, R, G, B
  COLOR_BGRO32 = 15,    // B, G, R, object byte
  COLOR_GRAYO = 16,     // gray, object byte
};

/// How many pixel formats there are.
constexpr int COLOR_TYPE_COUNT = 16;

/// Object marks: what kind of drawing wrote a pixel, kept by the formats with an object byte.
enum ObjectMark : unsigned char {
  MARK_FILL = 251,
  MARK_GLYPH = 253,
  MARK_PICTURE = 254,
  MARK_BACKGROUND = 255,
};

/// No colour, in the colour-word space (0x00BBGGRR).
constexpr int NO_COLOR = -1;

/// One pixel format. Offsets are byte offsets of a pixel's first byte (or of a quad).
class _Color : public _REF_CLASS {
 public:
  /// The format object of `type` (1-16); any other number or a failed allocation gives status 4.
  static Ref<_Color> New(void* app, int type, int* err);
  /// The format for a picture with transparency whose source format is `format`.
  static Ref<_Color> NewImgAlpha(void* app, _Color* format, int* err);
  /// The nearest format to `format` that has alpha.
  static Ref<_Color> NewAlpha(void* app, _Color* format, int* err);

  /// Writes R, G, B of the colour word into `quad` and 0 as alpha.
  static void ColorToRGB(int colour, unsigned char* quad) {
    quad[0] = static_cast<unsigned char>(colour);
    quad[1] = static_cast<unsigned char>(colour >> 8);
    quad[2] = static_cast<unsigned char>(colour >> 16);
    quad[3] = 0;
  }
  /// The colour word of a quad.
  static int RGBToColor(const unsigned char* quad) { return quad[0] | quad[1] << 8 | quad[2] << 16; }

  /// Writes the opaque pixel of the colour word in this format.
  void ToColor(int colour, unsigned char* pixel) const {
    unsigned char quad[4];
    ColorToRGB(colour, quad);
    quad[3] = 255;
    RGB2Color(quad, 0, pixel, 0);
  }

  /// True for the formats with a full alpha byte (11-14).
  bool IsAlphaByte() const {
    const int type = ColorType();
    return type >= COLOR_RGBA32 && type <= COLOR_ARGB32;
  }

  virtual int ColorType() const { return 0; }
  virtual int ColorBytes() const { return 0; }
  /// The alpha of a pixel: a byte (2, 11-14), one bit (5-8), or 255 without alpha.
  virtual int AlphaBit(const unsigned char* buf, int off) const { return 255; }
  virtual void RGB2Color(const unsigned char* rgba, int rgbaOff, unsigned char* buf, int off) const {}
  virtual void Color2RGB(const unsigned char* buf, int off, unsigned char* rgba, int rgbaOff) const {}
  /// Complements the colour bytes, makes alpha opaque, keeps the object byte.
  virtual void Invert(unsigned char* buf, int off) const {}
  virtual void Inverts(unsigned char* buf, int off, int count) const {}
  /// Stores the object byte of the pixel at `pixel` (formats 15 and 16 only).
  virtual void SetObject(unsigned char* pixel, unsigned char value) const {}
  /// Reads the pixels at byte offsets `offsets` of `row` into `count` quads (4 bytes each): the same
  /// as `Color2RGB` per pixel, without a call per pixel.
  virtual void PixelsToRGB(const unsigned char* row, const int* offsets, int count,
                           unsigned char* quads) const {
    for (int i = 0; i < count; ++i) Color2RGB(row, offsets[i], quads, i * 4);
  }
  /// Writes `count` quads (4 bytes each) as consecutive pixels from buf + off, each with object
  /// byte `obj`: the same as `RGB2Color` and `SetObject` per pixel, without a call per pixel.
  virtual void RGBs2Colors(const unsigned char* quads, int count, unsigned char* buf, int off,
                           unsigned char obj) const {
    const int bytes = ColorBytes();
    for (int i = 0; i < count; ++i, off += bytes) {
      RGB2Color(quads, i * 4, buf, off);
      SetObject(buf + off, obj);
    }
  }
};

}  // namespace zq
