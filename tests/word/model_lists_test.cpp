// Word model: list counters, number texts and overrides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "word/model/lists.h"

namespace zq {
namespace {

// A list of nine decimal levels with number text "<n>." per level, and one override of it.
struct List {
  Ref<_W_LIST_SHEET> sheet;
  Ref<_W_LIST_LFO> lfo;
  explicit List(int start = 1) {
    int err = ERR_OK;
    sheet = _W_LIST_SHEET::New(nullptr, 77, &err);
    for (int i = 0; i < kListLevels; ++i) {
      Owned<_W_LIST_LEVEL> level = _W_LIST_LEVEL::New(nullptr, &err);
      level->iStartAt = start;
      const uint16_t text[] = {static_cast<uint16_t>(i), '.'};
      level->SetNumberText(text, 2, &err);
      sheet->AddLevel(std::move(level), &err);
    }
    lfo = _W_LIST_LFO::New(nullptr, 1, &err);
    lfo->SetList(sheet.get());
  }
  std::string Number(int level) {
    int err = ERR_OK;
    AdvanceListCounter(lfo.get(), level);
    const int l = ClampListLevel(level);
    Array<uint16_t> out;
    ParseNumberformat(lfo.get(), *lfo->LevelItem(l), l, *lfo->Counters(l), nullptr, &out, &err);
    return std::string(out.begin(), out.end());
  }
};

TEST(WordLists, LevelsClearAndFillAsTheyChange) {
  List list;
  std::vector<std::string> got;
  for (int level : {0, 0, 2, 2, 0, 1}) got.push_back(list.Number(level));
  EXPECT_EQ(got, (std::vector<std::string>{"1.", "2.", "1.", "2.", "3.", "1."}));
  EXPECT_EQ(list.sheet->Counters()->value[1], 1);
  EXPECT_EQ(list.sheet->Counters()->value[2], 0);  // cleared on the way back to level 0
}

TEST(WordLists, AListStartingAtZeroCountsOn) {
  List list(0);
  EXPECT_EQ(list.Number(0), "0.");
  EXPECT_EQ(list.Number(0), "1.");
  EXPECT_EQ(list.Number(0), "2.");
}

TEST(WordLists, FileValuesAreHeldToTheirRanges) {
  List list;
  EXPECT_EQ(list.Number(15), "1.");  // level 15 numbers as level 8
  EXPECT_EQ(list.sheet->Counters()->value[8], 1);
  List other;
  EXPECT_EQ(other.Number(-3), "1.");  // and -3 as level 0
  EXPECT_EQ(other.sheet->Counters()->value[0], 1);
  list.sheet->LevelItem(0)->iStartAt = 2000000000;
  list.sheet->LevelItem(0)->nfc = 4;  // letters: a huge start would make a giant string
  list.sheet->Counters()->started[0] = false;
  Array<uint16_t> out;
  int err = ERR_OK;
  AdvanceListCounter(list.lfo.get(), 0);
  EXPECT_EQ(list.sheet->Counters()->value[0], kListStartMax);
  EXPECT_LT(ParseNumberformat(list.lfo.get(), *list.sheet->LevelItem(0), 0, *list.sheet->Counters(), nullptr,
                              &out, &err),
            2000);  // 32767 in letters: 1261 repeats
}

TEST(WordLists, TextTakesEachLevelInItsOwnFormat) {
  int err = ERR_OK;
  List list;
  list.sheet->LevelItem(1)->nfc = 4;  // lower-case letters
  const uint16_t text[] = {0, '.', 1};
  list.sheet->LevelItem(1)->SetNumberText(text, 3, &err);
  WListCounters counters;
  counters.value[0] = 2;
  counters.value[1] = 5;
  Array<uint16_t> out;
  const int n =
      ParseNumberformat(list.lfo.get(), *list.sheet->LevelItem(1), 1, counters, nullptr, &out, &err);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::string(out.begin(), out.end()), "2.e");
  EXPECT_EQ(ParseNumberformat(list.lfo.get(), *list.sheet->LevelItem(1), 1, counters, nullptr, nullptr, &err),
            3);

