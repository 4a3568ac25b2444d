// Byte sources that picture and metafile decoders read: a file by path, a memory buffer, or a
// window of another source. Each keeps its own position and never reads past its length.
#pragma once

#include <cstdint>

#include "base/io/file.h"
#include "base/objects/object.h"

namespace zq {

class _DATA_READER : public _REF_CLASS {
 public:
  /// Reads up to `count` bytes into `buffer + offset`; returns the bytes read.
  virtual int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
    (void)buffer;
    (void)offset;
    (void)count;
    (void)err;
    return 0;
  }
  /// Moves to `position`; returns it, or -1 with a status.
  virtual int32_t Seek(int32_t position, int* err) {
    (void)position;
    (void)err;
    return 0;
  }
  virtual int32_t DataLength() { return 0; }
  virtual int32_t CurPosition() { return 0; }
  /// Input bytes consumed, for sources that transform their input.
  virtual int32_t SourcePosition() { return 0; }
};

/// The shared part of the readers over a window of known length.
class _WINDOW_DATA_READER : public _DATA_READER {
 public:
  int32_t Seek(int32_t position, int* err) override;
  int32_t DataLength() override { return length_; }
  int32_t CurPosition() override { return position_; }

 protected:
  /// How many of `count` bytes remain in the window.
  int32_t Available(int32_t count) const {
    const int32_t left = length_ - position_;
    return count < left ? (count > 0 ? count : 0) : left;
  }
  int32_t position_ = 0;
  int32_t length_ = 0;
};

/// The bytes of a file opened by path; its length is taken once, when it is opened.
class _FILE_DATA_READER final : public _WINDOW_DATA_READER {
 public:
  static Ref<_FILE_DATA_READER> New(void* app, const char* path, int* err) {
    return Make<_FILE_DATA_READER>(app, err, path);
  }
  void Construct(const char* path, int* err);
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;

 private:
  Ref<_File> file_;
};

/// A buffer that the caller keeps alive, from `start` for `length` bytes.
class _BUFFER_DATA_READER final : public _WINDOW_DATA_READER {
 public:
  static Ref<_BUFFER_DATA_READER> New(void* app, const uint8_t* data, int32_t start, int32_t length,
                                      int* err) {
    return Make<_BUFFER_DATA_READER>(app, err, data, start, length);
  }
  void Construct(const uint8_t* data, int32_t start, int32_t length, int* err);
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;

 private:
  const uint8_t* data_ = nullptr;
};

/// A window of another reader. It reads from the source's own position, which its `Seek` sets.
class _EMBED_DATA_READER final : public _WINDOW_DATA_READER {
 public:
  static Ref<_EMBED_DATA_READER> New(void* app, _DATA_READER* source, int32_t start, int32_t length,
                                     int* err) {
    return Make<_EMBED_DATA_READER>(app, err, source, start, length);
  }
  void Construct(_DATA_READER* source, int32_t start, int32_t length, int* err);
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;
  int32_t Seek(int32_t position, int* err) override;

 private:
  Ref<_DATA_READER> source_;
  int32_t start_ = 0;
};

}  // namespace zq
