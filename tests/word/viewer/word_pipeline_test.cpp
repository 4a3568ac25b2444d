// Layout and drawing together: a document laid out by the viewer with a real font, and its page
// drawn by the family's drawing job onto a raster device.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../pages/layout_fixture.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/freetype_lib.h"
#include "support/draw_job.h"

namespace zq {
namespace {

using testing_support::LayoutDoc;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(WordPipeline, ALaidOutPageIsDrawnInsideItsBody) {
  if (FILE* f = std::fopen(kFont, "rb")) {
    std::fclose(f);
  } else {
    GTEST_SKIP() << "no font";
  }
  // Horizontal text fills the column's height; vertical text runs down the column and its
  // lines fill the column's width from the right.
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    LayoutDoc d;
    d.viewer->SetLineBuilderMaker(nullptr);
    int err = ERR_OK;
    d.viewer->SetFontPath(kFont, &err);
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

    // A quarter of a pixel per document unit.
    constexpr int kScale = 4;
    const int w = page->width / kScale, h = page->height / kScale;
    Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, w, h, COLOR_RGB24, &err);
    ASSERT_EQ(err, ERR_OK);
    dc->SetDevideDPI(600 / kScale, &err);
    Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
    font->SetFontPath(kFont, &err);
    font->OpenFont(&err);
    dc->SetFontLib(font.get());
    dc->Start();
    dc->ResetClip(0);
    for (int y = 0; y < h; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), w * 3, 0xFF);
    EXPECT_EQ(testing_support::DrawWordPage(dc.get(), d.viewer.get(), 1), ERR_OK);
    // Ink lies in the body, none in the margins.
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
        if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) continue;
        const int ux = x * kScale, uy = y * kScale;
        const bool in = ux >= column->x - 20 && ux < column->x + column->width + 20 && uy >= column->y - 20 &&
                        uy < column->y + column->height + 20;
        (in ? inside : outside)++;
      }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
  }
}

}  // namespace
}  // namespace zq
