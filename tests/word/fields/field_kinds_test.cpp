/*
 * Checks the functions that read a field instruction without any field stack: keyword to kind,
 * kind to the treatment of its result, and the number, list and symbol arguments. The inputs are
 * short literals widened by U and viewed by Span, and the tables hold the edge cases.
 */
#include "word/fields/field_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

std::u16string U(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }
// The result points into `s` and owns nothing. Span(U(...)) works as a call argument because the
// temporary string lives until the end of the full expression, but such a span must not be kept in
// a variable.
std::span<const uint16_t> Span(const std::u16string& s) {
  return {reinterpret_cast<const uint16_t*>(s.data()), s.size()};
}

TEST(FieldKinds, KeywordIsTheFirstWholeWordInAnyCase) {
  struct Case {
    const char* instruction;
    int kind;
  };
  // The keyword ends where the word ends, so PAGES is not PAGE and PAGEREF is a kind of its own.
  // Leading spaces are skipped, and "=" counts as a keyword.
  const Case cases[] = {
      {"PAGE", kFieldPage},
      {" page ", kFieldPage},
      {"PAGE \\* roman", kFieldPage},
      {"PAGEREF bm \\h", kFieldPageRef},
      {"PAGES", kFieldUnknown},
      {"   ", kFieldUnknown},
      {"", kFieldUnknown},
      {"NOSUCHFIELD x", kFieldUnknown},
      {" = 2 + 3", kFieldFormula},
      {"AUTONUMLGL", kFieldAutoNumLgl},
      {"AUTONUMOUT", kFieldAutoNumOut},
      {"MacroButton x y", kFieldMacroButton},
      {"EQ \\o\\ac(a,b)", kFieldEq},
      {"FORMCHECKBOX", kFieldFormCheckBox},
      {"NUMPAGES", kFieldNumPages},
      {"TIME \\@ \"HH\"", kFieldTime},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldKindOf(Span(U(c.instruction))), c.kind) << c.instruction;
}

TEST(FieldKinds, KindsDecideResultAndEndObject) {
  EXPECT_EQ(ResultUseOf(kFieldPage), WResultUse::kValue);
  EXPECT_EQ(ResultUseOf(kFieldHyperlink), WResultUse::kShow);
  EXPECT_EQ(ResultUseOf(kFieldUnknown), WResultUse::kShow);
  EXPECT_EQ(ResultUseOf(kFieldEq), WResultUse::kHide);
  EXPECT_EQ(EndObjectOf(kFieldListNum), WEndObject::kListNumber);
  EXPECT_EQ(EndObjectOf(kFieldPageRef), WEndObject::kNothing);
  // MACROBUTTON has 11 letters; the formula kind reports 0.
  EXPECT_EQ(KeywordLength(kFieldMacroButton), 11);
  EXPECT_EQ(KeywordLength(kFieldFormula), 0);
}

TEST(FieldKinds, NumberSwitchNamesCompareExactly) {
  struct Case {
    const char* text;
    int code;
  };
  // The -1 is the fallback passed in the call, so it marks the rows where no name matched. Case
  // picks the format: ROMAN is 1, roman is 2, and Roman is neither. The backslash and star must
  // stand together, and a longer word such as CircleNumX does not match by its beginning.
  const Case cases[] = {
      {" \\* ROMAN", 1},       {" \\* roman", 2},        {" \\* Roman", -1},
      {"\\*Arabic", 0},        {" \\* ArabicDash", 512}, {" \\* alphabetic x", 4},
      {" \\* CircleNumX", -1}, {" \\ * ROMAN", -1},      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberSwitch(Span(U(c.text)), -1), c.code) << c.text;
}

TEST(FieldKinds, ListSwitchesAreClampedToTheCounters) {
  struct Case {
    const char* text;
    int level, list_kind, start;
  };
  // Levels are written from 1 and returned from 0: "\l 3" gives 2, and "\l 2.9" drops its fraction
  // and gives 1. Levels out of range go to the nearest end, 15 to 8 and -4 to 0, whereas a start
  // of 99999 or -1 falls back to 0. The list name may follow the switches, and an unknown switch
  // is passed over with its argument.
  const Case cases[] = {
      {" LegalDefault \\l 3", 2, 1, 0},
      {" \\l 2", 1, 0, 0},
      {" OutlineDefault \\l 1 \\s 5", 0, 3, 5},
      {" \\s 7 NumberDefault", 0, 2, 7},
      {" \\l -4", 0, 0, 0},
      {" \\l 15", 8, 0, 0},
      {" \\l 2.9", 1, 0, 0},
      {" \\s 99999", 0, 0, 0},
      {" \\s -1", 0, 0, 0},
      {" \\x 4 \\l 3", 2, 0, 0},
      {" \\l", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const WListSwitches s = ParseListSwitches(Span(U(c.text)));
    EXPECT_EQ(s.level, c.level) << c.text;
    EXPECT_EQ(s.list_kind, c.list_kind) << c.text;
    EXPECT_EQ(s.start, c.start) << c.text;
  }
}

// Codes 1 to 31 are replaced, 9 and 31 by a space. Zero and codes from 32 up, such as 183, come
// back unchanged.
TEST(FieldKinds, SymbolCodesBelow32AreTranslated) {
  EXPECT_EQ(TranslateSymbol(1), 0x250C);
  EXPECT_EQ(TranslateSymbol(9), 0x20);
  EXPECT_EQ(TranslateSymbol(20), 0xB6);
  EXPECT_EQ(TranslateSymbol(31), 0x20);
  EXPECT_EQ(TranslateSymbol(183), 183);
  EXPECT_EQ(TranslateSymbol(0), 0);
}

}  // namespace
}  // namespace zq
