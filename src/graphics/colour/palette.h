// Fill sources: what colour each device pixel of a fill, a stroke or a glyph gets.
//
// The raster device hands each run or single pixel it covers to its current `_Palette`, which
// computes the colour for that position and writes it through its colour copy operator. The device
// installs the operator and the destination format before any pixel operation, and places
// gradients and pictures with the draw hint (origin, end of the first axis, end of the second axis,
// in device pixels). This header has the base and the simple kinds: solid, null, invert, hatch.
// The class stays open: other layers add their own sources.
#pragma once

#include "graphics/colour/color.h"
#include "graphics/colour/color_copy.h"

namespace zq {

/// The kinds of fill source.
enum PALETTE_TYPE : int {
  PALETTE_BASE = 0,
  PALETTE_SOLID = 1,
  PALETTE_SIMPLE_PICTURE = 2,
  PALETTE_PICTURE = 3,
  PALETTE_TEXTURE = 4,
  PALETTE_HATCH = 5,
  PALETTE_MASK = 6,
  PALETTE_SHADE = 7,
  PALETTE_SHADE2 = 8,
  PALETTE_INVERT = 9,
  PALETTE_NULL = 10,
};

/// A colour word meaning "no colour" for hatch colours.
constexpr int HATCH_NO_COLOR = static_cast<int>(0x80000000u);

class _Palette : public _REF_CLASS {
 public:
  /// Adds a reference to `p` (if any) and returns it.
  static _Palette* Attach(_Palette* p) {
    if (p) p->AddRef();
    return p;
  }
  /// Unlocks what `p` holds, drops one reference and returns null.
  static _Palette* Detach(_Palette* p) {
    if (p) {
      p->unLockImage();
      p->Release();
    }
    return nullptr;
  }
  /// Detaches what `slot` holds and attaches `p` in its place.
  static void SetAttach(_Palette*& slot, _Palette* p) {
    _Palette* held = Attach(p);
    Detach(slot);
    slot = held;
  }
  /// The Euclidean distance, truncated.
  static int distance(int x1, int y1, int x2, int y2);

  void SetColorCopy(_ColorCopy* copy) { copy_ = Ref<_ColorCopy>(copy); }
  void SetDestColor(_Color* format) { format_ = Ref<_Color>(format); }
  _ColorCopy* ColorCopy() const { return copy_.get(); }
  _Color* DestColor() const { return format_.get(); }

  void SetDrawXYHint(int x0, int y0, int x1, int y1, int x2, int y2) {
    hint_[0] = x0, hint_[1] = y0, hint_[2] = x1, hint_[3] = y1, hint_[4] = x2, hint_[5] = y2;
  }
  void InitXYHint() { SetDrawXYHint(0, 0, 0, 0, 0, 0); }
  const int* DrawXYHint() const { return hint_; }

  virtual int Type() const { return PALETTE_BASE; }
  virtual int IsNull() const { return 0; }
  /// Writes the pixel at device (x, y), whose first byte is buf + off.
  virtual void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) {}
  /// Blends the source colour over the pixel with weight `alpha` (the anti-alias coverage).
  virtual void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) {}
  /// Blends by a glyph's coverage; the pixel is marked as a glyph's.
  virtual void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) {}
  /// Writes the run x1..x2 (both included) of row y; `off` addresses pixel x1.
  virtual void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) {}
  /// Blends `count` pixels of row y from x on by their coverage bytes (0 leaves a pixel alone);
  /// `off` addresses pixel x. The same pixels as `SetGlyphPixel` for each, in one call.
  virtual void SetGlyphPixels(int x, int y, unsigned char* buf, int off, const unsigned char* coverage,
                              int count) {
    const int step = format_ ? format_->ColorBytes() : 0;
    for (int i = 0; i < count; ++i, off += step)
      if (coverage[i]) SetGlyphPixel(x + i, y, buf, off, coverage[i]);
  }
  /// Called before each fill with the device's anti-alias switch.
  virtual void Init(char antialias) {}
  /// Gives back the picture the source holds locked.
  virtual void unLockImage() {}

 protected:
  Ref<_Color> format_;
  Ref<_ColorCopy> copy_;
  int hint_[6] = {};
};

/// Draws nothing.
class _NullPalette final : public _Palette {
 public:
  static Ref<_NullPalette> New(void* app, int* err) { return Make<_NullPalette>(app, err); }
  int Type() const override { return PALETTE_NULL; }
  int IsNull() const override { return 1; }
};

/// Inverts every pixel it touches, whatever the coverage.
class _InvertPalette final : public _Palette {
 public:
  static Ref<_InvertPalette> New(void* app, _Color* format, int* err) {
    return Make<_InvertPalette>(app, err, format);
  }
  void Construct(_Color* format, int* err) { SetDestColor(format); }
  int Type() const override { return PALETTE_INVERT; }
  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override {
    format_->Invert(buf, off);
  }
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override {
    format_->Invert(buf, off);
  }
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override {
    format_->Invert(buf, off);
  }
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override {
    format_->Inverts(buf, off, x2 - x1 + 1);
  }
};

