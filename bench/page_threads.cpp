// Finished pages of one document drawn by one thread in turn, then by several threads at once.
// Each file is opened through the C interface and loaded to the end; then its first `--pages`
// pages are drawn at `--zoom` percent, by one thread and by `--threads` threads that take the next
// page as they come free, `--runs` times each, alternately. Every page image is hashed, and the
// several-thread drawings must give the one-thread hashes. It prints, per file, the median times
// and the speed-up, and the processor time each way: on a machine that other work keeps busy the
// threads wait for cores, and equal processor times show that the drawings themselves do not wait
// for each other or work harder together. Run it pinned to as many cores as threads:
//   taskset -c 0-7 build/release/bench/bench_page_threads FILE... [--library SO] [--threads 8]
#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zqviewer.h"

namespace {

constexpr int kRgb = 9;  // three bytes a pixel
constexpr double kWaitSeconds = 300;

double Now() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

/// The processor time of the whole process, user and system, in milliseconds.
double ProcessorMillis() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Library {
  std::string path;
  void* handle = nullptr;
  decltype(&_CreateViewer) create = nullptr;
  decltype(&_DeleteViewer) destroy = nullptr;
  decltype(&_SetFontPath) fonts = nullptr;
  decltype(&_OpenFile) open = nullptr;
  decltype(&_CloseFile) close = nullptr;
  decltype(&_PageCount) page_count = nullptr;
  decltype(&_PageImageSize) page_size = nullptr;
  decltype(&_RendePage_withZoom) render = nullptr;

  bool Load() {
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      std::fprintf(stderr, "bench: %s\n", dlerror());
      return false;
    }
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
      return function != nullptr;
    };
    return find(create, "_CreateViewer") && find(destroy, "_DeleteViewer") && find(fonts, "_SetFontPath") &&
           find(open, "_OpenFile") && find(close, "_CloseFile") && find(page_count, "_PageCount") &&
           find(page_size, "_PageImageSize") && find(render, "_RendePage_withZoom");
  }
};

/// Waits for the load callback's "finished".
struct Waiter {
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;

  static void OnLoad(void* user, int, int finished, int) {
    auto* self = static_cast<Waiter*>(user);
    std::lock_guard<std::mutex> hold(self->mutex);
    if (finished) self->finished = true;
    self->changed.notify_all();
  }
  bool WaitForEnd() {
    std::unique_lock<std::mutex> hold(mutex);
    return changed.wait_for(hold, std::chrono::duration<double>(kWaitSeconds), [&] { return finished; });
  }
};

uint64_t Hash(const uint8_t* bytes, size_t size) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

struct Page {
  int number = 0, width = 0, height = 0;
};

/// One buffer a page, cleared before each timing.
using Buffers = std::vector<std::vector<uint8_t>>;

