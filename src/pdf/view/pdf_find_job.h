// The search job of PDF documents: from the current page to the last, then from the first back
// to it, one page's text at a time.
#pragma once

#include <optional>

#include "framework/search/find_progress.h"
#include "pdf/bridge/pdf_text.h"
#include "pdf/search/pdf_find.h"

namespace zq {

class _PDF_VIEWER;

class _PDF_FIND_PROGRESS final : public _FIND_PROGRESS {
 public:
  static Ref<_PDF_FIND_PROGRESS> New(void* app, _PDF_VIEWER* viewer, int* err) {
    return Make<_PDF_FIND_PROGRESS>(app, err, viewer);
  }
  void Construct(_PDF_VIEWER* viewer, int* err) {
    viewer_ = viewer;
    *err = ERR_OK;
  }
  void destruct() override;
  void SetBeginPosition(int* err) override;
  void DoFindProgress(int* err) override;
  void SetFindEnd() override;
  bool IsFindEnded() override { return !search_.has_value(); }
  bool SupportFindFlag(int flag) override;

 private:
  // kEnded: the search began outside the pages and answers not found.
  enum State { kNextPage, kSearchPage, kEnded };
  void NextPage();

  _PDF_VIEWER* viewer_ = nullptr;
  Owned<PdfTextPage> text_;
  std::optional<PdfPageSearch> search_;
  State state_ = kNextPage;
  int begin_page_ = 1;
  int page_ = 0;  // the page being searched
  int next_ = 0;  // the next start position in it
};

}  // namespace zq
