/*
 * Cuts a part's bytes into tags and text, one item per call of Parsing. Begin attaches a reader
 * and lets Prolog settle the decoding; Parsing then sends the bytes at pos_ to Markup or Text
 * until one of them delivers an item in current_, the part ends or an error abandons it. The
 * scanners share one buffer that Fill refills, which moves the unread bytes to its front, so an
 * index taken before a Fill is worthless after it. A tag cut off by the buffer's end is scanned
 * again from its '<', while text and skipped markup are consumed as they go.
 */
#include "ooxml/xml/parser.h"

#include <algorithm>
#include <cstring>

#include "base/limits.h"

namespace zq {
namespace {

constexpr int64_t kInitialBuffer = 64 * 1024;
/// One tag or declaration larger than this is not part text but an attack on memory.
constexpr int64_t kMaxBuffer = int64_t{1} << 28;
/// Blanks between tags are layout, and a part may hold megabytes of them: text that is all
/// blanks keeps this many, and the rest are only counted.
constexpr int64_t kKeptBlanks = 64 * 1024;
/// Results of the scanners below besides an index.
constexpr int64_t kNeedMore = -1;
// Both codes are negative, so a scanner's caller tests for an index with one comparison with zero
// and can pass the code on unchanged.
constexpr int64_t kBroken = -2;
/// Longest entity name between '&' and ';' ("#x10FFFF" and the named ones fit).
constexpr int kEntityChars = 11;

constexpr bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Lookup tables indexed by a byte, built at compile time, so that the scanning loops make one test
// per byte instead of a chain of comparisons.
struct ByteClasses {
  bool name_end[256] = {};
  bool text_special[256] = {};
  bool value_special[256] = {};  // both quotes and what a quoted value decodes
  constexpr ByteClasses() {
    // A NUL is no character of XML: it ends a name (which then fails) and fails a text.
    for (const char c : {' ', '\t', '\n', '\r', '/', '>', '=', '"', '\'', '<', '?', '\0'})
      name_end[static_cast<uint8_t>(c)] = true;
    // A carriage return stops a text run because line ends are rewritten there, while a line feed
    // goes through as it is.
    for (const char c : {'<', '&', '\r', '\0'}) text_special[static_cast<uint8_t>(c)] = true;
    for (const char c : {'"', '\'', '&', '\n', '\r'}) value_special[static_cast<uint8_t>(c)] = true;
  }
};
constexpr ByteClasses kClasses;

/// Appends a run of part text.
inline void AppendRun(XmlBytes* out, const uint8_t* bytes, int64_t n, int* err) {
  out->Append(bytes, n, err);
}

// Appends one character in the part's decoding. For UTF-8, 0xE9 becomes C3 A9 and 0x20AC becomes
// E2 82 AC. In any other decoding a character is one byte, so whatever lies above 0xFF turns into
// '?'.
void PutCodePoint(uint32_t code, int decoding, XmlBytes* out, int* err) {
  uint8_t bytes[4];
  int n;
  if (decoding != XML_DECODING_UTF8) {
    bytes[0] = code <= 0xFF ? static_cast<uint8_t>(code) : '?';
    n = 1;
  } else if (code < 0x80) {
    bytes[0] = static_cast<uint8_t>(code), n = 1;
  } else if (code < 0x800) {
    bytes[0] = static_cast<uint8_t>(0xC0 | code >> 6), bytes[1] = static_cast<uint8_t>(0x80 | (code & 0x3F)),
    n = 2;
  } else if (code < 0x10000) {
    bytes[0] = static_cast<uint8_t>(0xE0 | code >> 12);
    bytes[1] = static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F));
    bytes[2] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    n = 3;
  } else {
    bytes[0] = static_cast<uint8_t>(0xF0 | code >> 18);
    bytes[1] = static_cast<uint8_t>(0x80 | (code >> 12 & 0x3F));
    bytes[2] = static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F));
    bytes[3] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    n = 4;
  }
  out->Append(std::span<const uint8_t>(bytes, static_cast<size_t>(n)), err);
}

/// The five names a reference may use, told apart by their first letters alone ("ampx" is "amp").
constexpr struct {
  std::string_view name;
  uint32_t code;
} kReferenceNames[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};

