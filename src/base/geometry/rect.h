// Small heap objects for integer geometry kept in arrays: a rectangle with an id, a point, a
// size. Units are those of their holder (1/600 inch in layout, metafile units in the player).
#pragma once

#include <algorithm>

#include "base/objects/object.h"

namespace zq {

class _RECT final : public _BASE_CLASS {
 public:
  static Owned<_RECT> New(void* app, int* err) { return Make<_RECT>(app, err); }
  /// A copy of `other`'s edges; the id is not copied.
  static Owned<_RECT> New(void* app, const _RECT& other, int* err) {
    return New(app, other.left, other.top, other.right, other.bottom, err);
  }
  static Owned<_RECT> New(void* app, int left, int top, int right, int bottom, int* err) {
    Owned<_RECT> rect = Make<_RECT>(app, err);
    if (rect) rect->SetRect(left, top, right, bottom);
    return rect;
  }

  void SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRect(const _RECT& other) { SetRect(other.left, other.top, other.right, other.bottom); }

  /// Clamps each edge into `other`: a rectangle outside it becomes a degenerate one on its border.
  void ClipTo(const _RECT& other) {
    left = std::clamp(left, other.left, std::max(other.left, other.right));
    right = std::clamp(right, other.left, std::max(other.left, other.right));
    top = std::clamp(top, other.top, std::max(other.top, other.bottom));
    bottom = std::clamp(bottom, other.top, std::max(other.top, other.bottom));
  }

  int id = -1;
  int left = 0, top = 0, right = 0, bottom = 0;
};

class _POINT final : public _BASE_CLASS {
 public:
  static Owned<_POINT> New(void* app, int* err) { return Make<_POINT>(app, err); }
  static Owned<_POINT> New(void* app, int x, int y, int* err) {
    Owned<_POINT> point = Make<_POINT>(app, err);
    if (point) point->x = x, point->y = y;
    return point;
  }
  int x = 0, y = 0;
};

class _SIZE final : public _BASE_CLASS {
 public:
  static Owned<_SIZE> New(void* app, int* err) { return Make<_SIZE>(app, err); }
  static Owned<_SIZE> New(void* app, int width, int height, int* err) {
    Owned<_SIZE> size = Make<_SIZE>(app, err);
    if (size) size->width = width, size->height = height;
    return size;
  }
  int width = 0, height = 0;
};

}  // namespace zq
