/*
 * Reads Word bodies with VML pictures, shapes, groups and text boxes and checks the anchors,
 * drawing objects and text stories they give. PictPara wraps the VML in a paragraph, and
 * ReadObjects reads the body and collects the anchors, which the tests then use by index in text
 * order. Much of what is checked comes from CSS-like style strings, whose points and inches become
 * twips in the anchor, 20 to the point. Where the placed size matters, a test asks for the layout
 * item at the anchor's position, in units of 600 to the inch.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../docx_fixture.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/shape_styles.h"
#include "drawing/style/text_style.h"
#include "graphics/image/image_loader.h"

namespace zq {
namespace {

using testing::Blocks;
using testing::ReadBody;

// `element` names the wrapper and is used for both the opening and the closing tag, so it must be
// a bare name without attributes. Passing "w:object" puts the same VML into an embedded object.
std::string PictPara(const std::string& content, const std::string& element = "w:pict") {
  return "<w:p><w:r><w:t>a</w:t></w:r><w:r><" + element + ">" + content + "</" + element + "></w:r></w:p>";
}

// Keeps the reader and the anchors got through it together, so that the reader is still there
// while a test follows an anchor to its object.
struct Read {
  testing::ReadDocx read;
  std::vector<const _W_FSPA*> anchors;
  // `i` is not checked against the number of anchors, so tests assert the count first.
  _DRAW_BASE* Object(int i) const {
    return static_cast<_DRAW_BASE*>(read.reader->WViewer()->Objects()->FindItem(anchors[i]->spid));
  }
  // An unchecked cast, valid only for an anchor that belongs to a single shape. For a group, use
  // Object and cast to the group type.
  _DRAW_ITEM* Item(int i) const { return static_cast<_DRAW_ITEM*>(Object(i)); }
};

Read ReadObjects(const std::string& body) {
  Read r{ReadBody(body), {}};
  _7_W_CONTEXT* context = r.read.reader->WViewer()->Context();
  // Only positions below 400 are looked at; anchors after that would be missing from the list, and
  // the later indexes with them.
  for (int cp = 0; cp < 400; ++cp)
    if (const _W_FSPA* anchor = context->AnchorAt(cp)) r.anchors.push_back(anchor);
  return r;
}

TEST(DocxVml, TheStyleStringPlacesAndSizesTheObject) {
  struct Case {
    const char* what;
    std::string style;
    std::string children;
    int left, top, width, height, bx, by, wrap, below;
  };
  // 72pt and 1in are both 1440 twips. In the second case "height 2in" has no colon, so the scan
  // stops there and "height:3in" is never reached: the height stays 0. With no position:absolute
  // that shape is also inline, wrap 0. In the third, a negative z-index is what puts the shape
  // behind the text.
  const Case cases[] = {
      {"absolute with units", "position:absolute;margin-left:72pt;margin-top:1in;width:1in;height:36pt", "",
       1440, 1440, 1440, 720, 2, 2, 3, 0},
      {"a malformed item ends the scan", "width:1in; height 2in;height:3in", "", 0, 0, 1440, 0, 2, 2, 0, 0},
      {"frames and wrapping from the style and w10:wrap",
       "position:absolute;left:20pt;top:0;width:1pt;height:1pt;mso-position-horizontal-relative:page;"
       "mso-position-vertical-relative:margin;z-index:-3",
       "<w10:wrap type=\"topAndBottom\" side=\"left\"/>", 400, 0, 20, 20, 1, 0, 1, 1},
      {"w10:wrap anchors override", "position:absolute;width:1pt;height:1pt",
       "<w10:wrap type=\"square\" anchorx=\"page\" anchory=\"text\"/><w10:anchorlock/>", 0, 0, 20, 20, 1, 2,
       2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Attributes of v:rect carry the style, while w10:wrap is a child element, so the two sources
    // for frames and wrapping are read separately and joined in one anchor.
    Read r = ReadObjects(PictPara("<v:rect style=\"" + c.style + "\">" + c.children + "</v:rect>"));
    ASSERT_EQ(r.read.status, 0);
    ASSERT_EQ(r.anchors.size(), 1u);
    const _W_FSPA* a = r.anchors[0];
    EXPECT_EQ(a->xaLeft, c.left);
    EXPECT_EQ(a->yaTop, c.top);
    EXPECT_EQ(a->xaRight - a->xaLeft, c.width);
    EXPECT_EQ(a->yaBottom - a->yaTop, c.height);
    EXPECT_EQ(a->bx, c.bx);
    EXPECT_EQ(a->by, c.by);
    EXPECT_EQ(a->wr, c.wrap);
    EXPECT_EQ(a->fBelowText, c.below);
  }
}

TEST(DocxVml, PercentPositionsGoToTheAnchor) {
  struct Case {
    const char* style;
    int h_pct, v_pct;
  };
  // The accepted range includes 1000, and 1001 is refused. A value that is out of range, not a
  // number or absent gives -1, which keeps "not given" apart from a real 0.
  const Case cases[] = {
      {"mso-left-percent:59;mso-top-percent:1000;mso-position-horizontal-relative:page", 59, 1000},
      {"mso-left-percent:1001;mso-top-percent:x", -1, -1},
      {"margin-left:10pt", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Read r = ReadObjects(
        PictPara("<v:rect style=\"position:absolute;width:1pt;height:1pt;" + std::string(c.style) + "\"/>"));
    ASSERT_EQ(r.read.status, 0);
    ASSERT_EQ(r.anchors.size(), 1u);
    _7_W_CONTEXT* context = r.read.reader->WViewer()->Context();
    // Ends without a bound because the anchor was found in this context by ReadObjects just
    // before.
    int cp = 0;
    while (context->AnchorAt(cp) != r.anchors[0]) ++cp;
    int err = 0;
    Ref<_W_SPEC_DRAW_ITEM> placed = r.read.reader->WViewer()->DrawingReaders()->CreateDraw(nullptr, cp, &err);
    ASSERT_EQ(err, 0);
    // The type is tested before the cast below: only a floating object is a _W_DRAW with an anchor
    // to read, and position:absolute in the style is what makes it one.
    ASSERT_TRUE(placed && placed->Type() == kObjDraw);
    const WShapeAnchor& anchor = static_cast<_W_DRAW*>(placed.get())->anchor;
    EXPECT_EQ(anchor.h_pct, c.h_pct);
    EXPECT_EQ(anchor.v_pct, c.v_pct);
    // Unlike a .doc shape, text comes up to the box: an anchor states its distances itself, and
    // files that give 0 show text right against the shape.
    EXPECT_EQ(placed->WrapMargin(), 0);
  }
}

TEST(DocxVml, TheFramesTheStyleNamesHoldOverTheOlderWrapAnchors) {
  // Writers add "w10:wrap" anchors (margin, page or text only) beside the style's frames; a
  // margin area or a line named by the style is where the shape goes.
  struct Case {
    const char* style;
    const char* wrap;
    int h_rel, v_rel, bx, by;
  };
  // The first case keeps the margin areas as 101 although the anchor itself can only say page (1,
  // 1). In the last one the style names just the vertical frame, so the horizontal one still comes
  // from w10:wrap: each direction is decided by itself.
  const Case cases[] = {
      {"mso-position-horizontal-relative:right-margin-area;mso-position-vertical-relative:bottom-margin-area",
       "anchorx=\"page\" anchory=\"page\"", 101, 101, 1, 1},
      {"mso-position-horizontal-relative:margin;mso-position-vertical-relative:line",
       "anchorx=\"page\" anchory=\"text\"", 0, 3, 0, 2},
      {"mso-position-vertical-relative:page", "anchorx=\"margin\" anchory=\"text\"", 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Read r = ReadObjects(PictPara("<v:rect style=\"position:absolute;width:1pt;height:1pt;" +
                                  std::string(c.style) + "\"><w10:wrap type=\"square\" " + c.wrap +
                                  "/></v:rect>"));
    ASSERT_EQ(r.read.status, 0);
    ASSERT_EQ(r.anchors.size(), 1u);
    // The anchor is too coarse to tell a margin area from the page, or a line from the text, so
    // the exact frames are read from the placement kept under the shape's id.
    const _7_W_OBJECTS::Placement p =
        r.read.reader->WViewer()->DrawingReaders()->PlacementOf(r.anchors[0]->spid);
    EXPECT_EQ(p.h_rel, c.h_rel);
    EXPECT_EQ(p.v_rel, c.v_rel);
    EXPECT_EQ(r.anchors[0]->bx, c.bx);
    EXPECT_EQ(r.anchors[0]->by, c.by);
  }
}

TEST(DocxVml, ShapesBehindTheTextStackInTheOrderTheirIndexesGive) {
  // A page-filling rectangle at -3 and a watermark at -1 over it; a shape in front at 2.
  auto rect = [](int z) {
    return "<v:rect style=\"position:absolute;width:1pt;height:1pt;z-index:" + std::to_string(z) + "\"/>";
  };
  // The indexes are written out of order, with the lowest last, so neither reading order nor its
  // reverse gives the expected stacking.
  Read r = ReadObjects(PictPara(rect(-3)) + PictPara(rect(-1)) + PictPara(rect(2)) + PictPara(rect(-100000)));
  ASSERT_EQ(r.read.status, 0);
  ASSERT_EQ(r.anchors.size(), 4u);
  _7_W_OBJECTS* objects = r.read.reader->WViewer()->DrawingReaders();
  // Orders are unsigned while z-index may be negative. Behind the text only their sequence is
  // checked, not their values; in front, the index 2 is expected unchanged. The two sides are told
  // apart by fBelowText, not by comparing orders across them.
  std::vector<uint32_t> orders;
  for (const _W_FSPA* a : r.anchors) orders.push_back(objects->ZOrder(a->spid));
  EXPECT_EQ(r.anchors[0]->fBelowText, 1);
  EXPECT_EQ(r.anchors[2]->fBelowText, 0);
  EXPECT_LT(orders[0], orders[1]);  // -3 is drawn first, -1 over it
  EXPECT_EQ(orders[2], 2u);
  EXPECT_LT(orders[3], orders[0]);  // the farthest back is drawn before them all
}

TEST(DocxVml, AShapeTurnedAQuarterStandsInItsTurnedBox) {
  // A box 2in by 1in at 1in, 1in. Turned by a quarter it covers 1in by 2in about the same
  // centre: that is where it is aligned and wrapped; its own box stays 2in by 1in.
  struct Case {
    const char* element;
    const char* more;
    int left, top, width, height;
  };
  // The box runs from 1440, 1440 and is 2880 by 1440, so its centre is at 2880, 2160. Turned, it
  // is 1440 by 2880 about that centre: left 2880 - 720 = 2160, top 2160 - 1440 = 720. An angle
  // ending in "fd" is in 65536ths of a degree: 5898240 / 65536 = 90. Half a turn changes nothing.
  const Case cases[] = {
      {"v:group", "rotation:90", 2160, 720, 1440, 2880},
      {"v:rect", "rotation:270", 2160, 720, 1440, 2880},
      {"v:rect", "rotation:5898240fd", 2160, 720, 1440, 2880},
      {"v:group", "rotation:180", 1440, 1440, 2880, 1440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.more);
    // A group gets one child that fills its coordinate space of 2000 by 1000; a rectangle needs
    // none.
    const std::string child =
        std::string(c.element) == "v:group"
            ? "<v:rect style=\"position:absolute;left:0;top:0;width:2000;height:1000\"/>"
            : "";
    Read r = ReadObjects(
        PictPara(std::string("<") + c.element +
                 " style=\"position:absolute;margin-left:1in;margin-top:1in;width:2in;height:1in;" + c.more +
                 "\" coordsize=\"2000,1000\">" + child + "</" + c.element + ">"));
    ASSERT_EQ(r.read.status, 0);
    ASSERT_EQ(r.anchors.size(), 1u);
    const _W_FSPA* a = r.anchors[0];
    EXPECT_EQ(a->xaLeft, c.left);
    EXPECT_EQ(a->yaTop, c.top);
    EXPECT_EQ(a->xaRight - a->xaLeft, c.width);
    EXPECT_EQ(a->yaBottom - a->yaTop, c.height);
    _7_W_CONTEXT* context = r.read.reader->WViewer()->Context();
    int cp = 0;
    while (context->AnchorAt(cp) != a) ++cp;
    int err = 0;
    Ref<_W_SPEC_DRAW_ITEM> placed = r.read.reader->WViewer()->DrawingReaders()->CreateDraw(nullptr, cp, &err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(placed);
    // Drawn where the anchor stands, in document units.
    const _DRAW_BASE* o = r.Object(0);
    EXPECT_EQ(o->x, 0);
    EXPECT_EQ(o->y, 0);
    EXPECT_EQ(o->width, placed->width);
    EXPECT_EQ(o->height, placed->height);
  }
  // In the line it takes the room of its turned box.
  Read r = ReadObjects(PictPara("<v:rect style=\"width:2in;height:1in;rotation:90\"/>"));
  ASSERT_EQ(r.anchors.size(), 1u);
  // 2in by 1in turned by 90 degrees is 1in by 2in. Without the swap the line would be too low for
  // the shape and the text would run into it.
  EXPECT_EQ(r.anchors[0]->xaRight - r.anchors[0]->xaLeft, 1440);
  EXPECT_EQ(r.anchors[0]->yaBottom - r.anchors[0]->yaTop, 2880);
}

TEST(DocxVml, ShapeTypesGiveTheirDefaultLineFillAndPicture) {
  // Four shapes, each for a different default: a line, a rectangle with its outline switched off,
  // a picture whose relationship is missing, and a text box with its own path. The indexes below
  // follow this order.
  Read r = ReadObjects(
      PictPara("<v:line from=\"10pt,20pt\" to=\"0,0\" strokecolor=\"red\" strokeweight=\"2pt\"/>") +
      PictPara("<v:rect style=\"width:10pt;height:10pt\" fillcolor=\"#00FF00\" stroked=\"f\" "
               "href=\"http://example.com/\"/>") +
      PictPara("<v:shape type=\"#_x0000_t75\" style=\"width:10pt;height:10pt\">"
               "<v:imagedata r:id=\"rNone\"/></v:shape>") +
      PictPara("<v:shape type=\"#_x0000_t202\" style=\"width:10pt;height:10pt;v-text-anchor:middle\" "
               "adj=\"1,,3\" path=\"m0,0l10,10e\" coordsize=\"20,40\"/>"));
  ASSERT_EQ(r.read.status, 0);
  ASSERT_EQ(r.anchors.size(), 4u);

  _DRAW_ITEM* line = r.Item(0);
  EXPECT_EQ(line->shape_type, 20);
  EXPECT_EQ(static_cast<_MS_FILL_STYLE*>(line->FillStyle())->booleans, 0);  // lines are unfilled
  auto* stroke = static_cast<_MS_LINE_STYLE*>(line->LineStyle());
  // Colours are stored with red in the lowest byte, so red is 0x0000FF. The width is in EMU: 2pt *
  // 12700 = 25400.
  EXPECT_EQ(stroke->colour, 0x0000FF);
  EXPECT_EQ(stroke->width, 25400);
  // The line starts at 10pt and ends at 0, so its end lies left of its start. The box must still
  // have a positive width: 10pt, 200 twips.
  EXPECT_EQ(r.anchors[0]->xaRight - r.anchors[0]->xaLeft, 200);
  ASSERT_NE(line->GeometryStyle()->ClientPath(), nullptr);

  _DRAW_ITEM* rect = r.Item(1);
  auto* fill = static_cast<_MS_FILL_STYLE*>(rect->FillStyle());
  EXPECT_EQ(fill->booleans, 0x120012);
  EXPECT_EQ(fill->colour, 0x00FF00);
  EXPECT_EQ(static_cast<_MS_LINE_STYLE*>(rect->LineStyle())->booleans, 0);
  EXPECT_NE(rect->Hyperlink(), nullptr);

  _DRAW_ITEM* picture = r.Item(2);
  EXPECT_EQ(picture->shape_type, 75);
  // The fill is a picture fill even though "rNone" leads nowhere, so later code can rely on the
  // kind of fill for this shape type. Pictures get no line style at all, hence the null, where the
  // rectangle above has one with nothing switched on.
  ASSERT_EQ(picture->FillStyle()->Type(), FILL_STYLE_BLIP);
  EXPECT_EQ(picture->LineStyle(), nullptr);

  _DRAW_ITEM* box = r.Item(3);
  EXPECT_EQ(box->shape_type, 202);
  ASSERT_NE(box->TextStyle(), nullptr);
  _GEOMETRY_STYLE* geometry = box->GeometryStyle();
  // Adjustments count from 1. The gap in "1,,3" must leave the second one unset and must not move
  // the 3 forward or read as 0, since an unset value lets the shape's default stand.
  EXPECT_EQ(geometry->Adjust(1), 1);
  EXPECT_EQ(geometry->Adjust(2), c_AdjNotSet);
  EXPECT_EQ(geometry->Adjust(3), 3);
  // The coordinate size becomes the right and bottom edge of the geometry, and the path is drawn
  // in that space.
  EXPECT_EQ(geometry->Right(), 20);
  EXPECT_EQ(geometry->Bottom(), 40);
}

TEST(DocxVml, GroupsPlaceTheirChildrenInTheirCoordinateSpace) {
  // Two nested groups, each with its own space. The outer starts at 100, 100 and is 200 by 100
  // units; the inner is 10 by 10 units in a box of 100 by 100 outer units.
  Read r = ReadObjects(PictPara(
      "<v:group style=\"position:absolute;width:100pt;height:50pt\" coordorigin=\"100,100\" "
      "coordsize=\"200,100\">"
      "<v:rect style=\"position:absolute;left:100;top:150;width:100;height:50\"/>"
      "<v:group style=\"position:absolute;left:200;top:100;width:100;height:100\" coordsize=\"10,10\">"
      "<v:oval style=\"width:5;height:5\"/></v:group></v:group>"));
  ASSERT_EQ(r.read.status, 0);
  ASSERT_EQ(r.anchors.size(), 1u);
  // The anchor has the size on the page, 100pt or 2000 twips, while the group object below keeps
  // the width of its coordinate space, 200.
  EXPECT_EQ(r.anchors[0]->xaRight - r.anchors[0]->xaLeft, 2000);
  _DRAW_BASE* object = r.Object(0);
  ASSERT_TRUE(object && object->IsGroup());
  auto* group = static_cast<_DRAW_GROUP*>(object);
  ASSERT_EQ(group->ChildCount(), 2);
  EXPECT_EQ(group->width, 200);
  const _DRAW_BASE* rect = group->ChildAt(0);
  // Children are stored relative to the group's origin: 100 - 100 = 0 across and 150 - 100 = 50
  // down. The inner group, at 200, comes to 200 - 100 = 100 in the same way.
  EXPECT_EQ(rect->x, 0);
  EXPECT_EQ(rect->y, 50);
  EXPECT_EQ(rect->width, 100);
  ASSERT_TRUE(group->ChildAt(1)->IsGroup());
  auto* nested = static_cast<const _DRAW_GROUP*>(group->ChildAt(1));
  EXPECT_EQ(nested->x, 100);
  EXPECT_EQ(nested->width, 100);
  ASSERT_EQ(nested->ChildCount(), 1);
  EXPECT_EQ(nested->ChildAt(0)->width, 50);  // 5 of a space of 10 in a box of 100
}

TEST(DocxVml, TextBoxesReadTheirStoryAndInsets) {
  // Only two of the four insets are written, so one shape shows both values that are read and
  // defaults that are kept.
  Read r = ReadObjects(
      PictPara("<v:shape type=\"#_x0000_t202\" style=\"position:absolute;width:2in;height:1in\">"
               "<v:textbox inset=\"0.1in,0.1in\"><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p>"
               "</w:txbxContent></v:textbox></v:shape>") +
      testing::Para("after"));
  ASSERT_EQ(r.read.status, 0);
  ASSERT_EQ(r.anchors.size(), 1u);
  _DRAW_ITEM* shape = r.Item(0);
  ASSERT_EQ(shape->TextStyle()->Type(), TEXT_STYLE_MS);
  auto* text = static_cast<_MS_TEXT_STYLE*>(shape->TextStyle());
  // Each inset written counts, left then top; those left out keep their defaults.
  EXPECT_EQ(text->inset_left, 90000);
  EXPECT_EQ(text->inset_top, 90000);
  EXPECT_EQ(text->inset_right, 90000);
  EXPECT_EQ(text->inset_bottom, 45000);
  // The text style points to its text by the shape's own id, and the document finds the paragraphs
  // under that same id.
  EXPECT_EQ(text->text_id, shape->id);
  const _W_TXTBOX_INFO* info = r.read.Doc()->TextBoxAt(shape->id);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(testing::ParaText(info->first), "boxed<13>");
  EXPECT_EQ(Blocks(r.read.Doc()->Story(kStoryMain)->FirstPara()).back(), "after<13>");
}

TEST(DocxVml, FillsTakeTheirGradientStops) {
  struct Case {
    const char* what;
    std::string colors;
    std::vector<std::pair<int, int>> stops;  // position, colour
  };
  // Positions are fixed-point numbers with 0x10000 for 1, so .5 becomes 0x8000. The stops before a
  // broken item are kept and the ones after it are dropped: "0 red;1;1 blue" leaves just the red
  // one. A list without a usable stop is empty, not an error.
  const Case cases[] = {
      {"three stops", "0 red;.5 #00FF00;1 blue", {{0, 0x0000FF}, {0x8000, 0x00FF00}, {0x10000, 0xFF0000}}},
      {"blanks before a stop", "0 black; \t1 white", {{0, 0}, {0x10000, 0xFFFFFF}}},
      {"a stop without a colour ends the list", "0 red;1;1 blue", {{0, 0x0000FF}}},
      {"nothing usable", " x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read r =
        ReadObjects(PictPara("<v:rect style=\"width:1pt;height:1pt\"><v:fill type=\"gradient\" "
                             "color2=\"#0000FF\" o:opacity2=\"0.5\" focus=\"50%\" "
                             "focusposition=\"1,0\" colors=\"" +
                             c.colors + "\"/></v:rect>"));
    ASSERT_EQ(r.read.status, 0);
    ASSERT_EQ(r.anchors.size(), 1u);
    auto* fill = static_cast<_MS_FILL_STYLE*>(r.Item(0)->FillStyle());
    // Asserted, not just expected, because the loop below uses the count to index the case's own
    // list.
    ASSERT_EQ(fill->ShadeColorCount(), static_cast<int>(c.stops.size()));
    for (int i = 0; i < fill->ShadeColorCount(); ++i) {
      EXPECT_EQ(fill->ShadeColorPosAt(i), c.stops[i].first) << i;
      EXPECT_EQ(fill->ShadeColorAt(i), c.stops[i].second) << i;
    }
    // These come from other attributes of the same v:fill and must hold whatever the stop list
    // gave, even when it is empty. Opacity and the focus position use the same fixed-point scale:
    // 0.5 is 0x8000, and "1,0" gives 0x10000 and 0.
    EXPECT_EQ(fill->back_colour, 0xFF0000);
    EXPECT_TRUE(fill->mask & FILL_MASK_BACK_COLOR);
    EXPECT_EQ(fill->back_opacity, 0x8000);
    EXPECT_EQ(fill->to_left, 0x10000);
    EXPECT_EQ(fill->to_top, 0);
  }
}

TEST(DocxVml, WordArtKeepsItsTextAndMissingPicturesAreReported) {
  // Both shapes go in one body: the missing picture may set a state on the viewer, but it must not
  // fail the read or cost the WordArt before it.
  Read r = ReadObjects(
      PictPara("<v:shape type=\"#_x0000_t136\" style=\"width:50pt;height:10pt\">"
               "<v:textpath style=\"font-family:Arial\" string=\"Hi there\"/></v:shape>") +
      PictPara("<v:shape type=\"#_x0000_t75\" style=\"width:1pt;height:1pt\"><v:imagedata r:id=\"rGone\"/>"
               "</v:shape>"));
  ASSERT_EQ(r.read.status, 0);
  ASSERT_EQ(r.anchors.size(), 2u);
  ASSERT_NE(r.Item(0)->TextStyle(), nullptr);
  ASSERT_EQ(r.Item(0)->TextStyle()->Type(), TEXT_STYLE_GEO);
  // The text is fetched once into a local, so that begin and end belong to the same range when the
  // comparison string is built.
  const auto text = static_cast<_MS_GEOTEXT_STYLE*>(r.Item(0)->TextStyle())->Text();
  EXPECT_EQ(std::u16string(text.begin(), text.end()), u"Hi there");
  EXPECT_TRUE(r.read.reader->WViewer()->ImageState() & IMAGE_STATE_PICTURE_FAILED);
}

TEST(DocxVml, LinkedTextBoxesShareOneStory) {
  // Builds one box of a chain. An empty `next` leaves the style out, which ends the chain there;
  // an empty `content` closes v:textbox at once, which makes a box that only takes overflow from
  // the one before it.
  auto box = [](const std::string& id, const std::string& next, const std::string& content) {
    const std::string style = next.empty() ? "" : " style=\"mso-next-textbox:#" + next + "\"";
    return PictPara("<v:shape id=\"" + id +
                    "\" type=\"#_x0000_t202\" style=\"position:absolute;width:1in;"
                    "height:0.5in\"><v:textbox" +
                    style + (content.empty() ? "/>" : ">" + content + "</v:textbox>") + "</v:shape>");
  };
  const std::string story =
      "<w:txbxContent>" + testing::Para("one") + testing::Para("two") + "</w:txbxContent>";
  // A chain is laid out in the loading steps after its boxes are read.
  auto lay_out = [](_VIEWER* viewer) {
    int err = ERR_OK;
    viewer->AlignStart(&err);
    for (int n = 0; n < 1000 && !viewer->IsAlignDone(); ++n) viewer->DoProgress(&err);
  };
  {
    SCOPED_TRACE("a chain naming a later box and one read before");
    // The text runs a, b, c while the file has c, a, b, so the objects are 0 for "c", 1 for "a"
    // and 2 for "b". That way one link points forwards and one backwards.
    Read r = ReadObjects(box("c", "", "") + box("a", "b", story) + box("b", "c", ""));
    ASSERT_EQ(r.read.status, 0);
    ASSERT_EQ(r.anchors.size(), 3u);
    lay_out(r.read.reader->WViewer());
    _W_DOCUMENT* doc = r.read.Doc();
    const _W_TXTBOX_INFO* head = doc->TextBoxAt(r.Item(1)->id);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(testing::ParaText(head->first), "one<13>");
    auto* second = static_cast<_MS_TEXT_STYLE*>(r.Item(2)->TextStyle());
    EXPECT_EQ(second->next_shape, r.Item(0)->id);  // "c" was known when "b" was read
    // The boxes without text of their own still need an entry in the document and a text id equal
    // to their own, or the story flowing into them would have nowhere to be recorded.
    for (int i : {0, 2}) {
      EXPECT_NE(doc->TextBoxAt(r.Item(i)->id), nullptr) << i;
      EXPECT_EQ(static_cast<_MS_TEXT_STYLE*>(r.Item(i)->TextStyle())->text_id, r.Item(i)->id) << i;
    }
  }
  {
    SCOPED_TRACE("a loop and a name nobody has end the chain");
    // "a" and "b" name each other, and "x" names a shape that does not exist. Both chains carry
    // text, so following the links without a stop would never end, and a failed lookup must leave
    // "x" with its own text.
    Read r = ReadObjects(box("a", "b", story) + box("b", "a", "") + box("x", "nobody", story) +
                         testing::Para("end"));
    ASSERT_EQ(r.read.status, 0);
    lay_out(r.read.reader->WViewer());
    EXPECT_NE(r.read.Doc()->TextBoxAt(r.Item(0)->id), nullptr);
    EXPECT_NE(r.read.Doc()->TextBoxAt(r.Item(1)->id), nullptr);
    EXPECT_NE(r.read.Doc()->TextBoxAt(r.Item(2)->id), nullptr);
    EXPECT_EQ(Blocks(r.read.Doc()->Story(kStoryMain)->FirstPara()).back(), "end<13>");
  }
}

TEST(DocxVml, APageBackgroundIsFilledAsAShapeIs) {
  // The page's colour is the fill's first; the fill adds the rest, or falls back to the colour.
  struct Case {
    const char* fill;
    bool shaded;
  };
  // Type "gradient" and "gradientRadial" give a shaded fill. A fill that is switched off, or a
  // pattern without a picture to draw it from, has to leave the plain page colour.
  const Case cases[] = {
      {"<v:fill color2=\"#4BACC6\" focus=\"100%\" type=\"gradient\" angle=\"90\" color=\"#000000\"/>", true},
      {"<v:fill color2=\"#4BACC6\" type=\"gradientRadial\"/>", true},
      {"<v:fill color2=\"#4BACC6\" type=\"gradient\" on=\"f\"/>", false},
      {"<v:fill color2=\"#4BACC6\" type=\"pattern\"/>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    const std::string document = std::string("<?xml version=\"1.0\"?><w:document ") + testing::kWordNs +
                                 "><w:background w:color=\"FFFF00\"><v:background fillcolor=\"#FF0000\">" +
                                 c.fill + "</v:background></w:background><w:body>" + testing::Para("text") +
                                 "</w:body></w:document>";
    testing::ReadDocx r = testing::ReadPackage({{"word/document.xml", document}});
    ASSERT_EQ(r.status, 0);
    _DRAW_BASE* background = r.reader->WViewer()->BackgroundObject();
    ASSERT_NE(background, nullptr);
    auto* fill = static_cast<_MS_FILL_STYLE*>(static_cast<_DRAW_ITEM*>(background)->FillStyle());
    // Three colours compete in the first case: w:color, fillcolor and the fill's own color. The
    // page's FFFF00 wins, stored as 0x00FFFF because red is in the lowest byte.
    EXPECT_EQ(fill->colour, 0x00FFFF);
    if (c.shaded) {
      // Only a range is checked, since the linear and the radial fill may be different kinds of
      // shading.
      EXPECT_GE(fill->fill_type, FILL_SHADE_FIRST);
      EXPECT_LE(fill->fill_type, FILL_SHADE_LAST);
      EXPECT_EQ(fill->back_colour, 0xC6AC4B);
      EXPECT_TRUE(fill->booleans & 0x10);
    } else if (fill->booleans & 0x10) {
      EXPECT_EQ(fill->fill_type, FILL_SOLID);
    }
  }
}

TEST(DocxVml, ThePageBackgroundIsAShapeOfItsColour) {
  struct Case {
    const char* background;
    int colour;  // -1: no background
  };
  // w:color wins over fillcolor when both are given, and fillcolor is used when it stands alone.
  // An element without any colour gives no background object, the same as no element at all.
  const Case cases[] = {
      {"<w:background w:color=\"FF0000\"/>", 0x0000FF},
      {"<w:background w:color=\"00FF00\"><v:background id=\"b\"><v:fill type=\"frame\"/></v:background>"
       "</w:background>",
       0x00FF00},
      {"<w:background><v:background fillcolor=\"#0000FF\"/></w:background>", 0xFF0000},
      {"<w:background w:color=\"00FF00\"><v:background fillcolor=\"#0000FF\"/></w:background>", 0x00FF00},
      {"<w:background/>", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    const std::string document = std::string("<?xml version=\"1.0\"?><w:document ") + testing::kWordNs + ">" +
                                 c.background + "<w:body>" + testing::Para("text") + "</w:body></w:document>";
    testing::ReadDocx r = testing::ReadPackage({{"word/document.xml", document}});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(Blocks(r.Doc()->Story(kStoryMain)->FirstPara()).back(), "text<13>");
    _DRAW_BASE* background = r.reader->WViewer()->BackgroundObject();
    // Without a background there is no fill to read, so the case has to end here.
    if (c.colour < 0) {
      EXPECT_EQ(background, nullptr);
      continue;
    }
    ASSERT_NE(background, nullptr);
    auto* fill = static_cast<_MS_FILL_STYLE*>(static_cast<_DRAW_ITEM*>(background)->FillStyle());
    EXPECT_EQ(fill->colour, c.colour);
    EXPECT_EQ(fill->booleans, 0x120012);
  }
}

TEST(DocxVml, ABoxThatFitsItsTextGrowsToHoldIt) {
  const std::string story = "<w:txbxContent>" + testing::Para("one") + testing::Para("two") +
                            testing::Para("three") + "</w:txbxContent>";
  // Boxes 1pt across their lines and 2in along them: text running across grows the height,
  // text running down the width, the length along the lines stays.
  struct Case {
    const char* style;
    bool down, grows;
  };
  // The setting is part of the v:textbox style, not of the shape's. The vertical cases differ only
  // in the direction of the text, and the last one shows that running down does not make a box
  // grow by itself.
  const Case cases[] = {{"mso-fit-shape-to-text:t", false, true},
                        {"mso-fit-shape-to-text:f", false, false},
                        {"", false, false},
                        {"layout-flow:vertical;mso-fit-shape-to-text:t", true, true},
                        {"layout-flow:vertical-ideographic;mso-fit-shape-to-text:t", true, true},
                        {"layout-flow:vertical", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // The short side, 1pt or 20 twips, always lies across the lines, and the long one, 2in or 2880
    // twips, along them. Swapping the two for vertical text lets the checks below use one set of
    // numbers.
    const std::string size = c.down ? "width:1pt;height:2in" : "width:2in;height:1pt";
    Read r = ReadObjects(PictPara("<v:shape type=\"#_x0000_t202\" style=\"position:absolute;" + size +
                                  "\"><v:textbox style=\"" + std::string(c.style) + "\">" + story +
                                  "</v:textbox></v:shape>"));
    ASSERT_EQ(r.read.status, 0);
    ASSERT_EQ(r.anchors.size(), 1u);
    const int width = r.anchors[0]->xaRight - r.anchors[0]->xaLeft;
    const int height = r.anchors[0]->yaBottom - r.anchors[0]->yaTop;
    const int across = c.down ? width : height, along = c.down ? height : width;
    // The side along the lines must not move, even when the box grows: a change there would break
    // the lines anew and alter the height just measured.
    EXPECT_EQ(along, 2880);
    if (c.grows) {
      EXPECT_GT(across, 3 * 180);  // three lines of text at least 9pt high
    } else {
      EXPECT_EQ(across, 20);
    }
  }
}

// A floating shape whose text asks it to fit itself to the text makes room for a least amount of
// text: 104 units and its insets (0.05in above and below, EMU / 1500 each). A box laid out in the
// line keeps the size of its frame.
TEST(DocxVml, AFloatingShapeSetToFitItsTextMakesRoomForSomeText) {
  // The least height is 104 + 30 + 30 = 164 units. The shapes that do not grow keep 1pt, 20 * 600
  // / 1440 = 8 after cutting off, and the width is 2880 * 600 / 1440 = 1200 throughout.
  struct Case {
    const char* position;
    const char* text_style;
    int height;  // document units
  };
  const Case cases[] = {
      {"position:absolute;", "mso-fit-text-to-shape:t", 104 + 30 + 30},
      {"position:absolute;", "mso-fit-text-to-shape:f", 8},
      {"position:absolute;", "", 8},
      {"", "mso-fit-text-to-shape:t", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.position) + c.text_style);
    Read r = ReadObjects(PictPara(
        "<v:rect style=\"" + std::string(c.position) + "width:2in;height:1pt\"><v:textbox style=\"" +
        c.text_style + "\"><w:txbxContent>" + testing::Para("x") + "</w:txbxContent></v:textbox></v:rect>"));
    ASSERT_EQ(r.read.status, 0);
    ASSERT_EQ(r.anchors.size(), 1u);
    _7_W_CONTEXT* context = r.read.reader->WViewer()->Context();
    int cp = 0;
    while (context->AnchorAt(cp) != r.anchors[0]) ++cp;
    int err = 0;
    // The growth happens when the item is placed, so the object's height is compared only after
    // this call.
    Ref<_W_SPEC_DRAW_ITEM> placed = r.read.reader->WViewer()->DrawingReaders()->CreateDraw(nullptr, cp, &err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->width, 1200);
    EXPECT_EQ(placed->height, c.height);
    EXPECT_EQ(r.Object(0)->height, c.height) << "the shape is placed again at the size it grew to";
  }
}

TEST(DocxVml, TextBoxesInGroupsAreLaidOutAtTheirSizeInTwips) {
  // The text is long enough to wrap in a one-inch box, which makes the layout depend on the width
  // used.
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  const std::string story =
      "<v:textbox><w:txbxContent>" + testing::Para(words) + "</w:txbxContent></v:textbox>";
  // The same 1in box: on its own, and as half of a 2in group whose space is 1000 wide.
  Read r = ReadObjects(
      PictPara("<v:shape type=\"#_x0000_t202\" style=\"position:absolute;width:1in;height:1in\">" + story +
               "</v:shape>") +
      PictPara("<v:group style=\"position:absolute;width:2in;height:2in\" coordsize=\"1000,1000\">"
               "<v:shape type=\"#_x0000_t202\" style=\"position:absolute;width:500;height:500\">" +
               story + "</v:shape></v:group>"));
  ASSERT_EQ(r.read.status, 0);
  ASSERT_EQ(r.anchors.size(), 2u);
  auto* group = static_cast<_DRAW_GROUP*>(r.Object(1));
  ASSERT_EQ(group->ChildCount(), 1);
  const _W_TXTBOX_INFO* alone = r.read.Doc()->TextBoxAt(r.Item(0)->id);
  const _W_TXTBOX_INFO* grouped = r.read.Doc()->TextBoxAt(group->ChildAt(0)->id);
  ASSERT_NE(alone, nullptr);
  ASSERT_NE(grouped, nullptr);
  EXPECT_GT(alone->last_pos, 0);
  EXPECT_EQ(grouped->last_pos, alone->last_pos);
}

TEST(DocxVml, AlternateContentIsReadFromItsFallback) {
  // The sizes differ so that the anchor shows which branch was read: the choice would be 1 twip
  // high, the fallback is 4pt, 80 twips. The second paragraph adds a rectangle inside w:object,
  // which is read like one inside w:pict.
  const std::string alt =
      "<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:inline><wp:extent cx=\"635\" "
      "cy=\"635\"/>"
      "</wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict><v:oval style=\"width:3pt;height:4pt\"/>"
      "</w:pict></mc:Fallback></mc:AlternateContent>";
  Read r = ReadObjects("<w:p><w:r>" + alt + "</w:r></w:p>" + PictPara("<v:rect/>", "w:object"));
  ASSERT_EQ(r.read.status, 0);
  ASSERT_EQ(r.anchors.size(), 2u);
  EXPECT_EQ(r.Item(0)->shape_type, 3);
  EXPECT_EQ(r.anchors[0]->yaBottom - r.anchors[0]->yaTop, 80);
  EXPECT_EQ(r.Item(1)->shape_type, 1);
}

TEST(DocxVml, OddShapesArePassedOverAndReadingGoesOn) {
  // Covers a shape type that is no number, a coordinate space of zero size that cannot be divided
  // by, groups nested without content, points with a missing half, and a fill whose relationship
  // does not exist.
  const std::string cases[] = {
      "<v:shape type=\"#_x0000_tzz\" style=\";;:;\" adj=\",,,,,,,,,,,,,,9\" path=\"\" points=\"x\"/>",
      "<v:group coordsize=\"0,0\" coordorigin=\"a,b\"><v:group><v:group/></v:group><v:rect/></v:group>",
      "<v:line from=\"1pt\" to=\"\"/><v:polyline points=\"0,0,10pt,10pt,20pt\"/>",
      "<v:rect><v:fill r:id=\"nothing\" type=\"gradient\" angle=\"-90\"/><v:stroke dashstyle=\"dash\"/>"
      "<v:textbox/></v:rect>",
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(content);
    Read r = ReadObjects(PictPara(content) + testing::Para("end"));
    ASSERT_EQ(r.read.status, 0);
    // Only the last paragraph is checked, since what remains of the odd shape is left open; the
    // text after it must survive whole.
    EXPECT_EQ(Blocks(r.read.Doc()->Story(kStoryMain)->FirstPara()).back(), "end<13>");
  }
}

}  // namespace
}  // namespace zq
