// Numbers appended to texts, and the number parser of texts.
#include <algorithm>
#include <cmath>

#include "base/limits.h"
#include "base/numbers/std_lib.h"
#include "base/strings/text_str.h"

namespace zq {

// Formats into a local buffer first and appends by length.
void _TEXT_STR::AddNum(double value, int decimals, int* err, bool trim) {
  char text[_StdLib::kMaxDoubleText];
  const int n = _StdLib::doubletostr(text, 0, value, decimals, trim);
  AddAsciiStr(text, 0, err, n);
}

// Groups the integer digits by threes, counted back from the point: -1234567.5 becomes
// -1,234,567.5. The sign and the decimals get no commas.
void _TEXT_STR::AddNum_UseComma(double value, int decimals, int* err, bool trim) {
  char text[_StdLib::kMaxDoubleText];
  const int n = _StdLib::doubletostr(text, 0, value, decimals, trim);
  const int sign = n > 0 && text[0] == '-' ? 1 : 0;
  int point = sign;
  while (point < n && text[point] != '.') ++point;
  char grouped[_StdLib::kMaxDoubleText + _StdLib::kMaxDoubleText / 3];
  int length = 0;
  for (int i = 0; i < n; ++i) {
    // Testing `i > sign` prevents a comma before the first digit, so -123456 does not turn into
    // -,123,456.
    if (i > sign && i < point && (point - i) % 3 == 0) grouped[length++] = ',';
    grouped[length++] = text[i];
  }
  AddAsciiStr(grouped, 0, err, length);
}

// Writes fifteen significant digits, in plain form for exponents from -14 to 14 and otherwise with
// a signed exponent of three digits: trimmed, 1500 gives 1500 and 2.5e20 gives 2.5E+020.
void _TEXT_STR::AddENum(double value, int* err, bool trim) {
  if (std::isnan(value)) return AddAsciiStr("NaN", err);
  if (std::isinf(value)) return AddAsciiStr(value < 0 ? "-INF" : "INF", err);
  char text[48];
  int length = 0;
  if (value < 0) text[length++] = '-';
  const double magnitude = std::fabs(value);
  // Fifteen significant digits, rounded half up; a carry may add a digit.
  int exponent = magnitude == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
  uint64_t digits = 0;
  if (magnitude != 0) {
    // Scaled to fifteen integer digits; in two steps for the smallest numbers, whose power of
    // ten alone would overflow.
    double scaled = magnitude;
    int power = 14 - exponent;
    if (power > 300) {
      scaled *= 1e300;
      power -= 300;
    }
    scaled *= std::pow(10.0, power);
    if (!(scaled < 1e16)) scaled = 1e16 - 1;
    digits = static_cast<uint64_t>(std::floor(scaled + 0.5));
    // Rounding has reached sixteen digits, as when 9.9999999999999999e5 style values carry over;
    // one digit is dropped and the exponent raised to match.
    if (digits >= 1000000000000000ull) {
      digits = (digits + 5) / 10;
      ++exponent;
    } else if (digits < 100000000000000ull) {  // log10 just below a power of ten
      digits = static_cast<uint64_t>(std::floor(scaled * 10 + 0.5));
      --exponent;
    }
  }
  char d[15];
  // Filled from the last digit back, which keeps trailing zeros in place for the layouts below.
  for (int i = 14; i >= 0; --i, digits /= 10) d[i] = static_cast<char>('0' + digits % 10);
  const bool scientific = exponent < -14 || exponent > 14;
  int point = -1;
  if (scientific) {
    text[length++] = d[0];
    point = length;
    text[length++] = '.';
    for (int i = 1; i < 15; ++i) text[length++] = d[i];
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) text[length++] = d[i];
    if (exponent < 14) {
      point = length;
      text[length++] = '.';
      for (int i = exponent + 1; i < 15; ++i) text[length++] = d[i];
    }
  } else {
    text[length++] = '0';
    point = length;
    text[length++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) text[length++] = '0';
    for (int i = 0; i < 15; ++i) text[length++] = d[i];
  }
  // Zeros are cut only behind a point, so those of a whole number such as 100000000000000 stay. A
  // point left bare goes too. This must come before the exponent is appended, whose last digits
  // may be zeros.
  if (trim && point >= 0) {
    while (length > point + 1 && text[length - 1] == '0') --length;
    if (length == point + 1) --length;
  }
  if (scientific) {
    text[length++] = 'E';
    text[length++] = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    text[length++] = static_cast<char>('0' + e / 100);
    text[length++] = static_cast<char>('0' + e / 10 % 10);
    text[length++] = static_cast<char>('0' + e % 10);
  }
  AddAsciiStr(text, 0, err, length);
}

