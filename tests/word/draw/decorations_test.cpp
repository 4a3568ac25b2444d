// Character boxes, underlines, strike-through and leaders along both axes, on probed pixels.
#include "word/draw/decorations.h"

#include "draw_fixture.h"

namespace zq {
namespace {

using testing_support::Canvas;
using testing_support::DrawDoc;
using testing_support::WordTestViewer;

// Each test paints into a fresh 160 x 120 canvas and then probes single pixels, so the expected
// coordinates follow from the line geometry and run widths given in the test.
struct DecorationsTest : ::testing::Test {
  DecorationsTest() : canvas(160, 120), deco(&painter, nullptr) {
    int err = 0;
    painter.Init(nullptr, d.doc.get(), &err);
    viewer = WordTestViewer::New(&err);
    // The viewer exists only from here on, so the decorator built with a null one in the
    // initializer list is replaced.
    deco = WDecorator(&painter, viewer.get());
  }
  // The line covers y 10 to 90 and its baseline lies at 10 + 50 = 60; the expected positions of
  // underlines, strikes and leaders are counted from that 60.
  WDecoLine Horizontal() const {
    WDecoLine line;
    line.top = 10;
    line.height = 80;
    line.ascent = 50;
    return line;
  }
  DrawDoc d;
  Canvas canvas;
  // Declared before the decorator, which keeps working through its address: members are destroyed
  // in reverse order, so the painter outlives it.
  WPainter painter;
  Ref<WordTestViewer> viewer;
  WDecorator deco;
};

TEST_F(DecorationsTest, RunsWithOneBorderShareABox) {
  const int box = d.Brc(1, 1);
  // Same as the first border but for the colour, which is enough to end one box and start another.
  const int other = d.Brc(1, 1, 0x0000FF);
  _W_CHAR_STYLE* a = d.Char([&](_W_CHAR_STYLE& c) { c.brc = box; });
  _W_CHAR_STYLE* b = d.Char([&](_W_CHAR_STYLE& c) { c.brc = other; });
  // From x = 10 the runs cover 10 to 40, 40 to 70 and 70 to 100, so vertical edges belong at 10,
  // 70 and 100 but not at 40.
  const WDecoRun runs[] = {{a, 30}, {a, 30}, {b, 30}};
  int err = 0;
  deco.LineStart();
  deco.DrawRunBoxes(canvas.dc.get(), Horizontal(), 10, runs, 3, 0, &err);
  ASSERT_EQ(err, 0);
  const int mid = 50;
  EXPECT_TRUE(canvas.Ink(10, mid)) << "opening edge";
  EXPECT_FALSE(canvas.Ink(40, mid)) << "no edge between runs of one border";
  EXPECT_TRUE(canvas.Ink(70, mid)) << "edges where the border changes";
  EXPECT_TRUE(canvas.Ink(100, mid));
  EXPECT_TRUE(canvas.Ink(40, 10)) << "the top runs on";

  // A box that goes on in the next item leaves its end open; the next call closes it.
  canvas.Clear();
  deco.LineStart();
  const WDecoRun first[] = {{a, 30}};
  // The last index names the border that follows this item. Passing the same border keeps the edge
  // at 40 open, and LineStart is not called again in between, because the next call must still
  // know that a box is open.
  deco.DrawRunBoxes(canvas.dc.get(), Horizontal(), 10, first, 1, box, &err);
  deco.DrawRunBoxes(canvas.dc.get(), Horizontal(), 40, first, 1, 0, &err);
  EXPECT_FALSE(canvas.Ink(40, mid));
  EXPECT_TRUE(canvas.Ink(70, mid));
}

TEST_F(DecorationsTest, ShadingAndHighlightFillTheRunAcrossTheLine) {
  const int grey = d.Shd(1, 0x808080, -1);
  _W_CHAR_STYLE* shaded = d.Char([&](_W_CHAR_STYLE& c) { c.shd = grey; });
  _W_CHAR_STYLE* marked = d.Char([&](_W_CHAR_STYLE& c) {
    c.fHighlight = 1;
    c.icoHighlight = 7;
  });
  // A run without a style still takes up its width but paints nothing, hence the blank pixel at
  // 45.
  const WDecoRun runs[] = {{shaded, 20}, {marked, 20}, {nullptr, 20}};
  int err = 0;
  deco.LineStart();
  deco.DrawRunBoxes(canvas.dc.get(), Horizontal(), 0, runs, 3, 0, &err);
  EXPECT_EQ(canvas.At(5, 11), 0x808080);
  EXPECT_EQ(canvas.At(5, 88), 0x808080);
  // Colours hold red in the low byte, so 0x00FFFF is yellow.
  EXPECT_EQ(canvas.At(25, 50), 0x00FFFF);
  EXPECT_FALSE(canvas.Ink(45, 50));
  EXPECT_FALSE(canvas.Ink(5, 95)) << "below the line";

  // Right to left the runs run leftwards from the start.
  canvas.Clear();
  WDecoLine rtl = Horizontal();
  rtl.reverse = true;
  // From 100 leftwards the shaded run covers 100 to 80 and the highlighted one 80 to 60; 105 lies
  // behind the start and stays blank.
  deco.DrawRunBoxes(canvas.dc.get(), rtl, 100, runs, 2, 0, &err);
  EXPECT_EQ(canvas.At(95, 50), 0x808080);
  EXPECT_EQ(canvas.At(75, 50), 0x00FFFF);
  EXPECT_FALSE(canvas.Ink(105, 50));
}

TEST_F(DecorationsTest, UnderlinedStretchTakesItsLargestSize) {
  // 12-point text (100 units) next to 24-point text (200 units): both are underlined at
  // baseline + 200 x 80 / 1000 = 16 below the baseline at 60.
  _W_CHAR_STYLE* small = d.Char([](_W_CHAR_STYLE& c) {
    c.hps = 24;
    c.kul = 1;
  });
  _W_CHAR_STYLE* large = d.Char([](_W_CHAR_STYLE& c) {
    c.hps = 48;
    c.kul = 1;
  });
  _W_CHAR_STYLE* none = d.Char([](_W_CHAR_STYLE& c) { c.kul = 5; });
  _W_CHAR_STYLE* wave = d.Char([](_W_CHAR_STYLE& c) {
    c.hps = 24;
    c.kul = 11;
  });
  _W_CHAR_STYLE* plain = d.doc->BaseCStyle();
  // The runs start at 0, 30, 60, 90 and 95. The two without a visible underline end the stretch,
  // so the wave is placed by its own size: 60 + 100 x 80 / 1000 = 68, not 76.
  const WDecoRun runs[] = {{small, 30}, {large, 30}, {none, 30}, {plain, 5}, {wave, 25}};
  int err = 0;
  deco.DrawUnderlines(canvas.dc.get(), Horizontal(), 0, runs, 5, &err);
  ASSERT_EQ(err, 0);
  EXPECT_TRUE(canvas.Ink(15, 76));
  EXPECT_TRUE(canvas.Ink(45, 76));
  EXPECT_FALSE(canvas.Ink(15, 68)) << "not at its own 12-point place";
  EXPECT_FALSE(canvas.Ink(75, 76)) << "kind 5 draws nothing";
  EXPECT_TRUE(canvas.Ink(105, 68)) << "a wave after plain text is a plain line at its own size";
}

TEST_F(DecorationsTest, StrikeThroughAlongBothAxes) {
  _W_CHAR_STYLE* single = d.Char([](_W_CHAR_STYLE& c) {
    c.hps = 48;  // 200 units
    c.fStrike = 1;
  });
  _W_CHAR_STYLE* twice = d.Char([](_W_CHAR_STYLE& c) {
    c.hps = 48;
    c.fDStrike = 1;
  });
  int err = 0;
  deco.DrawStrike(canvas.dc.get(), Horizontal(), single, 0, 40, 1000, &err);
  EXPECT_TRUE(canvas.Ink(20, 10)) << "baseline 60 - 200 / 4";
  EXPECT_FALSE(canvas.Ink(20, 60));
  canvas.Clear();
  deco.DrawStrike(canvas.dc.get(), Horizontal(), twice, 0, 40, 1000, &err);
  EXPECT_TRUE(canvas.Ink(20, 20)) << "60 - 200 / 5";
  // The upper line of the pair may leave the line's own area, which begins at y = 10.
  EXPECT_TRUE(canvas.Ink(20, 0)) << "60 - 200 x 0.3";
  EXPECT_FALSE(canvas.Ink(20, 10));

  // Centred vertical text: two lines 0.1 x size apart around the line's centre.
  canvas.Clear();
  WDecoLine vertical;
  vertical.axis = kAxisVertical;
  vertical.centred = true;
  // On the vertical axis the line extends leftwards from this edge, from 150 to 50, which puts its
  // centre at x = 100. The pair lies 0.1 x 200 = 20 apart, so at 90 and 110.
  vertical.top = 150;  // right edge
  vertical.height = 100;
  deco.DrawStrike(canvas.dc.get(), vertical, twice, 10, 50, 1000, &err);
  EXPECT_TRUE(canvas.Ink(90, 30));
  EXPECT_TRUE(canvas.Ink(110, 30));
  EXPECT_FALSE(canvas.Ink(100, 30));
  EXPECT_FALSE(canvas.Ink(90, 5)) << "the line starts at 10";
}

TEST_F(DecorationsTest, LineLeadersAreSolidAcrossAndDashedDown) {
  _W_CHAR_STYLE* plain = d.doc->BaseCStyle();
  int err = 0;
  deco.DrawTabLeader(canvas.dc.get(), Horizontal(), plain, 0, 150, 3, 80, 0, &err);
  // Both ends of the probed range count, 148 - 2 + 1 = 147 pixels; a single gap would fail the
  // comparison.
  EXPECT_EQ(canvas.Row(60, 2, 148), std::string(147, '#'));
  canvas.Clear();
  WDecoLine vertical;
  vertical.axis = kAxisVertical;
  vertical.centred = true;
  vertical.top = 100;
  vertical.height = 80;
  deco.DrawTabLeader(canvas.dc.get(), vertical, plain, 0, 110, 3, 80, 0, &err);
  // The centre is 100 - 80 / 2 = 60, and integer division cuts 33.6 to 33, so column 27 is read.
  const std::string column = canvas.Column(60 - 80 * 420 / 1000, 2, 108);
  // Dashes need both inked and blank pixels in the column; their lengths are left open.
  EXPECT_NE(column.find('#'), std::string::npos) << column;
  EXPECT_NE(column.find('.'), std::string::npos) << column;
  canvas.Clear();
  deco.DrawTabLeader(canvas.dc.get(), Horizontal(), plain, 0, 150, 9, 80, 0, &err);
  EXPECT_EQ(canvas.InkCount(0, 0, 159, 119), 0) << "unknown leaders draw nothing";
}

}  // namespace
}  // namespace zq
