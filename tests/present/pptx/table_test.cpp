// Tables become groups of cells; their look comes from the table style the properties choose,
// the package's own or a built-in one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pptx_fixture.h"

namespace zq::testing {
namespace {

/// A frame holding a table of `rows` (each a list of cell XML).
std::string Frame(const std::string& props, int columns, const std::vector<std::vector<std::string>>& rows,
                  int64_t cy = 914400 * 3) {
  // Each column is 914400 EMU, one inch, and each row is written 370840 high. The frame's height
  // `cy` is a separate number that is not worked out from the rows: two rows take 741680, while
  // the default is 2743200. A test that needs a row to end at the frame's bottom must pass the
  // matching height itself.
  std::string grid;
  for (int i = 0; i < columns; ++i) grid += "<a:gridCol w=\"914400\"/>";
  std::string body;
  for (const auto& row : rows) {
    // Some tests search the finished XML for this height text and swap it for another, so its
    // spelling must stay in step with them. A row with no cells comes out as an opening and a
    // closing tag with nothing between.
    body += "<a:tr h=\"370840\">";
    for (const auto& cell : row) body += cell;
    body += "</a:tr>";
  }
  return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"t\"/><p:cNvGraphicFramePr/><p:nvPr/>"
         "</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
         std::to_string(914400 * columns) + "\" cy=\"" + std::to_string(cy) +
         "\"/></p:xfrm><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">"
         "<a:tbl>" +
         props + "<a:tblGrid>" + grid + "</a:tblGrid>" + body +
         "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// `attrs` is joined straight onto the tag name, so it must begin with a space, as in "
// gridSpan=\"2\"". `props` takes the place of the whole "a:tcPr" element rather than adding to it.
// `text` is not escaped, so it must already be valid XML.
std::string Cell(const std::string& text, const std::string& attrs = "", const std::string& props = "") {
  return "<a:tc" + attrs + "><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" +
         text + "</a:t></a:r></a:p></a:txBody>" + (props.empty() ? "<a:tcPr/>" : props) + "</a:tc>";
}

// The table is taken to be the first shape of slide 1. An empty slot or a shape that is not a
// group gives null, so a test checks the result, or knows its deck makes a table, before going on
// to its cells.
const _DRAW_GROUP* TableOf(const ReadPptx& read) {
  const _PPT_DRAW_ITEM* item = read.Slide(1)->Shapes().At(0);
  return item && item->Object()->IsGroup() ? static_cast<const _DRAW_GROUP*>(item->Object()) : nullptr;
}

// A table's children are its cells, row by row, and a cell's first child is its text shape; a
// border group, if there is one, follows it. `cell` counts the groups that were made, not grid
// positions: in a plain table of two columns, 2 is the first cell of the second row. The casts are
// unchecked, so the index must exist.
_DRAW_ITEM* TextShape(const _DRAW_GROUP* table, int cell) {
  const auto* group = static_cast<const _DRAW_GROUP*>(table->ChildAt(cell));
  return static_cast<_DRAW_ITEM*>(group->ChildAt(0));
}

// Looks at the style of character 0 only, which is enough because the cells checked with it hold a
// single run. A shape without a text box gives null, which callers assert against before they read
// the bits or the colour.
_PPT_CHAR_STYLE* RunStyle(_DRAW_ITEM* text) {
  auto* box = static_cast<_PPT_TxBx*>(text->ClientTextbox());
  int err = 0;
  return box ? box->TextProp()->Char(0)->Update_Style(nullptr, 0, &err) : nullptr;
}

// The deck's default text style makes text plain and coloured tx1. Bold and lt1 in the header must
// therefore come from the table style being laid over that default, while the body cell shows dk1
// and no bold.
TEST(PptxTable, BuiltInStyleGivesTheHeaderRowItsFillAndBoldText) {
  DeckParts deck;
  deck.presentation_extra +=
      "<p:defaultTextStyle><a:lvl1pPr><a:defRPr sz=\"1800\" b=\"0\"><a:solidFill><a:schemeClr val=\"tx1\"/>"
      "</a:solidFill></a:defRPr></a:lvl1pPr></p:defaultTextStyle>";
  // Medium style 2, accent 1, which the package does not define.
  const std::string props =
      "<a:tblPr firstRow=\"1\" bandRow=\"1\"><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"
      "</a:tableStyleId></a:tblPr>";
  deck.slides = {SlideOf(Frame(props, 2, {{Cell("h1"), Cell("h2")}, {Cell("a"), Cell("b")}}))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  const _DRAW_GROUP* table = TableOf(read);
  ASSERT_TRUE(table);
  // Two rows of two cells, so child 0 is the header's first cell and child 2 is the first cell of
  // the row below it.
  ASSERT_EQ(table->ChildCount(), 4);
  _PPT_CHAR_STYLE* header = RunStyle(TextShape(table, 0));
  _PPT_CHAR_STYLE* body = RunStyle(TextShape(table, 2));
  ASSERT_TRUE(header && body);
  EXPECT_TRUE(header->style_bits & PPT_BOLD);
  EXPECT_EQ(header->colour, ppt_colour::Scheme(0));  // lt1
  EXPECT_FALSE(body->style_bits & PPT_BOLD);
  EXPECT_EQ(body->colour, ppt_colour::Scheme(1));  // dk1
  EXPECT_TRUE(TextShape(table, 0)->FillStyle());
  EXPECT_TRUE(TextShape(table, 2)->FillStyle());
  // The body cell is filled too, so having a fill does not set the header apart. The comparison is
  // between pointers: it tells two fill objects apart, not two colours.
  EXPECT_NE(TextShape(table, 0)->FillStyle(), TextShape(table, 2)->FillStyle());
}

// The package defines the same style id that the built-in test uses, but with italic text. Italic
// in the cell shows that the package's definition was the one applied; if the built-in one were
// found first, the bit would stay clear.
TEST(PptxTable, PackageStylesComeFirst) {
  DeckParts deck;
  deck.more["ppt/tableStyles.xml"] =
      "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:tblStyle styleId=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"><a:wholeTbl><a:tcTxStyle i=\"1\"/>"
      "<a:tcStyle><a:tcBdr/></a:tcStyle></a:wholeTbl></a:tblStyle></a:tblStyleLst>";
  deck.slides = {SlideOf(
      Frame("<a:tblPr><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr>", 1,
            {{Cell("a")}}))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _PPT_CHAR_STYLE* style = RunStyle(TextShape(TableOf(read), 0));
  ASSERT_TRUE(style);
  EXPECT_TRUE(style->style_bits & PPT_ITALIC);
}

// A part's text style is merged with the whole table's one attribute at a time. The first row
// names only italic and keeps the inherited bold, so it ends up with both; the last row says "off"
// outright, which does override the inherited "on".
TEST(PptxTable, PartsKeepTheWholeTablesWeightUnlessTheyNameTheirOwn) {
  DeckParts deck;
  deck.more["ppt/tableStyles.xml"] =
      "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:tblStyle styleId=\"{2}\"><a:wholeTbl><a:tcTxStyle b=\"on\"/></a:wholeTbl>"
      "<a:firstRow><a:tcTxStyle i=\"on\"><a:srgbClr val=\"FF0000\"/></a:tcTxStyle></a:firstRow>"
      "<a:lastRow><a:tcTxStyle b=\"off\"/></a:lastRow></a:tblStyle></a:tblStyleLst>";
  // The frame must be exactly two rows high, 741680, for the second row to reach its bottom and
  // count as the last row. At the default height the row would stop short and the "off" would not
  // be applied.
  deck.slides = {
      SlideOf(Frame("<a:tblPr firstRow=\"1\" lastRow=\"1\"><a:tableStyleId>{2}</a:tableStyleId></a:tblPr>", 1,
                    {{Cell("head")}, {Cell("foot")}}, 370840 * 2))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  _PPT_CHAR_STYLE* head = RunStyle(TextShape(TableOf(read), 0));
  _PPT_CHAR_STYLE* foot = RunStyle(TextShape(TableOf(read), 1));
  ASSERT_TRUE(head && foot);
  EXPECT_TRUE(head->style_bits & PPT_BOLD);
  EXPECT_TRUE(head->style_bits & PPT_ITALIC);
  EXPECT_FALSE(foot->style_bits & PPT_BOLD);
}

TEST(PptxTable, PartsWithoutAColourElementKeepTheWholeTablesColour) {
  DeckParts deck;
  deck.more["ppt/tableStyles.xml"] =
      "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:tblStyle styleId=\"{3}\"><a:wholeTbl><a:tcTxStyle><a:srgbClr val=\"FF0000\"/></a:tcTxStyle>"
      "</a:wholeTbl><a:band1H><a:tcTxStyle/></a:band1H><a:firstCol><a:tcTxStyle b=\"on\"/></a:firstCol>"
      "<a:band2H><a:tcTxStyle></a:tcTxStyle></a:band2H></a:tblStyle></a:tblStyleLst>";
  deck.slides = {
      SlideOf(Frame("<a:tblPr firstCol=\"1\" bandRow=\"1\"><a:tableStyleId>{3}</a:tableStyleId></a:tblPr>", 2,
                    {{Cell("a"), Cell("b")}, {Cell("c"), Cell("d")}}, 370840 * 2))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  // The helper takes red in the low byte, so the XML's FF0000 is passed as 0x0000FF.
  const uint32_t red = ppt_colour::FromOpenXml(0x0000FF);
  // Cell by cell: the first column (bold, self-closing), a first band (self-closing), a second
  // band whose element is open but holds no colour, which clears it.
  const struct {
    // There is no header row here, so banding starts at row 0: cell 1 is in the first band and
    // cell 3 in the second. Cell 2 also lies in the second band's row but stays red, because the
    // first column's part is chosen ahead of the band's.
    int cell;
    bool red;
  } kCases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
  for (const auto& c : kCases) {
    _PPT_CHAR_STYLE* style = RunStyle(TextShape(TableOf(read), c.cell));
    ASSERT_TRUE(style) << c.cell;
    EXPECT_EQ(style->colour == red, c.red) << c.cell;
  }
  // Bold is named only by the first column's part, so this shows that cell 2 really took that part
  // and that its red was inherited through it.
  EXPECT_TRUE(RunStyle(TextShape(TableOf(read), 2))->style_bits & PPT_BOLD);
}

// Each cell takes one part of the style: the header, then alternating bands counted from the
// row below it; the last-row part goes to the row that reaches the frame's bottom, found from
// the heights, so a frame shorter than the rows reaches it early and a taller one never.
TEST(PptxTable, CellsTakeTheHeaderBandsAndTheRowThatReachesTheFrameBottom) {
  // Builds one style part whose only content is a solid fill, so the colour found in a cell tells
  // which part it took.
  auto part = [](const char* name, const char* rgb) {
    return std::string("<a:") + name + "><a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\"" + rgb +
           "\"/></a:solidFill></a:fill></a:tcStyle></a:" + name + ">";
  };
  // Each part has a colour of its own. The whole table's 000099 is in none of the expected lists,
  // so a cell that fell back to it would fail the test.
  const std::string styles =
      "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:tblStyle styleId=\"{7}\">" +
      part("wholeTbl", "000099") + part("band1H", "000011") + part("band2H", "000022") +
      part("lastRow", "000033") + part("firstRow", "000044") + "</a:tblStyle></a:tblStyleLst>";
  // Fills as stored: blue, green, red.
  constexpr uint32_t kHead = 0x440000, kBand1 = 0x110000, kBand2 = 0x220000, kLast = 0x330000;
  // Must equal the row height that Frame writes, since the cases give the frame's height in
  // multiples of it.
  constexpr int64_t kRow = 370840;
  // Row bottoms fall at 370840, 741680 and so on to 1854200. A frame of five rows is reached only
  // by the fifth. One of eight rows, 2966720, is never reached, so the fifth row goes on with the
  // second band. One of two rows is reached by the second row, and each later row is past its
  // bottom, so all four take the last-row fill.
  const struct Case {
    const char* what;
    int64_t cy;
    uint32_t fills[5];
  } kCases[] = {
      {"frame of the rows' height", kRow * 5, {kHead, kBand1, kBand2, kBand1, kLast}},
      {"frame taller than the rows", kRow * 8, {kHead, kBand1, kBand2, kBand1, kBand2}},
      {"frame of two rows", kRow * 2, {kHead, kLast, kLast, kLast, kLast}},
  };
  for (const Case& c : kCases) {
    DeckParts deck;
    deck.more["ppt/tableStyles.xml"] = styles;
    deck.slides = {SlideOf(Frame(
        "<a:tblPr firstRow=\"1\" lastRow=\"1\" bandRow=\"1\"><a:tableStyleId>{7}</a:tableStyleId></a:tblPr>",
        1, {{Cell("a")}, {Cell("b")}, {Cell("c")}, {Cell("d")}, {Cell("e")}}, c.cy))};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0) << c.what;
    const _DRAW_GROUP* table = TableOf(read);
    ASSERT_TRUE(table && table->ChildCount() == 5) << c.what;
    for (int row = 0; row < 5; ++row) {
      _FILL_STYLE* fill = TextShape(table, row)->FillStyle();
      // The type has to be checked before the cast below, which would otherwise read a colour from
      // a different kind of fill.
      ASSERT_TRUE(fill && fill->Type() == FILL_STYLE_MS) << c.what << " row " << row;
      EXPECT_EQ(static_cast<_MS_FILL_STYLE*>(fill)->colour, c.fills[row]) << c.what << " row " << row;
    }
  }
}

// In a table style a part's fill stands inside "a:fill" (or is a theme fill reference); a fill
// element directly in the cell style or the table background is not one of its fills.
TEST(PptxTable, StyleFillsStandInsideTheirFillElement) {
  const struct {
    const char* what;
    const char* cell_style;
    bool filled;
  } kCases[] = {
      {"inside a:fill", "<a:fill><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:fill>", true},
      {"directly in the cell style", "<a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill>", false},
  };
  for (const auto& c : kCases) {
    DeckParts deck;
    deck.more["ppt/tableStyles.xml"] =
        std::string(
            "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
            "<a:tblStyle styleId=\"{9}\"><a:wholeTbl><a:tcStyle>") +
        c.cell_style + "</a:tcStyle></a:wholeTbl></a:tblStyle></a:tblStyleLst>";
    deck.slides = {
        SlideOf(Frame("<a:tblPr><a:tableStyleId>{9}</a:tableStyleId></a:tblPr>", 1, {{Cell("a")}}))};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0) << c.what;
    const _DRAW_GROUP* table = TableOf(read);
    ASSERT_TRUE(table && table->ChildCount() == 1) << c.what;
    _FILL_STYLE* fill = TextShape(table, 0)->FillStyle();
    // The XML's 0000FF is stored as 0xFF0000, with blue in the high byte. No fill, another kind of
    // fill or another colour all count as not blue, so the second case only requires that the
    // misplaced fill is not picked up.
    const bool blue =
        fill && fill->Type() == FILL_STYLE_MS && static_cast<_MS_FILL_STYLE*>(fill)->colour == 0xFF0000;
    EXPECT_EQ(blue, c.filled) << c.what;
  }
}

// The first and last values are the ends of a 32-bit int, where shifting the index by one before
// checking its range would overflow. The same index goes into a fill reference and a line
// reference, so both lookups meet it. What is asserted is that the deck still reads and the cell
// is still made.
TEST(PptxTable, ThemeReferencesOutOfRangeChooseNoThemeStyle) {
  for (const char* idx : {"-2147483648", "0", "1", "2147483647"}) {
    SCOPED_TRACE(idx);
    const std::string ref =
        "<a:fillRef idx=\"" + std::string(idx) + "\"><a:schemeClr val=\"accent1\"/></a:fillRef>";
    DeckParts deck;
    deck.more["ppt/tableStyles.xml"] =
        "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        "<a:tblStyle styleId=\"{4}\"><a:wholeTbl><a:tcStyle><a:tcBdr><a:left><a:lnRef idx=\"" +
        std::string(idx) + "\"><a:schemeClr val=\"accent2\"/></a:lnRef></a:left></a:tcBdr>" + ref +
        "</a:tcStyle></a:wholeTbl></a:tblStyle></a:tblStyleLst>";
    deck.slides = {
        SlideOf(Frame("<a:tblPr><a:tableStyleId>{4}</a:tableStyleId></a:tblPr>", 1, {{Cell("a")}}))};
    ReadPptx read = ReadDeck(deck);
    ASSERT_EQ(read.status, 0);
    ASSERT_TRUE(TableOf(read));
    EXPECT_EQ(TableOf(read)->ChildCount(), 1);
  }
}

TEST(PptxTable, MergedCellsInsetsAndUnknownStyles) {
  DeckParts deck;
  // The cell covers the whole two by two grid. The three cells it covers are still written, marked
  // hMerge, vMerge or both, because every row lists a cell for each column. The bottom line named
  // here accounts for the border group expected after the text shape.
  const std::string merged =
      Cell("wide", " gridSpan=\"2\" rowSpan=\"2\"",
           "<a:tcPr marL=\"0\" marT=\"91440\" anchor=\"ctr\"><a:lnB w=\"12700\"><a:solidFill><a:srgbClr "
           "val=\"000000\"/></a:solidFill></a:lnB></a:tcPr>");
  deck.slides = {SlideOf(
      Frame("<a:tblPr><a:tableStyleId>{00000000-0000-0000-0000-000000000000}</a:tableStyleId></a:tblPr>", 2,
            {{merged, Cell("x", " hMerge=\"1\"")},
             {Cell("y", " vMerge=\"1\""), Cell("z", " hMerge=\"1\" vMerge=\"1\"")}}))};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  const _DRAW_GROUP* table = TableOf(read);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->ChildCount(), 1);  // covered cells make nothing
  const auto* cell = static_cast<const _DRAW_GROUP*>(table->ChildAt(0));
  // Two columns wide and two rows high: the whole table.
  EXPECT_EQ(cell->width, table->width);
  EXPECT_EQ(cell->height, table->height);
  ASSERT_EQ(cell->ChildCount(), 2);  // the text shape and its border
  const auto* text = static_cast<const _DRAW_ITEM*>(cell->ChildAt(0));
  const auto* style = static_cast<const _MS_TEXT_STYLE*>(text->TextStyle());
  EXPECT_EQ(style->inset_left, 0);
  // The margin is written as 91440, a tenth of an inch in EMU, and is stored as 90000, which fits
  // a scale of 900000 to the inch. The zero left margin is a given value too, so it must be marked
  // in the mask and not be taken for a missing one.
  EXPECT_EQ(style->inset_top, 90000);
  // What the cell gives is marked as its own; the other insets stay unmarked.
  EXPECT_EQ(
      style->mask & (TEXT_MASK_LEFT | TEXT_MASK_TOP | TEXT_MASK_RIGHT | TEXT_MASK_BOTTOM | TEXT_MASK_ANCHOR),
      TEXT_MASK_LEFT | TEXT_MASK_TOP | TEXT_MASK_ANCHOR);
}

TEST(PptxTable, SpansToTheLastColumnTakeTheRightBorderAndEmptyRowsKeepTheirHeight) {
  DeckParts deck;
  deck.more["ppt/tableStyles.xml"] =
      "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:tblStyle styleId=\"{1}\"><a:wholeTbl><a:tcStyle><a:tcBdr><a:right><a:ln w=\"12700\"><a:solidFill>"
      "<a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln></a:right></a:tcBdr></a:tcStyle></a:wholeTbl>"
      "</a:tblStyle></a:tblStyleLst>";
  // The wide cell starts in column 0 but ends in the last one, so the style's right border applies
  // to it. The second row has no cells at all.
  std::string frame = Frame("<a:tblPr><a:tableStyleId>{1}</a:tableStyleId></a:tblPr>", 2,
                            {{Cell("wide", " gridSpan=\"2\""), Cell("", " hMerge=\"1\"")}, {}});
  // The second row is written empty.
  const std::string empty = "<a:tr h=\"370840\"></a:tr>";
  // The search text must match what Frame writes for a row without cells. The first row cannot
  // match, as its cells stand between the tags. If nothing matched, replace would throw on the
  // position npos.
  frame.replace(frame.find(empty), empty.size(), "<a:tr h=\"370840\"/>");
  deck.slides = {SlideOf(frame)};
  ReadPptx read = ReadDeck(deck);
  ASSERT_EQ(read.status, 0);
  const _DRAW_GROUP* table = TableOf(read);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->ChildCount(), 1);
  const auto* cell = static_cast<const _DRAW_GROUP*>(table->ChildAt(0));
  // The only cell is one row high, so a table twice as high must have counted the empty row. One
  // unit of difference is allowed for rounding.
  EXPECT_NEAR(table->height, 2 * cell->height, 1) << "the empty row keeps its height";
  ASSERT_EQ(cell->ChildCount(), 2) << "the text shape and its border";
  const auto* border = static_cast<const _DRAW_GROUP*>(cell->ChildAt(1));
  ASSERT_EQ(border->ChildCount(), 1);
  // Positions inside a cell's group are measured from the cell's own corner, so a line at its
  // right edge has x equal to the cell's width.
  EXPECT_EQ(border->ChildAt(0)->x, cell->width) << "the table's right line, at the cell's right";
}

// Rows grow to hold their text: rows written with no height do not print over each other, a
// cell of two paragraphs or of a wrapping one makes its row taller, and borders follow the
// grown cells.
TEST(PptxTable, RowsGrowToHoldTheirText) {
  DeckParts deck;
  deck.more["ppt/tableStyles.xml"] =
      "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:tblStyle styleId=\"{1}\"><a:wholeTbl><a:tcStyle><a:tcBdr><a:bottom><a:ln w=\"12700\"><a:solidFill>"
      "<a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln></a:bottom><a:insideH><a:ln w=\"12700\"><a:solidFill>"
      "<a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln></a:insideH></a:tcBdr></a:tcStyle></a:wholeTbl>"
      "</a:tblStyle></a:tblStyleLst>";
  const std::string two =
      "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>one</a:t></a:r></a:p>"
      "<a:p><a:r><a:t>two</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc>";
  // A frame height of 0 is only a marker here: it leaves one cy="0" in the XML, which is then
  // found and replaced with the height the test wants.
  std::string frame = Frame("<a:tblPr><a:tableStyleId>{1}</a:tableStyleId></a:tblPr>", 1,
                            {{Cell("a")}, {Cell("b")}, {two}, {Cell(std::string(60, 'w'))}}, 0);
  // Replaces every row height in turn. The loop ends because the new text no longer matches the
  // search, and 10 is the length of the text being replaced.
  for (size_t at; (at = frame.find("h=\"370840\"")) != std::string::npos;) frame.replace(at, 10, "h=\"0\"");
  // The frame's height is not what the rows need: the rows win.
  frame.replace(frame.find("cy=\"0\""), 6, "cy=\"9144000\"");
  deck.slides = {SlideOf(frame)};
  // Wrapping and line heights depend on the font's measurements, so the test names a font file and
  // needs it at that path.
  ReadPptx read = ReadParts(Parts(deck), 100000, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_EQ(read.status, 0);
  const _DRAW_GROUP* table = TableOf(read);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->ChildCount(), 4);
  const _DRAW_BASE* rows[4] = {table->ChildAt(0), table->ChildAt(1), table->ChildAt(2), table->ChildAt(3)};
  EXPECT_GT(rows[0]->height, 0);
  EXPECT_NEAR(rows[1]->y, rows[0]->y + rows[0]->height, 1);
  EXPECT_NEAR(rows[2]->y, rows[1]->y + rows[1]->height, 1);
  EXPECT_NEAR(rows[3]->y, rows[2]->y + rows[2]->height, 1);
  EXPECT_NEAR(rows[1]->height, rows[0]->height, 1);
  // Two paragraphs do not double the row, since the cell's margins are counted once, so the bound
  // is one and a half times a one-line row: above 150 if that row were 100.
  EXPECT_GT(rows[2]->height, rows[1]->height * 3 / 2);
  // Sixty letters do not fit one line of an inch-wide cell: the row takes the lines they wrap to.
  EXPECT_GT(rows[3]->height, rows[0]->height * 4);
  // The table is as tall as its rows, under the frame's ten inches (1/600 inch).
  EXPECT_NEAR(table->height, rows[3]->y + rows[3]->height - rows[0]->y, 1);
  EXPECT_LT(table->height, 600 * 10);
  for (const _DRAW_BASE* row : rows) {
    const auto* cell = static_cast<const _DRAW_GROUP*>(row);
    EXPECT_NEAR(cell->ChildAt(0)->height, cell->height, 1) << "the text shape fills its cell";
    ASSERT_EQ(cell->ChildCount(), 2);
    const auto* border = static_cast<const _DRAW_GROUP*>(cell->ChildAt(1));
    // An inner row can have an insideH line at its top as well as its bottom, so the border's
    // lines are searched and one at the cell's bottom is enough. If borders were placed before the
    // rows grew, none would be found there.
    bool bottom = false;
    for (int i = 0; i < border->ChildCount(); ++i)
      bottom = bottom || std::abs(border->ChildAt(i)->frame_y - cell->frame_height) <= 1;
    EXPECT_TRUE(bottom) << "the bottom line at the cell's bottom";
  }
}

// Text that runs downwards stacks its lines across the cell, not down it: however many, they
// leave the row as stored.
TEST(PptxTable, DownwardTextKeepsItsRow) {
  DeckParts deck;
  std::string letters;
  // Each letter is followed by a line break, which makes six lines. Stacked down the cell, they
  // would make the row several times the height of a one-line row.
  for (char c : std::string("Header")) letters += std::string("<a:r><a:t>") + c + "</a:t></a:r><a:br/>";
  const std::string turned = "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p>" + letters +
                             "</a:p></a:txBody><a:tcPr vert=\"vert270\"/></a:tc>";
  const std::string frame = Frame("", 1, {{turned}, {Cell("b")}}, 0);
  deck.slides = {SlideOf(frame)};
  ReadPptx read = ReadParts(Parts(deck), 100000, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_EQ(read.status, 0);
  const _DRAW_GROUP* table = TableOf(read);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->ChildCount(), 2);
  // Both rows are written with the same height, so the one-line row below serves as the measure:
  // the turned cell's row must not have grown past it.
  EXPECT_NEAR(table->ChildAt(0)->height, table->ChildAt(1)->height, 1);
}

}  // namespace
}  // namespace zq::testing
