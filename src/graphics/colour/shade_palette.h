// Gradient fill sources.
//
// Both kinds precompute 1024 colours from their stops, place a unit square on the area being filled
// (the draw hint, so rotated shapes are followed) and give each device pixel a position t from 0
// to 10000 by the gradient's kind, angle and focus. `_ShadePalette` serves the gradients of the
// binary drawing records (two colours or stops, start and end opacity); `_ShadePalette2` those of
// Office Open XML (stops that each carry their opacity).
#pragma once

#include "graphics/colour/index_color.h"
#include "graphics/colour/palette.h"

namespace zq {

/// Gradient kinds (the drawing records' fill types).
enum ShadeKind : int {
  SHADE_LINEAR = 4,
  SHADE_FROM_FOCUS = 5,
  SHADE_FROM_CENTRE = 6,
  SHADE_LINEAR_OTHER = 7,
};

class _ShadeBase : public _Palette {
 public:
  static constexpr int kTableSize = 1024;
  static constexpr int kUnit = 0x10000;  // 1.0 in 16.16
  static constexpr int kScale = 10000;   // positions across the box

  /// Places the box from the draw hint; called before each fill.
  void Init(char antialias) override;
  /// The position t (0-10000) of device pixel (x, y); fills the output quad.
  int GetShade(int x, int y);

  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override;
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override;

  /// The table's colour at `index` as a colour word (for tests and pickers).
  int TableColor(int index) const;
  int TableOpacity(int index) const { return opacity_[index]; }

 protected:
  void Store(int kind, int angle, int focus, int focusX, int focusY, char circular);
  /// Fills the entries between positions p1 and p2 (16.16) from c1 to c2, opacities o1 to o2.
  void MakeShadeColor(int c1, int p1, int c2, int p2, int o1, int o2);
  /// Fills the whole table with one colour, so no entry is ever left unset.
  void FillTable(int colour, int opacity);
  virtual int Opacity(int t, int index) const { return opacity_[index]; }

  unsigned char quad_[4] = {};
  unsigned char colors_[kTableSize * 3] = {};
  unsigned char opacity_[kTableSize] = {};
  int kind_ = SHADE_LINEAR;
  int angle_ = 0;
  int focus_ = 0;
  int focusX_ = 0;
  int focusY_ = 0;
  char circular_ = 0;
  int linearBase_ = 1;   // from `Store`: which box position a linear fill follows
  int linearShape_ = 1;  // and the shape its focus gives it (at angle 0, focus 0: V, reversed)
  // From `Init`.
  int w_ = 0;
  int h_ = 0;
  int sin_ = 0;
  int cos_ = kUnit;
  int originX_ = 0;
  int originY_ = 0;
  int vSign_ = 1;
};

/// Gradients of the binary drawing records.
class _ShadePalette final : public _ShadeBase {
 public:
  static Ref<_ShadePalette> New(void* app, _Color* format, int* err) {
    return Make<_ShadePalette>(app, err, format);
  }
  void Construct(_Color* format, int* err) { SetDestColor(format); }
  int Type() const override;

  void SetShade(int kind, int angle, int focus, int focusX, int focusY, int alpha0, int alpha1,
                char circular);
  /// Builds the table from two colours and `count` (colour word, 16.16 position) pairs. Colours
  /// go through `table` when there is one.
  void CreateColors(_IndexColor* table, int colour1, int colour2, const int* stops, int count, int* err);

 private:
  int Opacity(int t, int index) const override;
  int alpha0_ = 255;
  int alpha1_ = 255;
};

/// Gradients of Office Open XML.
class _ShadePalette2 final : public _ShadeBase {
 public:
  static Ref<_ShadePalette2> New(void* app, _Color* format, int* err) {
    return Make<_ShadePalette2>(app, err, format);
  }
  void Construct(_Color* format, int* err) { SetDestColor(format); }
  int Type() const override;

  void SetShade(int kind, int angle, int focus, int focusX, int focusY, int r0, int r1, int r2, int r3,
                char circular);
  /// Builds the table from `count` (colour word, 16.16 position, opacity 0-255) triples.
  void CreateColors(_IndexColor* table, int colour1, int colour2, const int* stops, int count, int* err);

 private:
  int rect_[4] = {};
};

}  // namespace zq
