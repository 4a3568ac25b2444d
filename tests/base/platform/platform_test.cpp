#include "base/platform/platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/geometry/rect.h"
#include "base/numbers/date_time.h"
#include "base/platform/memory.h"

namespace zq {
namespace {

struct Calls {
  std::vector<int> counters;
  std::vector<intptr_t> users;
  int answer = 1;
};
Calls g_calls;

int Record(void* user, int counter, size_t) {
  g_calls.counters.push_back(counter);
  g_calls.users.push_back(reinterpret_cast<intptr_t>(user));
  return g_calls.answer;
}

void* User(intptr_t n) { return reinterpret_cast<void*>(n); }

class BudgetTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = Calls(); }
  void TearDown() override {
    for (intptr_t u = 1; u <= 12; ++u) clean_cb_lowmemory(User(u));
    ext_init_useable_space();
  }
};

TEST_F(BudgetTest, ShortfallDispatchesAndFreedBytesComeBack) {
  ext_set_useable_space(1000);
  void* first = ext_alloc(nullptr, 600);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ext_alloc(nullptr, 600), nullptr);  // no callback: one dispatch, then null
  ext_free(nullptr, first);
  void* second = ext_alloc(nullptr, 600);
  EXPECT_NE(second, nullptr);
  ext_free(nullptr, second);

  // A callback that always claims success is asked five times, with a rising counter.
  set_cb_lowmemory(Record, User(1));
  EXPECT_EQ(ext_alloc(nullptr, 5000), nullptr);
  ASSERT_EQ(g_calls.counters.size(), 5u);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(g_calls.counters[i], g_calls.counters[0] + i);
  // One that cannot release anything ends the request at once.
  g_calls = Calls();
  g_calls.answer = 0;
  EXPECT_EQ(ext_alloc(nullptr, 5000), nullptr);
  EXPECT_EQ(g_calls.counters.size(), 1u);
  // A huge request cannot wrap around the budget.
  EXPECT_EQ(ext_alloc(nullptr, SIZE_MAX - 8), nullptr);

  // Growing a block is charged its growth only, and a growth that does not fit is refused even
  // while a little budget is left: letting such a resize through would let one block overshoot
  // the ceiling by any amount.
  void* block = ext_alloc(nullptr, 500);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(ext_re_alloc(nullptr, block, 5000), nullptr);  // the old block stays valid
  void* same = ext_re_alloc(nullptr, block, 0);
  EXPECT_NE(same, nullptr);
  ext_free(nullptr, same);
}

// The budget counts the engine's own blocks, not the process heap: memory the host application
// takes for itself after the budget was set leaves the engine's room alone, where a measure of the
// whole heap would refuse the engine because of its host.
TEST_F(BudgetTest, TheHostsOwnHeapDoesNotEatTheBudget) {
  ext_set_useable_space(1000);
  std::vector<void*> host_blocks;
  for (int i = 0; i < 256; ++i) {  // 256 KiB in small blocks, well below the heap's mmap threshold
    host_blocks.push_back(std::malloc(1024));
    static_cast<char*>(host_blocks.back())[0] = 1;
  }
  void* block = ext_alloc(nullptr, 600);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(g_calls.counters.size(), 0u);  // no shortfall, no dispatch
  ext_free(nullptr, block);
  for (void* b : host_blocks) std::free(b);
}

