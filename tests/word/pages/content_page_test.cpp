// The continuous view's page: bands stacked without gaps, their queries, merging and the
// numbering state they keep.
#include "word/pages/content_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "../model_fixture.h"
#include "word/model/anchors_notes.h"
#include "word/model/document.h"

namespace zq {
namespace {

// The story and the page own what the helpers build. Paras and Band let go of their local Ref on
// return, so the raw pointers they hand out stay usable only while the story holds the paragraph
// and the page holds the band.
struct ContentPageTest : ::testing::Test {
  ContentPageTest() {
    int err = ERR_OK;
    story = _W_TEXT_AREA::New(nullptr, kStoryMain, &err);
    page = _W_Page::New(nullptr, 500, &err);
  }
  /// Paragraphs of the given laid-out heights, chained in the story.
  std::vector<_W_TEXT_PARA*> Paras(std::initializer_list<int> heights) {
    std::vector<_W_TEXT_PARA*> out;
    for (int h : heights) {
      int err = ERR_OK;
      Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, &err);
      para->height = h;
      story->AppendPara(para.get());
      out.push_back(para.get());
    }
    return out;
  }
  /// A band over first..last (whole paragraphs), added at the end of the page.
  _W_P_Pos* Band(_W_BASE_PARA* first, _W_BASE_PARA* last, int width = 400) {
    int err = ERR_OK;
    // The 0 is the section index that SecIndex answers later, and -1 as the start mark means from
    // the top of the first paragraph.
    Ref<_W_P_Pos> band = _W_P_Pos::New(nullptr, 0, first, -1, width, &err);
    band->lastPara = Ref<_W_BASE_PARA>(last);
    band->UpdateHeight();
    page->Contents().Add(band.get(), &err);
    EXPECT_EQ(err, ERR_OK);
    return band.get();
  }

  Ref<_W_TEXT_AREA> story;
  Owned<_W_Page> page;
};

TEST_F(ContentPageTest, BandsStackAndAreFoundByTheirY) {
  auto p = Paras({100, 50, 30, 20});
  Band(p[0], p[0]);
  _W_P_Pos* second = Band(p[1], p[2], 700);
  Band(p[3], p[3]);
  // Band two covers p[1] and p[2], 50 + 30 = 80 high below the 100 of band one, so band three
  // starts at 180.
  EXPECT_EQ(second->y, 100);
  EXPECT_EQ(second->height, 80);
  EXPECT_EQ(page->ContentAt(2)->y, 180);

  struct Case {
    int y, index;
  };
  // A band owns its top edge but not its bottom edge: 99 is still band 0, while 100 is already
  // band 1. The bands end at 200, so 5000 is clamped to index 2.
  for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{179, 1}, Case{199, 2}, Case{5000, 2}}) {
    EXPECT_EQ(page->QueryContentIdx(c.y), c.index) << "y " << c.y << ": past the end answers the last";
  }
  EXPECT_EQ(page->QueryContent(150), second);

  page->CalcPagesize();
  EXPECT_EQ(page->width, 700) << "the widest band";
  EXPECT_EQ(page->height, 200);
  EXPECT_EQ(page->DocBeginPara(), p[0]);
  EXPECT_EQ(page->DocEndPara(), p[3]);

  // Inserting and deleting stack the bands below again.
  int err = ERR_OK;
  // This band gets its height by hand. Inserted on top it moves `second` from 100 to 125; deleting
  // index 1, the old first band of 100, then brings it to 25.
  Ref<_W_P_Pos> front = _W_P_Pos::New(nullptr, 1, p[0], -1, 0, &err);
  front->height = 25;
  page->Contents().Insert(0, front.get(), &err);
  EXPECT_EQ(second->y, 125);
  EXPECT_EQ(page->SecIndex(0), 1);
  page->Contents().DeleteContent(1);
  EXPECT_EQ(second->y, 25);

  // DeleteAll refreshes the size itself: with no CalcPagesize after it, the width falls from 700
  // back to the 500 given to New.
  page->DeleteAll();
  EXPECT_EQ(page->QueryContentIdx(0), -1);
  EXPECT_EQ(page->QueryContent(0), nullptr);
  EXPECT_EQ(page->DocBeginPara(), nullptr);
  EXPECT_EQ(page->width, 500) << "never narrower than the width it was made with";
  EXPECT_EQ(page->height, 0);
}

TEST_F(ContentPageTest, ABandShowsOnlyTheLinesBetweenItsMarks) {
  auto p = Paras({300, 100, 200, 50});
  int err = ERR_OK;
  // From 100 units into p[0] to 120 units into p[2].
  Ref<_W_P_Pos> band = _W_P_Pos::New(nullptr, 0, p[0], 100, 400, &err);
  band->lastPara = Ref<_W_BASE_PARA>(p[2]);
  band->lastY = 120;
  band->UpdateHeight();
  // What is left of p[0] below its start mark is 300 - 100 = 200, then comes all of p[1], then
  // p[2] down to its end mark.
  EXPECT_EQ(band->height, 200 + 100 + 120);

  struct Case {
    int para, line_top;
    bool shown;
  };
  // The start mark is inclusive and the end mark exclusive, so in p[2] a line at 119 shows and one
  // at 120 does not. A negative top is refused even in p[1], which lies wholly inside.
  for (const Case& c : {Case{0, 0, false}, Case{0, 100, true}, Case{1, 0, true}, Case{2, 119, true},
                        Case{2, 120, false}, Case{3, 0, false}, Case{1, -1, false}}) {
    EXPECT_EQ(band->HasPosition(p[c.para], c.line_top), c.shown) << c.para << " at " << c.line_top;
  }
  // IsHave takes no line position, so it asks only whether the paragraph is in the band's range.
  EXPECT_TRUE(band->IsHave(p[1]));
  EXPECT_FALSE(band->IsHave(p[3]));
  EXPECT_FALSE(band->IsHave(nullptr));
}

