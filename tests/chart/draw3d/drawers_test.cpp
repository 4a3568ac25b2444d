// The 3D drawers from chart to device: columns, bars, ribbons, slabs and surface bands lie where
// their values put them, and odd data draws something or nothing, in bounded time.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include "chart/draw/chart_drawer.h"
#include "chart/draw3d/chart3d_drawer.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/colour/index_color.h"
#include "support/chart_builder.h"
#include "support/chart_dc.h"

namespace zq {
namespace {

using testing::ChartBuilder;
using testing::ChartRecordingDC;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Viewer final : public _MS_VIEWER {
 public:
  static Ref<Viewer> New(int* err) {
    Ref<Viewer> viewer = Make<Viewer>(nullptr, err);
    if (!*err) viewer->MSConstruct(err);
    return *err ? nullptr : viewer;
  }
  int ViewerType() override { return VIEWER_TYPE_XLS; }
};

/// The default spreadsheet palette, as a workbook without one of its own has it.
class Palette final : public _IndexColor {
 public:
  int XlsIndexColor(int index) override { return DefaultPaletteColor(index); }
};

int Fill(int series) { return _IndexColor::DefaultPaletteColor(24 + series); }

/// A view without perspective, turned `rotation` and tilted `elevation` degrees.
Ref<_XLS_3D> View(int rotation, int elevation) {
  int err = 0;
  return _XLS_3D::New(nullptr, rotation, elevation, 30, 100, 100, 150, 0, &err);
}

struct Drawn {
  int err = 0;
  Ref<ChartRecordingDC> dc;
  /// The fills in exactly one colour, which depth shading leaves only on the nearest face of a solid.
  std::vector<ChartRecordingDC::Call> In(int colour) const {
    std::vector<ChartRecordingDC::Call> out;
    for (const auto& c : dc->Of('f'))
      if (c.colour == colour) out.push_back(c);
    return out;
  }
};

/// Runs every stage of the chart's drawer on a recording device, as a page job does.
Drawn Draw(_XLS_CHART* chart, int width = 2400, int height = 2400) {
  Drawn d;
  Ref<Viewer> viewer = Viewer::New(&d.err);
  d.dc = ChartRecordingDC::New(&d.err);
  Ref<Palette> palette = Make<Palette>(nullptr, &d.err);
  d.dc->setIndexColor(palette.get(), 1);
  Owned<_CHART_DRAW_Hcy> drawer =
      _CHART_DRAW_Hcy::New(nullptr, viewer.get(), nullptr, chart, 0, 0, width, height, 0, &d.err);
  if (d.err) return d;
  _DRAW_Hcy* node = drawer.release();
  for (int calls = 0; node && calls < 100 && !d.err; ++calls) {
    int step = 0;
    node = node->DoDraw(d.dc.get(), &step, &d.err);
  }
  EXPECT_EQ(node, nullptr) << "the drawer did not finish";
  return d;
}

Ref<_XLS_CHART_TYPE> Bar(int flags = 0) {
  int err = 0;
  return _XLS_BAR::New(nullptr, 0, 150, flags, &err);
}

int Height(const ChartRecordingDC::Call& c) { return c.bottom - c.top; }
int Width(const ChartRecordingDC::Call& c) { return c.right - c.left; }

TEST(Draw3D, ColumnsRiseToTheirValuesSeenFromTheFront) {
  Ref<_XLS_CHART> chart =
      ChartBuilder(Bar()).Series({1, 2, 4}).Categories({u"a", u"b", u"c"}).ThreeD(View(0, 0)).Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  auto fronts = d.In(Fill(0));
  ASSERT_EQ(fronts.size(), 3u);
  std::sort(fronts.begin(), fronts.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
  // One floor, heights in proportion to the values, equal widths at equal steps.
  EXPECT_GT(Height(fronts[0]), 50);
  for (const auto& f : fronts) EXPECT_NEAR(f.bottom, fronts[0].bottom, 1);
  EXPECT_NEAR(Height(fronts[1]), 2 * Height(fronts[0]), 2);
  EXPECT_NEAR(Height(fronts[2]), 4 * Height(fronts[0]), 3);
  EXPECT_NEAR(Width(fronts[0]), Width(fronts[2]), 1);
  EXPECT_NEAR(fronts[1].left - fronts[0].left, fronts[2].left - fronts[1].left, 1);
}

TEST(Draw3D, ADataTableKeepsItsRowsBelowTheColumns) {
  int err = 0;
  // No table; a table sized by its keys; a table whose legend has a tall box of its own.
  int floors[3] = {};
  for (const int table : {0, 1, 2}) {
    Ref<_XLS_CHART> chart = ChartBuilder(Bar()).Series({1, 2}).Series({2, 1}).ThreeD(View(0, 0)).Build();
    if (table) chart->SetDat(_XLS_DAT::New(nullptr, 0xF, &err).get());
    if (table == 2)
      chart->dat->SetLegend(
          _XLS_LEGEND::New(nullptr, _XLS_LEGEND::kRight, 0, 0, 600, 1500, 0, 0, &err).get());
    Drawn d = Draw(chart.get());
    ASSERT_EQ(d.err, 0);
    const auto fronts = d.In(Fill(0));
    ASSERT_FALSE(fronts.empty());
    floors[table] = fronts[0].bottom;
  }
  EXPECT_LT(floors[1], floors[0]);
  EXPECT_LT(floors[2], floors[1]);
}

TEST(Draw3D, AGroupWithARectangleOfItsOwnIsDrawnInIt) {
  // The plot area's manual layout: a wide rectangle in 1/4200 of the chart. Without a data table
  // the scene takes that rectangle; with one it keeps the square box of the layout.
  int err = 0;
  for (const bool table : {false, true}) {
    ChartBuilder builder(Bar());
    builder.Series({1, 2}).Series({2, 1}).ThreeD(View(20, 15));
    _XLS_AXIS_GROUP* group = builder.primary();
    group->x = 420, group->y = 840, group->dx = 2940, group->dy = 1260;
    Ref<_XLS_CHART> chart = builder.Build();
    if (table) chart->SetDat(_XLS_DAT::New(nullptr, 0xF, &err).get());
    Drawn d = Draw(chart.get(), 4200, 4200);
    ASSERT_EQ(d.err, 0);
    ASSERT_FALSE(d.dc->clips.empty());
    const auto& box = d.dc->clips.back();
    if (table) {
      EXPECT_NEAR(box.w, box.h, 1);
    } else {
      // Placed from the chart area's inner corner.
      EXPECT_NEAR(box.x, 420, 30);
      EXPECT_NEAR(box.y - box.x, 840 - 420, 1);
      EXPECT_EQ(box.w, 2940);
      EXPECT_EQ(box.h, 1260);
    }
  }
}

TEST(Draw3D, LogarithmicColumnsRiseByDecades) {
  ChartBuilder builder(Bar());
  builder.Series({10, 100, 1000, 50}).ThreeD(View(0, 0));
  builder.primary()->value_axis->value_range->flags |= _XLS_VALUERANGE::kLog;
  Ref<_XLS_CHART> chart = builder.Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  auto fronts = d.In(Fill(0));
  ASSERT_EQ(fronts.size(), 4u);
  std::sort(fronts.begin(), fronts.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
  // From 1 to 1000: one, two and three decades, and 50 at log10(50) = 1.699 decades, inside the
  // second decade where heights grow with the logarithm, not in proportion to the value.
  EXPECT_GT(Height(fronts[0]), 50);
  EXPECT_NEAR(Height(fronts[1]), 2 * Height(fronts[0]), 2);
  EXPECT_NEAR(Height(fronts[2]), 3 * Height(fronts[0]), 3);
  EXPECT_NEAR(Height(fronts[3]), std::log10(50.0) * Height(fronts[0]), 3);
}

// Fixed bounds 0..95 with a major unit of 10: the value wall's ticks stop at 90; no tick stands
// above the wall where 100 would be.
TEST(Draw3D, ValueTicksStopAtAFixedMaximumOffTheSteps) {
  int err = 0;
  ChartBuilder builder(Bar());
  builder.Series({95, 40}).ThreeD(View(0, 0));
  _XLS_AXIS* axis = builder.primary()->value_axis.get();
  axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 95, 10, 5, 0, 0, &err).get());
  axis->SetTick(_XLS_TICK::New(nullptr, _XLS_TICK::kMarkOutside, 0, 3, 0, 0, 0x23, 0, &err).get());
  Ref<_XLS_CHART> chart = builder.Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  auto fronts = d.In(Fill(0));
  ASSERT_EQ(fronts.size(), 2u);
  const int top = std::min(fronts[0].top, fronts[1].top);  // 95 reaches the top of the wall
  const int step = (std::max(fronts[0].top, fronts[1].top) - top) * 10 / 55;
  ASSERT_GT(step, 20);
  int ticks_at_90 = 0;
  for (const auto& c : d.dc->Of('l')) {
    for (int i = 0; i + 1 < c.points; i += 2) {
      const auto a = c.at[i], e = c.at[i + 1];
      // Horizontal segments shorter than the chart area's frame.
      if (a.second != e.second || a.first == e.first || std::abs(a.first - e.first) > 1000) continue;
      EXPECT_GE(a.second, top - 2) << "a line above the wall";
      if (std::abs(a.second - (top + step / 2)) <= 2) ++ticks_at_90;
    }
  }
  EXPECT_GT(ticks_at_90, 0);
}

TEST(Draw3D, AnAutomaticMaximumCountsWholeUnits) {
  const struct {
    double minimum, maximum, unit;
    int flags;
    double expect;
  } cases[] = {
      {0, 4.5, 0.5, _XLS_VALUERANGE::kAutoMin, 4.5},     // on a tick: stays
      {0, 0.08, 0.01, _XLS_VALUERANGE::kAutoMin, 0.08},  // unit by unit, no spare unit from rounding
      {0, 0.3, 0.1, _XLS_VALUERANGE::kAutoMin, 0.3},
      {0, 0.5, 1, _XLS_VALUERANGE::kAutoMin, 2},  // an automatic minimum counts from one unit up
      {0, 7.2, 2, 0, 8},
      {-5, 40, 1, 0, 40},  // far above the minimum: covered, not cut off
      {0, 0, 1, _XLS_VALUERANGE::kLog, 1},
      {0, 350, 1, _XLS_VALUERANGE::kLog, 1000},
  };
  for (const auto& c : cases) {
    int err = 0;
    Ref<_XLS_VALUERANGE> range = _XLS_VALUERANGE::New(nullptr, 0, 0, 0, 0, 0, c.flags, &err);
    range->calc_minimum = c.minimum;
    range->calc_maximum = c.maximum;
    range->calc_major_unit = c.unit;
    RoundMaxValue3D(range.get());
    EXPECT_NEAR(range->calc_maximum, c.expect, 1e-12) << c.maximum << " by " << c.unit;
  }
}

TEST(Draw3D, AnAutomaticMaximumCoversDataManyUnitsAboveTheMinimum) {
  // A fixed minimum and major unit with data forty units up: counting units up to the data without
  // a cap keeps the tall column inside the plot instead of cutting it at fifteen units.
  ChartBuilder builder(Bar());
  builder.Series({10, 40}).ThreeD(View(0, 0));
  _XLS_VALUERANGE& range = *builder.primary()->value_axis->value_range;
  range.flags &= ~(_XLS_VALUERANGE::kAutoMin | _XLS_VALUERANGE::kAutoMajor);
  range.minimum = 0;
  range.major_unit = 1;
  Ref<_XLS_CHART> chart = builder.Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  auto fronts = d.In(Fill(0));
  ASSERT_EQ(fronts.size(), 2u);
  std::sort(fronts.begin(), fronts.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
  EXPECT_GT(Height(fronts[0]), 50);
  EXPECT_NEAR(Height(fronts[1]), 4 * Height(fronts[0]), 4);
  EXPECT_GE(fronts[1].top, 0) << "the tall column reaches above the chart";
}

TEST(Draw3D, SeriesOneBehindTheOtherKeepTheWholeSlot) {
  int err = 0;
  Ref<_XLS_CHART> single = ChartBuilder(Bar()).Series({1, 2}).ThreeD(View(0, 0)).Build();
  ChartBuilder deep(Bar());
  deep.Series({1, 2}).Series({2, 1}).ThreeD(View(0, 0));
  deep.primary()->SetAxis(_XLS_AXIS_GROUP::kSeriesAxis,
                          _XLS_AXIS::New(nullptr, _XLS_AXIS::kSeries, &err).get());
  Ref<_XLS_CHART> behind = deep.Build();
  Drawn one = Draw(single.get()), two = Draw(behind.get());
  ASSERT_EQ(one.err, 0);
  ASSERT_EQ(two.err, 0);
  const auto a = one.In(Fill(0)), b = two.In(Fill(0)), c = two.In(Fill(1));
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(Width(b[0]), Width(a[0]), 1);
  EXPECT_NEAR(Width(c[0]), Width(a[0]), 1);
}

TEST(Draw3D, StackedPiecesStartWhereTheirSignLeftOff) {
  // Category 0: 2 then 3 on top; category 1: 2 up, then -1 below the base.
  Ref<_XLS_CHART> chart =
      ChartBuilder(Bar(2)).Series({2, 2}).Series({3, -1}).Categories({u"a", u"b"}).ThreeD(View(0, 0)).Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  auto first = d.In(Fill(0)), second = d.In(Fill(1));
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  std::sort(first.begin(), first.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
  std::sort(second.begin(), second.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
  const double unit = Height(first[0]) / 2.0;
  EXPECT_NEAR(second[0].bottom, first[0].top, 1);  // 3 stands on 2
  EXPECT_NEAR(Height(second[0]), 3 * unit, 2);
  EXPECT_NEAR(second[1].top, first[1].bottom, 1);  // -1 hangs from the base
  EXPECT_NEAR(Height(second[1]), unit, 2);
}

TEST(Draw3D, FullStackedPiecesShareTheColumn) {
  // 1 and 3 stacked to 100 %: a quarter, and three quarters on top of it.
  Ref<_XLS_CHART> chart = ChartBuilder(Bar(6)).Series({1}).Series({3}).ThreeD(View(0, 0)).Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  auto first = d.In(Fill(0)), second = d.In(Fill(1));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_GT(Height(first[0]), 50);
  EXPECT_NEAR(second[0].bottom, first[0].top, 1);
  EXPECT_NEAR(Height(second[0]), 3 * Height(first[0]), 3);
}

TEST(Draw3D, HorizontalBarsTurnOnce) {
  Ref<_XLS_CHART> chart =
      ChartBuilder(Bar(1)).Series({1, 3}).Categories({u"a", u"b"}).ThreeD(View(0, 0)).Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  auto bars = d.In(Fill(0));
  ASSERT_EQ(bars.size(), 2u);
  // Bars grow sideways from one base: equal thickness, lengths 1 : 3.
  std::sort(bars.begin(), bars.end(), [](const auto& a, const auto& b) { return Width(a) < Width(b); });
  EXPECT_NEAR(Height(bars[0]), Height(bars[1]), 1);
  EXPECT_NEAR(Width(bars[1]), 3 * Width(bars[0]), 3);
  EXPECT_NEAR(bars[0].left, bars[1].left, 1);
  EXPECT_GT(bars[0].top, bars[1].top) << "the first category lies at the bottom";
}

TEST(Draw3D, SurfaceBandsTakeThePaletteByBand) {
  int err = 0;
  for (const int flags : {1, 0}) {
    Ref<_XLS_CHART> chart = ChartBuilder(_XLS_SURFACE::New(nullptr, flags, &err))
                                .Series({0, 50, 100})
                                .Series({100, 50, 0})
                                .Categories({u"a", u"b", u"c"})
                                .ThreeD(View(20, 15))
                                .Build();
    Drawn d = Draw(chart.get());
    ASSERT_EQ(d.err, 0);
    int banded = 0;
    for (int band = 0; band < 10; ++band) banded += static_cast<int>(d.In(Fill(band)).size());
    if (flags)
      EXPECT_GT(banded, 4);
    else
      EXPECT_EQ(banded, 0) << "a wire frame fills nothing";
  }
}

TEST(Draw3D, ASurfaceSeenFromAboveKeepsTheMiddleOfItsBox) {
  // A contour view: straight down, perspective without distance. Its projection is as shallow as
  // the wall box is deep, so it is not stretched; it stays in the middle of the plot box instead of
  // clinging to its top.
  int err = 0;
  Ref<_XLS_CHART> chart = ChartBuilder(_XLS_SURFACE::New(nullptr, 1, &err))
                              .Series({0, 50, 100, 50, 0})
                              .Series({100, 50, 0, 50, 100})
                              .Categories({u"a", u"b", u"c", u"d", u"e"})
                              .ThreeD(_XLS_3D::New(nullptr, 0, 90, 0, 100, 100, 150, 0x15, &err))
                              .Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  ASSERT_FALSE(d.dc->clips.empty());
  const auto& box = d.dc->clips.back();
  int top = INT_MAX, bottom = INT_MIN;
  for (int band = 0; band < 10; ++band)
    for (const auto& f : d.In(Fill(band))) top = std::min(top, f.top), bottom = std::max(bottom, f.bottom);
  ASSERT_LT(top, bottom);
  EXPECT_LT(bottom - top, box.h / 2) << "a shallow projection is not stretched";
  EXPECT_GT(top - box.y, box.h / 4);
  EXPECT_LT(top - box.y, box.y + box.h - bottom) << "the category labels below take their room";
}

TEST(Draw3D, SurfaceCellsJoinTheRowAboveToThisRow) {
  // One cell rising from 0 along the front row to 100 along the back row: seen from the front,
  // the lowest and the highest band each run the whole width.
  int err = 0;
  Ref<_XLS_CHART> chart = ChartBuilder(_XLS_SURFACE::New(nullptr, 1, &err))
                              .Series({0, 0})
                              .Series({100, 100})
                              .Categories({u"a", u"b"})
                              .ThreeD(View(0, 0))
                              .Build();
  Drawn d = Draw(chart.get());
  ASSERT_EQ(d.err, 0);
  const auto span = [&](int band) {
    int left = INT_MAX, right = INT_MIN;
    for (const auto& f : d.In(Fill(band))) left = std::min(left, f.left), right = std::max(right, f.right);
    return std::pair{left, right};
  };
  const auto low = span(0), high = span(4);
  ASSERT_LT(low.first, low.second);
  EXPECT_NEAR(low.first, high.first, 2);
  EXPECT_NEAR(low.second, high.second, 2);
}

TEST(Draw3D, OddDataDrawsSomethingOrNothing) {
  int err = 0;
  const auto line = [&] { return Ref<_XLS_CHART_TYPE>(_XLS_LINE::New(nullptr, &err)); };
  const auto area = [&] { return Ref<_XLS_CHART_TYPE>(_XLS_AREA::New(nullptr, &err)); };
  const auto surface = [&] { return Ref<_XLS_CHART_TYPE>(_XLS_SURFACE::New(nullptr, &err)); };
  const struct {
    const char* name;
    Ref<_XLS_CHART_TYPE> type;
    std::vector<std::vector<double>> series;
  } cases[] = {
      {"columns without series", Bar(), {}},
      {"one category of lines", line(), {{3}}},
      {"blank and huge values", Bar(), {{kNaN, 1e300, -1e300, 5}}},
      {"equal values", area(), {{7, 7, 7}, {7, 7, 7}}},
      {"one surface row", surface(), {{1, 2, 3}}},
      {"surface far beyond its axis", surface(), {{1e9, 0, 1e9}, {0, -1e9, 5}}},
      {"many points", line(), {std::vector<double>(5000, 1.0)}},
  };
  for (const auto& c : cases) {
    ChartBuilder builder(c.type);
    for (const auto& values : c.series) builder.Series(values);
    Ref<_XLS_CHART> chart = builder.ThreeD(View(20, 15)).Build();
    Drawn d = Draw(chart.get());
    EXPECT_EQ(d.err, 0) << c.name;
  }
}

}  // namespace
}  // namespace zq
