#include <gtest/gtest.h>

#include <string>

#include "graphics/device/image_dc.h"
#include "sheet/draw/sheet_drawer.h"
#include "sheet/viewer/xls_viewer.h"

namespace zq {
namespace {

// At 600 dpi and zoom 1 one pixel is one document unit: default columns are 420 wide, default
// rows 108 high.
constexpr int kCol = 420, kRow = 108;

struct SheetCanvas {
  SheetCanvas(int w = 3 * kCol + 20, int h = 3 * kRow + 20) : width(w), height(h) {
    viewer = _XLS_VIEWER::New(nullptr, &err);
    book = viewer->Workbook();
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    sheet = book->NewSheet(e, 0, &err).get();
    dc = _IMAGE_DC::NewDC(nullptr, w, h, COLOR_RGB24, &err);
    dc->SetDevideDPI(600, &err);
    dc->Start();
    dc->ResetClip(0);
    dc->setIndexColor(book->ColorTable(), 0);
    EXPECT_EQ(err, 0);
    area.sheet = sheet;
    area.first_row = 0, area.last_row = 2;
    area.first_col = 0, area.last_col = 2;
  }
  /// A format with a solid fill of `colour`, and optionally a border line on every side.
  int Xf(int colour, int border_style = BORDER_NONE, int border_colour = 0) {
    Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(nullptr, &err);
    xf->id = next_xf++;
    if (colour >= 0) {
      xf->fill = _X_FILL_97::New(nullptr, &err);
      xf->fill->pattern = 1;
      xf->fill->fore = colour;
      xf->fill->back = colour;
    }
    if (border_style != BORDER_NONE) {
      xf->borders = _X_BORDERS_7::New(nullptr, &err);
      Ref<_X_BORDER_STYLE> line = _X_BORDER_STYLE::New(nullptr, border_style, -1, &err);
      line->colour = border_colour;
      for (int side = 0; side < 4; ++side) xf->borders->SetLine(static_cast<_X_BORDERS_7::Edge>(side), line);
    }
    const int id = xf->id;
    book->AddXF(std::move(xf), &err);
    return id;
  }
  void Draw() {
    Owned<_XLS_DRAW_Hcy> node = _XLS_DRAW_Hcy::New(nullptr, viewer.get(), area, &err);
    ASSERT_EQ(err, 0);
    _DRAW_Hcy* current = node.release();
    int counter = 0;
    for (int guard = 0; current && guard < 1000; ++guard) {
      current = current->DoDraw(dc.get(), &counter, &err);
      ASSERT_EQ(err, 0);
    }
    EXPECT_EQ(current, nullptr);
  }
  int At(int x, int y) const {
    const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return p[0] | p[1] << 8 | p[2] << 16;
  }