/// The character a reference names ("amp", "#233", "#x20AC"), or 0 when it names none.
uint32_t ReferenceValue(std::string_view name) {
  for (const auto& known : kReferenceNames)
    if (name.starts_with(known.name)) return known.code;
  if (name.size() < 2 || name[0] != '#') return 0;
  // Only a small 'x' marks hexadecimal; with a capital one the 'X' is taken for a decimal digit
  // and the reference names nothing.
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  // Seven digits hold every code point in either base and keep value below 2^28, so the loop
  // cannot overflow 32 bits. "#233" runs through 2 and 23 to 233.
  if (digits.empty() || digits.size() > 7) return 0;
  uint32_t value = 0;
  for (const char c : digits) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  return value > 0x10FFFF ? 0 : value;
}

constexpr bool IsHighSurrogate(uint32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
constexpr bool IsLowSurrogate(uint32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }
constexpr uint32_t kReplacementChar = 0xFFFD;

}  // namespace

void _XML_Parse::Construct(int* err) {
  slots_.SetApp(app());
  encoding_.SetApp(app());
  buffer_ = static_cast<uint8_t*>(ext_alloc(app(), kInitialBuffer));
  if (!buffer_) return Fail(err, ERR_NO_MEMORY);
  capacity_ = kInitialBuffer;
  value_ = _XML_Element_Value::New(app(), err);
  if (!*err) scratch_ = _XML_Element_Tag::New(app(), err);
}

void _XML_Parse::destruct() {
  Close();
  ext_free(app(), buffer_);
  buffer_ = nullptr;
}

// Returns to the state before Begin but keeps the buffer at its grown size, the tag slots and the
// value element, so that the next part can reuse them.
void _XML_Parse::Close() {
  reader_.reset();
  pos_ = end_of_data_ = 0;
  eof_ = false;
  open_ = 0;
  root_seen_ = false;
  current_ = nullptr;
  after_start_tag_ = false;
  end_ = false;
  failed_ = false;
  decoding_ = XML_DECODING_UTF8;
  encoding_.Clear();
}

int64_t _XML_Parse::CurPosition() const {
  // The reader is ahead of the parser by what is still unscanned: after 65536 bytes read with
  // 65000 of them left, the position is 536.
  return reader_ ? reader_->CurPosition() - (end_of_data_ - pos_) : -1;
}

void _XML_Parse::Begin(_XML_Reader* reader, int* err, int preset) {
  Close();
  *err = ERR_OK;
  if (!reader || !buffer_) return Fail(err, ERR_FAILED);
  reader_ = Ref<_XML_Reader>(reader);
  Prolog(err);
  // A preset overrides what the declaration said, so it has to be applied after Prolog, which sets
  // decoding_ itself.
  if (!*err && preset != XML_DECODING_NONE) decoding_ = preset;
  if (*err) Close();
}

// Resets the element state alone. The reader, the buffered bytes, pos_ and the decoding stay, so
// scanning goes on from where it stands.
void _XML_Parse::Begin(int* err) {
  *err = ERR_OK;
  if (!reader_) return Fail(err, ERR_FAILED);
  open_ = 0;
  root_seen_ = false;
  current_ = nullptr;
  after_start_tag_ = false;
  end_ = failed_ = false;
}

// Makes room and reads on; true when at least one new byte arrived. False means either the end of
// the part or a failure, and only err tells them apart, which is why callers look at it after a
// false. Everything from pos_ on survives, and pos_ is 0 after a move.
bool _XML_Parse::Fill(int* err) {
  *err = ERR_OK;
  if (eof_ || !reader_) return false;
  if (pos_ > 0) {
    std::memmove(buffer_, buffer_ + pos_, static_cast<size_t>(end_of_data_ - pos_));
    end_of_data_ -= pos_;
    pos_ = 0;
  }
  // Reached only when the unread bytes alone fill the buffer, that is, when one token is longer
  // than it. The size doubles from 64 KiB up to kMaxBuffer, which also keeps the 32-bit casts
  // below in range.
  if (end_of_data_ == capacity_) {
    if (capacity_ >= kMaxBuffer) return Fail(err, ERR_NO_MEMORY, false);
    auto* grown = static_cast<uint8_t*>(ext_re_alloc(app(), buffer_, static_cast<size_t>(capacity_ * 2)));
    if (!grown) return Fail(err, ERR_NO_MEMORY, false);
    buffer_ = grown;
    capacity_ *= 2;
  }
  // The buffer is filled whole: a token that runs past it is scanned again from its start after
  // each refill, so refills must at least double what it holds or a long token costs quadratic
  // time (sources deliver as little as one inflated block per call).
  const int64_t before = end_of_data_;
  while (end_of_data_ < capacity_) {
    const int32_t got = reader_->Read(buffer_, static_cast<int32_t>(end_of_data_),
                                      static_cast<int32_t>(capacity_ - end_of_data_), err);
    if (*err) return false;
    if (got <= 0) {
      eof_ = true;
      break;
    }
    end_of_data_ += got;
  }
  return end_of_data_ > before;
}

