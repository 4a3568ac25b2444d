#include <gtest/gtest.h>

#include <vector>

#include "graphics/colour/index_color.h"
#include "graphics/colour/palette.h"
#include "graphics/colour/shade_palette.h"

namespace zq {
namespace {

// Colours are packed with red in the lowest byte and blue in the third, the order Canvas::At
// rebuilds from RGBA bytes.
constexpr int kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

/// An RGBA row buffer with a format and a byte copy, like the device's.
struct Canvas {
  // Pixels start as opaque black: the buffer is zeroed and then each fourth byte, the alpha, is
  // set to 255. The copy operator has opacity 0, which is a plain copy.
  explicit Canvas(int w, int h = 1) : w(w), h(h), px(static_cast<size_t>(w * h * 4), 0) {
    int err = 0;
    format = _Color::New(nullptr, COLOR_RGBA32, &err);
    copy = _ColorCopy::New(nullptr, format.get(), format.get(), 0, &err);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  }
  int Off(int x, int y) const { return (y * w + x) * 4; }
  int At(int x, int y = 0) const {
    const unsigned char* p = px.data() + Off(x, y);
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  // Paints the whole canvas row by row. The copy operator and Init must come before the first
  // SetPixels, and since Init runs on each call, a source whose box has changed can be painted
  // again. The x range includes its last pixel, hence w - 1, and the offset is that of the row's
  // first pixel.
  void Fill(_Palette* p) {
    p->SetColorCopy(copy.get());
    p->Init(1);
    for (int y = 0; y < h; ++y) p->SetPixels(0, w - 1, y, px.data(), Off(0, y), MARK_FILL);
  }
  int w, h;
  std::vector<unsigned char> px;
  Ref<_Color> format;
  Ref<_ColorCopy> copy;
};

TEST(FillSource, SolidNullAndInvert) {
  Canvas c(4);
  int err = 0;
  Ref<_ColorPalette> solid = _ColorPalette::New(nullptr, c.format.get(), &err);
  solid->SetColor(0x123456);
  EXPECT_EQ(solid->GetColor(), 0x123456);
  c.Fill(solid.get());
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c.At(x), 0x123456);
  EXPECT_EQ(solid->GetPixel(c.px.data(), 0), 0x123456);

  Ref<_NullPalette> none = _NullPalette::New(nullptr, &err);
  EXPECT_EQ(none->IsNull(), 1);
  none->SetPixels(0, 3, 0, c.px.data(), 0, 0);
  EXPECT_EQ(c.At(3), 0x123456);

  Ref<_InvertPalette> inv = _InvertPalette::New(nullptr, c.format.get(), &err);
  // Coverage 1 of 255 still inverts the pixel completely, with no blending: 0xFFFFFF - 0x123456 =
  // 0xEDCBA9.
  inv->SetGlyphPixel(0, 0, c.px.data(), 0, 1);
  EXPECT_EQ(c.At(0), 0xEDCBA9);
  // Starts at pixel 1 because pixel 0 is already inverted and a second pass would restore it. The
  // offset belongs to the first x, not to the row.
  inv->SetPixels(1, 3, 0, c.px.data(), c.Off(1, 0), 0);
  EXPECT_EQ(c.At(3), 0xEDCBA9);

  // A source made with its own copy operator blends at its opacity.
  Ref<_ColorPalette> half = _ColorPalette::New(nullptr, c.format.get(), kWhite, 128, &err);
  std::vector<unsigned char> black = {0, 0, 0, 255};
  half->SetPixel(0, 0, black.data(), 0, 0);
  EXPECT_EQ(black[0], 127);

