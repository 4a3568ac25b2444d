// Section layout: pages and columns filled line by line while reading goes on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/platform/memory.h"
#include "layout_fixture.h"
#include "word/lines/field_items.h"
#include "word/pages/flow_lines.h"
#include "word/viewer/word_view.h"

namespace zq {
namespace {

using testing_support::AddRun;
using testing_support::AllText;
using testing_support::ColumnText;
using testing_support::LayoutDoc;
using testing_support::PageSignature;

// A body of 5400 units holds 54 lines of 100.
constexpr int kLinesPerColumn = 54;

std::string Text(int n, char c) { return std::string(static_cast<size_t>(n), c); }

/// Paragraphs of varying length; answers the text the pages must show.
std::string Fill(LayoutDoc& d, _W_SEC_SHEET* sec, int paragraphs, int seed) {
  std::string expected;
  for (int i = 0; i < paragraphs; ++i) {
    const std::string text = Text(5 + (i * 7 + seed) % 43, static_cast<char>('a' + i % 26));
    d.AddPara(sec, text);
    expected += text + "|";
  }
  return expected;
}

TEST(WordSectionLayout, EveryCharacterLandsInExactlyOneColumn) {
  struct Case {
    int columns;
    int paragraphs;
  } cases[] = {{1, 1}, {1, 60}, {2, 90}, {3, 200}};
  for (const Case& c : cases) {
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection(c.columns);
    const std::string expected = Fill(d, sec, c.paragraphs, c.columns);
    d.RunToEnd();
    SCOPED_TRACE(c.paragraphs);
    EXPECT_TRUE(d.viewer->IsAlignDone());
    EXPECT_EQ(AllText(d), expected);
    int lines = 0;
    for (int n = 1; n <= d.Pages(); ++n) {
      const WColumnList& columns = d.Page(n)->Columns();
      EXPECT_EQ(columns.Count(), n < d.Pages() ? c.columns : columns.Count());
      for (int i = 0; i < columns.Count(); ++i) {
        EXPECT_LE(columns.At(i)->usedHeight, columns.At(i)->height);
        lines += columns.At(i)->usedHeight / 100;
      }
    }
    const int pages = (lines + kLinesPerColumn * c.columns - 1) / (kLinesPerColumn * c.columns);
    EXPECT_EQ(d.Pages(), pages);
  }
}

TEST(WordSectionLayout, ColumnsStandSideBySideWithTheirSpacing) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection(2);
  Fill(d, sec, 40, 0);
  d.RunToEnd();
  _W_PAGE* page = d.Page(1);
  ASSERT_EQ(page->Columns().Count(), 2);
  const _PAGE_COLUMN* left = page->Columns().At(0);
  const _PAGE_COLUMN* right = page->Columns().At(1);
  // (12240 - 2 x 1440 - 720) / 2 = 4320 twips = 1800 units, 720 twips = 300 units apart.
  EXPECT_EQ(left->x, 600);
  EXPECT_EQ(left->width, 1800);
  EXPECT_EQ(right->x, 600 + 1800 + 300);
  EXPECT_EQ(left->y, 600);
  EXPECT_EQ(left->height, 5400);
  EXPECT_EQ(page->width, 5100);
  EXPECT_EQ(page->height, 6600);
}

/// Feeds the paragraphs in chunks while stepping the job in between; the pages must come out as
/// when everything was there from the start.
TEST(WordSectionLayout, SamePagesHoweverTheSlicesFall) {
  auto build = [](LayoutDoc& d, std::vector<Ref<_W_TEXT_PARA>>* paras, _W_SEC_SHEET** sec) {
    *sec = d.AddSection(2);
    for (int i = 0; i < 150; ++i) {
      std::string text = Text(3 + (i * 13) % 57, static_cast<char>('a' + i % 26));
      if (i == 40)
        text +=
            "\x0c"
            "after";  // a page break inside a paragraph
      if (i == 70)
        text +=
            "\x0e"
            "next";  // a column break
      paras->push_back(d.MakePara(text));
    }
  };
  LayoutDoc whole;
  std::vector<Ref<_W_TEXT_PARA>> paras;
  _W_SEC_SHEET* sec = nullptr;
  build(whole, &paras, &sec);
  for (const Ref<_W_TEXT_PARA>& p : paras) {
    whole.main->AppendPara(p.get());
    sec->AssignPara2(p.get());
  }
  whole.RunToEnd();
  const std::string expected = PageSignature(whole);
  ASSERT_GE(whole.Pages(), 3);

  struct Case {
    int chunk;
    int slices;
    int lines_per_call;
    bool wait_once;
  } cases[] = {{1, 1, 3, false}, {7, 3, 1, false}, {25, 1, 5, true}, {150, 0, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    LayoutDoc d(/*reading=*/true);
    d.maker.lines_per_call = c.lines_per_call;
    d.maker.wait_once = c.wait_once;
    std::vector<Ref<_W_TEXT_PARA>> ps;
    _W_SEC_SHEET* s = nullptr;
    build(d, &ps, &s);
    bool page_one_early = false;
    for (size_t i = 0; i < ps.size(); ++i) {
      d.main->AppendPara(ps[i].get());
      s->AssignPara2(ps[i].get());
      if ((i + 1) % c.chunk == 0) d.Slices(c.slices);
      if (i == ps.size() / 2 && d.Pages() >= 2) page_one_early = true;
    }
    if (c.slices > 0 && !c.wait_once) {
      EXPECT_TRUE(page_one_early) << "page 1 waited for the end of reading";
    }
    EXPECT_FALSE(d.viewer->IsAlignDone());
    d.source.reading = false;
    d.RunToEnd();
    EXPECT_EQ(PageSignature(d), expected);
  }
}

TEST(WordSectionLayout, ASectionKnownAheadOfItsTextWaitsForAllOfIt) {
  // The .doc reader knows every section from the section table before their text is read: the
  // next section being there must not end the one whose text is still coming.
  auto build = [](LayoutDoc& d, std::vector<Ref<_W_TEXT_PARA>>* paras, _W_SEC_SHEET* secs[2]) {
    for (int i = 0; i < 60; ++i)
      paras->push_back(d.MakePara(Text(40 + i % 50, static_cast<char>('a' + i % 26))));
    for (int s = 0; s < 2; ++s) {
      secs[s] = d.AddSection();
      secs[s]->start_cp = (*paras)[s * 30]->first_cp;
      secs[s]->end_cp = (*paras)[s * 30 + 29]->end_cp;
    }
  };
  auto assign = [](LayoutDoc& d, _W_TEXT_PARA* p, _W_SEC_SHEET* secs[2]) {
    d.main->AppendPara(p);
    secs[p->first_cp < secs[0]->end_cp ? 0 : 1]->AssignPara(p);
  };
  LayoutDoc whole;
  std::vector<Ref<_W_TEXT_PARA>> paras;
  _W_SEC_SHEET* secs[2] = {};
  build(whole, &paras, secs);
  for (const Ref<_W_TEXT_PARA>& p : paras) assign(whole, p.get(), secs);
  whole.RunToEnd();
  const std::string expected = PageSignature(whole);
  ASSERT_GE(whole.Pages(), 2);

  LayoutDoc d(/*reading=*/true);
  std::vector<Ref<_W_TEXT_PARA>> ps;
  build(d, &ps, secs);
  for (const Ref<_W_TEXT_PARA>& p : ps) {
    assign(d, p.get(), secs);
    d.Slices(2);
  }
  d.source.reading = false;
  d.RunToEnd();
  EXPECT_EQ(PageSignature(d), expected);
  EXPECT_EQ(AllText(d), AllText(whole));
}

TEST(WordSectionLayout, WaitsAtTheReadFrontierAndReportsOnePageLess) {
  LayoutDoc d(/*reading=*/true);
  std::vector<int> reported;
  d.viewer->SetCbPagecount([](void* user, int n) { static_cast<std::vector<int>*>(user)->push_back(n); },
                           &reported);
  _W_SEC_SHEET* sec = d.AddSection();
  for (int i = 0; i < 30; ++i) d.AddPara(sec, Text(99, 'x'));  // 300 lines: 5 full pages and more
  d.Slices(50);
  EXPECT_EQ(d.Pages(), 6);
  EXPECT_FALSE(d.viewer->IsAlignDone());
  EXPECT_TRUE(d.viewer->IsAligning());
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), 5);  // the page being filled is not counted yet
  d.source.reading = false;
  d.RunToEnd();
  EXPECT_TRUE(d.viewer->IsAlignDone());
  EXPECT_EQ(reported.back(), 6);
}

TEST(WordSectionLayout, FirstLineTallerThanTheColumnStillGoesIn) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  d.AddPara(sec, "tall", d.Style(6000));
  d.AddPara(sec, "next");
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 2);
  EXPECT_EQ(ColumnText(d.Page(1)->FirstColumn()), "tall|");
  EXPECT_EQ(ColumnText(d.Page(2)->FirstColumn()), "next|");
}

TEST(WordSectionLayout, PageBreaks) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    std::vector<uint32_t> flags;
    std::vector<std::string> pages;  // first column's text per page
  } cases[] = {
      {"break character", {"one\x0ctwo", "three"}, {0, 0}, {"one\x0c", "two|three|"}},
      {"break before", {"one", "two"}, {0, kPapPageBreakBefore}, {"one|", "two|"}},
      {"break before on the first paragraph", {"one", "two"}, {kPapPageBreakBefore, 0}, {"one|two|"}},
      {"break before after a break character",
       {"one\x0c", "two"},
       {0, kPapPageBreakBefore},
       {"one\x0c", "|two|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    for (size_t i = 0; i < c.texts.size(); ++i) d.AddPara(sec, c.texts[i], d.Style(0, c.flags[i]));
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), static_cast<int>(c.pages.size()));
    for (size_t n = 0; n < c.pages.size(); ++n)
      EXPECT_EQ(ColumnText(d.Page(static_cast<int>(n) + 1)->FirstColumn()), c.pages[n]);
  }
}

TEST(WordSectionLayout, ColumnBreakMovesToTheNextColumnThenThePage) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection(2);
  d.AddPara(sec,
            "a\x0e"
            "b\x0e"
            "c");
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 2);
  ASSERT_EQ(d.Page(1)->Columns().Count(), 2);
  EXPECT_EQ(ColumnText(d.Page(1)->Columns().At(0)), "a\x0e");
  EXPECT_EQ(ColumnText(d.Page(1)->Columns().At(1)), "b\x0e");
  EXPECT_EQ(ColumnText(d.Page(2)->FirstColumn()), "c|");
}

