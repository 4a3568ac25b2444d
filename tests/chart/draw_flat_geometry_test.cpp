// Segments, bubbles and radar spokes lie where their values put them.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/draw/flat/flat_geometry.h"
#include "graphics/geometry/path.h"

namespace zq {
namespace {

TEST(FlatGeometry, SmoothedSegmentsKeepStraightRunsStraight) {
  FlatPoint c1, c2;
  // On a straight run both control points lie on the line at thirds.
  SmoothControls({0, 0}, {300, 300}, {600, 600}, {900, 900}, &c1, &c2);
  EXPECT_EQ(c1, (FlatPoint{400, 400}));
  EXPECT_EQ(c2, (FlatPoint{500, 500}));
  // A flat segment between a rise and a fall bends only a little.
  SmoothControls({0, 100}, {300, 400}, {600, 400}, {900, 100}, &c1, &c2);
  EXPECT_EQ(c1.x, 400);
  EXPECT_EQ(c2.x, 500);
  EXPECT_NEAR(c1.y, 400 + 0.1 * 300 + 0.015 * 300, 1);
  EXPECT_NEAR(c2.y, 400 - (0.1 * -300 - 0.015 * 300), 1);
  // Far-apart points do not overflow.
  SmoothControls({-2000000000, 0}, {0, 2000000000}, {2000000000, -2000000000}, {2000000000, 0}, &c1, &c2);
  EXPECT_LE(std::abs(c1.y), 1 << 28);

  int err = 0;
  Ref<_PATH> path = _PATH::New(nullptr, 20, &err);
  MakeSegment(path.get(), {0, 0}, {10, 20}, {30, 40}, {30, 40}, false, &err);
  EXPECT_EQ(path->Length(), 2);
  EXPECT_EQ(path->XAt(1), 30);
  EXPECT_EQ(path->YAt(1), 40);
}

TEST(FlatGeometry, BubbleRadiusGrowsWithItsSize) {
  struct Case {
    double size, largest;
    int want;
  } cases[] = {
      {10, 10, 130},  // the largest bubble: 13 % of an axis 1000 long
      {5, 10, 65},    // half the size, half the radius
      {0, 10, 0},    {-3, 10, 0}, {5, 0, 0}, {NAN, 10, 0}, {INFINITY, 10, 0}, {1e308, 1e-308, 130},
  };
  for (const Case& c : cases) EXPECT_EQ(BubbleRadius(c.size, c.largest, 1000), c.want) << c.size;
}

TEST(FlatGeometry, RadarSpokesTurnClockwiseFromTwelve) {
  RadarSpokes spokes{500.0, 600.0, 400, 200, 4};
  struct Case {
    int k, offset;
    FlatPoint want;
  } cases[] = {
      {0, 0, {500, 200}},    // the rim of the first spoke touches the top
      {1, 0, {900, 600}},    // a quarter turn on: 3 o'clock
      {2, 100, {500, 900}},  // a quarter of the way in, at 6 o'clock
      {3, 400, {500, 600}},  // the axis minimum at the centre
      {0, 500, {500, 700}},  // below the minimum: past the centre
  };
  for (const Case& c : cases) EXPECT_EQ(spokes.At(c.k, c.offset), c.want) << c.k << " " << c.offset;
  // Seven spokes lie at whole degrees: 51, 102, ..., 308 (6 of 7 turns is 308.57).
  RadarSpokes seven{0, 0, 100, -100, 7};
  EXPECT_EQ(seven.Angle(1), 510);
  EXPECT_EQ(seven.Angle(6), 3080);
  EXPECT_EQ(RadarSpokes{}.Angle(3), 0);
}

}  // namespace
}  // namespace zq
