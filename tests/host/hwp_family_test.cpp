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
using testing::HwpFields;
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

/// One paragraph of `text`; a page-number position of `place` when it is 0 or more.
std::vector<uint8_t> Document(const std::u16string& text, int place = -1) {
  HwpDocInfoBuilder info;
  info.CharShape(2400, 0).ParaShape(1 << 2, 0, 0);
  HwpParaBuilder para(text);
  para.Shape(0, 0);
  if (place >= 0)
    para.Control("pgnp", HwpFields().U32(static_cast<uint32_t>(place) << 8).U16(0).U16(0).U16(0).U16(0).bytes,
                 {}, 21);
  HwpFileBuilder file;
  file.DocInfo(info.Build()).Section(para.Build());
  return file.Build();
}

/// Pixels of the top or bottom quarter of page 1 that differ from the page's middle.
int Ink(const std::u16string& text, int place = -1, bool top = true) {
  SetOpenersForTesting({});
  int status = -1;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  _SetFontPath(viewer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &status);
  std::vector<uint8_t> bytes = Document(text, place);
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
    const size_t quarter = size_t(width) * (height / 4);
    const size_t from = top ? 0 : pixels.size() - quarter;
    for (size_t i = from; i < from + quarter; ++i) ink += pixels[i] != paper;
  }
  _DeleteViewer(viewer, &status);
  return ink;
}

TEST(HwpFamily, OpensFromABufferAndDrawsItsText) {
  EXPECT_GT(Ink(u"Hello world"), 20);
  EXPECT_EQ(Ink(u""), 0);
}

// Position 5 puts the page number at the bottom centre; 0 means no page number at all.
TEST(HwpFamily, PageNumbersStandWhereTheirPositionSays) {
  EXPECT_GT(Ink(u"", 5, /*top=*/false), 5);
  EXPECT_EQ(Ink(u"", 0, /*top=*/false), 0);
  EXPECT_EQ(Ink(u"", 0, /*top=*/true), 0);
}

}  // namespace
}  // namespace zq::test
