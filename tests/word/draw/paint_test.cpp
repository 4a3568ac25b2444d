// Borders, shading, highlight, bar tabs and leaders, checked on probed pixels of a small device.
#include "word/draw/paint.h"

#include "draw_fixture.h"

namespace zq {
namespace {

using testing_support::Canvas;
using testing_support::DrawDoc;

constexpr int kRed = 0x0000FF;  // colour words are 0x00BBGGRR
constexpr int kBlue = 0xFF0000;
constexpr int kWhite = 0xFFFFFF;
constexpr int kNotSet = kWordColorNotSet;

struct PaintTest : ::testing::Test {
  PaintTest() : canvas(40, 40) {
    int err = 0;
    painter.Init(nullptr, d.doc.get(), &err);
  }
  DrawDoc d;
  Canvas canvas;
  WPainter painter;
};

TEST_F(PaintTest, ShadingResolvesGreyPercentagesColoursAndPatterns) {
  struct Case {
    const char* what;
    int ipat;
    int32_t fore, back;
    int icoFore, icoBack;
    int at00, at01, at02;  // pixels (0,0), (0,1), (0,2) of the filled box; -1: left white
  };
  const Case cases[] = {
      {"10% black on white is grey 230", 3 + 0, 0, kWhite, 0, 0, -2, -2, -2},
      {"clear takes the background", 0, 0, kRed, 0, 0, kRed, kRed, kRed},
      {"clear without background paints nothing", 0, 0, -1, 0, 0, -1, -1, -1},
      {"automatic background is no fill", 0, 0, kWordColorAuto, 0, 0, -1, -1, -1},
      {"solid takes the foreground", 1, kBlue, kRed, 0, 0, kBlue, kBlue, kBlue},
      {".doc palette index 6 is red, 2 blue", 1, kNotSet, kNotSet, 6, 2, kRed, kRed, kRed},
      {".doc palette index 2 as background is blue", 0, kNotSet, kNotSet, 1, 2, kBlue, kBlue, kBlue},
      {"horizontal stripes: two rows on, two off", 14, kRed, kWhite, 0, 0, kRed, kRed, kWhite},
      {"patterns 28-34 paint nothing", 30, kRed, kBlue, 0, 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    canvas.Clear();
    int err = 0;
    const int shd = d.Shd(c.ipat, c.fore, c.back, c.icoFore, c.icoBack);
    painter.DrawShd(canvas.dc.get(), 0, 0, 8, 8, shd, &err);
    ASSERT_EQ(err, 0) << c.what;
    const int expect[] = {c.at00, c.at01, c.at02};
    for (int y = 0; y < 3; ++y) {
      if (expect[y] == -2) {
        EXPECT_EQ(canvas.At(0, y), 0xE6E6E6) << c.what;  // 255 - 100 x 255 / 1000 = 230
      } else {
        EXPECT_EQ(canvas.At(0, y), expect[y] == -1 ? kWhite : expect[y]) << c.what << " row " << y;
      }
    }
    EXPECT_EQ(canvas.At(9, 0), kWhite) << c.what << ": nothing outside the box";
  }
}

// Shading of automatic colour is no fill: over a coloured page or cell, that colour shows
// through, as the authoring program shows it, rather than a white box.
TEST_F(PaintTest, AnAutomaticBackgroundLeavesWhatLiesBelowShowing) {
  const struct {
    const char* what;
    int32_t back;
    int icoBack;
  } cases[] = {{"automatic colour", kWordColorAuto, 0}, {"palette index 0", kNotSet, 0}};
  for (const auto& c : cases) {
    canvas.Clear();
    int err = 0;
    painter.DrawHighlight(canvas.dc.get(), 0, 0, 8, 8, 2, &err);  // blue below
    ASSERT_EQ(canvas.At(0, 0), kBlue);
    painter.DrawShd(canvas.dc.get(), 0, 0, 8, 8, d.Shd(0, 0, c.back, 0, c.icoBack), &err);
    ASSERT_EQ(err, 0) << c.what;
    EXPECT_EQ(canvas.At(0, 0), kBlue) << c.what;
  }
}

TEST_F(PaintTest, PatternMasksMatchTheirRows) {
  uint8_t mask[64];
  int w = 0, h = 0;
  ASSERT_TRUE(WPainter::PatternMask(3, mask, &w, &h));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(mask[4], 1);                                 // "....#..."
  EXPECT_EQ(mask[2 * 8], 1);                             // "#......." on the third row
  ASSERT_TRUE(WPainter::PatternMask(62, mask, &w, &h));  // shares the mask of 60
  EXPECT_EQ(mask[3 * 8 + 7], 0);
  EXPECT_EQ(mask[0], 1);
  EXPECT_FALSE(WPainter::PatternMask(0, mask, &w, &h));
  EXPECT_FALSE(WPainter::PatternMask(63, mask, &w, &h));
}

TEST_F(PaintTest, NilAndNoneBordersDrawNothingAndThinBordersDraw) {
  const int nil = d.Brc(255, 255);
  const int none = d.Brc(0, 8);
  const int thin = d.Brc(5, 8);
  const int single = d.Brc(1, 6);
  int err = 0;
  painter.DrawBorder(canvas.dc.get(), 5, 5, 20, 20, nil, nil, none, none, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(canvas.InkCount(0, 0, 39, 39), 0) << "a nil border is no 265-unit line";
  EXPECT_EQ(painter.BrcLineWidth(nil), 0);
  EXPECT_FALSE(painter.IsDrawnBrc(nil));
  painter.DrawBorder(canvas.dc.get(), 5, 5, 20, 20, thin, 0, 0, single, &err);
  EXPECT_TRUE(canvas.Ink(5, 15)) << "style 5 is drawn with the thinnest line";
  EXPECT_FALSE(canvas.Ink(15, 5)) << "no top edge";
  EXPECT_TRUE(canvas.Ink(15, 25));
  EXPECT_FALSE(canvas.Ink(25, 15)) << "no right edge";
  EXPECT_EQ(canvas.At(15, 25), 0) << "colour 0 is black";
}

TEST_F(PaintTest, EqualEdgesJoinAtTheirCorner) {
  // A dashed border on left and top is one path from the top right: the dash that covers the
  // corner (26 units along) goes on down the left edge and its gap follows, where a separate left
  // edge would start with a whole dash.
  const int dashed = d.Brc(7, 1, kRed);  // one unit wide, dashes of 4 on and 4 off
  int err = 0;
  painter.DrawBorder(canvas.dc.get(), 4, 4, 26, 26, dashed, dashed, 0, 0, &err);
  ASSERT_EQ(err, 0);
  EXPECT_TRUE(canvas.Ink(4, 4));
  EXPECT_TRUE(canvas.Ink(4, 5));
  EXPECT_FALSE(canvas.Ink(4, 7)) << canvas.Column(4, 4, 30);
  EXPECT_TRUE(canvas.Ink(4, 12)) << canvas.Column(4, 4, 30);
  EXPECT_EQ(canvas.InkCount(6, 6, 39, 39), 0) << "only the two edges";
}

TEST_F(PaintTest, BorderEqualityTreatsMirroredThinThickAsOne) {
  const int a = d.Brc(11, 8), b = d.Brc(12, 8), c = d.Brc(12, 16), e = d.Brc(14, 8), f = d.Brc(15, 8);
  EXPECT_TRUE(painter.IsEqualBrc(a, b));
  EXPECT_TRUE(painter.IsEqualBrc(e, f));
  EXPECT_FALSE(painter.IsEqualBrc(a, c)) << "width differs";
  EXPECT_FALSE(painter.IsEqualBrc(a, e));
  EXPECT_TRUE(painter.IsEqualBrc(0, 0));
  EXPECT_FALSE(painter.IsEqualBrc(a, 0));
  EXPECT_TRUE(painter.IsEqualBrc(0, 99)) << "a missing entry counts as none";
}

TEST_F(PaintTest, HighlightDiagonalsBarsAndLeaders) {
  int err = 0;
  painter.DrawHighlight(canvas.dc.get(), 0, 0, 4, 4, 7, &err);
  EXPECT_EQ(canvas.At(1, 1), 0x00FFFF) << "7 is yellow";
  painter.DrawHighlight(canvas.dc.get(), 10, 0, 4, 4, 17, &err);
  EXPECT_EQ(canvas.At(11, 1), kWhite);

  canvas.Clear();
  const int line = d.Brc(1, 6);
  painter.DrawCellInsideBorder(canvas.dc.get(), 0, 0, 30, 30, line, 0, &err);
  EXPECT_TRUE(canvas.Ink(15, 15));
  EXPECT_FALSE(canvas.Ink(28, 2)) << "no rising diagonal";

  canvas.Clear();
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, &err);
  para->AllocBarPos(2, &err);
  para->SetBarPos(0, 10);
  painter.DrawBars(para.get(), canvas.dc.get(), kAxisHorizontal, 5, 2, 20, &err);
  EXPECT_EQ(canvas.Column(15, 2, 21), std::string(20, '#'));
  EXPECT_FALSE(canvas.Ink(5, 10)) << "a zero stop draws nothing";
  canvas.Clear();
  painter.DrawBars(para.get(), canvas.dc.get(), kAxisVertical, 2, 5, 20, &err);
  EXPECT_EQ(canvas.Row(15, 2, 21), std::string(20, '#'));

  canvas.Clear();
  painter.DrawTabLeader(canvas.dc.get(), kAxisHorizontal, 0, 20, 39, 2, 2, kRed, &err);
  const std::string dotted = canvas.Row(20, 0, 38);
  EXPECT_NE(dotted.find('#'), std::string::npos);
  EXPECT_NE(dotted.find('.'), std::string::npos) << "dots, not a line: " << dotted;
  canvas.Clear();
  painter.DrawTabLeader(canvas.dc.get(), kAxisVertical, 20, 0, 39, 0, 1, kRed, &err);
  EXPECT_EQ(canvas.At(20, 10), kRed);
  EXPECT_EQ(canvas.Column(20, 2, 36), std::string(35, '#')) << "kind 0 is solid";

  // A leader in a palette colour of the document (face colour 6, red) is drawn in that colour
  // along either axis; the tagged word itself is no colour for the device.
  const int face_red = COLOR_TAG_FACE << 24 | 6;
  for (const WAxis axis : {kAxisHorizontal, kAxisVertical}) {
    canvas.Clear();
    painter.DrawTabLeader(canvas.dc.get(), axis, 20, 20, 15, 0, 1, face_red, &err);
    EXPECT_EQ(axis == kAxisHorizontal ? canvas.At(25, 20) : canvas.At(20, 25), kRed) << axis;
  }
}

}  // namespace
}  // namespace zq
