#include <gtest/gtest.h>

#include <string>

#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/shape_styles.h"
#include "drawing/style/text_style.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/freetype_lib.h"
#include "graphics/image/image.h"
#include "graphics/image/image_registry.h"
#include "sheet/draw/heading_drawer.h"
#include "sheet/draw/sheet_drawer.h"
#include "sheet/layout/cell_merger.h"
#include "sheet/model/facade.h"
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
    // Without window settings the screen shows headings and gridlines as the sheet prints them.
    sheet->print_headings = sheet->print_grid = 1;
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
  /// A red rectangle placed at (x, y) on the sheet, handed to the sheet as the reader does.
  /// With `text_id`, the shape shows the text object of that id.
  /// A red rectangle; with `text_id`, a text box whose four insets are `inset` EMU (-1: the
  /// defaults).
  void AddRectangle(int x, int y, int w, int h, int text_id = 0, int inset = -1) {
    Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(nullptr, &err);
    shape->id = 1025;
    shape->order = 0;
    shape->SetShapeType(1);
    shape->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
    Ref<_MS_TRANSFORM_STYLE> t = _MS_TRANSFORM_STYLE::New(nullptr, &err);
    shape->SetTransformStyle(t.get());
    Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(nullptr, &err);
    fill->colour = 0x0000FF;
    shape->SetFillStyle(fill.get());
    if (text_id) {
      Ref<_MS_TEXT_STYLE> text = _MS_TEXT_STYLE::New(nullptr, viewer.get(), &err);
      text->text_id = text_id;
      if (inset >= 0) text->inset_left = text->inset_top = text->inset_right = text->inset_bottom = inset;
      shape->SetTextStyle(text.get());
    }
    Ref<_XLS_CLIENT_ANCHOR2> at = _XLS_CLIENT_ANCHOR2::New(nullptr, &err);
    at->x = x, at->y = y, at->width = w, at->height = h;
    shape->SetClientAnchor(at.get());
    _XLS_SHEET_DRAWINGS* objects = viewer->Drawings()->Get(sheet, &err);
    objects->AddDrawItem(viewer.get(), sheet, shape.get(), &err);
    ASSERT_EQ(err, 0);
    area.drawings = objects;
    area.shape_viewer = viewer.get();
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

// The sheet a drawing sets for references without a sheet stays the current one once the
// drawing has ended, or was given up half way: the sheet name query and a query on no sheet
// answer it.
TEST(SheetDrawer, TheDrawnSheetStaysCurrentAfterTheDrawing) {
  SheetCanvas c;
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &c.err);
  const std::u16string n = u"Two";
  entry->name = _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(n.data()), n.size()}, &c.err);
  _X_SHEET_INFO* e = entry.get();
  c.book->AddSheetEntry(std::move(entry), &c.err);
  _Xls_Sheet* two = c.book->NewSheet(e, 0, &c.err).get();
  two->AddCell(1, XlsCell::Number(2, -1, 42), &c.err);
  ASSERT_EQ(c.err, 0);
  for (bool whole : {true, false}) {
    c.area.sheet = c.sheet;
    c.Draw();
    c.area.sheet = two;
    if (whole) {
      c.Draw();
    } else {
      Owned<_XLS_DRAW_Hcy> node = _XLS_DRAW_Hcy::New(nullptr, c.viewer.get(), c.area, &c.err);
      int counter = 0;
      EXPECT_EQ(node->DoDraw(c.dc.get(), &counter, &c.err), node.get());
    }
    ASSERT_EQ(c.err, 0);
    uint16_t name[4] = {};
    EXPECT_EQ(c.viewer->GetSheetName(-1, name, nullptr), 3) << whole;
    EXPECT_EQ(std::u16string(name, name + 3), n);
    FormulaValue value;
    _X_Func::QueryCellValue(c.viewer.get(), -1, 1, 2, &value, &c.err);
    EXPECT_EQ(value.number, 42) << whole;
  }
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

// A formula whose stored result is an error is marked in its cell's top-left corner; the #N/A
// that NA() asks for is not, nor is an error typed in as a value.
TEST(SheetDrawer, FailedFormulasAreMarked) {
  SheetCanvas c;
  auto formula = [&](std::initializer_list<FormulaToken> tokens) {
    Ref<_XLS_EXPRESSIONS> f = _XLS_EXPRESSIONS::New(nullptr, &c.err);
    for (const FormulaToken& t : tokens) f->AddFormula(FormulaToken(t), &c.err);
    return f;
  };
  c.sheet->AddCell(0, XlsCell::Error(0, -1, 0x07), &c.err);
  c.sheet->SetFormula(
      0, 0, formula({FormulaToken::Int(1), FormulaToken::Int(0), FormulaToken::Operator(PTG_DIV)}), &c.err);
  c.sheet->AddCell(0, XlsCell::Error(1, -1, 0x2A), &c.err);
  c.sheet->SetFormula(0, 1, formula({FormulaToken::Func(2, 10)}), &c.err);
  c.sheet->AddCell(0, XlsCell::Error(2, -1, 0x07), &c.err);
  ASSERT_EQ(c.err, 0);
  c.Draw();
  EXPECT_EQ(c.At(3, 3), _XLS_DRAW_Hcy::kErrorColour);
  EXPECT_EQ(c.At(kCol + 3, 3), kWhite);
  EXPECT_EQ(c.At(2 * kCol + 3, 3), kWhite);
}

TEST(SheetDrawer, DrawingObjectsSitAtTheirCellsAndAreClippedToThePage) {
  SheetCanvas c;
  c.AddRectangle(kCol + 100, 20, 200, 60);  // inside B1
  c.Draw();
  EXPECT_EQ(c.At(kCol + 200, 50), kRed);
  EXPECT_EQ(c.At(kCol + 50, 50), kWhite);
  // A page that starts at column B shows it one column further left, moved by the page's start.
  SheetCanvas page;
  page.AddRectangle(kCol + 100, 20, 200, 60);
  page.area.first_col = 1;
  page.area.x = 10;
  page.Draw();
  EXPECT_EQ(page.At(10 + 200, 50), kRed);
  // Objects do not reach outside the page's cells.
  SheetCanvas cut;
  cut.AddRectangle(3 * kCol - 50, 20, 200, 60);
  cut.Draw();
  EXPECT_EQ(cut.At(3 * kCol - 20, 50), kRed);
  EXPECT_EQ(cut.At(3 * kCol + 10, 50), kWhite);
}

