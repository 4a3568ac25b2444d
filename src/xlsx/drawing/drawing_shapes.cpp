/*
 * Builds drawing objects from the shapes, pictures, connectors, graphic frames and groups of a
 * sheet's drawing. A parent handler calls Begin, lets the element run through Parse, and takes the
 * result in its own Update_Child before it calls Close; the same handler then serves the next
 * sibling. Inside an element, Parse chooses a handler for each child and Update_Child collects
 * what that handler read. Charts and diagrams live in parts of their own, so a frame only starts
 * them and claims their shape from the viewer's nested parts when it is taken itself. Groups pass
 * their child origin and depth down to their members.
 */
#include "xlsx/drawing/drawing_shapes.h"

#include "base/limits.h"
#include "chart/ooxml/chart_part.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/hyperlink.h"
#include "drawing/style/line_style.h"
#include "drawing/style/shape_styles.h"
#include "ooxml/package/relationships.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"

namespace zq {

namespace {

/// Whether `tag` is the non-visual properties element of a shape, picture, connector or group.
bool IsNonVisual(const _XML_Element_Tag* tag) {
  return tag->IsTag("xdr:nvSpPr") || tag->IsTag("xdr:nvPicPr") || tag->IsTag("xdr:nvCxnSpPr") ||
         tag->IsTag("xdr:nvGrpSpPr");
}

/// A child of the non-visual properties: only the hidden switch is read, so that a hidden
/// object is not drawn.
void ReadNonVisual(_DRAW_BASE* object, const _XML_Element_Tag* tag) {
  if (tag->IsTag("xdr:cNvPr") && tag->HasAttr("hidden"))
    object->hidden = _XML_Value::ToBool(AttrOf(tag, "hidden"), 0) ? 1 : 0;
}

}  // namespace

// ---- Shapes, pictures and connectors

void _X_Shape_Hcy::Begin(int ox, int oy, bool picture, int* err) {
  // Clearing first keeps the fill, font colour and text of the previous shape out of this one, as
  // the handler is reused.
  Close();
  ox_ = ox, oy_ = oy;
  picture_ = picture;
  item_ = NewDmlShape(app(), context_->Viewer(), context_->NextShapeID(), err);
}

void _X_Shape_Hcy::Close() {
  item_.reset();
  picture_fill_.reset();
  font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  if (text_) text_->Close();
}

_XML_Prog_Hcy* _X_Shape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // Without an item, as after a failed Begin, there is nothing to fill, so the content is passed
  // over.
  if (!item_ || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  _7_X_VIEWER* viewer = context_->Viewer();
  if (tag->IsTag("xdr:spPr")) {
    if (!props_) props_ = _A_ShapePrty_Hcy::New(app(), viewer, err);
    if (!*err) props_->Begin(item_.get(), tag, err);
    return *err ? this : Begin_Child(props_, tag, err);
  }
  if (tag->IsTag("xdr:style")) {
    if (!style_) style_ = _A_ShapeStyle_Hcy::New(app(), viewer, err);
    if (!*err) style_->Begin(item_.get(), tag, err);
    return *err ? this : Begin_Child(style_, tag, err);
  }
  if (tag->IsTag("xdr:txBody")) {
    if (!text_) text_ = viewer->NewTextBodyHandler(err);
    if (*err) return this;
    // The viewer may have no text handler to offer without that being an error; the shape then
    // goes without its text.
    if (!text_) return Start_NoDefinition(tag, err);
    // The font colour is handed over as the text begins, so only a style that ended before the
    // text can affect it.
    text_->Begin(item_.get(), tag, font_colour_, err);
    return *err ? this : Begin_Child(text_, tag, err);
  }
  if (tag->IsTag("xdr:blipFill")) {
    Ref<_7_PicFill_Hcy> blip = PrepareFill(app(), viewer, &blip_, tag, err);
    return blip ? Begin_Child(blip, tag, err) : this;
  }
  if (IsNonVisual(tag)) {
    // Only a shape's own properties carry the link it follows when clicked.
    link_allowed_ = tag->IsTag("xdr:nvSpPr");
    return Begin_Child(PrepareNested(app(), &nested_, this, kNonVisual, err), tag, err);
  }
  return Start_NoDefinition(tag, err);
}

// Serves two levels below the non-visual element: kNonVisual sees its children, such as
// "xdr:cNvPr", and kProperties sees what stands inside that, where the click link is.
_XML_Prog_Hcy* _X_Shape_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (which == kProperties) {
    if (tag->IsTag("a:hlinkClick")) ReadLink(tag, err);
    return *err ? at : at->Skip(tag, err);
  }
  ReadNonVisual(item_.get(), tag);
  // An empty "xdr:cNvPr" cannot hold a link, but its hidden switch has been read by now.
  if (link_allowed_ && tag->IsTag("xdr:cNvPr") && !tag->IsEmptyTag())
    return at->Child(PrepareNested(app(), &properties_, this, kProperties, err), tag, err);
  return at->Skip(tag, err);
}

