// The engine's hash map, on the engine's allocator: open addressing with linear probing,
// growing when three quarters full. A shortage is reported through the status and leaves the
// map unchanged. Iteration order is slot order, not insertion order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/platform/memory.h"
#include "base/status.h"

namespace zq {

/// How a key hashes; specialise for keys that std::hash does not cover.
template <class K>
struct KeyHash {
  uint64_t operator()(const K& key) const {
    if constexpr (std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>) {
      // Going through `uintptr_t` lets integers, enums and pointers share one path. The table uses
      // just the low bits of the hash, and the multiplication carries upwards only, so the last
      // shift is what brings high bits down. Unmixed, pointers that are multiples of 16 would
      // reach 4 of 64 slots.
      uint64_t x = static_cast<uint64_t>((uintptr_t)key);
      x ^= x >> 33;
      x *= 0xff51afd7ed558ccdULL;
      x ^= x >> 33;
      return x;
    } else {
      return std::hash<K>{}(key);
    }
  }
};

// An entry is a live object only where its state is `kFull`; the other slots are raw memory. Full
// and deleted slots together never pass three quarters of the capacity, so a probe always meets an
// empty slot.
template <class K, class V, class Hash = KeyHash<K>>
class HashMap {
 public:
  struct Entry {
    K key;
    V value;
  };

  HashMap() = default;
  explicit HashMap(void* app) : app_(app) {}
  HashMap(const HashMap&) = delete;
  HashMap& operator=(const HashMap&) = delete;
  HashMap(HashMap&& other) noexcept { Swap(other); }
  HashMap& operator=(HashMap&& other) noexcept {
    if (this != &other) {
      Free();
      Swap(other);
    }
    return *this;
  }
  ~HashMap() { Free(); }

  // To be set while the map has no blocks, since they are returned with this pointer.
  void SetApp(void* app) { app_ = app; }
  int Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // The pointer holds until the entry is removed or a `Put` of a new key rebuilds the table.
  // `Locate` may answer with a free slot, hence the state check.
  V* Find(const K& key) {
    const int slot = Locate(key);
    return slot >= 0 && state_[slot] == kFull ? &entries_[slot].value : nullptr;
  }
  const V* Find(const K& key) const { return const_cast<HashMap*>(this)->Find(key); }
  bool Contains(const K& key) const { return Find(key) != nullptr; }

  /// Stores `value` under `key`, replacing what was there; returns the stored value.
  V* Put(K key, V value, int* err) {
    // Replacing comes first, so it needs no room and cannot fail.
    if (V* found = Find(key)) {
      *found = std::move(value);
      return found;
    }
    if (!Room(err)) return nullptr;
    // Looked up after `Room`, which may have moved everything to new slots.
    const int slot = Locate(key);
    ::new (&entries_[slot]) Entry{std::move(key), std::move(value)};
    if (state_[slot] == kDeleted) --deleted_;
    state_[slot] = kFull;
    ++size_;
    return &entries_[slot].value;
  }

  /// The value under `key`, made from `V()` when missing.
  V* GetOrAdd(const K& key, int* err) {
    if (V* found = Find(key)) return found;
    return Put(key, V(), err);
  }

  bool Remove(const K& key) {
    const int slot = Locate(key);
    if (slot < 0 || state_[slot] != kFull) return false;
    entries_[slot].~Entry();
    // Not `kEmpty`, which would cut probe paths: if A and B both hash to slot 3, B sits in 4, and
    // an empty 3 would end the search for B too early.
    state_[slot] = kDeleted;
    --size_;
    ++deleted_;
    return true;
  }

  /// Calls `visit(key, value)` for every entry.
  template <class F>
  void ForEach(F&& visit) {
    // `visit` must not add keys, as a rebuild reorders the slots under the loop, nor alter a key,
    // whose slot depends on its hash.
    for (int i = 0; i < capacity_; ++i)
      if (state_[i] == kFull) visit(entries_[i].key, entries_[i].value);
  }
  template <class F>
  void ForEach(F&& visit) const {
    for (int i = 0; i < capacity_; ++i)
      if (state_[i] == kFull) visit(entries_[i].key, entries_[i].value);
  }

