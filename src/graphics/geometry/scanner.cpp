/*
 * Turns the segments of a path into covered column spans, one row at a time, and uses them to
 * render, clip and hit-test. ScanPath attaches a path, then ScanHorizon builds a row's sorted
 * entries, carrying the active segments over from the row before. ReadSpan consumes the entries
 * through read_ and sum_, while Test and TestSpan walk them without moving that position.
 * Rendering scans four sub-rows per pixel row; clipping and tests take y as a row of the path
 * itself.
 */
#include "graphics/geometry/scanner.h"

#include <algorithm>
#include <cmath>

#include "base/numbers/saturate.h"

namespace zq {
namespace {

// Floor rather than truncation, so -0.5 falls in pixel -1 and not in pixel 0.
int FloorInt(float v) { return Saturate(std::floor(static_cast<double>(v))); }

int TopRow(const tag_DC_PATH_ITEM& s) { return FloorInt(std::min(s.y0, s.y1)); }
int BottomRow(const tag_DC_PATH_ITEM& s) { return FloorInt(std::max(s.y0, s.y1)); }

}  // namespace

void DC_PATH_SCANNER::ScanPath(_DC_PATH* path, char evenOdd) {
  Close();
  path_ = Ref<_DC_PATH>(path);
  even_odd_ = evenOdd != 0;
}

void DC_PATH_SCANNER::Close() {
  path_.reset();
  if (entries_.Capacity() > 40) entries_.Free();
  entries_.Clear();
  active_.Clear();
  next_ = read_ = sum_ = 0;
  row_ = INT32_MIN;
}

void DC_PATH_SCANNER::ScanHorizon(int y, int* err) {
  *err = ERR_OK;
  entries_.Clear();
  read_ = sum_ = 0;
  if (!path_) return;
  const _DC_PATH& path = *path_;
  // Segments already retired may cross a higher row, so going up rebuilds the active list from the
  // first segment.
  if (y < row_) {
    active_.Clear();
    next_ = 0;
  }
  row_ = y;
  // Retire segments wholly above the row, then activate those that begin by it.
  int kept = 0;
  for (int i = 0; i < active_.Size(); ++i)
    if (BottomRow(*path.ItemAt(active_[i])) >= y) active_[kept++] = active_[i];
  active_.Resize(kept, err);
  // Stops at the first segment that starts below the row, which is why the path must be sorted by
  // top row.
  for (; next_ < path.Count() && TopRow(*path.ItemAt(next_)) <= y; ++next_) {
    if (BottomRow(*path.ItemAt(next_)) < y) continue;
    active_.Add(next_, err);
    if (*err) return;
  }
  const float fy = static_cast<float>(y);
  for (int index : active_) {
    const tag_DC_PATH_ITEM& s = *path.ItemAt(index);
    const int bottom = BottomRow(s);
    HorizonEntry e{0, 0, 0};
    if (s.flags & SEG_HORIZONTAL) {
      e.x0 = FloorInt(std::min(s.x0, s.x1));
      e.x1 = FloorInt(std::max(s.x0, s.x1));
    } else if (s.flags & SEG_VERTICAL) {
      e.x0 = e.x1 = FloorInt(s.x0);
    } else {
      // The columns run from the crossing at the row's top to that at its bottom: from (0,0) with
      // xstep 2, row 1 gives 2..4. Clamping stops the line at its end points.
      const float lo = std::min(s.x0, s.x1), hi = std::max(s.x0, s.x1);
      const float xa = std::clamp(s.x0 + (fy - s.y0) * s.xstep, lo, hi);
      const float xb = std::clamp(s.x0 + (fy + 1 - s.y0) * s.xstep, lo, hi);
      e.x0 = FloorInt(std::min(xa, xb));
      e.x1 = FloorInt(std::max(xa, xb));
    }
    // A segment does not count on its bottom row, so where one ends and the next begins on row 5,
    // only the second adds a crossing. Horizontal ones cover pixels but never count.
    if (!(s.flags & SEG_HORIZONTAL) && y != bottom)
      e.weight = even_odd_ ? 1 : (s.flags & SEG_UPWARD) ? 1 : -1;
    entries_.Add(e, err);
    if (*err) return;
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const HorizonEntry& a, const HorizonEntry& b) { return a.x0 < b.x0; });
}

// False with *err at ERR_OK means there is no path; callers must tell that from a failure.
bool DC_PATH_SCANNER::EnsureRow(int y, int* err) {
  *err = ERR_OK;
  if (!path_) return false;
  if (y != row_) {
    ScanHorizon(y, err);
    if (*err) return false;
  }
  return true;
}

