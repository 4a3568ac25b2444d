// DrawingML objects of a run: "w:drawing" with its inline or floating frame ("wp:inline",
// "wp:anchor"), and the graphic inside it: a picture, a shape with its text box, or a group of
// them, a chart or a diagram.
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "chart/ooxml/chart_part.h"
#include "docx/objects/object_base.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "ooxml/drawingml/group_frame.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/drawingml/shape_properties.h"
#include "ooxml/package/relationships.h"
#include "ooxml/smartart/smartart.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/word_value.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/viewer/ooxml_viewer.h"

namespace zq {
namespace {

/// Frames of the object record from a "relativeFrom" code: the margin areas are measured from
/// the page's edge, the inside and outside margins like the margin.
uint8_t FrameOf(int relative) {
  switch (relative) {
    case 1:
    case 11:
    case 12:
      return 1;
    case 2:
    case 3:
      return 2;
    default:
      return 0;
  }
}

/// The group-shape code of a margin area: the frame that layout places against it.
int AreaOf(int relative) { return relative == 11 ? 101 : relative == 12 ? 102 : relative; }

/// A stacking order written as an unsigned 32-bit number; larger ones stay at the top.
uint32_t ReadOrder(std::string_view text) {
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<uint32_t>(value);
}

/// A length in EMU as written (surrounding blanks allowed); 0 when it is no number.
int64_t ReadEmu(AttrText text) {
  if (!text) return 0;
  std::string_view v = *text;
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r'))
    v.remove_prefix(1);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  return ec == std::errc() ? value : 0;
}

/// Twips per unit of a DrawingML coordinate space, across and down.
struct TwipsPerUnit {
  double x = 1.0 / 635, y = 1.0 / 635;
};
constexpr TwipsPerUnit kEmuUnits;
struct TwipsSize {
  int width = 0, height = 0;
};

Ref<_DRAW_ITEM> NewPictureItem(_7_W_OBJECTS* objects, int* err) {
  void* app = objects->app();
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(app, err);
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(app, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(app, err);
  Ref<_MS_BLIP_FILL_STYLE> fill = *err ? nullptr : _MS_BLIP_FILL_STYLE::New(app, err);
  if (*err) return nullptr;
  fill->blip = -1;
  item->shape_type = 75;  // picture frame
  item->SetGeometryStyle(geometry.get());
  item->SetTransformStyle(transform.get());
  item->SetFillStyle(fill.get());
  item->SetShapePrty(objects->Context()->NextShapeID(), 0);
  return item;
}

// ---- "pic:pic"

class _Picture_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_Picture_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_Picture_Hcy>(app, err, objects);
  }
  void Construct(_7_W_OBJECTS* objects, int* err) { objects_ = objects; }
  void Begin(int* err) { item_ = NewPictureItem(objects_, err); }
  void Close() override { item_.reset(); }
  Ref<_DRAW_ITEM> TakeItem() { return std::move(item_); }

 protected:
  enum Which { kBlipFill, kSpPr };
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const bool fill = tag->IsTag("pic:blipFill");
    if ((!fill && !tag->IsTag("pic:spPr")) || tag->IsEmptyTag() || !item_)
      return Start_NoDefinition(tag, err);
    return Begin_Child(PrepareNested(app(), &nested_, this, fill ? kBlipFill : kSpPr, err), tag, err);
  }
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override {
    auto* fill = static_cast<_MS_BLIP_FILL_STYLE*>(item_->FillStyle());
    if (which == kBlipFill && tag->IsTag("a:blip")) {
      if (const AttrText embed = AttrOf(tag, "r:embed")) fill->blip = objects_->PictureId(*embed, err);
      if (!fill->blip) fill->blip = -1;
    } else if (which == kBlipFill && tag->IsTag("a:srcRect")) {
      // Thousandths of a percent, the crop unit of the package viewers.
      auto crop = [&](const char* name) { return _XML_Value::ToInt(AttrOf(tag, name), 0); };
      fill->crop_left = crop("l");
      fill->crop_top = crop("t");
      fill->crop_right = crop("r");
      fill->crop_bottom = crop("b");
    } else if (which == kSpPr && tag->IsTag("a:xfrm")) {
      _MS_TRANSFORM_STYLE* transform = item_->TransformStyle();
      transform->SetFlipH(_XML_Value::ToBool(AttrOf(tag, "flipH"), 0));
      transform->SetFlipV(_XML_Value::ToBool(AttrOf(tag, "flipV"), 0));
      transform->mirror_first = true;
      const int rotation = _XML_Value::ToInt(AttrOf(tag, "rot"), 0) / 60000;
      if (rotation) transform->SetRotation(rotation);
    }
    return at->Skip(tag, err);
  }

