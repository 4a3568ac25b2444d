/*
 * Checks the conversions from attribute texts to numbers: words, lengths and dates. Most checks
 * are table rows holding a pointer to a conversion, the text to hand it and the number it must
 * give. Conversions that take a default are called with -7 through a shared helper; the others
 * settle on a number themselves when the text is absent. Lengths come in three scales that must
 * not be mixed: EMU, text box insets and twips. The last test turns dates into serial day numbers,
 * with the time of day as the fraction.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "ooxml/values/word_value.h"

namespace zq {
namespace {

// An attribute that is not there, which differs from an empty one: ToLineWidth gives 0 for an
// empty text but the default for this.
constexpr std::nullopt_t kAbsent = std::nullopt;
using W = _XML_W_Value;

struct Case {
  int (*convert)(AttrText, int);
  AttrText text;
  int expected;
};

// The -7 goes in as the default. No row expects it for a known word, so a result of -7 shows that
// the default came back.
void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(c.convert(c.text, -7), c.expected) << c.text.value_or("(absent)");
}

struct FixedCase {
  int (*convert)(AttrText);
  AttrText text;
  int expected;
};

// ParaAlign and RubyAlign give 3 for an absent text and for an unknown word alike. Case counts:
// "Left" is unknown and gives 3, while "left" gives 0. A word can differ between the axes, as
// "margin" is 1 for hAnchor and 0 for vAnchor.
TEST(WordValueTest, ParagraphAndFrameValuesWithoutDefault) {
  const FixedCase cases[] = {{&W::ParaAlign, kAbsent, 3},
                             {&W::ParaAlign, "both", 3},
                             {&W::ParaAlign, "just", 3},
                             {&W::ParaAlign, "start", 0},
                             {&W::ParaAlign, "end", 2},
                             {&W::ParaAlign, "ctr", 1},
                             {&W::ParaAlign, "thaiDist", 9},
                             {&W::ParaAlign, "left", 0},
                             {&W::ParaAlign, "Left", 3},
                             {&W::hAnchor, "text", 0},
                             {&W::hAnchor, "margin", 1},
                             {&W::hAnchor, kAbsent, 1},
                             {&W::hAnchor, "page", 2},
                             {&W::vAnchor, "text", 2},
                             {&W::vAnchor, "margin", 0},
                             {&W::ToRule, "exact", 2},
                             {&W::ToRule, "auto", 0},
                             {&W::TextWrapping, "notBeside", 6},
                             {&W::xAlign, "outside", -16},
                             {&W::yAlign, "outside", -20},
                             {&W::yAlign, "inline", 0},
                             {&W::RubyAlign, kAbsent, 3},
                             {&W::RubyAlign, "rightVertical", 5},
                             {&W::RubyAlign, "middle", 3}};
  for (const FixedCase& c : cases) EXPECT_EQ(c.convert(c.text), c.expected) << c.text.value_or("(absent)");
  EXPECT_TRUE(W::isxAlign(-16));
  EXPECT_TRUE(W::isxAlign(0));
  EXPECT_FALSE(W::isxAlign(-20));
  EXPECT_TRUE(W::isyAlign(-20));
  EXPECT_FALSE(W::isyAlign(-24));
}

// A word that is present but unknown need not give the default: ToTabType turns "bogus" into 0,
// the same as "left". For borders "none" and "nil" are two things, 255 and 0. ToHighlight gives -1
// for "none" and the default for an absent text, so the two can be told apart.
TEST(WordValueTest, BordersShadingTabsAndCharacters) {
  ExpectAll({{&W::ToBrcType, kAbsent, -7},
             {&W::ToBrcType, "none", 255},
             {&W::ToBrcType, "nil", 0},
             {&W::ToBrcType, "handmade2", 15},
             {&W::ToBrcType, "apples", 1},
             {&W::ToBrcType, "triple", 10},
             {&W::ToShdType, "pct37", 44},
             {&W::ToShdType, "clear", 0},
             {&W::ToShdType, "nil", 0},
             {&W::ToShdType, "thinHorzStripe", 20},
             {&W::ToShdType, kAbsent, -7},
             {&W::ToTabType, "clear", -1},
             {&W::ToTabType, "left", 0},
             {&W::ToTabType, "start", 0},
             {&W::ToTabType, "end", 2},
             {&W::ToTabType, "dec", 3},
             {&W::ToTabType, "bogus", 0},
             {&W::ToTabLeader, "middleDot", 2},
             {&W::ToBracket, "curly", 4},
             {&W::ToEmphasis, "underDot", 1},
             {&W::ToHighlight, "none", -1},
             {&W::ToHighlight, "pink", -1},
             {&W::ToHighlight, kAbsent, -7},
             {&W::ToHighlight, "darkYellow", 10},
             {&W::ToUnderline, "wavyDbl", 43},
             {&W::ToUnderline, "words", 2},
             {&W::ToUnderline, "none", 0},
             {&W::ToUnderline, "dashedHeavy", 23},
             {&W::ToVerticalAlign, "baseline", 0},
             {&W::ToVerticalAlign, "superscript", 1}});
}

// A number has a meaning only together with its conversion: 3 is "both" for vAlign, "none" for
// ToWrapType and "largest" for ToWrapSide. Unknown words differ too: ToNumberFormat falls back to
// 0, ToNumberPosition to -1.
TEST(WordValueTest, NumberingSectionsTablesAndDrawings) {
  ExpectAll({{&W::ToNumberFormat, "ideographZodiacTraditional", 2012},
             {&W::ToNumberFormat, "numberInDash", 512},
             {&W::ToNumberFormat, "none", -1},
             {&W::ToNumberFormat, "decimalHalfWidth", 0},
             {&W::ToNumberFormat, "upperRoman", 1},
             {&W::ToNumberFormat, "klingon", 0},
             {&W::ToNumberFormat, kAbsent, -7},
             {&W::ToNumberPosition, "pageBottom", 1},
             {&W::ToNumberPosition, "bogus", -1},
             {&W::ToNumberPosition, kAbsent, -7},
             {&W::ToNumberRestart, "eachSect", 1},
             {&W::ToLevelType, "hybridMultilevel", 2},
             {&W::ToLevelSuffix, "nothing", 2},
             {&W::ToChapterSeparator, "enDash", 3},
             {&W::ToHeaderType, "first", 2},
             {&W::ToHeaderType, "odd", -1},
             {&W::ToPageOrientation, "landscape", 2},
             {&W::ToTextFlow, "tbRlV", 5},
             {&W::ToSecMark, "oddPage", 4},
             {&W::ToVTextAlign, "bottom", 3},
             {&W::ToDocGrid, "snapToChars", 3},
             {&W::ToBreakChar, "page", 12},
             {&W::ToBreakChar, "column", 14},
             {&W::ToBreakChar, "textWrapping", 11},
             {&W::ToFieldChar, "separate", 20},
             {&W::ToTableOverlap, "overlap", 1},
             {&W::vAlign, "both", 3},
             {&W::ToPosHorizontal, "outside", 5},
             {&W::ToPosVertical, "bottom", 3},
             {&W::ToPosHorizontalRel, "left-margin-area", 102},
             {&W::ToPosVerticalRel, "line", 3},
             {&W::ToAnchorX, "page", 1},
             {&W::ToAnchorY, "text", 2},
             {&W::ToWrapType, "topAndBottom", 0},
             {&W::ToWrapType, "none", 3},
             {&W::ToWrapSide, "largest", 3},
             {&W::ToJoinStyle, "miter", 1},
             {&W::ToRelative, "rightMargin", 11},
             {&W::ToRelative, "leftMargin", 12},
             {&W::ToRelative, "column", 2}});
}

// A number without a unit is EMU already, so "12700" equals "1pt". An unknown unit gives the
// default. 99999in would be 99999 * 914400 = 91439085600, too large for an int, and stops at
// INT32_MAX instead of wrapping.
TEST(WordValueTest, LengthsInEmuInsetsAndTwips) {
  ExpectAll({{&W::ToLineWidth, "1pt", 12700},
             {&W::ToLineWidth, ".75pt", 9525},
             {&W::ToLineWidth, "1in", 914400},
             {&W::ToLineWidth, "1cm", 360000},
             {&W::ToLineWidth, "1mm", 36000},
             {&W::ToLineWidth, "10px", 99377},
             {&W::ToLineWidth, "2pc", 304800},  // a pica is 12 points
             {&W::ToLineWidth, "12700", 12700},
             {&W::ToLineWidth, "3em", -7},
             {&W::ToLineWidth, "", 0},
             {&W::ToLineWidth, kAbsent, -7},
             {&W::ToLineWidth, "99999in", INT32_MAX}});

  // Insets have a scale of their own, 900000 to the inch and 12500 to the point: 12pt is 150000
  // here, where ToLineWidth's scale would make it 152400.
  const FixedCase insets[] = {{&W::ToTxbxMargin, "0.1in", 90000}, {&W::ToTxbxMargin, "1in", 900000},
                              {&W::ToTxbxMargin, "12pt", 150000}, {&W::ToTxbxMargin, "8", 8},
                              {&W::ToTxbxMargin, "96px", 900000}, {&W::ToTxbxMargin, "1em", 0},
                              {&W::ToTxbxMargin, kAbsent, 0}};
  for (const FixedCase& c : insets) EXPECT_EQ(c.convert(c.text), c.expected) << c.text.value_or("(absent)");

  // Four different starting numbers show which insets were left alone: two pieces write the first
  // two, and 3 and 4 stay.
  std::array<int, 4> margins = {1, 2, 3, 4};
  W::ToTxbxMargins("0.1in,0.05in", margins);
  EXPECT_EQ(margins, (std::array<int, 4>{90000, 45000, 3, 4}));
  // Only the last piece may leave its unit out: before a comma a bare number is 0. An empty
  // piece leaves its inset as it was ("18pt,,108pt,0" keeps the top's default).
  const struct {
    const char* list;
    // In "5,,7,8,9" the 5, 7 and 8 stand before a comma and become 0, the empty second piece keeps
    // the 2, and the fifth piece has no inset to go to.
    std::array<int, 4> insets;
  } lists[] = {
      {"5,6,7,8", {0, 0, 0, 8}},
      {"5,,7,8,9", {0, 2, 0, 0}},
      {"18pt,,108pt,0", {225000, 2, 1350000, 0}},
      {"1in,2in", {900000, 1800000, 3, 4}},
      {"0.5in", {450000, 2, 3, 4}},
  };
  for (const auto& l : lists) {
    margins = {1, 2, 3, 4};
    W::ToTxbxMargins(l.list, margins);
    EXPECT_EQ(margins, l.insets) << l.list;
  }

  // Pieces of a list in twips: the number up to the piece's end, its unit where the number stops.
  const struct {
    const char* text;
    // The end is exclusive. A start before the text counts as its beginning, so "-1.5pt" from -4
    // gives -1.5 * 20 = -30, while a start behind the text gives 0. 5cm is 2834.6 twips and comes
    // out as 2835.
    int start, end, twips;
  } pieces[] = {
      {"1cm", 0, 3, 567},      {"5cm", 0, 3, 2835},    {"1in", 0, 3, 1440},     {"10mm", 0, 4, 567},
      {"12pt", 0, 4, 240},     {"10px", 0, 4, 150},    {"2pc", 0, 3, 480},       // a pica is 12 points
      {"5,6,7,8", 0, 1, 0},    {"5,6,7,8", 6, 7, 8},   {"1in,2in", 0, 1, 1440},  // the unit past the end
      {"1in,2in", 4, 7, 2880}, {"-1.5pt", -4, 6, -30}, {"3em", 0, 3, 0},        {"7", 5, 6, 0},
  };
  for (const auto& c : pieces)
    EXPECT_EQ(W::ToUnit(c.text, c.start, c.end), c.twips) << c.text << " from " << c.start;
  EXPECT_EQ(W::ToUnit(kAbsent, 0, 3), 0);

  // Exact division: 635 EMU to the twip.
  const FixedCase units[] = {{&W::ToUnit, "914400", 1440}, {&W::ToUnit, "12700", 20},
                             {&W::ToUnit, "635", 1},       {&W::ToUnit, "634", 0},
                             {&W::ToUnit, "-1270", -2},    {&W::ToUnit, kAbsent, 0}};
  // With one argument ToUnit takes a plain count of EMU. 634 is just short of a twip and gives 0,
  // not 1.
  for (const FixedCase& c : units) EXPECT_EQ(c.convert(c.text), c.expected) << c.text.value_or("(absent)");
}

// Serials follow the spreadsheet calendar, which counts a 29 February 1900: 28 February is 59 and
// 1 March is 61. DateTimeValue counts on past the end of a month, so 31 February 2024 is 45351 + 2
// = 45353, but a month of 13 gives 0.
TEST(WordValueTest, SerialDatesOfMomentsAndIsoTexts) {
  using W = _XML_W_Value;
  struct Moment {
    int year, month, day, hour, minute, second;
    double expected;
  };
  for (const Moment& m :
       {Moment{1900, 1, 1, 0, 0, 0, 1}, Moment{1900, 2, 28, 0, 0, 0, 59}, Moment{1900, 3, 1, 0, 0, 0, 61},
        Moment{2000, 1, 1, 0, 0, 0, 36526}, Moment{9999, 12, 31, 0, 0, 0, 2958465},
        Moment{2024, 2, 29, 6, 30, 15, 45351.27100521}, Moment{2024, 3, 15, 12, 0, 0, 45366.4999968},
        Moment{2024, 2, 31, 0, 0, 0, 45353}, Moment{1899, 12, 31, 0, 0, 0, 0},
        Moment{2000, 13, 1, 0, 0, 0, 0}})
    EXPECT_NEAR(W::DateTimeValue(m.year, m.month, m.day, m.hour, m.minute, m.second), m.expected, 1e-6)
        << m.year << "-" << m.month << "-" << m.day;

  constexpr double kNone = -5;
  struct Text {
    AttrText text;
    double expected;
  };
  // ToDate is stricter than DateTimeValue: a day the month does not have gives the default.
  // Missing parts take their first value, so "2024" is 1 January, and 24:00 is the start of the
  // next day, 45366 + 1. A fourth time field is passed over, but a "Z", a fraction of a second or
  // a blank in place of the "T" makes the whole text unreadable.
  for (const Text& t : {Text{"2024-03-15T10:20:30", 45366.43090},
                        Text{"2024-03-15", 45366},
                        Text{"2024", 45292},
                        Text{"2024-02-29", 45351},
                        Text{"2024-01-31", 45322},
                        Text{"2024-12-31", 45657},
                        Text{"2024-03-15T24:00", 45367},
                        Text{"2024-03-15T10", 45366.41666},
                        Text{"2024-03-15T10:20:30:99", 45366.43090},
                        Text{"", 1},
                        Text{kAbsent, kNone},
                        Text{"2023-02-29", kNone},
                        Text{"2024-04-31", kNone},
                        Text{"2024-12-32", kNone},
                        Text{"2024-03-15T10:20:30Z", kNone},
                        Text{"2024-03-15T10:60", kNone},
                        Text{"2024-03-15T10:20:30.5", kNone},
                        Text{"1899-12-31", kNone},
                        Text{"20245", kNone},
                        Text{"2024-003", kNone},
                        Text{"2024-13", kNone},
                        Text{"2024-03-15 10:20", kNone}})
    EXPECT_NEAR(W::ToDate(t.text, kNone), t.expected, 1e-4) << t.text.value_or("(absent)");
}

}  // namespace
}  // namespace zq
