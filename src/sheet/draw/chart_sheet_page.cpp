// A chart sheet's page: its chart drawn into the page's chart box by the chart's own node.
#include "sheet/draw/drawer_common.h"

#include "sheet/model/facade.h"

namespace zq {

using sheet_draw::Clamp;
using sheet_draw::kZoom;

_DRAW_Hcy* _XLS_DRAW_Hcy::DrawChartSheet(int* err) {
  state_ = State::kDone;
  _DRAW_CHART* chart = area_.sheet->ChartAt(0);
  if (!chart || !chart->IsDrawable()) return this;
  const int* box = area_.chart_box;
  Owned<_DRAW_Hcy> node = chart->NewSheetDrawNode(viewer_, box[0], box[1], box[2], box[3], err);
  if (*err && *err != ERR_NO_MEMORY) *err = ERR_OK;  // a chart without a drawer leaves the page blank
  if (*err || !node) {
    state_ = *err ? State::kFailed : State::kDone;
    return this;
  }
  node->SetParent(this);
  return node.release();
}

}  // namespace zq
