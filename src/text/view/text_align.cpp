/*
 * Runs the layout of the whole text as a job in short time slices. `DoStart` clears the old pages
 * and sets a root node, whose flow is stepped by `DoAlign` until it ends, has to wait or uses up
 * its slice. The node is also the flow's host: finished pages, growth and the placed target go
 * straight on to the viewer.
 */
#include "framework/jobs/slice_clock.h"
#include "text/view/text_jobs.h"
#include "text/view/text_viewer.h"

namespace zq {

namespace {

// A layout slice ends after this much processor time; the clock is read every few dozen lines.
constexpr uint32_t kLayoutSliceMillis = 5;
constexpr int kLinesBetweenClockReads = 32;

/// The root of a text layout: one flow, driven in slices, reporting to the viewer.
class TextAlignNode final : public _ALIGN_Hcy, private TextFlowHost {
 public:
  void Construct(_TEXT_VIEWER* viewer, _TEXT_STRING* target_run, int target_offset, int* err) {
    viewer_ = viewer;
    TextFlowConfig config;
    viewer_->LayoutConfig(&config, err);
    if (*err) return;
    const TextFlowKind kind =
        viewer_->ViewMode() == TEXT_VIEW_PAGE ? TextFlowKind::kPages : TextFlowKind::kReflow;
    flow_ = TextFlow::New(app(), kind, config, viewer_->FirstRun(), target_run, target_offset, err);
  }

  // Returning `this` with ERR_CONTINUE keeps the node as the one to go on with; its flow holds the
  // progress between calls.
  _ALIGN_Hcy* DoAlign(int* counter, int* err) override {
    *err = ERR_OK;
    SliceTimer slice;
    slice.Start();
    for (;;) {
      const TextFlowStep step = flow_->Step(*this, kLinesBetweenClockReads, err);
      if (*err) return this;
      if (step == TextFlowStep::kEnded) {
        // The parent is read first, since the node may be gone after the release.
        _ALIGN_Hcy* parent = Parent();
        Release(this);
        return parent;
      }
      // A waiting flow leaves `*counter` alone; only a used-up slice sets it to `kWorkPerCall`.
      if (step == TextFlowStep::kWaiting) return Fail(err, ERR_CONTINUE, this);
      if (slice.Over(kLayoutSliceMillis)) {
        *counter = _ALIGN_PROGRESS::kWorkPerCall;
        return Fail(err, ERR_CONTINUE, this);
      }
    }
  }

 private:
  bool TextComplete() const override { return (viewer_->DocFlags() & DOC_FLAG_DRAWABLE) != 0; }
  void MeasureRun(_TEXT_STRING* run, int* err) override { viewer_->MeasureRun(run, err); }
  void TakePage(Owned<TextPageLines> page, int* err) override {
    viewer_->TakeLaidOutPage(std::move(page), err);
  }
  void PageGrown(TextPageLines* page, int joined_above) override {
    viewer_->ReflowPageGrown(page, joined_above);
  }
  void TargetPlaced(TextPageLines*, int left, int top, int right, int bottom) override {
    viewer_->TargetPlaced(left, top, right, bottom);
  }

  _TEXT_VIEWER* viewer_ = nullptr;
  Owned<TextFlow> flow_;
};

}  // namespace

void _TEXT_ALIGN_PROGRESS::Construct(_TEXT_VIEWER* viewer, _TEXT_STRING* target_run, int target_offset,
                                     int* err) {
  _ALIGN_PROGRESS::Construct(viewer, err);
  text_viewer_ = viewer;
  if (target_run) {
    target_run_ = target_run;
    target_offset_ = target_offset;
  }
}

void _TEXT_ALIGN_PROGRESS::DoStart(int* err) {
  // A start may follow an earlier run, so that one is ended and its pages deleted before the flow
  // begins again at the first run.
  DoEnd();
  text_viewer_->DeleteAllPages();
  if (!text_viewer_->FirstRun()) return Fail(err, ERR_FAILED);
  Owned<TextAlignNode> root = Make<TextAlignNode>(app(), err, text_viewer_, target_run_, target_offset_);
  if (*err) return;
  SetRoot(root.release());
}

void _TEXT_ALIGN_PROGRESS::DoEnd() {
  // After `Forget` the viewer is null and no count is reported.
  if (text_viewer_) text_viewer_->cbPagecount(text_viewer_->PageCount());
  _ALIGN_PROGRESS::DoEnd();
}

}  // namespace zq