// A block lengthened by a few hundred bytes at a time moves step by step while it is small, and then
// only a few dozen times on its way to the budget's end; the budget still stops it.
TEST_F(BudgetTest, ABlockGrownInSmallStepsMovesRarely) {
  for (const uint32_t budget : {uint32_t{4} << 20, uint32_t{24} << 20}) {
    SCOPED_TRACE(budget);
    ext_set_useable_space(budget);
    testing::FailAllocationAfter(int64_t{1} << 40);  // counts the real allocations
    const int64_t before = testing::AllocationsBeforeFailure();
    const uint64_t held_before = ext_bytes_in_use();
    void* block = ext_alloc(nullptr, 576);
    ASSERT_NE(block, nullptr);
    size_t size = 576;
    while (void* grown = ext_grow_ahead(nullptr, block, size + 576)) {
      block = grown;
      size += 576;
      static_cast<char*>(block)[size - 1] = 1;
    }
    const int64_t made = before - testing::AllocationsBeforeFailure();
    testing::FailAllocationAfter(0);
    EXPECT_GT(size, budget / 2);
    EXPECT_LT(made, 200);  // one step at a time would be thousands
    // Shrunk to a small part of it, the block is given back.
    void* shrunk = ext_grow_ahead(nullptr, block, 1000);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_LT(ext_bytes_in_use() - held_before, uint64_t{64} << 10);
    ext_free(nullptr, shrunk);
  }
  // A refused growth is refused to the caller, not taken back by the exact size, and leaves the
  // block as it was.
  void* block = ext_alloc(nullptr, size_t{128} << 10);
  ASSERT_NE(block, nullptr);
  static_cast<char*>(block)[0] = 7;
  testing::FailAllocationAfter(1);
  void* grown = ext_grow_ahead(nullptr, block, (size_t{128} << 10) + 576);
  testing::FailAllocationAfter(0);
  EXPECT_EQ(grown, nullptr);
  if (grown) block = grown;
  EXPECT_EQ(static_cast<char*>(block)[0], 7);
  ext_free(nullptr, block);
}

TEST_F(BudgetTest, TenSlotsAndAFreedSlotIsReused) {
  for (intptr_t u = 1; u <= 11; ++u) set_cb_lowmemory(Record, User(u));
  ext_set_useable_space(0);
  g_calls.answer = 0;
  EXPECT_EQ(ext_alloc(nullptr, 64), nullptr);
  EXPECT_EQ(g_calls.users.size(), 10u);  // the eleventh got no slot
  clean_cb_lowmemory(User(3));
  set_cb_lowmemory(Record, User(12));
  g_calls = Calls();
  g_calls.answer = 0;
  EXPECT_EQ(ext_alloc(nullptr, 64), nullptr);
  ASSERT_EQ(g_calls.users.size(), 10u);
  EXPECT_EQ(g_calls.users[2], 12);  // in the third slot, where user 3 was
}

// A callback that allocates does not dispatch again on its own thread.
std::atomic<int> g_nested{0};
int AllocatingCallback(void*, int, size_t size) {
  ++g_nested;
  void* block = ext_alloc(nullptr, size);  // still short: must fail, not recurse
  EXPECT_EQ(block, nullptr);
  return 0;
}

TEST_F(BudgetTest, ACallbackThatAllocatesDoesNotDispatchAgain) {
  set_cb_lowmemory(AllocatingCallback, User(1));
  ext_set_useable_space(0);
  g_nested = 0;
  EXPECT_EQ(ext_alloc(nullptr, 64), nullptr);
  EXPECT_EQ(g_nested, 1);
}

std::atomic<int> g_stage{0};
int BlockingCallback(void*, int, size_t) {
  g_stage = 1;
  while (g_stage == 1) std::this_thread::yield();  // held until the test lets go
  return 0;
}