void _TEXT_STR::AddInt(int n, int* err) {
  char text[12];
  AddAsciiStr(text, 0, err, _StdLib::numtostr(text, 0, n));
}

void _TEXT_STR::AddLetter(int n, int* err) {
  char text[8];
  AddAsciiStr(text, 0, err, _StdLib::numtoletter(text, 0, static_cast<uint32_t>(n)));
}

// Appends lower-case hex, padded with zeros to `digits` but never cut: 10 with 4 digits gives
// 000a. A negative `n` is written as its 32-bit pattern, eight digits long.
void _TEXT_STR::AddHex(int n, int digits, int* err) {
  char text[8];
  int length = 0;
  for (uint32_t v = static_cast<uint32_t>(n); v || length == 0; v >>= 4)
    text[length++] = "0123456789abcdef"[v & 15];
  if (digits < length) digits = length;
  // Room for padding and digits is reserved in one step before the Put calls, so a failure leaves
  // the text unchanged.
  if (!Reserve(length_ + digits, false, err)) return;
  for (int i = length; i < digits; ++i) Put(length_++, '0');
  while (length > 0) Put(length_++, text[--length]);
}

// Parses a sign, digits, a fraction and an exponent, and stops at the first character that does
// not fit. Without a number the result is 0. `end` receives the stopping place, which equals
// `start` if nothing was taken.
double _TEXT_STR::DoubleNum(int start, int n, int* end) const {
  if (start < 0) start = 0;
  // Added in 64 bits so that a large `n` cannot overflow before it is cut to the text's length.
  const int stop = n == -1 ? length_ : static_cast<int>(std::min<int64_t>(int64_t{start} + n, length_));
  auto ch = [&](int i) { return i < stop ? At(i) : 0; };
  int i = start;
  bool negative = false;
  if (ch(i) == '+' || ch(i) == '-') {
    negative = ch(i++) == '-';
    while (ch(i) == ' ') ++i;
  }
  double value = 0;
  for (; _StdLib::isdigit(ch(i)); ++i) value = value * 10 + (ch(i) - '0');
  if (ch(i) == '.') {
    const int first = ++i;
    while (_StdLib::isdigit(ch(i))) ++i;
    double fraction = 0;  // collected from the last digit to the first
    // For .25 this gives 5, then 5 / 10 + 2 = 2.5, and the last division makes 0.25.
    for (int k = i - 1; k >= first; --k) fraction = fraction / 10 + (ch(k) - '0');
    value += fraction / 10;
  }
  if (ch(i) == 'e' || ch(i) == 'E') {
    ++i;
    bool down = false;
    if (ch(i) == '+' || ch(i) == '-') down = ch(i++) == '-';
    int exponent = 0;
    for (; _StdLib::isdigit(ch(i)); ++i)
      if (exponent < limits::kDecimalExponent) exponent = exponent * 10 + (ch(i) - '0');
    value = _StdLib::ScaleByTen(value, exponent, down);
  }
  if (end) *end = i;
  return negative ? -value : value;
}

// Counts the digits before the point: 1234.5 is divided three times and gives 4, and values below
// 10 give 1. The step limit ends the loop for infinity, which division never makes smaller.
int _TEXT_STR::NumStringLen(double value) {
  int digits = 1;
  for (int i = 0; i < 307 && value >= 10; ++i, ++digits) value /= 10;
  return digits;
}

double _TEXT_STR::NumValue(double value) {
  // Written as a negated comparison so that NaN gives 0 too, like values from 1e308 up.
  if (!(value < 1e308)) return 0;
  return std::trunc(value);
}

// Adds half a unit of decimal place `k`, so cutting the result there rounds a positive value:
// 1.236 with k = 2 becomes 1.241, cut to 1.24.
double _TEXT_STR::MakeValue(double value, int k) { return value + 0.5 * std::pow(10.0, -k); }

}  // namespace zq
