// `_STRING` shares one text between holders (a paragraph and its lines, a cell and the string
// table) and carries an integer key that its holders assign. `_STRING_Array` is a shared list of
// `_STRING` references that can be searched by text or by key.
#pragma once

#include "base/containers/object_array.h"
#include "base/strings/text_str.h"

namespace zq {

class _STRING final : public _REF_CLASS {
 public:
  /// An empty text: bytes for kind 1, UTF-16 otherwise.
  static Ref<_STRING> New(void* app, int kind, int* err) { return Make<_STRING>(app, err, kind); }
  /// Adopts `text`; when the string cannot be made the text is deleted, as it was handed over.
  static Ref<_STRING> New(void* app, Owned<_TEXT_STR> text, int* err) {
    return Make<_STRING>(app, err, std::move(text));
  }
  /// UTF-16 units (-1: up to a 0 unit, at most 4096).
  static Ref<_STRING> New(void* app, const uint16_t* units, int n, int* err) {
    return Make<_STRING>(app, err, units, n);
  }
  /// Bytes up to `n` or a 0 byte for kind 1, UTF-16LE from `n` bytes otherwise.
  static Ref<_STRING> New(void* app, const uint8_t* bytes, int offset, int n, int kind, int* err) {
    return Make<_STRING>(app, err, bytes, offset, n, kind);
  }
  /// `n` characters of `source` from `start` (-1: to its end), in the source's kind.
  static Ref<_STRING> New(void* app, const _STRING* source, int* err, int start, int n) {
    return Make<_STRING>(app, err, source, start, n);
  }

  void Construct(int kind, int* err) { text_ = _TEXT_STR::New(app(), kind, err); }
  void Construct(Owned<_TEXT_STR> text, int* err) { text_ = std::move(text); }
  void Construct(const uint16_t* units, int n, int* err) { text_ = _UNI_STR::New(app(), units, 0, n, err); }
  void Construct(const uint8_t* bytes, int offset, int n, int kind, int* err) {
    text_ = _TEXT_STR::New(app(), bytes, offset, n, kind, err);
  }
  void Construct(const _STRING* source, int start, int n, int* err);

  int key = -1;

  _TEXT_STR* Text() const { return text_.get(); }
  _TEXT_STR* operator->() const { return text_.get(); }

  Ref<_STRING> Clone(int* err, bool terminate = false) const;
  Owned<_TEXT_STR> CloneBuffer(int* err) const;
  Ref<_STRING> Copy(int start, int* err, int n = -1) const;
  Ref<_STRING> CreateToken(int index, int separator, int* err, int* cursor = nullptr) const;
  void SetString(Owned<_TEXT_STR> text) { text_ = std::move(text); }
  /// The bytes of an `_ASCII_STR` text, zero-terminated; null for UTF-16 or while empty.
  const char* AsciiStr() const;
  void AddString(const _STRING* other, int* err);
  uint32_t MakeHashKey() const { return text_ ? text_->MakeHashKey(0, -1) : 0; }

  int Type() const { return text_ ? text_->Type() : 0; }
  int GetAt(int index) const { return text_ ? text_->GetAt(index) : 0; }
  int Length() const { return text_ ? text_->Length() : 0; }
  int IsAscii(int from, int to) const { return text_ ? text_->IsAscii(from, to) : 1; }
  void SetSize(int n, int* err) { text_ ? text_->SetSize(n, err) : Fail(err, ERR_FAILED); }
  void Empty() {
    if (text_) text_->Empty();
  }
  void Add(int ch, int* err) { text_ ? text_->Add(ch, err) : Fail(err, ERR_FAILED); }

 private:
  Owned<_TEXT_STR> text_;
};

class _STRING_Array final : public _REF_CLASS {
 public:
  static Ref<_STRING_Array> New(void* app, int capacity, int* err) {
    return Make<_STRING_Array>(app, err, capacity);
  }
  void Construct(int capacity, int* err);

  int Count() const { return items_ ? items_->Count() : 0; }
  _STRING* ElementAt(int index) const {
    return items_ ? static_cast<_STRING*>(items_->ElementAt(index)) : nullptr;
  }
  int Add(_STRING* string, int* err) { return items_->Add(string, err); }
  int Insert(int index, _STRING* string, int* err) { return items_->Insert(index, string, err); }
  void RemoveItems(int index, int n) { items_->RemoveItems(index, n); }
  void RemoveAllItems() { items_->RemoveAllItems(); }

  /// The first element with the same text; -1 for null, an empty text or no match.
  int Find(const _STRING* string) const;
  /// Removes this very string.
  void RemoveItem(_STRING* string) { items_->RemoveItem(string); }
  /// The first element with `key`, or null.
  _STRING* FindString(int key) const;

 private:
  Owned<_REFCLS_ARRAY> items_;
};

}  // namespace zq
