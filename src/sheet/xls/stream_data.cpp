/*
 * Turns a decoder's read into reads of the workbook stream in three steps: an offset in a window
 * becomes an offset in the joined run, then a position in the stream. The run keeps only positions
 * and lengths, so bytes go straight into the caller's buffer. Pieces must be added before a window
 * over them is made, since the window is checked against the run's length at that moment.
 */
#include "sheet/xls/stream_data.h"

#include <algorithm>

namespace zq {

void _XLS_STREAM::Construct(_Stream* stream, int* err) {
  if (!stream) return Fail(err, ERR_FAILED);
  stream_ = Ref<_Stream>(stream);
  // Taken once, so ReadAt can check a range before it takes the lock.
  size_ = stream->Size();
  *err = ERR_OK;
}

int32_t _XLS_STREAM::ReadAt(int64_t position, uint8_t* out, int32_t count, int* err) {
  *err = ERR_OK;
  if (count <= 0) return 0;
  if (position < 0 || position + count > size_) return Fail(err, ERR_CORRUPT, 0);
  Lock hold(lock_);
  stream_->Seek(static_cast<int32_t>(position), SEEK_FROM_START, err);
  const int32_t got = *err ? 0 : stream_->Read(out, count, err);
  if (!*err && got != count) *err = ERR_CORRUPT;
  return got;
}

void _XLS_DATA_READER::Construct(_XLS_STREAM* stream, int* err) {
  if (!stream) return Fail(err, ERR_FAILED);
  stream_ = Ref<_XLS_STREAM>(stream);
  pieces_.SetApp(app());
  starts_.SetApp(app());
  *err = ERR_OK;
}

void _XLS_DATA_READER::AddPieces(std::span<const StreamPiece> pieces, int64_t skip, int* err) {
  *err = ERR_OK;
  for (const StreamPiece& piece : pieces) {
    // This also drops empty pieces, even with skip at 0, so the offsets in starts_ strictly
    // increase and the search in ReadAt finds one piece. With pieces of 10 and 20 bytes and a skip
    // of 14, the first is dropped and the second kept from its byte 4, 16 bytes long.
    if (skip >= piece.length) {
      skip -= piece.length;
      continue;
    }
    const StreamPiece kept = {static_cast<uint32_t>(piece.position + skip),
                              static_cast<uint32_t>(piece.length - skip)};
    skip = 0;
    pieces_.Add(kept, err);
    if (!*err) starts_.Add(length_, err);
    if (*err) return;
    length_ += kept.length;
  }
}

int32_t _XLS_DATA_READER::ReadAt(int64_t at, uint8_t* out, int32_t count, int* err) const {
  *err = ERR_OK;
  if (at < 0 || at >= length_ || count <= 0) return 0;
  // The piece that holds `at`: the last one starting at or before it.
  int index = static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin()) - 1;
  int32_t done = 0;
  while (done < count && index < pieces_.Size() && !*err) {
    const StreamPiece& piece = pieces_[index];
    // With pieces starting at 0 and 16, reading 10 bytes at 12 takes 4 from the first, then 6 from
    // inner offset 0 of the second.
    const int64_t inner = at + done - starts_[index];
    const int32_t take = static_cast<int32_t>(std::min<int64_t>(count - done, piece.length - inner));
    const int32_t got = stream_->ReadAt(piece.position + inner, out + done, take, err);
    done += got > 0 ? got : 0;
    ++index;
  }
  return done;
}

void _X_PIC_Strm_Reader::Construct(_XLS_DATA_READER* data, int64_t start, int32_t length, int* err) {
  if (!data || start < 0 || length <= 0 || start + length > data->Length()) return Fail(err, ERR_FAILED);
  data_ = Ref<_XLS_DATA_READER>(data);
  start_ = start;
  length_ = length;
  *err = ERR_OK;
}

int32_t _X_PIC_Strm_Reader::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  const int32_t got = data_->ReadAt(start_ + position_, buffer + offset, Available(count), err);
  // Moves by the bytes got, not those asked for, so the next read continues after a short one.
  position_ += got;
  return got;
}

}  // namespace zq
