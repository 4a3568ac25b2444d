/*
 * Implements string operations once for two storages, one byte or one 16-bit unit per character,
 * by going through At and Put, which pick the width. Code that adds text first gets room from
 * SetSize, Reserve or OpenGap and only then stores characters, because At and Put check no bounds.
 * The shared state is the block with its size, capacity and length, kept so that length_ <=
 * capacity_ <= block_units_, with one further unit for a terminator. Growth may move the block, so
 * a pointer obtained from AString, getPointer, Bytes or Units must not be kept across a call that
 * can reallocate or free it.
 */
#include "base/strings/text_str.h"

#include <algorithm>

#include "base/numbers/std_lib.h"

namespace zq {
namespace {

/// Zero-terminated texts from callers are counted up to this many units.
constexpr int kMaxTerminated = 4096;
/// `Empty` keeps blocks up to this many characters for reuse.
constexpr int kKeptBlock = 2048;
/// Appending one character at a time asks for this many more.
constexpr int kGrowStep = 5;

// Counts units before the first 0 but stops at `max`, so a text without a terminator yields `max`
// itself. Null counts as an empty text.
template <class Unit>
int TerminatedLength(const Unit* units, int max) {
  if (!units) return 0;
  int n = 0;
  while (n < max && units[n] != 0) ++n;
  return n;
}

// The cast matters where plain char is signed: byte 0xE9 would otherwise widen to -23 and never
// match the stored character 233.
int Byte(const char* bytes, int i) { return static_cast<uint8_t>(bytes[i]); }
int UnitAt(const char* bytes, int i) { return Byte(bytes, i); }
int UnitAt(const uint16_t* units, int i) { return units[i]; }

/// Whether the whole text equals `n` units from `offset` (-1: up to their terminator).
template <class Unit>
int EqualsWhole(const _TEXT_STR& text, const Unit* units, int offset, int n) {
  if (!units) return 0;
  units += offset;
  // Counting may stop just past this text's length: any larger result already proves the lengths
  // differ, so a long argument is not scanned to its end.
  if (n == -1) n = TerminatedLength(units, text.Length() + 2);
  if (n != text.Length()) return 0;
  for (int i = 0; i < n; ++i)
    if (text.GetAt(i) != UnitAt(units, i)) return 0;
  return 1;
}

/// Whether `n` characters of the text from `start`, each through `fold`, equal the units from
/// `offset`; with `n` -1 the rest of the text, and the units must end right there.
template <class Unit, class Fold>
int EqualsRun(const _TEXT_STR& text, int start, const Unit* units, int offset, int n, Fold fold) {
  if (!units || start < 0) return 0;
  units += offset;
  if (n == -1) {
    n = text.Length() - start;
    // The limit of n + 1 lets the count reveal a text that runs on. With 3 characters left, "abcd"
    // counts 4 and is refused, while "abc" counts 3. A `start` beyond the end makes n negative,
    // which no count can equal.
    if (TerminatedLength(units, n + 1) != n) return 0;
  }
  // An empty run is never equal, even to an empty text. The sum is taken in 64 bits so that a
  // large `start` plus `n` cannot wrap and pass the test.
  if (n <= 0 || int64_t{start} + n > text.Length()) return 0;
  for (int i = 0; i < n; ++i)
    if (fold(text.GetAt(start + i)) != UnitAt(units, i)) return 0;
  return 1;
}

}  // namespace

// ---- makers

Owned<_TEXT_STR> _TEXT_STR::New(void* app, int kind, int* err) {
  if (kind == kAscii) return _ASCII_STR::New(app, err);
  return _UNI_STR::New(app, err);
}

// A null source gives an empty UTF-16 string. `n` goes to CopyTo as it stands, so -1 does not mean
// "to the end" here as it does in Copy; zero or less gives an empty text.
Owned<_TEXT_STR> _TEXT_STR::New(void* app, const _TEXT_STR* source, int start, int n, int* err) {
  Owned<_TEXT_STR> text = New(app, source ? source->Type() : kUnicode, err);
  if (!text || !source) return text;
  source->CopyTo(text.get(), start, n, err);
  if (*err) return nullptr;
  return text;
}

Owned<_TEXT_STR> _TEXT_STR::New(void* app, const uint8_t* bytes, int offset, int count, int kind, int* err) {
  if (kind == kAscii) return _ASCII_STR::New(app, bytes, offset, count, err);
  return _UNI_STR::New(app, bytes, offset, count, err);
}

void _UNI_STR::Construct(const uint16_t* units, int start, int n, int* err) {
  if (start < 0) start = 0;
  if (n == -1) n = TerminatedLength(units, kMaxTerminated);
  SetSize(n, err);
  if (*err || !units) return;
  for (int i = 0; i < n && units[start + i] != 0; ++i) Put(length_++, units[start + i]);
}

// An odd last byte is dropped: 5 bytes make room for 2 units. The length rises with each stored
// unit, so it ends at the first 0 unit while the capacity stays at the full count.
void _UNI_STR::Construct(const uint8_t* bytes, int offset, int byte_count, int* err) {
  const int n = byte_count > 0 ? byte_count / 2 : 0;
  SetSize(n, err);
  if (*err || !bytes) return;
  for (int i = 0; i < n; ++i) {
    const int unit = _StdLib::byte2wchar(bytes, offset + 2 * i);
    if (unit == 0) break;
    Put(length_++, unit);
  }
}

void _ASCII_STR::Construct(const uint8_t* bytes, int offset, int n, int* err) {
  SetSize(n, err);
  if (*err || !bytes) return;
  for (int i = 0; i < n && bytes[offset + i] != 0; ++i) Put(length_++, bytes[offset + i]);
}

// The 0 goes into the spare unit that every block has past its capacity, so no allocation is
// needed and the length does not change. Later changes to the text may overwrite the terminator,
// so call this again after them.
const char* _ASCII_STR::AString() {
  if (!block_) return nullptr;
  Put(length_, 0);
  return static_cast<const char*>(block_);
}

uint16_t* _UNI_STR::getPointer(int n, int* err) {
  SetSize(n, err);
  if (*err || !block_) return nullptr;
  // The whole capacity is cleared, not just `n` units, since SetSize keeps a larger earlier
  // capacity. Otherwise releasePointer could count old characters behind the new ones as text.
  std::fill_n(static_cast<uint16_t*>(block_), capacity_ + 1, uint16_t{0});
  length_ = 0;
  return static_cast<uint16_t*>(block_);
}

// Recovers the length by scanning for the first 0 unit, so a 0 written in the middle ends the text
// there. The scan is bounded by the capacity for a buffer that was filled completely.
void _UNI_STR::releasePointer() {
  length_ = 0;
  while (length_ < capacity_ && At(length_) != 0) ++length_;
}

// ---- storage

bool _TEXT_STR::Reserve(int n, bool exact, int* err) {
  // When the capacity suffices, `*err` is left untouched, as it is after a successful growth; a
  // caller that tests `*err` afterwards needs it cleared beforehand.
  if (n <= capacity_) return true;
  if (width_ == kNone) return Fail(err, ERR_FAILED, false);
  if (n > block_units_) {
    // Doubling keeps repeated appends from reallocating each time. A block of 8 asked for 10
    // becomes 16 units, 17 with the terminator's, while the capacity reports 10; requests up to 16
    // then only raise the capacity. If doubling passes the size limit, the exact request is tried
    // before giving up.
    int64_t units = exact ? n : std::max<int64_t>(n, int64_t{block_units_} * 2);
    if (units > INT32_MAX / 4) units = n;
    if (units > INT32_MAX / 4) return Fail(err, ERR_NO_MEMORY, false);
    // The result is held apart until it is known to be non-null, so that on failure the old block,
    // its sizes and the text remain usable.
    void* block = ext_re_alloc(app(), block_, static_cast<size_t>(units + 1) * width_);
    if (!block) return Fail(err, ERR_NO_MEMORY, false);
    block_ = block;
    block_units_ = static_cast<int>(units);
  }
  capacity_ = n;
  return true;
}

void _TEXT_STR::FreeBlock() {
  if (block_) ext_free(app(), block_);
  block_ = nullptr;
  block_units_ = capacity_ = length_ = 0;
}

void _TEXT_STR::Empty() {
  // The test uses the requested capacity, not the block's size, which may be larger after
  // doubling. A kept block still holds the old characters; only the length says they are gone.
  if (capacity_ > kKeptBlock)
    FreeBlock();
  else
    length_ = 0;
}

// Clears `*err` first, so callers can test it directly afterwards. The length is not changed
// unless `n` <= 0 drops everything; whoever stores the characters must set it.
void _TEXT_STR::SetSize(int n, int* err) {
  *err = ERR_OK;
  if (width_ == kNone) return Fail(err, ERR_FAILED);
  if (n <= 0) return FreeBlock();
  Reserve(n, /*exact=*/true, err);
}

void _TEXT_STR::Add(int ch, int* err) {
  if (length_ == capacity_ && !Reserve(length_ + kGrowStep, false, err)) return;
  Put(length_++, ch);
}

// Returns the clamped position, or -1 when there is no room, which callers must test before
// storing. The new length already counts the gap, whose units hold leftover characters until the
// caller fills them. With `n` <= 0 nothing moves.
int _TEXT_STR::OpenGap(int at, int n, int* err) {
  if (at < 0) at = 0;
  if (at > length_) at = length_;
  if (n <= 0) return at;
  if (int64_t{length_} + n > INT32_MAX / 4) return Fail(err, ERR_NO_MEMORY, -1);
  if (!Reserve(length_ + n, false, err)) return -1;
  // Runs from the top down because source and target overlap. Opening 2 places at 1 in "abcd"
  // moves d to 5, c to 4 and b to 3; going upwards, b would overwrite d before d had moved.
  for (int i = length_ - 1; i >= at; --i) Put(i + n, At(i));
  length_ += n;
  return at;
}

Owned<_TEXT_STR> _TEXT_STR::Copy(int start, int* err, int n) const {
  if (width_ == kNone) return Fail(err, ERR_FAILED, Owned<_TEXT_STR>());
  if (start < 0) start = 0;
  if (start > length_) start = length_;
  // Any negative `n`, or one reaching past the end, becomes the rest of the text. A start at the
  // end therefore gives an empty string without a block.
  if (n == -1 || n < 0 || int64_t{start} + n > length_) n = length_ - start;
  Owned<_TEXT_STR> copy = New(app(), width_, err);
  if (!copy || n == 0) return copy;
  copy->SetSize(n, err);
  if (*err) return nullptr;
  for (int i = 0; i < n; ++i) copy->Put(i, At(start + i));
  copy->length_ = n;
  return copy;
}

// Scans up to the capacity, not the old length, and stops at the first control character. UTF-16
// storage lets the codes 1, 9 and 10 through as text; byte storage stops at those too.
void _TEXT_STR::CalcLength() {
  int n = 0;
  for (; n < capacity_; ++n) {
    const int ch = At(n);
    if (width_ == kUnicode ? ch < 32 && ch != 1 && ch != 9 && ch != 10 : ch < 32) break;
  }
  length_ = n;
}

// Does nothing when at most one unit of capacity would be gained. A failed reallocation is
// ignored, since the larger block still holds the text. Afterwards the next append has to allocate
// again.
void _TEXT_STR::Pack() {
  if (capacity_ <= length_ + 1 || !block_) return;
  void* block = ext_re_alloc(app(), block_, static_cast<size_t>(length_ + 1) * width_);
  if (!block) return;
  block_ = block;
  block_units_ = capacity_ = length_;
}

int _TEXT_STR::DeleteString(int from, int to) {
  if (from < 0 || from >= to || to > length_) return 0;
  // Moves upwards from the lowest index, which is right for closing a gap. Removing [1, 3) from
  // "abcdef" puts d, e and f at 1 to 3 and leaves length 4, with a 0 stored behind them.
  for (int i = to; i < length_; ++i) Put(i - (to - from), At(i));
  length_ -= to - from;
  Put(length_, 0);
  return 1;
}

int _TEXT_STR::IsAscii(int from, int to) const {
  if (width_ != kUnicode) return 1;
  if (from < 0 || from >= to || to > length_) return 0;
  for (int i = from; i < to; ++i)
    if (!IsLatinFontChar(At(i))) return 0;
  return 1;
}

// Measures one font run: counting stops at the first character of the other class, so a caller can
// step through mixed text by adding each result to `start`. Byte storage answers `n` unchecked,
// without looking at the range or class.
int _TEXT_STR::QueryLength(int cls, int start, int n) const {
  if (width_ != kUnicode) return n;
  if (n < 1 || start < 0 || start > length_) return 0;
  int count = 0;
  for (int i = start; i < length_ && count < n; ++i, ++count)
    if (static_cast<int>(IsLatinFontChar(At(i))) != cls) break;
  return count;
}

void _TEXT_STR::AddTo(_TEXT_STR* target, int from, int to, int* err) const {
  if (width_ == kNone) return Fail(err, ERR_OK);
  if (!target || from < 0 || from >= to || to > length_) return Fail(err, ERR_BAD_ARGUMENT);
  // The sum is positive here, so SetSize cannot take its freeing branch and lose the text already
  // in the target.
  target->SetSize(target->length_ + to - from, err);
  if (*err) return;
  for (int i = from; i < to; ++i) target->Put(target->length_++, At(i));
}

// Indexes in `buffer` are absolute, while the text is read from its own beginning. With start 10,
// end 14 and 3 characters, positions 10 to 12 are written and 13 is returned, ready as the next
// start.
int _TEXT_STR::CopyToWStr(uint16_t* buffer, int start, int end) const {
  if (width_ == kNone) return end;
  if (!buffer || start < 0 || start >= end) return start;
  const int stop = static_cast<int>(std::min<int64_t>(end, int64_t{start} + length_));
  for (int i = start; i < stop; ++i) buffer[i] = static_cast<uint16_t>(At(i - start));
  return stop > start ? stop : start;
}

// The inverse of CopyToWStr, with the same position arithmetic. It overwrites characters in place
// and never changes the length, so units beyond the text's own length are ignored.
int _TEXT_STR::UpdateArabic(const uint16_t* buffer, int start, int end) {
  if (width_ != kUnicode) return end;
  if (!buffer || start < 0 || start >= end) return start;
  const int stop = static_cast<int>(std::min<int64_t>(end, int64_t{start} + length_));
  for (int i = start; i < stop; ++i) Put(i - start, buffer[i]);
  return stop;
}

// ---- length and copies

int _TEXT_STR::toString(uint16_t* buffer, int max) const {
  const int n = std::min(max, length_);
  for (int i = 0; i < n; ++i) buffer[i] = static_cast<uint16_t>(At(i));
  return n > 0 ? n : 0;
}

uint32_t _TEXT_STR::MakeHashKey(int start, int n) const {
  if (start < 0) start = 0;
  const int end = n <= 0 ? length_ : static_cast<int>(std::min<int64_t>(int64_t{start} + n, length_));
  uint32_t key = 0;
  // For "AB" the key is 65 * 16 + 66 = 1106. The arithmetic is unsigned, so long texts wrap and
  // early characters shift out of the key after eight more.
  for (int i = start; i < end; ++i) key = key * 16 + static_cast<uint32_t>(At(i));
  return key;
}

void _TEXT_STR::Insert(int index, int ch, int* err) {
  // Asks for several places before OpenGap, which alone would raise the capacity by just one for
  // each inserted character.
  if (length_ == capacity_ && !Reserve(length_ + kGrowStep, false, err)) return;
  const int at = OpenGap(index, 1, err);
  if (at >= 0) Put(at, ch);
}

void _TEXT_STR::CopyTo(_TEXT_STR* target, int start, int n, int* err) const {
  if (!target) return;
  target->SetSize(n, err);
  if (*err || n <= 0) return;
  // GetAt supplies 0 past the end, so the target always gets `n` characters: copying 4 from "ab"
  // gives a, b, 0, 0 with length 4.
  for (int i = 0; i < n; ++i) target->Put(i, GetAt(start + i));
  target->length_ = n;
}

void _TEXT_STR::FillChar(int ch, int at, int n, int* err) {
  if (n <= 0) return;
  const int from = OpenGap(at, n, err);
  for (int i = 0; from >= 0 && i < n; ++i) Put(from + i, ch);
}

// ---- appends

void _TEXT_STR::AddString(const _TEXT_STR* text, int* err, bool terminate) {
  if (!text) return;
  const int n = text->length_;
  // The terminator is counted in the capacity but not in the length, so the next append overwrites
  // it.
  if (!Reserve(length_ + n + (terminate ? 1 : 0), false, err)) return;
  for (int i = 0; i < n; ++i) Put(length_ + i, text->At(i));
  length_ += n;
  if (terminate) Put(length_, 0);
}

void _TEXT_STR::AddString(const _TEXT_STR* text, int start, int n, int* err) {
  if (!text) return;
  if (start < 0) start = 0;
  if (n == -1) n = text->length_ - start;
  // A range that does not fit is not cut short: nothing is appended, and the code passed on is
  // ERR_OK, so the caller sees no error.
  if (n <= 0 || int64_t{start} + n > text->length_) return Fail(err, ERR_OK);
  if (!Reserve(length_ + n, false, err)) return;
  for (int i = 0; i < n; ++i) Put(length_ + i, text->At(start + i));
  length_ += n;
}

void _TEXT_STR::AddTrimString(const _TEXT_STR* text, int* err, bool terminate) {
  if (!text) return;
  if (!Reserve(length_ + text->length_ + 1, false, err)) return;
  // Starting as if after a space is what drops leading spaces, whatever this string already ends
  // with. Appending "  a  b " to an empty string stores "a b ", and the last step below removes
  // the final space.
  bool after_space = true;
  for (int i = 0; i < text->length_; ++i) {
    const int ch = text->At(i);
    if (ch == ' ' && after_space) continue;
    Put(length_++, ch);
    after_space = ch == ' ';
  }
  // Looks at the whole string, so a space that was there before the call also goes when nothing
  // follows it.
  if (length_ > 0 && At(length_ - 1) == ' ') --length_;
  if (terminate) Put(length_, 0);
}

void _TEXT_STR::InsertString(int at, const _TEXT_STR* text, int* err) {
  if (!text || text->length_ == 0) return;
  const int n = text->length_;
  const int from = OpenGap(at, n, err);
  for (int i = 0; from >= 0 && i < n; ++i) Put(from + i, text->At(i));
}

void _TEXT_STR::AddAsciiStr(const char* bytes, int offset, int* err, int n) {
  if (!bytes) return;
  bytes += offset;
  if (n == -1) n = TerminatedLength(bytes, kMaxTerminated);
  if (n <= 0 || !Reserve(length_ + n, false, err)) return;
  for (int i = 0; i < n; ++i) Put(length_ + i, Byte(bytes, i));
  length_ += n;
}

void _TEXT_STR::AddUniStr(const uint16_t* units, int* err, int n, bool terminate) {
  if (!units) return;
  if (n == -1) n = TerminatedLength(units, kMaxTerminated);
  if (n < 0) n = 0;
  if (!Reserve(length_ + n + (terminate ? 1 : 0), false, err)) return;
  for (int i = 0; i < n; ++i) Put(length_ + i, units[i]);
  length_ += n;
  if (terminate) Put(length_, 0);
}

void _TEXT_STR::AddUniStr(const uint16_t* units, int offset, int* err, int n) {
  if (units) AddUniStr(units + offset, err, n, false);
}

void _TEXT_STR::AddUniStr2(const uint8_t* bytes, int n, int* err) {
  if (!bytes || n < 2) return Fail(err, ERR_OK);
  if (!Reserve(length_ + n, false, err)) return;
  for (int i = 0; i < n; ++i) Put(length_ + i, _StdLib::byte2wchar(bytes, 2 * i));
  length_ += n;
}

void _TEXT_STR::InsertAsciiStr(int at, const char* bytes, int offset, int* err, int n) {
  if (!bytes) return;
  bytes += offset;
  if (n == -1) n = TerminatedLength(bytes, kMaxTerminated);
  const int from = OpenGap(at, n, err);
  for (int i = 0; from >= 0 && i < n; ++i) Put(from + i, Byte(bytes, i));
}

void _TEXT_STR::InsertUniStr(int at, const uint16_t* units, int offset, int* err, int n) {
  if (!units) return;
  units += offset;
  if (n == -1) n = TerminatedLength(units, kMaxTerminated);
  const int from = OpenGap(at, n, err);
  for (int i = 0; from >= 0 && i < n; ++i) Put(from + i, units[i]);
}

void _TEXT_STR::ReplaceAStr(int at, int old_length, const char* bytes, int new_length, int* err) {
  if (at < 0 || old_length < 0 || new_length < 0 || at + old_length > length_) return;
  // Overwrites the shared part in place and moves the tail only for the difference. Replacing 5
  // characters by 3 stores 3 and deletes 2; replacing 3 by 5 stores 3 and inserts the remaining 2
  // bytes, starting at `common`.
  const int common = std::min(old_length, new_length);
  for (int i = 0; i < common; ++i) Put(at + i, Byte(bytes, i));
  if (new_length > old_length)
    InsertAsciiStr(at + common, bytes, common, err, new_length - common);
  else if (new_length < old_length)
    DeleteString(at + common, at + old_length);
}

// ---- search and replace

int _TEXT_STR::FindAsciiStr(const char* bytes, int from, int to) const {
  const int n = TerminatedLength(bytes, kMaxTerminated);
  // An empty or null pattern is never found. The replace-all loop depends on this, as an empty
  // match would succeed again and again.
  if (n == 0) return -1;
  if (from < 0) from = 0;
  const int end = to == -1 || to > length_ ? length_ : to;
  for (int i = from; i + n <= end; ++i) {
    int k = 0;
    while (k < n && At(i + k) == Byte(bytes, k)) ++k;
    if (k == n) return i;
  }
  return -1;
}

int _TEXT_STR::FindAndReplaceAStr(const char* old_bytes, const char* new_bytes, int* err, int from) {
  *err = ERR_OK;
  const int at = FindAsciiStr(old_bytes, from);
  if (at < 0) return -1;
  ReplaceAStr(at, TerminatedLength(old_bytes, kMaxTerminated), new_bytes,
              TerminatedLength(new_bytes, kMaxTerminated), err);
  return at;
}

int _TEXT_STR::FindAndReplaceAllAStr(const char* old_bytes, const char* new_bytes, int* err, int from) {
  // Each search resumes after the replacement, so a replacement that contains the old text
  // cannot make the loop run for ever.
  const int step = TerminatedLength(new_bytes, kMaxTerminated);
  int count = 0;
  for (;;) {
    const int at = FindAndReplaceAStr(old_bytes, new_bytes, err, from);
    // The error test works because each FindAndReplaceAStr call clears `*err` first. A replacement
    // that failed is not counted.
    if (at < 0 || *err) return count;
    ++count;
    from = at + step;
  }
}

int _TEXT_STR::FindString(const _TEXT_STR* text, int from) const {
  if (!text || text->length_ == 0) return -1;
  if (from < 0) from = 0;
  const int n = text->length_;
  for (int i = from; i + n <= length_; ++i) {
    int k = 0;
    while (k < n && At(i + k) == text->At(k)) ++k;
    if (k == n) return i;
  }
  return -1;
}

int _TEXT_STR::FindChar(int ch, int from, int to) const {
  const int end = std::min(to, length_);
  for (int i = std::max(from, 0); i < end; ++i)
    if (At(i) == ch) return i;
  return -1;
}

int _TEXT_STR::ReverseFindChar(int ch, int from, int stop) const {
  // Both -1 and a `from` past the end start at the last character. `stop` is the lowest index
  // still examined.
  int i = from == -1 || from > length_ - 1 ? length_ - 1 : from;
  for (const int low = std::max(stop, 0); i >= low; --i)
    if (At(i) == ch) return i;
  return -1;
}

int _TEXT_STR::FindAndReplace(int ch, int replacement, int from) {
  const int at = FindChar(ch, from);
  if (at >= 0) Put(at, replacement);
  return at;
}

int _TEXT_STR::ReplaceChar(int ch, int replacement) {
  int count = 0;
  for (int i = 0; i < length_; ++i) {
    if (At(i) != ch) continue;
    Put(i, replacement);
    ++count;
  }
  return count;
}

// Returns the index of the first character that differs, or the end limit when the run reaches it.
// A negative `to` means the end of the text, and a `from` beyond the limit comes back unchanged.
int _TEXT_STR::Skip(int from, int to, int ch) const {
  const int end = to < 0 || to > length_ ? length_ : to;
  int i = std::max(from, 0);
  while (i < end && At(i) == ch) ++i;
  return i;
}

int _TEXT_STR::SkipNotEqual(int from, int to, int ch) const {
  const int end = to < 0 || to > length_ ? length_ : to;
  int i = std::max(from, 0);
  while (i < end && At(i) != ch) ++i;
  return i;
}

int _TEXT_STR::SkipDigit(int from, int to) const {
  const int end = to < 0 || to > length_ ? length_ : to;
  int i = std::max(from, 0);
  while (i < end && _StdLib::isdigit(At(i))) ++i;
  return i;
}

// ---- fields

int _TEXT_STR::TokenCount(int separator) const {
  if (length_ == 0) return 0;
  // Fields are separators plus one, so empty fields count: "a,,b" has 3. Only an empty text has
  // none.
  int count = 1;
  for (int i = 0; i < length_; ++i) count += At(i) == separator;
  return count;
}

Owned<_TEXT_STR> _TEXT_STR::CreateToken(int index, int separator, int* err, int* cursor) const {
  *err = ERR_OK;
  const int start = cursor ? *cursor : 0;
  if (start < 0 || index < 0) {
    if (cursor) *cursor = -1;
    return New(app(), width_, err);
  }
  // In "a,b,c" with index 1, the first comma sets `field` to 2 and the second sets `end` to 3,
  // giving "b" and cursor 4. Calling with index 0 and that cursor gives "c" and cursor -1.
  int seen = 0, field = index == 0 ? start : -1, end = -1;
  for (int i = start; i < length_; ++i) {
    if (At(i) != separator) continue;
    ++seen;
    if (seen == index) {
      field = i + 1;
    } else if (seen > index) {
      end = i;
      break;
    }
  }
  if (field < 0) {
    if (cursor) *cursor = -1;
    return New(app(), width_, err);
  }
  // Must come before `end` is replaced by the length, since a negative `end` is what tells that no
  // separator closed the field. After a trailing separator the cursor equals the length, so the
  // next call still yields the empty last field.
  if (cursor) *cursor = end < 0 ? -1 : end + 1;
  if (end < 0) end = length_;
  return Copy(field, err, end - field);
}

// ---- comparisons

int _TEXT_STR::Compare(const _TEXT_STR* text) const {
  if (!text || text->length_ != length_) return 0;
  for (int i = 0; i < length_; ++i)
    if (At(i) != text->At(i)) return 0;
  return 1;
}

int _TEXT_STR::Compare(int start, const _TEXT_STR* text, int text_start, int n) const {
  if (!text || start < 0 || text_start < 0) return 0;
  if (n == -1) n = length_ - start;
  // Unlike the whole-text Compare, which finds two empty texts equal, an empty range gives 0 here.
  // Callers that can meet one, such as isTag, test for it first.
  if (n <= 0 || int64_t{start} + n > length_ || int64_t{text_start} + n > text->length_) return 0;
  for (int i = 0; i < n; ++i)
    if (At(start + i) != text->At(text_start + i)) return 0;
  return 1;
}

int _TEXT_STR::StrCompare(const uint16_t* units, int offset, int n) const {
  return EqualsWhole(*this, units, offset, n);
}

int _TEXT_STR::StringCompare(int start, const uint16_t* units, int offset, int n) const {
  return EqualsRun(*this, start, units, offset, n, [](int c) { return c; });
}

int _TEXT_STR::AStrCompare(const char* bytes, int offset, int n) const {
  return EqualsWhole(*this, bytes, offset, n);
}

int _TEXT_STR::AsciiStrCompare(int start, const char* bytes, int offset, int n) const {
  return EqualsRun(*this, start, bytes, offset, n, [](int c) { return c; });
}

int _TEXT_STR::UpperAsciiStrCompare(int start, const char* bytes, int offset, int n) const {
  return EqualsRun(*this, start, bytes, offset, n, [](int c) { return _StdLib::upper(c); });
}

int _TEXT_STR::isTag(const _TEXT_STR* other) const {
  if (!other) return 0;
  const int mine = FindChar(':'), theirs = other->FindChar(':');
  if (mine < 0 && theirs < 0) return Compare(other);
  // Compares from the colon onwards, so "a:p" equals "b:p", but "ab:p" does not, as its colon
  // stands elsewhere. When just one name has a prefix, its local part is compared with the whole
  // other name, so "a:p" also equals "p".
  if (mine >= 0 && theirs >= 0)
    return mine == theirs && length_ == other->length_ && Compare(mine, other, theirs, length_ - mine);
  if (mine >= 0)
    return length_ - mine - 1 == other->length_ && (other->length_ == 0 || Compare(mine + 1, other, 0, -1));
  return other->length_ - theirs - 1 == length_ && (length_ == 0 || Compare(0, other, theirs + 1, length_));
}

int _TEXT_STR::isTagA(const char* bytes, int offset, int n) const {
  if (!bytes) return 0;
  bytes += offset;
  if (n == -1) n = TerminatedLength(bytes, length_ + 2);
  int theirs = -1;
  for (int i = 0; i < n && theirs < 0; ++i)
    if (bytes[i] == ':') theirs = i;
  const int mine = FindChar(':');
  auto equal_from = [&](int at, int their_at, int count) {
    for (int i = 0; i < count; ++i)
      if (At(at + i) != Byte(bytes, their_at + i)) return 0;
    return 1;
  };
  if ((mine < 0 && theirs < 0) || (mine >= 0 && mine == theirs))
    return n == length_ && equal_from(0, 0, n);  // same colon: the whole names, prefixes included
  if (mine >= 0 && theirs >= 0) return 0;
  if (mine >= 0) return length_ - mine - 1 == n && equal_from(mine + 1, 0, n);
  return n - theirs - 1 == length_ && equal_from(0, theirs + 1, length_);
}

// ---- classes

int _TEXT_STR::Num(int start, int n) const {
  // An `n` reaching past the text is cut at its end. Leading spaces are not skipped, so they make
  // the result 0; spaces are accepted only after a sign, as in "- 12a", which gives -12.
  const int end = n == -1 ? length_ : static_cast<int>(std::min<int64_t>(int64_t{start} + n, length_));
  int i = std::max(start, 0);
  bool negative = false;
  if (i < end && (At(i) == '+' || At(i) == '-')) {
    negative = At(i++) == '-';
    while (i < end && At(i) == ' ') ++i;
  }
  // Unsigned arithmetic makes wrapping well defined, and subtracting from 0u negates without
  // overflowing even for the lowest int.
  uint32_t value = 0;
  for (; i < end && _StdLib::isdigit(At(i)); ++i) value = value * 10 + static_cast<uint32_t>(At(i) - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

int _TEXT_STR::IsDigit() const {
  if (length_ == 0) return 0;
  const int first = At(0);
  if (first != '+' && first != '-' && !_StdLib::isdigit(first)) return 0;
  for (int i = 1; i < length_; ++i)
    if (!_StdLib::isdigit(At(i))) return 0;
  return 1;
}

int _TEXT_STR::IsStartDigit() const {
  if (length_ == 0) return 0;
  const int first = At(0);
  // A sign counts only with a digit right behind it, so "-5a" passes and "-a" does not.
  if (first == '+' || first == '-') return length_ > 1 && _StdLib::isdigit(At(1));
  return _StdLib::isdigit(first);
}

int _TEXT_STR::IsHexaDigit() const {
  if (length_ == 0) return 0;
  for (int i = 0; i < length_; ++i)
    if (!_StdLib::isctype(At(i), _StdLib::kHexDigit)) return 0;
  return 1;
}

int _TEXT_STR::IsAlpha() const {
  if (length_ == 0) return 0;
  for (int i = 0; i < length_; ++i)
    if (!_StdLib::isletter(At(i))) return 0;
  return 1;
}

int _TEXT_STR::HasLower() const {
  for (int i = 0; i < length_; ++i)
    if (_StdLib::isctype(At(i), _StdLib::kLower)) return 1;
  return 0;
}

int _TEXT_STR::HasUpper() const {
  for (int i = 0; i < length_; ++i)
    if (_StdLib::isctype(At(i), _StdLib::kUpper)) return 1;
  return 0;
}

int _TEXT_STR::HasJunja() const {
  for (int i = 0; i < length_; ++i) {
    const int ch = At(i);
    // These full-width forms lie 0xFEE0 above printable ASCII: 0xFF21 is the wide form of 0x41,
    // "A". Byte storage cannot hold such values, so it always gives 0.
    if (ch == 0x3000 || (ch >= 0xFF01 && ch <= 0xFF5E)) return 1;
  }
  return 0;
}

int _TEXT_STR::HasBanja() const {
  for (int i = 0; i < length_; ++i) {
    const int ch = At(i);
    if (ch >= 0x20 && ch <= 0x7E) return 1;
  }
  return 0;
}

// Maps each character to exactly one other in place, so the length and block stay as they are;
// byte storage keeps just the low byte of a result.
void _TEXT_STR::MakeUpper() {
  for (int i = 0; i < length_; ++i) Put(i, _StdLib::upper(At(i)));
}

void _TEXT_STR::MakeLower() {
  for (int i = 0; i < length_; ++i) Put(i, _StdLib::lower(At(i)));
}

// ---- buffer converters

// A byte reads as the character of the same value, as in byte storage: code-page text goes
// through the code-page converters instead.
int _BUFFER_TO_ASCII::GetText(const uint8_t* buffer, int offset) { return buffer[offset]; }

}  // namespace zq
