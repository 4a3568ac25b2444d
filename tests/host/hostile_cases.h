// Documents built to make the engine work hard: one long text used many times, counts that claim
// far more than the file holds, nesting far past the engine's limits, packages that inflate or lie
// about their sizes, pictures that claim 65,535 x 65,535 pixels, metafiles of a million records,
// charts of a million points, formulas nested and chained deeply. Each is small in bytes and is
// built here; the host tests assert that each ends in a page or a status, and the benchmarks time
// each one to its first page.
#pragma once

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "samples.h"
#include "support/chart_xml.h"
#include "support/deflate.h"
#include "support/metafile_builder.h"
#include "support/officeart_builder.h"

namespace zq::test::hostile {

using zq::testing::BiffBody;
using zq::testing::BiffBuilder;
using zq::testing::PackageBuilder;
using Parts = std::map<std::string, std::string>;

inline std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// ---- Pictures and metafiles ----

inline void PutBig32(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(v >> shift));
}

inline std::string PngChunk(const char* type, const std::string& data) {
  std::string chunk;
  PutBig32(&chunk, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  chunk += body;
  PutBig32(&chunk, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                               static_cast<uInt>(body.size()))));
  return chunk;
}

/// A PNG whose header claims `width` x `height` RGB pixels while its data holds one short row.
inline std::string ClaimingPng(uint32_t width, uint32_t height) {
  std::string header;
  PutBig32(&header, width);
  PutBig32(&header, height);
  header += std::string("\x08\x02\x00\x00\x00", 5);
  const std::vector<uint8_t> row(64, 0x80);
  const std::vector<uint8_t> data = zq::testing::Deflate(row, 15);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
         PngChunk("IDAT", std::string(data.begin(), data.end())) + PngChunk("IEND", "");
}

/// A 24-bit bitmap file whose header claims `width` x `height` pixels and holds a few.
inline std::string ClaimingBmp(int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  auto u16 = [&](uint32_t v) {
    zq::testing_support::OfficeArtBuilder::PutU16(out, static_cast<uint16_t>(v));
  };
  auto u32 = [&](uint32_t v) { zq::testing_support::OfficeArtBuilder::PutU32(out, v); };
  u16('B' | ('M' << 8)), u32(0x7FFFFFFF), u32(0), u32(54);
  u32(40), u32(static_cast<uint32_t>(width)), u32(static_cast<uint32_t>(height)), u16(1), u16(24);
  u32(0), u32(0), u32(2835), u32(2835), u32(0), u32(0);
  out.insert(out.end(), 48, 0x40);
  return std::string(out.begin(), out.end());
}

