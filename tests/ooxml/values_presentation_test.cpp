/*
 * Checks how presentation attribute texts become numeric codes, lengths and times. Both tests run
 * tables of rows through a loop, where a row holds a pointer to a static converter, the text and
 * the expected result; the two row types differ in whether the converter takes a default from the
 * caller. Texts are either names matched to codes or EMU counts divided down to master or tab
 * units.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ooxml/values/presentation_value.h"

namespace zq {
namespace {

constexpr std::nullopt_t kAbsent = std::nullopt;
using P = _XML_P_Value;

// The loop passes -7 as the default, so an expected -7 means the converter handed the default
// back. What triggers that differs: ToAutonumberScheme gives 13 for "bogus" and -7 for the absent
// text, while ToTextAlign gives -7 for the unknown "center".
struct Case {
  int (*convert)(AttrText, int);
  AttrText text;
  int expected;
};

// Without a default parameter an absent text has a fixed result, 0 in the rows below.
struct FixedCase {
  int (*convert)(AttrText);
  AttrText text;
  int expected;
};

TEST(PresentationValueTest, TextPlaceholderFieldAndColourMapNames) {
  // A scheme colour is 0x18000000 plus an index, 11 for "hlink" and 10 for "folHlink".
  const Case cases[] = {{&P::ToAutonumberScheme, "arabicPeriod", 3},
                        {&P::ToAutonumberScheme, "romanUcParenR", 15},
                        {&P::ToAutonumberScheme, "hindiAlpha1Period", 40},
                        {&P::ToAutonumberScheme, "bogus", 13},
                        {&P::ToAutonumberScheme, kAbsent, -7},
                        {&P::ToTextAlign, "just", 7},
                        {&P::ToTextAlign, "justLow", 6},
                        {&P::ToTextAlign, "center", -7},
                        {&P::ToTabAlign, "dec", 3},
                        {&P::ToCapsType, "small", 1},
                        {&P::ToStrikeType, "dblStrike", 2},
                        {&P::ToStrikeType, "strike", 0},
                        {&P::ToUnderlineType, "words", 100},
                        {&P::ToUnderlineType, "sng", 1},
                        {&P::ToUnderlineType, "none", 0},
                        {&P::ToUnderlineType, "single", -7},
                        {&P::ToSchemeIndex, "dk1", 0x18000000},
                        {&P::ToSchemeIndex, "lt1", 0x18000001},
                        {&P::ToSchemeIndex, "hlink", 0x1800000B},
                        {&P::ToSchemeIndex, "folHlink", 0x1800000A},
                        {&P::ToSchemeIndex, "tx1", -7},
                        {&P::ToPlaceholderID, "tbl", 107},
                        {&P::ToPlaceholderID, "dt", 7},
                        {&P::ToPlaceholderSize, "quarter", 2},
                        {&P::ToFieldType, "datetime13", 4113},
                        {&P::ToFieldType, "slidenum", 4056},
                        {&P::ToFieldType, "datetime14", -7}};
  for (const Case& c : cases) EXPECT_EQ(c.convert(c.text, -7), c.expected) << c.text.value_or("(absent)");
  EXPECT_EQ(P::ToLang("ko-KR"), 1033);
  EXPECT_EQ(P::ToLang("en-US"), -1);
  EXPECT_EQ(P::ToLang(kAbsent), -1);
}

TEST(PresentationValueTest, TimingNamesAndLengths) {
  // ToUnit divides by 1587.5 and cuts toward zero, so 1588 gives 1 and 1587 gives 0. ToTabUnit
  // divides by 793.75: 12003 units would take 9527381.25 EMU, so 9527381 still gives 12002.
  const FixedCase cases[] = {{&P::ToTimeNodeType, "withGroup", 9},
                             {&P::ToTriggerEvent, "onStopAudio", 11},
                             {&P::ToTriggerEvent, "x", 0},
                             {&P::ToTriggerRuntimeNode, "last", 3},
                             {&P::ToCalculationMode, "fmla", 2},
                             {&P::ToValueType, "str", 3},
                             {&P::ToAnimEffectTransition, "out", 2},
                             {&P::ToAnimMotionOrigin, "layout", 1},
                             {&P::ToACommandType, "verb", 3},
                             {&P::ToACommandType, kAbsent, 0},
                             // Exact division: an inch is 576 master units and 1152 tab units.
                             {&P::ToUnit, "914400", 576},
                             {&P::ToUnit, "457200", 288},
                             {&P::ToUnit, "1588", 1},
                             {&P::ToUnit, "1587", 0},
                             {&P::ToUnit, "-914400", -576},
                             {&P::ToUnit, kAbsent, 0},
                             {&P::ToUnit, "2147483647", 1352745},
                             {&P::ToTabUnit, "914400", 1152},
                             {&P::ToTabUnit, "457200", 576},
                             {&P::ToTabUnit, "793", 0},
                             // Just below 12003 tab units: a rounded factor would carry it over.
                             {&P::ToTabUnit, "9527381", 12002}};
  for (const FixedCase& c : cases) EXPECT_EQ(c.convert(c.text), c.expected) << c.text.value_or("(absent)");

  // Starts at 0 so that the 1 found after the call must have been written by ToTimeValue, which
  // does so even for an absent text.
  unsigned int given = 0;
  EXPECT_EQ(P::ToTimeValue(kAbsent, given), 0);
  EXPECT_EQ(given, 1u);
  EXPECT_EQ(P::ToTimeValue("500", given), 500);
}

}  // namespace
}  // namespace zq
