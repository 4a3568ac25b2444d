// Editing of text paragraphs. Nothing in the viewers edits; these keep the model's invariants
// for callers that do: every run of a slice holds one reference from it, and a run shared with
// the next paragraph keeps both slices' offsets right.
#include <algorithm>

#include "word/model/paragraphs.h"

namespace zq {
namespace {

/// The character that ends a paragraph: its mark, or the cell mark that ends a cell's last one.
bool IsEndMark(int ch) { return ch == kCharParaMark || ch == kCharCellMark; }

/// Whether `para` is a node of `chain` (not of a cell's chain, say).
bool InChain(const WParaChain* chain, const _W_BASE_PARA* para) {
  while (para && para->Prev()) para = para->Prev();
  return chain && para && chain->First() == para;
}

}  // namespace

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
    const int from = SliceBegin(r);
    const int to = SliceEnd(r);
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
  const int begin = SliceBegin(run);
  return at_end && at > begin && IsEndMark(run->CharAt(at - 1)) ? at - 1 : at;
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
  to = std::min(to, IsEndMark(LastChar()) ? length_ - 1 : length_);
  if (to <= from) return;
  RemoveRange(from, to);
}

void _W_TEXT_PARA::RemoveRange(int from, int to) {
  int index = 0;
  for (_W_BASE_CHAR* run = first_run_; run && from < to; run = run->Next()) {
    const bool last = run == last_run_;
    const int begin = SliceBegin(run);
    const int end = SliceEnd(run);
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

void _W_TEXT_PARA::DeleteString(WParaChain* chain, int from, _W_TEXT_PARA* next, int to, int* err) {
  *err = ERR_OK;
  if (!next || Next() != next || !InChain(chain, this)) return Fail(err, ERR_BAD_ARGUMENT);
  // The mark always goes, or the joined paragraph would hold one inside its text.
  RemoveRange(std::clamp(from, 0, std::max(length_ - 1, 0)), length_);
  next->DeleteString(0, to);
  // The slices are neighbours in the run chain, so this one now ends where `next` begins.
  if (!first_run_) AssignBeginText(next->first_run_, next->first_offset_);
  if (next->first_run_) AssignEndText(next->last_run_, next->end_offset_);
  next->DeleteChars();
  chain->Unlinks(next, next);
  UpdateLength();
  DeleteLines(0);
}

_W_TEXT_PARA* _W_TEXT_PARA::CreateBreak(WParaChain* chain, _W_BASE_CHAR* run, int at, int* err) {
  *err = ERR_OK;
  if (!run || run->Type() != kRunText || SliceIndex(run, at) < 0 || !InChain(chain, this))
    return Fail(err, ERR_BAD_ARGUMENT, static_cast<_W_TEXT_PARA*>(nullptr));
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
  chain->InsertAfter(this, tail.get());
  return tail.get();
}

}  // namespace zq
