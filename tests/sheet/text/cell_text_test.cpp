// Cell text laid out in boxes: alignment codes, wrapping, shrink to fit, and text drawn on a
// raster device at one pixel per document unit with a fixed font.
#include "sheet/text/cell_text_box.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/device/image_dc.h"
#include "graphics/font/freetype_lib.h"
#include "sheet/format/number_format.h"
#include "sheet/layout/cell_font.h"
#include "sheet/layout/layout_fixture.h"

namespace zq {
namespace {

using testing_support::kSheetFont;
using testing_support::SheetBook;

std::span<const uint16_t> U(const std::u16string& s) {
  return {reinterpret_cast<const uint16_t*>(s.data()), s.size()};
}

struct Box {
  Box() {
    text = _XLS_CELL_TEXT::New(nullptr, b.viewer.get(), &b.err);
    text->Fonts()->UseLocalFontLib(&b.err);
  }
  void Set(const std::u16string& s, int kind = CellValue::kText) {
    text->SetText(U(s), kind, {}, {}, &b.err);
  }
  _X_FONT* Font() { return b.book->DefaultFont(); }
  float Width(const std::u16string& s) {
    Set(s);
    return text->CalcWidths(Font(), 0, static_cast<int>(s.size()), &b.err);
  }

  SheetBook b;
  Owned<_XLS_CELL_TEXT> text;
};

struct Canvas {
  Canvas(Box& box, int w, int h) : width(w), height(h) {
    int err = 0;
    dc = _IMAGE_DC::NewDC(nullptr, w, h, COLOR_RGB24, &err);
    dc->SetDevideDPI(600, &err);
    dc->Start();
    dc->ResetClip(0);
    box.b.book->NewColorPalette(&err);
    dc->setIndexColor(box.b.book->ColorTable(), 1);
    for (int y = 0; y < h; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), w * 3, 0xFF);
    font = _FreetypeLib::NewFontLib(nullptr, &err);
    font->SetFontPath(kSheetFont, &err);
    font->OpenFont(&err);
    dc->SetFontLib(font.get());
    box.text->Fonts()->SetUserFontLib(font.get(), &err);
  }
  bool Ink(int x, int y) const {
    const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return (p[0] & p[1] & p[2]) != 0xFF;
  }
  /// Rows [y0, y1) holding ink between x0 and x1.
  int InkRows(int x0, int x1, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Ink(x, y)) {
          ++n;
          break;
        }
    return n;
  }
  int width, height;
  Ref<_IMAGE_DC> dc;
  Owned<_FreetypeLib> font;
};

TEST(CellText, EffectiveHorizontalCode) {
  struct Case {
    int h_align, kind, rotation, expected;
  } cases[] = {
      {XF_H_GENERAL, CellValue::kText, 0, CELL_H_LEFT},
      {XF_H_GENERAL, CellValue::kNumber, 0, CELL_H_RIGHT},
      {XF_H_GENERAL, CellValue::kBool, 0, CELL_H_CENTER},
      {XF_H_GENERAL, CellValue::kError, 0, CELL_H_CENTER},
      {XF_H_GENERAL, CellValue::kText, 90, CELL_H_RIGHT},
      {XF_H_GENERAL, CellValue::kNumber, 90, CELL_H_LEFT},
      {XF_H_GENERAL, CellValue::kText, 135, CELL_H_RIGHT},  // 45 clockwise
      {XF_H_GENERAL, CellValue::kNumber, 45, CELL_H_RIGHT},
      {XF_H_FILL, CellValue::kText, 0, CELL_H_FILL},
      {XF_H_JUSTIFY, CellValue::kText, 0, CELL_H_JUSTIFY},
      {XF_H_CENTER_ACROSS, CellValue::kText, 0, CELL_H_CENTER},
      {XF_H_DISTRIBUTED, CellValue::kText, 0, CELL_H_DISTRIBUTED},
  };
  for (const Case& c : cases) {
    Box box;
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(c.h_align));
    xf->SetRotate(c.rotation);
    box.Set(u"12", c.kind);
    EXPECT_EQ(box.text->Alignment(xf), c.expected) << c.h_align << " " << c.kind << " " << c.rotation;
  }
  EXPECT_EQ(_XLS_CELL_TEXT::VAlignment(nullptr), CELL_V_CENTER);
}

