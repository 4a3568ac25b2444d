// Outlines: sub-paths of straight segments, cubic Bezier curves, circular and elliptical arcs.
//
// `_PATH` holds document units (ints), `_F_PATH` device pixels (floats); both are one template.
// Curves and arcs are stored by their defining points with a kind in each point's flag byte, so a
// path can still be moved, scaled and turned exactly; the device flattens it at its own resolution.
//
// Points live in chunks of parallel x, y and flag arrays that callers may walk directly (see
// `ForEachChunk`). Growth never moves stored points: it links a new chunk, sized to the path so far,
// so small outlines stay small. The points of one element always lie in one chunk.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

/// Bits of a point's flag byte.
constexpr uint8_t PATH_START = 1;   // first point of a sub-path
constexpr uint8_t PATH_END = 2;     // last point of a sub-path (moves to each newly appended point)
constexpr uint8_t PATH_CLOSED = 4;  // start and last point of a closed sub-path
constexpr uint8_t PATH_KIND_MASK = 0xF8;

/// What a point is (flag & PATH_KIND_MASK).
constexpr uint8_t PATH_KIND_LINE = 0;          // end of a segment; also a start and the end of a curve or arc
constexpr uint8_t PATH_KIND_CURVE = 8;         // a control point of a cubic Bezier (two, then the end point)
constexpr uint8_t PATH_KIND_ARC = 16;          // centre of a clockwise circular arc to the next point
constexpr uint8_t PATH_KIND_REVERSE_ARC = 32;  // the same arc, emitted from its end back to its start
constexpr uint8_t PATH_KIND_ELLIPSE = 48;      // centre, first and second axis ends, a parameter point
constexpr uint8_t PATH_KIND_REVERSE_ELLIPSE = 64;  // the same elliptical arc run backwards
constexpr uint8_t PATH_KIND_PARAM = 0xF0;  // not a coordinate: x = start, y = end angle (tenths of a degree)

/// The flag byte of the parameter point that ends an ellipse element.
constexpr uint8_t PATH_PARAM_END = 0xF2;

inline int PathKind(uint8_t flag) { return flag & PATH_KIND_MASK; }

/// One chunk of points. For every chunk but the last, `capacity` is the number of points it holds.
template <class T>
struct PathChunk {
  PathChunk* next;
  T* x;
  T* y;
  uint8_t* flags;
  int first;     // global index of the chunk's first point
  int capacity;  // entries in each array
};

template <class T>
class PathOf : public _REF_CLASS {
 public:
  using Coord = T;
  using Chunk = PathChunk<T>;

  ~PathOf() override { RemoveAllItem(); }

  /// A first chunk of exactly `n` points, on a path without storage.
  void SetSize(int n, int* err);
  /// Guarantees room for `n` more points in the last chunk.
  void GrowItem(int n, int* err);
  int Length() const { return count_; }
  const Chunk* PathItems() const { return first_; }
  void RemoveAllItem();
  /// Keeps the first chunk's storage and forgets every point.
  void SetZeroLength();
  /// Trims the last chunk to its points; ERR_FAILED on an empty path.
  void Pack(int* err);

