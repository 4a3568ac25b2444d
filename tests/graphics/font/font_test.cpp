#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/platform/memory.h"
#include "base/strings/string.h"
#include "graphics/font/char_width.h"
#include "graphics/font/font_files.h"
#include "graphics/font/freetype_lib.h"
#include "recording_dc.h"

namespace zq {
namespace {

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

bool Exists(const char* path) { return access(path, R_OK) == 0; }

#define NEED_FONTS(...)               \
  for (const char* f : {__VA_ARGS__}) \
    if (!Exists(f)) GTEST_SKIP() << "packaged font missing: " << f;

Owned<_FreetypeLib> Engine(const std::string& list) {
  int err = 0;
  Owned<_FreetypeLib> e = _FreetypeLib::NewFontLib(nullptr, &err);
  EXPECT_EQ(err, 0);
  e->SetFontPath(list.c_str(), &err);
  EXPECT_EQ(err, 0);
  return e;
}

Owned<_FontStyle> Style(int size) {
  int err = 0;
  Owned<_FontStyle> s = _FontStyle::New(nullptr, &err);
  s->size = size;
  return s;
}

int Apply(_FontLib* e, _FontStyle* s) {
  int err = 0;
  const int changed = e->SetFontStyle(s, &err, nullptr, nullptr);
  EXPECT_EQ(err, 0);
  return changed;
}

TEST(FontList, BracketsSeparatorsAndFilesThatAreNotFonts) {
  NEED_FONTS(kSans, kSerif, kMono);
  int err = 0;
  Owned<_FreetypeLib> e = Engine(std::string(kSans) + ";[" + kSerif + "];" + kMono);
  e->OpenFont(&err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(e->FontCount(), 2);
  EXPECT_STREQ(e->FontPathAt(0), kSans);
  EXPECT_STREQ(e->FontPathAt(1), kMono);

  Owned<_FreetypeLib> one = Engine(std::string(";;") + kSans + ";;");
  one->OpenFont(&err);
  EXPECT_EQ(one->FontCount(), 1);

  char junk[] = "/tmp/zq-not-a-fontXXXXXX";
  const int fd = mkstemp(junk);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "not a font at all", 17), 17);
  close(fd);
  Owned<_FreetypeLib> bad = Engine(junk);
  bad->OpenFont(&err);
  EXPECT_EQ(err, ERR_FONT_FILE);
  Owned<_FreetypeLib> mixed = Engine(std::string(junk) + ";" + kSans);
  mixed->OpenFont(&err);
  EXPECT_EQ(err, 0);
  ASSERT_EQ(mixed->FontCount(), 1);
  EXPECT_STREQ(mixed->FontPathAt(0), kSans);
  unlink(junk);

  // A path of 2047 bytes is one that names no file; one byte more and the list is damaged,
  // so none of it serves.
  for (const auto& [extra, fonts] : {std::pair{2046, 1}, std::pair{2047, 0}}) {
    Owned<_FreetypeLib> longer = Engine(std::string(kSans) + ";/" + std::string(extra, 'a'));
    longer->OpenFont(&err);
    EXPECT_EQ(longer->FontCount(), fonts) << extra;
    EXPECT_EQ(err, fonts ? ERR_OK : ERR_FONT_FILE) << extra;
  }

  Owned<_FreetypeLib> none = Engine("/no/such/font.ttf");
  Owned<_FontStyle> s = Style(600);
  EXPECT_EQ(none->SetFontStyle(s.get(), &err, nullptr, nullptr), 0);
  EXPECT_EQ(err, ERR_FONT_FILE);