 private:
  _7_W_OBJECTS* objects_ = nullptr;
  Ref<_DRAW_ITEM> item_;
  Ref<_7_Nested_Hcy> nested_;
};

// ---- "wps:wsp"

class _W_Shape_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_W_Shape_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_W_Shape_Hcy>(app, err, objects);
  }
  void Construct(_7_W_OBJECTS* objects, int* err) { objects_ = objects; }

  /// A shape whose offsets are taken from (`ox`, `oy`), the child origin of its group, in a
  /// space of `units` twips per unit; `frame` is the twips size of the object's frame, which a
  /// shape without a size of its own takes for its text box.
  void Begin(int ox, int oy, const TwipsPerUnit& units, const TwipsSize& frame, int* err);
  void Close() override {
    item_.reset();
    text_.Reset();
  }
  Ref<_DRAW_ITEM> TakeItem() { return std::move(item_); }
  /// The height in twips that the shape needs to hold its text; 0 when it keeps its own.
  int FitHeight() const { return fit_height_; }
  int FitWidth() const { return fit_width_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  void Update_Style();

  _7_W_OBJECTS* objects_ = nullptr;
  Ref<_DRAW_ITEM> item_;
  int ox_ = 0, oy_ = 0;
  TwipsPerUnit units_;
  TwipsSize frame_;
  int fit_height_ = 0, fit_width_ = 0;
  int set_ = 0;
  Ref<_A_ShapePrty_Hcy> props_;
  Ref<_A_ShapeStyle_Hcy> style_;
  Ref<_7_TextPrty_Hcy> body_;
  Ref<_7_Nested_Hcy> nested_;
  WTextBoxContent text_;
};

void _W_Shape_Hcy::Begin(int ox, int oy, const TwipsPerUnit& units, const TwipsSize& frame, int* err) {
  Close();
  ox_ = ox, oy_ = oy;
  units_ = units;
  frame_ = frame;
  fit_height_ = fit_width_ = 0;
  set_ = 0;
  item_ = NewDmlShape(app(), objects_->Viewer(), objects_->Context()->NextShapeID(), err);
}

_XML_Prog_Hcy* _W_Shape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!item_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("wps:spPr") && !tag->IsEmptyTag()) {
    if (!props_) props_ = _A_ShapePrty_Hcy::New(app(), objects_->Viewer(), err);
    if (!*err) props_->Begin(item_.get(), tag, err);
    if (*err) return this;
    set_ |= 0x1;
    return Begin_Child(props_, tag, err);
  }
  if (tag->IsTag("wps:style") && !tag->IsEmptyTag()) {
    if (!style_) style_ = _A_ShapeStyle_Hcy::New(app(), objects_->Viewer(), err);
    if (!*err) style_->Begin(item_.get(), tag, err);
    if (*err) return this;
    set_ |= 0x2;
    return Begin_Child(style_, tag, err);
  }
  if (tag->IsTag("wps:bodyPr")) {
    if (!body_) body_ = _7_TextPrty_Hcy::New(app(), objects_->Viewer(), err);
    if (!*err) body_->Begin(tag, err);
    if (*err) return this;
    set_ |= 0x1000;
    return Begin_Child(body_, tag, err);
  }
  if (tag->IsTag("wps:txbx") && !tag->IsEmptyTag())
    return Begin_Child(PrepareNested(app(), &nested_, this, 0, err), tag, err);
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _W_Shape_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  return text_.Start(objects_, at, tag, err);
}

