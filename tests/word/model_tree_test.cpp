// Word model: stories, runs, paragraph slices, lines and nested tables.
#include <gtest/gtest.h>

#include <vector>
#include "base/platform/memory.h"

#include "model_fixture.h"

namespace zq {
namespace {

using testing_support::AddRun;
using testing_support::DocSource;
using testing_support::TestLine;
using testing_support::TextOf;

// The members' order matters: source is declared before doc, so it is destroyed after the document
// that was given its address. The main pointer is borrowed from doc and is dead once doc is reset.
struct Doc {
  DocSource source;
  Owned<_W_DOCUMENT> doc;
  _W_TEXT_AREA* main = nullptr;
  Doc() {
    int err = ERR_OK;
    doc = _W_DOCUMENT::New(nullptr, &source, &err);
    main = doc->Story(kStoryMain);
  }
  _W_TEXT_PARA* AddPara(int cp) {
    int err = ERR_OK;
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
    para->first_cp = cp;
    main->AppendPara(para.get());
    // The local Ref ends here, so the returned pointer is good only as long as the story keeps the
    // paragraph.
    return para.get();
  }
};

TEST(WordTree, ParagraphsShareARunAndSurviveEachOther) {
  Doc d;
  // "One\rTwo\r" in one run, split between two paragraphs.
  _W_TEXT_CHAR* run = AddRun(d.main, d.doc->BaseCStyle(), "One\rTwo\r", 0);
  _W_TEXT_PARA* one = d.AddPara(0);
  // The end offset is exclusive, so 0 to 4 covers "One\r", and the next paragraph starts at 4. An
  // end of -1 means the rest of the run.
  one->AssignText(run, 0, 4);
  _W_TEXT_PARA* two = d.AddPara(4);
  two->AssignText(run, 4, -1);
  EXPECT_EQ(TextOf(one), "One\r");
  EXPECT_EQ(TextOf(two), "Two\r");
  EXPECT_EQ(one->Length(), 4);
  EXPECT_EQ(two->end_cp, 8);
  EXPECT_EQ(two->CharAt(0), 'T');
  // Indexes are relative to the paragraph. Its four characters are 0 to 3, so 4 and -1 both fall
  // outside and read as 0 instead of reaching into the shared run.
  EXPECT_EQ(two->CharAt(4), 0);
  EXPECT_EQ(two->CharAt(-1), 0);
  EXPECT_TRUE(one->IsLinkChar());
  // This index counts within the run, not the paragraph: 7 is the final "\r" of all eight
  // characters.
  EXPECT_TRUE(two->IsEndCharacter(run, 7));
  EXPECT_EQ(run->RefCount(), 3);  // the story and both paragraphs

  // Only this paragraph's hold on the run goes, taking the count from 3 to 2. The text stays whole
  // for the other paragraph.
  one->DeleteChars();
  EXPECT_EQ(run->RefCount(), 2);
  EXPECT_EQ(TextOf(two), "Two\r");
}

TEST(WordTree, SliceOverSeveralRunsSkipsNonTextRuns) {
  Doc d;
  int err = ERR_OK;
  _W_TEXT_CHAR* a = AddRun(d.main, d.doc->BaseCStyle(), "ab", 0);
  // The bookmark shares CP 2 with the field because it has no characters of its own. The field
  // takes one, so the next text run starts at 3.
  Ref<_W_BMK_CHAR> mark = _W_BMK_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(d.doc->BaseCStyle()), 2,
                                           _STRING::New(nullptr, kStrUnicode, &err), &err);
  d.main->AppendRun(mark.get());
  Ref<_W_SPEC_CHAR> field = _W_SPEC_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(d.doc->BaseCStyle()), 2, &err);
  field->CreateStr(kStrUnicode, &err);
  field->AddChar(kSpecFieldBegin, &err);
  d.main->AppendRun(field.get());
  _W_TEXT_CHAR* b = AddRun(d.main, d.doc->BaseCStyle(), "cd\r", 3);