  // Another engine takes the opened fonts.
  Owned<_FreetypeLib> copy = Engine("");
  copy->SetFont(e.get(), &err);
  EXPECT_EQ(err, 0);
  copy->OpenFont(&err);
  EXPECT_EQ(copy->FontCount(), 2);
}

TEST(FontList, LateFallbackMovesToTheEleventhPlace) {
  NEED_FONTS(kSans, kNanum);
  std::string list;
  for (int i = 0; i < 12; ++i) list += std::string(kSans) + ";";
  list += kNanum;
  Owned<_FreetypeLib> e = Engine(list);
  int err = 0;
  e->OpenFont(&err);
  ASSERT_EQ(e->FontCount(), 13);
  EXPECT_NE(e->Get_Char_Index(0xAC00), 0u);
  EXPECT_STREQ(e->FontPathAt(10), kNanum);
  EXPECT_STREQ(e->FontPathAt(12), kSans);
}

/// Writes `bytes` to a new file under /tmp; its path.
std::string TempFile(const std::string& bytes, const char* pattern) {
  std::string path = pattern;
  const int fd = mkstemp(path.data());
  EXPECT_GE(fd, 0);
  if (fd < 0) return path;
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  return path;
}

/// A bitmap font with one 8-pixel glyph: it opens as a face but has no 100-pixel size.
const char kBitmapFont[] =
    "STARTFONT 2.1\nFONT -test-bitmap-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 "
    "0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\n"
    "ENDCHAR\nENDFONT\n";

// A file whose measuring size cannot be set is passed over like one that is no font: the fonts
// after it still serve, where stopping there would leave the whole list without a font.
TEST(FontList, AFontWithoutTheMeasuringSizeIsPassedOver) {
  NEED_FONTS(kSans);
  const std::string bitmap = TempFile(kBitmapFont, "/tmp/zq-bitmap-fontXXXXXX");
  int err = 0;
  {
    FT_Face face = OpenFontFace(bitmap.c_str(), &err);
    ASSERT_NE(face, nullptr) << "FreeType reads no bitmap fonts here";
    EXPECT_NE(FT_Set_Pixel_Sizes(face, 0, _FreetypeLib::kMeasureSize), 0);
    CloseFontFace(face);
  }
  Owned<_FreetypeLib> e = Engine(bitmap + ";" + kSans);
  e->OpenFont(&err);
  EXPECT_EQ(err, 0);
  ASSERT_EQ(e->FontCount(), 1);
  EXPECT_STREQ(e->FontPathAt(0), kSans);
  unlink(bitmap.c_str());
}

/// A copy of a TrueType file whose horizontal header gives `ascender` font units.
std::string WithAscender(const char* font, int16_t ascender) {
  FILE* in = std::fopen(font, "rb");
  std::string bytes;
  for (int c; in && (c = std::fgetc(in)) != EOF;) bytes += static_cast<char>(c);
  if (in) std::fclose(in);
  auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) << 8 |
                                 static_cast<unsigned char>(bytes[at + 1]));
  };
  const unsigned tables = bytes.size() > 12 ? u16(4) : 0;
  for (unsigned i = 0; i < tables && 12 + 16 * i + 16 <= bytes.size(); ++i) {
    const size_t entry = 12 + 16 * i;
    if (bytes.compare(entry, 4, "hhea") != 0) continue;
    const size_t at = (size_t{u16(entry + 8)} << 16 | u16(entry + 10)) + 4;
    bytes[at] = static_cast<char>(static_cast<uint16_t>(ascender) >> 8);
    bytes[at + 1] = static_cast<char>(ascender & 0xFF);
  }
  return TempFile(bytes, "/tmp/zq-ascenderXXXXXX");
}

// A first font that gives no height above its baseline would put every line's text on its top
// edge or above it: the baseline then takes the default ascent of 0.8 em.
TEST(FontMetrics, AFontWithoutAnAscenderTakesTheDefaultBaseline) {
  NEED_FONTS(kSans);
  Owned<_FontStyle> s = Style(1000);
  const std::string tall = WithAscender(kSans, 1024), none = WithAscender(kSans, 0),
                    below = WithAscender(kSans, -200);
  Owned<_FreetypeLib> fixture = Engine(tall);
  Apply(fixture.get(), s.get());
  EXPECT_EQ(fixture->BaseLine(), 500);  // half an em above the baseline: the header is read
  for (const std::string& font : {none, below}) {
    Owned<_FreetypeLib> e = Engine(font);
    Apply(e.get(), s.get());
    EXPECT_EQ(e->BaseLine(), 800) << font;
    unlink(font.c_str());
  }
  unlink(tall.c_str());
}

