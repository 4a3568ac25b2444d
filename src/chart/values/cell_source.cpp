/*
 * Finds the cells behind one link of a chart series and hands them out by point number. The
 * constructor settles once where they come from, the chart's cached cells or an area of a sheet,
 * and how many there are. Single points are then looked up on demand, in the cache first, and the
 * result reads as a number from either origin. The error bar calculation uses such a source for
 * custom amounts.
 */
#include "chart/values/cell_source.h"

#include <algorithm>
#include <cmath>

#include "base/limits.h"
#include "chart/values/series_values.h"
#include "sheet/model/facade.h"
#include "sheet/model/sheet.h"

namespace zq {

bool ChartPointCell::IsNumber() const {
  if (cached) return cached->IsNumber();
  return cell && cell->kind == CELL_NUMBER;
}

double ChartPointCell::Number() const {
  if (cached) return cached->IsNumber() ? cached->number : 0;
  if (!cell) return 0;
  const CellValue v = sheet->Value(row, *cell);
  if (v.kind == CellValue::kNumber) return v.number;
  // A sheet boolean counts by its code, whereas a cached cell that is no number gives 0 above.
  if (v.kind == CellValue::kBool) return v.code;
  return 0;
}

_Xls_Sheet* ChartLinkSheet(_VIEWER* viewer, _Xls_Sheet* own, int sheet_ref) {
  if (sheet_ref < 0) return nullptr;
  _Xls_Sheet* sheet = _X_Func::GetXtiSheet(viewer, sheet_ref);
  // A reference that leads to no sheet falls back to the chart's own; only a negative one means no
  // sheet.
  return sheet ? sheet : own;
}

ChartCellSource::ChartCellSource(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int series,
                                 int link_id, int kind)
    : chart_(chart), series_(series), kind_(kind) {
  // The area is still worked out below, because At turns to the sheet for points the cache lacks.
  if (chart.Cells().HasSeries(kind, series)) {
    cached_ = true;
    count_ = std::min(chart.Cells().Count(kind, series), limits::kChartPoints);
  }
  const _XLS_SERIES* s = chart.SeriesAt(series);
  _XLS_LINKED_DATA* link = s ? s->LinkedData(link_id) : nullptr;
  FormulaToken token = FormulaToken::UnsetArea3D();
  if (!link || !link->GetArea3D(&token) || token.FirstRow() < 0 || token.FirstCol() < 0 ||
      token.LastRow() < token.FirstRow() || token.LastCol() < token.FirstCol()) {
    return;
  }
  sheet_ref = token.Sheet();
  area_sheet_ = ChartLinkSheet(viewer, sheet, sheet_ref);
  area_ = area_sheet_ != nullptr;
  first_row = token.FirstRow();
  first_column = token.FirstCol();
  // Values: a one-column area runs down the column, any other along its first row. Category
  // labels: a one-row area runs along the row, any other down its first column (the outer
  // levels of a multi-level range lie in the columns to its left).
  const bool down = link_id == CHART_LINK_CATEGORIES ? token.FirstRow() != token.LastRow()
                                                     : token.FirstCol() == token.LastCol();
  int length;
  if (down) {
    row_step = 1;
    // On a loaded sheet with 20 used rows, an area of 65536 rows from the top gives 20 points.
    // While the sheet is loading the full length stands.
    length = token.LastRow() - token.FirstRow() + 1;
    // Cells can exist only inside the used range of a sheet that has finished loading.
    if (area_sheet_ && area_sheet_->IsComplete())
      length = std::min(length, area_sheet_->RowBound() - first_row);
  } else {
    column_step = 1;
    length = token.LastCol() - token.FirstCol() + 1;
    if (area_sheet_ && area_sheet_->IsComplete())
      length = std::min(length, area_sheet_->ColBound() - first_column);
  }
  // An area that starts beyond the used range has a negative length by now: first row 50 with
  // bound 20 gives -30, which becomes 0.
  length = std::clamp(length, 0, limits::kChartPoints);
  if (!cached_) count_ = area_ ? length : 0;
}

ChartPointCell ChartCellSource::At(int point) const {
  ChartPointCell out;
  if (point < 0 || point >= count_) return out;
  if (cached_) {
    out.cached = chart_.FindCell(kind_, series_, point);
    if (out.cached) return out;
  }
  if (!area_) return out;
  const int row = first_row + point * row_step, column = first_column + point * column_step;
  out.cell = area_sheet_->FindCell(row, column);
  out.sheet = area_sheet_;
  out.row = row;
  return out;
}

// Without an area no cell can arrive later, so a gap is final at once.
bool ChartCellSource::MissingIsFinal() const { return !area_ || area_sheet_->IsComplete(); }

void ErrorBarEnds(const _XLS_ERRBAR& bar, double sign, const _SERIES_VALUE_ARRAY& base,
                  const ChartCellSource& custom, _SERIES_VALUE_ARRAY* out) {
  const int n = std::min(base.Count(), out->Count());
  const double d = bar.value;
  if (bar.source == _XLS_ERRBAR::kStdDev) {
    double mean = 0, spread = 0;
    for (int i = 0; i < n; ++i) mean += base.At(i);
    mean = n ? mean / n : 0;
    for (int i = 0; i < n; ++i) spread += std::fabs(base.At(i) - mean);
    // These ends are the same for all points, as they lie around the mean and not around the
    // single values; the centre is stored for that reason.
    out->has_centre = true;
    out->centre = mean;
    for (int i = 0; i < n; ++i) out->values[i] = mean + sign * spread * 0.25 * d;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const double v = base.At(i);
    double delta;
    switch (bar.source) {
      case _XLS_ERRBAR::kPercent:
        // The amount takes the sign of the value: 10 percent of -50 puts the plus end at -55,
        // farther from zero.
        delta = v * d / 100;
        break;
      case _XLS_ERRBAR::kFixed:
        delta = d;
        break;
      case _XLS_ERRBAR::kCustom:
        // A single custom amount serves all points. In a longer list, points past its end read as
        // 0 and get no bar length.
        delta = (custom.Count() == 1 ? custom.At(0) : custom.At(i)).Number();
        break;
      default:
        delta = 1;
        break;
    }
    out->values[i] = v + sign * delta;
  }
}

}  // namespace zq
