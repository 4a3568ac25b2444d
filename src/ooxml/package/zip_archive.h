// A ZIP package opened from a `_File`: its central directory, read once, and its entries, kept
// in one map by full path.
//
// A path names the entry written with exactly those bytes; a reader that asks for it also finds
// one that differs only in the case of ASCII letters (package part names ignore case, and some
// writers do not keep it alike between a relationship and the entry). '\' separates like '/', and
// empty and "." components are passed over, so "word\media\a.png" and "./word/media/a.png" name
// one entry.
// Every size and offset is read unsigned into 64 bits and checked against the file before use;
// zip64 archives are refused.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/io/file.h"
#include "base/objects/object.h"

namespace zq {

class _ZIP_READER;

enum ZIP_METHOD : int { ZIP_METHOD_STORED = 0, ZIP_METHOD_DEFLATED = 8 };

/// One entry of the package, as its central record describes it.
class _ZIP_Stream final : public _REF_CLASS {
 public:
  /// The full path, '/'-separated, without empty or "." components.
  std::string_view Path() const {
    return {reinterpret_cast<const char*>(path_.Data()), static_cast<size_t>(path_.Size())};
  }
  /// The last component of the path.
  std::string_view Name() const;
  /// The archive the entry belongs to; it lives while the entry is referenced through a reader.
  _ZIP_READER* Archive() const { return archive_; }

  int Method() const { return method_; }
  int Flags() const { return flags_; }
  bool Encrypted() const { return (flags_ & kFlagEncrypted) != 0; }
  uint32_t Crc() const { return crc_; }
  int64_t CompressedSize() const { return compressed_size_; }
  int64_t UncompressedSize() const { return uncompressed_size_; }
  int64_t LocalHeaderOffset() const { return local_offset_; }

  /// Checks the local header (once it has passed, not again) and answers the file offset of the
  /// data: `ERR_CORRUPT` when it disagrees with the central record or lies outside the file,
  /// then `ERR_NOT_SUPPORTED` for encrypted entries and methods other than stored and deflated.
  int64_t DataOffset(int* err);

  static constexpr int kFlagEncrypted = 0x0001;
  static constexpr int kFlagDataDescriptor = 0x0008;

 private:
  friend class _ZIP_READER;
  /// The data offset that the local header gives, or -1 with `ERR_CORRUPT`.
  int64_t CheckLocalHeader(int* err);

  _ZIP_READER* archive_ = nullptr;
  Array<uint8_t> path_;
  int method_ = 0;
  int flags_ = 0;
  uint32_t crc_ = 0;
  int64_t compressed_size_ = 0;
  int64_t uncompressed_size_ = 0;
  int64_t local_offset_ = 0;
  int64_t data_offset_ = -1;
};

/// Bytes of a path, for the map by path. It points into the entry (or the caller's text).
struct ZipPathKey {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  bool operator==(const ZipPathKey& other) const;
};
template <>
struct KeyHash<ZipPathKey> {
  uint64_t operator()(const ZipPathKey& key) const;
};
/// The same bytes, equal to any path that differs only in the case of ASCII letters.
struct ZipFoldedKey {
  ZipPathKey path;
  bool operator==(const ZipFoldedKey& other) const;
};
template <>
struct KeyHash<ZipFoldedKey> {
  uint64_t operator()(const ZipFoldedKey& key) const;
};

/// Appends `path` to `out` with '\' as '/' and without empty or "." components.
void AppendCanonicalPath(std::string_view path, Array<uint8_t>* out, int* err);

class _ZIP_READER final : public _REF_CLASS {
 public:
  /// Opens the archive; null with `ERR_CORRUPT` (no end record, a directory outside the file or
  /// cut short, no entries), `ERR_NOT_SUPPORTED` (zip64) or a read error of the file.
  static Ref<_ZIP_READER> Open(void* app, _File* file, int* err) { return Make<_ZIP_READER>(app, err, file); }
  void Construct(_File* file, int* err);

  /// The entry with this path, or null.
  _ZIP_Stream* Stream(std::string_view path) const;
  /// From now on a path that no entry has exactly finds the first entry that differs from it
  /// only in letter case.
  void FindPathsInAnyCase() { any_case_ = true; }
  int Count() const { return entries_.Size(); }
  _ZIP_Stream* At(int i) const { return entries_[i].get(); }

  _File* File() const { return file_.get(); }
  int64_t FileLength() const { return file_length_; }
  /// Package bytes read by counting entry readers; never above the file length.
  int64_t ConsumedBytes() const { return consumed_.load(std::memory_order_relaxed); }
  void AddConsumed(int64_t bytes);

  /// The archive comment may be at most this long: the end record is looked for no further back.
  static constexpr int kMaxComment = 129;

 private:
  void ReadEndRecord(int64_t* directory_offset, int64_t* directory_size, int* total, int* err);
  void ReadDirectory(int64_t offset, int64_t size, int total, int* err);
  _ZIP_Stream* Find(ZipPathKey key) const;

  Ref<_File> file_;
  int64_t file_length_ = 0;
  int64_t end_record_offset_ = -1;
  std::atomic<int64_t> consumed_{0};
  Array<Ref<_ZIP_Stream>> entries_;
  HashMap<ZipPathKey, int> by_path_;
  HashMap<ZipFoldedKey, int> by_folded_path_;  // the first entry of each path without case
  bool any_case_ = false;
};

}  // namespace zq
