#include "word/search/match_place.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing/model/draw_object.h"
#include "drawing/style/text_style.h"
#include "search_fixture.h"
#include "word/pages/block_layout.h"

namespace zq {
namespace {

using testing_support::SearchDoc;

class Pages final : public WPageList {
 public:
  int PageCount() const override { return static_cast<int>(pages.size()); }
  const _W_PAGE* Page(int i) const override { return i >= 0 && i < PageCount() ? pages[i].get() : nullptr; }
  bool RightToLeft() const override { return rtl; }

  /// A page with one column at (x, y) showing paragraphs first..last from the offsets given.
  void Add(_W_BASE_PARA* first, int first_y, _W_BASE_PARA* last, int last_y, int x = 100, int y = 200) {
    int err = ERR_OK;
    Ref<_W_SEC_SHEET> sheet = _W_SEC_SHEET::New(nullptr, &err);
    Owned<_W_PAGE> page = _W_PAGE::New(nullptr, PageCount() + 1, sheet.get(), &err);
    Ref<_PAGE_COLUMN> column = _PAGE_COLUMN::New(nullptr, 1, first, first_y, &err);
    column->SetEnd(last, last_y);
    column->x = x;
    column->y = y;
    page->Columns().Add(column.get(), &err);
    pages.push_back(std::move(page));
  }
  /// Turns page `i`'s text vertical.
  void MakeVertical(int i) {
    int err = ERR_OK;
    Ref<_W_SEC_STYLE> props = _W_SEC_STYLE::New(nullptr, &err);
    props->textFlow = 1;
    pages[i]->Section()->SetSecStyle(props);
  }
  std::vector<Owned<_W_PAGE>> pages;
  bool rtl = false;
};

// The match of `pattern` found first.
WFindMatch Find(SearchDoc& d, const std::u16string& pattern, int flags = FIND_FLAG_DOWN) {
  int err = ERR_OK;
  Ref<_W_FIND_PROGRESS> job = _W_FIND_PROGRESS::New(nullptr, d.doc.get(), nullptr, &err);
  job->FindBegin(reinterpret_cast<const uint16_t*>(pattern.data()), static_cast<int>(pattern.size()), flags,
                 &err, 0);
  for (int i = 0; i < 100; ++i) {
    err = ERR_OK;
    job->Progress(&err);
    if (err & ERR_FOUND) return job->Match();
    if (err) break;
  }
  ADD_FAILURE() << "no match";
  return {};
}

TEST(MatchPlace, FindsThePageAndColumnShowingTheMatch) {
  SearchDoc d;
  auto* a = d.Para({u"first", u"page"});         // 200 high
  auto* b = d.Para({u"one", u"two", u"three"});  // lines at 0, 100, 200
  auto* c = d.Para({u"last"});
  a->height = 200;
  b->height = 300;
  c->height = 100;
  Pages pages;
  pages.Add(a, 0, b, 200);           // page 0: a, and b up to its third line
  pages.Add(b, 200, c, -1, 50, 70);  // page 1: the rest of b, then c

  WPageRect r;
  ASSERT_TRUE(PlaceMatch(Find(d, u"two"), pages, 0, &r));
  EXPECT_EQ(r.page, 0);
  EXPECT_EQ(r.x1, 100);
  EXPECT_EQ(r.y1, 200 + 200 + 100);
  EXPECT_EQ(r.x2, 130);
  EXPECT_EQ(r.y2, 200 + 200 + 200);

  // The third line of b lies on the second page, at the top of its column.
  ASSERT_TRUE(PlaceMatch(Find(d, u"three"), pages, 0, &r));
  EXPECT_EQ(r.page, 1);
  EXPECT_EQ(r.y1, 70);
  EXPECT_EQ(r.x1, 50);

  // Pages are tried from the one given, wrapping to the first.
  ASSERT_TRUE(PlaceMatch(Find(d, u"last"), pages, 1, &r));
  EXPECT_EQ(r.page, 1);
  EXPECT_EQ(r.y1, 70 + 100);
  ASSERT_TRUE(PlaceMatch(Find(d, u"first"), pages, 1, &r));
  EXPECT_EQ(r.page, 0);

  EXPECT_EQ(PageParagraph(pages, 1, false), b);
  EXPECT_EQ(PageParagraph(pages, 1, true), c);
  EXPECT_EQ(PageParagraph(pages, 5, true), nullptr);
}

TEST(MatchPlace, FramedParagraphsStandInTheirFrameAndTakeNoRoomInTheColumn) {
  SearchDoc d;
  auto* a = d.Para({u"alpha"});
  auto* framed = d.Para({u"inside"});
  auto* b = d.Para({u"beta"});
  a->height = framed->height = b->height = 100;
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
  props->grfPos = kPosDxaAbs;
  framed->SetParaStyle(d.doc->InternPara(props.get()));
  Pages pages;
  pages.Add(a, 0, b, -1);
  Ref<_W_KEEP_PARA> frame = _W_KEEP_PARA::New(nullptr, framed, 3000, 2000, 500, 100, -1, -1, &err);
  pages.pages[0]->AddDrawing(frame.get(), &err);
  ASSERT_EQ(err, ERR_OK);

  WPageRect r;
  // The column's flow goes on below "alpha" as if the frame were not there.
  ASSERT_TRUE(PlaceMatch(Find(d, u"beta"), pages, 0, &r));
  EXPECT_EQ(r.y1, 200 + 100);
  EXPECT_EQ(r.x1, 100);
  ASSERT_TRUE(PlaceMatch(Find(d, u"inside"), pages, 0, &r));
  EXPECT_EQ(r.page, 0);
  EXPECT_EQ(r.x1, 3000);
  EXPECT_EQ(r.y1, 2000);
}

TEST(MatchPlace, OnAVerticalPageTheBoxRunsDownItsLine) {
  SearchDoc d;
  auto* a = d.Para({u"first"});
  auto* b = d.Para({u"one", u"two"});  // lines 100 deep each
  a->height = 100;
  b->height = 200;
  Pages pages;
  pages.Add(a, 0, b, -1, 100, 200);
  _PAGE_COLUMN* column = pages.pages[0]->Columns().At(0);
  column->width = 1000;
  column->height = 3000;
  pages.MakeVertical(0);
  ASSERT_TRUE(pages.pages[0]->IsVertical());

  // Lines stack leftwards from the column's right edge; characters run down from its top.
  WPageRect r;
  ASSERT_TRUE(PlaceMatch(Find(d, u"wo"), pages, 0, &r));
  EXPECT_EQ(r.page, 0);
  EXPECT_EQ(r.x2, 1100 - 100 - 100);
  EXPECT_EQ(r.x1, 1100 - 100 - 200);
  EXPECT_EQ(r.y1, 200 + 10);
  EXPECT_EQ(r.y2, 200 + 30);
}

TEST(MatchPlace, MatchesInCellsStandInTheirCellsTableLine) {
  SearchDoc d;
  auto* before = d.Para({u"before"});
  before->height = 100;
  _W_TABLE_PARA* row = d.Row({{u"alpha"}, {u"beta", u"gamma"}});
  int column = 0;
  for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell(), ++column) {
    cell->column = column;
    cell->x_offset = 500 * column;
    cell->width = 500;
    cell->margin_left = 20;
    cell->margin_top = 10;
    int h = 0;
    for (_W_BASE_PARA* p = cell->FirstPara(); p; p = p->Next()) h += p->height = 100;
    cell->content_height = h;
  }
  auto place = [&](const char16_t* text, const Pages& pages, WPageRect* r) {
    return PlaceMatch(Find(d, text), pages, 0, r);
  };
  int err = ERR_OK;
  WPageRect r;
  {
    // The row whole on one page, below a paragraph.
    WAddRowPiece(row, 220, 0, nullptr, true, false, &err);
    row->height = 220;
    Pages pages;
    pages.Add(before, 0, row, -1);
    ASSERT_TRUE(place(u"gamma", pages, &r));
    EXPECT_EQ(r.x1, 100 + 500 + 20) << "column, cell and its padding";
    EXPECT_EQ(r.y1, 200 + 100 + 10 + 100) << "row top, top margin, the paragraph above in the cell";
    EXPECT_EQ(r.y2, r.y1 + 100);
    ASSERT_TRUE(place(u"alpha", pages, &r));
    EXPECT_EQ(r.x1, 120);
    EXPECT_EQ(r.y1, 310);
  }
  {
    // The row cut after its first line: the second cell's second paragraph starts the next page.
    row->DeleteLines(0);
    for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
      cell->CleanLines();
      cell->used_height = 0;
    }
    const int ends[] = {100, 100};
    WAddRowPiece(row, 110, 0, ends, true, false, &err);
    WAddRowPiece(row, 100, 0, nullptr, true, false, &err);
    row->height = 210;
    ASSERT_EQ(err, ERR_OK);
    Pages pages;
    pages.Add(before, 0, row, 110);
    pages.Add(row, 110, row, -1, 50, 70);
    ASSERT_TRUE(place(u"beta", pages, &r));
    EXPECT_EQ(r.page, 0);
    EXPECT_EQ(r.y1, 310);
    ASSERT_TRUE(place(u"gamma", pages, &r));
    EXPECT_EQ(r.page, 1);
    EXPECT_EQ(r.x1, 50 + 520);
    EXPECT_EQ(r.y1, 70) << "no top margin where the cell goes on";
  }
  {
    // A left-aligned row indented by its first boundary stands where the table drawer draws it.
    Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err);
    table->AllocTableInfo(2, &err);
    table->SetDxaCenter(0, 240, &err);  // 100 units
    table->SetDxaCenter(1, 1440, &err);
    table->SetDxaCenter(2, 2640, &err);
    ASSERT_EQ(err, ERR_OK);
    const_cast<_W_PARA_STYLE*>(row->ParaStyle())->SetTableStyle(table);
    row->DeleteLines(0);
    for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
      cell->CleanLines();
      cell->used_height = 0;
    }
    WAddRowPiece(row, 220, 0, nullptr, true, false, &err);
    row->height = 220;
    Pages pages;
    pages.Add(before, 0, row, -1);
    ASSERT_TRUE(place(u"gamma", pages, &r));
    EXPECT_EQ(r.x1, 100 + 100 + 500 + 20) << "column, indent, cell and its padding";
  }
}

