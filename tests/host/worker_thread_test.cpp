// The worker thread that a handle keeps between documents: woken without work, it runs nothing
// and stays the worker; what it is given afterwards runs once, on the same thread.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "host/threads/thread.h"

namespace zq {
namespace {

struct Runs {
  std::atomic<int> count{0};
  std::atomic<pid_t> thread{0};
  std::atomic<bool> release{true};

  static void Body(void* self) {
    auto* runs = static_cast<Runs*>(self);
    runs->thread = gettid();
    while (!runs->release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++runs->count;
  }
};

TEST(WorkerThread, WokenWithoutWorkRunsNothingAndKeepsItsThread) {
  Thread worker;
  Runs runs;
  worker.Rouse();  // no worker yet: nothing to wake, nothing made
  worker.Join();
  EXPECT_EQ(runs.count, 0);

  ASSERT_TRUE(worker.Start(&Runs::Body, &runs));
  worker.Join();
  ASSERT_EQ(runs.count, 1);
  const pid_t first = runs.thread;

  // Idle, then woken: it waits again, and the next body runs once on it.
  for (int i = 0; i < 3; ++i) worker.Rouse();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(runs.count, 1);
  ASSERT_TRUE(worker.Start(&Runs::Body, &runs));
  worker.Join();
  EXPECT_EQ(runs.count, 2);
  EXPECT_EQ(runs.thread, first);

  // Woken while a body runs: Join still waits for that body.
  runs.release = false;
  ASSERT_TRUE(worker.Start(&Runs::Body, &runs));
  worker.Rouse();
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    runs.release = true;
  });
  worker.Join();
  EXPECT_EQ(runs.count, 3);
  releaser.join();
}

}  // namespace
}  // namespace zq
