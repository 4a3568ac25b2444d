#include "word/draw/object_drawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/numbers/std_lib.h"
#include "drawing/paint/draw_steps.h"
#include "drawing/style/text_style.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/images/image_draw.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"
#include "graphics/geometry/path.h"

namespace zq {
namespace {

/// A crop in twips as a fraction of the uncropped picture; growing the picture (negative crop)
/// is not drawn.
int CropFraction(int crop, int goal) {
  if (crop <= 0 || goal <= 0) return 0;
  return static_cast<int>(
      std::min<int64_t>(int64_t{crop} * _IMG_DRAW_Option::kCropUnit / goal, _IMG_DRAW_Option::kCropUnit - 1));
}

// A picture still decoding stands as missing meanwhile, and the page is noted to be drawn
// again once it is ready.
Owned<_DRAW_Hcy> PictureNode(void* app, _MS_VIEWER* viewer, _DC* dc, _W_PICTURE* picture, int x, int y,
                             int* err) {
  const Ref<_IMG_DRAW_ITEM> decoded = picture->DrawItem(viewer);
  if (!decoded && picture->IsDecoding(viewer)) {
    dc->AddImageUndrawID(picture->ImageId(), err);
    if (*err) return nullptr;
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
  Owned<_IMG_DRAW_Hcy> node = _IMG_DRAW_Hcy::New(app, viewer, decoded.get(), x, y, picture->width,
                                                 picture->height, option.get(), err);
  return Owned<_DRAW_Hcy>(node.release());
}

}  // namespace

Owned<_DRAW_Hcy> WObjectDrawNode(void* app, _VIEWER* viewer, _DC* dc, _W_SPEC_DRAW_ITEM* object, int x, int y,
                                 int* err) {
  *err = ERR_OK;
  if (!object || !viewer || object->width <= 0 || object->height <= 0) return nullptr;
  _MS_VIEWER* office = static_cast<_MS_VIEWER*>(viewer);  // every Word viewer is one
  switch (object->Type()) {
    case kObjPicture:
      return PictureNode(app, office, dc, static_cast<_W_PICTURE*>(object), x, y, err);
    case kObjEmbedDraw:
      // The shape shows the picture it was read with: until that is decoded the page waits for
      // it, as for a picture in the line.
      if (_W_PICTURE* picture = static_cast<_W_EMBED_DRAW*>(object)->Picture()) {
        if (picture->IsDecoding(office)) {
          dc->AddImageUndrawID(picture->ImageId(), err);
          return nullptr;
        }
      }
      [[fallthrough]];
    case kObjDraw: {
      _DRAW_BASE* shape = object->Type() == kObjEmbedDraw
                              ? static_cast<_W_EMBED_DRAW*>(object)->SetEmbedImage(office)
                              : static_cast<_W_SHAPE_OBJECT*>(object)->Shape();
      // A shape with neither line, fill nor text draws nothing and takes no hit area.
      if (!shape || shape->IsEmptyDrawing(viewer)) return nullptr;
      if (!dc->TestClip(x, y, object->width, object->height)) return nullptr;
      if (object->Type() == kObjDraw) {
        const _W_DRAW* draw = static_cast<const _W_DRAW*>(object);
        x = ClampToInt(int64_t{x} + draw->shape_dx);
        y = ClampToInt(int64_t{y} + draw->shape_dy);
      }
      Owned<_DRAW_Hcy> node = _DRAW_ITEM_Hcy::New(app, office, shape, x, y, err);
      // An object the shape steps do not draw is left out.
      if (*err == ERR_FAILED) *err = ERR_OK;
      return node;
    }
    default:
      return nullptr;
  }
}

void WDrawGeoText(_VIEWER* viewer, _DC* dc, _DRAW_ITEM* /*item*/, _MS_GEOTEXT_STYLE* style, int x, int y,
                  _PATH* path, char outline, int* err) {
  *err = ERR_OK;
  if (!viewer || !dc || !style || !path || path->Length() < 4) return;  // lines span no box
  const std::span<const uint16_t> text = style->Text();
  if (text.empty()) return;
  // The text runs along the edge from the first point to the second and stands in the depth
  // from the first to the fourth.
  const int x0 = path->XAt(0), y0 = path->YAt(0), x1 = path->XAt(1), y1 = path->YAt(1);
  const double along = std::hypot(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0);
  const double depth =
      std::hypot(static_cast<double>(path->XAt(3)) - x0, static_cast<double>(path->YAt(3)) - y0);
  if (along < 1 || depth < 1) return;
  _FontLib* own = dc->FontLib();
  _FontLib* font = own ? own : viewer->FontEngine();
  if (!font) return;
  // The viewer's engine is shared by every drawing thread.
  std::optional<Lock> guard;
  if (!own) guard.emplace(viewer->FontMutex());
  Owned<_FontStyle> fs = _FontStyle::New(viewer->app(), err);
  if (*err) return;
  auto set_size = [&](int size) {
    fs->SetDefault(size, 0);
    if (outline) fs->AddExtStyle(2);
    font->SetFontStyle(fs.get(), err, nullptr, nullptr);
  };
  constexpr int kMeasure = 500;
  set_size(kMeasure);
  if (*err) return;
  double natural = 0;
  for (const uint16_t ch : text) natural += font->CharWidth(ch);
  // One line, as large as the edge and the depth allow.
  const double scale = std::min(natural > 0 ? along / natural : 1.0, depth / kMeasure);
  const int size = static_cast<int>(std::clamp(kMeasure * scale, 1.0, 1048576.0));
  set_size(size);
  if (*err) return;
  double width = 0;
  for (const uint16_t ch : text) width += font->CharWidth(ch);
  // Glyphs are laid out unturned from the first point, centred in the box, and the device turns
  // them with the edge about that point.
  const int angle = _StdLib::exp_angle(_StdLib::get_exp_angle(x0, y0, x1, y1) - 900);
  const int sx = ClampToInt(int64_t{x} + x0), sy = ClampToInt(int64_t{y} + y0);
  // The glyphs take the palette the caller set from the shape's fill or line, not a text colour.
  font->DrawTextBefore(dc, 0, 0);
  dc->PaletteInit();
  if (angle) dc->Set_Glyph_Rotate(angle, sx, sy);
  double pen = sx + std::max(0.0, (along - width) / 2);
  const double baseline = sy + (depth - size) / 2 + font->BaseLine();
  for (const uint16_t ch : text) {
    font->DrawChar(dc, static_cast<float>(pen), static_cast<float>(baseline), ch, err);
    if (*err) break;
    pen += font->CharWidth(ch);
  }
  if (angle) dc->Set_Glyph_Rotate(0, 0, 0);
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