TEST(MatchPlace, NoPageForTextNotShown) {
  SearchDoc d;
  auto* a = d.Para({u"shown"});
  d.Para({u"later"});
  a->height = 100;
  Pages pages;
  WPageRect r;
  EXPECT_FALSE(PlaceMatch(Find(d, u"shown"), pages, 0, &r));
  pages.Add(a, 0, a, -1);
  EXPECT_TRUE(PlaceMatch(Find(d, u"shown"), pages, 0, &r));
  EXPECT_FALSE(PlaceMatch(Find(d, u"later"), pages, 0, &r));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A viewer's use of the helpers: start on the page shown, place each match from the page of the
// one before.
class PagedHost final : public WFindHost {
 public:
  explicit PagedHost(Pages* p) : pages(p) {}
  _W_BASE_PARA* StartPara(bool backward) override { return PageParagraph(*pages, current, backward); }
  void OnMatch(const WFindMatch& m) override {
    WPageRect r;
    const bool placed = PlaceMatch(m, *pages, current, &r);
    if (placed) current = r.page;
    seen.push_back(placed ? r.page : -1);
  }
  Pages* pages;
  int current = 0;
  std::vector<int> seen;
};

TEST(MatchPlace, SearchStartsOnThePageShownAndReportsEachMatchsPage) {
  SearchDoc d;
  auto* a = d.Para({u"x"});
  auto* b = d.Para({u"x"});
  auto* c = d.Para({u"x"});
  a->height = b->height = c->height = 100;
  Pages pages;
  pages.Add(a, 0, a, -1);
  pages.Add(b, 0, c, -1);
  PagedHost host(&pages);
  host.current = 1;
  int err = ERR_OK;
  Ref<_W_FIND_PROGRESS> job = _W_FIND_PROGRESS::New(nullptr, d.doc.get(), &host, &err);
  const std::u16string pattern = u"x";
  job->FindBegin(reinterpret_cast<const uint16_t*>(pattern.data()), 1, FIND_FLAG_DOWN, &err, 0);
  for (int i = 0; i < 100; ++i) {
    err = ERR_OK;
    job->Progress(&err);
    if (err & ERR_FOUND) {
      job->FindNext(&err);
      continue;
    }
    if (err || !job->IsDoing()) break;
  }
  EXPECT_EQ(host.seen, (std::vector<int>{1, 1, 0}));
}

TEST(MatchPlace, MatchesInTextBoxesStandInTheirShape) {
  SearchDoc d;
  auto* body = d.Para({u"body"});
  auto* other = d.Para({u"other"}, kStoryTextBoxes);
  auto* first = d.Para({u"one", u"two"}, kStoryTextBoxes);
  auto* second = d.Para({u"three"}, kStoryTextBoxes);
  body->height = 100;
  other->height = 100;
  first->height = 200;
  second->height = 100;
  int err = ERR_OK;
  // Shape 7 floats: it shows first..second and was placed at (1000, 2000) on page 2. Shape 8
  // shows "other" and stands in the body's line, 40 in, on page 0.
  auto shape = [&](int width, int height) {
    Ref<_W_SPEC_DRAW_ITEM> s = Make<_W_SPEC_DRAW_ITEM>(nullptr, &err);
    s->width = width;
    s->height = height;
    return s;
  };
  Ref<_W_SPEC_DRAW_ITEM> floating = shape(800, 600), inline_shape = shape(300, 50);
  floating->x = 1000;
  floating->y = 2000;
  auto* line = static_cast<_W_P_Line*>(body->Line());
  line->ascent = 80;
  line->Items().Append(_W_LInfo_Draw::New(nullptr, body->FirstRun(), 0, inline_shape.get(), 40, &err));
  Ref<_W_TXTBOX_INFO> box = _W_TXTBOX_INFO::New(nullptr, 7, first, 0, second, 100, &err);
  d.doc->AddTextBox(box.get());
  Ref<_W_TXTBOX_INFO> inline_box = _W_TXTBOX_INFO::New(nullptr, 8, other, 0, other, 100, &err);
  d.doc->AddTextBox(inline_box.get());
  Ref<_W_FIND_OBJINFO> placed = _W_FIND_OBJINFO::New(nullptr, 7, floating.get(), true, 2, &err);
  d.doc->AddFindObject(placed.get());
  Ref<_W_FIND_OBJINFO> flowing = _W_FIND_OBJINFO::New(nullptr, 8, inline_shape.get(), false, 0, &err);
  d.doc->AddFindObject(flowing.get());
  ASSERT_EQ(err, ERR_OK);
  Pages pages;
  for (int i = 0; i < 3; ++i) pages.Add(body, 0, body, -1);  // columns at (100, 200)

  WPageRect r;
  const WFindMatch three = Find(d, u"three", 0);
  ASSERT_EQ(three.story, kStoryTextBoxes);
  ASSERT_TRUE(PlaceTextBoxMatch(three, *d.doc, pages, &r));
  EXPECT_EQ(r.page, 2);
  // Default insets: 60 left, 30 top; the text starts 3 in; the paragraph above is 200 high.
  EXPECT_EQ(r.x1, 1000 + 60 + 3);
  EXPECT_EQ(r.y1, 2000 + 30 + 200);
  EXPECT_EQ(r.y2, r.y1 + 100);
  ASSERT_TRUE(PlaceTextBoxMatch(Find(d, u"two", 0), *d.doc, pages, &r));
  EXPECT_EQ(r.y1, 2000 + 30 + 100);
  // The inline shape stands on the line's baseline: its top 80 - 50 below the line's.
  ASSERT_TRUE(PlaceTextBoxMatch(Find(d, u"other", 0), *d.doc, pages, &r));
  EXPECT_EQ(r.page, 0);
  EXPECT_EQ(r.x1, 100 + 40 + 60 + 3);
  EXPECT_EQ(r.y1, 200 + 30 + 30);
  EXPECT_FALSE(PlaceTextBoxMatch(Find(d, u"body", 0), *d.doc, pages, &r))
      << "the main text is placed by its pages";
  Pages none;
  EXPECT_FALSE(PlaceTextBoxMatch(three, *d.doc, none, &r)) << "no page laid out";
  // Met at the foot of page 0, the inline shape's line went on to page 1.
  auto* filler = d.Para({u"filler"});
  filler->height = 100;
  Pages moved;
  moved.Add(filler, 0, filler, -1);
  moved.Add(body, 0, body, -1);
  ASSERT_TRUE(PlaceTextBoxMatch(Find(d, u"other", 0), *d.doc, moved, &r));
  EXPECT_EQ(r.page, 1);
  EXPECT_EQ(r.y1, 200 + 30 + 30);
}

// Lays the cells of `row` out side by side, `width` wide with a padding of 20 left and 10 top,
// each paragraph 100 high, and records the row whole as one table line at x 0.
void LayOutRow(_W_TABLE_PARA* row, int width) {
  int column = 0;
  int tallest = 0;
  for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell(), ++column) {
    cell->column = column;
    cell->x_offset = width * column;
    cell->width = width;
    cell->margin_left = 20;
    cell->margin_top = 10;
    int h = 0;
    for (_W_BASE_PARA* p = cell->FirstPara(); p; p = p->Next())
      h += p->height > 0 ? p->height : p->height = 100;
    cell->content_height = h;
    tallest = std::max(tallest, h + 10);
  }
  int err = ERR_OK;
  WAddRowPiece(row, tallest, 0, nullptr, true, false, &err);
  row->height = tallest;
  ASSERT_EQ(err, ERR_OK);
}

