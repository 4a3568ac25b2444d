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
      const HwpTextBoxArea area =
          HwpTextBoxAreaOf(shape->text_box.get(), HwpToDoc(item->width), HwpToDoc(item->height));
      HwpLayoutContext inner = ctx;
      inner.sink = nullptr;
      inner.in_box = true;
      // Vertical text runs down the box: its lines are as long as the box is high.
      inner.width_type = HwpWidthType(shape->text_box->TextDirection());
      const bool vertical = HwpIsVerticalType(inner.width_type);
      HwpLayoutParaList(inner, shape->text_box->First(), vertical ? area.height : area.width, 0, err);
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
