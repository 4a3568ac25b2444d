/*
 * Reads a c:ser element: its name, its categories and values, and its formats. Cached points are
 * first collected with their indexes in a data reference handler, then copied into the chart's
 * cell cache under the series index, or searched for the first text when they name the series.
 * References to sheet cells are not followed; only the points stored in the part count. The series
 * index is the chart's series count at Begin and the series joins the chart only in End, so series
 * must be read one after another.
 */
#include <algorithm>

#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/chart_names.h"
#include "chart/ooxml/chart_values.h"
#include "sheet/model/x_string.h"

namespace zq {

using namespace _CHART_CStr;
namespace cv = chart_value;

Ref<_X_STRING> XStringFromUtf8(void* app, std::string_view text, int* err) {
  *err = ERR_OK;
  // Null with status 0 means there is no text. Callers must test both the status and the pointer.
  if (text.empty()) return nullptr;
  Owned<_UNI_STR> units = _UNI_STR::New(app, err);
  if (*err) return nullptr;
  AppendUtf8(units.get(),
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err);
  if (*err) return nullptr;
  // The length is counted in UTF-16 units, not bytes: a text of one "é" has two bytes but one
  // unit.
  return _X_STRING::New(app, std::span<const uint16_t>(units->Units(), static_cast<size_t>(units->Length())),
                        err);
}

// ---- cached points: "c:numRef", "c:strRef", "c:numLit", "c:strLit"

void _C_DataRef_Hcy::Begin(_XML_Element_Tag* tag, int* err) {
  Close();
  // The outer element alone decides how points are stored, as texts or as numbers; the cache
  // element inside is not asked.
  strings_ = tag->IsTag(c_c_strRef) || tag->IsTag(c_c_strLit) || tag->IsTag(c_c_multiLvlStrRef);
}

void _C_DataRef_Hcy::Close() {
  points_.Clear();
  // A count of -1 means that none was declared, and last_ at -1 makes a first point without an
  // index number 0.
  count_ = last_ = -1;
  level_read_ = false;
}

_XML_Prog_Hcy* _C_DataRef_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsEmptyTag() &&
      (tag->IsTag(c_c_numCache) || tag->IsTag(c_c_strCache) || tag->IsTag(c_c_multiLvlStrCache)))
    return Begin_Child(PrepareNested(app(), &nested_[kCache], this, kCache, err), tag, err);
  // A literal holds its points directly.
  return ParsePoints(this, tag, err);
}

// Serves three places: a literal, where `at` is this handler, and a cache or a level, where it is
// a nested one. Skipping and starting a child must go through whichever handler is current.
_XML_Prog_Hcy* _C_DataRef_Hcy::ParsePoints(_XML_Prog_Hcy* at, _XML_Element_Tag* tag, int* err) {
  _7_Nested_Hcy* nested = at == this ? nullptr : static_cast<_7_Nested_Hcy*>(at);
  auto skip = [&]() { return nested ? nested->Skip(tag, err) : Start_NoDefinition(tag, err); };
  if (tag->IsTag(c_c_ptCount)) {
    // A negative count becomes 0, which drops the points that follow, unlike a missing count,
    // which leaves them bounded by the limit alone.
    if (cv::HasVal(tag)) count_ = std::max(cv::Int(tag), 0);
    return skip();
  }
  if (nested && tag->IsTag(c_c_lvl) && !tag->IsEmptyTag() && !level_read_) {
    // The labels of the outer levels group the inner ones; the innermost stand for the points.
    level_read_ = true;
    // Indexes start again inside the level, whatever points came before it.
    last_ = -1;
    Ref<_7_Nested_Hcy> level = PrepareNested(app(), &nested_[kLevel], this, kLevel, err);
    return level ? nested->Child(std::move(level), tag, err) : at;
  }
  if (!tag->IsTag(c_c_pt) || tag->IsEmptyTag()) return skip();
  // A point without an index follows the one before it.
  int32_t index = 0;
  // After a point with idx 3, one without idx gets 4. The sum is made in 64 bits and clamped, so
  // an idx at the largest int does not overflow.
  last_ = tag->AttrInt("idx", &index) ? index : ClampToInt(int64_t{last_} + 1);
  Ref<_7_Nested_Hcy> point = PrepareNested(app(), &nested_[kPoint], this, kPoint, err);
  if (!point) return at;
  return nested ? nested->Child(std::move(point), tag, err) : Begin_Child(std::move(point), tag, err);
}

