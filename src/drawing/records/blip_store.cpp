/*
 * Finds the pictures of drawings and queues them for decoding. The store keeps, for each entry
 * record, the offset and size of a picture in the delay stream. A picture then comes in either as
 * a record already in memory or by its store number, in which case its bytes are first read from
 * the stream. Both ways meet in QueueBlip, which takes a picture id, lets TestBlipType locate the
 * image data and passes a decoder for it to the document's image loader.
 */
#include "drawing/records/blip_store.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "base/storage/compound_file.h"
#include "drawing/records/drawobj_reader.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/reader/doc_reader.h"
#include "graphics/image/image_loader.h"
#include "graphics/image/image_types.h"

namespace zq {

// A negative count gives an empty store, which SetBlipStoreEntry can still grow one entry at a
// time.
void _DRAWOBJ_BSE::Construct(int count, int* err) {
  entries_.SetApp(app());
  entries_.Resize(std::max(count, 0), err);
}

void _DRAWOBJ_BSE::SetBlipStoreEntry(int index, std::span<const uint8_t> record, int* err) {
  *err = ERR_OK;
  if (record.size() < kEntrySize) return Fail(err, ERR_CORRUPT);
  // next_ is one past the entry written last, not necessarily the end: after a write at 3, an
  // index of -1 means 4.
  if (index == -1) index = next_;
  // An explicit index equal to the size also grows the store by one; anything further out fails,
  // so no gaps arise.
  if (index == entries_.Size()) {
    entries_.Resize(index + 1, err);
    if (*err) return;
  }
  if (index < 0 || index >= entries_.Size()) return Fail(err, ERR_CORRUPT);
  ByteCursor in(record);
  const int windows = in.U8();
  const int mac = in.U8();
  in.Skip(18);
  BlipInfo& entry = entries_[index];
  entry.size = in.U32();
  in.Skip(4);
  entry.offset = in.U32();
  // With both types 5 the result is 0x505. With Windows 5 and the other 6 it is 0x500.
  entry.type = (windows == mac ? windows : 0) | (windows << 8);
  next_ = index + 1;
}

BlipInfo _DRAWOBJ_BSE::Entry(int index) const {
  const BlipInfo* entry = entries_.At(index);
  return entry ? *entry : BlipInfo();
}

namespace {

// start selects the rule by which TestBlipType finds the first picture byte; kind is handed on to
// the decoder.
struct BlipKind {
  int instances[2];
  int kind;
  enum Start { kAfterMetafileHeader, kAfterTag, kPngSignature, kBitmapFileHeader } start;
};

// Each kind has two instances: one identifier, or two when bit 0 is set.
constexpr BlipKind kBlipKinds[] = {
    {{0x3D4, 0x3D5}, IMAGE_FILE_EMF, BlipKind::kAfterMetafileHeader},
    {{0x542, 0x542}, IMAGE_FILE_EMF, BlipKind::kAfterMetafileHeader},
    {{0x216, 0x217}, IMAGE_FILE_WMF, BlipKind::kAfterMetafileHeader},
    {{0x46A, 0x46B}, IMAGE_FILE_RASTER, BlipKind::kAfterTag},
    {{0x6E2, 0x6E3}, IMAGE_FILE_RASTER, BlipKind::kAfterTag},
    {{0x6E4, 0x6E5}, IMAGE_FILE_RASTER, BlipKind::kAfterTag},
    {{0x6E0, 0x6E1}, IMAGE_FILE_RASTER, BlipKind::kPngSignature},
    {{0x7A8, 0x7A9}, IMAGE_FILE_DIB, BlipKind::kBitmapFileHeader},
};

constexpr int kMetafileHeaderLead = 20;  // the part of the 34-byte metafile header before its size point
constexpr int kBitmapFileHeader = 14;

}  // namespace

// The result is cleared first, so after a false return kind is 0. Offsets are worked out from the
// end of the 8-byte header, and the header is added back only at the end.
bool TestBlipType(std::span<const uint8_t> record, bool clamp, BlipType* type) {
  *type = BlipType();
  ByteCursor in(record);
  if (!in.Has(8)) return false;
  const int instance = in.U16() >> 4;
  in.Skip(2);
  const uint64_t length = in.U32();
  const uint64_t available = record.size() - 8;
  if (length < 28) return false;
  if (!clamp && length > available) return false;  // the 8 header bytes count too
  const uint64_t window = std::min(length, available);
  const BlipKind* found = nullptr;
  for (const BlipKind& k : kBlipKinds)
    if (k.instances[0] == instance || k.instances[1] == instance) found = &k;
  if (!found) return false;
  // An identifier takes 16 bytes, and an odd instance has two: 0x46A has its picture at 16 + 1 =
  // 17 after the header, 0x46B at 33.
  const int ids = (instance & 1) ? 32 : 16;
  int64_t offset = 0;
  switch (found->start) {
    case BlipKind::kAfterMetafileHeader:
      offset = ids + kMetafileHeaderLead;
      break;
    case BlipKind::kAfterTag:
      offset = ids + 1;
      break;
    case BlipKind::kBitmapFileHeader:
      // Starts 14 bytes ahead of the bitmap, the room a file header would take. With one
      // identifier that is 16 + 1 - 14 = 3, so those bytes are identifier and tag, not a real
      // header.
      offset = ids + 1 - kBitmapFileHeader;
      break;
    case BlipKind::kPngSignature: {
      const std::span<const uint8_t> data = record.subspan(8, static_cast<size_t>(window));
      static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G'};
      // The search begins behind the identifiers, limited to the window since 32 identifier bytes
      // can exceed a 28-byte record. If no signature turns up, a byte 0xFF right after the tag is
      // accepted as the start of the picture.
      auto at = std::search(data.begin() + std::min<size_t>(ids, data.size()), data.end(),
                            std::begin(kSignature), std::end(kSignature));
      if (at != data.end())
        offset = at - data.begin();
      else if (static_cast<uint64_t>(ids) + 1 < window && data[ids + 1] == 0xFF)
        offset = ids + 1;
      else
        return false;
      break;
    }
  }
  if (static_cast<uint64_t>(offset) > window) return false;
  type->instance = instance;
  type->offset = static_cast<int>(offset + 8);
  type->size = static_cast<int>(window - static_cast<uint64_t>(offset));
  type->kind = found->kind;
  return true;
}

int _DRAWOBJ_READER::AddBlipParse(_MS_VIEWER* viewer, std::span<const uint8_t> record,
                                  std::span<const uint8_t> name, int* err) {
  return QueueBlip(viewer, record, false, name, err);
}

// Store numbers count from 1, so index 1 reads entry 0. An unset entry has offset and size -1 and
// is turned away with 0 before any picture id is taken.
int _DRAWOBJ_READER::AddStoreBlip(_MS_VIEWER* viewer, _Stream* delay, int index, int* err) {
  *err = ERR_OK;
  const BlipInfo entry = GetBlipStoreEntry(index - 1);
  if (!viewer || !delay || entry.offset < 0 || entry.size <= 0 || entry.offset >= delay->Size()) return 0;
  // A record that claims more than the stream holds is read as far as it goes.
  const int64_t size = std::min<int64_t>(entry.size, delay->Size() - entry.offset);
  Array<uint8_t> bytes(app());
  bytes.Resize(static_cast<int>(size), err);
  if (*err) return 0;
  delay->Seek(static_cast<int32_t>(entry.offset), 0, err);
  if (!*err) delay->Read(bytes.Data(), static_cast<int32_t>(size), err);
  if (*err) return 0;
  return QueueBlip(viewer, bytes.Span(), true, {}, err);
}

int _DRAWOBJ_READER::QueueBlip(_MS_VIEWER* viewer, std::span<const uint8_t> record, bool clamp,
                               std::span<const uint8_t> name, int* err) {
  *err = ERR_OK;
  if (!viewer) return 0;
  // The id is taken before the record is examined, so an unrecognised record still uses one up. A
  // returned id therefore doesn't prove that a picture was queued.
  const int id = viewer->TakePictureId();
  BlipType type;
  if (!TestBlipType(record, clamp, &type)) return id;
  _DOC_READER* reader = viewer->DocReader();
  if (!reader || !reader->ImageLoader()) return id;
  Ref<_IMG_DECODER> decoder = _IMG_DECODER::New(
      app(), viewer->Images(), id, type.kind,
      record.subspan(static_cast<size_t>(type.offset), static_cast<size_t>(type.size)), err);
  if (*err) return id;
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(app(), decoder.get(), err);
  if (*err) return id;
  if (!name.empty()) {
    Array<uint16_t> units(app());
    ByteCursor in(name);
    // The name ends at the first zero unit or when fewer than two bytes remain, so an odd last
    // byte is ignored.
    while (in.Has(2) && !*err) {
      const uint16_t unit = in.U16();
      if (unit == 0) break;
      units.Add(unit, err);
    }
    if (!*err) item->SetImageName(units.Span(), err);
    if (*err) return id;
  }
  // Queued last, so an item whose decoder or name failed never reaches the loader.
  reader->ImageLoader()->AddItem(item.get(), err);
  return id;
}

}  // namespace zq
