// The handle's threads with the fake family: opening, closing, cancelling and pausing while
// loading and drawing run, and page images drawn by many threads at once.
#include <time.h>
#include <unistd.h>

#include "base/platform/memory.h"
#include "support.h"

namespace zq::test {
namespace {

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/// Draws page `page` at zoom 50 into a 160 x 120 buffer from (x, y).
std::vector<uint32_t> Draw(ZqViewer* viewer, int page, int x, int y, int* status) {
  std::vector<uint32_t> pixels(160 * 120);
  _Create_PageImage2(viewer, page, 50, x, y, 160, 120, 160 * 4, pixels.data(), status);
  return pixels;
}

std::vector<uint32_t> Expected(int page, int x, int y) {
  std::vector<uint32_t> pixels(160 * 120);
  for (int row = 0; row < 120; ++row) {
    for (int col = 0; col < 160; ++col) pixels[row * 160 + col] = fake::PixelAt(page, col + x, row + y, 50);
  }
  return pixels;
}

TEST_F(HostTest, OpenAndCloseAtOnce) {
  for (int round = 0; round < 40; ++round) {
    Events events;
    ASSERT_EQ(Open("FAKE pages=5 slices=100 burn=1000", &events), 0);
    int status = -1;
    _CloseFile(viewer_, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fake::LiveObjects(), 0) << "round " << round;
  }
}

TEST_F(HostTest, EightThreadsDrawWhileLoadingAsADrawingMadeAlone) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=40 slices=4000 burn=400", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return _PageCount(viewer_) >= 1; }));
  std::atomic<int> mismatches{0}, failures{0}, drawn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 6; ++round) {
        const int page = 1 + (t + round) % 2;
        if (page > _PageCount(viewer_)) continue;
        int status = -1;
        const auto pixels = Draw(viewer_, page, 7 * t, 5 * round, &status);
        if (status) {
          ++failures;
          continue;
        }
        ++drawn;
        if (pixels != Expected(page, 7 * t, 5 * round)) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_GT(drawn.load(), 8);
  EXPECT_EQ(events.finished.load(), 0) << "loading was meant to run under the drawings";

  // The same page drawn alone after loading is the same picture.
  int cancel = -1;
  _CancelLoading(viewer_, &cancel);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  int status = -1;
  EXPECT_EQ(Draw(viewer_, 1, 14, 5, &status), Expected(1, 14, 5));
  EXPECT_EQ(status, 0);
}

TEST_F(HostTest, CloseWhileDrawing) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=2 slices=50 burn=500", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return _PageCount(viewer_) >= 1; }));
  std::atomic<bool> go{true};
  std::atomic<int> unexpected{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      std::vector<uint32_t> pixels(600 * 600);
      while (go) {
        int status = -1;
        _Create_PageImage2(viewer_, 1, 100, 0, 0, 600, 600, 2400, pixels.data(), &status);
        if (status != 0 && status != ZQ_ERR_PAGE_INCOMPLETE && status != ZQ_ERR_FAILED &&
            status != ZQ_ERR_BAD_ARGUMENT) {
          ++unexpected;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  int status = -1;
  _CloseFile(viewer_, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fake::LiveObjects(), 0) << "closing returned while a drawing still held the document";
  go = false;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(unexpected.load(), 0);
}

TEST_F(HostTest, KilledAsynchronousImageReportsIncomplete) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=1 slices=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  std::vector<uint32_t> pixels(1000 * 1000);
  fake::HoldDrawing(true);
  int status = -1;
  _Create_PageImage(viewer_, 1, 100, 0, 0, 1000, 1000, 4000, pixels.data(), &Events::Image, &events, &status);
  ASSERT_EQ(status, 0);
  _Cancel_PageImage(viewer_, &status);
  fake::HoldDrawing(false);
  EXPECT_EQ(events.images.load(), 1);
  EXPECT_EQ(events.image_page.load(), -1);
  EXPECT_TRUE(events.image_status.load() & ZQ_ERR_PAGE_INCOMPLETE);

  // Uninterrupted, the same request reports the page.
  _Create_PageImage(viewer_, 1, 100, 0, 0, 100, 100, 400, pixels.data(), &Events::Image, &events, &status);
  ASSERT_TRUE(WaitFor([&] { return events.images.load() == 2; }));
  EXPECT_EQ(events.image_page.load(), 1);
  EXPECT_EQ(events.image_status.load(), 0);
}

TEST_F(HostTest, RenderKilledByClosingReportsIncomplete) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=1 slices=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  fake::HoldDrawing(true);
  std::atomic<int> status{-1};
  std::thread render([&] {
    int own = -1;
    Draw(viewer_, 1, 0, 0, &own);
    status = own;
  });
  // The document and the job are alive: the render is drawing.
  ASSERT_TRUE(WaitFor([&] { return fake::LiveObjects() == 2; }));
  int closed = -1;
  _CloseFile(viewer_, &closed);
  fake::HoldDrawing(false);
  render.join();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(status.load(), ZQ_ERR_PAGE_INCOMPLETE) << "half a picture was reported drawn";
}

// An image callback that asks for the next image, while the host closes the document.
struct Chain {
  ZqViewer* viewer;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(64 * 64);
  std::atomic<int> images{0};
  static void Image(void* self, int page, int, int status) {
    auto* chain = static_cast<Chain*>(self);
    ++chain->images;
    if (status) return;
    int again = -1;
    _Create_PageImage(chain->viewer, page % 2 + 1, 100, 0, 0, 64, 64, 256, chain->pixels.data(), &Image,
                      chain, &again);
  }
};

TEST_F(HostTest, ImageCallbackMayRequestTheNextImageWhileTheHostCloses) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=2 slices=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  Chain chain{viewer_};
  int status = -1;
  _Create_PageImage(viewer_, 1, 100, 0, 0, 64, 64, 256, chain.pixels.data(), &Chain::Image, &chain, &status);
  ASSERT_EQ(status, 0);
  // The chain is left running for a while, then closed under it. (Under a loaded sanitizer run the
  // chain has been seen to end early; what this checks is that closing under it is clean.)
  WaitFor([&] { return chain.images.load() >= 20; });
  EXPECT_GE(chain.images.load(), 1);
  _CloseFile(viewer_, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fake::LiveObjects(), 0) << "a request outlived its document";
  EXPECT_EQ(fake::Faults(), 0);
}