inline std::string Str(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

/// An EMF of `count` SaveDC records (never restored).
inline std::string EmfSaveDc(int count) {
  zq::testing::Emf emf;
  for (int i = 0; i < count; ++i) emf.Record(33, {});
  return Str(emf.Finish());
}

/// An EMF of `count` tiny line segments.
inline std::string EmfTinyLines(int count) {
  zq::testing::Emf emf;
  emf.Record(27, {0, 0});
  for (int i = 0; i < count; ++i) emf.Record(54, {i % 1000, (i / 1000) % 1000});
  return Str(emf.Finish());
}

/// A placeable WMF of `count` SaveDC records.
inline std::string WmfSaveDc(int count) {
  zq::testing::Wmf wmf(true);
  for (int i = 0; i < count; ++i) wmf.Record(0x001E, {});
  return Str(wmf.Finish());
}

// ---- Word processing (.docx) ----

inline const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
inline const char* kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

inline std::string OneRel(const std::string& id, const std::string& kind, const std::string& target) {
  return std::string("<Relationships xmlns=\"") + kRelsNs + "\"><Relationship Id=\"" + id + "\" Type=\"" +
         kRelBase + kind + "\" Target=\"" + target + "\"/></Relationships>";
}

inline Bytes Docx(const std::string& body, Parts more = {}) {
  more["word/document.xml"] = zq::testing::Document(body);
  return Zip(more);
}

/// A paragraph holding one picture (relationship rIdPic) of 3 x 3 inches.
inline std::string DocxPicture() {
  return "<w:p><w:r><w:drawing><wp:inline "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
         "<wp:extent cx=\"2743200\" cy=\"2743200\"/><wp:docPr id=\"1\" name=\"p\"/>"
         "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
         "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr "
         "id=\"1\" name=\"p\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdPic\"/>"
         "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
         "<a:ext cx=\"2743200\" cy=\"2743200\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

inline Bytes DocxWithPicture(const std::string& name, const std::string& data) {
  return Docx(DocxPicture(), {{"word/_rels/document.xml.rels", OneRel("rIdPic", "image", "media/" + name)},
                              {"word/media/" + name, data}});
}

inline std::string GraphicChart() {
  return "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
         "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"rIdChart\"/>"
         "</a:graphicData></a:graphic>";
}

inline Bytes DocxWithChart(const std::string& chart) {
  const std::string body =
      "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\"><wp:extent cx=\"3657600\" cy=\"2743200\"/>" +
      GraphicChart() + "</wp:inline></w:drawing></w:r></w:p>";
  return Docx(body, {{"word/_rels/document.xml.rels", OneRel("rIdChart", "chart", "charts/chart1.xml")},
                     {"word/charts/chart1.xml", chart}});
}

/// A column chart part that claims `claimed` points and holds three, the last at index `claimed - 1`.
inline std::string ClaimingChartPart(int claimed) {
  return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart>"
         "<c:plotArea><c:barChart><c:barDir val=\"col\"/><c:ser><c:idx val=\"0\"/><c:cat><c:strLit>"
         "<c:ptCount val=\"" +
         std::to_string(claimed) + "\"/><c:pt idx=\"" + std::to_string(claimed - 1) +
         "\"><c:v>z</c:v></c:pt></c:strLit></c:cat><c:val><c:numLit><c:ptCount val=\"" +
         std::to_string(claimed) +
         "\"/><c:pt idx=\"0\"><c:v>3</c:v></c:pt><c:pt idx=\"1\"><c:v>5</c:v></c:pt><c:pt idx=\"" +
         std::to_string(claimed - 1) +
         "\"><c:v>4</c:v></c:pt></c:numLit></c:val></c:ser><c:axId val=\"1\"/><c:axId val=\"2\"/>"
         "</c:barChart><c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx><c:axId val=\"2\"/></c:valAx>"
         "</c:plotArea></c:chart></c:chartSpace>";
}

inline Bytes DocxLongWords() {
  // One paragraph of a single 1 MB word, then 200 paragraphs of the same 20 KB word.
  const std::string word(20000, 'w');
  return Docx(zq::testing::Para(std::string(1 << 20, 'q')) + Repeat(zq::testing::Para(word), 200));
}

inline Bytes DocxNestedElements() {
  constexpr int kDepth = 200000;
  return Docx(Repeat("<w:sdt><w:sdtContent>", kDepth) + zq::testing::Para("deep") +
              Repeat("</w:sdtContent></w:sdt>", kDepth));
}

inline Bytes DocxNestedTables() {
  constexpr int kDepth = 5000;
  return Docx(Repeat("<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>", kDepth) +
              zq::testing::Para("cell") + Repeat("</w:tc></w:tr></w:tbl><w:p/>", kDepth));
}

inline Bytes DocxNestedFields() {
  constexpr int kDepth = 20000;
  const std::string begin =
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>IF 1 = 1 </w:instrText></w:r>";
  return Docx("<w:p>" + Repeat(begin, kDepth) + "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
              "<w:r><w:t>x</w:t></w:r>" + Repeat("<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>", kDepth) +
              "</w:p>");
}

inline Bytes DocxClaimedCounts() {
  // A cell spanning a million grid columns, a million text columns and a table of few rows that
  // claim enormous heights and widths.
  return Docx(
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:trPr><w:trHeight "
      "w:val=\"2147483647\"/></w:trPr><w:tc><w:tcPr><w:gridSpan w:val=\"1000000\"/><w:tcW "
      "w:w=\"2147483647\"/>"
      "</w:tcPr><w:p/></w:tc></w:tr></w:tbl>" +
      zq::testing::Para("after") +
      "<w:sectPr><w:cols w:num=\"1000000\" w:space=\"1\"/><w:pgSz w:w=\"2147483647\" w:h=\"2147483647\"/>"
      "</w:sectPr>");
}

inline Bytes DocxInflating() {
  // The main part inflates from a few kilobytes to 40 MB of white space before its one paragraph.
  return Docx(std::string(40 << 20, ' ') + zq::testing::Para("after"));
}

inline Bytes DocxDeclaredSize(int64_t declared) {
  PackageBuilder builder;
  PackageBuilder::Entry entry;
  entry.path = "word/document.xml";
  entry.data = zq::testing::Document(Repeat(zq::testing::Para("lying sizes"), 2000));
  entry.declared_size = declared;
  builder.Add(entry);
  return builder.Build();
}

// ---- Workbooks (.xlsx) ----

inline Bytes Xlsx(const std::string& sheet_inner, Parts more = {}) {
  zq::testing::AddWorkbook(&more, {"Data"});
  more["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet(sheet_inner);
  return Zip(more);
}

inline Bytes XlsxSharedLongString() {
  // 12,000 cells showing one shared string of 1 MB.
  std::string rows;
  for (int r = 1; r <= 1200; ++r) {
    rows += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < 10; ++c)
      rows += std::string("<c r=\"") + char('A' + c) + std::to_string(r) + "\" t=\"s\"><v>0</v></c>";
    rows += "</row>";
  }
  const std::string sst = std::string("<sst ") + zq::testing::kSheetNs +
                          " count=\"12000\" uniqueCount=\"1\"><si><t>" + std::string(1 << 20, 's') +
                          "</t></si></sst>";
  Parts book;
  zq::testing::AddWorkbook(&book, {"Data"});
  std::string& rels = book["xl/_rels/workbook.xml.rels"];
  rels.insert(rels.rfind("</Relationships>"), std::string("<Relationship Id=\"rIdS\" Type=\"") + kRelBase +
                                                  "sharedStrings\" Target=\"sharedStrings.xml\"/>");
  book["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet("<sheetData>" + rows + "</sheetData>");
  book["xl/sharedStrings.xml"] = sst;
  return Zip(book);
}

inline Bytes XlsxLastCells() {
  // Cells at the last row and column, a dimension of the whole sheet, and columns wide and many.
  return Xlsx(
      "<dimension ref=\"A1:XFD1048576\"/><cols><col min=\"1\" max=\"16384\" width=\"255\" "
      "customWidth=\"1\"/></cols><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
      "<row r=\"1048576\" ht=\"409\" customHeight=\"1\"><c r=\"XFD1048576\"><v>2</v></c></row>"
      "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"B2:XFD1048575\"/></mergeCells>");
}

inline Bytes XlsxNestedElements() {
  constexpr int kDepth = 200000;
  return Xlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>" +
              Repeat("<extLst><ext>", kDepth) + Repeat("</ext></extLst>", kDepth));
}

inline Bytes XlsxFormulaChain() {
  // A1 = A2 + 1, A2 = A3 + 1, ... none with a stored result.
  constexpr int kRows = 20000;
  std::string rows;
  for (int r = 1; r <= kRows; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><f>A" + std::to_string(r + 1) + "+1</f></c></row>";
  }
  return Xlsx("<sheetData>" + rows + "</sheetData>");
}

inline Bytes XlsxFormulaNested() {
  constexpr int kDepth = 20000;
  const std::string parens = Repeat("(", kDepth) + "1" + Repeat(")", kDepth);
  const std::string ifs = Repeat("IF(1,", kDepth) + "2" + Repeat(",0)", kDepth);
  const std::string calls = Repeat("SUM(", kDepth) + "3" + Repeat(")", kDepth);
  return Xlsx("<sheetData><row r=\"1\"><c r=\"A1\"><f>" + parens + "</f></c><c r=\"B1\"><f>" + ifs +
              "</f></c><c r=\"C1\"><f>" + calls + "</f></c></row></sheetData>");
}

inline Bytes XlsxClaimedStrings() {
  Parts book;
  zq::testing::AddWorkbook(&book, {"Data"});
  std::string& rels = book["xl/_rels/workbook.xml.rels"];
  rels.insert(rels.rfind("</Relationships>"), std::string("<Relationship Id=\"rIdS\" Type=\"") + kRelBase +
                                                  "sharedStrings\" Target=\"sharedStrings.xml\"/>");
  book["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet(
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>2147483647</v></c>"
      "</row></sheetData>");
  book["xl/sharedStrings.xml"] = std::string("<sst ") + zq::testing::kSheetNs +
                                 " count=\"2147483647\" uniqueCount=\"2147483647\"><si><t>one</t></si></sst>";
  return Zip(book);
}

inline Bytes XlsxWithChart(const std::string& chart) {
  Parts parts;
  zq::testing::AddWorkbook(&parts, {"Data"});
  AddSheetDrawing(&parts,
                  "<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"c\"/>"
                  "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/>"
                  "<a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>" +
                      GraphicChart() + "</xdr:graphicFrame>",
                  8, 16);
  parts["xl/drawings/_rels/drawing1.xml.rels"] = OneRel("rIdChart", "chart", "../charts/chart1.xml");
  parts["xl/charts/chart1.xml"] = chart;
  return Zip(parts);
}

// ---- Presentations (.pptx) ----

inline Bytes Pptx(const std::string& tree, Parts more = {}, const std::string& slide_rels = "") {
  zq::testing::DeckParts deck;
  deck.slides.push_back(zq::testing::Page("sld", tree));
  Parts parts = zq::testing::Parts(deck);
  if (!slide_rels.empty())
    parts["ppt/slides/_rels/slide1.xml.rels"] =
        std::string("<Relationships xmlns=\"") + kRelsNs + "\"><Relationship Id=\"rId1\" Type=\"" + kRelBase +
        "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>" + slide_rels + "</Relationships>";
  for (auto& [path, data] : more) parts[path] = data;
  return Zip(parts);
}

inline Bytes PptxWithPicture(const std::string& name, const std::string& data) {
  const std::string pic =
      "<p:pic><p:nvPicPr><p:cNvPr id=\"4\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>"
      "<a:blip r:embed=\"rIdPic\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm>"
      "<a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"4572000\" cy=\"4572000\"/></a:xfrm><a:prstGeom "
      "prst=\"rect\"/></p:spPr></p:pic>";
  return Pptx(pic, {{"ppt/media/" + name, data}},
              std::string("<Relationship Id=\"rIdPic\" Type=\"") + kRelBase + "image\" Target=\"../media/" +
                  name + "\"/>");
}

inline Bytes PptxWithChart(const std::string& chart) {
  return Pptx(zq::testing::GraphicFrame(GraphicChart(), 914400, 914400, 6096000, 4572000),
              {{"ppt/charts/chart1.xml", chart}},
              std::string("<Relationship Id=\"rIdChart\" Type=\"") + kRelBase +
                  "chart\" Target=\"../charts/chart1.xml\"/>");
}

inline Bytes PptxLongRuns() {
  // 100 text boxes, each showing the same 100 KB run.
  const std::string run = "<a:p><a:r><a:t>" + std::string(100000, 'r') + "</a:t></a:r></a:p>";
  return Pptx(Repeat(zq::testing::Shape("", run, 914400, 914400, 6096000, 1828800), 100));
}

inline Bytes PptxNestedGroups() {
  constexpr int kDepth = 5000;
  const std::string open =
      "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>"
      "<a:xfrm><a:off x=\"10\" y=\"10\"/><a:ext cx=\"9000000\" cy=\"6000000\"/><a:chOff x=\"0\" y=\"0\"/>"
      "<a:chExt cx=\"9000000\" cy=\"6000000\"/></a:xfrm></p:grpSpPr>";
  return Pptx(Repeat(open, kDepth) +
              zq::testing::Shape("", "<a:p><a:r><a:t>deep</a:t></a:r></a:p>", 0, 0, 914400, 914400) +
              Repeat("</p:grpSp>", kDepth));
}

inline Bytes PptxNestedElements() {
  constexpr int kDepth = 200000;
  return Pptx(zq::testing::Shape("", "<a:p>" + Repeat("<a:r><a:rPr>", kDepth) +
                                         Repeat("</a:rPr></a:r>", kDepth) + "<a:r><a:t>x</a:t></a:r></a:p>"));
}

inline Bytes PptxClaimedSizes() {
  // A slide of the largest size, a shape at the far corner, and a text box whose run claims
  // enormous letters and spacing.
  zq::testing::DeckParts deck;
  deck.presentation_extra = "<p:sldSz cx=\"2147483647\" cy=\"2147483647\"/>";
  deck.slides.push_back(zq::testing::Page(
      "sld",
      zq::testing::Shape("", "<a:p><a:r><a:rPr sz=\"400000\" spc=\"2147483647\"/><a:t>big</a:t></a:r></a:p>",
                         2147483647, -2147483648LL, 2147483647, 2147483647)));
  return Zip(zq::testing::Parts(deck));
}

// ---- Binary word processing (.doc) ----

inline Bytes DocLongParagraph() {
  zq::testing::DocBuilder doc;
  doc.Para(std::u16string(1 << 19, u'd') + u"\r");
  for (int i = 0; i < 100; ++i) doc.Para(std::u16string(10000, u'e') + u"\r");
  return doc.Build();
}

inline Bytes DocNestedFields() {
  constexpr int kDepth = 20000;
  zq::testing::DocBuilder doc;
  doc.Para(std::u16string(kDepth, u'\x13') + u"IF 1 = 1 \x14x" + std::u16string(kDepth, u'\x15') + u"\r");
  return doc.Build();
}

inline Bytes DocNestedTables() {
  using zq::testing::Sprm32;
  using zq::testing::Sprm8;
  zq::testing::DocBuilder doc;
  const Bytes deep = zq::testing::Concat({Sprm8(0x2416, 1), Sprm32(0x6649, 100000)});
  const Bytes end =
      zq::testing::Concat({Sprm8(0x2416, 1), Sprm32(0x6649, 100000), Sprm8(0x244B, 1), Sprm8(0x244C, 1)});
  for (int i = 0; i < 50; ++i) doc.Para(u"cell\x07", deep);
  doc.Para(u"\x07", end).Para(u"after\r");
  return doc.Build();
}

// ---- Binary workbooks (.xls) ----

/// A shared-string table of one string of `length` one-byte characters, split into CONTINUE
/// records as writers split it (each continuation starts with the string's option byte).
inline void AddLongSharedString(BiffBuilder* book, int length, uint32_t claimed_count) {
  BiffBody body;
  body.U32(claimed_count).U32(1).U16(static_cast<uint32_t>(length)).U8(0);
  std::vector<size_t> breaks;
  constexpr size_t kRecord = 8224;
  size_t room = kRecord - body.Size();
  int left = length;
  while (left > 0) {
    const int n = std::min<int>(left, static_cast<int>(room));
    body.bytes.insert(body.bytes.end(), static_cast<size_t>(n), 'x');
    left -= n;
    if (left > 0) {
      breaks.push_back(body.Size());
      body.U8(0);
      room = kRecord - 1;
    }
  }
  book->Global(0x00FC, body, breaks);
}

inline Bytes XlsSharedLongString() {
  BiffBuilder book;
  AddLongSharedString(&book, 65535, 12000);
  const int sheet = book.AddSheet(u"Data");
  for (int r = 0; r < 1200; ++r)
    for (int c = 0; c < 10; ++c) book.LabelSst(sheet, r, c, 0);
  return book.Build();
}

inline Bytes XlsClaimedCounts() {
  BiffBuilder book;
  AddLongSharedString(&book, 10, 0x7FFFFFFF);
  const int sheet = book.AddSheet(u"Data");
  // DIMENSIONS of the whole sheet, a default row height and column widths at their extremes,
  // a cell at the last row and column, one that names a string past the table, and a merged
  // range of nearly the whole sheet.
  book.Record(sheet, 0x0200, BiffBody().U32(0).U32(65536).U16(0).U16(256).U16(0));
  book.Record(sheet, 0x007D, BiffBody().U16(0).U16(255).U16(0xFFFF).U16(15).U16(0).U16(0));
  book.Number(sheet, 0, 0, 1);
  book.Number(sheet, 65535, 255, 2);
  book.LabelSst(sheet, 1, 1, 0x7FFFFFFF);
  book.Record(sheet, 0x00E5, BiffBody().U16(1).U16(1).U16(65534).U16(1).U16(255));
  return book.Build();
}

inline Bytes XlsTinyRows() {
  // Rows of one point and columns of one character, printed at 10 % with gridlines: a row
  // counts nothing at the page's scale, so a page would take every row of the sheet and each of
  // its 256 columns.
  BiffBuilder book;
  const int sheet = book.AddSheet(u"Data");
  book.Record(sheet, 0x002B, BiffBody().U16(1));
  book.Record(sheet, 0x0225, BiffBody().U16(0).U16(20));
  book.Record(sheet, 0x007D, BiffBody().U16(0).U16(255).U16(256).U16(15).U16(0).U16(0));
  book.Record(
      sheet, 0x00A1,
      BiffBody().U16(9).U16(10).U16(1).U16(1).U16(1).U16(0).U16(600).U16(600).F64(0.5).F64(0.5).U16(1));
  book.Number(sheet, 0, 255, 1);
  book.Number(sheet, 65535, 255, 2);
  return book.Build();
}

inline Bytes XlsClaimedMerges() {
  // A merged-cell record that claims 65,535 ranges and holds one.
  BiffBuilder book;
  const int sheet = book.AddSheet(u"Data");
  book.Number(sheet, 0, 0, 1);
  book.Record(sheet, 0x00E5, BiffBody().U16(0xFFFF).U16(1).U16(2).U16(1).U16(2));
  return book.Build();
}

inline Bytes XlsFormulaChain() {
  // A1 = A2 + 1, A2 = A3 + 1, ...; each FORMULA record asks to be calculated.
  BiffBuilder book;
  const int sheet = book.AddSheet(u"Data");
  constexpr int kRows = 20000;
  for (int r = 0; r < kRows; ++r) {
    BiffBody f;
    f.Cell(r, 0).U32(0).U32(0xFFFF0000).U16(0x0002).U32(0).U16(9);
    f.U8(0x24).U16(static_cast<uint32_t>(r + 1)).U16(0xC000).U8(0x1E).U16(1).U8(0x03);
    book.Record(sheet, 0x0006, f);
  }
  return book.Build();
}

inline Bytes XlsHugeFont() {
  // A font of 0xFFFF twips (3,277 points) for a few cells of text: each letter is far taller
  // than any page, and each page shows only a slice of it.
  BiffBuilder book;
  BiffBody font;
  font.U16(0xFFFF).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0).Str(u"Arial", 1);
  book.Global(0x0031, font);  // font 5
  book.Global(0x00E0, BiffBody().U16(5).U16(0).U16(0x0001).U16(0x20).U16(0).U16(0).U16(0).U32(0).U16(0x20C0));
  const int sheet = book.AddSheet(u"Data");
  for (int r = 0; r < 4; ++r) {
    // Rows of 200 points, so the page shows a slice of each letter.
    book.Record(sheet, 0x0208, BiffBody().U16(r).U16(0).U16(4).U16(4000).U16(0).U16(0).U16(0x40).U16(15));
    for (int c = 0; c < 4; ++c) book.Label(sheet, r, c, u"Wide letters", 16);
  }
  return book.Build();
}

inline Bytes XlsNestedSubstreams() {
  BiffBuilder book;
  const int sheet = book.AddSheet(u"Data");
  book.Number(sheet, 0, 0, 1);
  BiffBody bof;
  bof.U16(0x0600).U16(0x0020).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
  for (int i = 0; i < 10000; ++i) book.Record(sheet, 0x0809, bof);
  return book.Build();
}

// ---- Binary presentations (.ppt) ----

/// Adds a master whose colour scheme sets text black on white, as every written master has one;
/// its slide id.
inline int PptMaster(zq::testing_support::PptBuilder* deck) {
  using zq::testing_support::OfficeArtBuilder;
  const int master = deck->AddMaster();
  deck->Last().records.push_back(zq::testing_support::PptRecord(
      2032, OfficeArtBuilder::Ints({0xFFFFFF, 0, 0x808080, 0, 0xFF, 0xFF00, 0xFF0000, 0x00FFFF}), 1));
  return master;
}

inline Bytes PptLongText() {
  // One text of 256 K characters in the slide's text list, shown by 50 text boxes that each
  // refer to it.
  using zq::testing_support::OfficeArtBuilder;
  zq::testing_support::PptBuilder deck;
  const int master = PptMaster(&deck);
  OfficeArtBuilder drawing;
  zq::testing_support::BeginTextShape(drawing);
  drawing.Begin(0xF00D).Atom(3998, 0, OfficeArtBuilder::Ints({0})).End().End();
  for (int i = 1; i < 50; ++i) {
    const uint8_t top = static_cast<uint8_t>(48 + 4 * i);
    drawing.Begin(0xF004)
        .Shape(202, 1025 + i, 0xA00)
        .Atom(0xF010, 0, {48, 0, top, 0, 0x10, 0x02, 0x20, 0x01});
    drawing.Begin(0xF00D).Atom(3998, 0, OfficeArtBuilder::Ints({0})).End().End();
  }
  drawing.End().End();
  deck.AddSlide(master, drawing.Bytes(), {std::string(1 << 18, 't')});
  return deck.Build();
}

inline Bytes PptNestedContainers() {
  using zq::testing_support::OfficeArtBuilder;
  zq::testing_support::PptBuilder deck;
  const int master = PptMaster(&deck);
  OfficeArtBuilder drawing;
  drawing.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({2, 1026}));
  drawing.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  constexpr int kDepth = 20000;
  for (int i = 0; i < kDepth; ++i)
    drawing.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 100, 100).Shape(0, 1025, 0x5).End();
  for (int i = 0; i < kDepth; ++i) drawing.End();
  drawing.End().End();
  deck.AddSlide(master, drawing.Bytes());
  return deck.Build();
}