TEST(SheetDrawer, CellLinksCoverTheirRangeAsFarAsThePageShowsIt) {
  SheetCanvas c;
  Ref<_MS_Hyperlink> link = Make<_MS_Hyperlink>(nullptr, &c.err);
  c.sheet->AddHLink({1, 5, 1, 1}, link, &c.err);  // B2:B6, the page ends at row 3
  Owned<_MS_HLINK_LIST> links = _MS_HLINK_LIST::New(nullptr, &c.err);
  c.area.links = links.get();
  c.Draw();
  ASSERT_EQ(links->Count(), 1);
  EXPECT_NE(links->Find(kCol + 10, kRow + 10), nullptr);
  EXPECT_NE(links->Find(2 * kCol - 10, 3 * kRow - 10), nullptr);
  EXPECT_EQ(links->Find(kCol - 10, kRow + 10), nullptr);
  EXPECT_EQ(links->Find(kCol + 10, 3 * kRow + 10), nullptr);
}

TEST(SheetDrawer, LinkOnAMergedCellAnswersOverTheWholeArea) {
  // The link names A1 only; A1:B2 is merged. The area answers, C1 and A3 do not.
  SheetCanvas c;
  c.sheet->AddCell(0, XlsCell::Number(0, c.Xf(kRed), 1), &c.err);
  CellExtra* owner = c.sheet->Extra(0, 0, &c.err);
  owner->merge.kind = MergeInfo::kOwner;
  owner->merge.a = 2 * kCol;
  owner->merge.b = 2 * kRow;
  Ref<_MS_Hyperlink> link = Make<_MS_Hyperlink>(nullptr, &c.err);
  c.sheet->AddHLink({0, 0, 0, 0}, link, &c.err);
  Owned<_MS_HLINK_LIST> links = _MS_HLINK_LIST::New(nullptr, &c.err);
  c.area.links = links.get();
  c.Draw();
  ASSERT_EQ(links->Count(), 1);
  EXPECT_NE(links->Find(10, 10), nullptr);
  EXPECT_NE(links->Find(2 * kCol - 10, 2 * kRow - 10), nullptr);
  EXPECT_EQ(links->Find(2 * kCol + 10, 10), nullptr);
  EXPECT_EQ(links->Find(10, 2 * kRow + 10), nullptr);
}

/// A chart that records where it is asked to draw and fills its box.
class BoxChart final : public _DRAW_CHART {
 public:
  bool IsDrawable() override { return true; }
  Owned<_DRAW_Hcy> NewDrawNode(_VIEWER*, int x, int y, int w, int h, int* err) override {
    box[0] = x, box[1] = y, box[2] = w, box[3] = h;
    *err = 0;
    return Make<Node>(nullptr, err, x, y, w, h);
  }
  int box[4] = {-1, -1, -1, -1};

 private:
  struct Node final : public _DRAW_Hcy {
    void Construct(int x, int y, int w, int h, int*) { r[0] = x, r[1] = y, r[2] = w, r[3] = h; }
    _DRAW_Hcy* DoDraw(_DC* dc, int*, int* err) override {
      Ref<_PATH> path = _PATH::New(nullptr, err);
      path->MoveTo(r[0], r[1], err);
      path->LineTo(r[0] + r[2], r[1], err);
      path->LineTo(r[0] + r[2], r[1] + r[3], err);
      path->LineTo(r[0], r[1] + r[3], err);
      path->Close(err);
      dc->SetSolidPalette(0xFF0000, 0);
      dc->DrawFill(path.get(), 0, 0, err, 0);
      _DRAW_Hcy* parent = Parent();
      Release();
      return parent;
    }
    int r[4];
  };
};

TEST(SheetDrawer, ChartSheetShowsItsChartInThePageBox) {
  SheetCanvas c;
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &c.err);
  _X_SHEET_INFO* e = entry.get();
  c.book->AddSheetEntry(std::move(entry), &c.err);
  _Xls_Sheet* charts = c.book->NewSheet(e, _Xls_Sheet::kChartSheet, &c.err).get();
  Ref<BoxChart> chart = Make<BoxChart>(nullptr, &c.err);
  charts->AddChart(Ref<_DRAW_CHART>(chart.get()), &c.err);
  charts->AddCell(0, XlsCell::Number(0, c.Xf(kRed), 1), &c.err);  // cells of a chart sheet never show
  c.area.sheet = charts;
  c.area.chart_box[0] = 100, c.area.chart_box[1] = 50, c.area.chart_box[2] = 200, c.area.chart_box[3] = 100;
  c.Draw();
  EXPECT_EQ(chart->box[0], 100);
  EXPECT_EQ(chart->box[3], 100);
  EXPECT_EQ(c.At(150, 100), kBlue);
  EXPECT_EQ(c.At(50, 20), kWhite);
}

/// A chart of a kind no drawer is written for yet.
class UndrawnChart final : public _DRAW_CHART {
 public:
  bool IsDrawable() override { return true; }
  Owned<_DRAW_Hcy> NewDrawNode(_VIEWER*, int, int, int, int, int* err) override {
    return Fail(err, ERR_FAILED, Owned<_DRAW_Hcy>());
  }
};

TEST(SheetDrawer, ChartWithoutItsDrawerLeavesThePageDrawn) {
  SheetCanvas c;
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &c.err);
  _X_SHEET_INFO* e = entry.get();
  c.book->AddSheetEntry(std::move(entry), &c.err);
  _Xls_Sheet* charts = c.book->NewSheet(e, _Xls_Sheet::kChartSheet, &c.err).get();
  charts->AddChart(Ref<_DRAW_CHART>(Make<UndrawnChart>(nullptr, &c.err).get()), &c.err);
  c.area.sheet = charts;
  c.area.chart_box[2] = 200, c.area.chart_box[3] = 100;
  c.Draw();  // status 0 throughout
  EXPECT_EQ(c.At(50, 20), kWhite);
}

TEST(SheetDrawer, FoundCellIsFramed) {
  SheetCanvas c;
  c.area.x = c.area.y = 40;
  c.area.heading_width = c.area.heading_height = 40;      // cells start after the headings
  const int found[4] = {kCol, kRow, 2 * kCol, 2 * kRow};  // B2
  std::copy(found, found + 4, c.area.find_rect);
  c.Draw();
  // The frame inverts the white page around B2's edges and leaves its inside alone.
  EXPECT_EQ(c.At(40 + kCol + kCol / 2, 40 + kRow + 2), 0);
  EXPECT_EQ(c.At(40 + kCol + 2, 40 + kRow + kRow / 2), 0);
  EXPECT_EQ(c.At(40 + kCol + kCol / 2, 40 + 2 * kRow - 2), 0);
  EXPECT_EQ(c.At(40 + kCol + kCol / 2, 40 + kRow + kRow / 2), kWhite);
  EXPECT_EQ(c.At(40 + kCol / 2, 40 + kRow + kRow / 2), kWhite);
}

