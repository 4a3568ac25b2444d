#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "sheet/model/workbook.h"
#include "sheet/viewer/xls_viewer.h"

namespace zq {
namespace {

std::span<const uint16_t> Units(const std::u16string& s) {
  return {reinterpret_cast<const uint16_t*>(s.data()), s.size()};
}

struct Book {
  Book() {
    book = _X_WORKBOOK::New(nullptr, nullptr, WorkbookFormat::Xlsx(), &err);
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    sheet = book->NewSheet(e, 0, &err).get();
  }
  int err = 0;
  Owned<_X_WORKBOOK> book;
  _Xls_Sheet* sheet = nullptr;
};

/// A sheet of a workbook held by its viewer, which answers the paper sizes.
struct ViewerBook {
  ViewerBook() {
    viewer = _XLS_VIEWER::New(nullptr, &err);
    book = viewer->Workbook();
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    sheet = book->NewSheet(e, 0, &err).get();
  }
  int err = 0;
  Ref<_XLS_VIEWER> viewer;
  _X_WORKBOOK* book = nullptr;
  _Xls_Sheet* sheet = nullptr;
};

TEST(TableStyles, NamesToIndexes) {
  struct {
    const char16_t* name;
    int index;
  } cases[] = {{u"TableStyleLight1", 0},   {u"TableStyleLight21", 20},  {u"TableStyleMedium1", 21},
               {u"TableStyleMedium9", 29}, {u"TableStyleMedium28", 48}, {u"TableStyleDark1", 49},
               {u"TableStyleDark11", 59},  {u"TableStyleDark12", -1},   {u"TableStyleLight01", -1},
               {u"TableStyleLight", -1},   {u"TableStyleLight2x", -1},  {u"MyStyle", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(_X_TABLE::StyleIndex(Units(c.name)), c.index) << std::u16string(c.name).size();
}

TEST(TableStyles, RegionsGiveFillsTextAndBorderColours) {
  int err = 0;
  Ref<_X_TABLE> t = _X_TABLE::New(nullptr, &err);
  t->range = {10, 15, 2, 4};  // a header, four data rows, one totals row
  t->row_stripes = 1;
  // Medium9: header accent1, data rows alternate variant 2 and 1 from the first data row.
  t->style = 29;
  const ThemeRef accent1_2{ThemeRef::Accent(1), 2}, accent1_1{ThemeRef::Accent(1), 1},
      accent1_0{ThemeRef::Accent(1), 0};
  EXPECT_EQ(t->Fill(10, 3), accent1_0);
  EXPECT_EQ(t->Fill(11, 3), accent1_2);
  EXPECT_EQ(t->Fill(12, 3), accent1_1);
  EXPECT_EQ(t->Fill(13, 2), accent1_2);
  EXPECT_EQ(t->TextColor(10, 3), (ThemeRef{ThemeRef::kLt1, 0}));
  EXPECT_EQ(t->TextColor(11, 3), (ThemeRef{ThemeRef::kDk1, 0}));
  // Light9 fills the header only.
  t->style = 8;
  EXPECT_EQ(t->Fill(10, 2), accent1_0);
  EXPECT_TRUE(t->Fill(11, 2).None());
  EXPECT_TRUE(t->Fill(12, 2).None());
  // Dark1 with a totals row: only the last row takes the totals fill.
  t->style = 49;
  t->totals_shown = 1;
  EXPECT_EQ(t->Fill(15, 3), (ThemeRef{ThemeRef::kDk1, 4}));
  EXPECT_EQ(t->Fill(14, 3), (ThemeRef{ThemeRef::kDk1, 1}));
  EXPECT_EQ(t->Fill(13, 3), (ThemeRef{ThemeRef::kDk1, 3}));
  // Borders: dk1 on the outline whatever the style, the style's colour inside.
  EXPECT_EQ(t->BorderColor(12, 2, 0), (ThemeRef{ThemeRef::kDk1, 0}));
  EXPECT_EQ(t->BorderColor(12, 3, 0), (ThemeRef{ThemeRef::kLt1, 0}));
  int dxf = 0, edge = 0;
  // The table's own lines come from its differential formats.
  Book b;
  Ref<_X_XF_STYLE> header = _X_XF_STYLE::New(nullptr, &err);
  header->id = 7;
  _X_XF_STYLE* header_dxf = header.get();
  b.book->AddDXF(std::move(header), &err);
  EXPECT_EQ(b.book->FindDXF(7), header_dxf);
  EXPECT_EQ(b.book->FindDXF(-1), nullptr);
  EXPECT_EQ(b.book->FindDXF(8), nullptr);
  t->header_border_dxf = 7;
  t->totals_border_dxf = 8;
  EXPECT_TRUE(t->BorderSource(10, 3, 3, &dxf, &edge));
  EXPECT_EQ(dxf, 7);
  EXPECT_TRUE(t->BorderSource(15, 3, 1, &dxf, &edge));
  EXPECT_EQ(dxf, 8);
  EXPECT_FALSE(t->BorderSource(12, 3, 0, &dxf, &edge));
  // No style: nothing painted, dk1 for text and borders.
  t->style = -1;
  EXPECT_TRUE(t->Fill(11, 3).None());
  EXPECT_EQ(t->TextColor(11, 3), (ThemeRef{ThemeRef::kDk1, 0}));
  EXPECT_EQ(t->BorderColor(12, 3, 0), (ThemeRef{ThemeRef::kDk1, 0}));
}

TEST(TableStyles, TablesMarkTheirCellsAsUsed) {
  Book b;
  Ref<_X_TABLE> t = _X_TABLE::New(nullptr, &b.err);
  t->range = {0, 2, 0, 2};
  _X_TABLE* table = t.get();
  b.sheet->AddTable(std::move(t), &b.err);
  ASSERT_EQ(b.err, 0);
  int cells = 0;
  for (int i = 0; i < b.sheet->RowCount(); ++i) cells += static_cast<int>(b.sheet->RowAt(i)->Cells().size());
  EXPECT_EQ(cells, 9);
  EXPECT_EQ(b.sheet->TableAt(1, 1), table);
  EXPECT_EQ(b.sheet->TableAt(3, 1), nullptr);
  EXPECT_FALSE(b.sheet->IsEmpty(2, *b.sheet->FindCell(2, 2)));
  EXPECT_EQ(b.sheet->RowBound(), 3);
  int err = 0;
  b.sheet->AddTable(Ref<_X_TABLE>(), &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

TEST(SheetParts, OverlappingRangesAnswerTheFirstInFileOrder) {
  Book b;
  b.sheet->AddMergeCells({5, 9, 0, 3}, &b.err);
  b.sheet->AddMergeCells({0, 7, 2, 2}, &b.err);  // overlaps the first, starts above it
  b.sheet->AddMergeCells({100, 100, 0, 16383}, &b.err);
  int err = 0;
  b.sheet->AddMergeCells({4, 3, 0, 0}, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  ASSERT_EQ(b.err, 0);
  EXPECT_EQ(b.sheet->FindMergeCells(6, 2)->first_row, 5);
  EXPECT_EQ(b.sheet->FindMergeCells(1, 2)->first_row, 0);
  EXPECT_EQ(b.sheet->FindMergeCells(100, 9000)->first_row, 100);
  EXPECT_FALSE(b.sheet->FindMergeCells(4, 0));
  EXPECT_FALSE(b.sheet->FindMergeCells(10, 0));
  b.sheet->AddHLink({2, 4, 1, 1}, Ref<_MS_Hyperlink>(), &b.err);
  for (int row : {2, 3, 4}) EXPECT_TRUE(b.sheet->FindHLink(row, 1)) << row;
  EXPECT_FALSE(b.sheet->FindHLink(5, 1));
}

TEST(SheetParts, NotesAttachToTheirCells) {
  Book b;
  Ref<_X_NoteSh> note = _X_NoteSh::New(nullptr, &b.err);
  note->row = 40000;
  note->col = 3;
  note->id = _X_NoteSh::KeyOf(40000, 3);
  EXPECT_EQ(note->id, -1);  // beyond the key's row range
  _X_NoteSh* n = note.get();
  b.sheet->AddNote(std::move(note), &b.err);
  ASSERT_EQ(b.err, 0);
  EXPECT_EQ(b.sheet->NoteAt(40000, 3), n);
  EXPECT_TRUE(b.sheet->FindCell(40000, 3));
  EXPECT_EQ(b.sheet->NoteAt(40000, 4), nullptr);
  // Notes of binary sheets are found by the shape id of their drawing object.
  Ref<_X_NoteSh> shaped = _X_NoteSh::New(nullptr, &b.err);
  shaped->id = 1025;
  shaped->row = 2;
  shaped->col = 2;
  _X_NoteSh* s = shaped.get();
  b.sheet->AddNote(std::move(shaped), &b.err);
  EXPECT_EQ(b.sheet->FindNote(1025), s);
  EXPECT_EQ(b.sheet->FindNote(1026), nullptr);
  EXPECT_EQ(b.sheet->NoteCount(), 2);
}

TEST(SheetParts, TextObjectsBecomeCellFormats) {
  int err = 0;
  Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(nullptr, &err);
  Ref<_X_TxO> txo = _X_TxO::New(nullptr, &err);
  struct {
    int h, v, rotation;
    int want_h, want_v, want_rotate;
  } cases[] = {{1, 1, 0, XF_H_LEFT, XF_V_TOP, 0},
               {3, 3, 2, XF_H_RIGHT, XF_V_BOTTOM, 90},
               {4, 5, 3, XF_H_JUSTIFY, XF_V_BOTTOM, -90},
               {7, 7, 9, XF_H_DISTRIBUTED, XF_V_DISTRIBUTED, 0},
               {9, 2, 1, XF_H_CENTER, XF_V_CENTER, 0}};
  for (const auto& c : cases) {
    txo->h_align = static_cast<uint8_t>(c.h);
    txo->v_align = static_cast<uint8_t>(c.v);
    txo->rotation = c.rotation;
    xf->shrink = 1;
    txo->ToStyle(xf.get());
    EXPECT_EQ(xf->h_align, c.want_h);
    EXPECT_EQ(xf->v_align, c.want_v);
    EXPECT_EQ(xf->Rotate(), c.want_rotate);
    EXPECT_TRUE(xf->wrap);
    EXPECT_FALSE(xf->shrink);
  }
  txo->rotation = 1;
  txo->ToStyle(xf.get());
  EXPECT_TRUE(xf->Stacked());
}

TEST(PageSetup, FileAndHostSettingsInForce) {
  ViewerBook b;
  _Xls_Sheet* s = b.sheet;
  PageInfo file;
  file.SetOptions(0x0004 | 0x0000);  // no printer data, landscape bit clear
  file.scale = 400;
  file.paper = 8;  // A3
  file.fit_width = 1;
  file.fit_height = 0;  // "1 wide, any height"
  s->SetPageInfo(file);
  s->fit_to_page = 1;
  // Without printer data the scale, paper and orientation fields are not valid.
  EXPECT_EQ(s->PageScale(), 100);
  EXPECT_EQ(s->PaperType(), 9);
  EXPECT_FALSE(s->PaperLandscape());
  EXPECT_EQ(s->FitWidth(), 1);
  EXPECT_EQ(s->FitHeight(), 0);
  EXPECT_EQ(s->PaperSize_Width(), 11905 * 600 / 1440);
  file.SetOptions(0x0000);  // printer data, landscape
  s->SetPageInfo(file);
  EXPECT_EQ(s->PageScale(), 400);
  EXPECT_TRUE(s->PaperLandscape());
  EXPECT_EQ(s->PaperSize_Width(), 23811 * 600 / 1440);
  EXPECT_EQ(s->PaperSize_Height(), 16837 * 600 / 1440);
  file.scale = 0;  // left unset by its writer: 100 %
  s->SetPageInfo(file);
  EXPECT_EQ(s->PageScale(), 100);
  file.scale = 400;
  s->SetPageInfo(file);
  {
    // A chart sheet without printer data lies on its side; a worksheet stays upright.
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &b.err);
    _X_SHEET_INFO* e = entry.get();
    b.book->AddSheetEntry(std::move(entry), &b.err);
    _Xls_Sheet* chart = b.book->NewSheet(e, _Xls_Sheet::kChartSheet, &b.err).get();
    ASSERT_TRUE(chart);
    PageInfo none;
    none.SetOptions(0x0004 | 0x0002);
    chart->SetPageInfo(none);
    EXPECT_TRUE(chart->PaperLandscape());
    none.SetOptions(0x0002);
    chart->SetPageInfo(none);
    EXPECT_FALSE(chart->PaperLandscape());
  }

  // The host's A4 portrait page, margins and scale, once switched on.
  int err = 0;
  s->SetPageSize(2100, 2970, true, &err);
  s->SetPageMargin(100, 200, 100, 200, &err);
  s->SetPageScale(0.5);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(s->PageScale(), 400);
  s->SetUserPageInfo(true);
  EXPECT_FALSE(s->PaperLandscape());
  EXPECT_EQ(s->PaperSize_Width(), 2100 * 600 / 254);
  EXPECT_EQ(s->PaperSize_Height(), 2970 * 600 / 254);
  EXPECT_DOUBLE_EQ(s->MarginTop(), 200 / 254.0);
  EXPECT_EQ(s->PageScale(), 50);
  // The host's scale is held to the range a file's is; no product of it runs out of range.
  for (const auto& [scale, percent] : {std::pair{1e300, 400}, {0.05, 10}, {2.5, 250}, {-1.0, 250}}) {
    s->SetPageScale(scale);
    EXPECT_EQ(s->PageScale(), percent) << scale;
  }
  s->SetPageScale(0.5);
  // -1 leaves a side not set, which is not centred.
  s->SetPageCenter(-1, 1);
  EXPECT_FALSE(s->CenterH());
  EXPECT_TRUE(s->CenterV());
  s->SetPageSize(100, 2970, true, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  err = 0;
  s->SetPageMargin(-1, 0, 0, 0, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  // The landscape file counts 4 pages across, 3 down; on the host's narrower portrait page
  // the sheet takes twice as many across and half as many down. Ones and "any" stay.
  file.fit_width = 4;
  file.fit_height = 3;
  s->SetPageInfo(file);
  EXPECT_EQ(s->FitWidth(), 8);
  EXPECT_EQ(s->FitHeight(), 1);
  file.SetOptions(0x0002);  // portrait: the same orientation as the host's
  s->SetPageInfo(file);
  EXPECT_EQ(s->FitWidth(), 4);
  EXPECT_EQ(s->FitHeight(), 3);
  s->SetPageSize(2970, 2100, false, &err);  // the host turns the page
  EXPECT_EQ(s->FitWidth(), 2);
  EXPECT_EQ(s->FitHeight(), 6);
  file.fit_height = 0;
  s->SetPageInfo(file);
  EXPECT_EQ(s->FitHeight(), 0);
  EXPECT_EQ(PaperWidth(0), 11905);
  EXPECT_EQ(PaperHeight(173), 16837);
  EXPECT_EQ(PaperWidth(1), 12240);
  EXPECT_EQ(PaperHeight(172), 11520);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(SheetParts, RichTextKeepsItsTextWhenRunsAreDamaged) {
  int err = 0;
  const std::u16string text = u"Hello world";
  Ref<_X_STRING> s = _X_STRING::New(nullptr, Units(text), &err);
  s->AddFormat(0, 3, &err);
  s->AddFormat(6, 5, &err);
  s->AddFormat(4, 9, &err);   // out of order: dropped
  s->AddFormat(40, 9, &err);  // outside the text: dropped
  s->AddFormat(-1, 9, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(s->Runs().size(), 2u);
  EXPECT_EQ(s->FontAt(5), 3);
  EXPECT_EQ(s->FontAt(6), 5);
  EXPECT_EQ(s->Length(), 11);
  Ref<_X_STRING> plain = _X_STRING::New(nullptr, Units(u"x"), &err);
  EXPECT_EQ(plain->FontAt(0), -1);
  EXPECT_TRUE(plain->SameText(Units(u"x")));
}

TEST(SheetParts, NotesTakeTheTextOfTheirTextObject) {
  Book b;
  Ref<_X_TxO> txo = _X_TxO::New(nullptr, &b.err);
  txo->id = 0x10003;
  txo->text = _X_STRING::New(nullptr, Units(u"remark"), &b.err);
  b.book->AddTxO(std::move(txo), &b.err);
  Ref<_X_NoteSh> note = _X_NoteSh::New(nullptr, &b.err);
  b.book->LinkNoteText(note.get(), 0x10004);
  EXPECT_FALSE(note->content);
  b.book->LinkNoteText(note.get(), 0x10003);
  ASSERT_TRUE(note->content);
  EXPECT_TRUE(note->content->SameText(Units(u"remark")));
}

}  // namespace
}  // namespace zq