void _W_Shape_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) { text_.ChildEnded(child); }

void _W_Shape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_.get()) {
    if (const _7_Trans_Hcy* t = props_->Transform()) PlaceShape(item_.get(), *t, ox_, oy_);
    props_->Close();
  } else if (child == body_.get()) {
    if (body_->TextStyle()) item_->SetTextStyle(body_->TextStyle());
    body_->Close();
  } else if (child == style_.get()) {
    style_->Close();
  }
}

void _W_Shape_Hcy::Update_Style() {
  // A plain fill or outline that nothing set is not drawn.
  if (_FILL_STYLE* fill = item_->FillStyle(); fill && fill->Type() == FILL_STYLE_MS) {
    auto* ms = static_cast<_MS_FILL_STYLE*>(fill);
    if (ms->mask == 0) ms->booleans = 0;
  }
  if (_LINE_STYLE* line = item_->LineStyle(); line && line->Type() == LINE_STYLE_MS) {
    if (!_MS_LINE_STYLE::IsChanged(line)) static_cast<_MS_LINE_STYLE*>(line)->booleans = 0;
  }
}

void _W_Shape_Hcy::End(int* err) {
  if (!item_) return;
  Update_Style();
  if (!text_.HasText()) return;
  // The box in twips: a shape in a group is as large as the group scales its space to.
  const TwipsSize box =
      item_->frame_width > 0 && item_->frame_height > 0
          ? TwipsSize{Saturate(item_->frame_width * units_.x), Saturate(item_->frame_height * units_.y)}
          : frame_;
  const int text = objects_->AddTextBox(item_.get(), text_.First(), text_.Last(), box.width, box.height, err);
  if (*err) return;
  fit_height_ = _7_W_OBJECTS::HeightToFit(item_.get(), text);
  fit_width_ = _7_W_OBJECTS::WidthToFit(item_.get(), text);
}

// ---- "wpg:wgp"

class _W_Group_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Group_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_W_Group_Hcy>(app, err, objects);
  }
  void Construct(_7_W_OBJECTS* objects, int* err) { objects_ = objects; }

  /// A group in a space of `units` twips per unit.
  void Begin(int depth, int ox, int oy, const TwipsPerUnit& units, int* err) {
    units_ = child_units_ = units;
    frame_.Begin(app(), depth, ox, oy, objects_->Context()->NextShapeID(), err);
  }
  void Close() override { frame_.Close(); }
  Ref<_DRAW_GROUP> TakeGroup() { return frame_.TakeGroup(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override { frame_.Scale(); }

 private:
  _7_W_OBJECTS* objects_ = nullptr;
  DmlGroupFrame frame_;
  TwipsPerUnit units_, child_units_;  // of the parent's space and of the group's own
  Ref<_A_ShapePrty_Hcy> props_;
  Ref<_W_Shape_Hcy> shape_;
  Ref<_W_Group_Hcy> nested_;
};

_XML_Prog_Hcy* _W_Group_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!frame_.Group() || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag("wpg:grpSpPr")) {
    if (!props_) props_ = _A_ShapePrty_Hcy::New(app(), objects_->Viewer(), err);
    if (!*err) props_->Begin(frame_.Group(), tag, err);
    if (*err) return this;
    return Begin_Child(props_, tag, err);
  }
  if (tag->IsTag("wps:wsp")) {
    if (!shape_) shape_ = _W_Shape_Hcy::New(app(), objects_, err);
    if (!*err) shape_->Begin(frame_.ChildX(), frame_.ChildY(), child_units_, TwipsSize{}, err);
    if (*err) return this;
    return Begin_Child(shape_, tag, err);
  }
  // Groups nest only as deep as the shape model holds them.
  if ((tag->IsTag("wpg:grpSp") || tag->IsTag("wpg:wgp")) && frame_.Depth() + 1 < limits::kGroupDepth) {
    if (!nested_) nested_ = _W_Group_Hcy::New(app(), objects_, err);
    if (!*err) nested_->Begin(frame_.Depth() + 1, frame_.ChildX(), frame_.ChildY(), child_units_, err);
    if (*err) return this;
    return Begin_Child(nested_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _W_Group_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_.get()) {
    frame_.TakeProperties(*props_);
    // The child space is scaled to the group's box.
    if (const _7_Trans_Hcy* t = props_->Transform(); t && t->Has(_7_Trans_Hcy::kChildExtent)) {
      if (t->cx > 0 && t->ch_cx > 0) child_units_.x = units_.x * t->cx / t->ch_cx;
      if (t->cy > 0 && t->ch_cy > 0) child_units_.y = units_.y * t->cy / t->ch_cy;
    }
    props_->Close();
  } else if (child == shape_.get()) {
    frame_.Link(shape_->TakeItem(), err);
    shape_->Close();
  } else if (child == nested_.get()) {
    frame_.Link(nested_->TakeGroup(), err);
    nested_->Close();
  }
}

