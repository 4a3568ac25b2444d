#include <gtest/gtest.h>

#include "line_fixture.h"

namespace zq {
namespace {

using testing_support::LineDoc;
using testing_support::Lines;
using Strings = std::vector<std::string>;

/// An aligner that counts breaks and can report that a line moved on to a new page.
class BreakAligner final : public _W_LInfo_Align {
 public:
  _ALIGN_Hcy* DoAlign(int*, int* err) override {
    *err = ERR_OK;
    return nullptr;
  }
  int Check_ColumnYPos(int, int* err) override {
    *err = ERR_OK;
    if (move_next <= 0) return 0;
    --move_next;
    return 1;  // moved on, without saying where
  }
  void DoBreakChar(int cls, int* err) override {
    *err = ERR_OK;
    breaks.push_back(cls);
  }
  int move_next = 0;
  std::vector<int> breaks;
};

struct BreakDoc : LineDoc {
  Owned<BreakAligner> breaker;
  BreakDoc() {
    int err = ERR_OK;
    breaker = Make<BreakAligner>(nullptr, &err);
    breaker->ConstructLineInfoAlign(doc.get(), &measure, &err);
    breaker->SetColumn(1000, 10000);
  }
  int Run(_W_TEXT_PARA* para) {
    int err = ERR_OK, steps = 0;
    breaker->BeginPara(para, &err);
    breaker->DoLineinfoAlign(&steps, &err);
    return err;
  }
};

TEST(LineBreaks, PageAndColumnBreakCharacters) {
  {
    BreakDoc d;
    _W_TEXT_PARA* para =
        d.Para(d.Text("ab\x0c"
                      "cd\x0e"
                      "ef\r"));
    ASSERT_EQ(d.Run(para), ERR_OK);
    EXPECT_EQ(d.breaker->breaks, (std::vector<int>{kClassPageBreak, kClassColumnBreak}));
    EXPECT_EQ(Lines(para), (Strings{"ab", "cd", "ef"}));
  }
  {
    // The line holding the break moved to a new page by itself: no second break, and the text
    // after the break goes on in the same line.
    BreakDoc d;
    d.breaker->move_next = 1;
    _W_TEXT_PARA* para =
        d.Para(d.Text("ab\x0c"
                      "cd\r"));
    ASSERT_EQ(d.Run(para), ERR_OK);
    EXPECT_TRUE(d.breaker->breaks.empty());
    EXPECT_EQ(Lines(para), (Strings{"abcd"}));
  }
}

TEST(LineBreaks, BookmarksOpeningALineLeaveItsWordFirst) {
  // A word longer than the line breaks where it no longer fits when it is the line's first
  // item; bookmarks before it take no room and must not make it move on, leaving a blank line.
  for (int marks : {1, 2}) {
    LineDoc d;
    _W_BASE_CHAR* first = d.Mark();
    for (int i = 1; i < marks; ++i) d.Mark();
    d.Text(std::string(15, 'a') + "\r");
    _W_TEXT_PARA* para = d.Para(first);
    ASSERT_EQ(d.Layout(para), ERR_OK) << marks;
    EXPECT_EQ(Lines(para), (Strings{std::string(10, 'a'), std::string(5, 'a')})) << marks;
  }
  // Nor does a picture wider than the line move on to a line of its own.
  LineDoc d(150);
  d.source.makes_pictures = true;
  _W_BASE_CHAR* first = d.Mark();
  d.Spec({kSpecPicture});
  d.Text("\r");
  _W_TEXT_PARA* para = d.Para(first);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  bool picture_on_first_line = false;
  for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(para->Line())->First(); i; i = i->Next())
    picture_on_first_line |= i->Type() == kItemDraw;
  EXPECT_TRUE(picture_on_first_line);
}

TEST(LineBreaks, ATabEndingAFullLineMovesToTheNextLine) {
  LineDoc d(1000);
  _W_TEXT_PARA* para = d.Para(d.Text("aaaaaaaaa\tb\r"));
  ASSERT_EQ(d.Layout(para), ERR_OK);
  ASSERT_EQ(Lines(para).size(), 2u);
  const _W_P_Line* second = static_cast<const _W_P_Line*>(para->Line())->NextLine();
  ASSERT_EQ(second->First()->Type(), kItemTab);
  EXPECT_FLOAT_EQ(second->First()->x, 0);
  EXPECT_FLOAT_EQ(second->First()->Next()->x, 720);  // the tab found its stop again
}

TEST(LineBreaks, EmptyParagraphAfterATableAndParagraphHeights) {
  LineDoc d;
  d.aligner->SetAfterTable(true);
  _W_TEXT_PARA* para = d.Para(d.Text("\r"));
  ASSERT_EQ(d.Layout(para), ERR_OK);
  EXPECT_EQ(para->height, 20);
  // A paragraph given more height than its lines take grows its last line.
  LineDoc e;
  _W_TEXT_PARA* two = e.Para(e.Text("aaaaaaaaaa bbb\r"));
  ASSERT_EQ(e.Layout(two), ERR_OK);
  ASSERT_EQ(two->height, 216);
  two->height = 300;
  e.aligner->chkParagraphHeight(two);
  EXPECT_EQ(two->LastLine()->Height(), 108 + 84);
  // A line standing lower than the heights above it add up to (here the first line is 20
  // shorter than when the second began) already holds that gap: the last line keeps its height
  // and the paragraph still ends at the height it was given.
  LineDoc g;
  _W_TEXT_PARA* gap = g.Para(g.Text("aaaaaaaaaa bbb\r"));
  ASSERT_EQ(g.Layout(gap), ERR_OK);
  ASSERT_EQ(gap->height, 216);
  static_cast<_W_P_Line*>(gap->Line())->SetLineHeight(88);
  g.aligner->chkParagraphHeight(gap);
  EXPECT_EQ(gap->LastLine()->Height(), 108);
  EXPECT_EQ(gap->LastLine()->Bottom(), 216);
}

}  // namespace
}  // namespace zq
