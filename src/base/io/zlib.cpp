/*
 * Inflates and deflates through one zlib stream whose memory, the `z_stream` itself included,
 * comes from the engine's allocator, and serves inflated data as a readable source. `Construct`
 * and `InitInflate` both go through `Start`, which leaves `kind_` telling which end call the
 * stream still owes. Input is borrowed: zlib keeps a pointer into the caller's buffer between
 * calls. The reader pulls up to 4096 bytes at a time from its own inflating stream through
 * `Refill`; `Read` and `Seek` work inside that buffer until they run off its end.
 */
#include "base/io/zlib.h"

#include <zlib.h>

#include <cstring>

namespace zq {
namespace {

// The product is formed in `size_t`, so two large `uInt` factors do not wrap at 32 bits where
// `size_t` is wider.
voidpf ZAlloc(voidpf app, uInt items, uInt size) { return ext_alloc(app, static_cast<size_t>(items) * size); }
void ZFree(voidpf app, voidpf block) { ext_free(app, block); }

constexpr int kDeflateLevel = 9;

}  // namespace

// When `Start` fails, `stream_` stays allocated with `kind_` at `kNone`, so `destruct` frees the
// block without calling a zlib end function on it.
void _ZLib::Construct(Kind kind, int window_bits, int* err) {
  stream_ = static_cast<z_stream*>(ext_alloc(app(), sizeof(z_stream)));
  if (!stream_) return Fail(err, ERR_NO_MEMORY);
  const int result = Start(kind, window_bits);
  if (result != Z_OK) return Fail(err, result == Z_MEM_ERROR ? ERR_NO_MEMORY : ERR_FAILED);
}

int _ZLib::Start(Kind kind, int window_bits) {
  // Clears the pointers and totals of an earlier use. The allocator hooks must be in place before
  // the init call, which already allocates through them.
  std::memset(stream_, 0, sizeof(z_stream));
  stream_->zalloc = ZAlloc;
  stream_->zfree = ZFree;
  stream_->opaque = app();
  const int result =
      kind == kInflate ? inflateInit2(stream_, window_bits)
                       : deflateInit2(stream_, kDeflateLevel, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
  // Stays `kNone` after a failed init, which makes `Inflate` and `Run` refuse the stream.
  kind_ = result == Z_OK ? kind : kNone;
  ended_ = false;
  consumed_base_ = 0;
  return result;
}

Owned<_ZLib> _ZLib::NewZLib(void* app, const uint8_t* data, int32_t length, int* err) {
  // `MAX_WBITS` is positive, so zlib expects its own header and checksum around the data, not raw
  // deflate.
  Owned<_ZLib> zlib = NewZLib(app, MAX_WBITS, err);
  if (zlib) zlib->Set_InBytes(data, length);
  return zlib;
}

void _ZLib::Set_InBytes(const uint8_t* data, int32_t length) {
  if (!stream_) return;
  stream_->next_in = const_cast<Bytef*>(data);
  stream_->avail_in = data && length > 0 ? static_cast<uInt>(length) : 0;
  // `total_in` runs on over several inputs, so its present value becomes the zero point: with 100
  // bytes taken before and 130 now, `Total_InBytes` gives 30.
  consumed_base_ = static_cast<int64_t>(stream_->total_in);
}

int32_t _ZLib::Total_InBytes() const {
  if (!stream_) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(stream_->total_in) - consumed_base_);
}

int32_t _ZLib::Inflate(uint8_t* output, int32_t size, int* err) {
  if (!stream_ || kind_ != kInflate) return Fail(err, ERR_FAILED, 0);
  // After the end of the stream, newly set input is dropped untouched until `InitInflate` restarts
  // the stream.
  if (ended_) {
    stream_->avail_in = 0;
    *err = ERR_OK;
    return 0;
  }
  if (size <= 0) return Fail(err, ERR_CONTINUE, 0);
  const uInt input_before = stream_->avail_in;
  stream_->next_out = output;
  stream_->avail_out = static_cast<uInt>(size);
  // Called even without input: the last call may have filled the output while zlib still held
  // more, and only zlib knows.
  const int result = inflate(stream_, Z_NO_FLUSH);
  // zlib counts `avail_out` down: a size of 4096 with 96 left means 4000 bytes produced.
  const int32_t produced = size - static_cast<int32_t>(stream_->avail_out);
  switch (result) {
    case Z_STREAM_END:
      ended_ = true;
      stream_->avail_in = 0;
      *err = ERR_OK;
      return produced;
    case Z_OK:
      *err = ERR_CONTINUE;
      return produced;
    case Z_BUF_ERROR:
      // No progress: the input is used up (the caller may give more), or it cannot be decoded.
      if (input_before == 0) {
        *err = produced > 0 ? ERR_CONTINUE : ERR_OK;
        return produced;
      }
      return Fail(err, ERR_FAILED, 0);
    case Z_MEM_ERROR:
      // zlib takes its window when a call stops inside the stream: a shortage stays a shortage, so that a
      // picture is reported as wanting memory and not as damaged.
      return Fail(err, ERR_NO_MEMORY, 0);
    // Includes damaged data and a stream that asks for a preset dictionary.
    default:
      return Fail(err, ERR_FAILED, 0);
  }
}

// The old state must be ended before `Start` clears the structure, or its memory could no longer
// be reached. Pending input is forgotten too, so `Set_InBytes` has to follow.
int _ZLib::InitInflate(int window_bits) {
  if (!stream_) return Z_STREAM_ERROR;
  if (kind_ == kInflate) inflateEnd(stream_);
  if (kind_ == kDeflate) deflateEnd(stream_);
  return Start(kInflate, window_bits);
}

int32_t _ZLib::Run(const uint8_t* input, int32_t* input_left, uint8_t* output, int32_t size, int flush,
                   int* err) {
  if (!stream_ || kind_ != kDeflate || size < 0) return Fail(err, ERR_FAILED, 0);
  stream_->next_in = const_cast<Bytef*>(input);
  stream_->avail_in = input && *input_left > 0 ? static_cast<uInt>(*input_left) : 0;
  stream_->next_out = output;
  stream_->avail_out = static_cast<uInt>(size);
  const int result = deflate(stream_, flush);
  *input_left = static_cast<int32_t>(stream_->avail_in);
  // While finishing, `Z_OK` means the output filled up first and the caller must call again with
  // more room; `Z_STREAM_END` means all is written. A call that can make no progress gets
  // `Z_BUF_ERROR` and so `ERR_FAILED`.
  const bool ok = result == Z_OK || (flush == Z_FINISH && result == Z_STREAM_END);
  *err = ok ? ERR_OK : ERR_FAILED;
  return size - static_cast<int32_t>(stream_->avail_out);
}

int32_t _ZLib::Deflate(const uint8_t* input, int32_t* input_left, uint8_t* output, int32_t size, int* err) {
  return Run(input, input_left, output, size, Z_NO_FLUSH, err);
}

int32_t _ZLib::CloseDeflate(const uint8_t* input, int32_t* input_left, uint8_t* output, int32_t size,
                            int* err) {
  return Run(input, input_left, output, size, Z_FINISH, err);
}

uint32_t _ZLib::zcrc32(uint32_t crc, const uint8_t* data, int32_t offset, int32_t length) {
  // zlib's `crc32` answers a null buffer with its start value, which would lose the running
  // checksum; here an empty piece leaves it as it was.
  if (!data || length <= 0) return crc;
  return static_cast<uint32_t>(crc32(crc, data + offset, static_cast<uInt>(length)));
}

void _ZLib::destruct() {
  if (!stream_) return;
  // zlib frees its inner state through the hooks stored in `*stream_`, so this comes before the
  // structure is freed.
  if (kind_ == kInflate) inflateEnd(stream_);
  if (kind_ == kDeflate) deflateEnd(stream_);
  ext_free(app(), stream_);
  stream_ = nullptr;
  kind_ = kNone;
}

void _ZLIB_DATA_READER::Construct(const uint8_t* data, int32_t length, int* err) {
  zlib_ = _ZLib::NewZLib(app(), data, length, err);
  if (*err) return;
  buffer_ = static_cast<uint8_t*>(ext_alloc(app(), kBufferSize));
  if (!buffer_) return Fail(err, ERR_NO_MEMORY);
}

void _ZLIB_DATA_READER::destruct() {
  ext_free(app(), buffer_);
  buffer_ = nullptr;
}

int32_t _ZLIB_DATA_READER::Refill(int* err) {
  *err = ERR_OK;
  if (ended_) return 0;  // the last buffer stays, so a seek back into it still works
  // Moves the start past the buffer being replaced: start 4096 with 4096 filled becomes 8192. This
  // has to happen before `filled_` is overwritten.
  buffer_start_ += filled_;
  read_index_ = 0;
  filled_ = zlib_->Inflate(buffer_, kBufferSize, err);
  if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
  } else {
    // Means that no further refill will come; the bytes just inflated are still to be read.
    ended_ = true;
  }
  return filled_;
}

