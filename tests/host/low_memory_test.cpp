// Any one allocation of the engine may fail while a document of any format is opened, loaded and
// drawn: the host then gets a status of its interface and no crash, loading still ends with a page
// or a status, nothing is printed, and the engine gives back every byte it took.
#include <algorithm>

#include "base/platform/memory.h"
#include "samples.h"

namespace zq::test {
namespace {

// Every status bit the C interface may report.
constexpr int kPublicStatus = ZQ_ERR_FAILED | ZQ_ERR_NO_MEMORY | ZQ_ERR_NO_IMAGE_MEMORY |
                              ZQ_ERR_BAD_ARGUMENT | ZQ_ERR_FILE_OPEN | ZQ_ERR_UNKNOWN_FORMAT |
                              ZQ_ERR_OLD_FILE_VERSION | ZQ_ERR_CORRUPT | ZQ_ERR_NOT_SUPPORTED |
                              ZQ_ERR_PASSWORD_REQUIRED | ZQ_ERR_FONT_ENGINE | ZQ_ERR_FONT_FILE |
                              ZQ_ERR_ENCRYPTED | ZQ_ERR_FILE_CREATE | ZQ_ERR_BUSY | ZQ_ERR_THREAD_CREATE |
                              ZQ_ERR_PAGE_INCOMPLETE | ZQ_ERR_NO_VIEWER_SLOT | ZQ_ERR_TOO_MANY_RENDERERS;

bool IsPublicStatus(int status) { return status >= 0 && (status & ~kPublicStatus) == 0; }

/// What one run of open, load and draw saw.
struct Attempt {
  int open = 0, load = 0;
  int pages = 0;
  bool loaded = true;
  Picture first;
  std::string printed;  // what went to the process's standard error
};

void OpenLoadDrawInto(const Bytes& bytes, Attempt* run) {
  OpenDocument doc(bytes);
  run->open = doc.status();
  if (run->open) return;
  run->loaded = doc.WaitLoaded();
  run->load = doc.LoadStatus();
  run->pages = _PageCount(doc.viewer());
  if (run->pages >= 1) run->first = doc.Draw(1);
}

Attempt OpenLoadDraw(const Bytes& bytes) {
  Attempt run;
  ::testing::internal::CaptureStderr();
  OpenLoadDrawInto(bytes, &run);
  run.printed = ::testing::internal::GetCapturedStderr();
  return run;
}

/// What is wrong with a run short of memory; empty when nothing is.
std::string Fault(const Attempt& run, uint64_t bytes_before) {
  if (!run.loaded) return "loading never ended";
  if (!IsPublicStatus(run.open) || !IsPublicStatus(run.load) ||
      !IsPublicStatus(std::max(run.first.status, 0)))
    return "a status outside the interface: " + std::to_string(run.open) + " " + std::to_string(run.load) +
           " " + std::to_string(run.first.status);
  if (run.open == 0 && run.load == 0 && run.pages < 1) return "loading ended with no page and no status";
  if (!run.printed.empty()) return "the library printed: " + run.printed;
  const uint64_t after = ext_bytes_in_use();
  if (after != bytes_before) return std::to_string(int64_t(after - bytes_before)) + " bytes were kept";
  return "";
}

// Evenly spread allocation numbers from 1 to `count`, all of them when there are few.
std::vector<int64_t> Sampled(int64_t count) {
  constexpr int64_t kSamples = 150;
  std::vector<int64_t> out;
  const int64_t step = std::max<int64_t>(1, count / kSamples);
  for (int64_t n = 1; n <= count; n += step) out.push_back(n);
  return out;
}

TEST(LowMemory, EveryAllocationOfEachFormatMayFail) {
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    const Bytes bytes = sample.build(2);
    const Attempt clean = OpenLoadDraw(bytes);  // also fills the process-wide caches once
    ASSERT_EQ(clean.open, 0);
    ASSERT_EQ(clean.load, 0);
    ASSERT_EQ(clean.first.status, 0);

    const uint64_t before = ext_bytes_in_use();
    constexpr int64_t kPlenty = int64_t{1} << 40;
    zq::testing::FailAllocationAfter(kPlenty);
    OpenLoadDraw(bytes);
    const int64_t allocations = kPlenty - zq::testing::AllocationsBeforeFailure();
    zq::testing::FailAllocationAfter(0);
    ASSERT_GT(allocations, 10);

    int reported = 0;  // a few reports of each format are enough
    for (int64_t n : Sampled(allocations)) {
      zq::testing::FailAllocationAfter(n);
      const Attempt run = OpenLoadDraw(bytes);
      zq::testing::FailAllocationAfter(0);
      const std::string fault = Fault(run, before);
      if (!fault.empty() && reported++ < 3)
        ADD_FAILURE() << sample.name << ", allocation " << n << " of " << allocations << ": " << fault;
    }
  }
}

}  // namespace
}  // namespace zq::test