TEST(MatchPlace, MatchesInNestedAndFloatingTablesStandInTheirCells) {
  SearchDoc d;
  auto* before = d.Para({u"before"});
  before->height = 100;
  _W_TABLE_PARA* outer = d.Row({{u"alpha"}, {u"beta"}});
  _W_CELL_PARA* host = outer->BeginCell()->NextCell();
  _W_TABLE_PARA* nested = d.Row({{u"one"}, {u"two"}}, host);
  LayOutRow(nested, 200);  // 110 high
  LayOutRow(outer, 500);   // the second cell: "beta" (100), then the nested row
  Pages pages;
  pages.Add(before, 0, outer, -1);
  WPageRect r;
  ASSERT_TRUE(PlaceMatch(Find(d, u"two"), pages, 0, &r));
  EXPECT_EQ(r.x1, 100 + (500 + 20) + (200 + 20)) << "column, outer cell, nested cell";
  EXPECT_EQ(r.y1, 200 + 100 + 10 + 100 + 10) << "row top, outer padding, beta, nested padding";

  // The same row floating: it stands where its table object is, not in the column.
  int err = ERR_OK;
  Ref<_W_TABLE> table = _W_TABLE::New(nullptr, outer, 1000, 3000, 1000, 0, 0, &err);
  table->SetEndTable(outer);
  outer->SetTable(table);
  EXPECT_FALSE(PlaceMatch(Find(d, u"alpha"), pages, 0, &r)) << "no longer in the column";
  pages.pages[0]->AddDrawing(table.get(), &err);
  ASSERT_TRUE(PlaceMatch(Find(d, u"alpha"), pages, 0, &r));
  EXPECT_EQ(r.x1, 1000 + 20);
  EXPECT_EQ(r.y1, 3000 + 10);
  ASSERT_TRUE(PlaceMatch(Find(d, u"two"), pages, 0, &r));
  EXPECT_EQ(r.x1, 1000 + 520 + 220);
  outer->SetTable(nullptr);
}

