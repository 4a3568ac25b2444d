// The raster device, checked on probed pixels of small host buffers surrounded by guard bytes.
#include "graphics/device/image_dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/platform/memory.h"
#include "graphics/geometry/xy_translate.h"
#include "graphics/image/image.h"

namespace zq {
namespace {

constexpr int kRed = 0x0000FF;
constexpr unsigned char kGuard = 0xA5;
constexpr int kGuardBytes = 64;

/// A host buffer in RGBA (or another format) with guard bytes before, after and in the row padding;
/// one document unit is one pixel.
struct Canvas {
  Canvas(int w, int h, int type = COLOR_RGBA32, int padding = 8) : width(w), height(h) {
    int err = 0;
    Ref<_Color> c = _Color::New(nullptr, type, &err);
    bytes = c->ColorBytes();
    stride = w * bytes + padding;
    memory.assign(static_cast<size_t>(stride) * h + 2 * kGuardBytes, kGuard);
    for (int y = 0; y < h; ++y) std::fill_n(Pixel(0, y), w * bytes, 0);
    dc = _IMAGE_DC::NewDC_User(nullptr, memory.data() + kGuardBytes, stride, w, h, type, &err);
    EXPECT_EQ(err, 0);
    dc->SetDevideDPI(600, &err);
    dc->Start();
    dc->ResetClip(0);
  }
  unsigned char* Pixel(int x, int y) {
    return memory.data() + kGuardBytes + static_cast<size_t>(y) * stride + x * bytes;
  }
  int Red(int x, int y) { return Pixel(x, y)[0]; }
  bool Painted(int x, int y) { return Red(x, y) != 0; }
  /// No byte outside the pixels was touched.
  bool GuardsIntact() {
    for (int i = 0; i < kGuardBytes; ++i)
      if (memory[i] != kGuard || memory[memory.size() - 1 - i] != kGuard) return false;
    for (int y = 0; y < height; ++y)
      for (int i = width * bytes; i < stride; ++i)
        if (memory[kGuardBytes + static_cast<size_t>(y) * stride + i] != kGuard) return false;
    return true;
  }
  /// Row y as '#' (red above 128), '+' (some red) and '.'.
  std::string Row(int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x <= x1; ++x) s += Red(x, y) > 128 ? '#' : Red(x, y) ? '+' : '.';
    return s;
  }

  int width, height, bytes, stride;
  std::vector<unsigned char> memory;
  Ref<_IMAGE_DC> dc;
};

Ref<_PATH> Poly(std::initializer_list<std::pair<int, int>> points, bool close = true) {
  int err = 0;
  Ref<_PATH> p = _PATH::New(nullptr, &err);
  bool first = true;
  for (auto [x, y] : points) {
    if (first) {
      p->MoveTo(x, y, &err);
    } else {
      p->LineTo(x, y, &err);
    }
    first = false;
  }
  if (close) p->Close(&err);
  return p;
}

Ref<_PATH> Rect(int l, int t, int r, int b) { return Poly({{l, t}, {r, t}, {r, b}, {l, b}}); }

TEST(DeviceTest, FactoriesRefuseBadBuffersAndSizes) {
  std::vector<unsigned char> mem(400 * 10);
  int err = 0;
  EXPECT_FALSE(_IMAGE_DC::NewDC_User(nullptr, mem.data(), 399, 100, 10, 11, &err));
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_TRUE(_IMAGE_DC::NewDC_User(nullptr, mem.data(), 400, 100, 10, 11, &err));
  EXPECT_FALSE(_IMAGE_DC::NewDC_User(nullptr, nullptr, 400, 100, 10, 11, &err));
  EXPECT_EQ(err, ERR_FAILED);
  for (int type : {0, 17}) {
    EXPECT_FALSE(_IMAGE_DC::NewDC_User(nullptr, mem.data(), 400, 100, 10, type, &err));
    EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  }
  for (auto [w, h] : {std::pair{0, 10}, {100, 0}, {-5, 10}, {100, -1}}) {
    EXPECT_FALSE(_IMAGE_DC::NewDC_User(nullptr, mem.data(), 400, w, h, 11, &err)) << w << " " << h;
    EXPECT_NE(err, 0);
  }
  // Sizes whose bytes overflow are refused rather than wrapped.
  EXPECT_FALSE(_IMAGE_DC::NewDC(nullptr, 1 << 30, 1 << 30, 11, &err));
  EXPECT_NE(err, 0);
  Ref<_IMAGE_DC> own = _IMAGE_DC::NewDC(nullptr, 10, 5, 9, &err);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->WidthBytes(), 32);
  EXPECT_TRUE(_IMAGE_DC::NewDC(nullptr, 0, 0, 11, &err));
  Ref<_IMAGE_DC> user = _IMAGE_DC::NewDC_User(nullptr, mem.data(), 400, 100, 10, 11, &err);
  user->SetDeviceSize(5, 5, &err);
  EXPECT_EQ(err, ERR_FAILED);
}

TEST(DeviceTest, SettingsAndTheBaseDevice) {
  int err = 0;
  Ref<_NULL_DC> dc = _NULL_DC::New(nullptr, &err);
  const std::pair<int, int> dpis[] = {{49, ERR_FAILED}, {1441, ERR_FAILED},    {50, 0},
                                      {1440, 0},        {0, ERR_BAD_ARGUMENT}, {-5, ERR_BAD_ARGUMENT}};
  for (auto [dpi, want] : dpis) {
    dc->SetDevideDPI(dpi, &err);
    EXPECT_EQ(err, want) << dpi;
  }
  dc->SetDevideDPI(96, &err);
  for (auto [zoom, cost] : {std::pair{80.0, 1}, {100.0, 20}, {84.0, 16}}) {
    dc->SetDeviceZoom(zoom, &err);
    EXPECT_EQ(dc->DrawCost(), cost);
  }
  dc->SetDeviceZoom(0.0, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  dc->SetDeviceZoom(100, &err);
  EXPECT_EQ(dc->ToDevicePixel(600), 96);
  EXPECT_EQ(dc->ToDevicePixel(-7), -1);
  EXPECT_EQ(dc->ToDevicePixel(2000000000), 320000000);
  dc->SetDeviceZoom(1e12, &err);
  EXPECT_EQ(dc->ToDevicePixel(2000000000), INT32_MAX);  // saturates rather than wrapping
  EXPECT_EQ(dc->LineToDevicePixel2(10, 1), dc->ToDevicePixel(30));
  // The base device holds no pixels: a box is visible only when it reaches column 0 and row 0 from
  // the left and above. 594 units are 95 pixels, 600 are 96: from -96 they end at -1 and at 0.
  dc->SetDeviceZoom(100, &err);
  EXPECT_EQ(dc->TestClip(-600, -600, 600, 600), 1);
  EXPECT_EQ(dc->TestClip(-600, -600, 594, 600), 0);
  EXPECT_EQ(dc->TestClip(-600, -600, 600, 594), 0);
  EXPECT_EQ(dc->ColorType(), -1);
  EXPECT_EQ(dc->InsertClip(0, 0, 10, 10, &err), 1);
  Ref<_PATH> p = Rect(0, 0, 10, 10);
  dc->DrawFill(p.get(), 0, 0, &err, 1);
  EXPECT_EQ(err, 0);

  // Undrawn ids go to the page record, and fresh lists replace them.
  EXPECT_TRUE(dc->isUnDrawed());
  dc->AddImageUndrawID(7, &err);
  dc->AddImageUndrawID(7, &err);
  EXPECT_FALSE(dc->isUnDrawed());
  Ref<_UN_DRAW_ID_LIST> images, boxes;
  dc->TakeUndrawnLists(&images, &boxes, &err);
  ASSERT_TRUE(images);
  EXPECT_EQ(images->UnDrawedCount(), 1);
  EXPECT_FALSE(boxes);
  EXPECT_TRUE(dc->isUnDrawed());
}

TEST(DeviceTest, OpaqueFillsWriteExactlyTheirPixelsAndMarks) {
  Canvas c(40, 30, COLOR_BGRO32);
  int err = 0;
  c.dc->SetSolidPalette(kRed, 0);
  Ref<_PATH> rect = Rect(5, 5, 14, 9);
  c.dc->DrawFill(rect.get(), 0, 0, &err, 1);  // a rectangle ignores the anti-alias request
  ASSERT_EQ(err, 0);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 5 && x <= 14 && y >= 5 && y <= 9;
      ASSERT_EQ(c.Pixel(x, y)[2], inside ? 255 : 0) << x << "," << y;  // format 15 holds B, G, R
      if (inside) {
        ASSERT_EQ(c.Pixel(x, y)[3], MARK_FILL);
      }
    }
  }
  // DCFill writes the clip box with the background mark.
  c.dc->InsertClip(20, 20, 9, 9, &err);
  c.dc->DCFill(0x00FF00, &err);
  EXPECT_EQ(c.Pixel(20, 20)[1], 255);
  EXPECT_EQ(c.Pixel(29, 29)[3], MARK_BACKGROUND);
  EXPECT_EQ(c.Pixel(30, 20)[1], 0);
  EXPECT_EQ(c.Pixel(19, 20)[1], 0);
  // The null source and a stopped device draw nothing and report 0.
  c.dc->ResetClip(0);
  c.dc->SetSolidPalette(kRed, 255);
  Ref<_PATH> all = Rect(0, 0, 39, 29);
  c.dc->DrawFill(all.get(), 0, 0, &err, 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(c.Pixel(0, 0)[2], 0);
  c.dc->SetSolidPalette(kRed, 0);
  c.dc->Stop();
  c.dc->DrawFill(all.get(), 0, 0, &err, 0);
  EXPECT_EQ(c.Pixel(0, 0)[2], 0);
  EXPECT_EQ(c.dc->TestClip(0, 0, 5, 5), 0);
  EXPECT_TRUE(c.GuardsIntact());
}

