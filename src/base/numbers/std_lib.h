// `_StdLib`: the static helpers that every reader and the drawing code share. Byte-order field
// readers and writers, block copies, counted strings, number parsing, ASCII character classes,
// angles with a sine table, colour shading, and number-to-text conversion.
//
// Nothing here fails or allocates; callers pass buffers and counts that fit.
#pragma once

#include <cstdint>

namespace zq {

class _StdLib {
 public:
  _StdLib() = delete;

  // ---- character classes of ASCII ("C" locale); nothing at or above 128 has a class

  enum CharClass : int {
    kUpper = 1,
    kLower = 2,
    kDigit = 4,
    kSpace = 8,
    kPunct = 16,
    kControl = 32,
    kBlank = 64,
    kHexDigit = 128,
  };

  /// The class bits of `ch` and-ed with `mask`; 0 above 255.
  static int isctype(int ch, int mask) { return ch >= 0 && ch < 256 ? kClasses[ch] & mask : 0; }
  static int isletter(int ch) { return isctype(ch, kUpper | kLower); }
  static int isdigit(int ch) { return ch >= '0' && ch <= '9'; }
  static int upper(int ch) { return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; }
  static int lower(int ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; }
  /// Full-width forms U+FF01-U+FF5E to their ASCII counterparts.
  static int acs(int ch) { return ch >= 0xFF01 && ch <= 0xFF5E ? ch - 0xFEE0 : ch; }

  // ---- little- and big-endian fields, byte by byte (any alignment)

