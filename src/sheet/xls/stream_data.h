// Reading the workbook stream in place. The record reader and the picture jobs read the same
// stream: `_XLS_STREAM` makes each read one seek and one read under a small lock of its own, so
// a picture job may run on any thread while records are still read. `_XLS_DATA_READER` joins
// pieces of the stream (a record's body with its continuations, the drawing-group records one
// after another) into one run of bytes read on demand, and `_X_PIC_Strm_Reader` hands a
// window of such a run to a picture decoder with a position of its own.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/io/data_reader.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "base/storage/compound_file.h"

namespace zq {

class _XLS_STREAM final : public _REF_CLASS {
 public:
  static Ref<_XLS_STREAM> New(void* app, _Stream* stream, int* err) {
    return Make<_XLS_STREAM>(app, err, stream);
  }
  void Construct(_Stream* stream, int* err);

  int64_t Size() const { return size_; }
  /// Reads `count` bytes at `position` into `out`; the bytes read. A stream that cannot give
  /// them all is damage: ERR_CORRUPT, or the stream's own status.
  int32_t ReadAt(int64_t position, uint8_t* out, int32_t count, int* err);

 private:
  Mutex lock_;  // the stream's position is shared by every reader of it
  Ref<_Stream> stream_;
  int64_t size_ = 0;
};

/// One piece of the stream.
struct StreamPiece {
  uint32_t position;
  uint32_t length;
};

class _XLS_DATA_READER final : public _REF_CLASS {
 public:
  static Ref<_XLS_DATA_READER> New(void* app, _XLS_STREAM* stream, int* err) {
    return Make<_XLS_DATA_READER>(app, err, stream);
  }
  void Construct(_XLS_STREAM* stream, int* err);

  /// Appends `pieces`, leaving out their first `skip` bytes.
  void AddPieces(std::span<const StreamPiece> pieces, int64_t skip, int* err);
  int64_t Length() const { return length_; }
  /// Reads up to `count` bytes from offset `at` of the joined run; the bytes read. Offsets
  /// outside the run read nothing.
  int32_t ReadAt(int64_t at, uint8_t* out, int32_t count, int* err) const;

 private:
  Ref<_XLS_STREAM> stream_;
  Array<StreamPiece> pieces_;
  Array<int64_t> starts_;  // offset of each piece in the run, for finding a piece by offset
  int64_t length_ = 0;
};

/// A window of a joined run as a decoder's byte source.
class _X_PIC_Strm_Reader final : public _WINDOW_DATA_READER {
 public:
  static Ref<_X_PIC_Strm_Reader> New(void* app, _XLS_DATA_READER* data, int64_t start, int32_t length,
                                     int* err) {
    return Make<_X_PIC_Strm_Reader>(app, err, data, start, length);
  }
  void Construct(_XLS_DATA_READER* data, int64_t start, int32_t length, int* err);
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;

 private:
  Ref<_XLS_DATA_READER> data_;
  int64_t start_ = 0;
};

}  // namespace zq
