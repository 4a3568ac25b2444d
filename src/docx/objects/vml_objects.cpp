// VML objects of a run: "w:pict" and "w:object" holding shapes and groups placed by a CSS-like
// "style" attribute, with their line, fill, picture and text box; and alternate content, whose
// fallback branch holds the VML form of a modern drawing.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "docx/objects/object_base.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/word_value.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/vml/vml_path.h"
#include "ooxml/vml/vml_shape.h"
#include "ooxml/vml/vml_style.h"

namespace zq {
namespace {

/// Shape types of the VML shape elements; "v:shape" names its type in its "type" attribute.
struct ShapeName {
  std::string_view name;
  int type;
};
constexpr ShapeName kShapeNames[] = {
    {"v:shape", 0}, {"v:rect", 1},   {"v:roundrect", 2}, {"v:oval", 3},       {"v:line", 20},
    {"v:arc", 19},  {"v:curve", 27}, {"v:polyline", 0},  {"v:background", 1}, {"v:image", 75},
};

const ShapeName* ShapeNameOf(const _XML_Element_Tag* tag) {
  for (const ShapeName& s : kShapeNames)
    if (tag->IsTag(s.name)) return &s;
  return nullptr;
}

/// Shapes drawn as lines have no fill unless they state one.
bool IsUnfilledType(int type) {
  return type == 19 || type == 20 || (type >= 32 && type <= 40) || (type >= 85 && type <= 88) ||
         type == 185 || type == 186;
}

/// Frames of the object record from the VML relative-to codes (0 margin, 1 page, 2 text,
/// 3 line or character, 101 and 102 the margin areas).
uint8_t VmlFrameOf(int relative) {
  return relative == 1 || relative == 101 || relative == 102 ? 1 : relative == 0 ? 0 : 2;
}

/// Calls `item(name, value)` for each "name:value" of a CSS-like style string, while `*err` is
/// clear; blanks around the colon are dropped. A malformed item ends the scan; what came before
/// it stays.
template <class Item>
void ForEachStyleItem(std::string_view style, const int* err, Item&& item) {
  ForEachVmlStyleItem(style, [&](std::string_view name, std::string_view value) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    item(name, value);
    return !*err;
  });
}

// ---- What every VML object shares: the style, the wrapping and the anchor lock

class WVmlObject : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_OBJECTS* objects, int* err) { objects_ = objects; }
  void Close() override {
    record_ = WObjectRecord();
    rel_h_ = rel_v_ = 2;
    has_rel_h_ = has_rel_v_ = false;
    align_h_ = align_v_ = 0;
    pct_h_ = pct_v_ = -1;
  }
  /// The record of a top-level object once its element has ended (its object included).
  WObjectRecord TakeRecord() { return std::move(record_); }
  /// Frames and alignments for layout, in the codes of its shape anchors.
  _7_W_OBJECTS::Placement Placement() const {
    _7_W_OBJECTS::Placement p;
    p.h_rel = static_cast<int16_t>(rel_h_);
    p.v_rel = static_cast<int16_t>(rel_v_);
    p.h_align = static_cast<int8_t>(align_h_);
    p.v_align = static_cast<int8_t>(align_v_);
    p.h_pct = static_cast<int16_t>(pct_h_);
    p.v_pct = static_cast<int16_t>(pct_v_);
    return p;
  }
  _DRAW_BASE* Object() const { return record_.object.get(); }
  /// Twips per unit of the space the object's style is written in: 1 at top level, the
  /// enclosing group's scale inside a group. Set before `Begin`.
  void SetUnits(double x, double y) { unit_x_ = x, unit_y_ = y; }

 protected:
  /// Starts the record for `object`, linked into `group` (null at top level, whose child
  /// origin is `ox`, `oy`).
  void BeginRecord(Ref<_DRAW_BASE> object, _DRAW_GROUP* group, int ox, int oy, int* err);
  void ParseStyle(std::string_view style, int* err);
  /// "href": the object is a link to its target.
  void ParseLink(_XML_Element_Tag* tag, int* err);
  virtual void StyleItem(std::string_view name, std::string_view value, int* err);
  /// "w10:wrap" and "w10:anchorlock"; false for any other child.
  bool ParseCommonChild(_XML_Element_Tag* tag);
  /// The object's box once the style is read.
  void FinishPlacement(int* err);
  _MS_GROUPSHAPE_STYLE* GroupStyle(int* err);

  _7_W_OBJECTS* objects_ = nullptr;
  WObjectRecord record_;
  _DRAW_GROUP* group_ = nullptr;  // the parent group, which holds the object
  int ox_ = 0, oy_ = 0;
  int rel_h_ = 2, rel_v_ = 2;
  bool has_rel_h_ = false, has_rel_v_ = false;  // the style named the frame
  int align_h_ = 0, align_v_ = 0;
  int pct_h_ = -1, pct_v_ = -1;  // per mille of the frame, from "mso-left-percent", "mso-top-percent"
  bool has_left_ = false, has_top_ = false;
  double unit_x_ = 1, unit_y_ = 1;
};