  _W_TEXT_PARA* para = d.AddPara(0);
  para->AssignText(a, 0, -1);
  para->AssignText(b, 0, -1);  // takes the bookmark and field runs between
  // The length counts the field character, 2 + 0 + 1 + 3 = 6, although TextOf leaves it out and
  // shows five characters.
  EXPECT_EQ(para->Length(), 6);
  EXPECT_EQ(para->end_cp, 6);
  EXPECT_EQ(TextOf(para), "abcd\r");
  EXPECT_EQ(mark->RefCount(), 3);  // this test, the story and the paragraph
  EXPECT_EQ(field->RefCount(), 3);
  EXPECT_EQ(a->NextChar(1), kSpecFieldBegin);  // the bookmark holds no characters
  EXPECT_EQ(b->PrevChar(0), kSpecFieldBegin);

  // Counting again from the runs must agree with the length that the two AssignText calls built
  // up.
  para->UpdateLength();
  EXPECT_EQ(para->Length(), 6);
  EXPECT_EQ(para->CharAt(2), kSpecFieldBegin);
}

TEST(WordTree, EmptyParagraphAndPageBreakAtTheEnd) {
  Doc d;
  int err = ERR_OK;
  Ref<_W_TEXT_PARA> empty = _W_TEXT_PARA::NewEmpty(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()),
                                                   Ref<_W_CHAR_STYLE>(d.doc->BaseCStyle()), &err);
  ASSERT_EQ(err, ERR_OK);
  // An empty paragraph still has length 1: its single character is the paragraph mark, held in a
  // run with no CP.
  EXPECT_EQ(empty->Length(), 1);
  EXPECT_TRUE(empty->IsEmptyChar());
  EXPECT_EQ(empty->FirstRun()->cp, -1);
  EXPECT_EQ(empty->LastChar(), kCharParaMark);

  _W_TEXT_CHAR* run = AddRun(d.main, d.doc->BaseCStyle(), "x\x0c", 0);
  _W_TEXT_PARA* para = d.AddPara(0);
  para->AssignText(run, 0, -1);
  // The form feed is the paragraph's last character before this call. Afterwards that position
  // reads as a paragraph mark, so the paragraph still ends in one.
  para->CleanEndPageBreak();
  EXPECT_EQ(para->LastChar(), kCharParaMark);
}

TEST(WordTree, BreakRunSplitsOnlyRunsNoParagraphHolds) {
  Doc d;
  int err = ERR_OK;
  _W_TEXT_CHAR* run = AddRun(d.main, d.doc->BaseCStyle(), "abcdef", 7);
  // The widths 1, 2 and 4 belong to the first three characters. Cutting at 2 leaves the run with 1
  // + 2 = 3.
  run->AddWidth(1, &err);
  run->AddWidth(2, &err);
  run->AddWidth(4, &err);
  _W_BASE_CHAR* tail = d.main->BreakRun(run, 2, &err, false);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_NE(tail, run);
  EXPECT_EQ(run->Length(), 2);
  EXPECT_EQ(tail->Length(), 4);
  EXPECT_EQ(tail->CharAt(0), 'c');
  // The tail is not given the CP that could be worked out, 7 + 2 = 9. Code that reads cp must be
  // ready for -1 after a split.
  EXPECT_EQ(tail->cp, -1);
  EXPECT_EQ(d.main->LastRun(), tail);
  EXPECT_FLOAT_EQ(run->Widths(), 3);  // the widths of the cut characters go with them
  // A cut at 0 would leave nothing in front, so the run itself comes back as the tail.
  EXPECT_EQ(d.main->BreakRun(run, 0, &err, false), run);

  _W_TEXT_PARA* para = d.AddPara(7);
  para->AssignText(run, 0, -1);
  // A paragraph's slice holds offsets into this run, so the split is refused. The same pointer
  // comes back as for a cut at 0, so err has to be checked to learn of the refusal.
  EXPECT_EQ(d.main->BreakRun(run, 1, &err, false), run);
  EXPECT_EQ(err, ERR_FAILED);
}

