// The hostile documents of the host tests, each timed from open to its first page drawn (or to
// the status that ends it) and closed. Each should finish well under 2 s on one core; run it pinned:
//   cmake -B BUILD -DZQ_BENCH=ON && ninja -C BUILD bench_hostile && taskset -c 0 BUILD/bench/bench_hostile
#include <benchmark/benchmark.h>

#include "hostile_cases.h"

namespace {

void OpenLoadDraw(benchmark::State& state, const zq::test::hostile::Case* c) {
  const zq::test::Bytes bytes = c->build();
  zq::test::hostile::Outcome out;
  for (auto _ : state) out = zq::test::hostile::OpenToFirstPage(bytes, false, c->file_name);
  state.counters["status"] = out.open | out.load | std::max(out.draw, 0);
  state.counters["loaded"] = out.finished;
  state.counters["kilobytes"] = static_cast<double>(bytes.size()) / 1024;
}

const bool registered = [] {
  for (const zq::test::hostile::Case& c : zq::test::hostile::kCases)
    benchmark::RegisterBenchmark(c.name, &OpenLoadDraw, &c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  return true;
}();

}  // namespace