TEST(FontMetrics, SizesWidthPercentAndSpaces) {
  NEED_FONTS(kSans);
  Owned<_FreetypeLib> e = Engine(kSans);
  Owned<_FontStyle> s = Style(600);
  s->position = FONT_SUPERSCRIPT;
  s->widthPercent = 0;
  Apply(e.get(), s.get());
  EXPECT_EQ(e->EffectiveSize(), 390);
  const float a390 = e->CharWidth('A');
  s->position = FONT_NORMAL;
  Apply(e.get(), s.get());
  const float a600 = e->CharWidth('A');
  EXPECT_NEAR(a390 / a600, 0.65f, 0.001f);
  s->widthPercent = 900;  // limited to 600
  Apply(e.get(), s.get());
  EXPECT_NEAR(e->CharWidth('A'), 6 * a600, 0.01f);

  s->widthPercent = 50;
  Apply(e.get(), s.get());
  e->SetSpaceSpacing(10);
  EXPECT_FLOAT_EQ(e->CharWidth(' '), 80.0f);
  e->SetSpaceSpacing(0);
  s->widthPercent = 100;
  s->spacing = 5;
  Apply(e.get(), s.get());
  EXPECT_FLOAT_EQ(e->CharWidth(0x3000), 605.0f);
  EXPECT_FLOAT_EQ(e->CharWidth(0x2003), 605.0f);
  // A combining mark keeps its zero advance, spacing or not; a control character measures 0.
  EXPECT_FLOAT_EQ(e->CharWidth(0x0301), 0.0f);
  EXPECT_FLOAT_EQ(e->CharWidth(9), 0.0f);
  EXPECT_FLOAT_EQ(e->CharWidth(0x0E31), 0.0f);
  // A missing glyph measures as the first font's glyph 0.
  EXPECT_GT(e->CharWidth(0xAC00), 5.0f);

  s->spacing = 0;
  s->capitals = FONT_SMALL_CAPS;
  Apply(e.get(), s.get());
  EXPECT_NEAR(e->CharWidth('a'), a600 * 0.84f, 0.01f);
  s->capitals = FONT_ALL_CAPS;
  Apply(e.get(), s.get());
  EXPECT_FLOAT_EQ(e->CharWidth('a'), a600);
  EXPECT_GT(e->BaseLine(), 0);
  EXPECT_EQ(e->CharHeight(), 600);
}

TEST(FontMetrics, WidthCacheSurvivesStyleChanges) {
  NEED_FONTS(kSans);
  Owned<_FreetypeLib> e = Engine(kSans);
  Owned<_FontStyle> s = Style(600);
  EXPECT_EQ(Apply(e.get(), s.get()), 1);
  const uint16_t text[] = {'H', 'e', 'l', 'l', 'o'};
  const float w600 = e->CharWidths(text, 0, 5);
  const int64_t measured = e->WidthsMeasured();
  EXPECT_EQ(measured, 4);
  EXPECT_EQ(Apply(e.get(), s.get()), 0);  // the same style costs nothing
  s->size = 300;
  s->bold = 1;
  s->colour = 0x123456;
  EXPECT_EQ(Apply(e.get(), s.get()), 1);
  EXPECT_NEAR(e->CharWidths(text, 0, 5), w600 / 2, 0.01f);
  EXPECT_EQ(e->WidthsMeasured(), measured);
  // A new transform measures again.
  s->italic = 1;
  Apply(e.get(), s.get());
  e->CharWidths(text, 0, 5);
  EXPECT_GT(e->WidthsMeasured(), measured);
}

TEST(FontMetrics, EnginesShareMeasuredAdvancesByTransform) {
  NEED_FONTS(kSerif);
  const uint16_t text[] = {'W', 'i', 'd', 't', 'h', 's'};
  Owned<_FontStyle> upright = Style(600), turned = Style(600);
  const double p[4] = {0.8, 0.6, -0.6, 0.8}, q[4] = {1, 0, 0, 1};
  turned->SetMatrix(p, q);
  Owned<_FreetypeLib> first = Engine(kSerif);
  Apply(first.get(), upright.get());
  const float flat = first->CharWidths(text, 0, 6);
  Apply(first.get(), turned.get());
  const float slanted = first->CharWidths(text, 0, 6);
  EXPECT_LT(slanted, flat * 0.9f);  // the transform is part of what an advance is kept by
  // Another engine over the same file takes both sets of advances without loading a glyph.
  const int64_t loaded = AdvancesLoaded();
  Owned<_FreetypeLib> second = Engine(kSerif);
  Apply(second.get(), turned.get());
  EXPECT_FLOAT_EQ(second->CharWidths(text, 0, 6), slanted);
  Apply(second.get(), upright.get());
  EXPECT_FLOAT_EQ(second->CharWidths(text, 0, 6), flat);
  EXPECT_EQ(second->WidthsMeasured(), 12);
  EXPECT_EQ(AdvancesLoaded(), loaded);
}

