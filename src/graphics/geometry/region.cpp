/*
 * Does set arithmetic, hit tests and clipping on pixel areas kept as sorted row bands with column
 * spans. Bands enter through AddLine, which keeps the list ordered, while the set operations
 * mostly build a fresh list and take it over once it is complete. For that, the band-level Combine
 * cuts both operands at shared row boundaries, flattens their spans and lets the span-level
 * Combine handle one row range at a time. Lookups by row use a binary search and so depend on
 * bands not overlapping. A region with a box but no bands acts as a solid rectangle in tests and
 * clipping.
 */
#include "graphics/geometry/region.h"

#include <algorithm>

#include "graphics/geometry/aa_buffer.h"

namespace zq {
namespace {

// Offsets come from documents: a move past the coordinate range stops at its edge.
int Moved(int v, int d) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
}

// Ends are inclusive, so spans overlap only when they share a column: 0..4 and 5..9 do not.
bool Overlaps(const RegionSpan& a, const RegionSpan& b) { return a.x1 >= b.x0 && b.x1 >= a.x0; }

/// Appends a span to a list kept sorted and disjoint by construction.
void Emit(Array<RegionSpan>& out, int x0, int x1, int* err) {
  // An empty range is dropped here, so callers may pass the raw result of an intersection.
  if (x0 > x1) return;
  // Touching spans fuse as well as overlapping ones: after 0..4, a span 5..9 gives 0..9. Only the
  // last span is looked at, so input must come in ascending x0. The 64-bit sum copes with a last
  // span ending at INT32_MAX.
  if (!out.Empty() && out.Last().x1 + int64_t{1} >= x0) {
    out.Last().x1 = std::max(out.Last().x1, x1);
    return;
  }
  out.Add(RegionSpan{x0, x1}, err);
}

/// The union of the spans of `lines`, sorted and disjoint.
void Flatten(const _REGION_LINE* const* lines, int count, Array<RegionSpan>& out, int* err) {
  int total = 0;
  for (int i = 0; i < count; ++i) total += lines[i]->ItemCount();
  RegionSpan stack_spans[64];
  RegionSpan* spans = stack_spans;
  Array<RegionSpan> heap;
  // Up to 64 spans are sorted in the stack array; only larger bands need a heap allocation for
  // this copy.
  if (total > 64) {
    heap.Resize(total, err);
    if (*err) return;
    spans = heap.Data();
  }
  int n = 0;
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < lines[i]->ItemCount(); ++k) spans[n++] = lines[i]->ItemAt(k);
  // A band's own spans may overlap, since AddItem merges with one neighbour at most, so they are
  // sorted by start and fused by Emit before a set operation sees them.
  std::sort(spans, spans + n, [](const RegionSpan& a, const RegionSpan& b) { return a.x0 < b.x0; });
  for (int i = 0; i < n && !*err; ++i) Emit(out, spans[i].x0, spans[i].x1, err);
}

enum class Op { kAnd, kOr, kSubtract };

/// Spans of `a` op `b`, both sorted and disjoint.
void Combine(Op op, const Array<RegionSpan>& a, const Array<RegionSpan>& b, Array<RegionSpan>& out,
             int* err) {
  // Takes the span with the smaller start from either list, which gives Emit the ascending order
  // it needs.
  if (op == Op::kOr) {
    int i = 0, j = 0;
    while ((i < a.Size() || j < b.Size()) && !*err) {
      const RegionSpan& s = j >= b.Size() || (i < a.Size() && a[i].x0 <= b[j].x0) ? a[i++] : b[j++];
      Emit(out, s.x0, s.x1, err);
    }
    return;
  }
  if (op == Op::kAnd) {
    int i = 0, j = 0;
    while (i < a.Size() && j < b.Size() && !*err) {
      // For a 0..9 and b 3..5, 8..12 this emits 3..5, steps b, then emits 8..9. The span that ends
      // first is the one to leave behind, because the other may still meet a later span.
      Emit(out, std::max(a[i].x0, b[j].x0), std::min(a[i].x1, b[j].x1), err);
      if (a[i].x1 < b[j].x1)
        ++i;
      else if (b[j].x1 < a[i].x1)
        ++j;
      else
        ++i, ++j;
    }
    return;
  }
  int j = 0;
  for (int i = 0; i < a.Size() && !*err; ++i) {
    // The first column of a[i] not yet dealt with. For 0..9 minus 3..5, the loop emits 0..2 and
    // moves it to 6, and the tail 6..9 follows below. It is 64-bit because a b span ending at
    // INT32_MAX pushes it past the int range.
    int64_t from = a[i].x0;
    while (j < b.Size() && b[j].x1 < from) ++j;
    // k runs ahead while j stays, because one span of b can reach into the next span of a too.
    for (int k = j; k < b.Size() && b[k].x0 <= a[i].x1 && !*err; ++k) {
      if (b[k].x0 > from) Emit(out, static_cast<int>(from), b[k].x0 - 1, err);
      from = std::max<int64_t>(from, int64_t{b[k].x1} + 1);
    }
    if (from <= a[i].x1) Emit(out, static_cast<int>(from), a[i].x1, err);
  }
}

}  // namespace