TEST(WordTree, CopiesOfRuns) {
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> props = _W_CHAR_STYLE::New(nullptr, &err);
  Ref<_W_TEXT_CHAR> text = _W_TEXT_CHAR::NewEmpty(nullptr, props, &err, kStrBytes);
  for (char c : std::string("hello")) text->AddChar(c, &err);
  // The range 1 to 3 excludes its end and copies "el". The base class factory picks the run type
  // from its source, and the copy keeps the byte string form.
  Ref<_W_BASE_CHAR> part = _W_BASE_CHAR::New(nullptr, text.get(), 1, 3, &err);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->Type(), kRunText);
  EXPECT_EQ(part->Length(), 2);
  EXPECT_EQ(part->CharAt(0), 'e');
  EXPECT_EQ(part->Text()->Type(), _TEXT_STR::kAscii);

  Ref<_W_BMK_CHAR> mark = _W_BMK_CHAR::New(nullptr, props, 0, nullptr, &err);
  // A bookmark run cannot be copied through this factory. The caller gets a null result along with
  // ERR_FAILED.
  EXPECT_FALSE(_W_BASE_CHAR::New(nullptr, mark.get(), 0, -1, &err));
  EXPECT_EQ(err, ERR_FAILED);

  Ref<_W_TAB_CHAR> tab = _W_TAB_CHAR::New(nullptr, props, 3, &err);
  tab->tab = {2, 1, 3};
  Ref<_W_TAB_CHAR> copy = _W_TAB_CHAR::New(nullptr, *tab, &err);
  EXPECT_EQ(copy->tab.leader, 3);
  EXPECT_EQ(copy->CharAt(0), kCharTab);
  EXPECT_FALSE(copy->IsComplateAlign());
  copy->Set_ComplateAligned();
  EXPECT_TRUE(copy->IsComplateAlign());
}

TEST(WordTree, LinesKeepRunningTopsAndCutAtAHeight) {
  Doc d;
  _W_TEXT_PARA* para = d.AddPara(0);
  EXPECT_EQ(para->GetLineInfo(0), nullptr);
  EXPECT_EQ(para->LinePos(nullptr), -1);
  // Heights add up, 10 + 20 + 30 = 60, while the width is that of the widest line, 30 * 2 = 60,
  // and not the sum of 120.
  for (int h : {10, 20, 30}) para->AddLine(TestLine::New(h, h * 2));
  EXPECT_EQ(para->height, 60);
  EXPECT_EQ(para->Width(), 60);
  _W_LINE_REC* second = para->Line()->Next();
  EXPECT_EQ(para->LinePos(second), 10);
  // The tops are 0, 10 and 30. When no top reaches the asked height, as with 1000, the last line
  // is the answer rather than null.
  EXPECT_EQ(para->GetLineInfo(5), second);  // first line whose top reaches 5
  EXPECT_EQ(para->GetLineInfo(1000), para->LastLine());
  EXPECT_EQ(para->GetEndLineInfo(15), second);  // the line 15 falls in

  // The third line starts at 30, so it goes, and the second, which ends exactly at 30, stays.
  para->DeleteLines(30);
  EXPECT_EQ(para->height, 30);
  EXPECT_EQ(para->LastLine(), second);
  // A line added after a cut gets its top from the height that is left, 30, not from the deleted
  // line's old end.
  para->AddLine(TestLine::New(5));
  EXPECT_EQ(para->LastLine()->Top(), 30);
  para->CleanLines();
  EXPECT_EQ(para->Line(), nullptr);
  EXPECT_EQ(para->height, 0);
}

