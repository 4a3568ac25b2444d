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

 private:
  static const uint8_t kClasses[256];
};

}  // namespace zq
