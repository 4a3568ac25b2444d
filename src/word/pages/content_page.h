// The continuous view of a Word document: one tall page that is a stack of bands, each a run of
// paragraphs with the objects anchored in it, its hyperlink hit areas and the numbering state at
// its start. Bands are stacked without gaps: a band's y is the sum of the heights above it. The
// print view (pages.h) is what the viewers lay out; drawing and search also read this one.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_list.h"
#include "framework/viewer/pages.h"
#include "word/model/lists.h"
#include "word/model/paragraphs.h"
#include "word/model/positioned.h"
#include "word/pages/hyperlink.h"

namespace zq {

/// The counters of one list at the start of a band, keyed by the list's id.
class _W_ListNum_Backup final : public _ID_HASH_ITEM {
 public:
  static Ref<_W_ListNum_Backup> New(void* app, int listId, const WListCounters& counters, int* err) {
    return Make<_W_ListNum_Backup>(app, err, listId, counters);
  }
  void Construct(int listId, const WListCounters& saved, int* err) {
    id = listId;
    counters = saved;
    *err = ERR_OK;
  }

  WListCounters counters;
};

/// One band of the continuous page: from (firstPara, firstY) to (lastPara, lastY), offsets from
/// the paragraphs' tops (-1: the whole paragraph).
class _W_P_Pos final : public _REF_CLASS {
 public:
  static constexpr int kLevels = 9;
  static constexpr int kBackupBuckets = 5;

  static Ref<_W_P_Pos> New(void* app, int secIndex, _W_BASE_PARA* para, int y, int width, int* err) {
    return Make<_W_P_Pos>(app, err, secIndex, para, y, width);
  }
  void Construct(int secIndex, _W_BASE_PARA* para, int y, int width, int* err);

  /// Objects behind the text go to the first array, the others to the second.
  void AddObject(_W_SPEC_DRAW_ITEM* item, int* err);
  _W_SPEC_DRAW_ARRAY* BehindObjects() const { return behind_.get(); }
  _W_SPEC_DRAW_ARRAY* FrontObjects() const { return front_.get(); }

  /// Whether `para` lies in the chain from firstPara to lastPara.
  bool IsHave(const _W_BASE_PARA* para) const;
  /// Whether the band shows the line of `para` whose top (from the paragraph's top) is `lineTop`.
  bool HasPosition(const _W_BASE_PARA* para, int lineTop) const;
  /// The framed paragraph, the floating table among the band's objects that holds `para`.
  _W_KEEP_PARA* FindAbsolutePara(const _W_BASE_PARA* para) const;
  _W_TABLE* FindTable(const _W_BASE_PARA* row) const;

  void AddHyperlink(_W_HyperLink* link, int* err) { links_.Add(link, err); }
  bool IsHasHyperlink(const void* source) const { return links_.Has(source); }
  _W_HyperLink* Hyperlink(int left, int top, int right, int bottom) const {
    return links_.At(left, top, right, bottom);
  }
  WHyperlinkList& Links() { return links_; }

  /// The height of the paragraphs shown, from their laid-out heights.
  void UpdateHeight();
  /// Takes `other`'s end, objects, links and list counters; `withNext` runs the end on to the
  /// last paragraph of its chain. The height is computed again.
  void Merge(_W_P_Pos* other, bool withNext, int* err);
  /// Back to the band's first paragraph: no objects, no links, height 0.
  void Reset();

  /// The numbering state at the band's start: field list levels (null: all 0), list format and
  /// automatic number, with the number's pending step (a field showed it) taken first.
  void SetNumber(const int* levels, int format, int autoNumber, bool autoPending);
  bool IsEqualNumber(const int* levels, int format, int autoNumber, bool autoPending) const;

  bool HasListNumber(int listId) const { return backups_ && backups_->FindItem(listId) != nullptr; }
  /// Keeps the counters of one list; one already kept for the list is replaced.
  void AddListNumber(_W_ListNum_Backup* backup) { backups_->AddItem(backup); }
  /// A walk over the kept counters; `EnumClose` ends it.
  _W_ListNum_Backup* EnumFirst();
  _W_ListNum_Backup* EnumNext();
  void EnumClose() {
    enum_item_ = nullptr;
    enum_cursor_ = -1;
  }
  void ResetListNumber() { backups_->RemoveAllItem(); }
  int ListNumberCount() const { return backups_->Count(); }

  int secIndex = 0;
  Ref<_W_BASE_PARA> firstPara;
  int firstY = -1;
  Ref<_W_BASE_PARA> lastPara;
  int lastY = -1;
  int y = 0, height = 0, width = 0;
  int autoNumber = -1;
  int listFormat = -1;
  int listLevels[kLevels] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

 private:
  Ref<_W_SPEC_DRAW_ARRAY> behind_;
  Ref<_W_SPEC_DRAW_ARRAY> front_;
  WHyperlinkList links_;
  Ref<_ID_HASH_LIST> backups_;
  _ID_HASH_ITEM* enum_item_ = nullptr;
  int enum_cursor_ = -1;
};

/// The bands of a continuous page in order; inserting or deleting one stacks the rest again.
class _W_P_Pos_Array {
 public:
  explicit _W_P_Pos_Array(void* app = nullptr) : bands_(app) {}
  void SetApp(void* app) { bands_.SetApp(app); }

  int Count() const { return bands_.Size(); }
  _W_P_Pos* At(int i) const { return i >= 0 && i < bands_.Size() ? bands_[i].get() : nullptr; }
  void Add(_W_P_Pos* band, int* err) { Insert(bands_.Size(), band, err); }
  /// Puts `band` before index `at` (clamped) and stacks it and the bands after it.
  void Insert(int at, _W_P_Pos* band, int* err);
  /// Removes the band at `at` and stacks the bands after it.
  void DeleteContent(int at);
  void Clear() { bands_.Clear(); }
  /// Each band from `from` on starts where the one above it ends.
  void UpdateY(int from);

 private:
  Array<Ref<_W_P_Pos>> bands_;
};

/// The continuous-view page: as wide as its widest band (at least the width it was made with),
/// as tall as its bands together.
class _W_Page final : public _PAGE_STYLE {
 public:
  static Owned<_W_Page> New(void* app, int minWidth, int* err) { return Make<_W_Page>(app, err, minWidth); }
  void Construct(int minWidth, int* err);

  _W_P_Pos_Array& Contents() { return contents_; }
  int ContentCount() const { return contents_.Count(); }
  _W_P_Pos* ContentAt(int i) const { return contents_.At(i); }
  /// The band with y <= `y` < y + height; null when none.
  _W_P_Pos* QueryContent(int y) const { return ContentAt(QueryContentIdx(y)); }
  /// The index of that band; the last index when no band holds `y` (-1 on an empty page).
  int QueryContentIdx(int y) const;
  /// The section index of band `i`; -1 when there is none.
  int SecIndex(int i) const;
  _W_BASE_PARA* DocBeginPara() const;
  _W_BASE_PARA* DocEndPara() const;
  void DeleteAll();
  void CalcPagesize();
  /// Merges bands from..to (with `withNext` the one after `to` too) into band `from`.
  void MergeContent(int from, int to, bool withNext, int* err);

  int minWidth = 0;

 private:
  _W_P_Pos_Array contents_;
};

}  // namespace zq
