/*
 * Reads the smaller parts of a chart: the 3D view, chart lines and gridlines, up and down bars,
 * the custom split, data points, band formats and markers. The handlers share one pattern: Begin
 * clears the last result, Parse stores values or starts a child, Update_Child takes the child's
 * result and then closes the child, and the parent reads the finished record through an accessor.
 * Child handlers are reused, so a result has to be taken before its handler is closed. Up/down
 * bars and band formats finish their work in End, once everything inside them is known.
 */
#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/chart_names.h"
#include "chart/ooxml/chart_values.h"

namespace zq {

using namespace _CHART_CStr;
namespace cv = chart_value;

// ---- "c:view3D"

void _View3D_Hcy::Begin(int* err) {
  Close();
  view_ = _XLS_3D::New(app(), err);
}

_XML_Prog_Hcy* _View3D_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _XLS_3D* v = view_.get();
  if (!v) return Start_NoDefinition(tag, err);
  // Right-angle axes switch perspective off, with or without a value.
  if (tag->IsTag(c_c_rAngAx)) {
    // This and c:perspective write the same flag, so whichever comes later in the element decides
    // it.
    v->perspective = !cv::Bool(tag);
  } else if (cv::HasVal(tag)) {
    if (tag->IsTag(c_c_depthPercent)) {
      v->depth = cv::IntIn(tag, 20, 2000);
    } else if (tag->IsTag(c_c_hPercent)) {
      v->height = cv::IntIn(tag, 5, 500);
    } else if (tag->IsTag(c_c_perspective)) {
      // The distance also decides the flag: 30 stores 30 and turns perspective on, 0 stores 0 and
      // turns it off.
      v->distance = cv::IntIn(tag, 0, 100);
      v->perspective = v->distance != 0;
    } else if (tag->IsTag(c_c_rotX)) {
      v->elevation = cv::IntIn(tag, -90, 90);
    } else if (tag->IsTag(c_c_rotY)) {
      v->rotation = cv::IntIn(tag, 0, 360);
    }
  }
  return Start_NoDefinition(tag, err);
}

// ---- chart lines and gridlines

void _C_Lines_Hcy::Begin(_XML_Element_Tag* tag, int* err) {
  Close();
  // An element with content starts with a null line, and its shape properties supply one later.
  // Making the default here for both cases would not matter after c:spPr is read, but the null
  // lets a caller tell that nothing was given.
  if (tag->IsEmptyTag()) line_ = _XLS_LINE_FMT::New(app(), err);
}

_XML_Prog_Hcy* _C_Lines_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_c_spPr) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
}

void _C_Lines_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != properties_.get()) return;
  // Takes a reference of its own before Close lets the shape properties go. The result replaces
  // any earlier line, even with null.
  line_ = Ref<_XLS_LINE_FMT>(properties_->LineFormat());
  properties_->Close();
}

// ---- up and down bars

void _C_Bar_Hcy::Begin(int* err) {
  Close();
  bar_ = _XLS_DROPBAR::New(app(), err);
}

_XML_Prog_Hcy* _C_Bar_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // The check on bar_ also protects Update_Child, which uses it without a test: no properties
  // child starts unless the bar exists.
  if (!bar_ || !tag->IsTag(c_c_spPr) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
}

void _C_Bar_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != properties_.get()) return;
  bar_->SetAreaFormat(properties_->AreaFormat());
  bar_->SetLineFormat(properties_->LineFormat());
  properties_->Close();
}

void _C_UpDownBars_Hcy::Close() {
  up_.reset();
  down_.reset();
  // -1 stands for no gap width read, since 0 is a valid gap.
  gap_width_ = -1;
}

_XML_Prog_Hcy* _C_UpDownBars_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const bool up = tag->IsTag(c_c_upBars);
  if (up || tag->IsTag(c_c_downBars)) {
    // Up and down bars are read by the same child handler, so the side is noted here for
    // Update_Child to pick the right slot.
    reading_up_ = up;
    return StartChild(&bar_, tag, err, [&](_C_Bar_Hcy* h) { h->Begin(err); });
  }
  if (tag->IsTag(c_c_gapWidth) && cv::HasVal(tag)) gap_width_ = cv::IntIn(tag, 0, 500);
  return Start_NoDefinition(tag, err);
}

void _C_UpDownBars_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != bar_.get()) return;
  (reading_up_ ? up_ : down_) = Ref<_XLS_DROPBAR>(bar_->Bar());
  bar_->Close();
}

// The gap is applied at the end, so it reaches both bars whether c:gapWidth comes before or after
// them. A value of 700 is held to 500 by Parse, and a bar that was not in the file is skipped.
void _C_UpDownBars_Hcy::End(int* err) {
  if (gap_width_ < 0) return;
  if (up_) up_->gap_width = gap_width_;
  if (down_) down_->gap_width = gap_width_;
}

// ---- the custom split of a bar-of-pie chart

void _C_CustomSplit_Hcy::Begin(int* err) {
  Close();
  split_ = _BOPPOP_CUSTOM_2007::New(app(), err);
}

_XML_Prog_Hcy* _C_CustomSplit_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (split_ && tag->IsTag(c_c_secondPiePt) && cv::HasVal(tag)) {
    const int point = cv::Int(tag);
    if (point >= 0) split_->AddPoint(point, err);  // a negative point names none
  }
  return Start_NoDefinition(tag, err);
}

