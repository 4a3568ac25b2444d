/*
 * Checks the geometry of boxes, pyramids and cylinders built from one column description, and how
 * a cylinder is painted. The geometry tests read faces by index straight after construction, so
 * they depend on the building order that the box and cylinder tests pin down. Scene y grows
 * downwards, which is why a base at 1 lies below a top at 0.4.
 */
#include "chart/draw3d/solids.h"

#include <gtest/gtest.h>

#include "support/chart_dc.h"

namespace zq {
namespace {

// The column spans x 0.4 to 0.6 and z 0.45 to 0.55 around its centre. Tapering is left to the test
// that needs it.
ColumnSolid Solid(double y0, double y1) {
  ColumnSolid s;
  s.y0 = y0;
  s.y1 = y1;
  s.xc = 0.5;
  s.zc = 0.5;
  s.width = 0.2;
  s.depth = 0.1;
  return s;
}

// The expected sizes follow size * (v - b) / (a - b), so 0.1 at v 0.5 between 1 and 0 gives 0.05.
// Equal a and b would divide by zero and therefore yield the full size.
TEST(Solids, TaperValue) {
  const struct {
    double a, b, v, size;
  } cases[] = {
      {1, 1, 0.3, 0.1},     // no range: full size
      {1, 0, 1, 0.1},       // at a: full
      {1, 0, 0.5, 0.05},    // half way
      {1, 0, 0, 0},         // the apex
      {1, 0, -0.5, -0.05},  // beyond the apex the size turns negative
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ColumnSolid::TaperValue(0.1, c.a, c.b, c.v), c.size) << c.v;
}

TEST(Solids, BoxFacesInBuildingOrderAndTheCentreAtItsBase) {
  int err = 0;
  Owned<_3D_OBJ_CUBE> box = _3D_OBJ_CUBE::New(nullptr, Solid(1, 0.4), &err);
  ASSERT_EQ(err, 0);
  const int kinds[] = {kFaceFront, kFaceBack, kFaceLeft, kFaceRight, kFaceFloor, kFaceTop};
  ASSERT_EQ(box->FaceCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box->FaceAt(i).kind, kinds[i]);
  // The centre takes its y from y0, which is 1, and not from the middle height of 0.7.
  EXPECT_EQ(box->Centre(), _3D_VECTOR::Of(0.5, 1, 0.5));
  // Point 0 is the lower left corner of the front and point 2 the upper right one, diagonally
  // opposite.
  const auto front = box->PointsOf(box->FaceAt(0));
  EXPECT_EQ(front[0], _3D_VECTOR::Of(0.4, 1, 0.45));
  EXPECT_EQ(front[2], _3D_VECTOR::Of(0.6, 0.4, 0.45));
  // A zero-height box keeps its six faces.
  EXPECT_EQ(_3D_OBJ_CUBE::New(nullptr, Solid(0.7, 0.7), &err)->FaceCount(), 6);
}

TEST(Solids, PyramidEndsInAPointAndCutSlicesKeepAFlatTop) {
  int err = 0;
  ColumnSolid s = Solid(1, 0.2);
  s.taper = true;
  // The taper runs from a to b whatever y1 is, so y1 alone decides where the solid is cut. At y1
  // 0.6 the factor is (0.6 - 0.2) / (1 - 0.2) = 0.5, and the width of 0.2 shrinks to 0.1.
  s.a = 1;
  s.b = 0.2;
  Owned<_3D_OBJ_CUBE> pyramid = _3D_OBJ_CUBE::New(nullptr, s, &err);
  const auto top = pyramid->PointsOf(pyramid->FaceAt(5));
  for (const _3D_VECTOR& v : top) EXPECT_EQ(v, _3D_VECTOR::Of(0.5, 0.2, 0.5));
  s.y1 = 0.6;  // cut half way: the top is half the base
  Owned<_3D_OBJ_CUBE> cut = _3D_OBJ_CUBE::New(nullptr, s, &err);
  const auto cap = cut->PointsOf(cut->FaceAt(5));
  EXPECT_FLOAT_EQ(cap[1].x - cap[0].x, 0.1f);
}

TEST(Solids, CylinderHasTwoEllipsesAndAClosedMantle) {
  int err = 0;
  Owned<_3D_OBJ_CYLINDER> cylinder = _3D_OBJ_CYLINDER::New(nullptr, Solid(1, 0.4), &err);
  // Two ellipses plus 30 facets. The assertion stops the test before face 31 is read from a
  // shorter list.
  ASSERT_EQ(cylinder->FaceCount(), 32);
  EXPECT_EQ(cylinder->FaceAt(0).kind, kFaceFloor);
  EXPECT_EQ(cylinder->FaceAt(1).kind, kFaceTop);
  const auto base = cylinder->PointsOf(cylinder->FaceAt(0));
  ASSERT_EQ(base.size(), 30u);
  EXPECT_EQ(base[0], _3D_VECTOR::Of(0.6, 1, 0.5));  // angle 0 on the x radius
  EXPECT_NEAR(base[15].x, 0.4, 1e-6);               // 180 degrees
  // The last facet joins point 29 back to point 0.
  const auto last = cylinder->PointsOf(cylinder->FaceAt(31));
  EXPECT_EQ(last[0], base[29]);
  EXPECT_EQ(last[1], base[0]);
  // Zero height: only the two ellipses.
  EXPECT_EQ(_3D_OBJ_CYLINDER::New(nullptr, Solid(0.7, 0.7), &err)->FaceCount(), 2);
}

TEST(Solids, CylinderFacetsAreFilledWithoutEdgesOrAntiAliasing) {
  int err = 0;
  Owned<_3D_OBJ_GROUP> scene = _3D_OBJ_GROUP::New(nullptr, &err);
  Owned<_3D_OBJ_CYLINDER> cylinder = _3D_OBJ_CYLINDER::New(nullptr, Solid(1, 0.4), &err);
  cylinder->SetAreaFormat(nullptr, 0x3366CC);
  // Both formats are set while the test still owns the cylinder; the move into the scene empties
  // this pointer.
  cylinder->SetLineFormat(nullptr, 0x112233);
  scene->Add(std::move(cylinder), &err);
  scene->SortObject(&err);
  Ref<testing::ChartRecordingDC> dc = testing::ChartRecordingDC::New(&err);
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  scene->Paint(dc.get(), nullptr, path.get(), {0, 0, 1000, 1000}, true, &err);
  ASSERT_EQ(err, 0);
  int outlined = 0, hidden = 0;
  for (const auto& call : dc->Of('f')) EXPECT_EQ(call.anti_alias, 0);
  for (const auto& call : dc->Of('l')) {
    outlined += call.colour == 0x112233;
    // A colour of -1 marks the facet outlines, which are still recorded as calls, so the two
    // counts add up to the 32 faces.
    hidden += call.colour == -1;
  }
  EXPECT_EQ(outlined, 2);  // the two caps
  EXPECT_EQ(hidden, 30);
}

}  // namespace
}  // namespace zq