/// One colour. The colour is converted into a destination pixel once, when it is set.
class _ColorPalette final : public _Palette {
 public:
  static Ref<_ColorPalette> New(void* app, _Color* format, int* err) {
    return Make<_ColorPalette>(app, err, format);
  }
  /// A source with its own copy operator for `opacity` (0 opaque), set to `colour`.
  static Ref<_ColorPalette> New(void* app, _Color* format, int colour, int opacity, int* err);

  void Construct(_Color* format, int* err) { SetDestColor(format); }

  void SetColor(int colour);
  int GetColor() const { return _Color::RGBToColor(quad_); }
  /// The colour word of the device pixel at buf + off.
  int GetPixel(const unsigned char* buf, int off) {
    copy_->Color2RGB(buf, off, quad_, 0);
    return _Color::RGBToColor(quad_);
  }
  void SetPixel(unsigned char* buf, int off, int colour, unsigned char obj) {
    SetColor(colour);
    copy_->Color2Color(pixel_, 0, buf, off, obj);
  }
  /// The colour as a pixel of the destination format.
  const unsigned char* Pixel() const { return pixel_; }

  int Type() const override { return PALETTE_SOLID; }
  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override {
    copy_->Color2Color(pixel_, 0, buf, off, obj);
  }
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override {
    copy_->Color2AlphaColor(pixel_, 0, buf, off, alpha, obj);
  }
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override {
    if (Direct()) return BlendGlyph(buf + off, coverage);
    copy_->Color2GlyphColor(pixel_, 0, buf, off, coverage);
  }
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override {
    copy_->Color2Colors(pixel_, buf, off, x2 - x1 + 1, obj);
  }
  /// Body text lands here: byte formats blend in place, without a call per pixel.
  void SetGlyphPixels(int x, int y, unsigned char* buf, int off, const unsigned char* coverage,
                      int count) override;

 private:
  /// Channel offsets of the byte formats, for glyph blends without a call per pixel.
  struct Layout {
    signed char r = -1, g = -1, b = -1, a = -1, mark = -1, bytes = 0;
  };
  /// Whether glyph pixels can be blended in place: a byte format and a plain copy from it.
  bool Direct() const {
    return layout_.bytes && copy_->Type() != _ColorCopy::COPY_OPACITY && copy_->SrcColor() == format_.get();
  }
  void BlendGlyph(unsigned char* p, int k) const { Blend(p, k, layout_, colour_); }
  static void Blend(unsigned char* p, int k, const Layout& l, const int (&colour)[3]) {
    if (k <= 0) return;
    if (k > 255) k = 255;
    p[l.r] = static_cast<unsigned char>(p[l.r] + (colour[0] - p[l.r]) * k / 255);
    p[l.g] = static_cast<unsigned char>(p[l.g] + (colour[1] - p[l.g]) * k / 255);
    p[l.b] = static_cast<unsigned char>(p[l.b] + (colour[2] - p[l.b]) * k / 255);
    if (l.a >= 0) p[l.a] = 255;
    if (l.mark >= 0) p[l.mark] = MARK_GLYPH;
  }

  unsigned char pixel_[4] = {};
  unsigned char quad_[4] = {0, 0, 0, 255};
  int colour_[3] = {};  // the colour as its pixel reads back, for in-place blends
  Layout layout_;
};

/// A repeating two-colour bitmap: one byte per cell, non-zero meaning foreground.
class _HatchPalette final : public _Palette {
 public:
  static Ref<_HatchPalette> New(void* app, _Color* format, int* err) {
    return Make<_HatchPalette>(app, err, format);
  }
  /// A source with its own copy operator and its own copy of `bitmap`.
  static Ref<_HatchPalette> New(void* app, _Color* format, const unsigned char* bitmap, int w, int h, int fg,
                                int bg, int opacity, int* err);

  void Construct(_Color* format, int* err) { SetDestColor(format); }
  void destruct() override { FreeHatchBuffer(); }

  /// Borrows `bitmap` (the caller keeps it alive); `bg` HATCH_NO_COLOR leaves zero cells alone.
  void SetHatch(const unsigned char* bitmap, int w, int h, int fg, int bg);
  /// As `SetHatch`, over an owned copy of the w x h cells.
  void CreateHatch(const unsigned char* bitmap, int w, int h, int fg, int bg, int* err);
  /// Cells from a picture's pixels, each row mirrored left to right; dark pixels select the
  /// background. `pixels` holds h rows of `stride` bytes in `format`.
  void CreateHatch(const unsigned char* pixels, int stride, int w, int h, const _Color* format, int fg,
                   int bg, int* err);
  void FreeHatchBuffer();

