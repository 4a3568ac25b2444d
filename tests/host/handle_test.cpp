// The handle through the C interface: settings, detection, queries and page-image arguments.
#include <cstdio>
#include <cstring>

#include "base/platform/memory.h"
#include "host/detect/detect.h"
#include "support.h"

namespace zq::test {
namespace {

TEST_F(HostTest, SettingsAreCheckedAndClamped) {
  int status = -1;
  _SetColorType(viewer_, 0, &status);
  EXPECT_EQ(status, ZQ_ERR_BAD_ARGUMENT);
  _SetColorType(viewer_, 17, &status);
  EXPECT_EQ(status, ZQ_ERR_BAD_ARGUMENT);
  _SetColorType(viewer_, 16, &status);
  EXPECT_EQ(status, 0);

  Events events;
  ASSERT_EQ(Open("FAKE pages=1 slices=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load(); }));
  int width = 0, height = 0;
  for (auto [dpi, want] : {std::pair{10, 50}, {5000, 1440}, {96, 96}}) {
    _SetDisplayDPI(viewer_, dpi, &status);
    _PageImageSize(viewer_, 1, 100, &width, &height, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(width, fake::kPortraitWidth * want / 600) << dpi;
  }
  for (int zoom : {0, 1001}) {
    _PageImageSize(viewer_, 1, zoom, &width, &height, &status);
    EXPECT_EQ(status, ZQ_ERR_BAD_ARGUMENT) << zoom;
  }
  _PageImageSize(viewer_, 2, 100, &width, &height, &status);
  EXPECT_EQ(status, ZQ_ERR_BAD_ARGUMENT);
  _PageImageSize(viewer_, 1, 100, nullptr, &height, &status);
  EXPECT_EQ(status, ZQ_ERR_BAD_ARGUMENT);
}

TEST_F(HostTest, PortraitPresentationTurnsLandscapePagesOnce) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=2 slices=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load(); }));
  int status = -1, width = 0, height = 0;
  _SetPortrait(viewer_, 1, &status);
  _PageImageSize(viewer_, 2, 100, &width, &height, &status);
  EXPECT_EQ(status, 0);
  EXPECT_LT(width, height);
  EXPECT_EQ(_IsPortrait(viewer_, 2), 0);
  EXPECT_EQ(_IsPortrait(viewer_, 3), -1);

  // Fitting a landscape page presented as portrait writes back the turned size.
  width = 200;
  height = 200;
  std::vector<uint32_t> pixels(200 * 200);
  _Create_PageImage_WidthSize(viewer_, 2, &width, &height, 800, pixels.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_LT(width, height);
  EXPECT_LE(height, 200);

  // Fitted into an image of the presented size, the turned page fills that image within its
  // stride: an image of the page's own orientation would run past the host's rows.
  constexpr int kWide = 60, kHigh = 100;
  constexpr uint32_t kUntouched = 0x5A5A5A5A;
  for (const bool with_format : {true, false}) {
    SCOPED_TRACE(with_format);
    std::vector<uint32_t> image(kWide * kHigh + kWide, kUntouched);
    if (with_format) {
      _RendePage_withSize(viewer_, 2, kWide, kHigh, ZQ_COLOR_RGBA32, 1, 0, 0, kWide, kHigh, image.data(),
                          kWide * 4, &status);
    } else {
      _Create_PageImage3(viewer_, 2, kWide, kHigh, 0, 0, kWide, kHigh, kWide * 4, image.data(), &status);
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(image[kWide * kHigh - 1], kUntouched);  // the last row is drawn
    EXPECT_EQ(image[kWide * kHigh], kUntouched);      // and nothing after it
  }
}

// A fitting render takes the zoom of the tighter side; a landscape page presented as portrait
// matches its width to the room's height. The fake page's pixels tell the zoom it was drawn at.
TEST_F(HostTest, FittingTakesTheZoomOfTheTighterSide) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=2 slices=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load(); }));
  int status = -1;
  _SetDisplayDPI(viewer_, 96, &status);
  // At 96 DPI and 100 %, page 1 is 81,600 x 105,600 hundredths of a pixel, page 2 the other way.
  const struct {
    int page, portrait, fit_width, fit_height;
    double zoom;
  } cases[] = {
      {1, 0, 300, 300, 300 * 10000.0 / 105600},  {1, 0, 300, 10000, 300 * 10000.0 / 81600},
      {2, 0, 200, 1000, 200 * 10000.0 / 105600}, {2, 1, 200, 1000, 200 * 10000.0 / 81600},
      {2, 1, 1000, 200, 200 * 10000.0 / 105600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.page << " " << c.portrait << " " << c.fit_width << "x" << c.fit_height);
    _SetPortrait(viewer_, c.portrait, &status);
    uint32_t pixels[4 * 4] = {};
    _Create_PageImage3(viewer_, c.page, c.fit_width, c.fit_height, 0, 0, 4, 4, 16, pixels, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(pixels[5], fake::PixelAt(c.page, 1, 1, c.zoom));
  }
}

