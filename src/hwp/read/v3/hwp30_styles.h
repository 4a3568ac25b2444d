// The shapes of HWP 2.0, 2.1 and 3.0 bodies: character and paragraph shapes, tab stops, the
// indexed colours and border kinds, and the gradient and picture parts of drawing fills, all read
// into the tables that 5.0 files fill from their document information.
#pragma once

#include <cstdint>

#include "base/io/byte_cursor.h"
#include "hwp/model/doc_info.h"
#include "hwp/read/v3/hwp30_input.h"

namespace zq {

constexpr int kHwp30ParaShapeBytes = 187;
constexpr int kHwp30ShadeBytes = 28;
constexpr int kHwp30PictureFillBytes = 278;

/// The colour of a colour index: black, blue, green, cyan, red, magenta, yellow, white; 8 grey.
uint32_t Hwp30IndexColor(int index);
/// The colour of a colour index shaded to `percent` (0 is white).
uint32_t Hwp30ShadeColor(int index, int percent);
/// The line kind and width code of a border kind.
HwpLine Hwp30BorderLine(int kind);

/// A character shape of the version's size.
void ReadHwp30CharShape(ByteCursor c, const Hwp30Version& version, HwpCharShape* shape);
/// Reads a character shape from the body and interns it; answers its table index.
int ReadHwp30CharShape(const Hwp30Context& ctx, int* err);
/// Reads a paragraph shape from the body (with its tab stops and border) and appends it to the
/// table; answers its index.
int ReadHwp30ParaShape(const Hwp30Context& ctx, int* err);
/// The alignment property value of a stored alignment code.
int Hwp30Alignment(int code);

/// A gradient block: left without colours when either end colour says "none".
void ReadHwp30Shade(ByteCursor c, HwpFill* fill);
/// A picture-fill block: an embedded picture gets the id of its name.
void ReadHwp30PictureFill(const Hwp30Context& ctx, ByteCursor c, bool extra, HwpFill* fill, int* err);

}  // namespace zq
