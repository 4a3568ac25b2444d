#include "word/viewer/word_viewer.h"

#include "word/pages/flow_lines.h"

namespace zq {

void _W_VIEWER::WordConstruct(_W_SOURCE* source, int* err) {
  MSConstruct(err);
  if (*err) return;
  document_ = _W_DOCUMENT::New(app(), source, err);
  if (*err) return;
  measure_.Bind(this, document_.get(), err);
}

void _W_VIEWER::destruct() {
  // The job reports to the viewer as it ends, so it goes while the viewer is whole.
  if (align_job_) align_job_->Stop();
  align_job_.reset();
  _MS_VIEWER::destruct();
  DeleteAllPages();  // pages name paragraphs of the document
  measure_.Unbind();
  document_.reset();
}

void _W_VIEWER::AlignStart(int* err) {
  *err = ERR_OK;
  if (align_job_) return;
  align_job_ = _W_ALIGN_PROGRESS::New(app(), this, document_.get(), this, err);
  if (*err) {
    align_job_.reset();
    return;
  }
  align_job_->Start();
}

void _W_VIEWER::DoProgress(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  if (IsLowMemory()) {
    align_job_->Stop();
    SetAlignFinish(true);
    return;
  }
  if (!align_job_->IsDoing()) {
    SetAlignFinish(true);
    return;
  }
  align_job_->Progress(err);
  if (align_job_->IsDone() || align_job_->IsStop()) {
    SetAlignFinish(true);
    if (!first_finish_done_) {
      first_finish_done_ = true;
      CalcCurPageSize();
      DrawProgressStart(nullptr);
    }
  }
}

void _W_VIEWER::StopAligning(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  align_job_->Stop();
  SetAlignFinish(true);
}

bool _W_VIEWER::IsAligning() { return align_job_ && align_job_->IsDoing(); }

void _W_VIEWER::SetAlignFinish(bool done) {
  if (done) align_finished_ = true;
  if (align_finished_ && !IsAlignDone()) SetAlignDone();
}

Owned<WLineBuilder> _W_VIEWER::NewLineBuilder(int* err) {
  if (line_maker_) return line_maker_->NewLineBuilder(err);
  return WFlowLines::New(app(), document_.get(), &measure_, err);
}

bool _W_VIEWER::IsDrawablePage() {
  const int pages = PageCount();
  return pages >= 2 || (pages == 1 && IsAlignDone());
}

void _W_VIEWER::SetDefaultTab(int width) {
  default_tab_ = width < kMinTab ? kMinTab : width;
  measure_.default_tab = default_tab_;
}

}  // namespace zq
