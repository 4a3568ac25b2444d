// Colour copy operators: the last step of every pixel write of the raster device.
//
// An operator takes a source pixel (in its source format) or an RGBA quad and writes it into a
// destination pixel: a plain byte copy, a translation between formats, or a blend by the fill's
// opacity. The coverage blends serve anti-aliased edges and glyphs. One operator belongs to one
// device: its scratch quads hold intermediate values.
#pragma once

#include "graphics/colour/color.h"

namespace zq {

class _ColorCopy : public _REF_CLASS {
 public:
  enum CopyType : int { COPY_BASE = 0, COPY_BYTE = 1, COPY_TRANS = 2, COPY_OPACITY = 3 };

  /// An opacity copy when `opacity` is not 0 (0 opaque, 255 invisible); else a byte copy when the
  /// formats agree, else a translating copy.
  static Ref<_ColorCopy> New(void* app, _Color* src, _Color* dst, int opacity, int* err);

  void Construct(_Color* src, _Color* dst, int* err) {
    src_ = src;
    dst_ = Ref<_Color>(dst);
  }

  virtual int IsBlend() const { return 0; }
  virtual int Type() const { return COPY_BASE; }
  /// Writes the source pixel at src + srcOff into dst + dstOff with object byte `obj`.
  virtual void Color2Color(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff,
                           unsigned char obj) {}
  /// Writes the one source pixel at `src` into `count` consecutive destination pixels.
  virtual void Color2Colors(const unsigned char* src, unsigned char* dst, int dstOff, int count,
                            unsigned char obj) {}
  virtual void Rgb2Color(const unsigned char* quad, unsigned char* dst, int dstOff, unsigned char obj) {}
  /// `Rgb2Color` for `count` quads (4 bytes each) into consecutive pixels from dst + dstOff.
  virtual void Rgbs2Colors(const unsigned char* quads, unsigned char* dst, int dstOff, int count,
                           unsigned char obj) {
    const int bytes = dst_->ColorBytes();
    for (int i = 0; i < count; ++i, dstOff += bytes) Rgb2Color(quads + i * 4, dst, dstOff, obj);
  }
  /// The opacity-weighted alpha; unchanged for the operators without opacity.
  virtual int Alpha(int a) const { return a; }

  /// The source format, not referenced: its owner (picture or device) outlives the copy.
  void SetSrcColor(_Color* src) { src_ = src; }
  void SetDestColor(_Color* dst) { dst_ = Ref<_Color>(dst); }
  _Color* SrcColor() const { return src_; }
  _Color* DestColor() const { return dst_.get(); }

  void SetObject(unsigned char* pixel, unsigned char value) const { dst_->SetObject(pixel, value); }
  void Color2RGB(const unsigned char* buf, int off, unsigned char* quad, int quadOff) const {
    src_->Color2RGB(buf, off, quad, quadOff);
  }
  void RGB2Color(const unsigned char* quad, unsigned char* dst, int dstOff, unsigned char obj) {
    Rgb2Color(quad, dst, dstOff, obj);
  }

  /// Blends the source pixel over the destination by `alpha` (0-255) with object byte `obj`.
  void Color2AlphaColor(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff, int alpha,
                        unsigned char obj);
  /// As `Color2AlphaColor`, marking the pixel as a glyph's.
  void Color2GlyphColor(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff, int coverage) {
    Color2AlphaColor(src, srcOff, dst, dstOff, coverage, MARK_GLYPH);
  }
  void RGB2AlphaColor(const unsigned char* quad, unsigned char* dst, int dstOff, int alpha,
                      unsigned char obj);
  void RGB2GlyphColor(const unsigned char* quad, unsigned char* dst, int dstOff, int coverage) {
    RGB2AlphaColor(quad, dst, dstOff, coverage, MARK_GLYPH);
  }

 protected:
  /// d + (s - d) x k / 255 per colour channel, truncating toward zero; alpha becomes opaque.
  static void Blend(const unsigned char* s, unsigned char* d, int k) {
    for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(d[c] + (s[c] - d[c]) * k / 255);
    d[3] = 255;
  }

  _Color* src_ = nullptr;
  Ref<_Color> dst_;
  unsigned char srcQuad_[4] = {};
  unsigned char dstQuad_[4] = {};
};

/// Source and destination of one format: bytes are copied without conversion.
class _ColorByteCopy final : public _ColorCopy {
 public:
  static Ref<_ColorByteCopy> New(void* app, _Color* format, int* err) {
    return Make<_ColorByteCopy>(app, err, format);
  }
  void Construct(_Color* format, int* err) {
    _ColorCopy::Construct(format, format, err);
    bytes_ = format->ColorBytes();
  }
  int Type() const override { return COPY_BYTE; }
  void Color2Color(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff,
                   unsigned char obj) override;
  void Color2Colors(const unsigned char* src, unsigned char* dst, int dstOff, int count,
                    unsigned char obj) override;
  void Rgb2Color(const unsigned char* quad, unsigned char* dst, int dstOff, unsigned char obj) override;
  void Rgbs2Colors(const unsigned char* quads, unsigned char* dst, int dstOff, int count,
                   unsigned char obj) override {
    dst_->RGBs2Colors(quads, count, dst, dstOff, obj);
  }

 private:
  int bytes_ = -1;
};

/// Source and destination in different formats; the source's alpha is not used.
class _ColorTransCopy final : public _ColorCopy {
 public:
  static Ref<_ColorTransCopy> New(void* app, _Color* src, _Color* dst, int* err) {
    return Make<_ColorTransCopy>(app, err, dst);
  }
  void Construct(_Color* dst, int* err) { _ColorCopy::Construct(dst, dst, err); }
  int Type() const override { return COPY_TRANS; }
  void Color2Color(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff,
                   unsigned char obj) override;
  void Color2Colors(const unsigned char* src, unsigned char* dst, int dstOff, int count,
                    unsigned char obj) override;
  void Rgb2Color(const unsigned char* quad, unsigned char* dst, int dstOff, unsigned char obj) override;

 private:
  unsigned char quad_[4] = {};
};

/// Blends every write over the destination with weight 255 - opacity.
class _OpacityCopy final : public _ColorCopy {
 public:
  static Ref<_OpacityCopy> New(void* app, _Color* src, _Color* dst, int opacity, int* err) {
    return Make<_OpacityCopy>(app, err, dst, opacity);
  }
  void Construct(_Color* dst, int opacity, int* err) {
    _ColorCopy::Construct(dst, dst, err);
    SetOpacity(opacity);
  }
  void SetOpacity(int opacity) {
    opacity_ = opacity;
    k_ = 255 - opacity;
  }
  int Opacity() const { return opacity_; }
  int Type() const override { return COPY_OPACITY; }
  void Color2Color(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff,
                   unsigned char obj) override;
  void Color2Colors(const unsigned char* src, unsigned char* dst, int dstOff, int count,
                    unsigned char obj) override;
  void Rgb2Color(const unsigned char* quad, unsigned char* dst, int dstOff, unsigned char obj) override;
  int Alpha(int a) const override { return a * k_ / 255; }

 private:
  unsigned char s_[4] = {};
  unsigned char d_[4] = {};
  int k_ = 255;
  int opacity_ = 0;
};

}  // namespace zq
