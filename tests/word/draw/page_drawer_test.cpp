// Pages drawn through the job's tree of nodes: hand-built pages, paragraphs and lines, a fixed
// font, and probed pixels of a raster device at one pixel per document unit.
#include "word/draw/drawers.h"

#include "draw_fixture.h"
#include "graphics/font/freetype_lib.h"

namespace zq {
namespace {

using testing_support::AddRun;
using testing_support::Canvas;
using testing_support::DrawDoc;

constexpr int kGrey = 0x808080;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A Word viewer over a document, with pages added by the test.
class PageViewer final : public _MS_VIEWER {
 public:
  static Ref<PageViewer> New(_W_DOCUMENT* doc, int* err) {
    Ref<PageViewer> viewer = Make<PageViewer>(nullptr, err);
    if (*err) return nullptr;
    viewer->MSConstruct(err);
    viewer->doc_ = doc;
    return viewer;
  }
  int ViewerType() override { return VIEWER_TYPE_DOC; }
  _W_DOCUMENT* WordDocument() override { return doc_; }
  bool IsDrawablePage() override { return false; }  // no view drawing starts on its own

 private:
  _W_DOCUMENT* doc_ = nullptr;
};

struct PageDrawerTest : ::testing::Test {
  PageDrawerTest() : canvas(800, 600) {
    int err = 0;
    viewer = PageViewer::New(d.doc.get(), &err);
    section = _W_SEC_SHEET::New(nullptr, &err);
    section->SetSecStyle(_W_SEC_STYLE::New(nullptr, &err));
    font = _FreetypeLib::NewFontLib(nullptr, &err);
    font->SetFontPath(kFont, &err);
    font->OpenFont(&err);
    canvas.dc->SetFontLib(font.get());
    story = d.doc->Story(kStoryMain);
  }

  /// A paragraph of lines of the given heights, each holding one string item of `text`.
  _W_TEXT_PARA* Para(std::initializer_list<int> heights, _W_PARA_STYLE* props = nullptr,
                     const std::string& text = "") {
    int err = 0;
    Ref<_W_TEXT_PARA> para =
        _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(props ? props : d.doc->BasePStyle()), &err);
    int total = 0;
    for (int h : heights) {
      Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
      line->SetLineHeight(h);
      line->ascent = h * 3 / 4;
      if (!text.empty()) {
        _W_TEXT_CHAR* run = AddRun(story, style ? style : d.doc->BaseCStyle(), text, cp);
        cp += static_cast<int>(text.size());
        for (size_t i = 0; i < text.size(); ++i) run->AddWidth(30, &err);
        Owned<_W_LInfo_Str> item = _W_LInfo_Str::New(nullptr, run, 0, 0, kClassWord, &err);
        item->UpdateEnd(run, static_cast<int>(text.size()));
        item->width = 30.0f * static_cast<float>(text.size());
        line->Items().Append(Owned<_W_P_L_Item>(item.release()));
      }
      para->AddLine(Owned<_W_LINE_REC>(line.release()));
      total += h;
    }
    para->height = total + _W_PARA_STYLE::dyaBeforeOf(para.get(), para->ParaStyle()) +
                   _W_PARA_STYLE::dyaAfterOf(para.get(), para->ParaStyle());
    story->AppendPara(para.get());
    return para.get();
  }
  _W_PARA_STYLE* Props(int brc, int shd = 0, int before = 0) {
    int err = 0;
    Ref<_W_PARA_STYLE> props = d.doc->BasePStyle()->CloneRecord(&err);
    props->brcLeft = props->brcTop = props->brcRight = props->brcBottom = brc;
    props->shd = shd;
    props->dyaBefore = before;
    return d.doc->InternPara(props.get()).get();
  }
  _W_PAGE* AddPage(int width = 700, int height = 500) {
    int err = 0;
    Owned<_W_PAGE> page = _W_PAGE::New(nullptr, viewer->PageCount() + 1, section.get(), &err);
    page->left = 10;
    page->top = 10;
    page->width = width;
    page->height = height;
    _W_PAGE* raw = page.get();
    viewer->AddPage(Owned<_PAGE_STYLE>(page.release()), &err);
    return raw;
  }
  _PAGE_COLUMN* Column(_W_PAGE* page, int index, _W_BASE_PARA* first, int first_y, _W_BASE_PARA* last,
                       int last_y, int x, int y, int w, int h) {
    int err = 0;
    Ref<_PAGE_COLUMN> column = _PAGE_COLUMN::New(nullptr, index, first, first_y, &err);
    column->SetEnd(last, last_y);
    column->x = x, column->y = y, column->width = w, column->height = h;
    page->Columns().Add(column.get(), &err);
    return column.get();
  }
  /// Runs the job for page `n` to its end.
  int Draw(int n) {
    int err = 0;
    canvas.Clear();
    // Paint the device grey first, so that the page's white fill shows.
    for (int y = 0; y < canvas.height; ++y)
      std::fill_n(canvas.dc->Bits() + y * canvas.dc->WidthBytes(), canvas.width * 3, 0x80);
    Ref<_W_DRAW_PROGRESS> job = _W_DRAW_PROGRESS::New(nullptr, canvas.dc.get(), viewer.get(), &err);
    job->page = n;
    job->zoom = 100;
    job->x_origin = job->y_origin = 0;
    job->DoStart(&err);
    for (int guard = 0; guard < 10000 && !err && job->CurrentNode(); ++guard) {
      job->DoProgress(&err);
      if (err == ERR_CONTINUE) err = 0;
    }
    job->DoEnd();
    return err;
  }

