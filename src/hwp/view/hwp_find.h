// Search over a laid-out HWP document, page by page: the body text of each page with the cells of
// its tables where the tables stand among the lines (a split table's cells on the page where each
// cell starts), then the text boxes of its drawing objects. Headers, footers, notes and master
// pages are not searched.
//
// A paragraph is compared as a whole text whose ends are word boundaries; a page searches only the
// part of a paragraph that its lines show, so that a paragraph split over two pages finds each
// match once. Control characters take part in no match.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "framework/search/find_progress.h"
#include "hwp/model/paragraph.h"

namespace zq {

class _HWP_PAGE;
class _HWP_VIEWER;

/// A match: the paragraph, its range of text and the page it was found on.
struct HwpFindBlock {
  const _HWP_PARA* para = nullptr;
  int32_t start = -1, end = -1;
  int page = 0;
  bool Empty() const { return para == nullptr; }
};

/// A piece of a paragraph that one page shows: match starts lie in [start, end).
struct HwpFindUnit {
  const _HWP_PARA* para = nullptr;
  int32_t start = 0, end = 0;
};

/// The pieces of text a page offers to search, in reading order.
void HwpPageFindUnits(const _HWP_PAGE& page, Array<HwpFindUnit>* units, int* err);

class _HWP_FIND_PROGRESS final : public _FIND_PROGRESS {
 public:
  /// Positions tried in one step.
  static constexpr int kPositionsPerStep = 2048;

  static Ref<_HWP_FIND_PROGRESS> New(void* app, _HWP_VIEWER* viewer, int* err) {
    return Make<_HWP_FIND_PROGRESS>(app, err, viewer);
  }
  void Construct(_HWP_VIEWER* viewer, int* err);

  /// Starts at the viewer's current page: its first position downward, its last upward.
  void SetBeginPosition(int* err) override;
  void DoFindProgress(int* err) override;
  void SetFindEnd() override;
  bool IsFindEnded() override { return !active_; }
  bool SupportFindFlag(int flag) override { return Supports(flag); }
  /// The flags the search honours: up, down, whole words, case, width and wildcards.
  static bool Supports(int flag);

 private:
  /// Loads the units of `page_`; false when it has none.
  bool LoadPage(int* err);
  /// Moves to the next unit (or page); false when the search has been round the document.
  bool NextUnit(int* err);
  void LoadText(int* err);

  _HWP_VIEWER* viewer_ = nullptr;
  bool active_ = false;
  bool up_ = false;
  int pages_ = 0, page_ = 0, pages_seen_ = 0;
  Array<HwpFindUnit> units_;
  int unit_ = -1;
  int32_t pos_ = 0;
  Array<uint16_t> text_;  // the unit's paragraph, controls masked
};

}  // namespace zq
