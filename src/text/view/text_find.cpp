/*
 * Connects the search job to the viewer. `SetBeginPosition` must succeed before `DoFindProgress`
 * can run, as it creates the finder that remembers the position between steps. Each step reads the
 * text anew, up to the current laid-out length, so it also covers text placed since the last step.
 */
#include "text/view/text_jobs.h"
#include "text/view/text_viewer.h"

namespace zq {

bool _TEXT_FIND_PROGRESS::SupportFindFlag(int flag) { return viewer_->SupportFindFlag(flag); }

void _TEXT_FIND_PROGRESS::SetBeginPosition(int* err) {
  finder_.reset();
  const int begin = viewer_->FindBeginIndex();
  const TextDocumentText text(viewer_->FirstRun(), viewer_->LaidOutLength());
  Finder finder(Flags(), Text(), TextLength());
  finder.SetBeginPosition(text, begin, err);
  if (*err) return;
  finder_.emplace(finder);
}

void _TEXT_FIND_PROGRESS::DoFindProgress(int* err) {
  if (!finder_) return Fail(err, ERR_FAILED);
  const TextDocumentText text(viewer_->FirstRun(), viewer_->LaidOutLength());
  const int status = finder_->DoFinding(text);
  if (status != ERR_FOUND) {
    *err = status;
    return;
  }
  viewer_->SetFindBlock(finder_->MatchStart(), finder_->MatchEnd(), err);
  if (*err) {
    finder_.reset();
    return;
  }
  *err = ERR_FOUND;
}

void _TEXT_FIND_PROGRESS::SetFindEnd() {
  finder_.reset();
  viewer_->CleanFindBlock();
}

}  // namespace zq
