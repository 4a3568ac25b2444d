/*
 * Builds area slabs and line ribbons from small sets of values and checks their faces, paths and
 * drop lines. Where a path is made directly, the object has not been turned and the scale is 100,
 * so a scene value of 0.8 reads as 80 and depth does not show in the points. The painting test
 * instead hands a ribbon to a scene, which is turned, sorted and painted into a recording device
 * whose calls are then read back.
 */
#include "chart/draw3d/ribbons.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/numbers/std_lib.h"
#include "chart/model/format_records.h"
#include "support/chart_dc.h"

namespace zq {
namespace {

using Points = std::vector<std::pair<int, int>>;

struct Slab {
  std::vector<double> first, second, xs;
  Owned<_3D_OBJ_AREA> Make(int* err) const {
    return _3D_OBJ_AREA::New(nullptr, {first, second, xs, 0.5, 0.2, 0.9}, err);
  }
};

// Keeps the faces in index order, so comparing two lists checks the building order as well as
// which faces exist.
std::vector<int> Kinds(const _3D_OBJECT& object) {
  std::vector<int> kinds;
  for (int i = 0; i < object.FaceCount(); ++i) kinds.push_back(object.FaceAt(i).kind);
  return kinds;
}

TEST(AreaSlab, EndFacesOnlyWhereTheRowsDiffer) {
  int err = 0;
  // An end face needs a gap between the rows at that end. The second case starts with 1 in both
  // rows and loses kFaceLeft; the third ends with 1 in both and loses kFaceRight.
  const struct {
    Slab slab;
    std::vector<int> kinds;
  } cases[] = {
      {{{1, 1, 1}, {0.5, 0.4, 0.6}, {0, 0.5, 1}},
       {kFaceFront, kFaceBack, kFaceLeft, kFaceTop, kFaceFloor, kFaceRight}},
      {{{1, 1, 1}, {1, 0.4, 0.6}, {0, 0.5, 1}}, {kFaceFront, kFaceBack, kFaceTop, kFaceFloor, kFaceRight}},
      {{{1, 1, 1}, {0.5, 0.4, 1}, {0, 0.5, 1}}, {kFaceFront, kFaceBack, kFaceLeft, kFaceTop, kFaceFloor}},
  };
  for (const auto& c : cases) {
    Owned<_3D_OBJ_AREA> slab = c.slab.Make(&err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(Kinds(*slab), c.kinds);
  }
  // The front outline runs along the first row and back along the second.
  Owned<_3D_OBJ_AREA> slab = cases[0].slab.Make(&err);
  const auto front = slab->PointsOf(slab->FaceAt(0));
  // Three categories in two rows give 6 points. Index 2 ends the first row, index 3 is the second
  // row at the same x, and index 5 is back at x 0.
  ASSERT_EQ(front.size(), 6u);
  EXPECT_EQ(front[2], _3D_VECTOR::Of(1, 1, 0.4));
  EXPECT_EQ(front[3], _3D_VECTOR::Of(1, 0.6, 0.4));
  EXPECT_EQ(front[5], _3D_VECTOR::Of(0, 0.5, 0.4));
}

TEST(AreaSlab, StripIsPaintedAsQuadrilateralsAndStrokedAtItsDepthEdges) {
  int err = 0;
  Owned<_3D_OBJ_AREA> slab = Slab{{1, 0.8}, {0.5, 0.3}, {0, 1}}.Make(&err);
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  const int strip = 3;  // kind 5 after front, back and left
  ASSERT_EQ(slab->FaceAt(strip).kind, kFaceTop);
  // The strip follows the first row: x 1 with value 0.8 gives (100, 80). Back and front points
  // coincide because the slab is seen straight on, hence the repeated points.
  slab->MakeAreaPath(path.get(), 100, 100, strip, &err);
  // Two pairs make one closed quadrilateral, begun at the far end: back and front at x 1, then front
  // and back at x 0.
  const Points quad = {{100, 80}, {100, 80}, {0, 100}, {0, 100}, {100, 80}};
  Points got;
  for (int i = 0; i < path->Length(); ++i) got.emplace_back(path->XAt(i), path->YAt(i));
  EXPECT_EQ(got, quad);
  // The path still holds the five points of the quadrilateral, so a length of 4 also shows that
  // MakeLinePath starts it afresh.
  slab->MakeLinePath(path.get(), 100, 100, strip, &err);
  EXPECT_EQ(path->Length(), 4);  // two depth edges
}

TEST(AreaSlab, DropLinesHangFromTheNearerOutline) {
  int err = 0;
  Ref<_XLS_LINE_FMT> format = _XLS_LINE_FMT::New(nullptr, &err);
  Owned<_3D_OBJ_AREA> slab = Slab{{1, 1, 1}, {0.5, 0.4, 0.6}, {0, 0.5, 1}}.Make(&err);
  slab->SortFace(&err);
  EXPECT_EQ(slab->PathItemCount(), 6);
  slab->SetDropLine(format.get());
  // Sorted again after the drop lines are set, before the items are counted: six faces plus one
  // item for the lines.
  slab->SortFace(&err);
  ASSERT_EQ(slab->PathItemCount(), 7);
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  // Item 0 is now the drop lines and not a face, which gives three separate two-point lines
  // instead of an outline.
  slab->MakeAreaPath(path.get(), 100, 100, 0, &err);
  // One line per category, from the first row down to the second.
  const Points lines = {{0, 100}, {0, 50}, {50, 100}, {50, 40}, {100, 100}, {100, 60}};
  Points got;
  for (int i = 0; i < path->Length(); ++i) got.emplace_back(path->XAt(i), path->YAt(i));
  EXPECT_EQ(got, lines);
}

TEST(LineRibbon, ShowsTheSideFacingTheViewer) {
  int err = 0;
  // Angles are in tenths of a degree, so 1800 is half a turn and brings the other side of the
  // ribbon to the front.
  for (const int turn : {0, 1800}) {
    Owned<_3D_OBJ_GROUP> scene = _3D_OBJ_GROUP::New(nullptr, &err);
    Owned<_3D_OBJ_LINE> ribbon = _3D_OBJ_LINE::New(nullptr, {0.2, 0.6, 0, 0.5, 0.5, 0.1}, &err);
    // The colour has to be set before the move below, which hands the ribbon over to the scene.
    ribbon->SetAreaFormat(nullptr, 0x4080C0);
    scene->Add(std::move(ribbon), &err);
    scene->RotateX(turn);
    scene->SortObject(&err);
    Ref<testing::ChartRecordingDC> dc = testing::ChartRecordingDC::New(&err);
    Ref<_PATH> path = _PATH::New(nullptr, &err);
    scene->Paint(dc.get(), nullptr, path.get(), {0, 0, 100, 100}, true, &err);
    const auto fills = dc->Of('f');
    ASSERT_EQ(fills.size(), 1u);
    // Unturned, the ribbon shows its plain colour; after half a turn the visible side has the same
    // colour passed through GrayColor at level 182.
    EXPECT_EQ(fills[0].colour, turn == 0 ? 0x4080C0 : static_cast<int>(_StdLib::GrayColor(0x4080C0, 182)));
  }
}

TEST(LineRibbon, DropLinesFromTheNearerEdgeAndNoneEdgeOn) {
  int err = 0;
  Ref<_XLS_LINE_FMT> format = _XLS_LINE_FMT::New(nullptr, &err);
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  Owned<_3D_OBJ_LINE> ribbon = _3D_OBJ_LINE::New(nullptr, {0.2, 0.6, 0, 0.5, 0.5, 0.1}, &err);
  EXPECT_EQ(ribbon->PathItemCount(), 1);
  // The 1 is the height at which the lines end: the ribbon's values 0.2 and 0.6 drop from 20 and
  // 60 to 100 in the path.
  ribbon->SetDropLine(format.get(), 1, &err);
  ASSERT_EQ(ribbon->PathItemCount(), 2);
  ribbon->MakeAreaPath(path.get(), 100, 100, 0, &err);
  const Points front = {{0, 20}, {0, 100}, {50, 60}, {50, 100}};
  Points got;
  for (int i = 0; i < path->Length(); ++i) got.emplace_back(path->XAt(i), path->YAt(i));
  EXPECT_EQ(got, front);

  Owned<_3D_OBJ_LINE> flat = _3D_OBJ_LINE::New(nullptr, {0.2, 0.6, 0, 0.5, 0.5, 0}, &err);
  flat->SetDropLine(format.get(), 1, &err);
  // The same path is used again, so a length of 0 means that the four earlier points were cleared
  // and none were added for a ribbon without depth.
  flat->MakeAreaPath(path.get(), 100, 100, 0, &err);
  EXPECT_EQ(path->Length(), 0);
}

}  // namespace
}  // namespace zq