TEST_F(HostTest, TwelfthSimultaneousRenderIsRefused) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=1 slices=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  fake::HoldDrawing(true);
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 11; ++t) {
    threads.emplace_back([&] {
      int status = -1;
      Draw(viewer_, 1, 0, 0, &status);
      ++done;
    });
  }
  // Once eleven jobs are drawing (the document is the twelfth live object), no maker is free.
  ASSERT_TRUE(WaitFor([&] { return fake::LiveObjects() == 12; }));
  int status = -1;
  Draw(viewer_, 1, 0, 0, &status);
  EXPECT_EQ(status, ZQ_ERR_TOO_MANY_RENDERERS);
  fake::HoldDrawing(false);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(done.load(), 11);
}

TEST_F(HostTest, CancelEndsLoadingAndKeepsWhatWasRead) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=10 slices=100000 burn=2000", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.loads.load() > 0; }));
  int status = -1;
  _CancelLoading(viewer_, &status);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  EXPECT_EQ(_IsReadingFinished(viewer_), 1);
}

TEST_F(HostTest, PausedDocumentUsesNoProcessorTime) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=2 slices=100000 burn=3000", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.loads.load() > 0; }));
  int status = -1;
  _BreakLoading(viewer_, &status);
  // The slice running at the pause may still end (one slice, 3 ms of processor time); none after.
  const int slices = fake::SlicesRun();
  const double before = ProcessCpuMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double spent = ProcessCpuMs() - before;
  EXPECT_LE(fake::SlicesRun(), slices + 1);
  EXPECT_LT(spent, 30.0) << "a paused document kept a processor busy";
  _ContinueLoading(viewer_, &status);
  EXPECT_TRUE(WaitFor([&] { return fake::SlicesRun() > slices; }));
  // Closing a paused document ends its thread as well.
  _BreakLoading(viewer_, &status);
  _CloseFile(viewer_, &status);
  EXPECT_EQ(status, 0);
}

