// Pictures of OfficeArt drawings: the blip store of the drawing group, whose entries point into
// a delay stream of the document, and the recogniser that finds the picture inside a blip record.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

/// Where a blip store entry's picture lies in the delay stream.
struct BlipInfo {
  int64_t offset = -1;  // -1 unset
  int64_t size = -1;
  int type = 0;  // common blip type in the low byte (0 when the two differ), Windows type above
};

class _DRAWOBJ_BSE final : public _BASE_CLASS {
 public:
  static Owned<_DRAWOBJ_BSE> New(void* app, int count, int* err) {
    return Make<_DRAWOBJ_BSE>(app, err, count);
  }
  void Construct(int count, int* err);

  static constexpr int kEntrySize = 36;
  /// Stores an entry record at `index`, -1 appending (growing the store when it is full).
  /// Status 256 for a record under 36 bytes or an index outside the store.
  void SetBlipStoreEntry(int index, std::span<const uint8_t> record, int* err);
  /// The entry at a 0-based index; an unset info outside the store.
  BlipInfo Entry(int index) const;
  int Count() const { return entries_.Size(); }

 private:
  Array<BlipInfo> entries_;
  int next_ = 0;
};

/// What a blip record holds: where its picture starts and what kind it is.
struct BlipType {
  int instance = 0;
  int offset = 0;  // from the start of the record, header included
  int size = 0;
  int kind = 0;  // IMAGE_FILE_TYPE; 0 not a picture
};

/// Recognises the blip record at the start of `record`. A record held in memory must lie whole in
/// `record`; with `clamp` (records read from a stream, which may be cut short) the picture window
/// is clamped to the bytes at hand instead.
bool TestBlipType(std::span<const uint8_t> record, bool clamp, BlipType* type);

}  // namespace zq
