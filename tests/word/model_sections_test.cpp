// Word model: section properties, paragraph ranges and header and footer sets.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "word/model/sections.h"

namespace zq {
namespace {

TEST(WordSections, ColumnsAreClampedAndWidthsComputedOnce) {
  int err = ERR_OK;
  Ref<_W_SEC_STYLE> s = _W_SEC_STYLE::New(nullptr, &err);
  struct Case {
    int16_t ccolM1;
    int columns;
  };
  for (Case c : {Case{-1, 1}, Case{0, 1}, Case{2, 3}, Case{43, 44}, Case{32767, 44}, Case{-32768, 1}}) {
    s->ccolM1 = c.ccolM1;
    EXPECT_EQ(s->Columns(), c.columns) << c.ccolM1;
  }
  s->ccolM1 = 1;
  // 12240 - 1800 - 1800 - 720 = 7920 for two columns.
  EXPECT_EQ(s->CalcColumnWidth(false), 3960);
  s->dxaLeft = 0;
  EXPECT_EQ(s->CalcColumnWidth(false), 3960);  // computed once
  Ref<_W_SEC_STYLE> t = _W_SEC_STYLE::New(nullptr, &err);
  t->ccolM1 = -1;  // a file's -1 would divide by zero
  EXPECT_EQ(t->CalcColumnWidth(false), 12240 - 3600);

  s->ccolM1 = 2;
  s->fEvenlySpaced = 0;
  s->SetColumn(1, 2000, &err);
  s->SetColumnSpace(1, 100, &err);
  EXPECT_EQ(s->ColumnWidthAt(1), 2000);
  EXPECT_EQ(s->ColumnWidthAt(0), -1);
  EXPECT_EQ(s->ColumnSpaceAt(1), 100);
  s->fEvenlySpaced = 1;  // evenly spaced wins over stored widths
  EXPECT_EQ(s->ColumnWidthAt(1), 3960);
  EXPECT_EQ(s->ColumnSpaceAt(1), 720);
  s->SetColumn(44, 10, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

TEST(WordSections, PageSizeIsTheStoredOne) {
  int err = ERR_OK;
  Ref<_W_SEC_STYLE> s = _W_SEC_STYLE::New(nullptr, &err);
  s->paper_code = 256;  // a custom-size printer code says nothing about the page
  s->xaPage = 16838;
  s->yaPage = 11906;
  EXPECT_EQ(s->PageWidth(), 16838);
  EXPECT_EQ(s->PageHeight(), 11906);
  s->yaPage = 0;
  EXPECT_EQ(s->PageWidth(), 12240);
  EXPECT_EQ(s->PageHeight(), 15840);
  // Files store the page they were laid out on beside the printer's paper, which may differ
  // (a letter page printed on A4, landscape): the stored page is the one shown.
  s->paper_code = 9;
  s->dmOrientPage = 2;
  s->xaPage = 12240;
  s->yaPage = 15840;
  EXPECT_EQ(s->PageWidth(), 12240);
  EXPECT_EQ(s->PageHeight(), 15840);
  Ref<_W_SEC_STYLE> t = _W_SEC_STYLE::New(nullptr, &err);
  EXPECT_TRUE(_W_SEC_STYLE::IsEqualPage(s.get(), t.get()));
  EXPECT_FALSE(_W_SEC_STYLE::IsEqualPage(s.get(), nullptr));
}

TEST(WordSections, MarginsWithTheGutter) {
  int err = ERR_OK;
  Ref<_W_SEC_STYLE> s = _W_SEC_STYLE::New(nullptr, &err);
  s->dzaGutter = 100;
  EXPECT_EQ(s->DxaLeft(false), 1900);
  EXPECT_EQ(s->DxaLeft(true), 1800);
  EXPECT_EQ(s->DyaTop(true), 1540);
  EXPECT_EQ(s->DxaRight(false), 1800);
  s->textFlow = 1;
  EXPECT_TRUE(s->IsVertical());
  EXPECT_EQ(s->GetCharWidthAlgorism(), 5);
  EXPECT_EQ(s->DxaLeft(false), 1800);
  EXPECT_EQ(s->DxaRight(false), 1900);
  // Negative top and bottom margins are exact ones of the same size.
  s->dyaTop = -397;
  s->dyaBottom = -720;
  EXPECT_EQ(s->DyaTop(false), 397);
  EXPECT_EQ(s->DyaTop(true), 497);
  EXPECT_EQ(s->DyaBottom(), 720);
  EXPECT_TRUE(s->IsExactTop() && s->IsExactBottom());

  Ref<_W_SEC_STYLE> t = s->Clone(&err);
  EXPECT_EQ(t->Compare(s.get()), 0);
  t->bkc = 0;
  EXPECT_NE(t->Compare(s.get()), 0);
  EXPECT_TRUE(t->CompareStyle(*s, _W_SEC_STYLE::kCompareIgnoreBkc));
}

struct Story {
  Ref<_W_TEXT_AREA> area;
  Story() {
    int err = ERR_OK;
    area = _W_TEXT_AREA::New(nullptr, kStoryMain, &err);
  }
  _W_TEXT_PARA* Add(int first, int end) {
    int err = ERR_OK;
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, &err);
    para->first_cp = first;
    para->end_cp = end;
    area->AppendPara(para.get());
    return para.get();
  }
};

TEST(WordSections, DocSectionTakesItsParagraphsAndEnds) {
  Story story;
  _W_TEXT_PARA* p0 = story.Add(0, 10);
  _W_TEXT_PARA* p1 = story.Add(10, 20);
  _W_TEXT_PARA* p2 = story.Add(20, 30);
  int err = ERR_OK;
  Ref<_W_SEC_SHEET> first = _W_SEC_SHEET::New(nullptr, &err);
  first->start_cp = 0;
  first->end_cp = 20;
  first->AssignPara(p0);
  EXPECT_FALSE(first->complete);  // its text goes on
  first->AssignPara(p1);          // reaches the end CP: the last paragraph
  EXPECT_EQ(first->LastPara(), p1);
  EXPECT_TRUE(first->complete);
  first->AssignPara(p2);  // ends after the section: not its paragraph
  EXPECT_EQ(first->LastPara(), p1);

  Ref<_W_SEC_SHEET> late = _W_SEC_SHEET::New(nullptr, &err);
  late->start_cp = 10;
  late->end_cp = 30;
  late->AssignPara(p2);  // offered late: the start is found by walking back
  EXPECT_EQ(late->FirstPara(), p1);
  EXPECT_TRUE(late->complete);

  // A paragraph running on past the section's end opens the next section, not this one.
  Story odd;
  _W_TEXT_PARA* q0 = odd.Add(0, 10);
  _W_TEXT_PARA* q1 = odd.Add(10, 30);
  Ref<_W_SEC_SHEET> cut = _W_SEC_SHEET::New(nullptr, &err);
  cut->start_cp = 0;
  cut->end_cp = 20;
  cut->AssignPara(q0);
  cut->AssignPara(q1);
  EXPECT_EQ(cut->LastPara(), q0);
  EXPECT_TRUE(cut->complete);

  Ref<_W_SEC_SHEET> docx = _W_SEC_SHEET::New(nullptr, &err);
  docx->AssignParas2(p1, p2);
  EXPECT_EQ(docx->start_cp, 10);
  EXPECT_EQ(docx->end_cp, 30);
  EXPECT_EQ(docx->FirstPara(), p1);
  EXPECT_EQ(docx->PageStartNO(), -1);
}

TEST(WordSections, HeadersInheritEachSetOnItsOwn) {
  Story headers;
  _W_TEXT_PARA* odd = headers.Add(100, 110);
  _W_TEXT_PARA* first = headers.Add(110, 120);
  _W_TEXT_PARA* even = headers.Add(120, 130);
  _W_TEXT_PARA* odd2 = headers.Add(130, 140);
  int err = ERR_OK;
  Ref<_W_SEC_STYLE> titled = _W_SEC_STYLE::New(nullptr, &err);
  titled->fTitlePage = 1;
  Ref<_W_SEC_STYLE> plain = _W_SEC_STYLE::New(nullptr, &err);

  Ref<_W_SEC_SHEET> s1 = _W_SEC_SHEET::New(nullptr, &err);
  s1->SetSecStyle(titled);
  s1->AssignHdFooter(kOddHeader, odd, 100, 110, &err);
  s1->AssignHdFooter(kFirstHeader, first, 110, 120, &err);
  s1->AssignHdFooter(kEvenHeader, even, 120, 130, &err);
  s1->InheritHdFooters(nullptr);
  EXPECT_EQ(s1->HdFooterFor(false, true, false, false)->Last(), first);
  EXPECT_EQ(s1->HdFooterFor(false, false, true, false)->Last(), odd);  // no facing pages
  EXPECT_EQ(s1->HdFooterFor(false, false, true, true)->Last(), even);
  EXPECT_EQ(s1->HdFooterFor(true, false, false, true), nullptr);

  // A later section with its own odd header and no title page shows it on every page.
  Ref<_W_SEC_SHEET> s2 = _W_SEC_SHEET::New(nullptr, &err);
  s2->SetSecStyle(plain);
  s2->AssignHdFooter(kOddHeader, odd2, 130, 140, &err);
  s2->InheritHdFooters(s1.get());
  for (bool first_page : {true, false})
    EXPECT_EQ(s2->HdFooterFor(false, first_page, false, false)->Last(), odd2);
  EXPECT_EQ(s2->HdFooterFor(false, false, true, true)->Last(), even);  // inherited with facing pages

  // A third section stating nothing inherits the second's sets, not the first's.
  Ref<_W_SEC_SHEET> s3 = _W_SEC_SHEET::New(nullptr, &err);
  s3->SetSecStyle(titled);
  s3->InheritHdFooters(s2.get());
  EXPECT_FALSE(s3->IsUseHeaderFooter());
  EXPECT_EQ(s3->HdFooterFor(false, true, false, false)->Last(), first);
  EXPECT_EQ(s3->HdFooterFor(false, false, false, false)->Last(), odd2);
}

TEST(WordSections, HeaderRangeStartsWhereItsCpsBegin) {
  Story headers;
  headers.Add(0, 5);
  _W_TEXT_PARA* a = headers.Add(5, 9);
  _W_TEXT_PARA* b = headers.Add(9, 12);
  int err = ERR_OK;
  Owned<_W_SEC_HdFooter> set = _W_SEC_HdFooter::New(nullptr, b, 5, 12, &err);
  EXPECT_EQ(set->First(), a);
  EXPECT_EQ(set->Last(), b);
  // A range starting inside a paragraph never takes that paragraph, which belongs to the set
  // before it.
  Owned<_W_SEC_HdFooter> inside = _W_SEC_HdFooter::New(nullptr, b, 6, 12, &err);
  EXPECT_EQ(inside->First(), b);
}

}  // namespace
}  // namespace zq