// ---- "a:graphic"

/// Data of any kind but a diagram, a chart, a shape or a group is read as a picture.
constexpr bool IsPictureKind(int kind) {
  return kind != SCHEMA_DIAGRAM && kind != SCHEMA_CHART && kind != SCHEMA_WORDPROCESSING_SHAPE &&
         kind != SCHEMA_WORDPROCESSING_GROUP;
}

class _GraphicObject_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_GraphicObject_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_GraphicObject_Hcy>(app, err, objects);
  }
  void Construct(_7_W_OBJECTS* objects, int* err) { objects_ = objects; }
  /// The graphic of a frame `frame` twips large.
  void Begin(const TwipsSize& frame) {
    Close();
    frame_ = frame;
  }
  void Close() override {
    object_.reset();
    fit_height_ = fit_width_ = 0;
    awaiting_chart_ = awaiting_diagram_ = false;
    kind_ = SCHEMA_UNKNOWN;
  }
  Ref<_DRAW_BASE> TakeObject() {
    if (awaiting_chart_) {
      awaiting_chart_ = false;
      if (_7_VIEWER* viewer = objects_->Viewer()) object_ = viewer->NestedParts()->TakeShape();
    }
    if (awaiting_diagram_) TakeDiagram();
    return std::move(object_);
  }
  /// The height in twips that a shape read needs to hold its text; 0 when it keeps its frame's.
  int FitHeight() const { return fit_height_; }
  int FitWidth() const { return fit_width_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (!tag->IsTag("a:graphicData")) return Start_NoDefinition(tag, err);
    if (tag->IsEmptyTag()) {
      if (objects_->Viewer()) objects_->Viewer()->AddImageState(IMAGE_STATE_UNSUPPORTED);
      return this;
    }
    // The data's kind is the one its "uri" names; what it holds is read only as that kind.
    kind_ = SchemaType(tag->AttrView("uri"));
    return Begin_Child(PrepareNested(app(), &nested_, this, 0, err), tag, err);
  }
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override {
    const bool awaiting = awaiting_chart_ || awaiting_diagram_;
    if (!object_ && !awaiting && kind_ == SCHEMA_CHART && tag->IsTag("c:chart")) {
      ReadChart(tag, err);
      return *err ? at : at->Skip(tag, err);
    }
    if (!object_ && !awaiting && kind_ == SCHEMA_DIAGRAM && tag->IsTag("dgm:relIds")) {
      ReadDiagram(tag, err);
      return *err ? at : at->Skip(tag, err);
    }
    if (object_ || awaiting || tag->IsEmptyTag()) return at->Skip(tag, err);
    if (kind_ == SCHEMA_WORDPROCESSING_SHAPE && tag->IsTag("wps:wsp")) {
      if (!shape_) shape_ = _W_Shape_Hcy::New(app(), objects_, err);
      if (!*err) shape_->Begin(0, 0, kEmuUnits, frame_, err);
      return *err ? at : at->Child(shape_, tag, err);
    }
    if (kind_ == SCHEMA_WORDPROCESSING_GROUP && tag->IsTag("wpg:wgp")) {
      if (!group_) group_ = _W_Group_Hcy::New(app(), objects_, err);
      if (!*err) group_->Begin(0, 0, 0, kEmuUnits, err);
      return *err ? at : at->Child(group_, tag, err);
    }
    if (IsPictureKind(kind_) && tag->IsTag("pic:pic")) {
      if (!picture_) picture_ = _Picture_Hcy::New(app(), objects_, err);
      if (!*err) picture_->Begin(err);
      return *err ? at : at->Child(picture_, tag, err);
    }
    // Anything else keeps the placeholder.
    return at->Skip(tag, err);
  }
  /// The chart part the frame names, read in the reader's next steps and taken with the
  /// object: a damaged or missing one keeps the placeholder.
  void ReadChart(_XML_Element_Tag* tag, int* err) {
    _7_VIEWER* viewer = objects_->Viewer();
    if (!viewer) return;
    awaiting_chart_ = StartChartPart(app(), viewer, viewer->Relationship(tag->AttrView("r:id")), err);
  }
  /// The diagram's shapes, as the drawing part stored beside its data lays them out, read in
  /// the reader's next steps and taken with the object; without them the placeholder stays.
  void ReadDiagram(_XML_Element_Tag* tag, int* err) {
    _7_VIEWER* viewer = objects_->Viewer();
    if (!viewer) return;
    const std::string_view id = tag->AttrView("r:dm");
    _Rship* data = id.empty() ? nullptr : viewer->Relationship(id);
    awaiting_diagram_ = StartDiagramPart(app(), viewer, data, err);
    if (!awaiting_diagram_ && !*err) viewer->AddImageState(IMAGE_STATE_UNSUPPORTED);
  }
  void TakeDiagram() {
    awaiting_diagram_ = false;
    _7_VIEWER* viewer = objects_->Viewer();
    if (!viewer) return;
    object_ = viewer->NestedParts()->TakeShape();
    if (!object_) return viewer->AddImageState(IMAGE_STATE_UNSUPPORTED);
    // Its shapes stand in the frame's space, in EMU from the frame's corner.
    const int w = ClampToInt(int64_t{frame_.width} * 635), h = ClampToInt(int64_t{frame_.height} * 635);
    object_->SetFrame(0, 0, w, h);
    object_->SetRectBound(0, 0, w, h);
  }
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override {
    if (child == picture_.get()) {
      object_ = picture_->TakeItem();
      picture_->Close();
    } else if (child == shape_.get()) {
      object_ = shape_->TakeItem();
      fit_height_ = shape_->FitHeight();
      fit_width_ = shape_->FitWidth();
      shape_->Close();
    } else if (child == group_.get()) {
      object_ = group_->TakeGroup();
      group_->Close();
    }
  }

 private:
  _7_W_OBJECTS* objects_ = nullptr;
  Ref<_DRAW_BASE> object_;
  bool awaiting_chart_ = false;  // the chart part is being read in the reader's steps
  TwipsSize frame_;
  int fit_height_ = 0, fit_width_ = 0;
  Ref<_7_Nested_Hcy> nested_;
  Ref<_Picture_Hcy> picture_;
  Ref<_W_Shape_Hcy> shape_;
  Ref<_W_Group_Hcy> group_;
  bool awaiting_diagram_ = false;  // the diagram is being read in the reader's steps
  int kind_ = SCHEMA_UNKNOWN;      // what the data's "uri" names
};

