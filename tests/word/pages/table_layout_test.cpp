// Table rows in the body: measured cell by cell, placed whole or cut between cell lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_fixture.h"

namespace zq {
namespace {

using testing_support::AddRow;
using testing_support::CellSpec;
using testing_support::ColumnText;
using testing_support::FloatAt;
using testing_support::LayoutDoc;
using testing_support::LinesIn;
using testing_support::MakeRow;
using testing_support::RangeLine;

std::string Text(int n, char c) { return std::string(static_cast<size_t>(n), c); }

/// The characters of `cell` that its slices show, in order.
std::string SliceText(const _W_CELL_PARA* cell) {
  std::string out;
  for (const _W_LINE_REC* rec = cell->GetLineInfo(0); rec; rec = rec->Next()) {
    const auto* slice = static_cast<const _W_Cell_LInfo*>(rec);
    if (!slice->firstPara) continue;
    for (const _W_BASE_PARA* p = slice->firstPara; p; p = p->Next()) {
      const auto* para = static_cast<const _W_TEXT_PARA*>(p);
      const int from = p == slice->firstPara ? slice->firstParaY : -1;
      const int to = p == slice->lastPara ? slice->lastParaY : -1;
      for (const RangeLine* line : LinesIn(para, from, to))
        for (int i = line->from; i < line->to; ++i) out += static_cast<char>(para->CharAt(i));
      if (p == slice->lastPara) break;
    }
  }
  return out;
}

std::string Joined(const CellSpec& spec) {
  std::string out;
  for (const std::string& p : spec.paragraphs) out += p + "\r";
  return out;
}

TEST(WordTableLayout, ARowThatFitsIsOneTableLine) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  const std::vector<CellSpec> cells = {{{"short"}}, {{Text(25, 'b'), "c"}}};
  _W_TABLE_PARA* row = AddRow(d, sec, cells, /*margin=*/144);
  d.AddPara(sec, "after");
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  const auto* line = static_cast<const _W_Tbl_LInfo*>(row->GetLineInfo(0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Next(), nullptr);
  // Four lines in the second cell, 60 units of margin above and below.
  EXPECT_EQ(line->Height(), 400 + 120);
  EXPECT_EQ(line->CellCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(line->CellAt(i)->IsOnly());
  EXPECT_EQ(line->MarginTop(false), 60);
  EXPECT_EQ(line->MarginBottom(false), 60);
  EXPECT_EQ(line->CellAt(1)->XPos(), 600);
  EXPECT_EQ(row->height, 520);
  const _PAGE_COLUMN* column = d.Page(1)->FirstColumn();
  EXPECT_EQ(column->usedHeight, 520 + 100);
  EXPECT_EQ(ColumnText(column), "after|");  // the row is no text paragraph
}

TEST(WordTableLayout, ARowIsAtLeastAsTallAsItStates) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  _W_TABLE_PARA* tall = AddRow(d, sec, {{{"one line"}}});
  tall->TableStyle()->dyaRowHeight = 1440;  // 600 units, over one line of 100
  _W_TABLE_PARA* exact = AddRow(d, sec, {{{"one line"}}});
  exact->TableStyle()->dyaRowHeight = -720;  // an exact height is kept as a least one
  _W_TABLE_PARA* full = AddRow(d, sec, {{{Text(25, 'b'), "c"}}});
  full->TableStyle()->dyaRowHeight = 240;  // under its four lines
  // A row whose only cell is merged away has no cell to lay out, and still its height.
  _W_TABLE_PARA* bare = AddRow(d, sec, {{{"gone"}}});
  bare->TableStyle()->dyaRowHeight = 720;
  int err = ERR_OK;
  Ref<_W_TC> merged = _W_TC::New(nullptr, &err);
  merged->f.fMerged = 1;
  bare->BeginCell()->SetTC(merged);
  bare->BeginCell()->CalcColSpan();
  d.AddPara(sec, "after");
  d.RunToEnd();
  EXPECT_EQ(tall->height, 600);
  EXPECT_EQ(exact->height, 300);
  EXPECT_EQ(full->height, 400);
  EXPECT_EQ(bare->height, 300);
  EXPECT_EQ(tall->BeginCell()->TC(), d.doc->DefaultTc()) << "a cell given no descriptor takes the default";
  EXPECT_EQ(d.Page(1)->FirstColumn()->usedHeight, 600 + 300 + 400 + 300 + 100);
}

// Rows inside a cell keep their stated heights too, even one with no cell left to lay out.
TEST(WordTableLayout, ARowInACellIsAtLeastAsTallAsItStates) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  _W_TABLE_PARA* outer = AddRow(d, sec, {{std::vector<std::string>{}}});
  Ref<_W_TABLE_PARA> tall = MakeRow(d, {{{"one line"}}});
  tall->TableStyle()->dyaRowHeight = 1440;
  Ref<_W_TABLE_PARA> bare = MakeRow(d, {{{"gone"}}});
  bare->TableStyle()->dyaRowHeight = 720;
  int err = ERR_OK;
  Ref<_W_TC> merged = _W_TC::New(nullptr, &err);
  merged->f.fMerged = 1;
  bare->BeginCell()->SetTC(merged);
  bare->BeginCell()->CalcColSpan();
  outer->BeginCell()->AppendPara(tall.get());
  outer->BeginCell()->AppendPara(bare.get());
  d.AddPara(sec, "after");
  d.RunToEnd();
  EXPECT_EQ(tall->height, 600);
  EXPECT_EQ(bare->height, 300);
  EXPECT_GE(outer->height, 900);
}

TEST(WordTableLayout, StatedRowHeightsAsLeastHeights) {
  struct Case {
    int twips;
    int least;  // document units
  } cases[] = {{0, 0}, {720, 300}, {-1, 0}, {-2, 0}, {-3, 1}, {-720, 300}, {-32768, 13653}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    LayoutDoc d;
    Ref<_W_TABLE_PARA> row = MakeRow(d, {{{"x"}}});
    row->TableStyle()->dyaRowHeight = static_cast<int16_t>(c.twips);
    EXPECT_EQ(WBlockLayout::StatedRowHeight(row.get()), c.least);
  }
}

TEST(WordTableLayout, CellsKnowTheTableEdgesAndKeepTheirTextClearOfHalfTheBorders) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  int err = ERR_OK;
  auto border = [&](int eighths, int type) {
    Ref<_W_BRC> brc = _W_BRC::New(nullptr, &err);
    brc->dptLineWidth = static_cast<uint8_t>(eighths);
    brc->brcType = static_cast<uint8_t>(type);
    return d.doc->AddBrc(brc.get(), &err);
  };
  const int outer = border(48, 1);  // 6 points: 50 units
  const int inner = border(6, 2);   // double, 3/4 point: 2 x 6 units
  const std::vector<CellSpec> cells = {{{"a"}}, {{"b"}}, {{"c"}}};
  _W_TABLE_PARA* rows[2] = {AddRow(d, sec, cells), AddRow(d, sec, cells)};
  for (_W_TABLE_PARA* row : rows) {
    _W_TABLE_STYLE* style = row->TableStyle();
    style->brcLeft = style->brcRight = style->brcTop = style->brcBottom = outer;
    style->brcInsideV = style->brcInsideH = inner;
  }
  d.AddPara(sec, "after");
  d.RunToEnd();
  struct Edge {
    int row, cell;
    int first, last, top, bottom;
    int left_margin, right_margin, top_margin, bottom_border;
  } edges[] = {
      {0, 0, 1, 0, 1, 0, 25, 6, 25, 6}, {0, 2, 0, 1, 1, 0, 6, 25, 25, 6}, {1, 1, 0, 0, 0, 1, 6, 6, 6, 25}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(std::to_string(e.row) + ":" + std::to_string(e.cell));
    _W_CELL_PARA* cell = rows[e.row]->BeginCell();
    for (int i = 0; i < e.cell; ++i) cell = cell->NextCell();
    EXPECT_EQ(cell->first_cell, e.first);
    EXPECT_EQ(cell->last_cell, e.last);
    EXPECT_EQ(cell->row_top, e.top);
    EXPECT_EQ(cell->row_bottom, e.bottom);
    EXPECT_EQ(cell->margin_left, e.left_margin);
    EXPECT_EQ(cell->margin_right, e.right_margin);
    EXPECT_EQ(cell->margin_top, e.top_margin);
    EXPECT_EQ(cell->border_bottom, e.bottom_border);
  }
  // The rows make room for their text below half the top border: a row of only its line's
  // height would have its text run that far into the border below it.
  EXPECT_EQ(rows[0]->height, 100 + 25);
  EXPECT_EQ(rows[1]->height, 100 + 6);
}

