// The values a chart keeps of its own: the cells that a binary chart's records or a chart part's
// caches give for each series. A cell is stored by (kind, series, point), as the reader knows
// them, with the point count that the file declares, so no table guesses the orientation of a
// block of cells. One array per kind and series, indexed by point.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "sheet/model/cells.h"
#include "sheet/model/x_string.h"

namespace zq {

/// What a cached cell is for. The readers' kind -1 (values of a chart without a sheet) is values.
enum ChartCellKind : int8_t {
  CHART_CELLS_VALUES = 1,
  CHART_CELLS_CATEGORIES = 2,  // category labels, or the x values of a scatter chart
  CHART_CELLS_BUBBLES = 3,     // bubble sizes
};

/// One cached cell: a number or a text of the cache, with the number format that came with it
/// (-1 General).
struct ChartCell {
  double number = 0;
  int32_t text = -1;  // index of the cache's text, for CELL_TEXT
  int16_t format = -1;
  uint8_t kind = CELL_BLANK;  // a `CellKind`

  bool IsBlank() const { return kind == CELL_BLANK; }
  bool IsNumber() const { return kind == CELL_NUMBER; }
};
static_assert(sizeof(ChartCell) == 16, "caches of many points stay small");

class ChartCellCache final : public _BASE_CLASS {
 public:
  static Owned<ChartCellCache> New(void* app, int* err) { return Make<ChartCellCache>(app, err); }
  void Construct(int* err);

  /// The kind that `kind` stands for; 0 for none.
  static int KindSlot(int kind);

  /// Records the point count that the file declares for a series, capped at the points a sheet
  /// can hold. A count below 0 is taken as 0; false for a kind or series out of reach.
  bool SetCount(int kind, int series, int count, int* err);
  /// Stores a cell. A cell of another kind, a negative or absurd series or point, or one beyond
  /// what a chart may keep is dropped without a status (false): it cannot be drawn.
  bool Put(int kind, int series, int point, const ChartCell& cell, int* err);
  /// Stores a text and answers its index for `ChartCell::text`; -1 on a shortage.
  int AddText(Ref<_X_STRING> text, int* err);

  /// The cell, or null when the cache has none there (a blank point of a cached series too).
  const ChartCell* Find(int kind, int series, int point) const;
  const _X_STRING* Text(const ChartCell& cell) const;
  const _X_STRING* Text(int kind, int series, int point) const;

  /// The point count of a series: the declared one, or past the last cell when none was declared.
  int Count(int kind, int series) const;
  /// Whether the series has any cached cell of `kind` or a declared count.
  bool HasSeries(int kind, int series) const;
  /// Series slots used for `kind` (the largest series index with cells, plus one).
  int SeriesCount(int kind) const;
  bool Empty(int kind) const { return SeriesCount(kind) == 0; }
  bool Empty() const;

 private:
  struct Series {
    int declared = -1;
    Array<ChartCell> cells;  // indexed by point
  };
  static constexpr int kKinds = 3;

  Series* Slot(int kind, int series, int* err);
  const Series* Get(int kind, int series) const;

  Array<Series> series_[kKinds];
  Array<Ref<_X_STRING>> texts_;
  int64_t kept_ = 0;  // cell slots held over all series
};

}  // namespace zq
