// Pies, scatter, bubble and radar charts drawn on a recording device: slices, points and
// polygons lie where their values put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>

#include "chart/model/chart.h"
#include "support/chart_builder.h"
#include "support/chart_canvas.h"
#include "support/chart_dc.h"

namespace zq {
namespace {

using testing::ChartBuilder;
using testing::ChartCanvas;
using testing::ChartRecordingDC;
using Call = ChartRecordingDC::Call;

/// A chart drawn on a canvas of its own, kept with the device (whose colours are the viewer's).
struct Drawn {
  std::unique_ptr<testing::ChartCanvas> canvas;
  ChartRecordingDC* operator->() const { return canvas->dc.get(); }
  ChartRecordingDC& operator*() const { return *canvas->dc; }
};

/// Draws a chart on a fresh canvas; `status` is the drawing's.
Drawn Draw(_XLS_CHART* chart, int* status) {
  Drawn d{std::make_unique<testing::ChartCanvas>()};
  d.canvas->Draw(chart);
  *status = d.canvas->err;
  return d;
}

double Dist(std::pair<int, int> a, std::pair<int, int> b) {
  return std::hypot(a.first - b.first, a.second - b.second);
}

Ref<_XLS_CHART_TYPE> Pie(int first_angle = 0, int hole = 0) {
  int err = 0;
  return _XLS_PIE::New(nullptr, first_angle, hole, 2, &err);
}

/// The slices: fills whose first point is the apex and whose second starts the rim (the chart
/// area, filled first, starts at the frame's corner).
std::vector<Call> Slices(const ChartRecordingDC& dc) {
  std::vector<Call> out;
  for (const Call& c : dc.Of('f'))
    if (c.at.size() >= 4 && c.at[0] != std::make_pair(0, 0)) out.push_back(c);
  return out;
}

TEST(PieDrawer, SlicesSpanTheirShares) {
  Ref<_XLS_CHART> chart = ChartBuilder(Pie()).Series({1, 1, 2}).Build();
  int err = 0;
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  std::vector<Call> slices = Slices(*dc);
  ASSERT_EQ(slices.size(), 3u);
  // All slices share the centre; each rim starts where the one before ended.
  const auto centre = slices[0].at[0];
  const double r = Dist(centre, slices[0].at[1]);
  ASSERT_GT(r, 100);
  // 12 o'clock, 3 o'clock, 6 o'clock: the first two quarters and the last half.
  const std::pair<int, int> want[] = {{centre.first, centre.second - int(r)},
                                      {centre.first + int(r), centre.second},
                                      {centre.first, centre.second + int(r)}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(slices[i].at[0], centre) << i;
    EXPECT_NEAR(slices[i].at[1].first, want[i].first, 3) << i;
    EXPECT_NEAR(slices[i].at[1].second, want[i].second, 3) << i;
  }
}

TEST(PieDrawer, FirstSliceAngleAndZeroShares) {
  // A first angle of 90 degrees starts at 3 o'clock; a point of no share is a hairline only,
  // and a run of them at one angle (blank points, or a category count far past the values)
  // is drawn once.
  Ref<_XLS_CHART> chart = ChartBuilder(Pie(90)).Series({0, 0, 0, 3, 1}).Build();
  int err = 0;
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  std::vector<Call> slices = Slices(*dc);
  ASSERT_EQ(slices.size(), 2u);
  const auto centre = slices[0].at[0];
  const double r = Dist(centre, slices[0].at[1]);
  EXPECT_NEAR(slices[0].at[1].first, centre.first + r, 3);
  EXPECT_NEAR(slices[0].at[1].second, centre.second, 3);
  int hairlines = 0;
  for (const Call& c : dc->Of('l')) hairlines += c.points == 2 && c.at[0] == centre;
  EXPECT_EQ(hairlines, 1);
}

TEST(PieDrawer, EmptyHugeAndNonFiniteSeriesDrawInBoundedTime) {
  struct Case {
    const char* what;
    std::vector<double> values;
  } cases[] = {
      {"no points", {}},
      {"all zero", {0, 0, 0}},
      {"not numbers", {NAN, INFINITY, -INFINITY}},
      {"huge", {1e308, 1e308, -1e308}},
      {"many", std::vector<double>(20000, 1.0)},
  };
  for (const Case& c : cases) {
    Ref<_XLS_CHART> chart = ChartBuilder(Pie()).Series(c.values).Build();
    int err = 0;
    Draw(chart.get(), &err);
    EXPECT_EQ(err, 0) << c.what;
  }
}

TEST(PieDrawer, ExplodedSlicesMoveOutAndEveryRadiusShrinks) {
  int err = 0;
  Ref<_XLS_DATA_FMT> boom = _XLS_DATA_FMT::New(nullptr, -1, 0, -1, &err);
  boom->explosion = 25;
  ChartBuilder plain(Pie());
  plain.Series({1, 1});
  ChartBuilder exploded(Pie());
  exploded.Series({1, 1}).Format(-1, boom);
  Drawn a = Draw(plain.Build().get(), &err);
  Drawn b = Draw(exploded.Build().get(), &err);
  std::vector<Call> sa = Slices(*a), sb = Slices(*b);
  ASSERT_EQ(sa.size(), 2u);
  ASSERT_EQ(sb.size(), 2u);
  const double ra = Dist(sa[0].at[0], sa[0].at[1]), rb = Dist(sb[0].at[0], sb[0].at[1]);
  EXPECT_NEAR(rb, ra * 0.8, 3);  // 100 / (100 + 25)
  // The right half moves right and the left half left, a quarter of the radius each.
  const auto centre = sa[0].at[0];
  EXPECT_NEAR(sb[0].at[0].first - centre.first, rb / 4, 3);
  EXPECT_NEAR(centre.first - sb[1].at[0].first, rb / 4, 3);
  EXPECT_EQ(sb[0].at[0].second, centre.second);
}

// Beside a second axis group a pie shrinks by the chart's largest explosion, so that both
// groups keep one size; a bar of pie keeps its own series' explosion (here none).
TEST(PieDrawer, OnlyPiesShareTheLargestExplosionOfASecondGroup) {
  struct Case {
    const char* what;
    bool bar_of_pie;
    double scale;  // of the first group's radius when the second group's series explodes 25 %
  } cases[] = {{"pie", false, 0.8}, {"bar of pie", true, 1.0}};
  for (const Case& c : cases) {
    double radius[2] = {0, 0};
    for (int explode : {0, 25}) {
      int err = 0;
      Ref<_XLS_DATA_FMT> boom = _XLS_DATA_FMT::New(nullptr, -1, 0, -1, &err);
      boom->explosion = explode;
      ChartBuilder b(c.bar_of_pie
                         ? _XLS_BOPPOP::New(nullptr, _XLS_BOPPOP::kBarOfPie, 0, 0, 0, 2, 33, 75, 100, 0, &err)
                         : Pie());
      b.Series({4, 3, 2, 1}).Series({1, 1}).Format(-1, boom).Secondary(Pie());
      Ref<_XLS_CHART> chart = b.Build();
      Drawn dc = Draw(chart.get(), &err);
      ASSERT_EQ(err, 0) << c.what;
      std::vector<Call> slices = Slices(*dc);
      ASSERT_FALSE(slices.empty()) << c.what;
      radius[explode != 0] = Dist(slices[0].at[0], slices[0].at[1]);
    }
    ASSERT_GT(radius[0], 100) << c.what;
    EXPECT_NEAR(radius[1], radius[0] * c.scale, 3) << c.what;
  }
}

TEST(PieDrawer, SliceColoursByPointOrBySeries) {
  for (bool varied : {false, true}) {
    int err = 0;
    ChartBuilder b(Pie());
    b.Series({1, 1, 1});
    if (varied) b.Varied();
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    std::vector<Call> slices = Slices(*dc);
    ASSERT_EQ(slices.size(), 3u);
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(slices[p].colour, dc->XlsIndexColor(kAutoFillBase + (varied ? p : 0))) << varied << " " << p;
  }
}

// Without varied colours each ring of a doughnut takes its own series' colour, the colour its
// legend key shows; a pie drawing its group's second series likewise.
TEST(PieDrawer, UnvariedRingsTakeTheirSeriesColour) {
  int err = 0;
  Ref<_XLS_CHART> doughnut = ChartBuilder(Pie(0, 50)).Series({1, 1}).Series({1, 3}).Build();
  Drawn dc = Draw(doughnut.get(), &err);
  ASSERT_EQ(err, 0);
  std::vector<Call> rings = Slices(*dc);
  ASSERT_EQ(rings.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rings[i].colour, dc->XlsIndexColor(kAutoFillBase + i / 2)) << i;

  ChartBuilder b(Pie());
  b.Series({1, 1}).Series({1, 2}).Secondary(Pie());
  Ref<_XLS_CHART> two = b.Build();
  dc = Draw(two.get(), &err);
  ASSERT_EQ(err, 0);
  std::vector<Call> slices = Slices(*dc);
  ASSERT_EQ(slices.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slices[i].colour, dc->XlsIndexColor(kAutoFillBase + i / 2)) << i;
}

TEST(PieDrawer, ConnectorsReachTheSecondPlot) {
  for (int kind : {_XLS_BOPPOP::kPieOfPie, _XLS_BOPPOP::kBarOfPie}) {
    int err = 0;
    ChartBuilder b(_XLS_BOPPOP::New(nullptr, kind, 0, 0, 0, 2, 33, 75, 100, 0, &err));
    b.Series({5, 4, 2, 1});
    b.primary()->FormatAt(0)->SetLineFormat(_XLS_CHARTFORMAT::kSeriesLine,
                                            _XLS_LINE_FMT::New(nullptr, 0, 0, 0, 0, &err).get());
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    Call connectors{};
    for (const Call& c : dc->Of('l'))
      if (c.points == 4) connectors = c;
    ASSERT_EQ(connectors.points, 4) << kind;
    const auto upper = connectors.at[1], lower = connectors.at[3];
    if (kind == _XLS_BOPPOP::kBarOfPie) {
      // The bar's top and bottom left corners.
      int top = INT32_MAX, bottom = INT32_MIN;
      for (const Call& c : dc->Of('f'))
        if (c.left == upper.first) top = std::min(top, c.top), bottom = std::max(bottom, c.bottom);
      EXPECT_EQ(upper.second, top);
      EXPECT_EQ(lower.second, bottom);
      EXPECT_EQ(lower.first, upper.first);
      continue;
    }
    // On the rim of the second pie, one above and one below its centre.
    std::vector<Call> slices = Slices(*dc);
    const auto centre = slices.back().at[0];
    const double r = Dist(centre, slices.back().at[1]);
    EXPECT_NEAR(Dist(upper, centre), r, 3);
    EXPECT_NEAR(Dist(lower, centre), r, 3);
    EXPECT_LT(upper.second, centre.second);
    EXPECT_GT(lower.second, centre.second);
  }
}

// The connectors of a pie of pie are mirror images about the centre line when the layout is:
// the combined slice faces 3 o'clock and one point fills the second pie. Each end walks along
// the rim towards its own connector's start, the upper one as the lower one.
TEST(PieDrawer, PieOfPieConnectorsAreMirrorImages) {
  for (int size : {75, 150}) {
    int err = 0;
    ChartBuilder b(_XLS_BOPPOP::New(nullptr, _XLS_BOPPOP::kPieOfPie, 0, 0, 0, 1, 33, size, 100, 0, &err));
    b.Series({3, 3, 2});
    b.primary()->FormatAt(0)->SetLineFormat(_XLS_CHARTFORMAT::kSeriesLine,
                                            _XLS_LINE_FMT::New(nullptr, 0, 0, 0, 0, &err).get());
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0) << size;
    Call connectors{};
    for (const Call& c : dc->Of('l'))
      if (c.points == 4) connectors = c;
    ASSERT_EQ(connectors.points, 4) << size;
    const auto upper_from = connectors.at[0], upper_to = connectors.at[1];
    const auto lower_from = connectors.at[2], lower_to = connectors.at[3];
    const double mid = (upper_from.second + lower_from.second) / 2.0;
    EXPECT_NEAR(lower_from.first, upper_from.first, 2) << size;
    EXPECT_NEAR(lower_to.first, upper_to.first, 3) << size;
    EXPECT_NEAR(lower_to.second - mid, mid - upper_to.second, 3) << size;
  }
}

// The second plot gets points that share nothing (zeros): each fills the whole second circle, and
// the connectors end on its rim.
TEST(PieDrawer, ASecondPlotOfZerosIsAWholeCircle) {
  int err = 0;
  ChartBuilder b(_XLS_BOPPOP::New(nullptr, _XLS_BOPPOP::kPieOfPie, 0, 0, 0, 2, 33, 75, 100, 0, &err));
  b.Series({5, 4, 0, 0});
  b.primary()->FormatAt(0)->SetLineFormat(_XLS_CHARTFORMAT::kSeriesLine,
                                          _XLS_LINE_FMT::New(nullptr, 0, 0, 0, 0, &err).get());
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  std::vector<Call> slices = Slices(*dc);
  ASSERT_EQ(slices.size(), 4u);
  const auto centre = slices[3].at[0];
  const double r = Dist(centre, slices[3].at[1]);
  EXPECT_GT(centre.first, slices[0].right);  // in the second plot
  EXPECT_GT(r, 100);
  for (int i = 2; i < 4; ++i) {
    // Each a slice about the second centre whose rim starts and ends at one point.
    const Call& c = slices[i];
    EXPECT_EQ(c.at[0], centre) << i;
    EXPECT_NEAR(Dist(c.at[1], c.at[c.at.size() - 2]), 0, 3) << i;
  }
  Call connectors{};
  for (const Call& c : dc->Of('l'))
    if (c.points == 4) connectors = c;
  ASSERT_EQ(connectors.points, 4);
  EXPECT_NEAR(Dist(connectors.at[1], centre), r, 3);
  EXPECT_NEAR(Dist(connectors.at[3], centre), r, 3);
}

// A cached value that is not finite leaves the second pie's slices short of a whole turn, so no
// slice lies where the connectors aim: their ends come from the first moved point, laid once
// more after the last, and move out with it.
TEST(PieDrawer, ConnectorsAimingPastTheSecondPiesSlicesFollowItsFirstPoint) {
  std::pair<int, int> ends[2][2];
  double radius = 0;
  for (int explode : {0, 40}) {
    int err = 0;
    ChartBuilder b(_XLS_BOPPOP::New(nullptr, _XLS_BOPPOP::kPieOfPie, 0, 0, 0, 2, 33, 75, 100, 0, &err));
    b.Series({5, 4, HUGE_VAL, 1});
    if (explode) {
      Ref<_XLS_DATA_FMT> boom = _XLS_DATA_FMT::New(nullptr, 2, 0, -1, &err);
      boom->explosion = explode;
      b.Format(2, boom);
    }
    b.primary()->FormatAt(0)->SetLineFormat(_XLS_CHARTFORMAT::kSeriesLine,
                                            _XLS_LINE_FMT::New(nullptr, 0, 0, 0, 0, &err).get());
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    Call connectors{};
    for (const Call& c : dc->Of('l'))
      if (c.points == 4) connectors = c;
    ASSERT_EQ(connectors.points, 4) << explode;
    ends[explode != 0][0] = connectors.at[1];
    ends[explode != 0][1] = connectors.at[3];
    std::vector<Call> slices = Slices(*dc);
    ASSERT_FALSE(slices.empty());
    if (!explode) radius = Dist(slices.back().at[0], slices.back().at[1]);
  }
  ASSERT_GT(radius, 100);
  // Both ends move by the same step, the first point's offset.
  const int dx = ends[1][0].first - ends[0][0].first, dy = ends[1][0].second - ends[0][0].second;
  EXPECT_NEAR(std::hypot(dx, dy), radius * 0.4, 3);
  EXPECT_NEAR(ends[1][1].first - ends[0][1].first, dx, 2);
  EXPECT_NEAR(ends[1][1].second - ends[0][1].second, dy, 2);
}

// The upper connector aims just left of the second pie's top, below the angle its slices start
// from: the slice lying there is still found, so exploding that slice moves the connector's end
// with it, while the lower end, on the first point, stays where it was.
TEST(PieDrawer, ConnectorEndMovesWithTheExplodedSliceItAimsAt) {
  std::pair<int, int> ends[2][2];
  double radius = 0;
  for (int explode : {0, 40}) {
    int err = 0;
    ChartBuilder b(_XLS_BOPPOP::New(nullptr, _XLS_BOPPOP::kPieOfPie, 0, 0, 0, 2, 33, 75, 100, 0, &err));
    b.Series({5, 4, 1, 2});
    if (explode) {
      Ref<_XLS_DATA_FMT> boom = _XLS_DATA_FMT::New(nullptr, 3, 0, -1, &err);
      boom->explosion = explode;
      b.Format(3, boom);
    }
    b.primary()->FormatAt(0)->SetLineFormat(_XLS_CHARTFORMAT::kSeriesLine,
                                            _XLS_LINE_FMT::New(nullptr, 0, 0, 0, 0, &err).get());
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    Call connectors{};
    for (const Call& c : dc->Of('l'))
      if (c.points == 4) connectors = c;
    ASSERT_EQ(connectors.points, 4) << explode;
    ends[explode != 0][0] = connectors.at[1];
    ends[explode != 0][1] = connectors.at[3];
    std::vector<Call> slices = Slices(*dc);
    ASSERT_GE(slices.size(), 2u);
    if (!explode) {
      const Call& first = slices[slices.size() - 2];
      radius = Dist(first.at[0], first.at[1]);
      EXPECT_LT(connectors.at[1].second, first.at[0].second);  // the upper end is above the centre
    }
  }
  ASSERT_GT(radius, 100);
  EXPECT_GT(Dist(ends[1][0], ends[0][0]), radius * 0.15);
  EXPECT_NEAR(Dist(ends[1][1], ends[0][1]), 0, 2);
}

TEST(PieDrawer, DoughnutRingsAndSplitPies) {
  int err = 0;
  Ref<_XLS_CHART> doughnut = ChartBuilder(Pie(0, 50)).Series({1, 1}).Series({1, 3}).Build();
  Drawn dc = Draw(doughnut.get(), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(Slices(*dc).size(), 4u);  // two rings of two

  Ref<_XLS_CHART> bar = ChartBuilder(_XLS_BOPPOP::New(nullptr, 2, 0, 0, 0, 2, 33, 75, 100, 0, &err))
                            .Series({4, 3, 2, 1})
                            .Build();
  dc = Draw(bar.get(), &err);
  ASSERT_EQ(err, 0);
  // Two points stay in the pie with the combined slice; two go to the bar.
  EXPECT_GE(dc->Of('f').size(), 5u);
}

Ref<_XLS_CHART_TYPE> Scatter(bool bubbles = false) {
  int err = 0;
  return _XLS_SCATTER::New(nullptr, 100, 1, bubbles ? 1 : 0, &err);
}

/// The stroke of series n: segments (a move and a line each) in its automatic colour, which its
/// closed markers share.
Call SeriesLine(const ChartRecordingDC& dc, int n = 0) {
  Call best{};
  const int colour = const_cast<ChartRecordingDC&>(dc).XlsIndexColor(kAutoLineBase + n);
  for (const Call& c : dc.Of('l'))
    if (c.colour == colour && c.points % 2 == 0 && c.points > best.points) best = c;
  return best;
}

TEST(ScatterDrawer, PointsLieWhereTheirValuesPutThem) {
  Ref<_XLS_CHART> chart = ChartBuilder(Scatter()).XValues({1, 2, 4}).Series({10, 20, 40}).Build();
  int err = 0;
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  Call line = SeriesLine(*dc);
  ASSERT_EQ(line.points, 4);  // two segments, each a move and a line
  const auto p0 = line.at[0], p1 = line.at[1], p2 = line.at[3];
  // x grows right and y up, each in proportion to its value.
  EXPECT_GT(p1.first, p0.first);
  EXPECT_LT(p1.second, p0.second);
  EXPECT_NEAR(double(p2.first - p1.first) / (p1.first - p0.first), 2.0, 0.02);
  EXPECT_NEAR(double(p2.second - p1.second) / (p1.second - p0.second), 2.0, 0.02);
}

TEST(ScatterDrawer, PointsWithoutAPlaceBreakTheLine) {
  Ref<_XLS_CHART> chart =
      ChartBuilder(Scatter()).XValues({1, 2, 3, 4, 5}).Series({1, 2, INFINITY, 4, 5}).Build();
  int err = 0;
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(SeriesLine(*dc).points, 4);  // 1-2 and 4-5; nothing across the gap
}

TEST(ScatterDrawer, BubbleRadiusGrowsWithItsSize) {
  Ref<_XLS_CHART> chart =
      ChartBuilder(Scatter(true)).XValues({1, 2}).Series({5, 5}).Bubbles(0, {1, 4}).Build();
  int err = 0;
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  std::vector<Call> bubbles;
  for (const Call& c : dc->Of('f'))
    if (c.right - c.left > 0 && c.right - c.left == c.bottom - c.top && c.left > 0) bubbles.push_back(c);
  ASSERT_GE(bubbles.size(), 2u);
  const Call& small = bubbles[bubbles.size() - 2];
  const Call& big = bubbles.back();
  EXPECT_NEAR(double(big.right - big.left) / (small.right - small.left), 4.0, 0.1);
}

// The automatic y range of a bubble chart reaches 18 % of its largest value past the data, so
// the largest bubbles fit: 10.5 needs room up to 12.39, past the 12 that the values alone give.
TEST(ScatterDrawer, BubbleRangesLeaveRoomForTheBubbles) {
  int err = 0;
  ChartBuilder b(Scatter(true));
  b.XValues({1, 2}).Series({1, 10.5}).Bubbles(0, {1, 1});
  b.primary()->value_axis->SetValueRange(nullptr);
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  const _XLS_VALUERANGE* range = b.primary()->value_axis->value_range.get();
  ASSERT_NE(range, nullptr);
  EXPECT_GE(range->calc_maximum, 10.5 * 1.18);
}

TEST(ScatterDrawer, ErrorBarsRunFromThePointToItsEnd) {
  int err = 0;
  ChartBuilder b(Scatter());
  b.XValues({1, 2}).Series({10, 20}).Series({});
  _XLS_SERIES* bars = b.chart()->SeriesAt(1);
  bars->parent = 1;
  bars->SetErrBar(_XLS_ERRBAR::New(nullptr, _XLS_ERRBAR::kYPlus, _XLS_ERRBAR::kFixed, 1, 5, 0, &err).get());
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  const Call series = SeriesLine(*dc);
  ASSERT_EQ(series.points, 2);  // the one segment of the series
  const auto p0 = series.at[0], p1 = series.at[1];
  Call line{};  // the bars with their caps
  for (const Call& c : dc->Of('l'))
    if (c.points == 8 && c.at[0] == p0) line = c;
  ASSERT_EQ(line.points, 8);
  const double per_unit = double(p0.second - p1.second) / 10;  // page units per y unit
  for (int k = 0; k < 2; ++k) {
    const auto from = line.at[4 * k], to = line.at[4 * k + 1];
    EXPECT_EQ(from, k ? p1 : p0);
    EXPECT_EQ(to.first, from.first);  // vertical
    EXPECT_NEAR(from.second - to.second, 5 * per_unit, 2);
  }
}

TEST(ScatterDrawer, TickMarksByTheirKind) {
  struct Case {
    int mark;
    int left, right;  // of each tick, relative to the axis: -1 before it, 0 on it, 1 past it
  } cases[] = {
      {_XLS_TICK::kMarkOutside, -1, 0},
      {_XLS_TICK::kMarkInside, 0, 1},
      {_XLS_TICK::kMarkCross, -1, 1},
      {-1, 0, 1},  // no tick record: inside
  };
  for (const Case& c : cases) {
    int err = 0;
    ChartBuilder b(Scatter());
    b.XValues({1, 2}).Series({1, 2});
    b.primary()->value_axis->SetTick(
        c.mark < 0 ? nullptr : _XLS_TICK::New(nullptr, c.mark, 0, 3, 0, 0, 0x23, 0, &err).get());
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    // The y axis: the vertical line that starts highest; its ticks: the horizontal segments that
    // touch or cross it.
    Call axis{};
    for (const Call& k : dc->Of('l'))
      if (k.points == 2 && k.at[0].first == k.at[1].first && (axis.points == 0 || k.top < axis.top)) axis = k;
    ASSERT_EQ(axis.points, 2);
    const int x = axis.at[0].first;
    int ticks = 0;
    for (const Call& k : dc->Of('l')) {
      if (k.points < 4 || k.points % 2) continue;
      for (int i = 0; i + 1 < k.points; i += 2) {
        const auto a = k.at[i], e = k.at[i + 1];
        if (a.second != e.second || std::min(a.first, e.first) > x || std::max(a.first, e.first) < x)
          continue;
        auto side = [&](int v) { return v < x ? -1 : v > x ? 1 : 0; };
        EXPECT_EQ(side(std::min(a.first, e.first)), c.left) << c.mark;
        EXPECT_EQ(side(std::max(a.first, e.first)), c.right) << c.mark;
        ++ticks;
      }
    }
    EXPECT_GE(ticks, 2) << c.mark;
  }
}

// Room for tick labels is taken on the plot's edge where an axis and its labels stand, and
// nowhere else: an axis crossing inside the plot keeps its labels inside.
TEST(ScatterDrawer, LabelRoomIsTakenWhereTheAxisStands) {
  struct Case {
    const char* what;
    int y_labels, x_labels;        // label position codes
    double x_min;                  // the x range runs x_min .. x_min + 4 and crosses at 0
    int left, right, top, bottom;  // room taken on each edge: 1 some, 0 none
  } cases[] = {
      {"no labels", 0, 0, 0, 0, 0, 0, 0},
      {"y labels next to an axis at the left", 3, 0, 0, 1, 0, 0, 0},
      {"y labels next to an axis inside", 3, 0, -2, 0, 0, 0, 0},
      {"y labels high", 2, 0, 0, 0, 1, 0, 0},
      {"y labels low, axis inside", 1, 0, -2, 1, 0, 0, 0},
      {"x labels next to an axis at the bottom", 0, 3, 0, 0, 0, 0, 1},
      {"x labels high", 0, 2, 0, 0, 0, 1, 0},
  };
  // The plot's box, from the major gridlines of both axes.
  auto plot_of = [](const Case& c, int box[4]) {
    int err = 0;
    ChartBuilder b(Scatter());
    b.XValues({0.5, 1.5}).Series({1, 3});
    struct Axis {
      _XLS_AXIS* axis;
      double min;
      int labels;
    } axes[] = {{b.primary()->value_axis.get(), 0, c.y_labels},
                {b.primary()->category_axis.get(), c.x_min, c.x_labels}};
    for (const Axis& a : axes) {
      a.axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, a.min, a.min + 4, 1, 0.5, 0, 0, &err).get());
      a.axis->SetTick(_XLS_TICK::New(nullptr, 1, 0, a.labels, 0, 0, 0x23, 0, &err).get());
      a.axis->major_grid = _XLS_LINE_FMT::New(nullptr, 0x00FF00, _XLS_LINE_FMT::kSolid, 0, 0, &err);
    }
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0) << c.what;
    box[0] = box[1] = INT_MAX, box[2] = box[3] = INT_MIN;
    for (const Call& k : dc->Of('l')) {
      if (k.colour != 0x00FF00) continue;
      box[0] = std::min(box[0], k.left), box[1] = std::min(box[1], k.top);
      box[2] = std::max(box[2], k.right), box[3] = std::max(box[3], k.bottom);
    }
    ASSERT_LT(box[0], box[2]) << c.what;
  };
  int none[4];
  plot_of(cases[0], none);
  for (const Case& c : cases) {
    int box[4];
    plot_of(c, box);
    EXPECT_EQ(box[0] > none[0], c.left == 1) << c.what;
    EXPECT_EQ(box[1] > none[1], c.top == 1) << c.what;
    EXPECT_EQ(box[2] < none[2], c.right == 1) << c.what;
    EXPECT_EQ(box[3] < none[3], c.bottom == 1) << c.what;
  }
}