TEST(WordTableLayout, FloatingRowsBecomeOneObjectPerPlaceAndLeaveTheFlow) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  d.AddPara(sec, "before");
  const FloatAt here{2880, 1440, 2}, there{0, 7200, 0};  // below the paragraph; below the margin
  _W_TABLE_PARA* a = AddRow(d, sec, {{{"a"}}, {{Text(15, 'b')}}}, 0, here);  // two lines high
  _W_TABLE_PARA* b = AddRow(d, sec, {{{"c"}}, {{"d"}}, {{"e"}}}, 0, here);   // wider
  _W_TABLE_PARA* c = AddRow(d, sec, {{{"f"}}}, 0, there);
  d.AddPara(sec, "after");
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  const _PAGE_COLUMN* column = d.Page(1)->FirstColumn();
  EXPECT_EQ(column->usedHeight, 200);  // the rows take no room in the column
  EXPECT_EQ(ColumnText(column), "before|after|");

  _W_SPEC_DRAW_ARRAY* drawings = d.Page(1)->Drawings();
  ASSERT_EQ(drawings->Count(), 2);
  ASSERT_EQ(drawings->At(0)->Type(), kObjTable);
  const auto* first = static_cast<const _W_TABLE*>(drawings->At(0));
  const auto* second = static_cast<const _W_TABLE*>(drawings->At(1));
  EXPECT_EQ(first->FirstRow(), a);
  EXPECT_EQ(first->LastRow(), b);
  EXPECT_EQ(a->Table(), first);
  EXPECT_EQ(d.Page(1)->FindTable(b), first);
  EXPECT_EQ(d.Page(1)->FindTable(c), second);
  EXPECT_EQ(d.Page(1)->FindTable(column->firstPara.get()), nullptr);
  EXPECT_EQ(first->height, 300);
  EXPECT_EQ(first->width, 3 * 600);  // the widest row
  EXPECT_EQ(second->FirstRow(), c);
  // Below the anchor's place in the column (100 in), once, plus the offset; the second from
  // the text area's top, wherever its anchor is.
  const int top = d.Page(1)->marginTop;
  EXPECT_EQ(first->y, top + 100 + 600);
  EXPECT_EQ(first->x, d.Page(1)->marginLeft + 1200);
  EXPECT_EQ(second->y, top + 3000);
  ASSERT_NE(b->GetLineInfo(0), nullptr);
  EXPECT_EQ(b->GetLineInfo(0)->Height(), 100);
}

