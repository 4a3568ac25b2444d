// Fill sources that take their colour from a decoded picture: the picture mapped onto the area
// (following its rotation, with crop or stretch per edge and optional smoothing), the picture one
// sample per pixel on an upright box, the picture tiled as a texture, and a one-byte mask painted
// in one colour.
//
// The sources borrow the picture's pixels: whoever selects the source holds the picture's use
// while it draws and gives it back when the source is detached (`unLockImage` forgets the pixels).
#pragma once

#include "graphics/colour/box_frame.h"
#include "graphics/colour/palette.h"

namespace zq {

/// The pixels of a picture as a fill source reads them; rows top first.
struct PicturePixels {
  const unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  _Color* format = nullptr;  // not referenced: the picture's owner keeps it
  bool Valid() const {
    return pixels && format && width > 0 && height > 0 && int64_t{width} * format->ColorBytes() <= stride;
  }
};

/// Crop values are fractions of the picture in these units.
constexpr float CROP_UNIT = 2300.04f;

class _PictureBase : public _Palette {
 public:
  /// Borrows the pixels; the copy operator's source becomes the picture's format.
  virtual void SetImage(const PicturePixels& picture) {
    picture_ = picture.Valid() ? picture : PicturePixels{};
    if (copy_ && picture_.format) copy_->SetSrcColor(picture_.format);
  }
  bool HasImage() const { return picture_.pixels != nullptr; }
  void unLockImage() override { picture_ = PicturePixels{}; }

 protected:
  /// Reads pixel (sx, sy), which the caller has checked, into the quad.
  void Read(int sx, int sy) {
    picture_.format->Color2RGB(picture_.pixels, sy * picture_.stride + sx * picture_.format->ColorBytes(),
                               quad_, 0);
  }
  /// The standard writes of a sampled quad (A 0 transparent), all marked as picture pixels.
  void WriteSample(unsigned char* buf, int off, bool useAlpha);
  void WriteAlphaSample(unsigned char* buf, int off, int coverage);
  void WriteGlyphSample(unsigned char* buf, int off, int coverage, bool useAlpha);

  PicturePixels picture_;
  unsigned char quad_[4] = {};
};

class _PicturePalette final : public _PictureBase {
 public:
  enum Mode : int { MODE_PLAIN = 0, MODE_CROP = 1, MODE_STRETCH = 2 };

  static Ref<_PicturePalette> New(void* app, _Color* format, int* err) {
    return Make<_PicturePalette>(app, err, format);
  }
  void Construct(_Color* format, int* err) { SetDestColor(format); }

  void SetImage(const PicturePixels& picture) override;
  /// Forgets the picture and every setting: plain mode, no crop or stretch.
  void Close();
  /// Crop per edge in `CROP_UNIT`: positive crops the picture, negative shrinks the box.
  void SetCrop(int left, int top, int right, int bottom);
  /// Stretch per edge in 1/100000 of the box, limited to one box.
  void SetStretch(int left, int top, int right, int bottom);
  void SetParameters(int p0, int p1, int p2) { params_[0] = p0, params_[1] = p1, params_[2] = p2; }
  int GetMode() const { return mode_; }

  /// Samples device pixel (x, y) into the quad; answers its alpha (0 transparent).
  int GetImagePixel(int x, int y);

  int Type() const override { return PALETTE_PICTURE; }
  void Init(char smooth) override;
  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override {
    GetImagePixel(x, y);
    WriteSample(buf, off, alpha_);
  }
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override {
    GetImagePixel(x, y);
    WriteAlphaSample(buf, off, alpha);
  }
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override {
    GetImagePixel(x, y);
    WriteGlyphSample(buf, off, coverage, alpha_);
  }

