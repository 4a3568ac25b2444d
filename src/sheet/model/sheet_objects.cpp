/*
 * Answers which stored cell range holds a cell and turns a text object's alignment codes into a
 * cell format. Adding a range only marks the row index stale; the next lookup rebuilds it under
 * the lock, and later lookups read it without locking. When the rebuild has no room, that lookup
 * scans the list in file order and the index stays marked for another try.
 */
#include "sheet/model/sheet_objects.h"

#include <algorithm>

#include "sheet/model/cell_format.h"

namespace zq {

void CellRangeIndex::Add(const CellRange& range, int* err) {
  if (!range.Valid()) return Fail(err, ERR_BAD_ARGUMENT);
  ranges_.Add(range, err);
  dirty_.store(true, std::memory_order_release);
}

bool CellRangeIndex::Rebuild() const {
  by_row_.Clear();
  max_span_ = 0;
  int err = 0;
  by_row_.Reserve(ranges_.Size(), &err);
  if (err) return false;  // without room the index stays empty and lookups scan the list
  for (int i = 0; i < ranges_.Size(); ++i) {
    const CellRange& r = ranges_[i];
    by_row_.Add({r.first_row, r.last_row, i}, &err);
    // The span is last row minus first row, so a range over rows 4 to 10 counts 6.
    max_span_ = std::max(max_span_, r.last_row - r.first_row);
  }
  std::stable_sort(by_row_.begin(), by_row_.end(),
                   [](const Entry& a, const Entry& b) { return a.first_row < b.first_row; });
  return true;
}

int CellRangeIndex::Find(int row, int col) const {
  if (ranges_.Empty()) return -1;
  bool indexed = true;
  if (dirty_.load(std::memory_order_acquire)) {
    Lock hold(index_lock_);
    // Another thread may have built the index while this one waited for the lock, so the flag is
    // tested again.
    if (dirty_.load(std::memory_order_relaxed)) {
      indexed = Rebuild();
      if (indexed) dirty_.store(false, std::memory_order_release);
    }
  }
  if (!indexed) {
    for (int i = 0; i < ranges_.Size(); ++i)
      if (ranges_[i].Holds(row, col)) return i;
    return -1;
  }
  // Entries that can hold `row` start at most `max_span_` rows above it.
  auto end = std::upper_bound(by_row_.begin(), by_row_.end(), row,
                              [](int r, const Entry& e) { return r < e.first_row; });
  int best = -1;
  // With a span of 6 and row 20, an entry starting above row 14 cannot reach the row, and the sort
  // order lets the walk stop there.
  const int64_t lowest = int64_t{row} - max_span_;
  for (auto it = end; it != by_row_.begin();) {
    --it;
    if (it->first_row < lowest) break;
    // The walk runs by descending first row, not in file order, so the lowest list index must be
    // picked out explicitly.
    if (it->last_row >= row && ranges_[it->index].Holds(row, col) && (best < 0 || it->index < best))
      best = it->index;
  }
  return best;
}

void _X_TxO::ToStyle(_X_XF_STYLE* xf) const {
  if (!xf) return;
  xf->shrink = 0;
  xf->justify_last = justify_last;
  // Indexed by `rotation`: 255 marks stacked text, 90 a counter-clockwise quarter turn and 180 a
  // clockwise one.
  static constexpr int kRotations[] = {0, 255, 90, 180};
  xf->SetRotate(rotation >= 0 && rotation <= 3 ? kRotations[rotation] : 0);
  switch (h_align) {
    case 1:
      xf->h_align = XF_H_LEFT;
      break;
    case 3:
      xf->h_align = XF_H_RIGHT;
      break;
    case 4:
      xf->h_align = XF_H_JUSTIFY;
      break;
    case 7:
      xf->h_align = XF_H_DISTRIBUTED;
      break;
    default:
      xf->h_align = XF_H_CENTER;
      break;
  }
  switch (v_align) {
    case 1:
      xf->v_align = XF_V_TOP;
      break;
    case 2:
      xf->v_align = XF_V_CENTER;
      break;
    case 4:
      xf->v_align = XF_V_JUSTIFY;
      break;
    case 7:
      xf->v_align = XF_V_DISTRIBUTED;
      break;
    default:
      xf->v_align = XF_V_BOTTOM;
      break;
  }
  xf->wrap = 1;
}

}  // namespace zq