TEST(FontStyle, MatrixNamesAndEquality) {
  int err = 0;
  Owned<_FontStyle> a = _FontStyle::New(nullptr, &err);
  Owned<_FontStyle> b = _FontStyle::New(nullptr, &err);
  const double p[4] = {1, 2, 2, 4}, q[4] = {1, 0, 0, 1};
  a->SetMatrix(p, q);
  EXPECT_EQ(a->matrix[0], 0.01);
  EXPECT_EQ(a->matrix[3], 0.01);
  EXPECT_FALSE(a->isEqual(b.get()));
  const uint16_t name[] = {'A', 'r', 'i', 'a', 'l', 0};
  a->SetFontName(name, &err);
  a->ToStyle(b.get(), &err);
  EXPECT_TRUE(a->isEqual(b.get()));
  b->SetFontName(static_cast<const uint16_t*>(nullptr), &err);
  EXPECT_FALSE(a->isEqual(b.get()));
  Ref<_STRING> arial = _STRING::New(nullptr, name, 5, &err);
  b->SetFontName(arial.get(), &err);
  EXPECT_TRUE(a->isEqual(b.get()));
  a->AddExtStyle(4);
  EXPECT_EQ(a->effects, 0);
  a->AddExtStyle(FONT_EFFECT_SHADOW);
  EXPECT_EQ(a->effects, 1);
}

struct Drawn {
  Owned<_FreetypeLib> engine;
  Owned<_FontStyle> style;
  Ref<RecordingDC> dc;
};

Drawn Prepare(const char* font, int size) {
  Drawn d{Engine(font), Style(size), nullptr};
  int err = 0;
  d.dc = Make<RecordingDC>(nullptr, &err);
  d.dc->Setup();
  Apply(d.engine.get(), d.style.get());
  return d;
}

TEST(TextDrawing, HorizontalRunMovesThePenAndSkipsControls) {
  NEED_FONTS(kSans);
  Drawn d = Prepare(kSans, 60);
  d.style->colour = 0x0000FF;
  Apply(d.engine.get(), d.style.get());
  const uint16_t text[] = {'A', '\t', 'b', 'c'};
  int err = 0;
  const float result = d.engine->DrawText_Unicode(d.dc.get(), 100, 200, text, 0, 4, 7, &err, 1);
  EXPECT_EQ(err, 0);
  const float widths = d.engine->CharWidth('A') + d.engine->CharWidth('b') + d.engine->CharWidth('c');
  EXPECT_NEAR(result, -(widths + 3 * 7), 0.01f);
  ASSERT_EQ(d.dc->calls.size(), 3u);
  EXPECT_EQ(d.dc->glyphColour, 0x0000FF);
  // Left to right along the baseline, tops above it.
  EXPECT_LT(d.dc->calls[0].x, d.dc->calls[1].x);
  EXPECT_LT(d.dc->calls[1].x, d.dc->calls[2].x);
  for (const auto& c : d.dc->calls) {
    EXPECT_EQ(c.kind, 'h');
    EXPECT_LT(c.y, 200);
    EXPECT_GT(c.y + c.rows, 190);
  }

  // Device measures go through the device's transform (one unit is one pixel here).
  EXPECT_FLOAT_EQ(d.engine->CharWidth(d.dc.get(), 'A'), d.engine->CharWidth('A'));
  d.dc->SetDeviceZoom(50, &err);
  EXPECT_NEAR(d.engine->CharHeight(d.dc.get()), 30.0f, 0.01f);
  d.dc->SetDeviceZoom(100, &err);

  // Right to left: the pen moves left first and the result is the positive width.
  d.dc->calls.clear();
  d.engine->SetRightToLeft(1);
  const float back = d.engine->DrawText_Unicode(d.dc.get(), 1000, 200, text, 0, 4, 0, &err, 0);
  EXPECT_NEAR(back, widths, 0.01f);
  ASSERT_EQ(d.dc->calls.size(), 3u);
  EXPECT_GT(d.dc->calls[0].x, d.dc->calls[1].x);
  EXPECT_LT(d.dc->calls[0].x + d.dc->calls[0].w, 1001);
}

TEST(TextDrawing, SuperscriptAndTinySizes) {
  NEED_FONTS(kSans);
  Drawn d = Prepare(kSans, 600);
  const uint16_t x[] = {'x'};
  int err = 0;
  d.engine->DrawText_Unicode(d.dc.get(), 0, 1000, x, 0, 1, 0, &err, 0);
  const RecordingDC::Call normal = d.dc->calls.at(0);
  d.style->position = FONT_SUPERSCRIPT;
  Apply(d.engine.get(), d.style.get());
  d.dc->calls.clear();
  d.engine->DrawText_Unicode(d.dc.get(), 0, 1000, x, 0, 1, 0, &err, 0);
  const RecordingDC::Call raised = d.dc->calls.at(0);
  EXPECT_LT(raised.rows, normal.rows);
  // Drawn at 390 on a baseline 270 higher.
  EXPECT_NEAR(raised.y + raised.rows, 1000 - 270, 3);

  Drawn tiny = Prepare(kSans, 1);
  const int64_t before = tiny.engine->GlyphsRendered();
  tiny.engine->DrawText_Unicode(tiny.dc.get(), 0, 100, x, 0, 1, 0, &err, 0);
  ASSERT_EQ(tiny.dc->calls.size(), 1u);
  EXPECT_EQ(tiny.dc->calls[0].w, 1);
  EXPECT_EQ(tiny.engine->GlyphsRendered(), before);
}

