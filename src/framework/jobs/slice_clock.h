// The clock that time slices are measured by: processor time of the whole process in ms, so a
// busy machine does not shorten the work a slice does.
#pragma once

#include <cstdint>

#include "base/platform/platform.h"

namespace zq {

inline uint32_t SliceMillis() { return ext_gettickcount(); }

/// The processor time spent since `Start`, for slices and steps that end once a budget is spent.
/// The process clock is read at every look: it is not bounded by the wall clock times the
/// processors at any instant, for the time of threads running elsewhere is added to it in steps,
/// so no look can be skipped without sometimes answering "not yet" after the budget is spent.
class SliceTimer {
 public:
  void Start() { start_ = SliceMillis(); }

  /// True once the process clock has advanced by at least `millis` since `Start`.
  bool Reached(uint32_t millis) const { return SliceMillis() - start_ >= millis; }
  /// True once it has advanced by more than `millis`.
  bool Over(uint32_t millis) const { return millis == UINT32_MAX ? false : Reached(millis + 1); }

 private:
  uint32_t start_ = 0;
};

}  // namespace zq
