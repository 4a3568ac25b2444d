// HWP documents through the C interface: a built 5.0 file opens from a buffer, loads to the end
// and its first page shows ink where its text stands, and nowhere when it has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/detect/openers.h"
#include "support.h"
#include "support/hwp_builder.h"
#include "zqviewer.h"

namespace zq::test {
namespace {

using testing::HwpDocInfoBuilder;
using testing::HwpFileBuilder;
using testing::HwpParaBuilder;

struct Loaded {
  std::atomic<int> finished{0};
  std::atomic<int> status{0};
  static void Load(void* self, int, int finished, int status) {
    auto* loaded = static_cast<Loaded*>(self);
    loaded->status |= status;
    if (finished) loaded->finished = 1;
  }
};

std::vector<uint8_t> Document(const std::u16string& text) {
  HwpDocInfoBuilder info;
  info.CharShape(2400, 0).ParaShape(1 << 2, 0, 0);
  HwpFileBuilder file;
  file.DocInfo(info.Build()).Section(HwpParaBuilder(text).Shape(0, 0).Build());
  return file.Build();
}

/// Pixels of the top quarter of page 1 that differ from the page's middle.
int InkAtTop(const std::u16string& text) {
  SetOpenersForTesting({});
  int status = -1;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  _SetFontPath(viewer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &status);
  std::vector<uint8_t> bytes = Document(text);
  Loaded loaded;
  _OpenFileFromBuffer(viewer, bytes.data(), static_cast<int>(bytes.size()), 0, &Loaded::Load, nullptr,
                      nullptr, nullptr, &loaded, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(WaitFor([&] { return loaded.finished.load() == 1; }));
  EXPECT_EQ(loaded.status.load(), 0);
  EXPECT_EQ(_FileType(viewer), 9);
  EXPECT_EQ(_PageCount(viewer), 1);
  int width = 0, height = 0;
  _PageImageSize(viewer, 1, 50, &width, &height, &status);
  EXPECT_EQ(status, 0);
  int ink = -1;
  if (width > 10 && height > 10) {
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    _Create_PageImage2(viewer, 1, 50, 0, 0, width, height, width * 4, pixels.data(), &status);
    EXPECT_EQ(status, 0);
    const uint32_t paper = pixels[pixels.size() / 2];
    ink = 0;
    for (int i = 0; i < width * (height / 4); ++i) ink += pixels[i] != paper;
  }
  _DeleteViewer(viewer, &status);
  return ink;
}

TEST(HwpFamily, OpensFromABufferAndDrawsItsText) {
  EXPECT_GT(InkAtTop(u"Hello world"), 20);
  EXPECT_EQ(InkAtTop(u""), 0);
}

}  // namespace
}  // namespace zq::test