/// A deck whose one slide shows a text atom claiming 2 GB (`in_text`), or whose document holds
/// a slide list claiming 2 GB; the containers around either are closed as written.
inline Bytes PptClaimedLength(bool in_text) {
  using zq::testing_support::OfficeArtBuilder;
  zq::testing_support::PptBuilder deck;
  const int master = PptMaster(&deck);
  OfficeArtBuilder drawing;
  zq::testing_support::BeginTextShape(drawing);
  if (in_text) {
    drawing.Begin(0xF00D).RawHeader(4000, 0, 0x7FFFFFF0, OfficeArtBuilder::Utf16("short", false)).End();
  } else {
    drawing.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16("short", false)).End();
    Bytes list = zq::testing_support::PptRecord(0x0FF0, Bytes(16, 0), 0, 0xF);
    for (int i = 0; i < 4; ++i) list[4 + i] = static_cast<uint8_t>(0x7FFFFFFF >> (8 * i));
    deck.document_records.push_back(list);
  }
  drawing.End().End().End();
  deck.AddSlide(master, drawing.Bytes());
  return deck.Build();
}

// ---- HWP ----

inline Bytes Hwp(const Bytes& section) {
  zq::testing::HwpDocInfoBuilder info;
  info.CharShape(1000, 0).ParaShape(1 << 2, 0, 0);
  zq::testing::HwpFileBuilder file;
  file.DocInfo(info.Build()).Section(section);
  return file.Build();
}