TEST(WordSectionLayout, SectionsContinueOrBeginPages) {
  struct Case {
    const char* name;
    int bkc;
    int width;
    int pages;
    int second_top;  // top of the second section's first column
  } cases[] = {
      {"continuous", 0, 12240, 1, 600 + 3 * 100},
      {"continuous, other page size", 0, 15840, 2, 600},
      {"new page", 2, 12240, 2, 600},
      {"odd page adds no blank page", 4, 12240, 2, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* one = d.AddSection();
    d.AddPara(one, Text(25, 'a'));  // three lines
    _W_SEC_SHEET* two = d.AddSection(1, c.bkc, c.width);
    d.AddPara(two, "b");
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), c.pages);
    const _PAGE_COLUMN* last = d.Page(c.pages)->LastColumn();
    EXPECT_EQ(ColumnText(last), "b|");
    EXPECT_EQ(last->y, c.second_top);
    EXPECT_EQ(last->height, 5400 - (c.second_top - 600));
  }
}

TEST(WordSectionLayout, AContinuousSectionGoesOnPastAVerticalOne) {
  // Vertical text takes the page from its right edge: a vertical section that follows on the
  // page begins left of the lines placed; horizontal text needs a page of its own.
  for (const bool second_vertical : {true, false}) {
    SCOPED_TRACE(second_vertical ? "vertical after vertical" : "horizontal after vertical");
    LayoutDoc d;
    _W_SEC_SHEET* one = d.AddSection();
    one->SecStyle()->textFlow = 1;
    d.AddPara(one, Text(25, 'a'));  // three lines, 300 units from the right
    _W_SEC_SHEET* two = d.AddSection(1, /*bkc=*/0);
    if (second_vertical) two->SecStyle()->textFlow = 1;
    d.AddPara(two, "b");
    d.RunToEnd();
    EXPECT_EQ(AllText(d), Text(25, 'a') + "|b|");
    ASSERT_EQ(d.Pages(), second_vertical ? 1 : 2);
    const _PAGE_COLUMN* first = d.Page(1)->FirstColumn();
    const _PAGE_COLUMN* next = d.Page(d.Pages())->LastColumn();
    if (second_vertical) {
      EXPECT_EQ(next->x + next->width, first->x + first->width - 300);
    } else {
      EXPECT_EQ(next->y, 600);
    }
  }
}

TEST(WordSectionLayout, ColumnsBeforeAContinuousSectionAreBalanced) {
  struct Case {
    const char* name;
    int lines;          // of the two-column section
    int next_bkc;       // of the section after it
    bool with_note;     // a footnote on the page
    int column_height;  // of the first section's columns
    int second_top;     // of the next section
  } cases[] = {
      // 60 lines: 6000 units, balanced at 6000 x 1.2 / 2 = 3600 per column.
      {"continuous after", 60, 0, false, 3600, 600 + 3600},
      // 96 lines: 9600 x 1.2 / 2 = 5760 is more than a column, which keeps its full height; the
      // next section finds no room below and begins the next page.
      {"nearly full", 96, 0, false, 5400, 600},
      {"new page after", 60, 2, false, 5400, 600},
      // Not balanced; the 200 units left above the note are too little for a line.
      {"a page with a note", 60, 0, true, 5400, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* one = d.AddSection(2);
    std::string expected;
    for (int i = 0; i < c.lines / 3; ++i) {
      const std::string text = Text(29, static_cast<char>('a' + i % 26));
      if (c.with_note && i == 0) {
        d.AddParaWithNotes(one, Text(28, 'a') + "*", 1, 'n');
        expected += Text(28, 'a') + "*|";
      } else {
        d.AddPara(one, text);
        expected += text + "|";
      }
    }
    _W_SEC_SHEET* two = d.AddSection(1, c.next_bkc);
    d.AddPara(two, "next");
    expected += "next|";
    d.RunToEnd();
    EXPECT_EQ(AllText(d), expected);
    const _PAGE_COLUMN* first = d.Page(1)->FirstColumn();
    EXPECT_EQ(first->height, c.column_height);
    const _PAGE_COLUMN* next = d.Page(d.Pages())->LastColumn();
    EXPECT_EQ(ColumnText(next), "next|");
    EXPECT_EQ(next->y, c.second_top);
  }
}

TEST(WordSectionLayout, ColumnsThatBeginInsideATableRowAreBalanced) {
  // A row of 120 lines fills page 1's two columns and 12 lines of page 2; 30 more lines follow,
  // then a continuous section. Page 2's columns are balanced from inside the row: the row's
  // rest and the lines shared out over both, nothing lost or shown twice.
  LayoutDoc d;
  _W_SEC_SHEET* one = d.AddSection(2);
  const std::string cell_text = Text(1199, 'r');
  _W_TABLE_PARA* row = AddRow(d, one, {{{cell_text}}});
  std::string expected;
  for (int i = 0; i < 30; ++i) {
    d.AddPara(one, "p");
    expected += "p|";
  }
  _W_SEC_SHEET* two = d.AddSection(1, 0);
  d.AddPara(two, "next");
  expected += "next|";
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 2);
  // The cell's slices follow each other over all of its text.
  int shown = 0;
  for (const _W_LINE_REC* rec = row->BeginCell()->GetLineInfo(0); rec; rec = rec->Next())
    shown += static_cast<const _W_Cell_LInfo*>(rec)->contentHeight;
  EXPECT_EQ(shown, row->BeginCell()->content_height);
  EXPECT_EQ(row->BeginCell()->content_height, 12000);
  std::string texts;
  for (int n = 1; n <= d.Pages(); ++n)
    for (int i = 0; i < d.Page(n)->Columns().Count(); ++i) texts += ColumnText(d.Page(n)->Columns().At(i));
  EXPECT_EQ(texts, expected) << "the lines after the row, each once";
  const _PAGE_COLUMN* first = d.Page(2)->FirstColumn();
  // 4200 units on the page: balanced at 4200 x 1.2 / 2 = 2520, or a little more in a later pass.
  EXPECT_LT(first->height, 3000);
  const _PAGE_COLUMN* next = d.Page(2)->LastColumn();
  EXPECT_EQ(ColumnText(next), "next|");
  EXPECT_LT(next->y, 600 + 4200) << "the next section starts below the balanced columns";
}

TEST(WordSectionLayout, ASectionOpeningWithAPageBreakAddsNoBlankPage) {
  // A new-page section drops the break it opens with; a continuous one keeps it and so moves
  // to the next page.
  for (int bkc : {2, 0}) {
    for (bool real : {false, true}) {
      SCOPED_TRACE(std::to_string(bkc) + (real ? " real builder" : ""));
      LayoutDoc d;
      if (real) d.viewer->SetLineBuilderMaker(nullptr);
      d.AddPara(d.AddSection(), "one");
      _W_TEXT_PARA* two = d.AddPara(d.AddSection(1, bkc),
                                    "\x0c"
                                    "two");
      d.RunToEnd();
      EXPECT_EQ(d.Pages(), 2);
      // Dropped, the break makes no line: the text stands on the page's first line.
      if (real && bkc == 2) {
        // Only the opening break is dropped: a second one still begins a page.
        LayoutDoc twice;
        twice.viewer->SetLineBuilderMaker(nullptr);
        twice.AddPara(twice.AddSection(), "one");
        twice.AddPara(twice.AddSection(1, bkc), "\x0c\x0ctwo");
        twice.RunToEnd();
        EXPECT_EQ(twice.Pages(), 3);
        ASSERT_NE(two->Line(), nullptr);
        EXPECT_EQ(two->Line()->Next(), nullptr);
        uint16_t text[8] = {};
        EXPECT_EQ(static_cast<const _W_P_Line*>(two->Line())->Query_Strings(text, 8), 3);
        EXPECT_EQ(text[0], 't');
      }
    }
  }
}

TEST(WordSectionLayout, HeaderAndFooterShapesFollowTheirTextOrStayOnThePage) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  // Two lines each; the shapes are anchored on the second.
  Ref<_W_TEXT_PARA> header = d.MakePara("header....@^");
  Ref<_W_TEXT_PARA> footer = d.MakePara("footer....@^");
  d.SetHeader(sec, kOddHeader, {header.get()});
  d.SetHeader(sec, kOddFooter, {footer.get()});
  d.AddPara(sec, "body");
  d.RunToEnd();
  _W_PAGE* page = d.Page(1);
  ASSERT_EQ(page->HeaderFooterColumns().Count(), 2);
  _W_SPEC_DRAW_ARRAY* shapes = page->HeaderFooterDrawings();
  ASSERT_EQ(shapes->Count(), 4);
  // The header stands 720 twips (300) below the page's top; the footer ends 300 above its
  // bottom (6600), 200 high.
  EXPECT_EQ(shapes->At(0)->y, 300 + 100) << "on the header's second line";
  EXPECT_EQ(shapes->At(1)->y, 300) << "against the page";
  EXPECT_EQ(shapes->At(2)->y, 6600 - 300 - 200 + 100) << "on the footer's second line";
  EXPECT_EQ(shapes->At(3)->y, 300) << "against the page, from the footer too";
}

// A framed paragraph of a header stands at its own place as a page object, as it would in the
// body, and the header's other text takes the room it leaves.
TEST(WordSectionLayout, HeaderFramesArePlacedLikeBodyFrames) {
  struct Frame {
    bool found = false;
    int x = 0, y = 0, width = 0;
  };
  // The frame's place is copied out: the page objects go with the document.
  auto header_height = [](bool framed, Frame* frame) {
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    _W_SEC_SHEET* sec = d.AddSection();
    Ref<_W_PARA_STYLE> props = d.Style(0);
    props->grfPos = kPosDxaAbs;
    props->dxaAbs = 2880;  // two inches right of the column's left
    Ref<_W_TEXT_PARA> boxed = d.MakePara("12", props);
    Ref<_W_TEXT_PARA> text = d.MakePara("header");
    if (framed) {
      d.SetHeader(sec, kOddHeader, {boxed.get(), text.get()});
    } else {
      d.SetHeader(sec, kOddHeader, {text.get()});
    }
    d.AddPara(sec, "body");
    d.RunToEnd();
    _W_PAGE* page = d.Page(1);
    *frame = Frame{};
    _W_SPEC_DRAW_ARRAY* objects = page->HeaderFooterDrawings();
    for (int i = 0; objects && i < objects->Count(); ++i) {
      const _W_SPEC_DRAW_ITEM* item = objects->At(i);
      if (item->Type() == kObjKeepPara) *frame = Frame{true, item->x, item->y, item->width};
    }
    EXPECT_EQ(page->HeaderFooterColumns().Count(), 1);
    return page->HeaderFooterColumns().At(0)->height;
  };
  Frame frame;
  const int plain = header_height(false, &frame);
  EXPECT_FALSE(frame.found);
  EXPECT_EQ(header_height(true, &frame), plain) << "the frame takes no room in the header";
  ASSERT_TRUE(frame.found);
  // 1440 twips of margin and 2880 from there: 1800 units from the page's left; the header
  // stands 720 twips (300 units) below the page's top.
  EXPECT_EQ(frame.x, 600 + 1200);
  EXPECT_EQ(frame.y, 300);
  EXPECT_GT(frame.width, 0);
}

