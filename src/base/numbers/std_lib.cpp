#include "base/numbers/std_lib.h"

#include <cstring>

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
  if (ch > 32 && ch < 127 && !(bits & (_StdLib::kUpper | _StdLib::kLower | _StdLib::kDigit)))
    bits |= _StdLib::kPunct;
  return bits;
}

struct ClassTable {
  uint8_t bits[256];
  constexpr ClassTable() : bits() {
    for (int ch = 0; ch < 128; ++ch) bits[ch] = ClassOf(ch);
  }
};

}  // namespace

constexpr ClassTable kClassTable;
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
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[at + i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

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