TEST(CellText, WrappedLinesBreakAtSpacesLineFeedsAndInsideLongWords) {
  Box box;
  const float x = box.Width(u"x");
  struct Case {
    std::u16string text;
    float length;  // in widths of "x"
    std::vector<int> ends;
  } cases[] = {
      {u"xx xx xx", 4.2f, {3, 6, 8}},
      {u"xx\nxx", 20, {3, 5}},
      {u"xxxxxxxxxx", 4.5f, {4, 8, 10}},  // a long word breaks between characters
      {u"xxxxx", 0.5f, {1, 2, 3, 4, 5}},  // never before its first character
      {u"", 10, {0}},
  };
  for (const Case& c : cases) {
    box.Set(c.text);
    const int total = box.text->CalcWrapLines(box.Font(), static_cast<int>(c.length * x), &box.b.err);
    const auto ends = box.text->LineEnds();
    EXPECT_EQ(std::vector<int>(ends.begin(), ends.end()), c.ends)
        << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(total, box.text->LineHeightAt(0) * static_cast<int>(c.ends.size()));
  }
}

TEST(CellText, CarriageReturnMeasuresAsASpace) {
  Box box;
  EXPECT_EQ(box.Width(u"x\rx"), box.Width(u"x x"));
}

TEST(CellText, ShrinkToFitScalesInWholePercents) {
  Box box;
  _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT));
  const float w = box.Width(u"abcdef");
  box.text->Alignment(xf);
  EXPECT_EQ(box.text->CalcShrinkToFit(box.Font(), static_cast<int>(std::ceil(w / 2)), &box.b.err), 5000);
  EXPECT_EQ(box.text->CalcShrinkToFit(box.Font(), static_cast<int>(w) + 10, &box.b.err), 10000);
  xf->indent = 2;
  box.text->Alignment(xf);
  EXPECT_EQ(box.text->CalcShrinkToFit(box.Font(), box.text->Indent() - 1, &box.b.err), 0);
}

// The writer offers an indent only to left, right and distributed cells, and draws a cell of
// another alignment without the indent it may still store: such a cell's text keeps its room.
TEST(CellText, AnIndentCountsOnlyWhereTheWriterAppliesIt) {
  struct Case {
    int h_align;
    bool indented;
  } cases[] = {{XF_H_LEFT, true},    {XF_H_RIGHT, true}, {XF_H_DISTRIBUTED, true},
               {XF_H_CENTER, false}, {XF_H_FILL, false}, {XF_H_JUSTIFY, false}};
  for (const Case& c : cases) {
    Box box;
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(c.h_align));
    xf->indent = 2;
    const float w = box.Width(u"abcdef");
    box.text->Alignment(xf);
    EXPECT_EQ(box.text->Indent(), c.indented ? 2 * 280 * 600 / 1440 : 0) << c.h_align;
    const int scale = box.text->CalcShrinkToFit(box.Font(), static_cast<int>(w) + 1, &box.b.err);
    if (c.indented) {
      EXPECT_LT(scale, 10000) << c.h_align;
    } else {
      EXPECT_EQ(scale, 10000) << c.h_align;
    }
  }
}

