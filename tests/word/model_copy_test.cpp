// Deep copies of paragraphs, rows and chains into a destination story.
#include "word/model/para_copy.h"

#include <gtest/gtest.h>

#include "model_fixture.h"

namespace zq {
namespace {

using testing_support::AddRun;
using testing_support::DocSource;
using testing_support::TextOf;

// Sets up a document whose main story holds the source paragraphs, and a separate text area that
// receives the copies. The test keeps its own reference to that area, so it can drop the document
// and still read what was copied.
struct CopyTest : ::testing::Test {
  CopyTest() {
    int err = ERR_OK;
    doc = _W_DOCUMENT::New(nullptr, &source, &err);
    main = doc->Story(kStoryMain);
    target = _W_TEXT_AREA::New(nullptr, kStoryTextBoxes, &err);
  }
  // Builds a paragraph over existing runs: from offset `from` in `run` up to, but not including,
  // offset `to` in `last`. With two runs, the first is taken to its end (-1) and the last from 0.
  // The paragraph joins the cell's chain if one is given, else the main story's; that chain keeps
  // the returned plain pointer alive.
  _W_TEXT_PARA* Para(_W_BASE_CHAR* run, int from, _W_BASE_CHAR* last, int to, _W_CELL_PARA* cell = nullptr) {
    int err = ERR_OK;
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
    para->AssignText(run, from, run == last ? to : -1);
    if (run != last) para->AssignText(last, 0, to);
    cell ? cell->AppendPara(para.get()) : main->AppendPara(para.get());
    return para.get();
  }

  // Members are destroyed in reverse order, so `source`, whose address `doc` was built with, must
  // stay declared before it.
  DocSource source;
  Owned<_W_DOCUMENT> doc;
  _W_TEXT_AREA* main = nullptr;
  Ref<_W_TEXT_AREA> target;
};

TEST_F(CopyTest, AParagraphCopiesOnlyTheCharactersOfItsSlice) {
  int err = ERR_OK;
  // "xxOne" | bookmark | " two\rTail": the paragraph is "One two\r".
  _W_TEXT_CHAR* head = AddRun(main, doc->BaseCStyle(), "xxOne", 0);
  Ref<_W_BMK_CHAR> mark = _W_BMK_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(doc->BaseCStyle()), 5, nullptr, &err);
  main->AppendRun(mark.get());
  _W_TEXT_CHAR* tail = AddRun(main, doc->BaseCStyle(), " two\rTail", 5);
  // Offset 2 skips "xx" and the end at 5 stops just after the mark, so "Tail" stays outside
  // although it shares the run.
  _W_TEXT_PARA* source = Para(head, 2, tail, 5);
  ASSERT_EQ(TextOf(source), "One two\r");

