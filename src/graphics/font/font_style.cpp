/*
 * Holds what a text drawer asks of its characters, and lets a font engine find out whether a style
 * differs from the one it already applies. Setters fill the fields, `ToStyle` copies them into the
 * engine's own style and `isEqual` compares two styles. All forms of `SetFontName` end in the one
 * that takes a length, which does the copying. The matrices count only while `hasMatrix` is set;
 * otherwise they may hold old values, which copy and comparison pass over.
 */
#include "graphics/font/font_style.h"

#include <algorithm>
#include <cmath>

#include "base/strings/string.h"
#include "base/strings/text_str.h"

namespace zq {

void _FontStyle::SetDefault(int defaultSize, int defaultColour) {
  italic = bold = 0;
  position = FONT_NORMAL;
  capitals = FONT_NO_CAPS;
  effects = 0;
  size = defaultSize;
  colour = defaultColour;
  widthPercent = 100;
  spacing = 0;
  hasMatrix = 0;
  name_.Clear();
  hasName_ = false;
}

void _FontStyle::AddExtStyle(int bits) {
  // The whole value must match one case, so 3 (shadow and outline together) is ignored. Accepted
  // effects accumulate.
  switch (bits) {
    case FONT_EFFECT_SHADOW:
    case FONT_EFFECT_OUTLINE:
    case FONT_EFFECT_EMBOSS:
    case FONT_EFFECT_ENGRAVE:
    case FONT_EFFECT_ACCEPTED:
      effects |= bits;
      break;
    default:
      break;
  }
}

void _FontStyle::SetFontName(const uint16_t* name, int length, int* err) {
  name_.SetApp(app());
  name_.Clear();
  hasName_ = false;
  if (!name) return;
  if (length > kMaxNameLength) length = kMaxNameLength;
  name_.Append(std::span<const uint16_t>(name, static_cast<size_t>(length < 0 ? 0 : length)), err);
  hasName_ = *err == ERR_OK;
}

void _FontStyle::SetFontName(const _STRING* name, int* err) {
  *err = ERR_OK;
  if (!name || !name->Text()) return SetFontName(static_cast<const uint16_t*>(nullptr), 0, err);
  const _TEXT_STR* text = name->Text();
  uint16_t units[kMaxNameLength];
  const int n = std::min(text->Length(), kMaxNameLength);
  for (int i = 0; i < n; ++i) units[i] = static_cast<uint16_t>(text->GetAt(i));
  SetFontName(units, n, err);
}

void _FontStyle::SetFontName(const uint16_t* name, int* err) {
  // The scan stops at 120 units, so a name without a terminator is read no further than that.
  int length = 0;
  while (name && length < kMaxNameLength && name[length]) ++length;
  SetFontName(name, length, err);
}

void _FontStyle::SetMatrix(const double* p, const double* q) {
  hasMatrix = 1;
  for (int i = 0; i < 4; ++i) matrix2[i] = p[i];
  // The second column of the product is negated: with `p` and `q` both the identity the result is
  // 1, 0, 0, -1.
  matrix[0] = p[0] * q[0] + p[1] * q[2];
  matrix[1] = -(p[0] * q[1] + p[1] * q[3]);
  matrix[2] = p[2] * q[0] + p[3] * q[2];
  matrix[3] = -(p[2] * q[1] + p[3] * q[3]);
  // A nearly singular product is replaced by a small uniform scale. This also keeps the second row
  // from being zero, whose length `_FreetypeLib::SetFontStyle` divides by.
  if (std::fabs(matrix[0] * matrix[3] - matrix[1] * matrix[2]) < 0.01) {
    matrix[0] = 0.01, matrix[1] = 0, matrix[2] = 0, matrix[3] = 0.01;
  }
}

// `dst` must be another style, since its name is cleared before this one's is copied.
void _FontStyle::ToStyle(_FontStyle* dst, int* err) const {
  dst->italic = italic;
  dst->bold = bold;
  dst->position = position;
  dst->capitals = capitals;
  dst->effects = effects;
  dst->size = size;
  dst->colour = colour;
  dst->widthPercent = widthPercent;
  dst->spacing = spacing;
  dst->hasMatrix = hasMatrix;
  if (hasMatrix) {
    for (int i = 0; i < 4; ++i) dst->matrix[i] = matrix[i], dst->matrix2[i] = matrix2[i];
  }
  *err = ERR_OK;
  if (hasName_) {
    dst->SetFontName(name_.Data(), name_.Size(), err);
  } else {
    dst->SetFontName(static_cast<const uint16_t*>(nullptr), 0, err);
  }
}

bool _FontStyle::isEqual(const _FontStyle* o) const {
  if (italic != o->italic || bold != o->bold || position != o->position || capitals != o->capitals ||
      effects != o->effects || size != o->size || colour != o->colour || widthPercent != o->widthPercent ||
      spacing != o->spacing || hasMatrix != o->hasMatrix)
    return false;
  if (hasMatrix) {
    for (int i = 0; i < 4; ++i)
      if (matrix[i] != o->matrix[i] || matrix2[i] != o->matrix2[i]) return false;
  }
  if (hasName_ != o->hasName_ || name_.Size() != o->name_.Size()) return false;
  for (int i = 0; i < name_.Size(); ++i)
    if (name_[i] != o->name_[i]) return false;
  return true;
}

}  // namespace zq
