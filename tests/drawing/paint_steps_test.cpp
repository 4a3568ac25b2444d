// The drawing steps of shapes on a recording device, under a page drawer that keeps hit areas.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "drawing/paint/draw_steps.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "graphics/font/font_lib.h"
#include "model_fixture.h"

namespace zq {
namespace {

using testing_support::RecordingDC;
using testing_support::TestViewer;

class TestPage final : public _SHAPE_PAGE_Hcy {
 public:
  void Construct(int* err) { links = _MS_HLINK_LIST::New(nullptr, err); }
  _DRAW_Hcy* DoDraw(_DC*, int*, int*) override { return nullptr; }
  _DRAW_Hcy* Release() override { return nullptr; }  // the test owns it
  void AddShapeLink(_MS_Hyperlink* link, int l, int t, int r, int b, int* err) override {
    links->AddOnce(link, l, t, r, b, err);
  }
  Owned<_MS_HLINK_LIST> links;
};

struct Scene {
  Ref<TestViewer> viewer;
  Ref<RecordingDC> dc;
  Owned<TestPage> page;
};

Scene MakeScene() {
  Scene s;
  int err = ERR_OK;
  s.viewer = TestViewer::New(&err);
  s.dc = Make<RecordingDC>(nullptr, &err);
  s.page = Make<TestPage>(nullptr, &err);
  return s;
}

Ref<_DRAW_ITEM> Rectangle(Scene& s, int x, int y) {
  int err = ERR_OK;
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
  item->SetShapeType(1);
  item->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(s.viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
  item->SetLineStyle(static_cast<_LINE_STYLE*>(s.viewer->DefaultStyle(MS_STYLE_LINE)));
  item->SetFillStyle(static_cast<_FILL_STYLE*>(s.viewer->DefaultStyle(MS_STYLE_FILL)));
  item->MapRectBound(s.viewer.get(), nullptr, x, y, 100, 50, &err, 0);
  EXPECT_EQ(err, ERR_OK);
  return item;
}

// Runs the step of `object` to its end; the number of calls.
int Draw(Scene& s, _DRAW_BASE* object, int* counter = nullptr) {
  int err = ERR_OK, work = 0;
  Owned<_DRAW_Hcy> node = _DRAW_ITEM_Hcy::New(nullptr, s.viewer.get(), object, 0, 0, &err);
  EXPECT_EQ(err, ERR_OK);
  node->SetParent(s.page.get());
  _DRAW_Hcy* current = node.release();
  int calls = 0;
  while (current && current != s.page.get() && calls < 1000) {
    current = current->DoDraw(s.dc.get(), &work, &err);
    EXPECT_EQ(err, ERR_OK);
    ++calls;
  }
  EXPECT_EQ(current, s.page.get());
  if (counter) *counter = work;
  return calls;
}

TEST(PaintSteps, ShapeIsFilledThenStrokedOneStageAtATime) {
  Scene s = MakeScene();
  Ref<_DRAW_ITEM> item = Rectangle(s, 10, 20);
  int counter = 0;
  EXPECT_GE(Draw(s, item.get(), &counter), 5);
  EXPECT_EQ(s.dc->fills, 1);
  EXPECT_EQ(s.dc->lines, 1);
  EXPECT_EQ(s.dc->last_colour, 0x000000);  // the line's colour came last
  EXPECT_GE(counter, 1);
}

/// A fill whose picture is a metafile; its player notes what the device holds when it plays.
class MetafileFill final : public _FILL_STYLE {
 public:
  class Player final : public _DRAW_Hcy {
   public:
    _DRAW_Hcy* DoDraw(_DC*, int*, int* err) override {
      *err = ERR_OK;
      fill->clips_open = dc->clips - dc->released;
      fill->lines_before = dc->lines;
      ++fill->played;
      _DRAW_Hcy* parent = Parent();
      Release();
      return parent;
    }
    MetafileFill* fill = nullptr;
    RecordingDC* dc = nullptr;
  };
  bool IsEMF(_VIEWER*) override { return true; }
  bool IsNull(_VIEWER*) override { return false; }
  void SetFillPalette(_DC*, _VIEWER*, int, int* err, _Image*) override { *err = ERR_OK; }
  _DRAW_Hcy* Create_EMFDrawer(int, int, int, int, _VIEWER*, int* err) override {
    *err = ERR_OK;
    if (!playable) return nullptr;
    Owned<Player> player = Make<Player>(nullptr, err);
    if (!player) return nullptr;
    player->fill = this;
    player->dc = dc;
    return player.release();
  }
  bool playable = true;
  RecordingDC* dc = nullptr;
  int played = 0, clips_open = -1, lines_before = -1;
};

// The metafile plays inside the fill path's clip, which is released before the outline is
// drawn; a metafile that cannot be played leaves the text and the outline to be drawn.
TEST(PaintSteps, AMetafileFillPlaysInsideItsOutlineBeforeTheLine) {
  for (const bool playable : {true, false}) {
    SCOPED_TRACE(playable ? "played" : "nothing to play");
    Scene s = MakeScene();
    Ref<_DRAW_ITEM> item = Rectangle(s, 10, 20);
    int err = ERR_OK;
    Ref<MetafileFill> fill = Make<MetafileFill>(nullptr, &err);
    fill->playable = playable;
    fill->dc = s.dc.get();
    item->SetFillStyle(fill.get());
    Draw(s, item.get());
    EXPECT_EQ(s.dc->lines, 1);
    EXPECT_EQ(s.dc->released, s.dc->clips);
    if (playable) {
      EXPECT_EQ(fill->played, 1);
      EXPECT_EQ(fill->clips_open, 1);
      EXPECT_EQ(fill->lines_before, 0);
    } else {
      EXPECT_EQ(s.dc->clips, 0);
    }
  }
}

TEST(PaintSteps, ShapesOutsideTheClipAreDroppedUnlessTheirTextReachesIn) {
  Scene s = MakeScene();
  s.dc->visible = 0;
  Ref<_DRAW_ITEM> item = Rectangle(s, 0, 0);
  Draw(s, item.get());
  EXPECT_EQ(s.dc->fills, 0);

  // A device whose clip holds only what lies left of x = -10.
  class LeftDC final : public _DC {
   public:
    int TestClip(int x, int, int, int) override { return x < -10; }
    void DrawFill(_PATH*, int, int, int* err, char) override {
      *err = ERR_OK;
      ++fills;
    }
    int fills = 0;
  };
  int err = ERR_OK;
  Ref<LeftDC> left = Make<LeftDC>(nullptr, &err);
  item->content_width = 300;  // text overflowing the box on both sides
  Owned<_DRAW_Hcy> node = _DRAW_ITEM_Hcy::New(nullptr, s.viewer.get(), item.get(), 0, 0, &err);
  node->SetParent(s.page.get());
  int work = 0;
  for (_DRAW_Hcy* n = node.release(); n && n != s.page.get();) n = n->DoDraw(left.get(), &work, &err);
  EXPECT_EQ(left->fills, 1);
}

TEST(PaintSteps, GroupDrawsVisibleChildrenInOrderAndSkipsHiddenOnes) {
  Scene s = MakeScene();
  int err = ERR_OK;
  Ref<_DRAW_GROUP> group = _DRAW_GROUP::New(nullptr, &err);
  group->SetRectBound(0, 0, 300, 100);
  for (int i = 0; i < 3; ++i) {
    auto* item = static_cast<_DRAW_ITEM*>(group->CreateObject(false, 1, &err));
    item->SetShapeType(1);
    item->SetGeometryStyle(static_cast<_GEOMETRY_STYLE*>(s.viewer->DefaultStyle(MS_STYLE_GEOMETRY)));
    item->SetFillStyle(static_cast<_FILL_STYLE*>(s.viewer->DefaultStyle(MS_STYLE_FILL)));
    item->SetRectBound(100 * i, 0, 100 * i + 100, 100);
    item->hidden = i == 1;
  }
  group->MapRectBound(s.viewer.get(), nullptr, 0, 0, 300, 100, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  Draw(s, group.get());
  EXPECT_EQ(s.dc->fills, 2);
  // A hidden group is not drawn at all.
  Ref<_MS_GROUPSHAPE_STYLE> hidden = _MS_GROUPSHAPE_STYLE::New(nullptr, s.viewer.get(), &err);
  hidden->booleans = _MS_GROUPSHAPE_STYLE::kHidden;
  group->ChildAt(0)->SetGroupShapeStyle(hidden.get());
  s.dc->fills = 0;
  Draw(s, group.get());
  EXPECT_EQ(s.dc->fills, 1);
  // So is a top-level group hidden by its own byte or bit, and its link area stays out.
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
  Ref<_STRING> target = _STRING::New(nullptr, reinterpret_cast<const uint8_t*>("http://a"), 0, 8, 1, &err);
  link->Set_Target(target.get(), 0);
  group->SetHyperlink(link.get());
  for (int by_bit = 0; by_bit < 2; ++by_bit) {
    group->hidden = !by_bit;
    group->SetGroupShapeStyle(by_bit ? hidden.get() : nullptr);
    s.dc->fills = 0;
    Draw(s, group.get());
    EXPECT_EQ(s.dc->fills, 0) << by_bit;
    EXPECT_EQ(s.page->links->Count(), 0) << by_bit;
  }
}

TEST(PaintSteps, HyperlinkAreaIsRegisteredOncePerPage) {
  Scene s = MakeScene();
  int err = ERR_OK;
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
  Ref<_STRING> target = _STRING::New(nullptr, reinterpret_cast<const uint8_t*>("http://a"), 0, 8, 1, &err);
  link->Set_Target(target.get(), 0);
  Ref<_DRAW_ITEM> item = Rectangle(s, 10, 20);
  item->SetHyperlink(link.get());
  Draw(s, item.get());
  Draw(s, item.get());
  ASSERT_EQ(s.page->links->Count(), 1);
  EXPECT_NE(s.page->links->Find(50, 40), nullptr);
  EXPECT_EQ(s.page->links->Find(500, 40), nullptr);
}

TEST(PaintSteps, RenderersDrawOneShapeAtOnceWithoutChangingIt) {
  Scene s = MakeScene();
  int err = ERR_OK;
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
  Ref<_STRING> target = _STRING::New(nullptr, reinterpret_cast<const uint8_t*>("http://a"), 0, 8, 1, &err);
  link->Set_Target(target.get(), 0);
  Ref<_DRAW_ITEM> item = Rectangle(s, 10, 20);
  item->SetHyperlink(link.get());
  _PATH* before = item->Path();
  std::vector<std::thread> renderers;
  std::atomic<int> fills{0};
  for (int t = 0; t < 4; ++t) {
    renderers.emplace_back([&] {
      int status = ERR_OK;
      Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &status);
      for (int i = 0; i < 200; ++i) {
        Owned<_DRAW_Hcy> node = _DRAW_ITEM_Hcy::New(nullptr, s.viewer.get(), item.get(), 0, 0, &status);
        node->SetParent(s.page.get());
        int work = 0;
        for (_DRAW_Hcy* n = node.release(); n && n != s.page.get();) n = n->DoDraw(dc.get(), &work, &status);
      }
      fills += dc->fills;
    });
  }
  for (std::thread& r : renderers) r.join();
  EXPECT_EQ(fills.load(), 800);
  EXPECT_EQ(s.page->links->Count(), 1);
  EXPECT_EQ(item->Path(), before);
}

TEST(PaintSteps, ChartFramesWithoutADrawableChartShowTheirFrame) {
  struct Chart final : _DRAW_CHART {
    bool drawable = true;
    bool IsDrawable() override { return drawable; }
    Owned<_DRAW_Hcy> NewDrawNode(_VIEWER*, int, int, int w, int, int* err) override {
      *err = fail;
      width = w;
      return nullptr;  // nothing to draw in this test
    }
    int width = 0;
    int fail = ERR_OK;
  };
  int err = ERR_OK;
  // A control frame with no chart behind it (a check box, a filter button) is a plain shape: with
  // fill and line off it draws nothing, with them on it draws them, never the empty picture.
  Ref<_MS_FILL_STYLE> noFill = _MS_FILL_STYLE::New(nullptr, &err);
  noFill->booleans = 0x00100000;  // the "filled" flag given and cleared
  noFill->mask |= FILL_MASK_BOOLEANS;
  Ref<_MS_LINE_STYLE> noLine = _MS_LINE_STYLE::New(nullptr, nullptr, &err);
  noLine->booleans = 0;
  for (bool off : {true, false}) {
    Scene s = MakeScene();
    Ref<_DRAW_ITEM> item = Rectangle(s, 0, 0);
    item->SetShapeType(SHAPE_TYPE_HOST_CONTROL);
    if (off) item->SetFillStyle(noFill.get()), item->SetLineStyle(noLine.get());
    Draw(s, item.get());
    EXPECT_EQ(s.dc->empty_blip, 0) << off;
    EXPECT_EQ(s.dc->fills, off ? 0 : 1) << off;
    EXPECT_EQ(s.dc->lines, off ? 0 : 1) << off;
  }

  // A chart that cannot be drawn shows its frame with the empty picture.
  Scene s = MakeScene();
  Ref<_DRAW_ITEM> item = Rectangle(s, 0, 0);
  item->SetShapeType(SHAPE_TYPE_HOST_CONTROL);
  Ref<Chart> chart = Make<Chart>(nullptr, &err);
  chart->drawable = false;
  item->SetChart(chart.get());
  Draw(s, item.get());
  EXPECT_EQ(s.dc->empty_blip, 1);
  EXPECT_EQ(s.dc->fills, 1);
  EXPECT_EQ(s.dc->lines, 0);

  // A drawable one replaces the shape.
  chart->drawable = true;
  s.dc->fills = 0;
  Owned<_DRAW_Hcy> node = _DRAW_ITEM_Hcy::New(nullptr, s.viewer.get(), item.get(), 0, 0, &err);
  node->SetParent(s.page.get());
  int work = 0;
  EXPECT_EQ(node.release()->DoDraw(s.dc.get(), &work, &err), s.page.get());
  EXPECT_EQ(chart->width, 100);
  EXPECT_EQ(s.dc->fills, 0);

  // A chart whose drawer cannot be made costs its own frame, never the page; a shortage of memory
  // still ends the drawing.
  chart->fail = ERR_FAILED;
  Draw(s, item.get());
  EXPECT_EQ(s.dc->empty_blip, 2);
  EXPECT_EQ(s.dc->fills, 1);
  chart->fail = ERR_NO_MEMORY;
  node = _DRAW_ITEM_Hcy::New(nullptr, s.viewer.get(), item.get(), 0, 0, &err);
  _DRAW_Hcy* step = node.release();
  EXPECT_EQ(step->DoDraw(s.dc.get(), &work, &err), step);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  _DRAW_Hcy::DeleteHcy(step);
}

// A font engine whose characters are half an em wide at the measuring size; it keeps the sizes
// set and every glyph box drawn.
class CellFonts final : public _FontLib {
 public:
  struct Cell {
    int x, y, w, h;
    bool operator==(const Cell&) const = default;
  };
  float CharWidth(uint16_t) override { return 250.0f; }
  int SetFontStyle(const _FontStyle* style, int* err, const _CHAR_WIDTH_ALGORISM*, const void*) override {
    *err = ERR_OK;
    sizes.push_back(style->size);
    outlined = style->effects & FONT_EFFECT_OUTLINE;
    return 1;
  }
  void DrawChar(_DC*, int x, int y, int w, int h, uint16_t, int* err) override {
    *err = ERR_OK;
    cells.push_back({x, y, w, h});
  }
  std::vector<int> sizes;
  bool outlined = false;
  std::vector<Cell> cells;
};

class CellDC final : public _DC {
 public:
  _FontLib* FontLib() override { return fonts; }
  _FontLib* fonts = nullptr;
};

// WordArt cells are fractions of the path's first edges: a tall box stacks the letters in a
// centred column, a flat one stretches a row over its whole width, and a single letter in a
// square stands in a row. Each glyph's pen is its cell's top moved down by 82 % of the size.
TEST(PaintSteps, WordArtStacksTallBoxesAndStretchesRows) {
  using Cell = CellFonts::Cell;
  struct Case {
    const char* name;
    int w, h;  // the rectangle from (10, 20) clockwise
    std::u16string text;
    int size;
    std::vector<Cell> cells;
  };
  const Case cases[] = {
      // S = 500 x min(100/500, 300/2000) = 75; the column starts (100 - 75)/2 = 12.5 across.
      {"tall box stacks",
       100,
       300,
       u"ABCD",
       75,
       {{22, 81, 75, 75}, {22, 156, 75, 75}, {22, 231, 75, 75}, {22, 306, 75, 75}}},
      // S = 500 x min(400/500, 60/500) = 60; each letter takes half of the 400 wide edge.
      {"flat box stretches", 400, 60, u"AB", 60, {{10, 69, 200, 0}, {210, 69, 200, 0}}},
      // A square is not tall enough to stack: S = 500 x min(100/250, 100/500) = 100.
      {"one letter in a square", 100, 100, u"A", 100, {{10, 102, 100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s = MakeScene();
    int err = ERR_OK;
    CellFonts fonts;
    fonts.Construct(&err);
    Ref<CellDC> dc = Make<CellDC>(nullptr, &err);
    dc->fonts = &fonts;
    Ref<_MS_GEOTEXT_STYLE> text = _MS_GEOTEXT_STYLE::New(nullptr, &err);
    text->SetTextString(std::span(reinterpret_cast<const uint16_t*>(c.text.data()), c.text.size()), &err);
    Ref<_PATH> box = _PATH::New(nullptr, &err);
    box->MoveTo(0, 0, &err);
    box->LineTo(c.w, 0, &err);
    box->LineTo(c.w, c.h, &err);
    box->LineTo(0, c.h, &err);
    box->Close(&err);
    Ref<_DRAW_ITEM> item = Rectangle(s, 0, 0);
    ASSERT_EQ(err, ERR_OK);
    s.viewer->DrawGeoText(dc.get(), item.get(), text.get(), 10, 20, box.get(), 1, &err);
    EXPECT_EQ(err, ERR_OK);
    ASSERT_EQ(fonts.sizes.size(), 2u);
    EXPECT_EQ(fonts.sizes[0], 500) << "measured at the measuring size";
    EXPECT_EQ(fonts.sizes[1], c.size);
    EXPECT_TRUE(fonts.outlined);
    EXPECT_EQ(fonts.cells, c.cells);
  }
}

TEST(PaintSteps, WordArtNeedsFourPoints) {
  Scene s = MakeScene();
  int err = ERR_OK;
  Ref<_MS_GEOTEXT_STYLE> text = _MS_GEOTEXT_STYLE::New(nullptr, &err);
  const uint16_t units[] = {'A', 'B'};
  text->SetTextString(units, &err);
  Ref<_PATH> line = _PATH::New(nullptr, &err);
  line->MoveTo(0, 0, &err);
  line->LineTo(100, 0, &err);
  Ref<_DRAW_ITEM> item = Rectangle(s, 0, 0);
  // A two-point path spans no cell: nothing is drawn and nothing is read past its end.
  s.viewer->DrawGeoText(s.dc.get(), item.get(), text.get(), 0, 0, line.get(), 0, &err);
  EXPECT_EQ(err, ERR_OK);
  int x = -1, y = -1;
  _MS_VIEWER::getXY(line.get(), &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace zq