TEST(WordTableLayout, FloatingRowsOfHeadersAndFootersStandAtTheirPlace) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  // A header and a footer of one line each, each with a floating row 1440 twips (600) below the
  // page's top edge.
  Ref<_W_TEXT_PARA> header = d.MakePara("header");
  Ref<_W_TABLE_PARA> header_row = MakeRow(d, {{{"h"}}}, 0, FloatAt{0, 1440, 1});
  Ref<_W_TEXT_PARA> footer = d.MakePara("footer");
  Ref<_W_TABLE_PARA> footer_row = MakeRow(d, {{{"f"}}}, 0, FloatAt{0, 1440, 1});
  d.SetHeader(sec, kOddHeader, {header.get(), header_row.get()});
  d.SetHeader(sec, kOddFooter, {footer.get(), footer_row.get()});
  d.AddPara(sec, "body");
  d.RunToEnd();
  _W_PAGE* page = d.Page(1);
  ASSERT_EQ(page->HeaderFooterColumns().Count(), 2);
  EXPECT_EQ(page->HeaderFooterColumns().At(0)->firstPara.get(), header.get());
  // The rows take no room: each story is its one line high.
  EXPECT_EQ(page->HeaderFooterColumns().At(0)->height, 100);
  EXPECT_EQ(page->HeaderFooterColumns().At(1)->height, 100);
  _W_SPEC_DRAW_ARRAY* objects = page->HeaderFooterDrawings();
  ASSERT_EQ(objects->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(objects->At(i)->Type(), kObjTable);
    EXPECT_EQ(objects->At(i)->y, 600) << "against the page, from the header and the footer alike";
  }
}

TEST(WordTableLayout, AFloatingTableOfAHeaderOrFooterIsPlacedAgainAsItsRowsAreAdded) {
  // Against the page's bottom: a header table of one row, a footer table of two. Each row that
  // joins the footer's table moves it up, so both tables end at the page's bottom.
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  const FloatAt bottom{0, -12, 1};
  Ref<_W_TEXT_PARA> header = d.MakePara("header");
  Ref<_W_TABLE_PARA> header_row = MakeRow(d, {{{"h"}}}, 0, bottom);
  Ref<_W_TEXT_PARA> footer = d.MakePara("footer");
  Ref<_W_TABLE_PARA> footer_rows[2] = {MakeRow(d, {{{"f"}}}, 0, bottom), MakeRow(d, {{{"g"}}}, 0, bottom)};
  d.SetHeader(sec, kOddHeader, {header.get(), header_row.get()});
  d.SetHeader(sec, kOddFooter, {footer.get(), footer_rows[0].get(), footer_rows[1].get()});
  d.AddPara(sec, "body");
  d.RunToEnd();
  _W_SPEC_DRAW_ARRAY* objects = d.Page(1)->HeaderFooterDrawings();
  ASSERT_EQ(objects->Count(), 2);
  const _W_SPEC_DRAW_ITEM* one = objects->At(0);
  const _W_SPEC_DRAW_ITEM* two = objects->At(1);
  ASSERT_EQ(one->Type(), kObjTable);
  ASSERT_EQ(two->Type(), kObjTable);
  EXPECT_EQ(one->height, 100);
  EXPECT_EQ(two->height, 200);
  EXPECT_EQ(two->y + two->height, one->y + one->height) << "both end at the page's bottom";
}

