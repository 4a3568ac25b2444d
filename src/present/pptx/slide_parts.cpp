/*
 * Turns the XML of slides, layouts and masters into page objects while the parts are being parsed.
 * `_P_Slide_Hcy` makes the page and passes each child element to a handler, which fills an object
 * in `Parse`, hands it up in the parent's `Update_Child`, and is then closed for reuse by the next
 * sibling. Shapes climb through nested groups to `AddToPage`, which changes EMU into page units
 * and merges in the master's placeholder. Results must be taken before a handler is closed, since
 * `Close` drops them. Diagrams and charts come from other parts, so a frame collects their drawing
 * when its graphic ends.
 */
#include "present/pptx/slide_parts.h"

#include <algorithm>

#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "chart/ooxml/chart_part.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "graphics/image/image_loader.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/drawingml/style_switches.h"
#include "ooxml/values/presentation_value.h"
#include "ooxml/values/tag_attr.h"
#include "present/pptx/pptx_viewer.h"
#include "present/pptx/table/table.h"

namespace zq {

namespace {

// With 600 units to the inch, one page unit is 1524 EMU.
constexpr int64_t kEmuPerInch = 914400;
constexpr int64_t kUnitsPerInch = 600;
constexpr int kPictureFrame = 75;
/// Slide flags: follow the master's objects, scheme and background.
constexpr uint32_t kFollowObjects = 0x1;
// A set bit means the page takes that aspect from its master; reading a colour map or a background
// of its own clears the matching bit.
constexpr uint32_t kFollowScheme = 0x2;
constexpr uint32_t kFollowBackground = 0x4;
/// Record kinds the pages are made with.
constexpr int kSlideKind = 1006;
constexpr int kMasterKind = 1016;
/// The colour-map attributes in the order of a page's scheme.
constexpr const char* kMapNames[] = {"bg1",     "tx1",     "bg2",     "tx2",     "accent1", "accent2",
                                     "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
// Has to equal the number of names above, as `ReadColourMap` indexes them up to it, and has to
// reach `kSchemeSize`, or `InstallScheme` ignores the map.
constexpr int kMapSize = 12;

// The product needs 64 bits: four inches are 3657600 EMU, and times 600 that is 2194560000, more
// than an int holds. The division cuts towards zero, so 1523 and -1523 EMU both give 0.
int ToUnits(int emu) { return static_cast<int>(int64_t{emu} * kUnitsPerInch / kEmuPerInch); }

// Makes the handler at its first use and keeps it in `slot` for later elements of the same kind.
// Null means `err` is set; the caller still has to call `Begin`, since a reused handler carries no
// page or shape.
template <class H>
Ref<H> Prepare(void* app, _7_P_VIEWER* viewer, Ref<H>* slot, int* err) {
  if (!*slot) *slot = H::New(app, viewer, err);
  return *err ? nullptr : *slot;
}

// The same for the shared Open XML handlers, which are made with the viewer as a `_7_VIEWER`.
template <class H>
Ref<H> PrepareOoxml(void* app, _7_P_VIEWER* viewer, Ref<H>* slot, int* err) {
  if (!*slot) *slot = H::New(app, static_cast<_7_VIEWER*>(viewer), err);
  return *err ? nullptr : *slot;
}

// Every item gets a geometry and a transform; `styled` adds an empty line and fill for the
// property readers to fill in. Graphic frames and backgrounds pass false, and `_P_Ole_Hcy::End`
// relies on that: a null fill tells it that no picture was found.
Ref<_DRAW_ITEM> NewItem(void* app, _7_P_VIEWER* viewer, bool styled, int* err) {
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(app, err);
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(app, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(app, err);
  if (*err) return nullptr;
  transform->mirror_first = true;
  item->SetGeometryStyle(geometry.get());
  item->SetTransformStyle(transform.get());
  // A running number, which `p:cNvPr` replaces for shapes that hand themselves to
  // `_P_NV_Prty_Hcy`.
  item->id = viewer->NextPageShapeID();
  if (!styled) return item;
  Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(app, viewer, err);
  Ref<_MS_FILL_STYLE> fill = *err ? nullptr : _MS_FILL_STYLE::New(app, err);
  if (*err) return nullptr;
  item->SetLineStyle(line.get());
  item->SetFillStyle(fill.get());
  return item;
}

/// The client data of a shape, made when it has none.
_PPT_CLIENT_DATA* ClientData(_DRAW_BASE* shape, int* err) {
  // The cast holds as long as whatever sets client data on these shapes uses this class. The
  // pointer returned is not owned by the caller: the shape keeps the data.
  if (shape->ClientData()) return static_cast<_PPT_CLIENT_DATA*>(shape->ClientData());
  Ref<_PPT_CLIENT_DATA> data = _PPT_CLIENT_DATA::New(shape->app(), err);
  if (*err) return nullptr;
  shape->SetClientData(data.get());
  return data.get();
}

// ---- Non-visual properties

class _P_NV_Prty_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_P_NV_Prty_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_NV_Prty_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// `shape` may be null (graphic frames): only the hidden flag is kept then.
  void Begin(_DRAW_BASE* shape, bool master) {
    shape_ = shape;
    master_ = master;
    // Reset here and not in `Close`, so the flag of the last element can still be read until the
    // next `Begin`.
    hidden = false;
  }
  void Close() override { shape_ = nullptr; }
  bool hidden = false;

 protected:
  // One nested handler serves both elements, so this tag tells `ParseNested` whose children it is
  // seeing.
  enum Which { kCNvPr, kNvPr };
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("p:cNvPr")) {
      // Read before the test for a shape, because a graphic frame passes null and picks the flag
      // up from here.
      hidden = _XML_Value::ToBool(AttrOf(tag, "hidden"), 0) != 0;
      if (shape_) {
        shape_->hidden = hidden ? 1 : 0;
        // The file's own id replaces the running number; a missing one gives 0.
        shape_->id = _XML_Value::ToInt(AttrOf(tag, "id"), 0);
      }
      return Begin_Child(PrepareNested(app(), &nested_, this, kCNvPr, err), tag, err);
    }
    // Without a shape the element is passed over, so `Placeholder` can count on `shape_` being
    // set.
    if (tag->IsTag("p:nvPr") && shape_)
      return Begin_Child(PrepareNested(app(), &nested_, this, kNvPr, err), tag, err);
    return Start_NoDefinition(tag, err);
  }
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override {
    if (which == kCNvPr && tag->IsTag("a:hlinkClick") && shape_) ShapeLink(tag, err);
    if (which == kNvPr && tag->IsTag("p:ph")) Placeholder(tag, err);
    return at->Skip(tag, err);
  }

