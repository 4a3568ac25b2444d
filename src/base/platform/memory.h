// The engine's allocator: every block of the engine, and of the decoders it hosts, comes from here
// under one process-wide budget. When a request does not fit, the registered low-memory callbacks
// (one per handle) are asked to release memory and the request is tried again a few times.
// Each thread takes the budget in blocks and spends them alone, so threads that allocate at once
// do not all write one counter; a request that does not fit takes every thread's blocks back first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zq {

/// The default budget: 55 MiB on top of what the engine already holds.
constexpr uint32_t USABLE_SPACE_DEFAULT = 0x3700000;
/// At most this many handles can register a low-memory callback.
constexpr int LOWMEM_CALLBACK_MAX = 10;

/// Asked to release memory; returns non-zero when it did and the request is to be tried again.
using LowMemCallback = int (*)(void* user, int call_counter, size_t size);

void* ext_alloc(void* app, size_t size);
void* ext_re_alloc(void* app, void* block, size_t size);
void ext_free(void* app, void* block);
/// `ext_re_alloc` for code that lengthens an array by a few items at a time (the hosted engines do
/// so for some of theirs): a block that must grow is given room ahead, half as much again or half
/// of what the budget has left, whichever is less, so that a long array moves a few dozen times
/// rather than once per step. A size the block already holds keeps it where it is.
void* ext_grow_ahead(void* app, void* block, size_t size);

void ext_init_useable_space();
void ext_set_useable_space(uint32_t bytes);
/// The bytes that may still be allocated.
uint32_t get_useable_space();

/// Registers `callback` for `user`, replacing an earlier registration; null only removes it.
/// Waits until no dispatch to `user` is running.
void set_cb_lowmemory(LowMemCallback callback, void* user);
void clean_cb_lowmemory(void* user);

inline int ext_is_support_mem_debug() { return 0; }

/// The bytes the engine holds now (its own blocks, not the rest of the process).
uint64_t ext_bytes_in_use();

namespace testing {
/// Makes the n-th allocation from now on fail (1 the next one); 0 turns it off.
void FailAllocationAfter(int64_t n);
/// The allocations still to pass before the failure set above; so a run under a large countdown
/// learns how many allocations it made.
int64_t AllocationsBeforeFailure();
}  // namespace testing

}  // namespace zq