TEST(DeviceTest, WindingRuleFillsAndEvenOddClipPunchesHoles) {
  Canvas c(30, 30);
  int err = 0;
  Ref<_PATH> p = Rect(2, 2, 26, 26);
  p->Append(*Rect(9, 9, 19, 19), &err);  // same direction: stays filled under the winding rule
  c.dc->SetSolidPalette(kRed, 0);
  c.dc->DrawFill(p.get(), 0, 0, &err, 0);
  EXPECT_EQ(c.Row(14, 0, 29), ".." + std::string(25, '#') + "...");
  // Through an even-odd clip path of the same outline, the inner square is a hole.
  Canvas d(30, 30);
  d.dc->InsertClipPath(0, 0, p.get(), 1, &err);
  d.dc->DCFill(kRed, &err);
  EXPECT_EQ(d.Row(14, 0, 29), ".." + std::string(8, '#') + std::string(9, '.') + std::string(8, '#') + "...");
}

TEST(DeviceTest, AntiAliasedEdgesBlendAndUncoveredPixelsStayUntouched) {
  Canvas c(40, 40);
  int err = 0;
  c.dc->SetSolidPalette(0xFFFFFF, 0);
  Ref<_PATH> tri = Poly({{2, 2}, {37, 2}, {2, 37}});
  c.dc->DrawFill(tri.get(), 0, 0, &err, 1);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(c.Red(5, 5), 255);
  int partial = 0;
  for (int x = 10; x < 30; ++x) partial += c.Red(x, 39 - x) > 0 && c.Red(x, 39 - x) < 255;
  EXPECT_GT(partial, 5);
  EXPECT_EQ(c.Red(35, 35), 0);
  EXPECT_EQ(c.Pixel(35, 35)[3], 0);  // not touched at all
  // With the device's switch off the same fill is hard-edged.
  Canvas d(40, 40);
  d.dc->anti_alias_fill = false;
  d.dc->SetSolidPalette(0xFFFFFF, 0);
  d.dc->DrawFill(tri.get(), 0, 0, &err, 1);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_TRUE(d.Red(x, y) == 0 || d.Red(x, y) == 255);
  }
}