// A header runs across the page in a vertical section too: it is measured with the horizontal
// width policy, and the body with the section's.
TEST(WordSectionLayout, HeadersAreMeasuredAsHorizontalTextInVerticalSections) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  sec->SecStyle()->textFlow = 1;
  Ref<_W_TEXT_PARA> header = d.MakePara("header");
  d.SetHeader(sec, kOddHeader, {header.get()});
  _W_TEXT_PARA* body = d.AddPara(sec, "body");
  d.RunToEnd();
  const int vertical = sec->SecStyle()->GetCharWidthAlgorism();
  ASSERT_NE(vertical, 1);
  EXPECT_EQ(d.maker.policies[header.get()], 1);
  EXPECT_EQ(d.maker.policies[body], vertical);
}

TEST(WordSectionLayout, FooterShapesInAFloatingTablesCellGoWhereTheirTableGoes) {
  // A footer of a floating table placed against the page (2880 twips down) and two lines of
  // text; the cell's shape follows the cell's text, so it stays in the table while the
  // footer's text is moved up from the page's foot.
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  const testing_support::FloatAt on_page{0, 2880, 1};
  Ref<_W_TABLE_PARA> row = testing_support::MakeRow(d, {{{"c@"}}}, 0, on_page);
  Ref<_W_TEXT_PARA> footer = d.MakePara("footer....@");
  d.SetHeader(sec, kOddFooter, {row.get(), footer.get()});
  d.AddPara(sec, "body");
  d.RunToEnd();
  _W_SPEC_DRAW_ARRAY* objects = d.Page(1)->HeaderFooterDrawings();
  const auto [table, shapes] = testing_support::SplitObjects(objects);
  ASSERT_TRUE(table);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(table->y, 1200) << "where the page puts it";
  const bool first_in_cell = shapes[0]->y < shapes[1]->y;
  const _W_SPEC_DRAW_ITEM* in_cell = first_in_cell ? shapes[0] : shapes[1];
  const _W_SPEC_DRAW_ITEM* in_text = first_in_cell ? shapes[1] : shapes[0];
  EXPECT_EQ(in_cell->y, table->y) << "on the cell's first line";
  // The footer ends 300 above the page's foot (6600) and is 200 high: the second line.
  EXPECT_EQ(in_text->y, 6600 - 300 - 200 + 100);
}

TEST(WordSectionLayout, HeadersBegunInsideAParagraphLeaveItWhole) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  sec->SecStyle()->fTitlePage = 1;
  int err = ERR_OK;
  // The first page's header and the other pages' header, in the headers story.
  _W_TEXT_AREA* headers = d.doc->Story(kStoryHeaders);
  Ref<_W_TEXT_PARA> first = d.MakePara("first header");
  Ref<_W_TEXT_PARA> odd = d.MakePara(Text(35, 'h'));  // four lines
  headers->AppendPara(first.get());
  headers->AppendPara(odd.get());
  sec->AssignHdFooter(kFirstHeader, first.get(), first->first_cp, first->end_cp, &err);
  sec->AssignHdFooter(kOddHeader, odd.get(), odd->first_cp, odd->end_cp, &err);
  const std::string body = Text(1999, 'b');  // 200 lines: the second page begins inside it
  d.AddPara(sec, body);
  d.RunToEnd();
  EXPECT_EQ(AllText(d), body + "|");
  ASSERT_GE(d.Pages(), 4);
  EXPECT_EQ(ColumnText(d.Page(1)->HeaderFooterColumns().At(0)), "first header|");
  EXPECT_EQ(ColumnText(d.Page(2)->HeaderFooterColumns().At(0)), Text(35, 'h') + "|");
  // The header reaches 400 below 720 twips (300 units), past the top margin: the body starts
  // below it.
  EXPECT_EQ(d.Page(2)->FirstColumn()->y, 300 + 400);
  EXPECT_EQ(d.Page(1)->FirstColumn()->y, 600);
}

TEST(WordSectionLayout, FacingPagesTakeTheHeaderOfTheirShownNumbersSide) {
  // Numbering restarts at 2: the section's first page is an even page, the next an odd one,
  // as their numbers show.
  LayoutDoc d;
  d.doc->Dop()->fFacingPages = 1;
  _W_SEC_SHEET* sec = d.AddSection();
  sec->SecStyle()->fPgnRestart = 1;
  sec->SecStyle()->pgnStart = 2;
  Ref<_W_TEXT_PARA> odd = d.MakePara("odd");
  Ref<_W_TEXT_PARA> even = d.MakePara("even");
  d.SetHeader(sec, kOddHeader, {odd.get()});
  d.SetHeader(sec, kEvenHeader, {even.get()});
  d.AddPara(sec, Text(999, 'b'));  // 100 lines: two pages
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 2);
  EXPECT_EQ(ColumnText(d.Page(1)->HeaderFooterColumns().At(0)), "even|");
  EXPECT_EQ(ColumnText(d.Page(2)->HeaderFooterColumns().At(0)), "odd|");
}

TEST(WordSectionLayout, AnExactTopMarginKeepsTheBodyWhereItIs) {
  // A four-line header 720 twips (300 units) below the page's top ends at 700.
  struct Case {
    int dya_top;
    int body_y;
  } cases[] = {{1440, 700}, {-1440, 600}, {-397, 165}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dya_top);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    sec->SecStyle()->dyaTop = static_cast<int16_t>(c.dya_top);
    Ref<_W_TEXT_PARA> header = d.MakePara(Text(35, 'h'));
    d.SetHeader(sec, kOddHeader, {header.get()});
    d.AddPara(sec, "body");
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), 1);
    EXPECT_EQ(d.Page(1)->FirstColumn()->y, c.body_y);
    EXPECT_GT(d.Page(1)->FirstColumn()->height, 0);
  }
}

// Margins smaller than the header and footer distances: only a header or footer there moves
// the body, as documents are shown by the program that wrote them.
TEST(WordSectionLayout, TheHeaderDistanceMovesTheBodyOnlyForAHeader) {
  for (const bool with_header : {false, true}) {
    SCOPED_TRACE(with_header);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    _W_SEC_STYLE* style = sec->SecStyle();
    style->dyaTop = 360;  // 150 units, above the header's 300
    style->dyaBottom = 360;
    style->dyaHdrTop = 720;
    style->dyaHdrBottom = 720;
    Ref<_W_TEXT_PARA> header = d.MakePara("h");
    if (with_header) d.SetHeader(sec, kOddHeader, {header.get()});
    d.AddPara(sec, "body");
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), 1);
    const _PAGE_COLUMN* body = d.Page(1)->FirstColumn();
    if (with_header) {
      EXPECT_GT(body->y, 300);
    } else {
      EXPECT_EQ(body->y, 150);
      EXPECT_EQ(body->height, d.Page(1)->height - 300);
    }
  }
}

TEST(WordSectionLayout, VerticalSectionsShowTheirHeadersWithoutMovingTheBody) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  sec->SecStyle()->textFlow = 1;
  Ref<_W_TEXT_PARA> header = d.MakePara(Text(35, 'h'));  // four lines: past the top margin
  d.SetHeader(sec, kOddHeader, {header.get()});
  d.AddPara(sec, "body");
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  ASSERT_EQ(d.Page(1)->HeaderFooterColumns().Count(), 1);
  EXPECT_EQ(ColumnText(d.Page(1)->HeaderFooterColumns().At(0)), Text(35, 'h') + "|");
  EXPECT_EQ(d.Page(1)->FirstColumn()->y, 600) << "only horizontal bodies make room for a header";
}

TEST(WordSectionLayout, LinesSnapToTheSectionsDocumentGrid) {
  // Lines of paragraphs that use the grid come out as multiples of its pitch, in the grid's
  // section only.
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> snapped = _W_PARA_STYLE::New(nullptr, &err);
  snapped->grfPap |= kPapMultLinespace | kPapUsePgsuSettings;
  _W_SEC_SHEET* grid = d.AddSection();
  grid->SecStyle()->clm = 2;              // lines only
  grid->SecStyle()->dyaLinePitch = 1440;  // 600 units, taller than any line
  _W_TEXT_PARA* on_grid = d.AddPara(grid, "gridded", snapped);
  _W_TEXT_PARA* free = d.AddPara(d.AddSection(), "free", snapped);
  d.RunToEnd();
  ASSERT_NE(on_grid->Line(), nullptr);
  ASSERT_NE(free->Line(), nullptr);
  EXPECT_EQ(on_grid->Line()->Height(), 600);
  EXPECT_GT(free->Line()->Height(), 0);
  EXPECT_LT(free->Line()->Height(), 600);
}

TEST(WordSectionLayout, PageNumberRestartsEvenBelowTheRunningNumber) {
  LayoutDoc d;
  _W_SEC_SHEET* one = d.AddSection();
  for (int i = 0; i < 3; ++i) d.AddPara(one, std::string("p") + "\x0c");
  _W_SEC_SHEET* two = d.AddSection();
  two->SecStyle()->fPgnRestart = 1;
  two->SecStyle()->pgnStart = 1;
  d.AddPara(two,
            "x\x0c"
            "y");
  d.RunToEnd();
  std::vector<int> shown;
  for (int n = 1; n <= d.Pages(); ++n) {
    shown.push_back(d.Page(n)->shown_number);
    EXPECT_EQ(d.Page(n)->page_number, n);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 1, 2}));
}

TEST(WordSectionLayout, AFrameParagraphLeavesTheFlow) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  d.AddPara(sec, "before");
  Ref<_W_PARA_STYLE> frame = d.Style(0);
  frame->grfPos = kPosDxaAbs;
  frame->dxaAbs = 1440;
  frame->dyaAbs = 2880;
  frame->wr = 1;
  _W_TEXT_PARA* framed = d.AddPara(sec, "framed", frame);
  d.AddPara(sec, "after");
  d.RunToEnd();
  _W_PAGE* page = d.Page(1);
  ASSERT_EQ(page->Drawings()->Count(), 1);
  const _W_SPEC_DRAW_ITEM* item = page->Drawings()->At(0);
  EXPECT_EQ(item->Type(), kObjKeepPara);
  EXPECT_EQ(static_cast<const _W_KEEP_PARA*>(item)->Para(), framed);
  EXPECT_EQ(page->FindAbsolutePara(framed), item);
  EXPECT_EQ(page->FindAbsolutePara(framed->Next()), nullptr) << "a paragraph of the flow";
  EXPECT_EQ(item->x, 600 + 600);
  EXPECT_FALSE(item->WrapObject());
  // The column holds no line of the frame: "after" follows "before" directly.
  EXPECT_EQ(page->FirstColumn()->usedHeight, 200);
}

