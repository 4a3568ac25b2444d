// Regions: sets of pixels (or metafile logical units) stored as horizontal bands of integer spans,
// combined with the region modes of metafiles (and, or, xor, difference) and used as clip items.
//
// All coordinates are inclusive: a span x0..x1 covers x1 - x0 + 1 columns, a band y0..y1 covers
// y1 - y0 + 1 rows. Bands never overlap in rows and are kept in ascending order.
#pragma once

#include <algorithm>

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

class _AA_BUFFER;

/// One span of a band.
struct RegionSpan {
  int x0 = -1;
  int x1 = -1;
};

/// Maps region coordinates to device pixels (the device fills it in for clip pushes).
class RegionMap {
 public:
  virtual int X(int x) const = 0;
  virtual int Y(int y) const = 0;

 protected:
  ~RegionMap() = default;
};

/// One band: rows y0..y1 and their spans in ascending x0. A band without spans covers x_min..x_max.
class _REGION_LINE {
 public:
  _REGION_LINE() = default;
  _REGION_LINE(void* app, int y0, int y1) : y0(y0), y1(y1), spans_(app) {}
  _REGION_LINE(_REGION_LINE&&) = default;
  _REGION_LINE& operator=(_REGION_LINE&&) = default;

  void CopyFrom(const _REGION_LINE& other, int* err);
  /// Adds a span, merging it with its left or right neighbour when they overlap.
  void AddItem(RegionSpan span, int* err);
  /// Adds copies of every span of `other`.
  void Merge(const _REGION_LINE& other, int* err);
  /// Widens the rows to cover both bands.
  void Union(const _REGION_LINE& other);
  int ItemCount() const { return spans_.Size(); }
  const RegionSpan& ItemAt(int i) const { return spans_[i]; }
  bool IsEmpty() const { return spans_.Empty(); }
  bool IsEqual(const _REGION_LINE& other) const;
  bool IsUnionAble(const _REGION_LINE& other) const;
  bool Test(int x, int y) const;
  bool TestSpan(int x0, int x1, int y) const;
  void CalcBoundRect();
  void Offset(int dx, int dy);
  /// Clears, in the anti-aliasing buffer's four sub-rows, the sub-samples of columns x0..x1 outside
  /// the band's spans.
  void ClipAALine(_AA_BUFFER& buffer, int x0, int x1) const;
  /// Maps the band; a mirroring map leaves it in ascending order all the same.
  template <class Map>
  void Transform(const Map& map) {
    for (RegionSpan& s : spans_) {
      s.x0 = map.X(s.x0);
      s.x1 = map.X(s.x1);
      if (s.x0 > s.x1) std::swap(s.x0, s.x1);
    }
    if (spans_.Size() > 1 && spans_[0].x0 > spans_.Last().x0) std::reverse(spans_.begin(), spans_.end());
    if (spans_.Empty()) {
      x_min = map.X(x_min), x_max = map.X(x_max);
      if (x_min > x_max) std::swap(x_min, x_max);
    } else {
      x_min = spans_[0].x0;
      x_max = spans_.Last().x1;
    }
    y0 = map.Y(y0);
    y1 = map.Y(y1);
    if (y0 > y1) std::swap(y0, y1);
  }

  int y0 = -1, y1 = -1;
  int x_min = -1, x_max = -1;

 private:
  friend class _REGION;
  Array<RegionSpan> spans_;
};

class _REGION final : public _REF_CLASS {
 public:
  static Ref<_REGION> New(void* app, int* err) { return Make<_REGION>(app, err); }
  /// One band top..bottom with the span left..right.
  static Ref<_REGION> New(void* app, int left, int top, int right, int bottom, int* err);
  static Ref<_REGION> New(void* app, const _REGION& other, int* err);
  void Construct(int* err) { lines_.SetApp(app()); }

  void CopyRegion(const _REGION& other, int* err);
  /// Adds a copy of every band of `other`.
  void Append(const _REGION& other, int* err);
  /// Adds a band (merging with a neighbour of the same rows, or uniting with an identical touching
  /// one); `recompute` also recomputes the bounding box.
  void AddLine(_REGION_LINE line, bool recompute, int* err);
  void CalcBoundRect();
  void Empty();
  int LineCount() const { return lines_.Size(); }
  const _REGION_LINE& LineAt(int i) const { return lines_[i]; }
  bool IsEmpty() const { return lines_.Empty(); }
  bool IsCliping() const { return !lines_.Empty() || left != -1 || top != -1 || right != -1 || bottom != -1; }
  bool IsEqual(const _REGION& other) const;
  bool IsAndAble(const _REGION& other) const;
  bool IsAppendAble(const _REGION& other) const;
  bool Test(int x, int y) const;
  bool TestSpan(int x0, int x1, int y) const;
  void ClipAALine(_AA_BUFFER& buffer, int x0, int x1, int y) const;
  void Offset(int dx, int dy);
  /// Maps every band; bands that a mirroring map reversed are put back in ascending order.
  template <class Map>
  void Transform(const Map& map) {
    for (_REGION_LINE& line : lines_) line.Transform(map);
    if (lines_.Size() > 1 && lines_[0].y0 > lines_.Last().y0) std::reverse(lines_.begin(), lines_.end());
    CalcBoundRect();
  }
  /// A new region in device pixels.
  Ref<_REGION> Trans(const RegionMap& map, int* err) const;

  void AndRegion(const _REGION& other, int* err);
  void OrRegion(const _REGION& other, int* err);
  void XorRegion(const _REGION& other, int* err);
  void SubtractRegion(const _REGION& other, int* err);

  int left = -1, top = -1, right = -1, bottom = -1;

 private:
  const _REGION_LINE* LineAtRow(int y) const;
  void TakeLines(Array<_REGION_LINE>&& lines);

  Array<_REGION_LINE> lines_;
};

}  // namespace zq
