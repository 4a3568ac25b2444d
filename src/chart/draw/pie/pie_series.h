// What every pie drawer asks of its series: which series a chart group draws, the share of a
// point, its explosion and the automatic colour of its slice.
#pragma once

#include "chart/draw/chart_drawer.h"
#include "chart/draw/pie/pie_geometry.h"

namespace zq {

/// The chart's category table (kept in the chart once it is final), also set in the context.
Ref<_CATEGORY_VALUES> PieCategories(void* app, ChartDrawContext& cx, int* err);
/// The plot rectangle of a pie chart: the primary group's own position, else the safe plot
/// area; into the context too. `room` is where exploded slices may go: the chart less a margin,
/// or the plot itself when `plot_only` or the chart is smaller than the margin.
void PiePlotArea(ChartDrawContext& cx, bool plot_only, ChartRect* plot, PieRoom* room);
/// The first series array of chart group `number`; -1 when none.
int PieFirstSeries(const ChartDrawContext& cx, int number);
/// The share of a point (0..1); non-finite values share nothing.
double PieShare(const ChartDrawContext& cx, int s, int point);
/// Explosion of a point (percent, at least 0): its own format, else the series', else the
/// default format of chart group `format` of `axes`. Point -1 asks for the series.
int PieExplosion(const ChartDrawContext& cx, const _XLS_AXIS_GROUP* axes, int format, int s, int point);
/// The palette entry of a slice: the point's when colours vary, else the series'.
int PieColorIndex(const ChartDrawContext& cx, bool vary, int s, int point);
/// The area format of a slice, null when it has none.
const _XLS_AREA_FMT* PieAreaFormat(const ChartDrawContext& cx, int s, int point);
/// Adds the legend key of a pie group: one colour per point when colours vary, else the
/// series' colour. Series -1 (a group without series) takes the chart's first.
void AddPieKey(void* app, ChartDrawContext& cx, bool vary, int s, int* err);

}  // namespace zq
