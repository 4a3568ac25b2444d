/*
 * Runs the jobs of a PDF document: layout, search and drawing. DoProgress gives layout its step
 * first and goes on to search and drawing only when that step left no error. The engine is
 * borrowed, so the jobs that use it are let go when it is taken away. Search and drawing share the
 * highlight under find_mutex_, and new drawings are started only after that mutex is released.
 */
#include "pdf/view/pdf_viewer.h"

#include <algorithm>

#include "framework/reader/doc_reader.h"
#include "framework/viewer/loading_turn.h"
#include "pdf/view/pdf_find_job.h"

namespace zq {

void _PDF_VIEWER::destruct() {
  // The layout job holds a plain pointer to this viewer and reaches the engine through it, so it
  // goes before both.
  ReleaseAlignJob();
  find_block_ = nullptr;
  _VIEWER::destruct();
  engine_ = nullptr;
}

void _PDF_VIEWER::SetEngine(_pdfInternal* engine) {
  engine_ = engine;
  if (!engine) {
    // The reader is going: no job may reach the engine any more.
    ReleaseAlignJob();
    int ignored = ERR_OK;
    EventFindClose(&ignored);
    SetViewDrawJob(nullptr);
  }
}

void _PDF_VIEWER::SetFontPath(const char* paths, int* err) {
  *err = ERR_OK;
  font_paths_.SetApp(app());
  font_paths_.Clear();
  for (const char* at = paths; at && *at && !*err; ++at) font_paths_.Add(*at, err);
  // A null or empty list gets no terminator, so the array stays empty and FontPathList() answers
  // null.
  if (!*err && !font_paths_.Empty()) font_paths_.Add('\0', err);
}

// ---- Layout --------------------------------------------------------------------------------------

void _PDF_VIEWER::AlignStart(int* err) {
  *err = ERR_OK;
  if (align_job_) return;
  align_job_ = _PDF_ALIGN_PROGRESS::New(app(), this, err);
  if (*err) return;
  align_job_->Start();
}

void _PDF_VIEWER::ReleaseAlignJob() {
  if (!align_job_) return;
  align_job_->Stop();
  align_job_.reset();
}

void _PDF_VIEWER::StopAligning(int* err) {
  *err = ERR_OK;
  // While the job reports that it is on progress, nothing is changed and the caller gets ERR_BUSY.
  if (align_job_ && align_job_->IsOnProgress()) return Fail(err, ERR_BUSY);
  ReleaseAlignJob();
  if (!IsAlignDone()) SetAlignDone();
}

void _PDF_VIEWER::AlignProgress(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  // Low memory ends layout early without an error; the pages measured so far stay usable.
  if (IsLowMemory()) {
    ReleaseAlignJob();
    SetAlignDone();
    return;
  }
  align_job_->Progress(err);
  if (align_job_->IsDoing()) return;
  // Whatever ended the job, well or not, ends layout: the pages made so far stay.
  const bool failed = align_job_->IsFail();
  ReleaseAlignJob();
  SetAlignDone();
  if (failed) {
    if (*err == ERR_OK) *err = ERR_FAILED;
    if (DocReader()) DocReader()->StopReading();
  }
  // Reached after a failure too, so that the pages already made are shown. The flag lets this
  // happen once per viewer.
  if (!layout_reported_) {
    layout_reported_ = true;
    CalcCurPageSize();
    DrawProgressStart(nullptr);
  }
}

void _PDF_VIEWER::SetLoadedPage(int page) {
  // A lower report does not take the figure back, and it is capped at the pages held: with 10
  // pages and 7 loaded, a report of 5 keeps 7 and one of 12 gives 10.
  const int loaded = std::min(std::max(loaded_pages_.load(), page), PageCount());
  loaded_pages_.store(loaded);
  SetTotalPageFigure(loaded);
  cbPagecount(loaded);
}

void _PDF_VIEWER::DoProgress(int* err) {
  AlignProgress(err);
  if (*err) return;
  FindThenDraw(this, err);
}

// ---- Drawing -------------------------------------------------------------------------------------

void _PDF_VIEWER::CreatDrawer(_DC* dc, int* err) {
  Ref<_PDF_DRAW_PROGRESS> job = _PDF_DRAW_PROGRESS::New(app(), this, dc, err);
  if (*err) return;
  SetViewDrawJob(job.get());
}

Ref<_DRAW_PROGRESS> _PDF_VIEWER::Create_DrawProgress(int* err) {
  if (!engine_) return Fail(err, ERR_FAILED, Ref<_DRAW_PROGRESS>());
  return _PDF_DRAW_PROGRESS::New(app(), this, nullptr, err);
}

int _PDF_VIEWER::LowMemory(unsigned int counter, int bytes) {
  // The engine is asked first, with a negative size taken as 0; the base viewer gets its turn only
  // when the engine answers false.
  if (engine_ && engine_->LowMemory(static_cast<uint32_t>(bytes < 0 ? 0 : bytes))) return 1;
  return _VIEWER::LowMemory(counter, bytes);
}

int _PDF_VIEWER::CapturePageFirstLine(int page, uint16_t* buffer, int capacity, int* err) {
  *err = ERR_OK;
  const auto* style = static_cast<const _PDF_VIEW_PAGE*>(GetPage(page));
  if (!style || !engine_ || page < 1) return Fail(err, ERR_BAD_ARGUMENT, 0);
  return engine_->CaptureFirstLine(style->engine_index, buffer, capacity, err);
}

// ---- Search --------------------------------------------------------------------------------------

void _PDF_VIEWER::CreateFindProgress(int* err) {
  Ref<_PDF_FIND_PROGRESS> job = _PDF_FIND_PROGRESS::New(app(), this, err);
  if (*err) return;
  SetFindJob(job.get());
}

bool _PDF_VIEWER::SupportFindFlag(int flag) {
  return flag == FIND_FLAG_WHOLE_WORD || flag == FIND_FLAG_MATCH_CASE || flag == FIND_FLAG_MATCH_WIDTH ||
         flag == FIND_FLAG_WILDCARD;
}

void _PDF_VIEWER::SetFindBlock(const PdfPageText& text, const PdfTextPosition& start,
                               const PdfTextPosition& end, int* err) {
  bool found = false;
  FindRect shown;
  {
    Lock hold(find_mutex_);
    if (!find_block_) {
      find_block_ = Make<_PDF_FINDER_BLOCK>(app(), err);
      if (*err) return;
    }
    find_block_->SetBlock(start.page, text, start.index, end.index, err);
    if (*err) return;
    // A block left without a page has nothing to show, so the view is neither moved nor drawn
    // again.
    found = find_block_->page >= 1;
    if (found) CalcFindBlock();
    shown = find_rect_;
  }
  if (!found) return;
  // The view moves with the find mutex let go: a drawing may take it meanwhile.
  SetCurPageIndex(find_page_);
  if (shown.left >= 0) ScrollToShow(shown.left, shown.top, shown.right, shown.bottom, kFindMargin);
  DrawProgressStart(nullptr);
}

// The caller holds find_mutex_. The block's box is relative to its page, so the page's corner is
// added: a match at 20, 30 on a page at 10, 1000 starts at 30, 1030 in the view.
void _PDF_VIEWER::CalcFindBlock() {
  find_page_ = find_block_->page;
  const _PAGE_STYLE* page = GetPage(find_page_);
  if (!page) return;
  find_rect_ = {find_block_->left + page->left, find_block_->top + page->top, find_block_->right + page->left,
                find_block_->bottom + page->top};
}

void _PDF_VIEWER::CleanFindBlock() {
  {
    Lock hold(find_mutex_);
    // Without a highlight there is nothing to wipe, which spares a new drawing.
    if (!find_block_ || find_block_->page < 1) return;
    find_page_ = -1;
    find_rect_ = {};
    find_block_->Clean();
  }
  DrawProgressStart(nullptr);
}

}  // namespace zq