// Makes count bytes available from pos_ on. A false without an error means that the part ends
// sooner; the bytes there are can still be looked at.
bool _XML_Parse::Ensure(int64_t count, int* err) {
  *err = ERR_OK;
  while (end_of_data_ - pos_ < count)
    if (!Fill(err)) return false;
  return true;
}

void _XML_Parse::Prolog(int* err) {
  // A part shorter than three bytes cannot hold the whole mark and falls through to the checks
  // below. One that begins with 0xEF must go on with BB BF or it is refused.
  if (Ensure(3, err) && buffer_[pos_] == 0xEF) {
    if (buffer_[pos_ + 1] != 0xBB || buffer_[pos_ + 2] != 0xBF) return Fail(err, ERR_FAILED);
    pos_ += 3;
  }
  if (*err) return;
  for (;;) {
    while (pos_ < end_of_data_ && IsBlank(buffer_[pos_])) ++pos_;
    if (pos_ < end_of_data_) break;
    if (!Fill(err)) return;  // an empty part: the first call finds the end
  }
  if (buffer_[pos_] != '<') return Fail(err, ERR_FAILED);
  // The sixth byte decides: "<?xml-stylesheet" begins with the same five but is an ordinary
  // instruction, left for Markup to skip.
  const bool declaration = Ensure(6, err) && std::memcmp(buffer_ + pos_, "<?xml", 5) == 0 &&
                           (IsBlank(buffer_[pos_ + 5]) || buffer_[pos_ + 5] == '?');
  if (*err || !declaration) return;
  if (Declaration(err) == kFailed && !*err) *err = ERR_FAILED;
}

// Reads the declaration's attributes into scratch_, which is never delivered, and takes the
// encoding from them. Each attempt begins with a Reset and works from pos_, so one that ran out of
// bytes leaves nothing behind when it is repeated after Fill.
_XML_Parse::Outcome _XML_Parse::Declaration(int* err) {
  for (;;) {
    scratch_->Reset(false);
    scratch_->decoding_ = XML_DECODING_BYTES;
    const int64_t next = [&]() -> int64_t {
      // Starting two bytes on passes over "<?", so "xml" is read as the tag's name and the rest as
      // its attributes.
      int64_t at = Name(pos_ + 2, scratch_.get(), err);
      while (at >= 0) {
        while (at < end_of_data_ && IsBlank(buffer_[at])) ++at;
        if (at >= end_of_data_) return kNeedMore;
        if (buffer_[at] == '?' || buffer_[at] == '>') {
          const char* close = buffer_[at] == '?' ? "?>" : ">";
          const int64_t length = static_cast<int64_t>(std::strlen(close));
          if (end_of_data_ - at < length) return kNeedMore;
          return std::memcmp(buffer_ + at, close, static_cast<size_t>(length)) == 0
                     ? at + length
                     : Fail(err, ERR_CORRUPT, kBroken);
        }
        _XML_Element_Tag::Attr attr{};
        attr.name_at = static_cast<uint32_t>(scratch_->bytes_.Size());
        const int64_t name_end = Name(at, nullptr, err);
        if (name_end < 0) return name_end;
        scratch_->bytes_.Append(std::span<const uint8_t>(buffer_ + at, static_cast<size_t>(name_end - at)),
                                err);
        attr.name_length = static_cast<uint32_t>(name_end - at);
        at = name_end;
        while (at < end_of_data_ && IsBlank(buffer_[at])) ++at;
        if (at >= end_of_data_) return kNeedMore;
        if (buffer_[at] != '=') return Fail(err, ERR_CORRUPT, kBroken);
        ++at;
        while (at < end_of_data_ && IsBlank(buffer_[at])) ++at;
        attr.value_at = static_cast<uint32_t>(scratch_->bytes_.Size());
        at = AttrValue(at, scratch_.get(), err);
        if (at < 0) return at;
        attr.value_length = static_cast<uint32_t>(scratch_->bytes_.Size()) - attr.value_at;
        scratch_->attrs_.Add(attr, err);
        if (*err) return kBroken;
      }
      return at;
    }();
    if (next >= 0) {
      pos_ = next;
      break;
    }
    if (next == kBroken || *err) return kFailed;
    if (!Fill(err)) return *err ? kFailed : Fail(err, ERR_FAILED, kFailed);
  }
  const std::string_view encoding = scratch_->AttrView("encoding");
  encoding_.Clear();
  for (const char c : encoding) {
    // Lower case makes the comparison below independent of spelling: "UTF-8" is stored as "utf-8"
    // and selects XML_DECODING_UTF8, as a missing encoding does. Any other name, "windows-1252"
    // for one, selects XML_DECODING_BYTES.
    const uint8_t lower =
        c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : static_cast<uint8_t>(c);
    encoding_.Add(lower, err);
  }
  decoding_ = encoding.empty() || Encoding() == "utf-8" ? XML_DECODING_UTF8 : XML_DECODING_BYTES;
  return kSkipped;
}