TEST(CellText, FillRepeatsTheTextAcrossTheBox) {
  struct Case {
    std::u16string text;
    int box_in_widths, runs;
  } cases[] = {{u"ab", 5, 5}, {u"abcdef", 0, 1}};
  for (const Case& c : cases) {
    Box box;
    Canvas canvas(box, 2000, 200);
    const int w = static_cast<int>(box.Width(c.text)) * c.box_in_widths + 2;
    box.Set(c.text);
    box.text->DrawText(canvas.dc.get(), box.b.XfAt(box.b.Xf(XF_H_FILL)), 0, 0, std::max(w, 10), 100, 10000,
                       &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    EXPECT_EQ(static_cast<int>(box.text->Placed().size()), c.runs);
  }
}

TEST(CellText, JustifiedAndDistributedLinesReachTheirEdges) {
  Box box;
  Canvas canvas(box, 2000, 1000);
  const float x = box.Width(u"x");
  const int width = static_cast<int>(x * 7.5f);
  const std::u16string text = u"xx xx xx xx x";
  struct Case {
    int h_align;
  } cases[] = {{XF_H_JUSTIFY}, {XF_H_DISTRIBUTED}};
  for (const Case& c : cases) {
    box.Set(text);
    box.text->DrawText(canvas.dc.get(), box.b.XfAt(box.b.Xf(c.h_align, XF_V_TOP)), 100, 100, width, 600,
                       10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    const auto placed = box.text->Placed();
    ASSERT_GE(placed.size(), 3u);
    // The last word of each full line ends at the right edge; the first starts at the left.
    int line_y = placed[0].y;
    for (size_t i = 0; i < placed.size(); ++i) {
      const bool line_end = i + 1 == placed.size() || placed[i + 1].y != placed[i].y;
      const bool last_line = placed[i].y == placed.back().y;
      if (placed[i].y != line_y || i == 0) {
        EXPECT_NEAR(placed[i].x, 100, 1) << i;
        line_y = placed[i].y;
      }
      if (line_end && !last_line) {
        const float end =
            placed[i].x + box.text->CalcWidths(box.Font(), placed[i].start, placed[i].end, &box.b.err);
        EXPECT_NEAR(end, 100 + width, 2) << c.h_align << " word " << i;
      }
    }
  }
  // A distributed single word is centred.
  box.Set(u"xx");
  box.text->DrawText(canvas.dc.get(), box.b.XfAt(box.b.Xf(XF_H_DISTRIBUTED, XF_V_TOP)), 0, 0, 1000, 300,
                     10000, &box.b.err);
  ASSERT_EQ(box.text->Placed().size(), 1u);
  EXPECT_NEAR(box.text->Placed()[0].x, (1000 - 2 * x) / 2, 1);
}

TEST(CellText, VerticalJustifySpreadsLinesOverTheBox) {
  Box box;
  Canvas canvas(box, 2000, 2000);
  box.Set(u"x\nx\nx");
  const int line = box.text->CalcWrapLines(box.Font(), 1000, &box.b.err) / 3;
  box.Set(u"x\nx\nx");
  box.text->DrawText(canvas.dc.get(), box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_JUSTIFY)), 0, 0, 1000,
                     3 * line + 100, 10000, &box.b.err);
  const auto placed = box.text->Placed();
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[1].y - placed[0].y, line + 50);
  EXPECT_EQ(placed[2].y - placed[0].y, 2 * line + 100);
  const int top_baseline = placed[0].y;
  // One line with vertical distributed alignment is centred.
  box.Set(u"x");
  box.text->DrawText(canvas.dc.get(), box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_DISTRIBUTED)), 0, 0, 1000,
                     line + 100, 10000, &box.b.err);
  ASSERT_EQ(box.text->Placed().size(), 1u);
  EXPECT_EQ(box.text->Placed()[0].y, top_baseline + 50);
}

