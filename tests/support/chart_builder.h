// Builds charts in code for tests: one primary axis group with a category and a value axis and
// one chart group of the given type, and series whose values, categories and bubble sizes lie
// in the chart's own cache, stored by (kind, series, point) as the readers store them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "chart/model/chart.h"

namespace zq::testing {

class ChartBuilder {
 public:
  /// A chart of `type` (a `_XLS_CHART_TYPE` made by the test).
  explicit ChartBuilder(Ref<_XLS_CHART_TYPE> type, void* app = nullptr);

  /// A series with these values; NaN leaves a point blank.
  ChartBuilder& Series(std::vector<double> values);
  /// Category labels, cached for every series.
  ChartBuilder& Categories(std::vector<std::u16string> labels);
  /// Numeric categories (scatter x values), cached for every series.
  ChartBuilder& XValues(std::vector<double> values);
  ChartBuilder& Bubbles(int series, std::vector<double> sizes);
  /// A literal title for the last series.
  ChartBuilder& Title(const char* title);
  ChartBuilder& ThreeD(Ref<_XLS_3D> view);
  ChartBuilder& Varied();
  ChartBuilder& WithLegend();
  /// A format for point `point` of the last series (-1 the whole series).
  ChartBuilder& Format(int point, Ref<_XLS_DATA_FMT> format);
  /// A second axis group with its own chart group of `type`; the last series goes to it.
  ChartBuilder& Secondary(Ref<_XLS_CHART_TYPE> type);

  _XLS_CHART* chart() const { return chart_.get(); }
  _XLS_AXIS_GROUP* primary() const { return chart_->primary_group.get(); }
  Ref<_XLS_CHART> Build();

 private:
  void Cache(int kind, int series, const std::vector<double>& values);
  void CacheCategories(int series);

  void* app_;
  int err_ = 0;
  Ref<_XLS_CHART> chart_;
  std::vector<std::u16string> labels_;
  std::vector<double> x_values_;
};

}  // namespace zq::testing
