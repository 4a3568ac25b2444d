/*
 * Turns, orders and paints the polygons of a 3D chart. Builders fill an object's face and point
 * lists; the transform then moves vertices and centres, sorting gives faces and objects a depth
 * key, and painting walks both lists backwards so that nearer shapes cover farther ones. The
 * sequence matters: keys come from the centres as they stand at the sort, so a later transform
 * would leave the order stale, and shading reads an item's index as its depth rank.
 */
#include "chart/draw3d/scene.h"

#include <algorithm>
#include <cmath>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "chart/draw/coord.h"
#include "chart/model/format_records.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

/// A perspective divisor at or below 0 would flip or explode far points; deep scenes stop here.
constexpr float kMinPerspectiveScale = 0.05f;

/// Faces of a depth-shaded object darken from full colour by up to this many levels of 255.
constexpr double kShadeRange = 128.0;

/// Nearest first; the order before the sort breaks ties, so equal keys keep their building order.
template <class T>
bool Nearer(const T& a, const T& b) {
  if (a.key != b.key) return a.key < b.key;
  return a.order < b.order;
}

}  // namespace

int SceneCoord(float scale, float value) {
  // A single-precision product, truncated towards zero as every scene point is.
  return ToCoord(std::trunc(static_cast<double>(scale * value)));
}

Turn Turn::Of(int tenths) {
  const int a = _StdLib::exp_angle(tenths);
  // The table's sine form answers sin(-a).
  return {static_cast<float>(-_StdLib::exp_angle2sin(a)), static_cast<float>(_StdLib::exp_angle2cos(a))};
}

void SceneTransform::Apply(_3D_VECTOR& v) const {
  const float s = turn.sin, c = turn.cos;
  // Offsets from the cube's centre are taken before anything is written, because the turns still
  // need the old values after their first assignment.
  const float x = v.x - 0.5f, y = v.y - 0.5f, z = v.z - 0.5f;
  switch (op) {
    case kShearX:
      // Scales x itself and not its offset, so at z = 0.5 a vertex with x = 0.5 lands at 0.5 * c.
      v.x = c * v.x - z * s;
      break;
    case kShearY:
      v.y = c * v.y - z * s;
      break;
    case kTurnXZ:
      v.x = x * c - z * s + 0.5f;
      v.z = x * s + z * c + 0.5f;
      break;
    case kTurnXY:
      v.x = x * c - y * s + 0.5f;
      v.y = x * s + y * c + 0.5f;
      break;
    case kTurnYZ: {
      v.z = y * s + z * c + 0.5f;
      const float turned_y = y * c - z * s;
      if (perspective == 0) {
        v.y = turned_y + 0.5f;
        break;
      }
      // Uses the turned z, so that is stored first. With perspective 50, z = 1 gives k = 2 and
      // halves the offset from the centre, while z = 0 gives k = 1 and keeps it. z itself is not
      // divided.
      const float k = std::max(v.z * static_cast<float>(perspective) / 50 + 1, kMinPerspectiveScale);
      v.x = x / k + 0.5f;
      v.y = turned_y / k + 0.5f;
      break;
    }
  }
}

void SceneTransform::ApplyToCentre(_3D_VECTOR& v) const {
  // Works on a copy whose shear is swapped for the turn by the same angle, without perspective;
  // the turns go through unchanged.
  SceneTransform as_turn = *this;
  if (op == kShearX) as_turn.op = kTurnXZ;
  if (op == kShearY) as_turn = {kTurnYZ, turn, 0};
  as_turn.Apply(v);
}

DepthKey DepthKey::Of(const _3D_VECTOR& c) {
  // The low byte wraps every 256 thousandths: y = 0.25 gives 250 but y = 0.5 gives 500 & 0xFF =
  // 244, so on equal z the second sorts first.
  auto thousandths = [](float v) { return Saturate<int32_t>(static_cast<double>(v * 1000.0f)); };
  return {thousandths(c.z), static_cast<uint8_t>(thousandths(c.y) & 0xFF),
          static_cast<uint8_t>(thousandths(c.x) & 0xFF)};
}

