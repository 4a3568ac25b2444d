// `_7_X_VIEWER`: the viewer of Office Open XML workbooks. The workbook, layout, drawing and the
// host's requests are those of the binary workbooks' viewer, on the Open XML viewer base, which
// adds the package's pictures, the relationships of the part being read and the theme. What
// differs is the workbook's format (units of widths and fonts, default column width, print
// options) and the colours of the theme.
#pragma once

#include "ooxml/viewer/ooxml_viewer.h"
#include "sheet/viewer/xls_viewer.h"

namespace zq {

class _7_X_VIEWER final : public XlsViewerBase<_7_VIEWER> {
 public:
  static Ref<_7_X_VIEWER> New(void* app, int* err) { return Make<_7_X_VIEWER>(app, err); }
  void Construct(int* err);

  int ViewerType() override { return VIEWER_TYPE_XLSX; }
  /// The chart of a chart part, read whole by the chart family, in its frame; null when the
  /// part makes no drawable chart (a damaged chart costs its frame only).
  Ref<_DRAW_BASE> NewChartShape(_Rship* chart, int* err) override;
};

}  // namespace zq