TEST(WordTableLayout, ATallRowIsCutBetweenCellLinesAndLosesNothing) {
  struct Case {
    const char* name;
    int lead_lines;  // body lines above the row
    int margin;
  } cases[] = {{"from the top of a page", 0, 0}, {"below text", 30, 0}, {"with margins", 10, 288}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    if (c.lead_lines) d.AddPara(sec, Text(c.lead_lines * 10 - 1, 'l'));
    const std::vector<CellSpec> cells = {{{"x"}}, {{Text(899, 'y'), Text(300, 'z')}}};  // 120 lines
    _W_TABLE_PARA* row = AddRow(d, sec, cells, c.margin);
    d.AddPara(sec, "after");
    d.RunToEnd();
    // Every character of both cells is in exactly one slice.
    _W_CELL_PARA* a = row->BeginCell();
    _W_CELL_PARA* b = a->NextCell();
    EXPECT_EQ(SliceText(a), Joined(cells[0]));
    EXPECT_EQ(SliceText(b), Joined(cells[1]));
    int pieces = 0;
    int total = 0;
    for (const _W_LINE_REC* line = row->GetLineInfo(0); line; line = line->Next()) {
      ++pieces;
      total += line->Height();
    }
    EXPECT_GE(pieces, 3);
    EXPECT_EQ(row->height, total);
    for (int n = 1; n <= d.Pages(); ++n) {
      const _PAGE_COLUMN* column = d.Page(n)->FirstColumn();
      EXPECT_LE(column->usedHeight, column->height) << "page " << n;
    }
    EXPECT_EQ(ColumnText(d.Page(d.Pages())->LastColumn()), "after|");
  }
}

TEST(WordTableLayout, ACellLineTallerThanAnEmptyColumnStillMovesOn) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  // A page-high picture in one cell, ordinary text in the other.
  const std::vector<CellSpec> cells = {{{"pic"}, 7000}, {{Text(99, 't')}}};
  _W_TABLE_PARA* row = AddRow(d, sec, cells);
  d.AddPara(sec, "after");
  const int slices = d.RunToEnd(1000);
  EXPECT_LT(slices, 1000);
  EXPECT_EQ(SliceText(row->BeginCell()), "pic\r");
  EXPECT_EQ(SliceText(row->BeginCell()->NextCell()), Joined(cells[1]));
  EXPECT_EQ(ColumnText(d.Page(d.Pages())->LastColumn()), "after|");
}

TEST(WordTableLayout, ARowWhoseRestHoldsNoLineEndsInsteadOfAddingPages) {
  // Space after each paragraph counts in the cell's height but lies in none of its lines: once
  // the lines are placed, what is left of the row is no line and must not start page after page.
  LayoutDoc d;
  d.maker.space_after = 2000;
  _W_SEC_SHEET* sec = d.AddSection();
  const CellSpec cell{{"a", "b", "c"}};
  _W_TABLE_PARA* row = AddRow(d, sec, {cell});
  d.AddPara(sec, "after");
  d.RunToEnd();
  EXPECT_LE(d.Pages(), 3);
  EXPECT_EQ(SliceText(row->BeginCell()), Joined(cell));
}

TEST(WordTableLayout, VerticalMergesKeepEveryCellsText) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  // A merge that starts in the first row and is continued by the second, whose continuation
  // cell holds text of its own; and a merge start that nothing continues.
  const std::vector<CellSpec> top = {{{Text(25, 'm')}, 0, 1}, {{"b"}}, {{"lone"}, 0, 1}};
  const std::vector<CellSpec> below = {{{"kept"}, 0, 2}, {{"d"}}, {{"e"}}};
  _W_TABLE_PARA* one = AddRow(d, sec, top);
  _W_TABLE_PARA* two = AddRow(d, sec, below);
  d.AddPara(sec, "after");
  d.RunToEnd();
  EXPECT_EQ(SliceText(one->BeginCell()), Joined(top[0]));
  EXPECT_EQ(SliceText(one->BeginCell()->NextCell()->NextCell()), "lone\r");
  EXPECT_EQ(SliceText(two->BeginCell()), "kept\r");
  EXPECT_FALSE(static_cast<const _W_Cell_LInfo*>(two->BeginCell()->GetLineInfo(0))->merged)
      << "a continuation with text of its own is drawn";
  EXPECT_EQ(one->height, 300);
  EXPECT_EQ(two->height, 100);
}

const _W_Cell_LInfo* FirstSlice(const _W_TABLE_PARA* row) {
  return static_cast<const _W_Cell_LInfo*>(row->BeginCell()->GetLineInfo(0));
}

