// The document file: a file on disk (`F_File`) or a buffer in memory (`Mem_File`).
//
// Every reader that keeps the file holds a reference to it (`Ref<_File>`); the last release closes
// it. Counts, offsets and results are signed 32-bit: files of 2 GiB or more are refused at opening.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/objects/object.h"

namespace zq {

enum SeekFrom : int { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

/// Where a seek of `offset` from `whence` lands in a byte sequence of `size` at `position`; -1 for
/// a target outside 0..size or an unknown `whence`.
inline int64_t SeekTarget(int32_t offset, int whence, int32_t position, int32_t size) {
  const int64_t bases[] = {0, position, size};
  if (whence < SEEK_FROM_START || whence > SEEK_FROM_END) return -1;
  const int64_t target = bases[whence] + offset;
  return target >= 0 && target <= size ? target : -1;
}

/// An abstract random-access file. The base operations do nothing and report success.
class _File : public _REF_CLASS {
 public:
  /// Reads up to `count` bytes into `buffer`; returns the bytes read (0 at the end).
  virtual int32_t Read(uint8_t* buffer, int32_t count, int* err) {
    (void)buffer;
    (void)count;
    *err = ERR_OK;
    return 0;
  }
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
    return Read(buffer + offset, count, err);
  }
  /// Moves the position; returns the new position, or -1 with `ERR_FAILED`.
  virtual int32_t Seek(int32_t offset, int whence, int* err) {
    (void)offset;
    (void)whence;
    *err = ERR_OK;
    return 0;
  }
  virtual int32_t GetFileLength(int* err) {
    *err = ERR_OK;
    return 0;
  }
  virtual int32_t GetCurPosition(int* err) {
    *err = ERR_OK;
    return 0;
  }
  /// Writes `count` bytes; a write that cannot be done whole reports `ERR_FAILED`.
  virtual int32_t Write(const uint8_t* buffer, int32_t count, int* err) {
    (void)buffer;
    (void)count;
    *err = ERR_OK;
    return 0;
  }
  int32_t Write(const uint8_t* buffer, int32_t offset, int32_t count, int* err) {
    return Write(buffer + offset, count, err);
  }

  /// Reads exactly `count` bytes at `offset`; anything less is `ERR_CORRUPT`.
  void ReadFully(int64_t offset, uint8_t* buffer, int32_t count, int* err);

  /// Adds a reference; returns the new count (0 for null).
  static int AttachFile(_File* file) { return file ? file->AddRef() : 0; }
  /// Drops a reference; the last one closes the file. Null is ignored.
  static void CloseFile(_File* file) {
    if (file) file->Release();
  }
};

/// A file of the platform's file system.
class F_File final : public _File {
 public:
  /// Opens `path` for reading. A directory, a missing file or one of 2 GiB or more: `ERR_FILE_OPEN`.
  static Ref<_File> Open(void* app, const char* path, int* err);
  /// Creates or truncates `path` for reading and writing; failure `ERR_FILE_CREATE`.
  static Ref<_File> Create(void* app, const char* path, int* err);

  int32_t Read(uint8_t* buffer, int32_t count, int* err) override;
  int32_t Seek(int32_t offset, int whence, int* err) override;
  int32_t GetFileLength(int* err) override;
  int32_t GetCurPosition(int* err) override;
  int32_t Write(const uint8_t* buffer, int32_t count, int* err) override;
  void destruct() override;

  void Construct(FILE* stream, int* err);

 private:
  // The stream's buffer, of the size the system would give it: given here, it is not sized by
  // another look at the file.
  static constexpr size_t kBufferBytes = 4096;

  FILE* stream_ = nullptr;
  bool unflushed_ = false;  // written since the length was last asked
  char buffer_[kBufferBytes];
};

/// A file over a byte buffer, owned or borrowed. It cannot be written.
class Mem_File final : public _File {
 public:
  /// Wraps `data`; with `owns` the buffer is returned through `ext_free` when the file closes.
  static Ref<_File> Open(void* app, const uint8_t* data, int32_t length, bool owns, int* err);

  int32_t Read(uint8_t* buffer, int32_t count, int* err) override;
  int32_t Seek(int32_t offset, int whence, int* err) override;
  int32_t GetFileLength(int* err) override;
  int32_t GetCurPosition(int* err) override;
  void destruct() override;

  void Construct(const uint8_t* data, int32_t length, bool owns, int* err);

 private:
  const uint8_t* data_ = nullptr;
  int32_t position_ = 0;
  int32_t length_ = 0;
  bool owns_ = false;
};

}  // namespace zq
