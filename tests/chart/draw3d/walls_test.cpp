#include "chart/draw3d/walls.h"

#include <gtest/gtest.h>

#include "chart/draw3d/view.h"
#include "chart/model/chart_nodes.h"
#include "chart/model/format_records.h"
#include "support/chart_dc.h"

namespace zq {
namespace {

constexpr int kTick = 10, kMinorTick = 7;

struct Box {
  int err = 0;
  Ref<_XLS_AXIS> value = _XLS_AXIS::New(nullptr, _XLS_AXIS::kValue, &err);
  Ref<_XLS_AXIS> category = _XLS_AXIS::New(nullptr, _XLS_AXIS::kCategory, &err);
  Owned<_3D_WALLS> walls;
  Ref<testing::ChartRecordingDC> dc = testing::ChartRecordingDC::New(&err);
  Ref<_PATH> path = _PATH::New(nullptr, &err);

  /// Walls of a two-category chart with value ticks 0..100 by 25 and the crossing at height `yc`.
  explicit Box(double yc = 1, bool horizontal = false) {
    walls = _3D_WALLS::New(nullptr, 0.4, horizontal, &err);
    const double major[] = {1, 0.75, 0.5, 0.25, 0};
    walls->MakeValueAxis(value.get(), major, {}, &err);
    const double bounds[] = {0, 0.5, 1}, centres[] = {0.25, 0.75};
    walls->MakeCategoryAxis(category.get(), bounds, centres, yc, &err);
    View3D view;
    view.rotation = 3540;
    view.elevation = 50;
    view.horizontal = horizontal;
    view.Apply(*walls);
    walls->Sort();
  }
  WallPaint Paint() { return {dc.get(), nullptr, path.get(), {0, 0, 1000, 1000}, kTick, kMinorTick}; }
};

TEST(Walls, FarFacesAndLabelSidesOfTheUsualView) {
  Box box;
  ASSERT_EQ(box.err, 0);
  // Seen from the front, right and above: the back, left wall and floor are behind the series.
  std::vector<int> far;
  for (int i = 3; i < 6; ++i) far.push_back(box.walls->At(i).kind);
  EXPECT_EQ(far, (std::vector<int>{kFaceFloor, kFaceLeft, kFaceBack}));
  ASSERT_GE(box.walls->ValueFace(), 0);
  EXPECT_EQ(box.walls->At(box.walls->ValueFace()).kind, kFaceLeft);
  EXPECT_EQ(box.walls->At(box.walls->FloorFace()).kind, kFaceFloor);

  Array<WallLabel> values(nullptr), categories(nullptr);
  box.walls->Labels(_3D_AXIS::kValue, 5, {0, 0, 1000, 1000}, &values, &box.err);
  box.walls->Labels(_3D_AXIS::kCategory, 2, {0, 0, 1000, 1000}, &categories, &box.err);
  ASSERT_EQ(values.Size(), 5);
  ASSERT_EQ(categories.Size(), 2);
  EXPECT_EQ(values[0].side, _3D_WALLS::kLeft);
  EXPECT_GT(values[0].y, values[4].y);  // the first value is the lowest tick
  EXPECT_EQ(categories[0].side, _3D_WALLS::kBelow);
  EXPECT_LT(categories[0].x, categories[1].x);
  // A record that switches labels off.
  box.category->SetTick(_XLS_TICK::New(nullptr, 1, 0, _XLS_TICK::kLabelNone, 0, 0, 0, 0, &box.err).get());
  Array<WallLabel> none(nullptr);
  box.walls->Labels(_3D_AXIS::kCategory, 2, {0, 0, 1000, 1000}, &none, &box.err);
  EXPECT_EQ(none.Size(), 0);
}

TEST(Walls, HorizontalChartsStandOnTheFaceAtTheTop) {
  int err = 0;
  Owned<_3D_WALLS> walls = _3D_WALLS::New(nullptr, 0.4, true, &err);
  EXPECT_EQ(walls->FindFace(kFaceFloor)->corners[0].y, 0);
  EXPECT_EQ(walls->FindFace(kFaceTop)->corners[0].y, 1);
}

TEST(Walls, InnerGridlinesOnlyAndCrossLinesOffTheFloor) {
  for (const double yc : {1.0, 0.5}) {
    Box box(yc);
    box.value->SetLineFormat(_XLS_AXIS::kMajorGrid, _XLS_LINE_FMT::New(nullptr, &box.err).get());
    box.category->SetLineFormat(_XLS_AXIS::kAxisLine, _XLS_LINE_FMT::New(nullptr, &box.err).get());
    box.walls->Drawing(box.Paint(), &box.err);
    ASSERT_EQ(box.err, 0);
    // Floor, left and back: three fills and outlines; the left and back walls have three inner value
    // lines each of five; the back wall has a cross line unless the crossing lies on the floor.
    EXPECT_EQ(box.dc->Of('f').size(), 3u);
    EXPECT_EQ(box.dc->Of('l').size(), 3u + 6u + (yc == 1 ? 0u : 1u)) << yc;
  }
}

TEST(Walls, TickMarksByTypeAndANullAxisLineDrawsNone) {
  const struct {
    int mark;
    int ticks;
    int length;
  } cases[] = {{0, 0, 0}, {1, 3, kTick}, {2, 3, kTick}, {3, 3, 2 * kTick}};
  for (const auto& c : cases) {
    Box box;
    box.category->SetTick(_XLS_TICK::New(nullptr, c.mark, 0, 3, 0, 0, 0, 0, &box.err).get());
    box.walls->TickDrawing(box.Paint(), &box.err);
    ASSERT_EQ(box.err, 0);
    // Category ticks on the floor (three boundaries), value ticks (inside by default) on the left
    // wall, and one axis line each.
    const auto lines = box.dc->Of('l');
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.ticks + 1 + 5 + 1)) << c.mark;
    for (int k = 0; k < c.ticks; ++k) {
      const auto& p = lines[k].at;
      EXPECT_EQ(p[0].first, p[1].first);  // vertical on this view
      EXPECT_EQ(std::abs(p[1].second - p[0].second), c.length) << c.mark;
      // Outside marks hang below the floor's front edge, inside ones rise onto the floor.
      if (c.mark == _XLS_TICK::kMarkOutside) {
        EXPECT_GT(p[1].second, p[0].second);
      } else if (c.mark == _XLS_TICK::kMarkInside) {
        EXPECT_LT(p[1].second, p[0].second);
      }
    }
    // The value ticks (inside) on the left wall point right, away from their labels.
    for (int k = c.ticks + 1; k < c.ticks + 1 + 5; ++k) {
      const auto& p = lines[k].at;
      EXPECT_EQ(p[0].second, p[1].second);
      EXPECT_GT(p[1].first, p[0].first) << k;
    }
  }
  Box box;
  Ref<_XLS_LINE_FMT> null_line = _XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kNone, 0, 0, &box.err);
  box.category->SetLineFormat(_XLS_AXIS::kAxisLine, null_line.get());
  box.value->SetLineFormat(_XLS_AXIS::kAxisLine, null_line.get());
  box.walls->TickDrawing(box.Paint(), &box.err);
  EXPECT_EQ(box.dc->Of('l').size(), 0u);
}

}  // namespace
}  // namespace zq
