// The first page of PDF files, side by side with the PDF engine called directly. Each file is
// opened and its page 1 drawn at 1,700 pixels on its longer side, by the library (through its C
// interface, as a host does: open, wait for the page-count callback, draw) and by the engine's own
// calls (a context, the document, the page run into a draw device), alternately, best of `--runs`
// each. It prints each file's times and ratio, then the median and 90th percentile of the ratios.
// With several `--library` options the builds are timed in the same alternation, each against
// the same engine time. Run it pinned to a few cores:
//   taskset -c 2-4 build/bench/bench_pdf_first_page DIR_OR_FILES... [--fonts LIST] [--runs 3]
#include <dirent.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

#include "zqviewer.h"

namespace {

constexpr int kLongestSide = 1700;
constexpr int kRgb = 9;  // three bytes a pixel, drawn in place by both
constexpr int kDisplayDpi = 96;
constexpr double kWaitSeconds = 30;

double Now() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

/// The zoom in percent that brings a page of `width` x `height` pixels at 100 % to the longer side.
int ZoomFor(int width, int height) {
  return std::clamp(kLongestSide * 100 / std::max({width, height, 1}), 1, 1000);
}

/// A pixel buffer outside both allocators, touched before any timing.
struct Pixels {
  explicit Pixels(size_t bytes) : size(bytes) {
    data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (data == MAP_FAILED) data = nullptr;
  }
  ~Pixels() {
    if (data) munmap(data, size);
  }
  void* data;
  size_t size;
};
constexpr size_t kPixelBytes = size_t{kLongestSide} * kLongestSide * 3;

// ---- The library, through the exported functions of one build ------------------------------

struct Library {
  std::string path;
  void* handle = nullptr;
  decltype(&_CreateViewer) create = nullptr;
  decltype(&_DeleteViewer) destroy = nullptr;
  decltype(&_SetFontPath) fonts = nullptr;
  decltype(&_OpenFile) open = nullptr;
  decltype(&_CloseFile) close = nullptr;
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
           find(open, "_OpenFile") && find(close, "_CloseFile") && find(page_size, "_PageImageSize") &&
           find(render, "_RendePage_withZoom");
  }
};

/// What the loading thread tells the waiting host.
struct Waiter {
  std::mutex mutex;
  std::condition_variable changed;
  int pages = 0;
  bool finished = false;

  static void OnLoad(void* user, int, int finished, int) {
    auto* self = static_cast<Waiter*>(user);
    std::lock_guard<std::mutex> hold(self->mutex);
    if (finished) self->finished = true;
    self->changed.notify_all();
  }
  static void OnPageCount(void* user, int count) {
    auto* self = static_cast<Waiter*>(user);
    std::lock_guard<std::mutex> hold(self->mutex);
    self->pages = std::max(self->pages, count);
    self->changed.notify_all();
  }
  /// True once page 1 is laid out; false when loading ended without it or took too long.
  bool WaitForPage1() {
    std::unique_lock<std::mutex> hold(mutex);
    changed.wait_for(hold, std::chrono::duration<double>(kWaitSeconds),
                     [&] { return pages > 0 || finished; });
    return pages > 0;
  }
};

/// Milliseconds from opening to page 1 drawn; negative when it failed.
double TimeLibrary(const Library& lib, ZqViewer* viewer, const char* file, Pixels* pixels) {
  Waiter waiter;
  int status = 0;
  const double start = Now();
  lib.open(viewer, const_cast<char*>(file), 0, &Waiter::OnLoad, &Waiter::OnPageCount, nullptr, nullptr,
           &waiter, &status);
  double result = -1;
  if (status == 0 && waiter.WaitForPage1()) {
    int width = 0, height = 0;
    lib.page_size(viewer, 1, 100, &width, &height, &status);
    const int zoom = ZoomFor(width, height);
    if (!status) lib.page_size(viewer, 1, zoom, &width, &height, &status);
    width = std::clamp(width, 1, kLongestSide);
    height = std::clamp(height, 1, kLongestSide);
    if (!status)
      lib.render(viewer, 1, static_cast<float>(zoom), kRgb, 1, 0, 0, width, height, pixels->data, width * 3,
                 &status);
    if (!status) result = Now() - start;
  }
  lib.close(viewer, &status);
  return result;
}

// ---- The engine, called directly -----------------------------------------------------------

