/*
 * Turns a file's arrow kind and fill flag into the device's arrowhead number; kinds outside 1-6
 * give 0.
 */
#include "hwp/model/section_styles.h"

namespace zq {

int HwpLineStyle::ArrowType(int kind, bool filled) {
  switch (kind) {
    case 1:
      return 1;
    case 2:
      return 5;
    case 3:
      return 2;
    case 4:
      return filled ? 3 : 7;
    case 5:
      return filled ? 4 : 8;
    case 6:
      return filled ? 6 : 9;
    default:
      return 0;
  }
}

}  // namespace zq
