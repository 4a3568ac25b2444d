// The unit and line-height rules that layout and drawing share.
#pragma once

#include <cstdint>

#include "graphics/font/char_width.h"
#include "hwp/model/doc_info.h"

namespace zq {

/// HWP units (1/7200 inch) per document unit (1/600 inch).
constexpr int kHwpUnitsPerDocUnit = 12;

/// An HWP length in document units; 64-bit inside, so no stored value can overflow.
constexpr int32_t HwpToDoc(int64_t hwp) { return static_cast<int32_t>(hwp / kHwpUnitsPerDocUnit); }

/// A tagged length of the paragraph shape. Bit 0 clear: the rest is twice the HWP length;
/// bit 0 set: the rest is in points x 100 / 41.
constexpr int32_t HUnitToViewunit(int32_t value) {
  const int32_t v = value >> 1;
  if (value & 1) return static_cast<int32_t>(int64_t{v} * 41 / 100);
  return v / kHwpUnitsPerDocUnit;
}

/// No character is laid out larger than this (4096 points), whatever size its shape states.
constexpr int32_t kHwpCharSizeLimit = 4096 * 600 / 72;

/// No line is taller than this (100 inches), whatever spacing a paragraph shape states: far beyond
/// any real page, and low enough that the lines of a paragraph add up in 32 bits.
constexpr int32_t kHwpLineHeightLimit = 60000;

/// The height of a line whose tallest text is `height` and whose character size is `size`, by
/// the paragraph shape's spacing, rounded up to the line grid `grid` when it is 1 or more, and
/// held within `kHwpLineHeightLimit` either way.
int32_t HwpLineHeight(const HwpParaShape* shape, int32_t height, int32_t size, int32_t grid);

/// The baseline of a line: mid-line for shapes that centre their text vertically.
int32_t HwpLineBaseLine(const HwpParaShape* shape, int32_t baseline, int32_t size);

/// The character-width type text of `direction` (of a section or a paragraph list) is laid out
/// and drawn with: 1 vertical with Latin turned sideways (8), 2 vertical with every character
/// upright (9), anything else horizontal (1).
constexpr int HwpWidthType(int direction) {
  return direction == 1 ? CHAR_WIDTH_HWP_VERT : direction == 2 ? CHAR_WIDTH_HWP_VERT_ENG : CHAR_WIDTH_HORZ;
}
/// Whether text of a width type runs down the page in lines stacked from right to left. Asked of
/// the type itself: the policies' own vertical test is false for type 8.
constexpr bool HwpIsVerticalType(int type) {
  return type == CHAR_WIDTH_HWP_VERT || type == CHAR_WIDTH_HWP_VERT_ENG;
}

/// Superscripts: their size in percent of the text's, and how far they rise in thousandths of its
/// size.
constexpr int kHwpScriptPercent = 65, kHwpScriptRise = 450;

/// Paragraph alignments (bits 2-4 of the shape's properties). Divide widens the spaces like
/// justify, on the last line too; any value without a name justifies.
enum HwpAlign {
  kAlignJustify = 0,
  kAlignLeft = 1,
  kAlignRight = 2,
  kAlignCentre = 3,
  kAlignDistribute = 4,
  kAlignDivide = 5
};
inline int HwpAlignment(const HwpParaShape* shape) {
  return shape ? static_cast<int>((shape->properties >> 2) & 7) : 0;
}

}  // namespace zq
