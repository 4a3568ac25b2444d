/*
 * Turns the sector chains of a compound file into storages searched by name and streams read at
 * any offset. _RootStorage loads its tables in a fixed order while it is constructed, each step
 * needing what the one before found. A _Storage lists its children from the directory's sibling
 * tree when they are first needed and claims them in the root's parent table, which all storages
 * of the file share. A _Stream resolves its chain once, through BigChain or MiniChain, and
 * remembers how the chain ended, so that damage is reported by the read that meets it. Stream
 * reads of both kinds end in _RootStorage::ReadSector, which also counts bytes for progress.
 */
#include "base/storage/compound_file.h"

#include <algorithm>
#include <cstring>

#include "base/io/byte_cursor.h"
#include "base/limits.h"

namespace zq {
namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Both sector sizes are fixed because ReadHeader accepts no others: the header's shifts must be 9
// and 6, which give 1 << 9 = 512 and 1 << 6 = 64.
constexpr int32_t kSectorSize = 512;
constexpr int32_t kMiniSectorSize = 64;
constexpr int32_t kEntrySize = 128;
constexpr int32_t kEndOfChain = -2;
// This marker and the next are negative, like the end mark, so neither can be taken for a sector
// number.
constexpr int32_t kUnreadable = -3;  // the link of a sector whose FAT sector could not be read
constexpr int32_t kUnlisted = -4;    // ... of one whose FAT sector no DIFAT chain lists
// The header's list starts at byte 76 and fills the rest of the sector: 76 + 109 * 4 = 512.
constexpr int kHeaderDifat = 109;
// 127 entries take 508 bytes; the last four bytes of the sector hold the link to the next one.
constexpr int kDifatPerSector = 127;
constexpr int kRootSearch = 40;  // the root entry is looked for among the first entries only

// With stem_only the entry's name is cut at its first dot, so "BIN0001.jpg" matches "BIN0001"; a
// name without a dot is compared whole. The name asked for is cut to 32 units because no entry
// holds more, and a longer one would otherwise fail on length alone.
bool SameName(const StorageEntry& entry, std::u16string_view name, bool stem_only) {
  std::u16string_view have = entry.Name();
  if (stem_only) have = have.substr(0, have.find(u'.'));
  if (name.size() > kStorageNameMax) name = name.substr(0, kStorageNameMax);
  return SameStorageName(have, name);
}

}  // namespace

bool SameStorageName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
    if (x != y) return false;
  }
  return true;
}

// ---- storages ----

Ref<_StgPrty> _StgPrty::ReadPrty(void* app, const _RootStorage* root, int index, int* err) {
  const StorageEntry* entry = root ? root->EntryAt(index) : nullptr;
  // A null root and an index outside the directory end the same way, with a null result.
  if (!entry) return Fail(err, ERR_CORRUPT, Ref<_StgPrty>());
  return Make<_StgPrty>(app, err, index, *entry);
}

void _Storage::Construct(_RootStorage* root, int entry, int* err) {
  root_ = root;
  // Keeps the root, and with it the FAT and the open file, for as long as this child storage
  // exists.
  hold_ = Ref<_RootStorage>(root);
  entry_ = entry;
  *err = ERR_OK;
}

// Both progress figures are 0 until Construct has set root_.
int64_t _Storage::ReadingBytes() const { return root_ ? root_->BytesRead() : 0; }
int64_t _Storage::FileLength() const { return root_ ? root_->Length() : 0; }