  Ref<_W_TEXT_PARA> copy = WCopyTextPara(nullptr, *source, target.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(TextOf(copy.get()), "One two\r");
  EXPECT_EQ(copy->ParaStyle(), source->ParaStyle());
  EXPECT_EQ(copy->FirstOffset(), 0);
  // The source run is 5 long and the slice starts at 2, which leaves 5 - 2 = 3 characters.
  EXPECT_EQ(copy->FirstRun()->Length(), 3) << "only the characters inside the slice";
  EXPECT_EQ(copy->FirstRun()->Next(), copy->LastRun()) << "the bookmark is left out";
  EXPECT_EQ(copy->FirstRun()->cp, -1);
  EXPECT_EQ(target->FirstRun(), copy->FirstRun()) << "the destination story owns the copies";

  // The copy outlives its source's document.
  doc = nullptr;
  EXPECT_EQ(TextOf(copy.get()), "One two\r");
}

TEST_F(CopyTest, ChainsCopyRowsCellsAndNestedTables) {
  int err = ERR_OK;
  // One 12-character run serves four paragraphs of three characters each: 0-3, 3-6, 6-9 and 9-12.
  _W_TEXT_CHAR* text = AddRun(main, doc->BaseCStyle(), "Aa\rBb\rCc\rDd\r", 0);
  _W_TEXT_PARA* before = Para(text, 0, text, 3);
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
  Ref<_W_TC> tc = _W_TC::New(nullptr, &err);
  Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(nullptr, &err);
  cell->SetTC(tc);
  row->AppendCell(cell.get());
  Para(text, 3, text, 6, cell.get());
  // A row nested in the cell, holding "Cc".
  Ref<_W_TABLE_PARA> inner = _W_TABLE_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
  Ref<_W_CELL_PARA> inner_cell = _W_CELL_PARA::New(nullptr, &err);
  inner->AppendCell(inner_cell.get());
  Para(text, 6, text, 9, inner_cell.get());
  // Appended after "Bb", so the nested row is the cell's last paragraph, where the checks below
  // look for its copy.
  cell->AppendPara(inner.get());
  main->AppendPara(row.get());
  _W_TEXT_PARA* after = Para(text, 9, text, 12);

  // Both ends are included: the copy runs from `before` through the row to `after`, and the first
  // copied node is returned.
  _W_BASE_PARA* first = WCopyParas(nullptr, before, after, target.get(), nullptr, &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(first, target->FirstPara());
  ASSERT_EQ(first->Type(), kParaText);
  EXPECT_EQ(TextOf(static_cast<_W_TEXT_PARA*>(first)), "Aa\r");
  ASSERT_NE(first->Next(), nullptr);
  ASSERT_EQ(first->Next()->Type(), kParaRow);
  auto* row_copy = static_cast<_W_TABLE_PARA*>(first->Next());
  EXPECT_NE(row_copy, row.get());
  _W_CELL_PARA* cell_copy = row_copy->BeginCell();
  ASSERT_NE(cell_copy, nullptr);
  EXPECT_EQ(cell_copy->TC(), tc.get()) << "the descriptor is shared";
  EXPECT_EQ(TextOf(static_cast<_W_TEXT_PARA*>(cell_copy->FirstPara())), "Bb\r");
  ASSERT_EQ(cell_copy->LastPara()->Type(), kParaRow);
  auto* inner_copy = static_cast<_W_TABLE_PARA*>(cell_copy->LastPara());
  EXPECT_NE(inner_copy, inner.get());
  EXPECT_EQ(TextOf(static_cast<_W_TEXT_PARA*>(inner_copy->BeginCell()->FirstPara())), "Cc\r");
  ASSERT_EQ(target->LastPara()->Type(), kParaText);
  EXPECT_EQ(TextOf(static_cast<_W_TEXT_PARA*>(target->LastPara())), "Dd\r");

  // Errors: no first node; a cell is no chain member.
  EXPECT_EQ(WCopyParas(nullptr, nullptr, nullptr, target.get(), nullptr, &err), nullptr);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  WCopyParas(nullptr, cell.get(), cell.get(), target.get(), nullptr, &err);
  // The previous call left ERR_BAD_ARGUMENT in `err`, so this value can only come from the second
  // call.
  EXPECT_EQ(err, ERR_FAILED);
}

TEST_F(CopyTest, TablesNestedPastTheLimitAreRefused) {
  // The copy walks nested tables on the stack, so it stops where the readers' limit stands.
  int err = ERR_OK;
  _W_TEXT_CHAR* text = AddRun(main, doc->BaseCStyle(), "Aa\r", 0);
  _W_TEXT_PARA* before = Para(text, 0, text, 3);
  Ref<_W_TABLE_PARA> outer = _W_TABLE_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
  // `row` is the innermost row so far. A plain pointer is enough, because each new row is held by
  // the cell it was appended to, up to `outer`. After 200 passes the chain is 201 rows deep.
  _W_TABLE_PARA* row = outer.get();
  for (int depth = 0; depth < 200; ++depth) {
    Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(nullptr, &err);
    row->AppendCell(cell.get());
    Ref<_W_TABLE_PARA> inner = _W_TABLE_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
    cell->AppendPara(inner.get());
    row = inner.get();
  }
  // Placing the row right after `before` makes the two a chain, so the second copy below meets a
  // plain paragraph ahead of the row that is refused.
  main->AppendPara(outer.get());
  EXPECT_EQ(WCopyRow(nullptr, *outer, target.get(), &err), nullptr);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(WCopyParas(nullptr, before, outer.get(), target.get(), nullptr, &err), nullptr);
  EXPECT_EQ(err, ERR_FAILED);
  // Both failed calls were given the same `target`, so these two checks cover the row copy and the
  // chain copy together.
  EXPECT_EQ(target->FirstPara(), nullptr) << "a copy that fails appends no node";
  EXPECT_EQ(target->FirstRun(), nullptr) << "nor the runs it had copied";
}

}  // namespace
}  // namespace zq