  // Building. Every append but MoveTo fails with ERR_FAILED on a path without points.
  void MoveTo(T x, T y, int* err);
  void LineTo(T x, T y, int* err);
  void CurveTo(T x1, T y1, T x2, T y2, T x3, T y3, int* err);
  /// Clockwise circular arc from the current point around (xc, yc) to (xe, ye).
  void ArcTo(T xe, T ye, T xc, T yc, int* err) { AddPair(PATH_KIND_ARC, xe, ye, xc, yc, err); }
  void ReverseArcTo(T xe, T ye, T xc, T yc, int* err) { AddPair(PATH_KIND_REVERSE_ARC, xe, ye, xc, yc, err); }
  /// Elliptical arc about (cx, cy) with radii rx, ry, angles in tenths of a degree (0 at the top,
  /// turning clockwise on the page); a full ellipse is 0 to 3600.
  void EllipseTo(T cx, T cy, T rx, T ry, T start, T end, int* err) {
    AddEllipse(PATH_KIND_ELLIPSE, cx, cy, cx, cy - ry, cx - rx, cy, start, end, err);
  }
  void ReverseEllipseTo(T cx, T cy, T rx, T ry, T start, T end, int* err) {
    AddEllipse(PATH_KIND_REVERSE_ELLIPSE, cx, cy, cx, cy - ry, cx - rx, cy, start, end, err);
  }
  /// Elliptical arc from its centre and two axis end points.
  void EllipseTo(T x1, T y1, T x2, T y2, T x3, T y3, T start, T end, int* err) {
    AddEllipse(PATH_KIND_ELLIPSE, x1, y1, x2, y2, x3, y3, start, end, err);
  }
  void ReverseEllipseTo(T x1, T y1, T x2, T y2, T x3, T y3, T start, T end, int* err) {
    AddEllipse(PATH_KIND_REVERSE_ELLIPSE, x1, y1, x2, y2, x3, y3, start, end, err);
  }
  /// Closes the open sub-path, adding a line back to its start when the last point differs.
  void Close(int* err);
  /// Marks the open sub-path closed without adding a point.
  void SetClose(int* err);

  // Queries over the coordinate points (parameter points skipped).
  void QueryBoundrect(T& left, T& top, T& right, T& bottom) const;
  void getCenter(T& x, T& y) const;
  /// The largest x and y, each at least 0.
  void GetSize(T& w, T& h) const;
  /// An axis-parallel closed rectangle of five points.
  bool IsRectangle() const;
  bool getRectBound(T& x0, T& y0, T& x1, T& y1, T& x3, T& y3) const;
  /// The point count differs from the open sub-path's start (0 with none open): a closed figure
  /// still leaves a current point.
  bool IsCurrentPoint() const { return count_ != open_start_; }
  T LastX() const;
  T LastY() const;
  /// The point at a global index (no check).
  T XAt(int i) const;
  T YAt(int i) const;
  uint8_t FlagAt(int i) const;

  // Copies.
  /// Appends a copy of every point of `other` as one new chunk.
  void Append(const PathOf& other, int* err);
  /// Copies `other` into the first chunk when it has room; otherwise the path stays empty.
  void SetPath(const PathOf* other);
  /// Moves `other`'s chunks to the end of this path; `other` is left empty.
  void Merge(PathOf& other);
  /// Copies every point of `other` into this empty path.
  void CopyFrom(const PathOf& other, int* err);

  // Transforms (parameter points skipped). Products are 64-bit.
  void Move(T dx, T dy);
  /// x = newW * x / oldW; nothing when a divisor is 0.
  void Sizing(T oldW, T oldH, T newW, T newH);
  /// Maps the preset space of 21600 x 21600 onto w x h.
  void SizeTo(T w, T h);
  /// Integer paths map the box (left, top)-(right, bottom) onto (0, 0)-(w, h); float paths map the
  /// box from the origin to the largest coordinates (`left`..`bottom` ignored).
  void SizeTo2(T w, T h, T left = 0, T top = 0, T right = 0, T bottom = 0);
  /// Rotation in whole degrees about the centre of a w x h box, flips, then an offset.
  void Transform(T dx, T dy, T w, T h, int angle, bool flipV, bool flipH, int extra = 0);
  /// Rotation about (cx, cy) by tenths of a degree, clockwise on the page.
  void ExpRotate(T cx, T cy, int tenths);
  /// Maps every coordinate point through `map.X(x)` and `map.Y(y)`.
  template <class Map>
  void TransformBy(const Map& map) {
    ForEachPoint([&](T& x, T& y, uint8_t) {
      const T nx = map.X(x);
      y = map.Y(y);
      x = nx;
    });
  }

