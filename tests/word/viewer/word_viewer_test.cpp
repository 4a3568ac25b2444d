// The Word viewer and the facade that reaches it.
#include <gtest/gtest.h>

#include "../pages/layout_fixture.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/text_style.h"
#include "graphics/device/image_dc.h"
#include "word/draw/drawers.h"
#include "word/lines/line_items.h"
#include "word/viewer/viewer_measure.h"
#include "word/viewer/word_func.h"

namespace zq {
namespace {

using testing_support::LayoutDoc;

TEST(WordViewer, OnePageIsDrawableOnlyOnceLayoutIsDone) {
  LayoutDoc d(/*reading=*/true);
  _W_SEC_SHEET* sec = d.AddSection();
  d.AddPara(sec, "only");
  d.Slices(3);
  EXPECT_EQ(d.Pages(), 1);
  EXPECT_FALSE(d.viewer->IsDrawablePage());
  d.source.reading = false;
  d.RunToEnd();
  EXPECT_TRUE(d.viewer->IsDrawablePage());
  EXPECT_EQ(d.viewer->ViewerType(), VIEWER_TYPE_DOC);
  EXPECT_EQ(d.viewer->WordDocument(), d.doc);
}

TEST(WordViewer, StoppingEndsLayoutWithWhatIsLaidOut) {
  LayoutDoc d(/*reading=*/true);
  _W_SEC_SHEET* sec = d.AddSection();
  for (int i = 0; i < 20; ++i) d.AddPara(sec, std::string(200, 'x'));
  d.Slices(2);
  const int pages = d.Pages();
  EXPECT_GT(pages, 0);
  int err = ERR_OK;
  d.viewer->StopAligning(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_TRUE(d.viewer->IsAlignDone());
  d.Slices(3);  // a second start does nothing
  EXPECT_EQ(d.Pages(), pages);
}

/// The letters that the lines of the text columns show, in page order.
std::string ShownLetters(LayoutDoc& d) {
  std::string out;
  for (int n = 1; n <= d.Pages(); ++n) {
    const WColumnList& columns = d.Page(n)->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
      const _PAGE_COLUMN* column = columns.At(i);
      for (const _W_BASE_PARA* p = column->firstPara.get(); p; p = p->Next()) {
        const auto* para = static_cast<const _W_TEXT_PARA*>(p);
        const int from = p == column->firstPara.get() ? column->firstY : -1;
        const int to = p == column->lastPara.get() ? column->lastY : -1;
        for (const _W_LINE_REC* line = para->Line(); line; line = line->Next()) {
          if ((from >= 0 && line->Top() < from) || (to >= 0 && line->Top() >= to)) continue;
          uint16_t buffer[512];
          const int k = static_cast<const _W_P_Line*>(line)->Query_Strings(buffer, 512);
          for (int j = 0; j < k; ++j)
            if (buffer[j] > ' ') out += static_cast<char>(buffer[j]);
        }
        if (p == column->lastPara.get()) break;
      }
    }
  }
  return out;
}

TEST(WordViewer, TheFamilysLineBuilderFillsPagesWithoutLosingText) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);  // the real builder, measuring without font files
  _W_SEC_SHEET* sec = d.AddSection(2);
  std::string letters;
  for (int i = 0; i < 40; ++i) {
    std::string text;
    for (int w = 0; w < 30 + i * 3; ++w)
      text += std::string(1 + (w * 7 + i) % 9, static_cast<char>('a' + w % 26)) + " ";
    d.AddPara(sec, text);
    for (char c : text)
      if (c != ' ') letters += c;
  }
  d.RunToEnd();
  ASSERT_TRUE(d.viewer->IsAlignDone());
  EXPECT_GE(d.Pages(), 3);
  EXPECT_EQ(ShownLetters(d), letters);
  uint16_t first[64];
  int err = ERR_OK;
  EXPECT_EQ(d.viewer->CapturePageFirstLine(2, first, 64, &err), 1);
  EXPECT_GT(first[0], ' ');
  EXPECT_EQ(d.viewer->CapturePageFirstLine(2, first, 1, &err), 0);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  EXPECT_EQ(d.viewer->CapturePageFirstLine(99, first, 64, &err), 0);
  EXPECT_EQ(err, ERR_OK);
  for (int n = 1; n <= d.Pages(); ++n) {
    const WColumnList& columns = d.Page(n)->Columns();
    // A line is fitted at its height before line spacing and space after are added, which may
    // reach a few units past the bottom.
    for (int i = 0; i < columns.Count(); ++i)
      EXPECT_LE(columns.At(i)->usedHeight, columns.At(i)->height + 20);
  }
}

