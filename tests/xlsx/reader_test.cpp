/*
 * Builds small spreadsheet packages in memory, as maps from part name to XML text, reads them, and
 * compares the resulting workbook model with values worked out by hand. AddWorkbook puts the
 * workbook part and its relationships into the map, a test then adds or overwrites parts, and
 * ReadWorkbook returns an object holding the status, the reader and the book. The status is
 * asserted before a successful book is looked into, because the later lookups dereference what
 * they find. Model positions count from zero while the XML counts from one. Cell and Shown take
 * sheet, column, row, but FindCell and FindHLink take row, then column. ReferenceFormulas works
 * without a package and hands reference texts straight to the parser.
 */
#include <gtest/gtest.h>

#include "drawing/style/hyperlink.h"
#include "sheet/model/facade.h"
#include "xlsx/workbook/reference_formula.h"
#include "xlsx_fixture.h"

namespace zq {
namespace {

using testing::AddWorkbook;
using testing::ReadWorkbook;
using testing::Worksheet;

// Four entries, whose order is their index. The empty item still takes index 1, so the rich text
// is 2 and the escaped text 3. In the last one _x000D_ is a carriage return and _x005F_ an escaped
// underscore, so the x after it stays a plain letter: a, return, b, underscore, x. The two runs of
// the third list the same properties in a different order, and its phonetic text must not join
// "rich".
const std::string kStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"4\" uniqueCount=\"4\">"
    "<si><t>first</t></si><si/><si><r><rPr><b/><rFont val=\"Arial\"/></rPr><t>ri</t></r><r><rPr><rFont "
    "val=\"Arial\"/><b/></rPr><t>ch</t></r>"
    "<rPh sb=\"0\" eb=\"0\"><t>ignored</t></rPh></si><si><t>a_x000D_b_x005F_xé€</t></si></sst>";

// One package covers strings, implied positions and cell types together, because the string count
// and the string indexes checked below depend on all the cells of both sheets being read in order.
TEST(XlsxReader, SheetsStringsAndCells) {
  std::map<std::string, std::string> parts;
  // The names go into the XML as they are given, so the ampersand has to be escaped here already.
  AddWorkbook(&parts, {"One", "Two &amp; more"});
  parts["xl/sharedStrings.xml"] = kStrings;
  // Rows and cells without a position continue from the one before; a cell outside the grid
  // is dropped, and a shared index beyond the table leaves a blank cell; any boolean but 0 is true; an escape
  // in plain ASCII text is decoded as in any other.
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<dimension ref=\"Z9:A1\"/><sheetData>"
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c></row>"
      "<row><c><v>2.5</v></c><c t=\"b\"><v>2</v></c><c t=\"e\"><v>#DIV/0!</v></c>"
      "<c t=\"inlineStr\"><is><t>i_x006E_</t><r><rPr><b/></rPr><t>line</t></r><rPh sb=\"0\" "
      "eb=\"1\"><t>x</t></rPh>"
      "</is></c><c t=\"str\"><f>A1</f><v>calc</v></c><c t=\"inlineStr\"><v>in v</v></c></row>"
      "<row r=\"5\"><c r=\"C5\" t=\"s\"><v>3</v></c><c r=\"XFE5\"><v>1</v></c><c t=\"s\"><v>4e9</v></c>"
      "</row></sheetData>");
  // The only cell sits at B3 with nothing before it, so an explicit position must also work on a
  // row and column that no earlier cell led up to.
  parts["xl/worksheets/sheet2.xml"] =
      Worksheet("<sheetData><row r=\"3\"><c r=\"B3\"><v>7</v></c></row></sheetData>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  ASSERT_EQ(read.reader->Phase(), ZIP_PHASE_DONE);
  ASSERT_EQ(read.Book()->SheetCount(), 2);
  uint16_t name[64] = {};
  int kind = 0;
  // Sheet 1 is the second sheet. The result is the length in UTF-16 units after the entity is
  // decoded: "Two & more" has 10, where the escaped spelling would have 14.
  ASSERT_EQ(read.Book()->GetSheetName(1, name, &kind), 10);
  EXPECT_EQ(std::u16string(name, name + 10), u"Two & more");
  EXPECT_EQ(read.Book()->StringCount(), 7);  // four shared, then inline and formula texts

  struct Case {
    int col, row;
    std::u16string text;
  } cases[] = {
      {0, 0, u"first"}, {1, 0, u""},     {2, 0, u"rich"},     {0, 1, u"2.5"},    {3, 1, u"inline"},
      {4, 1, u"calc"},  {5, 1, u"in v"}, {2, 4, u"a\rb_xé€"}, {3, 4, u"<none>"},
  };
  // Column and row are printed on failure, since all the cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(read.Cell(0, c.col, c.row), c.text) << c.col << "," << c.row;
  // Equal run fonts are one font; the run's face is read from "rFont".
  _X_STRING* rich = read.Book()->String(2);
  // Asserted, not just expected, because the lines below index the first two runs. The second run
  // starts at 2, the length of "ri".
  ASSERT_EQ(rich->Runs().size(), 2u);
  EXPECT_EQ(rich->Runs()[0].pos, 0);
  EXPECT_EQ(rich->Runs()[1].pos, 2);
  EXPECT_EQ(rich->Runs()[0].font, rich->Runs()[1].font);
  _X_FONT* run_font = read.Book()->FindFont(rich->Runs()[0].font);
  ASSERT_TRUE(run_font);
  EXPECT_TRUE(run_font->Bold());
  EXPECT_EQ(std::u16string(run_font->Name().begin(), run_font->Name().end()), u"Arial");
  // A cell's own string has its runs too.
  _X_STRING* inline_text = read.Book()->String(4);
  // The text before the run, "i_x006E_", decodes to the two letters "in". The bold run therefore
  // starts at 2 in the decoded string; a position counted in the raw XML text would be 8.
  ASSERT_EQ(inline_text->Runs().size(), 1u);
  EXPECT_EQ(inline_text->Runs()[0].pos, 2);
  EXPECT_TRUE(read.Book()->FindFont(inline_text->Runs()[0].font)->Bold());
  const _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  // FindCell takes the row first. The cell is B2, the boolean written as 2, and it is stored as 1
  // rather than as its raw value.
  EXPECT_TRUE(sheet->FindCell(1, 1)->kind == CELL_BOOL && sheet->FindCell(1, 1)->code == 1);
  EXPECT_TRUE(sheet->FindCell(1, 2)->IsError() && sheet->FindCell(1, 2)->code == 0x07);
  // Row 4, column 3 is D5. The cell before it in the XML was XFE5, one column past the grid's
  // last, XFD. Dropping it did not move the running position, so the unnumbered cell that follows
  // lands right after C5.
  EXPECT_TRUE(sheet->FindCell(4, 3) && sheet->FindCell(4, 3)->IsBlank());
  EXPECT_TRUE(sheet->IsComplete());
  // Sheet 1, column B, row 3: the value of the second sheet, which shows that positions and cells
  // of the first do not carry over.
  EXPECT_EQ(read.Cell(1, 1, 2), u"7");
}

// Follows styles from the style part through the cells that use them, then checks the window,
// columns, links and merged ranges of the same sheet. Good and damaged entries stand side by side,
// so that skipping one must not cost its neighbours.
TEST(XlsxReader, StylesColoursAndFormats) {
  std::map<std::string, std::string> parts;
  // The third argument is extra XML for the workbook part. Here it selects the 1904 date system,
  // which the date shown in C1 depends on.
  AddWorkbook(&parts, {"S"}, "<workbookPr date1904=\"1\"/>");
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"0.0\\%\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"0\\ \\k\\g\"/></numFmts>"
      "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
      "<font><b/><sz val=\"14\"/><color rgb=\"FFFFFFFF\"/><name val=\"Arial\"/></font></fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF000000\"/></patternFill></fill></fills>"
      "<borders count=\"2\"><border/><border><left style=\"thin\"><color rgb=\"FFFF0000\"/></left></border>"
      "</borders><cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\"/>"
      "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"1\" borderId=\"1\"><alignment textRotation=\"255\"/></xf>"
      "<xf numFmtId=\"165\"><alignment vertical=\"top\"/></xf><xf numFmtId=\"14\"/></cellXfs>"
      "<dxfs count=\"2\"><dxf><font><b/></font><fill><patternFill><bgColor "
      "rgb=\"FF00FF00\"/></patternFill></fill>"
      "<border><bottom style=\"thin\"/></border></dxf><dxf/></dxfs></styleSheet>";
  // A1 to D1 use formats 1, 2, 3 and 99, the last one beyond the list. The second view has neither
  // zoom nor grid setting, and the column ranges are counted from 1, so min 2 is column index 1.
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<sheetViews><sheetView showGridLines=\"0\" zoomScale=\"85\" workbookViewId=\"0\"/>"
      "<sheetView workbookViewId=\"1\"/></sheetViews>"
      "<cols><col min=\"0\" max=\"1\" width=\"30\"/><col min=\"2\" max=\"3\" style=\"2\"/>"
      "<col min=\"4\" max=\"4\" width=\"20\"/></cols><sheetData>"
      "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>5</v></c><c r=\"B1\" s=\"2\"><v>12</v></c>"
      "<c r=\"C1\" s=\"3\"><v>0</v></c><c r=\"D1\" s=\"99\"><v>3</v></c></row></sheetData>"
      "<mergeCells><mergeCell ref=\"A3:B4\"/><mergeCell ref=\"bad\"/></mergeCells>"
      "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\"/><hyperlink ref=\"B1\" location=\"S!D4\"/>"
      "<hyperlink ref=\"C1\" r:id=\"rId9\"/><hyperlink ref=\"D1\" r:id=\"rId9\" location=\"S!A1\"/>"
      "<hyperlink ref=\"?\" location=\"S!A1\"/></hyperlinks>");
  // Only rId1 is defined. The links that ask for rId9 have no target to lead to.
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/></Relationships>";
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _X_WORKBOOK* book = read.Book();
  // Must hold for the expected date below: serial 0 is the first day of the 1904 system, so C1
  // shows 1904-01-01.
  EXPECT_TRUE(book->Date1904());
  // An escaped character is literal: no percent scaling, no date.
  EXPECT_EQ(read.Shown(0, 0, 0), u"5.0%");
  // The spaces and the letters k and g are escaped one by one, so they come out as text after the
  // 12.
  EXPECT_EQ(read.Shown(0, 1, 0), u"12 kg");
  EXPECT_EQ(read.Shown(0, 2, 0), u"1904-01-01");
  // A format beyond the list falls back on the default one.
  EXPECT_EQ(read.Shown(0, 3, 0), u"3");

