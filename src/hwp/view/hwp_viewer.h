// The viewer of HWP documents: drives the layout job over the reader's model, makes the drawing
// jobs of its pages and answers the framework's questions about them.
#pragma once

#include "drawing/viewer/ms_viewer.h"
#include "hwp/draw/para_drawer.h"
#include "hwp/layout/section_align.h"
#include "hwp/layout/units.h"
#include "hwp/model/doc_info.h"
#include "hwp/model/sections.h"
#include "hwp/view/hwp_find.h"

namespace zq {

class _HWP_VIEWER final : public _MS_VIEWER {
 public:
  static Ref<_HWP_VIEWER> New(void* app, int* err) { return Make<_HWP_VIEWER>(app, err); }
  void Construct(int* err) { MSConstruct(err); }
  void destruct() override;

  /// The model to lay out and draw: the reader's body and tables, which outlive the viewer's
  /// jobs (the reader releases the viewer before its tables).
  void Attach(_HWP_BODY* body, const _HWP_DocInfo* info, HwpPictureSource* pictures) {
    body_ = Ref<_HWP_BODY>(body);
    info_ = info;
    pictures_ = pictures;
  }
  _HWP_BODY* Body() const { return body_.get(); }
  const _HWP_DocInfo* Info() const { return info_; }

  static int32_t HUnitToViewunit(int32_t value) { return zq::HUnitToViewunit(value); }

  // ---- _VIEWER
  int ViewerType() override { return VIEWER_TYPE_HWP; }
  /// Page drawings read the laid-out pages and keep their cursors and find mark in the job.
  bool DrawsFinishedPagesAtOnce() const override { return true; }
  void DoProgress(int* err) override;
  void AlignStart(int* err) override;
  void StopAligning(int* err) override;
  bool IsAligning() override { return align_job_ && align_job_->IsDoing(); }
  void CreatDrawer(_DC* dc, int* err) override;
  Ref<_DRAW_PROGRESS> Create_DrawProgress(int* err) override;
  int DocPixeltoViewerPixel(int value) override { return value / kHwpUnitsPerDocUnit; }
  int CapturePageFirstLine(int page, uint16_t* buffer, int capacity, int* err) override;
  void CreateFindProgress(int* err) override;
  bool SupportFindFlag(int flag) override;
  void CleanFindBlock() override;
  /// The framework keeps the policies of types 0-7; the two vertical manners of HWP text (8 turns
  /// characters below U+0080 sideways, 9 keeps every character upright) are kept here.
  _CHAR_WIDTH_ALGORISM* QueryCharWidthAlgorism(int type, int* err) override;

  /// The last match, which the page drawers highlight; empty when there is none.
  const HwpFindBlock& FindBlock() const { return find_block_; }
  /// Keeps a match and shows its page.
  void SetFindBlock(const HwpFindBlock& block);

 private:
  void AlignProgress(int* err);
  void ReleaseAlignJob();

  Ref<_HWP_BODY> body_;
  const _HWP_DocInfo* info_ = nullptr;
  HwpPictureSource* pictures_ = nullptr;
  Ref<_HWP_ALIGN_PROGRESS> align_job_;
  bool first_layout_done_ = false;
  HwpFindBlock find_block_;
  HwpFindMark find_mark_;                             // what the page drawings highlight
  Mutex vertical_policy_mutex_;                       // layout and drawers on several threads ask at once
  Owned<_CHAR_WIDTH_ALGORISM> vertical_policies_[2];  // types 8 and 9, made on first request
};

}  // namespace zq