  EXPECT_EQ(_Palette::distance(0, 0, 3, 4), 5);
  // The distance is cut to a whole number: the square root of 2, about 1.41, gives 1.
  EXPECT_EQ(_Palette::distance(0, 0, 1, 1), 1);
  EXPECT_EQ(_Palette::Detach(nullptr), nullptr);
  _Palette* slot = nullptr;
  // The slot is a raw pointer that holds a counted reference, so the count rises to 2. Attaching
  // null releases it again; without that step the palette would keep an extra reference after the
  // test.
  _Palette::SetAttach(slot, solid.get());
  EXPECT_EQ(solid->RefCount(), 2);
  _Palette::SetAttach(slot, nullptr);
  EXPECT_EQ(solid->RefCount(), 1);
}

TEST(FillSource, GlyphSpansMatchSinglePixelsInEveryFormat) {
  unsigned char coverage[13];
  // Gives coverage 0 at the first pixel and partial values after it; 12 x 23 = 276 wraps to 20.
  // Pixel 3 is forced to 255, so none, partial and full cover all occur in one span.
  for (int i = 0; i < 13; ++i) coverage[i] = static_cast<unsigned char>(i * 23 % 256);
  coverage[3] = 255;
  for (int type = 1; type <= COLOR_TYPE_COUNT; ++type) {
    SCOPED_TRACE(type);
    int err = 0;
    Ref<_Color> f = _Color::New(nullptr, type, &err);
    Ref<_ColorPalette> p = _ColorPalette::New(nullptr, f.get(), 0x3366CC, 0, &err);
    const int bytes = f->ColorBytes();
    std::vector<unsigned char> span(13 * bytes), single(13 * bytes);
    for (size_t i = 0; i < span.size(); ++i) span[i] = single[i] = static_cast<unsigned char>(i * 37);
    // Copied before the span call changes its buffer, so that the three routes (span, single pixel
    // and copy operator) blend over the same background.
    std::vector<unsigned char> one = span;
    p->SetGlyphPixels(0, 0, span.data(), 0, coverage, 13);
    // The in-place blends give what the copy operator gives.
    for (int i = 0; i < 13; ++i) {
      // Skipped pixels keep their starting bytes, so the comparison also demands that the span
      // call leaves zero coverage untouched.
      if (!coverage[i]) continue;
      p->SetGlyphPixel(i, 0, one.data(), i * bytes, coverage[i]);
      p->ColorCopy()->Color2GlyphColor(p->Pixel(), 0, single.data(), i * bytes, coverage[i]);
    }
    EXPECT_EQ(span, single);
    EXPECT_EQ(one, single);
  }
}

TEST(FillSource, HatchRepeatsFromItsOriginAndHonoursNoBackground) {
  // Twice the pattern in both directions, so the modulo in the check below covers a full repeat
  // each way.
  Canvas c(16, 8);
  int err = 0;
  Ref<_HatchPalette> hatch = _HatchPalette::New(nullptr, c.format.get(), &err);
  const HatchBitmap gray = _HATCH_PATTERN::Get(HATCH_GRAY_15);  // 8 x 4
  ASSERT_EQ(gray.w, 8);
  ASSERT_EQ(gray.h, 4);
  hatch->SetHatch(gray.cells, gray.w, gray.h, kRed, kBlue);
  c.Fill(hatch.get());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(c.At(x, y), gray.cells[(y % 4) * 8 + x % 8] ? kRed : kBlue) << x << "," << y;

  // Without a background, zero cells keep what is there.
  Canvas keep(8, 4);
  // The canvas starts black, so a background that was painted by mistake would show up as kBlue.
  hatch->SetHatch(gray.cells, gray.w, gray.h, kRed, HATCH_NO_COLOR);
  keep.Fill(hatch.get());
  int red = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      red += keep.At(x, y) == kRed;
      EXPECT_NE(keep.At(x, y), kBlue);
    }
  // This pattern sets 2 of its 32 cells, and the canvas holds exactly one repeat.
  EXPECT_EQ(red, 2);

