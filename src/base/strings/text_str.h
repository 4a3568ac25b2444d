// `_TEXT_STR`: the engine's text, a growable sequence of 16-bit character codes.
//
// Its storage is one byte per character (`_ASCII_STR`, for element names and number texts, which
// reads bytes as Latin-1) or one UTF-16 unit per character (`_UNI_STR`, for document text; a
// surrogate pair is two characters). Every operation is written once here over both storages.
//
// `BufferSize` is the capacity callers asked for: appending one character at a time adds five,
// block appends add exactly what they need. The block underneath grows geometrically, and always
// has one unit more than the capacity for a terminating 0, written only where an operation says.
// A shortage sets ERR_NO_MEMORY and leaves the string as it was.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

class _UNI_STR;
class _ASCII_STR;

class _TEXT_STR : public _BASE_CLASS {
 public:
  enum Kind : int { kNone = 0, kAscii = 1, kUnicode = 2 };

  /// An empty `_ASCII_STR` for kind 1, an empty `_UNI_STR` for anything else.
  static Owned<_TEXT_STR> New(void* app, int kind, int* err);
  /// `n` characters of `source` from `start`, in the source's storage.
  static Owned<_TEXT_STR> New(void* app, const _TEXT_STR* source, int start, int n, int* err);
  /// Kind 1: bytes up to `count` or a 0 byte; otherwise UTF-16LE from `count` bytes.
  static Owned<_TEXT_STR> New(void* app, const uint8_t* bytes, int offset, int count, int kind, int* err);

  void destruct() override { FreeBlock(); }

  // ---- storage

  /// 1 for `_ASCII_STR`, 2 for `_UNI_STR`.
  int Type() const { return width_; }
  int Length() const { return length_; }
  int BufferSize() const { return capacity_; }

  /// Length 0; the block is kept unless it holds more than 2048 characters.
  void Empty();
  /// Makes room for `n` characters (never shrinks, except that `n` <= 0 frees the block).
  void SetSize(int n, int* err);
  /// The character at `index`, or 0 outside the text.
  int GetAt(int index) const { return index >= 0 && index < length_ ? At(index) : 0; }
  /// Stores a character below the capacity (a byte string keeps the low byte).
  void SetAt(int index, int ch) {
    if (index >= 0 && index < capacity_) Put(index, ch);
  }
  void Add(int ch, int* err);
  /// A new string of the same storage with `n` characters from `start` (-1 or too many: to the end).
  Owned<_TEXT_STR> Copy(int start, int* err, int n = -1) const;
  /// Sets the length from what outside code wrote into the block.
  void CalcLength();
  /// Shrinks the block to the text.
  void Pack();
  /// Removes [from, to); 1 when the range was valid.
  int DeleteString(int from, int to);
  /// 1 when every character of [from, to) is drawn with the Latin font (always 1 for bytes).
  int IsAscii(int from, int to) const;
  /// How many characters from `start` (at most `n`) are of the font class `cls` (1 Latin, 0 not).
  int QueryLength(int cls, int start, int n) const;
  /// Appends [from, to) to `target`; ERR_BAD_ARGUMENT for an empty or bad range.
  void AddTo(_TEXT_STR* target, int from, int to, int* err) const;
  /// Copies the text into `buffer` positions [start, end); answers the position after the last.
  int CopyToWStr(uint16_t* buffer, int start, int end) const;
  /// Takes shaped characters back from `buffer` positions [start, end) (UTF-16 storage only).
  int UpdateArabic(const uint16_t* buffer, int start, int end);

  /// The storage itself, for code that reads or fills it directly.
  const uint8_t* Bytes() const { return static_cast<const uint8_t*>(block_); }
  const uint16_t* Units() const { return static_cast<const uint16_t*>(block_); }

  // ---- length and copies

  void SetLength(int n) {
    if (n >= 0 && n <= length_) length_ = n;
  }
  /// Copies up to `max` characters into a UTF-16 buffer, no terminator; answers the count.
  int toString(uint16_t* buffer, int max) const;
  /// key = key x 16 + character over [start, start + n), or to the end when n <= 0.
  uint32_t MakeHashKey(int start = 0, int n = -1) const;
  void Insert(int index, int ch, int* err);
  /// `target` becomes `n` characters of this from `start` (0 past the end).
  void CopyTo(_TEXT_STR* target, int start, int n, int* err) const;
  /// Inserts `n` copies of `ch` at `at`.
  void FillChar(int ch, int at, int n, int* err);

  // ---- appends and inserts

