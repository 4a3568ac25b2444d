// `_XLS_CHART`: one chart of any document family, the root of its tree. The readers fill it;
// after reading it is only read, but for the parts that drawing builds once and keeps (axis
// sides, the value tables) and the drawing objects that a chart's drawing reader adds. Those
// writes happen under the chart's own mutex (`DrawLock`), which a drawer holds for one `DoDraw`
// call, as several page renderers may draw the same chart at once.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_list.h"
#include "base/platform/mutex.h"
#include "chart/model/cell_cache.h"
#include "chart/model/chart_nodes.h"
#include "drawing/model/draw_object.h"
#include "sheet/draw/drawing_items.h"

namespace zq {

class _Xls_Sheet;

/// A table that drawing derives from a chart's series and keeps in the chart: the series values,
/// series titles and category values of values/, which give typed access.
class _CHART_TABLE : public _REF_CLASS {};

class _XLS_CHART final : public _DRAW_CHART {
 public:
  /// `index`: the running number of the chart in its sheet (0 for a chart sheet).
  static Ref<_XLS_CHART> New(void* app, int index, int* err) { return Make<_XLS_CHART>(app, err, index); }
  void Construct(int index, int* err);
  void destruct() override;

  // ---- The abstract chart of the drawing layer
  int ChartId() const override { return id; }
  void SetChartId(int number) override { id = number; }
  bool IsDrawable() override { return IsDrawable(this); }
  ChartBox Box() const override { return {x, y, width, height}; }
  /// The drawer factory (draw/drawer_factory.cpp): an embedded chart, black outline.
  Owned<_DRAW_Hcy> NewDrawNode(_VIEWER* viewer, int x, int y, int w, int h, int* err) override;
  /// A chart sheet: no outline.
  Owned<_DRAW_Hcy> NewSheetDrawNode(_VIEWER* viewer, int x, int y, int w, int h, int* err) override;

  /// A chart with a primary axis group that holds at least one chart group.
  static bool IsDrawable(const _XLS_CHART* chart);

  // ---- Building
  void SetPosition(double x, double y, double width, double height);
  /// Flags bits 0-4 to the five sheet-property bytes.
  void SetShtProps(int flags, int blank_mode);
  void SetDat(_XLS_DAT* d) { dat = Ref<_XLS_DAT>(d); }
  void SetFrame(_XLS_FRAME* f) { frame = Ref<_XLS_FRAME>(f); }
  /// The sheet whose cells the chart's links name; borrowed (the sheet holds the chart). Null for
  /// charts drawn from their own cache only.
  void SetHostSheet(_Xls_Sheet* sheet) { host_sheet_ = sheet; }
  _Xls_Sheet* HostSheet() const { return host_sheet_; }

  /// A new series appended to the series; the chart holds the only reference.
  _XLS_SERIES* NewSeries(int category_type, int value_type, int category_count, int value_count,
                         int bubble_type, int bubble_count, int* err);
  void AddSeries(_XLS_SERIES* s, int* err) { series.Add(Ref<_XLS_SERIES>(s), err); }
  /// Index 0 goes to the primary group, any other to the secondary.
  void SetAxisGroup(_XLS_AXIS_GROUP* group);
  /// A default text (id not -1) to the default texts; a deleted one is dropped; else the texts.
  void AddText(_XLS_TEXT* text, int* err);
  void AddDataFormat(_XLS_DATA_FMT* format, int* err) { data_formats.Add(Ref<_XLS_DATA_FMT>(format), err); }
  void AddFont(_CHART_FONT* font) { fonts->AddItem(font); }
  /// A shape placed on the chart (by its client anchor; one without is ignored). Under the
  /// chart's mutex, as a chart sheet may already be drawn.
  void AddDrawItem(_VIEWER* viewer, _DRAW_BASE* shape, int* err);

  /// The cached cells.
  ChartCellCache& Cells() { return *cells_; }
  const ChartCellCache& Cells() const { return *cells_; }
  /// A cached cell; kind 1 or -1 values, 2 categories, 3 bubble sizes. Status 1 for any other
  /// kind; a cell the cache cannot keep (see `ChartCellCache::Put`) is dropped.
  void AddCell(int kind, int series, int point, const ChartCell& cell, int* err);
  /// The cached cell of kind 1, 2 or 3; null for any other kind (-1 only stores values).
  const ChartCell* FindCell(int kind, int series, int point) const {
    if (kind < CHART_CELLS_VALUES || kind > CHART_CELLS_BUBBLES) return nullptr;
    return cells_->Find(kind, series, point);
  }

  // ---- Queries
  _XLS_SERIES* SeriesAt(int i) const;
  int SeriesCount() const { return series.Size(); }
  /// `CHART_VALUE_TYPE`: the primary group's; with a secondary group plain unless bubble or pie.
  int ValueType() const;
  /// The palette number of a series' automatic colour (fills take entry 24 + it, lines 32 + it):
  /// the series number of the point's format when it has one, else that of the series' own
  /// format, else the position of the series.
  int SeriesColorIndex(int series, int point = -1) const;
  /// The chart title: the first text attached to the chart title, or the first without an
  /// object link; null when none.
  _XLS_TEXT* TitleText() const;

  /// Axis and label sides of both groups, once; drops the secondary group unless two are used.
  void CalcPosition(int* err);
  void CalcValuePosition(int* err);
  void CalcCategoryPosition(int* err);

  /// Held by a drawer for one drawing step, by readers that add to a chart that may be drawn.
  Mutex& DrawLock() { return draw_lock_; }

  int id = 0;
  Ref<_ID_HASH_LIST> fonts;  // `_CHART_FONT` by font index
  _XLS_SERIES_ARRAY series;
  _XLS_DATAFORMAT_ARRAY data_formats;  // formats that came without a parent node
  _XLS_TEXT_ARRAY default_texts;
  _XLS_TEXT_ARRAY texts;
  Ref<_XLS_AXIS_GROUP> primary_group;
  Ref<_XLS_AXIS_GROUP> secondary_group;
  Ref<_XLS_DAT> dat;
  Ref<_XLS_FRAME> frame;
  uint8_t blank_mode = 0;  // 0 gap, 1 zero, 2 interpolated
  uint8_t manual_series_alloc = 0, plot_visible_only = 0, not_size_with_window = 0;
  uint8_t manual_plot_area = 0, always_auto_plot_area = 0;
  uint8_t positions_done = 0;
  double x = 0, y = 0, width = 0, height = 0;  // points
  int zoom_numerator = 1, zoom_denominator = 1;
  double plot_growth_x = 1, plot_growth_y = 1;
  int axes_used = 1;
  /// Tables built by the first drawing that could complete them; kept under `DrawLock`.
  Ref<_CHART_TABLE> series_values;
  Ref<_CHART_TABLE> series_titles;
  Ref<_CHART_TABLE> category_values;
  Array<Ref<_XLS_DRAW_ITEM>> draw_items;

 private:
  void CalcSecondaryValueSide(int primary_side, int primary_label);

  Owned<ChartCellCache> cells_;
  _Xls_Sheet* host_sheet_ = nullptr;
  Mutex draw_lock_;
};

}  // namespace zq
