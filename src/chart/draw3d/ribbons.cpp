/*
 * Builds the solids of 3D area and line charts and turns their faces into paths, fills and pens.
 * An area slab has two outlines, two strips along its rows and up to two end faces; a line ribbon
 * is one quadrilateral used as two faces. Points are laid out in scene units on construction, then
 * turned and sorted, and the path and palette methods read the sorted faces by item. Those methods
 * depend on the order that sorting leaves. Drop lines are an extra item beside the faces, with a
 * pen of their own.
 */
#include "chart/draw3d/ribbons.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

/// The side faces of slabs and ribbons are darker than their fronts by this level of 255.
constexpr int kSideShade = 182;

/// The half distance in z between the two sides of a ribbon, so the side facing the viewer sorts first.
constexpr double kRibbonSideOffset = 0.005;

// A start point opens a new figure, so one path can hold many; sx and sy scale the two axes
// separately.
void AppendPoint(_PATH* path, const _3D_VECTOR& v, float sx, float sy, bool start, int* err) {
  if (start)
    path->MoveTo(SceneCoord(sx, v.x), SceneCoord(sy, v.y), err);
  else
    path->LineTo(SceneCoord(sx, v.x), SceneCoord(sy, v.y), err);
}

}  // namespace

// ---- area slabs

void _3D_OBJ_AREA::Construct(const AreaRows& rows, int* err) {
  _3D_OBJECT::Construct(6, err);
  if (*err) return;
  // Rows of unequal length are cut to the shortest, so no face reads past the end of one.
  const size_t n = std::min({rows.first.size(), rows.second.size(), rows.xs.size()});
  const double zf = rows.zc - rows.depth / 2, zb = zf + rows.depth;
  // Set before the early return, so a slab without points still has a centre.
  centre_ = _3D_VECTOR::Of(0.5, rows.yc, rows.zc);
  if (n == 0) return;
  const AreaRows cut{
      rows.first.first(n), rows.second.first(n), rows.xs.first(n), rows.zc, rows.depth, rows.yc};
  MakerAreaFace(cut, zf, kFaceFront, err);
  if (!*err) MakerAreaFace(cut, zb, kFaceBack, err);
  // End faces of no height are left out, so a slab with points has four to six faces, and later
  // code finds them by kind, not by index.
  if (!*err) MakeSideFace(cut.first[0], cut.second[0], cut.xs[0], zf, rows.depth, kFaceLeft, err);
  // kFaceTop marks the first row and kFaceFloor the second, whichever lies higher.
  if (!*err) MakerAreaTopBottom(cut.first, cut.xs, zf, rows.depth, kFaceTop, err);
  if (!*err) MakerAreaTopBottom(cut.second, cut.xs, zf, rows.depth, kFaceFloor, err);
  if (!*err)
    MakeSideFace(cut.first[n - 1], cut.second[n - 1], cut.xs[n - 1], zf, rows.depth, kFaceRight, err);
}

// The outline runs along the first row and back along the second. Points i and size - 1 - i
// therefore belong to one category, which the drop lines rely on. The centre lies halfway up the
// extent of both rows together.
void _3D_OBJ_AREA::MakerAreaFace(const AreaRows& rows, double z, int kind, int* err) {
  const size_t n = rows.xs.size();
  const auto [lo1, hi1] = std::minmax_element(rows.first.begin(), rows.first.end());
  const auto [lo2, hi2] = std::minmax_element(rows.second.begin(), rows.second.end());
  const double lo = std::min(*lo1, *lo2), hi = std::max(*hi1, *hi2);
  StartFace(kind, _3D_VECTOR::Of(0.5, lo + (hi - lo) / 2, z), err);
  for (size_t i = 0; i < n && !*err; ++i) AddPoint(_3D_VECTOR::Of(rows.xs[i], rows.first[i], z), err);
  // The test sees the unsigned index before it is lowered, so the body runs from n - 1 down to 0.
  for (size_t i = n; i-- > 0 && !*err;) AddPoint(_3D_VECTOR::Of(rows.xs[i], rows.second[i], z), err);
}

