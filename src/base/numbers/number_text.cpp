// Numbers to text: numbering styles of lists and pages, and fixed-point decimal text.
#include <algorithm>
#include <cmath>

#include "base/numbers/std_lib.h"

namespace zq {
namespace {

// ---- vocabularies of the numbering styles

constexpr uint16_t kKatakanaAiueo[46] = {
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7,
    0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD,
    0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F2, 0x30F3};
constexpr uint16_t kKatakanaIroha[48] = {
    0x30A4, 0x30ED, 0x30CF, 0x30CB, 0x30DB, 0x30D8, 0x30C8, 0x30C1, 0x30EA, 0x30CC, 0x30EB, 0x30F2,
    0x30EF, 0x30AB, 0x30E8, 0x30BF, 0x30EC, 0x30BD, 0x30C4, 0x30CD, 0x30CA, 0x30E9, 0x30E0, 0x30A6,
    0x30F0, 0x30CE, 0x30AA, 0x30AF, 0x30E4, 0x30DE, 0x30B1, 0x30D5, 0x30B3, 0x30A8, 0x30C6, 0x30A2,
    0x30B5, 0x30AD, 0x30E6, 0x30E1, 0x30DF, 0x30B7, 0x30F1, 0x30D2, 0x30E2, 0x30BB, 0x30B9, 0x30F3};
constexpr uint16_t kFullWidthDigits[10] = {0xFF10, 0xFF11, 0xFF12, 0xFF13, 0xFF14,
                                           0xFF15, 0xFF16, 0xFF17, 0xFF18, 0xFF19};
constexpr uint16_t kGanada[14] = {0xAC00, 0xB098, 0xB2E4, 0xB77C, 0xB9C8, 0xBC14, 0xC0AC,
                                  0xC544, 0xC790, 0xCC28, 0xCE74, 0xD0C0, 0xD30C, 0xD558};
constexpr uint16_t kChosung[14] = {0x3131, 0x3134, 0x3137, 0x3139, 0x3141, 0x3142, 0x3145,
                                   0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
constexpr uint16_t kHangulDigits[10] = {0xC601, 0xC77C, 0xC774, 0xC0BC, 0xC0AC,
                                        0xC624, 0xC721, 0xCE60, 0xD314, 0xAD6C};
constexpr uint16_t kHangulUnits[4] = {0xC2ED, 0xBC31, 0xCC9C, 0xB9CC};  // ten .. ten thousand
constexpr uint16_t kCjkDigits[10] = {0xF9B2, 0x4E00, 0x4E8C, 0x4E09, 0x56DB,
                                     0x4E94, 0xF9D1, 0x4E03, 0x516B, 0x4E5D};
constexpr uint16_t kCjkUnits[4] = {0x5341, 0x767E, 0x5343, 0x4E07};
constexpr uint16_t kNativeOnes[9][2] = {{0xD558, 0xB098}, {0xB458, 0},      {0xC14B, 0},
                                        {0xB137, 0},      {0xB2E4, 0xC12F}, {0xC5EC, 0xC12F},
                                        {0xC77C, 0xACF1}, {0xC5EC, 0xB35F}, {0xC544, 0xD649}};
constexpr uint16_t kNativeTens[9][2] = {{0xC5F4, 0},      {0xC2A4, 0xBB3C}, {0xC11C, 0xB978},
                                        {0xB9C8, 0xD754}, {0xC270, 0},      {0xC608, 0xC21C},
                                        {0xC77C, 0xD754}, {0xC5EC, 0xB4E0}, {0xC544, 0xD754}};
constexpr uint16_t kCycleHangul[10] = {0xAC11, 0xC744, 0xBCD1, 0xC815, 0xBB34,
                                       0xAE30, 0xACBD, 0xC2E0, 0xC784, 0xACC4};
constexpr uint16_t kCycleCjk[10] = {0x7532, 0x4E59, 0x4E19, 0x4E01, 0x620A,
                                    0x5DF1, 0x5E9A, 0x8F9B, 0x58EC, 0x7678};

constexpr const char* kCardinals[20] = {"zero",    "one",     "two",       "three",    "four",
                                        "five",    "six",     "seven",     "eight",    "nine",
                                        "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                        "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[10] = {"",      "",      "twenty",  "thirty", "forty",
                                   "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr const char* kOrdinals[20] = {"zeroth",    "first",     "second",      "third",      "fourth",
                                       "fifth",     "sixth",     "seventh",     "eighth",     "ninth",
                                       "tenth",     "eleventh",  "twelfth",     "thirteenth", "fourteenth",
                                       "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth"};
constexpr const char* kOrdinalTens[10] = {"",         "",         "twentieth",  "thirtieth", "fortieth",
                                          "fiftieth", "sixtieth", "seventieth", "eightieth", "ninetieth"};

/// Letter and Roman texts grow with the number; above this they are written in decimal.
constexpr int kLongestRepeated = 32767;

/// Writes units into an optional buffer and counts them.
class Out {
 public:
  Out(uint16_t* buffer, int position) : buffer_(buffer), position_(position) {}
  void Put(int unit) {
    if (buffer_) buffer_[position_ + count_] = static_cast<uint16_t>(unit);
    ++count_;
  }
  void Put(const char* ascii) {
    while (*ascii) Put(static_cast<uint8_t>(*ascii++));
  }
  void Pair(const uint16_t (&units)[2]) {
    Put(units[0]);
    if (units[1]) Put(units[1]);
  }
  /// Decimal digits of `n` (>= 0), each mapped through `digits` (ASCII when null).
  void Decimal(int64_t n, const uint16_t* digits = nullptr) {
    char text[24];
    int length = 0;
    do text[length++] = static_cast<char>('0' + n % 10);
    while ((n /= 10) > 0);
    while (length > 0) {
      const int d = text[--length] - '0';
      Put(digits ? digits[d] : '0' + d);
    }
  }
  int Count() const { return count_; }

 private:
  uint16_t* buffer_;
  int position_;
  int count_ = 0;
};

void Roman(Out& out, int n, bool lower) {
  static constexpr struct {
    int value;
    const char* text;
  } kSteps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  for (const auto& step : kSteps) {
    for (; n >= step.value; n -= step.value)
      for (const char* c = step.text; *c; ++c) out.Put(lower ? *c + 32 : *c);
  }
}

// Words below 100: the last word in its ordinal form when asked.
void WordsBelowHundred(Out& out, int r, bool ordinal) {
  if (r < 20) return out.Put(ordinal ? kOrdinals[r] : kCardinals[r]);
  const int ones = r % 10;
  if (ones == 0) return out.Put(ordinal ? kOrdinalTens[r / 10] : kTens[r / 10]);
  out.Put(kTens[r / 10]);
  out.Put('-');
  out.Put(ordinal ? kOrdinals[ones] : kCardinals[ones]);
}

void EnglishWords(uint16_t* buffer, int position, int n, bool ordinal, Out& out) {
  if (n < 0 || n > 40000) n = 0;
  const int first = out.Count();
  if (n == 0) {
    out.Put(ordinal ? "zeroth" : "zero");
  } else {
    const int thousands = n / 1000, hundreds = n / 100 % 10, rest = n % 100;
    bool words = false;
    if (thousands) {
      WordsBelowHundred(out, thousands, false);
      out.Put(ordinal && !hundreds && !rest ? " thousandth" : " thousand");
      words = true;
    }
    if (hundreds) {
      if (words) out.Put(' ');
      out.Put(kCardinals[hundreds]);
      out.Put(ordinal && !rest ? " hundredth" : " hundred");
      words = true;
    }
    if (rest) {
      if (words) out.Put(' ');
      WordsBelowHundred(out, rest, ordinal);
    }
  }
  if (buffer) buffer[position + first] = static_cast<uint16_t>(_StdLib::upper(buffer[position + first]));
}

// Counting with units: 1 writes the unit alone, 2-9 the digit and the unit, 0 nothing.
void WithUnits(Out& out, int n, const uint16_t* digits, const uint16_t* units) {
  if (n < 0) n = 0;
  if (n >= 100000) return out.Decimal(n);  // the units end at ten thousand
  static constexpr int kPlaces[] = {10000, 1000, 100, 10};
  for (int i = 0; i < 4; ++i) {
    const int digit = n / kPlaces[i] % 10;
    if (digit == 0) continue;
    if (digit > 1) out.Put(digits[digit]);
    out.Put(units[3 - i]);
  }
  if (n % 10) out.Put(digits[n % 10]);
}

// Styles written as plain decimal digits: single ones and runs.
constexpr int kDecimalStyles[] = {0, 12, 13, 15, 16, 17, 19, 23, 58, 59, 1000, 1002};
constexpr struct { int first, last; } kDecimalStyleRuns[] = {{26, 40}, {45, 56}, {2001, 2016}};

bool IsDecimalStyle(int style) {
  for (int decimal : kDecimalStyles)
    if (style == decimal) return true;
  for (const auto& run : kDecimalStyleRuns)
    if (style >= run.first && style <= run.last) return true;
  return false;
}

}  // namespace

int _StdLib::number_format(int style, int number, uint16_t* buffer, int position) {
  Out out(buffer, position);
  const int at_least_one = number < 1 ? 1 : number;
  const int64_t not_negative = number < 0 ? 0 : number;
  if (IsDecimalStyle(style)) {
    out.Decimal(not_negative);
    return out.Count();
  }
  switch (style) {
    case 1:
    case 2:
      if (at_least_one > kLongestRepeated)
        out.Decimal(at_least_one);
      else
        Roman(out, at_least_one, style == 2);
      break;
    case 3:
    case 4:
      if (at_least_one > kLongestRepeated) {
        out.Decimal(at_least_one);
      } else {
        const int letter = (style == 3 ? 'A' : 'a') + (at_least_one - 1) % 26;
        for (int i = 0; i <= (at_least_one - 1) / 26; ++i) out.Put(letter);
      }
      break;
    case 5: {
      out.Decimal(at_least_one);
      const int last_two = at_least_one % 100, last = at_least_one % 10;
      const bool teen = last_two >= 11 && last_two <= 13;
      out.Put(teen || last == 0 || last > 3 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd");
      break;
    }
    case 6:
    case 7:
      EnglishWords(buffer, position, number, style == 7, out);
      break;
    case 10:
    case 11:
      WithUnits(out, number, kCjkDigits, kCjkUnits);
      break;
    case 42:
      WithUnits(out, number, kHangulDigits, kHangulUnits);
      break;
    case 14:
      out.Decimal(not_negative, kFullWidthDigits);
      break;
    case 18:
      if (at_least_one <= 15)
        out.Put(0x2460 + at_least_one - 1);
      else
        out.Decimal(at_least_one);
      break;
    case 20:
      out.Put(kKatakanaAiueo[(at_least_one - 1) % 46]);
      break;
    case 21:
      out.Put(kKatakanaIroha[(at_least_one - 1) % 48]);
      break;
    case 22:
      if (not_negative < 10) out.Put('0');
      out.Decimal(not_negative);
      break;
    case 24:
      out.Put(kGanada[(at_least_one - 1) % 14]);
      break;
    case 25:
      out.Put(kChosung[(at_least_one - 1) % 14]);
      break;
    case 41:
      out.Decimal(not_negative, kHangulDigits);
      break;
    case 43:
      if (number >= 1 && number <= 99) {
        if (number / 10) out.Pair(kNativeTens[number / 10 - 1]);
        if (number % 10) out.Pair(kNativeOnes[number % 10 - 1]);
      }
      break;
    case 44:
      out.Decimal(not_negative, kCjkDigits);
      break;
    case 57:
    case 512:
      out.Put("- ");
      out.Decimal(not_negative);
      out.Put(" -");
      break;
    case 3001:
      out.Put(kCycleHangul[(at_least_one - 1) % 10]);
      break;
    case 3002:
      out.Put(kCycleCjk[(at_least_one - 1) % 10]);
      break;
    default:
      break;
  }
  return out.Count();
}

int _StdLib::numtostr(char* bytes, int position, int n) {
  int64_t value = n;
  if (value < 0) {
    bytes[position++] = '-';
    value = -value;
  }
  char digits[12];
  int length = 0;
  do digits[length++] = static_cast<char>('0' + value % 10);
  while ((value /= 10) > 0);
  while (length > 0) bytes[position++] = digits[--length];
  return position;
}

int _StdLib::int2str(char* chars, int position, int n) {
  position = numtostr(chars, position, n);
  chars[position] = 0;
  return position;
}

int _StdLib::numtoletter(char* bytes, int position, uint32_t n) {
  char digits[8];
  int length = 0;
  do digits[length++] = static_cast<char>('A' + n % 26);
  while ((n /= 26) > 0);
  while (length > 0) bytes[position++] = digits[--length];
  return position;
}

namespace {

constexpr int kSignificant = 15;

/// 10^k for 0 <= k <= 19, exact.
uint64_t Pow10(int k) {
  uint64_t p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

int WriteUnsigned(char* bytes, int position, uint64_t value, int min_digits = 1) {
  char digits[24];
  int length = 0;
  do digits[length++] = static_cast<char>('0' + value % 10);
  while ((value /= 10) > 0);
  while (length < min_digits) digits[length++] = '0';
  while (length > 0) bytes[position++] = digits[--length];
  return position;
}

}  // namespace

int _StdLib::doubletostr(char* bytes, int position, double value, int decimals, bool trim) {
  if (decimals > 308) decimals = 308;
  if (decimals < 0) decimals = 0;
  if (value < 0) {
    bytes[position++] = '-';
    value = -value;
  }
  if (!(value < 1e308)) value = 0;  // also NaN and infinity
  int integer_digits = 1;
  for (double v = value; v >= 10 && integer_digits <= 308; v /= 10) ++integer_digits;

  int fraction_digits = 0;  // significant digits written after the point
  uint64_t fraction = 0;
  if (integer_digits <= kSignificant) {
    double whole = std::floor(value);
    const double rest = value - whole;
    fraction_digits = std::min(decimals, kSignificant - integer_digits);
    const uint64_t scale = Pow10(fraction_digits);
    fraction = static_cast<uint64_t>(std::floor(rest * static_cast<double>(scale) + 0.5));  // half up
    if (fraction >= scale) {
      fraction -= scale;
      whole += 1;
    }
    position = WriteUnsigned(bytes, position, static_cast<uint64_t>(whole));
  } else {
    const int zeros = integer_digits - kSignificant;
    const double unit = std::pow(10.0, zeros);
    uint64_t lead = static_cast<uint64_t>(std::floor((value + 0.5 * unit) / unit));
    int extra = 0;
    if (lead >= Pow10(kSignificant)) {
      lead /= 10;
      extra = 1;
    }
    position = WriteUnsigned(bytes, position, lead);
    for (int i = 0; i < zeros + extra; ++i) bytes[position++] = '0';
  }
  if (decimals == 0) return position;
  const int point = position;
  bytes[position++] = '.';
  if (fraction_digits > 0) position = WriteUnsigned(bytes, position, fraction, fraction_digits);
  for (int i = fraction_digits; i < decimals; ++i) bytes[position++] = '0';
  if (trim) {
    while (position > point + 1 && bytes[position - 1] == '0') --position;
    if (position == point + 1) --position;
  }
  return position;
}

}  // namespace zq