// ---- "wp:positionH", "wp:positionV"

class _Position_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_Position_Hcy> New(void* app, int* err) { return Make<_Position_Hcy>(app, err); }
  void Begin(_XML_Element_Tag* tag) {
    horizontal_ = tag->IsTag("wp:positionH");
    relative = _XML_W_Value::ToRelative(AttrOf(tag, "relativeFrom"), 0);
    align = 0;
    offset = 0;
  }
  bool IsHorizontal() const { return horizontal_; }
  int relative = 0, align = 0, offset = 0;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const bool is_align = tag->IsTag("wp:align");
    if ((!is_align && !tag->IsTag("wp:posOffset")) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
    if (!text_) text_ = _XML_Text_Hcy::New(app(), err);
    if (*err) return this;
    text_->Begin();
    reading_align_ = is_align;
    return Begin_Child(text_, tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    const AttrText value = text_->View();
    if (reading_align_) {
      align = horizontal_ ? _XML_W_Value::ToPosHorizontal(value, 0) : _XML_W_Value::ToPosVertical(value, 0);
    } else {
      offset = EmuToTwips(ReadEmu(value));
    }
    text_->Close();
  }

 private:
  bool horizontal_ = true;
  bool reading_align_ = false;
  Ref<_XML_Text_Hcy> text_;
};