TEST(SheetDrawer, FoundCellFrameTakesTheHostsColourAndTheDevicesSwitch) {
  const int found[4] = {kCol, kRow, 2 * kCol, 2 * kRow};  // B2
  const int edge_x = 40 + kCol + kCol / 2, edge_y = 40 + kRow + 2;
  {
    // An opaque find colour: the frame is the host's red, not a fixed colour.
    SheetCanvas c;
    c.area.x = c.area.y = 40;
    c.area.heading_width = c.area.heading_height = 40;
    std::copy(found, found + 4, c.area.find_rect);
    c.viewer->SetFindResultColor(0x0000FF, 0);
    c.Draw();
    EXPECT_EQ(c.At(edge_x, edge_y), kRed);
    EXPECT_EQ(c.At(40 + kCol + kCol / 2, 40 + kRow + kRow / 2), kWhite);
  }
  {
    // Half transparent: red over white keeps its red and lets half the white through.
    SheetCanvas c;
    c.area.x = c.area.y = 40;
    c.area.heading_width = c.area.heading_height = 40;
    std::copy(found, found + 4, c.area.find_rect);
    c.viewer->SetFindResultColor(0x0000FF, 50);
    c.Draw();
    const int px = c.At(edge_x, edge_y);
    EXPECT_EQ(px & 0xFF, 0xFF);
    EXPECT_NEAR((px >> 8) & 0xFF, 0x80, 0x10);
    EXPECT_NEAR(px >> 16, 0x80, 0x10);
  }
  {
    // A device that draws no find blocks gets no frame.
    SheetCanvas c;
    c.area.x = c.area.y = 40;
    c.area.heading_width = c.area.heading_height = 40;
    std::copy(found, found + 4, c.area.find_rect);
    c.dc->find_highlight = false;
    c.Draw();
    EXPECT_EQ(c.At(edge_x, edge_y), kWhite);
  }
}

TEST(SheetDrawer, BackgroundPictureUnderTheCellsOrAPageToRedraw) {
  SheetCanvas c;
  Ref<_Image> picture = _Image::New(nullptr, IMAGE_FORMAT_RGBA, 2, 2, &c.err);
  ASSERT_EQ(c.err, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      uint8_t* p = picture->Row(y) + 4 * x;
      p[0] = 0xFF, p[1] = 0, p[2] = 0, p[3] = 0xFF;
    }
  picture->SetId(7);
  c.viewer->Images()->AddImage(picture.get(), &c.err);
  _XLS_SHEET_DRAWINGS* objects = c.viewer->Drawings()->Get(c.sheet, &c.err);
  objects->SetBackgroundImage(7);
  c.area.drawings = objects;
  c.sheet->AddCell(1, XlsCell::Number(1, c.Xf(kBlue), 1), &c.err);
  c.Draw();
  EXPECT_EQ(c.At(kCol / 2, kRow / 2), kRed);
  EXPECT_EQ(c.At(kCol + kCol / 2, kRow + kRow / 2), kBlue);  // cell fills cover it
  EXPECT_FALSE(c.dc->HasImageUndrawed());
  // A picture not decoded yet leaves the page to be drawn again.
  SheetCanvas later;
  _XLS_SHEET_DRAWINGS* waiting = later.viewer->Drawings()->Get(later.sheet, &later.err);
  waiting->SetBackgroundImage(8);
  later.area.drawings = waiting;
  later.Draw();
  EXPECT_EQ(later.At(kCol / 2, kRow / 2), kWhite);
  EXPECT_TRUE(later.dc->HasImageUndrawed());
}

// Backgrounds of .xls sheets have negative ids.
TEST(SheetDrawer, ChartSheetBackgroundFillsTheChartBoxInBothViews) {
  for (bool page_view : {false, true}) {
    SheetCanvas c;
    Ref<_Image> picture = _Image::New(nullptr, IMAGE_FORMAT_RGBA, 1, 1, &c.err);
    ASSERT_EQ(c.err, 0);
    uint8_t* p = picture->Row(0);
    p[0] = 0xFF, p[1] = 0, p[2] = 0, p[3] = 0xFF;
    picture->SetId(-2);
    c.viewer->Images()->AddImage(picture.get(), &c.err);
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &c.err);
    _X_SHEET_INFO* e = entry.get();
    c.book->AddSheetEntry(std::move(entry), &c.err);
    _Xls_Sheet* charts = c.book->NewSheet(e, _Xls_Sheet::kChartSheet, &c.err).get();
    charts->AddChart(Ref<_DRAW_CHART>(Make<UndrawnChart>(nullptr, &c.err).get()), &c.err);
    _XLS_SHEET_DRAWINGS* objects = c.viewer->Drawings()->Get(charts, &c.err);
    objects->SetBackgroundImage(-2);
    c.area.sheet = charts;
    c.area.drawings = objects;
    c.area.page_view = page_view;
    c.area.chart_box[0] = 100, c.area.chart_box[1] = 50, c.area.chart_box[2] = 200, c.area.chart_box[3] = 100;
    c.Draw();
    EXPECT_EQ(c.At(150, 100), kRed) << page_view;
    EXPECT_EQ(c.At(50, 20), kWhite) << page_view;
  }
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

// A thick line on a cell's bottom edge reaches into the row below: that row's fill is drawn
// before it, so a white-filled table keeps its horizontal rules.
TEST(SheetDrawer, BordersAreDrawnOverTheNextRowsFill) {
  SheetCanvas c;
  Ref<_X_XF_STYLE> ruled = _X_XF_STYLE::New(nullptr, &c.err);
  ruled->id = 1;
  ruled->borders = _X_BORDERS_7::New(nullptr, &c.err);
  Ref<_X_BORDER_STYLE> red = _X_BORDER_STYLE::New(nullptr, BORDER_THICK, -1, &c.err);
  red->colour = kRed;
  ruled->borders->SetLine(_X_BORDERS_7::kBottom, red);
  ruled->borders->SetLine(_X_BORDERS_7::kRight, red);
  c.book->AddXF(ruled, &c.err);
  const int white = c.Xf(kWhite);
  c.sheet->AddCell(0, XlsCell::Blank(0, 1), &c.err);
  c.sheet->AddCell(0, XlsCell::Blank(1, white), &c.err);
  c.sheet->AddCell(1, XlsCell::Blank(0, white), &c.err);
  c.Draw();
  // Below the edge, in the filled cell underneath, and right of it, in the filled neighbour.
  EXPECT_EQ(c.At(kCol / 2, kRow + 1), kRed);
  EXPECT_EQ(c.At(kCol + 1, kRow / 2), kRed);
  EXPECT_EQ(c.At(kCol / 2, kRow + 20), kWhite);
}