// An axis marks at most twenty major values; minor ticks stand at every minor value, major
// ones included, where they show beside the major ticks.
TEST(ScatterDrawer, TicksAtMostTwentyMajorsAndEveryMinor) {
  int err = 0;
  ChartBuilder b(Scatter());
  b.XValues({1, 2}).Series({1, 2});
  b.primary()->value_axis->SetTick(
      _XLS_TICK::New(nullptr, _XLS_TICK::kMarkOutside, _XLS_TICK::kMarkInside, 3, 0, 0, 0x23, 0, &err).get());
  b.primary()->value_axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 30, 1, 0.5, 0, 0, &err).get());
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  Call axis{};
  for (const Call& k : dc->Of('l'))
    if (k.points == 2 && k.at[0].first == k.at[1].first && (axis.points == 0 || k.top < axis.top)) axis = k;
  ASSERT_EQ(axis.points, 2);
  const int x = axis.at[0].first;
  int outside = 0, inside = 0;
  for (const Call& k : dc->Of('l'))
    for (int i = 0; k.points >= 4 && k.points % 2 == 0 && i + 1 < k.points; i += 2) {
      const auto a = k.at[i], e = k.at[i + 1];
      if (a.second != e.second || std::min(a.first, e.first) > x || std::max(a.first, e.first) < x) continue;
      (std::min(a.first, e.first) < x ? outside : inside)++;
    }
  EXPECT_EQ(outside, 20);  // 0 to 19
  EXPECT_EQ(inside, 59);   // 0.5 to 29.5
}

