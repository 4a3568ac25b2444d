// Equation fields: the three formula shapes of East Asian typography that an EQ instruction can
// hold, parsed into two pieces of instruction text and placed relative to each other.
//   enclosed character  \o\ac(symbol,text)       the text centred on the symbol
//   phonetic guide      \o\ad(\s\up n(ruby),base) small ruby text above the base text
//   combined characters \o(\s\up n(top),\s\do m(bottom))  two texts stacked in one cell
// Any other instruction makes no formula.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "word/model/runs.h"

namespace zq {

class _W_FIELD;
class WFieldContext;

enum class WEqShape : uint8_t { kEnclosed = 1, kPhonetic = 2, kCombined = 3 };

/// One piece of a formula: characters [from, to) of one instruction run.
struct WEqPiece {
  _W_BASE_CHAR* run = nullptr;
  int from = 0;
  int to = 0;
  int x = 0;  // from the formula's left edge, document units
  int y = 0;  // from the formula's baseline; negative is raised
  int width = 0;
  int height = 0;
  int ascent = 0;
  bool baseline = false;     // this piece's baseline is the formula's
  float letter_spacing = 0;  // extra space between the characters of a phonetic guide
};

class _W_EQ_FORMULA final : public _BASE_CLASS {
 public:
  /// The formula of an EQ field's instruction, measured through `context` and placed; null (status
  /// unchanged) when the instruction holds none of the three shapes.
  static Owned<_W_EQ_FORMULA> Make(void* app, const _W_FIELD& field, const WFieldContext& context, int* err);

  WEqShape shape = WEqShape::kEnclosed;
  int alignment = 0;  // the digit after "jc", 0 when absent
  int width = 0;
  int height = 0;      // top to bottom of the whole formula
  int ascent = 0;      // top to the baseline
  int raw_height = 0;  // before line spacing
  Array<WEqPiece> pieces;
  /// Where the formula's item starts in the text.
  _W_BASE_CHAR* run = nullptr;
  int offset = 0;
};

}  // namespace zq