// The page's first cell strokes a gridline on its left, its own thick red line on top, then
// gridlines again: those take the grid's pen back, not the line's.
TEST(SheetDrawer, GridlinesAfterACellsOwnLineTakeTheGridPenBack) {
  SheetCanvas c;
  c.area.grid = true;
  c.area.page_view = true;
  c.area.x = c.area.y = 5;
  Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(nullptr, &c.err);
  xf->id = 1;
  xf->borders = _X_BORDERS_7::New(nullptr, &c.err);
  Ref<_X_BORDER_STYLE> red = _X_BORDER_STYLE::New(nullptr, BORDER_THICK, -1, &c.err);
  red->colour = kRed;
  xf->borders->SetLine(_X_BORDERS_7::kTop, red);
  c.book->AddXF(xf, &c.err);
  c.sheet->AddCell(0, XlsCell::Blank(0, 1), &c.err);
  c.Draw();
  EXPECT_EQ(c.At(kCol / 2, 5), kRed);
  int red_ink = 0, grid_ink = 0;  // along A1's right edge, below its top line
  for (int y = 40; y < kRow - 10; ++y) {
    for (int x = 5 + kCol - 3; x <= 5 + kCol + 3; ++x) {
      red_ink += c.At(x, y) == kRed;
      grid_ink += c.At(x, y) != kWhite;
    }
  }
  EXPECT_EQ(red_ink, 0);
  EXPECT_GT(grid_ink, 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// Runs the viewer's drawing job for page 1 at `zoom` percent, scrolled by (x, y) pixels.
void DrawThroughViewer(SheetCanvas& c, double zoom, int x = 0, int y = 0, bool edge = false,
                       bool rotated = false) {
  int err = 0;
  Ref<_DRAW_PROGRESS> job = c.viewer->Create_DrawProgress(&err);
  ASSERT_EQ(err, 0);
  job->SetDC(c.dc.get());
  job->page = 1;
  job->zoom = zoom;
  job->x_origin = -x;
  job->y_origin = -y;
  job->sheet_view_edge = edge;
  job->rotated = rotated;
  job->DoStart(&err);
  ASSERT_EQ(err, 0);
  for (int guard = 0; guard < 10000 && !err && job->CurrentNode(); ++guard) {
    job->DoProgress(&err);
    if (err == ERR_CONTINUE) err = 0;
  }
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(job->CurrentNode());
  job->DoEnd();
}

TEST(SheetDrawer, CutImagesShowHeadingsOnlyAlongTheSheetsEdges) {
  for (bool edge : {false, true}) {
    SheetCanvas c;
    int err = 0;
    c.viewer->AddPage(_XLS_PAGE_SHEET::New(nullptr, c.sheet, &err), &err);
    DrawThroughViewer(c, 100, 300, 0, edge);  // scrolled right, still at the top
    const int hy = c.book->Settings().header_row_height;
    EXPECT_EQ(c.At(kCol, 2), _XLS_DRAW_Hcy::kHeadingFill) << edge;              // column band
    EXPECT_EQ(c.At(2, hy + 20) == _XLS_DRAW_Hcy::kHeadingFill, !edge) << edge;  // row band
  }
}

TEST(SheetDrawer, SheetViewChartSheetKeepsItsPrintedSizeOnEveryDevice) {
  // Whatever the device's size and scroll, the chart is the paper less the margins.
  struct Case {
    int width, height, scroll_x, scroll_y;
  } cases[] = {{1280, 344, 0, 0}, {300, 200, 0, 0}, {300, 200, 900, 400}};
  for (const Case& k : cases) {
    SheetCanvas c(k.width, k.height);
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &c.err);
    _X_SHEET_INFO* e = entry.get();
    c.book->AddSheetEntry(std::move(entry), &c.err);
    _Xls_Sheet* charts = c.book->NewSheet(e, _Xls_Sheet::kChartSheet, &c.err).get();
    Ref<BoxChart> chart = Make<BoxChart>(nullptr, &c.err);
    charts->AddChart(Ref<_DRAW_CHART>(chart.get()), &c.err);
    c.viewer->AddPage(_XLS_PAGE_SHEET::New(nullptr, charts, &c.err), &c.err);
    ASSERT_EQ(c.err, 0);
    DrawThroughViewer(c, 100, k.scroll_x, k.scroll_y);
    const int w =
        charts->PaperSize_Width() - static_cast<int>((charts->MarginLeft() + charts->MarginRight()) * 600);
    const int h =
        charts->PaperSize_Height() - static_cast<int>((charts->MarginTop() + charts->MarginBottom()) * 600);
    EXPECT_GT(w, 1280);
    EXPECT_EQ(chart->box[0], 0) << k.width;
    EXPECT_EQ(chart->box[1], 0) << k.width;
    EXPECT_NEAR(chart->box[2], w, 1) << k.width;
    EXPECT_NEAR(chart->box[3], h, 1) << k.width;
  }
}

TEST(SheetDrawer, SheetViewRowHeadingsFitTheRowNumbersShown) {
  // The band holds the digits of the last row shown, two at least, and 40/256 of a character,
  // measured as a column width (48 units a character in a workbook of this kind).
  struct Case {
    int scrolled_rows, width;
  } cases[] = {{0, 103}, {150, 151}, {12000, 247}};
  for (const Case& k : cases) {
    SheetCanvas c;
    int err = 0;
    c.viewer->AddPage(_XLS_PAGE_SHEET::New(nullptr, c.sheet, &err), &err);
    DrawThroughViewer(c, 100, 0, k.scrolled_rows * kRow);
    const int hw = c.book->Settings().header_col_width;
    EXPECT_EQ(hw, k.width) << k.scrolled_rows;
    const int y = c.book->Settings().header_row_height + kRow / 2;
    EXPECT_EQ(c.At(hw - 3, y), _XLS_DRAW_Hcy::kHeadingFill) << k.scrolled_rows;
    EXPECT_NE(c.At(hw + 3, y), _XLS_DRAW_Hcy::kHeadingFill) << k.scrolled_rows;
  }
}

TEST(SheetDrawer, PrintedPageDrawsShrunkCellsAtThePagesPlaceWithItsHeadings) {
  // The page's own scale; the sheet's shrink value leaves it alone. The row headings are as
  // wide as layout gave them room for (4 digits when the page does not say).
  struct Case {
    int headings, page_scale, shrink, digits;
  } cases[] = {{0, 5000, 0, 0}, {1, 5000, 0, 0}, {1, 5000, 0, 6}, {0, 5000, 2500, 0}};
  for (const Case& k : cases) {
    const int headings = k.headings;
    SheetCanvas c;
    c.sheet->shrink = k.shrink;
    c.sheet->print_headings = static_cast<uint8_t>(headings);
    c.sheet->print_grid = 0;
    WindowInfo window;
    window.show_grid = 1;  // on screen only
    c.sheet->SetWindowInfo(window);
    c.sheet->AddCell(0, XlsCell::Number(0, c.Xf(kRed), 1), &c.err);
    Owned<_XLS_PAGE_PRINT> page = _XLS_PAGE_PRINT::New(nullptr, c.sheet, 0, 0, &c.err);
    page->last_col = 1, page->last_row = 1;
    page->x_origin = page->y_origin = 100;
    page->scale = k.page_scale;  // the page's cells at half size
    page->heading_digits = k.digits;
    const _XLS_PAGE_PRINT* drawn = page.get();
    c.viewer->AddPage(std::move(page), &c.err);
    ASSERT_EQ(c.err, 0);
    DrawThroughViewer(c, 100);
    // Headings take 48 units a digit and one row (108) at full size.
    const int x = 100 + (headings ? std::max(4, k.digits) * 48 / 2 : 0), y = 100 + (headings ? 54 : 0);
    // The page keeps where its first cell began, in units of the cells at full size.
    EXPECT_EQ(drawn->cell_x_start, 2 * x);
    EXPECT_EQ(drawn->cell_y_start, 2 * y);
    EXPECT_EQ(c.At(x + 5, y + 5), kRed) << headings;
    EXPECT_EQ(c.At(x + kCol / 2 - 5, y + kRow / 2 - 5), kRed) << headings;
    EXPECT_EQ(c.At(x + kCol / 2 + 5, y + 5), kWhite) << headings;
    // Printed headings are white boxes with black outlines and numbers.
    EXPECT_EQ(c.At(x - 5, y - 5), kWhite) << headings;
    int heading_ink = 0;
    for (int hx = 100; hx < x; ++hx)
      for (int hy = y; hy < y + kRow / 2; ++hy) heading_ink += (c.At(hx, hy) & 0xFF) < 0x80;
    EXPECT_EQ(heading_ink > 0, headings != 0);
    int grid = 0;  // along the edge between A2 and B2
    for (int gy = y + kRow / 2 + 5; gy < y + kRow - 5; ++gy)
      for (int gx = x + kCol / 2 - 1; gx <= x + kCol / 2 + 1; ++gx) grid += c.At(gx, gy) != kWhite;
    EXPECT_EQ(grid, 0) << "the window's gridlines are not printed";
  }
}

// Printed gridlines are the sheet's print option whatever the host's gridline setting, which
// is the screen's.
TEST(SheetDrawer, PrintedGridlinesAreTheSheetsPrintOption) {
  const struct {
    uint8_t printed;
    int host;
  } cases[] = {{1, 0}, {0, 1}, {1, 1}};
  for (const auto& k : cases) {
    SheetCanvas c;
    c.sheet->print_headings = 0;
    c.sheet->print_grid = k.printed;
    c.viewer->SetGridLines(k.host);
    Owned<_XLS_PAGE_PRINT> page = _XLS_PAGE_PRINT::New(nullptr, c.sheet, 0, 0, &c.err);
    page->last_col = 1, page->last_row = 1;
    c.viewer->AddPage(std::move(page), &c.err);
    ASSERT_EQ(c.err, 0);
    DrawThroughViewer(c, 100);
    int grid = 0;  // along the edge between A1 and B1
    for (int y = 10; y < kRow - 10; ++y)
      for (int x = kCol - 1; x <= kCol + 1; ++x) grid += c.At(x, y) != kWhite;
    EXPECT_EQ(grid > 0, k.printed != 0) << int{k.printed} << " " << k.host;
  }
}

TEST(SheetDrawer, PrintedPageOnItsSideIsTurnedWhenTheHostAsks) {
  // A1 in red at the page's top-left corner; the turned device shows it at the bottom left.
  for (bool rotated : {false, true}) {
    SheetCanvas c = rotated ? SheetCanvas(3 * kRow + 20, 3 * kCol + 20) : SheetCanvas();
    c.sheet->print_headings = c.sheet->print_grid = 0;
    c.sheet->AddCell(0, XlsCell::Number(0, c.Xf(kRed), 1), &c.err);
    Owned<_XLS_PAGE_PRINT> page = _XLS_PAGE_PRINT::New(nullptr, c.sheet, 0, 0, &c.err);
    page->last_col = page->last_row = 1;
    c.viewer->AddPage(std::move(page), &c.err);
    ASSERT_EQ(c.err, 0);
    DrawThroughViewer(c, 100, 0, 0, false, rotated);
    const int x = 20, y = rotated ? c.height - 20 : 20;
    EXPECT_EQ(c.At(x, y), kRed) << rotated;
    EXPECT_EQ(c.At(c.width - x, c.height - y), kWhite) << rotated;
    if (rotated) {
      EXPECT_EQ(c.At(x, kRow / 2), kWhite);
    }
  }
}

TEST(SheetDrawer, SheetViewShowsHeadingsAndDropsGridlinesWhenZoomedOut) {
  for (double zoom : {100.0, 35.0}) {
    SheetCanvas c;
    int err = 0;
    c.viewer->AddPage(_XLS_PAGE_SHEET::New(nullptr, c.sheet, &err), &err);
    ASSERT_EQ(err, 0);
    c.sheet->AddCell(0, XlsCell::Number(0, c.Xf(kRed), 1), &err);
    DrawThroughViewer(c, zoom);
    const WorkbookSettings& settings = c.book->Settings();
    ASSERT_GT(settings.header_col_width, 0);
    ASSERT_GT(settings.header_row_height, 0);
    const double f = zoom / 100;
    const int hx = static_cast<int>(settings.header_col_width * f),
              hy = static_cast<int>(settings.header_row_height * f);
    EXPECT_EQ(c.At(2, 2), _XLS_DRAW_Hcy::kHeadingFill) << zoom;
    EXPECT_EQ(c.At(hx + static_cast<int>(50 * f), hy + static_cast<int>(50 * f)), kRed) << zoom;
    int grid = 0;
    for (int y = hy + 4; y < c.height; ++y)
      for (int x = hx + 4; x < c.width; ++x) grid += c.At(x, y) == kGrid;
    if (zoom >= 40) {
      EXPECT_GT(grid, 0);
    } else {
      EXPECT_EQ(grid, 0);
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A canvas whose device draws glyphs with a font of its own.
struct TextCanvas : SheetCanvas {
  TextCanvas(int w = 3 * kCol + 20, int h = 3 * kRow + 20) : SheetCanvas(w, h) {
    font = _FreetypeLib::NewFontLib(nullptr, &err);
    font->SetFontPath(kFont, &err);
    font->OpenFont(&err);
    dc->SetFontLib(font.get());
    viewer->SetFontPath(kFont, &err);  // layout measures with the viewer's fonts
    Ref<_X_FONT> face = _X_FONT::New(nullptr, &err);
    face->id = 0;
    face->height = 200;
    const std::u16string name = u"DejaVu Sans";
    face->SetFontName({reinterpret_cast<const uint16_t*>(name.data()), name.size()}, &err);
    book->AddFont(std::move(face), &err);
    Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(nullptr, &err);
    xf->id = 0;
    xf->font_index = 0;
    xf->v_align = XF_V_BOTTOM;
    book->AddXF(std::move(xf), &err);
    EXPECT_EQ(err, 0);
  }
  void Text(int row, int col, const std::u16string& text, int xf = 0) {
    Ref<_X_STRING> s =
        _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(text.data()), text.size()}, &err);
    sheet->AddCell(row, XlsCell::Text(col, xf, book->AddString(s, &err)), &err);
  }
  int Ink(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += At(x, y) != kWhite;
    return n;
  }
  /// Heading text: what is neither a heading box's fill nor its outline.
  int Letters(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        n += At(x, y) != _XLS_DRAW_Hcy::kHeadingFill && At(x, y) != _XLS_DRAW_Hcy::kHeadingLine;
    return n;
  }
  Owned<_FreetypeLib> font;
};

TEST(SheetDrawerText, OverflowingTextShowsOnEveryPageItCrosses) {
  for (int first_col : {0, 1}) {
    TextCanvas c;
    c.Text(0, 0, u"A text much wider than one column of the sheet");
    Owned<_XLS_CELL_Merger> merger = _XLS_CELL_Merger::New(nullptr, c.viewer.get(), &c.err);
    merger->Do_Merge(c.sheet, 0, 0, &c.err);
    ASSERT_EQ(c.err, 0);
    ASSERT_NE(c.sheet->FindExtra(0, 0), nullptr);
    ASSERT_EQ(c.sheet->FindExtra(0, 0)->merge.kind, MergeInfo::kWrapOwner);
    c.area.first_col = first_col;
    c.Draw();
    // The page's first column holds text either way: A1's own, or its spill into B1.
    EXPECT_GT(c.Ink(5, 5, kCol - 5, kRow - 5), 0) << first_col;
    EXPECT_GT(c.Ink(kCol + 5, 5, 2 * kCol - 5, kRow - 5), 0) << first_col;
    EXPECT_EQ(c.Ink(5, kRow + 5, 3 * kCol - 5, 3 * kRow - 5), 0) << first_col;
  }
}

TEST(SheetDrawerText, HeadingsCarryColumnNamesAndRowNumbers) {
  TextCanvas c;
  int err = 0;
  c.viewer->AddPage(_XLS_PAGE_SHEET::New(nullptr, c.sheet, &err), &err);
  DrawThroughViewer(c, 100);
  const WorkbookSettings& settings = c.book->Settings();
  const int hx = settings.header_col_width, hy = settings.header_row_height;
  // Ink other than the box's outline inside the box of column A and of row 1.
  EXPECT_GT(c.Letters(hx + 5, 5, hx + kCol - 5, hy - 5), 0);
  EXPECT_GT(c.Letters(5, hy + 5, hx - 5, hy + kRow - 5), 0);
}

TEST(SheetDrawerText, PrintedPagesCarryTheirHeaderAndFooter) {
  TextCanvas c;
  c.area.page_view = true;
  c.area.page_number = 3;
  const int header[4] = {10, 5, 1000, 150}, footer[4] = {10, 200, 1000, 100};
  std::copy(header, header + 4, c.area.header_band);
  std::copy(footer, footer + 4, c.area.footer_band);
  c.area.last_row = -1;  // no cells: only the bands
  const std::u16string head = u"&LPage &P of &N", foot = u"&CSheet &A";
  c.sheet->SetHeader(
      0, _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(head.data()), head.size()}, &c.err));
  c.sheet->SetFooter(
      0, _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(foot.data()), foot.size()}, &c.err));
  c.Draw();
  // The header stands at the top left of its band, the footer centred at the bottom of its.
  EXPECT_GT(c.Ink(10, 5, 400, 60), 0);
  EXPECT_EQ(c.Ink(700, 5, 1009, 150), 0);
  EXPECT_GT(c.Ink(300, 240, 720, 299), 0);
  EXPECT_EQ(c.Ink(10, 200, 1009, 215), 0);

  // The first page has an empty header of its own, so it shows none; its footer, which it
  // lacks, is the default one.
  c.sheet->SetHeader(1, _X_STRING::New(nullptr, &c.err));
  c.area.header_kind = 1;
  c.dc->DCFill(kWhite, &c.err);
  c.Draw();
  EXPECT_EQ(c.Ink(10, 5, 1009, 150), 0);
  EXPECT_GT(c.Ink(300, 240, 720, 299), 0);
}

