#include "word/viewer/linked_chain.h"

#include <algorithm>

#include "framework/viewer/viewer.h"

namespace zq {

void WLinkedChain::Construct(const WLinkedBox* boxes, int count, _W_BASE_PARA* first, _W_BASE_PARA* last,
                             bool vertical, Owned<WLineBuilder> builder, _W_DOCUMENT* document, int* err) {
  boxes_.SetApp(app());
  for (int i = 0; i < count && !*err; ++i) boxes_.Add(boxes[i], err);
  if (*err) return;
  if (!last && first) {
    last = first;
    while (last->Next()) last = last->Next();
  }
  first_ = next_ = first;
  last_ = last;
  vertical_ = vertical;
  document_ = document;
  builder_ = std::move(builder);
}

bool WLinkedChain::Step(_VIEWER* viewer, int* err) {
  *err = ERR_OK;
  if (!builder_ || boxes_.Empty() || !first_) return true;
  const WLinkedBox& head = boxes_[0];
  WBlockLayout block(builder_.get(), document_, 0, std::max(1, head.width), 0);
  if (vertical_) block.SetVertical(std::max(1, head.height));
  int steps = 0;
  for (int n = 0; n < kParagraphsPerStep && next_; ++n) {
    _W_BASE_PARA* para = next_;
    total_ += block.Layout(para, para, &steps, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;  // what is read so far is shown
    if (*err) return true;
    next_ = para == last_ ? nullptr : para->Next();
  }
  if (next_) return false;
  FillBoxes(viewer, err);
  return true;
}

void WLinkedChain::FillBoxes(_VIEWER* viewer, int* err) {
  int from = 0;
  const int count = boxes_.Size();
  for (int i = 0; i < count && !*err; ++i) {
    const WLinkedBox& box = boxes_[i];
    // The last box takes the rest; a box that takes nothing still shows an empty range.
    const int room = std::max(1, vertical_ ? box.width : box.height);
    const int end = i + 1 == count ? total_ : WFitRange(first_, last_, from, room, 0, total_, from == 0);
    int first_y = 0, last_y = 0;
    _W_BASE_PARA* a = WLocate(first_, last_, from, &first_y);
    _W_BASE_PARA* b = end > from ? WLocate(first_, last_, end - 1, &last_y) : a;
    if (end > from)
      ++last_y;
    else
      last_y = first_y;
    Ref<_W_TXTBOX_INFO> info = _W_TXTBOX_INFO::New(app(), box.id, a, first_y, b, last_y, err);
    if (*err) return;
    document_->AddTextBox(info.get());
    viewer->SetTxtboxDrawable(box.id);
    from = end;
  }
}

}  // namespace zq
