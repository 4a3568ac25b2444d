#include "ooxml/smartart/smartart.h"

#include <cstring>

#include "base/limits.h"
#include "drawing/style/shape_styles.h"
#include "ooxml/drawingml/dml_names.h"
#include "ooxml/drawingml/style_switches.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/xml/memory_readers.h"

namespace zq {
namespace {

constexpr std::string_view kDataModelExt = "dsp:dataModelExt";
constexpr std::string_view c_dsp_spTree = "dsp:spTree";
constexpr std::string_view c_dsp_grpSp = "dsp:grpSp";
constexpr std::string_view c_dsp_grpSpPr = "dsp:grpSpPr";
constexpr std::string_view c_dsp_sp = "dsp:sp";
constexpr std::string_view c_dsp_pic = "dsp:pic";
constexpr std::string_view c_dsp_cxnSp = "dsp:cxnSp";
constexpr std::string_view c_dsp_graphicFrame = "dsp:graphicFrame";
constexpr std::string_view c_dsp_spPr = "dsp:spPr";
constexpr std::string_view c_dsp_style = "dsp:style";
constexpr std::string_view c_dsp_txBody = "dsp:txBody";
constexpr std::string_view c_dsp_blipFill = "dsp:blipFill";
constexpr std::string_view c_dsp_xfrm = "dsp:xfrm";
constexpr std::string_view c_dsp_oleObj = "dsp:oleObj";
constexpr std::string_view c_a_graphic = "a:graphic";
constexpr std::string_view c_a_graphicData = "a:graphicData";

constexpr int kEmuPerInch = 914400;
constexpr int kUnitsPerInch = 600;

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// The '>' that ends the element whose name ends at `from`, outside quoted values ('>' may stand
/// in a value); null when it is not within `to`.
const uint8_t* TagEnd(const uint8_t* from, const uint8_t* to) {
  uint8_t quote = 0;
  for (const uint8_t* p = from; p < to; ++p) {
    if (quote) {
      if (*p == quote) quote = 0;
    } else if (*p == '"' || *p == '\'') {
      quote = *p;
    } else if (*p == '>') {
      return p;
    }
  }
  return nullptr;
}
int ToUnits(int emu) { return static_cast<int>(int64_t{emu} * kUnitsPerInch / kEmuPerInch); }

template <class H>
Ref<H> Prepare(void* app, _7_VIEWER* viewer, Ref<H>* slot, int* err) {
  if (!*slot) *slot = Make<H>(app, err, viewer);
  return *err ? nullptr : *slot;
}

/// The same for a child that reads by its parent's names.
template <class H>
Ref<H> Prepare(void* app, _7_VIEWER* viewer, const ShapeTreeNames* names, Ref<H>* slot, int* err) {
  Ref<H> child = Prepare(app, viewer, slot, err);
  if (child) child->SetNames(names);
  return child;
}

}  // namespace

const ShapeTreeNames kSmartArtNames = {c_dsp_grpSp,  c_dsp_grpSpPr,      c_dsp_sp,   c_dsp_pic,
                                       c_dsp_cxnSp,  c_dsp_graphicFrame, c_dsp_spPr, c_dsp_style,
                                       c_dsp_txBody, c_dsp_blipFill,     c_dsp_xfrm, c_dsp_oleObj,
                                       true};

// ---- finding the drawing part

void _SMART_ART_FINDER::Construct(_7_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  buffer_.SetApp(app());
  buffer_.Resize(kBlock, err);
}

void _SMART_ART_FINDER::Close() {
  reader_.reset();
  fill_ = 0;
  done_ = true;
}

void _SMART_ART_FINDER::Begin(_ZIP_Stream* dataPart, int* err) {
  Close();
  found_.reset();
  if (!dataPart) return Fail(err, ERR_FAILED);
  reader_ = _ZIP_Stream_Reader::New(app(), dataPart, false, err);
  done_ = *err != ERR_OK;
}

namespace {

/// The data part from a place in the finder's buffer on: the rest of the buffer, then the part's
/// own reader. An element longer than the whole buffer is parsed from it.
class BufferThenPart final : public _XML_Reader {
 public:
  void Construct(std::span<const uint8_t> head, _XML_Reader* rest, int* err) {
    head_ = head;
    rest_ = rest;
  }
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override {
    *err = ERR_OK;
    const int32_t from_head =
        static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), head_.size()));
    std::memcpy(buffer + offset, head_.data(), static_cast<size_t>(from_head));
    head_ = head_.subspan(static_cast<size_t>(from_head));
    int32_t got = from_head;
    if (got < count) got += rest_->Read(buffer, offset + got, count - got, err);
    position_ += got;
    return got;
  }
  int64_t CurPosition() const override { return position_; }

 private:
  std::span<const uint8_t> head_;
  _XML_Reader* rest_ = nullptr;  // the finder's, which outlives this
  int64_t position_ = 0;
};

}  // namespace

