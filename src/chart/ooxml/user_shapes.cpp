/*
 * Turns the XML of a chart's overlay drawing into a tree of drawing groups. The part reader passes
 * the root element to a root handler, which reuses one anchor handler for successive anchors; that
 * one lends the shape elements to shared SmartArt handlers and links their results into its own
 * group. When an anchor ends, its group is fitted to its place on the chart, and the part's group
 * then grows to cover it. Handlers are reset between uses, so a result has to be linked into its
 * parent before its handler is closed.
 */
#include "chart/ooxml/user_shapes.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "chart/ooxml/chart_names.h"
#include "chart/ooxml/chart_part.h"
#include "chart/ooxml/chart_values.h"
#include "drawing/style/client_anchor.h"

namespace zq {

using namespace _CHART_CStr;

const ShapeTreeNames kUserShapeNames = {c_cdr_grpSp,  c_cdr_grpSpPr,      c_cdr_sp,   c_cdr_pic,
                                        c_cdr_cxnSp,  c_cdr_graphicFrame, c_cdr_spPr, c_cdr_style,
                                        c_cdr_txBody, c_cdr_blipFill,     c_cdr_xfrm, c_cdr_oleObj,
                                        false};

namespace {

constexpr std::string_view c_c_userShapesRoot = "c:userShapes";
constexpr int kEmuPerInch = 914400;
constexpr int kUnitsPerInch = 600;

// The product is taken in 64 bits because an int would overflow above 3579139 EMU, not quite four
// inches. 457200 EMU give 300 units, and fractions are cut off.
int EmuToUnits(int emu) { return ClampToInt(int64_t{emu} * kUnitsPerInch / kEmuPerInch); }

// Creates the handler at first use and keeps it in the slot for later elements. After an error the
// result is null, which is why callers test it before calling Begin.
template <class H>
Ref<H> PrepareShape(void* app, _7_VIEWER* viewer, Ref<H>* slot, int* err) {
  if (!*slot) *slot = Make<H>(app, err, viewer);
  if (*err) return nullptr;
  (*slot)->SetNames(&kUserShapeNames);
  return *slot;
}

}  // namespace

// ---- anchors

void _CDr_AnchorShape_Hcy::Close() {
  group_.reset();
  // -1 marks a coordinate that was not read. Update_Anchor relies on it to tell an anchor with one
  // corner from an anchor with two.
  for (auto& c : corner_) c[0] = c[1] = -1;
  any_child_ = false;
  for (int& b : bounds_) b = 0;
  if (shape_) shape_->Close();
  if (frame_) frame_->Close();
  if (group_handler_) group_handler_->Close();
}

void _CDr_AnchorShape_Hcy::Begin(int* err) {
  Close();
  group_ = _DRAW_GROUP::New(app(), err);
  if (!*err) group_->id = _CHART_PARSE::ShapeId(viewer_);
}

_XML_Prog_Hcy* _CDr_AnchorShape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // Without a group there is nothing to link shapes into, and an empty element has no children to
  // read.
  if (!group_ || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  const bool from = tag->IsTag(c_cdr_from);
  if (from || tag->IsTag(c_cdr_to)) {
    const int which = from ? kFrom : kTo;
    // The index of the corner travels with the nested handler and comes back in ParseNested and
    // NestedChildEnded, where it picks the row of corner_.
    return Begin_Child(PrepareNested(app(), &corners_[which], this, which, err), tag, err);
  }
  if (tag->IsTag(c_cdr_sp) || tag->IsTag(c_cdr_pic) || tag->IsTag(c_cdr_cxnSp)) {
    Ref<_SArt_Shape_Hcy> shape = PrepareShape(app(), viewer_, &shape_, err);
    if (shape) shape->Begin(0, 0, err);
    return Begin_Child(std::move(shape), tag, err);
  }
  if (tag->IsTag(c_cdr_graphicFrame)) {
    Ref<_SArt_Ole_Hcy> frame = PrepareShape(app(), viewer_, &frame_, err);
    if (frame) frame->Begin(0, 0, err);
    return Begin_Child(std::move(frame), tag, err);
  }
  if (tag->IsTag(c_cdr_grpSp)) {
    // Nested groups count from level 1: the anchor is the group at level 0.
    Ref<_SArt_GroupShape_Hcy> group = PrepareShape(app(), viewer_, &group_handler_, err);
    if (group) group->Begin(1, 0, 0, err);
    return Begin_Child(std::move(group), tag, err);
  }
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _CDr_AnchorShape_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag,
                                                 int* err) {
  const bool x = tag->IsTag(c_cdr_x);
  if ((!x && !tag->IsTag(c_cdr_y)) || tag->IsEmptyTag()) return at->Skip(tag, err);
  if (!value_) value_ = _XML_Text_Hcy::New(app(), err);
  if (*err) return at;
  value_->Begin();
  // One text handler serves both axes and the end callback is not given the tag, so the axis has
  // to be remembered here.
  reading_axis_ = x ? 0 : 1;
  return at->Child(value_, tag, err);
}

void _CDr_AnchorShape_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  if (child != value_.get()) return;
  corner_[which][reading_axis_] = chart_value::Fraction4200(chart_value::Number(value_->View()));
  value_->Close();
}

