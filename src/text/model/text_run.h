// The document text of the plain-text family: a doubly linked chain of runs of characters.
//
// Each run keeps its characters as bytes (every byte one character 0-255) until a character above
// 255 arrives, then as UTF-16; it never goes back. Beside the characters a run keeps one advance per
// character, measured once at font size 10000 and scaled by layout for every zoom and font size.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/text_str.h"

namespace zq {

/// How a run stores its characters.
enum TextStorageKind : int {
  TEXT_STORAGE_NONE = 0,
  TEXT_STORAGE_BYTES = 1,
  TEXT_STORAGE_UTF16 = 2,
};

class _TEXT_STRING final : public _REF_CLASS {
 public:
  /// A run without storage.
  static Ref<_TEXT_STRING> New(void* app, int* err) { return Make<_TEXT_STRING>(app, err); }
  /// A run with storage of `kind` and room for `capacity` characters.
  static Ref<_TEXT_STRING> New(void* app, int kind, int capacity, int* err) {
    return Make<_TEXT_STRING>(app, err, kind, capacity);
  }

  void Construct(int* /*err*/) { Bind(); }
  void Construct(int kind, int capacity, int* err);

  int Length() const { return storage_ ? storage_->Length() : 0; }
  /// The character at `i` (0 outside the run).
  char16_t GetAt(int i) const { return storage_ ? static_cast<char16_t>(storage_->GetAt(i)) : 0; }
  int Kind() const { return storage_ ? storage_->Type() : TEXT_STORAGE_NONE; }
  /// The storage itself, for the font engine: bytes or UTF-16 units by `Kind`.
  const uint8_t* Bytes() const { return storage_ ? storage_->Bytes() : nullptr; }
  const uint16_t* Units() const { return storage_ ? storage_->Units() : nullptr; }
  /// The characters, for converters that append to them directly.
  _TEXT_STR* Storage() const { return storage_.get(); }
  /// Takes `storage` as the run's characters (a converter's fresh run).
  void SetStorage(Owned<_TEXT_STR> storage) { storage_ = std::move(storage); }

  /// The measured advance of character `i` at font size 10000; 0 before measuring or outside.
  int WidthAt(int i) const { return i >= 0 && i < widths_.Size() ? widths_[i] : 0; }
  int WidthCount() const { return widths_.Size(); }
  bool IsMeasured() const { return widths_.Size() == Length(); }
  /// Replaces the widths by `measure(ch)` of each character, in order.
  template <class Measure>
  void Create_Widths(Measure&& measure, int* err) {
    const int length = Length();
    widths_.Clear();
    widths_.Reserve(length, err);
    if (*err) return;
    for (int i = 0; i < length; ++i) widths_.Add(ClampWidth(measure(GetAt(i))), err);
  }

  /// Makes the storage able to hold characters of `kind`; bytes become UTF-16 when asked.
  void CharType_Compare(int kind, int* err);
  void AddUniStr(std::span<const uint16_t> units, int* err);
  void AddAsciiStr(std::span<const uint8_t> bytes, int* err);

  /// Index of the run's first character in the whole document.
  int StartOffset() const { return start_offset_; }
  void SetStartOffset(int offset) { start_offset_ = offset; }

  _TEXT_STRING* Prev() const { return prev_; }
  _TEXT_STRING* Next() const { return next_.get(); }
  _TEXT_STRING* First();
  _TEXT_STRING* Last();

  /// Inserts the chain that starts at `chain` after this run; returns the chain's last run.
  _TEXT_STRING* LinkNext(Ref<_TEXT_STRING> chain);

  /// Cuts the chain before `run` and releases `run` and every run after it, in a loop.
  static void Delete_Strings(Ref<_TEXT_STRING> run);

 private:
  void Bind() { widths_.SetApp(app()); }
  // Widths are kept in 16 bits; at size 10000 a real glyph stays far below the limit.
  static uint16_t ClampWidth(double w) { return w <= 0 ? 0 : w >= 65535 ? 65535 : static_cast<uint16_t>(w); }

  int start_offset_ = 0;
  Owned<_TEXT_STR> storage_;
  Array<uint16_t> widths_;
  _TEXT_STRING* prev_ = nullptr;
  Ref<_TEXT_STRING> next_;
};

}  // namespace zq