  DrawDoc d;
  Canvas canvas;
  Ref<PageViewer> viewer;
  Ref<_W_SEC_SHEET> section;
  Owned<_FreetypeLib> font;
  _W_TEXT_AREA* story = nullptr;
  _W_CHAR_STYLE* style = nullptr;
  int cp = 0;
};

TEST_F(PageDrawerTest, PageIsFilledWhiteAndTextIsDrawnInItsLines) {
  _W_PAGE* page = AddPage();
  _W_TEXT_PARA* p = Para({60, 60}, nullptr, "Word");
  Column(page, 1, p, 0, p, -1, 50, 40, 400, 400);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(canvas.At(5, 5), kGrey) << "outside the page";
  EXPECT_EQ(canvas.At(600, 400), 0xFFFFFF) << "page fill";
  // Two lines of "Word" from (60, 50): glyph ink in each line box, none below them.
  EXPECT_GT(canvas.InkCount(60, 50, 180, 109), 20);
  EXPECT_GT(canvas.InkCount(60, 110, 180, 169), 20);
  EXPECT_EQ(canvas.InkCount(60, 175, 400, 400), 0);
  EXPECT_EQ(canvas.InkCount(340, 50, 450, 170), 0) << "nothing right of the text";
}

TEST_F(PageDrawerTest, MissingPageEndsWithoutStatus) {
  AddPage();
  EXPECT_EQ(Draw(7), 0);
  EXPECT_EQ(canvas.At(100, 100), kGrey);
}

TEST_F(PageDrawerTest, BorderedParagraphSplitAcrossColumnsIsClosedInEach) {
  _W_PAGE* page = AddPage();
  const int line = d.Brc(1, 6);
  _W_TEXT_PARA* p = Para({50, 50, 50, 50}, Props(line));
  // Lines 1-2 in the first column, 3-4 in the second.
  Column(page, 1, p, 0, p, 100, 20, 20, 300, 200);
  Column(page, 2, p, 100, p, -1, 360, 20, 300, 200);
  ASSERT_EQ(Draw(1), 0);
  for (int x : {30 + 150, 370 + 150}) {
    EXPECT_TRUE(canvas.Ink(x, 30)) << "top edge in the column at " << x;
    EXPECT_TRUE(canvas.Ink(x, 130)) << "bottom edge in the column at " << x;
    EXPECT_FALSE(canvas.Ink(x, 80)) << "inside";
  }
}

TEST_F(PageDrawerTest, ParagraphsWithEqualBordersShareOneFrame) {
  _W_PAGE* page = AddPage();
  const int a = d.Brc(11, 6);
  const int mirrored = d.Brc(12, 6);  // thick-thin against thin-thick: the same frame
  const int grey = d.Shd(1, kGrey, -1);
  _W_TEXT_PARA* p1 = Para({50}, Props(a, grey));
  Para({50}, Props(mirrored));
  _W_TEXT_PARA* p3 = Para({50}, Props(0));
  Column(page, 1, p1, 0, p3, -1, 40, 40, 300, 300);
  ASSERT_EQ(Draw(1), 0);
  // Compound lines are 18 units wide with gaps: probe bands around each edge.
  EXPECT_GT(canvas.InkCount(150, 40, 150, 60), 3) << "top of the group";
  EXPECT_EQ(canvas.InkCount(150, 101, 150, 110), 0) << "no line between the two";
  EXPECT_EQ(canvas.At(150, 95), kGrey);
  EXPECT_GT(canvas.InkCount(150, 140, 150, 160), 3) << "bottom of the group";
  EXPECT_EQ(canvas.At(150, 75), kGrey) << "shading of the first paragraph";
  EXPECT_FALSE(canvas.Ink(150, 125)) << "the second is not shaded";
  EXPECT_EQ(canvas.InkCount(150, 175, 150, 200), 0) << "the unbordered third";
}

TEST_F(PageDrawerTest, FootnoteBlockDrawsItsSeparatorAndNotes) {
  _W_PAGE* page = AddPage();
  int err = 0;
  Ref<_PAGE_COLUMN_FTN> block = _PAGE_COLUMN_FTN::New(nullptr, true, &err);
  block->index = kColumnFootnotes;
  block->x = 20, block->y = 300, block->width = 600, block->height = 150;
  _W_TEXT_PARA* note = Para({40}, Props(0, d.Shd(1, kGrey, -1)));
  Owned<_COLUMN_FTN_ITEM> item = _COLUMN_FTN_ITEM::New(nullptr, note, 0, &err);
  item->lastY = -1;
  item->height = 40;
  block->AddItem(std::move(item), &err);
  page->Columns().Add(block.get(), &err);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(canvas.At(100, 10 + 300 + 41), 0xA0A0A0) << "separator";
  EXPECT_EQ(canvas.At(100, 10 + 300 + 83 + 20), kGrey) << "the note below the separator space";
}

TEST_F(PageDrawerTest, VerticalSectionTurnsParagraphBorders) {
  section->SecStyle()->textFlow = 1;
  _W_PAGE* page = AddPage();
  int err = 0;
  Ref<_W_PARA_STYLE> props = d.doc->BasePStyle()->CloneRecord(&err);
  props->brcTop = d.Brc(1, 6);
  _W_TEXT_PARA* p = Para({60}, d.doc->InternPara(props.get()).get());
  // The column's right edge is at 10 + 100 + 400; the first line stands against it.
  Column(page, 1, p, 0, p, -1, 100, 40, 400, 300);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_TRUE(canvas.Ink(510, 200)) << "the top border on the right side";
  EXPECT_FALSE(canvas.Ink(450, 200)) << "no border on the left side";
  EXPECT_FALSE(canvas.Ink(480, 50)) << "nor above";
}

}  // namespace
}  // namespace zq
