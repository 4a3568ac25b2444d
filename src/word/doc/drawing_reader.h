// The shapes of a .doc file: the drawing group in the table stream (the blip store, then one
// drawing for the main text and one for the headers), walked one container at a time into the
// viewer's objects; the shape anchors and text-box tables that tie shapes to the text.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "drawing/records/drawobj_reader.h"
#include "word/model/anchors_notes.h"

namespace zq {

class _MS_VIEWER;
class _DRAW_BASE;

/// Walks the drawing group: each step reads one container's worth of records, at most about
/// 4 KiB of them.
class _W_DggInfo final : public _BASE_CLASS {
 public:
  static Owned<_W_DggInfo> New(void* app, int* err) { return Make<_W_DggInfo>(app, err); }
  void Construct(int* err);

  /// Where the drawing group lies in the table stream.
  void ReadingBefore(uint32_t fc, uint32_t lcb);
  /// One step: status 2 while records remain, 0 once the group is read, 256 for a container
  /// longer than the bytes left.
  void Reading(std::span<const uint8_t> table, _MS_VIEWER* viewer, int* err);
  /// The blip store entry with a 0-based index; unset when there is none.
  BlipInfo GetBlipStoreEntry(int index) const {
    return walker_ ? walker_->GetBlipStoreEntry(index) : BlipInfo{};
  }

 private:
  Owned<_DRAWOBJ_READER> walker_;
  int64_t pos_ = 0;
  int64_t left_ = 0;
  int64_t container_start_ = 0, container_size_ = 0;
  int resume_ = 0;
  int state_ = 0;
};

/// Walks one inline shape container and keeps the last shape it made.
class _W_EMBED_DRAW_READER final : public _DRAWOBJ_READER {
 public:
  static Owned<_W_EMBED_DRAW_READER> New(void* app, int* err);
  void ClientAddDrawObject(_DRAW_BASE* shape, int* err) override;
  /// The last shape made; the caller takes it.
  Ref<_DRAW_BASE> TakeShape() { return std::move(shape_); }

 private:
  Ref<_DRAW_BASE> shape_;
};

/// The shape anchors of one story by CP (absolute).
class WFspaTable {
 public:
  void SetApp(void* app) {
    by_cp_.SetApp(app);
    cp_of_shape_.SetApp(app);
  }
  /// Reads a PLC of 26-byte anchor records whose CPs count from `first_cp`; anchors at or past
  /// `length` lie outside their story and are dropped.
  void Read(void* app, std::span<const uint8_t> plc, int first_cp, int length, bool header, int* err);
  _W_FSPA* Find(int cp) {
    Ref<_W_FSPA>* fspa = by_cp_.Find(cp);
    return fspa ? fspa->get() : nullptr;
  }
  /// The anchor of a shape by its id (the first one when a damaged file anchors it twice).
  _W_FSPA* FindShape(int shape_id) {
    const int32_t* cp = cp_of_shape_.Find(shape_id);
    return cp ? Find(*cp) : nullptr;
  }
  int Count() const { return by_cp_.Size(); }

 private:
  HashMap<int32_t, Ref<_W_FSPA>> by_cp_;
  HashMap<int32_t, int32_t> cp_of_shape_;
};

/// Text-box ranges by shape id: the range [start, end) of the story, CPs relative to it.
class WTextBoxTable {
 public:
  struct Range {
    int32_t start = 0, end = 0;
  };
  void SetApp(void* app) { by_shape_.SetApp(app); }
  /// Reads a PLC of 22-byte text-box records; reused entries name no shape and are skipped.
  void Read(std::span<const uint8_t> plc, int* err);
  const Range* Find(int shape_id) { return by_shape_.Find(shape_id); }

 private:
  HashMap<int32_t, Range> by_shape_;
};

}  // namespace zq