TEST(CellText, DrawsGlyphsAndDoubleUnderlinesInsideTheBox) {
  Box box;
  Canvas canvas(box, 1200, 300);
  _X_FONT* font = box.Font();
  box.Set(u"Hello");
  _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_TOP));
  box.text->DrawText(canvas.dc.get(), xf, 0, 0, 1200, 300, 10000, &box.b.err);
  ASSERT_EQ(box.b.err, 0);
  const int plain = canvas.InkRows(0, 600, 0, 300);
  EXPECT_GT(plain, 20);
  EXPECT_EQ(canvas.InkRows(700, 1200, 0, 300), 0);
  // Code 0x22 (double accounting) adds two bars below the baseline; a single line adds one.
  struct Case {
    int code, bars;
  } cases[] = {{1, 1}, {0x22, 2}};
  for (const Case& c : cases) {
    Canvas fresh(box, 1600, 500);
    font->underline = c.code;
    font->height = 800;  // bars thick enough to stand apart
    box.Set(u"Hello");
    box.text->DrawText(fresh.dc.get(), xf, 0, 0, 1600, 500, 10000, &box.b.err);
    // Count separate bars in a column between the letters' baseline and the box bottom.
    const int baseline = box.text->Placed()[0].y;
    int bars = 0;
    bool in = false;
    for (int y = baseline + 1; y < 500; ++y) {
      const bool ink = fresh.Ink(5, y);
      if (ink && !in) ++bars;
      in = ink;
    }
    EXPECT_EQ(bars, c.bars) << c.code;
  }
  // The line stands h x 80 / 1000 below the baseline, h the height at 1440 twips an inch (a
  // 100-point font: 833 units, so 66 below), also in a workbook whose fonts measure by 1600.
  {
    Canvas fresh(box, 2400, 1400);
    font->underline = 1;
    font->height = 2000;
    box.Set(u"Hello");
    box.text->DrawText(fresh.dc.get(), xf, 0, 0, 2400, 1400, 10000, &box.b.err);
    const int baseline = box.text->Placed()[0].y;
    int first = -1;
    for (int y = baseline + 1; y < 1400 && first < 0; ++y)
      if (fresh.Ink(5, y)) first = y;
    EXPECT_NEAR(first - baseline, 2000 * 600 / 1440 * 80 / 1000, 1);
  }
  // A strike-out crosses the whole run h / 4 above the baseline, h / 50 thick.
  {
    Canvas fresh(box, 2400, 1400);
    font->height = 2000;
    font->flags |= _X_FONT::kStrike;
    box.Set(u"Hello");
    box.text->DrawText(fresh.dc.get(), xf, 0, 0, 2400, 1400, 10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    const int h = 2000 * 600 / 1440, baseline = box.text->Placed()[0].y;
    const int width = static_cast<int>(box.text->CalcWidths(font, 0, 5, &box.b.err));
    ASSERT_GT(width, 100);
    int inked = 0;
    for (int x = 0; x < width; ++x) inked += fresh.Ink(x, baseline - h / 4 + h / 100);
    EXPECT_GT(inked, width * 9 / 10);
    font->flags &= ~_X_FONT::kStrike;
  }
  font->underline = 0;
  font->height = 200;
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(CellText, MeasuredNumbersTooWideForTheirCellBecomeHashes) {
  struct Case {
    int room;
    bool hashes;
  } cases[] = {{100, true}, {5000, false}};
  for (const Case& c : cases) {
    Box box;
    Owned<_XLS_FMT_STR> format = _XLS_FMT_STR::New(nullptr, &box.b.err);
    format->Close();
    box.text->CalcStringWidth(format.get(), box.b.XfAt(0), c.room, 10000, &box.b.err);
    format->MakeString(nullptr, CellValue::Number(123456789), &box.b.err);
    const auto units = format->Units();
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(std::all_of(units.begin(), units.end(), [](uint16_t u) { return u == '#'; }), c.hashes)
        << c.room;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(CellText, TextTurnedUpwardsStartsAtTheBottomOrEndsAtTheTop) {
  Box box;
  Canvas canvas(box, 2000, 2000);
  const float tw = box.Width(u"abc");
  const int x = 100, y = 100, w = 300, h = 1200;
  struct Case {
    int rotation, v_align;
    float start;  // along the unrotated layout box, which is h long and centred on the cell
  } cases[] = {
      {90, XF_V_BOTTOM, 0},
      {90, XF_V_TOP, h - tw},
      {90, XF_V_CENTER, static_cast<float>(static_cast<int>((h - tw) / 2))},
      {-90, XF_V_TOP, 0},
  };
  for (const Case& c : cases) {
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT, c.v_align));
    xf->SetRotate(c.rotation > 0 ? c.rotation : 90 - c.rotation);
    box.Set(u"abc");
    box.text->DrawText(canvas.dc.get(), xf, x, y, w, h, 10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    ASSERT_EQ(box.text->Placed().size(), 1u);
    EXPECT_EQ(box.text->Placed()[0].rotation, c.rotation);
    EXPECT_NEAR(box.text->Placed()[0].x, x + (w - h) / 2 + c.start, 1) << c.rotation << " " << c.v_align;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Wrapped text at 60 degrees breaks at the box height and keeps every line, each below the
// one before in the turned frame.
TEST(CellText, WrappedTextAtAnAngleKeepsItsLines) {
  Box box;
  Canvas canvas(box, 2000, 2000);
  const int h = static_cast<int>(box.Width(u"abc def") - 10);
  _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_TOP));
  xf->wrap = 1;
  xf->SetRotate(60);
  box.Set(u"abc def");
  box.text->DrawText(canvas.dc.get(), xf, 100, 100, 2000, h, 10000, &box.b.err);
  ASSERT_EQ(box.b.err, 0);
  const auto placed = box.text->Placed();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].start, 0);
  EXPECT_EQ(placed[1].start, 4);
  EXPECT_EQ(placed[1].rotation, 60);
  EXPECT_EQ(placed[1].x, placed[0].x);
  EXPECT_EQ(placed[1].y - placed[0].y, box.text->LineHeightAt(0));
}