bool _SMART_ART_FINDER::ReadTag(_XML_Reader* bytes, int* err) {
  Ref<_XML_Parse> parser = _XML_Parse::New(app(), err);
  if (!*err) parser->Begin(bytes, err);
  if (!*err) parser->Parsing(err);
  if (*err) {
    // A damaged element ends the search with its status; the diagram cannot be shown.
    if (viewer_) viewer_->AddImageState(IMAGE_STATE_UNSUPPORTED);
    return true;
  }
  _XML_Element_Tag* tag = AsTag(parser->CurElement());
  if (!tag || !tag->IsTag(kDataModelExt)) return false;  // another element with a longer name
  if (viewer_) found_ = Ref<_Rship>(viewer_->Relationship(tag->AttrView("relId")));
  return true;
}

int _SMART_ART_FINDER::Scan(bool at_end, int* err) {
  const uint8_t* b = buffer_.Data();
  const int n = static_cast<int>(kDataModelExt.size());
  for (int i = 0; i < fill_; ++i) {
    if (b[i] != '<') continue;
    int j = i + 1;
    while (j < fill_ && IsBlank(b[j])) ++j;
    if (j + n > fill_) {
      if (at_end) continue;  // too close to the end of the part to be the element
      return i;              // wait for the next block
    }
    if (std::memcmp(b + j, kDataModelExt.data(), static_cast<size_t>(n)) != 0) continue;
    const uint8_t* close = TagEnd(b + j + n, b + fill_);
    const bool longer_than_buffer = !close && !at_end && i == 0 && fill_ == kBlock;
    if (!close && !at_end && !longer_than_buffer) return i;  // wait for the rest of the element
    // Whole in the buffer, cut off by the end of the part, or read on from the part itself.
    const std::span<const uint8_t> head(b + i, static_cast<size_t>((close ? close + 1 - b : fill_) - i));
    Ref<_XML_Reader> bytes;
    if (longer_than_buffer)
      bytes = Make<BufferThenPart>(app(), err, head, reader_.get());
    else
      bytes = _XML_Buffer_Reader::New(app(), head.data(), static_cast<int64_t>(head.size()), err);
    if (*err || ReadTag(bytes.get(), err)) {
      done_ = true;
      return fill_;
    }
    // Another element: the scan goes on behind it. Of one longer than the buffer, the buffer is
    // spent, and what the parser read ahead of the element's end is passed over.
    if (longer_than_buffer) return fill_;
  }
  return fill_;
}

void _SMART_ART_FINDER::Parsing(int* err) {
  *err = ERR_OK;
  if (done_ || !reader_) return;
  const int got = reader_->Read(buffer_.Data(), fill_, kBlock - fill_, err);
  if (*err) {
    Close();
    if (viewer_) viewer_->AddImageState(IMAGE_STATE_UNSUPPORTED);
    return;
  }
  fill_ += got;
  const bool at_end = got == 0;
  int keep = Scan(at_end, err);
  if (*err || done_) return Close();
  if (at_end) {
    Close();
    if (viewer_) viewer_->AddImageState(IMAGE_STATE_UNSUPPORTED);
    return;
  }
  // A '<' that waits for more bytes is kept; one that fills the whole block is no element.
  if (keep == 0 && fill_ == kBlock) keep = 1;
  std::memmove(buffer_.Data(), buffer_.Data() + keep, static_cast<size_t>(fill_ - keep));
  fill_ -= keep;
  *err = ERR_CONTINUE;
}

