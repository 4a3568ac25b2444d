// HWP 2.x/3.0 character codes to UTF-16. Hangul codes carry three 5-bit jamo fields in the Johab
// arrangement and are composed; the others go through the generated tables. Of the format's own
// tables only the private characters known here are mapped (to U+E000 and on, by their record);
// its old-Hangul jamo, its extra symbols and the Chinese variant pairs are not known, and those
// codes give U+25A0, as every code without a mapping does.
#include "base/codepages/codepage.h"
#include "base/codepages/tables.h"

namespace zq {
namespace {

constexpr uint16_t kUnknown = 0x25A0;
constexpr int kNone = -1;    // a field value that is no modern jamo
constexpr int kSymbol = -2;  // the medial values that mark a symbol code
constexpr int kFill = 95;    // the initial "fill": no initial consonant

// Johab field values to jamo numbers.
constexpr int Initial(int field) {
  return field == 1 ? kFill : field >= 2 && field <= 20 ? field - 2 : kNone;
}
constexpr int Medial(int field) {
  if (field == 0 || field == 1 || field == 8 || field == 9) return kSymbol;
  if (field == 2) return 0;
  if (field >= 3 && field <= 7) return field - 2;
  if (field >= 10 && field <= 15) return field - 4;
  if (field >= 18 && field <= 23) return field - 6;
  if (field >= 26 && field <= 29) return field - 8;
  return kNone;
}
constexpr int Final(int field) {
  if (field == 1) return 0;
  if (field >= 2 && field <= 17) return field - 1;
  if (field >= 19 && field <= 29) return field - 2;
  return kNone;
}

// Private characters: the record of the format's private-use table that holds a code, shown as
// U+E000 plus the record's number.
struct PrivateCode {
  uint16_t code, record;
};
constexpr PrivateCode kPrivate[] = {{0x8468, 188}};

uint16_t Private(uint16_t code) {
  for (const PrivateCode& p : kPrivate)
    if (p.code == code) return static_cast<uint16_t>(0xE000 + p.record);
  return kUnknown;
}

uint16_t Hangul(uint16_t code) {
  const int i = Initial((code >> 10) & 31), m = Medial((code >> 5) & 31), f = Final(code & 31);
  if (m == kSymbol || i == kNone || m == kNone || f == kNone) return Private(code);
  if (i <= 18 && m >= 1 && f >= 0) return static_cast<uint16_t>(0xAC00 + i * 588 + (m - 1) * 28 + f);
  if (i <= 18 && m == 0 && f == 0) return static_cast<uint16_t>(0x1100 + i);
  if (i == kFill && f == 0 && m >= 1) return static_cast<uint16_t>(0x1160 + m);
  if (i == kFill && m == 0 && f >= 1) return static_cast<uint16_t>(0x11A7 + f);
  return Private(code);  // old Hangul and incomplete syllables
}

uint16_t Convert(uint16_t code) {
  if (code < codepages::kHwpGeneralCount) return codepages::kHwpGeneral[code];
  if (code < 0x4000) return kUnknown;
  if (code < 0x8000) {
    const int index = code - 0x4000;
    return index < codepages::kHwpHanjaCount ? codepages::kHwpHanja[index] : kUnknown;
  }
  return Hangul(code);
}

}  // namespace

int ext_hstr_2_unistr(const uint16_t* codes, int length, uint16_t* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  for (int i = 0; i < capacity; ++i) out[i] = 0;
  if (!codes) return 0;
  int written = 0;
  for (int i = 0; (length < 0 || i < length) && written < capacity - 1; ++i) {
    if (codes[i] == 0) break;
    out[written++] = Convert(codes[i]);
  }
  return written;
}

}  // namespace zq