// A second group's y axis stands at the right edge: its labels take their room there.
TEST(ScatterDrawer, TheSecondaryYAxisTakesRoomOnTheRight) {
  int right[2] = {0, 0};
  for (bool labels : {false, true}) {
    int err = 0;
    ChartBuilder b(Scatter());
    b.XValues({0.5, 1.5}).Series({1, 3}).Series({2, 1}).Secondary(Scatter());
    Ref<_XLS_CHART> chart = b.Build();
    _XLS_AXIS* x = b.primary()->category_axis.get();
    x->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 4, 1, 0.5, 0, 0, &err).get());
    x->major_grid = _XLS_LINE_FMT::New(nullptr, 0x00FF00, _XLS_LINE_FMT::kSolid, 0, 0, &err);
    chart->secondary_group->value_axis->SetTick(
        _XLS_TICK::New(nullptr, 1, 0, labels ? 3 : 0, 0, 0, 0x23, 0, &err).get());
    chart->secondary_group->category_axis->SetTick(
        _XLS_TICK::New(nullptr, 1, 0, 0, 0, 0, 0x23, 0, &err).get());
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0) << labels;
    for (const Call& k : dc->Of('l'))
      if (k.colour == 0x00FF00) right[labels] = std::max(right[labels], k.right);
    ASSERT_GT(right[labels], 0) << labels;
  }
  EXPECT_LT(right[1], right[0]);
}