// ---- "wp:inline", "wp:anchor"

class _DrawingML_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_DrawingML_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_DrawingML_Hcy>(app, err, objects);
  }
  void Construct(_7_W_OBJECTS* objects, int* err) { objects_ = objects; }

  void Begin(_XML_Element_Tag* tag);
  void Close() override {
    record_ = WObjectRecord();
    object_.reset();
  }
  /// The record, once the element has ended.
  WObjectRecord TakeRecord() { return std::move(record_); }
  /// Frames and alignments for layout, in the codes of its shape anchors.
  _7_W_OBJECTS::Placement Placement() const {
    _7_W_OBJECTS::Placement p;
    p.h_rel = static_cast<int16_t>(AreaOf(rel_h_));
    p.v_rel = static_cast<int16_t>(AreaOf(rel_v_));
    p.h_align = static_cast<int8_t>(align_h_);
    p.v_align = static_cast<int8_t>(align_v_);
    return p;
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _7_W_OBJECTS* objects_ = nullptr;
  WObjectRecord record_;
  Ref<_DRAW_BASE> object_;
  bool hidden_ = false;
  int align_h_ = 0, align_v_ = 0, rel_h_ = 2, rel_v_ = 2;
  Ref<_Position_Hcy> position_;
  Ref<_GraphicObject_Hcy> graphic_;
};

void _DrawingML_Hcy::Begin(_XML_Element_Tag* tag) {
  Close();
  const bool anchor = tag->IsTag("wp:anchor");
  record_.placement = anchor ? kPlaceAnchored : kPlaceInline;
  record_.width = record_.height = 0;
  record_.wrap = anchor ? 3 : 0;
  // A frame that does not say so may not lie over other floating objects.
  record_.allow_overlap = _XML_Value::ToBool(AttrOf(tag, "allowOverlap"), 0);
  record_.behind_text = _XML_Value::ToBool(AttrOf(tag, "behindDoc"), 0);
  const AttrText order = AttrOf(tag, "relativeHeight");
  record_.z_order = order ? ReadOrder(*order) : 0;
  hidden_ = false;
  align_h_ = align_v_ = 0;
  rel_h_ = rel_v_ = 2;
}

