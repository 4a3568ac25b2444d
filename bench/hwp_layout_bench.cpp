// Loading HWP documents of 100 and 400 pages: reading and layout to the end, as the loading
// thread runs them. Four times the pages should cost about four times the time, not more.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/io/file.h"
#include "base/storage/compound_file.h"
#include "framework/viewer/viewer.h"
#include "hwp/read/hwp_doc.h"
#include "support/hwp_builder.h"

namespace zq {
namespace {

// One line of Korean and Latin text per paragraph; 45 lines fill an A4 page at 10 points.
constexpr int kParasPerPage = 45;

const std::vector<uint8_t>& Document(int pages) {
  static std::vector<uint8_t> built[2];
  std::vector<uint8_t>& bytes = built[pages > 100 ? 1 : 0];
  if (!bytes.empty()) return bytes;
  testing::HwpDocInfoBuilder info;
  info.CharShape(1000, 0).ParaShape(0, 0, 0);
  std::vector<uint8_t> section;
  const int paras = pages * kParasPerPage;
  for (int i = 0; i < paras; ++i) {
    const std::vector<uint8_t> p =
        testing::HwpParaBuilder(u"문단 하나 line of text").Shape(0, 0).Last(i + 1 == paras).Build();
    section.insert(section.end(), p.begin(), p.end());
  }
  testing::HwpFileBuilder file;
  file.DocInfo(info.Build()).Section(std::move(section));
  bytes = file.Build();
  return bytes;
}

void BM_HwpLoad(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Document(static_cast<int>(state.range(0)));
  int pages = 0;
  for (auto _ : state) {
    int err = ERR_OK;
    Ref<_File> mem = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, mem.get(), &err);
    Ref<_DOC_READER> doc = _HWP_DOC::OpenFile(nullptr, root.get(), nullptr, &err);
    while (doc && !doc->IsReadingFinished()) {
      DocumentLock::Turn turn(doc->DocLock());
      doc->IdleProgress(100, &err);
    }
    pages = doc ? doc->Viewer()->PageCount() : 0;
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_HwpLoad)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zq