  _X_XF_STYLE* xf = book->FindXF(1);
  ASSERT_TRUE(xf);
  // A cell format only refers to its font, so the font is looked up through the book.
  _X_FONT* font = book->XFFont(xf);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->colour, 0xFFFFFF);  // white, not "none"
  // Heights are in twentieths of a point: 14 points give 14 * 20 = 280.
  EXPECT_EQ(font->height, 280);
  EXPECT_TRUE(font->Bold());
  ASSERT_TRUE(xf->fill);
  EXPECT_EQ(xf->fill->pattern, 1);
  EXPECT_EQ(xf->fill->fore, 0);  // black, not automatic
  ASSERT_TRUE(xf->borders && xf->borders->Line(_X_BORDERS_7::kLeft));
  EXPECT_EQ(xf->borders->Line(_X_BORDERS_7::kLeft)->style, BORDER_THIN);
  // Colours are kept with blue in the high byte and red in the low one, and the leading alpha byte
  // is dropped. Red, written FFFF0000, becomes 0x0000FF.
  EXPECT_EQ(xf->borders->Line(_X_BORDERS_7::kLeft)->colour, 0x0000FF);
  // A text rotation of 255 is no angle but the format's mark for letters stacked one above the
  // other.
  EXPECT_TRUE(xf->Stacked());
  // Format 0 has no alignment element and so sits at the bottom; format 2 below asks for the top.
  EXPECT_EQ(book->FindXF(0)->v_align, XF_V_BOTTOM);
  EXPECT_EQ(book->FindXF(2)->v_align, XF_V_TOP);
  // Differential formats, for tables: their parts become fonts, fills and borders of their own.
  const _X_XF_STYLE* dxf = book->FindDXF(0);
  ASSERT_TRUE(dxf && dxf->fill && dxf->borders && book->FindDXF(1));
  EXPECT_TRUE(book->XFFont(dxf)->Bold());
  // The differential fill gives a background colour and no pattern type, and its colour is found
  // in back. The cell fill above kept its own in fore.
  EXPECT_EQ(dxf->fill->back, 0x00FF00);
  EXPECT_EQ(dxf->borders->Line(_X_BORDERS_7::kBottom)->style, BORDER_THIN);
  // Both fonts are bold, but the differential one says nothing of size or name and must not be
  // merged with the Arial font of the list.
  EXPECT_NE(book->XFFont(book->FindXF(1)), book->XFFont(dxf));

  const _Xls_Sheet* sheet = book->SheetAt(0);
  ASSERT_TRUE(sheet->Window());
  EXPECT_FALSE(book->ShowGrid(sheet));
  // The view does not mention headings, so they stay on while the grid is switched off.
  EXPECT_TRUE(book->ShowHeadings(sheet));
  // The zoom comes from the first view. The second one, for another window, must not reset it.
  EXPECT_EQ(sheet->Window()->zoom, 85);
  const ColInfo* styled = sheet->FindColInfo(1);
  ASSERT_TRUE(styled);
  EXPECT_EQ(styled->width, book->Format().sheet.default_col_width);  // no width: the default
  // The column without a width still carries its format, so a range is kept even if the format is
  // all it sets.
  EXPECT_EQ(styled->xf, 2);
  ASSERT_TRUE(sheet->FindColInfo(3));
  EXPECT_EQ(sheet->FindColInfo(3)->width, 20 * 256);  // 1/256 characters, as the family keeps widths
  // A column range that starts before the first column is damage of its own: passed over, the
  // sheet reads on.
  EXPECT_FALSE(sheet->FindColInfo(0));
  // Links: an outside one through its relationship, a place in the workbook as a location.
  ASSERT_TRUE(sheet->FindHLink(0, 0) && sheet->FindHLink(0, 1));
  // The expected kind is computed from the stored target, so this checks that the two agree and
  // not which kind a web address has.
  EXPECT_EQ(sheet->FindHLink(0, 0)->link->Kind(),
            _MS_Hyperlink::Classify(sheet->FindHLink(0, 0)->link->Target()));
  EXPECT_EQ(sheet->FindHLink(0, 1)->link->Kind(), HLINK_TARGET_LOCATION);
  EXPECT_FALSE(sheet->FindHLink(0, 2));  // no such relationship
  EXPECT_FALSE(sheet->FindHLink(0, 3));  // nor with a location beside it
  // Only A3:B4 counts. The reference that cannot be parsed is left out without stopping the list.
  ASSERT_EQ(sheet->Merges().Count(), 1);
  // Range ends are inclusive: column B is 1.
  EXPECT_EQ(sheet->Merges().At(0).last_col, 1);
}

// The position in the list is the id, so a wrapper that counted as zero or two entries would shift
// every later font and format.
TEST(XlsxReader, StylesWrappedInAlternateContentAreReadFromTheFallback) {
  // Each wrapped item takes one id, from its fallback; the items after it keep theirs.
  auto wrapped = [](const std::string& choice, const std::string& fallback) {
    // Choice and fallback are given different content by the callers. The expected values then
    // tell which branch was taken: a 9 point choice would be 180 high, the 20 point fallback is
    // 400.
    return "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
           "<mc:Choice Requires=\"x\">" +
           choice + "</mc:Choice><mc:Fallback>" + fallback + "</mc:Fallback></mc:AlternateContent>";
  };
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"S"});
  // Font ids are 0 for 11 points, 1 for the wrapped font and 2 for 30 points. The cell formats are
  // wrapped in the same way, and formats 1 and 2 point at fonts 1 and 2, so a slip in either list
  // shows.
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts>"
      "<font><sz val=\"11\"/></font>" +
      wrapped("<font><sz val=\"9\"/></font>", "<font><b/><sz val=\"20\"/></font>") +
      "<font><sz val=\"30\"/></font></fonts><cellXfs><xf fontId=\"0\"/>" +
      wrapped("<xf fontId=\"0\"/>", "<xf fontId=\"1\"><alignment vertical=\"top\"/></xf>") +
      "<xf fontId=\"2\"/></cellXfs></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = Worksheet("<sheetData/>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _X_WORKBOOK* book = read.Book();
  ASSERT_TRUE(book->FindXF(1) && book->FindXF(2));
  const _X_FONT* fallback = book->XFFont(book->FindXF(1));
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->height, 400);
  EXPECT_TRUE(fallback->Bold());
  EXPECT_EQ(book->FindXF(1)->v_align, XF_V_TOP);
  ASSERT_TRUE(book->XFFont(book->FindXF(2)));
  // 30 points are 600, which is found only if the wrapped font took exactly one id.
  EXPECT_EQ(book->XFFont(book->FindXF(2))->height, 600);
}