 private:
  // Stores on the shape which placeholder it is; `AddToPage` uses this to find the master's
  // counterpart. `<p:ph idx="1"/>` names no type and so becomes a body placeholder with index 1.
  void Placeholder(_XML_Element_Tag* tag, int* err) {
    _PPT_CLIENT_DATA* data = ClientData(shape_, err);
    if (!data) return;
    PPT_OeplaceAtom atom;
    atom.position = _XML_P_Value::ToPlaceholderID(AttrOf(tag, "type"), kPlaceholderBody);
    atom.index = _XML_Value::ToInt(AttrOf(tag, "idx"), 0);
    // Layout and master placeholders also carry their kind and index in byte fields, hence the
    // clamping: an `idx` of 300 is kept as 300 in `index` but as 255 in `master_index`.
    if (master_) {
      atom.placement = static_cast<uint8_t>(std::clamp(atom.position, 0, 255));
      atom.master_index = static_cast<uint8_t>(std::clamp(atom.index, 0, 255));
    }
    if (const AttrText size = AttrOf(tag, "sz"))
      atom.size = static_cast<uint8_t>(_XML_P_Value::ToPlaceholderSize(size, 0));
    data->SetPlaceholder(atom);
  }
  void ShapeLink(_XML_Element_Tag* tag, int* err) {
    // Slide jumps name their slide as the links of text do.
    Ref<_MS_Hyperlink> link = viewer_->ShapeClickLink(tag, err, PptxLinkTarget);
    // No link is not an error in itself: the shape goes on without one, and any failure is already
    // in `err`.
    if (!link) return;
    _PPT_CLIENT_DATA* data = *err ? nullptr : ClientData(shape_, err);
    if (data) data->hyperlink = link;
  }

  _7_P_VIEWER* viewer_ = nullptr;
  _DRAW_BASE* shape_ = nullptr;  // the shape handler holds it
  bool master_ = false;
  Ref<_7_Nested_Hcy> nested_;
};

// ---- Graphic data

class _P_Graphic_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_P_Graphic_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Graphic_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  // The frame passes the size it has read so far, which works because `p:xfrm` precedes
  // `a:graphic` in a graphic frame. The size becomes the table's starting size, and negative
  // values count as 0.
  void Begin(int cx, int cy) {
    Close();
    cx_ = std::max(cx, 0);
    cy_ = std::max(cy, 0);
  }
  void Close() override {
    shape_.reset();
    blip_ = 0;
    kind_ = SCHEMA_UNKNOWN;
    awaiting_ = false;
    awaiting_chart_ = false;
  }
  /// The table, chart or diagram drawing the graphic made, if any.
  Ref<_DRAW_BASE> TakeShape() {
    // The page part waits while a diagram or chart part is read, so by the time the frame asks,
    // the drawing has been made or has failed. Each flag is cleared first, so a second call does
    // not ask the reader again.
    if (awaiting_) {
      awaiting_ = false;
      if (PptxSubParts* parts = viewer_->SubParts()) shape_ = parts->TakeSubShape();
    }
    if (awaiting_chart_) {
      awaiting_chart_ = false;
      shape_ = viewer_->NestedParts()->TakeShape();
    }
    return std::move(shape_);
  }
  /// The picture of an embedded object; 0 for none.
  int Blip() const { return blip_; }
  /// The graphic's kind (`SCHEMA_TYPE`) once its data has begun.
  int Kind() const { return kind_; }

 protected:
  // Only the four kinds below are told apart. Any other `uri` records that something unsupported
  // was met, but its contents are still read, as they may hold a picture to show instead.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (!tag->IsTag("a:graphicData")) return Start_NoDefinition(tag, err);
    const AttrText uri = AttrOf(tag, "uri");
    kind_ = uri ? SchemaType(*uri) : SCHEMA_UNKNOWN;
    if (kind_ != SCHEMA_TABLE && kind_ != SCHEMA_DIAGRAM && kind_ != SCHEMA_CHART && kind_ != SCHEMA_OLE) {
      viewer_->AddImageState(IMAGE_STATE_UNSUPPORTED);
      kind_ = SCHEMA_UNKNOWN;
    }
    return Begin_Child(PrepareNested(app(), &nested_, this, 0, err), tag, err);
  }
  // Returning `at` keeps the nested handler in place, `at->Child` goes down into the element and
  // `at->Skip` passes over it.
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int, _XML_Prog_Hcy* child, int* err) override;

 private:
  // Both readers only start the other part; the result is fetched later by `TakeShape`.
  void ReadDiagram(_XML_Element_Tag* tag, int* err);
  void ReadChart(_XML_Element_Tag* tag, int* err);

  _7_P_VIEWER* viewer_ = nullptr;
  int cx_ = 0, cy_ = 0;
  int kind_ = SCHEMA_UNKNOWN;
  int blip_ = 0;
  Ref<_DRAW_BASE> shape_;
  Ref<_7_Nested_Hcy> nested_;
  Ref<_P_Table_Hcy> table_;
  Ref<_P_BlipFinder_Hcy> finder_;
  bool awaiting_ = false;        // a diagram's drawing is being read from its part
  bool awaiting_chart_ = false;  // a chart is being read from its part
};

