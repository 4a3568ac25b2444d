// The factory of the 3D drawers, kept apart as it needs them all.
#include "chart/draw3d/column_drawer.h"
#include "chart/draw3d/ribbon_drawers.h"
#include "chart/draw3d/surface_drawer.h"

namespace zq {

Owned<_CHART_DRAW_Hcy> _3D_CHART_DRAW::New(void* app, int id, int* err) {
  switch (id) {
    case CHART_TYPE_BAR:
      return _3D_BAR_DRAW::New(app, err);
    case CHART_TYPE_AREA:
      return _3D_AREA_DRAW::New(app, err);
    case CHART_TYPE_LINE:
      return _3D_LINE_DRAW::New(app, err);
    default:
      return Fail(err, ERR_FAILED, Owned<_CHART_DRAW_Hcy>());
  }
}

Owned<_CHART_DRAW_Hcy> _3D_CHART_DRAW::NewSurface(void* app, int* err) {
  return _3D_SURFACE_DRAW::New(app, err);
}

}  // namespace zq