TEST(WordTree, LinePositionsCountTheSpaceBefore) {
  Doc d;
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> spaced = _W_PARA_STYLE::New(nullptr, &err);
  spaced->dyaBefore = 240;  // 100 document units
  _W_TEXT_PARA* first = d.AddPara(0);
  _W_TEXT_PARA* para = d.AddPara(1);
  para->SetParaStyle(spaced);
  for (int h : {10, 20}) para->AddLine(TestLine::New(h));
  EXPECT_EQ(para->LinePos(para->Line()), 0);
  // The first line answers 0 without the space before it, but later lines include that space: 100
  // + 10 = 110.
  EXPECT_EQ(para->LinePos(para->LastLine()), 110);
  // Taking off the space leaves 115 - 100 = 15. The second line runs from 10 to 30 and so crosses
  // the limit, which removes it.
  para->DeleteLines(115);  // the space before comes off first: line one ends at 10
  EXPECT_EQ(para->LastLine(), para->Line());
  EXPECT_EQ(first->LinePos(para->Line()), -1);

  spaced->grfPap |= kPapDyaBeforeAuto;
  EXPECT_EQ(_W_PARA_STYLE::dyaBeforeOf(first, spaced.get()), 0);  // auto at the top of the story
  // The result depends on the paragraph's place as well as its style: the same record gives 0 for
  // the first paragraph and 100 for one that follows another.
  EXPECT_EQ(_W_PARA_STYLE::dyaBeforeOf(para, spaced.get()), 100);
}

TEST(WordTree, ParaHeightSumsParts) {
  Doc d;
  _W_TEXT_PARA* a = d.AddPara(0);
  _W_TEXT_PARA* b = d.AddPara(1);
  _W_TEXT_PARA* c = d.AddPara(2);
  a->height = 100;
  // A height of -1 must add nothing to a sum rather than take one away.
  b->height = -1;
  c->height = 50;
  // The second argument is skipped from the first paragraph, and a last argument of -1 takes the
  // last one whole: (100 - 30) + 50 = 120. With 20 only that much of the last counts, giving 90.
  EXPECT_EQ(Para_Height(a, 30, c, -1), 120);
  EXPECT_EQ(Para_Height(a, 30, c, 20), 90);
  // An offset beyond the paragraph's height is held at 0 instead of giving -100.
  EXPECT_EQ(Para_Height(a, 200, a, -1), 0);
}

TEST(WordTree, ContentHeightLeavesOutTheEmptyParagraphsThatCloseTheChain) {
  Doc d;
  // "Text\r\r\rMore\r\r": text, two empty, text, empty; each empty paragraph 40 high.
  _W_TEXT_CHAR* run = AddRun(d.main, d.doc->BaseCStyle(), "Text\r\r\rMore\r\r", 0);
  // Each entry gives the start and end offsets in the run, then the height. The run starts at CP
  // 0, so the start offset serves as the paragraph's CP too.
  const int bounds[][3] = {{0, 5, 100}, {5, 6, 40}, {6, 7, 40}, {7, 12, 60}, {12, 13, 40}};
  _W_TEXT_PARA* p[5];
  for (int i = 0; i < 5; ++i) {
    p[i] = d.AddPara(bounds[i][0]);
    p[i]->AssignText(run, bounds[i][0], bounds[i][1]);
    p[i]->height = bounds[i][2];
  }
  struct Case {
    int first, last;  // last -1: to the chain's end
    int height;
  } cases[] = {
      {0, 2, 100},   // both closing empty paragraphs are left out
      {0, 4, 240},   // an empty paragraph between texts counts
      {0, -1, 240},  // to the end of the chain
      {1, 2, 40},    // the first paragraph always counts
      {3, 3, 60},
  };
  // For the whole chain the sum is 100 + 40 + 40 + 60 = 240, and the closing 40 is dropped. From 1
  // to 2, both are empty, yet the first still gives 40.
  for (const Case& c : cases)
    EXPECT_EQ(ContentHeight(p[c.first], c.last < 0 ? nullptr : p[c.last]), c.height)
        << c.first << ".." << c.last;
  EXPECT_EQ(ContentHeight(nullptr, nullptr), 0);
}

