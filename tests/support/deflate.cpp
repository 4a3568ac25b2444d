/*
 * Compresses a whole buffer with zlib in one pass at level 9.
 */
#include "deflate.h"

#include <zlib.h>

namespace zq::testing {

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int window_bits) {
  z_stream z = {};
  deflateInit2(&z, 9, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
  // The bound leaves room for everything, so a single Z_FINISH call needs no output loop.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace zq::testing
