// `_W_VIEWER`: the viewer of .doc documents, an Office viewer with the Word side of
// `WWordViewer`. The .doc reader fills its document; what is its own is the colour table of .doc
// colour indexes and the rotated-shape rule of the binary drawing records.
#pragma once

#include "drawing/viewer/ms_viewer.h"
#include "graphics/colour/index_color.h"
#include "word/viewer/word_viewer_base.h"

namespace zq {

class _W_VIEWER final : public WWordViewer<_MS_VIEWER> {
 public:
  /// A .doc viewer over a new document whose reader is `source` (borrowed; it outlives the
  /// viewer). Null with status 4 when memory fails.
  static Ref<_W_VIEWER> New(void* app, _W_SOURCE* source, int* err) {
    return Make<_W_VIEWER>(app, err, source);
  }
  void Construct(_W_SOURCE* source, int* err);
  void destruct() override;

  int ViewerType() override { return VIEWER_TYPE_DOC; }
  bool RotatedShapeToggle() override { return true; }
  /// The document's colour table, which page drawings copy onto their device.
  _IndexColor* getIndexColor() override { return index_color_.get(); }

 private:
  Ref<_WIndexColor> index_color_;
};

}  // namespace zq
