// Layout and drawing together: a document laid out by the viewer with a real font, and its page
// drawn by the family's drawing job onto a raster device.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../pages/layout_fixture.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/text_style.h"
#include "graphics/colour/index_color.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/freetype_lib.h"
#include "support/draw_job.h"

namespace zq {
namespace {

using testing_support::LayoutDoc;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool HaveFont() {
  FILE* f = std::fopen(kFont, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

/// The document is laid out by the viewer's own line builder with the test font.
void UseFont(LayoutDoc& d, int* err) {
  d.viewer->SetLineBuilderMaker(nullptr);
  d.viewer->SetFontPath(kFont, err);
}

/// A white picture of a page, a quarter of a pixel per document unit, drawn with the test font.
struct Page {
  static constexpr int kScale = 4;
  Page(const _W_PAGE* page, int* err) : w(page->width / kScale), h(page->height / kScale) {
    font = _FreetypeLib::NewFontLib(nullptr, err);
    if (*err) return;
    font->SetFontPath(kFont, err);
    font->OpenFont(err);
    dc = _IMAGE_DC::NewDC(nullptr, w, h, COLOR_RGB24, err);
    if (*err) return;
    dc->SetDevideDPI(600 / kScale, err);
    dc->SetFontLib(font.get());
    dc->Start();
    dc->ResetClip(0);
    for (int y = 0; y < h; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), w * 3, 0xFF);
  }
  /// The pixels drawn on whose document position lies in the box.
  int InkIn(int left, int top, int width, int height) const {
    int n = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
        if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) continue;
        const int ux = x * kScale, uy = y * kScale;
        n += ux >= left && ux < left + width && uy >= top && uy < top + height;
      }
    }
    return n;
  }

  int w, h;
  Owned<_FreetypeLib> font;  // outlives the device that borrows it
  Ref<_IMAGE_DC> dc;
};

TEST(WordPipeline, ALaidOutPageIsDrawnInsideItsBody) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  // Horizontal text fills the column's height; vertical text runs down the column and its
  // lines fill the column's width from the right.
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    LayoutDoc d;
    int err = ERR_OK;
    UseFont(d, &err);
    ASSERT_EQ(err, ERR_OK);
    _W_SEC_SHEET* sec = d.AddSection();
    if (vertical) sec->SecStyle()->textFlow = 1;
    for (int i = 0; i < 80; ++i)
      d.AddPara(sec, "The quick brown fox jumps over the lazy dog, again and again.");
    d.RunToEnd();
    ASSERT_GE(d.Pages(), 2);
    const _W_PAGE* page = d.Page(1);
    const _PAGE_COLUMN* column = page->FirstColumn();
    ASSERT_NE(column, nullptr);
    const int across = vertical ? column->width : column->height;
    EXPECT_GT(column->usedHeight, across / 2);  // real lines, not one per page
    EXPECT_LE(column->usedHeight, across);

    Page picture(page, &err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(testing_support::DrawWordPage(picture.dc.get(), d.viewer.get(), 1), ERR_OK);
    // Ink lies in the body, none in the margins.
    const int inside = picture.InkIn(column->x - 20, column->y - 20, column->width + 40, column->height + 40);
    const int outside = picture.InkIn(0, 0, page->width, page->height) - inside;
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
  }
}

TEST(WordPipeline, ATableInVerticalTextIsDrawnAcrossBesideTheText) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  LayoutDoc d;
  int err = ERR_OK;
  UseFont(d, &err);
  ASSERT_EQ(err, ERR_OK);
  _W_SEC_SHEET* sec = d.AddSection();
  sec->SecStyle()->textFlow = 1;
  d.AddPara(sec, "Before the table.");
  testing_support::AddRow(d, sec, {{{"WWWW WWWW"}}, {{"MMMM MMMM"}}});
  _W_TEXT_PARA* after = d.AddPara(sec, "After the table.");
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  const _W_PAGE* page = d.Page(1);
  ASSERT_EQ(page->Drawings()->Count(), 1);
  const _W_SPEC_DRAW_ITEM* table = page->Drawings()->At(0);
  ASSERT_EQ(table->Type(), kObjTable);
  ASSERT_GT(table->height, 0);
  // The text after it comes left of it: a line that met the table moved past it whole.
  const _PAGE_COLUMN* column = page->FirstColumn();
  EXPECT_GE(column->usedHeight, column->x + column->width - table->x);
  ASSERT_NE(after->Line(), nullptr);

  Page picture(page, &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(testing_support::DrawWordPage(picture.dc.get(), d.viewer.get(), 1), ERR_OK);
  // The cells' text is drawn inside the table's box.
  EXPECT_GT(picture.InkIn(table->x, table->y, table->width, table->height), 50);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(WordPipeline, AParagraphsHeightHoldsItsSpaceBeforeAndAfter) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  // The drawers stand each paragraph below the heights of those above it and leave its spacing
  // out of its borders and shading, so the heights add up to what the column used.
  LayoutDoc d;
  int err = ERR_OK;
  UseFont(d, &err);
  ASSERT_EQ(err, ERR_OK);
  _W_SEC_SHEET* sec = d.AddSection();
  Ref<_W_PARA_STYLE> spaced = d.Style(240);  // 100 units after
  spaced->dyaBefore = 480;                   // 200 units before
  _W_TEXT_PARA* first = d.AddPara(sec, "Bordered heading", spaced);
  d.AddPara(sec, "A second one", spaced);
  d.AddPara(sec, "Plain text");
  d.RunToEnd();
  const _PAGE_COLUMN* column = d.Page(1)->FirstColumn();
  ASSERT_NE(column, nullptr);
  const _W_LINE_REC* line = first->Line();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(first->height, 200 + line->Height() + 100);
  int sum = 0;
  for (const _W_BASE_PARA* p = first; p; p = p->Next()) sum += p->height;
  EXPECT_EQ(sum, column->usedHeight);
}

