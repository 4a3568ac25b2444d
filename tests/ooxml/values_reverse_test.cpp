/*
 * Proves that codes written out as names are read back as the same codes, for the word, sheet,
 * shared and presentation converters. Tests fill tables of Vocabulary rows, and ExpectRoundTrips
 * walks them: code to name, name to code, then one extra code to a fixed name. Macros adapt
 * converters with further parameters to the plain function pointers that the rows hold.
 * Vocabularies with two spellings have a table and loop of their own, and so do lengths, which are
 * written as integers instead of names.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ooxml/values/presentation_value.h"
#include "ooxml/values/sheet_value.h"
#include "ooxml/values/word_value.h"

namespace zq {
namespace {

using V = _XML_Value;
using W = _XML_W_Value;
using X = _XML_X_Value;
using P = _XML_P_Value;

// An absent value must never be what a name reads as, so every converter gets this default.
constexpr int kUnread = -999;

/// One vocabulary: each of `codes` goes to a name that its converter reads back as the code,
/// and `unnamed`, a code without a name, goes to `other`.
struct Vocabulary {
  // Labels the failure messages: all rows share the same few assertions, so the line number alone
  // would not tell which row failed.
  const char* what;
  // One text in, one code out. A converter that also wants a default must be wrapped, and the
  // wrapper may not capture anything, or it would not convert to this pointer type.
  int (*to)(AttrText);
  std::string_view (*str)(int);
  std::vector<int> codes;
  int unnamed;
  // This may be the name of a listed code, so writing an unnamed code can change it: shape 8 is
  // written as "rect", which reads as 1. An empty string here means that the converter answers
  // with no name at all, as for "wrap" code 1.
  std::string_view other;
};

// Has to return void, because ASSERT_FALSE leaves the function with a plain return.
void ExpectRoundTrips(const std::vector<Vocabulary>& vocabularies) {
  for (const Vocabulary& v : vocabularies) {
    for (int code : v.codes) {
      const std::string_view name = v.str(code);
      // An empty name ends the whole helper, so the remaining codes and vocabularies are not
      // checked in that run. The calling test carries on with the statements after the call.
      ASSERT_FALSE(name.empty()) << v.what << " " << code;
      EXPECT_EQ(v.to(name), code) << v.what << " " << code << " " << name;
    }
    EXPECT_EQ(v.str(v.unnamed), v.other) << v.what;
  }
}

// No capture is needed because f names a function and kUnread is a namespace constant. A name that
// the converter answers with its default comes back as -999, which is in none of the code lists.
#define ZQ_WITH_DEFAULT(f) [](AttrText t) { return f(t, kUnread); }
// Pass a literal for vml, 0 for the drawing spelling or 1 for the VML one. A local variable would
// need a capture, and the lambda would no longer fit the function pointer.
#define ZQ_SPELLED(f, vml) [](int code) { return f(code, vml); }

TEST(ValueNamesTest, WordVocabulariesRoundTrip) {
  // Codes are per vocabulary, with gaps and negative values, so a number that is unnamed in one
  // row can be named in the next: -20 falls back to "left" for xAlign but makes the round trip for
  // yAlign.
  ExpectRoundTrips({
      {"rule", W::ToRule, W::ToRuleStr, {1, 2}, 0, "auto"},
      {"hAnchor", W::hAnchor, W::hAnchorStr, {0, 1, 2}, 7, "margin"},
      {"vAnchor", W::vAnchor, W::vAnchorStr, {1, 2}, 0, "margin"},
      {"frame wrap", W::TextWrapping, W::TextWrappingStr, {2, 3, 4, 5, 6}, 0, "auto"},
      {"xAlign", W::xAlign, W::xAlignStr, {0, -4, -8, -12, -16}, -20, "left"},
      {"yAlign", W::yAlign, W::yAlignStr, {0, -4, -8, -12, -16, -20}, 3, "inline"},
      {"paragraph", W::ParaAlign, W::ParaAlignStr, {0, 1, 2, 4, 5, 6, 7, 8, 9}, 3, "both"},
      {"border",
       ZQ_WITH_DEFAULT(W::ToBrcType),
       W::ToBrcTypeStr,
       {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 255},
       4,
       "single"},
      {"shading",
       ZQ_WITH_DEFAULT(W::ToShdType),
       W::ToShdTypeStr,
       {1, 2, 3, 8, 14, 20, 25, 26, 27, 60},
       0,
       "auto"},
      {"tab leader", ZQ_WITH_DEFAULT(W::ToTabLeader), W::ToTabLeaderStr, {1, 2, 3, 4}, 0, "none"},
      {"tab", ZQ_WITH_DEFAULT(W::ToTabType), W::ToTabTypeStr, {-1, 1, 2, 3, 4, 6}, 0, "left"},
      {"bracket", ZQ_WITH_DEFAULT(W::ToBracket), W::ToBracketStr, {1, 2, 3, 4}, 0, "none"},
      {"emphasis", ZQ_WITH_DEFAULT(W::ToEmphasis), W::ToEmphasisStr, {0, 1, 2, 3}, 9, "none"},
      {"underline",
       ZQ_WITH_DEFAULT(W::ToUnderline),
       W::ToUnderlineStr,
       {1, 2, 3, 4, 6, 7, 9, 10, 11, 20, 23, 25, 26, 27, 39, 43, 55},
       0,
       "none"},
      {"vertical align", ZQ_WITH_DEFAULT(W::ToVerticalAlign), W::ToVerticalAlignStr, {1, 2}, 0, "baseline"},
      {"number format",
       ZQ_WITH_DEFAULT(W::ToNumberFormat),
       W::ToNumberFormatStr,
       {-1, 0, 1, 2, 3, 4, 11, 14, 18, 42, 512, 2001, 2012, 2016},
       9999,
       "decimal"},
      {"restart", ZQ_WITH_DEFAULT(W::ToNumberRestart), W::ToNumberRestartStr, {0, 1, 2}, 5, "continuous"},
      {"note position",
       ZQ_WITH_DEFAULT(W::ToNumberPosition),
       W::ToNumberPositionStr,
       {0, 1, 2, 3},
       -1,
       "none"},
      {"chapter separator",
       ZQ_WITH_DEFAULT(W::ToChapterSeparator),
       W::ToChapterSeparatorStr,
       {1, 2, 3, 4, 5},
       0,
       "none"},
      {"level type", ZQ_WITH_DEFAULT(W::ToLevelType), W::ToLevelTypeStr, {0, 1, 2}, 3, "multilevel"},
      {"level suffix", ZQ_WITH_DEFAULT(W::ToLevelSuffix), W::ToLevelSuffixStr, {0, 1, 2}, 3, "tab"},
      {"orientation", ZQ_WITH_DEFAULT(W::ToPageOrientation), W::ToPageOrientationStr, {1, 2}, 0, "portrait"},
      {"text flow", ZQ_WITH_DEFAULT(W::ToTextFlow), W::ToTextFlowStr, {0, 1, 3, 5, 6, 7}, 2, "lrTb"},
      {"section break", ZQ_WITH_DEFAULT(W::ToSecMark), W::ToSecMarkStr, {0, 1, 2, 3, 4}, 5, "continuous"},
      {"page vertical align", ZQ_WITH_DEFAULT(W::ToVTextAlign), W::ToVTextAlignStr, {0, 1, 2, 3}, 4, "top"},
      {"grid", ZQ_WITH_DEFAULT(W::ToDocGrid), W::ToDocGridStr, {0, 1, 2, 3}, 4, "default"},
      {"overlap", ZQ_WITH_DEFAULT(W::ToTableOverlap), W::ToTableOverlapStr, {0, 1}, 2, "never"},
      {"cell vertical align", ZQ_WITH_DEFAULT(W::vAlign), W::vAlignStr, {0, 1, 2, 3}, 4, "top"},
      {"horizontal",
       ZQ_WITH_DEFAULT(W::ToPosHorizontal),
       W::ToPosHorizontalStr,
       {0, 1, 2, 3, 4, 5},
       6,
       "absolute"},
      {"vertical", ZQ_WITH_DEFAULT(W::ToPosVertical), W::ToPosVerticalStr, {0, 1, 2, 3, 4, 5}, 6, "absolute"},
      {"horizontal base",
       ZQ_WITH_DEFAULT(W::ToPosHorizontalRel),
       W::ToPosHorizontalRelStr,
       {0, 1, 2, 3, 101, 102},
       4,
       "margin"},
      {"vertical base",
       ZQ_WITH_DEFAULT(W::ToPosVerticalRel),
       W::ToPosVerticalRelStr,
       {0, 1, 2, 3, 101, 102},
       4,
       "margin"},
      {"anchor x", ZQ_WITH_DEFAULT(W::ToAnchorX), W::ToAnchorXStr, {0, 1, 2}, 3, {}},
      {"anchor y", ZQ_WITH_DEFAULT(W::ToAnchorY), W::ToAnchorYStr, {0, 1, 2}, 3, {}},
      {"wrap", ZQ_WITH_DEFAULT(W::ToWrapType), W::ToWrapTypeStr, {0, 2, 3, 4, 5}, 1, {}},
      {"wrap side", ZQ_WITH_DEFAULT(W::ToWrapSide), W::ToWrapSideStr, {0, 1, 2, 3}, 4, "both"},
      {"join", ZQ_WITH_DEFAULT(W::ToJoinStyle), W::ToJoinStyleStr, {0, 1, 2}, 3, "bevel"},
  });
  // Of the names that share a code the way back answers the plain one.
  EXPECT_EQ(W::ToBrcTypeStr(6), "dotted");
  EXPECT_EQ(W::ToBrcTypeStr(3), "double");
  EXPECT_EQ(W::ToUnderlineStr(3), "double");
  // The first argument works as a switch: with 0 the colour 5 is ignored and the name is "none",
  // with 1 it is "magenta". Number 99, beyond the sixteen colours looped over below, is written as
  // "black".
  EXPECT_EQ(W::ToHighlightStr(0, 5), "none");
  EXPECT_EQ(W::ToHighlightStr(1, 5), "magenta");
  EXPECT_EQ(W::ToHighlightStr(1, 99), "black");
  // ToHighlightStr takes two arguments and so does not fit a Vocabulary row; this loop makes the
  // same round trip by hand.
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
    EXPECT_EQ(W::ToHighlight(W::ToHighlightStr(1, code), kUnread), code) << code;
}

TEST(ValueNamesTest, SheetVocabulariesRoundTrip) {
  ExpectRoundTrips({
      {"underline", ZQ_WITH_DEFAULT(X::ToUnderline), X::ToUnderlineStr, {0, 1, 2, 34}, 3, "single"},
      {"font vertical align", ZQ_WITH_DEFAULT(X::ToFontVAlign), X::ToFontVAlignStr, {0, 1, 2}, 3, "baseline"},
      {"border",
       ZQ_WITH_DEFAULT(X::ToBorderStyle),
       X::ToBorderStyleStr,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       14,
       "none"},
      {"horizontal",
       ZQ_WITH_DEFAULT(X::ToHAlignment),
       X::ToHAlignmentStr,
       {0, 1, 2, 3, 4, 5, 6, 7},
       8,
       "general"},
      {"vertical", ZQ_WITH_DEFAULT(X::ToVAlignment), X::ToVAlignmentStr, {0, 1, 2, 3, 4}, 5, "top"},
      {"phonetic align",
       ZQ_WITH_DEFAULT(X::ToPhoneticAlign),
       X::ToPhoneticAlignStr,
       {0, 1, 2, 3},
       4,
       "noControl"},
      {"phonetic type",
       ZQ_WITH_DEFAULT(X::ToPhoneticType),
       X::ToPhoneticTypeStr,
       {0, 1, 2, 3},
       4,
       "noConversion"},
      {"print error", ZQ_WITH_DEFAULT(X::ToPrintError), X::ToPrintErrorStr, {0, 1, 2, 3}, 4, "displayed"},
      {"orientation", ZQ_WITH_DEFAULT(X::ToOrientation), X::ToOrientationStr, {-1, 0, 1}, 2, "default"},
  });
  // "singleAccounting" reads as 1 too, so the accounting form is lost on the way back, whereas
  // "doubleAccounting" has a code of its own, 34.
  EXPECT_EQ(X::ToUnderlineStr(1), "single");
}

TEST(ValueNamesTest, SharedVocabulariesRoundTripInBothSpellings) {
  std::vector<Vocabulary> both;
  // Shape numbers below 201 are the drawing model's, those above 202 its presets without one.
  both.push_back({"shape",
                  ZQ_WITH_DEFAULT(V::ToShapeType),
                  V::ToShapeTypeStr,
                  {1, 2, 20, 109, 203, 233, 256},
                  8,
                  "rect"});
  both.push_back({"pattern",
                  ZQ_WITH_DEFAULT(V::ToPatternType),
                  V::ToPatternTypeStr,
                  {1, 5, 8, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 1001, 1002, 1003, 1004, 1005},
                  24,
                  "solid"});
  both.push_back({"fill", ZQ_WITH_DEFAULT(V::ToFillType), V::ToFillTypeStr, {0, 1, 2, 3, 4, 6}, 5, "solid"});
  both.push_back({"wrapping", ZQ_WITH_DEFAULT(V::ToWrappingType), V::ToWrappingTypeStr, {0, 2}, 1, "square"});
  both.push_back(
      {"tick label", ZQ_WITH_DEFAULT(V::TickPosition), V::TickPositionStr, {0, 1, 2, 3}, 4, "none"});
  both.push_back({"tick mark", ZQ_WITH_DEFAULT(V::TickMark), V::TickMarkStr, {0, 1, 2, 3}, 4, "none"});
  // The braces make the lambda return int, the exact type that the pointer in the row needs, and
  // reject a narrowing conversion. Code 0 does have a name here, so the last check merely fixes
  // its spelling as "false".
  both.push_back(
      {"boolean", [](AttrText t) { return int{V::ToBool(t, 9)}; }, V::ToBoolStr, {0, 1}, 0, "false"});
  ExpectRoundTrips(both);
  // The same codes in each spelling, and the spelling itself.
  struct Spelled {
    const char* what;
    // One reader has to accept both spellings, while each writer is bound to a single one.
    int (*to)(AttrText);
    std::string_view (*dml)(int);
    std::string_view (*vml)(int);
    std::vector<int> codes;
    // One code with its expected name in each spelling. The round trip alone would still pass if
    // the two writers were swapped, since the reader takes either form; this pins them down, for
    // instance dash 2 as "sysDot" in one and "1 1" in the other.
    int code;
    std::string_view dml_name, vml_name;
  };
  // The codes listed here must have a name in both spellings. That is why "flow" lists just 0; its
  // other codes are checked one spelling at a time after the loop.
  const Spelled spelled[] = {
      {"end cap",
       ZQ_WITH_DEFAULT(V::ToEndCap),
       ZQ_SPELLED(V::ToEndCapStr, 0),
       ZQ_SPELLED(V::ToEndCapStr, 1),
       {0, 1, 2},
       0,
       "rnd",
       "round"},
      {"compound",
       ZQ_WITH_DEFAULT(V::ToLineStyle),
       ZQ_SPELLED(V::ToLineStyleStr, 0),
       ZQ_SPELLED(V::ToLineStyleStr, 1),
       {0, 1, 2, 3, 4},
       4,
       "tri",
       "thickBetweenThin"},
      {"dash",
       ZQ_WITH_DEFAULT(V::ToLineDash),
       ZQ_SPELLED(V::ToLineDashStr, 0),
       ZQ_SPELLED(V::ToLineDashStr, 1),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       2,
       "sysDot",
       "1 1"},
      {"arrow length",
       ZQ_WITH_DEFAULT(V::ToArrowLength),
       ZQ_SPELLED(V::ToArrowLengthStr, 0),
       ZQ_SPELLED(V::ToArrowLengthStr, 1),
       {0, 1, 2},
       2,
       "lg",
       "long"},
      {"arrow width",
       ZQ_WITH_DEFAULT(V::ToArrowWidth),
       ZQ_SPELLED(V::ToArrowWidthStr, 0),
       ZQ_SPELLED(V::ToArrowWidthStr, 1),
       {0, 1, 2},
       0,
       "sm",
       "narrow"},
      {"arrow",
       ZQ_WITH_DEFAULT(V::ToArrowType),
       ZQ_SPELLED(V::ToArrowTypeStr, 0),
       ZQ_SPELLED(V::ToArrowTypeStr, 1),
       {0, 1, 2, 3, 4, 5},
       5,
       "arrow",
       "open"},
      {"anchor",
       ZQ_WITH_DEFAULT(V::ToTextAnchor),
       ZQ_SPELLED(V::ToTextAnchorStr, 0),
       ZQ_SPELLED(V::ToTextAnchorStr, 1),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       1,
       "ctr",
       "middle"},
      {"flow",
       ZQ_WITH_DEFAULT(V::ToTextboxFlow),
       ZQ_SPELLED(V::ToTextboxFlowStr, 0),
       ZQ_SPELLED(V::ToTextboxFlowStr, 1),
       {0},
       0,
       "horz",
       "horizontal"},
  };
  for (const Spelled& s : spelled) {
    for (int code : s.codes) {
      EXPECT_EQ(s.to(s.dml(code)), code) << s.what << " " << code;
      EXPECT_EQ(s.to(s.vml(code)), code) << s.what << " " << code;
    }
    EXPECT_EQ(s.dml(s.code), s.dml_name) << s.what;
    EXPECT_EQ(s.vml(s.code), s.vml_name) << s.what;
  }
  // Flows that only one spelling names; codes without a name take the spelling's default.
  for (int code : {5, 100, 101, 102})
    EXPECT_EQ(V::ToTextboxFlow(V::ToTextboxFlowStr(code, 0), kUnread), code);
  for (int code : {1, 3, 4}) EXPECT_EQ(V::ToTextboxFlow(V::ToTextboxFlowStr(code, 1), kUnread), code);
  // Flow 1 is named in the VML spelling alone, so the drawing spelling falls back to "horz", the
  // name of flow 0.
  EXPECT_EQ(V::ToTextboxFlowStr(1, 0), "horz");
  // The fallback can depend on the vocabulary's code order: 7 is no cap code and is written as
  // "none", not as the name of cap 0, "round".
  EXPECT_EQ(V::ToEndCapStr(7, 1), "none");
  EXPECT_EQ(V::ToLineStyleStr(7, 0), "sng");

  // Colours: every named one but gray and aqua, and "none".
  for (std::string_view name : {"none", "auto", "black", "silver", "white", "maroon", "red", "purple",
                                "fuchsia", "green", "lime", "olive", "yellow", "navy", "blue", "teal"}) {
    // "none" is paired with the kColorNone token directly instead of being read. The other names
    // are read first, so the list needs no colour numbers.
    const int colour = name == "none" ? kColorNone : V::ToColor(name, kUnread);
    EXPECT_EQ(V::ToColorStr(colour), name);
  }
  // A colour that has no name to write yields an empty string, not a substitute as in most tables
  // above; a neighbouring named colour would change the document's colour.
  EXPECT_TRUE(V::ToColorStr(V::ToColor("gray", kUnread)).empty());
  EXPECT_TRUE(V::ToColorStr(RgbColor(1, 2, 3)).empty());
}

TEST(ValueNamesTest, PresentationVocabulariesRoundTrip) {
  // "none" plays two parts for underlines: it is the name of code 0 and also the fallback for the
  // unnamed code 2. Field 4113 is "datetime13", and 4114, one past it, falls back to "none" as
  // well.
  ExpectRoundTrips({
      {"tab", ZQ_WITH_DEFAULT(P::ToTabAlign), P::ToTabAlignStr, {0, 1, 2, 3}, 4, "l"},
      {"paragraph", ZQ_WITH_DEFAULT(P::ToTextAlign), P::ToTextAlignStr, {0, 1, 2, 4, 6, 7}, 99, "l"},
      {"caps", ZQ_WITH_DEFAULT(P::ToCapsType), P::ToCapsTypeStr, {0, 1, 2}, 3, "none"},
      {"strike", ZQ_WITH_DEFAULT(P::ToStrikeType), P::ToStrikeTypeStr, {0, 1, 2}, 3, "noStrike"},
      {"underline",
       ZQ_WITH_DEFAULT(P::ToUnderlineType),
       P::ToUnderlineTypeStr,
       {0, 1, 3, 4, 6, 7, 9, 10, 11, 20, 23, 25, 26, 27, 39, 43, 55, 100},
       2,
       "none"},
      {"field", ZQ_WITH_DEFAULT(P::ToFieldType), P::ToFieldTypeStr, {4056, 4101, 4107, 4113}, 4114, "none"},
      {"language", P::ToLang, P::ToLangStr, {1033}, 1041, {}},
  });
  // Lengths go back to EMU; a master unit is 1587.5 EMU, so only even counts come back whole.
  struct Length {
    // For each row `back` must write `units` as `emu`, with any fraction cut off: 1 master unit is
    // 1587.5 EMU and becomes 1587, 1 tab unit is 793.75 and becomes 793, while -2 master units are
    // exactly -3175.
    int (*to)(AttrText);
    int (*back)(int);
    int units, emu;
  } lengths[] = {{P::ToUnit, P::toXmlUnit, 576, 914400}, {P::ToUnit, P::toXmlUnit, -2, -3175},
                 {P::ToUnit, P::toXmlUnit, 1, 1587},     {P::ToTabUnit, P::toXmlTab, 1152, 914400},
                 {P::ToTabUnit, P::toXmlTab, 4, 3175},   {P::ToTabUnit, P::toXmlTab, 1, 793}};
  for (const Length& l : lengths) {
    EXPECT_EQ(l.back(l.units), l.emu) << l.units;
    // A cut value does not read back: 1587 EMU is just under one master unit and gives 0. For tab
    // units an even count is not enough, since 2 of them are 1587.5 EMU, written as 1587 and read
    // as 1. A new even tab row therefore has to be a multiple of 4, as 4 and 1152 are.
    if (l.units % 2 == 0) {
      EXPECT_EQ(l.to(std::to_string(l.emu)), l.units) << l.units;
    }
  }
}

}  // namespace
}  // namespace zq