// Single characters kern against the one drawn before them, in whole pixels, like runs do.
TEST(TextDrawing, SingleCharactersKernAgainstThePreviousOne) {
  NEED_FONTS(kSerif);
  float x[2] = {};
  for (int on : {0, 1}) {
    Drawn d = Prepare(kSerif, 200);
    d.engine->SetKerning(static_cast<char>(on));
    int err = 0;
    d.engine->DrawTextBefore(d.dc.get(), 0, 0);
    d.engine->DrawChar(d.dc.get(), 100.0f, 500.0f, u'A', &err);
    d.engine->DrawChar(d.dc.get(), 300.0f, 500.0f, u'V', &err);
    ASSERT_EQ(d.dc->calls.size(), 2u);
    x[on] = d.dc->calls[1].x;
  }
  if (x[0] == x[1]) GTEST_SKIP() << "the packaged font has no kerning pairs";
  EXPECT_LT(x[1], x[0]);
  EXPECT_EQ(x[1], std::floor(x[1]));
}

// A fallback font that keeps its size still follows the style's slant: an italic character after
// an upright one of the same size leans like one drawn italic from the start.
TEST(TextDrawing, AFallbackFontTakesEachNewSlantAtTheSameSize) {
  NEED_FONTS(kSans, kNanum);
  const std::string list = std::string(kSans) + ";" + kNanum;
  const uint16_t hangul[] = {0x3163};  // one upright stroke: a slant widens it
  auto draw = [&](Drawn& d, bool italic) {
    d.style->italic = italic;
    Apply(d.engine.get(), d.style.get());
    d.dc->calls.clear();
    int err = 0;
    d.engine->DrawText_Unicode(d.dc.get(), 100, 500, hangul, 0, 1, 0, &err, 0);
    EXPECT_EQ(err, 0);
    return d.dc->calls.at(0);
  };
  Drawn fresh = Prepare(list.c_str(), 300);
  const RecordingDC::Call leaning = draw(fresh, true);
  Drawn d = Prepare(list.c_str(), 300);
  const RecordingDC::Call upright = draw(d, false);
  const RecordingDC::Call after = draw(d, true);
  EXPECT_GT(leaning.w, upright.w);
  EXPECT_EQ(after.w, leaning.w);
  EXPECT_EQ(after.x, leaning.x);
  EXPECT_EQ(draw(d, false).w, upright.w);
}

// A glyph larger than any page is not rendered: FreeType would make it up to 65,535 pixels a side.
// The pen still moves by the width layout measured, so what follows the run keeps its place.
TEST(TextDrawing, GlyphsBeyondAnyPageAreLeftBlank) {
  NEED_FONTS(kSans);
  Drawn d = Prepare(kSans, 1000000);
  const uint16_t x[] = {'x', 'x'};
  int err = 0;
  const int64_t before = d.engine->GlyphsRendered();
  const float w = d.engine->CharWidth('x');
  ASSERT_GT(w, 0.0f);
  // Horizontal, down a column (turned, as Latin letters are there) and turned upwards.
  const float moved[] = {d.engine->DrawText_Unicode(d.dc.get(), 0, 1000, x, 0, 2, 0, &err, 0),
                         d.engine->VertDrawText_Unicode(d.dc.get(), 1000, 0, x, 0, 2, 0, &err, 0),
                         d.engine->Rotate270_DrawText_Unicode(d.dc.get(), 1000, 0, x, 0, 2, 0, &err, 0)};
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(d.dc->calls.empty());
  EXPECT_EQ(d.engine->GlyphsRendered(), before);
  EXPECT_FLOAT_EQ(moved[0], -2 * w);
  EXPECT_FLOAT_EQ(moved[1], -2 * w);
  EXPECT_FLOAT_EQ(moved[2], 2 * w);
}

