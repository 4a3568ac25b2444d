#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/platform/memory.h"
#include "sheet/model/facade.h"
#include "sheet/model/workbook.h"

namespace zq {
namespace {

std::u16string U(std::span<const uint16_t> s) { return std::u16string(s.begin(), s.end()); }

Ref<_X_STRING> XS(const std::u16string& text) {
  int err = 0;
  return _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(text.data()), text.size()}, &err);
}

struct Book {
  Book() {
    book = _X_WORKBOOK::New(nullptr, nullptr, WorkbookFormat::Xls(), &err);
    EXPECT_EQ(err, 0);
  }
  _Xls_Sheet* AddSheet(const std::u16string& name, int kind = 0) {
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    entry->name = XS(name);
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    return book->NewSheet(e, kind, &err).get();
  }
  uint32_t Str(const std::u16string& text) { return book->AddString(XS(text), &err); }
  /// The host's two calls: the length first, then the text with room for a terminator.
  std::u16string CellText(int sheet, int row, int col) {
    const int n = book->GetCellString(sheet, col, row, nullptr, 0);
    if (n < 0) return u"<" + std::u16string(1, static_cast<char16_t>('0' - n)) + u">";
    std::vector<uint16_t> buffer(static_cast<size_t>(n) + 1, 0xFFFF);
    EXPECT_EQ(book->GetCellString(sheet, col, row, buffer.data(), n + 1), n);
    EXPECT_EQ(buffer[static_cast<size_t>(n)], 0xFFFF);
    return std::u16string(buffer.begin(), buffer.begin() + n);
  }
  int err = 0;
  Owned<_X_WORKBOOK> book;
};

TEST(SheetModel, CellsKeepColumnOrderAndLaterCellsReplaceEarlierOnes) {
  Book b;
  _Xls_Sheet* s = b.AddSheet(u"A");
  for (int col : {5, 1, 9, 3}) s->AddCell(2, XlsCell::Number(col, -1, col * 10.0), &b.err);
  s->AddCell(2, XlsCell::Text(5, 3, b.Str(u"five")), &b.err);
  ASSERT_EQ(b.err, 0);
  std::vector<int> cols;
  for (const XlsCell& c : s->FindRow(2)->Cells()) cols.push_back(c.col);
  EXPECT_EQ(cols, (std::vector<int>{1, 3, 5, 9}));
  const XlsCell* five = s->FindCell(2, 5);
  ASSERT_TRUE(five);
  EXPECT_EQ(five->kind, CELL_TEXT);
  EXPECT_EQ(five->Xf(), 3);
  EXPECT_FALSE(s->FindCell(2, 4));
  EXPECT_FALSE(s->FindCell(3, 5));
  EXPECT_EQ(b.CellText(0, 2, 5), u"five");
}

