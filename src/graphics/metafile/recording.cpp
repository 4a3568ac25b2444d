/*
 * Works out the bounds of a recorded drawing from its items. When mapping is asked for, an item
 * first moves its geometry and clip through the transform it holds, drops that transform, and then
 * measures itself in the new space. Mapping changes the items in place, so it must run once for a
 * drawing; measuring alone can be repeated.
 */
#include "graphics/metafile/recording.h"

#include <climits>

#include "base/numbers/saturate.h"

namespace zq {

bool _EMF_ITEM_BASE::TransformBoundRect() {
  const _EMF_TRANSFORM* t = transform.get();
  left = _EMF_TRANSFORM::MapX(t, left), right = _EMF_TRANSFORM::MapX(t, right);
  top = _EMF_TRANSFORM::MapY(t, top), bottom = _EMF_TRANSFORM::MapY(t, bottom);
  if (clip) clip->Transform(t);
  // `t` is borrowed from this reference, so the transform is dropped only after its last use.
  transform.reset();
  return CalcBoundRect();
}

bool _EMF_ITEM_DRAW::CalcBoundRect() {
  if (!path || path->Length() == 0) return false;
  int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
  path->ForEachPoint([&](int& x, int& y, uint8_t) {
    l = x < l ? x : l, r = x > r ? x : r;
    t = y < t ? y : t, b = y > b ? y : b;
  });
  // The limits are still crossed when no point was visited.
  if (l > r) return false;
  left = l, top = t, right = r, bottom = b;
  return true;
}

bool _EMF_ITEM_DRAW::TransformBoundRect() {
  if (path && path->Length() > 0) {
    const _EMF_TRANSFORM* map = transform.get();
    struct Map {
      const _EMF_TRANSFORM* t;
      int X(int x) const { return _EMF_TRANSFORM::MapX(t, x); }
      int Y(int y) const { return _EMF_TRANSFORM::MapY(t, y); }
    } m{map};
    // The points themselves are mapped, and the box is then measured afresh from them.
    path->TransformBy(m);
    if (clip) clip->Transform(map);
  }
  transform.reset();
  return CalcBoundRect();
}

bool _EMF_ITEM_TEXT::TransformBoundRect() {
  const _EMF_TRANSFORM* t = transform.get();
  x = _EMF_TRANSFORM::MapX(t, x), y = _EMF_TRANSFORM::MapY(t, y);
  // Fonts are shared by items; each item keeps the height its own mapping gives.
  height = t ? t->Height(height) : _EMF_TRANSFORM::Scale(height);
  // Height and advances must be mapped before the base call, which drops the transform and
  // measures the text from them.
  for (int32_t& d : dx) d = t ? t->Height(d) : _EMF_TRANSFORM::Scale(d);
  return _EMF_ITEM_BASE::TransformBoundRect();
}

bool _EMF_ITEM_TEXT::CalcBoundRect() {
  // A box that already has width is kept.
  if (right > left || text.Empty()) return true;
  int64_t width = 0;
  if (!dx.Empty()) {
    for (int32_t d : dx) width += d > 0 ? d : 0;
  } else {
    // Ten characters of height 20 give a width of 100: centred on x = 300, with left and right
    // both 300, the box becomes 250 to 350.
    width = int64_t{text.Size()} * (height > 0 ? height : 0) / 2;
  }
  int64_t l = x;
  if (align == TEXT_ALIGN_CENTRE) l -= width / 2;
  if (align == TEXT_ALIGN_RIGHT) l -= width;
  left = ClampToInt(l < left ? l : left);
  right = ClampToInt(l + width > right ? l + width : right);
  return true;
}

bool _EMF_ITEM_IMAGE::TransformBoundRect() {
  // The matrix's shift is in the recording's units, like the corners it moves.
  m[4] *= _EMF_TRANSFORM::kSubunits, m[5] *= _EMF_TRANSFORM::kSubunits;
  return _EMF_ITEM_BASE::TransformBoundRect();
}

void _EMF_ITEM_IMAGE::SetMatrix(double m11, double m12, double m21, double m22, double dx, double dy) {
  m[0] = m11, m[1] = m12, m[2] = m21, m[3] = m22, m[4] = dx, m[5] = dy;
  has_matrix = !(m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0);
}

int _EMF_ITEM_IMAGE::MapX(int x, int y) const { return Saturate(x * m[0] + y * m[2] + m[4]); }
int _EMF_ITEM_IMAGE::MapY(int x, int y) const { return Saturate(x * m[1] + y * m[3] + m[5]); }

void _EMF_DRAW::CalcBoundRect(bool transform) {
  bool any = false;
  int l = 0, t = 0, r = 0, b = 0;
  for (Owned<_EMF_ITEM_BASE>& item : items) {
    // Items without geometry are left out of the union, but have still been through their mapping
    // call.
    if (!(transform ? item->TransformBoundRect() : item->CalcBoundRect())) continue;
    if (!any || item->left < l) l = item->left;
    if (!any || item->top < t) t = item->top;
    if (!any || item->right > r) r = item->right;
    if (!any || item->bottom > b) b = item->bottom;
    any = true;
  }
  // With nothing measured, the drawing keeps its earlier bounds.
  if (any) left = l, top = t, right = r, bottom = b;
}

}  // namespace zq
