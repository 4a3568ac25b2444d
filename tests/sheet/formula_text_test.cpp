/*
 * Calls the worksheet text functions, the Roman numeral conversion and the factorial directly and
 * compares their results with fixed answers. S and U convert between u16string and the library's
 * string type. The text calls in a test share one err that is checked at its end, so a failure in
 * any of them shows there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sheet/formula/text_functions.h"

namespace zq {
namespace {

Ref<_STRING> S(const std::u16string& text) {
  int err = 0;
  return _STRING::New(nullptr, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                      &err);
}

// An empty handle reads as empty text, so it compares equal to u"".
std::u16string U(const Ref<_STRING>& s) {
  std::u16string out;
  for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char16_t>(s->GetAt(i));
  return out;
}

TEST(FormulaTextTest, CharacterFunctions) {
  int err = 0;
  auto abc = S(u"abc"), abcdef = S(u"abcdef"), x = S(u"X");
  EXPECT_EQ(U(_Calc_Func::LeftString(nullptr, abc.get(), 5, &err)), u"abc");
  EXPECT_EQ(U(_Calc_Func::RightString(nullptr, abc.get(), 0, &err)), u"");
  EXPECT_EQ(U(_Calc_Func::RightString(nullptr, abc.get(), 2, &err)), u"bc");
  // Positions count from 1: two characters from position 3 of abcdef are cd.
  EXPECT_EQ(U(_Calc_Func::MidString(nullptr, abcdef.get(), 3, 2, &err)), u"cd");
  EXPECT_EQ(U(_Calc_Func::MidString(nullptr, abcdef.get(), 7, 2, &err)), u"");
  EXPECT_EQ(U(_Calc_Func::ReplaceString(nullptr, abcdef.get(), 3, 2, x.get(), &err)), u"abXef");
  // A position past the end appends, and in the next check a negative count removes nothing, so X
  // is just inserted before c.
  EXPECT_EQ(U(_Calc_Func::ReplaceString(nullptr, abcdef.get(), 10, 2, x.get(), &err)), u"abcdefX");
  EXPECT_EQ(U(_Calc_Func::ReplaceString(nullptr, abcdef.get(), 3, -1, x.get(), &err)), u"abXcdef");
  auto abc_dashes = S(u"a-b-c"), minus = S(u"-"), plus = S(u"+");
  // -1 replaces each match, 2 the second one alone, and 9 changes nothing as there are only two.
  EXPECT_EQ(U(_Calc_Func::SubstituteString(nullptr, abc_dashes.get(), minus.get(), plus.get(), -1, &err)),
            u"a+b+c");
  EXPECT_EQ(U(_Calc_Func::SubstituteString(nullptr, abc_dashes.get(), minus.get(), plus.get(), 2, &err)),
            u"a-b+c");
  EXPECT_EQ(U(_Calc_Func::SubstituteString(nullptr, abc_dashes.get(), minus.get(), plus.get(), 9, &err)),
            u"a-b-c");
  // Spaces go from both ends, the wide U+3000 included, but the two inside stay.
  EXPECT_EQ(U(_Calc_Func::TrimString(nullptr, S(u"  a  b\u3000").get(), &err)), u"a  b");
  // A letter after a digit starts a word, hence 2Nd.
  EXPECT_EQ(U(_Calc_Func::ProperString(nullptr, S(u"hello wORLD 2nd").get(), &err)), u"Hello World 2Nd");
  // Full-width forms lie 0xFEE0 above their ASCII partners (0xFF21 to 0x41); the space, U+3000,
  // does not follow that rule.
  EXPECT_EQ(U(_Calc_Func::AscString(nullptr, S(u"\uFF21\uFF22\u3000\uFF11").get(), &err)), u"AB 1");
  EXPECT_EQ(U(_Calc_Func::DbcsString(nullptr, S(u"A 1").get(), &err)), u"\uFF21\u3000\uFF11");
  EXPECT_EQ(U(_Calc_Func::CleanString(nullptr, S(u"a\tb\x01").get(), &err)), u"ab");
  // The accented letter stays as it is.
  EXPECT_EQ(U(_Calc_Func::UpperString(nullptr, S(u"a\u00e9z").get(), &err)), u"A\u00e9Z");
  EXPECT_EQ(_Calc_Func::ReptString(nullptr, abc.get(), 3, &err)->Length(), 9);
  EXPECT_EQ(err, 0);
}

TEST(FormulaTextTest, ByteFunctionsCountWideCharactersTwice) {
  int err = 0;
  auto wide = S(u"\uAC00\uAC01");
  // Each of these characters counts as two bytes. The third byte falls in the middle of the second
  // character, and the half that was taken becomes a space.
  EXPECT_EQ(U(_Calc_Func::LeftbString(nullptr, wide.get(), 3, &err)), u"\uAC00 ");
  EXPECT_EQ(U(_Calc_Func::RightbString(nullptr, wide.get(), 3, &err)), u" \uAC01");
  // Bytes 2 and 3 are the end of one character and the start of the next, so both turn into
  // spaces.
  EXPECT_EQ(U(_Calc_Func::MidbString(nullptr, wide.get(), 2, 2, &err)), u"  ");
  EXPECT_EQ(U(_Calc_Func::LeftbString(nullptr, wide.get(), 9, &err)), u"\uAC00\uAC01");
  auto mixed = S(u"a\uAC00b");
  EXPECT_EQ(U(_Calc_Func::LeftbString(nullptr, mixed.get(), 3, &err)), u"a\uAC00");
  EXPECT_EQ(U(_Calc_Func::ReplacebString(nullptr, mixed.get(), 2, 2, S(u"X").get(), &err)), u"aXb");
  // In this text a is byte 1, the wide character bytes 2 and 3, and b byte 4. Replacing byte 3
  // leaves byte 2 as a space before X; replacing bytes 1 and 2 leaves byte 3 as a space after it.
  EXPECT_EQ(U(_Calc_Func::ReplacebString(nullptr, mixed.get(), 3, 1, S(u"X").get(), &err)), u"a Xb");
  EXPECT_EQ(U(_Calc_Func::ReplacebString(nullptr, mixed.get(), 1, 2, S(u"X").get(), &err)), u"X b");
  EXPECT_EQ(err, 0);
}

TEST(FormulaTextTest, ExtremeCountsAndPositions) {
  int err = 0;
  auto text = S(u"a\uAC00b");
  // Both ends of int are here so that adding position and count would overflow if done carelessly.
  const int extremes[] = {INT32_MIN, -1, 0, 1, 2, 3, 7, INT32_MAX};
  for (int a : extremes) {
    for (int b : extremes) {
      EXPECT_LE(_Calc_Func::MidString(nullptr, text.get(), a, b, &err)->Length(), 3);
      EXPECT_LE(_Calc_Func::MidbString(nullptr, text.get(), a, b, &err)->Length(), 3);
      EXPECT_LE(_Calc_Func::ReplaceString(nullptr, text.get(), a, b, text.get(), &err)->Length(), 6);
      // One more than above: cutting the wide character in two can leave a space on each side of
      // the insertion, 1 + 1 + 3 + 1 + 1.
      EXPECT_LE(_Calc_Func::ReplacebString(nullptr, text.get(), a, b, text.get(), &err)->Length(), 7);
    }
    EXPECT_LE(_Calc_Func::LeftbString(nullptr, text.get(), a, &err)->Length(), 3);
    EXPECT_LE(_Calc_Func::RightbString(nullptr, text.get(), a, &err)->Length(), 3);
    // 15 is the length of the longest classic numeral, MMMDCCCLXXXVIII for 3888.
    EXPECT_LE(_Calc_Func::RomanString(nullptr, a, a, &err)->Length(), 15);
  }
  EXPECT_EQ(err, 0);
}

TEST(FormulaTextTest, RomanNumeralsInEveryForm) {
  struct Case {
    int value;
    // One text per form, from the classic 0 to the shortest 4; nullptr means not checked. For 999,
    // form 0 adds 900 + 90 + 9 while form 4 writes 1000 - 1.
    const char16_t* forms[5];
  } cases[] = {
      {499, {u"CDXCIX", u"CDVCIV", u"CDIC", u"CDIC", u"CDIC"}},
      {999, {u"CMXCIX", u"LMXLIX", u"XMIX", u"VMIV", u"IM"}},
      {1990, {u"MCMXC", u"MLMXL", u"MXM", u"MXM", u"MXM"}},
      {95, {u"XCV", u"VC", u"VC", u"VC", u"VC"}},
      {3999, {u"MMMCMXCIX", nullptr, nullptr, nullptr, nullptr}},
      {0, {u"", u"", nullptr, nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    for (int form = 0; form < 5; ++form) {
      if (!c.forms[form]) continue;
      int err = 0;
      EXPECT_EQ(U(_Calc_Func::RomanString(nullptr, c.value, form, &err)), c.forms[form])
          << c.value << " " << form;
    }
  }
}

TEST(FormulaTextTest, FactorialEndsForEveryArgument) {
  // The fraction is cut off, so 5.9 counts as 5 and 0.5 as 0.
  EXPECT_EQ(_Calc_Func::FactValue(5.9), 120);
  EXPECT_EQ(_Calc_Func::FactValue(0.5), 1);
  EXPECT_EQ(_Calc_Func::FactValue(-3), 1);
  // 170! is the largest factorial a double can hold.
  EXPECT_TRUE(std::isinf(_Calc_Func::FactValue(171)));
  // Counting up to this value would not end, as adding 1 to so large a double changes nothing.
  EXPECT_TRUE(std::isinf(_Calc_Func::FactValue(1e300)));
  // NaN compares false with every number and gives the empty product, 1.
  EXPECT_EQ(_Calc_Func::FactValue(NAN), 1);
}

}  // namespace
}  // namespace zq
