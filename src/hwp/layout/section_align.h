// The layout job of an HWP document: walks the sections as reading links them, fills columns
// and pages with the paragraphs' lines, tables and objects, gives each page its header, footer
// and page number, and hands finished pages to the viewer. It waits ("continue") wherever the
// model has not been read yet, and ends once reading has ended and everything is placed.
#pragma once

#include "framework/jobs/align_progress.h"
#include "hwp/layout/objects.h"
#include "hwp/model/doc_info.h"
#include "hwp/model/sections.h"

namespace zq {

class _HWP_ALIGN_PROGRESS final : public _ALIGN_PROGRESS {
 public:
  /// `pictures` (may be null) is asked for the pictures of the objects placed.
  static Ref<_HWP_ALIGN_PROGRESS> New(void* app, _VIEWER* viewer, _HWP_BODY* body, const _HWP_DocInfo* info,
                                      HwpPictureSource* pictures, int* err) {
    return Make<_HWP_ALIGN_PROGRESS>(app, err, viewer, body, info, pictures);
  }
  void Construct(_VIEWER* viewer, _HWP_BODY* body, const _HWP_DocInfo* info, HwpPictureSource* pictures,
                 int* err);

  void DoStart(int* err) override;
  /// Reports the final page count.
  void DoEnd() override;

 private:
  Ref<_HWP_BODY> body_;
  const _HWP_DocInfo* info_ = nullptr;    // the reader's, which outlives the viewer and its jobs
  HwpPictureSource* pictures_ = nullptr;  // the reader
};

}  // namespace zq
