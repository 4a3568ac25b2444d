// The compound-file reader: the 512-byte-sector structured storage that the binary Office formats
// and HWP 5.0 live in, read only.
//
// Opening reads the header, the whole FAT, the mini FAT and the directory once; each stream keeps
// the list of its sectors, so reads at any offset cost no chain walk. Nothing a file says is
// trusted, but damage costs only what lies behind it: a FAT or directory sector that cannot be
// read, a link outside the file or back into its own chain ends that chain there, and only a read
// that reaches the break is `ERR_CORRUPT`; the bytes and entries before it are given as they are.
// A chain that simply ends before its stream's size gives what it holds, with status 0. A
// directory entry met twice in one storage's tree ends that storage's listing, and a stream is
// never longer than the file.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/io/file.h"
#include "base/objects/object.h"

namespace zq {

class _RootStorage;
class _Stream;
class _StgPrtyFinder;

enum StorageEntryType : uint8_t {
  STGTY_EMPTY = 0,
  STGTY_STORAGE = 1,
  STGTY_STREAM = 2,
  STGTY_ROOT = 5,
};

/// Entry names are compared up to this many UTF-16 units, without regard to case: the directory
/// orders them by their upper-case form, and some writers store "worddocument" or "1table".
constexpr int kStorageNameMax = 32;

/// Whether two entry names are the same name, ignoring the case of ASCII letters.
bool SameStorageName(std::u16string_view a, std::u16string_view b);
/// Streams shorter than this live in the mini stream.
constexpr uint32_t kMiniStreamCutoff = 4096;

/// One directory entry as the file gives it.
struct StorageEntry {
  char16_t name[kStorageNameMax + 1] = {};
  uint8_t name_length = 0;  // units before the terminator
  uint8_t type = STGTY_EMPTY;
  int32_t left = -1;
  int32_t right = -1;
  int32_t child = -1;
  int32_t start = -2;
  uint32_t size = 0;         // already capped at the file length
  uint32_t stated_size = 0;  // as the file gives it: it alone decides big or mini sectors
  bool size_capped = false;  // the file stated more than it holds

  std::u16string_view Name() const { return {name, name_length}; }
};

/// How far a chain reached the sectors its stream's size asks for.
enum class ChainEnd : uint8_t {
  kWhole,     // every sector the size needs
  kEnded,     // the chain's end mark came first
  kBroken,    // a link that cannot be followed: outside the file, undescribed, or looping
  kUnlisted,  // a link in a FAT sector past the header's list, in a file without a DIFAT
};

/// One directory entry handed to a caller.
class _StgPrty final : public _REF_CLASS {
 public:
  void Construct(int index, const StorageEntry& entry, int* err) {
    index_ = index;
    entry_ = entry;
    *err = ERR_OK;
  }
  /// Directory entry `index` of `root`; `ERR_CORRUPT` when the directory has no such entry.
  static Ref<_StgPrty> ReadPrty(void* app, const _RootStorage* root, int index, int* err);

  int Index() const { return index_; }
  std::u16string_view GetName() const { return entry_.Name(); }
  uint8_t Type() const { return entry_.type; }
  bool IsStream() const { return entry_.type == STGTY_STREAM; }
  bool IsStorage() const { return entry_.type == STGTY_STORAGE; }
  uint32_t Size() const { return entry_.size; }
  const StorageEntry& Entry() const { return entry_; }

 private:
  int index_ = -1;
  StorageEntry entry_;
};

/// A storage node: the root or a child storage.
class _Storage : public _REF_CLASS {
 public:
  void Construct(_RootStorage* root, int entry, int* err);

  /// The child storage called `name`; `ERR_NOT_FOUND` when there is none or it is a stream.
  Ref<_Storage> OpenStorage(std::u16string_view name, int* err);
  /// The child stream called `name`; `ERR_NOT_FOUND` when there is none or it is a storage.
  Ref<_Stream> OpenStream(std::u16string_view name, int* err);
  /// The stream of an entry found by a finder.
  Ref<_Stream> OpenStream(const _StgPrty& entry, int* err);
  /// The child stream whose name up to its first "." is `stem` (a picture of unknown kind).
  Ref<_Stream> OpenStream_TitleName(std::u16string_view stem, int* err);
  /// A walk over the children, in the order of their sibling tree.
  Owned<_StgPrtyFinder> CreatePrtyFinder(int* err);

  /// The children's entry numbers in tree order, built once. A tree that loops or leads to an
  /// entry the directory does not hold is listed up to that point (`ListingCut`).
  const Array<int32_t>* Children(int* err);
  /// Whether the listing stopped at damage, so that a name not among it may lie beyond.
  bool ListingCut() const { return cut_; }

  _RootStorage* Root() const { return root_; }
  int Entry() const { return entry_; }
  int LastFound() const { return found_; }
  /// Bytes read from the file so far and its length, for reading progress.
  int64_t ReadingBytes() const;
  int64_t FileLength() const;

 protected:
  _RootStorage* root_ = nullptr;
  Ref<_RootStorage> hold_;  // empty for the root itself
  int entry_ = -1;
  int found_ = -1;

 private:
  int FindChild(std::u16string_view name, bool stem_only, int* err);
  Array<int32_t> children_;
  bool listed_ = false;
  bool cut_ = false;
};

/// An open compound file.
class _RootStorage final : public _Storage {
 public:
  static bool IsStorageMagic(const uint8_t* data, int32_t length);
  static Ref<_RootStorage> OpenStorageFile(void* app, _File* file, int* err);
  static Ref<_RootStorage> OpenStorageFile(void* app, const char* path, int* err);

