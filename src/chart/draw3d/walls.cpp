/*
 * Builds the box around a 3D chart, hangs gridlines on its faces and paints the three faces
 * farthest from the viewer, with ticks and label positions. The calls have a fixed order: the box
 * is constructed first, then the gridline sets are added while its corners are still unturned,
 * then everything is transformed, and then sorted. Sorting reorders the faces and records which of
 * them carry the value ticks and the floor ticks; the extent, the painting and the labels rely on
 * that. Lines are kept as pairs of points, so line k has its ends at 2k and 2k + 1.
 */
#include "chart/draw3d/walls.h"

#include <algorithm>

#include "base/numbers/std_lib.h"
#include "chart/model/chart_nodes.h"
#include "chart/model/format_records.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

/// The sorted faces at these indices and beyond are the three farthest.
constexpr int kFarFaces = 3;
/// Tick records that are missing count as inside ticks.
constexpr int kDefaultTickMark = _XLS_TICK::kMarkInside;

void AddSegment(_PATH* path, const _3D_VECTOR& a, const _3D_VECTOR& b, const ScenePlacement& at, int* err) {
  path->MoveTo(SceneCoord(at.scale_x, a.x), SceneCoord(at.scale_y, a.y), err);
  if (!*err) path->LineTo(SceneCoord(at.scale_x, b.x), SceneCoord(at.scale_y, b.y), err);
}

/// The pen of axis lines, gridlines and ticks: an explicit format's own, else a black hairline.
void AxisPen(const WallPaint& p, const _XLS_LINE_FMT* format, int* err) {
  if (format && !format->fAuto()) return format->SetPalette(p.dc, p.viewer, err);
  *err = ERR_OK;
  p.dc->SetSolidLineStyle(0);
  p.dc->SetSolidPalette(0, 0);
}

// Empties the shared path first, so whatever a caller had built in `p.path` is gone afterwards.
void StrokeSegment(const WallPaint& p, const _3D_VECTOR& a, const _3D_VECTOR& b, int* err) {
  p.path->SetZeroLength();
  AddSegment(p.path, a, b, p.at, err);
  if (!*err) p.dc->DrawLine(p.path, p.at.origin_x, p.at.origin_y, err, 1);
}

/// Every line of `points` from `first` to `end` (pair indexes), each stroked on its own.
void StrokePairs(const WallPaint& p, std::span<const _3D_VECTOR> points, int first, int end, int* err) {
  for (int k = first; k < end && !*err; ++k) StrokeSegment(p, points[2 * k], points[2 * k + 1], err);
}

_3D_VECTOR Pt(double x, double y, double z) { return _3D_VECTOR::Of(x, y, z); }

/// Adds to `face` the lines of `kind` at the positions `major` and `minor`; `ends(t)` gives the two
/// ends of the line at t.
template <class Ends>
void AddLines(void* app, _3D_WALL_FACE& face, const _XLS_AXIS* axis, int kind, std::span<const double> major,
              std::span<const double> minor, Ends ends, int* err) {
  // The set is filled completely before it joins the face, so a failure part way leaves the face
  // without it.
  _3D_AXIS set{kind, Array<_3D_VECTOR>(app), Array<_3D_VECTOR>(app), axis};
  const auto add = [&](Array<_3D_VECTOR>& to, std::span<const double> at) {
    for (double t : at) {
      const auto [a, b] = ends(t);
      to.Add(a, err);
      if (!*err) to.Add(b, err);
      if (*err) return;
    }
  };
  add(set.major, major);
  if (!*err) add(set.minor, minor);
  if (!*err) face.AddAxis(std::move(set), err);
}

}  // namespace

// Answers the first set of that kind, or null when the face has none.
_3D_AXIS* _3D_WALL_FACE::FindAxis(int kind) {
  for (_3D_AXIS& axis : axes)
    if (axis.kind == kind) return &axis;
  return nullptr;
}

void _3D_WALL_FACE::AddAxis(_3D_AXIS axis, int* err) { axes.Add(std::move(axis), err); }

