// `_V_PATH_Parse` reads the outline of a VML shape: its path text ("m0,0l21600,0xe", the "path"
// or "v" attribute) or the point list of a polyline ("1.5pt,1.5pt,73.5pt,1.5pt").
//
// Each reader runs twice: once without a path to count the points, then into a `_PATH` made for
// that many. A text that cannot be read to its end answers 0 points and its caller makes no
// outline: arcs, formula references, blanks and decimal points are not read.
#pragma once

#include <string_view>

#include "base/objects/object.h"

namespace zq {

class _PATH;
class _STRING;

class _V_PATH_Parse {
 public:
  _V_PATH_Parse() = delete;

  /// Commands m, l, c, r, v, t, x, e and the flags nf, ns, ha, hd, hf. Coordinates are those of
  /// the shape's coordinate space. A path that draws before it moves starts at (0, 0).
  static int Parse(std::string_view text, _PATH* path, int* err);
  static int Parse(const _STRING* text, _PATH* path, int* err);
  /// Pairs of lengths with an optional unit (pt, in, cm, mm; none is twips), in twips; the first
  /// point is a move, every further one a line.
  static int ParsePoints(std::string_view text, _PATH* path, int* err);
  static int ParsePoints(const _STRING* text, _PATH* path, int* err);

  /// The outline of a path text; it keeps the path and coordinate-size texts for its users. Null
  /// with `ERR_FAILED` for a null text, and with status 0 for a path without points.
  static Ref<_PATH> Create_Path(void* app, _STRING* path, int* err, _STRING* coord_size);
  /// The outline of a point list; null as for `Create_Path`.
  static Ref<_PATH> Create_Points(void* app, const _STRING* points, int* err);
};

}  // namespace zq
