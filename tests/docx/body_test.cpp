/*
 * Small WordprocessingML bodies are read into a document, and the main story's paragraphs and
 * table rows are compared with short text forms. In those forms a number in angle brackets stands
 * for one character code, so each paragraph ends in <13>, and a table row is written as
 * [cell|cell]. Most tests loop over a table of cases, building the markup, reading it, checking
 * the status and only then walking the story from its first paragraph. Where the text form is not
 * enough, character positions and cell boundaries are checked directly.
 */
#include <gtest/gtest.h>

#include "docx_fixture.h"

namespace zq {
namespace {

using testing::Blocks;
using testing::Para;
using testing::ReadBody;

// Control elements become single characters in the text: tab 9, line break 11, page break 12,
// column break 14. A field is written as 19, its instruction, 20, its result, 21. Without a result
// the 20 is left out too, as the check box and the empty simple field show. Ruby has no character
// of its own and is turned into an EQ field.
TEST(DocxBody, RunsWriteTheirTextAndControlCharacters) {
  struct Case {
    const char* what;
    std::string body;
    // One string for each block in story order. Characters beyond ASCII are also shown by code:
    // the bytes C3 A9 are U+00E9, so <233>, and E4 B8 AD are U+4E2D, so <20013>.
    std::vector<std::string> blocks;
  };
  // Several cases stand close together to fix a boundary. A simple field with no instruction
  // leaves just its result, while a hyperlink whose id is unknown stays a field with a bare
  // HYPERLINK instruction. Inserted and moved-in runs keep their text, and deleted runs lose
  // theirs.
  const Case cases[] = {
      {"text, tab, text", "<w:p><w:r><w:t>ab</w:t><w:tab/><w:t>c</w:t></w:r></w:p>", {"ab<9>c<13>"}},
      {"breaks",
       "<w:p><w:r><w:br/><w:br w:clear=\"all\"/><w:br w:type=\"page\"/><w:br w:type=\"column\"/></w:r></w:p>",
       {"<11><11><12><14><13>"}},
      {"empty paragraph", "<w:p/>", {"<13>"}},
      {"wider text after Latin-1",
       "<w:p><w:r><w:t>a\xC3\xA9</w:t><w:t>\xE4\xB8\xAD!</w:t></w:r></w:p>",
       {"a<233><20013>!<13>"}},
      {"soft hyphen writes nothing",
       "<w:p><w:r><w:t>ab</w:t><w:softHyphen/><w:t>c</w:t></w:r></w:p>",
       {"abc<13>"}},
      {"field",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
       {"<19>PAGE<20>1<21><13>"}},
      {"checked check box",
       "<w:p><w:r><w:fldChar "
       "w:fldCharType=\"begin\"><w:ffData><w:checkBox><w:checked/></w:checkBox></w:ffData>"
       "</w:fldChar></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
       {"<19><1><21><13>"}},
      {"simple field",
       "<w:p><w:fldSimple w:instr=\"PAGE\"><w:r><w:t>3</w:t></w:r></w:fldSimple></w:p>",
       {"<19>PAGE<20>3<21><13>"}},
      // A field without a stored result is kept: page fields are worked out when pages are made.
      {"empty simple field", "<w:p><w:fldSimple w:instr=\"PAGE\"/></w:p>", {"<19>PAGE<21><13>"}},
      {"simple field without instruction",
       "<w:p><w:fldSimple><w:r><w:t>3</w:t></w:r></w:fldSimple></w:p>",
       {"3<13>"}},
      {"hyperlink to a bookmark",
       "<w:p><w:hyperlink w:anchor=\"top\"><w:r><w:t>go</w:t></w:r></w:hyperlink></w:p>",
       {"<19>HYPERLINK \"top\"<20>go<21><13>"}},
      {"hyperlink with unknown id",
       "<w:p><w:hyperlink r:id=\"rId9\"><w:r><w:t>go</w:t></w:r></w:hyperlink></w:p>",
       {"<19>HYPERLINK<20>go<21><13>"}},
      {"symbol and note reference",
       "<w:p><w:r><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/><w:footnoteReference w:id=\"2\"/></w:r></w:p>",
       {"(<2><13>"}},  // 40 is the symbol's code
      {"wrappers are read through",
       "<w:p><w:customXml><w:smartTag><w:r><w:t>a</w:t></w:r></w:smartTag></w:customXml>"
       "<w:ins><w:r><w:t>b</w:t></w:r></w:ins><w:moveTo><w:r><w:t>c</w:t></w:r></w:moveTo>"
       "<w:sdt><w:sdtPr><w:alias w:val=\"x\"/></w:sdtPr><w:sdtContent><w:hyperlink "
       "w:anchor=\"a\"><w:r><w:t>d</w:t>"
       "</w:r></w:hyperlink></w:sdtContent></w:sdt><w:del><w:r><w:delText>gone</w:delText></w:r></w:del></"
       "w:p>",
       {"abc<19>HYPERLINK \"a\"<20>d<21><13>"}},
      {"block wrappers",
       "<w:sdt><w:sdtContent>" + Para("a") + "<w:customXml>" + Para("b") +
           "</w:customXml></w:sdtContent></w:sdt>",
       {"a<13>", "b<13>"}},
      // Every piece of the guide and of the base is shown, whether in one run or several: keeping
      // the last piece only would lose the rest of the text.
      {"ruby",
       "<w:p><w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"center\"/><w:hps w:val=\"20\"/></w:rubyPr>"
       "<w:rt><w:r><w:t>R</w:t><w:t>S</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>B</w:t></w:r></w:rubyBase>"
       "</w:ruby></w:r></w:p>",
       {"<19>EQ \\* jc0 \\* hps20 \\o\\ad(\\s\\up 18(RS),B)<21><13>"}},
      {"ruby texts in several runs",
       "<w:p><w:r><w:ruby><w:rt><w:r><w:t>R</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>S</w:t></w:r></w:rt>"
       "<w:rubyBase><w:r><w:t>B</w:t></w:r><w:r><w:t>C</w:t></w:r></w:rubyBase></w:ruby></w:r></w:p>",
       {"<19>EQ \\o\\ad(\\s\\up 18(RS),BC)<21><13>"}},
      // A guide over no base text is still shown, above an empty base.
      {"ruby without base",
       "<w:p><w:r><w:ruby><w:rt><w:r><w:t>R</w:t></w:r></w:rt><w:rubyBase/></w:ruby></w:r></w:p>",
       {"<19>EQ \\o\\ad(\\s\\up 18(R),)<21><13>"}},
      // Alignment names give their numbers, and any other name aligns left (3); a stated size
      // of 0 raises the guide by 0.
      {"ruby alignments and a zero size",
       "<w:p><w:r><w:ruby><w:rubyPr><w:rubyAlign "
       "w:val=\"distributeSpace\"/></w:rubyPr><w:rt><w:r><w:t>R</w:t>"
       "</w:r></w:rt><w:rubyBase><w:r><w:t>B</w:t></w:r></w:rubyBase></w:ruby></w:r>"
       "<w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"rightVertical\"/><w:hps "
       "w:val=\"0\"/></w:rubyPr><w:rt><w:r>"
       "<w:t>R</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>B</w:t></w:r></w:rubyBase></w:ruby></w:r>"
       "<w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"middle\"/></w:rubyPr><w:rt><w:r><w:t>R</w:t></w:r></w:rt>"
       "<w:rubyBase><w:r><w:t>B</w:t></w:r></w:rubyBase></w:ruby></w:r></w:p>",
       {"<19>EQ \\* jc2 \\o\\ad(\\s\\up 18(R),B)<21><19>EQ \\* jc5 \\* hps0 \\o\\ad(\\s\\up 0(R),B)<21>"
        "<19>EQ \\* jc3 \\o\\ad(\\s\\up 18(R),B)<21><13>"}},
      // Base text without a guide is the paragraph's own text: it stays, as plain text.
      {"ruby without guide",
       "<w:p><w:r><w:ruby><w:rubyBase><w:r><w:t>B</w:t></w:r></w:rubyBase></w:ruby></w:r>"
       "<w:r><w:ruby><w:rt/><w:rubyBase><w:r><w:t>C</w:t></w:r></w:rubyBase></w:ruby></w:r>"
       "<w:r><w:ruby><w:rt><w:r><w:t></w:t></w:r></w:rt><w:rubyBase><w:r><w:t>D</w:t></w:r></w:rubyBase>"
       "</w:ruby></w:r></w:p>",
       {"BCD<13>"}},
  };
  for (const Case& c : cases) {
    // The cases share the checks below, so the trace is what tells which one failed.
    SCOPED_TRACE(c.what);
    testing::ReadDocx read = ReadBody(c.body);
    // A failed ASSERT leaves the whole test, so later cases do not run; it has to come before
    // Doc() is used. The comparison after it is an EXPECT, which lets the remaining cases go on.
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(Blocks(read.Doc()->Story(kStoryMain)->FirstPara()), c.blocks);
  }
}

// The main part is found by the type of its relationship, not by a fixed path: the map below holds
// no word/document.xml, so the text can come only from the part the relationship names.
TEST(DocxBody, AMainPartUnderAnotherNameIsFoundThroughThePackageRelationships) {
  // The target begins with a slash, meaning the package root, while the part is stored as
  // word/document2.xml without one. The two must still match.
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "officeDocument\" Target=\"/word/document2.xml\"/></Relationships>";
  testing::ReadDocx read = testing::ReadPackage(
      {{"_rels/.rels", rels}, {"word/document2.xml", testing::Document(Para("renamed"))}});
  ASSERT_EQ(read.status, 0);
  ASSERT_EQ(read.reader->Phase(), ZIP_PHASE_DONE);
  EXPECT_EQ(Blocks(read.Doc()->Story(kStoryMain)->FirstPara()), std::vector<std::string>{"renamed<13>"});
}

// A paragraph's range is half open and counts its closing mark. "ab" and its mark take 0 to 3, and
// "cde" and its mark take 3 to 7, so one paragraph's end is the next one's start.
TEST(DocxBody, PositionsRunThroughTheStoryAndParagraphsKeepTheirRange) {
  testing::ReadDocx read = ReadBody(Para("ab") + Para("cde"));
  ASSERT_EQ(read.status, 0);
  const _W_BASE_PARA* first = read.Doc()->Story(kStoryMain)->FirstPara();
  // Both paragraphs must exist before the checks below dereference them.
  ASSERT_TRUE(first && first->Next());
  EXPECT_EQ(first->first_cp, 0);
  EXPECT_EQ(first->end_cp, 3);
  EXPECT_EQ(first->Next()->first_cp, 3);
  EXPECT_EQ(first->Next()->end_cp, 7);
}

// Each table row is a block of its own in the story's chain, so a table of two rows gives two
// bracketed strings between "a" and "b".
TEST(DocxBody, TablesMakeRowsOfCellsWithTheirParagraphs) {
  const std::string cell =
      "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>" + Para("x") + "</w:tc>";
  // This cell states no width. In the first row it stands in the second grid column and has to
  // take its 3000 from there.
  const std::string bare = "<w:tc>" + Para("y") + "</w:tc>";
  // A nested table followed by a paragraph, as a cell must end with one. In the text form the
  // slash separates the blocks within a cell, giving [y<13>]/z<13>.
  const std::string nested = "<w:tc><w:tbl><w:tr>" + bare + "</w:tr></w:tbl>" + Para("z") + "</w:tc>";
  // The second row sits inside a customXml element and its first cell inside a content control, so
  // wrappers must be read through between rows and between cells as well as between paragraphs.
  testing::ReadDocx read =
      ReadBody(Para("a") +
               "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>"
               "<w:tr>" +
               cell + bare +
               "</w:tr>"
               "<w:customXml><w:tr><w:sdt><w:sdtContent>" +
               bare + "</w:sdtContent></w:sdt>" + nested + "</w:tr></w:customXml></w:tbl>" + Para("b"));
  ASSERT_EQ(read.status, 0);
  const _W_BASE_PARA* first = read.Doc()->Story(kStoryMain)->FirstPara();
  EXPECT_EQ(Blocks(first),
            (std::vector<std::string>{"a<13>", "[x<13>|y<13>]", "[y<13>|[y<13>]/z<13>]", "b<13>"}));
  // The block after "a" is the table's first row.
  const auto* row = static_cast<const _W_TABLE_PARA*>(first->Next());
  ASSERT_TRUE(row->IsTable());
  EXPECT_EQ(row->ItcMac(), 2);
  // Boundary 2 is the right edge of the second cell: 2000 from the first column plus 3000 from the
  // second.
  EXPECT_EQ(row->TableStyle()->DxaCenterAt(2), 5000);
  // Cell text continues the story's positions.
  EXPECT_EQ(row->BeginCell()->first_cp, 2);
}

// Each case puts the text "out" beside the content, and it must appear in no expected block.
TEST(DocxBody, AContentControlShowsOnlyItsContent) {
  // Items stored in a control beside its "w:sdtContent" are not its content, at any of the four
  // places a control can stand.
  const auto control = [](const std::string& beside, const std::string& content) {
    // The stray items come before the content element, so the reader meets them first and has to
    // drop them without giving up on what follows. Properties stand on both sides of the content
    // in each control.
    return "<w:sdt><w:sdtPr><w:alias w:val=\"x\"/></w:sdtPr>" + beside + "<w:sdtContent>" + content +
           "</w:sdtContent><w:sdtEndPr><w:rPr><w:b/></w:rPr></w:sdtEndPr></w:sdt>";
  };
  const auto cell = [](const std::string& text) { return "<w:tc>" + Para(text) + "</w:tc>"; };
  const std::string run = "<w:r><w:t>out</w:t></w:r>";
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> blocks;
  };
  // In the last case a customXml element, read through elsewhere, is dropped because it stands
  // beside the content. The inner control first has an empty content element, then "out", then its
  // real content: the end of the first must shut reading off again, and the second must open it.
  // "b" follows the inner control and shows that the outer content is still open.
  const Case cases[] = {
      {"between paragraphs", control(Para("out"), Para("a")) + Para("b"), {"a<13>", "b<13>"}},
      {"in a paragraph", "<w:p>" + control(run, "<w:r><w:t>a</w:t></w:r>") + "</w:p>", {"a<13>"}},
      {"in a row",
       "<w:tbl><w:tr>" + control(cell("out"), cell("a")) + cell("b") + "</w:tr></w:tbl>",
       {"[a<13>|b<13>]"}},
      {"in a table",
       "<w:tbl>" + control("<w:tr>" + cell("out") + "</w:tr>", "<w:tr>" + cell("a") + "</w:tr>") + "</w:tbl>",
       {"[a<13>]"}},
      {"nested, beside a wrapper",
       control("<w:customXml>" + Para("out") + "</w:customXml>",
               control("<w:sdtContent/>" + Para("out"), Para("a")) + Para("b")),
       {"a<13>", "b<13>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReadDocx read = ReadBody(c.body);
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(Blocks(read.Doc()->Story(kStoryMain)->FirstPara()), c.blocks);
  }
}

// Cells state no widths here, so each boundary is a running sum of the grid columns.
TEST(DocxBody, RowsKeepTheGridColumnsTheyLeaveEmpty) {
  // Grid 1000, 2000, 3000, 4000: each row's cells start after its empty leading columns and
  // stop before its trailing ones.
  struct Case {
    const char* row_props;
    // How many cells the row's markup holds, which is the four columns less the skipped ones,
    // except where gridBefore goes past the grid.
    int cells;
    // Left edge of the first cell, then the right edge of each cell: one entry more than there are
    // cells.
    std::vector<int> boundaries;
  };
  // With two columns empty before and one after, the only cell starts at 1000 + 2000 = 3000 and
  // ends at 6000. A gridBefore of 9 is held to the four columns there are, so the cell starts at
  // 10000; with no column left to measure it, it is 1440 wide and ends at 11440.
  const Case cases[] = {
      {"", 4, {0, 1000, 3000, 6000, 10000}},
      {"<w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>", 3, {1000, 3000, 6000, 10000}},
      {"<w:trPr><w:gridBefore w:val=\"2\"/><w:gridAfter w:val=\"1\"/></w:trPr>", 1, {3000, 6000}},
      {"<w:trPr><w:gridAfter w:val=\"2\"/></w:trPr>", 2, {0, 1000, 3000}},
      {"<w:trPr><w:gridBefore w:val=\"9\"/></w:trPr>", 1, {10000, 11440}},
  };
  const std::string grid =
      "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/>"
      "<w:gridCol w:w=\"4000\"/></w:tblGrid>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row_props);
    std::string cells;
    for (int i = 0; i < c.cells; ++i) cells += "<w:tc><w:tcPr/>" + Para("x") + "</w:tc>";
    testing::ReadDocx read = ReadBody("<w:tbl>" + grid + "<w:tr>" + c.row_props + cells + "</w:tr></w:tbl>");
    ASSERT_EQ(read.status, 0);
    const auto* row = static_cast<const _W_TABLE_PARA*>(read.Doc()->Story(kStoryMain)->FirstPara());
    ASSERT_TRUE(row && row->IsTable());
    // Must hold before the loop, which reads boundaries up to and including index ItcMac().
    ASSERT_EQ(row->ItcMac(), static_cast<int>(c.boundaries.size()) - 1);
    for (int i = 0; i < static_cast<int>(c.boundaries.size()); ++i)
      EXPECT_EQ(row->TableStyle()->DxaCenterAt(i), c.boundaries[i]) << i;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// These cases build whole packages, since some of the oddities lie in the numbering or styles
// part. Missing attributes, empty elements and references that lead nowhere must cost neither the
// text nor the layout.
TEST(DocxBody, OddButLegalItemsArePassedOverAndTheTextStays) {
  // The leading space is needed because the namespace text is joined straight onto an element name
  // below.
  const std::string ns = std::string(" ") + testing::kWordNs;
  const std::string cell = "<w:tc>" + testing::Para("c") + "</w:tc>";
  struct Case {
    const char* what;
    std::string body;
    // An extra package part and its markup. An empty name means the package has only the document.
    std::string part, part_text;
    std::vector<std::string> blocks;
  };
  // The row with no cells gives no block, so the first table shows one row, not two. In the list
  // case the levels 12 and -1 lie outside the nine a list has, 0 to 8, number 99 is not defined,
  // and number 0 is defined without naming an abstract list. The style case has one style with no
  // type and another with no attributes at all.
  const Case cases[] = {
      {"empty grid, row and margins",
       "<w:tbl><w:tblPr><w:tblCellMar/></w:tblPr><w:tblGrid/><w:tr/><w:tr><w:trPr/><w:tc><w:tcPr><w:tcMar/>"
       "</w:tcPr>" +
           testing::Para("c") + "</w:tc>" + cell + "</w:tr></w:tbl>" + testing::Para("e"),
       "",
       "",
       {"[c<13>|c<13>]", "e<13>"}},
      {"list references out of range",
       "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"12\"/><w:numId w:val=\"0\"/></w:numPr></w:pPr><w:r><w:t>a</w:t>"
       "</w:r></w:p><w:p><w:pPr><w:numPr><w:ilvl w:val=\"-1\"/><w:numId w:val=\"99\"/></w:numPr></w:pPr>"
       "<w:r><w:t>b</w:t></w:r></w:p>",
       "word/numbering.xml",
       "<w:numbering" + ns +
           "><w:abstractNum w:abstractNumId=\"1\"><w:lvl/><w:lvl w:ilvl=\"40\"/>"
           "</w:abstractNum><w:num w:numId=\"0\"/><w:num w:numId=\"1\"/></w:numbering>",
       {"a<13>", "b<13>"}},
      {"a style without a kind",
       "<w:p><w:pPr><w:pStyle w:val=\"S\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>",
       "word/styles.xml",
       "<w:styles" + ns +
           "><w:style w:styleId=\"S\"><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:style>"
           "<w:style/></w:styles>",
       {"a<13>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> parts = {
        {"word/document.xml", testing::Document(c.body + "<w:sectPr/>")}};
    // Without this test an empty name would add a nameless part to the package.
    if (!c.part.empty()) parts[c.part] = c.part_text;
    testing::ReadDocx read = testing::ReadPackage(parts);
    ASSERT_EQ(read.status, 0);
    // Checked apart from reading, because a value that reading lets through could still stop
    // layout, where it is put to use.
    EXPECT_EQ(read.layout_status, 0);
    EXPECT_EQ(testing::Blocks(read.Doc()->Story(kStoryMain)->FirstPara()), c.blocks);
  }
}

}  // namespace
}  // namespace zq