// ---- the box

void _3D_WALLS::Construct(double depth, bool horizontal, int* err) {
  faces_.SetApp(app());
  *err = ERR_OK;
  // The box fills 0..1 in x and y and is centred on 0.5 in depth: a depth of 0.5 runs from 0.25 to
  // 0.75.
  const double zf = 0.5 - depth / 2, zb = 0.5 + depth / 2;
  // In a horizontal chart the plane y = 0 is the floor and y = 1 the top, so code that needs the
  // floor's height reads it from the face instead of assuming 1.
  const int bottom = horizontal ? kFaceTop : kFaceFloor, top = horizontal ? kFaceFloor : kFaceTop;
  // The corner order matters to the gridline code: a wall's first two corners are its edge at y =
  // 0, and corners 0 and 2 of the floor lie at the near and the far depth.
  const struct {
    int kind;
    std::array<_3D_VECTOR, 4> corners;
    _3D_VECTOR centre;
  } table[] = {
      {kFaceFront, {Pt(0, 0, zf), Pt(1, 0, zf), Pt(1, 1, zf), Pt(0, 1, zf)}, Pt(0.5, 0.5, zf)},
      {kFaceBack, {Pt(0, 0, zb), Pt(1, 0, zb), Pt(1, 1, zb), Pt(0, 1, zb)}, Pt(0.5, 0.5, zb)},
      {kFaceLeft, {Pt(0, 0, zf), Pt(0, 0, zb), Pt(0, 1, zb), Pt(0, 1, zf)}, Pt(0, 0.5, 0.5)},
      {kFaceRight, {Pt(1, 0, zf), Pt(1, 0, zb), Pt(1, 1, zb), Pt(1, 1, zf)}, Pt(1, 0.5, 0.5)},
      {bottom, {Pt(0, 1, zf), Pt(1, 1, zf), Pt(1, 1, zb), Pt(0, 1, zb)}, Pt(0.5, 1, 0.5)},
      {top, {Pt(0, 0, zf), Pt(1, 0, zf), Pt(1, 0, zb), Pt(0, 0, zb)}, Pt(0.5, 0, 0.5)},
  };
  faces_.Reserve(6, err);
  for (const auto& row : table) {
    if (*err) return;
    _3D_WALL_FACE face;
    face.kind = row.kind;
    face.corners = row.corners;
    face.centre = row.centre;
    face.axes.SetApp(app());
    faces_.Add(std::move(face), err);
  }
}

_3D_WALL_FACE* _3D_WALLS::FindFace(int kind) {
  for (_3D_WALL_FACE& face : faces_)
    if (face.kind == kind) return &face;
  return nullptr;
}

void _3D_WALLS::SetWallsFormat(const _XLS_AREA_FMT* area, int area_colour, const _XLS_LINE_FMT* line,
                               int line_colour) {
  for (_3D_WALL_FACE& face : faces_) {
    // Walls are told from floor and top by the range of their kind numbers, here as in
    // `MakeValueAxis` and `Sort`; a new kind numbered inside the range would be treated as a wall.
    if (face.kind < kFaceFront || face.kind > kFaceRight) continue;
    face.area_format = area;
    face.area_colour = area_colour;
    face.line_format = line;
    face.line_colour = line_colour;
  }
}

void _3D_WALLS::SetFloorFormat(const _XLS_AREA_FMT* area, int area_colour, const _XLS_LINE_FMT* line,
                               int line_colour) {
  if (_3D_WALL_FACE* floor = FindFace(kFaceFloor)) {
    floor->area_format = area;
    floor->area_colour = area_colour;
    floor->line_format = line;
    floor->line_colour = line_colour;
  }
}

// ---- gridline sets

