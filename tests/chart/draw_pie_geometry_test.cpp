// Slices of the flat pies lie where their shares put them, exploded as far as the room allows.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/draw/pie/pie_geometry.h"
#include "graphics/geometry/path.h"

namespace zq {
namespace {

constexpr int kCx = 1000, kCy = 1000, kR = 400;

PieRoom WideRoom() { return {-100000, -100000, 100000, 100000, 1.0}; }

TEST(PieGeometry, AnglesRunClockwiseFromTwelve) {
  struct Case {
    const char* what;
    int got, want;
  } cases[] = {
      {"a quarter", PieAngles::Angle(0.25, 0), 900},
      {"a quarter from 3 o'clock", PieAngles::Angle(0.25, 900), 1800},
      {"a whole turn", PieAngles::Angle(1.0, 0), 0},
      {"no share", PieAngles::Angle(0.0, 450), 450},
      {"not a number", PieAngles::Angle(NAN, 300), 300},
      {"centre", PieAngles::Center(0, 900), 450},
      {"centre across 12", PieAngles::Center(3000, 600), 0},
      {"centre of nothing faces away", PieAngles::Center(300, 300), 2100},
      {"span across 12", PieAngles::Distance(3000, 600), 1200},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The true sine: 3 o'clock lies to the right of the centre, 9 o'clock to the left.
  EXPECT_EQ(PointAt(kCx, kCy, kR, 900), (PiePoint{kCx + kR, kCy}));
  EXPECT_EQ(PointAt(kCx, kCy, kR, 2700), (PiePoint{kCx - kR, kCy}));
  EXPECT_EQ(PointAt(kCx, kCy, kR, 1800), (PiePoint{kCx, kCy + kR}));
}

void ExpectNear(PiePoint got, int x, int y, const char* what) {
  EXPECT_NEAR(got.x, x, 2) << what;
  EXPECT_NEAR(got.y, y, 2) << what;
}

TEST(PieGeometry, SliceSpansItsAngles) {
  int err = 0;
  Ref<_PATH> path = _PATH::New(nullptr, 40, &err);
  // The first quarter from 12 to 3 o'clock.
  SliceRim rim = MakePie(path.get(), WideRoom(), kCx, kCy, kR, 0, 0, 900, &err);
  ASSERT_EQ(err, 0);
  ExpectNear(rim.start, kCx, kCy - kR, "starts at 12");
  ExpectNear(rim.end, kCx + kR, kCy, "ends at 3");
  EXPECT_EQ(path->XAt(0), kCx);  // the apex stays on the centre
  EXPECT_EQ(path->YAt(0), kCy);
  // From 6 to 9 o'clock.
  path->SetZeroLength();
  rim = MakePie(path.get(), WideRoom(), kCx, kCy, kR, 0, 1800, 2700, &err);
  ExpectNear(rim.start, kCx, kCy + kR, "starts at 6");
  ExpectNear(rim.end, kCx - kR, kCy, "ends at 9");
}

TEST(PieGeometry, ExplodedSliceMovesAlongItsCentreLine) {
  int err = 0;
  Ref<_PATH> path = _PATH::New(nullptr, 40, &err);
  PieRoom room = WideRoom();
  room.radius_scale = PieRoom::ScaleFor(25);
  EXPECT_DOUBLE_EQ(room.radius_scale, 0.8);
  // A quarter centred on 3 o'clock, exploded by 25 % of the scaled radius (320): 80 to the right.
  MakePie(path.get(), room, kCx, kCy, kR, 25, 450, 1350, &err);
  EXPECT_NEAR(path->XAt(0), kCx + 80, 1);
  EXPECT_NEAR(path->YAt(0), kCy, 1);
}

TEST(PieGeometry, ExplosionStaysInsideTheRoom) {
  // The room ends 450 units right of the centre: a slice facing it may move 130 of its 320.
  PieRoom room{0, 0, kCx + 450, 2000, PieRoom::ScaleFor(100)};
  const int fits = room.AvailableExplosion(kCx, kCy, 640, 100, 450, 1350);
  EXPECT_GT(fits, 0);
  EXPECT_LT(fits, 100);
  int err = 0;
  Ref<_PATH> path = _PATH::New(nullptr, 40, &err);
  SliceRim rim = MakePie(path.get(), room, kCx, kCy, 640, 100, 450, 1350, &err);
  EXPECT_LE(rim.start.x, room.right);
  EXPECT_LE(rim.end.x, room.right);
  // A slice facing away from the edge keeps its explosion.
  EXPECT_EQ(room.AvailableExplosion(kCx, kCy, 100, 20, 2250, 3150), 20);
  // Nothing asked, nothing given, wherever the centre is.
  EXPECT_EQ(room.AvailableExplosion(-5000, -5000, kR, 0, 0, 900), 0);
  EXPECT_EQ(room.AvailableExplosion(kCx, kCy, kR, -1, 0, 900), 0);
}

TEST(PieGeometry, WholeCircleAndHairline) {
  int err = 0;
  Ref<_PATH> path = _PATH::New(nullptr, 40, &err);
  // One point holding the whole series: equal angles are a full turn, not a line.
  SliceRim whole = MakePie(path.get(), WideRoom(), kCx, kCy, kR, 0, 0, 0, &err);
  EXPECT_FALSE(whole.line);
  int l = 0, t = 0, r = 0, b = 0;
  path->QueryBoundrect(l, t, r, b);
  EXPECT_GE(path->Length(), 4);
  // A point of share 0 is a radius in its direction.
  path->SetZeroLength();
  SliceRim hair = MakePieLine(path.get(), WideRoom(), kCx, kCy, kR, 0, 900, &err);
  EXPECT_TRUE(hair.line);
  ExpectNear(hair.end, kCx + kR, kCy, "points at 3");
  EXPECT_EQ(path->Length(), 2);
}

TEST(PieGeometry, RingSegmentBetweenItsRadii) {
  int err = 0;
  Ref<_PATH> path = _PATH::New(nullptr, 40, &err);
  MakeDoughnut(path.get(), WideRoom(), kCx, kCy, kR, 50, 100, 0, 0, 900, &err);
  ASSERT_EQ(err, 0);
  // Starts on the inner rim at 12 o'clock.
  EXPECT_NEAR(path->XAt(0), kCx, 2);
  EXPECT_NEAR(path->YAt(0), kCy - kR / 2, 2);
}

TEST(PieGeometry, SplitLayouts) {
  struct Case {
    int gap, size;
    int radius, bar_width;
  } cases[] = {
      {100, 75, 1300 * 200 / 650, 1300 * 150 / 650},
      {0, 0, 650, 0},  // the pie takes half the width, the bar none
      {-50, -20, 650, 0},
  };
  for (const Case& c : cases) {
    BarOfPieLayout l = LayOutBarOfPie(100, 50, 1300, 800, c.gap, c.size);
    EXPECT_EQ(l.radius, c.radius) << c.gap;
    EXPECT_EQ(l.cx, 100 + c.radius);
    EXPECT_EQ(l.cy, 450);
    EXPECT_EQ(l.bar_width, c.bar_width);
    EXPECT_EQ(l.bar_left + l.bar_width, 1400);
    EXPECT_EQ(l.bar_height, 2 * c.bar_width);
  }
  PieOfPieLayout p = LayOutPieOfPie(0, 0, 1000, 600, 100, 75);
  EXPECT_EQ(p.first_radius, 1000 * 100 / 450);
  EXPECT_EQ(p.second_radius, 1000 * 75 / 450);
  EXPECT_EQ(p.second_cx + p.second_radius, 1000);
  // The combined slice faces the second plot.
  EXPECT_EQ(SplitFirstAngle(0.5, false), 1800);
  EXPECT_EQ(SplitFirstAngle(0.2, true), 900);
  EXPECT_EQ(ConnectorTilt(0.5, 200, 100), 0);
  EXPECT_GT(ConnectorTilt(0.1, 200, 100), 0);
  EXPECT_LT(ConnectorTilt(0.5, 400, 50), 0);
}

}  // namespace
}  // namespace zq
