// The colour arithmetic of DrawingML: tint, shade, complement, grey, the channel values with
// their modulations and offsets, and hue, saturation and luminance through the HSL model.
//
// Every operation takes a plain colour 0x00BBGGRR and answers one, with nothing above the low
// 24 bits. Products are taken in 64 bits or doubles and every channel is clamped, so no file value
// can wrap a colour.
#pragma once

namespace zq {

/// The transforms a DrawingML colour element can carry, as recorded for drawing time.
enum COLOR_TRANS : int {
  COLOR_TRANS_COMP = 1,
  COLOR_TRANS_INV = 2,
  COLOR_TRANS_GRAY = 3,
  COLOR_TRANS_BLUE = 4,
  COLOR_TRANS_BLUE_MOD = 5,
  COLOR_TRANS_BLUE_OFF = 6,
  COLOR_TRANS_GREEN = 7,
  COLOR_TRANS_GREEN_MOD = 8,
  COLOR_TRANS_GREEN_OFF = 9,
  COLOR_TRANS_RED = 10,
  COLOR_TRANS_RED_MOD = 11,
  COLOR_TRANS_RED_OFF = 12,
  COLOR_TRANS_HUE = 13,
  COLOR_TRANS_HUE_MOD = 14,
  COLOR_TRANS_HUE_OFF = 15,
  COLOR_TRANS_LUM = 16,
  COLOR_TRANS_LUM_MOD = 17,
  COLOR_TRANS_LUM_OFF = 18,
  COLOR_TRANS_SAT = 19,
  COLOR_TRANS_SAT_MOD = 20,
  COLOR_TRANS_SAT_OFF = 21,
  COLOR_TRANS_TINT = 22,
  COLOR_TRANS_SHADE = 23,
};

/// A colour in hue (degrees), saturation and lightness (0-1), single precision.
struct Hsl {
  float h = 0, s = 0, l = 0;
};

namespace colour_math {

Hsl ToHsl(int colour);
/// The colour of (h, s, l); s = 0 gives the grey of l. Channels are clamped.
int FromHsl(float h, float s, float l);
/// The colour of (h in turns, s, l) in double precision, each channel rounded: the composition
/// of a colour given in HSL by the document itself.
int FromHslRounded(double hue_turns, double s, double l);
/// One channel of the composition, before it is scaled to 0-255.
float HueToRgbValue(float m1, float m2, float hue);
/// The channel 0-255 of the composition.
int HueToRgb(float m1, float m2, float hue);

int Complement(int colour);
int Inverse(int colour);
int Gray(int colour);
/// Channel 0 red, 1 green, 2 blue.
int Channel(int colour, int channel, int v);
int ChannelModulation(int colour, int channel, int v);
int ChannelOffset(int colour, int channel, int v);
int Hue(int colour, int v);
int HueModulation(int colour, int v);
int HueOffset(int colour, int v);
int Sat(int colour, int v);
int SatModulation(int colour, int v);
int SatOffset(int colour, int v);
int Lum(int colour, int v);
int LumModulation(int colour, int v);
int LumOffset(int colour, int v);
int Tint(int colour, int v);
int Shade(int colour, int v);
/// The SpreadsheetML tint: lighter towards white for tint > 0, darker towards black below 0.
int TintColor(int colour, double tint);

/// The transform `code` (`COLOR_TRANS`) with value `v`; other codes leave the colour.
int Apply(int code, int colour, int v);

}  // namespace colour_math
}  // namespace zq
