// The slice lock: a host call that waits goes before the loading thread's next turn.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/threads/slice_gate.h"

namespace zq {
namespace {

TEST(SliceGate, WaitingHostCallGoesBeforeTheNextTurn) {
  SliceGate gate;
  std::atomic<bool> stop{false};
  std::atomic<int> turns{0};
  std::thread loader([&] {
    while (!stop) {
      gate.EnterLoader();
      ++turns;
      gate.Leave();
    }
  });
  while (turns.load() < 100) std::this_thread::yield();
  for (int call = 0; call < 200; ++call) {
    const int before = turns.load();
    gate.EnterHost();
    // At most the turn running when the call began, and one begun just before, end first.
    EXPECT_LE(turns.load() - before, 2) << "call " << call;
    gate.Leave();
  }
  stop = true;
  loader.join();
}

}  // namespace
}  // namespace zq
