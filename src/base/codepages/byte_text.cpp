#include "base/codepages/byte_text.h"

#include "base/codepages/codepage.h"

namespace zq {

void _BUFFER_TO_CODEPAGE::Construct(int codepage, int* err) {
  *err = ERR_OK;
  for (int i = 0; i < 128; ++i) {
    const uint8_t b = static_cast<uint8_t>(0x80 + i);
    uint16_t out[2] = {};
    const int n = ext_bytestr_2_unistr(codepage, &b, 1, out, 2, 0);
    // The converters answer a replacement (or an ideographic space) where a byte means nothing.
    const bool assigned = n == 1 && out[0] && out[0] != 0xFFFD && out[0] != 0xFFFE && out[0] != 0x3000;
    high_[i] = assigned ? out[0] : b;
  }
}

}  // namespace zq
