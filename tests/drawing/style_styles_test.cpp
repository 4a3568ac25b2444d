// Line, fill, text and anchor styles, and hyperlink data.
#include <gtest/gtest.h>

#include "drawing/style/client_anchor.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/hatch_patterns.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "graphics/colour/shade_palette.h"
#include "model_fixture.h"
#include "support/officeart_builder.h"

namespace zq {
namespace {

using testing_support::OfficeArtBuilder;
using testing_support::RecordingDC;
using testing_support::TestViewer;

// Holds the viewer and recording DC that a test draws with. The error code of their creation is
// dropped, so a test keeps its own err. Tests that compare recorded state per case build a new Env
// inside the loop, so nothing carries over.
struct Env {
  Ref<TestViewer> viewer;
  Ref<RecordingDC> dc;
  Env() {
    int err = ERR_OK;
    viewer = TestViewer::New(&err);
    dc = Make<RecordingDC>(nullptr, &err);
  }
};

TEST(StyleLine, NullLinesOpacityAndDashes) {
  Env env;
  int err = ERR_OK;
  Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(nullptr, env.viewer.get(), &err);
  EXPECT_FALSE(line->IsNull(env.viewer.get()));
  line->opacity = 0;
  EXPECT_TRUE(line->IsNull(env.viewer.get()));
  Ref<_SHADE_FILL_STYLE> gradient = _SHADE_FILL_STYLE::New(nullptr, &err);
  // The opacity is still 0 at this point, so the gradient alone makes the line count as visible
  // again.
  line->Set_GradientFill(gradient.get());
  EXPECT_FALSE(line->IsNull(env.viewer.get()));

  // Opacities outside 0..1 are clamped.
  EXPECT_EQ(OpacityToTransparency(0x20000), 0);
  EXPECT_EQ(OpacityToTransparency(-5), 255);
  // The result runs the other way from the opacity, on a scale of 0 to 255. Half of 255 is 127.5
  // and 127 is expected, so the fraction is dropped.
  EXPECT_EQ(OpacityToTransparency(0x8000), 127);

  Ref<_MS_LINE_STYLE> dashed = _MS_LINE_STYLE::New(nullptr, env.viewer.get(), &err);
  dashed->dashing = 2;
  dashed->compound = 1;
  dashed->width = 12700 * 2;  // 16 document units
  dashed->SetLineStyle(env.dc.get(), env.viewer.get(), 0, &err);
  _DC_LINE_STYLE* dc_line = env.dc->DCLineStyle();
  // The style's compound number is not passed on unchanged: 1 in the style arrives as 0 on the DC.
  EXPECT_EQ(dc_line->compound, 0);
  ASSERT_EQ(dc_line->DashingCount(), 2);
  // Dash lengths follow the line width, so with a width of 16 units the second entry is 2 * 16 =
  // 32.
  EXPECT_EQ(dc_line->DashingAt(1), 32);
}

TEST(StyleLine, MasterFillsOnlyWhatIsUnset) {
  Env env;
  int err = ERR_OK;
  Ref<_MS_LINE_STYLE> own = _MS_LINE_STYLE::New(nullptr, env.viewer.get(), &err);
  Ref<_MS_LINE_STYLE> master = _MS_LINE_STYLE::New(nullptr, env.viewer.get(), &err);
  // The mask records which fields a style sets itself. Without its bit, a field counts as unset
  // and the master may overwrite it, whatever value it holds.
  own->colour = 0x11, own->mask = LINE_MASK_COLOR;
  master->colour = 0x22, master->width = 999, master->mask = LINE_MASK_COLOR | LINE_MASK_WIDTH;
  own->UpdateMasterStyle(master.get());
  EXPECT_EQ(own->colour, 0x11);
  EXPECT_EQ(own->width, 999);
  // Merging sets the bit along with the value, so the inherited width now counts as set in this
  // style.
  EXPECT_TRUE(own->mask & LINE_MASK_WIDTH);
}

TEST(StyleFill, NullFillsAndPresetPatterns) {
  Env env;
  int err = ERR_OK;
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(nullptr, &err);
  EXPECT_FALSE(fill->IsNull(env.viewer.get()));
  fill->booleans = 0;
  EXPECT_TRUE(fill->IsNull(env.viewer.get()));
  // The high half of the word says which bits of the low half are in use, so 0x0012 has to appear
  // in both halves for the fill to be on.
  fill->booleans = 0x00120012;
  fill->fill_type = FILL_PRESET_PATTERN;
  fill->back_colour = 0x0000AA;
  fill->pattern = 0;
  fill->SetFillPalette(env.dc.get(), env.viewer.get(), 1, &err, nullptr);
  // Pattern 0 has no hatch: the fill is painted in the back colour.
  EXPECT_EQ(env.dc->last_colour, 0x0000AA);
  fill->pattern = 1005;
  // The booleans still switch the fill on, so it is the pattern number 1005 that makes it null.
  EXPECT_TRUE(fill->IsNull(env.viewer.get()));
  fill->pattern = 3;
  fill->SetFillPalette(env.dc.get(), env.viewer.get(), 1, &err, nullptr);
  // The DC gets its own hatch number, not the pattern number of the style: 3 arrives as 804.
  EXPECT_EQ(env.dc->hatch, 804);
  // Pattern 2: cells (1, 1) and (5, 5) of an 8 x 8 grid.
  const FillPattern p = FillPatternOf(2);
  int set = 0;
  // Cells hold 0 or 1, so the sum counts the set ones. A count of 2 together with the two
  // positions checked below proves that the other 62 are clear.
  for (int i = 0; i < 64; ++i) set += p.cells[i];
  EXPECT_EQ(set, 2);
  EXPECT_EQ(p.cells[1 * 8 + 1], 1);
  EXPECT_EQ(p.cells[5 * 8 + 5], 1);
  EXPECT_EQ(FillPatternOf(63).width, 0);  // drawn solid
}

// Pattern bitmaps: four-cell rows as binary digits, eight-cell rows as hexadecimal with column 0
// the high bit, several numbers sharing one bitmap, and numbers outside the table drawn solid.
TEST(StyleFill, PatternNumbersFindTheirBitmaps) {
  // One pattern number with its expected bitmap. For 1002, which is 8 wide, the cells are 0 * 8 +
  // 5 = 5 and 2 * 8 + 1 = 17; for 1109 they are columns 1 and 3 of the four rows.
  struct Case {
    int number, width, height;
    std::vector<int> set;  // the cells in the fore colour, as row * width + column
  } cases[] = {
      {3, 8, 4, {0 * 8 + 4, 2 * 8 + 0}},
      {40, 4, 4, {0 * 4 + 3, 2 * 4 + 1}},
      {1109, 4, 4, {1, 3, 5, 7, 9, 11, 13, 15}},
      {1002, 8, 4, {0 * 8 + 5, 2 * 8 + 1}},
      {1101, 8, 8, {2 * 8 + 0, 2 * 8 + 4, 3 * 8 + 1, 3 * 8 + 5, 4 * 8 + 2, 4 * 8 + 6, 5 * 8 + 3, 5 * 8 + 7}},
  };
  for (const Case& c : cases) {
    const FillPattern p = FillPatternOf(c.number);
    // The size is asserted before the scan because it bounds the loop over the cells. A failed
    // assertion also ends the test, so later cases do not run.
    ASSERT_EQ(p.width, c.width) << c.number;
    ASSERT_EQ(p.height, c.height) << c.number;
    // Indices are gathered in rising order and compared as a vector, so the lists in the table
    // must be written in rising order too.
    std::vector<int> set;
    for (int i = 0; i < p.width * p.height; ++i)
      if (p.cells[i]) set.push_back(i);
    EXPECT_EQ(set, c.set) << c.number;
  }
  // 60, 61 and 62 share one bitmap: all cells but (3, 7) and (7, 3).
  for (int number : {60, 61, 62}) {
    const FillPattern p = FillPatternOf(number);
    ASSERT_EQ(p.width, 8) << number;
    int clear = 0;
    // The negation turns a clear cell into 1, so this counts the gaps instead of the set cells.
    for (int i = 0; i < 64; ++i) clear += !p.cells[i];
    EXPECT_EQ(clear, 2) << number;
    EXPECT_EQ(p.cells[3 * 8 + 7], 0) << number;
    EXPECT_EQ(p.cells[7 * 8 + 3], 0) << number;
  }
  // 28 and 34 lie between 3 and 40, and 1005 and 1100 between 1002 and 1101, which all have
  // bitmaps. The numbering has gaps, so a check of the lowest and highest number would not be
  // enough.
  for (int number : {-2, 1, 28, 34, 63, 1000, 1005, 1100, 1129})
    EXPECT_EQ(FillPatternOf(number).width, 0) << number;
}

TEST(StyleFill, MissingPicturesMakeThePageWaitButNoPictureDoesNot) {
  Env env;
  int err = ERR_OK;
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(nullptr, &err);
  fill->fill_type = FILL_PICTURE;
  fill->blip = -1;  // the Open XML readers' "no picture"
  fill->SetFillPalette(env.dc.get(), env.viewer.get(), 1, &err, nullptr);
  // A blip of -1 is recorded as an empty picture and is finished with. The DC is shared with the
  // second half of the test, so this state has to be checked before a missing picture marks the
  // DC.
  EXPECT_EQ(env.dc->empty_blip, 1);
  EXPECT_FALSE(env.dc->HasImageUndrawed());
  // This number does name a picture, but the viewer has none to give, so the DC must remember that
  // something is still to be drawn.
  fill->blip = 0x0F000003;
  fill->SetFillPalette(env.dc.get(), env.viewer.get(), 1, &err, nullptr);
  EXPECT_TRUE(env.dc->HasImageUndrawed());
}

TEST(StyleFill, BackgroundFillOfTheBackgroundItselfDoesNotRecurse) {
  // Stands for a page background that is painted with the very fill that asks for the background.
  // The path is fill, DC, this class, then the same fill again, which would go round without end
  // if the fill did not notice its second entry.
  class Background final : public _BACKGROUND_FILL {
   public:
    void SetFillPalette(_DC* dc, _VIEWER* viewer, int kind, int* err) override {
      ++calls;
      fill->SetFillPalette(dc, viewer, kind, err, nullptr);
    }
    // Not owned; the Ref in the test keeps the style alive while the background uses it.
    _MS_FILL_STYLE* fill = nullptr;
    int calls = 0;
  };
  Env env;
  int err = ERR_OK;
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(nullptr, &err);
  fill->fill_type = FILL_BACKGROUND;
  fill->colour = 0x00CC00;
  Background background;
  background.fill = fill.get();
  env.dc->SetBackgroundFillStyle(&background, 0, 0, 10, 10);
  fill->SetFillPalette(env.dc.get(), env.viewer.get(), 1, &err, nullptr);
  EXPECT_EQ(err, ERR_OK);
  // One call shows that the second entry into the fill did not ask the background again. It falls
  // back to the fill's own colour, 0x00CC00.
  EXPECT_EQ(background.calls, 1);
  EXPECT_EQ(env.dc->last_colour, 0x00CC00);
}

TEST(StyleFill, ShadeColoursAndMasters) {
  Env env;
  int err = ERR_OK;
  // Builds stored shade colours: six header bytes, then pairs of colour and position. The header
  // stays zero, so the number of stops follows from the length: three pairs are 24 bytes, at 8
  // bytes a stop.
  auto array = [](std::vector<int32_t> pairs) {
    std::vector<uint8_t> bytes(6, 0);
    std::vector<uint8_t> body = OfficeArtBuilder::Ints(pairs);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
  };
  Ref<_MS_FILL_STYLE> rising = _MS_FILL_STYLE::New(nullptr, &err);
  rising->NewFillShadeColors(array({1, 0, 2, 0x8000, 3, 0x10000}), &err);
  EXPECT_EQ(rising->ShadeColorCount(), 3);
  Ref<_MS_FILL_STYLE> falling = _MS_FILL_STYLE::New(nullptr, &err);
  // Two stops at the same position leave no list at all, not a shortened one. AddColor, used
  // further down, does accept equal positions.
  falling->NewFillShadeColors(array({1, 0x8000, 2, 0x8000}), &err);
  EXPECT_EQ(falling->ShadeColorCount(), 0);

  Ref<_MS_FILL_STYLE> own = _MS_FILL_STYLE::New(nullptr, &err), master = _MS_FILL_STYLE::New(nullptr, &err);
  own->colour = 1, own->mask = FILL_MASK_COLOR;
  master->colour = 2, master->opacity = 0x8000, master->mask = FILL_MASK_COLOR | FILL_MASK_OPACITY;
  own->UpdateMasterStyle(master.get(), &err);
  EXPECT_EQ(own->colour, 1);
  EXPECT_EQ(own->opacity, 0x8000);

  // Gradient stops of equal position keep their order.
  Ref<_SHADE_FILL_STYLE> shade = _SHADE_FILL_STYLE::New(nullptr, &err);
  shade->AddColor(100, 0xA, 0x10000, &err);
  shade->AddColor(0, 0xB, 0x10000, &err);
  // The opacity 0x30000 is above the full value 0x10000 and is clamped to it. The position equals
  // that of 0xA, so this stop goes behind it, giving 0xB, 0xA, 0xC.
  shade->AddColor(100, 0xC, 0x30000, &err);
  ASSERT_EQ(shade->StopCount(), 3);
  EXPECT_EQ(shade->StopAt(0).colour, 0xB);
  EXPECT_EQ(shade->StopAt(1).colour, 0xA);
  EXPECT_EQ(shade->StopAt(2).colour, 0xC);
  EXPECT_EQ(shade->StopAt(2).opacity, 0x10000);
}

// A gradient of Open XML as the shape draws it: red at its first stop, blue at its last, over a
// 100 x 100 box. Positions t run from 0 (first stop) to 10000 (last stop).
TEST(StyleFill, GradientsTakeTheirFocusAndEllipseModeFromTheStyle) {
  // Colours keep red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
  constexpr int kRed = 0x0000FF, kBlue = 0xFF0000, kHalf = 0x8000;
  struct Case {
    const char* what;
    // The focus is a fraction of the box in units of 1/65536: 0x8000 is the middle, 50, and -52428
    // is about -0.8, which puts the focus at -80, above the box.
    int kind, focus_x, focus_y;
    // Mode 0 measures as a rectangle and 1 as a circle, while 2 goes by the shape type. From the
    // middle, (25, 25) is 25 away on both axes: the rectangle gives 25 / 50, or 5000, and the
    // circle 35.35 / 50, or 7070.
    char focus, mode;
    int shape_type, x, y, t;
  } cases[] = {
      // From the centre: the first stop sits in the middle and the last on the edges.
      {"centre, rectangle: middle", 6, kHalf, kHalf, 100, 0, 1, 50, 50, 0},
      {"centre, rectangle: corner", 6, kHalf, kHalf, 100, 0, 1, 0, 0, 10000},
      {"centre, rectangle: folded", 6, kHalf, kHalf, 100, 0, 1, 25, 25, 5000},
      {"centre, circle: middle", 6, kHalf, kHalf, 100, 1, 1, 50, 50, 0},
      {"centre, circle: diagonal", 6, kHalf, kHalf, 100, 1, 1, 25, 25, 7070},
      {"centre, by shape: ellipse", 6, kHalf, kHalf, 100, 2, 3, 25, 25, 7070},
      {"centre, by shape: rectangle", 6, kHalf, kHalf, 100, 2, 1, 25, 25, 5000},
      // A circle from a focus above the box (fill-to rectangle 50000, -80000, ...).
      {"focus above, circle", 5, kHalf, -52428, 0, 1, 1, 50, 0, 8000},
      {"focus above, rectangle", 5, kHalf, -52428, 0, 0, 1, 50, 0, 5000},
  };
  for (const Case& c : cases) {
    Env env;
    int err = ERR_OK;
    Ref<_SHADE_FILL_STYLE> shade = _SHADE_FILL_STYLE::New(nullptr, &err);
    shade->kind = c.kind;
    shade->focus_x = c.focus_x, shade->focus_y = c.focus_y;
    shade->focus_flag = c.focus;
    shade->ellipse_mode = c.mode;
    shade->AddColor(0, kRed, 0x10000, &err);
    shade->AddColor(0x10000, kBlue, 0x10000, &err);
    shade->SetFillPalette(env.dc.get(), env.viewer.get(), c.shape_type, &err, nullptr);
    ASSERT_EQ(err, ERR_OK) << c.what;
    // The type has to be settled before the static_cast below, which checks nothing at run time.
    ASSERT_TRUE(env.dc->palette && env.dc->palette->Type() == PALETTE_SHADE2) << c.what;
    auto* source = static_cast<_ShadePalette2*>(env.dc->palette.get());
    EXPECT_EQ(env.dc->last_transparency, 0);
    // Three corners of the box, (0, 0), (100, 0) and (0, 100), map drawing points onto the
    // gradient. They are given before Init and GetShade, since the expected positions depend on
    // them.
    source->SetDrawXYHint(0, 0, 100, 0, 0, 100);
    source->Init(0);
    EXPECT_EQ(source->GetShade(c.x, c.y), c.t) << c.what;
    EXPECT_EQ(source->TableColor(0), kRed) << c.what;
    // Entry 1023 is the far end of the colour table, where the last stop's colour must be reached
    // exactly.
    EXPECT_EQ(source->TableColor(1023), kBlue) << c.what;
  }
}

// Fewer than two stops make no list: the gradient runs from white to black.
TEST(StyleFill, GradientsOfFewerThanTwoStopsRunFromWhiteToBlack) {
  for (int stops = 0; stops < 2; ++stops) {
    Env env;
    int err = ERR_OK;
    Ref<_SHADE_FILL_STYLE> shade = _SHADE_FILL_STYLE::New(nullptr, &err);
    shade->kind = 4;
    // The single stop is red and sits in the middle. Neither its colour nor its position may show
    // in the result.
    if (stops) shade->AddColor(0x8000, 0x0000FF, 0x10000, &err);
    shade->SetFillPalette(env.dc.get(), env.viewer.get(), 1, &err, nullptr);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(env.dc->null_palette, 0) << stops;
    ASSERT_TRUE(env.dc->palette) << stops;
    auto* source = static_cast<_ShadePalette2*>(env.dc->palette.get());
    // The table is read here without a drawing hint or Init, so SetFillPalette must already have
    // filled it.
    EXPECT_EQ(source->TableColor(0), 0xFFFFFF) << stops;
    EXPECT_EQ(source->TableColor(1023), 0) << stops;
    EXPECT_EQ(source->TableOpacity(1023), 255) << stops;
  }
}

// A line's gradient is built by the same service: its own ellipse mode decides over the line's
// plain default, and the line's transparency is kept.
TEST(StyleLine, GradientLinesFollowTheirStyle) {
  Env env;
  int err = ERR_OK;
  Ref<_SHADE_FILL_STYLE> shade = _SHADE_FILL_STYLE::New(nullptr, &err);
  shade->kind = 6;
  shade->focus_x = shade->focus_y = 0x8000;
  shade->focus_flag = 100;
  shade->ellipse_mode = 1;
  shade->AddColor(0, 0x0000FF, 0x10000, &err);
  shade->AddColor(0x10000, 0xFF0000, 0x8000, &err);
  Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(nullptr, env.viewer.get(), &err);
  line->opacity = 0x8000;
  line->Set_GradientFill(shade.get());
  line->SetLinePalette(env.dc.get(), env.viewer.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_TRUE(env.dc->palette);
  // The line's opacity goes to the DC as a transparency, apart from the opacities of the stops,
  // which stay in the palette's table.
  EXPECT_EQ(env.dc->last_transparency, line->LineOpacity());
  auto* source = static_cast<_ShadePalette2*>(env.dc->palette.get());
  source->SetDrawXYHint(0, 0, 100, 0, 0, 100);
  source->Init(0);
  EXPECT_EQ(source->GetShade(25, 25), 7070);  // a circle from the middle
  // The last stop's 0x8000 becomes 127. The line's own half opacity is not multiplied in, which
  // would give about 63.
  EXPECT_EQ(source->TableOpacity(1023), 127);
}

TEST(StyleText, AnchorsFlowsScalesAndFit) {
  int err = ERR_OK;
  Ref<_MS_TEXT_STYLE> text = _MS_TEXT_STYLE::New(nullptr, nullptr, &err);
  // The entry at index n is the alignment expected for anchor n. Anchors 3 to 5 repeat 0 to 2, 6
  // to 9 alternate between 0 and 2, and 10 gives 0.
  const int vertical[] = {0, 1, 2, 0, 1, 2, 0, 2, 0, 2, 0};
  for (int anchor = 0; anchor <= 10; ++anchor) {
    text->anchor = anchor;
    EXPECT_EQ(text->Aligment(), vertical[anchor]) << anchor;
  }
  // Pairs of flow and expected type. Several flows share a type, and 7 gives the same type as flow
  // 0.
  const int flows[][2] = {{0, 1}, {1, 5}, {2, 2}, {5, 2}, {100, 3}, {101, 2}, {102, 4}, {7, 1}};
  for (const auto& f : flows) {
    text->flow = f[0];
    EXPECT_EQ(text->CharWidthAlgorismType(), f[1]) << f[0];
  }
  EXPECT_EQ(text->FontScale(200), 200);
  text->font_scale = 50000;
  // The scale counts thousandths of a percent, so 50000 is one half and 200 becomes 100. Before it
  // was set, the size came back unchanged.
  EXPECT_EQ(text->FontScale(200), 100);
  // A size that scales to a whole number keeps it (single precision would give 5372).
  text->font_scale = 99500;
  EXPECT_EQ(text->FontScale(5400), 5373);
  text->booleans = 0x00020002;
  EXPECT_TRUE(text->IsFitTextToShape());
  // The value bit is still set, but its partner in the high half is gone, so the flag counts as
  // not given.
  text->booleans = 0x00000002;
  EXPECT_FALSE(text->IsFitTextToShape());

  // The next text box's shape comes from the viewer by name and is not written into the style.
  Env env;
  Ref<_STRING> name = _STRING::New(nullptr, reinterpret_cast<const uint8_t*>("Box 2"), 0, 5, 1, &err);
  text->SetNextTxbox(name.get());
  EXPECT_EQ(text->NextShapeId(env.viewer.get()), 0);
  env.viewer->named_shape = 42;
  // The name is looked up again on this call: the earlier answer of 0 was not kept, so a shape
  // that turns up later is still found.
  EXPECT_EQ(text->NextShapeId(env.viewer.get()), 42);
  EXPECT_EQ(text->next_shape, 0);
}

TEST(StyleAnchors, CellRowsAreUnsignedAndSlideAnchorsByLength) {
  int err = ERR_OK;
  std::vector<uint8_t> cell;
  OfficeArtBuilder::PutU16(cell, 3);
  // After the flags come eight 16-bit values; the rows are the third and the seventh. Read as
  // signed, 40000 would become -25536.
  for (uint16_t v : {1, 0, 40000, 5, 2, 0, 50000, 7}) OfficeArtBuilder::PutU16(cell, v);
  Ref<_XLS_CLIENT_ANCHOR> anchor = _XLS_CLIENT_ANCHOR::Read(nullptr, cell, &err);
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->first_row, 40000);
  EXPECT_EQ(anchor->last_row, 50000);
  EXPECT_EQ(anchor->move_with_cells, 1);
  EXPECT_EQ(anchor->size_with_cells, 1);
  EXPECT_EQ(anchor->flags, _XLS_CLIENT_ANCHOR::kFromRecord);

  // The record's length decides the width of its fields: 8 bytes hold four 16-bit values and 16
  // bytes four 32-bit ones. The top comes first and the bottom last in both.
  Ref<_PPT_CLIENT_ANCHOR> narrow =
      _PPT_CLIENT_ANCHOR::Read(nullptr, std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 4, 0}, &err);
  EXPECT_EQ(narrow->top, 1);
  EXPECT_EQ(narrow->bottom, 4);
  Ref<_PPT_CLIENT_ANCHOR> wide =
      _PPT_CLIENT_ANCHOR::Read(nullptr, OfficeArtBuilder::Ints({70000, 2, 3, 90000}), &err);
  EXPECT_EQ(wide->top, 70000);
  EXPECT_EQ(wide->bottom, 90000);
  // Four bytes fit neither layout, so the read has to report corrupt data.
  _PPT_CLIENT_ANCHOR::Read(nullptr, std::vector<uint8_t>(4), &err);
  EXPECT_EQ(err, ERR_CORRUPT);
}

// The start shared by the link records: 20 bytes, then the flags, which decide what fields follow.
// Callers append those fields in stored order.
std::vector<uint8_t> LinkHeader(uint32_t flags) {
  std::vector<uint8_t> data(20, 0);
  OfficeArtBuilder::PutU32(data, flags);
  return data;
}

TEST(StyleHyperlink, TargetsFromStoredData) {
  Env env;
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    int kind;
    const char* target;
  };
  std::vector<Case> cases;
  {
    std::vector<uint8_t> d = LinkHeader(0x01);
    // These four bytes start a 16-byte identifier and are enough to recognise the moniker, as the
    // other twelve are left zero.
    const uint8_t url[] = {0xE0, 0xC9, 0xEA, 0x79};
    d.insert(d.end(), std::begin(url), std::end(url));
    d.resize(d.size() + 12, 0);
    std::vector<uint8_t> text = OfficeArtBuilder::Utf16("Http://x");
    // The length of a URL moniker counts bytes, unlike the moniker stored as text in the next
    // case. The target keeps its capital H although the scheme is matched without regard to case.
    OfficeArtBuilder::PutU32(d, static_cast<uint32_t>(text.size()));
    d.insert(d.end(), text.begin(), text.end());
    cases.push_back({"url moniker", d, HLINK_TARGET_HTTP, "Http://x"});
  }
  {
    std::vector<uint8_t> d = LinkHeader(0x01 | 0x100);
    // This length counts characters: ten for the address and one for the terminator.
    OfficeArtBuilder::PutU32(d, 11);
    std::vector<uint8_t> text = OfficeArtBuilder::Utf16("mailto:a@b");
    d.insert(d.end(), text.begin(), text.end());
    cases.push_back({"moniker as text", d, HLINK_TARGET_MAILTO, "mailto:a@b"});
  }
  {
    std::vector<uint8_t> d = LinkHeader(0x01 | 0x10);
    OfficeArtBuilder::PutU32(d, 0x10000);  // display name longer than any real one
    d.resize(d.size() + 64, 'a');
    cases.push_back({"display name too long", d, HLINK_TARGET_NONE, nullptr});
  }
  // A file moniker: the 8-bit path "a.d", then the extension block with the path "b.doc" in
  // UTF-16, of which `cut` bytes are missing at the end.
  auto file_moniker = [](bool unicode, size_t cut) {
    std::vector<uint8_t> d = LinkHeader(0x01);
    OfficeArtBuilder::PutU32(d, 0x303);
    d.resize(d.size() + 12 + 2, 0);
    OfficeArtBuilder::PutU32(d, 4);
    d.insert(d.end(), {'a', '.', 'd', 0});
    std::vector<uint8_t> wide = OfficeArtBuilder::Utf16("b.doc", false);
    d.resize(d.size() + 24, 0);
    // The size covers the path's 10 bytes plus its 4-byte length and the 2 bytes after that, 16 in
    // all. Zero means no such path; the bytes still follow here, and the reader must ignore them
    // and use the 8-bit path.
    OfficeArtBuilder::PutU32(d, unicode ? static_cast<uint32_t>(wide.size() + 6) : 0);
    OfficeArtBuilder::PutU32(d, static_cast<uint32_t>(wide.size()));
    d.resize(d.size() + 2, 0);
    d.insert(d.end(), wide.begin(), wide.end());
    d.resize(d.size() - cut);
    return d;
  };
  cases.push_back({"file moniker with a unicode path", file_moniker(true, 0), HLINK_TARGET_FILE, "b.doc"});
  cases.push_back({"file moniker without a unicode path", file_moniker(false, 0), HLINK_TARGET_FILE, "a.d"});
  // Cutting 2 bytes leaves 8 of the 10 announced. The link then has no target, and the reader does
  // not go back to the 8-bit path.
  cases.push_back({"unicode path running past the data", file_moniker(true, 2), HLINK_TARGET_NONE, nullptr});
  // What follows the 8-bit path is 24 + 4 + 4 + 2 + 10 = 44 bytes. Cutting 24 leaves 20, so the
  // data ends before the size field.
  cases.push_back(
      {"file moniker without its extension block", file_moniker(false, 24), HLINK_TARGET_NONE, nullptr});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int err = ERR_OK;
    Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
    link->Reading(env.viewer.get(), c.data, &err);
    // Broken link data is not an error for the caller: the cut-off cases also leave err at ERR_OK
    // and show up as a link without a target.
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(link->Kind(), c.kind);
    if (!c.target) {
      EXPECT_EQ(link->Target(), nullptr);
      continue;
    }
    ASSERT_NE(link->Target(), nullptr);
    std::string text;
    for (int i = 0; i < link->Target()->Length(); ++i) text += static_cast<char>(link->Target()->GetAt(i));
    EXPECT_EQ(text, c.target);
  }
  int err = ERR_OK;
  Ref<_STRING> action =
      _STRING::New(nullptr, reinterpret_cast<const uint8_t*>("ppaction://next"), 0, 15, 1, &err);
  EXPECT_EQ(_MS_Hyperlink::Classify(action.get()), HLINK_TARGET_LOCATION);
}

}  // namespace
}  // namespace zq
