// The pictures of a binary workbook: the blip store of the workbook's drawing group. The
// drawing-group records of the globals are collected in order (with their continuations), then
// indexed once: each blip-store entry becomes an item under its blip id, the 1-based position of
// the entry in the store, which is how shapes name their pictures.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

class _X_PIC_LOADER final : public _REF_CLASS {
 public:
  static constexpr int kHeaderFooterFirstId = 0x800001;

  /// A store whose first entry has blip id `first_id`.
  static Ref<_X_PIC_LOADER> New(void* app, int* err, int first_id = 1) {
    return Make<_X_PIC_LOADER>(app, err, first_id);
  }
  void Construct(int first_id, int* err);

  /// Bytes of one blip-store entry body before its embedded blip record.
  static constexpr int kEntryFixed = 36;

  /// Appends the data of one drawing-group record.
  void AddDataBlock(std::span<const uint8_t> data, int* err);
  bool HasData() const { return !data_.Empty(); }
  /// Indexes the collected data. ERR_CORRUPT when a container's children run past its length
  /// or an entry runs past the data; the entries met before stay.
  void Parse(int* err);

  int FirstID() const { return first_id_; }
  /// The body of the entry with blip id `id` (from `FirstID()`); empty when there is none.
  std::span<const uint8_t> Entry(int id) const;
  int Count() const { return entries_.Size(); }

 private:
  struct Range {
    int offset;
    int length;
  };
  struct Open {
    int type;
    int64_t left;  // bytes of the container not read yet
  };

  int first_id_ = 1;
  Array<uint8_t> data_;
  Array<Range> entries_;
};

}  // namespace zq
