// Preset shape outlines: `_PATH_Maker` builds the paths of a preset shape in the 21600 square and
// reports its text rectangle; the primitives it builds them from (ellipses, arcs, rounded
// rectangles, brackets, braces, bevel faces) are offered to everyone who draws.
//
// A shape asks for up to six paths (`MAKE_PATH_MODE`); the gates say which ones a shape number
// has. Every call builds a fresh path and keeps nothing, so drawing threads may call it freely.
#pragma once

#include <string_view>

#include "drawing/style/geometry_style.h"
#include "graphics/geometry/path.h"

namespace zq {

enum MAKE_PATH_MODE : int {
  PATH_MODE_OUTLINE = 0,     // stroked; filled when the shape has no separate fill region
  PATH_MODE_ARROW_LINE = 1,  // open lines stroked with the arrow heads
  PATH_MODE_FILL = 2,        // filled, not stroked
  PATH_MODE_LIGHT_GRAY = 3,  // facets filled with shaded variants of the fill
  PATH_MODE_GRAY = 4,
  PATH_MODE_DARK_GRAY = 5,
};
constexpr int kPathModeCount = 6;

/// What a preset builder is told about its shape, and what it reports back.
struct PresetShape {
  int type = -1;  // the shape number (1-256)
  int width = 0;  // the shape box in document units; proportional presets keep their corners square
  int height = 0;

  /// Left, top, width and height of the text area in 1/10000 of the box, when `text_set`.
  int text[4] = {0, 0, c_TextRectScale, c_TextRectScale};
  bool text_set = false;
  /// The facets are painted before the fill region (curved arrows that pass behind themselves).
  bool facets_below = false;
};

class _PATH_Maker final : public _BASE_CLASS {
 public:
  /// The path of `mode` for the shape, or null with status 0 where the shape has none.
  static Ref<_PATH> MakePath(void* app, PresetShape& shape, const _GEOMETRY_STYLE* geo, int mode, int* err);

  // Gates: which modes a shape number is asked for.
  static bool UsePath(int type);
  static bool UseArrowLine(int type);
  static bool UseFill(int type);
  static bool UseLightGrayFill(int type);
  static bool UseGrayFill(int type);
  static bool UseDarkGrayFill(int type);
  /// Whether `mode` is asked for on shapes of `type`.
  static bool UseMode(int type, int mode);

  /// The preset name of a shape number ("" when it has none), and the number of a name (exact,
  /// case-sensitive; `fallback` when the name is not a preset).
  static std::string_view PresetName(int type);
  static int PresetType(std::string_view name, int fallback);

  // Primitives: each appends to `path`; the status is the first failing path operation's.
  /// Closed ellipse in the box x, y, w, h, clockwise from the top; `R_` runs counter-clockwise.
  static void EllipseTo(_PATH* path, int x, int y, int w, int h, int* err);
  static void R_EllipseTo(_PATH* path, int x, int y, int w, int h, int* err);
  /// Elliptic arc about (cx, cy) from angle a1 to a2 (tenths of a degree, 0 up, clockwise), joined
  /// to the current point by a line when `lineTo`; `R_` runs from a2 back to a1.
  static void EllipseTo(_PATH* path, int cx, int cy, int rx, int ry, int a1, int a2, bool lineTo, int* err);
  static void R_EllipseTo(_PATH* path, int cx, int cy, int rx, int ry, int a1, int a2, bool lineTo, int* err);
  /// Arcs of the ellipse inscribed in a box, from the direction of (x1, y1) to that of (x2, y2).
  static void ArcTo(_PATH* path, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2,
                    bool lineTo, int* err);
  static void R_ArcTo(_PATH* path, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2,
                      bool lineTo, int* err);
  /// The same arcs as one cubic Bezier.
  static void Arc_CurveTo(_PATH* path, int left, int top, int right, int bottom, int x1, int y1, int x2,
                          int y2, bool lineTo, int* err);
  static void Arc_R_CurveTo(_PATH* path, int left, int top, int right, int bottom, int x1, int y1, int x2,
                            int y2, bool lineTo, int* err);
  /// z x sqrt(1 - (x / y)^2): the ordinate of an ellipse.
  static int Calc_Ellipse(int x, int y, int z);
  /// Closed rounded rectangle, starting on the left edge and running clockwise.
  static void RoundRectangleTo(_PATH* path, int x, int y, int w, int h, int rx, int ry, int* err);
  static void LeftBracketTo(_PATH* path, int w, int r, bool lineTo, int* err);
  static void RightBracketTo(_PATH* path, int w, int r, bool lineTo, int* err);
  static void LeftBraceTo(_PATH* path, int cy, int w, int r, bool lineTo, int* err);
  static void RightBraceTo(_PATH* path, int cy, int w, int r, bool lineTo, int* err);
  /// The faces of a bevelled w x h box whose inner face is inset by dx, dy; `mode` picks the face.
  static void BevelTo(_PATH* path, int dx, int dy, int mode, int* err, int w, int h);
};

}  // namespace zq