void _3D_WALLS::MakeValueAxis(const _XLS_AXIS* axis, std::span<const double> major,
                              std::span<const double> minor, int* err) {
  *err = ERR_OK;
  // The walls in the range all get the lines, because which of them are far is known only after
  // the turn. On the left wall, t = 0.25 gives a line at y = 0.25 from the front depth to the back
  // depth.
  for (_3D_WALL_FACE& face : faces_) {
    if (face.kind < kFaceFront || face.kind > kFaceRight) continue;
    // Along the face's top edge (its first two corners), at each height.
    const _3D_VECTOR a = face.corners[0], b = face.corners[1];
    AddLines(
        app(), face, axis, _3D_AXIS::kValue, major, minor,
        [&](double t) {
          return std::pair{Pt(a.x, t, a.z), Pt(b.x, t, b.z)};
        },
        err);
    if (*err) return;
  }
}

void _3D_WALLS::MakeCategoryAxis(const _XLS_AXIS* axis, std::span<const double> boundaries,
                                 std::span<const double> centres, double yc, int* err) {
  *err = ERR_OK;
  const _3D_WALL_FACE* floor = FindFace(kFaceFloor);
  if (!floor) return;
  // The floor's height is exactly 0 or 1 before the transform, so comparing it with `yc` below for
  // equality is exact for an axis that lies on the floor.
  const float yf = floor->corners[0].y;
  for (_3D_WALL_FACE& face : faces_) {
    // On the front and back walls both depths are the same; on the floor they are its two edges,
    // and the lines run between them.
    const float z = face.corners[0].z, z2 = face.corners[2].z;
    if (face.kind == kFaceFront || face.kind == kFaceBack) {
      AddLines(
          app(), face, axis, _3D_AXIS::kCategory, boundaries, centres,
          [&](double x) {
            return std::pair{Pt(x, 0, z), Pt(x, 1, z)};
          },
          err);
      // An axis that crosses away from the floor gets a set of its own. Both ends of a line
      // coincide there, so each pair only marks a position; `DrawFace` joins the first to the last
      // to show the axis.
      if (!*err && yc != yf)
        AddLines(
            app(), face, axis, _3D_AXIS::kCategoryCross, boundaries, {},
            [&](double x) {
              return std::pair{Pt(x, yc, z), Pt(x, yc, z)};
            },
            err);
    } else if (face.kind == kFaceFloor) {
      AddLines(
          app(), face, axis, _3D_AXIS::kCategory, boundaries, centres,
          [&](double x) {
            return std::pair{Pt(x, yf, z), Pt(x, yf, z2)};
          },
          err);
    }
    if (*err) return;
  }
}

void _3D_WALLS::MakeSeriesAxis(const _XLS_AXIS* axis, std::span<const double> boundaries,
                               std::span<const double> centres, double yc, int* err) {
  *err = ERR_OK;
  const _3D_WALL_FACE* floor = FindFace(kFaceFloor);
  if (!floor) return;
  const float yf = floor->corners[0].y;
  for (_3D_WALL_FACE& face : faces_) {
    // On a side wall the four corners share this x, 0 or 1, so the lines stand upright in the
    // wall's plane.
    const float x = face.corners[0].x;
    if (face.kind == kFaceLeft || face.kind == kFaceRight) {
      AddLines(
          app(), face, axis, _3D_AXIS::kSeries, boundaries, centres,
          [&](double z) {
            return std::pair{Pt(x, 0, z), Pt(x, 1, z)};
          },
          err);
      // As for categories: coinciding pairs at height `yc`, made only when the axis does not lie
      // on the floor.
      if (!*err && yc != yf)
        AddLines(
            app(), face, axis, _3D_AXIS::kSeriesCross, boundaries, {},
            [&](double z) {
              return std::pair{Pt(x, yc, z), Pt(x, yc, z)};
            },
            err);
    } else if (face.kind == kFaceFloor) {
      AddLines(
          app(), face, axis, _3D_AXIS::kSeries, boundaries, centres,
          [&](double z) {
            return std::pair{Pt(0, yf, z), Pt(1, yf, z)};
          },
          err);
    }
    if (*err) return;
  }
}

// ---- view

