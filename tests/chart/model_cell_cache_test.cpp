// The chart's own cache keeps cells by (kind, series, point) with the declared counts.
#include <gtest/gtest.h>

#include <cmath>

#include "base/limits.h"
#include "chart/model/chart.h"
#include "support/chart_builder.h"

namespace zq {
namespace {

ChartCell Number(double v) {
  ChartCell c;
  c.kind = CELL_NUMBER;
  c.number = v;
  return c;
}

TEST(ChartCellCache, KeepsEachSeriesApartWhateverTheShapeOfTheBlock) {
  // One category and three series: a block one point tall, which a reader of shapes would take
  // for one series of three points.
  int err = 0;
  Ref<_XLS_CHART> chart = _XLS_CHART::New(nullptr, 0, &err);
  for (int s = 0; s < 3; ++s) {
    ASSERT_TRUE(chart->Cells().SetCount(CHART_CELLS_VALUES, s, 1, &err));
    chart->AddCell(CHART_CELLS_VALUES, s, 0, Number(10.0 * (s + 1)), &err);
    ASSERT_EQ(err, 0);
  }
  EXPECT_EQ(chart->Cells().SeriesCount(CHART_CELLS_VALUES), 3);
  for (int s = 0; s < 3; ++s) {
    ASSERT_NE(chart->FindCell(CHART_CELLS_VALUES, s, 0), nullptr) << s;
    EXPECT_EQ(chart->FindCell(CHART_CELLS_VALUES, s, 0)->number, 10.0 * (s + 1));
    EXPECT_EQ(chart->Cells().Count(CHART_CELLS_VALUES, s), 1);
  }
  // Leading blanks keep the count: the last points are not cut off.
  chart->Cells().SetCount(CHART_CELLS_CATEGORIES, 0, 4, &err);
  chart->AddCell(CHART_CELLS_CATEGORIES, 0, 3, Number(7), &err);
  EXPECT_EQ(chart->Cells().Count(CHART_CELLS_CATEGORIES, 0), 4);
  EXPECT_EQ(chart->FindCell(CHART_CELLS_CATEGORIES, 0, 0), nullptr);
  EXPECT_EQ(chart->FindCell(CHART_CELLS_CATEGORIES, 0, 3)->number, 7);
}

TEST(ChartCellCache, DropsCellsThatCannotBeDrawnAndRefusesUnknownKinds) {
  struct Case {
    int kind, series, point;
    int status;  // of AddCell
    bool kept;
  } cases[] = {
      {1, 0, 0, 0, true},
      {-1, 1, 2, 0, true},  // the readers' word for values
      {3, 0, 1, 0, true},
      {0, 0, 0, ERR_FAILED, false},
      {4, 0, 0, ERR_FAILED, false},
      {1, -1, 0, 0, false},
      {1, 0, -5, 0, false},
      {1, 0, limits::kChartPoints, 0, false},
      {1, limits::kChartSeries, 0, 0, false},
      {2, 0, 9, 0, false},  // past the declared count of 5
  };
  int err = 0;
  Ref<_XLS_CHART> chart = _XLS_CHART::New(nullptr, 0, &err);
  chart->Cells().SetCount(CHART_CELLS_CATEGORIES, 0, 5, &err);
  for (const Case& c : cases) {
    chart->AddCell(c.kind, c.series, c.point, Number(1), &err);
    EXPECT_EQ(err, c.status) << c.kind << " " << c.series << " " << c.point;
    // Kind -1 stores values; a lookup names the kind itself.
    const int kind = c.kind == -1 ? CHART_CELLS_VALUES : c.kind;
    EXPECT_EQ(chart->FindCell(kind, c.series, c.point) != nullptr, c.kept)
        << c.kind << " " << c.series << " " << c.point;
  }
  EXPECT_EQ(chart->FindCell(-1, 1, 2), nullptr);
}

TEST(ChartCellCache, CapsDeclaredCountsAndTheCellsKept) {
  int err = 0;
  Owned<ChartCellCache> cache = ChartCellCache::New(nullptr, &err);
  cache->SetCount(CHART_CELLS_VALUES, 0, INT32_MAX, &err);
  EXPECT_EQ(cache->Count(CHART_CELLS_VALUES, 0), limits::kChartPoints);
  cache->SetCount(CHART_CELLS_VALUES, 1, -3, &err);
  EXPECT_EQ(cache->Count(CHART_CELLS_VALUES, 1), 0);
  // A far point in every series would allocate without end; the chart keeps what fits.
  int kept = 0;
  for (int s = 2; s < 40 && !err; ++s)
    kept += cache->Put(CHART_CELLS_VALUES, s, limits::kChartPoints - 1, Number(1), &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(kept, static_cast<int>(limits::kChartCachedCells / limits::kChartPoints));
}

TEST(ChartCellCache, TextsOfCategoryCells) {
  int err = 0;
  Ref<_XLS_CHART> chart =
      testing::ChartBuilder(_XLS_BAR::New(nullptr, &err)).Series({1, 2}).Categories({u"Q1", u"Q2"}).Build();
  ASSERT_TRUE(chart);
  const _X_STRING* q2 = chart->Cells().Text(CHART_CELLS_CATEGORIES, 0, 1);
  ASSERT_NE(q2, nullptr);
  const uint16_t want[] = {'Q', '2'};
  EXPECT_TRUE(q2->SameText(want));
  EXPECT_EQ(chart->Cells().Text(CHART_CELLS_VALUES, 0, 1), nullptr);  // a number has no text
}

}  // namespace
}  // namespace zq
