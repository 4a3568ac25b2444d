// Text bodies of presentation shapes: characters, runs and paragraphs, fields, and the styles
// that paragraphs inherit from the masters.
#include <gtest/gtest.h>

#include "pptx_fixture.h"

namespace zq::testing {
namespace {

// Pages count from 1. The result is null when the slide has no first item, and a null text box
// passes through the cast as null, so one null check covers both cases. The cast itself is
// unchecked: it relies on presentation items carrying presentation text boxes.
_PPT_TxBx* BoxOf(const ReadPptx& read, int page = 1) {
  _DRAW_ITEM* item = FirstItem(read.Slide(page));
  return item ? static_cast<_PPT_TxBx*>(item->ClientTextbox()) : nullptr;
}

// Each body is read as the only shape of a one-slide deck and compared as one string. BoxText
// spells control characters as numbers in angle brackets: <11> is a line break and <13> a
// paragraph mark. A field shows as a single star. A last paragraph with text has no mark after it,
// but an empty one has its own, so two empty paragraphs give two marks.
TEST(PptxText, CharactersOfRunsBreaksFieldsAndEmptyParagraphs) {
  struct Case {
    const char* body;
    const char* text;
    int paragraphs;
  } cases[] = {
      {"<a:p><a:r><a:t>a</a:t></a:r><a:br/><a:r><a:t>b</a:t></a:r></a:p>", "a<11>b", 1},
      // A line feed kept inside the text breaks the line as a break element does.
      {"<a:p><a:r><a:t>lvl2\nlvl2\nlvl2</a:t></a:r></a:p>", "lvl2<11>lvl2<11>lvl2", 1},
      {"<a:p/><a:p><a:r><a:t>x</a:t></a:r></a:p>", "<13>x", 2},
      // A paragraph without runs is still a line.
      {"<a:p><a:endParaRPr sz=\"2400\"/></a:p><a:p></a:p>", "<13><13>", 2},
      // A date field of a kind without a code keeps its stored text; a slide number is a field.
      {"<a:p><a:fld id=\"{1}\" type=\"datetimeFigureOut\"><a:t>1/2/2026</a:t></a:fld>"
       "<a:fld id=\"{2}\" type=\"slidenum\"><a:t>4</a:t></a:fld></a:p>",
       "1/2/2026*", 1},
      {"<a:p><a:r><a:t>one </a:t></a:r><a:r><a:rPr b=\"1\"/><a:t>two</a:t></a:r></a:p>", "one two", 1},
  };
  // A failed ASSERT leaves the whole test, so the cases after it do not run, while a failed EXPECT
  // goes on to the next. Each message carries the body, since the line number is the same for all
  // cases.
  for (const Case& c : cases) {
    DeckParts deck;
    deck.slides = {SlideOf(Shape("", std::string("<a:lstStyle/>") + c.body))};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0) << c.body;
    _PPT_TxBx* box = BoxOf(read);
    ASSERT_TRUE(box) << c.body;
    EXPECT_EQ(BoxText(box), c.text) << c.body;
    EXPECT_EQ(box->TextProp()->ParaCount(), c.paragraphs) << c.body;
  }
}

// A presentation that names no text style sizes its text at 18 points, blank lines included.
// Text shrunk to fit its shape keeps its font scale and its line spacing reduction.
TEST(PptxText, ShrinkToFitKeepsScaleAndSpacingReduction) {
  std::string shape = Shape("", "<a:p><a:r><a:t>x</a:t></a:r></a:p>");
  // The count 11 is the length of the empty body properties element searched for, so exactly that
  // element is swapped for one with autofit. It depends on the fixture spelling the element this
  // way: if it were not found, replace would throw for a position past the end.
  shape.replace(shape.find("<a:bodyPr/>"), 11,
                "<a:bodyPr><a:normAutofit fontScale=\"62500\" lnSpcReduction=\"20000\"/></a:bodyPr>");
  DeckParts deck;
  deck.slides = {SlideOf(shape)};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _DRAW_ITEM* item = FirstItem(read.Slide(1));
  // The type is checked before the cast below, because a static_cast to the wrong style class
  // would go unnoticed and read unrelated memory.
  ASSERT_TRUE(item && item->TextStyle() && item->TextStyle()->Type() == TEXT_STYLE_MS);
  const auto* style = static_cast<const _MS_TEXT_STYLE*>(item->TextStyle());
  // Both values stay in the file's unit, thousandths of a percent: 62500 is 62.5 percent and 20000
  // is 20 percent. Nothing is rounded or turned into a fraction on the way in.
  EXPECT_EQ(style->font_scale, 62500);
  EXPECT_EQ(style->line_reduction, 20000);
}

TEST(PptxText, TextWithoutAnyStyleIsEighteenPoints) {
  DeckParts deck;
  // The first paragraph is blank and its end properties name no size, so the first character style
  // looked up below is that of a paragraph mark, not of a run.
  deck.slides = {SlideOf(Shape("", "<a:p><a:endParaRPr/></a:p><a:p><a:r><a:t>x</a:t></a:r></a:p>"))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _PPT_TxBx* box = BoxOf(read);
  ASSERT_TRUE(box && box->TextProp()->CharCount() >= 1);
  int err = 0;
  const _PPT_CHAR_STYLE* mark = box->TextProp()->Char(0)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(mark);
  // Sizes are hundredths of a point, so 1800 is 18 points. The same default must also stand in the
  // box's first level, which is checked next, because text without a style of its own is resolved
  // from there.
  EXPECT_EQ(mark->size, 1800);
  ASSERT_TRUE(box->StyleLevelItem(0));
  EXPECT_EQ(box->StyleLevelItem(0)->chars->size, 1800);
}

// A run takes the scheme's text colour only when nothing above it names a colour: the run, the
// shape's style, or the master's text style.
TEST(PptxText, RunsWithoutAnyColourTakeTheTextColour) {
  // The green is set in the style for other text, since the shape under test is no placeholder and
  // so takes neither the title nor the body style. Green is also the same number in either byte
  // order, 00FF00, so this case does not depend on how colours are packed.
  const std::string styled =
      std::string(kMasterMap) +
      "<p:txStyles><p:otherStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr "
      "val=\"00FF00\"/></a:solidFill></a:defRPr></a:lvl1pPr></p:otherStyle></p:txStyles>";
  const std::string red = "<a:rPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:rPr>";
  struct Case {
    const char* name;
    std::string master_extra;
    std::string run_props;
    uint32_t colour;
  } cases[] = {
      {"no style", kMasterMap, "", ppt_colour::Scheme(1)},
      {"master text style", styled, "", ppt_colour::Rgb(0x00FF00)},
      {"run colour", styled, red, ppt_colour::Rgb(0x0000FF)},
  };
  // The expected colours go from weakest to strongest source. With no style anywhere the run holds
  // a reference to entry 1 of the scheme, not a fixed colour. The master's green replaces that,
  // and the run's own red beats the green. Red is FF0000 in the file but 0x0000FF here, because
  // the model keeps red in the lowest byte.
  for (const Case& c : cases) {
    DeckParts deck;
    deck.master_extra = c.master_extra;
    deck.slides = {
        SlideOf(Shape("", "<a:p><a:r>" + c.run_props + "<a:t>x</a:t></a:r><a:endParaRPr/></a:p>"))};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0) << c.name;
    _PPT_TxBx* box = BoxOf(read);
    ASSERT_TRUE(box && box->TextProp()->CharCount() >= 1) << c.name;
    int err = 0;
    const _PPT_CHAR_STYLE* chars = box->TextProp()->Char(0)->Update_Style(nullptr, 0, &err);
    ASSERT_TRUE(chars) << c.name;
    EXPECT_EQ(chars->colour, c.colour) << c.name;
    // The style records which properties are present apart from their values. The flag must be set
    // even when the colour is only the scheme's default, or code that asks for the flag would pass
    // over the colour.
    EXPECT_TRUE(chars->Has(PPT_CF_COLOUR)) << c.name;
  }
}

TEST(PptxText, RunPropertiesAndParagraphProperties) {
  DeckParts deck;
  deck.slides = {SlideOf(Shape(
      "",
      "<a:p><a:pPr marL=\"914400\" indent=\"-457200\" rtl=\"1\"><a:spcBef><a:spcPts val=\"1200\"/></a:spcBef>"
      "<a:lnSpc><a:spcPts val=\"2400\"/></a:lnSpc><a:buSzPts val=\"1400\"/><a:buAutoNum "
      "type=\"arabicPeriod\" "
      "startAt=\"99999\"/></a:pPr><a:r><a:rPr sz=\"3200\" b=\"1\" u=\"sng\"><a:solidFill><a:srgbClr "
      "val=\"FF0000\"/></a:solidFill></a:rPr><a:t>x</a:t></a:r></a:p>"))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _PPT_TxBx* box = BoxOf(read);
  ASSERT_TRUE(box && box->TextProp()->ParaCount() == 1);
  int err = 0;
  _PPT_PARA_STYLE* para = box->TextProp()->Para(0)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(para);
  // Margins and indents are in units of 576 to the inch. The file's 914400 EMU are one inch and
  // become 576; the indent of -457200 is half an inch to the left and becomes -288.
  EXPECT_EQ(para->margin_left_x, 576);
  EXPECT_EQ(para->indent_x, -288);
  EXPECT_EQ(para->right_to_left, 1);
  // Spacing in points is turned into units of 600 to the inch and marked in the top bits: 12
  // points are a sixth of an inch, so 100, and 24 points give 200. The marks differ, one bit for
  // the space before and two for the line spacing. The casts are there because a value with its
  // top bit set is negative as a signed number.
  EXPECT_EQ(static_cast<uint32_t>(para->space_before), 100u | 0x80000000u);
  EXPECT_EQ(static_cast<uint32_t>(para->line_spacing), 200u | 0xC0000000u);
  // Absolute bullet sizes are hundredths of a point, marked.
  EXPECT_EQ(static_cast<uint32_t>(para->bullet_size), 1400u | 0x80000000u);
  // The start number 99999 is beyond what the format allows and is held at the limit of 32767. The
  // paragraph is still read, and its other properties are kept.
  EXPECT_EQ(para->numbering_start, 32767u);
  _PPT_CHAR_STYLE* chars = box->TextProp()->Char(0)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(chars);
  EXPECT_EQ(chars->size, 3200);
  // Bold and underline are bits of one word, so each is tested with its own mask instead of
  // comparing the whole word, which may hold further bits.
  EXPECT_TRUE(chars->style_bits & PPT_BOLD);
  EXPECT_TRUE(chars->style_bits & PPT_UNDERLINE);
  EXPECT_EQ(chars->colour, ppt_colour::Rgb(0x0000FF));
}

// A paragraph's tab list replaces the stops its level gives, and one written empty leaves none.
TEST(PptxText, ParagraphTabListsReplaceTheLevelsStops) {
  // Three paragraphs share a level that gives one stop at an inch. The first says nothing about
  // tabs, the second writes an empty list and the third lists two stops of its own.
  DeckParts deck;
  deck.slides = {SlideOf(
      Shape("",
            "<a:lstStyle><a:lvl1pPr><a:tabLst><a:tab pos=\"914400\" "
            "algn=\"l\"/></a:tabLst></a:lvl1pPr></a:lstStyle>"
            "<a:p><a:r><a:t>a</a:t></a:r></a:p>"
            "<a:p><a:pPr><a:tabLst/></a:pPr><a:r><a:t>b</a:t></a:r></a:p>"
            "<a:p><a:pPr><a:tabLst><a:tab pos=\"457200\" algn=\"l\"/><a:tab pos=\"1828800\" algn=\"l\"/>"
            "</a:tabLst></a:pPr><a:r><a:t>c</a:t></a:r></a:p>"))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _PPT_TxBx* box = BoxOf(read);
  ASSERT_TRUE(box && box->TextProp()->ParaCount() == 3);
  int err = 0;
  // A paragraph without a style of its own takes its level's.
  auto stops = [&](int p) {
    // An own style is asked for first and the level's is only the fallback. Were the empty list of
    // the second paragraph lost along with its style, the fallback would answer 1, so a result of
    // 0 shows that the empty list was kept. The -1 keeps a missing style apart from an empty list.
    _PPT_PARA_STYLE* para = box->TextProp()->Para(p)->Update_Style(nullptr, 0, &err);
    if (!para) para = box->StyleLevelItem(0) ? box->StyleLevelItem(0)->para.get() : nullptr;
    return para ? para->tabs.stops.Size() : -1;
  };
  EXPECT_EQ(stops(0), 1);
  EXPECT_EQ(stops(1), 0);
  // Two stops, not three: the paragraph's list takes the place of the level's stop and is not
  // merged with it.
  EXPECT_EQ(stops(2), 2);
}

// An empty paragraph still takes its level's paragraph style, so that its line is spaced and
// aligned as the level says, not as whatever paragraph was resolved before it.
TEST(PptxText, EmptyParagraphsTakeTheirLevelsStyle) {
  DeckParts deck;
  // The first paragraph is aligned right against its centred level, while the empty one states no
  // alignment. The two therefore differ, and a value carried over from one to the other would
  // show.
  deck.slides = {SlideOf(Shape("",
                               "<a:lstStyle><a:lvl1pPr algn=\"ctr\"/></a:lstStyle>"
                               "<a:p><a:pPr algn=\"r\"/><a:r><a:t>a</a:t></a:r></a:p>"
                               "<a:p><a:endParaRPr sz=\"2400\"/></a:p>"))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _PPT_TxBx* box = BoxOf(read);
  ASSERT_TRUE(box && box->TextProp()->ParaCount() == 2 && box->StyleLevelItem(0));
  int err = 0;
  // The level's own value serves as the expected one, so the test does not depend on which number
  // stands for centred.
  const int centred = box->StyleLevelItem(0)->para->alignment;
  // The order matters: the right-aligned paragraph is resolved just before the empty one, so any
  // state left behind by the first call would reach the second.
  _PPT_PARA_STYLE* first = box->TextProp()->Para(0)->Update_Style(nullptr, 0, &err);
  _PPT_PARA_STYLE* empty = box->TextProp()->Para(1)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(first && empty);
  EXPECT_NE(first->alignment, centred);
  EXPECT_EQ(empty->alignment, centred);
}

// A typeface naming the theme's minor font adds no font, so the run keeps the face it inherits;
// any other name, a major-font reference included, is added.
TEST(PptxText, MinorFontReferencesAddNoFont) {
  DeckParts deck;
  deck.slides = {
      SlideOf(Shape("",
                    "<a:p><a:r><a:rPr><a:latin typeface=\"+mn-lt\"/><a:ea typeface=\"+mn-ea\"/></a:rPr>"
                    "<a:t>a</a:t></a:r><a:r><a:rPr><a:latin typeface=\"+mj-lt\"/></a:rPr><a:t>b</a:t>"
                    "</a:r><a:r><a:rPr><a:latin typeface=\"Arial\"/></a:rPr><a:t>c</a:t></a:r></a:p>"))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _PPT_TxBx* box = BoxOf(read);
  // One character style is expected for each of the three runs, so a run's position in the
  // paragraph is also its index in the calls below.
  ASSERT_TRUE(box && box->TextProp()->CharCount() == 3);
  int err = 0;
  // Returns an empty string when the style does not set a Latin face, and otherwise looks up the
  // font's index in the viewer's font table. Each character is cut down to one byte, which is
  // enough for the plain ASCII names used here.
  auto face = [&](int run) -> std::string {
    const _PPT_CHAR_STYLE* chars = box->TextProp()->Char(run)->Update_Style(nullptr, 0, &err);
    if (!chars || !(chars->presence & PPT_CF_ANSI_FONT)) return "";
    const _STRING* name = read.Viewer()->FontName(chars->ansi_font);
    std::string out;
    for (int i = 0; name && i < name->Length(); ++i) out += static_cast<char>(name->Text()->GetAt(i));
    return out;
  };
  EXPECT_EQ(face(0), "");
  // The East Asian face was also given as a minor font reference, so its presence bit must be
  // clear too. The call is dereferenced directly: the run is expected to have a style even though
  // it names no font that counts.
  EXPECT_FALSE(box->TextProp()->Char(0)->Update_Style(nullptr, 0, &err)->presence & PPT_CF_EA_FONT);
  EXPECT_EQ(face(1), "+mj-lt");
  EXPECT_EQ(face(2), "Arial");
}

// Three sources are combined for one title. The master's title style gives the size and the
// centring, the layout's placeholder gives only the green, and the slide's placeholder gives only
// its text. The placeholder type, title, is what links the shapes to each other and to the title
// style.
TEST(PptxText, PlaceholdersInheritTheMasterStylesThroughTheLayout) {
  DeckParts deck;
  deck.master_tree = Shape("type=\"title\"", "<a:lstStyle/><a:p><a:r><a:t>prompt</a:t></a:r></a:p>");
  deck.master_extra = std::string(kMasterMap) +
                      "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"4400\"/></a:lvl1pPr>"
                      "</p:titleStyle><p:bodyStyle/><p:otherStyle/></p:txStyles>";
  // The layout's title says only its colour; the slide's title nothing.
  deck.layout_tree =
      Shape("type=\"title\"",
            "<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val=\"00FF00\"/>"
            "</a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:r><a:t>p</a:t></a:r></a:p>");
  deck.slides = {SlideOf(Shape("type=\"title\"", "<a:p><a:r><a:t>Title</a:t></a:r></a:p>"))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  // Prompt texts of masters and layouts are not kept.
  const auto* master =
      static_cast<const _PPT_MASTER_SLIDE*>(read.Viewer()->FindMaster(_7_P_DOC::kFirstMasterId));
  ASSERT_EQ(master->MasterDrawStyles().Count(), 1);
  // The master's title was written with the text "prompt", yet its box is empty. The placeholder
  // itself is still kept among the master's styles, as the count above shows, because slides
  // inherit from it.
  EXPECT_EQ(master->MasterDrawStyles().At(0)->Txbox()->Length(), 0);
  _PPT_TxBx* box = BoxOf(read);
  ASSERT_TRUE(box);
  int err = 0;
  _PPT_CHAR_STYLE* chars = box->TextProp()->Char(0)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(chars);
  // 44 points come from the master's title style and the green from the layout. If either step of
  // the chain were skipped, one of these two would fail while the other could still pass.
  EXPECT_EQ(chars->size, 4400);
  EXPECT_EQ(chars->colour, ppt_colour::Rgb(0x00FF00));
  EXPECT_EQ(box->TextProp()->Para(0)->Update_Style(nullptr, 0, &err)->alignment, 1);
}

TEST(PptxText, SlideJumpsNameTheSlideByNumber) {
  DeckParts deck;
  deck.master_extra = std::string(kMasterMap) + "<p:txStyles/>";  // empty, and no error
  deck.slides = {SlideOf(Shape("",
                               "<a:p><a:r><a:rPr><a:hlinkClick r:id=\"rId2\" "
                               "action=\"ppaction://hlinksldjump\"/></a:rPr><a:t>go</a:t></a:r></a:p>"))};
  std::map<std::string, std::string> parts = Parts(deck);
  // The fixture's relationships are replaced so that the link has something to point to. The run
  // asks for rId2, the second entry of the list, so the layout must stay first.
  parts["ppt/slides/_rels/slide1.xml.rels"] =
      Rels({{"slideLayout", "../slideLayouts/slideLayout1.xml"}, {"slide", "slide7.xml"}});
  ReadPptx read = ReadParts(parts);
  ASSERT_EQ(read.status, 0);
  int err = 0;
  // Gives an empty string for a null link or a link without a target, so a missing link fails as a
  // plain mismatch in the comparison and does not crash the test.
  auto target = [](const _MS_Hyperlink* link) {
    std::string out;
    for (int i = 0; link && link->Target() && i < link->Target()->Length(); ++i)
      out += static_cast<char>(link->Target()->GetAt(i));
    return out;
  };
  // The number comes from the name of the part the relationship points to, slide7.xml gives 7. The
  // deck has only one slide, so it cannot be a position in this deck.
  EXPECT_EQ(target(BoxOf(read)->TextProp()->Char(0)->Update_Style(nullptr, 0, &err)->hyperlink.get()),
            "ppaction://hlinksldjump?7");
  // A shape that jumps names its slide the same way.
  std::string shape = Shape("", "");
  const std::string names = "<p:cNvPr id=\"2\" name=\"s\"/>";
  // The fixture writes the shape's name element closed and empty, so it is swapped for an open one
  // that holds the link. As with any such replacement, the text searched for must match the
  // fixture exactly or replace throws.
  shape.replace(
      shape.find(names), names.size(),
      "<p:cNvPr id=\"2\" name=\"s\"><a:hlinkClick r:id=\"rId2\" action=\"ppaction://hlinksldjump\"/>"
      "</p:cNvPr>");
  deck.slides = {SlideOf(shape)};
  parts = Parts(deck);
  // Building the parts again from the changed deck brings back the fixture's own relationships, so
  // the jump's target has to be put in a second time.
  parts["ppt/slides/_rels/slide1.xml.rels"] =
      Rels({{"slideLayout", "../slideLayouts/slideLayout1.xml"}, {"slide", "slide7.xml"}});
  ReadPptx shapes = ReadParts(parts);
  ASSERT_EQ(shapes.status, 0);
  const auto* data = static_cast<const _PPT_CLIENT_DATA*>(FirstItem(shapes.Slide(1))->ClientData());
  ASSERT_TRUE(data);
  EXPECT_EQ(target(data->hyperlink.get()), "ppaction://hlinksldjump?7");
  // It is the link whose hit area the drawn shape leaves.
  EXPECT_EQ(shapes.Viewer()->ShapeHyperlink(FirstItem(shapes.Slide(1))), data->hyperlink.get());
}

// Jumps within the show keep their action, whatever slide they name, so that the host can
// follow them; other actions keep the relationship's target.
TEST(PptxText, ShowJumpsKeepTheirAction) {
  const struct {
    const char* action;
    const char* target;
  } kCases[] = {
      {"ppaction://hlinkshowjump?jump=nextslide", "ppaction://hlinkshowjump?jump=nextslide"},
      {"ppaction://hlinkshowjump?jump=previousslide", "ppaction://hlinkshowjump?jump=previousslide"},
      {"ppaction://hlinkshowjump?jump=firstslide", "ppaction://hlinkshowjump?jump=firstslide"},
      {"ppaction://hlinkshowjump?jump=lastslide", "ppaction://hlinkshowjump?jump=lastslide"},
      {"ppaction://noaction", "https://example.org/"},
  };
  // All five cases share one relationship that leads to a web address. If the action of a show
  // jump were ignored, that address would come out instead, which is just what the last case, an
  // action that is not a jump, expects.
  for (const auto& c : kCases) {
    DeckParts deck;
    deck.slides = {SlideOf(Shape("", std::string("<a:p><a:r><a:rPr><a:hlinkClick r:id=\"rId2\" action=\"") +
                                         c.action + "\"/></a:rPr><a:t>go</a:t></a:r></a:p>"))};
    std::map<std::string, std::string> parts = Parts(deck);
    parts["ppt/slides/_rels/slide1.xml.rels"] =
        Rels({{"slideLayout", "../slideLayouts/slideLayout1.xml"}, {"hyperlink", "https://example.org/"}});
    ReadPptx read = ReadParts(parts);
    ASSERT_EQ(read.status, 0) << c.action;
    int err = 0;
    const _MS_Hyperlink* link =
        BoxOf(read)->TextProp()->Char(0)->Update_Style(nullptr, 0, &err)->hyperlink.get();
    std::string out;
    for (int i = 0; link && link->Target() && i < link->Target()->Length(); ++i)
      out += static_cast<char>(link->Target()->GetAt(i));
    EXPECT_EQ(out, c.target) << c.action;
  }
}

TEST(PptxText, HyperlinksOfRunsAreMadeOncePerRelationship) {
  DeckParts deck;
  // Both runs carry the same link properties and so name the same relationship, the condition for
  // sharing one link object.
  const std::string link = "<a:rPr><a:hlinkClick r:id=\"rId2\"/></a:rPr>";
  deck.slides = {SlideOf(
      Shape("", "<a:p><a:r>" + link + "<a:t>a</a:t></a:r><a:r>" + link + "<a:t>b</a:t></a:r></a:p>"))};
  std::map<std::string, std::string> parts = Parts(deck);
  parts["ppt/slides/_rels/slide1.xml.rels"] =
      Rels({{"slideLayout", "../slideLayouts/slideLayout1.xml"}, {"hyperlink", "http://example.com/"}});
  ReadPptx read = ReadParts(parts);
  ASSERT_EQ(read.status, 0);
  _PPT_TxBx* box = BoxOf(read);
  int err = 0;
  _MS_Hyperlink* first = box->TextProp()->Char(0)->Update_Style(nullptr, 0, &err)->hyperlink.get();
  _MS_Hyperlink* second = box->TextProp()->Char(1)->Update_Style(nullptr, 0, &err)->hyperlink.get();
  // Checked before the comparison, because two null pointers would also be equal. The comparison
  // is of addresses: two equal but separate links would fail it.
  ASSERT_TRUE(first && first->Target());
  EXPECT_EQ(first, second);
}

TEST(PptxText, UnderlineFillsEffectsAndGradientText) {
  DeckParts deck;
  deck.slides = {SlideOf(
      Shape("",
            "<a:p><a:r><a:rPr u=\"sng\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
            "<a:uFill><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></a:uFill>"
            "<a:effectLst><a:outerShdw blurRad=\"1\"><a:srgbClr val=\"000000\"/></a:outerShdw></a:effectLst>"
            "</a:rPr><a:t>a</a:t></a:r>"
            "<a:r><a:rPr><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"0000FF\"/></a:gs>"
            "<a:gs pos=\"100000\"><a:srgbClr val=\"FFFFFF\"/></a:gs></a:gsLst></a:gradFill>"
            "<a:effectLst><a:innerShdw/></a:effectLst><a:uFill/></a:rPr><a:t>b</a:t></a:r></a:p>"))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _PPT_TxBx* box = BoxOf(read);
  ASSERT_TRUE(box);
  int err = 0;
  // The first run has a solid fill, an underline fill and an outer shadow. Red text is 0x0000FF
  // here, with red in the lowest byte. The outer shadow must set the shadow bit alone and leave
  // the emboss bit clear.
  _PPT_CHAR_STYLE* a = box->TextProp()->Char(0)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(a);
  // The fill inside `a:uFill` is the underline's, not the text's.
  EXPECT_EQ(a->colour, ppt_colour::Rgb(0x0000FF));
  EXPECT_EQ(a->underline_colour, ppt_colour::Rgb(0x00FF00));
  EXPECT_TRUE(a->style_bits & PPT_SHADOW);
  EXPECT_FALSE(a->style_bits & PPT_EMBOSS);
  EXPECT_TRUE(a->UseTextColor());
  _PPT_CHAR_STYLE* b = box->TextProp()->Char(1)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(b);
  // An inner shadow is kept as embossing. The gradient makes UseTextColor false, so the text is
  // not drawn in one flat colour, and the empty underline fill leaves the underline colour unset
  // instead of making it black.
  EXPECT_TRUE(b->style_bits & PPT_EMBOSS);
  EXPECT_FALSE(b->UseTextColor());
  EXPECT_EQ(b->underline_colour, ppt_colour::kUnset);
}

TEST(PptxText, PictureBulletsNameAPackagePicture) {
  DeckParts deck;
  const std::string blip = "<a:buBlip><a:blip r:embed=\"rId2\"/></a:buBlip>";
  deck.slides = {
      SlideOf(Shape("", "<a:p><a:pPr><a:buAutoNum type=\"arabicPeriod\"/>" + blip +
                            "</a:pPr><a:r><a:t>x</a:t></a:r></a:p>"
                            // A picture the package lacks leaves the character bullet.
                            "<a:p><a:pPr><a:buChar char=\"-\"/><a:buBlip><a:blip r:embed=\"rId9\"/>"
                            "</a:buBlip></a:pPr><a:r><a:t>y</a:t></a:r></a:p>"))};
  std::map<std::string, std::string> parts = Parts(deck);
  parts["ppt/slides/_rels/slide1.xml.rels"] =
      Rels({{"slideLayout", "../slideLayouts/slideLayout1.xml"}, {"image", "../media/image1.png"}});
  // The bytes are deliberately no image. Reading still succeeds and the bullet is known to the
  // viewer, so a picture bullet is accepted because its part exists, not because its contents
  // could be decoded.
  parts["ppt/media/image1.png"] = "not a picture";
  ReadPptx read = ReadParts(parts);
  ASSERT_EQ(read.status, 0);
  _PPT_TxBx* box = BoxOf(read);
  ASSERT_TRUE(box && box->TextProp()->ParaCount() == 2);
  int err = 0;
  _PPT_PARA_STYLE* first = box->TextProp()->Para(0)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(first);
  EXPECT_GT(first->bullet_picture, 0);
  // The paragraph asks for numbering and then for a picture. The picture wins: it counts as a
  // bullet, and numbering is switched off so that the two are not both drawn.
  EXPECT_EQ(first->has_bullet, 1);
  EXPECT_EQ(first->has_numbering, 0);
  EXPECT_TRUE(read.Viewer()->HasBulletPicture(first->bullet_picture));
  _PPT_PARA_STYLE* second = box->TextProp()->Para(1)->Update_Style(nullptr, 0, &err);
  ASSERT_TRUE(second);
  // The second paragraph names rId9, which the relationships do not have. The picture stays at -1,
  // meaning none, and the dash given before it remains the bullet.
  EXPECT_EQ(second->bullet_picture, -1);
  EXPECT_EQ(second->bullet_char, static_cast<uint32_t>('-'));
}

}  // namespace
}  // namespace zq::testing