  void Construct(_File* file, int* err);

  const StorageEntry* EntryAt(int index) const {
    return index >= 0 && index < entries_.Size() ? &entries_[index] : nullptr;
  }
  int EntryCount() const { return entries_.Size(); }
  /// Records that storage `parent` lists entry `child`; false when another storage already does
  /// (or `child` is the root), which would let storages nest in each other for ever.
  bool Adopt(int32_t child, int32_t parent);
  int64_t BytesRead() const { return bytes_read_; }
  int64_t Length() const { return length_; }

  /// The sectors of the big chain from `start` that hold `bytes`, up to its end mark or to a
  /// link that leaves the file or comes back to a sector of the chain. Only a shortage fails.
  ChainEnd BigChain(int32_t start, uint32_t bytes, Array<int32_t>* sectors, int* err) const;
  ChainEnd MiniChain(int32_t start, uint32_t bytes, Array<int32_t>* sectors, int* err) const;
  /// Reads up to `count` bytes at `offset` of big sector `sector`; returns what the file holds.
  int32_t ReadSector(int32_t sector, int32_t offset, uint8_t* buffer, int32_t count, int* err);
  /// Reads up to `count` bytes at `offset` of mini sector `sector`.
  int32_t ReadMiniSector(int32_t sector, int32_t offset, uint8_t* buffer, int32_t count, int* err);

 private:
  void ReadHeader(int* err);
  void LoadFat(int* err);
  void LoadMiniFat(int* err);
  void LoadDirectory(int* err);
  void FindRootEntry(int* err);
  /// Reads the big chain from `start` (at most `limit` sectors, up to a break or the file's end)
  /// into `out`; a sector the file's end cuts gives the bytes before the cut.
  void ReadChain(int32_t start, int64_t limit, Array<uint8_t>* out, int* err);
  /// The sectors of a chain up to `needed`, following `links` for any of `count` sectors.
  ChainEnd Chain(int32_t start, int64_t needed, const Array<int32_t>& links, int64_t count,
                 Array<int32_t>* sectors, int* err) const;

  Ref<_File> file_;
  int64_t length_ = 0;
  int32_t sector_count_ = 0;  // sectors the file holds, a partial last one included
  uint32_t fat_sectors_ = 0;
  int32_t first_directory_ = -2;
  int32_t first_mini_fat_ = -2;
  int32_t first_difat_ = -2;
  uint32_t difat_header_[109] = {};
  Array<int32_t> fat_;
  Array<int32_t> mini_fat_;
  Array<int32_t> mini_stream_;  // big sectors of the mini stream
  int64_t mini_stream_size_ = 0;
  Array<StorageEntry> entries_;
  Array<int32_t> parents_;  // the storage that lists each entry, -1 while none has
  int64_t bytes_read_ = 0;
};

/// An open stream, a seekable byte sequence of known size.
class _Stream final : public _REF_CLASS {
 public:
  void Construct(_RootStorage* root, const StorageEntry& entry, int* err);

  /// Reads up to `count` bytes from the position, never past the size; advances the position.
  /// Where the chain ended early the bytes it holds are given with status 0; a read that reaches
  /// a broken link, or starts beyond the chain's end, gives what came before with `ERR_CORRUPT`.
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err);
  int32_t Read(uint8_t* buffer, int32_t count, int* err) { return Read(buffer, 0, count, err); }
  /// Moves the position (0 from the start, 1 from the position, 2 from the size); a target
  /// outside 0..size is `ERR_FAILED` and leaves the position.
  int32_t Seek(int32_t offset, int whence, int* err);
  /// A little-endian value at `offset` from the start; -1 on failure.
  int32_t ReadAt_short(int32_t offset, int* err);
  int32_t ReadAt_int(int32_t offset, int* err);
  /// The whole stream, or as much of it as its chain holds (with `Read`'s status).
  void ReadAll(Array<uint8_t>* out, int* err);

  int32_t Size() const { return size_; }
  int32_t Position() const { return position_; }
  int64_t BytesRead() const { return bytes_read_; }
  /// The part of the name after its last ".", upper-cased; empty when there is none.
  std::string_view Extension() const { return {extension_, extension_length_}; }

 private:
  /// A signed little-endian value of 2 or 4 bytes at `offset`.
  int64_t ReadAt(int32_t offset, int width, int* err);

  Ref<_RootStorage> root_;
  Array<int32_t> sectors_;
  ChainEnd end_ = ChainEnd::kWhole;
  bool mini_ = false;
  int32_t size_ = 0;
  int32_t position_ = 0;
  int64_t bytes_read_ = 0;
  char extension_[kStorageNameMax] = {};
  size_t extension_length_ = 0;
};

/// An in-order walk over the children of one storage.
class _StgPrtyFinder final : public _BASE_CLASS {
 public:
  void Construct(_Storage* storage, int* err);
  /// The first child's entry number without taking it; `more` tells whether there is one.
  int EnumFirst(bool* more) const;
  /// The next child; `more` tells whether others follow. Past the end: `ERR_FAILED`.
  Ref<_StgPrty> EnumNext(bool* more, int* err);

 private:
  Ref<_Storage> storage_;
  const Array<int32_t>* children_ = nullptr;
  int next_ = 0;
};

}  // namespace zq