void _3D_WALLS::Transform(const SceneTransform& t, int* angle, int by) {
  *angle = _StdLib::exp_angle(*angle + by);
  // Corners and gridline points go through the same transform, which keeps the lines on their
  // faces. The depth keys and extents are not touched here, so `Sort` has to follow the last turn.
  for (_3D_WALL_FACE& face : faces_) {
    for (_3D_VECTOR& v : face.corners) t.Apply(v);
    t.ApplyToCentre(face.centre);
    for (_3D_AXIS& axis : face.axes) {
      for (_3D_VECTOR& v : axis.major) t.Apply(v);
      for (_3D_VECTOR& v : axis.minor) t.Apply(v);
    }
  }
}

void _3D_WALLS::Sort() {
  for (int i = 0; i < faces_.Size(); ++i) {
    faces_[i].key = DepthKey::Of(faces_[i].centre);
    // The index before sorting breaks ties between equal keys; `std::sort` alone gives no fixed
    // order for them.
    faces_[i].order = i;
    faces_[i].extent = SceneBox();
    for (const _3D_VECTOR& v : faces_[i].corners) faces_[i].extent.Widen(v);
  }
  std::sort(faces_.begin(), faces_.end(), [](const _3D_WALL_FACE& a, const _3D_WALL_FACE& b) {
    return a.key != b.key ? a.key < b.key : a.order < b.order;
  });
  // The value face is the far wall nearest the front; a floor among the near faces (the chart seen
  // from below) gets no ticks or labels.
  value_face_ = floor_face_ = -1;
  // Both indexes refer to the order just made and hold until the next sort. Of far walls whose
  // smallest z is 0.2 and 0.6, the first is taken; on a tie the one met earlier stays.
  for (int i = kFarFaces; i < faces_.Size(); ++i) {
    const _3D_WALL_FACE& face = faces_[i];
    if (face.kind >= kFaceFront && face.kind <= kFaceRight &&
        (value_face_ < 0 || face.extent.min.z < faces_[value_face_].extent.min.z))
      value_face_ = i;
    if (face.kind == kFaceFloor && floor_face_ < 0) floor_face_ = i;
  }
}

SceneBox _3D_WALLS::Extent() const {
  // Starts inside out, so that the first face sets both limits. The face extents come from `Sort`,
  // which must have run; without faces the inverted box is returned.
  SceneBox box{{100, 100, 100}, {-100, -100, -100}};
  for (const _3D_WALL_FACE& face : faces_) {
    box.Widen(face.extent.min);
    box.Widen(face.extent.max);
  }
  return box;
}

// ---- painting

void _3D_WALLS::Drawing(const WallPaint& p, int* err) const {
  *err = ERR_OK;
  // Sorted faces run from near to far, so going down from the last index paints the farthest first
  // and lets nearer ones cover it. The three near faces are left out, as they would hide the
  // chart.
  for (int i = faces_.Size() - 1; i >= kFarFaces && !*err; --i) DrawFace(faces_[i], p, err);
}

