/*
 * Reads the Current User atom, then walks the chain of user edits from the newest back, one edit a
 * call of ReadNext, filling one map from persist ids to stream offsets. Start must set the first
 * offset before the walk. Until ReadNext ends with ERR_OK the map is partial, so Offset and
 * DocumentOffset may still miss ids that an older edit lists.
 */
#include "present/ppt/user_edits.h"

#include "base/status.h"
#include "drawing/records/record_header.h"

namespace zq {

void PptCurrentUser::Read(std::span<const uint8_t> stream, int* err) {
  *err = ERR_OK;
  ByteCursor in(stream);
  _MS_RECORD header;
  if (!header.Read(in) || header.type != PPT_RECORD_CURRENT_USER) return Fail(err, ERR_CORRUPT);
  // The length the record claims and the bytes really present are checked apart; either may fall
  // short of the 20 fixed bytes.
  if (header.length < kFixedSize || !in.Has(kFixedSize)) return Fail(err, ERR_CORRUPT);
  in.Skip(4);  // the atom's own size
  token = in.U32();
  edit_offset = in.U32();
  const int name_length = in.I16();
  if (name_length < 0) return Fail(err, ERR_CORRUPT);
  file_version = in.U16();
  major_version = in.U8();
  minor_version = in.U8();
  // The names and the release version may follow; nothing here needs them.
}

void PptEditChain::SetApp(void* app) {
  edits_.SetApp(app);
  offsets_.SetApp(app);
  visited_.SetApp(app);
}

// Sets only the place of the walk: edits, offsets and visited marks from an earlier walk stay.
void PptEditChain::Start(uint32_t newest_offset) {
  next_ = newest_offset;
  ended_ = false;
}

int PptEditChain::ReadNext(StreamWindow& stream, int* err) {
  *err = ERR_OK;
  if (ended_) return 0;
  // An offset is read at most once, so two edits that name each other fail on the third call.
  if (visited_.Contains(next_)) return Fail(err, ERR_CORRUPT, 0);
  visited_.Put(next_, 1, err);
  if (*err) return 0;
  constexpr int kHeader = 8;
  if (!stream.Holds(next_, kHeader + PptUserEdit::kSize)) return Fail(err, ERR_CORRUPT, 0);
  ByteCursor in(stream.Bytes(next_, kHeader + PptUserEdit::kSize, err));
  if (*err) return Fail(err, *err == ERR_NO_MEMORY ? ERR_NO_MEMORY : ERR_CORRUPT, 0);
  _MS_RECORD header;
  if (!header.Read(in) || header.type != PPT_RECORD_USER_EDIT || header.length < PptUserEdit::kSize ||
      !in.Has(PptUserEdit::kSize)) {
    return Fail(err, ERR_CORRUPT, 0);
  }
  PptUserEdit edit;
  edit.last_slide_id = in.I32();
  edit.version = in.I32();
  edit.previous_offset = in.U32();
  edit.directory_offset = in.U32();
  edit.document_persist_id = in.I32();
  edit.persist_seed = in.I32();
  edit.last_view = in.I16();
  if (edit.directory_offset == 0 || !stream.Holds(edit.directory_offset, kHeader))
    return Fail(err, ERR_CORRUPT, 0);
  ByteCursor dir(stream.Bytes(edit.directory_offset, kHeader, err));
  if (*err) return Fail(err, *err == ERR_NO_MEMORY ? ERR_NO_MEMORY : ERR_CORRUPT, 0);
  // The directory's header is read alone first, so that its claimed length is held against the
  // stream before the body is asked for.
  if (!header.Read(dir) || header.type != PPT_RECORD_PERSIST_DIRECTORY || header.length < 4 ||
      !stream.Holds(int64_t{edit.directory_offset} + kHeader, header.length)) {
    return Fail(err, ERR_CORRUPT, 0);
  }
  const std::span<const uint8_t> body =
      stream.Bytes(int64_t{edit.directory_offset} + kHeader, static_cast<int32_t>(header.length), err);
  if (*err) return Fail(err, *err == ERR_NO_MEMORY ? ERR_NO_MEMORY : ERR_CORRUPT, 0);
  ReadDirectory(ByteCursor(body), err);
  if (*err) return 0;
  // Added once its directory is read, and newest first, which is why Newest() takes element 0.
  edits_.Add(edit, err);
  if (*err) return 0;
  next_ = edit.previous_offset;
  ended_ = next_ == 0;
  *err = ended_ ? ERR_OK : ERR_CONTINUE;
  return PptUserEdit::kSize + static_cast<int>(header.length);
}

void PptEditChain::ReadDirectory(ByteCursor body, int* err) {
  while (body.Has(5)) {
    // The low 20 bits are the first id and the high 12 the count: 0x00300005 gives ids 5, 6 and 7,
    // with three offsets following.
    const uint32_t word = body.U32();
    const uint32_t first = word & 0xFFFFF;
    const uint32_t count = word >> 20;
    if (!body.Has(int64_t{count} * 4)) return Fail(err, ERR_CORRUPT);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t offset = body.U32();
      // Edits are read newest first: an id already mapped keeps its newer offset.
      if (!offsets_.Contains(first + i)) offsets_.Put(first + i, offset, err);
      if (*err) return;
    }
  }
}

// Widening to 64 bits keeps -1 apart from all 32-bit offsets.
int64_t PptEditChain::Offset(uint32_t persist_id) const {
  const uint32_t* offset = offsets_.Find(persist_id);
  return offset ? int64_t{*offset} : -1;
}

int64_t PptEditChain::DocumentOffset() const {
  const PptUserEdit* newest = Newest();
  if (!newest || newest->document_persist_id < 0) return -1;
  return Offset(static_cast<uint32_t>(newest->document_persist_id));
}

}  // namespace zq
