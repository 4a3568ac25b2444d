// The OfficeArt record walker: reads a drawing's records held in memory in steps of about 4 KiB,
// keeps the stack of open containers and hands each atom to the shape maker, the blip store or
// the drawing-group record.
//
// Each host subclasses it: the virtuals give the host's own records (client anchor, client data,
// client text box, master shapes) and its text and picture numbering. A creation policy decides
// which containers become objects.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "drawing/records/blip_store.h"
#include "drawing/records/record_header.h"
#include "framework/viewer/styles.h"

namespace zq {

class _MS_VIEWER;
class _DRAW_BASE;
class _DRAWOBJ_Maker;
class _Stream;

/// Which shape (kind 1) and group (kind 2) containers become objects. `depth` counts the open
/// containers, the one just opened included; the maker keeps it current.
class _DRAWOBJ_NEW_ALGORITHM : public _BASE_CLASS {
 public:
  static Owned<_DRAWOBJ_NEW_ALGORITHM> New(void* app, int* err) {
    return Make<_DRAWOBJ_NEW_ALGORITHM>(app, err);
  }
  /// `kind` when the object is to be made, 0 when not.
  virtual int DrawObjectType(int kind) { return kind; }
  int depth = -1;
};

/// Word drawings: every shape, groups inside the drawing only.
class _MS_DRAWOBJ_NEW_ALGORITHM final : public _DRAWOBJ_NEW_ALGORITHM {
 public:
  static Owned<_MS_DRAWOBJ_NEW_ALGORITHM> New(void* app, int* err) {
    return Make<_MS_DRAWOBJ_NEW_ALGORITHM>(app, err);
  }
  int DrawObjectType(int kind) override { return kind == 2 && depth <= 2 ? 0 : kind; }
};

/// Sheets and charts: the drawing's own group is not an object, what lies inside it is.
class _XLS_DRAW_NEW_ALGORITHM final : public _DRAWOBJ_NEW_ALGORITHM {
 public:
  static Owned<_XLS_DRAW_NEW_ALGORITHM> New(void* app, int* err) {
    return Make<_XLS_DRAW_NEW_ALGORITHM>(app, err);
  }
  int DrawObjectType(int kind) override { return depth > 2 ? kind : 0; }
};
using _CHART_EMBED_DRAW_NEW_ALGORITHM = _XLS_DRAW_NEW_ALGORITHM;
using _XLS_FILL_STYLE_NEW_ALGORITHM = _DRAWOBJ_NEW_ALGORITHM;

/// Slides: the shape container after each group container at depth 3 describes the drawing's
/// top group and is refused; groups are objects below depth 3. A shape before any top group is
/// made, in the first drawing as in every later one.
class _PPT_PAGE_NEW_ALGORITHM final : public _DRAWOBJ_NEW_ALGORITHM {
 public:
  static Owned<_PPT_PAGE_NEW_ALGORITHM> New(void* app, int* err) {
    return Make<_PPT_PAGE_NEW_ALGORITHM>(app, err);
  }
  int DrawObjectType(int kind) override;

 private:
  bool refuse_next_shape_ = false;
};

class _DRAWOBJ_READER : public _BASE_CLASS {
 public:
  static Owned<_DRAWOBJ_READER> New(void* app, int* err);
  _DRAWOBJ_READER();
  /// Subclasses made with `Make` get this run for them.
  void Construct(int* err);
  ~_DRAWOBJ_READER() override;

  void SetDrawObjNewAlgorithm(Owned<_DRAWOBJ_NEW_ALGORITHM> policy);
  void AddRefViewer(_MS_VIEWER* viewer);
  void ReleaseViewer();
  _MS_VIEWER* Viewer() const;
  _DRAWOBJ_Maker* Maker() const { return maker_.get(); }

  /// Starts a new record stream: empties the stack and resets the maker.
  virtual void ParsingBefore(int* err);
  /// One step of the walk over `data` from `pos`: the position reached, -1 when the walk ended.
  /// Status 2 while records remain.
  int Parsing(std::span<const uint8_t> data, int pos, int* err);
  /// Walks the whole of `data` in one call with `viewer` lent to the maker: every step moves on
  /// or ends the walk, and the end of the data closes the containers still open.
  void WalkAll(_MS_VIEWER* viewer, std::span<const uint8_t> data, int* err);
  /// The same walk spread over calls, for hosts that read a large drawing in slices: `BeginWalk`
  /// once, then `WalkSlice` (one `Parsing` step each) while it returns true. `data` stays the
  /// same and alive until the walk ends.
  void BeginWalk(_MS_VIEWER* viewer, int* err);
  bool WalkSlice(std::span<const uint8_t> data, int* err);
  /// How far the walk has come in its data; -1 once it has ended.
  int WalkPosition() const { return walk_pos_; }