TEST_F(ContentPageTest, MergingTakesTheEndTheObjectsAndTheListCounters) {
  auto p = Paras({100, 50, 30, 20, 10});
  _W_P_Pos* first = Band(p[0], p[0]);
  _W_P_Pos* second = Band(p[1], p[1]);
  Band(p[2], p[2]);
  // p[4] is left without a band, so that the second merge can show the end running past the banded
  // paragraphs.
  Band(p[3], p[3]);
  int err = ERR_OK;
  Ref<_W_KEEP_PARA> frame = _W_KEEP_PARA::New(nullptr, p[1], 0, 0, 10, 10, -1, -1, &err);
  second->AddObject(frame.get(), &err);
  Ref<_W_FSPA> fspa = _W_FSPA::New(nullptr, &err);
  fspa->wr = kWrapNone;
  fspa->fBelowText = 1;
  Ref<_W_DRAW> under = _W_DRAW::New(nullptr, nullptr, fspa.get(), &err);
  second->AddObject(under.get(), &err);
  EXPECT_EQ(second->BehindObjects()->Count(), 1) << "behind the text: the first array";
  EXPECT_EQ(second->FrontObjects()->Count(), 1);
  WListCounters counters;
  counters.value[0] = 4;
  second->AddListNumber(_W_ListNum_Backup::New(nullptr, 7, counters, &err).get());

  // Band 1 is folded into band 0, giving 100 + 50 = 150. What `second` held is checked through
  // `first` from here on, as `second` has left the page.
  page->MergeContent(0, 1, false, &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(page->ContentCount(), 3);
  EXPECT_EQ(first->lastPara.get(), p[1]);
  EXPECT_EQ(first->height, 150);
  EXPECT_EQ(page->ContentAt(1)->y, 150) << "the bands below stack again";
  EXPECT_EQ(first->FindAbsolutePara(p[1]), frame.get());
  EXPECT_EQ(first->BehindObjects()->Count(), 1);
  ASSERT_TRUE(first->HasListNumber(7));
  // The band itself remembers where the walk stands, so EnumNext takes no argument and EnumClose
  // ends the walk.
  _W_ListNum_Backup* kept = first->EnumFirst();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->counters.value[0], 4);
  EXPECT_EQ(first->EnumNext(), nullptr);
  first->EnumClose();

  // With the next band, the end runs on to the last paragraph of the chain.
  page->MergeContent(0, 0, true, &err);
  ASSERT_EQ(page->ContentCount(), 2);
  EXPECT_EQ(first->lastPara.get(), p[4]);
  // All five paragraphs count now: 100 + 50 + 30 + 20 + 10.
  EXPECT_EQ(first->height, 210);

  first->Reset();
  EXPECT_EQ(first->lastPara.get(), p[0]);
  EXPECT_EQ(first->height, 0);
  EXPECT_EQ(first->FrontObjects()->Count() + first->BehindObjects()->Count(), 0);
  EXPECT_EQ(first->FindAbsolutePara(p[1]), nullptr);
  first->ResetListNumber();
  EXPECT_FALSE(first->HasListNumber(7));
}

TEST_F(ContentPageTest, NumberingStateComparesWithThePendingStepTaken) {
  auto p = Paras({10});
  _W_P_Pos* band = Band(p[0], p[0]);
  // -1 is the state before any SetNumber, distinct from a real 0.
  EXPECT_EQ(band->autoNumber, -1);
  EXPECT_EQ(band->listLevels[8], -1);
  const int levels[9] = {1, 2, 0, 0, 0, 0, 0, 0, 0};
  band->SetNumber(levels, 3, 4, true);
  EXPECT_EQ(band->autoNumber, 5) << "a field showed number 4, so the band starts at 5";
  EXPECT_TRUE(band->IsEqualNumber(levels, 3, 5, false));
  // The flag adds the pending step to the number passed in before comparing: 4 with true equals
  // the stored 5, 4 with false does not.
  EXPECT_TRUE(band->IsEqualNumber(levels, 3, 4, true));
  EXPECT_FALSE(band->IsEqualNumber(levels, 3, 4, false));
  EXPECT_FALSE(band->IsEqualNumber(levels, 2, 5, false));
  EXPECT_FALSE(band->IsEqualNumber(nullptr, 3, 5, false));
  // Null levels overwrite the stored 1, 2 with zeros, which is why the all-zero array matches
  // below.
  band->SetNumber(nullptr, 0, 1, false);
  const int zero[9] = {};
  EXPECT_TRUE(band->IsEqualNumber(zero, 0, 1, false)) << "no levels: all zero";
}

}  // namespace
}  // namespace zq
