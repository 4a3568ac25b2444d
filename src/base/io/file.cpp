/*
 * Gives the engine one file interface over two backings, a C stream and a block of memory, with
 * positions and lengths held to signed 32 bits. Streams are checked and opened by the static
 * functions, then handed to an object that closes them in destruct; a memory file frees its block
 * there only if it owns it. ReadFully builds on the virtual Seek and Read, so it works with either
 * backing. Short reads are normal for Read and become an error only in ReadFully.
 */
#include "base/io/file.h"

#include <sys/stat.h>

#include <cstring>

namespace zq {
namespace {

// Positions are 32-bit signed throughout the engine.
constexpr int64_t kLargestFile = INT32_MAX;

// Unknown values map to -1, which F_File::Seek tests before it calls the stream.
int Origin(int whence) {
  switch (whence) {
    case SEEK_FROM_START:
      return SEEK_SET;
    case SEEK_FROM_CURRENT:
      return SEEK_CUR;
    case SEEK_FROM_END:
      return SEEK_END;
    default:
      return -1;
  }
}

// Takes over the stream on both paths: the new object closes it later, or it is closed here when
// no object could be made.
Ref<_File> Wrap(void* app, FILE* stream, int* err) {
  Ref<F_File> file = Make<F_File>(app, err, stream);
  if (!file) {
    std::fclose(stream);
    return nullptr;
  }
  return file;
}

}  // namespace

// Reads exactly `count` bytes or reports an error, in which case part of the buffer may already be
// filled. A count of 0 succeeds once the seek has.
void _File::ReadFully(int64_t offset, uint8_t* buffer, int32_t count, int* err) {
  if (offset < 0 || offset > kLargestFile) return Fail(err, ERR_CORRUPT);
  if (Seek(static_cast<int32_t>(offset), SEEK_FROM_START, err) < 0 || *err) {
    // The offset usually comes from the data being parsed, so a plain seek failure is reported as
    // corrupt content; other statuses pass through unchanged.
    if (*err == ERR_FAILED) *err = ERR_CORRUPT;
    return;
  }
  int32_t done = 0;
  while (done < count) {
    const int32_t got = Read(buffer + done, count - done, err);
    if (*err) return;
    // No progress without an error means the data ended early; without this exit the loop would
    // never finish.
    if (got <= 0) return Fail(err, ERR_CORRUPT);
    done += got;
  }
}

// The stream works in buffer_, a member of this object, so it must be closed before the object's
// memory goes away.
void F_File::Construct(FILE* stream, int* err) {
  stream_ = stream;
  // Before the first read or write, as the stream requires; a stream that refuses keeps its own.
  std::setvbuf(stream_, buffer_, _IOFBF, sizeof buffer_);
  *err = ERR_OK;
}

Ref<_File> F_File::Open(void* app, const char* path, int* err) {
  struct stat info;
  // Checking the type before opening matters because opening a FIFO for reading can block until a
  // writer appears.
  if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestFile) {
    return Fail(err, ERR_FILE_OPEN, Ref<_File>());
  }
  FILE* stream = std::fopen(path, "rb");
  if (!stream) return Fail(err, ERR_FILE_OPEN, Ref<_File>());
  // The file may have changed between the two looks: check the stream itself.
  if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestFile) {
    std::fclose(stream);
    return Fail(err, ERR_FILE_OPEN, Ref<_File>());
  }
  return Wrap(app, stream, err);
}

Ref<_File> F_File::Create(void* app, const char* path, int* err) {
  // This mode empties an existing file and also allows reading back. The C library requires a seek
  // or flush between writing and then reading on the same stream.
  FILE* stream = path ? std::fopen(path, "wb+") : nullptr;
  if (!stream) return Fail(err, ERR_FILE_CREATE, Ref<_File>());
  return Wrap(app, stream, err);
}

int32_t F_File::Read(uint8_t* buffer, int32_t count, int* err) {
  *err = ERR_OK;
  if (!stream_ || count <= 0) return 0;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(count), stream_);
  // A short count at the end of the file is not an error and keeps ERR_OK. After a real error the
  // flag is cleared so that it does not make the next call fail too, and the bytes already read
  // are still returned.
  if (std::ferror(stream_)) {
    std::clearerr(stream_);
    *err = ERR_FAILED;
  }
  return static_cast<int32_t>(got);
}

