// The two-colour patterns of preset pattern fills (fill type 10), by pattern number.
#pragma once

#include <cstdint>

namespace zq {

struct FillPattern {
  int width = 0;  // 0: the number has no bitmap
  int height = 0;
  uint8_t cells[64] = {};  // row by row, 1 a cell in the fore colour
};

/// The bitmap of pattern number `number`; width 0 for numbers drawn solid.
FillPattern FillPatternOf(int number);

}  // namespace zq
