#include "word/viewer/linked_chain.h"

#include <algorithm>

#include "framework/viewer/viewer.h"

namespace zq {

void WLinkedChain::Construct(const WLinkedBox* boxes, int count, _W_BASE_PARA* first, _W_BASE_PARA* last,
                             Owned<WLineBuilder> builder, _W_DOCUMENT* document, int* err) {
  boxes_.SetApp(app());
  for (int i = 0; i < count && !*err; ++i) boxes_.Add(boxes[i], err);
  if (*err) return;
  if (!last && first) {
    last = first;
    while (last->Next()) last = last->Next();
  }
  first_ = next_ = first;
  last_ = last;
  starts_.SetApp(app());
  vertical_ = boxes_[0].vertical;
  document_ = document;
  builder_ = std::move(builder);
}

WLinkedChain::StepResult WLinkedChain::Step(_VIEWER* viewer, bool more_may_come, int* err) {
  *err = ERR_OK;
  if (!builder_ || boxes_.Empty() || !first_) return kStepDone;
  if (!more_may_come && open_) {
    // The box the chain waits for was never read: the text that does not fit is not placed.
    open_ = false;
    next_missing_ = true;
  }
  if (starts_.Empty()) starts_.Add(0, err);
  viewer_ = viewer;
  int steps = 0;
  int n = 0;
  for (; n < kParagraphsPerStep && next_ && !*err; ++n) {
    // The lines that still fit the current box depend on nothing later, but where the box is
    // full the text goes on at the next box's size: that box must be known.
    if (open_ && box_ + 1 >= boxes_.Size()) break;
    _W_BASE_PARA* para = next_;
    LayoutPara(para, &steps, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;  // what is read so far is shown
    next_ = para == last_ ? nullptr : para->Next();
  }
  viewer_ = nullptr;
  if (*err) return kStepDone;
  if (next_) return n > 0 ? kStepWorked : kStepWaiting;
  if (open_) return kStepWaiting;  // the boxes still to come get their share when they are known
  FillBoxes(viewer, err);
  return kStepDone;
}

void WLinkedChain::LayoutPara(_W_BASE_PARA* para, int* steps, int* err) {
  *err = ERR_OK;
  para_used_ = 0;
  opened_box_ = -1;
  if (para->IsTextPara()) {
    const int kind = WidthKind();
    WLayoutTextPara(static_cast<_W_TEXT_PARA*>(para), builder_.get(), this, steps, err);
    if (!*err) RelayoutInOpenedBox(static_cast<_W_TEXT_PARA*>(para), kind, steps, err);
  } else if (para->IsTable()) {
    auto* row = static_cast<_W_TABLE_PARA*>(para);
    WBlockLayout::MeasureRow(row, builder_.get(), this, document_, 1, steps, err);
    if (*err) return;
    row->SetTable(nullptr);
    PlaceRow(row, err);
  }
  done_ += std::max(0, para->height);
}

void WLinkedChain::RelayoutInOpenedBox(_W_TEXT_PARA* para, int kind_before, int* steps, int* err) {
  if (opened_box_ < 0 || opened_box_ >= boxes_.Size() || boxes_[opened_box_].width_kind == kind_before)
    return;
  // Back to the box the paragraph opens, empty as the paragraph found it.
  while (starts_.Size() > opened_box_ + 1) starts_.RemoveAt(starts_.Size() - 1);
  box_ = opened_box_;
  used_ = 0;
  para_used_ = 0;
  vertical_ = Box().vertical;
  if (viewer_) viewer_->SetCharWidthAlgorism(Box().width_kind, err);
  if (*err) return;
  for (_W_BASE_CHAR* run = para->FirstRun(); run; run = run->Next()) {
    if (run->Type() == kRunText) static_cast<_W_TEXT_CHAR*>(run)->ClearWidths();
    if (run == para->LastRun()) break;
  }
  opened_box_ = -1;
  WLayoutTextPara(para, builder_.get(), this, steps, err);
}

void WLinkedChain::PlaceRow(_W_TABLE_PARA* row, int* err) {
  row->height = 0;
  Array<int> ends(app());
  // A row with no cell to lay out still takes the height it asks.
  while (!*err && (!WRowDone(row) || (row->height <= 0 && WRowRemainingHeight(row) > 0))) {
    const int rest = WRowRemainingHeight(row);
    const int room = Room() - used_;
    // The last box takes the rest.
    if (rest <= room || box_ + 1 >= boxes_.Size()) {
      if (rest > room && used_ > 0) NoteOverflow();
      return PlacePiece(row, rest, nullptr, err);
    }
    const bool empty = used_ == 0;
    int piece = 0;
    const bool progress = WRowCut(row, room, empty, &ends, &piece, err);
    if (*err) return;
    // An empty box takes a line of each cell: only the space below the last lines is left.
    if (!progress && empty) return PlacePiece(row, rest, nullptr, err);
    if (progress) {
      PlacePiece(row, piece, ends.Data(), err);
      if (*err || WRowDone(row)) return;
    }
    // The rest goes on in the next box; without one it stays in this.
    if (!NextBox()) return PlacePiece(row, WRowRemainingHeight(row), nullptr, err);
  }
}

void WLinkedChain::PlacePiece(_W_TABLE_PARA* row, int height, const int* ends, int* err) {
  WAddRowPiece(row, height, 0, ends, used_ == 0, used_ > 0, err);
  if (*err) return;
  row->height += height;
  used_ += height;
  para_used_ += height;
}

bool WLinkedChain::MoveOn(int h) {
  if (used_ <= 0 || used_ + h <= Room()) return false;
  if (NextBox()) return true;
  NoteOverflow();
  return false;
}

void WLinkedChain::NoteOverflow() {
  if (next_missing_ && overflow_ < 0) overflow_ = done_ + para_used_;
}

bool WLinkedChain::NextBox() {
  if (box_ + 1 >= boxes_.Size()) return false;
  int err = ERR_OK;
  starts_.Add(done_ + para_used_, &err);
  if (err) return false;  // the rest stays in this box
  ++box_;
  if (para_used_ == 0 && opened_box_ < 0) opened_box_ = box_;
  used_ = 0;
  vertical_ = Box().vertical;
  // The lines the new box takes are measured its way.
  if (viewer_) viewer_->SetCharWidthAlgorism(Box().width_kind, &err);
  return true;
}

bool WLinkedChain::Check_ColumnYPos(int h, int* err) {
  *err = ERR_OK;
  return MoveOn(h);
}

void WLinkedChain::UserLineHeight(int h, int* err) {
  *err = ERR_OK;
  used_ += h;
  para_used_ += h;
}

void WLinkedChain::FillBoxes(_VIEWER* viewer, int* err) {
  // Without the box that should follow, the last box shows what fits in it.
  const int total = overflow_ >= 0 ? std::min(done_, overflow_) : done_;
  const int count = boxes_.Size();
  for (int i = 0; i < count && !*err; ++i) {
    // Boxes the text did not reach show an empty range at its end.
    const int from = i < starts_.Size() ? std::min(starts_[i], total) : total;
    const int end = i + 1 < starts_.Size() ? std::min(starts_[i + 1], total) : total;
    int first_y = 0, last_y = 0;
    _W_BASE_PARA* a = WLocate(first_, last_, from, &first_y);
    _W_BASE_PARA* b = end > from ? WLocate(first_, last_, end - 1, &last_y) : a;
    if (end > from)
      ++last_y;
    else
      last_y = first_y;
    Ref<_W_TXTBOX_INFO> info = _W_TXTBOX_INFO::New(app(), boxes_[i].id, a, first_y, b, last_y, err);
    if (*err) return;
    document_->AddTextBox(info.get());
    viewer->SetTxtboxDrawable(boxes_[i].id);
  }
}

}  // namespace zq
