// Lays out the text box of a presentation shape once the shape has its final size: the text
// area is the shape's text rectangle less the insets, and the text is then anchored vertically
// in it. Both presentation readers and the slide drawer's header and footer placeholders use it.
#pragma once

#include "drawing/model/draw_object.h"
#include "present/text/text_host.h"

namespace zq {

/// Lays the shape's text out into a `width` x `height` rectangle (document units, before
/// insets); nothing for a shape without text. `fields` and `page` give header and footer
/// fields their texts (none and -1 outside placeholders). A drawing that lays a placeholder out
/// again passes its device, whose font engine then measures.
void PptTxboxAlign(PptTextHost* host, _DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height,
                   const PptFieldTexts* fields, int page, int* err, _DC* dc = nullptr);

}  // namespace zq
