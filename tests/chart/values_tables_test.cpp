// The value tables: stacking, fractions, error bars, trend lines, categories and titles, read
// from the chart's own cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/values/category_values.h"
#include "chart/values/pie_split.h"
#include "chart/values/series_values.h"
#include "sheet/model/sheet.h"
#include "sheet/viewer/xls_viewer.h"
#include "support/chart_builder.h"

namespace zq {
namespace {

using testing::ChartBuilder;

std::u16string Text(const _X_STRING* s) {
  return s ? std::u16string(reinterpret_cast<const char16_t*>(s->Text().data()), s->Text().size())
           : u"(null)";
}

Ref<_SERIES_VALUES> Table(_XLS_CHART* chart) {
  int err = 0;
  Ref<_SERIES_VALUES> t = _SERIES_VALUES::New(nullptr, nullptr, nullptr, chart, &err);
  EXPECT_EQ(err, 0);
  return t;
}

// One point per series; each row stacks the values of three series at one point.
TEST(SeriesValues, StacksKeepOneSumPerSign) {
  struct Case {
    std::vector<double> values, stacked, starts;
  } cases[] = {
      {{5, 3, 2}, {5, 8, 10}, {0, 5, 8}},
      {{5, -3, 2}, {5, -3, 7}, {0, 0, 5}},
      {{5, 0, 3}, {5, 5, 8}, {0, 5, 5}},  // a blank cell never restarts the stack
      {{-1, -2, 4}, {-1, -3, 4}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0x2, &err));
    for (double v : c.values) b.Series({v});
    Ref<_XLS_CHART> chart = b.Build();
    Ref<_SERIES_VALUES> t = Table(chart.get());
    ASSERT_EQ(t->Type(), CHART_VALUE_STACKED);
    for (int s = 0; s < 3; ++s) {
      EXPECT_DOUBLE_EQ(t->GetValue(s, 0), c.stacked[s]) << "series " << s << " of " << c.values[0];
      EXPECT_DOUBLE_EQ(t->GetStackStart(s, 0), c.starts[s]) << "series " << s;
      EXPECT_DOUBLE_EQ(t->GetRealValue(s, 0), c.values[s]);
    }
  }
}

TEST(SeriesValues, PercentAndPieFractions) {
  int err = 0;
  Ref<_XLS_CHART> percent =
      ChartBuilder(_XLS_BAR::New(nullptr, 0, 150, 0x6, &err)).Series({1, 0}).Series({3, 0}).Build();
  Ref<_SERIES_VALUES> t = Table(percent.get());
  EXPECT_EQ(t->Type(), CHART_VALUE_PERCENT);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 0), 0.25);
  EXPECT_DOUBLE_EQ(t->GetValue(1, 0), 1.0);
  EXPECT_DOUBLE_EQ(t->GetStackStart(1, 0), 0.25);
  EXPECT_DOUBLE_EQ(t->GetValue(1, 1), 0.0);  // a point whose total is 0 keeps its values

  Ref<_XLS_CHART> pie = ChartBuilder(_XLS_PIE::New(nullptr, &err)).Series({1, -1, 2}).Build();
  t = Table(pie.get());
  EXPECT_EQ(t->Type(), CHART_VALUE_PIE);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 0), 0.25);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 1), 0.25);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 2), 0.5);
  EXPECT_DOUBLE_EQ(t->GetRealValue(0, 1), -1);

  // Two axis groups: stacking is off.
  Ref<_XLS_CHART> two = ChartBuilder(_XLS_BAR::New(nullptr, 0, 150, 0x2, &err))
                            .Series({5})
                            .Series({-3})
                            .Secondary(_XLS_LINE::New(nullptr, &err))
                            .Build();
  t = Table(two.get());
  EXPECT_EQ(t->Type(), CHART_VALUE_PLAIN);
  EXPECT_DOUBLE_EQ(t->GetValue(1, 0), -3);
}