  void AddString(const _TEXT_STR* text, int* err, bool terminate = false);
  void AddString(const _TEXT_STR* text, int start, int n, int* err);
  /// Appends with runs of spaces cut to one and leading spaces dropped, then drops one final space.
  void AddTrimString(const _TEXT_STR* text, int* err, bool terminate = false);
  void InsertString(int at, const _TEXT_STR* text, int* err);
  /// Appends `n` bytes as characters; -1 means up to the first 0 byte, at most 4096.
  void AddAsciiStr(const char* bytes, int* err, int n = -1) { AddAsciiStr(bytes, 0, err, n); }
  void AddAsciiStr(const char* bytes, int offset, int* err, int n);
  void AddFileNameStr(const char* chars, int offset, int* err, int n = -1) {
    AddAsciiStr(chars, offset, err, n);
  }
  /// Appends `n` units; -1 means up to the first 0 unit, at most 4096.
  void AddUniStr(const uint16_t* units, int* err, int n = -1, bool terminate = false);
  void AddUniStr(const uint16_t* units, int offset, int* err, int n);
  /// Appends `n` little-endian units read from bytes.
  void AddUniStr2(const uint8_t* bytes, int n, int* err);
  void InsertAsciiStr(int at, const char* bytes, int offset, int* err, int n = -1);
  void InsertUniStr(int at, const uint16_t* units, int offset, int* err, int n = -1);
  /// Overwrites [at, at + old_length) with `new_length` bytes.
  void ReplaceAStr(int at, int old_length, const char* bytes, int new_length, int* err);

  // ---- search and replace

  int FindAsciiStr(const char* bytes, int from = 0, int to = -1) const;
  int FindAndReplaceAStr(const char* old_bytes, const char* new_bytes, int* err, int from = 0);
  int FindAndReplaceAllAStr(const char* old_bytes, const char* new_bytes, int* err, int from = 0);
  int FindString(const _TEXT_STR* text, int from = 0) const;
  int FindChar(int ch, int from = 0) const { return FindChar(ch, from, length_); }
  int FindChar(int ch, int from, int to) const;
  int ReverseFindChar(int ch, int from = -1) const { return ReverseFindChar(ch, from, 0); }
  int ReverseFindChar(int ch, int from, int stop) const;
  int FindAndReplace(int ch, int replacement, int from = 0);
  int ReplaceChar(int ch, int replacement);
  int Skip(int from, int to, int ch) const;
  int SkipNotEqual(int from, int to, int ch) const;
  int SkipDigit(int from, int to) const;

  // ---- fields

  int TokenCount(int separator) const;
  /// Field `index` (from 0) between separators, counted from `*cursor` when given; the cursor then
  /// moves past the field's separator, or to -1 at the end.
  Owned<_TEXT_STR> CreateToken(int index, int separator, int* err, int* cursor = nullptr) const;

  // ---- comparisons (exact 16-bit values; 1 when equal)

  int Compare(const _TEXT_STR* text) const;
  int Compare(int start, const _TEXT_STR* text, int text_start, int n) const;
  int StrCompare(const uint16_t* units, int offset, int n = -1) const;
  int StringCompare(int start, const uint16_t* units, int offset, int n = -1) const;
  int AStrCompare(const char* bytes, int offset = 0, int n = -1) const;
  int AsciiStrCompare(int start, const char* bytes, int offset = 0, int n = -1) const;
  /// As `AsciiStrCompare` with this text upper-cased; `bytes` are expected in upper case.
  int UpperAsciiStrCompare(int start, const char* bytes, int offset = 0, int n = -1) const;
  /// Element names, prefix:local; prefixes are ignored where both have one at the same place.
  int isTag(const _TEXT_STR* other) const;
  int isTagA(const char* bytes, int offset = 0, int n = -1) const;

  // ---- classes

  /// The decimal integer at `start`: a sign, spaces, digits; wraps around at 32 bits.
  int Num(int start = 0, int n = -1) const;
  int IsDigit() const;
  int IsStartDigit() const;
  int IsHexaDigit() const;
  int IsAlpha() const;
  int HasLower() const;
  int HasUpper() const;
  /// Ideographic space or a full-width form.
  int HasJunja() const;
  /// A printable ASCII character.
  int HasBanja() const;
  void MakeUpper();
  void MakeLower();

  // ---- numbers as text (no locale: "." point, "," groups)

  /// Fixed-point text with `decimals` places; `trim` drops trailing fraction zeros.
  void AddNum(double value, int decimals, int* err, bool trim = false);
  /// The same with a comma after every third integer digit.
  void AddNum_UseComma(double value, int decimals, int* err, bool trim = false);
  /// General format, 15 significant digits: fixed, or d.ddddddddddddddE+ddd beyond 1e+-14.
  void AddENum(double value, int* err, bool trim = false);
  void AddInt(int n, int* err);
  /// Base 26 with A-Z as digits.
  void AddLetter(int n, int* err);
  /// Lower-case hexadecimal of `n` (unsigned), padded with zeros to `digits`.
  void AddHex(int n, int digits, int* err);
  /// Parses a number from [start, start + n) (-1: to the end); `*end` receives the index after it.
  double DoubleNum(int start, int n, int* end) const;
  /// Integer digits of a value: 1 below 10.
  static int NumStringLen(double value);
  static double NumValue(double value);
  static double DecimalValue(double value) { return value - NumValue(value); }
  /// The rounding term for `k` decimals.
  static double MakeValue(double value, int k);

