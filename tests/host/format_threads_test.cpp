// Pages of every format drawn by eight threads at once: while the document still loads every
// drawing of a page that exists succeeds, and once loading has ended each picture is, pixel for
// pixel, the page drawn by one thread alone.
#include <atomic>
#include <thread>

#include "samples.h"

namespace zq::test {
namespace {

constexpr int kThreads = 8;

/// Runs `draw(thread, round)` on eight threads at once.
template <class Draw>
void OnEightThreads(int rounds, Draw draw) {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) draw(t, round);
    });
  for (std::thread& thread : threads) thread.join();
}

TEST(FormatThreads, EightThreadsDrawEachFormatAsOneThreadDoes) {
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    OpenDocument doc(sample.build(12));
    ASSERT_EQ(doc.status(), 0);
    ASSERT_TRUE(WaitFor([&] { return _PageCount(doc.viewer()) >= 1 || doc.Finished(); }));

    // While loading goes on: any page counted so far draws.
    std::atomic<int> failures{0};
    OnEightThreads(4, [&](int t, int round) {
      const int count = _PageCount(doc.viewer());
      if (count < 1) return;
      const int page = 1 + (t + round * kThreads) % count;
      if (doc.Draw(page).status) ++failures;
    });
    EXPECT_EQ(failures.load(), 0);

    ASSERT_TRUE(doc.WaitLoaded());
    ASSERT_EQ(doc.LoadStatus(), 0);
    const int count = _PageCount(doc.viewer());
    ASSERT_GE(count, 2);
    std::vector<Picture> alone;
    for (int page = 1; page <= count; ++page) {
      alone.push_back(doc.Draw(page));
      ASSERT_EQ(alone.back().status, 0) << page;
    }

    std::atomic<int> mismatches{0};
    OnEightThreads(3, [&](int t, int round) {
      const int page = 1 + (t * 3 + round) % count;
      const Picture picture = doc.Draw(page);
      if (picture.status || picture.pixels != alone[page - 1].pixels) ++mismatches;
    });
    EXPECT_EQ(mismatches.load(), 0);
  }
}

}  // namespace
}  // namespace zq::test