inline Bytes HwpLongParagraphs() {
  Bytes section;
  constexpr int kCount = 200;
  const std::u16string text(20000, u'h');
  for (int i = 0; i < kCount; ++i) {
    zq::testing::HwpParaBuilder para(text);
    para.Shape(0, 0).Last(i == kCount - 1);
    const Bytes built = para.Build();
    section.insert(section.end(), built.begin(), built.end());
  }
  return Hwp(section);
}

inline Bytes HwpClaimedCounts() {
  zq::testing::HwpParaBuilder para(u"few");
  para.Shape(0, 0).Count(0x7FFFFFFF).ShapeCount(0xFFFF).Lines(0xFFFF);
  return Hwp(para.Build());
}

inline Bytes HwpNestedNotes() {
  // Footnotes inside footnotes, far deeper than lists may nest (levels have ten bits).
  constexpr int kDepth = 500;
  zq::testing::HwpFields note, list;
  note.U16(1).Zeros(10);
  list.U32(1).U32(0);
  Bytes inner = zq::testing::HwpParaBuilder(u"deep").Build(0);
  for (int i = 0; i < kDepth; ++i) {
    zq::testing::HwpParaBuilder para(u"n");
    const Bytes nested =
        zq::testing::HwpShiftLevel(zq::testing::Join({zq::testing::HwpRecord(72, 0, list.bytes), inner}), 2);
    para.Control("fn  ", note.bytes, nested, 17);
    inner = para.Build(0);
  }
  return Hwp(inner);
}