// ---- groups

void _SArt_GroupShape_Hcy::Begin(int level, int ox, int oy, int* err) {
  Close();
  group_ = _DRAW_GROUP::New(app(), err);
  if (*err) return;
  if (viewer_) group_->id = viewer_->NextShapeID();
  level_ = level;
  parent_x_ = ox, parent_y_ = oy;
}

void _SArt_GroupShape_Hcy::Close() {
  group_.reset();
  origin_x_ = origin_y_ = child_cx_ = child_cy_ = 0;
  if (properties_) properties_->Close();
  if (shape_) shape_->Close();
  if (frame_) frame_->Close();
  if (child_group_) child_group_->Close();
}

_XML_Prog_Hcy* _SArt_GroupShape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!group_ || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag(names_->graphicFrame)) {
    Ref<_SArt_Ole_Hcy> frame = Prepare(app(), viewer_, names_, &frame_, err);
    if (frame) frame->Begin(origin_x_, origin_y_, err);
    return Begin_Child(std::move(frame), tag, err);
  }
  if (tag->IsTag(names_->sp) || tag->IsTag(names_->pic) || tag->IsTag(names_->cxnSp)) {
    Ref<_SArt_Shape_Hcy> shape = Prepare(app(), viewer_, names_, &shape_, err);
    if (shape) shape->Begin(origin_x_, origin_y_, err);
    return Begin_Child(std::move(shape), tag, err);
  }
  if (tag->IsTag(names_->grpSpPr)) {
    if (!properties_) properties_ = _A_ShapePrty_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    properties_->Begin(group_.get(), tag, err);
    return Begin_Child(properties_, tag, err);
  }
  if (tag->IsTag(names_->grpSp) && level_ + 1 < limits::kGroupDepth) {
    Ref<_SArt_GroupShape_Hcy> child = Prepare(app(), viewer_, names_, &child_group_, err);
    if (child) child->Begin(level_ + 1, origin_x_, origin_y_, err);
    return Begin_Child(std::move(child), tag, err);
  }
  return Start_NoDefinition(tag, err);
}

namespace {

/// The box of a shape or group from its properties, in its parent's child coordinates. What the
/// transform leaves out is 0, so a group without one stands at its parent's child origin.
void PlaceFromProperties(_DRAW_BASE* shape, const _A_ShapePrty_Hcy& properties, int parent_x, int parent_y) {
  const _7_Trans_Hcy* t = properties.Transform();
  const int x = t ? t->x : 0, y = t ? t->y : 0;
  shape->SetFrame(ClampToInt(int64_t{x} - parent_x), ClampToInt(int64_t{y} - parent_y), t ? t->cx : 0,
                  t ? t->cy : 0);
}

}  // namespace

void _SArt_GroupShape_Hcy::Update_Properties() {
  origin_x_ = properties_->CoordOriginX();
  origin_y_ = properties_->CoordOriginY();
  PlaceFromProperties(group_.get(), *properties_, parent_x_, parent_y_);
  const _7_Trans_Hcy* t = properties_->Transform();
  if (t && t->Has(_7_Trans_Hcy::kChildExtent)) child_cx_ = t->ch_cx, child_cy_ = t->ch_cy;
  group_->Move(-origin_x_, -origin_y_);  // children linked before the properties
}

