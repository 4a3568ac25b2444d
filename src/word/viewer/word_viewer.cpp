/*
 * Builds the .doc viewer in stages, each run only while no earlier one has reported an error.
 */
#include "word/viewer/word_viewer.h"

namespace zq {

void _W_VIEWER::Construct(_W_SOURCE* source, int* err) {
  MSConstruct(err);
  if (!*err) WordConstruct(source, err);
  if (!*err) index_color_ = _WIndexColor::New(app(), err);
}

void _W_VIEWER::destruct() {
  WWordViewer<_MS_VIEWER>::destruct();
  index_color_.reset();
}

}  // namespace zq