TEST(WordTableLayout, AMergesTextTakesNoHeightOfItsFirstRowAndTheLastRowTakesTheRest) {
  struct Case {
    const char* name;
    int lead_lines;  // body lines above the table
    std::vector<int> heights;
  } cases[] = {
      {"rows that fit", 0, {100, 100, 300}},
      // Below 52 lines the merge's five lines do not fit: its first row holds them.
      {"a merge too tall for what is left", 52, {500, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    if (c.lead_lines) d.AddPara(sec, Text(c.lead_lines * 10 - 1, 'l'));
    _W_TABLE_PARA* rows[3] = {AddRow(d, sec, {{{Text(45, 'm')}, 0, 1}, {{"b"}}}),
                              AddRow(d, sec, {{{""}, 0, 2}, {{"d"}}}),
                              AddRow(d, sec, {{{""}, 0, 2}, {{"e"}}})};
    d.AddPara(sec, "after");
    d.RunToEnd();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i]->height, c.heights[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(SliceText(rows[0]->BeginCell()), Text(45, 'm') + "\r");
    if (!c.lead_lines) {
      // The head's box spans the three rows, as tall as its text.
      EXPECT_EQ(FirstSlice(rows[0])->CellHeight(FirstSlice(rows[0])->Height()), 500);
    }
  }
}

TEST(WordTableLayout, NestedMergesShareTheirRowsToo) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  _W_TABLE_PARA* outer = AddRow(d, sec, {{{"top"}}});
  Ref<_W_TABLE_PARA> one = MakeRow(d, {{{Text(35, 'm')}, 0, 1}, {{"b"}}});
  Ref<_W_TABLE_PARA> two = MakeRow(d, {{{""}, 0, 2}, {{"d"}}});
  outer->BeginCell()->AppendPara(one.get());
  outer->BeginCell()->AppendPara(two.get());
  d.AddPara(sec, "after");
  d.RunToEnd();
  EXPECT_EQ(one->height, 100);
  EXPECT_EQ(two->height, 300);
  EXPECT_EQ(outer->height, 100 + 400);
}

TEST(WordTableLayout, EmptyCellsContinuingAMergeJoinTheCellAboveInTheirColumn) {
  for (bool across_pages : {false, true}) {
    SCOPED_TRACE(across_pages);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    // 51 lines and the first row's 300 fill the column: the second row starts the next page.
    if (across_pages) d.AddPara(sec, Text(509, 'x'));
    _W_TABLE_PARA* one = AddRow(d, sec, {{{Text(25, 'm')}, 0, 1}, {{Text(25, 'b')}}});
    _W_TABLE_PARA* two = AddRow(d, sec, {{{""}, 0, 2}, {{"d"}}});
    _W_TABLE_PARA* three = AddRow(d, sec, {{{""}, 0, 2}, {{"e"}}});
    d.AddPara(sec, "after");
    d.RunToEnd();
    ASSERT_NE(FirstSlice(one), nullptr);
    ASSERT_NE(FirstSlice(two), nullptr);
    ASSERT_NE(FirstSlice(three), nullptr);
    EXPECT_EQ(SliceText(one->BeginCell()), Text(25, 'm') + "\r");
    if (!across_pages) {
      // The head spans its own row and the two below it; their cells are not drawn.
      EXPECT_EQ(FirstSlice(one)->CellHeight(FirstSlice(one)->Height()), 300 + 100 + 100);
      EXPECT_TRUE(FirstSlice(two)->merged);
      EXPECT_TRUE(FirstSlice(three)->merged);
    } else {
      // A merge does not reach onto the next page: there the continuation heads what follows.
      EXPECT_EQ(FirstSlice(one)->mergedHeight, -1);
      EXPECT_FALSE(FirstSlice(two)->merged);
      EXPECT_EQ(FirstSlice(two)->CellHeight(FirstSlice(two)->Height()), 100 + 100);
      EXPECT_TRUE(FirstSlice(three)->merged);
    }
  }
}

TEST(WordTableLayout, ARowAtTheReadFrontierWaitsForWhatFollows) {
  LayoutDoc d(/*reading=*/true);
  _W_SEC_SHEET* sec = d.AddSection();
  d.AddPara(sec, "before");
  _W_TABLE_PARA* row = AddRow(d, sec, {{{"cell"}}});
  d.Slices(5);
  EXPECT_EQ(row->GetLineInfo(0), nullptr);
  d.AddPara(sec, "after");
  d.source.reading = false;
  d.RunToEnd();
  ASSERT_NE(row->GetLineInfo(0), nullptr);
  EXPECT_EQ(d.Page(1)->FirstColumn()->usedHeight, 300);
}

TEST(WordTableLayout, NestedRowsStandWholeInTheirCell) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  int err = ERR_OK;
  // The outer cell holds a paragraph and a nested row of two lines.
  _W_TABLE_PARA* outer = AddRow(d, sec, {{{"top"}}});
  Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err);
  table->AllocTableInfo(1, &err);
  table->SetDxaCenter(0, 0, &err);
  table->SetDxaCenter(1, 720, &err);
  Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
  props->SetTableStyle(table);
  Ref<_W_TABLE_PARA> inner = _W_TABLE_PARA::New(nullptr, props, &err);
  Ref<_W_CELL_PARA> inner_cell = _W_CELL_PARA::New(nullptr, &err);
  inner_cell->AppendPara(d.MakePara(Text(15, 'n')).get());
  inner->AppendCell(inner_cell.get());
  inner->SetCellPara();
  outer->BeginCell()->AppendPara(inner.get());
  d.AddPara(sec, "after");
  d.RunToEnd();
  EXPECT_EQ(inner->height, 200);
  ASSERT_NE(inner->GetLineInfo(0), nullptr);
  EXPECT_EQ(outer->height, 300);
}

