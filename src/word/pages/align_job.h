// `_W_ALIGN_PROGRESS`: the layout job of a Word document. The viewer starts it once and steps it
// in the loading thread's slices, under the document lock, so drawing never sees a page half
// changed. Its tree has one root, the section layout.
#pragma once

#include "framework/jobs/align_progress.h"
#include "word/model/document.h"
#include "word/pages/line_frame.h"

namespace zq {

class _W_Sec_Align;

class _W_ALIGN_PROGRESS final : public _ALIGN_PROGRESS {
 public:
  /// The job lays out `document` into `viewer`'s pages with builders from `maker` (all borrowed).
  static Ref<_W_ALIGN_PROGRESS> New(void* app, _VIEWER* viewer, _W_DOCUMENT* document,
                                    WLineBuilderMaker* maker, int* err) {
    return Make<_W_ALIGN_PROGRESS>(app, err, viewer, document, maker);
  }
  void Construct(_VIEWER* viewer, _W_DOCUMENT* document, WLineBuilderMaker* maker, int* err);

  /// Drops an older tree and makes the section layout the root; ERR_FAILED outside print view.
  void DoStart(int* err) override;
  /// One layout step, under the document lock that drawing steps take too.
  void DoProgress(int* err) override;
  /// Reports the final page count, then frees what is left of the tree.
  void DoEnd() override;

  /// The root while layout runs; null once it has ended.
  _W_Sec_Align* Root() const { return root_; }

 private:
  _W_DOCUMENT* document_ = nullptr;
  WLineBuilderMaker* maker_ = nullptr;
  _W_Sec_Align* root_ = nullptr;  // owned through the tree
};

}  // namespace zq