void _X_Shape_Hcy::ReadLink(_XML_Element_Tag* tag, int* err) {
  _7_X_VIEWER* viewer = context_->Viewer();
  Ref<_MS_Hyperlink> link = viewer->ShapeClickLink(tag, err);
  if (!link) return;
  // A group shape style is made only once there is a link to hold; one already there is kept and
  // just gains the link.
  if (!item_->GroupShapeStyle()) {
    Ref<_MS_GROUPSHAPE_STYLE> style = _MS_GROUPSHAPE_STYLE::New(app(), viewer, err);
    if (*err) return;
    item_->SetGroupShapeStyle(style.get());
  }
  item_->GroupShapeStyle()->SetHyperlink(link.get());
}

void _X_Shape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_.get()) {
    // The offsets are those given to Begin: 0 for a top-level shape, the group's child origin for
    // a member. A shape without a transform is not placed here.
    if (const _7_Trans_Hcy* t = props_->Transform()) PlaceShape(item_.get(), *t, ox_, oy_);
    props_->Close();
  } else if (child == style_.get()) {
    font_colour_ = style_->FontColour();
    style_->Close();
  } else if (child == blip_.get()) {
    // The picture fill is held back until End instead of being set now, because the shape
    // properties follow it in a picture and may set a fill of their own. This way the picture wins
    // in either order.
    picture_fill_ = Ref<_MS_FILL_STYLE>(blip_->PicFill());
    blip_->Close();
  } else if (child == text_.get()) {
    text_->Close();
  }
}

// Settles what depends on the whole element: the picture fill, the shape type, and whether fill
// and outline are drawn at all.
void _X_Shape_Hcy::End(int* err) {
  if (!item_) return;
  if (picture_fill_) {
    item_->SetFillStyle(picture_fill_.get());
    // A picture is a picture frame unless its geometry says otherwise.
    const int type = item_->shape_type;
    // Only an unset type or type 1 is replaced, so a picture with another geometry keeps its
    // outline shape.
    if (picture_ && (type == SHAPE_TYPE_UNSET || type == 1)) item_->shape_type = SHAPE_TYPE_PICTURE_FRAME;
  } else if (_FILL_STYLE* fill = item_->FillStyle(); fill && fill->Type() == FILL_STYLE_MS) {
    // A plain fill that nothing set is not drawn.
    auto* ms = static_cast<_MS_FILL_STYLE*>(fill);
    if (ms->mask == 0) ms->booleans = 0;
  }
  // The outline follows the same rule as a plain fill, and it is checked for shapes with a picture
  // fill as well.
  if (_LINE_STYLE* line = item_->LineStyle(); line && line->Type() == LINE_STYLE_MS) {
    if (!_MS_LINE_STYLE::IsChanged(line)) static_cast<_MS_LINE_STYLE*>(line)->booleans = 0;
  }
}

