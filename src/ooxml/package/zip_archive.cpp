#include "ooxml/package/zip_archive.h"

#include <cstring>

#include "base/io/byte_cursor.h"

namespace zq {
namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr int kEndRecordSize = 22;
constexpr int kCentralRecordSize = 46;
constexpr int kLocalHeaderSize = 30;

/// Host systems of the version-made-by field whose attributes say what a directory is.
enum ZipHost : int {
  kHostDos = 0,
  kHostUnix = 3,
  kHostHpfs = 6,
  kHostMac = 7,
  kHostMvs = 11,
  kHostAltMvs = 15,
  kHostMacAlt = 20
};
constexpr uint32_t kAttrDirectory = 0x10;

/// The DOS attributes of a Unix mode: directory, else archive unless executable; read-only and
/// hidden where the owner may not write or read.
uint32_t DosAttributesOfMode(uint32_t mode) {
  uint32_t dos = (mode & 0x4000) ? kAttrDirectory : (mode & 0x40) ? 0 : 0x20;
  if (!(mode & 0x80)) dos += 1;
  if (!(mode & 0x100)) dos += 2;
  return dos;
}

bool IsDirectory(int host, uint32_t attributes, std::span<const uint8_t> name) {
  uint32_t dos = 0;
  switch (host) {
    case kHostDos:
    case kHostHpfs:
    case kHostMvs:
    case kHostAltMvs:
      dos = attributes & 0xFFFF;
      break;
    case kHostMac:
    case kHostMacAlt:
      dos = attributes & 0x11;
      break;
    case kHostUnix:
      dos = DosAttributesOfMode(attributes >> 16);
      break;
    default:
      break;
  }
  // Attributes decide where the host gives them; otherwise the name's last separator does.
  if (dos) return (dos & kAttrDirectory) != 0;
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

}  // namespace

bool ZipPathKey::operator==(const ZipPathKey& other) const {
  return size == other.size && (size == 0 || std::memcmp(data, other.data, size) == 0);
}

uint64_t KeyHash<ZipPathKey>::operator()(const ZipPathKey& key) const {
  uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a over the whole path
  for (uint32_t i = 0; i < key.size; ++i) hash = (hash ^ key.data[i]) * 0x100000001b3ULL;
  return hash;
}

namespace {

uint8_t FoldCase(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c; }

}  // namespace

bool ZipFoldedKey::operator==(const ZipFoldedKey& other) const {
  if (path.size != other.path.size) return false;
  for (uint32_t i = 0; i < path.size; ++i)
    if (FoldCase(path.data[i]) != FoldCase(other.path.data[i])) return false;
  return true;
}

uint64_t KeyHash<ZipFoldedKey>::operator()(const ZipFoldedKey& key) const {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (uint32_t i = 0; i < key.path.size; ++i) hash = (hash ^ FoldCase(key.path.data[i])) * 0x100000001b3ULL;
  return hash;
}

void AppendCanonicalPath(std::string_view path, Array<uint8_t>* out, int* err) {
  size_t at = 0;
  while (at <= path.size() && !*err) {
    size_t end = at;
    while (end < path.size() && path[end] != '/' && path[end] != '\\') ++end;
    const std::string_view component = path.substr(at, end - at);
    if (!component.empty() && component != ".") {
      if (!out->Empty()) out->Add('/', err);
      out->Append(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(component.data()), component.size()),
          err);
    }
    at = end + 1;
  }
}

namespace {

// Extra fields are blocks of a 2-byte tag, a 2-byte length and that many bytes, end to end; a
// header cut short or a block running past the fields is damage.
bool ExtraFieldsAreWhole(ByteCursor fields) {
  while (fields.Left() > 0) {
    if (!fields.Has(4)) return false;
    fields.Skip(2);
    const uint16_t length = fields.U16();
    if (!fields.Has(length)) return false;
    fields.Skip(length);
  }
  return true;
}

}  // namespace