void SceneBox::Widen(const _3D_VECTOR& v) {
  min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
  max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
}

// ---- objects

void _3D_OBJECT::Construct(int faces, int* err) {
  faces_.SetApp(app());
  points_.SetApp(app());
  *err = ERR_OK;
  if (faces > 0) faces_.Reserve(faces, err);
}

void _3D_OBJECT::AddFace(int kind, std::span<const _3D_VECTOR> points, const _3D_VECTOR& centre, int* err,
                         int tag) {
  // Starting the face records where its points will begin, so it must come before the append.
  // `count` is set only once they are stored; a failed append leaves an empty face.
  StartFace(kind, centre, err);
  if (*err) return;
  faces_.Last().tag = tag;
  points_.Append(points, err);
  if (!*err) faces_.Last().count = static_cast<int>(points.size());
}

void _3D_OBJECT::StartFace(int kind, const _3D_VECTOR& centre, int* err) {
  *err = ERR_OK;
  _3D_FACE face;
  face.kind = kind;
  face.first = points_.Size();
  face.centre = centre;
  faces_.Add(face, err);
}

void _3D_OBJECT::AddPoint(const _3D_VECTOR& point, int* err) {
  *err = ERR_OK;
  if (points_.Add(point, err)) ++faces_.Last().count;
}

void _3D_OBJECT::Transform(const SceneTransform& t) {
  t.ApplyToCentre(centre_);
  for (_3D_FACE& face : faces_) t.ApplyToCentre(face.centre);
  for (_3D_VECTOR& v : points_) t.Apply(v);
}

void _3D_OBJECT::Widen(SceneBox& box) const {
  for (const _3D_VECTOR& v : points_) box.Widen(v);
}

void _3D_OBJECT::SortFace(int* err) {
  *err = ERR_OK;
  for (int i = 0; i < faces_.Size(); ++i) {
    faces_[i].key = DepthKey::Of(faces_[i].centre);
    faces_[i].order = i;
  }
  // std::sort is not stable by itself; the `order` just stored settles equal keys. Only the face
  // records move, and `first` still finds their points.
  std::sort(faces_.begin(), faces_.end(), Nearer<_3D_FACE>);
}

void _3D_OBJECT::PolygonPath(_PATH* path, const _3D_FACE& face, float sx, float sy, int* err) const {
  *err = ERR_OK;
  path->SetZeroLength();
  bool first = true;
  for (const _3D_VECTOR& v : PointsOf(face)) {
    const int x = SceneCoord(sx, v.x), y = SceneCoord(sy, v.y);
    if (first)
      path->MoveTo(x, y, err);
    else
      path->LineTo(x, y, err);
    if (*err) return;
    first = false;
  }
  // With no points `first` is still true, and the empty path is not closed.
  if (closed_ && !first) path->Close(err);
}

void _3D_OBJECT::SegmentPath(_PATH* path, const _3D_VECTOR& a, const _3D_VECTOR& b, float sx, float sy,
                             int* err) {
  // The path is not cleared here, so repeated calls can gather several segments in it.
  path->MoveTo(SceneCoord(sx, a.x), SceneCoord(sy, a.y), err);
  if (!*err) path->LineTo(SceneCoord(sx, b.x), SceneCoord(sy, b.y), err);
}

void _3D_OBJECT::MakeAreaPath(_PATH* path, float sx, float sy, int item, int* err) {
  if (item < 0 || item >= faces_.Size()) {
    // `Paint` reuses one path, so an item without a face must clear it, or the previous polygon
    // would be drawn again.
    path->SetZeroLength();
    *err = ERR_OK;
    return;
  }
  PolygonPath(path, faces_[item], sx, sy, err);
}

