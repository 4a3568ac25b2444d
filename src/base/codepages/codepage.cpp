/*
 * Converts between code-page bytes and UTF-16 units, mostly by table lookup. DoubleByte and
 * SingleByte map a code page to its table, and their null answer sends the callers on to the next
 * kind of page. Decoding writes through UnitSink, which either stores units or only counts them,
 * so a caller can measure with a null buffer and then convert with the same arguments. Encoding
 * goes unit by unit through EncodeUnit. For text that comes in blocks,
 * ext_bytestr_2_unistr_ablelen tells how many bytes to pass on without cutting a pair.
 */
#include "base/codepages/codepage.h"

#include "base/codepages/tables.h"

namespace zq {
namespace {

using codepages::DoubleByteTable;
using codepages::SingleByteTable;

constexpr uint16_t kIdeographicSpace = 0x3000;

const DoubleByteTable* DoubleByte(int codepage) {
  switch (codepage) {
    case 949:
      return &codepages::kCp949;
    case 932:
      return &codepages::kCp932;
    case 936:
      return &codepages::kCp936;
    case 950:
      return &codepages::kCp950;
    default:
      return nullptr;
  }
}

const SingleByteTable* SingleByte(int codepage) {
  switch (codepage) {
    case 720:
      return &codepages::kCp720;
    case 775:
      return &codepages::kCp775;
    case 874:
      return &codepages::kCp874;
    case 1250:
      return &codepages::kCp1250;
    case 1251:
      return &codepages::kCp1251;
    case 0:
    case 367:
    case 32769:
    case 1252:
      return &codepages::kCp1252;
    case 1253:
      return &codepages::kCp1253;
    case 1254:
      return &codepages::kCp1254;
    case 1255:
      return &codepages::kCp1255;
    case 1256:
      return &codepages::kCp1256;
    case 1257:
      return &codepages::kCp1257;
    case 1258:
      return &codepages::kCp1258;
    default:
      return nullptr;
  }
}

/// Collects units, counting them all and storing those that fit.
class UnitSink {
 public:
  // A null buffer or a size of 0 or less selects counting, in which the sink is never full. With a
  // buffer the count stops at `size`, so a result equal to `size` can mean that text was cut off.
  UnitSink(uint16_t* out, int size) : out_(size > 0 ? out : nullptr), size_(size) {}
  bool Full() const { return out_ && written_ >= size_; }
  void Put(uint16_t unit) {
    if (!out_) {
      ++written_;
    } else if (written_ < size_) {
      out_[written_++] = unit;
    }
  }
  int Finish() {
    // A result that exactly fills the buffer has no terminating zero, so callers must go by the
    // returned count.
    if (out_ && written_ < size_) out_[written_] = 0;
    return written_;
  }