  static int16_t byte2short(const uint8_t* b, int at) { return static_cast<int16_t>(byte2ushort(b, at)); }
  static uint16_t byte2ushort(const uint8_t* b, int at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
  }
  static uint16_t byte2wchar(const uint8_t* b, int at) { return byte2ushort(b, at); }
  static uint16_t byte2ushort_be(const uint8_t* b, int at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
  }
  static uint16_t byte2wchar_be(const uint8_t* b, int at) { return byte2ushort_be(b, at); }
  static int32_t byte2int(const uint8_t* b, int at) {
    return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
                                uint32_t{b[at + 3]} << 24);
  }
  static double byte2float(const uint8_t* b, int at);
  static double byte2double(const uint8_t* b, int at);
  /// 16.16 fixed point: the signed integer half at `at + 2`, the fraction at `at`.
  static double byte2fixedpoint(const uint8_t* b, int at) {
    return byte2short(b, at + 2) + byte2ushort(b, at) / 65536.0;
  }
  static void short2byte(int value, uint8_t* b, int at) {
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
  }
  static void ushort2byte(int value, uint8_t* b, int at) { short2byte(value, b, at); }
  static void int2byte(int value, uint8_t* b, int at) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  }
  /// The 32-bit RK number of spreadsheet records.
  static double rk2double(uint32_t rk);

  // ---- blocks (element counts; the "at" forms take a start index on each side)

  template <class T>
  static void Copy(T* dst, int dst_at, const T* src, int src_at, int n) {
    for (int i = 0; i < n; ++i) dst[dst_at + i] = src[src_at + i];
  }
  /// Copies from the last element to the first, so a block can move up within one buffer.
  template <class T>
  static void Move(T* dst, int dst_at, const T* src, int src_at, int n) {
    for (int i = n - 1; i >= 0; --i) dst[dst_at + i] = src[src_at + i];
  }
  template <class T>
  static void Fill(T* buffer, int at, T value, int n) {
    for (int i = 0; i < n; ++i) buffer[at + i] = value;
  }

  static void bytecpy(uint8_t* d, const uint8_t* s, int n) { Copy(d, 0, s, 0, n); }
  static void bytecpy(uint8_t* d, int da, const uint8_t* s, int sa, int n) { Copy(d, da, s, sa, n); }
  static void wcscpy(uint16_t* d, const uint16_t* s, int n) { Copy(d, 0, s, 0, n); }
  static void wcscpy(uint16_t* d, int da, const uint16_t* s, int sa, int n) { Copy(d, da, s, sa, n); }
  static void shortcpy(int16_t* d, int da, const int16_t* s, int sa, int n) { Copy(d, da, s, sa, n); }
  static void intcpy(int32_t* d, const int32_t* s, int n) { Copy(d, 0, s, 0, n); }
  static void intcpy(int32_t* d, int da, const int32_t* s, int sa, int n) { Copy(d, da, s, sa, n); }
  /// A long of the stored formats is 32 bits.
  static void longcpy(int32_t* d, int da, const int32_t* s, int sa, int n) { Copy(d, da, s, sa, n); }
  static void floatcpy(float* d, int da, const float* s, int sa, int n) { Copy(d, da, s, sa, n); }
  static void doublecpy(double* d, int da, const double* s, int sa, int n) { Copy(d, da, s, sa, n); }
  static void bytemove(uint8_t* d, int da, const uint8_t* s, int sa, int n) { Move(d, da, s, sa, n); }
  static void shortmove(int16_t* d, int da, const int16_t* s, int sa, int n) { Move(d, da, s, sa, n); }
  static void intmove(int32_t* d, int da, const int32_t* s, int sa, int n) { Move(d, da, s, sa, n); }
  static void bytefill(uint8_t* b, int at, int value, int n) { Fill(b, at, static_cast<uint8_t>(value), n); }
  static void shortfill(int16_t* b, int at, int value, int n) { Fill(b, at, static_cast<int16_t>(value), n); }
  static void wcharfill(uint16_t* b, int at, int value, int n) {
    Fill(b, at, static_cast<uint16_t>(value), n);
  }
  static void intfill(int32_t* b, int at, int value, int n) { Fill(b, at, value, n); }
  static void floatfill(float* b, int at, float value, int n) { Fill(b, at, value, n); }

  /// Copies units up to `n` or a 0 unit and terminates; answers the number copied.
  static int wcharcopy(uint16_t* dst, const uint16_t* src, int n);
  /// Copies bytes up to `max` or a 0 byte and terminates; answers the number copied.
  static int fnamecopy(char* dst, const char* src, int max);
  /// Shifts bytes [at, count) up by one and stores `byte` at `at`.
  static void byteinsertat(uint8_t* buffer, int count, int at, int byte);
  /// Moves the elements after `index` down to start at `to`.
  static void byteremove(uint8_t* buffer, int count, int to, int index);
  static void intremove(int32_t* buffer, int count, int to, int index);
  /// The index of `key` in an ascending array, or -1.
  static int sort_intfind(const int32_t* values, int count, int key);
  /// Inserts `key` into an ascending array with room for one more; answers its index.
  static int sort_intinsert(int32_t* values, int count, int key);

  // ---- counted strings

  static int charlen(const char* s, int max) { return CountTo(s, 0, max); }
  static int charlen(const char* s, int at, int max) { return CountTo(s, at, max); }
  static int wcharlen(const uint16_t* s, int max) { return CountTo(s, 0, max); }
  static int wcharlen(const uint16_t* s, int at, int max) { return CountTo(s, at, max); }
  static int fnamelen(const char* s, int max) { return CountTo(s, 0, max); }
  static int fnamelen(const char* s, int at, int max) { return CountTo(s, at, max); }
  /// 0 when `n` bytes are equal, else the difference of the first unequal pair.
  static int bytecmp(const uint8_t* a, const uint8_t* b, int n) { return bytecmp(a, 0, b, n); }
  static int bytecmp(const uint8_t* a, int at, const uint8_t* b, int n);
  static int wcharcmp(const uint16_t* a, const uint16_t* b, int n);
  /// The index (from `at`) of `byte` among `n` bytes, stopping at a 0 byte; -1 when absent.
  static int findchr(const uint8_t* bytes, int at, int n, int byte);
  static const uint16_t* unicodestrchr(const uint16_t* s, int unit);
  /// The first `unit` outside quotes; a doubled quote inside quotes stands for one.
  static const uint16_t* findunquoted(const uint16_t* s, int unit, int quote);
  static uint32_t hashkey(const uint8_t* bytes, int at, int n);
  static uint32_t hashkey(const uint16_t* units, int at, int n);

  // ---- numbers

  /// A sign, then only digits over the `n` characters; `fallback` at the first other character.
  static int str2int(const uint16_t* s, int at, int n, int fallback);
  static int str2int(const uint8_t* s, int at, int n, int fallback);
  static int str2hex(const uint8_t* s, int at, int n, int fallback);
  /// The decimal number at `at` within `n` characters; 0 for a text without digits.
  static double str2double(const uint8_t* s, int at, int n);
  static double str2double(const uint16_t* s, int at, int n);
  /// The parser behind both: spaces and tabs, a sign, digits, a fraction, an exponent (applied
  /// one power at a time, but never beyond 0 or infinity). `*end` (when given) receives the index
  /// after the number, or after the spaces and sign when there were no digits.
  template <class T>
  static double ParseDecimal(const T* s, int at, int n, int* end);
  /// `value` times ten to the `exponent` (divided with `down`), one power at a time and never
  /// beyond 0 or infinity, so that a document's huge exponent costs little.
  static double ScaleByTen(double value, int exponent, bool down) {
    return down ? ScaleBy(value, exponent, [](double v) { return v / 10; })
                : ScaleBy(value, exponent, [](double v) { return v * 10; });
  }
  /// The same, but a negative exponent multiplies by 0.1 once per unit: the decimal parser's
  /// arithmetic, whose last bits the engine's stored and compared numbers depend on.
  static double ScaleByTenths(double value, int exponent, bool down) {
    return down ? ScaleBy(value, exponent, [](double v) { return v * 0.1; })
                : ScaleBy(value, exponent, [](double v) { return v * 10; });
  }
  static int ciphercnt(int n);
  static double cipher_value(double base, int count);
  static int double2int(double x);
  static double distance(double x1, double y1, double x2, double y2);

  // ---- angles: degrees, or tenths of a degree in the exp_ forms; clockwise in y-down space

  static int angle(int degrees);
  static int exp_angle(int tenths);
  /// sin(-a) by table.
  static double exp_angle2sin(int tenths);
  static double exp_angle2cos(int tenths);
  static double angle2sin(int degrees) { return exp_angle2sin(degrees * 10); }
  static double angle2cos(int degrees) { return exp_angle2cos(degrees * 10); }
  static double exp_radian(int tenths);
  /// The direction from (x1, y1) to (x2, y2): 0 pointing up, turning clockwise.
  static int get_exp_angle(int x1, int y1, int x2, int y2);
  static int line_x_point(int x1, int y1, int x2, int y2, int y);
  static int line_y_point(int x1, int y1, int x2, int y2, int x);
  /// The table: sin(k / 10 degrees) for k = 0..900.
  static double sine(int k) { return kSine[k]; }

  // ---- colours 0x00BBGGRR

  /// A rounded v / 255 for products of two bytes.
  static int div255(int v) { return (v + (v >> 8) + 128) >> 8; }
  static uint32_t GrayColor(uint32_t colour, int factor);
  static uint32_t DarkColor(uint32_t colour) { return GrayColor(colour, 192); }
  static uint32_t LightColor(uint32_t colour) { return GrayColor(colour, 290); }

  // ---- numbers to text; plain ASCII or UTF-16, no locale ("." point, "," groups)

  /// The text of `number` in a list or page numbering style, written as UTF-16 from `position`
  /// without a terminator; answers its length. A null buffer only measures.
  static int number_format(int style, int number, uint16_t* buffer, int position);
  /// Decimal text of `n` from `position`; answers the position after it.
  static int numtostr(char* bytes, int position, int n);
  /// The same, followed by a 0 byte that is not counted.
  static int int2str(char* chars, int position, int n);
  /// `n` (unsigned) in base 26 with A-Z as digits: 0 is A, 26 is BA.
  static int numtoletter(char* bytes, int position, uint32_t n);
  /// Fixed-point text with `decimals` places (15 significant digits, half up); `trim` drops
  /// trailing fraction zeros and a bare point. Answers the position after the text.
  static int doubletostr(char* bytes, int position, double value, int decimals, bool trim);
  /// The longest text `doubletostr` writes.
  static constexpr int kMaxDoubleText = 1 + 309 + 1 + 308 + 1;

 private:
  template <class T>
  static int CountTo(const T* s, int at, int max) {
    int n = 0;
    while (n < max && s[at + n] != 0) ++n;
    return n;
  }
  template <class T>
  static int ParseInt(const T* s, int at, int n, int fallback);
  template <class Step>
  static double ScaleBy(double value, int count, Step step) {
    for (int k = 0; k < count && value != 0 && value - value == 0; ++k) value = step(value);
    return value;
  }

  static const uint8_t kClasses[256];
  static const double kSine[901];
};

}  // namespace zq

