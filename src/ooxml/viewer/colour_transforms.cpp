/*
 * Applies one recorded colour transform at a time to a packed colour: Apply picks the operation by
 * its code. Channel operations, tint and shade work directly on the bytes in integers. Hue,
 * saturation and luminance operations split the colour with ToHsl, change one component and
 * recompose it with FromHsl. FromHslRounded is a separate path in double precision that takes its
 * hue in turns instead of degrees. Nothing here keeps state, so a result depends on the arguments
 * alone.
 */
#include "ooxml/viewer/colour_transforms.h"

#include <algorithm>
#include <cstdint>

#include "base/numbers/saturate.h"

namespace zq::colour_math {
namespace {

constexpr int64_t kPercent = 100000;  // DrawingML 100 %
// A full turn in 1/60000 degree, so a value of 7200000 is 120 degrees.
constexpr double kFullTurn = 21600000;

int R(int c) { return c & 0xFF; }
int G(int c) { return (c >> 8) & 0xFF; }
int B(int c) { return (c >> 16) & 0xFF; }
int ClampChannel(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 255)); }
int Pack(int r, int g, int b) { return r | g << 8 | b << 16; }
int ChannelOf(int c, int channel) { return (c >> (8 * channel)) & 0xFF; }
// The value must already be 0-255, since a larger one would spill into the next channel; the
// callers clamp it first. The mask also drops whatever stood above the low 24 bits.
int WithChannel(int c, int channel, int value) {
  const int shift = 8 * channel;
  return ((c & 0xFFFFFF) & ~(0xFF << shift)) | (value << shift);
}

}  // namespace

Hsl ToHsl(int colour) {
  const float r = static_cast<float>(R(colour)), g = static_cast<float>(G(colour)),
              b = static_cast<float>(B(colour));
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const float sum = mx + mn;
  Hsl hsl;
  // The largest and smallest channels add up to at most 2 * 255 = 510, which scales lightness to
  // 0-1.
  hsl.l = sum / 510.0f;
  // A grey leaves with hue and saturation 0. Going on would divide by d = 0.
  if (mx == mn) return hsl;
  const float d = mx - mn;
  const float rc = (mx - r) / d, gc = (mx - g) / d, bc = (mx - b) / d;
  if (hsl.l <= 0.5f) {
    hsl.s = d / sum;
  } else {
    hsl.s = 510.0f - sum == 0 ? 0 : d / (510.0f - sum);
  }
  // Starting red at 6 sectors instead of 0 keeps its hue positive, between 300 and 420, and the
  // subtraction below brings it back under 360. Pure red stays at exactly 360. Where two channels
  // tie for the maximum, both formulas agree: yellow gives 60 by either one.
  if (r == mx) hsl.h = (6 + bc - gc) * 60;
  if (g == mx) hsl.h = (2 + rc - bc) * 60;
  if (b == mx) hsl.h = (4 + gc - rc) * 60;
  if (hsl.h > 360) hsl.h -= 360;
  return hsl;
}

// The channel rises from m1 to m2 over the first 60 degrees, stays at m2 up to 180, falls back by
// 240 and rests at m1. At most one turn is added or taken, which covers the 120-degree shifts
// FromHsl makes to a hue of 0-360.
float HueToRgbValue(float m1, float m2, float h) {
  if (h > 360) {
    h -= 360;
  } else if (h < 0) {
    h += 360;
  }
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
  return m1;
}

int HueToRgb(float m1, float m2, float h) {
  return ClampChannel(Saturate(static_cast<double>(HueToRgbValue(m1, m2, h)) * 255));
}

int FromHsl(float h, float s, float l) {
  if (s == 0) {
    const int grey = ClampChannel(Saturate(static_cast<double>(l) * 255));
    return Pack(grey, grey, grey);
  }
  // m2 is the largest channel and m1 the smallest, and their mean is l. For h = 120, s = 1, l =
  // 0.5 they are 1 and 0: green is read at 120 and gets 1, while red at 240 and blue at 0 get 0,
  // which is pure green.
  const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  const float m1 = 2 * l - m2;
  return Pack(HueToRgb(m1, m2, h + 120), HueToRgb(m1, m2, h), HueToRgb(m1, m2, h - 120));
}

