/*
 * Keeps a page's laid-out lines as a doubly linked chain of blocks and finds characters and
 * heights in it. Each block owns its successor and points back without owning; the page owns the
 * first block and holds a plain pointer to the last for cheap appending. The seek groups point
 * into the chain and are not touched by linking, so rebuild them after the chain or its heights
 * change.
 */
#include "text/model/text_lines.h"

namespace zq {

// Walks the runs from the line's first character, using up the count. With offset 5, count 12 and
// a first run of 10 characters, it covers characters 5 to 9 there and 0 to 6 of the next run.
bool _TEXT_LINE_ITEM::HasString(const _TEXT_STRING* target, int target_offset) const {
  const _TEXT_STRING* r = run;
  int at = offset;
  int left = count;
  while (r && left > 0) {
    const int here = r->Length() - at;
    const int take = here < left ? here : left;
    if (r == target) return target_offset >= at && target_offset < at + take;
    // An offset beyond the run's end makes take negative; such a run uses up nothing.
    left -= take > 0 ? take : 0;
    r = r->Next();
    at = 0;
  }
  return false;
}

void _TEXT_LINE_INFO::Construct(int capacity, int* err) {
  items_.SetApp(app());
  capacity_ = capacity < 1 ? 1 : capacity;
  items_.Reserve(capacity_, err);
}

void _TEXT_LINE_INFO::AddItem(_TEXT_STRING* run, int offset, int count, int height, int* err) {
  if (Full()) return Fail(err, ERR_FAILED);
  if (!items_.Add({run, offset, count}, err)) return;
  height_ += height;
}

bool _TEXT_LINE_INFO::HasString(const _TEXT_STRING* run, int offset) const {
  for (const _TEXT_LINE_ITEM& item : items_) {
    if (item.HasString(run, offset)) return true;
  }
  return false;
}

_TEXT_LINE_INFO* _TEXT_LINE_INFO::Last() {
  _TEXT_LINE_INFO* block = this;
  while (block->next_) block = block->next_.get();
  return block;
}

_TEXT_LINE_INFO* _TEXT_LINE_INFO::LinkNext(Owned<_TEXT_LINE_INFO> chain) {
  if (!chain) return this;
  _TEXT_LINE_INFO* head = chain.get();
  _TEXT_LINE_INFO* tail = head->Last();
  // The old successor must be taken out before next_ is overwritten, or assigning the new chain
  // would free it.
  Owned<_TEXT_LINE_INFO> after = std::move(next_);
  if (after) after->prev_ = tail;
  tail->next_ = std::move(after);
  head->prev_ = this;
  next_ = std::move(chain);
  return tail;
}

Owned<_TEXT_LINE_INFO> _TEXT_LINE_INFO::CutNext() {
  if (next_) next_->prev_ = nullptr;
  return std::move(next_);
}

void _TEXT_LINE_INFO::Delete_LineInfos(Owned<_TEXT_LINE_INFO> first) {
  while (first) {
    Owned<_TEXT_LINE_INFO> next = first->CutNext();
    first = std::move(next);  // frees the previous block, which now has no successor
  }
}

int TextPageLines::BlocksHeight() const {
  int64_t sum = 0;
  for (const _TEXT_LINE_INFO* b = first_.get(); b; b = b->Next()) sum += b->Height();
  return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

void TextPageLines::LinkAt_End(Owned<_TEXT_LINE_INFO> chain) {
  if (!chain) return;
  if (!first_) {
    first_ = std::move(chain);
    last_ = first_->Last();
  } else {
    last_ = last_->LinkNext(std::move(chain));
  }
}

void TextPageLines::LinkAt_Start(Owned<_TEXT_LINE_INFO> chain) {
  if (!chain) return;
  _TEXT_LINE_INFO* tail = chain->Last();
  if (first_) {
    tail->LinkNext(std::move(first_));
  } else {
    last_ = tail;
  }
  first_ = std::move(chain);
}

void TextPageLines::Clear() {
  _TEXT_LINE_INFO::Delete_LineInfos(std::move(first_));
  last_ = nullptr;
  seek_.Free();
}

void TextPageLines::Create_LineQuickSeeker(int* err) {
  seek_.Clear();
  int y = 0;
  for (_TEXT_LINE_INFO* b = first_.get(); b && !*err;) {
    _TEXT_L_Q_S_ITEM group{y, y, b};
    // Groups adjoin, each top being the previous bottom; 250 blocks give groups of 100, 100 and
    // 50.
    for (int n = 0; b && n < kBlocksPerSeekGroup; ++n, b = b->Next()) group.bottom += b->Height();
    seek_.Add(group, err);
    y = group.bottom;
  }
}

const _TEXT_L_Q_S_ITEM* TextPageLines::SeekItem(int y) const {
  if (seek_.Empty()) return nullptr;
  // The last group whose top is not above y; empty groups can share a top, so look around it.
  int lo = 0, hi = seek_.Size() - 1;
  while (lo < hi) {
    // Rounding up matters: with lo 0 and hi 1, rounding down would give mid 0, and lo = mid would
    // loop for ever.
    const int mid = (lo + hi + 1) / 2;
    if (seek_[mid].top <= y)
      lo = mid;
    else
      hi = mid - 1;
  }
  for (int i = lo; i >= 0 && seek_[i].bottom > y; --i) {
    if (seek_[i].top <= y) return &seek_[i];
  }
  for (int i = lo + 1; i < seek_.Size() && seek_[i].top <= y; ++i) {
    if (seek_[i].bottom > y) return &seek_[i];
  }
  return nullptr;
}

}  // namespace zq
