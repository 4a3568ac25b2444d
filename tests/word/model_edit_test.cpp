// Editing text paragraphs: inserting, deleting and splitting, with a run shared between
// neighbours kept right for both.
#include <gtest/gtest.h>

#include <string>

#include "model_fixture.h"

namespace zq {
namespace {

using testing_support::AddRun;
using testing_support::DocSource;
using testing_support::TestLine;
using testing_support::TextOf;

std::u16string U(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

struct EditTest : ::testing::Test {
  EditTest() {
    int err = ERR_OK;
    doc = _W_DOCUMENT::New(nullptr, &source, &err);
    main = doc->Story(kStoryMain);
    // "One\rTwo\r" in one run, split between two paragraphs.
    run = AddRun(main, doc->BaseCStyle(), "One\rTwo\r", 0);
    one = Para(0, 4);
    two = Para(4, -1);
  }
  _W_TEXT_PARA* Para(int from, int to) {
    int err = ERR_OK;
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
    para->AssignText(run, from, to);
    main->AppendPara(para.get());
    return para.get();
  }
  void Insert(_W_TEXT_PARA* para, int at, const char* text, int expected = ERR_OK) {
    int err = ERR_OK;
    const std::u16string s = U(text);
    para->InsertString(run, at, reinterpret_cast<const uint16_t*>(s.data()), static_cast<int>(s.size()),
                       &err);
    EXPECT_EQ(err, expected) << text;
  }

  DocSource source;
  Owned<_W_DOCUMENT> doc;
  _W_TEXT_AREA* main = nullptr;
  _W_TEXT_CHAR* run = nullptr;
  _W_TEXT_PARA* one = nullptr;
  _W_TEXT_PARA* two = nullptr;
};

TEST_F(EditTest, InsertingAndDeletingKeepTheNextParagraphWhole) {
  one->AddLine(TestLine::New(100));
  Insert(one, 4, "!!");  // aimed at the end: before the mark
  EXPECT_EQ(TextOf(one), "One!!\r");
  EXPECT_EQ(TextOf(two), "Two\r");
  EXPECT_EQ(one->Line(), nullptr) << "laid out anew";
  Insert(one, 0, "<");
  Insert(two, run->Length(), "?");
  EXPECT_EQ(TextOf(one), "<One!!\r");
  EXPECT_EQ(TextOf(two), "Two?\r");

  one->DeleteString(1, 99);  // everything but the paragraph mark
  EXPECT_EQ(TextOf(one), "<\r");
  EXPECT_EQ(TextOf(two), "Two?\r");
  two->DeleteString(0, 1);
  EXPECT_EQ(TextOf(two), "wo?\r");
  EXPECT_EQ(two->Length(), 4);

  // Places outside the slice, and characters an 8-bit run cannot hold, change nothing.
  Insert(one, 5, "x", ERR_BAD_ARGUMENT);
  int err = ERR_OK;
  Ref<_W_TEXT_CHAR> bytes =
      _W_TEXT_CHAR::NewEmpty(nullptr, Ref<_W_CHAR_STYLE>(doc->BaseCStyle()), &err, kStrBytes);
  const uint16_t dash = 0x2014;
  bytes->InsertString(0, &dash, 1, &err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(bytes->Length(), 0);
}

TEST_F(EditTest, ABreakSplitsTheParagraphAndItsSlice) {
  int err = ERR_OK;
  _W_TEXT_PARA* tail = two->CreateBreak(main->Paras(), run, 6, &err);  // "Tw|o"
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(TextOf(two), "Tw\r");
  EXPECT_EQ(TextOf(tail), "o\r");
  EXPECT_EQ(tail->ParaStyle(), two->ParaStyle());
  EXPECT_EQ(main->LastPara(), tail) << "chained after the paragraph it came from";

  // A break in the first paragraph moves both that follow it.
  _W_TEXT_PARA* mid = one->CreateBreak(main->Paras(), run, 1, &err);
  EXPECT_EQ(TextOf(one), "O\r");
  EXPECT_EQ(TextOf(mid), "ne\r");
  EXPECT_EQ(TextOf(two), "Tw\r");
  EXPECT_EQ(TextOf(tail), "o\r");
  EXPECT_EQ(one->Next(), mid);
  EXPECT_EQ(mid->Next(), two);

  // At the end, the new paragraph is the empty one after it.
  _W_TEXT_PARA* empty = tail->CreateBreak(main->Paras(), run, run->Length(), &err);
  EXPECT_EQ(TextOf(tail), "o\r");
  EXPECT_EQ(TextOf(empty), "\r");
  EXPECT_EQ(run->RefCount(), 6) << "the story and each of the five slices";

  // A chain that does not hold the paragraph is refused, before anything changes.
  WParaChain other;
  EXPECT_EQ(one->CreateBreak(&other, run, 0, &err), nullptr);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  EXPECT_EQ(TextOf(one), "O\r");
}

TEST_F(EditTest, TheCellMarkEndsACellsParagraphLikeAParagraphMark) {
  int err = ERR_OK;
  _W_TEXT_CHAR* cell_text = AddRun(main, doc->BaseCStyle(), "ab\a", 8);
  Ref<_W_TEXT_PARA> held = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
  held->AssignText(cell_text, 0, -1);
  main->AppendPara(held.get());
  _W_TEXT_PARA* cell = held.get();
  const uint16_t x = 'x';
  cell->InsertString(cell_text, 3, &x, 1, &err);  // aimed at the end
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(TextOf(cell), "abx\a");
  cell->DeleteString(0, 99);
  EXPECT_EQ(TextOf(cell), "\a") << "the mark stays";
  // A break at the end leaves the cell mark to the new last paragraph.
  _W_TEXT_PARA* last = cell->CreateBreak(main->Paras(), cell_text, 1, &err);
  EXPECT_EQ(TextOf(cell), "\r");
  EXPECT_EQ(TextOf(last), "\a");
}

// The story's runs, each in brackets, to see splits and links.
std::string RunsOf(const _W_TEXT_AREA* story) {
  std::string out;
  for (const _W_BASE_CHAR* r = story->FirstRun(); r; r = r->Next()) {
    out += '[';
    for (int i = 0; i < r->Length(); ++i) out += r->CharAt(i) == kCharParaMark ? '\r' : char(r->CharAt(i));
    out += ']';
  }
  return out;
}

Ref<_W_BASE_CHAR> FreeRun(_W_DOCUMENT* doc, const char* text) {
  int err = ERR_OK;
  Ref<_W_TEXT_CHAR> run =
      _W_TEXT_CHAR::NewEmpty(nullptr, Ref<_W_CHAR_STYLE>(doc->BaseCStyle()), &err, kStrUnicode);
  for (const char* c = text; *c; ++c) run->AddChar(*c, &err);
  return Ref<_W_BASE_CHAR>(run.get());
}

TEST_F(EditTest, SplittingASharedRunMovesEveryHolder) {
  int err = ERR_OK;
  one->AddLine(TestLine::New(100));
  two->AddLine(TestLine::New(100));
  _W_BASE_CHAR* tail = one->CreateBreakChar(main, run, 2, &err, false);  // "On|e"
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(RunsOf(main), "[On][e\rTwo\r]");
  EXPECT_EQ(TextOf(one), "One\r");
  EXPECT_EQ(TextOf(two), "Two\r");
  EXPECT_EQ(two->FirstRun(), tail);
  EXPECT_EQ(two->FirstOffset(), 2);
  EXPECT_EQ(run->RefCount(), 2) << "the story and the first slice";
  EXPECT_EQ(tail->RefCount(), 3) << "the story and both slices";
  EXPECT_EQ(one->Line(), nullptr);
  EXPECT_EQ(two->Line(), nullptr);

  // A cut aimed at the end goes before the mark; at the start nothing is cut unless forced.
  _W_BASE_CHAR* mark = two->CreateBreakChar(main, tail, tail->Length(), &err, false);
  EXPECT_EQ(RunsOf(main), "[On][e\rTwo][\r]");
  EXPECT_EQ(TextOf(two), "Two\r");
  EXPECT_EQ(two->LastRun(), mark);
  EXPECT_EQ(one->CreateBreakChar(main, run, 0, &err, false), run);
  EXPECT_EQ(RunsOf(main), "[On][e\rTwo][\r]");

  // A run that some other holder keeps is not cut: its offsets would go stale.
  Ref<_W_BASE_CHAR> extra(run);
  EXPECT_EQ(one->CreateBreakChar(main, run, 1, &err, false), run);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(RunsOf(main), "[On][e\rTwo][\r]");
}

TEST_F(EditTest, RunsAreLinkedIntoAndOutOfASlice) {
  int err = ERR_OK;
  Ref<_W_BASE_CHAR> xy = FreeRun(doc.get(), "XY");
  one->InsertCharacter(main, run, 1, xy.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(RunsOf(main), "[O][XY][ne\rTwo\r]");
  EXPECT_EQ(TextOf(one), "OXYne\r");
  EXPECT_EQ(TextOf(two), "Two\r");
  EXPECT_EQ(one->Length(), 6);

  // Before the first run the new run opens the slice; a run already in a chain is refused.
  Ref<_W_BASE_CHAR> lead = FreeRun(doc.get(), "<");
  one->InsertText(main, one->FirstRun(), lead.get(), &err);
  EXPECT_EQ(TextOf(one), "<OXYne\r");
  EXPECT_EQ(main->FirstRun(), lead.get());
  one->InsertText(main, one->FirstRun(), xy.get(), &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);

  // The second paragraph ends its story's last run: a linked run lands after the mark.
  Ref<_W_BASE_CHAR> after = FreeRun(doc.get(), "+");
  two->LinkText(main, after.get(), &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(main->LastRun(), after.get());
  EXPECT_EQ(two->Length(), 5);
  // The first ends inside a shared run, so nothing can be linked after it.
  one->LinkText(main, FreeRun(doc.get(), "-").get(), &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);

  // Dropping runs: those that only this slice holds go; a shared run or the mark's run stays,
  // and so does a run that someone else holds.
  _W_BASE_CHAR* first = lead.get();
  _W_BASE_CHAR* second = xy.get();
  one->UnlinkChars(main, first, second, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  lead.reset();
  xy.reset();
  EXPECT_EQ(second->RefCount(), 2) << "the story and the slice";
  one->UnlinkChars(main, first, one->LastRun(), &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  one->UnlinkChars(main, second, second, &err);
  ASSERT_EQ(err, ERR_OK);
  one->UnlinkChars(main, first, first, &err);  // the slice's first run
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(RunsOf(main), "[O][ne\rTwo\r][+]");
  EXPECT_EQ(TextOf(one), "One\r");
  EXPECT_EQ(one->Length(), 4);
  EXPECT_EQ(main->FirstRun()->Prev(), nullptr);
}

TEST_F(EditTest, DeletingAcrossAMarkJoinsTheParagraphs) {
  int err = ERR_OK;
  // A third paragraph in runs of its own: "Three\r" split as "Th|ree\r".
  _W_TEXT_CHAR* th = AddRun(main, doc->BaseCStyle(), "Th", 8);
  _W_TEXT_CHAR* ree = AddRun(main, doc->BaseCStyle(), "ree\r", 10);
  Ref<_W_TEXT_PARA> three = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
  three->AssignText(th, 0, -1);
  three->AssignText(ree, 0, -1);
  main->AppendPara(three.get());

  two->DeleteString(main->Paras(), 1, three.get(), 3, &err);  // "T" + "ee\r"
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(TextOf(two), "Tee\r");
  EXPECT_EQ(two->Length(), 4);
  EXPECT_EQ(two->Next(), nullptr);
  EXPECT_EQ(main->LastPara(), two);
  EXPECT_EQ(three->Prev(), nullptr);
  EXPECT_EQ(ree->RefCount(), 2) << "the story and the joined slice";

  // Within one shared run, and the rest of the second paragraph kept to its mark.
  one->DeleteString(main->Paras(), 2, two, 99, &err);
  EXPECT_EQ(TextOf(one), "On\r");
  EXPECT_EQ(main->FirstPara(), main->LastPara());
  EXPECT_EQ(run->RefCount(), 2);

  // Only a paragraph and the one right after it, in the chain that holds them.
  Ref<_W_TEXT_PARA> loose = _W_TEXT_PARA::New(nullptr, &err);
  one->DeleteString(main->Paras(), 0, loose.get(), 1, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  _W_TEXT_PARA* next = one->CreateBreak(main->Paras(), run, 1, &err);  // "O\r" "n\r"
  WParaChain other;
  one->DeleteString(&other, 0, next, 1, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  EXPECT_EQ(one->Next(), next);

  // A start past the text still takes the mark: no mark is left inside the joined paragraph.
  one->DeleteString(main->Paras(), 99, next, 0, &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(TextOf(one), "On\r");
  EXPECT_EQ(one->Next(), nullptr);
}

TEST_F(EditTest, ParagraphChainsSpliceAndRelease) {
  int err = ERR_OK;
  Ref<_W_TEXT_PARA> empty = _W_TEXT_PARA::NewEmpty(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()),
                                                   Ref<_W_CHAR_STYLE>(doc->BaseCStyle()), &err);
  EXPECT_TRUE(_W_BASE_PARA::IsEmptyPara(empty.get()));
  EXPECT_FALSE(_W_BASE_PARA::IsEmptyPara(one));
  EXPECT_FALSE(_W_BASE_PARA::isDeleted(one));

  WParaChain other;
  other.Append(empty.get());
  Ref<_W_TEXT_PARA> more = _W_TEXT_PARA::New(nullptr, &err);
  other.Append(more.get());
  EXPECT_EQ(main->Paras()->LinkNext(one, &other), more.get());
  EXPECT_TRUE(other.Empty());
  EXPECT_EQ(one->Next(), empty.get());
  EXPECT_EQ(more->Next(), two);
  EXPECT_EQ(two->Prev(), more.get());

  main->Paras()->Unlinks(empty.get(), more.get());
  EXPECT_EQ(one->Next(), two);
  EXPECT_EQ(empty->RefCount(), 1) << "the chain let go";
  main->Paras()->LinkNext(nullptr, &other);  // nothing to move
  main->Paras()->DeleteParagraphs(two);
  EXPECT_EQ(main->LastPara(), one);
  EXPECT_EQ(one->Next(), nullptr);
  main->Paras()->DeleteParagraphs(one);
  EXPECT_TRUE(main->Paras()->Empty());
  EXPECT_EQ(run->RefCount(), 1) << "the story keeps its run";

  // A paragraph whose mark is deleted revision text is a deleted paragraph.
  Ref<_W_CHAR_STYLE> gone = _W_CHAR_STYLE::New(nullptr, &err);
  gone->fRMarkDel = 1;
  empty->LastRun()->SetCharStyle(gone);
  EXPECT_TRUE(_W_BASE_PARA::isDeleted(empty.get()));

  // A run a slice holds cannot leave the story's chain.
  _W_TEXT_CHAR* held = AddRun(main, doc->BaseCStyle(), "x\r", 20);
  Ref<_W_TEXT_PARA> holder = _W_TEXT_PARA::New(nullptr, &err);
  holder->AssignText(held, 0, -1);
  main->Unlinks(held, held, &err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(main->LastRun(), held);
}

}  // namespace
}  // namespace zq
