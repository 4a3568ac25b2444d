#include "hwp/layout/objects.h"

#include <algorithm>

#include "base/limits.h"
#include "hwp/layout/units.h"

namespace zq {

HwpTextBoxArea HwpTextBoxAreaOf(const _HWP_PARA_LISTS* box, int32_t width, int32_t height) {
  HwpTextBoxArea area;
  area.left = std::max(0, HwpToDoc(box->margin_left));
  area.top = std::max(0, HwpToDoc(box->margin_top));
  area.width = std::max(1, width - area.left - std::max(0, HwpToDoc(box->margin_right)));
  area.height = std::max(1, height - area.top - std::max(0, HwpToDoc(box->margin_bottom)));
  return area;
}

namespace {

/// The context a shape's text box is laid out in, and the length of its lines: vertical text runs
/// down the box, so its lines are as long as the box is high.
HwpLayoutContext TextBoxContext(const HwpLayoutContext& ctx, const _HWP_DRAWING_SHAPE* shape,
                                int32_t* width) {
  const HwpTextBoxArea area =
      HwpTextBoxAreaOf(shape->text_box.get(), HwpToDoc(shape->width), HwpToDoc(shape->height));
  HwpLayoutContext inner = ctx;
  inner.sink = nullptr;
  inner.in_box = true;
  // Nothing round the box reaches into it.
  inner.wraps = nullptr;
  inner.list_wraps = false;
  inner.width_type = HwpWidthType(shape->text_box->TextDirection());
  *width = HwpIsVerticalType(inner.width_type) ? area.height : area.width;
  return inner;
}

/// The `*n`-th shape with a text box in `item` and the groups it holds, in drawing order; null
/// when there are fewer, with `*n` counted down by those met.
const _HWP_DRAWING_SHAPE* NthTextBox(const _HWP_DRAWING_ITEM* item, int depth, int* n) {
  if (!item || depth > limits::kGroupDepth) return nullptr;
  if (item->family() == _HWP_DRAWING_ITEM::kShape) {
    const auto* shape = static_cast<const _HWP_DRAWING_SHAPE*>(item);
    if (!shape->text_box) return nullptr;
    return (*n)-- == 0 ? shape : nullptr;
  }
  if (item->family() != _HWP_DRAWING_ITEM::kGroup) return nullptr;
  for (const _HWP_DRAWING_ITEM* child = static_cast<const _HWP_DRAWING_GROUP*>(item)->First(); child;
       child = child->Next())
    if (const _HWP_DRAWING_SHAPE* found = NthTextBox(child, depth + 1, n)) return found;
  return nullptr;
}

}  // namespace

void HwpDrawingTexts::Start(const _HWP_DRAWING_ITEM* item) {
  item_ = item;
  next_ = 0;
  in_box_ = false;
}

bool HwpDrawingTexts::Step(HwpLayoutContext& ctx, int64_t budget, int* err) {
  *err = ERR_OK;
  while (item_ && !*err) {
    int n = next_;
    const _HWP_DRAWING_SHAPE* shape = NthTextBox(item_, 0, &n);
    if (!shape) break;
    int32_t width = 0;
    HwpLayoutContext inner = TextBoxContext(ctx, shape, &width);
    if (!in_box_) {
      if (ctx.work >= budget) return false;
      text_.Start(shape->text_box->First(), width, 0);
      in_box_ = true;
    }
    const bool done = text_.Step(inner, budget, err);
    ctx.work = inner.work;
    if (*err) break;
    if (!done) return false;  // goes on next turn
    in_box_ = false;
    ++next_;
  }
  item_ = nullptr;
  return true;
}

void HwpPrepareDrawing(HwpLayoutContext& ctx, HwpPictureSource* pictures, const _HWP_DRAWING_ITEM* item,
                       int depth, int* err) {
  *err = ERR_OK;
  if (!item || depth > limits::kGroupDepth) return;
  ++ctx.work;
  switch (item->family()) {
    case _HWP_DRAWING_ITEM::kPicture:
      if (pictures) pictures->RequestPicture(static_cast<const _HWP_DRAWING_PICTURE*>(item)->picture_id, err);
      return;
    case _HWP_DRAWING_ITEM::kShape: {
      const auto* shape = static_cast<const _HWP_DRAWING_SHAPE*>(item);
      if (pictures && shape->fill.HasPicture()) pictures->RequestPicture(shape->fill.picture_id, err);
      if (*err || !shape->text_box) return;
      int32_t width = 0;
      HwpLayoutContext inner = TextBoxContext(ctx, shape, &width);
      HwpLayoutParaList(inner, shape->text_box->First(), width, 0, err);
      ctx.work = inner.work;
      // The drawings standing in the box's lines show pictures of their own.
      for (const _HWP_PARA* p = shape->text_box->First(); p && !*err; p = p->Next()) {
        const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
        for (const _HWP_PARA_LINE* line = laid ? laid->FirstLine() : nullptr; line && !*err;
             line = line->Next())
          for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next())
            if (it->Type() == kLineItemDrawing)
              HwpPrepareDrawing(ctx, pictures,
                                static_cast<const _HWP_DRAWING_ITEM*>(
                                    static_cast<const _HWP_P_L_ITEM_OBJ*>(it)->object->body.get()),
                                depth + 1, err);
      }
      return;
    }
    case _HWP_DRAWING_ITEM::kGroup:
      for (const _HWP_DRAWING_ITEM* child = static_cast<const _HWP_DRAWING_GROUP*>(item)->First();
           child && !*err; child = child->Next())
        HwpPrepareDrawing(ctx, pictures, child, depth + 1, err);
      return;
    default:
      return;
  }
}

}  // namespace zq
