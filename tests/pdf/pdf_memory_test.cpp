#include <algorithm>
#include <vector>

#include "base/platform/memory.h"
#include "pdf_support.h"

namespace zq::testing {
namespace {

// Any one allocation may fail, inside the engine or ours: opening, loading and drawing then end
// with a status or draw the page, never crash, and a drawing never reports success over a page
// it could not draw.
TEST(PdfMemory, EveryAllocationMayFail) {
  const std::string bytes =
      BuildPdf({{200, 200, BlackBox(0, 100, 100, 100) + TextAt(10, 20, "Short of memory")}, {100, 100, ""}});
  for (int n = 1; n < 3000; n += (n < 200 ? 1 : 7)) {
    ::zq::testing::FailAllocationAfter(n);
    int err = 0;
    OpenedPdf pdf = OpenPdf(bytes, &err);
    if (err == 0) {
      const int loading = LoadAll(pdf.doc.get()) & ~ERR_FLAG_MASK;
      EXPECT_TRUE(loading == 0 || loading == ERR_NO_MEMORY) << n << " " << loading;
      EXPECT_TRUE(pdf.doc->IsReadingFinished()) << n;
      // A shortage that loses pages says so.
      if (loading == 0) {
        EXPECT_EQ(pdf.doc->Viewer()->PageCount(), 2) << n;
      }
      if (pdf.doc->Viewer()->PageCount() >= 1) {
        Picture picture = DrawPage(pdf.doc.get(), 1, 100, 200, 200);
        if (picture.status == 0) {
          EXPECT_TRUE(picture.IsDark(10, 10)) << n;
          EXPECT_TRUE(picture.IsWhite(150, 150)) << n;
        } else {
          EXPECT_EQ(picture.status & ~ERR_PAGE_INCOMPLETE, ERR_NO_MEMORY) << n;
        }
      }
    } else {
      // The document is sound: the only reason it may not open is the refused allocation.
      EXPECT_EQ(err, ERR_NO_MEMORY) << n;
    }
    ::zq::testing::FailAllocationAfter(0);
  }
}

// A shortage while a page is drawn in several bands is reported, and a band drawn before it
// stays; or the page comes out whole.
TEST(PdfMemory, APageDrawnInBandsMayRunShort) {
  const std::string bytes =
      BuildPdf({{200, 200, "q 0 0 100 100 re W n " + BlackBox(0, 0, 200, 200) + "Q\n"}});
  int64_t allocations = 0;
  for (int n = 1; n == 1 || n <= allocations; n += (n < 400 ? 1 : 5)) {
    int err = 0;
    OpenedPdf pdf = OpenPdf(bytes, &err);
    ASSERT_EQ(err, 0);
    LoadAll(pdf.doc.get());
    ::zq::testing::FailAllocationAfter(n == 1 ? 1 << 30 : n);
    Picture picture = DrawPage(pdf.doc.get(), 1, 800, 1600, 1600);
    if (n == 1) allocations = (1 << 30) - ::zq::testing::AllocationsBeforeFailure();
    ::zq::testing::FailAllocationAfter(0);
    if (picture.status == 0) {
      EXPECT_TRUE(picture.IsDark(10, 1590)) << n;
      EXPECT_TRUE(picture.IsDark(790, 810)) << n;
      EXPECT_TRUE(picture.IsWhite(810, 790)) << n;
    } else {
      EXPECT_EQ(picture.status & ~ERR_PAGE_INCOMPLETE, ERR_NO_MEMORY) << n;
    }
  }
  EXPECT_GT(allocations, 0);
}

}  // namespace
}  // namespace zq::testing