TEST(CellText, AnInlinePictureTakesItsPlaceholdersRoom) {
  Box box;
  Canvas canvas(box, 2000, 1000);
  const float a = box.Width(u"a"), b = box.Width(u"b");
  const std::u16string text = u"a\u0001b";
  box.Set(text);
  box.text->SetInlinePicture(1, 200, 300);
  EXPECT_NEAR(box.text->CalcWidths(box.Font(), 0, 3, &box.b.err), a + 200 + b, 0.5);
  box.text->DrawText(canvas.dc.get(), box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_TOP)), 50, 20, 1500, 900, 10000,
                     &box.b.err);
  ASSERT_EQ(box.b.err, 0);
  int px = 0, py = 0;
  ASSERT_TRUE(box.text->PictureBox(&px, &py));
  EXPECT_NEAR(px, 50 + a, 1);
  // The line grows to the picture's height: the picture fills it from its top.
  EXPECT_EQ(py, 20);
  const auto placed = box.text->Placed();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1].y, placed[0].y);
  EXPECT_GT(placed[1].y, py + 200);
  EXPECT_NEAR(placed[1].x, 50 + a + 200, 1);
  // A new text forgets the picture.
  box.Set(text);
  box.text->DrawText(canvas.dc.get(), box.b.XfAt(0), 0, 0, 1500, 900, 10000, &box.b.err);
  EXPECT_FALSE(box.text->PictureBox(&px, &py));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(CellText, RightToLeftCellsArePlacedFromTheRightEdge) {
  Box box;
  Canvas canvas(box, 2000, 400);
  const int x = 100, w = 1200;
  struct Case {
    std::u16string text;
    int h_align, reading_order;
    bool from_right;  // the text ends at the right edge minus the indent
  } cases[] = {
      {u"abc", XF_H_LEFT, 2, true},
      {u"abc", XF_H_LEFT, 0, false},
      {u"abc", XF_H_RIGHT, 2, false},
      {u"\u0627\u0644\u0633", XF_H_LEFT, 0, true},  // Arabic letters read right to left
  };
  for (const Case& c : cases) {
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(c.h_align, XF_V_TOP));
    xf->indent = 1;
    xf->reading_order = static_cast<uint8_t>(c.reading_order);
    box.Set(c.text);
    const float tw = box.text->CalcWidths(box.Font(), 0, static_cast<int>(c.text.size()), &box.b.err);
    box.text->DrawText(canvas.dc.get(), xf, x, 0, w, 400, 10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    ASSERT_EQ(box.text->Placed().size(), 1u);
    const float start = box.text->Placed()[0].x;
    const int indent = box.text->Indent();
    ASSERT_GT(indent, 0);
    if (c.from_right)
      EXPECT_NEAR(start + tw, x + w - indent, 1) << c.reading_order;
    else
      EXPECT_NEAR(start, x + indent, 1) << c.reading_order;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The guide stands in a band above every line, over its own base characters only.
TEST(CellText, PhoneticGuideStandsOverItsBaseCharactersOnEveryLine) {
  Box box;
  _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_TOP));
  xf->wrap = 1;
  const int width = static_cast<int>(box.Width(u"abc def") - 10);
  const std::u16string text = u"abc def";
  const PhoneticRun runs[] = {{0, 4, 3}};
  const std::u16string guide = u"xyz";
  int baselines[2] = {0, 0};
  for (int with : {0, 1}) {
    Canvas canvas(box, 2000, 800);
    box.Set(text);
    if (with) box.text->SetPhonetic({U(guide), runs, -1, PhoneticGuide::kCenter}, &box.b.err);
    box.text->DrawText(canvas.dc.get(), xf, 0, 0, width, 800, 10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    const auto placed = box.text->Placed();
    ASSERT_EQ(placed.size(), 2u);
    baselines[with] = placed[0].y;
    const int second_top = box.text->LineHeightAt(0);
    const float def_x = placed[1].x, def_w = box.text->CalcWidths(box.Font(), 4, 7, &box.b.err);
    // Nothing above the first line; the band of the second holds ink over "def" alone.
    EXPECT_EQ(canvas.InkRows(0, 2000, 0, placed[0].y - 60), 0) << with;
    const int over = canvas.InkRows(static_cast<int>(def_x), static_cast<int>(def_x + def_w), second_top,
                                    placed[1].y - 60);
    EXPECT_EQ(over > 0, with == 1);
    EXPECT_EQ(canvas.InkRows(static_cast<int>(def_x + def_w) + 2, 2000, second_top, placed[1].y - 60), 0);
  }
  EXPECT_GT(baselines[1], baselines[0] + 20);
}

// Distributed guide text with spaces spreads over its base; centred text stays together.
TEST(CellText, DistributedPhoneticGuideSpreadsOverItsBase) {
  Box box;
  _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_TOP));
  const std::u16string text = u"abcdefghij", guide = u"x x x";
  const PhoneticRun runs[] = {{0, 0, 10}};
  const float base_w = box.Width(text);
  int spans[2] = {0, 0};
  for (int distributed : {0, 1}) {
    Canvas canvas(box, 2000, 500);
    box.Set(text);
    const int align = distributed ? PhoneticGuide::kDistributed : PhoneticGuide::kCenter;
    box.text->SetPhonetic({U(guide), runs, -1, align}, &box.b.err);
    box.text->DrawText(canvas.dc.get(), xf, 0, 0, 2000, 500, 10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    const int band_bottom = box.text->Placed()[0].y - 60;
    int left = 2000, right = -1;
    for (int y = 0; y < band_bottom; ++y)
      for (int x = 0; x < 2000; ++x)
        if (canvas.Ink(x, y)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left);
    spans[distributed] = right - left;
    EXPECT_GE(left, 0);
    EXPECT_LE(right, static_cast<int>(base_w) + 1);
  }
  // Three marks over ten letters: spread, they reach well past the centred group.
  EXPECT_GT(spans[1], spans[0] + base_w / 3);
}