void _3D_OBJ_AREA::MakeSideFace(double ya, double yb, double x, double z, double depth, int kind, int* err) {
  *err = ERR_OK;
  if (ya == yb) return;
  const _3D_VECTOR corners[] = {_3D_VECTOR::Of(x, ya, z), _3D_VECTOR::Of(x, yb, z),
                                _3D_VECTOR::Of(x, yb, z + depth), _3D_VECTOR::Of(x, ya, z + depth)};
  AddFace(kind, corners, _3D_VECTOR::Of(x, ya + (yb - ya) / 2, z + depth / 2), err);
}

// Points go in pairs, one at each end of the depth, so points 2i and 2i + 1 belong to category i.
// That order zigzags and is no outline, which is why strips have path methods of their own.
void _3D_OBJ_AREA::MakerAreaTopBottom(std::span<const double> ys, std::span<const double> xs, double z,
                                      double depth, int kind, int* err) {
  const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
  StartFace(kind, _3D_VECTOR::Of(0.5, *lo + (*hi - *lo) / 2, z + depth / 2), err);
  for (size_t i = 0; i < xs.size() && !*err; ++i) {
    AddPoint(_3D_VECTOR::Of(xs[i], ys[i], z), err);
    if (!*err) AddPoint(_3D_VECTOR::Of(xs[i], ys[i], z + depth), err);
  }
}

void _3D_OBJ_AREA::SortFace(int* err) {
  _3D_OBJECT::SortFace(err);
  // Cleared first, as a new sort may move the faces. The search covers the first half of the
  // sorted order and the middle index: 0 to 3 with six faces, 0 to 2 with four. If no outline lies
  // there, none is chosen.
  drop_face_ = kNoFace;
  if (*err || !drop_format_) return;
  for (int i = 0; i < faces_.Size() && i <= faces_.Size() / 2; ++i) {
    if (faces_[i].kind == kFaceFront || faces_[i].kind == kFaceBack) {
      drop_face_ = i;
      return;
    }
  }
}

void _3D_OBJ_AREA::MakeAreaPath(_PATH* path, float sx, float sy, int item, int* err) {
  *err = ERR_OK;
  // Emptied up front, so an item outside the faces gives an empty path.
  path->SetZeroLength();
  const int face = FaceOfItem(item);
  // Item face -1 stands for the drop lines, drawn on the outline that SortFace chose.
  if (face == -1) return MakeDropLinePath(path, sx, sy, faces_[drop_face_], err);
  if (face < 0 || face >= faces_.Size()) return;
  const _3D_FACE& f = faces_[face];
  if (f.kind == kFaceTop || f.kind == kFaceFloor) return MakeTopBottomAreaPath(path, f, sx, sy, err);
  PolygonPath(path, f, sx, sy, err);
}

// Only strips get a path here. For the other faces the path stays as it was passed in.
void _3D_OBJ_AREA::MakeLinePath(_PATH* path, float sx, float sy, int item, int* err) {
  *err = ERR_OK;
  const int face = FaceOfItem(item);
  if (face < 0 || face >= faces_.Size()) return;
  const _3D_FACE& f = faces_[face];
  if (f.kind == kFaceTop || f.kind == kFaceFloor) MakeTopBottomLinePath(path, f, sx, sy, err);
}