// The result points into this storage, so it must not outlive it. Null means failure; a listing
// cut short by damage is still returned with status 0, and callers learn of the cut from cut_.
const Array<int32_t>* _Storage::Children(int* err) {
  *err = ERR_OK;
  if (listed_) return &children_;
  const StorageEntry* self = root_->EntryAt(entry_);
  if (!self) return Fail(err, ERR_CORRUPT, nullptr);
  children_.SetApp(app());
  // In-order walk of the sibling tree with an explicit stack; every entry may be met once. An
  // entry the directory does not hold, or one met again, ends the walk: the entries listed before
  // it stay, as a walk that reads the entries one at a time would have given them.
  const int count = root_->EntryCount();
  Array<uint8_t> seen(app());
  Array<int32_t> stack(app());
  seen.Resize(count, err);
  if (*err) return nullptr;
  seen[entry_] = 1;  // a storage among its own children would nest for ever
  // Pushes an entry and everything down its left links, marking each when pushed, not when listed,
  // so a loop is noticed before the stack can grow for ever. For child 3 with left 1 and right 5,
  // where 1 has right 2, the stack becomes 3, 1; popping 1 pushes 2, and the list comes out as 1,
  // 2, 3, 5.
  auto descend = [&](int32_t at) {
    while (at != -1) {
      if (at < 0 || at >= count || seen[at]) return void(cut_ = true);
      seen[at] = 1;
      stack.Add(at, err);
      if (*err) return;
      at = root_->EntryAt(at)->left;
    }
  };
  descend(self->child);
  while (!*err && !cut_ && !stack.Empty()) {
    const int32_t at = stack.Pop();
    // The seen table covers this one walk; Adopt catches an entry that a different storage has
    // already listed.
    if (!root_->Adopt(at, entry_)) {
      cut_ = true;
      break;
    }
    children_.Add(at, err);
    if (!*err) descend(root_->EntryAt(at)->right);
  }
  // A shortage leaves no half list: listed_ stays false, so the next call walks the tree again
  // from the start, and Adopt accepts the same parent a second time.
  if (*err) {
    children_.Free();
    return nullptr;
  }
  listed_ = true;
  return &children_;
}

// Gives an entry number, or -1. With -1 the status tells the cases apart: 0 when the whole listing
// lacks the name, an error when the listing failed or was cut. The entry's type is not looked at,
// so callers check it.
int _Storage::FindChild(std::u16string_view name, bool stem_only, int* err) {
  const Array<int32_t>* children = Children(err);
  if (!children) return -1;
  for (int32_t index : *children) {
    const StorageEntry* entry = root_->EntryAt(index);
    // Entries without a name are passed over, so an empty name finds nothing.
    if (entry->name_length > 0 && SameName(*entry, name, stem_only)) {
      found_ = index;
      return index;
    }
  }
  if (cut_) *err = ERR_CORRUPT;  // it may lie beyond the damage
  return -1;
}

Ref<_Storage> _Storage::OpenStorage(std::u16string_view name, int* err) {
  const int index = FindChild(name, false, err);
  if (*err) return nullptr;
  // An entry of the right name but the wrong type counts as not found. The status must be tested
  // first, as above, or a cut listing would be reported as a plain absence.
  if (index < 0 || root_->EntryAt(index)->type != STGTY_STORAGE) {
    return Fail(err, ERR_NOT_FOUND, Ref<_Storage>());
  }
  return Make<_Storage>(app(), err, root_, index);
}

Ref<_Stream> _Storage::OpenStream(std::u16string_view name, int* err) {
  const int index = FindChild(name, false, err);
  if (*err) return nullptr;
  if (index < 0 || root_->EntryAt(index)->type != STGTY_STREAM) {
    return Fail(err, ERR_NOT_FOUND, Ref<_Stream>());
  }
  return Make<_Stream>(app(), err, root_, *root_->EntryAt(index));
}

Ref<_Stream> _Storage::OpenStream(const _StgPrty& entry, int* err) {
  if (!entry.IsStream()) return Fail(err, ERR_NOT_FOUND, Ref<_Stream>());
  // Works from the copy of the entry that the finder's result carries, so there is no search by
  // name and LastFound stays as it was.
  return Make<_Stream>(app(), err, root_, entry.Entry());
}

