#include "framework/jobs/slice_clock.h"
#include "framework/reader/doc_reader.h"
#include "pdf/view/pdf_viewer.h"

namespace zq {
namespace {

/// Measures one page per step and adds it to the viewer. The count is asked once: the engine
/// answers it from the page tree.
class _PDF_PageAligner final : public _ALIGN_Hcy {
 public:
  /// A step yields to a waiting drawing or host call, or after this long.
  static constexpr uint32_t kStepMillis = 20;

  void Construct(_PDF_VIEWER* viewer, int* err) {
    viewer_ = viewer;
    *err = ERR_OK;
  }

  _ALIGN_Hcy* DoAlign(int* counter, int* err) override {
    *err = ERR_OK;
    _pdfInternal* engine = viewer_->Engine();
    if (!engine) return Fail(err, ERR_FAILED, this);
    if (count_ < 0) {
      count_ = engine->PageCount(err);
      if (*err) return this;
    }
    if (next_ >= count_) {
      _ALIGN_Hcy* parent = Parent();
      Release(this);
      return parent;
    }
    // A step is timed from the call that begins it, so a last page that ends a step costs no
    // look at the clock; nor does the step of page 1, which ends with it whatever the time.
    if (!timing_ && next_ > 0) {
      step_.Start();
      timing_ = true;
    }
    Owned<_PDF_VIEW_PAGE> page = Make<_PDF_VIEW_PAGE>(viewer_->app(), err);
    if (*err) return this;
    engine->MeasurePage(next_, &page->width, &page->height, err);
    if (*err) return this;
    page->page_number = next_ + 1;
    page->engine_index = next_;
    viewer_->AddPage(std::move(page), err);
    if (*err) return this;
    ++next_;
    viewer_->SetLoadedPage(next_);
    // Each page holds the engine for a moment; let a waiting drawing in between. Page 1 ends the
    // step, so that the slice can report it.
    _DOC_READER* reader = viewer_->DocReader();
    if (next_ == 1 || (reader && reader->DocLock().HasWaiters()) || step_.Over(kStepMillis)) {
      *counter = _ALIGN_PROGRESS::kWorkPerCall + 1;
      timing_ = false;
    }
    return this;
  }

 private:
  _PDF_VIEWER* viewer_ = nullptr;
  int count_ = -1;
  int next_ = 0;
  SliceTimer step_;
  bool timing_ = false;  // a step has begun
};

}  // namespace

void _PDF_ALIGN_PROGRESS::Construct(_PDF_VIEWER* viewer, int* err) {
  pdf_viewer_ = viewer;
  _ALIGN_PROGRESS::Construct(viewer, err);
}

void _PDF_ALIGN_PROGRESS::DoStart(int* err) {
  DoEnd();
  Owned<_PDF_PageAligner> root = Make<_PDF_PageAligner>(app(), err, pdf_viewer_);
  if (*err) return;
  SetRoot(root.release());
}

}  // namespace zq