// Moves to the next item. At the end of the part current_ is null and err is ERR_OK, and further
// calls answer the same. Skipped markup and layout blanks keep the loop going, so a caller sees
// nothing but delivered items.
void _XML_Parse::Parsing(int* err) {
  *err = ERR_OK;
  current_ = nullptr;
  if (!reader_ || failed_) return Fail(err, ERR_FAILED);
  if (end_) return;
  for (;;) {
    if (pos_ >= end_of_data_ && !Fill(err)) {
      if (*err) break;
      end_ = true;
      return;
    }
    Outcome outcome;
    if (buffer_[pos_] == '<') {
      outcome = Markup(err);
    } else if (open_ > 0) {
      // Only an open element can hold text; at the top level blanks are passed over one at a time
      // and other characters fail the part.
      outcome = Text(err);
    } else if (IsBlank(buffer_[pos_])) {
      ++pos_;
      continue;
    } else {
      *err = ERR_FAILED;  // character data outside the root element
      break;
    }
    if (outcome == kItem) return;
    if (outcome == kFailed) {
      if (!*err) *err = ERR_FAILED;
      break;
    }
  }
  // A part that failed is abandoned: every later call answers the same without reading.
  failed_ = end_ = true;
  current_ = nullptr;
}

_XML_Parse::Outcome _XML_Parse::Markup(int* err) {
  if (end_of_data_ - pos_ < 2 && !Ensure(2, err)) return *err ? kFailed : Fail(err, ERR_FAILED, kFailed);
  const uint8_t second = buffer_[pos_ + 1];
  if (second == '/') return Tag(true, err);
  if (second == '?') {
    pos_ += 2;
    return SkipPast("?>", 2, err) ? kSkipped : kFailed;
  }
  if (second != '!') return Tag(false, err);
  // The result is ignored on purpose: nine bytes are needed only to recognise "<![CDATA[", and a
  // shorter rest, such as "<!---->", is judged by the length in have.
  Ensure(9, err);
  if (*err) return kFailed;
  const int64_t have = end_of_data_ - pos_;
  if (have >= 4 && std::memcmp(buffer_ + pos_, "<!--", 4) == 0) {
    pos_ += 4;
    return SkipPast("-->", 3, err) ? kSkipped : kFailed;
  }
  if (have >= 9 && std::memcmp(buffer_ + pos_, "<![CDATA[", 9) == 0) return CData(err);
  // Whatever else begins with "<!" is skipped by the rules for a document type.
  return SkipDoctype(err) ? kSkipped : kFailed;
}

bool _XML_Parse::SkipPast(const char* terminator, int length, int* err) {
  for (;;) {
    const int64_t have = end_of_data_ - pos_;
    if (have >= length) {
      const void* found =
          memmem(buffer_ + pos_, static_cast<size_t>(have), terminator, static_cast<size_t>(length));
      if (found) {
        pos_ = static_cast<const uint8_t*>(found) - buffer_ + length;
        return true;
      }
      // For "-->" two bytes stay, so a "--" at the end of this block is found together with the
      // '>' of the next. The rest is given up, so a long comment does not make the buffer grow.
      pos_ = end_of_data_ - (length - 1);  // the terminator may begin in the last bytes
    }
    if (!Fill(err)) {
      if (*err) return false;
      pos_ = end_of_data_;  // an unterminated comment or instruction ends with the part
      return true;
    }
  }
}

