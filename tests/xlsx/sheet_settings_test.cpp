// Formulas, page setup and header and footer texts of worksheet parts.
#include <gtest/gtest.h>

#include "graphics/device/image_dc.h"
#include "sheet/draw/sheet_drawer.h"

#include "xlsx/worksheet/sheet_part.h"
#include "xlsx/worksheet/table_part.h"
#include "xlsx_fixture.h"

namespace zq {
namespace {

using testing::AddWorkbook;
using testing::ReadWorkbook;
using testing::Worksheet;

// Case i is written to row 3 in column 'A' + i and read back as Formula(2, i), because the engine
// counts rows and columns from zero. The formulas cover one call with plain references or
// constants as arguments, and several shapes that go beyond that: arithmetic around the call,
// arithmetic inside an argument, and a nested call.
TEST(XlsxSheet, OnlyWholeCallsOfKnownFunctionsAreCompiled) {
  struct Case {
    const char* formula;
    bool compiled;
  } cases[] = {
      {"ABS(A1)", true},
      {"DATE(A1,A2,1)", true},
      {"YEAR(A1)-1900", false},
      {"ABS(A1-A2)", false},
      {"DATE(A1,A2+1,1)", false},
      {"ABS(A1)+ABS(A2)", false},
      {"IF(A1>0,ABS(A2),0)", false},
      {"SUM(A1:A2)", false},  // the evaluator has no SUM: the stored result stands
  };
  std::string row = "<row r=\"3\">";
  for (size_t i = 0; i < std::size(cases); ++i) {
    // One letter makes the column name, so the table can grow to 26 cases before 'A' + i runs past
    // 'Z'. The formula text goes into the XML as it stands: a '>' is legal there, but a case with
    // '<' or '&' would have to be escaped first.
    row += "<c r=\"" + std::string(1, static_cast<char>('A' + i)) + "3\"><f>" + cases[i].formula +
           "</f><v>99</v></c>";
  }
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"F"});
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>-4</v></c></row><row r=\"2\"><c r=\"A2\"><v>6</v></c></row>" +
      row + "</row><row r=\"4\"><c r=\"A4\"><f t=\"shared\" si=\"0\"/><v>5</v></c></row></sheetData>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Formula takes the row before the column and gives null when nothing was compiled, so both
    // outcomes are checked through the same call. The formula is streamed so that a failure names
    // its case.
    EXPECT_EQ(sheet->Formula(2, static_cast<int>(i)) != nullptr, cases[i].compiled) << cases[i].formula;
  }
  // A4 refers to shared group 0, but no cell in this sheet gives that group a text, so there is
  // nothing to compile and only the stored 5 is left.
  EXPECT_FALSE(sheet->Formula(3, 0));  // an empty shared-formula reference
  // An uncompiled formula keeps its stored result.
  EXPECT_EQ(read.Cell(0, 2, 2), u"99");
}

