// Category labels, scatter x values and series titles.
#include "chart/values/category_values.h"

#include <algorithm>
#include <cstdio>

#include "chart/values/cell_source.h"
#include "sheet/format/cell_text.h"
#include "sheet/model/facade.h"
#include "sheet/model/sheet.h"

namespace zq {
namespace {

/// The first drawn series whose category link gives points, with its source; -1 when none does.
int CategorySeries(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart) {
  for (int s = 0; s < chart.SeriesCount(); ++s) {
    const _XLS_SERIES* series = chart.SeriesAt(s);
    if (!series || !series->IsDrawn()) continue;
    // A link alone is not enough: it may lead to no cells, and then the next series gets its
    // chance.
    if (ChartCellSource(viewer, sheet, chart, s, CHART_LINK_CATEGORIES, CHART_CELLS_CATEGORIES).Count() > 0)
      return s;
  }
  return -1;
}

/// Points of the longest drawn value series: how many default categories a chart has.
int ValuePoints(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart) {
  int n = 0;
  for (int s = 0; s < chart.SeriesCount(); ++s) {
    const _XLS_SERIES* series = chart.SeriesAt(s);
    // Series that are not drawn, and empty slots, must not lengthen the axis.
    if (series && series->IsDrawn())
      n = std::max(n,
                   ChartCellSource(viewer, sheet, chart, s, CHART_LINK_VALUES, CHART_CELLS_VALUES).Count());
  }
  return n;
}

/// Labels beyond this many would lie on top of each other and cost more memory than the rest of
/// the chart: a longer axis labels every n-th category only, the others have no text.
constexpr int kMaxCategoryLabels = 4096;

// Rounds up, so that the number of labels stays within the limit: 4096 points give step 1, 4097
// give 2 and 10000 give 3, which makes 3334 labels.
int LabelStep(int points) {
  return points > kMaxCategoryLabels ? (points + kMaxCategoryLabels - 1) / kMaxCategoryLabels : 1;
}

Ref<_X_STRING> NumberString(void* app, int number, int* err) {
  // The longest 32-bit number takes 11 characters and the terminator, so 16 are enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  return _X_STRING::FromAscii(app, text, err);
}

/// The label of one point as its cell shows it: its own number format, General where it has
/// none (cached cells of chart parts never have one).
Ref<_X_STRING> PointLabel(void* app, _VIEWER* viewer, const _XLS_CHART& chart, const ChartPointCell& point,
                          _XLS_FMT_STR* format, int* err) {
  // One formatter serves all points, and its text is read at the end even for a point that
  // formatted nothing. Without the reset such a point could repeat the label before it.
  format->Close();
  // The same day number means dates 1462 days apart in the 1900 and 1904 systems, so date labels
  // depend on this setting.
  format->Set1904(_X_Func::_1904DateSystem(viewer));
  if (point.cached) {
    const ChartCell& c = *point.cached;
    if (c.kind == CELL_TEXT) {
      const _X_STRING* text = chart.Cells().Text(c);
      // The label shares the string held by the chart's cells and is not a copy, hence the
      // const_cast. Nobody may edit a label through the table.
      return text ? Ref<_X_STRING>(const_cast<_X_STRING*>(text)) : _X_STRING::New(app, err);
    }
    if (c.IsNumber())
      format->MakeString(_X_Func::FindNumFormat(viewer, c.format), CellValue::Number(c.number), err);
  } else if (point.cell) {
    if (point.cell->kind == CELL_TEXT) {
      _X_STRING* text = point.sheet->CellString(*point.cell);
      // A text cell without a string falls through and is formatted from its value like any other
      // cell.
      if (text) return Ref<_X_STRING>(text);
    }
    // A cell with no format index of its own, marked by a negative one, takes that of its column.
    const int xf_id = point.cell->Xf() >= 0 ? point.cell->Xf() : point.sheet->IdxFe(point.cell->col);
    const _X_WORKBOOK* book = _X_Func::Book(viewer);
    const _XLS_NUM_FORMAT* number_format =
        book ? book->XFNumFormat(_X_Func::FindXFStyle(viewer, xf_id)) : nullptr;
    format->MakeString(number_format, point.sheet->Value(point.row, *point.cell), err);
  }
  if (*err) return nullptr;
  return _X_STRING::New(app, format->Units(), err);
}

// Positions along the category axis of n points: at slot centres, or on the slot boundaries.
double SlotPos(int p, int n, bool between, double centre_of_one) {
  // Four points lie at 0.125, 0.375, 0.625 and 0.875 when centred in slots, and at 0, 1/3, 2/3 and
  // 1 otherwise. A single point needs its own answer in the second case, where n - 1 would divide
  // by zero.
  if (n <= 0) return 0;
  if (between) return (p + 0.5) / n;
  return n == 1 ? centre_of_one : static_cast<double>(p) / (n - 1);
}

}  // namespace

Ref<_CATEGORY_VALUES> _CATEGORY_VALUES::New(void* app, _VIEWER* viewer, _Xls_Sheet* sheet, _XLS_CHART* chart,
                                            bool numbers, int* err) {
  *err = ERR_OK;
  if (!chart) return Fail(err, ERR_FAILED, Ref<_CATEGORY_VALUES>());
  if (numbers) {
    Ref<_CATEGORY_NUM_VALUES> table = Make<_CATEGORY_NUM_VALUES>(app, err);
    if (!*err) table->Build(viewer, sheet, *chart, err);
    // A table whose build failed is released here, so callers never see one that is half filled.
    return *err ? nullptr : Ref<_CATEGORY_VALUES>(std::move(table));
  }
  Ref<_CATEGORY_TEXT_VALUES> table = Make<_CATEGORY_TEXT_VALUES>(app, err);
  if (!*err) table->Build(viewer, sheet, *chart, err);
  return *err ? nullptr : Ref<_CATEGORY_VALUES>(std::move(table));
}

// ---- Text labels

void _CATEGORY_TEXT_VALUES::Build(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) {
  strings.SetApp(app());
  // Starts as final and can only be cleared, by a cell that is missing from a sheet still loading.
  complete = 1;
  const int idx = CategorySeries(viewer, sheet, chart);
  if (idx < 0) {
    // Without category data the categories are numbered.
    point_count = ValuePoints(viewer, sheet, chart);
    const int step = LabelStep(point_count);
    strings.Reserve(point_count, err);
    // With 10000 points the step is 3: points 0, 3 and 6 get "1", "4" and "7", and those between
    // get a null entry. The entries keep the index equal to the point number.
    for (int p = 0; p < point_count && !*err; ++p)
      strings.Add(p % step ? nullptr : NumberString(app(), p + 1, err), err);
    return;
  }
  const ChartCellSource source(viewer, sheet, chart, idx, CHART_LINK_CATEGORIES, CHART_CELLS_CATEGORIES);
  Owned<_XLS_FMT_STR> format = _XLS_FMT_STR::New(app(), err);
  if (*err) return;
  point_count = source.Count();
  const int step = LabelStep(point_count);
  strings.Reserve(point_count, err);
  for (int p = 0; p < point_count && !*err; ++p) {
    const ChartPointCell point = source.At(p);
    // Checked before the step is applied, so a missing cell counts even where its point gets no
    // label.
    if (!point.Found() && !source.MissingIsFinal()) complete = 0;
    Ref<_X_STRING> label = p % step ? nullptr : PointLabel(app(), viewer, chart, point, format.get(), err);
    if (!*err) strings.Add(std::move(label), err);
  }
}

double _CATEGORY_TEXT_VALUES::GetPos(int p, bool between) const {
  return SlotPos(p, point_count, between, 0);
}

// Gives the slot boundaries in the first mode, where p may run up to n: for four points 0, 0.25,
// 0.5, 0.75 and 1. In the second mode it agrees with GetPos, except that a single point still has
// two ends, 0 and 1.
double _CATEGORY_TEXT_VALUES::GetMajorPos(int p, bool between) const {
  const int n = point_count;
  if (n <= 0) return 0;
  if (between) return static_cast<double>(p) / n;
  if (n == 1) return p == 0 ? 0 : 1;
  return static_cast<double>(p) / (n - 1);
}

// Lies halfway between neighbouring major positions. For four points in the second mode p of 0, 1
// and 2 give 1/6, 1/2 and 5/6, while p of 3 would fall beyond 1.
double _CATEGORY_TEXT_VALUES::GetMinorPos(int p, bool between) const {
  const int n = point_count;
  if (n <= 0) return 0;
  if (between) return (p + 0.5) / n;
  if (n == 1) return 0.5;
  return (p + 0.5) / (n - 1);
}

void _CATEGORY_TEXT_VALUES::MakeCategoryStrings(_VIEWER*, _X_STRING_Array* out, int* err) const {
  *err = ERR_OK;
  for (const Ref<_X_STRING>& s : strings) {
    // Null entries of skipped labels are passed on too, so that positions in the output still
    // match the points.
    out->Add(s, err);
    if (*err) return;
  }
}

const _X_STRING* _CATEGORY_TEXT_VALUES::MacString(int* length) const {
  const _X_STRING* longest = nullptr;
  *length = 0;
  for (const Ref<_X_STRING>& s : strings) {
    // The test for null skips points without a label. The strict comparison keeps the first of
    // equal lengths, and an empty label can still be chosen when there is nothing longer.
    if (s && (!longest || s->Length() > *length)) longest = s.get(), *length = s->Length();
  }
  return longest;
}

// ---- Numbers (scatter x values)

void _CATEGORY_NUM_VALUES::Build(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) {
  errors.SetApp(app());
  complete = 1;
  const int idx = CategorySeries(viewer, sheet, chart);
  // With no category series the source is built on series 0 merely to have an object; it is not
  // read then, because the points are numbered.
  const ChartCellSource source(viewer, sheet, chart, std::max(idx, 0), CHART_LINK_CATEGORIES,
                               CHART_CELLS_CATEGORIES);
  point_count = idx < 0 ? ValuePoints(viewer, sheet, chart) : source.Count();
  values = _SERIES_VALUE_ARRAY::New(app(), point_count, err);
  if (*err) return;
  // The array's own count is taken over, so the loops below stay inside what it really holds.
  point_count = values->Count();
  // x values are the cells' numbers only when every cell is a number; else points are numbered.
  bool numbered = idx < 0;
  for (int p = 0; p < point_count && !numbered; ++p) {
    // The loop ends at the first point that is no number, and the values stored before it are
    // overwritten below: cells 5, 7 and a text give 1, 2, 3. A cell still to be loaded also causes
    // numbering, but clears complete as well.
    const ChartPointCell point = source.At(p);
    if (!point.Found() && !source.MissingIsFinal()) complete = 0;
    if (!point.IsNumber()) numbered = true;
    values->values[p] = point.Number();
  }
  if (numbered)
    for (int p = 0; p < point_count; ++p) values->values[p] = p + 1;
  for (int s = 0; s < chart.SeriesCount() && !*err; ++s) {
    const _XLS_SERIES* series = chart.SeriesAt(s);
    if (!series || !series->IsErrorBar()) continue;
    const int kind = series->error_bar->kind;
    if (kind != _XLS_ERRBAR::kXPlus && kind != _XLS_ERRBAR::kXMinus) continue;
    // The clone supplies an array of the right length. ErrorBarEnds then replaces its values,
    // which must come after the x values are settled, as the ends are measured from them.
    Owned<_SERIES_VALUE_ARRAY> e = values->Clon(err);
    if (*err) return;
    e->group_index = series->group_index;
    // The parent is counted from 1 while series are counted from 0, so parent 3 is stored as
    // series 2, the form GetErrorSeriesIdx compares with.
    e->series_index = series->parent - 1;
    e->own_index = s;
    const ChartCellSource custom(viewer, sheet, chart, s, CHART_LINK_VALUES, CHART_CELLS_VALUES);
    ErrorBarEnds(*series->error_bar, kind == _XLS_ERRBAR::kXPlus ? 1 : -1, *values, custom, e.get());
    errors.Add(std::move(e), err);
  }
  // Has to come last, because the range takes in the error bars and GetPos scales by it.
  if (!*err) GetMicMac(&minimum, &maximum);
}

double _CATEGORY_NUM_VALUES::GetPos(int p, bool) const {
  // With a range of 2 to 10 the value 4 lies at 0.25. The range may reach past the points to make
  // room for error bars, and when all values are equal the position is 0.
  const double span = maximum - minimum;
  return span > 0 ? (GetValue(p) - minimum) / span : 0;
}

void _CATEGORY_NUM_VALUES::MakeCategoryStrings(_VIEWER*, _X_STRING_Array* out, int* err) const {
  Owned<_XLS_FMT_STR> format = _XLS_FMT_STR::New(app(), err);
  for (int p = 0; p < point_count && !*err; ++p) {
    format->Close();
    format->MakeValue(nullptr, GetValue(p), err);
    if (!*err) out->Add(_X_STRING::New(app(), format->Units(), err), err);
  }
}

double _CATEGORY_NUM_VALUES::GetValue(int p) const { return values ? values->At(p) : 0; }
double _CATEGORY_NUM_VALUES::GetErrorValue(int e, int p) const {
  return e >= 0 && e < errors.Size() ? errors[e]->At(p) : 0;
}
// This is the chart index of the error bar's own series, not of the series it belongs to; an index
// out of range gives -1.
int _CATEGORY_NUM_VALUES::ErrorSeriesIndex(int e) const {
  return e >= 0 && e < errors.Size() ? errors[e]->own_index : -1;
}
bool _CATEGORY_NUM_VALUES::ErrorUseValue0(int e) const {
  return e >= 0 && e < errors.Size() && errors[e]->has_centre;
}
double _CATEGORY_NUM_VALUES::ErrorValue0(int e) const {
  return e >= 0 && e < errors.Size() ? errors[e]->centre : 0;
}

// To visit all error arrays of a series, call again with the last result plus 1 until -1 comes
// back.
int _CATEGORY_NUM_VALUES::GetErrorSeriesIdx(int series, int from) const {
  for (int e = std::max(from, 0); e < errors.Size(); ++e)
    if (errors[e]->series_index == series) return e;
  return -1;
}

void _CATEGORY_NUM_VALUES::GetMicMac(double* lo, double* hi) const {
  *lo = *hi = 0;
  if (!values || point_count == 0) return;
  // The arrays' stored extremes are worked out afresh before they are read, so this const method
  // still updates the arrays.
  values->CalcMicMacValue();
  *lo = values->minimum, *hi = values->maximum;
  for (const Owned<_SERIES_VALUE_ARRAY>& e : errors) {
    e->CalcMicMacValue();
    *lo = std::min(*lo, e->minimum), *hi = std::max(*hi, e->maximum);
  }
}

// ---- Series titles

Ref<_SERIES_STRINGS> _SERIES_STRINGS::New(void* app, _VIEWER* viewer, _Xls_Sheet* sheet, _XLS_CHART* chart,
                                          bool short_names, int* err) {
  Ref<_SERIES_STRINGS> table = Make<_SERIES_STRINGS>(app, err);
  if (*err) return table;
  table->titles.SetApp(app);
  table->short_names = short_names;
  table->complete = 1;
  int number = 0;
  for (int s = 0; chart && s < chart->SeriesCount() && !*err; ++s) {
    const _XLS_SERIES* series = chart->SeriesAt(s);
    if (!series || !series->IsDrawn()) continue;
    // Counts drawn series only: if the second of three is not drawn, the third is called
    // "Series2". Titles are stored by the same count, so At takes a position among the drawn
    // series, not a chart index.
    ++number;
    Ref<_X_STRING> title = table->TitleOf(viewer, sheet, *series, err);
    // Null means that there is no title at all. An empty string is a title and is kept.
    if (!*err && !title) title = table->GetDefaultString(number, err);
    if (!*err) table->titles.Add(std::move(title), err);
  }
  if (*err) return nullptr;
  return table;
}

Ref<_X_STRING> _SERIES_STRINGS::TitleOf(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_SERIES& series,
                                        int* err) {
  if (series.title) return series.title;
  _XLS_LINKED_DATA* link = series.LinkedData(CHART_LINK_TITLE);
  FormulaToken area = FormulaToken::UnsetArea3D();
  if (!link || !link->GetArea3D(&area)) return nullptr;
  _Xls_Sheet* on = ChartLinkSheet(viewer, sheet, area.Sheet());
  const XlsCell* cell = on ? on->FindCell(area.FirstRow(), area.FirstCol()) : nullptr;
  if (!cell) {
    // The cell may still arrive while the sheet is loading, so the default title that results is
    // not final.
    if (!on || !on->IsComplete()) complete = 0;
    return nullptr;
  }
  // A title cell that holds no text names no title: the series shows an empty one.
  _X_STRING* text = cell->kind == CELL_TEXT ? on->CellString(*cell) : nullptr;
  return text ? Ref<_X_STRING>(text) : _X_STRING::New(app(), err);
}

const _X_STRING* _SERIES_STRINGS::At(int s) const {
  return s >= 0 && s < titles.Size() ? titles[s].get() : nullptr;
}

void _SERIES_STRINGS::MakeSeriesStrings(_X_STRING_Array* out, int* err) const {
  *err = ERR_OK;
  for (const Ref<_X_STRING>& t : titles) {
    out->Add(t, err);
    if (*err) return;
  }
}

Ref<_X_STRING> _SERIES_STRINGS::GetDefaultString(int number, int* err) const {
  char text[32];
  // There is no space before the number: 3 gives "Series3" or "S3".
  std::snprintf(text, sizeof text, "%s%d", short_names ? "S" : "Series", number);
  return _X_STRING::FromAscii(app(), text, err);
}

}  // namespace zq
