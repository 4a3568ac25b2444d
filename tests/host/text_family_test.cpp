// The built families through the C interface: plain text opens from a path and a buffer, loads
// to the end, and its pages draw through the adapter and the page makers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/detect/openers.h"
#include "support.h"
#include "zqviewer.h"

namespace zq::test {
namespace {

// Opens plain text through the C interface with the built families, waits for loading to end, then
// draws pages into memory and inspects the pixels. The library reports progress to Loaded::Load,
// which runs on a loading thread while the test polls the atomic flags. Page counts, sizes and
// drawings are checked only after the finished flag is seen. The later tests measure where the
// first ink falls and compare pages drawn by many threads with the same pages drawn in turn.
struct Loaded {
  std::atomic<int> finished{0};
  std::atomic<int> status{0};
  // Statuses are ORed together so that an error in an early report survives later reports of 0.
  // The status is stored before the finished flag, so a test that sees finished == 1 also sees the
  // last status.
  static void Load(void* self, int, int finished, int status) {
    auto* loaded = static_cast<Loaded*>(self);
    loaded->status |= status;
    if (finished) loaded->finished = 1;
  }
};

class TextFamily : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenersForTesting({});
    int status = -1;
    viewer_ = _CreateViewer(nullptr, &status);
    ASSERT_EQ(status, 0);
    // Text is laid out with the host's fonts (fonts-dejavu-core is a build dependency).
    _SetFontPath(viewer_, kFont, &status);
    ASSERT_EQ(status, 0);
  }
  static constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Runs even when an assertion in SetUp failed. The handle is deleted before loaded_ is
  // destroyed, since the library holds a pointer to it as callback data.
  void TearDown() override {
    int status = -1;
    _DeleteViewer(viewer_, &status);
  }
  // A failed ASSERT here returns from this helper only, so callers carry on after it.
  void ExpectDrawable() {
    ASSERT_TRUE(WaitFor([&] { return loaded_.finished.load() == 1; }));
    EXPECT_EQ(loaded_.status.load(), 0);
    ASSERT_GE(_PageCount(viewer_), 1);
    EXPECT_EQ(_FileType(viewer_), 8);
    int status = -1, width = 0, height = 0;
    _PageImageSize(viewer_, 1, 50, &width, &height, &status);
    ASSERT_EQ(status, 0);
    ASSERT_GT(width, 10);
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    _Create_PageImage2(viewer_, 1, 50, 0, 0, width, height, width * 4, pixels.data(), &status);
    EXPECT_EQ(status, 0);
    // With an even height this index is the left end of the middle row (100 x 80 gives 4000, row
    // 40, column 0), so it tests background rather than text. The buffer began as zeros, so 0
    // means nothing was drawn there.
    EXPECT_NE(pixels[pixels.size() / 2], 0u) << "the page background was not drawn";
  }

  ZqViewer* viewer_ = nullptr;
  Loaded loaded_;
};

TEST_F(TextFamily, OpensFromAPathAndDraws) {
  const std::string path = WriteFile("words.txt", "hello world\nsecond line\n");
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, &Loaded::Load, nullptr, nullptr, nullptr, &loaded_,
            &status);
  ASSERT_EQ(status, 0);
  ExpectDrawable();
}

TEST_F(TextFamily, OpensFromABufferAndRefusesBinaryBytes) {
  static const unsigned char kText[] = "plain words in a buffer";
  int status = -1;
  // The size leaves out the terminating zero: the 23 characters are passed, not the array's 24
  // bytes.
  _OpenFileFromBuffer(viewer_, const_cast<unsigned char*>(kText), sizeof kText - 1, 0, &Loaded::Load, nullptr,
                      nullptr, nullptr, &loaded_, &status);
  ASSERT_EQ(status, 0);
  ExpectDrawable();

  static const unsigned char kBinary[] = {1, 2, 3, 0x1B, 0x7F, 5, 6, 7};
  _OpenFileFromBuffer(viewer_, const_cast<unsigned char*>(kBinary), sizeof kBinary, 0, nullptr, nullptr,
                      nullptr, nullptr, nullptr, &status);
  EXPECT_EQ(status, ZQ_ERR_UNKNOWN_FORMAT);
  // Readable text under another extension is refused too, so for a path the contents alone do not
  // decide.
  const std::string other = WriteFile("words.md", "hello");
  _OpenFile(viewer_, const_cast<char*>(other.c_str()), 0, nullptr, nullptr, nullptr, nullptr, nullptr,
            &status);
  EXPECT_EQ(status, ZQ_ERR_UNKNOWN_FORMAT);
}

