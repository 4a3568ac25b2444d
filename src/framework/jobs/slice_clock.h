// The clock that time slices are measured by: processor time of the whole process in ms, so a
// busy machine does not shorten the work a slice does.
#pragma once

#include <cstdint>

#include "base/platform/platform.h"

namespace zq {

inline uint32_t SliceMillis() { return ext_gettickcount(); }

/// The processor time spent since `Start`, for slices and steps that end once a budget is spent.
/// The process clock is a system call, dearer the more threads the process has, while a slice
/// looks at its budget after every step. So it is read only once enough wall-clock time has
/// passed for the budget to be within reach: the process's threads together cannot spend more
/// processor time than its processors give in that time. The answers are those of reading the
/// process clock at every look.
class SliceTimer {
 public:
  void Start() {
    // Wall time first: the processor time read after it has passed from this point at most.
    wall_start_ = ext_wall_micros();
    start_ = SliceMillis();
  }

  /// True once the process clock has advanced by at least `millis` since `Start`.
  bool Reached(uint32_t millis) const {
    if (OutOfReach(millis)) return false;
    return SliceMillis() - start_ >= millis;
  }
  /// True once it has advanced by more than `millis`.
  bool Over(uint32_t millis) const { return millis == UINT32_MAX ? false : Reached(millis + 1); }

 private:
  /// The clock counts whole milliseconds, so a difference of `millis` needs more than
  /// `millis - 1` ms of processor time; an eighth is kept back for the clocks' rounding and drift.
  bool OutOfReach(uint32_t millis) const {
    if (millis <= 1) return false;
    const uint64_t wall = ext_wall_micros() - wall_start_;
    const uint64_t most = wall * static_cast<uint64_t>(ext_processor_count());
    return most < (uint64_t{millis} - 1) * 1000 / 8 * 7;
  }

  uint64_t wall_start_ = 0;
  uint32_t start_ = 0;
};

}  // namespace zq
