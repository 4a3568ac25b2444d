// Text of a slide shape whose preset keeps its text inside a smaller rectangle (an ellipse) is laid
// out and drawn in that same rectangle: centred text stays centred on the shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "samples.h"
#include "support.h"
#include "zqviewer.h"

namespace zq::test {
namespace {

// An ellipse of 4 x 4 inches at one inch from the corner, without fill or line, its one centred
// line anchored at the middle.
std::string Ellipse(const std::string& preset) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"e\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"
         "<a:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"3657600\" cy=\"3657600\"/></a:xfrm>"
         "<a:prstGeom prst=\"" +
         preset +
         "\"><a:avLst/></a:prstGeom><a:noFill/><a:ln><a:noFill/></a:ln></p:spPr>"
         "<p:txBody><a:bodyPr anchor=\"ctr\"/><a:lstStyle/><a:p><a:pPr algn=\"ctr\"/><a:r>"
         "<a:rPr sz=\"2400\"><a:solidFill><a:srgbClr "
         "val=\"000000\"/></a:solidFill></a:rPr><a:t>MMMM</a:t></a:r></a:p></p:txBody></p:sp>";
}

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink DrawAndMeasure(const std::string& preset) {
  zq::testing::DeckParts deck;
  deck.slides.push_back(zq::testing::Page("sld", Ellipse(preset)));
  Bytes bytes = Zip(zq::testing::Parts(deck));
  SetOpenersForTesting({});
  int status = -1;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  _SetDisplayDPI(viewer, 96, &status);
  _SetFontPath(viewer, kSampleFont, &status);
  Events events;
  _OpenFileFromBuffer(viewer, bytes.data(), static_cast<unsigned>(bytes.size()), 0, &Events::Load, nullptr,
                      nullptr, nullptr, &events, &status);
  Ink ink;
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  int width = 0, height = 0;
  _PageImageSize(viewer, 1, 100, &width, &height, &status);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
  _Create_PageImage2(viewer, 1, 100, 0, 0, width, height, width * 4, pixels.data(), &status);
  EXPECT_EQ(status, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixels[(static_cast<size_t>(y) * width + x) * 4] < 128) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
  _DeleteViewer(viewer, &status);
  return ink;
}

TEST(ShapeText, CentredTextStaysOnTheCentreOfAShapeWithAnInnerTextRectangle) {
  // The shape's centre: 1 + 2 inches from the slide's corner, at 96 pixels an inch.
  const int centre = 3 * 96;
  for (const char* preset : {"rect", "ellipse"}) {
    SCOPED_TRACE(preset);
    const Ink ink = DrawAndMeasure(preset);
    ASSERT_GE(ink.right, 0) << "no text drawn";
    EXPECT_NEAR((ink.left + ink.right) / 2, centre, 4);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, centre, 6);
  }
}

}  // namespace
}  // namespace zq::test
