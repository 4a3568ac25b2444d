/*
 * Checks how pages are stored and arranged, and how pages drawn without some of their pictures are
 * followed until they can be drawn again. A list of picture ids goes into a record for one page,
 * and the manager holds the records. Pictures reported to the manager mark the ids in its records,
 * and TakeReadyPages hands out the watched pages that became ready.
 */
#include "framework/viewer/pages.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq {
namespace {

Owned<_PAGE_STYLE> Page(int number, int width = 100, int height = 200) {
  int err = 0;
  Owned<_PAGE_STYLE> p = Make<_PAGE_STYLE>(nullptr, &err);
  p->page_number = number;
  p->width = width;
  p->height = height;
  return p;
}

Ref<_UN_DRAW_ID_LIST> Ids(std::initializer_list<int> ids) {
  int err = 0;
  Ref<_UN_DRAW_ID_LIST> list = _UN_DRAW_ID_LIST::New(nullptr, &err);
  for (int id : ids) list->AddUnDrawID(id, &err);
  return list;
}

TEST(PageArray, KeepsPageOrderAndHidesAllAtOnce) {
  int err = 0;
  Owned<_PAGE_ARRAY> pages = _PAGE_ARRAY::New(nullptr, &err);
  for (int n : {3, 1, 2}) pages->AddPage(Page(n), &err);
  ASSERT_EQ(pages->PageCount(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(pages->GetPage(i)->page_number, i);
  EXPECT_EQ(pages->GetPage(0), nullptr);
  EXPECT_EQ(pages->GetPage(4), nullptr);
  // Hiding makes the pages unreachable at once, as count and lookup show, and DeleteAllPage
  // follows as a separate step. After both, the array takes new pages again.
  pages->SetDeleteAllPage();
  EXPECT_EQ(pages->PageCount(), 0);
  EXPECT_EQ(pages->GetPage(1), nullptr);
  pages->DeleteAllPage();
  pages->AddPage(Page(1), &err);
  EXPECT_EQ(pages->PageCount(), 1);
}

TEST(PageArray, ArrangesRows) {
  int err = 0;
  Owned<_PAGE_ARRAY> pages = _PAGE_ARRAY::New(nullptr, &err);
  for (int n = 1; n <= 3; ++n) pages->AddPage(Page(n, 100, 100 * n), &err);
  // Two pages per row with a gap of 10. Page 2 starts at 100 + 10 = 110. The first row is as high
  // as its taller page, 200, so page 3 starts at 210, and its height of 300 brings the total to
  // 510.
  pages->CalcPagePos(0, 2, 10);
  EXPECT_EQ(pages->GetPage(2)->left, 110);
  EXPECT_EQ(pages->GetPage(3)->top, 210);
  EXPECT_EQ(pages->TotalWidth(), 210);
  EXPECT_EQ(pages->TotalHeight(), 510);
}

TEST(UndrawnRecords, DrawableAsItemsBecomeReady) {
  int err = 0;
  auto pictures = Ids({7, 9});
  Ref<_PAGE_UnDrawedImages> record = _PAGE_UnDrawedImages::New(nullptr, 4, pictures.get(), nullptr, &err);
  EXPECT_FALSE(record->IsReDrawable());
  record->SetImageDrawable(7);
  record->SetImageDrawable(7);  // counted once
  EXPECT_TRUE(record->IsReDrawable());
  // One ready picture is enough to redraw the page, but 9 is still missing.
  EXPECT_FALSE(record->IsAllDrawable());
  EXPECT_TRUE(record->HasImageUndrawed());
  record->SetImageDrawable(9);
  EXPECT_TRUE(record->IsAllDrawable());

  // An empty list is not kept, and a record that waits for nothing is neither redrawable nor
  // complete.
  auto empty = Ids({});
  Ref<_PAGE_UnDrawedImages> none = _PAGE_UnDrawedImages::New(nullptr, 5, empty.get(), empty.get(), &err);
  EXPECT_EQ(none->Pictures(), nullptr);
  EXPECT_FALSE(none->IsReDrawable());
  EXPECT_FALSE(none->IsAllDrawable());

  // An id met twice on one page is one id; a device starting its next page forgets them all.
  auto twice = Ids({7, 9, 7});
  EXPECT_EQ(twice->UnDrawedCount(), 2);
  twice->SetDrawable(7);
  twice->SetDrawable(9);
  EXPECT_TRUE(twice->AllDrawable());
  twice->Close();
  EXPECT_EQ(twice->UnDrawedCount(), 0);
  EXPECT_FALSE(twice->IsDrawable());
  EXPECT_FALSE(twice->HasUndrawed());
}

TEST(UndrawnManager, ReplacesRecordsAndAnnouncesEveryReadyWatchedPage) {
  int err = 0;
  Ref<_PAGE_UnDrawed_Manager> manager = _PAGE_UnDrawed_Manager::New(nullptr, &err);
  for (int page : {1, 2, 3}) {
    auto ids = Ids({page * 10});
    manager->AddPage(_PAGE_UnDrawedImages::New(nullptr, page, ids.get(), nullptr, &err).get(), &err);
    manager->WatchPage(page, &err);
  }
  // A second record for page 3 takes the place of the first, so the count stays at 3 and the page
  // now waits for 99.
  auto other = Ids({99});
  manager->AddPage(_PAGE_UnDrawedImages::New(nullptr, 3, other.get(), nullptr, &err).get(), &err);
  EXPECT_EQ(manager->RecordCount(), 3);

  manager->SetImageDrawable(10);
  manager->SetImageDrawable(30);  // page 3's record was replaced: 30 is no longer awaited
  manager->SetImageDrawable(20);
  Array<int> ready;
  manager->TakeReadyPages(&ready, false, &err);
  EXPECT_EQ(std::vector<int>(ready.begin(), ready.end()), (std::vector<int>{1, 2}));
  // Taking a page also removes its record, which leaves the one of page 3.
  EXPECT_EQ(manager->RecordCount(), 1);

  // After loading has ended a watched page with a record still waits for it, and a page that
  // has no record is announced at once.
  manager->WatchPage(7, &err);
  // Emptied first, so that the comparison sees just what the next call adds.
  ready.Clear();
  manager->TakeReadyPages(&ready, true, &err);
  EXPECT_EQ(std::vector<int>(ready.begin(), ready.end()), (std::vector<int>{7}));
  manager->SetImageDrawable(99);
  ready.Clear();
  manager->TakeReadyPages(&ready, true, &err);
  EXPECT_EQ(std::vector<int>(ready.begin(), ready.end()), (std::vector<int>{3}));
}

}  // namespace
}  // namespace zq
