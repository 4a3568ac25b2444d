// Writes the fuzzers' starting inputs into DIR: small compound files of the shapes the readers
// meet (mini and big streams, nested storages, a property set), texts in each family of code
// pages, one small document of each family (DIR/document/FAMILY), pictures and metafiles.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/image/picture_builders.h"
#include "present/pptx/pptx_fixture.h"
#include "support/biff_builder.h"
#include "support/compound_file_builder.h"
#include "support/doc_builder.h"
#include "support/hwp_builder.h"
#include "support/metafile_builder.h"
#include "support/package_builder.h"
#include "support/ppt_builder.h"

namespace {

using zq::testing::CompoundFileBuilder;
using Bytes = std::vector<uint8_t>;

// The i >> 8 term keeps the bytes from repeating every 256, so a block read from the wrong place
// can be told apart: byte 0 is 0, byte 256 is 1 and byte 512 is 2, where i * 31 alone would give 0
// for all three.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
  return bytes;
}

// A summary stream with a code page and a title, the way the binary Office formats write it.
std::vector<uint8_t> SummaryStream() {
  // The sum follows the layout: 48 bytes of stream header, 8 of set header, 16 for two id and
  // offset pairs, 12 and 16 for the values and zero padding, 100 in all. The offsets written below
  // depend on these sizes.
  std::vector<uint8_t> s(48 + 8 + 16 + 12 + 16, 0);
  // The byte-order mark that a property-set stream starts with.
  CompoundFileBuilder::PutU16(s, 0, 0xFFFE);
  CompoundFileBuilder::PutU32(s, 24, 1);   // one set
  CompoundFileBuilder::PutU32(s, 44, 48);  // at 48
  // The size counts from the start of the set, so it is 100 - 48 = 52.
  CompoundFileBuilder::PutU32(s, 48, static_cast<uint32_t>(s.size() - 48));
  CompoundFileBuilder::PutU32(s, 52, 2);  // two properties
  CompoundFileBuilder::PutU32(s, 56, 1);  // code page
  // Offsets of values are relative to the set, not to the stream: 48 + 24 = 72, where the code
  // page value is written.
  CompoundFileBuilder::PutU32(s, 60, 24);
  CompoundFileBuilder::PutU32(s, 64, 2);  // title
  // Likewise 48 + 32 = 80, the place of the title.
  CompoundFileBuilder::PutU32(s, 68, 32);
  // Type 2 is a 16-bit integer; its value follows four bytes later, after the padded type field.
  CompoundFileBuilder::PutU16(s, 72, 2);
  CompoundFileBuilder::PutU16(s, 76, 1252);
  // Type 30 is a byte string, stored as a length and then the characters.
  CompoundFileBuilder::PutU16(s, 80, 30);
  // The length includes the terminating zero, which is already there from the fill: three
  // characters and one zero.
  CompoundFileBuilder::PutU32(s, 84, 4);
  // 0x93 is a curly opening quote in code page 1252 and not a character of ASCII, so the title
  // comes out right only if the code page property is used.
  s[88] = 'T', s[89] = 0x93, s[90] = 'x';
  return s;
}

// Returns false when the file cannot be opened, written in full or closed.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ignored;
  // An error here needs no test of its own: without the directory, fopen fails.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

// Puts the selector byte before the text. A text with zero bytes in it has to arrive as a string
// built with an explicit length, as main does for the UTF-16 seeds, because a plain literal would
// end at its first zero.
std::vector<uint8_t> Text(int codepage_index, const std::string& bytes) {
  std::vector<uint8_t> seed{static_cast<uint8_t>(codepage_index)};
  seed.insert(seed.end(), bytes.begin(), bytes.end());
  return seed;
}