void WVmlObject::BeginRecord(Ref<_DRAW_BASE> object, _DRAW_GROUP* group, int ox, int oy, int* err) {
  WVmlObject::Close();
  group_ = group;
  ox_ = ox, oy_ = oy;
  has_left_ = has_top_ = false;
  record_.placement = kPlaceInline;
  record_.wrap = 3;
  record_.object = std::move(object);
  if (group && record_.object) {
    group->LinkObject(record_.object.get(), 1, err);
    if (*err == ERR_CORRUPT) *err = ERR_OK;  // deeper than groups nest: left out
  }
}

void WVmlObject::ParseStyle(std::string_view style, int* err) {
  ForEachStyleItem(style, err,
                   [&](std::string_view name, std::string_view value) { StyleItem(name, value, err); });
}

void WVmlObject::ParseLink(_XML_Element_Tag* tag, int* err) {
  if (!tag->HasAttr("href")) return;
  Ref<_STRING> target = Ref<_STRING>(tag->Attr_Value("href", err));
  if (*err || !target) return;
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(app(), err);
  _MS_GROUPSHAPE_STYLE* style = *err ? nullptr : GroupStyle(err);
  if (*err || !style) return;
  link->Set_Target(target.get(), 0);
  style->SetHyperlink(link.get());
}

_MS_GROUPSHAPE_STYLE* WVmlObject::GroupStyle(int* err) {
  _DRAW_BASE* object = Object();
  if (!object) return nullptr;
  if (!object->GroupShapeStyle()) {
    Ref<_MS_GROUPSHAPE_STYLE> style = _MS_GROUPSHAPE_STYLE::New(app(), objects_->Viewer(), err);
    if (*err) return nullptr;
    object->SetGroupShapeStyle(style.get());
  }
  return object->GroupShapeStyle();
}

void WVmlObject::StyleItem(std::string_view name, std::string_view value, int* err) {
  _DRAW_BASE* object = Object();
  const AttrText v = value;
  if (name == "position") {
    record_.placement = value == "absolute" ? kPlaceAnchored : value == "relative" ? kPlaceVml : kPlaceInline;
  } else if (name == "left" || name == "margin-left") {
    record_.left = _XML_Value::ToTwips(v, 0);
    has_left_ = true;
  } else if (name == "top" || name == "margin-top") {
    record_.top = _XML_Value::ToTwips(v, 0);
    has_top_ = true;
  } else if (name == "width") {
    record_.width = _XML_Value::ToTwips(v, 0);
  } else if (name == "height") {
    record_.height = _XML_Value::ToTwips(v, 0);
  } else if (name == "mso-position-horizontal") {
    align_h_ = _XML_W_Value::ToPosHorizontal(v, 0);
    if (_MS_GROUPSHAPE_STYLE* g = GroupStyle(err)) g->pos_h = align_h_;
  } else if (name == "mso-position-vertical") {
    align_v_ = _XML_W_Value::ToPosVertical(v, 0);
    if (_MS_GROUPSHAPE_STYLE* g = GroupStyle(err)) g->pos_v = align_v_;
  } else if (name == "mso-position-horizontal-relative") {
    rel_h_ = _XML_W_Value::ToPosHorizontalRel(v, 0);
    has_rel_h_ = true;
    if (_MS_GROUPSHAPE_STYLE* g = GroupStyle(err)) g->pos_rel_h = rel_h_;
  } else if (name == "mso-position-vertical-relative") {
    rel_v_ = _XML_W_Value::ToPosVerticalRel(v, 0);
    has_rel_v_ = true;
    if (_MS_GROUPSHAPE_STYLE* g = GroupStyle(err)) g->pos_rel_v = rel_v_;
  } else if (name == "mso-left-percent" || name == "mso-top-percent") {
    // The place as a part of the frame, in tenths of a percent; it wins over the offset.
    const int pct = _XML_Value::ToInt(v, -1);
    (name == "mso-left-percent" ? pct_h_ : pct_v_) = pct >= 0 && pct <= 1000 ? pct : -1;
  } else if (name == "rotation" && object && object->TransformStyle()) {
    int degrees = _XML_Value::ToInt(v, 0);
    if (value.find("fd") != std::string_view::npos) degrees >>= 16;
    object->TransformStyle()->SetRotation(degrees);
  } else if (name == "z-index") {
    // Negative orders lie behind the text. They are raised by the largest order and so keep
    // their sequence: of two shapes behind the text the less negative is drawn over the other.
    const int z = _XML_Value::ToInt(v, 0);
    record_.behind_text = z < 0;
    record_.z_order = static_cast<uint32_t>(z < 0 ? std::max<int64_t>(0, int64_t{z} + INT32_MAX) : z);
  } else if (name == "flip" && object && object->TransformStyle()) {
    object->TransformStyle()->SetFlipH(value.find('x') != std::string_view::npos);
    object->TransformStyle()->SetFlipV(value.find('y') != std::string_view::npos);
  } else if (name == "visibility") {
    if (value == "hidden" && object) object->hidden = 1;
  }
}