// ---- Graphic frames

void _X_Ole_Hcy::Begin(int ox, int oy, int* err) {
  Close();
  ox_ = ox, oy_ = oy;
  item_ = _DRAW_ITEM::New(app(), err);
  // Each step runs only if the one before succeeded. On failure Close drops the half-made item,
  // and Parse then passes over the frame's content.
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(app(), err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : NewDmlTransform(app(), err);
  if (*err) return Close();
  item_->SetGeometryStyle(geometry.get());
  item_->SetTransformStyle(transform.get());
  item_->SetShapePrty(context_->NextShapeID(), 0);
}

// The waiting flags are cleared too, or the next frame would claim a chart or diagram that it
// never started.
void _X_Ole_Hcy::Close() {
  item_.reset();
  diagram_.reset();
  chart_frame_ = false;
  awaiting_chart_ = awaiting_diagram_ = false;
  kind_ = 0;
}

// Claims any nested part first, since the checks below depend on what it delivered. The result is
// the frame's item, the diagram's group in its place, or null.
Ref<_DRAW_BASE> _X_Ole_Hcy::TakeItem() {
  if (awaiting_chart_) TakeChart();
  if (awaiting_diagram_) {
    int err = ERR_OK;
    TakeDiagram(&err);
    if (err) return nullptr;
  }
  // A chart frame whose chart did not arrive is dropped, whereas other frames stay with their
  // empty picture.
  if (!item_ || (chart_frame_ && !item_->Chart())) return nullptr;
  if (!diagram_) return Ref<_DRAW_BASE>(std::move(item_));
  // The diagram's shapes stand in the frame's space already: the group takes the frame's box.
  const _DRAW_ITEM& frame = *item_;
  // The bounds are given as edges: a frame at 100, 50 that is 300 wide and 200 high gives 100, 50,
  // 400, 250.
  diagram_->SetRectBound(frame.frame_x, frame.frame_y, frame.frame_x + frame.frame_width,
                         frame.frame_y + frame.frame_height);
  diagram_->hidden = frame.hidden;
  // The name frame refers into item_, so the item is released only after its last use.
  item_.reset();
  return std::move(diagram_);
}

_XML_Prog_Hcy* _X_Ole_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!item_ || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag("xdr:xfrm")) {
    if (!trans_) trans_ = _7_Trans_Hcy::New(app(), err);
    if (!*err) trans_->Begin(tag, err);
    return *err ? this : Begin_Child(trans_, tag, err);
  }
  if (tag->IsTag("a:graphic"))
    return Begin_Child(PrepareNested(app(), &graphic_, this, kGraphic, err), tag, err);
  return Start_NoDefinition(tag, err);
}

