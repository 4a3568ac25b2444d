// Where the text of a text box stands inside its shape. The box drawer lays its lines out there,
// and search places its matches by the same rule.
#pragma once

#include "drawing/style/text_style.h"

namespace zq {

/// The text area of a box whose shape is drawn at (x, y), `width` x `height`: inside the
/// insets, moved to the box's vertical anchor. Horizontal text runs from `origin` (the left
/// edge), its lines going down from `cross`, each `length` long. Vertical text runs down from
/// `origin` (the top), its lines stacked leftwards from `cross` (the right edge of the first).
struct WTextBoxFrame {
  int x = 0, y = 0, width = 1, height = 1;  // the area inside the insets, which clips the text
  int origin = 0, cross = 0, length = 1;
  int flow = 1;  // the text style's character-width type: 1 horizontal, 2 vertical, 4 and 5 centred

  bool Vertical() const { return flow != 1; }
};

/// Fills `out` for a box whose laid-out text is `extent` deep (its height, or its width in
/// vertical text). False for a text flow that no drawer lays out.
bool WTextBoxFrameOf(_TEXT_STYLE* style, int x, int y, int width, int height, int extent, WTextBoxFrame* out);

}  // namespace zq
