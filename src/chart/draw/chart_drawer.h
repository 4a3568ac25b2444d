// `_CHART_DRAW_Hcy`: the drawing node that draws one chart into a device, and the drawing
// context that it shares with the painters of each chart type.
//
// Each `DoDraw` call performs the next stage: 0 tables and layout, then the chart area; 1 plot
// frame, walls and gridlines; 2 axes and series (again while it answers status 2); 3 title and
// legend; 4 data table; 5 one drawing object per call; -1 the node releases its clip, deletes
// itself and hands back its parent.
//
// Several page renderers may draw one chart at once. What belongs to one drawing (current chart
// group, the category table's between flag, scales, boxes, strings, keys) lives in the context;
// what a drawing keeps in the chart (the value tables, the computed numbers of value ranges,
// axis sides, added axes, title and legend positions) is written only while the drawer holds
// the chart's `DrawLock`, which it takes for one whole `DoDraw` call.
//
// All coordinates handed to the device are document units (1/600 inch). Twips convert with the
// viewer's `DocPixeltoViewerPixel`; positions in chart units with `ChartUnits` (coord.h).
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "chart/draw/axis_scale.h"
#include "chart/draw/coord.h"
#include "chart/draw/legend_keys.h"
#include "chart/model/chart.h"
#include "chart/values/category_values.h"
#include "chart/values/series_values.h"
#include "framework/jobs/draw_progress.h"
#include "sheet/text/cell_text_box.h"

namespace zq {

class _DC;
class _PATH;
class _FontLib;
class _MS_VIEWER;
class _Xls_Sheet;
class _XLS_FMT_STR;

/// How the next label is laid out: alignments as in cell formats (`XF_H_LEFT` 1, `XF_H_CENTER` 2,
/// `XF_H_RIGHT` 3 across; `XF_V_TOP` 0, `XF_V_CENTER` 1, `XF_V_BOTTOM` 2 down), wrapping,
/// shrinking and the number format and font to use.
struct ChartTextFormat {
  int h_align = 2, v_align = 1;
  bool wrap = false, shrink_to_fit = true;
  int number_format = -1;  // -1 General
  int font_index = -1;     // -1 the default font; a missing font is the default too
};

/// A box in document units.
struct ChartRect {
  int x = 0, y = 0, width = 0, height = 0;
};

/// What one drawing of a chart knows. The drawer owns it; type painters borrow it.
struct ChartDrawContext {
  _MS_VIEWER* viewer = nullptr;
  _Xls_Sheet* sheet = nullptr;  // null: the chart draws from its own cache
  _XLS_CHART* chart = nullptr;
  _XLS_AXIS_GROUP* primary = nullptr;
  _XLS_AXIS_GROUP* secondary = nullptr;
  /// The chart group being drawn (never the axis group's own selection).
  int current_group = 0;
  /// Category positions centred in their slots (from the category range), for this drawing.
  bool between = true;

  ChartRect frame;            // moves by the inset once the chart area is drawn
  int outline_color = 0;      // chart-area outline, -1 none
  _FontLib* fonts = nullptr;  // the device's engine when it has one, else the viewer's

  Ref<_PATH> path;  // one work path for every outline, emptied between uses
  Owned<_XLS_FMT_STR> formatter;
  ChartTextFormat text_format;
  Owned<_XLS_CELL_TEXT> text;  // lays out and draws every label
  Ref<_X_XF_STYLE> xf;         // the text format as the label layout reads it
  Ref<_X_STRING> scratch;      // label texts under construction

  Ref<_SERIES_VALUES> values;
  Ref<_SERIES_STRINGS> titles;
  Ref<_CATEGORY_VALUES> categories;
  _X_STRING_Array category_strings;
  _X_STRING_Array legend_strings;
  Owned<_LEGEND_KEY_CTRL> keys;

  ValueScale scale;  // the axis being worked on

  // Layout (chart units 0..4200 of the frame) and boxes in document units.
  int layout_x = 75, layout_y = 75, layout_width = 4050, layout_height = 4050;
  ChartRect title_box, legend_box, plot_box, axis_box;
  int legend_item_width = 0, legend_item_height = 0;
  /// The width of the keys the chart type will add (percent of the item height), known before
  /// they are made, so that the legend is laid out for them.
  int legend_key_width = 0;
  bool reversed_legend = false;
  ChartRect data_table;
  int key_column_width = 0, header_row_height = 0;
  bool data_table_shown = false;

  /// Data labels switched on by `SetLabel`.
  const _XLS_LABEL* label = nullptr;
  bool show_labels = false;

