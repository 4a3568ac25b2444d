// Reads the drawing object of a 5.0 drawing control.
#pragma once

#include "hwp/model/drawing.h"
#include "hwp/read/v5/paragraph_reader.h"

namespace zq {

/// Reads the shape-component record that follows a drawing control's header, and everything
/// nested in it; null with status 0 when the control has none. A component whose id does not
/// match its record, or counts beyond their record, is `ERR_CORRUPT`.
Ref<_HWP_DRAWING_ITEM> ReadHwpDrawing(const HwpBodyContext& ctx, int depth, int* err);

}  // namespace zq
