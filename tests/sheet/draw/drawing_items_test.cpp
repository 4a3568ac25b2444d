/*
 * Checks how anchors become positions for drawing objects on a sheet, in a chart and in a page
 * header. The tests start from one fixture that builds a viewer, its workbook, one sheet and an
 * empty drawing list, and that hands out bare shapes. A test gives a shape an anchor, passes both
 * to an item directly or through the drawing list, then reads back cells, offsets and sizes. Calls
 * report through the fixture's shared status, which is asserted to be 0 before most results are
 * read.
 */
#include <gtest/gtest.h>

#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/shape_styles.h"
#include "sheet/draw/drawing_items.h"
#include "sheet/viewer/xls_viewer.h"

namespace zq {
namespace {

struct Sheet {
  Sheet() {
    viewer = _XLS_VIEWER::New(nullptr, &err);
    book = viewer->Workbook();
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    // Taken before the move below, which empties `entry`; NewSheet still needs the pointer.
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    // Only a raw pointer is kept, so the sheet lives as long as the workbook holds it, and the
    // workbook as long as `viewer`.
    sheet = book->NewSheet(e, 0, &err).get();
    drawings = _XLS_SHEET_DRAWINGS::New(nullptr, &err);
  }
  // The shape comes without a client anchor. A test that adds it to the drawing list must set one
  // first, or the list drops it.
  Ref<_DRAW_ITEM> Shape(int id, int order) {
    Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(nullptr, &err);
    shape->id = id;
    shape->order = order;
    shape->SetShapeType(1);
    shape->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
    Ref<_MS_TRANSFORM_STYLE> t = _MS_TRANSFORM_STYLE::New(nullptr, &err);
    shape->SetTransformStyle(t.get());
    return shape;
  }
  int err = 0;
  Ref<_XLS_VIEWER> viewer;
  _X_WORKBOOK* book = nullptr;
  _Xls_Sheet* sheet = nullptr;
  // Declared last and so destroyed first, while the viewer and its sheet still exist.
  Owned<_XLS_SHEET_DRAWINGS> drawings;
};

// Default columns measure 420 units and default rows 108.
TEST(SheetDrawingItems, BiffAnchorOffsetsAreFractionsOfTheirCells) {
  Sheet s;
  Ref<_XLS_CLIENT_ANCHOR> a = _XLS_CLIENT_ANCHOR::New(nullptr, &s.err);
  a->flags = _XLS_CLIENT_ANCHOR::kFromRecord;
  a->first_column = a->last_column = 1;
  // Column offsets count 1024ths of the column: 512 gives 210 of 420 units and 768 gives 315,
  // hence the width of 105. Row offsets count 256ths.
  a->first_column_offset = 512;
  a->last_column_offset = 768;
  a->first_row = 2, a->first_row_offset = 128;  // half of row 2
  a->last_row = 4, a->last_row_offset = 64;     // a quarter of row 4
  Ref<_DRAW_ITEM> shape = s.Shape(1, 0);
  Ref<_XLS_DRAW_ITEM> item =
      _XLS_DRAW_ITEM::New(nullptr, s.viewer.get(), *s.sheet, shape.get(), a.get(), &s.err);
  ASSERT_EQ(s.err, 0);
  EXPECT_EQ(item->col, 1);
  EXPECT_EQ(item->x, 210);
  EXPECT_EQ(item->width, 105);
  EXPECT_EQ(item->row, 2);
  EXPECT_EQ(item->y, 54);
  // The rest of row 2, the whole of row 3 and the top quarter of row 4: 189 units.
  EXPECT_EQ(item->height, 54 + 108 + 27);
  EXPECT_TRUE(item->placed);
}

TEST(SheetDrawingItems, PositionsBecomeCellAnchorsAndWalksStopAtTheGrid) {
  Sheet s;
  Ref<_XLS_CLIENT_ANCHOR2> p = _XLS_CLIENT_ANCHOR2::New(nullptr, &s.err);
  // Starting at 0, a width of 420 ends exactly on the edge of column 0, which counts as offset 0
  // of column 1. The height of 50 stays inside row 0.
  p->width = 420;
  p->height = 50;
  Ref<_XLS_CLIENT_ANCHOR> a = ConvertAnchor(nullptr, *s.sheet, *p, &s.err);
  ASSERT_EQ(s.err, 0);
  EXPECT_EQ(a->first_column, 0);
  EXPECT_EQ(a->last_column, 1);
  EXPECT_EQ(a->last_column_offset, 0);
  EXPECT_EQ(a->last_row, 0);
  EXPECT_EQ(a->last_row_offset, 50);
  // Offsets are plain units here, not fractions: 500 is one column and 80 more, 300 is two rows of
  // 108 and 84 more.
  p->x = 500, p->y = 300;
  a = ConvertAnchor(nullptr, *s.sheet, *p, &s.err);
  EXPECT_EQ(a->first_column, 1);
  EXPECT_EQ(a->first_column_offset, 80);
  EXPECT_EQ(a->first_row, 2);
  EXPECT_EQ(a->first_row_offset, 84);
  // Every column hidden: nothing measures, and the walk ends at the grid's last column.
  s.sheet->AddColInfo({0, kMaxSheetCols - 1, 0, -1, 1}, &s.err);
  a = ConvertAnchor(nullptr, *s.sheet, *p, &s.err);
  EXPECT_EQ(a->first_column, kMaxSheetCols - 1);
  EXPECT_EQ(a->last_column, kMaxSheetCols - 1);
}

TEST(SheetDrawingItems, ChartItemsArePlacedInFractionsOfTheChart) {
  Sheet s;
  Ref<_XLS_CLIENT_ANCHOR> a = _XLS_CLIENT_ANCHOR::New(nullptr, &s.err);
  // In a chart the row and column fields hold 4200ths of its size: 1050 down a chart 2100 high is
  // 525.
  a->first_column = 2100, a->first_row = 1050;
  a->last_column = 3150, a->last_row = 2100;
  Ref<_DRAW_ITEM> shape = s.Shape(1, 0);
  Ref<_XLS_DRAW_ITEM> item = _XLS_DRAW_ITEM::NewInChart(nullptr, shape.get(), a.get(), &s.err);
  item->SetPosition(s.viewer.get(), 4200, 2100, &s.err);
  ASSERT_EQ(s.err, 0);
  EXPECT_EQ(item->x, 2100);
  EXPECT_EQ(item->y, 525);
  EXPECT_EQ(item->width, 1050);
  EXPECT_EQ(item->height, 525);
  // Placing it again would shrink the width to 1050 * 100 / 4200 = 25.
  item->SetPosition(s.viewer.get(), 100, 100, &s.err);  // placed once
  EXPECT_EQ(item->width, 1050);
}

TEST(SheetDrawingItems, SheetKeepsObjectsInOrderAndNotesApart) {
  Sheet s;
  Ref<_X_NoteSh> note = _X_NoteSh::New(nullptr, &s.err);
  // The id matches that of the shape added last, which ties the two together.
  note->id = 1030, note->row = 1, note->col = 1;
  s.sheet->AddNote(note, &s.err);
  // Out of order on purpose, so that insertion order cannot pass for sorted order.
  const int orders[] = {5, 2, 9};
  for (int i = 0; i < 3; ++i) {
    Ref<_DRAW_ITEM> shape = s.Shape(1025 + i, orders[i]);
    Ref<_XLS_CLIENT_ANCHOR2> p = _XLS_CLIENT_ANCHOR2::New(nullptr, &s.err);
    p->x = 1000 * i, p->y = 10, p->width = 300, p->height = 200;
    shape->SetClientAnchor(p.get());
    // `shape` goes out of scope with each pass, yet the list's shapes are read after the loop, so
    // the list has to hold its own reference.
    s.drawings->AddDrawItem(s.viewer.get(), s.sheet, shape.get(), &s.err);
  }
  Ref<_DRAW_ITEM> note_shape = s.Shape(1030, 1);
  Ref<_XLS_CLIENT_ANCHOR2> p = _XLS_CLIENT_ANCHOR2::New(nullptr, &s.err);
  note_shape->SetClientAnchor(p.get());
  s.drawings->AddDrawItem(s.viewer.get(), s.sheet, note_shape.get(), &s.err);
  Ref<_DRAW_ITEM> loose = s.Shape(1040, 3);  // no anchor: dropped
  s.drawings->AddDrawItem(s.viewer.get(), s.sheet, loose.get(), &s.err);
  ASSERT_EQ(s.err, 0);
  ASSERT_EQ(s.drawings->Count(), 3);
  EXPECT_EQ(s.drawings->At(0)->shape->order, 2);
  EXPECT_EQ(s.drawings->At(1)->shape->order, 5);
  EXPECT_EQ(s.drawings->At(2)->shape->order, 9);
  EXPECT_EQ(note->shape, note_shape.get());
  // Order 1 belongs to the note's shape: it is missing from the list but still widens the range of
  // orders.
  EXPECT_EQ(s.drawings->LowestOrder(), 1);
  EXPECT_EQ(s.drawings->HighestOrder(), 9);
  // The last object, from x 2000 to 2300, ends in column 5 (2100-2520).
  EXPECT_EQ(s.sheet->DrawingColBound(), 6);
  EXPECT_EQ(s.sheet->DrawingRowBound(), 2);  // 10 + 200 ends in row 1
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Every object extends the drawing bounds, but only one with a size counts as showing.
TEST(SheetDrawingItems, ObjectsOfNoHeightReachCellsButShowNothing) {
  for (int height : {0, 300}) {
    Sheet s;
    Ref<_XLS_CLIENT_ANCHOR> a = _XLS_CLIENT_ANCHOR::New(nullptr, &s.err);
    a->flags = _XLS_CLIENT_ANCHOR::kFromRecord;
    a->first_column = a->last_column = 3;
    a->last_column_offset = 512;
    a->first_row = a->last_row = 7;
    a->first_row_offset = 100;
    // 100 for no height, so top and bottom coincide; 250 of 256 otherwise. The width is half a
    // column in both passes.
    a->last_row_offset = 100 + height / 2;
    Ref<_DRAW_ITEM> shape = s.Shape(1, 0);
    shape->SetClientAnchor(a.get());
    s.drawings->AddDrawItem(s.viewer.get(), s.sheet, shape.get(), &s.err);
    ASSERT_EQ(s.err, 0);
    // Bounds are one past the last cell reached: row 7 gives 8, column 3 gives 4.
    EXPECT_EQ(s.sheet->DrawingRowBound(), 8);
    EXPECT_EQ(s.sheet->DrawingColBound(), 4);
    // -1 means that no object shows.
    EXPECT_EQ(s.sheet->FirstShownDrawingRow(), height ? 7 : -1) << height;
    // The column end ignores height too, and is 0 for rows that no object reaches.
    EXPECT_EQ(s.sheet->DrawingColEnd(7, 7), 4);
    EXPECT_EQ(s.sheet->DrawingColEnd(8, 20), 0);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A header picture names the image of its fill, of either kind of fill; other objects none.
TEST(SheetDrawingItems, HeaderPicturesNameTheImageOfTheirFill) {
  Sheet s;
  Ref<_XLS_CLIENT_ANCHOR2> at = _XLS_CLIENT_ANCHOR2::New(nullptr, &s.err);
  at->width = 96, at->height = 48;
  Ref<_DRAW_ITEM> shape = s.Shape(1, 0);
  Ref<_MS_FILL_STYLE> office = _MS_FILL_STYLE::New(nullptr, &s.err);
  office->blip = 7;
  shape->SetFillStyle(office.get());
  Ref<_XLS_HF_DRAW_ITEM> item = _XLS_HF_DRAW_ITEM::New(nullptr, s.viewer.get(), shape.get(), *at, &s.err);
  ASSERT_EQ(s.err, 0);
  // Header picture sizes are pixels at 96 to the inch, and an inch is 600 units.
  EXPECT_EQ(item->width, 600);
  EXPECT_EQ(item->ImageId(), 7);
  Ref<_MS_BLIP_FILL_STYLE> picture = _MS_BLIP_FILL_STYLE::New(nullptr, &s.err);
  picture->blip = 9;
  shape->SetFillStyle(picture.get());
  // The same item follows the shape's new fill, so the id is looked up on each call and not stored
  // when the item is made.
  EXPECT_EQ(item->ImageId(), 9);
  shape->SetFillStyle(nullptr);
  EXPECT_EQ(item->ImageId(), 0);
}

}  // namespace
}  // namespace zq
