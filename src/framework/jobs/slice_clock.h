// The clock that time slices are measured by: processor time of the whole process in ms, so a
// busy machine does not shorten the work a slice does.
#pragma once

#include <cstdint>

#include "base/platform/platform.h"

namespace zq {

inline uint32_t SliceMillis() { return ext_gettickcount(); }

}  // namespace zq
