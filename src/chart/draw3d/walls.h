// The box every 3D axis chart stands in: the floor on which the categories run, the walls at the
// front and back of the depth and at both sides, and a ceiling that is never drawn. The faces carry
// the gridlines of the three axes and the lines where the value axis crosses. After the view
// transform the three faces farthest from the viewer are painted behind the series; tick marks and
// the anchors of tick labels come from the faces after the series.
#pragma once

#include <array>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "chart/draw3d/scene.h"

namespace zq {

class _XLS_AXIS;

/// One set of lines on a wall face; each line is a pair of points (2k and 2k + 1).
struct _3D_AXIS {
  enum Kind { kValue = 1, kCategory = 2, kSeries = 3, kCategoryCross = 4, kSeriesCross = 5 };

  int kind = kValue;
  Array<_3D_VECTOR> major;
  Array<_3D_VECTOR> minor;
  const _XLS_AXIS* axis = nullptr;  // its formats, tick record and font drive the drawing

  /// 1 when point 1 is nearer than point 0, else 0 (also with fewer than two points).
  static int FrontAtIdx(std::span<const _3D_VECTOR> points) {
    return points.size() >= 2 && points[1].z < points[0].z ? 1 : 0;
  }
};

struct _3D_WALL_FACE {
  int kind = 0;  // 1 front, 2 back, 3 left (x = 0), 4 right (x = 1), 6 floor, 5 ceiling
  std::array<_3D_VECTOR, 4> corners{};
  _3D_VECTOR centre;
  Array<_3D_AXIS> axes;
  const _XLS_AREA_FMT* area_format = nullptr;
  int area_colour = 0xFFFFFF;
  const _XLS_LINE_FMT* line_format = nullptr;
  int line_colour = 0;
  SceneBox extent;
  DepthKey key;
  int order = 0;

  _3D_AXIS* FindAxis(int kind);
  void AddAxis(_3D_AXIS axis, int* err);
};

/// Where a tick label goes: at `at` (document units), growing away from it towards `side`
/// (1 left, 2 right, 3 above, 4 below).
struct WallLabel {
  int index = 0;  // of the value, category or series
  int x = 0, y = 0;
  int side = 0;
};

/// What painting the walls needs beside the device: the scene's placement and the tick lengths.
struct WallPaint {
  _DC* dc = nullptr;
  _VIEWER* viewer = nullptr;
  _PATH* path = nullptr;
  ScenePlacement at;
  int major_tick = 0, minor_tick = 0;  // document units
};

class _3D_WALLS final : public _BASE_CLASS {
 public:
  enum LabelSide { kLeft = 1, kRight = 2, kAbove = 3, kBelow = 4 };

  /// The box `depth` deep about z = 0.5; a horizontal bar chart's floor is the face at y = 0.
  static Owned<_3D_WALLS> New(void* app, double depth, bool horizontal, int* err) {
    return Make<_3D_WALLS>(app, err, depth, horizontal);
  }
  _3D_WALLS() : faces_(nullptr) {}
  void Construct(double depth, bool horizontal, int* err);

  _3D_WALL_FACE* FindFace(int kind);
  int Count() const { return faces_.Size(); }
  const _3D_WALL_FACE& At(int i) const { return faces_[i]; }

  /// Walls are the faces of kinds 1 to 4.
  void SetWallsFormat(const _XLS_AREA_FMT* area, int area_colour, const _XLS_LINE_FMT* line, int line_colour);
  void SetFloorFormat(const _XLS_AREA_FMT* area, int area_colour, const _XLS_LINE_FMT* line, int line_colour);

  /// Value lines at the heights `major` and `minor` on the four walls.
  void MakeValueAxis(const _XLS_AXIS* axis, std::span<const double> major, std::span<const double> minor,
                     int* err);
  /// Category lines at the x `boundaries` (labels at the `centres`) on the front, back and floor; a
  /// cross line at height `yc` unless it lies on the floor.
  void MakeCategoryAxis(const _XLS_AXIS* axis, std::span<const double> boundaries,
                        std::span<const double> centres, double yc, int* err);
  /// Series lines at the z `boundaries` on the side walls and the floor, with their cross line.
  void MakeSeriesAxis(const _XLS_AXIS* axis, std::span<const double> boundaries,
                      std::span<const double> centres, double yc, int* err);

  // The view transform; each turn adds to its accumulated angle.
  void TransX(int angle) { Transform(SceneTransform::Of(SceneTransform::kShearX, angle), &angle_x_, angle); }
  void TransZ(int angle) { Transform(SceneTransform::Of(SceneTransform::kShearY, angle), &angle_z_, angle); }
  void RotateX(int angle) { Transform(SceneTransform::Of(SceneTransform::kTurnXZ, angle), &angle_x_, angle); }
  void RotateY(int angle) { Transform(SceneTransform::Of(SceneTransform::kTurnXY, angle), &angle_y_, angle); }
  void RotateZ(int angle, int perspective) {
    Transform(SceneTransform::Of(SceneTransform::kTurnYZ, angle, perspective), &angle_z_, angle);
  }

  /// Sorts the faces nearest first; then their extents, the value face and the floor face.
  void Sort();
  /// The extent of all faces' extents (minima from 100, maxima from -100).
  SceneBox Extent() const;
  int ValueFace() const { return value_face_; }
  int FloorFace() const { return floor_face_; }

  /// The three farthest faces, ceiling left out: fill, outline, gridlines, then cross lines.
  void Drawing(const WallPaint& p, int* err) const;
  /// Tick marks of the floor (category and series) and of the value face, then the cross ticks of
  /// the three nearest faces.
  void TickDrawing(const WallPaint& p, int* err) const;
  /// The anchors of the labels of axis `kind` (value, category or series) on the face that shows them;
  /// `count` is the number of labels the drawer has.
  void Labels(int kind, int count, const ScenePlacement& at, Array<WallLabel>* out, int* err) const;

 private:
  void Transform(const SceneTransform& t, int* angle, int by);
  void DrawFace(const _3D_WALL_FACE& face, const WallPaint& p, int* err) const;
  void DrawTicks(const _3D_AXIS& axis, const WallPaint& p, int* err) const;
  /// Along x (LR) or y (TB), and whether the ticks point the other way, for the axis's first line.
  void TickDirection(const _3D_AXIS& axis, int side, bool* along_x, bool* flip) const;
  int LabelSide(const _3D_AXIS& axis) const;
  /// How far the near end of the axis's first line lies past its far end, along x or y.
  static float Away(const _3D_AXIS& axis, bool along_x);

  Array<_3D_WALL_FACE> faces_;
  int angle_x_ = 0, angle_z_ = 0, angle_y_ = 0;
  int value_face_ = -1, floor_face_ = -1;
};

}  // namespace zq
