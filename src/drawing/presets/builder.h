// What the preset builders share: the request they answer (`Build`), a pen that appends to a
// path in 64-bit coordinates, and the list of builders that the shape table names.
//
// Builders compute in 64 bits and the pen saturates what it stores, so absurd adjust values from a
// file give absurd but finite outlines. The first failing path operation stops the pen; the
// builder then returns null with that status.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "drawing/presets/path_maker.h"

namespace zq::presets {

using V = int64_t;

constexpr V S = c_GeoSize;      // side of the preset square
constexpr V C = c_GeoSize / 2;  // its centre

/// Adjust lengths beyond this are no shape at all; bounding them keeps every product in 64 bits.
constexpr V kAdjustLimit = V{1} << 28;

struct Pt {
  V x, y;
};

struct Build {
  void* app;
  PresetShape& shape;
  const _GEOMETRY_STYLE* geo;
  int mode;
  int param;  // the apex x, the point count or the shape number, as the table says
  int* err;

  /// Adjust value `n` (1-10), `def` when unset, bounded to +-kAdjustLimit.
  V Adj(int n, V def) const;
  /// Adjust value `n` as stored (angles, which are only divided).
  V Raw(int n, V def) const;
  /// The box sides, each at least 1.
  V W() const { return shape.width > 1 ? shape.width : 1; }
  V H() const { return shape.height > 1 ? shape.height : 1; }
  /// The short-side rule: `v` in 1/21600 of the shorter side, as x and y extents of the square.
  void Short(V v, V& x, V& y) const;
  /// Text rectangle in square units, or directly in 1/10000.
  void Text(V left, V top, V width, V height) const;
  void TextDirect(V left, V top, V width, V height) const;
  bool Is(int m) const { return mode == m; }
};

/// An angle in tenths of a degree from an OfficeArt 16.16 value (from 3 o'clock), or from an Office
/// Open XML value in 1/60000 degree, in the engine's convention (0 up, clockwise), 0..3599.
V ArtAngle(V value);
V XmlAngle(V value);
V Norm(V tenths);
/// sin and cos of an angle in tenths, by the engine's table.
double Sin(V tenths);
double Cos(V tenths);
/// A 64-bit value clamped into `lo`..`hi`.
inline V Clamp(V v, V lo, V hi) { return v < lo ? lo : v > hi ? hi : v; }
inline V Min(V a, V b) { return a < b ? a : b; }
inline V Max(V a, V b) { return a > b ? a : b; }
/// Integer division that gives 0 for a zero divisor.
inline V Div(V a, V b) { return b == 0 ? 0 : a / b; }

class Pen {
 public:
  /// Makes the path with room for `capacity` points.
  Pen(Build& b, int capacity);
  /// Appends to an existing path.
  Pen(_PATH* path, int* err) : path_(path), err_(err) {}

  explicit operator bool() const { return path_ && *err_ == ERR_OK; }
  _PATH* path() const { return path_; }
  /// The finished path; null when an operation failed.
  Ref<_PATH> Done();

  void M(V x, V y);
  void L(V x, V y);
  void C(V x1, V y1, V x2, V y2, V x3, V y3);
  void To(V x, V y, bool lineTo) { lineTo ? L(x, y) : M(x, y); }
  void Z();
  void SetClose();
  /// A polygon: move to the first point, lines to the rest, closed when `close`.
  void Poly(std::initializer_list<Pt> points, bool close = true);
  /// Lines to every point.
  void Lines(std::initializer_list<Pt> points);

  // The primitives of `_PATH_Maker`, on 64-bit arguments.
  void Ellipse(V x, V y, V w, V h, bool reverse = false);
  void Arc(V cx, V cy, V rx, V ry, V a1, V a2, bool lineTo, bool reverse = false);
  void RArc(V cx, V cy, V rx, V ry, V a1, V a2, bool lineTo) { Arc(cx, cy, rx, ry, a1, a2, lineTo, true); }
  /// The bare elliptic arc element, joined to the current point by the device.
  void RawArc(V cx, V cy, V rx, V ry, V a1, V a2, bool reverse = false);
  void BoxArc(V l, V t, V r, V b, V x1, V y1, V x2, V y2, bool lineTo, bool reverse);
  void BoxCurve(V l, V t, V r, V b, V x1, V y1, V x2, V y2, bool lineTo, bool reverse);
  void RoundRect(V x, V y, V w, V h, V rx, V ry);
  void LeftBracket(V w, V r, bool lineTo);
  void RightBracket(V w, V r, bool lineTo);
  void LeftBrace(V cy, V w, V r, bool lineTo);
  void RightBrace(V cy, V w, V r, bool lineTo);
  void Bevel(V dx, V dy, int mode, V w, V h);

