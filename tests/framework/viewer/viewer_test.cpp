/*
 * Checks the viewer as the host sees it: slots, zoom, scroll and page events, page sizes, find
 * settings and the page count callback. Pages come from AddPages, and several answers depend on
 * them, as events and size queries are refused or disabled while the pages they need do not exist.
 * The last test joins the picture store with the records of pages that wait for pictures.
 */
#include "framework/viewer/viewer.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/fake_family.h"
#include "graphics/image/image.h"
#include "graphics/metafile/recording.h"

namespace zq {
namespace {

using testing_support::FakeViewer;

Ref<FakeViewer> NewViewer(int* err) { return FakeViewer::New(nullptr, err); }

// Numbers go on from the pages already there. Odd pages start at 0 and even pages at the right
// edge of the page before them, which gives two columns. That edge is not remembered between
// calls, so a call that begins with an even page puts it at 0.
void AddPages(_VIEWER* v, std::initializer_list<int> heights) {
  int n = v->PageCount();
  int left = 0;
  for (int h : heights) {
    int err = 0;
    Owned<_PAGE_STYLE> p = Make<_PAGE_STYLE>(nullptr, &err);
    p->page_number = ++n;
    p->left = (n - 1) % 2 == 0 ? 0 : left;
    p->width = 100;
    p->height = h;
    left = p->left + p->width;
    v->AddPage(std::move(p), &err);
  }
}

TEST(Viewer, TenSlotsLowestFreeFirst) {
  int err = 0;
  std::vector<Ref<FakeViewer>> alive;
  for (int i = 0; i < 10; ++i) {
    alive.push_back(NewViewer(&err));
    ASSERT_EQ(err, ERR_OK);
  }
  EXPECT_EQ(NewViewer(&err), nullptr);
  EXPECT_EQ(err, ERR_NO_VIEWER_SLOT);
  // The number is read first, because the reset drops the viewer and gives its slot back. With the
  // nine others still taken, it is the one slot a new viewer can get.
  const int freed = alive[3]->Slot();
  alive[3].reset();
  auto again = NewViewer(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(again->Slot(), freed);
}

TEST(Viewer, ZoomScrollAndPageEvents) {
  int err = 0;
  auto v = NewViewer(&err);
  v->EventZoom(75.0, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_FALSE(v->ViewChanged());
  v->EventZoom(0.5, &err);
  // A refused zoom reports ERR_BAD_ARGUMENT, and the next valid one sets the status back to
  // ERR_OK.
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  v->EventZoom(10000.0, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(v->EventScrollPos(0, 0), 0);
  EXPECT_EQ(v->EventScrollPos(5, 0), 1);
  v->EventSetPage(1, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);  // no pages yet
  AddPages(v.get(), {10, 20});
  v->EventSetPage(2, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(v->CurrentPage(), 2);
  EXPECT_EQ(v->PolledPageCount(), 2);
}

TEST(Viewer, RowsOfTwoPages) {
  int err = 0;
  auto v = NewViewer(&err);
  v->SetPageArrangement(2);
  // With two pages to a row the heights form the rows 10 and 50, 30 and 20, and 40 alone.
  AddPages(v.get(), {10, 50, 30, 20, 40});
  EXPECT_EQ(v->Page_Height(5, 0), 40);
  EXPECT_EQ(v->Page_Height(3, 0), 30);
  EXPECT_EQ(v->Page_Width(3), 200);  // right edge of page 4
  EXPECT_EQ(v->Page_Width(5), 100);  // a row not yet full ends at its last page
  EXPECT_EQ(v->TotalPageNumber(), 5);
  int w = 0, h = 0;
  EXPECT_TRUE(v->PageSize(2, &w, &h));
  EXPECT_EQ(h, 50);
  EXPECT_FALSE(v->PageSize(6, &w, &h));
}

TEST(Viewer, PageSizeFlagGivesTheLongSide) {
  struct Row {
    int width, height, landscape;
    int flag;
    int text_width, text_height;  // 1/600 inch
  } rows[] = {
      {2970, 2100, 0, 1, 4960, 7015},
      {2100, 2970, 1, 1, 7015, 4960},
      {2100, 2970, 0, 0, 4960, 7015},
  };
  // Sizes go in as tenths of a millimetre and are rounded down: 2100 / 254 * 600 is 4960.6 and
  // gives 4960, and 2970 gives 7015. The flag is set when the caller asks for it or when the width
  // exceeds the height, as in the first row. With the flag set, text width comes from the height
  // and text height from the width.
  for (const Row& row : rows) {
    int err = 0;
    auto v = NewViewer(&err);
    v->setPageSize(row.width, row.height, row.landscape, &err);
    EXPECT_EQ(v->UserPageInfo()->landscape, row.flag);
    EXPECT_EQ(v->text_width, row.text_width);
    EXPECT_EQ(v->text_height, row.text_height);
  }
}

TEST(Viewer, FindColourAndOpacity) {
  int err = 0;
  auto v = NewViewer(&err);
  v->SetFindResultColor(0xFF, 150);
  // An opacity of 150 is outside the percent range and is stored as -1, the value that makes the
  // highlight invert.
  EXPECT_EQ(v->FindOpacity(), -1);
  v->SetFindResultColor(0xFF, 50);
  EXPECT_EQ(v->FindOpacity(), 50);
  EXPECT_EQ(v->FindColour(), 0xFF);
}

TEST(Viewer, FindEventsWithoutAJob) {
  int err = 0;
  auto v = NewViewer(&err);
  const uint16_t text[] = {'a'};
  v->EventFindBegin(text, 1, 0, &err, 0);
  EXPECT_EQ(err, ERR_FAILED);
  v->EventFindNext(&err);
  EXPECT_EQ(err, ERR_FAILED);
  // Closing succeeds without a job because there is nothing left to end, unlike beginning or going
  // on.
  v->EventFindClose(&err);
  EXPECT_EQ(err, ERR_OK);
}

TEST(Viewer, HostEventsActOnlyWhenTheyCan) {
  int err = 0;
  auto v = NewViewer(&err);
  struct Row {
    int event;
    bool without_pages, with_pages;
  } rows[] = {
      {0, false, false}, {1, false, true}, {2, false, true}, {3, false, false},
      {4, false, false}, {5, false, true}, {6, false, true}, {7, false, false},
  };
  // Without pages none of the eight events is enabled. One page is enough for 1, 2, 5 and 6, and
  // the others stay disabled.
  for (const Row& row : rows) EXPECT_EQ(v->ISEnableEventID(row.event), row.without_pages) << row.event;
  AddPages(v.get(), {10});
  // Search events need a search that has begun; this viewer has none.
  for (const Row& row : rows) EXPECT_EQ(v->ISEnableEventID(row.event), row.with_pages) << row.event;
}

TEST(Viewer, PageCountCallbackOnlyOnChange) {
  int err = 0;
  auto v = NewViewer(&err);
  std::vector<int> seen;
  v->SetCbPagecount([](void* user, int n) { static_cast<std::vector<int>*>(user)->push_back(n); }, &seen);
  // The count known at the start is 0, so the first 0 is no change, and neither is the second 1.
  for (int n : {0, 1, 1, 2}) v->cbPagecount(n);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// A page drawn while its pictures were still loading, whose record is filed only after they
// came: a decoded picture and a played metafile both count as ready at once, or the page would
// wait for a redraw that no picture is left to ask for. A picture still missing keeps it waiting.
TEST(Viewer, PicturesThatCameBeforeTheirPagesRecordAreReady) {
  int err = 0;
  auto v = NewViewer(&err);
  Ref<_Image> picture = _Image::New(nullptr, IMAGE_FORMAT_RGBA, 2, 2, &err);
  ASSERT_EQ(err, 0);
  picture->SetId(5);
  v->Images()->AddImage(picture.get(), &err);
  Ref<_EMF_DRAW> metafile = _EMF_DRAW::New(nullptr, false, &err);
  v->Images()->AddRecording(7, Ref<_REF_CLASS>(metafile.get()), &err);
  ASSERT_EQ(err, 0);
  // The first pass, with 0, adds no third id, so the pictures 5 and 7 complete the page. The
  // second adds 9, which was not stored, so the page can be redrawn but is not complete.
  for (int missing : {0, 9}) {
    SCOPED_TRACE(missing);
    Ref<_UN_DRAW_ID_LIST> ids = _UN_DRAW_ID_LIST::New(nullptr, &err);
    for (int id : {5, 7, missing})
      if (id) ids->AddUnDrawID(id, &err);
    Ref<_PAGE_UnDrawedImages> record = _PAGE_UnDrawedImages::New(nullptr, 1, ids.get(), nullptr, &err);
    // Filing the record is what compares its ids with the stored pictures; no SetImageDrawable
    // call follows here.
    v->AddUndrawedPage(record.get(), &err);
    ASSERT_EQ(err, 0);
    EXPECT_TRUE(record->IsReDrawable());
    EXPECT_EQ(record->IsAllDrawable(), missing == 0);
  }
}

}  // namespace
}  // namespace zq
