// Hashing of the plain field blocks of the Word property records, so that interning spreads
// records over all they compare, not only their style index.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zq {

inline uint32_t HashMix(uint32_t h, uint32_t v) {
  h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
  return h;
}

/// FNV-1a over the bytes of a block without padding.
template <class T>
uint32_t HashFields(const T& fields) {
  static_assert(std::has_unique_object_representations_v<T>);
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &fields, sizeof(T));
  uint32_t h = 2166136261u;
  for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

}  // namespace zq
