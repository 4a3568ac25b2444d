// Charts through the C interface, one document of each kind that holds them: a built file with a
// bar chart opens, and its first page shows the chart's coloured bars (for .doc and .ppt, which
// keep charts as embedded objects, the object's picture), which a document whose chart is damaged
// does not show (the rest of the page still draws).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/platform/memory.h"
#include "chart/xls/chart_substream.h"
#include "docx/docx_fixture.h"
#include "host/detect/openers.h"
#include "present/pptx/pptx_fixture.h"
#include "samples.h"
#include "support.h"
#include "support/biff_builder.h"
#include "support/doc_builder.h"
#include "support/officeart_builder.h"
#include "support/ppt_builder.h"
#include "xlsx/xlsx_fixture.h"
#include "zqviewer.h"

namespace zq::test {
namespace {

using zq::testing::BiffBody;
using zq::testing::BiffBuilder;

constexpr const char* kChartNs =
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

/// A column chart of one series, its values in the part's own cache.
std::string ChartPart(bool damaged) {
  std::string part =
      std::string("<c:chartSpace ") + kChartNs +
      "><c:chart><c:plotArea><c:barChart><c:barDir val=\"col\"/><c:ser><c:idx val=\"0\"/>"
      "<c:val><c:numLit><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>3</c:v></c:pt>"
      "<c:pt idx=\"1\"><c:v>5</c:v></c:pt><c:pt idx=\"2\"><c:v>4</c:v></c:pt></c:numLit></c:val>"
      "</c:ser><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
      "<c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx><c:axId val=\"2\"/></c:valAx>"
      "</c:plotArea></c:chart></c:chartSpace>";
  return damaged ? part.substr(0, part.size() / 2) : part;
}

std::string GraphicData() {
  return "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
         "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"rIdChart\"/>"
         "</a:graphicData></a:graphic>";
}

std::string ChartRels(const std::string& target) {
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rIdChart\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/chart\" Target=\"" +
         target + "\"/></Relationships>";
}

using Parts = std::map<std::string, std::string>;

Parts DocxParts(const std::string& chart) {
  const std::string body =
      "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\"><wp:extent cx=\"3657600\" cy=\"2743200\"/>" +
      GraphicData() + "</wp:inline></w:drawing></w:r></w:p>";
  return {{"word/document.xml", zq::testing::Document(body)},
          {"word/_rels/document.xml.rels", ChartRels("charts/chart1.xml")},
          {"word/charts/chart1.xml", chart}};
}

Parts XlsxParts(const std::string& chart) {
  Parts parts;
  zq::testing::AddWorkbook(&parts, {"Data"});
  AddSheetDrawing(
      &parts,
      "<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"c\"/><xdr:cNvGraphicFramePr/>"
      "</xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>" +
          GraphicData() + "</xdr:graphicFrame>",
      8, 16);
  parts["xl/drawings/_rels/drawing1.xml.rels"] = ChartRels("../charts/chart1.xml");
  parts["xl/charts/chart1.xml"] = chart;
  return parts;
}

Parts PptxParts(const std::string& chart) {
  zq::testing::DeckParts deck;
  deck.slides.push_back(
      zq::testing::Page("sld", zq::testing::GraphicFrame(GraphicData(), 914400, 914400, 6096000, 4572000)));
  Parts parts = zq::testing::Parts(deck);
  parts["ppt/slides/_rels/slide1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
      "<Relationship Id=\"rIdChart\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/chart\" Target=\"../charts/chart1.xml\"/></Relationships>";
  parts["ppt/charts/chart1.xml"] = chart;
  return parts;
}

std::vector<uint8_t> Docx(bool damaged) { return Zip(DocxParts(ChartPart(damaged))); }
std::vector<uint8_t> Xlsx(bool damaged) { return Zip(XlsxParts(ChartPart(damaged))); }
std::vector<uint8_t> Pptx(bool damaged) { return Zip(PptxParts(ChartPart(damaged))); }

/// The chart of `parts` (its part at `folder` + "chart1.xml") gets a shape drawn over its top,
/// holding `text` in large black letters (no text when empty).
std::vector<uint8_t> WithUserShape(Parts parts, const std::string& folder, const std::string& text) {
  std::string& chart = parts[folder + "chart1.xml"];
  chart.insert(chart.rfind("</c:chartSpace>"), "<c:userShapes r:id=\"rIdShapes\"/>");
  parts[folder + "_rels/chart1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdShapes\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/chartUserShapes\" Target=\"../drawings/shapes1.xml\"/></Relationships>";
  std::string shape =
      "<cdr:sp><cdr:nvSpPr><cdr:cNvPr id=\"2\" name=\"n\"/><cdr:cNvSpPr/></cdr:nvSpPr><cdr:spPr>"
      "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/></cdr:spPr>";
  if (!text.empty())
    shape +=
        "<cdr:txBody><a:bodyPr/><a:p><a:r><a:rPr sz=\"3600\"><a:solidFill><a:srgbClr val=\"000000\"/>"
        "</a:solidFill></a:rPr><a:t>" +
        text + "</a:t></a:r></a:p></cdr:txBody>";
  parts[folder.substr(0, folder.find('/') + 1) + "drawings/shapes1.xml"] =
      std::string("<c:userShapes ") + kChartNs +
      " xmlns:cdr=\"http://schemas.openxmlformats.org/drawingml/2006/chartDrawing\"><cdr:relSizeAnchor>"
      "<cdr:from><cdr:x>0.1</cdr:x><cdr:y>0.02</cdr:y></cdr:from><cdr:to><cdr:x>0.9</cdr:x><cdr:y>0.3</cdr:y>"
      "</cdr:to>" +
      shape + "</cdr:sp></cdr:relSizeAnchor></c:userShapes>";
  return Zip(parts);
}

/// The records of a column chart of one series with its values cached in the chart.
void ChartRecords(BiffBuilder& b, int sheet, bool damaged) {
  auto rec = [&](int id, BiffBody body = BiffBody()) { b.Record(sheet, id, body); };
  constexpr int kBegin = 0x1033, kEnd = 0x1034;
  rec(CHART_CHART, BiffBody().U32(0).U32(0).U32(300 << 16).U32(200 << 16));
  rec(kBegin);
  rec(CHART_SERIES, BiffBody().U16(1).U16(1).U16(3).U16(3).U16(1).U16(0));
  rec(kBegin);
  if (damaged) rec(CHART_BRAI, BiffBody().U8(1).U8(2).U16(0).U16(0).U16(99));
  rec(kEnd);
  rec(CHART_AXISPARENT, BiffBody().U16(0).U32(0).U32(0).U32(0).U32(0));
  rec(kBegin);
  rec(CHART_AXIS, BiffBody().U16(0).U32(0).U32(0).U32(0).U32(0));
  rec(CHART_AXIS, BiffBody().U16(1).U32(0).U32(0).U32(0).U32(0));
  BiffBody format;
  for (int i = 0; i < 4; ++i) format.U32(0);
  rec(CHART_CHARTFORMAT, format.U16(0).U16(0));
  rec(kBegin);
  rec(CHART_BAR, BiffBody().U16(0).U16(150).U16(0));
  rec(kEnd);
  rec(kEnd);
  for (int point = 0; point < 3; ++point)
    rec(0x0203, BiffBody().U16(point).U16(0).U16(0).F64(3 + point % 2 * 2));
  rec(kEnd);
}

std::vector<uint8_t> XlsChartSheet(bool damaged) {
  BiffBuilder b;
  const int sheet = b.AddSheet(u"Chart1", 0x20);
  ChartRecords(b, sheet, damaged);
  return b.Build();
}

std::vector<uint8_t> XlsEmbedded(bool damaged) {
  // The chart's frame: a host-control shape over cells B2:H16, then the chart's substream.
  BiffBody frame;
  frame.Raw(Art(0x0002 | 201 << 4, 0xF00A, BiffBody().U32(1025).U32(0xA00)).bytes);
  frame.Raw(
      Art(0x0000, 0xF010, BiffBody().U16(0).U16(1).U16(0).U16(1).U16(0).U16(8).U16(0).U16(16).U16(0)).bytes);
  frame.Raw(Art(0x0000, 0xF011, BiffBody()).bytes);

  BiffBuilder b;
  const int sheet = b.AddSheet(u"Data");
  b.Number(sheet, 0, 0, 1);
  b.Record(sheet, 0x00EC, SheetDrawing(frame));
  b.Record(sheet, 0x005D,
           BiffBody().U16(0x15).U16(0x12).U16(5).U16(1).U16(0x6011).Raw(std::vector<uint8_t>(12, 0)).U32(0));
  b.Record(sheet, 0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));
  ChartRecords(b, sheet, damaged);
  b.Record(sheet, 0x000A, BiffBody());
  return b.Build();
}

// The .doc and .ppt formats keep a chart as an embedded object, drawn as the picture the object
// stores: a red bitmap here, whose header is broken in the damaged twin.
std::vector<uint8_t> ChartPicture(bool damaged) {
  std::vector<uint8_t> blip = zq::testing_support::OfficeArtBuilder::DibBlip(0xFF0000);
  if (damaged) blip[8 + 17] = 0;  // the bitmap header's size
  return blip;
}

/// A blip store entry for a bitmap of `size` bytes at `offset` of the delay stream.
std::vector<uint8_t> BlipEntry(size_t size, uint32_t offset) {
  std::vector<uint8_t> entry(36, 0);
  entry[0] = entry[1] = 7;  // bitmap
  for (int i = 0; i < 4; ++i) {
    entry[20 + i] = static_cast<uint8_t>(size >> (8 * i));
    entry[28 + i] = static_cast<uint8_t>(offset >> (8 * i));
  }
  entry[24] = 1;  // one reference
  return entry;
}

std::vector<uint8_t> DocChartObject(bool damaged) {
  using zq::testing_support::OfficeArtBuilder;
  // The object's picture record: its header (two inches by one), then the picture shape and its
  // blip store entry holding the bitmap.
  std::vector<uint8_t> picture(68, 0);
  const auto put16 = [&](size_t at, int v) {
    picture[at] = static_cast<uint8_t>(v);
    picture[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(4, 68);
  put16(6, 0x64);
  put16(28, 2880);
  put16(30, 1440);
  put16(32, 1000);
  put16(34, 1000);
  const std::vector<uint8_t> blip = ChartPicture(damaged);
  std::vector<uint8_t> entry = BlipEntry(blip.size(), 0);
  entry.insert(entry.end(), blip.begin(), blip.end());
  OfficeArtBuilder art;
  art.Begin(0xF004).Shape(75, 1025, 0xA00).Properties({{0x4104, 1}}).End();
  art.Atom(0xF007, 7, entry, 2);
  picture.insert(picture.end(), art.Bytes().begin(), art.Bytes().end());
  const uint32_t length = static_cast<uint32_t>(picture.size());
  for (int i = 0; i < 4; ++i) picture[i] = static_cast<uint8_t>(length >> (8 * i));
  std::vector<uint8_t> data(8, 0);
  data.insert(data.end(), picture.begin(), picture.end());

  // The object's field shows the picture as its result; the picture's run is marked as an object's.
  constexpr uint16_t kSprmCFSpec = 0x0855, kSprmCPicLocation = 0x6A03, kSprmCFOle2 = 0x080A;
  const std::u16string code = u" EMBED MSGraph.Chart.8 ";
  const int separator = 1 + static_cast<int>(code.size());
  const zq::testing::Bytes special = zq::testing::Sprm8(kSprmCFSpec, 1);
  zq::testing::DocBuilder doc;
  doc.Para(u"\x13" + code + u"\x14\x01\x15\r")
      .Chars(0, 1, special)
      .Chars(separator, 1, special)
      .Chars(separator + 1, 1,
             zq::testing::Concat(
                 {special, zq::testing::Sprm8(kSprmCFOle2, 1), zq::testing::Sprm32(kSprmCPicLocation, 8)}))
      .Chars(separator + 2, 1, special);
  doc.DataStream(data);
  return doc.Build();
}

std::vector<uint8_t> PptChartObject(bool damaged) {
  using zq::testing_support::OfficeArtBuilder;
  using zq::testing_support::PptContainer;
  zq::testing_support::PptBuilder deck;
  deck.pictures = ChartPicture(damaged);
  OfficeArtBuilder group;
  group.Begin(0xF000).Atom(0xF006, 0, OfficeArtBuilder::Ints({1026, 2, 1, 1, 1, 2}));
  group.Begin(0xF001, 1).Atom(0xF007, 7, BlipEntry(deck.pictures.size(), 0), 2).End().End();
  deck.document_records = {PptContainer(1035, {group.Bytes()})};
  // The object's frame: a picture shape over most of the slide.
  OfficeArtBuilder drawing;
  drawing.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({2, 1026}));
  drawing.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  drawing.Begin(0xF004).Shape(75, 1025, 0xA00).Properties({{0x4104, 1}});
  drawing.Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01});
  drawing.End().End().End();
  deck.AddSlide(deck.AddMaster(), drawing.Bytes());
  return deck.Build();
}

TEST(ChartHosts, EachHostShowsItsChart) {
  struct Case {
    const char* what;
    std::vector<uint8_t> (*build)(bool damaged);
  } cases[] = {
      {"docx", &Docx},
      {"xlsx", &Xlsx},
      {"pptx", &Pptx},
      {"xls chart sheet", &XlsChartSheet},
      {"xls embedded chart", &XlsEmbedded},
      {"doc chart object", &DocChartObject},
      {"ppt chart object", &PptChartObject},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int type = 0;
    const Picture with_chart = DrawFirstPage(c.build(false), &type);
    EXPECT_GT(type, 0);
    const Picture damaged = DrawFirstPage(c.build(true));
    ASSERT_FALSE(damaged.pixels.empty()) << "the rest of the page still draws";
    EXPECT_GT(ColouredPixels(with_chart), 200);
    EXPECT_EQ(ColouredPixels(damaged), 0);
  }
}

// The text of a shape drawn over a chart reaches the page through the text of the chart's host.
TEST(ChartHosts, ShapesOverTheChartShowTheirText) {
  struct Case {
    const char* what;
    Parts (*parts)(const std::string& chart);
    const char* folder;
  } cases[] = {
      {"docx", &DocxParts, "word/charts/"},
      {"xlsx", &XlsxParts, "xl/charts/"},
      {"pptx", &PptxParts, "ppt/charts/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDocument with_text(WithUserShape(c.parts(ChartPart(false)), c.folder, "Note"));
    ASSERT_TRUE(with_text.WaitLoaded());
    EXPECT_EQ(_ImageLoadedState(with_text.viewer()), 0) << "text is no picture that failed";
    const Picture without = DrawFirstPage(WithUserShape(c.parts(ChartPart(false)), c.folder, ""));
    EXPECT_GT(ColouredPixels(without), 200) << "the chart is drawn";
    EXPECT_GT(InkPixels(with_text.Draw(1, 50)), InkPixels(without) + 100);
  }
}

// A chart that runs short of memory while it is drawn may vanish from the page, but the page's
// status then says so: a drawing that ends with status 0 shows the chart.
TEST(ChartHosts, AChartShortOfMemoryIsNeverDrawnAsSuccess) {
  struct Case {
    const char* what;
    std::vector<uint8_t> (*build)(bool damaged);
  } cases[] = {{"docx", &Docx}, {"xlsx", &Xlsx}, {"pptx", &Pptx}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDocument doc(c.build(false));
    ASSERT_TRUE(doc.WaitLoaded());
    ASSERT_GT(ColouredPixels(doc.Draw(1)), 200);  // also fills the process-wide caches once
    constexpr int64_t kPlenty = int64_t{1} << 40;
    zq::testing::FailAllocationAfter(kPlenty);
    doc.Draw(1);
    const int64_t allocations = kPlenty - zq::testing::AllocationsBeforeFailure();
    zq::testing::FailAllocationAfter(0);
    ASSERT_GT(allocations, 10);
    int short_of_memory = 0;
    const int64_t stride = std::max<int64_t>(1, allocations / 200);
    for (int64_t n = 1; n <= allocations; n += stride) {
      zq::testing::FailAllocationAfter(n);
      const Picture page = doc.Draw(1);
      zq::testing::FailAllocationAfter(0);
      if (page.status & ZQ_ERR_NO_MEMORY) ++short_of_memory;
      if (page.status == 0) {
        EXPECT_GT(ColouredPixels(page), 200) << "allocation " << n << " of " << allocations;
      }
    }
    EXPECT_GT(short_of_memory, 0);
  }
}

}  // namespace
}  // namespace zq::test