  int Width() const { return w_; }
  int Height() const { return h_; }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }

  int Type() const override { return PALETTE_HATCH; }
  void Init(char antialias) override {
    originX_ = hint_[0];
    originY_ = hint_[1];
  }
  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override;
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override;
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override;

  /// The cell index of device (x, y), repeating without a seam on both sides of the origin.
  int Idx(int x, int y) const;

 private:
  void SetColors(int fg, int bg);
  /// The pixel to write at a cell, or null when the cell leaves the pixel alone.
  const unsigned char* CellPixel(int cell) const {
    if (bitmap_[cell]) return fgPixel_;
    return hasBackground_ ? bgPixel_ : nullptr;
  }

  unsigned char fgPixel_[4] = {};
  unsigned char bgPixel_[4] = {};
  const unsigned char* bitmap_ = nullptr;
  unsigned char* owned_ = nullptr;
  int w_ = 0;
  int h_ = 0;
  bool hasBackground_ = true;
  int originX_ = 0;
  int originY_ = 0;
  int fg_ = HATCH_NO_COLOR;
  int bg_ = HATCH_NO_COLOR;
};

/// A metafile's colour-adjustment record, kept as read; no fill source applies it.
class _ColorAdjustment final : public _BASE_CLASS {
 public:
  static constexpr int kValues = 10;
  static Owned<_ColorAdjustment> New(void* app, int* err) { return Make<_ColorAdjustment>(app, err); }
  int values[kValues] = {};
};

/// The built-in hatch bitmaps.
enum HatchId : int {
  HATCH_SOLID_DIAMOND,
  HATCH_SPHERE,
  HATCH_PLAID,
  HATCH_LARGE_CONFETTI,
  HATCH_WIDE_UPWARD_DIAGONAL,
  HATCH_OPEN_DIAMOND,
  HATCH_TRELLIS,
  HATCH_WEAVE,
  HATCH_SMALL_CONFETTI,
  HATCH_WIDE_DOWNWARD_DIAGONAL,
  HATCH_LARGE_CHECKER_BOARD,
  HATCH_SHINGLE,
  HATCH_HORIZONTAL_BRICK,
  HATCH_DASHED_VERTICAL,
  HATCH_NARROW_HORIZONTAL,
  HATCH_SMALL_CHECKER_BOARD,
  HATCH_DOTTED_DIAMOND,
  HATCH_DIAGONAL_BRICK,
  HATCH_DASHED_HORIZONTAL,
  HATCH_NARROW_VERTICAL,
  HATCH_LARGE_GRID,
  HATCH_DOTTED_GRID,
  HATCH_WAVE,
  HATCH_DASHED_UPWARD_DIAGONAL,
  HATCH_SMALL_GRID,
  HATCH_DIVOT,
  HATCH_ZIG_ZAG,
  HATCH_DASHED_DOWNWARD_DIAGONAL,
  HATCH_LIGHT_GRID,
  HATCH_DARK_GRAY,
  HATCH_THIN_DIAGONAL_CROSSHATCH,
  HATCH_THIN_HORIZON_CROSSHATCH,
  HATCH_THIN_DIAGONAL_STRIPE,
  HATCH_THIN_REVERSE_DIAGONAL_STRIPE,
  HATCH_THIN_VERTICAL_STRIPE,
  HATCH_THIN_HORIZON_STRIPE,
  HATCH_THICK_DIAGONAL_CROSSHATCH,
  HATCH_DIAGONAL_CROSSHATCH,
  HATCH_DIAGONAL_STRIPE,
  HATCH_REVERSE_DIAGONAL_STRIPE,
  HATCH_VERTICAL_STRIPE,
  HATCH_HORIZON_STRIPE,
  HATCH_GRAY_06,
  HATCH_GRAY_12,
  HATCH_GRAY_25,
  HATCH_GRAY_50,
  HATCH_GRAY_75,
  HATCH_GRAY_95,
  HATCH_GRAY_90,
  HATCH_GRAY_87_5,
  HATCH_GRAY_85,
  HATCH_GRAY_80,
  HATCH_WORD_GRAY_75,
  HATCH_GRAY_70,
  HATCH_GRAY_65,
  HATCH_GRAY_62_5,
  HATCH_GRAY_60,
  HATCH_GRAY_55,
  HATCH_GRAY_45,
  HATCH_GRAY_40,
  HATCH_GRAY_37_5,
  HATCH_GRAY_35,
  HATCH_GRAY_30,
  HATCH_GRAY_20,
  HATCH_GRAY_15,
  HATCH_GRAY_12_5,
  HATCH_GRAY_10,
  HATCH_GRAY_05,
  HATCH_COUNT,
};

/// One built-in bitmap: w x h cells, row by row from the top, 0 background and 1 foreground.
struct HatchBitmap {
  const unsigned char* cells;
  int w;
  int h;
};

class _HATCH_PATTERN final {
 public:
  /// The bitmap of `id`; the 8 x 8 all-background bitmap for an id outside the table.
  static HatchBitmap Get(int id);
};

}  // namespace zq