TEST(WordTableLayout, ANestedRowTallerThanThePageIsCutAndLosesNothing) {
  struct Case {
    const char* name;
    int lead_lines;  // outer cell lines above the nested row
  } cases[] = {{"at the top of the cell", 0}, {"below text in the cell", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    std::vector<std::string> lead;
    if (c.lead_lines) lead.push_back(Text(c.lead_lines * 10 - 1, 'l'));
    _W_TABLE_PARA* outer = AddRow(d, sec, {{lead}});
    // Two cells of 120 and 80 lines: more than two pages of 54 lines.
    const std::vector<CellSpec> cells = {{{Text(1199, 'a')}}, {{Text(799, 'b')}}};
    Ref<_W_TABLE_PARA> inner = MakeRow(d, cells);
    outer->BeginCell()->AppendPara(inner.get());
    d.AddPara(sec, "after");
    d.RunToEnd();
    EXPECT_GE(d.Pages(), 3);
    _W_CELL_PARA* a = inner->BeginCell();
    EXPECT_EQ(SliceText(a), Joined(cells[0]));
    EXPECT_EQ(SliceText(a->NextCell()), Joined(cells[1]));
    int pieces = 0;
    for (const _W_LINE_REC* line = inner->GetLineInfo(0); line; line = line->Next()) ++pieces;
    EXPECT_GE(pieces, 3);
    for (int n = 1; n <= d.Pages(); ++n) {
      const _PAGE_COLUMN* column = d.Page(n)->FirstColumn();
      EXPECT_LE(column->usedHeight, column->height) << "page " << n;
    }
    // The outer cell's slices follow each other over the whole nested row.
    int shown = 0;
    for (const _W_LINE_REC* rec = outer->BeginCell()->GetLineInfo(0); rec; rec = rec->Next())
      shown += static_cast<const _W_Cell_LInfo*>(rec)->contentHeight;
    EXPECT_EQ(shown, outer->BeginCell()->content_height);
    EXPECT_EQ(ColumnText(d.Page(d.Pages())->LastColumn()), "after|");
  }
}

TEST(WordTableLayout, ARowNestedTwoLevelsDeepIsCutAtThePageEndToo) {
  // outer > middle > inner, the inner row's cells of 120 and 80 lines: more than two pages.
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  _W_TABLE_PARA* outer = AddRow(d, sec, {{std::vector<std::string>{}}});
  Ref<_W_TABLE_PARA> middle = MakeRow(d, {{std::vector<std::string>{}}});
  const std::vector<CellSpec> cells = {{{Text(1199, 'a')}}, {{Text(799, 'b')}}};
  Ref<_W_TABLE_PARA> inner = MakeRow(d, cells);
  middle->BeginCell()->AppendPara(inner.get());
  outer->BeginCell()->AppendPara(middle.get());
  d.AddPara(sec, "after");
  d.RunToEnd();
  EXPECT_GE(d.Pages(), 3);
  EXPECT_EQ(SliceText(inner->BeginCell()), Joined(cells[0]));
  EXPECT_EQ(SliceText(inner->BeginCell()->NextCell()), Joined(cells[1]));
  int pieces = 0;
  for (const _W_LINE_REC* line = inner->GetLineInfo(0); line; line = line->Next()) ++pieces;
  EXPECT_GE(pieces, 3) << "the innermost row is cut at each page end";
  for (int n = 1; n <= d.Pages(); ++n) {
    const _PAGE_COLUMN* column = d.Page(n)->FirstColumn();
    EXPECT_LE(column->usedHeight, column->height) << "page " << n;
  }
  EXPECT_EQ(ColumnText(d.Page(d.Pages())->LastColumn()), "after|");
}

TEST(WordTableLayout, DeepNestingStopsAtTheDepthLimit) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  int err = ERR_OK;
  _W_TABLE_PARA* outer = AddRow(d, sec, {{{"top"}}});
  _W_CELL_PARA* cell = outer->BeginCell();
  std::vector<Ref<_W_TABLE_PARA>> rows;
  for (int depth = 0; depth < 3 * limits::kTableDepth; ++depth) {
    Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err);
    table->AllocTableInfo(1, &err);
    table->SetDxaCenter(0, 0, &err);
    table->SetDxaCenter(1, 1440, &err);
    Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
    props->SetTableStyle(table);
    Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(nullptr, props, &err);
    Ref<_W_CELL_PARA> inner = _W_CELL_PARA::New(nullptr, &err);
    inner->AppendPara(d.MakePara("x").get());
    row->AppendCell(inner.get());
    row->SetCellPara();
    cell->AppendPara(row.get());
    cell = inner.get();
    rows.push_back(row);
  }
  d.AddPara(sec, "after");
  d.RunToEnd();
  EXPECT_TRUE(d.viewer->IsAlignDone());
  // Every level down to the limit adds its line; the levels below it are laid out empty.
  EXPECT_EQ(outer->height, 100 * limits::kTableDepth);
  EXPECT_EQ(ColumnText(d.Page(d.Pages())->LastColumn()), "after|");
}

