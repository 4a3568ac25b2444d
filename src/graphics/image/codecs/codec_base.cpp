/*
 * Fits a picture into the byte limit its codec was given: both sides shrink by one factor, the
 * target is created at that size, and the reducer is told the source size so it can take full
 * source rows. Setup must succeed before rows are added.
 */
#include "graphics/image/codecs/codec_base.h"

#include <cmath>

#include "base/limits.h"

namespace zq {

void _Decoder::CalcImageSize(uint32_t limit, int width, int height, int* out_width, int* out_height) {
  *out_width = width;
  *out_height = height;
  if (width < 2 || height < 2 || limit <= 1) return;
  // At 4 bytes a pixel, 1000 x 1000 needs 4000000; a limit of 1000000 gives f = 0.5 and 500 x 500.
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
  if (bytes <= limit) return;
  // Both sides by the square root, so that the area (and the bytes) meet the limit.
  const double f = std::sqrt(static_cast<double>(limit) / static_cast<double>(bytes));
  *out_width = static_cast<int>(width * f);
  *out_height = static_cast<int>(height * f);
  if (*out_width < 1) *out_width = 1;
  if (*out_height < 1) *out_height = 1;
}

void RasterCodec::BeginOutput(int width, int height, bool alpha, int* err) {
  *err = ERR_OK;
  if (width <= 0 || height <= 0) return Fail(err, ERR_FAILED);
  if (int64_t{width} * height > limits::kImageSourcePixels) return Fail(err, ERR_NO_IMAGE_MEMORY);
  src_width_ = width;
  src_height_ = height;
  int out_width, out_height;
  CalcImageSize(limit_, width, height, &out_width, &out_height);
  target_->CreateImage(out_width, out_height, alpha, err);
  if (*err) return;
  reducer_.Init(app(), width, height, target_.get(), err);
}

}  // namespace zq