// At kGraphic the URI of "a:graphicData" decides the kind of frame; at kGraphicData the children
// of that element are read according to this kind.
_XML_Prog_Hcy* _X_Ole_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (which == kGraphic && tag->IsTag("a:graphicData")) {
    kind_ = SchemaType(tag->AttrView("uri"));
    // An empty chart element does not make a chart frame, so TakeItem does not ask it for a chart.
    chart_frame_ = kind_ == SCHEMA_CHART && !tag->IsEmptyTag();
    if (kind_ != SCHEMA_CHART && kind_ != SCHEMA_DIAGRAM) {
      // Embedded objects show only their picture, and newer graphics nothing: the frame keeps
      // a picture (empty unless the object names one), and the host learns what is missing.
      context_->Viewer()->AddImageState(IMAGE_STATE_UNSUPPORTED);
      Ref<_MS_BLIP_FILL_STYLE> fill = _MS_BLIP_FILL_STYLE::New(app(), err);
      if (*err) return at;
      // The value -1 marks a fill that has no picture yet, and the embedded object branch below
      // replaces it only while it is still there.
      fill->blip = -1;
      item_->SetFillStyle(fill.get());
    }
    if (tag->IsEmptyTag()) return at->Skip(tag, err);
    return at->Child(PrepareNested(app(), &data_, this, kGraphicData, err), tag, err);
  }
  if (which != kGraphicData) return at->Skip(tag, err);
  // Further charts are passed over while one is awaited, because the frame has room for a single
  // chart.
  if (kind_ == SCHEMA_CHART && tag->IsTag("c:chart") && !item_->Chart() && !awaiting_chart_) {
    ReadChart(tag->AttrView("r:id"), err);
  } else if (kind_ == SCHEMA_DIAGRAM && tag->IsTag("dgm:relIds") && !diagram_ && !awaiting_diagram_) {
    ReadDiagram(tag->AttrView("r:dm"), err);
  } else if (tag->LocalName() == "oleObj" && kind_ != SCHEMA_CHART && kind_ != SCHEMA_DIAGRAM) {
    // The first embedded object's picture, by the relationship its "spid" names.
    _FILL_STYLE* current = item_->FillStyle();
    auto* fill =
        current && current->Type() == FILL_STYLE_BLIP ? static_cast<_MS_BLIP_FILL_STYLE*>(current) : nullptr;
    const std::string_view spid = tag->AttrView("spid");
    if (fill && fill->blip == -1 && !spid.empty()) {
      const int blip = context_->Viewer()->RelationBlipID(spid, err);
      // A picture that cannot be resolved is no reason to stop the drawing, so only a lack of
      // memory is reported.
      if (*err != ERR_NO_MEMORY) *err = ERR_OK;
      if (blip > 0) fill->blip = blip;
    }
  }
  if (*err) return at;
  return at->Skip(tag, err);
}

void _X_Ole_Hcy::ReadDiagram(std::string_view id, int* err) {
  _7_X_VIEWER* viewer = context_->Viewer();
  _Rship* data = id.empty() ? nullptr : viewer->Relationship(id);
  // Once the part has started, the frame waits and TakeItem collects the shape. If it did not
  // start and there was no error, the frame becomes an empty picture at once.
  awaiting_diagram_ = StartDiagramPart(app(), viewer, data, err);
  if (*err || awaiting_diagram_) return;
  EmptyDiagram(err);
}

void _X_Ole_Hcy::TakeDiagram(int* err) {
  awaiting_diagram_ = false;
  diagram_ = context_->Viewer()->NestedParts()->TakeShape();
  // If no shape came back, diagram_ stays null and TakeItem returns the frame itself with the
  // empty picture.
  if (!diagram_) EmptyDiagram(err);
}

void _X_Ole_Hcy::EmptyDiagram(int* err) {
  _7_X_VIEWER* viewer = context_->Viewer();
  // Without its drawing the diagram is an empty picture frame.
  viewer->AddImageState(IMAGE_STATE_UNSUPPORTED);
  Ref<_MS_BLIP_FILL_STYLE> fill = _MS_BLIP_FILL_STYLE::New(app(), err);
  if (*err) return;
  fill->blip = -1;
  item_->SetFillStyle(fill.get());
}

void _X_Ole_Hcy::ReadChart(std::string_view id, int* err) {
  // The one place where a sheet's chart frame meets the chart family. The part is read in the
  // reader's next steps, and the frame takes its chart when the frame ends.
  _7_X_VIEWER* viewer = context_->Viewer();
  awaiting_chart_ = StartChartPart(app(), viewer, viewer->Relationship(id), err);
  if (!awaiting_chart_ && !*err) viewer->AddImageState(IMAGE_STATE_UNSUPPORTED);
}