Ref<_Stream> _Storage::OpenStream_TitleName(std::u16string_view stem, int* err) {
  const Array<int32_t>* children = Children(err);
  if (!children) return nullptr;
  for (int32_t index : *children) {
    const StorageEntry* entry = root_->EntryAt(index);
    // The type is tested inside the loop, unlike in FindChild, so a storage with the same stem
    // does not hide a stream that comes later in the listing.
    if (entry->type == STGTY_STREAM && SameName(*entry, stem, true)) {
      found_ = index;
      return Make<_Stream>(app(), err, root_, *entry);
    }
  }
  return Fail(err, cut_ ? ERR_CORRUPT : ERR_NOT_FOUND, Ref<_Stream>());
}

Owned<_StgPrtyFinder> _Storage::CreatePrtyFinder(int* err) { return Make<_StgPrtyFinder>(app(), err, this); }

// ---- the root ----

bool _RootStorage::IsStorageMagic(const uint8_t* data, int32_t length) {
  return data && length >= 8 && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

Ref<_RootStorage> _RootStorage::OpenStorageFile(void* app, _File* file, int* err) {
  if (!file) return Fail(err, ERR_BAD_ARGUMENT, Ref<_RootStorage>());
  return Make<_RootStorage>(app, err, file);
}

Ref<_RootStorage> _RootStorage::OpenStorageFile(void* app, const char* path, int* err) {
  Ref<_File> file = F_File::Open(app, path, err);
  if (!file) return nullptr;
  // The new root takes its own reference to the file, so the local one may go when this returns.
  return OpenStorageFile(app, file.get(), err);
}

void _RootStorage::Construct(_File* file, int* err) {
  // The root reaches itself through the plain pointer and leaves hold_ empty; holding itself would
  // keep it alive for ever.
  root_ = this;
  file_ = Ref<_File>(file);
  fat_.SetApp(app());
  mini_fat_.SetApp(app());
  mini_stream_.SetApp(app());
  entries_.SetApp(app());
  length_ = file_->GetFileLength(err);
  if (*err) return;
  // The order matters. The header gives the first sectors, the directory is a chain in the FAT,
  // and the mini stream starts where the root entry says. Unreadable FAT or directory sectors do
  // not set the status here; they shorten the tables.
  ReadHeader(err);
  if (!*err) LoadFat(err);
  if (!*err) LoadDirectory(err);
  if (!*err) FindRootEntry(err);
  if (!*err) LoadMiniFat(err);
}

void _RootStorage::ReadHeader(int* err) {
  // A file shorter than the header is corrupt whatever it begins with; the signature is looked at
  // only after a full 512 bytes have been read.
  if (length_ < kSectorSize) return Fail(err, ERR_CORRUPT);
  uint8_t header[kSectorSize];
  file_->ReadFully(0, header, kSectorSize, err);
  if (*err) return;
  bytes_read_ += kSectorSize;
  if (!IsStorageMagic(header, kSectorSize)) return Fail(err, ERR_UNKNOWN_FORMAT);
  ByteCursor in(header, sizeof header);
  in.Seek(30);
  const uint16_t sector_shift = in.U16();
  const uint16_t mini_shift = in.U16();
  // Any other sector size is refused here, since all later offset arithmetic uses the constants.
  if (sector_shift != 9 || mini_shift != 6) return Fail(err, ERR_CORRUPT);
  in.Seek(44);
  fat_sectors_ = in.U32();
  first_directory_ = in.I32();
  in.Seek(60);
  first_mini_fat_ = in.I32();
  in.Seek(68);
  first_difat_ = in.I32();
  in.Seek(76);
  for (uint32_t& entry : difat_header_) entry = in.U32();
  // The header is left out and a partial last sector counts as one: 1300 bytes leave 788 after the
  // header, and (788 + 511) / 512 = 2.
  sector_count_ = static_cast<int32_t>((length_ - kSectorSize + kSectorSize - 1) / kSectorSize);
}

// The range check covers the first sector only: count may run on into the sectors that follow it
// in the file, which _Stream::Read uses for runs, and the file's length bounds the rest. A start
// at or past the file's end gives 0 bytes with status 0, so callers compare the result with what
// they asked for.
int32_t _RootStorage::ReadSector(int32_t sector, int32_t offset, uint8_t* buffer, int32_t count, int* err) {
  *err = ERR_OK;
  if (sector < 0 || sector >= sector_count_) return Fail(err, ERR_CORRUPT, 0);
  // Sector 0 follows the header, hence the + 1: sector 3 at offset 10 is byte 4 * 512 + 10 = 2058.
  const int64_t at = (int64_t{sector} + 1) * kSectorSize + offset;
  int64_t take = count;
  if (at + take > length_) take = length_ - at;  // a short last sector
  if (take <= 0) return 0;
  file_->ReadFully(at, buffer, static_cast<int32_t>(take), err);
  if (*err) return 0;
  bytes_read_ += take;
  return static_cast<int32_t>(take);
}

// Finds the place in the mini stream, then the big sector that holds it: mini sector 10 at offset
// 5 is byte 645, which is byte 133 of the mini stream's second big sector. Eight mini sectors fill
// a big one exactly, so a read that stays inside its mini sector does not cross into another big
// sector.
int32_t _RootStorage::ReadMiniSector(int32_t sector, int32_t offset, uint8_t* buffer, int32_t count,
                                     int* err) {
  const int64_t at = int64_t{sector} * kMiniSectorSize + offset;
  if (sector < 0 || at >= mini_stream_size_) return Fail(err, ERR_CORRUPT, 0);
  const int32_t big = static_cast<int32_t>(at / kSectorSize);
  if (big >= mini_stream_.Size()) return Fail(err, ERR_CORRUPT, 0);
  return ReadSector(mini_stream_[big], static_cast<int32_t>(at % kSectorSize), buffer, count, err);
}

void _RootStorage::LoadFat(int* err) {
  // Only FAT sectors that describe sectors of the file matter; a larger count is ignored.
  const int64_t useful = (int64_t{sector_count_} + 127) / 128;
  // A file of 300 sectors needs (300 + 127) / 128 = 3 FAT sectors, so a huge count in the header
  // cannot ask for a huge table.
  const int64_t count = fat_sectors_ < useful ? fat_sectors_ : useful;
  fat_.Resize(static_cast<int>(count * 128), err);
  if (*err) return;
  // A FAT sector that cannot be read leaves its sectors' links unreadable, and a DIFAT sector
  // that cannot be read those of every FAT sector it and the ones after it list: only chains that
  // pass through them break.
  for (int32_t& link : fat_) link = kUnreadable;
  int32_t difat_sector = first_difat_;
  uint8_t block[kSectorSize];
  int hops = 0;
  // Read failures go here and not to err, so that a damaged FAT does not stop the file from
  // opening; err carries only a shortage.
  int read_err = 0;
  for (int64_t k = 0; k < count; ++k) {
    int32_t fat_sector;
    if (k < kHeaderDifat) {
      // An unused slot or a wild number is turned down by ReadSector's range check, and its 128
      // links stay unreadable.
      fat_sector = static_cast<int32_t>(difat_header_[k]);
    } else if (first_difat_ == kEndOfChain) {
      // The header lists only 109 FAT sectors and no DIFAT chain lists the rest: a read that
      // reaches a sector they describe fails there, and everything before it stays readable.
      for (int64_t i = k * 128; i < count * 128; ++i) fat_[static_cast<int>(i)] = kUnlisted;
      return;
    } else {
      // The 127 entries of each DIFAT sector are used in turn: k = 109 is slot 0 of the first, and
      // k = 236 is slot 0 of the second.
      const int64_t slot = (k - kHeaderDifat) % kDifatPerSector;
      if (slot == 0) {
        // The block still holds the previous DIFAT sector at this point, so its link must be taken
        // before the read below overwrites it.
        if (k > kHeaderDifat) {
          ByteCursor link(block, sizeof block);  // the last entry links to the next DIFAT sector
          link.Seek(kDifatPerSector * 4);
          difat_sector = link.I32();
        }
        // Following more DIFAT sectors than the file has means that their chain loops. The links
        // not yet filled stay kUnreadable.
        if (++hops > sector_count_) return;
        if (ReadSector(difat_sector, 0, block, kSectorSize, &read_err) != kSectorSize) return;
      }
      ByteCursor entry(block, sizeof block);
      entry.Seek(static_cast<size_t>(slot) * 4);
      fat_sector = entry.I32();
    }
    uint8_t fat_block[kSectorSize];
    // A FAT sector cut by the file's end is dropped whole. The loop goes on, because the other FAT
    // sectors are found without it.
    if (ReadSector(fat_sector, 0, fat_block, kSectorSize, &read_err) != kSectorSize) continue;
    ByteCursor in(fat_block, sizeof fat_block);
    for (int i = 0; i < 128; ++i) fat_[static_cast<int>(k * 128) + i] = in.I32();
  }
}

// Collects sector numbers until there are enough or the chain stops; those found before a stop
// stay in the list, which must be empty on entry because its size is measured against needed. The
// return value tells how the chain ended, and the status reports only a shortage.
ChainEnd _RootStorage::Chain(int32_t start, int64_t needed, const Array<int32_t>& links, int64_t count,
                             Array<int32_t>* sectors, int* err) const {
  *err = ERR_OK;
  if (needed <= 0) return ChainEnd::kWhole;
  // A sector met again would make the chain go round for ever: it ends there.
  Array<uint8_t> seen(app());
  // One bit for each sector: sector 13 is bit 5 of byte 1.
  seen.Resize(static_cast<int>((count + 7) / 8), err);
  if (*err) return ChainEnd::kBroken;
  int32_t at = start;
  while (sectors->Size() < needed) {
    if (at == kEndOfChain) return ChainEnd::kEnded;
    // Tested before the range check, which would turn this negative marker into kBroken and lose
    // the difference that _Stream::Read reports.
    if (at == kUnlisted) return ChainEnd::kUnlisted;
    if (at < 0 || at >= count) return ChainEnd::kBroken;
    uint8_t& bits = seen[at >> 3];
    const uint8_t bit = static_cast<uint8_t>(1u << (at & 7));
    if (bits & bit) return ChainEnd::kBroken;
    bits |= bit;
    sectors->Add(at, err);
    if (*err) return ChainEnd::kBroken;
    // The sector itself has been added already; only the step after it fails. A bad link behind
    // the last sector needed is not looked at, and the chain still counts as whole.
    at = at < links.Size() ? links[at] : kUnreadable;  // a sector no FAT sector describes
  }
  return ChainEnd::kWhole;
}

ChainEnd _RootStorage::BigChain(int32_t start, uint32_t bytes, Array<int32_t>* sectors, int* err) const {
  // Rounds up to whole sectors: 1300 bytes need (1300 + 511) / 512 = 3.
  const int64_t needed = (int64_t{bytes} + kSectorSize - 1) / kSectorSize;
  return Chain(start, needed, fat_, sector_count_, sectors, err);
}

ChainEnd _RootStorage::MiniChain(int32_t start, uint32_t bytes, Array<int32_t>* sectors, int* err) const {
  const int64_t needed = (int64_t{bytes} + kMiniSectorSize - 1) / kMiniSectorSize;
  // Mini sectors are numbered within the mini stream, so its size bounds them and not the file's.
  // LoadMiniFat must have set that size before a small stream is opened.
  const int64_t mini_count = (mini_stream_size_ + kMiniSectorSize - 1) / kMiniSectorSize;
  return Chain(start, needed, mini_fat_, mini_count, sectors, err);
}

void _RootStorage::ReadChain(int32_t start, int64_t limit, Array<uint8_t>* out, int* err) {
  Array<int32_t> sectors(app());
  const int64_t bytes = limit * kSectorSize;
  // How the chain ended is ignored on purpose: the directory and the mini FAT are used as far as
  // they can be followed. The byte count is capped because BigChain takes 32 bits.
  BigChain(start, bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes), &sectors, err);
  if (*err) return;
  out->Resize(sectors.Size() * kSectorSize, err);
  if (*err) return;
  // What lies past the file's end is not there: zeros would read as entries and as links to the
  // first mini sector. Callers take only the whole entries and links before the cut.
  int read_err = 0;
  int32_t got = 0;
  for (int i = 0; i < sectors.Size(); ++i) {
    const int32_t read = ReadSector(sectors[i], 0, out->Data() + got, kSectorSize, &read_err);
    got += read;
    // Stops at the first sector that is short or unreadable. Going on would close the gap and
    // shift all later entries to wrong numbers.
    if (read < kSectorSize) break;
  }
  out->Resize(got, err);
}