  // Single pixels are placed from the origin, with a true modulo on its other side.
  const unsigned char cells[4] = {1, 0, 0, 2};  // 2 x 2
  hatch->CreateHatch(cells, 2, 2, kRed, kBlue, &err);
  ASSERT_EQ(err, 0);
  hatch->SetDrawXYHint(10, 10, 0, 0, 0, 0);
  hatch->Init(1);
  EXPECT_EQ(hatch->Idx(10, 10), 0);
  // One step left of and above the origin is -1 on both axes. A true modulo by 2 gives column 1
  // and row 1, so cell 1 x 2 + 1 = 3.
  EXPECT_EQ(hatch->Idx(9, 9), 3);
  // Here x is -7 - 10 = -17 from the origin. The % operator would give -1, outside the pattern; a
  // true modulo gives 1.
  EXPECT_EQ(hatch->Idx(-7, 10), 1);
}

TEST(FillSource, HatchFromAPictureIsMirrored) {
  int err = 0;
  Ref<_Color> rgb = _Color::New(nullptr, COLOR_RGB24, &err);
  // Two rows of three pixels: the left column black, the rest white.
  const unsigned char pixels[2][9] = {{0, 0, 0, 255, 255, 255, 255, 255, 255},
                                      {0, 0, 0, 255, 255, 255, 255, 255, 255}};
  Canvas c(3, 2);
  Ref<_HatchPalette> hatch = _HatchPalette::New(nullptr, c.format.get(), &err);
  // The stride of 9 is three RGB24 pixels with no padding. White pixels become the first colour
  // and black ones the second, and the black left column ends up at x = 2. The two rows are equal,
  // so only the horizontal mirroring shows.
  hatch->CreateHatch(&pixels[0][0], 9, 3, 2, rgb.get(), kRed, kBlue, &err);
  ASSERT_EQ(err, 0);
  c.Fill(hatch.get());
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(c.At(0, y), kRed);
    EXPECT_EQ(c.At(1, y), kRed);
    EXPECT_EQ(c.At(2, y), kBlue);
  }
}

TEST(FillSource, EveryBuiltInHatchIsWellFormed) {
  for (int id = 0; id < HATCH_COUNT; ++id) {
    const HatchBitmap b = _HATCH_PATTERN::Get(id);
    EXPECT_TRUE((b.w == 4 || b.w == 8) && (b.h == 4 || b.h == 8)) << id;
    // Adds up the cells, so a pattern that would paint nothing but background fails.
    int set = 0;
    for (int i = 0; i < b.w * b.h; ++i) set += b.cells[i];
    EXPECT_GT(set, 0) << id;
  }
  EXPECT_EQ(_HATCH_PATTERN::Get(HATCH_GRAY_50).cells[1], 1);
  EXPECT_EQ(_HATCH_PATTERN::Get(HATCH_GRAY_50).cells[0], 0);
}

// Makes a red to blue gradient along x over a box from 0 to w. Angles are in tenths of a degree,
// and 900 runs along the first axis. The hint gives three points: the box's origin, the end of its
// first axis and the end of its second.
Ref<_ShadePalette> Linear(const Canvas& c, int focus, int w) {
  int err = 0;
  Ref<_ShadePalette> s = _ShadePalette::New(nullptr, c.format.get(), &err);
  s->SetShade(SHADE_LINEAR, 900, focus, 0, 0, 255, 255, 0);
  s->CreateColors(nullptr, kRed, kBlue, nullptr, 0, &err);
  s->SetDrawXYHint(0, 0, w, 0, 0, 10);
  return s;
}

