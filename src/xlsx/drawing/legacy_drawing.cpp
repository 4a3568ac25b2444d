#include "xlsx/drawing/legacy_drawing.h"

#include <algorithm>
#include <string_view>

#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "drawing/model/shape_type.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/shape_styles.h"
#include "ooxml/values/word_value.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/vml/vml_shape.h"
#include "ooxml/vml/vml_style.h"
#include "sheet/draw/drawing_items.h"

namespace zq {

namespace {

constexpr int kTwipsPerInch = 1440, kUnitsPerInch = 600;
/// Legacy shapes lie above the shapes of the drawing part, stacked among themselves by their
/// "z-index" (negative ones too); equal indices keep the order of the part.
constexpr int kLegacyOrder = 1 << 29, kZIndexSpan = 1 << 28;

int TwipsToUnits(int twips) { return ClampToInt(int64_t{twips} * kUnitsPerInch / kTwipsPerInch); }

bool IsObjectTag(const _XML_Element_Tag* tag) { return tag->IsTag("v:shape") || tag->IsTag("v:group"); }

}  // namespace

void XlsxLegacyDrawing::StartTag(_XML_Element_Tag* tag, int* err) {
  if (skip_depth_ >= 0) return;
  if (open_.Empty()) {
    // A top-level object written as one empty tag has nothing to show.
    if (IsObjectTag(tag) && !tag->IsEmptyTag()) BeginObject(tag, tag->IsTag("v:group"), err);
    return;
  }
  Open& current = open_[open_.Size() - 1];
  if (current.item) return ShapeChild(&current, tag, err);
  if (!IsObjectTag(tag)) return;
  if (open_.Size() >= limits::kGroupDepth) {
    if (!tag->IsEmptyTag()) skip_depth_ = tag->Depth();
    return;
  }
  // An empty shape inside a group is made from its attributes alone (`EndTag` ends it).
  BeginObject(tag, tag->IsTag("v:group"), err);
}

void XlsxLegacyDrawing::EndTag(_XML_Element_Tag* tag, int* err) {
  if (skip_depth_ >= 0) {
    if (tag->Depth() == skip_depth_ && IsObjectTag(tag)) skip_depth_ = -1;
    return;
  }
  if (!open_.Empty() && IsObjectTag(tag) && tag->Depth() == open_[open_.Size() - 1].depth) EndObject(err);
}

void XlsxLegacyDrawing::BeginObject(_XML_Element_Tag* tag, bool group, int* err) {
  void* a = app();
  Open open;
  open.depth = tag->Depth();
  Ref<_MS_TRANSFORM_STYLE> transform = _MS_TRANSFORM_STYLE::New(a, err);
  if (*err) return;
  if (group) {
    Ref<_DRAW_GROUP> made = _DRAW_GROUP::New(a, err);
    if (*err) return;
    open.group = made.get();
    open.object = Ref<_DRAW_BASE>(made.get());
    ReadVmlPair(tag->AttrView("coordorigin"), &open.origin_x, &open.origin_y);
    int w = 0, h = 0;
    if (ReadVmlPair(tag->AttrView("coordsize"), &w, &h) && w > 0 && h > 0) {
      open.coord_width = w;
      open.coord_height = h;
    }
  } else {
    Ref<_DRAW_ITEM> made = _DRAW_ITEM::New(a, err);
    if (*err) return;
    open.item = made.get();
    open.object = Ref<_DRAW_BASE>(made.get());
  }
  open.object->SetTransformStyle(transform.get());
  ReadStyle(&open, tag->AttrView("style"), err);
  if (*err) return;
  if (open.item && !ReadShape(&open, tag, err)) return;
  if (!open_.Empty()) {
    open_[open_.Size() - 1].group->LinkObject(open.object.get(), 1, err);
    if (*err == ERR_CORRUPT) *err = ERR_OK;  // deeper than groups nest: left out
    if (*err) return;
  }
  open_.Add(std::move(open), err);
}

void XlsxLegacyDrawing::ReadStyle(Open* open, std::string_view style, int* err) {
  // At the top level lengths carry units; inside a group they are the group's own numbers.
  const bool nested = !open_.Empty();
  ForEachVmlStyleItem(style, [&](std::string_view name, std::string_view value) {
    const int length = _XML_Value::ToTwips(value, 0);
    if (name == "left" || name == "margin-left") open->left = length;
    if (name == "top" || name == "margin-top") open->top = length;
    if (name == "width") open->width = length;
    if (name == "height") open->height = length;
    if (name == "visibility") open->hidden = value == "hidden";
    if (name == "z-index") open->z_index = _XML_Value::ToInt(value, 0);
    if (name.starts_with("mso-position-")) {
      Position(open->object.get(), name, value, err);
      if (*err) return false;
    }
    if (name == "rotation") {
      // Degrees, or 1/65536 degrees with the "fd" suffix.
      int degrees = _XML_Value::ToInt(value, 0);
      if (value.find("fd") != std::string_view::npos) degrees >>= 16;
      open->object->TransformStyle()->SetRotation(degrees);
    }
    if (name == "flip" && open->item) {
      open->object->TransformStyle()->SetFlipH(value.find('x') != std::string_view::npos);
      open->object->TransformStyle()->SetFlipV(value.find('y') != std::string_view::npos);
    }
    return true;
  });
  if (nested && open->hidden) open->object->hidden = 1;
}

void XlsxLegacyDrawing::Position(_DRAW_BASE* object, std::string_view name, std::string_view value,
                                 int* err) {
  if (!object->GroupShapeStyle()) {
    Ref<_MS_GROUPSHAPE_STYLE> made = _MS_GROUPSHAPE_STYLE::New(app(), viewer_, err);
    if (*err) return;
    object->SetGroupShapeStyle(made.get());
  }
  _MS_GROUPSHAPE_STYLE* style = object->GroupShapeStyle();
  if (name == "mso-position-horizontal") style->pos_h = _XML_W_Value::ToPosHorizontal(value, 0);
  if (name == "mso-position-horizontal-relative")
    style->pos_rel_h = _XML_W_Value::ToPosHorizontalRel(value, 0);
  if (name == "mso-position-vertical") style->pos_v = _XML_W_Value::ToPosVertical(value, 0);
  if (name == "mso-position-vertical-relative") style->pos_rel_v = _XML_W_Value::ToPosVerticalRel(value, 0);
}

bool XlsxLegacyDrawing::ReadShape(Open* open, _XML_Element_Tag* tag, int* err) {
  void* a = app();
  _DRAW_ITEM* item = open->item;
  const int type = VmlTypeOfReference(tag->AttrView("type"));
  Ref<_GEOMETRY_STYLE> geometry = _GEOMETRY_STYLE::New(a, err);
  if (*err) return false;
  item->SetGeometryStyle(geometry.get());
  if (type == SHAPE_TYPE_PICTURE_FRAME) {
    Ref<_MS_BLIP_FILL_STYLE> picture = _MS_BLIP_FILL_STYLE::New(a, err);
    if (*err) return false;
    picture->blip = -1;
    item->SetFillStyle(picture.get());
  } else {
    Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(a, viewer_, err);
    Ref<_MS_FILL_STYLE> fill = *err ? nullptr : _MS_FILL_STYLE::New(a, err);
    if (*err) return false;
    fill->booleans = 0x120012;
    item->SetLineStyle(line.get());
    item->SetFillStyle(fill.get());
  }
  item->shape_type = type;
  ReadVmlStroke(item, tag, false);
  ReadVmlFill(item, tag, false, err);
  if (!*err) ReadVmlAdjust(item, tag->AttrView("adj"));
  if (!*err && tag->HasAttr("path")) {
    ReadVmlPath(item, tag, "path", err);
    open->outline = true;
  }
  return !*err;
}

void XlsxLegacyDrawing::ShapeChild(Open* open, _XML_Element_Tag* tag, int* err) {
  _DRAW_ITEM* item = open->item;
  if (tag->IsTag("x:ClientData")) {
    if (tag->AttrView("ObjectType") == "Note") open->note = true;
  } else if (tag->IsTag("v:imagedata")) {
    const std::string_view id = tag->AttrView("o:relid");
    Picture(item, id.empty() ? tag->AttrView("r:id") : id, err);
  } else if (tag->IsTag("v:stroke")) {
    ReadVmlStroke(item, tag, true);
  } else if (tag->IsTag("v:fill")) {
    ReadVmlFill(item, tag, true, err);
    if (!*err && tag->HasAttr("r:id")) Picture(item, tag->AttrView("r:id"), err);
  } else if (tag->IsTag("v:path")) {
    if (tag->HasAttr("v")) {
      ReadVmlPath(item, tag, "v", err);
      open->outline = true;
    }
  } else if (tag->IsTag("v:textpath")) {
    ReadVmlTextPath(item, tag, err);
  }
}

void XlsxLegacyDrawing::Picture(_DRAW_ITEM* item, std::string_view relation, int* err) {
  _ZIP_Stream* entry = Rels()->RelationshipStream(relation);
  if (!entry) return;
  const int id = viewer_->RelationBlipID(entry, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // a picture that cannot be queued is marked, not fatal
  if (*err || id <= 0) return;
  _FILL_STYLE* current = item->FillStyle();
  if (current && current->Type() == FILL_STYLE_BLIP) {
    static_cast<_MS_BLIP_FILL_STYLE*>(current)->blip = id;
    return;
  }
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(app(), err);
  if (*err) return;
  fill->fill_type = FILL_PICTURE;
  fill->blip = id;
  fill->mask |= FILL_MASK_TYPE | FILL_MASK_BLIP;
  item->SetFillStyle(fill.get());
  item->shape_type = SHAPE_TYPE_PICTURE_FRAME;
}

void XlsxLegacyDrawing::EndObject(int* err) {
  Open open = std::move(open_[open_.Size() - 1]);
  open_.RemoveAt(open_.Size() - 1);
  if (open.item) {
    // Controls, and shapes of no type without an outline of their own, are plain boxes.
    const int type = open.item->shape_type;
    if ((type == SHAPE_TYPE_NOT_PRIMITIVE && !open.outline) || type == SHAPE_TYPE_HOST_CONTROL)
      open.item->shape_type = SHAPE_TYPE_RECTANGLE;
  }
  if (open_.Empty()) return Place(&open, err);
  const Open& parent = open_[open_.Size() - 1];
  const int x = open.left - parent.origin_x, y = open.top - parent.origin_y;
  const int w = open.width < 0 ? 0 : open.width, h = open.height < 0 ? 0 : open.height;
  if (!open.group) {
    open.object->SetFrame(x, y, w, h);
    open.object->SetRectBound(x, y, x + w, y + h);
    return;
  }
  // A nested group's children lie in its coordinate space, which scales into its box.
  open.object->SetRectBound(x, y, x + w, y + h);
  open.object->SetFrame(x, y, open.coord_width ? open.coord_width : w,
                        open.coord_height ? open.coord_height : h);
  if (open.coord_width && open.coord_height && (open.coord_width != w || open.coord_height != h))
    open.group->Sizing(w, h);
}

void XlsxLegacyDrawing::Place(Open* open, int* err) {
  // Comments show as marks in their cells; hidden objects are not drawn, and one without a
  // place or size is passed over.
  if (open->note || open->hidden || open->left < 0 || open->top < 0 || open->width <= 0 || open->height <= 0)
    return;
  Ref<_XLS_CLIENT_ANCHOR2> position = _XLS_CLIENT_ANCHOR2::New(app(), err);
  if (*err) return;
  position->x = TwipsToUnits(open->left);
  position->y = TwipsToUnits(open->top);
  position->width = TwipsToUnits(open->width);
  position->height = TwipsToUnits(open->height);
  _DRAW_BASE* object = open->object.get();
  object->SetClientAnchor(position.get());
  if (open->group) {
    // The group's box is its coordinate space (its children are placed from its origin), which
    // the sheet scales into the anchor.
    const int w = open->coord_width ? open->coord_width : position->width;
    const int h = open->coord_height ? open->coord_height : position->height;
    object->SetRectBound(0, 0, w, h);
  } else {
    object->SetFrame(0, 0, position->width, position->height);
  }
  object->order = kLegacyOrder + std::clamp(open->z_index, -kZIndexSpan, kZIndexSpan);
  _XLS_SHEET_DRAWINGS* drawings = viewer_->Drawings()->Get(sheet_, err);
  if (!drawings) return;
  drawings->AddDrawItem(viewer_, sheet_, object, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // an object without a place is dropped
}

}  // namespace zq