 private:
  /// How one axis maps box positions to picture pixels.
  struct Axis {
    int near = 0, far = 0;  // crop or stretch values of its two edges
    int stretchCase = 0;
    int64_t P = 0, Q = 0, O = 0;
    int extent = 0;    // picture pixels spanned, less one
    int last = 0;      // last picture column or row
    int inset = 0;     // crop mode: box inset in device pixels
    int offset = 0;    // crop mode: first picture pixel
    int box = 0;       // box size in device pixels
    int64_t step = 0;  // one device pixel in 16.16 of the box
    /// Sets the axis up for a picture of n pixels over a box of b pixels; false when nothing shows.
    bool Place(int mode, int n, int b);
    /// Maps u (16.16 of the box) through the stretch case; -1 when the position is transparent.
    int64_t Stretch(int64_t u) const;
  };

  bool Sample(const Axis& a, int64_t u, int* s, int* width) const;
  void Average(int sx, int sy, int wx, int wy);

  Axis ax_, ay_;
  int params_[3] = {0, 50, 50};
  bool alpha_ = false;
  bool smooth_ = false;
  int mode_ = MODE_PLAIN;
  bool visible_ = false;
  BoxFrame frame_;
};

/// One picture pixel per sample on an upright box.
class _SimplePicturePalette final : public _PictureBase {
 public:
  static Ref<_SimplePicturePalette> New(void* app, _Color* format, int* err) {
    return Make<_SimplePicturePalette>(app, err, format);
  }
  void Construct(_Color* format, int* err) { SetDestColor(format); }
  void SetImage(const PicturePixels& picture, char useAlpha) {
    _PictureBase::SetImage(picture);
    useAlpha_ = useAlpha && picture_.format && picture_.format->IsAlphaByte();
  }
  int GetImagePixel(int x, int y);

  int Type() const override { return PALETTE_SIMPLE_PICTURE; }
  void Init(char) override { frame_.Place(hint_); }
  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override {
    GetImagePixel(x, y);
    WriteSample(buf, off, useAlpha_);
  }
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override {
    GetImagePixel(x, y);
    WriteAlphaSample(buf, off, alpha);
  }
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override {
    GetImagePixel(x, y);
    WriteGlyphSample(buf, off, coverage, useAlpha_);
  }

 private:
  bool useAlpha_ = false;
  BoxFrame frame_;
};

/// The picture tiled at one picture pixel per device pixel, in the area's rotated frame.
class _TexturePalette final : public _PictureBase {
 public:
  static Ref<_TexturePalette> New(void* app, _Color* format, int* err) {
    return Make<_TexturePalette>(app, err, format);
  }
  void Construct(_Color* format, int* err) { SetDestColor(format); }
  int GetImagePixel(int x, int y);

  int Type() const override { return PALETTE_TEXTURE; }
  void Init(char) override { frame_.Place(hint_); }
  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override {
    GetImagePixel(x, y);
    WriteSample(buf, off, false);
  }
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override {
    if (GetImagePixel(x, y))
      copy_->RGB2AlphaColor(quad_, buf, off, alpha, MARK_PICTURE);
    else
      copy_->SetObject(buf + off, MARK_PICTURE);
  }
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override {
    if (GetImagePixel(x, y)) copy_->RGB2GlyphColor(quad_, buf, off, coverage);
  }

 private:
  BoxFrame frame_;
};

/// One colour wherever a one-byte-per-pixel mask selects it (a 0 byte, or a 1 byte inverted).
class _MaskPalette final : public _PictureBase {
 public:
  static Ref<_MaskPalette> New(void* app, _Color* format, int* err) {
    return Make<_MaskPalette>(app, err, format);
  }
  void Construct(_Color* format, int* err) { SetDestColor(format); }
  /// The mask's bytes are read directly: `mask.format` may be null.
  void SetImage(const unsigned char* mask, int width, int height, int stride, int colour, char invert);
  /// 1 when the mask selects device pixel (x, y).
  int GetImagePixel(int x, int y) const;

  int Type() const override { return PALETTE_MASK; }
  void Init(char) override { frame_.Place(hint_); }
  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override;
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override;

 private:
  bool invert_ = false;
  BoxFrame frame_;
};

}  // namespace zq
