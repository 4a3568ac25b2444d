/*
 * Reads one axis element of a chart into an _XLS_AXIS. Begin makes the axis for the tag's kind,
 * Parse sends gridlines and shape properties to child handlers and treats the rest as simple
 * settings, and Update_Child moves what a child has read into the axis. The id, the crossing and
 * the between flag stay in the handler beside the axis until Result hands them out together.
 * Result must therefore be called before Close or the next Begin, which both clear them.
 */
#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/chart_names.h"
#include "chart/ooxml/chart_values.h"

namespace zq {

using namespace _CHART_CStr;
namespace cv = chart_value;

namespace {

struct AxisKind {
  std::string_view name;
  int kind;
};
constexpr AxisKind kAxisKinds[] = {{c_c_catAx, _XLS_AXIS::kCategory},
                                   {c_c_valAx, _XLS_AXIS::kValue},
                                   {c_c_serAx, _XLS_AXIS::kSeries},
                                   {c_c_dateAx, _XLS_AXIS::kDate}};

struct AxisPosition {
  std::string_view name;
  int position;
};
constexpr AxisPosition kPositions[] = {{"l", CHART_AXIS_POS_LEFT},
                                       {"t", CHART_AXIS_POS_TOP},
                                       {"r", CHART_AXIS_POS_RIGHT},
                                       {"b", CHART_AXIS_POS_BOTTOM}};

}  // namespace

void _C_Axis_Hcy::Close() {
  axis_.reset();
  id_ = -1;
  between_ = false;
  crossing_ = {};
}

void _C_Axis_Hcy::Begin(_XML_Element_Tag* tag, int* err) {
  Close();
  // Date is the fallback: a tag that matches no row of kAxisKinds is read as a date axis too.
  type_ = _XLS_AXIS::kDate;
  for (const AxisKind& k : kAxisKinds)
    if (tag->IsTag(k.name)) type_ = k.kind;
  axis_ = _XLS_AXIS::New(app(), type_, err);
  if (*err) return;
  // Category and series axes share one range record and a value axis gets its own. A date axis
  // gets neither here.
  if (type_ == _XLS_AXIS::kCategory || type_ == _XLS_AXIS::kSeries) {
    Ref<_XLS_CATSERRANGE> range = _XLS_CATSERRANGE::New(app(), err);
    if (!*err) axis_->SetCatSerRange(range.get());
  } else if (type_ == _XLS_AXIS::kValue) {
    Ref<_XLS_VALUERANGE> range = _XLS_VALUERANGE::New(app(), err);
    if (!*err) axis_->SetValueRange(range.get());
  }
}

ChartAxisData _C_Axis_Hcy::Result() const {
  ChartAxisData data;
  // An id of -1 means that no usable c:axId was read. The default data returned then also has id
  // -1 and a null axis, so the caller can test either.
  if (!axis_ || id_ == -1) return data;
  data.id = id_;
  data.axis = axis_;
  data.between = between_;
  data.crossing = crossing_;
  return data;
}

// Both tick marks and the label position live in one record, made by whichever setting comes first
// and reused by the others. Null means that making it failed.
_XLS_TICK* _C_Axis_Hcy::Use_Tick(int* err) {
  if (!axis_->tick) {
    Ref<_XLS_TICK> tick = _XLS_TICK::New(app(), err);
    if (*err) return nullptr;
    axis_->SetTick(tick.get());
  }
  return axis_->tick.get();
}

void _C_Axis_Hcy::Parse_Setting(_XML_Element_Tag* tag, int* err) {
  _XLS_VALUERANGE* values = axis_->value_range.get();
  if (tag->IsTag(c_c_axId)) {
    id_ = cv::Int(tag, -1);
  } else if (!cv::HasVal(tag)) {
    return;  // every other setting needs its value
  } else if (tag->IsTag(c_c_axPos)) {
    // Cleared before the search, so an unknown position ends as none and not as the value the axis
    // had.
    axis_->position = CHART_AXIS_POS_NONE;
    for (const AxisPosition& p : kPositions)
      if (cv::IsVal(tag, p.name)) axis_->position = p.position;
  } else if (tag->IsTag(c_c_crosses)) {
    // Kept for the plot area, which knows the crossed axis: "min" and "autoZero" are the default.
    crossing_.kind = cv::IsVal(tag, "max") ? ChartCrossing::kMax : ChartCrossing::kAuto;
  } else if (tag->IsTag(c_c_crossesAt)) {
    crossing_.kind = ChartCrossing::kAt;
    crossing_.at = cv::Number(*cv::Val(tag));
  } else if (tag->IsTag(c_c_crossBetween)) {
    if (cv::IsVal(tag, "between")) between_ = true;
  } else if (tag->IsTag(c_c_majorTickMark) || tag->IsTag(c_c_minorTickMark)) {
    _XLS_TICK* tick = Use_Tick(err);
    if (!tick) return;
    const int mark = _XML_Value::TickMark(cv::Val(tag), 0);
    (tag->IsTag(c_c_majorTickMark) ? tick->major_mark : tick->minor_mark) = static_cast<uint8_t>(mark);
  } else if (tag->IsTag(c_c_majorUnit) || tag->IsTag(c_c_minorUnit)) {
    // Units have a place only in a value range; on an axis without one they are dropped.
    if (values)
      (tag->IsTag(c_c_majorUnit) ? values->major_unit : values->minor_unit) = cv::Number(*cv::Val(tag));
  } else if (tag->IsTag(c_c_tickLblPos)) {
    _XLS_TICK* tick = Use_Tick(err);
    if (tick) tick->label_position = static_cast<uint8_t>(_XML_Value::TickPosition(cv::Val(tag), 0));
  }
}

_XML_Prog_Hcy* _C_Axis_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!axis_) return Start_NoDefinition(tag, err);
  const bool major = tag->IsTag(c_c_majorGridlines);
  if (major || tag->IsTag(c_c_minorGridlines)) {
    // One lines handler serves both kinds of gridline, and Update_Child is told only which handler
    // ended, so the slot has to be noted before the child starts.
    gridline_slot_ = major ? _XLS_AXIS::kMajorGrid : _XLS_AXIS::kMinorGrid;
    return StartChild(&lines_, tag, err, [&](_C_Lines_Hcy* h) { h->Begin(tag, err); });
  }
  if (tag->IsTag(c_c_spPr) && !tag->IsEmptyTag())
    return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
  Parse_Setting(tag, err);
  return Start_NoDefinition(tag, err);
}

void _C_Axis_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == lines_.get()) {
    // Line() is null when the gridlines' properties draw no line. It must be read before Close,
    // which resets it.
    axis_->SetLineFormat(gridline_slot_, lines_->Line());
    lines_->Close();
  } else if (child == properties_.get()) {
    axis_->SetAreaFormat(properties_->AreaFormat());
    axis_->SetLineFormat(_XLS_AXIS::kAxisLine, properties_->LineFormat());
    properties_->Close();
  }
}

}  // namespace zq