void _SArt_GroupShape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == properties_.get()) {
    Update_Properties();
    properties_->Close();
  } else if (child == shape_.get()) {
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

void _SArt_GroupShape_Hcy::Add_ChildShape(_DRAW_BASE* shape, int* err) {
  if (!shape || !group_) return;
  group_->LinkObject(shape, 1, err);
  if (*err == ERR_CORRUPT) *err = ERR_OK;  // nested too deep: the shape is left out
  if (level_ != 0 || *err) return;
  // The tree's box grows to hold every child.
  const int w = std::max(group_->frame_width, ClampToInt(int64_t{shape->frame_x} + shape->frame_width));
  const int h = std::max(group_->frame_height, ClampToInt(int64_t{shape->frame_y} + shape->frame_height));
  group_->SetFrame(group_->frame_x, group_->frame_y, w, h);
}

void _SArt_GroupShape_Hcy::Update_Position() {
  if (!group_ || child_cx_ == 0 || child_cy_ == 0) return;
  if (level_ == 0) {
    const int x = ToUnits(group_->frame_x), y = ToUnits(group_->frame_y);
    const int w = ToUnits(group_->frame_width), h = ToUnits(group_->frame_height);
    group_->SetFrame(group_->frame_x, group_->frame_y, child_cx_, child_cy_);
    group_->Sizing(w, h);
    group_->SetFrame(x, y, w, h);
    return;
  }
  const int w = group_->frame_width, h = group_->frame_height;
  if (w == child_cx_ && h == child_cy_) return;
  group_->SetFrame(group_->frame_x, group_->frame_y, child_cx_, child_cy_);
  group_->Sizing(w, h);
}

void _SArt_GroupShape_Hcy::End(int* err) { Update_Position(); }

// ---- shapes

void _SArt_Shape_Hcy::Begin(int ox, int oy, int* err) {
  Close();
  shape_ = _DRAW_ITEM::New(app(), err);
  if (*err) return;
  if (viewer_) shape_->id = viewer_->NextShapeID();
  parent_x_ = ox, parent_y_ = oy;
}

void _SArt_Shape_Hcy::Close() {
  shape_.reset();
  picture_fill_.reset();
  font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  if (properties_) properties_->Close();
  if (style_) style_->Close();
  if (picture_) picture_->Close();
}

_XML_Prog_Hcy* _SArt_Shape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!shape_ || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag(names_->spPr)) {
    if (!properties_) properties_ = _A_ShapePrty_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    properties_->Begin(shape_.get(), tag, err);
    return Begin_Child(properties_, tag, err);
  }
  if (tag->IsTag(names_->style)) {
    if (!style_) style_ = _A_ShapeStyle_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    style_->Begin(shape_.get(), tag, err);
    return Begin_Child(style_, tag, err);
  }
  if (tag->IsTag(names_->txBody) && viewer_) {
    if (!text_) text_ = viewer_->NewTextBodyHandler(err);
    if (*err || !text_) return Start_NoDefinition(tag, err);
    text_->Begin(shape_.get(), tag, font_colour_, err);
    return Begin_Child(text_, tag, err);
  }
  if (tag->IsTag(names_->blipFill))
    return Begin_Child(PrepareFill(app(), viewer_, &picture_, tag, err), tag, err);
  return Start_NoDefinition(tag, err);
}

void _SArt_Shape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == properties_.get()) {
    PlaceFromProperties(shape_.get(), *properties_, parent_x_, parent_y_);
    properties_->Close();
  } else if (child == style_.get()) {
    if (style_->FontColour() != _A_ShapeStyle_Hcy::kNoFontColour) font_colour_ = style_->FontColour();
    style_->Close();
  } else if (child == picture_.get()) {
    picture_fill_ = Ref<_FILL_STYLE>(picture_->Fill());
    picture_->Close();
  }
}

void _SArt_Shape_Hcy::End(int* err) {
  if (!shape_) return;
  if (picture_fill_) shape_->SetFillStyle(picture_fill_.get());
  SettleStyleSwitches(shape_.get(), true, picture_fill_ != nullptr);
}

// ---- graphic frames

void _SArt_Ole_Hcy::Begin(int ox, int oy, int* err) {
  Close();
  shape_ = _DRAW_ITEM::New(app(), err);
  if (*err) return;
  if (viewer_) shape_->id = viewer_->NextShapeID();
  parent_x_ = ox, parent_y_ = oy;
}

void _SArt_Ole_Hcy::Close() {
  shape_.reset();
  blip_.reset();
  x_ = y_ = cx_ = cy_ = 0;
  if (trans_) trans_->Close();
  if (graphic_) graphic_->Close();
}

