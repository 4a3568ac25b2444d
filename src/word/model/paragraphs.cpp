/*
 * Keeps paragraphs and runs in doubly linked chains whose links are plain pointers and whose
 * lifetime is held by reference counts. Nodes enter a chain with a new reference, move between
 * chains with the reference they have, and leave through one freeing loop. A text paragraph owns
 * no characters: it records two runs with offsets, references each run between them, and caches
 * the length. That makes three things move together whenever a slice changes: references, offsets
 * and length. A story must therefore free its paragraphs before its runs, and refuses to unlink or
 * split a run that something else still references.
 */
#include "word/model/paragraphs.h"

#include <algorithm>

namespace zq {

// ---- chains

void WParaChain::Append(_W_BASE_PARA* para) {
  if (!para) return;
  para->AddRef();
  para->prev_ = last_;
  para->next_ = nullptr;
  if (last_)
    last_->next_ = para;
  else
    first_ = para;
  last_ = para;
}

void WParaChain::TakeAll(WParaChain* other) {
  // An empty `other` has to stop here: its null last node would otherwise overwrite this chain's
  // `last_`.
  if (!other || other == this || !other->first_) return;
  if (last_) {
    last_->next_ = other->first_;
    other->first_->prev_ = last_;
  } else {
    first_ = other->first_;
  }
  last_ = other->last_;
  // Both ends are cleared because the references moved along with the nodes; the destructor of
  // `other` would release them a second time.
  other->first_ = other->last_ = nullptr;
}

void WParaChain::InsertAfter(_W_BASE_PARA* after, _W_BASE_PARA* para) {
  if (!para) return;
  // A null `after` means the end here, while `LinkNext` takes null as the head. Sending the last
  // node to `Append` also guarantees that `after->next_` is not null below.
  if (!after || after == last_) return Append(para);
  para->AddRef();
  para->prev_ = after;
  para->next_ = after->next_;
  after->next_->prev_ = para;
  after->next_ = para;
}

_W_BASE_PARA* WParaChain::LinkNext(_W_BASE_PARA* after, WParaChain* other) {
  if (!other || other == this || !other->first_) return nullptr;
  _W_BASE_PARA* head = other->first_;
  _W_BASE_PARA* tail = other->last_;
  // Emptied before the splice, so the nodes never belong to two chains at once. No counts change,
  // since the references travel with the nodes.
  other->first_ = other->last_ = nullptr;
  WListSplice<_W_BASE_PARA>::After(first_, last_, after, head, tail);
  return tail;
}

void WParaChain::Unlinks(_W_BASE_PARA* first, _W_BASE_PARA* last) {
  if (!first) return;
  // Without `last`, or with a `last` that does not come after `first`, the walk stops at the
  // chain's end and everything from `first` on is dropped.
  _W_BASE_PARA* end = first;
  while (end != last && end->next_) end = end->next_;
  // Cut first..end out, then free it as a chain of its own.
  if (first->prev_)
    first->prev_->next_ = end->next_;
  else
    first_ = end->next_;
  if (end->next_)
    end->next_->prev_ = first->prev_;
  else
    last_ = first->prev_;
  // The destructor of `cut` does the releasing when the function returns, so removed tables go
  // through the same loop as a whole chain.
  WParaChain cut;
  cut.first_ = first;
  cut.last_ = end;
  // Must come before `cut` is destroyed: `Free` follows `next_` and would otherwise run on into
  // the nodes that stay in this chain.
  first->prev_ = end->next_ = nullptr;
}

void WParaChain::Free() {
  // One worklist chain: a node whose last reference goes hands its nested chain to the end of
  // the list before it is released, so rows inside cells inside rows never recurse.
  _W_BASE_PARA* pending = first_;
  _W_BASE_PARA* tail = last_;
  // The chain is already empty when the first node is released, so nothing reached from a
  // destructor can find half-freed nodes through it.
  first_ = last_ = nullptr;
  while (pending) {
    _W_BASE_PARA* node = pending;
    pending = node->next_;
    node->prev_ = node->next_ = nullptr;
    // Count 1 means the `Release` below ends the node. A node held elsewhere keeps its nested
    // chain, because its other holder still needs the contents.
    WParaChain* children = node->RefCount() == 1 ? node->Children() : nullptr;
    if (children && children->first_) {
      if (pending)
        tail->next_ = children->first_;
      else
        pending = children->first_;
      tail = children->last_;
      children->first_ = children->last_ = nullptr;
    }
    // `tail` may be the node about to be released. It is read only while `pending` is set, and is
    // set anew when nested nodes refill the list.
    if (!pending) tail = nullptr;
    node->Release();
  }
}

// ---- text paragraphs

Ref<_W_TEXT_PARA> _W_TEXT_PARA::New(void* app, Ref<_W_PARA_STYLE> props, int* err) {
  Ref<_W_TEXT_PARA> para = New(app, err);
  if (para) para->SetParaStyle(std::move(props));
  return para;
}

Ref<_W_TEXT_PARA> _W_TEXT_PARA::NewEmpty(void* app, Ref<_W_PARA_STYLE> props, Ref<_W_CHAR_STYLE> run_props,
                                         int* err) {
  // The run and its mark are built first, so a failure returns null before any paragraph exists.
  // The local reference on the run ends with this function; the paragraph keeps the run alive
  // through the one `AssignText` takes.
  Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::NewEmpty(app, std::move(run_props), err, kStrUnicode);
  if (!run) return nullptr;
  run->AddChar(kCharParaMark, err);
  if (*err) return nullptr;
  Ref<_W_TEXT_PARA> para = New(app, std::move(props), err);
  if (para) para->AssignText(run.get(), 0, -1);
  return para;
}

void _W_TEXT_PARA::destruct() {
  DeleteChars();
  lines_.Clear();
  _W_BASE_PARA::destruct();
}

void _W_TEXT_PARA::TakeRun(_W_BASE_CHAR* run) {
  if (run) run->AddRef();
}

void _W_TEXT_PARA::AssignBeginText(_W_BASE_CHAR* run, int offset) {
  // Only an empty slice can be started, so a second call changes nothing. Begin and end share one
  // offset and the length stays 0 until text is assigned.
  if (first_run_ || !run) return;
  TakeRun(run);
  first_run_ = last_run_ = run;
  first_offset_ = end_offset_ = offset;
}

// Extends the slice to the right and counts as it goes. Example: the slice ends at offset 3 of a
// 10-character run, a 5-character run follows, and [0, 4) of the run after that is assigned. The
// length grows by 7 + 5 + 4 = 16, and both later runs gain a reference.
void _W_TEXT_PARA::AssignText(_W_BASE_CHAR* run, int from, int to) {
  if (!run) return;
  if (to < 0) to = run->Length();
  if (from < 0) from = 0;
  if (to < from) to = from;
  if (!first_run_) {
    TakeRun(run);
    first_run_ = last_run_ = run;
    first_offset_ = from;
  } else if (run != last_run_) {
    // Every run between the old end and `run` joins the slice with all its characters.
    length_ += last_run_->Length() - end_offset_;
    for (_W_BASE_CHAR* r = last_run_->Next(); r; r = r->Next()) {
      TakeRun(r);
      if (r == run) break;
      length_ += r->Length();
    }
    last_run_ = run;
  }
  end_offset_ = to;
  length_ += to - from;
  // A `first_cp` below 0 means the paragraph has no character position yet, so `end_cp` is left
  // alone.
  if (first_cp >= 0) end_cp = first_cp + length_;
}

void _W_TEXT_PARA::AssignEndText(_W_BASE_CHAR* run, int end) {
  if (!first_run_ || !run) return;
  if (run == last_run_) {
    // Within the last run the end only moves forward; a smaller `end` changes neither offset nor
    // length.
    if (end > end_offset_) length_ += end - end_offset_;
    end_offset_ = end > end_offset_ ? end : end_offset_;
  } else {
    length_ += last_run_->Length() - end_offset_;
    for (_W_BASE_CHAR* r = last_run_->Next(); r; r = r->Next()) {
      TakeRun(r);
      // The target run counts only up to `end`, the runs passed on the way count in full. With 4
      // characters left in the old last run, a 6-character run between and `end` 2, the length
      // grows by 12.
      length_ += r == run ? end : r->Length();
      if (r == run) break;
    }
    last_run_ = run;
    end_offset_ = end;
  }
  if (first_cp >= 0) end_cp = first_cp + length_;
}

void _W_TEXT_PARA::DeleteChars() {
  _W_BASE_CHAR* run = first_run_;
  _W_BASE_CHAR* last = last_run_;
  // The slice is emptied before the first release; from here on the two locals are the only record
  // of which runs are still to be let go.
  first_run_ = last_run_ = nullptr;
  first_offset_ = end_offset_ = -1;
  length_ = 0;
  while (run) {
    // Read the link first: the release may free the run.
    _W_BASE_CHAR* next = run == last ? nullptr : run->Next();
    run->Release();
    run = next;
  }
}

// Recounts from the runs themselves, for use after their text changed under the slice. The offsets
// are taken as correct and are not adjusted.
void _W_TEXT_PARA::UpdateLength() {
  int n = 0;
  for (_W_BASE_CHAR* run = first_run_; run; run = run->Next()) {
    const int from = SliceBegin(run);
    const int to = SliceEnd(run);
    if (to > from) n += to - from;
    if (run == last_run_) break;
  }
  length_ = n;
  if (first_cp >= 0) end_cp = first_cp + length_;
}

int _W_TEXT_PARA::CharAt(int i) const {
  if (i < 0 || i >= length_) return 0;
  for (_W_BASE_CHAR* run = first_run_; run; run = run->Next()) {
    const int from = SliceBegin(run);
    const int to = SliceEnd(run);
    if (i < to - from) return run->CharAt(from + i);
    // Makes `i` relative to the next run. With parts of 4 and 6 characters, index 5 becomes 1 in
    // the second run; an empty part takes nothing off.
    if (to > from) i -= to - from;
    if (run == last_run_) break;
  }
  return 0;
}

int _W_TEXT_PARA::LastChar() const {
  // Looks only at the last run, so a slice ending at offset 0 of that run answers 0 even when
  // earlier runs hold text.
  return last_run_ && end_offset_ > 0 ? last_run_->CharAt(end_offset_ - 1) : 0;
}

int _W_TEXT_PARA::toString(uint16_t* buffer, int max) const {
  int n = 0;
  for (_W_BASE_CHAR* run = first_run_; run && n < max; run = run->Next()) {
    if (run->Type() == kRunText) {
      const int from = SliceBegin(run);
      const int to = SliceEnd(run);
      // The result gets no terminating zero; the caller must use the returned count. Other run
      // kinds are skipped, so the count can be below `Length()`.
      for (int i = from; i < to && n < max; ++i) buffer[n++] = static_cast<uint16_t>(run->CharAt(i));
    }
    if (run == last_run_) break;
  }
  return n;
}

bool _W_TEXT_PARA::IsEndCharacter(const _W_BASE_CHAR* run, int i) const {
  if (run != last_run_) return false;
  return i >= end_offset_ || (i == end_offset_ - 1 && run->CharAt(i) == kCharParaMark);
}

void _W_TEXT_PARA::CleanEndPageBreak() {
  if (last_run_ && last_run_->Type() == kRunText && end_offset_ > 0 && last_run_->Text() &&
      last_run_->CharAt(end_offset_ - 1) == kCharPageBreak)
    last_run_->Text()->SetAt(end_offset_ - 1, kCharParaMark);
}

bool _W_TEXT_PARA::IsLinkChar() const {
  const _W_BASE_PARA* next = Next();
  if (!next || next->Type() != kParaText || !last_run_) return false;
  const _W_BASE_CHAR* first = static_cast<const _W_TEXT_PARA*>(next)->first_run_;
  return first && (first == last_run_ || first == last_run_->Next());
}

void _W_TEXT_PARA::AllocBarPos(int n, int* err) {
  *err = ERR_OK;
  // An unchanged count keeps the stored positions; any other count starts again with all zeros.
  if (n == bar_pos_.Size()) return;
  // Filled on the side and moved in at the end, so a failed allocation leaves the old positions in
  // place.
  Array<int32_t> fresh(app());
  fresh.Resize(n < 0 ? 0 : n, err);
  if (*err) return;
  for (int32_t& p : fresh) p = 0;
  bar_pos_ = std::move(fresh);
}

void _W_TEXT_PARA::AddLine(Owned<_W_LINE_REC> line) {
  lines_.Append(std::move(line));
  height = lines_.Height();
}

int _W_TEXT_PARA::LinePos(const _W_LINE_REC* line) const {
  if (!line || !lines_.Contains(line)) return -1;
  // The first line answers 0 because the space before belongs to it. With 20 units before, a later
  // line whose top is 50 stands at 70.
  return line == lines_.First() ? 0 : Dyabefore() + line->Top();
}

void _W_TEXT_PARA::ShownLines(int from, int to, _W_LINE_REC** first, _W_LINE_REC** last) const {
  const int before = Dyabefore();
  const int end = to >= 0 ? std::min(to, std::max(0, height)) : std::max(0, height);
  const int top = from < 1 ? 0 : from - before;
  *first = GetLineInfo(top);
  *last = GetEndLineInfo(std::max(top, end - before - 1));
}

void _W_TEXT_PARA::DeleteLines(int y) {
  if (y <= 0) {
    lines_.Clear();
    height = 0;
    return;
  }
  // Lines are measured from the top of the first line, `y` from above the space before. With `y`
  // 100 and 20 units before, the limit passed on is 80.
  lines_.KeepAbove(y - Dyabefore());
  height = lines_.Height();
}

bool _W_BASE_PARA::IsEmptyPara(const _W_BASE_PARA* para) {
  return para && para->IsTextPara() && static_cast<const _W_TEXT_PARA*>(para)->IsEmptyChar();
}

bool _W_BASE_PARA::isDeleted(const _W_BASE_PARA* para) {
  if (!para || !para->IsTextPara()) return false;
  // The paragraph mark lies in the last run, so that run's character style decides for the mark.
  const _W_BASE_CHAR* mark = static_cast<const _W_TEXT_PARA*>(para)->LastRun();
  return mark && mark->CharStyle() && mark->CharStyle()->fRMarkDel;
}

bool _W_BASE_PARA::IsWhollyDeleted(const _W_BASE_PARA* para) {
  if (!isDeleted(para)) return false;
  const auto* text = static_cast<const _W_TEXT_PARA*>(para);
  for (const _W_BASE_CHAR* run = text->FirstRun(); run; run = run->Next()) {
    if (!run->CharStyle() || !run->CharStyle()->fRMarkDel) return false;
    if (run == text->LastRun()) break;
  }
  return true;
}

bool Para_InRange(const _W_BASE_PARA* first, const _W_BASE_PARA* last, const _W_BASE_PARA* para) {
  if (!para) return false;
  for (const _W_BASE_PARA* p = first; p; p = p->Next()) {
    if (p == para) return true;
    if (p == last) break;
  }
  return false;
}

int Para_Height(const _W_BASE_PARA* first, int from, const _W_BASE_PARA* last, int to) {
  int64_t sum = 0;
  for (const _W_BASE_PARA* para = first; para; para = para->Next()) {
    int64_t part = para->height;
    // The cut at `to` must precede the subtraction of `from`, which matters when one node is both
    // first and last. Height 100, from 30, to 80 gives 80 - 30 = 50; the other order would give
    // 70.
    if (para == last && to >= 0 && to < part) part = to;
    if (para == first) part -= from;
    if (part > 0) sum += part;
    if (para == last) break;
  }
  // Summed in 64 bits and capped, so a very long chain cannot wrap to a negative height.
  return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

int ContentHeight(const _W_BASE_PARA* first, const _W_BASE_PARA* last) {
  if (!first) return 0;
  if (!last) {
    last = first;
    while (last->Next()) last = last->Next();
  }
  while (last != first && _W_BASE_PARA::IsEmptyPara(last) && last->Prev()) last = last->Prev();
  // The backward walk stops at `first`, so a range of nothing but empty paragraphs still has the
  // height of its first one.
  return Para_Height(first, 0, last, -1);
}

// ---- stories

void _W_TEXT_AREA::destruct() {
  // Paragraphs first: they release the runs of their slices; then the run chain, in a loop.
  paras_.Free();
  _W_BASE_CHAR* run = first_run_;
  first_run_ = last_run_ = nullptr;
  while (run) {
    // Links stay: a paragraph that outlives the story walks only the runs it holds itself.
    _W_BASE_CHAR* next = run->next_;
    run->Release();
    run = next;
  }
}

void _W_TEXT_AREA::AppendRun(_W_BASE_CHAR* run) {
  if (!run) return;
  run->AddRef();
  run->prev_ = last_run_;
  run->next_ = nullptr;
  if (last_run_)
    last_run_->next_ = run;
  else
    first_run_ = run;
  last_run_ = run;
}

_W_BASE_CHAR* _W_TEXT_AREA::LinkNext(_W_BASE_CHAR* after, _W_BASE_CHAR* run) {
  if (!run) return nullptr;
  run->AddRef();
  WListSplice<_W_BASE_CHAR>::After(first_run_, last_run_, after, run, run);
  return run;
}

void _W_TEXT_AREA::InsertLink(_W_BASE_CHAR* before, _W_BASE_CHAR* run) {
  if (!before) {
    LinkNext(last_run_, run);
    return;
  }
  // For the first run `prev_` is null, which `LinkNext` takes as the head, so no separate case is
  // needed.
  LinkNext(before->prev_, run);
}

void _W_TEXT_AREA::Unlinks(_W_BASE_CHAR* first, _W_BASE_CHAR* last, int* err) {
  *err = ERR_OK;
  if (!first || !last) return Fail(err, ERR_BAD_ARGUMENT);
  // A full pass before any link changes: it proves that `last` is reachable from `first` and that
  // the story is the sole holder of each run. An error therefore leaves the chain as it was.
  for (_W_BASE_CHAR* run = first;; run = run->next_) {
    if (!run) return Fail(err, ERR_BAD_ARGUMENT);
    if (run->RefCount() != 1) return Fail(err, ERR_FAILED);
    if (run == last) break;
  }
  _W_BASE_CHAR* before = first->prev_;
  _W_BASE_CHAR* after = last->next_;
  if (before)
    before->next_ = after;
  else
    first_run_ = after;
  if (after)
    after->prev_ = before;
  else
    last_run_ = before;
  for (_W_BASE_CHAR* run = first; run;) {
    _W_BASE_CHAR* next = run == last ? nullptr : run->next_;
    run->prev_ = run->next_ = nullptr;
    run->Release();
    run = next;
  }
}

void _W_TEXT_AREA::AppendStory(_W_TEXT_AREA* other) {
  if (!other || other == this) return;
  paras_.TakeAll(&other->paras_);
  // The paragraphs have already moved at this point; a story without runs still hands them over.
  if (!other->first_run_) return;
  if (last_run_) {
    last_run_->next_ = other->first_run_;
    other->first_run_->prev_ = last_run_;
  } else {
    first_run_ = other->first_run_;
  }
  last_run_ = other->last_run_;
  other->first_run_ = other->last_run_ = nullptr;
}

_W_BASE_CHAR* _W_TEXT_AREA::BreakRun(_W_TEXT_CHAR* run, int at, int* err, bool force) {
  *err = ERR_OK;
  // Without `force`, offset 0 makes no split. With it, the new run takes all the text and `run`
  // stays in the chain empty. An offset equal to the length gives an empty new run.
  if (!run || (at <= 0 && !force) || at < 0 || at > run->Length()) return run;
  // A run that a paragraph holds would leave that slice's offsets and references wrong.
  if (run->RefCount() != 1) return Fail(err, ERR_FAILED, static_cast<_W_BASE_CHAR*>(run));
  Ref<_W_BASE_CHAR> tail = _W_BASE_CHAR::New(app(), run, at, -1, err);
  if (!tail) return run;
  // The tail is copied before it is deleted here, so a failed allocation returns with the text of
  // `run` complete.
  run->DeleteString(at, run->Length());
  _W_BASE_CHAR* made = tail.get();
  made->AddRef();  // the story's reference
  made->prev_ = run;
  made->next_ = run->next_;
  if (run->next_)
    run->next_->prev_ = made;
  else
    last_run_ = made;
  run->next_ = made;
  return made;
}

}  // namespace zq
