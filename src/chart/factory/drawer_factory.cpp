// The drawer factory: the one place that knows every chart drawer. Kept apart, as it needs
// them all; the chart's drawing nodes come from here.
#include "chart/draw/chart_drawer.h"
#include "chart/draw/flat/axis_chart.h"
#include "chart/draw/flat/radar_drawer.h"
#include "chart/draw/flat/scatter_drawer.h"
#include "chart/draw/pie/pie3d_drawer.h"
#include "chart/draw/pie/pie_drawer.h"
#include "chart/draw3d/chart3d_drawer.h"
#include "drawing/viewer/ms_viewer.h"

namespace zq {

namespace {

/// Chart-area outline colours of embedded charts and of chart sheets.
constexpr int kEmbeddedOutline = 0;
constexpr int kSheetOutline = -1;

Owned<_DRAW_Hcy> NewChartNode(_XLS_CHART* chart, _VIEWER* viewer, int x, int y, int w, int h, int outline,
                              int* err) {
  return Owned<_DRAW_Hcy>(_CHART_DRAW_Hcy::New(chart->app(), static_cast<_MS_VIEWER*>(viewer),
                                               chart->HostSheet(), chart, x, y, w, h, outline, err));
}

}  // namespace

Owned<_DRAW_Hcy> _XLS_CHART::NewDrawNode(_VIEWER* viewer, int x, int y, int w, int h, int* err) {
  return NewChartNode(this, viewer, x, y, w, h, kEmbeddedOutline, err);
}

Owned<_DRAW_Hcy> _XLS_CHART::NewSheetDrawNode(_VIEWER* viewer, int x, int y, int w, int h, int* err) {
  return NewChartNode(this, viewer, x, y, w, h, kSheetOutline, err);
}

Owned<_CHART_DRAW_Hcy> _CHART_DRAW_Hcy::New(void* app, _MS_VIEWER* viewer, _Xls_Sheet* sheet,
                                            _XLS_CHART* chart, int x, int y, int width, int height,
                                            int outline, int* err) {
  *err = ERR_OK;
  if (!chart || !chart->primary_group) return Fail(err, ERR_FAILED, Owned<_CHART_DRAW_Hcy>());
  // The first chart group picks the drawer; its index is passed, never selected on the group,
  // whose selection other drawings of the chart share.
  const _XLS_AXIS_GROUP* group = chart->primary_group.get();
  const int type = group->ChartTypeID(0);
  Owned<_CHART_DRAW_Hcy> drawer;
  switch (type) {
    case CHART_TYPE_LINE:
    case CHART_TYPE_BAR:
    case CHART_TYPE_AREA:
      drawer = group->Is3D(0) ? _3D_CHART_DRAW::New(app, type, err) : _2D_CHART_DRAW::New(app, type, err);
      break;
    case CHART_TYPE_SURFACE:  // whether its group is 3D or not
      drawer = _3D_CHART_DRAW::NewSurface(app, err);
      break;
    case CHART_TYPE_PIE:
    case CHART_TYPE_BOPPOP:
      // A 3D bar of pie is drawn as a 3D pie.
      drawer = group->Is3D(0) ? _3D_PIE_DRAW::New(app, err) : _2D_PIE_TYPE_DRAW::New(app, chart, err);
      break;
    case CHART_TYPE_SCATTER:  // flat whatever the group says
      drawer = _2D_SCATTER_DRAW::New(app, err);
      break;
    case CHART_TYPE_RADAR:
    case CHART_TYPE_RADAR_AREA:
      drawer = _2D_RADAR_DRAW::New(app, err);
      break;
    default:
      break;
  }
  if (!drawer) return Fail(err, *err ? *err : ERR_FAILED, Owned<_CHART_DRAW_Hcy>());
  ChartDrawContext& cx = drawer->Context();
  cx.viewer = viewer;
  cx.sheet = sheet;
  cx.chart = chart;
  cx.frame = {x, y, width, height};
  cx.outline_color = outline;
  return drawer;
}

}  // namespace zq