// The budget is the process's: a host's budget lasts until the next handle is made, which sets the
// default again.
TEST_F(HostTest, MakingAHandleResetsTheProcessBudget) {
  _SetUseableSpace(viewer_, 1u << 20);
  EXPECT_LE(get_useable_space(), 1u << 20);
  int status = -1;
  ZqViewer* second = _CreateViewer(nullptr, &status);
  ASSERT_EQ(status, 0);
  EXPECT_GT(get_useable_space(), USABLE_SPACE_DEFAULT - (4u << 20));
  _DeleteViewer(second, &status);
}

TEST_F(HostTest, QueriesWithoutADocument) {
  int status = -1;
  EXPECT_EQ(_PageCount(viewer_), 0);
  EXPECT_EQ(_PageTotalCount(viewer_), -1);
  EXPECT_EQ(_ReadingPercent(viewer_, 1), 0);
  EXPECT_EQ(_FileType(viewer_), 0);
  EXPECT_EQ(_IsPortrait(viewer_, 1), -1);
  EXPECT_EQ(_GetCellString(viewer_, 0, 0, 0, nullptr, 0), -1);
  EXPECT_EQ(_GetExcelSheetName(viewer_, 0, nullptr, nullptr), -1);
  int width, height;
  _PageImageSize(viewer_, 1, 100, &width, &height, &status);
  EXPECT_EQ(status, ZQ_ERR_FAILED);
  _CancelLoading(viewer_, &status);
  EXPECT_EQ(status, ZQ_ERR_FAILED);
  _Cancel_PageImage(viewer_, &status);
  EXPECT_EQ(status, ZQ_ERR_FAILED);
  uint32_t pixel;
  for (const int zoom : {100, 0}) {  // without a document, any zoom
    _Create_PageImage2(viewer_, 1, zoom, 0, 0, 1, 1, 4, &pixel, &status);
    EXPECT_EQ(status, ZQ_ERR_FAILED) << zoom;
  }
  _Create_PageImage2(viewer_, 1, 100, 0, 0, 1, 1, 4, nullptr, &status);
  EXPECT_EQ(status, ZQ_ERR_BAD_ARGUMENT);
  status = 77;
  _SetPassword(viewer_, nullptr, 0, &status);
  EXPECT_EQ(status, 77) << "without a document the status is left alone";
}

TEST_F(HostTest, OlderInterfaceReportsNotSupported) {
  int status = 0;
  _DoLoading(nullptr, &status);
  EXPECT_EQ(status, ZQ_ERR_NOT_SUPPORTED);
  EXPECT_EQ(_GetFamilyName(0, nullptr, 0, 0, &status), 0);
  EXPECT_EQ(status, ZQ_ERR_NOT_SUPPORTED);
  EXPECT_EQ(_IsBuiltinFamily(), 0);
  _SetLogFile(nullptr, &status);
  EXPECT_EQ(status, -3);
}

