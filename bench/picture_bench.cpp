// A full-page scaled picture on a 1200 x 1700 RGBA page: a decoded 800 x 600 picture stretched
// over the page through the device's picture fill source, as a picture item selects it.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/device/image_dc.h"
#include "graphics/image/image.h"

namespace zq {
namespace {

void BM_ScaledPicture(benchmark::State& state) {
  constexpr int kW = 1200, kH = 1700;
  std::vector<unsigned char> page(size_t{kW} * 4 * kH);
  int err = 0;
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC_User(nullptr, page.data(), kW * 4, kW, kH, COLOR_RGBA32, &err);
  dc->SetDevideDPI(600, &err);
  dc->Start();
  dc->ResetClip(0);
  Ref<_Image> image = _Image::New(nullptr, IMAGE_FORMAT_RGBA, 800, 600, &err);
  for (int64_t i = 0; i < image->ByteSize(); ++i) image->Pixels()[i] = static_cast<uint8_t>(i * 7);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) image->Row(y)[x * 4 + 3] = 255;
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  path->MoveTo(0, 0, &err);
  path->LineTo(kW, 0, &err);
  path->LineTo(kW, kH, &err);
  path->LineTo(0, kH, &err);
  path->Close(&err);
  for (auto _ : state) {
    dc->SetDrawXYHint(0, 0, kW, 0, 0, kH);
    dc->SetPicturePalette(nullptr, image.get(), 0, 0, 0, 0, 0);
    dc->DrawFill(path.get(), 0, 0, &err, 0);
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["status"] = err;
  int64_t painted = 0;
  for (size_t i = 3; i < page.size(); i += 4) painted += page[i] != 0;
  state.counters["painted"] = static_cast<double>(painted);
}
BENCHMARK(BM_ScaledPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zq
