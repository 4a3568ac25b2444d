// The search hit on the lines drawn: what part of each line it covers, and its highlight.
#include <algorithm>

#include "framework/viewer/viewer.h"
#include "word/draw/drawers.h"

namespace zq {

void _W_Para_Drawer::CheckFindBlockLine() {
  find_ = FindLine{};
  const WFindHit& hit = doc_ ? doc_->FindHit() : WFindHit{};
  if (!hit.para || hit.para != para_ || !line_) return;
  const int top = line_->Top();
  if (top < hit.first_line_top || top > hit.last_line_top) return;
  find_.on = true;
  find_.first = top == hit.first_line_top;
  find_.last = top == hit.last_line_top;
  find_.inside = !find_.first;
}

void _W_Para_Drawer::AddFindRect(const _W_P_L_Item* item, int along, float width) {
  const WFindHit& hit = doc_->FindHit();
  // The part of the line inside the hit, from its leftmost to its rightmost piece.
  auto take = [&](float left, float right) {
    find_.left = find_.found ? std::min(find_.left, left) : left;
    find_.right = find_.found ? std::max(find_.right, right) : right;
    find_.found = true;
  };
  if (item->Type() != kItemString) {
    // Other items stand for one place in the text: in or out as a whole.
    const bool starts = find_.first && !find_.inside && item->first_run == hit.first_run;
    if (starts) find_.inside = true;
    const float left = static_cast<float>(rtl_ ? along - width : along);
    if (find_.inside && width > 0) take(left, left + width);
    if (find_.inside && find_.last && item->first_run == hit.last_run) find_.inside = false;
    return;
  }
  const _W_LInfo_Str* str = static_cast<const _W_LInfo_Str*>(item);
  float x = ItemAlong(item);
  const bool ends_para = EndsPara(item);
  str->ForEachChar([&](_W_BASE_CHAR* run, int i) {
    // The paragraph's last character has no justification extra after it.
    const bool last = ends_para && run == str->end_run && i == str->end_idx - 1;
    const float w = run->Widths(i, i + 1) + (last ? 0.0f : str->extra_per_char);
    if (!find_.inside && find_.first && run == hit.first_run && i == hit.first_offset) find_.inside = true;
    if (find_.inside) rtl_ ? take(x - w, x) : take(x, x + w);
    if (find_.inside && find_.last && run == hit.last_run && i == hit.last_offset) find_.inside = false;
    x = rtl_ ? x - w : x + w;
  });
}

void _W_Para_Drawer::DrawFindBlock(_DC* dc, int* err) {
  *err = ERR_OK;
  if (!viewer_ || (!find_.found && (find_.first || find_.last))) return;
  // Along the line: from the hit's first character where it starts here, else the line's start;
  // right to left the hit's start is its right end.
  const bool starts_left = rtl_ ? find_.last : find_.first;
  const bool ends_right = rtl_ ? find_.first : find_.last;
  const int from = starts_left ? static_cast<int>(find_.left) : place_.origin;
  const int to = ends_right ? static_cast<int>(find_.right + 0.5f) : place_.origin + place_.length;
  if (to <= from) return;
  const int height = line_->Height();
  if (kind_ == kTextHorizontal) {
    viewer_->Draw_FindBlock(dc, from, cross_, to, cross_ + height, err);
  } else {
    viewer_->Draw_FindBlock(dc, cross_ - height, from, cross_, to, err);
  }
}

}  // namespace zq