TEST_F(BudgetTest, RemovalWaitsForARunningCallback) {
  set_cb_lowmemory(BlockingCallback, User(1));
  ext_set_useable_space(0);
  g_stage = 0;
  std::thread allocating([] {
    EXPECT_EQ(ext_alloc(nullptr, 64), nullptr);
    int asked = 0;
    g_stage.compare_exchange_strong(asked, 3);  // the callback was never asked
  });
  while (g_stage == 0) std::this_thread::yield();
  if (g_stage == 3) {
    allocating.join();
    FAIL() << "a request over the budget did not ask the callback";
  }
  std::atomic<bool> removed{false};
  std::thread closing([&] {
    clean_cb_lowmemory(User(1));
    removed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(removed);  // the handle may not go while its callback runs
  g_stage = 2;
  closing.join();
  allocating.join();
  EXPECT_TRUE(removed);
}

// Threads allocating at once keep part of the budget for themselves; the count must still be exact.
// Each thread makes and frees blocks of many sizes, hands some to a neighbour to free, and asks for
// more than the budget holds; the held bytes come back to where they started, both while the threads
// still live and after they ended. A block held throughout keeps the count clear of zero, so that
// a count that drifts low (a block charged less than it holds) cannot hide behind it.
TEST_F(BudgetTest, ThreadsAllocatingAtOnceKeepTheCountExact) {
  constexpr int kThreads = 8;
  constexpr uint32_t kBudget = 24u << 20;
  ext_set_useable_space(kBudget);
  void* anchor = ext_alloc(nullptr, size_t{4} << 20);
  ASSERT_NE(anchor, nullptr);
  const uint64_t before = ext_bytes_in_use();
  std::atomic<void*> handed[kThreads] = {};
  std::atomic<int> refused_huge{0}, finished{0};
  std::atomic<bool> release{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      uint32_t seed = 977u * (t + 1);
      void* kept[16] = {};
      for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const size_t size = 1 + (seed >> 8) % ((seed & 0x100) ? 200000 : 300);
        void*& slot = kept[(seed >> 4) % 16];
        if (slot && (seed & 1)) {
          if (void* moved = ext_re_alloc(nullptr, slot, size)) slot = moved;
        } else {
          ext_free(nullptr, slot);
          slot = ext_alloc(nullptr, size);
        }
        if (i % 64 == 0) {  // one block goes to the next thread, which frees it
          ext_free(nullptr, handed[(t + 1) % kThreads].exchange(slot));
          slot = nullptr;
        }
      }
      if (!ext_alloc(nullptr, kBudget + 1)) ++refused_huge;
      for (void* block : kept) ext_free(nullptr, block);
      ++finished;
      while (!release) std::this_thread::yield();
    });
  }
  while (finished < kThreads) std::this_thread::yield();
  for (auto& block : handed) ext_free(nullptr, block.exchange(nullptr));
  EXPECT_EQ(ext_bytes_in_use(), before);  // the threads' credit is not held memory
  release = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(refused_huge, kThreads);
  EXPECT_EQ(ext_bytes_in_use(), before);
  ext_free(nullptr, anchor);
}

// Budget that a thread keeps after freeing is not lost to the others: a request that needs it is
// granted, and a request over what is left is still refused.
TEST_F(BudgetTest, AnIdleThreadsCreditIsTakenBackForARequestThatNeedsIt) {
  constexpr size_t kBudget = size_t{1} << 20;
  ext_set_useable_space(kBudget);
  std::atomic<int> stage{0};
  std::thread idle([&] {
    for (const size_t size : {size_t{100} << 10, size_t{70} << 10, size_t{3} << 10}) {
      ext_free(nullptr, ext_alloc(nullptr, size));
    }
    stage = 1;
    while (stage == 1) std::this_thread::yield();
  });
  while (stage == 0) std::this_thread::yield();
  EXPECT_EQ(get_useable_space(), kBudget);
  EXPECT_EQ(ext_alloc(nullptr, kBudget + 1), nullptr);
  void* most = ext_alloc(nullptr, kBudget - 4096);
  EXPECT_NE(most, nullptr);
  EXPECT_EQ(g_calls.counters.size(), 0u);  // nothing was short, so no handle was asked
  EXPECT_EQ(ext_alloc(nullptr, 8192), nullptr);
  stage = 2;
  idle.join();
  ext_free(nullptr, most);
}

