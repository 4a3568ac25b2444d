// `_7_W_VIEWER`: the viewer of .docx documents. It is an Open XML viewer (relationships,
// pictures, theme) with the Word side of `WWordViewer`, the same document, layout, drawing and
// search as the .doc viewer, and adds the state that the part readers share while they fill the
// document.
#pragma once

#include "base/objects/object.h"
#include "docx/objects/object_readers.h"
#include "docx/read/context.h"
#include "graphics/colour/index_color.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "word/viewer/word_viewer_base.h"

namespace zq {

class _7_W_VIEWER final : public WWordViewer<_7_VIEWER> {
 public:
  /// A viewer over a new document whose source is `source` (the reader, which outlives it).
  static Ref<_7_W_VIEWER> New(void* app, _W_SOURCE* source, int* err) {
    return Make<_7_W_VIEWER>(app, err, source);
  }
  void Construct(_W_SOURCE* source, int* err);
  void destruct() override;

  int ViewerType() override { return VIEWER_TYPE_DOCX; }
  int CellTextLineScale() override { return 120; }
  _7_W_CONTEXT* Context() const { return context_.get(); }
  /// Shapes made by the shared readers (charts, diagrams) are numbered with the document's own.
  int NextShapeID() override { return context_ ? context_->NextShapeID() : -1; }
  /// The shape that a text box's story continues in, by the name the box gives it; -1 when no
  /// shape read so far has that name.
  int NextShapeId(_STRING* name) override {
    const int id = objects_ ? objects_->ShapeIdOf(name) : 0;
    return id > 0 ? id : -1;
  }
  /// Their text bodies become Word paragraphs.
  Ref<_7_TextBody_Hcy> NewTextBodyHandler(int* err) override {
    *err = ERR_OK;
    return objects_ ? objects_->NewTextBody(err) : nullptr;
  }
  /// The readers of drawings, with the pictures and text boxes they have read.
  _7_W_OBJECTS* DrawingReaders() const { return objects_.get(); }

  /// The colours installed on the device: plain colours as they are, automatic text black.
  _IndexColor* getIndexColor() override { return colours_.get(); }

 private:
  Owned<_7_W_CONTEXT> context_;
  Owned<_7_W_OBJECTS> objects_;
  Ref<_W7IndexColor> colours_;
};

}  // namespace zq
