#include "base/platform/memory.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace zq {
namespace {

// The budget is charged in two tiers so that threads allocating at once do not all write one cache
// line. `g_charged` is what the engine holds plus the credit every thread keeps: bytes taken from the
// budget in blocks and spent, or refilled by frees, on the thread alone. Every move between the
// shared count and a credit changes both by the same amount, so the held bytes are always the shared
// count less the credits. A thread keeps at most `kCreditHigh`; a request that does not fit takes
// every thread's credit back before it is refused, so the budget refuses no request that fits and
// passes no more than it did with one exact count (a block's rounding up to the heap's usable size).
constexpr int64_t kCreditBlock = int64_t{64} << 10;
constexpr int64_t kCreditHigh = 2 * kCreditBlock;
// Blocks up to this size are charged after they are made (see ext_alloc): the heap holds at most
// one such block per thread for a moment beyond what the budget lets through.
constexpr size_t kSmallBlock = 4096;

alignas(64) std::atomic<int64_t> g_charged{0};
alignas(64) std::atomic<int64_t> g_ceiling{USABLE_SPACE_DEFAULT};
std::atomic<int64_t> g_fail_countdown{0};

/// One thread's credit. Only its thread adds to it or spends it; other threads may only take a
/// positive credit back whole, and a spend in progress holds it below zero, out of their reach.
struct alignas(64) ThreadCredit {
  std::atomic<int64_t> bytes{0};
  ThreadCredit* prev = nullptr;
  ThreadCredit* next = nullptr;
};

// The live credits, so that the held bytes can be summed and a shortfall can take them back.
std::mutex g_credits_mutex;
ThreadCredit* g_credits = nullptr;

/// Registers its thread's credit while the thread lives, and gives it back when the thread ends.
struct CreditOwner {
  ThreadCredit credit;
  CreditOwner();
  ~CreditOwner();
};

thread_local ThreadCredit* t_credit = nullptr;
thread_local bool t_credit_ended = false;

CreditOwner::CreditOwner() {
  std::lock_guard<std::mutex> hold(g_credits_mutex);
  credit.next = g_credits;
  if (g_credits) g_credits->prev = &credit;
  g_credits = &credit;
}

CreditOwner::~CreditOwner() {
  std::lock_guard<std::mutex> hold(g_credits_mutex);
  g_charged.fetch_sub(credit.bytes.exchange(0), std::memory_order_relaxed);
  if (credit.prev) credit.prev->next = credit.next;
  if (credit.next) credit.next->prev = credit.prev;
  if (g_credits == &credit) g_credits = credit.next;
  t_credit = nullptr;
  t_credit_ended = true;
}

/// The calling thread's credit; null once the thread is ending, when it charges the shared count.
ThreadCredit* Mine() {
  if (t_credit || t_credit_ended) return t_credit;
  thread_local CreditOwner owner;
  t_credit = &owner.credit;
  return t_credit;
}

/// Takes a whole positive credit back into the shared count.
void TakeBack(ThreadCredit* credit, int64_t keep) {
  int64_t bytes = credit->bytes.load(std::memory_order_relaxed);
  while (bytes > keep && !credit->bytes.compare_exchange_weak(bytes, keep, std::memory_order_relaxed)) {
  }
  if (bytes > keep) g_charged.fetch_sub(bytes - keep, std::memory_order_relaxed);
}

void TakeBackAll() {
  std::lock_guard<std::mutex> hold(g_credits_mutex);
  for (ThreadCredit* credit = g_credits; credit; credit = credit->next) TakeBack(credit, 0);
}

/// Charges `bytes` to the shared count where they fit under the ceiling.
bool Borrow(int64_t bytes) {
  const int64_t ceiling = g_ceiling.load(std::memory_order_relaxed);
  int64_t charged = g_charged.load(std::memory_order_relaxed);
  do {
    if (charged > ceiling || bytes > ceiling - charged) return false;
  } while (!g_charged.compare_exchange_weak(charged, charged + bytes, std::memory_order_relaxed));
  return true;
}

/// Spends `bytes` of the thread's credit, borrowing what it lacks (with a block to come where that
/// fits) from the shared count; where even the lack does not fit, every thread's credit is taken
/// back first if `take_back`. False, the credit as it was, where the bytes do not fit.
bool Spend(ThreadCredit* mine, int64_t bytes, bool take_back) {
  const int64_t had = mine->bytes.fetch_sub(bytes, std::memory_order_relaxed);
  if (had >= bytes) return true;
  // The credit stays below zero while the rest is borrowed.
  const int64_t short_by = bytes - had;
  int64_t borrowed = short_by + kCreditBlock;
  if (!Borrow(borrowed)) {
    borrowed = short_by;
    if (!Borrow(borrowed)) {
      if (take_back) TakeBackAll();
      if (!take_back || !Borrow(borrowed)) borrowed = 0;
    }
  }
  mine->bytes.fetch_add(borrowed ? borrowed : bytes, std::memory_order_relaxed);
  return borrowed != 0;
}

/// Sets `size` bytes of the budget aside for a block about to be made; false where they do not fit.
bool Reserve(ThreadCredit* mine, size_t size) {
  if (size > static_cast<uint64_t>(g_ceiling.load(std::memory_order_relaxed))) return false;
  const int64_t bytes = static_cast<int64_t>(size);
  return mine ? Spend(mine, bytes, true) : Borrow(bytes);
}

/// Settles a reservation of `reserved` bytes with the `used` ones (negative where a block shrank or
/// was freed): the difference goes to the thread's credit, the shared count making up a shortfall
/// and taking back what passes the thread's limit.
void Settle(ThreadCredit* mine, int64_t reserved, int64_t used) {
  const int64_t left = reserved - used;
  if (!mine) {
    g_charged.fetch_sub(left, std::memory_order_relaxed);
    return;
  }
  const int64_t credit = mine->bytes.fetch_add(left, std::memory_order_relaxed) + left;
  if (credit < 0) {
    g_charged.fetch_add(-credit, std::memory_order_relaxed);
    mine->bytes.fetch_add(-credit, std::memory_order_relaxed);
  } else if (credit > kCreditHigh) {
    TakeBack(mine, kCreditBlock);
  }
}

int64_t Usable(void* block) { return static_cast<int64_t>(malloc_usable_size(block)); }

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
  ThreadCredit* mine = Mine();
  const int64_t old_size = Usable(block);
  const int64_t growth = static_cast<int64_t>(std::min<size_t>(size, INT64_MAX)) - old_size;
  const int64_t reserved = std::max<int64_t>(growth, 0);
  if (reserved && !Reserve(mine, static_cast<size_t>(reserved))) return nullptr;
  void* moved = std::realloc(block, size);
  Settle(mine, reserved, moved ? Usable(moved) - old_size : 0);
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
  ThreadCredit* mine = Mine();
  // Most blocks are small and fit the thread's credit: such a block is made first and charged
  // its usable size in one step. One that does not fit goes back to the heap at once, and the
  // request takes the exact road below, which takes the credits back and asks the callbacks.
  if (mine && size <= kSmallBlock) {
    void* block = std::malloc(size);
    if (block && Spend(mine, Usable(block), false)) return block;
    std::free(block);
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (Reserve(mine, size)) {
      void* block = std::malloc(size);
      Settle(mine, static_cast<int64_t>(size), block ? Usable(block) : 0);
      if (block) return block;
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
  const int64_t size = Usable(block);
  std::free(block);
  Settle(Mine(), 0, -size);
}

void ext_init_useable_space() { ext_set_useable_space(USABLE_SPACE_DEFAULT); }

void ext_set_useable_space(uint32_t bytes) {
  // The credits go back first, so that no thread spends bytes it took under an older ceiling.
  TakeBackAll();
  g_ceiling = static_cast<int64_t>(ext_bytes_in_use()) + bytes;
}

uint32_t get_useable_space() {
  // The credits count as room: a request that needs them takes them back.
  const int64_t left = std::max<int64_t>(g_ceiling.load() - static_cast<int64_t>(ext_bytes_in_use()), 0);
  return left > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(left);
}

uint64_t ext_bytes_in_use() {
  std::lock_guard<std::mutex> hold(g_credits_mutex);
  int64_t held = g_charged.load();
  for (const ThreadCredit* credit = g_credits; credit; credit = credit->next) held -= credit->bytes.load();
  return static_cast<uint64_t>(std::max<int64_t>(held, 0));
}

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
