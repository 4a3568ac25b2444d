/*
 * Turns blocks of encoded bytes into UTF-16 units. Appending to a run and handing back the units
 * both go through ConvertUnits, which empties the shared unit buffer and calls the class's Decode;
 * Decode sends its units through Push, which applies the line-end and control rules. Decode may
 * take fewer bytes than offered, when the buffer fills or a block cuts a character, so the caller
 * must go on from the returned position. A pending carriage return is carried from call to call,
 * so the blocks of one text must come in order through one converter.
 */
#include "base/codepages/charset_convert.h"

#include "base/codepages/codepage.h"

namespace zq {
namespace {

constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kTab = 9;
constexpr uint16_t kReplacement = 0xFFFD;
constexpr int kRunCapacity = 4096;

template <class T>
Owned<_CHARSET_CONVERT> MakeConverter(void* app, int substitute, int* err) {
  return Make<T>(app, err, substitute);
}

int Base64Value(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 63;  // anything else inside a run counts as the last value
}

}  // namespace

Owned<_CHARSET_CONVERT> _CHARSET_CONVERT::New(void* app, int codepage, int substitute, int* err) {
  // A code page without a table falls to the default below and is read as plain bytes, even 1361,
  // which ext_bytestr_2_unistr can decode without one.
  if (ext_support_codepage(codepage) || ext_has_codepage_table(codepage)) {
    Owned<_CHARSET_CONVERT> converter = MakeConverter<_UNI_CONVERT>(app, substitute, err);
    // Must come before any conversion: the member starts at -1, for which there is no table.
    if (converter) static_cast<_UNI_CONVERT*>(converter.get())->SetCodepage(codepage);
    return converter;
  }
  switch (codepage) {
    case CODEPAGE_UTF16LE:
      return MakeConverter<_UNICODE_LE_CONVERT>(app, substitute, err);
    case CODEPAGE_UTF16BE:
      return MakeConverter<_UNICODE_BE_CONVERT>(app, substitute, err);
    case CODEPAGE_UTF7:
      return MakeConverter<_UTF7_CONVERT>(app, substitute, err);
    case CODEPAGE_UTF8:
      return MakeConverter<_UTF8_CONVERT>(app, substitute, err);
    default:
      return MakeConverter<_ASCII_CONVERT>(app, substitute, err);
  }
}

void _CHARSET_CONVERT::Construct(int substitute, int* err) {
  units_ = static_cast<uint16_t*>(ext_alloc(app(), (kUnits + 1) * sizeof(uint16_t)));
  if (!units_) return Fail(err, ERR_NO_MEMORY);
  substitute_ = static_cast<uint16_t>(substitute);
}

void _CHARSET_CONVERT::destruct() {
  ext_free(app(), units_);
  units_ = nullptr;
}

Owned<_TEXT_STR> _CHARSET_CONVERT::Create_String(int* err) {
  Owned<_TEXT_STR> run = _TEXT_STR::New(app(), _TEXT_STR::kUnicode, err);
  if (run) run->SetSize(kRunCapacity, err);
  if (*err) run.reset();
  return run;
}

// Units beyond the buffer's end are dropped silently, so Decode has to watch Room or limit the
// bytes it takes. With the rules on, 0D 0A stores one line feed and 0D 0D 0A stores two.
void _CHARSET_CONVERT::Push(uint16_t unit, bool rules) {
  if (count_ >= kUnits) return;
  if (!rules) {
    after_cr_ = false;
    units_[count_++] = unit;
    return;
  }
  if (unit == kLineFeed && after_cr_) {
    after_cr_ = false;
    return;
  }
  // The flag is taken from the unit as it arrived, before the carriage return is rewritten as a
  // line feed.
  after_cr_ = unit == kCarriageReturn;
  if (after_cr_) {
    unit = kLineFeed;
  } else if (unit < 32 && unit != kTab && unit != kLineFeed) {
    unit = substitute_;
  }
  units_[count_++] = unit;
}

int _CHARSET_CONVERT::Convert(const uint8_t* bytes, int position, int available, bool last, _TEXT_STR* run,
                              int* err) {
  *err = ERR_OK;
  if (!bytes || !run || available <= 0) return position;
  const uint16_t* units = nullptr;
  int count = 0;
  bool wide = false;
  const int next = ConvertUnits(bytes, position, available, last, &units, &count, &wide);
  if (count > 0) run->AddUniStr(units, 0, err, count);
  return next;
}

int _CHARSET_CONVERT::ConvertUnits(const uint8_t* bytes, int position, int available, bool last,
                                   const uint16_t** units, int* count, bool* wide) {
  *units = units_;
  *count = 0;
  *wide = false;
  if (!bytes || available <= 0) return position;
  count_ = 0;
  // A carriage return that ended the last call still swallows a line feed that starts this one;
  // when this call takes nothing, it stays pending.
  const int taken = Decode(bytes + position, available, last);
  *count = count_;
  for (int i = 0; i < count_ && !*wide; ++i) *wide = units_[i] > 0xFF;
  return position + taken;
}

// ---- table code pages

int _UNI_CONVERT::Decode(const uint8_t* bytes, int available, bool last) {
  int count = available < kUnits ? available : kUnits;
  // The last bytes are taken whole if they fit, so a lead byte alone at the end of the text is
  // decoded as unconvertible instead of waiting for a partner.
  if (!(last && available <= kUnits)) {
    count = ext_bytestr_2_unistr_ablelen(codepage_, bytes, 0, count);
    // Nothing at the front converts. With more than 2 bytes at hand the first is not just waiting
    // for its partner, so it is taken alone to keep the conversion moving; with 1 or 2 the call
    // waits for more.
    if (count <= 0) count = available > 2 ? 1 : 0;
  }
  if (count <= 0) return 0;
  uint16_t decoded[kUnits + 1];
  const int n = ext_bytestr_2_unistr(codepage_, bytes, count, decoded, kUnits, substitute_);
  for (int i = 0; i < n; ++i) Push(decoded[i]);
  return count;
}

// ---- UTF-16

int _UNICODE_LE_CONVERT::Start_Convert(const uint8_t* bytes, int start, int end) {
  return end - start >= 2 && bytes[start] == 0xFF && bytes[start + 1] == 0xFE ? start + 2 : start;
}

int _UNICODE_LE_CONVERT::Decode(const uint8_t* bytes, int available, bool last) {
  int count = available < 2 * kUnits ? available : 2 * kUnits;
  // A unit split between blocks is left for the next call: of 7 bytes, 6 are taken and give 3
  // units. A single byte takes nothing, even when `last` is set.
  count &= ~1;
  for (int i = 0; i < count; i += 2) Push(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
  return count;
}

int _UNICODE_BE_CONVERT::Start_Convert(const uint8_t* bytes, int start, int end) {
  return end - start >= 2 && bytes[start] == 0xFE && bytes[start + 1] == 0xFF ? start + 2 : start;
}

int _UNICODE_BE_CONVERT::Decode(const uint8_t* bytes, int available, bool last) {
  int count = available < 2 * kUnits ? available : 2 * kUnits;
  count &= ~1;
  for (int i = 0; i < count; i += 2) Push(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]));
  return count;
}