  int Twips(int twips) const;  // through the viewer
  /// A box of chart units in document units, from the frame's corner.
  ChartRect FrameBox(int x, int y, int width, int height) const {
    return {ChartUnits(frame.width, x), ChartUnits(frame.height, y), ChartUnits(frame.width, width),
            ChartUnits(frame.height, height)};
  }
  /// The safe layout area, from the frame's corner.
  ChartRect LayoutBox() const { return FrameBox(layout_x, layout_y, layout_width, layout_height); }
  /// The primary group's own plot position, else the safe layout area.
  ChartRect PlotPosition() const;
};

class _CHART_DRAW_Hcy : public _DRAW_Hcy {
 public:
  enum Stage { kTables = 0, kAxisFrame = 1, kAxes = 2, kTitle = 3, kDataTable = 4, kObjects = 5, kDone = -1 };

  /// The drawer for the chart's first chart group of its primary axis group; status 1 when the
  /// chart has no primary group or its type has no drawer. `outline`: chart-area outline
  /// colour (0 black for embedded charts, -1 none for chart sheets).
  static Owned<_CHART_DRAW_Hcy> New(void* app, _MS_VIEWER* viewer, _Xls_Sheet* sheet, _XLS_CHART* chart,
                                    int x, int y, int width, int height, int outline, int* err);
  /// Creates the owned parts of the context; subclasses' construct steps call it first.
  void Construct(int* err);

  _DRAW_Hcy* DoDraw(_DC* dc, int* step, int* err) override;

  ChartDrawContext& Context() { return cx_; }

 protected:
  // ---- What a subclass supplies (the base does nothing, status 0)
  /// Its whole layout: category and legend strings, value ranges, title, legend, plot and axis
  /// areas, data table. Once, at stage 0.
  virtual void CalcPosition(int* err) { *err = ERR_OK; }
  virtual void DrawAxisFrame(_DC* dc, int* step, int* err) { *err = ERR_OK; }
  /// Axes and series; status 2 asks to be called again.
  virtual void DrawAxis(_DC* dc, int* step, int* err) { *err = ERR_OK; }
  virtual void MakeLegendString(int* err) { *err = ERR_OK; }
  /// The automatic bounds brought onto whole major units; 3D and radar drawers replace them.
  virtual void CalcMaxValue(_XLS_VALUERANGE* range);
  virtual void CalcMinValue(_XLS_VALUERANGE* range);

  // ---- Stages of the base
  /// Takes the value tables from the chart or builds them, keeping them in the chart when final.
  void GetSeriesValue(int* err);
  void DrawChartArea(_DC* dc, int* step, int* err);
  /// The node of the next drawing object on the chart (its parent is this node), or null when
  /// that object is out of sight.
  _DRAW_Hcy* DrawXlsDrawItem(_DC* dc, int* err);

  // ---- Services for subclasses and painters
  void SetTextStyle(const _XLS_TEXT* text, int* err);
  void DatTextStyle(const _XLS_DAT* dat, int* err);
  void SetLabel(const _XLS_LABEL* label);
  /// Every chart pen goes through these: a missing or automatic format gives a solid width-0 pen
  /// of `color`.
  void SetLinePalette(_DC* dc, const _XLS_LINE_FMT* format, int color, int* err);
  void SetLinePalette(_DC* dc, const _XLS_LINE_FMT* format, int* err) { SetLinePalette(dc, format, 0, err); }
  void SetLinePalette(_DC* dc, const _XLS_FRAME* frame, int color, int* err);
  void SetSeriesLinePalette(_DC* dc, int series, int point, int* err);
  /// The pen of a series drawn as a line (point -1 the whole series): the line of its own or the
  /// point's format, else that of the group's default format `group` unless automatic; automatic
  /// colour 32 + the series' number, or + the point where colours vary by point.
  void SetGroupLinePalette(_DC* dc, const _XLS_DATA_FMT* group, int series, int point, bool vary, int* err);
  void SetAreaPalette(_DC* dc, const _XLS_AREA_FMT* format, int color, int* err);
  void SetAreaPalette(_DC* dc, const _XLS_FRAME* frame, int color, int* err);
  /// Fill of a point: its data format's area, automatic colour 24 + `SeriesColorIndex`.
  void SetSeriesAreaPalette(_DC* dc, int series, int point, int* err);
  void SetAreaGrayPalette(_DC* dc, const _XLS_AREA_FMT* format, int color, int level, int* err);
  bool NullLine(const _XLS_LINE_FMT* format, bool when_missing) const;
  void DrawFrame(const _XLS_FRAME* frame, bool rounded, bool shadow, int x, int y, int width, int height,
                 int fill_color, int line_color, _DC* dc, int* err);
  /// The primary group's plot-area frame around `plot` (inside the chart frame), unless it is
  /// out of sight; counts a step when drawn.
  void DrawPlotFrame(_DC* dc, const ChartRect& plot, int* step, int* err);
  void DrawHorzLine(_DC* dc, int x, int y, int length, int* err);
  void DrawVertLine(_DC* dc, int x, int y, int length, int* err);
  void DrawText(_DC* dc, int x, int y, int width, const _X_STRING* text, int* err);
  /// Draws `units` in the box with the text format. A box of width or height 0 is a point: the
  /// alignment places the text around it.
  void DrawTextBox(_DC* dc, int x, int y, int width, int height, std::span<const uint16_t> units, int* err);
  /// Width and line height of `units` in the text format.
  void MeasureText(std::span<const uint16_t> units, int* width, int* height, int* err);
  /// The formatter's text (of a value just made) in the box.
  void DrawFormatted(_DC* dc, int x, int y, int width, int height, int* err);
  /// Writes `value` with the text format's number format (a percentage on 100 % charts).
  void FormatValue(double value, bool percent, int* err);
  /// Formats one value for a data-table cell or label into the formatter; answers its width.
  int MakeCellString(_DC* dc, int series, int point, int width, int* err);
  /// A value axis for a group that lacks one; the caller adds it to the group under the lock.
  Ref<_XLS_AXIS> Create_Value_Axis(int* err);
  /// The value axis of `group` with its value range, either made when missing.
  _XLS_AXIS* ValueAxisOf(_XLS_AXIS_GROUP* group, int* err);