void _RootStorage::LoadDirectory(int* err) {
  Array<uint8_t> bytes(app());
  // The directory's length is not known beforehand, so the limit is every sector of the file and
  // the chain's end decides.
  ReadChain(first_directory_, sector_count_, &bytes, err);
  if (*err) return;
  int count = bytes.Size() / kEntrySize;
  if (count > limits::kStorageEntries) count = limits::kStorageEntries;
  entries_.Resize(count, err);
  if (*err) return;
  ByteCursor in(bytes.Data(), static_cast<size_t>(bytes.Size()));
  for (int i = 0; i < count; ++i) {
    const size_t base = static_cast<size_t>(i) * kEntrySize;
    in.Seek(base);
    StorageEntry& entry = entries_[i];
    char16_t units[kStorageNameMax];
    for (char16_t& unit : units) unit = in.U16();
    // The stored length is in bytes. The name ends at that length, at the first zero unit or at 32
    // units, whichever comes first: a length of 10 with a zero as fifth unit gives 4. The array
    // has one unit more than the longest name, so the terminator fits.
    int length = in.U16() / 2;
    if (length > kStorageNameMax) length = kStorageNameMax;
    int name_length = 0;
    while (name_length < length && units[name_length] != 0) ++name_length;
    std::memcpy(entry.name, units, sizeof(char16_t) * name_length);
    entry.name[name_length] = 0;
    entry.name_length = static_cast<uint8_t>(name_length);
    entry.type = in.U8();
    in.Skip(1);  // colour
    entry.left = in.I32();
    entry.right = in.I32();
    entry.child = in.I32();
    // Jumps over the fields between the child link and the start sector, which are not used.
    in.Seek(base + 116);
    entry.start = in.I32();
    entry.stated_size = in.U32();
    entry.size_capped = entry.stated_size > length_;
    // The cast loses nothing: the cap applies when the length is below a 32-bit value. An entry
    // stating 5000 bytes in a 3000-byte file gets size 3000 but, by its stated size, still counts
    // as a big stream.
    entry.size = entry.size_capped ? static_cast<uint32_t>(length_) : entry.stated_size;
  }
}