bool WVmlObject::ParseCommonChild(_XML_Element_Tag* tag) {
  if (tag->IsTag("w10:wrap")) {
    // The anchors here are the older form of the style's frames, which know only margin, page
    // and text; where the style names its frame (a margin area, a line) that one holds.
    if (const AttrText x = AttrOf(tag, "anchorx"); x && !has_rel_h_) rel_h_ = _XML_W_Value::ToAnchorX(x, 0);
    if (const AttrText y = AttrOf(tag, "anchory"); y && !has_rel_v_) rel_v_ = _XML_W_Value::ToAnchorY(y, 0);
    if (const AttrText type = AttrOf(tag, "type")) {
      // Top and bottom is code 1: code 0 is inline.
      const std::string_view t = *type;
      record_.wrap = t == "none"           ? 3
                     : t == "square"       ? 2
                     : t == "tight"        ? 4
                     : t == "through"      ? 5
                     : t == "topAndBottom" ? 1
                                           : record_.wrap;
    }
    if (const AttrText side = AttrOf(tag, "side")) record_.wrap_side = _XML_W_Value::ToWrapSide(side, 0);
    return true;
  }
  if (tag->IsTag("w10:anchorlock")) {
    record_.anchor_lock = 1;
    return true;
  }
  return false;
}

void WVmlObject::FinishPlacement(int* err) {
  _DRAW_BASE* object = Object();
  if (!object) return;
  if (group_) {
    // A child of a group is placed in the group's child space.
    const int x = ClampToInt(int64_t{record_.left} - ox_), y = ClampToInt(int64_t{record_.top} - oy_);
    object->SetFrame(x, y, record_.width, record_.height);
    object->SetRectBound(x, y, ClampToInt(int64_t{x} + record_.width),
                         ClampToInt(int64_t{y} + record_.height));
    return;
  }
  record_.bx = VmlFrameOf(rel_h_);
  record_.by = VmlFrameOf(rel_v_);
  if (record_.placement == kPlaceInline) record_.left = record_.top = 0;
}

// ---- One shape