TEST(WordTableLayout, AVerticalCellTakesItsLengthDownTheRowAndStaysWhole) {
  struct Case {
    int row_height;  // twips, 0 for none
    int length;      // what the vertical cell needs down the row
  } cases[] = {
      {0, 1},        // no text width from the fixed builder: as long as its longest line
      {2880, 1200},  // a row of a set height: all of it
  };
  for (const Case& c : cases) {
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    _W_TABLE_PARA* row = AddRow(d, sec, {{{"a"}}, {{Text(30, 'v')}, 0, 0, true}});
    row->TableStyle()->dyaRowHeight = static_cast<int16_t>(c.row_height);
    d.AddPara(sec, "after");
    d.RunToEnd();
    const _W_CELL_PARA* vertical = row->BeginCell()->NextCell();
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(vertical->vertical);
    EXPECT_EQ(vertical->content_height, c.length) << c.row_height;
    EXPECT_EQ(row->height, std::max(100, c.length)) << c.row_height;
    // Its three lines across the row are in the one slice, whatever its length down the row.
    EXPECT_EQ(SliceText(vertical), Text(30, 'v') + "\r") << c.row_height;
  }
}

TEST(WordTableLayout, RowsOfAVerticalSectionStandInTableObjects) {
  // Inline rows stand across the flow, left of what the column holds (or in the next column when
  // they do not fit across), and let lines pass only before and after them; a floating row keeps
  // its frame position. None takes room in the column's own lines.
  struct Case {
    const char* name;
    int lead_lines;
    int page;  // where the inline table stands
    int used;  // what the column holds right of it
  } cases[] = {{"beside the text", 1, 1, 100}, {"past a full column", 34, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    sec->SecStyle()->textFlow = 1;
    d.AddPara(sec, Text(c.lead_lines * 10 - 1, 'l'));
    _W_TABLE_PARA* a = AddRow(d, sec, {{{"a"}}, {{"b"}}});
    _W_TABLE_PARA* b = AddRow(d, sec, {{{"c"}}}, 0, FloatAt{720, 0});  // inline: its values do not count
    _W_TABLE_PARA* f = AddRow(d, sec, {{{"f"}}}, 0, FloatAt{2880, 1440, 0});
    d.AddPara(sec, "after");
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), c.page);
    _W_PAGE* page = d.Page(c.page);
    const _PAGE_COLUMN* column = page->FirstColumn();
    _W_SPEC_DRAW_ARRAY* drawings = page->Drawings();
    ASSERT_EQ(drawings->Count(), 2);
    ASSERT_EQ(drawings->At(0)->Type(), kObjTable);
    ASSERT_EQ(drawings->At(1)->Type(), kObjTable);
    const auto* inline_table = static_cast<const _W_TABLE*>(drawings->At(0));
    const auto* floating = static_cast<const _W_TABLE*>(drawings->At(1));
    EXPECT_EQ(inline_table->FirstRow(), a);
    EXPECT_EQ(inline_table->LastRow(), b);
    EXPECT_EQ(inline_table->width, 2 * 600);
    EXPECT_EQ(inline_table->x, column->x + column->width - c.used - 2 * 600);
    EXPECT_EQ(inline_table->y, column->y);
    EXPECT_EQ(inline_table->WrapFlag(), kWrapTopBottom);
    EXPECT_EQ(floating->FirstRow(), f);
    EXPECT_EQ(floating->WrapFlag(), 0);
    // The horizontal value across the body, the vertical one down it from the text area's top.
    EXPECT_EQ(floating->x, page->marginLeft + 1200);
    EXPECT_EQ(floating->y, page->marginTop + 600);
    EXPECT_EQ(a->Table(), inline_table);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(WordTableLines, MergeItemTakesTheSlicesOfItsPieceOnce) {
  // A cell's slices: a piece of three (the top one starts it), then a new piece.
  int err = ERR_OK;
  Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(nullptr, &err);
  const int heights[] = {100, 40, 60, 80};
  for (int i = 0; i < 4; ++i) {
    Owned<_W_Cell_LInfo> slice = _W_Cell_LInfo::New(nullptr, heights[i], &err);
    slice->startsPiece = i == 0 || i == 3;
    slice->contentHeight = heights[i] - 10;
    cell->AddLine(Owned<_W_LINE_REC>(std::move(slice)));
  }
  auto at = [&](int i) {
    _W_LINE_REC* rec = cell->GetLineInfo(0);
    while (i-- > 0) rec = rec->Next();
    return static_cast<_W_Cell_LInfo*>(rec);
  };
  at(2)->MergeItem(60, at(1));
  EXPECT_EQ(at(2)->mergedHeight, -1) << "a slice inside a piece merges nothing";
  at(0)->MergeItem(100, nullptr);
  EXPECT_EQ(at(0)->CellHeight(100), 200);
  EXPECT_TRUE(at(1)->merged && at(2)->merged);
  EXPECT_FALSE(at(3)->merged) << "the next piece stays apart";
  at(0)->MergeItem(100, nullptr);
  EXPECT_EQ(at(0)->mergedHeight, 200) << "a second call changes nothing";
  EXPECT_EQ(at(3)->CellHeight(80), 80);
}

TEST(WordTableLayout, ShapesAnchoredInCellsGoOnThePageWithTheirRow) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  d.AddPara(sec, "before");
  // The second cell's second paragraph anchors one shape that follows its text and one placed
  // against the page.
  AddRow(d, sec, {{{"a"}}, {{"b", "c@^"}}}, /*margin=*/144);
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  _W_SPEC_DRAW_ARRAY* shapes = d.Page(1)->Drawings();
  ASSERT_NE(shapes, nullptr);
  ASSERT_EQ(shapes->Count(), 2) << "neither is dropped";
  const int row_top = d.Page(1)->FirstColumn()->y + 100;
  // Below "b" (100) and the cell's top margin (60), in the row that starts below "before".
  EXPECT_EQ(shapes->At(0)->y, row_top + 60 + 100);
  EXPECT_EQ(shapes->At(0)->x, d.Page(1)->FirstColumn()->x + 600) << "at the second cell's left";
  EXPECT_EQ(shapes->At(1)->y, 300) << "a shape against the page stays where the page puts it";
}

