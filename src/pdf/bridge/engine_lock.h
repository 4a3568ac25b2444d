// The engine's own locks. The engine takes them around every allocation, reference count and
// glyph cache look-up, thousands of times a page and nearly always free, so each is one word:
// taken with one atomic step, and waited for in the kernel, never spun on, while it is held.
// The thread sanitizer sees the word's acquire and release as it sees a mutex's. Nothing outside
// this folder includes it.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace zq {

/// A plain (non-recursive) mutex in one word. Never copied or moved: threads hold its address.
class EngineLock {
 public:
  EngineLock() = default;
  EngineLock(const EngineLock&) = delete;
  EngineLock& operator=(const EngineLock&) = delete;

  void lock() {
    int free = kFree;
    if (!word_.compare_exchange_strong(free, kHeld, std::memory_order_acquire)) Wait();
  }
  void unlock() {
    if (word_.exchange(kFree, std::memory_order_release) == kAwaited) Wake();
  }

 private:
  static constexpr int kFree = 0, kHeld = 1, kAwaited = 2;  // held, and a thread may sleep on it
  static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

  // A waiter marks the word awaited before it sleeps, so that the holder's unlock wakes one; the
  // kernel sleeps only while the word still reads awaited. It then holds the lock as awaited,
  // which at worst wakes a thread that finds nobody waiting.
  void Wait() {
    while (word_.exchange(kAwaited, std::memory_order_acquire) != kFree) Futex(FUTEX_WAIT_PRIVATE, kAwaited);
  }
  void Wake() { Futex(FUTEX_WAKE_PRIVATE, 1); }
  void Futex(int op, int value) {
    syscall(SYS_futex, reinterpret_cast<int*>(&word_), op, value, nullptr, nullptr, 0);
  }

  // Each word has a cache line to itself, also where the lock lies at any address: threads that
  // take different locks of one engine, or its document mutex, do not pass one line to and fro.
  static constexpr size_t kLine = 64;
  [[maybe_unused]] char before_[kLine] = {};
  std::atomic<int> word_{kFree};
  [[maybe_unused]] char after_[kLine - sizeof(int)] = {};
};

}  // namespace zq
