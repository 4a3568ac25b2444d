// The view of a 3D chart: turn, tilt and perspective from the chart group's 3D record, and the one
// transform that every scene and the walls go through before they are sorted.
#pragma once

namespace zq {

class _XLS_3D;

struct View3D {
  int rotation = 0;   // tenths of a degree
  int elevation = 0;  // tenths of a degree
  int distance = 0;   // perspective distance; 0 without perspective
  int depth_percent = 100, gap_depth = 150;
  int height_percent = 100;  // 5..500
  bool perspective = false;
  bool horizontal = false;  // a horizontal bar chart: drawn as columns turned by a quarter turn
  bool autoscaling = false;

  /// Squeezes an angle in degrees into a tilt of at most 30 degrees either way: 0..30 or 330..360.
  static int Fold(int degrees);
  /// As `Fold` on the size of the angle, keeping its sign: -15 gives -5.
  static int FoldSigned(int degrees) { return degrees < 0 ? -Fold(-degrees) : Fold(degrees); }

  /// The view of `record`; a group without one gets the default record's view.
  static View3D From(const _XLS_3D* record, bool horizontal);

  /// Turns `target` (a scene or the walls): with perspective a turn about y then a tilt seen from the
  /// viewer's distance, else the oblique shears; a horizontal chart then gets its quarter turn.
  template <class Target>
  void Apply(Target& target) const {
    if (perspective) {
      target.RotateX(rotation);
      target.RotateZ(elevation, distance);
    } else {
      target.TransX(rotation);
      target.TransZ(elevation);
    }
    if (horizontal) target.RotateY(kQuarterTurn);
  }

  /// Columns turned this way put their base on the left and the first category at the bottom.
  static constexpr int kQuarterTurn = -900;
};

}  // namespace zq
