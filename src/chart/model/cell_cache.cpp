/*
 * Keeps the cells in one array per kind and series, and their texts in a separate table that cells
 * refer to by index. Writers go through Slot, which makes the series they lack; readers go through
 * Get, which makes none. A count given with SetCount bounds the points that Put accepts from then
 * on, so it must come before the cells to have that effect. Cell slots of all series, blank gaps
 * included, are held under one common limit.
 */
#include "chart/model/cell_cache.h"

#include <algorithm>

#include "base/limits.h"

namespace zq {

void ChartCellCache::Construct(int*) {
  for (Array<Series>& kind : series_) kind.SetApp(app());
  texts_.SetApp(app());
}

int ChartCellCache::KindSlot(int kind) {
  switch (kind) {
    case -1:
    case CHART_CELLS_VALUES:
      return CHART_CELLS_VALUES;
    case CHART_CELLS_CATEGORIES:
    case CHART_CELLS_BUBBLES:
      return kind;
    default:
      return 0;
  }
}

// Null with *err clear means the kind or series is out of range; null with *err set means the
// array could not grow. Asking for series 4 first also makes series 0 to 3, empty and with no
// declared count.
ChartCellCache::Series* ChartCellCache::Slot(int kind, int series, int* err) {
  const int slot = KindSlot(kind);
  if (!slot || series < 0 || series >= limits::kChartSeries) return nullptr;
  Array<Series>& all = series_[slot - 1];
  if (series >= all.Size()) {
    all.Resize(series + 1, err);
    if (*err) return nullptr;
    for (Series& s : all) s.cells.SetApp(app());
  }
  return &all[series];
}

const ChartCellCache::Series* ChartCellCache::Get(int kind, int series) const {
  const int slot = KindSlot(kind);
  return slot ? series_[slot - 1].At(series) : nullptr;
}

bool ChartCellCache::SetCount(int kind, int series, int count, int* err) {
  *err = ERR_OK;
  Series* s = Slot(kind, series, err);
  if (!s) return false;
  s->declared = std::clamp(count, 0, limits::kChartPoints);
  return true;
}

bool ChartCellCache::Put(int kind, int series, int point, const ChartCell& cell, int* err) {
  *err = ERR_OK;
  if (point < 0 || point >= limits::kChartPoints) return false;
  Series* s = Slot(kind, series, err);
  if (!s) return false;
  if (s->declared >= 0 && point >= s->declared) return false;  // past the count the file gave
  if (point >= s->cells.Size()) {
    // Gaps cost room too: with 3 slots held, point 7 adds 5, and 4 of them stay blank.
    const int grow = point + 1 - s->cells.Size();
    if (kept_ + grow > limits::kChartCachedCells) return false;
    // Points mostly come one after another: room grows by halves, so a long series is not copied
    // once per point.
    if (point >= s->cells.Capacity()) {
      // With a capacity of 100, point 100 asks for 150 slots rather than 101.
      const int64_t room = std::max<int64_t>(point + 1, int64_t{s->cells.Capacity()} * 3 / 2);
      s->cells.Reserve(static_cast<int>(std::min<int64_t>(room, limits::kChartPoints)), err);
      if (*err) return false;
    }
    s->cells.Resize(point + 1, err);
    if (*err) return false;
    // Counted only once the resize has worked, so a shortage leaves the total correct.
    kept_ += grow;
  }
  s->cells[point] = cell;
  return true;
}

int ChartCellCache::AddText(Ref<_X_STRING> text, int* err) {
  *err = ERR_OK;
  const int index = texts_.Size();
  texts_.Add(std::move(text), err);
  return *err ? -1 : index;
}

const ChartCell* ChartCellCache::Find(int kind, int series, int point) const {
  const Series* s = Get(kind, series);
  if (!s) return nullptr;
  const ChartCell* cell = s->cells.At(point);
  return cell && !cell->IsBlank() ? cell : nullptr;
}

const _X_STRING* ChartCellCache::Text(const ChartCell& cell) const {
  if (cell.kind != CELL_TEXT) return nullptr;
  const Ref<_X_STRING>* text = texts_.At(cell.text);
  return text ? text->get() : nullptr;
}

const _X_STRING* ChartCellCache::Text(int kind, int series, int point) const {
  const ChartCell* cell = Find(kind, series, point);
  return cell ? Text(*cell) : nullptr;
}

int ChartCellCache::Count(int kind, int series) const {
  const Series* s = Get(kind, series);
  if (!s) return 0;
  return s->declared >= 0 ? s->declared : s->cells.Size();
}

bool ChartCellCache::HasSeries(int kind, int series) const {
  const Series* s = Get(kind, series);
  return s && (s->declared >= 0 || !s->cells.Empty());
}

int ChartCellCache::SeriesCount(int kind) const {
  const int slot = KindSlot(kind);
  if (!slot) return 0;
  const Array<Series>& all = series_[slot - 1];
  // Slot can have made a series whose cell Put then refused, so empty series at the end are not
  // counted.
  int n = all.Size();
  while (n > 0 && all[n - 1].declared < 0 && all[n - 1].cells.Empty()) --n;
  return n;
}

bool ChartCellCache::Empty() const {
  for (int kind = 1; kind <= kKinds; ++kind)
    if (!Empty(kind)) return false;
  return true;
}

}  // namespace zq