_XML_Prog_Hcy* _P_Graphic_Hcy::ParseNested(_7_Nested_Hcy* at, int, _XML_Element_Tag* tag, int* err) {
  // The table handler is begun with the frame's size and gives its group back in
  // `NestedChildEnded`.
  if (kind_ == SCHEMA_TABLE && tag->IsTag("a:tbl") && !tag->IsEmptyTag()) {
    Ref<_P_Table_Hcy> table = Prepare(app(), viewer_, &table_, err);
    if (!table) return at;
    table->Begin(cx_, cy_, err);
    return at->Child(table, tag, err);
  }
  if (kind_ == SCHEMA_DIAGRAM && tag->IsTag("dgm:relIds")) ReadDiagram(tag, err);
  if (kind_ == SCHEMA_CHART && tag->IsTag("c:chart")) ReadChart(tag, err);
  if (*err) return at;
  // For embedded objects and unknown graphics the aim is one picture to stand for the content. The
  // first one found wins, since both places that set `blip_` test it for 0.
  if (kind_ == SCHEMA_OLE || kind_ == SCHEMA_UNKNOWN) {
    if (tag->IsTag("p:oleObj") && !blip_) {
      // An `spid` on the object is tried first, through the relationships. If it yields nothing,
      // the element's contents are searched for an embedded picture.
      if (const AttrText spid = AttrOf(tag, "spid"); spid && !spid->empty()) {
        blip_ = viewer_->RelationBlipID(*spid, err);
        if (*err) return at;
      }
    }
    // Applies to any child that has contents, not just `p:oleObj`, so a picture inside a wrapping
    // element is searched for as well.
    if (!tag->IsEmptyTag()) {
      if (!finder_) finder_ = _P_BlipFinder_Hcy::New(app(), err);
      if (*err) return at;
      finder_->Begin();
      return at->Child(finder_, tag, err);
    }
  }
  return at->Skip(tag, err);
}

void _P_Graphic_Hcy::NestedChildEnded(int, _XML_Prog_Hcy* child, int* err) {
  // The group is taken before the table handler is closed and shared with the next table.
  if (child == table_.get()) {
    shape_ = table_->TakeGroup();
    table_->Close();
  } else if (child == finder_.get() && !blip_ && !finder_->embed.empty()) {
    blip_ = viewer_->RelationBlipID(finder_->embed.view(), err);
  }
}

void _P_Graphic_Hcy::ReadDiagram(_XML_Element_Tag* tag, int* err) {
  const AttrText dm = AttrOf(tag, "r:dm");
  _Rship* data = dm ? viewer_->Relationship(*dm) : nullptr;
  PptxSubParts* parts = viewer_->SubParts();
  if (!data || !parts || awaiting_) return;
  // The reader reads the drawing part in its next steps; the page resumes after this element.
  awaiting_ = parts->Start_Diagram(data, err);
}

void _P_Graphic_Hcy::ReadChart(_XML_Element_Tag* tag, int* err) {
  const AttrText id = AttrOf(tag, "r:id");
  _Rship* chart = id ? viewer_->Relationship(*id) : nullptr;
  // One flag being set is enough to refuse: a graphic waits for a single part at a time.
  if (awaiting_ || awaiting_chart_) return;
  // The reader reads the chart part in its next steps; the page resumes after this element.
  awaiting_chart_ = StartChartPart(app(), viewer_, chart, err);
}

}  // namespace

// ---- Shapes

void _P_Shape_Hcy::Begin(int ox, int oy, bool master, _XML_Element_Tag* tag, int* err) {
  // The handler is shared by sibling shapes, so the last shape's item, picture and font colour are
  // dropped first. `ox` and `oy` are the origin of the enclosing group's child space and are taken
  // off the shape's offset later.
  Close();
  item_ = NewItem(app(), viewer_, true, err);
  if (*err) return;
  ox_ = ox, oy_ = oy;
  master_ = master;
  background_fill_ = _XML_Value::ToBool(AttrOf(tag, "useBgFill"), 0) != 0;
  // Other shapes keep the type they were made with, which lets `AddToPage` fill in an unset one
  // from the master.
  if (tag->IsTag("p:pic")) item_->shape_type = kPictureFrame;
}

void _P_Shape_Hcy::Close() {
  item_.reset();
  picture_fill_.reset();
  font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  if (properties_) properties_->Close();
  if (style_) style_->Close();
  if (text_) text_->Close();
  if (picture_) picture_->Close();
  if (names_) names_->Close();
}

_XML_Prog_Hcy* _P_Shape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // Without an item, as after a failed `Begin`, the children are passed over.
  if (!item_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("p:spPr")) {
    Ref<_A_ShapePrty_Hcy> props = PrepareOoxml(app(), viewer_, &properties_, err);
    if (!props) return this;
    props->Begin(item_.get(), tag, err);
    return Begin_Child(props, tag, err);
  }
  if (tag->IsTag("p:style")) {
    Ref<_A_ShapeStyle_Hcy> style = PrepareOoxml(app(), viewer_, &style_, err);
    if (!style) return this;
    style->Begin(item_.get(), tag, err);
    return Begin_Child(style, tag, err);
  }
  if (tag->IsTag("p:txBody")) {
    Ref<_P_TextBody_Hcy> text = Prepare(app(), viewer_, &text_, err);
    if (!text) return this;
    // The font colour of `p:style` is handed over at this moment, which is in time because
    // `p:style` comes before `p:txBody` in a shape. A shape without a style passes
    // `kNoFontColour`.
    text->Begin(item_.get(), master_, nullptr, font_colour_, err);
    return Begin_Child(text, tag, err);
  }
  if (tag->IsTag("p:nvSpPr") || tag->IsTag("p:nvPicPr")) {
    Ref<_P_NV_Prty_Hcy> names;
    if (!names_) names_ = _P_NV_Prty_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_NV_Prty_Hcy*>(names_.get())->Begin(item_.get(), master_);
    return Begin_Child(names_, tag, err);
  }
  if (tag->IsTag("p:blipFill"))
    return Begin_Child(PrepareFill(app(), viewer_, &picture_, tag, err), tag, err);
  return Start_NoDefinition(tag, err);
}