// A row of `cells` cells 1000 twips wide, each holding one paragraph.
Ref<_W_TABLE_PARA> MakeRow(_W_DOCUMENT* doc, int cells, int cp) {
  int err = ERR_OK;
  Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err);
  // A row needs one boundary more than it has cells: three cells take 0, 1000, 2000 and 3000.
  for (int i = 0; i <= cells; ++i) table->SetDxaCenter(i, i * 1000, &err);
  table->AllocTableInfo(cells, &err);
  for (int i = 0; i <= cells; ++i) table->SetDxaCenter(i, i * 1000, &err);
  Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
  props->grfPap |= kPapTtp | kPapInTable;
  props->SetTableStyle(doc->InternTable(table.get()));
  // The properties are complete before they are interned, because rows with equal properties share
  // one record. A later change to it would show in all of them.
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(nullptr, doc->InternPara(props.get()), &err);
  for (int i = 0; i < cells; ++i) {
    Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(nullptr, &err);
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, &err);
    para->first_cp = cp + i;
    cell->AppendPara(para.get());
    row->AppendCell(cell.get());
  }
  // Numbering comes last, when every cell is in the row, since a cell's column depends on the
  // cells before it.
  row->SetCellPara();
  return row;
}

TEST(WordTree, ChainDeleteLinesCutsTheFirstNodeAndEmptiesTheRest) {
  for (const bool keep_rows : {false, true}) {
    Doc d;
    _W_TEXT_PARA* a = d.AddPara(0);
    Ref<_W_TABLE_PARA> row = MakeRow(d.doc.get(), 2, 10);
    d.main->AppendPara(row.get());
    _W_TEXT_PARA* b = d.AddPara(20);
    _W_TEXT_PARA* after = d.AddPara(30);
    for (_W_TEXT_PARA* p : {a, b, after})
      for (int h : {10, 20, 30}) p->AddLine(TestLine::New(h));
    row->height = 50;
    // The limit of 30 applies only within the first paragraph. Everything after it, up to and
    // including b, is emptied, and keep_rows decides only whether the row between them keeps its
    // height of 50.
    _W_BASE_PARA::DeleteLines(a, 30, b, keep_rows);
    EXPECT_EQ(a->LastLine(), a->Line()->Next());  // the lines above 30 stay: 0..10 and 10..30
    EXPECT_EQ(a->height, 30);
    EXPECT_EQ(b->Line(), nullptr);
    EXPECT_EQ(b->height, 0);
    EXPECT_EQ(row->height, keep_rows ? 50 : 0);
    EXPECT_NE(after->LastLine(), after->Line());  // past the last node nothing changes
  }
}

TEST(WordTree, RowsNumberCellsAndFindTheirBlock) {
  Doc d;
  int err = ERR_OK;
  Ref<_W_TABLE_PARA> row = MakeRow(d.doc.get(), 3, 10);
  Ref<_W_TABLE_PARA> row2 = MakeRow(d.doc.get(), 3, 20);
  d.main->AppendPara(row.get());
  d.main->AppendPara(row2.get());
  EXPECT_EQ(row->first_cp, 10);
  EXPECT_EQ(row->ItcMac(), 3);
  EXPECT_EQ(row->Width(), 3000);
  EXPECT_EQ(row->ParaStyle(), row2->ParaStyle());  // interned

  _W_CELL_PARA* last = row->EndCell();
  EXPECT_EQ(last->column, 2);
  EXPECT_TRUE(row->isLast(last));
  // A cell is found only by its exact left boundary. 1000 is where the second cell starts, whereas
  // 1500 lies inside it and finds nothing.
  EXPECT_EQ(row->CellPara_DxaCenterAt(1000), row->BeginCell()->NextCell());
  EXPECT_EQ(row->CellPara_DxaCenterAt(1500), nullptr);
  EXPECT_EQ(last->CellWidth(row->TableStyle()), 1000);
  EXPECT_EQ(_W_CELL_PARA::CellCount(row->BeginCell(), nullptr), 3);

  EXPECT_TRUE(row->IsRowTop());
  EXPECT_FALSE(row->IsRowBottom());
  EXPECT_EQ(row2->PrevTablePara(), row.get());
  EXPECT_TRUE(row2->IsRowBottom());

  // The first cell spans two columns: the cells after it shift, the one past the grid ends.
  Ref<_W_TC> merged = _W_TC::New(nullptr, &err);
  // The merged flag sits on the cell that is swallowed, not on the one that grows. So the plain
  // cell before it gets span 2 and the flagged cell span 0.
  merged->f.fMerged = 1;
  Ref<_W_TC> plain = _W_TC::New(nullptr, &err);
  _W_CELL_PARA* c0 = row->BeginCell();
  c0->SetTC(plain);
  c0->NextCell()->SetTC(merged);
  c0->CalcColSpan();
  c0->NextCell()->CalcColSpan();
  EXPECT_EQ(c0->span, 2);
  EXPECT_EQ(c0->NextCell()->span, 0);
  // With spans of 2 and 1 the cells start at columns 0 and 2, which pushes the last cell to column
  // 3. The grid has only columns 0 to 2, so that cell counts as empty.
  c0->NextCell()->span = 1;
  row->SetCellPara();
  EXPECT_EQ(c0->NextCell()->column, 2);
  EXPECT_TRUE(_W_TABLE_PARA::IsCellEmpty(last));
}

