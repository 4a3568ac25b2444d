// Sequential byte streams over the parts of an HWP 5.0 file, and the record reader on top of them.
//
// A 5.0 stream is a compound-file stream, plain or raw deflate. The record reader cuts it into
// records (tag, level, size) and hands each record's data out as a ByteCursor, so that nothing
// reads past a record. A record's buffer grows only as its bytes actually arrive: a size word from
// the file never decides an allocation by itself.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/io/byte_cursor.h"
#include "base/io/zlib.h"
#include "base/objects/object.h"
#include "base/storage/compound_file.h"

namespace zq {

/// Picture kinds named by a stream's extension, the values the image decoders take.
enum HwpImageType { kHwpImageRaster = 1, kHwpImageEmf = 6, kHwpImageWmf = 7, kHwpImageBmp = 8 };

class _HWP_Stream : public _REF_CLASS {
 public:
  /// Copies up to `length` bytes; returns the count delivered, fewer at the end of the data.
  virtual int32_t Read(uint8_t* data, int32_t length, int* err) = 0;
  /// Moves forward up to `length` bytes; returns the count skipped.
  virtual int32_t Skip(int32_t length, int* err) = 0;
  /// Offset of the next byte in the stream's own (uncompressed) data.
  virtual int64_t CurPosition() const = 0;
  /// Total length of the data.
  virtual int32_t Query_DataLength(int* err) = 0;
  /// Moves back `length` bytes; false when that is not possible.
  virtual bool Backword(int32_t length) { return false; }
  /// For streams over a whole 2.x/3.0 file: the file offset up to which it has been consumed.
  virtual int64_t IngBytes() const { return 0; }

  /// The picture kind from the source stream's extension.
  int ImageType() const;

 protected:
  Ref<_Stream> source_;
};

/// A plain compound-file stream: each read seeks the source, so other readers may share it.
class _HWP_UnCompress_Strm final : public _HWP_Stream {
 public:
  static Ref<_HWP_UnCompress_Strm> New(void* app, _Stream* source, int* err) {
    return Make<_HWP_UnCompress_Strm>(app, err, source);
  }
  void Construct(_Stream* source, int* err);

  int32_t Read(uint8_t* data, int32_t length, int* err) override;
  int32_t Skip(int32_t length, int* err) override;
  int64_t CurPosition() const override { return position_; }
  int32_t Query_DataLength(int* err) override { return length_; }

 private:
  int32_t length_ = 0;
  int32_t position_ = 0;
};

/// Raw deflate from a source, inflated in 4096-byte blocks. Each source read positions the source
/// first, so that other readers of the same file do not disturb it.
class _HWP_Inflating : public _HWP_Stream {
 public:
  static constexpr int32_t kBlock = 4096;

  void destruct() override;

  int32_t Read(uint8_t* data, int32_t length, int* err) override;
  int32_t Skip(int32_t length, int* err) override;
  int64_t CurPosition() const override { return before_ + out_pos_; }

  /// Produces the next output block.
  void Inflate(int* err);

 protected:
  /// Takes the blocks and starts inflating `left` source bytes from `offset`.
  void Begin(int32_t offset, int32_t left, int* err);
  /// Reads up to `count` source bytes at `offset`.
  virtual int32_t ReadSource(int32_t offset, uint8_t* data, int32_t count, int* err) = 0;
  /// Moves up to `length` output bytes on, copying them to `data` unless it is null.
  int32_t Take(uint8_t* data, int32_t length, int* err);

  Owned<_ZLib> zlib_;
  uint8_t* out_ = nullptr;
  int64_t before_ = 0;  // inflated bytes before the current block
  int32_t out_len_ = 0;
  int32_t out_pos_ = 0;
  bool ended_ = false;
  uint8_t* in_ = nullptr;
  int32_t in_len_ = 0;
  int32_t in_used_ = 0;  // bytes of the input block the inflater has taken
  int32_t source_offset_ = 0;
  int32_t source_left_ = 0;
};

/// A raw-deflate compound-file stream of a 5.0 file.
class _HWP_Compressed_Strm final : public _HWP_Inflating {
 public:
  static Ref<_HWP_Compressed_Strm> New(void* app, _Stream* source, int* err) {
    return Make<_HWP_Compressed_Strm>(app, err, source);
  }
  void Construct(_Stream* source, int* err);