TEST(WordSectionLayout, DeletingColumnsTakesOnlyThoseListed) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection(2);
  d.AddPara(sec, std::string("a") + static_cast<char>(14));  // a column break
  d.AddPara(sec, "b");
  d.RunToEnd();
  _W_PAGE* page = d.Page(1);
  ASSERT_EQ(page->Columns().Count(), 2);
  _PAGE_COLUMN* first = page->FirstColumn();
  WColumnList list;
  int err = ERR_OK;
  list.Add(page->LastColumn(), &err);
  ASSERT_EQ(err, ERR_OK);
  page->DeleteColumns(&list);
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(page->Columns().Count(), 1);
  EXPECT_EQ(page->FirstColumn(), first);
  page->DeleteColumns(&list);  // an empty list changes nothing
  page->DeleteColumns(nullptr);
  EXPECT_EQ(page->Columns().Count(), 1);
}

TEST(WordSectionLayout, LaterTextFlowsBesideAWrappingFrame) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  Ref<_W_PARA_STYLE> frame = d.Style(0);
  frame->grfPos = kPosDxaAbs;
  frame->wr = 0;  // around: the default
  d.AddPara(sec, "F", frame);
  _W_TEXT_PARA* after = d.AddPara(sec, "after");
  d.RunToEnd();
  ASSERT_EQ(d.Page(1)->Drawings()->Count(), 1);
  const _W_SPEC_DRAW_ITEM* item = d.Page(1)->Drawings()->At(0);
  ASSERT_TRUE(item->WrapObject());
  ASSERT_GT(item->width, 0);
  const _W_P_Line* line = static_cast<const _W_P_Line*>(after->Line());
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->First(), nullptr);
  // The frame stands at the column's top left; the next paragraph's text starts right of it.
  EXPECT_EQ(item->x, 600);
  EXPECT_GE(line->First()->x, item->width);
}

// A cell lays its lines out in its own coordinates: the page's wrapping frame, which stands at
// the top of the column, is no obstacle to the lines of a row placed further down, however far
// the cell's own offsets reach.
TEST(WordSectionLayout, CellLinesDoNotWrapAroundThePagesFrames) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  Ref<_W_PARA_STYLE> frame = d.Style(0);
  frame->grfPos = kPosDxaAbs;
  frame->wr = 0;
  d.AddPara(sec, "FFFF", frame);
  for (int i = 0; i < 6; ++i) d.AddPara(sec, "after");
  std::vector<std::string> cell;
  for (int i = 0; i < 12; ++i) cell.push_back("c" + std::to_string(i));
  _W_TABLE_PARA* row = testing_support::AddRow(d, sec, {{{"a"}}, {cell}, {cell}});
  d.RunToEnd();
  ASSERT_EQ(d.Page(1)->Drawings()->Count(), 1);
  const _W_SPEC_DRAW_ITEM* item = d.Page(1)->Drawings()->At(0);
  ASSERT_TRUE(item->WrapObject());
  for (const _W_CELL_PARA* c = row->BeginCell(); c; c = c->NextCell())
    for (const _W_BASE_PARA* p = c->FirstPara(); p; p = p->Next()) {
      const auto* para = static_cast<const _W_TEXT_PARA*>(p);
      ASSERT_NE(para->Line(), nullptr);
      EXPECT_EQ(para->Line()->Next(), nullptr) << "one line, no gap";
      const _W_P_L_Item* first = static_cast<const _W_P_Line*>(para->Line())->First();
      ASSERT_NE(first, nullptr);
      EXPECT_FLOAT_EQ(first->x, 0) << "at the cell's left";
    }
}

// A paragraph of `before`, then a field of `instruction` whose stored result is "9".
Ref<_W_TEXT_PARA> FieldPara(LayoutDoc& d, const std::string& before, const std::string& instruction) {
  int err = ERR_OK;
  auto text = [&](const std::string& t) {
    _W_TEXT_CHAR* run = AddRun(d.main, d.doc->BaseCStyle(), t, d.cp);
    d.cp += static_cast<int>(t.size());
    return run;
  };
  auto spec = [&](int c) {
    Ref<_W_SPEC_CHAR> run = _W_SPEC_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(d.doc->BaseCStyle()), d.cp++, &err);
    run->CreateStr(kStrUnicode, &err);
    run->AddChar(c, &err);
    d.main->AppendRun(run.get());
  };
  const int cp = d.cp;
  _W_TEXT_CHAR* first = text(before + "n");
  spec(kSpecFieldBegin);
  text(" " + instruction + " ");
  spec(kSpecFieldSeparator);
  text("9");
  spec(kSpecFieldEnd);
  _W_TEXT_CHAR* last = text("\r");
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  para->first_cp = cp;
  para->end_cp = d.cp;
  para->AssignBeginText(first, 0);
  para->AssignText(first, 0, -1);
  para->AssignText(last, 0, -1);
  return para;
}

/// The text and format of the first page-number or count item of `para`.
std::pair<std::string, int> PageItem(const _W_TEXT_PARA* para) {
  for (const _W_LINE_REC* line = para->Line(); line; line = line->Next())
    for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(line)->First(); i; i = i->Next()) {
      if (i->Type() != kItemFieldPage && i->Type() != kItemNumPages) continue;
      const auto* item = static_cast<const _W_LInfo_FieldStr*>(i);
      std::string text;
      for (int k = 0; k < item->TextRun()->Length(); ++k)
        text += static_cast<char>(item->TextRun()->CharAt(k));
      return {text, item->number_format};
    }
  return {"", -2};
}

// Page fields are laid out with the page they are on: its shown number and the pages so far,
// written in Arabic in the body and in the section's format in headers and footers.
TEST(WordSectionLayout, PageFieldsShowThePageBeingLaidOut) {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  sec->SecStyle()->nfcPgn = 2;  // lower-case Roman
  Ref<_W_TEXT_PARA> header = FieldPara(d, "", "PAGE");
  d.SetHeader(sec, kOddHeader, {header.get()});
  d.AddPara(sec, "one");
  d.AddPara(sec, "\x0ctwo");
  Ref<_W_TEXT_PARA> number = FieldPara(d, "\x0c", "PAGE");
  d.main->AppendPara(number.get());
  sec->AssignPara2(number.get());
  Ref<_W_TEXT_PARA> count = FieldPara(d, "", "NUMPAGES");
  d.main->AppendPara(count.get());
  sec->AssignPara2(count.get());
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 3);
  EXPECT_EQ(PageItem(number.get()), (std::pair<std::string, int>{"3", -1}));
  EXPECT_EQ(PageItem(count.get()), (std::pair<std::string, int>{"3", -1}));
  EXPECT_EQ(PageItem(header.get()), (std::pair<std::string, int>{"i", 2})) << "the first page's header";
}

// A paragraph deleted with all its text takes no room, in the body as in a cell; one whose
// mark alone is deleted keeps its text.
TEST(WordSectionLayout, AWhollyDeletedParagraphTakesNoRoom) {
  struct Case {
    bool text_deleted, mark_deleted, room;
  } cases[] = {{true, true, false}, {false, true, true}, {true, false, true}};
  // `skip`: the document without the middle paragraph at all.
  auto used = [](const Case* c, bool in_cell, bool skip = false) {
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    _W_SEC_SHEET* sec = d.AddSection();
    int err = ERR_OK;
    Ref<_W_CHAR_STYLE> gone = d.doc->BaseCStyle()->CloneRecord(&err);
    gone->fRMarkDel = 1;
    Ref<_W_TEXT_PARA> middle = d.MakePara("deleted");
    // Spaced before and after: a deleted paragraph keeps none of it either.
    Ref<_W_PARA_STYLE> spaced = d.doc->BasePStyle()->CloneRecord(&err);
    spaced->dyaBefore = spaced->dyaAfter = 240;
    middle->SetParaStyle(spaced);
    if (c) {
      _W_BASE_CHAR* run = middle->FirstRun();
      // The text and its mark as two runs of their own.
      _W_BASE_CHAR* mark = middle->CreateBreakChar(d.main, run, 7, &err, false);
      if (c->text_deleted) run->SetCharStyle(gone);
      if (c->mark_deleted) mark->SetCharStyle(gone);
    }
    if (in_cell) {
      Ref<_W_TABLE_PARA> row = testing_support::MakeRow(d, {{{"one"}}});
      if (!skip) row->BeginCell()->AppendPara(middle.get());
      row->BeginCell()->AppendPara(d.MakePara("three").get());
      d.main->AppendPara(row.get());
      sec->AssignPara2(row.get());
    } else {
      d.AddPara(sec, "one");
      if (!skip) {
        d.main->AppendPara(middle.get());
        sec->AssignPara2(middle.get());
      }
      d.AddPara(sec, "three");
    }
    d.RunToEnd();
    EXPECT_EQ(err, ERR_OK);
    return d.Page(1)->FirstColumn()->usedHeight;
  };
  for (bool in_cell : {false, true}) {
    const int plain = used(nullptr, in_cell);
    const int without = used(nullptr, in_cell, true);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.text_deleted) + std::to_string(c.mark_deleted) +
                   (in_cell ? " cell" : ""));
      const int height = used(&c, in_cell);
      if (c.room) {
        EXPECT_EQ(height, plain);
      } else {
        EXPECT_EQ(height, without) << "as if the paragraph were not there";
      }
    }
  }
}

/// A shape at a fixed place of the page that text wraps around on both sides.
class PageShape final : public _W_SPEC_DRAW_ITEM {
 public:
  int Type() const override { return kObjDraw; }
  bool PosAbsolute() const override { return true; }
  bool WrapObject() const override { return true; }
  int WrapFlag() const override { return 2; }
};

// Appends to `sec` a paragraph "x", a drawing mark anchoring `shape`, "y".
void AddAnchoringPara(LayoutDoc& d, _W_SEC_SHEET* sec, _W_SPEC_DRAW_ITEM* shape) {
  int err = ERR_OK;
  _W_TEXT_CHAR* text = AddRun(d.main, d.doc->BaseCStyle(), "x", d.cp);
  Ref<_W_SPEC_CHAR> mark =
      _W_SPEC_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(d.doc->BaseCStyle()), d.cp + 1, &err);
  mark->CreateStr(kStrUnicode, &err);
  mark->AddChar(kSpecDrawing, &err);
  d.main->AppendRun(mark.get());
  mark->AddLinkObj(shape, d.cp + 1);
  AddRun(d.main, d.doc->BaseCStyle(), "y\r", d.cp + 2);
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  para->first_cp = d.cp;
  para->AssignText(text, 0, -1);
  para->AssignText(d.main->LastRun(), 0, -1);
  para->end_cp = d.cp + 4;
  d.cp += 4;
  d.main->AppendPara(para.get());
  sec->AssignPara2(para.get());
  ASSERT_EQ(err, ERR_OK);
}

