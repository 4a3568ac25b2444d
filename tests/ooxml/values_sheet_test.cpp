/*
 * Pins down how spreadsheet attribute texts and colour elements turn into colours, codes, lengths
 * and error numbers. Converters that take a text and a default go through ExpectAll as table rows,
 * with -7 as the default. Colour elements take a longer way: ColorOf parses a snippet of XML and
 * hands its first tag to XlsColorOf, whose result keeps kind, value and tint apart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ooxml/values/sheet_value.h"
#include "ooxml/xml/memory_readers.h"
#include "ooxml/xml/parser.h"

namespace zq {
namespace {

constexpr std::nullopt_t kAbsent = std::nullopt;
using X = _XML_X_Value;

struct Case {
  int (*convert)(AttrText, int);
  AttrText text;
  int expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(c.convert(c.text, -7), c.expected) << c.text.value_or("(absent)");
}

TEST(SheetValueTest, ColoursFromArgbHexAndNames) {
  // Red ends up in the low byte, so the digits 112233 become 0x332211. Eight digits lose their
  // leading alpha pair; seven digits, or five after a hash, are refused and give the default.
  ExpectAll({{&X::RGBColor, "FF112233", 0x332211},
             {&X::RGBColor, "FFFFFFFF", 0xFFFFFF},  // opaque white stays white
             {&X::RGBColor, "04000001", 0x010000},  // an alpha never makes a token
             {&X::RGBColor, "FF000000", 0},
             {&X::RGBColor, "112233", 0x332211},
             {&X::RGBColor, "#112233", 0x332211},
             {&X::RGBColor, "FFF", 0xFFFFFF},
             {&X::RGBColor, "aqua", 0xFFFF00},
             {&X::RGBColor, "auto", kColorAuto},
             {&X::RGBColor, "blackish", -7},
             {&X::RGBColor, "window", -7},
             {&X::RGBColor, "FF11223", -7},
             {&X::RGBColor, "GG112233", -7},
             {&X::RGBColor, "#12345", -7},
             {&X::RGBColor, kAbsent, -7}});
}

// The colour of the first tag of `xml`.
XlsColorRef ColorOf(const std::string& xml, bool font) {
  int err = 0;
  Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
  // The reader gets a pointer into `xml`, so the string must last through the parse. A temporary
  // made from a literal does, as it lives until the caller's full statement ends.
  Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
      nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err);
  // Begin hands over the reader before Parsing runs, and a single Parsing call is enough to reach
  // the first tag.
  parser->Begin(reader.get(), &err);
  parser->Parsing(&err);
  // An ASSERT cannot be used in a function that returns a value, so an error is reported and the
  // function still goes on.
  EXPECT_EQ(err, 0);
  return X::XlsColorOf(AsTag(parser->CurElement()), font);
}

TEST(SheetValueTest, ColourElementsBeforeTheThemeIsAsked) {
  struct Row {
    const char* xml;
    // Matters for theme 1, which is automatic for a font but stays a theme colour otherwise; theme
    // 0 stays one even for a font.
    bool font;
    XlsColorRef::Kind kind;
    // A palette colour is 0x08000000 plus the index, so 64 gives 0x08000040. The large index is
    // 0x18000002: its high bits have to go, because 0x18 on top marks a scheme colour.
    int value;
    // Empty means no tint, which is distinct from a tint of 0. The indexed row drops its 0.5,
    // while the rgb and theme rows keep theirs.
    std::optional<double> tint;
  } rows[] = {
      {"<fgColor indexed=\"64\" tint=\"0.5\"/>", false, XlsColorRef::kIndexed, 0x08000040, std::nullopt},
      // An index too large for the palette stays a palette token, never another kind of colour.
      {"<fgColor indexed=\"402653186\"/>", false, XlsColorRef::kIndexed, 0x08000002, std::nullopt},
      {"<fgColor auto=\"1\" rgb=\"FF00FF00\"/>", false, XlsColorRef::kAuto, kColorAuto, std::nullopt},
      {"<fgColor/>", false, XlsColorRef::kAuto, kColorAuto, std::nullopt},
      {"<fgColor rgb=\"FFFF0000\" tint=\"-0.25\"/>", false, XlsColorRef::kRgb, 0x0000FF, -0.25},
      {"<fgColor rgb=\"nonsense\"/>", false, XlsColorRef::kRgb, kColorNone, std::nullopt},
      {"<color theme=\"1\"/>", true, XlsColorRef::kAuto, kColorAuto, std::nullopt},
      {"<color theme=\"1\" tint=\"0.4\"/>", false, XlsColorRef::kTheme, 1, 0.4},
      {"<color theme=\"0\"/>", true, XlsColorRef::kTheme, 0, std::nullopt},
  };
  for (const Row& row : rows) {
    const XlsColorRef color = ColorOf(row.xml, row.font);
    EXPECT_EQ(color.kind, row.kind) << row.xml;
    EXPECT_EQ(color.value, row.value) << row.xml;
    EXPECT_EQ(color.tint, row.tint) << row.xml;
  }
  EXPECT_EQ(X::XlsColorOf(nullptr, false).kind, XlsColorRef::kAuto);
}

TEST(SheetValueTest, Vocabularies) {
  // Unknown names are not treated alike: underlines and borders turn them into 0, the alignments
  // and phonetic types keep the default. Matching is case-sensitive, so "Thin" counts as unknown.
  ExpectAll({{&X::ToUnderline, "doubleAccounting", 34},
             {&X::ToUnderline, "singleAccounting", 1},
             {&X::ToUnderline, "wavy", 0},
             {&X::ToFontVAlign, "subscript", 2},
             {&X::ToBorderStyle, "slantDashDot", 13},
             {&X::ToBorderStyle, "hair", 7},
             {&X::ToBorderStyle, "Thin", 0},
             {&X::ToBorderStyle, kAbsent, -7},
             {&X::ToHAlignment, "centerContinuous", 6},
             {&X::ToHAlignment, "middle", -7},
             {&X::ToVAlignment, "justify", 3},
             {&X::ToPhoneticAlign, "distributed", 3},
             {&X::ToPhoneticType, "Hiragana", 2},
             {&X::ToPhoneticType, "hiragana", -7},
             {&X::ToSheetState, "veryHidden", 2},
             {&X::ToPrintError, "NA", 3},
             {&X::ToOrientation, "default", -1},
             {&X::ToOrientation, "sideways", -7}});
}

TEST(SheetValueTest, PointsAndCssLengths) {
  // Results are twentieths of a point: 12.75 times 20 is 255. Text that is no number gives 0, and
  // a value too large for an int stops at INT32_MAX.
  ExpectAll({{&X::RowUnit, "15", 300},
             {&X::RowUnit, "12.75", 255},
             {&X::RowUnit, "x", 0},
             {&X::RowUnit, kAbsent, -7},
             {&X::XlsFontSize, "11", 220},
             {&X::RowUnit, "1e300", INT32_MAX}});
  // The second argument of DpiUnit is the dots per inch, so each one-inch text gives 600. A
  // missing or unknown unit leaves the number unscaled, as in "7" and "1em".
  const struct {
    AttrText text;
    int expected;
  } lengths[] = {{"1in", 600},  {"2.54cm", 600}, {"25.4mm", 600},
                 {"72pt", 600}, {"96px", 600},   {"6pc", 600},  // a pica is 12 points
                 {"1em", 1},    {"7", 7},        {kAbsent, -7}};
  for (const auto& c : lengths)
    EXPECT_EQ(X::DpiUnit(c.text, 600, -7), c.expected) << c.text.value_or("(absent)");
  // A centimetre is 1/2.5399 inch here: these land on the pixel, not a hair below it.
  EXPECT_EQ(X::DpiUnit("2.5399cm", 96, -7), 96);
  EXPECT_EQ(X::DpiUnit("25.399mm", 96, -7), 96);
}

TEST(SheetValueTest, ErrorValues) {
  // 15 is the answer for whatever cannot be read: unknown names, the refused number 43, trailing
  // characters, empty or absent text, and digits too many for 64 bits.
  const struct {
    AttrText text;
    int expected;
  } cases[] = {{"#N/A", 42}, {"#DIV/0!", 7}, {"#null!", 15}, {"7", 7},      {"43", 15},
               {"007", 7},   {"7x", 15},     {"", 15},       {kAbsent, 15}, {"99999999999999999999", 15},
               {"x", 15}};
  for (const auto& c : cases) EXPECT_EQ(X::XlsError(c.text), c.expected) << c.text.value_or("(absent)");
  EXPECT_EQ(X::XlsErrorStr(29), "#NAME?");
  EXPECT_EQ(X::XlsErrorStr(42), "#N/A");
  // In this direction the fallback is "#N/A", the name of 42, and not that of 15.
  EXPECT_EQ(X::XlsErrorStr(5), "#N/A");
}

}  // namespace
}  // namespace zq