// An error-bar series (with its own custom value) and a trend line, both children of series 1.
void AddChild(_XLS_CHART* chart, int parent, Ref<_XLS_ERRBAR> bar, std::vector<double> own) {
  int err = 0;
  _XLS_SERIES* s = chart->NewSeries(1, 1, 0, static_cast<int>(own.size()), 1, 0, &err);
  s->parent = parent;
  if (bar) s->SetErrBar(bar.get());
  const int index = chart->SeriesCount() - 1;
  chart->Cells().SetCount(CHART_CELLS_VALUES, index, static_cast<int>(own.size()), &err);
  for (size_t p = 0; p < own.size(); ++p) {
    ChartCell cell;
    cell.kind = CELL_NUMBER;
    cell.number = own[p];
    chart->AddCell(CHART_CELLS_VALUES, index, static_cast<int>(p), cell, &err);
  }
}

TEST(SeriesValues, ErrorBarsAndTrendLinesAreNotDrawnSeries) {
  int err = 0;
  ChartBuilder b(_XLS_LINE::New(nullptr, &err));
  b.Series({1, 2, 3});
  Ref<_XLS_CHART> chart = b.Build();
  AddChild(chart.get(), 1,
           _XLS_ERRBAR::New(nullptr, _XLS_ERRBAR::kYPlus, _XLS_ERRBAR::kCustom, 1, 0, 1, &err), {2});
  AddChild(chart.get(), 1, nullptr, {7, 7, 7});  // a trend line
  AddChild(chart.get(), 1,
           _XLS_ERRBAR::New(nullptr, _XLS_ERRBAR::kYMinus, _XLS_ERRBAR::kFixed, 1, 0.5, 0, &err), {});
  chart->NewSeries(1, 1, 3, 3, 1, 0, &err);
  Ref<_SERIES_VALUES> t = Table(chart.get());
  ASSERT_EQ(t->SeriesCount(), 2);
  EXPECT_EQ(t->SeriesIndex(1), 4);
  ASSERT_EQ(t->ErrorCount(), 2);
  const int plus = t->GetErrorSeriesIdx(0, 0), minus = t->GetErrorSeriesIdx(0, plus + 1);
  for (int p = 0; p < 3; ++p) {
    EXPECT_DOUBLE_EQ(t->GetErrorValue(plus, p), p + 1 + 2);
    EXPECT_DOUBLE_EQ(t->GetErrorValue(minus, p), p + 1 - 0.5);
  }
  EXPECT_EQ(t->GetErrorSeriesIdx(1, 0), -1);
  EXPECT_DOUBLE_EQ(t->maximum, 5);

  Ref<_SERIES_STRINGS> titles = _SERIES_STRINGS::New(nullptr, nullptr, nullptr, chart.get(), false, &err);
  ASSERT_EQ(titles->Count(), 2);
  EXPECT_EQ(Text(titles->At(1)), u"Series2");
}

// 5 and 3 stacked, a fixed +1 error bar on the 3: it ends one above the stack's top (9), or at
// 9/8 of the total when stacked to 100 %, also once a logarithmic axis has rescaled the table.
TEST(SeriesValues, StackedErrorBarsEndAboveTheStack) {
  struct Case {
    int flags;
    bool log;
    double top, end;
  } cases[] = {
      {0x2, false, 8, 9},
      {0x2, true, 8, 9},
      {0x6, false, 1, 9.0 / 8},
      {0x6, true, 1, 9.0 / 8},
  };
  for (const Case& c : cases) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, c.flags, &err));
    b.Series({5}).Series({3});
    Ref<_XLS_CHART> chart = b.Build();
    AddChild(chart.get(), 2,
             _XLS_ERRBAR::New(nullptr, _XLS_ERRBAR::kYPlus, _XLS_ERRBAR::kFixed, 1, 1, 0, &err), {});
    Ref<_SERIES_VALUES> t = Table(chart.get());
    if (c.log) t->MakeScaleValue(&err);
    ASSERT_EQ(t->ErrorCount(), 1);
    EXPECT_DOUBLE_EQ(t->GetValue(1, 0), c.top) << c.flags << " log " << c.log;
    EXPECT_DOUBLE_EQ(t->GetErrorValue(0, 0), c.end) << c.flags << " log " << c.log;
    EXPECT_DOUBLE_EQ(t->maximum, c.end) << c.flags << " log " << c.log;
  }
}

