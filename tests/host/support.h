// Shared pieces of the host tests: fake documents on disk, a handle, and event recording.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fake/fake_family.h"
#include "host/detect/openers.h"
#include "zqviewer.h"

namespace zq::test {

/// Writes `text` to a file of the test's scratch directory and returns its path; empty when the
/// file could not be written, which no open accepts.
inline std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return {};
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) == 0 && written) return path;
  std::remove(path.c_str());
  return {};
}

/// What the callbacks of one open recorded.
struct Events {
  std::mutex mutex;
  std::vector<int> counts;
  std::vector<int> updated;
  std::vector<std::pair<int, int>> reports;  // percentage and finished flag of each load report
  std::atomic<int> finished{0};
  std::atomic<int> load_status{0};
  std::atomic<int> loads{0};
  std::atomic<int> shortages{0};        // load reports that carried ZQ_ERR_NO_MEMORY
  std::atomic<int> finished_status{0};  // that of the report that loading had finished
  std::atomic<int> passwords{0};
  std::atomic<int> images{0};
  std::atomic<int> image_page{-2};
  std::atomic<int> image_status{0};

  static void Load(void* self, int percent, int finished, int status) {
    auto* e = static_cast<Events*>(self);
    {
      std::lock_guard<std::mutex> hold(e->mutex);
      e->reports.emplace_back(percent, finished);
    }
    e->load_status |= status;
    ++e->loads;
    if (status & ZQ_ERR_NO_MEMORY) ++e->shortages;
    if (finished) {
      e->finished_status = status;
      e->finished = 1;
    }
  }
  static void Count(void* self, int count) {
    auto* e = static_cast<Events*>(self);
    std::lock_guard<std::mutex> hold(e->mutex);
    e->counts.push_back(count);
  }
  static void Password(void* self) { ++static_cast<Events*>(self)->passwords; }
  static void Updated(void* self, int page) {
    auto* e = static_cast<Events*>(self);
    std::lock_guard<std::mutex> hold(e->mutex);
    e->updated.push_back(page);
  }
  static void Image(void* self, int page, int, int status) {
    auto* e = static_cast<Events*>(self);
    e->image_page = page;
    e->image_status = status;
    ++e->images;
  }
};

/// How many times slower a sanitizer build runs, for the bounds of waits and timings.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSlowdown = 5;
#else
constexpr int kSlowdown = 1;
#endif

/// Waits (at most 20 s, five times that under a sanitizer) until `condition` holds.
template <class Condition>
bool WaitFor(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20 * kSlowdown);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

/// A handle with the fake family standing in for the built ones.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenersForTesting(fake::kOpeners);
    int status = -1;
    viewer_ = _CreateViewer(nullptr, &status);
    ASSERT_EQ(status, 0);
    faults_ = fake::Faults();
  }
  void TearDown() override {
    int status = -1;
    _DeleteViewer(viewer_, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fake::Faults(), faults_) << "a slice overlapped another or outlived its document";
    EXPECT_EQ(fake::LiveObjects(), 0) << "a document or page job outlived its handle";
    SetOpenersForTesting({});
  }

  int Open(const std::string& spec, Events* events) {
    const std::string path = WriteFile(Name() + ".txt", spec);
    int status = -1;
    _OpenFile(viewer_, const_cast<char*>(path.c_str()), 0, &Events::Load, &Events::Count, &Events::Password,
              &Events::Updated, events, &status);
    return status;
  }

  static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  ZqViewer* viewer_ = nullptr;
  int faults_ = 0;
};

}  // namespace zq::test