// Bands.

void _REGION_LINE::CopyFrom(const _REGION_LINE& other, int* err) {
  *err = ERR_OK;
  spans_.Clear();
  y0 = other.y0, y1 = other.y1, x_min = other.x_min, x_max = other.x_max;
  spans_.Append(other.spans_.Span(), err);
}

void _REGION_LINE::AddItem(RegionSpan span, int* err) {
  *err = ERR_OK;
  if (span.x0 > span.x1) std::swap(span.x0, span.x1);
  int at = 0;
  while (at < spans_.Size() && spans_[at].x0 <= span.x0) ++at;
  // Just one neighbour absorbs the span. Adding 1..6 to 0..2 and 5..7 gives 0..6 and 5..7: spans
  // stay ordered by x0 but may overlap, and code that reads them must allow for that.
  if (at > 0 && Overlaps(spans_[at - 1], span)) {
    RegionSpan& s = spans_[at - 1];
    s.x0 = std::min(s.x0, span.x0), s.x1 = std::max(s.x1, span.x1);
  } else if (at < spans_.Size() && Overlaps(spans_[at], span)) {
    RegionSpan& s = spans_[at];
    s.x0 = std::min(s.x0, span.x0), s.x1 = std::max(s.x1, span.x1);
  } else {
    spans_.Insert(at, span, err);
    if (*err) return;
  }
  // Bounds of -1 and -1 mean no columns were recorded yet. The first span then sets them outright,
  // as taking the minimum with -1 would stretch the band to column -1.
  if (spans_.Size() == 1 && x_min == -1 && x_max == -1) {
    x_min = span.x0, x_max = span.x1;
  } else {
    x_min = std::min(x_min, span.x0), x_max = std::max(x_max, span.x1);
  }
}

void _REGION_LINE::Merge(const _REGION_LINE& other, int* err) {
  *err = ERR_OK;
  for (int i = 0; i < other.ItemCount() && !*err; ++i) AddItem(other.ItemAt(i), err);
}

// Changes the rows only and ignores the other band's spans, so it is right just for a band that
// IsUnionAble has accepted.
void _REGION_LINE::Union(const _REGION_LINE& other) {
  y0 = std::min(y0, other.y0);
  y1 = std::max(y1, other.y1);
}

// Compares the stored form, not the coverage: a band holding 0..4 and 5..9 differs from one
// holding 0..9.
bool _REGION_LINE::IsEqual(const _REGION_LINE& other) const {
  if (y0 != other.y0 || y1 != other.y1 || x_min != other.x_min || x_max != other.x_max) return false;
  if (spans_.Size() != other.spans_.Size()) return false;
  for (int i = 0; i < spans_.Size(); ++i)
    if (spans_[i].x0 != other.spans_[i].x0 || spans_[i].x1 != other.spans_[i].x1) return false;
  return true;
}