int32_t F_File::Write(const uint8_t* buffer, int32_t count, int* err) {
  *err = ERR_OK;
  if (!stream_) return Fail(err, ERR_FAILED, 0);
  if (count <= 0) return 0;
  const size_t put = std::fwrite(buffer, 1, static_cast<size_t>(count), stream_);
  // Set even when the write falls short, since part of it may sit in the buffer and GetFileLength
  // must flush it before asking for the size.
  unflushed_ = true;
  if (put != static_cast<size_t>(count) || std::ferror(stream_)) {
    std::clearerr(stream_);
    *err = ERR_FAILED;
  }
  return static_cast<int32_t>(put);
}

int32_t F_File::Seek(int32_t offset, int whence, int* err) {
  const int origin = Origin(whence);
  if (!stream_ || origin < 0 || fseeko(stream_, offset, origin) != 0) return Fail(err, ERR_FAILED, -1);
  return GetCurPosition(err);
}

int32_t F_File::GetCurPosition(int* err) {
  const off_t at = stream_ ? ftello(stream_) : -1;
  if (at < 0 || at > kLargestFile) return Fail(err, ERR_FAILED, -1);
  *err = ERR_OK;
  return static_cast<int32_t>(at);
}

int32_t F_File::GetFileLength(int* err) {
  if (!stream_) return Fail(err, ERR_FAILED, -1);
  // Asked of the descriptor, so the read buffer and the position stay as they are; bytes still
  // buffered from a write are handed down first so that they count.
  if (unflushed_ && std::fflush(stream_) != 0) return Fail(err, ERR_FAILED, -1);
  unflushed_ = false;
  struct stat info;
  if (fstat(fileno(stream_), &info) != 0 || info.st_size < 0 || info.st_size > kLargestFile) {
    return Fail(err, ERR_FAILED, -1);
  }
  *err = ERR_OK;
  return static_cast<int32_t>(info.st_size);
}

// Closing also writes out whatever is still buffered. The null pointer makes a repeated call do
// nothing and later reads return 0.
void F_File::destruct() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

void Mem_File::Construct(const uint8_t* data, int32_t length, bool owns, int* err) {
  data_ = data;
  length_ = data && length > 0 ? length : 0;
  owns_ = owns;
  *err = ERR_OK;
}

// With `owns` set the block must be one that ext_free accepts; otherwise the caller keeps it alive
// as long as the file, because only the pointer is stored.
Ref<_File> Mem_File::Open(void* app, const uint8_t* data, int32_t length, bool owns, int* err) {
  Ref<Mem_File> file = Make<Mem_File>(app, err, data, length, owns);
  if (!file && owns && data) ext_free(app, const_cast<uint8_t*>(data));  // ownership was handed over
  return file;
}

int32_t Mem_File::Read(uint8_t* buffer, int32_t count, int* err) {
  *err = ERR_OK;
  // At position 90 of 100, a request for 25 takes 10. At the end, or for a negative count, the
  // result is not positive and nothing is copied.
  const int32_t take = count < length_ - position_ ? count : length_ - position_;
  if (take <= 0) return 0;
  std::memcpy(buffer, data_ + position_, static_cast<size_t>(take));
  position_ += take;
  return take;
}

int32_t Mem_File::Seek(int32_t offset, int whence, int* err) {
  const int64_t target = SeekTarget(offset, whence, position_, length_);
  // The position is assigned only after this test, so a refused seek leaves it where it was.
  if (target < 0) return Fail(err, ERR_FAILED, -1);
  position_ = static_cast<int32_t>(target);
  *err = ERR_OK;
  return position_;
}

int32_t Mem_File::GetFileLength(int* err) {
  *err = ERR_OK;
  return length_;
}

int32_t Mem_File::GetCurPosition(int* err) {
  *err = ERR_OK;
  return position_;
}

void Mem_File::destruct() {
  if (owns_ && data_) ext_free(app(), const_cast<uint8_t*>(data_));
  data_ = nullptr;
  position_ = length_ = 0;
  owns_ = false;
}

}  // namespace zq