_XML_Prog_Hcy* _C_DataRef_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (which == kCache || which == kLevel) return ParsePoints(at, tag, err);
  if (!tag->IsTag(c_c_v) || tag->IsEmptyTag()) return at->Skip(tag, err);
  if (!value_) value_ = _XML_Text_Hcy::New(app(), err);
  if (*err) return at;
  value_->Begin();
  return at->Child(value_, tag, err);
}

void _C_DataRef_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  if (child != value_.get()) return;
  // A negative index names no point; one past the declared count or the points a series may
  // hold is never drawn, so it is not kept either.
  const int bound = count_ >= 0 ? std::min(count_, limits::kChartPoints) : limits::kChartPoints;
  // With a declared count of 5, the indexes 0 to 4 are kept. The size test also stops repeated
  // indexes from growing the list past the limit.
  if (last_ < 0 || last_ >= bound || points_.Size() >= limits::kChartPoints) return;
  ChartPoint point;
  point.index = last_;
  if (strings_) {
    point.text = XStringFromUtf8(app(), value_->View(), err);
    if (*err || !point.text) return;
  } else {
    point.value = cv::Number(value_->View());
  }
  points_.Add(std::move(point), err);
  value_->Close();
}

// Picks the lowest index, not the first point in the file: points 2 and then 0 give the text of
// point 0. The pointer is borrowed from the list and is null for numeric points, so callers must
// take a reference before Close.
_X_STRING* _C_DataRef_Hcy::FirstText() const {
  const ChartPoint* first = nullptr;
  for (const ChartPoint& p : points_)
    if (!first || p.index < first->index) first = &p;
  return first ? first->text.get() : nullptr;
}

// ---- values and categories

void _S_Values_Hcy::Begin(_XLS_CHART* chart, int kind, int series, int* err) {
  if (!chart) return Fail(err, ERR_BAD_ARGUMENT);
  chart_ = chart;
  kind_ = kind;
  series_ = series;
}

_XML_Prog_Hcy* _S_Values_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const bool numbers = tag->IsTag(c_c_numRef) || tag->IsTag(c_c_numLit);
  // Values are numbers; categories may be texts too, of one level or of several.
  const bool texts = kind_ == CHART_CELLS_CATEGORIES &&
                     (tag->IsTag(c_c_strRef) || tag->IsTag(c_c_strLit) || tag->IsTag(c_c_multiLvlStrRef));
  if ((!numbers && !texts) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  return StartChild(&data_, tag, err, [&](_C_DataRef_Hcy* h) { h->Begin(tag, err); });
}

void _S_Values_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != data_.get()) return;
  ChartCellCache& cells = chart_->Cells();
  // The declared count bounds the points; without one the points say how many there are.
  const int count = data_->Count();
  // The count is passed on even if no point was cached, so the cache still learns the declared
  // length.
  if (count >= 0) cells.SetCount(kind_, series_, count, err);
  for (const ChartPoint& p : data_->Points()) {
    // Checked again because a count that stands after the points in the part could not bound them
    // while they were read.
    if (*err || (count >= 0 && p.index >= count)) continue;
    ChartCell cell;
    if (p.text) {
      cell.text = cells.AddText(p.text, err);
      if (*err) break;
      cell.kind = CELL_TEXT;
    } else {
      cell.number = p.value;
      cell.kind = CELL_NUMBER;
    }
    cells.Put(kind_, series_, p.index, cell, err);
  }
  data_->Close();
}

