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

void _X_PIC_LOADER::Construct(int first_id, int* err) {
  *err = ERR_OK;
  first_id_ = first_id;
  data_.SetApp(app());
  entries_.SetApp(app());
}

void _X_PIC_LOADER::AddDataBlock(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  data_.Append(data, err);
}

void _X_PIC_LOADER::Parse(int* err) {
  *err = ERR_OK;
  entries_.Clear();
  Open open[kMaxOpen];
  int depth = 0;
  const int64_t size = data_.Size();
  int64_t pos = 0;
  while (size - pos > kHeaderSize) {
    ByteCursor in(data_.Span().subspan(static_cast<size_t>(pos), kHeaderSize));
    in.Skip(2);  // version and instance
    const int record_type = in.U16();
    const int64_t length = in.U32();
    pos += kHeaderSize;
    for (int i = 0; i < depth; ++i) open[i].left -= kHeaderSize;
    if (record_type == kDrawingGroup || record_type == kBlipStore) {
      if (depth == kMaxOpen) return Fail(err, ERR_CORRUPT);
      open[depth++] = {record_type, length};
    } else {
      if (record_type == kBlipStoreEntry) {
        if (length <= 0 || length > size - pos) return Fail(err, ERR_CORRUPT);
        entries_.Add({static_cast<int>(pos), static_cast<int>(length)}, err);
        if (*err) return;
      }
      // Other records, and the entry's body, are passed over.
      pos += length;
      for (int i = 0; i < depth; ++i) open[i].left -= length;
    }
    if (depth > 0 && open[depth - 1].left < 0) return Fail(err, ERR_CORRUPT);
    while (depth > 0 && open[depth - 1].left < 1) --depth;
  }
}

std::span<const uint8_t> _X_PIC_LOADER::Entry(int id) const {
  const int64_t index = int64_t{id} - first_id_;
  if (index < 0 || index >= entries_.Size()) return {};
  const Range& r = entries_[static_cast<int>(index)];
  return data_.Span().subspan(static_cast<size_t>(r.offset), static_cast<size_t>(r.length));
}

}  // namespace zq
