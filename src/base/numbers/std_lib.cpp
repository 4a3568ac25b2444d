/*
 * Implements the shared helpers for decoding stored numbers, editing and searching caller-owned
 * arrays, parsing text, and computing angles, line points and colours. The functions hold no
 * state: they work on the caller's buffers and two constant tables, the character classes and a
 * quarter wave of sines. Buffer sizes are not checked, so room for terminators and inserted
 * elements is the caller's duty. Integer results taken from doubles pass through `Saturate`, which
 * truncates and clamps.
 */
#include "base/numbers/std_lib.h"

#include <cmath>
#include <cstring>

#include "base/numbers/saturate.h"

namespace zq {
namespace {

constexpr uint8_t ClassOf(int ch) {
  uint8_t bits = 0;
  if (ch >= 'A' && ch <= 'Z') bits |= _StdLib::kUpper;
  if (ch >= 'a' && ch <= 'z') bits |= _StdLib::kLower;
  if (ch >= '0' && ch <= '9') bits |= _StdLib::kDigit | _StdLib::kHexDigit;
  if ((ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f')) bits |= _StdLib::kHexDigit;
  if ((ch >= 9 && ch <= 13) || ch == 32) bits |= _StdLib::kSpace;
  if (ch == 32) bits |= _StdLib::kBlank;
  if (ch < 32 || ch == 127) bits |= _StdLib::kControl;
  // Must come after the letter and digit tests, because punctuation is whatever printable
  // character they left unmarked.
  if (ch > 32 && ch < 127 && !(bits & (_StdLib::kUpper | _StdLib::kLower | _StdLib::kDigit)))
    bits |= _StdLib::kPunct;
  return bits;
}

// Filled at compile time; entries from 128 up stay 0, which gives non-ASCII values no class.
struct ClassTable {
  uint8_t bits[256];
  constexpr ClassTable() : bits() {
    for (int ch = 0; ch < 128; ++ch) bits[ch] = ClassOf(ch);
  }
};

}  // namespace

constexpr ClassTable kClassTable;
// Sixteen rows of eight cover 0 to 127, and the remaining elements are zero-initialised.
const uint8_t _StdLib::kClasses[256] = {
#define ZQ_ROW(r)                                                                                     \
  kClassTable.bits[r + 0], kClassTable.bits[r + 1], kClassTable.bits[r + 2], kClassTable.bits[r + 3], \
      kClassTable.bits[r + 4], kClassTable.bits[r + 5], kClassTable.bits[r + 6], kClassTable.bits[r + 7]
    ZQ_ROW(0),  ZQ_ROW(8),  ZQ_ROW(16), ZQ_ROW(24), ZQ_ROW(32), ZQ_ROW(40),  ZQ_ROW(48),  ZQ_ROW(56),
    ZQ_ROW(64), ZQ_ROW(72), ZQ_ROW(80), ZQ_ROW(88), ZQ_ROW(96), ZQ_ROW(104), ZQ_ROW(112), ZQ_ROW(120),
#undef ZQ_ROW
};

double _StdLib::byte2float(const uint8_t* b, int at) {
  const uint32_t bits = static_cast<uint32_t>(byte2int(b, at));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double _StdLib::byte2double(const uint8_t* b, int at) {
  uint64_t bits = 0;
  // Starts at the highest byte, so the stored order is little-endian whatever the host uses.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[at + i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Bit 1 selects an integer and bit 0 a division by 100. 49383 is 12345 * 4 + 3, so both are set
// and the result is 123.45. Without bit 1 the upper 30 bits are the top of a double whose other
// bits are 0: 0x3FF00000 gives 1.
double _StdLib::rk2double(uint32_t rk) {
  double value;
  if (rk & 2) {
    value = static_cast<int32_t>(rk) >> 2;  // a signed 30-bit integer
  } else {
    const uint64_t bits = uint64_t{rk & 0xFFFFFFFCu} << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return rk & 1 ? value / 100 : value;
}

}  // namespace zq

namespace zq {

const double _StdLib::kSine[901] = {
#include "base/numbers/sine_table.inc"
};

int _StdLib::wcharcopy(uint16_t* dst, const uint16_t* src, int n) {
  // With no room asked for, nothing is written, not even the terminator. Otherwise `dst` needs n +
  // 1 units.
  if (n <= 0) return 0;
  int i = 0;
  for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
  return i;
}

int _StdLib::fnamecopy(char* dst, const char* src, int max) {
  int i = 0;
  for (; i < max && src[i] != 0; ++i) dst[i] = src[i];
  // Written even when `max` is 0, so `dst` needs max + 1 bytes.
  dst[i] = 0;
  return i;
}

void _StdLib::byteinsertat(uint8_t* buffer, int count, int at, int byte) {
  // Runs from the end so that no byte is overwritten before it has moved; the buffer needs room
  // for count + 1.
  for (int i = count - 1; i >= at; --i) buffer[i + 1] = buffer[i];
  buffer[at] = static_cast<uint8_t>(byte);
}

void _StdLib::byteremove(uint8_t* buffer, int count, int to, int index) {
  // With `to` equal to `index` one element goes; a smaller `to` drops everything from `to` through
  // `index`. The caller must lower its own count.
  for (int from = index + 1; from < count; ++from, ++to) buffer[to] = buffer[from];
}

void _StdLib::intremove(int32_t* buffer, int count, int to, int index) {
  for (int from = index + 1; from < count; ++from, ++to) buffer[to] = buffer[from];
}

namespace {

// The halving search of the sorted int helpers: a lower bound, or the index of an exact hit.
int HalveTo(const int32_t* values, int count, int key, bool* hit) {
  *hit = false;
  int lo = 0, hi = count - 1;
  while (hi > lo) {
    const int step = (hi - lo) / 2;
    // Two candidates are left and neither need have been compared with the key, so callers go on
    // from `lo`. In {10, 20, 30} a search for 30 stops at index 1, and `sort_intfind` finds it at
    // 2.
    if (step == 0) break;
    const int mid = lo + step;
    if (values[mid] == key) {
      *hit = true;
      return mid;
    }
    if (key < values[mid])
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

}  // namespace

int _StdLib::sort_intfind(const int32_t* values, int count, int key) {
  if (count <= 0) return -1;
  bool hit;
  const int lo = HalveTo(values, count, key, &hit);
  if (hit) return lo;
  for (int i = lo; i < count && i < lo + 5; ++i)
    if (values[i] == key) return i;
  return -1;
}

int _StdLib::sort_intinsert(int32_t* values, int count, int key) {
  int lo = 0;
  if (count > 0) {
    bool hit;
    lo = HalveTo(values, count, key, &hit);  // an equal key only moves the lower bound up
  }
  // Steps past equal values, so a duplicate goes after them: 20 into {10, 20, 20, 30} lands at
  // index 3.
  int at = lo;
  while (at < count && values[at] <= key) ++at;
  for (int i = count; i > at; --i) values[i] = values[i - 1];
  values[at] = key;
  return at;
}

int _StdLib::bytecmp(const uint8_t* a, int at, const uint8_t* b, int n) {
  for (int i = 0; i < n; ++i)
    if (a[at + i] != b[i]) return a[at + i] - b[i];
  return 0;
}

int _StdLib::wcharcmp(const uint16_t* a, const uint16_t* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
    if (a[i] == 0) return 0;
  }
  return 0;
}

int _StdLib::findchr(const uint8_t* bytes, int at, int n, int byte) {
  // The 0 byte ends the search before it is compared, so looking for 0 gives -1.
  for (int i = 0; i < n && bytes[at + i] != 0; ++i)
    if (bytes[at + i] == byte) return i;
  return -1;
}

const uint16_t* _StdLib::unicodestrchr(const uint16_t* s, int unit) {
  if (!s) return nullptr;
  for (; *s; ++s)
    if (*s == unit) return s;
  return nullptr;
}

const uint16_t* _StdLib::findunquoted(const uint16_t* s, int unit, int quote) {
  if (!s) return nullptr;
  bool quoted = false;
  for (; *s; ++s) {
    if (quoted) {
      if (*s != quote) continue;
      // Reading `s[1]` stays within the string, since `*s` is not the terminator. An unclosed
      // quote hides the rest, and the answer is then null.
      if (s[1] == quote)
        ++s;  // a doubled quote stands for one and stays inside
      else
        quoted = false;
    } else if (*s == quote) {
      quoted = true;
    } else if (*s == unit) {
      return s;
    }
  }
  return nullptr;
}

uint32_t _StdLib::hashkey(const uint8_t* bytes, int at, int n) {
  uint32_t h = 0;
  // Wraps modulo 2^32. Each step moves earlier elements up four bits, so only the last eight
  // influence the result; "AB" gives 65 * 16 + 66 = 1106.
  for (int i = 0; i < n; ++i) h = h * 16 + bytes[at + i];
  return h;
}

uint32_t _StdLib::hashkey(const uint16_t* units, int at, int n) {
  uint32_t h = 0;
  for (int i = 0; i < n; ++i) h = h * 16 + units[at + i];
  return h;
}

template <class T>
int _StdLib::ParseInt(const T* s, int at, int n, int fallback) {
  if (n <= 0) return 0;  // no characters, so none that is not a digit; nothing outside is read
  int i = 0;
  bool negative = false;
  if (s[at] == '+' || s[at] == '-') negative = s[at + i++] == '-';
  uint32_t value = 0;
  for (; i < n; ++i) {
    const int ch = s[at + i];
    if (!isdigit(ch)) return fallback;
    value = value * 10 + static_cast<uint32_t>(ch - '0');
  }
  // Accumulating and negating unsigned avoids signed overflow, so "-2147483648" parses exactly and
  // longer numbers wrap. A lone sign gives 0.
  return static_cast<int>(negative ? 0u - value : value);
}

int _StdLib::str2int(const uint16_t* s, int at, int n, int fallback) { return ParseInt(s, at, n, fallback); }
int _StdLib::str2int(const uint8_t* s, int at, int n, int fallback) { return ParseInt(s, at, n, fallback); }

int _StdLib::str2hex(const uint8_t* s, int at, int n, int fallback) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    const int ch = s[at + i];
    int digit;
    if (isdigit(ch))
      digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      digit = ch - 'A' + 10;
    else
      return fallback;
    // Past eight digits the earliest ones shift out, and "FFFFFFFF" gives -1.
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return static_cast<int>(value);
}

// Stops quietly at the first character that does not fit: "12abc" gives 12, where `str2int` would
// answer its fallback.
double _StdLib::str2double(const uint8_t* s, int at, int n) { return ParseDecimal(s, at, n, nullptr); }
double _StdLib::str2double(const uint16_t* s, int at, int n) { return ParseDecimal(s, at, n, nullptr); }

int _StdLib::ciphercnt(int n) {
  int digits = 1;
  for (int64_t v = n; v >= 10; v /= 10) ++digits;
  return digits;
}

double _StdLib::cipher_value(double base, int count) {
  double value = 1.0;
  int i = 0;
  // The difference is 0 only for finite values, so the loop ends at infinity or NaN.
  for (; i < count && value - value == 0 && value != 0; ++i) value *= base;
  // Once infinite or zero only the sign can change: a negative base flips it for each
  // multiplication left, so a huge count still ends at once.
  if (i < count && base < 0 && (count - i) % 2 == 1 && value == value) value = -value;
  return value;
}

int _StdLib::double2int(double x) { return Saturate<int32_t>(x); }

double _StdLib::distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

int _StdLib::angle(int degrees) {
  const int64_t a = degrees;
  // The outer remainder turns 360 into 0 for inputs such as -360; -90 gives 270. The 64-bit copy
  // lets the lowest int be negated.
  return static_cast<int>(a < 0 ? (360 - (-a) % 360) % 360 : a % 360);
}

int _StdLib::exp_angle(int tenths) {
  const int64_t a = tenths;
  return static_cast<int>(a < 0 ? (3600 - (-a) % 3600) % 3600 : a % 3600);
}

double _StdLib::exp_angle2sin(int tenths) {
  // Negates the angle, then folds it into the table's 0 to 900. For 300 tenths `t` is 3300, which
  // reads -kSine[300], or -0.5.
  const int t = exp_angle(3600 - exp_angle(tenths));
  if (t <= 900) return kSine[t];
  if (t <= 1800) return kSine[1800 - t];
  if (t <= 2700) return -kSine[t - 1800];
  return -kSine[3600 - t];
}

double _StdLib::exp_angle2cos(int tenths) {
  const int t = exp_angle(3600 - exp_angle(tenths));
  if (t <= 900) return kSine[900 - t];
  if (t <= 1800) return -kSine[t - 900];
  if (t <= 2700) return -kSine[2700 - t];
  return kSine[t - 2700];
}

double _StdLib::exp_radian(int tenths) { return tenths * 3.14159265358979323846 / 1800; }

int _StdLib::get_exp_angle(int x1, int y1, int x2, int y2) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  if (dx == 0 && dy == 0) return 0;
  int f;
  if (dx == 0)
    f = dy > 0 ? 900 : 2700;
  else
    f = Saturate<int32_t>(std::atan(dy / dx) * 1800 / 3.14159265358979323846) + (dx < 0 ? 1800 : 0);
  return exp_angle(f + 900);
}

int _StdLib::line_x_point(int x1, int y1, int x2, int y2, int y) {
  // The inverse slope, x per y. From (0, 0) to (10, 20), y = 5 gives 2.5, truncated to 2. A
  // horizontal line would divide by zero, so it takes slope 1 instead.
  const double slope = x1 == x2   ? 0
                       : y1 == y2 ? 1
                                  : (static_cast<double>(x2) - x1) / (static_cast<double>(y2) - y1);
  return Saturate<int32_t>(x1 + (static_cast<double>(y) - y1) * slope);
}

int _StdLib::line_y_point(int x1, int y1, int x2, int y2, int x) {
  const double slope = x1 == x2   ? 1
                       : y1 == y2 ? 0
                                  : (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
  return Saturate<int32_t>(y1 + (static_cast<double>(x) - x1) * slope);
}

uint32_t _StdLib::GrayColor(uint32_t colour, int factor) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // Factors above 255 brighten and can exceed a byte, hence the clamp: with 290, 200 becomes 227
    // and 250 becomes 284, cut to 255. The top byte of the result is 0.
    int64_t channel = int64_t((colour >> shift) & 0xFF) * factor / 255;
    if (channel < 0) channel = 0;
    if (channel > 255) channel = 255;
    out |= static_cast<uint32_t>(channel) << shift;
  }
  return out;
}

}  // namespace zq