  int err = 0;
  int width, height;
  int next_xf = 100;
  Ref<_XLS_VIEWER> viewer;
  _X_WORKBOOK* book = nullptr;
  _Xls_Sheet* sheet = nullptr;
  Ref<_IMAGE_DC> dc;
  SheetDrawArea area;
};

constexpr int kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGrid = _XLS_DRAW_Hcy::kGridColour;

TEST(SheetDrawer, FillsCellsAndDrawsGridlinesAfterTheRowsFills) {
  SheetCanvas c;
  c.area.grid = true;
  c.sheet->AddCell(0, XlsCell::Number(1, c.Xf(kRed), 1), &c.err);
  c.Draw();
  EXPECT_EQ(c.At(kCol + 50, 50), kRed);
  EXPECT_EQ(c.At(50, 50), kWhite);
  // The gridlines of A1 and B1 lie on their right and bottom edges, over B1's fill.
  EXPECT_EQ(c.At(kCol, 50), kGrid);
  EXPECT_EQ(c.At(2 * kCol, 50), kGrid);
  EXPECT_EQ(c.At(50, kRow), kGrid);
  // Without gridlines only the fill shows.
  SheetCanvas plain;
  plain.sheet->AddCell(0, XlsCell::Number(1, plain.Xf(kRed), 1), &plain.err);
  plain.Draw();
  EXPECT_EQ(plain.At(kCol + 50, 50), kRed);
  EXPECT_EQ(plain.At(kCol, 50), kRed);
  EXPECT_EQ(plain.At(50, kRow), kWhite);
}

TEST(SheetDrawer, PrintedGridHasLeadingLinesOnlyOnThePagesFirstColumnAndRow) {
  SheetCanvas c;
  c.area.grid = true;
  c.area.page_view = true;
  c.area.x = c.area.y = 5;
  c.Draw();
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += c.At(x, y) != kWhite;
    return n;
  };
  EXPECT_GT(inked(5, 20, 5, kRow - 20), 0);                // left edge of the page
  EXPECT_GT(inked(20, 5, kCol - 20, 5), 0);                // top edge
  EXPECT_GT(inked(5 + kCol, 20, 5 + kCol, kRow - 20), 0);  // inner line
  EXPECT_EQ(inked(0, 0, 4, c.height - 1), 0);              // nothing left of the page
  EXPECT_EQ(inked(20, 20, kCol - 20, kRow - 20), 0);       // cell interiors stay white
}

TEST(SheetDrawer, MergedAreaDrawsItsPartOnEachPage) {
  // A1:B1 merged with a blue fill and a red outline; the page shows column B only.
  SheetCanvas c;
  const int xf = c.Xf(kBlue, BORDER_THIN, kRed);
  c.sheet->AddCell(0, XlsCell::Number(0, xf, 1), &c.err);
  c.sheet->AddCell(0, XlsCell::Blank(1, xf), &c.err);
  CellExtra* owner = c.sheet->Extra(0, 0, &c.err);
  owner->merge.kind = MergeInfo::kOwner;
  owner->merge.a = 2 * kCol;
  owner->merge.b = kRow;
  CellExtra* ref = c.sheet->Extra(0, 1, &c.err);
  ref->merge.kind = MergeInfo::kRef;
  ref->merge.a = kCol;
  ref->merge.b = 0;
  ref->merge.owner_row = 0;
  ref->merge.owner_col = 0;
  c.area.first_col = 1;
  c.area.x = 10;
  c.area.y = 10;
  c.Draw();
  EXPECT_EQ(c.At(10 + kCol / 2, 10 + kRow / 2), kBlue);
  // The outline shows on the area's right, top and bottom edges, but no line where the area
  // continues on the previous page.
  EXPECT_EQ(c.At(10 + kCol, 10 + kRow / 2), kRed);
  EXPECT_EQ(c.At(10 + kCol / 2, 10), kRed);
  EXPECT_EQ(c.At(10 + kCol / 2, 10 + kRow), kRed);
  EXPECT_NE(c.At(10, 10 + kRow / 2), kRed);
}

TEST(SheetDrawer, NoteMarkOnlyWhereTheCellHasRoom) {
  SheetCanvas c;
  Ref<_X_NoteSh> note = _X_NoteSh::New(nullptr, &c.err);
  note->row = 0, note->col = 0, note->id = 1;
  c.sheet->AddNote(note, &c.err);
  Ref<_X_NoteSh> small = _X_NoteSh::New(nullptr, &c.err);
  small->row = 0, small->col = 1, small->id = 2;
  c.sheet->AddNote(small, &c.err);
  c.sheet->AddColInfo({1, 1, 50, -1}, &c.err);  // column B is narrower than the mark
  c.Draw();
  EXPECT_EQ(c.At(kCol - 3, 3), _XLS_DRAW_Hcy::kNoteColour);
  EXPECT_EQ(c.At(kCol - _XLS_DRAW_Hcy::kMarkSize + 3, _XLS_DRAW_Hcy::kMarkSize - 3), kWhite);
  const int b_width = c.sheet->ColPixel(1, 10000);
  ASSERT_LT(b_width, _XLS_DRAW_Hcy::kMarkSize);
  EXPECT_EQ(c.At(kCol + b_width - 2, 2), kWhite);
}

TEST(SheetDrawer, LaterCellsBorderWinsOnASharedEdge) {
  SheetCanvas c;
  // A1 has a red right border, B1 a blue left one: B1 is drawn later.
  Ref<_X_XF_STYLE> a = _X_XF_STYLE::New(nullptr, &c.err);
  a->id = 1;
  a->borders = _X_BORDERS_7::New(nullptr, &c.err);
  Ref<_X_BORDER_STYLE> red = _X_BORDER_STYLE::New(nullptr, BORDER_THIN, -1, &c.err);
  red->colour = kRed;
  a->borders->SetLine(_X_BORDERS_7::kRight, red);
  Ref<_X_XF_STYLE> b = _X_XF_STYLE::New(nullptr, &c.err);
  b->id = 2;
  b->borders = _X_BORDERS_7::New(nullptr, &c.err);
  Ref<_X_BORDER_STYLE> blue = _X_BORDER_STYLE::New(nullptr, BORDER_THIN, -1, &c.err);
  blue->colour = kBlue;
  b->borders->SetLine(_X_BORDERS_7::kLeft, blue);
  c.book->AddXF(a, &c.err);
  c.book->AddXF(b, &c.err);
  c.sheet->AddCell(0, XlsCell::Blank(0, 1), &c.err);
  c.sheet->AddCell(0, XlsCell::Blank(1, 2), &c.err);
  c.Draw();
  EXPECT_EQ(c.At(kCol, kRow / 2), kBlue);
}

}  // namespace
}  // namespace zq
