/*
 * Builds the workbook viewer, the Open XML base first and the sheet layer only if that succeeds,
 * and turns chart parts into shapes.
 */
#include "xlsx/workbook/xlsx_viewer.h"

#include "chart/ooxml/chart_part.h"
#include "sheet/viewer/xls_viewer_impl.h"

namespace zq {

template class XlsViewerBase<_7_VIEWER>;

void _7_X_VIEWER::Construct(int* err) {
  Construct_2007(err);
  if (!*err) SheetConstruct(WorkbookFormat::Xlsx(), err);
}

Ref<_DRAW_BASE> _7_X_VIEWER::NewChartShape(_Rship* chart, int* err) {
  *err = ERR_OK;
  Ref<_CHART_PARSE> parse = _CHART_PARSE::New(app(), this, err);
  if (*err) return nullptr;
  parse->Begin(chart, err);
  if (!*err) parse->ReadAll(err);
  Ref<_DRAW_ITEM> shape = *err ? nullptr : parse->Create_Shape(err);
  // Reached after a failed Begin or ReadAll too, so the parser is closed on every path past its
  // creation.
  parse->Close();
  // Null can therefore come back with ERR_OK.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  return *err ? nullptr : Ref<_DRAW_BASE>(shape.get());
}

}  // namespace zq
