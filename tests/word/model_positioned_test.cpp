// Word model: positioned objects, their arrays and their anchors.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "word/model/positioned.h"

namespace zq {
namespace {

// Checks the order, lifetime and placing of positioned objects: arrays kept by z-order, objects
// chained to special runs, pictures, frames, floating tables, row pieces and anchored shapes.
// ZObject reports whatever z the test gives it, so the tests can choose the order freely. Objects
// go into an array or a run's chain, and those in a row's array pass on to the page's array with
// their coordinates shifted to the page.
class ZObject final : public _W_SPEC_DRAW_ITEM {
 public:
  static Ref<ZObject> New(int z) {
    int err = ERR_OK;
    Ref<ZObject> o = Make<ZObject>(nullptr, &err);
    o->z = z;
    return o;
  }
  int ZOrder() const override { return z; }
  int z = 0;
};

TEST(WordPositioned, ArraysKeepZOrderAndAppendUnordered) {
  int err = ERR_OK;
  Ref<_W_SPEC_DRAW_ARRAY> array = _W_SPEC_DRAW_ARRAY::New(nullptr, &err);
  // Traced: 2 goes in front of 5, 0 is put at the end without sorting, 9 lands behind it, and the
  // second 2 joins the first in front of 5, giving 2, 2, 5, 0, 9.
  for (int z : {5, 2, 0, 9, 2}) array->Add(ZObject::New(z).get(), &err);
  ASSERT_EQ(array->Count(), 5);
  const int expected[] = {2, 2, 5, 0, 9};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(array->At(i)->ZOrder(), expected[i]) << i;
  Ref<_W_SPEC_DRAW_ARRAY> page = _W_SPEC_DRAW_ARRAY::New(nullptr, &err);
  page->Add(*array, &err);
  EXPECT_EQ(page->Count(), 5);
}

TEST(WordPositioned, SpecialRunsKeyTheirObjectsOnce) {
  int err = ERR_OK;
  Ref<_W_SPEC_CHAR> run =
      _W_SPEC_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(_W_CHAR_STYLE::New(nullptr, &err)), 40, &err);
  Ref<ZObject> a = ZObject::New(0), b = ZObject::New(0);
  run->AddLinkObj(a.get(), 40);
  run->AddLinkObj(b.get(), 41);
  // Linking a again behind b would close the chain into a ring, which is why b must still have no
  // successor below.
  run->AddLinkObj(a.get(), 42);  // keyed already: not attached again
  EXPECT_EQ(run->QueryObject(40), a.get());
  EXPECT_EQ(run->QueryObject(41), b.get());
  EXPECT_EQ(run->QueryObject(42), nullptr);
  EXPECT_EQ(a->NextLinked(), b.get());
  EXPECT_EQ(b->NextLinked(), nullptr);
}

TEST(WordPositioned, LongObjectChainsAreFreedInALoop) {
  int err = ERR_OK;
  Ref<_W_SPEC_CHAR> run =
      _W_SPEC_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(_W_CHAR_STYLE::New(nullptr, &err)), 0, &err);
  Ref<ZObject> head = ZObject::New(0);
  _W_SPEC_DRAW_ITEM* tail = head.get();
  for (int i = 0; i < 200000; ++i) {
    Ref<ZObject> o = ZObject::New(0);
    // The link has to hold a reference: o goes out of scope at the end of each pass, while tail
    // still points at its object.
    tail->Link(o);
    tail = o.get();
  }
  run->AddLinkObj(head.get(), 0);
  // Drop the test's own reference first, so that releasing the run frees the whole chain. Freeing
  // it by recursion would nest 200000 calls and could exhaust the stack.
  head = nullptr;
  run = nullptr;
  SUCCEED();
}

