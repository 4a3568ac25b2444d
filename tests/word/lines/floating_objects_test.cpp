#include <gtest/gtest.h>

#include "line_fixture.h"

namespace zq {
namespace {

using testing_support::LineDoc;

class ColumnAligner final : public _W_LInfo_Align {
 public:
  _ALIGN_Hcy* DoAlign(int*, int* err) override {
    *err = ERR_OK;
    return nullptr;
  }
  int CurColumnX() const override { return 1000; }
  int CurColumnY() const override { return 1200; }
};

TEST(LineBuilderFrames, FramePositions) {
  int err = ERR_OK;
  Owned<ColumnAligner> a = Make<ColumnAligner>(nullptr, &err);
  a->ConstructLineInfoAlign(nullptr, nullptr, &err);
  WPageFrame frame;
  frame.margin_left = 1000;
  frame.margin_top = 1200;
  frame.column_left = 1000;
  frame.page_width = 5100;
  frame.page_height = 6600;
  frame.margin_width = 3100;
  frame.margin_height = 4200;
  a->SetFrame(frame);
  a->SetColumn(3100, 4200);
  a->SetCurY(900);
  struct Case {
    bool horizontal;
    int value, ref, size;
    int pos, alt;
  } cases[] = {
      {true, -4, 0, 100, 1000 + 1500, -1},          // centre in the text area
      {true, -8, 1, 100, 5000, -1},                 // right of the page
      {true, -12, 0, 100, 1000, 4000},              // inside, with the other side
      {true, 250, 2, 100, 1250, -1},                // offset in the column
      {false, -8, 0, 200, 1200 + 2000, -1},         // centre of the text area
      {false, -20, 1, 200, 6600 - 200 - 104, 208},  // outside on the page
      {false, 50, 2, 200, 1200 + 900 + 50, -1},     // in the paragraph: the column top once
  };
  for (const Case& c : cases) {
    int alt = 0;
    const int pos =
        c.horizontal ? a->FrameX(c.value, c.ref, c.size, &alt) : a->FrameY(c.value, c.ref, c.size, &alt);
    EXPECT_EQ(pos, c.pos) << c.horizontal << " " << c.value << " " << c.ref;
    EXPECT_EQ(alt, c.alt) << c.horizontal << " " << c.value << " " << c.ref;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

class FloatingShape final : public _W_SPEC_DRAW_ITEM {
 public:
  bool PosAbsolute() const override { return true; }
  bool WrapObject() const override { return true; }
  int WrapFlag() const override { return wrap_flag; }
  int WrapMargin() const override { return 20; }
  int ZOrder() const override { return z_order; }
  int wrap_flag = 2;
  int z_order = 0;
};

class PageAligner final : public _W_LInfo_Align {
 public:
  _ALIGN_Hcy* DoAlign(int*, int* err) override {
    *err = ERR_OK;
    return nullptr;
  }
  bool IsCheckWrapping() const override { return true; }
  void AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM* object, int* err) override {
    *err = ERR_OK;
    placed.push_back(object);
  }
  int PageNumber() const override { return page_number; }
  std::vector<_W_SPEC_DRAW_ITEM*> placed;
  int page_number = 1;
};

TEST(LineBuilderFloating, AnchoredShapeBlocksTextOnceAndGoesToThePageWithItsLine) {
  struct Case {
    int wrap_flag, x, width;
    int left, right;            // of the rectangle text must avoid
    int page = 1, even_x = -1;  // the page's shown number; the place on even pages
  } cases[] = {
      {2, 300, 400, 280, 720},   // grown by the margin
      {2, 20, 400, 0, 440},      // near the column's left edge: snapped to it
      {2, 560, 400, 540, 1000},  // its right edge within reach of the column's: snapped
      {1, 300, 400, 0, 1000},    // top and bottom: the whole column
      // Aligned inside or outside: text flows around the place the page's side draws it at.
      {2, 100, 400, 80, 520, 1, 500},
      {2, 100, 400, 480, 920, 2, 500},
  };
  for (const Case& c : cases) {
    testing_support::ReadingSource source;
    testing_support::FixedMeasure measure;
    int err = ERR_OK;
    Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
    Owned<PageAligner> a = Make<PageAligner>(nullptr, &err);
    a->ConstructLineInfoAlign(doc.get(), &measure, &err);
    a->SetColumn(1000, 10000);
    _W_TEXT_AREA* story = doc->Story(kStoryMain);
    _W_TEXT_CHAR* first = testing_support::AddRun(story, doc->BaseCStyle(), "ab", 0);
    Ref<_W_SPEC_CHAR> anchor = _W_SPEC_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(doc->BaseCStyle()), 2, &err);
    anchor->CreateStr(kStrUnicode, &err);
    anchor->AddChar(kSpecDrawing, &err);
    story->AppendRun(anchor.get());
    Ref<FloatingShape> shape = Make<FloatingShape>(nullptr, &err);
    shape->wrap_flag = c.wrap_flag;
    shape->z_order = 5 + c.x;
    shape->x = c.x;
    shape->y = 0;
    shape->width = c.width;
    shape->height = 300;
    shape->anchor.alt_x = c.even_x;
    a->page_number = c.page;
    anchor->AddLinkObj(shape.get(), 2);
    testing_support::AddRun(story, doc->BaseCStyle(), "cd\r", 3);
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
    para->AssignBeginText(first, 0);
    para->AssignText(first, 0, -1);
    para->AssignText(story->LastRun(), 0, -1);
    story->AppendPara(para.get());
    doc->WidenZOrderRange(-7);
    int steps = 0;
    a->BeginPara(para.get(), &err);
    a->DoLineinfoAlign(&steps, &err);
    ASSERT_EQ(err, ERR_OK);
    ASSERT_EQ(a->placed.size(), 1u);
    EXPECT_EQ(a->placed[0], shape.get());
    ASSERT_EQ(a->WrapRects()->Count(), 1);  // placed twice, blocking once
    const _Wrap_Rect_Array::Rect* r = a->WrapRects()->Find(shape.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->left, c.left) << c.x;
    EXPECT_EQ(r->right, c.right) << c.x;
    // The document's stacking range takes in the shape, whatever the range held before.
    EXPECT_EQ(doc->ZOrderMin(), -7) << c.x;
    EXPECT_EQ(doc->ZOrderMax(), 5 + c.x) << c.x;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

class ShapeObject final : public _W_SPEC_DRAW_ITEM {
 public:
  int Type() const override { return kObjDraw; }
  bool PosAbsolute() const override { return true; }
};

TEST(LineBuilderFloating, ShapePositionsFromTheirAnchors) {
  int err = ERR_OK;
  Owned<ColumnAligner> a = Make<ColumnAligner>(nullptr, &err);
  a->ConstructLineInfoAlign(nullptr, nullptr, &err);
  WPageFrame frame;
  frame.margin_left = 1000;
  frame.margin_top = 1200;
  frame.column_left = 1000;
  frame.page_width = 5100;
  frame.page_height = 6600;
  frame.margin_width = 3100;
  frame.margin_height = 4200;
  a->SetFrame(frame);
  a->SetColumn(3100, 4200);
  struct Case {
    const char* name;
    int h_rel, h_align, h_pct, off_x;
    int v_rel, v_align, v_pct, off_y;
    int x, y, alt_y;
  } cases[] = {
      {"percent of the page", 1, 0, 500, 0, 1, 0, -1, 300, 2550, 300, -1},
      {"left of the text area is an offset", 0, 1, -1, 40, 0, 1, -1, 0, 1040, 1200, -1},
      {"right of the column", 2, 3, -1, 0, 0, 3, -1, 0, 1000 + 3100 - 400, 1200 + 4200 - 200, -1},
      {"outside the page", 0, 0, -1, 0, 1, 5, -1, 0, 1000, 6600 - 200, 208},
      {"centred in the text area from the paragraph", 0, 2, -1, 0, 2, 2, -1, 0, 1000 + 1350, 1200 + 2000, -1},
      // The paragraph's top (0 here: none began) already holds the column's place, which is
      // not added again.
      {"below the paragraph's top", 12, 0, -1, 70, 2, 0, -1, 30, 1070, 30, -1},
  };
  for (const Case& c : cases) {
    int e = ERR_OK;
    Ref<ShapeObject> shape = Make<ShapeObject>(nullptr, &e);
    shape->width = 400;
    shape->height = 200;
    shape->anchor.set = 1;
    shape->anchor.h_rel = static_cast<int16_t>(c.h_rel);
    shape->anchor.h_align = static_cast<int8_t>(c.h_align);
    shape->anchor.h_pct = static_cast<int16_t>(c.h_pct);
    shape->anchor.off_x = c.off_x;
    shape->anchor.v_rel = static_cast<int16_t>(c.v_rel);
    shape->anchor.v_align = static_cast<int8_t>(c.v_align);
    shape->anchor.v_pct = static_cast<int16_t>(c.v_pct);
    shape->anchor.off_y = c.off_y;
    a->CalcObjectPosition(shape.get());
    EXPECT_EQ(shape->x, c.x) << c.name;
    EXPECT_EQ(shape->y, c.y) << c.name;
    EXPECT_EQ(shape->anchor.alt_y, c.alt_y) << c.name;
  }
  // Codes 13 and 14 are inside and outside in the text area: a second place for even pages,
  // and the shape's alignment says which.
  struct Side {
    int h_rel, x, alt_x, align;
  } sides[] = {{13, 1000, 1000 + 3100 - 400, 4}, {14, 1000 + 3100 - 400, 1000, 5}};
  for (const Side& c : sides) {
    int e = ERR_OK;
    Ref<ShapeObject> shape = Make<ShapeObject>(nullptr, &e);
    shape->width = 400;
    shape->height = 200;
    shape->anchor.set = 1;
    shape->anchor.h_rel = static_cast<int16_t>(c.h_rel);
    a->CalcObjectPosition(shape.get());
    EXPECT_EQ(shape->x, c.x) << c.h_rel;
    EXPECT_EQ(shape->anchor.alt_x, c.alt_x) << c.h_rel;
    EXPECT_EQ(shape->anchor.h_align, c.align) << c.h_rel;
  }
}

}  // namespace
}  // namespace zq
