#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/fake_family.h"

namespace zq {
namespace {

using testing_support::FakeReader;
using testing_support::QueuePicture;

Ref<FakeReader> NewReader() {
  int err = 0;
  Ref<FakeReader> reader = FakeReader::New(nullptr, &err);
  EXPECT_EQ(err, ERR_OK);
  return reader;
}

TEST(IdleSlice, ContinuingStepsRunUpTo17TurnsAndReportZero) {
  auto reader = NewReader();
  int err = 99;
  reader->IdleProgress(100, &err);
  EXPECT_EQ(err, ERR_OK);
  const int turns = reader->reads + reader->fake_viewer()->viewer_turns;
  EXPECT_GE(turns, 1);
  EXPECT_LE(turns + reader->TextBoxQueue()->Count(), 17);
}

TEST(IdleSlice, RotationReadsHalfTheTurns) {
  auto reader = NewReader();
  int jobs[8];
  for (int& j : jobs) j = reader->ProcessPriority(0);
  const int expected[8] = {IDLE_JOB_READ, IDLE_JOB_TEXTBOX, IDLE_JOB_VIEWER, IDLE_JOB_READ,
                           IDLE_JOB_READ, IDLE_JOB_TEXTBOX, IDLE_JOB_VIEWER, IDLE_JOB_READ};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(jobs[i], expected[i]) << i;
}

TEST(IdleSlice, SearchFlagsOfTheViewerPassThrough) {
  auto reader = NewReader();
  reader->fake_viewer()->step_result = ERR_FOUND | ERR_CONTINUE;
  int err = 0;
  reader->IdleProgress(100, &err);
  EXPECT_EQ(err, ERR_FOUND);
}

TEST(IdleSlice, PictureFailuresBecomeImageStateBits) {
  auto reader = NewReader();
  QueuePicture(reader.get(), {ERR_NO_IMAGE_MEMORY});
  QueuePicture(reader.get(), {ERR_CONTINUE, ERR_CORRUPT});
  int err = 0;
  for (int i = 0; i < 8 && !reader->ImageLoader()->IsEmpty(); ++i) {
    reader->IdleProgress(100, &err);
    EXPECT_EQ(err, ERR_OK);
  }
  EXPECT_TRUE(reader->ImageLoader()->IsEmpty());
  EXPECT_EQ(reader->Viewer()->ImageState(), IMAGE_STATE_NO_MEMORY | IMAGE_STATE_FAILED);
}

TEST(IdleSlice, FailingReadEndsTheSliceAndLoadingStillFinishes) {
  // A damaged header: reading fails before any layout job exists.
  auto reader = NewReader();
  reader->fail_at = 0;
  int err = 0;
  reader->IdleProgress(100, &err);
  EXPECT_EQ(err, ERR_CORRUPT);
  EXPECT_EQ(reader->reads, 1);
  EXPECT_TRUE(reader->Viewer()->IsAlignDone());
  EXPECT_TRUE(reader->IsReadingFinished());
  // Later slices read no more.
  reader->IdleProgress(100, &err);
  EXPECT_EQ(reader->reads, 1);
}

TEST(IdleSlice, APasswordRequestOnlyPausesReading) {
  auto reader = NewReader();
  reader->fail_at = 0;
  reader->fail_with = ERR_PASSWORD_REQUIRED;
  int err = 0;
  reader->IdleProgress(100, &err);
  EXPECT_EQ(err, ERR_PASSWORD_REQUIRED);
  EXPECT_FALSE(reader->IsReadingFinished());
  reader->fail_at = -1;  // the password was right
  reader->IdleProgress(100, &err);
  EXPECT_GT(reader->reads, 1);
}

TEST(IdleSlice, LayoutDoneWaitsForARunningLayoutJob) {
  auto reader = NewReader();
  reader->steps = 1;
  reader->SetTotalBytes(10);
  int err = 0;
  reader->fake_viewer()->StartLayout(3, &err);
  // Reading ends at once, but the layout job still runs: not done until it has finished.
  for (int i = 0; i < 10 && !reader->IsReadingFinished(); ++i) {
    reader->IdleProgress(100, &err);
    ASSERT_EQ(err, ERR_OK);
    if (!reader->IsReadingFinished()) {
      EXPECT_LT(reader->Viewer()->PageCount(), 4);
    }
  }
  EXPECT_TRUE(reader->IsReadingFinished());
  EXPECT_EQ(reader->Viewer()->PageCount(), 3);
  EXPECT_EQ(reader->LoadingPercent(1), 100);
}

TEST(IdleSlice, StopFlagEndsTheSliceAtItsNextTurn) {
  auto reader = NewReader();
  FakeReader* r = reader.get();
  reader->read_hook = [r] { r->SetStopFlag(); };
  int err = 0;
  reader->IdleProgress(100, &err);
  EXPECT_EQ(reader->reads, 1);
  // The flag is cleared when the next slice starts.
  reader->read_hook = nullptr;
  reader->IdleProgress(100, &err);
  EXPECT_GT(reader->reads, 1);
}

TEST(IdleSlice, AWaitingHostCallGoesBeforeTheNextTurn) {
  auto reader = NewReader();
  DocumentLock& lock = reader->DocLock();
  std::atomic<bool> host_done{false};
  std::atomic<int> reads_when_host_ran{-1};
  std::thread host;
  FakeReader* r = reader.get();
  reader->read_hook = [&] {
    if (host.joinable()) return;
    host = std::thread([&] {
      DocumentLock::Hold hold(lock);
      reads_when_host_ran = r->reads;
      host_done = true;
    });
    while (!lock.HasWaiters()) std::this_thread::yield();
  };
  {
    DocumentLock::Turn turn(lock);
    int err = 0;
    reader->IdleProgress(100, &err);
  }
  // The host call waited during the first turn, so the slice ended after it.
  EXPECT_EQ(reader->reads, 1);
  { DocumentLock::Turn turn(lock); }  // the loading thread only gets the lock after the host
  EXPECT_TRUE(host_done.load());
  host.join();
  EXPECT_EQ(reads_when_host_ran.load(), 1);
}

TEST(IdleSlice, TheSliceThatLaysOutPageOneEndsWithIt) {
  auto reader = NewReader();
  std::vector<int> reported;
  reader->SetCbPagecount(
      [](void* user, int count) { static_cast<std::vector<int>*>(user)->push_back(count); }, &reported);
  // A family's layout step: one page, reported to the host as it goes.
  testing_support::FakeViewer* viewer = reader->fake_viewer();
  viewer->step_hook = [viewer](int* err) {
    Owned<_PAGE_STYLE> page = Make<_PAGE_STYLE>(nullptr, err);
    if (*err) return;
    page->page_number = viewer->PageCount() + 1;
    viewer->AddPage(std::move(page), err);
    if (!*err) viewer->cbPagecount(viewer->PageCount());
  };
  int err = 0;
  // Read, text boxes, then the viewer's turn lays out page 1: the host hears of it at once.
  reader->IdleProgress(100, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(reader->fake_viewer()->viewer_turns, 1);
  EXPECT_EQ(reader->Viewer()->PageCount(), 1);
  EXPECT_EQ(reported, std::vector<int>{1});
  // Later pages do not end a slice: the next one lays out more than one.
  reader->IdleProgress(100, &err);
  EXPECT_GT(reader->fake_viewer()->viewer_turns, 2);
  EXPECT_GT(reader->Viewer()->PageCount(), 2);
}

}  // namespace
}  // namespace zq
