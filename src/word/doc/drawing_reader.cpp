/*
 * Steps through the drawing group of the table stream and loads the tables that tie shapes and
 * text boxes to character positions. ReadingBefore sets the range, then repeated calls of Reading
 * alternate between taking a container's header and parsing its records, with position and state
 * kept in the object between calls. The two table readers run one cursor over the positions and a
 * second over the records behind them, and fill the hash maps that the lookups search.
 */
#include "word/doc/drawing_reader.h"

#include "base/io/byte_cursor.h"
#include "drawing/model/draw_object.h"
#include "drawing/viewer/ms_viewer.h"

namespace zq {

void _W_DggInfo::Construct(int* err) {
  walker_ = _DRAWOBJ_READER::New(app(), err);
  if (*err) return;
  Owned<_MS_DRAWOBJ_NEW_ALGORITHM> policy = _MS_DRAWOBJ_NEW_ALGORITHM::New(app(), err);
  if (*err) return;
  walker_->SetDrawObjNewAlgorithm(std::move(policy));
}

void _W_DggInfo::ReadingBefore(uint32_t fc, uint32_t lcb) {
  pos_ = fc;
  left_ = lcb;
  state_ = 0;
}

void _W_DggInfo::Reading(std::span<const uint8_t> table, _MS_VIEWER* viewer, int* err) {
  *err = ERR_OK;
  // The group never reaches past the stream, whatever its length says.
  if (pos_ > static_cast<int64_t>(table.size())) left_ = 0;
  // With pos_ 100, left_ 50 and a table of 120 bytes, left_ becomes 20.
  left_ =
      std::min<int64_t>(left_, static_cast<int64_t>(table.size()) - std::min<int64_t>(pos_, table.size()));
  switch (state_) {
    case 0: {
      // Too few bytes for a record header end the walk with ERR_OK.
      if (left_ <= 7) return;
      ByteCursor in(table.subspan(static_cast<size_t>(pos_), 8));
      in.Skip(4);
      // The sum is made in 64 bits, since a length near 2^32 would wrap and pass the test below.
      const int64_t size = int64_t{in.U32()} + 8;
      if (size > left_) return Fail(err, ERR_CORRUPT);
      container_start_ = pos_;
      container_size_ = size;
      walker_->ParsingBefore(err);
      if (*err) return;
      resume_ = 0;
      // Each drawing after the group is preceded by a one-byte label.
      pos_ += size + 1;
      // A container that fills the group leaves -1 here, which the next call takes as the end.
      left_ -= size + 1;
      state_ = 1;
      return Fail(err, ERR_CONTINUE);
    }
    case 1: {
      std::span<const uint8_t> container =
          table.subspan(static_cast<size_t>(container_start_), static_cast<size_t>(container_size_));
      walker_->AddRefViewer(viewer);
      const int next = walker_->Parsing(container, resume_, err);
      walker_->ReleaseViewer();
      if (*err == ERR_CONTINUE && next >= 0) {
        resume_ = next;
        return;
      }
      state_ = 0;
      // A finished container still answers ERR_CONTINUE, as another may follow; the next call's
      // header test decides. Other errors pass through.
      if (*err == ERR_CONTINUE) *err = ERR_OK;
      if (!*err) *err = ERR_CONTINUE;
      return;
    }
    default:
      return Fail(err, ERR_FAILED);
  }
}

Owned<_W_EMBED_DRAW_READER> _W_EMBED_DRAW_READER::New(void* app, int* err) {
  Owned<_W_EMBED_DRAW_READER> reader = Make<_W_EMBED_DRAW_READER>(app, err);
  if (*err) return nullptr;
  Owned<_MS_DRAWOBJ_NEW_ALGORITHM> policy = _MS_DRAWOBJ_NEW_ALGORITHM::New(app, err);
  if (*err) return nullptr;
  reader->SetDrawObjNewAlgorithm(std::move(policy));
  return reader;
}

void _W_EMBED_DRAW_READER::ClientAddDrawObject(_DRAW_BASE* shape, int* err) {
  *err = ERR_OK;
  if (shape) shape_ = Ref<_DRAW_BASE>(shape);
}

void WFspaTable::Read(void* app, std::span<const uint8_t> plc, int first_cp, int length, bool header,
                      int* err) {
  *err = ERR_OK;
  constexpr int kFspaSize = 26;
  // n records need n + 1 positions: 64 bytes give n = 2, with the records starting at byte 12.
  const int n = plc.size() >= 4 ? static_cast<int>((plc.size() - 4) / (4 + kFspaSize)) : 0;
  ByteCursor cps(plc);
  ByteCursor records(plc.subspan(std::min(plc.size(), size_t{4} * (n + 1))));
  for (int i = 0; i < n && !*err; ++i) {
    const int32_t cp = cps.I32();
    Ref<_W_FSPA> fspa = _W_FSPA::New(app, err);
    if (*err) return;
    fspa->spid = records.I32();
    fspa->xaLeft = records.I32();
    fspa->yaTop = records.I32();
    fspa->xaRight = records.I32();
    fspa->yaBottom = records.I32();
    const uint16_t flags = records.U16();
    records.Skip(4);  // cTxbx
    fspa->fHdr = header ? 1 : (flags & 1);
    // Flags of 0x4062 give bx 1, by 0, wr 3 and fBelowText 1.
    fspa->bx = (flags >> 1) & 3;
    fspa->by = (flags >> 3) & 3;
    fspa->wr = (flags >> 5) & 0xF;
    fspa->wrk = (flags >> 9) & 0xF;
    fspa->fRcaSimple = (flags >> 13) & 1;
    fspa->fBelowText = (flags >> 14) & 1;
    fspa->fAnchorLock = (flags >> 15) & 1;
    // Tested only after the whole record is read, so that a dropped anchor leaves both cursors in
    // step.
    if (cp < 0 || cp >= length) continue;
    if (!cp_of_shape_.Find(fspa->spid)) cp_of_shape_.Put(fspa->spid, cp + first_cp, err);
    if (!*err) by_cp_.Put(cp + first_cp, std::move(fspa), err);
  }
}

void WTextBoxTable::Read(std::span<const uint8_t> plc, int* err) {
  *err = ERR_OK;
  constexpr int kFtxbxsSize = 22;
  const int n = plc.size() >= 4 ? static_cast<int>((plc.size() - 4) / (4 + kFtxbxsSize)) : 0;
  ByteCursor cps(plc);
  ByteCursor records(plc.subspan(std::min(plc.size(), size_t{4} * (n + 1))));
  // Neighbouring ranges share a bound: positions 0, 10, 25 give [0, 10) and [10, 25), so start
  // moves on even past a skipped entry.
  int32_t start = cps.I32();
  for (int i = 0; i < n && !*err; ++i) {
    const int32_t end = cps.I32();
    records.Skip(8);
    const int16_t reusable = records.I16();
    records.Skip(4);
    const int32_t shape_id = records.I32();
    records.Skip(4);
    if (!reusable && start >= 0 && end > start) by_shape_.Put(shape_id, Range{start, end}, err);
    start = end;
  }
}

}  // namespace zq
