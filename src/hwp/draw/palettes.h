// Line and fill sources for HWP drawing: the device's line style for an HWP line kind, the line
// of a drawing object with its caps and arrowheads, and the fill of a shape or cell (picture,
// gradient or brush).
#pragma once

#include <cstdint>

#include "hwp/model/doc_info.h"
#include "hwp/model/section_styles.h"

namespace zq {

class _DC;
class _PATH;
class _VIEWER;

/// Sets the device's line style for line `kind` of `width` document units (1 when not positive)
/// and selects `colour` as the solid source. Kind 0 is no line: the null source.
void HwpSetLinePalette(_DC* dc, int kind, int width, uint32_t colour, int transparency, int* err);

/// The line of a drawing object: its kind, width (1/7200 inch), colour, end cap and arrowheads.
/// Answers false when the line draws nothing (kind 0).
bool HwpSetShapeLinePalette(_DC* dc, const HwpLineStyle& line, int transparency, int* err);

/// Selects the fill source of `fill`: its picture, else its gradient, else its brush; the null
/// source without any. A picture not yet decoded shows as the empty picture and is recorded as
/// undrawn on the device, so that the page is drawn again once it is there. Answers false when
/// nothing fills. Set the device's draw hint first.
bool HwpSetFillPalette(_DC* dc, _VIEWER* viewer, const HwpFill& fill, int transparency, int* err);

/// Plays the metafile picture of `fill`, when the viewer holds a recorded metafile for its id,
/// into the bounds of `path` (placed at (x, y)) under a clip of the path, to its end. Answers
/// false, drawing nothing, when the fill has no metafile picture: the caller fills as usual.
bool HwpDrawMetafileFill(_DC* dc, _VIEWER* viewer, const HwpFill& fill, _PATH* path, int x, int y,
                         int transparency, int* err);

}  // namespace zq
