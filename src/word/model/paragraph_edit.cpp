// Editing of text paragraphs. Nothing in the viewers edits; these keep the model's invariants
// for callers that do: every run of a slice holds one reference from it, and a run shared with
// the next paragraph keeps both slices' offsets right.
#include <algorithm>

#include "word/model/paragraphs.h"

namespace zq {

void _W_TEXT_CHAR::InsertString(int at, const uint16_t* text, int count, int* err) {
  *err = ERR_OK;
  if (!text_ || at < 0 || at > Length() || count < 0) return Fail(err, ERR_BAD_ARGUMENT);
  if (text_->Type() == kStrBytes && std::any_of(text, text + count, [](uint16_t c) { return c > 0xFF; }))
    return Fail(err, ERR_FAILED);
  for (int i = 0; i < count && !*err; ++i) text_->Insert(at + i, text[i], err);
  if (*err) {
    text_->DeleteString(at, std::min(at + count, Length()));
    return;
  }
  if (at < widths_.Size()) widths_.RemoveRange(at, widths_.Size() - at);
}

int _W_TEXT_PARA::SliceIndex(const _W_BASE_CHAR* run, int at) const {
  int index = 0;
  for (const _W_BASE_CHAR* r = first_run_; r; r = r->Next()) {
    const int from = r == first_run_ ? first_offset_ : 0;
    const int to = r == last_run_ ? end_offset_ : r->Length();
    if (r == run) return at >= from && at <= to ? index + at - from : -1;
    index += std::max(to - from, 0);
    if (r == last_run_) break;
  }
  return -1;
}

void _W_TEXT_PARA::ShiftFollowers(const _W_BASE_CHAR* run, int at, int delta) {
  for (_W_BASE_PARA* node = Next(); node && node->Type() == kParaText; node = node->Next()) {
    auto* para = static_cast<_W_TEXT_PARA*>(node);
    if (para->first_run_ != run) break;
    if (para->first_offset_ >= at) para->first_offset_ += delta;
    if (para->last_run_ == run && para->end_offset_ >= at) para->end_offset_ += delta;
    para->DeleteLines(0);
  }
}

int _W_TEXT_PARA::AimBeforeMark(const _W_BASE_CHAR* run, int at) const {
  const bool at_end = run == last_run_ && at == end_offset_;
  const int begin = run == first_run_ ? first_offset_ : 0;
  return at_end && at > begin && run->CharAt(at - 1) == kCharParaMark ? at - 1 : at;
}

void _W_TEXT_PARA::InsertString(_W_BASE_CHAR* run, int at, const uint16_t* text, int count, int* err) {
  *err = ERR_OK;
  if (!run || run->Type() != kRunText || SliceIndex(run, at) < 0) return Fail(err, ERR_BAD_ARGUMENT);
  if (count <= 0) return;
  at = AimBeforeMark(run, at);
  static_cast<_W_TEXT_CHAR*>(run)->InsertString(at, text, count, err);
  if (*err) return;
  if (run == last_run_) end_offset_ += count;
  length_ += count;
  if (first_cp >= 0) end_cp = first_cp + length_;
  ShiftFollowers(run, at, count);
  DeleteLines(0);
}

void _W_TEXT_PARA::DeleteString(int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, LastChar() == kCharParaMark ? length_ - 1 : length_);
  if (to <= from) return;
  int index = 0;
  for (_W_BASE_CHAR* run = first_run_; run; run = run->Next()) {
    const bool last = run == last_run_;
    const int begin = run == first_run_ ? first_offset_ : 0;
    const int end = last ? end_offset_ : run->Length();
    const int part = std::max(end - begin, 0);
    const int a = std::max(from - index, 0), b = std::min(to - index, part);
    if (run->Type() == kRunText && a < b) {
      static_cast<_W_TEXT_CHAR*>(run)->DeleteString(begin + a, begin + b);
      if (last) end_offset_ -= b - a;
      length_ -= b - a;
      ShiftFollowers(run, begin + b, a - b);
    }
    index += part;
    if (last || index >= to) break;
  }
  if (first_cp >= 0) end_cp = first_cp + length_;
  DeleteLines(0);
}

Ref<_W_TEXT_PARA> _W_TEXT_PARA::CreateBreak(_W_BASE_CHAR* run, int at, int* err) {
  *err = ERR_OK;
  if (!run || run->Type() != kRunText || SliceIndex(run, at) < 0)
    return Fail(err, ERR_BAD_ARGUMENT, Ref<_W_TEXT_PARA>());
  at = AimBeforeMark(run, at);
  Ref<_W_TEXT_PARA> tail = _W_TEXT_PARA::New(app(), Ref<_W_PARA_STYLE>(ParaStyle()), err);
  if (*err) return nullptr;
  const uint16_t mark = kCharParaMark;
  static_cast<_W_TEXT_CHAR*>(run)->InsertString(at, &mark, 1, err);
  if (*err) return nullptr;
  if (run == last_run_) ++end_offset_;
  ShiftFollowers(run, at, 1);
  // The new paragraph takes what follows the mark, taking its own references on those runs.
  tail->AssignText(run, at + 1, run == last_run_ ? end_offset_ : -1);
  if (run != last_run_) tail->AssignText(last_run_, 0, end_offset_);
  // This one ends after the mark and lets go of the runs it no longer holds.
  for (_W_BASE_CHAR* r = run == last_run_ ? nullptr : run->Next(); r;) {
    _W_BASE_CHAR* next = r == last_run_ ? nullptr : r->Next();
    r->Release();
    r = next;
  }
  last_run_ = run;
  end_offset_ = at + 1;
  UpdateLength();
  DeleteLines(0);
  return tail;
}

}  // namespace zq
