// The sheet's drawing objects, placed at their anchor cells, one node per call.
#include "sheet/draw/drawer_common.h"

namespace zq {

using sheet_draw::Clamp;
using sheet_draw::kZoom;

int64_t _XLS_DRAW_Hcy::ColOffset(int col) const {
  return col >= area_.first_col ? area_.sheet->ColWidth(area_.first_col, col - 1, kZoom)
                                : -area_.sheet->ColWidth(col, area_.first_col - 1, kZoom);
}

int64_t _XLS_DRAW_Hcy::RowOffset(int row) const {
  return row >= area_.first_row ? area_.sheet->RowHeight(area_.first_row, row - 1, kZoom)
                                : -area_.sheet->RowHeight(row, area_.first_row - 1, kZoom);
}

_DRAW_Hcy* _XLS_DRAW_Hcy::NextObject(_DC* dc, int* err) {
  if (!area_.drawings || !area_.shape_viewer) return nullptr;
  while (object_ < area_.drawings->Count()) {
    const _XLS_DRAW_ITEM* item = area_.drawings->At(object_++);
    if (!item || !item->shape || item->shape->IsHidden()) continue;
    const int x = Clamp(area_.x + ColOffset(item->col) + item->x);
    const int y = Clamp(area_.y + RowOffset(item->row) + item->y);
    // Shadows and turned shapes reach past the anchor box: it is tested widened by half its size.
    const int64_t w = std::max(0, item->width), h = std::max(0, item->height);
    if (!dc->TestClip(Clamp(x - w / 2), Clamp(y - h / 2), Clamp(2 * w), Clamp(2 * h))) continue;
    Owned<_DRAW_Hcy> step =
        _XLS_DRAW_ITEM_Hcy::New(app(), area_.shape_viewer, area_.sheet, item->shape.get(), x, y, err);
    if (*err == ERR_FAILED) {  // an object that is neither shape nor group draws nothing
      *err = ERR_OK;
      continue;
    }
    if (*err) return nullptr;
    step->SetParent(this);
    return step.release();
  }
  return nullptr;
}

}  // namespace zq