std::string Captured(LayoutDoc& d, int page) {
  uint16_t buffer[64];
  int err = ERR_OK;
  if (d.viewer->CapturePageFirstLine(page, buffer, 64, &err) != 1) return "";
  std::string out;
  for (int i = 0; i < 64 && buffer[i]; ++i) out += static_cast<char>(buffer[i]);
  while (!out.empty() && out.back() <= ' ') out.pop_back();
  return out;
}

// The captured line is the page's first shown line: the first line of a table's first cell when
// the page opens with a row, and the line at the column's offset when the page opens inside a
// paragraph with space before.
TEST(WordViewer, TheCapturedFirstLineIsThePagesFirstShownLine) {
  {
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    d.AddPara(d.AddSection(), "one");
    _W_SEC_SHEET* next = d.AddSection();
    testing_support::AddRow(d, next, {{{"cell"}}, {{"other"}}});
    d.AddPara(next, "after");
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), 2);
    EXPECT_EQ(Captured(d, 2), "cell");
  }
  {
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    _W_SEC_SHEET* sec = d.AddSection();
    int err = ERR_OK;
    Ref<_W_PARA_STYLE> spaced = d.doc->BasePStyle()->CloneRecord(&err);
    spaced->dyaBefore = 240;
    std::string text;
    for (int w = 0; w < 2000; ++w) text += "w" + std::to_string(w) + " ";
    _W_TEXT_PARA* para = d.AddPara(sec, text, spaced);
    d.RunToEnd();
    ASSERT_GE(d.Pages(), 2);
    const _PAGE_COLUMN* column = d.Page(2)->FirstColumn();
    ASSERT_EQ(column->firstPara.get(), para);
    const _W_LINE_REC* at = nullptr;
    for (const _W_LINE_REC* line = para->Line(); line; line = line->Next())
      if (para->LinePos(line) == column->firstY) at = line;
    ASSERT_NE(at, nullptr);
    uint16_t buffer[64];
    const int n = static_cast<const _W_P_Line*>(at)->Query_Strings(buffer, 64);
    std::string expected;
    for (int i = 0; i < n && buffer[i]; ++i) expected += static_cast<char>(buffer[i]);
    while (!expected.empty() && expected.back() <= ' ') expected.pop_back();
    EXPECT_EQ(Captured(d, 2), expected);
  }
}

TEST(WordViewer, TheFirstParagraphOpensAtTheColumnsWidth) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  _W_TEXT_PARA* first = d.AddPara(sec, "The quick brown fox");
  _W_TEXT_PARA* second = d.AddPara(sec, "The quick brown fox");
  d.RunToEnd();
  for (const _W_TEXT_PARA* para : {first, second}) {
    ASSERT_NE(para->Line(), nullptr);
    EXPECT_EQ(para->Line()->Next(), nullptr);  // one line each, not a first character alone
  }
}

