// The clock that time slices are measured by: processor time of the whole process in ms, so a
// busy machine does not shorten the work a slice does.
#pragma once

#include <time.h>

#include <cstdint>

namespace zq {

inline uint32_t SliceMillis() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace zq
