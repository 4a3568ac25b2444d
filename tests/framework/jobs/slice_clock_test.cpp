#include "framework/jobs/slice_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zq {
namespace {

// With several threads busy the process clock runs faster than the wall clock, and the time of
// threads running elsewhere reaches it in steps. The timer must answer as a read of the process
// clock at every look would: never "not yet" once that clock has advanced by the budget, and
// never "spent" before it has.
TEST(SliceTimer, AnswersAsTheProcessClockDoesWhileThreadsSpin) {
  std::atomic<bool> spin{true};
  std::vector<std::thread> spinners;
  for (int i = 0; i < 4; ++i) {
    spinners.emplace_back([&spin] {
      volatile unsigned sink = 0;
      while (spin.load(std::memory_order_relaxed)) sink = sink + 1;
    });
  }
  for (const uint32_t budget : {2u, 5u, 10u, 20u}) {
    // Reads of the process clock before and after the timer's own.
    const uint32_t before = ext_gettickcount();
    SliceTimer timer;
    timer.Start();
    const uint32_t after = ext_gettickcount();
    bool spent = false;
    for (int look = 0; look < 100000000 && !spent; ++look) {
      const bool due = ext_gettickcount() - after >= budget;
      spent = timer.Reached(budget);
      if (due) {
        ASSERT_TRUE(spent) << "budget " << budget << " ms, look " << look;
      }
      if (spent) {
        EXPECT_GE(ext_gettickcount() - before, budget);
      }
    }
    EXPECT_TRUE(spent) << budget;
    SliceTimer over;
    over.Start();
    while (!over.Over(budget)) {
    }
    EXPECT_TRUE(over.Reached(budget + 1));
  }
  spin = false;
  for (std::thread& spinner : spinners) spinner.join();
}

}  // namespace
}  // namespace zq
