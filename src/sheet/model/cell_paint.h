// Cell formats on a device: border pens, fills and fonts, as the cell, table and header drawers
// select them. Colours are resolved through the workbook's colour table before they reach the
// device.
#pragma once

#include "sheet/model/cell_format.h"

namespace zq {

class _DC;
class _FontStyle;
class _VIEWER;

/// The width of a border line style in document units: medium styles 2 device pixels, thick and
/// double 3 (in page view 8 and 12 document units), every other style 0, the thinnest line.
int BorderWidth(_VIEWER* viewer, int style, bool page_view);
/// Prepares the device's line for a border style of width `width` (at least 1): dashes by style,
/// the double switch, and the colour. Style 0 paints nothing.
void SetBorderPalette(_DC* dc, int style, int colour, int width, int* err);
/// Selects a cell fill: its drawing fill where it has one, else its pattern in the resolved
/// colours; null, pattern 0 and unknown patterns select no fill.
void SetFillPalette(_DC* dc, _VIEWER* viewer, _X_FILL_97* fill, _IndexColor* table, int* err);
/// Fills a font style for a cell font: bold (flag or weight), italic, position, outline and
/// shadow, the colour (`automatic` for an automatic colour), the size under the workbook's
/// divisor and the face name ("Times New Roman" without one). A null font gives the defaults.
void ToFontStyle(_X_FONT* font, _FontStyle* style, _IndexColor* table, int automatic, int divisor, int* err);

}  // namespace zq
