// Lends an HWP stream to the picture decoders as a byte source.
#pragma once

#include "base/io/data_reader.h"
#include "hwp/read/hwp_stream.h"

namespace zq {

class _HWP_DATA_READER final : public _DATA_READER {
 public:
  /// Asks the stream's length once; a stream that cannot tell it (a compressed picture that
  /// inflates beyond the memory budget) makes no reader.
  static Ref<_HWP_DATA_READER> New(void* app, _HWP_Stream* stream, int* err) {
    return Make<_HWP_DATA_READER>(app, err, stream);
  }
  void Construct(_HWP_Stream* stream, int* err);

  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;
  /// Forwards by skipping; back only as far as the stream can move (`ERR_FAILED` and -1 beyond).
  int32_t Seek(int32_t position, int* err) override;
  int32_t DataLength() override { return length_; }
  int32_t CurPosition() override { return static_cast<int32_t>(stream_->CurPosition()); }

 private:
  Ref<_HWP_Stream> stream_;
  int32_t length_ = 0;
};

}  // namespace zq