void _3D_WALLS::DrawFace(const _3D_WALL_FACE& face, const WallPaint& p, int* err) const {
  *err = ERR_OK;
  if (face.kind == kFaceTop) return;
  _PATH* path = p.path;
  // One closed path serves both the fill and the outline, so both must be done before the
  // gridlines below, which reuse the same path.
  path->SetZeroLength();
  for (int i = 0; i < 4 && !*err; ++i) {
    const int x = SceneCoord(p.at.scale_x, face.corners[i].x),
              y = SceneCoord(p.at.scale_y, face.corners[i].y);
    if (i == 0)
      path->MoveTo(x, y, err);
    else
      path->LineTo(x, y, err);
  }
  if (!*err) path->Close(err);
  if (*err) return;
  // The stored colour counts only when the format is missing or automatic.
  if (face.area_format && !face.area_format->IsAuto())
    face.area_format->SetPalette(p.dc, p.viewer, err);
  else
    p.dc->SetSolidPalette(face.area_colour, 0);
  if (!*err) p.dc->DrawFill(path, p.at.origin_x, p.at.origin_y, err, 1);
  if (*err) return;
  if (face.line_format && !face.line_format->fAuto()) {
    face.line_format->SetPalette(p.dc, p.viewer, err);
  } else {
    p.dc->SetSolidLineStyle(0);
    p.dc->SetSolidPalette(face.line_colour, 0);
  }
  if (!*err) p.dc->DrawLine(path, p.at.origin_x, p.at.origin_y, err, 1);

  // Gridlines of every set, then the cross lines over them. The first and last major lines are the
  // box's edges; a value set also leaves out its first minor line, which lies on the floor.
  for (const _3D_AXIS& axis : face.axes) {
    // Kinds above `kSeries` are the cross sets, left to the second loop. A set without an axis
    // record has no grid formats to read.
    if (*err || axis.kind > _3D_AXIS::kSeries || !axis.axis) continue;
    if (const _XLS_LINE_FMT* minor = axis.axis->minor_grid.get()) {
      AxisPen(p, minor, err);
      // `StrokePairs` stops at once if the pen failed, so the error needs no test between the two
      // calls. Minor lines come before the major ones, which then lie on top.
      StrokePairs(p, axis.minor.Span(), axis.kind == _3D_AXIS::kValue ? 1 : 0, axis.minor.Size() / 2, err);
    }
    if (const _XLS_LINE_FMT* major = axis.axis->major_grid.get(); major && !*err) {
      AxisPen(p, major, err);
      StrokePairs(p, axis.major.Span(), 1, axis.major.Size() / 2 - 1, err);
    }
  }
  for (const _3D_AXIS& axis : face.axes) {
    if (*err || axis.kind < _3D_AXIS::kCategoryCross || !axis.axis || !axis.axis->axis_line) continue;
    if (axis.major.Size() < 2) continue;
    AxisPen(p, axis.axis->axis_line.get(), err);
    // The points of a cross set lie in a row at one height, so the first and the last span the
    // whole axis: boundaries 0, 0.5 and 1 give a line from 0 to 1.
    if (!*err) StrokeSegment(p, axis.major[0], axis.major.Last(), err);
  }
}

void _3D_WALLS::TickDrawing(const WallPaint& p, int* err) const {
  *err = ERR_OK;
  const auto ticks_of = [&](int face, int kind_a, int kind_b) {
    // An index of -1, as `Sort` leaves it when no far face qualifies, draws nothing.
    if (face < 0 || face >= faces_.Size() || faces_[face].kind == kFaceTop) return;
    for (const _3D_AXIS& axis : faces_[face].axes)
      if (!*err && (axis.kind == kind_a || axis.kind == kind_b)) DrawTicks(axis, p, err);
  };
  ticks_of(floor_face_, _3D_AXIS::kCategory, _3D_AXIS::kSeries);
  ticks_of(value_face_, _3D_AXIS::kValue, _3D_AXIS::kValue);
  // Cross axes get their marks on the near faces, from index 2 down to 0, so that the nearest is
  // drawn last.
  for (int i = std::min(kFarFaces, faces_.Size()) - 1; i >= 0; --i)
    ticks_of(i, _3D_AXIS::kCategoryCross, _3D_AXIS::kSeriesCross);
}

