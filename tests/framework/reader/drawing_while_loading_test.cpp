/*
 * Checks how loading and drawing share one document between threads. Loading runs IdleProgress
 * inside a Turn of the document lock, and drawing calls DrawStep until it returns false. Pages
 * that layout may still change are drawn under exclusion, while finished pages may be drawn side
 * by side if the family permits it. To see which of the two happens, a node waits inside its step
 * on a shared Meeting, which records how many drawings were in there together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "base/platform/memory.h"
#include "framework/fake_family.h"

namespace zq {
namespace {

using testing_support::FakeReader;

// Reads the viewer's pages while it draws: what a drawing step may touch of the model.
class PageCountNode final : public _DRAW_Hcy {
 public:
  _DRAW_Hcy* DoDraw(_DC* dc, int*, int* err) override {
    *err = ERR_OK;
    // While layout is still running page 1 may not exist yet, so a null page is normal here.
    _PAGE_STYLE* page = viewer->GetPage(1);
    if (page) sum += page->width;
    if (skip) dc->AddImageUndrawID(skip, err);
    if (--pieces > 0) return this;
    _DRAW_Hcy* parent = Parent();
    Release();
    return parent;
  }
  _VIEWER* viewer = nullptr;
  int pieces = 20;
  int skip = 0;
  int64_t sum = 0;
};

class CountJob final : public _DRAW_PROGRESS {
 public:
  void DoStart(int* err) override {
    _DRAW_PROGRESS::DoStart(err);
    if (*err) return;
    Owned<PageCountNode> node = Make<PageCountNode>(app(), err);
    if (*err) return;
    node->viewer = Viewer();
    node->skip = skip;
    SetRoot(node.release());
  }
  int skip = 0;
};

Ref<CountJob> NewJob(_DOC_READER* reader, int page, int skip) {
  int err = 0;
  Ref<_NULL_DC> dc = _NULL_DC::New(nullptr, &err);
  Ref<CountJob> job = Make<CountJob>(nullptr, &err, reader->Viewer(), static_cast<_DC*>(dc.get()));
  job->page = page;
  job->skip = skip;
  // Keeps the reader's stop flag from cutting drawing steps short, so the number of steps depends
  // on the locking alone.
  job->watch_stop = false;
  job->Start();
  return job;
}

// Eight threads draw 20 jobs each, and all 160 must finish while the page count is still growing
// to 300. Thread t asks for page t + 1, which may not have been laid out yet when its first jobs
// run.
TEST(DrawingWhileLoading, EightDrawersAndTheLoadingThreadShareTheDocumentLock) {
  int err = 0;
  Ref<FakeReader> reader = FakeReader::New(nullptr, &err);
  reader->steps = 200;
  reader->fake_viewer()->StartLayout(300, &err);
  std::atomic<bool> loaded{false};
  std::thread loading([&] {
    while (!reader->IsReadingFinished()) {
      // Lives for one pass of the loop, so the lock is given up between turns and the drawers can
      // get in.
      DocumentLock::Turn turn(reader->DocLock());
      int e = 0;
      reader->IdleProgress(100, &e);
    }
    loaded = true;
  });
  std::vector<std::thread> drawers;
  std::atomic<int> drawn{0};
  for (int t = 0; t < 8; ++t) {
    drawers.emplace_back([&, t] {
      for (int n = 0; n < 20; ++n) {
        Ref<CountJob> job = NewJob(reader.get(), t + 1, 0);
        int e = 0;
        while (reader->DrawStep(job.get(), &e)) {
        }
        EXPECT_EQ(e, ERR_OK);
        if (job->IsDone()) ++drawn;
      }
    });
  }
  for (auto& d : drawers) d.join();
  loading.join();
  EXPECT_TRUE(loaded.load());
  EXPECT_EQ(drawn.load(), 160);
  EXPECT_EQ(reader->Viewer()->PageCount(), 300);
  EXPECT_EQ(reader->Viewer()->PolledPageCount(), 300);
}

TEST(DrawingWhileLoading, APageLayoutMayStillChangeIsDrawnInOneStep) {
  int err = 0;
  Ref<FakeReader> reader = FakeReader::New(nullptr, &err);
  reader->fake_viewer()->StartLayout(1000, &err);  // about 400 pages per layout step
  // Stops as soon as there is a page. With 1000 pages to lay out, that leaves layout unfinished,
  // and the last page so far can still change.
  for (int i = 0; i < 3 && reader->Viewer()->PageCount() < 1; ++i) {
    reader->fake_viewer()->DoProgress(&err);
  }
  ASSERT_FALSE(reader->Viewer()->IsAlignDone());
  const int last = reader->Viewer()->PageCount();
  Ref<CountJob> open_page = NewJob(reader.get(), last, 0);
  EXPECT_FALSE(reader->DrawStep(open_page.get(), &err));  // all 20 pieces in one hold
  EXPECT_TRUE(open_page->IsDone());

  Ref<CountJob> final_page = NewJob(reader.get(), 0, 0);  // before the first page: final
  int steps = 0;
  while (reader->DrawStep(final_page.get(), &err)) ++steps;
  EXPECT_GE(steps, 1);  // started, then drawn in steps
}

TEST(DrawingWhileLoading, IncompletePagesAreKeptUntilTheirPicturesAreReady) {
  int err = 0;
  Ref<FakeReader> reader = FakeReader::New(nullptr, &err);
  Ref<CountJob> job = NewJob(reader.get(), 3, 77);
  while (reader->DrawStep(job.get(), &err)) {
  }
  ASSERT_TRUE(job->IsDone());
  // True means the page is incomplete and has been recorded, here because picture 77 was skipped.
  EXPECT_TRUE(reader->NoteDrawnPage(job.get(), &err));
  _PAGE_UnDrawed_Manager* undrawn = reader->Viewer()->UndrawnPages();
  ASSERT_EQ(undrawn->RecordCount(), 1);
  undrawn->WatchPage(3, &err);
  Array<int> ready;
  // Picture 77 is not ready yet, so watching page 3 yields nothing. Once the picture is marked
  // drawable, the same call returns the page.
  undrawn->TakeReadyPages(&ready, false, &err);
  EXPECT_EQ(ready.Size(), 0);
  reader->Viewer()->SetImageDrawable(77);
  undrawn->TakeReadyPages(&ready, false, &err);
  ASSERT_EQ(ready.Size(), 1);
  EXPECT_EQ(ready[0], 3);

  // Drawn whole, the page's record goes.
  Ref<CountJob> whole = NewJob(reader.get(), 4, 0);
  while (reader->DrawStep(whole.get(), &err)) {
  }
  Ref<CountJob> again = NewJob(reader.get(), 4, 5);
  while (reader->DrawStep(again.get(), &err)) {
  }
  EXPECT_TRUE(reader->NoteDrawnPage(again.get(), &err));
  // Both jobs drew page 4, and the one noted last decides: the complete drawing removes the record
  // that the incomplete one had just made. Page 3's record went when the page was taken as ready,
  // which leaves none.
  EXPECT_FALSE(reader->NoteDrawnPage(whole.get(), &err));
  EXPECT_EQ(undrawn->RecordCount(), 0);

  // A page whose record cannot be made says so: called complete, it would never come back.
  Ref<CountJob> short_of_memory = NewJob(reader.get(), 6, 8);
  while (reader->DrawStep(short_of_memory.get(), &err)) {
  }
  // Makes the allocation for the record fail. The setting goes back to 0 right after the call,
  // before the check, so that nothing else is hit by it.
  zq::testing::FailAllocationAfter(1);
  reader->NoteDrawnPage(short_of_memory.get(), &err);
  zq::testing::FailAllocationAfter(0);
  EXPECT_EQ(err, ERR_NO_MEMORY);
}

// Counts the drawings inside a step at once and waits (bounded) until `wanted` are inside, or
// until a loading turn has been taken beside them.
struct Meeting {
  // Guards all the counters and flags below, which the drawing threads and the test thread share.
  std::mutex mutex;
  std::condition_variable changed;
  int inside = 0, most = 0, wanted = 0;
  bool turn_taken = false;
  bool turn_seen = false;  // by a drawing, inside its step
  // Bounds the wait where the drawings are meant to take turns; it only lets them meet.
  std::chrono::milliseconds patience{10000};

  // The wait tests most, which never goes down, and not inside. If it tested inside, a drawing
  // that woke late could find the others already gone and wait out its full patience although they
  // had met. The mutex is free during the wait, which is what lets others enter.
  void Enter() {
    std::unique_lock<std::mutex> hold(mutex);
    most = std::max(most, ++inside);
    changed.notify_all();
    changed.wait_for(hold, patience, [&] { return most >= wanted || turn_taken; });
    turn_seen = turn_seen || turn_taken;
    --inside;
  }
};

class MeetingNode final : public _DRAW_Hcy {
 public:
  _DRAW_Hcy* DoDraw(_DC*, int*, int* err) override {
    *err = ERR_OK;
    meeting->Enter();
    _DRAW_Hcy* parent = Parent();
    Release();
    return parent;
  }
  Meeting* meeting = nullptr;
};

class MeetingJob final : public _DRAW_PROGRESS {
 public:
  void DoStart(int* err) override {
    _DRAW_PROGRESS::DoStart(err);
    if (*err) return;
    Owned<MeetingNode> node = Make<MeetingNode>(app(), err);
    if (*err) return;
    node->meeting = meeting;
    SetRoot(node.release());
  }
  Meeting* meeting = nullptr;
};

/// Draws one `MeetingJob` of page 1 to its end.
void DrawMeeting(FakeReader* reader, Meeting* meeting) {
  int err = 0;
  Ref<_NULL_DC> dc = _NULL_DC::New(nullptr, &err);
  Ref<MeetingJob> job = Make<MeetingJob>(nullptr, &err, reader->Viewer(), static_cast<_DC*>(dc.get()));
  job->meeting = meeting;
  job->page = 1;
  job->watch_stop = false;
  job->Start();
  while (reader->DrawStep(job.get(), &err)) {
  }
  EXPECT_EQ(err, ERR_OK);
  EXPECT_TRUE(job->IsDone());
}

Ref<FakeReader> LoadedReader(bool at_once) {
  int err = 0;
  Ref<FakeReader> reader = FakeReader::New(nullptr, &err);
  reader->steps = 3;
  // Set before layout starts, so the permission is in place for the whole load.
  reader->fake_viewer()->at_once = at_once;
  reader->fake_viewer()->StartLayout(5, &err);
  while (!reader->IsReadingFinished()) {
    // There is no other thread yet, but the loading turn takes the lock just as it does beside
    // drawers.
    DocumentLock::Turn turn(reader->DocLock());
    reader->IdleProgress(100, &err);
  }
  return reader;
}

// Where sharing is allowed, all four drawings meet and go on at once; the 10 seconds are just a
// bound. Where it is not, each one waits in vain for company, so the patience is cut to 50 ms and
// the four together take about 200 ms. The highest number inside is then 1.
TEST(DrawingWhileLoading, FinishedPagesAreDrawnAtOnceOnlyWhereTheFamilyAllowsIt) {
  for (const bool at_once : {true, false}) {
    Ref<FakeReader> reader = LoadedReader(at_once);
    Meeting meeting;
    meeting.wanted = 4;
    if (!at_once) meeting.patience = std::chrono::milliseconds(50);
    std::vector<std::thread> drawers;
    for (int t = 0; t < 4; ++t) drawers.emplace_back([&] { DrawMeeting(reader.get(), &meeting); });
    for (auto& d : drawers) d.join();
    EXPECT_EQ(meeting.most, at_once ? 4 : 1) << "at once: " << at_once;
  }
}

TEST(DrawingWhileLoading, ALoadingTurnIsNotHeldUpByDrawingsOfFinishedPages) {
  Ref<FakeReader> reader = LoadedReader(true);
  Meeting meeting;
  // One drawing can never bring most up to 1000, so its wait ends with the turn or with the 2
  // seconds of patience.
  meeting.wanted = 1000;  // the drawing waits for the turn alone
  meeting.patience = std::chrono::milliseconds(2000);
  std::thread drawer([&] { DrawMeeting(reader.get(), &meeting); });
  {
    // Waits until the drawing is inside its step. The block ends before the document lock is
    // requested, because keeping this mutex could stop the drawing from waking and finishing.
    std::unique_lock<std::mutex> hold(meeting.mutex);
    meeting.changed.wait(hold, [&] { return meeting.inside > 0; });
  }
  {
    // If the drawing kept loading out, this line would block until its patience ran out, and
    // turn_seen would stay false because the turn came too late.
    DocumentLock::Turn turn(reader->DocLock());
    std::lock_guard<std::mutex> hold(meeting.mutex);
    meeting.turn_taken = true;
    meeting.changed.notify_all();
  }
  drawer.join();
  EXPECT_TRUE(meeting.turn_seen);
}

// The family allows sharing and the pages were finished, so without the restart both drawings
// would meet and most would be 2. Clearing the flag and laying out again makes the pages
// changeable, and the drawings take turns, each waiting its 50 ms alone.
TEST(DrawingWhileLoading, AHostCallThatRestartsLayoutEndsTheSharing) {
  Ref<FakeReader> reader = LoadedReader(true);
  int err = 0;
  {
    // The restart changes what drawings rely on, so it is made with the document lock held and let
    // go before the drawing threads start.
    DocumentLock::Hold hold(reader->DocLock());
    reader->fake_viewer()->CleanDocFlag(DOC_FLAG_ALIGN_DONE);
    reader->fake_viewer()->StartLayout(5, &err);
  }
  Meeting meeting;
  meeting.wanted = 2;
  meeting.patience = std::chrono::milliseconds(50);
  std::thread a([&] { DrawMeeting(reader.get(), &meeting); });
  std::thread b([&] { DrawMeeting(reader.get(), &meeting); });
  a.join();
  b.join();
  EXPECT_EQ(meeting.most, 1);
}

}  // namespace
}  // namespace zq
