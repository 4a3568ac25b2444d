// Laid-out pages, the record of pages drawn without some of their items, and the host's page setup.
#pragma once

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "graphics/device/undrawn_ids.h"

namespace zq {

/// The base of a laid-out page, in document units (1/600 inch). Owned by the page array.
class _PAGE_STYLE : public _BASE_CLASS {
 public:
  int page_number = -1;  // also the key that orders the array
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

/// The pages of a viewer in ascending page-number order, numbered from 1. A family that restarts
/// pagination hides them all at once (`SetDeleteAllPage`) and frees them later.
/// Not locked: the viewer's page mutex guards it.
class _PAGE_ARRAY final : public _BASE_CLASS {
 public:
  static Owned<_PAGE_ARRAY> New(void* app, int* err) { return Make<_PAGE_ARRAY>(app, err); }
  void Construct(int* err) {
    pages_.SetApp(app());
    *err = ERR_OK;
  }

  int PageCount() const { return deleted_ ? 0 : pages_.Size(); }
  /// Takes the page; inserted after the pages whose key is not greater. On a shortage the page is
  /// freed and the status says so.
  void AddPage(Owned<_PAGE_STYLE> page, int* err);
  /// Takes the page in the place of the one with the same key, frees that one; adds the page
  /// when no page has its key.
  void ReplacePage(Owned<_PAGE_STYLE> page, int* err);
  /// The n-th page (1..PageCount()), else null.
  _PAGE_STYLE* GetPage(int n) const {
    if (n < 1 || n > PageCount()) return nullptr;
    return pages_[n - 1].get();
  }
  void DeletePage(int n) {
    if (n >= 1 && n <= pages_.Size()) pages_.RemoveAt(n - 1);
  }
  void DeleteAllPage() {
    pages_.Clear();
    deleted_ = false;
  }
  void SetDeleteAllPage() { deleted_ = true; }

  /// Places the pages in rows of `per_row` with `gap` between them and records the extent.
  void CalcPagePos(char force, int per_row, int gap);
  int TotalWidth() const { return total_width_; }
  int TotalHeight() const { return total_height_; }

 private:
  Array<Owned<_PAGE_STYLE>> pages_;
  int total_width_ = 0;
  int total_height_ = 0;
  int arranged_key_ = 0;
  int arranged_count_ = 0;
  bool deleted_ = false;
};

/// The skipped ids of one page drawing, kept until the page is drawn again.
class _PAGE_UnDrawedImages final : public _REF_CLASS {
 public:
  /// Holds each list only when it has ids.
  static Ref<_PAGE_UnDrawedImages> New(void* app, int page, _UN_DRAW_ID_LIST* pictures,
                                       _UN_DRAW_ID_LIST* text_boxes, int* err) {
    return Make<_PAGE_UnDrawedImages>(app, err, page, pictures, text_boxes);
  }
  void Construct(int page, _UN_DRAW_ID_LIST* pictures, _UN_DRAW_ID_LIST* text_boxes, int* err) {
    page_ = page;
    if (pictures && pictures->UnDrawedCount() > 0) pictures_ = Ref<_UN_DRAW_ID_LIST>(pictures);
    if (text_boxes && text_boxes->UnDrawedCount() > 0) text_boxes_ = Ref<_UN_DRAW_ID_LIST>(text_boxes);
    *err = ERR_OK;
  }

  int Page() const { return page_; }
  _UN_DRAW_ID_LIST* Pictures() const { return pictures_.get(); }
  _UN_DRAW_ID_LIST* TextBoxes() const { return text_boxes_.get(); }

  /// Some skipped item is ready now.
  bool IsReDrawable() const {
    return (pictures_ && pictures_->IsDrawable()) || (text_boxes_ && text_boxes_->IsDrawable());
  }
  /// Every skipped item is ready; false for a record that skipped nothing.
  bool IsAllDrawable() const {
    if (!pictures_ && !text_boxes_) return false;
    return (!pictures_ || pictures_->AllDrawable()) && (!text_boxes_ || text_boxes_->AllDrawable());
  }
  bool HasImageUndrawed() const { return pictures_ && pictures_->HasUndrawed(); }
  bool HasTxboxUndrawed() const { return text_boxes_ && text_boxes_->HasUndrawed(); }
  void SetImageDrawable(int id) {
    if (pictures_) pictures_->SetDrawable(id);
  }
  void SetTxtboxDrawable(int id) {
    if (text_boxes_) text_boxes_->SetDrawable(id);
  }

 private:
  int page_ = -1;
  Ref<_UN_DRAW_ID_LIST> pictures_;
  Ref<_UN_DRAW_ID_LIST> text_boxes_;
};

/// The records of pages drawn while pictures or text boxes were missing, together with the
/// pages the host waits for. One mutex guards both: the loading thread marks items ready and the
/// page thread asks which watched pages can be drawn again.
class _PAGE_UnDrawed_Manager final : public _REF_CLASS {
 public:
  static Ref<_PAGE_UnDrawed_Manager> New(void* app, int* err) {
    return Make<_PAGE_UnDrawed_Manager>(app, err);
  }
  void Construct(int* err) {
    records_.SetApp(app());
    watched_.SetApp(app());
    *err = ERR_OK;
  }

  /// Keeps `record`, replacing an older record of its page; null does nothing.
  void AddPage(_PAGE_UnDrawedImages* record, int* err);
  void RemovePage(int page);
  bool IsReDrawable(int page);
  bool IsAllDrawable(int page);
  bool HasImageUndrawed(int page);
  bool HasTxboxUndrawed(int page);
  void SetImageDrawable(int id);
  void SetTxtboxDrawable(int id);
  int RecordCount();

  /// The host waits for `page` to become drawable again.
  void WatchPage(int page, int* err);
  /// A page drawn whole again is no longer awaited.
  void UnwatchPage(int page);
  void UnwatchAll();
  /// Moves every watched page that can be drawn again into `ready` (ascending), forgetting its
  /// record and its watch. When `loading_ended`, watched pages with no record left are also
  /// reported: nothing will ever make them more complete.
  void TakeReadyPages(Array<int>* ready, bool loading_ended, int* err);

 private:
  Mutex mutex_;
  HashMap<int, Ref<_PAGE_UnDrawedImages>> records_;
  Array<int> watched_;
};

/// The host's page setup (0.1 mm), kept by the viewer once used. -1 means not set.
class _USER_PAGE_INFO final : public _REF_CLASS {
 public:
  static Ref<_USER_PAGE_INFO> New(void* app, int* err) { return Make<_USER_PAGE_INFO>(app, err); }

  int width = 0;
  int height = 0;
  int landscape = -1;
  int margin_left = 0;
  int margin_top = 0;
  int margin_right = 0;
  int margin_bottom = 0;
  int fit = -1;
  int center_horizontal = -1;
  int center_vertical = -1;
  double scale = 0;
};

}  // namespace zq
