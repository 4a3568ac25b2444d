#include "word/pages/text_box_frame.h"

#include <algorithm>

namespace zq {
namespace {

constexpr int kInsetUnit = 1500;       // insets are EMU
constexpr int kDefaultInsetX = 90000;  // a tenth of an inch
constexpr int kDefaultInsetY = 45000;
constexpr int kTextIndent = 3;  // horizontal text starts this far in from the left inset

}  // namespace

bool WTextBoxFrameOf(_TEXT_STYLE* style, int x, int y, int width, int height, int extent,
                     WTextBoxFrame* out) {
  int left = kDefaultInsetX / kInsetUnit, top = kDefaultInsetY / kInsetUnit;
  int right = left, bottom = top, anchor = 0, flow = 1;
  if (style && style->Type() == TEXT_STYLE_MS) {
    auto* ms = static_cast<_MS_TEXT_STYLE*>(style);
    left = ms->inset_left / kInsetUnit;
    top = ms->inset_top / kInsetUnit;
    right = ms->inset_right / kInsetUnit;
    bottom = ms->inset_bottom / kInsetUnit;
    anchor = ms->Anchor_Vertical();
    flow = ms->CharWidthAlgorismType();
  }
  if (flow != 1 && flow != 2 && flow != 4 && flow != 5) return false;
  WTextBoxFrame& f = *out;
  f.flow = flow;
  f.x = x + left;
  f.y = y + top;
  f.width = std::max(1, width - left - right);
  f.height = std::max(1, height - top - bottom);
  // The anchor moves the text down (vertical text: leftwards) through the free space.
  if (flow == 1) {
    const int shift = anchor == 1 ? (f.height - extent) / 2 : anchor == 2 ? f.height - extent : 0;
    f.origin = f.x + kTextIndent;
    f.cross = f.y + shift;
    f.length = f.width;
  } else {
    const int shift = anchor == 1 ? -(f.width - extent) / 2 : anchor == 2 ? extent - f.width : 0;
    f.origin = f.y;
    f.cross = f.x + f.width + shift;
    f.length = f.height;
  }
  return true;
}

}  // namespace zq
