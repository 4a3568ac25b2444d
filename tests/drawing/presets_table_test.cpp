// Every preset of the shape table, in every mode, with default and extreme adjust values and box
// sizes: no failure, finite bounds, sane outlines and text rectangles; and the table's gates,
// names and numbers agree with its builders.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/platform/memory.h"
#include "drawing/presets/path_maker.h"
#include "graphics/colour/color.h"
#include "graphics/device/image_dc.h"

namespace zq {
namespace {

// Drives MakePath over the shape table in five ways: by number and name, with default values, with
// extreme ones, with pseudo-random ones, and with allocations made to fail. A PresetShape carrying
// a type and a box goes in, and the tests then judge the status, the path or the text rectangle
// left in the shape. Types without a builder are skipped through UsePath, except in the first
// test, which checks that they give no path.
constexpr int S = c_GeoSize;

// Adjust values are numbered from 1, so the list fills numbers 1 to its length and the rest stay
// unset: a list of six leaves number 7 onwards at the defaults.
Ref<_GEOMETRY_STYLE> Style(std::initializer_list<int> adjust) {
  int err = 0;
  Ref<_GEOMETRY_STYLE> geo = _GEOMETRY_STYLE::New(nullptr, &err);
  int n = 1;
  for (int v : adjust) geo->SetAdjust(n++, v);
  return geo;
}

Ref<_GEOMETRY_STYLE> AllAdjust(int v) { return Style({v, v, v, v, v, v, v, v, v, v}); }

/// Numbers whose builder gives no outline (mode 0) with default values: open lines and callouts
/// whose box is only filled.
bool NoOutline(int type) {
  return type == 19 || type == 250 || (type >= 32 && type <= 43) || (type >= 85 && type <= 88) ||
         type == 178 || type == 179;
}

TEST(PresetTableTest, GatesNamesAndNumbersAgree) {
  int err = 0;
  std::set<std::string> names;
  int withBuilder = 0;
  // The range runs past both ends of the table, so that numbers outside it are asked too and must
  // answer without an error.
  for (int type = -1; type <= 258; ++type) {
    PresetShape shape;
    shape.type = type, shape.width = 1000, shape.height = 1000;
    for (int mode = 0; mode < kPathModeCount; ++mode) {
      Ref<_PATH> path = _PATH_Maker::MakePath(nullptr, shape, nullptr, mode, &err);
      ASSERT_EQ(err, 0) << type << "/" << mode;
      if (!_PATH_Maker::UsePath(type)) {
        EXPECT_FALSE(path) << type << "/" << mode;
      } else if (mode == 0) {
        EXPECT_EQ(!path, NoOutline(type)) << type;
      } else if (_PATH_Maker::UseMode(type, mode)) {
        // Checked one way only: a mode that UseMode accepts must give a path, while a path in a
        // mode it refuses is not looked at.
        EXPECT_TRUE(path) << type << " asked for mode " << mode << " but has none";
      }
    }
    withBuilder += _PATH_Maker::UsePath(type);
    const std::string_view name = _PATH_Maker::PresetName(type);
    if (!name.empty()) {
      EXPECT_TRUE(names.insert(std::string(name)).second) << name;
      // The name must lead back to its own number; a name that is not found gives the fallback -1
      // and shows up as a mismatch.
      EXPECT_EQ(_PATH_Maker::PresetType(name, -1), type) << name;
    }
  }
  EXPECT_EQ(withBuilder, 185);
  for (int type : {0, 14, 20, 75, 129, 136, 175, 201, 202, 203, 205, 222, 257})
    EXPECT_FALSE(_PATH_Maker::UsePath(type)) << type;
  EXPECT_EQ(_PATH_Maker::PresetType("heart", -1), 256);
  EXPECT_EQ(_PATH_Maker::PresetType("Heart", 7), 7);
  EXPECT_EQ(_PATH_Maker::PresetType("", 7), 7);
  EXPECT_EQ(_PATH_Maker::PresetType("star10", -1), 242);
  // Number 222 has a name though it has no builder, so the two are separate facts about a number.
  EXPECT_EQ(_PATH_Maker::PresetType("lineInv", -1), 222);
  EXPECT_EQ(_PATH_Maker::PresetType("flowChartProcess", -1), 109);
}

TEST(PresetTableTest, DefaultsGiveOutlinesAndTextInsideTheirBox) {
  for (int type = 1; type <= 256; ++type) {
    if (!_PATH_Maker::UsePath(type)) continue;
    for (auto [w, h] : {std::pair{1000, 1000}, {4000, 1000}, {1000, 4000}}) {
      PresetShape shape;
      shape.type = type, shape.width = w, shape.height = h;
      for (int mode = 0; mode < kPathModeCount; ++mode) {
        int err = 0;
        Ref<_PATH> path = _PATH_Maker::MakePath(nullptr, shape, nullptr, mode, &err);
        ASSERT_EQ(err, 0);
        if (!path) continue;
        // The bounds are in the builder's own square of side S, whatever the box, because SizeTo
        // has not been called.
        int l, t, r, b;
        path->QueryBoundrect(l, t, r, b);
        // Leaders and arrow heads may leave the square, but not by more than its side.
        EXPECT_GE(l, -S) << type << "/" << mode;
        EXPECT_GE(t, -S) << type << "/" << mode;
        EXPECT_LE(r, 2 * S) << type << "/" << mode;
        EXPECT_LE(b, 2 * S) << type << "/" << mode;
        // Width and height are added, since a straight line may have one of them zero.
        EXPECT_GT(r - l + b - t, 0) << type << "/" << mode;
      }
      if (!shape.text_set) continue;
      const int* text = shape.text;
      EXPECT_GE(text[0], 0) << type;
      EXPECT_GE(text[1], 0) << type;
      EXPECT_GE(text[2], 0) << type;
      EXPECT_GE(text[3], 0) << type;
      EXPECT_LE(text[0] + text[2], c_TextRectScale + 10) << type;
      EXPECT_LE(text[1] + text[3], c_TextRectScale + 10) << type;
    }
  }
}

TEST(PresetTableTest, ExtremeAdjustValuesAndBoxesStayFiniteAndDrawable) {
  const std::vector<Ref<_GEOMETRY_STYLE>> styles = {
      AllAdjust(0),
      AllAdjust(S),
      AllAdjust(-S),
      AllAdjust(INT_MAX),
      AllAdjust(INT_MIN),
      AllAdjust(c_AdjNotSet + 1),
      Style({INT_MAX, INT_MIN, 0, INT_MAX, -1, 1, INT_MIN, 21600, 100000, -100000}),
      Style({100000, 100000, 100000, 100000, 100000, 100000}),
      // Lengths far outside the square: unbounded, their products in the left-up arrow's text overflow.
      Style({18800, -1844137033, 1386438824, -92846609}),
  };
  int err = 0;
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 64, 64, COLOR_RGBA32, &err);
  ASSERT_EQ(err, 0);
  dc->SetDevideDPI(600, &err);
  dc->Start();
  dc->ResetClip(0);
  dc->SetSolidPalette(0x204080, 0);
  dc->SetSolidLineStyle(1);
  // The zero, lopsided and near-overflowing boxes test MakePath alone. Only the 50 by 50 box is
  // drawn, and at offset 4 it ends at 54, inside the 64-pixel bitmap.
  const std::pair<int, int> boxes[] = {{50, 50}, {0, 0}, {1, 1 << 30}, {INT_MAX, 1}};
  for (int type = 1; type <= 256; ++type) {
    if (!_PATH_Maker::UsePath(type)) continue;
    for (const auto& geo : styles) {
      for (auto [w, h] : boxes) {
        PresetShape shape;
        shape.type = type, shape.width = w, shape.height = h;
        for (int mode = 0; mode < kPathModeCount; ++mode) {
          Ref<_PATH> path = _PATH_Maker::MakePath(nullptr, shape, geo.get(), mode, &err);
          ASSERT_EQ(err, 0) << type << "/" << mode;
          if (!path) continue;
          // A builder with nothing to draw must return null; an empty path is not accepted.
          ASSERT_GT(path->Length(), 0);
          if (w != 50) continue;
          // The device copes with whatever came out, scaled into a small box.
          path->SizeTo(w, h);
          dc->DrawFill(path.get(), 4, 4, &err, 1);
          ASSERT_EQ(err, 0) << type << "/" << mode;
          dc->DrawLine(path.get(), 4, 4, &err, 1);
          ASSERT_EQ(err, 0) << type << "/" << mode;
        }
      }
    }
  }
}

TEST(PresetTableTest, RandomAdjustValuesAndBoxesNeverFail) {
  // A fixed sequence, so that a failure names a reproducible case.
  uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&] {
    // The state runs on through all types and rounds, so one more draw or round changes every
    // later case. The upper 32 bits are returned because the low bits of such a power-of-two
    // generator repeat after short periods.
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>(state >> 32);
  };
  const auto value = [&]() -> int {
    switch (next() % 4) {
      case 0:
        return static_cast<int>(next() % 130000) - 30000;  // around the square and the Open XML range
      case 1:
        return static_cast<int>(next());  // anything
      case 2:
        return c_AdjNotSet;
      default:
        return static_cast<int>(next() % 43201) - 10800;
    }
  };
  for (int type = 1; type <= 256; ++type) {
    if (!_PATH_Maker::UsePath(type)) continue;
    for (int round = 0; round < 40; ++round) {
      int err = 0;
      Ref<_GEOMETRY_STYLE> geo = _GEOMETRY_STYLE::New(nullptr, &err);
      for (int n = 1; n <= _GEOMETRY_STYLE::kAdjustCount; ++n) geo->SetAdjust(n, value());
      geo->SetGeometryBox(0, 0, value(), value());
      PresetShape shape;
      // Sizes run from 0 to 4999, so empty boxes can come up as well.
      shape.type = type, shape.width = static_cast<int>(next() % 5000),
      shape.height = static_cast<int>(next() % 5000);
      for (int mode = 0; mode < kPathModeCount; ++mode) {
        Ref<_PATH> path = _PATH_Maker::MakePath(nullptr, shape, geo.get(), mode, &err);
        ASSERT_EQ(err, 0) << type << " round " << round << " mode " << mode;
        if (path) {
          ASSERT_GT(path->Length(), 0);
        }
      }
    }
  }
}

TEST(PresetTableTest, RunningOutOfMemoryGivesNoPathAndStatus4) {
  for (int type = 1; type <= 256; ++type) {
    if (!_PATH_Maker::UsePath(type)) continue;
    for (int n = 1; n <= 3; ++n) {
      PresetShape shape;
      shape.type = type, shape.width = 100, shape.height = 100;
      int err = 0;
      // The sweep from 1 to 3 puts the shortage at different points of the build. A shape that
      // needs fewer allocations still succeeds, which is why ERR_OK is accepted too.
      testing::FailAllocationAfter(n);
      Ref<_PATH> path = _PATH_Maker::MakePath(nullptr, shape, nullptr, PATH_MODE_FILL, &err);
      // Turned off before the checks, so that the failure cannot hit anything after MakePath.
      testing::FailAllocationAfter(0);
      ASSERT_TRUE(err == ERR_OK || err == ERR_NO_MEMORY) << type << " " << err;
      if (err) {
        EXPECT_FALSE(path) << type;
      }
    }
  }
}

}  // namespace
}  // namespace zq
