/*
 * Simulates a document family whose loading, errors and pixels follow from a short text header,
 * and counts misuse by the host. Open checks the tag and builds a document from the parsed
 * settings; IdleSlice then advances loading by one step per call, and CreatePageJob makes jobs
 * that paint the caller's buffer a few rows per Step. The counters and the hold flag are shared by
 * the whole process and not reset here, so a test has to compare values before and after.
 */
#include "fake/fake_family.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "graphics/image/image_loader.h"

namespace zq::fake {
namespace {

std::atomic<int> g_faults{0};
std::atomic<int> g_live{0};
std::atomic<int> g_slices{0};
std::atomic<int> g_low_memory{0};
std::atomic<bool> g_hold{false};

// Reads the calling thread's own processor clock, so time spent asleep or waiting for a core does
// not count towards a burn.
int64_t CpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

/// Burns `micros` of this thread's processor time unless `stop` is raised.
void Burn(int micros, const std::atomic<bool>& stop) {
  const int64_t until = CpuMicros() + micros;
  while (CpuMicros() < until && !stop.load(std::memory_order_relaxed)) {
  }
}

class FakePageJob final : public PageJob {
 public:
  // The live count rises here and falls in the destructor, so it balances only if this runs once
  // for each object.
  void Construct(const PageRequest& request, bool undrawn, bool record_oom, int* err) {
    request_ = request;
    undrawn_ = undrawn;
    record_oom_ = record_oom;
    ++g_live;
    *err = 0;
  }
  ~FakePageJob() override { --g_live; }

  // Returns true while rows remain. A Stop during the burn merely shortens it; the next Step then
  // returns false, and Drawn tells a stopped job from a complete one.
  bool Step(int* err) override {
    *err = 0;
    while (g_hold && !stopped_) usleep(500);
    // Like a real drawing walk, a stopped job ends at once and looks done.
    if (stopped_) return false;
    constexpr int kRowsPerStep = 4;
    auto* base = static_cast<uint8_t*>(request_.pixels);
    // Clamped so the last step stays inside the buffer: a height of 10 ends its steps at rows 4, 8
    // and 10.
    const int end = row_ + kRowsPerStep < request_.height ? row_ + kRowsPerStep : request_.height;
    for (; row_ < end; ++row_) {
      // The stride is in bytes, and the 64-bit product keeps a tall image from overflowing int.
      auto* line = reinterpret_cast<uint32_t*>(base + int64_t{row_} * request_.stride);
      for (int x = 0; x < request_.width; ++x) {
        // Adding the request's origin gives a part of a page the same pixels as that area of the
        // whole page.
        line[x] = PixelAt(request_.page, x + request_.x, row_ + request_.y, request_.zoom);
      }
    }
    Burn(50, stopped_);
    if (row_ < request_.height) return true;
    // Reported only after the last row is written, so Drawn is true even though the job ends with
    // an error.
    if (record_oom_) *err = ERR_NO_MEMORY;
    return false;
  }
  void Stop() override { stopped_ = true; }
  bool HasUndrawn() const override { return undrawn_ && !record_oom_; }
  bool Drawn() const override { return row_ >= request_.height; }

 private:
  PageRequest request_;
  bool undrawn_ = false;
  bool record_oom_ = false;
  int row_ = 0;
  std::atomic<bool> stopped_{false};
};

class FakeDocument final : public HostDocument {
 public:
  void Construct(const Spec& spec, int* err) {
    spec_ = spec;
    ++g_live;
    *err = 0;
  }
  ~FakeDocument() override {
    --g_live;
    if (in_slice_) ++g_faults;
  }

  void IdleSlice(int, int* err) override {
    // The exchange returns the old value, so a second thread entering during a slice sees true and
    // is counted.
    if (in_slice_.exchange(true)) ++g_faults;
    ++g_slices;
    // A stop raised before this point has no effect on the slice; only one raised later cuts the
    // burn short.
    stop_ = false;
    *err = 0;
    // Without the password a slice makes no progress: neither done_ nor the page count moves.
    if (spec_.password && !password_ok_) {
      if (events_) events_->PasswordNeeded();
      *err = ERR_PASSWORD_REQUIRED;
    } else if (!finished_) {
      Burn(spec_.burn_us, stop_);
      const int done = ++done_;
      // With 3 pages and 8 slices the count is 0 after slice 2, 1 after slice 3, 2 after slice 6
      // and 3 after slice 8. A slice setting of zero takes the first branch, so nothing divides by
      // it.
      const int pages = done >= spec_.slices ? spec_.pages : done * spec_.pages / spec_.slices;
      if (pages > pages_) {
        // Stored before the event, so a handler that asks for PageCount gets the new number.
        pages_ = pages;
        if (events_) events_->PageCountChanged(pages);
      }
      if (done >= spec_.slices) finished_ = true;
      // The error does not undo progress: a failing slice still counts, and loading still
      // finishes.
      if (spec_.out_of_memory || done <= spec_.out_of_memory_slices) *err = ERR_NO_MEMORY;
    }
    in_slice_ = false;
  }
  void StopLoading(int kind, int* err) override {
    *err = kind == 2 || kind == 4 ? 0 : ERR_BAD_ARGUMENT;
    if (!*err) {
      pages_ = pages_.load() > 0 ? pages_.load() : 0;
      // Ends loading with the pages counted so far; later slices burn nothing and the percentage
      // becomes 100.
      finished_ = true;
    }
  }
  void LowMemory() override {
    if (in_slice_) ++g_faults;
    ++low_memory_;
    ++g_low_memory;
  }
  void SetPassword(const uint16_t* text, int length, int* err) override {
    if (in_slice_) ++g_faults;
    // The password is "pw".
    password_ok_ = text && length == 2 && text[0] == 'p' && text[1] == 'w';
    *err = password_ok_ ? 0 : ERR_PASSWORD_REQUIRED;
  }
  void SetLocale(int locale) override {
    if (in_slice_) ++g_faults;
    locale_ = locale;
  }
  void SetEvents(DocumentEvents* events) override { events_ = events; }

