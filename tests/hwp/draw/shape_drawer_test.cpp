#include "hwp/draw/shape_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/numbers/saturate.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/font_lib.h"
#include "graphics/geometry/path.h"
#include "hwp/draw/paint.h"
#include "hwp/draw/palettes.h"
#include "hwp/draw/shade_palette.h"

namespace zq {
namespace {

// A white RGB device of one pixel per document unit.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    int err = 0;
    dc = _IMAGE_DC::NewDC(nullptr, w, h, COLOR_RGB24, &err);
    dc->SetDevideDPI(600, &err);
    dc->Start();
    dc->ResetClip(0);
    for (int y = 0; y < h; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), w * 3, 0xFF);
  }
  uint32_t At(int x, int y) const {
    const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  int width, height;
  Ref<_IMAGE_DC> dc;
};

Ref<_HWP_DRAWING_SHAPE> Shape(uint32_t id, std::initializer_list<HwpPoint> points) {
  int err = ERR_OK;
  Ref<_HWP_DRAWING_ITEM> item = _HWP_DRAWING_ITEM::New(nullptr, id, &err);
  auto* s = static_cast<_HWP_DRAWING_SHAPE*>(item.get());
  for (const HwpPoint& p : points) s->points.Add(p, &err);
  s->segments.Resize(s->points.Size(), &err);
  return Ref<_HWP_DRAWING_SHAPE>(s);
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int last_x = 0, last_y = 0;
};

Box Outline(const _HWP_DRAWING_ITEM* item, bool fill, int* length) {
  int err = ERR_OK;
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  HwpShapeOutline(item, fill, path.get(), &err);
  EXPECT_EQ(err, ERR_OK);
  *length = path->Length();
  Box b;
  if (*length) {
    path->QueryBoundrect(b.left, b.top, b.right, b.bottom);
    b.last_x = path->LastX();
    b.last_y = path->LastY();
  }
  return b;
}

TEST(HwpShapeOutline, PolygonsAndCurvesNeedTwoPointsAndCurvesEndAtTheirLastPoint) {
  int n = 0;
  Outline(Shape(kDrawPolygon, {{120, 120}}).get(), true, &n);
  EXPECT_EQ(n, 0);
  Outline(Shape(kDrawCurve, {}).get(), true, &n);
  EXPECT_EQ(n, 0);
  // A curve whose last point is marked curved: the curve still ends on that point.
  Ref<_HWP_DRAWING_SHAPE> curve = Shape(kDrawCurve, {{0, 0}, {1200, 0}, {1200, 1200}});
  curve->segments[1] = curve->segments[2] = 1;
  const Box b = Outline(curve.get(), false, &n);
  ASSERT_GT(n, 0);
  EXPECT_EQ(b.last_x, 100);
  EXPECT_EQ(b.last_y, 100);
  // Control points of a curve near the largest coordinates stay on its side of the page.
  constexpr int32_t kFar = INT32_MAX - 100;
  Ref<_HWP_DRAWING_SHAPE> far = Shape(kDrawCurve, {{kFar, kFar}, {kFar - 1200, kFar}, {kFar, kFar - 1200}});
  far->segments[1] = far->segments[2] = 1;
  const Box fb = Outline(far.get(), false, &n);
  ASSERT_GT(n, 0);
  EXPECT_GT(fb.left, 0);
  EXPECT_GT(fb.top, 0);
}

TEST(HwpShapeOutline, RoundedRectanglesOnlyWhenUpright) {
  // Rounded: four quarter arcs; the same corners moved off the origin give the plain polygon.
  Ref<_HWP_DRAWING_SHAPE> r = Shape(kDrawRectangle, {{0, 0}, {1200, 0}, {1200, 600}, {0, 600}});
  r->rounding = 80;  // capped at 50
  int rounded = 0, square = 0;
  const Box b = Outline(r.get(), true, &rounded);
  EXPECT_EQ(b.right, 100);
  EXPECT_EQ(b.bottom, 50);
  Ref<_HWP_DRAWING_SHAPE> moved = Shape(kDrawRectangle, {{120, 0}, {1200, 0}, {1200, 600}, {120, 600}});
  moved->rounding = 50;
  Outline(moved.get(), true, &square);
  EXPECT_GT(rounded, square);
  EXPECT_EQ(square, 5);  // four corners and the close
}

