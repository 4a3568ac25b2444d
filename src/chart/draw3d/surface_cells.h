// The coloured bands of a 3D surface. The values of a grid of series and categories give heights;
// every cell of the grid (two neighbouring categories of two neighbouring series) is split along one
// diagonal into two triangles, and every triangle is cut into band polygons: the parts whose values
// lie in one interval between two major ticks of the value axis. Each band has a colour of its own.
#pragma once

#include <array>

#include "chart/draw3d/scene.h"

namespace zq {

/// Maps a value to its scene height (0 top .. 1 floor of the value axis).
class SceneHeights {
 public:
  virtual double ValuePos(double value) const = 0;

 protected:
  ~SceneHeights() = default;
};

/// The colours of the bands, by band index.
class SurfacePalette {
 public:
  virtual void SetBandFill(_DC* dc, _VIEWER* viewer, int band, int* err) const = 0;
  virtual void SetBandPen(_DC* dc, _VIEWER* viewer, int band, int* err) const = 0;

 protected:
  ~SurfacePalette() = default;
};

/// The bands of a value axis: the `count` intervals between its major ticks. In normal order band
/// count - 1 lies just below the maximum; with the axis reversed it lies just above the minimum.
struct SurfaceBands {
  double minimum = 0, maximum = 1;
  double major = 1;  // the step between ticks; a factor on a logarithmic axis
  bool log = false;
  bool reversed = false;
  int count = 1;

  /// The far boundary of the band holding `v`, held within lower..upper; `*band` gets its index.
  /// The search is bounded, so values far outside the axis cost no more than a few steps.
  double ValueTo(double v, double upper, double lower, int* band) const;
};

/// One triangle of a cell: its band polygons are its faces, painted in the order they were made.
/// The outlines are open, so the diagonal that splits a cell is not stroked.
class _3D_OBJ_SURFACE final : public _3D_OBJECT {
 public:
  static Owned<_3D_OBJ_SURFACE> New(void* app, const SurfacePalette* palette, int* err) {
    return Make<_3D_OBJ_SURFACE>(app, err, palette);
  }
  void Construct(const SurfacePalette* palette, int* err) {
    _3D_OBJECT::Construct(0, err);
    palette_ = palette;
    closed_ = false;
  }
  int Type() const override { return kSurface; }
  void SortFace(int* err) override { *err = ERR_OK; }
  /// Band colours are flat: no shading by depth.
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, int item, int* err) override;
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) override;

 private:
  int BandOf(int item) const { return item >= 0 && item < faces_.Size() ? faces_[item].tag : 0; }

  const SurfacePalette* palette_ = nullptr;  // the drawer's, for the drawing
};

/// The values of one cell: a0, a1 at categories j - 1 and j of the previous row, b0, b1 of this row.
struct SurfaceCell {
  double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  double x0 = 0, x1 = 0;  // the two categories' x
  double z = 0.5;         // the centre of the cell row
  double half_depth = 0;  // half the row step
};

/// Cuts cells into band polygons and adds their triangles to a scene.
class SurfaceCellMaker {
 public:
  SurfaceCellMaker(void* app, const SurfaceBands& bands, const SceneHeights& heights,
                   const SurfacePalette* palette, _3D_OBJ_GROUP* scene)
      : app_(app), bands_(bands), heights_(heights), palette_(palette), scene_(scene) {}

  /// Both triangles of a cell. A cell with a non-finite value is left out; a flat cell is one band.
  void Make(const SurfaceCell& cell, int* err);

 private:
  /// 0 at the cell's lowest value, 2 at its highest, 1 otherwise (ties go to the walk's start).
  int SurfaceFlag(double value, double lowest, double highest) const;
  /// The opposite corner.
  static int DiagonalIdx(int corner) { return corner >= 0 && corner < 4 ? (corner + 2) % 4 : -1; }
  /// A corner index wrapped into 0..3.
  static int Vector_Index(int i) { return (i % 4 + 4) % 4; }

  struct Corner {
    float x = 0, value = 0, z = 0;
    int flag = 0;
  };
  struct Triangle {
    const Corner* start;
    const Corner* middle;
    const Corner* end;
  };

  /// A point of a band polygon: its place, its value, and the triangle edges it lies on.
  struct BandPoint {
    _3D_VECTOR at;
    double value = 0;
    uint8_t edges = 0;
  };

  void GetVectorMicMacIdx();
  void MakeTriangle(const Triangle& t, double highest, double lowest, int* err);
  void MakeFlatTriangle(const Triangle& t, double value, double highest, double lowest, int* err);
  /// One band polygon from level `current` towards the walk's end; answers the next level.
  double Vector_Making(const Triangle& t, double current, double highest, double lowest);
  /// The part of the triangle whose values lie in lo..hi, starting just after the diagonal so that the
  /// open outline leaves the diagonal out.
  void BandPolygon(const Triangle& t, double lo, double hi);
  _3D_VECTOR PointOf(const Corner& c) const;
  _3D_VECTOR Vector_Center(const Triangle& t) const;

  void* app_;
  const SurfaceBands& bands_;
  const SceneHeights& heights_;
  const SurfacePalette* palette_;
  _3D_OBJ_GROUP* scene_;

  std::array<Corner, 4> corners_{};
  int start_ = 0, end_ = 0;
  int band_ = 0;
  std::array<_3D_VECTOR, 8> polygon_{};  // a band polygon has at most five corners and a closing point
  int point_count_ = 0;
};

}  // namespace zq
