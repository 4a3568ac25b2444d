// Pages of sheets built in memory: bands of rows and groups of columns, page order, fit to
// page, hidden and requested sheets, and the used range after the cell pass.
#include <vector>

#include "layout_fixture.h"

namespace zq {
namespace {

using testing_support::SheetBook;

TEST(SheetPagination, RowsAreCutIntoBandsThatEndAtTheLastUsedRow) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  for (int r = 0; r < 200; ++r) b.Number(s, r, 0, r);
  // Trailing rows that show nothing print nothing.
  for (int r = 200; r < 260; ++r) s->AddCell(r, XlsCell::Blank(0, -1), &b.err);
  ASSERT_EQ(b.Layout(1), 0);
  ASSERT_GT(b.Pages(), 1);
  int next_row = 0;
  for (int n = 1; n <= b.Pages(); ++n) {
    _XLS_PAGE_PRINT* p = b.Print(n);
    ASSERT_EQ(p->Type(), _XLS_PAGE::kPrint);
    EXPECT_EQ(p->page_number, n);
    EXPECT_EQ(p->first_row, next_row);
    EXPECT_LE(p->content_height, p->printable_height + _XLS_PAGE_ALIGN_Hcy::kRowTolerance);
    EXPECT_EQ(p->header_kind, n == 1 ? 1 : n % 2 == 0 ? 2 : 0);
    next_row = p->last_row + 1;
  }
  EXPECT_EQ(next_row, 200);
}

// The printed row headings get room for the digits of the last printed row, not of blank
// formatted rows below it, and the page tells the drawer how much room that was.
TEST(SheetPagination, PagesCarryTheRoomTheirRowHeadingsGot) {
  for (int headings : {0, 1}) {
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    s->print_headings = static_cast<uint8_t>(headings);
    b.Number(s, 0, 0, 1);
    b.Number(s, 12344, 0, 1);
    s->AddCell(123456, XlsCell::Blank(0, -1), &b.err);
    ASSERT_EQ(b.Layout(1), 0);
    EXPECT_EQ(b.Print(1)->heading_digits, headings ? 5 : 0);
    EXPECT_EQ(b.Print(b.Pages())->last_row, 12344);
  }
}

TEST(SheetPagination, PageOrderDecidesWhetherEmptyBandsGetPages) {
  for (bool over_then_down : {true, false}) {
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    PageInfo info;
    info.left_to_right = over_then_down;
    s->SetPageInfo(info);
    // Data in the first and in a far band; the bands between hold nothing.
    b.Number(s, 0, 0, 1);
    b.Number(s, 300, 0, 2);
    ASSERT_EQ(b.Layout(1), 0);
    const int band = b.Print(1)->last_row + 1;
    ASSERT_LT(band, 150);
    const int bands = (301 + band - 1) / band;
    EXPECT_EQ(b.Pages(), over_then_down ? bands : 2) << over_then_down;
    EXPECT_EQ(b.Page(b.Pages())->last_row, 300);
  }
}

TEST(SheetPagination, FitToOnePageScalesDownAndNeverBelowOnePercent) {
  struct Case {
    int cols;
    int min_scale, max_scale;
  } cases[] = {{40, 1000, 4000}, {16000, 100, 100}, {2, 10000, 10000}};  // fitting never enlarges
  for (const Case& c : cases) {
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    for (int col = 0; col < c.cols; col += std::max(1, c.cols / 8)) b.Number(s, 0, col, 1);
    b.Number(s, 0, c.cols - 1, 1);
    s->fit_to_page = 1;
    ASSERT_EQ(b.Layout(1), 0);
    _XLS_PAGE_PRINT* p = b.Print(1);
    EXPECT_GE(p->scale, c.min_scale);
    EXPECT_LE(p->scale, c.max_scale);
    if (c.cols == 40) {
      EXPECT_EQ(b.Pages(), 1);
      EXPECT_LE(p->content_width, p->printable_width + _XLS_PAGE_ALIGN_Hcy::kColTolerance);
    }
  }
}

TEST(SheetPagination, HiddenSheetsAndRequestedSheets) {
  {
    SheetBook b;
    b.Number(b.AddSheet(1), 0, 0, 1);
    b.Number(b.AddSheet(2), 0, 0, 1);
    ASSERT_EQ(b.Layout(1), 0);
    // Only hidden sheets: one empty page of sheet 0.
    ASSERT_EQ(b.Pages(), 1);
    EXPECT_EQ(b.Page(1)->Sheet(), b.book->SheetAt(0));
    EXPECT_EQ(b.Page(1)->last_row, -1);
    EXPECT_EQ(b.Print(1)->header_kind, 1);
  }
  {
    SheetBook b;
    b.Number(b.AddSheet(), 0, 0, 1);
    _Xls_Sheet* hidden = b.AddSheet(1);
    b.Number(hidden, 0, 0, 1);
    b.Number(hidden, 400, 0, 1);
    ASSERT_EQ(b.Layout(1, 1), 0);
    ASSERT_GT(b.Pages(), 1);
    for (int n = 1; n <= b.Pages(); ++n) EXPECT_EQ(b.Page(n)->Sheet(), hidden);
  }
  {
    SheetBook b;
    EXPECT_EQ(b.Layout(1), ERR_SHEET_MISSING);
  }
}

TEST(SheetPagination, ARequestedSheetStillBeingReadIsWaitedFor) {
  SheetBook b;
  b.Number(b.AddSheet(), 0, 0, 1);
  _Xls_Sheet* late = b.AddSheet(0, false);
  b.Number(late, 0, 0, 1);
  b.Layout(1, 1, false, 20);
  EXPECT_EQ(b.Pages(), 0);
  EXPECT_FALSE(b.job->IsDone());
  late->SetComplete();
  EXPECT_EQ(b.Resume(), 0);
  ASSERT_EQ(b.Pages(), 1);
  EXPECT_EQ(b.Page(1)->Sheet(), late);
}

namespace {

struct PageFigures {
  int first_row, last_row, first_col, last_col, width, height, content_w, content_h, x, y, scale;
  bool operator==(const PageFigures&) const = default;
};

std::vector<PageFigures> AllPages(SheetBook& b) {
  std::vector<PageFigures> pages;
  for (int n = 1; n <= b.Pages(); ++n) {
    const _XLS_PAGE_PRINT* p = b.Print(n);
    pages.push_back({p->first_row, p->last_row, p->first_col, p->last_col, p->width, p->height,
                     p->content_width, p->content_height, p->x_origin, p->y_origin, p->scale});
  }
  return pages;
}

/// Rows of numbers in columns 0-2 and, from `wide_row` on, a text in column 12; a merged area
/// that reaches column 14 in row 3, as files give it after their cells.
void FillLoadingSheet(SheetBook& b, _Xls_Sheet* s, int from, int to, bool merges) {
  for (int r = from; r < to; ++r)
    for (int c = 0; c < 3; ++c) b.Number(s, r, c, r * 3 + c);
  if (to > 400) b.Text(s, 400, 12, u"far");
  if (merges) s->AddMergeCells(CellRange{3, 3, 2, 14}, &b.err);
}

}  // namespace

TEST(SheetPagination, FirstPagesComeWhileTheSheetLoadsAndGiveWayToTheFinalOnes) {
  for (bool over_then_down : {false, true}) {
    SheetBook whole;
    _Xls_Sheet* w = whole.AddSheet();
    PageInfo info;
    info.left_to_right = over_then_down;
    w->SetPageInfo(info);
    FillLoadingSheet(whole, w, 0, 600, true);
    ASSERT_EQ(whole.Layout(1), 0);
    const std::vector<PageFigures> expected = AllPages(whole);

    SheetBook b;
    _Xls_Sheet* s = b.AddSheet(0, false);
    s->SetPageInfo(info);
    FillLoadingSheet(b, s, 0, 300, false);
    b.Layout(1, -1, false, 50);
    EXPECT_FALSE(b.job->IsDone());
    // A few early pages of rows read whole, all of them still open to change.
    const int early = b.Pages();
    ASSERT_GE(early, 1) << over_then_down;
    EXPECT_LE(early, _XLS_PAGE_ALIGN_Hcy::kMaxEarlyPages);
    EXPECT_LT(b.Page(early)->last_row, 299);
    for (int n = 1; n <= early; ++n) EXPECT_FALSE(b.viewer->IsPageFinal(n)) << n;
    // The rest arrives, widening the first band: the final pages are those of the loaded sheet.
    FillLoadingSheet(b, s, 300, 600, true);
    s->SetComplete();
    b.viewer->SetDocFlag(DOC_FLAG_READ_DONE);
    EXPECT_EQ(b.Resume(), 0);
    EXPECT_EQ(AllPages(b), expected) << over_then_down;
    EXPECT_EQ(b.viewer->ProvisionalPages(), 0);
    EXPECT_TRUE(b.viewer->IsPageFinal(1));
  }
}

TEST(SheetPagination, EarlyPagesBeyondTheFinalCountAreDropped) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet(0, false);
  FillLoadingSheet(b, s, 0, 300, false);
  b.Layout(1, -1, false, 50);
  ASSERT_GE(b.Pages(), 2);
  // The print area, known only at the sheet's end, holds one page.
  Ref<_XLS_EXPRESSIONS> area = _XLS_EXPRESSIONS::New(nullptr, &b.err);
  area->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 0, 0, 9, 0, 2, 0), &b.err);
  b.book->AddName({nullptr, DefinedName::kPrintArea, 1, std::move(area)}, &b.err);
  s->SetComplete();
  b.viewer->SetDocFlag(DOC_FLAG_READ_DONE);
  EXPECT_EQ(b.Resume(), 0);
  ASSERT_EQ(b.Pages(), 1);
  EXPECT_EQ(b.Page(1)->last_row, 9);
}