bool _REGION_LINE::IsUnionAble(const _REGION_LINE& other) const {
  // Rows touch when one band starts right after the other ends, in either order, such as 0..4 and
  // 5..9. The sums are 64-bit because a last row may be INT32_MAX.
  const bool touch = int64_t{y0} == int64_t{other.y1} + 1 || int64_t{y1} + 1 == other.y0;
  if (!touch || x_min != other.x_min || x_max != other.x_max || spans_.Size() != other.spans_.Size())
    return false;
  for (int i = 0; i < spans_.Size(); ++i)
    if (spans_[i].x0 != other.spans_[i].x0 || spans_[i].x1 != other.spans_[i].x1) return false;
  return true;
}

bool _REGION_LINE::Test(int x, int y) const {
  if (y < y0 || y > y1 || x < x_min || x > x_max) return false;
  if (spans_.Empty()) return true;
  for (const RegionSpan& s : spans_)
    if (x >= s.x0 && x <= s.x1) return true;
  return false;
}

bool _REGION_LINE::TestSpan(int x0, int x1, int y) const {
  if (y < y0 || y > y1) return false;
  if (spans_.Empty()) return x0 >= x_min && x1 <= x_max;
  // Spans may overlap side by side; walk their union.
  int64_t pos = x0;
  // A pass that moves nothing has met a gap and ends the walk. With spans 0..4 and 5..9 and a
  // query 2..8, pos goes 2, 5, 10 and passes x1, so the result is true.
  bool moved = true;
  while (pos <= x1 && moved) {
    moved = false;
    for (const RegionSpan& s : spans_) {
      if (s.x0 <= pos && s.x1 >= pos) {
        pos = int64_t{s.x1} + 1;
        moved = true;
      }
    }
  }
  return pos > x1;
}

void _REGION_LINE::CalcBoundRect() {
  x_min = spans_.Empty() ? -1 : spans_[0].x0;
  x_max = spans_.Empty() ? -1 : spans_.Last().x1;
}

// Each end stops at the coordinate limit on its own, so a span pushed over the edge shrinks, down
// to a single column, instead of wrapping round.
void _REGION_LINE::Offset(int dx, int dy) {
  y0 = Moved(y0, dy), y1 = Moved(y1, dy), x_min = Moved(x_min, dx), x_max = Moved(x_max, dx);
  for (RegionSpan& s : spans_) s.x0 = Moved(s.x0, dx), s.x1 = Moved(s.x1, dx);
}

void _REGION_LINE::ClipAALine(_AA_BUFFER& buffer, int x0, int x1) const {
  if (spans_.Empty()) {
    if (x0 < x_min) buffer.ClearColumns(x0, std::min(x1, x_min - 1));
    if (x1 > x_max) buffer.ClearColumns(std::max(x0, x_max + 1), x1);
    return;
  }
  // pos is the first column not yet handled. Clipping 0..20 to spans 3..5 and 10..12 clears 0..2,
  // 6..9 and 13..20. Taking the maximum below keeps pos from going back when a span lies inside an
  // earlier one.
  int64_t pos = x0;
  for (const RegionSpan& s : spans_) {  // ascending x0
    if (pos > x1) return;
    if (s.x0 > pos) buffer.ClearColumns(static_cast<int>(pos), std::min<int64_t>(s.x0 - int64_t{1}, x1));
    pos = std::max<int64_t>(pos, int64_t{s.x1} + 1);
  }
  if (pos <= x1) buffer.ClearColumns(static_cast<int>(pos), x1);
}

// Regions.

Ref<_REGION> _REGION::New(void* app, int left, int top, int right, int bottom, int* err) {
  Ref<_REGION> region = New(app, err);
  if (!region) return region;
  // Opposite sides may come in either order, as both pairs are sorted. Equal sides still give one
  // row or column, since ends are inclusive.
  _REGION_LINE line(app, std::min(top, bottom), std::max(top, bottom));
  line.AddItem(RegionSpan{std::min(left, right), std::max(left, right)}, err);
  if (!*err) region->AddLine(std::move(line), true, err);
  return *err ? Ref<_REGION>() : region;
}

Ref<_REGION> _REGION::New(void* app, const _REGION& other, int* err) {
  Ref<_REGION> region = New(app, err);
  if (region) region->CopyRegion(other, err);
  return *err ? Ref<_REGION>() : region;
}