// Draws the line between damage that is read around and damage that fails the read. An absent
// style part, a sheet cut short or an absent sheet part leaves status 0, while a workbook with no
// sheet left to list is corrupt.
TEST(XlsxReader, MissingAndDamagedPartsKeepWhatWasRead) {
  // No styles, no strings: cells still read and show in the default format.
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"A", "Missing", "C"});
  // The second row and the sheet data are never closed. The first row was complete by then, and
  // its value is asked for below.
  parts["xl/worksheets/sheet1.xml"] = Worksheet("<sheetData><row><c><v>1</v></c></row><row><c><v>2</v>");
  parts["xl/worksheets/sheet3.xml"] = Worksheet("<sheetData><row><c><v>3</v></c></row></sheetData>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.reader->Phase(), ZIP_PHASE_DONE);
  ASSERT_EQ(read.Book()->SheetCount(), 2);  // a sheet without its part is not listed
  EXPECT_EQ(read.Shown(0, 0, 0), u"1");
  // The third sheet has moved up to index 1, because the one before it was not listed. Sheet
  // indexes follow the listed sheets and not the positions in the workbook part.
  EXPECT_EQ(read.Cell(1, 0, 0), u"3");

  // A package without a workbook part, or one whose sheets are all of kinds not read, fails.
  testing::ReadXlsx empty = ReadWorkbook({{"xl/styles.xml", "<styleSheet/>"}});
  EXPECT_EQ(empty.status, ERR_CORRUPT);
  EXPECT_EQ(empty.reader->Phase(), ZIP_PHASE_FAILED);
  // A failed read still has a book to ask, with no sheets in it.
  EXPECT_EQ(empty.Book()->SheetCount(), 0);
  std::map<std::string, std::string> macros;
  AddWorkbook(&macros, {"M"});
  // References into a std::map stay valid when other keys are added, so rels can be held while
  // more parts are put in.
  std::string& rels = macros["xl/_rels/workbook.xml.rels"];
  // 23 is the length of "relationships/worksheet". Should the helper's text no longer contain it,
  // find gives npos and replace throws, so the test fails instead of passing on an unchanged
  // package.
  rels.replace(rels.find("relationships/worksheet"), 23, "relationships/xlMacrosheet");
  macros["xl/worksheets/sheet1.xml"] = Worksheet("<sheetData/>");
  EXPECT_EQ(ReadWorkbook(macros).status, ERR_CORRUPT);

  // Part names are spelt in other letter cases than their relationships and entries use: the
  // sheet's relationships and its comments are still found.
  std::map<std::string, std::string> cased;
  AddWorkbook(&cased, {"S"});
  std::string& cased_rels = cased["xl/_rels/workbook.xml.rels"];
  // 10 is the length of "sheet1.xml". The target now agrees with the sheet part's own name, but
  // the sheet's relationships part and the comments part are spelt in another case than the names
  // that lead to them.
  cased_rels.replace(cased_rels.find("sheet1.xml"), 10, "Sheet1.xml");
  cased["xl/worksheets/Sheet1.xml"] = Worksheet("<sheetData/>");
  cased["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments\" "
      "Target=\"../Comments1.xml\"/></Relationships>";
  // The relationship asks for ../Comments1.xml, taken from the sheet's folder, so it must resolve
  // to xl/Comments1.xml and then match this entry whatever the case.
  cased["xl/comments1.xml"] =
      "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><authors/>"
      "<commentList><comment ref=\"B2\"><text><t>found</t></text></comment></commentList></comments>";
  testing::ReadXlsx read_cased = ReadWorkbook(cased);
  ASSERT_EQ(read_cased.status, 0);
  ASSERT_EQ(read_cased.Book()->SheetCount(), 1);
  // Row 1, column 1 is B2, the cell the comment names. A note here proves that both steps worked,
  // the sheet's relationships and then the comments part.
  EXPECT_TRUE(read_cased.Book()->SheetAt(0)->NoteAt(1, 1));
}

// Reads a workbook part that is neither in its usual place nor small enough to be handled in one
// step.
TEST(XlsxReader, ARenamedWorkbookPartIsReadOverManySlices) {
  // The package relationships name the workbook part; it is longer than one slice, and the
  // sheet list at its end is still read.
  std::map<std::string, std::string> parts;
  std::string padding;
  while (padding.size() < 3 * XlsxPart::kSliceBytes) padding += "<fileVersion appName=\"xl\"/>";
  // The padding is extra XML inside the workbook part. It pushes the part past three slices, so
  // the parser has to carry its state from one slice to the next before it meets the sheets.
  AddWorkbook(&parts, {"First", "Second"}, padding);
  // The relationships part takes its name from the part it belongs to, so both are renamed
  // together: xl/book.xml goes with xl/_rels/book.xml.rels.
  parts["xl/book.xml"] = parts["xl/workbook.xml"];
  parts["xl/_rels/book.xml.rels"] = parts["xl/_rels/workbook.xml.rels"];
  // Copied first, then erased. With the usual names gone, only the package relationships lead to
  // the workbook.
  parts.erase("xl/workbook.xml");
  parts.erase("xl/_rels/workbook.xml.rels");
  parts["_rels/.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/officeDocument\" Target=\"xl/book.xml\"/></Relationships>";
  parts["xl/worksheets/sheet1.xml"] = Worksheet("<sheetData/>");
  parts["xl/worksheets/sheet2.xml"] = Worksheet("<sheetData><row><c><v>5</v></c></row></sheetData>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  ASSERT_EQ(read.Book()->SheetCount(), 2);
  // The value of the second sheet shows that the last sheet in the list was reached, and its part
  // found through the renamed relationships.
  EXPECT_EQ(read.Cell(1, 0, 0), u"5");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Resolves two sheet names the way a workbook does, and fails on request.
class NamedSheets final : public FormulaSheets {
 public:
  // The name is a pointer with a length and comes unquoted, so "It's" is compared with a single
  // apostrophe. An unknown name gives -1 and is no error. With fail set, err is written but the
  // usual number is still returned, so a caller has to go by err: "Data" gives 3 even then.
  int XtiOfSheet(const uint16_t* name, int length, int* err) override {
    const std::u16string_view wanted(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(length));
    if (fail) *err = ERR_NO_MEMORY;
    return wanted == u"Data" ? 3 : wanted == u"It's" ? 5 : -1;
  }
  // Stays in force for every later call, which is why the test sets it only after the ordinary
  // lookups.
  bool fail = false;
};

// Turns reference texts into single tokens, first with the sheet inside the text, then with the
// sheet given as a text of its own.
TEST(XlsxReader, ReferenceFormulas) {
  // Rows and columns count from zero and ends are inclusive: $B$2:$D$9 is rows 1 to 8, columns 1
  // to 3. Sheet -1 stands both for a text without a sheet and for a name the lookup does not know,
  // and the range is still read. PTG_NONE means that no token is expected, so the numbers beside
  // it are not looked at.
  struct Case {
    std::u16string_view text;
    int type, sheet, first_row, last_row, first_col, last_col;
  } cases[] = {
      {u"Data!$B$2:$D$9", PTG_AREA3D, 3, 1, 8, 1, 3},
      {u"Data!$B$1", PTG_REF3D, 3, 0, 0, 1, 1},  // a series title keeps its column
      {u"'It''s'!$A:$C", PTG_AREA3D, 5, 0, kMaxSheetRows - 1, 0, 2},
      {u"Data!$1:$20", PTG_AREA3D, 3, 0, 19, 0, kMaxSheetCols - 1},
      // One whole column or row is a run over the grid, not the cell where its corners meet.
      {u"Data!$A:$A", PTG_AREA3D, 3, 0, kMaxSheetRows - 1, 0, 0},
      {u"Data!$C:$C", PTG_AREA3D, 3, 0, kMaxSheetRows - 1, 2, 2},
      {u"Data!$1:$1", PTG_AREA3D, 3, 0, 0, 0, kMaxSheetCols - 1},
      {u"$5:$5", PTG_AREA3D, -1, 4, 4, 0, kMaxSheetCols - 1},
      {u"Data!$B$2:$B$2", PTG_REF3D, 3, 1, 1, 1, 1},
      {u"Nowhere!$A$1:$A$2", PTG_AREA3D, -1, 0, 1, 0, 0},
      {u"C3", PTG_REF3D, -1, 2, 2, 2, 2},
      {u"#REF!", PTG_NONE, 0, 0, 0, 0, 0},
      {u"Data!$A$1:$C", PTG_NONE, 0, 0, 0, 0, 0},
  };
  // One lookup object serves all the cases, and 3 and 5 are the only sheet numbers it gives.
  NamedSheets sheets;
  for (const Case& c : cases) {
    // Used for messages only. The narrowing works because the texts are plain ASCII.
    const std::string label(c.text.begin(), c.text.end());
    const std::span<const uint16_t> units(reinterpret_cast<const uint16_t*>(c.text.data()), c.text.size());
    // Starts as neither success nor a value the call would leave by chance, so the check for 0
    // proves that the call sets it, even where it returns no token.
    int err = -1;
    std::optional<FormulaToken> token = XlsxReference::Create_Formula(nullptr, &sheets, units, &err);
    EXPECT_EQ(err, 0) << label;
    // A text that is no reference is an empty result with status 0, not an error. Asserted,
    // because the token is dereferenced further down.
    ASSERT_EQ(token.has_value(), c.type != PTG_NONE) << label;
    if (!token) continue;
    EXPECT_EQ(token->Type(), c.type) << label;
    EXPECT_EQ(token->Sheet(), c.sheet) << label;
    EXPECT_EQ(token->FirstRow(), c.first_row) << label;
    EXPECT_EQ(token->LastRow(), c.last_row) << label;
    EXPECT_EQ(token->FirstCol(), c.first_col) << label;
    EXPECT_EQ(token->LastCol(), c.last_col) << label;
    ASSERT_TRUE(token->Text()) << label;
    // The token keeps the whole source text, sheet name and quotes included, not only the range.
    EXPECT_EQ(token->Text()->Length(), static_cast<int>(c.text.size())) << label;
  }

  // The sheet given apart; an empty one names none. A failed lookup ends the call with its status.
  const std::u16string_view data = u"Data", area = u"$A$1:$B$2";
  const std::span<const uint16_t> data_units(reinterpret_cast<const uint16_t*>(data.data()), data.size());
  const std::span<const uint16_t> area_units(reinterpret_cast<const uint16_t*>(area.data()), area.size());
  int err = 0;
  // This form takes the sheet name without quotes or "!", and the range alone.
  std::optional<FormulaToken> apart =
      XlsxReference::Create_Formula(nullptr, &sheets, data_units, area_units, &err);
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->Sheet(), 3);
  EXPECT_EQ(apart->LastCol(), 1);
  // The span is empty, so no sheet is named and the answer is -1. The range itself is parsed as
  // before.
  apart = XlsxReference::Create_Formula(nullptr, &sheets, {}, area_units, &err);
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->Sheet(), -1);
  // From here the lookup reports an error beside a usable number, and the call has to return
  // nothing although the same texts succeeded above.
  sheets.fail = true;
  EXPECT_FALSE(XlsxReference::Create_Formula(nullptr, &sheets, data_units, area_units, &err));
  EXPECT_EQ(err, ERR_NO_MEMORY);
}

// Each sheet has a print area of a different form: whole columns, a broken reference, a plain
// range, one column and one row. Areas with a localSheetId are scoped by it, and the rest go by
// the sheet name in their text.
TEST(XlsxReader, PrintAreas) {
  // Whole columns end at the sheet's last used row; a quoted name may hold "!" and "''".
  std::map<std::string, std::string> parts;
  // An area without a scope belongs to the sheet it names.
  testing::AddWorkbook(&parts, {"It''s!", "B", "C", "D", "E"});
  std::string& workbook = parts["xl/workbook.xml"];
  // Swaps the empty list of the helper for a filled one; 15 is the length of "<definedNames/>".
  workbook.replace(
      workbook.find("<definedNames/>"), 15,
      "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'It''s!'!$A:$B"
      "</definedName><definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">#REF!</definedName>"
      "<definedName name=\"_xlnm.Print_Area\">C!$B$2:$C$3</definedName>"
      "<definedName name=\"_xlnm.Print_Area\">D!$C:$C</definedName>"
      "<definedName name=\"_xlnm.Print_Area\">E!$2:$2</definedName></definedNames>");
  // A30 is the last used row, so the area over columns A and B must end at row index 29 and not at
  // the end of the grid.
  parts["xl/worksheets/sheet1.xml"] =
      testing::Worksheet("<sheetData><row r=\"30\"><c r=\"A30\"><v>1</v></c></row></sheetData>");
  parts["xl/worksheets/sheet2.xml"] = parts["xl/worksheets/sheet3.xml"] = testing::Worksheet("<sheetData/>");
  // One whole column and one whole row: runs over the sheet, not the cell where their ends meet.
  parts["xl/worksheets/sheet4.xml"] = parts["xl/worksheets/sheet5.xml"] = testing::Worksheet(
      "<sheetData><row r=\"2\"><c r=\"C2\"><v>1</v></c></row><row r=\"9\"><c r=\"F9\"><v>2</v></c></row>"
      "</sheetData>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  // Reused for all the sheets. It is read only after a call that returned true.
  CellRange area;
  ASSERT_TRUE(read.Book()->PrintArea(read.Book()->SheetAt(0), &area));
  EXPECT_EQ(area.last_row, 29);
  EXPECT_EQ(area.last_col, 1);
  // The area of this sheet is #REF!, which counts as having no print area.
  EXPECT_FALSE(read.Book()->PrintArea(read.Book()->SheetAt(1), &area));
  ASSERT_TRUE(read.Book()->PrintArea(read.Book()->SheetAt(2), &area));
  // $B$2:$C$3 starts at row index 1 and ends at column index 2.
  EXPECT_EQ(area.first_row, 1);
  EXPECT_EQ(area.last_col, 2);
  ASSERT_TRUE(read.Book()->PrintArea(read.Book()->SheetAt(3), &area));
  EXPECT_EQ(area.first_col, 2);
  EXPECT_EQ(area.last_col, 2);
  EXPECT_EQ(area.first_row, 0);
  // The lowest used cell is F9, row index 8. Only a lower bound is checked, so how far beyond it a
  // whole column runs stays open. Taken as a single cell, the area would end at row 0.
  EXPECT_GE(area.last_row, 8);
  ASSERT_TRUE(read.Book()->PrintArea(read.Book()->SheetAt(4), &area));
  EXPECT_EQ(area.first_row, 1);
  EXPECT_EQ(area.last_row, 1);
  EXPECT_EQ(area.first_col, 0);
  // The same for a whole row: F is column index 5, and the area has to reach it at least.
  EXPECT_GE(area.last_col, 5);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Reads the same styles with and without a theme part, as theme colours are mere indexes that mean
// nothing until the scheme is known.
TEST(XlsxReader, ThemeColoursNeedTheTheme) {
  // The fonts use theme colours 1 and 4, the fill uses 0 with a tint of -0.5. Index 0 is the light
  // colour and 1 the dark one, although the scheme itself lists dk1 before lt1.
  const std::string styles =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts count=\"2\"><font><color theme=\"1\"/></font><font><color theme=\"4\"/></font></fonts>"
      "<fills count=\"1\"><fill><patternFill patternType=\"solid\"><fgColor theme=\"0\" tint=\"-0.5\"/>"
      "</patternFill></fill></fills><cellXfs count=\"2\"><xf fontId=\"0\" fillId=\"0\"/><xf fontId=\"1\"/>"
      "</cellXfs></styleSheet>";
  const std::string theme =
      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
      "<a:clrScheme name=\"t\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/>"
      "</a:lt1><a:dk2><a:srgbClr val=\"111111\"/></a:dk2><a:lt2><a:srgbClr val=\"EEEEEE\"/></a:lt2>"
      "<a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1></a:clrScheme></a:themeElements></a:theme>";
  for (const bool with_theme : {true, false}) {
    // Built anew in each round, so the theme part of the first cannot linger in the second.
    std::map<std::string, std::string> parts;
    testing::AddWorkbook(&parts, {"T"});
    parts["xl/styles.xml"] = styles;
    if (with_theme) parts["xl/theme/theme1.xml"] = theme;
    parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
    testing::ReadXlsx read = testing::ReadWorkbook(parts);
    ASSERT_EQ(read.status, 0);
    _X_WORKBOOK* book = read.Book();
    // The theme's text colour is the automatic one; an accent is its colour, a tint darkens.
    EXPECT_EQ(book->XFFont(book->FindXF(0))->colour, kAutoColor);
    // Accent 4472C4 becomes 0xC47244 with its bytes in blue, green, red order. Without a theme
    // there is no colour to look up, and the automatic one takes its place.
    EXPECT_EQ(book->XFFont(book->FindXF(1))->colour, with_theme ? 0xC47244 : kAutoColor) << with_theme;
    ASSERT_TRUE(book->FindXF(0)->fill);
    // White darkened by half: 255 * 0.5 = 127.5, cut down to 127, which is 0x7F in each byte.
    EXPECT_EQ(book->FindXF(0)->fill->fore, with_theme ? 0x7F7F7F : kAutoColor) << with_theme;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// What a sheet is depends on the type of its relationship, so the workbook and its relationships
// are written out here with three different types. The read goes on to page layout, to check
// thumbnails for each kind.
TEST(XlsxReader, SheetKindsComeFromTheirRelationships) {
  std::map<std::string, std::string> parts;
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  // The r prefix used for the sheet ids is declared through kSheetNs.
  parts["xl/workbook.xml"] = std::string("<workbook ") + testing::kSheetNs +
                             "><sheets><sheet name=\"Cells\" r:id=\"r1\"/><sheet name=\"Macro\" r:id=\"r2\"/>"
                             "<sheet name=\"Chart\" r:id=\"r3\"/></sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"r1\" Type=\"" +
      type +
      "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"r2\" Type=\"http://schemas.microsoft.com/office/2006/relationships/xlMacrosheet\" "
      "Target=\"macrosheets/sheet1.xml\"/>"
      "<Relationship Id=\"r3\" Type=\"" +
      type + "chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  parts["xl/macrosheets/sheet1.xml"] = "<xm:macrosheet/>";
  parts["xl/chartsheets/sheet1.xml"] = "<chartsheet " + ns + "/>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  ASSERT_EQ(read.Book()->SheetCount(), 2);  // the macro sheet is not listed
  EXPECT_EQ(read.Book()->SheetAt(0)->Kind(), _Xls_Sheet::kWorksheet);
  // The chart sheet is third in the workbook part but has index 1, since the macro sheet before it
  // takes no place.
  EXPECT_EQ(read.Book()->SheetAt(1)->Kind(), _Xls_Sheet::kChartSheet);

  // In sheet view only the chart sheet's page makes a thumbnail; printed pages all do.
  _7_X_VIEWER* viewer = read.reader->XViewer();
  int err = 0;
  // Layout advances in steps. The limit of 1000 turns a layout that never finishes into a failed
  // assertion instead of an endless loop.
  for (int i = 0; i < 1000 && !viewer->IsAlignDone(); ++i) viewer->DoProgress(&err);
  ASSERT_TRUE(viewer->IsAlignDone());
  ASSERT_GE(viewer->PageCount(), 2);
  // Pages count from 1 here, unlike sheets: page 1 belongs to the worksheet and page 2 to the
  // chart sheet.
  EXPECT_FALSE(viewer->IsThumbnailable(1));
  EXPECT_TRUE(viewer->IsThumbnailable(2));
  EXPECT_FALSE(viewer->IsThumbnailable(9));
  // Done last, because it changes the answer for a page already asked about: page 1 was refused
  // above and is accepted in this mode.
  viewer->SetSheetViewMode(1);
  EXPECT_TRUE(viewer->IsThumbnailable(1));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A custom palette is overlaid on the default one entry by entry, so a short or partly unreadable
// list leaves the other colours as they were.
TEST(XlsxReader, IndexedColoursReplaceThePaletteFromItsStart) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"P"});
  parts["xl/styles.xml"] =
      "<styleSheet "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><colors><indexedColors>"
      "<rgbColor rgb=\"FF000000\"/><rgbColor rgb=\"FF123456\"/><rgbColor rgb=\"junk\"/></indexedColors>"
      "</colors></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  // The same workbook without a style part. Its palette is the default, to compare with, so that
  // no default colour has to be written down here.
  testing::ReadXlsx plain =
      testing::ReadWorkbook({{"xl/workbook.xml", parts["xl/workbook.xml"]},
                             {"xl/_rels/workbook.xml.rels", parts["xl/_rels/workbook.xml.rels"]},
                             {"xl/worksheets/sheet1.xml", parts["xl/worksheets/sheet1.xml"]}});
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.Book()->IndexColor(0), 0);
  // The bytes are turned round as for other colours: 123456 becomes 0x563412.
  EXPECT_EQ(read.Book()->IndexColor(1), 0x563412);
  EXPECT_EQ(read.Book()->IndexColor(65), 0x563412);                    // the copy of entry 1
  EXPECT_EQ(read.Book()->IndexColor(2), plain.Book()->IndexColor(2));  // unreadable: the default
  // Entry 9 lies past the end of the three listed colours.
  EXPECT_EQ(read.Book()->IndexColor(9), plain.Book()->IndexColor(9));

  // A second list starts again from the default palette: the first one's entries are gone.
  std::string& styles = parts["xl/styles.xml"];
  // Goes in after the first list, inside the same colors element. Only its entry 0 is given.
  styles.insert(styles.find("</colors>"), "<indexedColors><rgbColor rgb=\"FF654321\"/></indexedColors>");
  testing::ReadXlsx again = testing::ReadWorkbook(parts);
  ASSERT_EQ(again.status, 0);
  // 654321 turned round. It replaces the black that the first list had put at this index.
  EXPECT_EQ(again.Book()->IndexColor(0), 0x214365);
  // The first list had set entry 1 to 0x563412. Finding the default again shows that the lists do
  // not add up.
  EXPECT_EQ(again.Book()->IndexColor(1), plain.Book()->IndexColor(1));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// One linear and one path gradient, each reached through a cell format of the same index.
TEST(XlsxReader, GradientCellFills) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"G"});
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fills count=\"2\">"
      "<fill><gradientFill degree=\"90\"><stop position=\"0\"><color rgb=\"FFFF0000\"/></stop>"
      "<stop position=\"1\"><color rgb=\"FF0000FF\"/></stop></gradientFill></fill>"
      "<fill><gradientFill type=\"path\" left=\"0.5\" right=\"0.5\" top=\"0.5\" bottom=\"0.5\"><stop "
      "position=\"0\"><color rgb=\"FFFFFFFF\"/></stop></gradientFill></fill></fills>"
      "<cellXfs count=\"2\"><xf fillId=\"0\"/><xf fillId=\"1\"/></cellXfs></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  // The last colour tells the stop order and the byte order at once: blue, written FF0000FF, is
  // 0xFF0000. The path gradient has no degree and comes out with angle 900, the same as degree 0
  // in the next test.
  struct Case {
    int xf, kind, angle, stops, last_colour;
  } cases[] = {{0, 4, 1800, 2, 0xFF0000}, {1, 6, 900, 1, 0xFFFFFF}};
  for (const Case& c : cases) {
    const _X_FILL_97* fill = read.Book()->FindXF(c.xf)->fill.get();
    // The type is checked first, because the cast below relies on the style being a shade.
    ASSERT_TRUE(fill && fill->style && fill->style->Type() == FILL_STYLE_SHADE) << c.xf;
    const auto* shade = static_cast<const _SHADE_FILL_STYLE*>(fill->style.get());
    EXPECT_EQ(shade->kind, c.kind);
    EXPECT_EQ(shade->angle, c.angle);
    ASSERT_EQ(shade->StopCount(), c.stops);
    // Stops keep the order of the XML, so the one at position 1 is last.
    EXPECT_EQ(shade->StopAt(c.stops - 1).colour, c.last_colour);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Checks the angle of each direction on its own, as no single formula gives them all. Read as
// tenths of a degree, six of the eight are 90 minus the degree, wrapped to a full turn: 135 gives
// -45, hence 3150. 90 and 270 give 1800 and 0 instead. The extra 30 lies 15 from 45 and 30 from 0,
// so it takes the 450 of 45.
TEST(XlsxReader, GradientCellFillDegreesTurnTheGradient) {
  // The eight directions of the authoring program, and between them the nearest one: a cell gradient at 30
  // degrees is drawn as the one at 45, not as an unturned one.
  struct Case {
    int degree, angle;
  } cases[] = {{0, 900},    {45, 450}, {90, 1800},  {135, 3150}, {180, 2700},
               {225, 2250}, {270, 0},  {315, 1350}, {30, 450}};
  // Built side by side, one fill and one cell format for each case, so that format n uses fill n.
  std::string fills, xfs;
  for (const Case& c : cases) {
    fills += "<fill><gradientFill degree=\"" + std::to_string(c.degree) +
             "\"><stop position=\"0\"><color rgb=\"FFFF0000\"/></stop></gradientFill></fill>";
    // The distance from the start of the array is the case's index. It depends on c being a
    // reference; with a copy the subtraction would mean nothing.
    xfs += "<xf fillId=\"" + std::to_string(&c - cases) + "\"/>";
  }
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"G"});
  parts["xl/styles.xml"] = std::string("<styleSheet ") + testing::kSheetNs + "><fills>" + fills +
                           "</fills><cellXfs>" + xfs + "</cellXfs></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  for (const Case& c : cases) {
    const int xf = static_cast<int>(&c - cases);
    const _X_FILL_97* fill = read.Book()->FindXF(xf)->fill.get();
    ASSERT_TRUE(fill && fill->style && fill->style->Type() == FILL_STYLE_SHADE) << c.degree;
    EXPECT_EQ(static_cast<const _SHADE_FILL_STYLE*>(fill->style.get())->angle, c.angle) << c.degree;
  }
}

