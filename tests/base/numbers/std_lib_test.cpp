/*
 * Checks the low-level helpers that decode bytes, parse numbers, look up angles, search strings
 * and sorted arrays, and mix colours. Inputs are small literal buffers with the expected value
 * worked out by hand, except for the sine and cosine sweep, which is compared with the standard
 * library. Much of the weight lies on damaged or extreme input, where a helper must return a
 * default, a clamped value or an infinity.
 */
#include "base/numbers/std_lib.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>

namespace zq {
namespace {

TEST(StdLibTest, FieldsInBothByteOrders) {
  const uint8_t max16[] = {0xFF, 0x7F}, min16[] = {0x00, 0x80}, be[] = {0x12, 0x34};
  EXPECT_EQ(_StdLib::byte2short(max16, 0), 32767);
  EXPECT_EQ(_StdLib::byte2short(min16, 0), -32768);
  EXPECT_EQ(_StdLib::byte2ushort_be(be, 0), 0x1234);
  const uint8_t zero[8] = {}, one[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
                minus[] = {0, 0, 0, 0, 0, 0, 0xF0, 0xBF};
  EXPECT_EQ(_StdLib::byte2double(zero, 0), 0.0);
  EXPECT_EQ(_StdLib::byte2double(one, 0), 1.0);
  EXPECT_EQ(_StdLib::byte2double(minus, 0), -1.0);
  const uint8_t fixed[] = {0x00, 0x80, 0xFE, 0xFF};  // -2 + 0.5
  EXPECT_EQ(_StdLib::byte2fixedpoint(fixed, 0), -1.5);
  uint8_t out[4];
  _StdLib::int2byte(-2, out, 0);
  EXPECT_EQ(_StdLib::byte2int(out, 0), -2);

  // The two low bits select the form: bit 1 marks an integer in the upper 30 bits, bit 0 a
  // division by 100. So 402 is 100 * 4 + 2 and gives 100, while 403 gives 100 / 100 = 1. With both
  // clear, the value is the high half of a double.
  EXPECT_EQ(_StdLib::rk2double(2), 0.0);
  EXPECT_EQ(_StdLib::rk2double(402), 100.0);
  EXPECT_EQ(_StdLib::rk2double(403), 1.0);
  EXPECT_EQ(_StdLib::rk2double(0x3FF00000), 1.0);
  EXPECT_EQ(_StdLib::rk2double(static_cast<uint32_t>(-5 << 2) | 2), -5.0);
}

TEST(StdLibTest, NumberParsing) {
  auto parse = [](const char* s) {
    return _StdLib::str2double(reinterpret_cast<const uint8_t*>(s), 0, static_cast<int>(std::strlen(s)));
  };
  EXPECT_EQ(parse("1.5e2"), 150);
  EXPECT_EQ(parse("   "), 0);
  EXPECT_EQ(parse("-.5"), -0.5);
  EXPECT_EQ(parse("\t7E"), 7);
  EXPECT_EQ(parse("x1"), 0);
  // A negative exponent multiplies by 0.1 once per unit, so these keep the engine's last bits
  // (a division by ten would give the correctly rounded 0.3, 1.23 and 1e-05).
  EXPECT_EQ(parse("3e-1"), 0.30000000000000004);
  EXPECT_EQ(parse("123e-2"), 1.2300000000000002);
  EXPECT_EQ(parse("1e-5"), 1.0000000000000004e-05);
  // A hostile exponent ends at once, at infinity or zero.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(std::isinf(parse("1e2000000000")));
  EXPECT_EQ(parse("1e-2000000000"), 0);
  // A zero mantissa has to stay zero: multiplied by a power that had reached infinity it would
  // become NaN.
  EXPECT_EQ(parse("0e999999999999999999"), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

  const uint8_t bad[] = "-12a";
  // One character that is not a digit discards the whole number and returns the default. With
  // length 3 the 'a' is never part of the input.
  EXPECT_EQ(_StdLib::str2int(bad, 0, 4, 99), 99);
  EXPECT_EQ(_StdLib::str2int(bad, 0, 3, 99), -12);
  EXPECT_EQ(_StdLib::str2int(bad, 0, 0, 99), 0);  // no characters: none that is not a digit
  EXPECT_EQ(_StdLib::str2int(bad, 0, 1, 99), 0);  // a sign alone
  EXPECT_EQ(_StdLib::cipher_value(-1e200, 3), -INFINITY);
  EXPECT_EQ(_StdLib::cipher_value(-1e200, 4), INFINITY);
  EXPECT_EQ(_StdLib::cipher_value(-1e-200, 2000000001), -0.0);
  // The comparison above cannot tell -0.0 from 0.0, so the sign, kept because the exponent is odd,
  // is checked separately.
  EXPECT_TRUE(std::signbit(_StdLib::cipher_value(-1e-200, 2000000001)));
  EXPECT_EQ(_StdLib::cipher_value(2, 10), 1024);
  EXPECT_EQ(_StdLib::cipher_value(2, 0), 1);
  const uint8_t hex[] = "1aF";
  EXPECT_EQ(_StdLib::str2hex(hex, 0, 3, -1), 0x1AF);
  EXPECT_EQ(_StdLib::ciphercnt(-5), 1);
  EXPECT_EQ(_StdLib::ciphercnt(100), 3);
  // Converting an out-of-range double or NaN to int is undefined in C++, so these need explicit
  // results.
  EXPECT_EQ(_StdLib::double2int(1e300), INT32_MAX);
  EXPECT_EQ(_StdLib::double2int(NAN), 0);
}

TEST(StdLibTest, AnglesByTable) {
  EXPECT_EQ(_StdLib::exp_angle(-1), 3599);
  EXPECT_EQ(_StdLib::angle(720), 0);
  EXPECT_EQ(_StdLib::angle(-90), 270);
  // Angles are in tenths of a degree and the sine is negated: 900 is 90 degrees and gives -1.
  EXPECT_EQ(_StdLib::exp_angle2sin(900), -1.0);
  EXPECT_EQ(_StdLib::exp_angle2cos(900), 0.0);
  EXPECT_EQ(_StdLib::exp_angle2sin(-900), 1.0);
  // The step of 37 also lands between whole degrees, and the range covers negative angles and more
  // than one turn.
  for (int a = -3600; a <= 7200; a += 37) {
    EXPECT_NEAR(_StdLib::exp_angle2sin(a), -std::sin(a * M_PI / 1800), 1e-8) << a;
    EXPECT_NEAR(_StdLib::exp_angle2cos(a), std::cos(a * M_PI / 1800), 1e-8) << a;
  }
  // Zero points towards smaller y and the angle grows through larger x, which is clockwise when y
  // runs downwards.
  EXPECT_EQ(_StdLib::get_exp_angle(0, 0, 10, 0), 900);
  EXPECT_EQ(_StdLib::get_exp_angle(0, 0, 0, 10), 1800);
  EXPECT_EQ(_StdLib::get_exp_angle(0, 0, 0, -10), 0);
  EXPECT_EQ(_StdLib::get_exp_angle(0, 0, -10, 0), 2700);
  EXPECT_EQ(_StdLib::line_x_point(0, 0, 10, 20, 10), 5);
  EXPECT_EQ(_StdLib::line_y_point(0, 0, 10, 20, 5), 10);
}

TEST(StdLibTest, StringsSearchesAndColours) {
  const uint16_t text[] = {'"', 'a', ',', '"', '"', '"', ',', 'b', 0};
  // The comma at index 2 is inside quotes. The three quotes after it leave the quoted state
  // closed, so index 6 is the first match.
  EXPECT_EQ(_StdLib::findunquoted(text, ',', '"'), text + 6);
  EXPECT_EQ(_StdLib::unicodestrchr(nullptr, 'a'), nullptr);
  uint16_t copy[4];
  // The terminator is written beyond the two copied units, so the target needs room for count + 1.
  EXPECT_EQ(_StdLib::wcharcopy(copy, text + 1, 2), 2);
  EXPECT_EQ(copy[2], 0);

  // Only five of the eight slots are in use; the spare ones take the two inserts, which return the
  // index used.
  int32_t sorted[8] = {1, 3, 5, 7, 9};
  EXPECT_EQ(_StdLib::sort_intfind(sorted, 5, 7), 3);
  EXPECT_EQ(_StdLib::sort_intfind(sorted, 5, 4), -1);
  EXPECT_EQ(_StdLib::sort_intinsert(sorted, 5, 4), 2);
  EXPECT_EQ(_StdLib::sort_intinsert(sorted, 6, 10), 6);
  const int32_t want[] = {1, 3, 4, 5, 7, 9, 10};
  EXPECT_EQ(std::memcmp(sorted, want, sizeof want), 0);

  EXPECT_EQ(_StdLib::isctype(0xC4, _StdLib::kUpper | _StdLib::kLower), 0);
  EXPECT_EQ(_StdLib::isctype('f', _StdLib::kHexDigit), _StdLib::kHexDigit);
  EXPECT_EQ(_StdLib::isctype('!', _StdLib::kPunct), _StdLib::kPunct);
  EXPECT_EQ(_StdLib::acs(0xFF21), 'A');
  // Each channel is scaled by 192/255: 255 gives 192, 128 gives 96 and 64 gives 48.
  EXPECT_EQ(_StdLib::GrayColor(0xFF8040, 192), 0xC06030u);
  EXPECT_EQ(_StdLib::LightColor(0xFFFFFF), 0xFFFFFFu);
  EXPECT_EQ(_StdLib::div255(255 * 255), 255);
}

}  // namespace
}  // namespace zq