_XML_Prog_Hcy* _SArt_Ole_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!shape_ || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag(names_->xfrm)) {
    if (!trans_) trans_ = _7_Trans_Hcy::New(app(), err);
    if (*err) return this;
    trans_->Begin(tag, err);
    return Begin_Child(trans_, tag, err);
  }
  if (tag->IsTag(c_a_graphic)) {
    Ref<_SArt_Graphic_Hcy> graphic = Prepare(app(), viewer_, names_, &graphic_, err);
    if (graphic) graphic->Begin();
    return Begin_Child(std::move(graphic), tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _SArt_Ole_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == graphic_.get()) {
    if (graphic_->Blip()) blip_ = Ref<_MS_BLIP_FILL_STYLE>(graphic_->Blip());
    graphic_->Close();
    return;
  }
  if (child != trans_.get()) return;
  x_ = ClampToInt(int64_t{trans_->x} - parent_x_);
  y_ = ClampToInt(int64_t{trans_->y} - parent_y_);
  cx_ = trans_->cx, cy_ = trans_->cy;
  trans_->Close();
}

// ---- the graphic of a frame

void _SArt_Graphic_Hcy::Close() {
  in_data_ = false;
  blip_.reset();
}

bool _SArt_Graphic_Hcy::IsObject(const _XML_Element_Tag* tag) const {
  if (!in_data_ || blip_ || tag->IsEndTag() || !tag->IsTag(names_->oleObj)) return false;
  // User shapes take only an object of the graphic data itself, and one that names its picture.
  return names_->object_at_any_depth || (tag->Depth() == Depth() + 2 && tag->HasAttr("spid"));
}

_XML_Prog_Hcy* _SArt_Graphic_Hcy::Progress(_XML_Element* item, int* err) {
  _XML_Element_Tag* tag = AsTag(item);
  if (!tag || item->Depth() <= Depth()) return _XML_Prog_Hcy::Progress(item, err);
  *err = ERR_OK;
  if (tag->IsTag(c_a_graphicData) && (names_->object_at_any_depth || tag->Depth() == Depth() + 1)) {
    // Whatever the data holds, the frame shows only the object's picture.
    if (viewer_) viewer_->AddImageState(IMAGE_STATE_UNSUPPORTED);
    in_data_ = !tag->IsClosed();
    return this;
  }
  if (!IsObject(tag) || !viewer_) return this;
  blip_ = _MS_BLIP_FILL_STYLE::New(app(), err);
  if (*err) return this;
  // The object names its picture by "spid", a relationship of the drawing; without one the
  // frame stays an empty picture frame.
  blip_->blip = viewer_->RelationBlipID(tag->AttrView("spid"), err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  return Start_NoDefinition(tag, err);  // what the object holds is not read
}

void _SArt_Ole_Hcy::End(int* err) {
  if (!shape_) return;
  shape_->SetFrame(x_, y_, cx_, cy_);
  if (blip_) shape_->SetFillStyle(blip_.get());
  if (shape_->FillStyle()) return;
  Ref<_MS_BLIP_FILL_STYLE> none = _MS_BLIP_FILL_STYLE::New(app(), err);
  if (*err) return;
  none->blip = -1;
  shape_->SetFillStyle(none.get());
}

// ---- the drawing part

void _SArt_Drawing_Hcy::Close() {
  result_.reset();
  if (tree_) tree_->Close();
}

_XML_Prog_Hcy* _SArt_Drawing_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_dsp_spTree) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  Ref<_SArt_GroupShape_Hcy> tree = Prepare(app(), viewer_, &tree_, err);
  if (tree) tree->Begin(0, 0, 0, err);
  return Begin_Child(std::move(tree), tag, err);
}

void _SArt_Drawing_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != tree_.get()) return;
  // A later shape tree replaces an earlier one.
  if (tree_->Group()) result_ = Ref<_DRAW_GROUP>(tree_->Group());
  tree_->Close();
}