  int CurrentRecordType() const { return ParentRecordType(0); }
  int CurrentRecordInstance() const { return ParentRecordInstance(0); }
  int64_t CurrentRecordLen() const { return stack_.Empty() ? 0 : stack_.Last().left; }
  /// Of the container `n` levels out from the innermost; 0 when there is none.
  int ParentRecordType(int n) const;
  int ParentRecordInstance(int n) const;
  int Depth() const { return stack_.Size(); }

  // ---- Hooks of the hosts --------------------------------------------------------------------

  /// A finished top-level object, after the viewer has registered it.
  virtual void ClientAddDrawObject(_DRAW_BASE*, int* err) { *err = ERR_OK; }
  virtual int TextID(int value) { return value; }
  virtual int BlipID(int value) { return value; }
  /// Handles one record's data: the bytes consumed (0 for a container, whose children follow).
  /// Hosts take their own record types first and pass the rest on.
  virtual int64_t ParseRecordData(const _MS_RECORD& record, std::span<const uint8_t> data, int* err);
  virtual bool IsGroupRecord(const _MS_RECORD& record) {
    return record.type >= OART_DGG_CONTAINER && record.type <= OART_SOLVER_CONTAINER;
  }
  /// Whether a record claiming more than the data holds is cut to what remains (a container
  /// keeps its children, an atom ends the walk) rather than refused as damage.
  virtual bool CutsOverlongRecords() const { return true; }
  /// The host's client anchor, client data and text box of the current object; null for none.
  virtual Ref<_CLIENT_ANCHOR> ReadClientAnchor(std::span<const uint8_t>, int* err) {
    *err = ERR_OK;
    return nullptr;
  }
  virtual Ref<_CLIENT_DATA> ReadClientData(std::span<const uint8_t>, int* err) {
    *err = ERR_OK;
    return nullptr;
  }
  virtual Ref<_CLIENT_TEXTBOX> ReadClientTextbox(std::span<const uint8_t>, int* err) {
    *err = ERR_OK;
    return nullptr;
  }
  /// The master shape whose styles a placeholder inherits; null for none.
  virtual _DRAW_BASE* FindMasterDrawItem(_CLIENT_DATA*) { return nullptr; }

  /// Opens a container of `record` (hosts with containers of their own).
  void PushRecord(const _MS_RECORD& record, int64_t length, int* err);

  // ---- Pictures ------------------------------------------------------------------------------

  _DRAWOBJ_BSE* BlipStore() const { return blips_.get(); }
  /// The entry of a 0-based index; unset without a store.
  BlipInfo GetBlipStoreEntry(int index) const;
  /// Queues the picture of a blip record with the document's picture loader; the id it gets
  /// (consumed even when the record is no picture).
  int AddBlipParse(_MS_VIEWER* viewer, std::span<const uint8_t> record, std::span<const uint8_t> name,
                   int* err);
  /// Queues the picture of blip store entry `index` (1-based, as shapes name it) from the delay
  /// stream; the id it gets, 0 when the entry names no picture.
  int AddStoreBlip(_MS_VIEWER* viewer, _Stream* delay, int index, int* err);

  /// The six values of the drawing-group record (the last -1 until read).
  const int* DrawingGroup() const { return dgg_; }

 private:
  struct Open {
    int type;
    int instance;
    int64_t left;  // unread data bytes
  };
  int QueueBlip(_MS_VIEWER* viewer, std::span<const uint8_t> record, bool clamp,
                std::span<const uint8_t> name, int* err);
  void Consume(int64_t bytes, int* err);
  void PopFinished(int* err);

  Owned<_DRAWOBJ_Maker> maker_;
  Owned<_DRAWOBJ_BSE> blips_;
  Array<Open> stack_;
  int walk_pos_ = -1;  // of the walk in slices; -1 when none is under way
  size_t walk_steps_ = 0;
  int dgg_[6] = {0, 0, 0, 0, 0, -1};
};

}  // namespace zq
