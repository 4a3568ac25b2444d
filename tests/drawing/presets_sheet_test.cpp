// Draws every preset, plain, mirrored and turned, through the raster device. The drawing must not
// fail for any shape; with ZQ_PRESET_SHEET set to a folder, the sheet is also written there as
// presets.png (shape n sits in row (n-1)/10, column (n-1)%10; each cell holds the three variants).
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/presets/path_maker.h"
#include "graphics/colour/color.h"
#include "graphics/device/image_dc.h"

namespace zq {
namespace {

// Builds each preset's paths mode by mode, places three variants side by side in one bitmap, and
// checks the status after each variant. One status runs through making, filling and stroking the
// paths, so a failure at any of these stages stops the test. The bitmap is 3000 by 2080 pixels:
// shape 256 falls in row 25, so 26 rows of 80 are needed, and a box of 76 by 52 leaves margins of
// 12 and 14 in its cell.
constexpr int kCellW = 100, kCellH = 80, kBoxW = 76, kBoxH = 52;
constexpr int kShapesPerRow = 10, kVariants = 3;
constexpr int kWidth = kShapesPerRow * kVariants * kCellW, kHeight = 26 * kCellH;

// The stride is separate from the width so that a part of a wider bitmap can be written: each row
// starts stride bytes after the last, though only w pixels of it are used. A failed open ends just
// this helper, since ASSERT returns from the function it stands in.
void WritePng(const std::string& file, const unsigned char* rgba, int w, int h, int stride) {
  FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_TRUE(out);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y)
    png_write_row(png, const_cast<unsigned char*>(rgba + static_cast<size_t>(y) * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

struct Variant {
  int angle;
  bool flipH, flipV;
};
constexpr Variant kVariantList[kVariants] = {{0, false, false}, {0, true, false}, {30, false, false}};

/// Fill colours (0x00BBGGRR) of the fill region and the three facets.
constexpr int kModeColour[kPathModeCount] = {0xF0D8B0, 0, 0xF0D8B0, 0xFFF0E0, 0xB09070, 0x604020};

void DrawShape(_IMAGE_DC* dc, int type, const Variant& v, int x, int y, int* err) {
  PresetShape shape;
  shape.type = type, shape.width = kBoxW, shape.height = kBoxH;
  Ref<_PATH> paths[kPathModeCount];
  for (int mode = 0; mode < kPathModeCount; ++mode) {
    if (!_PATH_Maker::UseMode(type, mode)) continue;
    paths[mode] = _PATH_Maker::MakePath(nullptr, shape, nullptr, mode, err);
    ASSERT_EQ(*err, 0) << type << " mode " << mode;
    if (!paths[mode]) continue;
    paths[mode]->SizeTo(kBoxW, kBoxH);
    paths[mode]->Transform(x, y, kBoxW, kBoxH, v.angle, v.flipV, v.flipH);
  }
  const auto fill = [&](int mode) {
    if (!paths[mode]) return;
    dc->SetSolidPalette(kModeColour[mode], 0);
    dc->DrawFill(paths[mode].get(), 0, 0, err, 1);
  };
  const auto facets = [&] {
    for (int mode = PATH_MODE_LIGHT_GRAY; mode <= PATH_MODE_DARK_GRAY; ++mode) fill(mode);
  };
  // Read only now, after MakePath has had the shape for every mode; nothing in this function sets
  // facets_below or the text rectangle itself.
  if (shape.facets_below) facets();
  // A preset without a fill path of its own is filled through its outline; with neither, nothing
  // is filled.
  fill(paths[PATH_MODE_FILL] ? PATH_MODE_FILL : PATH_MODE_OUTLINE);
  if (!shape.facets_below) facets();
  dc->SetSolidLineStyle(1);
  for (int mode : {PATH_MODE_OUTLINE, PATH_MODE_ARROW_LINE}) {
    if (!paths[mode]) continue;
    dc->SetSolidPalette(mode == PATH_MODE_OUTLINE ? 0x000000 : 0x0000D0, 0);
    dc->DrawLine(paths[mode].get(), 0, 0, err, 1);
  }
  // The text rectangle, in green, on the plain variant.
  if (shape.text_set && v.angle == 0 && !v.flipH) {
    // A status of its own keeps the building of this rectangle from overwriting err, which the
    // DrawLine at the end still uses.
    int e2 = 0;
    Ref<_PATH> text = _PATH::New(nullptr, &e2);
    // The rectangle is stored as left, top, width and height in parts of c_TextRectScale. With a
    // left of a quarter and a width of a half of that scale, l is x + 19 and r is l + 38.
    const int l = x + shape.text[0] * kBoxW / c_TextRectScale,
              t = y + shape.text[1] * kBoxH / c_TextRectScale;
    const int r = l + shape.text[2] * kBoxW / c_TextRectScale,
              b = t + shape.text[3] * kBoxH / c_TextRectScale;
    text->MoveTo(l, t, &e2), text->LineTo(r, t, &e2), text->LineTo(r, b, &e2), text->LineTo(l, b, &e2);
    text->Close(&e2);
    dc->SetSolidPalette(0x00A000, 0);
    dc->DrawLine(text.get(), 0, 0, err, 0);
  }
}

TEST(PresetSheetTest, EveryPresetDrawsPlainMirroredAndTurned) {
  int err = 0;
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, kWidth, kHeight, COLOR_RGBA32, &err);
  ASSERT_EQ(err, 0);
  dc->SetDevideDPI(600, &err);
  dc->Start();
  dc->ResetClip(0);
  dc->DCFill(0xFFFFFF, &err);
  int drawn = 0;
  for (int type = 1; type <= 256; ++type) {
    if (!_PATH_Maker::UsePath(type)) continue;
    const int row = (type - 1) / kShapesPerRow, col = (type - 1) % kShapesPerRow;
    for (int i = 0; i < kVariants; ++i) {
      const int x = (col * kVariants + i) * kCellW + (kCellW - kBoxW) / 2;
      const int y = row * kCellH + (kCellH - kBoxH) / 2;
      DrawShape(dc.get(), type, kVariantList[i], x, y, &err);
      ASSERT_EQ(err, 0) << "shape " << type;
    }
    ++drawn;
  }
  EXPECT_GT(drawn, 180);
  if (const char* folder = std::getenv("ZQ_PRESET_SHEET")) {
    WritePng(std::string(folder) + "/presets.png", dc->Bits(), kWidth, kHeight, dc->WidthBytes());
    // Close-ups: five rows of five shapes each.
    for (int part = 0; part < 12; ++part) {
      // Even parts show the left half and odd parts the right, 1500 pixels being five shapes of
      // three cells. Parts 10 and 11 start at y = 2000, where just one row of 80 is left, so h is
      // cut to it.
      const int x0 = (part % 2) * kWidth / 2, y0 = (part / 2) * 5 * kCellH;
      const int h = std::min(5 * kCellH, kHeight - y0);
      WritePng(std::string(folder) + "/part" + std::to_string(part) + ".png",
               dc->Bits() + static_cast<size_t>(y0) * dc->WidthBytes() + x0 * 4, kWidth / 2, h,
               dc->WidthBytes());
    }
  }
}

}  // namespace
}  // namespace zq