class _W_VShape_Hcy final : public WVmlObject, protected NestedOwner {
 public:
  static Ref<_W_VShape_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_W_VShape_Hcy>(app, err, objects);
  }
  /// Makes the shape of `tag`, linked into `group` when one is given, and reads its attributes.
  void Begin(_XML_Element_Tag* tag, _DRAW_GROUP* group, int ox, int oy, int* err);
  void Close() override {
    WVmlObject::Close();
    item_ = nullptr;
    text_.Reset();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;
  void NestedEnded(int which, int* err) override;
  void StyleItem(std::string_view name, std::string_view value, int* err) override;
  void End(int* err) override;

 private:
  void DefaultStyles(int type, int* err);
  void ParseAttributes(_XML_Element_Tag* tag, int* err);
  void ParseStroke(_XML_Element_Tag* tag, bool element);
  void ParseFill(_XML_Element_Tag* tag, bool element, int* err);
  void ParsePicture(_XML_Element_Tag* tag, int* err);
  void ParseTextBoxStyle(_MS_TEXT_STYLE* text, std::string_view style, int* err);
  void ParsePath(_XML_Element_Tag* tag, std::string_view name, int* err);
  _MS_TEXT_STYLE* TextStyle(int* err);
  _MS_LINE_STYLE* Line() const {
    _LINE_STYLE* line = item_ ? item_->LineStyle() : nullptr;
    return line && line->Type() == LINE_STYLE_MS ? static_cast<_MS_LINE_STYLE*>(line) : nullptr;
  }
  _MS_FILL_STYLE* Fill() const {
    _FILL_STYLE* fill = item_ ? item_->FillStyle() : nullptr;
    return fill && fill->Type() == FILL_STYLE_MS ? static_cast<_MS_FILL_STYLE*>(fill) : nullptr;
  }

  enum Which { kTextBox };
  _DRAW_ITEM* item_ = nullptr;  // the record holds it
  Ref<_7_Nested_Hcy> nested_;
  WTextBoxContent text_;
};

void _W_VShape_Hcy::Begin(_XML_Element_Tag* tag, _DRAW_GROUP* group, int ox, int oy, int* err) {
  text_.Reset();
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(app(), err);
  if (*err) return Close();
  item_ = item.get();
  BeginRecord(std::move(item), group, ox, oy, err);
  if (*err) return Close();
  const ShapeName* name = ShapeNameOf(tag);
  int type = name ? name->type : 0;
  if (tag->IsTag("v:shape")) type = VmlTypeOfReference(tag->AttrView("type"));
  if (type) item_->shape_type = type;
  DefaultStyles(type, err);
  if (*err) return Close();
  item_->SetShapePrty(objects_->Context()->NextShapeID(), 0);
  ParseAttributes(tag, err);
  // Text boxes name the box their story runs on into by either of the shape's names.
  for (const char* name : {"id", "o:spid"})
    if (!*err)
      objects_->NameShape(tag->AttrView(name), item_, Saturate(record_.width * unit_x_),
                          Saturate(record_.height * unit_y_), err);
  if (*err) Close();
}

