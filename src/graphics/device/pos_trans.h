// Position transforms: document units of 1/600 inch to device pixels for one zoom and resolution.
//
// Two precisions share one interface; a device embeds one of each and draws through the one it
// selected. Integer results truncate toward zero and saturate, so far-off positions stay in range.
#pragma once

#include "base/numbers/saturate.h"
#include "base/objects/object.h"

namespace zq {

/// Document units per inch.
constexpr int DOC_PIXEL_PER_INCH = 600;

class _POS_TRANS : public _BASE_CLASS {
 public:
  virtual void Init(double zoom, int dpi) {}
  virtual float ToDevicePixelF(float a) const { return 0; }
  virtual int ToDevicePixel(int a) const { return 0; }
  virtual int ToDocPixel(int a) const { return 0; }
  virtual float ToDevicePixel2(float a) const { return 0; }
  virtual float ToDeviceXPixel2(float a, int origin) const { return 0; }
  virtual float ToDeviceYPixel2(float a, int origin) const { return 0; }
  virtual float ToDevicePixel2(int a) const { return 0; }
  virtual float ToDeviceXPixel2(int a, int origin) const { return 0; }
  virtual float ToDeviceYPixel2(int a, int origin) const { return 0; }
};

/// Converts in double precision.
class _DOUBLE_TRANS final : public _POS_TRANS {
 public:
  void Init(double zoom, int dpi) override {
    const double t = static_cast<double>(dpi) * zoom / 100.0;
    scale_ = t / DOC_PIXEL_PER_INCH;
    inverse_ = t > 0 ? DOC_PIXEL_PER_INCH / t : 0;
  }
  float ToDevicePixelF(float a) const override { return static_cast<float>(a * scale_); }
  int ToDevicePixel(int a) const override { return Saturate(a * scale_); }
  int ToDocPixel(int a) const override { return Saturate(a * inverse_); }
  float ToDevicePixel2(float a) const override { return static_cast<float>(a * scale_); }
  float ToDeviceXPixel2(float a, int o) const override { return static_cast<float>(a * scale_ + o); }
  float ToDeviceYPixel2(float a, int o) const override { return static_cast<float>(a * scale_ + o); }
  float ToDevicePixel2(int a) const override { return static_cast<float>(a * scale_); }
  float ToDeviceXPixel2(int a, int o) const override { return static_cast<float>(a * scale_ + o); }
  float ToDeviceYPixel2(int a, int o) const override { return static_cast<float>(a * scale_ + o); }

  double Scale() const { return scale_; }

 private:
  double scale_ = 0;
  double inverse_ = 0;
};

/// Converts in single precision (the faster choice while zoom x dpi stays at or below 30000).
class _FIXED_TRANS final : public _POS_TRANS {
 public:
  void Init(double zoom, int dpi) override {
    const double t = static_cast<double>(dpi) * zoom / 100.0;
    scale_ = static_cast<float>(t / DOC_PIXEL_PER_INCH);
    inverse_ = t > 0 ? static_cast<float>(DOC_PIXEL_PER_INCH / t) : 0.0f;
  }
  float ToDevicePixelF(float a) const override { return a * scale_; }
  int ToDevicePixel(int a) const override { return Saturate(static_cast<float>(a) * scale_); }
  int ToDocPixel(int a) const override { return Saturate(static_cast<float>(a) * inverse_); }
  float ToDevicePixel2(float a) const override { return a * scale_; }
  float ToDeviceXPixel2(float a, int o) const override { return a * scale_ + static_cast<float>(o); }
  float ToDeviceYPixel2(float a, int o) const override { return a * scale_ + static_cast<float>(o); }
  float ToDevicePixel2(int a) const override { return static_cast<float>(a) * scale_; }
  float ToDeviceXPixel2(int a, int o) const override {
    return static_cast<float>(a) * scale_ + static_cast<float>(o);
  }
  float ToDeviceYPixel2(int a, int o) const override {
    return static_cast<float>(a) * scale_ + static_cast<float>(o);
  }

 private:
  float scale_ = 0;
  float inverse_ = 0;
};

}  // namespace zq