// On a logarithmic axis a 100 % stack counts a value it cannot show as the 1 it is drawn with, so
// 0 and 1 still end at the top of the axis (half each), not at twice it.
TEST(SeriesValues, LogarithmicFullStacksEndAtTheTop) {
  int err = 0;
  Ref<_XLS_CHART> chart =
      ChartBuilder(_XLS_BAR::New(nullptr, 0, 150, 0x6, &err)).Series({0, 2}).Series({1, 2}).Build();
  Ref<_SERIES_VALUES> t = Table(chart.get());
  t->MakeScaleValue(&err);
  ASSERT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 0), 0.5);
  EXPECT_DOUBLE_EQ(t->GetValue(1, 0), 1.0);
  EXPECT_DOUBLE_EQ(t->GetValue(1, 1), 1.0);
  EXPECT_DOUBLE_EQ(t->maximum, 1.0);
}

// Series of different lengths: the table has as many points as the longest one, so none of its
// points is lost.
TEST(SeriesValues, PointsAsManyAsTheLongestSeries) {
  int err = 0;
  Ref<_XLS_CHART> chart =
      ChartBuilder(_XLS_LINE::New(nullptr, &err)).Series({1}).Series({1, 2, 3, 4}).Build();
  Ref<_SERIES_VALUES> t = Table(chart.get());
  ASSERT_EQ(t->PointCount(), 4);
  EXPECT_DOUBLE_EQ(t->GetValue(1, 3), 4);
  EXPECT_TRUE(t->HasPoint(1, 3));
  EXPECT_FALSE(t->HasPoint(0, 1));
  EXPECT_DOUBLE_EQ(t->GetValue(0, 3), 0);
}

TEST(SeriesValues, BlankCachedPointsAreZeroAndFinal) {
  int err = 0;
  Ref<_XLS_CHART> chart = ChartBuilder(_XLS_LINE::New(nullptr, &err)).Series({1, NAN, 3}).Series({4}).Build();
  Ref<_SERIES_VALUES> t = Table(chart.get());
  EXPECT_EQ(t->PointCount(), 3);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 1), 0);
  EXPECT_DOUBLE_EQ(t->GetValue(1, 2), 0);
  EXPECT_TRUE(t->complete);  // a cache never fills in later

  // Logarithmic axes see 1 for what a logarithm cannot show, and keep the real values.
  t->MakeScaleValue(&err);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 1), 1);
  EXPECT_DOUBLE_EQ(t->GetRealValue(0, 1), 0);
}

// A chart on the first sheet whose series names cells of the second through external sheet 0.
TEST(SeriesValues, SheetCellsThroughTheExternalSheets) {
  int err = 0;
  Ref<_XLS_VIEWER> viewer = _XLS_VIEWER::New(nullptr, &err);
  _X_WORKBOOK* book = viewer->Workbook();
  _Xls_Sheet* sheets[2];
  for (_Xls_Sheet*& sheet : sheets) {
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    sheet = book->NewSheet(e, 0, &err).get();
  }
  book->AddXti({0, 1, 1}, &err);
  for (int row = 0; row < 3; ++row) {
    sheets[0]->AddCell(row, XlsCell::Number(0, -1, row + 1), &err);
    if (row != 1) sheets[1]->AddCell(row, XlsCell::Number(0, -1, 10 * (row + 1)), &err);
  }
  ASSERT_EQ(err, 0);
  Ref<_XLS_CHART> chart = ChartBuilder(_XLS_LINE::New(nullptr, &err)).Build();
  _XLS_SERIES* series = chart->NewSeries(1, 1, 3, 3, 1, 0, &err);
  Ref<_XLS_LINKED_DATA> link = _XLS_LINKED_DATA::New(nullptr, CHART_LINK_VALUES, &err);
  link->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 0, 0, 2, 0, 0, 0), &err);
  series->AddLinkedData(link.get());

  Ref<_SERIES_VALUES> t = _SERIES_VALUES::New(nullptr, viewer.get(), sheets[0], chart.get(), &err);
  ASSERT_EQ(t->PointCount(), 3);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 0), 10);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 1), 0);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 2), 30);
  EXPECT_FALSE(t->complete);  // the sheet may still bring the missing cell

  sheets[1]->SetComplete();
  t = _SERIES_VALUES::New(nullptr, viewer.get(), sheets[0], chart.get(), &err);
  EXPECT_TRUE(t->complete);

  // A cached value wins over the sheet's.
  ChartCell cached;
  cached.kind = CELL_NUMBER;
  cached.number = 7;
  chart->Cells().SetCount(CHART_CELLS_VALUES, 0, 3, &err);
  chart->AddCell(CHART_CELLS_VALUES, 0, 2, cached, &err);
  t = _SERIES_VALUES::New(nullptr, viewer.get(), sheets[0], chart.get(), &err);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 0), 10);
  EXPECT_DOUBLE_EQ(t->GetValue(0, 2), 7);
}