// A header that runs into the cells lies under them: the paper takes it before the cells.
TEST(SheetDrawerText, CellsStandOverAHeaderThatReachesThem) {
  TextCanvas c;
  c.area.page_view = true;
  const int header[4] = {10, 5, 1200, 150};
  std::copy(header, header + 4, c.area.header_band);
  c.area.last_row = c.area.last_col = 0;
  c.sheet->AddCell(0, XlsCell::Blank(0, c.Xf(kRed)), &c.err);
  const std::u16string head = u"&LHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH";
  c.sheet->SetHeader(
      0, _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(head.data()), head.size()}, &c.err));
  c.Draw();
  EXPECT_GT(c.Ink(kCol + 10, 5, 1200, 100), 0);  // the header beside A1
  int other = 0;
  for (int y = 10; y < kRow - 10; ++y)
    for (int x = 20; x < kCol - 10; ++x) other += c.At(x, y) != kRed;
  EXPECT_EQ(other, 0);
}

// Printed column names and row numbers stand centred in their boxes, as on the screen; their
// texts carry no value kind, and the general alignment would put them at the boxes' left edges.
TEST(SheetDrawerText, PrintedHeadingsAreCentredInTheirBoxes) {
  TextCanvas c;
  c.area.page_view = true;
  c.area.headings = true;
  c.area.heading_width = 240, c.area.heading_height = kRow;
  c.area.x = 240, c.area.y = kRow;
  c.area.last_row = c.area.last_col = 1;
  c.Draw();
  const int third = kCol / 3;
  EXPECT_EQ(c.Ink(c.area.x + 5, 5, c.area.x + third, kRow - 5), 0);  // column A
  EXPECT_GT(c.Ink(c.area.x + third, 5, c.area.x + 2 * third, kRow - 5), 0);
  EXPECT_EQ(c.Ink(5, kRow + 5, 80, 2 * kRow - 5), 0);  // row 1
  EXPECT_GT(c.Ink(80, kRow + 5, 160, 2 * kRow - 5), 0);
}

