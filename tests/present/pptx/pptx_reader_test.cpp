// The presentation reader: pages and their chain of masters, slide sizes, placeholders that
// inherit from their layout, colours through the theme, and how damaged packages end.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/colour/index_color.h"
#include "pptx_fixture.h"
#include "present/view/slide_drawer.h"
#include "support/chart_xml.h"

namespace zq::testing {
namespace {

// Follows a slide's chain upwards by id: slide to layout through master_id, layout to master the
// same way. The fixture gives three slides one layout, so a reader that read shared parts again
// for each slide would list more than two masters.
TEST(PptxReader, SlidesShareTheirLayoutAndMaster) {
  DeckParts deck;
  // The hidden slide stands between the two visible ones, so page numbers and slide part numbers
  // differ: page 2 comes from slide3.xml. The fixture still writes the hidden part and lists it in
  // the presentation, and its show="0" is what keeps it from becoming a page.
  deck.slides = {SlideOf(Shape("", "<a:p><a:r><a:t>one</a:t></a:r></a:p>")),
                 SlideOf("", "", " show=\"0\""),  // hidden: no page
                 SlideOf(Shape("", "<a:p><a:r><a:t>two</a:t></a:r></a:p>"))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _7_P_VIEWER* viewer = read.Viewer();
  ASSERT_EQ(viewer->PageCount(), 2);
  EXPECT_TRUE(viewer->IsAlignDone());
  // The layout and master are read once: the master first, then the layout.
  ASSERT_EQ(viewer->MasterCount(), 2);
  // Ids count up from kFirstMasterId in the order the parts are finished, so the master has the
  // first id and the layout the next one. Changing the reading order would swap the two lookups.
  const _PPT_SLIDE* master = viewer->FindMaster(_7_P_DOC::kFirstMasterId);
  const _PPT_SLIDE* layout = viewer->FindMaster(_7_P_DOC::kFirstMasterId + 1);
  ASSERT_TRUE(master && layout);
  // Zero means there is no parent. The layout below holds the master's id, so the chain ends here.
  EXPECT_EQ(master->master_id, 0);
  EXPECT_EQ(layout->master_id, _7_P_DOC::kFirstMasterId);
  EXPECT_TRUE(master->theme);
  // Pages are numbered from 1, unlike the masters' list and the shapes, which are indexed from 0.
  for (int page : {1, 2}) {
    const _PPT_SLIDE* slide = read.Slide(page);
    EXPECT_EQ(slide->master_id, _7_P_DOC::kFirstMasterId + 1);
    // One document unit is 1524 EMU, so 914400 EMU (an inch) is 600 units. The fixture's default
    // slide of 9144000 x 6858000 EMU becomes 6000 x 4500.
    EXPECT_EQ(slide->width, 6000);
    EXPECT_EQ(slide->height, 4500);
    EXPECT_EQ(slide->read_complete, 1);
  }
  // Had the hidden slide been given a page, page 2 would be the empty one and its text would be
  // "".
  EXPECT_EQ(TextOf(read.Slide(2)), "two");
}

// A width below the accepted range is refused and not clamped or converted. The 800000 EMU here
// would come to 524 units if it were taken as it stands, while the page must show the deck's
// default width.
TEST(PptxReader, SlideSizeOutsideTheRangeKeepsTheDefault) {
  DeckParts deck;
  deck.slides = {SlideOf("")};
  deck.presentation_extra = "<p:sldSz cx=\"800000\" cy=\"6858000\"/>";
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.Slide(1)->width, PptDeck::kDefaultWidth);
}

// Sizes are worked out exactly: 918,972 EMU is 603 units, where a floating-point quotient falls
// just short of it and would lose a unit.
TEST(PptxReader, SlideSizesAreExactInDocumentUnits) {
  // Expected values are the EMU divided by 1524 with the remainder dropped: 963168 / 1524 is
  // exactly 632, and 914401 leaves a remainder of 1 and gives 600. The last row also holds a
  // height at the large end, 51206400 EMU or 33600 units, which must be kept and not replaced by
  // the default.
  const struct {
    const char* cx;
    const char* cy;
    int width, height;
  } kCases[] = {
      {"918972", "963168", 603, 632},
      {"9144000", "6858000", 6000, 4500},
      {"12192000", "6858000", 8000, 4500},
      {"914401", "51206400", 600, 33600},
  };
  for (const auto& c : kCases) {
    DeckParts deck;
    deck.slides = {SlideOf("")};
    // The size element replaces the whole of presentation_extra, so the fixture's own p:sldSz is
    // not written beside this one.
    deck.presentation_extra = std::string("<p:sldSz cx=\"") + c.cx + "\" cy=\"" + c.cy + "\"/>";
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0) << c.cx;
    EXPECT_EQ(read.Slide(1)->width, c.width) << c.cx;
    EXPECT_EQ(read.Slide(1)->height, c.height) << c.cy;
  }
}

// Checks two things on one slide: positions are turned from EMU into units, and a placeholder
// without a position of its own takes the one of the layout's placeholder of the same type.
TEST(PptxReader, ShapesAreInDocumentUnitsAndPlaceholdersInherit) {
  DeckParts deck;
  // In units this is left 600, top 300, width 1200 and height 600. The values differ from one
  // another, so a mix-up of two fields would show.
  deck.layout_tree = Shape("type=\"title\"", "", 914400, 457200, 1828800, 914400);
  // The slide's title gives no position: it takes the layout's.
  deck.slides = {SlideOf(Shape("type=\"title\"", "<a:p><a:r><a:t>T</a:t></a:r></a:p>", 0, 0, 0, 0) +
                         Shape("", "", 914400, 1, 914400, 914400))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  const _PPT_SLIDE* slide = read.Slide(1);
  ASSERT_EQ(slide->Shapes().Count(), 2);
  const _PPT_DRAW_ITEM* title = slide->Shapes().At(0);
  // These are the layout's numbers: the slide's title was built with zero width and height, for
  // which Shape() writes no a:xfrm and no geometry at all.
  EXPECT_EQ(title->left, 600);
  EXPECT_EQ(title->top, 300);
  EXPECT_EQ(title->width, 1200);
  const _PPT_DRAW_ITEM* plain = slide->Shapes().At(1);
  EXPECT_EQ(plain->left, 600);
  EXPECT_EQ(plain->top, 0);  // 1 EMU is less than a unit
}

// A centred title or subtitle that matches no placeholder up the chain, by kind or by index, takes
// the top master's title or body, passing over the layout's; other kinds take nothing.
TEST(PptxReader, CentredTitlesAndSubtitlesFallBackToTheMastersTitleAndBody) {
  DeckParts deck;
  // The index 5 here and 7 in the master are given so that the slide's shapes, which carry no idx,
  // cannot match by index. The layout's title sits at 0, 0 and is 600 units wide, so taking it by
  // mistake would give a left of 0 where 600 is expected.
  deck.layout_tree = Shape("type=\"title\" idx=\"5\"", "", 0, 0, 914400, 914400);
  deck.master_tree = Shape("type=\"title\" idx=\"7\"", "", 914400, 457200, 1828800, 914400) +
                     Shape("type=\"body\" idx=\"1\"", "", 457200, 1828800, 2743200, 1828800);
  const std::string text = "<a:p><a:r><a:t>T</a:t></a:r></a:p>";
  // None of the three shapes has an a:xfrm, so any position found in them was taken from a
  // placeholder above. The date is the control: it has no counterpart in the layout or master and
  // must stay at zero.
  deck.slides = {SlideOf(Shape("type=\"ctrTitle\"", text, 0, 0, 0, 0) +
                         Shape("type=\"subTitle\"", text, 0, 0, 0, 0) +
                         Shape("type=\"dt\"", text, 0, 0, 0, 0))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  const _PPT_SLIDE* slide = read.Slide(1);
  ASSERT_EQ(slide->Shapes().Count(), 3);
  const struct {
    const char* what;
    int left, top, width, height;
  } kExpected[] = {
      {"centred title: the master's title", 600, 300, 1200, 600},
      {"subtitle: the master's body", 300, 1200, 1800, 1200},
      {"date: nothing to follow", 0, 0, 0, 0},
  };
  for (int i = 0; i < 3; ++i) {
    const _PPT_DRAW_ITEM* shape = slide->Shapes().At(i);
    EXPECT_EQ(shape->left, kExpected[i].left) << kExpected[i].what;
    EXPECT_EQ(shape->top, kExpected[i].top) << kExpected[i].what;
    EXPECT_EQ(shape->width, kExpected[i].width) << kExpected[i].what;
    EXPECT_EQ(shape->height, kExpected[i].height) << kExpected[i].what;
  }
}

// The presence of a line is decided by its fill and not by its width: w="0" with a solid colour is
// still drawn, as a hairline would be, while a:noFill turns the outline off.
TEST(PptxReader, OutlinesGivenOrImpliedAreDrawn) {
  struct Case {
    const char* line;
    bool drawn;
  } cases[] = {{"<a:ln w=\"0\"><a:solidFill><a:srgbClr val=\"3465A4\"/></a:solidFill></a:ln>", true},
               {"<a:ln><a:noFill/></a:ln>", false}};
  for (const Case& c : cases) {
    DeckParts deck;
    std::string shape = Shape("", "");
    // The line goes in just before the end of p:spPr, after the geometry, which is the order the
    // schema gives for shape properties.
    shape.insert(shape.find("</p:spPr>"), c.line);
    deck.slides = {SlideOf(shape)};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0);
    _DRAW_ITEM* item = FirstItem(read.Slide(1));
    // Both cases must have a line style object, so an outline that is switched off is told apart
    // by _LINE_STYLE::IsNull and not by a null pointer.
    ASSERT_TRUE(item && item->LineStyle());
    EXPECT_EQ(!_LINE_STYLE::IsNull(item->LineStyle(), read.Viewer()), c.drawn) << c.line;
  }
}

// useBgFill wins over a fill the shape also gives: the same blue a:solidFill is in each case, and
// the attribute alone decides between FILL_BACKGROUND and FILL_SOLID. An explicit "0" means the
// same as no attribute.
TEST(PptxReader, ShapesThatUseTheBackgroundFillTakeIt) {
  struct Case {
    const char* attribute;
    int fill_type;
  } cases[] = {{" useBgFill=\"1\"", FILL_BACKGROUND}, {"", FILL_SOLID}, {" useBgFill=\"0\"", FILL_SOLID}};
  for (const Case& c : cases) {
    DeckParts deck;
    std::string shape = Shape("", "");
    shape.insert(shape.find("</p:spPr>"), "<a:solidFill><a:srgbClr val=\"3465A4\"/></a:solidFill>");
    // Inserting right after the five characters of "<p:sp" places the attribute inside the start
    // tag. The leading space in the case's text parts it from the element name.
    shape.insert(std::string("<p:sp").size(), c.attribute);
    deck.slides = {SlideOf(shape)};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0) << c.attribute;
    _DRAW_ITEM* item = FirstItem(read.Slide(1));
    // The type is checked before the cast below, since fill_type belongs to _MS_FILL_STYLE and
    // other kinds of fill style exist.
    ASSERT_TRUE(item && item->FillStyle() && item->FillStyle()->Type() == FILL_STYLE_MS) << c.attribute;
    EXPECT_EQ(static_cast<_MS_FILL_STYLE*>(item->FillStyle())->fill_type, c.fill_type) << c.attribute;
  }
}

// A group maps its child space (a:chOff, a:chExt) onto its own frame (a:off, a:ext). Here a child
// space of 914400 fills a frame of 1828800, a factor of 2, so a child of 457200 EMU or 300 units
// ends up 600 wide.
TEST(PptxReader, GroupsScaleTheirChildren) {
  DeckParts deck;
  const std::string group =
      "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
      "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"1828800\"/>"
      "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"914400\" cy=\"914400\"/></a:xfrm></p:grpSpPr>" +
      Shape("", "", 457200, 457200, 457200, 457200) + "</p:grpSp>";
  deck.slides = {SlideOf(group)};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  const _PPT_DRAW_ITEM* item = read.Slide(1)->Shapes().At(0);
  ASSERT_TRUE(item && item->Object()->IsGroup());
  const auto* g = static_cast<const _DRAW_GROUP*>(item->Object());
  ASSERT_EQ(g->ChildCount(), 1);
  EXPECT_EQ(g->width, 1200);
  EXPECT_EQ(g->ChildAt(0)->width, 600);  // half an inch doubled
}

// The slide refers to the diagram's data part, and that part names the drawing that holds the
// finished shapes. The frame becomes a group whose children come from the drawing.
TEST(PptxReader, DiagramShapesKeepTheirPlaceInTheFrame) {
  DeckParts deck;
  // A frame three inches wide whose one shape, an inch wide, stands an inch from its left.
  const std::string frame =
      "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"d\"/><p:cNvGraphicFramePr/><p:nvPr/>"
      "</p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"2743200\" "
      "cy=\"914400\"/></p:xfrm>"
      "<a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"><dgm:relIds "
      "xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" r:dm=\"rId2\"/></a:graphicData>"
      "</a:graphic></p:graphicFrame>";
  deck.slides = {SlideOf(frame)};
  // relId points into the slide's relationships and not into those of the data part, so it must
  // match the number that Rels() gives the drawing below.
  deck.more["ppt/diagrams/data1.xml"] = "<dgm:dataModel><dsp:dataModelExt relId=\"rId3\"/></dgm:dataModel>";
  deck.more["ppt/diagrams/drawing1.xml"] =
      "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dsp:spTree><dsp:nvGrpSpPr/"
      "><dsp:grpSpPr/>"
      "<dsp:sp><dsp:spPr><a:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/></dsp:spPr></dsp:sp></dsp:spTree></dsp:drawing>";
  std::map<std::string, std::string> parts = Parts(deck);
  // Replaces the relationships Parts() wrote for the slide, so the layout has to be listed again.
  // Ids follow the order of the pairs: the layout is rId1, the data rId2 as r:dm says, and the
  // drawing rId3 as relId says. Reordering the list breaks both references.
  parts["ppt/slides/_rels/slide1.xml.rels"] = Rels({{"slideLayout", "../slideLayouts/slideLayout1.xml"},
                                                    {"diagramData", "../diagrams/data1.xml"},
                                                    {"diagramDrawing", "../diagrams/drawing1.xml"}});
  // The diagram's drawing is read in steps of its own, while the slide part waits.
  ReadPptx read = ReadParts(parts, 1);
  bool waited = false;
  // ReadParts stopped after one step, so this loop carries the same reader on to its end. The
  // bound of 1000 steps makes a reader that stalls fail the test instead of hanging it.
  for (int steps = 0; !read.status && steps < 1000 && read.reader->Phase() != ZIP_PHASE_DONE &&
                      read.reader->Phase() != ZIP_PHASE_FAILED;
       ++steps) {
    // Asked before each step, because a sub-part may be opened in one call and finished in a later
    // one; looking only after the loop would find nothing waiting.
    waited = waited || read.reader->ReadingSubPart();
    read.reader->Reading(&read.status);
    // ERR_CONTINUE means that there is more to read. Left in place it would end the loop early and
    // fail the assertion after it.
    if (read.status == ERR_CONTINUE) read.status = ERR_OK;
  }
  ASSERT_EQ(read.status, 0);
  EXPECT_TRUE(waited);
  const _PPT_DRAW_ITEM* item = read.Slide(1)->Shapes().At(0);
  ASSERT_TRUE(item && item->Object()->IsGroup());
  const auto* group = static_cast<const _DRAW_GROUP*>(item->Object());
  // The frame's offset of 914400 EMU is 600 units and its width of 2743200 is 1800.
  EXPECT_EQ(item->left, 600);
  EXPECT_EQ(item->width, 1800);
  ASSERT_EQ(group->ChildCount(), 1);
  // The child's x is counted from the frame: 600 is its own inch, where a position on the slide
  // would be 1200. Its width stays at 600, a third of the frame, so the drawing is not scaled up
  // to fill the frame.
  EXPECT_EQ(group->ChildAt(0)->x, 600);  // within the frame, not stretched to it
  EXPECT_EQ(group->ChildAt(0)->width, 600);
  // Only word-processing documents number a diagram's shapes with their own.
  EXPECT_EQ(group->id, -1);
  EXPECT_EQ(group->ChildAt(0)->id, -1);
}

// A chart part is read in steps of its own while the slide waits; a shape after the chart's frame
// still follows it on the slide. A damaged chart part costs the frame only.
TEST(PptxReader, ChartPartsAreReadInStepsOfTheirOwn) {
  const std::string chart = testing::ColumnChartPart(2000);
  const std::string frame =
      "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"c\"/><p:cNvGraphicFramePr/><p:nvPr/>"
      "</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2743200\" cy=\"914400\"/></p:xfrm>"
      "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
      "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId2\"/></a:graphicData>"
      "</a:graphic></p:graphicFrame>";
  for (bool damaged : {false, true}) {
    DeckParts deck;
    // The frame covers the first 914400 EMU from the top and the plain shape starts right below,
    // at 600 units, so its place can be told from the chart's.
    deck.slides = {SlideOf(frame + Shape("", "", 0, 914400, 914400, 457200))};
    std::map<std::string, std::string> parts = Parts(deck);
    parts["ppt/slides/_rels/slide1.xml.rels"] =
        Rels({{"slideLayout", "../slideLayouts/slideLayout1.xml"}, {"chart", "../charts/chart1.xml"}});
    // Dropping the last 40 characters leaves a part that starts as good XML and breaks off before
    // its end. The fault thus shows late, after the reader has already spent steps on the part.
    parts["ppt/charts/chart1.xml"] = damaged ? chart.substr(0, chart.size() - 40) : chart;
    // One step only, so that the loop below can watch the states in between.
    ReadPptx read = ReadParts(parts, 1);
    int waited = 0;
    for (int steps = 0; !read.status && steps < 1000 && read.reader->Phase() != ZIP_PHASE_DONE &&
                        read.reader->Phase() != ZIP_PHASE_FAILED;
         ++steps) {
      // Counts the steps that begin inside the chart part, where the diagram test merely notes
      // that there was one.
      waited += read.reader->ReadingSubPart();
      read.reader->Reading(&read.status);
      if (read.status == ERR_CONTINUE) read.status = ERR_OK;
    }
    ASSERT_EQ(read.status, 0) << damaged;
    EXPECT_GT(waited, 2) << damaged;  // the part is far longer than one step reads
    const _PPT_SLIDE* slide = read.Slide(1);
    ASSERT_TRUE(slide);
    const _DRAW_ITEM* chart_frame = FirstItem(slide);
    // FirstItem gives null when the first shape is missing or is not a plain item, so a frame that
    // was dropped and a frame left without its chart both count as having no chart.
    EXPECT_EQ(chart_frame && chart_frame->Chart() != nullptr, !damaged);
    // The page went on after the frame: the shape below it is read, in its place.
    const _PPT_DRAW_ITEM* last = slide->Shapes().At(slide->Shapes().Count() - 1);
    // The last shape is looked up by count and not by a fixed index, so the check holds whether or
    // not a damaged chart leaves an entry for its frame.
    ASSERT_TRUE(last && last->Object()) << damaged;
    EXPECT_EQ(last->top, 600) << damaged;
  }
}

// A scheme colour is resolved in two steps: the page's map turns a name such as bg1 into a theme
// slot, and the master's theme gives that slot its colour. The second slide overrides only the
// first step.
TEST(PptxReader, SchemeColoursGoThroughTheSlidesMapAndTheMastersTheme) {
  DeckParts deck;
  const std::string swapped =
      "<p:clrMapOvr><a:overrideClrMapping bg1=\"dk1\" tx1=\"lt1\" bg2=\"dk2\" tx2=\"lt2\" "
      "accent1=\"accent2\" "
      "accent2=\"accent1\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
      "hlink=\"hlink\" folHlink=\"folHlink\"/></p:clrMapOvr>";
  deck.slides = {SlideOf(""), SlideOf("", swapped)};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _7_P_VIEWER* viewer = read.Viewer();
  int err = 0;
  // One table serves every case, so InstallScheme must overwrite what the page before left in it.
  // Page 1 comes first and page 2 then has to replace its colours.
  Ref<_IndexColor> table = viewer->NewColourTable(&err);
  ASSERT_EQ(err, 0);
  // Colours hold red in the low byte: the theme's accent1 4F81BD reads 0xBD814F. Index 0 is bg1, 1
  // is tx1 and 4 is accent1. On page 2 bg1 goes to dk1, which gives black, and accent1 goes to
  // accent2, so C0504D reads 0x4D50C0.
  struct Case {
    int page, index, colour;
  } cases[] = {{1, 0, 0xFFFFFF}, {1, 1, 0x000000}, {1, 4, 0xBD814F}, {2, 0, 0x000000}, {2, 4, 0x4D50C0}};
  for (const Case& c : cases) {
    viewer->InstallScheme(table.get(), _P_Slide_Drawer::SchemeSlide(viewer, read.Slide(c.page)));
    EXPECT_EQ(table->IndexColor(c.index), c.colour) << c.page << " " << c.index;
  }
}

// Giving a background and filling it are separate matters. Every case ends the following of the
// master, including those that come to no fill, so an a:noFill is not mistaken for an absent
// background.
TEST(PptxReader, BackgroundsOfTheirOwnStopFollowingTheMaster) {
  struct Case {
    const char* bg;
    bool filled;
  } cases[] = {{"<p:bgPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></p:bgPr>", true},
               {"<p:bgRef idx=\"1000\"><a:schemeClr val=\"bg1\"/></p:bgRef>", false},
               {"<p:bgRef idx=\"1001\"><a:srgbClr val=\"00FF00\"/></p:bgRef>", true},
               {"<p:bgRef idx=\"1002\"><a:srgbClr val=\"00FF00\"/></p:bgRef>", false},
               {"<p:bgPr><a:noFill/></p:bgPr>", false}};
  // The theme has one background fill: 1001 selects it, 1002 lies past the list.
  std::string theme = kTheme;
  // The list's one fill uses phClr, which stands for the colour given in the p:bgRef. For index
  // 1001 that makes the green of the reference the fill.
  theme.insert(theme.find("</a:themeElements>"),
               "<a:fmtScheme><a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
               "</a:bgFillStyleLst></a:fmtScheme>");
  for (const Case& c : cases) {
    DeckParts deck;
    std::string slide = SlideOf("");
    // p:bg has to stand before p:spTree inside p:cSld, so it is put in front of the tree that
    // Page() wrote.
    slide.insert(slide.find("<p:spTree>"), std::string("<p:bg>") + c.bg + "</p:bg>");
    deck.slides = {slide};
    std::map<std::string, std::string> parts = Parts(deck);
    parts["ppt/theme/theme1.xml"] = theme;
    ReadPptx read = ReadParts(parts);
    ASSERT_EQ(read.status, 0) << c.bg;
    const _PPT_SLIDE* page = read.Slide(1);
    ASSERT_TRUE(page->Background()) << c.bg;
    EXPECT_FALSE(page->slide_flags & _P_Slide_Drawer::kFollowBackground) << c.bg;
    auto* item = static_cast<_DRAW_ITEM*>(page->Background()->Object());
    // An unfilled background still has its item, with a null fill style. That covers index 1000,
    // an index past the list and a:noFill alike.
    EXPECT_EQ(item->FillStyle() != nullptr, c.filled) << c.bg;
  }
}

// Layouts and slides follow their master's objects, scheme and background unless they say
// otherwise; a master follows nothing unless its root asks for its master's objects.
TEST(PptxReader, PagesFollowTheirMasterByKindAndRoot) {
  constexpr int kAll =
      _P_Slide_Drawer::kFollowObjects | _P_Slide_Drawer::kFollowScheme | _P_Slide_Drawer::kFollowBackground;
  const std::string override_map =
      "<p:clrMapOvr><a:overrideClrMapping bg1=\"dk1\" tx1=\"lt1\"/></p:clrMapOvr>";
  // Each row takes away at most one flag. In the last row the slide first gives a map of its own
  // and then a:masterClrMapping, which sets it back to following the master: the later element
  // decides.
  struct Case {
    const char* what;
    std::string extra, attrs;
    int flags;
  } cases[] = {
      {"plain slide", "", "", kAll},
      {"hidden master shapes", "", " showMasterSp=\"0\"", kAll & ~_P_Slide_Drawer::kFollowObjects},
      {"own map", kMasterMap, "", kAll & ~_P_Slide_Drawer::kFollowScheme},
      {"override map", override_map, "", kAll & ~_P_Slide_Drawer::kFollowScheme},
      {"map then master mapping",
       std::string(kMasterMap) + "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>", "", kAll},
  };
  for (const Case& c : cases) {
    DeckParts deck;
    deck.slides = {SlideOf("", c.extra, c.attrs)};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0) << c.what;
    // Masked with kAll so that other bits in slide_flags do not matter here.
    EXPECT_EQ(read.Slide(1)->slide_flags & kAll, c.flags) << c.what;
  }
  for (const bool shows : {false, true}) {
    DeckParts deck;
    deck.slides = {SlideOf("")};
    // Parts() has no setting for the attributes of the master's root, so the finished master part
    // is replaced when the case needs showMasterSp.
    std::map<std::string, std::string> parts = Parts(deck);
    if (shows)
      parts["ppt/slideMasters/slideMaster1.xml"] = Page("sldMaster", "", kMasterMap, " showMasterSp=\"1\"");
    ReadPptx read = ReadParts(parts);
    ASSERT_EQ(read.status, 0);
    int masters = 0;
    for (int i = 0; i < read.Viewer()->MasterCount(); ++i) {
      const _PPT_SLIDE* page = read.Viewer()->MasterAt(i);
      // A layout names its master; the master names none of the list.
      const _PPT_SLIDE* parent = read.Viewer()->FindMaster(page->master_id);
      // The list holds layouts and masters together, without a kind to ask for. The end of a chain
      // is known by a parent id that finds nothing, or that finds the page itself.
      const bool master = !parent || parent == page;
      masters += master;
      // The layout has the same full set of flags in both rounds. The master has none, or
      // kFollowObjects alone when its root asks for it; its scheme and background stay its own.
      EXPECT_EQ(page->slide_flags & kAll, master ? (shows ? _P_Slide_Drawer::kFollowObjects : 0) : kAll)
          << shows;
    }
    // Of the two entries, the layout and the master, exactly one may end the chain. Without this
    // count the loop would also pass if no master had been recognised.
    EXPECT_EQ(masters, 1);
  }
}