TEST(TextDrawing, EffectsDrawGhostsAndBoldCopies) {
  NEED_FONTS(kSans);
  Drawn d = Prepare(kSans, 20);
  const uint16_t h[] = {'H'};
  int err = 0;
  struct Case {
    int effects;
    bool bold;
    std::vector<int> colours;  // -1 the text colour
  };
  const Case cases[] = {
      {FONT_EFFECT_SHADOW, false, {0xA0A0A0, -1}},
      {FONT_EFFECT_SHADOW, true, {0xA0A0A0, 0xA0A0A0, -1, -1}},
      {FONT_EFFECT_OUTLINE, false, {-1, -1, -1, -1, 0xFFFFFF}},
      {FONT_EFFECT_EMBOSS, false, {0xA0A0A0, -1}},
      {FONT_EFFECT_ENGRAVE, false, {0xA0A0A0, -1}},
      {0, true, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effects);
    d.style->effects = c.effects;
    d.style->bold = c.bold;
    Apply(d.engine.get(), d.style.get());
    d.dc->calls.clear();
    d.engine->DrawText_Unicode(d.dc.get(), 100, 100, h, 0, 1, 0, &err, 0);
    ASSERT_EQ(d.dc->calls.size(), c.colours.size());
    for (size_t i = 0; i < c.colours.size(); ++i) EXPECT_EQ(d.dc->calls[i].colour, c.colours[i]);
  }
  // Shadow on a glyph of at most 30 rows sits 2 pixels down and right.
  d.style->effects = FONT_EFFECT_SHADOW;
  d.style->bold = 0;
  Apply(d.engine.get(), d.style.get());
  d.dc->calls.clear();
  d.engine->DrawText_Unicode(d.dc.get(), 100, 100, h, 0, 1, 0, &err, 0);
  EXPECT_FLOAT_EQ(d.dc->calls[0].x - d.dc->calls[1].x, 2);
  EXPECT_FLOAT_EQ(d.dc->calls[0].y - d.dc->calls[1].y, 2);
  // Emphasis marks: only an exact mark effect draws one.
  d.style->effects = FONT_EFFECT_DOT_MARK;
  Apply(d.engine.get(), d.style.get());
  d.dc->calls.clear();
  d.engine->DrawText_Unicode(d.dc.get(), 100, 100, h, 0, 1, 0, &err, 0);
  EXPECT_EQ(d.dc->calls.at(0).mark, 1);
}

TEST(TextDrawing, AGlyphThatCannotBeDrawnFailsTheRun) {
  NEED_FONTS(kSans);
  Drawn d = Prepare(kSans, 20);
  // Bold with a shadow: four calls a glyph, the ghosts first.
  d.style->effects = FONT_EFFECT_SHADOW;
  d.style->bold = 1;
  Apply(d.engine.get(), d.style.get());
  const uint16_t text[] = {'H', 'H'};
  for (int failing : {0, 1, 3, 5}) {
    SCOPED_TRACE(failing);
    d.dc->calls.clear();
    d.dc->failing_call = failing;
    int err = 0;
    d.engine->DrawText_Unicode(d.dc.get(), 100, 100, text, 0, 2, 0, &err, 0);
    EXPECT_EQ(err, ERR_NO_MEMORY);
    EXPECT_EQ(d.dc->calls.size(), static_cast<size_t>(failing + 1)) << "drawing went on after the failure";
  }
}

