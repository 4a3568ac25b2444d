/*
 * Serves small reads from one buffered stretch of a stream. Bytes moves the buffer when a request
 * is not wholly inside it, while Copy uses the buffer if it can and otherwise reads straight into
 * the caller's memory.
 */
#include "base/storage/stream_window.h"

#include <algorithm>
#include <cstring>

namespace zq {

void StreamWindow::Open(_Stream* stream, int32_t size) {
  stream_ = Ref<_Stream>(stream);
  size_ = size > 0 ? size : kDefaultSize;
  // Bytes of the former stream must go, or Bytes would serve them for the new one.
  bytes_.Free();
  start_ = 0;
}

void StreamWindow::Close() {
  stream_.reset();
  bytes_.Free();
  start_ = 0;
}

std::span<const uint8_t> StreamWindow::Bytes(int64_t offset, int32_t count, int* err) {
  *err = ERR_OK;
  if (!Holds(offset, count)) return Fail(err, ERR_CORRUPT, std::span<const uint8_t>());
  const int64_t held = bytes_.Size();
  if (offset < start_ || offset + count > start_ + held) {
    // The window moves to start at the first byte asked for: readers mostly go forwards.
    const int32_t length = static_cast<int32_t>(std::min<int64_t>(std::max(size_, count), Size() - offset));
    bytes_.Resize(length, err);
    if (*err) return {};
    stream_->Seek(static_cast<int32_t>(offset), SEEK_FROM_START, err);
    const int32_t got = *err ? 0 : stream_->Read(bytes_.Data(), length, err);
    start_ = offset;
    // A stream damaged beyond the bytes asked for still gives them: the window ends at the damage.
    if (got >= count && *err != ERR_NO_MEMORY) {
      *err = ERR_OK;
      bytes_.Resize(got, err);
    } else if (!*err) {
      *err = ERR_CORRUPT;
    }
    if (*err) {
      // An empty buffer makes the next non-empty request load again instead of using half-read
      // bytes.
      bytes_.Clear();
      return {};
    }
  }
  return bytes_.Span().subspan(static_cast<size_t>(offset - start_), static_cast<size_t>(count));
}

void StreamWindow::Copy(int64_t offset, std::span<uint8_t> out, int* err) {
  *err = ERR_OK;
  const int64_t count = static_cast<int64_t>(out.size());
  if (!Holds(offset, count)) return Fail(err, ERR_CORRUPT);
  if (offset >= start_ && offset + count <= start_ + bytes_.Size()) {
    std::memcpy(out.data(), bytes_.Data() + (offset - start_), out.size());
    return;
  }
  stream_->Seek(static_cast<int32_t>(offset), SEEK_FROM_START, err);
  const int32_t got = *err ? 0 : stream_->Read(out.data(), static_cast<int32_t>(count), err);
  if (!*err && got != count) *err = ERR_CORRUPT;
}

}  // namespace zq
