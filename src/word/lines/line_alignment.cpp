// Alignment and justification of a closed line, segment by segment.
#include <algorithm>

#include "word/lines/line_builder.h"

namespace zq {

namespace {

// Values 5 to 8 have no name here and are justified like `kJcBoth`, through the default case of
// `AlignSegment`.
enum Justify : int { kJcLeft = 0, kJcCentre = 1, kJcRight = 2, kJcBoth = 3, kJcDistribute = 4, kJcThai = 9 };

/// Gaps wider than this (left by a floating object) start a new segment.
constexpr float kSegmentGap = 1;

}  // namespace

// Splits the closed line at wide gaps and aligns each stretch by itself, so text beside a floating
// object is not pulled across it. `last_line` is also true for a line ended by a line break.
void _W_LInfo_Align::CalcParaAlignment(_W_TEXT_PARA* para, bool last_line) {
  if (!cur_line_ || cur_line_->Items().Empty()) return;
  const _W_PARA_STYLE* props = para->ParaStyle();
  int jc = props ? props->jc : 0;
  if (jc < 0 || jc > 9) jc = kJcBoth;
  _W_P_L_Item* first = cur_line_->First();
  while (first) {
    // A segment runs while items follow each other without a wide gap.
    float end = first->x + first->width;
    _W_P_L_Item* last = first;
    // `end` sums widths rather than positions, so small gaps add up: with widths of 10 and items
    // at 0, 10.6 and 21.2, the third lies beyond 20 + 1 and starts a segment.
    while (last->Next() && last->Next()->x <= end + kSegmentGap) {
      last = last->Next();
      end += last->width;
    }
    _W_P_L_Item* next = last->Next();
    AlignSegment(first, last, next == nullptr, last_line, jc);
    first = next;
  }
}

void _W_LInfo_Align::AlignSegment(_W_P_L_Item* first, _W_P_L_Item* last, bool last_segment, bool last_line,
                                  int jc) {
  float seg_x = first->x;
  float used = 0, space_width = 0;
  int spaces = 0, chars = 0;
  _W_P_L_Item* last_tab = nullptr;
  for (_W_P_L_Item* item = first;; item = item->Next()) {
    used += item->width;
    // Counting starts over at each tab, so only what follows the last one is stretched or squeezed
    // and text before it keeps its spacing; `used` still covers the whole segment.
    if (item->Type() == kItemTab) {
      space_width = 0;
      spaces = 0;
      chars = 0;
      last_tab = item;
    }
    if (item->IsSpaceChar(0)) {
      space_width += item->width;
      ++spaces;
    }
    chars += item->CharLength();
    if (item == last) break;
  }
  // A trailing space takes no room.
  _W_P_L_Item* stop = last;
  if (last->IsSpaceChar(1)) {
    if (last == first) return;
    used -= last->width;
    space_width -= last->width;
    --spaces;
    chars -= last->CharLength();
    last->width = 0;
    stop = last->Prev();
  }
  // Only the last segment can reach the line's limit. Earlier ones get just their own width as
  // room, so nothing is left to shift or share out.
  float room = last_segment ? align_limit_ - seg_x : used;
  if (used > room) {
    if (spaces > 0 && space_width > 0) {
      // Whole units only, and no more than the spaces hold: 10.6 over with 4 spaces totalling 24
      // gives 10 / 4 = 2 off each.
      const int d =
          static_cast<int>(std::min(static_cast<float>(static_cast<int>(used - room)), space_width)) / spaces;
      bool after_tab = last_tab == nullptr;
      for (_W_P_L_Item* item = first;; item = item->Next()) {
        if (after_tab && item->IsSpaceChar(0)) item->width -= static_cast<float>(d);
        if (item == last_tab) after_tab = true;
        if (item == stop) break;
      }
    }
    // With no room left over, the switch below neither shifts nor stretches an overfull segment.
    room = used;
  }
  float per_char = 0, per_space = 0;
  switch (jc) {
    case kJcLeft:
      break;
    case kJcCentre:
      seg_x += (room - used) * 0.5f;
      break;
    case kJcRight:
      seg_x += room - used;
      break;
    case kJcDistribute:
    case kJcThai:
      // Shared among the gaps between characters: 18 spare units and 10 characters give 2 each. A
      // single character has no gap, and the test avoids dividing by zero.
      if (chars > 1) per_char = (room - used) / static_cast<float>(chars - 1);
      break;
    default:
      // The paragraph's closing segment keeps its natural spacing.
      if (!(last_segment && last_line) && spaces > 0) per_space = std::max((room - used) / spaces, 0.0f);
      break;
  }
  bool after_tab = last_tab == nullptr;
  for (_W_P_L_Item* item = first;; item = item->Next()) {
    item->x = seg_x;
    if (after_tab) {
      if (per_char != 0) item->AddDistributed(per_char);
      // The fraction is dropped, so 10 spare units over 4 spaces add 2 each and leave 2 at the
      // right.
      if (per_space != 0) item->AddSpaceWidth(static_cast<float>(static_cast<int>(per_space)));
    }
    // Added after any widening, so that later items move along with it.
    seg_x += item->width;
    if (item == last_tab) after_tab = true;
    if (item == stop) break;
  }
}

}  // namespace zq
