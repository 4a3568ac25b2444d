#include "framework/images/image_draw.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/line_style.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"
#include "graphics/metafile/player.h"

namespace zq {
namespace {

// Text heights outside this range are damage; they draw at the default size.
constexpr int kDefaultTextHeight = 83;
constexpr int kMaxTextHeight = 8533;

// The raster operation that keeps the destination unchanged.
constexpr int kRopDestination = 0x00AA0029;

// Crop values are fractions of the picture in 1/2300.
int CropOf(int64_t pixels, int size) {
  if (size <= 0 || pixels <= 0) return 0;
  return ClampToInt(pixels * _IMG_DRAW_Option::kCropUnit / size);
}

}  // namespace

Owned<_IMG_DRAW_Hcy> _IMG_DRAW_Hcy::New(void* app, _VIEWER* viewer, _IMG_DRAW_ITEM* item, int left, int top,
                                        int width, int height, _IMG_DRAW_Option* option, int* err) {
  if (!viewer) return Fail(err, ERR_BAD_ARGUMENT, Owned<_IMG_DRAW_Hcy>());
  Owned<_IMG_DRAW_Hcy> node;
  if (!item) {
    node = Make<_NULL_IMAGE_DRAW_Hcy>(app, err);
  } else if (item->Type() == IMG_DRAW_ITEM_IMAGE) {
    Owned<_IMAGE_DRAW_Hcy> picture = Make<_IMAGE_DRAW_Hcy>(app, err);
    if (picture) picture->image = viewer->UseImage(DrawItemImage(item));
    // A picture whose pixels cannot be brought back draws as missing.
    if (picture && !picture->image) {
      node = Make<_NULL_IMAGE_DRAW_Hcy>(app, err);
    } else {
      node = std::move(picture);
    }
  } else if (item->Type() == IMG_DRAW_ITEM_EMF) {
    node = _EMF_DRAW_Hcy::New(app, viewer, DrawItemRecording(item), 0, err);
  } else {
    return Fail(err, ERR_BAD_ARGUMENT, Owned<_IMG_DRAW_Hcy>());
  }
  if (*err) return nullptr;
  node->viewer_ = viewer;
  node->SetOption(option);
  node->SetBox(left, top, width, height);
  return node;
}

void _IMG_DRAW_Hcy::BoxPath(int* err) {
  *err = ERR_OK;
  if (!path_) {
    path_ = _PATH::New(app(), 5, err);
    if (*err) return;
  }
  path_->SetZeroLength();
  const int right = ClampToInt(int64_t{left_} + width_), bottom = ClampToInt(int64_t{top_} + height_);
  path_->MoveTo(left_, top_, err);
  if (!*err) path_->LineTo(right, top_, err);
  if (!*err) path_->LineTo(right, bottom, err);
  if (!*err) path_->LineTo(left_, bottom, err);
  if (!*err) path_->Close(err);
}

_DRAW_Hcy* _IMAGE_DRAW_Hcy::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  if (dc->TestClip(left_, top_, width_, height_)) {
    BoxPath(err);
    if (*err) return Finish();
    const int* crop = option_ ? option_->crop : nullptr;
    dc->SetClientXYHint();
    dc->SetPicturePalette(viewer_, image.get(), 0, crop ? crop[0] : 0, crop ? crop[1] : 0, crop ? crop[2] : 0,
                          crop ? crop[3] : 0);
    dc->DrawFill(path_.get(), 0, 0, err, 0);
    ++*counter;
    // The device holds the picture only for this fill; the source goes before the use does.
    dc->SetNullPalette();
  }
  return Finish();
}

_DRAW_Hcy* _NULL_IMAGE_DRAW_Hcy::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  if (dc->TestClip(left_, top_, width_, height_)) {
    BoxPath(err);
    if (*err) return Finish();
    dc->EmptyBlipPalette();
    dc->DrawFill(path_.get(), 0, 0, err, 0);
    ++*counter;
  }
  return Finish();
}

Owned<_EMF_DRAW_Hcy> _EMF_DRAW_Hcy::New(void* app, _VIEWER* viewer, _EMF_DRAW* drawing, int transparency,
                                        int* err) {
  if (!drawing) return Fail(err, ERR_BAD_ARGUMENT, Owned<_EMF_DRAW_Hcy>());
  Owned<_EMF_DRAW_Hcy> node = Make<_EMF_DRAW_Hcy>(app, err);
  if (*err) return nullptr;
  node->viewer_ = viewer;
  node->drawing_ = drawing;
  node->transparency_ = transparency;
  node->path_ = _PATH::New(app, 5, err);
  if (*err) return nullptr;
  return node;
}

