/*
 * Reads a window of a stream, clamping negative bounds to 0 and keeping its own place in
 * `position_`.
 */
#include "base/storage/stream_data_reader.h"

namespace zq {

void _STREAM_DATA_READER::Construct(_Stream* stream, int32_t start, int32_t length, int* err) {
  if (!stream) return Fail(err, ERR_BAD_ARGUMENT);
  stream_ = Ref<_Stream>(stream);
  start_ = start > 0 ? start : 0;
  length_ = length > 0 ? length : 0;
  *err = ERR_OK;
}

int32_t _STREAM_DATA_READER::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  const int64_t at = int64_t{start_} + position_;
  if (at > INT32_MAX) return Fail(err, ERR_FAILED, 0);  // no stream reaches that far
  // Seeks before each read, so other users of the shared stream may move its position in between.
  // Only bytes actually received advance `position_`.
  stream_->Seek(static_cast<int32_t>(at), SEEK_FROM_START, err);
  if (*err) return 0;
  const int32_t got = stream_->Read(buffer, offset, Available(count), err);
  if (got > 0) position_ += got;
  return got;
}

}  // namespace zq
