// Text overflow into blank neighbours, by alignment, on one row built in memory.
#include "sheet/layout/cell_merger.h"

#include "layout_fixture.h"

namespace zq {
namespace {

using testing_support::SheetBook;

struct Row {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  Owned<_XLS_CELL_Merger> merger = _XLS_CELL_Merger::New(nullptr, b.viewer.get(), &b.err);
  int col_w = s->ColPixel(0, 10000);

  const MergeInfo* At(int col) {
    const CellExtra* e = s->FindExtra(0, col);
    return e && e->merge.kind ? &e->merge : nullptr;
  }
};

TEST(CellMerger, SpillShapesByAlignment) {
  // `chars` x's in column `col`; `block` a non-blank neighbour, -1 none. Covered columns are
  // [first, last]; first == last means no overflow.
  struct Case {
    int align, col, chars, block, first, last;
  } cases[] = {
      {XF_H_GENERAL, 2, 30, -1, 2, 5},  // left: spills right
      {XF_H_LEFT, 2, 30, 4, 2, 3},      // stops before a cell with a value
      {XF_H_LEFT, 2, 30, 3, 2, 2},      // a filled right neighbour: nothing
      {XF_H_LEFT, 2, 5, -1, 2, 2},      // fits its own column
      {XF_H_RIGHT, 4, 30, -1, 1, 4},    // right: spills left
      {XF_H_RIGHT, 0, 30, -1, 0, 0},    // column 0 has nothing on its left
      {XF_H_CENTER, 4, 30, -1, 2, 6},   // centre: both sides
      {XF_H_FILL, 2, 30, -1, 2, 2},     // fill never overflows
      {XF_H_JUSTIFY, 2, 30, -1, 2, 2},
  };
  for (const Case& c : cases) {
    Row r;
    const int xf = r.b.Xf(c.align);
    r.b.Text(r.s, 0, c.col, std::u16string(c.chars, u'x'), xf);
    if (c.block >= 0) r.b.Number(r.s, 0, c.block, 1);
    const bool spilled = r.merger->Do_Merge(r.s, 0, c.col, &r.b.err);
    ASSERT_EQ(r.b.err, 0);
    EXPECT_EQ(spilled, c.first != c.last) << c.align << " " << c.col;
    if (!spilled) continue;
    const MergeInfo* owner = r.At(c.col);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->kind, MergeInfo::kWrapOwner);
    EXPECT_EQ(owner->a, r.s->ColWidth(c.first, c.last, 10000)) << c.align;
    EXPECT_EQ(owner->b, c.first < c.col ? r.s->ColWidth(c.first, c.col - 1, 10000) : 0);
    for (int col = c.first; col <= c.last; ++col) {
      if (col == c.col) continue;
      const MergeInfo* ref = r.At(col);
      ASSERT_TRUE(ref) << col;
      EXPECT_EQ(ref->kind, MergeInfo::kWrapRef);
      EXPECT_EQ(ref->owner_col, c.col);
      EXPECT_EQ(ref->a, col > c.first ? r.s->ColWidth(c.first, col - 1, 10000) : 0);
    }
    EXPECT_FALSE(r.At(c.first - 1));
    EXPECT_FALSE(r.At(c.last + 1));
    // Centred text stays centred on its own cell: its box is the owner's column.
    if (c.align == XF_H_CENTER) {
      EXPECT_EQ(owner->c, r.col_w);
      EXPECT_EQ(WrapBoxOffset(*owner), 0);
      EXPECT_EQ(r.At(c.col - 1)->b, -r.col_w);
    }
    if (c.align == XF_H_RIGHT) {
      EXPECT_EQ(WrapBoxOffset(*owner), owner->b);
    }
  }
}

TEST(CellMerger, CentredTextOneUnitTooWideTakesANeighbourOnEachSide) {
  Row r;
  const int xf = r.b.Xf(XF_H_CENTER);
  // Grow the text until it is wider than the column.
  std::u16string text = u"x";
  r.b.Text(r.s, 0, 3, text, xf);
  while (r.merger->CellTextWidth(r.s, 0, *r.s->FindCell(0, 3), &r.b.err) <= r.col_w) {
    text += u'x';
    r.b.Text(r.s, 0, 3, text, xf);
  }
  ASSERT_TRUE(r.merger->Do_Merge(r.s, 0, 3, &r.b.err));
  EXPECT_TRUE(r.At(2));
  EXPECT_TRUE(r.At(4));
  EXPECT_EQ(r.At(3)->a, r.s->ColWidth(2, 4, 10000));
}

TEST(CellMerger, IndentedTextThatFitsOnlyWithoutItsIndentSpills) {
  // Left text spills right and right text spills left once its indent is counted, as it is
  // drawn after the indent; a centred one ignores the indent.
  const struct {
    int align, col, first, last;
  } cases[] = {{XF_H_LEFT, 2, 2, 3}, {XF_H_RIGHT, 4, 3, 4}, {XF_H_CENTER, 3, 3, 3}};
  for (const auto& c : cases) {
    Row r;
    const int xf = r.b.Xf(c.align);
    std::u16string text = u"x";
    r.b.Text(r.s, 0, c.col, text, xf);
    const int indent_units = 280 * 600 / 1440;  // one level of 280 twips
    while (r.merger->CellTextWidth(r.s, 0, *r.s->FindCell(0, c.col), &r.b.err) + indent_units <= r.col_w) {
      text += u'x';
      r.b.Text(r.s, 0, c.col, text, xf);
    }
    ASSERT_FALSE(r.merger->Do_Merge(r.s, 0, c.col, &r.b.err)) << c.align;
    Row indented;
    const int xi = indented.b.Xf(c.align);
    indented.b.XfAt(xi)->indent = 1;
    indented.b.Text(indented.s, 0, c.col, text, xi);
    EXPECT_EQ(indented.merger->Do_Merge(indented.s, 0, c.col, &indented.b.err), c.first != c.last) << c.align;
    ASSERT_EQ(indented.b.err, 0);
    if (c.first == c.last) continue;
    const MergeInfo* owner = indented.At(c.col);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->a, indented.s->ColWidth(c.first, c.last, 10000)) << c.align;
  }
}

