#include "word/viewer/word_viewer.h"

#include <algorithm>

#include "word/draw/drawers.h"
#include "word/pages/block_layout.h"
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

void _W_VIEWER::CreatDrawer(_DC* dc, int* err) {
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  Ref<_W_DRAW_PROGRESS> job = _W_DRAW_PROGRESS::New(app(), dc, this, err);
  if (*err) return;
  SetViewDrawJob(job.get());
}

Ref<_DRAW_PROGRESS> _W_VIEWER::Create_DrawProgress(int* err) {
  return _W_DRAW_PROGRESS::New(app(), nullptr, this, err);
}

void _W_VIEWER::CreateFindProgress(int* err) {
  Ref<_W_FIND_PROGRESS> job = _W_FIND_PROGRESS::New(app(), document_.get(), this, err);
  if (*err) return;
  SetFindJob(job.get());
}

bool _W_VIEWER::SupportFindFlag(int flag) {
  constexpr int kKnown = FIND_FLAG_UP | FIND_FLAG_DOWN | FIND_FLAG_WHOLE_WORD | FIND_FLAG_MATCH_CASE |
                         FIND_FLAG_MATCH_WIDTH | FIND_FLAG_WILDCARD;
  return (flag & ~kKnown) == 0;
}

void _W_VIEWER::CleanFindBlock() {
  if (find_page_ < 0) return;
  find_page_ = -1;
  for (int& v : find_box_) v = -1;
  DrawProgressStart(nullptr);
}

_W_TEXT_PARA* _W_VIEWER::StartPara(bool backward) {
  const auto* page = static_cast<const _W_PAGE*>(GetPage(CurrentPage()));
  const _PAGE_COLUMN* column = page ? (backward ? page->LastColumn() : page->FirstColumn()) : nullptr;
  _W_BASE_PARA* para = column ? (backward ? column->lastPara.get() : column->firstPara.get()) : nullptr;
  return para && para->IsTextPara() ? static_cast<_W_TEXT_PARA*>(para) : nullptr;
}

void _W_VIEWER::OnMatch(const WFindMatch& match) {
  // The page whose column holds the paragraph, and the paragraph's top in that column.
  for (int n = 1; n <= PageCount(); ++n) {
    const auto* page = static_cast<const _W_PAGE*>(GetPage(n));
    const WColumnList& columns = page->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
      const _PAGE_COLUMN* column = columns.At(i);
      if (!column->IsColumn() || !column->HasPara(match.para)) continue;
      int top = column->y - std::max(0, column->firstY);
      for (const _W_BASE_PARA* p = column->firstPara.get(); p && p != match.para; p = p->Next())
        top += WLaidOutHeight(p);
      if (match.y1 + top < column->y) continue;  // the part of the paragraph on an earlier page
      find_page_ = n;
      find_box_[0] = column->x + static_cast<int>(match.x1);
      find_box_[1] = top + match.y1;
      find_box_[2] = column->x + static_cast<int>(match.x2);
      find_box_[3] = top + match.y2;
      if (match.y1 + top < column->y + column->height || n == PageCount()) {
        SetCurPageIndex(n);
        return;
      }
    }
  }
}

void _W_VIEWER::SetDefaultTab(int width) {
  default_tab_ = width < kMinTab ? kMinTab : width;
  measure_.default_tab = default_tab_;
}

}  // namespace zq
