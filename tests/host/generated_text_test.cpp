// Text that a page shows without storing it, through the C interface: the shapes of a diagram
// with their text (.docx, .pptx), and date fields (.doc, .docx, .ppt, .pptx), which draw today's
// date in place of an empty or placeholder result. Each built document has a twin without the
// text in question, whose page must stay without it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "present/text/text_box.h"
#include "samples.h"

namespace zq::test {
namespace {

using zq::testing_support::OfficeArtBuilder;

// ---- Diagrams

/// A diagram drawing of one rectangle, an inch in from the frame's left, with `text` (none when
/// empty) in a large font.
std::string DiagramDrawing(const std::string& text) {
  std::string shape =
      "<dsp:sp><dsp:spPr><a:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"2743200\" cy=\"914400\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/></dsp:spPr>";
  if (!text.empty())
    shape +=
        "<dsp:txBody><a:bodyPr/><a:p><a:r><a:rPr sz=\"3600\"><a:solidFill><a:srgbClr val=\"000000\"/>"
        "</a:solidFill></a:rPr><a:t>" +
        text + "</a:t></a:r></a:p></dsp:txBody>";
  return "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dsp:spTree><dsp:nvGrpSpPr/>"
         "<dsp:grpSpPr/>" +
         shape + "</dsp:sp></dsp:spTree></dsp:drawing>";
}

constexpr const char* kDiagramGraphic =
    "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
    "uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"><dgm:relIds "
    "xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:dm=\"rIdData\"/>"
    "</a:graphicData></a:graphic>";

/// The data part names the drawing part through its own relationship id, resolved against the
/// relationships of the page that holds the frame.
constexpr const char* kDiagramData =
    "<dgm:dataModel><dsp:dataModelExt relId=\"rIdDrawing\"/></dgm:dataModel>";

std::string DiagramRels(const std::string& dir, const std::string& more = "") {
  auto rel = [](const char* id, const char* type, const std::string& target) {
    return std::string("<Relationship Id=\"") + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type +
           "\" Target=\"" + target + "\"/>";
  };
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + more +
         rel("rIdData", "diagramData", dir + "diagrams/data1.xml") +
         rel("rIdDrawing", "diagramDrawing", dir + "diagrams/drawing1.xml") + "</Relationships>";
}

Bytes DocxDiagram(const std::string& text) {
  const std::string body =
      "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\"><wp:extent cx=\"4572000\" cy=\"914400\"/>" +
      std::string(kDiagramGraphic) + "</wp:inline></w:drawing></w:r></w:p>";
  return Zip({{"word/document.xml", zq::testing::Document(body)},
              {"word/_rels/document.xml.rels", DiagramRels("")},
              {"word/diagrams/data1.xml", kDiagramData},
              {"word/diagrams/drawing1.xml", DiagramDrawing(text)}});
}

Bytes PptxDiagram(const std::string& text) {
  zq::testing::DeckParts deck;
  deck.slides.push_back(
      zq::testing::Page("sld", zq::testing::GraphicFrame(kDiagramGraphic, 914400, 914400, 4572000, 914400)));
  std::map<std::string, std::string> parts = zq::testing::Parts(deck);
  parts["ppt/slides/_rels/slide1.xml.rels"] = DiagramRels(
      "../",
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>");
  parts["ppt/diagrams/data1.xml"] = kDiagramData;
  parts["ppt/diagrams/drawing1.xml"] = DiagramDrawing(text);
  return Zip(parts);
}

TEST(GeneratedText, DiagramShapesShowTheirText) {
  struct Case {
    const char* what;
    Bytes (*build)(const std::string& text);
  } cases[] = {{"docx", &DocxDiagram}, {"pptx", &PptxDiagram}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture with_text = DrawFirstPage(c.build("Step"));
    const Picture without = DrawFirstPage(c.build(""));
    ASSERT_FALSE(without.pixels.empty());
    EXPECT_EQ(InkPixels(without), 0);
    EXPECT_GT(InkPixels(with_text), 100);
  }
}

// ---- Date fields

/// The instruction of a Word date field showing the year; with `date` false an unknown field,
/// which shows its stored result: none.
std::string WordInstruction(bool date) { return date ? " DATE \\@ \"yyyy\" " : " NOSUCH \\@ \"yyyy\" "; }

Bytes DocDateField(bool date) {
  constexpr uint16_t kSprmCFSpec = 0x0855, kSprmCHps = 0x4A43;
  const std::u16string instruction = Wide(WordInstruction(date));
  const int separator = 1 + static_cast<int>(instruction.size());
  const std::u16string text = u"\x13" + instruction + u"\x14\x15\r";
  const Bytes large = zq::testing::Sprm16(kSprmCHps, 72);  // 36 points
  const Bytes special = zq::testing::Concat({large, zq::testing::Sprm8(kSprmCFSpec, 1)});
  zq::testing::DocBuilder doc;
  doc.Para(text).Chars(0, 1, special).Chars(1, separator - 1, large).Chars(separator, 2, special);
  return doc.Build();
}

Bytes DocxDateField(bool date) {
  std::string instruction = WordInstruction(date);
  for (size_t at = 0; (at = instruction.find('"', at)) != std::string::npos; at += 6)
    instruction.replace(at, 1, "&quot;");
  auto run = [](const std::string& inner) {
    return "<w:r><w:rPr><w:sz w:val=\"72\"/></w:rPr>" + inner + "</w:r>";
  };
  const std::string body = "<w:p>" + run("<w:fldChar w:fldCharType=\"begin\"/>") +
                           run("<w:instrText xml:space=\"preserve\">" + instruction + "</w:instrText>") +
                           run("<w:fldChar w:fldCharType=\"separate\"/>") +
                           run("<w:fldChar w:fldCharType=\"end\"/>") + "</w:p>";
  return Zip({{"word/document.xml", zq::testing::Document(body)}});
}

/// A slide whose one text box holds "*", the placeholder of a date field when `date` is set.
Bytes PptDateField(bool date) {
  zq::testing_support::PptBuilder deck;
  const int master = deck.AddMaster();
  // The colour scheme: text black on white.
  deck.Last().records.push_back(zq::testing_support::PptRecord(
      2032, OfficeArtBuilder::Ints({0xFFFFFF, 0, 0x808080, 0, 0xFF, 0xFF00, 0xFF0000, 0x00FFFF}), 1));
  OfficeArtBuilder drawing;
  zq::testing_support::BeginTextShape(drawing);
  drawing.Begin(0xF00D).Atom(3999, 0, OfficeArtBuilder::Ints({4}));
  drawing.Atom(4000, 0, OfficeArtBuilder::Utf16("*", false));
  if (date) drawing.Atom(PPT_FIELD_DATETIME, 0, {0, 0, 0, 0});
  drawing.End().End().End().End();
  deck.AddSlide(master, drawing.Bytes());
  return deck.Build();
}

Bytes PptxDate(const std::string& field) {
  zq::testing::DeckParts deck;
  deck.slides.push_back(zq::testing::Page(
      "sld", zq::testing::Shape(
                 "",
                 "<a:p><a:fld id=\"{1}\" type=\"" + field +
                     "\"><a:rPr sz=\"3600\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:rPr>"
                     "<a:t></a:t></a:fld></a:p>",
                 914400, 914400, 6096000, 1828800)));
  return Zip(zq::testing::Parts(deck));
}

Bytes PptxDateField(bool date) { return PptxDate(date ? "datetime1" : "unknown"); }

TEST(GeneratedText, DateFieldsShowTheDate) {
  struct Case {
    const char* what;
    Bytes (*build)(bool date);
  } cases[] = {
      {"doc", &DocDateField}, {"docx", &DocxDateField}, {"ppt", &PptDateField}, {"pptx", &PptxDateField}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture with_date = DrawFirstPage(c.build(true));
    const Picture without = DrawFirstPage(c.build(false));
    ASSERT_FALSE(without.pixels.empty());
    EXPECT_EQ(InkPixels(without), 0);
    EXPECT_GT(InkPixels(with_date), 20);  // the .ppt text is small: 18 points at half size
  }
}

// Open XML date fields name their format: a weekday, month name, day and year is far wider than
// hours and minutes.
TEST(GeneratedText, SlideDateFieldsTakeTheFormatTheyName) {
  const Picture long_date = DrawFirstPage(PptxDate("datetime2"));
  const Picture time = DrawFirstPage(PptxDate("datetime10"));
  ASSERT_GT(InkPixels(time), 0);
  EXPECT_GT(InkPixels(long_date), 2 * InkPixels(time));
}

}  // namespace
}  // namespace zq::test
