// Pages drawn through the job's tree of nodes: hand-built pages, paragraphs and lines, a fixed
// font, and probed pixels of a raster device at one pixel per document unit.
#include "word/draw/drawers.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "../lines/line_fixture.h"
#include "draw_fixture.h"
#include "drawing/style/text_style.h"
#include "graphics/font/freetype_lib.h"
#include "word/draw/object_drawer.h"
#include "word/fields/equation.h"
#include "word/lines/field_items.h"
#include "word/viewer/word_view.h"
#include "word/viewer/word_viewer.h"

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
  WWordView* WordView() override { return word_.get(); }
  void DrawGeoText(_DC* dc, _DRAW_ITEM* item, _MS_GEOTEXT_STYLE* style, int x, int y, _PATH* path,
                   char outline, int* err) override {
    WDrawGeoText(this, dc, item, style, x, y, path, outline, err);
  }
  /// Gives the document a background shape and shows it.
  void ShowBackground(_DRAW_BASE* shape, int* err) {
    if (!word_) word_ = WWordView::New(nullptr, this, &source_, err);
    if (*err) return;
    word_->AddDrawObject(shape, err);
    word_->SetBackgroundShow(1);
  }
  /// Leaves print view for the continuous page `page`, which the view then keeps.
  _W_Page* ShowContinuous(Owned<_W_Page> page, int* err) {
    if (!word_) word_ = WWordView::New(nullptr, this, &source_, err);
    if (*err) return nullptr;
    _W_Page* shown = page.get();
    word_->SetContentPage(std::move(page));
    word_->SetPrintView(false);
    return shown;
  }

 private:
  _W_DOCUMENT* doc_ = nullptr;
  testing_support::DocSource source_;
  Owned<WWordView> word_;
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
    EXPECT_FALSE(job->CurrentNode()) << "the drawing ends";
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

