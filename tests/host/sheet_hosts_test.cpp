// Workbooks through the C interface: cells whose number formats show dates draw the very text
// that the format gives (a workbook of the same texts as text cells draws the same pixels), the
// host's default date format takes over built-in format 14 at once and at open, and the text of
// a sheet's text box (and a diagram's shape) is drawn in .xls and .xlsx alike; the host's
// queries and sheet printing work on both kinds of workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "samples.h"
#include "support/compound_file_builder.h"

namespace zq::test {
namespace {

using zq::testing::BiffBody;
using zq::testing::BiffBuilder;

/// One cell of column A: its number format (a built-in id, or a code of the workbook's own),
/// its value, and the text the format makes of it.
struct DateRow {
  int format;
  std::string code;  // empty for a built-in format
  double value;
  std::string shown;
};

const std::vector<DateRow>& DateRows() {
  static const std::vector<DateRow> rows = {
      {14, "", 45000, "2023-03-15"},
      {22, "", 45000.5, "2023-03-15 12:00"},
      {164, "dddd, mmmm d", 45000, "Wednesday, March 15"},
      {165, "h:mm AM/PM", 0.75, "6:00 PM"},
      {166, "d-mmm-yy", 59, "28-Feb-00"},
  };
  return rows;
}

/// Rows with `replace` shown for format 14, as after the host changed its date format.
std::vector<DateRow> WithDefaultDate(const std::string& replace) {
  std::vector<DateRow> rows = DateRows();
  for (DateRow& row : rows)
    if (row.format == 14) row.shown = replace;
  return rows;
}

/// The rows as numbers in their formats, or (`as_text`) as the texts they show, in cells of the
/// same formats, left-aligned in a wide column.
Bytes XlsDates(const std::vector<DateRow>& rows, bool as_text) {
  BiffBuilder b;
  for (const DateRow& row : rows)
    if (!row.code.empty()) b.Global(0x041E, BiffBody().U16(row.format).Str(Wide(row.code)));
  constexpr int kFirstXf = 16;  // after the sixteen every workbook has
  for (const DateRow& row : rows)
    b.Global(0x00E0,
             BiffBody().U16(0).U16(row.format).U16(0x0001).U16(0x21).U16(0).U16(0).U16(0).U32(0).U16(0x20C0));
  const int sheet = b.AddSheet(u"Dates");
  b.Record(sheet, 0x007D, BiffBody().U16(0).U16(0).U16(30 * 256).U16(15).U16(0).U16(0));
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i), xf = kFirstXf + row;
    if (as_text) {
      b.Label(sheet, row, 0, Wide(rows[i].shown), xf);
    } else {
      b.Number(sheet, row, 0, rows[i].value, xf);
    }
  }
  return b.Build();
}

Bytes XlsxDates(const std::vector<DateRow>& rows, bool as_text) {
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Dates"});
  std::string formats, xfs = "<xf numFmtId=\"0\" fontId=\"0\"/>", cells;
  for (size_t i = 0; i < rows.size(); ++i) {
    const DateRow& row = rows[i];
    const std::string id = std::to_string(row.format), n = std::to_string(i + 1);
    if (!row.code.empty()) formats += "<numFmt numFmtId=\"" + id + "\" formatCode=\"" + row.code + "\"/>";
    xfs += "<xf numFmtId=\"" + id +
           "\" fontId=\"0\" applyNumberFormat=\"1\"><alignment horizontal=\"left\"/></xf>";
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", row.value);
    cells += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"" + n + "\"" +
             (as_text ? " t=\"inlineStr\"><is><t>" + row.shown + "</t></is>"
                      : "><v>" + std::string(value) + "</v>") +
             "</c></row>";
  }
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts>" + formats +
      "</numFmts><fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts><cellXfs>" + xfs +
      "</cellXfs></styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet(
      "<cols><col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\"/></cols><sheetData>" + cells +
      "</sheetData>");
  return Zip(parts);
}

constexpr int kZoom = 100;

/// Page 1 of a loaded document; `settings` run before the open, `after` once loading ended.
Picture PageOne(const Bytes& bytes, const std::function<void(ZqViewer*)>& settings = {},
                const std::function<void(ZqViewer*)>& after = {}) {
  OpenDocument doc(bytes, settings);
  EXPECT_EQ(doc.status(), 0);
  EXPECT_TRUE(doc.WaitLoaded());
  EXPECT_EQ(doc.LoadStatus(), 0);
  if (after) after(doc.viewer());
  Picture page = doc.Draw(1, kZoom);
  EXPECT_EQ(page.status, 0);
  return page;
}