TEST(DeviceTest, AntiAliasedCoverageBlendsByTheAlphaTable) {
  // A box in device pixels whose right and bottom edges cut column 10 and row 12. The scanner
  // covers the sub-samples up to and including an edge's own, so an edge at 10 + (n - 1) / 4 covers
  // n sub-columns of column 10; white over black then shows the alpha of the covered count.
  struct Case {
    float right, bottom;  // edges of the box from (2, 2)
    int edge, corner;     // alpha of pixel (10, 5) and of the corner pixel (10, 12)
  };
  const Case cases[] = {
      {10.0f, 12.0f, 31, 3},      // 4 of 16 sub-samples at the edge, 1 at the corner
      {10.25f, 12.25f, 90, 31},   // 8 and 4
      {10.5f, 12.5f, 165, 107},   // 12 and 9
      {10.5f, 12.75f, 165, 165},  // 12 and 12
  };
  for (const Case& k : cases) {
    Canvas c(20, 20);
    int err = 0;
    c.dc->SetSolidPalette(0xFFFFFF, 0);
    Ref<_F_PATH> box = _F_PATH::New(nullptr, &err);
    box->MoveTo(2, 2, &err);
    box->LineTo(k.right, 2, &err);
    box->LineTo(k.right, k.bottom, &err);
    box->LineTo(2, k.bottom, &err);
    box->Close(&err);
    c.dc->DrawDeviceFill(box.get(), 1, 1, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(c.Red(9, 5), 255) << k.right << " " << k.bottom;
    EXPECT_EQ(c.Red(10, 5), k.edge) << k.right << " " << k.bottom;
    EXPECT_EQ(c.Red(10, 12), k.corner) << k.right << " " << k.bottom;
    EXPECT_EQ(c.Pixel(11, 5)[3], 0) << k.right;  // no sub-sample covered: not touched at all
    EXPECT_EQ(c.Pixel(5, 13)[3], 0) << k.bottom;
  }
}

TEST(DeviceTest, NestedClipsIntersectAndPopByLevel) {
  Canvas c(40, 40);
  int err = 0;
  EXPECT_EQ(c.dc->InsertClip(5, 5, 20, 20, &err), 0);
  Ref<_PATH> diamond = Poly({{20, 0}, {40, 20}, {20, 40}, {0, 20}});
  EXPECT_EQ(c.dc->InsertClipPath(0, 0, diamond.get(), 0, &err), 1);
  int rerr = 0;
  Ref<_REGION> region = _REGION::New(nullptr, 0, 0, 39, 14, &rerr);
  EXPECT_EQ(c.dc->InsertClipRegion(0, 0, region.get(), &err), 2);
  c.dc->DCFill(kRed, &err);
  EXPECT_TRUE(c.Painted(20, 10));   // inside all three
  EXPECT_FALSE(c.Painted(6, 6));    // outside the diamond
  EXPECT_FALSE(c.Painted(20, 16));  // below the region
  EXPECT_FALSE(c.Painted(30, 10));  // right of the rectangle
  c.dc->ReleaseClip(2);
  c.dc->SetSolidPalette(0x00FF00, 0);
  Ref<_PATH> all = Rect(0, 0, 39, 39);
  c.dc->DrawFill(all.get(), 0, 0, &err, 0);
  EXPECT_EQ(c.Pixel(20, 20)[1], 255);  // the region is gone
  EXPECT_EQ(c.Pixel(6, 6)[1], 0);      // the diamond stays
  c.dc->ReleaseClip(0);
  c.dc->DrawFill(all.get(), 0, 0, &err, 0);
  EXPECT_EQ(c.Pixel(1, 1)[1], 255);
  c.dc->ReleaseClip(-1);  // pops nothing, even below the base
  EXPECT_EQ(c.dc->Clip()->level, -1);
  EXPECT_TRUE(c.GuardsIntact());
}

TEST(DeviceTest, WideLinesCapsAndJoins) {
  int err = 0;
  struct Case {
    int cap;
    int left;  // first painted column of the middle row
  } cases[] = {{CAP_FLAT, 10},
               {CAP_SQUARE, 5},
               {CAP_ROUND, 5},
               // A cap kind no line knows (a stored end-cap value is any number) ends the line flat:
               // with no cap points at all its body would collapse to a line of no width.
               {9, 10}};
  for (const Case& k : cases) {
    Canvas c(60, 20);
    c.dc->SetSolidPalette(kRed, 0);
    _DC_LINE_STYLE* style = c.dc->DCLineStyle();
    style->Close();
    style->width = 10;
    style->cap = k.cap;
    Ref<_PATH> line = Poly({{10, 10}, {50, 10}}, false);
    c.dc->DrawLine(line.get(), 0, 0, &err, 0);
    ASSERT_EQ(err, 0);
    const std::string row = c.Row(10, 0, 59);
    EXPECT_EQ(static_cast<int>(row.find('#')), k.left) << k.cap << " " << row;
    EXPECT_EQ(static_cast<int>(row.rfind('#')), 60 - k.left) << k.cap << " " << row;
    EXPECT_TRUE(c.Painted(30, 5));
    EXPECT_TRUE(c.Painted(30, 15));
    EXPECT_FALSE(c.Painted(30, 17));
    EXPECT_EQ(c.Painted(5, 5), k.cap == CAP_SQUARE);  // a round cap leaves the corner empty
  }
  // Joins at the outer corner of a right angle: a miter fills it, a bevel cuts it.
  for (int join : {JOIN_MITER, JOIN_BEVEL, JOIN_ROUND}) {
    Canvas c(60, 60);
    c.dc->SetSolidPalette(kRed, 0);
    _DC_LINE_STYLE* style = c.dc->DCLineStyle();
    style->Close();
    style->width = 10;
    style->join = join;
    style->cap = CAP_FLAT;
    Ref<_PATH> corner = Poly({{10, 30}, {40, 30}, {40, 55}}, false);
    c.dc->DrawLine(corner.get(), 0, 0, &err, 0);
    EXPECT_TRUE(c.Painted(40, 30));
    EXPECT_TRUE(c.Painted(43, 27));
    EXPECT_EQ(c.Painted(44, 26), join == JOIN_MITER) << join;
    EXPECT_FALSE(c.Painted(50, 20));
  }
  // A closed square with round joins gets a round corner at its first point too.
  Canvas c(60, 60);
  c.dc->SetSolidPalette(kRed, 0);
  c.dc->DCLineStyle()->Close();
  c.dc->DCLineStyle()->width = 8;
  Ref<_PATH> square = Rect(10, 10, 50, 50);
  c.dc->DrawLine(square.get(), 0, 0, &err, 0);
  EXPECT_TRUE(c.Painted(8, 8));
  EXPECT_TRUE(c.Painted(52, 52));
  EXPECT_FALSE(c.Painted(6, 6));
  EXPECT_FALSE(c.Painted(30, 30));
}

// A device made over another's buffer draws into it and follows it when it grows; a device's own
// buffer can be handed to a picture, a host's cannot.
TEST(DeviceTest, SharedBuffersAndBuffersTakenAsPictures) {
  int err = 0;
  Ref<_IMAGE_DC> owner = _IMAGE_DC::NewDC(nullptr, 10, 10, COLOR_RGBA32, &err);
  ASSERT_EQ(err, 0);
  std::memset(owner->Bits(), 0, static_cast<size_t>(owner->WidthBytes()) * 10);
  Ref<_IMAGE_DC> shared = _IMAGE_DC::NewDumyDC(nullptr, owner.get(), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(shared->Bits(), owner->Bits());
  shared->SetDevideDPI(600, &err);  // a document unit a pixel
  shared->Start();
  shared->ResetClip(0);
  shared->SetSolidPalette(kRed, 0);
  Ref<_PATH> square = Rect(2, 2, 6, 6);
  shared->DrawFill(square.get(), 0, 0, &err, 0);
  EXPECT_NE(owner->Bits()[4 * owner->WidthBytes() + 4 * 4], 0);
  shared->SetDeviceSize(20, 20, &err);
  EXPECT_EQ(err, ERR_FAILED);  // the buffer is not its own
  owner->SetDeviceSize(40, 30, &err);
  std::memset(owner->Bits(), 0, static_cast<size_t>(owner->WidthBytes()) * 30);
  shared->Update_DumyDC(owner.get(), &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(shared->Width(), 40);
  shared->ResetClip(0);
  EXPECT_EQ(shared->Bits(), owner->Bits());
  Ref<_PATH> wide = Rect(30, 20, 38, 28);
  shared->DrawFill(wide.get(), 0, 0, &err, 1);
  EXPECT_NE(owner->Bits()[24 * owner->WidthBytes() + 34 * 4], 0);
  owner->Update_DumyDC(shared.get(), &err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_FALSE(shared->TakeImage(&err));
  EXPECT_EQ(err, ERR_FAILED);

  shared.reset();
  Ref<_Image> picture = owner->TakeImage(&err);
  ASSERT_EQ(err, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 40);
  EXPECT_EQ(picture->Height(), 30);
  EXPECT_TRUE(picture->OwnsPixels());
  EXPECT_NE(picture->Row(24)[34 * 4], 0);
  EXPECT_FALSE(owner->Bits());
  EXPECT_EQ(owner->Width(), 0);
  owner->SetDeviceSize(5, 5, &err);  // a new buffer of its own
  EXPECT_EQ(err, 0);

  std::vector<uint8_t> host(16 * 4 * 4);
  Ref<_IMAGE_DC> lent = _IMAGE_DC::NewDC_User(nullptr, host.data(), 16, 4, 4, COLOR_RGBA32, &err);
  ASSERT_EQ(err, 0);
  EXPECT_FALSE(lent->TakeImage(&err));
  EXPECT_EQ(err, ERR_FAILED);
}

// A device of any pixel format hands its buffer to a picture, or lends it as one, in its own
// format: the picture reads back as the device drew it, and draws on a device of another format.
TEST(DeviceTest, PicturesTakenFromDevicesOfEveryFormat) {
  for (int type = COLOR_GRAY; type <= COLOR_GRAYO; ++type) {
    SCOPED_TRACE(type);
    int err = 0;
    Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 8, 4, type, &err);
    ASSERT_EQ(err, 0);
    dc->SetDevideDPI(600, &err);
    dc->Start();
    dc->ResetClip(0);
    dc->SetSolidPalette(0xFFFFFF, 0);
    Ref<_PATH> all = Rect(0, 0, 8, 4);
    dc->DrawFill(all.get(), 0, 0, &err, 0);
    const bool gray = type == COLOR_GRAY || type == COLOR_AGRAY || type == COLOR_GRAYO;
    dc->SetSolidPalette(gray ? 0x000000 : kRed, 0);
    Ref<_PATH> left = Rect(0, 0, 4, 4);
    dc->DrawFill(left.get(), 0, 0, &err, 0);
    ASSERT_EQ(err, 0);

    Ref<_Image> lent = dc->GetImage(&err);
    ASSERT_TRUE(lent);
    EXPECT_FALSE(lent->OwnsPixels());
    EXPECT_EQ(lent->Pixels(), dc->Bits());
    lent.reset();
    Ref<_Image> picture = dc->TakeImage(&err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Format(), type);
    EXPECT_FALSE(dc->Bits());
    unsigned char rgb[8 * 3];
    ASSERT_TRUE(picture->ToRgb(rgb, 2));
    EXPECT_GE(rgb[6 * 3], 240);  // white on the right
    EXPECT_GE(rgb[6 * 3 + 2], 240);
    EXPECT_LE(rgb[1 * 3 + 2], 8);  // red or black on the left: no blue
    EXPECT_EQ(rgb[1 * 3] >= 240, !gray);
    EXPECT_FALSE(picture->ToRgb(rgb, 4));

    Canvas c(16, 8);
    c.dc->SetDrawXYHint(0, 0, 16, 0, 0, 8);
    c.dc->SetPicturePalette(nullptr, picture.get(), 0, 0, 0, 0, 0);
    Ref<_PATH> box = Rect(0, 0, 15, 7);
    c.dc->DrawFill(box.get(), 0, 0, &err, 0);
    ASSERT_EQ(err, 0);
    EXPECT_GE(c.Pixel(13, 4)[2], 240);
    EXPECT_LE(c.Pixel(2, 4)[2], 8);
  }
  int err = 0;
  Ref<_IMAGE_DC> empty = _IMAGE_DC::NewDC(nullptr, _Color::New(nullptr, COLOR_RGBA32, &err).get(), &err);
  EXPECT_FALSE(empty->GetImage(&err));
  EXPECT_EQ(err, ERR_FAILED);
}

TEST(DeviceTest, CompoundLinesDrawSeparateStrokes) {
  int err = 0;
  // A double line 20 wide along a straight line: two 2-pixel strokes centred 8.4 pixels to each side,
  // rows 10-12 and 27-29.
  Canvas c(60, 40);
  c.dc->SetSolidPalette(kRed, 0);
  _DC_LINE_STYLE* style = c.dc->DCLineStyle();
  style->Close();
  style->width = 20;
  style->compound = LINE_DOUBLE;
  style->cap = CAP_FLAT;
  Ref<_PATH> line = Poly({{10, 20}, {50, 20}}, false);
  c.dc->DrawLine(line.get(), 0, 0, &err, 0);
  EXPECT_EQ(c.Row(28, 5, 55), std::string(5, '.') + std::string(41, '#') + std::string(5, '.'));
  std::string column;
  for (int y = 8; y <= 32; ++y) column += c.Painted(30, y) ? '#' : '.';
  EXPECT_EQ(column, "..###..............###...");
  // A narrow double line keeps both of its strokes: each is at least a pixel, as a border of a
  // few points looks where the documents are written.
  Canvas n(60, 40);
  n.dc->SetSolidPalette(kRed, 0);
  style = n.dc->DCLineStyle();
  style->Close();
  style->width = 5;
  style->compound = LINE_DOUBLE;
  style->cap = CAP_FLAT;
  n.dc->DrawLine(line.get(), 0, 0, &err, 1);  // anti-aliased: a thinner stroke would paint faintly
  int ink = 0;
  for (int y = 14; y <= 26; ++y) ink += n.Red(30, y);
  EXPECT_GE(ink, 2 * 255 * 9 / 10);
  EXPECT_FALSE(n.Painted(30, 20));
  // Along a rectangle the passes are scaled about its centre; a flat shape takes the straight offset.
  Canvas d(120, 80);
  d.dc->SetSolidPalette(kRed, 0);
  style = d.dc->DCLineStyle();
  style->Close();
  style->width = 10;
  style->compound = LINE_TRIPLE;
  Ref<_PATH> rect = Rect(10, 10, 110, 60);
  d.dc->DrawLine(rect.get(), 0, 0, &err, 0);
  EXPECT_TRUE(d.Painted(60, 10));  // the middle stroke
  EXPECT_TRUE(d.Painted(60, 6));   // the outer pass
  EXPECT_TRUE(d.Painted(60, 14));  // the inner pass
  EXPECT_FALSE(d.Painted(60, 30));
  Ref<_PATH> flat = Poly({{10, 70}, {50, 70}, {100, 70}}, false);
  d.dc->DrawLine(flat.get(), 0, 0, &err, 0);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(d.Painted(60, 74));
  EXPECT_TRUE(d.GuardsIntact());
}

TEST(DeviceTest, DashesKeepTheirPhaseAndDegeneratePatternsDrawSolid) {
  int err = 0;
  Canvas c(100, 10);
  c.dc->SetSolidPalette(kRed, 0);
  _DC_LINE_STYLE* style = c.dc->DCLineStyle();
  style->Close();
  style->width = 2;
  style->cap = CAP_FLAT;
  style->AddDashing(10, &err);
  style->AddDashing(5, &err);
  style->dash_offset = 12;
  Ref<_PATH> line = Poly({{0, 5}, {99, 5}}, false);
  c.dc->DrawLine(line.get(), 0, 0, &err, 0);
  // The offset of 12 starts inside the first gap: 3 pixels of gap, then a dash from 3 to 13, whose
  // end column is covered too.
  EXPECT_EQ(c.Row(5, 0, 30), "...###########....###########..");
  // A negative offset is the same phase one period on: -3 draws as 12 does, where taking the
  // remainder's sign would open with one dash 13 pixels long.
  Canvas n(100, 10);
  n.dc->SetSolidPalette(kRed, 0);
  style->CopyTo(*n.dc->DCLineStyle(), &err);
  n.dc->DCLineStyle()->dash_offset = -3;
  n.dc->DrawLine(line.get(), 0, 0, &err, 0);
  EXPECT_EQ(n.Row(5, 0, 30), c.Row(5, 0, 30));

  // All-zero lengths never end a phase search: the line is solid.
  Canvas d(100, 10);
  d.dc->SetSolidPalette(kRed, 0);
  style = d.dc->DCLineStyle();
  style->Close();
  style->width = 2;
  style->AddDashing(0, &err);
  style->AddDashing(0, &err);
  d.dc->DrawLine(line.get(), 0, 0, &err, 0);
  EXPECT_EQ(d.Row(5, 1, 98), std::string(98, '#'));

  // A dashed line a billion pixels long only makes pieces near the device.
  Canvas e(100, 10);
  e.dc->SetSolidPalette(kRed, 0);
  style = e.dc->DCLineStyle();
  style->Close();
  style->width = 1;
  style->AddDashing(3, &err);
  style->AddDashing(3, &err);
  Ref<_PATH> far = Poly({{-1000000000, 5}, {1000000000, 5}}, false);
  e.dc->DrawLine(far.get(), 0, 0, &err, 0);
  EXPECT_EQ(err, 0);
  const std::string row = e.Row(5, 10, 20);
  EXPECT_NE(row.find('#'), std::string::npos);
  EXPECT_NE(row.find('.'), std::string::npos);
  EXPECT_TRUE(e.GuardsIntact());
  // The pattern skipped off the device keeps its phase: -1000000000 and -4 lie a whole number of
  // periods (6) apart, so both lines are dashed alike on the device.
  Canvas near(100, 10);
  near.dc->SetSolidPalette(kRed, 0);
  style->CopyTo(*near.dc->DCLineStyle(), &err);
  Ref<_PATH> from = Poly({{-4, 5}, {1000000000, 5}}, false);
  near.dc->DrawLine(from.get(), 0, 0, &err, 0);
  EXPECT_EQ(row, near.Row(5, 10, 20));
  Canvas closer(100, 10);
  closer.dc->SetSolidPalette(kRed, 0);
  style->CopyTo(*closer.dc->DCLineStyle(), &err);
  Ref<_PATH> start = Poly({{-4, 5}, {99, 5}}, false);
  closer.dc->DrawLine(start.get(), 0, 0, &err, 0);
  EXPECT_EQ(row, closer.Row(5, 10, 20));
}

TEST(DeviceTest, DashesRestartAtEverySubPathAndCrossAClosingCornerWithoutCaps) {
  int err = 0;
  // Two open lines in one path: each starts with the pattern's first dash.
  Canvas c(60, 20);
  c.dc->SetSolidPalette(kRed, 0);
  _DC_LINE_STYLE* style = c.dc->DCLineStyle();
  style->Close();
  style->width = 1;
  style->AddDashing(10, &err);
  style->AddDashing(5, &err);
  Ref<_PATH> two = _PATH::New(nullptr, &err);
  two->MoveTo(0, 5, &err);
  two->LineTo(12, 5, &err);
  two->MoveTo(20, 5, &err);
  two->LineTo(50, 5, &err);
  c.dc->DrawLine(two.get(), 0, 0, &err, 0);
  EXPECT_EQ(c.Row(5, 0, 50), "###########.........###########....###########.....");

  // A closed 40 x 20 rectangle (perimeter 120) dashed 55 on, 20 off: the last dash runs on
  // through the starting corner into the first, so neither carries a square cap there.
  Canvas r(80, 60);
  r.dc->SetSolidPalette(kRed, 0);
  style = r.dc->DCLineStyle();
  style->Close();
  style->width = 8;
  style->cap = CAP_SQUARE;
  style->join = JOIN_BEVEL;
  style->AddDashing(55, &err);
  style->AddDashing(20, &err);
  Ref<_PATH> box = Poly({{20, 20}, {60, 20}, {60, 40}, {20, 40}});
  r.dc->DrawLine(box.get(), 0, 0, &err, 0);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(r.Painted(30, 20));   // the first dash along the top
  EXPECT_TRUE(r.Painted(20, 30));   // the last dash up the left side
  EXPECT_FALSE(r.Painted(17, 17));  // outside the corner, where square caps would reach
  EXPECT_TRUE(r.Painted(62, 37));   // the first dash ends at 55 with its cap, down the right side
}

TEST(DeviceTest, ArrowHeadsShortenTheLine) {
  int err = 0;
  Canvas c(120, 40);
  c.dc->SetSolidPalette(kRed, 0);
  _DC_LINE_STYLE* style = c.dc->DCLineStyle();
  style->Close();
  style->width = 4;
  style->cap = CAP_FLAT;
  style->end_arrow = ARROW_TRIANGLE;
  style->end_arrow_width = ARROW_MEDIUM;
  style->end_arrow_length = ARROW_MEDIUM;
  Ref<_PATH> line = Poly({{10, 20}, {110, 20}}, false);
  c.dc->DrawLine(line.get(), 0, 0, &err, 0);
  ASSERT_EQ(err, 0);
  // unit 12 (12 document units at one per pixel): arrow 36 wide and long.
  EXPECT_TRUE(c.Painted(108, 20));       // near the tip
  EXPECT_TRUE(c.Painted(80, 20 - 15));   // the head's wide base
  EXPECT_FALSE(c.Painted(60, 20 - 15));  // the line itself is 4 wide
  EXPECT_TRUE(c.Painted(50, 21));
  // A start arrow longer than the first segments walks over them.
  Canvas w(120, 40);
  w.dc->SetSolidPalette(kRed, 0);
  w.dc->DCLineStyle()->Close();
  w.dc->DCLineStyle()->width = 4;
  w.dc->DCLineStyle()->cap = CAP_FLAT;
  w.dc->DCLineStyle()->start_arrow = ARROW_TRIANGLE;
  Ref<_PATH> bent = Poly({{10, 20}, {14, 20}, {18, 20}, {110, 20}}, false);
  w.dc->DrawLine(bent.get(), 0, 0, &err, 0);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(w.Painted(12, 20));       // the tip
  EXPECT_TRUE(w.Painted(30, 20 - 10));  // the head's base, 24 wide
  EXPECT_TRUE(w.Painted(100, 21));      // the rest of the line
  EXPECT_FALSE(w.Painted(100, 26));
  const int kinds[] = {ARROW_NOTCHED,         ARROW_DIAMOND,      ARROW_OVAL,         ARROW_OPEN, ARROW_RECT,
                       ARROW_DIAMOND_OUTLINE, ARROW_OVAL_OUTLINE, ARROW_RECT_OUTLINE, 42};
  for (int kind : kinds) {
    Canvas k(120, 40);
    k.dc->SetSolidPalette(kRed, 0);
    k.dc->DCLineStyle()->Close();
    k.dc->DCLineStyle()->width = 2;
    k.dc->DCLineStyle()->start_arrow = kind;
    k.dc->DrawLine(line.get(), 0, 0, &err, 1);
    EXPECT_EQ(err, 0) << kind;
    int painted = 0;
    for (int y = 5; y < 35; ++y) painted += k.Painted(12, y);
    EXPECT_GT(painted, 2) << kind;
    EXPECT_TRUE(k.GuardsIntact());
  }
  // A kind outside the table draws the oval about the tip and is cut back as the oval is: the
  // line reaches the head (unit 12, length 24: the oval spans 12 either side of the tip at 10).
  for (int kind : {static_cast<int>(ARROW_OVAL), 42, -3}) {
    Canvas k(120, 40);
    k.dc->SetSolidPalette(kRed, 0);
    k.dc->DCLineStyle()->Close();
    k.dc->DCLineStyle()->width = 2;
    k.dc->DCLineStyle()->cap = CAP_FLAT;
    k.dc->DCLineStyle()->start_arrow = kind;
    k.dc->DrawLine(line.get(), 0, 0, &err, 0);
    EXPECT_EQ(err, 0) << kind;
    for (int x = 10; x < 40; ++x) EXPECT_TRUE(k.Painted(x, 20)) << kind << " at " << x;
  }
}

TEST(DeviceTest, HostileCoordinatesStridesAndClipsStayInsideTheBuffer) {
  int err = 0;
  for (int type : {COLOR_GRAY, COLOR_RGB16, COLOR_RGB24, COLOR_RGBA32, COLOR_BGRO32, COLOR_GRAYO}) {
    Canvas c(17, 13, type, 3);
    c.dc->ResetClip(1);  // one column and row past the buffer
    c.dc->SetSolidPalette(kRed, 0);
    const int big = 2000000000;
    std::vector<Ref<_PATH>> paths = {Rect(-big, -big, big, big), Poly({{-big, 0}, {big, 5}, {3, big}}),
                                     Poly({{0, 0}, {17, 13}}, false), Rect(16, 12, 17, 13)};
    for (auto& p : paths) {
      for (char aa : {0, 1}) {
        c.dc->DrawFill(p.get(), 0, 0, &err, aa);
        c.dc->DCLineStyle()->Close();
        c.dc->DCLineStyle()->width = 7;
        c.dc->DrawLine(p.get(), 0, 0, &err, aa);
        c.dc->DCLineStyle()->width = 1;
        c.dc->DrawLine(p.get(), 0, 0, &err, aa);
        c.dc->DrawSimpleLine(p.get(), 0, 0, &err);
      }
    }
    c.dc->SetDeviceZoom(1e9, &err);  // every position far off
    c.dc->DrawFill(paths[1].get(), 0, 0, &err, 1);
    c.dc->SetDeviceZoom(100, &err);
    std::vector<unsigned char> glyph(40 * 40, 255);
    c.dc->DrawGlyph(10.5f, 8.5f, glyph.data(), 40, 40, 40, 1, 16, 12, 5, &err);
    c.dc->DrawGlyph(-1e20f, 1e20f, glyph.data(), 40, 40, 40, 0, 0, 0, 0, &err);
    c.dc->DrawRotateGlyph(15, 10, glyph.data(), 40, 40, 40, 2, 16, 12, 3, &err);
    c.dc->DrawRotate270Glyph(5, 10, glyph.data(), 40, 40, 40, 0, 0, 0, 0, &err);
    c.dc->Set_Glyph_Rotate(450, 10, 10);
    EXPECT_EQ(c.dc->TestGlyph(1000, 1000, 1, 1), 2);
    c.dc->DrawGlyph(5, 5, glyph.data(), 40, 40, 40, 0, 0, 0, 0, &err);
    c.dc->Set_Glyph_Rotate(0, 0, 0);
    std::vector<unsigned char> block(50 * 50 * 4, 200);
    c.dc->Set_Pixmap(block.data(), 50, 50, 200, nullptr);
    c.dc->Set_PortraitPixmap(block.data(), 50, 50, 200, nullptr);
    EXPECT_TRUE(c.GuardsIntact()) << type;
  }
}

TEST(DeviceTest, GlyphsClipByColumnAndKeepTheSelectedSource) {
  int err = 0;
  Canvas c(30, 20);
  c.dc->SetSolidPalette(0x00FF00, 0);
  c.dc->InsertClip(13, 0, 30, 20, &err);
  std::vector<unsigned char> glyph(10 * 4);
  for (int k = 0; k < 10; ++k) glyph[k] = static_cast<unsigned char>(k * 25 + 5);  // row 0 ramps up
  c.dc->DrawGlyph(10, 5, glyph.data(), 10, 4, 10, 0, 0, 0, 0, kRed, &err);
  EXPECT_EQ(c.Red(12, 5), 0);
  EXPECT_EQ(c.Red(13, 5), 3 * 25 + 5);  // column 3 of the bitmap at the clip edge
  EXPECT_EQ(c.Red(19, 5), 9 * 25 + 5);
  Ref<_PATH> r = Rect(20, 10, 25, 15);
  c.dc->DrawFill(r.get(), 0, 0, &err, 0);
  EXPECT_EQ(c.Pixel(22, 12)[1], 255);  // the green source is back

  // One-bit glyphs read most significant bit first across bytes.
  Canvas d(30, 10);
  d.dc->anti_alias_text = false;
  d.dc->SetGlyphPalette(kRed);
  const unsigned char bits[2] = {0x81, 0x40};  // columns 0, 7 and 9
  d.dc->DrawGlyph(2, 2, bits, 10, 1, 2, 0, 0, 0, 0, &err);
  EXPECT_EQ(d.Row(2, 2, 11), "#......#.#");

  // Turned glyphs: a bitmap row becomes a device column.
  Canvas e(20, 20);
  e.dc->SetGlyphPalette(kRed);
  const unsigned char bar[3] = {255, 255, 255};  // one row of three pixels
  e.dc->DrawRotateGlyph(10, 5, bar, 3, 1, 3, 0, 0, 0, 0, &err);
  EXPECT_TRUE(e.Painted(10, 5) && e.Painted(10, 6) && e.Painted(10, 7));
  EXPECT_FALSE(e.Painted(10, 8));
  e.dc->DrawRotate270Glyph(3, 5, bar, 3, 1, 3, 0, 0, 0, 0, &err);
  EXPECT_TRUE(e.Painted(3, 5) && e.Painted(3, 7));
  // An emphasis dot follows the glyph.
  e.dc->DrawRotate270Glyph(3, 5, bar, 3, 1, 3, 1, 15.0f, 15.0f, 2.0f, &err);
  EXPECT_TRUE(e.Painted(15, 15));
  EXPECT_FALSE(e.Painted(15, 10));
}

TEST(DeviceTest, PixelBlocksCopyIntoTheCornerInEachFormat) {
  int err = 0;
  std::vector<unsigned char> block(10 * 10 * 4, 0);
  for (int i = 0; i < 100; ++i) block[i * 4 + 1] = 255;  // red in byte 1
  Canvas c(8, 6, COLOR_RGBA32, 4);
  c.dc->Set_Pixmap(block.data(), 10, 10, 40, nullptr);
  EXPECT_EQ(c.Red(7, 5), 255);
  EXPECT_EQ(c.Pixel(7, 5)[3], 255);
  EXPECT_TRUE(c.GuardsIntact());
  Canvas g(4, 4, COLOR_GRAYO, 0);
  g.dc->Set_Pixmap(block.data(), 10, 10, 40, nullptr);
  EXPECT_EQ(g.Pixel(0, 0)[0], 77);
  EXPECT_EQ(g.Pixel(0, 0)[1], MARK_BACKGROUND);
  // Turned: device (0, 0) shows source (row 0, column 2), device (1, 2) source (row 1, column 0).
  std::vector<unsigned char> small(3 * 2 * 4, 0);
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) small[(r * 3 + k) * 4] = static_cast<unsigned char>(10 * r + k + 1);
  Canvas t(10, 10);
  t.dc->Set_PortraitPixmapFromRGB(small.data(), 3, 2, 12, nullptr);
  EXPECT_EQ(t.Red(0, 0), 3);
  EXPECT_EQ(t.Red(1, 2), 11);
  EXPECT_EQ(t.Red(2, 0), 0);
  // The object byte of a format that carries one: 255 without marks, each pixel's own with them.
  std::vector<unsigned char> marks(10 * 10);
  for (int i = 0; i < 100; ++i) marks[i] = static_cast<unsigned char>(i);
  Canvas o(4, 4, COLOR_BGRO32, 0);
  o.dc->Set_Pixmap(block.data(), 10, 10, 40, nullptr);
  EXPECT_EQ(o.Pixel(3, 3)[3], 255);
  o.dc->Set_Pixmap(block.data(), 10, 10, 40, marks.data());
  EXPECT_EQ(o.Pixel(3, 2)[3], 23);  // row 2, column 3 of a 10-wide block
  EXPECT_EQ(o.Pixel(3, 2)[2], 255);
  // Rows shorter than their pixels would be read past the block's end: nothing is copied.
  Canvas s(8, 6);
  s.dc->Set_Pixmap(block.data(), 10, 10, 39, nullptr);
  EXPECT_EQ(s.Red(0, 0), 0);
  (void)err;
}

// Document units to device pixels, in both precisions, truncating toward zero.
TEST(DeviceTest, PositionTransformsTruncateInBothPrecisions) {
  int err = 0;
  Ref<_NULL_DC> dc = _NULL_DC::New(nullptr, &err);
  for (int precise : {0, 1}) {
    dc->SetPosTrans(precise ? 0 : 1);
    dc->SetDevideDPI(96, &err);
    dc->SetDeviceZoom(100, &err);
    EXPECT_EQ(dc->ToDevicePixel(7), 1);
    EXPECT_EQ(dc->ToDevicePixel(-7), -1);
    EXPECT_EQ(dc->ToDocPixel(96), 600);
    dc->SetDeviceZoom(312, &err);  // 29952: the single-precision side of the choice
    EXPECT_EQ(dc->ToDevicePixel(600), 299) << precise;
    dc->SetDevideDPI(300, &err);
    dc->SetDeviceZoom(100, &err);
    EXPECT_EQ(dc->Trans().ToDevicePixel2(1), 0.5f);
    EXPECT_EQ(dc->Trans().ToDeviceXPixel2(1, 10), 10.5f);
    dc->origin_x = 10;
    EXPECT_EQ(dc->ToDeviceXPixel(1), 10);
    dc->origin_x = 0;
  }
  const _POS_TRANS none;
  EXPECT_EQ(none.ToDevicePixel(600), 0);
  EXPECT_EQ(none.ToDeviceXPixel2(600, 5), 0.0f);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(DeviceTest, PictureSourcesSampleTheImageAndMissingPicturesShowGrey) {
  int err = 0;
  // A 4 x 4 picture, left half red and right half blue, stretched over the box.
  unsigned char pixels[64];
  for (int i = 0; i < 16; ++i) {
    const bool left = i % 4 < 2;
    pixels[i * 4] = left ? 255 : 0, pixels[i * 4 + 1] = 0, pixels[i * 4 + 2] = left ? 0 : 255,
               pixels[i * 4 + 3] = 255;
  }
  Ref<_Image> image = _Image::Wrap(nullptr, IMAGE_FORMAT_RGBA, 4, 4, 16, pixels, &err);
  ASSERT_TRUE(image);
  Canvas c(40, 40);
  c.dc->SetDrawXYHint(0, 0, 40, 0, 0, 40);
  c.dc->SetPicturePalette(nullptr, image.get(), 0, 0, 0, 0, 0);
  c.dc->SetPicturePalette(nullptr, image.get(), 0, 0, 0, 0, 0);  // reselecting keeps the picture
  Ref<_PATH> all = Rect(0, 0, 39, 39);
  c.dc->DrawFill(all.get(), 0, 0, &err, 0);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(c.Pixel(3, 20)[0], 255);
  EXPECT_EQ(c.Pixel(3, 20)[2], 0);
  EXPECT_EQ(c.Pixel(36, 20)[2], 255);
  EXPECT_EQ(c.Pixel(36, 20)[0], 0);
  // No picture: the grey of a missing one, at transparency 105 over black.
  Canvas d(10, 10);
  d.dc->SetPicturePalette(nullptr, nullptr, 0, 0, 0, 0, 0);
  Ref<_PATH> r = Rect(0, 0, 9, 9);
  d.dc->DrawFill(r.get(), 0, 0, &err, 0);
  EXPECT_EQ(d.Red(3, 3), 0x81 * (255 - 105) / 255);
  EXPECT_TRUE(c.GuardsIntact());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

class WhiteBackground final : public _BACKGROUND_FILL {
 public:
  void SetFillPalette(_DC* dc, _VIEWER*, int, int* err) override {
    *err = 0;
    dc->SetSolidPalette(0xFFFFFF, 0);
  }
};

TEST(DeviceTest, ClipResetsAndTheBackgroundMark) {
  int err = 0;
  Canvas c(100, 50, COLOR_BGRO32);
  c.dc->ResetClip(0);
  EXPECT_EQ(c.dc->Clip()->right, 99);
  EXPECT_EQ(c.dc->Clip()->bottom, 49);
  c.dc->ResetClip(1);
  EXPECT_EQ(c.dc->Clip()->right, 100);
  EXPECT_EQ(c.dc->Clip()->bottom, 50);
  EXPECT_EQ(c.dc->InsertClip(0, 0, 10, 10, &err), 0);
  EXPECT_EQ(c.dc->InsertClip(0, 0, 5, 5, &err), 1);
  c.dc->ResetClip_UsePath(nullptr, &err);
  EXPECT_EQ(c.dc->Clip()->level, -1);
  EXPECT_EQ(c.dc->Clip()->right, 99);

  // A white fill chosen while the background is drawn marks its pixels as background.
  WhiteBackground background;
  c.dc->SetBackgroundFillStyle(&background, 0, 0, 100, 50);
  EXPECT_EQ(c.dc->SetBackgroundPalette(nullptr, &err), 1);
  EXPECT_TRUE(c.dc->WhiteBackground());
  Ref<_PATH> r = Rect(0, 0, 9, 9);
  c.dc->DrawFill(r.get(), 0, 0, &err, 0);
  EXPECT_EQ(c.Pixel(5, 5)[3], MARK_BACKGROUND);
  c.dc->SetSolidPalette(0xFFFFFF, 0);  // outside the background: an ordinary fill
  EXPECT_FALSE(c.dc->WhiteBackground());
  c.dc->DrawFill(r.get(), 20, 0, &err, 0);
  EXPECT_EQ(c.Pixel(25, 5)[3], MARK_FILL);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// Random outlines, styles and clips from a fixed seed: whatever they are, the guards stay intact.
TEST(DeviceTest, RandomDrawingNeverLeavesTheBuffer) {
  uint64_t state = 12345;
  auto next = [&](int lo, int hi) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo + 1);
    return static_cast<int>(lo + static_cast<int64_t>((state >> 33) % span));
  };
  auto coord = [&]() {
    switch (next(0, 3)) {
      case 0:
        return next(-2000000000, 2000000000);
      default:
        return next(-20, 60);
    }
  };
  int err = 0;
  for (int round = 0; round < 60; ++round) {
    const int type = next(1, 16);
    Canvas c(next(1, 37), next(1, 23), type, next(0, 5));
    c.dc->ResetClip(static_cast<char>(next(0, 1)));
    for (int op = 0; op < 25; ++op) {
      Ref<_PATH> p = _PATH::New(nullptr, &err);
      p->MoveTo(coord(), coord(), &err);
      for (int k = next(1, 6); k > 0; --k) {
        switch (next(0, 4)) {
          case 0:
            p->CurveTo(coord(), coord(), coord(), coord(), coord(), coord(), &err);
            break;
          case 1:
            p->ArcTo(coord(), coord(), coord(), coord(), &err);
            break;
          case 2:
            p->EllipseTo(coord(), coord(), next(0, 80), next(0, 80), next(-5000, 5000), next(-5000, 5000),
                         &err);
            break;
          default:
            p->LineTo(coord(), coord(), &err);
        }
      }
      if (next(0, 1)) p->Close(&err);
      const int colour = next(0, 0xFFFFFF);
      switch (next(0, 3)) {
        case 0:
          c.dc->SetSolidPalette(colour, next(0, 255));
          break;
        case 1:
          c.dc->SetInvertPalette();
          break;
        case 2: {
          const HatchBitmap hatch = _HATCH_PATTERN::Get(next(0, 70));
          c.dc->SetHatchPalette(hatch.cells, hatch.w, hatch.h, colour, next(0, 1) ? HATCH_NO_COLOR : 0, 0);
          break;
        }
        default:
          c.dc->SetGlyphPalette(colour);
      }
      _DC_LINE_STYLE* style = c.dc->DCLineStyle();
      style->Close();
      style->width = next(0, 30);
      style->cap = next(0, 3);
      style->join = next(0, 3);
      style->compound = next(0, 5);
      style->start_arrow = next(0, 10);
      style->end_arrow = next(0, 10);
      style->start_arrow_width = next(0, 3);
      style->end_arrow_length = next(0, 3);
      style->dash_offset = next(-100, 100);
      for (int d = next(0, 4); d > 0; --d) style->AddDashing(next(0, 12), &err);
      switch (next(0, 7)) {
        case 0:
          c.dc->InsertClip(coord(), coord(), coord(), coord(), &err);
          break;
        case 1:
          c.dc->InsertClipPath(0, 0, p.get(), static_cast<char>(next(0, 1)), &err);
          break;
        case 2:
          c.dc->ReleaseClip(next(-1, 3));
          break;
        default:
          break;
      }
      const char aa = static_cast<char>(next(0, 1));
      c.dc->DrawFill(p.get(), next(-5, 5), next(-5, 5), &err, aa);
      c.dc->DrawLine(p.get(), next(-5, 5), next(-5, 5), &err, aa);
      c.dc->DrawSimpleLine(p.get(), 0, 0, &err);
      unsigned char glyph[9 * 7];
      for (unsigned char& g : glyph) g = static_cast<unsigned char>(next(0, 255));
      c.dc->DrawGlyph(static_cast<float>(coord()), static_cast<float>(coord()), glyph, 9, 7, 9, next(0, 2), 5,
                      5, static_cast<float>(next(0, 6)), &err);
      c.dc->DrawRotateGlyph(coord(), coord(), glyph, 9, 7, 9, 0, 0, 0, 0, &err);
      if (next(0, 3) == 0) c.dc->Set_Glyph_Rotate(next(-4000, 4000), coord(), coord());
    }
    ASSERT_TRUE(c.GuardsIntact()) << "round " << round;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(DeviceTest, HatchPaletteKeepsItsPatternAfterTheCallersBufferIsGone) {
  Canvas c(8, 4);
  {
    // The bitmap lives on the caller's stack only while the palette is set.
    std::vector<unsigned char> cells(4, 0);
    cells[0] = 1;
    cells[3] = 1;
    c.dc->SetHatchPalette(cells.data(), 2, 2, 0x0000FF, HATCH_NO_COLOR, 0);
    std::fill(cells.begin(), cells.end(), 0);
  }
  int err = 0;
  Ref<_PATH> all = Rect(0, 0, 8, 4);
  c.dc->DrawFill(all.get(), 0, 0, &err, 0);
  ASSERT_EQ(err, 0);
  int painted = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) painted += c.Painted(x, y);
  EXPECT_EQ(painted, 16);  // every other cell, as the pattern was when it was set
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// A picture of `w` x `h` RGBA pixels from a function of (column, row) giving the red level; blue is
/// its complement.
Ref<_Image> Picture(std::vector<unsigned char>& pixels, int w, int h, int (*red)(int, int)) {
  pixels.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<unsigned char>(red(x, y)), p[1] = 0, p[2] = static_cast<unsigned char>(255 - p[0]);
    }
  int err = 0;
  return _Image::Wrap(nullptr, IMAGE_FORMAT_RGBA, w, h, w * 4, pixels.data(), &err);
}

// Without a draw hint a source is framed by the outline's bounds: an axis rectangle, filled by the
// faster route, frames a picture as an outline of the same box with one more point does.
TEST(DeviceTest, ARectangleFramesAPictureAsAnyOutlineOfItsBox) {
  int err = 0;
  std::vector<unsigned char> pixels;
  Ref<_Image> image = Picture(pixels, 2, 1, [](int x, int) { return x == 0 ? 255 : 0; });
  ASSERT_TRUE(image);
  Ref<_PATH> rect = Rect(10, 10, 29, 19);
  Ref<_PATH> six = Poly({{10, 10}, {20, 10}, {29, 10}, {29, 19}, {10, 19}});
  ASSERT_TRUE(rect->IsRectangle());
  ASSERT_FALSE(six->IsRectangle());
  Canvas a(40, 30), b(40, 30);
  for (Canvas* c : {&a, &b}) {
    c->dc->SetPicturePalette(nullptr, image.get(), 0, 0, 0, 0, 0);
    c->dc->DrawFill(c == &a ? rect.get() : six.get(), 0, 0, &err, 0);
    ASSERT_EQ(err, 0);
  }
  for (int x = 8; x < 32; ++x)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.Pixel(x, 15)[k], b.Pixel(x, 15)[k]) << x;
}

// A page background is drawn with hard edges, yet its picture is shrunk smoothly: columns of
// alternating red and blue, two to a device pixel, give their mean, not one of them.
TEST(DeviceTest, APageBackgroundPictureIsShrunkSmoothly) {
  int err = 0;
  std::vector<unsigned char> pixels;
  Ref<_Image> image = Picture(pixels, 8, 8, [](int x, int) { return x % 2 ? 0 : 255; });
  ASSERT_TRUE(image);
  Canvas c(10, 10);
  c.dc->SetDrawXYHint(0, 0, 4, 0, 0, 4);
  c.dc->SetPicturePalette(nullptr, image.get(), 0, 0, 0, 0, 0);
  Ref<_PATH> page = Rect(0, 0, 3, 3);
  c.dc->CleanPage(page.get(), 0, 0, &err);
  ASSERT_EQ(err, 0);
  EXPECT_GT(c.Red(1, 1), 64);
  EXPECT_LT(c.Red(1, 1), 192);
  EXPECT_EQ(c.Pixel(1, 1)[3], MARK_BACKGROUND);
}

// An upright glyph at a fractional position above the device keeps one device row per bitmap row.
TEST(DeviceTest, AGlyphAboveTheDeviceKeepsOneRowPerBitmapRow) {
  int err = 0;
  Canvas c(10, 10);
  c.dc->anti_alias_text = false;
  c.dc->SetGlyphPalette(kRed);
  const unsigned char diagonal[3] = {0x80, 0x40, 0x20};  // row i sets column i
  c.dc->DrawGlyph(0.0f, -0.5f, diagonal, 3, 3, 1, 0, 0, 0, 0, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(c.Row(0, 0, 2), "#..");
  EXPECT_EQ(c.Row(1, 0, 2), ".#.");
  EXPECT_EQ(c.Row(2, 0, 2), "..#");
}

// The emphasis mark of text too small for its radius to reach a pixel still marks its centre,
// dot and ring alike.
TEST(DeviceTest, AnEmphasisMarkOfNoRadiusStillMarksItsCentre) {
  int err = 0;
  for (int kind : {1, 2}) {
    Canvas c(10, 10);
    c.dc->SetGlyphPalette(kRed);
    const unsigned char one[1] = {255};
    c.dc->DrawGlyph(0.0f, 0.0f, one, 1, 1, 1, kind, 5.0f, 5.0f, 0.0f, &err);
    ASSERT_EQ(err, 0);
    EXPECT_TRUE(c.Painted(5, 5) || c.Painted(4, 5)) << kind;
    EXPECT_FALSE(c.Painted(5, 7)) << kind;
  }
}

// A shortage while the skipped ids are handed over loses none of them: the device keeps both lists.
TEST(DeviceTest, AShortageWhileTakingTheUndrawnListsKeepsEveryId) {
  int err = 0;
  Ref<_NULL_DC> dc = _NULL_DC::New(nullptr, &err);
  dc->AddImageUndrawID(3, &err);
  dc->AddTxtboxUndrawID(4, &err);
  Ref<_UN_DRAW_ID_LIST> images, boxes;
  testing::FailAllocationAfter(2);  // the first fresh list is made, the second is not
  dc->TakeUndrawnLists(&images, &boxes, &err);
  testing::FailAllocationAfter(0);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  EXPECT_FALSE(images);
  EXPECT_FALSE(boxes);
  EXPECT_FALSE(dc->isUnDrawed());
  dc->TakeUndrawnLists(&images, &boxes, &err);
  ASSERT_TRUE(images && boxes);
  EXPECT_EQ(images->UnDrawedCount(), 1);
  EXPECT_EQ(boxes->UnDrawedCount(), 1);
}

}  // namespace
}  // namespace zq