// Finds the '>' that closes the declaration. In <!DOCTYPE a [<!ENTITY b "x>y">]> the first '>' is
// inside quotes and the second inside brackets, so the third one ends it. The state lives in
// locals, which lets pos_ advance and Fill discard what was scanned.
bool _XML_Parse::SkipDoctype(int* err) {
  pos_ += 2;
  int brackets = 0;
  uint8_t quote = 0;
  for (;;) {
    for (; pos_ < end_of_data_; ++pos_) {
      const uint8_t c = buffer_[pos_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        if (brackets > 0) --brackets;
      } else if (c == '>' && brackets == 0) {
        ++pos_;
        return true;
      }
    }
    if (!Fill(err)) return !*err;
  }
}

// Gives the tag object for a depth. There is one per level, used again for each sibling and for
// the end tag, unless somebody else still holds a reference; then a fresh tag takes the slot and
// the held one keeps its content.
_XML_Element_Tag* _XML_Parse::Slot(int depth, int* err) {
  if (depth < slots_.Size()) {
    _XML_Element_Tag* tag = slots_[depth].get();
    if (tag && tag->RefCount() == 1) return tag;  // the parser's own: written over
  } else {
    slots_.Resize(depth + 1, err);
    if (*err) return nullptr;
  }
  Ref<_XML_Element_Tag>& slot = slots_[depth];
  if (!slot || slot->RefCount() > 1) {
    slot = _XML_Element_Tag::New(app(), err);
    if (*err) return nullptr;
  }
  return slot.get();
}

void _XML_Parse::Deliver(_XML_Element* item, int depth) {
  // The parent is whatever tag occupies the level above, which is right because Tag fills that
  // slot before anything inside the element is scanned.
  item->parent_ = depth > 0 ? slots_[depth - 1].get() : nullptr;
  item->depth_ = depth;
  current_ = item;
}

// Answers the index of the byte that ends the name. That byte must be in the buffer, since a name
// that touches the buffer's end may go on in the next block. With a null tag it only measures;
// otherwise it also decodes the name into the tag and notes the colon, -1 if there is none.
int64_t _XML_Parse::Name(int64_t at, _XML_Element_Tag* tag, int* err) {
  const int64_t start = at;
  while (at < end_of_data_ && !kClasses.name_end[buffer_[at]]) ++at;
  if (at >= end_of_data_) return kNeedMore;
  if (at == start) return Fail(err, ERR_FAILED, kBroken);
  if (!tag) return at;
  const int64_t from = tag->bytes_.Size();
  if (!DecodeName(start, at, &tag->bytes_, err)) return kBroken;
  const std::string_view name(reinterpret_cast<const char*>(tag->bytes_.Data() + from),
                              static_cast<size_t>(tag->bytes_.Size() - from));
  tag->name_length_ = static_cast<uint32_t>(name.size());
  const size_t colon = name.find(':');
  tag->colon_ = colon == std::string_view::npos ? -1 : static_cast<int>(colon);
  return at;
}

bool _XML_Parse::DecodeName(int64_t at, int64_t end, XmlBytes* out, int* err) {
  while (at < end) {
    int64_t run = at;
    while (run < end && buffer_[run] != '&') ++run;
    AppendRun(out, buffer_ + at, run - at, err);
    if (*err) return false;
    if (run >= end) break;
    // An ampersand and a semicolon do not end a name, so "a&amp;b" arrives here as one piece and
    // is decoded to "a&b".
    at = Entity(run, out, err);
    if (*err) return false;
    // A reference in a name closes inside it.
    if (at < 0 || at > end) return Fail(err, ERR_FAILED, false);
  }
  return true;
}

int64_t _XML_Parse::ReferenceEnd(int64_t at) const {
  const int64_t start = at + 1;
  // The bound on the search lets a stray '&' be refused after a few bytes instead of reading on
  // for a distant ';'.
  int64_t end = start;
  while (end < end_of_data_ && end - start <= kEntityChars && buffer_[end] != ';') ++end;
  // The semicolon may still come in the next block; once the reader is exhausted it cannot, and
  // the reference is broken.
  if (end >= end_of_data_) return eof_ ? kBroken : kNeedMore;
  return buffer_[end] == ';' ? end : kBroken;
}

