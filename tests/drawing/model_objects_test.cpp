// Drawing objects: links, child anchors, placement and clones.
#include <gtest/gtest.h>

#include "base/limits.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "model_fixture.h"

namespace zq {
namespace {

using testing_support::TestViewer;

// Holds a position and a size, whereas SetRectBound and the child anchors take left, top, right
// and bottom edges. An object bound to (10, 20, 60, 70) therefore compares equal to Box{10, 20,
// 50, 50}.
struct Box {
  int x, y, w, h;
  bool operator==(const Box&) const = default;
};
// Copies the numbers out, so a Box taken before a second placement still holds the earlier result
// and can be compared with the new one.
Box BoxOf(const _DRAW_BASE* o) { return {o->x, o->y, o->width, o->height}; }

// A group whose child space is 0..1000 with two shapes, the second at (500, 0, 500, 1000).
Ref<_DRAW_GROUP> TwoShapeGroup(_MS_VIEWER* viewer) {
  int err = ERR_OK;
  Ref<_DRAW_GROUP> group = _DRAW_GROUP::New(nullptr, &err);
  group->SetRectBound(0, 0, 1000, 1000);
  for (int i = 0; i < 2; ++i) {
    auto* item = static_cast<_DRAW_ITEM*>(group->CreateObject(false, 1, &err));
    item->SetShapeType(1);
    item->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
    // The last four numbers are edges in the group's child space: i = 0 gives 0..500 and i = 1
    // gives 500..1000 across, both over the full height.
    item->SetChildAnchor(_ChildAnchor::New(nullptr, 500 * i, 0, 500 * i + 500, 1000, &err));
  }
  group->SetChildAnchor(_ChildAnchor::New(nullptr, 0, 0, 1000, 1000, &err));
  // Runs after the children and the group have been given their anchors, since those anchors are
  // its input. An anchor attached later would not take part in this call.
  group->ApplyChildAnchor(viewer);
  return group;
}

TEST(ModelObjects, PlacementCanBeRepeatedAndClonesPlaceOnTheirOwn) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Ref<_DRAW_GROUP> group = TwoShapeGroup(viewer.get());
  // The target is given as x, y, width and height. The 1000-wide child space is stretched to 2000
  // and moved by 100, so the second child starts at 100 + 500 * 2 = 1100 and is 500 * 2 = 1000
  // wide.
  group->MapRectBound(viewer.get(), nullptr, 100, 200, 2000, 400, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  const Box first = BoxOf(group->ChildAt(1));
  EXPECT_EQ(first, (Box{1100, 200, 1000, 400}));
  // Repeats the same placement on purpose: the result must come from the child space again, not
  // from the coordinates the first call left in the children.
  group->MapRectBound(viewer.get(), nullptr, 100, 200, 2000, 400, &err, 0);
  EXPECT_EQ(BoxOf(group->ChildAt(1)), first);

  Ref<_DRAW_BASE> clone = group->Clone(&err);
  ASSERT_EQ(err, ERR_OK);
  // The clone was copied from a group already placed at (100, 200), yet it must scale from the
  // child space: half of 100 gives x = 50 and width = 50. The original's boxes must not move.
  clone->MapRectBound(viewer.get(), nullptr, 0, 0, 100, 100, &err, 0);
  auto* twin = static_cast<_DRAW_GROUP*>(clone.get());
  EXPECT_EQ(BoxOf(twin->ChildAt(1)), (Box{50, 0, 50, 100}));
  EXPECT_EQ(BoxOf(group->ChildAt(1)), first);
  // A transform carries the frame of its shape (left, top, width, height), so the twins must not
  // share one. The line style is expected to be the very same pointer in both.
  EXPECT_NE(twin->ChildAt(1)->TransformStyle(), group->ChildAt(1)->TransformStyle());
  EXPECT_EQ(static_cast<_DRAW_ITEM*>(twin->ChildAt(0))->LineStyle(),
            static_cast<_DRAW_ITEM*>(group->ChildAt(0))->LineStyle());
  // The clone's path is its own: the original's stays where it was placed.
  EXPECT_EQ(static_cast<_DRAW_ITEM*>(group->ChildAt(1))->Path()->XAt(0), 1100);
}

// The left and right edges of the child space coincide, so there is no width to divide by.
// Placement must still succeed, giving x and width 0, while the vertical axis scales normally: 50
// of 100 units in a height of 200 gives 100.
TEST(ModelObjects, GroupOfZeroWidthChildSpaceScalesChildrenToZero) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Ref<_DRAW_GROUP> group = _DRAW_GROUP::New(nullptr, &err);
  group->SetRectBound(0, 0, 0, 100);
  auto* item = static_cast<_DRAW_ITEM*>(group->CreateObject(false, 1, &err));
  item->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
  item->SetRectBound(0, 10, 50, 60);
  group->MapRectBound(viewer.get(), nullptr, 0, 0, 300, 200, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(item->x, 0);
  EXPECT_EQ(item->width, 0);
  EXPECT_EQ(item->height, 100);
}

TEST(ModelObjects, TurnedShapesSwapTheirSidesWhenTheViewerAsks) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  viewer->rotate_toggle = true;
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
  item->SetShapeType(1);
  item->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
  Ref<_MS_TRANSFORM_STYLE> t = _MS_TRANSFORM_STYLE::New(nullptr, &err);
  t->SetRotation(90);
  item->SetTransformStyle(t.get());
  // Worked through: 400 x 200 has its centre at (200, 100). Swapping the sides gives 200 x 400 at
  // (100, -100), and a quarter turn about that centre covers (0, 0, 400, 200) again.
  item->MapRectBound(viewer.get(), nullptr, 0, 0, 400, 200, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  // Swapped about its centre and turned back by the transform, the bounds are the given box;
  // unswapped they would stand upright.
  EXPECT_EQ(BoxOf(item.get()), (Box{0, 0, 400, 200}));
}

TEST(ModelObjects, ShapesWithoutAnOutlineKeepTheirArrowLine) {
  // A straight connector, an arc and a bracket are stroked along their arrow line alone.
  for (int type : {32, 19, 85}) {
    // Viewer, item and transform are made anew for each type, so a path left from one shape cannot
    // satisfy the check for the next. The streamed type tells which shape failed.
    int err = ERR_OK;
    Ref<TestViewer> viewer = TestViewer::New(&err);
    Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
    item->SetShapeType(type);
    item->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
    Ref<_MS_TRANSFORM_STYLE> t = _MS_TRANSFORM_STYLE::New(nullptr, &err);
    item->SetTransformStyle(t.get());
    item->MapRectBound(viewer.get(), nullptr, 0, 0, 400, 200, &err, 0);
    ASSERT_EQ(err, ERR_OK) << "shape " << type;
    EXPECT_TRUE(item->Path()) << "shape " << type;
  }
}

// Mirroring and then turning by an angle equals turning by the opposite angle and then mirroring.
// As an offset from the centre, (-100, -50) mirrors to (100, -50) and turns by 30 to about (112,
// 7); turning by 330 first gives about (-112, 7), which mirrors to the same point.
TEST(ModelObjects, MirrorFirstEqualsTurningTheOtherWay) {
  auto corners = [](int rotation, bool mirror_first) {
    int err = ERR_OK;
    Ref<_MS_TRANSFORM_STYLE> t = _MS_TRANSFORM_STYLE::New(nullptr, &err);
    t->SetRotation(rotation);
    t->SetFlipH(true);
    t->mirror_first = mirror_first;
    // The frame is filled in by hand because no shape is placed here; TransformPath works on the
    // bare transform and changes the path in place.
    t->left = 0, t->top = 0, t->width = 200, t->height = 100;
    Ref<_PATH> path = _PATH::New(nullptr, &err);
    path->MoveTo(0, 0, &err);
    path->LineTo(200, 0, &err);
    t->TransformPath(path.get());
    return std::vector<int>{path->XAt(0), path->YAt(0), path->XAt(1), path->YAt(1)};
  };
  EXPECT_EQ(corners(30, true), corners(330, false));
  // Guards against the flag being ignored: with the same angle, the two orders must give different
  // points.
  EXPECT_NE(corners(30, true), corners(30, false));
}

TEST(ModelObjects, FlatCustomOutlineStaysInsideItsShape) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Ref<_GEOMETRY_STYLE> geometry = _GEOMETRY_STYLE::New(nullptr, &err);
  geometry->SetGeometryBox(5000, 0, 5000, 100);  // no horizontal extent
  Ref<_PATH> outline = _PATH::New(nullptr, &err);
  outline->MoveTo(5000, 0, &err);
  outline->LineTo(5000, 100, &err);
  geometry->SetClientPath(outline.get());
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
  item->SetGeometryStyle(geometry.get());
  item->MapRectBound(viewer.get(), nullptr, 10, 20, 300, 200, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  _PATH* path = item->Path();
  ASSERT_NE(path, nullptr);
  // With no horizontal extent to scale by, x falls on the left edge of the target, 10. The
  // vertical axis is unaffected: 100 of 100 units maps to 20 + 200 = 220.
  EXPECT_EQ(path->XAt(0), 10);
  EXPECT_EQ(path->YAt(1), 220);
  // Placing again builds the same path, not one scaled twice.
  item->MapRectBound(viewer.get(), nullptr, 10, 20, 300, 200, &err, 0);
  EXPECT_EQ(item->Path()->YAt(1), 220);
}

// A freeform whose outline holds no point draws nothing, not the default rectangle.
TEST(ModelObjects, EmptyCustomOutlineIsNotARectangle) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Ref<_GEOMETRY_STYLE> geometry = _GEOMETRY_STYLE::New(nullptr, &err);
  Ref<_PATH> outline = _PATH::New(nullptr, &err);
  geometry->SetClientPath(outline.get());
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
  item->SetShapeType(0);
  item->SetGeometryStyle(geometry.get());
  item->MapRectBound(viewer.get(), nullptr, 10, 20, 300, 200, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  // The path must exist and hold zero points. A null path would be a different result, and the
  // next line dereferences it.
  ASSERT_NE(item->Path(), nullptr);
  EXPECT_EQ(item->Path()->Length(), 0);
}

TEST(ModelObjects, NestingIsLimited) {
  int err = ERR_OK;
  Ref<_DRAW_GROUP> top = _DRAW_GROUP::New(nullptr, &err);
  _DRAW_GROUP* g = top.get();
  int depth = 0;
  // The loop ends only when CreateObject reports an error, so it relies on the depth limit to
  // finish. The result of the failing call is dropped and g stays on the deepest group that was
  // made.
  while (true) {
    auto* next = static_cast<_DRAW_GROUP*>(g->CreateObject(true, 1, &err));
    if (err) break;
    g = next;
    ++depth;
  }
  EXPECT_EQ(err, ERR_CORRUPT);
  // The count leaves out the top group: it is the number of groups created below it before one was
  // refused.
  EXPECT_EQ(depth, limits::kGroupDepth);
  // A deep tree cannot be hung under another group either.
  Ref<_DRAW_GROUP> other = _DRAW_GROUP::New(nullptr, &err);
  // The tree under top is already at the limit, so one more level above it would exceed it.
  // LinkObject has to consider the depth of what is being linked, not just where it is attached.
  other->LinkObject(top.get(), 1, &err);
  EXPECT_EQ(err, ERR_CORRUPT);
  // An object belongs to one group only.
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
  other->LinkObject(item.get(), 1, &err);
  ASSERT_EQ(err, ERR_OK);
  // The item already hangs under the other group. The expected status differs from the depth
  // error, so the two refusals can be told apart.
  top->LinkObject(item.get(), 1, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

TEST(ModelObjects, SizingScalesChildrenAndLeavesAChildlessGroup) {
  int err = ERR_OK;
  Ref<_DRAW_GROUP> empty = _DRAW_GROUP::New(nullptr, &err);
  empty->SetRectBound(0, 0, 10, 10);
  empty->Sizing(50, 50);
  EXPECT_EQ(empty->width, 10);
  Ref<_DRAW_GROUP> group = _DRAW_GROUP::New(nullptr, &err);
  group->SetRectBound(0, 0, 100, 100);
  _DRAW_BASE* child = group->CreateObject(false, 1, &err);
  child->SetRectBound(10, 20, 60, 70);
  group->Sizing(200, 50);
  // The group goes from 100 x 100 to 200 x 50, a factor of 2 across and one half down. The child's
  // 50 x 50 box at (10, 20) becomes 100 x 25 at (20, 10): positions scale as well as sizes.
  EXPECT_EQ(BoxOf(child), (Box{20, 10, 100, 25}));
  EXPECT_EQ(group->width, 200);
}

// One item is carried through the steps, so each check builds on the state left by the one before.
// It starts with neither line nor fill: a line style whose switch word is 0 counts as null, as the
// IsNullLine cases below also show.
TEST(ModelObjects, EmptyDrawings) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Ref<_MS_LINE_STYLE> no_line = _MS_LINE_STYLE::New(nullptr, viewer.get(), &err);
  no_line->booleans = 0;
  Ref<_MS_FILL_STYLE> no_fill = _MS_FILL_STYLE::New(nullptr, &err);
  no_fill->booleans = 0;
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
  item->SetRectBound(0, 0, 10, 10);
  item->SetLineStyle(no_line.get());
  item->SetFillStyle(no_fill.get());
  EXPECT_TRUE(item->IsEmptyDrawing(viewer.get()));
  // The line and fill are still switched off here; the shape type alone makes the drawing count as
  // not empty.
  item->SetShapeType(SHAPE_TYPE_HOST_CONTROL);
  EXPECT_FALSE(item->IsEmptyDrawing(viewer.get()));
  item->SetShapeType(1);
  item->SetLineStyle(static_cast<_LINE_STYLE*>(viewer->DefaultStyle(MS_STYLE_LINE)));
  EXPECT_FALSE(item->IsEmptyDrawing(viewer.get()));
  // The visible line from the previous step stays in place, so this shows that hidden outweighs
  // it.
  item->hidden = 1;
  EXPECT_TRUE(item->IsEmptyDrawing(viewer.get()));
}

TEST(ModelViewer, RegistriesUnitsAndNullLines) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(viewer->LineWidthtoViewerPixel(12700), 8);
  EXPECT_EQ(viewer->DocPixeltoViewerPixel(1440), 600);

  Ref<_DRAW_ITEM> a = _DRAW_ITEM::New(nullptr, &err), b = _DRAW_ITEM::New(nullptr, &err);
  a->id = b->id = 7;
  viewer->AddDrawObject(a.get(), &err);
  viewer->AddDrawObject(b.get(), &err);
  // Both objects carry id 7. The later registration replaces the earlier one, so the count stays
  // at 1.
  EXPECT_EQ(viewer->Objects()->FindItem(7), b.get());
  EXPECT_EQ(viewer->Objects()->Count(), 1);

  struct Case {
    int booleans;
    bool null;
  };
  // The low half holds values and the high half says which values are in use. If 0x00080000 is
  // set, bit 0x8 decides; otherwise, if 0x00100000 is set, bit 0x10 decides; with neither, the
  // line is null. So 0x00180010 is null because 0x8 is in use and clear, and 0x00100008 is null
  // because 0x8 is not in use and 0x10 is clear.
  const Case cases[] = {{0x00100010, false}, {0x00000000, true}, {0x00180008, false},
                        {0x00180010, true},  {0x00100008, true}, {0x00080008, false}};
  for (const Case& c : cases) {
    Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(nullptr, viewer.get(), &err);
    line->booleans = c.booleans;
    EXPECT_EQ(viewer->IsNullLine(line.get()), c.null) << std::hex << c.booleans;
  }
}

TEST(ModelViewer, Underlines) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Ref<testing_support::RecordingDC> dc = Make<testing_support::RecordingDC>(nullptr, &err);
  // The device's line count runs on across the calls: this call must leave it at 0 and the next
  // one raise it to 1. The line style belongs to the device, so its width can be read after
  // drawing.
  viewer->DrawUnderLine(dc.get(), 0, 0, 100, 5, 4, 0, 0, &err);
  EXPECT_EQ(dc->lines, 0);
  viewer->DrawUnderLine(dc.get(), 0, 0, 100, 3, 4, 0, 0, &err);
  EXPECT_EQ(dc->lines, 1);
  EXPECT_EQ(dc->DCLineStyle()->width, 12);
  EXPECT_EQ(dc->DCLineStyle()->compound, LINE_DOUBLE);
  viewer->DrawUnderLine(dc.get(), 0, 0, 100, 1, 0, 0, 0, &err);
  EXPECT_EQ(dc->DCLineStyle()->width, 1);
}

TEST(ModelObjects, OnlyTextSetToFitGrowsItsShape) {
  struct Case {
    int fit_text_to_shape;  // the text's switch word: on where its value and use halves agree
    int flow;               // 0 horizontal, else a vertical flow
    int width, height;      // after asking for 500 x 500 of text
  };
  // Insets: 60 left and right, 30 top and bottom (document units).
  const Case cases[] = {
      {0x00020002, 0, 100, 560},
      {0x00020002, 1, 620, 100},
      {0, 0, 100, 100},
      {0x00000002, 0, 100, 100},
  };
  for (const Case& c : cases) {
    int err = ERR_OK;
    Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
    Ref<_MS_TEXT_STYLE> text = _MS_TEXT_STYLE::New(nullptr, nullptr, &err);
    text->booleans = c.fit_text_to_shape;
    text->flow = c.flow;
    item->SetTextStyle(text.get());
    item->width = item->height = 100;
    // Only the axis the text flows along grows, by the text plus both insets: 500 + 30 + 30 = 560
    // high for horizontal text, 500 + 60 + 60 = 620 wide for vertical. The word 0x00000002 has the
    // value bit without its use bit 0x00020000, so the shape keeps 100 x 100.
    item->NeedContentTextSize(500, 500);
    EXPECT_EQ(item->width, c.width) << c.fit_text_to_shape << " " << c.flow;
    EXPECT_EQ(item->height, c.height) << c.fit_text_to_shape << " " << c.flow;
  }
}

}  // namespace
}  // namespace zq
