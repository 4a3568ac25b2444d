/*
 * Forwards reads to the stream and turns absolute seeks into its relative steps, within the length
 * asked for at construction.
 */
#include "hwp/read/hwp_data_reader.h"

namespace zq {

void _HWP_DATA_READER::Construct(_HWP_Stream* stream, int* err) {
  if (!stream) return Fail(err, ERR_BAD_ARGUMENT);
  stream_ = Ref<_HWP_Stream>(stream);
  length_ = stream->Query_DataLength(err);
}

int32_t _HWP_DATA_READER::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  if (!buffer || offset < 0 || count <= 0) return 0;
  return stream_->Read(buffer + offset, count, err);
}

int32_t _HWP_DATA_READER::Seek(int32_t position, int* err) {
  if (position < 0 || position > length_) return Fail(err, ERR_FAILED, -1);
  // From 100, a seek to 40 steps back 60 and a seek to 130 skips 30; the end itself is a valid
  // target.
  const int64_t at = stream_->CurPosition();
  if (position < at) {
    if (!stream_->Backword(static_cast<int32_t>(at - position))) return Fail(err, ERR_FAILED, -1);
  } else if (position > at) {
    const int32_t want = static_cast<int32_t>(position - at);
    // A short skip fails even when the stream reports no status.
    if (stream_->Skip(want, err) != want && !*err) return Fail(err, ERR_FAILED, -1);
  }
  return *err ? -1 : static_cast<int32_t>(stream_->CurPosition());
}

}  // namespace zq
