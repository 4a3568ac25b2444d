/*
 * Reads the text and box parts of a chart: manual layouts, rich text, the title, the legend and
 * the data table. The layout handler serves both title and legend and gives a position only if one
 * was set, so a null position leaves placement to the layout. Title text comes either from rich
 * text, gathered run by run, or from the cached text of a reference. Each owner makes its model
 * object in Begin, fills it as elements arrive, and skips its content if that object could not be
 * made.
 */
#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/chart_names.h"
#include "chart/ooxml/chart_values.h"
#include "ooxml/xml/element.h"

namespace zq {

using namespace _CHART_CStr;
namespace cv = chart_value;

// ---- "c:layout"

void _C_Layout_Hcy::Begin(int* err) { Close(); }

void _C_Layout_Hcy::Close() {
  manual_ = false;
  for (int& v : values_) v = 0;
}

_XML_Prog_Hcy* _C_Layout_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_c_manualLayout) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  return Begin_Child(PrepareNested(app(), &nested_, this, 0, err), tag, err);
}

_XML_Prog_Hcy* _C_Layout_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  // Every layout is read as fractions of the whole chart, whatever its modes say.
  static constexpr std::string_view kNames[] = {c_c_x, c_c_y, c_c_w, c_c_h};
  for (int i = 0; i < 4; ++i) {
    if (!tag->IsTag(kNames[i]) || !cv::HasVal(tag)) continue;
    // Values outside 0 to 1 are held to that range: 0.25 gives 1050, 1.5 gives 4200 and -0.1 gives
    // 0.
    values_[i] = cv::Fraction4200(cv::Number(*cv::Val(tag)));
    if (i < 2) manual_ = true;  // a manual layout places by its corner
  }
  return at->Skip(tag, err);
}

Ref<_XLS_POS> _C_Layout_Hcy::Position(int* err) const {
  *err = ERR_OK;
  // A layout with only a width or height counts as not placed. Null with status 0 tells the caller
  // to keep the automatic position.
  if (!manual_) return nullptr;
  // A width or height of 0 (the usual form of a moved title) keeps the size that layout computes.
  return _XLS_POS::New(app(), 2, 2, values_[0], values_[1], values_[2], values_[3], err);
}

// ---- "c:rich"

void _C_RichText_Hcy::Close() {
  text_.Clear();
  // Starts false so that the first paragraph gets no line break before it.
  paragraph_ended_ = false;
}

_XML_Prog_Hcy* _C_RichText_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_a_p) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  return Begin_Child(PrepareNested(app(), &nested_[kParagraph], this, kParagraph, err), tag, err);
}

// Text is taken only along the path paragraph, run, a:t; anything else inside a paragraph is
// skipped.
_XML_Prog_Hcy* _C_RichText_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (tag->IsEmptyTag()) return at->Skip(tag, err);
  if (which == kParagraph && tag->IsTag(c_a_r))
    return at->Child(PrepareNested(app(), &nested_[kRun], this, kRun, err), tag, err);
  if (which == kRun && tag->IsTag(c_a_t)) {
    if (!run_text_) run_text_ = _XML_Text_Hcy::New(app(), err);
    if (*err) return at;
    run_text_->Begin();
    return at->Child(run_text_, tag, err);
  }
  return at->Skip(tag, err);
}

void _C_RichText_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  // An empty run returns before the line break is added, so it cannot start a line.
  if (child != run_text_.get() || run_text_->View().empty()) return;
  // Text after a paragraph's end starts a line, even when the paragraphs before held none.
  if (paragraph_ended_) text_.Add('\n', err);
  paragraph_ended_ = false;
  Owned<_UNI_STR> units = _UNI_STR::New(app(), err);
  if (*err) return;
  const std::string_view view = run_text_->View();
  AppendUtf8(units.get(),
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(view.data()), view.size()), err);
  if (!*err)
    text_.Append(std::span<const uint16_t>(units->Units(), static_cast<size_t>(units->Length())), err);
  run_text_->Close();
}

void _C_RichText_Hcy::NestedEnded(int which, int* err) {
  // The break is only noted here and added with the next text, so the last paragraph leaves no
  // trailing break.
  if (which == kParagraph) paragraph_ended_ = true;
}

// Hands the text over and empties the buffer, so a second call gives null.
Ref<_X_STRING> _C_RichText_Hcy::TakeString(int* err) {
  *err = ERR_OK;
  if (text_.Empty()) return nullptr;
  Ref<_X_STRING> s = _X_STRING::New(app(), text_.Span(), err);
  text_.Clear();
  return s;
}

// ---- "c:title"

void _C_Title_Hcy::Begin(int* err) {
  Close();
  // If this fails, text_ is null and Parse skips the title's content.
  text_ = _XLS_TEXT::New(app(), -1, err);
  if (*err) return;
  // The chart's own title: so the layout finds it among the chart's texts.
  Ref<_XLS_OBJECTLINK> link = _XLS_OBJECTLINK::New(app(), _XLS_OBJECTLINK::kChartTitle, 0, 0, err);
  // The link is set at the start, so even a title without any content is known as the chart's
  // title.
  if (!*err) text_->SetObjectLink(link.get());
}

