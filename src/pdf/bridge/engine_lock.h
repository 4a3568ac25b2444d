// The engine's own locks. The engine takes them around every allocation, reference count and
// glyph cache look-up, thousands of times a page and nearly always free, so each is one word:
// taken with one atomic step, and waited for in the kernel, never spun on, while it is held.
// Nothing outside this folder includes it.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#if defined(__SANITIZE_THREAD__)
#define ZQ_ENGINE_LOCK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZQ_ENGINE_LOCK_SANITIZED 1
#endif
#endif
// The thread sanitizer is told what the word does, so that it checks what the locks guard.
#ifdef ZQ_ENGINE_LOCK_SANITIZED
#include <sanitizer/tsan_interface.h>
#define ZQ_TELL_SANITIZER(call) call
#else
#define ZQ_TELL_SANITIZER(call) ((void)0)
#endif

namespace zq {

/// A plain (non-recursive) mutex in one word. Never copied or moved: threads hold its address.
class EngineLock {
 public:
  EngineLock() { ZQ_TELL_SANITIZER(__tsan_mutex_create(this, 0)); }
  ~EngineLock() { ZQ_TELL_SANITIZER(__tsan_mutex_destroy(this, 0)); }
  EngineLock(const EngineLock&) = delete;
  EngineLock& operator=(const EngineLock&) = delete;

  void lock() {
    ZQ_TELL_SANITIZER(__tsan_mutex_pre_lock(this, 0));
    int free = kFree;
    if (!word_.compare_exchange_strong(free, kHeld, std::memory_order_acquire)) Wait();
    ZQ_TELL_SANITIZER(__tsan_mutex_post_lock(this, 0, 0));
  }
  void unlock() {
    ZQ_TELL_SANITIZER(__tsan_mutex_pre_unlock(this, 0));
    if (word_.exchange(kFree, std::memory_order_release) == kAwaited) Wake();
    ZQ_TELL_SANITIZER(__tsan_mutex_post_unlock(this, 0));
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

  std::atomic<int> word_{kFree};
};

}  // namespace zq

#undef ZQ_TELL_SANITIZER
#undef ZQ_ENGINE_LOCK_SANITIZED
