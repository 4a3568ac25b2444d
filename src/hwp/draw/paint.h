// Lines, borders and fills of HWP pages, tables and paragraphs on a device.
#pragma once

#include <cstdint>

#include "graphics/device/dc.h"
#include "hwp/model/doc_info.h"

namespace zq {

class _VIEWER;

/// The drawn width of a border line's width index, document units; 0 outside the table.
int32_t HwpBorderWidth(int index);

/// Sets the device up for a line of an HWP line kind and width; false for kind 0 (no line).
bool HwpSetLinePalette(_DC* dc, int kind, int32_t width, uint32_t colour);

/// A straight line from (x0, y0) to (x1, y1) in an HWP line kind, width index and colour.
void HwpDrawLine(_DC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const HwpLine& line, int* err);

/// A rectangle of page units: left, top, width, height.
struct HwpBox {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

/// The fill (when `fill`) and the four borders (when `borders`) of a rectangle; a null border
/// fill draws nothing. Brushes, gradients and pictures are stretched over the rectangle, or over
/// `span` when given: the whole of what the rectangle is a slice of; a picture comes from
/// `viewer` once decoded, and until then the rectangle is left for it.
void HwpDrawBorder(_DC* dc, _VIEWER* viewer, const HwpBorderFill* border, int32_t x, int32_t y, int32_t w,
                   int32_t h, bool fill, bool borders, int* err, const HwpBox* span = nullptr);

}  // namespace zq