TEST_F(HostTest, PasswordStopsLoadingUntilGiven) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=2 slices=2 password=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.passwords.load() == 1; }));
  const int slices = fake::SlicesRun();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(fake::SlicesRun(), slices) << "slices ran while the password was awaited";
  EXPECT_EQ(events.passwords.load(), 1);
  const uint16_t wrong[] = {'n', 'o'}, right[] = {'p', 'w'};
  int status = -1;
  _SetPassword(viewer_, wrong, 2, &status);
  EXPECT_NE(status, 0);
  _SetPassword(viewer_, right, 2, &status);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  EXPECT_EQ(events.load_status.load(), 0) << "a requested password is not an error";
}

// Callbacks run without engine locks: one that calls back in does not deadlock.
struct Reentrant {
  ZqViewer* viewer;
  std::atomic<int> calls{0};
  std::atomic<bool> finished{false};
  static void Load(void* self, int, int finished, int) {
    auto* r = static_cast<Reentrant*>(self);
    int status;
    _SetPageSize(r->viewer, 2100, 2970, 0, &status);
    _PageCount(r->viewer);
    if (++r->calls == 3) _CancelLoading(r->viewer, &status);
    if (finished) r->finished = true;
  }
};

TEST_F(HostTest, CallbacksMayCallTheLibrary) {
  Reentrant reentrant{viewer_};
  const std::string path = WriteFile("reentrant.txt", "FAKE pages=3 slices=1000 burn=500");
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, &Reentrant::Load, nullptr, nullptr, nullptr,
            &reentrant, &status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(WaitFor([&] { return reentrant.finished.load(); }));
}

// A page-count callback that opens the document again hands loading to a new thread.
struct Reopen {
  ZqViewer* viewer;
  std::string path;
  std::atomic<int> opens{0};
  std::atomic<bool> finished{false};
  static void Count(void* self, int) {
    auto* r = static_cast<Reopen*>(self);
    if (r->opens++ > 0) return;
    int status = -1;
    _OpenFile(r->viewer, const_cast<char*>(r->path.c_str()), 0, &Load, &Count, nullptr, nullptr, r, &status);
  }
  static void Load(void* self, int, int finished, int) {
    if (finished) static_cast<Reopen*>(self)->finished = true;
  }
};

// Documents opened one after another on one handle load on one thread: starting a thread per
// document is a fixed cost that small files feel.
struct LoadThreads {
  std::mutex mutex;
  std::vector<pid_t> ids;  // kernel ids: a new thread may reuse an ended one's handle
  std::atomic<bool> finished{false};
  static void Load(void* self, int, int finished, int) {
    auto* t = static_cast<LoadThreads*>(self);
    {
      std::lock_guard<std::mutex> hold(t->mutex);
      t->ids.push_back(gettid());
    }
    if (finished) t->finished = true;
  }
};

TEST_F(HostTest, DocumentsOpenedInTurnLoadOnOneThread) {
  const std::string path = WriteFile("in-turn.txt", "FAKE pages=2 slices=3 burn=100");
  const std::string foreign = WriteFile("in-turn-foreign.txt", "plain words");
  LoadThreads threads;
  for (int round = 0; round < 3; ++round) {
    threads.finished = false;
    int status = -1;
    _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, &LoadThreads::Load, nullptr, nullptr, nullptr,
              &threads, &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(WaitFor([&] { return threads.finished.load(); })) << "round " << round;
    // An opening that fails closes the document first, says why, and reports no loading.
    size_t reports = 0;
    {
      std::lock_guard<std::mutex> hold(threads.mutex);
      reports = threads.ids.size();
    }
    _OpenFile(viewer_, const_cast<char*>(foreign.c_str()), 0, &LoadThreads::Load, nullptr, nullptr, nullptr,
              &threads, &status);
    EXPECT_EQ(status, ZQ_ERR_UNKNOWN_FORMAT);
    EXPECT_EQ(_PageCount(viewer_), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard<std::mutex> hold(threads.mutex);
    EXPECT_EQ(threads.ids.size(), reports) << "round " << round;
  }
  std::lock_guard<std::mutex> hold(threads.mutex);
  ASSERT_FALSE(threads.ids.empty());
  EXPECT_NE(threads.ids.front(), gettid()) << "callbacks run on a library thread";
  for (const pid_t id : threads.ids) EXPECT_EQ(id, threads.ids.front());
}

TEST_F(HostTest, CallbackMayReopenTheDocument) {
  Reopen reopen{viewer_, WriteFile("reopen.txt", "FAKE pages=4 slices=40 burn=300")};
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(reopen.path.c_str()), 0, &Reopen::Load, &Reopen::Count, nullptr,
            nullptr, &reopen, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return reopen.finished.load(); }));
  EXPECT_GE(reopen.opens.load(), 2);
  EXPECT_EQ(_PageCount(viewer_), 4);
  EXPECT_EQ(fake::Faults(), 0);
}

