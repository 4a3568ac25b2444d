// Text search in presentations: the find job walks the text boxes of every slide from the
// current page, shapes in drawing order and groups inside out, and compares the search text at
// each character. A match becomes the viewer's find block, which the text drawers highlight.
#pragma once

#include "base/containers/array.h"
#include "framework/search/find_progress.h"
#include "present/model/slide.h"
#include "present/text/text_host.h"

namespace zq {

class PptDeck;

class _PPT_FIND_PROGRESS final : public _FIND_PROGRESS {
 public:
  /// Characters compared in one step.
  static constexpr int kStepTurns = 2048;

  static Ref<_PPT_FIND_PROGRESS> New(void* app, PptDeck* viewer, int* err) {
    return Make<_PPT_FIND_PROGRESS>(app, err, viewer);
  }
  void Construct(PptDeck* viewer, int* err);
  void SetBeginPosition(int* err) override;
  void DoFindProgress(int* err) override;
  void SetFindEnd() override;
  bool IsFindEnded() override { return !active_; }
  bool SupportFindFlag(int flag) override;

 private:
  /// The text boxes of one page in drawing order, groups flattened.
  void CollectBoxes(int page, int* err);
  void Collect(_DRAW_BASE* object, int x, int y, int depth, int* err);

  PptDeck* viewer_ = nullptr;
  bool active_ = false;
  int start_page_ = 1;
  int page_ = 1;
  int pages_walked_ = 0;
  /// A text box, its shape and where the slide places the shape's drawing.
  struct Found {
    _DRAW_ITEM* item;
    _PPT_TxBx* box;
    int x, y;
  };
  Array<Found> boxes_;  // of the page being searched, the model's
  int box_ = 0;
  int char_ = 0;
};

}  // namespace zq