  /// Inflates the whole stream once to count it, then starts again at the beginning. Allowed only
  /// before anything is read. A stream that inflates beyond the memory budget (a deflate bomb)
  /// is not counted to its end but refused as unusable, `ERR_CORRUPT`.
  int32_t Query_DataLength(int* err) override;
  /// Back within the current output block only.
  bool Backword(int32_t length) override;

 private:
  int32_t ReadSource(int32_t offset, uint8_t* data, int32_t count, int* err) override;
};

/// The raw-deflate body of a 3.0 file, from the file position at construction to its end.
class _HWP30_Compressed final : public _HWP_Inflating {
 public:
  static Ref<_HWP30_Compressed> New(void* app, _File* file, int* err) {
    return Make<_HWP30_Compressed>(app, err, file);
  }
  void Construct(_File* file, int* err);
  int32_t Query_DataLength(int* err) override { return 0; }
  int64_t IngBytes() const override { return source_offset_; }

 private:
  int32_t ReadSource(int32_t offset, uint8_t* data, int32_t count, int* err) override;
  Ref<_File> file_;
};

/// The plain body of a 2.x/3.0 file, from the file position at construction to its end.
class _HWP30_UnCompress final : public _HWP_Stream {
 public:
  static Ref<_HWP30_UnCompress> New(void* app, _File* file, int* err) {
    return Make<_HWP30_UnCompress>(app, err, file);
  }
  void Construct(_File* file, int* err);

  int32_t Read(uint8_t* data, int32_t length, int* err) override;
  int32_t Skip(int32_t length, int* err) override;
  int64_t CurPosition() const override { return position_; }
  int32_t Query_DataLength(int* err) override { return 0; }
  int64_t IngBytes() const override { return offset_; }

 private:
  Ref<_File> file_;
  int32_t offset_ = 0;  // file offset of the next byte
  int32_t left_ = 0;
  int32_t position_ = 0;
};

/// A window of a given length over another stream (a picture inside a 3.0 body), starting at that
/// stream's position at construction.
class _HWP30_ImageFile final : public _HWP_Stream {
 public:
  static Ref<_HWP30_ImageFile> New(void* app, _HWP_Stream* body, int32_t length, int* err) {
    return Make<_HWP30_ImageFile>(app, err, body, length);
  }
  void Construct(_HWP_Stream* body, int32_t length, int* err);

  int32_t Read(uint8_t* data, int32_t length, int* err) override;
  int32_t Skip(int32_t length, int* err) override;
  int64_t CurPosition() const override { return body_->CurPosition() - start_; }
  int32_t Query_DataLength(int* err) override { return length_; }

 private:
  int32_t Left() const;
  Ref<_HWP_Stream> body_;
  int64_t start_ = 0;
  int32_t length_ = 0;
};

/// Cuts a stream into records.
class _HWP_R_Reader final : public _REF_CLASS {
 public:
  static Ref<_HWP_R_Reader> New(void* app, int* err) { return Make<_HWP_R_Reader>(app, err); }
  void Construct(int* err) { data_.SetApp(app()); }

  /// Closes any previous stream and starts on this one.
  void Start(_HWP_Stream* stream, int* err);
  void Close();
  void ClearRecord();

  /// Reads the next record, header and data, and returns its tag; -1 with status 0 at the end of
  /// the stream, -1 and `ERR_FAILED` for a header cut off by it, `ERR_CORRUPT` for data cut off by
  /// it. Returns the held record again without reading when one is held.
  int ReadRecord(int* err);
  /// The same; a record with another tag is `ERR_CORRUPT` and -1.
  int ReadRecord(int tag, int* err);
  /// Reads the next record and holds it for the next `ReadRecord`; returns its tag (-1 at the end).
  int PeekRecord(int* err);
  /// Reads the next record; when its tag is not `tag` it is held for the next `ReadRecord`.
  bool IsRecord(int tag, int* err);
  /// Skips every following record deeper than `level`; the first at `level` or above is held.
  void SkipLevel(int level, int* err);

  int Tag() const { return tag_; }
  int Level() const { return level_; }
  int64_t Size() const { return size_; }
  /// The current record's data.
  ByteCursor Record() const { return ByteCursor(data_.Data(), static_cast<size_t>(data_.Size())); }
  /// Records read so far, for figures.
  int64_t RecordCount() const { return records_; }

 private:
  int ReadHeader(int* err);

  Ref<_HWP_Stream> stream_;
  Array<uint8_t> data_;
  bool held_ = false;
  int tag_ = -1;
  int level_ = -1;
  int64_t size_ = 0;
  int64_t records_ = 0;
};

}  // namespace zq