// Only the chart is taken out of the nested shape; the frame keeps its own item with its box and
// id.
void _X_Ole_Hcy::TakeChart() {
  awaiting_chart_ = false;
  _7_X_VIEWER* viewer = context_->Viewer();
  Ref<_DRAW_BASE> shape = viewer->NestedParts()->TakeShape();
  // The type is checked before the cast, as the nested parts hand back a general drawing object
  // that need not be an item.
  _DRAW_CHART* chart =
      shape && shape->Drawtype() == DRAW_TYPE_ITEM ? static_cast<_DRAW_ITEM*>(shape.get())->Chart() : nullptr;
  if (!chart) {
    // The item is left without a chart here, which makes TakeItem drop the frame.
    viewer->AddImageState(IMAGE_STATE_UNSUPPORTED);
    return;
  }
  item_->SetChart(chart);
  item_->shape_type = SHAPE_TYPE_HOST_CONTROL;
}

void _X_Ole_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != trans_.get()) return;
  // The frame is placed in the same way as a shape, with the offsets given to Begin.
  PlaceShape(item_.get(), *trans_, ox_, oy_);
  trans_->Close();
}

// ---- Groups

void _X_GroupShape_Hcy::Begin(int depth, int ox, int oy, int* err) {
  frame_.Begin(app(), depth, ox, oy, context_->NextShapeID(), err);
}

void _X_GroupShape_Hcy::Close() { frame_.Close(); }

_XML_Prog_Hcy* _X_GroupShape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!frame_.Group() || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  _7_X_VIEWER* viewer = context_->Viewer();
  if (tag->IsTag("xdr:grpSpPr")) {
    if (!props_) props_ = _A_ShapePrty_Hcy::New(app(), viewer, err);
    // The properties handler works on the group object itself, so what it reads applies to the
    // group and not to a member.
    if (!*err) props_->Begin(frame_.Group(), tag, err);
    return *err ? this : Begin_Child(props_, tag, err);
  }
  const bool picture = tag->IsTag("xdr:pic");
  if (picture || tag->IsTag("xdr:sp") || tag->IsTag("xdr:cxnSp")) {
    if (!shape_) shape_ = _X_Shape_Hcy::New(app(), context_, err);
    // Members start from the group's child origin, where top-level shapes start from 0, 0.
    if (!*err) shape_->Begin(frame_.ChildX(), frame_.ChildY(), picture, err);
    return *err ? this : Begin_Child(shape_, tag, err);
  }
  if (tag->IsTag("xdr:graphicFrame")) {
    if (!ole_) ole_ = _X_Ole_Hcy::New(app(), context_, err);
    if (!*err) ole_->Begin(frame_.ChildX(), frame_.ChildY(), err);
    return *err ? this : Begin_Child(ole_, tag, err);
  }
  if (IsNonVisual(tag)) return Begin_Child(PrepareNested(app(), &nested_props_, this, 0, err), tag, err);
  // Groups nest only as deep as the shape model holds them; deeper ones are passed over.
  if (tag->IsTag("xdr:grpSp") && frame_.Depth() + 1 < limits::kGroupDepth) {
    if (!nested_) nested_ = _X_GroupShape_Hcy::New(app(), context_, err);
    if (!*err) nested_->Begin(frame_.Depth() + 1, frame_.ChildX(), frame_.ChildY(), err);
    return *err ? this : Begin_Child(nested_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _X_GroupShape_Hcy::ParseNested(_7_Nested_Hcy* at, int, _XML_Element_Tag* tag, int* err) {
  // The level number is ignored because a group opens just one nested level, the children of its
  // non-visual element.
  ReadNonVisual(frame_.Group(), tag);
  return at->Skip(tag, err);
}

// Members are linked as they end, which keeps them in document order. Each is taken before its
// handler is closed, since closing would release it.
void _X_GroupShape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_.get()) {
    frame_.TakeProperties(*props_);
    props_->Close();
  } else if (child == shape_.get()) {
    frame_.Link(shape_->TakeItem(), err);
    shape_->Close();
  } else if (child == ole_.get()) {
    frame_.Link(ole_->TakeItem(), err);
    ole_->Close();
  } else if (child == nested_.get()) {
    frame_.Link(nested_->TakeGroup(), err);
    nested_->Close();
  }
}

}  // namespace zq
