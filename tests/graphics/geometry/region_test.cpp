/*
 * Checks regions built from boxes against the exact rows and columns they should cover. A region
 * holds bands of rows, each with its spans of columns, and the edges of both are inclusive. Most
 * checks turn the bands into one string, so a wrong split, order or merge shows up as a text
 * difference. The combining calls change the region they are called on and report through an error
 * code, so a test needs a new region wherever it wants the old shape again.
 */
#include "graphics/geometry/region.h"

#include <gtest/gtest.h>

#include <string>

#include "base/platform/memory.h"
#include "graphics/geometry/aa_buffer.h"

namespace zq {
namespace {

Ref<_REGION> Box(int l, int t, int r, int b) {
  int err = 0;
  Ref<_REGION> region = _REGION::New(nullptr, l, t, r, b, &err);
  EXPECT_EQ(err, 0);
  return region;
}

/// Bands as "y0-y1:x0-x1,x0-x1;" for comparison.
std::string Bands(const _REGION& r) {
  std::string s;
  for (int i = 0; i < r.LineCount(); ++i) {
    const _REGION_LINE& line = r.LineAt(i);
    s += std::to_string(line.y0) + "-" + std::to_string(line.y1) + ":";
    for (int k = 0; k < line.ItemCount(); ++k)
      s += (k ? "," : "") + std::to_string(line.ItemAt(k).x0) + "-" + std::to_string(line.ItemAt(k).x1);
    s += ";";
  }
  return s;
}

TEST(RegionTest, CombinationsOfTwoOverlappingSquares) {
  // Inclusive edges put the cuts at 49/50 and 100/101. Subtracting y from x leaves rows 0-49 whole
  // and columns 0-49 of rows 50-100. Only subtraction depends on the order of its operands, so
  // only its two strings differ.
  struct Case {
    const char* name;
    void (_REGION::*op)(const _REGION&, int*);
    const char* xy;  // x op y
    const char* yx;  // y op x
  } cases[] = {
      {"and", &_REGION::AndRegion, "50-100:50-100;", "50-100:50-100;"},
      {"or", &_REGION::OrRegion, "0-49:0-100;50-100:0-150;101-150:50-150;",
       "0-49:0-100;50-100:0-150;101-150:50-150;"},
      {"subtract", &_REGION::SubtractRegion, "0-49:0-100;50-100:0-49;", "50-100:101-150;101-150:50-150;"},
      {"xor", &_REGION::XorRegion, "0-49:0-100;50-100:0-49,101-150;101-150:50-150;",
       "0-49:0-100;50-100:0-49,101-150;101-150:50-150;"},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_REGION> x = Box(0, 0, 100, 100), y = Box(50, 50, 150, 150);
    ((*x).*c.op)(*y, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Bands(*x), c.xy) << c.name;
    // A second pair is needed because the first call has already changed x.
    Ref<_REGION> a = Box(0, 0, 100, 100), b = Box(50, 50, 150, 150);
    ((*b).*c.op)(*a, &err);
    EXPECT_EQ(Bands(*b), c.yx) << c.name;
  }
}

// A combination that runs out of memory part way leaves the region as it was, whichever allocation
// fails: the player goes on drawing with the clip it had.
TEST(RegionTest, ACombinationCutShortLeavesTheRegionUnchanged) {
  const std::string before = "0-100:0-100;";
  int failed = 0;
  for (int n = 1; n < 40; ++n) {
    int err = 0;
    // Both boxes are built before the failure is armed, so n counts only allocations made inside
    // the combination.
    Ref<_REGION> x = Box(0, 0, 100, 100), y = Box(50, 50, 150, 150);
    testing::FailAllocationAfter(n);
    x->XorRegion(*y, &err);
    // Disarmed before the checks and before the next pass, whose boxes must be built without an
    // error.
    testing::FailAllocationAfter(0);
    // Success means n has passed the last allocation, so every earlier one has had its turn to
    // fail.
    if (err == 0) break;
    ++failed;
    EXPECT_EQ(err, ERR_NO_MEMORY);
    EXPECT_EQ(Bands(*x), before) << n;
    EXPECT_EQ(x->right, 100) << n;
  }
  // Without this the test would also pass if no allocation had ever failed.
  EXPECT_GT(failed, 2);
}

TEST(RegionTest, MirroringMapsKeepBandsAndSpansAscending) {
  // Both maps decrease, so the ends of each interval swap and the order of the intervals reverses:
  // columns 20-30 become 70-80, and rows 0-10 become 40-50, now after the other band.
  struct Mirror {
    int X(int x) const { return 100 - x; }
    int Y(int y) const { return 50 - y; }
  };
  int err = 0;
  Ref<_REGION> r = Box(0, 0, 10, 10);
  r->OrRegion(*Box(20, 0, 30, 10), &err);
  r->OrRegion(*Box(0, 20, 5, 30), &err);
  ASSERT_EQ(Bands(*r), "0-10:0-10,20-30;20-30:0-5;");
  r->Transform(Mirror{});
  EXPECT_EQ(Bands(*r), "20-30:95-100;40-50:70-80,90-100;");
  EXPECT_TRUE(r->Test(75, 45));
  // Column 85 falls in the gap between spans 70-80 and 90-100.
  EXPECT_FALSE(r->Test(85, 45));
}

TEST(RegionTest, ShortcutsAndBandMerging) {
  int err = 0;
  Ref<_REGION> x = Box(0, 0, 10, 10);
  Ref<_REGION> same = Box(0, 0, 10, 10);
  x->AndRegion(*same, &err);
  EXPECT_EQ(Bands(*x), "0-10:0-10;");
  x->SubtractRegion(*same, &err);
  EXPECT_TRUE(x->IsEmpty());
  EXPECT_EQ(x->left, -1);
  Ref<_REGION> left = Box(0, 0, 10, 10), right = Box(20, 0, 30, 10);
  left->XorRegion(*right, &err);  // disjoint: the union
  EXPECT_EQ(Bands(*left), "0-10:0-10,20-30;");
  Ref<_REGION> far = Box(0, 0, 10, 10);
  far->AndRegion(*Box(20, 0, 30, 10), &err);
  EXPECT_TRUE(far->IsEmpty());

  // Touching bands with the same spans unite; different spans stay apart.
  Ref<_REGION> r = _REGION::New(nullptr, &err);
  _REGION_LINE a(nullptr, 0, 9), b(nullptr, 10, 19), c(nullptr, 20, 29);
  a.AddItem({0, 5}, &err);
  b.AddItem({0, 5}, &err);
  c.AddItem({0, 6}, &err);
  r->AddLine(std::move(a), true, &err);
  r->AddLine(std::move(b), true, &err);
  r->AddLine(std::move(c), true, &err);
  EXPECT_EQ(Bands(*r), "0-19:0-5;20-29:0-6;");

  // A span bridging two merges with its left neighbour only; tests treat spans as a union.
  _REGION_LINE band(nullptr, 0, 0);
  band.AddItem({0, 5}, &err);
  band.AddItem({10, 15}, &err);
  // Joining 0-5 gives 0-11, which still overlaps the separate span 10-15, so testing 0 to 15 has
  // to carry on from one span into the next.
  band.AddItem({4, 11}, &err);
  EXPECT_EQ(band.ItemCount(), 2);
  for (int col = 0; col <= 15; ++col) EXPECT_TRUE(band.Test(col, 0)) << col;
  EXPECT_TRUE(band.TestSpan(0, 15, 0));
  EXPECT_FALSE(band.TestSpan(0, 16, 0));

  Ref<_REGION> box = Box(10, 20, 30, 40);
  EXPECT_EQ(box->left, 10);
  EXPECT_EQ(box->bottom, 40);
  EXPECT_TRUE(box->Test(30, 40));
  EXPECT_FALSE(box->Test(31, 40));
}

TEST(RegionTest, ClipAALineClearsOutsideTheBands) {
  int err = 0;
  Owned<_AA_BUFFER> aa = _AA_BUFFER::New(nullptr, &err);
  // Four sub-samples across and four down for each of 21 pixels, so a fully covered pixel counts
  // 16.
  aa->Create(4 * 21, 4, &err);
  Ref<_REGION> r = Box(5, 0, 10, 3);
  aa->FillBuffer();
  r->ClipAALine(*aa, 0, 20, 2);
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(aa->Coverage(x), x >= 5 && x <= 10 ? 16 : 0) << x;
  // Refilled because the first clip left zeros that would hide a second call that cleared nothing.
  aa->FillBuffer();
  r->ClipAALine(*aa, -3, 30, 7);  // no band on the row; columns beyond the buffer are ignored
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(aa->Coverage(x), 0);
}

TEST(RegionTest, OffsetsStopAtTheEdgeOfTheCoordinateRange) {
  Ref<_REGION> r = Box(-10, -10, 10, 10);
  // Each edge saturates on its own: column -10 stops at the minimum while 10 becomes -2147483638,
  // so the box gets narrower instead of wrapping round.
  r->Offset(INT32_MIN, INT32_MAX);
  // -10 and 10 moved by the most negative and the most positive offsets.
  EXPECT_EQ(Bands(*r), "2147483637-2147483647:-2147483648--2147483638;");
  EXPECT_EQ(r->left, INT32_MIN);
  EXPECT_EQ(r->bottom, INT32_MAX);

  // Regions at the edges still combine.
  Ref<_REGION> low = Box(0, 0, 5, 5), high = Box(0, 0, 5, 5);
  low->Offset(0, INT32_MIN);
  // Rows 0 and 5 both end at the maximum, which leaves a band one row high.
  high->Offset(0, INT32_MAX);
  int err = 0;
  low->OrRegion(*high, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(Bands(*low), "-2147483648--2147483643:0-5;2147483647-2147483647:0-5;");
  // The single lowest row has no representable row before it, and the band at the other end must
  // disappear.
  low->AndRegion(*Box(0, INT32_MIN, 2, INT32_MIN), &err);
  EXPECT_EQ(Bands(*low), "-2147483648--2147483648:0-2;");
}

}  // namespace
}  // namespace zq
