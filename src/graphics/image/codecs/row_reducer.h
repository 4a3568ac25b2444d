// The one box filter of the codecs: takes source rows of RGBA in order and writes each output
// pixel as the exact mean of the source pixels it covers, through the target's pixel format.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "graphics/image/image.h"

namespace zq {

class RowReducer {
 public:
  /// Binds the reducer to `target`, whose pixels are already out_width x out_height.
  void Init(void* app, int src_width, int src_height, _Image* target, int* err);

  /// Adds the next source row (src_width RGBA pixels).
  void AddRow(const uint8_t* rgba);
  bool Done() const { return src_rows_ >= src_height_; }
  int SourceRows() const { return src_rows_; }

 private:
  void WriteRow(uint8_t* out, const uint8_t* rgba) const;
  void Emit();

  _Image* target_ = nullptr;
  int src_width_ = 0;
  int src_height_ = 0;
  int out_width_ = 0;
  int out_height_ = 0;
  bool reducing_ = false;
  Array<int32_t> column_of_;     // output column of each source column
  Array<int32_t> column_count_;  // source columns per output column
  Array<uint64_t> sums_;         // 4 per output column
  int src_rows_ = 0;
  int out_row_ = 0;
  int rows_in_group_ = 0;
  int group_rows_ = 0;  // source rows of the current output row
  int row_remainder_ = 0;
};

}  // namespace zq
