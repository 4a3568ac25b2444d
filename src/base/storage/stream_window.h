// A bounded window over a compound-file stream, for readers that visit a large stream in small
// reads at scattered offsets: only the bytes around the last read are kept, never the whole
// stream, so a document's size does not decide what its first page costs.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/storage/compound_file.h"

namespace zq {

class StreamWindow {
 public:
  static constexpr int32_t kDefaultSize = 32768;

  void SetApp(void* app) { bytes_.SetApp(app); }
  /// Reads `stream` through windows of `size` bytes from now on; null closes the window.
  void Open(_Stream* stream, int32_t size = kDefaultSize);
  /// Gives back the window's bytes and lets go of the stream.
  void Close();

  bool IsOpen() const { return stream_ != nullptr; }
  _Stream* Stream() const { return stream_.get(); }
  int64_t Size() const { return stream_ ? stream_->Size() : 0; }
  /// Whether `count` bytes at `offset` lie in the stream.
  bool Holds(int64_t offset, int64_t count) const {
    return offset >= 0 && count >= 0 && offset <= Size() && count <= Size() - offset;
  }

  /// `count` bytes at `offset`, valid until the next call; empty with `ERR_CORRUPT` when they do
  /// not all lie in the stream.
  std::span<const uint8_t> Bytes(int64_t offset, int32_t count, int* err);
  /// Copies `out.size()` bytes at `offset` into `out`, leaving the window where it is.
  void Copy(int64_t offset, std::span<uint8_t> out, int* err);

 private:
  Ref<_Stream> stream_;
  Array<uint8_t> bytes_;
  int64_t start_ = 0;  // where the window's first byte stands in the stream
  int32_t size_ = kDefaultSize;
};

}  // namespace zq