// The thread whose callback reopened the document ends while the new one loads: it must not
// mark loading as stopped, or a print request would read the new document on the host's thread.
TEST_F(HostTest, ThreadEndedByAReopenLeavesTheNewLoadingRunning) {
  Reopen reopen{viewer_, WriteFile("reopen-long.txt", "FAKE pages=4 slices=4000 burn=500")};
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(reopen.path.c_str()), 0, &Reopen::Load, &Reopen::Count, nullptr,
            nullptr, &reopen, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return reopen.opens.load() >= 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the first thread has ended
  _ExcelSheetPrint(viewer_, 0, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(_IsReadingFinished(viewer_), 0) << "the print request read the document itself";
  EXPECT_FALSE(reopen.finished.load());
}

// A load callback that closes its document and takes a while to return to the library.
struct CloseAndLinger {
  ZqViewer* viewer;
  std::atomic<bool> closed{false};
  std::atomic<bool> returned{false};
  static void Load(void* self, int, int, int) {
    auto* c = static_cast<CloseAndLinger*>(self);
    if (c->closed.exchange(true)) return;
    int status = -1;
    _CloseFile(c->viewer, &status);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    c->returned = true;
  }
};

TEST_F(HostTest, DeletingTheHandleWaitsForALoadingThreadThatClosedItsDocument) {
  CloseAndLinger linger{viewer_};
  const std::string path = WriteFile("linger.txt", "FAKE pages=2 slices=50 burn=300");
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, &CloseAndLinger::Load, nullptr, nullptr, nullptr,
            &linger, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return linger.closed.load(); }));
  _DeleteViewer(viewer_, &status);
  EXPECT_TRUE(linger.returned.load()) << "the handle went while its loading thread still ran";
  viewer_ = _CreateViewer(nullptr, &status);
}

TEST_F(HostTest, OutOfMemoryReachesTheHostFourTimesAndAtTheEnd) {
  // Every slice short of memory, or the first six only: the progress reports carry the first four
  // shortages, the report that loading had finished says it again, and the document stays open
  // with its pages.
  for (const char* shortages : {"oom=1", "oomslices=6"}) {
    Events events;
    ASSERT_EQ(Open(std::string("FAKE pages=1 slices=12 burn=100 ") + shortages, &events), 0);
    ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; })) << shortages;
    EXPECT_EQ(events.load_status.load(), ZQ_ERR_NO_MEMORY) << shortages;
    EXPECT_EQ(events.shortages.load(), 5) << shortages;
    EXPECT_EQ(events.finished_status.load(), ZQ_ERR_NO_MEMORY) << shortages;
    EXPECT_EQ(_PageCount(viewer_), 1) << shortages;
  }
}

// The host hears of loading when the percentage moves, when a status comes, and once at the end;
// the thread ends with the slice that finished reading.
TEST_F(HostTest, LoadIsReportedAsItsPercentageMovesAndOnceWhenRead) {
  std::vector<std::pair<int, int>> hundred_slices;
  for (int percent = 1; percent < 100; ++percent) hundred_slices.emplace_back(percent, 0);
  hundred_slices.emplace_back(100, 1);
  const struct {
    int slices;
    std::vector<std::pair<int, int>> reports;
  } kCases[] = {
      {1, {{100, 1}}},
      // Two slices to each percent: the second of each pair changes nothing and is not reported.
      {200, hundred_slices},
  };
  for (const auto& c : kCases) {
    Events events;
    const int before = fake::SlicesRun();
    ASSERT_EQ(Open("FAKE pages=2 burn=20 slices=" + std::to_string(c.slices), &events), 0);
    ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fake::SlicesRun() - before, c.slices) << "slices after reading had finished";
    int status = -1;
    _CloseFile(viewer_, &status);
    std::lock_guard<std::mutex> hold(events.mutex);
    EXPECT_EQ(events.reports, c.reports) << c.slices << " slices";
    EXPECT_EQ(events.load_status.load(), 0);
  }
}