void _W_VShape_Hcy::DefaultStyles(int type, int* err) {
  void* a = app();
  Ref<_GEOMETRY_STYLE> geometry = _GEOMETRY_STYLE::New(a, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(a, err);
  if (*err) return;
  item_->SetGeometryStyle(geometry.get());
  item_->SetTransformStyle(transform.get());
  if (type == 75) {  // a picture frame: its picture is its fill
    Ref<_MS_BLIP_FILL_STYLE> picture = _MS_BLIP_FILL_STYLE::New(a, err);
    if (*err) return;
    picture->blip = -1;
    item_->SetFillStyle(picture.get());
    return;
  }
  Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(a, objects_->Viewer(), err);
  Ref<_MS_FILL_STYLE> fill = *err ? nullptr : _MS_FILL_STYLE::New(a, err);
  if (*err) return;
  fill->booleans = IsUnfilledType(type) ? 0 : 0x120012;
  item_->SetLineStyle(line.get());
  item_->SetFillStyle(fill.get());
  if (type == 202) TextStyle(err);
}

_MS_TEXT_STYLE* _W_VShape_Hcy::TextStyle(int* err) {
  _TEXT_STYLE* text = item_->TextStyle();
  if (text && text->Type() == TEXT_STYLE_MS) return static_cast<_MS_TEXT_STYLE*>(text);
  Ref<_MS_TEXT_STYLE> made = _MS_TEXT_STYLE::New(app(), objects_->Viewer(), err);
  if (*err) return nullptr;
  item_->SetTextStyle(made.get());
  return made.get();
}

void _W_VShape_Hcy::ParseAttributes(_XML_Element_Tag* tag, int* err) {
  ParseStyle(tag->AttrView("style"), err);
  if (!*err) ParseLink(tag, err);
  if (*err) return;
  ParseStroke(tag, false);
  ParseFill(tag, false, err);
  if (const AttrText adj = AttrOf(tag, "adj")) ReadVmlAdjust(item_, *adj);
  if (item_->shape_type == 20) {
    ParsePath(tag, "from", err);
  } else if (tag->HasAttr("points")) {
    ParsePath(tag, "points", err);
  } else if (tag->HasAttr("path")) {
    ParsePath(tag, "path", err);
  }
}

void _W_VShape_Hcy::StyleItem(std::string_view name, std::string_view value, int* err) {
  if (name == "v-text-anchor") {
    if (_MS_TEXT_STYLE* text = TextStyle(err)) {
      text->anchor = _XML_Value::ToTextAnchor(value, 0);
      text->mask |= TEXT_MASK_ANCHOR;
    }
    return;
  }
  WVmlObject::StyleItem(name, value, err);
}

void _W_VShape_Hcy::ParseStroke(_XML_Element_Tag* tag, bool element) { ReadVmlStroke(item_, tag, element); }

void _W_VShape_Hcy::ParseFill(_XML_Element_Tag* tag, bool element, int* err) {
  ReadVmlFill(item_, tag, element, err);
  _MS_FILL_STYLE* fill = Fill();
  if (*err || !element || !fill) return;
  if (const AttrText id = AttrOf(tag, "r:id")) {
    fill->blip = objects_->PictureId(*id, err);
    fill->mask |= FILL_MASK_BLIP;
  }
}

void _W_VShape_Hcy::ParsePicture(_XML_Element_Tag* tag, int* err) {
  const AttrText id = AttrOf(tag, "r:id");
  if (!id) return;
  const int blip = objects_->PictureId(*id, err);
  if (*err) return;
  _FILL_STYLE* current = item_->FillStyle();
  if (current && current->Type() == FILL_STYLE_BLIP) {
    static_cast<_MS_BLIP_FILL_STYLE*>(current)->blip = blip ? blip : -1;
    return;
  }
  Ref<_MS_BLIP_FILL_STYLE> picture = _MS_BLIP_FILL_STYLE::New(app(), err);
  if (*err) return;
  picture->blip = blip ? blip : -1;
  item_->SetFillStyle(picture.get());
}

void _W_VShape_Hcy::ParseTextBoxStyle(_MS_TEXT_STYLE* text, std::string_view style, int* err) {
  auto fit = [](std::string_view value) { return _XML_Value::ToBool(value, 0) ? 0x10001 : 0; };
  ForEachStyleItem(style, err, [&](std::string_view name, std::string_view value) {
    if (name == "direction") {
      text->direction = value == "rtl" ? 1 : 0;
      text->mask |= TEXT_MASK_DIRECTION;
    } else if (name == "layout-flow") {
      text->flow = _XML_Value::ToTextboxFlow(value, text->flow);
      text->mask |= TEXT_MASK_FLOW;
    } else if (name == "mso-fit-shape-to-text") {
      text->fit_shape = fit(value);
      text->mask |= TEXT_MASK_FIT_SHAPE;
    } else if (name == "mso-fit-text-to-shape") {
      text->booleans = fit(value);
      text->mask |= TEXT_MASK_BOOLEANS;
    } else if (name == "mso-next-textbox") {
      // The box the story continues in: known by its shape id when it came before, else by
      // its name until all drawings are read.
      if (!value.empty() && value.front() == '#') value.remove_prefix(1);
      if (value.empty()) return;
      if (const int id = objects_->ShapeIdOf(value)) {
        text->next_shape = id;
        text->mask |= TEXT_MASK_NEXT_SHAPE;
        return;
      }
      Ref<_STRING> name_text = _STRING::New(app(), reinterpret_cast<const uint8_t*>(value.data()), 0,
                                            static_cast<int>(value.size()), 1, err);
      if (!*err) text->SetNextTxbox(name_text.get());
    }
  });
}

void _W_VShape_Hcy::ParsePath(_XML_Element_Tag* tag, std::string_view name, int* err) {
  _GEOMETRY_STYLE* geometry = item_->GeometryStyle();
  if (!geometry) return;
  if (name == "from") {
    // A line from one corner of its box to the other.
    const std::string_view from = tag->AttrView("from"), to = tag->AttrView("to");
    const size_t fc = from.find(','), tc = to.find(',');
    if (fc == std::string_view::npos || tc == std::string_view::npos) return;
    const int x1 = _XML_Value::ToTwips(from.substr(0, fc), 0),
              y1 = _XML_Value::ToTwips(from.substr(fc + 1), 0);
    const int x2 = _XML_Value::ToTwips(to.substr(0, tc), 0), y2 = _XML_Value::ToTwips(to.substr(tc + 1), 0);
    Ref<_PATH> path = _PATH::New(app(), 2, err);
    if (*err) return;
    path->MoveTo(x1 <= x2 ? 0 : 21600, y1 <= y2 ? 0 : 21600, err);
    if (!*err) path->LineTo(x1 <= x2 ? 21600 : 0, y1 <= y2 ? 21600 : 0, err);
    if (*err) return;
    geometry->SetClientPath(path.get());
    record_.left = std::min(x1, x2);
    record_.top = std::min(y1, y2);
    record_.width = ClampToInt(std::abs(int64_t{x2} - x1));
    record_.height = ClampToInt(std::abs(int64_t{y2} - y1));
    has_left_ = has_top_ = true;
    return;
  }
  if (name == "points") {
    Ref<_STRING> text = Ref<_STRING>(tag->Attr_Value(name, err));
    if (*err || !text) return;
    Ref<_PATH> path = _V_PATH_Parse::Create_Points(app(), text.get(), err);
    if (*err || !path) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    path->QueryBoundrect(left, top, right, bottom);
    path->Move(-left, -top);
    geometry->SetClientPath(path.get());
    record_.left = left, record_.top = top;
    record_.width = ClampToInt(int64_t{right} - left), record_.height = ClampToInt(int64_t{bottom} - top);
    geometry->SetGeometryBox(0, 0, std::max(1, record_.width), std::max(1, record_.height));
    has_left_ = has_top_ = true;
    return;
  }
  ReadVmlPath(item_, tag, name, err);
}

_XML_Prog_Hcy* _W_VShape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!item_ || ParseCommonChild(tag)) return Start_NoDefinition(tag, err);
  if (tag->IsTag("v:stroke")) {
    ParseStroke(tag, true);
  } else if (tag->IsTag("v:fill")) {
    ParseFill(tag, true, err);
  } else if (tag->IsTag("v:imagedata")) {
    ParsePicture(tag, err);
  } else if (tag->IsTag("v:path")) {
    if (tag->HasAttr("v")) ParsePath(tag, "v", err);
  } else if (tag->IsTag("v:textpath")) {
    ReadVmlTextPath(item_, tag, err);
  } else if (tag->IsTag("v:textbox") && !text_.HasText()) {
    _MS_TEXT_STYLE* text = TextStyle(err);
    if (*err) return this;
    std::array<int, 4> insets = {text->inset_left, text->inset_top, text->inset_right, text->inset_bottom};
    if (const AttrText inset = AttrOf(tag, "inset")) _XML_W_Value::ToTxbxMargins(inset, insets);
    text->inset_left = insets[0], text->inset_top = insets[1];
    text->inset_right = insets[2], text->inset_bottom = insets[3];
    ParseTextBoxStyle(text, tag->AttrView("style"), err);
    if (*err || tag->IsEmptyTag()) return this;
    return Begin_Child(PrepareNested(app(), &nested_, this, kTextBox, err), tag, err);
  }
  if (*err) return this;
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _W_VShape_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  return text_.Start(objects_, at, tag, err);
}