TEST(TextDrawing, VerticalAndTurnedRuns) {
  NEED_FONTS(kSans, kNanum);
  Drawn d = Prepare((std::string(kSans) + ";" + kNanum).c_str(), 100);
  int err = 0;
  Owned<_CHAR_WIDTH_ALGORISM> ea = _CHAR_WIDTH_ALGORISM::New(nullptr, CHAR_WIDTH_EA_VERT, &err);
  d.engine->SetFontStyle(d.style.get(), &err, ea.get(), nullptr);
  const uint16_t mixed[] = {'A', 0xAC00, 'B'};
  const float down = d.engine->VertDrawText_Unicode(d.dc.get(), 500, 100, mixed, 0, 3, 0, &err, 0);
  ASSERT_EQ(d.dc->calls.size(), 3u);
  EXPECT_EQ(d.dc->calls[0].kind, 'r');  // Latin turns
  EXPECT_EQ(d.dc->calls[1].kind, 'h');  // Hangul stands
  EXPECT_EQ(d.dc->calls[2].kind, 'r');
  EXPECT_LT(d.dc->calls[0].y, d.dc->calls[1].y);
  EXPECT_LT(d.dc->calls[1].y, d.dc->calls[2].y);
  // Turned characters advance by their width, the upright one by one em.
  EXPECT_NEAR(down, -(d.engine->CharWidth('A') + 100 + d.engine->CharWidth('B')), 0.01f);

  d.dc->calls.clear();
  d.engine->Vert_Center_DrawText_Unicode(d.dc.get(), 500, 100, mixed, 1, 1, 0, &err, 0);
  ASSERT_EQ(d.dc->calls.size(), 1u);
  const auto& c = d.dc->calls[0];
  EXPECT_NEAR(c.x + c.w / 2.0f, 500, 4);  // centred on the line
  // The emphasis mark of either column stands 0.45 em right of the column's line.
  d.style->effects = 256;
  d.engine->SetFontStyle(d.style.get(), &err, ea.get(), nullptr);
  for (bool centred : {false, true}) {
    d.dc->calls.clear();
    if (centred)
      d.engine->Vert_Center_DrawText_Unicode(d.dc.get(), 500, 100, mixed, 1, 1, 0, &err, 0);
    else
      d.engine->VertDrawText_Unicode(d.dc.get(), 500, 100, mixed, 1, 1, 0, &err, 0);
    ASSERT_EQ(d.dc->calls.size(), 1u) << centred;
    EXPECT_EQ(d.dc->calls[0].mark, 1);
    EXPECT_NEAR(d.dc->calls[0].markX, 545, 1) << centred;
  }
  d.style->effects = 0;
  d.engine->SetFontStyle(d.style.get(), &err, ea.get(), nullptr);

  d.dc->calls.clear();
  const uint16_t up[] = {'A', 'B'};
  const float result = d.engine->Rotate270_DrawText_Unicode(d.dc.get(), 500, 1000, up, 0, 2, 0, &err, 0);
  ASSERT_EQ(d.dc->calls.size(), 2u);
  EXPECT_EQ(d.dc->calls[0].kind, 'l');
  EXPECT_GT(d.dc->calls[0].y, d.dc->calls[1].y);  // going up
  EXPECT_NEAR(result, d.engine->CharWidth('A') + d.engine->CharWidth('B'), 0.01f);
  EXPECT_LT(d.dc->calls[0].y, 1000);
}

TEST(TextDrawing, WarmCacheDrawsWithoutFreeType) {
  NEED_FONTS(kSans);
  Drawn d = Prepare(kSans, 60);
  const unsigned char text[] = "The quick brown fox jumps over the lazy dog";
  const int n = sizeof text - 1;
  int err = 0;
  d.engine->DrawText_Ascii(d.dc.get(), 0, 100, text, 0, n, 0, &err, 0);
  const int64_t cold = d.engine->GlyphsRendered();
  EXPECT_GT(cold, 20);
  const size_t first = d.dc->calls.size();
  d.style->colour = 0x00FF00;  // a new style with the same size keeps the glyphs
  Apply(d.engine.get(), d.style.get());
  d.engine->DrawText_Ascii(d.dc.get(), 0, 300, text, 0, n, 0, &err, 0);
  EXPECT_EQ(d.engine->GlyphsRendered(), cold);
  EXPECT_EQ(d.dc->calls.size(), 2 * first);

  // Characters outside the device are measured but not loaded.
  Drawn far = Prepare(kSans, 60);
  far.engine->DrawText_Ascii(far.dc.get(), 0, -5000, text, 0, n, 0, &err, 0);
  EXPECT_EQ(far.engine->GlyphsRendered(), 0);
  EXPECT_TRUE(far.dc->calls.empty());

  // Single characters: the byte 133 draws the ellipsis.
  d.dc->calls.clear();
  d.engine->DrawChar(d.dc.get(), 100, 100, 0, 0, 133, &err);
  ASSERT_EQ(d.dc->calls.size(), 1u);
  EXPECT_GT(d.dc->calls[0].w, d.dc->calls[0].rows);
  d.engine->DrawChar(d.dc.get(), 100.5f, 100.0f, 'x', &err);
  EXPECT_EQ(d.dc->calls.size(), 2u);
}

