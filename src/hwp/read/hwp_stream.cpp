/*
 * Gives the HWP readers one way to pull bytes from plain and raw-deflate data, and cuts a stream
 * into records. The plain streams keep their own position and seek the source before each read, so
 * skipping only moves counters. The inflating ones share _HWP_Inflating: Take hands out the
 * current output block and calls Inflate when it is used up, which fetches compressed input
 * through the subclass's ReadSource. _HWP30_ImageFile confines reads to a stretch of another
 * stream, and _HWP_R_Reader can hold back one record so that callers can look ahead.
 */
#include "hwp/read/hwp_stream.h"

#include <cstring>

#include "base/platform/memory.h"

namespace zq {

int _HWP_Stream::ImageType() const {
  if (!source_) return kHwpImageRaster;
  // The comparison is exact; an extension other than these three counts as raster.
  const std::string_view ext = source_->Extension();
  if (ext == "WMF") return kHwpImageWmf;
  if (ext == "EMF") return kHwpImageEmf;
  if (ext == "BMP") return kHwpImageBmp;
  return kHwpImageRaster;
}

// ---- plain ----

void _HWP_UnCompress_Strm::Construct(_Stream* source, int* err) {
  if (!source) return Fail(err, ERR_BAD_ARGUMENT);
  source_ = Ref<_Stream>(source);
  length_ = source->Size();
}

int32_t _HWP_UnCompress_Strm::Read(uint8_t* data, int32_t length, int* err) {
  if (length <= 0 || position_ >= length_) return 0;
  // With 10 bytes in all and position 8, a request for 5 becomes 2.
  if (length > length_ - position_) length = length_ - position_;
  source_->Seek(position_, 0, err);
  if (*err) return 0;
  const int32_t got = source_->Read(data, length, err);
  if (*err) return 0;
  position_ += got;
  return got;
}

int32_t _HWP_UnCompress_Strm::Skip(int32_t length, int* err) {
  if (length <= 0 || position_ >= length_) return 0;
  if (length > length_ - position_) length = length_ - position_;
  position_ += length;
  return length;
}

// ---- raw deflate ----

void _HWP_Inflating::Begin(int32_t offset, int32_t left, int* err) {
  // Begin also serves to rewind, so buffers from an earlier run are kept and only the inflater is
  // created anew.
  if (!out_) out_ = static_cast<uint8_t*>(ext_alloc(app(), kBlock));
  if (!in_) in_ = static_cast<uint8_t*>(ext_alloc(app(), kBlock));
  if (!out_ || !in_) return Fail(err, ERR_NO_MEMORY);
  // Negative window bits make zlib expect raw deflate, without header or checksum.
  zlib_ = _ZLib::NewZLib(app(), -15, err);
  if (*err) return;
  before_ = 0;
  out_len_ = out_pos_ = 0;
  ended_ = false;
  in_len_ = in_used_ = 0;
  source_offset_ = offset;
  source_left_ = left > 0 ? left : 0;
}

void _HWP_Inflating::destruct() {
  ext_free(app(), out_);
  ext_free(app(), in_);
  out_ = in_ = nullptr;
}

void _HWP_Compressed_Strm::Construct(_Stream* source, int* err) {
  if (!source) return Fail(err, ERR_BAD_ARGUMENT);
  source_ = Ref<_Stream>(source);
  Begin(0, source->Size(), err);
}

int32_t _HWP_Compressed_Strm::ReadSource(int32_t offset, uint8_t* data, int32_t count, int* err) {
  source_->Seek(offset, 0, err);
  return *err ? 0 : source_->Read(data, count, err);
}

void _HWP30_Compressed::Construct(_File* file, int* err) {
  if (!file) return Fail(err, ERR_BAD_ARGUMENT);
  // The compressed data starts wherever the file stands now, so the caller must have read past
  // everything before it.
  file_ = Ref<_File>(file);
  const int32_t at = file->GetCurPosition(err);
  const int32_t length = *err ? 0 : file->GetFileLength(err);
  if (*err) return;
  Begin(at, length - at, err);
}

int32_t _HWP30_Compressed::ReadSource(int32_t offset, uint8_t* data, int32_t count, int* err) {
  file_->Seek(offset, 0, err);
  return *err ? 0 : file_->Read(data, count, err);
}

// Replaces the output block with the next one. An empty block afterwards means the end or an
// error; the last block may hold data while ended_ is already set, and the call after it then
// delivers nothing.
void _HWP_Inflating::Inflate(int* err) {
  // before_ counts the bytes of the blocks already given up, so it must grow before out_len_ is
  // cleared.
  before_ += out_len_;
  out_len_ = out_pos_ = 0;
  if (ended_) return;
  for (;;) {
    // Input is fetched only once the previous block is used up, because it overwrites in_.
    if (in_used_ >= in_len_ && source_left_ > 0) {
      const int32_t want = source_left_ < kBlock ? source_left_ : kBlock;
      const int32_t got = ReadSource(source_offset_, in_, want, err);
      // A source error stays in the status; a source that simply ends ends the stream.
      if (*err || got <= 0) {
        ended_ = true;
        return;
      }
      source_offset_ += got;
      source_left_ -= got;
      in_len_ = got;
      in_used_ = 0;
      zlib_->Set_InBytes(in_, in_len_);
    }
    int status = ERR_OK;
    const int32_t produced = zlib_->Inflate(out_, kBlock, &status);
    in_used_ = zlib_->Total_InBytes();
    if (status != ERR_OK && status != ERR_CONTINUE) {
      ended_ = true;
      *err = status;  // the inflater's own status: damaged data, or no memory
      return;
    }
    out_len_ = produced > 0 ? produced : 0;
    if (zlib_->StreamEnded()) ended_ = true;
    if (out_len_ > 0 || ended_) return;
    // Nothing came out: the inflater wants more input. Without any, the data ends early; what
    // was inflated stays delivered and the stream ends.
    if (in_used_ >= in_len_ && source_left_ <= 0) {
      ended_ = true;
      return;
    }
    if (in_used_ < in_len_) {
      // Input left but no output and no end: the data is damaged beyond what zlib reports.
      ended_ = true;
      *err = ERR_CORRUPT;
      return;
    }
  }
}

int32_t _HWP_Inflating::Read(uint8_t* data, int32_t length, int* err) { return Take(data, length, err); }

int32_t _HWP_Inflating::Skip(int32_t length, int* err) { return Take(nullptr, length, err); }

// Serves Read and Skip alike; a null `data` discards the bytes, which must still be inflated to
// get past them. With 30 bytes left in the block, a request for 100 takes 30, inflates, and goes
// on with the next block. The count is short at the end of the data or on an error.
int32_t _HWP_Inflating::Take(uint8_t* data, int32_t length, int* err) {
  int32_t done = 0;
  while (done < length) {
    if (out_pos_ >= out_len_) {
      Inflate(err);
      if (*err || out_len_ == 0) break;
    }
    int32_t n = out_len_ - out_pos_;
    if (n > length - done) n = length - done;
    if (data) std::memcpy(data + done, out_ + out_pos_, static_cast<size_t>(n));
    out_pos_ += n;
    done += n;
  }
  return done;
}

bool _HWP_Compressed_Strm::Backword(int32_t length) {
  // Only the current block can be revisited: at out_pos_ 500 a step of 500 works and 501 fails. A
  // read that runs past the end empties the block, and then no step back is possible.
  if (length < 0 || length > out_pos_) return false;
  out_pos_ -= length;
  return true;
}

int32_t _HWP_Compressed_Strm::Query_DataLength(int* err) {
  // Measuring inflates everything and then restarts from the beginning, so it is allowed only
  // before the first read; otherwise the reader's place would be lost.
  if (CurPosition() != 0 || out_len_ != 0) return Fail(err, ERR_FAILED, -1);
  const int64_t budget = get_useable_space();
  int64_t total = 0;
  for (;;) {
    Inflate(err);
    if (*err) return -1;
    if (out_len_ == 0) break;
    total += out_len_;
    // Checked after each block, so inflating stops soon after the total passes the budget or what
    // the 32-bit result can hold.
    if (total > budget || total > INT32_MAX) return Fail(err, ERR_CORRUPT, -1);
  }
  Begin(0, source_->Size(), err);
  return *err ? -1 : static_cast<int32_t>(total);
}

// ---- 2.x/3.0 bodies ----

void _HWP30_UnCompress::Construct(_File* file, int* err) {
  if (!file) return Fail(err, ERR_BAD_ARGUMENT);
  file_ = Ref<_File>(file);
  offset_ = file->GetCurPosition(err);
  const int32_t length = *err ? 0 : file->GetFileLength(err);
  left_ = length > offset_ ? length - offset_ : 0;
}

int32_t _HWP30_UnCompress::Read(uint8_t* data, int32_t length, int* err) {
  if (length <= 0 || left_ <= 0) return 0;
  if (length > left_) length = left_;
  file_->Seek(offset_, 0, err);
  const int32_t got = *err ? 0 : file_->Read(data, length, err);
  if (*err || got <= 0) return 0;
  // offset_ is the place in the file, while position_ counts from where the body began.
  offset_ += got;
  left_ -= got;
  position_ += got;
  return got;
}

int32_t _HWP30_UnCompress::Skip(int32_t length, int* err) {
  if (length <= 0 || left_ <= 0) return 0;
  if (length > left_) length = left_;
  offset_ += length;
  left_ -= length;
  position_ += length;
  return length;
}

void _HWP30_ImageFile::Construct(_HWP_Stream* body, int32_t length, int* err) {
  if (!body || length < 0) return Fail(err, ERR_BAD_ARGUMENT);
  body_ = Ref<_HWP_Stream>(body);
  start_ = body->CurPosition();
  length_ = length;
}

int32_t _HWP30_ImageFile::Left() const {
  // Measured from the body's own position, as the two move together: started at 1000 with length
  // 300, a body at 1250 leaves 50.
  const int64_t left = length_ - (body_->CurPosition() - start_);
  return left > 0 ? static_cast<int32_t>(left) : 0;
}

int32_t _HWP30_ImageFile::Read(uint8_t* data, int32_t length, int* err) {
  const int32_t left = Left();
  return body_->Read(data, length < left ? length : left, err);
}

int32_t _HWP30_ImageFile::Skip(int32_t length, int* err) {
  const int32_t left = Left();
  return body_->Skip(length < left ? length : left, err);
}

// ---- records ----

void _HWP_R_Reader::Start(_HWP_Stream* stream, int* err) {
  // Drops a record held from the previous stream, which ReadRecord would otherwise return as the
  // first of the new one.
  Close();
  stream_ = Ref<_HWP_Stream>(stream);
}

void _HWP_R_Reader::Close() {
  stream_.reset();
  ClearRecord();
}

void _HWP_R_Reader::ClearRecord() {
  held_ = false;
  tag_ = level_ = -1;
  size_ = 0;
  data_.Clear();
}

// Reads a whole record, header and data. -1 with a clear status is the regular end of the stream;
// -1 with a status is a failure.
int _HWP_R_Reader::ReadHeader(int* err) {
  ClearRecord();
  if (!stream_) return Fail(err, ERR_FAILED, -1);
  uint8_t head[4];
  const int32_t got = stream_->Read(head, 4, err);
  if (*err) return -1;
  if (got == 0) return -1;  // the end of the stream
  if (got < 4) return Fail(err, ERR_FAILED, -1);
  ByteCursor word(head, 4);
  const uint32_t bits = word.U32();
  // The word holds the tag in its low 10 bits, the level in the next 10 and the size in the top
  // 12: 0x00C00443 is tag 67, level 1, 12 bytes. A size field of 0xFFF means that the real size
  // follows in 4 more bytes.
  int64_t size = bits >> 20;
  if (size == 0xFFF) {
    uint8_t extra[4];
    if (stream_->Read(extra, 4, err) < 4 || *err) return *err ? -1 : Fail(err, ERR_FAILED, -1);
    ByteCursor more(extra, 4);
    size = more.U32();
  }
  // The data arrives in chunks and the buffer grows with what actually came, so a size word
  // larger than the stream costs no more than the stream. A record whose data is cut off by the
  // end of the stream is corrupt: kept as a short record, a truncated stream would read as sound.
  constexpr int32_t kChunk = 1 << 16;
  while (data_.Size() < size) {
    // A record of 150000 bytes is read as 65536, 65536 and 18928.
    const int64_t want64 = size - data_.Size() < kChunk ? size - data_.Size() : kChunk;
    const int32_t want = static_cast<int32_t>(want64);
    const int32_t old = data_.Size();
    if (int64_t{old} + want > INT32_MAX) return Fail(err, ERR_CORRUPT, -1);
    data_.Resize(old + want, err);
    if (*err) return -1;
    const int32_t n = stream_->Read(data_.Data() + old, want, err);
    if (*err) return -1;
    if (n < want) {
      data_.Resize(old + n, err);
      return Fail(err, ERR_CORRUPT, -1);
    }
  }
  // Set only once the data is complete, so after a failure tag and level remain -1.
  tag_ = static_cast<int>(bits & 0x3FF);
  level_ = static_cast<int>((bits >> 10) & 0x3FF);
  size_ = size;
  ++records_;
  return tag_;
}

int _HWP_R_Reader::ReadRecord(int* err) {
  // The held record's tag, level and data are still in place, so clearing the flag is enough to
  // deliver it again.
  if (held_) {
    held_ = false;
    return tag_;
  }
  return ReadHeader(err);
}

int _HWP_R_Reader::ReadRecord(int tag, int* err) {
  const int got = ReadRecord(err);
  if (*err) return -1;
  // The end of the stream counts as a mismatch too, since -1 differs from the wanted tag. The
  // record that did not match is consumed, not held.
  if (got != tag) return Fail(err, ERR_CORRUPT, -1);
  return got;
}

int _HWP_R_Reader::PeekRecord(int* err) {
  const int got = ReadRecord(err);
  if (!*err && got >= 0) held_ = true;
  return got;
}

bool _HWP_R_Reader::IsRecord(int tag, int* err) {
  const int got = ReadRecord(err);
  if (*err || got < 0) return false;
  // A match consumes the record, and its data is ready to parse; a mismatch holds it for the next
  // call.
  if (got == tag) return true;
  held_ = true;
  return false;
}

void _HWP_R_Reader::SkipLevel(int level, int* err) {
  // Each pass consumes one record of a finite stream, so the walk ends.
  for (;;) {
    const int got = ReadRecord(err);
    if (*err || got < 0) return;
    // The first record at `level` or above it in the tree is kept for the caller. With level 1 and
    // records at levels 2, 3, 1, the first two are dropped and the third is held.
    if (level_ <= level) {
      held_ = true;
      return;
    }
  }
}

}  // namespace zq
