// `_XLS_ALIGN_PROGRESS`: the layout job of a workbook. It turns the sheets into the viewer's
// pages, as printed pages (page view) or one page per visible sheet (sheet view), and on the
// way settles every cell's merged area or text overflow for the drawers. The viewer starts it
// when the reader asks for layout and restarts it (`StartWithPage`) whenever the page setup,
// the view mode or the printed sheet changes; each start rebuilds every page from page 1.
#pragma once

#include "base/platform/mutex.h"
#include "framework/jobs/align_progress.h"

namespace zq {

class _X_WORKBOOK;

class _XLS_ALIGN_PROGRESS final : public _ALIGN_PROGRESS {
 public:
  /// `sheet` -1 lays out every sheet, otherwise that one sheet (hidden or not).
  static Ref<_XLS_ALIGN_PROGRESS> New(void* app, _VIEWER* viewer, int sheet, int* err) {
    return Make<_XLS_ALIGN_PROGRESS>(app, err, viewer, sheet);
  }
  void Construct(_VIEWER* viewer, int sheet, int* err);

  /// Lays out sheet `sheet` (-1 all) from scratch.
  void StartWithPage(int sheet);

  /// Deletes every page and makes the root node for the viewer's view mode.
  void DoStart(int* err) override;

 private:
  int requested_ = -1;
  Mutex mutex_;  // held while the pages and the root are replaced
};

/// The layout job a spreadsheet viewer is given: over every sheet or only `print_sheet` (-1 all).
Ref<_ALIGN_PROGRESS> NewSheetLayout(void* app, _VIEWER* viewer, int print_sheet, int* err);

}  // namespace zq
