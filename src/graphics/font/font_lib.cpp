/*
 * Applies a style to a font engine and turns the character measures of the derived class into sums
 * over text and into device pixels. The style is copied into the engine's own, while the policy
 * and the key are kept as bare pointers and only compared.
 */
#include "graphics/font/font_lib.h"

#include "graphics/device/dc.h"

namespace zq {

int _FontLib::SetFontStyle(const _FontStyle* style, int* err, const _CHAR_WIDTH_ALGORISM* policy,
                           const void* key) {
  *err = ERR_OK;
  if (isEqual(style, policy, key)) return 0;
  policy_ = policy;
  size_ = widthPercent_ = spacing_ = spaceSpacing_ = 0;
  style->ToStyle(style_.get(), err);
  if (*err) return 0;
  size_ = style->size;
  // Raised and lowered text takes 65 percent of the size, rounded down: 91 gives 59.
  if (style->position == FONT_SUPERSCRIPT || style->position == FONT_SUBSCRIPT)
    size_ = static_cast<int>(int64_t{style->size} * 650 / 1000);
  widthPercent_ = style->widthPercent;
  // Zero becomes 100, a negative percentage 1, and 600 is the ceiling, so the stored value stays
  // within 1-600.
  if (widthPercent_ == 0) widthPercent_ = 100;
  if (widthPercent_ < 0) widthPercent_ = 1;
  if (widthPercent_ > 600) widthPercent_ = 600;
  spacing_ = style->spacing;
  emHeight_ = kEmHeight;
  key_ = key;
  return 1;
}

float _FontLib::CharWidths(const uint16_t* text, int start, int count) {
  float sum = 0;
  for (int i = 0; i < count; ++i) sum += CharWidth(text[start + i]);
  return sum;
}

float _FontLib::CharWidth(_DC* dc, uint16_t ch) { return dc->Trans().ToDevicePixelF(CharWidth(ch)); }

float _FontLib::CharWidths(_DC* dc, const uint16_t* text, int start, int count) {
  return dc->Trans().ToDevicePixelF(CharWidths(text, start, count));
}

float _FontLib::BaseLine(_DC* dc) { return dc->Trans().ToDevicePixelF(static_cast<float>(BaseLine())); }

float _FontLib::CharHeight(_DC* dc) { return dc->Trans().ToDevicePixelF(static_cast<float>(CharHeight())); }

}  // namespace zq