// A printed chart sheet carries its header and footer around its chart.
TEST(SheetDrawerText, PrintedChartSheetCarriesItsHeader) {
  TextCanvas c;
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &c.err);
  _X_SHEET_INFO* e = entry.get();
  c.book->AddSheetEntry(std::move(entry), &c.err);
  _Xls_Sheet* charts = c.book->NewSheet(e, _Xls_Sheet::kChartSheet, &c.err).get();
  Ref<BoxChart> chart = Make<BoxChart>(nullptr, &c.err);
  charts->AddChart(Ref<_DRAW_CHART>(chart.get()), &c.err);
  const std::u16string head = u"&LQuarter";
  charts->SetHeader(
      0, _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(head.data()), head.size()}, &c.err));
  c.area.sheet = charts;
  c.area.page_view = true;
  const int header[4] = {10, 5, 1000, 100};
  std::copy(header, header + 4, c.area.header_band);
  c.area.chart_box[0] = 100, c.area.chart_box[1] = 150, c.area.chart_box[2] = 200, c.area.chart_box[3] = 100;
  c.Draw();
  EXPECT_GT(c.Ink(10, 5, 400, 100), 0);
  EXPECT_EQ(c.At(150, 200), kBlue);
}

// A text box shows the text object its text id names, aligned as the object says; an id
// without a text object leaves the shape bare.
TEST(SheetDrawerText, TextBoxesShowTheirTextObjects) {
  for (int text_id : {0x10000, 0x10001}) {
    SCOPED_TRACE(text_id);
    TextCanvas c;
    Ref<_X_TxO> txo = _X_TxO::New(nullptr, &c.err);
    txo->id = 0x10000;
    txo->h_align = 1;  // left
    txo->v_align = 1;  // top
    const std::u16string words = u"Totals";
    txo->text =
        _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(words.data()), words.size()}, &c.err);
    c.book->AddTxO(std::move(txo), &c.err);
    c.AddRectangle(100, 20, 1000, 250, text_id);
    c.Draw();
    int text = 0, left = 0, right_half = 0;
    for (int y = 20; y < 270; ++y)
      for (int x = 100; x < 1100; ++x) {
        const int p = c.At(x, y);
        const bool ink = p != kRed && p != kWhite;
        text += ink;
        left += ink && x < 300;
        right_half += ink && x >= 700;
      }
    if (text_id == 0x10000) {
      EXPECT_GT(left, 20);
      EXPECT_EQ(right_half, 0);
    } else {
      EXPECT_EQ(text, 0);
    }
  }
}

