// Device paths: flat lists of straight segments in float device pixels, made from a `_PATH` or an
// `_F_PATH` by flattening every curve and arc against one flatness tolerance. The scanline converter
// and the line strokers read the segments and their flags.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "graphics/geometry/path.h"

namespace zq {

/// Segment flags.
constexpr int SEG_FIRST = 1;          // first segment of a sub-path
constexpr int SEG_LAST = 2;           // last segment of a sub-path
constexpr int SEG_START_CAP = 4;      // stroking: begins an open sub-path
constexpr int SEG_END_CAP = 8;        // stroking: ends an open sub-path
constexpr int SEG_HORIZONTAL = 0x10;  // y0 = y1
constexpr int SEG_VERTICAL = 0x20;    // x0 = x1, or nearly
constexpr int SEG_UPWARD = 0x40;      // y0 > y1; counts +1 under the winding rule

struct tag_DC_PATH_ITEM {
  float x0, y0;  // start, in drawing order
  float x1, y1;  // end
  float xstep;   // dx per unit of y; 0 for horizontal and vertical segments
  float ystep;   // 1 / xstep; 0 when xstep is 0
  int flags;
};

/// Maps stored path coordinates to float device pixels.
template <class T>
class PointMapOf {
 public:
  virtual float X(T x) const = 0;
  virtual float Y(T y) const = 0;

 protected:
  ~PointMapOf() = default;
};

class _DC_PATH final : public _REF_CLASS {
 public:
  static Ref<_DC_PATH> New(void* app, int* err) { return Make<_DC_PATH>(app, err); }
  static Ref<_DC_PATH> New(void* app, int n, int* err);
  void Construct(int* err) { items_.SetApp(app()); }

  void Grow(int n, int* err);
  /// Forgets every segment; a block grown beyond 512 segments shrinks back.
  void RemoveAllItems();
  void RemoveItems(int start, int n);
  tag_DC_PATH_ITEM* ItemAt(int i) { return &items_[i]; }
  const tag_DC_PATH_ITEM* ItemAt(int i) const { return &items_[i]; }
  int Count() const { return items_.Size(); }
  /// Largest distance between a curve and its chords; never below 0.5 pixel.
  void SetFlatness(double value) {
    flatness_ = static_cast<float>(value);
    if (!(flatness_ >= 0.5f)) flatness_ = 0.5f;
  }
  float Flatness() const { return flatness_; }
  static int SegmentFlag(bool first, bool last, bool startCap, bool endCap) {
    return (first ? SEG_FIRST : 0) | (last ? SEG_LAST : 0) | (startCap ? SEG_START_CAP : 0) |
           (endCap ? SEG_END_CAP : 0);
  }
  /// Appends one segment, deriving its slope and direction flags.
  void SegmentTo(float x0, float y0, float x1, float y1, int flags, int* err);
  /// Inserts one segment record at `index`.
  void InsertItem(int index, float x0, float y0, float x1, float y1, int flags, int* err);

  /// Flattens `path` (`fillMode` closes every sub-path); `map` null takes coordinates as device pixels.
  void MakeDCPath(const PathOf<int>& path, char fillMode, const PointMapOf<int>* map, int* err);
  void MakeDCPath(const PathOf<float>& path, char fillMode, const PointMapOf<float>* map, int* err);

  /// Multiplies every coordinate and the bounds by 4 (the anti-aliasing grid).
  void AAScale();
  /// Orders the segments by their upper end (y, then x) for the scanner.
  void Sort();
  /// Bounds rounded outwards by half a pixel and truncated, saturated to int.
  void BoundRect(int& left, int& top, int& right, int& bottom) const;
  void BoundRect(float& left, float& top, float& right, float& bottom) const {
    left = left_, top = top_, right = right_, bottom = bottom_;
  }
  void CopyFrom(const _DC_PATH& other, int* err);
  /// Moves every segment by (dx, dy), or scales it about (cx, cy); slopes are recomputed.
  void Offset(float dx, float dy);
  void ScaleAbout(float cx, float cy, float sx, float sy);
  /// Turns every sub-path to the same sense (positive area), so figures of a stroke add up.
  void OrientSubPaths();

 private:
  template <class T>
  void Flatten(const PathOf<T>& path, char fillMode, const PointMapOf<T>* map, int* err);
  void AddCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, int* err);
  /// Clockwise circular arc from (sx, sy) around (cx, cy) to (ex, ey), one quadrant at a time.
  void ArcTo(float sx, float sy, float cx, float cy, float ex, float ey, int* err);
  /// The piece of an arc of radius `r` within one quadrant from the current point to (ex, ey).
  void AddArc(float cx, float cy, float r, int quadrant, float ex, float ey, bool last, int* err);
  void AddEllipse(float cx, float cy, float ax, float ay, float bx, float by, int start, int end,
                  bool reverse, int* err);
  /// Appends a segment of the element being flattened; the first one takes the pending start flags.
  void Segment(float x0, float y0, float x1, float y1, bool last, int* err);
  void Restep(tag_DC_PATH_ITEM& item);
  void Widen(float x, float y);

  Array<tag_DC_PATH_ITEM> items_;
  float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
  float flatness_ = 2.0f;
  float cur_x_ = 0, cur_y_ = 0, start_x_ = 0, start_y_ = 0;
  // Flags for the segments of the element being flattened.
  bool first_pending_ = false, end_pending_ = false, start_cap_pending_ = false, end_cap_pending_ = false;
};

}  // namespace zq