TEST_F(PageDrawerTest, DrawingWaitsForTheLayoutStepAndDrawsThePageInOneHold) {
  _W_PAGE* page = AddPage();
  _W_TEXT_PARA* p = Para({60, 60}, nullptr, "Word");
  Column(page, 1, p, 0, p, -1, 50, 40, 400, 400);
  int err = 0;
  Ref<_W_DRAW_PROGRESS> job = _W_DRAW_PROGRESS::New(nullptr, canvas.dc.get(), viewer.get(), &err);
  job->page = 1;
  job->zoom = 100;
  job->DoStart(&err);
  ASSERT_EQ(err, 0);
  std::atomic<bool> drawn{false};
  int draw_err = -1;
  viewer->LayoutMutex().lock();  // a layout step is running
  std::thread drawer([&] {
    job->DoProgress(&draw_err);
    drawn.store(true);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(drawn.load()) << "drawing must not walk lines while layout changes them";
  viewer->LayoutMutex().unlock();
  drawer.join();
  EXPECT_EQ(draw_err, 0);
  EXPECT_FALSE(job->CurrentNode()) << "the whole page in one call";
  EXPECT_GT(canvas.InkCount(60, 50, 180, 109), 20);
  job->DoEnd();
}

// A right-to-left document runs its lines leftwards from the column's right end: the text and
// the search hit are mirrored, and a document that reads left to right draws them at the left.
TEST_F(PageDrawerTest, RightToLeftLinesRunFromTheRightEnd) {
  _W_PAGE* page = AddPage();
  _W_TEXT_PARA* para = Para({100}, nullptr, "WWW");  // one item, 90 wide
  int err = 0;
  para->AllocBarPos(1, &err);
  para->SetBarPos(0, 100);  // a bar tab 100 in from the line's start
  Column(page, 1, para, 0, para, -1, 40, 40, 300, 300);
  viewer->SetFindResultColor(0x00FF00, 0);
  WFindHit hit;
  hit.para = para;
  hit.first_run = hit.last_run = static_cast<_W_P_Line*>(para->Line())->First()->first_run;
  hit.first_offset = hit.last_offset = 0;  // the first W, 30 wide
  d.doc->SetFindHit(hit);
  struct Case {
    bool rtl;
    int text_from, text_to;  // the item's place
    int hit_from;            // the first W's place
    int bar;
  } cases[] = {{true, 260, 350, 320, 250}, {false, 50, 140, 50, 150}};
  for (const Case& c : cases) {
    viewer->right_to_left.store(c.rtl);
    ASSERT_EQ(Draw(1), 0);
    EXPECT_GT(canvas.InkCount(c.text_from + 2, 50, c.text_to, 150), 50) << c.rtl;
    const int other = c.rtl ? 60 : 330;
    EXPECT_EQ(canvas.InkCount(other - 10, 50, other + 10, 150), 0) << c.rtl << ": nothing at the other end";
    EXPECT_EQ(canvas.At(c.hit_from + 15, 52), 0x00FF00) << c.rtl;
    EXPECT_NE(canvas.At(c.rtl ? c.hit_from - 10 : c.hit_from + 40, 52), 0x00FF00) << c.rtl;
    EXPECT_TRUE(canvas.Ink(c.bar, 140)) << c.rtl << ": the bar tab, below the text";
    EXPECT_FALSE(canvas.Ink(c.rtl ? 150 : 250, 140)) << c.rtl;
  }
  viewer->right_to_left.store(false);

  // A left-aligned line of a left-to-right document stays at the left, but a run holding Hebrew
  // is drawn in visual order: of alef and a full stop, the stop comes first, at the left.
  d.doc->SetFindHit(WFindHit{});
  _W_TEXT_PARA* hebrew = Para({100}, nullptr, "A.");
  _W_P_L_Item* item = static_cast<_W_P_Line*>(hebrew->Line())->First();
  _W_TEXT_CHAR* run = static_cast<_W_TEXT_CHAR*>(item->first_run);
  run->Text()->SetAt(0, 0x05D0);
  // Laid out at the widths its glyphs have.
  _DRAW_Hcy::SetFontStyle(viewer.get(), canvas.dc.get(), run->CharStyle(), nullptr, 1, 0, &err, -1);
  run->ClearWidths();
  for (uint16_t c : {uint16_t{0x05D0}, uint16_t{'.'}}) run->AddWidth(font->CharWidth(c), &err);
  item->width = run->Widths();
  Column(AddPage(), 1, hebrew, 0, hebrew, -1, 40, 40, 300, 300);
  ASSERT_EQ(Draw(2), 0);
  EXPECT_EQ(canvas.InkCount(50, 60, 62, 110), 0) << "nothing tall at the left end";
  EXPECT_GT(canvas.InkCount(62, 60, 140, 125), 20) << "the letter after the stop";
}

// Right to left, a run drawn in its visual order takes the room its glyphs take: the items packed
// after it move by the change, up to the next gap. Justification stays room between the items
// and is not given up: of a Hebrew word laid out 200 wide (its glyphs are narrower), a justified
// space (30 + 50) and a "W", the "W" moves by the word's change alone.
TEST_F(PageDrawerTest, RightToLeftTextDrawnNarrowerMovesWhatFollowsButKeepsJustification) {
  int err = 0;
  viewer->right_to_left.store(true);
  _DRAW_Hcy::SetFontStyle(viewer.get(), canvas.dc.get(), d.doc->BaseCStyle(), nullptr, 1, 0, &err, -1);
  const float hebrew_width = font->CharWidth(0x05D0) + font->CharWidth(0x05D1);
  const float w_width = font->CharWidth('W');
  ASSERT_LT(hebrew_width, 150.0f);

  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(100);
  line->ascent = 80;
  _W_TEXT_CHAR* word = AddRun(story, d.doc->BaseCStyle(), "AB", 0);
  word->Text()->SetAt(0, 0x05D0);
  word->Text()->SetAt(1, 0x05D1);
  word->AddWidth(100, &err);
  word->AddWidth(100, &err);
  _W_TEXT_CHAR* space = AddRun(story, d.doc->BaseCStyle(), " ", 2);
  space->AddWidth(30, &err);
  _W_TEXT_CHAR* latin = AddRun(story, d.doc->BaseCStyle(), "W", 3);
  latin->AddWidth(w_width, &err);
  struct Piece {
    _W_TEXT_CHAR* run;
    float x, width;
    int cls;
  } pieces[] = {{word, 0, 200, kClassWord}, {space, 200, 30, kClassSpace}, {latin, 230, w_width, kClassWord}};
  for (const Piece& p : pieces) {
    Owned<_W_LInfo_Str> item = _W_LInfo_Str::New(nullptr, p.run, 0, p.x, p.cls, &err);
    item->UpdateEnd(p.run, p.run->Length());
    item->width = p.width;
    if (p.cls == kClassSpace) item->AddSpaceWidth(50);
    line->Items().Append(Owned<_W_P_L_Item>(item.release()));
  }
  ASSERT_FLOAT_EQ(line->Items().Last()->x, 230.0f);
  line->Items().Last()->x = 280;  // after the justified space
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 100;
  story->AppendPara(para.get());
  Column(AddPage(), 1, para.get(), 0, para.get(), -1, 0, 0, 600, 300);
  ASSERT_EQ(Draw(1), 0);
  viewer->right_to_left.store(false);
  // The line runs leftwards from 10 + 600; the "W" ends 280 + (hebrew - 200) from there.
  const int w_right = 610 - static_cast<int>(280 + hebrew_width - 200);
  const int w_left = w_right - static_cast<int>(w_width);
  int first_ink = 610;
  for (int y = 20; y < 110; ++y) {
    const size_t at = canvas.Row(y, 10, 610).find('#');
    if (at != std::string::npos) first_ink = std::min(first_ink, 10 + static_cast<int>(at));
  }
  EXPECT_NEAR(first_ink, w_left, 6);
  EXPECT_EQ(canvas.InkCount(w_right + 4, 20, 610 - static_cast<int>(hebrew_width) - 4, 110), 0)
      << "the justified space stays between the W and the word";
}

TEST_F(PageDrawerTest, MissingPageEndsWithoutStatus) {
  AddPage();
  EXPECT_EQ(Draw(7), 0);
  EXPECT_EQ(canvas.At(100, 100), kGrey);
}

TEST_F(PageDrawerTest, BorderedParagraphSplitAcrossColumnsIsClosedInEach) {
  _W_PAGE* page = AddPage();
  const int line = d.Brc(1, 6);
  _W_TEXT_PARA* p = Para({50, 50, 50, 50}, Props(line), "Wo");
  // Lines 1-2 in the first column, 3-4 in the second.
  Column(page, 1, p, 0, p, 100, 20, 20, 300, 200);
  Column(page, 2, p, 100, p, -1, 360, 20, 300, 200);
  ASSERT_EQ(Draw(1), 0);
  // The first column ends exactly at a line's bottom: the next line is the second column's.
  EXPECT_EQ(canvas.InkCount(40, 140, 300, 215), 0) << "no line drawn twice";
  EXPECT_GT(canvas.InkCount(380, 30, 640, 130), 20);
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

// A paragraph deleted with all its text draws nothing: not its shading, not its text.
// A paragraph deleted as a revision, its mark and every character, is not drawn. One whose mark
// alone is deleted still shows its text: it joins the next paragraph in the authoring program.
TEST_F(PageDrawerTest, AWhollyDeletedParagraphIsNotDrawn) {
  const int grey = d.Shd(1, kGrey, -1);
  struct Case {
    const char* name;
    bool text_deleted, mark_deleted;
  } cases[] = {{"kept", false, false}, {"mark only", false, true}, {"wholly deleted", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer->DeletePagesFrom(1);
    _W_PAGE* page = AddPage();
    style = d.Char([&c](_W_CHAR_STYLE& s) { s.fRMarkDel = c.text_deleted ? 1 : 0; });
    _W_TEXT_PARA* p = Para({50}, Props(0, grey), "Wo");
    _W_CHAR_STYLE* mark_style = d.Char([&c](_W_CHAR_STYLE& s) { s.fRMarkDel = c.mark_deleted ? 1 : 0; });
    style = nullptr;
    const auto* item = static_cast<const _W_LInfo_Str*>(static_cast<const _W_P_Line*>(p->Line())->First());
    _W_TEXT_CHAR* mark = AddRun(story, mark_style, "\r", cp++);
    p->AssignText(item->first_run, 0, -1);
    p->AssignEndText(mark, 1);
    ASSERT_EQ(p->LastRun(), mark);
    Column(page, 1, p, 0, p, -1, 40, 40, 300, 300);
    ASSERT_EQ(Draw(1), 0);
    EXPECT_EQ(canvas.InkCount(40, 40, 340, 100) == 0, c.text_deleted) << c.name;
  }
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

TEST_F(PageDrawerTest, VerticalTextRunsDownItsLineAndHeadersStayHorizontal) {
  section->SecStyle()->textFlow = 1;
  _W_PAGE* page = AddPage();
  _W_TEXT_PARA* body = Para({100}, nullptr, "WWW");
  Column(page, 1, body, 0, body, -1, 100, 40, 400, 400);
  int err = 0;
  _W_TEXT_PARA* header = Para({100}, nullptr, "WWW");
  Ref<_PAGE_COLUMN> top = _PAGE_COLUMN::New(nullptr, kColumnHeaderFooter, header, 0, &err);
  top->SetEnd(header, -1);
  top->x = 100, top->y = 460, top->width = 500, top->height = 100;
  page->HeaderFooterColumns().Add(top.get(), &err);
  ASSERT_EQ(Draw(1), 0);
  // The body line stands in the column's right 100 units, from 50 down.
  EXPECT_GT(canvas.InkCount(410, 50, 510, 300), 50);
  EXPECT_EQ(canvas.InkCount(110, 50, 405, 300), 0);
  // The header runs across from 110.
  EXPECT_GT(canvas.InkCount(110, 470, 300, 569), 50);
}

TEST_F(PageDrawerTest, FramedParagraphsAreDrawnAtTheirFrameNotInTheColumn) {
  int err = 0;
  Ref<_W_PARA_STYLE> props = Props(0, d.Shd(1, kGrey, -1))->CloneRecord(&err);
  props->grfPos = kPosDxaAbs;
  _W_TEXT_PARA* framed = Para({50}, d.doc->InternPara(props.get()).get());
  _W_TEXT_PARA* plain = Para({50}, Props(0, d.Shd(1, 0xFF0000, -1)));
  _W_PAGE* page = AddPage();
  Column(page, 1, framed, 0, plain, -1, 40, 40, 300, 300);
  Ref<_W_KEEP_PARA> frame = _W_KEEP_PARA::New(nullptr, framed, 400, 300, 200, 50, -1, -1, &err);
  page->AddDrawing(frame.get(), &err);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(canvas.At(500, 330), kGrey) << "the frame at its place";
  EXPECT_EQ(canvas.At(100, 60), 0xFF0000) << "the flow goes on as if the frame were not there";
  EXPECT_EQ(canvas.InkCount(50, 102, 340, 300), 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// A row of two cells of 300 units, 120 high: the first shaded grey by the table, the second
/// holding a blue-shaded paragraph of 60 units and a falling diagonal; red outer borders.
_W_TABLE_PARA* TableRow(PageDrawerTest& t, bool floating, bool vertical = false) {
  DrawDoc& d = t.d;
  _W_TEXT_AREA* story = t.story;

  int err = 0;
  const int outer = d.Brc(1, 6, 0x0000FF);  // red
  const int inner = d.Brc(1, 1);
  const int grey = d.Shd(1, kGrey, -1);
  const int blue = d.Shd(1, 0xFF0000, -1);
  Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err);
  table->AllocTableInfo(2, &err);
  table->SetDxaCenter(0, 0, &err);
  table->SetDxaCenter(1, 720, &err);  // two cells of 300 units
  table->SetDxaCenter(2, 1440, &err);
  table->SetShd(0, grey, &err);
  table->brcLeft = table->brcTop = table->brcRight = table->brcBottom = outer;
  table->brcInsideV = table->brcInsideH = inner;
  if (floating) table->pcVert = 0;
  Ref<_W_PARA_STYLE> row_props = d.doc->BasePStyle()->CloneRecord(&err);
  row_props->SetTableStyle(table);
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(nullptr, row_props, &err);
  Owned<_W_Tbl_LInfo> line = _W_Tbl_LInfo::New(nullptr, 120, &err);
  _W_CELL_PARA* cells[2];
  for (int i = 0; i < 2; ++i) {
    Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(nullptr, &err);
    cell->column = i;
    cell->x_offset = 300 * i;
    cell->width = 300;
    cell->margin_left = cell->margin_right = 20;
    cell->first_cell = i == 0;
    cell->last_cell = i == 1;
    cell->row_top = cell->row_bottom = 1;
    row->AppendCell(cell.get());
    cells[i] = cell.get();
  }
  // The second cell holds one blue-shaded paragraph of 60 units and a falling diagonal.
  Ref<_W_TC> tc = _W_TC::New(nullptr, &err);
  tc->f.brcTL2BR = inner;
  tc->f.fVertical = vertical ? 1 : 0;
  cells[1]->SetTC(tc);
  cells[1]->vertical = vertical ? 1 : 0;
  Ref<_W_TEXT_PARA> content = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(t.Props(0, blue)), &err);
  Owned<_W_P_Line> text_line = _W_P_Line::New(nullptr, &err);
  text_line->SetLineHeight(60);
  content->AddLine(Owned<_W_LINE_REC>(text_line.release()));
  content->height = 60;
  cells[1]->AppendPara(content.get());
  cells[1]->content_height = 60;
  for (int i = 0; i < 2; ++i) {
    line->AddCellItem(_W_CellLInfo_Item::New(nullptr, cells[i], 0, cells[i]->content_height, &err), &err);
    Owned<_W_Cell_LInfo> slice = _W_Cell_LInfo::New(nullptr, 120, &err);
    slice->cellY = 0;
    slice->endsCell = 1;
    if (i == 1) {
      slice->contentHeight = 60;
      slice->firstPara = slice->lastPara = content.get();
      slice->firstParaY = 0;
      slice->lastParaY = 60;
    }
    cells[i]->AddLine(Owned<_W_LINE_REC>(slice.release()));
  }
  row->AddLine(Owned<_W_LINE_REC>(line.release()));
  row->height = 120;
  story->AppendPara(row.get());
  return row.get();
}

TEST_F(PageDrawerTest, TableRowsDrawCellsTheirContentAndDiagonalsOnTop) {
  _W_TABLE_PARA* row = TableRow(*this, false);
  _W_PAGE* page = AddPage();
  Column(page, 1, row, 0, row, -1, 40, 40, 700, 400);
  ASSERT_EQ(Draw(1), 0);
  // The row stands at (50, 50), 600 x 120.
  EXPECT_EQ(canvas.At(150, 100), kGrey) << "cell shading from the table";
  EXPECT_EQ(canvas.At(150, 50), 0x0000FF) << "outer top border";
  EXPECT_EQ(canvas.At(50, 100), 0x0000FF) << "outer left border";
  EXPECT_EQ(canvas.At(350, 100), 0) << "inside border between the cells";
  EXPECT_EQ(canvas.At(400, 140), 0xFFFFFF) << "below the cell's content";
  EXPECT_EQ(canvas.At(375, 95), 0xFF0000) << "content inside the left margin of 20";
  EXPECT_EQ(canvas.At(362, 95), 0xFFFFFF) << "the margin itself";
  EXPECT_EQ(canvas.At(625, 95), 0xFF0000) << "the content's shading reaches the right margin";
  EXPECT_EQ(canvas.At(640, 95), 0xFFFFFF) << "and stays inside it, short of the next cell";
  EXPECT_FALSE(canvas.Ink(365, 140)) << "content ends after its 60 units";
  EXPECT_EQ(canvas.At(350 + 100, 50 + 40), 0) << "the diagonal is drawn over the content";

  // A right-to-left document mirrors the row: it ends at the column's right end (750), its first
  // cell stands at the right and the last cell's outer border at the left.
  viewer->right_to_left.store(true);
  ASSERT_EQ(Draw(1), 0);
  viewer->right_to_left.store(false);
  EXPECT_EQ(canvas.At(600, 100), kGrey) << "the first cell, at the right";
  EXPECT_EQ(canvas.At(450, 100), 0) << "inside border between the cells";
  EXPECT_EQ(canvas.At(150, 100), 0x0000FF) << "outer border of the last cell, now at the left";
  EXPECT_EQ(canvas.At(175, 95), 0xFF0000) << "content inside the last cell's left margin";
  EXPECT_EQ(canvas.At(100, 100), 0xFFFFFF) << "nothing left of the row";
}

// Content aligned to a cell's foot stands clear of half the bottom border; centred content
// takes that half out of the room it is centred in.
TEST_F(PageDrawerTest, CellContentAlignedDownKeepsClearOfHalfTheBottomBorder) {
  _W_TABLE_PARA* row = TableRow(*this, false);
  _W_CELL_PARA* cell = row->BeginCell()->NextCell();
  cell->border_bottom = 20;
  Column(AddPage(), 1, row, 0, row, -1, 40, 40, 700, 400);
  auto* slice = static_cast<_W_Cell_LInfo*>(cell->GetLineInfo(0));
  struct Case {
    int align;
    int content;  // the height the slice's content takes
    int top;      // of the blue content, 60 high, in a row from y 50 of 120
  } cases[] = {{2, 60, 50 + 100 - 60},
               {1, 60, 50 + (100 - 60) / 2},
               // More content than the cell has room for (a row of an exact height) stays at the
               // cell's top: moved up, it would be drawn over the row above.
               {2, 140, 50},
               {1, 140, 50}};
  for (const Case& c : cases) {
    cell->TC()->f.vertAlign = static_cast<int8_t>(c.align);
    slice->contentHeight = c.content;
    ASSERT_EQ(Draw(1), 0);
    const std::string column = canvas.Column(375, 52, 168);
    if (c.top > 52) {
      EXPECT_EQ(static_cast<int>(column.find(std::string(60, '#'))) + 52, c.top) << c.align << ": " << column;
    } else {
      // It meets the top border: read where it ends.
      EXPECT_NEAR(static_cast<int>(column.find('.')) + 52, c.top + 60, 1) << c.align << ": " << column;
    }
  }
}

TEST_F(PageDrawerTest, VerticallyMergedCellsShowNoEdgeBetweenThem) {
  // Two rows; the first cell of the upper row starts a merge that the lower one continues.
  _W_TABLE_PARA* rows[2] = {TableRow(*this, false), TableRow(*this, false)};
  int err = 0;
  for (int r = 0; r < 2; ++r) {
    _W_CELL_PARA* cell = rows[r]->BeginCell();
    Ref<_W_TC> tc = _W_TC::New(nullptr, &err);
    tc->f.fVertMerge = 1;
    tc->f.fVertRestart = r == 0;
    cell->SetTC(tc);
    cell->NextCell()->TC()->f.brcTL2BR = 0;  // no diagonal across the edge probed
    for (_W_CELL_PARA* c = cell; c; c = c->NextCell()) {
      c->row_bottom = r == 1;
      c->row_top = r == 0;
    }
  }
  _W_PAGE* page = AddPage();
  Column(page, 1, rows[0], 0, rows[1], -1, 40, 40, 700, 400);
  ASSERT_EQ(Draw(1), 0);
  // The rows stand at y 50 and 170.
  auto dark = [&](int x) {
    int n = 0;
    for (int y = 165; y < 176; ++y) n += canvas.At(x, y) == 0;
    return n;
  };
  EXPECT_GT(dark(640), 0) << "the inside border between the unmerged cells";
  EXPECT_EQ(dark(150), 0) << "none across the merged cell";
  EXPECT_EQ(canvas.At(150, 170), kGrey);
}

TEST_F(PageDrawerTest, AVerticalCellStandsAgainstItsRightEdgeAndRunsDownIt) {
  TableRow(*this, false, true);
  _W_PAGE* page = AddPage();
  Column(page, 1, story->FirstPara(), 0, story->LastPara(), -1, 40, 40, 700, 400);
  ASSERT_EQ(Draw(1), 0);
  // The second cell spans 350-650 across, 50-170 down; its right margin is 20.
  EXPECT_EQ(canvas.At(600, 70), 0xFF0000) << "the line's band inside the right margin";
  EXPECT_EQ(canvas.At(600, 160), 0xFF0000) << "down the whole cell";
  EXPECT_EQ(canvas.At(640, 100), 0xFFFFFF) << "the margin itself";
  EXPECT_EQ(canvas.At(375, 140), 0xFFFFFF) << "not along the top as horizontal text";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST_F(PageDrawerTest, PageNumberIsThatOfThePageDrawnAndMovesWhatFollows) {
  int err = 0;
  style = d.Char([](_W_CHAR_STYLE& c) { c.kul = 1; });
  // "1" laid out 30 units wide, then an underlined "x" at 30.
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(100);
  line->ascent = 80;
  _W_TEXT_CHAR* laid_out = AddRun(story, style, "1", 0);
  laid_out->AddWidth(30, &err);
  // A page-number field item as layout leaves it: the number of the page it was laid out on.
  Owned<_W_LInfo_FieldStr> number =
      _W_LInfo_FieldStr::New(nullptr, Ref<_W_TEXT_CHAR>(laid_out), 0.0f, kItemFieldPage, &err);
  number->width = 30;
  line->Items().Append(Owned<_W_P_L_Item>(number.release()));
  _W_TEXT_CHAR* after = AddRun(story, style, "x", 1);
  after->AddWidth(40, &err);
  Owned<_W_LInfo_Str> text = _W_LInfo_Str::New(nullptr, after, 0, 30, kClassWord, &err);
  text->UpdateEnd(after, 1);
  text->width = 40;
  line->Items().Append(Owned<_W_P_L_Item>(text.release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 100;
  story->AppendPara(para.get());

  for (int shown : {12, 3}) {
    _W_PAGE* page = AddPage();
    page->shown_number = shown;
    Column(page, 1, para.get(), 0, para.get(), -1, 0, 0, 600, 300);
  }
  // The width of each number in the item's font.
  auto width_of = [&](const char* digits) {
    _DRAW_Hcy::SetFontStyle(viewer.get(), canvas.dc.get(), style, nullptr, 1, 1, &err, -1);
    float w = 0;
    for (const char* c = digits; *c; ++c) w += font->CharWidth(static_cast<uint16_t>(*c));
    return static_cast<int>(w);
  };
  // The underline of the whole line sits 80 + 83 x 80 / 1000 = 86 below the line's top at 10.
  const int underline_y = 10 + 86;
  for (auto [page, digits] : {std::pair{1, "12"}, {2, "3"}}) {
    ASSERT_EQ(Draw(page), 0);
    const std::string row = canvas.Row(underline_y, 0, 300);
    const int end = static_cast<int>(row.find_last_of('#'));
    // The underline ends with the "x", moved by the number's change of width.
    EXPECT_NEAR(end, 10 + width_of(digits) + 40, 3) << digits << ": " << row;
  }
  EXPECT_EQ(laid_out->Length(), 1) << "the model keeps the laid-out text";
  EXPECT_EQ(laid_out->CharAt(0), '1');
}

// A tab after a page number takes up its change of width: what follows the tab stays at its
// stop. Each number is written in its item's format, Arabic when the item has none.
TEST_F(PageDrawerTest, PageNumberChangesStopAtATabAndFollowTheItemsFormat) {
  int err = 0;
  style = d.Char([](_W_CHAR_STYLE& c) { c.kul = 1; });
  section->SecStyle()->nfcPgn = 1;  // upper-case Roman for the section
  for (int format : {-1, 1}) {
    SCOPED_TRACE(format);
    viewer->DeletePagesFrom(1);
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
    Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
    line->SetLineHeight(100);
    line->ascent = 80;
    _W_TEXT_CHAR* laid_out = AddRun(story, style, "1", 0);
    laid_out->AddWidth(30, &err);
    Owned<_W_LInfo_FieldStr> number =
        _W_LInfo_FieldStr::New(nullptr, Ref<_W_TEXT_CHAR>(laid_out), 0.0f, kItemFieldPage, &err);
    number->width = 30;
    number->number_format = format;
    line->Items().Append(Owned<_W_P_L_Item>(number.release()));
    _W_TEXT_CHAR* tab = AddRun(story, d.doc->BaseCStyle(), "\t", 1);
    line->Items().Append(
        Owned<_W_P_L_Item>(_W_LInfo_Tab::New(nullptr, tab, 0, 30, 200, 0, 0, &err).release()));
    _W_TEXT_CHAR* after = AddRun(story, style, "x", 1);
    after->AddWidth(40, &err);
    Owned<_W_LInfo_Str> text = _W_LInfo_Str::New(nullptr, after, 0, 200, kClassWord, &err);
    text->UpdateEnd(after, 1);
    text->width = 40;
    line->Items().Append(Owned<_W_P_L_Item>(text.release()));
    para->AddLine(Owned<_W_LINE_REC>(line.release()));
    para->height = 100;
    story->AppendPara(para.get());
    _W_PAGE* page = AddPage();
    page->shown_number = 8;
    page->nfc = 1;
    Column(page, 1, para.get(), 0, para.get(), -1, 0, 0, 600, 300);
    ASSERT_EQ(Draw(1), 0);
    const std::string row = canvas.Row(10 + 86, 0, 400);
    EXPECT_NEAR(static_cast<int>(row.find_last_of('#')), 10 + 200 + 40, 3) << row;
    // "8" against "VIII": the underline under the number shows how wide it was drawn.
    _DRAW_Hcy::SetFontStyle(viewer.get(), canvas.dc.get(), style, nullptr, 1, 1, &err, -1);
    float w = 0;
    for (const char* c = format < 0 ? "8" : "VIII"; *c; ++c) w += font->CharWidth(static_cast<uint16_t>(*c));
    const std::string under = canvas.Row(10 + 86, 0, 200);
    EXPECT_NEAR(static_cast<int>(under.find_first_of('.', 10)), 10 + static_cast<int>(w), 3) << under;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST_F(PageDrawerTest, PageBorderFramesTheTextAreaPushedOutByItsSpace) {
  const int border = d.Brc(1, 6, 0x0000FF, 10);  // 10 points from the text: 83 units
  _W_SEC_STYLE* sec = section->SecStyle();
  sec->brcLeft = sec->brcTop = sec->brcRight = sec->brcBottom = border;
  _W_PAGE* page = AddPage(700, 500);
  page->marginLeft = page->marginTop = page->marginRight = page->marginBottom = 100;
  ASSERT_EQ(Draw(1), 0);
  // Page at (10, 10); text area from 110 to 610 across and 110 to 410 down.
  EXPECT_EQ(canvas.At(10 + 100 - 83, 250), 0x0000FF);
  EXPECT_EQ(canvas.At(610 + 83, 250), 0x0000FF);
  EXPECT_EQ(canvas.At(300, 10 + 100 - 83), 0x0000FF);
  EXPECT_EQ(canvas.At(300, 410 + 83), 0x0000FF);
  EXPECT_EQ(canvas.At(110, 250), 0xFFFFFF);
}

TEST_F(PageDrawerTest, InconsistentLayoutMarksEndTheDrawingQuietly) {
  _W_TEXT_PARA* a = Para({40, 40}, nullptr, "a");
  _W_TEXT_PARA* b = Para({40}, nullptr, "b");
  int err = 0;
  Ref<_W_TEXT_PARA> bare = _W_TEXT_PARA::New(nullptr, &err);  // no lines, no height
  bare->height = 500;
  story->AppendPara(bare.get());
  struct Case {
    const char* what;
    _W_BASE_PARA* first;
    int first_y;
    _W_BASE_PARA* last;
    int last_y;
  };
  const Case cases[] = {
      {"last before first: the chain's end stops it", b, 0, a, -1},
      {"offsets beyond the paragraph", a, 900, a, 5000},
      {"negative offsets", a, -70, b, -20},
      {"a paragraph without lines", bare.get(), 0, bare.get(), -1},
  };
  for (const Case& c : cases) {
    _W_PAGE* page = AddPage();
    Column(page, 1, c.first, c.first_y, c.last, c.last_y, 20, 20, 300, 300);
    EXPECT_EQ(Draw(viewer->PageCount()), 0) << c.what;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST_F(PageDrawerTest, FloatingTablesAreDrawnAtTheirPlaceNotInTheColumn) {
  _W_TABLE_PARA* row = TableRow(*this, true);
  // The text after the row stands where the row was, as layout gave the row no room.
  _W_TEXT_PARA* after = Para({50}, Props(0, d.Shd(1, kGrey, -1)));
  _W_PAGE* page = AddPage();
  Column(page, 1, row, 0, after, -1, 40, 40, 700, 400);
  int err = 0;
  Ref<_W_TABLE> table = _W_TABLE::New(nullptr, row, 100, 300, 600, -1, -1, &err);
  row->SetTable(table);  // layout links the rows it collected to their table
  page->AddDrawing(table.get(), &err);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(canvas.At(150, 140), 0xFFFFFF) << "nothing at the row's place in the flow";
  EXPECT_EQ(canvas.At(600, 75), kGrey) << "the next paragraph at the column's top";
  EXPECT_EQ(canvas.At(210, 360), kGrey) << "the first cell at (110, 310)";
  EXPECT_EQ(canvas.At(210, 310), 0x0000FF) << "its outer top border";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// Generated field text: a string item over a run of its own.
class FieldText final : public _W_LInfo_Str {
 public:
  int Type() const override { return kItemFieldStr; }
};

TEST_F(PageDrawerTest, GeneratedFieldTextIsDrawnWithItsDecorations) {
  int err = 0;
  style = d.Char([](_W_CHAR_STYLE& c) { c.shd = 0; });
  const int grey = d.Shd(1, kGrey, -1);
  _W_CHAR_STYLE* shaded = d.Char([&](_W_CHAR_STYLE& c) { c.shd = grey; });
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(100);
  line->ascent = 80;
  _W_TEXT_CHAR* run = AddRun(story, shaded, "WW", 0);
  run->AddWidth(100, &err);
  run->AddWidth(100, &err);
  Owned<FieldText> item = Make<FieldText>(nullptr, &err, run, 0, 0.0f, kClassWord);
  item->UpdateEnd(run, 2);
  item->width = 200;
  line->Items().Append(Owned<_W_P_L_Item>(item.release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 100;
  story->AppendPara(para.get());
  _W_PAGE* page = AddPage();
  Column(page, 1, para.get(), 0, para.get(), -1, 0, 0, 600, 300);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(canvas.At(205, 15), kGrey) << "the run's shading over its laid-out width";
  EXPECT_EQ(canvas.At(215, 15), 0xFFFFFF);
  int glyphs = 0;
  for (int y = 20; y < 90; ++y)
    for (int x = 12; x < 200; ++x) glyphs += canvas.At(x, y) != kGrey && canvas.At(x, y) != 0xFFFFFF;
  EXPECT_GT(glyphs, 50) << "the text over the shading";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// Shaded, underlined runs: an equation takes the shading but no underline, and an item pushed
/// to the line's end (where trailing spaces go) takes neither.
TEST_F(PageDrawerTest, ItemDecorationsCoverEquationsAndStopAtTheLineEnd) {
  int err = 0;
  const int grey = d.Shd(1, kGrey, -1);
  _W_CHAR_STYLE* shaded = d.Char([&](_W_CHAR_STYLE& c) {
    c.shd = grey;
    c.kul = 1;
  });
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(100);
  line->ascent = 80;
  // No characters drawn: only decorations can ink the line.
  _W_TEXT_CHAR* run = AddRun(story, shaded, "  ", 0);
  run->AddWidth(100, &err);
  run->AddWidth(100, &err);
  for (float x : {0.0f, 600.0f}) {  // the column is 600 long
    Owned<_W_LInfo_Str> text = _W_LInfo_Str::New(nullptr, run, x > 0 ? 1 : 0, x, kClassWord, &err);
    text->UpdateEnd(run, x > 0 ? 2 : 1);
    text->width = 100;
    line->Items().Append(Owned<_W_P_L_Item>(text.release()));
  }
  Owned<_W_EQ_FORMULA> formula = Make<_W_EQ_FORMULA>(nullptr, &err);
  formula->width = 120;
  line->Items().Append(
      Owned<_W_P_L_Item>(_W_LINEINFO_EQ::New(nullptr, run, 0, 300, std::move(formula), &err).release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 100;
  story->AppendPara(para.get());
  _W_PAGE* page = AddPage(800);
  Column(page, 1, para.get(), 0, para.get(), -1, 0, 0, 600, 300);
  ASSERT_EQ(Draw(1), 0);
  auto dark = [&](int x0, int x1) {
    int n = 0;
    for (int y = 10; y < 110; ++y)
      for (int x = x0; x < x1; ++x) n += canvas.At(x, y) != kGrey && canvas.At(x, y) != 0xFFFFFF;
    return n;
  };
  EXPECT_EQ(canvas.At(60, 30), kGrey) << "the first item's shading";
  EXPECT_GT(dark(20, 100), 0) << "and its underline";
  EXPECT_EQ(canvas.At(370, 30), kGrey) << "the equation's shading over its width";
  EXPECT_EQ(canvas.At(435, 30), 0xFFFFFF);
  EXPECT_EQ(dark(315, 425), 0) << "no underline under an equation";
  EXPECT_EQ(canvas.InkCount(612, 10, 720, 110), 0) << "nothing for the item past the line's end";
}

// Justification extra follows every character but the paragraph's last: of two lines of "WWW"
// (3 x 30, extra 20 a character), the underline of the first reaches 150, of the last 130.
TEST_F(PageDrawerTest, TheParagraphsLastCharacterTakesNoExtraAfterIt) {
  style = d.Char([](_W_CHAR_STYLE& c) { c.kul = 1; });
  _W_TEXT_PARA* para = Para({100, 100}, nullptr, "WWW");
  for (_W_LINE_REC* rec = para->Line(); rec; rec = rec->Next()) {
    _W_P_L_Item* item = static_cast<_W_P_Line*>(rec)->First();
    static_cast<_W_LInfo_Str*>(item)->extra_per_char = 20;
    item->width = 150;
    static_cast<_W_P_Line*>(rec)->ascent = 80;
  }
  Column(AddPage(), 1, para, 0, para, -1, 0, 0, 600, 300);
  ASSERT_EQ(Draw(1), 0);
  // Underlines 80 + 83 x 80 / 1000 = 86 below each line's top, from x 10.
  for (auto [y, end] : {std::pair{10 + 86, 10 + 150}, {110 + 86, 10 + 130}}) {
    const std::string row = canvas.Row(y + 1, 0, 300);
    EXPECT_NEAR(static_cast<int>(row.find_last_of('#')), end, 4) << y << ": " << row;
  }
  // A search hit on the last line's last "W" is highlighted from 10 + 100 to the glyph's end.
  viewer->SetFindResultColor(0x00FF00, 0);
  _W_LINE_REC* last_line = para->Line()->Next();
  WFindHit hit;
  hit.para = para;
  hit.first_run = hit.last_run = static_cast<_W_P_Line*>(last_line)->First()->first_run;
  hit.first_offset = hit.last_offset = 2;
  hit.first_line_top = hit.last_line_top = last_line->Top();
  d.doc->SetFindHit(hit);
  ASSERT_EQ(Draw(1), 0);
  d.doc->SetFindHit(WFindHit{});
  EXPECT_EQ(canvas.At(112, 112), 0x00FF00);
  EXPECT_EQ(canvas.At(138, 112), 0x00FF00);
  EXPECT_NE(canvas.At(145, 112), 0x00FF00) << "no extra after the paragraph's last character";
}

// Each piece of an equation is underlined with its run, on its own baseline: the raised piece's
// underline is raised with it.
TEST_F(PageDrawerTest, EquationPiecesAreUnderlinedOnTheirOwnBaselines) {
  int err = 0;
  _W_CHAR_STYLE* underlined = d.Char([](_W_CHAR_STYLE& c) { c.kul = 1; });
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(200);
  line->ascent = 150;
  _W_TEXT_CHAR* run = AddRun(story, underlined, "ox", 0);
  Owned<_W_EQ_FORMULA> formula = Make<_W_EQ_FORMULA>(nullptr, &err);
  formula->width = 360;
  formula->pieces.Add(WEqPiece{run, 0, 1, 0, 0, 60, 80, 60, true, 0}, &err);
  formula->pieces.Add(WEqPiece{run, 1, 2, 300, -100, 60, 80, 60, false, 0}, &err);
  line->Items().Append(
      Owned<_W_P_L_Item>(_W_LINEINFO_EQ::New(nullptr, run, 0, 50, std::move(formula), &err).release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 200;
  story->AppendPara(para.get());
  Column(AddPage(), 1, para.get(), 0, para.get(), -1, 0, 0, 600, 300);
  ASSERT_EQ(Draw(1), 0);
  // Baselines at 10 + 150 and 100 above it; underlines 83 x 80 / 1000 = 6 below each.
  EXPECT_EQ(canvas.Row(168, 62, 118), std::string(57, '#')) << "under the base piece";
  EXPECT_EQ(canvas.Row(68, 362, 418), std::string(57, '#')) << "under the raised piece";
  EXPECT_EQ(canvas.InkCount(130, 60, 350, 72), 0) << "nothing between the pieces";
  EXPECT_EQ(canvas.InkCount(362, 162, 418, 172), 0) << "the raised piece's underline is not on the baseline";
}

TEST_F(PageDrawerTest, CheckBoxesAreGreySquaresCrossedOnlyWhenChecked) {
  int err = 0;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(120);
  line->ascent = 100;
  _W_TEXT_CHAR* run = AddRun(story, d.doc->BaseCStyle(), "xx", 0);
  for (bool checked : {true, false})
    line->Items().Append(Owned<_W_P_L_Item>(
        _W_LInfo_FormCheck::New(nullptr, run, checked ? 0 : 1, checked ? 0.0f : 200.0f, 100, checked, &err)
            .release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 120;
  story->AppendPara(para.get());
  _W_PAGE* page = AddPage();
  Column(page, 1, para.get(), 0, para.get(), -1, 0, 0, 600, 300);
  ASSERT_EQ(Draw(1), 0);
  // Side 95 from (10 + 2, 10 + 100 - 76): centres at (59, 81) and (259, 81).
  EXPECT_EQ(canvas.At(59, 81), 0) << "the crossing of the diagonals";
  EXPECT_EQ(canvas.At(259, 81), 0xD0D0D0) << "an unchecked box is only grey inside";
  EXPECT_EQ(canvas.At(213, 50), 0xD0D0D0) << "grey up to its edge";
  EXPECT_EQ(canvas.At(220, 81), 0) << "the inner square's frame";
  EXPECT_EQ(canvas.At(210, 81), 0xFFFFFF) << "left of the box";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST_F(PageDrawerTest, EquationPiecesStandWhereTheFormulaPlacedThem) {
  int err = 0;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(200);
  line->ascent = 150;
  _W_TEXT_CHAR* run = AddRun(story, d.doc->BaseCStyle(), "ox", 0);
  Owned<_W_EQ_FORMULA> formula = Make<_W_EQ_FORMULA>(nullptr, &err);
  formula->width = 120;
  formula->pieces.Add(WEqPiece{run, 0, 1, 0, 0, 60, 80, 60, true, 0}, &err);  // "o" on the baseline
  formula->pieces.Add(WEqPiece{run, 1, 2, 300, -100, 60, 80, 60, false, 0},
                      &err);  // "x" raised, to the right
  line->Items().Append(
      Owned<_W_P_L_Item>(_W_LINEINFO_EQ::New(nullptr, run, 0, 50, std::move(formula), &err).release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 200;
  story->AppendPara(para.get());
  _W_PAGE* page = AddPage();
  Column(page, 1, para.get(), 0, para.get(), -1, 0, 0, 600, 300);
  ASSERT_EQ(Draw(1), 0);
  // Baseline at 10 + 150; the formula starts at 10 + 50.
  EXPECT_GT(canvas.InkCount(60, 110, 120, 160), 30) << "the base piece";
  EXPECT_GT(canvas.InkCount(360, 10, 420, 62), 30) << "the raised piece, 100 up";
  EXPECT_EQ(canvas.InkCount(360, 100, 420, 200), 0) << "not on the baseline";
}

TEST_F(PageDrawerTest, InVerticalTextARaisedEquationPieceStandsRightOfItsLine) {
  section->SecStyle()->textFlow = 1;
  int err = 0;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(200);
  line->ascent = 150;
  _W_TEXT_CHAR* run = AddRun(story, d.doc->BaseCStyle(), "ox", 0);
  Owned<_W_EQ_FORMULA> formula = Make<_W_EQ_FORMULA>(nullptr, &err);
  formula->width = 120;
  formula->pieces.Add(WEqPiece{run, 0, 1, 0, 0, 60, 80, 60, true, 0}, &err);
  formula->pieces.Add(WEqPiece{run, 1, 2, 300, -60, 60, 80, 60, false, 0}, &err);
  line->Items().Append(
      Owned<_W_P_L_Item>(_W_LINEINFO_EQ::New(nullptr, run, 0, 50, std::move(formula), &err).release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 200;
  story->AppendPara(para.get());
  _W_PAGE* page = AddPage();
  Column(page, 1, para.get(), 0, para.get(), -1, 100, 40, 400, 600);
  ASSERT_EQ(Draw(1), 0);
  // The line's centre column is 500 - 200 / 2; the piece 60 up stands 60 right of it (the side
  // East Asian ruby takes), from 40 + 50 + 300 down.
  EXPECT_GT(canvas.InkCount(430, 395, 490, 455), 30) << "right of the centre column";
  EXPECT_EQ(canvas.InkCount(310, 395, 370, 455), 0) << "not left of it";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST_F(PageDrawerTest, TwoLinesInOneStackHalfSizeTextBetweenBrackets) {
  int err = 0;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(200);
  line->ascent = 150;
  line->raw_height = 160;
  _W_CHAR_STYLE* big = d.Char([](_W_CHAR_STYLE& c) { c.hps = 48; });  // 200 units, 100 at half size
  Ref<_W_FELayout_Warichu> group = _W_FELayout_Warichu::New(nullptr, kBracketRound, &err);
  group->open_bracket = group->close_bracket = 1;
  group->bracket_width = 60;
  group->height2 = 80;
  for (WItemChain* chain : {&group->first, &group->second}) {
    _W_TEXT_CHAR* run = AddRun(story, big, "HH", cp);
    cp += 2;
    run->AddWidth(150, &err);
    run->AddWidth(150, &err);
    Owned<_W_LInfo_Str> text = _W_LInfo_Str::New(nullptr, run, 0, 0, kClassWord, &err);
    text->UpdateEnd(run, 2);
    text->width = 300;
    chain->Append(Owned<_W_P_L_Item>(text.release()));
  }
  _W_TEXT_CHAR* mark = AddRun(story, big, " ", cp);
  Owned<_W_LInfo_FELayout> item = _W_LInfo_FELayout::New(nullptr, mark, 0, 0, 2, &err);
  item->SetLayout(group);
  item->width = static_cast<float>(group->Width());
  line->Items().Append(Owned<_W_P_L_Item>(item.release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 200;
  story->AppendPara(para.get());
  _W_PAGE* page = AddPage();
  Column(page, 1, para.get(), 0, para.get(), -1, 0, 0, 700, 300);
  ASSERT_EQ(Draw(1), 0);
  // Baseline 160: the first line at 160 - 56, the second at 160 + 24; text from 10 + 60.
  EXPECT_GT(canvas.InkCount(75, 40, 200, 104), 100) << "the first line, raised";
  EXPECT_GT(canvas.InkCount(75, 110, 200, 184), 100) << "the second line, below it";
  EXPECT_EQ(canvas.InkCount(75, 186, 300, 209), 0) << "nothing below the second line's baseline";
  EXPECT_GT(canvas.InkCount(10, 20, 60, 209), 50) << "the opening bracket at full size";

  // Underlined, each half-size line gets its own underline just below its baseline.
  big->kul = 1;
  ASSERT_EQ(Draw(1), 0);
  big->kul = 0;
  EXPECT_GT(canvas.InkCount(75, 186, 200, 200), 100) << "under the second line";
  EXPECT_EQ(canvas.InkCount(75, 202, 300, 209), 0) << "and no lower";
  EXPECT_GT(canvas.InkCount(10, 173, 69, 175), 100) << "the opening bracket, at the line's size";
}

// Down a vertical line whose glyphs stand on its centre, two lines in one sit either side of
// that centre: the first right of it by half its height, the second left of it by half its own.
TEST_F(PageDrawerTest, TwoLinesInOneInCentredVerticalTextSitEitherSideOfTheCentre) {
  section->SecStyle()->textFlow = 1;
  int err = 0;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(400);
  line->ascent = 300;
  line->raw_height = 160;
  _W_CHAR_STYLE* big = d.Char([](_W_CHAR_STYLE& c) { c.hps = 48; });  // 200 units, 100 at half size
  Ref<_W_FELayout_Warichu> group = _W_FELayout_Warichu::New(nullptr, 0, &err);
  group->height1 = group->height2 = 160;
  for (WItemChain* chain : {&group->first, &group->second}) {
    _W_TEXT_CHAR* run = AddRun(story, big, "HH", cp);
    cp += 2;
    run->AddWidth(150, &err);
    run->AddWidth(150, &err);
    Owned<_W_LInfo_Str> text = _W_LInfo_Str::New(nullptr, run, 0, 0, kClassWord, &err);
    text->UpdateEnd(run, 2);
    text->width = 300;
    chain->Append(Owned<_W_P_L_Item>(text.release()));
  }
  _W_TEXT_CHAR* mark = AddRun(story, big, " ", cp);
  Owned<_W_LInfo_FELayout> item = _W_LInfo_FELayout::New(nullptr, mark, 0, 0, 2, &err);
  item->SetLayout(group);
  item->width = static_cast<float>(group->Width());
  line->Items().Append(Owned<_W_P_L_Item>(item.release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 400;
  story->AppendPara(para.get());
  _W_PAGE* page = AddPage();
  // The line's right edge is at 10 + 100 + 400, its centre 200 left of it, at 310.
  Column(page, 1, para.get(), 0, para.get(), -1, 100, 40, 400, 400);
  ASSERT_EQ(Draw(1), 0);
  // Half-size glyphs are about 80 across: the first line's column at 390, the second's at 230.
  EXPECT_GT(canvas.InkCount(340, 40, 420, 460), 100) << "the first line, right of the centre";
  EXPECT_EQ(canvas.InkCount(430, 40, 520, 460), 0) << "and no further right";
  EXPECT_GT(canvas.InkCount(185, 40, 235, 460), 100) << "the second line, left of it";
  EXPECT_EQ(canvas.InkCount(270, 40, 335, 460), 0) << "the centre itself stays clear";
}

// Items after the first in a half-size line stand at their laid-out offset, which is already at
// half size: a second word is not drawn back over the first.
TEST_F(PageDrawerTest, TwoLinesInOneKeepsLaterItemsAtTheirOffsets) {
  int err = 0;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(200);
  line->ascent = 150;
  line->raw_height = 160;
  _W_CHAR_STYLE* big = d.Char([](_W_CHAR_STYLE& c) { c.hps = 48; });
  Ref<_W_FELayout_Warichu> group = _W_FELayout_Warichu::New(nullptr, 0, &err);
  for (int k = 0; k < 2; ++k) {
    _W_TEXT_CHAR* run = AddRun(story, big, "HH", cp);
    cp += 2;
    run->AddWidth(150, &err);
    run->AddWidth(150, &err);
    Owned<_W_LInfo_Str> text = _W_LInfo_Str::New(nullptr, run, 0, 0, kClassWord, &err);
    text->UpdateEnd(run, 2);
    text->x = static_cast<float>(k * 150);  // 300 at full size, 150 at half
    text->width = 150;
    group->first.Append(Owned<_W_P_L_Item>(text.release()));
  }
  _W_TEXT_CHAR* mark = AddRun(story, big, " ", cp);
  Owned<_W_LInfo_FELayout> item = _W_LInfo_FELayout::New(nullptr, mark, 0, 0, 2, &err);
  item->SetLayout(group);
  item->width = static_cast<float>(group->Width());
  line->Items().Append(Owned<_W_P_L_Item>(item.release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 200;
  story->AppendPara(para.get());
  _W_PAGE* page = AddPage();
  Column(page, 1, para.get(), 0, para.get(), -1, 0, 0, 700, 300);
  ASSERT_EQ(Draw(1), 0);
  // The group starts at the column's left, 10: the second word covers 160 to 310.
  EXPECT_GT(canvas.InkCount(240, 20, 310, 209), 50) << "the second word, after the first";
  EXPECT_EQ(canvas.InkCount(315, 20, 700, 209), 0) << "nothing past the group";
}

// Horizontal text in a vertical group is turned in horizontal lines: it runs up across the line's
// middle from the group's ascent; underlined, the item gets one line across it.
TEST_F(PageDrawerTest, UprightGroupIsTurnedInHorizontalText) {
  int err = 0;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(300);
  line->ascent = 225;
  line->raw_height = 240;
  _W_CHAR_STYLE* text_style = d.Char([](_W_CHAR_STYLE&) {});
  Ref<_W_FELayout_Item> group = _W_FELayout_Item::New(nullptr, &err);
  group->ascent = 80;
  _W_TEXT_CHAR* run = AddRun(story, text_style, "HH", cp);
  cp += 2;
  run->AddWidth(100, &err);
  run->AddWidth(100, &err);
  Owned<_W_LInfo_Str> text = _W_LInfo_Str::New(nullptr, run, 0, 0, kClassWord, &err);
  text->UpdateEnd(run, 2);
  text->width = 200;
  group->first.Append(Owned<_W_P_L_Item>(text.release()));
  _W_TEXT_CHAR* mark = AddRun(story, text_style, " ", cp);
  Owned<_W_LInfo_FELayout> item = _W_LInfo_FELayout::New(nullptr, mark, 0, 0, 1, &err);
  item->SetLayout(group);
  item->width = 100;
  line->Items().Append(Owned<_W_P_L_Item>(item.release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 300;
  story->AppendPara(para.get());
  Column(AddPage(), 1, para.get(), 0, para.get(), -1, 0, 0, 700, 400);
  ASSERT_EQ(Draw(1), 0);
  // The line's middle is at 160; the text runs from 260 up to 60, left of x 90.
  EXPECT_GT(canvas.InkCount(20, 60, 92, 260), 200) << "the turned text";
  EXPECT_EQ(canvas.InkCount(96, 10, 300, 309), 0) << "nothing right of its baseline";
  EXPECT_EQ(canvas.InkCount(10, 270, 300, 309), 0) << "nothing below where it starts";

  text_style->kul = 1;
  ASSERT_EQ(Draw(1), 0);
  text_style->kul = 0;
  // At the line's ascent (235) and 80/1000 of its raw height below: 254, across the item's 100.
  EXPECT_GT(canvas.InkCount(12, 252, 108, 258), 200) << "the underline";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// Draws page `n` of `viewer` into a device of its own with a font engine of its own, as page
/// renderers do; answers the pixels.
std::vector<unsigned char> DrawAlone(_VIEWER* viewer, int n, bool held = true) {
  int err = 0;
  Canvas canvas(400, 300);
  Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
  font->SetFontPath(kFont, &err);
  font->OpenFont(&err);
  canvas.dc->SetFontLib(font.get());
  Ref<_W_DRAW_PROGRESS> job = _W_DRAW_PROGRESS::New(nullptr, canvas.dc.get(), viewer, &err);
  job->page = n;
  job->zoom = 100;
  job->x_origin = job->y_origin = 0;
  job->holds_document_lock = held;
  job->DoStart(&err);
  for (int guard = 0; guard < 10000 && !err && job->CurrentNode(); ++guard) {
    job->DoProgress(&err);
    if (err == ERR_CONTINUE) err = 0;
  }
  job->DoEnd();
  const unsigned char* bits = canvas.dc->Bits();
  return std::vector<unsigned char>(bits, bits + canvas.dc->WidthBytes() * canvas.height);
}

TEST_F(PageDrawerTest, PagesDrawnOnSeveralThreadsAtOnceAreThePagesDrawnAlone) {
  int err = 0;
  // One paragraph shown on two pages: a bordered page-number line; each page shows its number.
  style = d.Char([](_W_CHAR_STYLE& c) { c.kul = 1; });
  Ref<_W_TEXT_PARA> para =
      _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(Props(d.Brc(1, 6), d.Shd(14, 0xFF0000, -1))), &err);
  Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
  line->SetLineHeight(100);
  line->ascent = 80;
  _W_TEXT_CHAR* laid_out = AddRun(story, style, "1", 0);
  laid_out->AddWidth(30, &err);
  Owned<_W_LInfo_FieldStr> field =
      _W_LInfo_FieldStr::New(nullptr, Ref<_W_TEXT_CHAR>(laid_out), 0.0f, kItemFieldPage, &err);
  field->width = 30;
  line->Items().Append(Owned<_W_P_L_Item>(field.release()));
  _W_TEXT_CHAR* after = AddRun(story, style, "Wx", 1);
  after->AddWidth(60, &err);
  after->AddWidth(40, &err);
  Owned<_W_LInfo_Str> text = _W_LInfo_Str::New(nullptr, after, 0, 30, kClassWord, &err);
  text->UpdateEnd(after, 2);
  text->width = 100;
  line->Items().Append(Owned<_W_P_L_Item>(text.release()));
  para->AddLine(Owned<_W_LINE_REC>(line.release()));
  para->height = 100;
  story->AppendPara(para.get());
  for (int shown : {12, 7}) {
    _W_PAGE* page = AddPage(380, 280);
    page->shown_number = shown;
    Column(page, 1, para.get(), 0, para.get(), -1, 20, 20, 300, 200);
  }
  const std::vector<unsigned char> alone[2] = {DrawAlone(viewer.get(), 1), DrawAlone(viewer.get(), 2)};
  ASSERT_NE(alone[0], alone[1]) << "the pages differ by their numbers";
  constexpr int kThreads = 6;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 4; ++round) {
        const int page = (t + round) % 2;
        if (DrawAlone(viewer.get(), page + 1) != alone[page]) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  EXPECT_EQ(laid_out->CharAt(0), '1') << "the model keeps the laid-out number";
}

}  // namespace
}  // namespace zq

#include "drawing/model/draw_object.h"
#include "graphics/image/decoder.h"
#include "support/officeart_builder.h"
#include "word/doc/drawing_reader.h"

namespace zq {
namespace {

using testing_support::OartProperty;
using testing_support::OfficeArtBuilder;

/// A rectangle of the drawing layer with shape flags `flags` and the given properties, placed at
/// w x h.
Ref<_DRAW_BASE> ShapeOf(_MS_VIEWER* viewer, int id, int flags, const std::vector<OartProperty>& properties,
                        int w, int h, int type = 1) {
  OfficeArtBuilder art;
  art.Begin(0xF004).Shape(static_cast<uint16_t>(type), id, flags).Properties(properties);
  art.End();
  int err = 0;
  Owned<_W_EMBED_DRAW_READER> walker = _W_EMBED_DRAW_READER::New(nullptr, &err);
  walker->ParsingBefore(&err);
  walker->AddRefViewer(viewer);
  int pos = 0;
  do {
    pos = walker->Parsing(art.Bytes(), pos, &err);
  } while (err == ERR_CONTINUE && pos >= 0);
  walker->ReleaseViewer();
  EXPECT_EQ(err, 0);
  Ref<_DRAW_BASE> shape = walker->TakeShape();
  EXPECT_TRUE(shape);
  if (shape) shape->MapRectBound(viewer, nullptr, 0, 0, w, h, &err, 0);
  EXPECT_EQ(err, 0);
  return shape;
}

/// A rectangle filled with `colour` (0x00BBGGRR), without outline.
Ref<_DRAW_BASE> Rectangle(_MS_VIEWER* viewer, int id, int colour, int w, int h) {
  return ShapeOf(viewer, id, 0xA00, {{0x0181, colour}, {0x01BF, 0x00100010}, {0x01FF, 0x00080000}}, w, h);
}

/// A floating drawing of `shape` at (x, y) on the page, `w` x `h` units.
Ref<_W_DRAW> Floating(_DRAW_BASE* shape, int x, int y, int w, int h, bool behind) {
  int err = 0;
  Ref<_W_FSPA> fspa = _W_FSPA::New(nullptr, &err);
  fspa->xaRight = w * 1440 / 600;
  fspa->yaBottom = h * 1440 / 600;
  fspa->wr = kWrapNone;
  fspa->fBelowText = behind ? 1 : 0;
  Ref<_W_DRAW> drawing = _W_DRAW::New(nullptr, shape, fspa.get(), &err);
  drawing->x = x;
  drawing->y = y;
  return drawing;
}

TEST_F(PageDrawerTest, FloatingShapesDrawBehindOrInFrontOfTheText) {
  int err = 0;
  _W_TEXT_PARA* shaded = Para({100}, Props(0, d.Shd(1, kGrey, -1)));
  _W_PAGE* page = AddPage();
  Column(page, 1, shaded, 0, shaded, -1, 40, 40, 300, 300);
  Ref<_DRAW_BASE> front = Rectangle(viewer.get(), 1025, 0x0000FF, 100, 60);
  Ref<_DRAW_BASE> behind = Rectangle(viewer.get(), 1026, 0x00FF00, 100, 200);
  Ref<_W_DRAW> over = Floating(front.get(), 100, 60, 100, 60, false);
  Ref<_W_DRAW> under = Floating(behind.get(), 250, 60, 100, 200, true);
  page->AddDrawing(over.get(), &err);
  page->AddDrawing(under.get(), &err);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(canvas.At(160, 100), 0x0000FF) << "in front of the shaded text";
  EXPECT_EQ(canvas.At(120, 140), kGrey) << "the column around it";
  EXPECT_EQ(canvas.At(300, 100), kGrey) << "behind the text: the shading covers it";
  EXPECT_EQ(canvas.At(300, 230), 0x00FF00) << "below the text it shows";
  EXPECT_FALSE(canvas.Ink(160, 280));
  EXPECT_EQ(page->HyperlinkCount(), 0);

  // A shape with a hyperlink leaves its box as a hit area, once however often the page is drawn.
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
  const uint16_t url[] = {'h', 't', 't', 'p', ':', '/', '/', 'a'};
  link->Set_Target(_STRING::New(nullptr, url, 8, &err).get(), 0);
  front->SetHyperlink(link.get());
  ASSERT_EQ(Draw(1), 0);
  ASSERT_EQ(Draw(1), 0);
  ASSERT_EQ(page->HyperlinkCount(), 1);
  _W_HyperLink* area = page->Hyperlink(160, 100, 161, 101);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Kind(), kLinkWeb);
  EXPECT_EQ(page->Hyperlink(300, 230, 301, 231), nullptr) << "the shape without a link";

  // A shape with neither fill, line nor text is passed over: it leaves no hit area.
  Ref<_DRAW_BASE> empty =
      ShapeOf(viewer.get(), 1027, 0xA00, {{0x01BF, 0x00100000}, {0x01FF, 0x00080000}}, 100, 60);
  empty->SetHyperlink(link.get());
  ASSERT_TRUE(empty->IsEmptyDrawing(viewer.get()));
  Ref<_W_DRAW> nothing = Floating(empty.get(), 400, 300, 100, 60, false);
  page->AddDrawing(nothing.get(), &err);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(page->HyperlinkCount(), 1);
  EXPECT_EQ(page->Hyperlink(450, 330, 451, 331), nullptr);
}

// A shape that grew to fit its text after its anchor was read is clipped and hit-tested at the
// size it draws.
TEST_F(PageDrawerTest, AGrownShapeTakesItsNewSizeOnThePage) {
  int err = 0;
  _W_PAGE* page = AddPage();
  Ref<_DRAW_BASE> grown = Rectangle(viewer.get(), 1025, 0x0000FF, 100, 150);
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
  const uint16_t url[] = {'h', 't', 't', 'p', ':', '/', '/', 'a'};
  link->Set_Target(_STRING::New(nullptr, url, 8, &err).get(), 0);
  grown->SetHyperlink(link.get());
  Ref<_W_DRAW> object = Floating(grown.get(), 100, 60, 100, 60, false);
  page->AddDrawing(object.get(), &err);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(object->height, 150);
  EXPECT_EQ(canvas.At(160, 200), 0x0000FF) << "drawn down to its new foot";
  EXPECT_NE(page->Hyperlink(160, 200, 161, 201), nullptr) << "the hit area covers the grown part";
}

// So does a shape in the line: it stands on the baseline at its new height.
TEST_F(PageDrawerTest, AGrownShapeInTheLineStandsOnTheBaselineAtItsNewHeight) {
  int err = 0;
  Ref<_DRAW_BASE> grown = Rectangle(viewer.get(), 1026, 0x0000FF, 100, 150);
  Ref<_W_DRAW> drawing = Floating(grown.get(), 0, 0, 100, 60, false);
  _W_TEXT_PARA* para = Para({250});
  _W_P_Line* line = static_cast<_W_P_Line*>(para->Line());
  line->ascent = 200;
  _W_TEXT_CHAR* run = AddRun(story, d.doc->BaseCStyle(), "x", cp++);
  Owned<_W_LInfo_Draw> item = _W_LInfo_Draw::New(nullptr, run, 0, drawing.get(), 20, &err);
  item->width = 100;
  line->Items().Append(Owned<_W_P_L_Item>(item.release()));
  Column(AddPage(), 1, para, 0, para, -1, 0, 0, 400, 300);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(drawing->height, 150);
  // Baseline at 10 + 200: the shape spans y 60-210 from x 30.
  EXPECT_EQ(canvas.At(80, 70), 0x0000FF) << "its top, 150 above the baseline";
  EXPECT_EQ(canvas.At(80, 205), 0x0000FF);
  EXPECT_EQ(canvas.At(80, 215), 0xFFFFFF) << "nothing below the baseline";
}

// A finished page is drawn by several threads at once outside the document's hold: a shape whose
// size its drawing does not know yet is drawn as placed, and nothing of the model is written.
TEST_F(PageDrawerTest, FinishedPagesDrawnOnSeveralThreadsOnlyReadTheirShapes) {
  int err = 0;
  _W_PAGE* page = AddPage(380, 280);
  Ref<_DRAW_BASE> grown = Rectangle(viewer.get(), 1025, 0x0000FF, 100, 150);
  Ref<_W_DRAW> object = Floating(grown.get(), 100, 60, 100, 60, false);
  page->AddDrawing(object.get(), &err);
  const std::vector<unsigned char> alone = DrawAlone(viewer.get(), 1, false);
  EXPECT_EQ(object->height, 60) << "written by a drawing that does not hold the document";
  constexpr int kThreads = 4;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round)
        if (DrawAlone(viewer.get(), 1, false) != alone) ++mismatches[t];
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  EXPECT_EQ(object->height, 60);
  // In the document's hold the drawing brings the model up to date.
  DrawAlone(viewer.get(), 1, true);
  EXPECT_EQ(object->height, 150);
}

// A shape aligned inside or outside has a second place, taken on even pages.
TEST_F(PageDrawerTest, InsideAlignedShapesTakeTheirEvenPagePlaceOnEvenPages) {
  int err = 0;
  _W_PAGE* page = AddPage();
  Ref<_DRAW_BASE> shape = Rectangle(viewer.get(), 1025, 0x0000FF, 100, 60);
  Ref<_W_DRAW> object = Floating(shape.get(), 100, 60, 100, 60, false);
  object->anchor.h_align = 4;
  object->anchor.alt_x = 400;
  page->AddDrawing(object.get(), &err);
  for (int shown : {1, 2}) {
    page->shown_number = shown;
    ASSERT_EQ(Draw(1), 0);
    const bool even = shown == 2;
    EXPECT_EQ(canvas.At(160, 100), even ? 0xFFFFFF : 0x0000FF) << shown;
    EXPECT_EQ(canvas.At(460, 100), even ? 0x0000FF : 0xFFFFFF) << shown;
  }
}

// WordArt keeps whole glyphs in one line along its shape, turned with the shape, as large as the
// shape's depth and length allow and centred in it: a single tall letter in a flat shape is one
// upright glyph of the shape's depth in its middle, and lies on its side when the shape is
// turned a quarter; it is neither stretched over the shape nor drawn at the style's point size
// past its edges.
TEST_F(PageDrawerTest, WordArtStandsInOneLineAlongItsTurnedShape) {
  constexpr int kTextPlain = 136;
  const std::vector<uint8_t> letter = {'I', 0, 0, 0};
  for (int degrees : {0, 90}) {
    SCOPED_TRACE(degrees);
    int err = 0;
    canvas.Clear();
    Ref<_DRAW_BASE> art = ShapeOf(viewer.get(), 1040 + degrees, 0xA00,
                                  {{0x0004, degrees << 16},
                                   {0x00C0, 0, letter},
                                   {0x0181, 0x0000FF},
                                   {0x01BF, 0x00100010},
                                   {0x01FF, 0x00080000}},
                                  400, 60, kTextPlain);
    ASSERT_TRUE(art);
    Ref<_W_DRAW> over = Floating(art.get(), 100, 200, 400, 60, false);
    _W_PAGE* page = AddPage();
    page->AddDrawing(over.get(), &err);
    ASSERT_EQ(Draw(viewer->PageCount()), 0);
    // The page's origin is (10, 10): the shape's centre is at (310, 240).
    int left = 800, top = 600, right = -1, bottom = -1, in_fill = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (canvas.Ink(x, y) && canvas.At(x, y) != 0x808080) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
          in_fill += canvas.At(x, y) == 0x0000FF;
        }
    ASSERT_GE(right, 0) << "the letter is drawn";
    EXPECT_GT(in_fill, 0) << "in the shape's fill colour";
    EXPECT_LT(std::abs((left + right) / 2 - 310), 20) << "centred along the shape";
    EXPECT_LT(std::abs((top + bottom) / 2 - 240), 20) << "centred across it";
    EXPECT_LE(std::max(right - left, bottom - top), 60) << "one glyph no larger than the shape's depth";
    if (degrees == 0)
      EXPECT_GT(bottom - top, right - left) << "upright";
    else
      EXPECT_GT(right - left, bottom - top) << "on its side with the shape";
  }
}

// The Word viewer itself, not only a page drawer's stand-in, draws WordArt as whole glyphs along
// the shape's first edge, turned with it: a tall letter in a flat 400 x 60 box stands upright in
// its middle, and in the same box turned a quarter it lies on its side.
TEST(WordViewerWordArt, TheViewerTurnsGlyphsWithTheShape) {
  struct Case {
    const char* name;
    std::array<int, 8> corners;  // the first edge runs along the text, the last across it
    int cx, cy;
    bool upright;
  };
  const Case cases[] = {
      {"flat", {100, 100, 500, 100, 500, 160, 100, 160}, 300, 130, true},
      {"turned a quarter", {330, 130, 330, 530, 270, 530, 270, 130}, 300, 330, false},
  };
  int err = 0;
  testing_support::DocSource source;
  Ref<_W_VIEWER> viewer = _W_VIEWER::New(nullptr, &source, &err);
  ASSERT_EQ(err, 0);
  Canvas canvas(800, 600);
  Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
  font->SetFontPath(kFont, &err);
  font->OpenFont(&err);
  ASSERT_EQ(err, 0);
  canvas.dc->SetFontLib(font.get());
  Ref<_MS_GEOTEXT_STYLE> style = _MS_GEOTEXT_STYLE::New(nullptr, &err);
  const uint16_t letter[] = {'I'};
  style->SetTextString(letter, &err);
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
  _MS_VIEWER* office = viewer.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.Clear();
    Ref<_PATH> box = _PATH::New(nullptr, 5, &err);
    box->MoveTo(c.corners[0], c.corners[1], &err);
    for (int i = 2; i < 8; i += 2) box->LineTo(c.corners[i], c.corners[i + 1], &err);
    box->Close(&err);
    ASSERT_EQ(err, 0);
    canvas.dc->SetSolidPalette(0x0000FF, 0);
    office->DrawGeoText(canvas.dc.get(), item.get(), style.get(), 0, 0, box.get(), 0, &err);
    ASSERT_EQ(err, 0);
    int left = 800, top = 600, right = -1, bottom = -1;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (canvas.Ink(x, y)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "the letter is drawn";
    EXPECT_LE(std::max(right - left, bottom - top), 60) << "one glyph no larger than the box's depth";
    EXPECT_EQ(bottom - top > right - left, c.upright);
    EXPECT_LT(std::abs((left + right) / 2 - c.cx), 20) << "centred";
    EXPECT_LT(std::abs((top + bottom) / 2 - c.cy), 20) << "centred";
  }
  viewer->DeleteAllPages();
}

// Header and footer objects stand in their own layers under the body: behind-text ones under the
// header's text, front ones over it, and the body's behind-text objects over both.
TEST_F(PageDrawerTest, HeaderObjectsTakeTheirLayersBelowTheBody) {
  int err = 0;
  _W_TEXT_PARA* header = Para({100}, Props(0, d.Shd(1, kGrey, -1)));
  Ref<_PAGE_COLUMN> top = _PAGE_COLUMN::New(nullptr, kColumnHeaderFooter, header, 0, &err);
  top->SetEnd(header, -1);
  top->x = 40, top->y = 20, top->width = 300, top->height = 100;
  _W_PAGE* page = AddPage();
  page->HeaderFooterColumns().Add(top.get(), &err);
  Ref<_DRAW_BASE> watermark = Rectangle(viewer.get(), 1025, 0x00FF00, 100, 200);
  Ref<_DRAW_BASE> logo = Rectangle(viewer.get(), 1026, 0x0000FF, 100, 200);
  Ref<_DRAW_BASE> body = Rectangle(viewer.get(), 1027, 0xFF0000, 100, 50);
  Ref<_W_DRAW> under = Floating(watermark.get(), 60, 60, 100, 200, true);
  Ref<_W_DRAW> over = Floating(logo.get(), 200, 60, 100, 200, false);
  Ref<_W_DRAW> behind_body = Floating(body.get(), 250, 200, 100, 50, true);
  page->HeaderFooterDrawings()->Add(under.get(), &err);
  page->HeaderFooterDrawings()->Add(over.get(), &err);
  page->AddDrawing(behind_body.get(), &err);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(canvas.At(110, 100), kGrey) << "the header's text covers its behind-text object";
  EXPECT_EQ(canvas.At(110, 200), 0x00FF00) << "below the header text the object shows";
  EXPECT_EQ(canvas.At(250, 100), 0x0000FF) << "a front object covers the header's text";
  EXPECT_EQ(canvas.At(270, 230), 0xFF0000) << "the body's objects lie over the header's";
}

// A background that is more than a colour covers the whole page under its text, and nothing
// beyond the page.
TEST_F(PageDrawerTest, GradientBackgroundCoversThePageUnderItsText) {
  int err = 0;
  _W_PAGE* page = AddPage();
  _W_TEXT_PARA* shaded = Para({100}, Props(0, d.Shd(1, kGrey, -1)));
  Column(page, 1, shaded, 0, shaded, -1, 40, 40, 300, 100);
  constexpr int kBackgroundShape = 0x400;
  Ref<_DRAW_BASE> background =
      ShapeOf(viewer.get(), 1025, 0xA00 | kBackgroundShape,
              {{0x0180, 4}, {0x0181, 0x0000FF}, {0x0183, 0x00FF00}, {0x01FF, 0x00080000}}, 100, 100);
  viewer->ShowBackground(background.get(), &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(Draw(1), 0);
  const int near = canvas.At(15, 15), far = canvas.At(705, 505);
  EXPECT_NE(near, 0xFFFFFF);
  EXPECT_NE(far, 0xFFFFFF);
  EXPECT_NE(near, far) << "a gradient across the page, not the shape's own 100 x 100";
  EXPECT_EQ(canvas.At(100, 80), kGrey) << "the text's shading lies over it";
  EXPECT_EQ(canvas.At(750, 300), 0x808080) << "nothing beyond the page";
}

/// A decoded 2 x 2 picture of one colour (0x00RRGGBB bytes in file order), as a finished job.
Ref<_IMG_PARSE_ITEM> SolidPicture(_VIEWER* viewer, int id, uint8_t b, uint8_t g, uint8_t r, bool decode) {
  std::vector<uint8_t> bmp(14 + 40 + 16, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  bmp[26] = 1;
  bmp[28] = 24;
  for (int row = 0; row < 2; ++row)
    for (int px = 0; px < 2; ++px) {
      const size_t at = 54 + row * 8 + px * 3;
      bmp[at] = b, bmp[at + 1] = g, bmp[at + 2] = r;
    }
  int err = 0;
  Ref<_IMG_DECODER> job = _IMG_DECODER::New(nullptr, viewer->Images(), id, IMAGE_FILE_BMP, bmp, &err);
  EXPECT_EQ(err, 0);
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(nullptr, job.get(), &err);
  for (int guard = 0; decode && guard < 100 && !item->Finished(); ++guard) item->DoProgress(&err);
  EXPECT_EQ(err, 0);
  return item;
}

TEST_F(PageDrawerTest, InlinePictureStandsOnTheBaselineOnceDecoded) {
  int err = 0;
  // A picture whose decoded image was dropped to give memory back draws as missing, and waits
  // for nothing.
  enum State { kDecoded, kDecoding, kDropped };
  for (State state : {kDecoded, kDecoding, kDropped}) {
    SCOPED_TRACE(state == kDecoded ? "decoded" : state == kDecoding ? "still decoding" : "dropped");
    const bool decoded = state == kDecoded;
    Ref<_W_PICTURE_STYLE> props = _W_PICTURE_STYLE::New(nullptr, &err);
    props->dxaGoal = 240;  // 100 x 50 units
    props->dyaGoal = 120;
    props->mx = props->my = 1000;
    const int id = 7 + static_cast<int>(state);
    Ref<_IMG_PARSE_ITEM> image = SolidPicture(viewer.get(), id, 0xFF, 0, 0, state != kDecoding);
    Ref<_W_PICTURE> picture = _W_PICTURE::New(nullptr, props.get(), image.get(), id, &err);
    if (state == kDropped) {
      ASSERT_TRUE(picture->DrawItem(viewer.get()));
      picture->DeleteImage(viewer.get());
    }
    ASSERT_EQ(picture->width, 100);
    ASSERT_EQ(picture->height, 50);
    // One line of 80 with its baseline at 60, holding the picture 20 units in.
    _W_TEXT_PARA* para = Para({80});
    _W_P_Line* line = static_cast<_W_P_Line*>(para->Line());
    ASSERT_TRUE(line);
    _W_TEXT_CHAR* run = AddRun(story, d.doc->BaseCStyle(), "x", cp++);
    Owned<_W_LInfo_Draw> item = _W_LInfo_Draw::New(nullptr, run, 0, picture.get(), 20, &err);
    item->width = 100;
    line->ascent = 60;
    line->Items().Append(Owned<_W_P_L_Item>(item.release()));
    _W_PAGE* page = AddPage();
    Column(page, 1, para, 0, para, -1, 40, 40, 300, 300);
    ASSERT_EQ(Draw(viewer->PageCount()), 0);
    // Origin (50, 50): the picture spans x 70-170 and y 60-110.
    EXPECT_EQ(canvas.At(120, 85) == 0xFF0000, decoded);
    EXPECT_FALSE(canvas.Ink(120, 115)) << "nothing below the baseline";
    EXPECT_FALSE(canvas.Ink(65, 85));
    EXPECT_EQ(canvas.dc->HasImageUndrawed(), state == kDecoding)
        << "a picture not decoded yet asks for a redraw";
  }
}

// An inline shape whose fill asks for its host's picture shows the picture it was read with,
// once that is decoded; until then the page waits for that picture, not for picture 1 of the
// file's store.
TEST_F(PageDrawerTest, InlineShapeFilledWithItsOwnPictureShowsItOnceDecoded) {
  int err = 0;
  for (bool decoded : {true, false}) {
    SCOPED_TRACE(decoded ? "decoded" : "still decoding");
    Ref<_W_PICTURE_STYLE> props = _W_PICTURE_STYLE::New(nullptr, &err);
    props->dxaGoal = 240;  // 100 x 50 units
    props->dyaGoal = 120;
    props->mx = props->my = 1000;
    Ref<_IMG_PARSE_ITEM> image = SolidPicture(viewer.get(), decoded ? 11 : 12, 0xFF, 0, 0, decoded);
    Ref<_W_PICTURE> picture = _W_PICTURE::New(nullptr, props.get(), image.get(), decoded ? 11 : 12, &err);
    // Picture fill of picture 1, which for an inline shape is the picture its host gives it.
    Ref<_DRAW_BASE> shape =
        ShapeOf(viewer.get(), 1030 + decoded, 0xA00,
                {{0x0180, 3}, {0x4186, 1}, {0x01BF, 0x00100010}, {0x01FF, 0x00080000}}, 100, 50);
    ASSERT_TRUE(shape);
    Ref<_W_EMBED_DRAW> drawing = _W_EMBED_DRAW::New(nullptr, shape.get(), props.get(), picture.get(), &err);
    ASSERT_EQ(drawing->width, 100);
    _W_TEXT_PARA* para = Para({80});
    _W_P_Line* line = static_cast<_W_P_Line*>(para->Line());
    ASSERT_TRUE(line);
    _W_TEXT_CHAR* run = AddRun(story, d.doc->BaseCStyle(), "x", cp++);
    Owned<_W_LInfo_Draw> item = _W_LInfo_Draw::New(nullptr, run, 0, drawing.get(), 20, &err);
    item->width = 100;
    line->ascent = 60;
    line->Items().Append(Owned<_W_P_L_Item>(item.release()));
    _W_PAGE* page = AddPage();
    Column(page, 1, para, 0, para, -1, 40, 40, 300, 300);
    ASSERT_EQ(Draw(viewer->PageCount()), 0);
    // Origin (50, 50): the shape spans x 70-170 and y 60-110.
    EXPECT_EQ(canvas.At(120, 85) == 0xFF0000, decoded);
    EXPECT_EQ(shape->GivenPicture() != nullptr, decoded);
    EXPECT_EQ(shape->has_embed_image != 0, decoded);
    Ref<_UN_DRAW_ID_LIST> waiting, boxes;
    canvas.dc->TakeUndrawnLists(&waiting, &boxes, &err);
    if (decoded) {
      EXPECT_FALSE(waiting) << "picture 1 of the store is not waited for";
    } else {
      ASSERT_TRUE(waiting);
      ASSERT_EQ(waiting->UnDrawedCount(), 1);
      EXPECT_EQ(waiting->IdAt(0), 12) << "the page waits for the shape's picture, not picture 1";
    }
  }
}

TEST_F(PageDrawerTest, PictureBulletShowsItsRegisteredPictureInPlaceOfTheNumber) {
  int err = 0;
  Ref<_W_PICTURE_STYLE> props = _W_PICTURE_STYLE::New(nullptr, &err);
  props->dxaGoal = props->dyaGoal = 96;  // 40 x 40 units
  props->mx = props->my = 1000;
  Ref<_IMG_PARSE_ITEM> image = SolidPicture(viewer.get(), 9, 0xFF, 0, 0, true);
  Ref<_W_PICTURE> picture = _W_PICTURE::New(nullptr, props.get(), image.get(), 9, &err);
  ASSERT_EQ(picture->width, 40);
  d.doc->AddRsObject(picture.get(), &err);  // id 0
  ASSERT_EQ(err, 0);
  EXPECT_EQ(d.doc->FindRsObject(0), picture.get());
  EXPECT_EQ(d.doc->FindRsObject(1), nullptr);
  EXPECT_EQ(d.doc->FindRsObject(-1), nullptr);

  struct Case {
    const char* name;
    bool vertical;
    int format;
    int grf;
    int id;
    bool picture;
  };
  const Case cases[] = {
      {"bullet", false, kNfcBullet, 1, 0, true},
      {"not flagged as a picture", false, kNfcBullet, 0, 0, false},
      {"picture not registered", false, kNfcBullet, 1, 1, false},
      {"numbered, across the line", false, 0, 1, 0, false},
      {"numbered, down the line", true, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    section->SecStyle()->textFlow = c.vertical ? 1 : 0;
    _W_CHAR_STYLE* number_props = d.Char([&](_W_CHAR_STYLE& p) {
      p.hps = 24;  // 100 units
      p.pbiGrf = c.grf;
      p.pbiIBullet = c.id;
    });
    Ref<_W_TEXT_CHAR> run =
        _W_TEXT_CHAR::NewEmpty(nullptr, Ref<_W_CHAR_STYLE>(number_props), &err, kStrUnicode);
    run->AddChar('o', &err);
    run->AddWidth(60, &err);
    _W_TEXT_PARA* para = Para({160});
    _W_P_Line* line = static_cast<_W_P_Line*>(para->Line());
    line->ascent = 120;
    Owned<_W_LInfo_Num> item = _W_LInfo_Num::New(nullptr, run, 0, &err);
    item->width = 60;
    line->Items().Append(Owned<_W_P_L_Item>(item.release()));
    Ref<_W_Numbering> numbering = _W_Numbering::New(nullptr, c.format, &err);
    numbering->SetChar(run);
    para->SetNumbering(std::move(numbering));
    _W_PAGE* page = AddPage();
    Column(page, 1, para, 0, para, -1, 40, 40, 300, 300);
    ASSERT_EQ(Draw(viewer->PageCount()), 0);
    // The picture's box: its left and top corner, and how many red pixels it has.
    int reds = 0, left = INT32_MAX, top = INT32_MAX;
    for (int y = 40; y < 360; ++y)
      for (int x = 40; x < 360; ++x)
        if (canvas.At(x, y) == 0xFF0000) ++reds, left = std::min(left, x), top = std::min(top, y);
    if (!c.picture) {
      EXPECT_EQ(reds, 0);
      EXPECT_GT(canvas.InkCount(50, 50, 349, 209), 20) << "the number's text is drawn instead";
      continue;
    }
    EXPECT_GE(reds, 40 * 40);
    EXPECT_LE(reds, 41 * 41);
    if (!c.vertical) {
      // Baseline at 170; the picture is centred on the font's 100 units above it.
      EXPECT_EQ(left, 50);
      EXPECT_EQ(top, 170 - 40 - (100 - 40) / 2);
    } else {
      // Down the line from its top at 50, centred across it: the line stands in x 190-350.
      EXPECT_EQ(left, 350 - 160 / 2 - 40 / 2);
      EXPECT_EQ(top, 50);
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

std::string Ascii(const _STRING* s) {
  std::string out;
  for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char>(s->GetAt(i));
  return out;
}

TEST_F(PageDrawerTest, HyperlinkFieldLeavesAHitAreaOverEveryLineOfItsResult) {
  // Laid out by the line builder: 100 units a character, 50 a space, lines of 100.
  testing_support::LineDoc ld(1000);
  int err = 0;
  _W_TEXT_CHAR* first = ld.Text("go ");
  ld.Spec({kSpecFieldBegin});
  ld.Text(" HYPERLINK ");
  ld.Spec({kSpecFieldBegin});
  ld.Text(" PAGE ");  // a field nested in the instruction closes nothing
  ld.Spec({kSpecFieldSeparator});
  ld.Text("1");
  ld.Spec({kSpecFieldEnd});
  ld.Text(" \"Http://a.org\" \\o \"tip\" ");
  ld.Spec({kSpecFieldSeparator});
  ld.Text("aaaaa bbbbbbb");
  ld.Spec({kSpecFieldEnd});
  ld.Text(" cc\r");
  _W_TEXT_PARA* para = ld.Para(first);
  ASSERT_EQ(ld.Layout(para), ERR_OK);
  ASSERT_EQ(testing_support::Lines(para), (std::vector<std::string>{"go aaaaa ", "bbbbbbb cc"}));
  int begins = 0, ends = 0;
  for (const _W_LINE_REC* line = para->Line(); line; line = line->Next()) {
    for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(line)->First(); i; i = i->Next()) {
      begins += i->Type() == kItemField;
      ends += i->Type() == kItemFieldEnd;
      if (i->Type() == kItemField || i->Type() == kItemFieldEnd) {
        EXPECT_EQ(i->width, 0);
      }
    }
  }
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(ends, 2);

  viewer = PageViewer::New(ld.doc.get(), &err);
  _W_PAGE* page = AddPage();
  Column(page, 1, para, 0, para, -1, 0, 0, 1000, 300);
  ASSERT_EQ(Draw(1), 0);
  ASSERT_EQ(page->HyperlinkCount(), 1);
  _W_HyperLink* link = page->Hyperlink(300, 20, 310, 30);
  ASSERT_NE(link, nullptr) << "over the first line's part of the result";
  EXPECT_EQ(link->Kind(), kLinkWeb);
  EXPECT_EQ(Ascii(link->Target()), "Http://a.org") << "the first quoted text";
  EXPECT_EQ(link->RectCount(), 2) << "one for each line's part";
  EXPECT_EQ(page->Hyperlink(20, 20, 250, 30), nullptr) << "text before the field";
  EXPECT_EQ(page->Hyperlink(300, 130, 310, 140), link);
  EXPECT_EQ(page->Hyperlink(800, 130, 810, 140), nullptr) << "text after the field";

  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(page->HyperlinkCount(), 1) << "a page drawn again keeps its link";
}

// A link's result that runs on into the next paragraph stays one link: the part in the next
// paragraph is a hit area of it too, up to the link's end mark, and a tab in the result is part
// of the link as its text is.
TEST_F(PageDrawerTest, AHyperlinkResultCarriedIntoTheNextParagraphKeepsItsHitArea) {
  testing_support::LineDoc ld(1000);
  int err = 0;
  _W_TEXT_CHAR* first = ld.Text("go ");
  ld.Spec({kSpecFieldBegin});
  ld.Text(" HYPERLINK \"Http://a.org\" ");
  ld.Spec({kSpecFieldSeparator});
  ld.Text("aaaaa\r");
  _W_TEXT_PARA* upper = ld.Para(first);
  ASSERT_EQ(ld.Layout(upper), ERR_OK);
  _W_TEXT_CHAR* second = ld.Text("b\tb");
  ld.Spec({kSpecFieldEnd});
  ld.Text(" cc\r");
  _W_TEXT_PARA* lower = ld.Para(second);
  ASSERT_EQ(ld.Layout(lower), ERR_OK);
  const _W_P_L_Item* tab = static_cast<const _W_P_Line*>(lower->Line())->First();
  while (tab && tab->Type() != kItemTab) tab = tab->Next();
  ASSERT_NE(tab, nullptr);
  ASSERT_GT(tab->width, 20);
  const int tab_middle = static_cast<int>(tab->x + tab->width / 2);
  const int after_end = static_cast<int>(tab->Right()) + 100 + 50 + 50;  // "b", the space, into "cc"

  viewer = PageViewer::New(ld.doc.get(), &err);
  _W_PAGE* page = AddPage();
  Column(page, 1, upper, 0, lower, -1, 0, 0, 1000, 300);
  ASSERT_EQ(Draw(1), 0);
  ASSERT_EQ(page->HyperlinkCount(), 1);
  _W_HyperLink* link = page->Hyperlink(400, 20, 410, 30);
  ASSERT_NE(link, nullptr) << "over the first paragraph's part";
  const int second_top = 10 + upper->height;
  EXPECT_EQ(page->Hyperlink(50, second_top + 20, 60, second_top + 30), link) << "and the next one's";
  EXPECT_EQ(page->Hyperlink(tab_middle, second_top + 20, tab_middle + 1, second_top + 30), link) << "its tab";
  EXPECT_EQ(page->Hyperlink(after_end, second_top + 20, after_end + 10, second_top + 30), nullptr)
      << "text after its end";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST_F(PageDrawerTest, SearchHitIsHighlightedFromItsFirstCharacterToItsLast) {
  // "aa bbbb " on the first line (characters 100 wide, spaces 50), "cc" on the second.
  testing_support::LineDoc ld(700);
  _W_TEXT_CHAR* run = ld.Text("aa bbbb cc\r");
  _W_TEXT_PARA* para = ld.Para(run);
  ASSERT_EQ(ld.Layout(para), ERR_OK);
  ASSERT_EQ(testing_support::Lines(para), (std::vector<std::string>{"aa bbbb ", "cc"}));
  const int second_top = para->Line()->Next()->Top();
  int err = 0;
  viewer = PageViewer::New(ld.doc.get(), &err);
  viewer->SetFindResultColor(0x00FF00, 0);
  _W_PAGE* page = AddPage();
  Column(page, 1, para, 0, para, -1, 0, 0, 700, 300);
  struct Case {
    const char* name;
    int last_offset, last_top;
    int green_x1, green_x2;  // probed on the first line
    int second_to;           // highlighted end on the second line; 0 none
  };
  const Case cases[] = {
      {"inside one word", 5, 0, 370, 550, 0},
      {"over the line end", 8, second_top, 370, 700, 100},
  };
  for (const Case& c : cases) {
    WFindHit hit;
    hit.para = para;
    hit.first_run = hit.last_run = run;
    hit.first_offset = 4;  // the second b, at 350
    hit.last_offset = c.last_offset;
    hit.last_line_top = c.last_top;
    ld.doc->SetFindHit(hit);
    ASSERT_EQ(Draw(1), 0);
    const int y = 12, y2 = 12 + second_top;
    EXPECT_EQ(canvas.At(c.green_x1, y), 0x00FF00) << c.name;
    EXPECT_EQ(canvas.At(c.green_x2, y), 0x00FF00) << c.name;
    EXPECT_NE(canvas.At(340, y), 0x00FF00) << c.name << ": the first b is no part of the hit";
    EXPECT_NE(canvas.At(c.green_x2 + 20, y), 0x00FF00) << c.name;
    if (c.second_to) {
      EXPECT_EQ(canvas.At(c.second_to, y2), 0x00FF00) << c.name;
      EXPECT_NE(canvas.At(c.second_to + 20, y2), 0x00FF00) << c.name;
    } else {
      EXPECT_NE(canvas.At(50, y2), 0x00FF00) << c.name;
    }
  }
  // In vertical text the hit runs down its line, which stands against the column's right edge.
  section->SecStyle()->textFlow = 1;
  WFindHit down;
  down.para = para;
  down.first_run = down.last_run = run;
  down.first_offset = 4;
  down.last_offset = 5;
  ld.doc->SetFindHit(down);
  ASSERT_EQ(Draw(1), 0);
  EXPECT_EQ(canvas.At(705, 10 + 400), 0x00FF00);
  EXPECT_EQ(canvas.At(705, 10 + 480), 0x00FF00);
  EXPECT_NE(canvas.At(705, 10 + 340), 0x00FF00) << "the first b is no part of the hit";
  EXPECT_NE(canvas.At(705 - second_top - 10, 10 + 400), 0x00FF00) << "the next line holds none of it";
  section->SecStyle()->textFlow = 0;

  ld.doc->SetFindHit(WFindHit{});
  ASSERT_EQ(Draw(1), 0);
  EXPECT_NE(canvas.At(450, 12), 0x00FF00) << "no hit, no highlight";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// Steps a content drawer over the viewer's continuous page from `top` for `height` units to its
/// end.
int DrawContent(PageDrawerTest& t, int top, int height) {
  int err = 0;
  t.canvas.Clear();
  Owned<_W_Content_Drawer> root =
      _W_Content_Drawer::New(nullptr, t.viewer.get(), t.canvas.dc.get(), top, height, &err);
  if (err) return err;
  _DRAW_Hcy* node = root.release();
  int steps = 0;
  for (int guard = 0; node && guard < 10000 && !err; ++guard)
    node = node->DoDraw(t.canvas.dc.get(), &steps, &err);
  EXPECT_EQ(node, nullptr) << "the drawing ends";
  return err;
}

TEST_F(PageDrawerTest, ContentDrawerDrawsTheBandsFromTheOneHoldingTheTop) {
  int err = 0;
  _W_TEXT_PARA* grey = Para({100}, Props(0, d.Shd(1, kGrey, -1)));
  _W_TEXT_PARA* red = Para({100}, Props(0, d.Shd(1, 0xFF0000, -1)));
  _W_TEXT_PARA* green = Para({100}, Props(0, d.Shd(1, 0x00FF00, -1)));
  _W_Page* page = viewer->ShowContinuous(_W_Page::New(nullptr, 600, &err), &err);
  for (_W_TEXT_PARA* para : {grey, red, green}) {
    Ref<_W_P_Pos> band = _W_P_Pos::New(nullptr, 0, para, -1, 600, &err);
    band->UpdateHeight();
    page->Contents().Add(band.get(), &err);
  }
  page->CalcPagesize();
  ASSERT_EQ(page->height, 300);

  ASSERT_EQ(DrawContent(*this, 0, 300), 0);
  EXPECT_EQ(canvas.At(100, 50), kGrey);
  EXPECT_EQ(canvas.At(100, 150), 0xFF0000);
  EXPECT_EQ(canvas.At(550, 250), 0x00FF00) << "lines as long as the page is wide";

  // A top inside the second band draws that band whole, and stops once the height is drawn.
  ASSERT_EQ(DrawContent(*this, 150, 40), 0);
  EXPECT_FALSE(canvas.Ink(100, 50)) << "the band above is not drawn";
  EXPECT_EQ(canvas.At(100, 110), 0xFF0000);
  EXPECT_FALSE(canvas.Ink(100, 250)) << "nor the one below";

  // A top below every band draws the last one; an empty page only its fill.
  ASSERT_EQ(DrawContent(*this, 900, 50), 0);
  EXPECT_EQ(canvas.At(100, 250), 0x00FF00);
  page->DeleteAll();
  ASSERT_EQ(DrawContent(*this, 0, 300), 0);
}

TEST_F(PageDrawerTest, WithoutPrintViewTheJobDrawsTheStretchOfTheContinuousPageShown) {
  int err = 0;
  // The job is made in print view and follows the viewer's switch when it starts again.
  Ref<_W_DRAW_PROGRESS> job = _W_DRAW_PROGRESS::New(nullptr, canvas.dc.get(), viewer.get(), &err);
  _W_TEXT_PARA* grey = Para({100}, Props(0, d.Shd(1, kGrey, -1)));
  _W_TEXT_PARA* red = Para({100}, Props(0, d.Shd(1, 0xFF0000, -1)));
  _W_TEXT_PARA* green = Para({100}, Props(0, d.Shd(1, 0x00FF00, -1)));
  _W_Page* page = viewer->ShowContinuous(_W_Page::New(nullptr, 600, &err), &err);
  for (_W_TEXT_PARA* para : {grey, red, green}) {
    Ref<_W_P_Pos> band = _W_P_Pos::New(nullptr, 0, para, -1, 600, &err);
    band->UpdateHeight();
    page->Contents().Add(band.get(), &err);
  }
  page->CalcPagesize();

  // Scrolled 150 down: the band holding that y is drawn whole from its top, 50 above the device.
  job->page = 3;  // no such printed page: the continuous page is drawn all the same
  job->zoom = 100;
  job->x_origin = 0;
  job->y_origin = -150;
  job->DoStart(&err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(job->CurrentNode()->ClassType(), _W_Drawer::kContentDrawerType);
  for (int guard = 0; guard < 10000 && !err && job->CurrentNode(); ++guard) {
    job->DoProgress(&err);
    if (err == ERR_CONTINUE) err = 0;
  }
  EXPECT_FALSE(job->CurrentNode());
  job->DoEnd();
  EXPECT_EQ(canvas.At(100, 20), 0xFF0000);
  EXPECT_EQ(canvas.At(100, 100), 0x00FF00);
  EXPECT_FALSE(canvas.Ink(100, 300)) << "below the page: only the fill";

  // Print view again: the same job draws printed pages.
  EXPECT_FALSE(viewer->WordView()->IsPrintView());
  viewer->WordView()->SetPrintView(true);
  EXPECT_TRUE(viewer->WordView()->IsPrintView());
  job->DoStart(&err);
  ASSERT_EQ(err, 0);
  EXPECT_NE(job->CurrentNode()->ClassType(), _W_Drawer::kContentDrawerType);
  job->DoEnd();
}

TEST_F(PageDrawerTest, ContentDrawerLayersItsObjectsAndKeepsLinksOnTheBand) {
  int err = 0;
  _W_TEXT_PARA* shaded = Para({200}, Props(0, d.Shd(1, kGrey, -1)));
  _W_Page* page = viewer->ShowContinuous(_W_Page::New(nullptr, 600, &err), &err);
  Ref<_W_P_Pos> band = _W_P_Pos::New(nullptr, 0, shaded, -1, 600, &err);
  band->UpdateHeight();
  page->Contents().Add(band.get(), &err);
  Ref<_DRAW_BASE> front = Rectangle(viewer.get(), 1025, 0x0000FF, 100, 60);
  Ref<_DRAW_BASE> behind = Rectangle(viewer.get(), 1026, 0x00FF00, 100, 300);
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
  const uint16_t url[] = {'h', 't', 't', 'p', ':', '/', '/', 'a'};
  link->Set_Target(_STRING::New(nullptr, url, 8, &err).get(), 0);
  front->SetHyperlink(link.get());
  Ref<_W_DRAW> over = Floating(front.get(), 100, 60, 100, 60, false);
  Ref<_W_DRAW> under = Floating(behind.get(), 300, 60, 100, 300, true);
  band->AddObject(over.get(), &err);
  band->AddObject(under.get(), &err);
  ASSERT_EQ(err, 0);

  ASSERT_EQ(DrawContent(*this, 0, 400), 0);
  EXPECT_EQ(canvas.At(150, 90), 0x0000FF) << "in front of the text";
  EXPECT_EQ(canvas.At(350, 90), kGrey) << "behind the text: the shading covers it";
  EXPECT_EQ(canvas.At(350, 300), 0x00FF00) << "below the text it shows";
  ASSERT_NE(band->Hyperlink(150, 90, 151, 91), nullptr) << "the shape's link is the band's";
  EXPECT_EQ(band->Hyperlink(350, 300, 351, 301), nullptr);
  ASSERT_EQ(DrawContent(*this, 0, 400), 0);
  EXPECT_EQ(band->Links().Count(), 1) << "drawn again, still one link";
}

}  // namespace
}  // namespace zq