TEST(WordSectionLayout, AShapeAnchoredBelowTheTextItCoversHasThatTextLaidOutAgain) {
  // In the page's first column, in a later one after a column break, and in vertical text,
  // whose first lines stand at the column's right edge.
  struct Case {
    const char* name;
    bool later, vertical;
  } cases[] = {{"in the first column", false, false},
               {"in the second column", true, false},
               {"in vertical text", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool later = c.later;
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    _W_SEC_SHEET* sec = d.AddSection(later ? 2 : 1);
    _W_SEC_STYLE* style = sec->SecStyle();
    if (c.vertical) style->textFlow = 1;
    int column_x = 600;
    if (later) {
      style->CalcColumnWidth(false);
      column_x += (style->ColumnWidthAt(0) + style->ColumnSpaceAt(0)) * 600 / 1440;
      d.AddPara(sec, std::string("a") + static_cast<char>(14));  // a column break
    }
    _W_TEXT_PARA* first = d.AddPara(sec, "first");
    d.AddPara(sec, "second");
    // The third paragraph anchors a shape at the column's top left, over the first two.
    int err = ERR_OK;
    Ref<PageShape> shape = Make<PageShape>(nullptr, &err);
    // Across the first lines' start: a band along the top, or in vertical text down the right.
    shape->x = c.vertical ? 600 + 3900 - 150 : column_x;
    shape->y = 600;
    shape->width = c.vertical ? 150 : 400;
    shape->height = c.vertical ? 400 : 150;
    AddAnchoringPara(d, sec, shape.get());
    d.RunToEnd();
    ASSERT_EQ(err, ERR_OK);
    ASSERT_EQ(d.Pages(), 1);
    ASSERT_EQ(d.Page(1)->Drawings()->Count(), 1) << "placed once, however often it is met";
    const _W_P_Line* line = static_cast<const _W_P_Line*>(first->Line());
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->First(), nullptr);
    EXPECT_GE(line->First()->x, 400) << "the first line wraps around the shape met later";
    EXPECT_EQ(d.Page(1)->FirstColumn()->firstPara.get(), later ? first->Prev() : first);
  }
}

TEST(WordSectionLayout, AShapeOverTheRightOfPlacedLinesHasThemLaidOutAgain) {
  // However far right of the pen the shape is met, text placed under it goes round it.
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  _W_TEXT_PARA* first = d.AddPara(sec, "word word word word word word word word word word word word word");
  int err = ERR_OK;
  Ref<PageShape> shape = Make<PageShape>(nullptr, &err);
  shape->x = 600 + 2400;  // from past the column's middle to its right end
  shape->y = 600;
  shape->width = 1500;
  shape->height = 150;
  AddAnchoringPara(d, sec, shape.get());
  d.RunToEnd();
  ASSERT_EQ(err, ERR_OK);
  const _W_P_Line* line = static_cast<const _W_P_Line*>(first->Line());
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->First(), nullptr);
  float right = 0;
  for (const _W_P_L_Item* item = line->First(); item; item = item->Next())
    right = std::max(right, item->x + item->width);
  // Line items stand in column units, from the column's left.
  EXPECT_LE(600 + right, shape->x) << "the first line ends before the shape met later";
}

TEST(WordSectionLayout, AShapeMetInALaterColumnOverAnEarlierOneHasThatColumnLaidOutAgain) {
  // The shape is anchored in the second column but stands over the first: the first column's
  // text goes round it too, so the page's part of the section is laid out again from there.
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection(2);
  sec->SecStyle()->CalcColumnWidth(false);
  _W_TEXT_PARA* first = d.AddPara(sec, std::string("a") + static_cast<char>(14));  // a column break
  d.AddPara(sec, "second");
  int err = ERR_OK;
  Ref<PageShape> shape = Make<PageShape>(nullptr, &err);
  shape->x = 600;  // the first column's left edge
  shape->y = 600;
  shape->width = 400;
  shape->height = 150;
  AddAnchoringPara(d, sec, shape.get());
  d.RunToEnd();
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(d.Pages(), 1);
  ASSERT_EQ(d.Page(1)->Drawings()->Count(), 1);
  const _W_P_Line* line = static_cast<const _W_P_Line*>(first->Line());
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->First(), nullptr);
  EXPECT_GE(line->First()->x, 400) << "the first column's line wraps around the shape met later";
}

TEST(WordSectionLayout, ASectionBelowAnotherOnThePageMayBeLaidOutAgainOfItsOwn) {
  // The first section spends the page's re-layouts on three shapes over its first line; the
  // continuous section below it still has its text laid out again around a shape met later.
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* one = d.AddSection();
  d.AddPara(one, "first");
  int err = ERR_OK;
  std::vector<Ref<PageShape>> shapes;
  for (int i = 0; i < 4; ++i) {
    shapes.push_back(Make<PageShape>(nullptr, &err));
    shapes.back()->x = 600;
    shapes.back()->width = 400;
    shapes.back()->y = 600;
    shapes.back()->height = i < 3 ? 150 : 4000;  // the last reaches down over the second section
  }
  for (int i = 0; i < 3; ++i) AddAnchoringPara(d, one, shapes[static_cast<size_t>(i)].get());
  _W_SEC_SHEET* two = d.AddSection(1, 0);
  _W_TEXT_PARA* second = d.AddPara(two, "second");
  AddAnchoringPara(d, two, shapes[3].get());
  d.RunToEnd();
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(d.Pages(), 1);
  const _W_P_Line* line = static_cast<const _W_P_Line*>(second->Line());
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->First(), nullptr);
  EXPECT_GE(line->First()->x, 400) << "the second section's first line wraps around the shape met later";
}

/// A paragraph of `lines` one-letter lines, each ended by a manual line break.
std::string BrokenLines(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += std::string(1, static_cast<char>('a' + i % 26)) + "\x0b";
  return text;
}

/// The first line of `para` that a column beginning at `column` shows.
const _W_P_Line* FirstLineIn(const _W_TEXT_PARA* para, const _PAGE_COLUMN* column) {
  for (const _W_LINE_REC* line = para->Line(); line; line = line->Next())
    if (para->LinePos(line) >= column->firstY) return static_cast<const _W_P_Line*>(line);
  return nullptr;
}

/// The height the real line builder gives a line of the base style.
int BaseLineHeight() {
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_TEXT_PARA* para = d.AddPara(d.AddSection(), "a");
  d.RunToEnd();
  return para->Line() ? para->Line()->Height() : 0;
}

TEST(WordSectionLayout, APageThatBeginsInsideAParagraphIsLaidOutAgainAroundAShapeMetLater) {
  const int line_height = BaseLineHeight();
  ASSERT_GT(line_height, 0);
  const int per_page = 5400 / line_height;
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  // Half a page runs on past the first one; the next paragraph anchors a shape at the top left
  // of the second page's column, over those lines.
  _W_TEXT_PARA* long_para = d.AddPara(sec, BrokenLines(per_page + per_page / 2));
  int err = ERR_OK;
  Ref<PageShape> shape = Make<PageShape>(nullptr, &err);
  shape->x = 600;
  shape->y = 600;
  shape->width = 400;
  shape->height = 150;
  AddAnchoringPara(d, sec, shape.get());
  d.RunToEnd();
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(d.Pages(), 2);
  const _PAGE_COLUMN* column = d.Page(2)->FirstColumn();
  ASSERT_EQ(column->firstPara.get(), long_para);
  ASSERT_GT(column->firstY, 0) << "the page begins inside the paragraph";
  EXPECT_EQ(d.Page(2)->Drawings()->Count(), 1);
  const _W_P_Line* line = FirstLineIn(long_para, column);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->First(), nullptr);
  EXPECT_GE(line->First()->x, 400) << "the page's first line wraps around the shape met later";
  // The lines of the first page stay as they were; the paragraph keeps every line once.
  const _W_P_Line* top = static_cast<const _W_P_Line*>(long_para->Line());
  ASSERT_NE(top->First(), nullptr);
  EXPECT_LT(top->First()->x, 400);
  int lines = 0;
  for (const _W_LINE_REC* l = long_para->Line(); l; l = l->Next()) ++lines;
  EXPECT_EQ(lines, per_page + per_page / 2 + 1);
}

/// A paragraph of `text` appended to `sec`, in which "\x13", "\x14" and "\x15" are field marks and
/// "\x02" a footnote reference, each reference with a note of one line.
_W_TEXT_PARA* MarkedPara(LayoutDoc& d, _W_SEC_SHEET* sec, const std::string& text) {
  int err = ERR_OK;
  const int cp = d.cp;
  _W_BASE_CHAR* first = nullptr;
  _W_BASE_CHAR* last = nullptr;
  std::vector<int> notes;
  std::string plain;
  auto keep = [&](_W_BASE_CHAR* run) {
    if (!first) first = run;
    last = run;
  };
  auto flush = [&] {
    if (plain.empty()) return;
    keep(AddRun(d.main, d.doc->BaseCStyle(), plain, d.cp));
    d.cp += static_cast<int>(plain.size());
    plain.clear();
  };
  for (char c : text + "\r") {
    if (c != kSpecFieldBegin && c != kSpecFieldSeparator && c != kSpecFieldEnd && c != kSpecNoteNumber) {
      plain += c;
      continue;
    }
    flush();
    Ref<_W_SPEC_CHAR> run = _W_SPEC_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(d.doc->BaseCStyle()), d.cp, &err);
    run->CreateStr(kStrUnicode, &err);
    run->AddChar(c, &err);
    d.main->AppendRun(run.get());
    keep(run.get());
    if (c == kSpecNoteNumber) notes.push_back(d.cp);
    ++d.cp;
  }
  flush();
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(d.doc->BasePStyle()), &err);
  para->first_cp = cp;
  para->end_cp = d.cp;
  para->AssignBeginText(first, 0);
  para->AssignText(first, 0, -1);
  para->AssignText(last, 0, -1);
  d.main->AppendPara(para.get());
  sec->AssignPara2(para.get());
  for (int note : notes) d.AddNote(note, {"note"});
  EXPECT_EQ(err, ERR_OK);
  return para.get();
}

