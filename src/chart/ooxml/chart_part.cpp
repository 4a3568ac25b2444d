/*
 * Reads a chart part step by step and turns it into a drawing item. The root handler gathers the
 * chart, its frame and the relationship of the user shapes, and _CHART_PARSE takes them over when
 * the root ends. If user shapes are named, a second reader then runs on their drawing and its
 * group is added to the chart. Callers begin a part, call Progress while it gives ERR_CONTINUE,
 * and fetch the shape before Close, which drops the chart.
 */
#include "chart/ooxml/chart_part.h"

#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/chart_names.h"
#include "chart/ooxml/user_shapes.h"
#include "drawing/model/shape_type.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/shape_styles.h"

namespace zq {

using namespace _CHART_CStr;

void _C_ChartSpace_Hcy::Close() {
  chart_.reset();
  frame_.reset();
  user_shapes_.reset();
}

// The frame is joined to the chart only here, so "c:chart" and "c:spPr" may come in either order.
Ref<_XLS_CHART> _C_ChartSpace_Hcy::TakeChart() {
  if (chart_ && frame_) chart_->SetFrame(frame_.get());
  return std::move(chart_);
}

_XML_Prog_Hcy* _C_ChartSpace_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // Tested before the empty-tag check below, which would otherwise swallow this usually empty
  // element. The id is resolved at once, while Progress still has the chart part's relationships
  // in scope.
  if (tag->IsTag(c_c_userShapes)) {
    if (viewer_) user_shapes_ = Ref<_Rship>(viewer_->Relationship(tag->AttrView("r:id")));
    return Start_NoDefinition(tag, err);
  }
  // An empty chart-space "c:spPr" sets nothing: the chart area keeps its automatic look.
  if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_chart))
    return StartChild(&chart_handler_, tag, err, [&](_Chart_Hcy* h) { h->Begin(err); });
  if (tag->IsTag(c_c_spPr))
    return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
  return Start_NoDefinition(tag, err);
}

void _C_ChartSpace_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  // The result must be taken before the handler is closed.
  if (child == chart_handler_.get()) {
    chart_ = chart_handler_->TakeChart();  // a second chart replaces the first
    chart_handler_->Close();
  } else if (child == properties_.get()) {
    frame_ = Ref<_XLS_FRAME>(properties_->Frame());
    properties_->Close();
  }
}

void _CHART_PARSE::Construct(_7_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  part_ = _XML_Rship_Parse::New(app(), err);
  if (!*err) root_ = Make<_C_ChartSpace_Hcy>(app(), err, viewer);
}

int _CHART_PARSE::ShapeId(_7_VIEWER* viewer) { return viewer ? viewer->NextShapeID() : -1; }

void _CHART_PARSE::Close() {
  ResetLoop();
  if (part_) part_->Close();
  if (root_) root_->Close();
  if (drawing_) drawing_->Close();
  chart_.reset();
  user_shapes_.reset();
  state_ = kIdle;
}

void _CHART_PARSE::Begin(_Rship* rship, int* err) {
  BeginPart(viewer_ ? viewer_->RelationshipStream(rship) : nullptr, err);
}

// Closes whatever was read before, so one parser can serve several parts. On failure the state
// stays kIdle.
void _CHART_PARSE::BeginPart(_ZIP_Stream* part, int* err) {
  Close();
  if (!part) return Fail(err, ERR_FAILED);
  part_->Begin(part, err);
  if (*err) return Close();
  state_ = kChart;
}

_XML_Prog_Hcy* _CHART_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_c_chartSpace) || tag->IsEmptyTag()) return nullptr;
  root_->Begin();
  return root_.get();
}

void _CHART_PARSE::Root_Ended(int* err) {
  chart_ = root_->TakeChart();
  user_shapes_ = root_->TakeUserShapes();
}

