#include <gtest/gtest.h>

#include "line_fixture.h"

namespace zq {
namespace {

using testing_support::LineDoc;
using testing_support::Lines;
using Strings = std::vector<std::string>;

// A one-level decimal list "<n>." with a 300-unit indent; the number hangs `hang` twips and its
// list tab stands at `tab` twips. A level that states no position has no indents of its own.
void AddList(LineDoc& d, int follow, int hang_twips, int jc = 0, int tab_twips = 720,
             bool states_position = true) {
  int err = ERR_OK;
  Ref<_W_LIST_SHEET> sheet = _W_LIST_SHEET::New(nullptr, 5, &err);
  Owned<_W_LIST_LEVEL> level = _W_LIST_LEVEL::New(nullptr, &err);
  level->iStartAt = 1;
  const uint16_t text[] = {0, '.'};
  level->SetNumberText(text, 2, &err);
  level->ixchFollow = static_cast<uint8_t>(follow);
  level->jc = static_cast<uint8_t>(jc);
  level->left_indent = 720;
  level->first_indent = -hang_twips;
  level->number_pos = tab_twips;
  level->position_parsed = 1;
  if (!states_position) {
    level->left_indent = level->first_indent = level->number_pos = 0;
    level->position_parsed = 0;
  }
  sheet->AddLevel(std::move(level), &err);
  Ref<_W_LIST_LFO> lfo = _W_LIST_LFO::New(nullptr, 1, &err);
  lfo->lsid = 5;
  d.doc->AddList(sheet.get());
  d.doc->AddLfo(lfo.get());
}

TEST(LineBuilderLists, NumberThenTextAtTheFollowPosition) {
  struct Case {
    const char* name;
    int follow, hang_twips;
    float number_x, text_x;
  } cases[] = {
      {"tab within the hang", 0, 720, 0, 300},  // number 0..200 ends before the 300 tab
      {"tab past the hang", 0, 360, 150, 720},  // ends at 350: the next tab stop
      {"tab without hang", 0, 0, 300, 500},     // right after the number
      {"space", 1, 720, 0, 250},
      {"nothing", 2, 720, 0, 200},
  };
  for (const Case& c : cases) {
    LineDoc d(3000);
    AddList(d, c.follow, c.hang_twips);
    Ref<_W_PARA_STYLE> props = d.Props();
    props->ilfo = 1;
    props->ilvl = 0;
    _W_TEXT_PARA* one = d.Para(d.Text("ab\r"), props);
    ASSERT_EQ(d.Layout(one), ERR_OK) << c.name;
    ASSERT_NE(one->Numbering(), nullptr) << c.name;
    EXPECT_EQ(one->Numbering()->x, c.number_x) << c.name;
    // The number leads the first line, where it is drawn; the text follows at its position.
    const _W_P_L_Item* number = static_cast<const _W_P_Line*>(one->Line())->First();
    ASSERT_EQ(number->Type(), kItemNum) << c.name;
    EXPECT_FLOAT_EQ(number->x, c.number_x) << c.name;
    ASSERT_NE(number->Next(), nullptr) << c.name;
    EXPECT_FLOAT_EQ(number->Next()->x, c.text_x) << c.name;
    // The next paragraph of the list counts on.
    _W_TEXT_PARA* two = d.Para(d.Text("cd\r"), props);
    ASSERT_EQ(d.Layout(two), ERR_OK);
    uint16_t buffer[8];
    const int n = two->Numbering()->toString(buffer, 8);
    EXPECT_EQ(std::string(buffer, buffer + n), "2.") << c.name;
  }
}

TEST(LineBuilderLists, AListTabAtOrBeforeTheNumberLeavesTheTextAtTheHangingIndent) {
  // The 200-wide "1." is followed by a tab; default stops every 720 units.
  struct Case {
    const char* name;
    int hang_twips, tab_twips, para_stop_twips;
    float text_x;
  } cases[] = {
      {"tab at 0 with a hanging indent", 720, 0, 0, 300},
      {"tab beyond the number", 720, 1440, 0, 600},
      {"tab at 0 without hanging indent", 0, 0, 0, 500},  // right after the number
      {"number wider than the hanging space", 360, 0, 0, 720},
      {"a stop before the hanging indent", 720, 0, 600, 250},
  };
  for (const Case& c : cases) {
    LineDoc d(3000);
    AddList(d, 0, c.hang_twips, 0, c.tab_twips);
    Ref<_W_PARA_STYLE> props = d.Props();
    props->ilfo = 1;
    props->ilvl = 0;
    int err = ERR_OK;
    if (c.para_stop_twips) props->AddTab(c.para_stop_twips, 0, &err);
    ASSERT_EQ(err, ERR_OK);
    _W_TEXT_PARA* para = d.Para(d.Text("ab\r"), props);
    ASSERT_EQ(d.Layout(para), ERR_OK) << c.name;
    const _W_P_L_Item* number = static_cast<const _W_P_Line*>(para->Line())->First();
    ASSERT_EQ(number->Type(), kItemNum) << c.name;
    ASSERT_NE(number->Next(), nullptr) << c.name;
    EXPECT_FLOAT_EQ(number->Next()->x, c.text_x) << c.name;
  }
}

TEST(LineBuilderLists, NumberAlignsOnItsPosition) {
  // The 200-wide "1." at 300: left from there, right up to it, any other alignment centred on it.
  const int cases[][2] = {{0, 300}, {1, 200}, {2, 100}, {3, 200}};
  for (const auto& [jc, number_x] : cases) {
    LineDoc d(3000);
    AddList(d, 2, 0, jc);
    Ref<_W_PARA_STYLE> props = d.Props();
    props->ilfo = 1;
    props->ilvl = 0;
    _W_TEXT_PARA* para = d.Para(d.Text("ab\r"), props);
    ASSERT_EQ(d.Layout(para), ERR_OK) << jc;
    ASSERT_NE(para->Numbering(), nullptr) << jc;
    EXPECT_EQ(para->Numbering()->x, number_x) << jc;
  }
}

// A level whose number is drawn larger than the text, and whose bullet maps only under that
// style (as symbol-font bullets map only under their font).
class StyledLevel final : public _W_LIST_LEVEL {
 public:
  Ref<_W_CHAR_STYLE> NumberCharStyle(_W_CHAR_STYLE* base, int* err) override {
    *err = ERR_OK;
    if (!own) {
      own = base->CloneRecord(err);
      own->hps = static_cast<int16_t>(base->hps * 2);
    }
    return own;
  }
  uint16_t TransBulletChar(_W_CHAR_STYLE* props, uint16_t ch) const override {
    return props == own.get() && ch == 0xF0B7 ? 0x2022 : ch;
  }
  Ref<_W_CHAR_STYLE> own;
};

TEST(LineBuilderLists, TheNumberTakesItsLevelsRunProperties) {
  LineDoc d(3000);
  int err = ERR_OK;
  Ref<_W_LIST_SHEET> sheet = _W_LIST_SHEET::New(nullptr, 6, &err);
  Owned<StyledLevel> owned = Make<StyledLevel>(nullptr, &err);
  StyledLevel* level = owned.get();
  const uint16_t bullet = 0xF0B7;
  level->SetNumberText(&bullet, 1, &err);
  level->nfc = kNfcBullet;
  level->position_parsed = 1;
  sheet->AddLevel(Owned<_W_LIST_LEVEL>(std::move(owned)), &err);
  Ref<_W_LIST_LFO> lfo = _W_LIST_LFO::New(nullptr, 1, &err);
  lfo->lsid = 6;
  d.doc->AddList(sheet.get());
  d.doc->AddLfo(lfo.get());
  Ref<_W_PARA_STYLE> props = d.Props();
  props->ilfo = 1;
  props->ilvl = 0;
  _W_TEXT_PARA* para = d.Para(d.Text("ab\r"), props);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  ASSERT_NE(para->Numbering(), nullptr);
  const _W_TEXT_CHAR* number = para->Numbering()->Char();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->CharStyle(), level->own.get());
  ASSERT_EQ(number->Length(), 1);
  EXPECT_EQ(number->CharAt(0), 0x2022);
}

TEST(LineBuilderLists, FollowingLinesStartAtTheListIndent) {
  LineDoc d(1000);
  AddList(d, 0, 720);
  Ref<_W_PARA_STYLE> props = d.Props();
  props->ilfo = 1;
  props->ilvl = 0;
  _W_TEXT_PARA* para = d.Para(d.Text("aaaaaaa bbbbbbb\r"), props);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  EXPECT_EQ(Lines(para), (Strings{"1.aaaaaaa ", "bbbbbbb"}));
  EXPECT_FLOAT_EQ(static_cast<const _W_P_Line*>(para->Line())->NextLine()->First()->x, 300);
}

TEST(LineBuilderLists, ALineLaidOutAgainKeepsTheListIndent) {
  // A column that begins inside a numbered paragraph lays it out again from a later line, after
  // a paragraph of no list has taken the builder: the lines stand where they stood.
  LineDoc d(1000);
  AddList(d, 0, 720);
  Ref<_W_PARA_STYLE> props = d.Props();
  props->ilfo = 1;
  props->ilvl = 0;
  _W_TEXT_PARA* para = d.Para(d.Text("aaaaaaa bbbbbbb ccccccc\r"), props);
  d.aligner->mark_line = 1;
  ASSERT_EQ(d.Layout(para), ERR_OK);
  ASSERT_TRUE(d.aligner->marked);
  const int para_y = d.aligner->ParaY();
  auto starts = [](const _W_TEXT_PARA* p) {
    std::vector<float> x;
    for (const _W_LINE_REC* line = p->Line(); line; line = line->Next())
      x.push_back(static_cast<const _W_P_Line*>(line)->First()->x);
    return x;
  };
  const std::vector<float> whole = starts(para);
  ASSERT_EQ(whole, (std::vector<float>{0, 300, 300}));

  d.aligner->mark_line = -1;
  ASSERT_EQ(d.Layout(d.Para(d.Text("x\r"))), ERR_OK);
  int err = ERR_OK, steps = 0;
  d.aligner->ResumeAtLine(d.aligner->mark, &err);
  ASSERT_EQ(err, ERR_OK);
  d.aligner->DoLineinfoAlign(&steps, &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(Lines(para), (Strings{"1.aaaaaaa ", "bbbbbbb ", "ccccccc"}));
  EXPECT_EQ(starts(para), whole);
  EXPECT_EQ(d.aligner->ParaY(), para_y);
}

TEST(LineBuilderLists, TheLevelsIndentsStandOverTheStylesButNotOverTheParagraphsOwn) {
  struct Case {
    const char* name;
    uint8_t own_indents;
    int left_twips;
    float first_text_x, next_line_x;
    bool level_states_position = true;
  } cases[] = {
      {"the style's indent gives way", 0, 1440, 300, 300},
      {"the paragraph's own indent stands", 1, 480, 300, 200},
      // "1." (200 wide) at the style's 600, the text right after it.
      {"a level stating no indents leaves the style's", 0, 1440, 800, 600, false},
  };
  for (const Case& c : cases) {
    LineDoc d(1600);
    AddList(d, 0, 720, 0, 720, c.level_states_position);
    Ref<_W_PARA_STYLE> props = d.Props();
    props->ilfo = 1;
    props->ilvl = 0;
    props->dxaLeft = c.left_twips;
    props->grfIndSet = c.own_indents;
    _W_TEXT_PARA* para = d.Para(d.Text("aaaaaaa bbbbbbb\r"), props);
    ASSERT_EQ(d.Layout(para), ERR_OK) << c.name;
    const auto* first = static_cast<const _W_P_Line*>(para->Line());
    ASSERT_NE(first->First()->Next(), nullptr) << c.name;
    EXPECT_FLOAT_EQ(first->First()->Next()->x, c.first_text_x) << c.name;
    ASSERT_NE(first->NextLine(), nullptr) << c.name;
    EXPECT_FLOAT_EQ(first->NextLine()->First()->x, c.next_line_x) << c.name;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(LineBuilderLists, ANumberPushedOnToTheNextLineKeepsTheGapToItsText) {
  // An object across the whole first line pushes the number and its text on to the next line:
  // the text stands as far after the number there as it would have on the first line.
  struct Case {
    const char* name;
    int follow, hang_twips;
    float gap;
  } cases[] = {
      {"tab", 0, 720, 300},
      {"space", 1, 720, 250},
      {"nothing", 2, 720, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineDoc d(2000);
    d.aligner->wrapping = true;
    int err = ERR_OK;
    int owner = 0;
    d.aligner->WrapRects()->AddRect(0, 0, 2000, 20, &err, &owner);
    AddList(d, c.follow, c.hang_twips);
    Ref<_W_PARA_STYLE> props = d.Props();
    props->ilfo = 1;
    props->ilvl = 0;
    _W_TEXT_PARA* para = d.Para(d.Text("ab\r"), props);
    ASSERT_EQ(d.Layout(para), ERR_OK);
    const _W_P_Line* line = static_cast<const _W_P_Line*>(para->Line());
    while (line && !line->First()) line = line->NextLine();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line, para->Line()) << "the first line is left empty";
    const _W_P_L_Item* number = line->First();
    ASSERT_EQ(number->Type(), kItemNum);
    ASSERT_NE(number->Next(), nullptr);
    EXPECT_FLOAT_EQ(number->Next()->x - number->x, c.gap);
  }
}

}  // namespace
}  // namespace zq
