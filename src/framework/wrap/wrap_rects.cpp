#include "framework/wrap/wrap_rects.h"

#include <algorithm>

namespace zq {

bool _Wrap_LRect_Array::IsConflict(const WrapInterval& a, const WrapInterval& b) {
  return static_cast<int64_t>(a.right) >= static_cast<int64_t>(b.left) - kMergeGap &&
         static_cast<int64_t>(a.left) <= static_cast<int64_t>(b.right) + kMergeGap;
}

int _Wrap_LRect_Array::FindConflict(const WrapInterval& interval) const {
  // The items are disjoint and ordered by left, so a conflict lies next to where the new
  // interval's left would go; a merged item can reach far, so test every neighbour it may touch.
  const int n = items_.Size();
  int lo = 0, hi = n;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (items_[mid].left < interval.left)
      lo = mid + 1;
    else
      hi = mid;
  }
  for (int i = std::max(0, lo - 1); i < n; ++i) {
    if (IsConflict(interval, items_[i])) return i;
    if (items_[i].left > interval.right + kMergeGap) break;
  }
  return -1;
}

int _Wrap_LRect_Array::AddRect(int left, int right, int depth, int* err) {
  *err = ERR_OK;
  WrapInterval interval{left, right, depth};
  int at = FindConflict(interval);
  if (at < 0) {
    int pos = 0;
    while (pos < items_.Size() && items_[pos].left <= left) ++pos;
    if (!items_.Insert(pos, interval, err)) return -1;
    return pos;
  }
  // Grow the item to the union; the union may now reach further neighbours, which join it too.
  WrapInterval& item = items_[at];
  item.left = std::min(item.left, left);
  item.right = std::max(item.right, right);
  item.depth = std::max(item.depth, depth);
  while (at > 0 && IsConflict(items_[at - 1], items_[at])) {
    WrapInterval& prev = items_[at - 1];
    prev.left = std::min(prev.left, items_[at].left);
    prev.right = std::max(prev.right, items_[at].right);
    prev.depth = std::max(prev.depth, items_[at].depth);
    items_.RemoveAt(at);
    --at;
  }
  while (at + 1 < items_.Size() && IsConflict(items_[at], items_[at + 1])) {
    WrapInterval& cur = items_[at];
    cur.right = std::max(cur.right, items_[at + 1].right);
    cur.depth = std::max(cur.depth, items_[at + 1].depth);
    items_.RemoveAt(at + 1);
  }
  return at;
}

int _Wrap_Rect_Array::IndexOf(const void* owner) const {
  if (!owner) return -1;
  for (int i = 0; i < rects_.Size(); ++i)
    if (rects_[i].owner == owner) return i;
  return -1;
}

const _Wrap_Rect_Array::Rect* _Wrap_Rect_Array::Find(const void* owner) const {
  const int i = IndexOf(owner);
  return i < 0 ? nullptr : &rects_[i];
}

bool _Wrap_Rect_Array::RemoveOwner(const void* owner) {
  const int i = IndexOf(owner);
  if (i < 0) return false;
  rects_.RemoveAt(i);
  return true;
}

bool _Wrap_Rect_Array::AddRect(int x, int y, int width, int height, int* err, const void* owner) {
  *err = ERR_OK;
  RemoveOwner(owner);
  if (width <= 0 || height <= 0) return false;
  Rect rect;
  rect.owner = owner;
  rect.left = x;
  rect.top = y;
  rect.right = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(x) + width, INT32_MAX));
  rect.bottom = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(y) + height, INT32_MAX));
  int pos = rects_.Size();
  while (pos > 0 && rects_[pos - 1].top > rect.top) --pos;
  return rects_.Insert(pos, rect, err) != nullptr;
}

void _Wrap_Rect_Array::LineArray(int top, int height, _Wrap_LRect_Array* out, int* err) const {
  *err = ERR_OK;
  out->Clear();
  if (height <= 0) return;
  const int64_t band_end = static_cast<int64_t>(top) + height;
  for (int i = 0; i < rects_.Size(); ++i) {
    const Rect& r = rects_[i];
    if (r.top > band_end) break;  // ordered by top: all later ones lie below too
    if (top < r.bottom && band_end >= r.top) {
      out->AddRect(r.left, r.right, r.bottom - top, err);
      if (*err) {
        out->Clear();
        return;
      }
    }
  }
}

void _Wrap_Rect_Array::VertLineArray(int x, int width, _Wrap_LRect_Array* out, int* err) const {
  *err = ERR_OK;
  out->Clear();
  const int64_t band_end = static_cast<int64_t>(x) + width;
  for (int i = 0; i < rects_.Size(); ++i) {
    const Rect& r = rects_[i];
    // Any overlap blocks the band, also an object narrower than the band that lies inside it.
    if (!(x < r.right && band_end >= r.left)) continue;
    out->AddRect(r.top, r.bottom, static_cast<int>(band_end - r.left), err);
    if (*err) {
      out->Clear();
      return;
    }
  }
}

}  // namespace zq