// ---- the decimal parser, over bytes or UTF-16 units

#include "base/limits.h"

namespace zq {

template <class T>
double _StdLib::ParseDecimal(const T* s, int at, int n, int* end) {
  int i = at;
  const int stop = n < 0 ? at : (n > INT32_MAX - at ? INT32_MAX : at + n);
  auto ch = [&](int k) { return k < stop ? static_cast<int>(s[k]) : 0; };
  while (ch(i) == ' ' || ch(i) == '\t') ++i;
  double sign = 1;
  if (ch(i) == '+' || ch(i) == '-') sign = ch(i++) == '-' ? -1 : 1;
  const int after_sign = i;
  double value = 0;
  bool digits = false;
  for (; isdigit(ch(i)); ++i, digits = true) value = value * 10 + (ch(i) - '0');
  if (ch(i) == '.') {
    ++i;
    double weight = 0.1;
    for (; isdigit(ch(i)); ++i, digits = true, weight *= 0.1) value += (ch(i) - '0') * weight;
  }
  if (!digits) {
    if (end) *end = after_sign;
    return 0;
  }
  if (ch(i) == 'e' || ch(i) == 'E') {
    ++i;
    bool negative = false;
    if (ch(i) == '+' || ch(i) == '-') negative = ch(i++) == '-';
    int exponent = 0;
    for (; isdigit(ch(i)); ++i)
      if (exponent < limits::kDecimalExponent) exponent = exponent * 10 + (ch(i) - '0');
    value = ScaleByTenths(value, exponent, negative);
  }
  if (end) *end = i;
  return value * sign;
}

}  // namespace zq
