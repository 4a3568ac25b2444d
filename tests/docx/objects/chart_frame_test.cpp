// Chart frames of Word documents: the chart part a frame names becomes the frame's chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../docx_fixture.h"
#include "chart/model/chart.h"
#include "drawing/model/shape_type.h"
#include "support/chart_xml.h"

namespace zq {
namespace {

using testing::Document;
using testing::ReadPackage;

constexpr const char* kChartData = "http://schemas.openxmlformats.org/drawingml/2006/chart";

std::string ChartPara(const std::string& uri = kChartData) {
  return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"3048000\" cy=\"1905000\"/><a:graphic>"
         "<a:graphicData uri=\"" +
         uri + "\"><c:chart r:id=\"rId9\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

testing::ReadDocx ReadWithChart(const std::string& chart_part, const std::string& uri = kChartData) {
  return ReadPackage({
      {"word/document.xml", Document(ChartPara(uri) + testing::Para("after"))},
      {"word/_rels/document.xml.rels",
       "<Relationships><Relationship Id=\"rId9\" Type=\"x\" Target=\"charts/chart1.xml\"/></Relationships>"},
      {"word/charts/chart1.xml", chart_part},
  });
}

_DRAW_BASE* FrameOf(const testing::ReadDocx& read) {
  _7_W_CONTEXT* context = read.reader->WViewer()->Context();
  for (int cp = 0; cp < 50; ++cp) {
    if (const _W_FSPA* anchor = context->AnchorAt(cp))
      return static_cast<_DRAW_BASE*>(read.reader->WViewer()->Objects()->FindItem(anchor->spid));
  }
  return nullptr;
}

TEST(DocxChartFrame, TheFrameCarriesItsChart) {
  testing::ReadDocx read = ReadWithChart(
      "<c:chartSpace><c:chart><c:plotArea><c:pieChart><c:ser><c:val><c:numLit><c:ptCount val=\"2\"/>"
      "<c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"1\"><c:v>3</c:v></c:pt></c:numLit></c:val></c:ser>"
      "</c:pieChart></c:plotArea></c:chart></c:chartSpace>");
  ASSERT_EQ(read.status, 0);
  _DRAW_BASE* frame = FrameOf(read);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->Drawtype(), DRAW_TYPE_ITEM);
  auto* item = static_cast<_DRAW_ITEM*>(frame);
  EXPECT_EQ(item->shape_type, SHAPE_TYPE_HOST_CONTROL);
  ASSERT_NE(item->Chart(), nullptr);
  EXPECT_TRUE(item->Chart()->IsDrawable());
  EXPECT_EQ(item->frame_width, 3048000);  // the frame's extent
}

TEST(DocxChartFrame, ADamagedChartKeepsThePlaceholder) {
  for (const std::string& part : {std::string("<c:chartSpace><c:chart><c:plotArea><c:barChart>"),
                                  std::string("<c:chartSpace><c:chart/></c:chartSpace>")}) {
    testing::ReadDocx read = ReadWithChart(part);
    ASSERT_EQ(read.status, 0) << part;
    _DRAW_BASE* frame = FrameOf(read);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(static_cast<_DRAW_ITEM*>(frame)->shape_type, SHAPE_TYPE_HOST_CONTROL) << part;
  }
}

// The data's "uri" names what it holds: a chart reference under data said to be a picture, a
// diagram or a shape is not read as a chart, and the frame keeps its placeholder.
TEST(DocxChartFrame, OnlyDataNamedAChartIsReadAsOne) {
  struct Case {
    const char* uri;
    bool chart;
  };
  for (const Case& c :
       {Case{kChartData, true}, Case{"http://schemas.openxmlformats.org/drawingml/2006/picture", false},
        Case{"http://schemas.openxmlformats.org/drawingml/2006/diagram", false},
        Case{"http://schemas.microsoft.com/office/word/2010/wordprocessingShape", false}, Case{"", false}}) {
    SCOPED_TRACE(c.uri);
    testing::ReadDocx read = ReadWithChart(testing::ColumnChartPart(2), c.uri);
    ASSERT_EQ(read.status, 0);
    _DRAW_BASE* frame = FrameOf(read);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(static_cast<_DRAW_ITEM*>(frame)->Chart() != nullptr, c.chart);
    EXPECT_EQ(testing::Blocks(read.Doc()->Story(kStoryMain)->FirstPara()).back(), "after<13>");
  }
}

TEST(DocxChartFrame, EachFrameHasAShapeIdOfItsOwn) {
  const std::string chart = testing::ColumnChartPart(2);
  testing::ReadDocx read = ReadPackage({
      {"word/document.xml", Document(ChartPara() + ChartPara() + testing::Para("after"))},
      {"word/_rels/document.xml.rels",
       "<Relationships><Relationship Id=\"rId9\" Type=\"x\" Target=\"charts/chart1.xml\"/></Relationships>"},
      {"word/charts/chart1.xml", chart},
  });
  ASSERT_EQ(read.status, 0);
  _7_W_CONTEXT* context = read.reader->WViewer()->Context();
  std::vector<const _DRAW_BASE*> frames;
  std::vector<int> ids;
  for (int cp = 0; cp < 50; ++cp) {
    if (const _W_FSPA* anchor = context->AnchorAt(cp)) {
      ids.push_back(anchor->spid);
      frames.push_back(static_cast<_DRAW_BASE*>(read.reader->WViewer()->Objects()->FindItem(anchor->spid)));
    }
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_GT(ids[0], 0);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(frames[0], frames[1]);
  for (const _DRAW_BASE* frame : frames) {
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(static_cast<const _DRAW_ITEM*>(frame)->Chart(), nullptr);
  }
}

// A long chart part is read in steps of its own while the body waits, and the body goes on after
// the frame. Read whole inside the body's step, it took no more steps than a small one.
TEST(DocxChartFrame, ALongChartPartIsReadInStepsOfItsOwn) {
  testing::ReadDocx small = ReadWithChart(testing::ColumnChartPart(2));
  testing::ReadDocx large = ReadWithChart(testing::ColumnChartPart(3000));
  for (const testing::ReadDocx* read : {&small, &large}) {
    ASSERT_EQ(read->status, 0);
    _DRAW_BASE* frame = FrameOf(*read);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(static_cast<_DRAW_ITEM*>(frame)->Chart(), nullptr);
    // The paragraph after the chart's is read.
    EXPECT_EQ(testing::Blocks(read->Doc()->Story(kStoryMain)->FirstPara()).back(), "after<13>");
  }
  EXPECT_GE(large.steps - small.steps, 5);  // about 100 KB of part text
}

}  // namespace
}  // namespace zq
