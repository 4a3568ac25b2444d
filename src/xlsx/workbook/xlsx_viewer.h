// `_7_X_VIEWER`: the viewer of Office Open XML workbooks. The workbook, layout, drawing and the
// host's requests are those of the binary workbooks' viewer; what differs is the workbook's
// format (units of widths and fonts, default column width, print options).
#pragma once

#include "sheet/viewer/xls_viewer.h"

namespace zq {

class _7_X_VIEWER final : public _XLS_VIEWER {
 public:
  static Ref<_7_X_VIEWER> New(void* app, int* err) { return Make<_7_X_VIEWER>(app, err); }
  void Construct(int* err) { _XLS_VIEWER::Construct(WorkbookFormat::Xlsx(), err); }

  int ViewerType() override { return VIEWER_TYPE_XLSX; }
};

}  // namespace zq