void _CDr_AnchorShape_Hcy::Add_ChildShape(_DRAW_BASE* shape, int* err) {
  if (!shape) return;
  group_->LinkObject(shape, 1, err);
  if (*err == ERR_CORRUPT) *err = ERR_OK;  // nested too deep: the shape is left out
  if (*err) return;
  // The box holds edges instead of sizes, so that boxes can be merged by plain minimum and
  // maximum.
  const int box[4] = {shape->frame_x, shape->frame_y,
                      ClampToInt(int64_t{shape->frame_x} + shape->frame_width),
                      ClampToInt(int64_t{shape->frame_y} + shape->frame_height)};
  // The first child replaces the zeros instead of being merged with them. Otherwise a child
  // spanning 1000 to 3000 would give a box that starts at 0.
  if (!any_child_) {
    std::copy(box, box + 4, bounds_);
    any_child_ = true;
    return;
  }
  bounds_[0] = std::min(bounds_[0], box[0]), bounds_[1] = std::min(bounds_[1], box[1]);
  bounds_[2] = std::max(bounds_[2], box[2]), bounds_[3] = std::max(bounds_[3], box[3]);
}

void _CDr_AnchorShape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  // The pointer tells which handler has ended. Its shape is linked before Close, and the handler
  // itself stays for the next element.
  if (child == shape_.get()) {
    Add_ChildShape(shape_->Shape(), err);
    shape_->Close();
  } else if (child == frame_.get()) {
    Add_ChildShape(frame_->Shape(), err);
    frame_->Close();
  } else if (child == group_handler_.get()) {
    Add_ChildShape(group_handler_->Group(), err);
    group_handler_->Close();
  }
}

void _CDr_AnchorShape_Hcy::End(int* err) {
  if (!group_) return;
  // The children lie in the drawing's EMU space: the group is their bounding box.
  group_->Move(-bounds_[0], -bounds_[1]);
  // The move above brought the least edges to 0, so children spanning 1000 to 3000 now span 0 to
  // 2000 and the width is 2000. Update_Anchor needs this frame as its starting size.
  group_->SetFrame(0, 0, ClampToInt(int64_t{bounds_[2]} - bounds_[0]),
                   ClampToInt(int64_t{bounds_[3]} - bounds_[1]));
  Update_Anchor();
}

void _CDr_AnchorShape_Hcy::Update_Anchor() {
  const int w0 = group_->frame_width, h0 = group_->frame_height;
  int box[4] = {0, 0, EmuToUnits(w0), EmuToUnits(h0)};  // x, y, w, h
  // Corners at 1050 and 3150 give position 1050 and size 2100. With the first corner alone the
  // size stays that of the children's box, and without it the position stays 0. Corners in reverse
  // order give size 0, never a negative one.
  for (int axis = 0; axis < 2; ++axis) {
    const int from = corner_[kFrom][axis], to = corner_[kTo][axis];
    if (from >= 0) box[axis] = from;
    // A relative anchor spans from its first corner to its second, in 1/4200 of the chart.
    if (from >= 0 && to >= 0) box[2 + axis] = std::max(to - from, 0);
  }
  if (box[2] != w0 || box[3] != h0) group_->Sizing(box[2], box[3]);
  group_->SetFrame(box[0], box[1], box[2], box[3]);
}

// ---- the drawing part