TEST(SeriesValues, BubbleSizes) {
  int err = 0;
  Ref<_XLS_CHART> chart = ChartBuilder(_XLS_SCATTER::New(nullptr, 100, 1, 1, &err))
                              .Series({1, 2})
                              .Bubbles(0, {0.5, -0.25})
                              .Build();
  Ref<_SERIES_VALUES> t = Table(chart.get());
  ASSERT_EQ(t->Type(), CHART_VALUE_BUBBLE);
  EXPECT_DOUBLE_EQ(t->GetBubbleSize(0, 0), 0.5);
  EXPECT_DOUBLE_EQ(t->GetBubbleSize(0, 1), 0);  // negative bubbles are not shown
  EXPECT_DOUBLE_EQ(t->MacBubble(0), 1.0);

  // The range leaves room for the bubbles: 18 % of the largest value on either side.
  Ref<_XLS_CHART> wide =
      ChartBuilder(_XLS_SCATTER::New(nullptr, 100, 1, 1, &err)).Series({1, 10}).Bubbles(0, {1, 1}).Build();
  Ref<_SERIES_VALUES> w = Table(wide.get());
  EXPECT_DOUBLE_EQ(w->minimum, 1 - 1.8);
  EXPECT_DOUBLE_EQ(w->maximum, 10 + 1.8);
  double lo = 0, hi = 0;
  ASSERT_TRUE(w->GroupRange(0, &lo, &hi));
  EXPECT_DOUBLE_EQ(hi, 11.8);
}

TEST(CategoryValues, LabelsAndPositions) {
  int err = 0;
  Ref<_XLS_CHART> plain = ChartBuilder(_XLS_BAR::New(nullptr, &err)).Series({1, 2, 3, 4}).Build();
  Ref<_CATEGORY_VALUES> t = _CATEGORY_VALUES::New(nullptr, nullptr, nullptr, plain.get(), false, &err);
  ASSERT_EQ(t->PointCount(), 4);
  auto* text = static_cast<_CATEGORY_TEXT_VALUES*>(t.get());
  EXPECT_EQ(Text(text->strings[0].get()), u"1");
  EXPECT_EQ(Text(text->strings[3].get()), u"4");
  EXPECT_DOUBLE_EQ(text->GetPos(0, true), 0.125);
  EXPECT_DOUBLE_EQ(text->GetMajorPos(4, true), 1.0);
  EXPECT_DOUBLE_EQ(text->GetPos(3, false), 1.0);
  EXPECT_DOUBLE_EQ(text->GetMinorPos(0, false), 1.0 / 6);

  // Numbers without a format of their own read as General (chart parts cache no formats).
  Ref<_XLS_CHART> years =
      ChartBuilder(_XLS_BAR::New(nullptr, &err)).XValues({2019, 2020.5}).Series({1, 2}).Build();
  t = _CATEGORY_VALUES::New(nullptr, nullptr, nullptr, years.get(), false, &err);
  text = static_cast<_CATEGORY_TEXT_VALUES*>(t.get());
  EXPECT_EQ(Text(text->strings[0].get()), u"2019");
  EXPECT_EQ(Text(text->strings[1].get()), u"2020.5");

  Ref<_XLS_CHART> named =
      ChartBuilder(_XLS_BAR::New(nullptr, &err)).Categories({u"North", u"South-east"}).Series({1, 2}).Build();
  t = _CATEGORY_VALUES::New(nullptr, nullptr, nullptr, named.get(), false, &err);
  int length = 0;
  EXPECT_EQ(Text(static_cast<_CATEGORY_TEXT_VALUES*>(t.get())->MacString(&length)), u"South-east");
  EXPECT_EQ(length, 10);
}

