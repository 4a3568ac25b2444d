// Keeping a line's items out of the rectangles of floating objects and inside the column.
#include <algorithm>

#include "word/lines/line_builder.h"

namespace zq {

namespace {

/// An object this close to a column edge counts as touching it.
constexpr int kEdgeZone = 146;
constexpr float kFarRight = 1000000;

}  // namespace

int _W_LInfo_Align::Check_WrappingObject(int* err) {
  *err = ERR_OK;
  carried_items_.Clear();
  if (cur_line_->Height() == -1) {
    cur_line_->SetLineHeight(0);
    return 0;
  }
  if (!IsCheckWrapping() || wrap_rects_->Count() == 0) return 0;
  const int height = cur_line_->Height();
  if (vertical_)
    wrap_rects_->VertLineArray(frame_.margin_left + column_width_ - cur_y_ - height, height, band_.get(),
                               err);
  else
    wrap_rects_->LineArray(cur_y_, height, band_.get(), err);  // lines and objects share the flow's y
  if (*err) return 0;
  const int left0 = vertical_ ? CurColumnY() : CurColumnX();
  const int width = vertical_ ? CurColumnHeight() : CurColumnWidth();
  int result = 0;
  for (int i = 0; i < band_->Count(); ++i) {
    const WrapInterval& block = band_->At(i);
    if (block.right <= left0) continue;
    if (block.left >= left0 + width) break;
    const int edge = (left0 + kEdgeZone >= block.left || block.right >= left0 + width - kEdgeZone) ? 1 : 0;
    if (result == 0) align_limit_ = static_cast<float>(block.left - left0);
    result |= WrapCheckItem(edge, static_cast<float>(block.left - left0),
                            static_cast<float>(block.right - left0), block.depth, err);
    if (*err) return 0;
  }
  // The line's last segment is aligned up to the next object on its right. An object the text
  // now stands right of (one at the column's left edge, a drop cap) is no such edge: taken as
  // one, it would squeeze the segment's spaces away.
  const _W_P_L_Item* last = cur_line_->Items().Last();
  if (last && align_limit_ <= last->x) {
    align_limit_ = right_limit_;
    for (int i = 0; i < band_->Count(); ++i) {
      const float left = static_cast<float>(band_->At(i).left - left0);
      if (left > last->x) {
        align_limit_ = std::min(left, right_limit_);
        break;
      }
    }
  }
  return result;
}

int _W_LInfo_Align::Check_WrappingColumn(int* err) {
  *err = ERR_OK;
  carried_items_.Clear();
  if (cur_line_->Height() == -1) cur_line_->SetLineHeight(0);
  if (cur_y_ == 0) return 0;
  return WrapCheckItem(1, static_cast<float>(column_width_), static_cast<float>(column_width_) + kFarRight, 1,
                       err);
}

int _W_LInfo_Align::WrapCheckItem(int edge, float left, float right, int depth, int* err) {
  *err = ERR_OK;
  for (_W_P_L_Item* item = cur_line_->First(); item; item = item->Next()) {
    if (item->IsSpaceChar(0)) continue;
    const int ix = static_cast<int>(item->x);
    if (ix >= left && ix < right) {
      MoveItem(item, right, edge, err);
    } else if (item->x < left && item->Right() > left) {
      SplitItem(item, left, edge, right, err);
    } else {
      continue;
    }
    if (cur_line_->Items().Empty()) cur_line_->SetLineHeight(depth);
    return 1;
  }
  return 0;
}

void _W_LInfo_Align::MoveItem(_W_P_L_Item* item, float x, int edge, int* err) {
  *err = ERR_OK;
  if (x >= right_limit_) {
    cur_line_->Items().MoveTail(item, &carried_items_);
    if (cur_item_ && carried_items_.Contains(cur_item_)) cur_item_ = nullptr;
    return;
  }
  item->x = x;
  if (item->Type() == kItemString && !item->IsSpaceChar(0) && item->Right() > right_limit_) {
    SplitItem(item, right_limit_, edge, right_limit_, err);
    return;
  }
  for (_W_P_L_Item* next = item->Next(); next; next = next->Next()) {
    next->x = static_cast<float>(static_cast<int>(PackedEnd(*next->Prev())));
    if (next->Right() > right_limit_) {
      SplitItem(next, right_limit_, 0, right_limit_, err);
      return;
    }
  }
}

void _W_LInfo_Align::SplitItem(_W_P_L_Item* item, float x, int edge, float next_x, int* err) {
  *err = ERR_OK;
  // A word that an object touching a column edge cuts off moves on whole, as it would at the
  // line's end; only a word that has the line to itself is cut.
  const bool whole_word = item->Type() == kItemString && item != cur_line_->First() &&
                          static_cast<const _W_LInfo_Str*>(item)->text_class == kClassWord;
  if (!item->IsSplitable(edge) || whole_word) return MoveItem(item, next_x, edge, err);
  Owned<_W_P_L_Item> rest = item->Split(x, err);
  if (*err || !rest) return;
  _W_P_L_Item* part = cur_line_->Items().InsertAfter(item, std::move(rest));
  if (cur_item_ == item) cur_item_ = part;
  MoveItem(part, next_x, 0, err);
}

}  // namespace zq
