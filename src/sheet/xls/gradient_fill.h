// Gradient fills of cell formats (the gradient property of an XF extension), and the angle
// table that both workbook formats use for linear cell gradients.
#pragma once

#include "base/io/byte_cursor.h"
#include "drawing/style/fill_style.h"

namespace zq {

/// The drawing angle (tenths of a degree) of a linear cell gradient of `degrees`, which the
/// format measures the other way round and from another origin; snapped to eighths.
int CellGradientAngle(double degrees);

/// A cell colour of an extended-colour type and value: 0 automatic, 1 a palette index (top
/// byte 8), 2 the value's 0x00BBGGRR, 4 none; 0 for any other type.
int ExtendedCellColor(int type, uint32_t value);

/// A gradient property's data: type, angle, fill-to edges, then its stops. Null with status 0
/// when a stop names a theme colour (the cell keeps its pattern fill); ERR_CORRUPT when the
/// data is shorter than its stops.
Ref<_SHADE_FILL_STYLE> ReadCellGradient(void* app, ByteCursor data, int* err);

}  // namespace zq