  /// Calls `f(chunk, points)` for each chunk with the number of points it holds.
  template <class F>
  void ForEachChunk(F f) const {
    int walked = 0;
    for (const Chunk* c = first_; c && walked < count_; c = c->next) {
      const int n = c->capacity < count_ - walked ? c->capacity : count_ - walked;
      f(*c, n);
      walked += n;
    }
  }
  /// Calls `f(x&, y&, flag)` for every coordinate point.
  template <class F>
  void ForEachPoint(F f) {
    int walked = 0;
    for (Chunk* c = first_; c && walked < count_; c = c->next) {
      const int n = c->capacity < count_ - walked ? c->capacity : count_ - walked;
      for (int i = 0; i < n; ++i)
        if (PathKind(c->flags[i]) != PATH_KIND_PARAM) f(c->x[i], c->y[i], c->flags[i]);
      walked += n;
    }
  }
  template <class F>
  void ForEachPoint(F f) const {
    const_cast<PathOf*>(this)->ForEachPoint([&](T& x, T& y, uint8_t flag) { f(x, y, flag); });
  }

 protected:
  PathOf() = default;
  void CopyPoints(const PathOf& other, int* err);

 private:
  Chunk* NewChunk(int first, int capacity, int* err);
  void FreeChunk(Chunk* chunk);
  /// Room for `n` points, the open-sub-path bookkeeping and the end bit moved; returns the chunk.
  Chunk* BeginAppend(int n, int* err);
  void Store(Chunk* c, T x, T y, uint8_t flag);
  void AddPair(uint8_t kind, T xe, T ye, T xc, T yc, int* err);
  void AddEllipse(uint8_t kind, T x1, T y1, T x2, T y2, T x3, T y3, T start, T end, int* err);
  void MarkClosed();
  Chunk* ChunkOf(int index) const;
  // A path that lost a point for want of memory is wrong from there on, so every later step
  // reports the shortage too: a caller that tests only the last of a run of steps still learns it.
  bool IsShort(int* err) const {
    *err = short_ ? ERR_NO_MEMORY : ERR_OK;
    return short_;
  }
  void NoteShortage(int err) { short_ = short_ || err == ERR_NO_MEMORY; }

  Chunk* first_ = nullptr;
  Chunk* last_ = nullptr;
  int count_ = 0;
  Chunk* open_chunk_ = nullptr;
  int open_start_ = 0;
  bool short_ = false;
};

extern template class PathOf<int>;
extern template class PathOf<float>;

/// An outline in document units.
class _PATH final : public PathOf<int> {
 public:
  ~_PATH() override;
  static Ref<_PATH> New(void* app, int* err) { return Make<_PATH>(app, err); }
  static Ref<_PATH> New(void* app, int n, int* err);
  /// A copy of every point in one chunk, with no open sub-path.
  Ref<_PATH> Clone(int* err) const;

  /// The path text and coordinate-size text of the markup reader that built the path; kept for it.
  void SetPathStr(_REF_CLASS* text) { path_text_ = Ref<_REF_CLASS>(text); }
  void SetSizeStr(_REF_CLASS* text) { size_text_ = Ref<_REF_CLASS>(text); }
  _REF_CLASS* PathStr() const { return path_text_.get(); }
  _REF_CLASS* SizeStr() const { return size_text_.get(); }

 private:
  Ref<_REF_CLASS> path_text_;
  Ref<_REF_CLASS> size_text_;
};

/// An outline in float device pixels (wide-line outlines, arrow heads, emphasis marks).
class _F_PATH final : public PathOf<float> {
 public:
  ~_F_PATH() override;
  static Ref<_F_PATH> New(void* app, int* err) { return Make<_F_PATH>(app, err); }
  static Ref<_F_PATH> New(void* app, int n, int* err);
  Ref<_F_PATH> Clone(int* err) const;
};

}  // namespace zq