/// Each glyph in the box [left, right) across stands with its middle on one of `levels`: the labels
/// are centred on their ticks, not set half a line above them. Answers the number of glyphs seen.
int GlyphsCentredOn(const ChartRecordingDC& dc, int left, int right, const std::vector<int>& levels) {
  int seen = 0;
  for (const auto& g : dc.glyph_boxes) {
    if (g.x < left || g.x + g.w > right) continue;
    ++seen;
    const int middle = g.y + g.h / 2;
    int nearest = INT_MAX;
    for (int y : levels) nearest = std::min(nearest, std::abs(middle - y));
    EXPECT_LT(nearest, 25) << "glyph at " << g.x << "," << g.y << " height " << g.h;
  }
  return seen;
}

TEST(ScatterDrawer, ValueLabelsAreCentredOnTheirTicks) {
  int err = 0;
  ChartBuilder b(Scatter());
  b.XValues({1, 2}).Series({1, 2});
  b.primary()->value_axis->SetTick(
      _XLS_TICK::New(nullptr, _XLS_TICK::kMarkOutside, 0, 3, 0, 0, 0x23, 0, &err).get());
  b.primary()->value_axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 4, 1, 0.5, 0, 0, &err).get());
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  Call axis{};
  for (const Call& k : dc->Of('l'))
    if (k.points == 2 && k.at[0].first == k.at[1].first && (axis.points == 0 || k.top < axis.top)) axis = k;
  ASSERT_EQ(axis.points, 2);
  const int x = axis.at[0].first;
  std::vector<int> ticks;
  for (const Call& k : dc->Of('l'))
    for (int i = 0; k.points >= 4 && i + 1 < k.points; i += 2)
      if (k.at[i].second == k.at[i + 1].second && std::max(k.at[i].first, k.at[i + 1].first) == x &&
          std::min(k.at[i].first, k.at[i + 1].first) < x)
        ticks.push_back(k.at[i].second);
  ASSERT_EQ(ticks.size(), 5u);  // 0 to 4
  EXPECT_GE(GlyphsCentredOn(*dc, 0, x, ticks), 5);
}

