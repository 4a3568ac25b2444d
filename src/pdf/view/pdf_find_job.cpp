/*
 * Runs a text search as a small state machine, one short step per call. One step loads a page's
 * text, the following steps search it, and a page that is done hands over to the next, wrapping
 * from the last to the first. The error code tells the caller how a step ended: ERR_CONTINUE asks
 * for another call, ERR_FOUND comes after the viewer has taken the match as its highlight.
 */
#include "pdf/view/pdf_find_job.h"

#include "pdf/view/pdf_viewer.h"

namespace zq {

void _PDF_FIND_PROGRESS::destruct() {
  search_.reset();
  text_ = nullptr;
  _FIND_PROGRESS::destruct();
}

bool _PDF_FIND_PROGRESS::SupportFindFlag(int flag) {
  return flag == FIND_FLAG_WHOLE_WORD || flag == FIND_FLAG_MATCH_CASE || flag == FIND_FLAG_MATCH_WIDTH ||
         flag == FIND_FLAG_WILDCARD;
}

void _PDF_FIND_PROGRESS::SetBeginPosition(int* err) {
  *err = ERR_OK;
  search_.reset();
  text_ = nullptr;
  const int count = viewer_->PageCount();
  begin_page_ = viewer_->CurrentPage();
  search_.emplace(Flags(), Text(), TextLength());
  page_ = begin_page_;
  state_ = begin_page_ >= 1 && begin_page_ <= count ? kNextPage : kEnded;
}

void _PDF_FIND_PROGRESS::NextPage() {
  text_ = nullptr;
  page_ = page_ >= viewer_->PageCount() ? 1 : page_ + 1;
  next_ = 0;
  state_ = kNextPage;
}

void _PDF_FIND_PROGRESS::DoFindProgress(int* err) {
  *err = ERR_OK;
  if (!search_) return Fail(err, ERR_FAILED);
  if (state_ == kEnded) return Fail(err, ERR_NOT_FOUND);
  if (state_ == kNextPage) {
    // One page's text per step: extraction is the heavy part.
    const auto* page = static_cast<const _PDF_VIEW_PAGE*>(viewer_->GetPage(page_));
    _pdfInternal* engine = viewer_->Engine();
    if (!page || !engine) return Fail(err, ERR_FAILED);
    text_ = engine->LoadPageText(page->engine_index, err);
    if (*err) return;
    next_ = 0;
    state_ = kSearchPage;
    *err = ERR_CONTINUE;
    return;
  }
  const PdfPageText text(text_.get());
  int start = 0, end = 0;
  switch (search_->Step(text, &next_, &start, &end)) {
    case PdfPageSearch::kFound:
      viewer_->SetFindBlock(text, {page_, start}, {page_, end}, err);
      if (*err) return;
      *err = ERR_FOUND;
      // The state stays kSearchPage and the text is kept, so another call looks on in this page
      // from next_.
      return;
    case PdfPageSearch::kMore:
      *err = ERR_CONTINUE;
      return;
    case PdfPageSearch::kPageDone: {
      // The comparer's wildcard state belongs to one page.
      search_.emplace(Flags(), Text(), TextLength());
      const int count = viewer_->PageCount();
      // With 5 pages and a start on page 3 the order is 3, 4, 5, 1, 2; page 3 would follow again,
      // which ends the search.
      const int following = page_ >= count ? 1 : page_ + 1;
      if (following == begin_page_) {
        text_ = nullptr;
        return Fail(err, ERR_NOT_FOUND);
      }
      NextPage();
      *err = ERR_CONTINUE;
      return;
    }
  }
}

void _PDF_FIND_PROGRESS::SetFindEnd() {
  // An empty search_ is what IsFindEnded() reports as the end.
  search_.reset();
  text_ = nullptr;
  viewer_->CleanFindBlock();
}

}  // namespace zq