namespace zq::testing {
namespace {

// A drawing that ran short while it recorded the page keeps nothing of the half-made lists: the
// next drawing records the page again and shows all of it, the part after the shortage too.
TEST(PdfMemory, APageCutShortWhileRecordedIsWholeNextTime) {
  std::string contents = BlackBox(0, 100, 100, 100);
  for (int i = 0; i < 30; ++i) contents += "0 0 1 rg " + std::to_string(110 + i) + " 110 1 1 re f\n";
  contents += BlackBox(100, 0, 100, 100);
  const std::string bytes = BuildPdf({{200, 200, contents}});
  int failed = 0;
  for (int n = 1; n < 400; ++n) {
    int err = 0;
    OpenedPdf pdf = OpenPdf(bytes, &err);
    ASSERT_EQ(err, 0);
    LoadAll(pdf.doc.get());
    ::zq::testing::FailAllocationAfter(n);
    const int status = DrawPage(pdf.doc.get(), 1, 100, 200, 200).status;
    ::zq::testing::FailAllocationAfter(0);
    if (status == 0) continue;
    ++failed;
    Picture picture = DrawPage(pdf.doc.get(), 1, 100, 200, 200);
    ASSERT_EQ(picture.status, 0) << n;
    EXPECT_TRUE(picture.IsDark(10, 10)) << n;
    EXPECT_TRUE(picture.IsDark(190, 190)) << n;
  }
  EXPECT_GT(failed, 0);
}

// The cache fills its last empty slot first and, full, gives up the page farthest from the one
// asked for, the first of equals in slot order; short of memory it empties its first slot.
TEST(PdfMemory, TheCacheGivesUpPagesInItsOrder) {
  std::vector<PdfTestPage> pages(11, {200, 200, BlackBox(0, 100, 100, 100)});
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf(pages), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  _pdfInternal* engine = pdf.doc->Engine();
  // Indexes 0-4 and 6-10, drawn in that order, fill slots 9 down to 0.
  for (int index : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10})
    ASSERT_EQ(DrawPage(pdf.doc.get(), index + 1, 100, 200, 200).status, 0) << index;
  // Index 5 is as far from 0 (slot 9) as from 10 (slot 0): slot 0's page goes.
  ASSERT_EQ(DrawPage(pdf.doc.get(), 6, 100, 200, 200).status, 0);
  EXPECT_FALSE(engine->IsCachedForTesting(10, false));
  EXPECT_TRUE(engine->IsCachedForTesting(0, true));

  // Emptied from slot 0 on: index 5 (it took slot 0), then 9 (slot 1), then 8.
  std::vector<int> gone;
  for (int i = 0; i < 1000 && gone.size() < 3; ++i) {
    if (!engine->LowMemory(1 << 20)) break;
    for (int index = 0; index < 11; ++index) {
      const bool counted = std::find(gone.begin(), gone.end(), index) != gone.end();
      if (!counted && index != 10 && !engine->IsCachedForTesting(index, false)) gone.push_back(index);
    }
  }
  EXPECT_EQ(gone, (std::vector<int>{5, 9, 8}));
}

// Short of memory, the cached pages go; when memory ran out for good, reading ends, the cache
// keeps one slot and what was laid out stays viewable.
TEST(PdfMemory, LowMemoryGivesUpCachedPages) {
  std::vector<PdfTestPage> pages(12, {200, 200, BlackBox(0, 100, 100, 100)});
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf(pages), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  _pdfInternal* engine = pdf.doc->Engine();
  ASSERT_EQ(DrawPage(pdf.doc.get(), 1, 100, 200, 200).status, 0);
  EXPECT_EQ(pdf.doc->Viewer()->LowMemory(0, 1 << 20), 1);
  EXPECT_EQ(engine->SlotCountForTesting(), _pdfInternal::kSlotCount);
  {
    DocumentLock::Hold hold(pdf.doc->DocLock());
    pdf.doc->LowMem_Process();
  }
  EXPECT_EQ(engine->SlotCountForTesting(), 1);
  EXPECT_TRUE(pdf.doc->IsReadingFinished());
  for (int page : {12, 3, 12}) {
    Picture picture = DrawPage(pdf.doc.get(), page, 100, 200, 200);
    ASSERT_EQ(picture.status, 0) << page;
    EXPECT_TRUE(picture.IsDark(10, 10));
  }
  // With nothing cached, there is nothing to give.
  {
    DocumentLock::Hold hold(pdf.doc->DocLock());
    pdf.doc->LowMem_Process();
  }
  EXPECT_FALSE(engine->LowMemory(1 << 20));
}

}  // namespace
}  // namespace zq::testing