TEST(WordViewer, SearchFindsTextOnALaterPageAndShowsIt) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  for (int i = 0; i < 120; ++i) d.AddPara(sec, i == 100 ? "filler needle filler" : "filler text of a line");
  d.RunToEnd();
  ASSERT_GE(d.Pages(), 2);
  const std::u16string needle = u"needle";
  int err = ERR_OK;
  d.viewer->EventFindBegin(reinterpret_cast<const uint16_t*>(needle.data()), static_cast<int>(needle.size()),
                           FIND_FLAG_DOWN, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  for (int i = 0; i < 100 && d.viewer->FindPage() < 0; ++i) d.viewer->FindProgress(&err);
  ASSERT_GT(d.viewer->FindPage(), 1);
  const _W_PAGE* page = d.Page(d.viewer->FindPage());
  const _PAGE_COLUMN* column = page->FirstColumn();
  const int* box = d.viewer->FindBox();
  EXPECT_GE(box[1], column->y);
  EXPECT_LE(box[3], column->y + column->height);
  EXPECT_LT(box[0], box[2]);
  EXPECT_EQ(d.viewer->CurrentPage(), d.viewer->FindPage());
  // Scrolled to the match: its top at the view's top, its left 10 pixels in.
  EXPECT_EQ(d.viewer->ScrollY(), static_cast<int>(d.viewer->View_Size(box[1])));
  EXPECT_EQ(d.viewer->ScrollX(), std::max(0, static_cast<int>(d.viewer->View_Size(box[0])) - 10));
  EXPECT_GT(d.viewer->ScrollY(), 0);
  d.viewer->CleanFindBlock();
  EXPECT_EQ(d.viewer->FindPage(), -1);
}

TEST(WordViewer, FindFlagsAreAnsweredOneAtATime) {
  LayoutDoc d;
  for (int flag : {1, 2, 4, 0x100, 0x200, 0x400, 0x800}) EXPECT_TRUE(d.viewer->SupportFindFlag(flag)) << flag;
  for (int flag : {0, 3, 8, 0x300, 0x1000}) EXPECT_FALSE(d.viewer->SupportFindFlag(flag)) << flag;
}

TEST(WordViewer, WithoutPrintViewSearchAndDrawingUseTheContinuousPage) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  for (int i = 0; i < 120; ++i) d.AddPara(sec, i == 100 ? "filler needle filler" : "filler text of a line");
  d.RunToEnd();
  // Two bands: paragraphs 0-59 and 60-119.
  int err = ERR_OK;
  Owned<_W_Page> page = _W_Page::New(nullptr, 8000, &err);
  _W_BASE_PARA* split = d.main->FirstPara();
  for (int i = 0; i < 60; ++i) split = split->Next();
  Ref<_W_P_Pos> top = _W_P_Pos::New(nullptr, 0, d.main->FirstPara(), -1, 8000, &err);
  top->lastPara = Ref<_W_BASE_PARA>(split->Prev());
  top->UpdateHeight();
  Ref<_W_P_Pos> rest = _W_P_Pos::New(nullptr, 0, split, -1, 8000, &err);
  rest->lastPara = Ref<_W_BASE_PARA>(d.main->LastPara());
  rest->UpdateHeight();
  page->Contents().Add(top.get(), &err);
  page->Contents().Add(rest.get(), &err);
  _W_Page* shown = page.get();
  WWordView* word = d.viewer->WordView();
  word->SetContentPage(std::move(page));
  EXPECT_TRUE(_W_Func::IsPrintView(d.viewer.get())) << "print view until it is switched off";
  EXPECT_EQ(word->ContinuousPage(), nullptr);
  word->SetPrintView(false);
  EXPECT_FALSE(_W_Func::IsPrintView(d.viewer.get()));
  // Pages are laid out for print view only: layout started again now fails, and says so.
  _W_ALIGN_PROGRESS* layout = word->AlignJob();
  ASSERT_NE(layout, nullptr);
  layout->Start();
  layout->Progress(&err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_TRUE(layout->IsFail());
  err = ERR_OK;

  // The search starts in the band its start value names and places the match in its band.
  const std::u16string needle = u"needle";
  d.viewer->EventFindBegin(reinterpret_cast<const uint16_t*>(needle.data()), static_cast<int>(needle.size()),
                           FIND_FLAG_DOWN, &err, 1);
  ASSERT_EQ(err, ERR_OK);
  for (int i = 0; i < 100 && d.viewer->FindPage() < 0; ++i) d.viewer->FindProgress(&err);
  EXPECT_EQ(d.viewer->FindPage(), 1);
  EXPECT_EQ(word->FindBand(), 1);
  EXPECT_GE(d.viewer->FindBox()[1], rest->y);
  EXPECT_LE(d.viewer->FindBox()[3], rest->y + rest->height);

  // Without a continuous page to show, the printed pages are what drawing, search and the
  // shapes use, whatever the switch says.
  EXPECT_EQ(word->ContinuousPage(), shown);
  word->SetContentPage(Owned<_W_Page>());
  EXPECT_TRUE(_W_Func::IsPrintView(d.viewer.get()));
  EXPECT_TRUE(d.viewer->IsPrintView());
}

