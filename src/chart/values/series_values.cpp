// The value tables: reading every drawn series point by point, then arranging the numbers for
// the chart's value type.
#include "chart/values/series_values.h"

#include <algorithm>
#include <cmath>

#include "base/limits.h"
#include "chart/values/cell_source.h"
#include "sheet/model/sheet.h"

namespace zq {
namespace {

bool Finite(double v) { return std::isfinite(v); }

/// Plain numbers (and, below it, bubble charts). On a logarithmic axis the drawers replace the
/// values that a logarithm cannot show by 1 and keep the real ones.
class _SERIES_NUM_VALUES : public _SERIES_VALUES {
 public:
  int Type() const override { return CHART_VALUE_PLAIN; }
  double GetRealValue(int s, int p) const override {
    // The list stays empty until MakeScaleValue fills it; up to then the table itself still holds
    // the real values.
    const _SERIES_VALUE_ARRAY* real = real_values.Size() > s && s >= 0 ? real_values[s].get() : nullptr;
    return real ? real->At(p) : GetValue(s, p);
  }
  void MakeScaleValue(int* err) override;

  _SERIES_ARRAY real_values;
};

class _SERIES_BUBBLE_VALUES final : public _SERIES_NUM_VALUES {
 public:
  int Type() const override { return CHART_VALUE_BUBBLE; }
  double GetBubbleValue(int s, int p) const override {
    return s >= 0 && s < sizes.Size() ? sizes[s]->At(p) : 0;
  }
  double GetBubbleSize(int s, int p) const override { return std::fabs(GetBubbleValue(s, p)); }
  double MacBubble(int group) const override;
  void Arrange(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) override;
  bool GroupRange(int group, double* minimum, double* maximum) const override;
  void GetMicMac(double* minimum, double* maximum) const override;

  _SERIES_ARRAY sizes;  // one per drawn series
  // Starting at 1 keeps the bubble scale from dropping below 1; it covers every group and serves
  // MacBubble when a group has no finite size.
  double largest = 1;
};

/// Stacked and 100 % stacked values, and pies: the table holds what is drawn, the real values
/// are kept beside it.
class _SERIES_STACKED_VALUES final : public _SERIES_VALUES {
 public:
  explicit _SERIES_STACKED_VALUES(int type = CHART_VALUE_STACKED) : type_(type) {}
  int Type() const override { return type_; }
  double GetRealValue(int s, int p) const override {
    return s >= 0 && s < real_values.Size() ? real_values[s]->At(p) : 0;
  }
  double GetStackStart(int s, int p) const override {
    return s >= 0 && s < starts.Size() ? starts[s]->At(p) : 0;
  }
  void MakeScaleValue(int* err) override;
  void Arrange(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) override;
  /// Sums of each sign over the series; with `log`, values that a logarithm cannot show count
  /// as 1 and everything stacks upward. Error bars then end their own distance from the sum of
  /// their series.
  void Stack(bool log);
  /// A 100 % table: the sums, error ends and starts as fractions of the point's total.
  void Divide();

