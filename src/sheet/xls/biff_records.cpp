#include "sheet/xls/biff_records.h"

#include <algorithm>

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
  for (uint32_t b : breaks_) {
    if (b > at) return b - at;
  }
  return in_.Left();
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
    for (int i = 0; i < n && !*err; ++i) out->Add(wide ? in_.U16() : in_.U8(), err);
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

bool BiffRecordReader::Read(BiffRecord* record, int* err) {
  record->breaks.Clear();
  record->drawing.Clear();
  record->body = {};
  if (AtEnd()) return false;
  const size_t start = next_;
  record->start = static_cast<uint32_t>(start);
  record->id = U16At(stream_, start);
  const size_t length = U16At(stream_, start + 2);
  const size_t body_start = start + 4;
  const size_t body_length = std::min(length, stream_.size() - body_start);
  record->body = stream_.subspan(body_start, body_length);
  next_ = body_start + body_length;
  if (record->id == BIFF_EOF) return true;

  // Continuations: joined to the body, or set apart as drawing data.
  bool joined_any = false;
  int taken = 0;
  bool to_drawing = false;
  while (next_ + 4 <= stream_.size() && U16At(stream_, next_) == BIFF_CONTINUE) {
    const size_t len = std::min<size_t>(U16At(stream_, next_ + 2), stream_.size() - next_ - 4);
    std::span<const uint8_t> piece = stream_.subspan(next_ + 4, len);
    next_ += 4 + len;
    bool drawing = false;
    if (record->id == BIFF_OBJ) {
      drawing = true;
    } else if (record->id == BIFF_TXO) {
      if (taken >= 2 || to_drawing || U16At(piece, 0) == kOfficeArtContainer) to_drawing = true;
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
      joined_.Append(record->body, err);
      joined_any = true;
    }
    record->breaks.Add(static_cast<uint32_t>(joined_.Size()), err);
    joined_.Append(piece, err);
    if (*err) return false;
  }
  if (joined_any) record->body = joined_.Span();
  return true;
}

}  // namespace zq
