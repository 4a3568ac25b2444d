/*
 * Tests the spreadsheet viewer through its base class, its own methods and the static facade that
 * takes a viewer as argument. The tests start from a viewer with a two-sheet workbook, change
 * options or cells, and read the effect back from the viewer, the facade or the workbook itself.
 * Layout is a job advanced by repeated DoProgress calls; one test replaces the job makers with
 * fakes to see when a layout is made or restarted, another runs the default ones. Sheets are
 * counted from 0 but pages from 1, so page 2 normally shows sheet 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/style/fill_style.h"
#include "sheet/layout/sheet_page.h"
#include "sheet/model/facade.h"
#include "sheet/viewer/xls_viewer.h"

namespace zq {
namespace {

// Viewer with two empty sheets named "One" and "Two". `book` is a plain pointer got from the
// viewer and keeps nothing alive, so it may be used only while `viewer` holds its reference.
struct Viewer {
  Viewer() {
    viewer = _XLS_VIEWER::New(nullptr, &err);
    EXPECT_EQ(err, 0);
    book = viewer->Workbook();
    for (const char16_t* name : {u"One", u"Two"}) {
      Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
      const std::u16string n(name);
      entry->name = _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(n.data()), n.size()}, &err);
      _X_SHEET_INFO* e = entry.get();
      book->AddSheetEntry(std::move(entry), &err);
      book->NewSheet(e, 0, &err);
    }
  }
  int err = 0;
  Ref<_XLS_VIEWER> viewer;
  _X_WORKBOOK* book = nullptr;
};

TEST(XlsViewer, AnswersTheHostFromItsWorkbook) {
  Viewer v;
  _VIEWER* base = v.viewer.get();
  EXPECT_EQ(base->ViewerType(), VIEWER_TYPE_XLS);
  ASSERT_EQ(base->Workbook(), v.book);
  EXPECT_EQ(base->GetSheetCount(), 2);
  uint16_t name[8];
  EXPECT_EQ(base->GetSheetName(1, name, nullptr), 3);
  EXPECT_EQ(std::u16string(name, name + 3), u"Two");
  v.book->SheetAt(0)->AddCell(1, XlsCell::Number(2, -1, 42), &v.err);
  uint16_t text[8];
  // The column comes before the row here, the reverse of AddCell: 2, 1 is the cell just added to
  // row 1, column 2. Without a buffer the call still answers the length of "42".
  EXPECT_EQ(base->GetCellString(0, 2, 1, nullptr, 0), 2);
  // Three units are just enough for the two digits and a terminator; the answer counts the digits
  // only.
  EXPECT_EQ(base->GetCellString(0, 2, 1, text, 3), 2);
  EXPECT_EQ(base->GetCellString(5, 0, 0, text, 8), _X_WORKBOOK::kNoSheet);
  // The palette behind the device's colour table is the workbook's.
  v.book->NewColorPalette(&v.err);
  v.book->SetColorPalette(10, 0x010203);
  ASSERT_TRUE(base->getIndexColor());
  EXPECT_EQ(base->getIndexColor()->XlsIndexColor(10), 0x010203);
  base->SetSheetViewMode(1);
  EXPECT_EQ(base->SheetViewMode(), 1);
}

TEST(XlsViewer, OptionsAndPerSheetPageSettings) {
  Viewer v;
  _XLS_VIEWER* x = v.viewer.get();
  // Modes 0 and 1 read back unchanged. 2 reads back as 3, and so does 7, which is outside the
  // range of modes.
  struct {
    int mode, headings;
  } modes[] = {{0, 0}, {1, 1}, {2, 3}, {7, 3}};
  for (const auto& m : modes) {
    x->SetRowColHeader(m.mode);
    x->SetGridLines(m.mode);
    EXPECT_EQ(_X_Func::RowColHeader(x), m.headings);
    EXPECT_EQ(_X_Func::GridLines(x), m.headings);
  }
  x->SetScrollOption(false);
  EXPECT_FALSE(_X_Func::ScrollOption(x));
  int err = 0;
  x->SetPageFit(1, true, &err);
  EXPECT_EQ(err, 0);
  x->SetUserPageInfo(-1, true, &err);
  EXPECT_FALSE(v.book->SheetAt(0)->FitToPage());
  EXPECT_TRUE(v.book->SheetAt(1)->FitToPage());
  x->SetPageSize(-1, 2100, 2970, false, &err);
  EXPECT_TRUE(v.book->SheetAt(0)->PaperLandscape());
  // The workbook has sheets 0 and 1, so 2 is the first index past the end.
  x->SetPageScale(2, 1.0, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  // The facade answers neutrally for viewers without a workbook.
  EXPECT_EQ(_X_Func::RowPixeltoViewerPixel(nullptr, 300, 10000), 300);
  // The last argument is the zoom, with 10000 for 100 %. At full zoom a row height is scaled by
  // 600 / 1500, so 300 gives 120; the column below is at 50 %, which halves its 600 to 300, so
  // 3200 gives 300.
  EXPECT_EQ(_X_Func::RowPixeltoViewerPixel(x, 300, 10000), 300 * 600 / 1500);
  EXPECT_EQ(_X_Func::ColWidthtoViewerPixel(x, 3200, 5000), 3200 * 300 / 3200);
  EXPECT_EQ(_X_Func::FindXFStyle(nullptr, 0), nullptr);
  EXPECT_TRUE(_X_Func::IsUsePrintArea(nullptr));
  EXPECT_EQ(_X_Func::GetSheet(x, 1), v.book->SheetAt(1));
  EXPECT_EQ(_X_Func::ThemeColor(x, ThemeRef{}), -1);
}

// The facade's answers for a spreadsheet viewer and for no viewer, by the units it documents.
TEST(XlsViewer, FacadeConvertsAndForwardsForItsViewer) {
  Viewer v;
  _XLS_VIEWER* x = v.viewer.get();
  // Worked values: row 255 * 600 / 1500 = 102, and with 300 for 50 % it is 51; column 2240 * 600 /
  // 3200 = 420. At zoom 1 the exact width would be about 1.2, but 0 is expected, which fits a
  // factor of 600 * 1 / 10000 cut to 0 before it is multiplied. A4 height is 16837 * 600 / 1440 =
  // 7015 in whole numbers, and an unknown paper number gets the A4 width.
  struct {
    const char* what;
    // `got` is computed while the table is being built, so the calls have all run before the loop
    // compares the first pair.
    int got, want;
  } cases[] = {
      {"row 255 at 100 %", _X_Func::RowPixeltoViewerPixel(x, 255, 10000), 102},
      {"row 255 at 50 %", _X_Func::RowPixeltoViewerPixel(x, 255, 5000), 51},
      {"default column", _X_Func::ColWidthtoViewerPixel(x, 2240, 10000), 420},
      {"column at zoom 1", _X_Func::ColWidthtoViewerPixel(x, 65535, 1), 0},
      {"thin border", _X_Func::BorderWidth(x, BORDER_THIN, false), 1},
      {"thick border in page view", _X_Func::BorderWidth(x, BORDER_THICK, true), 12},
      {"border without a viewer", _X_Func::BorderWidth(nullptr, BORDER_THICK, true), 1},
      {"A4 width", _X_Func::PaperSize_Width(x, 9), 4960},
      {"A4 height", _X_Func::PaperSize_Height(x, 9), 16837 * 600 / 1440},
      {"unknown paper", _X_Func::PaperSize_Width(x, 500), 4960},
      {"paper without a viewer", _X_Func::PaperSize_Width(nullptr, 9), 0},
      {"document pixels", _X_Func::DocPixeltoViewerPixel(x, 1400), 600},
      {"document pixels without a viewer", _X_Func::DocPixeltoViewerPixel(nullptr, 1400), 0},
      {"line height", _X_Func::LineHeight(x, 250), 250},
      {"supporting books", _X_Func::SBookCount(x), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  // Binary formulas carry their external-sheet entries: a name finds none, with status 0.
  int err = 77;
  const uint16_t two[] = {'T', 'w', 'o'};
  EXPECT_EQ(_X_Func::GetXti(x, two, 3, &err), -1);
  EXPECT_EQ(err, 0);
  const std::span<const uint16_t> name = _X_Func::SheetName(x, 1);
  EXPECT_EQ(std::u16string(name.begin(), name.end()), u"Two");
  // Index 2 is past the last sheet and gives an empty span, not a failure.
  EXPECT_TRUE(_X_Func::SheetName(x, 2).empty());
  _X_Func::Set_Header_ColWidth(x, 77);
  _X_Func::Set_Header_RowHeight(x, 33);
  EXPECT_EQ(v.book->Settings().header_col_width, 77);
  EXPECT_EQ(v.book->Settings().header_row_height, 33);
  EXPECT_EQ(_X_Func::MSViewer(x), x);
  EXPECT_EQ(_X_Func::NowValue(x), v.book->OpeningTime());

  // A cell read inside the query bracket, on the bracket's sheet.
  v.book->SheetAt(1)->AddCell(3, XlsCell::Number(4, -1, 42), &v.err);
  _X_Func::QueryStringBegin(x, v.book->SheetAt(1));
  FormulaValue value;
  // -1 names no sheet, so the one given to QueryStringBegin has to be used. Sheet 0 has no cells
  // in this test, so 42 can come only from sheet 1.
  _X_Func::QueryCellValue(x, -1, 3, 4, &value, &err);
  _X_Func::QueryStringEnd(x);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(value.type, FormulaValue::kNumber);
  EXPECT_EQ(value.number, 42);

  // Drawing services need a viewer that has them.
  err = 0;
  _X_Func::SetBorderPalette(nullptr, nullptr, BORDER_THIN, 0, 1, &err);
  EXPECT_EQ(err, ERR_FAILED);
  err = 0;
  EXPECT_EQ(_X_Func::SetLinePalette(nullptr, nullptr, 1, 1, 0, 0, &err), 0);
  EXPECT_EQ(err, ERR_FAILED);
  err = 0;
  _X_Func::DrawVertUnderLine(nullptr, nullptr, 0, 0, 10, 1, 1, 0, 0, &err);
  EXPECT_EQ(err, ERR_FAILED);
  err = 0;
  _X_Func::QueryCellValue(nullptr, -1, 0, 0, &value, &err);
  EXPECT_EQ(err, ERR_FAILED);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(XlsViewer, FoundCellsAreFramedInSheetViewOnly) {
  Viewer v;
  _XLS_VIEWER* x = v.viewer.get();
  _Xls_Sheet* s = v.book->SheetAt(1);
  // First and last row, then first and last column, both ends included: rows 2 to 3 and columns 1
  // to 2.
  s->AddMergeCells({2, 3, 1, 2}, &v.err);
  int err = 0;
  x->SetSheetViewMode(1);
  x->CreateFindProgress(&err);
  EXPECT_EQ(err, ERR_FAILED);
  // The same match is reported again after the switch to sheet view, where it succeeds, so the
  // refusal here is due to the view mode alone.
  x->OnMatch({1, 2, 1}, &err);
  EXPECT_EQ(err, ERR_FAILED);
  x->SetSheetViewMode(0);
  x->CreateFindProgress(&err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(x->FindJob());
  x->OnMatch({1, 2, 1}, &err);
  ASSERT_EQ(err, 0);
  const int* r = x->FindRect();
  // The rectangle is left, top, right, bottom. Its left edge is the width of the columns before
  // the cell (0 to 0) and its top the height of the rows before it (0 to 1).
  EXPECT_EQ(r[0], s->ColWidth(0, 0, 10000));
  EXPECT_EQ(r[1], s->RowHeight(0, 1, 10000));
  EXPECT_EQ(r[2] - r[0], s->ColWidth(1, 2, 10000));  // the whole merged area
  EXPECT_EQ(r[3] - r[1], s->RowHeight(2, 3, 10000));
  EXPECT_EQ(x->FindBlock().sheet, 1);
  x->CleanFindBlock();
  // A left edge of -1 means that no cell is framed.
  EXPECT_EQ(x->FindRect()[0], -1);
  EXPECT_EQ(v.book->SheetOfViewPage(2), 1);
  EXPECT_EQ(v.book->ViewPageOfSheet(1), 2);
  // Hidden sheets take no view page: with sheet 0 hidden, sheet 1 moves up from page 2 to page 1,
  // and sheet 0 answers -1.
  v.book->SheetEntry(0)->hidden = 1;
  EXPECT_EQ(v.book->SheetOfViewPage(1), 1);
  EXPECT_EQ(v.book->ViewPageOfSheet(0), -1);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(XlsViewer, HeadingsAndGridlinesAsTheOptionsAndTheSheetSay) {
  Viewer v;
  _XLS_VIEWER* x = v.viewer.get();
  _Xls_Sheet* s = v.book->SheetAt(0);
  // Modes 0 and 1 override the sheet. In mode 2 a window that says 0 or 1 decides, even against
  // the print option: window 0 with printed 1 stays hidden. The print option counts only if the
  // window is undecided or there is none.
  struct {
    int mode;         // the host's setting: 0 hidden, 1 shown, 2 as the sheet says
    int window;       // the sheet's window: 0, 1, 2 undecided, -1 none
    uint8_t printed;  // the sheet's print option
    bool shown;
  } cases[] = {{0, 1, 1, false}, {1, 0, 0, true},  {2, 1, 0, true},  {2, 0, 1, false},
               {2, 2, 1, true},  {2, 2, 0, false}, {2, -1, 1, true}, {2, -1, 0, false}};
  for (const auto& c : cases) {
    // A new workbook for each row of the table, since a window set by an earlier row would still
    // be there for the rows with -1, which need a sheet without one.
    Viewer fresh;
    _Xls_Sheet* sheet = fresh.book->SheetAt(0);
    fresh.viewer->SetRowColHeader(c.mode);
    fresh.viewer->SetGridLines(c.mode);
    if (c.window >= 0) {
      WindowInfo w;
      w.show_headings = w.show_grid = static_cast<uint8_t>(c.window);
      sheet->SetWindowInfo(w);
    }
    sheet->print_headings = sheet->print_grid = c.printed;
    EXPECT_EQ(fresh.book->ShowHeadings(sheet), c.shown) << c.mode << " " << c.window << " " << int{c.printed};
    EXPECT_EQ(fresh.book->ShowGrid(sheet), c.shown) << c.mode << " " << c.window << " " << int{c.printed};
  }
  // The band does not follow the width the last drawing gave it: four digits for a short sheet.
  v.book->Settings().header_col_width = 300;
  x->SetRowColHeader(1);
  EXPECT_EQ(v.book->ViewSheetWidth(s), s->SheetWidth() + v.book->ColPixel(4 * 256, 10000));
  x->SetRowColHeader(0);
  EXPECT_EQ(v.book->ViewSheetWidth(s), s->SheetWidth());
  // Free scrolling (the default) and page view keep the host's distance.
  EXPECT_EQ(x->Scroll_HSpace(0, 0, 17, 3), 17);
  x->SetScrollOption(false);
  x->SetSheetViewMode(1);
  EXPECT_EQ(x->Scroll_VSpace(0, 0, 17, 48), 17);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Layout job that needs three steps: the first two answer ERR_CONTINUE, the third and later ones
// ERR_OK.
class FakeLayout final : public _ALIGN_PROGRESS {
 public:
  void DoProgress(int* err) override { *err = ++steps < 3 ? ERR_CONTINUE : ERR_OK; }
  int steps = 0;
};

// Job makers that note the sheet they were called for. They are passed as plain function pointers
// with no object to write to, so the lists are static and shared by the whole test program; a test
// has to clear them first.
struct Jobs {
  static Ref<_ALIGN_PROGRESS> Layout(void* app, _VIEWER* viewer, int print_sheet, int* err) {
    made.push_back(print_sheet);
    Ref<FakeLayout> job = Make<FakeLayout>(app, err, viewer);
    // Both references hold the same object for a moment, and `job` lets go on return, so the count
    // has to live in the object itself.
    return Ref<_ALIGN_PROGRESS>(job.get());
  }
  static void Restart(_ALIGN_PROGRESS* job, int print_sheet, int* err) {
    *err = 0;
    restarted.push_back(print_sheet);
    // The cast is valid because Layout makes nothing but FakeLayout jobs. Without the reset the
    // job would report itself done on its first step after a restart.
    static_cast<FakeLayout*>(job)->steps = 0;
    job->Start();
  }
  static inline std::vector<int> made, restarted;
};

TEST(XlsViewer, LayoutRunsThroughThePagePackagesJobs) {
  Viewer v;
  _XLS_VIEWER* x = v.viewer.get();
  int err = 0;
  Jobs::made.clear();
  Jobs::restarted.clear();
  x->SetJobMakers({&Jobs::Layout, &Jobs::Restart, nullptr});
  x->AlignStart(&err);
  ASSERT_EQ(err, 0);
  // -1 asks for a layout of all sheets, an index for that sheet alone.
  EXPECT_EQ(Jobs::made, std::vector<int>{-1});
  EXPECT_TRUE(x->IsAligning());
  // Six tries leave room for the three steps of the fake and still end the loop if the viewer
  // never gets done.
  for (int i = 0; i < 6 && !x->IsAlignDone(); ++i) x->DoProgress(&err);
  EXPECT_TRUE(x->IsAlignDone());
  x->AlignStart(&err);  // running or done, not interrupted: nothing new
  EXPECT_TRUE(Jobs::restarted.empty());

  // Printing one sheet: its file page setup, that sheet alone, then all sheets again.
  x->SetUserPageInfo(-1, true, &err);
  x->SheetPrint(5, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  x->SheetPrint(1, &err);
  ASSERT_EQ(err, 0);
  // A single entry also shows that the refused SheetPrint(5) did not restart the layout.
  EXPECT_EQ(Jobs::restarted, std::vector<int>{1});
  // SheetPrint drops the user's page settings for the printed sheet only; sheet 0 keeps those set
  // through -1 above.
  EXPECT_FALSE(v.book->SheetAt(1)->UsesUserPageInfo());
  EXPECT_TRUE(v.book->SheetAt(0)->UsesUserPageInfo());
  EXPECT_FALSE(x->IsAlignDone());
  // Already back at -1 when SheetPrint returns, although the job restarted for sheet 1 has not
  // finished.
  EXPECT_EQ(v.book->Settings().print_sheet, -1);
  // A new view mode lays everything out again.
  x->SetSheetViewMode(1);
  EXPECT_EQ(Jobs::restarted, (std::vector<int>{1, -1}));
  // Setting the mode that is already in force must not restart the layout, so the count stays at
  // two.
  x->SetSheetViewMode(1);
  EXPECT_EQ(Jobs::restarted.size(), 2u);
  Ref<_DRAW_PROGRESS> none = x->Create_DrawProgress(&err);
  EXPECT_EQ(err, ERR_FAILED);  // these makers draw nothing
  x->SetJobMakers({});
  x->StopAligning(&err);
  // Needs a viewer that has never been laid out: the first one already got its job from the fake
  // maker, while this one has to ask for a job that nobody can make.
  Viewer fresh;
  fresh.viewer->SetJobMakers({});
  fresh.viewer->AlignStart(&err);
  EXPECT_EQ(err, ERR_FAILED);  // without a page package nothing is laid out
}

TEST(XlsViewer, LaysOutWithThePagePackageByDefault) {
  Viewer v;
  _XLS_VIEWER* x = v.viewer.get();
  v.book->SheetAt(0)->AddCell(0, XlsCell::Number(0, -1, 1), &v.err);
  // Nothing is being loaded in this test, so the sheets are marked complete by hand before layout
  // starts.
  for (int i = 0; i < 2; ++i) v.book->SheetAt(i)->SetComplete();
  int err = 0;
  x->AlignStart(&err);
  ASSERT_EQ(err, 0);
  // The cap only bounds the loop. A layout still running after it is accepted below, but the page
  // count has to be right by then.
  for (int i = 0; i < 200 && !x->IsAlignDone(); ++i) x->DoProgress(&err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(x->IsAligning() || x->IsAlignDone()) << x->PageCount();
  EXPECT_EQ(x->PageCount(), 2);  // sheet view: one page per visible sheet
  Ref<_DRAW_PROGRESS> job = x->Create_DrawProgress(&err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(job);
}

TEST(XlsViewer, FirstTextAndSheetNameOfAPage) {
  Viewer v;
  _XLS_VIEWER* x = v.viewer.get();
  _Xls_Sheet* s = v.book->SheetAt(1);
  auto text = [&](int row, int col, const std::u16string& t) {
    s->AddCell(
        row,
        XlsCell::Text(
            col, -1,
            v.book->AddString(
                _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(t.data()), t.size()}, &v.err),
                &v.err)),
        &v.err);
  };
  // These cells surround the page added below: "Outside" lies above and to the right of it, "Left"
  // one column before it. The number 7 is inside and comes before "Total", but is not a text, so
  // "Total" is the first text of page 2.
  text(1, 5, u"Outside");
  text(3, 2, u"Total");
  text(3, 1, u"Left");
  s->AddCell(2, XlsCell::Number(2, -1, 7), &v.err);
  // Page 1 shows the first sheet, page 2 rows 3-10 and columns C-E of the second.
  for (int i = 0; i < 2; ++i) {
    Owned<_XLS_PAGE_PRINT> page = _XLS_PAGE_PRINT::New(nullptr, v.book->SheetAt(i), 2, 2, &v.err);
    // Last row and column belong to the page and count from 0, so 9 is row 10 and 4 is column E.
    page->last_row = 9;
    page->last_col = 4;
    x->AddPage(std::move(page), &v.err);
  }
  ASSERT_EQ(v.err, 0);
  uint16_t buffer[8];
  int err = 0;
  // One unit has room for the terminator only, so the call is refused instead of giving an empty
  // text.
  EXPECT_EQ(x->CapturePageFirstLine(2, buffer, 1, &err), 0);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  // Of "Total" only "To" fits beside the terminator. The comparison below covers three units, to
  // check that the terminator was written.
  EXPECT_EQ(x->CapturePageFirstLine(2, buffer, 3, &err), 2);
  EXPECT_EQ(std::u16string(buffer, buffer + 3), std::u16string(u"To\0", 3));
  // There are two pages. A page past the end gives length 0 and an empty string, so the buffer
  // does not keep the earlier text.
  EXPECT_EQ(x->CapturePageFirstLine(3, buffer, 8, &err), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(x->GetPageSheetName(2, buffer), 3);
  EXPECT_EQ(std::u16string(buffer, buffer + 3), u"Two");
  EXPECT_EQ(x->GetPageSheetName(4, buffer), 0);

  // A formula above "Total" whose result is a text counts once it has been evaluated.
  constexpr int kUpper = 113;
  // The formula is attached to this cell, whose number 0 is what the page sees until it is
  // evaluated. Row 2, column 3 is inside the page and above "Total".
  s->AddCell(2, XlsCell::Number(3, -1, 0), &v.err);
  Ref<_XLS_EXPRESSIONS> f = _XLS_EXPRESSIONS::New(nullptr, &v.err);
  const std::u16string ab = u"ab";
  // Tokens are in postfix order: the argument "ab" has to be added before the function that takes
  // it.
  f->AddFormula(
      FormulaToken::Str(_STRING::New(nullptr, reinterpret_cast<const uint16_t*>(ab.data()), 2, &v.err)),
      &v.err);
  f->AddFormula(FormulaToken::Func(PTG_CLASS_VALUE, kUpper), &v.err);
  s->SetFormula(2, 3, std::move(f), &v.err);
  ASSERT_EQ(v.err, 0);
  // 5 is the length of "Total": attaching a formula does not compute it.
  EXPECT_EQ(x->CapturePageFirstLine(2, buffer, 8, &err), 5);  // a number until evaluated
  v.book->Evaluate(s, 2, 3, &v.err);
  ASSERT_EQ(v.err, 0);
  EXPECT_EQ(x->CapturePageFirstLine(2, buffer, 8, &err), 2);
  EXPECT_EQ(std::u16string(buffer, buffer + 2), u"AB");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Sheet view: a page's sheet measures with its heading band, as wide as the digits of the last
// row reached (four at least) and one default row high; page view answers 0. Thumbnails come
// from printed pages and from chart sheets only.
TEST(XlsViewer, SheetViewSizesAndThumbnails) {
  Viewer v;
  _XLS_VIEWER* x = v.viewer.get();
  _Xls_Sheet* s = v.book->SheetAt(0);
  s->print_headings = 1;
  v.book->Settings().options = 0x133;
  x->SetSheetViewMode(0);
  x->AddPage(_XLS_PAGE_SHEET::New(nullptr, s, &v.err), &v.err);
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &v.err);
  _X_SHEET_INFO* e = entry.get();
  v.book->AddSheetEntry(std::move(entry), &v.err);
  _Xls_Sheet* chart = v.book->NewSheet(e, _Xls_Sheet::kChartSheet, &v.err).get();
  x->AddPage(_XLS_PAGE_SHEET::New(nullptr, chart, &v.err), &v.err);
  ASSERT_EQ(v.err, 0);
  // 50 has two digits but gets the minimum of four, while 120000 needs six. Both cases use the
  // same sheet, and the cell added for one stays there, so the row counts have to rise.
  const struct { int rows, digits; } cases[] = {{50, 4}, {120000, 6}};
  for (const auto& c : cases) {
    s->SetCellSize(0, c.rows, 0, 3, &v.err);
    s->AddCell(c.rows - 1, XlsCell::Number(2, -1, 1), &v.err);
    ASSERT_EQ(v.err, 0);
    EXPECT_EQ(x->SheetWidth(1), s->SheetWidth() + v.book->ColPixel(c.digits * 256, 10000)) << c.rows;
    EXPECT_EQ(x->SheetHeight(1), s->SheetHeight() + v.book->RowPixel(270, 10000)) << c.rows;
  }
  v.book->Settings().options = 0x130;  // headings hidden
  EXPECT_EQ(x->SheetWidth(1), s->SheetWidth());
  EXPECT_EQ(x->SheetWidth(9), 0);
  EXPECT_FALSE(x->IsThumbnailable(1));
  EXPECT_TRUE(x->IsThumbnailable(2));
  x->SetSheetViewMode(1);
  EXPECT_EQ(x->SheetWidth(1), 0);
  // No page was added since the checks above; the new view mode alone turns this answer for page 1
  // from no to yes.
  EXPECT_TRUE(x->IsThumbnailable(1));
}

// Shaded fills paint whatever their filled bits say; a preset pattern paints unless it is the
// empty one; other fills by their filled bits.
TEST(XlsViewer, WhichFillsPaint) {
  Viewer v;
  // The shaded fills and preset pattern 5 paint with no bits set, while kPatternNone stays empty
  // in spite of 0x10. For solid fills the bit 0x10 makes the difference; 0x00100000, the same bit
  // in the upper half, does not count as filled.
  const struct {
    int type, pattern, booleans;
    bool null;
  } cases[] = {
      {FILL_SHADE_FIRST, 1, 0, false},    {FILL_SHADE_LAST, 1, 0, false},
      {FILL_PRESET_PATTERN, 5, 0, false}, {FILL_PRESET_PATTERN, kPatternNone, 0x10, true},
      {FILL_SOLID, 1, 0x00100000, true},  {FILL_SOLID, 1, 0x10, false},
      {FILL_PATTERN, 1, 0x02, false},
  };
  for (const auto& c : cases) {
    Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(nullptr, &v.err);
    fill->fill_type = c.type;
    fill->pattern = c.pattern;
    fill->booleans = c.booleans;
    EXPECT_EQ(fill->IsNull(v.viewer.get()), c.null) << c.type << " " << c.pattern;
  }
}

}  // namespace
}  // namespace zq