// Category labels linked to sheet cells: a one-row area runs along its row; an area of several
// rows and columns (a multi-level range without cached labels) down its first column.
TEST(CategoryValues, SheetAreasRunAlongARowOrDownTheFirstColumn) {
  struct Case {
    int row1, row2, col1, col2;
    std::vector<std::u16string> labels;
  } cases[] = {
      {0, 2, 0, 1, {u"1", u"2", u"3"}},
      {0, 0, 0, 1, {u"1", u"10"}},
      {0, 2, 1, 1, {u"10", u"20", u"30"}},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_XLS_VIEWER> viewer = _XLS_VIEWER::New(nullptr, &err);
    _X_WORKBOOK* book = viewer->Workbook();
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    _Xls_Sheet* sheet = book->NewSheet(e, 0, &err).get();
    book->AddXti({0, 0, 0}, &err);
    for (int row = 0; row < 3; ++row) {
      sheet->AddCell(row, XlsCell::Number(0, -1, row + 1), &err);
      sheet->AddCell(row, XlsCell::Number(1, -1, 10 * (row + 1)), &err);
    }
    sheet->SetComplete();
    ASSERT_EQ(err, 0);
    Ref<_XLS_CHART> chart = ChartBuilder(_XLS_BAR::New(nullptr, &err)).Series({1, 2, 3}).Build();
    Ref<_XLS_LINKED_DATA> link = _XLS_LINKED_DATA::New(nullptr, CHART_LINK_CATEGORIES, &err);
    link->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 0, c.row1, c.row2, c.col1, c.col2, 0), &err);
    chart->SeriesAt(0)->AddLinkedData(link.get());
    Ref<_CATEGORY_VALUES> t = _CATEGORY_VALUES::New(nullptr, viewer.get(), sheet, chart.get(), false, &err);
    ASSERT_EQ(err, 0);
    auto* text = static_cast<_CATEGORY_TEXT_VALUES*>(t.get());
    ASSERT_EQ(t->PointCount(), static_cast<int>(c.labels.size())) << c.row2 << "," << c.col2;
    for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(Text(text->strings[i].get()), c.labels[i]) << i;
  }
}

// Without categories the axis numbers as many categories as the longest series has points, so
// the points of a longer series than the first still have a slot on the axis.
TEST(CategoryValues, NumberedCategoriesFollowTheLongestSeries) {
  int err = 0;
  Ref<_XLS_CHART> chart =
      ChartBuilder(_XLS_BAR::New(nullptr, &err)).Series({1, 2}).Series({1, 2, 3, 4}).Build();
  Ref<_CATEGORY_VALUES> t = _CATEGORY_VALUES::New(nullptr, nullptr, nullptr, chart.get(), false, &err);
  ASSERT_EQ(t->PointCount(), 4);
  EXPECT_EQ(Text(static_cast<_CATEGORY_TEXT_VALUES*>(t.get())->strings[3].get()), u"4");
}

TEST(CategoryValues, ScatterXValuesNeedEveryCellANumber) {
  int err = 0;
  Ref<_XLS_CHART> chart =
      ChartBuilder(_XLS_SCATTER::New(nullptr, &err)).XValues({2, NAN, 8}).Series({1, 2, 3}).Build();
  Ref<_CATEGORY_VALUES> t = _CATEGORY_VALUES::New(nullptr, nullptr, nullptr, chart.get(), true, &err);
  auto* x = static_cast<_CATEGORY_NUM_VALUES*>(t.get());
  EXPECT_DOUBLE_EQ(x->GetValue(0), 1);
  EXPECT_DOUBLE_EQ(x->GetValue(2), 3);
  EXPECT_DOUBLE_EQ(x->GetPos(1, false), 0.5);
}