void _RootStorage::FindRootEntry(int* err) {
  for (int i = 0; i < kRootSearch && i < entries_.Size(); ++i) {
    const StorageEntry& entry = entries_[i];
    if (entry.name_length > 0 && entry.type == STGTY_ROOT) {
      // From here on the inherited _Storage methods work on the root, as Children starts from this
      // entry.
      entry_ = i;
      parents_.SetApp(app());
      parents_.Resize(entries_.Size(), err);
      if (*err) return;
      for (int32_t& parent : parents_) parent = -1;
      parents_[i] = i;  // no storage may list the root
      return;
    }
  }
  // An empty or unreadable directory ends here too, since LoadDirectory itself reports only a
  // shortage.
  Fail(err, ERR_CORRUPT);
}

bool _RootStorage::Adopt(int32_t child, int32_t parent) {
  if (child < 0 || child >= parents_.Size()) return false;
  // The first storage to list an entry keeps it. Asking again with the same parent succeeds, so a
  // storage opened twice lists the same children both times.
  if (parents_[child] == -1) parents_[child] = parent;
  return parents_[child] == parent;
}

void _RootStorage::LoadMiniFat(int* err) {
  const StorageEntry& root = entries_[entry_];
  // The mini stream: the root entry's chain, as far as it goes, whatever size the entry states
  // (the mini FAT says which of its sectors a small stream holds). Damage there, or in the mini
  // FAT, only breaks the small streams that lie behind it.
  const int64_t whole = int64_t{sector_count_} * kSectorSize;
  BigChain(root.start, whole > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(whole), &mini_stream_, err);
  if (*err) return;
  mini_stream_size_ = int64_t{mini_stream_.Size()} * kSectorSize;
  // The mini FAT stays empty then. With a mini stream present, a small stream of at most 64 bytes
  // still reads whole, since it needs no link.
  if (first_mini_fat_ == kEndOfChain || mini_stream_size_ == 0) return;
  Array<uint8_t> bytes(app());
  const int64_t needed_entries = (mini_stream_size_ + kMiniSectorSize - 1) / kMiniSectorSize;
  // Only as many links as there are mini sectors are wanted: a mini stream of 2560 bytes has 40,
  // whose 160 bytes fit in one sector.
  ReadChain(first_mini_fat_, (needed_entries * 4 + kSectorSize - 1) / kSectorSize, &bytes, err);
  if (*err) return;
  mini_fat_.Resize(bytes.Size() / 4, err);
  if (*err) return;
  ByteCursor in(bytes.Data(), static_cast<size_t>(bytes.Size()));
  for (int32_t& entry : mini_fat_) entry = in.I32();
}

