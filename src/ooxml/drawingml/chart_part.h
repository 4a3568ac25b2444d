// Charts of Open XML packages are read by the chart family, which builds on this foundation: it
// installs a reader of chart parts here at start-up. The drawing readers of the formats call it for
// each chart frame; without a reader, a chart frame shows nothing.
#pragma once

#include "drawing/model/draw_object.h"
#include "ooxml/package/zip_archive.h"
#include "ooxml/viewer/ooxml_viewer.h"

namespace zq {

struct OoxmlChartHooks {
  /// The chart of chart part `part`, read whole (the part's own relationships are its business;
  /// `viewer` gives the theme and the package's pictures). Null when the part makes no chart; a
  /// status other than ERR_NO_MEMORY drops this chart only.
  Ref<_DRAW_CHART> (*read_chart)(void* app, _7_VIEWER* viewer, _ZIP_Stream* part, int* err) = nullptr;
};

/// Set once at start-up, before any package is read.
void SetOoxmlChartHooks(const OoxmlChartHooks& hooks);
const OoxmlChartHooks& CurrentOoxmlChartHooks();

}  // namespace zq
