/*
 * Pins how numbers become text and back: list-number styles, fixed-point text, and the appending
 * and parsing methods of _TEXT_STR. Expected texts carry the limits as well, such as digits in
 * place of a huge run of letters and zeros after the fifteenth significant digit. Two tests also
 * bound the running time, so huge inputs must not be worked through one step at a time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "base/numbers/std_lib.h"
#include "base/strings/text_str.h"

namespace zq {
namespace {

std::u16string Format(int style, int number) {
  // A null buffer asks for the length alone. The second call writes at offset 1 between two #
  // guards and must return the same length.
  const int n = _StdLib::number_format(style, number, nullptr, 0);
  std::u16string out(n + 2, u'#');
  EXPECT_EQ(_StdLib::number_format(style, number, reinterpret_cast<uint16_t*>(out.data()), 1), n);
  EXPECT_EQ(out.front(), u'#');
  EXPECT_EQ(out.back(), u'#');  // nothing beyond the measured length
  return out.substr(1, n);
}

TEST(NumberFormatTest, Styles) {
  struct Case {
    int style, number;
    std::u16string text;
  } cases[] = {
      {0, 42, u"42"},
      {0, -3, u"0"},
      {30, 7, u"7"},
      {2016, 12, u"12"},
      {45, -2, u"0"},
      {1, 1999, u"MCMXCIX"},
      {2, 4000, u"mmmm"},
      {1, 0, u"I"},
      {3, 27, u"AA"},
      {4, 53, u"aaa"},
      {5, 22, u"22nd"},
      {5, 12, u"12th"},
      {5, 101, u"101st"},
      {5, 111, u"111th"},
      {5, 112, u"112th"},
      {5, 113, u"113th"},
      {5, 123, u"123rd"},
      {22, 7, u"07"},
      {22, -7, u"00"},
      {18, 16, u"16"},
      {18, 3, u"\u2462"},
      {57, -4, u"- 0 -"},
      {8, 5, u""},
      {6, 12, u"Twelve"},
      {6, 18, u"Eighteen"},
      {6, 21, u"Twenty-one"},
      {6, 40001, u"Zero"},
      {6, 1100, u"One thousand one hundred"},
      {7, 1, u"First"},
      {7, 21, u"Twenty-first"},
      {7, 40, u"Fortieth"},
      {7, 50, u"Fiftieth"},
      {7, 90, u"Ninetieth"},
      {7, 199, u"One hundred ninety-ninth"},
      {7, 9999, u"Nine thousand nine hundred ninety-ninth"},
      {7, 200, u"Two hundredth"},
      {7, 3000, u"Three thousandth"},
      {20, 47, u"\u30A2"},
      {21, 48, u"\u30F3"},
      {43, 99, u"\uC544\uD754\uC544\uD649"},
      {43, 0, u""},
      {43, 100, u""},
      {10, 12, u"\u5341\u4E8C"},
      {10, 20, u"\u4E8C\u5341"},
      {11, 111, u"\u767E\u5341\u4E00"},
      {10, 21000, u"\u4E8C\u4E07\u5343"},  // 1 writes the unit alone
      {10, 100000, u"100000"},             // past the largest unit: digits
      {42, -5, u""},
      {42, 0, u""},
      {41, 10, u"\uC77C\uC601"},
      {44, 305, u"\u4E09\uF9B2\u4E94"},
      {14, 19, u"\uFF11\uFF19"},
      {3001, 11, u"\uAC11"},
      {3002, 10, u"\u7678"},
  };
  // In the letter styles the letter repeats: 53 = 2 * 26 + 1 gives aaa. Ordinal endings depend on
  // the last two digits, so 111 to 113 take th while 101 and 123 take st and rd; in words just the
  // last one changes, as in Twenty-first.
  for (const Case& c : cases) EXPECT_EQ(Format(c.style, c.number), c.text) << c.style << " " << c.number;
}

TEST(NumberFormatTest, HugeListNumbersStayShortAndFast) {
  const auto start = std::chrono::steady_clock::now();
  for (int style : {1, 2, 3, 4}) {
    // Repeated letters would need over 82 million characters for this number, so digits are
    // written. For 32767 = 1260 * 26 + 7 they would come to 1261, within the bound of 1300.
    EXPECT_EQ(Format(style, 2147483647), u"2147483647") << style;
    EXPECT_LE(_StdLib::number_format(style, 32767, nullptr, 0), 1300) << style;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

std::string Fixed(double value, int decimals, bool trim = false) {
  char text[_StdLib::kMaxDoubleText];
  return std::string(text, _StdLib::doubletostr(text, 0, value, decimals, trim));
}

TEST(NumberFormatTest, FixedPointText) {
  EXPECT_EQ(Fixed(0.001234, 2), "0.00");
  EXPECT_EQ(Fixed(0.001234, 2, true), "0");
  EXPECT_EQ(Fixed(1e16, 2), "10000000000000000.00");
  // Only fifteen significant digits are kept, rounded, and zeros fill the rest: a tail of 4567
  // becomes 4600.
  EXPECT_EQ(Fixed(12345678901234567.0, 0), "12345678901234600");
  EXPECT_EQ(Fixed(9.99999, 2), "10.00");
  // 0 decimals round half up like the others: a sheet's 0-decimal percentage of 0.555 and its
  // FIXED(5.5;0) show 56% and 6 in the program that wrote the file, not the truncated 55% and 5.
  EXPECT_EQ(Fixed(9.99999, 0), "10");
  EXPECT_EQ(Fixed(5.5, 0), "6");
  EXPECT_EQ(Fixed(5.123, 0), "5");
  EXPECT_EQ(Fixed(-0.25, 0), "-0");
  EXPECT_EQ(Fixed(1.5, 2, true), "1.5");
  EXPECT_EQ(Fixed(1.0, 2, true), "1");
  EXPECT_EQ(Fixed(INFINITY, 1), "0.0");
  EXPECT_EQ(Fixed(NAN, 0), "0");
  EXPECT_EQ(Fixed(1e307, 0).size(), 308u);

  char text[32];
  // Letters are digits counted from A = 0, so 26 = 1 * 26 + 0 is BA, whereas list style 3 counts
  // from 1 and gives AA for 27.
  EXPECT_EQ(_StdLib::numtoletter(text, 0, 26), 2);
  EXPECT_EQ(std::string(text, 2), "BA");
  EXPECT_EQ(_StdLib::int2str(text, 0, -2147483647 - 1), 11);
  EXPECT_STREQ(text, "-2147483648");
}

std::string Ascii(const _TEXT_STR* text) {
  std::string out;
  for (int i = 0; i < text->Length(); ++i) out += static_cast<char>(text->GetAt(i));
  return out;
}

TEST(TextNumbersTest, AppendsAndParses) {
  int err = 0;
  auto make = [&] { return _TEXT_STR::New(nullptr, 1, &err); };
  auto num = [&](auto append) {
    Owned<_TEXT_STR> text = make();
    append(text.get());
    return Ascii(text.get());
  };
  EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddNum_UseComma(1234567.891, 2, &err); }), "1,234,567.89");
  EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddNum_UseComma(-1.5, 2, &err); }), "-1.50");
  EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddNum_UseComma(1e16, 0, &err); }), "10,000,000,000,000,000");
  // The sign is not counted as a digit, so no comma follows it.
  EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddNum_UseComma(-123, 0, &err); }), "-123");
  // The width is a minimum: 255 is padded to 00ff, while -1 keeps all eight digits.
  EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddHex(255, 4, &err); }), "00ff");
  EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddHex(-1, 2, &err); }), "ffffffff");
  EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddLetter(26, &err); }), "BA");
  EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddInt(-17, &err); }), "-17");

  struct General {
    double value;
    bool trim;
    const char* text;
  } general[] = {
      {1e20, false, "1.00000000000000E+020"},
      {1e20, true, "1E+020"},
      {1.5, false, "1.50000000000000"},
      {1.5, true, "1.5"},
      {0.1, false, "0.100000000000000"},
      {0, true, "0"},
      {-2.5e-20, true, "-2.5E-020"},
      {NAN, false, "NaN"},
      {-INFINITY, false, "-INF"},
      {0.1 + 0.2, true, "0.3"},
      {123456789012345.0, false, "123456789012345"},
      {5e-324, true, "4.94065645841247E-324"},
      {1.7976931348623157e308, false, "1.79769313486232E+308"},
      {999999999999999.9, true, "1E+015"},
  };
  // Fifteen significant digits decide the form: 0.1 + 0.2 shrinks to 0.3, and 999999999999999.9
  // rounds up to a sixteenth integer digit and switches to an exponent.
  for (const General& g : general)
    EXPECT_EQ(num([&](_TEXT_STR* t) { t->AddENum(g.value, &err, g.trim); }), g.text) << g.value;

  auto parse = [&](const char* s, int start, int* end) {
    Owned<_TEXT_STR> text = make();
    text->AddAsciiStr(s, &err);
    return text->DoubleNum(start, -1, end);
  };
  int end = 0;
  EXPECT_EQ(parse("1e3x", 0, &end), 1000);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(parse("x12.5y", 1, &end), 12.5);
  // end is a position in the whole text, one past the last character used: starting at 1, 12.5
  // ends at 5.
  EXPECT_EQ(end, 5);
  // A leading space is not skipped, but one after the minus sign is. A lone minus gives -0.0,
  // which equals 0, hence the test of the sign bit.
  EXPECT_EQ(parse(" 5", 0, &end), 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(parse("- 5", 0, &end), -5);
  EXPECT_TRUE(std::signbit(parse("-", 0, &end)));
  EXPECT_EQ(parse("2e+", 0, &end), 2);
  EXPECT_EQ(end, 3);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(std::isinf(parse("1e2000000000", 0, &end)));
  EXPECT_EQ(end, 12);
  EXPECT_EQ(parse("1e-2000000000", 0, &end), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

  EXPECT_EQ(_TEXT_STR::NumStringLen(9.5), 1);
  EXPECT_EQ(_TEXT_STR::NumStringLen(12345), 5);
  // The fraction is cut toward zero; rounding down would give -8.
  EXPECT_EQ(_TEXT_STR::NumValue(-7.9), -7);
  EXPECT_NEAR(_TEXT_STR::DecimalValue(3.25), 0.25, 1e-15);
  EXPECT_EQ(_TEXT_STR::MakeValue(1, 1), 1.05);
}

}  // namespace
}  // namespace zq