// ---- streams ----

void _Stream::Construct(_RootStorage* root, const StorageEntry& entry, int* err) {
  root_ = Ref<_RootStorage>(root);
  sectors_.SetApp(app());
  size_ = static_cast<int32_t>(entry.size);
  if (entry.start == kEndOfChain) {
    // Without a first sector only an empty stream makes sense. A stated size above 0 fails at once
    // instead of reading as nothing.
    if (size_ != 0) return Fail(err, ERR_CORRUPT);
  } else if (entry.stated_size >= kMiniStreamCutoff) {
    // A broken chain does not fail the opening; end_ keeps the reason for Read.
    end_ = root->BigChain(entry.start, entry.size, &sectors_, err);
  } else {
    mini_ = true;
    end_ = root->MiniChain(entry.start, entry.size, &sectors_, err);
  }
  if (*err) return;
  const std::u16string_view name = entry.Name();
  // The last dot counts here, whereas a search by stem cuts at the first.
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string_view::npos) {
    for (size_t i = dot + 1; i < name.size(); ++i) {
      char16_t unit = name[i];
      if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
      // Units outside ASCII become '?', one char for each unit, so the extension cannot outgrow
      // its array.
      extension_[extension_length_++] = unit < 0x80 ? static_cast<char>(unit) : '?';
    }
  }
}

