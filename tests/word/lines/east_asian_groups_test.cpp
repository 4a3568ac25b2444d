#include <gtest/gtest.h>

#include "line_fixture.h"

namespace zq {
namespace {

using testing_support::LineDoc;

std::vector<const _W_LInfo_FELayout*> Groups(const _W_TEXT_PARA* para) {
  std::vector<const _W_LInfo_FELayout*> out;
  for (const _W_LINE_REC* line = para->Line(); line; line = line->Next())
    for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(line)->First(); i; i = i->Next())
      if (i->Type() == kItemFELayout) out.push_back(static_cast<const _W_LInfo_FELayout*>(i));
  return out;
}

Ref<_W_CHAR_STYLE> Layout(LineDoc& d, int ufel) {
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> props = d.doc->BaseCStyle()->CloneRecord(&err);
  props->ufel = ufel;
  return props;
}

TEST(EastAsianGroups, TwoLinesInOneSplitsAtTheMiddleSpace) {
  struct Case {
    const char* text;
    bool two_lines;
    int width;  // of the group, at half size
  } cases[] = {
      {"abcdef", false, 300},   // one word stays one half-size line
      {"ab cd ef", true, 250},  // "ab cd " (the space nearer the middle) over "ef"
  };
  for (const Case& c : cases) {
    LineDoc d(5000);
    Ref<_W_CHAR_STYLE> two = Layout(d, 2);
    _W_TEXT_CHAR* first = d.Text("x");
    d.Text(c.text, two.get());
    d.Text("y\r");
    _W_TEXT_PARA* para = d.Para(first);
    ASSERT_EQ(d.Layout(para), ERR_OK) << c.text;
    const auto groups = Groups(para);
    ASSERT_EQ(groups.size(), 1u) << c.text;
    const auto* group = static_cast<const _W_FELayout_Warichu*>(groups[0]->Group());
    EXPECT_EQ(!group->second.Empty(), c.two_lines) << c.text;
    EXPECT_EQ(group->Width(), c.width) << c.text;
    EXPECT_FLOAT_EQ(groups[0]->x, 100) << c.text;
    EXPECT_FLOAT_EQ(groups[0]->width, c.width) << c.text;
    EXPECT_EQ(group->height, c.two_lines ? 100 : 50) << c.text;
    // The text after the group follows it on the same line.
    const _W_P_L_Item* after = groups[0]->Next();
    ASSERT_NE(after, nullptr);
    EXPECT_FLOAT_EQ(after->x, 100 + c.width) << c.text;
  }
}

TEST(EastAsianGroups, APictureOrDrawingCodeInTextStartsNoGroup) {
  for (const char* text : {"\x01"
                           "ab",
                           "\x08"
                           "ab"}) {
    LineDoc d(5000);
    Ref<_W_CHAR_STYLE> two = Layout(d, 2);
    _W_TEXT_CHAR* first = d.Text("x");
    d.Text(text, two.get());
    d.Text("\r");
    _W_TEXT_PARA* para = d.Para(first);
    ASSERT_EQ(d.Layout(para), ERR_OK);
    const auto groups = Groups(para);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->FirstIdx(), 1) << int(text[0]);
  }
}

TEST(EastAsianGroups, EachOfTwoLinesIsAsTallAsItsOwnText) {
  // "ab cd " over "ef" at half size; one side of the cut is set in a font twice as large (at half
  // size 100 high, ascent 80; the other side 50 and 40). The group is the sum of its two lines,
  // its baseline 80% of the lower line's ascent below the upper line.
  struct Case {
    bool large_upper;
    int height1, ascent2, height, ascent;
  } cases[] = {
      {false, 50, 80, 150, 50 + 64},
      {true, 100, 40, 150, 100 + 32},
  };
  for (const Case& c : cases) {
    LineDoc d(5000);
    d.measure.sized = true;
    Ref<_W_CHAR_STYLE> small = Layout(d, 2);
    Ref<_W_CHAR_STYLE> large = Layout(d, 2);
    large->hps = 40;
    _W_TEXT_CHAR* first = d.Text("x");
    d.Text("ab cd ", c.large_upper ? large.get() : small.get());
    d.Text("ef", c.large_upper ? small.get() : large.get());
    d.Text("y\r");
    _W_TEXT_PARA* para = d.Para(first);
    ASSERT_EQ(d.Layout(para), ERR_OK) << c.large_upper;
    const auto groups = Groups(para);
    ASSERT_EQ(groups.size(), 1u) << c.large_upper;
    const auto* group = static_cast<const _W_FELayout_Warichu*>(groups[0]->Group());
    ASSERT_FALSE(group->second.Empty()) << c.large_upper;
    EXPECT_EQ(group->height1, c.height1) << c.large_upper;
    EXPECT_EQ(group->height2, 150 - c.height1) << c.large_upper;
    EXPECT_EQ(group->ascent2, c.ascent2) << c.large_upper;
    EXPECT_EQ(group->height, c.height) << c.large_upper;
    EXPECT_EQ(group->ascent, c.ascent) << c.large_upper;
  }
}

// The text a group line shows, as the group drawer reads its items.
std::string GroupText(const WItemChain& chain) {
  std::string out;
  for (const _W_P_L_Item* i = chain.First(); i; i = i->Next()) {
    if (!_W_P_L_Item::IsToString(i)) continue;
    const auto* str = static_cast<const _W_LInfo_Str*>(i);
    int from = str->first_idx;
    for (const _W_BASE_CHAR* run = str->first_run; run; run = run->Next(), from = 0) {
      const int stop = run == str->end_run ? str->end_idx : run->Length();
      for (int k = std::max(from, 0); k < stop; ++k) out += static_cast<char>(run->CharAt(k));
      if (run == str->end_run) break;
    }
  }
  return out;
}