// Decodes the reference at the '&' and answers the index after it. Nothing is appended before the
// whole reference, or pair of them, is in the buffer, so a caller that gets kNeedMore can simply
// try again.
int64_t _XML_Parse::Entity(int64_t at, XmlBytes* out, int* err) {
  const int64_t end = ReferenceEnd(at);
  if (end == kNeedMore) return kNeedMore;
  if (end < 0) return Fail(err, ERR_FAILED, kBroken);
  const auto name_at = [this](int64_t from, int64_t to) {
    return std::string_view(reinterpret_cast<const char*>(buffer_ + from + 1),
                            static_cast<size_t>(to - from - 1));
  };
  const std::string_view name = name_at(at, end);
  uint32_t code = ReferenceValue(name);
  int64_t next = end + 1;
  if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
    // Writers that think in UTF-16 give a character beyond the basic plane as two references;
    // half of a pair alone is no character.
    const uint32_t high = code;
    code = kReplacementChar;
    if (IsHighSurrogate(high)) {
      // A high half at the buffer's end has to wait, because the low half may be the first thing
      // in the next block.
      if (next >= end_of_data_ && !eof_) return kNeedMore;
      const int64_t low_end = next < end_of_data_ && buffer_[next] == '&' ? ReferenceEnd(next) : kBroken;
      if (low_end == kNeedMore) return kNeedMore;
      const uint32_t low = low_end >= 0 ? ReferenceValue(name_at(next, low_end)) : 0;
      if (IsLowSurrogate(low)) {
        // For &#xD83D;&#xDE00; the halves give 0x3D << 10 = 0xF400 and 0x200, and with 0x10000 the
        // sum is 0x1F600. Moving next past the second reference keeps it from being decoded again;
        // without a low half, next stays and what follows is read on its own.
        code = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
        next = low_end + 1;
      }
    }
  }
  if (code != 0) {
    PutCodePoint(code, decoding_, out, err);
  } else if (!name.empty() && name[0] != '#') {
    // An entity that a document type declares is never expanded (nor fetched): the reference
    // stays as written, so that the part, a "billion laughs" one too, reads on.
    out->Append(std::span<const uint8_t>(buffer_ + at, static_cast<size_t>(end + 1 - at)), err);
  } else {
    // An empty reference, a malformed number, zero and a value above 0x10FFFF end here.
    return Fail(err, ERR_FAILED, kBroken);
  }
  return *err ? kBroken : next;
}

// Appends the value to the tag's bytes and answers the index after it. On kNeedMore part of the
// value may already be appended, so the caller must reset the tag before it scans again.
int64_t _XML_Parse::AttrValue(int64_t at, _XML_Element_Tag* tag, int* err) {
  if (at >= end_of_data_) return kNeedMore;
  XmlBytes& out = tag->bytes_;
  const uint8_t quote = buffer_[at];
  // A value without quotes is taken as written, references included, up to a blank, '>', '/' or
  // '<'.
  if (quote != '"' && quote != '\'') {
    const int64_t start = at;
    while (at < end_of_data_ && !IsBlank(buffer_[at]) && buffer_[at] != '>' && buffer_[at] != '/' &&
           buffer_[at] != '<')
      ++at;
    if (at >= end_of_data_) return kNeedMore;
    AppendRun(&out, buffer_ + start, at - start, err);
    return *err ? kBroken : at;
  }
  ++at;
  for (;;) {
    int64_t run = at;
    // Runs to the next quote, reference or line end; the other quote is part of the value.
    while (run < end_of_data_ && (!kClasses.value_special[buffer_[run]] ||
                                  (buffer_[run] != quote && (buffer_[run] == '"' || buffer_[run] == '\''))))
      ++run;
    AppendRun(&out, buffer_ + at, run - at, err);
    if (*err) return kBroken;
    if (run >= end_of_data_) return kNeedMore;
    const uint8_t c = buffer_[run];
    if (c == quote) return run + 1;
    if (c == '&') {
      at = Entity(run, &out, err);
      if (at < 0) return at;
    } else {
      at = run + 1;  // line ends inside a value are dropped
    }
  }
}

