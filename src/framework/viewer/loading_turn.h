// The steps of a loading turn that follow layout, for families whose viewer has no more to do.
#pragma once

#include "framework/viewer/viewer.h"

namespace zq {

/// A search step, then a drawing step. A failing search ends the turn with its status; the
/// result flags of search ride along with the drawing's status.
void FindThenDraw(_VIEWER* viewer, int* err);

}  // namespace zq