// Copies the characters as they are, without a terminator.
Bytes Bytes8(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Open XML packages: content types, the package relationship to the main part, and its parts.
struct Part {
  // An empty content_type means that Package writes no Override for the part.
  std::string path, content_type, data;
};

// Builds the zip from its parts; main is the path that the package relationship points to and has
// to be the path of one of them.
Bytes Package(const std::string& main, const std::vector<Part>& parts) {
  std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/"
      "vnd.openxmlformats-package.relationships+xml\"/>";
  // Relationship parts carry no type of their own here, as the Default entry for the rels
  // extension covers them.
  for (const Part& part : parts)
    if (!part.content_type.empty())
      types += "<Override PartName=\"/" + part.path + "\" ContentType=\"" + part.content_type + "\"/>";
  zq::testing::PackageBuilder package;
  package.Add("[Content_Types].xml", types + "</Types>");
  package.Add("_rels/.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
              "relationships/officeDocument\" Target=\"" +
                  main + "\"/></Relationships>");
  // Stored, not deflated, so that changes to the bytes reach the XML readers.
  for (const Part& part : parts) package.Add(part.path, part.data, false);
  return package.Build();
}

// Ids follow the position in the list, rId1 for the first. XML that refers to them, such as the
// sheets in Xlsx, depends on that order, so new targets belong at the end. Strings go in unescaped
// and must already be fit for an attribute.
std::string Rels(const std::vector<std::pair<std::string, std::string>>& targets) {
  std::string out = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (size_t i = 0; i < targets.size(); ++i)
    out += "<Relationship Id=\"rId" + std::to_string(i + 1) +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
           targets[i].first + "\" Target=\"" + targets[i].second + "\"/>";
  return out + "</Relationships>";
}

// Serves as the r: namespace in the Word and Excel parts.
const char kOfficeNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The common start of the content types; each part adds its own ending, such as
// wordprocessingml.styles+xml.
const char kMain[] = "application/vnd.openxmlformats-officedocument.";

Bytes Docx() {
  // One specimen of each of several features: direct formatting, a tab, a cell merged down over
  // two rows (restart, then a bare vMerge), a list item, a page break and a section. Lengths are
  // in twentieths of a point, so the page is A4 with margins of 1440, one inch; sz counts half
  // points, so 32 is 16 points.
  const std::string body =
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr>"
      "<w:t>Title</w:t></w:r></w:p>"
      "<w:p><w:r><w:t xml:space=\"preserve\">Body text </w:t></w:r><w:r><w:rPr><w:i/>"
      "<w:color w:val=\"FF0000\"/></w:rPr><w:t>in red</w:t></w:r><w:r><w:tab/><w:t>tab</w:t></w:r></w:p>"
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>"
      "<w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/>"
      "</w:tcPr><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr>"
      "<w:tr><w:tc><w:p/></w:tc><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
      "<w:r><w:t>item</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r></w:p>"
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
      "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>";
  const std::string ns = std::string(
                             "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                             "xmlns:r=\"") +
                         kOfficeNs + "\"";
  // The parts are tied together by ids: the list item in the body names numId 1, which
  // numbering.xml maps to abstractNum 0, whose level 0 is decimal with the text "%1.". Changing
  // one of these alone leaves the item without its numbering.
  return Package(
      "word/document.xml",
      {{"word/document.xml", std::string(kMain) + "wordprocessingml.document.main+xml",
        "<w:document " + ns + "><w:body>" + body + "</w:body></w:document>"},
       {"word/_rels/document.xml.rels", "", Rels({{"styles", "styles.xml"}, {"numbering", "numbering.xml"}})},
       {"word/styles.xml", std::string(kMain) + "wordprocessingml.styles+xml",
        "<w:styles " + ns +
            "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
            "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
            "w:val=\"Normal\"/></w:style></w:styles>"},
       {"word/numbering.xml", std::string(kMain) + "wordprocessingml.numbering+xml",
        "<w:numbering " + ns +
            "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start "
            "w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
            "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>"}});
}

Bytes Xlsx() {
  const std::string ns = std::string(
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"") +
                         kOfficeNs + "\"";
  // The cells lean on the other parts. A1 and A2 hold the indexes 0 and 1 into sharedStrings,
  // "Name" and the rich text. B1 has style 1, the second xf, whose format 164 is 0.00%, so 3.25
  // reads as 325.00%. B2 has a formula with its stored result. The merged range A3:B4 covers cells
  // that are not in the data, and the second sheet starts at row 5 with an inline string.
  return Package(
      "xl/workbook.xml",
      {{"xl/workbook.xml", std::string(kMain) + "spreadsheetml.sheet.main+xml",
        "<workbook " + ns +
            "><sheets><sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Two\" "
            "sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels", "",
        Rels({{"worksheet", "worksheets/sheet1.xml"},
              {"worksheet", "worksheets/sheet2.xml"},
              {"sharedStrings", "sharedStrings.xml"},
              {"styles", "styles.xml"}})},
       {"xl/worksheets/sheet1.xml", std::string(kMain) + "spreadsheetml.worksheet+xml",
        "<worksheet " + ns +
            "><cols><col min=\"1\" max=\"2\" width=\"12\" customWidth=\"1\"/></cols>"
            "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
            "s=\"1\"><v>3.25</v></c></row>"
            "<row r=\"2\" ht=\"30\" customHeight=\"1\"><c r=\"A2\" t=\"s\"><v>1</v></c><c "
            "r=\"B2\"><f>B1*2</f>"
            "<v>6.5</v></c><c r=\"C2\" t=\"b\"><v>1</v></c></row></sheetData>"
            "<mergeCells count=\"1\"><mergeCell ref=\"A3:B4\"/></mergeCells></worksheet>"},
       {"xl/worksheets/sheet2.xml", std::string(kMain) + "spreadsheetml.worksheet+xml",
        "<worksheet " + ns +
            "><sheetData><row r=\"5\"><c r=\"D5\" t=\"inlineStr\"><is><t>inline</t></is>"
            "</c></row></sheetData></worksheet>"},
       {"xl/sharedStrings.xml", std::string(kMain) + "spreadsheetml.sharedStrings+xml",
        "<sst " + ns +
            " count=\"2\" uniqueCount=\"2\"><si><t>Name</t></si><si><r><rPr><b/></rPr><t>rich</t>"
            "</r></si></sst>"},
       {"xl/styles.xml", std::string(kMain) + "spreadsheetml.styles+xml",
        "<styleSheet " + ns +
            "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.00%\"/>"
            "</numFmts><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"1\"><fill><patternFill patternType=\"solid\"><fgColor "
            "rgb=\"FFFFFF00\"/></patternFill>"
            "</fill></fills><borders count=\"1\"><border><left style=\"thin\"/></border></borders>"
            "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/><xf "
            "numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
            "</styleSheet>"}});
}

// A deck of one slide over a master and a layout with a theme, as the reader's tests make it.
Bytes Pptx() {
  // Parts that are not set here keep what DeckParts gives them.
  zq::testing::DeckParts deck;
  deck.master_tree = zq::testing::Shape("type=\"title\"", "<a:p><a:r><a:t>Master title</a:t></a:r></a:p>");
  // The title has two paragraphs, the first centred and bold with its own size; the other shape
  // has no text at all. Positions and sizes are in EMU, 914400 to the inch.
  deck.slides = {zq::testing::SlideOf(
      zq::testing::Shape("type=\"title\"",
                         "<a:p><a:pPr algn=\"ctr\"/><a:r><a:rPr sz=\"2400\" b=\"1\"/><a:t>Slide title</a:t>"
                         "</a:r></a:p><a:p><a:r><a:t>second line</a:t></a:r></a:p>",
                         457200, 457200, 4000000, 1000000) +
      zq::testing::Shape("", "", 914400, 2743200, 1828800, 914400))};
  std::vector<Part> parts;
  // Of the parts of the deck, just the presentation itself is given a content type; the others
  // pass an empty one and get no Override.
  for (const auto& [path, data] : zq::testing::Parts(deck))
    parts.push_back(
        {path,
         path == "ppt/presentation.xml" ? std::string(kMain) + "presentationml.presentation.main+xml" : "",
         data});
  return Package("ppt/presentation.xml", parts);
}

// A one-page PDF with text, a filled path and a cross-reference table with the true offsets.
Bytes Pdf() {
  // Shows text, then fills a blue rectangle and strokes a line.
  const std::string content =
      "BT /F1 24 Tf 72 720 Td (Hello) Tj ET 0 0 1 rg 72 600 200 80 re f 1 w 72 500 m 300 400 l S";
  // An object's number is its index plus one, and the references are written out by hand:
  // /Contents 4 0 R means the fourth entry. An object put in the middle would shift them, so add
  // new ones at the end. The stream's /Length is taken from the content itself.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
      ">> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it is the position of the object's number, which is
    // what the table must hold.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  // Entry 0 is the head of the free list and has no object behind it, hence one entry more than
  // there are objects: 0 6 for five.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    // An entry must be exactly 20 bytes, since readers find entries by multiplying: ten digits, a
    // space, five digits, a space, n, a space and the newline. With the terminator that makes 21,
    // which fits the buffer.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return Bytes8(pdf);
}

// The section is the records of both paragraphs one after the other. The first is built with
// Last(false) because the second follows it.
Bytes Hwp() {
  zq::testing::HwpDocInfoBuilder info;
  info.Face(0, u"Batang").CharShape(1000, 0).CharShape(2400, 1, 0xFF).ParaShape(1 << 2, 0, 0);
  zq::testing::HwpParaBuilder first(u"First paragraph of the section");
  first.Shape(0, 0).Shape(6, 1);
  zq::testing::HwpParaBuilder second(u"Second");
  second.Break(4);
  std::vector<uint8_t> section = first.Last(false).Build();
  const std::vector<uint8_t> rest = second.Build();
  section.insert(section.end(), rest.begin(), rest.end());
  return zq::testing::HwpFileBuilder().DocInfo(info.Build()).Section(section).Build();
}

Bytes Ppt() {
  zq::testing_support::PptBuilder ppt;
  // The master comes first, as the slides are added with the number it returns.
  const int master = ppt.AddMaster();
  ppt.AddSlide(master, {}, {"First slide", "a second line"});
  ppt.AddSlide(master, {}, {"Two"});
  return ppt.Build();
}

Bytes Xls() {
  zq::testing::BiffBuilder book;
  // AddSheet returns the number by which the cells below name their sheet, so both sheets are
  // added before any cell.
  const int one = book.AddSheet(u"Data");
  const int two = book.AddSheet(u"More");
  book.SharedStrings({u"shared", u"strings"});
  book.Number(one, 0, 0, 1.5).Label(one, 0, 1, u"label").LabelSst(one, 1, 0, 1).Number(two, 3, 2, -7);
  return book.Build();
}

Bytes Doc() {
  zq::testing::DocBuilder doc;
  doc.Font(u"Times New Roman").Font(u"Arial");
  // In the binary Word format a paragraph ends with \r, while \a ends a table cell or row, so the
  // last two calls make text as a table would hold it.
  doc.Para(u"Heading\r").Para(u"Body text of the document\r").Para(u"cell\a").Para(u"\a");
  // The range 0 to 7 is the word "Heading". The bytes are a property code, low byte first, and its
  // operand 1 for on.
  doc.Chars(0, 7, {0x35, 0x08, 0x01});  // bold
  return doc.Build();
}

// The names become paths below DIR/document, the first part being the family. The texts cover a
// mix of line ends, a UTF-8 mark and a UTF-16 mark; in the last of them 0x48 0xC5 is the Hangul
// syllable U+C548.
std::vector<std::pair<std::string, Bytes>> Documents() {
  return {
      {"txt/plain", Bytes8("Plain text\nwith lines\r\n\tand a tab\n\nparagraph")},
      {"txt/utf8", Bytes8("\xEF\xBB\xBF"
                          "UTF-8 \xEC\x95\x88\xEB\x85\x95 \xE2\x80\x9C"
                          "quoted\xE2\x80\x9D\n")},
      {"txt/utf16", Bytes{0xFF, 0xFE, 'h', 0, 'i', 0, '\n', 0, 0x48, 0xC5}},
      {"pdf/page", Pdf()},
      {"doc/text", Doc()},
      {"docx/body", Docx()},
      {"xls/cells", Xls()},
      {"xlsx/cells", Xlsx()},
      {"ppt/slides", Ppt()},
      {"pptx/slide", Pptx()},
      {"hwp/section", Hwp()},
  };
}

// Pictures: the first byte picks the job of the picture fuzzer (0 by content, 1 BMP file, 2 DIB).
std::vector<Bytes> Pictures() {
  // Seven rows of nine pixels with four bytes each; the factor 37 makes neighbouring bytes differ,
  // alpha included.
  std::vector<uint8_t> rgba(9 * 7 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37);
  std::vector<uint8_t> rgb(8 * 8 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 11);
  // Two entries of four bytes, black and white, for the picture of one bit a pixel. Its rows hold
  // one byte of pixels and are padded to four, as BMP asks.
  const std::vector<uint8_t> palette{0, 0, 0, 0, 255, 255, 255, 0};
  const std::vector<Bytes> pictures = {
      zq::test::MakePng(9, 7, rgba), zq::test::MakePng(9, 7, rgba, true), zq::test::MakeJpeg(8, 8, rgb),
      zq::test::MakeTiff(9, 7, rgba, 3),
      zq::test::MakeBmp(8, 2, 1, palette, Bytes{0x5A, 0, 0, 0, 0xA5, 0, 0, 0})};
  std::vector<Bytes> out;
  for (const Bytes& picture : pictures) {
    // These are all recognised by content, so they share the selector 0, the BMP among them.
    Bytes seed{0};
    seed.insert(seed.end(), picture.begin(), picture.end());
    out.push_back(seed);
  }
  Bytes bmp{1};
  // One pixel of 24 bits takes three bytes, so each of the two rows ends with one byte of padding.
  const Bytes file = zq::test::MakeBmp(1, 2, 24, {}, Bytes{1, 2, 3, 0, 4, 5, 6, 0});
  bmp.insert(bmp.end(), file.begin(), file.end());
  out.push_back(bmp);
  return out;
}

// Metafiles: the first byte picks the form (0 EMF file, 1 WMF file).
std::vector<Bytes> Metafiles() {
  zq::testing::Emf emf;
  // EMF objects are created under a number given in the record: the pen is 1 and the brush 2, and
  // the two records of type 37 select them before anything is drawn. Colours have red in the low
  // byte, so 0xFF is red and 0x00FF00 green. The clip lies between save and restore, so it affects
  // the polygon alone.
  emf.Record(38, {1, 0, 5, 0, 0xFF})    // pen
      .Record(39, {2, 0, 0x00FF00, 0})  // brush
      .Record(37, {1})
      .Record(37, {2})
      .Record(27, {10, 10})
      .Record(54, {100, 10})
      .Record(43, {20, 20, 200, 150})    // rectangle
      .Record(42, {300, 300, 400, 380})  // ellipse
      .Record(33, {})                    // save
      .Record(30, {0, 0, 50, 50})        // clip
      .Poly(86, {0, 0, 10, 40, 80, 20})  // polygon
      .Record(34, {-1});                 // restore
  zq::testing::Wmf wmf(true);
  // WMF records carry no object number: an object takes the lowest free one, so the pen becomes 0
  // and the brush 1, which are the numbers selected. Parameters run backwards, so 200, 100, 0, 0
  // is bottom, right, top and left. In the text record the two letters share one word, the first
  // in its low byte.
  wmf.Record(0x020C, {200, 100})
      .Record(0x02FA, {0, 1, 0, 0xFF, 0})
      .Record(0x012D, {0})
      .Record(0x02FC, {0, 0x00FF, 0, 0})
      .Record(0x012D, {1})
      .Record(0x041B, {200, 100, 0, 0})
      .Record(0x0418, {150, 150, 20, 20})
      .Record(0x0521, {2, 'h' | 'i' << 8, 20, 30});
  // Emf and Wmf give the bare file, so the selector byte is put in front here.
  Bytes e{0};
  const Bytes emf_bytes = emf.Finish();
  e.insert(e.end(), emf_bytes.begin(), emf_bytes.end());
  Bytes w{1};
  const Bytes wmf_bytes = wmf.Finish();
  w.insert(w.end(), wmf_bytes.begin(), wmf_bytes.end());
  return {e, w};
}

}  // namespace