bool DC_PATH_SCANNER::ReadSpan(int& x0, int& x1) {
  if (read_ >= entries_.Size()) return false;
  const HorizonEntry& first = entries_[read_++];
  x0 = first.x0;
  x1 = first.x1;
  sum_ += first.weight;
  while (read_ < entries_.Size()) {
    const HorizonEntry& e = entries_[read_];
    // A gap ends the span only outside the shape. Entries 2..3 with weight 1 and 8..9 with weight
    // -1 give a single span 2..9.
    if (e.x0 > x1 && !Inside(sum_)) break;
    x1 = std::max(x1, e.x1);
    sum_ += e.weight;
    ++read_;
  }
  return true;
}

bool DC_PATH_SCANNER::NextHorizon(int y, int& x0, int& x1, int* err) {
  x0 = 0;
  x1 = -1;
  if (!path_) return *err = ERR_OK, false;
  if (y != row_) {
    ScanHorizon(y, err);
    if (*err) return false;
  }
  return ReadSpan(x0, x1);
}

void DC_PATH_SCANNER::RenderAALine(_AA_BUFFER& buffer, int y, int& x0, int& x1, int* err) {
  *err = ERR_OK;
  buffer.CleanBuffer();
  int lo = buffer.Width(), hi = -1;
  for (int i = 0; i < 4 && i < buffer.Rows(); ++i) {
    const int64_t row = int64_t{y} * 4 + i;
    if (row > INT32_MAX || row < INT32_MIN) break;
    ScanHorizon(static_cast<int>(row), err);
    if (*err) return;
    int s, e;
    while (ReadSpan(s, e)) {
      const int a = std::max(s, 0);
      const int b = static_cast<int>(std::min<int64_t>(int64_t{e} + 1, buffer.Width()));
      if (a >= b) continue;
      buffer.SetBits(i, a, b);
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    }
  }
  if (hi < 0) {
    x0 = 0;
    x1 = -1;
    return;
  }
  // lo and hi are sub-sample columns with hi exclusive: a span 5..9 gives 5 and 10, hence pixels
  // 1..2.
  x0 = lo / 4;
  x1 = (hi - 1) / 4;
}

void DC_PATH_SCANNER::ClipAALine(_AA_BUFFER& buffer, int y, int x0, int x1, int* err) {
  if (!EnsureRow(y, err)) {
    if (!*err) buffer.ClearColumns(x0, x1);
    return;
  }
  // The row may have been partly read already, so reading starts over.
  read_ = sum_ = 0;
  int pos = x0, s, e;
  while (pos <= x1 && ReadSpan(s, e)) {
    if (pos < s) buffer.ClearColumns(pos, std::min(s, x1 + 1) - 1);
    if (e >= pos) pos = e == INT32_MAX ? e : e + 1;
    if (e == INT32_MAX) return;
  }
  if (pos <= x1) buffer.ClearColumns(pos, x1);
}

bool DC_PATH_SCANNER::Test(int x, int y, int* err) {
  if (!EnsureRow(y, err)) return false;
  int sum = 0;
  for (const HorizonEntry& e : entries_) {
    if (x < e.x0) break;
    if (x <= e.x1) return true;
    // Adds up the crossings left of x, which decide the result when no entry covers x itself.
    sum += e.weight;
  }
  return Inside(sum);
}

bool DC_PATH_SCANNER::TestSpan(int x0, int x1, int y, int* err) {
  if (!EnsureRow(y, err)) return false;
  int sum = 0, i = 0;
  const int n = entries_.Size();
  while (i < n && entries_[i].x1 < x0) sum += entries_[i++].weight;
  // The last column known to be covered. A jump to the next entry is allowed only while the
  // crossings so far put the gap inside.
  int64_t pos = int64_t{x0} - 1;
  while (pos < x1) {
    if (i >= n) return false;
    const HorizonEntry& e = entries_[i++];
    if (e.x0 > pos + 1 && !Inside(sum)) return false;
    pos = std::max<int64_t>(pos, e.x1);
    sum += e.weight;
  }
  return true;
}

void DC_PATH_SCANNER::BoundRect(int& left, int& top, int& right, int& bottom) const {
  if (!path_) {
    left = top = right = bottom = 0;
    return;
  }
  path_->BoundRect(left, top, right, bottom);
}

void DC_PATH_SCANNER::AABoundRect(int& left, int& top, int& right, int& bottom) const {
  if (!path_) {
    left = top = right = bottom = 0;
    return;
  }
  float l, t, r, b;
  path_->BoundRect(l, t, r, b);
  left = Saturate(std::floor(double{l} * 0.25));
  top = Saturate(std::floor(double{t} * 0.25));
  right = Saturate(std::floor(double{r} * 0.25));
  bottom = Saturate(std::floor(double{b} * 0.25));
}

}  // namespace zq
