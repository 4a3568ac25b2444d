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

int _7_W_VIEWER::IndexColor(int index) {
  // Black, red, yellow, green, magenta, blue, cyan, white, then their dark kin and two greys.
  static constexpr int kHighlight[16] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000,
                                         0xFFFF00, 0xFFFFFF, 0x000080, 0x008080, 0x008000, 0x800080,
                                         0x800000, 0x808000, 0x808080, 0xC0C0C0};
  return index >= 1 && index <= 16 ? kHighlight[index - 1] : -1;
}

void _7_W_VIEWER::destruct() {
  // The readers' state points into the document: it goes first.
  context_.reset();
  objects_.reset();
  colours_.reset();
  WWordViewer<_7_VIEWER>::destruct();
}

}  // namespace zq