// Covers names with the reserved prefix, one tied to its sheet by a scope and one only by the
// sheet its text names.
TEST(XlsxReader, BuiltInNamesBelongToTheirSheets) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"Data", "Other"});
  std::string& workbook = parts["xl/workbook.xml"];
  workbook.replace(workbook.find("<definedNames/>"), 15,
                   "<definedNames><definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">"
                   "Other!$1:$2,Other!$A:$A</definedName>"
                   "<definedName name=\"_xlnm.Criteria\">Data!$B$2:$C$3</definedName>"
                   "<definedName name=\"_xlnm.Extract\">Nowhere!$A$1</definedName></definedNames>");
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  parts["xl/worksheets/sheet2.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _X_WORKBOOK* book = read.Book();
  EXPECT_EQ(book->NameCount(), 2);  // a name on a sheet the workbook lacks is dropped
  // Code 7 is the print titles and 5 the criteria range, as the expected ranges show. The titles
  // belong to sheet 1 by their scope, while the criteria have none and go to sheet 0 because they
  // name Data.
  struct Case {
    int code, sheet, first_row, last_row, first_col, last_col;
  } cases[] = {{7, 1, 0, 1, 0, kMaxSheetCols - 1}, {5, 0, 1, 2, 1, 2}};
  for (const Case& c : cases) {
    const DefinedName* name = book->FindBuiltinName(c.code, book->SheetAt(c.sheet));
    ASSERT_TRUE(name && name->formula) << c.code;
    // With two sheets, 1 - sheet is the other one. The name must not be found there.
    EXPECT_FALSE(book->FindBuiltinName(c.code, book->SheetAt(1 - c.sheet))) << c.code;
    // The titles hold two areas separated by a comma, but the formula has one token, for the first
    // of them: rows 0 and 1 over the full width.
    ASSERT_EQ(name->formula->Tokens().size(), 1u) << c.code;
    const FormulaToken& area = name->formula->Tokens()[0];
    EXPECT_EQ(area.Type(), PTG_AREA3D) << c.code;
    EXPECT_EQ(area.FirstRow(), c.first_row) << c.code;
    EXPECT_EQ(area.LastRow(), c.last_row) << c.code;
    EXPECT_EQ(area.FirstCol(), c.first_col) << c.code;
    EXPECT_EQ(area.LastCol(), c.last_col) << c.code;
  }
}

