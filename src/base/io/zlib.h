// One zlib stream on the engine's allocator, and a byte source over zlib-wrapped data.
//
// ZIP entries, HWP 5.0 streams and compressed HWP 3.0 bodies are raw deflate (window bits -15);
// built-in table styles and compressed pictures are zlib-wrapped buffers.
#pragma once

#include <cstdint>

#include "base/io/data_reader.h"
#include "base/objects/object.h"

struct z_stream_s;

namespace zq {

class _ZLib final : public _BASE_CLASS {
 public:
  enum Kind { kNone = -1, kInflate = 0, kDeflate = 1 };

  /// An inflating stream with `window_bits` (negative: raw deflate) and no input yet.
  static Owned<_ZLib> NewZLib(void* app, int window_bits, int* err) {
    return Make<_ZLib>(app, err, kInflate, window_bits);
  }
  /// An inflating stream over the zlib-wrapped buffer `data`, which the caller keeps alive.
  static Owned<_ZLib> NewZLib(void* app, const uint8_t* data, int32_t length, int* err);
  /// A raw deflating stream at level 9.
  static Owned<_ZLib> CreateZLib(void* app, int* err) { return Make<_ZLib>(app, err, kDeflate, -15); }

  /// The next input; the consumed count starts again at 0.
  void Set_InBytes(const uint8_t* data, int32_t length);

  /// Inflates into `output`; returns the bytes produced. Status `ERR_CONTINUE` while the stream
  /// goes on, 0 at its end or when the input is used up and nothing more comes out, `ERR_FAILED`
  /// on damaged data.
  int32_t Inflate(uint8_t* output, int32_t size, int* err);
  /// Restarts the inflating stream with new window bits; returns zlib's result.
  int InitInflate(int window_bits);

  /// Deflates `input`; `input_left` is updated to the bytes not yet taken. Returns bytes produced.
  int32_t Deflate(const uint8_t* input, int32_t* input_left, uint8_t* output, int32_t size, int* err);
  /// As `Deflate`, finishing the stream.
  int32_t CloseDeflate(const uint8_t* input, int32_t* input_left, uint8_t* output, int32_t size, int* err);

  /// Input bytes consumed since the last `Set_InBytes`.
  int32_t Total_InBytes() const;
  /// Whether zlib has reported the end of the compressed data (not merely the end of the input).
  bool StreamEnded() const { return ended_; }
  int32_t SourcePosition() const { return Total_InBytes(); }

  static uint32_t zcrc32(uint32_t crc, const uint8_t* data, int32_t offset, int32_t length);

  void Construct(Kind kind, int window_bits, int* err);
  void destruct() override;

 private:
  /// (Re)initialises the stream; returns zlib's result.
  int Start(Kind kind, int window_bits);
  int32_t Run(const uint8_t* input, int32_t* input_left, uint8_t* output, int32_t size, int flush, int* err);

  z_stream_s* stream_ = nullptr;
  Kind kind_ = kNone;
  bool ended_ = false;
  int64_t consumed_base_ = 0;
};

/// The inflated bytes of a zlib-wrapped buffer, read forwards. It has no length.
class _ZLIB_DATA_READER final : public _DATA_READER {
 public:
  static Ref<_ZLIB_DATA_READER> New(void* app, const uint8_t* data, int32_t length, int* err) {
    return Make<_ZLIB_DATA_READER>(app, err, data, length);
  }
  void Construct(const uint8_t* data, int32_t length, int* err);

  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;
  /// Forwards, or back within the bytes of the current buffer.
  int32_t Seek(int32_t position, int* err) override;
  int32_t DataLength() override { return 0; }
  int32_t CurPosition() override { return buffer_start_ + read_index_; }
  int32_t SourcePosition() override { return zlib_ ? zlib_->SourcePosition() : 0; }
  void destruct() override;

 private:
  static constexpr int32_t kBufferSize = 4096;
  /// Inflates the next buffer; returns the bytes now in it.
  int32_t Refill(int* err);

  Owned<_ZLib> zlib_;
  uint8_t* buffer_ = nullptr;
  int32_t buffer_start_ = 0;
  int32_t filled_ = 0;
  int32_t read_index_ = 0;
  bool ended_ = false;
};

}  // namespace zq
