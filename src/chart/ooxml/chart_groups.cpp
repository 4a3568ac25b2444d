/*
 * Reads one chart group, such as c:barChart or c:lineChart, into an _XLS_CHARTFORMAT. Begin looks
 * the tag up in a table to make the type record and, for 3D kinds, a view. Parse then starts child
 * handlers for series, lines, bars, splits and bands, and leaves the rest to Parse_Setting, which
 * checks the type before it touches a type-specific field. Update_Child stores the children's
 * results and collects the series formats, because End has to write the bar shape into each of
 * them. Axis ids are only gathered here, for the caller to read through AxisIds.
 */
#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/chart_names.h"
#include "chart/ooxml/chart_values.h"

namespace zq {

using namespace _CHART_CStr;
namespace cv = chart_value;

namespace {

/// The chart kinds: the type record each makes and whether it is 3D.
enum class Kind {
  kArea,
  kBar,
  kBubble,
  kDoughnut,
  kLine,
  kOfPie,
  kPie,
  kRadar,
  kScatter,
  kSurface,
  kFlatSurface
};
// One row per element name. Several names can lead to one kind: a stock chart is read as a line
// chart, and the 3D and flat forms of a bar differ only in three_d.
struct ChartKind {
  std::string_view name;
  Kind kind;
  bool three_d;
};
constexpr ChartKind kKinds[] = {
    {c_c_area3DChart, Kind::kArea, true},       {c_c_areaChart, Kind::kArea, false},
    {c_c_bar3DChart, Kind::kBar, true},         {c_c_barChart, Kind::kBar, false},
    {c_c_bubbleChart, Kind::kBubble, false},    {c_c_doughnutChart, Kind::kDoughnut, false},
    {c_c_line3DChart, Kind::kLine, true},       {c_c_lineChart, Kind::kLine, false},
    {c_c_ofPieChart, Kind::kOfPie, false},      {c_c_pie3DChart, Kind::kPie, true},
    {c_c_pieChart, Kind::kPie, false},          {c_c_radarChart, Kind::kRadar, false},
    {c_c_scatterChart, Kind::kScatter, false},  {c_c_stockChart, Kind::kLine, false},
    {c_c_surface3DChart, Kind::kSurface, true}, {c_c_surfaceChart, Kind::kFlatSurface, true},
};

// The result points into the constant table, so it stays valid and nobody owns it. Null means that
// the tag is no chart kind.
const ChartKind* FindKind(const _XML_Element_Tag* tag) {
  for (const ChartKind& k : kKinds)
    if (tag->IsTag(k.name)) return &k;
  return nullptr;
}

Ref<_XLS_CHART_TYPE> NewType(void* app, Kind kind, int* err) {
  switch (kind) {
    case Kind::kArea:
      return _XLS_AREA::New(app, err);
    case Kind::kBar:
      return _XLS_BAR::New(app, err);
    case Kind::kBubble:
      // A bubble chart is a scatter record made with other arguments, which is why the bubble
      // settings further down are stored through the scatter pointer.
      return _XLS_SCATTER::New(app, 100, 1, 1, err);
    case Kind::kDoughnut:
      // A doughnut is likewise a pie record, so c:holeSize is written to a pie.
      return _XLS_PIE::New(app, 0, 50, 2, err);
    case Kind::kLine:
      return _XLS_LINE::New(app, err);
    case Kind::kOfPie:
      return _XLS_BOPPOP::New(app, err);
    case Kind::kPie:
      return _XLS_PIE::New(app, err);
    case Kind::kRadar:
      return _XLS_RADAR::New(app, err);
    case Kind::kScatter:
      return _XLS_SCATTER::New(app, err);
    case Kind::kSurface:
    case Kind::kFlatSurface:
      return _XLS_SURFACE::New(app, err);
  }
  return nullptr;
}

/// "c:shape" of 3D bars: riser 1 round, taper 1 pointed.
struct BarShape {
  std::string_view name;
  int riser, taper;
};
// Cones and pyramids cut off at the maximum are read as the plain pointed shapes.
constexpr BarShape kBarShapes[] = {{"box", 0, 0},      {"cone", 1, 1},    {"coneToMax", 1, 1},
                                   {"cylinder", 1, 0}, {"pyramid", 0, 1}, {"pyramidToMax", 0, 1}};

}  // namespace

// Uses the same lookup as Create_ChartFormat, so a tag accepted here will not fail there for an
// unknown kind.
bool _ChartFormat_Hcy::IsChartKind(const _XML_Element_Tag* tag) { return FindKind(tag) != nullptr; }

void _ChartFormat_Hcy::Close() {
  format_.reset();
  chart_ = nullptr;
  // -1 marks a free id slot, and in the next line a bar shape that was not given. The shape needs
  // it because 0 is a real value for a box.
  axis_ids_[0] = axis_ids_[1] = axis_ids_[2] = -1;
  riser_ = taper_ = -1;
  formats_.Clear();
}

void _ChartFormat_Hcy::Begin(_XLS_CHART* chart, int index, _XML_Element_Tag* tag, int* err) {
  Close();
  if (!chart) return Fail(err, ERR_BAD_ARGUMENT);
  chart_ = chart;
  format_ = _XLS_CHARTFORMAT::New(app(), err);
  if (*err) return;
  // The index is also passed to each series as its group number when Parse starts one.
  format_->draw_order = index;
  Create_ChartFormat(tag, err);
}

void _ChartFormat_Hcy::Create_ChartFormat(_XML_Element_Tag* tag, int* err) {
  const ChartKind* kind = FindKind(tag);
  if (!kind) return Fail(err, ERR_FAILED);
  Ref<_XLS_CHART_TYPE> type = NewType(app(), kind->kind, err);
  if (*err) return;
  format_->SetType(type.get());
  // Flat kinds get no view record, and c:gapDepth is then ignored for them.
  if (!kind->three_d) return;
  Ref<_XLS_3D> view = _XLS_3D::New(app(), err);
  if (*err) return;
  if (kind->kind == Kind::kFlatSurface) {
    // A contour chart is a surface seen from straight above.
    view->rotation = 0;
    view->elevation = 90;
    view->distance = 0;
  }
  format_->Set3D(view.get());
}

// Gives CHART_TYPE_NONE while there is no format or no type, so the comparisons in Parse_Setting
// fail without a null check of their own.
int _ChartFormat_Hcy::TypeId() const {
  return format_ && format_->type ? format_->type->Type() : CHART_TYPE_NONE;
}

// Makes the group's data format on first need, so markers, smoothing and 3D bubbles all change the
// same record. Returns null only when making it failed; format_ must exist.
_XLS_DATA_FMT* _ChartFormat_Hcy::Use_DataFormat(int* err) {
  if (!format_->data_format) {
    Ref<_XLS_DATA_FMT> data = _XLS_DATA_FMT::New(app(), err);
    if (*err) return nullptr;
    format_->SetDataFormat(data.get());
  }
  return format_->data_format.get();
}

void _ChartFormat_Hcy::Use_Marker(int* err) {
  _XLS_DATA_FMT* data = Use_DataFormat(err);
  // A marker format that is already there is kept, so asking twice, for example through c:marker
  // and c:scatterStyle, changes nothing.
  if (!data || data->marker_format) return;
  Ref<_XLS_MARK_FMT> marker = _XLS_MARK_FMT::New(app(), err);
  if (!*err) data->SetMarkerFormat(marker.get());
}

void _ChartFormat_Hcy::Use_Smooth(int* err) {
  _XLS_DATA_FMT* data = Use_DataFormat(err);
  if (!data) return;
  // The series format holds other flags as well, such as the 3D bubbles, so it is made only if
  // absent and the smooth bit is added to what it has.
  if (!data->ser_fmt) {
    Ref<_XLS_SERFMT> serfmt = _XLS_SERFMT::New(app(), err);
    if (*err) return;
    data->SetSerFmt(serfmt.get());
  }
  data->ser_fmt->flags |= _XLS_SERFMT::kSmooth;
}

/// The group-wide settings; false for an element that is not one.
bool _ChartFormat_Hcy::Parse_Setting(_XML_Element_Tag* tag, int* err) {
  _XLS_CHART_TYPE* type = format_->type.get();
  const int id = TypeId();
  // Each pointer is set only when the record really is of that type, which makes the casts valid.
  // A setting that does not belong to the group finds a null pointer and is ignored: c:gapWidth in
  // a line chart has neither a bar nor a boppop to go to.
  _XLS_BAR* bar = id == CHART_TYPE_BAR ? static_cast<_XLS_BAR*>(type) : nullptr;
  _XLS_PIE* pie = id == CHART_TYPE_PIE ? static_cast<_XLS_PIE*>(type) : nullptr;
  _XLS_BOPPOP* boppop = id == CHART_TYPE_BOPPOP ? static_cast<_XLS_BOPPOP*>(type) : nullptr;
  _XLS_SCATTER* scatter = id == CHART_TYPE_SCATTER ? static_cast<_XLS_SCATTER*>(type) : nullptr;
  const bool has = cv::HasVal(tag);

  if (tag->IsTag(c_c_axId)) {
    // Ids fill the slots in file order. With 111 and 222 read, the slots hold 111, 222 and -1; a
    // fourth id finds no free slot and is dropped.
    for (int& slot : axis_ids_) {
      if (slot != -1) continue;
      slot = cv::Int(tag);
      break;
    }
  } else if (tag->IsTag(c_c_barDir)) {
    if (bar && has) bar->transposed = cv::IsVal(tag, "bar");
  } else if (tag->IsTag(c_c_gapDepth)) {
    if (format_->three_d && has) format_->three_d->gap = cv::IntIn(tag, 0, 500);
  } else if (tag->IsTag(c_c_gapWidth)) {
    if (bar && has) bar->gap = cv::IntIn(tag, 0, 500);
    if (boppop && has) boppop->gap = cv::IntIn(tag, 0, 500);
  } else if (tag->IsTag(c_c_grouping)) {
    const bool stacked = cv::IsVal(tag, "stacked"), percent = cv::IsVal(tag, "percentStacked");
    const bool plain = cv::IsVal(tag, "standard") || (bar && cv::IsVal(tag, "clustered"));
    // An unknown grouping leaves before anything is cleared, so the earlier state survives.
    // "clustered" counts as known only for bars.
    if (!stacked && !percent && !plain) return true;
    if (bar) {
      bar->stacked = stacked || percent;
      bar->percent = percent;
    } else if (id == CHART_TYPE_LINE || id == CHART_TYPE_AREA) {
      int& flags =
          id == CHART_TYPE_LINE ? static_cast<_XLS_LINE*>(type)->flags : static_cast<_XLS_AREA*>(type)->flags;
      // Both bits are cleared first, so that a plain grouping removes stacking. "percentStacked"
      // then sets both bits, since a percent chart is also stacked, and "stacked" sets only the
      // first.
      flags &= ~(_XLS_LINE::kStacked | _XLS_LINE::kPercent);
      if (stacked || percent) flags |= _XLS_LINE::kStacked;
      if (percent) flags |= _XLS_LINE::kPercent;
    }
  } else if (tag->IsTag(c_c_overlap)) {
    // The model counts overlap with the opposite sign: 100 in the file, bars fully covering each
    // other, is stored as -100, and a gap of -50 as 50.
    if (bar && has) bar->overlap = -cv::IntIn(tag, -100, 100);
  } else if (tag->IsTag(c_c_shape)) {
    for (const BarShape& s : kBarShapes) {
      if (!bar || !cv::IsVal(tag, s.name)) continue;
      // Only noted here, as the shape belongs in the series formats and End writes it there. Both
      // values are set together, so they are either both -1 or both given.
      riser_ = s.riser;
      taper_ = s.taper;
    }
  } else if (tag->IsTag(c_c_varyColors)) {
    format_->varied = cv::Bool(tag);
  } else if (tag->IsTag(c_c_bubble3D)) {
    if (!type) return true;
    _XLS_DATA_FMT* data = Use_DataFormat(err);
    if (!data) return true;
    if (!data->ser_fmt) {
      Ref<_XLS_SERFMT> serfmt = _XLS_SERFMT::New(app(), err);
      if (*err) return true;
      data->SetSerFmt(serfmt.get());
    }
    if (cv::Bool(tag)) {
      data->ser_fmt->flags |= _XLS_SERFMT::k3DBubbles;
    } else {
      // An explicit false clears the bit, where c:marker and c:smooth with false leave the format
      // alone.
      data->ser_fmt->flags &= ~_XLS_SERFMT::k3DBubbles;
    }
  } else if (tag->IsTag(c_c_bubbleScale)) {
    if (scatter && has) scatter->bubble_scale = cv::IntIn(tag, 0, 300);
  } else if (tag->IsTag(c_c_showNegBubbles)) {
    if (scatter) scatter->show_negative_bubbles = cv::Bool(tag);
  } else if (tag->IsTag(c_c_firstSliceAng)) {
    if (pie && has) pie->first_angle = cv::IntIn(tag, 0, 360);
  } else if (tag->IsTag(c_c_holeSize)) {
    if (pie && has) pie->hole_size = cv::IntIn(tag, 10, 90);
  } else if (tag->IsTag(c_c_marker)) {
    // In a group this element is a plain switch. The c:marker with a size and symbol belongs to a
    // series or point and is read by its own handler.
    if (type && cv::Bool(tag)) Use_Marker(err);
  } else if (tag->IsTag(c_c_smooth)) {
    if (type && cv::Bool(tag)) Use_Smooth(err);
  } else if (tag->IsTag(c_c_scatterStyle)) {
    if (!type) return true;
    const bool smooth = cv::IsVal(tag, "smooth") || cv::IsVal(tag, "smoothMarker");
    const bool marker =
        cv::IsVal(tag, "marker") || cv::IsVal(tag, "lineMarker") || cv::IsVal(tag, "smoothMarker");
    if (marker) Use_Marker(err);
    // "smoothMarker" asks for both, so smoothing is skipped if making the marker has already
    // failed.
    if (smooth && !*err) Use_Smooth(err);
  } else if (tag->IsTag(c_c_ofPieType)) {
    // Anything but "bar" is read as pie of pie.
    if (boppop && has) boppop->kind = cv::IsVal(tag, "bar") ? _XLS_BOPPOP::kBarOfPie : _XLS_BOPPOP::kPieOfPie;
  } else if (tag->IsTag(c_c_secondPieSize)) {
    if (boppop && has) boppop->second_size = cv::IntIn(tag, 5, 200);
  } else if (tag->IsTag(c_c_splitPos)) {
    // Taken as written; the drawer holds it to the points there are.
    if (boppop && has) boppop->split_position = cv::Int(tag);
  } else if (tag->IsTag(c_c_splitType)) {
    if (!boppop || !has) return true;
    // Unlike most settings, an unknown value here does not keep the old one but selects the
    // automatic split.
    boppop->split_type = cv::IsVal(tag, "cust")      ? _XLS_BOPPOP::kCustom
                         : cv::IsVal(tag, "percent") ? _XLS_BOPPOP::kByPercent
                         : cv::IsVal(tag, "pos")     ? _XLS_BOPPOP::kByPosition
                         : cv::IsVal(tag, "val")     ? _XLS_BOPPOP::kByValue
                                                     : 4;  // automatic
  } else if (tag->IsTag(c_c_radarStyle)) {
    if (!type) return true;
    if (cv::IsVal(tag, "marker")) Use_Marker(err);
    if (cv::IsVal(tag, "filled") && id == CHART_TYPE_RADAR) static_cast<_XLS_RADAR*>(type)->filled = 1;
  } else if (tag->IsTag(c_c_wireframe)) {
    // The model stores the reverse of the file's setting: a wireframe surface is one without fill.
    if (id == CHART_TYPE_SURFACE) static_cast<_XLS_SURFACE*>(type)->fill = !cv::Bool(tag);
  } else {
    return false;
  }
  return true;
}

_XML_Prog_Hcy* _ChartFormat_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // Past this point format_ is known to exist, which Parse_Setting and Update_Child rely on.
  if (!format_) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_ser)) {
    if (tag->IsEmptyTag()) return this;
    return StartChild(&series_, tag, err,
                      [&](_C_Series_Hcy* h) { h->Begin(chart_, format_->draw_order, err); });
  }
  const bool lines = tag->IsTag(c_c_serLines) || tag->IsTag(c_c_dropLines) || tag->IsTag(c_c_hiLowLines);
  if (lines) {
    // The slot in the chart format is 0 for drop lines, 1 for high-low lines and 2 for series
    // lines. It is kept in a member because the shared lines handler cannot tell Update_Child
    // which element it read.
    lines_kind_ = tag->IsTag(c_c_serLines) ? 2 : tag->IsTag(c_c_dropLines) ? 0 : 1;
    return StartChild(&lines_, tag, err, [&](_C_Lines_Hcy* h) { h->Begin(tag, err); });
  }
  if (tag->IsTag(c_c_upDownBars) && !tag->IsEmptyTag())
    return StartChild(&bars_, tag, err, [&](_C_UpDownBars_Hcy* h) { h->Begin(err); });
  if (tag->IsTag(c_c_custSplit) && !tag->IsEmptyTag())
    return StartChild(&split_, tag, err, [&](_C_CustomSplit_Hcy* h) { h->Begin(err); });
  if (tag->IsTag(c_c_bandFmts) && !tag->IsEmptyTag())
    return StartChild(&bands_, tag, err, [&](_C_BandFmts_Hcy* h) { h->Begin(chart_, err); });
  // The answer is not needed: a setting and an unknown element both go on to Start_NoDefinition.
  Parse_Setting(tag, err);
  return Start_NoDefinition(tag, err);
}

