#include <gtest/gtest.h>

#include <vector>

#include "graphics/colour/picture_palette.h"

namespace zq {
namespace {

constexpr int kA = 0x0000FF, kB = 0x00FF00, kC = 0xFF0000, kD = 0x00FFFF;

/// A picture in RGB24 from colour words, row by row.
struct Picture {
  Picture(int w, int h, std::vector<int> colours) : w(w), h(h), bytes(static_cast<size_t>(w * h * 3)) {
    int err = 0;
    format = _Color::New(nullptr, COLOR_RGB24, &err);
    for (int i = 0; i < w * h; ++i)
      format->ToColor(colours[static_cast<size_t>(i)], &bytes[static_cast<size_t>(i) * 3]);
  }
  PicturePixels Pixels() { return {bytes.data(), w, h, w * 3, format.get()}; }
  int w, h;
  std::vector<unsigned char> bytes;
  Ref<_Color> format;
};

/// A device-like page in format 15, so the object bytes show.
struct Page {
  Page(int w, int h) : w(w), h(h), px(static_cast<size_t>(w * h * 4), 0) {
    int err = 0;
    format = _Color::New(nullptr, COLOR_BGRO32, &err);
  }
  void Fill(_PictureBase* p, _Color* source, char smooth = 0) {
    int err = 0;
    Ref<_ColorCopy> copy = _ColorCopy::New(nullptr, source, format.get(), 0, &err);
    copy->SetSrcColor(source);
    p->SetColorCopy(copy.get());
    p->Init(smooth);
    for (int y = 0; y < h; ++y) p->SetPixels(0, w - 1, y, px.data(), y * w * 4, MARK_FILL);
  }
  int At(int x, int y) const {
    const unsigned char* p = px.data() + (y * w + x) * 4;
    return p[2] | p[1] << 8 | p[0] << 16;
  }
  int Mark(int x, int y) const { return px[static_cast<size_t>((y * w + x) * 4 + 3)]; }
  int w, h;
  std::vector<unsigned char> px;
  Ref<_Color> format;
};

Ref<_PicturePalette> PictureSource(Page& page, Picture& pic) {
  int err = 0;
  Ref<_PicturePalette> p = _PicturePalette::New(nullptr, page.format.get(), &err);
  p->Close();
  p->SetImage(pic.Pixels());
  return p;
}

TEST(PictureSource, PlainPlacementAndFlips) {
  Picture pic(2, 2, {kA, kB, kC, kD});
  Page page(4, 4);
  Ref<_PicturePalette> p = PictureSource(page, pic);
  // Picture columns spread over the box so that its far edge reaches the last one.
  p->SetDrawXYHint(0, 0, 3, 0, 0, 3);
  page.Fill(p.get(), pic.format.get());
  EXPECT_EQ(page.At(0, 0), kA);
  EXPECT_EQ(page.At(3, 0), kB);
  EXPECT_EQ(page.At(0, 3), kC);
  EXPECT_EQ(page.At(3, 3), kD);
  EXPECT_EQ(page.Mark(1, 1), MARK_PICTURE);
  // Each picture pixel takes an equal share of the box, not only its far edge.
  EXPECT_EQ(page.At(1, 0), kA);
  EXPECT_EQ(page.At(2, 0), kB);
  EXPECT_EQ(page.At(1, 2), kC);
  EXPECT_EQ(page.At(2, 2), kD);

  // Flipped vertically: the second axis points up.
  p->SetDrawXYHint(0, 3, 3, 3, 0, 0);
  page.Fill(p.get(), pic.format.get());
  EXPECT_EQ(page.At(0, 3), kA);
  EXPECT_EQ(page.At(3, 3), kB);
  EXPECT_EQ(page.At(0, 0), kC);

  // Flipped horizontally: the first axis points left, the second down; not upside down.
  p->SetDrawXYHint(3, 0, 0, 0, 3, 3);
  page.Fill(p.get(), pic.format.get());
  EXPECT_EQ(page.At(3, 0), kA);
  EXPECT_EQ(page.At(0, 0), kB);
  EXPECT_EQ(page.At(3, 3), kC);
}

TEST(PictureSource, OnePixelStripsAndZeroBoxes) {
  Picture strip(1, 2, {kA, kC});
  Page page(3, 6);
  Ref<_PicturePalette> p = PictureSource(page, strip);
  p->SetDrawXYHint(0, 0, 3, 0, 0, 5);
  page.Fill(p.get(), strip.format.get());
  EXPECT_EQ(page.At(2, 0), kA);
  EXPECT_EQ(page.At(2, 5), kC);

  Page empty(3, 3);
  p->SetDrawXYHint(0, 0, 0, 0, 0, 3);
  empty.Fill(p.get(), strip.format.get());
  EXPECT_EQ(empty.At(1, 1), 0);
  EXPECT_EQ(empty.Mark(1, 1), MARK_PICTURE);
}

TEST(PictureSource, PixelsBeforeTheOriginTakeTheNearEdge) {
  // An edge pixel just before the box (a rounded origin, an anti-aliased edge) continues the near
  // edge of the picture; it never shows the far edge.
  Picture pic(2, 2, {kA, kB, kC, kD});
  Page page(6, 6);
  Ref<_PicturePalette> p = PictureSource(page, pic);
  p->SetDrawXYHint(1, 1, 5, 1, 1, 5);
  page.Fill(p.get(), pic.format.get());
  EXPECT_EQ(page.At(1, 1), kA);
  EXPECT_EQ(page.At(0, 1), kA);
  EXPECT_EQ(page.At(1, 0), kA);
  EXPECT_EQ(page.At(0, 4), kC);
  EXPECT_EQ(page.At(4, 0), kB);

  int err = 0;
  const unsigned char mask[2] = {0, 1};  // only the left half selected
  Ref<_MaskPalette> m = _MaskPalette::New(nullptr, page.format.get(), &err);
  m->SetImage(mask, 2, 1, 2, kD, 0);
  m->SetDrawXYHint(1, 0, 5, 0, 1, 1);
  Page masked(6, 1);
  masked.Fill(m.get(), masked.format.get());
  EXPECT_EQ(masked.At(0, 0), kD);
  EXPECT_EQ(masked.At(1, 0), kD);
  EXPECT_EQ(masked.At(4, 0), 0);
}

TEST(PictureSource, CropAndStretch) {
  Picture pic(2, 1, {kA, kB});
  Page page(4, 1);
  Ref<_PicturePalette> p = PictureSource(page, pic);
  p->SetCrop(0, 0, 0, 0);
  EXPECT_EQ(p->GetMode(), _PicturePalette::MODE_PLAIN);
  p->SetCrop(1200, 0, 0, 0);  // the left column of the picture cropped away
  EXPECT_EQ(p->GetMode(), _PicturePalette::MODE_CROP);
  p->SetDrawXYHint(0, 0, 4, 0, 0, 1);
  page.Fill(p.get(), pic.format.get());
  for (int x = 0; x < 4; ++x) EXPECT_EQ(page.At(x, 0), kB) << x;

  // Stretch edges whose sum passes the whole box mirror the picture.
  Page mirrored(10, 1);
  p->Close();
  p->SetImage(pic.Pixels());
  p->SetStretch(50000, 0, 70000, 0);
  EXPECT_EQ(p->GetMode(), _PicturePalette::MODE_STRETCH);
  p->SetDrawXYHint(0, 0, 10, 0, 0, 1);
  mirrored.Fill(p.get(), pic.format.get());
  EXPECT_EQ(mirrored.At(3, 0), kB);
  EXPECT_EQ(mirrored.At(4, 0), kA);
  EXPECT_EQ(mirrored.At(0, 0), 0);  // outside the stretched picture: transparent
  EXPECT_EQ(mirrored.At(6, 0), 0);
}

TEST(PictureSource, RunsWriteWhatSinglePixelsWrite) {
  // A picture with opaque, half and fully transparent pixels, through each mode and smoothing.
  int err = 0;
  Ref<_Color> rgba = _Color::New(nullptr, COLOR_RGBA32, &err);
  std::vector<unsigned char> bytes(7 * 5 * 4);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  for (size_t i = 3; i < bytes.size(); i += 4) bytes[i] = i % 12 == 3 ? 0 : i % 12 == 7 ? 128 : 255;
  const PicturePixels pixels{bytes.data(), 7, 5, 7 * 4, rgba.get()};
  struct Case {
    int mode;  // 0 plain, 1 crop, 2 stretch
    int e[4];
    char smooth;
  };
  const Case cases[] = {{0, {0, 0, 0, 0}, 0},
                        {0, {0, 0, 0, 0}, 1},
                        {1, {500, 300, -400, 0}, 0},
                        {1, {-300, 0, 700, -200}, 1},
                        {2, {20000, 0, 10000, 5000}, 0},
                        {2, {-30000, 10000, 60000, 50000}, 1}};
  for (const Case& c : cases) {
    Page runs(23, 9), singles(23, 9);
    Ref<_Color> dest = runs.format;
    Ref<_ColorCopy> copy = _ColorCopy::New(nullptr, rgba.get(), dest.get(), 0, &err);
    Ref<_PicturePalette> p = _PicturePalette::New(nullptr, dest.get(), &err);
    p->SetColorCopy(copy.get());
    for (int pass = 0; pass < 2; ++pass) {
      Page& page = pass ? singles : runs;
      p->Close();
      p->SetImage(pixels);
      if (c.mode == 1) p->SetCrop(c.e[0], c.e[1], c.e[2], c.e[3]);
      if (c.mode == 2) p->SetStretch(c.e[0], c.e[1], c.e[2], c.e[3]);
      p->SetDrawXYHint(1, 1, 21, 1, 1, 8);
      p->Init(c.smooth);
      for (int y = 0; y < page.h; ++y) {
        if (pass == 0) {
          p->SetPixels(0, page.w - 1, y, page.px.data(), y * page.w * 4, MARK_FILL);
        } else {
          for (int x = 0; x < page.w; ++x) p->SetPixel(x, y, page.px.data(), (y * page.w + x) * 4, MARK_FILL);
        }
      }
    }
    EXPECT_EQ(runs.px, singles.px) << "mode " << c.mode << " smooth " << int(c.smooth);
  }
}

TEST(PictureSource, SmoothingAveragesExactly) {
  std::vector<int> white(64, 0xFFFFFF);
  white[0] = 0;
  Picture pic(8, 8, white);
  Page page(2, 2);
  Ref<_PicturePalette> p = PictureSource(page, pic);
  p->SetDrawXYHint(0, 0, 2, 0, 0, 2);
  page.Fill(p.get(), pic.format.get(), 1);
  EXPECT_EQ(page.At(1, 1), 0xFFFFFF);
  EXPECT_EQ(page.At(0, 0) & 0xFF, 255 * 15 / 16);  // one black pixel of a 4 x 4 sample
}

TEST(PictureSource, TextureWrapsAndMaskSelects) {
  Picture pic(3, 1, {kA, kB, kC});
  Page page(5, 1);
  int err = 0;
  Ref<_TexturePalette> t = _TexturePalette::New(nullptr, page.format.get(), &err);
  t->SetImage(pic.Pixels());
  t->SetDrawXYHint(1, 0, 4, 0, 1, 1);
  page.Fill(t.get(), pic.format.get());
  EXPECT_EQ(page.At(1, 0), kA);
  EXPECT_EQ(page.At(0, 0), kC);  // position -1 reads the last column
  EXPECT_EQ(page.At(4, 0), kA);

  const unsigned char mask[4] = {0, 1, 2, 1};
  Ref<_MaskPalette> m = _MaskPalette::New(nullptr, page.format.get(), &err);
  m->SetImage(mask, 4, 1, 4, kD, 1);
  m->SetDrawXYHint(0, 0, 4, 0, 0, 1);
  Page masked(4, 1);
  masked.Fill(m.get(), masked.format.get());
  EXPECT_EQ(masked.At(0, 0), 0);
  EXPECT_EQ(masked.At(1, 0), kD);
  EXPECT_EQ(masked.At(2, 0), 0);
  EXPECT_EQ(masked.At(3, 0), kD);
  EXPECT_EQ(masked.Mark(0, 0), MARK_PICTURE);

  Ref<_SimplePicturePalette> s = _SimplePicturePalette::New(nullptr, page.format.get(), &err);
  s->SetImage(pic.Pixels(), 0);
  s->SetDrawXYHint(0, 0, 5, 0, 0, 1);
  Page simple(5, 1);
  simple.Fill(s.get(), pic.format.get());
  EXPECT_EQ(simple.At(0, 0), kA);
  EXPECT_EQ(simple.At(2, 0), kB);
  EXPECT_EQ(simple.At(4, 0), kC);  // each column an equal share: the last one ends the box
}

}  // namespace
}  // namespace zq
