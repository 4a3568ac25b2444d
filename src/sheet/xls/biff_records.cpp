#include "sheet/xls/biff_records.h"

#include <algorithm>

#include "base/io/file.h"
#include "base/status.h"

namespace zq {

bool IsKnownSubstream(int type) {
  switch (type) {
    case SUBSTREAM_GLOBALS:
    case SUBSTREAM_MODULE:
    case SUBSTREAM_WORKSHEET:
    case SUBSTREAM_CHART:
    case SUBSTREAM_MACRO:
    case SUBSTREAM_WORKSPACE:
      return true;
    default:
      return false;
  }
}

size_t BiffCursor::LeftInPiece() const {
  const size_t at = in_.Offset();
  // A long shared-string table has many continuations, and every string asks.
  const auto next = std::upper_bound(breaks_.begin(), breaks_.end(), at);
  return next == breaks_.end() ? in_.Left() : *next - at;
}

bool BiffCursor::ReadChars(int count, bool wide, Array<uint16_t>* out, int* err) {
  while (count > 0 && !*err) {
    if (in_.AtEnd()) return false;
    // Characters that run on into a continuation are preceded there by their width.
    if (std::binary_search(breaks_.begin(), breaks_.end(), static_cast<uint32_t>(in_.Offset()))) {
      wide = in_.U8() & 1;
      if (in_.AtEnd()) return false;
    }
    const size_t width = wide ? 2 : 1;
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(count), LeftInPiece() / width));
    if (n == 0) return false;  // half a character before the break
    // The piece holds the `n` characters: they go in at once.
    const int at = out->Size();
    out->Resize(at + n, err);
    if (*err) return false;
    uint16_t* units = out->Data() + at;
    for (int i = 0; i < n; ++i) units[i] = wide ? in_.U16() : in_.U8();
    count -= n;
  }
  return count == 0;
}

namespace {

constexpr uint16_t kOfficeArtContainer = 0x000F;

uint16_t U16At(std::span<const uint8_t> s, size_t at) {
  return at + 2 <= s.size() ? static_cast<uint16_t>(s[at] | s[at + 1] << 8) : 0;
}

}  // namespace

void BiffRecordReader::Open(_XLS_STREAM* stream, int* err) {
  Close();
  if (!stream) return Fail(err, ERR_FAILED);
  source_ = Ref<_XLS_STREAM>(stream);
  size_ = static_cast<size_t>(stream->Size());
}

void BiffRecordReader::Close() {
  source_.reset();
  bytes_.Free();
  joined_.Free();
  size_ = next_ = base_ = 0;
}

uint16_t BiffRecordReader::U16At(size_t position) const {
  return position < base_ ? 0 : zq::U16At(bytes_.Span(), position - base_);
}

void BiffRecordReader::DropBefore(size_t position) {
  // Dropping waits until a read-ahead's worth has gathered, so bytes are moved about once.
  const size_t drop = std::min(position - base_, static_cast<size_t>(bytes_.Size()));
  if (drop < kReadAhead) return;
  bytes_.RemoveRange(0, static_cast<int>(drop));
  base_ += drop;
}

bool BiffRecordReader::Load(size_t end, int* err) {
  const size_t have = base_ + static_cast<size_t>(bytes_.Size());
  if (end <= have) return true;
  if (!source_) return Fail(err, ERR_FAILED, false);
  const size_t want = std::min(size_, std::max(end, have + kReadAhead));
  bytes_.Resize(static_cast<int>(want - base_), err);
  if (*err) return false;
  const int32_t count = static_cast<int32_t>(want - have);
  // From where the last read ended, whoever else reads the stream.
  source_->ReadAt(static_cast<int64_t>(have), bytes_.Data() + (have - base_), count, err);
  if (*err) {
    int ignored = ERR_OK;
    bytes_.Resize(static_cast<int>(have - base_), &ignored);
    return false;
  }
  return true;
}

bool BiffRecordReader::Read(BiffRecord* record, int* err) {
  record->breaks.Clear();
  record->drawing.Clear();
  record->pieces.Clear();
  record->body = {};
  if (AtEnd()) return false;
  const size_t start = next_;
  DropBefore(start);
  if (!Load(start + 4, err)) return false;
  record->start = static_cast<uint32_t>(start);
  record->id = U16At(start);
  const size_t length = U16At(start + 2);
  const size_t body_start = start + 4;
  const size_t body_length = std::min(length, size_ - body_start);
  // With the header after it, which tells whether a continuation follows.
  if (!Load(body_start + body_length + 4, err)) return false;
  next_ = body_start + body_length;
  record->pieces.Add({static_cast<uint32_t>(body_start), static_cast<uint32_t>(body_length)}, err);
  if (*err) return false;
  if (record->id == BIFF_EOF) {
    record->body = Bytes(body_start, body_length);
    return true;
  }

  // Continuations: joined to the body, or set apart as drawing data. The window may move as
  // they are read, so the body is taken from it at the end.
  bool joined_any = false;
  int taken = 0;
  bool to_drawing = false;
  // A continuation of no bytes goes on the record too: ending the record there would leave
  // the continuations after it on their own, and their data lost.
  while (next_ + 4 <= size_ && U16At(next_) == BIFF_CONTINUE) {
    const size_t len = std::min<size_t>(U16At(next_ + 2), size_ - next_ - 4);
    if (!Load(next_ + 4 + len + 4, err)) return false;
    std::span<const uint8_t> piece = Bytes(next_ + 4, len);
    next_ += 4 + len;
    bool drawing = false;
    if (record->id == BIFF_OBJ) {
      drawing = true;
    } else if (record->id == BIFF_TXO) {
      if (taken >= 2 || to_drawing || zq::U16At(piece, 0) == kOfficeArtContainer) to_drawing = true;
      drawing = to_drawing;
    }
    ++taken;
    if (drawing) {
      record->drawing.Append(piece, err);
      if (*err) return false;
      continue;
    }
    if (!joined_any) {
      joined_.Clear();
      joined_.Append(Bytes(body_start, body_length), err);
      joined_any = true;
    }
    record->breaks.Add(static_cast<uint32_t>(joined_.Size()), err);
    if (!*err) record->pieces.Add({static_cast<uint32_t>(next_ - len), static_cast<uint32_t>(len)}, err);
    if (!*err) joined_.Append(piece, err);
    if (*err) return false;
  }
  record->body = joined_any ? joined_.Span() : Bytes(body_start, body_length);
  return true;
}

}  // namespace zq
