// The scene engine of the 3D charts: polygons (faces) in a unit cube, grouped into objects, turned
// by the view, ordered back to front and painted in that order. There is no depth buffer and no
// lighting model; faces are painted in depth order and shaded by a few fixed rules.
//
// Scene units: x grows to the right (categories), y grows downwards (0 is the top of the plot, 1 the
// floor), z is the depth (series). Every turn is about (0.5, 0.5, 0.5). After the view transform a
// larger z is farther from the viewer. Vertices are floats; construction arithmetic is double.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

class _DC;
class _PATH;
class _VIEWER;
class _XLS_AREA_FMT;
class _XLS_LINE_FMT;

struct _3D_VECTOR {
  float x = 0, y = 0, z = 0;

  static _3D_VECTOR Of(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  bool operator==(const _3D_VECTOR&) const = default;
};

/// The sine and cosine of an angle in tenths of a degree, from the engine's sine table.
struct Turn {
  float sin = 0, cos = 1;
  static Turn Of(int tenths);
};

/// One operation of the view transform. The shears move x or y by depth (an oblique projection);
/// the turns rotate in the x-z, x-y or y-z plane, the last optionally with perspective.
struct SceneTransform {
  enum Op : uint8_t { kShearX, kShearY, kTurnXZ, kTurnXY, kTurnYZ };

  Op op = kTurnXZ;
  Turn turn;
  int perspective = 0;  // kTurnYZ only: the viewer's distance; 0 for none

  static SceneTransform Of(Op op, int tenths, int perspective = 0) {
    return {op, Turn::Of(tenths), op == kTurnYZ ? perspective : 0};
  }
  /// Moves a vertex.
  void Apply(_3D_VECTOR& v) const;
  /// Moves a centre: a shear turns it instead, so centres stay usable as depth references while the
  /// vertices around them are sheared.
  void ApplyToCentre(_3D_VECTOR& v) const;
};

/// The order of two centres: depth in thousandths first, then the low bytes of the y and x
/// thousandths, which only break ties between centres of (nearly) equal depth.
struct DepthKey {
  int32_t z = 0;
  uint8_t y = 0, x = 0;

  static DepthKey Of(const _3D_VECTOR& centre);
  auto operator<=>(const DepthKey&) const = default;
};

/// One polygon of an object: `count` points of the object's point list from `first`.
struct _3D_FACE {
  /// Which side of its object the face is (builders number them 1 to 6).
  int kind = 0;
  /// 0 unless the builder sets it; surface bands store their band index here.
  int tag = 0;
  int first = 0;
  int count = 0;
  _3D_VECTOR centre;
  // Sorting state, set once per sort.
  DepthKey key;
  int order = 0;
};

/// Face kinds that every builder follows.
enum FaceKind : int {
  kFaceFront = 1,  // smaller z
  kFaceBack = 2,
  kFaceLeft = 3,  // also every side facet of a cylinder
  kFaceRight = 4,
  kFaceTop = 5,    // cap at the second y bound; ribbon upper side
  kFaceFloor = 6,  // cap at the first y bound; ribbon lower side
};

/// The extent of a set of vertices.
struct SceneBox {
  _3D_VECTOR min{10000, 10000, 10000};
  _3D_VECTOR max{-10000, -10000, -10000};
  void Widen(const _3D_VECTOR& v);
  bool Empty() const { return min.x > max.x; }
};

/// One solid of the scene: its faces, the centre that orders it, and its colours.
class _3D_OBJECT : public _BASE_CLASS {
 public:
  enum Type { kCube = 1, kCylinder = 2, kLine = 3, kArea = 4, kSurface = 5 };

  virtual int Type() const = 0;

  // Painting. An object is painted as items from the last to the first: a path, a fill, a pen.
  virtual int PathItemCount() { return faces_.Size(); }
  /// The polygon of face `item`, scaled by (sx, sy) and truncated; scene z is not used.
  virtual void MakeAreaPath(_PATH* path, float sx, float sy, int item, int* err);
  /// The outline to stroke; by default the area path is stroked as it stands.
  virtual void MakeLinePath(_PATH* path, float sx, float sy, int item, int* err) { *err = ERR_OK; }
  /// Depth shading of the area colour: the nearest face keeps it, farther faces get darker down to
  /// about half; a floor cap is black while the fill is automatic.
  virtual void SetAreaPalette(_DC* dc, _VIEWER* viewer, int item, int* err);
  virtual void SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err);
  virtual char UseAntiAlias() const { return 1; }

  // Depth order.
  /// Sorts the faces nearest first.
  virtual void SortFace(int* err);
  virtual void Transform(const SceneTransform& t);
  void Widen(SceneBox& box) const;

  // Building.
  /// Appends a face of `points`.
  void AddFace(int kind, std::span<const _3D_VECTOR> points, const _3D_VECTOR& centre, int* err, int tag = 0);
  /// Starts an empty face that `AddPoint` fills.
  void StartFace(int kind, const _3D_VECTOR& centre, int* err);
  void AddPoint(const _3D_VECTOR& point, int* err);

