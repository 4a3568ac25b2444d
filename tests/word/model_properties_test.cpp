// Word model: character, paragraph and table property records, interning and the style sheet.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/viewer/viewer.h"
#include "graphics/font/font_style.h"
#include "model_fixture.h"

namespace zq {
namespace {

using testing_support::DocSource;

// Checks the property records that text, paragraphs and tables carry, and the document tables that
// share and find them. A record is made with defaults, changed field by field, cloned and
// compared; Compare decides what counts as the same formatting, and interning relies on that to
// give equal records one shared instance. Later tests go through _W_DOCUMENT, which finds borders,
// cell descriptors, styles, lists, sections and fonts by index, key or CP. Most tests pass one err
// variable through many calls, so a failure provoked on purpose can still be in it when the next
// call starts.
Ref<_STRING> Name(const char* text) {
  int err = ERR_OK;
  Ref<_STRING> s = _STRING::New(nullptr, kStrUnicode, &err);
  for (const char* p = text; *p; ++p) s->Add(*p, &err);
  return s;
}

TEST(WordCharStyle, CompareSeesEveryFieldAndEveryName) {
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> base = _W_CHAR_STYLE::New(nullptr, &err);
  base->SetAsciiFontName(Name("Arial"));
  using Change = std::function<void(_W_CHAR_STYLE*)>;
  const std::vector<Change> changes = {
      [](_W_CHAR_STYLE* c) { c->hps = 24; },
      [](_W_CHAR_STYLE* c) { c->fBold = 1; },
      [](_W_CHAR_STYLE* c) { c->icoHighlight = 7; },
      [](_W_CHAR_STYLE* c) { c->rsidText = 9; },
      [](_W_CHAR_STYLE* c) { c->xchSym = 0xF020; },
      // Names past the first one both records hold still count.
      [](_W_CHAR_STYLE* c) { c->SetEastAsiaFontName(Name("MS Mincho")); },
      [](_W_CHAR_STYLE* c) { c->SetSymFontName(Name("Symbol")); },
      [](_W_CHAR_STYLE* c) { c->SetAsciiFontName(Name("Arian")); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    // Each change gets a fresh clone, and the clone is first shown to be equal, so the difference
    // found afterwards can only come from that one change.
    Ref<_W_CHAR_STYLE> other = base->CloneRecord(&err);
    EXPECT_EQ(other->Compare(base.get()), 0);
    changes[i](other.get());
    EXPECT_NE(other->Compare(base.get()), 0) << "change " << i;
  }
  Ref<_W_CHAR_STYLE> other = base->CloneRecord(&err);
  other->grfSet = kSetBold;
  EXPECT_EQ(other->Compare(base.get()), 0);  // which fields a run stated is no formatting
  other->SetAsciiFontName(Name("Arial"));    // an equal text in another string
  EXPECT_EQ(other->Compare(base.get()), 0);
  // Equal records must hash alike or interning would miss them. The hash therefore has to follow
  // the text of a name, not its string object, and leave out grfSet, which is still changed here.
  EXPECT_EQ(other->HashKey(), base->HashKey());
}

TEST(WordCharStyle, SizesAndColours) {
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> c = _W_CHAR_STYLE::New(nullptr, &err);
  // The default size is 20 half-points; at 600 document units to the inch 10 pt is 10 * 600 / 72 =
  // 83.3, cut to 83.
  EXPECT_EQ(_W_CHAR_STYLE::FontSize(c.get()), 83);  // 10 pt
  EXPECT_EQ(_W_CHAR_STYLE::FontSize(nullptr), 0);
  c->iss = 2;
  // 13 half-points are 6.5 pt, and 6.5 * 600 / 72 = 54.2 gives 54.
  EXPECT_EQ(c->FontSize_UseIss(), 54);  // 20 half-points x 65% = 13, in document units
  EXPECT_EQ(c->Color(nullptr), -1);
  c->cv = 0x123456;
  EXPECT_EQ(c->Color(nullptr), 0x123456);
  // With no underline colour of its own the underline takes the text colour, until cvUl is set
  // below.
  EXPECT_EQ(c->UnderlineColor(nullptr), 0x123456);
  c->cvUl = 0xFF;
  EXPECT_EQ(c->UnderlineColor(nullptr), 0xFF);
}

TEST(WordParaStyle, FramesAreRecognisedByPositionOrByTheirOwnSwitch) {
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> p = _W_PARA_STYLE::New(nullptr, &err);
  p->grfPap |= kPapKeepFollow;
  EXPECT_FALSE(p->IsAbsolute());  // keep-with-next alone is no frame
  EXPECT_TRUE(_W_PARA_STYLE::IsTextPStyle(p.get()));
  p->grfPos = kPosDyaAbs;
  EXPECT_TRUE(p->IsAbsolute());
  EXPECT_FALSE(_W_PARA_STYLE::IsTextPStyle(p.get()));
  // kPapKeepFollow is still set from above, so the false answer shows that only fFrame counts in
  // this mode.
  p->grfPos = kPosBySwitch;  // a .docx frame: its switch decides, not keep-with-next
  EXPECT_FALSE(p->IsAbsolute());
  p->fFrame = 1;
  EXPECT_TRUE(p->IsAbsolute());
  p->grfPos = 0;
  p->grfPap |= kPapInTable;
  EXPECT_FALSE(_W_PARA_STYLE::IsTextPStyle(p.get()));
  EXPECT_FALSE(_W_PARA_STYLE::IsTextPStyle(nullptr));
}

TEST(WordParaStyle, AnchorsForLayout) {
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> p = _W_PARA_STYLE::New(nullptr, &err);
  struct Case {
    uint8_t pc;
    int bx, by;
  };
  // The same pc value means different things across and down: 0 gives 2 for Bx but 0 for By, and 1
  // gives 0 for Bx but 1 for By.
  for (Case c : {Case{255, 2, 2}, Case{0, 2, 0}, Case{1, 0, 1}, Case{2, 1, 2}}) {
    p->pcHorz = p->pcVert = c.pc;
    EXPECT_EQ(p->Bx(), c.bx) << int(c.pc);
    EXPECT_EQ(p->By(), c.by) << int(c.pc);
  }
}

TEST(WordParaStyle, TabStopsStayOrderedAndDeleteByRange) {
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> p = _W_PARA_STYLE::New(nullptr, &err);
  // The types are 1, 4, 2 and 6 in the order added. After sorting by position they read 1, 2, 4,
  // 6, so a type must move together with its position.
  for (int pos : {720, 2880, 1440, 4320}) p->AddTab(pos, static_cast<uint8_t>(pos / 720), &err);
  ASSERT_EQ(p->TabCount(), 4);
  EXPECT_EQ(p->TabPosAt(1), 1440);
  EXPECT_EQ(p->TabTypeAt(1), 2);
  EXPECT_EQ(p->TabPosAt(9), 0);
  EXPECT_EQ(p->seekTabwithType(4, 0), 2880);
  // The second argument is the index to search from: the type 4 tab sits at index 2, so a search
  // from 3 finds nothing and answers 0.
  EXPECT_EQ(p->seekTabwithType(4, 3), 0);

  Ref<_W_PARA_STYLE> q = p->CloneRecord(&err);
  EXPECT_TRUE(q->IsEqualTabs(*p));
  EXPECT_EQ(q->Compare(p.get()), 0);

  // A range that holds no tab answers -1 and is no error, unlike the reversed range below, which
  // fails and leaves the tabs alone.
  EXPECT_EQ(q->DeleteTabs(100, 100, &err), -1);
  EXPECT_EQ(err, ERR_OK);
  q->DeleteTabs(2880, 720, &err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(q->TabCount(), 4);
  // Both ends belong to the range, so 1440 and 2880 go and 720 and 4320 stay. err still holds the
  // failure from the call before, so DeleteTabs has to reset it itself.
  q->DeleteTabs(1440, 2880, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(q->TabCount(), 2);
  EXPECT_EQ(q->TabPosAt(1), 4320);
  EXPECT_NE(q->Compare(p.get()), 0);
  q->DelAllTabs();
  EXPECT_EQ(q->TabCount(), 0);
}

TEST(WordParaStyle, CompareSeesIndentMarksTablesAndNames) {
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> p = _W_PARA_STYLE::New(nullptr, &err);
  Ref<_W_PARA_STYLE> q = p->CloneRecord(&err);
  // Neither fcHugePapx nor clean is formatting, so Compare must pass over both; otherwise
  // paragraphs that look the same would not share a record.
  q->fcHugePapx = 77;
  q->clean = 5;
  EXPECT_EQ(q->Compare(p.get()), 0);
  q->grfIndSet = 1;
  EXPECT_NE(q->Compare(p.get()), 0);
  // Each difference is undone before the next is made, so every unequal answer has a single cause.
  q->grfIndSet = 0;
  q->SetStyle(Name("Heading1"));
  EXPECT_NE(q->Compare(p.get()), 0);
  q->SetStyle(nullptr);
  Ref<_W_TABLE_STYLE> t = _W_TABLE_STYLE::New(nullptr, &err);
  t->AllocTableInfo(2, &err);
  q->SetTableStyle(t);
  EXPECT_NE(q->Compare(p.get()), 0);
  Ref<_W_TABLE_STYLE> same = t->Clone(&err);
  p->SetTableStyle(same);
  EXPECT_EQ(q->Compare(p.get()), 0);  // equal table properties in two records
  Ref<_W_PARA_STYLE> clone = q->CloneRecord(&err);
  EXPECT_EQ(clone->TableStyle(), nullptr);  // a clone leaves the row's table properties out

  // A record built on another starts without its indent marks and its large block: a paragraph
  // based on an indented style still takes its list level's indents.
  q->grfIndSet = 3;
  q->fcHugePapx = 77;
  q->dxaLeft = 360;
  clone = q->CloneRecord(&err);
  EXPECT_EQ(clone->grfIndSet, 0);
  EXPECT_EQ(clone->fcHugePapx, -1);
  EXPECT_EQ(clone->dxaLeft, 360);
}

TEST(WordDocument, InterningSharesEqualRecords) {
  int err = ERR_OK;
  DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  // Many records with the same style index: interning must not degrade to the style index alone.
  std::vector<Ref<_W_CHAR_STYLE>> held;
  for (int size = 2; size < 400; ++size) {
    Ref<_W_CHAR_STYLE> c = _W_CHAR_STYLE::New(nullptr, &err);
    c->hps = static_cast<int16_t>(size);
    // The first record with a given content becomes the shared one, so InternChar hands back the
    // very record passed in.
    held.push_back(doc->InternChar(c.get()));
    EXPECT_EQ(held.back().get(), c.get());
  }
  for (int size = 2; size < 400; ++size) {
    Ref<_W_CHAR_STYLE> c = _W_CHAR_STYLE::New(nullptr, &err);
    c->hps = static_cast<int16_t>(size);
    EXPECT_EQ(doc->InternChar(c.get()).get(), held[size - 2].get()) << size;
  }
  // Sizes 2 to 399 make 398 records; the second round was answered from these and added nothing.
  EXPECT_EQ(doc->InternedCount(), 398);
}

TEST(WordDocument, QueriesFallBackToTheBaseProperties) {
  int err = ERR_OK;
  DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  // kStoryCount is one past the last story, so the lookup has to check its range and answer null.
  EXPECT_EQ(doc->Story(kStoryCount), nullptr);
  ASSERT_NE(doc->Story(kStoryHeaderTextBoxes), nullptr);
  Ref<_W_PARA_STYLE> framed = _W_PARA_STYLE::New(nullptr, &err);
  framed->grfPos = kPosDxaAbs;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, framed, &err);
  // An absolutely positioned paragraph is no text paragraph, so its own properties are passed over
  // for the base ones; once it gets plain properties below, its own are returned.
  EXPECT_EQ(doc->QueryPStyle(para.get()), doc->BasePStyle());
  EXPECT_EQ(doc->QueryCStyle(para.get()), doc->BaseCStyle());
  para->SetParaStyle(Ref<_W_PARA_STYLE>(_W_PARA_STYLE::New(nullptr, &err)));
  EXPECT_EQ(doc->QueryPStyle(para.get()), para->ParaStyle());

  Ref<_W_CHAR_STYLE> spec = _W_CHAR_STYLE::New(nullptr, &err);
  spec->fSpec = 1;
  Ref<_W_SPEC_CHAR> run = _W_SPEC_CHAR::New(nullptr, spec, 0, &err);
  run->CreateStr(kStrUnicode, &err);
  run->AddChar(kSpecPicture, &err);
  // The paragraph now has a run, so the fallback below is due to the special run and not to
  // missing text.
  para->AssignText(run.get(), 0, -1);
  EXPECT_EQ(doc->QueryCStyle(para.get()), doc->BaseCStyle());  // special runs give no text style
}

TEST(WordTableStyle, CellOperationsUseHalfOpenRanges) {
  int err = ERR_OK;
  Ref<_W_TABLE_STYLE> t = _W_TABLE_STYLE::New(nullptr, &err);
  // Three cells of 1000 have four edges, 0, 1000, 2000 and 3000: itcMac cells always go with
  // itcMac + 1 edges, and DxaCenterAt(itcMac) is the right end of the row.
  t->InsertCell(0, 3, 1000, &err);  // appending at itcMac is allowed
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(t->ItcMac(), 3);
  EXPECT_EQ(t->DxaCenterAt(3), 3000);
  EXPECT_EQ(t->ShdAt(0), 0);
  t->InsertCell(3, 1, 500, &err);
  EXPECT_EQ(t->DxaCenterAt(4), 3500);

  // Edge 2 moves from 2000 to 2100 while edge 3 stays at 3000, so cell 1 grows to 1100 and cell 2
  // shrinks to 900.
  t->AddDxaCenter(1, 2, 100, &err);  // only cell 1's right edge
  EXPECT_EQ(t->DxaCenterAt(2), 2100);
  EXPECT_EQ(t->DxaCenterAt(3), 3000);
  t->AddDxaCenter(3, 2, 100, &err);
  EXPECT_EQ(err, ERR_FAILED);

  // err still holds ERR_FAILED from the reversed range, and the calls from here on do their work
  // all the same.
  t->SetTc(1, 5, &err);
  t->SetTc(2, 6, &err);
  // Taking out cell 1 removes its width of 1100, so the edges behind it move left: 3000 becomes
  // 1900, and descriptor 6 moves down to index 1.
  t->DeleteCell(1, 2, &err);  // cell 1 only
  ASSERT_EQ(t->ItcMac(), 3);
  EXPECT_EQ(t->TcAt(1), 6);
  EXPECT_EQ(t->DxaCenterAt(1), 1000);
  EXPECT_EQ(t->DxaCenterAt(2), 1900);  // cell 2 keeps its 900 twips
  // The row has three cells left, so a range starting at 5 is outside it and fails.
  t->DeleteCell(5, 6, &err);
  EXPECT_EQ(err, ERR_FAILED);
  t->DeleteCell(0, 3, &err);
  EXPECT_EQ(t->ItcMac(), 0);
  EXPECT_EQ(t->DxaCenterAt(0), -1);
}

TEST(WordTableStyle, GridAndDefaults) {
  int err = ERR_OK;
  Ref<_W_TABLE_STYLE> t = _W_TABLE_STYLE::New(nullptr, &err);
  t->SetDxaGapHalf(100);  // no cells: only the gap
  EXPECT_EQ(t->dxaGapHalf, 100);
  // Setting a cell past the end grows the row to hold it: index 3 on an empty row makes four
  // cells, and the ones in between get a raw shade of 0.
  t->SetShdRaw(3, 2, &err);
  ASSERT_EQ(t->ItcMac(), 4);
  EXPECT_EQ(t->ShdAt(2), -1);
  EXPECT_EQ(t->ShdRawAt(2), 0);
  EXPECT_EQ(t->ShdAt(9), -1);
  for (int i = 0; i <= 4; ++i) t->SetDxaCenter(i, i * 100, &err);
  // The whole grid moves: the first edge goes to 500, DxaLeft answers that less the half gap of
  // 100, and DxaAt(4) stays 400 because it is measured from the first edge.
  t->SetDxaLeft(500);
  EXPECT_EQ(t->DxaLeft(), 400);
  EXPECT_EQ(t->DxaAt(4), 400);
  // One cell goes from each side, four becoming two, and the rest keeps the old left edge: 500,
  // 600, 700.
  t->tripGrid(1, 1);
  EXPECT_EQ(t->ItcMac(), 2);
  EXPECT_EQ(t->DxaCenterAt(0), 500);
  EXPECT_EQ(t->DxaCenterAt(2), 700);
  t->tripGrid(2, 0);  // would leave no cell
  EXPECT_EQ(t->ItcMac(), 2);

  Ref<_W_TABLE_STYLE> other = t->Clone(&err);
  EXPECT_EQ(other->Compare(t.get()), 0);
  EXPECT_TRUE(other->IsSameCells(*t));
  // A cell of width 0 raises the count to 3 but leaves the outer edges at 500 and 700, which is
  // all IsSameCells looks at here; Compare still sees the difference.
  other->InsertCell(1, 1, 0, &err);  // another cell count, same outer edges
  EXPECT_TRUE(other->IsSameCells(*t));
  EXPECT_NE(other->Compare(t.get()), 0);
}

TEST(WordTableStyle, CellBordersFallBackOnlyWhereTheCellGivesNone) {
  int err = ERR_OK;
  DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  auto add = [&](uint8_t type) {
    Ref<_W_BRC> b = _W_BRC::New(nullptr, &err);
    b->brcType = type;
    b->dptLineWidth = 8;
    return doc->AddBrc(b.get(), &err);
  };
  const int none = add(0), nil = add(_W_BRC::kTypeNil), single = add(1), dbl = add(3);
  Ref<_W_TABLE_STYLE> t = _W_TABLE_STYLE::New(nullptr, &err);
  t->brcTop = dbl;
  t->brcInsideH = single;
  Ref<_W_TC> tc = _W_TC::New(nullptr, &err);

  tc->f.brcTop = 0;
  // The last argument chooses the table border to fall back on: true takes the outer brcTop, false
  // the brcInsideH between rows.
  EXPECT_EQ(t->CellBrcTop(doc.get(), tc.get(), true), dbl);
  EXPECT_EQ(t->CellBrcTop(doc.get(), tc.get(), false), single);
  // This index leads to a real border record, but one of type 0, which the source reports as no
  // border, so the table's line is used just as for index 0.
  tc->f.brcTop = none;
  EXPECT_EQ(t->CellBrcTop(doc.get(), tc.get(), true), dbl);
  tc->f.brcTop = nil;  // the cell removed its line: no fallback, and nothing is drawn
  EXPECT_EQ(t->CellBrcTop(doc.get(), tc.get(), true), nil);
  // The record was given a width of 8, so the 0 has to come from its type.
  EXPECT_EQ(doc->BrcAt(nil)->LineWidth(), 0);
  t->brcTopStyle = single;
  tc->f.brcTop = 0;
  EXPECT_EQ(t->CellBrcTop(doc.get(), tc.get(), true), single);  // the table style comes first
  EXPECT_EQ(t->CellBrcTop(doc.get(), nullptr, true), single);
}

TEST(WordTableStyle, SpansFromDescriptors) {
  int err = ERR_OK;
  DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  Ref<_W_TC> merged = _W_TC::New(nullptr, &err);
  merged->f.fMerged = 1;
  Ref<_W_TC> first = _W_TC::New(nullptr, &err);
  first->f.fFirstMerged = 1;
  Ref<_W_TC> vert = _W_TC::New(nullptr, &err);
  vert->f.fVertMerge = 1;
  const int m = doc->AddTc(merged.get(), &err), f = doc->AddTc(first.get(), &err),
            v = doc->AddTc(vert.get(), &err);
  Ref<_W_TABLE_STYLE> t = _W_TABLE_STYLE::New(nullptr, &err);
  t->AllocTableInfo(5, &err);
  const int tcs[] = {f, m, m, v, 0};
  for (int i = 0; i < 5; ++i) t->SetTc(i, tcs[i], &err);
  // Cell 0 starts a merge and cells 1 and 2 continue it, giving 3. Continuing cells answer 0, so
  // walking the row counts each merged area once.
  EXPECT_EQ(t->ColSpan(doc.get(), 0), 3);
  EXPECT_EQ(t->ColSpan(doc.get(), 1), 0);
  EXPECT_EQ(t->ColSpan(doc.get(), 3), 0);  // continues a vertical merge
  EXPECT_EQ(t->ColSpan(doc.get(), 4), 1);  // no descriptor, last cell
  EXPECT_EQ(t->ColSpan(doc.get(), 5), 0);
}

TEST(WordStyleSheet, BasesResolveFirstAndLoopsEnd) {
  int err = ERR_OK;
  // 0 <- 3 <- 1, 2 on its own, 4 <-> 5 a loop, 6 names a base past the table.
  const int16_t bases[] = {-1, 3, -1, 0, 5, 4, 40};
  Array<int32_t> order;
  StyleResolveOrder(nullptr, bases, &order, &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(order.Size(), 7);
  // at[s] is the place of style s in the order; -1 would mean that it was left out.
  std::vector<int> at(7, -1);
  for (int i = 0; i < order.Size(); ++i) at[order[i]] = i;
  // Styles 4 and 5, which name each other, and 6, whose base does not exist, must appear too.
  // Seven entries that cover seven styles also mean that none comes twice.
  for (int s = 0; s < 7; ++s) EXPECT_GE(at[s], 0) << s;
  EXPECT_LT(at[0], at[3]);
  EXPECT_LT(at[3], at[1]);
}

TEST(WordStyleSheet, EntriesCloneTheirBase) {
  int err = ERR_OK;
  Ref<_W_STYLE_SHEET> normal = _W_STYLE_SHEET::New(nullptr, 0, &err);
  normal->CreateCharStyle(&err, nullptr, 1, 2, 3);
  normal->CreateParaStyle(&err, nullptr);
  normal->CharStyle()->hps = 22;
  Ref<_W_STYLE_SHEET> heading = _W_STYLE_SHEET::New(nullptr, 1, &err);
  // The fonts passed here are 0, so the ftcFE of 2 below can only come from the base. The clone
  // must be a separate record, or editing the heading would change normal as well.
  heading->CreateCharStyle(&err, normal.get(), 0, 0, 0);
  EXPECT_EQ(heading->CharStyle()->hps, 22);
  EXPECT_EQ(heading->CharStyle()->ftcFE, 2);
  EXPECT_NE(heading->CharStyle(), normal->CharStyle());
  EXPECT_EQ(heading->StyleType(), kStyleChar);
  Ref<_W_STYLE_SHEET> table = _W_STYLE_SHEET::New(nullptr, 2, &err);
  table->CreateTableStyle(&err, nullptr);
  EXPECT_EQ(table->StyleType(), kStylePara);
  EXPECT_NE(table->TableStyle(), nullptr);
  EXPECT_EQ(table->CharStyle()->ftcAscii, -1);

  DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  // The entry goes under its own number, the 1 it was made with, and not at the next free place:
  // StyleAt(1) finds it although no style 0 was added.
  doc->AddStyle(heading.get());
  EXPECT_EQ(doc->StyleAt(1), heading.get());
  EXPECT_EQ(doc->StyleAt(7), nullptr);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(WordDocument, ListsAndSectionsAreFoundByTheirKeys) {
  int err = ERR_OK;
  testing_support::DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  Ref<_W_LIST_SHEET> list = _W_LIST_SHEET::New(nullptr, -5, &err);  // list ids are any 32 bits
  doc->AddList(list.get());
  Ref<_W_LIST_LFO> lfo = _W_LIST_LFO::New(nullptr, 1, &err);
  // The override names its list by id only; by the time ListOf has answered, the id has been
  // resolved and ListSheet gives the list itself.
  lfo->lsid = -5;
  doc->AddLfo(lfo.get());
  Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
  EXPECT_EQ(doc->ListOf(props.get()), nullptr);
  props->ilfo = 1;
  ASSERT_EQ(doc->ListOf(props.get()), lfo.get());
  EXPECT_EQ(lfo->ListSheet(), list.get());
  // No override has number 2, so the paragraph counts as having no list.
  props->ilfo = 2;
  EXPECT_EQ(doc->ListOf(props.get()), nullptr);

  for (int start : {0, 100, 250}) {
    Ref<_W_SEC_SHEET> s = _W_SEC_SHEET::New(nullptr, &err);
    s->start_cp = start;
    // The sections cover [0, 100), [100, 250) and [250, 400). Each end is the next start, so CP
    // 250 belongs to the third section and 400 to none.
    s->end_cp = start == 250 ? 400 : (start == 0 ? 100 : 250);
    doc->AddSection(s, &err);
  }
  EXPECT_EQ(doc->SectionOfCp(0), doc->SectionAt(0));
  EXPECT_EQ(doc->SectionOfCp(249), doc->SectionAt(1));
  EXPECT_EQ(doc->SectionOfCp(250), doc->SectionAt(2));
  EXPECT_EQ(doc->SectionOfCp(400), nullptr);
  EXPECT_EQ(doc->SectionOfCp(-1), nullptr);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

class WordViewer final : public _VIEWER {
 public:
  int ViewerType() override { return 3; }
  _W_DOCUMENT* WordDocument() override { return doc; }
  // Borrowed: the test declares its document before the viewer, so the document is destroyed after
  // it.
  _W_DOCUMENT* doc = nullptr;
};

std::u16string FaceOf(const _FontStyle& font) {
  std::u16string s;
  for (uint16_t u : font.Name()) s += static_cast<char16_t>(u);
  return s;
}

TEST(WordCharStyle, FontStyleTakesEffectsSizeAndTheFaceByFormat) {
  int err = ERR_OK;
  testing_support::DocSource source;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  Ref<WordViewer> viewer = Make<WordViewer>(nullptr, &err);
  viewer->doc = doc.get();
  doc->AddFont(1, Name("Arial"), &err);
  doc->AddFont(2, Name("MS Mincho"), &err);
  Owned<_FontStyle> font = _FontStyle::New(nullptr, &err);

  Ref<_W_CHAR_STYLE> c = _W_CHAR_STYLE::New(nullptr, &err);
  c->fOutline = c->fEmboss = 1;
  c->fBold = 0x81;  // bit 0 is what counts
  c->kcd = 2;
  c->ftcAscii = 1;
  c->ftcFE = 2;
  // No font has id 9; the faces checked below must come from ftcAscii or ftcFE.
  c->ftcOther = 9;
  c->hps = 24;
  c->dxaSpace = 144;
  // The argument before err picks the face: 1 takes ftcAscii, 0 takes ftcFE. The final -1 leaves
  // the size to the record, 24 half-points or 12 pt, which is 100 units; a value such as the 50
  // below replaces it.
  c->ToFontStyle(viewer.get(), nullptr, font.get(), nullptr, 1, &err, -1);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(font->effects, 19 + 512);
  EXPECT_EQ(font->bold, 1);
  EXPECT_EQ(font->size, 100);
  // 144 twips are a tenth of an inch, so 60 at 600 units to the inch.
  EXPECT_EQ(font->spacing, 60);
  EXPECT_EQ(FaceOf(*font), u"Arial");
  c->ToFontStyle(viewer.get(), nullptr, font.get(), nullptr, 0, &err, 50);
  EXPECT_EQ(FaceOf(*font), u"MS Mincho");
  EXPECT_EQ(font->size, 50);

  c->ftcAscii = c->ftcFE = 7;  // no id in the table
  c->ToFontStyle(viewer.get(), nullptr, font.get(), nullptr, 1, &err, -1);
  EXPECT_EQ(FaceOf(*font), u"Times New Roman");

  // The font ids are still 7, which the table lacks, so the faces below can only come from the
  // names; going by id would give Times New Roman again.
  source.names_fonts = true;  // .docx: by name, East Asian first for East Asian text
  c->SetAsciiFontName(Name("Calibri"));
  c->SetEastAsiaFontName(Name("SimSun"));
  c->ToFontStyle(viewer.get(), nullptr, font.get(), nullptr, 0, &err, -1);
  EXPECT_EQ(FaceOf(*font), u"SimSun");
  c->ToFontStyle(viewer.get(), nullptr, font.get(), nullptr, 2, &err, -1);  // no symbol font: as text
  EXPECT_EQ(FaceOf(*font), u"Calibri");
}

}  // namespace
}  // namespace zq