void _ChartFormat_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == series_.get()) {
    // The list keeps its own reference, so the format outlasts the Close of the series handler and
    // can still be changed in End.
    if (series_->Format()) formats_.Add(Ref<_XLS_DATA_FMT>(series_->Format()), err);
    series_->Close();
  } else if (child == lines_.get()) {
    format_->SetLineFormat(lines_kind_, lines_->Line());
    lines_->Close();
  } else if (child == bars_.get()) {
    // Slot 0 takes the up bars and slot 1 the down bars; either is null if the file has no such
    // element.
    format_->SetDropBar(0, bars_->UpBar());
    format_->SetDropBar(1, bars_->DownBar());
    bars_->Close();
  } else if (child == split_.get()) {
    format_->SetBopPopCustom(split_->Split());
    split_->Close();
  } else if (child == bands_.get()) {
    // Nothing is fetched, since the band handler passes its formats to the series itself in End.
    bands_->Close();
  }
}

void _ChartFormat_Hcy::End(int* err) {
  // With no shape read the series formats stay untouched, while an explicit "box" gives 0 and 0
  // and does write them. Waiting until the end lets c:shape follow the series in the file.
  if (riser_ < 0 && taper_ < 0) return;
  // The bar shape is the group's, but the drawers read it from each series.
  for (int i = 0; i < formats_.Size(); ++i) {
    // For "cylinder", riser 1 and taper 0, each series gets a true bar_shape and a false
    // bar_taper.
    formats_[i]->bar_shape = riser_ == 1;
    formats_[i]->bar_taper = taper_ == 1;
  }
}

}  // namespace zq
