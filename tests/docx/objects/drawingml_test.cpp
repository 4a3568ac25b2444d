/*
 * Builds small Word packages as strings, reads them with the document reader and checks what
 * DrawingML drawings become: an anchor in the text, a drawing object and, for text boxes,
 * paragraphs in a story of their own. The string helpers nest, a picture or shape inside a frame
 * inside a paragraph, so a test spells out just the part it is about. After reading, anchors are
 * collected in text order and each one's spid leads to its object. The XML gives lengths in EMU
 * while anchors hold twips of 635 EMU, hence the many multiples of 635.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "../docx_fixture.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/shape_styles.h"

namespace zq {
namespace {

using testing::Blocks;
using testing::Document;
using testing::ReadBody;
using testing::ReadPackage;

// The result is stored as "word/_rels/document.xml.rels", which is where the ids named by
// attributes such as r:embed in the body are looked up. A body read without this part has no
// relationships to resolve.
std::string Rels(const std::string& inner) {
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + inner +
         "</Relationships>";
}
// Several ids may name one target; the test of shared pictures relies on that.
std::string ImageRel(const std::string& id, const std::string& target) {
  return "<Relationship Id=\"" + id +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"" +
         target + "\"/>";
}

/// A run holding `drawing` inside a paragraph that starts with "a".
std::string DrawingPara(const std::string& drawing) {
  // The text run comes first so that the drawing is not the paragraph's first character. `drawing`
  // is pasted in unescaped and must be well-formed XML by itself.
  return "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:drawing>" + drawing + "</w:drawing></w:r></w:p>";
}
// Takes EMU. The int parameters stop a little above 2.1 thousand million, so a test that needs a
// larger extent has to write the element out by hand.
std::string Extent(int cx, int cy) {
  return "<wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>";
}
// The crop is in thousandths of a percent, so 50000 takes half off the left side. The rotation is
// in 60000ths of a degree: 5400000 / 60000 = 90. `rid` need not exist in the relationships; one
// test passes an id that does not.
std::string Picture(const std::string& rid) {
  return "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
         "<pic:pic><pic:blipFill><a:blip r:embed=\"" +
         rid +
         "\"/><a:srcRect l=\"50000\"/></pic:blipFill><pic:spPr><a:xfrm flipH=\"1\" rot=\"5400000\"/>"
         "</pic:spPr></pic:pic></a:graphicData></a:graphic>";
}
// `inner` is what stands inside wps:wsp: the shape properties, then the text box, then the body
// properties. Leaving out the shape properties is allowed, as InlineBox does.
std::string Shape(const std::string& inner) {
  return "<a:graphic><a:graphicData "
         "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
         "<wps:wsp>" +
         inner + "</wps:wsp></a:graphicData></a:graphic>";
}

/// The anchors of the body, in text order.
std::vector<const _W_FSPA*> Anchors(const testing::ReadDocx& read) {
  // Probes each character position below 400 and keeps those where the context has an anchor. An
  // anchor further on would be missed without a sign of it, so a test with a longer text needs a
  // higher limit.
  std::vector<const _W_FSPA*> out;
  _7_W_CONTEXT* context = read.reader->WViewer()->Context();
  for (int cp = 0; cp < 400; ++cp)
    if (const _W_FSPA* anchor = context->AnchorAt(cp)) out.push_back(anchor);
  return out;
}
// The cast is not checked at run time. Casting the result further, to an item or a group, is valid
// only when the XML that was read makes that kind of object, which is why the group tests ask
// IsGroup first.
_DRAW_BASE* ObjectOf(const testing::ReadDocx& read, const _W_FSPA* anchor) {
  return static_cast<_DRAW_BASE*>(read.reader->WViewer()->Objects()->FindItem(anchor->spid));
}

TEST(DocxDrawingML, FramesGiveTheAnchorItsPlaceSizeWrapAndStacking) {
  // Positions and sizes are expected in twips. `wrap` is 0 for an inline frame, 1 for top and
  // bottom, 2 for square and 3 for none; `bx` and `by` say what the offsets are measured from,
  // where 2 is the column or the text and 1 is the page.
  struct Case {
    const char* what;
    std::string frame;
    int left, top, width, height;
    int bx, by, wrap, side, below;  // below: 1 behind text, 2 behind text with a saturated order
    int overlap;                    // may lie over other floating objects; not unless it says so
  };
  // 1270300 / 635 is 2000.47, so the expected 2000 shows that the rest is dropped, not rounded up.
  // The vertical offset of -635 gives -1: an object may start above the edge it is measured from.
  const std::string pos_h =
      "<wp:positionH relativeFrom=\"column\"><wp:posOffset>1270300</wp:posOffset></wp:positionH>";
  const std::string pos_v =
      "<wp:positionV relativeFrom=\"page\"><wp:posOffset>-635</wp:posOffset></wp:positionV>";
  // The cases also fix the defaults. A frame without positions is expected at 0, 0 from column and
  // text (2, 2), an anchor without a wrap element behaves like wrapNone (3), and overlap stays 0
  // unless allowOverlap turns it on.
  const Case cases[] = {
      {"inline: the extent in twips", "<wp:inline>" + Extent(635000, 317500) + "</wp:inline>", 0, 0, 1000,
       500, 2, 2, 0, 0, 0, 0},
      {"floating in a column, offset truncated",
       "<wp:anchor allowOverlap=\"1\">" + pos_h + pos_v + Extent(6350, 6350) +
           "<wp:wrapSquare wrapText=\"right\"/></wp:anchor>",
       2000, -1, 10, 10, 2, 1, 2, 2, 0, 1},
      {"top and bottom is not inline",
       "<wp:anchor>" + Extent(635, 635) + "<wp:wrapTopAndBottom/></wp:anchor>", 0, 0, 1, 1, 2, 2, 1, 3, 0, 0},
      {"behind text, an order past 32 bits saturates",
       "<wp:anchor behindDoc=\"1\" relativeHeight=\"99999999999\" allowOverlap=\"false\">" +
           Extent(635, 635) + "<wp:wrapNone/></wp:anchor>",
       0, 0, 1, 1, 2, 2, 3, 0, 2, 0},
      {"behind text without an order", "<wp:anchor behindDoc=\"true\">" + Extent(635, 635) + "</wp:anchor>",
       0, 0, 1, 1, 2, 2, 3, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReadDocx read = ReadBody(DrawingPara(c.frame));
    ASSERT_EQ(read.status, 0);
    // Exactly one anchor is demanded before the first is used, so a drawing that was dropped or
    // read twice stops the case here instead of indexing past the end.
    const std::vector<const _W_FSPA*> anchors = Anchors(read);
    ASSERT_EQ(anchors.size(), 1u);
    const _W_FSPA* a = anchors[0];
    EXPECT_EQ(a->xaLeft, c.left);
    EXPECT_EQ(a->yaTop, c.top);
    EXPECT_EQ(a->xaRight - a->xaLeft, c.width);
    EXPECT_EQ(a->yaBottom - a->yaTop, c.height);
    EXPECT_EQ(a->bx, c.bx);
    EXPECT_EQ(a->by, c.by);
    EXPECT_EQ(a->wr, c.wrap);
    EXPECT_EQ(a->wrk, c.side);
    EXPECT_EQ(a->fBelowText, c.below != 0);
    EXPECT_EQ(a->fAllowOverlap, c.overlap);
    // The order is compared only for shapes behind the text. With no relativeHeight it is 0;
    // 99999999999 does not fit in 32 bits and must end at UINT32_MAX, since wrapping round would
    // give a smaller order and put the shape under others.
    if (c.below) {
      EXPECT_EQ(read.reader->WViewer()->DrawingReaders()->ZOrder(a->spid), c.below == 1 ? 0u : UINT32_MAX);
    }
    // A frame without a graphic still shows a placeholder picture with its own id.
    _DRAW_BASE* object = ObjectOf(read, a);
    ASSERT_NE(object, nullptr);
    EXPECT_GE(object->id, 400);
    // Layout places an inline frame in the line at its extent, a floating one by its anchor.
    _7_W_CONTEXT* context = read.reader->WViewer()->Context();
    // The loop has no upper bound. It ends because `a` was found by Anchors in this same context,
    // so some position below 400 gives the same pointer again.
    int cp = 0;
    while (context->AnchorAt(cp) != a) ++cp;
    int err = 0;
    Ref<_W_SPEC_DRAW_ITEM> placed = read.reader->WViewer()->DrawingReaders()->CreateDraw(nullptr, cp, &err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->Type(), c.wrap == 0 ? kObjEmbedDraw : kObjDraw);
    // Placed sizes are in units of 600 to the inch, against 1440 twips. The integer division cuts
    // off: 1000 twips give 416, 500 give 208, and the frames of a single twip give 0. The test
    // must multiply before dividing, as 600 / 1440 alone is 0.
    EXPECT_EQ(placed->width, c.width * 600 / 1440);
    EXPECT_EQ(placed->height, c.height * 600 / 1440);
  }
}

TEST(DocxDrawingML, BehindTheTextAHigherRelativeHeightStillLiesOnTop) {
  // As in front of the text, the shape of the higher order is drawn over the other one.
  auto behind = [](int order) {
    return DrawingPara("<wp:anchor behindDoc=\"1\" relativeHeight=\"" + std::to_string(order) + "\">" +
                       Extent(635, 635) + "<wp:wrapNone/></wp:anchor>");
  };
  // The shape of the higher order comes first in the text, so an order taken merely from reading
  // sequence would fail the comparison below.
  testing::ReadDocx read = ReadBody(behind(9) + behind(5));
  ASSERT_EQ(read.status, 0);
  const std::vector<const _W_FSPA*> anchors = Anchors(read);
  ASSERT_EQ(anchors.size(), 2u);
  _7_W_OBJECTS* objects = read.reader->WViewer()->DrawingReaders();
  EXPECT_TRUE(anchors[0]->fBelowText && anchors[1]->fBelowText);
  EXPECT_GT(objects->ZOrder(anchors[0]->spid), objects->ZOrder(anchors[1]->spid));
}

TEST(DocxDrawingML, AlignmentsAndMarginAreasGoToTheGroupShapeStyle) {
  // Uses alignments where the other frames use offsets. An alignment has no distance to store in
  // the anchor, so the choice has to reach layout through the object's group shape style.
  testing::ReadDocx read = ReadBody(DrawingPara(
      "<wp:anchor relativeHeight=\"7\"><wp:positionH relativeFrom=\"leftMargin\"><wp:align>center</wp:align>"
      "</wp:positionH><wp:positionV relativeFrom=\"margin\"><wp:align>bottom</wp:align></wp:positionV>" +
      Extent(635, 635) + "<wp:docPr id=\"1\" hidden=\"1\"/></wp:anchor>"));
  ASSERT_EQ(read.status, 0);
  const std::vector<const _W_FSPA*> anchors = Anchors(read);
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(anchors[0]->bx, 1);  // the margin area is measured from the page's edge
  EXPECT_EQ(anchors[0]->by, 0);
  _DRAW_BASE* object = ObjectOf(read, anchors[0]);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->GroupShapeStyle(), nullptr);
  // "center" is kept as 2 and "bottom" as 3. The anchor can only say "page" for the left margin
  // area, so the exact area is kept beside it, as 102 in pos_rel_h; without that the shape would
  // be centred on the whole page.
  EXPECT_EQ(object->GroupShapeStyle()->pos_h, 2);
  EXPECT_EQ(object->GroupShapeStyle()->pos_v, 3);
  EXPECT_EQ(object->GroupShapeStyle()->pos_rel_h, 102);
  EXPECT_EQ(read.reader->WViewer()->DrawingReaders()->ZOrder(object->id), 7u);
  EXPECT_TRUE(object->hidden);
}

TEST(DocxDrawingML, PicturesAreRegisteredOncePerPartEntry) {
  // Two relationship ids lead to the same part and a third leads nowhere. Sharing therefore has to
  // go by the part reached, not by the id written in the drawing.
  const std::string body =
      DrawingPara("<wp:inline>" + Extent(635, 635) + Picture("rA") + "</wp:inline>") +
      DrawingPara("<wp:inline>" + Extent(635, 635) + Picture("rB") + "</wp:inline>") +
      DrawingPara("<wp:inline>" + Extent(635, 635) + Picture("rMissing") + "</wp:inline>");
  // The part's bytes are no real image. Reading still succeeds and the picture is still
  // registered, so registration does not depend on the bytes being decodable.
  testing::ReadDocx read = ReadPackage({
      {"word/document.xml", Document(body)},
      {"word/_rels/document.xml.rels",
       Rels(ImageRel("rA", "media/image1.png") + ImageRel("rB", "media/image1.png"))},
      {"word/media/image1.png", "not really a picture"},
  });
  ASSERT_EQ(read.status, 0);
  const std::vector<const _W_FSPA*> anchors = Anchors(read);
  ASSERT_EQ(anchors.size(), 3u);
  std::vector<int> blips;
  for (const _W_FSPA* a : anchors) {
    auto* item = static_cast<_DRAW_ITEM*>(ObjectOf(read, a));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->FillStyle()->Type(), FILL_STYLE_BLIP);
    blips.push_back(static_cast<_MS_BLIP_FILL_STYLE*>(item->FillStyle())->blip);
  }
  // Picture numbers start at 1: both good ids give 1, and the missing one gives -1 while its
  // object keeps a picture fill. PictureCount stays at 1 because the second use found the entry of
  // the first.
  EXPECT_EQ(blips, (std::vector<int>{1, 1, -1}));
  EXPECT_EQ(read.reader->WViewer()->DrawingReaders()->PictureCount(), 1);
  auto* first = static_cast<_DRAW_ITEM*>(ObjectOf(read, anchors[0]));
  EXPECT_EQ(static_cast<_MS_BLIP_FILL_STYLE*>(first->FillStyle())->crop_left, 50000);
  EXPECT_TRUE(first->TransformStyle()->FlipH());
  EXPECT_EQ(first->TransformStyle()->rotation, 90);
}

TEST(DocxDrawingML, AlternateContentWhoseFallbackIsAPictureShowsIt) {
  // A chart of a kind not read, with its picture as the fallback.
  const std::string body =
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"cx1\"><w:drawing><wp:inline>" + Extent(635, 635) +
      "</wp:inline></w:drawing></mc:Choice><mc:Fallback><w:drawing><wp:inline>" + Extent(12700, 25400) +
      Picture("rA") + "</wp:inline></w:drawing></mc:Fallback></mc:AlternateContent></w:r></w:p>";
  // The two branches differ in size so that the anchor tells which one was read. The choice would
  // give 1 by 1 twip; the fallback gives 12700 / 635 = 20 by 25400 / 635 = 40. A single anchor
  // also shows that the choice left nothing behind.
  testing::ReadDocx read = ReadPackage({
      {"word/document.xml", Document(body)},
      {"word/_rels/document.xml.rels", Rels(ImageRel("rA", "media/image1.png"))},
      {"word/media/image1.png", "not really a picture"},
  });
  ASSERT_EQ(read.status, 0);
  const std::vector<const _W_FSPA*> anchors = Anchors(read);
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(anchors[0]->xaRight - anchors[0]->xaLeft, 20);
  EXPECT_EQ(anchors[0]->yaBottom - anchors[0]->yaTop, 40);
  auto* item = static_cast<_DRAW_ITEM*>(ObjectOf(read, anchors[0]));
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->FillStyle()->Type(), FILL_STYLE_BLIP);
  EXPECT_EQ(static_cast<_MS_BLIP_FILL_STYLE*>(item->FillStyle())->blip, 1);
}

TEST(DocxDrawingML, ShapesDrawOnlyWhatTheyStateAndKeepTheirTextBoxes) {
  const std::string box =
      "<wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"635000\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/></wps:spPr>"
      "<wps:txbx><w:txbxContent><w:p><w:r><w:t>in</w:t></w:r></w:p><w:p><w:r><w:t>box</w:t></w:r></w:p>"
      "</w:txbxContent></wps:txbx><wps:bodyPr/>";
  // The shape has a geometry but neither a fill nor a line, and its text box holds two paragraphs.
  // A paragraph follows in the body to show that text after the drawing goes to the main story
  // again.
  testing::ReadDocx read =
      ReadBody(DrawingPara("<wp:anchor>" + Extent(1270000, 635000) + Shape(box) + "</wp:anchor>") +
               testing::Para("after"));
  ASSERT_EQ(read.status, 0);
  const std::vector<const _W_FSPA*> anchors = Anchors(read);
  ASSERT_EQ(anchors.size(), 1u);
  auto* shape = static_cast<_DRAW_ITEM*>(ObjectOf(read, anchors[0]));
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->FillStyle()->Type(), FILL_STYLE_MS);
  // Zero here means that nothing is switched on. If defaults were applied instead, a plain text
  // box would be painted with a fill and an outline its file never asked for.
  EXPECT_EQ(static_cast<_MS_FILL_STYLE*>(shape->FillStyle())->booleans, 0);
  ASSERT_EQ(shape->LineStyle()->Type(), LINE_STYLE_MS);
  EXPECT_EQ(static_cast<_MS_LINE_STYLE*>(shape->LineStyle())->booleans, 0);
  // The object keeps its width in EMU, unlike the anchor, which would give 2000 twips for the same
  // extent.
  EXPECT_EQ(shape->width, 1270000);

  _W_DOCUMENT* doc = read.Doc();
  // One id ties three things together: the anchor's spid finds the object, the object's id finds
  // the shape in TextBoxShapes, and the same id finds the range of paragraphs in TextBoxAt.
  EXPECT_EQ(doc->TextBoxShapes().FindItem(shape->id), shape);
  const _W_TXTBOX_INFO* info = doc->TextBoxAt(shape->id);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(testing::ParaText(info->first), "in<13>");
  EXPECT_EQ(testing::ParaText(info->last), "box<13>");
  EXPECT_EQ(Blocks(doc->Story(kStoryTextBoxes)->FirstPara()),
            (std::vector<std::string>{"in<13>", "box<13>"}));
  // The body goes on around the object.
  const std::vector<std::string> body = Blocks(doc->Story(kStoryMain)->FirstPara());
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[1], "after<13>");
}

TEST(DocxDrawingML, AShapeThatFitsItsTextGrowsToHoldIt) {
  struct Case {
    const char* body;
    bool grows;
  };
  // Only spAutoFit makes the shape grow. An explicit noAutofit and a bodyPr that says nothing must
  // both leave the stated height alone.
  const Case cases[] = {{"<wps:bodyPr><a:spAutoFit/></wps:bodyPr>", true},
                        {"<wps:bodyPr><a:noAutofit/></wps:bodyPr>", false},
                        {"<wps:bodyPr/>", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string box =
        "<wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"6350\"/></a:xfrm></wps:spPr>"
        "<wps:txbx><w:txbxContent>" +
        testing::Para("one") + testing::Para("two") + testing::Para("three") + "</w:txbxContent></wps:txbx>" +
        c.body;
    testing::ReadDocx read =
        ReadBody(DrawingPara("<wp:anchor>" + Extent(1270000, 6350) + Shape(box) + "</wp:anchor>"));
    ASSERT_EQ(read.status, 0);
    const std::vector<const _W_FSPA*> anchors = Anchors(read);
    ASSERT_EQ(anchors.size(), 1u);
    // The frame is 6350 EMU, 10 twips, far too low for three paragraphs. Growth is seen in the
    // anchor itself, so the height is already settled when reading returns. The lower bound of 540
    // twips leaves room for different font metrics.
    const int height = anchors[0]->yaBottom - anchors[0]->yaTop;
    if (c.grows) {
      EXPECT_GT(height, 3 * 180);  // three lines of text at least 9pt high
    } else {
      EXPECT_EQ(height, 10);
    }
  }
}

/// A DrawingML shape in a line whose text box holds `content`.
std::string InlineBox(const std::string& content) {
  // Returns the whole w:drawing, ready to stand in a run. VmlBox does the same with w:pict, so the
  // nesting test can swap one for the other.
  return "<w:drawing><wp:inline>" + Extent(635000, 635000) +
         Shape("<wps:txbx><w:txbxContent>" + content + "</w:txbxContent></wps:txbx>") +
         "</wp:inline></w:drawing>";
}
/// A VML text box holding `content`.
std::string VmlBox(const std::string& content) {
  return "<w:pict><v:shape type=\"#_x0000_t202\" style=\"width:1in;height:1in\"><v:textbox>"
         "<w:txbxContent>" +
         content + "</w:txbxContent></v:textbox></v:shape></w:pict>";
}
/// The texts of the paragraphs of a text box.
std::vector<std::string> BoxText(const _W_TXTBOX_INFO* info) {
  std::vector<std::string> out;
  // The paragraphs of a story are linked across its boxes, so the walk has to stop at `last`;
  // going on to the end of the list would add the text of the boxes that follow. A null `info`
  // gives an empty result.
  for (const _W_BASE_PARA* p = info ? info->first : nullptr; p; p = p->Next()) {
    out.push_back(testing::ParaText(p));
    if (p == info->last) break;
  }
  return out;
}

TEST(DocxDrawingML, TextBoxesInsideTextBoxesKeepTheirOwnText) {
  using Box = std::string (*)(const std::string&);
  struct Case {
    const char* what;
    Box outer, inner;
  };
  // `inner` is used for both nested levels, `outer` for the two boxes that stand in the body.
  const Case cases[] = {{"DrawingML in DrawingML", InlineBox, InlineBox},
                        {"VML in VML", VmlBox, VmlBox},
                        {"VML in DrawingML", InlineBox, VmlBox}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Three deep: the innermost box lies in the middle of a paragraph of the middle one.
    const std::string innermost = "<w:p><w:r><w:t>deep</w:t></w:r></w:p>";
    // The nested box stands between "m1" and "m2", and the same is done with "x" and "y" one level
    // up. A reader that did not restore the outer paragraph after the inner box would lose or
    // misplace the second half.
    const std::string middle =
        "<w:p><w:r><w:t>m1</w:t></w:r><w:r>" + c.inner(innermost) + "</w:r><w:r><w:t>m2</w:t></w:r></w:p>";
    const std::string outer = testing::Para("one") + "<w:p><w:r><w:t>x</w:t></w:r><w:r>" + c.inner(middle) +
                              "</w:r><w:r><w:t>y</w:t></w:r></w:p>" + testing::Para("two");
    testing::ReadDocx read = ReadBody("<w:p><w:r>" + c.outer(outer) + "</w:r></w:p>" + "<w:p><w:r>" +
                                      c.outer(testing::Para("next")) + "</w:r></w:p>");
    ASSERT_EQ(read.status, 0);
    _W_DOCUMENT* doc = read.Doc();
    // Each box's text is its own, whole; the anchor of the box inside is a special character.
    std::vector<std::vector<std::string>> boxes;
    // Ids are probed blindly because the nested boxes have no anchor in the main text to find them
    // by. The order of ids is not part of the test, hence the sort before comparing.
    for (int id = 0; id < 1000; ++id)
      if (const _W_TXTBOX_INFO* info = doc->TextBoxAt(id)) boxes.push_back(BoxText(info));
    std::sort(boxes.begin(), boxes.end());
    const std::vector<std::vector<std::string>> expected = {
        {"deep<13>"}, {"m1<8>m2<13>"}, {"next<13>"}, {"one<13>", "x<8>y<13>", "two<13>"}};
    // The nested boxes leave a <8> where they are anchored and none of their own text. The story
    // order checked next puts "deep" ahead of "m1<8>m2", because the innermost box comes to its
    // end first.
    EXPECT_EQ(boxes, expected);
    // Every paragraph is in the text-box story once; nested boxes follow the box they lie in.
    EXPECT_EQ(
        Blocks(doc->Story(kStoryTextBoxes)->FirstPara()),
        (std::vector<std::string>{"one<13>", "x<8>y<13>", "two<13>", "deep<13>", "m1<8>m2<13>", "next<13>"}));
    // Text positions never repeat: the inner text takes positions the outer paragraph skips.
    std::vector<int> starts;
    // Lists the position of each character of the story, run by run. After sorting, two characters
    // at one position would be neighbours, so finding no equal neighbours proves that positions
    // are unique. Gaps are allowed.
    for (const _W_BASE_CHAR* run = doc->Story(kStoryTextBoxes)->FirstRun(); run; run = run->Next())
      for (int i = 0; i < run->Length(); ++i) starts.push_back(run->cp + i);
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end());
    // Four boxes: three nested in each other and the one that holds "next".
    EXPECT_EQ(read.reader->WViewer()->DrawingReaders()->TextBoxCount(), 4);
  }
}

TEST(DocxDrawingML, GroupsHoldTheirShapesScaledToTheirSize) {
  // The same child is used three times, so ids must come from the reader and not from the content.
  // The third copy sits in an inner group whose properties are empty, with no transform to scale
  // by.
  const std::string child =
      "<wps:wsp><wps:spPr><a:xfrm><a:off x=\"100\" y=\"100\"/><a:ext cx=\"50\" cy=\"50\"/></a:xfrm>"
      "<a:prstGeom prst=\"ellipse\"/><a:solidFill><a:srgbClr "
      "val=\"FF0000\"/></a:solidFill></wps:spPr></wps:wsp>";
  const std::string group =
      "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\">"
      "<wpg:wgp><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"200\" cy=\"200\"/>"
      "<a:chOff x=\"100\" y=\"100\"/><a:chExt cx=\"100\" cy=\"100\"/></a:xfrm></wpg:grpSpPr>" +
      child + child + "<wpg:grpSp><wpg:grpSpPr/>" + child +
      "</wpg:grpSp></wpg:wgp></a:graphicData></a:graphic>";
  testing::ReadDocx read =
      ReadBody(DrawingPara("<wp:inline>" + Extent(127000, 127000) + group + "</wp:inline>"));
  ASSERT_EQ(read.status, 0);
  const std::vector<const _W_FSPA*> anchors = Anchors(read);
  ASSERT_EQ(anchors.size(), 1u);
  _DRAW_BASE* object = ObjectOf(read, anchors[0]);
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(object->IsGroup());
  auto* g = static_cast<_DRAW_GROUP*>(object);
  ASSERT_EQ(g->ChildCount(), 3);
  EXPECT_TRUE(g->ChildAt(2)->IsGroup());
  const _DRAW_BASE* first = g->ChildAt(0);
  EXPECT_NE(first->id, g->ChildAt(1)->id);
  // Child offset 100 from the child origin 100 is 0; the child space of 100 scales to 200.
  EXPECT_EQ(first->x, 0);
  // A child's place is (offset - chOff) * ext / chExt: (100 - 100) * 200 / 100 = 0, and its size
  // 50 * 200 / 100 = 100.
  EXPECT_EQ(first->width, 100);
}

TEST(DocxDrawingML, TextBoxesInGroupsAreLaidOutAtTheirSizeInTwips) {
  // Forty words do not fit on one line of a one-inch box. How they wrap depends on the width used,
  // so a wrong width shows in the layout result.
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  const std::string text = "<wps:txbx><w:txbxContent>" + testing::Para(words) + "</w:txbxContent></wps:txbx>";
  // The same builder gives the size in EMU for the lone box and in the group's child units for the
  // grouped one. 500 of 1000 units in a group of 1828800 EMU are 914400 EMU, one inch, or 1440
  // twips in both cases.
  auto box = [&](int cx) {
    return "<wps:wsp><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + std::to_string(cx) +
           "\" cy=\"" + std::to_string(cx) + "\"/></a:xfrm></wps:spPr>" + text + "<wps:bodyPr/></wps:wsp>";
  };
  // The same 1in box: on its own, and as half of a 2in group whose child space is 1000 wide.
  const std::string alone =
      "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">" +
      box(914400) + "</a:graphicData></a:graphic>";
  const std::string group =
      "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\">"
      "<wpg:wgp><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"1828800\"/>"
      "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"1000\" cy=\"1000\"/></a:xfrm></wpg:grpSpPr>" +
      box(500) + "</wpg:wgp></a:graphicData></a:graphic>";
  testing::ReadDocx read =
      ReadBody(DrawingPara("<wp:anchor>" + Extent(914400, 914400) + alone + "</wp:anchor>") +
               DrawingPara("<wp:anchor>" + Extent(1828800, 1828800) + group + "</wp:anchor>"));
  ASSERT_EQ(read.status, 0);
  const std::vector<const _W_FSPA*> anchors = Anchors(read);
  ASSERT_EQ(anchors.size(), 2u);
  auto* g = static_cast<_DRAW_GROUP*>(ObjectOf(read, anchors[1]));
  ASSERT_TRUE(g && g->IsGroup());
  ASSERT_EQ(g->ChildCount(), 1);
  const _W_TXTBOX_INFO* one = read.Doc()->TextBoxAt(ObjectOf(read, anchors[0])->id);
  const _W_TXTBOX_INFO* grouped = read.Doc()->TextBoxAt(g->ChildAt(0)->id);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(grouped, nullptr);
  EXPECT_GT(one->last_pos, 0);
  // Equal results mean that the child was laid out at its real size. Taking its 500 units as a
  // width directly would break the lines elsewhere.
  EXPECT_EQ(grouped->last_pos, one->last_pos);
}

TEST(DocxDrawingML, DiagramsAreDrawnFromTheShapesStoredBesideThem) {
  // The frame holds no shapes, only a relationship id. That id leads to the data part, whose
  // dataModelExt names a second id, "rS", which is looked up in the document's relationships and
  // leads to the drawing part with the shapes.
  const std::string diagram =
      "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\">"
      "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" r:dm=\"rD\"/>"
      "</a:graphicData></a:graphic>";
  // The text body mixes cases on purpose: a bold run, a line break, an empty paragraph sized only
  // by its end mark, a field with a saved result, and a Word paragraph among the DrawingML ones.
  const std::string drawing =
      "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dsp:spTree><dsp:nvGrpSpPr/>"
      "<dsp:grpSpPr/><dsp:sp><dsp:spPr><a:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" "
      "cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"rect\"/></dsp:spPr><dsp:style><a:fontRef idx=\"minor\">"
      "<a:srgbClr val=\"FF0000\"/></a:fontRef></dsp:style><dsp:txBody><a:bodyPr/><a:p><a:r><a:rPr b=\"1\"/>"
      "<a:t>Step</a:t></a:r><a:br/><a:r><a:t>one</a:t></a:r></a:p><a:p><a:endParaRPr sz=\"2400\"/></a:p>"
      "<a:p><a:fld id=\"{1}\" type=\"datetime1\"><a:t>7</a:t></a:fld></a:p><w:p></w:p></dsp:txBody>"
      "</dsp:sp></dsp:spTree></dsp:drawing>";
  auto rel = [](const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/" +
           type + "\" Target=\"" + target + "\"/>";
  };
  // The second frame names an id that has no relationship. It stands in the same document to show
  // that the failed lookup does not disturb the first diagram.
  const std::string body =
      DrawingPara("<wp:inline>" + Extent(2743200, 914400) + diagram + "</wp:inline>") +
      DrawingPara("<wp:inline>" + Extent(635, 635) +
                  "<a:graphic><a:graphicData><dgm:relIds r:dm=\"rNone\"/></a:graphicData>"
                  "</a:graphic></wp:inline>");
  testing::ReadDocx read = ReadPackage({
      {"word/document.xml", Document(body)},
      {"word/_rels/document.xml.rels", Rels(rel("rD", "diagramData", "diagrams/data1.xml") +
                                            rel("rS", "diagramDrawing", "diagrams/drawing1.xml"))},
      {"word/diagrams/data1.xml", "<dgm:dataModel><dsp:dataModelExt relId=\"rS\"/></dgm:dataModel>"},
      {"word/diagrams/drawing1.xml", drawing},
  });
  ASSERT_EQ(read.status, 0);
  const std::vector<const _W_FSPA*> anchors = Anchors(read);
  ASSERT_EQ(anchors.size(), 2u);
  _DRAW_BASE* object = ObjectOf(read, anchors[0]);
  ASSERT_TRUE(object && object->IsGroup());
  auto* group = static_cast<_DRAW_GROUP*>(object);
  // The stored tree holds one shape, which becomes a child of the group made for the frame and
  // gets an id different from the group's.
  ASSERT_EQ(group->ChildCount(), 1);
  // The shapes stand in the frame's space: one inch in, in a frame three inches wide.
  EXPECT_EQ(group->frame_width, 2743200);
  EXPECT_EQ(group->ChildAt(0)->x, 914400);
  EXPECT_NE(group->ChildAt(0)->id, object->id);
  // Its text is Word text of the text-box story, in the colour of the shape's style.
  const _W_TXTBOX_INFO* info = read.Doc()->TextBoxAt(group->ChildAt(0)->id);
  ASSERT_NE(info, nullptr);
  // A field shows the result it was saved with, as its authoring program shows it; an empty
  // line is as high as its mark's properties make it; a Word paragraph is a paragraph too.
  EXPECT_EQ(BoxText(info), (std::vector<std::string>{"Step<11>one<13>", "<13>", "7<13>", "<13>"}));
  // The second paragraph has no text, so its first run is the paragraph mark. sz="2400" is
  // hundredths of a point, 24pt, and `hps` counts half points: 48.
  const _W_BASE_CHAR* mark = static_cast<const _W_TEXT_PARA*>(info->first->Next())->FirstRun();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->CharStyle()->hps, 48);
  ASSERT_TRUE(info->first->IsTextPara());
  const _W_BASE_CHAR* run = static_cast<const _W_TEXT_PARA*>(info->first)->FirstRun();
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->CharStyle()->fBold);
  EXPECT_NE(run->CharStyle()->cv, kWordColorNotSet);
  // The colour comes from the shape's fontRef, not from a run, so the bold run and the run after
  // it must share it.
  EXPECT_EQ(run->Next()->CharStyle()->cv, run->CharStyle()->cv);
  // A diagram that cannot be found keeps the placeholder.
  _DRAW_BASE* missing = ObjectOf(read, anchors[1]);
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->IsGroup());

  // A large data part is scanned a buffer per loading step, and the diagram still found.
  int steps[2] = {0, 0};
  // The first round has no points and gives the number of steps everything else takes. The second
  // adds at least 200000 bytes in front of dataModelExt, so the id can only be found after
  // scanning them.
  for (int large = 0; large < 2; ++large) {
    std::string points;
    while (large && points.size() < 200000)
      points += "<dgm:pt modelId=\"{0}\" type=\"node\"><dgm:prSet/></dgm:pt>";
    testing::ReadDocx again = ReadPackage({
        {"word/document.xml", Document(body)},
        {"word/_rels/document.xml.rels", Rels(rel("rD", "diagramData", "diagrams/data1.xml") +
                                              rel("rS", "diagramDrawing", "diagrams/drawing1.xml"))},
        {"word/diagrams/data1.xml", "<dgm:dataModel><dgm:ptLst>" + points +
                                        "</dgm:ptLst><dsp:dataModelExt relId=\"rS\"/></dgm:dataModel>"},
        {"word/diagrams/drawing1.xml", drawing},
    });
    ASSERT_EQ(again.status, 0);
    _DRAW_BASE* found = ObjectOf(again, Anchors(again)[0]);
    ASSERT_TRUE(found && found->IsGroup()) << large;
    steps[large] = again.steps;
  }
  // Subtracting the first round leaves the steps spent on the added bytes: 200000 / 8192 is 24
  // full buffers. The bound is a minimum, so extra steps do no harm, but reading the part in one
  // go would fail.
  EXPECT_GE(steps[1] - steps[0], 200000 / 8192);
}

TEST(DocxDrawingML, LayoutRunsToItsEndOverAnchoredObjects) {
  const std::string body =
      DrawingPara("<wp:inline>" + Extent(635000, 635000) + "</wp:inline>") +
      DrawingPara(
          "<wp:anchor>" + Extent(635000, 635000) +
          Shape("<wps:txbx><w:txbxContent><w:p><w:r><w:t>t</w:t></w:r></w:p></w:txbxContent></wps:txbx>") +
          "</wp:anchor>");
  // Passes two further arguments that the other tests leave at their defaults, and is the one that
  // checks layout_status. Both an inline frame and a floating shape with text are present, so each
  // kind of object is met on the way.
  testing::ReadDocx read = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.layout_status, 0);
  EXPECT_TRUE(read.reader->WViewer()->IsAlignDone());
  EXPECT_EQ(Anchors(read).size(), 2u);
}

TEST(DocxDrawingML, OddDrawingsArePassedOverAndReadingGoesOn) {
  // In order: a frame with nothing in it, an unknown graphic kind, a chart whose part is missing,
  // an extent too large for 32 bits beside a negative one, and words where numbers belong. Each
  // must cost at most the drawing itself.
  const std::string cases[] = {
      "<wp:inline/>",
      "<wp:anchor><a:graphic><a:graphicData uri=\"x\"/></a:graphic></wp:anchor>",
      "<wp:inline><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
      "<c:chart r:id=\"rNone\"/></a:graphicData></a:graphic></wp:inline>",
      "<wp:inline><wp:extent cx=\"99999999999999\" cy=\"-5\"/><a:graphic><a:graphicData><pic:pic/>"
      "<wps:wsp/></a:graphicData></a:graphic></wp:inline>",
      "<wp:anchor "
      "relativeHeight=\"x\"><wp:positionH><wp:posOffset>zz</wp:posOffset></wp:positionH></wp:anchor>",
  };
  for (const std::string& drawing : cases) {
    SCOPED_TRACE(drawing);
    testing::ReadDocx read = ReadBody(DrawingPara(drawing) + testing::Para("end"));
    ASSERT_EQ(read.status, 0);
    // Two paragraphs must remain: the one around the drawing and "end". A reader that lost its
    // place in the XML would merge, drop or repeat one of them.
    const std::vector<std::string> body = Blocks(read.Doc()->Story(kStoryMain)->FirstPara());
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[1], "end<13>");
  }
}

}  // namespace
}  // namespace zq