// ---- data points, band formats and markers

void _C_Data_Hcy::Begin(int* err) {
  Close();
  format_ = _XLS_DATA_FMT::New(app(), err);
}

_XML_Prog_Hcy* _C_Data_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!format_) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_idx)) {
    const int point = cv::Int(tag, -1);
    // Every negative index is folded into -1, so later code has one value to test for no point.
    format_->point_index = point >= 0 ? point : -1;
    return Start_NoDefinition(tag, err);
  }
  // An empty element has nothing to format and must be turned away here, because StartFormatPart
  // does not check for it.
  if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (_XML_Prog_Hcy* part = StartFormatPart(tag, err)) return part;
  return Start_NoDefinition(tag, err);
}

void _C_Data_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) { TakeFormatPart(child); }

// Null means strictly that the tag is not a format part. When a child cannot be started,
// StartChild returns this handler and sets the error, so callers must not take a non-null result
// for success.
_XML_Prog_Hcy* _C_DataFormat_Hcy::StartFormatPart(_XML_Element_Tag* tag, int* err) {
  if (tag->IsTag(c_c_spPr))
    return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
  if (tag->IsTag(c_c_marker)) return StartChild(&marker_, tag, err, [&](_C_Marker_Hcy* h) { h->Begin(err); });
  return nullptr;
}

// The answer lets a derived handler try its own children when the ended one is not a format part.
// Expects format_ to exist.
bool _C_DataFormat_Hcy::TakeFormatPart(_XML_Prog_Hcy* child) {
  if (child == properties_.get()) {
    format_->SetAreaFormat(properties_->AreaFormat());
    format_->SetLineFormat(properties_->LineFormat());
    properties_->Close();
    return true;
  }
  if (child == marker_.get()) {
    format_->SetMarkerFormat(marker_->Marker());
    marker_->Close();
    return true;
  }
  return false;
}

void _C_BandFmts_Hcy::Begin(_XLS_CHART* chart, int* err) {
  Close();
  chart_ = chart;
  if (!chart) return Fail(err, ERR_BAD_ARGUMENT);
  formats_ = _X_DataFmt_Array::New(app(), err);
}

_XML_Prog_Hcy* _C_BandFmts_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // An empty c:bandFmt adds no entry, so a place in the array need not equal the band's number.
  // That number is kept in the format's point_index.
  if (!formats_ || !tag->IsTag(c_c_bandFmt) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  return StartChild(&band_, tag, err, [&](_C_Data_Hcy* h) { h->Begin(err); });
}

void _C_BandFmts_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != band_.get()) return;
  if (band_->Format()) formats_->Add(band_->Format(), err);
  band_->Close();
}

void _C_BandFmts_Hcy::End(int* err) {
  // The series read so far share the bands; later ones keep their own formats.
  if (!chart_ || !formats_) return;
  // The loop runs over the series of the whole chart, including those of groups read earlier.
  for (int i = 0; i < chart_->SeriesCount(); ++i) chart_->SeriesAt(i)->SetDataFmtArray(formats_.get());
}

void _C_Marker_Hcy::Begin(int* err) {
  Close();
  marker_ = _XLS_MARK_FMT::New(app(), err);
}

namespace {

struct MarkerSymbol {
  std::string_view name;
  int type;
};
// Symbols without a marker type of their own borrow one: a picture marker becomes a square. A name
// outside the table leaves the marker as it was made.
constexpr MarkerSymbol kSymbols[] = {
    {"circle", _XLS_MARK_FMT::kCircle},
    {"dash", _XLS_MARK_FMT::kStdDev},
    {"diamond", _XLS_MARK_FMT::kDiamond},
    {"dot", _XLS_MARK_FMT::kDowJones},
    {"none", _XLS_MARK_FMT::kNone},
    {"picture", _XLS_MARK_FMT::kSquare},
    {"plus", _XLS_MARK_FMT::kPlus},
    {"square", _XLS_MARK_FMT::kSquare},
    {"star", _XLS_MARK_FMT::kStar},
    {"triangle", _XLS_MARK_FMT::kTriangle},
    {"x", _XLS_MARK_FMT::kX},
};

}  // namespace

_XML_Prog_Hcy* _C_Marker_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!marker_) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_size) && cv::HasVal(tag)) {
    // Clamped in points first and then scaled: 5 gives 100 twips, while 1 is raised to 2 and gives
    // 40.
    marker_->size = cv::IntIn(tag, 2, 72) * 20;  // points to twips
  } else if (tag->IsTag(c_c_symbol)) {
    for (const MarkerSymbol& s : kSymbols) {
      if (!cv::IsVal(tag, s.name)) continue;
      marker_->marker_type = s.type;
      // A named symbol ends the automatic marker, but its colours stay automatic. The other flag
      // bits are kept.
      marker_->flags = (marker_->flags & ~_XLS_MARK_FMT::kAuto) | _XLS_MARK_FMT::kAutoColours;
    }
  } else if (tag->IsTag(c_c_spPr) && !tag->IsEmptyTag()) {
    return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
  }
  return Start_NoDefinition(tag, err);
}

void _C_Marker_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != properties_.get()) return;
  marker_->SetAreaFormat(properties_->AreaFormat());
  marker_->SetLineFormat(properties_->LineFormat());
  properties_->Close();
}

}  // namespace zq