// The host's page size and margins (tenths of a millimetre) shape plain-text pages.
TEST_F(TextFamily, HostMarginsPlaceTheText) {
  static const unsigned char kText[] = "margins";
  // Lays out the text with the given left margin and returns the leftmost column holding a dark
  // pixel, or -1 when there is none.
  const auto first_ink = [&](int left_margin) {
    int status = -1;
    _SetPageSize(viewer_, 2100, 2970, 0, &status);
    _SetPageMargin(viewer_, left_margin, 200, 200, 200, &status);
    EXPECT_EQ(status, 0);
    // The fixture's flag is still 1 from the previous call; without the reset the wait below would
    // end before this document had loaded.
    loaded_.finished = 0;
    _OpenFileFromBuffer(viewer_, const_cast<unsigned char*>(kText), sizeof kText - 1, 0, &Loaded::Load,
                        nullptr, nullptr, nullptr, &loaded_, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(WaitFor([&] { return loaded_.finished.load() == 1; }));
    int width = 0, height = 0;
    _PageImageSize(viewer_, 1, 50, &width, &height, &status);
    // The EXPECT checks above do not stop the lambda, so a failed size query can get this far; max
    // keeps a negative size from becoming a huge size_t.
    std::vector<uint32_t> pixels(size_t(std::max(width, 0)) * std::max(height, 0), 0);
    if (!pixels.empty())
      _Create_PageImage2(viewer_, 1, 50, 0, 0, width, height, width * 4, pixels.data(), &status);
    _CloseFile(viewer_, &status);
    // Columns form the outer loop, so the first hit is the leftmost one. Pixels that were not
    // drawn are 0 and count as ink, giving 0.
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y)
        if ((pixels[size_t(y) * width + x] & 0xFF) < 100) return x;
    return -1;
  };
  const int narrow = first_ink(100), wide = first_ink(600);
  // Rejects both -1, no ink found, and 0, which an undrawn buffer would give.
  ASSERT_GT(narrow, 0);
  // Half size at 96 pixels an inch: 50 mm more margin is about 94 pixels further right.
  EXPECT_NEAR(wide - narrow, 94, 6);
}

// Finished pages drawn by eight threads at once, while the host asks for page sizes and other
// figures, are the pages one thread draws in turn.
TEST_F(TextFamily, PagesDrawnByEightThreadsAtOnceAreThePagesDrawnAlone) {
  std::string text;
  for (int line = 0; line < 600; ++line)
    text += "line " + std::to_string(line) + " of words that differ on every page\n";
  const std::string path = WriteFile("many_pages.txt", text);
  int status = -1;
  _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, &Loaded::Load, nullptr, nullptr, nullptr, &loaded_,
            &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return loaded_.finished.load() == 1; }));
  const int pages = std::min(_PageCount(viewer_), 8);
  ASSERT_GE(pages, 4);
  int width = 0, height = 0;
  _PageImageSize(viewer_, 1, 40, &width, &height, &status);
  ASSERT_EQ(status, 0);
  // Each call fills its own buffer and only reads the captured width and height, so threads can
  // share this lambda. The size of page 1 serves for every page.
  auto draw = [&](int page, int* err) {
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    _Create_PageImage2(viewer_, page, 40, 0, 0, width, height, width * 4, pixels.data(), err);
    return pixels;
  };
  // Reference pictures, complete before the first thread starts and only read after that.
  std::vector<std::vector<uint32_t>> alone;
  for (int page = 1; page <= pages; ++page) {
    alone.push_back(draw(page, &status));
    ASSERT_EQ(status, 0);
  }
  ASSERT_NE(alone[0], alone[1]) << "the pages must differ for the comparison to mean anything";
  std::atomic<int> mismatches{0}, failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < pages; ++round) {
        // Each thread visits every page once from a staggered start, so different pages are drawn
        // together. With 8 pages, thread 3 in round 6 draws 1 + 9 % 8 = page 2.
        const int page = 1 + (t + round) % pages;
        int err = -1, w = 0, h = 0;
        _PageImageSize(viewer_, page, 40, &w, &h, &err);
        if (err || _IsPortrait(viewer_, page) != 1 || _HasImage(viewer_) != 0) ++failures;
        const auto pixels = draw(page, &err);
        if (err) ++failures;
        if (pixels != alone[page - 1]) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace zq::test