// ---- PDF and text ----

inline Bytes Pdf(const std::string& content) {
  const std::string pdf = zq::testing::BuildPdf({{300, 300, content}});
  return Bytes(pdf.begin(), pdf.end());
}

inline Bytes PdfClaimedCounts() {
  std::string pdf = zq::testing::BuildPdf({{300, 300, zq::testing::TextAt(20, 40, "few")}});
  auto swap = [&](const std::string& from, const std::string& to) {
    const size_t at = pdf.find(from);
    if (at != std::string::npos) pdf.replace(at, from.size(), to);
  };
  // Same lengths, so that the cross-reference offsets stay right.
  swap("/Count 1 ", "/Count 99999999 ");
  swap("/Size 6 ", "/Size 99999999 ");
  swap("[0 0 300 300]", "[0 0 3e38 3e38]");
  return Bytes(pdf.begin(), pdf.end());
}

/// An XPS page of one line of glyphs, in the font of the package, whose glyph indices hold a
/// character that the glyph reader cannot step over: it adds glyphs until memory runs out.
inline Bytes XpsEndlessIndices() {
  std::ifstream font_file(kSampleFont, std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(font_file)), std::istreambuf_iterator<char>());
  const std::string ns = " xmlns=\"http://schemas.microsoft.com/xps/2005/06\"";
  auto type = [](const std::string& extension, const std::string& content) {
    return "<Default Extension=\"" + extension + "\" ContentType=\"application/" + content + "\"/>";
  };
  const std::string types = type("rels", "vnd.openxmlformats-package.relationships+xml") +
                            type("fdseq", "vnd.ms-package.xps-fixeddocumentsequence+xml") +
                            type("fdoc", "vnd.ms-package.xps-fixeddocument+xml") +
                            type("fpage", "vnd.ms-package.xps-fixedpage+xml") +
                            type("ttf", "vnd.ms-opentype");
  // After two glyphs, U+7FFF where a glyph index or a separator belongs.
  const std::string glyphs =
      "<Glyphs Fill=\"#FF000000\" FontUri=\"/font.ttf\" FontRenderingEmSize=\"12\" OriginX=\"10\" "
      "OriginY=\"40\" UnicodeString=\"Different\" Indices=\",61;,23;\xE7\xBF\xBF"
      "52;\"/>";
  return Zip({
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" + types + "</Types>"},
      {"_rels/.rels",
       std::string("<Relationships xmlns=\"") + kRelsNs +
           "\"><Relationship Id=\"R0\" Target=\"/FixedDocSeq.fdseq\" "
           "Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\"/></Relationships>"},
      {"FixedDocSeq.fdseq", "<FixedDocumentSequence" + ns + "><DocumentReference Source=\"/Doc.fdoc\"/>" +
                                "</FixedDocumentSequence>"},
      {"Doc.fdoc", "<FixedDocument" + ns + "><PageContent Source=\"/1.fpage\"/></FixedDocument>"},
      {"1.fpage", "<FixedPage" + ns + " Width=\"300\" Height=\"300\">" + glyphs + "</FixedPage>"},
      {"font.ttf", font},
  });
}

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ---- Running a case ----

