// The jobs of the plain-text viewer: layout, drawing a page and search.
#pragma once

#include <optional>

#include "framework/jobs/align_progress.h"
#include "framework/jobs/draw_progress.h"
#include "framework/search/comparer.h"
#include "framework/search/find_progress.h"
#include "text/layout/text_flow.h"
#include "text/search/document_text.h"
#include "text/search/text_finder.h"

namespace zq {

class _TEXT_VIEWER;

/// Lays the runs out into pages (page mode) or one growing page (reflow mode), in slices.
class _TEXT_ALIGN_PROGRESS final : public _ALIGN_PROGRESS {
 public:
  /// `target_run` (may be null) is the text to bring into view once it is placed.
  static Ref<_TEXT_ALIGN_PROGRESS> New(void* app, _TEXT_VIEWER* viewer, _TEXT_STRING* target_run,
                                       int target_offset, int* err) {
    return Make<_TEXT_ALIGN_PROGRESS>(app, err, viewer, target_run, target_offset);
  }
  void Construct(_TEXT_VIEWER* viewer, _TEXT_STRING* target_run, int target_offset, int* err);

  void DoStart(int* err) override;
  void DoEnd() override;
  /// The viewer is going away: end without reporting to it.
  void Forget() { text_viewer_ = nullptr; }

 private:
  _TEXT_VIEWER* text_viewer_ = nullptr;
  _TEXT_STRING* target_run_ = nullptr;
  int target_offset_ = -1;
};

/// Draws one page of text into a device.
class _TEXT_DRAW_PROGRESS final : public _DRAW_PROGRESS {
 public:
  static Ref<_TEXT_DRAW_PROGRESS> New(void* app, _DC* dc, _TEXT_VIEWER* viewer, int* err) {
    return Make<_TEXT_DRAW_PROGRESS>(app, err, dc, viewer);
  }
  void Construct(_DC* dc, _TEXT_VIEWER* viewer, int* err);
  void DoStart(int* err) override;

 private:
  _TEXT_VIEWER* text_viewer_ = nullptr;
};

/// Search through the laid-out text with the shared comparers.
class _TEXT_FIND_PROGRESS final : public _FIND_PROGRESS {
 public:
  using Finder = TextFinder<StringComparer<TextDocumentText>>;

  static Ref<_TEXT_FIND_PROGRESS> New(void* app, _TEXT_VIEWER* viewer, int* err) {
    return Make<_TEXT_FIND_PROGRESS>(app, err, viewer);
  }
  void Construct(_TEXT_VIEWER* viewer, int* err) {
    viewer_ = viewer;
    *err = ERR_OK;
  }
  void SetBeginPosition(int* err) override;
  void DoFindProgress(int* err) override;
  void SetFindEnd() override;
  bool IsFindEnded() override { return !finder_.has_value(); }
  bool SupportFindFlag(int flag) override;

 private:
  _TEXT_VIEWER* viewer_ = nullptr;
  std::optional<Finder> finder_;
};

}  // namespace zq
