#include "chart/draw3d/scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/numbers/std_lib.h"
#include "chart/draw3d/solids.h"
#include "support/chart_dc.h"

namespace zq {
namespace {

_3D_VECTOR Moved(SceneTransform t, _3D_VECTOR v) {
  t.Apply(v);
  return v;
}

Owned<_3D_OBJECT> Column(double xc, double y0, double zc, int* err) {
  ColumnSolid s;
  s.y0 = y0;
  s.y1 = y0 / 2;
  s.xc = xc;
  s.zc = zc;
  s.width = s.depth = 0.2;
  return _3D_OBJ_CUBE::New(nullptr, s, err);
}

TEST(SceneTransform, AnglesNormaliseAndUseTheTrueSine) {
  const Turn quarter = Turn::Of(900);
  EXPECT_FLOAT_EQ(quarter.sin, 1);
  EXPECT_NEAR(quarter.cos, 0, 1e-6);
  EXPECT_EQ(Turn::Of(-30).sin, Turn::Of(3570).sin);
  EXPECT_EQ(Turn::Of(-30).cos, Turn::Of(3570).cos);
  EXPECT_EQ(Turn::Of(3600).sin, Turn::Of(0).sin);
}

TEST(SceneTransform, ObliqueViewShiftsFarPointsRightAndUp) {
  // Rotation 20 and elevation 15 give the angles 3540 and 50: the back of the box moves to the right
  // and up on the page.
  const _3D_VECTOR near{0.5f, 0.5f, 0}, far{0.5f, 0.5f, 1};
  const auto shear_x = SceneTransform::Of(SceneTransform::kShearX, 3540);
  const auto shear_y = SceneTransform::Of(SceneTransform::kShearY, 50);
  EXPECT_GT(Moved(shear_x, far).x, Moved(shear_x, near).x);
  EXPECT_LT(Moved(shear_y, far).y, Moved(shear_y, near).y);
  // Centres turn instead of shearing, so they keep ordering by depth.
  _3D_VECTOR centre = far;
  shear_y.ApplyToCentre(centre);
  EXPECT_GT(centre.z, 0.5f);
}

TEST(SceneTransform, PerspectiveKeepsDeepPointsFiniteAndOnTheirSide) {
  const _3D_VECTOR v{0.75f, 0.5f, 0.3f};
  EXPECT_EQ(Moved(SceneTransform::Of(SceneTransform::kTurnYZ, 150, 0), v).x, v.x);
  const _3D_VECTOR shrunk = Moved(SceneTransform::Of(SceneTransform::kTurnYZ, 0, 30), v);
  EXPECT_GT(shrunk.x, 0.5f);
  EXPECT_LT(shrunk.x, v.x);
  // Far in front of the viewer the divisor would reach 0 and below: the point must not flip over.
  const _3D_VECTOR deep = Moved(SceneTransform::Of(SceneTransform::kTurnYZ, 0, 1000), {0.75f, 0.5f, -10});
  EXPECT_TRUE(std::isfinite(deep.x));
  EXPECT_GT(deep.x, 0.5f);
}

TEST(SceneOrder, DepthThenLowBytesOfYAndXStableOnTies) {
  int err = 0;
  Owned<_3D_OBJ_GROUP> scene = _3D_OBJ_GROUP::New(nullptr, &err);
  // Built in this order; expected nearest first: z -0.2, then the tie at z 0.4 broken by the x byte
  // (750 & 0xFF = 238 before 250), then the exact twin in building order, then z 0.5 and z 40.
  const struct {
    double x, z;
  } centres[] = {{0.5, 40}, {0.25, 0.4}, {0.75, 0.4}, {0.5, 0.5}, {0.5, -0.2}, {0.25, 0.4}};
  for (const auto& c : centres) scene->Add(Column(c.x, 0.5, c.z, &err), &err);
  ASSERT_EQ(err, 0);
  _3D_OBJECT* built[6];
  for (int i = 0; i < 6; ++i) built[i] = scene->At(i);
  scene->SortObject(&err);
  ASSERT_EQ(err, 0);
  const int expected[] = {4, 2, 1, 5, 3, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(scene->At(i), built[expected[i]]) << i;
}

TEST(SceneExtent, EmptySceneHasZeroCorners) {
  int err = 0;
  Owned<_3D_OBJ_GROUP> scene = _3D_OBJ_GROUP::New(nullptr, &err);
  scene->SortObject(&err);
  EXPECT_EQ(scene->Min(), (_3D_VECTOR{0, 0, 0}));
  EXPECT_EQ(scene->Max(), (_3D_VECTOR{0, 0, 0}));
  scene->Add(Column(0.5, 1, 0.5, &err), &err);
  scene->SortObject(&err);
  EXPECT_FLOAT_EQ(scene->Min().x, 0.4f);
  EXPECT_FLOAT_EQ(scene->Max().y, 1);
}

// A scene point lands on its single-precision product with the scale, truncated towards zero.
TEST(ScenePaint, PointsTruncateTheirScaledCoordinates) {
  struct Case {
    float scale, value;
    int at;
  };
  for (const Case& c : {Case{1000, 0.0006f, 0}, Case{1000, -0.0006f, 0}, Case{1000, 0.7f, 700},
                        Case{1000, 0.2509f, 250}, Case{3, -0.9f, -2}})
    EXPECT_EQ(SceneCoord(c.scale, c.value), c.at) << c.scale << " x " << c.value;
}

TEST(ScenePaint, FarthestFirstWithDepthShadingAndABlackFloor) {
  int err = 0;
  Owned<_3D_OBJ_GROUP> scene = _3D_OBJ_GROUP::New(nullptr, &err);
  Owned<_3D_OBJECT> column = Column(0.5, 1, 0.5, &err);
  column->SetAreaFormat(nullptr, 0xC8C8C8);
  scene->Add(std::move(column), &err);
  scene->SortObject(&err);
  Ref<testing::ChartRecordingDC> dc = testing::ChartRecordingDC::New(&err);
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  scene->Paint(dc.get(), nullptr, path.get(), {7, 9, 1000, 1000}, true, &err);
  ASSERT_EQ(err, 0);

  const auto fills = dc->Of('f');
  ASSERT_EQ(fills.size(), 6u);
  const int levels[] = {255, 234, 213, 191, 170, 149};  // 255 - 128 i / 6 for sorted face i
  int black = 0;
  for (int call = 0; call < 6; ++call) {
    const int item = 5 - call;
    const int shaded = static_cast<int>(_StdLib::GrayColor(0xC8C8C8, levels[item]));
    if (fills[call].colour == 0)
      ++black;
    else
      EXPECT_EQ(fills[call].colour, shaded) << item;
  }
  EXPECT_EQ(black, 1);
  // The front face is the nearest, painted last, in full colour, at origin + scale * coordinate.
  const std::vector<std::pair<int, int>> front = {
      {407, 1009}, {607, 1009}, {607, 509}, {407, 509}, {407, 1009}};
  EXPECT_EQ(fills.back().at, front);
  EXPECT_EQ(fills.back().colour, 0xC8C8C8);
  EXPECT_EQ(dc->Of('l').size(), 6u);

  dc->calls.clear();
  scene->Paint(dc.get(), nullptr, path.get(), {0, 0, 1000, 1000}, false, &err);
  EXPECT_EQ(dc->Of('f').size(), 0u);
  EXPECT_EQ(dc->Of('l').size(), 6u);
}

}  // namespace
}  // namespace zq