TEST(WordTree, DeepNestingIsFreedWithoutRecursion) {
  // Far deeper than any limit a reader allows: teardown must not use the stack per level.
  int err = ERR_OK;
  DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  Ref<_W_TABLE_PARA> outer = MakeRow(doc.get(), 1, 0);
  _W_TABLE_PARA* row = outer.get();
  for (int depth = 0; depth < 100000; ++depth) {
    Ref<_W_TABLE_PARA> inner = MakeRow(doc.get(), 1, 0);
    row->BeginCell()->AppendPara(inner.get());
    // The raw pointer stays good after inner goes out of scope because the enclosing cell now
    // holds the row.
    row = inner.get();
  }
  doc->Story(kStoryMain)->AppendPara(outer.get());
  // The test lets go of its own reference first. Otherwise the nest would outlive the document,
  // and its teardown would not be what is tested on the next line.
  outer = nullptr;
  doc = nullptr;  // frees the story and the whole nest
  SUCCEED();
}

TEST(WordTree, ARowHeldElsewhereKeepsItsCells) {
  Doc d;
  Ref<_W_TABLE_PARA> row = MakeRow(d.doc.get(), 2, 0);
  d.main->AppendPara(row.get());
  // The document goes while the test still holds the row, so the row and its cells must survive.
  // From here on d.main points to a story that is gone.
  d.doc = nullptr;
  ASSERT_NE(row->BeginCell(), nullptr);
  EXPECT_EQ(row->BeginCell()->NextCell()->column, 1);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Builds a document with a paragraph, a run, a section and an interned table row; answers the
// first failing status.
int BuildSmallDocument() {
  int err = ERR_OK;
  testing_support::DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  // Each status is checked before the new object is used, so a failed allocation ends the build at
  // that step and its code reaches the caller unchanged.
  if (err) return err;
  Ref<_W_TEXT_CHAR> run =
      _W_TEXT_CHAR::NewEmpty(nullptr, Ref<_W_CHAR_STYLE>(doc->BaseCStyle()), &err, kStrUnicode);
  if (err) return err;
  for (char c : std::string("Hello\r")) {
    run->AddChar(c, &err);
    if (err) return err;
  }
  doc->Story(kStoryMain)->AppendRun(run.get());
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
  if (err) return err;
  para->AssignText(run.get(), 0, -1);
  doc->Story(kStoryMain)->AppendPara(para.get());
  Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err);
  if (err) return err;
  table->InsertCell(0, 2, 500, &err);
  if (err) return err;
  Ref<_W_SEC_SHEET> section = _W_SEC_SHEET::New(nullptr, &err);
  if (err) return err;
  doc->AddSection(section, &err);
  return err;
}