 protected:
  explicit _TEXT_STR(int width) : width_(width) {}
  _TEXT_STR() = default;

  // Raw access below the block's size.
  int At(int i) const { return width_ == kUnicode ? Units()[i] : Bytes()[i]; }
  void Put(int i, int ch) {
    if (width_ == kUnicode)
      static_cast<uint16_t*>(block_)[i] = static_cast<uint16_t>(ch);
    else
      static_cast<uint8_t*>(block_)[i] = static_cast<uint8_t>(ch);
  }
  /// Capacity for `n` characters; `exact` sizes the block to it, else the block grows geometrically.
  bool Reserve(int n, bool exact, int* err);
  void FreeBlock();

  /// Room for `n` characters inserted at `at` (clamped); moves the tail up; answers the position.
  int OpenGap(int at, int n, int* err);

  void* block_ = nullptr;
  int block_units_ = 0;  // characters the block holds, not counting the terminator's unit
  int capacity_ = 0;
  int length_ = 0;
  int width_ = kNone;
};

class _UNI_STR final : public _TEXT_STR {
 public:
  _UNI_STR() : _TEXT_STR(kUnicode) {}

  static Owned<_UNI_STR> New(void* app, int* err) { return Make<_UNI_STR>(app, err); }
  /// `n` units from `start` (-1: up to a 0 unit, at most 4096), stopping at a 0 unit.
  static Owned<_UNI_STR> New(void* app, const uint16_t* units, int start, int n, int* err) {
    return Make<_UNI_STR>(app, err, units, start, n);
  }
  /// Little-endian units from `byte_count` bytes, stopping at a 0 unit.
  static Owned<_UNI_STR> New(void* app, const uint8_t* bytes, int offset, int byte_count, int* err) {
    return Make<_UNI_STR>(app, err, bytes, offset, byte_count);
  }
  void Construct(const uint16_t* units, int start, int n, int* err);
  void Construct(const uint8_t* bytes, int offset, int byte_count, int* err);

  /// A zeroed block of `n` units for outside code to fill; `releasePointer` then sets the length.
  uint16_t* getPointer(int n, int* err);
  void releasePointer();
};

class _ASCII_STR final : public _TEXT_STR {
 public:
  _ASCII_STR() : _TEXT_STR(kAscii) {}

  static Owned<_ASCII_STR> New(void* app, int* err) { return Make<_ASCII_STR>(app, err); }
  /// Up to `n` bytes from `offset`, stopping at a 0 byte.
  static Owned<_ASCII_STR> New(void* app, const uint8_t* bytes, int offset, int n, int* err) {
    return Make<_ASCII_STR>(app, err, bytes, offset, n);
  }
  void Construct(const uint8_t* bytes, int offset, int n, int* err);

  /// The text as a zero-terminated byte string (null while there is no block).
  const char* AString();
};

/// Reads one character out of a raw buffer, in one of two widths.
class _BASE_BUFFER_TO_TEXT : public _REF_CLASS {
 public:
  virtual int GetText(const uint8_t* buffer, int offset) { return 0; }
};

/// One byte per character, read as Latin-1.
class _BUFFER_TO_ASCII final : public _BASE_BUFFER_TO_TEXT {
 public:
  static Ref<_BUFFER_TO_ASCII> New(void* app, int* err) { return Make<_BUFFER_TO_ASCII>(app, err); }
  int GetText(const uint8_t* buffer, int offset) override;
};

class _BUFFER_TO_UNICODE final : public _BASE_BUFFER_TO_TEXT {
 public:
  static Ref<_BUFFER_TO_UNICODE> New(void* app, int* err) { return Make<_BUFFER_TO_UNICODE>(app, err); }
  int GetText(const uint8_t* buffer, int offset) override { return buffer[offset] | buffer[offset + 1] << 8; }
};

/// Whether a character is drawn with the Latin font rather than the East Asian one.
constexpr bool IsLatinFontChar(int ch) {
  return !((ch >= 0x1101 && ch <= 0x11FF) || (ch >= 0x2E00 && ch <= 0x337F) ||
           (ch >= 0x3401 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7FF) ||
           (ch >= 0xE800 && ch <= 0xE8FF));
}

}  // namespace zq
