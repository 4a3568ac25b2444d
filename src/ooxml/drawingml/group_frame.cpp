/*
 * Makes the shape and group objects that DrawingML readers fill, and turns parsed placements into
 * frames, bounds and transforms. A group follows a fixed order: Begin makes it, TakeProperties
 * sets its place and child origin, children are then placed against that origin and linked, and
 * Scale comes last. If Begin fails, group_ stays empty and the later steps do nothing.
 */
#include "ooxml/drawingml/group_frame.h"

#include "base/numbers/saturate.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"

namespace zq {

Ref<_MS_TRANSFORM_STYLE> NewDmlTransform(void* app, int* err) {
  Ref<_MS_TRANSFORM_STYLE> transform = _MS_TRANSFORM_STYLE::New(app, err);
  if (transform) transform->mirror_first = true;
  return transform;
}

Ref<_DRAW_ITEM> NewDmlShape(void* app, _VIEWER* viewer, int id, int* err) {
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(app, err);
  Ref<_MS_LINE_STYLE> line = *err ? nullptr : _MS_LINE_STYLE::New(app, viewer, err);
  Ref<_MS_FILL_STYLE> fill = *err ? nullptr : _MS_FILL_STYLE::New(app, err);
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(app, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : NewDmlTransform(app, err);
  if (*err) return nullptr;
  item->SetLineStyle(line.get());
  item->SetFillStyle(fill.get());
  item->SetGeometryStyle(geometry.get());
  item->SetTransformStyle(transform.get());
  item->SetShapePrty(id, 0);
  return item;
}

// Differences and sums are taken in 64 bits and clamped, so extreme coordinates cannot overflow
// int. With t.x = 500, ox = 200 and cx = 100, the bounds run from 300 to 400.
void PlaceShape(_DRAW_BASE* object, const _7_Trans_Hcy& t, int ox, int oy) {
  const int32_t x = ClampToInt(int64_t{t.x} - ox), y = ClampToInt(int64_t{t.y} - oy);
  object->SetFrame(x, y, t.cx, t.cy);
  object->SetRectBound(x, y, ClampToInt(int64_t{x} + t.cx), ClampToInt(int64_t{y} + t.cy));
  _MS_TRANSFORM_STYLE* transform = object->TransformStyle();
  if (!transform) return;
  transform->SetFlipH(t.flip_h);
  transform->SetFlipV(t.flip_v);
  if (t.rotation) transform->SetRotation(t.rotation);
}

void DmlGroupFrame::Begin(void* app, int depth, int ox, int oy, int id, int* err) {
  Close();
  depth_ = depth;
  ox_ = ox, oy_ = oy;
  cox_ = coy_ = ch_cx_ = ch_cy_ = 0;
  Ref<_DRAW_GROUP> group = _DRAW_GROUP::New(app, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : NewDmlTransform(app, err);
  if (*err) return;
  group->SetTransformStyle(transform.get());
  group->SetShapePrty(id, 0);
  group_ = std::move(group);
}

void DmlGroupFrame::TakeProperties(const _A_ShapePrty_Hcy& props) {
  const _7_Trans_Hcy* t = props.Transform();
  if (!t || !group_) return;
  cox_ = props.CoordOriginX();
  coy_ = props.CoordOriginY();
  PlaceShape(group_.get(), *t, ox_, oy_);
  // An extent of 0 makes Scale leave that axis alone.
  ch_cx_ = t->Has(_7_Trans_Hcy::kChildExtent) ? t->ch_cx : 0;
  ch_cy_ = t->Has(_7_Trans_Hcy::kChildExtent) ? t->ch_cy : 0;
}

void DmlGroupFrame::Link(Ref<_DRAW_BASE> object, int* err) {
  if (!object || !group_) return;
  group_->LinkObject(object.get(), 1, err);
  if (*err == ERR_CORRUPT) *err = ERR_OK;  // too deep: the child is left out
}

void DmlGroupFrame::Scale() {
  if (!group_) return;
  const int w = group_->frame_width, h = group_->frame_height;
  if ((ch_cx_ > 0 || ch_cy_ > 0) && (ch_cx_ != w || ch_cy_ != h)) {
    // The frame takes the child space's size first, so that Sizing has the right ratio: a 200 by
    // 100 group with a child extent of 400 by 100 becomes 400 by 100, then is sized back, halving
    // widths.
    group_->SetFrame(group_->frame_x, group_->frame_y, ch_cx_ > 0 ? ch_cx_ : w, ch_cy_ > 0 ? ch_cy_ : h);
    group_->Sizing(w, h);
  }
}

}  // namespace zq