// Goes from kChart through kUserShapes to kIdle, or straight to kIdle without shapes. An error in
// the chart itself drops the chart; when idle, a call just gives ERR_OK.
void _CHART_PARSE::Progress(int* err) {
  *err = ERR_OK;
  if (state_ == kChart) {
    {
      // Every "r:id" inside the chart names a relationship of the chart part.
      ScopedRelationship scope(viewer_, part_.get());
      _XML_Part_Reader::Progress(err);
    }
    if (*err == ERR_CONTINUE) return;
    if (*err) {
      chart_.reset();
      state_ = kIdle;
      return;
    }
    if (chart_ && user_shapes_) Start_UserShapes(err);
    // The chart is complete here, but ERR_CONTINUE makes the caller come back for the shapes.
    if (state_ == kUserShapes) return Fail(err, ERR_CONTINUE);
    state_ = kIdle;
    return;
  }
  if (state_ != kUserShapes) return;
  drawing_->Progress(err);
  if (*err == ERR_CONTINUE) return;
  // Shapes over the chart are an extra: the chart stays when they fail.
  if (*err == ERR_OK) Add_UserShapes(err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  state_ = kIdle;
}

void _CHART_PARSE::ReadAll(int* err) {
  do Progress(err);
  while (*err == ERR_CONTINUE);
}

void _CHART_PARSE::Start_UserShapes(int* err) {
  if (!drawing_) drawing_ = _C_DRAWING_PARSE::New(app(), viewer_, err);
  if (*err) return;
  Ref<_Rship> rship = std::move(user_shapes_);
  // The relationship belongs to the chart part, and the scope opened in Progress has already
  // ended.
  ScopedRelationship scope(viewer_, part_.get());
  drawing_->Begin(rship.get(), err);
  if (*err == ERR_NO_MEMORY) return;
  if (*err) {
    *err = ERR_OK;  // a missing drawing leaves the chart as it is
    return;
  }
  state_ = kUserShapes;
}

void _CHART_PARSE::Add_UserShapes(int* err) {
  Ref<_DRAW_GROUP> group = drawing_->TakeGroup();
  if (!group || !chart_) return;
  // The group joins the chart before its images are loaded, so a failed picture leaves the shapes
  // in place and is only noted in the viewer's image state.
  chart_->AddDrawItem(viewer_, group.get(), err);
  if (*err) return;
  group->AddImageLoaderTo(viewer_ ? viewer_->DocReader() : nullptr, err);
  if (*err && viewer_)
    viewer_->AddImageState(*err == ERR_NO_MEMORY ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_PICTURE_FAILED);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
}

// A null result with ERR_OK means there is no drawable chart; a null result with an error means
// creation failed.
Ref<_DRAW_ITEM> _CHART_PARSE::Create_Shape(int* err) {
  *err = ERR_OK;
  if (!_XLS_CHART::IsDrawable(chart_.get())) return nullptr;
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(app(), err);
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(app(), err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(app(), err);
  if (*err) return nullptr;
  item->SetGeometryStyle(geometry.get());
  item->SetTransformStyle(transform.get());
  item->id = ShapeId(viewer_);
  item->SetShapeType(SHAPE_TYPE_HOST_CONTROL);
  item->SetChart(chart_.get());
  return item;
}

namespace {

/// A chart part as the viewer's nested part.
class ChartSubPart final : public _7_SubPart_Reader {
 public:
  static Ref<ChartSubPart> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<ChartSubPart>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { parse_ = _CHART_PARSE::New(app(), viewer, err); }
  void Begin(_Rship* rship, int* err) { parse_->Begin(rship, err); }
  void Progress(int* err) override { parse_->Progress(err); }
  Ref<_DRAW_BASE> Finish(int* err) override { return Ref<_DRAW_BASE>(parse_->Create_Shape(err).get()); }
  void Close() override { parse_->Close(); }

 private:
  Ref<_CHART_PARSE> parse_;
};

}  // namespace

// Returns true only when the part was handed to the viewer. False with ERR_OK means no chart was
// started, for example because another nested part is still being read.
bool StartChartPart(void* app, _7_VIEWER* viewer, _Rship* rship, int* err) {
  *err = ERR_OK;
  if (!rship || !viewer || viewer->NestedParts()->Reading()) return false;
  Ref<ChartSubPart> part = ChartSubPart::New(app, viewer, err);
  if (*err) return false;
  // Kept apart from err so that only a lack of memory reaches the caller.
  int step = ERR_OK;
  part->Begin(rship, &step);
  if (step) {
    // A damaged chart costs its frame only.
    if (step == ERR_NO_MEMORY) *err = step;
    return false;
  }
  viewer->NestedParts()->Start(Ref<_7_SubPart_Reader>(part.get()), err);
  return !*err;
}

}  // namespace zq
