// The drawer factory: the one place that knows every chart drawer. Kept apart, as it needs
// them all; the chart's drawing nodes come from here.
#include "chart/draw/chart_drawer.h"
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

Owned<_CHART_DRAW_Hcy> _CHART_DRAW_Hcy::New(void*, _MS_VIEWER*, _Xls_Sheet*, _XLS_CHART* chart, int, int, int,
                                            int, int, int* err) {
  *err = ERR_OK;
  if (!chart || !chart->primary_group) return Fail(err, ERR_FAILED, Owned<_CHART_DRAW_Hcy>());
  // The drawers of each chart type are picked here as they are written; a type without one
  // shows the chart's frame.
  return Fail(err, ERR_FAILED, Owned<_CHART_DRAW_Hcy>());
}

}  // namespace zq
