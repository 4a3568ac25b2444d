#include "text/model/text_run.h"

namespace zq {

void _TEXT_STRING::Construct(int kind, int capacity, int* err) {
  Bind();
  CharType_Compare(kind, err);
  if (*err || capacity <= 0) return;
  if (kind_ == TEXT_STORAGE_BYTES) {
    bytes_.Reserve(capacity, err);
  } else {
    units_.Reserve(capacity, err);
  }
}

int _TEXT_STRING::Length() const { return kind_ == TEXT_STORAGE_BYTES ? bytes_.Size() : units_.Size(); }

char16_t _TEXT_STRING::GetAt(int i) const {
  if (kind_ == TEXT_STORAGE_BYTES) return i >= 0 && i < bytes_.Size() ? bytes_[i] : 0;
  return i >= 0 && i < units_.Size() ? units_[i] : 0;
}

void _TEXT_STRING::CharType_Compare(int kind, int* err) {
  if (kind != TEXT_STORAGE_BYTES) kind = TEXT_STORAGE_UTF16;
  if (kind_ == TEXT_STORAGE_UTF16 || kind_ == kind) return;
  if (kind_ == TEXT_STORAGE_NONE) {
    kind_ = kind;
    return;
  }
  // Bytes asked to hold UTF-16: widen every character already held.
  Array<uint16_t> widened(app());
  widened.Reserve(bytes_.Capacity() > bytes_.Size() ? bytes_.Capacity() : bytes_.Size(), err);
  if (*err) return;
  for (uint8_t b : bytes_) widened.Add(b, err);
  units_ = std::move(widened);
  bytes_.Free();
  kind_ = TEXT_STORAGE_UTF16;
}

void _TEXT_STRING::AddUniStr(std::span<const uint16_t> units, int* err) {
  CharType_Compare(TEXT_STORAGE_UTF16, err);
  if (!*err) units_.Append(units, err);
}

void _TEXT_STRING::AddAsciiStr(std::span<const uint8_t> bytes, int* err) {
  CharType_Compare(TEXT_STORAGE_BYTES, err);
  if (*err) return;
  if (kind_ == TEXT_STORAGE_BYTES) return bytes_.Append(bytes, err);
  units_.Reserve(units_.Size() + static_cast<int>(bytes.size()), err);
  for (size_t i = 0; i < bytes.size() && !*err; ++i) units_.Add(bytes[i], err);
}

_TEXT_STRING* _TEXT_STRING::First() {
  _TEXT_STRING* run = this;
  while (run->prev_) run = run->prev_;
  return run;
}

_TEXT_STRING* _TEXT_STRING::Last() {
  _TEXT_STRING* run = this;
  while (run->next_) run = run->next_.get();
  return run;
}

_TEXT_STRING* _TEXT_STRING::LinkNext(Ref<_TEXT_STRING> chain) {
  if (!chain) return this;
  _TEXT_STRING* head = chain.get();
  _TEXT_STRING* tail = head->Last();
  Ref<_TEXT_STRING> after = std::move(next_);
  if (after) after->prev_ = tail;
  tail->next_ = std::move(after);
  head->prev_ = this;
  next_ = std::move(chain);
  return tail;
}

void _TEXT_STRING::Delete_Strings(Ref<_TEXT_STRING> run) {
  if (!run) return;
  if (run->prev_) {
    _TEXT_STRING* before = run->prev_;
    run->prev_ = nullptr;
    before->next_.reset();  // drops the chain's own reference; `run` still holds one
  }
  // Release front to back, taking each next link out first so that no release recurses.
  while (run) {
    Ref<_TEXT_STRING> next = std::move(run->next_);
    if (next) next->prev_ = nullptr;
    run = std::move(next);
  }
}

}  // namespace zq
