// The unit and line-height rules shared by layout and drawing.
#include "hwp/layout/units.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/platform/memory.h"
#include "graphics/font/font_style.h"
#include "graphics/font/freetype_lib.h"
#include "hwp/layout/measure.h"
#include "hwp/model/doc_info.h"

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
      // Percent spacing is rounded: 45 x 50 % is 22.5, so the line is 73, not 72.
      {0, 150, 50, 45, 0, 73},
  };
  for (const Case& c : cases) {
    HwpParaShape shape;
    shape.properties = c.kind;
    shape.line_spacing = c.spacing;
    EXPECT_EQ(HwpLineHeight(&shape, c.height, c.size, c.grid), c.expected) << c.kind << " " << c.height;
  }
}

// Character sizes in document units are rounded, not truncated: 11 points are 91.67 units, so
// 92, and so a page holds as many lines as the authoring program puts on it. Truncated sizes and
// spacings gain a line over a tall page and pull the next page's first line up onto it.
TEST(HwpUnits, CharacterSizesAreRounded) {
  const std::pair<int32_t, int32_t> cases[] = {{1000, 83}, {1050, 88}, {1100, 92}, {1200, 100}};
  for (const auto& [base, size] : cases) {
    HwpCharShape shape;
    shape.base_size = base;
    EXPECT_EQ(HwpMeasure::MetricOf(&shape).size, size) << base;
  }
}

// The font is given the base size read in 1/8000 inch and truncated, not the rounded line size
// cut by a tenth: 10 points draw at 75 units, where 83 x 90 % would give 74.
TEST(HwpUnits, TheFontIsGivenTheBaseSizeInEightThousandthsOfAnInch) {
  const std::pair<int32_t, int32_t> cases[] = {{1000, 75}, {1100, 82}, {900, 67}, {2400, 180}, {1, 1}};
  for (const auto& [base, drawn] : cases) {
    HwpCharShape shape;
    shape.base_size = base;
    EXPECT_EQ(HwpMeasure::MetricOf(&shape).drawn, drawn) << base;
  }
  EXPECT_EQ(HwpMeasure::MetricOf(nullptr).drawn, 75);
}

// Super- and subscripts take 65 % of the line height and are drawn at 65 % of the size of their
// shape: the font is handed the full size and shrinks them itself, once.
TEST(HwpUnits, ScriptsAreDrawnAtTwoThirdsOfTheirSizeOnce) {
  const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (access(sans, R_OK) != 0) GTEST_SKIP() << "packaged font missing: " << sans;
  int err = 0;
  Owned<_FreetypeLib> engine = _FreetypeLib::NewFontLib(nullptr, &err);
  engine->SetFontPath(sans, &err);
  ASSERT_EQ(err, 0);
  float widths[3] = {};
  int32_t heights[3] = {};
  const uint32_t scripts[3] = {0, 1u << 15, 1u << 16};
  for (int i = 0; i < 3; ++i) {
    HwpCharShape shape;
    shape.base_size = 2400;
    shape.properties = scripts[i];
    Owned<_FontStyle> style = _FontStyle::New(nullptr, &err);
    HwpMeasure::FillStyle(&shape, style.get());
    EXPECT_EQ(style->size, 180);  // 24 points at 90 %
    engine->SetFontStyle(style.get(), &err, nullptr, nullptr);
    ASSERT_EQ(err, 0);
    widths[i] = engine->CharWidth(u'M');
    heights[i] = HwpMeasure::MetricOf(&shape).size;
  }
  EXPECT_EQ(heights[0], 200);
  EXPECT_EQ(heights[1], 130);
  ASSERT_GT(widths[0], 100.f);
  EXPECT_NEAR(widths[1], widths[0] * 0.65f, 1.f);
  EXPECT_NEAR(widths[2], widths[0] * 0.65f, 1.f);
}

}  // namespace
}  // namespace zq
