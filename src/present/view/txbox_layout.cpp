/*
 * Fetches a shape's extra text properties from its client data and hands them, with all other
 * arguments unchanged, to the shared aligner.
 */
#include "present/view/txbox_layout.h"

#include "present/model/slide.h"
#include "present/text/txbox_align.h"

namespace zq {

void PptTxboxAlign(PptTextHost* host, _DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height,
                   const PptFieldTexts* fields, int page, int* err, _DC* dc) {
  std::span<const uint8_t> extra;
  // Without client data the span stays empty and layout still runs.
  if (item && item->ClientData())
    extra = static_cast<_PPT_CLIENT_DATA*>(item->ClientData())->text_props9.Span();
  TxboxAlignShape(host, item, style, width, height, fields, page, extra, err, dc);
}

}  // namespace zq
