// Body text on a 1200 x 1700 RGBA page: 50 lines of 80 glyphs of 11-point text at 150% on a
// 96-dpi device, with the glyph cache warm, as a page of a word-processing document draws it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

#include "graphics/device/image_dc.h"
#include "graphics/font/freetype_lib.h"

namespace zq {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 1700;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

void BM_BodyTextWarm(benchmark::State& state) {
  if (access(kFont, R_OK) != 0) return state.SkipWithError("fonts-dejavu-core is not installed");
  std::vector<unsigned char> pixels(size_t{kWidth} * 4 * kHeight, 0xFF);
  int err = 0;
  Ref<_IMAGE_DC> dc =
      _IMAGE_DC::NewDC_User(nullptr, pixels.data(), kWidth * 4, kWidth, kHeight, COLOR_RGBA32, &err);
  dc->SetDevideDPI(96, &err);
  dc->SetDeviceZoom(150, &err);
  dc->SetPosTrans(1);
  dc->Start();
  dc->ResetClip(0);
  Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
  font->SetFontPath(kFont, &err);
  Owned<_FontStyle> style = _FontStyle::New(nullptr, &err);
  style->size = 66;  // 11 points in 1/600 inch
  style->colour = 0x202020;
  font->SetFontStyle(style.get(), &err, nullptr, nullptr);
  if (err) return state.SkipWithError("the font could not be opened");

  const char* text =
      "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
      "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud";
  std::vector<uint16_t> line(text, text + 80);
  constexpr int kLines = 50;
  auto page = [&] {
    for (int l = 0; l < kLines; ++l)
      font->DrawText_Unicode(dc.get(), 300, 400 + l * 190, line.data(), 0, 80, 0, &err, 1);
  };
  page();  // warm the glyph and width caches
  for (auto _ : state) {
    page();
    benchmark::ClobberMemory();
  }
  state.counters["glyphs"] = kLines * 80;
  state.counters["rendered"] = static_cast<double>(font->GlyphsRendered());
}
BENCHMARK(BM_BodyTextWarm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zq