// Each result is copied out before its handler is closed, since closing lets go of it.
void _P_Shape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == properties_.get()) {
    // Without an offset the frame is left alone, and a placeholder can then take the master's
    // place in `AddToPage`. With a child origin of 1000, an offset of 1500 becomes 500; the 64-bit
    // difference is clamped, so extreme offsets cannot wrap round.
    if (const _7_Trans_Hcy* t = properties_->Transform(); t && (t->set & _7_Trans_Hcy::kOffset)) {
      item_->SetFrame(ClampToInt(int64_t{t->x} - ox_), ClampToInt(int64_t{t->y} - oy_), t->cx, t->cy);
    }
    properties_->Close();
  } else if (child == style_.get()) {
    if (style_->FontColour() != _A_ShapeStyle_Hcy::kNoFontColour) font_colour_ = style_->FontColour();
    style_->Close();
  } else if (child == picture_.get()) {
    // Kept aside until `End`: in `p:pic` the `p:blipFill` comes before `p:spPr`, whose own fill
    // would otherwise replace the picture.
    picture_fill_ = Ref<_FILL_STYLE>(picture_->Fill());
    picture_->Close();
  } else if (child == text_.get()) {
    text_->Close();
  } else if (child == names_.get()) {
    names_->Close();
  }
}

void _P_Shape_Hcy::End(int* err) {
  if (!item_) return;
  // Runs after all children, so these fills win over the one in the shape's properties; the
  // background fill wins over a picture.
  if (background_fill_) {
    // The slide's background shows through the shape, whatever its properties name.
    Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(app(), err);
    if (*err) return;
    fill->fill_type = FILL_BACKGROUND;
    fill->booleans = kFilledSwitches;
    // The mask also matters later: with a mask of 0, `AddToPage` would put the master
    // placeholder's fill in place of this one.
    fill->mask |= FILL_MASK_BOOLEANS | FILL_MASK_TYPE;
    item_->SetFillStyle(fill.get());
  } else if (picture_fill_) {
    // A picture keeps its picture whatever fill its properties name.
    item_->SetFillStyle(picture_fill_.get());
  }
  // Comes last because it needs the final fill in place.
  SettleStyleSwitches(item_.get(), !background_fill_, picture_fill_ != nullptr);
}

// ---- Graphic frames

void _P_Ole_Hcy::Begin(int ox, int oy, int* err) {
  Close();
  // A bare item stands in for the graphic until a table, chart or diagram drawing replaces it.
  Ref<_DRAW_ITEM> item = NewItem(app(), viewer_, false, err);
  if (*err) return;
  object_ = Ref<_DRAW_BASE>(item.get());
  ox_ = ox, oy_ = oy;
}

void _P_Ole_Hcy::Close() {
  object_.reset();
  // The handler is reused, so a frame without `p:xfrm` would otherwise inherit the place of the
  // frame before it.
  x_ = y_ = cx_ = cy_ = 0;
  hidden_ = false;
  diagram_ = false;
  if (trans_) trans_->Close();
  if (graphic_) graphic_->Close();
  if (names_) names_->Close();
}

_XML_Prog_Hcy* _P_Ole_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!object_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("p:xfrm")) {
    if (!trans_) trans_ = _7_Trans_Hcy::New(app(), err);
    if (*err) return this;
    trans_->Begin(tag, err);
    return Begin_Child(trans_, tag, err);
  }
  if (tag->IsTag("p:nvGraphicFramePr")) {
    if (!names_) names_ = _P_NV_Prty_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    // Null is passed because the object may still be replaced by the graphic's own; the hidden
    // flag is kept here and applied in `End`.
    static_cast<_P_NV_Prty_Hcy*>(names_.get())->Begin(nullptr, false);
    return Begin_Child(names_, tag, err);
  }
  if (tag->IsTag("a:graphic")) {
    if (!graphic_) graphic_ = _P_Graphic_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    // Uses the extent stored when `p:xfrm` ended.
    static_cast<_P_Graphic_Hcy*>(graphic_.get())->Begin(cx_, cy_);
    return Begin_Child(graphic_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _P_Ole_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == trans_.get()) {
    x_ = ClampToInt(int64_t{trans_->x} - ox_);
    y_ = ClampToInt(int64_t{trans_->y} - oy_);
    // Negative extents count as 0, as they do for the graphic.
    cx_ = std::max(trans_->cx, 0);
    cy_ = std::max(trans_->cy, 0);
    trans_->Close();
  } else if (child == names_.get()) {
    hidden_ = static_cast<_P_NV_Prty_Hcy*>(names_.get())->hidden;
    names_->Close();
  } else if (child == graphic_.get()) {
    auto* graphic = static_cast<_P_Graphic_Hcy*>(graphic_.get());
    // Shape, kind and picture are all read before `graphic->Close()`, which clears them.
    Ref<_DRAW_BASE> shape = graphic->TakeShape();
    diagram_ = graphic->Kind() == SCHEMA_DIAGRAM;
    if (shape) {
      object_ = shape;
    } else if (graphic->Blip() > 0 && object_->Drawtype() == DRAW_TYPE_ITEM) {
      Ref<_MS_BLIP_FILL_STYLE> fill = _MS_BLIP_FILL_STYLE::New(app(), err);
      if (*err) return;
      fill->blip = graphic->Blip();
      static_cast<_DRAW_ITEM*>(object_.get())->SetFillStyle(fill.get());
    }
    graphic->Close();
  }
}