/// What each line of `para` shows, numbers included, with "{" and "}" for field marks.
std::string Shown(const _W_TEXT_PARA* para) {
  std::string out;
  for (const _W_LINE_REC* rec = para->Line(); rec; rec = rec->Next()) {
    const auto* line = static_cast<const _W_P_Line*>(rec);
    for (const _W_P_L_Item* i = line->First(); i; i = i->Next())
      if (i->Type() == kItemField || i->Type() == kItemFieldEnd) out += i->Type() == kItemField ? '{' : '}';
    uint16_t text[256];
    const int n = line->Query_Strings(text, 256, true);
    out += std::string(text, text + n) + "/";
  }
  return out;
}

TEST(WordSectionLayout, APageLaidOutAgainShowsItsFirstLinesFieldsNumbersAndNotesOnce) {
  // The second page opens with a line that holds a list-number field (one above counted too),
  // the start of a field whose result goes on to the next line, and a footnote reference; a
  // shape met further down the page has the page laid out again. The page opens inside the
  // paragraph, or with it while the paragraphs after it have been begun.
  const int line_height = BaseLineHeight();
  ASSERT_GT(line_height, 0);
  const int per_page = 5400 / line_height;
  const std::string line = "\x13 LISTNUM \\l 1 \x15z\x02 \x13 QUOTE q \x14open\x0bon\x15 end";
  struct Case {
    const char* name;
    bool inside;
  } cases[] = {{"inside the paragraph", true}, {"at the paragraph", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto layout = [&](bool with_shape, std::string* shown, float* first_x, int* notes) {
      LayoutDoc d;
      d.viewer->SetLineBuilderMaker(nullptr);
      _W_SEC_SHEET* sec = d.AddSection();
      const std::string above = "\x13 LISTNUM \\l 1 \x15" + BrokenLines(c.inside ? per_page : per_page - 1);
      _W_TEXT_PARA* para = MarkedPara(d, sec, c.inside ? above + line : above);
      if (!c.inside) para = MarkedPara(d, sec, line);
      d.AddPara(sec, "after");
      int err = ERR_OK;
      Ref<PageShape> shape = Make<PageShape>(nullptr, &err);
      shape->x = 600;
      shape->y = 600;
      shape->width = 400;
      shape->height = 150;
      if (with_shape) AddAnchoringPara(d, sec, shape.get());
      d.RunToEnd();
      ASSERT_EQ(err, ERR_OK);
      ASSERT_EQ(d.Pages(), 2);
      const _PAGE_COLUMN* column = d.Page(2)->FirstColumn();
      ASSERT_EQ(column->firstPara.get(), para);
      const _W_P_Line* top = FirstLineIn(para, column);
      ASSERT_NE(top, nullptr);
      ASSERT_NE(top->First(), nullptr);
      *first_x = top->First()->x;
      *shown = Shown(para);
      *notes = 0;
      for (int i = 0; i < d.Page(2)->FootnoteBlockCount(); ++i)
        *notes += d.Page(2)->FootnoteBlock(i)->ItemCount();
    };
    std::string once, again;
    float x_once = 0, x_again = 0;
    int notes_once = 0, notes_again = 0;
    layout(false, &once, &x_once, &notes_once);
    layout(true, &again, &x_again, &notes_again);
    EXPECT_LT(x_once, 400);
    EXPECT_GE(x_again, 400) << "the page's first line wraps around the shape met later";
    EXPECT_NE(once.find("{}{2)z1 open/}on end/"), std::string::npos) << once;
    EXPECT_EQ(again, once);
    EXPECT_EQ(notes_once, 1);
    EXPECT_EQ(notes_again, 1) << "the note is placed once";
  }
}

TEST(WordSectionLayout, APageOpeningWithAValuePushedOffTheLineAboveIsLaidOutAgain) {
  // The first page's last line ends with a field whose value a shape at the column's right
  // pushes on to the next line, which opens the second page; a shape met later over that line
  // has the page laid out again. The value is made again from its field, once, and the lines
  // show what they showed before. A value made at the field's end leaves its end mark on the
  // line above; one made at the separator comes before the end mark.
  const int line_height = BaseLineHeight();
  ASSERT_GT(line_height, 0);
  const int per_page = 5400 / line_height;
  struct Case {
    const char* name;
    const char* field;
    int value_type;
  } cases[] = {
      {"made at the end mark", "\x13 AUTONUM \x15", kItemFieldStr},
      {"made at the separator",
       "\x13 PAGE \x14"
       "9\x15",
       kItemFieldPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Pass {
      std::string shown;
      float first_x = 0;  // of the second page's first line
      float value_x = -1, value_width = 0;
      int value_y = 0;      // on the page, of the line above
      int first_type = -1;  // of the second page's first line's first item
    };
    // `pusher`: the shape over the first page's last line, from the value's middle to the
    // column's right (none when its height is 0); `later`: the shape met after the text.
    auto layout = [&](int push_x, int push_y, bool later, Pass* out) {
      LayoutDoc d;
      d.viewer->SetLineBuilderMaker(nullptr);
      _W_SEC_SHEET* sec = d.AddSection();
      int err = ERR_OK;
      Ref<PageShape> pusher = Make<PageShape>(nullptr, &err);
      pusher->x = 600 + push_x;
      pusher->y = push_y + line_height / 4;
      pusher->width = 20000;
      pusher->height = push_y > 0 ? line_height / 2 : 0;
      AddAnchoringPara(d, sec, pusher.get());  // above the text
      _W_TEXT_PARA* para =
          MarkedPara(d, sec, BrokenLines(per_page - 1) + "q " + c.field + " r\x0b" + BrokenLines(3));
      Ref<PageShape> over = Make<PageShape>(nullptr, &err);
      over->x = 600;
      over->y = 600;
      over->width = 400;
      over->height = 150;
      if (later) AddAnchoringPara(d, sec, over.get());
      d.RunToEnd();
      ASSERT_EQ(err, ERR_OK);
      ASSERT_EQ(d.Pages(), 2);
      out->shown = Shown(para);
      const _PAGE_COLUMN* column = d.Page(2)->FirstColumn();
      ASSERT_EQ(column->firstPara.get(), para);
      const _W_P_Line* top = FirstLineIn(para, column);
      ASSERT_NE(top, nullptr);
      ASSERT_NE(top->First(), nullptr);
      out->first_x = top->First()->x;
      out->first_type = top->First()->Type();
      for (const _W_LINE_REC* l = para->Line(); l && l->Next(); l = l->Next()) {
        if (l->Next() != top) continue;
        out->value_y =
            d.Page(1)->FirstColumn()->y + d.Page(1)->FirstColumn()->firstPara->height + para->LinePos(l);
        for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(l)->First(); i; i = i->Next())
          if (i->Type() == c.value_type) out->value_x = i->x, out->value_width = i->width;
      }
    };
    Pass plain, once, again;
    layout(0, 0, false, &plain);
    ASSERT_GT(plain.value_x, 0) << "the field's line ends the first page";
    const int middle = static_cast<int>(plain.value_x + plain.value_width / 2);
    layout(middle, plain.value_y, false, &once);
    ASSERT_EQ(once.first_type, c.value_type) << "pushed on to the second page's first line";
    EXPECT_LT(once.value_x, 0);
    EXPECT_NE(once.shown, plain.shown);
    layout(middle, plain.value_y, true, &again);
    EXPECT_LT(once.first_x, 400);
    EXPECT_GE(again.first_x, 400) << "the page's first line wraps around the shape met later";
    EXPECT_EQ(again.shown, once.shown);
  }
}

TEST(WordSectionLayout, APageOpeningWithAListNumberPushedOffTheLineAboveIsLaidOutAgain) {
  // A numbered paragraph begins on the first page's last line, where a shape across the column
  // down to the body's foot pushes its number and text on to the next line, which opens the
  // second page; a shape met later over that line has the page laid out again. The line opens
  // with the same number, made once, its text as far after it as before, and the lines show
  // what they showed before.
  const int line_height = BaseLineHeight();
  ASSERT_GT(line_height, 0);
  const int per_page = 5400 / line_height;
  struct Pass {
    std::string shown;
    int list_y = 0;  // on the first page
    float first_x = 0;
    int first_type = -1;  // of the second page's first line's first item
    float gap = 0;        // from that item to the next
    std::string number;
  };
  auto layout = [&](int push_y, bool later, Pass* out) {
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    int err = ERR_OK;
    Ref<_W_LIST_SHEET> sheet = _W_LIST_SHEET::New(nullptr, 5, &err);
    Owned<_W_LIST_LEVEL> level = _W_LIST_LEVEL::New(nullptr, &err);
    level->iStartAt = 1;
    const uint16_t number_text[] = {0, '.'};
    level->SetNumberText(number_text, 2, &err);
    level->ixchFollow = 0;  // a tab to the hanging indent: the text stands wider off than the number
    level->left_indent = 720;
    level->first_indent = -720;
    level->number_pos = 720;
    level->position_parsed = 1;
    sheet->AddLevel(std::move(level), &err);
    Ref<_W_LIST_LFO> lfo = _W_LIST_LFO::New(nullptr, 1, &err);
    lfo->lsid = 5;
    d.doc->AddList(sheet.get());
    d.doc->AddLfo(lfo.get());
    Ref<_W_PARA_STYLE> numbered = d.Style(0);
    numbered->ilfo = 1;
    numbered->ilvl = 0;
    _W_SEC_SHEET* sec = d.AddSection();
    Ref<PageShape> pusher = Make<PageShape>(nullptr, &err);
    pusher->x = 600;
    pusher->y = push_y + line_height / 4;
    pusher->width = 20000;
    pusher->height = push_y > 0 ? 6000 - pusher->y : 0;
    AddAnchoringPara(d, sec, pusher.get());  // above the text
    d.AddPara(sec, BrokenLines(per_page - 4));
    _W_TEXT_PARA* first = d.AddPara(sec, "first", numbered);
    _W_TEXT_PARA* para = d.AddPara(sec, "one\x0btwo", numbered);
    Ref<PageShape> over = Make<PageShape>(nullptr, &err);
    over->x = 600;
    over->y = 600;
    over->width = 400;
    over->height = 150;
    if (later) AddAnchoringPara(d, sec, over.get());
    d.RunToEnd();
    ASSERT_EQ(err, ERR_OK);
    out->shown = Shown(first) + Shown(para);
    out->list_y = 600 + d.Page(1)->FirstColumn()->firstPara->height + first->Prev()->height + first->height;
    ASSERT_NE(para->Numbering(), nullptr);
    uint16_t text[8];
    const int n = para->Numbering()->toString(text, 8);
    out->number = std::string(text, text + n);
    if (push_y == 0) return;
    ASSERT_EQ(d.Pages(), 2);
    const _PAGE_COLUMN* column = d.Page(2)->FirstColumn();
    ASSERT_EQ(column->firstPara.get(), para);
    const _W_P_Line* top = FirstLineIn(para, column);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->First(), nullptr);
    out->first_x = top->First()->x;
    out->first_type = top->First()->Type();
    ASSERT_NE(top->First()->Next(), nullptr);
    out->gap = top->First()->Next()->x - top->First()->x;
  };
  Pass plain, once, again;
  layout(0, false, &plain);
  ASSERT_LT(plain.list_y + line_height, 6000) << "the paragraph begins on the first page";
  layout(plain.list_y, false, &once);
  ASSERT_EQ(once.first_type, kItemNum) << "the number is pushed on to the second page's first line";
  layout(plain.list_y, true, &again);
  EXPECT_LT(once.first_x, 400);
  EXPECT_GE(again.first_x, 400) << "the page's first line wraps around the shape met later";
  EXPECT_EQ(again.first_type, kItemNum) << "the line still opens with the number";
  EXPECT_EQ(again.shown, once.shown);
  EXPECT_FLOAT_EQ(once.gap, 300) << "the tab reaches the hanging indent";
  EXPECT_FLOAT_EQ(again.gap, once.gap) << "the text keeps its distance from the number";
  EXPECT_EQ(once.number, "2.");
  EXPECT_EQ(again.number, "2.");
}

