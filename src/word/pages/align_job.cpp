#include "word/pages/align_job.h"

#include "framework/viewer/viewer.h"
#include "word/pages/section_layout.h"

namespace zq {

void _W_ALIGN_PROGRESS::Construct(_VIEWER* viewer, _W_DOCUMENT* document, WLineBuilderMaker* maker,
                                  int* err) {
  _ALIGN_PROGRESS::Construct(viewer, err);
  document_ = document;
  maker_ = maker;
  if (!viewer || !document || !maker) *err = ERR_BAD_ARGUMENT;
}

void _W_ALIGN_PROGRESS::DoStart(int* err) {
  DoEnd();
  Lock hold(Viewer()->LayoutMutex());
  if (const _W_SEC_SHEET* first = document_->SectionAt(0)) {
    if (first->SecStyle()) Viewer()->right_to_left.store(first->SecStyle()->fBiDi != 0);
  }
  // Pages are laid out for print view only; the continuous view draws bands made elsewhere.
  if (!Viewer()->IsPrintView()) return Fail(err, ERR_FAILED);
  Owned<_W_Sec_Align> root = _W_Sec_Align::New(app(), Viewer(), document_, maker_, err);
  if (*err) return;
  root_ = root.release();
  SetRoot(root_);
}

void _W_ALIGN_PROGRESS::DoProgress(int* err) {
  if (!Viewer()) return _ALIGN_PROGRESS::DoProgress(err);
  {
    Lock hold(Viewer()->LayoutMutex());
    _ALIGN_PROGRESS::DoProgress(err);
  }
  // The host hears of new pages outside the lock, so that it may draw from the callback. The
  // page being filled is not counted until the next one begins or layout ends.
  if (CurrentNode()) Viewer()->cbPagecount(Viewer()->PageCount() - 1);
}

void _W_ALIGN_PROGRESS::DoEnd() {
  if (Viewer()) Viewer()->cbPagecount(Viewer()->PageCount());
  // The base frees the tree, the root with it.
  root_ = nullptr;
  _ALIGN_PROGRESS::DoEnd();
}

}  // namespace zq
