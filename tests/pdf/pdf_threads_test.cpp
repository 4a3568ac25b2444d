#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "pdf/bridge/engine_lock.h"
#include "pdf_support.h"

namespace zq::testing {
namespace {

// Several threads draw pages while layout of a long file goes on, and while each other draws the
// same pages: every picture is the page drawn alone.
TEST(PdfThreads, DrawingWhileLoading) {
  std::vector<PdfTestPage> pages;
  for (int i = 0; i < 400; ++i)
    pages.push_back({200, 200, BlackBox(0, 100, 100, 100) + TextAt(10, 20, "Page " + std::to_string(i + 1))});
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf(pages), &err);
  ASSERT_EQ(err, 0);
  _PDF_DOC* doc = pdf.doc.get();

  std::thread loader([doc] { LoadAll(doc, 1000000); });
  std::atomic<int> drawn{0}, wrong{0};
  std::vector<std::thread> drawers;
  for (int t = 0; t < 6; ++t) {
    drawers.emplace_back([&, t] {
      for (int round = 0; round < 25;) {
        const int laid_out = doc->Viewer()->PolledPageCount();
        if (laid_out == 0) {
          std::this_thread::yield();
          continue;
        }
        ++round;
        // Mostly the pages layout has just made, sometimes the same page as another thread.
        const int page = (round % 3 == 0) ? 1 : 1 + (laid_out * (t + 1) / 7 + round) % laid_out;
        Picture picture = DrawPage(doc, page, 50, 100, 100);
        if (picture.status != 0 || !picture.IsDark(10, 10) || !picture.IsWhite(90, 30)) ++wrong;
        ++drawn;
      }
    });
  }
  for (std::thread& d : drawers) d.join();
  loader.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(drawn, 6 * 25);
  EXPECT_EQ(doc->Viewer()->PageCount(), 400);
  EXPECT_TRUE(doc->IsReadingFinished());
}

}  // namespace
}  // namespace zq::testing

namespace zq::testing {
namespace {

// A stop from another thread ends a drawing of many heavy bands early, whenever it comes.
TEST(PdfThreads, StopFromAnotherThread) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += TextAt(10, 10 + i * 19, "Stop me if you can, stop me if you can");
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf({{600, 800, text}}), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  _PDF_DOC* doc = pdf.doc.get();
  for (int delay_us : {0, 200, 2000}) {
    std::vector<uint8_t> pixels(size_t{1500} * 2000 * 4);
    Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC_User(nullptr, pixels.data(), 1500 * 4, 1500, 2000, 11, &err);
    ASSERT_EQ(err, 0);
    dc->SetDevideDPI(72, &err);
    Ref<_DRAW_PROGRESS> job;
    {
      DocumentLock::Hold hold(doc->DocLock());
      job = doc->Viewer()->Create_DrawProgress(&err);
    }
    ASSERT_EQ(err, 0);
    job->SetDC(dc.get());
    job->page = 1;
    job->x_origin = job->y_origin = 0;
    job->zoom = 1000;
    job->watch_stop = false;
    dc->Start();
    job->Start();
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
      job->Stop();
    });
    int status = 0;
    while (doc->DrawStep(job.get(), &status) && !status) {
    }
    stopper.join();
    EXPECT_TRUE(status == 0 || status == ERR_INTERRUPTED) << status;
    EXPECT_FALSE(job->IsDoing());
  }
}

}  // namespace
}  // namespace zq::testing

