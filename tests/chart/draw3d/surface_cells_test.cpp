/*
 * Checks how a surface cell is cut into value bands and that the cutting ends on extreme input.
 * Build runs one cell through the maker into a fresh scene, where each cell with finite values
 * becomes two triangle objects. The faces of a triangle are its band polygons, and the tag of a
 * face is its band number.
 */
#include "chart/draw3d/surface_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace zq {
namespace {

// Comparisons with NaN are false, so a loop that relies on one to stop or to advance cannot be
// trusted to end.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// 0..100 from the floor (1) to the top (0).
struct Percent final : SceneHeights {
  // Values are not clamped: 1e6 maps to -9999, far outside the box.
  double ValuePos(double v) const override { return 1 - v / 100; }
};

// Steps of 20 from 0 to 100 make five bands, numbered 0 to 4.
SurfaceBands Bands(bool reversed = false) { return {0, 100, 20, false, reversed, 5}; }

struct Built {
  Owned<_3D_OBJ_GROUP> scene;
  int err = 0;
  int Faces() const {
    int n = 0;
    for (int i = 0; i < scene->Count(); ++i) n += scene->At(i)->FaceCount();
    return n;
  }
};

// The maker works on the scene through a plain pointer and is gone on return, while the result
// keeps the scene and the error code.
Built Build(const SurfaceBands& bands, const SurfaceCell& cell) {
  static const Percent heights;
  Built b;
  b.scene = _3D_OBJ_GROUP::New(nullptr, &b.err);
  SurfaceCellMaker maker(nullptr, bands, heights, nullptr, b.scene.get());
  maker.Make(cell, &b.err);
  return b;
}

// A value on a boundary belongs to the band ahead of it in the direction of the walk: 80 goes on
// to 60 in band 3 instead of stopping at 80. On a reversed axis the walk goes up, and 10 leads to
// 20 in band 4.
TEST(SurfaceBands, FarBoundaryAndBandOfAValue) {
  const struct {
    bool reversed;
    double v, to;
    int band;
  } cases[] = {
      {false, 90, 80, 4}, {false, 80, 60, 3}, {false, 10, 0, 0}, {true, 10, 20, 4}, {true, 90, 100, 0},
  };
  for (const auto& c : cases) {
    // Starts outside the valid bands, so the check fails unless ValueTo sets it.
    int band = -1;
    EXPECT_DOUBLE_EQ(Bands(c.reversed).ValueTo(c.v, 100, 0, &band), c.to) << c.v;
    EXPECT_EQ(band, c.band) << c.v;
  }
}

TEST(SurfaceCells, EveryBandPolygonLiesInItsBand) {
  const Percent heights;
  for (const bool reversed : {false, true}) {
    // A cell rising from 0 at the left to 100 at the right, and a twisted one.
    for (const SurfaceCell cell :
         {SurfaceCell{0, 100, 0, 100, 0, 1, 0.5, 0.25}, SurfaceCell{10, 95, 70, 30, 0, 1, 0.5, 0.25}}) {
      Built b = Build(Bands(reversed), cell);
      ASSERT_EQ(b.err, 0);
      ASSERT_EQ(b.scene->Count(), 2);
      std::set<int> bands;
      for (int i = 0; i < b.scene->Count(); ++i) {
        const _3D_OBJECT& triangle = *b.scene->At(i);
        for (int f = 0; f < triangle.FaceCount(); ++f) {
          const int band = triangle.FaceAt(f).tag;
          bands.insert(band);
          // Band k covers 20k..20(k+1) in normal order; reversed, band 4 lies next to the minimum.
          const int k = reversed ? 4 - band : band;
          // The open outline leaves out only the diagonal that splits the cell: the last point goes
          // back to the first along it, or the outline is closed by repeating the first point.
          const auto points = triangle.PointsOf(triangle.FaceAt(f));
          const _3D_VECTOR &first = points.front(), &last = points.back();
          // The cell covers x 0 to 1 and z 0.25 to 0.75, so its diagonals are z = 0.25 + 0.5x and
          // z = 0.75 - 0.5x. Either one may be the split.
          const auto on_diagonal = [](const _3D_VECTOR& p) {
            return std::fabs(p.z - 0.25f - 0.5f * p.x) < 1e-5f || std::fabs(p.z - 0.75f + 0.5f * p.x) < 1e-5f;
          };
          EXPECT_TRUE(first == last || (on_diagonal(first) && on_diagonal(last))) << band;
          for (const _3D_VECTOR& p : triangle.PointsOf(triangle.FaceAt(f))) {
            // Larger values have smaller y, so the lower boundary of a band limits y from above.
            // For k 1, values 20 to 40 mean y from 0.8 down to 0.6, with a little room for single
            // precision.
            EXPECT_LE(p.y, heights.ValuePos(20 * k) + 1e-5) << band;
            EXPECT_GE(p.y, heights.ValuePos(20 * (k + 1)) - 1e-5) << band;
          }
        }
      }
      // Picks the rising cell, whose values run from 0 to 100 and so must touch all five bands.
      if (cell.a0 == 0) {
        EXPECT_EQ(bands, (std::set<int>{0, 1, 2, 3, 4}));
      }
    }
  }
}

TEST(SurfaceCells, FlatCellIsOneBandNotAHole) {
  // With four equal corners no boundary is crossed, and each triangle stays whole with its 3
  // points. The value 50 lies between 40 and 60, which is band 2.
  Built b = Build(Bands(), {50, 50, 50, 50, 0, 1, 0.5, 0.25});
  ASSERT_EQ(b.scene->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(b.scene->At(i)->FaceCount(), 1);
    EXPECT_EQ(b.scene->At(i)->FaceAt(0).tag, 2);
    EXPECT_EQ(b.scene->At(i)->FaceAt(0).count, 3);
  }
}

TEST(SurfaceCells, WalkEndsWhateverTheAxisAndTheData) {
  // Each case strains a walk that goes from boundary to boundary: a step of 0 or a factor of 1
  // never advances, and steps of 20 up to 1e6 would number 50,000. A non-finite corner value gives
  // no triangles and no error.
  const struct {
    const char* name;
    SurfaceBands bands;
    SurfaceCell cell;
    int triangles;
  } cases[] = {
      {"data far above a fixed maximum", Bands(), {1e6, 0, 5e5, 10, 0, 1, 0.5, 0.25}, 2},
      {"data far below the minimum", Bands(), {-1e6, -5e5, -2e6, -1e5, 0, 1, 0.5, 0.25}, 2},
      {"major unit 0", {0, 100, 0, false, false, 5}, {10, 90, 40, 60, 0, 1, 0.5, 0.25}, 2},
      {"non-finite maximum", {0, kNaN, 20, false, false, 5}, {10, 90, 40, 60, 0, 1, 0.5, 0.25}, 2},
      {"logarithmic factor 1", {1, 1000, 1, true, false, 3}, {2, 900, 40, 60, 0, 1, 0.5, 0.25}, 2},
      {"reversed, far beyond", Bands(true), {-1e6, 0, 5e5, 1e6, 0, 1, 0.5, 0.25}, 2},
      {"a non-finite value", Bands(), {10, kNaN, 40, 60, 0, 1, 0.5, 0.25}, 0},
  };
  for (const auto& c : cases) {
    Built b = Build(c.bands, c.cell);
    EXPECT_EQ(b.err, 0) << c.name;
    EXPECT_EQ(b.scene->Count(), c.triangles) << c.name;
    // A generous ceiling for both triangles together; it shows that the number of polygons does
    // not grow with the distance of the data from the axis.
    EXPECT_LT(b.Faces(), 80) << c.name;
  }
}

}  // namespace
}  // namespace zq
