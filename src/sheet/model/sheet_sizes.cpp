// A sheet's columns and rows: their settings, sizes and places at a zoom, and scrolling by them.
#include <algorithm>

#include "sheet/model/facade.h"
#include "sheet/model/sheet.h"
#include "sheet/model/workbook.h"

namespace zq {

namespace {

// Zoom counts hundredths of a percent, so this is 100 %.
constexpr int kFullZoom = 10000;

}  // namespace

// Keeps `cols_` sorted by first column and free of overlaps, which the binary searches in
// `FindColInfo` and `ColLeftHeld` rely on. `*err` must be clear on entry, because a set error ends
// the cutting loop at once.
void _Xls_Sheet::AddColInfo(const ColInfo& info, int* err) {
  if (info.first < 0 || info.last < info.first || info.first >= kMaxSheetCols)
    return Fail(err, ERR_BAD_ARGUMENT);
  ColInfo c = info;
  c.last = std::min(c.last, kMaxSheetCols - 1);
  // The newer range wins where ranges overlap: cut the older ones around it.
  for (int i = 0; i < cols_.Size() && !*err;) {
    ColInfo& old = cols_[i];
    if (old.last < c.first || old.first > c.last) {
      ++i;
      continue;
    }
    // The new range lies inside the older one, which splits in two: 0 to 9 cut by 3 to 5 leaves 0
    // to 2 and 6 to 9. `old` is shortened before the insertion, which may move the array's storage
    // and leave the reference dangling.
    if (old.first < c.first && old.last > c.last) {
      ColInfo tail = old;
      tail.first = c.last + 1;
      old.last = c.first - 1;
      cols_.Insert(i + 1, tail, err);
      i += 2;
    } else if (old.first < c.first) {
      old.last = c.first - 1;
      ++i;
    } else if (old.last > c.last) {
      old.first = c.last + 1;
      ++i;
    } else {
      // The older range is covered completely. `i` stays put because the next range has moved into
      // its place.
      cols_.RemoveAt(i);
    }
  }
  if (*err) return;
  auto it = std::lower_bound(cols_.begin(), cols_.end(), c.first,
                             [](const ColInfo& a, int v) { return a.first < v; });
  cols_.Insert(static_cast<int>(it - cols_.begin()), c, err);
  SizesChanged();
  Changed();
}

const ColInfo* _Xls_Sheet::FindColInfo(int col) const {
  // Since ranges do not overlap, only the last one starting at or before `col` can hold it; it may
  // still end before `col`, which leaves the column on the sheet's defaults.
  auto it =
      std::upper_bound(cols_.begin(), cols_.end(), col, [](int v, const ColInfo& a) { return v < a.first; });
  if (it == cols_.begin()) return nullptr;
  --it;
  return col <= it->last ? &*it : nullptr;
}

bool _Xls_Sheet::IsColHide(int col) const {
  const ColInfo* c = FindColInfo(col);
  return c && c->hidden;
}

bool _Xls_Sheet::IsRowHide(int row) const {
  const _XLS_ROW* r = FindRow(row);
  return r && r->hidden;
}

int _Xls_Sheet::IdxFe(int col) const {
  const ColInfo* c = FindColInfo(col);
  return c ? c->xf : -1;
}

int _Xls_Sheet::PositionXf(int row, int col) const {
  const _XLS_ROW* r = FindRow(row);
  if (r && r->has_format && r->xf >= 0) return r->xf;
  return IdxFe(col);
}

int _Xls_Sheet::RowTwips(int row) const {
  const _XLS_ROW* r = FindRow(row);
  if (!r) return default_row_height_;
  if (r->hidden) return 0;
  // A negative height means the row has none of its own.
  return r->height >= 0 ? r->height : default_row_height_;
}

int _Xls_Sheet::ColUnits(int col) const {
  const ColInfo* c = FindColInfo(col);
  if (!c) return default_col_width_;
  return c->hidden ? 0 : c->width;
}

int _Xls_Sheet::RowPixel(int row, int zoom) const { return book_->RowPixel(RowTwips(row), zoom); }
int _Xls_Sheet::ColPixel(int col, int zoom) const { return book_->ColPixel(ColUnits(col), zoom); }

void _Xls_Sheet::SizesChanged() const {
  Lock hold(sizes_lock_);
  for (SizeCache& c : caches_) {
    c.rows_valid = 0;
    c.cols_valid = false;
  }
}

// Rows before `index` keep their places, so the prefix entries below it stay valid and only the
// rest is summed again. Column sums do not depend on rows and are left alone.
void _Xls_Sheet::RowsChangedFrom(int index) const {
  Lock hold(sizes_lock_);
  for (SizeCache& c : caches_) c.rows_valid = std::min(c.rows_valid, index);
}

// Call with `sizes_lock_` held and use the reference only while holding it, since another zoom may
// take over the slot. The two slots are replaced in turn, whichever was read last.
_Xls_Sheet::SizeCache& _Xls_Sheet::Sizes(int zoom) const {
  for (SizeCache& c : caches_)
    if (c.zoom == zoom) return c;
  SizeCache& c = caches_[next_cache_];
  next_cache_ ^= 1;
  c.zoom = zoom;
  c.rows_valid = 0;
  c.cols_valid = false;
  return c;
}

int64_t _Xls_Sheet::RowTop(int row, int zoom) const {
  Lock hold(sizes_lock_);
  return RowTopHeld(row, zoom);
}

int64_t _Xls_Sheet::ColLeft(int col, int zoom) const {
  Lock hold(sizes_lock_);
  return ColLeftHeld(col, zoom);
}

// `row` may equal `kMaxSheetRows`, which gives the bottom edge of the grid. Only stored rows need
// an entry, as each entry sums differences from the default height. With a default of 20 and one
// stored row, number 5, of height 50, the top of row 6 is 6 * 20 + 30 = 150.
int64_t _Xls_Sheet::RowTopHeld(int row, int zoom) const {
  row = std::clamp(row, 0, kMaxSheetRows);
  const int64_t def = book_->RowPixel(default_row_height_, zoom);
  const int k = RowLowerBound(row);
  SizeCache& c = Sizes(zoom);
  // Extend the prefix over the rows added since it was last right.
  if (c.rows_valid < k + 1) {
    int err = 0;
    c.rows.Resize(rows_.Size() + 1, &err);
    if (err) {
      // Without room, sum directly.
      int64_t sum = int64_t{row} * def;
      for (int i = 0; i < k; ++i) sum += RowPixel(rows_[i]->row, zoom) - def;
      // Nothing in the prefix counts as right now, so the next call tries to build it again.
      c.rows_valid = 0;
      return sum;
    }
    if (c.rows_valid == 0) c.rows[0] = 0;
    for (int i = std::max(c.rows_valid, 1); i <= k; ++i)
      c.rows[i] = c.rows[i - 1] + RowPixel(rows_[i - 1]->row, zoom) - def;
    c.rows_valid = k + 1;
  }
  return int64_t{row} * def + c.rows[k];
}

int64_t _Xls_Sheet::ColLeftHeld(int col, int zoom) const {
  col = std::clamp(col, 0, kMaxSheetCols);
  const int64_t def = book_->ColPixel(default_col_width_, zoom);
  SizeCache& c = Sizes(zoom);
  if (!c.cols_valid) {
    int err = 0;
    c.cols.Resize(cols_.Size() + 1, &err);
    if (err) return int64_t{col} * def;
    c.cols[0] = 0;
    for (int i = 0; i < cols_.Size(); ++i) {
      const ColInfo& ci = cols_[i];
      const int64_t w = ci.hidden ? 0 : book_->ColPixel(ci.width, zoom);
      // Each column is converted to document units before multiplying, so the sum agrees with the
      // widths `ColPixel` gives for single columns.
      c.cols[i + 1] = c.cols[i] + (w - def) * (ci.last - ci.first + 1);
    }
    c.cols_valid = true;
  }
  auto it =
      std::upper_bound(cols_.begin(), cols_.end(), col, [](int v, const ColInfo& a) { return v < a.first; });
  const int k = static_cast<int>(it - cols_.begin());  // ranges starting at or before `col`
  int64_t extra = 0;
  if (k > 0) {
    const ColInfo& ci = cols_[k - 1];
    const int64_t w = ci.hidden ? 0 : book_->ColPixel(ci.width, zoom);
    // Ranges before the last one count whole; the last one up to `col` only.
    const int inside = std::min(col, ci.last + 1) - ci.first;
    extra = c.cols[k - 1] + (w - def) * inside;
  }
  return int64_t{col} * def + extra;
}

int64_t _Xls_Sheet::RowHeight(int first, int last, int zoom) const {
  if (last < first) return 0;
  // One lock spans both sums, so no size change can fall between them. The `Held` forms are used
  // because `RowTop` would take the same lock again.
  Lock hold(sizes_lock_);
  return RowTopHeld(last + 1, zoom) - RowTopHeld(first, zoom);
}

int64_t _Xls_Sheet::ColWidth(int first, int last, int zoom) const {
  if (last < first) return 0;
  Lock hold(sizes_lock_);
  return ColLeftHeld(last + 1, zoom) - ColLeftHeld(first, zoom);
}

int _Xls_Sheet::RowAt(int64_t y, int zoom) const {
  if (y <= 0) return 0;
  int lo = 0, hi = kMaxSheetRows;  // the answer lies in [lo, hi)
  Lock hold(sizes_lock_);
  // Finds the last row whose top is at or before `y`. Hidden rows share their top with the row
  // after them, so a position there goes to the visible row that follows.
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (RowTopHeld(mid, zoom) <= y)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

int _Xls_Sheet::ColAt(int64_t x, int zoom) const {
  if (x <= 0) return 0;
  int lo = 0, hi = kMaxSheetCols;
  Lock hold(sizes_lock_);
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (ColLeftHeld(mid, zoom) <= x)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

int64_t _Xls_Sheet::SheetWidth() const {
  if (kind_ == kChartSheet) return PaperSize_Width();
  // The bound is the last column + 1, so its left edge is the total width, including columns
  // reached only by drawing objects.
  return ColLeft(std::max(col_bound_, draw_col_bound_), kFullZoom);
}

int64_t _Xls_Sheet::SheetHeight() const {
  if (kind_ == kChartSheet) return PaperSize_Height();
  return RowTop(std::max(row_bound_, draw_row_bound_), kFullZoom);
}

namespace {

/// Snaps a scroll over a line of sizes to its boundaries: `edge(i)` is the position of
/// boundary i, `count` the number of boundaries.
template <class Edge>
int SnapScroll(int pos, int amount, bool back, int count, Edge edge) {
  pos = std::max(pos, 0);
  // The first boundary at or beyond the position.
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (edge(mid) < pos)
      lo = mid + 1;
    else
      hi = mid;
  }
  // Distances are measured from this boundary, not from `pos`. With columns 100 wide, position 250
  // and amount 120, it lies at 300. Going back, the target 130 snaps to 100 and the answer is 200;
  // going forward, the target 370 snaps to 400 and the answer is 100.
  const int64_t here = edge(std::min(lo, count));
  if (back) {
    const int64_t target = int64_t{pos} - amount;
    int i = lo;
    while (i > 0 && edge(i) > target) --i;
    return static_cast<int>(std::min<int64_t>(here - edge(i), INT32_MAX));
  }
  const int64_t target = int64_t{pos} + amount;
  int a = lo, b = count;
  while (a < b) {
    const int mid = a + (b - a) / 2;
    if (edge(mid) < target)
      a = mid + 1;
    else
      b = mid;
  }
  return static_cast<int>(std::min<int64_t>(edge(std::min(a, count)) - here, INT32_MAX));
}

}  // namespace

int _Xls_Sheet::Scroll_HSpace(int x, int amount, int direction) const {
  // A chart sheet has no columns to snap to, so the amount comes back unchanged whatever the
  // direction.
  if (kind_ == kChartSheet) return amount;
  if (direction != 1 && direction != 3) return 0;
  // The search probes many edges, so the lock is taken once around it and the callback uses the
  // `Held` form.
  Lock hold(sizes_lock_);
  return SnapScroll(x, amount, direction == 1, kMaxSheetCols,
                    [&](int i) { return ColLeftHeld(i, kFullZoom); });
}

int _Xls_Sheet::Scroll_VSpace(int y, int amount, int direction) const {
  if (kind_ == kChartSheet) return amount;
  // Codes 16 and 80 scroll back, 48 and 112 forward; any other gives 0 before the lock is taken.
  const bool back = direction == 16 || direction == 80;
  if (!back && direction != 48 && direction != 112) return 0;
  Lock hold(sizes_lock_);
  return SnapScroll(y, amount, back, kMaxSheetRows, [&](int i) { return RowTopHeld(i, kFullZoom); });
}

}  // namespace zq
