#include "present/view/ppt_find.h"

#include <algorithm>

#include "base/limits.h"
#include "framework/search/comparer.h"
#include "present/view/ppt_viewer.h"

namespace zq {

namespace {

/// A text box's characters as the comparer reads them; its edges count as word boundaries.
struct BoxText {
  const _PPT_TxBx* box;
  int Length() const { return box->Length(); }
  uint16_t At(int i) const { return static_cast<uint16_t>(box->String()->GetAt(i)); }
};

}  // namespace

void _PPT_FIND_PROGRESS::Construct(PptDeck* viewer, int* err) {
  viewer_ = viewer;
  boxes_.SetApp(app());
  *err = ERR_OK;
}

bool _PPT_FIND_PROGRESS::SupportFindFlag(int flag) { return viewer_->DeckFindFlag(flag); }

void _PPT_FIND_PROGRESS::SetBeginPosition(int* err) {
  *err = ERR_OK;
  start_page_ = page_ = std::max(1, viewer_->Viewer()->CurrentPage());
  pages_walked_ = 0;
  box_ = 0;
  char_ = 0;
  active_ = true;
  CollectBoxes(page_, err);
  if (*err) active_ = false;
}

void _PPT_FIND_PROGRESS::SetFindEnd() {
  active_ = false;
  boxes_.Clear();
  viewer_->CleanDeckFindBlock();
}

void _PPT_FIND_PROGRESS::CollectBoxes(int page, int* err) {
  boxes_.Clear();
  _PPT_SLIDE* slide = static_cast<_PPT_SLIDE*>(viewer_->Viewer()->GetPage(page));
  if (!slide) return;
  for (int i = 0; i < slide->Shapes().Count() && !*err; ++i) {
    const _PPT_DRAW_ITEM* shape = slide->Shapes().At(i);
    Collect(shape->Object(), shape->left, shape->top, 0, err);
  }
}

void _PPT_FIND_PROGRESS::Collect(_DRAW_BASE* object, int x, int y, int depth, int* err) {
  if (!object || depth > limits::kGroupDepth) return;
  if (object->Drawtype() == DRAW_TYPE_GROUP) {
    auto* group = static_cast<_DRAW_GROUP*>(object);
    for (int i = 0; i < group->ChildCount() && !*err; ++i) Collect(group->ChildAt(i), x, y, depth + 1, err);
    return;
  }
  if (object->Drawtype() != DRAW_TYPE_ITEM) return;
  auto* item = static_cast<_DRAW_ITEM*>(object);
  auto* box = static_cast<_PPT_TxBx*>(item->ClientTextbox());
  // Text not laid out yet has no place on the page to show a match.
  if (box && box->Length() > 0 && box->IsLaidOut()) boxes_.Add(Found{item, box, x, y}, err);
}

void _PPT_FIND_PROGRESS::DoFindProgress(int* err) {
  *err = ERR_OK;
  if (!active_) return Fail(err, ERR_NOT_FOUND);
  StringComparer<BoxText> comparer(Flags());
  for (int turn = 0; turn < kStepTurns; ++turn) {
    if (box_ >= boxes_.Size()) {
      // The next page, round to the first, until the start page is reached again.
      if (++pages_walked_ >= viewer_->Viewer()->PageCount()) {
        active_ = false;
        return Fail(err, ERR_NOT_FOUND);
      }
      page_ = page_ % viewer_->Viewer()->PageCount() + 1;
      box_ = 0;
      char_ = 0;
      CollectBoxes(page_, err);
      if (*err) return;
      continue;
    }
    _PPT_TxBx* box = boxes_[box_].box;
    const BoxText text{box};
    if (char_ >= text.Length()) {
      ++box_;
      char_ = 0;
      continue;
    }
    const int at = char_++;
    if (!comparer.Compare(text, at, Text(), TextLength())) continue;
    const Found& found = boxes_[box_];
    viewer_->SetFindBlock(page_, found.item, found.x, found.y, box, at, comparer.MatchEnd());
    return Fail(err, ERR_FOUND);
  }
  *err = ERR_CONTINUE;
}

}  // namespace zq