/// What one open of a hostile document reached: its statuses, and its first page drawn as soon
/// as it was laid out (loading may still run then; closing stops it). Opened `to_end`, loading is
/// then awaited and page 1 drawn again, so that what is decoded late (pictures, metafiles) is
/// drawn too.
struct Outcome {
  int open = -1, load = 0;
  bool first_page = false;  // page 1 was laid out before loading ended or was given up on
  bool finished = false;    // loading had ended when the page was drawn
  int draw = 0;             // the status of drawing page 1, when it was
  bool ended = false;       // to the end: loading ended
  int end_load = 0;         // to the end: the status loading ended with
  int end_draw = 0;         // to the end: the status of drawing page 1 again, when there is one
  int end_marks = 0;        // to the end: the pixels of page 1 that are not white
};

/// The pixels of `picture` that differ from white paper.
inline int MarkedPixels(const Picture& picture) {
  int n = 0;
  for (uint32_t p : picture.pixels)
    if ((p & 0xFFFFFF) != 0xFFFFFF) ++n;
  return n;
}

inline Outcome OpenToFirstPage(const Bytes& bytes, bool to_end = false, const char* file_name = nullptr) {
  Outcome out;
  OpenDocument doc(bytes, {}, file_name);
  out.open = doc.status();
  if (out.open) return out;
  WaitFor([&] { return doc.Finished() || _PageCount(doc.viewer()) >= 1; });
  out.first_page = _PageCount(doc.viewer()) >= 1;
  out.finished = doc.Finished();
  out.load = doc.LoadStatus();
  if (out.first_page) out.draw = doc.Draw(1).status;
  if (!to_end) return out;
  out.ended = doc.WaitLoaded();
  out.end_load = doc.LoadStatus();
  if (_PageCount(doc.viewer()) >= 1) {
    const Picture picture = doc.Draw(1);
    out.end_draw = picture.status;
    out.end_marks = MarkedPixels(picture);
  }
  return out;
}