// Elements written empty say nothing: the page is read on, with the text after them.
TEST(PptxReader, ElementsWrittenEmptyAreReadAsEmpty) {
  // This shape follows the empty element in document order. Finding "ok" in it shows that the
  // reader did not wait for an end tag and swallow what came after.
  const std::string after = Shape("", "<a:p><a:r><a:t>ok</a:t></a:r></a:p>");
  // Shape() leaves out the text body when it is given no text, so the body is first written with a
  // placeholder letter and then swapped for p:txBody written empty. The length is taken from the
  // exact text Shape() produces, so a change there must be made here too.
  std::string empty_body = Shape("", "x");
  empty_body.replace(empty_body.find("<p:txBody>"), std::string("<p:txBody><a:bodyPr/>x</p:txBody>").size(),
                     "<p:txBody/>");
  const struct {
    const char* what;
    std::string tree, extra;
    bool background;
  } kCases[] = {
      {"text body", empty_body + after, "", false},
      {"run", Shape("", "<a:p><a:r/></a:p>") + after, "", false},
      {"background", after, "", true},
      {"colour map override", after, "<p:clrMapOvr/>", false},
  };
  for (const auto& c : kCases) {
    DeckParts deck;
    std::string slide = SlideOf(c.tree, c.extra);
    if (c.background) slide.insert(slide.find("<p:spTree>"), "<p:bg/>");
    deck.slides = {slide};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0) << c.what;
    ASSERT_EQ(read.Viewer()->PageCount(), 1) << c.what;
    const _PPT_SLIDE* page = read.Slide(1);
    // The shape with the text is the last in each case, after one or no shape before it.
    const _PPT_DRAW_ITEM* last = page->Shapes().At(page->Shapes().Count() - 1);
    ASSERT_TRUE(last && last->Object() && last->Object()->Drawtype() == DRAW_TYPE_ITEM) << c.what;
    auto* item = static_cast<_DRAW_ITEM*>(last->Object());
    EXPECT_EQ(BoxText(static_cast<_PPT_TxBx*>(item->ClientTextbox())), "ok") << c.what;
    EXPECT_TRUE(page->slide_flags & _P_Slide_Drawer::kFollowScheme) << c.what;
    // An empty p:bg and an empty p:clrMapOvr leave the page following its master. This differs
    // from a p:bg with a:noFill in it, which does end the following.
    EXPECT_TRUE(page->slide_flags & _P_Slide_Drawer::kFollowBackground) << c.what;
  }
  // A shape tree written empty is a slide without shapes.
  DeckParts deck;
  std::string slide = SlideOf("");
  // Both ends are found before anything is replaced, and the length of the end tag is added so
  // that it goes too. The group properties inside the tree are removed with it.
  const size_t from = slide.find("<p:spTree>"), to = slide.find("</p:spTree>") + strlen("</p:spTree>");
  slide.replace(from, to - from, "<p:spTree/>");
  deck.slides = {slide};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  ASSERT_EQ(read.Viewer()->PageCount(), 1);
  EXPECT_EQ(read.Slide(1)->Shapes().Count(), 0);
}