TEST(WordViewer, TextBoxesAreLaidOutOnceAndDrawnWhenReady) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  int err = ERR_OK;
  _W_TEXT_AREA* boxes = d.doc->Story(kStoryTextBoxes);
  Ref<_W_TEXT_PARA> one = d.MakePara("text in a box that wraps over a few lines of its narrow frame");
  Ref<_W_TEXT_PARA> two = d.MakePara("second");
  boxes->AppendPara(one.get());
  boxes->AppendPara(two.get());
  Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(nullptr, &err);
  shape->id = 7;
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 400, 400, COLOR_RGB24, &err);
  dc->SetDevideDPI(600, &err);
  dc->Start();

  d.viewer->DrawTxtbox(nullptr, dc.get(), nullptr, shape.get(), 0, 0, 400, 400, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_TRUE(dc->HasTxboxUndrawed());  // not laid out yet: the page is drawn again later

  const int height = d.viewer->LayoutTextBox(7, one.get(), two.get(), 500, 400, nullptr, &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(height, one->height + two->height);
  EXPECT_GT(one->height, two->height);  // the long paragraph took several lines
  ASSERT_NE(d.doc->TextBoxAt(7), nullptr);
  EXPECT_EQ(d.doc->TextBoxAt(7)->last, two.get());

  Ref<_IMAGE_DC> again = _IMAGE_DC::NewDC(nullptr, 400, 400, COLOR_RGB24, &err);
  again->SetDevideDPI(600, &err);
  again->Start();
  // Insets wider than the box still leave a 1 x 1 frame.
  d.viewer->DrawTxtbox(nullptr, again.get(), nullptr, shape.get(), 0, 0, 50, 50, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_FALSE(again->HasTxboxUndrawed());

  // A page drawn while box 7 was not laid out, whose record arrives only after it was: the box
  // counts as ready at once, box 8 still waits.
  Ref<_UN_DRAW_ID_LIST> skipped = _UN_DRAW_ID_LIST::New(nullptr, &err);
  skipped->AddUnDrawID(7, &err);
  skipped->AddUnDrawID(8, &err);
  Ref<_PAGE_UnDrawedImages> record = _PAGE_UnDrawedImages::New(nullptr, 1, nullptr, skipped.get(), &err);
  d.viewer->AddUndrawedPage(record.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_TRUE(record->IsReDrawable());
  EXPECT_FALSE(record->IsAllDrawable());
}

TEST(WordViewer, AVerticalTextBoxRunsItsLinesDownItsHeight) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  int err = ERR_OK;
  _W_TEXT_AREA* boxes = d.doc->Story(kStoryTextBoxes);
  Ref<_W_TEXT_PARA> para = d.MakePara("text in a box that runs down a short and wide frame of its own");
  boxes->AppendPara(para.get());
  auto lines = [&] {
    int n = 0;
    for (const _W_LINE_REC* line = para->Line(); line; line = line->Next()) ++n;
    return n;
  };
  // A box 4000 wide and 150 high: across it the text takes a line or two, down it many.
  const int across = d.viewer->LayoutTextBox(7, para.get(), para.get(), 4000, 150, nullptr, &err);
  ASSERT_EQ(err, ERR_OK);
  const int across_lines = lines();
  Ref<_MS_TEXT_STYLE> vertical = _MS_TEXT_STYLE::New(nullptr, d.viewer.get(), &err);
  vertical->flow = 2;
  const int down = d.viewer->LayoutTextBox(8, para.get(), para.get(), 4000, 150, vertical.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_GT(lines(), across_lines + 2);
  EXPECT_GT(down, across) << "the answer is the width the lines take";
}

TEST(WordViewer, LinkedTextBoxesShareTheirTextBoxByBox) {
  // Horizontal boxes take the lines that fit in their height; when the first box turns its text
  // vertical, the chain's lines run down the boxes and each takes what fits in its width. The
  // chain is laid out in the loading steps, and layout ends only once it is.
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    LayoutDoc d;
    int err = ERR_OK;
    _W_TEXT_AREA* boxes = d.doc->Story(kStoryTextBoxes);
    Ref<_W_TEXT_PARA> one = d.MakePara(std::string(49, 'a'));  // five lines
    Ref<_W_TEXT_PARA> two = d.MakePara(std::string(29, 'b'));  // three lines
    boxes->AppendPara(one.get());
    boxes->AppendPara(two.get());
    Ref<_MS_TEXT_STYLE> down = _MS_TEXT_STYLE::New(nullptr, d.viewer.get(), &err);
    down->flow = 2;
    const _W_VIEWER::LinkedBox across[] = {{11, 600, 300}, {12, 600, 300}, {13, 600, 100}};
    const _W_VIEWER::LinkedBox turned[] = {
        {11, 300, 600, down.get()}, {12, 300, 600, down.get()}, {13, 100, 600, down.get()}};
    d.viewer->LayoutLinkedTextBoxes(vertical ? turned : across, 3, one.get(), two.get(), &err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(d.doc->TextBoxAt(11), nullptr) << "not laid out while the document is read";
    d.AddSection();
    d.RunToEnd();
    EXPECT_TRUE(d.viewer->IsAlignFinished());
    auto shown = [&](int id) {
      const _W_TXTBOX_INFO* info = d.doc->TextBoxAt(id);
      return info ? testing_support::RangeText(info->first, info->first_pos, info->last, info->last_pos)
                  : "?";
    };
    EXPECT_EQ(shown(11), std::string(30, 'a'));
    EXPECT_EQ(shown(12), std::string(19, 'a') + "|" + std::string(10, 'b'));
    EXPECT_EQ(shown(13), std::string(19, 'b') + "|");  // the last box takes the rest
  }
}

// Each box of a chain runs its share of the text its own way: after a box of lines across, a
// box whose text turns vertical takes lines that run down its height.
TEST(WordViewer, EachLinkedBoxRunsItsTextItsOwnWay) {
  LayoutDoc d;
  int err = ERR_OK;
  _W_TEXT_AREA* boxes = d.doc->Story(kStoryTextBoxes);
  Ref<_W_TEXT_PARA> one = d.MakePara(std::string(49, 'a'));
  Ref<_W_TEXT_PARA> two = d.MakePara(std::string(29, 'b'));
  boxes->AppendPara(one.get());
  boxes->AppendPara(two.get());
  Ref<_MS_TEXT_STYLE> down = _MS_TEXT_STYLE::New(nullptr, d.viewer.get(), &err);
  down->flow = 2;
  // Across, the middle box would hold lines of five in its width of 300.
  const _W_VIEWER::LinkedBox mixed[] = {{11, 600, 300}, {12, 300, 600, down.get()}, {13, 600, 100}};
  d.viewer->LayoutLinkedTextBoxes(mixed, 3, one.get(), two.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  d.AddSection();
  d.RunToEnd();
  auto shown = [&](int id) {
    const _W_TXTBOX_INFO* info = d.doc->TextBoxAt(id);
    return info ? testing_support::RangeText(info->first, info->first_pos, info->last, info->last_pos) : "?";
  };
  EXPECT_EQ(shown(11), std::string(30, 'a'));
  EXPECT_EQ(shown(12), std::string(19, 'a') + "|" + std::string(10, 'b'));
  EXPECT_EQ(shown(13), std::string(19, 'b') + "|");
}

TEST(WordViewer, ALinkedChainWaitsForItsNextBoxWhileTheDocumentIsRead) {
  // The reader queues the chain with its first box only. While the document is read the chain
  // waits; a box read later takes its share, and once the main layout has ended the chain goes on
  // with the boxes it has: what does not fit into them is not shown.
  for (const bool box_comes : {true, false}) {
    SCOPED_TRACE(box_comes ? "the next box is read" : "no more box is read");
    LayoutDoc d(/*reading=*/true);
    int err = ERR_OK;
    _W_TEXT_AREA* boxes = d.doc->Story(kStoryTextBoxes);
    Ref<_W_TEXT_PARA> one = d.MakePara(std::string(49, 'a'));  // five lines
    boxes->AppendPara(one.get());
    d.AddPara(d.AddSection(), "body");
    const _W_VIEWER::LinkedBox head{11, 600, 300};
    d.viewer->LayoutLinkedTextBoxes(&head, 1, one.get(), one.get(), &err, /*more=*/true);
    ASSERT_EQ(err, ERR_OK);
    d.Slices(20);
    EXPECT_EQ(one->Line(), nullptr) << "nothing is laid out before the next box is known";
    EXPECT_FALSE(d.viewer->IsAlignFinished());
    if (box_comes) {
      d.viewer->AddLinkedTextBox(11, {12, 600, 1000}, &err);
      d.viewer->CloseLinkedTextBoxes(11);
    }
    d.source.reading = false;
    d.RunToEnd();
    EXPECT_TRUE(d.viewer->IsAlignFinished());
    const _W_TXTBOX_INFO* first = d.doc->TextBoxAt(11);
    ASSERT_NE(first, nullptr);
    const std::string shown =
        testing_support::RangeText(first->first, first->first_pos, first->last, first->last_pos);
    EXPECT_EQ(shown, std::string(30, 'a'));
    if (box_comes) {
      const _W_TXTBOX_INFO* second = d.doc->TextBoxAt(12);
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(testing_support::RangeText(second->first, second->first_pos, second->last, second->last_pos),
                std::string(19, 'a') + "|");
    }
  }
}

TEST(WordViewer, ARowOfALinkedChainIsCutBetweenTheLinesOfItsCells) {
  // A box 300 high holds a line of text and two lines of the five-line row below it; the next
  // box goes on with the row's third line.
  LayoutDoc d;
  int err = ERR_OK;
  _W_TEXT_AREA* boxes = d.doc->Story(kStoryTextBoxes);
  Ref<_W_TEXT_PARA> one = d.MakePara("one");
  Ref<_W_TABLE_PARA> row = testing_support::MakeRow(d, {{{std::string(49, 'b')}}, {{"c"}}});
  boxes->AppendPara(one.get());
  boxes->AppendPara(row.get());
  const _W_VIEWER::LinkedBox chain[] = {{11, 1200, 300}, {12, 1200, 300}, {13, 1200, 300}};
  d.viewer->LayoutLinkedTextBoxes(chain, 3, one.get(), row.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  d.AddSection();
  d.RunToEnd();
  const _W_TXTBOX_INFO* first = d.doc->TextBoxAt(11);
  const _W_TXTBOX_INFO* second = d.doc->TextBoxAt(12);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->last, row.get());
  EXPECT_EQ(first->last_pos, 200);
  EXPECT_EQ(second->first, row.get());
  EXPECT_EQ(second->first_pos, 200);
  EXPECT_EQ(second->last_pos, 500);
  EXPECT_EQ(row->height, 500);
  const auto* piece = static_cast<const _W_Tbl_LInfo*>(row->GetLineInfo(0));
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Height(), 200);
  ASSERT_NE(piece->Next(), nullptr);
  EXPECT_EQ(piece->Next()->Height(), 300);
}

TEST(WordViewer, EachLinkedBoxLaysItsLinesOutAtItsOwnLength) {
  // A narrow first box holds one line; the rest of the text moves on to a box four times as
  // wide, and is laid out at that width there: fewer lines than the narrow box would need.
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    int err = ERR_OK;
    _W_TEXT_AREA* boxes = d.doc->Story(kStoryTextBoxes);
    Ref<_W_TEXT_PARA> para =
        d.MakePara("a long paragraph of text that flows from a narrow box on into a much wider one after it");
    boxes->AppendPara(para.get());
    auto lines = [&] {
      int n = 0;
      for (const _W_LINE_REC* line = para->Line(); line; line = line->Next()) ++n;
      return n;
    };
    Ref<_MS_TEXT_STYLE> down = _MS_TEXT_STYLE::New(nullptr, d.viewer.get(), &err);
    down->flow = 2;
    _TEXT_STYLE* style = vertical ? down.get() : nullptr;
    // Across: width x height; down: the line length is the height.
    auto box = [&](int id, int length, int room) {
      return vertical ? _W_VIEWER::LinkedBox{id, room, length, style}
                      : _W_VIEWER::LinkedBox{id, length, room, style};
    };
    d.viewer->LayoutTextBox(7, para.get(), para.get(), vertical ? 20000 : 1000, vertical ? 1000 : 20000,
                            style, &err);
    ASSERT_EQ(err, ERR_OK);
    const int narrow_lines = lines();
    ASSERT_GT(narrow_lines, 3);

    const _W_VIEWER::LinkedBox chain[] = {box(11, 1000, 1), box(12, 4000, 20000)};
    d.viewer->LayoutLinkedTextBoxes(chain, 2, para.get(), para.get(), &err);
    ASSERT_EQ(err, ERR_OK);
    d.AddSection();
    d.RunToEnd();
    ASSERT_NE(d.doc->TextBoxAt(12), nullptr);
    EXPECT_EQ(d.doc->TextBoxAt(11)->first_pos, 0);
    EXPECT_GT(d.doc->TextBoxAt(12)->first_pos, 0) << "the first box keeps its first line";
    EXPECT_LT(lines(), narrow_lines);
  }
}

TEST(WordViewer, TheBackgroundShapeIsKeptApartAndObjectsOnce) {
  LayoutDoc d;
  int err = ERR_OK;
  Ref<_DRAW_ITEM> background = _DRAW_ITEM::New(nullptr, &err);
  background->id = 1;
  background->shape_flags = 0x400;
  Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(nullptr, &err);
  shape->id = 2;
  Ref<_DRAW_ITEM> twin = _DRAW_ITEM::New(nullptr, &err);
  twin->id = 2;
  d.viewer->AddDrawObject(background.get(), &err);
  d.viewer->AddDrawObject(shape.get(), &err);
  d.viewer->AddDrawObject(twin.get(), &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(d.viewer->BackgroundObject(), background.get());
  EXPECT_EQ(d.viewer->Objects()->Count(), 1);
  EXPECT_EQ(d.viewer->Objects()->FindItem(2), shape.get());
  EXPECT_EQ(d.viewer->Objects()->FindItem(1), nullptr);
  d.viewer->SetBackgroundShow(1);
  EXPECT_TRUE(d.viewer->IsBackgroundShown());
}

TEST(WordViewer, DefaultTabHasAFloor) {
  LayoutDoc d;
  struct Case {
    int twips;
    int units;
  } cases[] = {{0, 41}, {96, 41}, {720, 300}};
  for (const Case& c : cases) {
    d.doc->Dop()->dxaTab = static_cast<int16_t>(c.twips);
    _W_Func::Set_DefaultTab(d.viewer.get());
    EXPECT_EQ(d.viewer->DefaultTab(), c.units) << c.twips;
  }
}

TEST(WordViewer, BorderWidthsByLineStyle) {
  LayoutDoc d;
  // width = max(1, eighths x 600 / 576), doubled or tripled by the line style
  struct Case {
    int type;
    int eighths;
    int width;
  } cases[] = {{1, 8, 8},  {5, 24, 0}, {0, 8, 0}, {255, 255, 0},
               {3, 8, 24}, {2, 8, 16}, {1, 0, 1}, {30, 16, 16}};
  for (const Case& c : cases) {
    int err = ERR_OK;
    Ref<_W_BRC> brc = _W_BRC::New(nullptr, &err);
    brc->brcType = static_cast<uint8_t>(c.type);
    brc->dptLineWidth = static_cast<uint8_t>(c.eighths);
    const int index = d.doc->AddBrc(brc.get(), &err);
    EXPECT_EQ(_W_Func::BrcLineWidth(d.viewer.get(), index), c.width) << c.type;
  }
  EXPECT_EQ(_W_Func::BrcLineWidth(d.viewer.get(), 0), 0);
}

TEST(WordViewer, FacadeIsNeutralForOtherViewers) {
  int err = ERR_OK;
  Ref<_MS_VIEWER> other = Make<_MS_VIEWER>(nullptr, &err);
  other->MSConstruct(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(_W_Func::Word(other.get()), nullptr);
  EXPECT_EQ(_W_Func::Sec_Count(other.get()), 0);
  EXPECT_EQ(_W_Func::Sec_At(other.get(), 0), nullptr);
  EXPECT_EQ(_W_Func::Display_Width(other.get()), 0);
  EXPECT_EQ(_W_Func::BrcAt(other.get(), 1), nullptr);
  EXPECT_FALSE(_W_Func::IsPrintView(other.get()));
  _W_Func::Set_DefaultTab(other.get());  // changes nothing, reaches nothing

  LayoutDoc d;
  d.AddSection();
  EXPECT_EQ(_W_Func::Sec_Count(d.viewer.get()), 1);
  EXPECT_EQ(_W_Func::Display_Width(d.viewer.get()), (12240 - 2 * 1440) * 600 / 1440);
  _W_Func::Set_Display_Mode(d.viewer.get(), 1);
  _W_Func::Set_Display_Width(d.viewer.get(), 777);
  EXPECT_EQ(_W_Func::Display_Width(d.viewer.get()), 777);
}

TEST(WordViewer, SymbolCharactersMapThroughTheRunsSymbolFont) {
  // A .doc run points into the font table (ftcSym); a .docx run names its symbol font.
  struct Case {
    const char* what;
    bool names_fonts;
    const char* font;  // null: none
    int shown;
  };
  const Case cases[] = {
      {".doc Wingdings", false, "Wingdings", 0x25A0}, {".doc Symbol", false, "Symbol", 0x25CF},
      {".doc other font", false, "Arial", 0xF06E},    {".doc no symbol font", false, nullptr, 0xF06E},
      {".docx Wingdings", true, "Wingdings", 0x25A0}, {".docx no symbol font", true, nullptr, 0xF06E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int err = ERR_OK;
    testing_support::DocSource source;
    source.names_fonts = c.names_fonts;
    Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
    ASSERT_EQ(err, ERR_OK);
    Ref<_W_CHAR_STYLE> props = _W_CHAR_STYLE::New(nullptr, &err);
    if (c.font) {
      Ref<_STRING> name = _STRING::New(nullptr, kStrUnicode, &err);
      for (const char* p = c.font; *p; ++p) name->Add(*p, &err);
      if (c.names_fonts) {
        props->SetSymFontName(name);
      } else {
        doc->AddFont(3, name, &err);
        props->ftcSym = 3;
      }
    }
    WViewerMeasure measure;
    measure.Bind(nullptr, doc.get(), &err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(measure.TransSymbolChar(props.get(), 0xF06E), c.shown);
    measure.Unbind();
  }
}

}  // namespace
}  // namespace zq