// A glyph whose bitmap cannot be kept fails the run it belongs to and is not cached as blank: a
// later drawing with memory to spare draws every glyph again.
TEST(TextDrawing, AGlyphShortOfMemoryFailsTheRunAndIsDrawnLater) {
  NEED_FONTS(kSans);
  const unsigned char text[] = "Glyphs";
  const int n = sizeof text - 1;
  for (int fail = 1; fail <= 2 * n; ++fail) {
    SCOPED_TRACE(fail);
    Drawn d = Prepare(kSans, 60);
    int err = 0;
    testing::FailAllocationAfter(fail);
    d.engine->DrawText_Ascii(d.dc.get(), 0, 100, text, 0, n, 0, &err, 0);
    const bool failed = testing::AllocationsBeforeFailure() == 0;
    testing::FailAllocationAfter(0);
    if (!failed) continue;
    if (err == 0)
      EXPECT_EQ(d.dc->calls.size(), size_t(n)) << "a glyph was left out without a word";
    else
      EXPECT_EQ(err, ERR_NO_MEMORY);
    d.dc->calls.clear();
    d.engine->DrawText_Ascii(d.dc.get(), 0, 100, text, 0, n, 0, &err, 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(d.dc->calls.size(), size_t(n));
  }
}

TEST(WidthPolicy, TypesAndRotation) {
  int err = 0;
  EXPECT_FALSE(_CHAR_WIDTH_ALGORISM::New(nullptr, 0, &err));
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(_CHAR_WIDTH_ALGORISM::New(nullptr, 10, &err));
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  struct Case {
    int type, reported;
    uint16_t ch;
    int rotate;
  };
  const Case cases[] = {
      {1, 1, 'A', 0},    {2, 2, 0x3042, 1}, {3, 2, 0x3042, 0}, {3, 2, 'A', 1}, {4, 7, 'A', 0},
      {5, 5, 0xAC00, 0}, {5, 5, 'A', 1},    {6, 6, '7', 2},    {6, 6, 'A', 1}, {6, 6, 0x3042, 0},
      {7, 7, 'A', 0},    {8, 8, 0x7F, 1},   {8, 8, 0x80, 0},   {9, 8, 'A', 0},
  };
  for (const Case& c : cases) {
    Owned<_CHAR_WIDTH_ALGORISM> p = _CHAR_WIDTH_ALGORISM::New(nullptr, c.type, &err);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Type(), c.reported) << c.type;
    EXPECT_EQ(p->RotateMode(c.ch), c.rotate) << c.type << " " << c.ch;
  }
  for (int t : {2, 3, 4, 5, 6, 9}) EXPECT_TRUE(_CHAR_WIDTH_ALGORISM::IsVertical(t));
  for (int t : {0, 1, 7, 8, 11}) EXPECT_FALSE(_CHAR_WIDTH_ALGORISM::IsVertical(t));
}

TEST(WidthPolicy, AdvancesFromTheFontEngine) {
  NEED_FONTS(kSans);
  Owned<_FreetypeLib> e = Engine(kSans);
  Owned<_FontStyle> s = Style(600);
  Apply(e.get(), s.get());
  int err = 0;
  Owned<_CHAR_WIDTH_ALGORISM> hwp = _CHAR_WIDTH_ALGORISM::New(nullptr, CHAR_WIDTH_HWP_VERT, &err);
  EXPECT_FLOAT_EQ(hwp->CharWidth(e.get(), 'A'), e->CharWidth('A'));
  EXPECT_FLOAT_EQ(hwp->CharWidth(e.get(), 0xAC00), 600.0f);
  Owned<_CHAR_WIDTH_ALGORISM> xls = _CHAR_WIDTH_ALGORISM::New(nullptr, CHAR_WIDTH_VERT_XLS, &err);
  EXPECT_FLOAT_EQ(xls->CharWidth(e.get(), 'i'), 600.0f);
  EXPECT_EQ(xls->BaseLine(e.get()), 600);
  Owned<_CHAR_WIDTH_ALGORISM> horz = _CHAR_WIDTH_ALGORISM::New(nullptr, CHAR_WIDTH_HORZ, &err);
  EXPECT_EQ(horz->BaseLine(e.get()), e->BaseLine());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(TextDrawing, EnginesOnSeveralThreadsDrawTheSame) {
  NEED_FONTS(kSans, kNanum);
  const std::string list = std::string(kSans) + ";" + kNanum;
  const uint16_t text[] = {'A', 'b', 0xAC00, 'c', 0xD55C, 'z'};
  auto draw = [&](std::vector<RecordingDC::Call>* out) {
    Drawn d = Prepare(list.c_str(), 50);
    int err = 0;
    for (int round = 0; round < 20; ++round) {
      d.style->size = 40 + round % 3;
      Apply(d.engine.get(), d.style.get());
      d.engine->DrawText_Unicode(d.dc.get(), 10, 100, text, 0, 6, 0, &err, 0);
    }
    *out = d.dc->calls;
  };
  std::vector<RecordingDC::Call> alone;
  draw(&alone);
  std::vector<std::vector<RecordingDC::Call>> results(4);
  std::vector<std::thread> threads;
  for (auto& r : results) threads.emplace_back(draw, &r);
  for (auto& t : threads) t.join();
  for (const auto& r : results) {
    ASSERT_EQ(r.size(), alone.size());
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].x, alone[i].x);
      EXPECT_EQ(r[i].w, alone[i].w);
      EXPECT_EQ(r[i].rows, alone[i].rows);
    }
  }
}

}  // namespace
}  // namespace zq