TEST(SheetPagination, NoEarlyPagesWhereTheWholeSheetSetsTheScale) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet(0, false);
  s->fit_to_page = 1;
  FillLoadingSheet(b, s, 0, 300, false);
  b.Layout(1, -1, false, 50);
  EXPECT_EQ(b.Pages(), 0);
}

TEST(SheetPagination, OverflowAndMergedAreasWidenTheUsedRange) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  // A lone long text in A1 spills over blank columns that hold no cell.
  b.Text(s, 0, 0, std::u16string(60, u'x'));
  // A merged area whose other rows and columns have no cells at all.
  s->AddMergeCells(CellRange{3, 6, 0, 9}, &b.err);
  b.Text(s, 3, 0, u"m");
  ASSERT_EQ(b.Layout(1), 0);
  const CellExtra* owner = s->FindExtra(0, 0);
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->merge.kind, MergeInfo::kWrapOwner);
  const int covered = owner->merge.a;
  EXPECT_GT(covered, s->ColPixel(0, 10000));
  int last_col = 0;
  for (int n = 1; n <= b.Pages(); ++n) last_col = std::max(last_col, b.Page(n)->last_col);
  EXPECT_GE(last_col, 9);
  // Every cell of the merged area refers to its top-left cell.
  for (int r = 3; r <= 6; ++r)
    for (int c = 0; c <= 9; ++c) {
      const CellExtra* e = s->FindExtra(r, c);
      ASSERT_TRUE(e) << r << "," << c;
      EXPECT_EQ(e->merge.kind, r == 3 && c == 0 ? MergeInfo::kOwner : MergeInfo::kRef);
      if (r > 3 || c > 0) {
        EXPECT_EQ(e->merge.owner_row, 3);
        EXPECT_EQ(e->merge.a, c ? s->ColWidth(0, c - 1, 10000) : 0);
        EXPECT_EQ(e->merge.b, r > 3 ? s->RowHeight(3, r - 1, 10000) : 0);
      }
    }
  // The last band ends at the last row that shows something.
  EXPECT_EQ(b.Page(b.Pages())->last_row, 6);
}