void _W_VShape_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) { text_.ChildEnded(child); }

void _W_VShape_Hcy::NestedEnded(int which, int* err) {}

void _W_VShape_Hcy::End(int* err) {
  if (!item_) return;
  FinishPlacement(err);
  if (text_.HasText()) {
    const int width = Saturate(record_.width * unit_x_), height = Saturate(record_.height * unit_y_);
    const int text = objects_->AddTextBox(item_, text_.First(), text_.Last(), width, height, err);
    if (*err) return;
    // A box that fits itself to its text grows to hold it all, never shrinks: in height, or in
    // width where its lines run down.
    if (!group_) {
      record_.height = std::max(record_.height, _7_W_OBJECTS::HeightToFit(item_, text));
      record_.width = std::max(record_.width, _7_W_OBJECTS::WidthToFit(item_, text));
    }
  }
  if (!group_ && !item_->width && !item_->height) {
    const int w = record_.width, h = record_.height;
    item_->SetFrame(0, 0, w, h);
    item_->SetRectBound(0, 0, w, h);
  }
}

// ---- "v:group"

class _W_VGroup_Hcy final : public WVmlObject {
 public:
  static Ref<_W_VGroup_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_W_VGroup_Hcy>(app, err, objects);
  }
  void Begin(_XML_Element_Tag* tag, _DRAW_GROUP* parent, int depth, int ox, int oy, int* err);
  void Close() override {
    WVmlObject::Close();
    self_ = nullptr;
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  // Twips per unit of the child space: the group's box over its coordinate size.
  double ChildUnitX() const { return record_.width > 0 ? unit_x_ * record_.width / csw_ : unit_x_; }
  double ChildUnitY() const { return record_.height > 0 ? unit_y_ * record_.height / csh_ : unit_y_; }

  _DRAW_GROUP* self_ = nullptr;  // the record holds it
  int depth_ = 0;
  int cox_ = 0, coy_ = 0;  // child origin
  int csw_ = 0, csh_ = 0;  // child extent
  Ref<_W_VShape_Hcy> shape_;
  Ref<_W_VGroup_Hcy> nested_;
};