TEST(PlatformTest, MutexesTickCountAndFiles) {
  EXPECT_EQ(vorn_lock_mutex(nullptr), 0);
  EXPECT_EQ(vorn_unlock_mutex(nullptr), 0);
  vorn_delete_mutex(nullptr, nullptr);
  int err = -1;
  Mutex* mutex = vorn_create_mutex(nullptr, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(vorn_lock_mutex(mutex), 0);
  EXPECT_EQ(vorn_unlock_mutex(mutex), 0);
  vorn_delete_mutex(nullptr, mutex);
  testing::FailAllocationAfter(1);
  EXPECT_EQ(vorn_create_mutex(nullptr, &err), nullptr);
  testing::FailAllocationAfter(0);
  EXPECT_EQ(err, ERR_NO_MEMORY);

  // Processor time: sleeping does not advance it.
  const uint32_t before = ext_gettickcount();
  usleep(60 * 1000);
  EXPECT_LT(ext_gettickcount() - before, 40u);

  char dir[] = "/tmp/zq_platform_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/f";
  std::fclose(std::fopen(file.c_str(), "wb"));
  EXPECT_EQ(ext_is_exists(file.c_str()), 1);
  EXPECT_EQ(ext_is_exists(dir), 0);  // a directory is no file
  EXPECT_EQ(ext_delete_file(file.c_str()), 0);
  EXPECT_EQ(ext_delete_file(file.c_str()), -1);
  EXPECT_EQ(ext_is_exists(file.c_str()), 0);
  rmdir(dir);

  std::string long_name(200, 'p');
  ext_asset_name(long_name.c_str());
  EXPECT_EQ(std::string(ext_asset_path()), long_name.substr(0, 119));

  EXPECT_FALSE(std::signbit(ext_fabs(-0.0)));
  EXPECT_EQ(ext_isfinite(NAN), 0);
  EXPECT_EQ(ext_isfinite(1.0), 1);
}

class LocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(LocalZone, FileTimesAndCalendarFields) {
  int err = 0;
  const uint64_t epoch = 116444736000000000ull;
  Owned<_DateTime> date = _DateTime::FileTime(nullptr, epoch >> 32, epoch & 0xFFFFFFFF, &err);
  ASSERT_TRUE(date);
  EXPECT_EQ(date->year, 1970);
  EXPECT_EQ(date->month, 1);
  EXPECT_EQ(date->day, 1);
  EXPECT_EQ(date->weekday, 5);
  EXPECT_EQ(date->hour, 0);

  Owned<_DateTime> leap = _DateTime::FileTime(nullptr, 2023, 2, 29, 10, 0, 0, &err);
  ASSERT_TRUE(leap);
  EXPECT_EQ(leap->month, 3);
  EXPECT_EQ(leap->day, 1);
  Owned<_DateTime> wrapped = _DateTime::FileTime(nullptr, 2023, 13, 1, 0, 59, 60, &err);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->year, 2024);
  EXPECT_EQ(wrapped->month, 1);
  EXPECT_EQ(wrapped->hour, 1);
  EXPECT_EQ(wrapped->minute, 0);
  // The second before the epoch is a date like any other, though its count is -1.
  Owned<_DateTime> before = _DateTime::FileTime(nullptr, 1969, 12, 31, 23, 59, 59, &err);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->year, 1969);
  EXPECT_EQ(before->second, 59);

  // In a zone with summer time the fields come back as they were given, in either season.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  for (const int month : {1, 7}) {
    Owned<_DateTime> local = _DateTime::FileTime(nullptr, 2023, month, 15, 18, 30, 0, &err);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->month, month);
    EXPECT_EQ(local->hour, 18) << month;
    EXPECT_EQ(local->minute, 30);
  }
  setenv("TZ", "UTC", 1);
  tzset();

  // A date the platform cannot hold: no object, status 0.
  err = -1;
  EXPECT_FALSE(_DateTime::FileTime(nullptr, 0x7FFFFFFF, 0x7FFFFFFF, 31, 0, 0, 0, &err));
  EXPECT_EQ(err, 0);
  // The year and month a file gives are moved to the platform's base without overflowing.
  EXPECT_FALSE(_DateTime::FileTime(nullptr, INT32_MIN, INT32_MIN, 1, 0, 0, 0, &err));
  EXPECT_TRUE(_DateTime::GetDate(nullptr, &err));
}

TEST(GeometryTest, ClipToClampsEachEdge) {
  int err = 0;
  Owned<_RECT> frame = _RECT::New(nullptr, 0, 0, 30, 30, &err);
  Owned<_RECT> inside = _RECT::New(nullptr, 10, 10, 50, 50, &err);
  inside->ClipTo(*frame);
  EXPECT_EQ(inside->right, 30);
  EXPECT_EQ(inside->left, 10);
  Owned<_RECT> outside = _RECT::New(nullptr, 40, 40, 60, 60, &err);
  outside->ClipTo(*frame);
  EXPECT_EQ(outside->left, 30);
  EXPECT_EQ(outside->bottom, 30);
  outside->id = 4;
  EXPECT_EQ(_RECT::New(nullptr, *outside, &err)->id, -1);
}

}  // namespace
}  // namespace zq
