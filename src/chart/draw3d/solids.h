// The solids of 3D column and bar charts: boxes, boxes whose cross-section shrinks with height
// (pyramids), cylinders and shrinking cylinders (cones). One column of a stacked chart is one solid
// per stacked piece; the column drawer decides the numbers and the shape.
#pragma once

#include "chart/draw3d/scene.h"

namespace zq {

/// Where a solid stands, in scene units.
struct ColumnSolid {
  double y0 = 0, y1 = 0;        // the two y bounds: the base level and the top level, in either order
  double xc = 0, zc = 0;        // the centre of the cross-section
  double width = 0, depth = 0;  // its full size along x and z
  // The taper range: full cross-section at y = a, shrinking linearly to nothing at y = b.
  bool taper = false;
  double a = 0, b = 0;

  /// The size `full` at level `v`: full at a, 0 at b, negative beyond b; `full` when a = b.
  static double TaperValue(double full, double a, double b, double v);
  double HalfWidthAt(double y) const { return taper ? TaperValue(width / 2, a, b, y) : width / 2; }
  double HalfDepthAt(double y) const { return taper ? TaperValue(depth / 2, a, b, y) : depth / 2; }
};

/// A box: six faces, ordered by the centre of its base.
class _3D_OBJ_CUBE final : public _3D_OBJECT {
 public:
  static Owned<_3D_OBJ_CUBE> New(void* app, const ColumnSolid& solid, int* err) {
    return Make<_3D_OBJ_CUBE>(app, err, solid);
  }
  void Construct(const ColumnSolid& solid, int* err);
  int Type() const override { return kCube; }
};

/// A cylinder: two ellipses of 30 points and the facets of its mantle. The facets are filled without
/// anti-aliasing or outlines, so the mantle shows no seams.
class _3D_OBJ_CYLINDER final : public _3D_OBJECT {
 public:
  static constexpr int kEllipsePoints = 30;

  static Owned<_3D_OBJ_CYLINDER> New(void* app, const ColumnSolid& solid, int* err) {
    return Make<_3D_OBJ_CYLINDER>(app, err, solid);
  }
  void Construct(const ColumnSolid& solid, int* err);
  int Type() const override { return kCylinder; }
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) override;
  char UseAntiAlias() const override { return 0; }

 private:
  void MakerEllipseFace(double y, float xc, float zc, float rx, float rz, int points, int kind, int* err);
  void MakerCylinderSideFace(int* err);
};

}  // namespace zq