TEST(FillSource, LinearGradientFollowsFocusAndBox) {
  // 101 pixels, so that x = 0 and x = 100 fall exactly on the two ends of the box.
  Canvas c(101);
  Ref<_ShadePalette> s = Linear(c, 0, 100);
  c.Fill(s.get());
  EXPECT_EQ(c.At(0), kRed);
  EXPECT_EQ(c.At(100), kBlue);
  // The table has entries 0 to 1023, and halfway is 511.5, cut to 511.
  EXPECT_EQ(c.At(50), s->TableColor(511));

  Canvas tent(101);
  // Focus 50 puts the second colour in the middle and the first at both ends; -50 below swaps
  // them. The temporary Ref lives until the call returns, so passing its raw pointer is fine.
  tent.Fill(Linear(tent, 50, 100).get());
  EXPECT_EQ(tent.At(50), kBlue);
  EXPECT_EQ(tent.At(0), kRed);
  EXPECT_EQ(tent.At(100), kRed);

  Canvas valley(101);
  valley.Fill(Linear(valley, -50, 100).get());
  EXPECT_EQ(valley.At(50), kRed);

  // A box of width 0 draws its first entry everywhere.
  Canvas flat(20);
  flat.Fill(Linear(flat, 0, 0).get());
  for (int x = 0; x < 20; ++x) EXPECT_EQ(flat.At(x), kRed);

  // Pixels outside the box take the nearer edge's colour, not the far one.
  Canvas wide(30);
  Ref<_ShadePalette> off = Linear(wide, 0, 10);
  // Replaces the box set by Linear with one from x = 10 to 20, leaving pixels on both sides of it.
  off->SetDrawXYHint(10, 0, 20, 0, 10, 10);
  wide.Fill(off.get());
  EXPECT_EQ(wide.At(5), kRed);
  EXPECT_EQ(wide.At(25), kBlue);
}

TEST(FillSource, MirroredBoxRunsTheSecondAxisBackwards) {
  // Angle 1800 runs along the second axis (v); a box whose second axis points up is flipped.
  Canvas c(1, 11);
  int err = 0;
  Ref<_ShadePalette> s = _ShadePalette::New(nullptr, c.format.get(), &err);
  s->SetShade(SHADE_LINEAR, 1800, 0, 0, 0, 255, 255, 0);
  s->CreateColors(nullptr, kRed, kBlue, nullptr, 0, &err);
  s->SetDrawXYHint(0, 0, 10, 0, 0, 10);
  c.Fill(s.get());
  EXPECT_EQ(c.At(0, 0), kRed);
  EXPECT_EQ(c.At(0, 10), kBlue);
  // The origin is now at y = 10 and the second axis ends at y = 0. The colour table is kept; only
  // the box changes.
  s->SetDrawXYHint(0, 10, 10, 10, 0, 0);
  c.Fill(s.get());
  EXPECT_EQ(c.At(0, 10), kRed);
  EXPECT_EQ(c.At(0, 0), kBlue);
}

TEST(FillSource, RadialAndOpacity) {
  Canvas c(11, 11);
  int err = 0;
  Ref<_ShadePalette> s = _ShadePalette::New(nullptr, c.format.get(), &err);
  s->SetShade(SHADE_FROM_CENTRE, 0, 100, 0, 0, 255, 255, 1);
  s->CreateColors(nullptr, kRed, kBlue, nullptr, 0, &err);
  s->SetDrawXYHint(0, 0, 10, 0, 0, 10);
  c.Fill(s.get());
  EXPECT_EQ(c.At(5, 5), kRed);
  // The corner lies beyond the range: its distance from the centre, doubled, is about 1.41 times
  // the full length, so it takes the last entry.
  EXPECT_EQ(c.At(0, 0), kBlue);
  EXPECT_EQ(c.At(10, 10), kBlue);

  // Start opacity 255 and end 0: the far edge is not drawn at all.
  Canvas fade(101);
  Ref<_ShadePalette> f = Linear(fade, 0, 100);
  // Opacity in SetShade means the reverse of the copy operator's: 255 paints fully and 0 paints
  // nothing. Changing it after CreateColors still takes effect in the Fill below.
  f->SetShade(SHADE_LINEAR, 900, 0, 0, 0, 255, 0, 0);
  std::fill(fade.px.begin(), fade.px.end(), 0x77);
  fade.Fill(f.get());
  EXPECT_EQ(fade.At(0), kRed);
  EXPECT_EQ(fade.At(100), 0x777777);
  // Full coverage at an edge is written as an interior pixel.
  unsigned char a[4] = {0, 0, 0, 255}, b[4] = {0, 0, 0, 255};
  // At x = 30 the gradient is partly faded, so both calls have to blend and not just store the
  // colour.
  f->SetPixel(30, 0, a, 0, 0);
  f->SetAlphaPixel(30, 0, b, 0, 255, 0);
  EXPECT_EQ(0, memcmp(a, b, 4));
}