// ---- The table ----

/// What page 1 of a case shows once loading has ended and it is drawn again.
enum class Shows {
  kMarks,    // its content draws: some pixels are not white
  kNothing,  // nothing lands on it, or a status says why (the case's comment in the table)
};

struct Case {
  const char* name;
  Bytes (*build)();
  Shows shows = Shows::kMarks;
  /// False for a case whose time is measured but not yet held by the host tests.
  bool asserted = true;
  /// Opened from a file of this name rather than from memory, for a format known by its ending.
  const char* file_name = nullptr;
};

inline const Case kCases[] = {
    // One long text used many times.
    {"txt one line of 4 MB", [] { return Text(std::string(4 << 20, 'a')); }},
    {"txt two million short lines", [] { return Text(Repeat("a\n", 2000000)); }},
    // The glyph reader of the PDF engine's XPS side fills the budget: status 4, nothing drawn.
    {"xps glyph indices that never end", &XpsEndlessIndices, Shows::kNothing, true, "endless.xps"},
    {"pdf string of 128 KB",
     [] { return Pdf("BT /F1 12 Tf 10 10 Td (" + std::string(1 << 17, 'p') + ") Tj ET"); }},
    {"doc paragraphs of 512 K and 10 K characters", &DocLongParagraph},
    {"docx words of 1 MB and 20 KB", &DocxLongWords},
    {"xls 12,000 cells share a 64 K string", &XlsSharedLongString},
    {"xlsx 12,000 cells share a 1 MB string", &XlsxSharedLongString},
    {"ppt 50 text boxes show one text of 256 K characters", &PptLongText},
    {"pptx 100 text boxes of one 100 KB run", &PptxLongRuns},
    {"hwp 200 paragraphs of 20 K characters", &HwpLongParagraphs},
    // Counts that claim far more than the file holds.
    {"pdf claims 99,999,999 pages and objects", &PdfClaimedCounts},
    {"docx claims a million columns and spans", &DocxClaimedCounts},
    // Columns as wide as can be push the numbers off page 1.
    {"xls claims the whole sheet and 2^31 strings", &XlsClaimedCounts, Shows::kNothing},
    // The record is short: status 256.
    {"xls 65,536 rows of one point at 10 %", &XlsTinyRows},
    {"xls merged cells claim 65,535 ranges", &XlsClaimedMerges, Shows::kNothing},
    // Columns as wide as can be push the numbers off page 1.
    {"xlsx cells at the last row and column", &XlsxLastCells, Shows::kNothing},
    {"xlsx claims 2^31 shared strings", &XlsxClaimedStrings},
    // The slide's text box is damaged: status 256.
    {"ppt text atom claims 2 GB", [] { return PptClaimedLength(true); }, Shows::kNothing},
    // The document container is damaged: status 256, no page.
    {"ppt slide list claims 2 GB", [] { return PptClaimedLength(false); }, Shows::kNothing},
    // The one shape lies at the far corner of the slide.
    {"pptx claims the largest slide and letters", &PptxClaimedSizes, Shows::kNothing},
    {"hwp paragraph claims 2^31 characters", &HwpClaimedCounts},
    {"docx chart claims a million points", [] { return DocxWithChart(ClaimingChartPart(1000000)); }},
    // Nesting far past the limits.
    {"pdf arrays nested 100,000 deep", [] { return Pdf(Repeat("[", 100000) + Repeat("]", 100000)); }},
    {"pdf 200,000 saved states", [] { return Pdf(Repeat("q ", 200000) + "0 0 10 10 re f"); }},
    {"doc fields nested 20,000 deep", &DocNestedFields},
    {"doc tables claim 100,000 levels", &DocNestedTables},
    // Too deep: status 256, no page.
    {"docx elements nested 200,000 deep", &DocxNestedElements, Shows::kNothing},
    // Too deep: status 256, no page.
    {"docx tables in cells 5,000 deep", &DocxNestedTables, Shows::kNothing},
    // The outer fields keep no result to show.
    {"docx fields nested 20,000 deep", &DocxNestedFields, Shows::kNothing},
    {"xls substreams nested 10,000 deep", &XlsNestedSubstreams},
    {"xls a font of 3,277 points", &XlsHugeFont},
    {"xlsx elements nested 200,000 deep", &XlsxNestedElements},
    // Too deep: status 256.
    {"ppt OfficeArt groups nested 20,000 deep", &PptNestedContainers, Shows::kNothing},
    // Too deep: status 256.
    {"pptx groups nested 5,000 deep", &PptxNestedGroups, Shows::kNothing},
    // Too deep: status 256.
    {"pptx run elements nested 200,000 deep", &PptxNestedElements, Shows::kNothing},
    // Too deep: status 256.
    {"hwp footnotes nested 500 deep", &HwpNestedNotes, Shows::kNothing},
    // Packages that inflate or lie about their sizes.
    {"docx part inflates to 40 MB", &DocxInflating},
    {"docx part declares 4 GB", [] { return DocxDeclaredSize(0xFFFFFFFFll); }},
    // The part is cut short: status 256, no page.
    {"docx part declares 10 bytes", [] { return DocxDeclaredSize(10); }, Shows::kNothing},
    // Pictures that claim 65,535 x 65,535 pixels.
    {"docx PNG of 65,535 x 65,535", [] { return DocxWithPicture("a.png", ClaimingPng(65535, 65535)); }},
    {"pptx PNG of 65,535 x 65,535", [] { return PptxWithPicture("a.png", ClaimingPng(65535, 65535)); }},
    {"pptx BMP of 65,535 x 65,535", [] { return PptxWithPicture("a.bmp", ClaimingBmp(65535, 65535)); }},
    // Metafiles that save a million states or draw a million tiny records.
    {"docx EMF of a million SaveDC", [] { return DocxWithPicture("a.emf", EmfSaveDc(1000000)); }},
    {"pptx EMF of a million tiny lines", [] { return PptxWithPicture("a.emf", EmfTinyLines(1000000)); }},
    {"pptx WMF of a million SaveDC", [] { return PptxWithPicture("a.wmf", WmfSaveDc(1000000)); }},
    // Charts of a million points.
    {"pptx chart of a million points", [] { return PptxWithChart(zq::testing::ColumnChartPart(1000000)); }},
    {"xlsx chart claims a million points", [] { return XlsxWithChart(ClaimingChartPart(1000000)); }},
    // Formulas nested or chained deeply.
    // The formulas keep no results to show.
    {"xls formulas chained 20,000 long", &XlsFormulaChain, Shows::kNothing},
    // The formulas keep no results to show.
    {"xlsx formulas chained 20,000 long", &XlsxFormulaChain, Shows::kNothing},
    // The formulas keep no results to show.
    {"xlsx formulas nested 20,000 deep", &XlsxFormulaNested, Shows::kNothing},
};

}  // namespace zq::test::hostile
