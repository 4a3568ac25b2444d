/*
 * Pins what the _XML_Value converters make of attribute text, mostly through tables that pair a
 * text with the integer expected for it. Each table passes its converter one fixed fallback, a
 * value that no readable text in that table yields, so falling back can be told from a parsed 0.
 * The converters differ in how they treat empty text, trailing characters and numbers out of
 * range, and the tables record those differences. The tests share no mutable state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

// An absent attribute is not an empty one. Absent text gives the fallback in every table, while ""
// reads as 0 for hex numbers, percents, fixed fractions and twips, and as the fallback for
// booleans, integers, EMU and colours.
constexpr std::nullopt_t kAbsent = std::nullopt;

struct IntCase {
  AttrText text;
  int expected;
};

// Text that starts as a number is true only when the number is 1, so "2" and "-1" are false rather
// than the fallback. A lone sign counts as a number here and gives 0, unlike in ToInt.
TEST(XmlValueTest, BooleansReadIntegersAndNames) {
  const IntCase cases[] = {{"1", 1},
                           {"01", 1},
                           {"+1", 1},
                           {"0", 0},
                           {"2", 0},
                           {"-1", 0},
                           {"-", 0},
                           {"t", 1},
                           {"true", 1},
                           {"on", 1},
                           {"f", 0},
                           {"false", 0},
                           {"off", 0},
                           // Letter case matters and nothing is trimmed: these give the default.
                           {"True", 7},
                           {"", 7},
                           {" 1", 7},
                           {"yes", 7},
                           {kAbsent, 7}};
  for (const IntCase& c : cases)
    EXPECT_EQ(_XML_Value::ToBool(c.text, 7), c.expected) << c.text.value_or("(absent)");
}

// Reading stops at the first character that is no digit, so "0x10" is 0 and "3.7" is 3. Values
// wrap instead of saturating: 4294967297 is 2^32 + 1 and comes out as 1.
TEST(XmlValueTest, IntegersWrapAt32BitsAndNeedALeadingDigit) {
  const IntCase cases[] = {
      {"12abc", 12},     {"3.7", 3}, {"0x10", 0}, {"+7", 7}, {"-42", -42}, {"2147483648", INT32_MIN},
      {"4294967297", 1}, {" 3", -5}, {"", -5},    {"-", -5}, {"+x", -5},   {kAbsent, -5}};
  for (const IntCase& c : cases)
    EXPECT_EQ(_XML_Value::ToInt(c.text, -5), c.expected) << c.text.value_or("(absent)");

  // ToFloat takes no fallback: unreadable or absent text is 0. It accepts an exponent, which
  // ToFixed, ToTwips and EmuToUnit refuse.
  EXPECT_FLOAT_EQ(_XML_Value::ToFloat("1e3"), 1000);
  EXPECT_FLOAT_EQ(_XML_Value::ToFloat(".5"), 0.5f);
  EXPECT_FLOAT_EQ(_XML_Value::ToFloat("1.2.3"), 1.2f);
  EXPECT_FLOAT_EQ(_XML_Value::ToFloat(" 5"), 0);
  EXPECT_FLOAT_EQ(_XML_Value::ToFloat(kAbsent), 0);
}

// Eight digits fill the 32 bits, so "ffffffff" is -1. A ninth digit or any other character rejects
// the whole text instead of ending the number.
TEST(XmlValueTest, HexNumbersHoldAtMostEightDigits) {
  const IntCase cases[] = {{"FF", 255},      {"", 0},   {"ffffffff", -1}, {"7fFFffFF", INT32_MAX},
                           {"123456789", 9}, {"zz", 9}, {"1 ", 9},        {kAbsent, 9}};
  for (const IntCase& c : cases) EXPECT_EQ(_XML_Value::ToHexNumber(c.text, 9), c.expected);
  EXPECT_TRUE(_XML_Value::IsHexaValue('F'));
  EXPECT_FALSE(_XML_Value::IsHexaValue('g'));
  EXPECT_FALSE(_XML_Value::IsHexaValue(0x10041));  // 'A' beyond a byte is no digit
  EXPECT_EQ(_XML_Value::HexaValue('b'), 11);
  // A character that is no digit also gives 0, so only IsHexaValue tells it from '0'.
  EXPECT_EQ(_XML_Value::HexaValue('x'), 0);
}

TEST(XmlValueTest, PercentsAndFixedFractions) {
  // The percent sign is optional and the fraction is cut toward zero, -12.7 becoming -12. Anything
  // else after the number gives the fallback.
  const IntCase percents[] = {{"50", 50},  {"50%", 50}, {"-12.7%", -12}, {"", 0},
                              {"50%x", 3}, {"50 %", 3}, {"50pt", 3},     {kAbsent, 3}};
  for (const IntCase& c : percents) EXPECT_EQ(_XML_Value::ToPercent(c.text, 3), c.expected);
  // A plain number is scaled by 65536, so 0.5 is 32768. The suffix f marks a value already scaled,
  // so "65536f" stays 65536.
  const IntCase fixed[] = {{"1", 65536},
                           {"0.5", 32768},
                           {"-0.25", -16384},
                           {"65536f", 65536},
                           {"", 0},
                           {"12fx", 3},
                           {"1 f", 3},
                           {kAbsent, 3},
                           {"1e9", 3},  // a suffix the reader does not know
                           {"99999999", INT32_MAX}};
  for (const IntCase& c : fixed) EXPECT_EQ(_XML_Value::ToFixed(c.text, 3), c.expected) << *c.text;
}

TEST(XmlValueTest, LengthsInTwipsAndEmuInDocumentUnits) {
  // Results are cut toward zero. The metric rows fit 567 twips a centimetre: 1mm is 56.7, cut to
  // 56, and 5cm is 2835. A number without a unit is already in twips, and letters after a known
  // unit are ignored, as in "1inch".
  const IntCase twips[] = {{"1in", 1440},    {".5in", 720},   {"12pt", 240},   {"10px", 156},
                           {"1mm", 56},      {"1cm", 567},    {"5cm", 2835},   {"10mm", 567},
                           {"2.54cm", 1440}, {"1inch", 1440}, {"1.2.3pt", 24}, {"240", 240},
                           {"2pc", 480},  // a pica is 12 points
                           {"in", 0},        {"", 0},         {"-1in", -1440}, {"99999999999in", INT32_MAX},
                           {"1e3in", 9},     {"1 in", 9},     {"1em", 9},      {kAbsent, 9}};
  for (const IntCase& c : twips)
    EXPECT_EQ(_XML_Value::ToTwips(c.text, 9), c.expected) << c.text.value_or("(absent)");

  // One unit is 914400 / 600 = 1524 EMU, so 1523 is cut to 0. Only whole numbers are read: a
  // fraction or an exponent gives the fallback.
  const IntCase emu[] = {{"914400", 600}, {"-914400", -600}, {"9144", 6},
                         {"1523", 0},     {"12.5", 9},       {"1e3", 9},
                         {"", 9},         {kAbsent, 9},      {"99999999999999999999", INT32_MAX}};
  for (const IntCase& c : emu) EXPECT_EQ(_XML_Value::EmuToUnit(c.text, 9), c.expected);
}

TEST(XmlValueTest, ColoursFromHexAndNames) {
  // Red sits in the low byte, so "#FF0000" is 0x0000FF. Short forms double each digit: f80 becomes
  // FF8800, stored as 0x0088FF. Names match by prefix and in lower case only, so windowText must
  // not be taken for window.
  const IntCase cases[] = {{"#FF0000", 0x0000FF},
                           {"#FF0000 [13]", 0x0000FF},
                           {"#f80", 0x0088FF},
                           {"ff0000", 0x0000FF},
                           {"F00", 0x0000FF},
                           {"aqua", 0xFFFF00},
                           {"teal", 0x808000},
                           {"blackish", 0},
                           {"autoX", kColorAuto},
                           {"black [3213]", 0},
                           {"window", 0xFFFFFF},
                           {"windowText", 0},  // the text of a window is black, not the window's white
                           {"#FF000", 5},
                           {"#FF00000", 5},
                           {"#GG0000", 5},
                           {"# FF0000", 5},
                           {"Black", 5},
                           {"none", 5},
                           {"buttonFace", 5},
                           {"FF00FF00", 5},
                           {"", 5},
                           {kAbsent, 5}};
  for (const IntCase& c : cases)
    EXPECT_EQ(_XML_Value::ToColor(c.text, 5), c.expected) << c.text.value_or("(absent)");
}

TEST(XmlValueTest, FillModifiersOfVmlColours) {
  // The argument lands in bits 16 to 23, above a byte that is 1 for darken and 2 for lighten: 128
  // is 0x80, giving 0x108001F0. An unreadable argument counts as 0, but a missing parenthesis or a
  // second blank gives the fallback.
  const IntCase cases[] = {{"fill darken(128)", 0x108001F0},
                           {"fill lighten(50)", 0x103202F0},
                           {"fill darken(x)", 0x100001F0},
                           {"fill darken(128) extra", 0x108001F0},
                           {"fill lighten 50", 5},
                           {"fill  darken(1)", 5},
                           {"fill", 5},
                           {"red", 0x0000FF},
                           {kAbsent, 5}};
  for (const IntCase& c : cases)
    EXPECT_EQ(_XML_Value::ToColor2(c.text, 5), c.expected) << c.text.value_or("(absent)");
}

TEST(XmlValueTest, SchemeColoursAreThemeTokens) {
  // The low bits number the theme slot: accent1 to accent6 run from 4 to 9, and bg1 and lt1 share
  // slot 0.
  const IntCase cases[] = {
      {"bg1", 0x08000000},     {"lt1", 0x08000000},     {"tx1", 0x08000001},   {"dk2", 0x08000003},
      {"accent1", 0x08000004}, {"accent6", 0x08000009}, {"hlink", 0x0800000A}, {"folHlink", 0x0800000B},
      {"phClr", 0x080001F5},   {"accent7", -1},         {kAbsent, -1}};
  for (const IntCase& c : cases) EXPECT_EQ(_XML_Value::ToSchemeColor(c.text, -1), c.expected);
}

}  // namespace
}  // namespace zq
