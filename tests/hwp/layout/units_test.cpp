// The unit and line-height rules shared by layout and drawing.
#include "hwp/layout/units.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(HwpUnits, TaggedLengthsAndLineHeights) {
  // Bit 0 clear: twice the HWP length; set: points x 100 / 41.
  EXPECT_EQ(HUnitToViewunit(24), 1);
  EXPECT_EQ(HUnitToViewunit(25), 4);
  EXPECT_EQ(HUnitToViewunit(-24), -1);

  struct Case {
    uint32_t kind;
    int32_t spacing, height, size, grid, expected;
  };
  const Case cases[] = {
      {0, 100, 50, 40, 0, 50},  // 100 % or less leaves the height
      {0, 160, 50, 40, 0, 74},  // percent adds to the character size's share
      {1, 240, 50, 40, 0, 10},  // fixed: the tagged spacing
      {2, 240, 50, 40, 0, 60},  // added: the tagged spacing on top
      {3, 240, 50, 40, 0, 50},
      {0, 100, 1, 40, 30, 30},  // a grid rounds up
      {0, 100, 30, 40, 30, 30},
      {0, 100, 31, 40, 30, 60},
      // Damaged shapes: the height stays within the limit, before and after the grid.
      {0, INT32_MAX, 50, 40000, 0, kHwpLineHeightLimit},
      {2, INT32_MAX - 1, 50, 40, 0, kHwpLineHeightLimit},
      {1, INT32_MIN, 50, 40, 0, -kHwpLineHeightLimit},
      {0, 100, 50, 40, INT32_MAX, kHwpLineHeightLimit},
  };
  for (const Case& c : cases) {
    HwpParaShape shape;
    shape.properties = c.kind;
    shape.line_spacing = c.spacing;
    EXPECT_EQ(HwpLineHeight(&shape, c.height, c.size, c.grid), c.expected) << c.kind << " " << c.height;
  }
}

}  // namespace
}  // namespace zq
