/*
 * Applies chains of transforms to paths and records where a box ends up. TransformRect builds the
 * box as a path, sends it through the chain, and lets GetRectBound read the corners and bounds
 * back into the style.
 */
#include "framework/viewer/styles.h"

#include <algorithm>

#include "base/limits.h"
#include "graphics/font/char_width.h"
#include "graphics/geometry/path.h"

namespace zq {

bool _TEXT_STYLE::IsVertical() { return _CHAR_WIDTH_ALGORISM::IsVertical(CharWidthAlgorismType()); }

void _TRANSFORM_STYLE::AllTransformPath2(_TRANSFORM_STYLE* first, _PATH* path) {
  // One link per group around the shape and one for the shape; a damaged chain may loop.
  constexpr int kMaxChain = limits::kGroupDepth + 1;
  // Counting the links ends the walk even when a chain leads back to itself.
  int links = 0;
  for (_TRANSFORM_STYLE* t = first; t && links < kMaxChain; t = t->next, ++links) t->TransformPath(path);
}

void _TRANSFORM_STYLE::AllTransformPath(_TRANSFORM_STYLE* first, _PATH* path) {
  if (!first || !path) return;
  path->SizeTo(first->width, first->height);
  AllTransformPath2(first, path);
}

void _TRANSFORM_STYLE::GetRectBound(_PATH* path) {
  int index = 0;
  int l = 0, t = 0, r = 0, b = 0;
  // The point order matters: TransformRect adds top left, bottom left, bottom right, top right, so
  // points 0, 1 and 3 become corners 1, 2 and 4. A path without points gives an empty box at 0, 0.
  path->ForEachPoint([&](int& x, int& y, uint8_t) {
    if (index == 0) x1 = x, y1 = y;
    if (index == 3) x4 = x, y4 = y;
    if (index == 1) x2 = x, y2 = y;
    if (index == 0) {
      l = r = x;
      t = b = y;
    } else {
      l = std::min(l, x), r = std::max(r, x);
      t = std::min(t, y), b = std::max(b, y);
    }
    ++index;
  });
  left = l;
  top = t;
  width = r - l;
  height = b - t;
}

void _TRANSFORM_STYLE::TransformRect(int* err) {
  Ref<_PATH> path = _PATH::New(app(), err);
  if (*err) return Fail(err, ERR_NO_MEMORY);
  path->MoveTo(0, 0, err);
  if (!*err) path->LineTo(0, height, err);
  if (!*err) path->LineTo(width, height, err);
  if (!*err) path->LineTo(width, 0, err);
  if (*err) return;
  // The path already has the box's size, so the chain is applied without scaling.
  AllTransformPath2(this, path.get());
  GetRectBound(path.get());
}

}  // namespace zq
