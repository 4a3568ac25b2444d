/*
 * Steps through a drawing's records, tracking which containers are open and how many bytes each
 * has left. BeginWalk lends the viewer and resets the state, and WalkSlice repeats Parsing until
 * the data ends. Parsing reads a header, charges its bytes to the open containers, lets
 * ParseRecordData act on the record and pops what is used up. Changes of depth go to the maker,
 * which finishes objects on them, so the depth must be reported before an object is created and
 * before the viewer is released.
 */
#include "drawing/records/drawobj_reader.h"

#include <algorithm>
#include <cstdint>

#include "drawing/records/shape_maker.h"
#include "drawing/viewer/ms_viewer.h"

namespace zq {
namespace {

// A step takes whole records, so one long atom can carry it past this many bytes.
constexpr int kStepBudget = 4096;

}  // namespace

// Keeps state between calls, so ask just once per container: a group at depth 3 is refused and
// sets the flag, and the next shape asked about clears it and is refused too. For a group at depth
// 3 holding shapes A and B, the answers are 0, 0 for A and 1 for B.
int _PPT_PAGE_NEW_ALGORITHM::DrawObjectType(int kind) {
  if (kind == 2) {
    if (depth == 3) {
      refuse_next_shape_ = true;
      return 0;
    }
    return depth > 3 ? kind : 0;
  }
  if (refuse_next_shape_) {
    refuse_next_shape_ = false;
    return 0;
  }
  return kind;
}

void _DRAWOBJ_READER::Construct(int* err) {
  stack_.SetApp(app());
  maker_ = _DRAWOBJ_Maker::New(app(), this, err);
}

_DRAWOBJ_READER::_DRAWOBJ_READER() = default;
_DRAWOBJ_READER::~_DRAWOBJ_READER() = default;

Owned<_DRAWOBJ_READER> _DRAWOBJ_READER::New(void* app, int* err) { return Make<_DRAWOBJ_READER>(app, err); }

void _DRAWOBJ_READER::SetDrawObjNewAlgorithm(Owned<_DRAWOBJ_NEW_ALGORITHM> policy) {
  maker_->SetDrawObjNewAlgorithm(std::move(policy));
}

void _DRAWOBJ_READER::AddRefViewer(_MS_VIEWER* viewer) { maker_->AddRefViewer(viewer); }
void _DRAWOBJ_READER::ReleaseViewer() { maker_->ReleaseViewer(); }
_MS_VIEWER* _DRAWOBJ_READER::Viewer() const { return maker_->Viewer(); }

void _DRAWOBJ_READER::ParsingBefore(int* err) {
  *err = ERR_OK;
  stack_.Clear();
  maker_->BeforeMaker();
}

// `n` counts outwards: with 3 open containers, n = 0 reads index 2 and n = 2 reads index 0.
// Testing `n` keeps a negative one from indexing past the end.
int _DRAWOBJ_READER::ParentRecordType(int n) const {
  const int i = stack_.Size() - 1 - n;
  return n >= 0 && i >= 0 ? stack_[i].type : 0;
}

int _DRAWOBJ_READER::ParentRecordInstance(int n) const {
  const int i = stack_.Size() - 1 - n;
  return n >= 0 && i >= 0 ? stack_[i].instance : 0;
}

BlipInfo _DRAWOBJ_READER::GetBlipStoreEntry(int index) const {
  return blips_ ? blips_->Entry(index) : BlipInfo();
}

// The depth goes out after the push, so the maker already counts the new container when CreateItem
// or CreateGrpItem runs.
void _DRAWOBJ_READER::PushRecord(const _MS_RECORD& record, int64_t length, int* err) {
  *err = ERR_OK;
  stack_.Add(Open{record.type, record.instance, length}, err);
  if (*err) return;
  maker_->SetRecordDepth(stack_.Size(), err);
}

// A record lies inside all the open containers, so its bytes come off each count. With 100 left,
// an atom with 20 data bytes leaves 92 after its header and 72 after its data.
void _DRAWOBJ_READER::Consume(int64_t bytes, int* err) {
  for (Open& open : stack_) {
    open.left -= bytes;
    if (open.left < 0) return Fail(err, ERR_CORRUPT);  // a child runs past its container
  }
}

// One record can end several nested containers, and the maker hears only the final depth. An empty
// container is popped in the same round that pushed it.
void _DRAWOBJ_READER::PopFinished(int* err) {
  *err = ERR_OK;
  const int before = stack_.Size();
  while (!stack_.Empty() && stack_.Last().left == 0) stack_.RemoveAt(stack_.Size() - 1);
  // Closing a shape hands it to the host: what the maker or the host reports ends the walk.
  if (stack_.Size() != before) maker_->SetRecordDepth(stack_.Size(), err);
}

void _DRAWOBJ_READER::WalkAll(_MS_VIEWER* viewer, std::span<const uint8_t> data, int* err) {
  BeginWalk(viewer, err);
  while (!*err && WalkSlice(data, err)) {
  }
}

void _DRAWOBJ_READER::BeginWalk(_MS_VIEWER* viewer, int* err) {
  AddRefViewer(viewer);
  ParsingBefore(err);
  walk_pos_ = 0;
  walk_steps_ = 0;
  if (!*err) return;
  // A failed start marks the walk as ended. A later WalkSlice then returns false with status OK,
  // so the caller must look at the status of this call first.
  walk_pos_ = -1;
  ReleaseViewer();
}

bool _DRAWOBJ_READER::WalkSlice(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (walk_pos_ < 0) return false;
  // Every step moves on or ends the walk, and the data's size bounds the steps.
  if (walk_pos_ < static_cast<int>(data.size()) && walk_steps_++ <= data.size()) {
    walk_pos_ = Parsing(data, walk_pos_, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;
    if (!*err && walk_pos_ >= 0 && walk_pos_ < static_cast<int>(data.size())) return true;
  }
  // The end of the data closes the containers still open.
  if (!*err) maker_->SetRecordDepth(0, err);
  walk_pos_ = -1;
  // The viewer goes last, since closing the open objects above still registers them with it.
  ReleaseViewer();
  return false;
}

int _DRAWOBJ_READER::Parsing(std::span<const uint8_t> data, int pos, int* err) {
  *err = ERR_OK;
  // Positions are ints: a drawing is never near 2 GiB, and one that claims to be is refused.
  if (pos < 0 || static_cast<size_t>(pos) > data.size() || data.size() > INT32_MAX) return -1;
  const size_t end = data.size();
  int64_t budget = std::min<int64_t>(static_cast<int64_t>(end - pos), kStepBudget);
  while (true) {
    const uint64_t remaining = end - static_cast<size_t>(pos);
    // A tail too short for a header ends the walk without an error.
    if (remaining < kRecordHeaderSize) return -1;
    ByteCursor in(data.subspan(static_cast<size_t>(pos), kRecordHeaderSize));
    _MS_RECORD record;
    record.Read(in);
    // The length is a signed 32-bit field: a negative one is damage, not a long record.
    if (record.length > static_cast<uint32_t>(INT32_MAX)) return Fail(err, ERR_CORRUPT, -1);
    uint64_t length = record.length;
    if (length + kRecordHeaderSize > remaining) {
      if (!CutsOverlongRecords()) return Fail(err, ERR_CORRUPT, -1);
      // A cut container still holds its children; a cut atom ends the drawing.
      if (remaining < 16 || !IsGroupRecord(record)) return -1;
      // With 100 bytes remaining, a container that claims 500 is cut to 92.
      length = remaining - kRecordHeaderSize;
      record.length = static_cast<uint32_t>(length);
    }
    // The header is charged before the record can push itself, so a container's own count covers
    // its children only.
    Consume(kRecordHeaderSize, err);
    if (*err) return -1;
    const std::span<const uint8_t> body = data.subspan(static_cast<size_t>(pos) + kRecordHeaderSize, length);
    // The clamp keeps a host's override from moving the walk backwards or past the record. A
    // container returns 0, so the next round reads its first child.
    const int64_t consumed =
        std::clamp<int64_t>(ParseRecordData(record, body, err), 0, static_cast<int64_t>(length));
    if (*err) return -1;
    Consume(consumed, err);
    if (*err) return -1;
    PopFinished(err);
    if (*err) return -1;
    pos += static_cast<int>(kRecordHeaderSize + consumed);
    budget -= kRecordHeaderSize + consumed;
    if (budget <= 7) {
      *err = static_cast<size_t>(pos) < end ? ERR_CONTINUE : ERR_OK;
      return pos;
    }
  }
}

int64_t _DRAWOBJ_READER::ParseRecordData(const _MS_RECORD& record, std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  const int64_t length = static_cast<int64_t>(data.size());
  const int inside = CurrentRecordType();
  switch (record.type) {
    case OART_DGG_CONTAINER:
    case OART_DG_CONTAINER:
    case OART_SOLVER_CONTAINER:
      PushRecord(record, length, err);
      return 0;
    case OART_BSTORE_CONTAINER:
      PushRecord(record, length, err);
      // A further store container replaces the earlier store. ParsingBefore leaves the store
      // alone, so it also serves the streams walked later.
      if (!*err) blips_ = _DRAWOBJ_BSE::New(app(), record.instance, err);
      return 0;
    case OART_SPGR_CONTAINER:
      PushRecord(record, length, err);
      if (!*err) maker_->CreateGrpItem(err);
      return 0;
    case OART_SP_CONTAINER:
      PushRecord(record, length, err);
      if (!*err) maker_->CreateItem(err);
      return 0;
    case OART_DGG: {
      if (length < 24) return Fail(err, ERR_CORRUPT, length);
      ByteCursor in(data);
      for (int& value : dgg_) value = in.I32();
      return length;
    }
    case OART_BSE:
      if (!blips_) return Fail(err, ERR_CORRUPT, length);
      blips_->SetBlipStoreEntry(-1, data, err);
      return length;
    case OART_SPGR:
      maker_->SetRectBounds(data, err);
      return length;
    case OART_SP:
      maker_->SetShapePrty(record.instance, data, err);
      return length;
    case OART_OPT:
      // Property tables count only directly inside a shape container; one found elsewhere, such as
      // in the drawing-group container, is skipped whole.
      if (inside == OART_SP_CONTAINER) maker_->OPTParse(record.instance, data, OPT_PRIMARY, err);
      return length;
    case OART_SECONDARY_OPT:
      if (inside == OART_SP_CONTAINER) maker_->OPTParse(record.instance, data, OPT_SECONDARY, err);
      return length;
    case OART_TERTIARY_OPT:
      if (inside == OART_SP_CONTAINER) maker_->OPTParse(record.instance, data, OPT_TERTIARY, err);
      return length;
    case OART_CLIENT_TEXTBOX:
      maker_->SetClientTextbox(data, err);
      return length;
    case OART_ANCHOR:
      maker_->SetAnchor(data, err);
      return length;
    case OART_CHILD_ANCHOR:
      maker_->SetChildAnchor(data, err);
      return length;
    case OART_CLIENT_ANCHOR:
      maker_->SetClientAnchor(data, err);
      return length;
    case OART_CLIENT_DATA:
      maker_->SetClientData(data, err);
      return length;
    default:
      return length;  // rules and unknown records are skipped
  }
}

}  // namespace zq