void _3D_OBJECT::SetAreaPalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  int colour = 0;
  if (item < 0 || item >= faces_.Size() || faces_[item].kind != kFaceFloor) {
    const int n = PathItemCount();
    // With six items the step is 21.33, so item 0 gets level 255 and item 5 gets 255 - 106 = 149.
    const double step = n > 0 ? kShadeRange / n : 0;
    const int level = 255 - static_cast<int>(step * item);
    colour = static_cast<int>(_StdLib::GrayColor(static_cast<uint32_t>(area_colour_), level));
  }
  FillWith(dc, viewer, colour, err);
}

void _3D_OBJECT::SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  PenWith(dc, viewer, line_format_, line_colour_, err);
}

bool _3D_OBJECT::AutomaticFill() const { return !area_format_ || area_format_->IsAuto(); }

void _3D_OBJECT::FillWith(_DC* dc, _VIEWER* viewer, int colour, int* err) const {
  if (!AutomaticFill()) return area_format_->SetPalette(dc, viewer, err);
  *err = ERR_OK;
  dc->SetSolidPalette(colour, 0);
}

void _3D_OBJECT::PenWith(_DC* dc, _VIEWER* viewer, const _XLS_LINE_FMT* format, int colour, int* err) const {
  if (format) return format->SetPalette(dc, viewer, err);
  *err = ERR_OK;
  dc->SetSolidLineStyle(0);
  dc->SetSolidPalette(colour, 0);
}

// ---- the scene

void _3D_OBJ_GROUP::Add(Owned<_3D_OBJECT> object, int* err) {
  if (!object) return;
  objects_.Add(std::move(object), err);
}

void _3D_OBJ_GROUP::Transform(const SceneTransform& t) {
  for (auto& object : objects_) object->Transform(t);
}

void _3D_OBJ_GROUP::SortObject(int* err) {
  *err = ERR_OK;
  for (int i = 0; i < objects_.Size(); ++i) {
    _3D_OBJECT& object = *objects_[i];
    object.SortFace(err);
    if (*err) return;
    object.key = DepthKey::Of(object.Centre());
    object.order = i;
  }
  std::sort(objects_.begin(), objects_.end(),
            [](const Owned<_3D_OBJECT>& a, const Owned<_3D_OBJECT>& b) { return Nearer(*a, *b); });
  SceneBox box;
  for (auto& object : objects_) object->Widen(box);
  // Without vertices the box is still inside out; zeros give it a size of 0 instead of a negative
  // one.
  if (box.Empty()) box = {{0, 0, 0}, {0, 0, 0}};
  min_ = box.min;
  max_ = box.max;
}

void _3D_OBJ_GROUP::Paint(_DC* dc, _VIEWER* viewer, _PATH* path, const ScenePlacement& at, bool fill,
                          int* err) {
  *err = ERR_OK;
  for (int i = objects_.Size() - 1; i >= 0; --i) {
    _3D_OBJECT& object = *objects_[i];
    for (int item = object.PathItemCount() - 1; item >= 0; --item) {
      // Built even when `fill` is off, because the default `MakeLinePath` leaves this path in
      // place to be stroked.
      object.MakeAreaPath(path, at.scale_x, at.scale_y, item, err);
      if (*err) return;
      if (fill) {
        object.SetAreaPalette(dc, viewer, item, err);
        if (!*err) dc->DrawFill(path, at.origin_x, at.origin_y, err, object.UseAntiAlias());
        if (*err) return;
      }
      object.MakeLinePath(path, at.scale_x, at.scale_y, item, err);
      // The pen is set only after the fill is drawn, as both may go through the same palette call
      // on `dc`.
      if (!*err) object.SetLinePalette(dc, viewer, item, err);
      if (!*err) dc->DrawLine(path, at.origin_x, at.origin_y, err, 1);
      if (*err) return;
    }
  }
}

}  // namespace zq