// Stacked text: vertical distributed and justified alignment spread a column's words over its
// length; a distributed column of one word is centred, and the last justified column stays on top.
TEST(CellText, StackedColumnsSpreadTheirWords) {
  Box box;
  Canvas canvas(box, 2000, 2000);
  const int height = 1500;
  struct Case {
    int v_align;
    const char16_t* text;
    bool spread;  // the last word ends at the bottom
    bool centred;
  } cases[] = {{XF_V_DISTRIBUTED, u"ab cd", true, false},
               {XF_V_DISTRIBUTED, u"ab", false, true},
               {XF_V_JUSTIFY, u"ab cd", false, false},
               {XF_V_TOP, u"ab cd", false, false}};
  for (const Case& c : cases) {
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT, c.v_align));
    xf->rotation = _X_XF_STYLE::kStacked;
    box.Set(c.text);
    box.text->DrawText(canvas.dc.get(), xf, 0, 0, 1000, height, 10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    const auto placed = box.text->Placed();
    ASSERT_FALSE(placed.empty());
    const int n = static_cast<int>(std::u16string(c.text).size());
    const float length = box.text->CalcWidths(box.Font(), 0, n, &box.b.err);
    const _XLS_CELL_TEXT::PlacedRun& last = placed.back();
    const float bottom = last.y + box.text->CalcWidths(box.Font(), last.start, last.end, &box.b.err);
    if (c.spread) {
      EXPECT_NEAR(placed[0].y, 0, 1);
      EXPECT_NEAR(bottom, height, 2);
    } else if (c.centred) {
      EXPECT_NEAR(placed[0].y, (height - length) / 2, 2);
    } else {
      EXPECT_NEAR(placed[0].y, 0, 1) << c.v_align;
      EXPECT_NEAR(bottom, length, 2) << c.v_align;
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A long text is cut to the part its box shows: where the layout anchors it, at its start, its
// end or its middle.
TEST(CellText, ALongTextKeepsThePartItsBoxShows) {
  Box box;
  std::u16string text(2000, u'a');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(u'a' + i % 26);
  const int n = static_cast<int>(text.size()), w = 100, h = 40;
  const int lines = (w + 1) * ((h + 1) / (600 / 72) + 1);  // what wrapped lines can hold at most
  constexpr int kScale = 10000;
  enum Where { kHead, kTail, kMiddle };
  struct Case {
    int h_align, v_align;
    bool wrap;
    Where where;
    int count;  // 0: as measured, less than the text
  } cases[] = {
      {XF_H_LEFT, XF_V_BOTTOM, false, kHead, 0},      {XF_H_GENERAL, XF_V_TOP, false, kHead, 0},
      {XF_H_RIGHT, XF_V_BOTTOM, false, kTail, 0},     {XF_H_CENTER, XF_V_BOTTOM, false, kMiddle, 0},
      {XF_H_LEFT, XF_V_TOP, true, kHead, lines},      {XF_H_RIGHT, XF_V_BOTTOM, true, kTail, lines},
      {XF_H_LEFT, XF_V_CENTER, true, kMiddle, lines}, {XF_H_LEFT, XF_V_JUSTIFY, false, kHead, lines},
  };
  for (const Case& c : cases) {
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(c.h_align, c.v_align));
    xf->wrap = c.wrap;
    const TextPart part = ShownPart(box.text->Fonts(), xf, box.Font(), U(text), {}, w, h, kScale, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    SCOPED_TRACE(::testing::Message() << c.h_align << " " << c.v_align << " " << c.wrap);
    if (c.count) {
      EXPECT_EQ(part.count, c.count);
    }
    EXPECT_GT(part.count, 0);
    EXPECT_LT(part.count, n);
    const int from = c.where == kHead ? 0 : c.where == kTail ? n - part.count : (n - part.count) / 2;
    EXPECT_NEAR(part.from, from, c.h_align == XF_H_CENTER ? 1 : 0);
  }
  // Lines cut from inside a text start after a line feed, or else a space, before the cut.
  {
    std::u16string words = text;
    words[n - lines - 7] = u' ';
    words[n - lines - 30] = u'\n';
    words[n - lines - 3] = u' ';
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_BOTTOM));
    xf->wrap = true;
    TextPart part = ShownPart(box.text->Fonts(), xf, box.Font(), U(words), {}, w, h, kScale, &box.b.err);
    EXPECT_EQ(part.from, n - lines - 29);
    EXPECT_EQ(part.from + part.count, n);
    words[n - lines - 30] = u'x';
    part = ShownPart(box.text->Fonts(), xf, box.Font(), U(words), {}, w, h, kScale, &box.b.err);
    EXPECT_EQ(part.from, n - lines - 2);
  }
  // A short text is kept whole.
  const TextPart part = ShownPart(box.text->Fonts(), box.b.XfAt(box.b.Xf(XF_H_RIGHT)), box.Font(),
                                  U(text.substr(0, 200)), {}, 10, 10, kScale, &box.b.err);
  EXPECT_EQ(part.from, 0);
  EXPECT_EQ(part.count, 200);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A "_x" space of a number format is drawn blank and takes the width of x, so that a positive
// number lines up with a negative one in parentheses.
TEST(CellText, FormatSpacesTakeTheWidthOfTheirCharacter) {
  Box box;
  Owned<_XLS_FMT_STR> format = _XLS_FMT_STR::New(nullptr, &box.b.err);
  auto shown_width = [&](const char* code, double value) {
    Array<uint16_t> reader;
    std::u16string code16(code, code + std::char_traits<char>::length(code));
    MakeFormatString(U(code16), &reader, &box.b.err);
    Ref<_XLS_NUM_FORMAT> number = _XLS_NUM_FORMAT::New(nullptr, 0, reader.Span(), &box.b.err);
    format->Close();
    format->MakeString(number.get(), CellValue::Number(value), &box.b.err);
    box.text->SetText(*format, {}, &box.b.err);
    EXPECT_EQ(box.b.err, 0) << code;
    return box.text->CalcWidths(box.Font(), 0, box.text->Length(), &box.b.err);
  };
  const float positive = shown_width("_(#,##0_);(#,##0)", 5);
  const float negative = shown_width("_(#,##0_);(#,##0)", -5);
  EXPECT_FLOAT_EQ(positive, negative);
  EXPECT_FLOAT_EQ(positive, box.Width(u"(5)"));
  const float wide = shown_width("0_W", 5);
  EXPECT_FLOAT_EQ(wide, box.Width(u"5W"));
  EXPECT_GT(wide, box.Width(u"5 "));
  // What is drawn there is a blank.
  shown_width("0_W", 5);
  EXPECT_EQ(box.text->Text()[1], u' ');
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The cell font hands the engine its whole style: outline and shadow effects, and the default
// face for a font stored without a name; a section's colour replaces the font's.
TEST(CellText, CellFontsKeepTheirEffectsAndDefaultFace) {
  Box box;
  Ref<_X_FONT> font = _X_FONT::New(nullptr, &box.b.err);
  font->height = 240;
  font->flags = _X_FONT::kOutline | _X_FONT::kShadow | _X_FONT::kItalic;
  font->colour = 0x123456;
  _XLS_CELL_FONT* fonts = box.text->Fonts();
  fonts->SetFont(font.get(), -1, 0, 10000, false, &box.b.err);
  ASSERT_EQ(box.b.err, 0);
  const _FontStyle* style = fonts->Style();
  EXPECT_EQ(style->effects & (FONT_EFFECT_OUTLINE | FONT_EFFECT_SHADOW),
            FONT_EFFECT_OUTLINE | FONT_EFFECT_SHADOW);
  EXPECT_TRUE(style->italic);
  const std::u16string face(reinterpret_cast<const char16_t*>(style->Name().data()), style->Name().size());
  EXPECT_EQ(face, u"Times New Roman");
  fonts->SetFont(font.get(), 0x00FF00, 0, 10000, false, &box.b.err);
  EXPECT_EQ(fonts->Colour(), 0x00FF00);
  // A plain font after it carries no effect along.
  fonts->SetFont(box.Font(), -1, 0, 10000, false, &box.b.err);
  EXPECT_EQ(fonts->Style()->effects & (FONT_EFFECT_OUTLINE | FONT_EFFECT_SHADOW), 0);
  EXPECT_EQ(fonts->Style()->size, box.Font()->height * 600 / 1600);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Stacked text longer than its cell stays in one column without wrapping, and breaks into
// columns at the cell's height with it.
TEST(CellText, StackedTextWrapsIntoColumnsOnlyWhenAskedTo) {
  for (bool wrap : {false, true}) {
    Box box;
    Canvas canvas(box, 2000, 2000);
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_RIGHT, XF_V_TOP));
    xf->rotation = _X_XF_STYLE::kStacked;
    xf->wrap = wrap;
    box.Set(u"abcdefghijklmnop");
    const float length = box.text->CalcWidths(box.Font(), 0, box.text->Length(), &box.b.err);
    const int height = static_cast<int>(length / 3);
    box.text->DrawText(canvas.dc.get(), xf, 0, 0, 1500, height, 10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    const auto placed = box.text->Placed();
    ASSERT_FALSE(placed.empty());
    bool one_column = true;
    for (const auto& run : placed) one_column = one_column && run.x == placed[0].x;
    EXPECT_EQ(one_column, !wrap) << wrap;
    if (!wrap) {
      EXPECT_EQ(placed[0].y, 0);
      EXPECT_EQ(placed.back().end, box.text->Length());
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// On a screen a line a font's fiftieth high is far below a pixel: it still shows as solid as the
// writer draws it, and a double line as two, not as a grey trace.
TEST(CellText, ThinLinesStaySolidOnAScreen) {
  struct Case {
    bool strike;
    int underline, rows;
  } cases[] = {{true, 0, 1}, {false, 1, 1}, {false, 0x22, 2}};
  for (const Case& c : cases) {
    Box box;
    Canvas canvas(box, 200, 40);
    canvas.dc->SetDevideDPI(96, &box.b.err);
    _X_FONT* font = box.Font();
    font->height = 220;
    font->flags = c.strike ? _X_FONT::kStrike : 0;
    font->underline = c.underline;
    box.Set(u"Hello");
    _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_LEFT, XF_V_TOP));
    box.text->DrawText(canvas.dc.get(), xf, 0, 0, 1200, 240, 10000, &box.b.err);
    ASSERT_EQ(box.b.err, 0);
    // Rows dark across the first 34 pixels of the text: no row of the letters alone is.
    int solid = 0;
    for (int y = 0; y < 40; ++y) {
      int sum = 0;
      for (int x = 0; x < 34; ++x) sum += canvas.dc->Bits()[y * canvas.dc->WidthBytes() + x * 3];
      solid += sum < 0x40 * 34;
    }
    EXPECT_EQ(solid, c.rows) << c.strike << ' ' << c.underline;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A stacked character is struck across its own width, h / 4 above its baseline as in a line of
// horizontal text, not across the whole column at its middle.
TEST(CellText, StackedStrikeCrossesEachCharacterAtItsOwnWidth) {
  Box box;
  Canvas canvas(box, 2400, 3000);
  _X_FONT* font = box.Font();
  font->height = 2000;
  font->flags |= _X_FONT::kStrike;
  _X_XF_STYLE* xf = box.b.XfAt(box.b.Xf(XF_H_CENTER, XF_V_TOP));
  xf->rotation = _X_XF_STYLE::kStacked;
  box.Set(u"iW");
  box.text->DrawText(canvas.dc.get(), xf, 0, 0, 2400, 3000, 10000, &box.b.err);
  ASSERT_EQ(box.b.err, 0);
  const auto placed = box.text->Placed();
  ASSERT_EQ(placed.size(), 1u);
  const int h = 2000 * 600 / 1440, mid = static_cast<int>(placed[0].x);
  _XLS_CELL_FONT* fonts = box.text->Fonts();
  const int baseline = fonts->GlyphBaseLine();
  float y = static_cast<float>(placed[0].y);
  for (char16_t ch : {u'i', u'W'}) {
    const float w = fonts->GlyphWidth(ch);
    ASSERT_GT(w, 50);
    const int row = static_cast<int>(y) + baseline - h / 4 + h / 100;
    int inked = 0;
    for (int x = std::max(0, mid - h); x < std::min(2400, mid + h); ++x) inked += canvas.Ink(x, row);
    EXPECT_NEAR(inked, w, 4) << static_cast<char>(ch);
    y += fonts->Width(ch);
  }
  font->flags &= ~_X_FONT::kStrike;
  font->height = 200;
}

}  // namespace
}  // namespace zq
