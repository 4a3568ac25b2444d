/*
 * Serves bytes from a file, a memory block or a section of another source through a position and a
 * length kept in each reader. A read clamps its count to what is left and advances by what it
 * obtained, so a short or zero count can simply mean the end of the window. The section reader
 * forwards to its source, and the two positions agree only while nothing else moves that source in
 * between.
 */
#include "base/io/data_reader.h"

#include <cstring>

namespace zq {

int32_t _WINDOW_DATA_READER::Seek(int32_t position, int* err) {
  if (position < 0 || position > length_) return Fail(err, ERR_BAD_ARGUMENT, -1);
  position_ = position;
  *err = ERR_OK;
  return position_;
}

void _FILE_DATA_READER::Construct(const char* path, int* err) {
  file_ = F_File::Open(app(), path, err);
  if (*err) return;
  length_ = file_->GetFileLength(err);
  if (*err) *err = ERR_FILE_OPEN;
}

int32_t _FILE_DATA_READER::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  // Seek on this reader changes only position_, so the stream has to be moved here before each
  // read.
  file_->Seek(position_, SEEK_FROM_START, err);
  if (*err) return 0;
  const int32_t got = file_->Read(buffer + offset, Available(count), err);
  if (got > 0) position_ += got;
  return got;
}

void _BUFFER_DATA_READER::Construct(const uint8_t* data, int32_t start, int32_t length, int* err) {
  data_ = data + (start > 0 ? start : 0);
  // The length counts from `start`, not from `data`; a null buffer gets length 0, so no read
  // reaches the pointer.
  length_ = data && length > 0 ? length : 0;
  *err = ERR_OK;
}

int32_t _BUFFER_DATA_READER::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  *err = ERR_OK;
  const int32_t take = Available(count);
  if (take > 0) std::memcpy(buffer + offset, data_ + position_, static_cast<size_t>(take));
  position_ += take;
  return take;
}

void _EMBED_DATA_READER::Construct(_DATA_READER* source, int32_t start, int32_t length, int* err) {
  if (!source) return Fail(err, ERR_BAD_ARGUMENT);
  source_ = Ref<_DATA_READER>(source);
  start_ = start > 0 ? start : 0;
  length_ = length > 0 ? length : 0;
  int seek_err = 0;
  source_->Seek(start_, &seek_err);  // a failed seek shows at the first read
  *err = ERR_OK;
}

int32_t _EMBED_DATA_READER::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  const int32_t got = source_->Read(buffer, offset, Available(count), err);
  if (got > 0) position_ += got;
  return got;
}

int32_t _EMBED_DATA_READER::Seek(int32_t position, int* err) {
  if (position < 0 || position > length_) return Fail(err, ERR_BAD_ARGUMENT, -1);
  // A window that a file places past every 32-bit position cannot be reached.
  const int64_t target = int64_t{start_} + position;
  if (target > INT32_MAX) return Fail(err, ERR_BAD_ARGUMENT, -1);
  // With start_ 100 and position 20 the source goes to 120, and subtracting start_ gives 20 again.
  const int32_t reached = source_->Seek(static_cast<int32_t>(target), err);
  if (reached < 0) return -1;
  position_ = reached - start_;
  return position_;
}

}  // namespace zq
