/*
 * Collects the drawing-group data as pieces of the stream, then walks its record headers to note
 * where each blip-store entry body lies. Blocks must be added in file order and before Parse,
 * since the noted offsets count from the start of the collected data. Lookups by blip id go
 * through Find, and bytes are fetched only when a caller asks.
 */
#include "sheet/xls/picture_store.h"

#include "base/io/byte_cursor.h"

namespace zq {

namespace {

constexpr int kHeaderSize = 8;
constexpr int kDrawingGroup = 0xF000;
constexpr int kBlipStore = 0xF001;
constexpr int kBlipStoreEntry = 0xF007;
/// Containers nest two deep (drawing group, blip store); more is damage.
constexpr int kMaxOpen = 8;

}  // namespace

void _X_PIC_LOADER::Construct(_XLS_STREAM* stream, int first_id, int* err) {
  *err = ERR_OK;
  first_id_ = first_id;
  entries_.SetApp(app());
  data_ = _XLS_DATA_READER::New(app(), stream, err);
}

void _X_PIC_LOADER::AddDataBlock(std::span<const StreamPiece> pieces, int64_t skip, int* err) {
  data_->AddPieces(pieces, skip, err);
}

// Containers are entered by moving past their header alone, while other records are skipped whole,
// so one flat loop visits the nested records. Calling it again rebuilds the index from the start.
void _X_PIC_LOADER::Parse(int* err) {
  *err = ERR_OK;
  entries_.Clear();
  Open open[kMaxOpen];
  int depth = 0;
  const int64_t size = data_->Length();
  int64_t pos = 0;
  uint8_t header[kHeaderSize];
  while (size - pos > kHeaderSize) {
    data_->ReadAt(pos, header, kHeaderSize, err);
    if (*err) return;
    ByteCursor in(std::span<const uint8_t>(header, kHeaderSize));
    in.Skip(2);  // version and instance
    const int record_type = in.U16();
    const int64_t length = in.U32();
    pos += kHeaderSize;
    // Each open container pays for nested bytes too. With a group of 116 bytes holding a store of
    // 108, the store's header leaves the group 108; an entry of 8 + 100 bytes then brings both to
    // 0.
    for (int i = 0; i < depth; ++i) open[i].left -= kHeaderSize;
    if (record_type == kDrawingGroup || record_type == kBlipStore) {
      if (depth == kMaxOpen) return Fail(err, ERR_CORRUPT);
      open[depth++] = {record_type, length};
    } else {
      if (record_type == kBlipStoreEntry) {
        // The body must lie within the collected data, because later reads rely on the noted
        // range.
        if (length <= 0 || length > size - pos) return Fail(err, ERR_CORRUPT);
        entries_.Add({pos, static_cast<int>(length)}, err);
        if (*err) return;
      }
      // Other records, and the entry's body, are passed over.
      pos += length;
      for (int i = 0; i < depth; ++i) open[i].left -= length;
    }
    // Overdrawing the innermost container is damage; using it up exactly closes it, and one record
    // may close several.
    if (depth > 0 && open[depth - 1].left < 0) return Fail(err, ERR_CORRUPT);
    while (depth > 0 && open[depth - 1].left < 1) --depth;
  }
}

const _X_PIC_LOADER::Range* _X_PIC_LOADER::Find(int id) const {
  // The subtraction is done in 64 bits so that no id can overflow it. With a first id of 1, id 3
  // is index 2.
  const int64_t index = int64_t{id} - first_id_;
  if (index < 0 || index >= entries_.Size()) return nullptr;
  return &entries_[static_cast<int>(index)];
}

int _X_PIC_LOADER::EntryLength(int id) const {
  const Range* r = Find(id);
  return r ? r->length : 0;
}

int32_t _X_PIC_LOADER::ReadEntry(int id, int32_t at, uint8_t* out, int32_t count, int* err) const {
  *err = ERR_OK;
  const Range* r = Find(id);
  if (!r || at < 0 || at >= r->length) return 0;
  // Comparing with the rest of the body avoids the sum of at and count, which could overflow. From
  // 90 in a body of 100, a request for 20 gives 10.
  if (count > r->length - at) count = r->length - at;
  return data_->ReadAt(r->offset + at, out, count, err);
}

// Unlike ReadEntry, this does not shorten a request: a range not wholly inside the entry fails
// with ERR_FAILED.
Ref<_X_PIC_Strm_Reader> _X_PIC_LOADER::EntryReader(int id, int32_t at, int32_t length, int* err) const {
  const Range* r = Find(id);
  if (!r || at < 0 || length <= 0 || length > r->length - at)
    return Fail(err, ERR_FAILED, Ref<_X_PIC_Strm_Reader>());
  return _X_PIC_Strm_Reader::New(app(), data_.get(), r->offset + at, length, err);
}

}  // namespace zq
