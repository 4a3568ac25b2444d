#include "xlsx/drawing/legacy_drawing.h"

#include <algorithm>
#include <string_view>

#include "base/numbers/saturate.h"
#include "drawing/model/shape_type.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/word_value.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/vml/vml_style.h"
#include "sheet/draw/drawing_items.h"

namespace zq {

namespace {

constexpr int kTwipsPerInch = 1440, kUnitsPerInch = 600;
/// Legacy shapes lie above the shapes of the drawing part.
constexpr int kFirstOrder = 1 << 20;

int TwipsToUnits(int twips) { return ClampToInt(int64_t{twips} * kUnitsPerInch / kTwipsPerInch); }

}  // namespace

void XlsxLegacyDrawing::StartTag(_XML_Element_Tag* tag, int* err) {
  if (tag->IsTag("v:group")) {
    if (!tag->IsEmptyTag()) ++groups_;
    return;
  }
  if (groups_ > 0) return;
  if (!shape_) {
    if (tag->IsTag("v:shape") && !tag->IsEmptyTag()) BeginShape(tag, err);
    return;
  }
  if (tag->IsTag("x:ClientData") && tag->AttrView("ObjectType") == "Note") note_ = true;
  if (tag->IsTag("v:imagedata")) Picture(tag, err);
}

void XlsxLegacyDrawing::Picture(_XML_Element_Tag* tag, int* err) {
  _ZIP_Stream* entry = Rels()->RelationshipStream(tag->AttrView("o:relid"));
  if (!entry) return;
  const int id = viewer_->RelationBlipID(entry, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // a picture that cannot be queued is marked, not fatal
  if (*err || id <= 0) return;
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(app(), err);
  if (*err) return;
  fill->fill_type = FILL_PICTURE;
  fill->blip = id;
  fill->mask |= FILL_MASK_TYPE | FILL_MASK_BLIP;
  shape_->SetFillStyle(fill.get());
  shape_->shape_type = SHAPE_TYPE_PICTURE_FRAME;
}

void XlsxLegacyDrawing::EndTag(_XML_Element_Tag* tag, int* err) {
  if (tag->IsTag("v:group")) {
    groups_ = std::max(groups_ - 1, 0);
    return;
  }
  if (shape_ && tag->IsTag("v:shape") && tag->Depth() == shape_depth_) EndShape(err);
}

void XlsxLegacyDrawing::BeginShape(_XML_Element_Tag* tag, int* err) {
  left_ = top_ = 0;
  width_ = height_ = -1;
  note_ = false;
  hidden_ = false;
  ForEachVmlStyleItem(tag->AttrView("style"), [&](std::string_view name, std::string_view value) {
    const int twips = _XML_Value::ToTwips(value, 0);
    if (name == "left" || name == "margin-left") left_ = twips;
    if (name == "top" || name == "margin-top") top_ = twips;
    if (name == "width") width_ = twips;
    if (name == "height") height_ = twips;
    if (name == "visibility") hidden_ = value == "hidden";
    return true;
  });
  void* a = app();
  Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(a, err);
  Ref<_MS_LINE_STYLE> line = *err ? nullptr : _MS_LINE_STYLE::New(a, viewer_, err);
  Ref<_MS_FILL_STYLE> fill = *err ? nullptr : _MS_FILL_STYLE::New(a, err);
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(a, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(a, err);
  if (*err) return;
  if (const AttrText c = AttrOf(tag, "strokecolor")) {
    line->colour = _XML_Value::ToColor(c, line->colour);
    line->mask |= LINE_MASK_COLOR;
  }
  if (const AttrText w = AttrOf(tag, "strokeweight")) {
    line->width = _XML_W_Value::ToLineWidth(w, line->width);
    line->mask |= LINE_MASK_WIDTH;
  }
  line->booleans = _XML_Value::ToBool(AttrOf(tag, "stroked"), 1) ? 0x100010 : 0;
  if (const AttrText c = AttrOf(tag, "fillcolor")) {
    fill->colour = _XML_Value::ToColor(c, fill->colour);
    fill->mask |= FILL_MASK_COLOR;
  }
  fill->booleans = _XML_Value::ToBool(AttrOf(tag, "filled"), 1) ? 0x120012 : 0;
  shape->SetLineStyle(line.get());
  shape->SetFillStyle(fill.get());
  shape->SetGeometryStyle(geometry.get());
  shape->SetTransformStyle(transform.get());
  shape->shape_type = 1;  // a rectangle: controls are drawn as plain boxes
  shape_ = std::move(shape);
  shape_depth_ = tag->Depth();
}

void XlsxLegacyDrawing::EndShape(int* err) {
  Ref<_DRAW_ITEM> shape = std::move(shape_);
  shape_depth_ = -1;
  // Comments show as marks in their cells; hidden shapes are not drawn, and a shape without a
  // place or size is passed over.
  if (note_ || hidden_ || left_ < 0 || top_ < 0 || width_ <= 0 || height_ <= 0) return;
  Ref<_XLS_CLIENT_ANCHOR2> position = _XLS_CLIENT_ANCHOR2::New(app(), err);
  if (*err) return;
  position->x = TwipsToUnits(left_);
  position->y = TwipsToUnits(top_);
  position->width = TwipsToUnits(width_);
  position->height = TwipsToUnits(height_);
  shape->SetClientAnchor(position.get());
  shape->SetFrame(0, 0, position->width, position->height);
  shape->order = kFirstOrder + order_++;
  _XLS_SHEET_DRAWINGS* drawings = viewer_->Drawings()->Get(sheet_, err);
  if (!drawings) return;
  drawings->AddDrawItem(viewer_, sheet_, shape.get(), err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // an object without a place is dropped
}

}  // namespace zq