// Major gridlines of both axes lie between the bounds: on 0..4 by 1, at 1, 2 and 3 each; the
// plot's frame stands at 0 and 4.
TEST(ScatterDrawer, MajorGridlinesLieInsideThePlot) {
  int err = 0;
  ChartBuilder b(Scatter());
  b.XValues({1, 3}).Series({1, 3});
  for (_XLS_AXIS* axis : {b.primary()->value_axis.get(), b.primary()->category_axis.get()}) {
    axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 4, 1, 0.5, 0, 0, &err).get());
    axis->major_grid = _XLS_LINE_FMT::New(nullptr, 0x00FF00, _XLS_LINE_FMT::kSolid, 0, 0, &err);
  }
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  int across = 0, down = 0;
  for (const Call& k : dc->Of('l')) {
    if (k.colour != 0x00FF00) continue;
    for (int i = 0; i + 1 < k.points; i += 2) (k.at[i].second == k.at[i + 1].second ? across : down)++;
  }
  EXPECT_EQ(across, 3);
  EXPECT_EQ(down, 3);
}

// A secondary group's x axis, when shown, is drawn where its own y axis crosses: here at the top
// (the secondary y range crosses at its maximum), below the primary's at the bottom.
TEST(ScatterDrawer, TheSecondaryXAxisIsDrawnWhenShown) {
  for (bool hidden : {false, true}) {
    int err = 0;
    ChartBuilder b(Scatter());
    b.XValues({1, 2, 3}).Series({1, 3, 2}).Series({2, 1, 3}).Secondary(Scatter());
    Ref<_XLS_CHART> chart = b.Build();
    _XLS_AXIS_GROUP* second = chart->secondary_group.get();
    second->value_axis->SetValueRange(
        _XLS_VALUERANGE::New(nullptr, 0, 4, 1, 0.5, 0,
                             _XLS_VALUERANGE::kAutoCross | _XLS_VALUERANGE::kCrossMax, &err)
            .get());
    if (hidden)
      second->category_axis->axis_line = _XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kSolid, 0, 0, &err);
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    // Axis lines across the plot: two-point horizontal paths, the longest ones.
    std::vector<int> ys;
    int widest = 0;
    for (const Call& k : dc->Of('l'))
      if (k.points == 2 && k.top == k.bottom) widest = std::max(widest, k.right - k.left);
    for (const Call& k : dc->Of('l'))
      if (k.points == 2 && k.top == k.bottom && k.right - k.left == widest) ys.push_back(k.top);
    ASSERT_EQ(ys.size(), hidden ? 1u : 2u);
    if (!hidden) {
      EXPECT_GT(std::abs(ys[0] - ys[1]), 500);
    }
  }
}

TEST(ScatterDrawer, ThreeDimensionalBubblesAreShaded) {
  for (bool shaded : {false, true}) {
    int err = 0;
    ChartBuilder b(Scatter(true));
    b.XValues({1, 2}).Series({5, 5}).Bubbles(0, {1, 4});
    Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
    format->SetSerFmt(_XLS_SERFMT::New(nullptr, shaded ? _XLS_SERFMT::k3DBubbles : 0, &err).get());
    b.primary()->FormatAt(0)->SetDataFormat(format.get());
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    int shades = 0;
    for (const Call& c : dc->Of('f')) shades += c.colour == ChartRecordingDC::kShade;
    EXPECT_EQ(shades, shaded ? 2 : 0);
  }
}

TEST(ScatterDrawer, DegenerateDataDrawsInBoundedTime) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
  } cases[] = {
      {"no points", {}, {}},
      {"one point", {3}, {3}},
      {"equal values", {2, 2, 2}, {7, 7, 7}},
      {"huge and negative", {-1e300, 0, 1e300}, {-1e300, 1e300, 0}},
      {"not numbers", {NAN, 1, INFINITY}, {1, NAN, 2}},
  };
  for (const Case& c : cases) {
    Ref<_XLS_CHART> chart = ChartBuilder(Scatter()).XValues(c.x).Series(c.y).Build();
    int err = 0;
    Draw(chart.get(), &err);
    EXPECT_EQ(err, 0) << c.what;
  }
}

TEST(RadarDrawer, PolygonThroughTheSpokes) {
  int err = 0;
  Ref<_XLS_CHART> chart = ChartBuilder(_XLS_RADAR::New(nullptr, 1, &err))
                              .Categories({u"N", u"E", u"S", u"W"})
                              .Series({4, 2, 4, 2})
                              .Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  // The series polygon: four corners and the closing point.
  Call poly{};
  for (const Call& c : dc->Of('l'))
    if (c.points == 5 && c.left > 0) poly = c;  // not the chart's frame
  ASSERT_EQ(poly.points, 5);
  const auto n = poly.at[0], e = poly.at[1], s = poly.at[2], w = poly.at[3];
  EXPECT_EQ(n.first, s.first);    // north and south on the vertical through the centre
  EXPECT_EQ(e.second, w.second);  // east and west on the horizontal
  const double cx = n.first, cy = e.second;
  EXPECT_NEAR(cy - n.second, s.second - cy, 2);             // 4 and 4
  EXPECT_NEAR(e.first - cx, cx - w.first, 2);               // 2 and 2
  EXPECT_NEAR((cy - n.second) / (e.first - cx), 2.0, 0.6);  // a value of 4 lies farther out than 2
  EXPECT_GT(e.first, cx);                                   // clockwise: the second spoke at 3 o'clock
}