int32_t _Stream::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  *err = ERR_OK;
  const int32_t block = mini_ ? kMiniSectorSize : kSectorSize;
  int32_t want = size_ - position_;
  if (count < want) want = count;
  int32_t done = 0;
  while (done < want) {
    const int32_t index = position_ / block;
    const int32_t inner = position_ % block;
    // With a chain that ended after 2 of 4 sectors, a read at 1000 gives the 24 bytes left, one at
    // 1024 gives 0 bytes with status 0, and one at 1536 is corrupt, as its index 3 lies beyond the
    // end.
    if (index >= sectors_.Size()) {
      // Past the chain's end mark the stream simply ends; a broken link, or a start beyond the
      // end, is damage.
      if (end_ == ChainEnd::kUnlisted)
        Fail(err, ERR_FAILED);
      else if (end_ == ChainEnd::kBroken || (done == 0 && index > sectors_.Size()))
        Fail(err, ERR_CORRUPT);
      break;
    }
    int32_t take = block - inner;
    // Consecutive sectors are read in one go.
    int32_t through = index;
    // Starting 100 bytes into sector 7, with 8 and 9 next in the chain and 1000 bytes wanted, take
    // grows from 412 to 924 to 1436 and is then cut to 1000. Mini sectors are left out, because
    // neighbours there may lie in big sectors far apart.
    while (!mini_ && take < want - done && through + 1 < sectors_.Size() &&
           sectors_[through + 1] == sectors_[through] + 1) {
      ++through;
      take += block;
    }
    if (take > want - done) take = want - done;
    const int32_t got = mini_
                            ? root_->ReadMiniSector(sectors_[index], inner, buffer + offset + done, take, err)
                            : root_->ReadSector(sectors_[index], inner, buffer + offset + done, take, err);
    // What was read is counted before the status is tested, so the position and the result agree
    // also when the read fails.
    if (got > 0) {
      done += got;
      position_ += got;
      bytes_read_ += got;
    }
    if (*err) break;
    if (got < take) {
      Fail(err, ERR_CORRUPT);  // the file ends inside the stream
      break;
    }
  }
  return done;
}