// Needs at least two major points. `along_x` says whether the marks run horizontally, and `flip`
// turns their sense. Angles are in tenths of a degree: at 800 category marks run horizontally and
// are flipped, at 1000 horizontally without the flip, and at 3400 vertically without it.
// `DrawTicks` replaces `flip` whenever the line itself shows a direction.
void _3D_WALLS::TickDirection(const _3D_AXIS& axis, int side, bool* along_x, bool* flip) const {
  const _3D_VECTOR& a0 = axis.major[0];
  const _3D_VECTOR& a1 = axis.major[1];
  const int a = angle_x_;
  const bool turned = angle_y_ != 0;  // a horizontal chart's quarter turn
  switch (axis.kind) {
    case _3D_AXIS::kValue:
      *along_x = !turned;
      *flip = turned ? (side ? a1.y < a0.y : a1.y > a0.y) : (side ? a1.x < a0.x : a1.x > a0.x);
      return;
    case _3D_AXIS::kCategory:
    case _3D_AXIS::kCategoryCross:
      if (turned) {
        *along_x = true;
        *flip = true;
        return;
      }
      *along_x = (a >= 630 && a <= 1179) || (a >= 2430 && a <= 2979);
      *flip = a >= 630 && a <= 899;
      return;
    // The series axis lies at right angles to the categories, so its marks run horizontally just
    // where category marks do not: vertically at 2500, with the flip, and horizontally at 3400.
    default:  // series
      *along_x = !((a >= 630 && a <= 1179) || (a >= 2430 && a <= 2979));
      *flip = a >= 2430 && a <= 2979;
      return;
  }
}

// The near end minus the far end, measured in the marks' direction. A near x of 0.1 and a far x of
// 0.4 give -0.3: outside lies to the left. With equal depths the first end counts as the near one.
float _3D_WALLS::Away(const _3D_AXIS& axis, bool along_x) {
  const int side = axis.major[0].z > axis.major[1].z ? 1 : 0;
  const _3D_VECTOR& near = axis.major[side];
  const _3D_VECTOR& far = axis.major[1 - side];
  return along_x ? near.x - far.x : near.y - far.y;
}

void _3D_WALLS::DrawTicks(const _3D_AXIS& axis, const WallPaint& p, int* err) const {
  *err = ERR_OK;
  if (!axis.axis || axis.major.Size() < 2) return;
  const _XLS_LINE_FMT* line = axis.axis->axis_line.get();
  // An axis line whose format shows nothing takes its marks away too, while a missing format still
  // gets the default pen.
  if (line && line->IsNull(p.viewer)) return;
  AxisPen(p, line, err);
  if (*err) return;
  // Ticks stand at the nearer end of every line.
  const int side = axis.major[0].z > axis.major[1].z ? 1 : 0;
  bool along_x = false, flip = false;
  TickDirection(axis, side, &along_x, &flip);
  // Outside marks carry the line on past its near end, away from the wall, where the labels
  // lie; inside marks run back along it. The angle rule above decides only when the line shows
  // no length in the marks' direction.
  float away = Away(axis, along_x);
  // A cross line's lines have no length: its marks point as those on the floor do.
  if (away == 0 && floor_face_ >= 0 &&
      (axis.kind == _3D_AXIS::kCategoryCross || axis.kind == _3D_AXIS::kSeriesCross)) {
    // When the floor is not among the far faces, `away` stays 0 and the flip from `TickDirection`
    // stands.
    const int floor_kind = axis.kind == _3D_AXIS::kCategoryCross ? _3D_AXIS::kCategory : _3D_AXIS::kSeries;
    for (const _3D_AXIS& a : faces_[floor_face_].axes)
      if (a.kind == floor_kind && a.major.Size() >= 2) away = Away(a, along_x);
  }
  if (away != 0) flip = away > 0;
  const _XLS_TICK* tick = axis.axis->tick.get();
  // Offsets for a length of 4 without a flip: inside 0 to 4, outside 0 to -4; a flip swaps these
  // two, and a cross mark runs from -4 to 4 either way. Any other mark draws nothing.
  const auto draw = [&](std::span<const _3D_VECTOR> points, int mark, int length) {
    int from, to;
    switch (mark) {
      case _XLS_TICK::kMarkInside:
        from = 0, to = flip ? -length : length;
        break;
      case _XLS_TICK::kMarkOutside:
        from = 0, to = flip ? length : -length;
        break;
      case _XLS_TICK::kMarkCross:
        from = -length, to = length;
        break;
      default:
        return;
    }
    for (size_t k = 0; 2 * k + 1 < points.size() && !*err; ++k) {
      // The near side found on the first line serves the others as well, because the lines of a
      // set list their ends in the same order.
      const _3D_VECTOR& at = points[2 * k + side];
      const int x = SceneCoord(p.at.scale_x, at.x), y = SceneCoord(p.at.scale_y, at.y);
      p.path->SetZeroLength();
      // The length is added after the scaling, so marks keep their size however large the scene is
      // drawn.
      p.path->MoveTo(along_x ? x + from : x, along_x ? y : y + from, err);
      if (!*err) p.path->LineTo(along_x ? x + to : x, along_x ? y : y + to, err);
      if (!*err) p.dc->DrawLine(p.path, p.at.origin_x, p.at.origin_y, err, 1);
    }
  };
  draw(axis.major.Span(), tick ? tick->major_mark : kDefaultTickMark, p.major_tick);
  draw(axis.minor.Span(), tick ? tick->minor_mark : kDefaultTickMark, p.minor_tick);
  // The axis line itself, along the near ends: with ten points and side 1 it runs from point 1 to
  // point 9. It uses the pen set for the marks.
  if (!*err) StrokeSegment(p, axis.major[side], axis.major[axis.major.Size() - 2 + side], err);
}