TEST(SheetModel, UsedRangeIsLastRowAndColumnPlusOne) {
  Book b;
  _Xls_Sheet* s = b.AddSheet(u"A");
  // A dimension that announces 70,000 rows is not trusted; cells decide.
  s->SetCellSize(0, 70000, 0, 4, &b.err);
  EXPECT_EQ(s->RowBound(), 1);
  s->AddCell(14999, XlsCell::Number(299, -1, 1), &b.err);
  s->AddCell(20, XlsCell::Number(2, -1, 1), &b.err);
  EXPECT_EQ(s->RowBound(), 15000);
  EXPECT_EQ(s->ColBound(), 300);
  // Rows made without cells count too.
  s->GetRow(15010, &b.err);
  EXPECT_EQ(s->RowBound(), 15011);
  int err = 0;
  s->SetCellSize(5, 2, 0, 1, &err);
  EXPECT_EQ(err, ERR_FAILED);
  s->GetRow(kMaxSheetRows, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  err = 0;
  EXPECT_FALSE(s->AddCell(3, XlsCell::Number(kMaxSheetCols + 4, -1, 1), &err));
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  EXPECT_EQ(s->ColBound(), 300);
  // A workbook with 16,384 columns announces them all: the used range is not cut at 10,000.
  s->SetCellSize(0, 1, 0, 12000, &err);
  EXPECT_EQ(s->ColBound(), 12000);
  s->SetCellSize(0, 1, 0, 20000, &err);
  EXPECT_EQ(s->ColBound(), kMaxSheetCols);
}

TEST(SheetModel, SizesMatchARowByRowSum) {
  Book b;
  _Xls_Sheet* s = b.AddSheet(u"A");
  struct RowSpec {
    int row, height;
    bool hidden;
  };
  const RowSpec rows[] = {
      {3, 500, false}, {1, 100, false}, {7, 300, true}, {40, -1, false}, {12, 1000, false}};
  for (const RowSpec& r : rows) {
    _XLS_ROW* row = s->GetRow(r.row, &b.err);
    row->height = r.height;
    row->hidden = r.hidden;
    // Layout may read sizes between rows.
    EXPECT_GT(s->RowHeight(0, 50, 10000), 0);
  }
  s->AddColInfo({2, 4, 5120, -1, 0}, &b.err);
  s->AddColInfo({6, 6, 9000, -1, 1}, &b.err);
  s->AddColInfo({3, 3, 256, -1, 0}, &b.err);  // cuts the first range in two
  ASSERT_EQ(b.err, 0);
  for (int zoom : {10000, 7300, 2500}) {
    int64_t top = 0;
    for (int r = 0; r <= 50; ++r) {
      EXPECT_EQ(s->RowHeight(0, r - 1, zoom), top) << "row " << r << " zoom " << zoom;
      const int h = s->RowPixel(r, zoom);
      if (h > 0) {
        EXPECT_EQ(s->RowAt(top, zoom), r);
      }
      top += h;
    }
    int64_t left = 0;
    for (int c = 0; c <= 10; ++c) {
      EXPECT_EQ(s->ColWidth(0, c - 1, zoom), left) << "col " << c << " zoom " << zoom;
      left += s->ColPixel(c, zoom);
    }
  }
  EXPECT_EQ(s->RowPixel(7, 10000), 0);
  EXPECT_EQ(s->RowPixel(2, 10000), 270 * 600 / 1500);
  EXPECT_EQ(s->ColPixel(3, 10000), 256 * 600 / 3200);
  EXPECT_EQ(s->ColPixel(2, 10000), 5120 * 600 / 3200);
  EXPECT_EQ(s->ColPixel(6, 10000), 0);
  EXPECT_EQ(s->ColPixel(5, 10000), 2240 * 600 / 3200);
  // Defaults changed after sizes were summed count from then on.
  const int64_t before = s->ColWidth(0, 20, 10000);
  s->SetDefaultColWidth(4480);
  EXPECT_EQ(s->ColWidth(0, 20, 10000) - before, 17 * (4480 * 600 / 3200 - 2240 * 600 / 3200));
  s->SetDefaultRowHeight(1, 540);
  EXPECT_EQ(s->RowHeight(51, 60, 10000), 10 * (540 * 600 / 1500));
}

TEST(SheetModel, ScrollSnapsToVisibleColumnBoundaries) {
  Book b;
  _Xls_Sheet* s = b.AddSheet(u"A");
  s->AddColInfo({1, 3, 3200, -1, 1}, &b.err);  // hidden
  const int w = s->ColPixel(0, 10000);         // 420
  // From the left edge, 10 units forward skips the hidden run and ends at column 4's edge.
  EXPECT_EQ(s->Scroll_HSpace(0, 10, 3), w);
  EXPECT_EQ(s->Scroll_HSpace(w, 10, 3), w);
  EXPECT_EQ(s->Scroll_HSpace(w * 2, 10, 1), w);
  EXPECT_EQ(s->Scroll_HSpace(w, 10, 7), 0);
  const int h = s->RowPixel(0, 10000);
  EXPECT_EQ(s->Scroll_VSpace(0, 1, 48), h);
  EXPECT_EQ(s->Scroll_VSpace(h * 3, h + 1, 16), h * 2);
}

TEST(SheetModel, FormattedBlanksCountAsUsed) {
  Book b;
  _X_WORKBOOK* book = b.book.get();
  auto xf = [&](int id, int pattern, int bottom, int diagonal) {
    Ref<_X_XF_STYLE> x = _X_XF_STYLE::New(nullptr, &b.err);
    x->id = id;
    Ref<_X_FILL_97> fill = _X_FILL_97::New(nullptr, &b.err);
    fill->pattern = pattern;
    x->fill = book->AddXFill(std::move(fill), &b.err);
    Ref<_X_BORDERS_7> set = _X_BORDERS_7::New(nullptr, &b.err);
    set->lines[_X_BORDERS_7::kBottom] =
        book->InternBorderLine(_X_BORDER_STYLE::New(nullptr, bottom, 8, &b.err), &b.err);
    set->lines[_X_BORDERS_7::kDiagonal] =
        book->InternBorderLine(_X_BORDER_STYLE::New(nullptr, diagonal, 8, &b.err), &b.err);
    x->borders = book->AddXBorder(std::move(set), &b.err);
    book->AddXF(std::move(x), &b.err);
  };
  xf(15, 0, 0, 0);
  xf(16, 1, 0, 0);
  xf(17, 0, BORDER_THIN, 0);
  xf(18, 0, 0, BORDER_THIN);  // a diagonal alone does not count
  _Xls_Sheet* s = b.AddSheet(u"A");
  s->AddColInfo({4, 4, 2240, 16, 0}, &b.err);
  struct Case {
    int col, xf;
    bool empty;
  } cases[] = {{0, 15, true}, {1, 16, false}, {2, 17, false}, {3, 18, true}, {4, -1, false}, {5, -1, true}};
  for (const Case& c : cases) s->AddCell(0, XlsCell::Blank(c.col, c.xf), &b.err);
  ASSERT_EQ(b.err, 0);
  for (const Case& c : cases) EXPECT_EQ(s->IsEmpty(0, *s->FindCell(0, c.col)), c.empty) << c.col;
  EXPECT_EQ(s->ColMac(*s->FindRow(0)), 5);
  s->FindRow(0)->hidden = 1;
  EXPECT_EQ(s->ColMac(*s->FindRow(0)), 0);

  // A row's own format shows where it has no cell and on cells without a format, ahead of
  // the column's; a row without one leaves the column's.
  _XLS_ROW* row = s->GetRow(3, &b.err);
  row->xf = 17;
  row->has_format = 1;
  s->AddCell(3, XlsCell::Blank(4, -1), &b.err);
  EXPECT_EQ(s->PositionXf(3, 4), 17);
  EXPECT_EQ(s->PositionXf(3, 9), 17);
  EXPECT_FALSE(s->IsEmpty(3, *s->FindCell(3, 4)));
  EXPECT_EQ(s->PositionXf(2, 4), 16);
  EXPECT_EQ(s->PositionXf(2, 9), -1);
  row->has_format = 0;
  EXPECT_EQ(s->PositionXf(3, 4), 16);
}

TEST(SheetModel, HostCellTextIsTheStoredValue) {
  Book b;
  _Xls_Sheet* s = b.AddSheet(u"Data");
  b.AddSheet(u"Other");
  s->AddCell(0, XlsCell::Number(0, 9, 0.5), &b.err);  // whatever its format, General
  s->AddCell(0, XlsCell::Bool(1, -1, true), &b.err);
  s->AddCell(0, XlsCell::Error(2, -1, CELL_ERROR_DIV0), &b.err);
  s->AddCell(0, XlsCell::Text(3, -1, b.Str(u"abc")), &b.err);
  s->AddCell(0, XlsCell::Blank(4, -1), &b.err);
  struct {
    int sheet, row, col;
    const char16_t* text;
  } cases[] = {{0, 0, 0, u"0.5"}, {0, 0, 3, u"abc"}, {0, 0, 1, u"<5>"}, {0, 0, 2, u"<5>"},
               {0, 0, 4, u"<5>"}, {0, 9, 9, u"<4>"}, {1, 0, 0, u"<4>"}, {2, 0, 0, u"<3>"}};
  for (const auto& c : cases) EXPECT_EQ(b.CellText(c.sheet, c.row, c.col), c.text) << c.row << "," << c.col;
  // Exactly size - 1 units, padded with zeros; the last unit is left alone.
  uint16_t buffer[10];
  std::fill(std::begin(buffer), std::end(buffer), 0xFFFF);
  EXPECT_EQ(b.book->GetCellString(0, 3, 0, buffer, 10), 9);
  EXPECT_EQ(std::u16string(buffer, buffer + 10), std::u16string(u"abc\0\0\0\0\0\0\uFFFF", 10));
  EXPECT_EQ(b.book->GetCellString(0, 3, 0, buffer, 2), 1);
  EXPECT_EQ(buffer[0], 'a');
  uint16_t name[8];
  int kind = -1;
  EXPECT_EQ(b.book->GetSheetName(1, name, &kind), 5);
  EXPECT_EQ(U({name, 5}), u"Other");
  EXPECT_EQ(kind, 0);
  b.book->SheetEntry(1)->hidden = 1;
  b.book->GetSheetName(1, nullptr, &kind);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(b.book->GetSheetName(2, name, &kind), -1);
  EXPECT_EQ(b.book->GetSheetName(-1, name, &kind), -1);  // no sheet is being read yet
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Both formats measure columns alike, so that one workbook saved either way prints alike; the
// default column is 8.43 digits with its padding; a sheet that has no print-headings or
// print-gridlines record prints neither, as its writer shows it.
TEST(SheetModel, FormatDefaultsOfBothWorkbookKinds) {
  const struct {
    WorkbookFormat format;
    int default_width;
  } kinds[] = {{WorkbookFormat::Xls(), 2240}, {WorkbookFormat::Xlsx(), 2340}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.format.viewer_type);
    EXPECT_EQ(k.format.width_divisor, 3200);
    EXPECT_EQ(k.format.sheet.default_col_width, k.default_width);
    EXPECT_EQ(k.format.sheet.print_headings, 0);
    EXPECT_EQ(k.format.sheet.print_grid, 0);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// An .xlsx sheet's default column (8.43 digits, stored with its padding as 9.140625) shows 64
// pixels wide at 96 dpi in its authoring program, 400 document units; the column divisor keeps
// it near that, where a divisor of 2800 would print every .xlsx column a quarter wider.
TEST(SheetModel, XlsxColumnsPrintAsWideAsTheirWriterShowsThem) {
  int err = 0;
  Owned<_X_WORKBOOK> xlsx = _X_WORKBOOK::New(nullptr, nullptr, WorkbookFormat::Xlsx(), &err);
  Owned<_X_WORKBOOK> xls = _X_WORKBOOK::New(nullptr, nullptr, WorkbookFormat::Xls(), &err);
  ASSERT_EQ(err, 0);
  const int width = xlsx->ColPixel(WorkbookFormat::Xlsx().sheet.default_col_width, 10000);
  EXPECT_NEAR(width, 400, 40);
  EXPECT_EQ(xlsx->ColPixel(2560, 10000), xls->ColPixel(2560, 10000));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Margins and other lengths in inches become document units, truncated; a negative, undefined
// or vast length from a file cannot make an unusable one.
TEST(SheetModel, InchesBecomeDocumentUnits) {
  const struct {
    double inches;
    int units;
  } cases[] = {{1.5, 900}, {0.7874, 472}, {0, 0}, {-0.5, 0}, {std::nan(""), 0}, {1e12, 600000}};
  for (const auto& c : cases) EXPECT_EQ(_X_Func::inch_to_ViewerPixel(nullptr, c.inches), c.units) << c.inches;
}

}  // namespace
}  // namespace zq