_XML_Prog_Hcy* _DrawingML_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  struct Wrap {
    std::string_view name;
    uint8_t wrap, side;
  };
  // Top and bottom is code 1: code 0 is inline.
  static constexpr Wrap kWraps[] = {{"wp:wrapNone", 3, 0},
                                    {"wp:wrapSquare", 2, 0},
                                    {"wp:wrapTight", 4, 0},
                                    {"wp:wrapThrough", 5, 0},
                                    {"wp:wrapTopAndBottom", 1, 3}};
  if (tag->IsTag("wp:extent")) {
    if (const AttrText cx = AttrOf(tag, "cx")) record_.width = EmuToTwips(ReadEmu(cx));
    if (const AttrText cy = AttrOf(tag, "cy")) record_.height = EmuToTwips(ReadEmu(cy));
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsTag("wp:positionH") || tag->IsTag("wp:positionV")) {
    if (!position_) position_ = _Position_Hcy::New(app(), err);
    if (*err) return this;
    position_->Begin(tag);
    return Begin_Child(position_, tag, err);
  }
  if (record_.placement == kPlaceAnchored) {
    for (const Wrap& wrap : kWraps) {
      if (!tag->IsTag(wrap.name)) continue;
      record_.wrap = wrap.wrap;
      record_.wrap_side = wrap.side;
      if (wrap.wrap == 2 || wrap.wrap == 4 || wrap.wrap == 5) {
        // Text flows only on the side the frame names, as where the file was written.
        const std::string_view side = tag->AttrView("wrapText");
        record_.wrap_side = side == "left" ? 1 : side == "right" ? 2 : side == "largest" ? 3 : 0;
      }
      return Start_NoDefinition(tag, err);
    }
  }
  if (tag->IsTag("wp:docPr")) {
    hidden_ = _XML_Value::ToBool(AttrOf(tag, "hidden"), 0);
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsTag("a:graphic") && !tag->IsEmptyTag()) {
    if (!graphic_) graphic_ = _GraphicObject_Hcy::New(app(), objects_, err);
    if (*err) return this;
    graphic_->Begin(TwipsSize{record_.width, record_.height});
    return Begin_Child(graphic_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _DrawingML_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == position_.get()) {
    if (position_->IsHorizontal()) {
      record_.left = position_->offset;
      align_h_ = position_->align;
      rel_h_ = position_->relative;
    } else {
      record_.top = position_->offset;
      align_v_ = position_->align;
      rel_v_ = position_->relative;
    }
  } else if (child == graphic_.get()) {
    if (Ref<_DRAW_BASE> object = graphic_->TakeObject()) object_ = std::move(object);
    // A shape that fits itself to its text grows to hold it all, never shrinks.
    record_.height = std::max(record_.height, graphic_->FitHeight());
    record_.width = std::max(record_.width, graphic_->FitWidth());
    graphic_->Close();
  }
}

void _DrawingML_Hcy::End(int* err) {
  if (!object_) {
    Ref<_DRAW_ITEM> placeholder = NewPictureItem(objects_, err);
    if (*err) return;
    object_ = std::move(placeholder);
  }
  record_.bx = FrameOf(rel_h_);
  record_.by = FrameOf(rel_v_);
  if (record_.placement == kPlaceAnchored && (align_h_ || align_v_ || rel_h_ >= 11 || rel_v_ >= 11)) {
    Ref<_MS_GROUPSHAPE_STYLE> style = _MS_GROUPSHAPE_STYLE::New(app(), objects_->Viewer(), err);
    if (*err) return;
    style->pos_h = align_h_;
    style->pos_v = align_v_;
    style->pos_rel_h = AreaOf(rel_h_);
    style->pos_rel_v = AreaOf(rel_v_);
    object_->SetGroupShapeStyle(style.get());
  }
  if (hidden_) object_->hidden = 1;
  // An object without a box of its own takes the frame's extent.
  if (object_->width == 0 && object_->height == 0) {
    const int64_t w = int64_t{record_.width} * 635, h = int64_t{record_.height} * 635;
    object_->SetFrame(0, 0, ClampToInt(w), ClampToInt(h));
    object_->SetRectBound(0, 0, ClampToInt(w), ClampToInt(h));
  }
  record_.object = std::move(object_);
}

// ---- "w:drawing"

class _W_DrawingML_Object_Hcy final : public WObjectHandler {
 public:
  static Ref<_W_DrawingML_Object_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_W_DrawingML_Object_Hcy>(app, err, objects);
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if ((!tag->IsTag("wp:inline") && !tag->IsTag("wp:anchor")) || tag->IsEmptyTag() || record_.object)
      return Start_NoDefinition(tag, err);
    if (!frame_) frame_ = _DrawingML_Hcy::New(app(), objects_, err);
    if (*err) return this;
    frame_->Begin(tag);
    return Begin_Child(frame_, tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child != frame_.get()) return;
    record_ = frame_->TakeRecord();
    placement_ = frame_->Placement();
    frame_->Close();
  }

 private:
  Ref<_DrawingML_Hcy> frame_;
};

}  // namespace

Ref<_7_W_Object_Hcy> NewDrawingHandler(void* app, _7_W_OBJECTS* objects, int* err) {
  return _W_DrawingML_Object_Hcy::New(app, objects, err);
}

}  // namespace zq