// Names written by users become places that links can lead to, provided that they point at cells
// of a sheet in the workbook.
TEST(XlsxReader, DefinedNamesOnSheetCellsAreKept) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"Data", "It's here"});
  std::string& workbook = parts["xl/workbook.xml"];
  workbook.replace(
      workbook.find("<definedNames/>"), 15,
      "<definedNames><definedName name=\"Target\">'It''s here'!$C$5:$D$9</definedName>"
      "<definedName name=\"Plain\">Data!$B$2</definedName><definedName name=\"Rate\">0.5</definedName>"
      "<definedName name=\"Lost\">Nowhere!$A$1</definedName>"
      "<definedName name=\"_xlnm._FilterDatabase\" hidden=\"1\">Data!$A$1</definedName></definedNames>");
  // The links use names as their location, where other links would give a sheet and a cell.
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet(
      "<sheetData/><hyperlinks><hyperlink ref=\"A1\" location=\"Target\"/><hyperlink ref=\"A2\" "
      "location=\"Plain\"/><hyperlink ref=\"A3\" location=\"Rate\"/></hyperlinks>");
  parts["xl/worksheets/sheet2.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  // Three of the five names remain: Target, Plain and the filter's range. Rate is a constant, and
  // Lost points at a sheet that does not exist.
  ASSERT_EQ(read.status, 0);
  // Constants, unknown sheets and built-in names are not kept; a filter's range is an ordinary name.
  EXPECT_EQ(read.Book()->NameCount(), 3);
  // Looks a name up in the book's bookmarks. The key string lives only within the lambda, while
  // the bookmark it returns is read afterwards.
  auto mark = [&](const char* text) {
    int err = 0;
    Ref<_STRING> s = _STRING::New(nullptr, reinterpret_cast<const uint8_t*>(text), 0,
                                  static_cast<int>(std::strlen(text)), 1, &err);
    return read.Book()->FindBookmark(s.get());
  };
  // A link to a name leads to the name's first cell.
  ASSERT_TRUE(mark("Target"));
  // '$C$5:$D$9' on the second sheet starts at sheet 1, row 4, column 2. The doubled apostrophe in
  // the reference has to match the single one in the sheet's name.
  EXPECT_EQ(mark("Target")->sheet, 1);
  EXPECT_EQ(mark("Target")->row, 4);
  EXPECT_EQ(mark("Target")->col, 2);
  ASSERT_TRUE(mark("Plain"));
  EXPECT_EQ(mark("Plain")->sheet, 0);
  EXPECT_FALSE(mark("Rate"));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Checks string items that mix runs, plain text, phonetic text and foreign elements, each of which
// feeds a different part of the stored string.
TEST(XlsxReader, RunsWithoutPropertiesTakeTheCellFontAndPhoneticRunsMakeAGuide) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"S"});
  parts["xl/sharedStrings.xml"] =
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      // Bold, then a run of its own without properties, then a plain text after it.
      "<si><r><rPr><b/></rPr><t>bold</t></r><r><t>plain</t></r><t>tail</t></si>"
      // Two phonetic runs (one over no characters is passed over) with their properties.
      "<si><t>KanjiKana</t><rPh sb=\"0\" eb=\"5\"><t>kan</t></rPh><rPh sb=\"5\" eb=\"5\"><t>no</t></rPh>"
      "<rPh sb=\"5\" eb=\"9\"><t>ka</t></rPh><phoneticPr fontId=\"0\" type=\"Hiragana\" "
      "alignment=\"center\"/></si>"
      // Properties alone make no guide.
      "<si><t>x</t><phoneticPr fontId=\"0\"/></si>"
      // Text inside an element of another vocabulary is not the string's.
      "<si><w14:placeholder xmlns:w14=\"urn:w14\"><t>ddd</t></w14:placeholder><t>abc</t></si></sst>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet(
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\" ph=\"1\"><v>1</v></c>"
      "</row></sheetData>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);

  const _X_STRING* rich = read.Book()->String(0);
  // Three pieces of text make two runs. The closing "tail" adds none, since it uses the cell's
  // font just as the run before it does.
  ASSERT_EQ(rich->Runs().size(), 2u);
  EXPECT_TRUE(read.Book()->FindFont(rich->Runs()[0].font)->Bold());
  EXPECT_EQ(rich->Runs()[1].pos, 4);
  // A font of -1 says that the run takes the font of its cell. It must be stored as a run all the
  // same, or the bold one would go on to the end.
  EXPECT_EQ(rich->Runs()[1].font, -1);
  // "bold" and "plain" fill positions 0 to 8, so 9 is the first letter of "tail".
  EXPECT_EQ(rich->FontAt(9), -1);

  const _X_STRING* sounded = read.Book()->String(1);
  const PhoneticGuide guide = sounded->Guide();
  // The texts of the runs are joined: "kan" and "ka". The "no" over an empty stretch of the base
  // text leaves no trace.
  EXPECT_EQ(std::u16string(guide.text.begin(), guide.text.end()), u"kanka");
  ASSERT_EQ(guide.runs.size(), 2u);
  // The first run covers the 5 letters of "Kanji". The second starts at 3 in the guide, after
  // "kan", and covers 9 - 5 = 4 letters of the base from position 5.
  struct Run {
    int text_start, base_start, base_count;
  } runs[] = {{0, 0, 5}, {3, 5, 4}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(guide.runs[i].text_start, runs[i].text_start) << i;
    EXPECT_EQ(guide.runs[i].base_start, runs[i].base_start) << i;
    EXPECT_EQ(guide.runs[i].base_count, runs[i].base_count) << i;
  }
  EXPECT_EQ(guide.align, PhoneticGuide::kCenter);
  EXPECT_EQ(guide.font, 0);
  // A phonetic text is needed for a guide; its settings alone do not count.
  EXPECT_TRUE(read.Book()->String(2)->Phonetic().empty());
  const _X_STRING* foreign = read.Book()->String(3);
  EXPECT_EQ(std::u16string(foreign->Text().begin(), foreign->Text().end()), u"abc");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Checks the smaller switches of fonts, borders, alignment and protection, and how a differential