// Labels go on the side to which the near end points, the side where outside marks lie. Equal
// coordinates fall to the right or below. Needs at least two major points.
int _3D_WALLS::LabelSide(const _3D_AXIS& axis) const {
  const _3D_VECTOR& p0 = axis.major[0];
  const _3D_VECTOR& p1 = axis.major[1];
  const bool first_far = p0.z > p1.z;
  const _3D_VECTOR& n = first_far ? p1 : p0;
  const _3D_VECTOR& f = first_far ? p0 : p1;
  const bool turned = angle_y_ != 0;  // a horizontal chart's quarter turn
  switch (axis.kind) {
    case _3D_AXIS::kValue:
      return turned ? (n.y >= f.y ? kBelow : kAbove) : (n.x >= f.x ? kRight : kLeft);
    case _3D_AXIS::kCategory:
      return turned ? (n.x >= f.x ? kRight : kLeft) : (n.y >= f.y ? kBelow : kAbove);
    default:
      return n.y >= f.y ? kBelow : kAbove;
  }
}

void _3D_WALLS::Labels(int kind, int count, const ScenePlacement& at, Array<WallLabel>* out, int* err) const {
  *err = ERR_OK;
  // -1 means that no far face carries this axis, and then it gets no labels.
  const int face = kind == _3D_AXIS::kValue ? value_face_ : floor_face_;
  if (face < 0) return;
  for (const _3D_AXIS& axis : faces_[face].axes) {
    if (axis.kind != kind || !axis.axis || axis.major.Size() < 2) continue;
    // No tick record shows labels; a record can switch them off.
    if (axis.axis->tick && axis.axis->tick->label_position == _XLS_TICK::kLabelNone) return;
    // Values are written at their major lines, categories and series at the centres, which are
    // kept as the minor lines.
    const std::span<const _3D_VECTOR> points =
        kind == _3D_AXIS::kValue ? axis.major.Span() : axis.minor.Span();
    const int j = _3D_AXIS::FrontAtIdx(points);
    const int side = LabelSide(axis);
    // `j` picks the near end, and steps of two stay on that side: from 1 the points are 1, 3 and
    // 5. The loop ends at `count` or when the points run out, whichever comes first.
    for (int i = 0; i < count && j + 2 * i < static_cast<int>(points.size()) && !*err; ++i) {
      const _3D_VECTOR& v = points[j + 2 * i];
      // The origin is added here, unlike in the drawing code, which hands it to the device along
      // with the path. Entries are appended to what `out` already holds.
      out->Add(
          {i, at.origin_x + SceneCoord(at.scale_x, v.x), at.origin_y + SceneCoord(at.scale_y, v.y), side},
          err);
    }
    return;
  }
}

}  // namespace zq
