// The chart tree: value types, drawability, texts, formats, colours and axis sides.
#include <gtest/gtest.h>

#include "base/limits.h"
#include "chart/model/chart.h"
#include "support/chart_builder.h"

namespace zq {
namespace {

using testing::ChartBuilder;

Ref<_XLS_CHART_TYPE> Bar(int flags) {
  int err = 0;
  return _XLS_BAR::New(nullptr, 0, 150, flags, &err);
}

TEST(ChartModel, ValueTypeOfTheChartByItsGroups) {
  int err = 0;
  struct Case {
    Ref<_XLS_CHART_TYPE> type;
    bool secondary;
    int want;
  } cases[] = {
      {Bar(0), false, CHART_VALUE_PLAIN},
      {Bar(0x2), false, CHART_VALUE_STACKED},
      {Bar(0x6), false, CHART_VALUE_PERCENT},  // stacked and percent
      {Bar(0x2), true, CHART_VALUE_PLAIN},     // stacking is off with a second axis group
      {_XLS_LINE::New(nullptr, 2, &err), true, CHART_VALUE_PLAIN},
      {_XLS_PIE::New(nullptr, &err), true, CHART_VALUE_PIE},
      {_XLS_SCATTER::New(nullptr, 100, 1, 1, &err), true, CHART_VALUE_BUBBLE},
      {_XLS_SCATTER::New(nullptr, 250, 1, 0, &err), false, CHART_VALUE_PLAIN},  // no bubbles flag
      {_XLS_AREA::New(nullptr, 0x101, &err), false, CHART_VALUE_STACKED},       // low byte only
  };
  for (Case& c : cases) {
    ChartBuilder b(c.type);
    b.Series({1, 2});
    if (c.secondary) b.Series({3, 4}).Secondary(Bar(0));
    EXPECT_EQ(b.Build()->ValueType(), c.want) << c.type->Type();
  }
}

TEST(ChartModel, DrawableOnlyWithAChartGroupInThePrimaryGroup) {
  int err = 0;
  EXPECT_FALSE(_XLS_CHART::IsDrawable(nullptr));
  Ref<_XLS_CHART> bare = _XLS_CHART::New(nullptr, 0, &err);
  bare->NewSeries(1, 1, 2, 2, 1, 0, &err);
  EXPECT_FALSE(bare->IsDrawable());
  bare->SetAxisGroup(_XLS_AXIS_GROUP::New(nullptr, 0, &err).get());
  EXPECT_FALSE(bare->IsDrawable());
  EXPECT_TRUE(ChartBuilder(Bar(0)).Series({1}).Build()->IsDrawable());
}

TEST(ChartModel, TextsByKindAndTheTitleAmongDataLabels) {
  int err = 0;
  Ref<_XLS_CHART> chart = _XLS_CHART::New(nullptr, 0, &err);
  auto text = [&](int default_id, int flags, int link) {
    Ref<_XLS_TEXT> t = _XLS_TEXT::New(nullptr, default_id, &err);
    t->flags = flags;
    if (link) t->SetObjectLink(_XLS_OBJECTLINK::New(nullptr, link, 0, 0, &err).get());
    chart->AddText(t.get(), &err);
    return t;
  };
  text(2, 0xB1, 0);  // a default text
  text(-1, 0xB1 | _XLS_TEXT::kDeleted, _XLS_OBJECTLINK::kChartTitle);
  text(-1, 0xB1, _XLS_OBJECTLINK::kDataLabel);
  EXPECT_EQ(chart->default_texts.Size(), 1);
  EXPECT_EQ(chart->texts.Size(), 1);
  EXPECT_EQ(chart->TitleText(), nullptr);  // a data label is no title
  Ref<_XLS_TEXT> title = text(-1, 0xB1, _XLS_OBJECTLINK::kChartTitle);
  EXPECT_EQ(chart->TitleText(), title.get());
}

TEST(ChartModel, PointFormatsFallBackToTheSeriesFormat) {
  int err = 0;
  Ref<_XLS_SERIES> s = _XLS_SERIES::New(nullptr, &err);
  Ref<_XLS_DATA_FMT> whole = _XLS_DATA_FMT::New(nullptr, -1, 0, 0, &err);
  s->SetDataFormat(whole.get(), &err);
  for (int p = 20; p >= 0; --p)
    s->SetDataFormat(_XLS_DATA_FMT::New(nullptr, p == 7 ? -2 : p, 0, -1, &err).get(), &err);
  Ref<_XLS_DATA_FMT> seven = _XLS_DATA_FMT::New(nullptr, 7, 0, -1, &err);
  s->SetDataFormat(seven.get(), &err);
  EXPECT_EQ(s->DataFormat(7), seven.get());
  EXPECT_EQ(s->DataFormat(13)->point_index, 13);
  EXPECT_EQ(s->DataFormat(21), whole.get());
  EXPECT_EQ(s->DataFormat(-1), whole.get());
  // A second format for a point replaces the first.
  Ref<_XLS_DATA_FMT> again = _XLS_DATA_FMT::New(nullptr, 7, 0, -1, &err);
  s->SetDataFormat(again.get(), &err);
  EXPECT_EQ(s->DataFormat(7), again.get());
  EXPECT_EQ(s->point_formats->Count(), 22);
}

TEST(ChartModel, AutomaticColourNumberOfASeries) {
  int err = 0;
  ChartBuilder b(Bar(0));
  b.Series({1, 2}).Series({1, 2}).Format(-1, _XLS_DATA_FMT::New(nullptr, -1, 1, 5, &err));
  b.Series({1, 2}).Format(1, _XLS_DATA_FMT::New(nullptr, 1, 2, 9, &err));
  b.Series({1, 2}).Format(-1, _XLS_DATA_FMT::New(nullptr, -1, 3, INT32_MAX, &err));
  Ref<_XLS_CHART> chart = b.Build();
  EXPECT_EQ(chart->SeriesColorIndex(0), 0);
  EXPECT_EQ(chart->SeriesColorIndex(1), 5);     // its own format's number
  EXPECT_EQ(chart->SeriesColorIndex(1, 0), 5);  // a point without a format of its own
  EXPECT_EQ(chart->SeriesColorIndex(2), 2);     // a point format does not colour the series
  EXPECT_EQ(chart->SeriesColorIndex(2, 1), 9);
  EXPECT_EQ(chart->SeriesColorIndex(7), 7);
  // A damaged number still leaves room for the palette base that drawers add.
  EXPECT_GE(chart->SeriesColorIndex(3), 0);
  EXPECT_LT(chart->SeriesColorIndex(3), limits::kChartSeries);
}

TEST(ChartModel, AxisSides) {
  int err = 0;
  struct Case {
    const char* what;
    int bar_flags;
    bool secondary;
    int cross_flags;  // category range of the secondary group: bit 1 crosses at maximum
    int value_side, category_side, second_side;
  } cases[] = {
      {"columns", 0, false, 0, CHART_SIDE_LEFT, CHART_SIDE_BOTTOM, CHART_SIDE_NONE},
      {"bars", 1, false, 0, CHART_SIDE_BOTTOM, CHART_SIDE_LEFT, CHART_SIDE_NONE},
      {"right-hand axis", 0, true, 0, CHART_SIDE_LEFT, CHART_SIDE_BOTTOM, CHART_SIDE_RIGHT},
      // Crossing at the maximum puts the secondary axis on the left, where the primary is:
      // it moves to the other side instead of vanishing.
      {"crosses at maximum", 0, true, 2, CHART_SIDE_LEFT, CHART_SIDE_BOTTOM, CHART_SIDE_RIGHT},
      // Bars put a secondary value axis on the top, whichever end it crosses.
      {"bars with a second axis", 1, true, 0, CHART_SIDE_BOTTOM, CHART_SIDE_LEFT, CHART_SIDE_TOP},
      {"bars crossing at maximum", 1, true, 2, CHART_SIDE_BOTTOM, CHART_SIDE_LEFT, CHART_SIDE_TOP},
  };
  for (const Case& c : cases) {
    ChartBuilder b(Bar(c.bar_flags));
    b.Series({1, 2});
    if (c.secondary) {
      b.Series({3, 4}).Secondary(Bar(c.bar_flags));
      b.chart()->secondary_group->category_axis->SetCatSerRange(
          _XLS_CATSERRANGE::New(nullptr, 1, 1, 1, c.cross_flags, &err).get());
    }
    Ref<_XLS_CHART> chart = b.Build();
    chart->CalcPosition(&err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(chart->primary_group->value_axis->axis_side, c.value_side) << c.what;
    EXPECT_EQ(chart->primary_group->category_axis->axis_side, c.category_side) << c.what;
    if (c.secondary) {
      EXPECT_EQ(chart->secondary_group->value_axis->axis_side, c.second_side) << c.what;
      EXPECT_EQ(chart->secondary_group->value_axis->label_side, c.second_side) << c.what;
    }
  }
}

TEST(ChartModel, OneAxisGroupInUseDropsTheSecondary) {
  ChartBuilder b(Bar(0));
  b.Series({1}).Series({2}).Secondary(Bar(0));
  Ref<_XLS_CHART> chart = b.Build();
  chart->axes_used = 1;
  int err = 0;
  chart->CalcPosition(&err);
  EXPECT_FALSE(chart->secondary_group);
  EXPECT_TRUE(chart->positions_done);
}

TEST(ChartModel, GroupQueriesOnMissingGroupsAnswerDefaults) {
  Ref<_XLS_CHART> chart = ChartBuilder(Bar(0)).Series({1}).Build();
  _XLS_AXIS_GROUP* g = chart->primary_group.get();
  EXPECT_EQ(g->ChartTypeID(-1), CHART_TYPE_BAR);
  EXPECT_EQ(g->ChartTypeID(3), CHART_TYPE_NONE);
  EXPECT_EQ(g->Zorder(3), -1);
  EXPECT_FALSE(g->IsDropBar(-1));
  EXPECT_FALSE(g->Is3D(-1));
  int err = 0;
  g->SetAxis(3, _XLS_AXIS::New(nullptr, 1, &err).get());  // no such slot
  EXPECT_EQ(g->series_axis.get(), nullptr);
}

}  // namespace
}  // namespace zq