// Scans a start, empty or end tag and delivers it. A start tag takes depth open_ and an end tag
// open_ - 1, so both tags of an element carry the same depth: in <a><b></b></a> the depths are 0,
// 1, 1, 0. The handlers rely on this to recognise their own end tag.
_XML_Parse::Outcome _XML_Parse::Tag(bool end_tag, int* err) {
  if (!end_tag && open_ >= limits::kXmlDepth) return Fail(err, ERR_CORRUPT, kFailed);
  // An end tag with nothing open closes nothing: it is delivered at the top and read past.
  const int depth = end_tag ? std::max(open_ - 1, 0) : open_;
  _XML_Element_Tag* tag = Slot(depth, err);
  if (!tag) return kFailed;
  for (;;) {
    tag->Reset(end_tag);
    tag->decoding_ = decoding_;
    int64_t at = pos_ + (end_tag ? 2 : 1);
    while (at < end_of_data_ && IsBlank(buffer_[at])) ++at;
    at = Name(at, tag, err);
    while (at >= 0) {
      while (at < end_of_data_ && IsBlank(buffer_[at])) ++at;
      if (at >= end_of_data_) {
        at = kNeedMore;
        break;
      }
      const uint8_t c = buffer_[at];
      if (c == '>') {
        ++at;
        break;
      }
      if (c == '/') {
        ++at;
        while (at < end_of_data_ && IsBlank(buffer_[at])) ++at;
        if (at >= end_of_data_) {
          at = kNeedMore;
        } else if (buffer_[at] != '>') {
          at = Fail(err, ERR_CORRUPT, kBroken);
        } else {
          ++at;
          // A slash before the '>' of an end tag is tolerated but does not mark it as empty.
          tag->empty_ = !end_tag;
        }
        break;
      }
      _XML_Element_Tag::Attr attr{};
      // Names and values are kept as offsets into the tag's bytes, which go on growing while later
      // attributes are appended.
      attr.name_at = static_cast<uint32_t>(tag->bytes_.Size());
      const int64_t name_end = Name(at, nullptr, err);
      if (name_end < 0) {
        at = name_end;
        break;
      }
      if (!DecodeName(at, name_end, &tag->bytes_, err)) {
        at = kBroken;
        break;
      }
      // The length is that of the decoded name: "a&amp;b" counts 3 bytes, not the 7 it has in the
      // part.
      attr.name_length = static_cast<uint32_t>(tag->bytes_.Size()) - attr.name_at;
      at = name_end;
      while (at < end_of_data_ && IsBlank(buffer_[at])) ++at;
      if (at >= end_of_data_) {
        at = kNeedMore;
        break;
      }
      attr.value_at = static_cast<uint32_t>(tag->bytes_.Size());
      // An attribute without '=' is kept with an empty value if the tag ends right after it, as in
      // <a b>. In <a b c> another name follows and the tag is corrupt.
      if (buffer_[at] == '=') {
        ++at;
        while (at < end_of_data_ && IsBlank(buffer_[at])) ++at;
        at = AttrValue(at, tag, err);
        if (at < 0) break;
      } else if (buffer_[at] != '>' && buffer_[at] != '/') {
        at = Fail(err, ERR_CORRUPT, kBroken);
        break;
      }
      attr.value_length = static_cast<uint32_t>(tag->bytes_.Size()) - attr.value_at;
      tag->attrs_.Add(attr, err);
      if (*err) {
        at = kBroken;
        break;
      }
    }
    if (at >= 0) {
      // pos_ moves only once the whole tag is in; until then it stays on the '<', which Fill
      // therefore keeps.
      pos_ = at;
      break;
    }
    if (at == kBroken || *err) return kFailed;
    // The tag runs past the buffer: read on and take it again from its '<'.
    if (!Fill(err)) return *err ? kFailed : Fail(err, ERR_FAILED, kFailed);
  }
  if (end_tag) {
    if (open_ > 0) --open_;
    after_start_tag_ = false;
  } else if (tag->empty_) {
    after_start_tag_ = false;
  } else {
    ++open_;
    root_seen_ = true;
    after_start_tag_ = true;
  }
  Deliver(tag, depth);
  return kItem;
}

