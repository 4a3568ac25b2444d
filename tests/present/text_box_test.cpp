/*
 * Checks how a text box stores characters, fields, runs, links and ruler levels, without laying
 * any text out. Characters and fields are added first, and the runs over them are then either
 * given by hand or filled in by CheckParaInfo. Ranges are half-open throughout: a run from 0 to 4
 * covers characters 0 to 3. Calls report through a shared err, while lookups outside the known
 * data are expected to answer null, 0 or -1 instead of failing.
 */
#include "present/text/text_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zq {
namespace {

TEST(PresentTextBox, CharactersWidenTheTextWhenNeeded) {
  int err = 0;
  auto box = _PPT_TxBx::New7(nullptr, &err);
  box->Add_Char('A', &err);
  // Type 1 is the 8-bit form of the text and type 2 the 16-bit form.
  EXPECT_EQ(box->String()->Type(), 1);
  // 0x4E00 does not fit in 8 bits, so the stored 'A' has to be carried over into the wider form.
  box->Add_Char(0x4E00, &err);
  box->Add_Char('B', &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(box->String()->Type(), 2);
  ASSERT_EQ(box->Length(), 3);
  EXPECT_EQ(box->String()->GetAt(0), 'A');
  EXPECT_EQ(box->String()->GetAt(1), 0x4E00);
  EXPECT_EQ(box->String()->GetAt(2), 'B');

  // A whole string with a wide character widens an 8-bit text.
  auto other = _PPT_TxBx::New7(nullptr, &err);
  other->Add_Char('x', &err);
  // 0x00E9 is below 0x100, yet the text must still end up as type 2.
  const uint16_t units[] = {'y', 0x00E9};
  Ref<_STRING> s = _STRING::New(nullptr, units, 2, &err);
  other->Add_String(s.get(), &err);
  ASSERT_EQ(other->Length(), 3);
  EXPECT_EQ(other->String()->Type(), 2);
  EXPECT_EQ(other->String()->GetAt(2), 0x00E9);
}

TEST(PresentTextBox, FieldsHoldTheirPlaceInTheText) {
  int err = 0;
  auto box = _PPT_TxBx::New7(nullptr, &err);
  box->Add_Field(PPT_FIELD_SLIDE_NUMBER, &err);
  EXPECT_EQ(box->Length(), 1);
  // A field takes up one character, stored as '*', so later positions count it.
  EXPECT_EQ(box->String()->GetAt(0), '*');
  EXPECT_EQ(box->FieldAt(0), PPT_FIELD_SLIDE_NUMBER);
  box->Add_Char(' ', &err);
  box->Add_Field(PPT_FIELD_FOOTER, &err);
  // The characters so far are a field at 0, a space at 1 and a field at 2. Marking position 1 must
  // keep the footer at 2, so the fields stay ordered by position and not by when they were added.
  box->AddField(PPT_FIELD_HEADER, 1, &err);  // out of order, from a record
  EXPECT_EQ(box->FieldAt(1), PPT_FIELD_HEADER);
  EXPECT_EQ(box->FieldAt(2), PPT_FIELD_FOOTER);
  // 0 stands for no field at that position.
  EXPECT_EQ(box->FieldAt(3), 0);
  EXPECT_EQ(box->FieldCount(), 3);
}

TEST(PresentTextBox, DefaultRunsCoverTheText) {
  int err = 0;
  auto box = _PPT_TxBx::New(nullptr, &err);
  for (char c : std::string("abcdefghij")) box->Add_Char(static_cast<uint16_t>(c), &err);
  box->CheckParaInfo(&err);
  _PPT_StyleTxProp* runs = box->TextProp();
  ASSERT_EQ(runs->ParaCount(), 1);
  ASSERT_EQ(runs->CharCount(), 1);
  EXPECT_EQ(runs->Para(0)->first, 0);
  EXPECT_EQ(runs->Para(0)->end, 10);
  EXPECT_EQ(runs->Para(0)->level, 0);
  EXPECT_EQ(runs->Char(0)->end, 10);
  // A second call must leave the existing runs alone and not add another set.
  box->CheckParaInfo(&err);
  EXPECT_EQ(runs->ParaCount(), 1);

  auto empty = _PPT_TxBx::New(nullptr, &err);
  empty->CreateEmptyPara(&err);
  // An empty paragraph still needs a string object, of length 0, so that callers can ask for its
  // length.
  ASSERT_TRUE(empty->String());
  EXPECT_EQ(empty->Length(), 0);
  EXPECT_EQ(empty->TextProp()->ParaCount(), 1);
}

// Text without runs of its own gets a paragraph run for each paragraph, each ending after its
// mark, so that every paragraph takes its level's bullet and spacing.
TEST(PresentTextBox, DefaultRunsFollowTheParagraphMarks) {
  struct Case {
    const char* text;
    // First character and end of each paragraph, with the mark counted in. In "One\r" the mark is
    // character 3, so the run ends at 4, and a final mark does not open another, empty paragraph.
    std::vector<std::pair<int, int>> paras;
  } cases[] = {
      {"One\rTwo\rThree", {{0, 4}, {4, 8}, {8, 13}}},
      {"One\r", {{0, 4}}},
      {"\r\rx", {{0, 1}, {1, 2}, {2, 3}}},
      {"a\vb", {{0, 3}}},  // a line break within the paragraph
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int err = 0;
    auto box = _PPT_TxBx::New(nullptr, &err);
    for (const char* p = c.text; *p; ++p) box->Add_Char(static_cast<uint16_t>(*p), &err);
    box->CheckParaInfo(&err);
    ASSERT_EQ(err, 0);
    _PPT_StyleTxProp* runs = box->TextProp();
    // Stops the case on a wrong count, since the loop below indexes the expected list by run
    // number.
    ASSERT_EQ(runs->ParaCount(), static_cast<int>(c.paras.size()));
    for (int i = 0; i < runs->ParaCount(); ++i) {
      EXPECT_EQ(runs->Para(i)->first, c.paras[i].first);
      EXPECT_EQ(runs->Para(i)->end, c.paras[i].second);
      EXPECT_EQ(runs->Para(i)->level, 0);
    }
    // Paragraph marks do not split the characters: one run covers the whole text.
    ASSERT_EQ(runs->CharCount(), 1);
    EXPECT_EQ(runs->Char(0)->end, box->Length());
  }
}

TEST(PresentTextBox, RunRangesAreHeldInsideTheText) {
  int err = 0;
  auto runs = _PPT_StyleTxProp::New(nullptr, false, &err);
  // Files give runs one character past the text, negative starts and huge counts.
  runs->Add_Para97(0, 6, 0, {}, &err);
  runs->Add_Para97(-3, 2, 1, {}, &err);
  // 2 + INT32_MAX overflows an int, so the end cannot be found by plain addition.
  runs->Add_Char97(2, INT32_MAX, {}, &err);
  runs->Add_Char97(9, 4, {}, &err);
  // Both ends are held within 0-5. The run from -3 would end at -1 and becomes 0-0, and the one
  // from 9 becomes 5-5: runs outside the text are kept but empty.
  runs->ClampRuns(5);
  EXPECT_EQ(runs->Para(0)->end, 5);
  EXPECT_EQ(runs->Para(1)->first, 0);
  EXPECT_EQ(runs->Para(1)->end, 0);
  EXPECT_EQ(runs->Char(0)->first, 2);
  EXPECT_EQ(runs->Char(0)->end, 5);
  EXPECT_EQ(runs->Char(1)->first, 5);
  EXPECT_EQ(runs->Char(1)->end, 5);
}

TEST(PresentTextBox, RunStylesResolveOverTheMasterLevel) {
  int err = 0;
  auto box = _PPT_TxBx::New(nullptr, &err);
  auto style = _PPT_STYLE::New(nullptr, 1, &err);
  auto level = _PPT_STYLE_LEVEL::New(nullptr, 1, false, &err);
  level->chars->size = 2800;
  level->chars->font = 3;
  level->para->alignment = 1;
  style->SetLevel(level.get());
  box->SetStyle(style.get());
  EXPECT_EQ(box->StyleLevelItem(1), level.get());
  // Level 0 lies inside the table but was never set, so it is null like the levels outside it.
  EXPECT_EQ(box->StyleLevelItem(0), nullptr);
  EXPECT_EQ(box->StyleLevelItem(-1), nullptr);  // a level outside the table is absent
  EXPECT_EQ(box->StyleLevelItem(40), nullptr);

  // A .ppt run that states only its size; the rest comes from the master.
  const std::vector<uint8_t> cf = {0x00, 0x00, 0x02, 0x00, 18, 0};
  box->TextProp()->Add_Char97(0, 4, cf, &err);
  _PPT_CharItem* run = box->TextProp()->Char(0);
  // One scratch style serves all character runs of the table, so a result held in it lasts only
  // until the next run is resolved.
  _PPT_CHAR_STYLE* scratch = box->TextProp()->scratch_char.get();
  // The order matters: the master's values go into the scratch style first, then the run's own are
  // laid over them. Here the run's 1800 replaces the master's 2800, while font 3 stays.
  run->Update_MasterStyle(scratch, level->chars.get(), &err);
  _PPT_CHAR_STYLE* resolved = run->Update_Style(scratch, 0, &err);
  EXPECT_EQ(resolved->size, 1800);
  EXPECT_EQ(resolved->font, 3);
  // Without a master the scratch style starts from the defaults again.
  run->Update_MasterStyle(scratch, nullptr, &err);
  EXPECT_EQ(run->Update_Style(scratch, 0, &err)->font, -1);

  // An Open XML run answers its own style; one without a style the scratch one.
  auto own = _PPT_CHAR_STYLE_7::New(nullptr, &err);
  box->TextProp()->Add_Char(4, 2, own.get(), &err);
  box->TextProp()->Add_Char(6, 2, nullptr, &err);
  EXPECT_EQ(box->TextProp()->Char(1)->Update_Style(scratch, 0, &err), own.get());
  EXPECT_EQ(box->TextProp()->Char(2)->Update_Style(scratch, 0, &err), scratch);

  // A paragraph run with a cut record keeps what it read.
  const std::vector<uint8_t> pf = {0x00, 0x08, 0x00, 0x00, 2, 0, 0x00};
  box->TextProp()->Add_Para97(0, 4, 1, pf, &err);
  _PPT_PARA_STYLE* pscratch = box->TextProp()->scratch_para.get();
  _PPT_ParaItem* para = box->TextProp()->Para(0);
  para->Update_MasterStyle(pscratch, level->para.get(), &err);
  // The run's alignment of 2 wins over the level's 1, and the cut record raises no error.
  EXPECT_EQ(para->Update_Style(pscratch, 0, &err)->alignment, 2);
  EXPECT_EQ(err, 0);
}

TEST(PresentTextBox, HyperlinkRangesAndWidths) {
  int err = 0;
  auto box = _PPT_TxBx::New(nullptr, &err);
  box->AddInteract(9, 12, nullptr, &err);
  box->AddInteract(2, 6, nullptr, &err);
  ASSERT_EQ(box->InteractCount(), 2);
  EXPECT_EQ(box->Interact(0)->first, 2);  // kept in order
  // The query 5-8 shares only character 5 with the link 2-6, and that is enough for a match.
  EXPECT_EQ(box->QueryTxInteractive(5, 8)->first, 2);
  // 7-8 falls in the gap between the links 2-6 and 9-12.
  EXPECT_EQ(box->QueryTxInteractive(7, 8), nullptr);
  EXPECT_EQ(box->QueryTxInteractive(8, 5), nullptr);
  // A negative start is refused outright, although the range would reach character 2 of the first
  // link.
  EXPECT_EQ(box->QueryTxInteractive(-1, 3), nullptr);
  auto wide = _PPT_TxBx::New(nullptr, &err);
  wide->AddInteract(0, 20, nullptr, &err);
  // The link contains the whole query and neither of its ends lies inside it, so checking the ends
  // alone would miss it.
  EXPECT_NE(wide->QueryTxInteractive(5, 8), nullptr);

  for (int w : {10, 20, 30, 40}) box->widths.Add(static_cast<int16_t>(w), &err);
  // Characters 1 and 2: 20 + 30 = 50, with the end left out.
  EXPECT_EQ(box->CharWidths(1, 3), 50);
  EXPECT_EQ(box->CharWidths(0, 5), 0);  // not all widths known
  EXPECT_EQ(box->CharWidths(3, 3), 0);
  EXPECT_EQ(box->CharWidths(-1, 2), 0);
}

TEST(PresentTextBox, RulerLevels) {
  int err = 0;
  auto runs = _PPT_StyleTxProp::New(nullptr, false, &err);
  EXPECT_EQ(runs->default_tab, 1152);
  runs->SetLevelMargin(2, 288);
  // Level 9 is outside the ruler, so the value is dropped and reads back as -1.
  runs->SetLevelIndent(9, 10);
  EXPECT_EQ(runs->LevelMargin(2), 288);
  EXPECT_EQ(runs->LevelIndent(9), -1);
  runs->AllocLevels(6);  // refused: the ruler stays
  EXPECT_EQ(runs->LevelMargin(2), 288);
  // An accepted count starts a new ruler. With two levels, 0 and 1, the old margin of level 2 is
  // gone.
  runs->AllocLevels(2);
  EXPECT_EQ(runs->LevelCount(), 2);
  EXPECT_EQ(runs->LevelMargin(2), -1);
  runs->SetLevelMargin(1, 100);
  EXPECT_EQ(runs->LevelMargin(1), 100);
}

TEST(PresentTextBox, ShortageLeavesTheTextAsItWas) {
  int err = 0;
  auto box = _PPT_TxBx::New7(nullptr, &err);
  box->Add_Char('a', &err);
  box->Add_Char('b', &err);
  _STRING* before = box->String();
  int failures = 0;
  // Each round lets the failure come one allocation later, until the append gets through. If four
  // rounds are not enough, err is still set after the loop and the test fails.
  for (int n = 1; n < 5; ++n) {
    testing::FailAllocationAfter(n);
    err = 0;
    box->Add_Char(0x4E00, &err);
    // Turned off before the checks, so that their own allocations are not made to fail.
    testing::FailAllocationAfter(0);
    if (err == 0) break;
    ++failures;
    EXPECT_EQ(err, ERR_NO_MEMORY);
    // The same pointer shows that the old string was kept and not replaced by an equal copy.
    EXPECT_EQ(box->String(), before);
    EXPECT_EQ(box->Length(), 2);
    EXPECT_EQ(box->String()->Type(), 1);
  }
  // Guards against a test that passes without a single allocation having failed.
  EXPECT_GT(failures, 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(box->Length(), 3);
}

}  // namespace
}  // namespace zq