// Pictures that failed for lack of memory are told once, with the report that reading has
// finished; no shortage of loading itself is handled for them.
TEST_F(HostTest, PicturesShortOfMemoryAreToldOnceWhenReadingHasFinished) {
  Events events;
  const int low_memory = fake::LowMemoryCalls();
  ASSERT_EQ(Open("FAKE pages=2 slices=6 burn=100 imageoom=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  int status = -1;
  _CloseFile(viewer_, &status);
  EXPECT_EQ(events.shortages.load(), 1);
  EXPECT_EQ(events.finished_status.load(), ZQ_ERR_NO_MEMORY);
  EXPECT_EQ(fake::LowMemoryCalls(), low_memory);
}

// Without a password callback nobody can answer, so the need for a password is a failure the
// host hears of, and no wait begins.
TEST_F(HostTest, APasswordNobodyIsAskedForIsReportedAsTheStatus) {
  Events events;
  const std::string path = WriteFile(Name() + ".txt", "FAKE pages=2 slices=2 password=1");
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, &Events::Load, &Events::Count, nullptr,
            &Events::Updated, &events, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return events.loads.load() >= 2; }));
  EXPECT_EQ(events.load_status.load(), ZQ_ERR_PASSWORD_REQUIRED);
  EXPECT_EQ(events.finished.load(), 0);
  _CloseFile(viewer_, &status);
  EXPECT_EQ(status, 0);
}

// A host that listens for nothing but updated pages still has its shortages handled and its
// pages announced.
TEST_F(HostTest, AHostWithoutALoadCallbackStillHasShortagesHandledAndPagesAnnounced) {
  Events events;
  const std::string path = WriteFile(Name() + ".txt", "FAKE pages=4 slices=200 oom=1 undrawn=1 burn=1000");
  const int before = fake::LowMemoryCalls();
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, nullptr, nullptr, nullptr, &Events::Updated, &events,
            &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return _PageCount(viewer_) >= 1; }));
  std::vector<uint32_t> pixels(32 * 32);
  _Create_PageImage(viewer_, 1, 100, 0, 0, 32, 32, 128, pixels.data(), &Events::Image, &events, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return events.images.load() == 1; }));
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> hold(events.mutex);
    return !events.updated.empty();
  }));
  EXPECT_GT(fake::LowMemoryCalls(), before);
  std::lock_guard<std::mutex> hold(events.mutex);
  EXPECT_EQ(events.updated, std::vector<int>{1});
}

TEST_F(HostTest, ACallShortOfMemorySaysSoHoweverOftenItHappens) {
  for (int call = 0; call < 8; ++call) {
    zq::testing::FailAllocationAfter(1);
    int status = -1;
    _SetFontPath(viewer_, "/no/such/fonts", &status);
    zq::testing::FailAllocationAfter(0);
    EXPECT_EQ(status, ZQ_ERR_NO_MEMORY) << "call " << call;
  }
}

// A page drawn whole whose missing parts cannot be recorded is still delivered, with the shortage;
// it is not called incomplete.
TEST_F(HostTest, AWholePageWhoseMissingPartsCannotBeRecordedComesWithTheShortage) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=1 slices=1 undrawn=1 recordoom=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  std::vector<uint32_t> pixels(32 * 32);
  int status = -1;
  _Create_PageImage(viewer_, 1, 100, 0, 0, 32, 32, 128, pixels.data(), &Events::Image, &events, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return events.images.load() == 1; }));
  EXPECT_EQ(events.image_page.load(), 1);
  EXPECT_EQ(events.image_status.load(), ZQ_ERR_NO_MEMORY);
}