void _REGION::CopyRegion(const _REGION& other, int* err) {
  *err = ERR_OK;
  lines_.Clear();
  left = other.left, top = other.top, right = other.right, bottom = other.bottom;
  Append(other, err);
  // Append ends with CalcBoundRect, which sets the box to -1 when there are no bands. A region
  // without bands is described by its box alone, so the box is put back.
  if (lines_.Empty()) left = other.left, top = other.top, right = other.right, bottom = other.bottom;
}

// Rows are not split here, so the bands of `other` must not partly overlap the rows of this
// region. OrRegion makes sure of that with IsAppendAble.
void _REGION::Append(const _REGION& other, int* err) {
  *err = ERR_OK;
  for (const _REGION_LINE& line : other.lines_) {
    _REGION_LINE copy(app(), 0, 0);
    copy.CopyFrom(line, err);
    if (!*err) AddLine(std::move(copy), false, err);
    if (*err) break;
  }
  // Done once for all bands, and after a failure too, so the box matches the bands that did get
  // in.
  CalcBoundRect();
}

void _REGION::AddLine(_REGION_LINE line, bool recompute, int* err) {
  *err = ERR_OK;
  auto before = [](const _REGION_LINE& a, const _REGION_LINE& b) {
    if (a.y0 != b.y0) return a.y0 < b.y0;
    if (a.y1 != b.y1) return a.y1 < b.y1;
    return a.x_min < b.x_min;
  };
  // Searching from the end finds the place at once for bands added in ascending order. Callers
  // must pass rows equal to those of an existing band or clear of them: a partial overlap is not
  // split, and LineAtRow needs disjoint rows.
  int at = lines_.Size();
  while (at > 0 && before(line, lines_[at - 1])) --at;
  auto absorb = [&](_REGION_LINE& n) -> bool {
    if (n.y0 == line.y0 && n.y1 == line.y1) {
      n.Merge(line, err);
      return true;
    }
    if (n.IsUnionAble(line)) {
      n.Union(line);
      return true;
    }
    return false;
  };
  // The band above is tried first, and one absorption ends the search. absorb reads `line` by
  // reference, so it is moved from only when neither neighbour took it.
  if (!((at > 0 && absorb(lines_[at - 1])) || (at < lines_.Size() && absorb(lines_[at]))))
    lines_.Insert(at, std::move(line), err);
  if (recompute) CalcBoundRect();
}

void _REGION::CalcBoundRect() {
  if (lines_.Empty()) {
    // -1 on all four sides marks a region with neither bands nor a box, which is what IsCliping
    // looks for.
    left = top = right = bottom = -1;
    return;
  }
  left = lines_[0].x_min, right = lines_[0].x_max, top = lines_[0].y0, bottom = lines_[0].y1;
  for (const _REGION_LINE& line : lines_) {
    left = std::min(left, line.x_min), right = std::max(right, line.x_max);
    top = std::min(top, line.y0), bottom = std::max(bottom, line.y1);
  }
}

void _REGION::Empty() {
  lines_.Clear();
  left = top = right = bottom = -1;
}

bool _REGION::IsEqual(const _REGION& other) const {
  if (left != other.left || top != other.top || right != other.right || bottom != other.bottom) return false;
  if (lines_.Size() != other.lines_.Size()) return false;
  for (int i = 0; i < lines_.Size(); ++i)
    if (!lines_[i].IsEqual(other.lines_[i])) return false;
  return true;
}

// Compares boxes only: false proves the regions share no pixel, while true means that they may.
bool _REGION::IsAndAble(const _REGION& o) const {
  return right >= o.left && o.right >= left && bottom >= o.top && o.bottom >= top;
}

// The boxes have no row in common, so bands can be added without cutting rows.
bool _REGION::IsAppendAble(const _REGION& o) const { return o.bottom < top || bottom < o.top; }

const _REGION_LINE* _REGION::LineAtRow(int y) const {
  // Bands are in ascending rows and never overlap: a binary search finds the one holding y.
  int lo = 0, hi = lines_.Size() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const _REGION_LINE& line = lines_[mid];
    if (y < line.y0)
      hi = mid - 1;
    else if (y > line.y1)
      lo = mid + 1;
    else
      return &line;
  }
  return nullptr;
}

