#include "word/draw/object_drawer.h"

#include <algorithm>

#include "drawing/paint/draw_steps.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/images/image_draw.h"
#include "graphics/device/dc.h"

namespace zq {
namespace {

/// A crop in twips as a fraction of the uncropped picture; growing the picture (negative crop)
/// is not drawn.
int CropFraction(int crop, int goal) {
  if (crop <= 0 || goal <= 0) return 0;
  return static_cast<int>(
      std::min<int64_t>(int64_t{crop} * _IMG_DRAW_Option::kCropUnit / goal, _IMG_DRAW_Option::kCropUnit - 1));
}

Owned<_DRAW_Hcy> PictureNode(void* app, _VIEWER* viewer, _DC* dc, _W_PICTURE* picture, int x, int y,
                             int* err) {
  _IMG_PARSE_ITEM* job = picture->Image();
  if (job && !job->Finished()) {
    dc->AddImageUndrawID(picture->ImageId(), err);
    return nullptr;
  }
  Ref<_IMG_DRAW_Option> option;
  if (const _W_PICTURE_STYLE* s = picture->Style()) {
    const int crop[4] = {CropFraction(s->dxaCropLeft, s->dxaGoal), CropFraction(s->dyaCropTop, s->dyaGoal),
                         CropFraction(s->dxaCropRight, s->dxaGoal),
                         CropFraction(s->dyaCropBottom, s->dyaGoal)};
    if (crop[0] || crop[1] || crop[2] || crop[3]) {
      option = _IMG_DRAW_Option::New(app, err);
      if (*err) return nullptr;
      std::copy(std::begin(crop), std::end(crop), option->crop);
    }
  }
  Owned<_IMG_DRAW_Hcy> node = _IMG_DRAW_Hcy::New(app, viewer, job ? job->DrawItem() : nullptr, x, y,
                                                 picture->width, picture->height, option.get(), err);
  return Owned<_DRAW_Hcy>(node.release());
}

}  // namespace

Owned<_DRAW_Hcy> WObjectDrawNode(void* app, _VIEWER* viewer, _DC* dc, _W_SPEC_DRAW_ITEM* object, int x, int y,
                                 int* err) {
  *err = ERR_OK;
  if (!object || !viewer || object->width <= 0 || object->height <= 0) return nullptr;
  switch (object->Type()) {
    case kObjPicture:
      return PictureNode(app, viewer, dc, static_cast<_W_PICTURE*>(object), x, y, err);
    case kObjEmbedDraw:
      // The shape shows the picture it was read with: until that is decoded the page waits for
      // it, as for a picture in the line.
      if (_W_PICTURE* picture = static_cast<_W_EMBED_DRAW*>(object)->Picture()) {
        if (picture->Image() && !picture->Image()->Finished()) {
          dc->AddImageUndrawID(picture->ImageId(), err);
          return nullptr;
        }
      }
      [[fallthrough]];
    case kObjDraw: {
      _DRAW_BASE* shape = object->Type() == kObjEmbedDraw
                              ? static_cast<_W_EMBED_DRAW*>(object)->SetEmbedImage()
                              : static_cast<_W_SHAPE_OBJECT*>(object)->Shape();
      if (!shape || shape->IsHidden()) return nullptr;
      if (!dc->TestClip(x, y, object->width, object->height)) return nullptr;
      Owned<_DRAW_Hcy> node = _DRAW_ITEM_Hcy::New(app, static_cast<_MS_VIEWER*>(viewer), shape, x, y, err);
      // An object the shape steps do not draw is left out.
      if (*err == ERR_FAILED) *err = ERR_OK;
      return node;
    }
    default:
      return nullptr;
  }
}

void WRunDrawNode(Owned<_DRAW_Hcy> node, _DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  if (!node) return;
  node->SetParent(nullptr);
  _DRAW_Hcy* current = node.release();
  while (current) {
    _DRAW_Hcy* next = current->DoDraw(dc, counter, err);
    if (*err) {
      // The node that failed frees itself and its ancestors.
      if (next) _DRAW_Hcy::DeleteHcy(next);
      return;
    }
    current = next;
  }
}

}  // namespace zq
