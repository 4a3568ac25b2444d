// A font style: how a text drawer wants its characters measured and drawn.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

class _STRING;

/// Effect bits of a style.
enum FontEffect : int {
  FONT_EFFECT_SHADOW = 1,
  FONT_EFFECT_OUTLINE = 2,
  FONT_EFFECT_EMBOSS = 19,
  FONT_EFFECT_ENGRAVE = 35,
  FONT_EFFECT_ACCEPTED = 64,  // kept for the drawers; no effect in the font engine
  FONT_EFFECT_DOT_MARK = 256,
  FONT_EFFECT_CIRCLE_MARK = 512,
};

enum FontPosition : unsigned char { FONT_NORMAL = 0, FONT_SUPERSCRIPT = 1, FONT_SUBSCRIPT = 2 };
enum FontCapitals : unsigned char { FONT_NO_CAPS = 0, FONT_SMALL_CAPS = 1, FONT_ALL_CAPS = 2 };

class _FontStyle final : public _BASE_CLASS {
 public:
  static constexpr int kDefaultSize = 91;
  static constexpr int kMaxNameLength = 120;

  static Owned<_FontStyle> New(void* app, int* err) { return Make<_FontStyle>(app, err); }

  /// Clears flags and effects and takes the given size and colour, width 100, no name or matrix.
  void SetDefault(int size, int colour);
  /// Adds `bits` to the effects when it is one of the known effects (1, 2, 19, 35, 64).
  void AddExtStyle(int bits);
  /// Replaces the name by a copy of at most 120 units of `name`; null leaves no name.
  void SetFontName(const uint16_t* name, int length, int* err);
  /// The name from an engine string (its first 120 characters).
  void SetFontName(const _STRING* name, int* err);
  /// A zero-terminated form of `SetFontName`.
  void SetFontName(const uint16_t* name, int* err);
  /// Stores `p` as the second matrix and the product of `p` and `q` as the first.
  void SetMatrix(const double* p, const double* q);
  void ClearMatrix() { hasMatrix = 0; }
  /// Copies everything into `dst`; status 4 when the name cannot be copied.
  void ToStyle(_FontStyle* dst, int* err) const;
  bool isEqual(const _FontStyle* other) const;

  std::span<const uint16_t> Name() const { return name_.Span(); }
  bool HasName() const { return hasName_; }

  unsigned char italic = 0;
  unsigned char bold = 0;
  unsigned char position = FONT_NORMAL;
  unsigned char capitals = FONT_NO_CAPS;
  int effects = 0;
  int size = kDefaultSize;
  int colour = 0;
  int widthPercent = 100;
  int spacing = 0;
  double matrix[4] = {1, 0, 0, 1};
  double matrix2[4] = {1, 0, 0, 1};
  unsigned char hasMatrix = 0;

 private:
  Array<uint16_t> name_;
  bool hasName_ = false;
};

}  // namespace zq
