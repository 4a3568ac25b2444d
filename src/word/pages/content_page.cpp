/*
 * Keeps a tall page as a stack of bands, each a stretch of a paragraph chain with its objects,
 * links and list numbering. Changes flow one way: a band's ends give its height, the heights give
 * every y below, and all bands together give the page size. Nothing passes such a change on by
 * itself, except that the array restacks on insert and delete, so code that edits bands directly
 * has to run UpdateHeight, UpdateY and CalcPagesize in that order.
 */
#include "word/pages/content_page.h"

#include <algorithm>

#include "base/numbers/saturate.h"

namespace zq {
namespace {

// Folds the pending step into the number, so 4 with a step pending and a plain 5 compare as the
// same state.
int StartNumber(int autoNumber, bool autoPending) { return autoPending ? autoNumber + 1 : autoNumber; }

}  // namespace

// ---- _W_P_Pos ----------------------------------------------------------------------------------

void _W_P_Pos::Construct(int sec, _W_BASE_PARA* para, int y_, int width_, int* err) {
  secIndex = sec;
  firstPara = lastPara = Ref<_W_BASE_PARA>(para);
  firstY = lastY = y_;
  width = width_;
  links_.SetApp(app());
  behind_ = _W_SPEC_DRAW_ARRAY::New(app(), err);
  if (*err) return;
  front_ = _W_SPEC_DRAW_ARRAY::New(app(), err);
  if (*err) return;
  backups_ = _ID_HASH_LIST::New(app(), kBackupBuckets, err);
}

void _W_P_Pos::AddObject(_W_SPEC_DRAW_ITEM* item, int* err) {
  *err = ERR_OK;
  if (!item) return;
  (item->BehindText() ? behind_ : front_)->Add(item, err);
}

bool _W_P_Pos::IsHave(const _W_BASE_PARA* para) const {
  return Para_InRange(firstPara.get(), lastPara.get(), para);
}

// The shown range is half open: with firstY 100 and lastY 300 in one paragraph, line tops 100 to
// 299 belong to the band. A negative lastY sets no lower limit.
bool _W_P_Pos::HasPosition(const _W_BASE_PARA* para, int lineTop) const {
  if (lineTop < 0 || !IsHave(para)) return false;
  if (para == firstPara.get() && firstY > 0 && lineTop < firstY) return false;
  if (para == lastPara.get() && lastY >= 0 && lineTop >= lastY) return false;
  return true;
}

_W_KEEP_PARA* _W_P_Pos::FindAbsolutePara(const _W_BASE_PARA* para) const {
  _W_KEEP_PARA* frame = behind_->FindAbsolutePara(para);
  return frame ? frame : front_->FindAbsolutePara(para);
}

_W_TABLE* _W_P_Pos::FindTable(const _W_BASE_PARA* row) const {
  _W_TABLE* table = behind_->FindTable(row);
  return table ? table : front_->FindTable(row);
}

void _W_P_Pos::UpdateHeight() {
  height = firstPara ? Para_Height(firstPara.get(), std::max(firstY, 0), lastPara.get(), lastY) : 0;
}

// The end is taken over unchecked, so `other` must lie further down the same chain. Passing the
// band itself skips the transfer and only runs the end on.
void _W_P_Pos::Merge(_W_P_Pos* other, bool withNext, int* err) {
  *err = ERR_OK;
  if (other && other != this) {
    lastPara = other->lastPara;
    lastY = other->lastY;
    width = std::max(width, other->width);
    behind_->Add(*other->behind_, err);
    if (!*err) front_->Add(*other->front_, err);
    if (!*err) links_.Take(&other->links_, err);
    if (*err) return;
    backups_->MoveFrom(other->backups_.get());
  }
  if (withNext && lastPara) {
    _W_BASE_PARA* end = lastPara.get();
    while (end->Next()) end = end->Next();
    lastPara = Ref<_W_BASE_PARA>(end);
    lastY = -1;
  }
  UpdateHeight();
}

// The kept list counters and the numbering state survive this; ResetListNumber drops the counters.
void _W_P_Pos::Reset() {
  lastPara = firstPara;
  lastY = firstY;
  for (_W_SPEC_DRAW_ARRAY* objects : {behind_.get(), front_.get()}) {
    while (objects->Count() > 0) objects->RemoveAt(objects->Count() - 1);
  }
  links_.Clear();
  height = 0;
}

void _W_P_Pos::SetNumber(const int* levels, int format, int number, bool pending) {
  for (int i = 0; i < kLevels; ++i) listLevels[i] = levels ? levels[i] : 0;
  listFormat = format;
  autoNumber = StartNumber(number, pending);
}

// A new band holds -1 in its levels, so it does not match null levels, which count as 0, until
// SetNumber has run.
bool _W_P_Pos::IsEqualNumber(const int* levels, int format, int number, bool pending) const {
  if (listFormat != format || autoNumber != StartNumber(number, pending)) return false;
  for (int i = 0; i < kLevels; ++i) {
    if (listLevels[i] != (levels ? levels[i] : 0)) return false;
  }
  return true;
}

_W_ListNum_Backup* _W_P_Pos::EnumFirst() {
  // The walk's position is stored in the band, so a walk left halfway must be dropped here, and
  // two walks cannot overlap.
  EnumClose();
  return EnumNext();
}

_W_ListNum_Backup* _W_P_Pos::EnumNext() {
  return static_cast<_W_ListNum_Backup*>(backups_->Enum(&enum_item_, &enum_cursor_));
}

// ---- _W_P_Pos_Array ----------------------------------------------------------------------------

void _W_P_Pos_Array::Insert(int at, _W_P_Pos* band, int* err) {
  at = std::clamp(at, 0, bands_.Size());
  bands_.Insert(at, Ref<_W_P_Pos>(band), err);
  if (!*err) UpdateY(at);
}

void _W_P_Pos_Array::DeleteContent(int at) {
  if (at < 0 || at >= bands_.Size()) return;
  bands_.RemoveAt(at);
  // After the removal `at` is the index of the band that followed, the first one to move.
  UpdateY(at);
}

// Trusts the y of the band above `from`. Heights 100, 50 and 70 give y 0, 100 and 150.
void _W_P_Pos_Array::UpdateY(int from) {
  for (int i = std::max(from, 0); i < bands_.Size(); ++i) {
    const _W_P_Pos* above = i > 0 ? bands_[i - 1].get() : nullptr;
    bands_[i]->y = above ? ClampToInt(int64_t{above->y} + above->height) : 0;
  }
}

// ---- _W_Page -----------------------------------------------------------------------------------

void _W_Page::Construct(int minWidth_, int* err) {
  minWidth = minWidth_;
  width = minWidth_;
  contents_.SetApp(app());
  *err = ERR_OK;
}

int _W_Page::QueryContentIdx(int y) const {
  const int count = contents_.Count();
  // Bands are stacked in order, so the first one whose bottom lies below `y` holds it.
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const _W_P_Pos* band = contents_.At(mid);
    // A band of height 0 is passed over: with heights 100, 0 and 50, y 100 finds the third band.
    if (int64_t{band->y} + band->height <= y) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo < count && contents_.At(lo)->y <= y) return lo;
  return count - 1;
}

