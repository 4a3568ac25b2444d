#include "chart/draw3d/view.h"

#include <gtest/gtest.h>

#include "chart/draw3d/scene.h"
#include "chart/model/format_records.h"

namespace zq {
namespace {

TEST(View3D, AnglesFromTheRecord) {
  const struct {
    int rotation, elevation, flags;  // flags: bit 0 perspective, bit 2 autoscaling
    bool horizontal;
    int turn, tilt;
  } cases[] = {
      {20, 15, 0, false, 3540, 50},    // an oblique view 6 degrees sideways, 5 down
      {91, 15, 0, false, 0, 50},       // folds to 360
      {90, 15, 0, false, 3300, 50},    // folds to 30
      {0, 0, 0, false, 3600, 0},       // seen flat from the front
      {20, -15, 0, false, 3540, -50},  // the size folds, the sign stays
      {20, 90, 0, false, 3540, 300},   // never more than 30 degrees
      {200, 15, 1, false, 1600, 150},  // perspective: unfolded
      {20, 15, 1, true, -50, -60},     // horizontal bars: turn and tilt swap, no perspective
      {20, -15, 0, true, 50, -60},
  };
  for (const auto& c : cases) {
    int err = 0;
    Ref<_XLS_3D> record = _XLS_3D::New(nullptr, c.rotation, c.elevation, 30, 100, 100, 150, c.flags, &err);
    const View3D v = View3D::From(record.get(), c.horizontal);
    EXPECT_EQ(v.rotation, c.turn) << c.rotation << " " << c.elevation;
    EXPECT_EQ(v.elevation, c.tilt) << c.rotation << " " << c.elevation;
    EXPECT_EQ(v.perspective, (c.flags & 1) && !c.horizontal);
  }
}

/// One scene point, moved as the view moves a scene.
struct Point {
  _3D_VECTOR v;
  void TransX(int a) { SceneTransform::Of(SceneTransform::kShearX, a).Apply(v); }
  void TransZ(int a) { SceneTransform::Of(SceneTransform::kShearY, a).Apply(v); }
  void RotateX(int a) { SceneTransform::Of(SceneTransform::kTurnXZ, a).Apply(v); }
  void RotateY(int a) { SceneTransform::Of(SceneTransform::kTurnXY, a).Apply(v); }
  void RotateZ(int a, int p) { SceneTransform::Of(SceneTransform::kTurnYZ, a, p).Apply(v); }
};

_3D_VECTOR Seen(const View3D& view, _3D_VECTOR v) {
  Point p{v};
  view.Apply(p);
  return p.v;
}

TEST(View3D, ColumnsAndHorizontalBarsRecedeUpAndToTheRight) {
  // Rotation 20 and elevation 15, as the authoring program shows them: the back of the box lies up
  // and to the right of its front for columns and for horizontal bars alike. Horizontal bars grow
  // to the right from a base on the left (their value base is at scene y = 0), and the first
  // category (scene x = 0) is at the bottom.
  int err = 0;
  Ref<_XLS_3D> record = _XLS_3D::New(nullptr, 20, 15, 30, 100, 100, 150, 0, &err);
  for (const bool horizontal : {false, true}) {
    const View3D view = View3D::From(record.get(), horizontal);
    const _3D_VECTOR near = Seen(view, {0.5f, 0.5f, 0}), far = Seen(view, {0.5f, 0.5f, 1});
    EXPECT_GT(far.x, near.x) << horizontal;
    EXPECT_LT(far.y, near.y) << horizontal;
  }
  const View3D bars = View3D::From(record.get(), true);
  const _3D_VECTOR base = Seen(bars, {0.5f, 0, 0.5f}), tip = Seen(bars, {0.5f, 1, 0.5f});
  EXPECT_LT(base.x, tip.x);
  const _3D_VECTOR first = Seen(bars, {0, 0.5f, 0.5f}), last = Seen(bars, {1, 0.5f, 0.5f});
  EXPECT_GT(first.y, last.y);
}

TEST(View3D, HeightAndScalingAndTheDefaultRecord) {
  int err = 0;
  Ref<_XLS_3D> tall = _XLS_3D::New(nullptr, 20, 15, 30, 900, 100, 150, 4, &err);
  const View3D v = View3D::From(tall.get(), false);
  EXPECT_EQ(v.height_percent, 500);
  EXPECT_TRUE(v.autoscaling);
  Ref<_XLS_3D> deep = _XLS_3D::New(nullptr, 20, 15, 30, 1, 100, 150, 5, &err);
  const View3D p = View3D::From(deep.get(), false);
  EXPECT_EQ(p.height_percent, 5);
  EXPECT_FALSE(p.autoscaling);  // perspective ignores it
  EXPECT_EQ(p.distance, 30);
  // A group without a 3D record (a surface read as 2D) gets the default view.
  const View3D d = View3D::From(nullptr, false);
  EXPECT_TRUE(d.perspective);
  EXPECT_EQ(d.rotation, 3400);
  EXPECT_EQ(d.elevation, 150);
}

}  // namespace
}  // namespace zq