void _3D_OBJ_AREA::MakeTopBottomAreaPath(_PATH* path, const _3D_FACE& strip, float sx, float sy,
                                         int* err) const {
  // Separate quadrilaterals from the strip's far end, all in one path filled at once.
  const std::span<const _3D_VECTOR> v = PointsOf(strip);
  const int pairs = static_cast<int>(v.size()) / 2;
  if (pairs < 2) return;
  // Depths are compared in ten-thousandths, so 0.50004 and 0.50001 count as equal, and the strip
  // then runs from its first point.
  const auto depth_of = [](const _3D_VECTOR& p) {
    return Saturate<int32_t>(static_cast<double>(p.z * 10000));
  };
  const int dir = depth_of(v[0]) >= depth_of(v[2 * pairs - 1]) ? 1 : -1;
  int j = dir > 0 ? 0 : 2 * pairs - 1;
  // Each step takes two neighbouring pairs and moves on by one. With three pairs running
  // backwards, j is 5 and then 3, which takes points 5, 4, 3, 2 and then 3, 2, 1, 0.
  for (int k = 0; k + 1 < pairs && !*err; ++k, j += 2 * dir) {
    const _3D_VECTOR& p1 = v[j];
    const _3D_VECTOR& p2 = v[j + dir];
    const _3D_VECTOR& p3 = v[j + 2 * dir];
    const _3D_VECTOR& p4 = v[j + 3 * dir];
    // The last two points are swapped to go round the quadrilateral; in stored order its sides
    // would cross.
    const _3D_VECTOR* order[4] = {&p1, &p2, &p4, &p3};
    // Every second quadrilateral is traced the opposite way round, through the same corners.
    if (k % 2 == 1) {
      order[0] = &p3;
      order[1] = &p4;
      order[2] = &p2;
      order[3] = &p1;
    }
    for (int q = 0; q < 4 && !*err; ++q) AppendPoint(path, *order[q], sx, sy, q == 0, err);
    if (!*err) path->Close(err);
  }
}

void _3D_OBJ_AREA::MakeTopBottomLinePath(_PATH* path, const _3D_FACE& strip, float sx, float sy,
                                         int* err) const {
  // Only the depth edges at each category; the row edges belong to the outlines.
  path->SetZeroLength();
  const std::span<const _3D_VECTOR> v = PointsOf(strip);
  for (size_t i = 0; i + 1 < v.size() && !*err; i += 2) SegmentPath(path, v[i], v[i + 1], sx, sy, err);
}

void _3D_OBJ_AREA::MakeDropLinePath(_PATH* path, float sx, float sy, const _3D_FACE& outline,
                                    int* err) const {
  // Each first-row point down to the second-row point of the same category.
  const std::span<const _3D_VECTOR> v = PointsOf(outline);
  const size_t n = v.size() / 2;
  // With three categories the segments join points 0 and 5, 1 and 4, 2 and 3.
  for (size_t i = 0; i < n && !*err; ++i) SegmentPath(path, v[i], v[v.size() - 1 - i], sx, sy, err);
}

void _3D_OBJ_AREA::SetAreaPalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  const int face = FaceOfItem(item);
  // Drop lines are open segments with no area, so they leave before a fill colour is chosen.
  if (face == -1) {
    *err = ERR_OK;
    return dc->SetSolidPalette(-1, 0);
  }
  const bool outline = face >= 0 && face < faces_.Size() &&
                       (faces_[face].kind == kFaceFront || faces_[face].kind == kFaceBack);
  const int colour =
      outline ? area_colour_
              : static_cast<int>(_StdLib::GrayColor(static_cast<uint32_t>(area_colour_), kSideShade));
  FillWith(dc, viewer, colour, err);
}

void _3D_OBJ_AREA::SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  if (FaceOfItem(item) == -1) return PenWith(dc, viewer, drop_format_, 0, err);
  _3D_OBJECT::SetLinePalette(dc, viewer, item, err);
}

// ---- line ribbons