// The size, place and hidden flag are applied here, once it is settled which object the frame
// shows.
void _P_Ole_Hcy::End(int* err) {
  if (!object_) return;
  if (object_->Drawtype() == DRAW_TYPE_ITEM) {
    auto* item = static_cast<_DRAW_ITEM*>(object_.get());
    if (!item->FillStyle()) {
      // An empty picture frame stands for what cannot be shown.
      Ref<_MS_BLIP_FILL_STYLE> fill = _MS_BLIP_FILL_STYLE::New(app(), err);
      if (*err) return;
      fill->blip = -1;
      item->SetFillStyle(fill.get());
    }
    if (item->shape_type == SHAPE_TYPE_UNSET) item->shape_type = kPictureFrame;
  } else if (object_->IsGroup() && !diagram_) {
    // A table is laid out in its own units (1/576 inch); a diagram's shapes stand in the frame's
    // space already. The table takes the frame's width, and its rows keep the height they grew
    // to for their text: the frame's height is only what the writer last saw of them.
    auto* table = static_cast<_DRAW_GROUP*>(object_.get());
    // A table that has grown to 288 units is half an inch high, so `cy_` becomes 457200 EMU
    // whatever height the file gave. A height of 0 leaves the file's value.
    if (table->frame_height > 0) cy_ = ClampToInt(int64_t{table->frame_height} * 914400 / 576);
    // Scales the contents from the table's own units to EMU, and so has to come before `SetFrame`
    // overwrites the size it scales from.
    table->Sizing(cx_, cy_);
  }
  object_->SetFrame(x_, y_, cx_, cy_);
  object_->hidden = hidden_ ? 1 : 0;
}

// ---- Groups and the shape tree

void _P_GroupShape_Hcy::BeginTree(_PPT_SLIDE* page, int* err) {
  // Root mode: `page_` is set and `group_` stays null, so shapes go straight to the page and the
  // tree's own `p:grpSpPr` and `p:nvGrpSpPr` are passed over. `Close` leaves the origin at 0, as
  // offsets here are already those of the page.
  Close();
  *err = ERR_OK;
  if (!page) return Fail(err, ERR_BAD_ARGUMENT);
  page_ = page;
  level_ = 0;
  master_ = page->Type() == _PPT_SLIDE::kMaster;
}

// Group mode: `group_` is set and `page_` stays null, so shapes are linked into the group. `ox`
// and `oy` are the origin of the parent's child space, which the group's own offset is measured
// against.
void _P_GroupShape_Hcy::BeginGroup(int level, int ox, int oy, bool master, int* err) {
  Close();
  group_ = _DRAW_GROUP::New(app(), err);
  if (*err) return;
  Ref<_MS_TRANSFORM_STYLE> transform = _MS_TRANSFORM_STYLE::New(app(), err);
  if (*err) return;
  transform->mirror_first = true;
  group_->SetTransformStyle(transform.get());
  group_->id = viewer_->NextPageShapeID();
  level_ = level;
  parent_x_ = ox, parent_y_ = oy;
  master_ = master;
}

void _P_GroupShape_Hcy::Close() {
  group_.reset();
  page_ = nullptr;
  origin_x_ = origin_y_ = child_cx_ = child_cy_ = 0;
  parent_x_ = parent_y_ = 0;
  if (properties_) properties_->Close();
  if (names_) names_->Close();
  if (shape_) shape_->Close();
  if (frame_) frame_->Close();
  // Closing goes down the whole chain of nested group handlers, one for each depth reached so far.
  if (child_group_) child_group_->Close();
}

_XML_Prog_Hcy* _P_GroupShape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // An element without contents makes no shape.
  if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag("p:graphicFrame")) {
    Ref<_P_Ole_Hcy> frame = Prepare(app(), viewer_, &frame_, err);
    // Children get this group's child origin, known by now because `p:grpSpPr` comes before the
    // shapes.
    if (frame) frame->Begin(origin_x_, origin_y_, err);
    return Begin_Child(std::move(frame), tag, err);
  }
  if (tag->IsTag("p:sp") || tag->IsTag("p:pic") || tag->IsTag("p:cxnSp")) {
    Ref<_P_Shape_Hcy> shape = Prepare(app(), viewer_, &shape_, err);
    if (shape) shape->Begin(origin_x_, origin_y_, master_, tag, err);
    return Begin_Child(std::move(shape), tag, err);
  }
  if (tag->IsTag("p:grpSpPr") && group_) {
    Ref<_A_ShapePrty_Hcy> props = PrepareOoxml(app(), viewer_, &properties_, err);
    if (!props) return this;
    props->Begin(group_.get(), tag, err);
    return Begin_Child(props, tag, err);
  }
  if (tag->IsTag("p:nvGrpSpPr") && group_) {
    if (!names_) names_ = _P_NV_Prty_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_NV_Prty_Hcy*>(names_.get())->Begin(group_.get(), master_);
    return Begin_Child(names_, tag, err);
  }
  // The tree is level 0 and the deepest group read is level `kGroupDepth - 1`. A deeper group is
  // passed over with everything in it, which bounds the chain of handlers.
  if (tag->IsTag("p:grpSp") && level_ + 1 < limits::kGroupDepth) {
    Ref<_P_GroupShape_Hcy> child = Prepare(app(), viewer_, &child_group_, err);
    if (child) child->BeginGroup(level_ + 1, origin_x_, origin_y_, master_, err);
    return Begin_Child(std::move(child), tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _P_GroupShape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == properties_.get()) {
    const _7_Trans_Hcy* t = properties_->Transform();
    // A group without a transform keeps origin 0 and its frame as made, so its children stay in
    // the parent's coordinates less nothing.
    if (t && (t->set & (_7_Trans_Hcy::kOffset | _7_Trans_Hcy::kExtent))) {
      origin_x_ = properties_->CoordOriginX();
      origin_y_ = properties_->CoordOriginY();
      group_->SetFrame(ClampToInt(int64_t{t->x} - parent_x_), ClampToInt(int64_t{t->y} - parent_y_), t->cx,
                       t->cy);
      // Left at 0 when the file gives no child extent, which `Update_Position` takes as no
      // scaling.
      if (t->Has(_7_Trans_Hcy::kChildExtent)) child_cx_ = t->ch_cx, child_cy_ = t->ch_cy;
      group_->Move(ClampToInt(-int64_t{origin_x_}), ClampToInt(-int64_t{origin_y_}));  // children read first
    }
    properties_->Close();
  } else if (child == names_.get()) {
    names_->Close();
  } else if (child == shape_.get()) {
    // The shape is linked before its handler is closed, as `Close` drops the handler's reference.
    Add_ChildShape(shape_->Shape(), err);
    shape_->Close();
  } else if (child == frame_.get()) {
    Add_ChildShape(frame_->Shape(), err);
    frame_->Close();
  } else if (child == child_group_.get()) {
    Add_ChildShape(child_group_->Group(), err);
    child_group_->Close();
  }
}