bool _REGION::Test(int x, int y) const {
  if (x < left || x > right || y < top || y > bottom) return false;
  // Without bands the box is the whole area, and the check above has already placed the point
  // inside it.
  if (lines_.Empty()) return true;
  const _REGION_LINE* line = LineAtRow(y);
  return line && line->Test(x, y);
}

bool _REGION::TestSpan(int x0, int x1, int y) const {
  if (lines_.Empty()) return x0 >= left && x1 <= right && y >= top && y <= bottom;
  const _REGION_LINE* line = LineAtRow(y);
  return line && line->TestSpan(x0, x1, y);
}

void _REGION::ClipAALine(_AA_BUFFER& buffer, int x0, int x1, int y) const {
  if (lines_.Empty()) {
    if (y < top || y > bottom) return buffer.ClearColumns(x0, x1);
    if (x0 < left) buffer.ClearColumns(x0, std::min(x1, left - 1));
    if (x1 > right) buffer.ClearColumns(std::max(x0, right + 1), x1);
    return;
  }
  const _REGION_LINE* line = LineAtRow(y);
  // A row above, below or in a gap between bands is wholly outside, so the full range is cleared.
  if (!line) return buffer.ClearColumns(x0, x1);
  line->ClipAALine(buffer, x0, x1);
}

void _REGION::Offset(int dx, int dy) {
  for (_REGION_LINE& line : lines_) line.Offset(dx, dy);
  // The all -1 state is left alone, because moving it would turn "no box" into a real one.
  if (!lines_.Empty() || left != -1)
    left = Moved(left, dx), right = Moved(right, dx), top = Moved(top, dy), bottom = Moved(bottom, dy);
}

Ref<_REGION> _REGION::Trans(const RegionMap& map, int* err) const {
  Ref<_REGION> out = New(app(), err);
  if (!out) return out;
  for (const _REGION_LINE& line : lines_) {
    _REGION_LINE band(app(), map.Y(line.y0), map.Y(line.y1));
    // A mirroring map reverses the rows, which are put right here. AddItem does the same for span
    // ends, and AddLine finds the band's new place.
    if (band.y0 > band.y1) std::swap(band.y0, band.y1);
    for (int i = 0; i < line.ItemCount() && !*err; ++i)
      band.AddItem(RegionSpan{map.X(line.ItemAt(i).x0), map.X(line.ItemAt(i).x1)}, err);
    if (line.IsEmpty()) band.x_min = map.X(line.x_min), band.x_max = map.X(line.x_max);
    if (!*err) out->AddLine(std::move(band), false, err);
    if (*err) return Ref<_REGION>();
  }
  out->CalcBoundRect();
  // CalcBoundRect has just reset the box for lack of bands, so a box that stands alone is mapped
  // separately.
  if (lines_.Empty() && IsCliping()) {
    out->left = map.X(left), out->right = map.X(right), out->top = map.Y(top), out->bottom = map.Y(bottom);
    if (out->left > out->right) std::swap(out->left, out->right);
    if (out->top > out->bottom) std::swap(out->top, out->bottom);
  }
  return out;
}

void _REGION::TakeLines(Array<_REGION_LINE>&& lines) {
  lines_ = std::move(lines);
  CalcBoundRect();
}

// Combining: walk both band lists by rows and build one band per distinct row range.