// A fill taken from the theme by index is kept as a reference and resolved later through the
// viewer. With two masters loaded, that lookup has to use the theme of the shape's own page and
// not the first or the last one read.
TEST(PptxReader, ThemeReferencesKeepTheThemeOfTheirPage) {
  // Two masters with themes whose first fill differs; a slide of each fills a shape with it.
  auto theme = [](const char* rgb) {
    std::string t = kTheme;
    t.insert(t.find("</a:themeElements>"),
             std::string("<a:fmtScheme><a:fillStyleLst><a:solidFill><a:srgbClr val=\"") + rgb +
                 "\"/></a:solidFill></a:fillStyleLst></a:fmtScheme>");
    return t;
  };
  // idx="1" in a:fillRef picks the first entry of the theme's fill list. That entry has a fixed
  // colour and no phClr, so accent1 has no say in the result, and the two themes differ in nothing
  // else.
  const std::string shape =
      "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off "
      "x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/></p:spPr>"
      "<p:style><a:lnRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr "
      "val=\"accent1\"/></a:fillRef><a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef>"
      "<a:fontRef idx=\"minor\"/></p:style></p:sp>";
  DeckParts deck;
  deck.slides = {SlideOf(shape), SlideOf(shape)};
  std::map<std::string, std::string> parts = Parts(deck);
  parts["ppt/theme/theme1.xml"] = theme("FF0000");
  parts["ppt/theme/theme2.xml"] = theme("0000FF");
  // The second chain copies the master and layout word for word, so only the relationships tell
  // them apart: slide2 to slideLayout2 to slideMaster2 to theme2.
  parts["ppt/slideMasters/slideMaster2.xml"] = parts["ppt/slideMasters/slideMaster1.xml"];
  parts["ppt/slideMasters/_rels/slideMaster2.xml.rels"] = Rels({{"theme", "../theme/theme2.xml"}});
  parts["ppt/slideLayouts/slideLayout2.xml"] = parts["ppt/slideLayouts/slideLayout1.xml"];
  parts["ppt/slideLayouts/_rels/slideLayout2.xml.rels"] =
      Rels({{"slideMaster", "../slideMasters/slideMaster2.xml"}});
  // Overrides the relationship from Parts(), which ties each slide to slideLayout1.
  parts["ppt/slides/_rels/slide2.xml.rels"] = Rels({{"slideLayout", "../slideLayouts/slideLayout2.xml"}});
  ReadPptx read = ReadParts(parts);
  ASSERT_EQ(read.status, 0);
  ASSERT_EQ(read.Viewer()->PageCount(), 2);
  for (int page : {1, 2}) {
    _DRAW_ITEM* item = FirstItem(read.Slide(page));
    // The shape must still hold the reference here. Had the reader put in the finished fill, the
    // type would be FILL_STYLE_MS and the cast below would be wrong.
    ASSERT_TRUE(item && item->FillStyle() && item->FillStyle()->Type() == FILL_STYLE_THEME);
    _FILL_STYLE* fill = static_cast<_STYLE_COLOR_FillStyle*>(item->FillStyle())->ThemeFill(read.Viewer());
    ASSERT_TRUE(fill && fill->Type() == FILL_STYLE_MS);
    // Red is in the low byte, so the first theme's FF0000 reads 0x0000FF and the second theme's
    // 0000FF reads 0xFF0000.
    EXPECT_EQ(static_cast<_MS_FILL_STYLE*>(fill)->colour, page == 1 ? 0x0000FF : 0xFF0000) << page;
  }
}