void _P_GroupShape_Hcy::Add_ChildShape(_DRAW_BASE* shape, int* err) {
  if (!shape) return;
  // A page takes the shape in page units at once; a group keeps EMU, and its whole content is
  // converted when the outermost group reaches the page.
  if (page_) return AddToPage(shape, err);
  if (!group_) return;
  group_->LinkObject(shape, 1, err);
  if (*err == ERR_CORRUPT) *err = ERR_OK;  // nested too deep: the shape is left out
}

// Converts the frame, inherits from the master's placeholder, and then places the shape. An inch
// of 914400 EMU becomes 600 units.
void _P_GroupShape_Hcy::AddToPage(_DRAW_BASE* shape, int* err) {
  const int x = ToUnits(shape->frame_x), y = ToUnits(shape->frame_y);
  const int w = ToUnits(shape->frame_width), h = ToUnits(shape->frame_height);
  // `Sizing` scales the children from the group's present size to the new one, so the old EMU
  // frame must still be in place when it runs.
  if (shape->IsGroup()) static_cast<_DRAW_GROUP*>(shape)->Sizing(w, h);
  shape->SetFrame(x, y, w, h);
  if (shape->Drawtype() == DRAW_TYPE_ITEM) {
    auto* item = static_cast<_DRAW_ITEM*>(shape);
    const auto* data = static_cast<const _PPT_CLIENT_DATA*>(item->ClientData());
    // The lookup climbs from the viewer's reading page, so nothing is inherited unless that page
    // is set while the part is read.
    _PPT_DRAW_STYLE* placeholder = data ? viewer_->CurMasterDrawStyle(data->Placeholder()) : nullptr;
    _DRAW_BASE* from = placeholder ? placeholder->Object() : nullptr;
    if (from && from->Drawtype() == DRAW_TYPE_ITEM) {
      auto* master = static_cast<_DRAW_ITEM*>(from);
      // Both have to be 0: a level line has no height but a width of its own, and keeps its place.
      // The placeholder's values need no conversion, being in page units already.
      if (w == 0 && h == 0)
        item->SetFrame(placeholder->left, placeholder->top, placeholder->width, placeholder->height);
      if (item->shape_type == SHAPE_TYPE_UNSET) item->shape_type = master->shape_type;
      _FILL_STYLE* fill = item->FillStyle();
      if (fill && fill->Type() == FILL_STYLE_MS && master->FillStyle()) {
        auto* own = static_cast<_MS_FILL_STYLE*>(fill);
        // A mask of 0 means that the shape set nothing itself, so the master's fill is taken
        // whole. Otherwise the two are merged, which needs both to be of the same class.
        if (own->mask == 0)
          item->SetFillStyle(master->FillStyle());
        else if (master->FillStyle()->Type() == FILL_STYLE_MS)
          own->UpdateMasterStyle(static_cast<_MS_FILL_STYLE*>(master->FillStyle()), err);
      }
      _LINE_STYLE* line = item->LineStyle();
      // The line follows the same rule as the fill; `err` is tested because merging the fill may
      // have failed.
      if (!*err && line && line->Type() == LINE_STYLE_MS && master->LineStyle()) {
        auto* own = static_cast<_MS_LINE_STYLE*>(line);
        if (own->mask == 0)
          item->SetLineStyle(master->LineStyle());
        else if (master->LineStyle()->Type() == LINE_STYLE_MS)
          own->UpdateMasterStyle(static_cast<_MS_LINE_STYLE*>(master->LineStyle()));
      }
      if (*err) return;
    }
  }
  // Placed after inheriting, so that the page receives the final frame and styles.
  page_->AddDrawItem2(viewer_, shape, err);
  // A shape that cannot be placed is left out; the slide goes on.
  if (*err && *err != ERR_NO_MEMORY) *err = ERR_OK;
  if (*err) return;
  // Pictures report into a status of their own: a broken one is noted on the viewer and the slide
  // goes on, while lack of memory still stops the reading.
  int status = ERR_OK;
  shape->AddImageLoaderTo(viewer_->DocReader(), &status);
  if (status)
    viewer_->AddImageState(status & ERR_NO_MEMORY ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_PICTURE_FAILED);
  if (status & ERR_NO_MEMORY) *err = ERR_NO_MEMORY;
}

// Fits the children into the group's frame. The frame is first given the size of the child space,
// then `Sizing` scales it back to the real size and takes the children along: with a child extent
// of 2000 and a frame of 1000, children end up at half size.
void _P_GroupShape_Hcy::Update_Position() {
  // A child extent of 0 has no ratio to scale by, so the group is left as it is.
  if (!group_ || child_cx_ == 0 || child_cy_ == 0) return;
  const int w = group_->frame_width, h = group_->frame_height;
  if (w == child_cx_ && h == child_cy_) return;
  group_->SetFrame(group_->frame_x, group_->frame_y, child_cx_, child_cy_);
  group_->Sizing(w, h);
}

// Has to wait for the end of the element, because only children already linked are scaled.
void _P_GroupShape_Hcy::End(int* err) { Update_Position(); }

// ---- Page parts

void ReadColourMap(_PPT_SLIDE* page, _XML_Element_Tag* tag, int* err) {
  *err = ERR_OK;
  // A map without attributes changes nothing: the page goes on following its master or not, as
  // before.
  if (!tag->AttrCount()) return;
  page->Alloc_ColorScheme(kMapSize, err);
  if (*err) return;
  for (int i = 0; i < kMapSize; ++i) {
    // `bg1="lt1"` puts the token of lt1 in slot 0. A missing or unknown name is stored as unset,
    // not as colour -1.
    const int token = _XML_P_Value::ToSchemeIndex(AttrOf(tag, kMapNames[i]), -1);
    page->scheme[i] = token == -1 ? ppt_colour::kUnset : static_cast<uint32_t>(token);
  }
  // Cleared last, so a page whose scheme could not be allocated still follows its master.
  page->slide_flags &= ~kFollowScheme;
}