  int type_;
  // Stack reads its input from here and not from the table, which is why it can run again for a
  // logarithmic axis.
  _SERIES_ARRAY real_values;
  _SERIES_ARRAY starts;       // where each piece begins: the sum of the series below it
  // Kept in undivided units, so the error ends can be rebuilt on new sums after the old ends were
  // divided.
  _SERIES_ARRAY error_spans;  // per error array, how far each end lies from its series' sum
  Array<int> error_parents;   // per error array, the series array it belongs to
  Array<double> totals;       // per point, the sum of magnitudes
  bool scaled = false;
};

class _SERIES_PIE_VALUES final : public _SERIES_VALUES {
 public:
  int Type() const override { return CHART_VALUE_PIE; }
  double GetRealValue(int s, int p) const override {
    return s >= 0 && s < real_values.Size() ? real_values[s]->At(p) : 0;
  }
  void Arrange(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) override;
  _SERIES_ARRAY real_values;
};

// ---- Reading

int CountPoints(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart) {
  // Categories count as well as values: 3 values beside 5 categories give 5 slots, the last two
  // without a value of their own.
  int count = 0;
  for (int s = 0; s < chart.SeriesCount(); ++s) {
    const _XLS_SERIES* series = chart.SeriesAt(s);
    if (!series || !series->IsDrawn()) continue;
    count = std::max(count,
                     ChartCellSource(viewer, sheet, chart, s, CHART_LINK_VALUES, CHART_CELLS_VALUES).Count());
    count = std::max(
        count,
        ChartCellSource(viewer, sheet, chart, s, CHART_LINK_CATEGORIES, CHART_CELLS_CATEGORIES).Count());
  }
  return std::min(count, limits::kChartPoints);
}

// The points of one link of series `s`; missing points are 0 and, unless they can never
// appear, leave the table incomplete.
Owned<_SERIES_VALUE_ARRAY> ReadSeries(_SERIES_VALUES* table, _VIEWER* viewer, _Xls_Sheet* sheet,
                                      const _XLS_CHART& chart, int s, int link, int kind, int* err) {
  // Every array gets the table's full length so that point indexes line up across series;
  // point_count must therefore be set before the first read.
  Owned<_SERIES_VALUE_ARRAY> out = _SERIES_VALUE_ARRAY::New(table->app(), table->point_count, err);
  if (*err) return out;
  const _XLS_SERIES* series = chart.SeriesAt(s);
  out->series_index = out->own_index = s;
  out->group_index = series ? series->group_index : 0;
  const ChartCellSource source(viewer, sheet, chart, s, link, kind);
  if (source.HasCache()) out->cache_series = s;
  if (source.HasArea()) {
    out->sheet_ref = source.sheet_ref;
    out->first_row = source.first_row, out->first_column = source.first_column;
    out->row_step = source.row_step, out->column_step = source.column_step;
  }
  // Slots from this count on keep the 0 they were created with, and own_points lets HasPoint tell
  // them from a real 0.
  const int count = std::min(source.Count(), out->Count());
  out->own_points = count;
  for (int i = 0; i < count; ++i) {
    const ChartPointCell cell = source.At(i);
    // Clearing the flag marks a table that may still change while a sheet loads. It is only ever
    // cleared here, so one pending point in any series is enough.
    if (!cell.Found() && !source.MissingIsFinal()) table->complete = 0;
    out->values[i] = cell.Number();
  }
  return out;
}

// Series that are not drawn have no array, so a chart index cannot be used as an array position
// and has to be searched for.
_SERIES_VALUE_ARRAY* FindSeries(_SERIES_VALUES* table, int series_index) {
  for (Owned<_SERIES_VALUE_ARRAY>& a : table->series)
    if (a->series_index == series_index) return a.get();
  return nullptr;
}

// The end values of one y error bar, from the series it belongs to.
void ReadErrorBar(_SERIES_VALUES* table, _VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int s,
                  int* err) {
  *err = ERR_OK;
  const _XLS_SERIES* series = chart.SeriesAt(s);
  const _XLS_ERRBAR* bar = series->error_bar.get();
  // Only y bars are taken; any other kind leaves the table unchanged and reports no error.
  if (bar->kind != _XLS_ERRBAR::kYPlus && bar->kind != _XLS_ERRBAR::kYMinus) return;
  // The parent number counts from 1, so parent 3 means chart series 2. A parent that has no array,
  // being not drawn, drops the bar.
  const _SERIES_VALUE_ARRAY* parent = FindSeries(table, series->parent - 1);
  if (!parent) return;
  // Cloning the parent gives the ends its length, group and series_index, so GroupRange and
  // GetErrorSeriesIdx find them under the parent; only own_index then names the bar's series.
  Owned<_SERIES_VALUE_ARRAY> e = parent->Clon(err);
  if (*err) return;
  e->own_index = s;
  const ChartCellSource custom(viewer, sheet, chart, s, CHART_LINK_VALUES, CHART_CELLS_VALUES);
  ErrorBarEnds(*bar, bar->kind == _XLS_ERRBAR::kYPlus ? 1 : -1, *parent, custom, e.get());
  table->errors.Add(std::move(e), err);
}

// The caller owns the any flag, so successive calls widen one range, as GetMicMac does with series
// and then errors. The first finite value seeds both ends; a negative group takes all arrays.
void Range(const _SERIES_ARRAY& arrays, int count, bool* any, double* lo, double* hi, int group = -1) {
  for (const Owned<_SERIES_VALUE_ARRAY>& a : arrays) {
    if (group >= 0 && a->group_index != group) continue;
    for (int p = 0; p < count && p < a->Count(); ++p) {
      const double v = a->values[p];
      if (!Finite(v)) continue;
      if (!*any) *lo = *hi = v, *any = true;
      *lo = std::min(*lo, v), *hi = std::max(*hi, v);
    }
  }
}

// Copies are appended in table order, so the real array s always belongs to series array s.
void KeepRealValues(_SERIES_VALUES* table, _SERIES_ARRAY* real, int* err) {
  for (const Owned<_SERIES_VALUE_ARRAY>& a : table->series) {
    real->Add(a->Clon(err), err);
    if (*err) return;
  }
}

// A NaN fails the comparison and stays as it is, so consumers can still skip it.
void RaiseForLog(_SERIES_ARRAY* arrays, double floor) {
  for (Owned<_SERIES_VALUE_ARRAY>& a : *arrays)
    for (double& v : a->values)
      if (v <= 0) v = floor;
}

}  // namespace

// ---- Arrays

Owned<_SERIES_VALUE_ARRAY> _SERIES_VALUE_ARRAY::New(void* app, int point_count, int* err) {
  Owned<_SERIES_VALUE_ARRAY> a = Make<_SERIES_VALUE_ARRAY>(app, err);
  if (*err) return a;
  a->values.SetApp(app);
  // A negative count becomes 0 and a large one is capped, so callers must loop to Count() and not
  // to the number they asked for.
  a->values.Resize(std::clamp(point_count, 0, limits::kChartPoints), err);
  if (*err)
    a.reset();
  else
    a->own_points = a->Count();
  return a;
}

// The minimum, maximum and centre fields are not copied; a clone starts with their defaults.
Owned<_SERIES_VALUE_ARRAY> _SERIES_VALUE_ARRAY::Clon(int* err) const {
  Owned<_SERIES_VALUE_ARRAY> a = New(app(), Count(), err);
  if (*err) return a;
  std::copy(values.begin(), values.end(), a->values.begin());
  a->series_index = series_index, a->group_index = group_index, a->own_index = own_index;
  a->own_points = own_points;
  a->cache_series = cache_series, a->sheet_ref = sheet_ref;
  a->first_row = first_row, a->first_column = first_column, a->row_step = row_step,
  a->column_step = column_step;
  return a;
}

void _SERIES_VALUE_ARRAY::CalcMicMacValue() {
  // The flag seeds both ends from the first finite value, so 4 and 7 give 4..7 and not 0..7.
  // Without a finite value both ends stay 0.
  bool any = false;
  minimum = maximum = 0;
  for (double v : values) {
    if (!Finite(v)) continue;
    if (!any) minimum = maximum = v, any = true;
    minimum = std::min(minimum, v), maximum = std::max(maximum, v);
  }
}

// ---- Building

Ref<_SERIES_VALUES> _SERIES_VALUES::New(void* app, _VIEWER* viewer, _Xls_Sheet* sheet, _XLS_CHART* chart,
                                        int* err) {
  Ref<_SERIES_VALUES> table;
  // A null chart is treated as value type 0 and ends in the default branch with ERR_FAILED.
  switch (chart ? chart->ValueType() : 0) {
    case CHART_VALUE_PLAIN:
      table = Make<_SERIES_NUM_VALUES>(app, err);
      break;
    case CHART_VALUE_STACKED:
      table = Make<_SERIES_STACKED_VALUES>(app, err);
      break;
    case CHART_VALUE_PERCENT:
      table = Make<_SERIES_STACKED_VALUES>(app, err);
      // The type must be set before Build, because Build asks Type() when to read error bars and
      // Divide asks it whether to form fractions.
      if (table) static_cast<_SERIES_STACKED_VALUES*>(table.get())->type_ = CHART_VALUE_PERCENT;
      break;
    case CHART_VALUE_BUBBLE:
      table = Make<_SERIES_BUBBLE_VALUES>(app, err);
      break;
    case CHART_VALUE_PIE:
      table = Make<_SERIES_PIE_VALUES>(app, err);
      break;
    default:
      return Fail(err, ERR_FAILED, Ref<_SERIES_VALUES>());
  }
  if (*err) return nullptr;
  table->Build(viewer, sheet, *chart, err);
  if (*err) return nullptr;
  return table;
}

// The order matters: the point count sizes the arrays, error bars need their parent arrays,
// Arrange needs the raw numbers, and the overall range is taken last so that it describes the
// arranged values.
void _SERIES_VALUES::Build(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) {
  *err = ERR_OK;
  series.SetApp(app()), errors.SetApp(app());
  point_minimum.SetApp(app()), point_maximum.SetApp(app());
  // The table counts as complete until ReadSeries meets a missing point that may still arrive; a
  // chart without series therefore ends complete and empty.
  complete = 1;
  if (chart.SeriesCount() == 0) return;
  point_count = CountPoints(viewer, sheet, chart);
  for (int s = 0; s < chart.SeriesCount() && !*err; ++s) {
    const _XLS_SERIES* one = chart.SeriesAt(s);
    if (!one || !one->IsDrawn()) continue;
    series.Add(ReadSeries(this, viewer, sheet, chart, s, CHART_LINK_VALUES, CHART_CELLS_VALUES, err), err);
  }
  // Error bars follow the drawn series, so each finds its parent wherever it stands; pies
  // have none, and stacked tables read theirs on the stacked sums.
  const bool stacked = Type() == CHART_VALUE_STACKED || Type() == CHART_VALUE_PERCENT;
  for (int s = 0; s < chart.SeriesCount() && !*err && Type() != CHART_VALUE_PIE && !stacked; ++s) {
    const _XLS_SERIES* one = chart.SeriesAt(s);
    if (one && one->IsErrorBar()) ReadErrorBar(this, viewer, sheet, chart, s, err);
  }
  if (!*err) Arrange(viewer, sheet, chart, err);
  if (!*err) GetMicMac(&minimum, &maximum);
}

void _SERIES_STACKED_VALUES::Arrange(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) {
  real_values.SetApp(app()), starts.SetApp(app()), error_spans.SetApp(app());
  error_parents.SetApp(app()), totals.SetApp(app());
  KeepRealValues(this, &real_values, err);
  // The starts are cloned only to get arrays of the right shape; Stack overwrites their values.
  if (!*err) KeepRealValues(this, &starts, err);
  // Stack returns without doing anything when the totals are shorter than the point count, so they
  // are sized first.
  if (!*err) totals.Resize(point_count, err);
  if (*err) return;
  // No error arrays exist yet, so this pass forms only the sums that ReadErrorBar then finds as
  // parent values.
  Stack(false);
  // An error bar of a stacked series is measured on the stack: its ends lie on either side
  // of the series' running sum, not of its own value.
  for (int s = 0; s < chart.SeriesCount() && !*err; ++s) {
    const _XLS_SERIES* one = chart.SeriesAt(s);
    if (one && one->IsErrorBar()) ReadErrorBar(this, viewer, sheet, chart, s, err);
  }
  for (int e = 0; e < errors.Size() && !*err; ++e) {
    int parent = -1;
    for (int k = 0; k < series.Size() && parent < 0; ++k)
      if (series[k]->series_index == errors[e]->series_index) parent = k;
    // The span is the end minus the parent's sum: for 5 and 3 with a fixed +1, 9 - 8 = 1. Without
    // a parent array the span is the end itself.
    Owned<_SERIES_VALUE_ARRAY> span = errors[e]->Clon(err);
    if (*err) return;
    for (int p = 0; p < span->Count(); ++p) span->values[p] -= parent >= 0 ? series[parent]->At(p) : 0;
    error_parents.Add(parent, err);
    if (!*err) error_spans.Add(std::move(span), err);
  }
  // Division comes last, since the spans above must be measured on undivided sums. In a 100 %
  // table that end of 9 then becomes 9 / 8 = 1.125.
  if (!*err) Divide();
}

void _SERIES_PIE_VALUES::Arrange(_VIEWER*, _Xls_Sheet*, const _XLS_CHART&, int* err) {
  real_values.SetApp(app());
  KeepRealValues(this, &real_values, err);
  for (Owned<_SERIES_VALUE_ARRAY>& a : series) {
    // Shares use magnitudes: 30, -10, 60 total 100 and become 0.3, 0.1, 0.6. The sign survives
    // only in real_values. A series whose total is 0 is left unchanged.
    double total = 0;
    for (double v : a->values)
      if (Finite(v)) total += std::fabs(v);
    if (total != 0)
      for (double& v : a->values) v = std::fabs(v) / total;
  }
}

void _SERIES_BUBBLE_VALUES::Arrange(_VIEWER* viewer, _Xls_Sheet* sheet, const _XLS_CHART& chart, int* err) {
  sizes.SetApp(app());
  for (const Owned<_SERIES_VALUE_ARRAY>& a : series) {
    // Sizes are read in the order of the series arrays, so one index serves both. A size still
    // missing also clears the complete flag.
    Owned<_SERIES_VALUE_ARRAY> one =
        ReadSeries(this, viewer, sheet, chart, a->series_index, CHART_LINK_BUBBLES, CHART_CELLS_BUBBLES, err);
    if (*err) return;
    // Clipping comes before the largest size is taken, so hidden bubbles do not shrink the rest:
    // sizes -8 and 3 give 3 here, but 8 when negative ones are shown.
    if (!ShowNegativeBubbles(chart, a->group_index))
      for (double& v : one->values) v = std::max(v, 0.0);
    for (double v : one->values)
      if (Finite(v)) largest = std::max(largest, std::fabs(v));
    sizes.Add(std::move(one), err);
    if (*err) return;
  }
}

bool _SERIES_VALUES::ShowNegativeBubbles(const _XLS_CHART& chart, int group) {
  // Only group 1 is the secondary group; any other number reads the primary one.
  const _XLS_AXIS_GROUP* axes = group == 1 ? chart.secondary_group.get() : chart.primary_group.get();
  const _XLS_CHART_TYPE* type = axes ? axes->ChartType(-1) : nullptr;
  // The type test guards the cast, as the flag exists only in scatter records; other types and a
  // missing group give false.
  return type && type->Type() == CHART_TYPE_SCATTER &&
         static_cast<const _XLS_SCATTER*>(type)->show_negative_bubbles;
}

// Rebuilds sums, starts, totals and error ends from real_values and error_spans alone, so earlier
// stacking or division leaves no trace. With log, 5, -3, 2 count as 5, 1, 2 and stack to 5, 6, 8.
void _SERIES_STACKED_VALUES::Stack(bool log) {
  Array<double> positive(app()), negative(app());
  int err = ERR_OK;
  positive.Resize(point_count, &err);
  negative.Resize(point_count, &err);
  if (err || totals.Size() < point_count) return;
  std::fill(totals.begin(), totals.end(), 0.0);
  for (int s = 0; s < series.Size(); ++s) {
    for (int p = 0; p < point_count && p < series[s]->Count(); ++p) {
      double v = real_values[s]->At(p);
      if (log && v <= 0) v = 1;
      double& out = series[s]->values[p];
      // A non-finite value is passed through for consumers to skip, but stays out of sums and
      // totals, so the series above it continue from the last good sum.
      if (!Finite(v)) {
        out = v;
        starts[s]->values[p] = 0;
        continue;
      }
      totals[p] += std::fabs(v);
      // A 0 continues the positive sum, so one blank cell never restarts a stack.
      double& sum = v < 0 ? negative[p] : positive[p];
      // The start is stored before the value is added, so the piece runs from the old sum to the
      // new one.
      starts[s]->values[p] = sum;
      sum += v;
      out = sum;
    }
  }
  // The first pass has no errors to move; the logarithmic pass puts each end back at its span from
  // the new sum.
  for (int e = 0; e < errors.Size() && e < error_spans.Size(); ++e) {
    const int parent = error_parents[e];
    for (int p = 0; p < errors[e]->Count(); ++p)
      errors[e]->values[p] = error_spans[e]->At(p) + (parent >= 0 ? series[parent]->At(p) : 0);
  }
}

// Works in place, so it may run only once after each Stack. For 5, -3, 2 the total is 10 and the
// sums 5, -3, 7 become 0.5, -0.3, 0.7. Points whose total is 0 are skipped to avoid dividing by
// zero.
void _SERIES_STACKED_VALUES::Divide() {
  if (type_ != CHART_VALUE_PERCENT) return;
  for (_SERIES_ARRAY* arrays : {&series, &errors, &starts})
    for (Owned<_SERIES_VALUE_ARRAY>& a : *arrays)
      for (int p = 0; p < point_count && p < a->Count() && p < totals.Size(); ++p)
        if (totals[p] != 0) a->values[p] /= totals[p];
}

// ---- Logarithmic axes

void _SERIES_NUM_VALUES::MakeScaleValue(int* err) {
  *err = ERR_OK;
  // Filled real values mark a table already scaled; a second pass would save the raised numbers as
  // real ones.
  if (!real_values.Empty() || series.Empty()) return;
  real_values.SetApp(app());
  KeepRealValues(this, &real_values, err);
  if (*err) return;
  // This runs only after the copies exist, since it overwrites the table. Error ends are raised
  // too, but no copy of them is kept.
  RaiseForLog(&series, 1);
  RaiseForLog(&errors, 1);
  GetMicMac(&minimum, &maximum);
}

void _SERIES_STACKED_VALUES::MakeScaleValue(int* err) {
  *err = ERR_OK;
  // Arrange has already filled real_values here, so a separate flag has to mark the scaled state.
  if (scaled) return;
  scaled = true;
  Stack(true);
  Divide();
  // In a 100 % table 1 is the whole stack, so an end at or below 0 is raised to one percent
  // instead.
  RaiseForLog(&errors, type_ == CHART_VALUE_PERCENT ? 0.01 : 1);
  GetMicMac(&minimum, &maximum);
}

// ---- Bubbles

double _SERIES_BUBBLE_VALUES::MacBubble(int group) const {
  bool any = false;
  double lo = 0, hi = 0;
  // Sizes may be negative, so both ends of the range are compared by magnitude: -8 to 3 gives 8,
  // while 0.2 to 0.4 gives the lower bound 1.
  Range(sizes, point_count, &any, &lo, &hi, group);
  return any ? std::max({1.0, std::fabs(lo), std::fabs(hi)}) : largest;
}

namespace {
// Room for the bubbles drawn around the largest and smallest values.
void PadForBubbles(double* minimum, double* maximum) {
  // The pad is taken from the maximum before that changes, and used on both sides: 10 to 50 has a
  // pad of 9 and becomes 1 to 59.
  const double pad = std::fabs(*maximum) * 0.18;
  *maximum += pad, *minimum -= pad;
}
}  // namespace

bool _SERIES_BUBBLE_VALUES::GroupRange(int group, double* minimum, double* maximum) const {
  // An empty group returns before padding, so its range stays 0 to 0.
  if (!_SERIES_VALUES::GroupRange(group, minimum, maximum)) return false;
  PadForBubbles(minimum, maximum);
  return true;
}

void _SERIES_BUBBLE_VALUES::GetMicMac(double* minimum, double* maximum) const {
  // The base is named explicitly, as a plain virtual call would come back to this method.
  _SERIES_VALUES::GetMicMac(minimum, maximum);
  PadForBubbles(minimum, maximum);
}

// ---- Queries

double _SERIES_VALUES::GetValue(int s, int p) const {
  // Indexes outside the table read as 0, here and in the similar queries below, so callers need no
  // bounds check but cannot tell such a 0 from a real one.
  return s >= 0 && s < series.Size() ? series[s]->At(p) : 0;
}

double _SERIES_VALUES::GetErrorValue(int e, int p) const {
  return e >= 0 && e < errors.Size() ? errors[e]->At(p) : 0;
}

int _SERIES_VALUES::SeriesMode(int s) const {
  return s >= 0 && s < series.Size() ? series[s]->group_index : -1;
}

int _SERIES_VALUES::SeriesMode_Count(int g) const {
  int n = 0;
  for (const Owned<_SERIES_VALUE_ARRAY>& a : series) n += a->group_index == g;
  return n;
}

int _SERIES_VALUES::SeriesMode_Index(int g, int after) const {
  // Passing -1 starts at the first array, and passing each result back walks the group until -1 is
  // returned.
  for (int s = std::max(after + 1, 0); s < series.Size(); ++s)
    if (series[s]->group_index == g) return s;
  return -1;
}

int _SERIES_VALUES::SeriesIndex(int s) const {
  return s >= 0 && s < series.Size() ? series[s]->series_index : -1;
}

int _SERIES_VALUES::ErrorSeriesIndex(int e) const {
  // This is the error bar's own series; the series it belongs to is in series_index, which
  // GetErrorSeriesIdx matches.
  return e >= 0 && e < errors.Size() ? errors[e]->own_index : -1;
}
bool _SERIES_VALUES::ErrorUseValue0(int e) const {
  return e >= 0 && e < errors.Size() && errors[e]->has_centre;
}
double _SERIES_VALUES::ErrorValue0(int e) const {
  return e >= 0 && e < errors.Size() ? errors[e]->centre : 0;
}

int _SERIES_VALUES::GetErrorSeriesIdx(int series, int from) const {
  for (int e = std::max(from, 0); e < errors.Size(); ++e)
    if (errors[e]->series_index == series) return e;
  return -1;
}

double _SERIES_VALUES::SeriesMicValue(int s) const {
  // Reads 0 until CalcSeriesMicMacValue has run, as does the maximum.
  return s >= 0 && s < series.Size() ? series[s]->minimum : 0;
}
double _SERIES_VALUES::SeriesMacValue(int s) const {
  return s >= 0 && s < series.Size() ? series[s]->maximum : 0;
}

void _SERIES_VALUES::CalcSeriesMicMacValue() {
  for (Owned<_SERIES_VALUE_ARRAY>& a : series) a->CalcMicMacValue();
}

void _SERIES_VALUES::CalcCategoryMicMacValue(int* err) {
  *err = ERR_OK;
  // A matching size marks the extremes as already computed, so further calls keep the first
  // result.
  if (point_minimum.Size() == point_count) return;
  point_minimum.Resize(point_count, err);
  if (!*err) point_maximum.Resize(point_count, err);
  if (*err) return;
  for (int p = 0; p < point_count; ++p) {
    bool any = false;
    double lo = 0, hi = 0;
    for (const Owned<_SERIES_VALUE_ARRAY>& a : series) {
      // Arrays share one length, so a series with fewer points of its own takes part with 0 in the
      // remaining slots.
      const double v = a->At(p);
      if (!Finite(v)) continue;
      if (!any) lo = hi = v, any = true;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
    point_minimum[p] = lo, point_maximum[p] = hi;
  }
}

double _SERIES_VALUES::CategoryMicValue(int p) const {
  return p >= 0 && p < point_minimum.Size() ? point_minimum[p] : 0;
}
double _SERIES_VALUES::CategoryMacValue(int p) const {
  return p >= 0 && p < point_maximum.Size() ? point_maximum[p] : 0;
}

void _SERIES_VALUES::GetMicMac(double* lo, double* hi) const {
  bool any = false;
  *lo = *hi = 0;
  // Both calls share one flag, so error ends widen the range of the series: values 2 to 8 with an
  // end at 9 give 2 to 9.
  Range(series, point_count, &any, lo, hi);
  Range(errors, point_count, &any, lo, hi);
}

bool _SERIES_VALUES::GroupRange(int group, double* lo, double* hi) const {
  bool any = false;
  *lo = *hi = 0;
  Range(series, point_count, &any, lo, hi, group);
  Range(errors, point_count, &any, lo, hi, group);
  return any;
}

const XlsCell* _SERIES_VALUES::GetCell(_VIEWER* viewer, _Xls_Sheet* sheet, int s, int p, _Xls_Sheet** owner,
                                       int* row) const {
  *owner = nullptr;
  if (s < 0 || s >= series.Size() || p < 0) return nullptr;
  const _SERIES_VALUE_ARRAY& a = *series[s];
  // Arrays read from the cache have no sheet position, so they yield no cell and leave the owner
  // null.
  if (a.sheet_ref < 0 || a.first_row < 0) return nullptr;
  _Xls_Sheet* on = ChartLinkSheet(viewer, sheet, a.sheet_ref);
  if (!on) return nullptr;
  *owner = on;
  // Owner and row are set before the lookup, so they are valid even when the sheet has no cell
  // there.
  if (row) *row = a.first_row + p * a.row_step;
  // One step is normally 0: from row 4, column 2 with a row step of 1, point 3 lies at row 7,
  // column 2.
  return on->FindCell(a.first_row + p * a.row_step, a.first_column + p * a.column_step);
}

}  // namespace zq
