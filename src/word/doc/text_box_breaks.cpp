#include "word/doc/text_box_breaks.h"

#include <algorithm>

#include "base/io/byte_cursor.h"

namespace zq {

void _W_PLCF_BKD::Read(std::span<const uint8_t> bytes, int* err) {
  *err = ERR_OK;
  cps_.Clear();
  breaks_.Clear();
  if (bytes.size() < 4 + 4 + kRecordSize) return;
  const int n = static_cast<int>(std::min<size_t>((bytes.size() - 4) / (4 + kRecordSize), INT32_MAX / 16));
  ByteCursor in(bytes);
  for (int i = 0; i <= n && !*err; ++i) cps_.Add(in.I32(), err);
  for (int i = 0; i < n && !*err; ++i) {
    _W_BKD bkd;
    bkd.ipgd = in.I16();
    bkd.dcpDepend = in.I16();
    const uint16_t flags = in.U16();
    bkd.icol = flags & 0xFF;
    bkd.fNewPage = (flags >> 8) & 1;
    bkd.fTextOverflow = (flags >> 9) & 1;
    bkd.flag10 = (flags >> 10) & 1;
    bkd.flag11 = (flags >> 11) & 1;
    bkd.flag12 = (flags >> 12) & 1;
    breaks_.Add(bkd, err);
  }
  if (*err) {
    cps_.Clear();
    breaks_.Clear();
  }
}

int _W_PLCF_BKD::Seek(int cp) const {
  const int n = Count();
  if (n <= 0 || cp >= cps_[n]) return -1;
  // The first CP above `cp`, less one; CPs ascend in a sound table and a damaged one still
  // answers an index in range.
  const int32_t* begin = cps_.Data() + 1;
  const int k = static_cast<int>(std::upper_bound(begin, begin + n, cp) - begin);
  return std::min(k, n - 1);
}

}  // namespace zq
