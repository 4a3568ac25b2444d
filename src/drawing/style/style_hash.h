// Hash keys of interned styles over every compared field, so that equal styles meet in one
// bucket and different ones spread.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zq {

inline int StyleHash(std::initializer_list<int> values) {
  uint32_t h = 2166136261u;
  for (int v : values) h = (h ^ static_cast<uint32_t>(v)) * 16777619u;
  return static_cast<int>(h & 0x7FFFFFFF);
}

}  // namespace zq
