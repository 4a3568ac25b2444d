#include "base/platform/memory.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace zq {
namespace {

// The engine's live bytes, counted exactly at every alloc, realloc and free; the budget is measured
// against this rather than the process heap, which also holds the host's and mmapped blocks.
std::atomic<uint64_t> g_in_use{0};
std::atomic<uint64_t> g_ceiling{USABLE_SPACE_DEFAULT};
std::atomic<int64_t> g_fail_countdown{0};

struct Slot {
  LowMemCallback callback = nullptr;
  void* user = nullptr;
  int running = 0;  // dispatches into this slot now in progress
};

// Callbacks are dispatched under this mutex only long enough to pin the slot; the callback itself
// runs unlocked, and removal waits until the slot's running count drops to zero.
std::mutex g_slots_mutex;
std::condition_variable_any* g_slots_idle() {
  static std::condition_variable_any cv;
  return &cv;
}
Slot g_slots[LOWMEM_CALLBACK_MAX];
int g_slots_used = 0;
std::atomic<int> g_call_counter{0};
thread_local bool t_dispatching = false;

bool InjectedFailure() {
  int64_t left = g_fail_countdown.load(std::memory_order_relaxed);
  while (left > 0) {
    if (g_fail_countdown.compare_exchange_weak(left, left - 1)) return left == 1;
  }
  return false;
}

bool Fits(size_t size) {
  const uint64_t in_use = g_in_use.load(std::memory_order_relaxed);
  const uint64_t ceiling = g_ceiling.load(std::memory_order_relaxed);
  return in_use <= ceiling && size <= ceiling - in_use;  // no wrap-around for huge requests
}

int Dispatch(size_t size) {
  if (t_dispatching) return 0;  // a callback that allocates may not dispatch again
  t_dispatching = true;
  const int counter = ++g_call_counter;
  int result = 0;
  for (int i = 0; i < LOWMEM_CALLBACK_MAX; ++i) {
    LowMemCallback callback;
    void* user;
    {
      std::lock_guard<std::mutex> hold(g_slots_mutex);
      if (i >= g_slots_used) break;
      callback = g_slots[i].callback;
      user = g_slots[i].user;
      if (!callback) continue;
      ++g_slots[i].running;
    }
    result |= callback(user, counter, size);
    {
      std::lock_guard<std::mutex> hold(g_slots_mutex);
      if (--g_slots[i].running == 0) g_slots_idle()->notify_all();
    }
  }
  t_dispatching = false;
  return result;
}

constexpr int kAttempts = 5;

/// One try at resizing `block` within the budget; null, the block untouched, where it does not fit.
void* Resize(void* block, size_t size) {
  const size_t old_size = malloc_usable_size(block);
  if (size > old_size && !Fits(size - old_size)) return nullptr;
  void* moved = std::realloc(block, size);
  if (moved) {
    g_in_use += malloc_usable_size(moved);
    g_in_use -= old_size;
  }
  return moved;
}

/// Resizes `block`, asking the low-memory callbacks for room while it does not fit.
void* ResizeOrDispatch(void* block, size_t size) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (void* moved = Resize(block, size)) return moved;
    if (!Dispatch(size)) return nullptr;
  }
  return nullptr;
}

}  // namespace

void* ext_alloc(void* /*app*/, size_t size) {
  if (InjectedFailure()) return nullptr;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (Fits(size)) {
      if (void* block = std::malloc(size)) {
        g_in_use += malloc_usable_size(block);
        return block;
      }
    }
    if (!Dispatch(size)) return nullptr;
  }
  return nullptr;
}

void* ext_re_alloc(void* app, void* block, size_t size) {
  if (!block) return ext_alloc(app, size);
  if (size == 0) size = 1;  // realloc to 0 would free the block behind the caller's back
  if (InjectedFailure()) return nullptr;
  return ResizeOrDispatch(block, size);
}

void* ext_grow_ahead(void* app, void* block, size_t size) {
  if (!block) return ext_alloc(app, size);
  const size_t held = malloc_usable_size(block);
  if (size <= held) return size >= held / 2 ? block : ext_re_alloc(app, block, size);
  // Small blocks are cheap to move, and most are never grown again.
  constexpr size_t kSmall = size_t{64} << 10;
  if (held < kSmall) return ext_re_alloc(app, block, size);
  if (InjectedFailure()) return nullptr;
  // The room ahead is taken only where it fits: it is no reason to make the handles release memory.
  const size_t ahead = held + std::min<size_t>(held / 2, get_useable_space() / 2);
  if (size < ahead) {
    if (void* grown = Resize(block, ahead)) return grown;
  }
  return ResizeOrDispatch(block, size);
}

void ext_free(void* /*app*/, void* block) {
  if (!block) return;
  g_in_use -= malloc_usable_size(block);
  std::free(block);
}

void ext_init_useable_space() { ext_set_useable_space(USABLE_SPACE_DEFAULT); }

void ext_set_useable_space(uint32_t bytes) { g_ceiling = g_in_use.load() + bytes; }

uint32_t get_useable_space() {
  const uint64_t in_use = g_in_use.load(), ceiling = g_ceiling.load();
  const uint64_t left = ceiling > in_use ? ceiling - in_use : 0;
  return left > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(left);
}

uint64_t ext_bytes_in_use() { return g_in_use.load(); }

void clean_cb_lowmemory(void* user) {
  std::unique_lock<std::mutex> hold(g_slots_mutex);
  for (int i = 0; i < g_slots_used; ++i) {
    if (g_slots[i].user != user || !g_slots[i].callback) continue;
    g_slots[i].callback = nullptr;
    g_slots_idle()->wait(hold, [i] { return g_slots[i].running == 0; });
    g_slots[i].user = nullptr;
    return;
  }
}

void set_cb_lowmemory(LowMemCallback callback, void* user) {
  clean_cb_lowmemory(user);
  if (!callback) return;
  std::lock_guard<std::mutex> hold(g_slots_mutex);
  for (int i = 0; i < g_slots_used; ++i) {
    if (!g_slots[i].callback && g_slots[i].running == 0) {
      g_slots[i].user = user;
      g_slots[i].callback = callback;
      return;
    }
  }
  if (g_slots_used < LOWMEM_CALLBACK_MAX) {
    g_slots[g_slots_used].user = user;
    g_slots[g_slots_used].callback = callback;
    ++g_slots_used;
  }
}

namespace testing {
void FailAllocationAfter(int64_t n) { g_fail_countdown = n; }
int64_t AllocationsBeforeFailure() { return g_fail_countdown.load(); }
}  // namespace testing

}  // namespace zq
