/*
 * Builds, fills and links runs of characters. Both append methods first have the storage made fit
 * for their kind, then add to it; the measured widths are not updated, so a run that grew needs
 * measuring again. Ownership goes forward through next_, while prev_ is a plain pointer kept in
 * step by linking and deleting.
 */
#include "text/model/text_run.h"

namespace zq {

void _TEXT_STRING::Construct(int kind, int capacity, int* err) {
  Bind();
  CharType_Compare(kind, err);
  if (!*err && capacity > 0) storage_->SetSize(capacity, err);
}

void _TEXT_STRING::CharType_Compare(int kind, int* err) {
  if (kind != TEXT_STORAGE_BYTES) kind = TEXT_STORAGE_UTF16;
  const int have = Kind();
  // UTF-16 storage also serves a request for bytes, so a widened run is never narrowed; a run
  // without storage falls through and gets one.
  if (have == TEXT_STORAGE_UTF16 || have == kind) return;
  Owned<_TEXT_STR> storage = _TEXT_STR::New(app(), kind, err);
  if (*err) return;
  if (storage_) {
    // Bytes asked to hold UTF-16: widen every character already held.
    storage->SetSize(
        storage_->BufferSize() > storage_->Length() ? storage_->BufferSize() : storage_->Length(), err);
    if (!*err) storage->AddString(storage_.get(), err);
    if (*err) return;
  }
  // Swapped in only after the copy succeeded, so a failure leaves the old characters in place.
  storage_ = std::move(storage);
}

void _TEXT_STRING::AddUniStr(std::span<const uint16_t> units, int* err) {
  CharType_Compare(TEXT_STORAGE_UTF16, err);
  if (!*err && !units.empty()) storage_->AddUniStr(units.data(), 0, err, static_cast<int>(units.size()));
}

void _TEXT_STRING::AddAsciiStr(std::span<const uint8_t> bytes, int* err) {
  CharType_Compare(TEXT_STORAGE_BYTES, err);
  if (*err || bytes.empty()) return;
  storage_->AddAsciiStr(reinterpret_cast<const char*>(bytes.data()), 0, err, static_cast<int>(bytes.size()));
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
  // Detached first, since assigning next_ below would otherwise drop the reference to the runs
  // that followed.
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