TEST(WordPipeline, AVerticalTextBoxIsMeasuredAndDrawnWithItsFlowsWidthKind) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  // Narrow letters down a box: turned (kind 5) each takes its own advance; in the flow that keeps
  // every character upright in its cell (kind 4) each takes the font's size. Layout and drawing
  // agree, so the ink runs down as far as the line was measured.
  struct Case {
    int flow;  // of the shape's text
    float width = 0;
    int ink_length = 0;
  } cases[] = {{1}, {102}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.flow);
    LayoutDoc d;
    int err = ERR_OK;
    UseFont(d, &err);
    ASSERT_EQ(err, ERR_OK);
    Ref<_W_TEXT_PARA> para = d.MakePara("iiii");
    d.doc->Story(kStoryTextBoxes)->AppendPara(para.get());
    Ref<_MS_TEXT_STYLE> style = _MS_TEXT_STYLE::New(nullptr, d.viewer.get(), &err);
    style->flow = c.flow;
    d.viewer->LayoutTextBox(7, para.get(), para.get(), 2000, 2000, style.get(), &err);
    ASSERT_EQ(err, ERR_OK);
    c.width = para->FirstRun()->Widths(0, 4);

    Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(nullptr, &err);
    shape->id = 7;
    Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
    font->SetFontPath(kFont, &err);
    font->OpenFont(&err);
    Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 2000, 2000, COLOR_RGB24, &err);
    dc->SetDevideDPI(600, &err);
    dc->SetFontLib(font.get());
    dc->Start();
    dc->ResetClip(0);
    if (_IndexColor* table = d.viewer->getIndexColor()) dc->setIndexColor(table, 1);
    for (int y = 0; y < 2000; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), 2000 * 3, 0xFF);
    d.viewer->DrawTxtbox(nullptr, dc.get(), style.get(), shape.get(), 0, 0, 2000, 2000, &err);
    ASSERT_EQ(err, ERR_OK);
    int top = -1, bottom = -1;
    for (int y = 0; y < 2000; ++y)
      for (int x = 0; x < 2000; ++x) {
        const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
        if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) continue;
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    ASSERT_GE(top, 0) << "nothing drawn";
    c.ink_length = bottom - top;
  }
  const Case& turned = cases[0];
  const Case& upright = cases[1];
  EXPECT_GT(upright.width, 3 * turned.width) << "four font sizes against four narrow advances";
  EXPECT_GT(upright.ink_length, upright.width * 3 / 4);
  EXPECT_LT(turned.ink_length, upright.width / 2);
}

TEST(WordPipeline, EachLinkedBoxMeasuresItsLinesWithItsOwnWidthKind) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  // A chain whose first box runs its text across and whose second keeps every character upright
  // down it: the paragraph the second box takes gives each narrow letter the font's size, the
  // one the first box takes their own advances.
  LayoutDoc d;
  int err = ERR_OK;
  UseFont(d, &err);
  ASSERT_EQ(err, ERR_OK);
  _W_TEXT_AREA* boxes = d.doc->Story(kStoryTextBoxes);
  Ref<_W_TEXT_PARA> one = d.MakePara("iiii");
  Ref<_W_TEXT_PARA> two = d.MakePara("iiii");
  boxes->AppendPara(one.get());
  boxes->AppendPara(two.get());
  Ref<_MS_TEXT_STYLE> upright = _MS_TEXT_STYLE::New(nullptr, d.viewer.get(), &err);
  upright->flow = 102;
  // The first box holds one line, however high it is.
  const _W_VIEWER::LinkedBox chain[] = {{11, 2000, 1}, {12, 2000, 2000, upright.get()}};
  d.viewer->LayoutLinkedTextBoxes(chain, 2, one.get(), two.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  d.AddSection();
  d.RunToEnd();
  const _W_TXTBOX_INFO* second = d.doc->TextBoxAt(12);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->first, two.get()) << "the second paragraph goes on into the second box";
  const float across = one->FirstRun()->Widths(0, 4);
  EXPECT_GT(two->FirstRun()->Widths(0, 4), 3 * across) << "four font sizes against four narrow advances";
}

}  // namespace
}  // namespace zq