namespace {

// A channel 0-255 of the double-precision composition, rounded.
int Quantum(double x) { return x <= 0 ? 0 : x >= 255 ? 255 : static_cast<int>(x + 0.5); }

// The same curve as HueToRgbValue with t in turns: the bends lie at 1/6, 1/2 and 2/3.
double TurnChannel(double m1, double m2, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return m1 + (m2 - m1) * 6 * t;
  if (2 * t < 1) return m2;
  if (3 * t < 2) return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
  return m1;
}

}  // namespace

int FromHslRounded(double h, double s, double l) {
  if (s == 0) {
    // Rounding makes l = 0.5 the grey 128, from 127.5.
    const int grey = Quantum(l * 255);
    return Pack(grey, grey, grey);
  }
  const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const double m1 = 2 * l - m2;
  return Pack(Quantum(255 * TurnChannel(m1, m2, h + 1.0 / 3)), Quantum(255 * TurnChannel(m1, m2, h)),
              Quantum(255 * TurnChannel(m1, m2, h - 1.0 / 3)));
}

int Complement(int c) { return Pack(255 - R(c), 255 - G(c), 255 - B(c)); }
int Inverse(int c) { return Complement(c); }

int Gray(int c) {
  // The weights add up to 1 and 0.5 rounds the sum: pure green gives 150.45 + 0.5, so 150 in all
  // three channels.
  const int g = static_cast<int>(0.3 * R(c) + 0.59 * G(c) + 0.11 * B(c) + 0.5) & 0xFF;
  return Pack(g, g, g);
}

// Replaces the channel whatever it held: v = 50000 gives 50000 * 255 / 100000 = 127, the fraction
// dropped.
int Channel(int c, int channel, int v) {
  return WithChannel(c, channel, ClampChannel(int64_t{v} * 255 / kPercent));
}

int ChannelModulation(int c, int channel, int v) {
  return WithChannel(c, channel, ClampChannel(ChannelOf(c, channel) * int64_t{v} / kPercent));
}

// The offset is a share of the full 255, not of the present channel: 200 with v = -50000 becomes
// 200 - 127 = 73.
int ChannelOffset(int c, int channel, int v) {
  return WithChannel(c, channel, ClampChannel(ChannelOf(c, channel) + int64_t{v} * 255 / kPercent));
}

// Scales towards black: a channel of 200 with v = 40000 becomes 80, and v = 0 gives black.
int Shade(int c, int v) {
  auto ch = [v](int x) { return ClampChannel(x * int64_t{v} / kPercent); };
  return Pack(ch(R(c)), ch(G(c)), ch(B(c)));
}

int Tint(int c, int v) {
  // The white part of the mix, the same for all channels. With v = 40000, k is 153 and a channel
  // of 100 becomes 153 + 40 = 193; v = 100000 keeps the colour and v = 0 gives white.
  const int64_t k = (25500000 - 255 * int64_t{v}) / kPercent;
  auto ch = [v, k](int x) { return ClampChannel(k + int64_t{v} * x / kPercent); };
  return Pack(ch(R(c)), ch(G(c)), ch(B(c)));
}

int Hue(int c, int v) {
  const Hsl hsl = ToHsl(c);
  // A grey has no hue to replace. Returning it directly also spares it the trip through floating
  // point.
  if (hsl.s == 0) return c & 0xFFFFFF;
  return FromHsl(static_cast<float>(v * 360.0 / kFullTurn), hsl.s, hsl.l);
}

int HueModulation(int c, int v) {
  const Hsl hsl = ToHsl(c);
  if (hsl.s == 0) return c & 0xFFFFFF;
  // The scale applies to the hue ToHsl reports, which is 360 for pure red, so 50 % turns red to
  // 180, cyan.
  return FromHsl(static_cast<float>(hsl.h * static_cast<double>(v) / kPercent), hsl.s, hsl.l);
}

int HueOffset(int c, int v) {
  const Hsl hsl = ToHsl(c);
  if (hsl.s == 0) return c & 0xFFFFFF;
  return FromHsl(static_cast<float>(hsl.h + v * 360.0 / kFullTurn), hsl.s, hsl.l);
}

// A grey arrives with hue 0, so a saturation above 0 tints it red; SatOffset does the same, while
// SatModulation leaves a grey grey because it multiplies 0.
int Sat(int c, int v) {
  const Hsl hsl = ToHsl(c);
  return FromHsl(hsl.h, static_cast<float>(v / static_cast<double>(kPercent)), hsl.l);
}

