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

/// Lays out the text boxes of a drawing ahead of placing it, a box or a few paragraphs of one at a
/// time, so that a box holding a long table takes several turns of layout; `HwpPrepareDrawing`
/// then finds their text laid out.
class HwpDrawingTexts {
 public:
  void Start(const _HWP_DRAWING_ITEM* item);
  /// Lays out text until the context's work reaches `budget`; true when every box is laid out
  /// (or nothing is begun).
  bool Step(HwpLayoutContext& ctx, int64_t budget, int* err);
  bool Begun() const { return item_ != nullptr; }

 private:
  const _HWP_DRAWING_ITEM* item_ = nullptr;
  int next_ = 0;         // the text box being laid out, counted in drawing order
  bool in_box_ = false;  // `text_` is begun on it
  HwpListAligner text_;
};

/// Asks for the pictures of `item` (its own, its fill's, its children's) and lays out the text
/// boxes it holds. `depth` counts enclosing groups.
void HwpPrepareDrawing(HwpLayoutContext& ctx, HwpPictureSource* pictures, const _HWP_DRAWING_ITEM* item,
                       int depth, int* err);

}  // namespace zq