/// The family's line builder, with the memory used up while it marks where a column begins
/// inside a paragraph.
class ShortAtMark final : public WLineBuilder {
 public:
  /// `marks` counts the marks taken short of memory, `refused` those that were refused.
  void Construct(Owned<WLineBuilder> real, int* marks, int* refused, int* err) {
    *err = ERR_OK;
    real_ = std::move(real);
    marks_ = marks;
    refused_ = refused;
  }
  void Begin(_W_TEXT_PARA* para, int first, int* err) override { real_->Begin(para, first, err); }
  bool SkipsFirstChars() const override { return real_->SkipsFirstChars(); }
  bool Build(WLineFrame* frame, int* steps, int* err) override { return real_->Build(frame, steps, err); }
  void BeginStory() override { real_->BeginStory(); }
  void SetPageNumbers(WPageNumbers* pages) override { real_->SetPageNumbers(pages); }
  void AddWrapObject(_W_SPEC_DRAW_ITEM* object, WLineFrame* frame, int* err) override {
    real_->AddWrapObject(object, frame, err);
  }
  void ResetWrapObjects() override { real_->ResetWrapObjects(); }
  bool MarkRestart(const _W_BASE_PARA* at, bool inside, int* err) override {
    if (!inside) return real_->MarkRestart(at, inside, err);
    const uint32_t space = get_useable_space();
    ext_set_useable_space(0);
    const bool marked = real_->MarkRestart(at, inside, err);
    ext_set_useable_space(space);
    ++*marks_;
    *refused_ += marked ? 0 : 1;
    return marked;
  }
  void ReturnToMark(int* err) override { real_->ReturnToMark(err); }
  void SetAfterTable(bool on) override { real_->SetAfterTable(on); }

 private:
  Owned<WLineBuilder> real_;
  int* marks_ = nullptr;
  int* refused_ = nullptr;
};

TEST(WordSectionLayout, APageWhoseBackupMemoryRunsShortIsLaidOutOnceAndWhole) {
  // The second page begins inside a paragraph that a field left open before it; a shape met
  // later over its first lines asks for the page to be laid out again. When the copy of the
  // open field for the page's start cannot be made, the page is not laid out again: layout
  // goes on without a failure, every line is there once, and the shape is on the page.
  const int line_height = BaseLineHeight();
  ASSERT_GT(line_height, 0);
  const int per_page = 5400 / line_height;
  struct Pass {
    std::string shown;
    float first_x = 0;  // of the second page's first line
    int drawings = 0, short_marks = 0, refused = 0, failures = 0;
  };
  auto layout = [&](bool later, bool short_of_memory, Pass* out) {
    LayoutDoc d;
    struct Maker final : WLineBuilderMaker {
      Owned<WLineBuilder> NewLineBuilder(int* err) override {
        Owned<WLineBuilder> real = WFlowLines::New(nullptr, doc, view->Measure(), err);
        if (!real || !short_of_memory) return real;
        return Owned<WLineBuilder>(Make<ShortAtMark>(nullptr, err, std::move(real), marks, refused));
      }
      _W_DOCUMENT* doc = nullptr;
      WWordView* view = nullptr;
      bool short_of_memory = false;
      int* marks = nullptr;
      int* refused = nullptr;
    } maker;
    maker.marks = &out->short_marks;
    maker.refused = &out->refused;
    maker.doc = d.doc;
    maker.view = d.viewer->WordView();
    maker.short_of_memory = short_of_memory;
    d.viewer->SetLineBuilderMaker(&maker);
    _W_SEC_SHEET* sec = d.AddSection();
    MarkedPara(d, sec, "\x13 QUOTE q \x14open");
    _W_TEXT_PARA* para = MarkedPara(d, sec, BrokenLines(per_page + per_page / 2) + "\x15 end");
    int err = ERR_OK;
    Ref<PageShape> shape = Make<PageShape>(nullptr, &err);
    shape->x = 600;
    shape->y = 600;
    shape->width = 400;
    shape->height = 150;
    if (later) AddAnchoringPara(d, sec, shape.get());
    d.viewer->AlignStart(&err);
    for (int slices = 0; !d.viewer->IsAlignFinished() && slices < 100000; ++slices) {
      d.viewer->DoProgress(&err);
      if (err != ERR_OK && err != ERR_CONTINUE) ++out->failures;
    }
    ASSERT_EQ(d.Pages(), 2);
    out->shown = Shown(para);
    out->drawings = d.Page(2)->Drawings()->Count();
    const _PAGE_COLUMN* column = d.Page(2)->FirstColumn();
    ASSERT_EQ(column->firstPara.get(), para);
    ASSERT_GT(column->firstY, 0) << "the page begins inside the paragraph";
    const _W_P_Line* top = FirstLineIn(para, column);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->First(), nullptr);
    out->first_x = top->First()->x;
    d.viewer->DeleteAllPages();  // before the maker goes
  };
  Pass plain, again, short_again;
  layout(false, false, &plain);
  layout(true, false, &again);
  layout(true, true, &short_again);
  EXPECT_GE(again.first_x, 400) << "with memory enough, the page is laid out again around the shape";
  EXPECT_EQ(again.shown, plain.shown);
  EXPECT_GE(short_again.short_marks, 1);
  EXPECT_EQ(short_again.refused, short_again.short_marks) << "the field could not be copied";
  EXPECT_EQ(short_again.failures, 0);
  EXPECT_LT(short_again.first_x, 400) << "not laid out again";
  EXPECT_EQ(short_again.shown, plain.shown) << "every line once";
  EXPECT_EQ(short_again.drawings, 1);
  EXPECT_EQ(again.drawings, 1);
}

TEST(WordSectionLayout, ABreakLineMovedIntoANarrowerColumnKeepsItsTextAndEndsThere) {
  // The line that holds the break does not fit below the first column's last line and moves on
  // to a second column a third as wide, which pushes "bbbbbbbb" off it. Every word stays, the
  // pushed word ends its line at the break, and the text after the break begins a line of its own, as a
  // paragraph laid out in the narrow column from its start breaks it.
  const int line_height = BaseLineHeight();
  ASSERT_GT(line_height, 0);
  const int per_column = 5400 / line_height;
  // `last`: the lines from the page's last column on.
  auto layout = [&](const std::string& text, int first_width, std::string* shown, std::string* last) {
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    _W_SEC_SHEET* sec = d.AddSection(2);
    _W_SEC_STYLE* style = sec->SecStyle();
    int err = ERR_OK;
    style->fEvenlySpaced = 0;
    style->SetColumn(0, first_width, &err);
    style->SetColumn(1, 1440, &err);
    style->SetColumnSpace(0, 720, &err);
    ASSERT_EQ(err, ERR_OK);
    _W_TEXT_PARA* para = MarkedPara(d, sec, text);
    d.RunToEnd();
    *shown = Shown(para);
    const WColumnList& columns = d.Page(1)->Columns();
    *last = "";
    for (const _W_LINE_REC* l = FirstLineIn(para, columns.At(columns.Count() - 1)); l; l = l->Next()) {
      uint16_t chars[256];
      const int n = static_cast<const _W_P_Line*>(l)->Query_Strings(chars, 256, true);
      *last += std::string(chars, chars + n) + "/";
    }
  };
  std::string moved_shown, moved, narrow_shown, narrow;
  layout(BrokenLines(per_column + 1) + "aaaaaaaa bbbbbbbb\x0e" + "after", 4320, &moved_shown, &moved);
  // The same line laid out in the narrow column from the start.
  layout(
      "aaaaaaaa bbbbbbbb\x0b"
      "after",
      1440, &narrow_shown, &narrow);
  EXPECT_EQ(narrow, "aaaaaaaa /bbbbbbbb/after/");
  EXPECT_EQ(moved, narrow);
  std::string whole;
  for (int i = 0; i <= per_column; ++i) whole += std::string(1, static_cast<char>('a' + i % 26)) + "/";
  EXPECT_EQ(moved_shown, whole + narrow);
}

TEST(WordSectionLayout, ColumnsThatBeginInsideAParagraphAreBalanced) {
  const int line_height = BaseLineHeight();
  ASSERT_GT(line_height, 0);
  const int per_column = 5400 / line_height;
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* one = d.AddSection(2);
  // Two full columns, then a third of a column on the second page, where a continuous section
  // follows.
  const int lines = 2 * per_column + per_column / 3;
  _W_TEXT_PARA* long_para = d.AddPara(one, BrokenLines(lines));
  _W_SEC_SHEET* two = d.AddSection(1, 0);
  _W_TEXT_PARA* next = d.AddPara(two, "next");
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 2);
  const _PAGE_COLUMN* first = d.Page(2)->FirstColumn();
  ASSERT_EQ(first->firstPara.get(), long_para);
  ASSERT_GT(first->firstY, 0);
  // The rest takes (lines + 1 - 2 x per_column) lines; balanced, a column holds about 0.6 of
  // them, and the next section begins right below.
  const int rest = (lines + 1 - 2 * per_column) * line_height;
  EXPECT_LT(first->height, 5400);
  EXPECT_GE(first->height, rest / 2);
  const _PAGE_COLUMN* last = d.Page(2)->LastColumn();
  EXPECT_EQ(last->firstPara.get(), next);
  EXPECT_LE(last->y, 600 + first->height);
  int shown = 0;
  for (const _W_LINE_REC* l = long_para->Line(); l; l = l->Next()) ++shown;
  EXPECT_EQ(shown, lines + 1);
}

