// `_3D_PIE_DRAW`: the drawer of pies whose chart group is 3D (a 3D bar of pie is drawn as a 3D
// pie). The disc is seen from above at the view's elevation: an ellipse for its top and, below
// the front half, a side wall of the disc's depth. Slices are painted back to front, each one's
// sides before its top, in a darker shade of its colour; .xls charts may put a label with the
// category name and percentage on each slice.
//
// Angles are those of the flat pies (pie_geometry.h): tenths of a degree from 12 o'clock,
// clockwise on the page. On the ellipse of radii A, B about (cx, cy) the point at angle a is
// (cx + A sin a, cy - B cos a), so the front of the disc is 900..2700.
#pragma once

#include <vector>

#include "chart/draw/chart_drawer.h"
#include "chart/draw/pie/pie_geometry.h"

namespace zq {

/// The disc of a 3D pie and the outlines of its slices. Outlines are appended to a path that
/// the caller has emptied, in the coordinates of the disc.
struct PieDisc {
  int cx = 0, cy = 0;  // centre of the top face
  int rx = 0, ry = 0;  // radii of the top face before the radius scale
  int depth = 0;       // height of the side wall
  PieRoom room;        // where exploded slices may go; its bottom is raised by the depth

  /// The disc in `plot` for a view of elevation `elevation` (degrees, held to 10..80) and height
  /// `height` (percent of the base, held to 5..500), centred in the plot. Its width is the
  /// plot's, unless top face and wall would be taller than the plot: then it shrinks to fit.
  /// `room` is the explosion limit, `largest` the largest explosion of the series.
  static PieDisc LayOut(const ChartRect& plot, int elevation, int height, const PieRoom& room, int largest);

  /// The explosion (percent) that keeps a slice from `start` to `end` inside the room.
  int Explosion(int percent, int start, int end) const;
  /// Drawing order: the page y of the slice's middle on the top face.
  int Key(int start, int end) const;
  /// The top face of a slice; equal angles make the whole disc.
  void Top(_PATH* path, int percent, int start, int end, int* err) const;
  /// The wall below the slice's part of the front half and the cut faces that face the viewer.
  void Sides(_PATH* path, int percent, int start, int end, int* err) const;
  /// The cut face of a slice of no width, wherever it faces.
  void CutFace(_PATH* path, int percent, int angle, int* err) const;
  /// The box of a slice's label (document units): 500 by 250, its anchor 70 % of the way to the
  /// rim, 125 from the box's right edge and centred in its height.
  ChartRect LabelBox(int percent, int start, int end) const;

 private:
  PiePoint Rim(double ex, double ey, double a, double b, int angle) const;
  /// The top-face centre of a slice moved out by its explosion.
  void Centre(int percent, int start, int end, double* ex, double* ey) const;
  void AddWall(_PATH* path, double ex, double ey, double a, double b, int from, int to, int* err) const;
  void AddCut(_PATH* path, double ex, double ey, double a, double b, int angle, int* err) const;
};

class _3D_PIE_DRAW final : public _CHART_DRAW_Hcy {
 public:
  static Owned<_CHART_DRAW_Hcy> New(void* app, int* err);

 protected:
  void CalcPosition(int* err) override;
  void DrawAxisFrame(_DC* dc, int* step, int* err) override;
  void DrawAxis(_DC* dc, int* step, int* err) override;
  void MakeLegendString(int* err) override;

 private:
  struct Slice {
    int start = 0, end = 0, explode = 0, point = 0;
    double share = 0;
    int key = 0;
  };

  /// Disc, slices and labels of chart group `format` of the primary axis group.
  void DrawAxisChart(_DC* dc, int format, int* err);
  void Draw3DPie(_DC* dc, int* err);
  void DrawLabels(_DC* dc, int* err);
  void SetSliceFill(_DC* dc, int point, bool shade, int* err);
  void FillAndStroke(_DC* dc, int point, bool shade, int* err);

  Ref<_CATEGORY_VALUES> categories_;
  ChartRect plot_;
  PieRoom room_;  // the explosion limit of the chart
  PieDisc disc_;
  int series_ = -1;  // the series array drawn
  int format_ = 0;   // the chart group drawn
  bool vary_ = false;
  Array<Slice> slices_;  // in drawing order
};

}  // namespace zq
