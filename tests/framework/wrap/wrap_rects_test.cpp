#include "framework/wrap/wrap_rects.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq {
namespace {

std::vector<WrapInterval> Intervals(const _Wrap_LRect_Array& a) {
  std::vector<WrapInterval> out;
  for (int i = 0; i < a.Count(); ++i) out.push_back(a.At(i));
  return out;
}

TEST(WrapRects, BandsMergeNarrowGapsAndKeepWideOnes) {
  struct Case {
    int gap;
    int expected;
  } cases[] = {{100, 1}, {146, 1}, {147, 2}, {200, 2}};
  for (const Case& c : cases) {
    int err = ERR_OK;
    Owned<_Wrap_Rect_Array> rects = _Wrap_Rect_Array::New(nullptr, &err);
    rects->AddRect(0, 0, 500, 300, &err);
    rects->AddRect(500 + c.gap, 100, 400, 300, &err);
    Owned<_Wrap_LRect_Array> band = _Wrap_LRect_Array::New(nullptr, &err);
    rects->LineArray(150, 50, band.get(), &err);
    ASSERT_EQ(err, ERR_OK);
    ASSERT_EQ(band->Count(), c.expected) << "gap " << c.gap;
    if (c.expected == 1) {
      EXPECT_EQ(band->At(0).left, 0);
      EXPECT_EQ(band->At(0).right, 900 + c.gap);
      EXPECT_EQ(band->At(0).depth, 250);  // the deeper object wins
    }
  }
}

TEST(WrapRects, BandEdges) {
  int err = ERR_OK;
  Owned<_Wrap_Rect_Array> rects = _Wrap_Rect_Array::New(nullptr, &err);
  rects->AddRect(100, 1000, 200, 500, &err);
  Owned<_Wrap_LRect_Array> band = _Wrap_LRect_Array::New(nullptr, &err);
  struct Case {
    int top, height, count;
  } cases[] = {
      {900, 100, 1},  // touches the top edge: blocked
      {899, 100, 0},  // ends above it
      {1499, 10, 1},  // last row inside
      {1500, 10, 0},  // starts at the bottom: free
      {1200, 0, 0},   // an empty band blocks nothing
  };
  for (const Case& c : cases) {
    rects->LineArray(c.top, c.height, band.get(), &err);
    EXPECT_EQ(band->Count(), c.count) << c.top << "+" << c.height;
  }
  rects->LineArray(1200, 50, band.get(), &err);
  ASSERT_EQ(band->Count(), 1);
  EXPECT_EQ(band->At(0).depth, 300);
}

TEST(WrapRects, OwnerReplacesItsRectangleAndEmptySizesAreRefused) {
  int err = ERR_OK;
  Owned<_Wrap_Rect_Array> rects = _Wrap_Rect_Array::New(nullptr, &err);
  int owner_a = 0, owner_b = 0;
  EXPECT_TRUE(rects->AddRect(0, 0, 100, 100, &err, &owner_a));
  EXPECT_TRUE(rects->AddRect(0, 500, 100, 100, &err, &owner_b));
  // Placed again lower down: its old place frees up, and it still blocks only once.
  EXPECT_TRUE(rects->AddRect(1000, 800, 100, 100, &err, &owner_a));
  EXPECT_EQ(rects->Count(), 2);
  EXPECT_EQ(rects->Find(&owner_a)->top, 800);
  EXPECT_EQ(rects->At(0).owner, &owner_b);  // still ordered by top
  Owned<_Wrap_LRect_Array> band = _Wrap_LRect_Array::New(nullptr, &err);
  rects->LineArray(0, 50, band.get(), &err);
  EXPECT_EQ(band->Count(), 0);
  // Unowned rectangles (HWP) always add.
  EXPECT_TRUE(rects->AddRect(0, 0, 10, 10, &err));
  EXPECT_TRUE(rects->AddRect(0, 0, 10, 10, &err));
  EXPECT_EQ(rects->Count(), 4);
  EXPECT_FALSE(rects->AddRect(0, 0, 0, 10, &err));
  EXPECT_FALSE(rects->AddRect(0, 0, 10, -1, &err));
  EXPECT_EQ(err, ERR_OK);
  // An empty size for a known owner removes its rectangle.
  EXPECT_FALSE(rects->AddRect(0, 0, 0, 0, &err, &owner_b));
  EXPECT_EQ(rects->Find(&owner_b), nullptr);
}

TEST(WrapRects, MergingJoinsEveryIntervalTheUnionReaches) {
  int err = ERR_OK;
  Owned<_Wrap_LRect_Array> a = _Wrap_LRect_Array::New(nullptr, &err);
  a->AddRect(0, 100, 5, &err);
  a->AddRect(1000, 1100, 7, &err);
  a->AddRect(2000, 2100, 3, &err);
  ASSERT_EQ(a->Count(), 3);
  a->AddRect(150, 1950, 1, &err);  // bridges all three
  const auto v = Intervals(*a);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].left, 0);
  EXPECT_EQ(v[0].right, 2100);
  EXPECT_EQ(v[0].depth, 7);
  // Inserted out of order, intervals stay sorted by left.
  Owned<_Wrap_LRect_Array> b = _Wrap_LRect_Array::New(nullptr, &err);
  b->AddRect(5000, 5100, 1, &err);
  b->AddRect(0, 100, 1, &err);
  b->AddRect(2000, 2100, 1, &err);
  const auto w = Intervals(*b);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].left, 0);
  EXPECT_EQ(w[1].left, 2000);
  EXPECT_EQ(w[2].left, 5000);
}