std::string_view _ZIP_Stream::Name() const {
  const std::string_view path = Path();
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int64_t _ZIP_Stream::DataOffset(int* err) {
  *err = ERR_OK;
  if (data_offset_ < 0) {
    data_offset_ = CheckLocalHeader(err);
    if (*err) return -1;
  }
  // The local header is checked first: a damaged entry is damaged, encrypted or not.
  if (Encrypted()) return Fail(err, ERR_NOT_SUPPORTED, int64_t{-1});
  if (method_ != ZIP_METHOD_STORED && method_ != ZIP_METHOD_DEFLATED)
    return Fail(err, ERR_NOT_SUPPORTED, int64_t{-1});
  return data_offset_;
}

int64_t _ZIP_Stream::CheckLocalHeader(int* err) {
  const int64_t length = archive_->FileLength();
  if (local_offset_ + kLocalHeaderSize > length) return Fail(err, ERR_CORRUPT, int64_t{-1});
  uint8_t header[kLocalHeaderSize];
  archive_->File()->ReadFully(local_offset_, header, kLocalHeaderSize, err);
  if (*err) return -1;
  ByteCursor in(header, sizeof header);
  const uint32_t signature = in.U32();
  in.Skip(2);
  const int flags = in.U16();
  const int method = in.U16();
  in.Skip(4);
  const uint32_t crc = in.U32();
  const uint32_t compressed = in.U32();
  const uint32_t uncompressed = in.U32();
  const int name_length = in.U16();
  const int extra_length = in.U16();
  bool agrees = signature == kLocalSignature && (flags & 0xF) == (flags_ & 0xF) && method == method_;
  if (agrees && !(flags_ & kFlagDataDescriptor))
    agrees = crc == crc_ && compressed == compressed_size_ && uncompressed == uncompressed_size_;
  const int64_t data = local_offset_ + kLocalHeaderSize + name_length + extra_length;
  if (!agrees || data + compressed_size_ > length) return Fail(err, ERR_CORRUPT, int64_t{-1});
  if (extra_length > 0) {
    Array<uint8_t> extra(app());
    extra.Resize(extra_length, err);
    if (*err) return -1;
    archive_->File()->ReadFully(local_offset_ + kLocalHeaderSize + name_length, extra.Data(), extra_length,
                                err);
    if (*err) return -1;
    if (!ExtraFieldsAreWhole(ByteCursor(extra.Span()))) return Fail(err, ERR_CORRUPT, int64_t{-1});
  }
  return data;
}

void _ZIP_READER::AddConsumed(int64_t bytes) {
  const int64_t now = consumed_.load(std::memory_order_relaxed);
  if (bytes > 0 && now < file_length_)
    consumed_.store(now + bytes < file_length_ ? now + bytes : file_length_, std::memory_order_relaxed);
}

void _ZIP_READER::Construct(_File* file, int* err) {
  if (!file) return Fail(err, ERR_BAD_ARGUMENT);
  file_ = Ref<_File>(file);
  entries_.SetApp(app());
  by_path_.SetApp(app());
  by_folded_path_.SetApp(app());
  file_length_ = file->GetFileLength(err);
  if (*err) return;
  if (file_length_ < kEndRecordSize) return Fail(err, ERR_CORRUPT);
  int64_t directory_offset = 0, directory_size = 0;
  int total = 0;
  ReadEndRecord(&directory_offset, &directory_size, &total, err);
  if (!*err) ReadDirectory(directory_offset, directory_size, total, err);
}

void _ZIP_READER::ReadEndRecord(int64_t* directory_offset, int64_t* directory_size, int* total, int* err) {
  const int64_t window =
      file_length_ < kEndRecordSize + kMaxComment ? file_length_ : kEndRecordSize + kMaxComment;
  uint8_t tail[kEndRecordSize + kMaxComment];
  const int64_t base = file_length_ - window;
  file_->ReadFully(base, tail, static_cast<int32_t>(window), err);
  if (*err) return;
  // The last record whose comment ends inside the file is the end record.
  int64_t found = -1;
  for (int64_t at = window - kEndRecordSize; at >= 0 && found < 0; --at) {
    ByteCursor in(tail + at, static_cast<size_t>(window - at));
    if (in.U32() != kEndSignature) continue;
    in.Seek(20);
    if (in.U16() <= window - at - kEndRecordSize) found = at;
  }
  if (found < 0) return Fail(err, ERR_CORRUPT);
  end_record_offset_ = base + found;
  ByteCursor in(tail + found, kEndRecordSize);
  in.Skip(4);
  const uint32_t disk = in.U16(), directory_disk = in.U16(), disk_entries = in.U16(), entries = in.U16();
  const uint32_t size = in.U32(), offset = in.U32();
  if (disk == 0xFFFF || directory_disk == 0xFFFF || disk_entries == 0xFFFF || entries == 0xFFFF ||
      size == 0xFFFFFFFF || offset == 0xFFFFFFFF)
    return Fail(err, ERR_NOT_SUPPORTED);  // zip64
  if (int64_t{offset} + size > end_record_offset_ || entries == 0) return Fail(err, ERR_CORRUPT);
  // The records run from the directory's offset up to the end record, whatever the stated size:
  // a size too small costs nothing, a record reaching the end record is damage.
  const int64_t span = end_record_offset_ - offset;
  if (int64_t{entries} * kCentralRecordSize > span) return Fail(err, ERR_CORRUPT);
  if (span > INT32_MAX) return Fail(err, ERR_NOT_SUPPORTED);  // read whole into one block
  *directory_offset = offset;
  *directory_size = span;
  *total = static_cast<int>(entries);
}

void _ZIP_READER::ReadDirectory(int64_t offset, int64_t size, int total, int* err) {
  Array<uint8_t> directory(app());
  directory.Resize(static_cast<int>(size), err);
  if (*err) return;
  file_->ReadFully(offset, directory.Data(), static_cast<int32_t>(size), err);
  if (*err) return;
  entries_.Reserve(total, err);
  ByteCursor in(directory.Span());
  for (int i = 0; i < total && !*err; ++i) {
    if (!in.Has(kCentralRecordSize) || in.U32() != kCentralSignature) return Fail(err, ERR_CORRUPT);
    in.Skip(1);  // version made by: the version, then the host system
    const int host = in.U8();
    in.Skip(2);
    const int flags = in.U16();
    const int method = in.U16();
    in.Skip(4);
    const uint32_t crc = in.U32();
    const uint32_t compressed = in.U32();
    const uint32_t uncompressed = in.U32();
    const int name_length = in.U16(), extra_length = in.U16(), comment_length = in.U16();
    in.Skip(4);
    const uint32_t attributes = in.U32();
    const uint32_t local_offset = in.U32();
    const std::span<const uint8_t> name = in.Bytes(name_length);
    const std::span<const uint8_t> extra = in.Bytes(extra_length);
    in.Skip(comment_length);
    if (!in.Ok() || !ExtraFieldsAreWhole(ByteCursor(extra))) return Fail(err, ERR_CORRUPT);
    // Folders exist through their entries; a record whose last component is empty names no file.
    if (name.empty() || IsDirectory(host, attributes, name) || name.back() == '/' || name.back() == '\\')
      continue;
    // A local header offset is tried when the entry is opened: a bad one costs that entry only.

    Ref<_ZIP_Stream> entry = Make<_ZIP_Stream>(app(), err);
    if (*err) return;
    entry->archive_ = this;
    entry->path_.SetApp(app());
    AppendCanonicalPath(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()),
                        &entry->path_, err);
    if (*err) return;
    entry->method_ = method;
    entry->flags_ = flags;
    entry->crc_ = crc;
    entry->compressed_size_ = compressed;
    entry->uncompressed_size_ = uncompressed;
    entry->local_offset_ = local_offset;
    const ZipPathKey key{entry->path_.Data(), static_cast<uint32_t>(entry->path_.Size())};
    if (key.size == 0 || by_path_.Contains(key)) continue;  // the first of two equal paths stands
    by_path_.Put(key, entries_.Size(), err);
    if (!*err && !by_folded_path_.Contains(ZipFoldedKey{key}))
      by_folded_path_.Put(ZipFoldedKey{key}, entries_.Size(), err);
    if (!*err) entries_.Add(std::move(entry), err);
  }
}

