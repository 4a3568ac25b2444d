// Converters from the bytes of one encoding to UTF-16 text, block by block, with one set of rules
// for line ends and control characters: CR and CR LF become LF (also across blocks), and other
// controls but tab become the substitute character. The plain-text reader appends their output to
// its text runs; the document-property reader to its strings.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "base/strings/string.h"
#include "base/strings/text_str.h"

namespace zq {

class _CHARSET_CONVERT : public _BASE_CLASS {
 public:
  /// The converter for `codepage`: a table code page, UTF-16 (1200, 1201), UTF-7, UTF-8, or
  /// bytes as Latin-1 for anything else.
  static Owned<_CHARSET_CONVERT> New(void* app, int codepage, int substitute, int* err);

  void Construct(int substitute, int* err);
  void destruct() override;

  /// Where conversion begins: after a byte-order mark of this encoding.
  virtual int Start_Convert(const uint8_t* bytes, int start, int end) { return start; }
  /// Converts from `position` some of the `available` bytes that follow it, appends the text to
  /// `run` and returns the position after the last byte taken. `last` says no more bytes follow.
  int Convert(const uint8_t* bytes, int position, int available, bool last, _TEXT_STR* run, int* err);
  /// The same conversion, handing back the units instead of appending them: they stay valid until
  /// the next call. `wide` says whether a unit above 255 is among them, which byte storage cannot hold.
  int ConvertUnits(const uint8_t* bytes, int position, int available, bool last, const uint16_t** units,
                   int* count, bool* wide);
  int Convert(const uint8_t* bytes, int position, int available, bool last, _STRING* string, int* err) {
    return Convert(bytes, position, available, last, string ? string->Text() : nullptr, err);
  }
  /// An empty run in the storage this converter fills.
  virtual Owned<_TEXT_STR> Create_String(int* err);

 protected:
  static constexpr int kUnits = 4096;
  /// Decodes from `bytes` (at most `available`) through `Push`; returns the bytes taken.
  virtual int Decode(const uint8_t* bytes, int available, bool last) = 0;
  /// Adds one unit; `rules` applies the line-end and control rules.
  void Push(uint16_t unit, bool rules = true);
  int Room() const { return kUnits - count_; }

  uint16_t* units_ = nullptr;
  uint16_t substitute_ = '?';

 private:
  int count_ = 0;
  bool after_cr_ = false;  // the last unit was a carriage return, so a line feed is dropped
};

/// The table code pages of the platform (949, 932, 936, 950, 720, 775, and the Windows pages).
class _UNI_CONVERT final : public _CHARSET_CONVERT {
 public:
  void SetCodepage(int codepage) { codepage_ = codepage; }

 protected:
  int Decode(const uint8_t* bytes, int available, bool last) override;

 private:
  int codepage_ = -1;
};

class _UNICODE_LE_CONVERT final : public _CHARSET_CONVERT {
 public:
  int Start_Convert(const uint8_t* bytes, int start, int end) override;

 protected:
  int Decode(const uint8_t* bytes, int available, bool last) override;
};

class _UNICODE_BE_CONVERT final : public _CHARSET_CONVERT {
 public:
  int Start_Convert(const uint8_t* bytes, int start, int end) override;

 protected:
  int Decode(const uint8_t* bytes, int available, bool last) override;
};

class _UTF8_CONVERT final : public _CHARSET_CONVERT {
 public:
  int Start_Convert(const uint8_t* bytes, int start, int end) override;

 protected:
  int Decode(const uint8_t* bytes, int available, bool last) override;
};

class _UTF7_CONVERT final : public _CHARSET_CONVERT {
 protected:
  int Decode(const uint8_t* bytes, int available, bool last) override;
};

/// Bytes as the characters of the same value, into byte storage.
class _ASCII_CONVERT final : public _CHARSET_CONVERT {
 public:
  Owned<_TEXT_STR> Create_String(int* err) override;

 protected:
  int Decode(const uint8_t* bytes, int available, bool last) override;
};

}  // namespace zq