  void RaiseStop() override { stop_ = true; }
  bool IsReadingFinished() const override { return finished_; }
  bool IsLayoutDone() const override { return finished_; }
  int LoadingPercent(bool) override {
    return finished_ ? 100 : done_.load() * 100 / (spec_.slices > 0 ? spec_.slices : 1);
  }
  int PageCount() const override { return pages_; }
  bool PageSize(int page, int* width, int* height) const override {
    // Pages count from 1, and one not yet counted fails with the outputs untouched.
    if (page < 1 || page > pages_) return false;
    *width = page % 2 ? kPortraitWidth : kPortraitHeight;
    *height = page % 2 ? kPortraitHeight : kPortraitWidth;
    return true;
  }
  int ViewerType() const override { return 32; }
  int SupportEncrypt() const override { return spec_.password ? 1 : 0; }
  int ImageState() const override { return spec_.image_oom && finished_ ? IMAGE_STATE_NO_MEMORY : 0; }

  Ref<PageJob> CreatePageJob(const PageRequest& request, int* err) override {
    if (request.page < 1 || request.page > pages_) return Fail(err, ERR_BAD_ARGUMENT, Ref<PageJob>());
    // The undrawn state is fixed at creation, so a job made during loading keeps it even if
    // loading ends before its first Step.
    return Make<FakePageJob>(app(), err, request, spec_.undrawn && !finished_, spec_.record_oom);
  }
  // The fake's missing parts are ready once loading has finished.
  void WatchPage(int page, bool watch) override {
    std::lock_guard<std::mutex> hold(watch_mutex_);
    // Erasing first serves both directions and keeps a page watched twice from being listed twice.
    watched_.erase(std::remove(watched_.begin(), watched_.end(), page), watched_.end());
    if (watch) watched_.push_back(page);
  }
  void UnwatchAllPages() override {
    std::lock_guard<std::mutex> hold(watch_mutex_);
    watched_.clear();
  }
  void TakeReadyPages(Array<int>* ready, bool) override {
    std::lock_guard<std::mutex> hold(watch_mutex_);
    // Until loading ends the watch list is kept; afterwards one call hands over the pages and
    // empties it.
    if (!finished_) return;
    int err = 0;
    for (int page : watched_) ready->Add(page, &err);
    watched_.clear();
  }

 private:
  Spec spec_;
  DocumentEvents* events_ = nullptr;
  std::atomic<bool> in_slice_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int> done_{0};
  std::atomic<int> pages_{0};
  bool password_ok_ = false;
  std::atomic<int> low_memory_{0};
  int locale_ = -2;
  std::mutex watch_mutex_;
  std::vector<int> watched_;
};

}  // namespace

Spec ParseSpec(std::span<const uint8_t> head) {
  Spec spec;
  char text[128] = {};
  // Copies at most 127 bytes, leaving the final zero that strstr and sscanf rely on.
  std::memcpy(text, head.data(), head.size() < sizeof text - 1 ? head.size() : sizeof text - 1);
  // A missing key or unreadable number leaves the default in place.
  auto read = [&](const char* key, int* value) {
    if (const char* at = std::strstr(text, key)) std::sscanf(at + std::strlen(key), "%d", value);
  };
  int password = 0, undrawn = 0, oom = 0, record_oom = 0, image_oom = 0;
  read("pages=", &spec.pages);
  read("slices=", &spec.slices);
  read("password=", &password);
  read("undrawn=", &undrawn);
  read("burn=", &spec.burn_us);
  // The leading space keeps this key from matching inside "recordoom=" or "imageoom=".
  read(" oom=", &oom);
  read("oomslices=", &spec.out_of_memory_slices);
  read("recordoom=", &record_oom);
  read("imageoom=", &image_oom);
  spec.image_oom = image_oom != 0;
  spec.record_oom = record_oom != 0;
  spec.out_of_memory = oom != 0;
  spec.password = password != 0;
  spec.undrawn = undrawn != 0;
  return spec;
}

uint32_t PixelAt(int page, int x, int y, double zoom) {
  // Zoom counts in whole sixteenths, so 1.0 and 1.03 both give 16 and the same pixels.
  uint32_t h = static_cast<uint32_t>(page) * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
               static_cast<uint32_t>(y) * 0xC2B2AE3Du ^ static_cast<uint32_t>(zoom * 16);
  h ^= h >> 15;
  // The top byte is always set, so a zeroed buffer nobody painted cannot match.
  return h | 0xFF000000u;
}

Ref<HostDocument> Open(void* app, const DocumentSource&, std::span<const uint8_t> head, int* err) {
  // The head must hold at least four bytes. A foreign document returns null with err left alone.
  if (std::memcmp(head.data(), "FAKE", 4) != 0) return nullptr;  // not ours: unknown format
  return Make<FakeDocument>(app, err, ParseSpec(head));
}

const Opener kOpeners[1] = {{Signature::kText, &Open}};

void HoldDrawing(bool hold) { g_hold = hold; }

int Faults() { return g_faults.load(); }
int LiveObjects() { return g_live.load(); }
int SlicesRun() { return g_slices.load(); }
int LowMemoryCalls() { return g_low_memory.load(); }

}  // namespace zq::fake