_XML_Prog_Hcy* _C_Title_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!text_ || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_layout)) return StartChild(&layout_, tag, err, [&](_C_Layout_Hcy* h) { h->Begin(err); });
  if (tag->IsTag(c_c_tx)) return Begin_Child(PrepareNested(app(), &tx_, this, 0, err), tag, err);
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _C_Title_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (tag->IsEmptyTag()) return at->Skip(tag, err);
  // The two sources use separate handlers, and NestedChildEnded tells them apart by pointer. If
  // both appear, the later text replaces the earlier.
  if (tag->IsTag(c_c_rich)) {
    Ref<_C_RichText_Hcy> rich = PrepareChartHandler(app(), viewer_, &rich_, err);
    if (!rich) return at;
    rich->Begin(err);
    return at->Child(std::move(rich), tag, err);
  }
  if (tag->IsTag(c_c_strRef)) {
    Ref<_C_DataRef_Hcy> reference = PrepareChartHandler(app(), viewer_, &reference_, err);
    if (!reference) return at;
    reference->Begin(tag, err);
    return at->Child(std::move(reference), tag, err);
  }
  return at->Skip(tag, err);
}

void _C_Title_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  if (child == rich_.get()) {
    Ref<_X_STRING> s = rich_->TakeString(err);
    // Without text the string is left unset, which keeps the title's default.
    if (s) text_->SetString(s.get());
    rich_->Close();
  } else if (child == reference_.get()) {
    // Only the cached text is shown; the reference itself is not followed.
    if (_X_STRING* first = reference_->FirstText()) text_->SetString(first);
    reference_->Close();
  }
}

void _C_Title_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != layout_.get()) return;
  Ref<_XLS_POS> pos = layout_->Position(err);
  // Without a manual corner the title keeps the place that layout gives it.
  if (pos) text_->SetPos(pos.get());
  layout_->Close();
}

// ---- "c:legend"

namespace {

struct LegendPlace {
  std::string_view name;
  int placement;
};
// The names are the values of c:legendPos. One that is not listed changes nothing, so the
// placement the legend was made with stays.
constexpr LegendPlace kPlaces[] = {{"l", _XLS_LEGEND::kLeft},
                                   {"r", _XLS_LEGEND::kRight},
                                   {"t", _XLS_LEGEND::kTop},
                                   {"b", _XLS_LEGEND::kBottom},
                                   {"tr", _XLS_LEGEND::kCorner}};

}  // namespace

void _Legend_Hcy::Begin(int* err) {
  Close();
  legend_ = _XLS_LEGEND::New(app(), err);
}

_XML_Prog_Hcy* _Legend_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!legend_) return Start_NoDefinition(tag, err);
  // Position and overlay are tested before the check for empty tags, because they carry their
  // setting in an attribute and normally have no content.
  if (tag->IsTag(c_c_legendPos)) {
    for (const LegendPlace& p : kPlaces)
      if (cv::IsVal(tag, p.name)) legend_->placement = static_cast<uint8_t>(p.placement);
  } else if (tag->IsTag(c_c_overlay)) {
    legend_->overlay = cv::Bool(tag);
  } else if (tag->IsEmptyTag()) {
    return this;
  } else if (tag->IsTag(c_c_layout)) {
    return StartChild(&layout_, tag, err, [&](_C_Layout_Hcy* h) { h->Begin(err); });
  } else if (tag->IsTag(c_c_spPr)) {
    return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
  }
  return Start_NoDefinition(tag, err);
}

void _Legend_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == layout_.get()) {
    Ref<_XLS_POS> pos = layout_->Position(err);
    // A null position leaves the legend where its placement puts it.
    if (pos) legend_->SetPos(pos.get());
    layout_->Close();
  } else if (child == properties_.get()) {
    legend_->SetFrame(properties_->Frame());
    properties_->Close();
  }
}

// ---- "c:dTable"

void _C_DataTable_Hcy::Begin(int* err) {
  Close();
  table_ = _XLS_DAT::New(app(), err);
}

_XML_Prog_Hcy* _C_DataTable_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!table_) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_showHorzBorder)) {
    // An element without a val attribute switches its setting on, as cv::Bool reads a missing
    // value as true.
    table_->horizontal_borders = cv::Bool(tag);
  } else if (tag->IsTag(c_c_showVertBorder)) {
    table_->vertical_borders = cv::Bool(tag);
  } else if (tag->IsTag(c_c_showOutline)) {
    table_->outline_border = cv::Bool(tag);
  } else if (tag->IsTag(c_c_showKeys)) {
    table_->show_series_keys = cv::Bool(tag);
  } else if (tag->IsTag(c_c_spPr) && !tag->IsEmptyTag()) {
    return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
  }
  return Start_NoDefinition(tag, err);
}

void _C_DataTable_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != properties_.get()) return;
  // The table's borders and fill live in a legend record of the table.
  if (!table_->legend) {
    Ref<_XLS_LEGEND> legend = _XLS_LEGEND::New(app(), err);
    if (*err) return;
    table_->SetLegend(legend.get());
  }
  table_->legend->SetFrame(properties_->Frame());
  properties_->Close();
}

}  // namespace zq