TEST(WordPositioned, PictureSizeAndFrames) {
  int err = ERR_OK;
  Ref<_W_PICTURE_STYLE> pic = _W_PICTURE_STYLE::New(nullptr, &err);
  pic->dxaGoal = 1440;
  pic->dyaGoal = 720;
  // 500 halves the goal size: 1440 becomes 720 twips, which is 300 at 600 units to the inch, and
  // 720 becomes 360 twips, which is 150.
  pic->mx = pic->my = 500;
  EXPECT_EQ(pic->Width(), 300);
  EXPECT_EQ(pic->Height(), 150);

  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, &err);
  para->first_cp = 12;
  Ref<_W_KEEP_PARA> frame = _W_KEEP_PARA::New(nullptr, para.get(), 100, 200, 50, 60, kPosInsideX, 0, &err);
  EXPECT_EQ(frame->key, 12);
  EXPECT_TRUE(frame->PosAbsolute());
  EXPECT_FALSE(frame->WrapObject());
  frame->alt_x[0] = 10;
  EXPECT_EQ(frame->XPos(0), 10);
  EXPECT_EQ(frame->XPos(1), 100);  // no alternate given for the other side
  // Move shifts the alternate x together with the normal position: 10 + 5 = 15 across and 200 + 7
  // = 207 down.
  frame->Move(5, 7);
  EXPECT_EQ(frame->XPos(0), 15);
  EXPECT_EQ(frame->YPos(0), 207);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(WordPositioned, FloatingTableGrowsRowByRow) {
  int err = ERR_OK;
  Ref<_W_TEXT_AREA> story = _W_TEXT_AREA::New(nullptr, kStoryMain, &err);
  _W_TABLE_PARA* rows[3];
  for (int i = 0; i < 3; ++i) {
    Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(nullptr, nullptr, &err);
    row->first_cp = i * 10;
    row->height = 100;
    // The story keeps each row alive; the raw pointers in rows are used after the local reference
    // has gone.
    story->AppendPara(row.get());
    rows[i] = row.get();
  }
  Ref<_W_TABLE> table = _W_TABLE::New(nullptr, rows[0], 0, 0, 500, 0, 0, &err);
  EXPECT_EQ(table->key, 0);
  EXPECT_EQ(table->height, 100);
  // The table now runs from rows[0] to rows[1], both included, so its height is 100 + 100; rows[2]
  // follows in the same story but stays outside.
  table->SetEndTable(rows[1]);
  EXPECT_EQ(table->height, 200);
  EXPECT_TRUE(table->HasPara(rows[1]));
  EXPECT_FALSE(table->HasPara(rows[2]));
  EXPECT_TRUE(table->WrapObject());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(WordPositioned, RowPiecesHandTheirObjectsToThePage) {
  int err = ERR_OK;
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(nullptr, nullptr, &err);
  ASSERT_NE(row->Objects(), nullptr);
  Ref<ZObject> high = ZObject::New(0), low = ZObject::New(0);
  high->y = 10;
  low->y = 300;
  row->Objects()->Add(high.get(), &err);
  row->Objects()->Add(low.get(), &err);
  Ref<_W_SPEC_DRAW_ARRAY> page = _W_SPEC_DRAW_ARRAY::New(nullptr, &err);
  row->AbsoluteObject(page.get(), 200, 50, 1000, 0, &err);  // the piece [0, 200) lands at y 1000
  ASSERT_EQ(page->Count(), 1);
  EXPECT_EQ(page->At(0), high.get());
  EXPECT_EQ(high->x, 50);
  EXPECT_EQ(high->y, 1010);
  EXPECT_EQ(row->Objects()->Count(), 1);
  // The piece starting at 200 lands at y 2000, so the object at 300 comes to 2000 + 300 - 200 =
  // 2100. Objects leave the row's array as they are handed over, so none can reach the page twice.
  row->AbsoluteObject(page.get(), 200, 0, 2000, 200, &err);
  EXPECT_EQ(low->y, 2100);
  EXPECT_EQ(row->Objects()->Count(), 0);
}

TEST(WordPositioned, ShapesAnchoredToTheTextAndWrappedStayOnThePage) {
  struct Case {
    uint8_t bx, by, wr;
    bool stays;
  };
  // Anchors: 0 margin, 1 page, 2 text. Wraps: 1 top and bottom, 2 square, 3 none, 4 tight.
  const Case cases[] = {
      {2, 0, 1, true},  {0, 2, 2, true},  {2, 2, 4, true},  {2, 2, 3, false},
      {2, 2, 5, false}, {0, 1, 2, false}, {1, 1, 1, false},
  };
  // One axis anchored to the text is enough to stay, but only with wrap 1, 2 or 4; wraps 3 and 5
  // fail even with both axes on the text.
  for (const Case& c : cases) {
    int err = ERR_OK;
    Ref<_W_FSPA> fspa = _W_FSPA::New(nullptr, &err);
    fspa->bx = c.bx;
    fspa->by = c.by;
    fspa->wr = c.wr;
    Ref<_W_DRAW> draw = _W_DRAW::New(nullptr, nullptr, fspa.get(), &err);
    ASSERT_EQ(err, ERR_OK);
    // The casts make the message show numbers, since a uint8_t would be printed as a character.
    EXPECT_EQ(draw->IsPageIn(), c.stays) << int{c.bx} << " " << int{c.by} << " " << int{c.wr};
  }
}

}  // namespace
}  // namespace zq
