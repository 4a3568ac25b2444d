/*
 * Exercises a queue that gives each turn to its first item and moves on once that item has called
 * Finish. The tests keep their own references to the items, so the counters can still be read
 * after the queue has let an item go.
 */
#include "framework/jobs/text_box_queue.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Finishes after `steps` turns.
class Box final : public _TEXT_ReaderItem {
 public:
  void DoProgress(int* err) override {
    ++runs;
    *err = ERR_OK;
    if (runs >= steps) Finish();
  }
  int steps = 1;
  int runs = 0;
};

Ref<Box> NewBox(int steps) {
  int err = 0;
  Ref<Box> b = Make<Box>(nullptr, &err);
  b->steps = steps;
  return b;
}

// The first box needs two turns and the second one, so the count goes 2, 1, 0 over three turns,
// and the second box does not run until the first has left.
TEST(TextBoxQueue, RunsTheFirstItemUntilItFinishes) {
  int err = 0;
  Owned<_EXT_TEXT_READER> queue = _EXT_TEXT_READER::New(nullptr, &err);
  queue->DoProgress(&err);  // empty: nothing
  EXPECT_EQ(err, ERR_OK);
  auto first = NewBox(2);
  auto second = NewBox(1);
  queue->Add(first, &err);
  queue->Add(second, &err);
  queue->DoProgress(&err);
  EXPECT_EQ(first->runs, 1);
  EXPECT_EQ(second->runs, 0);
  EXPECT_EQ(queue->Count(), 2);
  queue->DoProgress(&err);
  EXPECT_EQ(queue->Count(), 1);
  queue->DoProgress(&err);
  EXPECT_TRUE(queue->IsEmpty());
  EXPECT_EQ(second->runs, 1);
}

// Fails its first turn, and asks the queue for a turn from inside its own.
class FailingBox final : public _TEXT_ReaderItem {
 public:
  void DoProgress(int* err) override {
    ++runs;
    // Starts at -1, so a later ERR_OK proves that the nested call wrote a status. This box is
    // still first in the queue, so a nested turn that was not ignored would run it again without
    // end.
    int inner = -1;
    queue->DoProgress(&inner);
    nested_status = inner;
    *err = runs == 1 ? ERR_NO_MEMORY : ERR_OK;
    if (runs > 1) Finish();
  }
  // A plain pointer, since the queue already holds the box; the test keeps the queue alive while
  // the box runs.
  _EXT_TEXT_READER* queue = nullptr;
  int runs = 0;
  int nested_status = -1;
};

TEST(TextBoxQueue, AFailingItemStaysQueuedAndATurnInsideATurnDoesNothing) {
  int err = 0;
  Owned<_EXT_TEXT_READER> queue = _EXT_TEXT_READER::New(nullptr, &err);
  Ref<FailingBox> box = Make<FailingBox>(nullptr, &err);
  box->queue = queue.get();
  queue->Add(box, &err);
  queue->DoProgress(&err);
  EXPECT_EQ(err, ERR_NO_MEMORY);  // the item's status is the turn's
  EXPECT_EQ(box->runs, 1);        // not run again from inside
  EXPECT_EQ(box->nested_status, ERR_OK);
  EXPECT_EQ(queue->Count(), 1);
  queue->DoProgress(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_TRUE(queue->IsEmpty());
}

// Three boxes of 5 turns each would take 15 turns; after SetStop a single turn drops them all.
TEST(TextBoxQueue, StopEmptiesTheQueueInOneTurn) {
  int err = 0;
  Owned<_EXT_TEXT_READER> queue = _EXT_TEXT_READER::New(nullptr, &err);
  for (int i = 0; i < 3; ++i) queue->Add(NewBox(5), &err);
  queue->SetStop();
  queue->DoProgress(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_TRUE(queue->IsEmpty());
}

}  // namespace
}  // namespace zq
