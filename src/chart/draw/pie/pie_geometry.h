// The geometry of the flat pie family: angles, explosion and the outlines of slices, rings, the
// bar of a bar of pie and the two pies of a pie of pie. Painters of the pie drawers call these;
// they draw nothing themselves.
//
// Angles are tenths of a degree, 0..3599, 0 pointing up (12 o'clock) and growing clockwise on
// the page: the point at angle a and distance r from (cx, cy) is (cx + r sin a, cy - r cos a),
// with the true sine.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

class _PATH;

/// Angle arithmetic of slices.
struct PieAngles {
  /// The angle reached after `share` (0..1) of a turn from `first`; the product is truncated.
  static int Angle(double share, int first);
  /// The middle of the span from a to b, clockwise; equal angles give the opposite direction.
  static int Center(int a, int b);
  /// The clockwise span from a to b.
  static int Distance(int a, int b);
  static double Sin(int angle);
  static double Cos(int angle);
};

struct PiePoint {
  int x = 0, y = 0;
  bool operator==(const PiePoint&) const = default;
};

/// The point at `angle` and distance `r` from (cx, cy), truncated.
PiePoint PointAt(double cx, double cy, double r, int angle);

/// Where exploded slices may go, and the scale of every radius of a chart group:
/// 100 / (100 + the largest explosion), so that the most exploded slice still fits.
struct PieRoom {
  int left = 0, top = 0, right = 0, bottom = 0;
  double radius_scale = 1.0;

  /// The radius scale for a largest explosion of `percent` (negative counts as 0).
  static double ScaleFor(int percent);
  /// From (cx, cy) along the ray at `angle` to the border, truncated; 0 outside the room.
  int BorderDistance(int cx, int cy, int angle) const;
  /// The explosion (percent) that keeps a slice from `start` to `end` of radius `r` exploded
  /// by `percent` inside the room: `percent` when it fits, less when not, 0 for none asked.
  int AvailableExplosion(int cx, int cy, int r, int percent, int start, int end) const;
};

/// Where the rim of a slice begins and ends once it is turned into place (connector lines of
/// the split pies start there).
struct SliceRim {
  PiePoint start, end;
  bool line = false;  // the outline is one radius
};

/// A slice from `start` to `end` about (cx, cy) with radius `r` (before the room's scale),
/// exploded by `percent` as far as the room allows; equal angles make a whole circle. Appends
/// to `path`, which the caller has emptied.
SliceRim MakePie(_PATH* path, const PieRoom& room, int cx, int cy, int r, int percent, int start, int end,
                 int* err);
/// A zero-width slice: a radius from the exploded centre in direction `angle`.
SliceRim MakePieLine(_PATH* path, const PieRoom& room, int cx, int cy, int r, int percent, int angle,
                     int* err);
/// A ring segment between `inner` and `outer` percent of the radius.
void MakeDoughnut(_PATH* path, const PieRoom& room, int cx, int cy, int r, double inner, double outer,
                  int percent, int start, int end, int* err);
void MakeDoughnutLine(_PATH* path, const PieRoom& room, int cx, int cy, int r, double inner, double outer,
                      int percent, int angle, int* err);

/// The places of a bar of pie in its plot rectangle: the pie on the left, the bar on the right.
struct BarOfPieLayout {
  int cx = 0, cy = 0, radius = 0;
  int bar_left = 0, bar_top = 0, bar_width = 0, bar_height = 0;
};
/// `gap` and `second_size` are the record's percentages (negative counts as 0).
BarOfPieLayout LayOutBarOfPie(int x, int y, int width, int height, int gap, int second_size);

/// The places of a pie of pie: both centres on one line, the second pie on the right.
struct PieOfPieLayout {
  int cy = 0;
  int first_cx = 0, first_radius = 0;
  int second_cx = 0, second_radius = 0;
};
PieOfPieLayout LayOutPieOfPie(int x, int y, int width, int height, int gap, int second_size);

/// The angle at which the first pie of a split starts: the combined slice of `second_share`
/// faces 3 o'clock (900 when nothing stays in the first pie).
int SplitFirstAngle(double second_share, bool first_empty);

/// How far the connectors of a pie of pie lean (tenths of a degree) on the second pie.
int ConnectorTilt(double second_share, int first_radius, int second_radius);

}  // namespace zq