int _W_Page::SecIndex(int i) const {
  const _W_P_Pos* band = ContentAt(i);
  return band ? band->secIndex : -1;
}

_W_BASE_PARA* _W_Page::DocBeginPara() const {
  const _W_P_Pos* band = ContentAt(0);
  return band ? band->firstPara.get() : nullptr;
}

_W_BASE_PARA* _W_Page::DocEndPara() const {
  const _W_P_Pos* band = ContentAt(ContentCount() - 1);
  return band ? band->lastPara.get() : nullptr;
}

void _W_Page::DeleteAll() {
  contents_.Clear();
  CalcPagesize();
}

void _W_Page::CalcPagesize() {
  int64_t total = 0;
  int wide = minWidth;
  for (int i = 0; i < contents_.Count(); ++i) {
    const _W_P_Pos* band = contents_.At(i);
    total += std::max(band->height, 0);
    wide = std::max(wide, band->width);
  }
  width = wide;
  height = total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

void _W_Page::MergeContent(int from, int to, bool withNext, int* err) {
  *err = ERR_OK;
  const int count = contents_.Count();
  if (from < 0 || from >= count) return;
  to = std::min(to, count - 1);
  // With four bands, from 1 and to 2, this makes `to` 3: bands 2 and 3 go into band 1 and two
  // bands remain.
  if (withNext && to + 1 < count) ++to;
  _W_P_Pos* into = contents_.At(from);
  for (int i = from + 1; i <= to; ++i) {
    into->Merge(contents_.At(i), withNext && i == to, err);
    if (*err) return;
  }
  // No band follows to be merged, so the loop did nothing and only the end is run on.
  if (to <= from && withNext) into->Merge(into, true, err);
  // Deleting from the back keeps the lower indices valid.
  for (int i = to; i > from; --i) contents_.DeleteContent(i);
  into->UpdateHeight();
  contents_.UpdateY(from);
  CalcPagesize();
}

}  // namespace zq