/// A framed paragraph's properties: its position values and their references.
Ref<_W_PARA_STYLE> FrameStyle(LayoutDoc& d, int dxa, int dya, uint8_t pc_horz, uint8_t pc_vert) {
  Ref<_W_PARA_STYLE> frame = d.Style(0);
  frame->grfPos = kPosDxaAbs;
  frame->dxaAbs = dxa;
  frame->dyaAbs = dya;
  frame->pcHorz = pc_horz;
  frame->pcVert = pc_vert;
  return frame;
}

TEST(WordSectionLayout, AColumnLaidOutAgainKeepsItsPlacedShapesWhereTheyStoodAndItsFramesOnce) {
  // A frame paragraph, then a shape placed against its paragraph, then a shape over the page's
  // first lines that text passes only above and below: the lines are laid out again below it,
  // so the anchoring paragraph comes lower. The shape placed before stays where it was placed,
  // and the frame, made again with its paragraph, is on the page once.
  class ParaShape final : public _W_SPEC_DRAW_ITEM {
   public:
    int Type() const override { return kObjDraw; }
    bool PosAbsolute() const override { return true; }
  };
  class BandShape final : public _W_SPEC_DRAW_ITEM {
   public:
    int Type() const override { return kObjDraw; }
    bool PosAbsolute() const override { return true; }
    bool WrapObject() const override { return true; }
    int WrapFlag() const override { return kWrapTopBottom; }
  };
  auto layout = [](bool with_band, int* placed_y, int* frames, int* used) {
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    _W_SEC_SHEET* sec = d.AddSection();
    d.AddPara(sec, "first");
    Ref<_W_PARA_STYLE> frame = FrameStyle(d, 1440, 2880, 0, 0);
    d.AddPara(sec, "framed", frame);
    int err = ERR_OK;
    Ref<ParaShape> placed = Make<ParaShape>(nullptr, &err);
    placed->anchor.set = 1;
    placed->anchor.h_rel = 0;
    placed->anchor.v_rel = 2;  // against its paragraph
    placed->anchor.off_x = 2000;
    placed->width = placed->height = 100;
    AddAnchoringPara(d, sec, placed.get());
    Ref<BandShape> band = Make<BandShape>(nullptr, &err);
    band->x = 600;
    band->y = 600;
    band->width = 400;
    band->height = 300;
    if (with_band) AddAnchoringPara(d, sec, band.get());
    d.RunToEnd();
    ASSERT_EQ(err, ERR_OK);
    ASSERT_EQ(d.Pages(), 1);
    *placed_y = placed->y;
    *frames = 0;
    for (int i = 0; i < d.Page(1)->Drawings()->Count(); ++i)
      *frames += d.Page(1)->Drawings()->At(i)->Type() == kObjKeepPara;
    *used = d.Page(1)->FirstColumn()->usedHeight;
  };
  int y_once = 0, y_again = 0, frames_once = 0, frames_again = 0, used_once = 0, used_again = 0;
  layout(false, &y_once, &frames_once, &used_once);
  layout(true, &y_again, &frames_again, &used_again);
  ASSERT_EQ(frames_once, 1);
  ASSERT_GT(used_again, used_once + 200) << "the lines were laid out again below the band";
  EXPECT_EQ(y_again, y_once) << "the shape keeps the place it was given";
  EXPECT_EQ(frames_again, 1);
}

TEST(WordSectionLayout, ShapesThatMustStayOnThePageAreMovedOntoIt) {
  // Both are placed against the page, past its right and bottom edges; only the first must stay.
  class AnchoredShape final : public _W_SPEC_DRAW_ITEM {
   public:
    int Type() const override { return kObjDraw; }
    bool PosAbsolute() const override { return true; }
    bool IsPageIn() const override { return stays; }
    bool stays = false;
  };
  LayoutDoc d;
  d.viewer->SetLineBuilderMaker(nullptr);
  _W_SEC_SHEET* sec = d.AddSection();
  int err = ERR_OK;
  Ref<AnchoredShape> kept = Make<AnchoredShape>(nullptr, &err);
  Ref<AnchoredShape> free = Make<AnchoredShape>(nullptr, &err);
  for (AnchoredShape* shape : {kept.get(), free.get()}) {
    shape->anchor.set = 1;
    shape->anchor.h_rel = shape->anchor.v_rel = 1;
    shape->anchor.off_x = shape->anchor.off_y = 100000;
    shape->width = 400;
    shape->height = 150;
    AddAnchoringPara(d, sec, shape);
  }
  kept->stays = true;
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  const _W_PAGE* page = d.Page(1);
  EXPECT_EQ(kept->x, page->width - 400);
  EXPECT_EQ(kept->y, page->height - 150);
  EXPECT_EQ(free->x, 100000);
  EXPECT_EQ(free->y, 100000);
}

TEST(WordSectionLayout, FramesByCodeAreAlignedInTheirReference) {
  // The page is 5100 x 6600 units with margins of 600; its lines are 100 high.
  struct Case {
    const char* name;
    int dxa, dya;
    uint8_t pc_horz, pc_vert;
    int x, y;   // with the frame's width w and height h taken off where the code needs
    int alt_y;  // the other page side's y, or -1
  } cases[] = {
      {"centred in the text area", -4, 2880, 1, 2, 600 + 1950, 700 + 1200, -1},
      {"right of the page, at the text area's bottom", -8, -12, 2, 0, 5100, 600 + 5400, -1},
      {"outside on the page", 0, -20, 0, 1, 600, 6600 - 104, 208},
      {"offsets from the page", 720, 1440, 2, 1, 300, 600, -1},
  };
  for (const Case& c : cases) {
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    d.AddPara(sec, "before");
    Ref<_W_PARA_STYLE> frame = FrameStyle(d, c.dxa, c.dya, c.pc_horz, c.pc_vert);
    d.AddPara(sec, "framed", frame);
    d.RunToEnd();
    ASSERT_EQ(d.Page(1)->Drawings()->Count(), 1) << c.name;
    const auto* item = static_cast<const _W_KEEP_PARA*>(d.Page(1)->Drawings()->At(0));
    const int w = item->width, h = item->height;
    const bool by_end_x = c.dxa == -8, by_end_y = c.dya == -12 || c.dya == -20;
    EXPECT_EQ(item->x, c.x - (by_end_x ? w : c.dxa == -4 ? w / 2 : 0)) << c.name;
    EXPECT_EQ(item->y, c.y - (by_end_y ? h : 0)) << c.name;
    EXPECT_EQ(item->YPos(1), c.alt_y < 0 ? item->y : c.alt_y) << c.name;
  }
}

TEST(WordSectionLayout, FramesInVerticalTextTakeTheAxesOfVerticalText) {
  // The frame's box turns with its lines: its laid-out height lies across the page and its line
  // length down it. The horizontal value places it across, the vertical one down from the column's
  // top (not from the paragraph's place across the flow).
  struct Case {
    const char* name;
    int dxa, dya;
    uint8_t pc_horz, pc_vert;
    int x, y;  // before the box's width w or height h is taken off where the code needs
  } cases[] = {
      {"offsets, against the page and the paragraph", 720, 1440, 2, 2, 300, 600 + 600},
      {"right of the page, at the text area's bottom", -8, -12, 2, 0, 5100, 600 + 5400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    sec->SecStyle()->textFlow = 1;
    d.AddPara(sec, "before");
    Ref<_W_PARA_STYLE> frame = FrameStyle(d, c.dxa, c.dya, c.pc_horz, c.pc_vert);
    _W_TEXT_PARA* framed = d.AddPara(sec, Text(25, 'f'), frame);  // three lines
    d.RunToEnd();
    ASSERT_EQ(d.Page(1)->Drawings()->Count(), 1);
    const auto* item = static_cast<const _W_KEEP_PARA*>(d.Page(1)->Drawings()->At(0));
    EXPECT_EQ(item->width, 300);
    EXPECT_EQ(item->height, framed->Width());
    EXPECT_EQ(item->x, c.x - (c.dxa == -8 ? item->width : 0));
    EXPECT_EQ(item->y, c.y - (c.dya == -12 ? item->height : 0));
  }
}

TEST(WordSectionLayout, TheLineBuilderSeesThePageAroundItsColumn) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection(2);
  sec->SecStyle()->dyaTop = 2160;
  _W_TEXT_PARA* first = d.AddPara(sec, std::string("a") + static_cast<char>(14));  // a column break
  _W_TEXT_PARA* second = d.AddPara(sec, "b");
  d.RunToEnd();
  ASSERT_TRUE(d.maker.frames.count(first) && d.maker.frames.count(second));
  const WPageFrame& f = d.maker.frames[first];
  EXPECT_EQ(f.margin_left, 600);
  EXPECT_EQ(f.margin_top, 900);
  EXPECT_EQ(f.page_width, 5100);
  EXPECT_EQ(f.page_height, 6600);
  EXPECT_EQ(f.margin_width, 3900);
  EXPECT_EQ(f.margin_height, 6600 - 900 - 600);
  EXPECT_EQ(f.column_left, 600);
  const int second_column = d.Page(1)->Columns().At(1)->x;
  EXPECT_GT(second_column, 600);
  EXPECT_EQ(d.maker.frames[second].column_left, second_column);
  EXPECT_EQ(d.maker.frames[second].margin_left, 600);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing_support::AddRun;
using testing_support::AllText;
using testing_support::LayoutDoc;

/// A document of text, a note and a table row, laid out with every allocation in turn failing.
TEST(WordSectionLayout, ShortageEndsLayoutWithWhatWasPlaced) {
  auto build = [](LayoutDoc& d) {
    _W_SEC_SHEET* sec = d.AddSection(2);
    for (int i = 0; i < 12; ++i) d.AddPara(sec, std::string(150, static_cast<char>('a' + i)));
    d.AddParaWithNotes(sec, "note*", 3, 'n');
    d.AddPara(sec,
              "\x0c"
              "end");
  };
  std::string whole;
  {
    LayoutDoc d;
    build(d);
    d.RunToEnd();
    whole = AllText(d);
  }
  int failures = 0;
  for (int n = 1; n < 400; ++n) {
    LayoutDoc d;
    build(d);
    ::zq::testing::FailAllocationAfter(n);
    const int slices = d.RunToEnd(1000);
    ::zq::testing::FailAllocationAfter(0);
    ASSERT_LT(slices, 1000) << n;  // layout always ends
    const std::string shown = AllText(d);
    if (shown == whole) break;
    // What was placed is a beginning of the document's text.
    EXPECT_EQ(whole.compare(0, shown.size(), shown), 0) << n;
    ++failures;
  }
  EXPECT_GT(failures, 20);
}

}  // namespace
}  // namespace zq