  // ---- Layout: title, legend and plot area
  Ref<_X_STRING> Create_TitleString(const _XLS_TEXT* text, int* err);
  void Calc_TitleArea(_DC* dc, int* err);
  void Calc_LegendArea(_DC* dc, int* err);
  void Calc_SafePlotArea(int* err);
  void DrawTitleBox(_DC* dc, int* step, int* err);
  void DrawLegendArea(_DC* dc, int* step, int* err);
  /// The entries of `legend` in the box, as a grid of cells.
  void DrawLegendStr(_DC* dc, const _XLS_LEGEND* legend, int x, int y, int width, int height, int* err);
  /// One entry, centred in its cell: key, then text.
  void DrawLegendItem(_DC* dc, int x, int y, int cell_width, int cell_height, int index, int* err);
  /// Item width and height of the longest legend string with a key `min_key` percent wide at
  /// least (`with_key`), into the context.
  void CalcMacLegendItem(int min_key, bool with_key, int* err);
  /// The legend of the primary group, and the box of a record in chart units.
  _XLS_LEGEND* Legend() const;
  ChartRect ChartBox(int x, int y, int width, int height) const;

  // ---- Value scales
  /// The automatic numbers of `range` for the series of `group`, into the record.
  void ValueRange_Calc(_XLS_VALUERANGE* range, _XLS_AXIS_GROUP* group);
  void CalcMajorUnit(_XLS_VALUERANGE* range);
  void CalcMinorUnit(_XLS_VALUERANGE* range);
  void CalcCrossValue(_XLS_VALUERANGE* range);
  double CheckScaleValue(double unit) const;

  // ---- Data table
  /// Where the cells of the data table lie, in document units.
  struct DataTableGrid {
    ChartRect box;
    int categories = 0, series = 0;
    int key = 0, header = 0;     // key-column width, header-row height
    double column = 0, row = 0;  // cell width and height
    bool reversed = false;       // categories in the reversed axis's order
    int ColumnLeft(int i) const { return box.x + key + ToCoord(column * i); }
    int RowTop(int s) const { return box.y + header + ToCoord(row * s); }
  };
  void DrawDataTable(_DC* dc, int* step, int* err);
  void DrawDatTableBorder(const _XLS_DAT& dat, const DataTableGrid& g, _DC* dc, int* err);
  void DrawDatCategoryTitle(const DataTableGrid& g, _DC* dc, int* err);
  void DrawDatSeriesTitle(const _XLS_DAT& dat, const DataTableGrid& g, _DC* dc, int* err);
  void DrawDatCellValues(const DataTableGrid& g, _DC* dc, int* err);

  /// One stage of `DoDraw`, under the chart's lock.
  _DRAW_Hcy* DrawStage(_DC* dc, int* step, int* err);
  /// The stage after the tables, once the chart area is drawn.
  void Begin(_DC* dc, int* step, int* err);

  ChartDrawContext cx_;
  int stage_ = kTables;
  int next_object_ = 0;
  int clip_id_ = -1;
};

}  // namespace zq