 private:
  uint16_t* out_;
  int size_;
  int written_ = 0;
};

int Length(const uint8_t* bytes, int count) {
  if (count >= 0) return count;
  int n = 0;
  while (bytes[n]) ++n;
  return n;
}

void DecodeDoubleByte(const DoubleByteTable& table, const uint8_t* bytes, int count, uint16_t replacement,
                      UnitSink* sink) {
  // A negative row marks a byte that stands alone and is looked up in row 0; otherwise the next
  // byte picks the cell in the lead byte's row. In 949, B0 A1 gives the single unit U+AC00. An
  // empty cell takes both bytes and gives one replacement.
  for (int i = 0; i < count && !sink->Full();) {
    const uint8_t b = bytes[i++];
    const int row = table.lead_row[b];
    uint16_t unit;
    if (b == 0) {
      sink->Put(0);  // the table's 0 marks a hole, but the byte 0 is the character 0
      continue;
    }
    if (row < 0) {
      unit = table.rows[0][b];
    } else if (i < count) {
      unit = table.rows[row][bytes[i++]];
    } else {
      unit = 0;  // a lead byte whose partner lies beyond the range
    }
    sink->Put(unit ? unit : replacement);
  }
}

void DecodeJohab(const uint8_t* bytes, int count, UnitSink* sink, int size) {
  // No table: each character, one byte or a pair, stands for its first byte.
  int written = 0;
  // With a buffer, the last place is kept free for the terminating zero; a size of 0 means
  // counting without a limit. The bytes 88 61 41 give two units: 0x8861 is above 0x843F, so the
  // pair gives 0x88, and 41 stands alone.
  for (int i = 0; i < count && (size <= 0 || written < size - 1); ++written) {
    const uint8_t b = bytes[i];
    const bool pair = b >= 0x80 && i + 1 < count && (b << 8 | bytes[i + 1]) > 0x843F;
    i += pair ? 2 : 1;
    sink->Put(b);
  }
}

// A result above 0xFF stands for two bytes, the high one written first. A unit that does not
// convert gives a space in a double-byte page but "?" in a single-byte one; without a table the
// unit comes back unchanged.
int EncodeUnit(int codepage, uint16_t unit) {
  if (const DoubleByteTable* table = DoubleByte(codepage)) {
    // A unit the code page cannot hold becomes a space, whether or not its block has a row:
    // written unchanged it would put stray bytes, even zeros, into the text.
    const int row = table->reverse_row[unit >> 8];
    if (row < 0) return ' ';
    const uint16_t code = table->reverse[row][unit & 0xFF];
    return code ? code : ' ';
  }
  if (const SingleByteTable* table = SingleByte(codepage)) {
    if (unit < 0x80) return unit;
    for (int i = 0; i < 128; ++i) {
      if (table->high[i] == unit) return 0x80 + i;
    }
    return '?';
  }
  return unit;
}

bool IsUtf8(const uint8_t* bytes, int count) {
  for (int i = 0; i < count;) {
    const uint8_t b = bytes[i];
    const int extra = b < 0x80                 ? 0
                      : b >= 0xC2 && b <= 0xDF ? 1
                      : b >= 0xE0 && b <= 0xEF ? 2
                      : b >= 0xF0 && b <= 0xF4 ? 3
                                               : -1;
    // A sequence cut off by the end fails the test: a three-byte lead with 2 bytes left has 2 <=
    // 2. DecodeUtf8 relies on this, as it reads continuation bytes without checking the range.
    if (extra < 0 || count - i <= extra) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

int DecodeUtf8(const uint8_t* bytes, int count, UnitSink* sink) {
  for (int i = 0; i < count && !sink->Full();) {
    const uint8_t b = bytes[i];
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    uint32_t code = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = code << 6 | (bytes[i + k] & 0x3F);
    i += extra + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      sink->Put(static_cast<uint16_t>(0xD800 + (code >> 10)));
      sink->Put(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      sink->Put(static_cast<uint16_t>(code));
    }
  }
  return sink->Finish();
}

}  // namespace

int ext_get_local_codepage() { return CODEPAGE_LOCAL; }

int ext_support_codepage(int codepage) {
  switch (codepage) {
    case 720:
    case 775:
    case 932:
    case 936:
    case 949:
    case 950:
      return 1;
    default:
      return 0;
  }
}

int ext_is_user_codepage(int codepage) { return ext_support_codepage(codepage); }

int ext_has_codepage_table(int codepage) { return DoubleByte(codepage) || SingleByte(codepage) ? 1 : 0; }

// An unlisted character set gives the local code page. 737, 857 and 862 have no table here, so
// ext_bytestr_2_unistr returns 0 for them.
int ext_codepage(int charset) {
  switch (charset) {
    case 0:
      return CODEPAGE_LATIN1;
    case 2:
      return CODEPAGE_SYMBOL;
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return CODEPAGE_JOHAB;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 737;
    case 162:
      return 857;
    case 177:
      return 862;
    case 178:
      return 720;
    default:
      return CODEPAGE_LOCAL;
  }
}

int ext_bytestr_2_unistr(int codepage, const uint8_t* bytes, int count, uint16_t* out, int size,
                         uint16_t replacement) {
  if (!bytes) return 0;
  count = Length(bytes, count);
  if (!replacement) replacement = kIdeographicSpace;
  UnitSink sink(out, size);
  if (const DoubleByteTable* table = DoubleByte(codepage)) {
    DecodeDoubleByte(*table, bytes, count, replacement, &sink);
  } else if (const SingleByteTable* table = SingleByte(codepage)) {
    for (int i = 0; i < count && !sink.Full(); ++i) {
      sink.Put(bytes[i] < 0x80 ? bytes[i] : table->high[bytes[i] - 0x80]);
    }
  } else if (codepage == CODEPAGE_LATIN1 || codepage == CODEPAGE_SYMBOL) {
    for (int i = 0; i < count && !sink.Full(); ++i) {
      const uint8_t b = bytes[i];
      // The letter "A", 0x41, becomes 0xF041 in the symbol page.
      sink.Put(codepage == CODEPAGE_LATIN1 || b == '=' ? b : static_cast<uint16_t>(0xF000 | b));
    }
  } else if (codepage == CODEPAGE_JOHAB) {
    DecodeJohab(bytes, count, &sink, out ? size : 0);
  } else {
    // An unknown code page leaves `out` untouched, without even a terminating zero, and its result
    // looks the same as that of empty text.
    return 0;
  }
  return sink.Finish();
}

int ext_bytestr_2_unistr(int codepage, const uint8_t* bytes, int offset, int count, uint16_t* out, int size,
                         uint16_t replacement) {
  if (!bytes || offset < 0) return 0;
  return ext_bytestr_2_unistr(codepage, bytes + offset, count, out, size, replacement);
}

int ext_unistr_2_bytestr(int codepage, const uint16_t* units, int count, uint8_t* out, int size) {
  if (!units) return 0;
  if (count < 0) {
    count = 0;
    while (units[count]) ++count;
  }
  int needed = 0;
  // The bytes are counted before any is written, so a buffer that is too small is left unchanged
  // rather than half filled. An exact fit is accepted, but then no zero byte follows.
  for (int i = 0; i < count; ++i) needed += EncodeUnit(codepage, units[i]) > 0xFF ? 2 : 1;
  if (!out) return needed;
  if (needed > size) return 0;
  int at = 0;
  for (int i = 0; i < count; ++i) {
    const int code = EncodeUnit(codepage, units[i]);
    if (code > 0xFF) out[at++] = static_cast<uint8_t>(code >> 8);
    out[at++] = static_cast<uint8_t>(code);
  }
  if (at < size) out[at] = 0;
  return at;
}

int ext_local_2_unicode(const uint8_t* bytes, int count, uint16_t* out, int size) {
  return ext_bytestr_2_unistr(CODEPAGE_LOCAL, bytes, count, out, size, kIdeographicSpace);
}

int ext_unicode_2_local(const uint16_t* units, int count, uint8_t* out, int size) {
  return ext_unistr_2_bytestr(CODEPAGE_LOCAL, units, count, out, size);
}

int ext_filename_2_unicode(const uint8_t* name, int count, uint16_t* out, int size) {
  if (!name) return 0;
  count = Length(name, count);
  // The encoding is judged from the name alone, so a measuring call and the converting call after
  // it choose the same one. Plain ASCII and empty names pass as UTF-8.
  if (!IsUtf8(name, count)) return ext_local_2_unicode(name, count, out, size);
  UnitSink sink(out, size);
  return DecodeUtf8(name, count, &sink);
}

int ext_uni_2_local_char(uint16_t unit) {
  const DoubleByteTable& table = codepages::kCp949;
  const int row = table.reverse_row[unit >> 8];
  // U+AC00 gives 0xB0A1; a block without a row and an empty cell both give 0.
  return row < 0 ? 0 : table.reverse[row][unit & 0xFF];
}

uint16_t ext_local_2_uni_char(int code) {
  if (code <= 0) return 0;
  uint8_t bytes[4];
  int n = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    // Leading zero bytes are skipped, but the lowest byte is always kept: 0xB0A1 becomes B0 A1,
    // and 0x41 becomes the single byte 41.
    if (n || (code >> shift) & 0xFF || shift == 0) bytes[n++] = static_cast<uint8_t>(code >> shift);
  }
  uint16_t units[4];
  // 0xFFFF as the replacement marks a failed lookup, which the default U+3000 could not be told
  // from a real ideographic space. Two characters packed together, such as 0x4142, give two units
  // and so return 0.
  const int got = ext_bytestr_2_unistr(CODEPAGE_LOCAL, bytes, n, units, 4, 0xFFFF);
  return got == 1 && units[0] != 0xFFFF ? units[0] : 0;
}

// A result of 0 for a positive count means the first byte cannot be taken yet or at all; the
// caller must then wait for more bytes or step over it, as _UNI_CONVERT does.
int ext_bytestr_2_unistr_ablelen(int codepage, const uint8_t* bytes, int offset, int count) {
  if (!bytes || offset < 0 || count <= 0) return 0;
  const uint8_t* block = bytes + offset;
  const DoubleByteTable* table = DoubleByte(codepage);
  const bool single = SingleByte(codepage) != nullptr;
  int i = 0;
  while (i < count) {
    const uint8_t b = block[i];
    if ((b >= 0x01 && b <= 0x7F) || single) {
      ++i;
      continue;
    }
    if (!table) break;  // a byte a code page without a table cannot say anything about
    const int row = table->lead_row[b];
    if (b == 0 || (row < 0 && table->rows[0][b] != 0)) {
      ++i;  // the character 0, or a single byte of its own (932's half-width katakana)
      continue;
    }
    // With 41 B0 in a double-byte page where B0 is a lead byte, the walk returns 1, and B0 is
    // offered again together with its partner.
    if (row < 0 || i + 1 >= count) break;  // no lead byte; or its partner lies in the next block
    if (table->rows[row][block[i + 1]] == 0) {
      // An empty cell: the lead byte ends the block alone, so that the byte after it is read
      // afresh and a stray lead byte costs one character, not two.
      ++i;
      break;
    }
    i += 2;
  }
  return i;
}

}  // namespace zq