/// Pixels that are not near white.
int Ink(const Picture& page) {
  return static_cast<int>(std::count_if(page.pixels.begin(), page.pixels.end(), [](uint32_t p) {
    return std::min({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}) < 160;
  }));
}

void SetDefaultDate(ZqViewer* viewer) {
  static const std::u16string format = u"dd/mm/yyyy";
  int status = -1;
  _SetExcelDefaultDateformat(viewer, reinterpret_cast<const uint16_t*>(format.c_str()), &status);
  EXPECT_EQ(status, 0);
}

TEST(SheetHosts, DateFormatsDrawTheTextTheyMake) {
  const struct {
    const char* what;
    Bytes (*build)(const std::vector<DateRow>&, bool);
  } kinds[] = {{"xls", &XlsDates}, {"xlsx", &XlsxDates}};
  const std::vector<DateRow> replaced = WithDefaultDate("15/03/2023");
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const Picture texts = PageOne(kind.build(DateRows(), true));
    ASSERT_GT(Ink(texts), 100);
    const Picture dates = PageOne(kind.build(DateRows(), false));
    EXPECT_TRUE(dates.pixels == texts.pixels) << "a date cell draws other text than its format makes";

    const Picture replaced_texts = PageOne(kind.build(replaced, true));
    ASSERT_FALSE(replaced_texts.pixels == texts.pixels);
    const Picture at_open = PageOne(kind.build(DateRows(), false), &SetDefaultDate);
    EXPECT_TRUE(at_open.pixels == replaced_texts.pixels) << "the host's date format set before the open";
    const Picture at_once = PageOne(kind.build(DateRows(), false), {}, &SetDefaultDate);
    EXPECT_TRUE(at_once.pixels == replaced_texts.pixels) << "the host's date format set on the open workbook";
  }
}

// ---- Queries and printing

constexpr int kLongRows = 200;

/// Sheet "Long" of many rows, with "abc" in A1 and 0.5 as a percentage in B1; sheet "Short" of
/// one row and a blank cell.
Bytes XlsTwoSheets() {
  BiffBuilder b;
  b.Global(0x00E0, BiffBody().U16(0).U16(10).U16(0x0001).U16(0x20).U16(0).U16(0).U16(0).U32(0).U16(0x20C0));
  const int long_sheet = b.AddSheet(u"Long");
  b.Label(long_sheet, 0, 0, u"abc");
  b.Number(long_sheet, 0, 1, 0.5, 16);
  for (int row = 1; row < kLongRows; ++row) b.Number(long_sheet, row, 0, row);
  const int short_sheet = b.AddSheet(u"Short");
  b.Label(short_sheet, 0, 0, u"short");
  b.Record(short_sheet, 0x0201, BiffBody().Cell(0, 1));
  return b.Build();
}

