// The drawing job of an HWP page: the page's paper and border, the objects behind the text,
// tables, lines of text, the objects in front and the page number, in that order.
#pragma once

#include "framework/jobs/draw_progress.h"
#include "hwp/draw/para_drawer.h"
#include "hwp/model/doc_info.h"

namespace zq {

class _VIEWER;

class _HWP_DRAW_PROGRESS final : public _DRAW_PROGRESS {
 public:
  /// `info` is the reader's tables, which outlive the viewer's jobs; `mark` is the viewer's
  /// search match, taken at the start of each drawing (null: none).
  static Ref<_HWP_DRAW_PROGRESS> New(void* app, _DC* dc, _VIEWER* viewer, const _HWP_DocInfo* info,
                                     const HwpFindMark* mark, int* err) {
    return Make<_HWP_DRAW_PROGRESS>(app, err, dc, viewer, info, mark);
  }
  void Construct(_DC* dc, _VIEWER* viewer, const _HWP_DocInfo* info, const HwpFindMark* mark, int* err);
  void DoStart(int* err) override;

 private:
  const _HWP_DocInfo* info_ = nullptr;
  const HwpFindMark* mark_ = nullptr;
};

}  // namespace zq
