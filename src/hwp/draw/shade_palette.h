// The gradient fills of HWP shapes and cells: linear, radial, conical and square.
//
// A gradient is a ramp of 1024 colours built from its colour stops, laid over the box of the
// filled shape (the device's draw hint: origin, end of the x axis, end of the y axis). Each pixel
// gets a box position in 1/10000 of the box, and the kind turns that into a ramp index. Only
// integer arithmetic runs per pixel.
#pragma once

#include <cstdint>

#include "graphics/colour/palette.h"
#include "hwp/model/doc_info.h"

namespace zq {

class _HWP_SHADE_Palette final : public _Palette {
 public:
  /// The file's gradient kinds; any other value is linear.
  enum Kind { kLinear = 1, kRadial = 2, kConical = 3, kSquare = 4 };
  static constexpr int kRamp = 1024;
  static constexpr int kBox = 10000;  // box positions run 0..kBox

  static Ref<_HWP_SHADE_Palette> New(void* app, _Color* format, int* err) {
    return Make<_HWP_SHADE_Palette>(app, err, format);
  }
  void Construct(_Color* format, int* err) { SetDestColor(format); }

  /// Builds the ramp and the kind's parameters; fewer than 2 colours is `ERR_FAILED`.
  void CreateShade(const HwpFill& fill, int* err);

  int Type() const override { return PALETTE_SHADE; }
  /// Places the box from the draw hint; the device calls it before each fill.
  void Init(char antialias) override;
  void SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) override;
  void SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) override;
  void SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) override;

  /// The ramp index of device pixel (x, y).
  int RampIndex(int x, int y) const;
  /// The ramp's colour word (0x00BBGGRR) at `index`.
  uint32_t RampColour(int index) const;
  /// The alpha an edge pixel of `coverage` (0-255) is written with: halfway from the coverage to
  /// opaque, so that the edges of adjoining gradient fills leave no light seam.
  static constexpr int EdgeAlpha(int coverage) { return (255 + coverage) >> 1; }

 private:
  /// Fills entries from position `s` to `e` (1/65536 of the ramp) from colour `a` to `b`.
  void FillSegment(uint32_t a, int32_t s, uint32_t b, int32_t e);
  /// The box position (1/10000) of device pixel (x, y).
  void BoxPosition(int x, int y, int* u, int* v) const;
  int LinearValue(int u, int v) const;
  void SetShade(int x, int y);

  uint8_t ramp_[kRamp * 3] = {};
  uint8_t quad_[4] = {0, 0, 0, 255};
  int kind_ = kLinear;
  int angle_ = 0;          // tenths of a degree
  int sin_ = 0, cos_ = 0;  // of the angle, x 10000
  int cx_ = 0, cy_ = 0;    // centre, 1/10000 of the box
  int64_t r_ = 1;          // the largest distance, for scaling to the ramp
  // The box, from `Init`.
  int x0_ = 0, y0_ = 0, lx_ = 0, ly_ = 0;
  int64_t rs_ = 0, rc_ = 0x10000;  // rotation of the box axes, x 65536
};

}  // namespace zq