void _3D_OBJ_LINE::Construct(const LineSegment& s, int* err) {
  _3D_OBJECT::Construct(2, err);
  if (*err) return;
  const double hd = s.depth / 2;
  const double xm = s.x1 + (s.x2 - s.x1) / 2, ym = s.y1 + (s.y2 - s.y1) / 2;
  const _3D_VECTOR corners[] = {_3D_VECTOR::Of(s.x1, s.y1, s.zc - hd), _3D_VECTOR::Of(s.x2, s.y2, s.zc - hd),
                                _3D_VECTOR::Of(s.x2, s.y2, s.zc + hd), _3D_VECTOR::Of(s.x1, s.y1, s.zc + hd)};
  // Both sides share the corners; only their centres differ, so the side facing the viewer sorts first.
  AddFace(kFaceTop, corners, _3D_VECTOR::Of(xm, ym, s.zc - kRibbonSideOffset), err);
  // Started without points and then aimed at the first face's range, so PointsOf gives the same
  // four corners whichever face sorts first.
  if (!*err) StartFace(kFaceFloor, _3D_VECTOR::Of(xm, ym, s.zc + kRibbonSideOffset), err);
  if (*err) return;
  faces_.Last().first = faces_[0].first;
  faces_.Last().count = faces_[0].count;
  centre_ = _3D_VECTOR::Of(xm, ym, s.zc);
}

// Must run before Transform, since base is a height in the unturned scene and the corners are read
// as built.
void _3D_OBJ_LINE::SetDropLine(const _XLS_LINE_FMT* format, double base, int* err) {
  *err = ERR_OK;
  drop_format_ = format;
  if (!format || faces_.Empty()) return;
  const std::span<const _3D_VECTOR> c = PointsOf(faces_[0]);
  const auto y = static_cast<float>(base);
  // The feet are stored edge by edge, so base_[2] lies under corner 3 and base_[3] under corner 2;
  // MakeAreaPath pairs them the same way.
  const int below[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) base_[i] = {c[below[i]].x, y, c[below[i]].z};
}

void _3D_OBJ_LINE::Transform(const SceneTransform& t) {
  _3D_OBJECT::Transform(t);
  // The feet are kept apart from the points of the faces, so they need the same turn here to stay
  // under the ribbon.
  for (_3D_VECTOR& v : base_) t.Apply(v);
}

void _3D_OBJ_LINE::MakeAreaPath(_PATH* path, float sx, float sy, int item, int* err) {
  *err = ERR_OK;
  path->SetZeroLength();
  if (faces_.Empty()) return;
  // Both faces have the same corners, so one polygon draws the whole ribbon.
  if (!IsDropItem(item)) return PolygonPath(path, faces_[0], sx, sy, err);
  // The drop lines hang from the nearer long edge; a ribbon seen edge-on has none.
  const std::span<const _3D_VECTOR> c = PointsOf(faces_[0]);
  if (c[0].z == c[3].z) return;
  // The edge with the smaller z is the nearer one. Corners 0 and 1 are the front edge as built, 3
  // and 2 the back edge, and a turned view can exchange them.
  if (c[0].z < c[3].z) {
    SegmentPath(path, c[0], base_[0], sx, sy, err);
    if (!*err) SegmentPath(path, c[1], base_[1], sx, sy, err);
  } else {
    SegmentPath(path, c[3], base_[2], sx, sy, err);
    if (!*err) SegmentPath(path, c[2], base_[3], sx, sy, err);
  }
}

void _3D_OBJ_LINE::SetAreaPalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  if (IsDropItem(item) || faces_.Empty()) {
    *err = ERR_OK;
    return dc->SetSolidPalette(-1, 0);
  }
  // Sorting decides the shade: plain when kFaceTop comes first, darker when kFaceFloor does.
  const int colour =
      faces_[0].kind == kFaceTop
          ? area_colour_
          : static_cast<int>(_StdLib::GrayColor(static_cast<uint32_t>(area_colour_), kSideShade));
  FillWith(dc, viewer, colour, err);
}

void _3D_OBJ_LINE::SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  // Drop lines use the format given to SetDropLine; the ribbon's own edges go to the base class.
  if (IsDropItem(item)) return PenWith(dc, viewer, drop_format_, 0, err);
  _3D_OBJECT::SetLinePalette(dc, viewer, item, err);
}

}  // namespace zq
