/*
 * Starts a workbook's layout: it clears the viewer's pages and gives the base job a new root node
 * that fits the view mode. Construct and StartWithPage store the wanted sheet, and DoStart passes
 * it on in page view only.
 */
#include "sheet/layout/align_job.h"

#include "framework/viewer/viewer.h"
#include "sheet/layout/sheet_aligner.h"
#include "sheet/layout/sheet_page.h"
#include "sheet/model/facade.h"

namespace zq {

void _XLS_ALIGN_PROGRESS::Construct(_VIEWER* viewer, int sheet, int* err) {
  _ALIGN_PROGRESS::Construct(viewer, err);
  requested_ = sheet;
  if (!viewer) *err = ERR_BAD_ARGUMENT;
}

void _XLS_ALIGN_PROGRESS::StartWithPage(int sheet) {
  requested_ = sheet;
  Start();
}

void _XLS_ALIGN_PROGRESS::DoStart(int* err) {
  DoEnd();
  Lock hold(mutex_);
  _VIEWER* viewer = Viewer();
  viewer->DeleteAllPages();
  _ALIGN_Hcy* root = nullptr;
  if (_X_Func::ViewMode(viewer) != 0) {
    Owned<_XLS_PAGE_ALIGN_Hcy> node = _XLS_PAGE_ALIGN_Hcy::New(app(), viewer, requested_, err);
    // On failure the old pages are already deleted and SetRoot is not reached.
    if (*err) return;
    root = node.release();
  } else {
    Owned<_XLS_SHEET_ALIGN_Hcy> node = _XLS_SHEET_ALIGN_Hcy::New(app(), viewer, err);
    if (*err) return;
    root = node.release();
  }
  SetRoot(root);
}

Ref<_ALIGN_PROGRESS> NewSheetLayout(void* app, _VIEWER* viewer, int print_sheet, int* err) {
  Ref<_XLS_ALIGN_PROGRESS> job = _XLS_ALIGN_PROGRESS::New(app, viewer, print_sheet, err);
  if (*err) return nullptr;
  return Ref<_ALIGN_PROGRESS>(job.get());
}

}  // namespace zq