  void Clear() {
    for (int i = 0; i < capacity_; ++i) {
      if (state_[i] == kFull) entries_[i].~Entry();
      state_[i] = kEmpty;
    }
    size_ = deleted_ = 0;
  }

  void Free() {
    Clear();
    if (entries_) ext_free(app_, entries_);
    if (state_) ext_free(app_, state_);
    entries_ = nullptr;
    state_ = nullptr;
    capacity_ = 0;
  }

 private:
  enum : uint8_t { kEmpty, kFull, kDeleted };

  // The slot holding `key`, else the first reusable slot on its probe path; -1 when empty.
  int Locate(const K& key) const {
    if (capacity_ == 0) return -1;
    const int mask = capacity_ - 1;
    int slot = static_cast<int>(Hash{}(key) & static_cast<uint64_t>(mask));
    int reusable = -1;
    for (int probes = 0; probes < capacity_; ++probes, slot = (slot + 1) & mask) {
      if (state_[slot] == kEmpty) return reusable >= 0 ? reusable : slot;
      // The key may still lie beyond a deleted slot, so the slot is only remembered and the search
      // goes on.
      if (state_[slot] == kDeleted) {
        if (reusable < 0) reusable = slot;
      } else if (entries_[slot].key == key) {
        return slot;
      }
    }
    return reusable;
  }

  bool Room(int* err) {
    if ((size_ + deleted_ + 1) * 4 <= capacity_ * 3) return true;
    // Deleted slots trigger a rebuild but do not count towards the new size. In 8 slots, 6 live
    // entries plus one more need 28 > 24, so 16 are taken; 2 live and 4 deleted need 12, so the
    // size stays 8 and the marks vanish.
    int capacity = capacity_ < 8 ? 8 : capacity_;
    while ((size_ + 1) * 4 > capacity * 3) capacity *= 2;
    if (capacity > (1 << 28)) return Fail(err, ERR_NO_MEMORY, false);
    auto* entries = static_cast<Entry*>(ext_alloc(app_, sizeof(Entry) * static_cast<size_t>(capacity)));
    auto* state = static_cast<uint8_t*>(ext_alloc(app_, static_cast<size_t>(capacity)));
    // The map is untouched up to here, so a shortage of either block leaves it as it was.
    if (!entries || !state) {
      ext_free(app_, entries);
      ext_free(app_, state);
      return Fail(err, ERR_NO_MEMORY, false);
    }
    for (int i = 0; i < capacity; ++i) state[i] = kEmpty;
    // After the swap this map has zero counts, and `old` owns the former blocks, destroying the
    // moved-from entries and returning the memory when it goes out of scope.
    HashMap old(app_);
    Swap(old);
    entries_ = entries;
    state_ = state;
    capacity_ = capacity;
    for (int i = 0; i < old.capacity_; ++i) {
      if (old.state_[i] != kFull) continue;
      const int slot = Locate(old.entries_[i].key);
      ::new (&entries_[slot]) Entry(std::move(old.entries_[i]));
      state_[slot] = kFull;
      ++size_;
    }
    return true;
  }

  void Swap(HashMap& other) {
    std::swap(app_, other.app_);
    std::swap(entries_, other.entries_);
    std::swap(state_, other.state_);
    std::swap(capacity_, other.capacity_);
    std::swap(size_, other.size_);
    std::swap(deleted_, other.deleted_);
  }

  void* app_ = nullptr;
  Entry* entries_ = nullptr;
  uint8_t* state_ = nullptr;
  // Zero or a power of two from 8 up, as the mask in `Locate` requires.
  int capacity_ = 0;
  int size_ = 0;
  int deleted_ = 0;
};

}  // namespace zq