void _W_VGroup_Hcy::Begin(_XML_Element_Tag* tag, _DRAW_GROUP* parent, int depth, int ox, int oy, int* err) {
  Ref<_DRAW_GROUP> group = _DRAW_GROUP::New(app(), err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(app(), err);
  if (*err) return Close();
  self_ = group.get();
  group->SetTransformStyle(transform.get());
  group->SetShapePrty(objects_->Context()->NextShapeID(), 0);
  BeginRecord(std::move(group), parent, ox, oy, err);
  if (*err) return Close();
  depth_ = depth;
  cox_ = coy_ = 0;
  csw_ = csh_ = 1000;  // the VML default coordinate space
  ReadVmlPair(tag->AttrView("coordorigin"), &cox_, &coy_);
  int w = 0, h = 0;
  if (ReadVmlPair(tag->AttrView("coordsize"), &w, &h) && w > 0 && h > 0) csw_ = w, csh_ = h;
  ParseStyle(tag->AttrView("style"), err);
  if (*err) return Close();
  FinishPlacement(err);
  // The group's box is its child space while its children are read.
  if (!group_) self_->SetFrame(0, 0, csw_, csh_);
  if (!group_) self_->SetRectBound(0, 0, csw_, csh_);
}

_XML_Prog_Hcy* _W_VGroup_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!self_ || ParseCommonChild(tag)) return Start_NoDefinition(tag, err);
  if (tag->IsTag("v:group")) {
    if (depth_ + 1 >= limits::kGroupDepth) return Start_NoDefinition(tag, err);
    if (!nested_) nested_ = _W_VGroup_Hcy::New(app(), objects_, err);
    if (!*err) nested_->SetUnits(ChildUnitX(), ChildUnitY());
    if (!*err) nested_->Begin(tag, self_, depth_ + 1, cox_, coy_, err);
    if (*err) return this;
    return Begin_Child(nested_, tag, err);
  }
  if (ShapeNameOf(tag)) {
    if (!shape_) shape_ = _W_VShape_Hcy::New(app(), objects_, err);
    if (!*err) shape_->SetUnits(ChildUnitX(), ChildUnitY());
    if (!*err) shape_->Begin(tag, self_, cox_, coy_, err);
    if (*err) return this;
    return Begin_Child(shape_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _W_VGroup_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  // The children are linked into this group already.
  if (child == shape_.get()) shape_->Close();
  if (child == nested_.get()) nested_->Close();
}

void _W_VGroup_Hcy::End(int* err) {
  if (!self_ || !group_) return;
  // A nested group's children lie in its child space; they scale into its box.
  const int w = self_->frame_width, h = self_->frame_height;
  if (csw_ != w || csh_ != h) {
    self_->SetFrame(self_->frame_x, self_->frame_y, csw_, csh_);
    self_->Sizing(w, h);
  }
}

// ---- "w:pict", "w:object"

class _W_VML_Object_Hcy final : public WObjectHandler {
 public:
  static Ref<_W_VML_Object_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_W_VML_Object_Hcy>(app, err, objects);
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (record_.object) return Start_NoDefinition(tag, err);
    if (tag->IsTag("v:group")) {
      if (!group_) group_ = _W_VGroup_Hcy::New(app(), objects_, err);
      if (!*err) group_->SetUnits(1, 1);
      if (!*err) group_->Begin(tag, nullptr, 0, 0, 0, err);
      if (*err) return this;
      return Begin_Child(group_, tag, err);
    }
    if (ShapeNameOf(tag) && !tag->IsTag("v:background")) {
      if (!shape_) shape_ = _W_VShape_Hcy::New(app(), objects_, err);
      if (!*err) shape_->SetUnits(1, 1);
      if (!*err) shape_->Begin(tag, nullptr, 0, 0, err);
      if (*err) return this;
      return Begin_Child(shape_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    WVmlObject* object = child == shape_.get()   ? static_cast<WVmlObject*>(shape_.get())
                         : child == group_.get() ? static_cast<WVmlObject*>(group_.get())
                                                 : nullptr;
    if (!object) return;
    record_ = object->TakeRecord();
    placement_ = object->Placement();
    object->Close();
    placement_.turned = TurnQuarterBox(&record_);
  }

  // The style gives a shape's box before it is turned. One turned by about a quarter stands
  // in that box turned about its centre: there it is aligned and text wraps round it, and
  // placing the shape turns it back.
  static bool TurnQuarterBox(WObjectRecord* r) {
    const int angle = r->object ? r->object->Rotate() : 0;
    if (!((angle >= 45 && angle < 135) || (angle >= 225 && angle < 315))) return false;
    const int w = r->width, h = r->height;
    if (r->placement != kPlaceInline) {
      r->left = ClampToInt(int64_t{r->left} + w / 2 - h / 2);
      r->top = ClampToInt(int64_t{r->top} + h / 2 - w / 2);
    }
    r->width = h;
    r->height = w;
    return true;
  }

 private:
  Ref<_W_VShape_Hcy> shape_;
  Ref<_W_VGroup_Hcy> group_;
};

// ---- "mc:AlternateContent"

class _W_AltContent_Hcy final : public WObjectHandler, protected NestedOwner {
 public:
  static Ref<_W_AltContent_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_W_AltContent_Hcy>(app, err, objects);
  }

 protected:
  // Only the fallback is read: modern shapes are drawn from their VML form. A fallback of kinds
  // newer than VML (charts of later kinds) gives a DrawingML picture instead, which is read too,
  // so that the object keeps its picture.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (!tag->IsTag("mc:Fallback") || tag->IsEmptyTag() || record_.object)
      return Start_NoDefinition(tag, err);
    return Begin_Child(PrepareNested(app(), &nested_, this, 0, err), tag, err);
  }
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override {
    if (tag->IsEmptyTag() || record_.object) return at->Skip(tag, err);
    if (tag->IsTag("w:pict")) {
      if (!pict_) pict_ = _W_VML_Object_Hcy::New(app(), objects_, err);
      if (*err) return at;
      pict_->BeginObject(tag, err);
      return at->Child(pict_, tag, err);
    }
    if (tag->IsTag("w:drawing")) {
      if (!drawing_) drawing_ = NewDrawingHandler(app(), objects_, err);
      if (*err || !drawing_) return at;
      drawing_->BeginObject(tag, err);
      return at->Child(drawing_, tag, err);
    }
    return at->Skip(tag, err);
  }
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override {
    if (child == pict_.get()) TakeFrom(pict_.get());
    if (child == drawing_.get()) TakeFrom(static_cast<WObjectHandler*>(drawing_.get()));
  }

 private:
  Ref<_7_Nested_Hcy> nested_;
  Ref<_W_VML_Object_Hcy> pict_;
  Ref<_7_W_Object_Hcy> drawing_;  // a `WObjectHandler`
};

}  // namespace

Ref<_7_W_Object_Hcy> NewVmlHandler(void* app, _7_W_OBJECTS* objects, int* err) {
  return _W_VML_Object_Hcy::New(app, objects, err);
}

Ref<_7_W_Object_Hcy> NewAlternateHandler(void* app, _7_W_OBJECTS* objects, int* err) {
  return _W_AltContent_Hcy::New(app, objects, err);
}

}  // namespace zq