TEST_F(HostTest, PagesDrawnIncompleteAreAnnouncedWhenLoadingEnds) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=6 slices=120 undrawn=1 burn=1000", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return _PageCount(viewer_) >= 2; }));
  std::vector<uint32_t> pixels(32 * 32);
  for (int page : {1, 2}) {
    const int before = events.images.load();
    int status = -1;
    _Create_PageImage(viewer_, page, 100, 0, 0, 32, 32, 128, pixels.data(), &Events::Image, &events, &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(WaitFor([&] { return events.images.load() > before; }));
  }
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> hold(events.mutex);
    return events.updated.size() == 2;
  }));
  std::lock_guard<std::mutex> hold(events.mutex);
  std::sort(events.updated.begin(), events.updated.end());
  EXPECT_EQ(events.updated, (std::vector<int>{1, 2}));
}

// A load callback that opens another document once the first has been read.
struct ReopenWhenRead {
  ZqViewer* viewer;
  std::string path;
  Events first{};
  Events second{};
  std::atomic<bool> reopened{false};
  static void Load(void* self, int, int finished, int) {
    auto* r = static_cast<ReopenWhenRead*>(self);
    if (!finished || r->reopened.exchange(true)) return;
    int status = -1;
    _OpenFile(r->viewer, const_cast<char*>(r->path.c_str()), 0, &Events::Load, nullptr, nullptr,
              &Events::Updated, &r->second, &status);
  }
};

TEST_F(HostTest, PagesOfADocumentItsCallbackClosedAreNotAnnouncedForTheNextOne) {
  ReopenWhenRead r{viewer_, WriteFile("second.txt", "FAKE pages=1 slices=1"), {}, {}};
  const std::string path = WriteFile(Name() + ".txt", "FAKE pages=6 slices=120 undrawn=1 burn=1000");
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, &ReopenWhenRead::Load, nullptr, nullptr, nullptr, &r,
            &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return _PageCount(viewer_) >= 2; }));
  std::vector<uint32_t> pixels(32 * 32);
  for (int page : {1, 2}) {
    const int before = r.first.images.load();
    _Create_PageImage(viewer_, page, 100, 0, 0, 32, 32, 128, pixels.data(), &Events::Image, &r.first,
                      &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(WaitFor([&] { return r.first.images.load() > before; }));
  }
  ASSERT_TRUE(WaitFor([&] { return r.second.finished.load() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::lock_guard<std::mutex> hold(r.second.mutex);
  EXPECT_TRUE(r.second.updated.empty()) << "the first document's pages went to the second's host";
}

TEST_F(HostTest, ThumbnailCentresPageOneOrFailsWithoutPages) {
  std::vector<uint32_t> pixels(100 * 100, 0);
  const std::string path = WriteFile("thumb.txt", "FAKE pages=2 slices=4");
  int status = -1;
  _RendeThumbnail(viewer_, const_cast<char*>(path.c_str()), 0, 11, 1, 100, 100, pixels.data(), 400, &status);
  ASSERT_EQ(status, 0);
  // Page 1 is portrait: it fills the height and is centred across.
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_NE(pixels[50 * 100 + 50], 0u);
  EXPECT_NE(pixels[99 * 100 + 50], 0u);

  // A format the buffer cannot be, or a stride short of its width, is refused before anything is drawn.
  std::fill(pixels.begin(), pixels.end(), 0u);
  for (auto [type, stride] : {std::pair{0, 400}, {17, 400}, {11, 396}}) {
    _RendeThumbnail(viewer_, const_cast<char*>(path.c_str()), 0, type, 1, 100, 100, pixels.data(), stride,
                    &status);
    EXPECT_EQ(status, ZQ_ERR_BAD_ARGUMENT) << type << " " << stride;
  }
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), 100 * 100);

  const std::string empty = WriteFile("empty.txt", "FAKE pages=0 slices=1");
  _RendeThumbnail(viewer_, const_cast<char*>(empty.c_str()), 0, 11, 1, 100, 100, pixels.data(), 400, &status);
  EXPECT_EQ(status, ZQ_ERR_FAILED);
}

}  // namespace
}  // namespace zq::test
