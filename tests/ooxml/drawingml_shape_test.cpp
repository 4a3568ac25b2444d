/*
 * Checks how shape properties and style references written in DrawingML end up on a drawing item:
 * its preset or free-form geometry, fill, outline, placement and text body settings. ReadShape
 * drives most tests by reading the properties into a new item and then, if given, the style into
 * the same item, so that style references meet what the explicit properties left behind. The
 * geometry tests compare the adjust values converted from preset guides and the points of custom
 * paths. The last test feeds extreme numbers through the same route and asks only that a usable
 * shape comes out.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drawing/style/shape_styles.h"
#include "drawingml_fixture.h"
#include "ooxml/drawingml/shape_properties.h"

namespace zq {
namespace {

using testing::Rgb;

// What Adjust returns for a slot that nothing has set. It differs from 0, which is a real adjust
// value.
constexpr int kNotSet = c_AdjNotSet;

// The viewer travels with the item because later checks such as IsNull need it. It is declared
// first and therefore destroyed after the item.
struct Shape {
  Ref<testing::TestViewer> viewer;
  Ref<_DRAW_ITEM> item;
  int font_colour = 0;
};

// Reads `<wps:spPr>` then an optional `<wps:style>` into a new shape, which may start with a
// fill of its own that the properties do not touch.
Shape ReadShape(const std::string& props, const std::string& style = "", int type = VIEWER_TYPE_DOCX,
                bool with_fill = false, bool with_line = false) {
  Shape s;
  int err = 0;
  s.viewer = testing::TestViewer::New(&err, type);
  s.item = _DRAW_ITEM::New(nullptr, &err);
  // The item's own fill and line are set before reading, so the handler meets them as a shape that
  // already has a style.
  if (with_fill) s.item->SetFillStyle(_MS_FILL_STYLE::New(nullptr, &err).get());
  if (with_line) s.item->SetLineStyle(_MS_LINE_STYLE::New(nullptr, s.viewer.get(), &err).get());
  Ref<_A_ShapePrty_Hcy> prty = _A_ShapePrty_Hcy::New(nullptr, s.viewer.get(), &err);
  // EXPECT rather than ASSERT, since this function returns a value. A failed read is reported and
  // the half-read shape is still returned.
  EXPECT_EQ(testing::ReadFragment("<wps:spPr>" + props + "</wps:spPr>",
                                  [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
                                    prty->Begin(s.item.get(), tag, e);
                                    return prty.get();
                                  }),
            0);
  // The style must be read after the properties. Its references only fill in what the properties
  // left open, so the other order would test a different rule.
  if (!style.empty()) {
    Ref<_A_ShapeStyle_Hcy> st = _A_ShapeStyle_Hcy::New(nullptr, s.viewer.get(), &err);
    EXPECT_EQ(testing::ReadFragment("<wps:style>" + style + "</wps:style>",
                                    [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
                                      st->Begin(s.item.get(), tag, e);
                                      return st.get();
                                    }),
              0);
    // The font colour is held by the style handler and not by the item, so it is copied out before
    // the handler goes.
    s.font_colour = st->FontColour();
  }
  return s;
}

// Gives null both for no fill and for a fill of another type, such as one from the theme. The type
// is checked before the cast, so callers must test the result before using it.
_MS_FILL_STYLE* MsFill(const Shape& s) {
  _FILL_STYLE* f = s.item->FillStyle();
  return f && f->Type() == FILL_STYLE_MS ? static_cast<_MS_FILL_STYLE*>(f) : nullptr;
}

TEST(DrawingMLShape, DefaultFillAndNoFill) {
  const char* red = R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)";
  // A line preset without fill: none.
  Shape line = ReadShape(R"(<a:prstGeom prst="line"/>)");
  EXPECT_EQ(line.item->shape_type, 20);
  // Either form counts as no fill: no style at all, or a style that draws nothing.
  EXPECT_TRUE(!line.item->FillStyle() || line.item->FillStyle()->IsNull(line.viewer.get()));
  // noFill after solidFill is ignored; solidFill after noFill is applied.
  Shape solid_then_none = ReadShape(std::string(red) + "<a:noFill/>");
  ASSERT_TRUE(MsFill(solid_then_none));
  EXPECT_EQ(MsFill(solid_then_none)->colour, Rgb(255, 0, 0));
  // The colour alone would not show that the noFill was ignored, because a fill can hold a colour
  // and still be null.
  EXPECT_FALSE(MsFill(solid_then_none)->IsNull(solid_then_none.viewer.get()));
  Shape none_then_solid = ReadShape(std::string("<a:noFill/>") + red);
  ASSERT_TRUE(MsFill(none_then_solid));
  EXPECT_EQ(MsFill(none_then_solid)->colour, Rgb(255, 0, 0));
  EXPECT_FALSE(MsFill(none_then_solid)->IsNull(none_then_solid.viewer.get()));
  // An empty fill element sets nothing.
  Shape empty = ReadShape(R"(<a:prstGeom prst="rect"/><a:solidFill/>)");
  // The item is left without any fill style, not with a null one, so a style reference could still
  // supply a fill.
  EXPECT_FALSE(empty.item->FillStyle());
  // A preset named wrongly or not at all is a filled rectangle; a shape's own fill stays.
  for (const char* geometry : {R"(<a:prstGeom/>)", R"(<a:prstGeom prst="Rect"/>)"}) {
    Shape unnamed = ReadShape(geometry, "", VIEWER_TYPE_DOCX, true);
    // A missing name and an unknown one both fall back to shape type 1.
    EXPECT_EQ(unnamed.item->shape_type, 1) << geometry;
    ASSERT_TRUE(MsFill(unnamed)) << geometry;
    EXPECT_FALSE(MsFill(unnamed)->IsNull(unnamed.viewer.get())) << geometry;
  }
}

TEST(DrawingMLShape, StyleReferencesUnderExplicitProperties) {
  // These references are shared by most shapes below, so the results differ only by what the
  // explicit properties say.
  const char* refs = R"(<a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef>)"
                     R"(<a:fillRef idx="3"><a:schemeClr val="accent2"/></a:fillRef>)"
                     R"(<a:effectRef idx="0"/><a:fontRef idx="minor"><a:prstClr val="white"/></a:fontRef>)";
  Shape themed = ReadShape(R"(<a:prstGeom prst="rect"/>)", refs);
  ASSERT_TRUE(themed.item->FillStyle());
  ASSERT_EQ(themed.item->FillStyle()->Type(), FILL_STYLE_THEME);
  auto* fill = static_cast<_STYLE_COLOR_FillStyle*>(themed.item->FillStyle());
  // The idx of a reference counts from 1 and the stored index from 0, so fillRef 3 gives 2 and
  // lnRef 2 gives 1.
  EXPECT_EQ(fill->theme_index, 2);
  // The scheme colour is kept as a token, as accent2 has not been resolved: the viewer has no
  // theme here.
  EXPECT_EQ(fill->style_colour, 0x08000005);
  EXPECT_EQ(themed.font_colour, 0xFFFFFF);
  ASSERT_EQ(themed.item->LineStyle()->Type(), LINE_STYLE_COLOR);

  // An explicit fill stays; an outline giving only its width is drawn over the theme line.
  Shape explicit_fill =
      ReadShape(R"(<a:prstGeom prst="rect"/><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)"
                R"(<a:ln w="12700"/>)",
                refs);
  ASSERT_TRUE(MsFill(explicit_fill));
  EXPECT_EQ(MsFill(explicit_fill)->colour, Rgb(0, 255, 0));
  // An empty a:ln edits only a line the shape has: here the theme's line alone.
  ASSERT_EQ(explicit_fill.item->LineStyle()->Type(), LINE_STYLE_COLOR);
  // The width 12700 is lost here: the a:ln has no children, and at that time the shape had no line
  // to edit. The theme line came later, with the style.
  EXPECT_FALSE(static_cast<_STYLE_COLOR_LineStyle*>(explicit_fill.item->LineStyle())->UpdatedStyle());
  // A single child, the dash, is enough to make the outline count as one of its own, which is the
  // difference from the shape above.
  Shape width_only =
      ReadShape(R"(<a:prstGeom prst="rect"/><a:ln w="12700"><a:prstDash val="dash"/></a:ln>)", refs);
  ASSERT_EQ(width_only.item->LineStyle()->Type(), LINE_STYLE_COLOR);
  auto* line = static_cast<_STYLE_COLOR_LineStyle*>(width_only.item->LineStyle());
  // The explicit outline does not replace the theme line but is attached to it, so the theme index
  // and the width exist side by side.
  ASSERT_TRUE(line->UpdatedStyle());
  EXPECT_EQ(line->UpdatedStyle()->width, 12700);
  EXPECT_EQ(line->theme_index, 1);

  // A free-form without a fill element takes the theme's fill; an explicit noFill keeps none.
  Shape freeform = ReadShape(
      R"(<a:custGeom><a:pathLst><a:path w="10" h="10"><a:lnTo><a:pt x="10" y="10"/></a:lnTo></a:path></a:pathLst></a:custGeom>)",
      refs);
  // The fill type shows where the fill came from: explicit fills have the type FILL_STYLE_MS.
  ASSERT_TRUE(freeform.item->FillStyle());
  EXPECT_EQ(freeform.item->FillStyle()->Type(), FILL_STYLE_THEME);
  // The same where the shape had a fill of its own: no fill element is no "no fill", so the
  // style's fill still comes in.
  Shape own_fill = ReadShape(
      R"(<a:custGeom><a:pathLst><a:path w="10" h="10"><a:lnTo><a:pt x="10" y="10"/></a:lnTo></a:path></a:pathLst></a:custGeom>)",
      refs, VIEWER_TYPE_DOCX, true);
  ASSERT_TRUE(own_fill.item->FillStyle());
  EXPECT_EQ(own_fill.item->FillStyle()->Type(), FILL_STYLE_THEME);
  Shape told_none = ReadShape(R"(<a:prstGeom prst="rect"/><a:noFill/>)", refs);
  // An explicit noFill leaves a fill style that is null. That is what keeps the fillRef out,
  // whereas an item with no style at all would take it.
  ASSERT_TRUE(MsFill(told_none));
  EXPECT_TRUE(MsFill(told_none)->IsNull(told_none.viewer.get()));
  Shape line_ref = ReadShape(R"(<a:prstGeom prst="line"/>)", refs);
  // The line preset refuses the theme fill even though the properties never said noFill.
  EXPECT_TRUE(!line_ref.item->FillStyle() || line_ref.item->FillStyle()->Type() != FILL_STYLE_THEME);
  // idx 0 refers to nothing.
  Shape zero = ReadShape(R"(<a:prstGeom prst="rect"/>)",
                         R"(<a:fillRef idx="0"><a:srgbClr val="000000"/></a:fillRef>)");
  EXPECT_FALSE(zero.item->FillStyle());
  // The lowest int is the edge for a one-based index, because taking 1 from it would overflow. It
  // has to count as no reference, like 0.
  Shape lowest = ReadShape(R"(<a:prstGeom prst="rect"/>)",
                           R"(<a:fillRef idx="-2147483648"><a:srgbClr val="000000"/></a:fillRef>)");
  EXPECT_FALSE(lowest.item->FillStyle());
}

TEST(DrawingMLShape, PlacementOutlineAndTextBody) {
  Shape s = ReadShape(
      R"(<a:xfrm rot="5400000" flipH="1"><a:off x="10" y="20"/><a:ext cx="300" cy="400"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"/><a:ln w="25400" cap="flat" cmpd="dbl"><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill>)"
      R"(<a:round/><a:headEnd type="triangle" w="lg"/></a:ln>)");
  ASSERT_TRUE(s.item->TransformStyle());
  // Rotation is written in 60000ths of a degree: 5400000 / 60000 = 90.
  EXPECT_EQ(s.item->TransformStyle()->rotation, 90);
  EXPECT_TRUE(s.item->TransformStyle()->mirror_first);  // DrawingML mirrors before it turns
  EXPECT_TRUE(s.item->ShapeFlag(SHAPE_FLAG_FLIP_H));
  // The flips are flags on the shape, apart from the transform, and one that is not written stays
  // clear.
  EXPECT_FALSE(s.item->ShapeFlag(SHAPE_FLAG_FLIP_V));
  auto* line = static_cast<_MS_LINE_STYLE*>(s.item->LineStyle());
  ASSERT_TRUE(line && line->Type() == LINE_STYLE_MS);
  EXPECT_EQ(line->width, 25400);
  EXPECT_EQ(line->colour, Rgb(0, 0, 255));
  EXPECT_EQ(line->join, 2);
  // The head end of a DrawingML line is its start, so headEnd sets the start arrow.
  EXPECT_TRUE(line->mask & LINE_MASK_START_ARROW);

  // An empty a:ln edits the line the shape has, and only what it names; without one it adds none.
  Shape edited = ReadShape(R"(<a:ln w="12700" cmpd="tri"/>)", "", VIEWER_TYPE_DOCX, false, true);
  // The line was put on the item before reading, so even an a:ln without children has something to
  // edit.
  auto* own = static_cast<_MS_LINE_STYLE*>(edited.item->LineStyle());
  ASSERT_TRUE(own && own->Type() == LINE_STYLE_MS);
  EXPECT_EQ(own->width, 12700);
  EXPECT_EQ(own->compound, 4);
  EXPECT_EQ(own->colour, 0);  // still the default black
  // Black is also the default colour, so only the mask shows that the a:ln named none.
  EXPECT_FALSE(own->mask & LINE_MASK_COLOR);
  EXPECT_FALSE(ReadShape(R"(<a:ln w="12700"/>)").item->LineStyle());
  // Whole degrees, truncated.
  EXPECT_EQ(ReadShape(R"(<a:xfrm rot="59999"/>)").item->TransformStyle(), nullptr);  // empty: skipped
  // The a:off child makes the transform count. 59999 is just under one degree and is cut down to
  // 0, not rounded to 1. The temporary shape lives until the end of the whole expression, so the
  // pointer into it is still good.
  EXPECT_EQ(ReadShape(R"(<a:xfrm rot="59999" flipV="1"><a:off x="0" y="0"/></a:xfrm>)")
                .item->TransformStyle()
                ->rotation,
            0);

  int err = 0;
  Ref<_7_TextPrty_Hcy> body = _7_TextPrty_Hcy::New(nullptr, s.viewer.get(), &err);
  ASSERT_EQ(
      testing::ReadFragment(
          R"(<a:bodyPr lIns="91440" anchor="ctr" anchorCtr="1"><a:normAutofit fontScale="62500" lnSpcReduction="120000"/></a:bodyPr>)",
          [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
            // This handler fills a text style of its own, so it needs only the tag and no drawing
            // item.
            body->Begin(tag, e);
            return body.get();
          }),
      0);
  ASSERT_TRUE(body->TextStyle());
  EXPECT_EQ(body->TextStyle()->inset_left, 90000);
  // tIns is not written, so 45000 is the default. Insets are not stored as written either: lIns
  // 91440 comes back as 90000.
  EXPECT_EQ(body->TextStyle()->inset_top, 45000);
  // One number covers both attributes: anchor="ctr" together with anchorCtr="1" gives 4.
  EXPECT_EQ(body->TextStyle()->anchor, 4);
  EXPECT_EQ(body->TextStyle()->font_scale, 62500);
  EXPECT_EQ(body->TextStyle()->line_reduction, 120000);  // as written; the line layout bounds it
  EXPECT_TRUE(body->TextStyle()->IsFitTextToShape());
}

TEST(DrawingMLGeometry, GuidesConvertPerPresetFamily) {
  struct Case {
    const char* prst;
    // Only "val" formulas on guides named adj with a usable slot number count. A "val" without a
    // readable number sets 0, while a "pin" formula, a guide without a name and adj10 leave every
    // checked slot unset.
    const char* guides;
    // Guides that depend on the size are measured against the shorter side. For a parallelogram of
    // 200 x 100 with adj 25000, 25000 * 100 / 200 = 12500, and 12500 * 21600 / 100000 = 2700. At
    // 100 x 200 the width is the shorter side itself, so the result is 5400. A guide of 150000 on
    // a square stops at 21600.
    int cx, cy;
    // Slots need not follow the guide numbers. In rightArrow, adj2 gives slot 1 as 21600 - 10800 =
    // 10800 and adj1 gives slot 2 as (21600 - 10800) / 2 = 5400. In callout1 the order is
    // reversed, so adj4 of 2000 lands in slot 1 as 432. The pie's angle passes through unscaled.
    int out1, out2, out3;
  } cases[] = {
      {"roundRect", R"(<a:gd name="adj" fmla="val 16667"/>)", 10, 10, 3600, kNotSet, kNotSet},
      {"roundRect", R"(<a:gd name="adj" fmla="val"/><a:gd name="adj2" fmla="val x"/>)", 10, 10, 0, 0,
       kNotSet},
      {"parallelogram", R"(<a:gd name="adj" fmla="val 25000"/>)", 200, 100, 2700, kNotSet, kNotSet},
      {"parallelogram", R"(<a:gd name="adj" fmla="val 25000"/>)", 100, 200, 5400, kNotSet, kNotSet},
      {"parallelogram", R"(<a:gd name="adj" fmla="val 150000"/>)", 100, 100, 21600, kNotSet, kNotSet},
      {"rightArrow", R"(<a:gd name="adj1" fmla="val 50000"/><a:gd name="adj2" fmla="val 50000"/>)", 9, 9,
       10800, 5400, kNotSet},
      {"ribbon", "", 10, 10, 5400, 3600, kNotSet},
      {"ribbon2", "", 10, 10, 5400, 18000, kNotSet},
      {"wave", "", 10, 10, 2700, 10800, kNotSet},
      {"actionButtonHome", "", 10, 10, 0, kNotSet, kNotSet},
      {"curvedRightArrow", R"(<a:gd name="adj2" fmla="val 50000"/>)", 100, 100, 10800, 16200, kNotSet},
      {"pie", R"(<a:gd name="adj1" fmla="val 5400000"/>)", 10, 10, 5400000, kNotSet, kNotSet},
      {"rect", R"(<a:gd name="adj10" fmla="val 5"/><a:gd name="adj" fmla="pin 0 1 2"/><a:gd fmla="val 4"/>)",
       1, 1, kNotSet, kNotSet, kNotSet},
      {"callout1", R"(<a:gd name="adj1" fmla="val 1000"/><a:gd name="adj4" fmla="val 2000"/>)", 1, 1, 432,
       kNotSet, kNotSet},
  };
  for (const Case& c : cases) {
    // The size stands before the geometry, so it is known by the time the guides are scaled by it.
    const std::string xml = std::string(R"(<a:xfrm><a:ext cx=")") + std::to_string(c.cx) + R"(" cy=")" +
                            std::to_string(c.cy) + R"("/></a:xfrm><a:prstGeom prst=")" + c.prst +
                            R"("><a:avLst>)" + c.guides + "</a:avLst></a:prstGeom>";
    Shape s = ReadShape(xml);
    _GEOMETRY_STYLE* g = s.item->GeometryStyle();
    // Stops the test before a missing geometry would be used below.
    ASSERT_TRUE(g) << c.prst;
    EXPECT_EQ(g->Adjust(1), c.out1) << c.prst << " " << c.guides;
    EXPECT_EQ(g->Adjust(2), c.out2) << c.prst << " " << c.guides;
    EXPECT_EQ(g->Adjust(3), c.out3) << c.prst << " " << c.guides;
  }
}

// The remaining preset families, each with its defaults, its scaling to the aspect ratio and the
// slots it leaves unset. Inputs are adj1, adj2, ...; kNotSet leaves a guide out.
TEST(DrawingMLGeometry, EveryPresetFamilyConverts) {
  struct Case {
    // The family decides from which side a value is measured. A homePlate of 400 x 100 with adj
    // 50000 gives 50000 * 100 / 400 = 12500, then 2700, and is stored as 21600 - 2700 = 18900.
    // Stars count inwards from the centre at 10800: star24 with 37500 gives 10800 - 8100 = 2700.
    // Callout tails are offsets from the same centre and may leave the shape, so 62500 gives 10800
    // + 13500 = 24300.
    const char* prst;
    // A guide left out does not mean the same everywhere. stripedRightArrow and the arrow callouts
    // fill in defaults, downArrow leaves the slot unset, and curvedUpArrow with adj1 alone keeps
    // 25000 as written. mathPlus and teardrop pass their values through unscaled.
    std::vector<int> guides;
    // A side of 0 is counted as 1, so nothing is divided by zero. A hexagon of 100 x 0 with 60000
    // gives 60000 * 1 / 100 = 600 and then 129, and a parallelogram of 0 x 0 behaves like a square
    // and gives 5400.
    int cx, cy;
    // Limits can depend on another guide. In upArrowCallout, adj4 of 90000 is cut to 75000,
    // because the arrow head takes the default 25000; that leaves 21600 - 16200 = 5400. Fractions
    // are cut off before the subtraction: leftArrowCallout takes 14035 from 21600 and gets 7565.
    // With more than four guides, only the last four are kept, in reverse: callout2 puts adj6 in
    // slot 1 and adj3 in slot 4.
    std::array<int, 4> out;
  } cases[] = {
      {"hexagon", {60000}, 200, 100, {6480, kNotSet, kNotSet, kNotSet}},
      {"trapezoid", {60000}, 100, 100, {10800, kNotSet, kNotSet, kNotSet}},
      {"hexagon", {60000}, 100, 0, {129, kNotSet, kNotSet, kNotSet}},
      {"homePlate", {50000}, 400, 100, {18900, kNotSet, kNotSet, kNotSet}},
      {"chevron", {150000}, 100, 100, {0, kNotSet, kNotSet, kNotSet}},
      {"star5", {19098}, 10, 10, {6675, kNotSet, kNotSet, kNotSet}},
      {"star24", {37500}, 10, 10, {2700, kNotSet, kNotSet, kNotSet}},
      {"star4", {12500}, 10, 10, {8100, kNotSet, kNotSet, kNotSet}},
      {"leftArrow", {50000, 50000}, 200, 100, {5400, 5400, kNotSet, kNotSet}},
      {"leftRightArrow", {50000, 50000}, 100, 200, {10800, 5400, kNotSet, kNotSet}},
      {"upArrow", {50000, 50000}, 100, 200, {5400, 5400, kNotSet, kNotSet}},
      {"downArrow", {kNotSet, 50000}, 100, 200, {16200, kNotSet, kNotSet, kNotSet}},
      {"upDownArrow", {40000, 50000}, 100, 400, {6480, 2700, kNotSet, kNotSet}},
      {"stripedRightArrow", {}, 100, 100, {10800, 5400, kNotSet, kNotSet}},
      {"notchedRightArrow", {kNotSet, 200000}, 100, 100, {0, 5400, kNotSet, kNotSet}},
      {"leftUpArrow", {}, 10, 10, {10800, 18900, 5400, kNotSet}},
      {"bentUpArrow", {50000, 25000}, 10, 10, {10800, 21600, 5400, kNotSet}},
      {"leftArrowCallout", {}, 100, 100, {7565, 5400, 5400, 8100}},
      {"rightArrowCallout", {}, 200, 100, {14035, 5400, 18900, 8100}},
      {"downArrowCallout", {kNotSet, kNotSet, 50000}, 100, 200, {14035, 5400, 16200, 8100}},
      {"upArrowCallout", {kNotSet, kNotSet, kNotSet, 90000}, 100, 100, {5400, 5400, 5400, 8100}},
      {"leftRightArrowCallout", {kNotSet, kNotSet, kNotSet, 20000}, 100, 100, {8640, 5400, 5400, 8100}},
      {"curvedLeftArrow", {25000, 50000, 25000}, 100, 200, {16200, 20250, 5400, kNotSet}},
      {"curvedDownArrow", {25000, 50000, 25000}, 200, 100, {16200, 20250, 16200, kNotSet}},
      {"curvedUpArrow", {25000}, 100, 100, {25000, kNotSet, kNotSet, kNotSet}},
      {"ellipseRibbon", {}, 10, 10, {5400, 5400, 18360, kNotSet}},
      {"ellipseRibbon2", {}, 10, 10, {5400, 16200, 3240, kNotSet}},
      {"doubleWave", {}, 10, 10, {1350, 10800, kNotSet, kNotSet}},
      {"wedgeRectCallout", {-20833, 62500}, 10, 10, {6301, 24300, kNotSet, kNotSet}},
      {"cloudCallout", {kNotSet, 62500}, 10, 10, {kNotSet, 24300, kNotSet, kNotSet}},
      {"foldedCorner", {16667}, 10, 10, {18000, kNotSet, kNotSet, kNotSet}},
      {"foldedCorner", {80000}, 10, 10, {10800, kNotSet, kNotSet, kNotSet}},
      {"smileyFace", {4653}, 10, 10, {17520, kNotSet, kNotSet, kNotSet}},
      {"smileyFace", {-4653}, 10, 10, {15270, kNotSet, kNotSet, kNotSet}},
      {"callout2", {1000, 2000, 3000, 4000, 5000, 6000}, 10, 10, {1296, 1080, 864, 648}},
      {"callout3", {1, 2, 3, 4, 5, 6, 7, 8000}, 10, 10, {1728, 1, 1, 1}},
      {"accentBorderCallout1", {1000, 2000, 3000}, 10, 10, {kNotSet, 648, 432, 216}},
      {"mathPlus", {23520}, 10, 10, {23520, kNotSet, kNotSet, kNotSet}},
      {"teardrop", {100000}, 10, 10, {100000, kNotSet, kNotSet, kNotSet}},
      {"frame", {12500}, 10, 10, {2700, kNotSet, kNotSet, kNotSet}},
      {"snip2SameRect", {16667, 0}, 10, 10, {3600, 0, kNotSet, kNotSet}},
      {"parallelogram", {25000}, 0, 0, {5400, kNotSet, kNotSet, kNotSet}},
  };
  for (const Case& c : cases) {
    std::string guides;
    // The name comes from the position in the list, so a guide that is skipped still uses up its
    // number: {kNotSet, 50000} writes adj2 alone.
    for (size_t i = 0; i < c.guides.size(); ++i)
      if (c.guides[i] != kNotSet)
        guides += "<a:gd name=\"adj" + std::to_string(i + 1) + "\" fmla=\"val " +
                  std::to_string(c.guides[i]) + "\"/>";
    const std::string xml = std::string(R"(<a:xfrm><a:ext cx=")") + std::to_string(c.cx) + R"(" cy=")" +
                            std::to_string(c.cy) + R"("/></a:xfrm><a:prstGeom prst=")" + c.prst +
                            R"("><a:avLst>)" + guides + "</a:avLst></a:prstGeom>";
    Shape s = ReadShape(xml);
    _GEOMETRY_STYLE* g = s.item->GeometryStyle();
    ASSERT_TRUE(g) << c.prst;
    // Slots count from 1 and the expected array from 0. All four are compared, so a value written
    // into a slot that should stay unset fails too.
    for (int slot = 1; slot <= 4; ++slot)
      EXPECT_EQ(g->Adjust(slot), c.out[slot - 1]) << c.prst << " " << guides << " slot " << slot;
  }
}

TEST(DrawingMLGeometry, CustomPathsShareOneBox) {
  Shape s = ReadShape(R"(<a:custGeom><a:pathLst>
      <a:path w="100" h="100"><a:lnTo><a:pt x="100" y="100"/></a:lnTo><a:close/></a:path>
      <a:path/>
      <a:path w="200" h="50"><a:moveTo><a:pt x="200" y="50"/></a:moveTo>
        <a:arcTo wR="1" hR="1" stAng="0" swAng="1"/>
        <a:quadBezTo><a:pt x="200" y="0"/><a:pt x="0" y="0"/></a:quadBezTo></a:path>
    </a:pathLst></a:custGeom>)");
  _GEOMETRY_STYLE* g = s.item->GeometryStyle();
  ASSERT_TRUE(g && g->ClientPath());
  // The box is the largest width and the largest height of the paths, taken separately: 200 from
  // the third and 100 from the first. The empty path in between adds nothing.
  EXPECT_EQ(g->Right(), 200);
  EXPECT_EQ(g->Bottom(), 100);
  _PATH* path = g->ClientPath();
  // The first path starts at (0, 0) and is scaled to 200 x 100.
  EXPECT_EQ(path->XAt(0), 0);
  EXPECT_EQ(path->YAt(0), 0);
  // The point (100, 100) lies in a box of 100 x 100, so only its x is doubled to fit 200 x 100.
  EXPECT_EQ(path->XAt(1), 200);
  EXPECT_EQ(path->YAt(1), 100);
  // The second is scaled in height; its quadratic became a cubic.
  int64_t last = path->Length() - 1;
  EXPECT_EQ(path->XAt(static_cast<int>(last)), 0);
  // A cubic adds three points, two controls and the end. So last - 3 is where the curve starts:
  // the moveTo at y 50, doubled because its path is 50 high in a box of 100.
  EXPECT_EQ(path->YAt(static_cast<int>(last - 3)), 100);
  // The flag holds more than the kind of point, so it is masked before comparing.
  EXPECT_EQ(path->FlagAt(static_cast<int>(last - 1)) & PATH_KIND_MASK, PATH_KIND_CURVE);
}

// A segment with fewer points than it needs adds nothing: its missing points would be those of
// an earlier segment.
TEST(DrawingMLGeometry, ASegmentShortOfPointsAddsNothing) {
  Shape s = ReadShape(R"(<a:custGeom><a:pathLst><a:path w="100" h="100">
      <a:moveTo><a:pt x="10" y="10"/></a:moveTo>
      <a:cubicBezTo><a:pt x="50" y="50"/></a:cubicBezTo>
      <a:quadBezTo><a:pt x="70" y="20"/></a:quadBezTo>
      <a:lnTo><a:pt x="100" y="100"/></a:lnTo></a:path></a:pathLst></a:custGeom>)");
  _GEOMETRY_STYLE* g = s.item->GeometryStyle();
  ASSERT_TRUE(g && g->ClientPath());
  _PATH* path = g->ClientPath();
  // Just the moveTo and the lnTo are left. The cubic had one point of three and the quadratic one
  // of two.
  ASSERT_EQ(path->Length(), 2);
  EXPECT_EQ(path->XAt(0), 10);
  EXPECT_EQ(path->XAt(1), 100);
  EXPECT_EQ(path->YAt(1), 100);
  for (int i = 0; i < path->Length(); ++i) EXPECT_NE(path->FlagAt(i) & PATH_KIND_MASK, PATH_KIND_CURVE) << i;
}

// Hostile numbers in every place of shape properties that computes with them: each is read
// without overflow (the sanitizer builds abort on any) and leaves a usable shape.
TEST(DrawingMLShape, HostileNumbersAreReadSafely) {
  // Both ends of the int range, a number too long for any int, a negative one and zero.
  for (const char* n : {"-2147483648", "2147483647", "99999999999999999999", "-1", "0"}) {
    // Adds the number to every failure message in this round, as the assertions themselves do not
    // name it.
    SCOPED_TRACE(n);
    const std::string v = n;
    // The same number goes into every place at once: rotation, flip, offset, size, guides, stop
    // position, colour transforms, gradient angle, line width and HSL parts. The size also scales
    // the guides, so extreme values meet in one calculation.
    const std::string props = R"(<a:xfrm rot=")" + v + R"(" flipH=")" + v + R"("><a:off x=")" + v +
                              R"(" y=")" + v + R"("/><a:ext cx=")" + v + R"(" cy=")" + v + R"("/></a:xfrm>)" +
                              R"(<a:prstGeom prst="rightArrow"><a:avLst><a:gd name="adj1" fmla="val )" + v +
                              R"("/><a:gd name="adj2" fmla="val )" + v + R"("/></a:avLst></a:prstGeom>)" +
                              R"(<a:gradFill><a:gsLst><a:gs pos=")" + v +
                              R"("><a:srgbClr val="FF0000"><a:alpha val=")" + v + R"("/><a:lumMod val=")" +
                              v + R"("/><a:hueOff val=")" + v +
                              R"("/></a:srgbClr></a:gs></a:gsLst><a:lin ang=")" + v + R"("/></a:gradFill>)" +
                              R"(<a:ln w=")" + v + R"("><a:solidFill><a:hslClr hue=")" + v + R"(" sat=")" +
                              v + R"(" lum=")" + v + R"("/></a:solidFill></a:ln>)";
    Shape s = ReadShape(props, R"(<a:lnRef idx=")" + v + R"("><a:schemeClr val="accent1"/></a:lnRef>)");
    // The values themselves are not checked, only that each part is still there and no number made
    // the reader drop it.
    ASSERT_TRUE(s.item->GeometryStyle());
    ASSERT_TRUE(s.item->FillStyle());
    ASSERT_TRUE(s.item->LineStyle());
    // The fixed control point spans the whole int range, so differences taken while turning the
    // quadratic into a cubic do not fit in 32 bits. The second path has a box of 1 x 1 and is
    // scaled up to the shared one, which multiplies an x of 2147483647 by a factor just as large.
    const std::string path =
        R"(<a:custGeom><a:pathLst><a:path w=")" + v + R"(" h=")" + v + R"("><a:moveTo><a:pt x=")" + v +
        R"(" y=")" + v + R"("/></a:moveTo><a:quadBezTo><a:pt x="-2147483648" y="2147483647"/><a:pt x=")" + v +
        R"(" y=")" + v + R"("/></a:quadBezTo></a:path><a:path w="1" h="1"><a:lnTo><a:pt x=")" + v +
        R"(" y="1"/></a:lnTo></a:path></a:pathLst></a:custGeom>)";
    Shape free = ReadShape(path);
    ASSERT_TRUE(free.item->GeometryStyle());
    // A path must be built even when the box has a width and height of 0 or less.
    EXPECT_TRUE(free.item->GeometryStyle()->ClientPath());
  }
}

}  // namespace
}  // namespace zq
