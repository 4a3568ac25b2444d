// The small records that Word property records refer to by 1-based index into the document's
// tables: borders, shading, cell descriptors and diagonal cell borders. Index 0 means none.
#pragma once

#include <cstdint>

#include "base/containers/hash_list.h"

namespace zq {

/// Colour value meaning "not set": the palette index of the record applies instead.
constexpr int32_t kWordColorNotSet = static_cast<int32_t>(0x80000000u);

/// One border line.
class _W_BRC final : public _ARRAY_HASH_ITEM {
 public:
  static Ref<_W_BRC> New(void* app, int* err) { return Make<_W_BRC>(app, err); }
  Ref<_W_BRC> Clone(int* err) const;
  int Compare(_ARRAY_HASH_ITEM* other) override;

  /// Line type 255 is the "nil" border of both formats: it draws nothing.
  static constexpr uint8_t kTypeNil = 255;
  /// Whether the record draws no line (type 0 or nil, or no width).
  bool IsNone() const { return brcType == 0 || brcType == kTypeNil; }
  /// Line width in eighths of a point; 0 for a border that draws nothing.
  int LineWidth() const { return brcType == kTypeNil ? 0 : dptLineWidth; }
  /// The room the line takes across, in document units: none for no line and a hairline, two
  /// or three strokes for the double and multi-line styles.
  int DrawnWidth() const {
    if (brcType == 0 || brcType == 5 || brcType == kTypeNil) return 0;
    const int w = dptLineWidth * 600 / 576 > 1 ? dptLineWidth * 600 / 576 : 1;
    if (brcType == 2) return 2 * w;
    if (brcType == 3 || (brcType >= 10 && brcType <= 21) || brcType == 24 || brcType == 25) return 3 * w;
    return w;
  }

  int8_t fShadow = 0;
  int8_t fFrame = 0;
  uint8_t dptLineWidth = 0;  // eighths of a point
  uint8_t brcType = 0;       // line style
  uint8_t dptSpace = 0;      // points, 0-31
  uint8_t ico = 0;           // palette index, used while `cv` is not set
  int32_t cv = kWordColorNotSet;
};

/// Shading of a paragraph, run, cell or table.
class _W_SHD final : public _ARRAY_HASH_ITEM {
 public:
  static Ref<_W_SHD> New(void* app, int* err) { return Make<_W_SHD>(app, err); }
  Ref<_W_SHD> Clone(int* err) const;
  int Compare(_ARRAY_HASH_ITEM* other) override;

  /// Whether the pattern is a percentage fill (patterns 2-13 and 35-62).
  bool IsPercent() const { return (ipat >= 2 && ipat <= 13) || (ipat >= 35 && ipat <= 62); }
  /// The fill of a percentage pattern in tenths of a percent; 0 for any other pattern.
  int Percent() const;

  uint8_t icoFore = 0;
  uint8_t icoBack = 0;
  uint16_t ipat = 0;
  int32_t cvFore = kWordColorNotSet;
  int32_t cvBack = kWordColorNotSet;
};

/// The descriptor of one table cell.
class _W_TC final : public _ARRAY_HASH_ITEM {
 public:
  static Ref<_W_TC> New(void* app, int* err) { return Make<_W_TC>(app, err); }
  Ref<_W_TC> Clone(int* err) const;
  int Compare(_ARRAY_HASH_ITEM* other) override;

  /// Character-width policy: 1 horizontal, 2 vertical, 5 vertical with rotated glyphs.
  int GetCharWidthAlgorism() const;
  bool IsVertical() const { return GetCharWidthAlgorism() != 1; }

  struct Fields {
    int8_t fFirstMerged = 0;
    int8_t fMerged = 0;
    int8_t fVertical = 0;
    int8_t fBackward = 0;
    int8_t fRotateFont = 0;
    int8_t fVertMerge = 0;
    int8_t fVertRestart = 0;
    int8_t fFitText = 0;
    int8_t fNoWrap = 0;
    int8_t vertAlign = 0;
    int8_t ftsWidth = 0;
    int8_t pad = 0;
    int16_t wWidth = -1;
    int16_t marginLeft = -1;  // cell margins, twips; -1 = the row's default
    int16_t marginTop = -1;
    int16_t marginRight = -1;
    int16_t marginBottom = -1;
    int16_t textFlow = -1;  // text direction code of .docx cells; -1 = not set
    int32_t brcTop = 0;     // border indices, 0 none
    int32_t brcLeft = 0;
    int32_t brcBottom = 0;
    int32_t brcRight = 0;
    int32_t brcTL2BR = 0;
    int32_t brcTR2BL = 0;
  };
  Fields f;
};

/// The diagonal borders of one cell.
class _W_TCD final : public _ARRAY_HASH_ITEM {
 public:
  static Ref<_W_TCD> New(void* app, int* err) { return Make<_W_TCD>(app, err); }
  Ref<_W_TCD> Clone(int* err) const;
  int Compare(_ARRAY_HASH_ITEM* other) override;

  int32_t brcTL2BR = 0;
  int32_t brcTR2BL = 0;
};

}  // namespace zq