TEST(CellMerger, NoOverflowForHiddenColumnsRotatedOrWrappedText) {
  for (int variant = 0; variant < 4; ++variant) {
    Row r;
    const int xf = r.b.Xf(XF_H_LEFT);
    _X_XF_STYLE* style = r.b.XfAt(xf);
    if (variant == 0) r.s->AddColInfo(ColInfo{2, 2, 2240, -1, 1}, &r.b.err);
    if (variant == 1) style->wrap = 1;
    if (variant == 2) style->SetRotate(45);
    if (variant == 3) style->SetRotate(255);
    r.b.Text(r.s, 0, 2, std::u16string(40, u'x'), xf);
    EXPECT_FALSE(r.merger->Do_Merge(r.s, 0, 2, &r.b.err)) << variant;
    EXPECT_FALSE(r.At(3)) << variant;
  }
}

TEST(CellMerger, CentreAcrossSelectionCentresOnItsBox) {
  Row r;
  const int across = r.b.Xf(XF_H_CENTER_ACROSS);
  r.b.Text(r.s, 0, 2, std::u16string(30, u'x'), across);
  r.s->AddCell(0, XlsCell::Blank(3, across), &r.b.err);
  r.s->AddCell(0, XlsCell::Blank(4, across), &r.b.err);
  ASSERT_TRUE(r.merger->Do_Merge(r.s, 0, 2, &r.b.err));
  const MergeInfo* owner = r.At(2);
  EXPECT_EQ(owner->c, r.s->ColWidth(2, 4, 10000));
  EXPECT_GE(owner->a, owner->c);
  EXPECT_EQ(r.At(4)->b, r.s->ColWidth(2, 3, 10000));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(CellMerger, ManyLongTextsStayWithinTheRecordBudget) {
  SheetBook b;
  _Xls_Sheet* s = b.AddSheet();
  // Every text could spill over two blank columns: far more records than the budget.
  for (int r = 0; r < 20000; ++r)
    for (int c = 0; c < 10; c += 3) b.Text(s, r, c, u"some text here that is long");
  ASSERT_EQ(b.Layout(1), 0);
  EXPECT_GT(b.Pages(), 0);
  int records = 0;
  for (int i = 0; i < s->RowCount(); ++i)
    for (const XlsCell& cell : s->RowAt(i)->Cells())
      if (const CellExtra* e = s->FindExtra(s->RowAt(i)->row, cell.col); e && e->merge.kind) ++records;
  EXPECT_GT(records, 1000);
  EXPECT_LE(records, _XLS_CELL_Merger::kMaxRecords + _XLS_CELL_Merger::kMaxSpill);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(CellMerger, WithoutFontsTextStaysInItsCellAndLayoutGoesOn) {
  int err = 0;
  Ref<_XLS_VIEWER> viewer = _XLS_VIEWER::New(nullptr, &err);
  _X_WORKBOOK* book = viewer->Workbook();
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
  _X_SHEET_INFO* e = entry.get();
  book->AddSheetEntry(std::move(entry), &err);
  Ref<_Xls_Sheet> sheet = book->NewSheet(e, 0, &err);
  sheet->SetComplete();
  const std::u16string text(60, u'x');
  const uint32_t s = book->AddString(
      _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(text.data()), text.size()}, &err), &err);
  sheet->AddCell(0, XlsCell::Text(0, -1, s), &err);
  Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(nullptr, &err);
  xf->id = 0;
  book->AddXF(std::move(xf), &err);
  sheet->FindCell(0, 0)->xf = 0;
  Owned<_XLS_CELL_Merger> merger = _XLS_CELL_Merger::New(nullptr, viewer.get(), &err);
  EXPECT_FALSE(merger->Do_Merge(sheet.get(), 0, 0, &err));
  EXPECT_EQ(err, 0);
}

}  // namespace
}  // namespace zq