// Each cell of row 2 pairs a kind of formula with a kind of stored result, or with none. A1 holds
// -4, so a result of 4 can only come from working out ABS(A1), while text, TRUE or #N/A can only
// come from the file.
TEST(XlsxSheet, FormulasWithoutAStoredResultAreWorkedOut) {
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"F"});
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>-4</v></c></row>"
      "<row r=\"2\" outlineLevel=\"2\" collapsed=\"1\"><c r=\"A2\"><f>ABS(A1)</f></c>"
      "<c r=\"B2\"><f>ABS(A1)+1</f></c><c r=\"C2\" t=\"str\"><f>ABS(A1)</f><v>text</v></c>"
      "<c r=\"D2\" ph=\"1\"><v>1</v></c><c r=\"E2\" t=\"b\"><f>ABS(A1)</f><v>1</v></c>"
      "<c r=\"F2\" t=\"e\"><f>ABS(A1)</f><v>#N/A</v></c>"
      "<c r=\"G2\" t=\"str\"><f>CONCATENATE(\"a\",\"b\")</f></c>"
      "<c r=\"H2\" t=\"str\"><f>CONCATENATE(\"a\",\"b\")</f><v/></c></row></sheetData>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  // The engine works out what it can read; what it cannot stays blank rather than a made-up 0.
  ASSERT_TRUE(sheet->Formula(1, 0));
  // Shown and Cell take the sheet, then the column, then the row, whereas Formula and FindCell
  // take the row first. (0, 0, 1) is therefore A2, and FindCell(1, 1) below is B2.
  EXPECT_EQ(read.Shown(0, 0, 1), u"4");
  EXPECT_TRUE(sheet->FindCell(1, 1)->IsBlank());
  // A text result keeps the text stored with it.
  EXPECT_EQ(read.Cell(0, 2, 1), u"text");
  // Stored results of every kind stand; a text formula without one is worked out, and an empty
  // stored text stays empty.
  struct Result {
    // G2 and H2 hold the same formula and differ only in the empty v element of H2. Without the
    // element the formula is worked out to "ab"; with it the empty text counts as a stored result
    // and is kept.
    int col;
    const char16_t* shown;
  } results[] = {{4, u"TRUE"}, {5, u"#N/A"}, {6, u"ab"}, {7, u""}};
  for (const Result& r : results) EXPECT_EQ(read.Shown(0, r.col, 1), r.shown) << r.col;
  EXPECT_TRUE(sheet->FindCell(1, 3)->Has(XlsCell::kPhonetic));
  EXPECT_FALSE(sheet->FindCell(1, 2)->Has(XlsCell::kPhonetic));
  const _XLS_ROW* row = sheet->FindRow(1);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->outline, 2);
  EXPECT_EQ(row->collapsed, 1);
}

// A point is 20 twips. 12.53 points make 250.6 and 15.04 make 300.8, which are cut to 250 and 300;
// rounding to the nearest would give 251 and 301. The default of 15.99 points makes 319.8 and is
// cut to 319 in the same way.
TEST(XlsxSheet, RowHeightsInPointsBecomeTwipsCutToWholeOnes) {
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"R"});
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<sheetFormatPr defaultRowHeight=\"15.99\"/>"
      "<sheetData><row r=\"1\" ht=\"12.53\"/><row r=\"2\" ht=\"15.04\"/><row r=\"3\" ht=\"20\"/>"
      "</sheetData>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const int twips[] = {250, 300, 400};
  for (int r = 0; r < 3; ++r) {
    const _XLS_ROW* row = read.Book()->SheetAt(0)->FindRow(r);
    // These rows have no cells at all, so finding them shows that a height alone is enough for a
    // row to be recorded.
    ASSERT_TRUE(row) << r;
    EXPECT_EQ(row->height, twips[r]) << r;
  }
  EXPECT_EQ(read.Book()->SheetAt(0)->DefaultRowHeight(), 319);  // the sheet's default row too
}

TEST(XlsxSheet, ARowKeepsItsOwnFormatOnlyWhenItSaysSo) {
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"R"});
  // Two cell formats are defined, so the valid indexes are 0 and 1. Row 1 asks for index 1 and
  // sets customFormat, row 2 gives the same index without the switch, and row 3 sets the switch
  // but asks for index 9, which is past the end.
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cellXfs>"
      "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<sheetData><row r=\"1\" s=\"1\" customFormat=\"1\"/><row r=\"2\" s=\"1\" ht=\"20\"/>"
      "<row r=\"3\" s=\"9\" customFormat=\"1\" ht=\"20\"/></sheetData>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  struct Case {
    int row;
    bool formatted;
  } cases[] = {{0, true}, {1, false}, {2, false}};  // without the switch, or beyond the formats
  for (const Case& c : cases) {
    const _XLS_ROW* row = sheet->FindRow(c.row);
    ASSERT_TRUE(row) << c.row;
    EXPECT_EQ(row->has_format != 0, c.formatted) << c.row;
    // The index is compared only where the format counts; what xf holds in a row without
    // has_format is left open here.
    if (c.formatted) {
      EXPECT_EQ(row->xf, 1);
    }
  }
}