TEST(FillSource, PositionsFollowKindFocusAndAngle) {
  // A 100 x 100 box: pixel (25, 75) lies at U = 2500, V = 7500 of the box's 10000.
  constexpr int kHalfPoint = 0x8000, kFar = 0x10000;
  // Positions run from 0 to 10000. The first row is the root of 2500² + 5000², or 5590. The third
  // is 7071 from the centre, doubled to 14142, clamped to 10000 and reversed to 0. Folded
  // rectangles take the larger of the doubled distances per axis. At 450 the result is (2500 +
  // 7500) / 2 = 5000, and at 1350 it is (2500 + 10000 - 7500) / 2 = 2500.
  struct Case {
    int kind, angle, focus, fx, fy;
    char circular;
    int x, y, t;
  } cases[] = {
      {SHADE_FROM_FOCUS, 0, 0, 0, 0, 1, 25, 50, 5590},                    // distance from the corner
      {SHADE_FROM_FOCUS, 0, 0, kHalfPoint, kHalfPoint, 1, 25, 50, 5000},  // doubled from the centre
      {SHADE_FROM_FOCUS, 0, 100, kHalfPoint, kHalfPoint, 1, 0, 0, 0},     // clamped, then reversed
      {SHADE_FROM_CENTRE, 0, 0, 0, 0, 1, 50, 50, 10000},                  // focus 0 reverses
      {SHADE_FROM_CENTRE, 0, 100, 0, 0, 1, 25, 50, 5000},
      {SHADE_FROM_CENTRE, 0, 0, kHalfPoint, kHalfPoint, 0, 25, 75, 5000},  // folded rectangles
      {SHADE_FROM_CENTRE, 0, 100, kHalfPoint, kHalfPoint, 0, 0, 50, 10000},
      {SHADE_FROM_FOCUS, 0, 0, 0, 0, 0, 25, 50, 5000},        // the larger of U and V
      {SHADE_FROM_FOCUS, 0, 0, kFar, kFar, 0, 25, 50, 7500},  // from the far corner
      {SHADE_LINEAR, 450, 0, 0, 0, 0, 25, 75, 5000},
      {SHADE_LINEAR, 1350, 0, 0, 0, 0, 25, 75, 2500},
      {SHADE_LINEAR, 3150, 50, 0, 0, 0, 25, 75, 5000},
      {SHADE_LINEAR, 2700, 0, 0, 0, 0, 25, 75, 7500},
      {SHADE_LINEAR, 1800, -50, 0, 0, 0, 25, 25, 5000},
      {SHADE_LINEAR, 0, 33, 0, 0, 0, 25, 75, 5000},  // another focus: the valley
      {9, 900, 0, 0, 0, 0, 25, 75, 2500},            // an unknown kind is linear
  };
  Canvas c(1);
  int err = 0;
  for (const Case& k : cases) {
    Ref<_ShadePalette> s = _ShadePalette::New(nullptr, c.format.get(), &err);
    s->SetShade(k.kind, k.angle, k.focus, k.fx, k.fy, 255, 255, k.circular);
    s->CreateColors(nullptr, kRed, kBlue, nullptr, 0, &err);
    s->SetDrawXYHint(0, 0, 100, 0, 0, 100);
    // The box and shade settings must be in place before Init, and GetShade is asked only after
    // it.
    s->Init(0);
    EXPECT_EQ(s->GetShade(k.x, k.y), k.t) << k.kind << " " << k.angle << " " << k.focus << " " << k.x;
  }
}

