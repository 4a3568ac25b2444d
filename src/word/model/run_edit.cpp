// Editing of the run chain under text paragraphs: linking new runs into a slice, splitting a run
// that neighbouring slices share, and dropping runs. The story holds every run of its chain and
// each slice one reference on each of its runs; these keep both counts and every slice's ends
// right, or change nothing.
#include "word/model/paragraphs.h"

namespace zq {
namespace {

/// A run that is in no chain and so can be linked into one.
bool IsFree(const _W_BASE_CHAR* run) { return run && !run->Prev() && !run->Next(); }

}  // namespace

bool _W_TEXT_PARA::HoldsRun(const _W_BASE_CHAR* run) const {
  for (const _W_BASE_CHAR* r = first_run_; r; r = r->Next()) {
    if (r == run) return true;
    if (r == last_run_) break;
  }
  return false;
}

void _W_TEXT_PARA::LinkText(_W_TEXT_AREA* story, _W_BASE_CHAR* fresh, int* err) {
  *err = ERR_OK;
  if (!story || !IsFree(fresh) || story->FirstRun() == fresh) return Fail(err, ERR_BAD_ARGUMENT);
  if (first_run_ && end_offset_ != last_run_->Length()) return Fail(err, ERR_BAD_ARGUMENT);
  story->LinkNext(first_run_ ? last_run_ : story->LastRun(), fresh);
  AssignText(fresh, 0, -1);
  DeleteLines(0);
}

void _W_TEXT_PARA::InsertText(_W_TEXT_AREA* story, _W_BASE_CHAR* run, _W_BASE_CHAR* fresh, int* err) {
  *err = ERR_OK;
  // The run's first character must be in the slice, or `fresh` would land outside it.
  if (!story || !run || !IsFree(fresh) || story->FirstRun() == fresh || SliceIndex(run, 0) < 0)
    return Fail(err, ERR_BAD_ARGUMENT);
  story->InsertLink(run, fresh);
  TakeRun(fresh);
  if (run == first_run_) first_run_ = fresh, first_offset_ = 0;
  length_ += fresh->Length();
  if (first_cp >= 0) end_cp = first_cp + length_;
  DeleteLines(0);
}

void _W_TEXT_PARA::InsertCharacter(_W_TEXT_AREA* story, _W_BASE_CHAR* run, int at, _W_BASE_CHAR* fresh,
                                   int* err) {
  *err = ERR_OK;
  if (!story || !run || !IsFree(fresh) || SliceIndex(run, at) < 0) return Fail(err, ERR_BAD_ARGUMENT);
  at = AimBeforeMark(run, at);
  if (run == last_run_ && at == end_offset_ && at == run->Length()) return LinkText(story, fresh, err);
  if (at == 0) return InsertText(story, run, fresh, err);
  if (at == run->Length() && run != last_run_) return InsertText(story, run->Next(), fresh, err);
  _W_BASE_CHAR* place = CreateBreakChar(story, run, at, err, false);
  if (!*err) InsertText(story, place, fresh, err);
}

void _W_TEXT_PARA::MoveToTail(_W_BASE_CHAR* run, int at, _W_BASE_CHAR* tail) {
  const bool first_moves = first_run_ == run && first_offset_ >= at;
  const bool last_moves = last_run_ == run && (end_offset_ > at || first_moves);
  // Held before: `run` once. Held after: `run` unless the slice starts past the cut, `tail`
  // whenever the slice reaches beyond `run`.
  if (first_moves) first_run_ = tail, first_offset_ -= at;
  if (last_moves) last_run_ = tail, end_offset_ -= at;
  if (last_run_ != run) tail->AddRef();
  if (first_moves) run->Release();
  DeleteLines(0);
}

_W_BASE_CHAR* _W_TEXT_PARA::CreateBreakChar(_W_TEXT_AREA* story, _W_BASE_CHAR* run, int at, int* err,
                                            bool force) {
  *err = ERR_OK;
  if (!story || !run || run->Type() != kRunText || SliceIndex(run, at) < 0)
    return Fail(err, ERR_BAD_ARGUMENT, run);
  at = AimBeforeMark(run, at);
  if (at <= 0 && !force) return run;
  // The slices that hold `run` are neighbours around this one in the paragraph chain.
  _W_TEXT_PARA* from = this;
  while (from->Prev() && from->Prev()->IsTextPara() &&
         static_cast<_W_TEXT_PARA*>(from->Prev())->HoldsRun(run))
    from = static_cast<_W_TEXT_PARA*>(from->Prev());
  int holders = 0;
  _W_TEXT_PARA* to = from;
  for (_W_BASE_PARA* p = from; p && p->IsTextPara() && static_cast<_W_TEXT_PARA*>(p)->HoldsRun(run);
       p = p->Next())
    to = static_cast<_W_TEXT_PARA*>(p), ++holders;
  // Any other holder (another chain, or no story at all) would keep offsets past the cut.
  if (run->RefCount() != holders + 1) return Fail(err, ERR_FAILED, run);

  Ref<_W_BASE_CHAR> tail = _W_BASE_CHAR::New(app(), run, at, -1, err);
  if (!tail) return run;
  static_cast<_W_TEXT_CHAR*>(run)->DeleteString(at, run->Length());
  story->LinkNext(run, tail.get());
  for (_W_TEXT_PARA* p = from;; p = static_cast<_W_TEXT_PARA*>(p->Next())) {
    p->MoveToTail(run, at, tail.get());
    if (p == to) break;
  }
  return tail.get();
}

void _W_TEXT_PARA::UnlinkChars(_W_TEXT_AREA* story, _W_BASE_CHAR* first, _W_BASE_CHAR* last, int* err) {
  *err = ERR_OK;
  if (!story || !first || !last || (first == first_run_ && first_offset_ != 0))
    return Fail(err, ERR_BAD_ARGUMENT);
  if (!HoldsRun(first)) return Fail(err, ERR_BAD_ARGUMENT);
  int dropped = 0;
  for (_W_BASE_CHAR* r = first;; r = r->Next()) {
    // The last run keeps the paragraph mark; a run another slice shares stays for it.
    if (!r || r == last_run_ || r->RefCount() != 2) return Fail(err, ERR_BAD_ARGUMENT);
    dropped += r->Length();
    if (r == last) break;
  }
  if (first == first_run_) first_run_ = last->Next(), first_offset_ = 0;
  for (_W_BASE_CHAR* r = first;; r = r->Next()) {
    r->Release();  // the story's reference keeps it alive
    if (r == last) break;
  }
  story->Unlinks(first, last, err);
  length_ -= dropped;
  if (first_cp >= 0) end_cp = first_cp + length_;
  DeleteLines(0);
}

}  // namespace zq
