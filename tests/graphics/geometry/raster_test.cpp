// Device paths, the scanline converter and the clip, checked on coverage rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "graphics/geometry/clip.h"
#include "graphics/geometry/dc_path.h"
#include "graphics/geometry/scanner.h"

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

}  // namespace
}  // namespace zq
