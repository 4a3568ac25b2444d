/*
 * Pins the C-style text routines: character classes, string calls, number conversion both ways,
 * printf- and scanf-like formatting, and sorting. Some expected values differ from what the
 * standard C functions give, such as an ignored field width and a fixed-point %e, so the tests
 * describe these routines and not the C library. Print() passes its arguments on and checks the
 * reported length each time.
 */
#include "base/numbers/ext_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace zq {
namespace {

// Fits only texts shorter than 256 characters: a longer one is cut but still reports its full
// length, and the check fails.
std::string Print(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const int n = ext_vsnprintf(text, sizeof text, format, args);
  va_end(args);
  EXPECT_EQ(n, static_cast<int>(std::strlen(text)));
  return text;
}

TEST(ExtStringTest, ClassesAndStrings) {
  EXPECT_FALSE(ext_isalpha(0xC4));
  EXPECT_EQ(ext_toupper(0xE4), 0xE4);
  EXPECT_EQ(ext_toupper('q'), 'Q');
  EXPECT_TRUE(ext_isspace(0x10B));  // only the low byte counts: 0x0B
  EXPECT_TRUE(is_space_char(','));
  EXPECT_TRUE(is_space_char(0x3001));
  EXPECT_FALSE(is_space_char(0xAC00));
  EXPECT_TRUE(is_space_char(-5));

  EXPECT_LT(ext_strcmp("a\x80", "a\x7F") * -1, 0);  // unsigned bytes
  EXPECT_EQ(ext_strncmp("abcx", "abcy", 3), 0);
  char pad[6];
  ext_strncpy(pad, "ab", 6);
  EXPECT_EQ(pad[5], 0);
  EXPECT_STREQ(ext_strstr("hello", ""), "hello");
  EXPECT_EQ(ext_strcspn("key=value", "=;"), 3u);
  char line[] = ",a,,b";
  std::vector<std::string> tokens;
  // Splitting writes into its input, so line is a writable array; empty tokens are skipped.
  for (char* t = ext_strtok(line, ","); t; t = ext_strtok(nullptr, ",")) tokens.push_back(t);
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b"}));
}

// A list split on the loading thread must not lose its place when a drawing thread splits
// another one in between.
TEST(ExtStringTest, TokenisingOnAnotherThreadLeavesThisThreadsPlace) {
  char mine[] = "a,b,c";
  ASSERT_STREQ(ext_strtok(mine, ","), "a");
  std::thread other([] {
    char theirs[] = "x,y";
    for (char* t = ext_strtok(theirs, ","); t; t = ext_strtok(nullptr, ",")) {
    }
  });
  // Joining here puts the other split wholly between two calls on this thread, so the order is
  // fixed.
  other.join();
  EXPECT_STREQ(ext_strtok(nullptr, ","), "b");
  EXPECT_STREQ(ext_strtok(nullptr, ","), "c");
  EXPECT_EQ(ext_strtok(nullptr, ","), nullptr);
}

TEST(ExtStringTest, IntegerConversions) {
  const char* end = nullptr;
  const char* hex = "0x1A";
  EXPECT_EQ(ext_strtol(hex, &end, 0), 26);
  EXPECT_EQ(end, hex + 4);
  EXPECT_EQ(ext_strtol(hex, &end, 10), 0);
  EXPECT_EQ(end, hex + 1);
  // The value stops at the largest int, yet all 11 digits are consumed and end points at the
  // space.
  const char* big = "99999999999 ";
  EXPECT_EQ(ext_strtol(big, &end, 10), 2147483647);
  EXPECT_EQ(end, big + 11);
  EXPECT_EQ(ext_strtol(" -017", nullptr, 0), -15);
  const char* none = "  x";
  // Without digits end goes back to the very start, before the spaces. ext_strtod below stops
  // after the sign instead.
  EXPECT_EQ(ext_strtol(none, &end, 10), 0);
  EXPECT_EQ(end, none);

  char text[40];
  EXPECT_STREQ(ext_itoa(-255, text, -16), "-ff");
  EXPECT_STREQ(ext_itoa(-1, text, 16), "ffffffff");
  // Base 1 writes nothing, so the k placed here must survive.
  text[0] = 'k';
  text[1] = 0;
  ext_itoa(5, text, 1);
  EXPECT_STREQ(text, "k");
  // ext_intcat appends, so the text is emptied first. The width of 3 includes the sign: -5 becomes
  // -05.
  text[0] = 0;
  ext_intcat(text, -5, 10, 3);
  EXPECT_STREQ(text, "-05");
  ext_intcat(text, 7, 20, 1);
  EXPECT_STREQ(text, "-050");

  const char* exp = "-2.5e";
  EXPECT_EQ(ext_strtod(exp, &end), -2.5);
  EXPECT_EQ(end, exp + 5);
  const char* empty = " -x";
  EXPECT_EQ(ext_strtod(empty, &end), 0);
  EXPECT_EQ(end, empty + 2);
  EXPECT_TRUE(std::isinf(ext_atof("1e2000000000")));
  EXPECT_EQ(ext_atof("3e-1"), 0.30000000000000004);  // 0.1 per unit of a negative exponent
}

TEST(ExtStringTest, FormattedOutput) {
  EXPECT_EQ(Print("[%5d]", 42), "[42]");
  EXPECT_EQ(Print("%.2s", "abcdef"), "ab");
  EXPECT_EQ(Print("%f", 2.5), "2.500000");
  EXPECT_EQ(Print("%f", 0.9999999), "1.000000");
  EXPECT_EQ(Print("%e", 2.5), "2.500000");
  EXPECT_EQ(Print("%f|%f", NAN, -INFINITY), "NaN|-Infinity");
  EXPECT_EQ(Print("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(Print("%u %x %X %o %b %%", -1, 255, 255, 8, 5), "4294967295 ff FF 10 101 %");
  // Only the low 32 bits are printed: 0x100000005 leaves 5.
  EXPECT_EQ(Print("%lld", 0x100000005LL), "5");
  // The starred width is not applied but still takes its argument, 9, so that -3 reaches %d.
  EXPECT_EQ(Print("%*d|%.*s", 9, -3, 1, "xyz"), "-3|x");
  EXPECT_EQ(Print("%c%c", 'o', 'k'), "ok");
  // A bounded buffer is never overrun, and the full length is still reported.
  char small[4];
  va_list none;
  auto bounded = [&](const char* format, ...) {
    va_start(none, format);
    const int n = ext_vsnprintf(small, sizeof small, format, none);
    va_end(none);
    return n;
  };
  EXPECT_EQ(bounded("%s", "abcdef"), 6);
  EXPECT_STREQ(small, "abc");
}

TEST(ExtStringTest, FormattedInput) {
  int number = 0;
  char word[16];
  EXPECT_EQ(ext_sscanf("12 apples", "%d %s", &number, word), 2);
  EXPECT_EQ(number, 12);
  EXPECT_STREQ(word, "apples");
  unsigned value = 0;
  EXPECT_EQ(ext_sscanf("-4", "%u", &value), 0);
  EXPECT_EQ(ext_sscanf("", "%d", &number), -1);
  EXPECT_EQ(ext_sscanf("5", "", &number), 0);
  short half = 0;
  int hex = 0, consumed = 0;
  double real = 0;
  float single = 0;
  // %n reports the 22 characters read and is not counted among the 4 results. The short keeps the
  // low 16 bits of 70000, 4464.
  EXPECT_EQ(ext_sscanf("70000,0x1f 2.5e1 -0.5%", "%hd,%x %lf %f%%%n", &half, &hex, &real, &single, &consumed),
            4);
  EXPECT_EQ(half, static_cast<short>(70000));
  EXPECT_EQ(hex, 31);
  EXPECT_EQ(real, 25);
  EXPECT_EQ(single, -0.5f);
  EXPECT_EQ(consumed, 22);
  // A double keeps the decimal parser's digits: single-precision powers of ten would make 0.3 read
  // as 0.30000000447.
  EXPECT_EQ(ext_sscanf("3e-1", "%lf", &real), 1);
  EXPECT_EQ(real, 0.30000000000000004);
  int64_t wide = 0;
  EXPECT_EQ(ext_sscanf("123456789012", "%I64d", &wide), 1);
  EXPECT_EQ(wide, 123456789012LL);
  char three[4];
  // %*2s skips ab without storing or counting it.
  EXPECT_EQ(ext_sscanf("abcdef", "%*2s%3c", three), 1);  // "c" stores exactly one character
  EXPECT_EQ(three[0], 'c');
}

int CompareInts(const void* a, const void* b) {
  // Values lie between -50 and 50, so the difference cannot overflow.
  return *static_cast<const int*>(a) - *static_cast<const int*>(b);
}

TEST(ExtStringTest, QuickSort) {
  // Lengths 0 to 7 cover the empty and tiny cases; with 1000 items and only 101 possible values,
  // equal elements must occur.
  for (int count : {0, 1, 2, 3, 4, 5, 6, 7, 50, 1000}) {
    std::vector<int> values(count);
    for (int i = 0; i < count; ++i) values[i] = (i * 7919 + 13) % 101 - 50;
    std::vector<int> want = values;
    std::sort(want.begin(), want.end());
    ext_qsort(values.data(), values.size(), sizeof(int), CompareInts);
    EXPECT_EQ(values, want) << count;
  }
}

}  // namespace
}  // namespace zq