TEST(EastAsianGroups, AFieldInsideAGroupShowsItsValueThere) {
  // A page field shows the page it is laid out on, at the group's size, in place of its stored
  // result; a field without a value of its own shows that result.
  struct Case {
    const char* code;
    const char* shown;
    int width;
  } cases[] = {
      {" PAGE ", "ab4cd", 250},
      {" AUTHOR ", "ab9cd", 250},
  };
  for (const Case& c : cases) {
    LineDoc d(5000);
    d.source.page_number = 4;
    Ref<_W_CHAR_STYLE> two = Layout(d, 2);
    _W_TEXT_CHAR* first = d.Text("x");
    d.Text("ab", two.get());
    d.Spec({kSpecFieldBegin}, two.get());
    d.Text(c.code, two.get());
    d.Spec({kSpecFieldSeparator}, two.get());
    d.Text("9", two.get());
    d.Spec({kSpecFieldEnd}, two.get());
    d.Text("cd", two.get());
    d.Text("y\r");
    _W_TEXT_PARA* para = d.Para(first);
    ASSERT_EQ(d.Layout(para), ERR_OK) << c.code;
    const auto groups = Groups(para);
    ASSERT_EQ(groups.size(), 1u) << c.code;
    const auto* group = static_cast<const _W_FELayout_Warichu*>(groups[0]->Group());
    EXPECT_EQ(GroupText(group->first) + GroupText(group->second), c.shown) << c.code;
    EXPECT_EQ(group->Width(), c.width) << c.code;
    EXPECT_FLOAT_EQ(groups[0]->Next()->x, 100 + c.width) << c.code;
  }
}

TEST(EastAsianGroups, AStretchCutByTheLineEndGetsOneBracketEachSide) {
  LineDoc d(1000);
  Ref<_W_CHAR_STYLE> round = Layout(d, 2 | (1 << 8));
  _W_TEXT_CHAR* first = d.Text("xxxxxx");
  d.Text(std::string(30, 'a'), round.get());  // 1500 at half size: two lines of 350 each, then more
  d.Text("\r");
  _W_TEXT_PARA* para = d.Para(first);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  const auto groups = Groups(para);
  ASSERT_FALSE(groups.empty());
  // The stretch starts beside the text before it, and no group reaches past the line's right:
  // the room a group may fill is what the line has left after the pen.
  EXPECT_FLOAT_EQ(groups.front()->x, 600);
  bool on_first_line = false;
  for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(para->Line())->First(); i; i = i->Next())
    on_first_line |= i == groups.front();
  EXPECT_TRUE(on_first_line);
  for (const auto* g : groups) EXPECT_LE(g->Right(), 1000.0f);
  ASSERT_GE(groups.size(), 2u);
  const auto* head = static_cast<const _W_FELayout_Warichu*>(groups.front()->Group());
  const auto* tail = static_cast<const _W_FELayout_Warichu*>(groups.back()->Group());
  EXPECT_TRUE(head->open_bracket);
  EXPECT_FALSE(head->close_bracket);
  EXPECT_FALSE(tail->open_bracket);
  EXPECT_TRUE(tail->close_bracket);
  // Nothing of the stretch is lost: the groups cover all thirty characters.
  int covered = 0;
  for (const auto* g : groups) {
    const auto* w = static_cast<const _W_FELayout_Warichu*>(g->Group());
    for (const WItemChain* chain : {&w->first, &w->second})
      for (const _W_P_L_Item* i = chain->First(); i; i = i->Next()) covered += i->CharLength();
  }
  EXPECT_EQ(covered, 30);
}

TEST(EastAsianGroups, HorizontalInVerticalMakesTheLineAsTallAsTheText) {
  LineDoc d(5000);
  Ref<_W_CHAR_STYLE> turned = Layout(d, 1);
  _W_TEXT_CHAR* first = d.Text("x");
  d.Text("12", turned.get());
  d.Text("\ty\r", turned.get());  // a tab ends the group
  _W_TEXT_PARA* para = d.Para(first);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  const auto groups = Groups(para);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->height, 200);
  EXPECT_EQ(groups[0]->ascent, 100);
  EXPECT_FLOAT_EQ(groups[0]->width, 100);
  EXPECT_EQ(groups[0]->Next()->Type(), kItemTab);
}

TEST(EastAsianGroups, TwoLinesInOneTakeTheParagraphsLineSpacingOnceFilled) {
  // The group's text is set without line spacing (two half-size lines: height 100, ascent
  // 50 + 40 x 0.8); the finished item then takes the paragraph's exact 300 units, its baseline
  // the usual 120%, and the text after it is measured with line spacing again.
  LineDoc d(5000);
  Ref<_W_PARA_STYLE> props = d.Props();
  props->dyaLine = -720;
  props->grfPap = 0;
  Ref<_W_CHAR_STYLE> two = Layout(d, 2);
  _W_TEXT_CHAR* first = d.Text("x");
  d.Text("ab cd ef", two.get());
  d.Text("y\r");
  _W_TEXT_PARA* para = d.Para(first, props);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  const auto groups = Groups(para);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->Group()->height, 100);
  EXPECT_EQ(groups[0]->Group()->ascent, 82);
  EXPECT_EQ(groups[0]->height, 300);
  EXPECT_EQ(groups[0]->ascent, 98);
  EXPECT_EQ(para->Line()->Height(), 300);
}

}  // namespace
}  // namespace zq
