#include "xlsx/workbook/xlsx_viewer.h"

#include "sheet/viewer/xls_viewer_impl.h"

namespace zq {

template class XlsViewerBase<_7_VIEWER>;

void _7_X_VIEWER::Construct(int* err) {
  Construct_2007(err);
  if (!*err) SheetConstruct(WorkbookFormat::Xlsx(), err);
}

}  // namespace zq
