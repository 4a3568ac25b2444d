// Hostile numbers through every converter that reads a number: no overflow, no undefined
// conversion (the sanitizer builds abort on either), and colours stay within their 24 bits.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "ooxml/values/presentation_value.h"
#include "ooxml/values/sheet_value.h"
#include "ooxml/values/word_value.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/viewer/colour_transforms.h"

namespace zq {
namespace {

// The texts cover the limits of 32 bits and one step past them, digits too many for 64 bits,
// exponents too large for a double, and texts without a digit. 1e308 still fits a double but
// overflows once multiplied by the 1440 twips of an inch.
constexpr const char* kTexts[] = {"-2147483648",
                                  "2147483647",
                                  "-2147483649",
                                  "99999999999999999999999",
                                  "-99999999999999999999999",
                                  "1e400",
                                  "-1e400",
                                  "1e308in",
                                  "-1e308pt",
                                  "4294967296px",
                                  "2147483647f",
                                  "-2147483648cm",
                                  "1e30%",
                                  ".",
                                  "-",
                                  "+",
                                  "",
                                  "nan",
                                  "inf",
                                  "-0.0000000000001mm"};

// Most results are dropped: the call itself is the check, and it needs a sanitizer build to fail.
// Only the EXPECT lines check values in other builds.
TEST(XmlValueExtremes, NumbersSaturateInsteadOfOverflowing) {
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const AttrText t = text;
    _XML_Value::ToInt(t, 0);
    _XML_Value::ToFloat(t);
    _XML_Value::ToHexNumber(t, 0);
    _XML_Value::ToPercent(t, 0);
    _XML_Value::ToFixed(t, 0);
    _XML_Value::EmuToUnit(t, 0);
    _XML_Value::ToTwips(t, 0);
    _XML_W_Value::ToLineWidth(t, 0);
    _XML_W_Value::ToTxbxMargin(t);
    std::array<int, 4> insets{};
    _XML_W_Value::ToTxbxMargins(t, insets);
    _XML_W_Value::ToUnit(t);
    _XML_W_Value::ToRelative(t, 0);
    _XML_X_Value::RowUnit(t, 0);
    _XML_X_Value::XlsFontSize(t, 0);
    _XML_X_Value::DpiUnit(t, 96, 0);
    // The scale is extreme here as well, so the product has to stay in range, not just the number
    // read.
    _XML_X_Value::DpiUnit(t, INT_MAX, 0);
    _XML_X_Value::XlsError(t);
    _XML_P_Value::ToUnit(t);
    _XML_P_Value::ToTabUnit(t);
    unsigned int given = 0;
    _XML_P_Value::ToTimeValue(t, given);
    const std::string darken = std::string("fill darken(") + text + ")";
    // The low 16 bits mark a darken whatever its argument. The fallback 0 would fail this, so
    // every text, even the empty one, must be accepted as an argument.
    EXPECT_EQ(_XML_Value::ToColor2(AttrText(darken), 0) & 0xFFFF, 0x01F0);
  }
  // These lengths and fractions stop at the limit on the side of their sign, where ToInt would
  // wrap.
  EXPECT_EQ(_XML_Value::ToTwips("99999999999999999999in", 0), INT_MAX);
  EXPECT_EQ(_XML_Value::ToTwips("-99999999999999999999pt", 0), INT_MIN);
  EXPECT_EQ(_XML_Value::ToFixed("-99999999999999999999", 0), INT_MIN);
  EXPECT_EQ(_XML_W_Value::ToLineWidth("99999999999999999999pc", 0), INT_MAX);
}

TEST(XmlValueExtremes, EveryColourTransformStaysAColour) {
  constexpr int kValues[] = {INT_MIN, -100000, -1, 0, 1, 50000, 100000, 100001, 21600000, INT_MAX};
  constexpr int kColours[] = {0, 0xFFFFFF, 0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
  // The loop runs one past COLOR_TRANS_SHADE, so that code must give a colour too.
  for (int code = 0; code <= COLOR_TRANS_SHADE + 1; ++code)
    for (int colour : kColours)
      for (int v : kValues) {
        const int out = colour_math::Apply(code, colour, v);
        // A negative result or a top channel above 255 sets bits here: 256 << 16 is 0x1000000.
        EXPECT_EQ(out & ~0xFFFFFF, 0) << code << " " << colour << " " << v;
      }
  for (double tint : {-1e300, -1.0, -0.5, 0.0, 0.5, 1.0, 1e300})
    EXPECT_EQ(colour_math::TintColor(0x336699, tint) & ~0xFFFFFF, 0) << tint;
  // One component at a time leaves its range while the other two stay valid. Converting a double
  // as large as 1e300 to int is undefined, so it must be bounded first.
  for (double v : {-1e300, -1.0, 0.0, 0.5, 1.0, 2.0, 1e300}) {
    EXPECT_EQ(colour_math::FromHslRounded(v, 0.5, 0.5) & ~0xFFFFFF, 0) << v;
    EXPECT_EQ(colour_math::FromHslRounded(0.25, v, 0.5) & ~0xFFFFFF, 0) << v;
    EXPECT_EQ(colour_math::FromHslRounded(0.25, 0.5, v) & ~0xFFFFFF, 0) << v;
  }
}

}  // namespace
}  // namespace zq
