#include "graphics/geometry/path.h"

#include "base/platform/memory.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

Ref<_PATH> NewPath() {
  int err = 0;
  Ref<_PATH> p = _PATH::New(nullptr, &err);
  EXPECT_EQ(err, 0);
  return p;
}

std::vector<int> Flags(const _PATH& p) {
  std::vector<int> out;
  for (int i = 0; i < p.Length(); ++i) out.push_back(p.FlagAt(i));
  return out;
}

TEST(PathTest, SubPathFlagsAndClosing) {
  int err = 0;
  Ref<_PATH> p = NewPath();
  p->LineTo(1, 1, &err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(p->Length(), 0);

  p->MoveTo(10, 10, &err);
  p->MoveTo(20, 20, &err);  // replaces a lone start point
  EXPECT_EQ(p->Length(), 1);
  EXPECT_EQ(p->XAt(0), 20);
  p->LineTo(30, 20, &err);
  p->MoveTo(0, 0, &err);
  p->LineTo(5, 0, &err);
  EXPECT_EQ(Flags(*p), (std::vector<int>{1, 2, 1, 2}));

  Ref<_PATH> q = NewPath();
  q->MoveTo(5, 5, &err);
  q->Close(&err);  // a lone start point gets a closing point
  EXPECT_EQ(Flags(*q), (std::vector<int>{5, 6}));
  // A closed figure still has a current point, and so has a copy of it.
  EXPECT_TRUE(q->IsCurrentPoint());
  EXPECT_TRUE(q->Clone(&err)->IsCurrentPoint());
  EXPECT_FALSE(NewPath()->IsCurrentPoint());

  Ref<_PATH> r = NewPath();
  r->MoveTo(0, 0, &err);
  r->LineTo(10, 0, &err);
  r->LineTo(10, 10, &err);
  r->LineTo(0, 10, &err);
  r->Close(&err);
  EXPECT_EQ(r->Length(), 5);
  EXPECT_TRUE(r->IsRectangle());
  r->Move(7, -3);
  EXPECT_TRUE(r->IsRectangle());

  Ref<_PATH> s = NewPath();
  s->MoveTo(0, 0, &err);
  s->LineTo(10, 0, &err);
  s->LineTo(10, 10, &err);
  s->LineTo(0, 10, &err);
  s->LineTo(0, 0, &err);
  s->Close(&err);  // already back at the start: only the marks
  EXPECT_EQ(s->Length(), 5);
  EXPECT_TRUE(s->IsRectangle());
}

// A point lost for want of memory leaves a wrong path: every later step reports it, so a run of
// steps tested only at its end still fails, until the path is emptied.
TEST(PathTest, APointLostForWantOfMemoryFailsEveryLaterStep) {
  int err = 0;
  Ref<_PATH> p = NewPath();
  testing::FailAllocationAfter(1);
  p->MoveTo(0, 0, &err);
  testing::FailAllocationAfter(0);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  p->LineTo(10, 0, &err);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  p->Close(&err);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  p->RemoveAllItem();
  p->MoveTo(0, 0, &err);
  p->LineTo(10, 0, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(p->Length(), 2);
}

TEST(PathTest, EllipseParameterPointIsSkippedByBounds) {
  int err = 0;
  Ref<_PATH> p = NewPath();
  p->MoveTo(100, 70, &err);
  p->EllipseTo(100, 100, 50, 30, 0, 3600, &err);
  ASSERT_EQ(p->Length(), 5);
  EXPECT_EQ(p->FlagAt(4), PATH_PARAM_END);
  EXPECT_EQ(p->XAt(4), 0);
  EXPECT_EQ(p->YAt(4), 3600);
  int l, t, r, b;
  p->QueryBoundrect(l, t, r, b);
  EXPECT_EQ(l, 50);
  EXPECT_EQ(t, 70);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(b, 100);
  p->Move(1000, 1000);  // parameters stay angles
  EXPECT_EQ(p->XAt(4), 0);
  EXPECT_EQ(p->YAt(4), 3600);
}

TEST(PathTest, ChunksGrowWithoutMovingPointsAndCopiesKeepOrder) {
  int err = 0;
  Ref<_PATH> p = NewPath();
  p->MoveTo(0, 0, &err);
  for (int i = 1; i < 1000; ++i) p->LineTo(i, -i, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(p->Length(), 1000);
  int walked = 0, chunks = 0;
  p->ForEachChunk([&](const _PATH::Chunk& c, int n) {
    EXPECT_EQ(c.first, walked);
    for (int i = 0; i < n; ++i) EXPECT_EQ(c.x[i], walked + i);
    walked += n;
    ++chunks;
  });
  EXPECT_EQ(walked, 1000);
  EXPECT_GT(chunks, 1);

  Ref<_PATH> copy = p->Clone(&err);
  ASSERT_TRUE(copy);
  Ref<_PATH> into = _PATH::New(nullptr, 1200, &err);
  into->SetPath(p.get());
  Ref<_PATH> small = _PATH::New(nullptr, 10, &err);
  small->SetPath(p.get());  // too small: stays empty
  EXPECT_EQ(small->Length(), 0);
  for (int i : {0, 255, 256, 999}) {
    EXPECT_EQ(copy->XAt(i), i);
    EXPECT_EQ(into->YAt(i), -i);
  }

  Ref<_PATH> merged = NewPath();
  merged->MoveTo(-5, -5, &err);
  merged->Merge(*copy);
  EXPECT_EQ(copy->Length(), 0);
  EXPECT_EQ(merged->Length(), 1001);
  EXPECT_EQ(merged->XAt(1000), 999);
}

// A chunk that fills up keeps its points where they are; the next one starts after it.
TEST(PathTest, AFullChunkKeepsItsPointsInPlace) {
  int err = 0;
  Ref<_PATH> p = _PATH::New(nullptr, 4, &err);
  p->MoveTo(0, 0, &err);
  p->LineTo(1, 0, &err);
  p->LineTo(2, 0, &err);
  const int* first_x = p->PathItems()->x;
  p->CurveTo(3, 0, 4, 0, 5, 0, &err);  // three points do not fit in the one left
  ASSERT_EQ(err, 0);
  const _PATH::Chunk* c = p->PathItems();
  EXPECT_EQ(c->x, first_x);
  EXPECT_EQ(c->capacity, 3);
  ASSERT_TRUE(c->next);
  EXPECT_EQ(c->next->first, 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p->XAt(i), i);
}

// Metafiles record one outline per figure, tens of thousands in a large drawing: a short outline
// takes a chunk near its size, so such a drawing fits the memory budget.
TEST(PathTest, ShortOutlinesTakeLittleMemory) {
  int err = 0;
  const uint64_t before = ext_bytes_in_use();
  std::vector<Ref<_PATH>> held;
  for (int i = 0; i < 1000; ++i) {
    Ref<_PATH> p = NewPath();
    p->MoveTo(0, 0, &err);
    p->LineTo(10, 0, &err);
    p->LineTo(10, 10, &err);
    p->Close(&err);
    held.push_back(std::move(p));
  }
  EXPECT_LT(ext_bytes_in_use() - before, 1000u * 400);
}

// Appending to a path that has storage but no points reads only the appended points.
TEST(PathTest, AppendToAnEmptyPathWithStorage) {
  int err = 0;
  Ref<_PATH> from = NewPath();
  from->MoveTo(7, 8, &err);
  from->LineTo(9, 10, &err);
  Ref<_PATH> into = _PATH::New(nullptr, 16, &err);
  into->Append(*from, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(into->Length(), 2);
  std::vector<int> xs;
  into->ForEachPoint([&](int x, int, uint8_t) { xs.push_back(x); });
  EXPECT_EQ(xs, (std::vector<int>{7, 9}));
}

TEST(PathTest, TransformsUseWideProductsAndTurnClockwise) {
  int err = 0;
  Ref<_PATH> p = NewPath();
  p->MoveTo(21600, 10800, &err);
  p->SizeTo(600, 300);
  EXPECT_EQ(p->XAt(0), 600);
  EXPECT_EQ(p->YAt(0), 150);

  Ref<_PATH> big = NewPath();
  big->MoveTo(2000000000, 1, &err);
  big->Sizing(2000000000, 1, 1000000000, 1);  // the product needs 64 bits
  EXPECT_EQ(big->XAt(0), 1000000000);

  Ref<_PATH> q = NewPath();
  q->MoveTo(200, 50, &err);  // (w, h / 2) of a 200 x 100 box
  q->Transform(0, 0, 200, 100, 90, false, false);
  EXPECT_NEAR(q->XAt(0), 100, 1);
  EXPECT_NEAR(q->YAt(0), 150, 1);

  Ref<_F_PATH> f = _F_PATH::New(nullptr, &err);
  f->MoveTo(200, 50, &err);
  f->Transform(0, 0, 200, 100, 90, false, true);  // flip first, then turn
  EXPECT_NEAR(f->XAt(0), 100, 1e-3);
  EXPECT_NEAR(f->YAt(0), -50, 1e-3);
}

TEST(PathTest, FloatPathsCompareAndScaleInFloat) {
  int err = 0;
  Ref<_F_PATH> f = _F_PATH::New(nullptr, &err);
  EXPECT_EQ(f->LastX(), -1.0f);
  EXPECT_EQ(f->LastY(), -1.0f);
  f->MoveTo(0.5f, 0.5f, &err);
  f->LineTo(10.25f, 0.5f, &err);
  f->Close(&err);
  ASSERT_EQ(f->Length(), 3);
  EXPECT_EQ(f->FlagAt(0), PATH_START | PATH_CLOSED);
  EXPECT_EQ(f->FlagAt(1), 0);
  EXPECT_EQ(f->FlagAt(2), PATH_END | PATH_CLOSED);
  EXPECT_EQ(f->XAt(2), 0.5f);

  // Only an exact return to the start saves the closing point.
  Ref<_F_PATH> near = _F_PATH::New(nullptr, &err);
  near->MoveTo(1, 1, &err);
  near->LineTo(5, 1, &err);
  near->LineTo(1.0001f, 1, &err);
  near->Close(&err);
  EXPECT_EQ(near->Length(), 4);

  // The largest coordinates map onto the size; a zero extent changes nothing.
  Ref<_F_PATH> flat = _F_PATH::New(nullptr, &err);
  flat->MoveTo(0, 0, &err);
  flat->LineTo(200, 0, &err);
  flat->SizeTo2(100, 50);
  EXPECT_EQ(flat->XAt(1), 200.0f);
  flat->LineTo(100, 25, &err);
  flat->SizeTo2(100, 50);
  EXPECT_EQ(flat->XAt(1), 100.0f);
  EXPECT_EQ(flat->YAt(2), 50.0f);
  flat->SizeTo(0, 21600);  // no width: x by 1/43200
  EXPECT_FLOAT_EQ(flat->XAt(1), 100.0f / 43200);

  // Float outlines are flipped before they are turned: (w, h / 2) flips to (0, h / 2), then a
  // quarter turn about the box's centre takes it to (w / 2, h / 2 - w / 2).
  Ref<_F_PATH> turned = _F_PATH::New(nullptr, &err);
  turned->MoveTo(100, 30, &err);
  turned->Transform(0, 0, 100, 60, 90, false, true);
  EXPECT_FLOAT_EQ(turned->XAt(0), 50.0f);
  EXPECT_FLOAT_EQ(turned->YAt(0), -20.0f);
}

}  // namespace
}  // namespace zq