TEST(WordTree, BuildingUnderAllocationFailuresReportsAndFreesCleanly) {
  int failures = 0;
  // Each pass moves the failure one allocation further on, until a build gets through without
  // meeting it. That walks the failure through the steps of the build in turn.
  for (int n = 1; n < 200; ++n) {
    testing::FailAllocationAfter(n);
    const int status = BuildSmallDocument();
    // The failure is switched off before any check runs, since the test framework may allocate
    // memory of its own.
    testing::FailAllocationAfter(0);
    if (status == ERR_OK) break;
    EXPECT_EQ(status, ERR_NO_MEMORY) << n;
    ++failures;
  }
  // If the failures were never triggered, the first pass would succeed and the loop would prove
  // nothing. This count guards against that.
  EXPECT_GT(failures, 10);
  EXPECT_EQ(BuildSmallDocument(), ERR_OK);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(WordTree, VerticalMergesFindTheirTopAndEnd) {
  Doc d;
  int err = ERR_OK;
  Ref<_W_TC> restart = _W_TC::New(nullptr, &err);
  // The top cell of a merge carries both flags, and a cell that continues it carries fVertMerge
  // alone.
  restart->f.fVertMerge = restart->f.fVertRestart = 1;
  Ref<_W_TC> cont = _W_TC::New(nullptr, &err);
  cont->f.fVertMerge = 1;
  // Column 0: a merge over rows 0-2; column 1: a restart in row 3 that nothing continues.
  std::vector<_W_TABLE_PARA*> rows;
  for (int r = 0; r < 4; ++r) {
    Ref<_W_TABLE_PARA> row = MakeRow(d.doc.get(), 2, r * 10);
    d.main->AppendPara(row.get());
    rows.push_back(row.get());
  }
  rows[0]->BeginCell()->SetTC(restart);
  rows[1]->BeginCell()->SetTC(cont);
  rows[2]->BeginCell()->SetTC(cont);
  rows[3]->EndCell()->SetTC(restart);

  // The search climbs through rows 2 and 1, which only continue the merge, and stops at the
  // restart in row 0.
  EXPECT_EQ(rows[2]->VertTopCell(rows[2]->BeginCell()), rows[0]->BeginCell());
  EXPECT_EQ(rows[1]->VertTopCell(rows[1]->BeginCell()), rows[0]->BeginCell());  // from the cache path too
  EXPECT_EQ(rows[0]->VertTopCell(rows[0]->BeginCell()), rows[0]->BeginCell());
  // The question is whether the row below carries the merge on, so rows 0 and 1 answer yes and row
  // 2, its last, answers no.
  EXPECT_TRUE(rows[0]->IsMergeContinued(rows[0]->BeginCell()));
  EXPECT_TRUE(rows[1]->IsMergeContinued(rows[1]->BeginCell()));
  EXPECT_FALSE(rows[2]->IsMergeContinued(rows[2]->BeginCell()));
  EXPECT_FALSE(rows[3]->IsMergeContinued(rows[3]->EndCell()));  // a one-row merge is a plain cell
  // A cell outside any merge is its own top, so callers get a cell back here rather than null.
  EXPECT_EQ(rows[3]->VertTopCell(rows[3]->BeginCell()), rows[3]->BeginCell());
}

TEST(WordTree, LongMergesClimbWithoutRecursion) {
  Doc d;
  int err = ERR_OK;
  Ref<_W_TC> restart = _W_TC::New(nullptr, &err);
  restart->f.fVertMerge = restart->f.fVertRestart = 1;
  Ref<_W_TC> cont = _W_TC::New(nullptr, &err);
  cont->f.fVertMerge = 1;
  _W_TABLE_PARA* first = nullptr;
  _W_TABLE_PARA* last = nullptr;
  for (int r = 0; r < 20000; ++r) {
    Ref<_W_TABLE_PARA> row = MakeRow(d.doc.get(), 1, r);
    // All the continuing rows share one descriptor, so the last row has to climb 19999 rows to
    // reach the restart.
    row->BeginCell()->SetTC(r == 0 ? restart : cont);
    d.main->AppendPara(row.get());
    if (!first) first = row.get();
    last = row.get();
  }
  EXPECT_EQ(last->VertTopCell(last->BeginCell()), first->BeginCell());
}

}  // namespace
}  // namespace zq
