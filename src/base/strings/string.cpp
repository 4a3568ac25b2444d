/*
 * Copies, slices and searches the texts behind shared `_STRING` references. The text work goes to
 * the owned `_TEXT_STR`; the methods here deal with an absent text, choose the kind of the result
 * and turn failed steps into null.
 */
#include "base/strings/string.h"

namespace zq {

void _STRING::Construct(const _STRING* source, int start, int n, int* err) {
  const _TEXT_STR* from = source ? source->text_.get() : nullptr;
  Construct(from ? from->Type() : int{_TEXT_STR::kAscii}, err);
  if (*err || !from) return;
  if (start < 0) start = 0;
  // A start beyond the end makes `n` negative (length 5, start 7 gives -2), and the string stays
  // empty without an error.
  if (n == -1) n = from->Length() - start;
  if (n > 0) text_->AddString(from, start, n, err);
}

Ref<_STRING> _STRING::Clone(int* err, bool terminate) const {
  // A string without a text has type 0 and is cloned as empty UTF-16. The clone's key stays -1.
  Ref<_STRING> copy = New(app(), Type() ? Type() : int{_TEXT_STR::kUnicode}, err);
  if (!copy) return copy;
  copy->text_->AddString(text_.get(), err, terminate);
  if (*err) return nullptr;
  return copy;
}

Owned<_TEXT_STR> _STRING::CloneBuffer(int* err) const {
  Owned<_TEXT_STR> copy = _TEXT_STR::New(app(), Type(), err);
  if (!copy) return copy;
  copy->AddString(text_.get(), err);
  if (*err) return nullptr;
  return copy;
}

Ref<_STRING> _STRING::Copy(int start, int* err, int n) const {
  if (!text_) return Fail(err, ERR_FAILED, Ref<_STRING>());
  Owned<_TEXT_STR> text = text_->Copy(start, err, n);
  if (!text) return nullptr;
  return New(app(), std::move(text), err);
}

Ref<_STRING> _STRING::CreateToken(int index, int separator, int* err, int* cursor) const {
  if (!text_) return Fail(err, ERR_FAILED, Ref<_STRING>());
  Owned<_TEXT_STR> text = text_->CreateToken(index, separator, err, cursor);
  if (!text) return nullptr;
  return New(app(), std::move(text), err);
}

const char* _STRING::AsciiStr() const {
  // The kind must be checked first, as the cast below is valid for ASCII texts only.
  if (!text_ || text_->Type() != _TEXT_STR::kAscii) return nullptr;
  return static_cast<_ASCII_STR*>(text_.get())->AString();
}

void _STRING::AddString(const _STRING* other, int* err) {
  if (other && text_) text_->AddString(other->text_.get(), err);
}

void _STRING_Array::Construct(int capacity, int* err) {
  items_ = _REFCLS_ARRAY::New(app(), err);
  if (items_ && capacity > 0) items_->SetSize(capacity, err);
}

int _STRING_Array::Find(const _STRING* string) const {
  if (!string || !string->Text() || string->Length() == 0) return -1;
  for (int i = 0; i < Count(); ++i) {
    // Null elements are passed over. An empty search text has already returned -1, so it does not
    // match empty elements.
    const _STRING* held = ElementAt(i);
    if (held && held->Text() && held->Text()->Compare(string->Text())) return i;
  }
  return -1;
}

_STRING* _STRING_Array::FindString(int key) const {
  for (int i = 0; i < Count(); ++i) {
    _STRING* held = ElementAt(i);
    if (held && held->key == key) return held;
  }
  return nullptr;
}

}  // namespace zq