namespace {

/// Whether `path` is written as the map keeps it: '/' between non-empty components, none ".".
bool IsCanonical(std::string_view path) {
  if (path.empty()) return false;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = at;
    while (end < path.size() && path[end] != '/' && path[end] != '\\') ++end;
    if (end < path.size() && path[end] == '\\') return false;
    const std::string_view component = path.substr(at, end - at);
    if (component.empty() || component == ".") return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

_ZIP_Stream* _ZIP_READER::Stream(std::string_view path) const {
  // A lookup allocates nothing when the path is already canonical (as nearly every one is), so
  // that a memory shortage never makes an entry look absent.
  if (path.size() <= UINT32_MAX && IsCanonical(path))
    return Find(
        ZipPathKey{reinterpret_cast<const uint8_t*>(path.data()), static_cast<uint32_t>(path.size())});
  Array<uint8_t> canonical(app());
  int err = ERR_OK;
  AppendCanonicalPath(path, &canonical, &err);
  if (err) return nullptr;
  return Find(ZipPathKey{canonical.Data(), static_cast<uint32_t>(canonical.Size())});
}

_ZIP_Stream* _ZIP_READER::Find(ZipPathKey key) const {
  const int* index = by_path_.Find(key);
  if (!index && any_case_) index = by_folded_path_.Find(ZipFoldedKey{key});
  return index ? entries_[*index].get() : nullptr;
}

}  // namespace zq
