/*
 * Builds boxes and cylinders, tapered or not, as lists of faces for the scene to turn, sort and
 * paint. Each `Construct` prepares the arrays through the base class, takes the half sizes at the
 * two y levels and appends the faces. The cylinder adds its floor cap and then its top cap, and
 * the mantle is stitched from those two by position, so it has to be built before any sort moves
 * them.
 */
#include "chart/draw3d/solids.h"

#include <array>
#include <cmath>

#include "graphics/device/dc.h"

namespace zq {

// The distance from a is absolute, so the size shrinks on both sides of it: with full = 0.4, a = 1
// and b = 0, both v = 0.75 and v = 1.25 give 0.3.
double ColumnSolid::TaperValue(double full, double a, double b, double v) {
  const double r = std::fabs(a - b);
  if (r == 0) return full;
  return full * (r - std::fabs(v - a)) / r;
}

void _3D_OBJ_CUBE::Construct(const ColumnSolid& s, int* err) {
  _3D_OBJECT::Construct(6, err);
  if (*err) return;
  const double ym = s.y0 + (s.y1 - s.y0) / 2;
  // Corners at each level use that level's half sizes; the face centres use the full ones.
  const double w0 = s.HalfWidthAt(s.y0), d0 = s.HalfDepthAt(s.y0);
  const double w1 = s.HalfWidthAt(s.y1), d1 = s.HalfDepthAt(s.y1);
  const double hw = s.width / 2, hd = s.depth / 2;
  auto at0 = [&](double sx, double sz) { return _3D_VECTOR::Of(s.xc + sx * w0, s.y0, s.zc + sz * d0); };
  auto at1 = [&](double sx, double sz) { return _3D_VECTOR::Of(s.xc + sx * w1, s.y1, s.zc + sz * d1); };
  auto centre = [&](double x, double y, double z) { return _3D_VECTOR::Of(x, y, z); };

  struct Side {
    int kind;
    std::array<_3D_VECTOR, 4> corners;
    _3D_VECTOR centre;
  };
  // Corners run around each face, since the path joins them in this order and swapping two would
  // cross the outline. At the tip of a taper the four corners of a level coincide, yet all six
  // faces are added.
  const Side sides[] = {
      {kFaceFront, {at0(-1, -1), at0(1, -1), at1(1, -1), at1(-1, -1)}, centre(s.xc, ym, s.zc - hd)},
      {kFaceBack, {at0(-1, 1), at0(1, 1), at1(1, 1), at1(-1, 1)}, centre(s.xc, ym, s.zc + hd)},
      {kFaceLeft, {at0(-1, -1), at0(-1, 1), at1(-1, 1), at1(-1, -1)}, centre(s.xc - hw, ym, s.zc)},
      {kFaceRight, {at0(1, -1), at0(1, 1), at1(1, 1), at1(1, -1)}, centre(s.xc + hw, ym, s.zc)},
      {kFaceFloor, {at0(-1, -1), at0(1, -1), at0(1, 1), at0(-1, 1)}, centre(s.xc, s.y0, s.zc)},
      {kFaceTop, {at1(-1, -1), at1(1, -1), at1(1, 1), at1(-1, 1)}, centre(s.xc, s.y1, s.zc)},
  };
  for (const Side& side : sides) {
    AddFace(side.kind, side.corners, side.centre, err);
    if (*err) return;
  }
  centre_ = centre(s.xc, s.y0, s.zc);
}

void _3D_OBJ_CYLINDER::Construct(const ColumnSolid& s, int* err) {
  _3D_OBJECT::Construct(kEllipsePoints + 2, err);
  if (*err) return;
  const auto xc = static_cast<float>(s.xc), zc = static_cast<float>(s.zc);
  MakerEllipseFace(s.y0, xc, zc, static_cast<float>(s.HalfWidthAt(s.y0)),
                   static_cast<float>(s.HalfDepthAt(s.y0)), kEllipsePoints, kFaceFloor, err);
  if (!*err)
    MakerEllipseFace(s.y1, xc, zc, static_cast<float>(s.HalfWidthAt(s.y1)),
                     static_cast<float>(s.HalfDepthAt(s.y1)), kEllipsePoints, kFaceTop, err);
  // With equal levels the facets would have no height, so only the caps remain.
  if (!*err && s.y0 != s.y1) MakerCylinderSideFace(err);
  centre_ = _3D_VECTOR::Of(s.xc, s.y0, s.zc);
}

void _3D_OBJ_CYLINDER::MakerEllipseFace(double y, float xc, float zc, float rx, float rz, int points,
                                        int kind, int* err) {
  *err = ERR_OK;
  if (points <= 0) return;
  // 30 points give steps of 120 tenths, or 12 degrees. The division is integral, so a count that
  // does not divide 3600 leaves a wider last gap.
  const int step = 3600 / points;
  StartFace(kind, _3D_VECTOR::Of(xc, y, zc), err);
  for (int i = 0; i < points && !*err; ++i) {
    const Turn t = Turn::Of(i * step);
    AddPoint({xc + rx * t.cos, static_cast<float>(y), zc - rz * t.sin}, err);
  }
}

void _3D_OBJ_CYLINDER::MakerCylinderSideFace(int* err) {
  *err = ERR_OK;
  if (faces_.Size() < 2) return;
  // Copies, because `AddFace` appends to the list these records live in.
  const _3D_FACE bottom = faces_[0], top = faces_[1];
  const int n = bottom.count < top.count ? bottom.count : top.count;
  for (int i = 1; i <= n && !*err; ++i) {
    // Wraps the last facet round to point 0: with n = 30, i = 30 joins points 29 and 0. Both caps
    // use the same angles, so equal indices lie above each other.
    const int j = i % n;
    const _3D_VECTOR& b0 = points_[bottom.first + i - 1];
    const _3D_VECTOR& b1 = points_[bottom.first + j];
    const std::array<_3D_VECTOR, 4> facet = {b0, b1, points_[top.first + j], points_[top.first + i - 1]};
    const _3D_VECTOR centre = b1;  // copied before the point list may grow
    AddFace(kFaceLeft, facet, centre, err);
  }
}

void _3D_OBJ_CYLINDER::SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  // The kind is checked because sorting has moved the caps from places 0 and 1. Facets ignore the
  // line format and colour.
  const bool cap =
      item >= 0 && item < faces_.Size() && (faces_[item].kind == kFaceTop || faces_[item].kind == kFaceFloor);
  if (cap) return PenWith(dc, viewer, line_format_, line_colour_, err);
  *err = ERR_OK;
  dc->SetSolidLineStyle(0);
  dc->SetSolidPalette(-1, 0);
}

}  // namespace zq