// The text stands inside the shape's own insets, and a box smaller than the default insets
// still shows what of its text fits.
TEST(SheetDrawerText, TextBoxesKeepTheShapesInsets) {
  const struct {
    int x, w, h, inset;  // the box (document units) and its insets (EMU)
    int ink_from;        // no text left of this
  } cases[] = {{100, 1000, 250, 914400 / 5, 100 + 110}, {100, 1000, 250, 0, 100}, {100, 110, 50, -1, 100}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.inset);
    TextCanvas c;
    Ref<_X_TxO> txo = _X_TxO::New(nullptr, &c.err);
    txo->id = 0x10000;
    txo->h_align = 1;  // left
    txo->v_align = 1;  // top
    const std::u16string words = u"Totals";
    txo->text =
        _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(words.data()), words.size()}, &c.err);
    c.book->AddTxO(std::move(txo), &c.err);
    c.AddRectangle(k.x, 20, k.w, k.h, 0x10000, k.inset);
    c.Draw();
    int before = 0, after = 0;
    for (int y = 20; y < 20 + k.h; ++y)
      for (int x = k.x; x < k.x + k.w; ++x) {
        const int p = c.At(x, y);
        const bool ink = p != kRed && p != kWhite;
        (x < k.ink_from ? before : after) += ink;
      }
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 10);
  }
}

// Header and footer pictures stand where their picture codes are, taken in file order: the
// header's code takes the first, the footer's code the next; a code left without a picture
// closes up. A picture still decoding leaves the page to be drawn again.
TEST(SheetDrawerText, HeaderAndFooterPicturesTakeThePlaceOfTheirCodes) {
  TextCanvas c;
  c.area.page_view = true;
  const int header[4] = {10, 5, 1000, 150}, footer[4] = {10, 200, 1000, 100};
  std::copy(header, header + 4, c.area.header_band);
  std::copy(footer, footer + 4, c.area.footer_band);
  c.area.last_row = -1;
  auto picture = [&](int id, int colour) {
    Ref<_Image> image = _Image::New(nullptr, IMAGE_FORMAT_RGBA, 2, 2, &c.err);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        uint8_t* p = image->Row(y) + 4 * x;
        p[0] = colour & 0xFF, p[1] = (colour >> 8) & 0xFF, p[2] = (colour >> 16) & 0xFF, p[3] = 0xFF;
      }
    image->SetId(id);
    c.viewer->Images()->AddImage(image.get(), &c.err);
  };
  _XLS_SHEET_DRAWINGS* objects = c.viewer->Drawings()->Get(c.sheet, &c.err);
  auto add = [&](int blip, int pixels) {
    Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(nullptr, &c.err);
    shape->SetShapeType(75);
    shape->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(c.viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
    Ref<_MS_TRANSFORM_STYLE> t = _MS_TRANSFORM_STYLE::New(nullptr, &c.err);
    shape->SetTransformStyle(t.get());
    Ref<_MS_BLIP_FILL_STYLE> fill = _MS_BLIP_FILL_STYLE::New(nullptr, &c.err);
    fill->blip = blip;
    shape->SetFillStyle(fill.get());
    Ref<_XLS_CLIENT_ANCHOR2> at = _XLS_CLIENT_ANCHOR2::New(nullptr, &c.err);
    at->width = pixels, at->height = pixels / 2;
    shape->SetClientAnchor(at.get());
    objects->AddHFDrawItem(c.viewer.get(), shape.get(), 0, false, &c.err);
  };
  picture(0x800001, kRed);
  picture(0x800002, kBlue);
  add(0x800001, 48);  // 300 x 150 units
  add(0x800002, 32);  // 200 x 100 units
  add(0x800003, 32);  // not decoded yet
  ASSERT_EQ(c.err, 0);
  ASSERT_EQ(objects->HFPictures(0).items.Size(), 3);
  EXPECT_EQ(objects->HFPictures(0).items[0]->width, 300);
  c.area.drawings = objects;
  const std::u16string head = u"&C&G", foot = u"&LA&G";
  c.sheet->SetHeader(
      0, _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(head.data()), head.size()}, &c.err));
  c.sheet->SetFooter(
      0, _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(foot.data()), foot.size()}, &c.err));
  c.Draw();
  int red = 0, blue = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      red += c.At(x, y) == kRed;
      blue += c.At(x, y) == kBlue;
    }
  // The header's picture is centred in its band, the footer's follows the footer's text.
  EXPECT_GT(red, 300 * 140);
  EXPECT_EQ(c.At(510, 10), kRed);
  EXPECT_EQ(c.At(15, 10), kWhite);
  EXPECT_GT(blue, 200 * 90);
  EXPECT_EQ(c.Ink(500, 200, 1009, 299), 0);
  EXPECT_FALSE(c.dc->HasImageUndrawed());

  // The third picture goes to the next code, whose image is not there yet.
  const std::u16string two = u"&L&G&R&G";
  c.sheet->SetHeader(
      0, _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(two.data()), two.size()}, &c.err));
  c.dc->DCFill(kWhite, &c.err);
  c.Draw();
  EXPECT_EQ(c.At(15, 10), kRed);
  EXPECT_EQ(c.At(995, 10), kBlue);
  EXPECT_TRUE(c.dc->HasImageUndrawed());
}