// Gathers character data up to the next '<' into value_, decoding references and turning each line
// end into one line feed. What has been copied is released from the buffer at every refill, so
// long text needs no larger buffer.
_XML_Parse::Outcome _XML_Parse::Text(int* err) {
  // Somebody who still holds the last value keeps it unchanged, and the parser goes on with a new
  // one.
  if (!value_ || value_->RefCount() > 1) {
    value_ = _XML_Element_Value::New(app(), err);
    if (*err) return kFailed;
  }
  XmlBytes& out = value_->bytes_;
  out.Clear();
  value_->decoding_ = decoding_;
  bool blank = true;
  int64_t dropped = 0;  // blanks past those kept, while the text is all blanks
  // Characters follow the blanks: those dropped come back, as spaces, before them.
  auto give_back = [&]() {
    for (; dropped > 0 && !*err; --dropped) out.Add(' ', err);
  };
  for (;;) {
    int64_t at = pos_;
    while (at < end_of_data_) {
      int64_t run = at;
      while (run < end_of_data_ && !kClasses.text_special[buffer_[run]]) ++run;
      for (int64_t i = at; blank && i < run; ++i) blank = IsBlank(buffer_[i]);
      if (blank) {
        // With 65530 blanks kept and a run of 10 more, 6 are appended and 4 are added to dropped.
        const int64_t keep = std::clamp<int64_t>(kKeptBlanks - out.Size(), 0, run - at);
        AppendRun(&out, buffer_ + at, keep, err);
        dropped += run - at - keep;
      } else {
        give_back();
        AppendRun(&out, buffer_ + at, run - at, err);
      }
      if (*err) return kFailed;
      at = run;
      if (at >= end_of_data_ || buffer_[at] == '<') break;
      if (buffer_[at] == 0) return Fail(err, ERR_FAILED, kFailed);
      if (buffer_[at] == '\r') {
        if (at + 1 >= end_of_data_ && !eof_) break;  // a line feed may follow in the next block
        // Of "\r\n" only the line feed is kept, copied by the next run; a lone '\r' becomes '\n'.
        // So "a\r\nb\rc" gives "a\nb\nc".
        if (at + 1 >= end_of_data_ || buffer_[at + 1] != '\n') {
          if (blank && out.Size() >= kKeptBlanks)
            ++dropped;
          else
            out.Add('\n', err);
        }
        ++at;
        continue;
      }
      give_back();
      if (*err) return kFailed;
      const int64_t next = Entity(at, &out, err);
      if (next == kNeedMore) break;
      if (next < 0) return kFailed;
      // A reference counts as a character even if it names a blank, so an element can hold a space
      // written as "&#32;" without its being taken for layout.
      blank = false;
      at = next;
    }
    pos_ = at;
    if (pos_ < end_of_data_ && buffer_[pos_] == '<') break;
    if (!Fill(err)) {
      if (*err) return kFailed;
      // A '\r' or an unfinished reference may have been held back for the next block. Now that
      // eof_ is set, another pass settles it instead of waiting.
      if (pos_ >= end_of_data_) break;  // the part ends inside the text
    }
  }
  // In <a>  </a> the blanks are delivered, whereas in <a>  <b/></a> they are skipped.
  if (blank) {
    // Blanks are an element's text only when they are all of it; between tags they are layout.
    const bool own_text = after_start_tag_ && Ensure(2, err) && buffer_[pos_ + 1] == '/';
    if (*err) return kFailed;
    if (!own_text) return kSkipped;
  }
  after_start_tag_ = false;
  // Text lies one level below its element: inside a tag of depth 1 it has depth 2, the depth at
  // which a handler accepts its content.
  Deliver(value_.get(), open_);
  return kItem;
}

// Delivers a section's bytes as they stand, with no references decoded and no line ends changed.
// It is an item of its own, so "a<![CDATA[b]]>c" arrives as three, and a handler that wants the
// whole text has to join them.
_XML_Parse::Outcome _XML_Parse::CData(int* err) {
  pos_ += 9;
  if (!value_ || value_->RefCount() > 1) {
    value_ = _XML_Element_Value::New(app(), err);
    if (*err) return kFailed;
  }
  XmlBytes& out = value_->bytes_;
  out.Clear();
  value_->decoding_ = decoding_;
  for (;;) {
    const int64_t have = end_of_data_ - pos_;
    const void* found = have >= 3 ? memmem(buffer_ + pos_, static_cast<size_t>(have), "]]>", 3) : nullptr;
    // Without a terminator the last two bytes are held back, since they may be the start of "]]>":
    // of 100 bytes 98 are taken.
    const int64_t take =
        found ? static_cast<const uint8_t*>(found) - (buffer_ + pos_) : (have > 2 ? have - 2 : 0);
    AppendRun(&out, buffer_ + pos_, take, err);
    if (*err) return kFailed;
    pos_ += take;
    if (found) {
      pos_ += 3;
      break;
    }
    if (!Fill(err)) {
      if (*err) return kFailed;
      // The part ended inside the section, so the bytes held back were text after all.
      AppendRun(&out, buffer_ + pos_, end_of_data_ - pos_, err);
      pos_ = end_of_data_;
      break;
    }
  }
  // An empty section gives no item, and one outside the root element is passed over with its
  // content.
  if (out.Empty() || open_ == 0) return kSkipped;
  after_start_tag_ = false;
  Deliver(value_.get(), open_);
  return kItem;
}

}  // namespace zq