// ---- the series name

_XML_Prog_Hcy* _S_Text_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_strRef))
    return StartChild(&reference_, tag, err, [&](_C_DataRef_Hcy* h) { h->Begin(tag, err); });
  if (tag->IsTag(c_c_v)) {
    if (!value_) value_ = _XML_Text_Hcy::New(app(), err);
    if (*err) return this;
    value_->Begin();
    return Begin_Child(value_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _S_Text_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == value_.get()) {
    Ref<_X_STRING> name = XStringFromUtf8(app(), value_->View(), err);
    // An empty text gives null and leaves an earlier name in place.
    if (name) name_ = std::move(name);
    value_->Close();
  } else if (child == reference_.get()) {
    if (_X_STRING* first = reference_->FirstText()) name_ = Ref<_X_STRING>(first);
    reference_->Close();
  }
}

// ---- "c:ser"

void _C_Series_Hcy::Close() {
  series_.reset();
  format_.reset();
  chart_ = nullptr;
}

void _C_Series_Hcy::Begin(_XLS_CHART* chart, int group, int* err) {
  Close();
  if (!chart) return Fail(err, ERR_BAD_ARGUMENT);
  chart_ = chart;
  series_ = _XLS_SERIES::New(app(), err);
  if (*err) return;
  format_ = _XLS_DATA_FMT::New(app(), err);
  if (*err) return;
  // This is the index the series will have once End adds it; cells and data formats are filed
  // under it meanwhile.
  index_ = chart->SeriesCount();
  series_->group_index = group;
  format_->series_index = index_;
  series_->SetDataFormat(format_.get(), err);
}

_XML_Prog_Hcy* _C_Series_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!series_) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_idx)) {
    // This number is kept apart from index_, which follows reading order. Anything below -1 is
    // held at -1.
    if (cv::HasVal(tag)) format_->series_number = std::max(cv::Int(tag), -1);
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_cat) || tag->IsTag(c_c_xVal))
    return StartChild(&values_, tag, err,
                      [&](_S_Values_Hcy* h) { h->Begin(chart_, CHART_CELLS_CATEGORIES, index_, err); });
  if (tag->IsTag(c_c_val) || tag->IsTag(c_c_yVal))
    return StartChild(&values_, tag, err,
                      [&](_S_Values_Hcy* h) { h->Begin(chart_, CHART_CELLS_VALUES, index_, err); });
  if (tag->IsTag(c_c_tx)) return StartChild(&name_, tag, err, [&](_S_Text_Hcy* h) { h->Begin(err); });
  // Format elements are shared with data points, so the common code gets the tag first; null means
  // that it was not one of them.
  if (_XML_Prog_Hcy* part = StartFormatPart(tag, err)) return part;
  if (tag->IsTag(c_c_dPt)) return StartChild(&point_, tag, err, [&](_C_Data_Hcy* h) { h->Begin(err); });
  return Start_NoDefinition(tag, err);
}

void _C_Series_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (TakeFormatPart(child)) return;
  if (child == point_.get()) {
    if (_XLS_DATA_FMT* point = point_->Format()) {
      point->series_index = index_;
      // A point copies the number its series has at this moment, so c:idx has to be read before
      // the points.
      point->series_number = format_->series_number;
      series_->SetDataFormat(point, err);
    }
    point_->Close();
  } else if (child == name_.get()) {
    if (name_->Name()) series_->SetString(name_->Name());
    name_->Close();
  } else if (child == values_.get()) {
    // Nothing to take over: the cells went into the chart when the data reference ended.
    values_->Close();
  }
}

void _C_Series_Hcy::End(int* err) {
  // A series whose Begin failed early has no series_ and is not added.
  if (series_ && chart_) chart_->AddSeries(series_.get(), err);
}

}  // namespace zq
