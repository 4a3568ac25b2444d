// The PDF family through the public C interface of the shared library.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zqviewer.h"

namespace {

// Collects what the viewer's callbacks report. The fields are atomic because the test thread polls
// them while a callback may run on another thread; each static hook gets the struct back through
// its void pointer.
struct Events {
  std::atomic<int> passwords{0};
  std::atomic<int> finished{0};
  std::atomic<int> status{0};
  static void Load(void* self, int, int finished, int status) {
    auto* e = static_cast<Events*>(self);
    // Bits accumulate, so a later callback with status 0 cannot erase an error reported earlier.
    e->status |= status;
    if (finished) e->finished = 1;
  }
  static void Password(void* self) { ++static_cast<Events*>(self)->passwords; }
};

// Polls about once a millisecond, up to 20000 times, so a load that never gets there fails the
// test after at least 20 seconds instead of hanging it.
template <class F>
bool WaitFor(F condition) {
  for (int i = 0; i < 20000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return condition();
}

TEST(PdfInterface, WrongPasswordIsRetriedAndTheRightOneOpens) {
  int status = 0;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  ASSERT_EQ(status, 0);
  Events events;
  std::string path = std::string(ZQ_PDF_TEST_DATA) + "/encrypted.pdf";
  _OpenFile(viewer, path.data(), 0, &Events::Load, nullptr, &Events::Password, nullptr, &events, &status);
  // An encrypted file still opens with status 0; the need for a password shows only later, through
  // the callback.
  ASSERT_EQ(status, 0);
  EXPECT_EQ(_FileType(viewer), 7);
  EXPECT_EQ(_IsSupportEncrypt(viewer), 1);
  ASSERT_TRUE(WaitFor([&] { return events.passwords.load() > 0; }));
  EXPECT_EQ(_IsReadingFinished(viewer), 0);

  const std::u16string wrong = u"nope";
  _SetPassword(viewer, reinterpret_cast<const uint16_t*>(wrong.data()), static_cast<int>(wrong.size()),
               &status);
  EXPECT_EQ(status, ZQ_ERR_ENCRYPTED);
  EXPECT_EQ(_PageCount(viewer), 0);
  // Five UTF-16 units, two of them outside ASCII, so the text must be converted properly to match.
  const std::u16string right = u"gr\u00fc\u00dfe";
  _SetPassword(viewer, reinterpret_cast<const uint16_t*>(right.data()), static_cast<int>(right.size()),
               &status);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return _IsReadingFinished(viewer) == 1; }));
  EXPECT_EQ(_PageCount(viewer), 2);
  EXPECT_EQ(_PageTotalCount(viewer), 2);
  EXPECT_EQ(_ReadingPercent(viewer, 1), 100);

  // Page 1 at 50% and 96 dpi is 408 x 528 pixels; the black box sits in the bottom-left corner.
  constexpr int kWidth = 408, kHeight = 528;
  std::vector<uint32_t> pixels(kWidth * kHeight, 0);
  _RendePage_withZoom(viewer, 1, 50, 11, 1, 0, 0, kWidth, kHeight, pixels.data(), kWidth * 4, &status);
  EXPECT_EQ(status, 0);
  const uint8_t* corner = reinterpret_cast<const uint8_t*>(&pixels[520 * kWidth + 10]);
  // The buffer starts as zeros, which would pass the dark corner check undrawn; only this bright
  // pixel proves that the page was painted.
  const uint8_t* middle = reinterpret_cast<const uint8_t*>(&pixels[200 * kWidth + 200]);
  EXPECT_LT(corner[0], 60);
  EXPECT_GT(middle[0], 200);

  // The viewer holds a pointer to events, so it is closed and deleted while events is still in
  // scope.
  _CloseFile(viewer, &status);
  _DeleteViewer(viewer, &status);
}

// A host that gives no password callback hears of the request in the load callback, and
// loading ends.
TEST(PdfInterface, WithoutAPasswordCallbackLoadingEndsWithTheRequest) {
  int status = 0;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  ASSERT_EQ(status, 0);
  Events events;
  std::string path = std::string(ZQ_PDF_TEST_DATA) + "/encrypted.pdf";
  _OpenFile(viewer, path.data(), 0, &Events::Load, nullptr, nullptr, nullptr, &events, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitFor([&] { return events.finished.load() == 1; }));
  // Tests one bit, since status gathers the flags of every load callback.
  EXPECT_NE(events.status.load() & ZQ_ERR_PASSWORD_REQUIRED, 0);
  EXPECT_EQ(_IsReadingFinished(viewer), 1);
  EXPECT_EQ(_PageCount(viewer), 0);
  _CloseFile(viewer, &status);
  _DeleteViewer(viewer, &status);
}

}  // namespace