static void Combine(void* app, Op op, const Array<_REGION_LINE>& a, const Array<_REGION_LINE>& b,
                    Array<_REGION_LINE>& out, int* err) {
  *err = ERR_OK;
  out.SetApp(app);
  // Row boundaries where either operand changes.
  Array<int> cuts(app);
  for (const auto* list : {&a, &b})
    for (const _REGION_LINE& line : *list) {
      cuts.Add(line.y0, err);
      if (!*err && line.y1 < INT32_MAX) cuts.Add(line.y1 + 1, err);
      if (*err) return;
    }
  // Bands on rows 0..9 and 5..14 give the cuts 0, 10, 5, 15, which sort into the ranges 0..4, 5..9
  // and 10..14. Within a range neither operand changes, so one span operation serves all its rows.
  std::sort(cuts.begin(), cuts.end());
  int ia = 0, ib = 0;
  Array<RegionSpan> sa(app), sb(app), result(app);
  for (int c = 0; c + 1 < cuts.Size(); ++c) {
    const int y0 = cuts[c], y1 = cuts[c + 1] - 1;
    // Bands that start or end at the same boundary leave equal cuts, with an empty range between
    // them.
    if (y1 < y0) continue;
    while (ia < a.Size() && a[ia].y1 < y0) ++ia;
    while (ib < b.Size() && b[ib].y1 < y0) ++ib;
    sa.Clear(), sb.Clear(), result.Clear();
    // Bands never overlap in rows: at most one of each operand covers these rows.
    const _REGION_LINE* la = ia < a.Size() && a[ia].y0 <= y0 ? &a[ia] : nullptr;
    const _REGION_LINE* lb = ib < b.Size() && b[ib].y0 <= y0 ? &b[ib] : nullptr;
    if (la) Flatten(&la, 1, sa, err);
    if (lb && !*err) Flatten(&lb, 1, sb, err);
    if (*err) return;
    Combine(op, sa, sb, result, err);
    if (*err) return;
    // Rows left without columns must get no band, since a band without spans stands for its whole
    // x_min..x_max.
    if (result.Empty()) continue;
    _REGION_LINE band(app, y0, y1);
    for (const RegionSpan& s : result) {
      band.AddItem(s, err);
      if (*err) return;
    }
    // Unite with an identical band just above, as adding does.
    if (!out.Empty() && out.Last().IsUnionAble(band)) {
      out.Last().Union(band);
    } else {
      out.Add(std::move(band), err);
      if (*err) return;
    }
  }
}

void _REGION::AndRegion(const _REGION& other, int* err) {
  *err = ERR_OK;
  if (IsEmpty() || other.IsEmpty() || !IsAndAble(other)) return Empty();
  if (IsEqual(other)) return;
  Array<_REGION_LINE> out;
  Combine(app(), Op::kAnd, lines_, other.lines_, out, err);
  // The result is built apart and taken over only on success, so a failed Combine leaves the
  // region as it was.
  if (!*err) TakeLines(std::move(out));
}

void _REGION::OrRegion(const _REGION& other, int* err) {
  *err = ERR_OK;
  if (IsEmpty()) return CopyRegion(other, err);
  if (other.IsEmpty() || IsEqual(other)) return;
  // Adding bands avoids rebuilding the list, but it works in place: after a failure some bands of
  // `other` may already be in.
  if (IsAppendAble(other)) return Append(other, err);
  Array<_REGION_LINE> out;
  Combine(app(), Op::kOr, lines_, other.lines_, out, err);
  if (!*err) TakeLines(std::move(out));
}

void _REGION::SubtractRegion(const _REGION& other, int* err) {
  *err = ERR_OK;
  if (IsEmpty() || other.IsEmpty() || !IsAndAble(other)) return;
  if (IsEqual(other)) return Empty();
  Array<_REGION_LINE> out;
  Combine(app(), Op::kSubtract, lines_, other.lines_, out, err);
  if (!*err) TakeLines(std::move(out));
}

void _REGION::XorRegion(const _REGION& other, int* err) {
  *err = ERR_OK;
  if (IsEmpty()) return CopyRegion(other, err);
  if (other.IsEmpty()) return;
  if (!IsAndAble(other)) return OrRegion(other, err);
  if (IsEqual(other)) return Empty();
  Array<_REGION_LINE> ab, ba, out;
  // Xor is what either operand has alone: 0..9 and 5..14 on the same rows give 0..4 and 10..14.
  // The steps below check *err first because Combine resets it on entry and would hide an earlier
  // failure.
  Combine(app(), Op::kSubtract, lines_, other.lines_, ab, err);
  if (!*err) Combine(app(), Op::kSubtract, other.lines_, lines_, ba, err);
  if (!*err) Combine(app(), Op::kOr, ab, ba, out, err);
  if (!*err) TakeLines(std::move(out));
}

}  // namespace zq
