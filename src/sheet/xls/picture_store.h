// The pictures of a binary workbook: the blip store of the workbook's drawing group. The
// drawing-group records of the globals are collected in order (with their continuations) as
// pieces of the workbook stream, then indexed once: each blip-store entry becomes an item under
// its blip id, the 1-based position of the entry in the store, which is how shapes name their
// pictures. The picture data stays in the stream: indexing reads only record headers, and
// picture jobs read their bytes from there when they decode.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "sheet/xls/stream_data.h"

namespace zq {

class _X_PIC_LOADER final : public _REF_CLASS {
 public:
  static constexpr int kHeaderFooterFirstId = 0x800001;

  /// A store over `stream` whose first entry has blip id `first_id`.
  static Ref<_X_PIC_LOADER> New(void* app, _XLS_STREAM* stream, int* err, int first_id = 1) {
    return Make<_X_PIC_LOADER>(app, err, stream, first_id);
  }
  void Construct(_XLS_STREAM* stream, int first_id, int* err);

  /// Bytes of one blip-store entry body before its embedded blip record.
  static constexpr int kEntryFixed = 36;

  /// Appends the data of one drawing-group record: its pieces of the stream, without their
  /// first `skip` bytes.
  void AddDataBlock(std::span<const StreamPiece> pieces, int64_t skip, int* err);
  bool HasData() const { return data_->Length() > 0; }
  /// Indexes the collected data. ERR_CORRUPT when a container's children run past its length
  /// or an entry runs past the data; the entries met before stay.
  void Parse(int* err);

  int FirstID() const { return first_id_; }
  int Count() const { return entries_.Size(); }
  /// The length of the body of the entry with blip id `id` (from `FirstID()`); 0 when there is none.
  int EntryLength(int id) const;
  /// Reads up to `count` bytes of that body from `at` on; the bytes read.
  int32_t ReadEntry(int id, int32_t at, uint8_t* out, int32_t count, int* err) const;
  /// A decoder's byte source over `length` bytes of that body from `at` on.
  Ref<_X_PIC_Strm_Reader> EntryReader(int id, int32_t at, int32_t length, int* err) const;

 private:
  struct Range {
    int64_t offset;
    int length;
  };
  struct Open {
    int type;
    int64_t left;  // bytes of the container not read yet
  };
  const Range* Find(int id) const;

  int first_id_ = 1;
  Ref<_XLS_DATA_READER> data_;
  Array<Range> entries_;
};

}  // namespace zq