// A failed read still has to leave a usable reader and viewer: the phase is ZIP_PHASE_FAILED, the
// status is not zero and the viewer reports its layout as done, so that code waiting on
// IsAlignDone comes to an end.
TEST(PptxReader, DamagedDecksEndWithAStatusAndFinishLoading) {
  struct Case {
    const char* what;
    bool theme;
    bool presentation;
  } cases[] = {{"master without theme", false, true}, {"no presentation part", true, false}};
  for (const Case& c : cases) {
    DeckParts deck;
    deck.slides = {SlideOf("")};
    // Without a theme the fixture leaves out both the theme part and the master's relationships,
    // so the master has no link to follow.
    deck.theme = c.theme;
    std::map<std::string, std::string> parts = Parts(deck);
    // The relationships of the presentation stay in the package, and so do the slides; what is
    // missing is the part that lists them.
    if (!c.presentation) parts.erase("ppt/presentation.xml");
    ReadPptx read = ReadParts(parts);
    EXPECT_EQ(read.reader->Phase(), ZIP_PHASE_FAILED) << c.what;
    EXPECT_NE(read.status, 0) << c.what;
    EXPECT_TRUE(read.Viewer()->IsAlignDone()) << c.what;
  }
}

// A presentation part kept under another name is found through the package's own
// relationship, as the authoring program finds it; a table-style part that cannot be read leaves
// the tables to the built-in styles and the slides are read all the same.
TEST(PptxReader, OtherPartNamesAndABadTableStylePart) {
  const struct {
    const char* what;
    bool renamed;
    const char* table_styles;  // none when null
    int pages;
  } kCases[] = {
      {"presentation part renamed", true, nullptr, 2},
      {"table styles not XML", false, "\x01\x02 not xml <<<", 2},
      {"table styles cut short", false, "<?xml version=\"1.0\"?><a:tblStyleLst xmlns:a=\"x\"><a:tblStyle", 2},
      {"both", true, "<a:tblStyleLst", 2},
  };
  for (const auto& c : kCases) {
    DeckParts deck;
    deck.slides = {SlideOf(""), SlideOf("")};
    std::map<std::string, std::string> parts = Parts(deck);
    // The part and its relationships move together, since the name of the .rels entry is built
    // from the name of its part. The targets inside stay as they are, because both names lie in
    // ppt/ and the slide paths are relative to that folder.
    if (c.renamed) {
      parts["ppt/main.xml"] = parts["ppt/presentation.xml"];
      parts["ppt/_rels/main.xml.rels"] = parts["ppt/_rels/presentation.xml.rels"];
      parts.erase("ppt/presentation.xml");
      parts.erase("ppt/_rels/presentation.xml.rels");
      // The package's own relationships are the one place that gives the new name. The target is
      // written from the package root, so it includes ppt/.
      parts["_rels/.rels"] = Rels({{"officeDocument", "ppt/main.xml"}});
    }
    if (c.table_styles) parts["ppt/tableStyles.xml"] = c.table_styles;
    ReadPptx read = ReadParts(parts);
    // A bad table-style part must not show in the status either: the read ends with zero and
    // ZIP_PHASE_DONE, as it would without that part.
    EXPECT_EQ(read.status, 0) << c.what;
    EXPECT_EQ(read.reader->Phase(), ZIP_PHASE_DONE) << c.what;
    EXPECT_EQ(read.Viewer()->PageCount(), c.pages) << c.what;
  }
}

}  // namespace
}  // namespace zq::testing
