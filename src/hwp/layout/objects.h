// Drawing objects as layout prepares them for their page: the pictures they show are asked for
// (decoding runs in the loader's own turns), and the text of their text boxes is laid out.
#pragma once

#include <cstdint>

#include "hwp/layout/para_align.h"
#include "hwp/model/drawing.h"

namespace zq {

/// Where pictures come from: the reader queues a BinData item for decoding once, under its
/// number as image id.
class HwpPictureSource {
 public:
  virtual void RequestPicture(int32_t bin_item, int* err) = 0;

 protected:
  ~HwpPictureSource() = default;
};

/// The inner frame of a text box of an object `width` wide and `height` high.
struct HwpTextBoxArea {
  int32_t left = 0, top = 0, width = 0, height = 0;
};
HwpTextBoxArea HwpTextBoxAreaOf(const _HWP_PARA_LISTS* box, int32_t width, int32_t height);

/// Asks for the pictures of `item` (its own, its fill's, its children's) and lays out the text
/// boxes it holds. `depth` counts enclosing groups.
void HwpPrepareDrawing(HwpLayoutContext& ctx, HwpPictureSource* pictures, const _HWP_DRAWING_ITEM* item,
                       int depth, int* err);

}  // namespace zq
