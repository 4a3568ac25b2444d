// The objects of 3D area and line charts. An area series is one slab: a front and a back outline
// made of its value row and its base row, closed by two end faces and by strips along both rows. A
// line series is a chain of ribbons, one flat quadrilateral in the depth direction for each pair of
// neighbouring categories. Both can carry drop lines from the values down to a base level.
#pragma once

#include <array>
#include <span>

#include "chart/draw3d/scene.h"

namespace zq {

/// The rows of one area slab, one entry per category: heights in scene units and x positions.
struct AreaRows {
  std::span<const double> first;   // the row nearer the floor
  std::span<const double> second;  // the row farther from it
  std::span<const double> xs;
  double zc = 0.5, depth = 0;  // the slab's centre and thickness in z
  double yc = 0.5;             // the height of the slab's centre
};

class _3D_OBJ_AREA final : public _3D_OBJECT {
 public:
  static Owned<_3D_OBJ_AREA> New(void* app, const AreaRows& rows, int* err) {
    return Make<_3D_OBJ_AREA>(app, err, rows);
  }
  void Construct(const AreaRows& rows, int* err);
  int Type() const override { return kArea; }

  /// The pen of the drop lines; null for none.
  void SetDropLine(const _XLS_LINE_FMT* format) { drop_format_ = format; }

  /// With drop lines, item 0 is the drop lines and item i the face i - 1.
  int PathItemCount() override { return faces_.Size() + (HasDropItem() ? 1 : 0); }
  void MakeAreaPath(_PATH* path, float sx, float sy, int item, int* err) override;
  void MakeLinePath(_PATH* path, float sx, float sy, int item, int* err) override;
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, int item, int* err) override;
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) override;
  /// Sorts the faces and picks the nearer outline, among the nearer half, to carry the drop lines.
  void SortFace(int* err) override;

 private:
  static constexpr int kNoFace = 255;

  bool HasDropItem() const { return drop_face_ != kNoFace; }
  /// The face of an item, or -1 for the drop-line item.
  int FaceOfItem(int item) const { return HasDropItem() ? item - 1 : item; }
  void MakerAreaFace(const AreaRows& rows, double z, int kind, int* err);
  void MakeSideFace(double ya, double yb, double x, double z, double depth, int kind, int* err);
  void MakerAreaTopBottom(std::span<const double> ys, std::span<const double> xs, double z, double depth,
                          int kind, int* err);
  void MakeTopBottomAreaPath(_PATH* path, const _3D_FACE& strip, float sx, float sy, int* err) const;
  void MakeTopBottomLinePath(_PATH* path, const _3D_FACE& strip, float sx, float sy, int* err) const;
  void MakeDropLinePath(_PATH* path, float sx, float sy, const _3D_FACE& outline, int* err) const;

  const _XLS_LINE_FMT* drop_format_ = nullptr;
  int drop_face_ = kNoFace;
};

/// One ribbon segment from (x1, y1) to (x2, y2), `depth` deep around z = zc.
struct LineSegment {
  double y1 = 0, y2 = 0, x1 = 0, x2 = 0;
  double zc = 0.5, depth = 0;
};

class _3D_OBJ_LINE final : public _3D_OBJECT {
 public:
  static Owned<_3D_OBJ_LINE> New(void* app, const LineSegment& segment, int* err) {
    return Make<_3D_OBJ_LINE>(app, err, segment);
  }
  void Construct(const LineSegment& segment, int* err);
  int Type() const override { return kLine; }

  /// Drop lines down to the scene height `base`; a null format removes them.
  void SetDropLine(const _XLS_LINE_FMT* format, double base, int* err);

  /// Only the nearer side of the ribbon is painted, after the drop lines when there are any.
  int PathItemCount() override { return drop_format_ ? 2 : 1; }
  void MakeAreaPath(_PATH* path, float sx, float sy, int item, int* err) override;
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, int item, int* err) override;
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) override;
  void Transform(const SceneTransform& t) override;

 private:
  bool IsDropItem(int item) const { return drop_format_ && item == 0; }

  const _XLS_LINE_FMT* drop_format_ = nullptr;
  std::array<_3D_VECTOR, 4> base_{};  // below corners 0, 1, 3 and 2 of the ribbon
};

}  // namespace zq