TEST(WrapRects, VerticalBands) {
  int err = ERR_OK;
  Owned<_Wrap_Rect_Array> rects = _Wrap_Rect_Array::New(nullptr, &err);
  rects->AddRect(1000, 200, 300, 400, &err);  // x 1000..1300, y 200..600
  Owned<_Wrap_LRect_Array> band = _Wrap_LRect_Array::New(nullptr, &err);
  rects->VertLineArray(900, 200, band.get(), &err);  // band end 1100 inside
  ASSERT_EQ(band->Count(), 1);
  EXPECT_EQ(band->At(0).left, 200);
  EXPECT_EQ(band->At(0).right, 600);
  EXPECT_EQ(band->At(0).depth, 100);
  rects->VertLineArray(1300, 100, band.get(), &err);  // starts at its right edge: free
  EXPECT_EQ(band->Count(), 0);
}

TEST(WrapRects, VerticalBandBlockedByAnyOverlap) {
  // Rectangle x 1000..1300; the band's ends may both lie outside it and still cover it.
  struct Case {
    int x, width;
    bool blocked;
  } cases[] = {{900, 200, true},  {1200, 300, true}, {800, 800, true},
               {1050, 100, true}, {1300, 50, false}, {700, 200, false}};
  for (const Case& c : cases) {
    int err = ERR_OK;
    Owned<_Wrap_Rect_Array> rects = _Wrap_Rect_Array::New(nullptr, &err);
    rects->AddRect(1000, 200, 300, 400, &err);
    Owned<_Wrap_LRect_Array> band = _Wrap_LRect_Array::New(nullptr, &err);
    rects->VertLineArray(c.x, c.width, band.get(), &err);
    ASSERT_EQ(err, ERR_OK);
    ASSERT_EQ(band->Count(), c.blocked ? 1 : 0) << "band " << c.x << "+" << c.width;
    if (c.blocked) {
      EXPECT_EQ(band->At(0).left, 200);
      EXPECT_EQ(band->At(0).right, 600);
      EXPECT_EQ(band->At(0).depth, c.x + c.width - 1000);
    }
  }
}

}  // namespace
}  // namespace zq
