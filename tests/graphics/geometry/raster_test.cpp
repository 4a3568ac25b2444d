// Device paths, the scanline converter and the clip, checked on coverage rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "graphics/geometry/clip.h"
#include "graphics/geometry/dc_path.h"
#include "graphics/geometry/scanner.h"
#include "graphics/geometry/xy_translate.h"

namespace zq {
namespace {

Ref<_PATH> Polygon(std::initializer_list<std::pair<int, int>> points, bool close = true) {
  int err = 0;
  Ref<_PATH> p = _PATH::New(nullptr, &err);
  bool first = true;
  for (auto [x, y] : points) {
    if (first)
      p->MoveTo(x, y, &err);
    else
      p->LineTo(x, y, &err);
    first = false;
  }
  if (close) p->Close(&err);
  return p;
}

Ref<_DC_PATH> Flat(const _PATH& path, char fill) {
  int err = 0;
  Ref<_DC_PATH> d = _DC_PATH::New(nullptr, &err);
  d->MakeDCPath(path, fill, nullptr, &err);
  EXPECT_EQ(err, 0);
  return d;
}

/// The covered columns of row y as a string of '#' and '.' over 0..width-1.
std::string Row(DC_PATH_SCANNER& s, int y, int width) {
  std::string out(width, '.');
  int err = 0, x0, x1;
  while (s.NextHorizon(y, x0, x1, &err))
    for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) out[x] = '#';
  return out;
}

TEST(DevicePathTest, FlagsOfFillsAndStrokes) {
  Ref<_PATH> open = Polygon({{0, 0}, {10, 0}, {10, 10}}, false);
  Ref<_DC_PATH> fill = Flat(*open, 1);
  ASSERT_EQ(fill->Count(), 3);
  EXPECT_EQ(fill->ItemAt(0)->flags, SEG_FIRST | SEG_HORIZONTAL);
  EXPECT_EQ(fill->ItemAt(1)->flags, SEG_LAST | SEG_VERTICAL);
  EXPECT_EQ(fill->ItemAt(2)->flags, SEG_LAST | SEG_UPWARD);

  // An open stroke gets a cap at both ends.
  Ref<_DC_PATH> stroke = Flat(*open, 0);
  ASSERT_EQ(stroke->Count(), 2);
  EXPECT_EQ(stroke->ItemAt(0)->flags, SEG_FIRST | SEG_START_CAP | SEG_HORIZONTAL);
  EXPECT_EQ(stroke->ItemAt(1)->flags, SEG_LAST | SEG_END_CAP | SEG_VERTICAL);

  // A closed stroke gets none.
  Ref<_PATH> closed = Polygon({{0, 0}, {10, 0}, {10, 10}});
  Ref<_DC_PATH> ring = Flat(*closed, 0);
  ASSERT_EQ(ring->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ring->ItemAt(i)->flags & (SEG_START_CAP | SEG_END_CAP), 0);
}

TEST(DevicePathTest, CurvesAndArcsFlattenWithinTolerance) {
  int err = 0;
  Ref<_PATH> line = _PATH::New(nullptr, &err);
  line->MoveTo(0, 0, &err);
  line->CurveTo(5, 0, 5, 0, 10, 0, &err);  // controls on the chord
  EXPECT_EQ(Flat(*line, 0)->Count(), 1);

  // A deep curve needs many pieces and reaches its end point.
  Ref<_PATH> deep = _PATH::New(nullptr, &err);
  deep->MoveTo(0, 0, &err);
  deep->CurveTo(100000, 0, -100000, 100000, 0, 100000, &err);
  Ref<_DC_PATH> d = Flat(*deep, 0);
  ASSERT_GT(d->Count(), 50);
  EXPECT_FLOAT_EQ(d->ItemAt(d->Count() - 1)->x1, 0);
  EXPECT_FLOAT_EQ(d->ItemAt(d->Count() - 1)->y1, 100000);
  EXPECT_TRUE(d->ItemAt(d->Count() - 1)->flags & SEG_END_CAP);

  // An arc back to its start point is the whole circle; every point lies on it.
  Ref<_PATH> circle = _PATH::New(nullptr, &err);
  circle->MoveTo(100, 0, &err);
  circle->ArcTo(100, 0, 0, 0, &err);
  Ref<_DC_PATH> c = Flat(*circle, 1);
  ASSERT_GT(c->Count(), 8);
  float l, t, r, b;
  c->BoundRect(l, t, r, b);
  EXPECT_NEAR(l, -100, 2.1);
  EXPECT_NEAR(t, -100, 2.1);
  for (int i = 0; i < c->Count(); ++i) EXPECT_NEAR(std::hypot(c->ItemAt(i)->x1, c->ItemAt(i)->y1), 100, 0.01);

  // A full ellipse of radius 1200 takes one-degree steps.
  Ref<_PATH> e = _PATH::New(nullptr, &err);
  e->MoveTo(0, -1200, &err);
  e->EllipseTo(0, 0, 1200, 1200, 0, 3600, &err);
  EXPECT_EQ(Flat(*e, 0)->Count(), 361);
}

TEST(DevicePathTest, ArcsAreCutAtQuadrantsAndMidpoints) {
  int err = 0;
  auto arc = [&](int sx, int sy, int ex, int ey, char fill) {
    Ref<_PATH> p = _PATH::New(nullptr, &err);
    p->MoveTo(sx, sy, &err);
    p->ArcTo(ex, ey, 0, 0, &err);
    return Flat(*p, fill);
  };
  // Within the flatness of 2 pixels a small circle is one chord per quadrant, through the
  // points where it crosses the axes, starting from the one it stands on.
  Ref<_DC_PATH> small = arc(5, 0, 5, 0, 1);
  ASSERT_EQ(small->Count(), 4);
  const float corners[4][2] = {{0, 5}, {-5, 0}, {0, -5}, {5, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(small->ItemAt(i)->x1, corners[i][0]) << i;
    EXPECT_FLOAT_EQ(small->ItemAt(i)->y1, corners[i][1]) << i;
  }
  // A quarter of radius 100 is halved until the chords lie within the flatness: 4 chords.
  EXPECT_EQ(arc(0, -100, 100, 0, 0)->Count(), 4);
  // A huge quarter needs over a thousand chords and still reaches its end.
  Ref<_DC_PATH> huge = arc(0, -4000000, 4000000, 0, 0);
  ASSERT_GT(huge->Count(), 1000);
  EXPECT_FLOAT_EQ(huge->ItemAt(huge->Count() - 1)->x1, 4000000);
  EXPECT_FLOAT_EQ(huge->ItemAt(huge->Count() - 1)->y1, 0);
  // A start off the circle joins it at the first cut: the midpoints lie on the end's circle.
  Ref<_DC_PATH> off = arc(50, 0, 0, 100, 0);
  ASSERT_GT(off->Count(), 1);
  for (int i = 0; i < off->Count(); ++i)
    EXPECT_NEAR(std::hypot(off->ItemAt(i)->x1, off->ItemAt(i)->y1), 100, 0.01) << i;
  // A whole circle stroked open: one first segment with its start cap, one end cap at the end.
  Ref<_DC_PATH> ring = arc(100, 0, 100, 0, 0);
  int firsts = 0, starts = 0, ends = 0;
  for (int i = 0; i < ring->Count(); ++i) {
    const int f = ring->ItemAt(i)->flags;
    firsts += (f & SEG_FIRST) != 0, starts += (f & SEG_START_CAP) != 0, ends += (f & SEG_END_CAP) != 0;
  }
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(ring->ItemAt(0)->flags & SEG_START_CAP);
  EXPECT_TRUE(ring->ItemAt(ring->Count() - 1)->flags & SEG_END_CAP);
}

TEST(DevicePathTest, EllipseStepsFollowTheRadius) {
  struct Case {
    int radius, start, end, segments;
  };
  // The joining segment, the steps between, and the final segment back to the end angle.
  const Case cases[] = {
      {1200, 0, 3600, 361},
      {100000, 0, 3600, 361},
      {600, 0, 3600, 121},
      {300, 0, 3600, 73},
      {30, 0, 3600, 37},
      {1200, 900, 0, 271},
      {30, 0, 2000000000, 4 * 36 + 1},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_PATH> e = _PATH::New(nullptr, &err);
    e->MoveTo(0, -c.radius, &err);
    e->EllipseTo(0, 0, c.radius, c.radius, c.start, c.end, &err);
    Ref<_DC_PATH> d = Flat(*e, 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(d->Count(), c.segments) << c.radius << " " << c.end;
  }
  // The points come from the sine table: the 90-degree point is exact.
  int err = 0;
  Ref<_PATH> e = _PATH::New(nullptr, &err);
  e->MoveTo(0, -1200, &err);
  e->EllipseTo(0, 0, 1200, 1200, 0, 900, &err);
  Ref<_DC_PATH> d = Flat(*e, 0);
  EXPECT_FLOAT_EQ(d->ItemAt(d->Count() - 1)->x1, 1200);
  EXPECT_FLOAT_EQ(d->ItemAt(d->Count() - 1)->y1, 0);
}

TEST(ScannerTest, SquareRowsIncludeTheOutline) {
  Ref<_DC_PATH> square = Flat(*Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 1);
  square->Sort();
  int err = 0;
  Owned<DC_PATH_SCANNER> s = DC_PATH_SCANNER::NewScanner(nullptr, &err);
  s->ScanPath(square.get(), 0);
  EXPECT_EQ(Row(*s, 0, 14), "###########...");
  EXPECT_EQ(Row(*s, 5, 14), "###########...");
  EXPECT_EQ(Row(*s, 10, 14), "###########...");
  EXPECT_EQ(Row(*s, 11, 14), "..............");
  EXPECT_EQ(Row(*s, 3, 14), "###########...");  // asking upwards starts again
  EXPECT_TRUE(s->TestSpan(0, 10, 4, &err));
  EXPECT_FALSE(s->TestSpan(0, 11, 4, &err));
  EXPECT_TRUE(s->Test(10, 4, &err));
  EXPECT_FALSE(s->Test(11, 4, &err));
}

TEST(ScannerTest, SpansJoinOnlyWhereEntriesTouchOrEncloseInside) {
  struct Case {
    int gap_from, gap_to;  // the right edge of the first square, the left edge of the second
    std::vector<std::pair<int, int>> spans;
  };
  const Case cases[] = {
      {3, 4, {{0, 3}, {4, 8}}},  // neighbouring columns outside any interior stay apart
      {5, 5, {{0, 8}}},          // a shared column joins them
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_PATH> p = Polygon({{0, 0}, {c.gap_from, 0}, {c.gap_from, 8}, {0, 8}});
    p->Append(*Polygon({{c.gap_to, 0}, {8, 0}, {8, 8}, {c.gap_to, 8}}), &err);
    Ref<_DC_PATH> d = Flat(*p, 1);
    d->Sort();
    Owned<DC_PATH_SCANNER> s = DC_PATH_SCANNER::NewScanner(nullptr, &err);
    s->ScanPath(d.get(), 0);
    std::vector<std::pair<int, int>> got;
    int x0, x1;
    while (s->NextHorizon(4, x0, x1, &err)) got.emplace_back(x0, x1);
    EXPECT_EQ(got, c.spans) << c.gap_from;
    EXPECT_FALSE(s->NextHorizon(4, x0, x1, &err));  // the row stays read to its end
  }

  // As a clip, the span 5 to 10 keeps its own columns of an anti-aliased row and clears the rest.
  int err = 0;
  Ref<_DC_PATH> clip = Flat(*Polygon({{5, 0}, {10, 0}, {10, 8}, {5, 8}}), 1);
  clip->Sort();
  Owned<DC_PATH_SCANNER> s = DC_PATH_SCANNER::NewScanner(nullptr, &err);
  s->ScanPath(clip.get(), 0);
  Owned<_AA_BUFFER> aa = _AA_BUFFER::New(nullptr, &err);
  aa->Create(4 * 24, 4, &err);
  for (int row = 0; row < 4; ++row) aa->SetBits(row, 0, 4 * 24);
  s->ClipAALine(*aa, 4, 0, 20, &err);
  EXPECT_EQ(err, 0);
  for (int x = 0; x < 24; ++x) EXPECT_EQ(aa->Coverage(x), (x >= 5 && x <= 10) || x > 20 ? 16 : 0) << x;
}

TEST(ScannerTest, WindingAndEvenOddRules) {
  int err = 0;
  // Two nested squares drawn in the same direction.
  Ref<_PATH> p = Polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  Ref<_PATH> inner = Polygon({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  p->Append(*inner, &err);
  Ref<_DC_PATH> d = Flat(*p, 1);
  d->Sort();
  Owned<DC_PATH_SCANNER> s = DC_PATH_SCANNER::NewScanner(nullptr, &err);
  s->ScanPath(d.get(), 0);
  EXPECT_EQ(Row(*s, 10, 22), "#####################.");
  s->ScanPath(d.get(), 1);
  EXPECT_EQ(Row(*s, 10, 22), "######.........######.");
  // Reversed inner square: a hole under both rules.
  Ref<_PATH> q = Polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  q->Append(*Polygon({{5, 5}, {5, 15}, {15, 15}, {15, 5}}), &err);
  Ref<_DC_PATH> e = Flat(*q, 1);
  e->Sort();
  s->ScanPath(e.get(), 0);
  EXPECT_EQ(Row(*s, 10, 22), "######.........######.");
}

TEST(ScannerTest, AnOutlineJustOutsideTheDeviceCoversNoEdgePixel) {
  // Row 0 holds 0 <= y < 1: a figure lying within a pixel above it (or left of column 0) covers
  // nothing there. Truncating toward zero would make row 0 and column 0 twice as tall and wide.
  int err = 0;
  auto scan = [&](float l, float t, float r, float b, DC_PATH_SCANNER& s, Ref<_DC_PATH>& d) {
    Ref<_F_PATH> f = _F_PATH::New(nullptr, &err);
    f->MoveTo(l, t, &err);
    f->LineTo(r, t, &err);
    f->LineTo(r, b, &err);
    f->LineTo(l, b, &err);
    f->Close(&err);
    d = _DC_PATH::New(nullptr, &err);
    d->MakeDCPath(*f, 1, nullptr, &err);
    d->Sort();
    s.ScanPath(d.get(), 0);
  };
  Owned<DC_PATH_SCANNER> s = DC_PATH_SCANNER::NewScanner(nullptr, &err);
  Ref<_DC_PATH> d;
  scan(2, -0.9f, 6, -0.1f, *s, d);
  EXPECT_EQ(Row(*s, 0, 8), "........");
  EXPECT_EQ(Row(*s, -1, 8), "..#####.");
  scan(-0.9f, 2, -0.1f, 6, *s, d);
  EXPECT_EQ(Row(*s, 4, 8), "........");
  EXPECT_FALSE(s->Test(0, 4, &err));
}

TEST(ScannerTest, FarOffAndDegenerateInputStaysDefined) {
  int err = 0;
  Ref<_F_PATH> f = _F_PATH::New(nullptr, &err);
  const float inf = std::numeric_limits<float>::infinity();
  f->MoveTo(-1e30f, -1e30f, &err);
  f->LineTo(1e30f, 5, &err);
  f->LineTo(inf, std::nanf(""), &err);
  f->LineTo(3, 1e30f, &err);
  f->Close(&err);
  Ref<_DC_PATH> d = _DC_PATH::New(nullptr, &err);
  d->MakeDCPath(*f, 1, nullptr, &err);
  d->Sort();
  Owned<DC_PATH_SCANNER> s = DC_PATH_SCANNER::NewScanner(nullptr, &err);
  s->ScanPath(d.get(), 0);
  for (int y = -3; y < 3; ++y) Row(*s, y, 8);
  int l, t, r, b;
  s->BoundRect(l, t, r, b);
  EXPECT_LE(l, 0);
  EXPECT_GE(b, 0);
}

TEST(ScannerTest, AntiAliasRowStaysInsideTheBuffer) {
  int err = 0;
  Owned<_AA_BUFFER> aa = _AA_BUFFER::New(nullptr, &err);
  aa->Create(4 * 10, 4, &err);
  Ref<_DC_PATH> d = Flat(*Polygon({{-50, 0}, {50, 0}, {50, 4}, {-50, 4}}), 1);
  d->AAScale();
  d->Sort();
  Owned<DC_PATH_SCANNER> s = DC_PATH_SCANNER::NewScanner(nullptr, &err);
  s->ScanPath(d.get(), 0);
  int x0, x1;
  s->RenderAALine(*aa, 1, x0, x1, &err);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 9);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(aa->Coverage(x), 16);

  // Half of a pixel covered across: 8 of 16 sub-samples.
  Ref<_DC_PATH> half = Flat(*Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), 1);
  for (int i = 0; i < half->Count(); ++i) {
    half->ItemAt(i)->x0 = half->ItemAt(i)->x0 == 2 ? 1.5f : 0.f;
    half->ItemAt(i)->x1 = half->ItemAt(i)->x1 == 2 ? 1.5f : 0.f;
  }
  half->AAScale();
  half->Sort();
  s->ScanPath(half.get(), 0);
  s->RenderAALine(*aa, 0, x0, x1, &err);
  EXPECT_EQ(aa->Coverage(0), 16);
  EXPECT_GE(aa->Coverage(1), 8);
  EXPECT_LE(aa->Coverage(1), 12);  // the generous edge column adds one sub-sample per row
  EXPECT_EQ(aa->Coverage(2), 0);
}

TEST(ClipTest, RectanglesPathsAndAntiAliasMasks) {
  int err = 0;
  Ref<_CLIP> c = _CLIP::New(nullptr, &err);
  c->Reset(0, 0, 100, 100);
  c->SetRect(20, 30, 10, 5);
  EXPECT_EQ(c->left, 10);
  EXPECT_EQ(c->right, 20);
  EXPECT_EQ(c->top, 5);
  EXPECT_EQ(c->bottom, 30);
  EXPECT_EQ(c->TestSpan(12, 25, 10, &err), SPAN_PARTIAL);
  EXPECT_EQ(c->TestSpan(21, 25, 10, &err), SPAN_HIDDEN);
  EXPECT_EQ(c->TestSpan(12, 18, 10, &err), SPAN_INSIDE);

  // An axis rectangle path adds no item; its bounds round outwards.
  c->Reset(0, 0, 100, 100);
  Ref<_DC_PATH> rect = Flat(*Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}), 1);
  c->SetPath(rect.get(), 0, &err);
  EXPECT_FALSE(c->HasItems());
  EXPECT_EQ(c->left, 9);
  EXPECT_EQ(c->right, 20);

  // A triangle adds one item; spans across its edge are partial and decided per pixel.
  c->Reset(0, 0, 100, 100);
  Ref<_DC_PATH> tri = Flat(*Polygon({{0, 0}, {40, 0}, {0, 40}}), 1);
  tri->Sort();
  c->SetPath(tri.get(), 0, &err);
  ASSERT_TRUE(c->HasItems());
  EXPECT_EQ(c->TestSpan(0, 35, 20, &err), SPAN_PARTIAL);
  EXPECT_TRUE(c->Test(5, 20, &err));
  EXPECT_FALSE(c->Test(30, 20, &err));
  Array<RegionSpan> spans, scratch;
  c->VisibleSpans(20, 0, 40, spans, scratch, &err);
  ASSERT_EQ(spans.Size(), 1);
  EXPECT_EQ(spans[0].x0, 0);
  EXPECT_NEAR(spans[0].x1, 20, 1);

  // Clearing sub-samples outside a clip of columns 5..10 on a buffer of 21 pixels.
  Owned<_AA_BUFFER> aa = _AA_BUFFER::New(nullptr, &err);
  aa->Create(4 * 21, 4, &err);
  aa->FillBuffer();
  Ref<_CLIP> box = _CLIP::New(nullptr, &err);
  box->Reset(5, 0, 10, 10);
  int x0 = -2, x1 = 20;  // a start left of the buffer must not write before it
  EXPECT_TRUE(box->ClipAALine(*aa, 3, x0, x1, &err));
  EXPECT_EQ(x0, 5);
  EXPECT_EQ(x1, 10);
  for (int x = 0; x < 21; ++x) EXPECT_EQ(aa->Coverage(x), x >= 5 && x <= 10 ? 16 : 0) << x;

  // Clones share items; a failed-free pop leaves the base untouched.
  Ref<_CLIP> clone = c->Clone(&err);
  EXPECT_TRUE(clone->HasItems());
  EXPECT_EQ(clone->level, -1);
}

TEST(ClipTest, PointMappingsScaleAndOffsetTowardZero) {
  int err = 0;
  Owned<_XY_TRANSLATE> none = _XY_TRANSLATE::New(nullptr, 0, 0, 1, 1, 0, 0, &err);
  EXPECT_EQ(none->x_den, 1);
  EXPECT_EQ(none->y_den, 1);
  EXPECT_EQ(none->ratio, 0.0f);
  struct Case {
    int offset, num, den, in, out;
  };
  const Case cases[] = {
      {1, 3, 2, 10, 16},                                        // 3 x 11 / 2
      {0, 1, 2, -3, -1},                                        // truncated toward zero, not down
      {0, -2, 3, 4, -2},                                        // a turned axis
      {0, 100000, 1, 100000, std::numeric_limits<int>::max()},  // a product past 32 bits saturates
      {5, 1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 5},
  };
  for (const Case& c : cases) {
    Owned<_XY_TRANSLATE> t =
        _XY_TRANSLATE::New(nullptr, c.offset, c.offset, c.num, c.num, c.den, c.den, &err);
    EXPECT_EQ(t->X(c.in), c.out) << c.num << "/" << c.den << " of " << c.in;
    EXPECT_EQ(t->Y(c.in), c.out) << c.num << "/" << c.den << " of " << c.in;
  }
  Owned<_XY_TRANSLATE> wide = _XY_TRANSLATE::New(nullptr, 0, 0, 3, 1, 2, 1, &err, true);
  EXPECT_FLOAT_EQ(wide->ratio, 1.5f);
}

}  // namespace
}  // namespace zq
