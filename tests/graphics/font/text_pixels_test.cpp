// Text drawn on the raster device: where the ink lands for each orientation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/device/image_dc.h"
#include "graphics/font/char_width.h"
#include "graphics/font/freetype_lib.h"

namespace zq {
namespace {

constexpr int kSize = 400;
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

struct Ink {
  int left = kSize, top = kSize, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

struct Page {
  /// 600 dpi: one document unit per pixel.
  explicit Page(int dpi = 600) : pixels(size_t{kSize} * kSize * 4, 0xFF) {
    int err = 0;
    dc = _IMAGE_DC::NewDC_User(nullptr, pixels.data(), kSize * 4, kSize, kSize, COLOR_RGBA32, &err);
    dc->SetDevideDPI(dpi, &err);
    dc->Start();
    dc->ResetClip(0);
  }
  Ink Find() const {
    Ink ink;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (pixels[(size_t(y) * kSize + x) * 4] < 128) {
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }
  std::vector<unsigned char> pixels;
  Ref<_IMAGE_DC> dc;
};

TEST(TextPixels, EachOrientationInksItsOwnSideOfThePen) {
  if (access(kSans, R_OK) != 0) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  int err = 0;
  Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
  font->SetFontPath(kSans, &err);
  Owned<_FontStyle> style = _FontStyle::New(nullptr, &err);
  style->size = 40;
  font->SetFontStyle(style.get(), &err, nullptr, nullptr);
  ASSERT_EQ(err, 0);
  const uint16_t text[] = {'H', 'H', 'H'};
  const float width = font->CharWidths(text, 0, 3);

  Page h;
  font->DrawText_Unicode(h.dc.get(), 100, 200, text, 0, 3, 0, &err, 1);
  Ink a = h.Find();
  EXPECT_GE(a.left, 100);
  EXPECT_LE(a.right, 100 + width);
  EXPECT_LE(a.bottom, 200);
  EXPECT_GE(a.top, 200 - 40);
  EXPECT_GT(a.Width(), a.Height());

  // Latin in a vertical column is turned: the column runs down from y, right of x.
  Page v;
  font->VertDrawText_Unicode(v.dc.get(), 100, 50, text, 0, 3, 0, &err, 1);
  Ink b = v.Find();
  EXPECT_GE(b.left, 100);
  EXPECT_LE(b.right, 100 + 40);
  EXPECT_GE(b.top, 50);
  EXPECT_LE(b.bottom, 50 + width);
  EXPECT_GT(b.Height(), b.Width());

  // Turned by 270 degrees: the run goes up from y, left of the line x.
  Page t;
  font->Rotate270_DrawText_Unicode(t.dc.get(), 200, 300, text, 0, 3, 0, &err, 1);
  Ink c = t.Find();
  EXPECT_LE(c.right, 200);
  EXPECT_GE(c.left, 200 - 40);
  EXPECT_LE(c.bottom, 300);
  EXPECT_GE(c.top, 300 - width);
  EXPECT_GT(c.Height(), c.Width());
}

TEST(TextPixels, UprightCharactersOfAVerticalColumnStandOnTheirRows) {
  if (access(kSans, R_OK) != 0 || access(kNanum, R_OK) != 0) GTEST_SKIP() << "packaged fonts missing";
  int err = 0;
  Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
  font->SetFontPath((std::string(kSans) + ";" + kNanum).c_str(), &err);
  Owned<_FontStyle> style = _FontStyle::New(nullptr, &err);
  const uint16_t hangul[] = {0xD55C, 0xD55C, 0xD55C};
  // The same column of 40-pixel characters at 50 pixels down, at one document unit a pixel and
  // at 96 dpi (0.16 pixel a unit): the glyph's bearing is a pixel amount, added after the pen is
  // converted, so the glyphs stand on the same rows.
  for (int dpi : {600, 96}) {
    SCOPED_TRACE(dpi);
    style->size = 40 * 600 / dpi;
    font->SetFontStyle(style.get(), &err, nullptr, nullptr);
    Page v(dpi);
    font->VertDrawText_Unicode(v.dc.get(), 100 * 600 / dpi, 50 * 600 / dpi, hangul, 0, 3, 0, &err, 1);
    Ink ink = v.Find();
    // Three upright em squares, one under the other.
    EXPECT_GE(ink.top, 50);
    EXPECT_LE(ink.bottom, 50 + 3 * 40 + 3);  // a Hangul stroke may reach a pixel below its em
    EXPECT_GT(ink.Height(), 2 * 40);
    EXPECT_LE(ink.Width(), 40);
  }
  style->size = 40;
  font->SetFontStyle(style.get(), &err, nullptr, nullptr);

  Page c;
  font->Vert_Center_DrawText_Unicode(c.dc.get(), 200, 50, hangul, 0, 1, 0, &err, 1);
  Ink centred = c.Find();
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 200, 3);
}

}  // namespace
}  // namespace zq