TEST(SheetPagination, SheetViewMakesOnePagePerVisibleSheet) {
  SheetBook b;
  _Xls_Sheet* one = b.AddSheet();
  b.Number(one, 9, 4, 1);
  b.Number(b.AddSheet(1), 0, 0, 1);
  _Xls_Sheet* three = b.AddSheet();
  b.Text(three, 0, 0, std::u16string(60, u'x'));
  ASSERT_EQ(b.Layout(0), 0);
  ASSERT_EQ(b.Pages(), 2);
  _XLS_PAGE* p = b.Page(1);
  EXPECT_EQ(p->Type(), _XLS_PAGE::kSheet);
  EXPECT_EQ(p->Sheet(), one);
  // The used range plus two spare columns and rows.
  EXPECT_EQ(p->width, one->ColWidth(0, 6, 10000));
  EXPECT_EQ(p->height, one->RowHeight(0, 11, 10000));
  // The overflow of the third sheet widened its page.
  EXPECT_EQ(b.Page(2)->Sheet(), three);
  EXPECT_GT(b.Page(2)->last_col, 1);
  EXPECT_EQ(b.Page(2)->width, three->ColWidth(0, b.Page(2)->last_col + 1, 10000));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(SheetPagination, TheViewerRunsTheLayoutJob) {
  SheetBook b;
  b.Number(b.AddSheet(), 0, 0, 1);
  _Xls_Sheet* second = b.AddSheet();
  b.Number(second, 4, 3, 1);
  b.viewer->SetSheetViewMode(1);
  b.viewer->SetDocFlag(DOC_FLAG_READ_DONE);
  int err = 0;
  b.viewer->AlignStart(&err);
  for (int i = 0; i < 1000 && !b.viewer->IsAlignDone(); ++i) b.viewer->DoProgress(&err);
  ASSERT_TRUE(b.viewer->IsAlignDone());
  ASSERT_EQ(b.Pages(), 2);
  EXPECT_EQ(b.Page(2)->Sheet(), second);
  EXPECT_EQ(b.Page(2)->last_row, 4);
  EXPECT_EQ(b.Page(2)->last_col, 3);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(SheetPagination, AHugeMergedAreaCreatesABoundedNumberOfCells) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  b.Text(s, 0, 0, u"top");
  s->AddMergeCells(CellRange{0, kMaxSheetRows - 1, 0, kMaxSheetCols - 1}, &b.err);
  ASSERT_EQ(b.Layout(1), 0);
  int64_t cells = 0;
  for (int i = 0; i < s->RowCount(); ++i) cells += static_cast<int64_t>(s->RowAt(i)->Cells().size());
  EXPECT_LE(cells, _XLS_Aligner::kMaxMergeCells + 1);
  EXPECT_EQ(s->FindExtra(0, 0)->merge.kind, MergeInfo::kOwner);
  EXPECT_GT(b.Pages(), 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(SheetPagination, OnlyThePrintAreaPrints) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 8; ++c) b.Number(s, r, c, r);
  Ref<_XLS_EXPRESSIONS> area = _XLS_EXPRESSIONS::New(nullptr, &b.err);
  area->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 0, 2, 9, 1, 4, 0), &b.err);
  b.book->AddName({nullptr, DefinedName::kPrintArea, 1, std::move(area)}, &b.err);
  ASSERT_EQ(b.Layout(1), 0);
  ASSERT_EQ(b.Pages(), 1);
  EXPECT_EQ(b.Page(1)->first_row, 2);
  EXPECT_EQ(b.Page(1)->last_row, 9);
  EXPECT_EQ(b.Page(1)->first_col, 1);
  EXPECT_EQ(b.Page(1)->last_col, 4);
}

