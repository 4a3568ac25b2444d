// Compresses test data the way documents hold it: raw deflate (window bits -15, as in HWP 5.0
// streams and ZIP entries) or zlib-wrapped (window bits 15).
#pragma once

#include <cstdint>
#include <vector>

namespace zq::testing {

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int window_bits = -15);

}  // namespace zq::testing
