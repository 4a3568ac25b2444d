// Charts through the C interface, one document of each kind that holds them: a built file with a
// bar chart opens, and its first page shows the chart's coloured bars, which a document whose
// chart is damaged does not show (the rest of the page still draws).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chart/xls/chart_substream.h"
#include "docx/docx_fixture.h"
#include "host/detect/openers.h"
#include "present/pptx/pptx_fixture.h"
#include "samples.h"
#include "support.h"
#include "support/biff_builder.h"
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

std::vector<uint8_t> Zip(const std::map<std::string, std::string>& parts) {
  zq::testing::PackageBuilder builder;
  for (const auto& [path, data] : parts) builder.Add(path, data);
  return builder.Build();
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

std::vector<uint8_t> Docx(bool damaged) {
  const std::string body =
      "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\"><wp:extent cx=\"3657600\" cy=\"2743200\"/>" +
      GraphicData() + "</wp:inline></w:drawing></w:r></w:p>";
  return Zip({{"word/document.xml", zq::testing::Document(body)},
              {"word/_rels/document.xml.rels", ChartRels("charts/chart1.xml")},
              {"word/charts/chart1.xml", ChartPart(damaged)}});
}

std::vector<uint8_t> Xlsx(bool damaged) {
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Data"});
  AddSheetDrawing(
      &parts,
      "<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"c\"/><xdr:cNvGraphicFramePr/>"
      "</xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>" +
          GraphicData() + "</xdr:graphicFrame>",
      8, 16);
  parts["xl/drawings/_rels/drawing1.xml.rels"] = ChartRels("../charts/chart1.xml");
  parts["xl/charts/chart1.xml"] = ChartPart(damaged);
  return Zip(parts);
}

std::vector<uint8_t> Pptx(bool damaged) {
  zq::testing::DeckParts deck;
  deck.slides.push_back(zq::testing::Page(
      "sld",
      "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"Chart\"/><p:cNvGraphicFramePr/><p:nvPr/>"
      "</p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"6096000\" cy=\"4572000\"/>"
      "</p:xfrm>" +
          GraphicData() + "</p:graphicFrame>"));
  std::map<std::string, std::string> parts = zq::testing::Parts(deck);
  parts["ppt/slides/_rels/slide1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
      "<Relationship Id=\"rIdChart\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/chart\" Target=\"../charts/chart1.xml\"/></Relationships>";
  parts["ppt/charts/chart1.xml"] = ChartPart(damaged);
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

/// Pixels of page 1 whose colour is far from grey: chart bars and legend keys.
int ColouredPixels(const std::vector<uint8_t>& bytes, int* type) {
  SetOpenersForTesting({});
  int status = -1;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  _SetFontPath(viewer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &status);
  Events events;
  std::vector<uint8_t> copy = bytes;
  _OpenFileFromBuffer(viewer, copy.data(), static_cast<int>(copy.size()), 0, &Events::Load, nullptr, nullptr,
                      nullptr, &events, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  *type = _FileType(viewer);
  int width = 0, height = 0;
  _PageImageSize(viewer, 1, 50, &width, &height, &status);
  int coloured = -1;
  if (width > 10 && height > 10) {
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    _Create_PageImage2(viewer, 1, 50, 0, 0, width, height, width * 4, pixels.data(), &status);
    EXPECT_EQ(status, 0);
    coloured = 0;
    for (uint32_t p : pixels) {
      const int a = p & 0xFF, b = (p >> 8) & 0xFF, c = (p >> 16) & 0xFF;
      if (std::max({a, b, c}) - std::min({a, b, c}) > 60) ++coloured;
    }
  }
  _CloseFile(viewer, &status);
  _DeleteViewer(viewer, &status);
  return coloured;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int type = 0;
    const int with_chart = ColouredPixels(c.build(false), &type);
    EXPECT_GT(type, 0);
    const int damaged = ColouredPixels(c.build(true), &type);
    EXPECT_GT(with_chart, 200);
    EXPECT_EQ(damaged, 0);
  }
}

}  // namespace
}  // namespace zq::test
