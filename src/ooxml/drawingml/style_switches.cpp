/*
 * Settles the boolean switches of a shape's MS fill and MS outline; a fill or line of another type
 * is left as it is.
 */
#include "ooxml/drawingml/style_switches.h"

#include "drawing/style/fill_style.h"
#include "drawing/style/line_style.h"

namespace zq {

void SettleStyleSwitches(_DRAW_ITEM* shape, bool fill, bool picture_filled) {
  if (_FILL_STYLE* style = shape->FillStyle(); fill && style && style->Type() == FILL_STYLE_MS) {
    auto* ms = static_cast<_MS_FILL_STYLE*>(style);
    if (picture_filled) {
      ms->booleans = kFilledSwitches;
      ms->mask |= FILL_MASK_BOOLEANS;
    } else if (ms->mask == 0) {
      // A zero mask is how a fill that no property touched is recognised.
      ms->booleans = 0;
    }
  }
  if (_LINE_STYLE* line = shape->LineStyle(); line && line->Type() == LINE_STYLE_MS) {
    auto* ms = static_cast<_MS_LINE_STYLE*>(line);
    if (ms->mask == 0) ms->booleans = 0;
  }
}

}  // namespace zq
