// Where the points of one series link come from: the chart's own cache by (kind, series,
// point), else the cells of the sheet area that the link names. The value, category and title
// tables all read their cells through this one walk.
#pragma once

#include <cstdint>

#include "chart/model/chart.h"
#include "sheet/model/cells.h"

namespace zq {

class _VIEWER;
class _Xls_Sheet;

/// One point as a source has it: a cached cell, a sheet cell, or nothing.
struct ChartPointCell {
  const ChartCell* cached = nullptr;
  const XlsCell* cell = nullptr;
  const _Xls_Sheet* sheet = nullptr;  // the sheet of `cell`
  int row = -1;

  bool Found() const { return cached || cell; }
  bool IsNumber() const;
  /// The number of the point; 0 for text, blanks and errors.
  double Number() const;
};

class ChartCellSource {
 public:
  /// The source of link `link_id` (`CHART_LINK_ID`) of series `series`, whose cached cells are of
  /// `kind` (`ChartCellKind`). `sheet` is the chart's own sheet (may be null).
  ChartCellSource(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int series, int link_id,
                  int kind);

  /// Points the source has: the cache's declared count, else the length of the linked area,
  /// capped at what a sheet can hold; 0 when it has neither.
  int Count() const { return count_; }
  bool HasCache() const { return cached_; }
  bool HasArea() const { return area_; }
  /// The point; nothing beyond `Count`.
  ChartPointCell At(int point) const;
  /// A missing point can never appear: it is not in the cache, and no sheet still loads it.
  bool MissingIsFinal() const;

  // Where point 0 lies on the sheet and how points step; for labels read as the sheet shows them.
  int sheet_ref = -1, first_row = -1, first_column = -1, row_step = 0, column_step = 0;

 private:
  const _XLS_CHART& chart_;
  _Xls_Sheet* area_sheet_ = nullptr;
  int series_, kind_;
  int count_ = 0;
  bool cached_ = false, area_ = false;
};

class _SERIES_VALUE_ARRAY;
class _XLS_ERRBAR;

/// The end values of an error bar over `base`, into `out` (as many points as both hold): a
/// percentage, a fixed amount, the spread of the values around their mean (standard deviation,
/// centred on the mean), the error series' own values (`custom`: one cell for every point, or
/// one per point), or 1 for any other source. `sign` is 1 for plus bars, -1 for minus bars.
void ErrorBarEnds(const _XLS_ERRBAR& bar, double sign, const _SERIES_VALUE_ARRAY& base,
                  const ChartCellSource& custom, _SERIES_VALUE_ARRAY* out);

/// The sheet that an external-sheet index names, else the chart's own sheet; -1 is the cache.
_Xls_Sheet* ChartLinkSheet(_VIEWER* viewer, _Xls_Sheet* own, int sheet_ref);

}  // namespace zq
