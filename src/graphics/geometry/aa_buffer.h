// The one-bit coverage buffer of anti-aliased fills: every device pixel is sampled on a 4 x 4 grid.
// Device pixel x owns sub-sample columns 4x..4x+3 of each of the four sub-rows; sub-sample column k
// of a row is bit 7 - (k mod 8) of byte k / 8 (most significant first).
#pragma once

#include <cstdint>
#include <cstring>

#include "base/objects/object.h"

namespace zq {

class _AA_BUFFER final : public _BASE_CLASS {
 public:
  static Owned<_AA_BUFFER> New(void* app, int* err) { return Make<_AA_BUFFER>(app, err); }
  ~_AA_BUFFER() override { Free(); }

  /// Frees any previous block; sizes clamp to at least 1; one spare row follows the last.
  void Create(int width, int rows, int* err) {
    Free();
    *err = ERR_OK;
    if (width < 1) width = 1;
    if (rows < 1) rows = 1;
    const int row_bytes = (width - 1) / 8 + 1;
    bits_ = static_cast<uint8_t*>(ext_alloc(app(), size_t(row_bytes) * (rows + 1)));
    if (!bits_) return Fail(err, ERR_NO_MEMORY);
    width_ = width;
    rows_ = rows;
    row_bytes_ = row_bytes;
  }
  void CleanBuffer() {
    if (bits_) std::memset(bits_, 0, size_t(row_bytes_) * rows_);
  }
  void FillBuffer() {
    if (bits_) std::memset(bits_, 0xFF, size_t(row_bytes_) * rows_);
  }

  /// Sets sub-sample columns a..b-1 of sub-row `row`, clamped to the row.
  void SetBits(int row, int a, int b) {
    if (a < 0) a = 0;
    if (b > width_) b = width_;
    if (!bits_ || a >= b || row < 0 || row >= rows_) return;
    uint8_t* line = bits_ + size_t(row) * row_bytes_;
    for (int k = a; k < b;) {
      if ((k & 7) == 0 && b - k >= 8) {
        const int bytes = (b - k) / 8;
        std::memset(line + k / 8, 0xFF, bytes);
        k += bytes * 8;
      } else {
        line[k >> 3] |= static_cast<uint8_t>(0x80u >> (k & 7));
        ++k;
      }
    }
  }
  /// Clears the sub-samples of pixel columns x0..x1 in every sub-row, clamped to the buffer.
  void ClearColumns(int x0, int x1) {
    if (!bits_) return;
    int64_t a = int64_t{x0} * 4, b = (int64_t{x1} + 1) * 4;
    if (a < 0) a = 0;
    if (b > width_) b = width_;
    if (a >= b) return;
    for (int row = 0; row < rows_; ++row) {
      uint8_t* line = bits_ + size_t(row) * row_bytes_;
      for (int64_t k = a; k < b; ++k) line[k >> 3] &= static_cast<uint8_t>(~(0x80u >> (k & 7)));
    }
  }
  /// Covered sub-samples (0..16) of pixel x over the four sub-rows.
  int Coverage(int x) const {
    static constexpr uint8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    const int shift = (x & 1) ? 0 : 4;
    int count = 0;
    for (int row = 0; row < rows_ && row < 4; ++row)
      count += kBits[(bits_[size_t(row) * row_bytes_ + (x >> 1)] >> shift) & 15];
    return count;
  }

  /// The first pixel from `x` (even) up to `last` that is not fully covered, or last + 1.
  int FullRunEnd(int x, int last) const {
    if (x > last) return x;
    int b = x >> 1;
    const int limit = (last + 1) >> 1;  // bytes whose two pixels both lie within x..last
    const int rows = rows_ < 4 ? rows_ : 4;
    auto full8 = [&](int at) {
      uint64_t all = ~uint64_t{0};
      for (int row = 0; row < rows; ++row) {
        uint64_t word;
        std::memcpy(&word, bits_ + size_t(row) * row_bytes_ + at, 8);
        all &= word;
      }
      return all == ~uint64_t{0};
    };
    auto full1 = [&](int at) {
      unsigned all = 0xFF;
      for (int row = 0; row < rows; ++row) all &= bits_[size_t(row) * row_bytes_ + at];
      return all == 0xFF;
    };
    while (b + 8 <= limit && full8(b)) b += 8;
    while (b < limit && full1(b)) ++b;
    int end = b * 2;
    if (end <= last && Coverage(end) == 16) ++end;  // a full even pixel before a partial one
    return end;
  }

  uint8_t* Bits() const { return bits_; }
  int Width() const { return width_; }
  int Rows() const { return rows_; }
  int RowBytes() const { return row_bytes_; }

 private:
  void Free() {
    if (bits_) ext_free(app(), bits_);
    bits_ = nullptr;
    width_ = rows_ = row_bytes_ = 0;
  }

  uint8_t* bits_ = nullptr;
  int width_ = 0;
  int rows_ = 0;
  int row_bytes_ = 0;
};

}  // namespace zq