// format gets the id of its number format.
TEST(XlsxReader, FontSwitchesBorderSidesAndFormatDetails) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"S"});
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<numFmts><numFmt numFmtId=\"170\" formatCode=\"0.0\"/></numFmts><fonts>"
      "<font><b val=\"0\"/><outline/><shadow val=\"1\"/><u/></font>"
      "<font><b/><u val=\"doubleAccounting\"/></font><font><u val=\"singleAccounting\"/></font>"
      "<font><u val=\"wavy\"/></font></fonts>"
      "<borders><border outline=\"1\"><horizontal style=\"thin\"/><vertical "
      "style=\"thick\"/></border></borders>"
      "<cellXfs><xf pivotButton=\"1\" quotePrefix=\"1\" borderId=\"0\"><alignment readingOrder=\"2\" "
      "justifyLastLine=\"1\" indent=\"2\" relativeIndent=\"3\"/><protection locked=\"0\" hidden=\"1\"/></xf>"
      "<xf/></cellXfs><dxfs><dxf><numFmt numFmtId=\"170\" formatCode=\"ignored\"/>"
      "<alignment horizontal=\"right\" wrapText=\"1\"/><protection hidden=\"1\"/></dxf>"
      "<dxf><numFmt formatCode=\"0.000\"/></dxf></dxfs></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _X_WORKBOOK* book = read.Book();

  // A switch without a value is on, and one with value 0 is off, so font 0 has outline and shadow
  // but is not bold. An underline without a value is the single one, and the unknown "wavy" gives
  // none.
  struct FontCase {
    int id, flags, underline;
  } fonts[] = {{0, _X_FONT::kOutline | _X_FONT::kShadow, 1}, {1, _X_FONT::kBold, 0x22}, {2, 0, 1}, {3, 0, 0}};
  for (const FontCase& c : fonts) {
    const _X_FONT* f = book->FindFont(c.id);
    ASSERT_TRUE(f) << c.id;
    EXPECT_EQ(f->flags, c.flags) << c.id;
    EXPECT_EQ(f->Bold(), (c.flags & _X_FONT::kBold) != 0) << c.id;
    EXPECT_EQ(f->underline, c.underline) << c.id;
  }

  const _X_XF_STYLE* xf = book->FindXF(0);
  ASSERT_TRUE(xf && xf->borders);
  EXPECT_TRUE(xf->borders->outline);
  // The inner lines are stored beside the four sides, in places of their own.
  ASSERT_TRUE(xf->borders->Line(_X_BORDERS_7::kInnerH) && xf->borders->Line(_X_BORDERS_7::kInnerV));
  EXPECT_EQ(xf->borders->Line(_X_BORDERS_7::kInnerV)->style, BORDER_THICK);
  EXPECT_EQ(xf->pivot_button, 1);
  EXPECT_EQ(xf->quote_prefix, 1);
  EXPECT_EQ(xf->reading_order, 2);
  EXPECT_EQ(xf->justify_last, 1);
  EXPECT_EQ(xf->indent, 3);  // the relative indent stands in for the indent
  EXPECT_EQ(xf->locked, 0);
  EXPECT_EQ(xf->hidden, 1);

  // A differential format's number format is the part's where the id is known, else its own.
  const _X_XF_STYLE* first = book->FindDXF(0);
  ASSERT_TRUE(first);
  // The id is already known from the format list, so the code written beside it is not used.
  EXPECT_EQ(first->format_id, 170);
  EXPECT_EQ(first->h_align, XF_H_RIGHT);
  EXPECT_EQ(first->wrap, 1);
  EXPECT_EQ(first->hidden, 1);
  const _X_XF_STYLE* second = book->FindDXF(1);
  ASSERT_TRUE(second);
  // This one has a code but no id. It gets the next number after the largest in use, 170 + 1.
  EXPECT_EQ(second->format_id, 171);
  ASSERT_TRUE(book->NumFormat(171));
  ASSERT_TRUE(book->NumFormat(170));
  // "ignored" would have 7 characters, so a length of 3 shows that the listed code was not
  // overwritten.
  EXPECT_EQ(book->NumFormat(170)->Code().size(), 3u);  // "0.0" stays
}

