/*
 * Limits drawing to an inclusive rectangle intersected with a list of exact shapes. SetPath and
 * SetRegion first shrink the rectangle to the shape's box and add an item just where the box alone
 * does not describe the shape. The pixel and row queries test the rectangle first and then ask the
 * items, so an item is not asked about a row the rectangle has already ruled out. SetRect, SetPath
 * and SetRegion can narrow the clip but not widen it; Reset starts afresh.
 */
#include "graphics/geometry/clip.h"

#include <algorithm>

namespace zq {

Ref<_CLIP_PATH_ITEM> _CLIP_PATH_ITEM::New(void* app, _DC_PATH* path, char evenOdd, int* err) {
  Ref<_CLIP_PATH_ITEM> item = Make<_CLIP_PATH_ITEM>(app, err);
  if (!item) return item;
  item->scanner_ = DC_PATH_SCANNER::NewScanner(app, err);
  if (!item->scanner_) return Ref<_CLIP_PATH_ITEM>();
  // The scanner relies on segments ordered by their upper end, so the path must have been through
  // _DC_PATH::Sort before it gets here.
  item->scanner_->ScanPath(path, evenOdd);
  return item;
}

void _CLIP_PATH_ITEM::RowSpans(int y, int x0, int x1, Array<RegionSpan>& out, int* err) {
  out.Clear();
  scanner_->ForEachSpan(
      y,
      [&](int s, int e) {
        s = std::max(s, x0), e = std::min(e, x1);
        // Once an add has failed, the remaining callbacks of the row do nothing.
        if (s > e || *err) return;
        // Touching runs are joined as well as overlapping ones: 3..5 followed by 6..9 gives 5 + 1
        // >= 6 and becomes 3..9. The 64-bit sum keeps the test valid when x1 is the largest int,
        // and the max keeps 3..9 whole when 4..6 follows.
        if (!out.Empty() && out.Last().x1 + int64_t{1} >= s)
          out.Last().x1 = std::max(out.Last().x1, e);
        else
          out.Add(RegionSpan{s, e}, err);
      },
      err);
}

Ref<_CLIP_REGION_ITEM> _CLIP_REGION_ITEM::New(void* app, _REGION* region, int* err) {
  Ref<_CLIP_REGION_ITEM> item = Make<_CLIP_REGION_ITEM>(app, err);
  if (item) item->region_ = Ref<_REGION>(region);
  return item;
}

void _CLIP_REGION_ITEM::RowSpans(int y, int x0, int x1, Array<RegionSpan>& out, int* err) {
  *err = ERR_OK;
  out.Clear();
  const _REGION& r = *region_;
  // A region without bands is its plain box, so the row gets at most one span.
  if (r.IsEmpty()) {
    if (y >= r.top && y <= r.bottom && std::max(x0, r.left) <= std::min(x1, r.right))
      out.Add(RegionSpan{std::max(x0, r.left), std::min(x1, r.right)}, err);
    return;
  }
  for (int i = 0; i < r.LineCount(); ++i) {
    const _REGION_LINE& line = r.LineAt(i);
    // The first band that holds y answers for the whole row, which presumes that bands do not
    // overlap vertically. A row between bands leaves `out` empty.
    if (y < line.y0 || y > line.y1) continue;
    if (line.IsEmpty()) {
      const int s = std::max(x0, line.x_min), e = std::min(x1, line.x_max);
      if (s <= e) out.Add(RegionSpan{s, e}, err);
      return;
    }
    // Spans are in ascending x0 but may overlap side by side: merge as they come.
    for (int k = 0; k < line.ItemCount() && !*err; ++k) {
      const int s = std::max(x0, line.ItemAt(k).x0), e = std::min(x1, line.ItemAt(k).x1);
      if (s > e) continue;
      if (!out.Empty() && out.Last().x1 + int64_t{1} >= s)
        out.Last().x1 = std::max(out.Last().x1, e);
      else
        out.Add(RegionSpan{s, e}, err);
    }
    return;
  }
}

void _CLIP::Reset(int x0, int y0, int x1, int y1) {
  items_.Clear();
  left = std::min(x0, x1), right = std::max(x0, x1);
  top = std::min(y0, y1), bottom = std::max(y0, y1);
}

// Two separate boxes leave left > right or top > bottom: 0..9 cut with 20..29 gives left 20, right
// 9. Further calls cannot undo this, as left and top can just grow and right and bottom just
// shrink.
void _CLIP::SetRect(int x0, int y0, int x1, int y1) {
  left = std::max(left, std::min(x0, x1));
  right = std::min(right, std::max(x0, x1));
  top = std::max(top, std::min(y0, y1));
  bottom = std::min(bottom, std::max(y0, y1));
}

// Accepts just four axis-parallel segments, each starting exactly where the one before ends, the
// last joining the first. A rectangle traced in any other way gives false, and SetPath then keeps
// it as an exact item.
bool _CLIP::IsRect(const _DC_PATH& path) {
  if (path.Count() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    const tag_DC_PATH_ITEM& s = *path.ItemAt(i);
    const tag_DC_PATH_ITEM& next = *path.ItemAt((i + 1) % 4);
    if (s.x0 != s.x1 && s.y0 != s.y1) return false;
    if (s.x1 != next.x0 || s.y1 != next.y0) return false;
  }
  // Alternate vertical and horizontal edges.
  const bool v0 = path.ItemAt(0)->x0 == path.ItemAt(0)->x1;
  // Edges 0 and 2 must share one direction and edges 1 and 3 the other; otherwise a path folding
  // back on itself along a line would pass.
  for (int i = 1; i < 4; ++i) {
    const bool v = path.ItemAt(i)->x0 == path.ItemAt(i)->x1;
    if (v == ((i % 2 == 0) ? !v0 : v0)) return false;
  }
  return true;
}

void _CLIP::SetPath(_DC_PATH* path, char evenOdd, int* err) {
  *err = ERR_OK;
  if (!path || path->Count() == 0) {
    // Both axes are inverted so that the row test of every query fails, even for a span wide
    // enough to reach across left and right. No item is needed.
    right = left - 1;
    bottom = top - 1;
    return;
  }
  int l, t, r, b;
  path->BoundRect(l, t, r, b);
  SetRect(l, t, r, b);
  if (IsRect(*path)) return;
  Ref<_CLIP_PATH_ITEM> item = _CLIP_PATH_ITEM::New(app(), path, evenOdd, err);
  if (item) items_.Add(Ref<_CLIP_ITEM>(std::move(item)), err);
}

void _CLIP::SetRegion(_REGION* region, int* err) {
  *err = ERR_OK;
  // Unlike a null path in SetPath, which hides everything, a null region leaves the clip as it is.
  if (!region) return;
  SetRect(region->left, region->top, region->right, region->bottom);
  if (region->IsEmpty()) return;
  Ref<_CLIP_REGION_ITEM> item = _CLIP_REGION_ITEM::New(app(), region, err);
  if (item) items_.Add(Ref<_CLIP_ITEM>(std::move(item)), err);
}

bool _CLIP::Test(int x, int y, int* err) {
  *err = ERR_OK;
  if (x < left || x > right || y < top || y > bottom) return false;
  for (Ref<_CLIP_ITEM>& item : items_)
    if (!item->Test(x, y, err) || *err) return false;
  return true;
}

// SPAN_PARTIAL also stands for "not known": an item that hides the whole span, or an error, gives
// it too. A caller must therefore be ready to find no visible pixel in a partial span.
int _CLIP::TestSpan(int x0, int x1, int y, int* err) {
  *err = ERR_OK;
  if (x1 < left || x0 > right || y < top || y > bottom) return SPAN_HIDDEN;
  if (x0 < left || x1 > right) return SPAN_PARTIAL;
  for (Ref<_CLIP_ITEM>& item : items_)
    if (!item->TestSpan(x0, x1, y, err) || *err) return SPAN_PARTIAL;
  return SPAN_INSIDE;
}

int _CLIP::TestRect(int x0, int y0, int x1, int y1) const {
  if (x1 < left || x0 > right || y1 < top || y0 > bottom) return 0;
  if (x0 >= left && x1 <= right && y0 >= top && y1 <= bottom) return 1;
  return 2;
}

bool _CLIP::ClipAALine(_AA_BUFFER& buffer, int y, int& x0, int& x1, int* err) {
  *err = ERR_OK;
  if (IsEmpty() || x1 < left || x0 > right || y < top || y > bottom) return false;
  if (x0 < left) {
    // The clearing must come before x0 moves, since it needs the old start of the row.
    buffer.ClearColumns(x0, left - 1);
    x0 = left;
  }
  if (x1 > right) {
    buffer.ClearColumns(right + 1, x1);
    x1 = right;
  }
  for (Ref<_CLIP_ITEM>& item : items_) {
    item->ClipAALine(buffer, y, x0, x1, err);
    if (*err) return false;
  }
  return true;
}

void _CLIP::VisibleSpans(int y, int x0, int x1, Array<RegionSpan>& out, Array<RegionSpan>& scratch,
                         int* err) {
  *err = ERR_OK;
  out.Clear();
  x0 = std::max(x0, left), x1 = std::min(x1, right);
  if (x0 > x1 || y < top || y > bottom) return;
  out.Add(RegionSpan{x0, x1}, err);
  // Intersect the row's span lists once, item by item.
  for (Ref<_CLIP_ITEM>& item : items_) {
    if (*err || out.Empty()) return;
    // Just the hull of the spans still alive is asked for, so each item has less to deliver than
    // the one before it.
    item->RowSpans(y, out[0].x0, out.Last().x1, scratch, err);
    if (*err) return;
    // Intersect into the working list, then take it over; no allocation once the lists have grown.
    int j = 0;
    const int count = out.Size();
    merged_.Clear();
    // With 0..20 in `out` and 2..5, 8..30 in `scratch` the result is 2..5, 8..20. As both lists
    // ascend, j never has to go back; k restarts at j because one scratch span may reach over
    // several spans of `out`.
    for (int i = 0; i < count && !*err; ++i) {
      while (j < scratch.Size() && scratch[j].x1 < out[i].x0) ++j;
      for (int k = j; k < scratch.Size() && scratch[k].x0 <= out[i].x1 && !*err; ++k) {
        const int s = std::max(out[i].x0, scratch[k].x0), e = std::min(out[i].x1, scratch[k].x1);
        if (s <= e) merged_.Add(RegionSpan{s, e}, err);
      }
    }
    if (*err) return;
    out.Clear();
    out.Append(merged_.Span(), err);
  }
}

Ref<_CLIP> _CLIP::Clone(int* err) const {
  Ref<_CLIP> copy = New(app(), err);
  if (!copy) return copy;
  copy->left = left, copy->right = right, copy->top = top, copy->bottom = bottom;
  copy->items_.Reserve(items_.Size(), err);
  // A failure part way returns an empty reference, because a copy lacking an item would let
  // through pixels that this clip hides.
  for (const Ref<_CLIP_ITEM>& item : items_) {
    if (*err) return Ref<_CLIP>();
    copy->items_.Add(item, err);
  }
  return *err ? Ref<_CLIP>() : copy;
}

}  // namespace zq