// An empty strip above or left of the cells prints no blank pages before them, and an area
// of whole columns or rows ends with the used cells.
TEST(SheetPagination, PrintingCoversTheUsedCells) {
  constexpr int kAll = -1;
  const struct {
    const char* what;
    int first_row, first_col;  // where the 40 x 6 block of numbers begins
    int area[4];               // print area rows and columns, or kAll for none
    bool fit;                  // fit to one page
  } cases[] = {
      {"empty strip to the left", 0, 30, {kAll}, false},
      {"empty band above", 300, 0, {kAll}, false},
      {"narrow strip kept", 2, 1, {kAll}, false},
      {"whole columns A:P fitted", 0, 0, {0, 65535, 0, 15}, true},
      {"whole rows fitted", 0, 0, {0, 39, 0, 255}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    for (int r = 0; r < 40; ++r)
      for (int col = 0; col < 6; ++col) b.Number(s, c.first_row + r, c.first_col + col, r);
    if (c.area[0] != kAll) {
      Ref<_XLS_EXPRESSIONS> area = _XLS_EXPRESSIONS::New(nullptr, &b.err);
      area->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 0, c.area[0], c.area[1], c.area[2], c.area[3], 0),
                       &b.err);
      b.book->AddName({nullptr, DefinedName::kPrintArea, 1, std::move(area)}, &b.err);
    }
    s->fit_to_page = c.fit;
    ASSERT_EQ(b.Layout(1), 0);
    // The first page shows the first used cell; a strip narrower than a page stays on it.
    const _XLS_PAGE* one = b.Page(1);
    EXPECT_LE(one->first_row, c.first_row);
    EXPECT_GE(one->last_row, c.first_row);
    EXPECT_LE(one->first_col, c.first_col);
    EXPECT_GE(one->last_col, c.first_col);
    if (c.first_row < 10 && c.first_col < 10) {
      EXPECT_EQ(one->first_row, 0);
      EXPECT_EQ(one->first_col, 0);
    }
    // A fitted block of 40 rows is not shrunk to a blot.
    if (c.fit) {
      EXPECT_EQ(b.Pages(), 1);
      EXPECT_GT(b.Print(1)->scale, 5000);
    }
  }
}