// New ids are taken after the largest one. Here that is the greatest 32-bit int, and adding 1
// would overflow.
TEST(XlsxReader, ADifferentialFormatAfterTheLargestFormatIdTakesNoNumber) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"S"});
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<numFmts><numFmt numFmtId=\"2147483647\" formatCode=\"0.0\"/></numFmts>"
      "<cellXfs><xf/></cellXfs><dxfs><dxf><numFmt formatCode=\"0.000\"/></dxf></dxfs></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _X_XF_STYLE* dxf = read.Book()->FindDXF(0);
  ASSERT_TRUE(dxf);
  // With no number left, the format stays without one. The read succeeds, and the rest of the
  // differential format is kept.
  EXPECT_EQ(dxf->format_id, -1);
  EXPECT_EQ(read.Book()->NumFormat(2147483647)->Code().size(), 3u);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A built-in name scoped to the largest sheet number names no sheet of the workbook.
TEST(XlsxReader, NameScopedPastEverySheetIsNoSheets) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"Data"});
  std::string& workbook = parts["xl/workbook.xml"];
  // The range itself names Data, the only sheet. The scope still decides, so the area must not
  // fall back to the sheet in the text.
  workbook.replace(workbook.find("<definedNames/>"), 15,
                   "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"2147483647\">"
                   "Data!$A$1:$B$2</definedName></definedNames>");
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  CellRange area;
  EXPECT_FALSE(read.Book()->PrintArea(read.Book()->SheetAt(0), &area));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Formula text names its sheets: the facade finds the external-sheet entry of a sheet name.
TEST(XlsxReader, SheetNamesOfFormulaTextFindTheirEntries) {
  // The sheets are empty, as only their names matter here.
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"One", "Two"});
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  parts["xl/worksheets/sheet2.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _VIEWER* viewer = read.reader->XViewer();
  // Neither array ends in a zero, so the length of 3 passed with it is what bounds the name.
  const uint16_t two[] = {'T', 'w', 'o'}, none[] = {'T', 'e', 'n'};
  // A value other than 0, to show that a successful lookup resets it.
  int err = 5;
  const int xti = _X_Func::GetXti(viewer, two, 3, &err);
  EXPECT_EQ(err, 0);
  ASSERT_GE(xti, 0);
  // The number found belongs to an entry and not to a sheet, so it is turned into the sheet
  // through the viewer before the comparison.
  EXPECT_EQ(_X_Func::GetXtiSheet(viewer, xti), read.Book()->SheetAt(1));
  // A name that no sheet has gives -1.
  EXPECT_EQ(_X_Func::GetXti(viewer, none, 3, &err), -1);
}

// One sheet holds a cell for each value type and its odd spellings. The first row has typed cells,
// the second only numbers, and later checks address them by column.
TEST(XlsxReader, CellValuesOfEachType) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"S"});
  // Two cell formats are needed, because format 1 must be valid for the check that cells without
  // text keep theirs.
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<cellXfs><xf/><xf/></cellXfs></styleSheet>";
  parts["xl/sharedStrings.xml"] =
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<si><t>first</t></si><si><t>second</t></si></sst>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet(
      "<sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"s\"><v>1.7</v></c>"
      "<c r=\"B1\" t=\"s\" s=\"1\"><f>LEFT(A1,3)</f><v>9</v></c>"
      "<c r=\"C1\" t=\"s\" s=\"1\"><v>x</v></c>"
      "<c r=\"D1\" t=\"d\"><v>2024-03-05T12:00:00Z</v></c>"
      "<c r=\"E1\" t=\"d\"><v>2024-03-05</v></c>"
      "<c r=\"F1\" t=\"d\"><v>45000.25</v></c>"
      "<c r=\"G1\" t=\"d\"><v>soon</v></c><c r=\"N1\" t=\"d\"><v>18:00:00.250</v></c>"
      "<c r=\"H1\" t=\"e\"><v>7</v></c><c r=\"I1\" t=\"e\"><v>43</v></c>"
      "<c r=\"J1\" t=\"e\"><v>#N/A</v></c><c r=\"K1\" t=\"e\"><v>#n/a</v></c>"
      "<c r=\"L1\" t=\"s\"><is><t>own</t></is></c>"
      "<c r=\"M1\" t=\"str\"><f>A1</f><is><t>result</t></is></c>"
      "</row><row r=\"2\"><c r=\"A2\"><v>12abc</v></c><c r=\"B2\"><v>abc</v></c><c r=\"C2\"><v></v></c>"
      "<c r=\"D2\" t=\"n\"><v>nan</v></c><c r=\"E2\"><v> 2.5 </v></c><c r=\"F2\"><v>1e999</v></c><c "
      "r=\"G2\"><v>0x1A</v></c>"
      "</row></sheetData>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _Xls_Sheet* sheet = read.Book()->SheetAt(0);

  // A shared index is truncated; one beyond the table or no number leaves a cell without text
  // that keeps its format, and its formula: the cell shows what the formula gives.
  EXPECT_EQ(read.Cell(0, 0, 0), u"second");
  for (int col : {1, 2}) {
    // B1 asks for string 9 of two, C1 for "x". Both cells exist and have format 1.
    const XlsCell* cell = sheet->FindCell(0, col);
    ASSERT_TRUE(cell) << col;
    EXPECT_EQ(cell->Xf(), 1) << col;
  }
  EXPECT_TRUE(sheet->FindCell(0, 2)->IsBlank());
  EXPECT_EQ(read.Cell(0, 1, 0), u"");
  int status = 0;
  // Row comes before column here, so 0, 1 is B1. Its LEFT(A1,3) works on the "second" of A1 and
  // gives "sec". Before this call the cell's text is empty.
  read.Book()->Evaluate(read.Book()->SheetAt(0), 0, 1, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read.Cell(0, 1, 0), u"sec");

  // Dates are serial numbers, from calendar texts too; a text that is no date stays.
  struct Number {
    int col;
    double serial;
  } dates[] = {{3, 45356.5}, {4, 45356}, {5, 45000.25}, {13, 0.75}};
  for (const Number& d : dates) {
    const XlsCell* cell = sheet->FindCell(0, d.col);
    ASSERT_TRUE(cell && cell->kind == CELL_NUMBER) << d.col;
    EXPECT_DOUBLE_EQ(cell->number, d.serial) << d.col;
  }
  // Column 6 is G1, typed as a date but without one in it.
  EXPECT_EQ(read.Cell(0, 6, 0), u"soon");

  // Error codes written as numbers are taken when they are codes; anything else is #VALUE!.
  struct Error {
    int col, code;
  } errors[] = {{7, 7}, {8, 15}, {9, 42}, {10, 15}};
  for (const Error& e : errors) {
    const XlsCell* cell = sheet->FindCell(0, e.col);
    ASSERT_TRUE(cell && cell->IsError()) << e.col;
    EXPECT_EQ(cell->code, e.code) << e.col;
  }

  // A number cell reads its value as far as it is a number, and 0 where none begins it; blanks
  // around a number are the writer's layout. A value beyond the doubles leaves the cell blank.
  struct Value {
    int col;
    double number;
  } values[] = {{0, 12}, {1, 0}, {2, 0}, {3, 0}, {4, 2.5}, {6, 0}};
  for (const Value& v : values) {
    const XlsCell* cell = sheet->FindCell(1, v.col);
    ASSERT_TRUE(cell && cell->kind == CELL_NUMBER) << v.col;
    EXPECT_DOUBLE_EQ(cell->number, v.number) << v.col;
  }
  // F2 still exists as a cell, so the lookup gives one to ask.
  EXPECT_TRUE(sheet->FindCell(1, 5)->IsBlank());

  // A string of the cell's own serves the shared and formula string types as well.
  EXPECT_EQ(read.Cell(0, 11, 0), u"own");
  // The inline text is used although the cell has a formula, just as a value would be.
  EXPECT_EQ(read.Cell(0, 12, 0), u"result");
}