/// "c:userShapes", the root of the drawing part: its anchors.
class _CDr_Drawing_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_C_DRAWING_PARSE* owner, _7_VIEWER* viewer, int* err) {
    owner_ = owner;
    viewer_ = viewer;
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const bool anchor = tag->IsTag(c_cdr_relSizeAnchor) || tag->IsTag(c_cdr_absSizeAnchor);
    if (!anchor || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
    if (!anchor_) anchor_ = Make<_CDr_AnchorShape_Hcy>(app(), err, viewer_);
    if (*err) return this;
    anchor_->Begin(err);
    return Begin_Child(anchor_, tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child != anchor_.get()) return;
    // The group must be handed over first, since Close drops the handler's reference to it.
    owner_->Add_AnchorShape(anchor_->Group(), err);
    anchor_->Close();
  }
  void End(int* err) override { owner_->Create_Anchor(err); }

 private:
  // A plain pointer, because the owner holds this handler in root_ and a counted reference back
  // would keep both alive for good.
  _C_DRAWING_PARSE* owner_ = nullptr;  // owns this handler
  _7_VIEWER* viewer_ = nullptr;
  Ref<_CDr_AnchorShape_Hcy> anchor_;
};

void _C_DRAWING_PARSE::Construct(_7_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  part_ = _XML_Rship_Parse::New(app(), err);
  if (!*err) root_ = Make<_CDr_Drawing_Hcy>(app(), err, this, viewer);
}

void _C_DRAWING_PARSE::Close() {
  ResetLoop();
  if (part_) part_->Close();
  group_.reset();
  reading_ = false;
}

void _C_DRAWING_PARSE::Begin(_Rship* rship, int* err) {
  Close();
  _ZIP_Stream* part = viewer_ ? viewer_->RelationshipStream(rship) : nullptr;
  if (!part) return Fail(err, ERR_FAILED);
  part_->Begin(part, err);
  if (*err) return Close();
  // Set only once the part is open; until then Progress returns at once with ERR_OK.
  reading_ = true;
}

void _C_DRAWING_PARSE::Progress(int* err) {
  *err = ERR_OK;
  if (!reading_) return;
  {
    // The shapes' pictures are relationships of the drawing part.
    ScopedRelationship scope(viewer_, part_.get());
    _XML_Part_Reader::Progress(err);
  }
  // ERR_CONTINUE leaves reading_ set for the next step. Any other status ends the reading, and an
  // error also drops the anchors gathered so far, so TakeGroup then gives null.
  if (*err == ERR_CONTINUE) return;
  reading_ = false;
  if (*err) group_.reset();
}

_XML_Prog_Hcy* _C_DRAWING_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_c_userShapesRoot) || tag->IsEmptyTag()) return nullptr;
  return root_.get();
}

void _C_DRAWING_PARSE::Add_AnchorShape(_DRAW_GROUP* anchor, int* err) {
  if (!anchor) return;
  // Created with the first anchor, so that a drawing without anchors leaves no group.
  if (!group_) {
    group_ = _DRAW_GROUP::New(app(), err);
    if (*err) return;
    group_->id = _CHART_PARSE::ShapeId(viewer_);
  }
  group_->LinkObject(anchor, 1, err);
  if (*err == ERR_CORRUPT) *err = ERR_OK;
  if (*err) return;
  // The group of all anchors reaches from the chart's corner to the farthest anchor.
  const int w = std::max(group_->frame_width, ClampToInt(int64_t{anchor->frame_x} + anchor->frame_width));
  const int h = std::max(group_->frame_height, ClampToInt(int64_t{anchor->frame_y} + anchor->frame_height));
  // The frame stays rooted at 0, 0 and never shrinks here: an anchor at 1050 with width 2100 makes
  // it 3150 wide, and a later one ending at 2000 changes nothing.
  group_->SetFrame(0, 0, w, h);
}

void _C_DRAWING_PARSE::Create_Anchor(int* err) {
  if (!group_) return;
  Ref<_XLS_CLIENT_ANCHOR> anchor = _XLS_CLIENT_ANCHOR::New(app(), err);
  if (*err) return;
  anchor->first_column = 0, anchor->first_row = 0;
  // The column and row fields carry the group's own units, not cell numbers: a group 3150 wide
  // gets last_column 3150. This runs at the end of the root element, when the frame has stopped
  // growing.
  anchor->last_column = group_->frame_width, anchor->last_row = group_->frame_height;
  group_->SetClientAnchor(anchor.get());
}

}  // namespace zq