Bytes XlsxTwoSheets() {
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Long", "Short"});
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts><font><sz "
      "val=\"11\"/></font></fonts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"10\" "
      "applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
  std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>abc</t></is></c><c r=\"B1\" "
      "s=\"1\"><v>0.5</v></c></row>";
  for (int row = 2; row <= kLongRows; ++row)
    rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\"><v>" +
            std::to_string(row) + "</v></c></row>";
  parts["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet("<sheetData>" + rows + "</sheetData>");
  parts["xl/worksheets/sheet2.xml"] = zq::testing::Worksheet(
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>short</t></is></c><c r=\"B1\" "
      "s=\"1\"/></row>"
      "</sheetData>");
  return Zip(parts);
}

const struct {
  const char* what;
  Bytes (*build)();
} kTwoSheets[] = {{"xls", &XlsTwoSheets}, {"xlsx", &XlsxTwoSheets}};

TEST(SheetHosts, CellTextsAsTheHostAsksForThem) {
  for (const auto& kind : kTwoSheets) {
    SCOPED_TRACE(kind.what);
    OpenDocument doc(kind.build());
    ASSERT_TRUE(doc.WaitLoaded());
    ZqViewer* viewer = doc.viewer();
    EXPECT_EQ(_GetExcelSheetCount(viewer), 2);
    // Room for ten units: the text, zeros up to the ninth, and the tenth left alone.
    std::vector<uint16_t> text(10, 0xFFFF);
    EXPECT_EQ(_GetCellString(viewer, 0, 0, 0, text.data(), 10), 9);
    EXPECT_EQ(text, (std::vector<uint16_t>{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0xFFFF}));
    EXPECT_EQ(_GetCellString(viewer, 0, 0, 0, nullptr, 0), 3);
    // A number is its general text, whatever its format shows.
    std::fill(text.begin(), text.end(), 0);
    EXPECT_EQ(_GetCellString(viewer, 0, 1, 0, text.data(), 4), 3);
    EXPECT_EQ(text[0], '0');
    EXPECT_EQ(text[1], '.');
    EXPECT_EQ(text[2], '5');
    EXPECT_EQ(_GetCellString(viewer, 1, 0, 0, nullptr, 0), 5);
    EXPECT_EQ(_GetCellString(viewer, 2, 0, 0, nullptr, 0), -3) << "no such sheet";
    EXPECT_EQ(_GetCellString(viewer, 0, 5, 5, nullptr, 0), -4) << "no such cell";
    EXPECT_EQ(_GetCellString(viewer, 1, 1, 0, nullptr, 0), -5) << "a cell without text";
  }
}

// Printing lays the sheet out on the caller's thread, or on the loading thread while that still
// runs (it may not have ended yet when the host hears that loading has), so an accepted print is
// waited for. A refused one changes nothing: reading stays finished at once. The call's status.
int PrintSheet(ZqViewer* viewer, int sheet) {
  int status = -1;
  _ExcelSheetPrint(viewer, sheet, &status);
  if (status == 0) {
    EXPECT_TRUE(WaitFor([&] { return _IsReadingFinished(viewer) == 1; })) << "printing never ended";
  } else {
    EXPECT_EQ(_IsReadingFinished(viewer), 1) << "a refused print started a layout";
  }
  return status;
}

TEST(SheetHosts, PrintingLaysOutOneSheetInItsOwnPageSetup) {
  for (const auto& kind : kTwoSheets) {
    SCOPED_TRACE(kind.what);
    OpenDocument doc(kind.build());
    ASSERT_TRUE(doc.WaitLoaded());
    ZqViewer* viewer = doc.viewer();
    const int all = _PageCount(viewer);
    ASSERT_GE(all, 3);

    EXPECT_EQ(doc.LastCount(), all);

    // The host hears each new count, whichever thread laid the sheet out.
    EXPECT_EQ(PrintSheet(viewer, 1), 0);
    EXPECT_EQ(_PageCount(viewer), 1);
    EXPECT_TRUE(WaitFor([&] { return doc.LastCount() == 1; })) << "the host still counts " << doc.LastCount();
    EXPECT_EQ(doc.Draw(1).status, 0);
    EXPECT_EQ(PrintSheet(viewer, 2), ZQ_ERR_BAD_ARGUMENT);
    EXPECT_EQ(_PageCount(viewer), 1) << "a sheet that is not there changes nothing";
    EXPECT_EQ(PrintSheet(viewer, -1), 0);
    EXPECT_EQ(_PageCount(viewer), all);
    EXPECT_TRUE(WaitFor([&] { return doc.LastCount() == all; }))
        << "the host still counts " << doc.LastCount();

    // The host's scale holds for the sheets read after it, until a sheet is printed.
    OpenDocument scaled(kind.build(), [](ZqViewer* v) {
      int status = -1;
      _SetExcelPageScale(v, 0.5, &status);
    });
    ASSERT_TRUE(scaled.WaitLoaded());
    EXPECT_LT(_PageCount(scaled.viewer()), all);
    EXPECT_EQ(PrintSheet(scaled.viewer(), 0), 0);
    EXPECT_EQ(_PageCount(scaled.viewer()), all - 1);
  }
}

// The host's print-area option decides whether pagination keeps to a sheet's print area: it
// does by default; the option holds from the open when set before, from the next layout after.
TEST(SheetHosts, PrintAreasHoldUnlessTheHostSaysOtherwise) {
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Long"});
  parts["xl/workbook.xml"].replace(
      parts["xl/workbook.xml"].find("<definedNames/>"), 15,
      "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Long!$A$1:$A$10</definedName>"
      "</definedNames>");
  std::string rows;
  for (int row = 1; row <= kLongRows; ++row)
    rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\"><v>" +
            std::to_string(row) + "</v></c></row>";
  parts["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet("<sheetData>" + rows + "</sheetData>");
  const Bytes book = Zip(parts);
  auto print_areas = [](ZqViewer* viewer, int on) {
    int status = -1;
    _SetExcelPrintOption(viewer, on, &status);
    EXPECT_EQ(status, 0);
  };

  OpenDocument area(book);
  ASSERT_TRUE(area.WaitLoaded());
  EXPECT_EQ(_PageCount(area.viewer()), 1);
  OpenDocument whole(book, [&](ZqViewer* viewer) { print_areas(viewer, 0); });
  ASSERT_TRUE(whole.WaitLoaded());
  EXPECT_GE(_PageCount(whole.viewer()), 3);
  print_areas(whole.viewer(), 1);
  EXPECT_EQ(PrintSheet(whole.viewer(), -1), 0);
  EXPECT_EQ(_PageCount(whole.viewer()), 1);
}

// ---- Text boxes

constexpr const char* kBoxText = "Words in a box";

/// A sheet with a text box over B2:F8; without `text`, its text object is missing.
Bytes XlsTextBox(bool text) {
  constexpr int kTextBoxShape = 202, kTextId = 0x0080, kTextBoxObject = 6;
  BiffBody box;
  box.Raw(Art(0x0002 | kTextBoxShape << 4, 0xF00A, BiffBody().U32(1025).U32(0xA00)).bytes);
  box.Raw(Art(0x0003 | 1 << 4, 0xF00B, BiffBody().U16(kTextId).U32(0x10000)).bytes);
  box.Raw(
      Art(0x0000, 0xF010, BiffBody().U16(0).U16(1).U16(0).U16(1).U16(0).U16(5).U16(0).U16(7).U16(0)).bytes);
  box.Raw(Art(0x0000, 0xF011, BiffBody()).bytes);
  box.Raw(Art(0x0000, 0xF00D, BiffBody()).bytes);

  BiffBuilder b;
  const int sheet = b.AddSheet(u"Boxes");
  b.Number(sheet, 0, 0, 1);
  b.Record(sheet, 0x00EC, SheetDrawing(box));
  b.Record(sheet, 0x005D,
           BiffBody()
               .U16(0x15)
               .U16(0x12)
               .U16(kTextBoxObject)
               .U16(1)
               .U16(0x6011)
               .Raw(std::vector<uint8_t>(12, 0))
               .U32(0));
  if (text) {
    const std::string words = kBoxText;
    const int n = static_cast<int>(words.size());
    BiffBody txo;
    txo.U16(0x0212).U16(0).Raw(std::vector<uint8_t>(6, 0)).U16(n).U16(16).U32(0);
    const size_t text_at = txo.Size();
    txo.U8(0).Raw(std::vector<uint8_t>(words.begin(), words.end()));
    const size_t runs_at = txo.Size();
    txo.U16(0).U16(0).U32(0).U16(n).U16(0).U32(0);
    b.Record(sheet, 0x01B6, txo, {text_at, runs_at});
  }
  return b.Build();
}

/// Adds a theme to a workbook, as a spreadsheet program writes one.
void AddTheme(std::map<std::string, std::string>* parts) {
  std::string& rels = (*parts)["xl/_rels/workbook.xml.rels"];
  rels.insert(rels.find("</Relationships>"),
              "<Relationship Id=\"rIdTheme\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
              "relationships/theme\" Target=\"theme/theme1.xml\"/>");
  (*parts)["xl/theme/theme1.xml"] = zq::testing::kTheme;
}

Bytes XlsxTextBox(bool text) {
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Boxes"});
  AddTheme(&parts);
  const std::string body = text ? std::string("<a:p><a:r><a:t>") + kBoxText + "</a:t></a:r></a:p>" : "<a:p/>";
  AddSheetDrawing(
      &parts,
      "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"Box\"/><xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr>"
      "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2743200\" cy=\"1143000\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/><a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"
      "</xdr:spPr><xdr:txBody><a:bodyPr/>" +
          body + "</xdr:txBody></xdr:sp>",
      5, 7);
  return Zip(parts);
}

/// A diagram over B2:F8 whose one shape has the words, or none.
Bytes XlsxDiagram(bool text) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Diagram"});
  AddSheetDrawing(
      &parts,
      "<xdr:graphicFrame><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2743200\" cy=\"1143000\"/>"
      "</xdr:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "diagram\"><dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
      "r:dm=\"rIdDm\"/></a:graphicData></a:graphic></xdr:graphicFrame>",
      5, 7);
  parts["xl/drawings/_rels/drawing1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdDm\" Type=\"" +
      rel +
      "diagramData\" Target=\"../diagrams/data1.xml\"/><Relationship Id=\"rIdDd\" "
      "Type=\"http://schemas.microsoft.com/office/2007/relationships/diagramDrawing\" "
      "Target=\"../diagrams/drawing1.xml\"/></Relationships>";
  parts["xl/diagrams/data1.xml"] = "<dgm:dataModel><dsp:dataModelExt relId=\"rIdDd\"/></dgm:dataModel>";
  const std::string body = text ? std::string("<a:p><a:r><a:t>") + kBoxText + "</a:t></a:r></a:p>" : "<a:p/>";
  parts["xl/diagrams/drawing1.xml"] =
      "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dsp:spTree><dsp:nvGrpSpPr/>"
      "<dsp:grpSpPr/><dsp:sp><dsp:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2743200\" "
      "cy=\"1143000\"/></a:xfrm><a:prstGeom prst=\"rect\"/><a:ln><a:solidFill><a:srgbClr val=\"000000\"/>"
      "</a:solidFill></a:ln></dsp:spPr><dsp:txBody><a:bodyPr/>" +
      body + "</dsp:txBody></dsp:sp></dsp:spTree></dsp:drawing>";
  return Zip(parts);
}

TEST(SheetHosts, TextBoxesShowTheirText) {
  const struct {
    const char* what;
    Bytes (*build)(bool);
  } kinds[] = {{"xls", &XlsTextBox}, {"xlsx", &XlsxTextBox}, {"xlsx diagram", &XlsxDiagram}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const int empty = Ink(PageOne(kind.build(false)));
    const int filled = Ink(PageOne(kind.build(true)));
    EXPECT_GT(empty, 100) << "the box's outline";
    EXPECT_GT(filled, empty + 100) << "the box's words";
  }
}

// A shape drawn in its theme's fill style takes the colour its style reference gives.
TEST(SheetHosts, ThemeStylesTakeTheColourOfTheirReference) {
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Shapes"});
  AddTheme(&parts);
  std::string& theme = parts["xl/theme/theme1.xml"];
  const std::string fill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
  const std::string line = "<a:ln w=\"9525\">" + fill + "</a:ln>";
  theme.insert(
      theme.find("</a:themeElements>"),
      "<a:fontScheme name=\"f\"><a:majorFont><a:latin typeface=\"Arial\"/></a:majorFont><a:minorFont>"
      "<a:latin typeface=\"Arial\"/></a:minorFont></a:fontScheme><a:fmtScheme name=\"s\"><a:fillStyleLst>" +
          fill + fill + fill + "</a:fillStyleLst><a:lnStyleLst>" + line + line + line +
          "</a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle>"
          "<a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>"
          "<a:bgFillStyleLst>" +
          fill + fill + fill + "</a:bgFillStyleLst></a:fmtScheme>");
  AddSheetDrawing(
      &parts,
      "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"Box\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>"
      "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2743200\" cy=\"1143000\"/></a:xfrm><a:prstGeom "
      "prst=\"rect\"/></xdr:spPr><xdr:style><a:lnRef idx=\"1\"><a:srgbClr val=\"0000FF\"/></a:lnRef>"
      "<a:fillRef idx=\"1\"><a:srgbClr val=\"FF0000\"/></a:fillRef><a:effectRef idx=\"0\"><a:srgbClr "
      "val=\"000000\"/></a:effectRef><a:fontRef idx=\"minor\"><a:srgbClr val=\"FFFFFF\"/></a:fontRef>"
      "</xdr:style></xdr:sp>",
      5, 7);
  const Picture page = PageOne(Zip(parts));
  const auto red = std::count_if(page.pixels.begin(), page.pixels.end(), [](uint32_t p) {
    return (p & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && ((p >> 16) & 0xFF) < 60;
  });
  EXPECT_GT(red, 1000);
}

// A file whose only substream is another program's (a charting applet's, type 0x8000) has no
// sheet to show: the host hears of a damaged file.
TEST(SheetHosts, AStreamOfAnotherProgramAloneIsADamagedWorkbook) {
  std::vector<uint8_t> stream;
  auto record = [&](int id, std::vector<uint8_t> body) {
    stream.insert(stream.end(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                 static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)});
    stream.insert(stream.end(), body.begin(), body.end());
  };
  std::vector<uint8_t> bof = BiffBody().U16(0x0580).U16(0x8000).Raw(std::vector<uint8_t>(12, 0)).bytes;
  record(0x0809, bof);
  record(0x000A, {});
  zq::testing::CompoundFileBuilder cfb;
  cfb.AddStream(u"Workbook", stream);
  OpenDocument doc(cfb.Build());
  ASSERT_EQ(doc.status(), 0);
  EXPECT_TRUE(doc.WaitLoaded());
  EXPECT_EQ(doc.LoadStatus(), ZQ_ERR_CORRUPT);
}

}  // namespace
}  // namespace zq::test