namespace {

/// `p:bg`: a fill of its own (`p:bgPr`) or a theme background in a colour (`p:bgRef`).
class _P_Background_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_P_Background_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Background_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_PPT_SLIDE* page) { page_ = page; }
  void Close() override {
    page_ = nullptr;
    ref_index_ = -1;
  }

 protected:
  enum Which { kProperties };
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // The fill inside `p:bgPr` is a grandchild, so it is seen by `ParseNested` and finished in
    // `NestedChildEnded`.
    if (tag->IsTag("p:bgPr"))
      return Begin_Child(PrepareNested(app(), &nested_, this, kProperties, err), tag, err);
    if (tag->IsTag("p:bgRef") && !tag->IsEmptyTag()) {
      const int idx = _XML_Value::ToInt(AttrOf(tag, "idx"), 1000);
      // Theme backgrounds are numbered from 1001: 1001 gives index 0 and 1003 gives 2. A missing
      // `idx`, or one of 1000 or less, gives -1, which means no theme fill.
      ref_index_ = idx > 1000 ? idx - 1001 : -1;
      Ref<_7_SolidFill_Hcy> solid = PrepareOoxml(app(), viewer_, &ref_colour_, err);
      if (!solid) return this;
      // `p:bgRef` holds a colour in the way a solid fill does, so the solid fill handler reads it.
      solid->Begin();
      return Begin_Child(solid, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    // The end of `p:bgPr` arrives here too and needs nothing more, as its background was made when
    // the fill ended.
    if (child != ref_colour_.get()) return;
    _FILL_STYLE* theme = ref_index_ >= 0 ? viewer_->Theme_BackgroundStyle(ref_index_) : nullptr;
    Ref<_FILL_STYLE> fill;
    if (theme) {
      // Joins the colour to the theme's fill, and has to do so before `ref_colour_` is closed.
      // Without a theme fill the background is still made, with no fill.
      Ref<_STYLE_COLOR_FILL> made = _STYLE_COLOR_FILL::New(app(), ref_colour_->Colour(), theme, err);
      if (*err) return;
      fill = Ref<_FILL_STYLE>(made.get());
    }
    ref_colour_->Close();
    Create_Background(fill.get(), err);
  }
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int, _XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("a:solidFill")) return at->Child(PrepareFill(app(), viewer_, &solid_, tag, err), tag, err);
    if (tag->IsTag("a:gradFill"))
      return at->Child(PrepareFill(app(), viewer_, &gradient_, tag, err), tag, err);
    if (tag->IsTag("a:blipFill"))
      return at->Child(PrepareFill(app(), viewer_, &picture_, tag, err), tag, err);
    if (tag->IsTag("a:pattFill"))
      return at->Child(PrepareFill(app(), viewer_, &pattern_, tag, err), tag, err);
    // An explicit lack of fill still makes a background, so the page stops following the master's.
    if (tag->IsTag("a:noFill")) Create_Background(nullptr, err);
    return at->Skip(tag, err);
  }
  void NestedChildEnded(int, _XML_Prog_Hcy* child, int* err) override {
    // Handlers not made yet are null and cannot match `child`, so at most one of these tests
    // holds.
    _FILL_STYLE* fill = nullptr;
    if (child == solid_.get()) fill = solid_->Fill();
    if (child == gradient_.get()) fill = gradient_->Fill();
    if (child == picture_.get()) fill = picture_->Fill();
    if (child == pattern_.get()) fill = pattern_->Fill();
    Create_Background(fill, err);
    child->Close();
  }

 private:
  // The follow bit is cleared at the very end: if anything fails before that, the page keeps
  // following its master's background.
  void Create_Background(_FILL_STYLE* fill, int* err) {
    if (!page_) return;
    Ref<_DRAW_ITEM> item = NewItem(app(), viewer_, false, err);
    if (*err) return;
    item->shape_type = 1;  // a rectangle over the page
    item->SetFillStyle(fill);
    Ref<_PPT_DRAW> draw = _PPT_DRAW::New(app(), item.get(), err);
    if (*err) return;
    page_->SetBackgroundDraw(draw.get());
    page_->slide_flags &= ~kFollowBackground;
  }

  _7_P_VIEWER* viewer_ = nullptr;
  _PPT_SLIDE* page_ = nullptr;
  int ref_index_ = -1;
  Ref<_7_Nested_Hcy> nested_;
  Ref<_7_SolidFill_Hcy> ref_colour_;
  Ref<_7_SolidFill_Hcy> solid_;
  Ref<_7_GradFill_Hcy> gradient_;
  Ref<_7_PicFill_Hcy> picture_;
  Ref<_7_PatFill_Hcy> pattern_;
};

/// `p:cSld`: the background and the shape tree.
class _P_SlideData_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_SlideData_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_SlideData_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_PPT_SLIDE* page) { page_ = page; }
  void Close() override {
    // The page is not owned here; letting go of it also keeps a later `p:cSld` from filling the
    // wrong page, because `Parse` tests it.
    page_ = nullptr;
    if (tree_) tree_->Close();
    if (background_) background_->Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("p:bg") && page_) {
      Ref<_P_Background_Hcy> bg = Prepare(app(), viewer_, &background_, err);
      if (!bg) return this;
      bg->Begin(page_);
      return Begin_Child(bg, tag, err);
    }
    if (tag->IsTag("p:spTree") && page_) {
      Ref<_P_GroupShape_Hcy> tree = Prepare(app(), viewer_, &tree_, err);
      if (!tree) return this;
      tree->BeginTree(page_, err);
      return Begin_Child(tree, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  // Nothing is left to collect: the background and the shapes put themselves on the page as they
  // were read.
  void Update_Child(_XML_Prog_Hcy* child, int*) override { child->Close(); }

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  _PPT_SLIDE* page_ = nullptr;
  Ref<_P_GroupShape_Hcy> tree_;
  Ref<_P_Background_Hcy> background_;
};

/// `p:clrMapOvr`: the master's colour map, or one of the slide's own.
class _P_SchemeOverride_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_SchemeOverride_Hcy> New(void* app, _7_P_VIEWER*, int* err) {
    return Make<_P_SchemeOverride_Hcy>(app, err);
  }
  // Has to run before any child is parsed, as `Parse` uses the page without a test.
  void Begin(_PPT_SLIDE* page) { page_ = page; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // The two choices work on the same bit: this one sets it, while `ReadColourMap` clears it once
    // it has stored a map.
    if (tag->IsTag("a:masterClrMapping") || tag->IsTag("p:masterClrMapping"))
      page_->slide_flags |= kFollowScheme;
    if (tag->IsTag("a:overrideClrMapping") || tag->IsTag("p:overrideClrMapping"))
      ReadColourMap(page_, tag, err);
    return Start_NoDefinition(tag, err);
  }

 private:
  _PPT_SLIDE* page_ = nullptr;
};