// A number in brackets such as [1] is the one-based place of a book in the externalReferences
// list. The list points to relationships, these point to link parts, and each link part holds
// sheet names and cached cells. A formula that compiles is computed from those cached cells, which
// is why most stored values here differ from the expected results.
TEST(XlsxSheet, FormulasReadOtherWorkbooksFromTheirCachedCells) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"F"},
              "<externalReferences><externalReference r:id=\"rId10\"/><externalReference r:id=\"rId11\"/>"
              "<externalReference r:id=\"rId12\"/><externalReference r:id=\"rId13\"/></externalReferences>");
  std::string& rels = parts["xl/_rels/workbook.xml.rels"];
  std::string links;
  // Link i gets the relationship id 9 + i, so rId10 to rId13 match the four references above in
  // order. The ids must stay clear of those AddWorkbook writes itself, since an id has to be
  // unique within its relationships part.
  for (int i = 1; i <= 4; ++i) {
    links += "<Relationship Id=\"rId" + std::to_string(9 + i) + "\" Type=\"" + rel +
             "externalLink\" Target=\"externalLinks/externalLink" + std::to_string(i) + ".xml\"/>";
  }
  // The links go in just before the closing tag, which keeps the relationships that AddWorkbook
  // has already written.
  rels.insert(rels.rfind("</Relationships>"), links);
  const std::string ns = std::string("<externalLink ") + testing::kSheetNs + ">";
  // Book 1: two sheets, cells cached for the second; a "sheetData" beyond the list is dropped.
  // Names listed in the middle of the cells (the list grows while its sheet is being filled) do
  // not lose the cells after them.
  std::string more_names;
  for (int i = 0; i < 40; ++i) more_names += "<sheetName val=\"x" + std::to_string(i) + "\"/>";
  // The sheetId of cached data is a zero-based index into the sheet names, so 1 means "My 'own'"
  // and 5 reaches nothing. The cell after the extra names has no reference of its own and takes
  // the column after C2, which makes it D2. The cell F2 has type "s" and the value 1.7, which is
  // cut to index 1.
  parts["xl/externalLinks/externalLink1.xml"] =
      ns +
      "<externalBook r:id=\"rId1\"><sheetNames><sheetName val=\"Alpha\"/><sheetName val=\"My 'own'\"/>"
      "</sheetNames><sheetDataSet><sheetData sheetId=\"1\"><row r=\"2\"><cell r=\"B2\" t=\"str\"><v>hello</v>"
      "</cell><cell r=\"C2\"><v>-7.5</v></cell><sheetNames>" +
      more_names +
      "</sheetNames><cell t=\"b\"><v>1</v></cell><cell r=\"F2\" t=\"s\"><v>1.7</v></cell></row></sheetData>"
      "<sheetData sheetId=\"5\"><row r=\"1\"><cell r=\"A1\"><v>1</v></cell></row></sheetData>"
      "</sheetDataSet></externalBook></externalLink>";
  parts["xl/externalLinks/_rels/externalLink1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel +
      "externalLinkPath\" Target=\"file:///C:/data/other.xlsx\" TargetMode=\"External\"/></Relationships>";
  // Book 2 is a DDE link, book 3 lists no sheets (its data has nowhere to go), book 4 is missing:
  // each still takes its number.
  parts["xl/externalLinks/externalLink2.xml"] =
      ns + "<ddeLink ddeService=\"x\" ddeTopic=\"y\"/></externalLink>";
  parts["xl/externalLinks/externalLink3.xml"] =
      ns +
      "<externalBook><sheetDataSet><sheetData sheetId=\"0\"/></sheetDataSet></externalBook></externalLink>";
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<sheetData><row r=\"1\">"
      "<c r=\"A1\"><f>CODE('[1]My ''own'''!B2)</f><v>0</v></c>"
      "<c r=\"B1\"><f>ABS([1]'My ''own'''!C2)</f><v>0</v></c>"
      "<c r=\"C1\"><f>ABS([1]Alpha!C2)</f><v>3</v></c>"
      "<c r=\"D1\"><f>ABS([2]Alpha!C2)</f><v>4</v></c>"
      "<c r=\"E1\"><f>ABS([3]Alpha!C2)</f><v>5</v></c>"
      "<c r=\"F1\"><f>ABS([1]Beta!C2)</f><v>6</v></c>"
      "<c r=\"G1\"><f>ABS('[1]My ''own'''!D2)</f><v>0</v></c>"
      "<c r=\"H1\"><f>CODE('[1]My ''own'''!F2)</f><v>0</v></c>"
      "</row></sheetData>");
  // A cached cell of type "s" holds an index of this workbook's shared strings.
  parts["xl/sharedStrings.xml"] =
      std::string("<sst ") + testing::kSheetNs + "><si><t>zero</t></si><si><t>one</t></si></sst>";
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _X_WORKBOOK* book = read.Book();
  ASSERT_EQ(book->SupBookCount(), 4);  // one for each link
  _Xls_Sheet* sheet = book->SheetAt(0);
  // Book and sheet names that reach a listed sheet compile; the rest keep their stored results.
  // "[1]'My ''own'''" quotes only the sheet, which is not how sheet names are written: no sheet.
  const bool compiled[] = {true, false, true, false, false, false, true, true};
  // Column C compiles although nothing is cached for Alpha, because the sheet name is listed.
  // Columns D, E and F do not compile: book 2 is no workbook, book 3 lists no sheets, and book 1
  // has no sheet Beta.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(sheet->Formula(0, c) != nullptr, compiled[c]) << c;
  struct Case {
    int col;
    std::u16string shown;
  } cases[] = {{0, u"104"}, {1, u"0"}, {2, u"0"}, {3, u"4"}, {4, u"5"}, {5, u"6"}, {6, u"1"}, {7, u"111"}};
  // CODE gives 104 for the "h" of "hello" in B2 and 111 for the "o" of "one", the shared string
  // with index 1. Column C shows 0 and not its stored 3, because the missing cached cell is read
  // as empty. Column G gets 1 from the boolean in D2.
  for (const Case& c : cases) EXPECT_EQ(read.Shown(0, c.col, 0), c.shown) << c.col;
}

