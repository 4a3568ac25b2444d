// A window of a compound-file stream as a byte source for picture and metafile decoders.
#pragma once

#include "base/io/data_reader.h"
#include "base/storage/compound_file.h"

namespace zq {

class _STREAM_DATA_READER final : public _WINDOW_DATA_READER {
 public:
  static Ref<_STREAM_DATA_READER> New(void* app, _Stream* stream, int32_t start, int32_t length, int* err) {
    return Make<_STREAM_DATA_READER>(app, err, stream, start, length);
  }
  void Construct(_Stream* stream, int32_t start, int32_t length, int* err);
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;

 private:
  Ref<_Stream> stream_;
  int32_t start_ = 0;
};

}  // namespace zq
