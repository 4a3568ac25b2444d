/*
 * Exercises object lifetime and the basic containers built on it. Make allocates an object and
 * runs its Construct, reporting failure through err; Ref handles then share it by count, and the
 * last release runs destruct and frees it. The tests watch this through a global destruct counter,
 * which each test that uses it must reset first. The remaining tests cover injected allocation
 * failure, container growth and reads beyond a buffer.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/io/byte_cursor.h"
#include "base/objects/object.h"

namespace zq {
namespace {

int g_destructs = 0;

class Counted final : public _REF_CLASS {
 public:
  void Construct(int value, int* err) {
    // A negative value stands in for bad input, giving the tests a constructor that fails after
    // the object was allocated.
    if (value < 0) return Fail(err, ERR_CORRUPT);
    value_ = value;
  }
  void destruct() override { ++g_destructs; }
  int value_ = 0;
};

class Plain final : public _BASE_CLASS {
 public:
  Array<Ref<Counted>> items;
};

TEST(ObjectTest, RefCountsAndFailedConstructFreesEverything) {
  const uint64_t before = ext_bytes_in_use();
  g_destructs = 0;
  int err = 0;
  {
    Ref<Counted> a = Make<Counted>(nullptr, &err, 7);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(a->RefCount(), 1);
    Ref<Counted> b = a;
    EXPECT_EQ(a->RefCount(), 2);
    Owned<Plain> plain = Make<Plain>(nullptr, &err);
    // The array stores its own Ref, which raises the count to 3; destroying plain gives that
    // reference back.
    plain->items.Add(a, &err);
    EXPECT_EQ(a->RefCount(), 3);
  }
  EXPECT_EQ(g_destructs, 1);
  Ref<Counted> bad = Make<Counted>(nullptr, &err, -1);
  EXPECT_EQ(err, ERR_CORRUPT);
  EXPECT_FALSE(bad);
  // The failed object was destructed too, although no caller ever received a handle to it.
  EXPECT_EQ(g_destructs, 2);
  EXPECT_EQ(ext_bytes_in_use(), before);
}

TEST(ObjectTest, ReleaseCountsDownAndNeverBelowZero) {
  g_destructs = 0;
  int err = 0;
  Ref<Counted> made = Make<Counted>(nullptr, &err, 1);
  // Detach hands over the reference without dropping it, so the count is still 1 and the raw
  // pointer must be released by hand.
  Counted* raw = made.Detach();
  EXPECT_EQ(raw->AddRef(), 2);
  EXPECT_EQ(raw->Release(), 1);
  EXPECT_EQ(raw->Release(), 0);  // the second one frees it
  EXPECT_EQ(g_destructs, 1);
  // An object that nobody holds yet is not freed by a stray release.
  Counted unheld;
  // The result is -1 but the stored count stays at 0, and destruct must not run on this stack
  // object.
  EXPECT_EQ(unheld.Release(), -1);
  EXPECT_EQ(unheld.RefCount(), 0);
  EXPECT_EQ(g_destructs, 1);
}

// Loading and drawing threads take and drop references to one object at once: no change is
// lost, and only the last release frees it, exactly once.
TEST(ObjectTest, CountsChangedByManyThreadsAtOnceStayExact) {
  g_destructs = 0;
  int err = 0;
  Ref<Counted> shared = Make<Counted>(nullptr, &err, 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The capture is by reference, so a thread itself holds no count and the total returns to
    // exactly 1 after the joins.
    threads.emplace_back([&shared] {
      for (int i = 0; i < 20000; ++i) {
        Ref<Counted> a = shared, b = a;  // two up, then two down
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(shared->RefCount(), 1);
  EXPECT_EQ(g_destructs, 0);
  shared = nullptr;
  EXPECT_EQ(g_destructs, 1);
}

TEST(ObjectTest, InjectedShortageReportsNoMemory) {
  int err = 0;
  // The next allocation fails. The setting outlives this test, so it is switched off again with 0
  // at the end.
  testing::FailAllocationAfter(1);
  Ref<Counted> none = Make<Counted>(nullptr, &err, 1);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  EXPECT_FALSE(none);
  testing::FailAllocationAfter(0);
}

TEST(ContainerTest, ArrayAndMapGrowAndKeepValues) {
  int err = 0;
  Array<int> array;
  for (int i = 0; i < 1000; ++i) array.Add(i, &err);
  array.Insert(0, -1, &err);
  // After the insert the array holds -1, 0, 1 and so on. Removing ten elements from index 1 drops
  // 0 to 9, leaving 1001 - 10 = 991 with 10 at index 1.
  array.RemoveRange(1, 10);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(array.Size(), 991);
  EXPECT_EQ(array[0], -1);
  EXPECT_EQ(array[1], 10);

  HashMap<int, int> map;
  for (int i = 0; i < 5000; ++i) map.Put(i * 7, i, &err);
  for (int i = 0; i < 5000; i += 2) map.Remove(i * 7);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(map.Size(), 2500);
  EXPECT_EQ(*map.Find(7), 1);
  EXPECT_EQ(map.Find(0), nullptr);
}

TEST(ByteCursorTest, ReadsPastTheEndGiveZeroAndFail) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  ByteCursor in(bytes, sizeof bytes);
  EXPECT_EQ(in.U16(), 0x0201);
  EXPECT_EQ(in.U16BE(), 0x0304);
  EXPECT_TRUE(in.Ok());
  EXPECT_FALSE(in.Has(2));
  EXPECT_FALSE(in.Has(-1));
  // One byte is left, too few for four: the read yields 0 rather than a partial value, and the
  // cursor ends up at the end.
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_FALSE(in.Ok());
  EXPECT_TRUE(in.AtEnd());
}

}  // namespace
}  // namespace zq
