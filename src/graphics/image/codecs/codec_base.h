// What every codec shares: the source picture in memory, the target image and its row reducer,
// and the makers of the codecs by kind.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/image/codecs/row_reducer.h"
#include "graphics/image/decoder.h"

namespace zq {

class RasterCodec : public _Decoder {
 public:
  /// Source pixels converted per step.
  static constexpr int64_t kStepPixels = 16384;

 protected:
  void Bind(uint32_t limit, std::span<const uint8_t> data, _Image* target) {
    limit_ = limit;
    data_ = data;
    target_ = Ref<_Image>(target);
  }
  /// Sizes the target for a width x height source and readies the reducer. Status 12 for a
  /// source or output beyond what can be held, 1 for an empty size.
  void BeginOutput(int width, int height, bool alpha, int* err);
  /// How many source rows of `width` pixels fit one step (at least 1).
  static int RowsPerStep(int width) {
    const int64_t rows = kStepPixels / (width > 0 ? width : 1);
    return rows < 1 ? 1 : static_cast<int>(rows);
  }

  uint32_t limit_ = 0;
  std::span<const uint8_t> data_;
  Ref<_Image> target_;
  RowReducer reducer_;
  int src_width_ = 0;
  int src_height_ = 0;
};

bool IsJpeg(std::span<const uint8_t> data);
bool IsPng(std::span<const uint8_t> data);
bool IsGif(std::span<const uint8_t> data);
bool IsTiff(std::span<const uint8_t> data);
bool IsBmp(std::span<const uint8_t> data);

Owned<_Decoder> NewJpegCodec(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                             int* err);
Owned<_Decoder> NewPngCodec(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                            int* err);
Owned<_Decoder> NewGifCodec(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                            int* err);
Owned<_Decoder> NewTiffCodec(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                             int* err);

}  // namespace zq