// A value axis without a range gets one made by the drawer; the chart keeps it, and later
// drawings (other pages, other zooms) draw what the first drew.
TEST(RadarDrawer, AMadeRangeDrawsAlikeEveryTime) {
  int err = 0;
  ChartBuilder b(_XLS_RADAR::New(nullptr, 1, &err));
  b.Categories({u"N", u"E", u"S", u"W"}).Series({4, 2, 4, 2});
  Ref<_XLS_CHART> chart = b.Build();
  b.primary()->value_axis->SetValueRange(nullptr);
  Drawn first = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  ASSERT_NE(b.primary()->value_axis->value_range, nullptr);
  Drawn again = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(again->glyphs, first->glyphs);
  ASSERT_EQ(again->calls.size(), first->calls.size());
  for (size_t i = 0; i < first->calls.size(); ++i) EXPECT_EQ(again->calls[i].at, first->calls[i].at) << i;
}

TEST(RadarDrawer, DegenerateDataDrawsInBoundedTime) {
  struct Case {
    const char* what;
    std::vector<std::u16string> categories;
    std::vector<double> values;
  } cases[] = {
      {"no categories", {}, {1, 2, 3}},
      {"one spoke", {u"a"}, {5}},
      {"equal values", {u"a", u"b", u"c"}, {2, 2, 2}},
      {"huge and negative", {u"a", u"b", u"c"}, {-1e300, 1e300, 0}},
      {"not numbers", {u"a", u"b", u"c"}, {NAN, INFINITY, 1}},
      {"many spokes", std::vector<std::u16string>(5000, u"x"), std::vector<double>(5000, 1.0)},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_XLS_CHART> chart =
        ChartBuilder(_XLS_RADAR::New(nullptr, 1, &err)).Categories(c.categories).Series(c.values).Build();
    Draw(chart.get(), &err);
    EXPECT_EQ(err, 0) << c.what;
  }
}

TEST(RadarDrawer, CrossTicksLieAcrossEverySpoke) {
  int err = 0;
  ChartBuilder b(_XLS_RADAR::New(nullptr, 1, &err));
  b.Categories({u"N", u"E", u"S", u"W"}).Series({4, 2, 4, 2});
  b.primary()->value_axis->SetTick(
      _XLS_TICK::New(nullptr, _XLS_TICK::kMarkCross, 0, 3, 0, 0, 0x23, 0, &err).get());
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  Call ticks{};  // one segment per spoke and level
  for (const Call& c : dc->Of('l'))
    if (c.points % 8 == 0 && c.points > ticks.points && c.at[0].second == c.at[1].second) ticks = c;
  ASSERT_GE(ticks.points, 16);
  for (int k = 0; k < 4; ++k) {
    const auto a = ticks.at[2 * k], e = ticks.at[2 * k + 1];
    if (k % 2 == 0) {
      EXPECT_EQ(a.second, e.second) << k;  // across the north and south spokes: horizontal
    } else {
      EXPECT_EQ(a.first, e.first) << k;  // across east and west: vertical
    }
  }
}

// Cross ticks mark at most ten major levels, even where the axis has more.
TEST(RadarDrawer, CrossTicksMarkAtMostTenLevels) {
  int err = 0;
  ChartBuilder b(_XLS_RADAR::New(nullptr, 1, &err));
  b.Categories({u"N", u"E", u"S", u"W"}).Series({4, 2, 4, 2});
  b.primary()->value_axis->SetTick(
      _XLS_TICK::New(nullptr, _XLS_TICK::kMarkCross, 0, 3, 0, 0, 0x23, 0, &err).get());
  b.primary()->value_axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 30, 1, 0.5, 0, 0, &err).get());
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  Call ticks{};
  for (const Call& c : dc->Of('l'))
    if (c.points % 8 == 0 && c.points > ticks.points && c.at[0].second == c.at[1].second) ticks = c;
  EXPECT_EQ(ticks.points, 10 * 4 * 2);  // ten levels, four spokes, a move and a line each
}

// Category names stand round the rim of each group whose category axis shows, and of no other.
TEST(RadarDrawer, CategoryNamesFollowTheirAxis) {
  struct Case {
    const char* what;
    bool primary_shown, secondary;
    bool named;
  } cases[] = {
      {"shown", true, false, true},
      {"hidden", false, false, false},
      {"hidden, with a second group that shows its own", false, true, true},
  };
  for (const Case& c : cases) {
    int err = 0;
    ChartBuilder b(_XLS_RADAR::New(nullptr, 1, &err));
    b.Categories({u"N", u"E", u"S", u"W"}).Series({4, 2, 4, 2});
    if (c.secondary) b.Series({1, 2, 3, 4}).Secondary(_XLS_RADAR::New(nullptr, 1, &err));
    Ref<_XLS_CHART> chart = b.Build();
    if (!c.primary_shown)
      b.primary()->category_axis->axis_line =
          _XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kSolid, 0, 0, &err);
    // No value labels, so that every glyph drawn is a category's.
    for (_XLS_AXIS_GROUP* g : {chart->primary_group.get(), chart->secondary_group.get()})
      if (g && g->value_axis)
        g->value_axis->SetTick(
            _XLS_TICK::New(nullptr, 0, 0, _XLS_TICK::kLabelNone, 0, 0, 0x23, 0, &err).get());
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0) << c.what;
    EXPECT_EQ(dc->glyph_boxes.empty(), !c.named) << c.what;
  }
}

TEST(RadarDrawer, ValueLabelsAreCentredOnTheirLevels) {
  int err = 0;
  ChartBuilder b(_XLS_RADAR::New(nullptr, 1, &err));
  b.Categories({u"N", u"E", u"S", u"W"}).Series({4, 2, 4, 2});
  b.primary()->value_axis->SetTick(
      _XLS_TICK::New(nullptr, _XLS_TICK::kMarkCross, 0, 3, 0, 0, 0x23, 0, &err).get());
  b.primary()->value_axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 4, 1, 0.5, 0, 0, &err).get());
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  // The north spoke: the vertical line from the centre up; its cross ticks mark the levels.
  Call spoke{};
  for (const Call& k : dc->Of('l'))
    for (int i = 0; k.points >= 2 && i + 1 < k.points; i += 2)
      if (k.at[i].first == k.at[i + 1].first && k.at[i].second != k.at[i + 1].second &&
          (spoke.points == 0 || std::min(k.at[i].second, k.at[i + 1].second) < spoke.top)) {
        spoke = k;
        spoke.left = k.at[i].first;
        spoke.top = std::min(k.at[i].second, k.at[i + 1].second);
        spoke.bottom = std::max(k.at[i].second, k.at[i + 1].second);
      }
  const int cx = spoke.left;
  std::vector<int> levels{spoke.bottom};  // the centre is the axis minimum
  for (const Call& k : dc->Of('l'))
    for (int i = 0; k.points >= 4 && i + 1 < k.points; i += 2)
      if (k.at[i].second == k.at[i + 1].second && std::min(k.at[i].first, k.at[i + 1].first) < cx &&
          std::max(k.at[i].first, k.at[i + 1].first) > cx)
        levels.push_back(k.at[i].second);
  ASSERT_GE(levels.size(), 5u);
  EXPECT_GE(GlyphsCentredOn(*dc, cx - 300, cx, levels), 4);
}