TEST(XlsxSheet, PageSetupMarginsAndPrintOptions) {
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"Fit", "Plain", "Defaults"});
  // The settings are spread over four elements, and the switch for fitting sits in sheetPr, ahead
  // of the pageSetup element that holds the counts. Booleans are written both as "1" and as
  // "true", and both forms must be accepted.
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><sheetData/>"
      "<printOptions gridLines=\"1\" horizontalCentered=\"true\"/>"
      "<pageMargins left=\"0.25\" right=\"0.3\" top=\"1\" bottom=\"1.5\" header=\"0.2\" footer=\"0.4\"/>"
      "<pageSetup paperSize=\"8\" orientation=\"landscape\" fitToHeight=\"0\" pageOrder=\"overThenDown\" "
      "scale=\"80\"/>");
  // Neither printer data nor a page order: the switch is set, the paper is 1, the fit counts stay.
  parts["xl/worksheets/sheet2.xml"] =
      Worksheet("<sheetData/><pageSetup fitToWidth=\"2\" pageOrder=\"OverThenDown\"/>");
  // Fitting without a page setup element still gives the sheet one, with its defaults.
  parts["xl/worksheets/sheet3.xml"] =
      Worksheet("<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><sheetData/>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _Xls_Sheet* fit = read.Book()->SheetAt(0);
  const PageInfo& info = fit->FilePageInfo();
  EXPECT_EQ(info.paper, 8);
  EXPECT_EQ(info.portrait, 0);
  EXPECT_EQ(info.no_printer_data, 0);
  EXPECT_EQ(info.left_to_right, 1);
  EXPECT_EQ(info.scale, 80);
  // A written 0 has to stay apart from a missing count: fitToHeight="0" is kept as 0, while
  // fitToWidth is absent and becomes 1. The scale of 80 is also kept, even though the sheet is
  // fitted to pages.
  EXPECT_EQ(fit->FitHeight(), 0);  // as many pages down as it takes
  EXPECT_EQ(fit->FitWidth(), 1);
  EXPECT_TRUE(fit->FitToPage());
  EXPECT_TRUE(fit->PaperLandscape());
  EXPECT_DOUBLE_EQ(fit->left_margin, 0.25);
  EXPECT_DOUBLE_EQ(fit->bottom_margin, 1.5);
  EXPECT_DOUBLE_EQ(fit->HeaderMargin(), 0.2);
  EXPECT_DOUBLE_EQ(info.footer_margin, 0.4);
  EXPECT_EQ(fit->print_grid, 1);
  EXPECT_EQ(fit->print_headings, 0);
  EXPECT_EQ(fit->center_h, 1);

  const PageInfo& plain = read.Book()->SheetAt(1)->FilePageInfo();
  EXPECT_EQ(plain.no_printer_data, 1);
  EXPECT_EQ(plain.paper, 1);
  EXPECT_EQ(plain.fit_width, 2);
  // The value was written "OverThenDown" with a capital O. The comparison is case-sensitive, so
  // this is no known order and the flag stays 0, unlike on the first sheet.
  EXPECT_EQ(plain.left_to_right, 0);
  const _Xls_Sheet* defaults = read.Book()->SheetAt(2);
  EXPECT_TRUE(defaults->FitToPage());
  EXPECT_EQ(defaults->FitWidth(), 1);
}

