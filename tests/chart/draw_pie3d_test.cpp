// 3D pies: the disc's layout, slices painted back to front with their walls, explosion held
// inside the chart, labels on the slices.
#include <gtest/gtest.h>

#include <cmath>

#include "base/numbers/std_lib.h"
#include "chart/draw/pie/pie3d_drawer.h"
#include "chart/model/chart.h"
#include "graphics/geometry/path.h"
#include "support/chart_builder.h"
#include "support/chart_canvas.h"

namespace zq {
namespace {

using testing::ChartBuilder;
using Call = testing::ChartRecordingDC::Call;

Ref<_XLS_3D> View(int elevation, int height = 100, int rotation = 0) {
  int err = 0;
  return _XLS_3D::New(nullptr, rotation, elevation, 30, height, 100, 150, 0, &err);
}

Ref<_XLS_CHART_TYPE> Pie() {
  int err = 0;
  return _XLS_PIE::New(nullptr, 0, 0, 2, &err);
}

const ChartRect kPlot{0, 0, 2000, 2000};
const PieRoom kWide{-100000, -100000, 100000, 100000, 1.0};

TEST(PieDisc, LayOutHoldsElevationAndHeightAndFitsThePlot) {
  const PieDisc low = PieDisc::LayOut(kPlot, 2, 100, kWide, 0);
  EXPECT_EQ(low.ry, PieDisc::LayOut(kPlot, 10, 100, kWide, 0).ry);
  EXPECT_EQ(PieDisc::LayOut(kPlot, 89, 100, kWide, 0).ry, PieDisc::LayOut(kPlot, 80, 100, kWide, 0).ry);
  EXPECT_EQ(low.rx, 1000);
  EXPECT_EQ(low.ry, int(1000 * std::sin(10 * M_PI / 180)));
  // The wall: 1.4 sin 10 degrees of the radius at 100 %, less above an elevation of 20.
  EXPECT_EQ(low.depth, int(1000 * 1.4 * std::sin(10 * M_PI / 180)));
  EXPECT_EQ(PieDisc::LayOut(kPlot, 10, 1, kWide, 0).depth, PieDisc::LayOut(kPlot, 10, 5, kWide, 0).depth);
  const PieDisc steep = PieDisc::LayOut(kPlot, 55, 100, kWide, 0);
  EXPECT_EQ(steep.depth, int(1000 * 1.4 * std::sin(10 * M_PI / 180)) * 35 / 70);
  // A wide, low plot: the disc shrinks until top and wall fit, centred across.
  const PieDisc wide = PieDisc::LayOut({0, 0, 4000, 600}, 60, 100, kWide, 0);
  EXPECT_LE(2 * wide.ry + wide.depth, 600);
  EXPECT_GT(2 * wide.ry + wide.depth, 580);
  EXPECT_EQ(wide.cx, 2000);
  EXPECT_NEAR(wide.cy, wide.ry, 10);
  // Centred in its plot.
  EXPECT_NEAR(low.cy, 1000 - (2 * low.ry + low.depth) / 2 + low.ry, 1);
  // The room's bottom is raised by the wall.
  EXPECT_EQ(wide.room.bottom, kWide.bottom - wide.depth);
}

TEST(PieDisc, WallsAndCutFacesFaceTheViewer) {
  const PieDisc disc = PieDisc::LayOut(kPlot, 30, 100, kWide, 0);
  int err = 0;
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  auto moves = [&](int start, int end) {
    path->SetZeroLength();
    disc.Sides(path.get(), 0, start, end, &err);
    int n = 0;  // sub-paths: walls and cut faces
    for (int i = 0; i < path->Length(); ++i) n += (path->FlagAt(i) & PATH_START) != 0;
    return n;
  };
  struct Case {
    const char* what;
    int start, end, parts;
  } cases[] = {
      {"back half, through 12: no wall, both cut faces point down", 3000, 600, 2},
      {"back quarter left of 12: only its start cut", 2800, 3500, 1},
      {"front quarter: wall only, both cuts face up", 900, 1800, 1},
      {"start in the left half: its cut face shows", 2000, 2500, 2},
      {"end in the right half: its cut face shows", 300, 1200, 2},
      {"across 12 into both fronts: two walls and both cuts", 2000, 1000, 4},
      {"whole disc from 12: the front wall", 0, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(moves(c.start, c.end), c.parts) << c.what;
  ASSERT_EQ(err, 0);
}

TEST(PieDisc, ExplosionStaysInsideTheRoom) {
  PieRoom tight{0, 0, 1800, 2000, 1.0};
  const PieDisc disc = PieDisc::LayOut({100, 100, 1800, 1800}, 30, 100, tight, 100);
  // Towards 3 o'clock the room ends 100 past the scaled rim: the slice moves that far at most.
  const int e = disc.Explosion(100, 450, 1350);
  EXPECT_LT(e, 100);
  const double a = disc.rx * disc.room.radius_scale;
  EXPECT_GT(e, 50);
  EXPECT_LE(disc.cx + a * (1 + e / 100.0), 1800 + 1);
  EXPECT_EQ(disc.Explosion(0, 450, 1350), 0);
  // Far from every edge the asked explosion fits.
  EXPECT_EQ(PieDisc::LayOut({0, 0, 400, 400}, 30, 100, kWide, 50).Explosion(50, 450, 1350), 50);
}

TEST(Pie3DDrawer, SlicesDrawBackToFrontOnTheEllipse) {
  Ref<_XLS_CHART> chart = ChartBuilder(Pie()).Series({1, 1, 2}).ThreeD(View(30)).Varied().Build();
  testing::ChartCanvas canvas;
  canvas.Draw(chart.get());
  ASSERT_EQ(canvas.err, 0);
  // The top face of each slice in its point's colour: apex at the centre, rim on the ellipse.
  std::vector<Call> tops[3];
  for (int p = 0; p < 3; ++p) tops[p] = canvas.Fills(p);
  for (int p = 0; p < 3; ++p) ASSERT_FALSE(tops[p].empty()) << p;
  const Call& q0 = tops[0].back();
  const auto centre = q0.at[0];
  // Slice 0 starts at 12 o'clock; slice 1 at 3 o'clock, on the flattened rim.
  const int a = tops[1].back().at[1].first - centre.first;
  EXPECT_EQ(q0.at[1].first, centre.first);
  EXPECT_GT(a, 100);
  EXPECT_NEAR(tops[1].back().at[1].second, centre.second, 2);
  const int b = centre.second - q0.at[1].second;
  EXPECT_NEAR(b, a * std::sin(30 * M_PI / 180), 3);
  // Back to front: slice 0 (behind, upper right), slice 2 (the left half), slice 1 (in front).
  auto order = [&](int p) {
    const auto& fills = canvas.dc->calls;
    for (size_t i = 0; i < fills.size(); ++i)
      if (fills[i].kind == 'f' && fills[i].at == tops[p].back().at) return int(i);
    return -1;
  };
  EXPECT_LT(order(0), order(2));
  EXPECT_LT(order(2), order(1));
  // Walls reach below the top faces by the depth; the front slice has one.
  int lowest = INT32_MIN;
  for (const Call& c : canvas.dc->Of('f')) lowest = std::max(lowest, c.bottom);
  EXPECT_GT(lowest, centre.second + b);
}

TEST(Pie3DDrawer, OddDataDrawsInBoundedTime) {
  struct Case {
    const char* what;
    std::vector<double> values;
  } cases[] = {{"no points", {}},
               {"one point is the whole disc", {5}},
               {"zero shares are cut faces only", {0, 3, 0}},
               {"non-finite and huge", {NAN, INFINITY, 1e300, -1e300}},
               {"many points", std::vector<double>(20000, 1.0)}};
  for (const Case& c : cases) {
    Ref<_XLS_CHART> chart = ChartBuilder(Pie()).Series(c.values).ThreeD(View(5, 900, 400)).Build();
    testing::ChartCanvas canvas;
    canvas.Draw(chart.get());
    EXPECT_EQ(canvas.err, 0) << c.what;
  }
  // Empty points at one angle (blanks, or categories far past the values) share one cut face.
  auto fills = [](std::vector<double> values) {
    Ref<_XLS_CHART> chart = ChartBuilder(Pie()).Series(values).ThreeD(View(30)).Varied().Build();
    testing::ChartCanvas canvas;
    canvas.Draw(chart.get());
    return canvas.dc->Of('f').size();
  };
  EXPECT_EQ(fills({0, 0, 0, 3, 1}), fills({0, 3, 1}));
  // A single point: its top is the whole ellipse, one fill of its colour besides the wall.
  Ref<_XLS_CHART> one = ChartBuilder(Pie()).Series({5}).ThreeD(View(30)).Build();
  testing::ChartCanvas canvas;
  canvas.Draw(one.get());
  EXPECT_EQ(canvas.Fills(0).size(), 1u);
}

// Empty slices at one angle are painted one over the other, the earlier point last: its cut face
// is the one that shows, drawn once.
TEST(Pie3DDrawer, EmptySlicesAtOneAngleShowTheEarliestPoint) {
  Ref<_XLS_CHART> chart = ChartBuilder(Pie()).Series({0, 0, 3}).ThreeD(View(30)).Varied().Build();
  testing::ChartCanvas canvas;
  canvas.Draw(chart.get());
  ASSERT_EQ(canvas.err, 0);
  auto shaded = [&](int point) {
    const int colour =
        static_cast<int>(_StdLib::GrayColor(canvas.dc->XlsIndexColor(kAutoFillBase + point), 128));
    int n = 0;
    for (const Call& c : canvas.dc->Of('f')) n += c.colour == colour;
    return n;
  };
  EXPECT_EQ(shaded(0), 1);
  EXPECT_EQ(shaded(1), 0);
}

// Without varied colours a slice takes the colour of the series its own format names.
TEST(Pie3DDrawer, ASliceFormatNamesTheSeriesColour) {
  int err = 0;
  Ref<_XLS_CHART> chart = ChartBuilder(Pie())
                              .Series({1, 1, 2})
                              .Format(1, _XLS_DATA_FMT::New(nullptr, 1, 0, 5, &err))
                              .ThreeD(View(30))
                              .Build();
  testing::ChartCanvas canvas;
  canvas.Draw(chart.get());
  ASSERT_EQ(canvas.err, 0);
  EXPECT_EQ(canvas.Fills(0).size(), 2u);  // the tops of points 0 and 2
  EXPECT_EQ(canvas.Fills(5).size(), 1u);
}

TEST(Pie3DDrawer, LabelsNameTheCategoryAndPercent) {
  int err = 0;
  Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
  format->SetLabel(_XLS_LABEL::New(nullptr, _XLS_LABEL::kCategory, &err).get());
  auto glyphs = [&](bool labelled) {
    ChartBuilder b(Pie());
    b.Series({1, 3}).Categories({u"ab", u"cd"}).ThreeD(View(30));
    if (labelled) b.Format(-1, format);
    Ref<_XLS_CHART> chart = b.Build();
    testing::ChartCanvas canvas;
    canvas.Draw(chart.get());
    EXPECT_EQ(canvas.err, 0);
    return canvas.dc->glyphs;
  };
  // "ab 25%" and "cd 75%": two letters and three signs each.
  EXPECT_EQ(glyphs(true) - glyphs(false), 10);
}

TEST(ChartNode, AFailingChartCostsItsFrameOnly) {
  // Out of memory or damaged in its chart area (the first fill) or in the middle of its slices:
  // the node stops drawing; a damaged chart ends with status 0 so that the page goes on, a
  // shortage is handed up. Either way the next call ends the node and hands back its parent.
  for (int fills : {0, 2}) {
    for (int status : {ERR_NO_MEMORY, ERR_CORRUPT}) {
      Ref<_XLS_CHART> chart = ChartBuilder(Pie()).Series({1, 2, 3}).ThreeD(View(30)).Build();
      testing::ChartCanvas canvas;
      canvas.dc->fills_before_failure = fills;
      canvas.dc->fail_with = status;
      int err = 0;
      Owned<_DRAW_Hcy> node = chart->NewDrawNode(canvas.viewer.get(), 0, 0, testing::ChartCanvas::kWidth,
                                                 testing::ChartCanvas::kHeight, &err);
      ASSERT_EQ(err, 0);
      _DRAW_Hcy* n = node.release();
      int step = 0, calls = 0;
      for (; n && !err && calls < 100; ++calls) n = n->DoDraw(canvas.dc.get(), &step, &err);
      EXPECT_EQ(err, status == ERR_NO_MEMORY ? ERR_NO_MEMORY : 0) << status << " after " << fills;
      if (n) n = n->DoDraw(canvas.dc.get(), &step, &err);
      EXPECT_EQ(n, nullptr);
      EXPECT_EQ(err, 0);
      EXPECT_LT(canvas.dc->Of('f').size(), 6u) << status << " after " << fills;
    }
  }
}

TEST(ChartNode, WithoutFontsTheShapesStillDraw) {
  // A device without fonts: texts are left out, slices, legend keys and labels' slices are not.
  int err = 0;
  Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
  format->SetLabel(_XLS_LABEL::New(nullptr, _XLS_LABEL::kCategory, &err).get());
  Ref<_XLS_CHART> chart = ChartBuilder(Pie())
                              .Categories({u"ab", u"cd"})
                              .Series({1, 3})
                              .Title("Alpha")
                              .Format(-1, format)
                              .ThreeD(View(30))
                              .Varied()
                              .WithLegend()
                              .Build();
  testing::ChartCanvas canvas;
  canvas.viewer->SetFontPath("/nonexistent/font.ttf", &err);
  canvas.Draw(chart.get());
  EXPECT_EQ(canvas.err, 0);
  EXPECT_EQ(canvas.dc->glyphs, 0);
  EXPECT_FALSE(canvas.Fills(0).empty());
  EXPECT_FALSE(canvas.Fills(1).empty());
}

}  // namespace
}  // namespace zq