TEST(WordTableLayout, ShapesAnchoredInCellsOfFloatingRowsGoOnThePageWithTheirTable) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  d.AddPara(sec, "before");
  const FloatAt here{2880, 1440, 2};
  AddRow(d, sec, {{{"a"}}}, 0, here);
  AddRow(d, sec, {{{"b", "c@^"}}}, 0, here);
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  _W_SPEC_DRAW_ARRAY* drawings = d.Page(1)->Drawings();
  ASSERT_EQ(drawings->Count(), 3) << "the table and both shapes";
  const auto [table, shapes] = testing_support::SplitObjects(drawings);
  ASSERT_TRUE(table);
  ASSERT_EQ(shapes.size(), 2u);
  // In the second row (below the first, 100 high), below "b".
  EXPECT_EQ(shapes[0]->y, table->y + 100 + 100);
  EXPECT_EQ(shapes[0]->x, table->x) << "at its cell's left, not a column's width further";
  EXPECT_EQ(shapes[1]->y, 300) << "a shape against the page stays where the page puts it";
}

TEST(WordTableLayout, AShapeInAPartOfARowThatACutCarriesOnGoesToTheNextPage) {
  // 52 lines leave room for two more: the row's cell is cut after "b", and the shape anchored
  // on "d" goes with its line to page 2, below "c"; the one on "a" stays on page 1.
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  for (int i = 0; i < 52; ++i) d.AddPara(sec, "x");
  AddRow(d, sec, {{{"a@", "b", "c", "d@"}}});
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 2);
  _W_SPEC_DRAW_ARRAY* first = d.Page(1)->Drawings();
  _W_SPEC_DRAW_ARRAY* second = d.Page(2)->Drawings();
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->Count(), 1);
  ASSERT_EQ(second->Count(), 1) << "the shape goes with its text";
  EXPECT_EQ(first->At(0)->y, d.Page(1)->FirstColumn()->y + 5200);
  EXPECT_EQ(second->At(0)->y, d.Page(2)->FirstColumn()->y + 100) << "within the page, below \"c\"";
  const _W_FIND_OBJINFO* info = d.doc->FindObjectInfo(2);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->page, 1) << "search finds it on the page that shows it";
}

TEST(WordTableLayout, DrawingsAreRecordedForSearchOnThePageThatShowsThem) {
  // After a full page: a shape on a line that does not fit there, one in a cell of a row in
  // the flow and one in a cell of a floating row, all on page 2.
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  for (int i = 0; i < 54; ++i) d.AddPara(sec, "x");
  d.AddPara(sec, "@");
  AddRow(d, sec, {{{"c@"}}});
  AddRow(d, sec, {{{"f@"}}}, 0, FloatAt{2880, 1440, 2});
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 2);
  for (int id : {1, 2, 3}) {
    const _W_FIND_OBJINFO* info = d.doc->FindObjectInfo(id);
    ASSERT_TRUE(info) << id;
    EXPECT_EQ(info->page, 1) << id;
    EXPECT_TRUE(info->position_known) << id;
  }
}

}  // namespace
}  // namespace zq