/// Milliseconds from a new context to page 1 drawn; negative when it failed.
double TimeEngine(const char* file, Pixels* pixels) {
  const double start = Now();
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (!ctx) return -1;
  // The library says nothing either.
  fz_set_warning_callback(
      ctx, [](void*, const char*) {}, nullptr);
  fz_set_error_callback(
      ctx, [](void*, const char*) {}, nullptr);
  fz_document* doc = nullptr;
  fz_page* page = nullptr;
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  double result = -1;
  fz_var(doc);
  fz_var(page);
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    doc = fz_open_document(ctx, file);
    page = fz_load_page(ctx, doc, 0);
    const fz_rect bounds = fz_bound_page(ctx, page);
    // As the library sizes it: pixels at 96 per inch and 100 %, then the zoom in whole percent.
    const float unit = static_cast<float>(kDisplayDpi) / 72.0f;
    const int zoom = ZoomFor(static_cast<int>((bounds.x1 - bounds.x0) * unit + 0.5f),
                             static_cast<int>((bounds.y1 - bounds.y0) * unit + 0.5f));
    const float scale = unit * static_cast<float>(zoom) / 100.0f;
    const fz_matrix ctm = fz_pre_scale(fz_translate(-bounds.x0 * scale, -bounds.y0 * scale), scale, scale);
    fz_irect box = fz_round_rect(fz_transform_rect(bounds, ctm));
    box.x1 = std::min(box.x1, box.x0 + kLongestSide);
    box.y1 = std::min(box.y1, box.y0 + kLongestSide);
    const int width = box.x1 - box.x0;
    pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, box.y1 - box.y0, nullptr, 0, width * 3,
                                     static_cast<unsigned char*>(pixels->data));
    pixmap->x = box.x0;
    pixmap->y = box.y0;
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_run_page(ctx, page, device, ctm, nullptr);
    fz_close_device(ctx, device);
    result = Now() - start;
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, doc);
  }
  fz_catch(ctx) { result = -1; }
  fz_drop_context(ctx);
  return result;
}

// ---- The run -------------------------------------------------------------------------------

bool IsPdf(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0;
}

void AddFiles(const std::string& path, std::vector<std::string>* files) {
  DIR* dir = opendir(path.c_str());
  if (!dir) {
    files->push_back(path);
    return;
  }
  std::vector<std::string> found;
  while (dirent* entry = readdir(dir))
    if (IsPdf(entry->d_name)) found.push_back(path + "/" + entry->d_name);
  closedir(dir);
  std::sort(found.begin(), found.end());
  files->insert(files->end(), found.begin(), found.end());
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const size_t low = static_cast<size_t>(at);
  const size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

double Best(double a, double b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<Library> libraries;
  std::vector<std::string> files;
  std::string fonts =
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf;/usr/share/fonts/truetype/nanum/"
      "NanumGothic.ttf;/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf;/usr/share/fonts/truetype/droid/"
      "DroidSansFallbackFull.ttf";
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--library" && i + 1 < argc) {
      libraries.push_back({argv[++i]});
    } else if (arg == "--fonts" && i + 1 < argc) {
      fonts = argv[++i];
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      AddFiles(arg, &files);
    }
  }
  if (libraries.empty()) libraries.push_back({ZQ_LIBRARY_PATH});
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s [--library SO]... [--fonts LIST] [--runs N] DIR_OR_FILE...\n", argv[0]);
    return 2;
  }
  std::vector<ZqViewer*> viewers;
  for (Library& lib : libraries) {
    if (!lib.Load()) return 2;
    int status = 0;
    viewers.push_back(lib.create(nullptr, &status));
    lib.fonts(viewers.back(), fonts.c_str(), &status);
    if (!viewers.back() || status) return 2;
  }
  Pixels pixels(kPixelBytes);
  if (!pixels.data) return 2;

  std::printf("%-40s %9s", "file", "engine_ms");
  for (size_t l = 0; l < libraries.size(); ++l) std::printf(" %8s%zu %7s%zu", "ms", l, "ratio", l);
  std::printf("\n");
  std::vector<std::vector<double>> ratios(libraries.size());
  for (const std::string& file : files) {
    double engine = -1;
    std::vector<double> ours(libraries.size(), -1);
    for (int r = 0; r < runs; ++r) {
      for (size_t l = 0; l < libraries.size(); ++l) {
        engine = Best(engine, TimeEngine(file.c_str(), &pixels));
        ours[l] = Best(ours[l], TimeLibrary(libraries[l], viewers[l], file.c_str(), &pixels));
      }
    }
    const char* name = std::strrchr(file.c_str(), '/');
    std::printf("%-40.40s %9.2f", name ? name + 1 : file.c_str(), engine);
    for (size_t l = 0; l < libraries.size(); ++l) {
      const bool both = engine > 0 && ours[l] > 0;
      if (both) ratios[l].push_back(ours[l] / engine);
      std::printf(" %9.2f %8.3f", ours[l], both ? ours[l] / engine : 0.0);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  for (size_t l = 0; l < libraries.size(); ++l) {
    std::printf("%s: %zu files, median %.3f, 90th percentile %.3f\n", libraries[l].path.c_str(),
                ratios[l].size(), Quantile(ratios[l], 0.5), Quantile(ratios[l], 0.9));
  }
  for (size_t l = 0; l < libraries.size(); ++l) {
    int status = 0;
    libraries[l].destroy(viewers[l], &status);
  }
  return 0;
}