_DRAW_Hcy* _EMF_DRAW_Hcy::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  if (state_ == kStart) {
    state_ = kDone;
    if (dc->TestClip(left_, top_, width_, height_)) {
      const _EMF_DRAW& d = *drawing_;
      // EMF places its bounds' corner at the box's origin; WMF its origin (0, 0).
      const int64_t sw = d.wmf ? d.right : int64_t{d.right} - d.left;
      const int64_t sh = d.wmf ? d.bottom : int64_t{d.bottom} - d.top;
      map_ = _XY_TRANSLATE::New(app(), d.wmf ? 0 : -d.left, d.wmf ? 0 : -d.top, width_, height_,
                                sw < 1 ? 1 : ClampToInt(sw), sh < 1 ? 1 : ClampToInt(sh), err, !d.wmf);
      if (*err) return Finish();
      next_ = 0;
      state_ = kItems;
    }
  }
  if (state_ == kItems) {
    if (next_ < drawing_->items.Size()) {
      const int cut = drawing_->cut ? dc->InsertClip(left_, top_, width_, height_, err) : -1;
      if (*err) return Finish();
      DrawItem(dc, drawing_->items[next_++].get(), err);
      if (cut >= 0) dc->ReleaseClip(cut);
      *counter += dc->DrawCost();
      if (*err) state_ = kDone;
      if (next_ < drawing_->items.Size() && state_ == kItems) return this;
    }
    state_ = kDone;
  }
  return Finish();
}

void _EMF_DRAW_Hcy::DrawItem(_DC* dc, _EMF_ITEM_BASE* item, int* err) {
  *err = ERR_OK;
  int level = -1;
  if (item->clip && item->clip->Clips()) {
    if (item->clip->region) {
      level = dc->InsertClipRegion(left_, top_, map_.get(), item->clip->region.get(), err);
    } else {
      level = dc->InsertClipPath(left_, top_, map_.get(), item->clip->path.get(), 0, err);
    }
    if (*err) return;
  }
  switch (item->Type()) {
    case EMF_ITEM_DRAW:
      DrawShape(dc, static_cast<_EMF_ITEM_DRAW*>(item), err);
      break;
    case EMF_ITEM_TEXT:
      DrawText(dc, static_cast<_EMF_ITEM_TEXT*>(item), err);
      break;
    case EMF_ITEM_IMAGE:
      DrawImage(dc, static_cast<_EMF_ITEM_IMAGE*>(item), err);
      break;
    default:
      break;
  }
  if (level >= 0) dc->ReleaseClip(level);
}

void _EMF_DRAW_Hcy::DrawShape(_DC* dc, _EMF_ITEM_DRAW* item, int* err) {
  if (item->HasBrush() && item->brush->Paints()) {
    SetBrushPalette(dc, *item->brush, transparency_, err);
    if (*err) return;
    dc->DrawFill(item->path.get(), left_, top_, map_.get(), err, 1);
    if (*err) return;
  }
  if (!item->HasPen() || !item->pen->Paints()) return;
  _DC_LINE_STYLE* style = dc->DCLineStyle();
  if (!style) return;
  // Metafile lines are stroked one unit wide: their widths are in the picture's own units.
  style->Close();
  style->compound = LINE_SINGLE;
  if (!(item->pen->extended && (item->pen->style & PS_GEOMETRIC))) {
    style->join = item->pen->Join();
    style->cap = item->pen->Cap();
    const std::span<const int> dashes = item->pen->Dashes();
    style->SetDashingSize(static_cast<int>(dashes.size()), err);
    for (int dash : dashes) style->AddDashing(dash, err);
    if (*err) return;
  }
  dc->SetSolidPalette(item->pen->colour, transparency_);
  dc->DrawLine(item->path.get(), left_, top_, map_.get(), err, 1);
}

void _EMF_DRAW_Hcy::SetBrushPalette(_DC* dc, const _EMF_BRUSH& brush, int transparency, int* err) {
  *err = ERR_OK;
  // A brush that carries a picture paints with it in every painting style.
  if (brush.pattern && viewer_ && brush.Paints()) {
    // Black pattern pixels paint white and all others the brush colour, as pattern fills do.
    ImageUse pattern = viewer_->UseImage(brush.pattern.get());
    if (pattern) {
      Ref<_HatchPalette> hatch =
          viewer_->MakeHatchPalette(dc, std::move(pattern), brush.colour, 0xFFFFFF, err);
      if (hatch) return dc->SetPalette(hatch.get(), transparency);
      if (*err != ERR_FAILED) return;
      *err = ERR_OK;
    }
  }
  dc->SetSolidPalette(brush.colour, transparency);
}