/// `p:txStyles`: the title, body and other styles of a master.
class _P_MasterStyles_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_MasterStyles_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_MasterStyles_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_PPT_SLIDE* page) { page_ = page; }
  void Close() override {
    if (styles_) styles_->Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // These numbers are the keys `CurMasterStyle` searches by, so the two must stay in step.
    type_ = tag->IsTag("p:titleStyle")   ? 1
            : tag->IsTag("p:bodyStyle")  ? 2
            : tag->IsTag("p:otherStyle") ? 0
                                         : -1;
    if (type_ < 0) return Start_NoDefinition(tag, err);
    Ref<_P_Styles_Hcy> styles = Prepare(app(), viewer_, &styles_, err);
    if (!styles) return this;
    styles->Begin(nullptr, -1, err);
    return Begin_Child(styles, tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child != styles_.get()) return;
    // `type_` still names the element that has just ended. The style is taken out before the
    // handler is closed for the next of the three.
    Ref<_PPT_STYLE> style = styles_->TakeStyle();
    styles_->Close();
    // A page that keeps no styles drops what was read, without an error.
    if (!style || !page_->Styles()) return;
    style->SetKey(type_);
    page_->Styles()->Put(style.get(), err);
  }
  void End(int*) override {
    // Runs once, after the last style is in; the type test makes the cast valid.
    if (page_->Type() == _PPT_SLIDE::kMaster) static_cast<_PPT_MASTER_SLIDE*>(page_)->Update_Master_Styles();
  }

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  _PPT_SLIDE* page_ = nullptr;
  int type_ = -1;
  Ref<_P_Styles_Hcy> styles_;
};

}  // namespace

// Makes the page before any child is read. A null result can come with status 0 when no page was
// made, so the caller has to test the pointer as well as `err`.
_PPT_SLIDE* _P_Slide_Hcy::Begin(int kind, int pageId, int parentId, _XML_Element_Tag* root, int* err) {
  Close();
  *err = ERR_OK;
  if (kind != kPageLayout && kind != kPageMaster && kind != kPageSlide)
    return Fail(err, ERR_BAD_ARGUMENT, nullptr);
  Ref<_SlidePersistAtom> atom = _SlidePersistAtom::New(app(), err);
  if (*err) return nullptr;
  atom->slide_id = pageId;
  // Layouts are made as masters too, so they can stand in the chain that placeholder and style
  // lookups climb.
  const bool master = kind != kPageSlide;
  _PPT_SLIDE* page = viewer_->CreateSlide(atom.get(), master, master ? kMasterKind : kSlideKind, 0, err);
  if (*err || !page) return nullptr;
  // This link is what those lookups follow from the page being read, so it has to be set before
  // the first shape arrives.
  page->master_id = parentId;
  // Layouts and slides follow their master unless they say otherwise; masters follow nothing.
  const bool follows = kind != kPageMaster;
  // A slide starts with all three bits, 0x7; `showMasterSp="0"` then leaves 0x6, so that it keeps
  // the master's colours and background but not its shapes.
  page->slide_flags = follows ? kFollowObjects | kFollowScheme | kFollowBackground : 0;
  if (const AttrText show = AttrOf(root, "showMasterSp")) {
    if (_XML_Value::ToBool(show, 1))
      page->slide_flags |= kFollowObjects;
    else
      page->slide_flags &= ~kFollowObjects;
  }
  page_ = page;
  return page;
}

void _P_Slide_Hcy::Close() {
  page_ = nullptr;
  if (data_) data_->Close();
  if (styles_) styles_->Close();
}

_XML_Prog_Hcy* _P_Slide_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // After `Close`, or a `Begin` that made no page, the whole part is passed over.
  if (!page_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("p:clrMap")) {
    // In a master the map comes after the shapes. That order does no harm, because scheme colours
    // are kept as tokens and resolved when a page is drawn.
    ReadColourMap(page_, tag, err);
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsTag("p:cSld")) {
    if (!data_) data_ = _P_SlideData_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_SlideData_Hcy*>(data_.get())->Begin(page_);
    return Begin_Child(data_, tag, err);
  }
  if (tag->IsTag("p:clrMapOvr")) {
    if (!colours_) colours_ = _P_SchemeOverride_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_SchemeOverride_Hcy*>(colours_.get())->Begin(page_);
    return Begin_Child(colours_, tag, err);
  }
  if (tag->IsTag("p:txStyles")) {
    if (!styles_) styles_ = _P_MasterStyles_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_MasterStyles_Hcy*>(styles_.get())->Begin(page_);
    return Begin_Child(styles_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

// The handlers have written straight to the page, so closing them is all that is left.
void _P_Slide_Hcy::Update_Child(_XML_Prog_Hcy* child, int*) { child->Close(); }

// Layouts and masters are marked complete as well, but the type test keeps them from starting a
// redraw.
void _P_Slide_Hcy::End(int*) {
  if (!page_) return;
  page_->read_complete = 1;
  // The page on screen is drawn as soon as its part is read.
  if (page_->Type() == _PPT_SLIDE::kPage && viewer_->GetPage(-1) == page_)
    viewer_->DrawProgressStart(nullptr);
}

}  // namespace zq
