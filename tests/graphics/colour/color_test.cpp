/*
 * Checks pixel formats, which convert between RGBA quads and packed bytes, and the copy operators
 * that move or blend pixels between two formats. The format tests create a format by number, write
 * pixels through it and then read them back or inspect the raw bytes. The copy tests build an
 * operator from a source format, a destination format and an opacity, and compare the bytes it
 * leaves. Expected values are exact, so bit loss and truncation are pinned as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/colour/color.h"
#include "graphics/colour/color_copy.h"

namespace zq {
namespace {

using Quad = std::array<unsigned char, 4>;

// EXPECT_EQ records a failed creation without ending the test, so pass only numbers that exist:
// for others _Color::New returns null and the caller would go on to use it.
Ref<_Color> Format(int type) {
  int err = 0;
  Ref<_Color> c = _Color::New(nullptr, type, &err);
  EXPECT_EQ(err, 0);
  return c;
}

// Packs the quad into the format's own bytes and unpacks it again, so the result shows what the
// format loses. Four bytes of scratch are enough for the widest format tested.
Quad ReadBack(const _Color& c, Quad in) {
  unsigned char px[4] = {0, 0, 0, 0};
  c.RGB2Color(in.data(), 0, px, 0);
  Quad out{};
  c.Color2RGB(px, 0, out.data(), 0);
  return out;
}

TEST(PixelFormat, EveryFormatRoundTripsItsOwnPixels) {
  struct Case {
    int type;
    int bytes;
    Quad in;
    Quad out;
  };
  // The gray rows feed pure red, green and blue, pinning one channel's weight each: 77, 150 and
  // 28, which add up to 255. Sixteen-bit rows drop low bits: 255 becomes 248 with five bits and
  // 252 with six, while RGAB16 turns green 100 into 96 because it keeps five. One-bit alpha
  // follows the low bit of the input, so 255 and 1 read back as 1, but 254 and 0 as 0.
  const Case cases[] = {
      {COLOR_GRAY, 1, {255, 0, 0, 255}, {77, 77, 77, 255}},
      {COLOR_AGRAY, 2, {0, 255, 0, 7}, {150, 150, 150, 255}},
      {COLOR_RGB16, 2, {255, 255, 255, 255}, {248, 252, 248, 255}},
      {COLOR_BE_RGB16, 2, {8, 4, 8, 0}, {8, 4, 8, 255}},
      {COLOR_ARGB16, 2, {16, 32, 64, 255}, {16, 32, 64, 1}},
      {COLOR_BE_ARGB16, 2, {16, 32, 64, 254}, {16, 32, 64, 0}},
      {COLOR_RGAB16, 2, {200, 100, 50, 1}, {200, 96, 48, 1}},
      {COLOR_BE_RGAB16, 2, {200, 100, 50, 0}, {200, 96, 48, 0}},
      {COLOR_RGB24, 3, {1, 2, 3, 9}, {1, 2, 3, 255}},
      {COLOR_BGR24, 3, {1, 2, 3, 9}, {1, 2, 3, 255}},
      {COLOR_RGBA32, 4, {1, 2, 3, 9}, {1, 2, 3, 9}},
      {COLOR_ABGR32, 4, {1, 2, 3, 9}, {1, 2, 3, 9}},
      {COLOR_BGRA32, 4, {1, 2, 3, 9}, {1, 2, 3, 9}},
      {COLOR_ARGB32, 4, {1, 2, 3, 9}, {1, 2, 3, 9}},
      {COLOR_BGRO32, 4, {1, 2, 3, 9}, {1, 2, 3, 255}},
      {COLOR_GRAYO, 2, {0, 0, 255, 0}, {28, 28, 28, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Ref<_Color> f = Format(c.type);
    EXPECT_EQ(f->ColorType(), c.type);
    EXPECT_EQ(f->ColorBytes(), c.bytes);
    EXPECT_EQ(ReadBack(*f, c.in), c.out);
    // A pixel read and written again is the same pixel.
    EXPECT_EQ(ReadBack(*f, c.out), c.out);
    // This ties the test to the numeric values of the type constants: renumbering them breaks it
    // even if the conversions still work.
    EXPECT_EQ(f->IsAlphaByte(), c.type >= 11 && c.type <= 14);
  }
}

TEST(PixelFormat, ByteOrderAndAlphaPositions) {
  unsigned char px[4];
  const Quad q = {0x11, 0x22, 0x33, 0x44};
  Format(COLOR_ABGR32)->RGB2Color(q.data(), 0, px, 0);
  EXPECT_EQ(Quad({px[0], px[1], px[2], px[3]}), Quad({0x44, 0x33, 0x22, 0x11}));
  Format(COLOR_ARGB32)->RGB2Color(q.data(), 0, px, 0);
  EXPECT_EQ(Quad({px[0], px[1], px[2], px[3]}), Quad({0x44, 0x11, 0x22, 0x33}));
  // AlphaBit reads the pixel the ARGB32 write just left in px, and for a format with an alpha byte
  // it returns the whole byte.
  EXPECT_EQ(Format(COLOR_ARGB32)->AlphaBit(px, 0), 0x44);

  const Quad white = {255, 255, 255, 255};
  Format(COLOR_BE_RGB16)->RGB2Color(white.data(), 0, px, 0);
  EXPECT_EQ(px[0], 0xFF);
  const Quad red = {255, 0, 0, 0};
  Format(COLOR_RGB16)->RGB2Color(red.data(), 0, px, 0);
  // Red 255 keeps its top five bits, 0xF8, at the top of the word. The little-endian format stores
  // the low byte first, hence px[1] is shifted here and px[0] in the big-endian check.
  EXPECT_EQ(px[0] | px[1] << 8, 0xF800);
  Format(COLOR_BE_RGB16)->RGB2Color(red.data(), 0, px, 0);
  EXPECT_EQ(px[0] << 8 | px[1], 0xF800);

  Format(COLOR_ARGB16)->RGB2Color(white.data(), 0, px, 0);
  EXPECT_EQ(Format(COLOR_ARGB16)->AlphaBit(px, 0), 1);
  EXPECT_EQ(px[1] & 0x80, 0x80);
  Format(COLOR_RGAB16)->RGB2Color(white.data(), 0, px, 0);
  EXPECT_EQ(px[0] & 0x20, 0x20);
  // RGB24 has no alpha to read, so the answer is 255 whatever px still holds from the write
  // before.
  EXPECT_EQ(Format(COLOR_RGB24)->AlphaBit(px, 0), 255);
}

TEST(PixelFormat, InvertKeepsObjectBytesAndMakesAlphaOpaque) {
  Ref<_Color> f = Format(COLOR_BGRO32);
  unsigned char span[12] = {0, 10, 255, 7, 1, 2, 3, 8, 100, 150, 200, 9};
  // The last argument counts pixels, not bytes: three pixels of four bytes. Colour bytes become
  // 255 minus their value, while 7, 8 and 9 in the object bytes stay.
  f->Inverts(span, 0, 3);
  const unsigned char want[12] = {255, 245, 0, 7, 254, 253, 252, 8, 155, 105, 55, 9};
  EXPECT_EQ(0, memcmp(span, want, 12));

  unsigned char rgba[4] = {10, 20, 30, 0};
  Format(COLOR_RGBA32)->Invert(rgba, 0);
  EXPECT_EQ(Quad({rgba[0], rgba[1], rgba[2], rgba[3]}), Quad({245, 235, 225, 255}));

  unsigned char w[2] = {0, 0};
  Format(COLOR_BE_ARGB16)->Invert(w, 0);
  EXPECT_EQ(Format(COLOR_BE_ARGB16)->AlphaBit(w, 0), 1);

  unsigned char g[2] = {40, 5};
  Format(COLOR_GRAYO)->Invert(g, 0);
  EXPECT_EQ(g[0], 215);
  EXPECT_EQ(g[1], 5);
  Format(COLOR_GRAYO)->SetObject(g, 253);
  EXPECT_EQ(g[1], 253);
}

TEST(PixelFormat, CreationRefusesUnknownNumbersAndSharesAlphaFormats) {
  for (int bad : {0, 17, -1}) {
    int err = 0;
    // An unknown number gives a null Ref and the same code as running out of memory, so err alone
    // does not tell a caller which it was.
    EXPECT_FALSE(_Color::New(nullptr, bad, &err));
    EXPECT_EQ(err, ERR_NO_MEMORY);
  }
  int err = 0;
  Ref<_Color> rgba = Format(COLOR_RGBA32);
  // A format that already has alpha comes back as the same object, which is why pointers are
  // compared and not just types.
  EXPECT_EQ(_Color::NewImgAlpha(nullptr, rgba.get(), &err).get(), rgba.get());
  EXPECT_EQ(_Color::NewImgAlpha(nullptr, Format(COLOR_RGB16).get(), &err)->ColorType(), COLOR_RGBA32);
  EXPECT_EQ(_Color::NewImgAlpha(nullptr, Format(COLOR_GRAYO).get(), &err)->ColorType(), COLOR_AGRAY);
  // NewAlpha stays at 16 bits for a 16-bit source, where NewImgAlpha above went from RGB16 to
  // RGBA32.
  EXPECT_EQ(_Color::NewAlpha(nullptr, Format(COLOR_BE_RGB16).get(), &err)->ColorType(), COLOR_ARGB16);
  EXPECT_EQ(_Color::NewAlpha(nullptr, Format(COLOR_BGRO32).get(), &err)->ColorType(), COLOR_RGBA32);
  Ref<_Color> argb = Format(COLOR_RGAB16);
  EXPECT_EQ(_Color::NewAlpha(nullptr, argb.get(), &err).get(), argb.get());
}

TEST(ColorCopy, OpacityBlendsAndCoverageWeights) {
  Ref<_Color> f = Format(COLOR_RGBA32);
  const unsigned char white[4] = {255, 255, 255, 255};
  struct Case {
    int opacity;
    int want;
  };
  // Opacity here counts what is kept of the destination: 0 is a plain byte copy, 255 leaves the
  // black pixel alone, and 128 gives 255 x (255 - 128) / 255 = 127.
  for (Case c : {Case{0, 255}, Case{255, 0}, Case{128, 127}}) {
    int err = 0;
    Ref<_ColorCopy> copy = _ColorCopy::New(nullptr, f.get(), f.get(), c.opacity, &err);
    EXPECT_EQ(copy->Type(), c.opacity ? _ColorCopy::COPY_OPACITY : _ColorCopy::COPY_BYTE);
    unsigned char px[4] = {0, 0, 0, 255};
    copy->Color2Color(white, 0, px, 0, MARK_FILL);
    EXPECT_EQ(px[0], c.want) << c.opacity;
    EXPECT_EQ(px[3], 255);
  }
  int err = 0;
  Ref<_ColorCopy> copy = _ColorCopy::New(nullptr, f.get(), f.get(), 0, &err);
  unsigned char px[4] = {10, 20, 30, 255};
  copy->Color2AlphaColor(white, 0, px, 0, 0, 0);
  EXPECT_EQ(px[0], 10);
  copy->Color2AlphaColor(white, 0, px, 0, 255, 0);
  EXPECT_EQ(px[0], 255);
  px[0] = 0;
  // Coverage runs the other way from opacity: 0 keeps the destination and 255 replaces it. White
  // over 0 at 51 gives 255 x 51 / 255 = 51.
  copy->Color2AlphaColor(white, 0, px, 0, 51, 0);
  EXPECT_EQ(px[0], 51);
  // Darkening truncates toward zero: 10 + (0 - 10) x 100 / 255 is 10 - 3.
  const unsigned char black[4] = {0, 0, 0, 255};
  px[0] = 10;
  copy->Color2AlphaColor(black, 0, px, 0, 100, 0);
  EXPECT_EQ(px[0], 7);

  // A translucent fill's edge takes the coverage and then its own opacity: half of full cover.
  Ref<_ColorCopy> half = _ColorCopy::New(nullptr, f.get(), f.get(), 128, &err);
  // Full cover must still be weakened by the opacity: 255 gives 127, and 254 gives 254 x 127 / 255
  // = 126. Both entry points have to agree.
  for (int coverage : {255, 254}) {
    unsigned char a[4] = {0, 0, 0, 255}, b[4] = {0, 0, 0, 255};
    half->Color2AlphaColor(white, 0, a, 0, coverage, 0);
    half->RGB2AlphaColor(white, b, 0, coverage, 0);
    EXPECT_EQ(a[0], coverage * 127 / 255) << coverage;
    EXPECT_EQ(b[0], coverage * 127 / 255) << coverage;
  }
}

TEST(ColorCopy, GlyphMarksAndSpans) {
  Ref<_Color> o = Format(COLOR_BGRO32);
  int err = 0;
  Ref<_ColorCopy> copy = _ColorCopy::New(nullptr, o.get(), o.get(), 0, &err);
  unsigned char src[4] = {1, 2, 3, 0};
  // Room for seven pixels. The copy starts at byte 4 and writes five, so bytes 0 to 3 and 24 to 27
  // are guards that must keep 0xEE.
  std::vector<unsigned char> span(28, 0xEE);
  copy->Color2Colors(src, span.data(), 4, 5, MARK_FILL);
  for (int i = 0; i < 5; ++i) {
    const unsigned char* p = span.data() + 4 + 4 * i;
    EXPECT_EQ(Quad({p[0], p[1], p[2], p[3]}), Quad({1, 2, 3, MARK_FILL}));
  }
  EXPECT_EQ(span[0], 0xEE);
  EXPECT_EQ(span[24], 0xEE);
  const unsigned char quad[4] = {200, 200, 200, 255};
  unsigned char px[4] = {0, 0, 0, 0};
  copy->RGB2GlyphColor(quad, px, 0, 255);
  EXPECT_EQ(px[3], MARK_GLYPH);
  // Clearing the mark first lets the next check show that zero coverage writes none.
  px[3] = 0;
  copy->RGB2GlyphColor(quad, px, 0, 0);
  EXPECT_EQ(px[3], 0);

  Ref<_Color> gray = Format(COLOR_GRAYO);
  Ref<_ColorCopy> g = _ColorCopy::New(nullptr, gray.get(), gray.get(), 0, &err);
  unsigned char gp[2] = {0, 0};
  const unsigned char gs[2] = {100, 0};
  g->Color2GlyphColor(gs, 0, gp, 0, 255);
  EXPECT_EQ(gp[0], 100);
  EXPECT_EQ(gp[1], MARK_GLYPH);
}

TEST(ColorCopy, TranslatingCopyIgnoresSourceAlpha) {
  Ref<_Color> rgba = Format(COLOR_RGBA32);
  Ref<_Color> bgr = Format(COLOR_BGR24);
  int err = 0;
  Ref<_ColorCopy> copy = _ColorCopy::New(nullptr, rgba.get(), bgr.get(), 0, &err);
  ASSERT_EQ(copy->Type(), _ColorCopy::COPY_TRANS);
  // One source pixel is repeated over three destination pixels. Its alpha of 0 does not hide it,
  // and its bytes are reversed for BGR.
  copy->SetSrcColor(rgba.get());
  const unsigned char src[4] = {10, 20, 30, 0};
  unsigned char dst[9] = {};
  copy->Color2Colors(src, dst, 0, 3, 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Quad({dst[3 * i], dst[3 * i + 1], dst[3 * i + 2], 0}), Quad({30, 20, 10, 0}));
}

}  // namespace
}  // namespace zq