TEST(SheetDrawerText, AreaTextLaidOutOnceDrawsAsEachCellDrawnAlone) {
  // Two merged areas of one size and format with different wrapped texts side by side, and a
  // text overflowing the row below. The page draws each text once for all its cells; a page
  // of a single cell lays it out afresh. Every cell must look the same both ways.
  constexpr int kCols = 4, kRows = 3;
  auto fill = [](TextCanvas& c) {
    Ref<_X_XF_STYLE> wrapped = _X_XF_STYLE::New(nullptr, &c.err);
    wrapped->id = 1;
    wrapped->font_index = 0;
    wrapped->wrap = 1;
    wrapped->h_align = XF_H_CENTER;
    wrapped->v_align = XF_V_CENTER;
    c.book->AddXF(std::move(wrapped), &c.err);
    c.Text(0, 0, u"alpha beta gamma delta epsilon zeta", 1);
    c.Text(0, 2, u"one two three four five six seven", 1);
    c.Text(2, 0, u"A text that runs on over the whole row of the page");
    for (int first_col : {0, 2}) {
      c.sheet->AddMergeCells(CellRange{0, 1, first_col, first_col + 1}, &c.err);
      for (int r = 0; r < 2; ++r)
        for (int col = first_col; col < first_col + 2; ++col)
          AttachMergedArea(c.sheet, r, col, first_col / 2, &c.err);
    }
    Owned<_XLS_CELL_Merger> merger = _XLS_CELL_Merger::New(nullptr, c.viewer.get(), &c.err);
    merger->Do_Merge(c.sheet, 2, 0, &c.err);
    ASSERT_EQ(c.err, 0);
    ASSERT_EQ(c.sheet->FindExtra(0, 2)->merge.kind, MergeInfo::kOwner);
    ASSERT_EQ(c.sheet->FindExtra(1, 3)->merge.kind, MergeInfo::kRef);
    ASSERT_EQ(c.sheet->FindExtra(2, 0)->merge.kind, MergeInfo::kWrapOwner);
    c.area.last_row = kRows - 1, c.area.last_col = kCols - 1;
  };
  TextCanvas whole(kCols * kCol, kRows * kRow);
  fill(whole);
  whole.Draw();
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      TextCanvas alone(kCols * kCol, kRows * kRow);
      fill(alone);
      alone.area.first_row = alone.area.last_row = row;
      alone.area.first_col = alone.area.last_col = col;
      alone.area.x = col * kCol, alone.area.y = row * kRow;
      alone.Draw();
      // Inside the cell: the page's neighbours may shade its edge pixels.
      int differ = 0;
      for (int y = row * kRow + 2; y < (row + 1) * kRow - 2; ++y)
        for (int x = col * kCol + 2; x < (col + 1) * kCol - 2; ++x)
          differ += whole.At(x, y) != alone.At(x, y);
      EXPECT_EQ(differ, 0) << row << "," << col;
    }
  }
  // Each text shows in each of its cells.
  for (int col = 0; col < kCols; ++col)
    EXPECT_GT(whole.Ink(col * kCol, 0, (col + 1) * kCol - 1, 2 * kRow - 1), 0);
  for (int col = 0; col < kCols; ++col)
    EXPECT_GT(whole.Ink(col * kCol, 2 * kRow, (col + 1) * kCol - 1, 3 * kRow - 1), 0);
}

TEST(SheetDrawerText, HeadingDrawerDrawsTheBandsAndLeavesTheCells) {
  // Scrolled by one column and one row: the bands show column B and row 2 from the device's
  // edges, and the cells already on the device stay as they are.
  TextCanvas c;
  c.sheet->AddCell(1, XlsCell::Number(1, c.Xf(kRed), 1), &c.err);
  c.dc->DCFill(kBlue, &c.err);
  c.dc->origin_x = -kCol, c.dc->origin_y = -kRow;
  constexpr int hw = 200, hh = 100;
  Owned<_XLS_SheetHeader_Drawer> drawer = _XLS_SheetHeader_Drawer::New(nullptr, c.viewer.get(), &c.err);
  drawer->DoDrawing(c.dc.get(), c.sheet, hw, hh, 1, 2, 1, 2, &c.err);
  ASSERT_EQ(c.err, 0);
  EXPECT_EQ(c.At(10, 10), _XLS_DRAW_Hcy::kHeadingFill);                  // corner
  EXPECT_EQ(c.At(hw + 10, 10), _XLS_DRAW_Hcy::kHeadingFill);             // column B
  EXPECT_EQ(c.At(10, hh + 10), _XLS_DRAW_Hcy::kHeadingFill);             // row 2
  EXPECT_EQ(c.At(hw + kCol + 10, 10), _XLS_DRAW_Hcy::kHeadingFill);      // column C
  EXPECT_EQ(c.At(10, hh + 2 * kRow - 10), _XLS_DRAW_Hcy::kHeadingFill);  // row 3 starts
  EXPECT_EQ(c.At(hw + 10, hh + 10), kBlue) << "the red cell B2 is not drawn";
  EXPECT_EQ(c.At(c.width - 5, c.height - 5), kBlue);
  EXPECT_GT(c.Letters(hw + 5, 5, hw + kCol - 5, hh - 5), 0);
  EXPECT_GT(c.Letters(5, hh + 5, hw - 5, hh + kRow - 5), 0);
  EXPECT_EQ(c.Letters(5, 5, hw - 5, hh - 5), 0);
  // Without a sheet nothing is drawn and the call fails.
  drawer->DoDrawing(c.dc.get(), nullptr, hw, hh, 0, 0, 0, 0, &c.err);
  EXPECT_NE(c.err, 0);
}

}  // namespace
}  // namespace zq