  Owned<_W_LIST_LEVEL> bare = _W_LIST_LEVEL::New(nullptr, &err);
  bare->nfc = 2;  // lower Roman, no number text
  counters.value[3] = 4;
  Array<uint16_t> roman;
  ParseNumberformat(list.lfo.get(), *bare, 3, counters, nullptr, &roman, &err);
  EXPECT_EQ(std::string(roman.begin(), roman.end()), "iv");
}

TEST(WordLists, OverrideWithStartKeepsItsOwnCounters) {
  int err = ERR_OK;
  List list;
  Ref<_W_LIST_LFO> restart = _W_LIST_LFO::New(nullptr, 2, &err);
  restart->SetList(list.sheet.get());
  Owned<_W_LFO_LEVEL> over = _W_LFO_LEVEL::New(nullptr, &err);
  over->flags = _W_LFO_LEVEL::kStartAt;  // level 0
  over->iStartAt = 10;
  restart->AddLfoLevel(std::move(over), &err);

  EXPECT_EQ(list.Number(0), "1.");
  EXPECT_EQ(AdvanceListCounter(restart.get(), 0), 10);
  EXPECT_EQ(AdvanceListCounter(restart.get(), 0), 11);
  EXPECT_EQ(list.Number(0), "2.");  // the shared counters went on undisturbed

  // A formatting override replaces the level; without one the list's level is used.
  Owned<_W_LFO_LEVEL> fmt = _W_LFO_LEVEL::New(nullptr, &err);
  fmt->flags = _W_LFO_LEVEL::kFormatting | 3;
  fmt->level = _W_LIST_LEVEL::New(nullptr, *list.sheet->LevelItem(3), &err);
  fmt->level->nfc = 1;
  _W_LIST_LEVEL* replacing = fmt->level.get();
  restart->AddLfoLevel(std::move(fmt), &err);
  EXPECT_EQ(restart->LevelItem(3), replacing);
  EXPECT_EQ(restart->getLevelnfc(3, 9), 1);
  EXPECT_EQ(restart->LevelItem(2), list.sheet->LevelItem(2));
  EXPECT_EQ(replacing->NumberTextLength(), 2);
}

// An override picks its counters once, by the level it first numbers. Restarting level 1 under
// an override whose first item is at level 0 keeps the list's counters, so "%1.%2" follows the
// level-0 items; two overrides of one list that restart nothing share one count and one last level.
TEST(WordLists, AnOverrideChoosesItsCountersOnce) {
  int err = ERR_OK;
  List list;
  const uint16_t text[] = {0, '.', 1};
  list.sheet->LevelItem(1)->SetNumberText(text, 3, &err);
  Owned<_W_LFO_LEVEL> over = _W_LFO_LEVEL::New(nullptr, &err);
  over->flags = _W_LFO_LEVEL::kStartAt | 1;
  over->iStartAt = 1;
  list.lfo->AddLfoLevel(std::move(over), &err);
  std::vector<std::string> got;
  for (int level : {0, 1, 1, 0, 1}) got.push_back(list.Number(level));
  EXPECT_EQ(got, (std::vector<std::string>{"1.", "1.1", "1.2", "2.", "2.1"}));

  // First numbered at the restarting level: counters of its own, apart from the list's.
  List fresh;
  fresh.sheet->LevelItem(1)->SetNumberText(text, 3, &err);
  Owned<_W_LFO_LEVEL> start = _W_LFO_LEVEL::New(nullptr, &err);
  start->flags = _W_LFO_LEVEL::kStartAt | 1;
  start->iStartAt = 5;
  fresh.lfo->AddLfoLevel(std::move(start), &err);
  got.clear();
  for (int level : {1, 0, 1}) got.push_back(fresh.Number(level));
  EXPECT_EQ(got, (std::vector<std::string>{"1.5", "2.", "2.5"}));
  EXPECT_FALSE(fresh.sheet->Counters()->started[0]);

  // Continuing a list through a second override: the level-0 item of one clears level 1 for both.
  List shared;
  shared.sheet->LevelItem(1)->SetNumberText(text, 3, &err);
  Ref<_W_LIST_LFO> other = _W_LIST_LFO::New(nullptr, 2, &err);
  other->SetList(shared.sheet.get());
  EXPECT_EQ(shared.Number(0), "1.");
  EXPECT_EQ(shared.Number(1), "1.1");
  EXPECT_EQ(AdvanceListCounter(other.get(), 0), 2);
  EXPECT_EQ(shared.Number(1), "2.1");
}

TEST(WordLists, NumberingCopiesWithRoomForATerminator) {
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> props = _W_CHAR_STYLE::New(nullptr, &err);
  Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::NewEmpty(nullptr, props, &err, kStrUnicode);
  for (char c : std::string("iv.  ")) run->AddChar(c, &err);
  run->AddWidth(10.5f, &err);
  run->AddWidth(20.75f, &err);
  Ref<_W_Numbering> number = _W_Numbering::New(nullptr, 2, &err);
  number->SetChar(run);
  EXPECT_EQ(number->width, 31);
  uint16_t buffer[8];
  EXPECT_EQ(number->toString(buffer, 3), 2);
  EXPECT_EQ(number->toString(buffer, 8), 5);
}

}  // namespace
}  // namespace zq