int32_t _ZLIB_DATA_READER::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  *err = ERR_OK;
  int32_t done = 0;
  while (done < count) {
    if (read_index_ < filled_) {
      int32_t take = filled_ - read_index_;
      if (take > count - done) take = count - done;
      std::memcpy(buffer + offset + done, buffer_ + read_index_, static_cast<size_t>(take));
      read_index_ += take;
      done += take;
      continue;
    }
    // At the end of the data the loop stops with `ERR_OK` and a short count.
    if (Refill(err) <= 0 || *err) break;
  }
  return done;
}

int32_t _ZLIB_DATA_READER::Seek(int32_t position, int* err) {
  // Earlier buffers are gone and the stream cannot run backwards.
  if (position < buffer_start_) return Fail(err, ERR_FAILED, -1);
  // A target equal to the end of the buffer needs no refill, since the next `Read` does it.
  // Seeking to 5000 from a first full buffer refills once, giving start 4096 and index 904.
  while (position - buffer_start_ > filled_ && !ended_) {
    const int32_t got = Refill(err);
    if (*err) return -1;
    if (got < kBufferSize) break;
  }
  if (position - buffer_start_ > filled_) return Fail(err, ERR_FAILED, -1);
  read_index_ = position - buffer_start_;
  *err = ERR_OK;
  return position;
}

}  // namespace zq