// Exits with 2 for a wrong call, 1 when some seed could not be written and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<std::vector<uint8_t>> compound;
  // Streams of 4096 bytes and more are kept in ordinary sectors, shorter ones in the mini stream;
  // 5000 makes this a file with a big stream alone.
  compound.push_back(CompoundFileBuilder().AddStream(u"WordDocument", Pattern(5000)).Build());
  // Slashes in a name make nested storages, two levels deep here. The sizes mix both kinds of
  // stream: 300 and 20 bytes are mini, 9000 is big. The summary stream's name really starts with
  // the character U+0005.
  compound.push_back(CompoundFileBuilder()
                         .AddStream(u"Workbook", Pattern(300))
                         .AddStream(u"\x0005SummaryInformation", SummaryStream())
                         .AddStream(u"ObjectPool/_1/\x0001Ole", Pattern(20))
                         .AddStream(u"ObjectPool/_1/CONTENTS", Pattern(9000))
                         .Build());
  // 4095 and 4096 lie on either side of the limit for mini streams, and BinData is a storage with
  // nothing in it.
  compound.push_back(CompoundFileBuilder()
                         .AddStream(u"FileHeader", std::string("HWP Document File"))
                         .AddStream(u"BodyText/Section0", Pattern(4095))
                         .AddStream(u"BodyText/Section1", Pattern(4096))
                         .AddStorage(u"BinData")
                         .Build());
  // With 512-byte sectors this takes 137 of them, more than the 128 entries that one sector of the
  // allocation table holds.
  compound.push_back(CompoundFileBuilder().AddStream(u"big", Pattern(70000)).Build());

  // The first byte picks the code page by its place in the fuzzer's table.
  const std::vector<std::vector<uint8_t>> texts = {
      Text(0, "\xB0\xA1\xB0\xA2 Korean\r\nline two\r"),
      Text(1, "\x82\xA0\xB1 kana \x81\x5F"),
      Text(2, "\xC4\xE3\xBA\xC3"),
      Text(3, "\xA4\x40\xA4\x41"),
      Text(9, "it\x92s \x93quoted\x94 \x96 dash"),
      Text(20, "UTF-8 \xE2\x80\x99 and \xF0\x9F\x98\x80 emoji"),
      Text(21, "+AGEAYgBj- UTF-7"),
      Text(22, std::string("\xFF\xFEh\0i\0\r\0\n\0", 10)),
      Text(23, std::string("\xFE\xFF\0h\0i", 6)),
      Text(17, "\x88\x61\x8C\x61"),
  };

  // Gathered with &=, so a file that fails does not keep the others from being written.
  bool ok = true;
  for (size_t i = 0; i < compound.size(); ++i) {
    ok &= Write(dir + "/compound_file/seed" + std::to_string(i), compound[i]);
  }
  for (size_t i = 0; i < texts.size(); ++i) ok &= Write(dir + "/codepage/seed" + std::to_string(i), texts[i]);
  // The slash in a name such as pdf/page becomes a directory, which Write creates.
  for (const auto& [name, bytes] : Documents()) ok &= Write(dir + "/document/" + name, bytes);
  const std::vector<Bytes> pictures = Pictures();
  for (size_t i = 0; i < pictures.size(); ++i)
    ok &= Write(dir + "/picture/seed" + std::to_string(i), pictures[i]);
  const std::vector<Bytes> metafiles = Metafiles();
  for (size_t i = 0; i < metafiles.size(); ++i)
    ok &= Write(dir + "/metafile/seed" + std::to_string(i), metafiles[i]);
  return ok ? 0 : 1;
}
