/*
 * Assembles a chart model step by step, with one error slot passed to the model calls. Series and
 * Bubbles write their numbers into the chart's cache at once, while Categories and XValues are
 * only held until Build copies them to each series. Title, Format and Secondary act on the last
 * series, so each has to follow the Series call it is meant for.
 */
#include "chart_builder.h"

#include <cmath>
#include <span>

namespace zq::testing {

// Makes the primary group, passing 0 where Secondary passes 1 for its group and chart format. The
// type goes into the format, the format into the group, and the group into the chart.
ChartBuilder::ChartBuilder(Ref<_XLS_CHART_TYPE> type, void* app) : app_(app) {
  chart_ = _XLS_CHART::New(app_, 0, &err_);
  Ref<_XLS_AXIS_GROUP> group = _XLS_AXIS_GROUP::New(app_, 0, &err_);
  group->SetAxis(_XLS_AXIS_GROUP::kCategoryAxis, _XLS_AXIS::New(app_, _XLS_AXIS::kCategory, &err_).get());
  Ref<_XLS_AXIS> value = _XLS_AXIS::New(app_, _XLS_AXIS::kValue, &err_);
  value->SetValueRange(_XLS_VALUERANGE::New(app_, &err_).get());
  group->SetAxis(_XLS_AXIS_GROUP::kValueAxis, value.get());
  Ref<_XLS_CHARTFORMAT> format = _XLS_CHARTFORMAT::New(app_, 0, 0, &err_);
  format->SetType(type.get());
  group->AddFormat(format.get(), &err_);
  chart_->SetAxisGroup(group.get());
  chart_->SetPosition(0, 0, 400, 300);
}

void ChartBuilder::Cache(int kind, int series, const std::vector<double>& values) {
  // The count includes blank points, so later ones keep their places: {1, NaN, 3} sets a count of
  // 3 and adds cells at 0 and 2.
  chart_->Cells().SetCount(kind, series, static_cast<int>(values.size()), &err_);
  for (size_t p = 0; p < values.size(); ++p) {
    if (std::isnan(values[p])) continue;
    ChartCell cell;
    cell.kind = CELL_NUMBER;
    cell.number = values[p];
    chart_->AddCell(kind, series, static_cast<int>(p), cell, &err_);
  }
}

// Numeric x values win over labels when both were given. With neither, no categories are cached.
void ChartBuilder::CacheCategories(int series) {
  if (!x_values_.empty()) return Cache(CHART_CELLS_CATEGORIES, series, x_values_);
  if (labels_.empty()) return;
  chart_->Cells().SetCount(CHART_CELLS_CATEGORIES, series, static_cast<int>(labels_.size()), &err_);
  for (size_t p = 0; p < labels_.size(); ++p) {
    // Views the label's UTF-16 units in place; labels_ stays unchanged while the span is in use.
    std::span<const uint16_t> units(reinterpret_cast<const uint16_t*>(labels_[p].data()), labels_[p].size());
    ChartCell cell;
    cell.kind = CELL_TEXT;
    // The text is first added to the chart's cells, and the cell holds what AddText returns.
    cell.text = chart_->Cells().AddText(_X_STRING::New(app_, units, &err_), &err_);
    chart_->AddCell(CHART_CELLS_CATEGORIES, series, static_cast<int>(p), cell, &err_);
  }
}

ChartBuilder& ChartBuilder::Series(std::vector<double> values) {
  const int n = static_cast<int>(values.size());
  // Read before NewSeries, while the count still equals the index the new series will get.
  const int index = chart_->SeriesCount();
  chart_->NewSeries(1, 1, n, n, 1, 0, &err_);
  Cache(CHART_CELLS_VALUES, index, values);
  return *this;
}

// Replaces any earlier labels. Series added after this call get them too, since the copying waits
// for Build.
ChartBuilder& ChartBuilder::Categories(std::vector<std::u16string> labels) {
  labels_ = std::move(labels);
  return *this;
}

ChartBuilder& ChartBuilder::XValues(std::vector<double> values) {
  x_values_ = std::move(values);
  return *this;
}

ChartBuilder& ChartBuilder::Bubbles(int series, std::vector<double> sizes) {
  // The series keeps its own bubble count beside the cached sizes, so both are set here.
  if (_XLS_SERIES* s = chart_->SeriesAt(series)) s->bubble_count = static_cast<int>(sizes.size());
  Cache(CHART_CELLS_BUBBLES, series, sizes);
  return *this;
}

ChartBuilder& ChartBuilder::Title(const char* title) {
  if (_XLS_SERIES* s = chart_->SeriesAt(chart_->SeriesCount() - 1))
    s->SetString(_X_STRING::FromAscii(app_, title, &err_).get());
  return *this;
}

ChartBuilder& ChartBuilder::ThreeD(Ref<_XLS_3D> view) {
  primary()->Set3D(view.get(), 0);
  return *this;
}

// Affects the first chart format of the primary group only, not the one Secondary makes.
ChartBuilder& ChartBuilder::Varied() {
  if (_XLS_CHARTFORMAT* f = primary()->FormatAt(0)) f->varied = 1;
  return *this;
}

ChartBuilder& ChartBuilder::WithLegend() {
  primary()->SetLegend(_XLS_LEGEND::New(app_, &err_).get(), 0);
  return *this;
}

// Writes the indices into the object passed in, so use a separate format object for each call.
ChartBuilder& ChartBuilder::Format(int point, Ref<_XLS_DATA_FMT> format) {
  const int index = chart_->SeriesCount() - 1;
  if (_XLS_SERIES* s = chart_->SeriesAt(index)) {
    format->point_index = point;
    format->series_index = index;
    s->SetDataFormat(format.get(), &err_);
  }
  return *this;
}

// Only the last series moves to the new group; with three series, the one at index 2 does.
ChartBuilder& ChartBuilder::Secondary(Ref<_XLS_CHART_TYPE> type) {
  Ref<_XLS_AXIS_GROUP> group = _XLS_AXIS_GROUP::New(app_, 1, &err_);
  group->SetAxis(_XLS_AXIS_GROUP::kCategoryAxis, _XLS_AXIS::New(app_, _XLS_AXIS::kCategory, &err_).get());
  Ref<_XLS_AXIS> value = _XLS_AXIS::New(app_, _XLS_AXIS::kValue, &err_);
  value->SetValueRange(_XLS_VALUERANGE::New(app_, &err_).get());
  group->SetAxis(_XLS_AXIS_GROUP::kValueAxis, value.get());
  Ref<_XLS_CHARTFORMAT> format = _XLS_CHARTFORMAT::New(app_, 1, 0, &err_);
  format->SetType(type.get());
  group->AddFormat(format.get(), &err_);
  chart_->SetAxisGroup(group.get());
  chart_->axes_used = 2;
  if (_XLS_SERIES* s = chart_->SeriesAt(chart_->SeriesCount() - 1)) s->group_index = 1;
  return *this;
}

// Categories reach the cache only here, so a test that takes chart() without calling Build sees
// none. The result is null if the error slot is nonzero at the end.
Ref<_XLS_CHART> ChartBuilder::Build() {
  for (int s = 0; s < chart_->SeriesCount(); ++s) CacheCategories(s);
  return err_ ? nullptr : chart_;
}

}  // namespace zq::testing
