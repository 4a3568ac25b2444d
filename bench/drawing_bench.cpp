// A drawing of N shapes in one group, read from OfficeArt records, placed, and drawn on a raster
// page: the time per shape should not grow with N.
#include <benchmark/benchmark.h>

#include <vector>

#include "drawing/model/draw_object.h"
#include "drawing/paint/draw_steps.h"
#include "drawing/records/drawobj_reader.h"
#include "drawing/records/shape_maker.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/image_dc.h"

namespace zq {
namespace {

// Builds a synthetic drawing as bytes, then times the whole route from those bytes to pixels. The
// record helpers append little-endian headers and values to one vector, and Drawing nests them
// into a group. Each timed pass makes a new viewer and reader, parses the bytes, looks up the
// group, maps it to page coordinates and runs its draw steps. The bytes and the pixel buffer are
// made once, outside the timing.
class BenchViewer final : public _MS_VIEWER {
 public:
  int ViewerType() override { return VIEWER_TYPE_PPT; }
};

// Parent of the first draw step, and so the mark where the draw loop stops; it draws nothing
// itself.
class BenchPage final : public _DRAW_Hcy {
 public:
  _DRAW_Hcy* DoDraw(_DC*, int*, int*) override { return nullptr; }
  _DRAW_Hcy* Release() override { return nullptr; }
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Writes a container header with length 0 and returns the offset of its body. An offset stays good
// when the vector reallocates, as a pointer would not.
size_t Open(std::vector<uint8_t>& out, uint16_t type) {
  Put16(out, 0xF);
  Put16(out, type);
  Put32(out, 0);
  return out.size();
}
// Fills in the length, in the four bytes just before `at`. Call it right after the last child,
// since everything appended since Open is counted.
void Close(std::vector<uint8_t>& out, size_t at) {
  const uint32_t length = static_cast<uint32_t>(out.size() - at);
  for (int i = 0; i < 4; ++i) out[at - 4 + i] = static_cast<uint8_t>(length >> (8 * i));
}
void Atom(std::vector<uint8_t>& out, uint16_t type, uint16_t instance, const std::vector<int32_t>& values) {
  // The low four bits stay 0, unlike the 0xF of a container; instance 3 gives 0x0030.
  Put16(out, static_cast<uint16_t>(instance << 4));
  Put16(out, type);
  Put32(out, static_cast<uint32_t>(values.size() * 4));
  for (int32_t v : values) Put32(out, static_cast<uint32_t>(v));
}

// One group of `count` shapes on a grid, every tenth with a fill colour of its own.
std::vector<uint8_t> Drawing(int count) {
  std::vector<uint8_t> out;
  const size_t dg = Open(out, 0xF002);
  const size_t group = Open(out, 0xF003);
  const size_t own = Open(out, 0xF004);
  Atom(out, 0xF009, 0, {0, 0, 20000, 20000});
  // Id 1 is what the benchmark looks up later; the children count from 1024, so they never clash
  // with it.
  Atom(out, 0xF00A, 0, {1, 5});
  Close(out, own);
  for (int i = 0; i < count; ++i) {
    const size_t sp = Open(out, 0xF004);
    Atom(out, 0xF00A, i % 3 == 0 ? 3 : 1, {1024 + i, 2});
    // A property table: fill colour and line width (6 bytes each; instance = count).
    Put16(out, 2 << 4 | 3);
    Put16(out, 0xF00B);
    Put32(out, 12);
    Put16(out, 0x181);
    Put32(out, static_cast<uint32_t>((i / 10) * 0x010203));
    Put16(out, 0x1CB);
    Put32(out, 12700);
    // Columns are 140 apart, 141 to a row: shape 142 lands at x 140, y 140. With 20000 shapes the
    // last bottom edge is 19860, still inside the group's 20000 square.
    const int x = (i % 141) * 140, y = (i / 141) * 140;
    Atom(out, 0xF00F, 0, {x, y, x + 120, y + 120});
    Close(out, sp);
  }
  Close(out, group);
  Close(out, dg);
  return out;
}

void BM_ReadPlaceDraw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<uint8_t> bytes = Drawing(count);
  std::vector<unsigned char> pixels(size_t{800} * 4 * 800, 0xFF);
  for (auto _ : state) {
    int err = ERR_OK;
    Ref<BenchViewer> viewer = Make<BenchViewer>(nullptr, &err);
    viewer->MSConstruct(&err);
    Owned<_DRAWOBJ_READER> reader = _DRAWOBJ_READER::New(nullptr, &err);
    reader->AddRefViewer(viewer.get());
    reader->ParsingBefore(&err);
    for (int pos = 0; pos != -1 && pos < static_cast<int>(bytes.size());)
      pos = reader->Parsing(bytes, pos, &err);
    reader->Maker()->SetRecordDepth(0, &err);
    auto* top = static_cast<_DRAW_BASE*>(viewer->Objects()->FindItem(1));
    // The null and group tests must come before the cast. The group's own shape record is not
    // among the children counted.
    if (err || !top || !top->IsGroup() || static_cast<_DRAW_GROUP*>(top)->ChildCount() != count)
      return state.SkipWithError("the drawing was not read");
    top->MapRectBound(viewer.get(), nullptr, 0, 0, 8000, 8000, &err, 0);
    Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC_User(nullptr, pixels.data(), 800 * 4, 800, 800, COLOR_RGBA32, &err);
    dc->SetDevideDPI(96, &err);
    dc->SetDeviceZoom(100, &err);
    dc->Start();
    dc->ResetClip(0);
    BenchPage page;
    Owned<_DRAW_Hcy> node = _DRAW_ITEM_Hcy::New(nullptr, viewer.get(), top, 0, 0, &err);
    node->SetParent(&page);
    int work = 0;
    // DoDraw returns the next step to run. The loop ends on null or on reaching the page, a stack
    // object.
    for (_DRAW_Hcy* n = node.release(); n && n != &page;) n = n->DoDraw(dc.get(), &work, &err);
    reader->ReleaseViewer();
    viewer->AllStyleRelease();
    benchmark::DoNotOptimize(work);
  }
  state.SetComplexityN(count);
}
// Sizes double at each step, so linear work should double the time; the fit to N shows any
// departure.
BENCHMARK(BM_ReadPlaceDraw)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zq
