// The rasteriser on a 1200 x 1700 RGBA page: an opaque rectangle fill against memset of the same
// bytes, and an anti-aliased shape and a wide stroke for scale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/device/image_dc.h"

namespace zq {
namespace {

// Times four ways of writing to a page of the same size, each in its own benchmark. Every one
// builds a fresh Page, prepares its path and colour outside the loop, and repeats only the drawing
// call. The memset and the rectangle fill also report bytes per second over the whole buffer, so
// the two rates compare directly.
constexpr int kWidth = 1200;
constexpr int kHeight = 1700;

struct Page {
  Page() : pixels(size_t{kWidth} * 4 * kHeight) {
    int err = 0;
    dc = _IMAGE_DC::NewDC_User(nullptr, pixels.data(), kWidth * 4, kWidth, kHeight, COLOR_RGBA32, &err);
    dc->SetDevideDPI(600, &err);  // one document unit per pixel
    dc->Start();
    dc->ResetClip(0);
  }
  // Declared before the device, which draws into this memory, so that it is destroyed after it.
  std::vector<unsigned char> pixels;
  Ref<_IMAGE_DC> dc;
};

Ref<_PATH> Rect(int l, int t, int r, int b) {
  int err = 0;
  Ref<_PATH> p = _PATH::New(nullptr, &err);
  p->MoveTo(l, t, &err);
  p->LineTo(r, t, &err);
  p->LineTo(r, b, &err);
  p->LineTo(l, b, &err);
  p->Close(&err);
  return p;
}

void BM_Memset(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    std::memset(page.pixels.data(), 0x7F, page.pixels.size());
    benchmark::ClobberMemory();
  }
  // One pass counts 1200 * 4 * 1700 = 8,160,000 bytes.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.pixels.size()));
}
BENCHMARK(BM_Memset);

void BM_OpaqueRectangleFill(benchmark::State& state) {
  Page page;
  int err = 0;
  Ref<_PATH> rect = Rect(0, 0, kWidth - 1, kHeight - 1);
  page.dc->SetSolidPalette(0x336699, 0);
  for (auto _ : state) {
    page.dc->DrawFill(rect.get(), 0, 0, &err, 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.pixels.size()));
}
BENCHMARK(BM_OpaqueRectangleFill);

void BM_AntiAliasedDisc(benchmark::State& state) {
  Page page;
  int err = 0;
  Ref<_PATH> disc = _PATH::New(nullptr, &err);
  // The start is the top of the ellipse, 850 - 600 = 250. The shape spans x 50 to 1150 and y 250
  // to 1450, so none of it is clipped by the page.
  disc->MoveTo(600, 250, &err);
  disc->EllipseTo(600, 850, 550, 600, 0, 3600, &err);
  disc->Close(&err);
  page.dc->SetSolidPalette(0x336699, 0);
  for (auto _ : state) {
    page.dc->DrawFill(disc.get(), 0, 0, &err, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AntiAliasedDisc);

void BM_WideStrokeGrid(benchmark::State& state) {
  Page page;
  int err = 0;
  Ref<_PATH> grid = _PATH::New(nullptr, &err);
  // Gives 17 separate lines, from y 50 to y 1650. Each falls 40 units on its way across, so its
  // edges cut through pixels; the last ends at 1690, within the page.
  for (int y = 50; y < kHeight; y += 100) {
    grid->MoveTo(20, y, &err);
    grid->LineTo(kWidth - 20, y + 40, &err);
  }
  page.dc->SetSolidPalette(0x336699, 0);
  page.dc->DCLineStyle()->Close();
  page.dc->DCLineStyle()->width = 6;
  for (auto _ : state) {
    page.dc->DrawLine(grid.get(), 0, 0, &err, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WideStrokeGrid);

}  // namespace
}  // namespace zq
