// The integer scale and offset that the metafile player applies to its clip shapes and paths before
// the document-to-device mapping: x maps to numerator x (x + offset) / denominator, per axis.
#pragma once

#include <cstdint>

#include "base/numbers/saturate.h"
#include "base/objects/object.h"

namespace zq {

class _XY_TRANSLATE final : public _BASE_CLASS {
 public:
  /// Denominators below 1 become 1; `wantRatio` records the x scale over the y scale.
  static Owned<_XY_TRANSLATE> New(void* app, int xOffset, int yOffset, int xNum, int yNum, int xDen, int yDen,
                                  int* err, bool wantRatio = false) {
    Owned<_XY_TRANSLATE> t = Make<_XY_TRANSLATE>(app, err);
    if (!t) return t;
    t->x_offset = xOffset;
    t->y_offset = yOffset;
    t->x_num = xNum;
    t->y_num = yNum;
    t->x_den = xDen < 1 ? 1 : xDen;
    t->y_den = yDen < 1 ? 1 : yDen;
    if (wantRatio && yNum != 0) {
      t->ratio =
          static_cast<float>((static_cast<double>(xNum) / t->x_den) / (static_cast<double>(yNum) / t->y_den));
    }
    return t;
  }

  /// Products in 64 bits, division truncating toward zero, result clamped to int.
  int X(int x) const { return Map(x, x_num, x_offset, x_den); }
  int Y(int y) const { return Map(y, y_num, y_offset, y_den); }
  float X(float x) const { return Map(x, x_num, x_offset, x_den); }
  float Y(float y) const { return Map(y, y_num, y_offset, y_den); }

  int x_num = 1, y_num = 1;
  int x_den = 1, y_den = 1;
  int x_offset = 0, y_offset = 0;
  float ratio = 0;

 private:
  static int Map(int v, int num, int offset, int den) {
    if (den == 0) return 0;
    return ClampToInt(int64_t{num} * (int64_t{v} + offset) / den);
  }
  static float Map(float v, int num, int offset, int den) {
    if (den == 0) return 0;
    return static_cast<float>(static_cast<double>(num) * (static_cast<double>(v) + offset) / den);
  }
};

}  // namespace zq
