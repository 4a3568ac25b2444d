// Parts that a handler meets inside another part (a graphic frame's chart part, say). The
// package reader reads them in its own steps while the part that named them waits, so that
// one large chart never holds the loading thread longer than any other part does.
//
// A handler calls `_7_SubParts::Start` with a reader begun on the part, and takes the drawing
// with `TakeShape` when its own element ends. Where the package reader steps sub-parts
// (`SetStepped`), the naming part pauses (`_XML_Part_Reader::Paused` answers `Reading()`) and
// the reader calls `Step` until the part is read; elsewhere `Start` reads the part whole.
#pragma once

#include "base/objects/object.h"
#include "drawing/model/draw_object.h"

namespace zq {

/// One part read in steps, which ends in a drawing.
class _7_SubPart_Reader : public _REF_CLASS {
 public:
  /// One step: `ERR_CONTINUE` while the part goes on, 0 at its end; any other status ends it.
  virtual void Progress(int* err) = 0;
  /// The drawing of a part read to its end; null, with status 0, when it made none.
  virtual Ref<_DRAW_BASE> Finish(int* err) = 0;
  virtual void Close() = 0;
};

/// The one sub-part at a time of a package reader.
class _7_SubParts {
 public:
  /// The package reader steps sub-parts in its own steps; without this they are read whole.
  void SetStepped(bool stepped) { stepped_ = stepped; }
  bool Stepped() const { return stepped_; }
  /// Takes `reader`, begun on its part. A part already being read is kept, and `reader` is
  /// dropped: a naming part waits while one is read, so this is a handler's fault.
  void Start(Ref<_7_SubPart_Reader> reader, int* err);
  bool Reading() const { return reader_ != nullptr; }
  /// One step of the part being read. A damaged part leaves no drawing; only a memory shortage
  /// is answered.
  void Step(int* err);
  /// The drawing of the last part read, handed over once.
  Ref<_DRAW_BASE> TakeShape() { return std::move(shape_); }
  void Close();

 private:
  void End(int status, int* err);

  Ref<_7_SubPart_Reader> reader_;
  Ref<_DRAW_BASE> shape_;
  bool stepped_ = false;
};

/// Reads sub-parts whole for a scope: for parts that are themselves read whole inside a step.
class ScopedWholeParts {
 public:
  explicit ScopedWholeParts(_7_SubParts* parts) : parts_(parts), stepped_(parts->Stepped()) {
    parts_->SetStepped(false);
  }
  ~ScopedWholeParts() { parts_->SetStepped(stepped_); }
  ScopedWholeParts(const ScopedWholeParts&) = delete;
  ScopedWholeParts& operator=(const ScopedWholeParts&) = delete;

 private:
  _7_SubParts* parts_;
  bool stepped_;
};

}  // namespace zq