TEST(MatchPlace, TheContinuousViewPlacesMatchesInItsBands) {
  SearchDoc d;
  auto* a = d.Para({u"first", u"page"});
  auto* b = d.Para({u"one", u"two", u"three"});
  auto* c = d.Para({u"last"});
  a->height = 200;
  b->height = 300;
  c->height = 100;
  int err = ERR_OK;
  Owned<_W_Page> page = _W_Page::New(nullptr, 800, &err);
  // Band 0 shows a and b up to its third line; band 1 the rest of b and c.
  Ref<_W_P_Pos> top = _W_P_Pos::New(nullptr, 0, a, 0, 800, &err);
  top->lastPara = Ref<_W_BASE_PARA>(b);
  top->lastY = 200;
  top->UpdateHeight();
  Ref<_W_P_Pos> rest = _W_P_Pos::New(nullptr, 0, b, 200, 800, &err);
  rest->lastPara = Ref<_W_BASE_PARA>(c);
  rest->lastY = -1;
  rest->UpdateHeight();
  page->Contents().Add(top.get(), &err);
  page->Contents().Add(rest.get(), &err);
  ASSERT_EQ(rest->y, 400);

  struct Case {
    std::u16string word;
    int first_band, band, y1;
  };
  for (const Case& k : {Case{u"two", 0, 0, 300}, Case{u"three", 0, 1, 400}, Case{u"last", 1, 1, 500},
                        Case{u"first", 1, 0, 0}}) {
    WPageRect r;
    ASSERT_TRUE(PlaceMatchInContent(Find(d, k.word), *page, k.first_band, &r));
    EXPECT_EQ(r.page, k.band);
    EXPECT_EQ(r.y1, k.y1);
    EXPECT_EQ(r.x1, 0);
  }
  EXPECT_EQ(ContentParagraph(*page, 0, false), a);
  EXPECT_EQ(ContentParagraph(*page, 1, true), c);
  EXPECT_EQ(ContentParagraph(*page, 2, false), nullptr);
  // A band that opens with a table starts the search at its row, as a page does.
  _W_TABLE_PARA* row = d.Row({{u"cell"}});
  Ref<_W_P_Pos> table = _W_P_Pos::New(nullptr, 0, row, 0, 800, &err);
  page->Contents().Add(table.get(), &err);
  EXPECT_EQ(ContentParagraph(*page, 2, false), row);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A floating shape of `width` x `height` at (x, y) whose text runs in `flow` (0 across; 2 down,
// lines right to left), with insets of 10 left and right and 20 top and bottom.
Ref<_W_DRAW> TextShape(int x, int y, int width, int height, int flow) {
  int err = ERR_OK;
  Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(nullptr, &err);
  Ref<_MS_TEXT_STYLE> text = _MS_TEXT_STYLE::New(nullptr, nullptr, &err);
  text->flow = flow;
  text->inset_left = text->inset_right = 15000;
  text->inset_top = text->inset_bottom = 30000;
  shape->SetTextStyle(text.get());
  Ref<_W_FSPA> fspa = _W_FSPA::New(nullptr, &err);
  Ref<_W_DRAW> drawing = _W_DRAW::New(nullptr, shape.get(), fspa.get(), &err);
  drawing->x = x;
  drawing->y = y;
  drawing->width = width;
  drawing->height = height;
  return drawing;
}

TEST(MatchPlace, TextBoxesPlaceVerticalTextAndTheirTables) {
  SearchDoc d;
  auto* body = d.Para({u"body"});
  body->height = 100;
  auto* down = d.Para({u"one", u"two"}, kStoryTextBoxes);
  down->height = 200;
  _W_TABLE_PARA* row = d.Row({{u"alpha"}, {u"beta"}}, nullptr, kStoryTextBoxes);
  LayOutRow(row, 200);
  int err = ERR_OK;
  // Shape 7 runs its text down; shape 9 holds the row across. Both float on page 0.
  Ref<_W_DRAW> vertical = TextShape(1000, 2000, 800, 600, 2), across = TextShape(3000, 4000, 800, 600, 0);
  for (auto [id, first, shape] : {std::tuple{7, static_cast<_W_BASE_PARA*>(down), vertical.get()},
                                  std::tuple{9, static_cast<_W_BASE_PARA*>(row), across.get()}}) {
    Ref<_W_TXTBOX_INFO> box = _W_TXTBOX_INFO::New(nullptr, id, first, 0, first, first->height, &err);
    d.doc->AddTextBox(box.get());
    Ref<_W_FIND_OBJINFO> info = _W_FIND_OBJINFO::New(nullptr, id, shape, true, 0, &err);
    d.doc->AddFindObject(info.get());
  }
  ASSERT_EQ(err, ERR_OK);
  Pages pages;
  pages.Add(body, 0, body, -1);

  WPageRect r;
  // Lines stack leftwards from the inner right edge (1000 + 800 - 10); "wo" is 10 to 30 down
  // the second line, from the inner top (2000 + 20).
  ASSERT_TRUE(PlaceTextBoxMatch(Find(d, u"wo", 0), *d.doc, pages, &r));
  EXPECT_EQ(r.page, 0);
  EXPECT_EQ(r.x1, 1790 - 200);
  EXPECT_EQ(r.x2, 1790 - 100);
  EXPECT_EQ(r.y1, 2020 + 10);
  EXPECT_EQ(r.y2, 2020 + 30);
  // A cell of the box's row: text origin (3000 + 10 + 3, 4000 + 20), the cell and its padding.
  ASSERT_TRUE(PlaceTextBoxMatch(Find(d, u"beta", 0), *d.doc, pages, &r));
  EXPECT_EQ(r.x1, 3013 + 200 + 20);
  EXPECT_EQ(r.y1, 4020 + 10);
  EXPECT_EQ(r.y2, 4020 + 10 + 100);
}

TEST(MatchPlace, OnAVerticalPageTableObjectsRunAcrossAndFramesDown) {
  SearchDoc d;
  auto* a = d.Para({u"first"});
  auto* framed = d.Para({u"inside"});
  _W_TABLE_PARA* row = d.Row({{u"alpha"}, {u"beta"}});
  a->height = framed->height = 100;
  LayOutRow(row, 500);
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
  props->grfPos = kPosDxaAbs;
  framed->SetParaStyle(d.doc->InternPara(props.get()));
  Ref<_W_TABLE> table = _W_TABLE::New(nullptr, row, 1000, 3000, 1000, 0, 0, &err);
  table->SetEndTable(row);
  row->SetTable(table);
  Ref<_W_KEEP_PARA> frame = _W_KEEP_PARA::New(nullptr, framed, 3000, 2000, 500, 100, -1, -1, &err);
  Pages pages;
  pages.Add(a, 0, row, -1, 100, 200);
  pages.MakeVertical(0);
  pages.pages[0]->AddDrawing(table.get(), &err);
  pages.pages[0]->AddDrawing(frame.get(), &err);
  ASSERT_EQ(err, ERR_OK);

  WPageRect r;
  // The page draws the table's rows across, at the table's place.
  ASSERT_TRUE(PlaceMatch(Find(d, u"beta"), pages, 0, &r));
  EXPECT_EQ(r.page, 0);
  EXPECT_EQ(r.x1, 1000 + 500 + 20);
  EXPECT_EQ(r.y1, 3000 + 10);
  // The frame's lines run down from its top, stacked leftwards from its right edge.
  ASSERT_TRUE(PlaceMatch(Find(d, u"ns"), pages, 0, &r));
  EXPECT_EQ(r.x1, 3000 + 500 - 100);
  EXPECT_EQ(r.x2, 3000 + 500);
  EXPECT_EQ(r.y1, 2000 + 10);
  EXPECT_EQ(r.y2, 2000 + 30);
  row->SetTable(nullptr);
}

TEST(MatchPlace, RightToLeftLinesAndRowsAreMirrored) {
  SearchDoc d;
  auto* hebrew = d.Para({u"ab \u05D0\u05D1"});  // 6 units with the mark: 60 wide
  auto* latin = d.Para({u"abc"});
  hebrew->height = latin->height = 100;
  _W_TABLE_PARA* row = d.Row({{u"alpha"}, {u"beta"}});
  LayOutRow(row, 200);
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> centred = _W_PARA_STYLE::New(nullptr, &err);
  centred->jc = 1;
  Pages pages;
  pages.Add(hebrew, 0, row, -1);
  pages.pages[0]->Columns().At(0)->width = 1000;

  struct Case {
    bool document_rtl;
    bool centred;  // else left-aligned
    std::u16string word;
    int x1, x2;
  };
  const Case cases[] = {
      // Hebrew letters turn their line; left-aligned in a left-to-right document, the line
      // starts at its own right end, otherwise at the column's.
      {false, false, u"\u05D0", 100 + 60 - 40, 100 + 60 - 30},
      {false, true, u"\u05D0", 1100 - 40, 1100 - 30},
      {false, false, u"bc", 110, 130},  // a line of Latin letters stays
      {true, false, u"bc", 1100 - 30, 1100 - 10},
      // A right-to-left document puts the first cell at the row's right end, and its text
      // runs leftwards from the cell's right end.
      {true, false, u"alpha", 1100 - 50, 1100},
      {false, false, u"alpha", 120, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.document_rtl << c.centred << c.x1);
    pages.rtl = c.document_rtl;
    hebrew->SetParaStyle(c.centred ? d.doc->InternPara(centred.get()) : nullptr);
    WPageRect r;
    ASSERT_TRUE(PlaceMatch(Find(d, c.word), pages, 0, &r));
    EXPECT_EQ(r.x1, c.x1);
    EXPECT_EQ(r.x2, c.x2);
  }
}

TEST(MatchPlace, OnlyTheLinesAPageShowsDecideWhetherItsPartIsMirrored) {
  // Split over two pages: the Latin line on the first is drawn left to right, the Hebrew one on
  // the second right to left, from its own right end (30 wide with the mark).
  SearchDoc d;
  auto* para = d.Para({u"abc", u"\u05D0\u05D1"});
  para->height = 200;
  Pages pages;
  pages.Add(para, 0, para, 100);
  pages.Add(para, 100, para, -1);
  WPageRect r;
  ASSERT_TRUE(PlaceMatch(Find(d, u"bc"), pages, 0, &r));
  EXPECT_EQ(r.page, 0);
  EXPECT_EQ(r.x1, 110);
  EXPECT_EQ(r.x2, 130);
  ASSERT_TRUE(PlaceMatch(Find(d, u"\u05D1"), pages, 0, &r));
  EXPECT_EQ(r.page, 1);
  EXPECT_EQ(r.x1, 100 + 30 - 20);
  EXPECT_EQ(r.x2, 100 + 30 - 10);
}

TEST(MatchPlace, InlineDrawingsStandWhereTheirLineIsDrawn) {
  SearchDoc d;
  auto* first = d.Para({u"first"});
  auto* body = d.Para({u"body"});
  first->height = body->height = 100;
  int err = ERR_OK;
  Ref<_W_SPEC_DRAW_ITEM> shape = Make<_W_SPEC_DRAW_ITEM>(nullptr, &err);
  shape->width = 300;
  shape->height = 50;
  auto* line = static_cast<_W_P_Line*>(body->Line());
  line->ascent = 80;
  line->Items().Append(_W_LInfo_Draw::New(nullptr, body->FirstRun(), 0, shape.get(), 40, &err));
  ASSERT_EQ(err, ERR_OK);
  Pages pages;
  pages.Add(first, 0, body, -1, 100, 200);
  pages.pages[0]->Columns().At(0)->width = 1000;
  pages.pages[0]->Columns().At(0)->height = 3000;

  // Across: on the second paragraph's baseline, 40 in from the column's left.
  WCalcDrawObjPosition(*pages.pages[0]);
  EXPECT_EQ(shape->draw_x, 100 + 40);
  EXPECT_EQ(shape->draw_y, 200 + 100 + 80 - 50);
  // A raised character raises its drawing, as the drawer stands it.
  auto* item = static_cast<_W_LInfo_Draw*>(line->Items().Last());
  item->raise = 20;
  WCalcDrawObjPosition(*pages.pages[0]);
  EXPECT_EQ(shape->draw_y, 200 + 100 + 80 - 20 - 50);
  item->raise = 0;
  // Right to left: 40 in from the column's right end, the shape's right edge there.
  WCalcDrawObjPosition(*pages.pages[0], true);
  EXPECT_EQ(shape->draw_x, 1100 - 40 - 300);
  // Down: the line is the second from the column's right edge, its baseline 80 in from the
  // line's right; the shape stands 40 down from the column's top.
  pages.MakeVertical(0);
  WCalcDrawObjPosition(*pages.pages[0]);
  EXPECT_EQ(shape->draw_x, 1100 - 100 - 80);
  EXPECT_EQ(shape->draw_y, 200 + 40);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(MatchPlace, AVerticalCellRunsItsLinesDownFromItsRightEdge) {
  SearchDoc d;
  _W_TABLE_PARA* row = d.Row({{u"alpha"}, {u"beta"}});
  _W_CELL_PARA* down = row->BeginCell();
  down->vertical = true;
  LayOutRow(row, 500);
  int err = ERR_OK;
  Ref<_W_SPEC_DRAW_ITEM> shape = Make<_W_SPEC_DRAW_ITEM>(nullptr, &err);
  shape->width = 30;
  shape->height = 20;
  auto* alpha = static_cast<_W_TEXT_PARA*>(down->FirstPara());
  auto* line = static_cast<_W_P_Line*>(alpha->Line());
  line->ascent = 80;
  line->Items().Append(_W_LInfo_Draw::New(nullptr, alpha->FirstRun(), 0, shape.get(), 40, &err));
  ASSERT_EQ(err, ERR_OK);
  Pages pages;
  pages.Add(row, 0, row, -1);

  // The cell spans 100..600 across the page; its text starts 10 down, below its top margin.
  WPageRect r;
  ASSERT_TRUE(PlaceMatch(Find(d, u"lp"), pages, 0, &r));
  EXPECT_EQ(r.x1, 600 - 100);
  EXPECT_EQ(r.x2, 600);
  EXPECT_EQ(r.y1, 200 + 10 + 10);
  EXPECT_EQ(r.y2, 200 + 10 + 30);
  ASSERT_TRUE(PlaceMatch(Find(d, u"beta"), pages, 0, &r));
  EXPECT_EQ(r.x1, 100 + 500 + 20) << "the cell beside it runs across";
  // An inline drawing stands down the line, its baseline 80 in from the cell's right edge.
  WCalcDrawObjPosition(*pages.pages[0]);
  EXPECT_EQ(shape->draw_x, 600 - 80);
  EXPECT_EQ(shape->draw_y, 200 + 10 + 40);
}

}  // namespace
}  // namespace zq