// A cell's column is the letters of its "r"; its row is the row element's, and the digits of "r"
// count only in a row that gives no number of its own.
TEST(XlsxReader, CellsTakeTheirColumnFromTheirLettersAndTheirRowFromTheirRow) {
  // In row 3, B5 lands at B3, "D" has letters enough, and the stray x of E3x does no harm. The
  // next row has no number and takes 7 from A7, and row 0 counts as no number as well, so C8 puts
  // its cell in row 8.
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"S"});
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet(
      "<sheetData><row r=\"3\"><c r=\"B5\"><v>1</v></c><c r=\"D\"><v>2</v></c><c r=\"E3x\"><v>3</v></c>"
      "<c r=\"5\"><v>4</v></c></row><row><c r=\"A7\"><v>5</v></c></row>"
      "<row r=\"0\"><c r=\"C8\"><v>6</v></c></row></sheetData>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  // {1, 4} is B5, the place the first cell would have if its own digits counted.
  const struct {
    int col, row;
    std::u16string text;
  } cases[] = {{1, 2, u"1"}, {3, 2, u"2"}, {4, 2, u"3"}, {1, 4, u"<none>"}, {0, 6, u"5"}, {2, 7, u"6"}};
  for (const auto& c : cases) EXPECT_EQ(read.Cell(0, c.col, c.row), c.text) << c.col << "," << c.row;
  // Row 2, column 5 is F3, where the cell would have gone had it simply followed E3.
  EXPECT_EQ(read.Book()->SheetAt(0)->FindCell(2, 5), nullptr);  // "5" names no column: dropped
}

// Feeds the style part values that are out of range, misspelt or absent, and pins the default that
// each one falls back on.
TEST(XlsxReader, StyleValuesReadTheWayTheFormatNamesThem) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"S"});
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      // A format without a code leaves the one of its id: a built-in one and one of the part.
      "<numFmts><numFmt numFmtId=\"14\"/><numFmt numFmtId=\"170\" formatCode=\"0.0\"/>"
      "<numFmt numFmtId=\"170\"/><numFmt formatCode=\"0.000\"/></numFmts>"
      "<fonts><font><sz val=\"8.33\"/></font><font><sz val=\"5000\"/></font><font><sz val=\"0\"/></font>"
      "<font><vertAlign val=\"superscript\"/></font><font><vertAlign val=\"high\"/></font>"
      "<font><charset val=\"300\"/></font></fonts>"
      // A pattern fill without a pattern is solid with colours and no fill without.
      "<fills><fill><patternFill/></fill><fill><patternFill><fgColor rgb=\"FFFF0000\"/></patternFill></fill>"
      "</fills>"
      "<borders><border><left style=\"mediumDashDotDot\"/><right style=\"wavy\"/></border></borders>"
      "<cellXfs><xf borderId=\"0\"><alignment vertical=\"middle\" horizontal=\"centre\"/></xf>"
      "<xf><alignment vertical=\"top\" horizontal=\"centerContinuous\"/></xf><xf/>"
      "<xf fillId=\"0\"/><xf fillId=\"1\"/></cellXfs></styleSheet>";
  parts["xl/sharedStrings.xml"] =
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<si><t>ab</t><rPh sb=\"0\" eb=\"2\"><t>x</t></rPh><phoneticPr type=\"halfwidthKatakana\"/></si>"
      "<si><t>ab</t><rPh sb=\"0\" eb=\"2\"><t>x</t></rPh><phoneticPr type=\"katakana\"/></si>"
      "<si><t>ab</t><rPh sb=\"0\" eb=\"2\"><t>x</t></rPh></si></sst>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _X_WORKBOOK* book = read.Book();

  ASSERT_TRUE(book->NumFormat(14) && book->NumFormat(170));
  // Format 14 was listed without a code, so the built-in one must not be emptied. For 170 the
  // second entry, without a code, leaves the 3 characters of "0.0".
  EXPECT_GT(book->NumFormat(14)->Code().size(), 0u);
  EXPECT_EQ(book->NumFormat(170)->Code().size(), 3u);
  // One without an id is format 0.
  ASSERT_TRUE(book->NumFormat(0));
  // "0.000" has 5 characters, which tells it from whatever format 0 had before.
  EXPECT_EQ(book->NumFormat(0)->Code().size(), 5u);
  // The character set is one byte, so 300 is stored as 300 - 256 = 44.
  EXPECT_EQ(book->FindFont(5)->charset, 300 & 0xFF);

  // Sizes are truncated to twips and held to 409 points; a size of nothing keeps the default.
  struct FontCase {
    int id, height, escapement;
  } fonts[] = {{0, 166, 0}, {1, 409 * 20, 0}, {2, 220, 0}, {3, 220, 1}, {4, 220, 0}};
  for (const FontCase& c : fonts) {
    const _X_FONT* f = book->FindFont(c.id);
    ASSERT_TRUE(f) << c.id;
    EXPECT_EQ(f->height, c.height) << c.id;
    EXPECT_EQ(f->escapement, c.escapement) << c.id;
  }

  const _X_XF_STYLE* unknown = book->FindXF(0);
  ASSERT_TRUE(unknown && unknown->borders);
  EXPECT_EQ(unknown->v_align, XF_V_CENTER);  // an unknown vertical name centres
  // "centre" is no known name either, but an unknown horizontal alignment falls back to general
  // instead of the middle.
  EXPECT_EQ(unknown->h_align, XF_H_GENERAL);
  ASSERT_TRUE(unknown->borders->Line(_X_BORDERS_7::kLeft));
  EXPECT_EQ(unknown->borders->Line(_X_BORDERS_7::kLeft)->style, BORDER_MEDIUM_DASH_DOT_DOT);
  // A side with an unknown line style has no line at all, while the left side of the same border
  // keeps its own.
  EXPECT_FALSE(unknown->borders->Line(_X_BORDERS_7::kRight));
  EXPECT_EQ(book->FindXF(1)->v_align, XF_V_TOP);
  EXPECT_EQ(book->FindXF(1)->h_align, XF_H_CENTER_ACROSS);
  EXPECT_EQ(book->FindXF(2)->v_align, XF_V_BOTTOM);  // no alignment: the bottom of the cell
  // Both formats must have a fill object, even the one whose pattern is 0, as the next lines read
  // from it.
  for (int i : {3, 4}) ASSERT_TRUE(book->FindXF(i) && book->FindXF(i)->fill) << i;
  EXPECT_EQ(book->FindXF(3)->fill->pattern, 0);
  EXPECT_EQ(book->FindXF(4)->fill->pattern, 1);

  // The phonetic script; an unknown or absent one converts nothing.
  const int types[] = {PhoneticGuide::kHalfKatakana, PhoneticGuide::kNoConversion,
                       PhoneticGuide::kNoConversion};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(book->String(i)->Guide().type, types[i]) << i;
}

// The sheet's id is found by the namespace of its attribute, whatever prefix the writer chose for
// it.
TEST(XlsxReader, ASheetIdOfAnotherPrefixBoundToRelationshipsIsFound) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"One", "Two"});
  // The first sheet's id is written with a prefix of its own, declared on the sheet list; the
  // second with a prefix bound elsewhere, which names no relationship.
  parts["xl/workbook.xml"] =
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:o=\"urn:other\"><sheets "
      "xmlns:ns=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheet name=\"One\" sheetId=\"1\" ns:id=\"rId1\"/><sheet name=\"Two\" sheetId=\"2\" o:id=\"rId2\"/>"
      "</sheets></workbook>";
  parts["xl/worksheets/sheet1.xml"] =
      testing::Worksheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>5</v></c></row></sheetData>");
  // The part of the second sheet is there, so if that sheet is not listed, the reason is its id
  // and not an absent part.
  parts["xl/worksheets/sheet2.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  // Two's id has the local name "id" and a value in the usual form, but its prefix is bound to
  // another namespace. It therefore counts as having none.
  ASSERT_EQ(read.Book()->SheetCount(), 1);
  EXPECT_EQ(read.Cell(0, 0, 0), u"5");
}

}  // namespace
}  // namespace zq