// A page keeps a quarter inch of margin whatever the file says; the host's setup may go down
// to none.
TEST(SheetPagination, MarginsKeepTheirLeast) {
  for (bool host : {false, true}) {
    SCOPED_TRACE(host);
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    b.Number(s, 0, 0, 1);
    s->left_margin = 0;
    s->top_margin = 0.1;
    s->right_margin = 1;
    if (host) s->SetUserPageInfo(true);
    ASSERT_EQ(b.Layout(1), 0);
    EXPECT_EQ(b.Print(1)->left_margin, host ? 0 : 150);
    EXPECT_EQ(b.Print(1)->top_margin, host ? 60 : 150);
  }
}

TEST(SheetPagination, ARowTallerThanThePageStaysAloneAndLowersTheShrink) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  s->center_h = s->center_v = 1;
  b.Number(s, 0, 0, 1);
  b.Number(s, 1, 0, 1);
  b.Number(s, 2, 0, 1);
  s->GetRow(1, &b.err)->height = 8000 * 20;  // 8000 points
  s->SizesChanged();
  ASSERT_EQ(b.Layout(1), 0);
  ASSERT_EQ(b.Pages(), 3);
  _XLS_PAGE_PRINT* tall = b.Print(2);
  EXPECT_EQ(tall->first_row, 1);
  EXPECT_EQ(tall->last_row, 1);
  EXPECT_GT(tall->content_height, tall->printable_height);
  EXPECT_GT(s->shrink, 0);
  EXPECT_LT(s->shrink, 10000);
  // Centred content taller than the printable height starts above the top margin.
  EXPECT_LT(tall->y_origin, tall->top_margin);
  EXPECT_GT(b.Print(1)->y_origin, b.Print(1)->top_margin);
}