int32_t _Stream::Seek(int32_t offset, int whence, int* err) {
  const int64_t target = SeekTarget(offset, whence, position_, size_);
  // A failed seek returns the old position, which is not negative, so callers must look at the
  // status.
  if (target < 0) return Fail(err, ERR_FAILED, position_);
  position_ = static_cast<int32_t>(target);
  *err = ERR_OK;
  return position_;
}

// Leaves the position behind the value. Width must be 2 or 4, as the buffer holds four bytes. The
// value is signed, so two bytes of FF also give -1: only the status tells that from a failure.
int64_t _Stream::ReadAt(int32_t offset, int width, int* err) {
  uint8_t bytes[4];
  if (Seek(offset, SEEK_FROM_START, err) < 0 || *err) return -1;
  if (Read(bytes, width, err) != width) {
    // Read may come back short with status 0, at the stream's end or where its chain ended; half a
    // value is an error here.
    if (!*err) *err = ERR_CORRUPT;
    return -1;
  }
  ByteCursor in(bytes, static_cast<size_t>(width));
  return width == 2 ? in.I16() : in.I32();
}

int32_t _Stream::ReadAt_short(int32_t offset, int* err) {
  return static_cast<int32_t>(ReadAt(offset, 2, err));
}
int32_t _Stream::ReadAt_int(int32_t offset, int* err) { return static_cast<int32_t>(ReadAt(offset, 4, err)); }

void _Stream::ReadAll(Array<uint8_t>* out, int* err) {
  *err = ERR_OK;
  out->Resize(size_, err);
  if (*err) return;
  Seek(0, SEEK_FROM_START, err);
  const int32_t got = Read(out->Data(), size_, err);
  out->Resize(got, err);
}

// ---- the walk ----

void _StgPrtyFinder::Construct(_Storage* storage, int* err) {
  // The reference must be held as long as the walk lasts, because children_ points into the
  // storage's own list.
  storage_ = Ref<_Storage>(storage);
  children_ = storage->Children(err);
}

// Does not move the walk: after some calls of EnumNext it shows the child that comes next.
int _StgPrtyFinder::EnumFirst(bool* more) const {
  *more = next_ < children_->Size();
  return *more ? (*children_)[next_] : -1;
}

Ref<_StgPrty> _StgPrtyFinder::EnumNext(bool* more, int* err) {
  *more = false;
  if (next_ >= children_->Size()) return Fail(err, ERR_FAILED, Ref<_StgPrty>());
  // The walk moves on before the entry is read, so a failure there skips this child and does not
  // repeat it.
  const int index = (*children_)[next_++];
  *more = next_ < children_->Size();
  return _StgPrty::ReadPrty(app(), storage_->Root(), index, err);
}

}  // namespace zq