void _EMF_DRAW_Hcy::DrawText(_DC* dc, _EMF_ITEM_TEXT* item, int* err) {
  *err = ERR_OK;
  if (item->text.Empty()) return;
  _FontLib* fonts = FontLib(viewer_, dc);
  if (!fonts) return;
  int height = kDefaultTextHeight;
  if (item->font && item->height > 0) {
    height = ClampToInt(int64_t{item->height} * map_->y_num / map_->y_den);
    if (height < 1 || height > kMaxTextHeight) height = kDefaultTextHeight;
  }
  // The font's width is in logical units, not a percentage: only the mapping's aspect widens text.
  int percent = Saturate(100 * (map_->ratio > 0 ? map_->ratio : 1.0f));
  if (percent < 10 || percent > 200) percent = 100;
  if (item->font) {
    SetFontStyle(viewer_, dc, item->font.get(), err, height, percent);
  } else {
    // Without a font the text takes the default height; the defaults are kept otherwise.
    Ref<_EMF_FONT> none = _EMF_FONT::New(app(), err);
    if (*err) return;
    SetFontStyle(viewer_, dc, none.get(), err, height, percent);
  }
  if (*err) return;
  dc->SetSolidPalette(item->colour, 0);
  float x = static_cast<float>(int64_t{map_->X(item->x)} + left_);
  const int y = ClampToInt(int64_t{map_->Y(item->y)} + top_);
  // Advances are horizontal distances of the drawing: they scale as its x coordinates do, which
  // a box of another shape than the picture's own sets apart from the heights.
  const auto advance = [&](int i) {
    const int d = i < item->dx.Size() ? item->dx[i] : 0;
    return static_cast<double>(d) * map_->x_num / map_->x_den;
  };
  if (item->align == TEXT_ALIGN_RIGHT || item->align == TEXT_ALIGN_CENTRE) {
    // Right or centred on its start point: shifted by the width it will take.
    double width = 0;
    if (item->dx.Empty()) {
      width = fonts->CharWidths(item->text.Data(), 0, item->text.Size());
    } else {
      for (int i = 0; i < item->text.Size() && i < item->dx.Size(); ++i) width += advance(i);
    }
    x -= static_cast<float>(item->align == TEXT_ALIGN_RIGHT ? width : width / 2);
  }
  if (item->dx.Empty()) {
    fonts->DrawText_Unicode(dc, x, y, item->text.Data(), 0, item->text.Size(), 0, err, 0);
  } else {
    for (int i = 0; i < item->text.Size() && !*err; ++i) {
      fonts->DrawText_Unicode(dc, x, y, item->text.Data(), i, 1, 0, err, 0);
      x += static_cast<float>(advance(i));
    }
  }
  dc->SkipLine();
}

void _EMF_DRAW_Hcy::DrawImage(_DC* dc, _EMF_ITEM_IMAGE* item, int* err) {
  *err = ERR_OK;
  // Without a bitmap: nothing to paint without a brush, nor for the raster operation that
  // leaves the destination as it is.
  if (!item->image && (!item->brush || !item->brush->Paints() || item->rop == kRopDestination)) return;
  int cx[4] = {item->left, item->right, item->right, item->left};
  int cy[4] = {item->top, item->top, item->bottom, item->bottom};
  if (item->has_matrix) {
    for (int i = 0; i < 4; ++i) {
      const int x = cx[i], y = cy[i];
      cx[i] = item->MapX(x, y), cy[i] = item->MapY(x, y);
    }
  }
  for (int i = 0; i < 4; ++i) {
    cx[i] = ClampToInt(int64_t{map_->X(cx[i])} + left_);
    cy[i] = ClampToInt(int64_t{map_->Y(cy[i])} + top_);
  }
  path_->SetZeroLength();
  path_->MoveTo(cx[0], cy[0], err);
  for (int i = 1; i < 4 && !*err; ++i) path_->LineTo(cx[i], cy[i], err);
  if (*err) return;
  dc->SetDrawXYHint(cx[0], cy[0], cx[1], cy[1], cx[3], cy[3]);
  ImageUse use;
  if (item->image) {
    use = viewer_ ? viewer_->UseImage(item->image.get()) : ImageUse::Take(item->image.get());
    if (!use) return;
    const int w = use->Width(), h = use->Height();
    const int sx = item->src_x > 0 ? item->src_x : 0, sy = item->src_y > 0 ? item->src_y : 0;
    int right = 0, bottom = 0;
    if (item->src_w > 0 && item->src_h > 0) {
      right = ClampToInt(int64_t{w} - sx - item->src_w);
      bottom = ClampToInt(int64_t{h} - sy - item->src_h);
      right = right < 0 ? 0 : right, bottom = bottom < 0 ? 0 : bottom;
    }
    // Margins of the blit are pixels; crops are fractions of the picture.
    // A blended copy lets through what its constant opacity leaves of the picture.
    const int blend = std::clamp(item->blend, 0, 255);
    const int transparency = 255 - (255 - std::clamp(transparency_, 0, 255)) * blend / 255;
    dc->SetPicturePalette(viewer_, use.get(), transparency, CropOf(sx, w), CropOf(sy, h), CropOf(right, w),
                          CropOf(bottom, h));
  } else {
    SetBrushPalette(dc, *item->brush, item->Opacity(transparency_), err);
    if (*err) return;
  }
  dc->DrawFill(path_.get(), 0, 0, err, 0);
  if (use) dc->SetNullPalette();
  dc->SetClientXYHint();
}

}  // namespace zq
