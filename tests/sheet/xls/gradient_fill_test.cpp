// The angle table of linear cell gradients, at the edges of its eighths.
#include <gtest/gtest.h>

#include <cmath>

#include "sheet/xls/gradient_fill.h"

namespace zq {
namespace {

// Checks two conversions by value: degrees to one of eight angle codes, switching about midway
// between multiples of 45, and a colour type with its value to one int. The negative, huge and NaN
// angles listed get 900, as 0 does.
TEST(CellGradient, AnglesSnapToEighths) {
  struct Case {
    double degrees;
    int angle;
  } cases[] = {{0, 900},    {22.9, 900}, {23, 450},   {67.5, 450}, {68, 1800},  {112, 1800},  {113, 3150},
               {157, 3150}, {158, 2700}, {202, 2700}, {203, 2250}, {247, 2250}, {248, 0},     {292, 0},
               {293, 1350}, {337, 1350}, {338, 900},  {359, 900},  {-45, 900},  {1e300, 900}, {NAN, 900}};
  for (const Case& c : cases) EXPECT_EQ(CellGradientAngle(c.degrees), c.angle) << c.degrees;
}

TEST(CellGradient, ExtendedColours) {
  EXPECT_EQ(ExtendedCellColor(0, 5), static_cast<int>(0xFF000000u));
  EXPECT_EQ(ExtendedCellColor(1, 12), 0x0800000C);
  // The value's top byte is dropped: 0xFF123456 gives 0x00123456.
  EXPECT_EQ(ExtendedCellColor(2, 0xFF123456u), 0x00123456);
  EXPECT_EQ(ExtendedCellColor(4, 1), -1);
  EXPECT_EQ(ExtendedCellColor(3, 1), 0);
}

}  // namespace
}  // namespace zq