  void SetAreaFormat(const _XLS_AREA_FMT* format, int colour) {
    area_format_ = format;
    area_colour_ = colour;
  }
  void SetLineFormat(const _XLS_LINE_FMT* format, int colour) {
    line_format_ = format;
    line_colour_ = colour;
  }

  int FaceCount() const { return faces_.Size(); }
  const _3D_FACE& FaceAt(int i) const { return faces_[i]; }
  std::span<const _3D_VECTOR> PointsOf(const _3D_FACE& face) const {
    return points_.Span().subspan(face.first, face.count);
  }
  const _3D_VECTOR& Centre() const { return centre_; }
  void SetCentre(const _3D_VECTOR& c) { centre_ = c; }
  int AreaColour() const { return area_colour_; }
  int LineColour() const { return line_colour_; }

  // Sorting state of the object array, set once per sort.
  DepthKey key;
  int order = 0;

 protected:
  _3D_OBJECT() : faces_(nullptr), points_(nullptr) {}
  /// Prepares the arrays; `faces` is the expected face count.
  void Construct(int faces, int* err);

  /// The polygon of `face` into `path`, closed when the object's outlines are.
  void PolygonPath(_PATH* path, const _3D_FACE& face, float sx, float sy, int* err) const;
  /// The line of two points as a sub-path of its own.
  static void SegmentPath(_PATH* path, const _3D_VECTOR& a, const _3D_VECTOR& b, float sx, float sy,
                          int* err);
  /// A solid fill of `colour`, unless the area format is explicit; then its own fill.
  void FillWith(_DC* dc, _VIEWER* viewer, int colour, int* err) const;
  /// The line format's own pen, or a solid hairline of `colour` without one.
  void PenWith(_DC* dc, _VIEWER* viewer, const _XLS_LINE_FMT* format, int colour, int* err) const;
  bool AutomaticFill() const;

  Array<_3D_FACE> faces_;
  Array<_3D_VECTOR> points_;
  _3D_VECTOR centre_;
  bool closed_ = true;                          // face outlines are closed paths
  const _XLS_AREA_FMT* area_format_ = nullptr;  // borrowed from the chart for one drawing
  int area_colour_ = 0xFFFFFF;
  const _XLS_LINE_FMT* line_format_ = nullptr;
  int line_colour_ = 0;
};

/// A scene coordinate scaled to document units.
int SceneCoord(float scale, float value);

/// Where and how large a scene is drawn: a scene point (x, y) lands at origin + (int)(scale * x).
struct ScenePlacement {
  int origin_x = 0, origin_y = 0;
  float scale_x = 1, scale_y = 1;
};

/// A scene: the objects of one drawing of one chart, built, transformed once, sorted once, painted.
class _3D_OBJ_GROUP final : public _BASE_CLASS {
 public:
  static Owned<_3D_OBJ_GROUP> New(void* app, int* err) { return Make<_3D_OBJ_GROUP>(app, err); }
  _3D_OBJ_GROUP() : objects_(nullptr) {}
  void Construct(int* err) {
    objects_.SetApp(app());
    *err = ERR_OK;
  }

  /// Takes the object into the scene; a null object (a failed builder) leaves the status alone.
  void Add(Owned<_3D_OBJECT> object, int* err);

  // The view transform, angles in tenths of a degree.
  void TransX(int angle) { Transform(SceneTransform::Of(SceneTransform::kShearX, angle)); }
  void TransZ(int angle) { Transform(SceneTransform::Of(SceneTransform::kShearY, angle)); }
  void RotateX(int angle) { Transform(SceneTransform::Of(SceneTransform::kTurnXZ, angle)); }
  void RotateY(int angle) { Transform(SceneTransform::Of(SceneTransform::kTurnXY, angle)); }
  void RotateZ(int angle, int perspective) {
    Transform(SceneTransform::Of(SceneTransform::kTurnYZ, angle, perspective));
  }
  void Transform(const SceneTransform& t);

  /// Faces of each object, then the objects, nearest first (stable on equal keys); then the extent.
  void SortObject(int* err);

  /// Paints from the farthest object to the nearest, each from its last item to its first: the area
  /// path, filled when `fill` is set, then the line path, stroked.
  void Paint(_DC* dc, _VIEWER* viewer, _PATH* path, const ScenePlacement& at, bool fill, int* err);

  int Count() const { return objects_.Size(); }
  _3D_OBJECT* At(int i) const { return objects_[i].get(); }
  /// The extent found by the last `SortObject`; both corners 0 for an empty scene.
  const _3D_VECTOR& Min() const { return min_; }
  const _3D_VECTOR& Max() const { return max_; }

 private:
  Array<Owned<_3D_OBJECT>> objects_;
  _3D_VECTOR min_, max_;
};

}  // namespace zq