// ---- UTF-8

int _UTF8_CONVERT::Start_Convert(const uint8_t* bytes, int start, int end) {
  return end - start >= 3 && bytes[start] == 0xEF && bytes[start + 1] == 0xBB && bytes[start + 2] == 0xBF
             ? start + 3
             : start;
}

int _UTF8_CONVERT::Decode(const uint8_t* bytes, int available, bool last) {
  const int limit = available < kUnits ? available : kUnits;
  int i = 0;
  // Two places must be free because a character beyond U+FFFF pushes a surrogate pair, and Push
  // would drop the half that did not fit.
  while (i < limit && Room() >= 2) {
    const uint8_t lead = bytes[i];
    int extra;
    uint32_t code;
    if (lead < 0x80) {
      Push(lead);
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      code = lead & 0x07;
    } else {
      Push(kReplacement);
      ++i;
      continue;
    }
    // Counted against `available`, not `limit`: a sequence may start just below the limit and end
    // past it.
    const int present = available - i - 1 < extra ? available - i - 1 : extra;
    bool valid = true;
    for (int k = 1; k <= present && valid; ++k) {
      valid = (bytes[i + k] & 0xC0) == 0x80;
      // E2 82 AC starts as 2, becomes 0x82 and then 0x20AC, the euro sign.
      code = code << 6 | (bytes[i + k] & 0x3F);
    }
    if (valid && present < extra) {
      if (!last) break;  // the next call has the rest of the sequence
      i += 1 + present;  // cut by the end of the text: nothing to show for it
      continue;
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are no characters.
    if (valid && ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
                  (code >= 0xD800 && code <= 0xDFFF))) {
      valid = false;
    }
    if (!valid) {
      Push(kReplacement);
      // Only the lead byte is skipped, so what follows is tried afresh: E2 28 gives U+FFFD and
      // then "(".
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and whose lower bits 0x200 give
      // DE00.
      code -= 0x10000;
      Push(static_cast<uint16_t>(0xD800 + (code >> 10)));
      Push(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      Push(static_cast<uint16_t>(code));
    }
    i += extra + 1;
  }
  return i;
}

// ---- UTF-7

int _UTF7_CONVERT::Decode(const uint8_t* bytes, int available, bool last) {
  const int limit = available < kUnits ? available : kUnits;
  int i = 0;
  while (i < limit && Room() > 0) {
    if (bytes[i] != '+') {
      Push(bytes[i++]);
      continue;
    }
    int end = i + 1;
    while (end < available && bytes[end] != '-') ++end;
    if (end >= available) {
      if (!last) break;  // the run may end in the next block
      // At the end of the text a "+" with no closing "-" stands for itself, and the bytes after it
      // are read as plain characters.
      Push('+');
      ++i;
      continue;
    }
    // A run at the very start of a call is not put off, since the next call would have no more
    // room and conversion would stall.
    if (end - i > Room() && i > 0) break;  // the run's units might not fit: next call
    if (end == i + 1) {                    // "+-" is a plus sign
      Push('+');
      i = end + 1;
      continue;
    }
    // The accumulator keeps every bit shifted in (the oldest fall off the top); a unit is the top
    // 16 pending bits, and 8 or more bits left at the end of the run give its low 16 bits.
    uint32_t bits = 0;
    int pending = 0;
    for (int k = i + 1; k < end && Room() > 0; ++k) {
      // For "+AGE-" the values 0, 6 and 4 make 388 with 18 bits pending; shifting out the lowest 2
      // gives 97, the letter "a".
      bits = bits << 6 | static_cast<uint32_t>(Base64Value(bytes[k]));
      pending += 6;
      if (pending >= 16) {
        pending -= 16;
        // Units from a run bypass the rules, so a control character encoded in one is stored as it
        // is.
        Push(static_cast<uint16_t>((bits >> pending) & 0xFFFF), false);
      }
    }
    if (pending >= 8) Push(static_cast<uint16_t>(bits & 0xFFFF), false);
    i = end + 1;
  }
  return i;
}

// ---- bytes

Owned<_TEXT_STR> _ASCII_CONVERT::Create_String(int* err) {
  Owned<_TEXT_STR> run = _TEXT_STR::New(app(), _TEXT_STR::kAscii, err);
  if (run) run->SetSize(kRunCapacity, err);
  if (*err) run.reset();
  return run;
}

int _ASCII_CONVERT::Decode(const uint8_t* bytes, int available, bool last) {
  const int count = available < kUnits ? available : kUnits;
  for (int i = 0; i < count; ++i) Push(bytes[i]);
  return count;
}

}  // namespace zq
