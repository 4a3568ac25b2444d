/*
 * Builds the viewer in order of need, the context over the new document and the drawing readers
 * over that context; a failed step skips the later ones, and their members stay empty.
 */
#include "docx/viewer/docx_viewer.h"

namespace zq {

void _7_W_VIEWER::Construct(_W_SOURCE* source, int* err) {
  Construct_2007(err);
  if (!*err) WordConstruct(source, err);
  if (!*err) WordView()->SetGridRoundNear(true);
  if (!*err) context_ = _7_W_CONTEXT::New(app(), this, Document(), err);
  if (!*err) objects_ = _7_W_OBJECTS::New(app(), this, context_.get(), err);
  if (!*err) context_->SetObjectReaders(objects_.get());
  if (!*err) colours_ = _W7IndexColor::New(app(), this, err);
}

void _7_W_VIEWER::destruct() {
  // The readers' state points into the document: it goes first.
  context_.reset();
  objects_.reset();
  colours_.reset();
  WWordViewer<_7_VIEWER>::destruct();
}

}  // namespace zq