// Rows too low to count at a small scale (a point each at 10 %) still end their band once the
// page holds as many cells as a page may: no page takes the whole sheet, and every row of the
// used range lands on exactly one page.
TEST(SheetPagination, RowsTooLowToCountStillEndTheirBand) {
  for (bool over_then_down : {true, false}) {
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    PageInfo info;
    info.no_printer_data = 0;
    info.scale = 10;
    info.left_to_right = over_then_down;
    s->SetPageInfo(info);
    s->SetDefaultRowHeight(0, 20);
    s->SetDefaultColWidth(256);
    b.Number(s, 0, 255, 1);
    b.Number(s, 65535, 255, 2);
    ASSERT_EQ(b.Layout(1), 0);
    ASSERT_GE(b.Pages(), 2);
    int next_row = 0;
    for (int n = 1; n <= b.Pages(); ++n) {
      _XLS_PAGE_PRINT* p = b.Print(n);
      const int64_t cells = int64_t{p->last_row - p->first_row + 1} * (p->last_col - p->first_col + 1);
      EXPECT_LE(cells, _XLS_PAGE_ALIGN_Hcy::kMaxPageCells) << n;
      EXPECT_EQ(p->first_col, 0);
      EXPECT_EQ(p->last_col, 255);
      // The bands between hold nothing: they print only when pages go over, then down.
      if (over_then_down) {
        EXPECT_EQ(p->first_row, next_row) << n;
      }
      EXPECT_GE(p->first_row, next_row) << n;
      next_row = p->last_row + 1;
    }
    EXPECT_EQ(b.Print(1)->first_row, 0);
    EXPECT_EQ(next_row, 65536);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The bound on a page's cells is for rows that count nothing, not for real pages: a full A4
// page at 10 % ends at its foot, and the rows a filter hides fill no band.
TEST(SheetPagination, RealPagesEndAtTheirFootNotAtTheCellBound) {
  struct Case {
    int scale, rows, cols, shown_every;
  } cases[] = {{10, 3000, 300, 1}, {100, 20000, 8, 500}};
  for (const Case& c : cases) {
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    PageInfo info;
    info.no_printer_data = 0;
    info.scale = c.scale;
    info.paper = 9;  // A4
    s->SetPageInfo(info);
    b.Number(s, 0, c.cols - 1, 1);
    for (int r = 0; r < c.rows; ++r) {
      if (r % c.shown_every == 0)
        b.Number(s, r, 0, r);
      else
        s->GetRow(r, &b.err)->hidden = 1;
    }
    ASSERT_EQ(b.Layout(1), 0);
    _XLS_PAGE_PRINT* p = b.Print(1);
    ASSERT_EQ(p->first_row, 0);
    if (c.shown_every > 1) {
      EXPECT_EQ(b.Pages(), 1);  // the 40 rows shown fit one page
      EXPECT_EQ(p->last_row, c.rows - c.shown_every);
    } else {
      EXPECT_GT(s->RowHeight(0, p->last_row + 1, p->scale),
                p->printable_height + _XLS_PAGE_ALIGN_Hcy::kRowTolerance);
    }
  }
}

// "1 wide by 1000 tall" is scaled by its width alone, and its pages are cut at the paper as
// with any height; a fit height that chooses the scale still cuts the sheet into that many.
TEST(SheetPagination, AFitCountIsAMostNotAnExactNumberOfPages) {
  auto layout = [](int fit_height) {
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    for (int r = 0; r < 300; ++r)
      for (int c = 0; c < 12; ++c) b.Number(s, r, c, r);
    s->fit_to_page = 1;
    PageInfo info;
    info.no_printer_data = 0;
    info.fit_width = 1;
    info.fit_height = fit_height;
    s->SetPageInfo(info);
    EXPECT_EQ(b.Layout(1), 0);
    std::vector<int> bands;
    for (int n = 1; n <= b.Pages(); ++n) bands.push_back(b.Page(n)->last_row);
    return bands;
  };
  const std::vector<int> any_height = layout(0);
  ASSERT_GT(any_height.size(), 2u);
  EXPECT_EQ(layout(1000), any_height);
  EXPECT_EQ(layout(2).size(), 2u);
}

TEST(SheetPagination, FitOneWideAnyHeightKeepsAllColumnsOnEveryPage) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  for (int r = 0; r < 600; r += 7) b.Number(s, r, 0, r);
  b.Number(s, 599, 39, 1);
  PageInfo info;
  info.fit_width = 1;
  info.fit_height = 0;  // any number of pages down
  s->SetPageInfo(info);
  s->fit_to_page = 1;
  ASSERT_EQ(b.Layout(1), 0);
  ASSERT_GT(b.Pages(), 1);
  // One column group: every page starts at column 0, and the band with column 39 holds it.
  for (int n = 1; n <= b.Pages(); ++n) EXPECT_EQ(b.Page(n)->first_col, 0) << n;
  EXPECT_EQ(b.Page(b.Pages())->last_col, 39);
  EXPECT_LT(b.Print(1)->scale, 10000);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Drawing objects count only in the bands and column groups they reach; one that draws nothing
// does not keep an empty leading strip on paper.
TEST(SheetPagination, DrawingObjectsKeepOnlyTheBandsTheyReach) {
  const struct {
    const char* what;
    CellRange object;
    bool shows;
    int first_col;  // of the first page: 0 when the strip left of the cells is kept
  } lead[] = {
      {"no object", {}, false, -1},
      {"object of no height at A1", {0, 0, 0, 0}, false, -1},
      {"visible object at A1", {0, 0, 0, 0}, true, 0},
      {"visible object below the cells", {500, 501, 2, 3}, true, 0},
  };
  for (const auto& c : lead) {
    SCOPED_TRACE(c.what);
    SheetBook b;
    _Xls_Sheet* s = b.AddSheet();
    for (int r = 0; r < 10; ++r) b.Number(s, r, 60, r);
    if (c.object.Valid()) s->AddDrawingArea(c.object, c.shows, &b.err);
    ASSERT_EQ(b.Layout(1), 0);
    if (c.first_col == 0)
      EXPECT_EQ(b.Page(1)->first_col, 0);
    else
      EXPECT_GT(b.Page(1)->first_col, 0);
    EXPECT_LE(b.Page(1)->first_col, 60);
  }
  // Down then over: the empty bands between the cells and a low object get no pages.
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  PageInfo info;
  info.left_to_right = false;
  s->SetPageInfo(info);
  b.Number(s, 0, 0, 1);
  b.Number(s, 300, 0, 2);
  s->AddDrawingArea({600, 601, 0, 1}, true, &b.err);
  ASSERT_EQ(b.Layout(1), 0);
  ASSERT_EQ(b.Pages(), 3);
  EXPECT_LE(b.Page(2)->first_row, 300);
  EXPECT_GE(b.Page(2)->last_row, 300);
  EXPECT_LE(b.Page(3)->first_row, 600);
  EXPECT_GE(b.Page(3)->last_row, 601);
  EXPECT_EQ(b.Page(3)->last_col, 1);
}

// Over then down: an object far below the cells widens only the bands it reaches. The bands of
// the cells above it keep their one column and print no empty pages to its right.
TEST(SheetPagination, AWideObjectBelowTheCellsWidensOnlyItsOwnBand) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  for (int r = 0; r < 200; ++r) b.Number(s, r, 0, r);
  s->AddDrawingArea({300, 301, 0, 29}, true, &b.err);
  ASSERT_EQ(b.Layout(1), 0);
  int above = 0, reaching = 0;
  for (int n = 1; n <= b.Pages(); ++n) {
    const _XLS_PAGE* page = b.Page(n);
    if (page->last_row < 200) {
      ++above;
      EXPECT_EQ(page->first_col, 0) << n;
      EXPECT_EQ(page->last_col, 0) << n;
    }
    if (page->first_row <= 300 && page->last_row >= 300) {
      ++reaching;
      EXPECT_LE(page->last_col, 29) << n;
    }
  }
  EXPECT_GE(above, 2);
  EXPECT_GE(reaching, 2);  // the object's band is cut into column groups
}

}  // namespace
}  // namespace zq
