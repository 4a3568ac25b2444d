#include "chart/draw3d/view.h"

#include <algorithm>

#include "base/numbers/std_lib.h"
#include "chart/model/format_records.h"

namespace zq {

int View3D::Fold(int degrees) {
  const int b = _StdLib::angle(degrees);
  if (b <= 90) return b / 3;
  if (b <= 180) return 360 - (b - 90) / 3;
  if (b <= 270) return (b - 180) / 3;
  return 360 - (b - 270) / 3;
}

View3D View3D::From(const _XLS_3D* record, bool horizontal) {
  static const _XLS_3D kDefault;
  const _XLS_3D& r = record ? *record : kDefault;
  View3D v;
  v.horizontal = horizontal;
  if (horizontal) {
    // Turned a quarter anticlockwise later, so that bars grow to the right from a base on the
    // left and the depth runs up to the right as it does for columns.
    v.rotation = -10 * FoldSigned(r.elevation);
    v.elevation = -10 * Fold(r.rotation);
  } else if (r.perspective) {
    v.perspective = true;
    v.rotation = 3600 - 10 * r.rotation;
    v.elevation = 10 * r.elevation;
  } else {
    v.rotation = 3600 - 10 * Fold(r.rotation);
    v.elevation = 10 * FoldSigned(r.elevation);
  }
  v.depth_percent = r.depth;
  v.gap_depth = r.gap;
  v.height_percent = std::clamp(r.height, 5, 500);
  v.autoscaling = r.auto_scaling && !v.perspective;
  v.distance = v.perspective ? r.distance : 0;
  return v;
}

}  // namespace zq