// Both sheets carry the same texts and only the first sets differentFirst, so any difference
// between them comes from the switch. The index passed to HeaderStr and FooterStr is 0 for odd
// pages, 1 for the first page and 2 for even pages.
TEST(XlsxSheet, HeaderAndFooterTextsFollowTheirSwitches) {
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"First", "Same"});
  const std::string texts =
      "<oddHeader>&amp;CPage &amp;P</oddHeader><oddFooter>&amp;L_x0041_</oddFooter>"
      "<firstHeader>&amp;CCover</firstHeader><evenFooter>&amp;REven</evenFooter><evenHeader/>";
  parts["xl/worksheets/sheet1.xml"] =
      Worksheet("<sheetData/><headerFooter differentFirst=\"1\">" + texts + "</headerFooter>");
  parts["xl/worksheets/sheet2.xml"] = Worksheet("<sheetData/><headerFooter>" + texts + "</headerFooter>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  auto text = [](const _X_STRING* s) {
    return s ? std::u16string(s->Text().begin(), s->Text().end()) : std::u16string(u"<none>");
  };
  const _Xls_Sheet* first = read.Book()->SheetAt(0);
  EXPECT_EQ(text(first->HeaderStr(0)), u"&CPage &P");
  // The file has "_x0041_", the escape for the character with hexadecimal code 41, which is read
  // as "A". The "&L" in front of it is a section code and stays in the text.
  EXPECT_EQ(text(first->FooterStr(0)), u"&LA");
  EXPECT_EQ(text(first->HeaderStr(1)), u"&CCover");
  EXPECT_EQ(text(first->FooterStr(2)), u"<none>");  // odd and even pages are alike here
  EXPECT_EQ(text(first->FooterStr(1)), u"");        // the first page has no footer of its own
  const _Xls_Sheet* same = read.Book()->SheetAt(1);
  EXPECT_EQ(text(same->HeaderStr(1)), u"<none>");
  EXPECT_EQ(text(same->HeaderStr(0)), u"&CPage &P");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(XlsxSheet, TablesKeepTheirStyleAndStayNearTheCells) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"T"});
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet(
      "<sheetData><row r=\"5\"><c r=\"C5\"><v>1</v></c></row></sheetData>"
      "<tableParts count=\"2\"><tablePart r:id=\"rId1\"/><tablePart r:id=\"rId2\"/></tableParts>");
  // Targets are resolved from the folder of the sheet part, so "../tables/table1.xml" seen from
  // xl/worksheets is xl/tables/table1.xml, the key used for the part below.
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table\" "
      "Target=\"../tables/table1.xml\"/>"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table\" "
      "Target=\"../tables/table2.xml\"/></Relationships>";
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  // A whole-column table with a column count far beyond its columns.
  parts["xl/tables/table1.xml"] =
      "<table " + ns +
      " id=\"1\" displayName=\"Whole\" ref=\"A1:C1048576\"><autoFilter ref=\"A1:C9\"/>"
      "<tableColumns count=\"2000000000\"><tableColumn id=\"1\" name=\"a\"/><tableColumn id=\"2\" "
      "name=\"b\"/>"
      "<tableColumn name=\"c\"/></tableColumns><tableStyleInfo name=\"TableStyleMedium9\" "
      "showRowStripes=\"1\"/>"
      "</table>";
  parts["xl/tables/table2.xml"] = "<table " + ns +
                                  " id=\"2\" ref=\"E1:F3\" headerRowCount=\"0\"><tableStyleInfo "
                                  "name=\"TableStyleLight0\"/></table>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  ASSERT_EQ(sheet->TableCount(), 2);
  const _X_TABLE* whole = sheet->TableAt(0, 0);
  ASSERT_TRUE(whole);
  // The number 29 fits a zero-based count in which the 21 light styles come first: 21 + 9 - 1.
  // "TableStyleLight0" in the second table names no built-in style and gives -1.
  EXPECT_EQ(whole->style, 29);
  EXPECT_EQ(whole->row_stripes, 1);
  // The last cell of the sheet is in row 5, index 4, so the range ends kRowMargin rows below it
  // and not at row 1048576. The filter's own range is short and is left alone: A1:C9 ends at index
  // 8.
  EXPECT_EQ(whole->range.last_row, 4 + XlsxTablePart::kRowMargin);
  EXPECT_EQ(whole->filter.last_row, 8);
  // The size follows the three columns listed, not the declared count of two thousand million, so
  // a false count cannot cause a huge allocation. The third column has no id and gets its place,
  // 3.
  ASSERT_EQ(whole->columns.Size(), 3);
  EXPECT_EQ(whole->columns[2].id, 3);
  // The table is looked up by a cell inside it: row 2 and column 5 are F3, the far corner of
  // E1:F3, so the last row and column of a range belong to it.
  const _X_TABLE* plain = sheet->TableAt(2, 5);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->style, -1);
  EXPECT_EQ(plain->header_rows, 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A table in a built-in style paints the cells that have no format of their own: Light9 fills
// its header row with accent1; its table-border format outlines the range.
TEST(XlsxSheet, TablesPaintTheirStyleAndBorderOnTheCells) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"T"});
  parts["xl/theme/theme1.xml"] =
      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
      "<a:clrScheme name=\"t\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/>"
      "</a:lt1><a:dk2><a:srgbClr val=\"111111\"/></a:dk2><a:lt2><a:srgbClr val=\"EEEEEE\"/></a:lt2>"
      "<a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1></a:clrScheme></a:themeElements></a:theme>";
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<cellXfs count=\"1\"><xf/></cellXfs><dxfs count=\"1\"><dxf><border><left style=\"thick\">"
      "<color rgb=\"FFFF0000\"/></left></border></dxf></dxfs></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] =
      testing::Worksheet("<sheetData/><tableParts count=\"1\"><tablePart r:id=\"rId1\"/></tableParts>");
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table\" "
      "Target=\"../tables/table1.xml\"/></Relationships>";
  parts["xl/tables/table1.xml"] =
      "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"1\" ref=\"B2:C4\" "
      "tableBorderDxfId=\"0\"><tableStyleInfo name=\"TableStyleLight9\"/></table>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  int err = 0;
  _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  ASSERT_TRUE(sheet && sheet->TableAt(1, 1));
  // The sheet sets no widths or heights of its own, so the size of column A and row 1 holds for
  // all cells. Column c then starts at c * col and row r at r * row, which the pixel checks below
  // depend on.
  const int col = sheet->ColWidth(0, 0, 10000), row = sheet->RowHeight(0, 0, 10000);
  // The bitmap is 4 columns by 5 rows, the same cells as the draw area below. That leaves a ring
  // of plain cells around B2:C4, so painting outside the table would show.
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 4 * col, 5 * row, COLOR_RGB24, &err);
  dc->SetDevideDPI(600, &err);
  dc->Start();
  dc->ResetClip(0);
  dc->setIndexColor(read.Book()->ColorTable(), 0);
  SheetDrawArea area;
  area.sheet = sheet;
  area.first_row = 0, area.last_row = 4;
  area.first_col = 0, area.last_col = 3;
  Owned<_XLS_DRAW_Hcy> node = _XLS_DRAW_Hcy::New(nullptr, read.reader->XViewer(), area, &err);
  ASSERT_EQ(err, 0);
  // The test gives up its ownership here and from then on follows the chain: each DoDraw returns
  // the node to continue with, and null when drawing is finished. The guard ends the loop if the
  // chain never does.
  _DRAW_Hcy* current = node.release();
  int counter = 0;
  for (int guard = 0; current && guard < 1000; ++guard) current = current->DoDraw(dc.get(), &counter, &err);
  ASSERT_EQ(err, 0);
  // The first byte of a pixel becomes the lowest one, and the bytes lie in the order red, green,
  // blue. Expected values are therefore written back to front: 4472C4 reads as 0xC47244 and pure
  // red as 0x0000FF.
  auto at = [&](int x, int y) {
    const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return p[0] | p[1] << 8 | p[2] << 16;
  };
  EXPECT_EQ(at(col + col / 2, row + row / 2), 0xC47244);      // header B2
  EXPECT_EQ(at(2 * col + col / 2, row + row / 2), 0xC47244);  // header C2
  EXPECT_EQ(at(col + col / 2, 2 * row + row / 2), 0xFFFFFF);  // data B3: no fill
  EXPECT_EQ(at(col / 2, row + row / 2), 0xFFFFFF);            // outside the table
  // Fills are sampled in the middle of a cell, borders exactly on its edge: x = col is where
  // column B begins. At x = 2 * col, between B and C, no red may appear, since the border outlines
  // the whole table and not each cell.
  EXPECT_EQ(at(col, 3 * row + row / 2), 0x0000FF);            // B4's left: the table border
  EXPECT_NE(at(2 * col, 3 * row + row / 2), 0x0000FF);        // no line inside
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The order of the cells matters. A1 is read first, and B1 alone is as long as the whole budget,
// so B1 is cut to kShownUnits. D1 comes last and still keeps its 3000 units, which shows that the
// full length of B1 was not charged to the budget.
TEST(XlsxSheet, ACellKeepsItsWholeTextWhileTheSheetsBudgetLasts) {
  const std::string long_text(3000, 'a');
  const std::string huge_text(XlsxSheetPart::kOwnTextUnits, 'b');
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"L"});
  parts["xl/worksheets/sheet1.xml"] =
      Worksheet("<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><f>A2</f><v>" + long_text +
                "</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>" + huge_text +
                "</t></is></c><c r=\"C1\" t=\"str\"><v>short</v></c><c r=\"D1\" t=\"str\"><v>" + long_text +
                "</v></c></row></sheetData>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  struct Case {
    int col, length;
  } cases[] = {{0, 3000}, {1, XlsxSheetPart::kShownUnits}, {2, 5}, {3, 3000}};
  for (const Case& c : cases) {
    const _X_STRING* text = sheet->CellString(*sheet->FindCell(0, c.col));
    ASSERT_TRUE(text) << c.col;
    EXPECT_EQ(text->Length(), c.length) << c.col;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(XlsxSheet, SettingsOfCustomViewsAreNotTheSheets) {
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"S"});
  // A custom view carries page settings and texts of its own; the sheet's own header is written
  // as an empty tag and its footer without content, so the sheet has neither.
  parts["xl/worksheets/sheet1.xml"] = Worksheet(
      "<sheetData/><headerFooter><oddHeader/><oddFooter></oddFooter></headerFooter>"
      "<customSheetViews><customSheetView guid=\"{0}\">"
      "<pageMargins left=\"2\" right=\"2\" top=\"2\" bottom=\"2\" header=\"1\" footer=\"1\"/>"
      "<printOptions gridLines=\"1\"/><pageSetup orientation=\"landscape\" paperSize=\"8\"/>"
      "<headerFooter differentFirst=\"1\"><oddHeader>View</oddHeader><firstHeader>F</firstHeader>"
      "</headerFooter></customSheetView></customSheetViews>");
  testing::ReadXlsx read = ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  // An empty odd header gives null here, while in the test of the switches a missing first footer
  // gives an empty text. The difference is differentFirst, which this sheet sets only inside the
  // custom view.
  EXPECT_EQ(sheet->HeaderStr(0), nullptr);
  EXPECT_EQ(sheet->FooterStr(0), nullptr);
  EXPECT_EQ(sheet->HeaderStr(1), nullptr);
  // The checks ask only that the value is not the view's, without fixing what the default margin
  // or paper is.
  EXPECT_NE(sheet->left_margin, 2.0);
  EXPECT_EQ(sheet->print_grid, 0);
  EXPECT_NE(sheet->FilePageInfo().paper, 8);
  EXPECT_FALSE(sheet->PaperLandscape());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(XlsxSheet, AViewReadAfterDrawingBeganDrawsAgain) {
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"First", "Later"});
  parts["xl/worksheets/sheet1.xml"] =
      Worksheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>");
  // Its view shows gridlines and headings, which the sheet without one did not. It is long enough
  // to be read over several slices, so that its view comes well before its end.
  std::string rows;
  for (int r = 1; r <= 600; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
            std::to_string(r) + "</v></c></row>";
  parts["xl/worksheets/sheet2.xml"] = Worksheet(
      "<sheetViews><sheetView showGridLines=\"0\"/></sheetViews><sheetData>" + rows + "</sheetData>");
  // The document is opened by hand because the test has to act between two slices of reading, such
  // as when one sheet is complete and the other has not yet shown its view.
  testing::PackageBuilder builder;
  for (const auto& [path, data] : parts) builder.Add(path, data);
  testing::OpenedPackage package = testing::OpenPackage(builder.Build());
  int err = package.status;
  ASSERT_EQ(err, 0);
  Ref<_7_X_DOC> reader = _7_X_DOC::New(nullptr, package.archive.get(), &err);
  ASSERT_EQ(err, 0);
  _7_X_VIEWER* viewer = reader->XViewer();
  Ref<_DRAW_PROGRESS> job = viewer->Create_DrawProgress(&err);
  ASSERT_EQ(err, 0);
  // The viewer has to know the job before reading goes on, since it is this job that must be
  // started again when the later view arrives.
  viewer->SetViewDrawJob(job.get());
  _X_WORKBOOK* book = reader->Book();
  int steps = 0;
  // The error is cleared before each slice. The step count is shared by both reading loops, so the
  // limit of 1000 holds for the two together.
  auto step = [&] {
    err = 0;
    reader->Reading(&err);
    ++steps;
  };
  while (steps < 1000 && !(book->SheetCount() == 2 && book->SheetAt(0)->IsComplete())) step();
  for (int i = 0; i < 1000 && !viewer->IsAlignDone(); ++i) viewer->DoProgress(&err);
  ASSERT_TRUE(job->IsDoing());  // drawing has begun
  // Stopping the job makes the last check meaningful: if IsDoing is true afterwards, something
  // during the reading of the second sheet has started it again.
  job->Stop();
  while (steps < 1000 && !book->SheetAt(1)->Window()) step();
  // This confirms that the view was seen in mid-sheet, so the restart did not simply come from the
  // sheet being finished. It depends on 600 rows taking more than one slice; if slices grow, the
  // sheet must grow too.
  ASSERT_FALSE(book->SheetAt(1)->IsComplete());
  EXPECT_TRUE(job->IsDoing());
}

}  // namespace
}  // namespace zq