void _SMART_ART_PARSE::Construct(_7_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  finder_ = _SMART_ART_FINDER::New(app(), viewer, err);
  if (!*err) drawing_ = _XML_Rship_Parse::New(app(), err);
  if (!*err) root_ = Make<_SArt_Drawing_Hcy>(app(), err, viewer);
}

void _SMART_ART_PARSE::Close() {
  ResetLoop();
  if (finder_) finder_->Close();
  if (drawing_) drawing_->Close();
  if (root_) root_->Close();
  shape_.reset();
  state_ = kIdle;
}

void _SMART_ART_PARSE::Begin(_Rship* dataRelationship, int* err) {
  Close();
  _ZIP_Stream* data = viewer_ ? viewer_->RelationshipStream(dataRelationship) : nullptr;
  if (!data) return Fail(err, ERR_FAILED);
  finder_->Begin(data, err);
  if (!*err) state_ = kFinding;
}

void _SMART_ART_PARSE::StartDrawing(int* err) {
  _ZIP_Stream* part = viewer_->RelationshipStream(finder_->Found());
  finder_->Close();
  drawing_->Begin(part, err);  // a drawing part the package lacks fails the diagram
  if (!*err) state_ = kReading;
}

void _SMART_ART_PARSE::Progress(int* err) {
  *err = ERR_OK;
  if (state_ == kFinding) {
    finder_->Parsing(err);
    if (*err == ERR_CONTINUE) return;
    if (!*err && finder_->Found()) StartDrawing(err);
    if (*err || state_ != kReading) {
      state_ = kIdle;
      return;
    }
    return Fail(err, ERR_CONTINUE);
  }
  if (state_ != kReading) return;
  {
    // The drawing part's pictures are its own relationships.
    ScopedRelationship scope(viewer_, drawing_.get());
    _XML_Part_Reader::Progress(err);
  }
  if (*err != ERR_CONTINUE) {
    if (!*err && !shape_) shape_ = root_->TakeGroup();
    state_ = kIdle;
  }
}

_XML_Prog_Hcy* _SMART_ART_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  // The root's name is not checked: the shape tree is looked for among its children.
  if (tag->IsEmptyTag()) return nullptr;
  root_->Close();
  return root_.get();
}

void _SMART_ART_PARSE::Root_Ended(int* err) { shape_ = root_->TakeGroup(); }

namespace {

// A diagram read in the package reader's steps. Its data part names the drawing part by a
// relationship of the part that named the diagram: that part's table is made current again for
// every step, whatever part is current when the step runs.
class DiagramSubPart final : public _7_SubPart_Reader {
 public:
  void Construct(_7_VIEWER* viewer, int* err) {
    viewer_ = viewer;
    naming_ = Ref<_XML_Rship_Parse>(viewer->CurrentRelationship());
    parse_ = _SMART_ART_PARSE::New(app(), viewer, err);
  }
  void Begin(_Rship* data, int* err) { parse_->Begin(data, err); }
  void Progress(int* err) override {
    ScopedRelationship scope(viewer_, naming_.get());
    parse_->Progress(err);
  }
  Ref<_DRAW_BASE> Finish(int* err) override {
    *err = ERR_OK;
    return Ref<_DRAW_BASE>(parse_->Shape());
  }
  void Close() override {
    parse_->Close();
    naming_.reset();
  }

 private:
  _7_VIEWER* viewer_ = nullptr;
  Ref<_XML_Rship_Parse> naming_;
  Ref<_SMART_ART_PARSE> parse_;
};

}  // namespace

bool StartDiagramPart(void* app, _7_VIEWER* viewer, _Rship* data, int* err) {
  *err = ERR_OK;
  if (!data || !viewer || viewer->NestedParts()->Reading()) return false;
  Ref<DiagramSubPart> part = Make<DiagramSubPart>(app, err, viewer);
  if (*err) return false;
  int step = ERR_OK;
  part->Begin(data, &step);
  if (step) {
    if (step == ERR_NO_MEMORY) *err = step;  // a diagram whose data part is missing costs itself only
    return false;
  }
  viewer->NestedParts()->Start(Ref<_7_SubPart_Reader>(part.get()), err);
  return !*err;
}

}  // namespace zq
