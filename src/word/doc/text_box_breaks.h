// `_W_PLCF_BKD`: where the text of linked text boxes breaks from one box into the next, as the
// main and the header text-box stories store it: n + 1 CPs, then one break record per piece.
// Layout flows linked boxes itself, so the reader keeps the tables only as the file has them.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"

namespace zq {

/// One break: which box (by its text-box table index) the piece belongs to and how it ends.
struct _W_BKD {
  int16_t ipgd = 0;       // the piece's entry in the text-box table
  int16_t dcpDepend = 0;  // characters of the piece that depend on the break
  uint8_t icol = 0;       // the low byte of the flag word
  uint8_t fNewPage = 0, fTextOverflow = 0;
  uint8_t flag10 = 0, flag11 = 0, flag12 = 0;  // bits 10-12, kept unread
};

class _W_PLCF_BKD {
 public:
  static constexpr int kRecordSize = 6;

  void SetApp(void* app) {
    cps_.SetApp(app);
    breaks_.SetApp(app);
  }

  /// Reads the table; its length gives the count, (length - 4) / 10. A table too short for one
  /// piece is empty.
  void Read(std::span<const uint8_t> bytes, int* err);

  int Count() const { return breaks_.Size(); }
  /// CP `i` (0..Count()), else -1.
  int CP(int i) const { return i >= 0 && i < cps_.Size() ? cps_[i] : -1; }
  const _W_BKD* Bkd(int i) const { return i >= 0 && i < breaks_.Size() ? &breaks_[i] : nullptr; }
  /// The piece holding `cp` (CP(i) <= cp < CP(i + 1)); a CP before the first piece answers 0,
  /// one at or past the end -1.
  int Seek(int cp) const;

 private:
  Array<int32_t> cps_;
  Array<_W_BKD> breaks_;
};

}  // namespace zq