// The radar's own automatic minimum: down by major units from 0 (or from a fixed maximum) to the
// first value not above the data minimum.
TEST(RadarDrawer, AutomaticMinimumStopsOnTheDataMinimum) {
  struct Case {
    double data_min, fixed_max;  // NaN: automatic maximum
    double minimum;
  } cases[] = {
      {-20, NAN, -20},  // a multiple of the unit is the minimum itself
      {-15, 25, -15},   // 25, 15, 5, -5, -15
      {-21, NAN, -30},
      {5, NAN, 0},
  };
  for (const Case& c : cases) {
    int err = 0;
    ChartBuilder b(_XLS_RADAR::New(nullptr, 1, &err));
    b.Categories({u"a", u"b", u"c"}).Series({c.data_min, 10, 5});
    const bool auto_max = std::isnan(c.fixed_max);
    const int flags = _XLS_VALUERANGE::kAutoMin | _XLS_VALUERANGE::kAutoMinor | _XLS_VALUERANGE::kAutoCross |
                      (auto_max ? _XLS_VALUERANGE::kAutoMax : 0);
    b.primary()->value_axis->SetValueRange(
        _XLS_VALUERANGE::New(nullptr, 0, auto_max ? 0 : c.fixed_max, 10, 0, 0, flags, &err).get());
    Ref<_XLS_CHART> chart = b.Build();
    Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(b.primary()->value_axis->value_range->calc_minimum, c.minimum) << c.data_min;
  }
}

// With one value axis shown, both groups share one range; when the shown one is the secondary,
// its fixed bounds hold for both (the hidden primary takes its range), in scatter and radar.
TEST(ChartDrawers, AHiddenPrimaryAxisTakesTheSecondaryRange) {
  for (bool radar : {false, true}) {
    int err = 0;
    Ref<_XLS_CHART_TYPE> type = radar ? Ref<_XLS_CHART_TYPE>(_XLS_RADAR::New(nullptr, 1, &err)) : Scatter();
    Ref<_XLS_CHART_TYPE> second = radar ? Ref<_XLS_CHART_TYPE>(_XLS_RADAR::New(nullptr, 1, &err)) : Scatter();
    ChartBuilder b(type);
    if (radar) b.Categories({u"a", u"b", u"c"});
    if (!radar) b.XValues({1, 2, 3});
    b.Series({1, 10, 3}).Series({2, 5, 4}).Secondary(second);
    Ref<_XLS_CHART> chart = b.Build();
    b.primary()->value_axis->axis_line = _XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kSolid, 0, 0, &err);
    _XLS_AXIS* shown = chart->secondary_group->value_axis.get();
    shown->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 100, 20, 5, 0, 0, &err).get());
    Draw(chart.get(), &err);
    ASSERT_EQ(err, 0) << radar;
    EXPECT_EQ(b.primary()->value_axis->value_range.get(), shown->value_range.get()) << radar;
    EXPECT_DOUBLE_EQ(b.primary()->value_axis->value_range->calc_maximum, 100) << radar;
    EXPECT_DOUBLE_EQ(shown->value_range->calc_maximum, 100) << radar;
  }
}

// A shared automatic range spans the series of both groups: the second group's series are drawn
// on it too, and a range of the first group's alone would put their points beyond the plot.
TEST(ChartDrawers, ASharedRangeHoldsTheSeriesOfBothGroups) {
  for (bool radar : {false, true}) {
    for (bool primary_hidden : {false, true}) {
      int err = 0;
      Ref<_XLS_CHART_TYPE> type = radar ? Ref<_XLS_CHART_TYPE>(_XLS_RADAR::New(nullptr, 1, &err)) : Scatter();
      Ref<_XLS_CHART_TYPE> second =
          radar ? Ref<_XLS_CHART_TYPE>(_XLS_RADAR::New(nullptr, 1, &err)) : Scatter();
      ChartBuilder b(type);
      if (radar) b.Categories({u"a", u"b", u"c"});
      if (!radar) b.XValues({1, 2, 3});
      b.Series({1, 10, 3}).Series({20, 100, 40}).Secondary(second);
      Ref<_XLS_CHART> chart = b.Build();
      _XLS_AXIS* hidden =
          primary_hidden ? b.primary()->value_axis.get() : chart->secondary_group->value_axis.get();
      hidden->axis_line = _XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kSolid, 0, 0, &err);
      Draw(chart.get(), &err);
      ASSERT_EQ(err, 0) << radar;
      const _XLS_VALUERANGE* range = b.primary()->value_axis->value_range.get();
      ASSERT_NE(range, nullptr);
      EXPECT_EQ(chart->secondary_group->value_axis->value_range.get(), range) << radar << primary_hidden;
      EXPECT_GE(range->calc_maximum, 100) << radar << primary_hidden;
    }
  }
}

// With both value axes shown each group has its own scale: a logarithmic primary axis leaves the
// secondary group's values as they are, so its negative values still lie below zero.
TEST(ChartDrawers, ALogarithmicAxisLeavesTheOtherGroupsValues) {
  for (bool radar : {false, true}) {
    int err = 0;
    Ref<_XLS_CHART_TYPE> type = radar ? Ref<_XLS_CHART_TYPE>(_XLS_RADAR::New(nullptr, 1, &err)) : Scatter();
    Ref<_XLS_CHART_TYPE> second = radar ? Ref<_XLS_CHART_TYPE>(_XLS_RADAR::New(nullptr, 1, &err)) : Scatter();
    ChartBuilder b(type);
    if (radar) b.Categories({u"a", u"b", u"c"});
    if (!radar) b.XValues({1, 2, 3});
    b.Series({1, 10, 100}).Series({-5, 10, 20}).Secondary(second);
    Ref<_XLS_CHART> chart = b.Build();
    b.primary()->value_axis->SetValueRange(
        _XLS_VALUERANGE::New(nullptr, 0, 0, 0, 0, 0, 31 | _XLS_VALUERANGE::kLog, &err).get());
    Draw(chart.get(), &err);
    ASSERT_EQ(err, 0) << radar;
    const _XLS_VALUERANGE* linear = chart->secondary_group->value_axis->value_range.get();
    ASSERT_NE(linear, nullptr);
    EXPECT_LE(linear->calc_minimum, -5) << radar;
    EXPECT_GT(b.primary()->value_axis->value_range->calc_minimum, 0) << radar;
  }
}

TEST(RadarDrawer, FilledRadarFillsItsSeries) {
  int err = 0;
  Ref<_XLS_CHART> chart = ChartBuilder(_XLS_RADAR::NewFilled(nullptr, 1, &err))
                              .Categories({u"a", u"b", u"c"})
                              .Series({1, 2, 3})
                              .Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  int polygons = 0;
  for (const Call& c : dc->Of('f')) polygons += c.points == 4;
  EXPECT_EQ(polygons, 1);
}

// Series whose lines are hidden have marker-only keys. In a legend box the file made too narrow
// for key and text, the key gives way: the name still begins inside the box.
TEST(ScatterDrawer, LegendOfHiddenLinesKeepsItsText) {
  for (int width : {0, 120}) {
    int err = 0;
    ChartBuilder b(_XLS_SCATTER::New(nullptr, 100, 1, 0, &err));
    b.XValues({1, 2}).Series({1, 2}).Title("Y").WithLegend();
    Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
    format->SetLineFormat(_XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kNone, 0, 0, &err).get());
    format->SetMarkerFormat(_XLS_MARK_FMT::New(nullptr, &err).get());
    b.Format(-1, format);
    Ref<_XLS_CHART> chart = b.Build();
    _XLS_LEGEND* legend = b.primary()->Legend(0);
    if (width) legend->x = 3000, legend->y = 2000, legend->dx = width, legend->dy = 130;
    ChartCanvas canvas;
    canvas.Draw(chart.get(), nullptr, 0, 0, 4200, 4200);  // chart units are document units
    const ChartRecordingDC::Box* text = nullptr;
    for (const auto& g : canvas.dc->glyph_boxes)
      if (g.x >= legend->x && g.y >= legend->y - 50 && g.y < legend->y + legend->dy) text = &g;
    ASSERT_TRUE(text) << width;
    EXPECT_LT(text->x, legend->x + legend->dx) << width;
    // The marker alone needs less room than a line with a marker (140 % of the row).
    EXPECT_LT(text->x - legend->x, 112 * 140 / 100) << width;
  }
}