TEST(HwpShapeDrawer, FillsAndOutlinesThroughThePlacementMatrix) {
  Canvas canvas(200, 120);
  Ref<_HWP_DRAWING_SHAPE> r = Shape(kDrawRectangle, {{0, 0}, {600, 0}, {600, 600}, {0, 600}});
  r->fill.kinds = 1;
  r->fill.background = 0x0000FF;
  r->translation.m[2] = 600;  // 50 units to the right, in 1/7200 inch
  int err = ERR_OK;
  _HWP_Shape_Drawer::DrawItem(canvas.dc.get(), nullptr, r.get(), 10, 10, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(canvas.At(110, 30), 0x0000FFu);  // 10 + 600 / 12 + 25
  EXPECT_EQ(canvas.At(30, 30), 0xFFFFFFu);   // where it stood before the move
  EXPECT_EQ(canvas.At(130, 30), 0xFFFFFFu);  // beyond its 50 units
}

// The text box of a shape is its frame where the placement matrix puts it, also for an ellipse,
// whose path holds only its centre and two axis ends.
TEST(HwpShapeDrawer, TextBoxesAreTheShapesFrame) {
  struct Case {
    const char* name;
    uint32_t id;
    std::initializer_list<HwpPoint> points;
  };
  const Case cases[] = {
      {"rectangle", kDrawRectangle, {{0, 0}, {1200, 0}, {1200, 600}, {0, 600}}},
      {"ellipse", kDrawEllipse, {{600, 300}, {1200, 300}, {600, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<_HWP_DRAWING_SHAPE> shape = Shape(c.id, c.points);
    shape->initial_width = shape->width = 1200;
    shape->initial_height = shape->height = 600;
    shape->translation.m[2] = 1200;  // 100 units to the right
    int x = -1, y = -1, w = -1, h = -1;
    ASSERT_TRUE(HwpShapeTextBox(shape.get(), &x, &y, &w, &h));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
  }
  // A member of a group shrunk to half keeps its own size in the file; its text stands in the
  // half-size outline drawn, not in a box of the stored size that would reach past the shape.
  Ref<_HWP_DRAWING_SHAPE> member = Shape(kDrawRectangle, {{0, 0}, {1200, 0}, {1200, 600}, {0, 600}});
  member->initial_width = member->width = 1200;
  member->initial_height = member->height = 600;
  member->translation.m[0] = member->translation.m[4] = 0.5;
  member->translation.m[2] = 1200;
  int x = -1, y = -1, w = -1, h = -1;
  ASSERT_TRUE(HwpShapeTextBox(member.get(), &x, &y, &w, &h));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 25);
}

// Drawn where only the lower left of an ellipse is to be drawn, the ellipse is not passed over
// for lying outside the quarter its centre and axis ends span.
TEST(HwpShapeDrawer, EllipsesDrawInsideAClipOfTheirLowerLeft) {
  Canvas canvas(400, 300);
  Ref<_HWP_DRAWING_SHAPE> e = Shape(kDrawEllipse, {{2160, 1440}, {4320, 1440}, {2160, 0}});
  e->initial_width = e->width = 4320;  // 360 x 240 units
  e->initial_height = e->height = 2880;
  e->fill.kinds = 1;
  e->fill.background = 0x0000FF;
  int err = ERR_OK;
  canvas.dc->InsertClip(60, 190, 40, 20, &err);
  ASSERT_EQ(err, ERR_OK);
  _HWP_Shape_Drawer::DrawItem(canvas.dc.get(), nullptr, e.get(), 0, 0, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(canvas.At(80, 200), 0x0000FFu);
}

// A shape placed at the far ends of the coordinate range is measured and passed over without
// overflowing.
TEST(HwpShapeDrawer, ShapesAtTheEndsOfTheRangeStayInRange) {
  Canvas canvas(40, 40);
  Ref<_HWP_DRAWING_SHAPE> r = Shape(kDrawRectangle, {{0, 0}, {1200, 0}, {1200, 600}, {0, 600}});
  r->translation.m[2] = -1e15;
  r->translation.m[5] = -1e15;
  int x = 0, y = 0, w = 0, h = 0;
  EXPECT_TRUE(HwpShapeTextBox(r.get(), &x, &y, &w, &h));
  EXPECT_GE(w, 0);
  int err = ERR_OK;
  _HWP_Shape_Drawer::DrawItem(canvas.dc.get(), nullptr, r.get(), 10, 10, &err);
  EXPECT_EQ(err, ERR_OK);
  // One stretched past the far end is filled from its corner on.
  Ref<_HWP_DRAWING_SHAPE> wide = Shape(kDrawRectangle, {{0, 0}, {1200, 0}, {1200, 1200}, {0, 1200}});
  wide->translation.m[0] = wide->translation.m[4] = 1e9;
  wide->fill.kinds = 1;
  wide->fill.background = 0x0000FF;
  _HWP_Shape_Drawer::DrawItem(canvas.dc.get(), nullptr, wide.get(), 10, 10, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(canvas.At(20, 20), 0x0000FFu);
}

// A font engine whose letters are half as wide as tall; it keeps the last size set and where
// each letter is drawn.
class LetterFonts final : public _FontLib {
 public:
  struct Letter {
    int x, y, w, h;
  };
  float CharWidth(uint16_t) override { return 250.0f; }  // at the measuring size of 500
  int SetFontStyle(const _FontStyle* style, int* err, const _CHAR_WIDTH_ALGORISM*, const void*) override {
    *err = ERR_OK;
    size = style->size;
    outlined = style->effects & FONT_EFFECT_OUTLINE;
    return 1;
  }
  void DrawChar(_DC* dc, int x, int y, int w, int h, uint16_t, int* err) override;
  int size = 0;
  bool outlined = false;
  std::vector<Letter> letters;
  std::vector<std::pair<bool, int>> passes;  // outlined, solid colour of each letter drawn
};

class LetterDC final : public _DC {
 public:
  LetterDC() { width_ = height_ = 200; }
  _FontLib* FontLib() override { return fonts; }
  void SetSolidPalette(int c, int) override { colour = c; }
  _FontLib* fonts = nullptr;
  int colour = -1;
};

void LetterFonts::DrawChar(_DC* dc, int x, int y, int w, int h, uint16_t, int* err) {
  *err = ERR_OK;
  letters.push_back({x, y, w, h});
  passes.emplace_back(outlined, static_cast<LetterDC*>(dc)->colour);
}

// Text art letters are sized to the frame, their pen on the baseline below the letter's top; a
// frame stretched past the end of the range gives the largest size and keeps the pen in range.
TEST(HwpShapeDrawer, TextArtLettersFillTheirFrame) {
  struct Case {
    const char* name;
    double scale, shift;  // of the placement matrix
    int size;
  };
  const Case cases[] = {{"plain", 1, 0, 100}, {"beyond the range", 1e9, -1.2e10, INT32_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int err = ERR_OK;
    Owned<LetterFonts> fonts = Make<LetterFonts>(nullptr, &err);
    Ref<LetterDC> dc = Make<LetterDC>(nullptr, &err);
    dc->SetDevideDPI(600, &err);
    dc->SetDeviceZoom(100, &err);
    dc->fonts = fonts.get();
    Ref<_HWP_DRAWING_ITEM> item = _HWP_DRAWING_ITEM::New(nullptr, kDrawTextArt, &err);
    auto* art = static_cast<_HWP_DRAWING_SHAPE*>(item.get());
    for (const HwpPoint& p : {HwpPoint{0, 0}, HwpPoint{1200, 0}, HwpPoint{1200, 1200}, HwpPoint{0, 1200}})
      art->points.Add(p, &err);
    const uint16_t a = 'A';
    art->text = _STRING::New(nullptr, &a, 1, &err);
    art->fill.kinds = 1;
    art->translation.m[0] = art->translation.m[4] = c.scale;
    art->translation.m[2] = art->translation.m[5] = c.shift;
    ASSERT_EQ(err, ERR_OK);
    _HWP_Shape_Drawer::DrawItem(dc.get(), nullptr, item.get(), 10, 10, &err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(fonts->size, c.size);
    ASSERT_EQ(fonts->letters.size(), 1u);
    const LetterFonts::Letter& l = fonts->letters[0];
    const int corner = ClampToInt(10 + int64_t{Saturate(c.shift / 12)});  // of the frame, on both axes
    EXPECT_EQ(l.x, corner);
    EXPECT_GT(l.y, corner);
    EXPECT_GT(l.w, 0);
    EXPECT_GT(l.h, 0);
  }
}

// An OLE object drawn whole takes its object's box, not the 7200 x 7200 extent that an object
// without a preview (a chart) keeps in its record and component; alone, the extent holds.
TEST(HwpShapeDrawer, OleObjectsFillTheirObjectsBox) {
  struct Case {
    int box_width, box_height;
    bool inside_extent_only_inked;
  };
  for (const Case& c : {Case{200, 100, false}, Case{0, 0, true}}) {
    SCOPED_TRACE(c.box_width);
    Canvas canvas(700, 700);
    int err = ERR_OK;
    Ref<_HWP_DRAWING_ITEM> item = _HWP_DRAWING_ITEM::New(nullptr, kDrawOle, &err);
    auto* ole = static_cast<_HWP_DRAWING_OLE*>(item.get());
    ole->extent_width = ole->extent_height = 7200;
    ole->width = ole->height = ole->initial_width = ole->initial_height = 7200;
    _HWP_Shape_Drawer::DrawItem(canvas.dc.get(), nullptr, item.get(), 10, 10, &err, c.box_width,
                                c.box_height);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_NE(canvas.At(150, 60), 0xFFFFFFu);
    EXPECT_EQ(canvas.At(400, 400) != 0xFFFFFFu, c.inside_extent_only_inked);
  }
}

// Text art with a line draws its letters outlined in the line's colour, and with a fill paints
// them again, plain, in the fill's colour over the outline.
TEST(HwpShapeDrawer, TextArtDrawsItsOutlineUnderItsFill) {
  constexpr int kLine = 0x0000FF, kFill = 0x00FF00;
  struct Case {
    const char* name;
    bool line, fill;
    std::vector<std::pair<bool, int>> passes;
  };
  const Case cases[] = {
      {"line and fill", true, true, {{true, kLine}, {false, kFill}}},
      {"line only", true, false, {{true, kLine}}},
      {"fill only", false, true, {{false, kFill}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int err = ERR_OK;
    Owned<LetterFonts> fonts = Make<LetterFonts>(nullptr, &err);
    Ref<LetterDC> dc = Make<LetterDC>(nullptr, &err);
    dc->fonts = fonts.get();
    Ref<_HWP_DRAWING_ITEM> item = _HWP_DRAWING_ITEM::New(nullptr, kDrawTextArt, &err);
    auto* art = static_cast<_HWP_DRAWING_SHAPE*>(item.get());
    for (const HwpPoint& p : {HwpPoint{0, 0}, HwpPoint{1200, 0}, HwpPoint{1200, 1200}, HwpPoint{0, 1200}})
      art->points.Add(p, &err);
    const uint16_t a = 'A';
    art->text = _STRING::New(nullptr, &a, 1, &err);
    if (c.line) art->line.properties = 1, art->line.colour = kLine;
    if (c.fill) art->fill.kinds = 1, art->fill.background = kFill;
    _HWP_Shape_Drawer::DrawItem(dc.get(), nullptr, item.get(), 0, 0, &err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(fonts->passes, c.passes);
  }
}

// Four equal sides are stroked as one closed outline; others side by side, left, top, right,
// bottom.
TEST(HwpBorders, EqualSidesAreOneOutlineOthersGoRoundFromTheLeft) {
  class StrokeDC final : public _DC {
   public:
    StrokeDC() { width_ = height_ = 200; }
    void DrawLine(_PATH* path, int, int, int* err, char) override {
      *err = ERR_OK;
      int l, t, r, b;
      path->QueryBoundrect(l, t, r, b);
      strokes.push_back({l, t, r, b, path->Length()});
    }
    std::vector<std::array<int, 5>> strokes;
  };
  HwpBorderFill equal;
  for (HwpLine& side : equal.sides) side = HwpLine{3, 1, 0};
  HwpBorderFill mixed = equal;
  mixed.sides[1].kind = 1;
  int err = ERR_OK;
  Ref<StrokeDC> dc = Make<StrokeDC>(nullptr, &err);
  HwpDrawBorder(dc.get(), nullptr, &equal, 10, 20, 100, 50, false, true, &err);
  EXPECT_EQ(err, ERR_OK);
  ASSERT_EQ(dc->strokes.size(), 1u);
  EXPECT_EQ(dc->strokes[0], (std::array<int, 5>{10, 20, 110, 70, dc->strokes[0][4]}));
  EXPECT_GE(dc->strokes[0][4], 5);  // four corners and the closing
  dc->strokes.clear();
  HwpDrawBorder(dc.get(), nullptr, &mixed, 10, 20, 100, 50, false, true, &err);
  ASSERT_EQ(dc->strokes.size(), 4u);
  const std::array<int, 4> sides[4] = {
      {10, 20, 10, 70}, {10, 20, 110, 20}, {110, 20, 110, 70}, {10, 70, 110, 70}};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(
        (std::array<int, 4>{dc->strokes[i][0], dc->strokes[i][1], dc->strokes[i][2], dc->strokes[i][3]}),
        sides[i])
        << i;
}

// The anti-aliased edges of a gradient are written halfway from their coverage to opaque, so a
// gradient of near-black shades inks its slanted edge more than a black brush does.
TEST(HwpShadePalette, EdgesAreWrittenHalfwayToOpaque) {
  auto ink = [](bool gradient) {
    Canvas canvas(120, 120);
    int err = ERR_OK;
    Ref<_PATH> path = _PATH::New(nullptr, &err);
    path->MoveTo(10, 10, &err);
    path->LineTo(110, 10, &err);
    path->LineTo(10, 107, &err);
    path->Close(&err);
    HwpFill fill;
    if (gradient) {
      fill.kinds = 4;
      fill.shade_kind = 1;
      fill.colour_count = 2;
      fill.colours[0] = 0x000000;
      fill.colours[1] = 0x010101;
    } else {
      fill.kinds = 1;
      fill.background = 0x000000;
    }
    canvas.dc->SetDrawXYHint(10, 10, 110, 10, 10, 107);
    EXPECT_TRUE(HwpSetFillPalette(canvas.dc.get(), nullptr, fill, 0, &err));
    canvas.dc->DrawFill(path.get(), 0, 0, &err, 1);
    EXPECT_EQ(err, ERR_OK);
    int64_t sum = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) sum += 255 - (canvas.At(x, y) & 0xFF);
    return sum;
  };
  const int64_t brush = ink(false), shade = ink(true);
  // About 140 edge pixels each gain half their missing coverage.
  EXPECT_GT(shade - brush, 100 * 40);
}

TEST(HwpShapeDrawer, GroupsDrawOneMemberPerStep) {
  Canvas canvas(100, 40);
  int err = ERR_OK;
  Ref<_HWP_DRAWING_ITEM> group = _HWP_DRAWING_ITEM::New(nullptr, kDrawGroup, &err);
  Ref<_HWP_DRAWING_ITEM> first;
  _HWP_DRAWING_ITEM* tail = nullptr;
  for (int i = 0; i < 3; ++i) {
    Ref<_HWP_DRAWING_SHAPE> s =
        Shape(kDrawRectangle, {{i * 360, 0}, {i * 360 + 240, 0}, {i * 360 + 240, 240}, {i * 360, 240}});
    s->fill.kinds = 1;
    s->fill.background = 0x00FF00;
    Ref<_HWP_DRAWING_ITEM> item(s.get());
    tail = tail ? tail->LinkNext(std::move(item)) : (first = std::move(item)).get();
  }
  static_cast<_HWP_DRAWING_GROUP*>(group.get())->AssignDrawings(std::move(first));
  struct Host final : HwpShapeHost {
    _VIEWER* Viewer() const override { return nullptr; }
    _DRAW_Hcy* TextBoxDrawer(_HWP_PARA_LISTS*, const HwpTextBoxFrame&, int* err) override {
      *err = ERR_OK;
      return nullptr;
    }
  } host;
  _DRAW_Hcy* node = _HWP_Shape_Drawer::New(nullptr, &host, group.get(), 0, 0, &err).release();
  int counter = 0, steps = 0, drawn_after[40] = {};
  while (node && steps < 40 && !err) {
    node = node->DoDraw(canvas.dc.get(), &counter, &err);
    for (int i = 0; i < 3; ++i) drawn_after[steps] += canvas.At(i * 30 + 10, 10) == 0x00FF00;
    ++steps;
  }
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(drawn_after[steps - 1], 3);
  // The members appear one after another, never two in one step.
  for (int s = 1; s < steps; ++s) EXPECT_LE(drawn_after[s] - drawn_after[s - 1], 1);
}

HwpFill Gradient(int kind, std::initializer_list<uint32_t> colours,
                 std::initializer_list<int32_t> positions = {}) {
  HwpFill f;
  f.kinds = 4;
  f.shade_kind = static_cast<uint8_t>(kind);
  f.colour_count = static_cast<int32_t>(colours.size());
  int i = 0;
  for (uint32_t c : colours) f.colours[i++] = c;
  i = 1;
  for (int32_t p : positions) f.positions[i++] = p;
  return f;
}

TEST(HwpShadePalette, RampEntriesAreAllSetWhateverThePositions) {
  struct Case {
    const char* name;
    HwpFill fill;
    uint32_t first;  // the ramp's first entry
  };
  const Case cases[] = {
      {"two", Gradient(1, {0x0000FF, 0xFF0000}), 0x0000FF},
      {"negative inner", Gradient(1, {0x0000FF, 0x00FF00, 0xFF0000}, {-50000}), 0x00FF00},
      {"beyond the end", Gradient(1, {0x0000FF, 0x00FF00, 0xFF0000}, {900000}), 0x0000FF},
      {"descending", Gradient(1, {0x0000FF, 0x00FF00, 0xFF0000, 0x808080}, {40000, 10000}), 0x0000FF},
      {"empty first segment", Gradient(1, {0x0000FF, 0x00FF00, 0xFF0000}, {0}), 0x00FF00},
  };
  for (const Case& c : cases) {
    int err = ERR_OK;
    Ref<_HWP_SHADE_Palette> p = _HWP_SHADE_Palette::New(nullptr, nullptr, &err);
    p->CreateShade(c.fill, &err);
    ASSERT_EQ(err, ERR_OK) << c.name;
    EXPECT_EQ(p->RampColour(0), c.first) << c.name;
    EXPECT_EQ(p->RampColour(_HWP_SHADE_Palette::kRamp - 1), c.fill.colours[c.fill.colour_count - 1])
        << c.name;
    // No colour is black, so an entry left unset would show.
    for (int i = 0; i < _HWP_SHADE_Palette::kRamp; ++i) ASSERT_NE(p->RampColour(i), 0u) << c.name << " " << i;
  }
  int err = ERR_OK;
  Ref<_HWP_SHADE_Palette> p = _HWP_SHADE_Palette::New(nullptr, nullptr, &err);
  p->CreateShade(Gradient(1, {0x0000FF}), &err);
  EXPECT_EQ(err, ERR_FAILED);
  // A segment one entry long (from 640 to 704, entry 10) holds its own start colour, not the
  // first colour the ramp was cleared with.
  err = ERR_OK;
  p->CreateShade(Gradient(1, {0x0000FF, 0x00FF00, 0xFF0000, 0x808080}, {640, 704}), &err);
  EXPECT_EQ(p->RampColour(10), 0x00FF00u);
  EXPECT_EQ(p->RampColour(11), 0xFF0000u);
}

TEST(HwpShadePalette, KindsPlaceTheirColours) {
  // A 101 x 101 box; (x, y) is its pixel.
  auto index = [](const HwpFill& fill, int x, int y) {
    int err = ERR_OK;
    Ref<_HWP_SHADE_Palette> p = _HWP_SHADE_Palette::New(nullptr, nullptr, &err);
    p->CreateShade(fill, &err);
    p->SetDrawXYHint(0, 0, 100, 0, 0, 100);
    p->Init(0);
    return p->RampIndex(x, y);
  };
  const HwpFill linear = Gradient(1, {0x0000FF, 0xFF0000});
  EXPECT_EQ(index(linear, 50, 0), 0);
  EXPECT_EQ(index(linear, 50, 100), 1023);
  // Pixels just outside the box, where anti-aliased edges reach, take the colour of the edge
  // they touch: a position before the box's origin does not wrap round to its far side.
  EXPECT_EQ(index(linear, 50, -1), 0);
  EXPECT_EQ(index(linear, 50, 101), 1023);
  HwpFill centred = linear;
  centred.centre_y = 50;
  EXPECT_EQ(index(centred, 50, 50), 0);
  EXPECT_EQ(index(centred, 50, 0), 1023);
  // Turned a quarter, a linear gradient runs from the left edge to the right one.
  HwpFill turned = linear;
  turned.angle = 90;
  EXPECT_EQ(index(turned, 0, 50), 0);
  EXPECT_EQ(index(turned, 100, 50), 1023);
  EXPECT_EQ(index(turned, 50, 0), index(turned, 50, 100));
  HwpFill radial = Gradient(2, {0x0000FF, 0xFF0000});
  radial.centre_x = radial.centre_y = 50;
  EXPECT_EQ(index(radial, 50, 50), 0);
  EXPECT_EQ(index(radial, 100, 100), 1023);
  EXPECT_LT(index(radial, 100, 50), 1023);
  HwpFill square = Gradient(4, {0x0000FF, 0xFF0000});
  square.centre_x = square.centre_y = 50;
  EXPECT_NEAR(index(square, 100, 50), 5000 * 1023 / 7071, 4);
  // Turned by 45 degrees its squares stand on a corner: the middle of an edge is 3535 from the
  // centre along the turned axes, and a corner of the box the full distance.
  HwpFill diamond = square;
  diamond.angle = 45;
  EXPECT_NEAR(index(diamond, 100, 50), 3535 * 1023 / 7071, 4);
  EXPECT_EQ(index(diamond, 100, 100), 1023);
  HwpFill conical = Gradient(3, {0x0000FF, 0xFF0000});
  conical.centre_x = conical.centre_y = 50;
  EXPECT_EQ(index(conical, 100, 50), 0);
  EXPECT_EQ(index(conical, 0, 50), 1023);
  EXPECT_EQ(index(conical, 80, 20), index(conical, 80, 80));
  // A conical gradient in a flat box turns by the directions the page shows, not by those of the
  // box squeezed to a square: the authoring program fills a flat cell so, nearly all in the colour
  // of the rays to the left and right. From the centre of a 201 x 21 box, the top edge at three
  // quarters of its width lies 11.3 degrees off the ray to the right (index 64), not 26.6.
  int err = ERR_OK;
  Ref<_HWP_SHADE_Palette> flat = _HWP_SHADE_Palette::New(nullptr, nullptr, &err);
  flat->CreateShade(conical, &err);
  flat->SetDrawXYHint(0, 0, 200, 0, 0, 20);
  flat->Init(0);
  EXPECT_NEAR(flat->RampIndex(150, 0), 64, 3);
}

}  // namespace
}  // namespace zq
