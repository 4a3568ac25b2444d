// How layout measures text: the viewer's font engine in the size and weight of a character shape,
// or, without an engine, a fixed metric (full width for Hangul and CJK, half for the rest). A word
// space is always half the character size. Face,
// width ratio and letter spacing of the shape are not used; text is drawn at 90 % of its size.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "graphics/font/char_width.h"
#include "hwp/model/doc_info.h"

namespace zq {

class _VIEWER;
class _FontStyle;

/// Line metrics of a character shape, document units.
struct HwpFontMetric {
  int32_t size = 0;    // the character height
  int32_t ascent = 0;  // top to baseline: the font's, once one measures the shape
  int32_t drawn = 0;   // the size given to the font (scripts are shrunk by the font engine)
};

/// The width of a word space in `shape` (null: the default shape): half its size.
float HwpSpaceWidth(const HwpCharShape* shape);

class HwpMeasure {
 public:
  /// Drawn size in percent of the shape's size: the base size (1/7200 inch) is read as
  /// 1/8000 inch and turned into document units (1/600 inch).
  static constexpr int kDrawnPercent = 90;
  static constexpr int64_t kDrawnUnitsPerInch = 600;
  static constexpr int64_t kDrawnBasePerInch = 8000;

  /// The metric of a shape (null: the default 10-point shape).
  static HwpFontMetric MetricOf(const HwpCharShape* shape);
  /// Fills `style` with what the drawers and layout select for `shape`.
  static void FillStyle(const HwpCharShape* shape, _FontStyle* style);

  void Bind(_VIEWER* viewer, const _HWP_DocInfo* info, int* err);
  /// The character-width type text is measured with from the next `Select` on: 1 horizontal,
  /// 8 or 9 vertical, where characters advance down the line and the ascent is the height.
  void SetWidthType(int type) { type_ = type; }
  int WidthType() const { return type_; }
  /// Selects a character shape by index (-1 or unknown: the default).
  HwpFontMetric Select(int32_t shape, int* err);
  /// Advances of `text[start, start + count)` in the selected shape, into `out`; a space is half
  /// the shape's size.
  void Advances(const uint16_t* text, int start, int count, float* out);
  /// The advance of one character in the selected shape.
  float Advance(uint16_t ch);

 private:
  void Measured(const uint16_t* text, int start, int count, float* out);
  float Fallback(uint16_t ch) const;

  /// Whether `ch` turns sideways in vertical text of the current type.
  bool Turned(uint16_t ch) const;

  _VIEWER* viewer_ = nullptr;  // borrowed
  int type_ = CHAR_WIDTH_HORZ;
  const _CHAR_WIDTH_ALGORISM* policy_ = nullptr;  // the viewer's, of `type_`
  const _HWP_DocInfo* info_ = nullptr;
  Owned<_FontStyle> style_;
  HwpFontMetric metric_;
  bool engine_ = false;
};

}  // namespace zq