// The key shows a line when any point draws one: a series whose line is hidden but one of
// whose points has a line of its own keeps the line in its key, and so its wider key.
TEST(ScatterDrawer, APointsOwnLineKeepsTheLineInTheKey) {
  int offset[2] = {0, 0};
  for (bool point_line : {false, true}) {
    int err = 0;
    ChartBuilder b(_XLS_SCATTER::New(nullptr, 100, 1, 0, &err));
    b.XValues({1, 2, 3}).Series({1, 2, 3}).Title("Y").WithLegend();
    Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
    format->SetLineFormat(_XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kNone, 0, 0, &err).get());
    format->SetMarkerFormat(_XLS_MARK_FMT::New(nullptr, &err).get());
    b.Format(-1, format);
    if (point_line) {
      Ref<_XLS_DATA_FMT> own = _XLS_DATA_FMT::New(nullptr, &err);
      own->SetLineFormat(_XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kSolid, 0, 0, &err).get());
      b.Format(2, own);
    }
    Ref<_XLS_CHART> chart = b.Build();
    _XLS_LEGEND* legend = b.primary()->Legend(0);
    legend->x = 3000, legend->y = 2000, legend->dx = 600, legend->dy = 130;
    ChartCanvas canvas;
    canvas.Draw(chart.get(), nullptr, 0, 0, 4200, 4200);
    const ChartRecordingDC::Box* text = nullptr;
    for (const auto& g : canvas.dc->glyph_boxes)
      if (g.x >= legend->x && g.y >= legend->y - 50 && g.y < legend->y + legend->dy &&
          (!text || g.x < text->x))
        text = &g;
    ASSERT_TRUE(text) << point_line;
    offset[point_line] = text->x - legend->x;
  }
  EXPECT_GT(offset[1], offset[0]);
}

// A redraw of a narrow strip still paints the part of a large marker that reaches into it: a
// 1440-twip marker spans 240 units either side of its point.
TEST(ChartDrawers, LargeScatterAndRadarMarkersReachIntoAPartialRedraw) {
  for (bool radar : {false, true}) {
    int err = 0;
    const auto draw = [&](ChartCanvas& canvas) {
      ChartBuilder b(radar ? _XLS_RADAR::New(nullptr, 1, &err) : Scatter());
      if (!radar) b.XValues({1, 2, 3});
      b.Series({1, 2, 3});
      Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
      format->SetMarkerFormat(
          _XLS_MARK_FMT::New(nullptr, 0, 0xFFFFFF, _XLS_MARK_FMT::kSquare, _XLS_MARK_FMT::kAuto, 1440, &err)
              .get());
      b.primary()->FormatAt(0)->SetDataFormat(format.get());
      Ref<_XLS_CHART> chart = b.Build();
      canvas.Draw(chart.get());
      return canvas.Strokes(canvas.dc->XlsIndexColor(kAutoLineBase), 0, 'f');
    };
    ChartCanvas whole;
    const std::vector<Call> marks = draw(whole);
    ASSERT_EQ(marks.size(), 3u) << radar;
    ASSERT_GT(marks[0].right - marks[0].left, 400) << radar;
    const int centre = (marks[0].left + marks[0].right) / 2;
    ChartCanvas strip;
    strip.dc->seen = {centre + 200, marks[0].top, 10, marks[0].bottom - marks[0].top};
    const std::vector<Call> drawn = draw(strip);
    bool found = false;
    for (const Call& c : drawn) found |= c.left == marks[0].left && c.right == marks[0].right;
    EXPECT_TRUE(found) << radar;
  }
}

TEST(ScatterDrawer, MarkersSitOnTheirPoints) {
  // Chart parts give the marker to the chart group, binary charts to each series.
  for (bool on_series : {false, true}) {
    int err = 0;
    ChartBuilder b(_XLS_SCATTER::New(nullptr, 100, 1, 0, &err));
    b.XValues({1, 2, 3}).Series({1, 3, 2});
    Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
    format->SetMarkerFormat(_XLS_MARK_FMT::New(nullptr, &err).get());
    if (on_series) {
      b.Format(-1, format);
    } else {
      b.primary()->FormatAt(0)->SetDataFormat(format.get());
    }
    Ref<_XLS_CHART> chart = b.Build();
    Drawn dc = Draw(chart.get(), &err);
    ASSERT_EQ(err, 0);
    const Call line = SeriesLine(*dc);
    ASSERT_EQ(line.points, 4) << on_series;
    // Each point of the line has a marker fill around it.
    for (auto at : {line.at[0], line.at[1], line.at[3]}) {
      int around = 0;
      for (const Call& c : dc->Of('f'))
        around += c.left <= at.first && at.first <= c.right && c.top <= at.second && at.second <= c.bottom &&
                  c.right - c.left < 200;
      EXPECT_EQ(around, 1) << on_series << " " << at.first << "," << at.second;
    }
  }
}

TEST(ScatterDrawer, AShortSeriesEndsWithItsOwnPoints) {
  // The x values claim far more points than the series holds: the series draws its own three
  // markers, not one at 0 for every x value past them.
  int err = 0;
  ChartBuilder b(_XLS_SCATTER::New(nullptr, 100, 1, 0, &err));
  b.XValues(std::vector<double>(20000, 1)).Series({1, 3, 2});
  Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
  format->SetMarkerFormat(_XLS_MARK_FMT::New(nullptr, &err).get());
  b.primary()->FormatAt(0)->SetDataFormat(format.get());
  Ref<_XLS_CHART> chart = b.Build();
  Drawn dc = Draw(chart.get(), &err);
  ASSERT_EQ(err, 0);
  int markers = 0;
  for (const Call& c : dc->Of('f')) markers += c.right - c.left < 200 && c.bottom - c.top < 200;
  EXPECT_EQ(markers, 3);
}

TEST(ChartDrawers, OneChartDrawnOnManyThreadsIsTheChartDrawnAlone) {
  struct Case {
    const char* what;
    std::function<Ref<_XLS_CHART>()> make;
  } cases[] = {
      {"pie",
       [] {
         return ChartBuilder(Pie()).Series({3, 1, 2}).Varied().WithLegend().Build();
       }},
      {"scatter",
       [] {
         return ChartBuilder(Scatter()).XValues({1, 2, 3}).Series({4, 1, 3}).Series({2, 2, 5}).Build();
       }},
      {"radar",
       [] {
         int err = 0;
         return ChartBuilder(_XLS_RADAR::New(nullptr, 1, &err))
             .Categories({u"a", u"b", u"c"})
             .Series({1, 2, 3})
             .Build();
       }},
  };
  auto shape = [](const ChartRecordingDC& dc) {
    std::vector<std::tuple<char, int, int, int, int, int>> out;
    for (const Call& c : dc.calls) out.emplace_back(c.kind, c.left, c.top, c.right, c.bottom, c.points);
    return out;
  };
  for (Case& c : cases) {
    int err = 0;
    const auto want = shape(*Draw(c.make().get(), &err));
    ASSERT_EQ(err, 0) << c.what;
    // Four threads draw one chart at once, both while its tables are still to be built and after.
    for (Ref<_XLS_CHART> chart : {c.make(), c.make()}) {
      for (int round = 0; round < 2; ++round) {
        std::vector<Drawn> results(4);
        std::vector<std::thread> threads;
        for (Drawn& r : results)
          threads.emplace_back([&chart, &r] {
            int status = 0;
            r = Draw(chart.get(), &status);
          });
        for (std::thread& t : threads) t.join();
        for (const Drawn& r : results) EXPECT_EQ(shape(*r), want) << c.what << " " << round;
      }
    }
  }
}

}  // namespace
}  // namespace zq