/// Draws `pages` with `threads` threads, each taking the next page; the time, and in `cpu` the
/// processor time. The hashes by page are taken after the timing.
double DrawAll(const Library& lib, ZqViewer* viewer, const std::vector<Page>& pages, int zoom, int threads,
               Buffers* buffers, std::vector<uint64_t>* hashes, int* failures, double* cpu) {
  std::atomic<size_t> next{0};
  std::atomic<int> failed{0};
  buffers->resize(pages.size());
  for (size_t i = 0; i < pages.size(); ++i)
    (*buffers)[i].assign(size_t(pages[i].width) * 3 * pages[i].height, 0);
  auto body = [&] {
    for (size_t i; (i = next.fetch_add(1)) < pages.size();) {
      const Page& p = pages[i];
      int status = 0;
      lib.render(viewer, p.number, static_cast<float>(zoom), kRgb, 1, 0, 0, p.width, p.height,
                 (*buffers)[i].data(), p.width * 3, &status);
      if (status) failed.fetch_add(1);
    }
  };
  const double start = Now(), start_cpu = ProcessorMillis();
  if (threads <= 1) {
    body();
  } else {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(body);
    for (std::thread& t : pool) t.join();
  }
  const double took = Now() - start;
  *cpu = ProcessorMillis() - start_cpu;
  hashes->assign(pages.size(), 0);
  for (size_t i = 0; i < pages.size(); ++i) (*hashes)[i] = Hash((*buffers)[i].data(), (*buffers)[i].size());
  *failures = failed.load();
  return took;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  Library lib{ZQ_LIBRARY_PATH};
  std::vector<std::string> files;
  std::string fonts =
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf;/usr/share/fonts/truetype/nanum/"
      "NanumGothic.ttf;/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf;/usr/share/fonts/truetype/droid/"
      "DroidSansFallbackFull.ttf";
  int threads = 8, max_pages = 48, zoom = 150, runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto number = [&](int* value) { *value = std::max(1, std::atoi(argv[++i])); };
    if (arg == "--library" && i + 1 < argc) {
      lib.path = argv[++i];
    } else if (arg == "--fonts" && i + 1 < argc) {
      fonts = argv[++i];
    } else if (arg == "--threads" && i + 1 < argc) {
      number(&threads);
    } else if (arg == "--pages" && i + 1 < argc) {
      number(&max_pages);
    } else if (arg == "--zoom" && i + 1 < argc) {
      number(&zoom);
    } else if (arg == "--runs" && i + 1 < argc) {
      number(&runs);
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s FILE... [--library SO] [--threads N] [--pages N] [--zoom P] [--runs N]\n",
                 argv[0]);
    return 2;
  }
  if (!lib.Load()) return 2;
  int bad = 0;
  std::printf("%-24s %5s %10s %10s %8s %10s %10s %s\n", "file", "pages", "one_ms", "many_ms", "speedup",
              "one_cpu", "many_cpu", "pixels");
  for (const std::string& file : files) {
    int status = 0;
    ZqViewer* viewer = lib.create(nullptr, &status);
    if (!viewer || status) return 2;
    lib.fonts(viewer, fonts.c_str(), &status);
    Waiter waiter;
    lib.open(viewer, const_cast<char*>(file.c_str()), 0, &Waiter::OnLoad, nullptr, nullptr, nullptr, &waiter,
             &status);
    if (status || !waiter.WaitForEnd()) {
      std::printf("%-24s cannot be loaded (%d)\n", file.c_str(), status);
      lib.destroy(viewer, &status);
      ++bad;
      continue;
    }
    std::vector<Page> pages;
    const int count = std::min(lib.page_count(viewer), max_pages);
    for (int n = 1; n <= count; ++n) {
      Page p{n};
      lib.page_size(viewer, n, zoom, &p.width, &p.height, &status);
      if (!status && p.width > 0 && p.height > 0) pages.push_back(p);
    }
    std::vector<double> one, many, one_cpu, many_cpu;
    double cpu = 0;
    std::vector<uint64_t> reference, hashes;
    Buffers buffers;
    bool same = true;
    int failures = 0, failed = 0;
    DrawAll(lib, viewer, pages, zoom, 1, &buffers, &reference, &failed, &cpu);  // warms the caches of both
    failures += failed;
    for (int r = 0; r < runs; ++r) {
      one.push_back(DrawAll(lib, viewer, pages, zoom, 1, &buffers, &hashes, &failed, &cpu));
      one_cpu.push_back(cpu);
      failures += failed;
      same = same && hashes == reference;
      many.push_back(DrawAll(lib, viewer, pages, zoom, threads, &buffers, &hashes, &failed, &cpu));
      many_cpu.push_back(cpu);
      failures += failed;
      same = same && hashes == reference;
      for (size_t i = 0; i < hashes.size() && i < reference.size(); ++i)
        if (hashes[i] != reference[i]) std::fprintf(stderr, "page %d differs\n", pages[i].number);
    }
    const char* name = std::strrchr(file.c_str(), '/');
    const double a = Median(one), b = Median(many);
    std::printf("%-24.24s %5zu %10.1f %10.1f %8.2f %10.1f %10.1f %s%s\n", name ? name + 1 : file.c_str(),
                pages.size(), a, b, b > 0 ? a / b : 0.0, Median(one_cpu), Median(many_cpu),
                same ? "same" : "DIFFERENT", failures ? " (drawings failed)" : "");
    std::fflush(stdout);
    if (!same || failures) ++bad;
    lib.close(viewer, &status);
    lib.destroy(viewer, &status);
  }
  return bad ? 1 : 0;
}