TEST(PieSplit, PointsGoWhereTheSplitSays) {
  struct Case {
    const char* what;
    int split_type, auto_split, position;
    double value;
    std::vector<double> points;
    std::vector<int> second;
  } cases[] = {
      {"automatic of 7", 0, 1, 2, 0, {1, 1, 1, 1, 1, 1, 1}, {4, 5, 6}},
      {"automatic of 1", 0, 1, 2, 0, {1}, {0}},
      {"position beyond the points", 0, 0, 10, 0, {1, 2, 3, 4}, {0, 1, 2, 3}},
      {"negative position", 0, 0, -5, 0, {1, 2}, {}},
      {"value keeps the threshold", 1, 0, 0, 2, {1, 2, 3}, {0}},
      {"percent moves negatives", 2, 0, 0, 0, {-1, 5, 5}, {0}},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_XLS_BOPPOP> type =
        _XLS_BOPPOP::New(nullptr, 2, c.auto_split, 0, c.split_type, c.position, 10, 75, 100, c.value, &err);
    Ref<_XLS_CHART> chart = ChartBuilder(type).Series(c.points).Build();
    Ref<_SERIES_VALUES> t = Table(chart.get());
    Owned<_PIE_C_INDEX> split =
        _PIE_C_INDEX::New(nullptr, chart->primary_group.get(), type.get(), t.get(), 0, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(std::vector<int>(split->second_points.begin(), split->second_points.end()), c.second) << c.what;
    EXPECT_EQ(split->first_points.Size() + split->second_points.Size(), static_cast<int>(c.points.size()))
        << c.what;
  }
}

// A custom split moves the points its record marks, up to the last one it describes; it is the
// split of the chart group that draws the bar of pie, wherever that group stands.
TEST(PieSplit, CustomSplitsComeFromTheirOwnChartGroup) {
  const uint8_t every_point[] = {0x0F};  // four points after four padding bits, all marked
  struct Case {
    const char* what;
    bool custom;
    bool behind_a_column_group;
    std::vector<int> second;
  } cases[] = {
      {"every point marked", true, false, {0, 1, 2}},  // the last described point stays
      {"no custom record", false, false, {2, 3}},      // falls back to the automatic split
      {"second chart group", true, true, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_XLS_BOPPOP> type = _XLS_BOPPOP::New(nullptr, 2, 0, 0, _XLS_BOPPOP::kCustom, 2, 10, 75, 100, 0, &err);
    Ref<_XLS_CHART_TYPE> first = c.behind_a_column_group
                                     ? Ref<_XLS_CHART_TYPE>(_XLS_BAR::New(nullptr, 0, 150, 0, &err))
                                     : Ref<_XLS_CHART_TYPE>(type);
    Ref<_XLS_CHART> chart = ChartBuilder(first).Series({1, 2, 3, 4}).Build();
    _XLS_AXIS_GROUP* group = chart->primary_group.get();
    _XLS_CHARTFORMAT* own = group->FormatAt(0);
    if (c.behind_a_column_group) {
      Ref<_XLS_CHARTFORMAT> second = _XLS_CHARTFORMAT::New(nullptr, 1, 0, &err);
      second->SetType(type.get());
      group->AddFormat(second.get(), &err);
      own = second.get();
    }
    if (c.custom) own->SetBopPopCustom(_BOPPOP_CUSTOM_97::New(nullptr, 4, every_point, &err).get());
    Ref<_SERIES_VALUES> t = Table(chart.get());
    Owned<_PIE_C_INDEX> split = _PIE_C_INDEX::New(nullptr, group, type.get(), t.get(), 0, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(std::vector<int>(split->second_points.begin(), split->second_points.end()), c.second) << c.what;
  }
}

}  // namespace
}  // namespace zq