 private:
  Ref<_PATH> owned_;
  _PATH* path_ = nullptr;
  int* err_;
};

/// The point at angle `a` on the ellipse about (cx, cy), truncated.
Pt OnEllipse(V cx, V cy, V rx, V ry, V a);

/// Rewrites a finished path: x and y exchanged, then mirrored about the centre lines. Arcs follow,
/// since they are stored by their centre and axis points.
void Reshape(_PATH* path, bool transpose, bool mirrorX, bool mirrorY);
/// The same for the text rectangle of the shape.
void ReshapeText(PresetShape& shape, bool transpose, bool mirrorX, bool mirrorY);

using Builder = Ref<_PATH> (*)(Build&);

// Rectangles, polygons and flowchart symbols.
Ref<_PATH> Rectangle(Build&);
Ref<_PATH> RoundRectangle(Build&);
Ref<_PATH> Round1Rect(Build&);
Ref<_PATH> Round2SameRect(Build&);
Ref<_PATH> Round2DiagRect(Build&);
Ref<_PATH> Snip1Rect(Build&);
Ref<_PATH> Snip2SameRect(Build&);
Ref<_PATH> Snip2DiagRect(Build&);
Ref<_PATH> SnipRoundRect(Build&);
Ref<_PATH> Parallelogram(Build&);
Ref<_PATH> Trapezoid(Build&);
Ref<_PATH> Trapezoid2(Build&);
Ref<_PATH> Diamond(Build&);
Ref<_PATH> Triangle(Build&);
Ref<_PATH> IsocelesTriangle(Build&);
Ref<_PATH> Hexagon(Build&);
Ref<_PATH> Octagon(Build&);
Ref<_PATH> Pentagon(Build&);
Ref<_PATH> Heptagon(Build&);
Ref<_PATH> Decagon(Build&);
Ref<_PATH> Dodecagon(Build&);
Ref<_PATH> Plus(Build&);
Ref<_PATH> Plaque(Build&);
Ref<_PATH> Frame(Build&);
Ref<_PATH> HalfFrame(Build&);
Ref<_PATH> Corner(Build&);
Ref<_PATH> DiagStripe(Build&);
Ref<_PATH> Ellipse(Build&);
Ref<_PATH> Donut(Build&);
Ref<_PATH> Pie(Build&);
Ref<_PATH> Chord(Build&);
Ref<_PATH> Teardrop(Build&);
Ref<_PATH> FlowChart(Build&);  // every flowchart symbol; the shape number picks it

// Shaded and three-dimensional shapes.
Ref<_PATH> Cube(Build&);
Ref<_PATH> Can(Build&);
Ref<_PATH> Bevel(Build&);
Ref<_PATH> ActionButton(Build&);  // 189-200
Ref<_PATH> FoldedCorner(Build&);
Ref<_PATH> SmileyFace(Build&);
Ref<_PATH> Scroll(Build&);         // 97 vertical, 98 horizontal
Ref<_PATH> Ribbon(Build&);         // 53, 54
Ref<_PATH> EllipseRibbon(Build&);  // 107, 108

// Block arrows and arrow callouts.
Ref<_PATH> PointedArrow(Build&);  // 13, 66-68: right, left, down and up
Ref<_PATH> DoubleArrow(Build&);   // 69, 70: left-right and up-down
Ref<_PATH> QuadArrow(Build&);
Ref<_PATH> LeftRightUpArrow(Build&);
Ref<_PATH> LeftUpArrow(Build&);
Ref<_PATH> BentUpArrow(Build&);
Ref<_PATH> StripedRightArrow(Build&);
Ref<_PATH> NotchedRightArrow(Build&);
Ref<_PATH> HomePlate(Build&);
Ref<_PATH> Chevron(Build&);
Ref<_PATH> BentArrow(Build&);
Ref<_PATH> UturnArrow(Build&);
Ref<_PATH> ArrowCallout(Build&);  // 77-83
Ref<_PATH> QuadArrow2(Build&);
Ref<_PATH> QuadArrowCallout2(Build&);
Ref<_PATH> LeftRightUpArrow2(Build&);
Ref<_PATH> BentArrow2(Build&);
Ref<_PATH> UturnArrow2(Build&);
Ref<_PATH> CurvedArrow(Build&);  // 102-105
Ref<_PATH> CircularArrow(Build&);
Ref<_PATH> CircularArrow2(Build&);
Ref<_PATH> NotchedCircularArrow2(Build&);

// Lines, connectors, arcs, brackets and callouts.
Ref<_PATH> StraightConnector1(Build&);
Ref<_PATH> BentConnector(Build&);
Ref<_PATH> CurvedConnector(Build&);
Ref<_PATH> Arc(Build&);
Ref<_PATH> Arc2(Build&);
Ref<_PATH> BlockArc(Build&);
Ref<_PATH> BlockArc2(Build&);
Ref<_PATH> LeftBracket(Build&);
Ref<_PATH> RightBracket(Build&);
Ref<_PATH> BracketPair(Build&);
Ref<_PATH> LeftBrace(Build&);
Ref<_PATH> RightBrace(Build&);
Ref<_PATH> BracePair(Build&);
Ref<_PATH> LineCallout(Build&);  // 41-52, 178-181
Ref<_PATH> WedgeRectCallout(Build&);
Ref<_PATH> WedgeRRectCallout(Build&);
Ref<_PATH> WedgeEllipseCallout(Build&);
Ref<_PATH> Cloud(Build&);  // 106 and 207

// Stars, seals, waves and symbols.
Ref<_PATH> Star(Build&);
Ref<_PATH> Seal5(Build&);
Ref<_PATH> Seal4(Build&);
Ref<_PATH> SealRing(Build&);  // 58, 59, 60, 92: eight to 32 points
Ref<_PATH> SealN(Build&);
Ref<_PATH> IrregularSeal1(Build&);
Ref<_PATH> IrregularSeal2(Build&);
Ref<_PATH> Wave(Build&);
Ref<_PATH> DoubleWave(Build&);
Ref<_PATH> Heart(Build&);
Ref<_PATH> Heart2(Build&);
Ref<_PATH> LightningBolt(Build&);
Ref<_PATH> Moon(Build&);
Ref<_PATH> Sun(Build&);
Ref<_PATH> NoSmoking(Build&);
Ref<_PATH> MathMinus(Build&);
Ref<_PATH> MathPlus(Build&);
Ref<_PATH> MathEqual(Build&);
Ref<_PATH> MathDivide(Build&);
Ref<_PATH> MathMultiply(Build&);
Ref<_PATH> MathNotEqual(Build&);

}  // namespace zq::presets
