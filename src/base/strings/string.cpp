#include "base/strings/string.h"

namespace zq {

Ref<_STRING> _STRING::New(void* app, Owned<_TEXT_STR> text, int* err) {
  Ref<_STRING> string = Make<_STRING>(app, err);
  if (string) string->text_ = std::move(text);
  return string;  // on failure `text` goes with this scope
}

Ref<_STRING> _STRING::New(void* app, const uint16_t* units, int n, int* err) {
  Owned<_UNI_STR> text = _UNI_STR::New(app, units, 0, n, err);
  if (!text) return nullptr;
  return New(app, Owned<_TEXT_STR>(std::move(text)), err);
}

Ref<_STRING> _STRING::New(void* app, const uint8_t* bytes, int offset, int n, int kind, int* err) {
  Owned<_TEXT_STR> text = _TEXT_STR::New(app, bytes, offset, n, kind, err);
  if (!text) return nullptr;
  return New(app, std::move(text), err);
}

Ref<_STRING> _STRING::New(void* app, const _STRING* source, int* err, int start, int n) {
  const _TEXT_STR* from = source ? source->text_.get() : nullptr;
  Ref<_STRING> string = New(app, from ? from->Type() : _TEXT_STR::kAscii, err);
  if (!string || !from) return string;
  if (start < 0) start = 0;
  if (n == -1) n = from->Length() - start;
  if (n > 0) {
    string->text_->AddString(from, start, n, err);
    if (*err) return nullptr;
  }
  return string;
}

Ref<_STRING> _STRING::Clone(int* err, bool terminate) const {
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
