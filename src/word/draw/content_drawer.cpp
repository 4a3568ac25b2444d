#include <algorithm>

#include "base/numbers/saturate.h"
#include "graphics/device/dc.h"
#include "word/draw/drawers.h"

namespace zq {

void _W_Content_Drawer::Construct(_VIEWER* viewer, _DC* dc, int top, int height, int* err) {
  InitDrawer(viewer, dc, err);
  top_ = top;
  remaining_ = height;
}

void _W_Content_Drawer::FindFirstBand() {
  page_ = ShownContinuousPage(viewer_);
  content_index_ = page_ ? page_->QueryContentIdx(top_) : -1;
  content_ = page_ ? page_->ContentAt(content_index_) : nullptr;
  if (content_ && content_->y < top_) {
    // Bands are drawn whole: start at the band's top edge and draw as much more.
    remaining_ = ClampToInt(int64_t{remaining_} + top_ - content_->y);
    top_ = content_->y;
  }
}

_DRAW_Hcy* _W_Content_Drawer::End() {
  _DRAW_Hcy* parent = Parent();
  Release();
  return parent;
}

_DRAW_Hcy* _W_Content_Drawer::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  for (;;) {
    switch (phase_) {
      case kBegin:
        FindFirstBand();
        dc->page_number = 1;
        CleanArea(dc, 0, top_, page_ ? page_->width : 0, ClampToInt(int64_t{top_} + remaining_), err);
        if (*err) break;
        ++*counter;
        phase_ = kObjectsBehind;
        object_cursor_ = 0;
        if (!content_) return End();
        return this;
      case kObjectsBehind:
        if (_DRAW_Hcy* next = NextObject(dc, content_->BehindObjects(), err)) return next;
        phase_ = kText;
        break;
      case kText: {
        phase_ = kObjectsFront;
        object_cursor_ = 0;
        if (!content_->firstPara) break;
        const _W_Para_Drawer::Range range{content_->firstPara.get(), content_->firstY,
                                          content_->lastPara.get(), content_->lastY};
        const _W_Para_Drawer::Place place{0, top_, page_->width};
        Owned<_W_Para_Drawer> child =
            _W_Para_Drawer::New(app(), viewer_, dc, range, place, kTextHorizontal, true, err);
        if (child) child->draw_frames = false;
        if (_DRAW_Hcy* next = AdoptChild(std::move(child), err)) return next;
        break;
      }
      case kObjectsFront:
        if (_DRAW_Hcy* next = NextObject(dc, content_->FrontObjects(), err)) return next;
        phase_ = kNextContent;
        break;
      case kNextContent:
        top_ = ClampToInt(int64_t{top_} + content_->height);
        remaining_ -= content_->height;
        content_ = page_->ContentAt(++content_index_);
        if (remaining_ < 1 || !content_) return End();
        phase_ = kObjectsBehind;
        object_cursor_ = 0;
        break;
      case kFailed:
        return End();
    }
    if (*err) phase_ = kFailed;
  }
}

_DRAW_Hcy* _W_Content_Drawer::NextObject(_DC* dc, const _W_SPEC_DRAW_ARRAY* objects, int* err) {
  // The continuous view has no page sides; frames stand at their own place, horizontally.
  while (objects && object_cursor_ < objects->Count()) {
    _W_SPEC_DRAW_ITEM* object = objects->At(object_cursor_++);
    if (!object) continue;
    _DRAW_Hcy* node = ObjectChild(dc, object, 0, 0, 0, kTextHorizontal, err);
    if (node || *err) return node;
  }
  return nullptr;
}

}  // namespace zq