namespace zq::testing {
namespace {

std::vector<PdfTestPage> NumberedPages(int count) {
  std::vector<PdfTestPage> pages;
  for (int i = 0; i < count; ++i)
    pages.push_back(
        {200, 200, BlackBox(10 * (i % 10), 100, 50, 50) + TextAt(10, 20, "Page " + std::to_string(i + 1))});
  return pages;
}

/// The pages drawn alone, from a document of their own.
std::vector<std::vector<uint8_t>> PagesAlone(const std::string& bytes, int count) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(bytes, &err);
  EXPECT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  std::vector<std::vector<uint8_t>> pages;
  for (int page = 1; page <= count; ++page)
    pages.push_back(DrawPage(pdf.doc.get(), page, 100, 200, 200).pixels);
  return pages;
}

// The engine's locks let one thread in at a time, also when the holder stays long enough for the
// others to sleep on it, and wake them when it lets go.
TEST(PdfThreads, AnEngineLockLetsOneThreadInAtATime) {
  constexpr int kThreads = 4, kRounds = 20000, kLongEvery = 500;
  EngineLock lock;
  int inside = 0, entered = 0, overlaps = 0;  // written only under the lock
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        lock.lock();
        if (inside++) ++overlaps;
        ++entered;
        if (round % kLongEvery == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        --inside;
        lock.unlock();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(entered, kThreads * kRounds);
}

// A drawing that finds every opening of the document in use opens the file once more, and draws
// there what the first opening draws, for as long as memory allows.
TEST(PdfThreads, ADrawingThatFindsTheDocumentBusyOpensItAgain) {
  const std::string bytes = BuildPdf(NumberedPages(4));
  const std::vector<std::vector<uint8_t>> alone = PagesAlone(bytes, 4);
  int err = 0;
  OpenedPdf pdf = OpenPdf(bytes, &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  _pdfInternal* engine = pdf.doc->Engine();
  EXPECT_EQ(engine->EngineCountForTesting(), 1);

  const int first = engine->TakeEngineForTesting();
  EXPECT_EQ(first, 0);
  for (int page : {3, 1, 2}) {
    Picture picture = DrawPage(pdf.doc.get(), page, 100, 200, 200);
    ASSERT_EQ(picture.status, 0);
    EXPECT_EQ(picture.pixels, alone[page - 1]) << page;
  }
  EXPECT_EQ(engine->EngineCountForTesting(), 2);
  const int second = engine->TakeEngineForTesting();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(DrawPage(pdf.doc.get(), 4, 100, 200, 200).pixels, alone[3]);
  EXPECT_EQ(engine->EngineCountForTesting(), 3);
  engine->GiveEngineForTesting(second);
  engine->GiveEngineForTesting(first);
  // A page not cached goes to the opening idle the longest, not to one its drawing just let go.
  const int longest = engine->TakeEngineForTesting();
  EXPECT_EQ(longest, 2);
  engine->GiveEngineForTesting(longest);

  // Once memory has run out no opening is added: drawings share the first.
  {
    DocumentLock::Hold hold(pdf.doc->DocLock());
    pdf.doc->LowMem_Process();
  }
  const int held[] = {engine->TakeEngineForTesting(), engine->TakeEngineForTesting(),
                      engine->TakeEngineForTesting()};
  EXPECT_EQ(DrawPage(pdf.doc.get(), 3, 100, 200, 200).pixels, alone[2]);
  EXPECT_EQ(engine->EngineCountForTesting(), 3);
  for (int number : held) engine->GiveEngineForTesting(number);
}

// A page in the cache is drawn again on the opening that recorded its lists, and is not recorded
// again; while another drawing has that opening, it is drawn on a free one rather than sharing.
TEST(PdfThreads, APageGoesBackToTheOpeningThatRecordedIt) {
  const std::string bytes = BuildPdf(NumberedPages(3));
  const std::vector<std::vector<uint8_t>> alone = PagesAlone(bytes, 3);
  int err = 0;
  OpenedPdf pdf = OpenPdf(bytes, &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  _pdfInternal* engine = pdf.doc->Engine();
  auto draw = [&](int page) {
    Picture picture = DrawPage(pdf.doc.get(), page, 100, 200, 200);
    EXPECT_EQ(picture.status, 0) << page;
    EXPECT_EQ(picture.pixels, alone[page - 1]) << page;
  };
  draw(1);
  EXPECT_EQ(engine->ListsRecordedForTesting(), 1);
  int held = engine->TakeEngineForTesting();
  draw(2);  // on a second opening
  EXPECT_EQ(engine->ListsRecordedForTesting(), 2);
  engine->GiveEngineForTesting(held);

  // Both free: each page goes back to its own, whichever was idle the longest.
  for (int page : {2, 2, 1, 1, 2}) draw(page);
  EXPECT_EQ(engine->ListsRecordedForTesting(), 2);
  EXPECT_EQ(engine->EngineCountForTesting(), 2);

  // Page 1's opening lent: the other one records it too.
  const int a = engine->TakeEngineForTesting(), b = engine->TakeEngineForTesting();
  ASSERT_TRUE(a == 0 || b == 0);
  engine->GiveEngineForTesting(a == 0 ? b : a);
  held = 0;
  draw(1);
  EXPECT_EQ(engine->ListsRecordedForTesting(), 3);
  EXPECT_EQ(engine->EngineCountForTesting(), 2);
  engine->GiveEngineForTesting(held);

  // Short of memory, the store and then the cached pages go, whichever opening holds them.
  for (int i = 0; i < 100 && engine->LowMemory(1 << 20); ++i) {
  }
  EXPECT_FALSE(engine->IsCachedForTesting(0, false));
  EXPECT_FALSE(engine->IsCachedForTesting(1, false));
  draw(2);
  EXPECT_EQ(engine->ListsRecordedForTesting(), 4);
}

// The cache's ten slots are the document's, whichever opening loaded their pages: an eleventh
// page gives up the one farthest from it, and memory run out empties every opening's.
TEST(PdfThreads, OpeningsShareTheDocumentsTenSlots) {
  constexpr int kPages = 12;
  const std::string bytes = BuildPdf(NumberedPages(kPages));
  const std::vector<std::vector<uint8_t>> alone = PagesAlone(bytes, kPages);
  int err = 0;
  OpenedPdf pdf = OpenPdf(bytes, &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  _pdfInternal* engine = pdf.doc->Engine();
  auto draw = [&](int page) {
    EXPECT_EQ(DrawPage(pdf.doc.get(), page, 100, 200, 200).pixels, alone[page - 1]);
  };
  // Pages 1 to 5 on a second opening, 6 to 10 on the first.
  const int first = engine->TakeEngineForTesting();
  for (int page = 1; page <= 5; ++page) draw(page);
  const int second = engine->TakeEngineForTesting();
  engine->GiveEngineForTesting(first);
  for (int page = 6; page <= 10; ++page) draw(page);
  ASSERT_EQ(engine->EngineCountForTesting(), 2);
  for (int index = 0; index < 10; ++index) EXPECT_TRUE(engine->IsCachedForTesting(index, true)) << index;

  draw(11);
  EXPECT_FALSE(engine->IsCachedForTesting(0, false));
  EXPECT_EQ(engine->RetiredForTesting(), 0);  // dropped, though its opening is still lent
  for (int index = 1; index < 11; ++index) EXPECT_TRUE(engine->IsCachedForTesting(index, true)) << index;
  engine->GiveEngineForTesting(second);

  {
    DocumentLock::Hold hold(pdf.doc->DocLock());
    pdf.doc->LowMem_Process();
  }
  EXPECT_EQ(engine->SlotCountForTesting(), 1);
  for (int index = 0; index < kPages; ++index)
    EXPECT_FALSE(engine->IsCachedForTesting(index, false)) << index;
  for (int page : {12, 1, 12}) draw(page);
  EXPECT_TRUE(engine->IsCachedForTesting(11, true));
  EXPECT_FALSE(engine->IsCachedForTesting(0, false));
}

// Finished pages drawn by several threads at once are the pages drawn by one.
TEST(PdfThreads, FinishedPagesDrawnAtOnceAreThePagesDrawnAlone) {
  constexpr int kPages = 24;
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf(NumberedPages(kPages)), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  std::vector<std::vector<uint8_t>> alone;
  for (int page = 1; page <= kPages; ++page)
    alone.push_back(DrawPage(pdf.doc.get(), page, 100, 200, 200).pixels);
  std::atomic<int> next{0}, wrong{0};
  std::vector<std::thread> drawers;
  for (int t = 0; t < 6; ++t) {
    drawers.emplace_back([&] {
      for (int i; (i = next.fetch_add(1)) < 3 * kPages;) {
        const int page = 1 + (i * 7) % kPages;
        Picture picture = DrawPage(pdf.doc.get(), page, 100, 200, 200);
        if (picture.status != 0 || picture.pixels != alone[page - 1]) ++wrong;
      }
    });
  }
  for (std::thread& d : drawers) d.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace zq::testing

namespace zq::testing {
namespace {

// A page laid out is drawn while layout's turn goes on, without waiting for it: the drawing either
// ends, or is seen waiting for the document lock.
TEST(PdfThreads, APageLaidOutIsDrawnBesideLayoutsTurn) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf(NumberedPages(30)), &err);
  ASSERT_EQ(err, 0);
  _PDF_DOC* doc = pdf.doc.get();
  // With a host to hear of it, the slice that lays out page 1 ends with it.
  doc->SetCbPagecount([](void*, int) {}, nullptr);
  for (int i = 0; i < 10 && doc->Viewer()->PolledPageCount() == 0; ++i) {
    DocumentLock::Turn turn(doc->DocLock());
    doc->IdleProgress(100, &err);
  }
  ASSERT_GE(doc->Viewer()->PolledPageCount(), 1);
  ASSERT_FALSE(doc->IsAlignDone());

  std::atomic<bool> turn_held{false}, release{false}, drawn{false};
  std::thread loader([&] {
    DocumentLock::Turn turn(doc->DocLock());
    turn_held = true;
    while (!release) std::this_thread::yield();
  });
  while (!turn_held) std::this_thread::yield();
  Picture picture;
  std::thread drawer([&] {
    picture = DrawPage(doc, 1, 100, 200, 200);
    drawn = true;
  });
  while (!drawn && !doc->DocLock().HasWaiters()) std::this_thread::yield();
  const bool waited = !drawn;
  release = true;
  drawer.join();
  loader.join();
  EXPECT_FALSE(waited);
  ASSERT_EQ(picture.status, 0);
  LoadAll(doc);
  EXPECT_EQ(picture.pixels, DrawPage(doc, 1, 100, 200, 200).pixels);
}

}  // namespace
}  // namespace zq::testing
