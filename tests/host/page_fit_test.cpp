// Page sizes come from documents: a page wider than an int of pixels still has a size and draws
// scaled into the box it is fitted to.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/detect/openers.h"
#include "support.h"
#include "support/ppt_builder.h"
#include "zqviewer.h"

namespace zq::test {
namespace {

TEST(PageFit, AHugePageHasASizeAndDrawsIntoItsBox) {
  SetOpenersForTesting({});
  testing_support::PptBuilder ppt;
  ppt.SlideSize(400000000, 300000000);  // about eleven kilometres wide
  ppt.AddSlide(ppt.AddMaster(), {}, {"wide"});
  std::vector<uint8_t> bytes = ppt.Build();

  int status = -1;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  _SetDisplayDPI(viewer, 1440, &status);
  Events events;
  _OpenFileFromBuffer(viewer, bytes.data(), static_cast<unsigned>(bytes.size()), 0, &Events::Load, nullptr,
                      nullptr, nullptr, &events, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  ASSERT_EQ(_PageCount(viewer), 1);

  int width = 0, height = 0;
  _PageImageSize(viewer, 1, 1000, &width, &height, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(width, INT32_MAX);
  EXPECT_GT(height, 0);

  std::vector<uint32_t> pixels(64 * 64);
  width = height = 64;
  _Create_PageImage_WidthSize(viewer, 1, &width, &height, 64 * 4, pixels.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(width, 64);
  EXPECT_LE(height, 64);
  _RendePage_withSize(viewer, 1, 64, 64, ZQ_COLOR_RGBA32, 1, 0, 0, 64, 64, pixels.data(), 64 * 4, &status);
  EXPECT_EQ(status, 0);
  _DeleteViewer(viewer, &status);
}

}  // namespace
}  // namespace zq::test