TEST(FillSource, StopsAreClampedAndTheTableIsAlwaysFull) {
  Canvas c(1);
  int err = 0;
  Ref<_ShadePalette> s = _ShadePalette::New(nullptr, c.format.get(), &err);
  // A negative position, a position past 1.0 and unordered stops.
  const int stops[] = {kBlue, -0x8000, 0x00FF00, 0x30000, kRed, 0x4000};
  // Stops are pairs of colour and position, with 0x10000 as 1.0, and the count is in stops, not
  // ints. After clamping, blue sits at 0 and green at 1.0, which the first and last entries
  // confirm.
  s->CreateColors(nullptr, kRed, kBlue, stops, 3, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(s->TableColor(0), kBlue);
  EXPECT_EQ(s->TableColor(1023), 0x00FF00);

  // Two stops 1/1024 apart make a one-entry segment of the first stop's colour.
  const int close[] = {kRed, 0, kBlue, 64, kWhite, 0x10000};
  s->CreateColors(nullptr, 0, 0, close, 3, &err);
  EXPECT_EQ(s->TableColor(0), kRed);
  EXPECT_EQ(s->TableColor(1023), kWhite);

  // Open XML stops: the last one reaches its colour only at the far edge.
  Ref<_ShadePalette2> s2 = _ShadePalette2::New(nullptr, c.format.get(), &err);
  // These stops are triples of colour, position and opacity. 0xCCCC is about 0.8.
  const int xml[] = {kRed, 0, 255, kBlue, 0xCCCC, 100};
  s2->CreateColors(nullptr, 0, 0, xml, 2, &err);
  EXPECT_EQ(s2->TableColor(0), kRed);
  // Entry 900 lies past the stop's own place, about entry 818, and still must not be the pure end
  // colour.
  EXPECT_NE(s2->TableColor(900), kBlue);
  EXPECT_EQ(s2->TableColor(1023), kBlue);
  EXPECT_EQ(s2->TableOpacity(1023), 100);
  EXPECT_EQ(s2->TableOpacity(0), 255);

  // The second colour derived from the first: darker by half.
  s->CreateColors(nullptr, 0x808080, 0x10800100 | 0xF0, nullptr, 0, &err);
  // Each channel drops from 0x80 to 0x40, that is from 128 to 64.
  EXPECT_EQ(s->TableColor(1023), 0x404040);
}

// Stands in for the viewer's colours. Adding 1000 makes it plain that an answer came from here and
// which index was asked for.
class Palette : public _ColorSource {
 public:
  int IndexColor(int index) override { return 1000 + index; }
  int TransColor(int n) override { return n == 7 ? 0x777777 : n; }
};

TEST(ColorTable, AutomaticAndFaceColours) {
  int err = 0;
  Ref<_WIndexColor> doc = _WIndexColor::New(nullptr, &err);
  EXPECT_EQ(doc->AutoColor(0), 0);
  EXPECT_EQ(doc->AutoColor(1), kWhite);
  // Automatic text turns white on dark backgrounds and black on light ones, and the switch lies
  // between luminance 119 and 120, the value of 0x787878.
  doc->SetBackColor(0x777777);  // luminance 119
  EXPECT_EQ(doc->AutoColor(0), kWhite);
  doc->SetBackColor(0x787878);
  EXPECT_EQ(doc->AutoColor(0), 0);
  // Back to a light background, since the automatic colour tested next depends on it.
  doc->SetBackColor(kWhite);
  EXPECT_EQ(doc->Color(0x10000000, 0), 0);  // index 0: automatic
  // Binary documents number their colours 2 blue, 3 cyan, 6 red, 7 yellow.
  EXPECT_EQ(doc->Color(0x10000002, 0), kBlue);
  EXPECT_EQ(doc->IndexColor(6), kRed);
  EXPECT_EQ(doc->FaceIndexColor(7), 0x00FFFF);
  EXPECT_EQ(doc->FaceIndexColor(13), 0x00008B);
  EXPECT_EQ(doc->FaceIndexColor(17), kWhite);
  // With a zero top byte the number is already a colour and is returned unchanged.
  EXPECT_EQ(doc->Color(0x123456, 0), 0x123456);
  Ref<_IndexColor> clone = doc->Clone(&err);
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->IndexColor(2), kBlue);

  Palette viewer;
  Ref<_W7IndexColor> docx = _W7IndexColor::New(nullptr, &viewer, &err);
  // Numbers 2 and 6 swap meaning against the binary document table above: red and blue here, blue
  // and red there.
  EXPECT_EQ(docx->IndexColor(2), kRed);
  EXPECT_EQ(docx->IndexColor(6), kBlue);
  docx->Set_Style_Color(0x345678);
  EXPECT_EQ(docx->Color(0x080001F5, 0), 0x345678);
  EXPECT_EQ(docx->Color(0x04000007, 0), 0x777777);
  EXPECT_EQ(docx->Color(static_cast<int>(0xFF000000u), 0), 0);
  // -1 has the same top byte as the automatic value before it, yet it must pass through unchanged.
  EXPECT_EQ(docx->Color(-1, 0), -1);
  // A negative index is looked up by its magnitude, while 81 falls back to entry 0.
  EXPECT_EQ(docx->XlsIndexColor(-3), c_ColorPalette[3]);
  EXPECT_EQ(docx->XlsIndexColor(81), c_ColorPalette[0]);
  EXPECT_EQ(docx->XlsIndexColor(70), kBlue);
  // The viewer is required: without one, creation returns null and reports a bad argument.
  EXPECT_EQ(_W7IndexColor::New(nullptr, nullptr, &err).get(), nullptr);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

TEST(ColorTable, PresentationAndSpreadsheetTables) {
  int err = 0;
  Ref<_PIndexColor> ppt = _PIndexColor::New(nullptr, &err);
  EXPECT_EQ(ppt->Color(0x08000008, 0), kWhite);
  // Entry i holds i + 1, so index 3 gives 4. Index 8 is past the eight entries and stays white
  // even after the scheme is set.
  const int scheme[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ppt->SetColorScheme(scheme);
  EXPECT_EQ(ppt->Color(0x08000003, 0), 4);
  EXPECT_EQ(ppt->Color(0x08000008, 0), kWhite);
  EXPECT_FALSE(ppt->Clone(&err));
  EXPECT_EQ(err, ERR_FAILED);

  Palette viewer;
  Ref<_P7IndexColor> pptx = _P7IndexColor::New(nullptr, &viewer, &err);
  const int values[] = {10, 11, -1, 13};
  pptx->SetColorScheme(values, 4);
  EXPECT_EQ(pptx->IndexColor(1), 11);
  // Entry 3 answers white and not the 13 supplied for it after the -1, while entry 1 before it
  // gives its 11.
  EXPECT_EQ(pptx->IndexColor(3), kWhite);

  Ref<_XIndexColor> xls = _XIndexColor::New(nullptr, &viewer, &err);
  EXPECT_EQ(xls->Color(0x08000005, 0), 1005);
  // The two codes treat their index differently: 5 reaches the viewer as it is, but 9 arrives as
  // 1, eight lower.
  EXPECT_EQ(xls->Color(0x10000009, 0), 1001);
  Ref<_X7IndexColor> xlsx = _X7IndexColor::New(nullptr, &viewer, &err);
  EXPECT_EQ(xlsx->XlsIndexColor(4), 1004);
}

}  // namespace
}  // namespace zq
