#include "docx/viewer/docx_viewer.h"

namespace zq {

void _7_W_VIEWER::Construct(_W_SOURCE* source, int* err) {
  WordConstruct(source, err);
  if (!*err) context_ = _7_W_CONTEXT::New(app(), this, Document(), err);
}

void _7_W_VIEWER::destruct() {
  // The readers' state points into the document: it goes first.
  context_.reset();
  _W_VIEWER::destruct();
}

}  // namespace zq
