// HWP 2.0, 2.1 and 3.0 files through the C interface: each opens from a buffer, loads to the end
// and draws its first page.
#include <gtest/gtest.h>

#include <vector>

#include "host/detect/openers.h"
#include "support.h"
#include "support/hwp_builder.h"
#include "zqviewer.h"

namespace zq::test {
namespace {

// Builds a twenty-paragraph document per version in memory, opens it in a fresh viewer with a font
// set, waits for the finished load report, then sizes and draws page 1 at zoom 50. Each step
// asserts what the next one relies on.
TEST(HwpOldFamily, EveryVersionOpensLoadsAndDraws) {
  SetOpenersForTesting({});
  for (int version : {20, 21, 30}) {
    int status = -1;
    ZqViewer* viewer = _CreateViewer(nullptr, &status);
    ASSERT_EQ(status, 0);
    _SetFontPath(viewer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &status);
    testing::Hwp30FileBuilder file(version);
    // Only the 3.0 document is built compressed; 20 and 21 are built plain.
    file.Compressed(version == 30);
    for (int i = 0; i < 20; ++i)
      file.Para(testing::Hwp30ParaBuilder().Codes(u"Words on a line of the page\r"));
    std::vector<uint8_t> bytes = file.Build();
    Events loaded;
    _OpenFileFromBuffer(viewer, bytes.data(), static_cast<int>(bytes.size()), 0, &Events::Load, nullptr,
                        nullptr, nullptr, &loaded, &status);
    ASSERT_EQ(status, 0) << version;
    ASSERT_TRUE(WaitFor([&] { return loaded.finished.load() == 1; })) << version;
    EXPECT_EQ(loaded.load_status.load(), 0) << version;
    ASSERT_GE(_PageCount(viewer), 1) << version;
    int width = 0, height = 0;
    _PageImageSize(viewer, 1, 50, &width, &height, &status);
    ASSERT_EQ(status, 0);
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    _Create_PageImage2(viewer, 1, 50, 0, 0, width, height, width * 4, pixels.data(), &status);
    EXPECT_EQ(status, 0);
    int ink = 0;
    // The mask drops the top byte, so a white pixel such as 0xFFFFFFFF adds 0 whatever its alpha,
    // and one with any colour channel below 255 adds 1.
    for (uint32_t p : pixels) ink += (p & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 100) << version << ": no text on the page";
    _DeleteViewer(viewer, &status);
  }
}

}  // namespace
}  // namespace zq::test