int SatModulation(int c, int v) {
  const Hsl hsl = ToHsl(c);
  // The clamp keeps s in the range FromHsl's formulas expect: 0.8 at 150 % would be 1.2 and
  // becomes 1.
  const double s = std::clamp(hsl.s * static_cast<double>(v) / kPercent, 0.0, 1.0);
  return FromHsl(hsl.h, static_cast<float>(s), hsl.l);
}

int SatOffset(int c, int v) {
  const Hsl hsl = ToHsl(c);
  const double s = std::clamp(hsl.s + static_cast<double>(v) / kPercent, 0.0, 1.0);
  return FromHsl(hsl.h, static_cast<float>(s), hsl.l);
}

int Lum(int c, int v) {
  const Hsl hsl = ToHsl(c);
  return FromHsl(hsl.h, hsl.s, static_cast<float>(v / static_cast<double>(kPercent)));
}

int LumModulation(int c, int v) {
  const Hsl hsl = ToHsl(c);
  const double l = std::clamp(hsl.l * static_cast<double>(v) / kPercent, 0.0, 1.0);
  return FromHsl(hsl.h, hsl.s, static_cast<float>(l));
}

int LumOffset(int c, int v) {
  const Hsl hsl = ToHsl(c);
  // The offset adds to lightness on its 0-1 scale: 0.5 with v = 40000 becomes 0.9.
  const double l = std::clamp(hsl.l + static_cast<double>(v) / kPercent, 0.0, 1.0);
  return FromHsl(hsl.h, hsl.s, static_cast<float>(l));
}

int TintColor(int c, double tint) {
  const Hsl hsl = ToHsl(c);
  // A negative tint scales lightness down and a positive one moves it towards 1: l = 0.5 becomes
  // 0.25 for -0.5 and 0.7 for 0.4. At -1 the result is black, at 1 white.
  const double l = tint < 0 ? hsl.l * (1 + tint) : hsl.l * (1 - tint) + tint;
  return FromHsl(hsl.h, hsl.s, static_cast<float>(l));
}

int Apply(int code, int c, int v) {
  switch (code) {
    case COLOR_TRANS_COMP:
      return Complement(c);
    case COLOR_TRANS_INV:
      return Inverse(c);
    case COLOR_TRANS_GRAY:
      return Gray(c);
    case COLOR_TRANS_BLUE:
      // The channel argument is the byte position in the packed colour, which puts blue at 2 and
      // red at 0.
      return Channel(c, 2, v);
    case COLOR_TRANS_BLUE_MOD:
      return ChannelModulation(c, 2, v);
    case COLOR_TRANS_BLUE_OFF:
      return ChannelOffset(c, 2, v);
    case COLOR_TRANS_GREEN:
      return Channel(c, 1, v);
    case COLOR_TRANS_GREEN_MOD:
      return ChannelModulation(c, 1, v);
    case COLOR_TRANS_GREEN_OFF:
      return ChannelOffset(c, 1, v);
    case COLOR_TRANS_RED:
      return Channel(c, 0, v);
    case COLOR_TRANS_RED_MOD:
      return ChannelModulation(c, 0, v);
    case COLOR_TRANS_RED_OFF:
      return ChannelOffset(c, 0, v);
    case COLOR_TRANS_HUE:
      return Hue(c, v);
    case COLOR_TRANS_HUE_MOD:
      return HueModulation(c, v);
    case COLOR_TRANS_HUE_OFF:
      return HueOffset(c, v);
    case COLOR_TRANS_LUM:
      return Lum(c, v);
    case COLOR_TRANS_LUM_MOD:
      return LumModulation(c, v);
    case COLOR_TRANS_LUM_OFF:
      return LumOffset(c, v);
    case COLOR_TRANS_SAT:
      return Sat(c, v);
    case COLOR_TRANS_SAT_MOD:
      return SatModulation(c, v);
    case COLOR_TRANS_SAT_OFF:
      return SatOffset(c, v);
    case COLOR_TRANS_TINT:
      return Tint(c, v);
    case COLOR_TRANS_SHADE:
      return Shade(c, v);
    default:
      return c;
  }
}

}  // namespace zq::colour_math