TEST(Detection, SignaturesInOrder) {
  struct Case {
    const char* name;
    std::vector<uint8_t> start;
    int at;
    const char* path;
    Signature want;
  };
  const std::vector<uint8_t> hwp30 = [] {
    std::vector<uint8_t> bytes(30);
    std::memcpy(bytes.data(), "HWP Document File V3.00 \x1A\x01\x02\x03\x04\x05", 30);
    return bytes;
  }();
  const Case cases[] = {
      {"compound", {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}, 0, "a.txt", Signature::kCompound},
      {"pdf after other bytes",
       {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'},
       500,
       "a.doc",
       Signature::kPdf},
      {"pdf named xps", {'%', 'P', 'D', 'F', '-', '1', '.', '7', '\n'}, 0, "a.xps", Signature::kPdf},
      {"pdf version 0", {'%', 'P', 'D', 'F', '-', '0', '.', '0'}, 0, "a.bin", Signature::kNone},
      {"jpeg", {0xFF, 0xD8}, 0, "a.txt", Signature::kPicture},
      {"tiff", {'M', 'M', 0, 0x2A}, 0, nullptr, Signature::kPicture},
      {"xps by name", {'x'}, 0, "A.XPS", Signature::kXps},
      {"zip named txt", {'P', 'K', 3, 4}, 0, "a.txt", Signature::kZip},
      {"hwp 3.0", hwp30, 0, "a.hwp", Signature::kHwp30},
      {"text by name", {'h', 'i'}, 0, "NOTES.TXT", Signature::kText},
      {"text from a buffer", {'h', 'i'}, 0, nullptr, Signature::kText},
      {"other name", {'h', 'i'}, 0, "notes.md", Signature::kNone},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> head(kDetectBytes);
    std::copy(c.start.begin(), c.start.end(), head.begin() + c.at);
    EXPECT_EQ(DetectSignature(head, c.path), c.want) << c.name;
  }
}

TEST_F(HostTest, UnbuiltFamiliesAndForeignFilesAreUnknown) {
  int status = -1;
  Events events;
  // The fake takes only its own files: a text file of another kind has no reader.
  EXPECT_EQ(Open("plain words", &events), ZQ_ERR_UNKNOWN_FORMAT);
  const std::string pdf = WriteFile("doc.pdf", "%PDF-1.4\n");
  _OpenFile(viewer_, const_cast<char*>(pdf.c_str()), 0, nullptr, nullptr, nullptr, nullptr, nullptr, &status);
  EXPECT_EQ(status, ZQ_ERR_UNKNOWN_FORMAT);
  const std::string missing = ::testing::TempDir() + "no-such-file.txt";
  _OpenFile(viewer_, const_cast<char*>(missing.c_str()), 0, nullptr, nullptr, nullptr, nullptr, nullptr,
            &status);
  EXPECT_EQ(status, ZQ_ERR_FILE_OPEN);
  EXPECT_EQ(_PageCount(viewer_), 0);
  // A file that opens but cannot be read (the process's own memory at address 0) gives the
  // read's status.
  if (FILE* unreadable = std::fopen("/proc/self/mem", "rb")) {
    std::fclose(unreadable);
    _OpenFile(viewer_, const_cast<char*>("/proc/self/mem"), 0, nullptr, nullptr, nullptr, nullptr, nullptr,
              &status);
    EXPECT_EQ(status, ZQ_ERR_FAILED);
  }
}

TEST_F(HostTest, OpensFromABuffer) {
  static const char kText[] = "FAKE pages=2 slices=2";
  Events events;
  int status = -1;
  _OpenFileFromBuffer(viewer_, reinterpret_cast<unsigned char*>(const_cast<char*>(kText)), sizeof kText - 1,
                      0, &Events::Load, &Events::Count, nullptr, nullptr, &events, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load(); }));
  EXPECT_EQ(_PageCount(viewer_), 2);
  EXPECT_EQ(_ReadingPercent(viewer_, 1), 100);
  EXPECT_EQ(_IsReadingFinished(viewer_), 1);
  EXPECT_EQ(_FileType(viewer_), 8);
}

// Opening lets the open document go even when nothing is given to open.
TEST_F(HostTest, OpeningNothingClosesTheOpenDocument) {
  for (const bool buffer : {false, true}) {
    Events events;
    ASSERT_EQ(Open("FAKE pages=2 slices=1", &events), 0);
    ASSERT_TRUE(WaitFor([&] { return events.finished.load(); }));
    int status = -1;
    if (buffer) {
      _OpenFileFromBuffer(viewer_, nullptr, 10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &status);
    } else {
      _OpenFile(viewer_, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &status);
    }
    EXPECT_EQ(status, ZQ_ERR_BAD_ARGUMENT) << buffer;
    EXPECT_EQ(_PageCount(viewer_), 0) << buffer;
    EXPECT_EQ(_FileType(viewer_), 0) << buffer;
  }
}

// The renders that take a pixel format refuse one outside 1-16 rather than draw in another.
TEST_F(HostTest, SynchronousRendersRefuseAnUnknownPixelFormat) {
  Events events;
  ASSERT_EQ(Open("FAKE pages=1 slices=1", &events), 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load(); }));
  std::vector<uint32_t> pixels(64 * 64);
  for (const int type : {-1, 0, 17, 11}) {
    const int want = type == 11 ? 0 : ZQ_ERR_BAD_ARGUMENT;
    int status = -1;
    _RendePage_withZoom(viewer_, 1, 10.0f, type, 0, 0, 0, 64, 64, pixels.data(), 64 * 4, &status);
    EXPECT_EQ(status, want) << "zoom, type " << type;
    status = -1;
    _RendePage_withSize(viewer_, 1, 64, 64, type, 0, 0, 0, 64, 64, pixels.data(), 64 * 4, &status);
    EXPECT_EQ(status, want) << "size, type " << type;
  }
}

}  // namespace
}  // namespace zq::test
