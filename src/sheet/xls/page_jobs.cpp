/*
 * Adapts the sheet page, layout and drawing classes to the plain function pointers that a workbook
 * viewer calls. The two creating functions hand their jobs back under the base types, and a layout
 * job comes back through RestartLayout to be started again.
 */
#include "sheet/xls/page_jobs.h"

#include "sheet/draw/sheet_drawer.h"
#include "sheet/layout/align_job.h"
#include "sheet/layout/sheet_page.h"

namespace zq {

namespace {

Ref<_ALIGN_PROGRESS> MakeLayout(void* app, _VIEWER* viewer, int print_sheet, int* err) {
  Ref<_XLS_ALIGN_PROGRESS> job = _XLS_ALIGN_PROGRESS::New(app, viewer, print_sheet, err);
  return Ref<_ALIGN_PROGRESS>(job.get());
}

// A null job is accepted and leaves the status at ERR_OK.
void RestartLayout(_ALIGN_PROGRESS* job, int print_sheet, int* err) {
  *err = ERR_OK;
  // Every layout job of a workbook viewer is made by `MakeLayout`.
  if (job) static_cast<_XLS_ALIGN_PROGRESS*>(job)->StartWithPage(print_sheet);
}

Ref<_DRAW_PROGRESS> MakeDrawing(void* app, _DC* dc, _VIEWER* viewer, int* err) {
  Ref<_XLS_DRAW_PROGRESS> job = _XLS_DRAW_PROGRESS::New(app, dc, viewer, err);
  return Ref<_DRAW_PROGRESS>(job.get());
}

// A negative page means the viewer's current one. The outputs count only when the result is true:
// a page whose sheet is not in the workbook still fills them, but with a negative sheet index.
bool PageCells(_VIEWER* viewer, int page, int* sheet, CellRange* cells) {
  if (!viewer) return false;
  const _XLS_PAGE* p = _XLS_PAGE::Of(viewer->GetPage(page < 0 ? viewer->CurrentPage() : page));
  _X_WORKBOOK* book = viewer->Workbook();
  if (!p || !book || !p->Sheet()) return false;
  *sheet = book->SheetIndex(p->Sheet());
  cells->first_row = p->first_row;
  cells->last_row = p->last_row;
  cells->first_col = p->first_col;
  cells->last_col = p->last_col;
  return *sheet >= 0;
}

}  // namespace

SheetJobMakers XlsPageJobMakers() {
  SheetJobMakers makers;
  makers.layout = &MakeLayout;
  makers.restart = &RestartLayout;
  makers.drawing = &MakeDrawing;
  makers.page_cells = &PageCells;
  return makers;
}

}  // namespace zq
