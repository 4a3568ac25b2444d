/*
 * Keeps laid-out pages sorted by page number, places them in rows, and tracks pages that were
 * drawn with items missing. The page array relies on its caller's lock, while the undrawn-page
 * manager locks its own mutex in each method. A page drawn incomplete gets a record and may be
 * watched; loading marks items ready in the records, and TakeReadyPages hands back the watched
 * pages worth drawing again.
 */
#include "framework/viewer/pages.h"

#include <algorithm>

namespace zq {

void _PAGE_ARRAY::AddPage(Owned<_PAGE_STYLE> page, int* err) {
  *err = ERR_OK;
  if (!page) return;
  // Pages mostly arrive in order: search from the end.
  int at = pages_.Size();
  while (at > 0 && pages_[at - 1]->page_number > page->page_number) --at;
  pages_.Insert(at, std::move(page), err);  // a shortage frees the page with the holder
}

void _PAGE_ARRAY::ReplacePage(Owned<_PAGE_STYLE> page, int* err) {
  *err = ERR_OK;
  if (!page) return;
  // The keys ascend, so the search from the end can stop at the first smaller key; the page is
  // then added as new.
  for (int at = pages_.Size(); at-- > 0;) {
    if (pages_[at]->page_number == page->page_number) {
      pages_[at] = std::move(page);
      // The page count is unchanged by a swap, though the new page may differ in size. No array
      // size equals -1, so the next CalcPagePos cannot take its shortcut.
      arranged_count_ = -1;  // positions are placed again
      return;
    }
    if (pages_[at]->page_number < page->page_number) break;
  }
  AddPage(std::move(page), err);
}

void _PAGE_ARRAY::CalcPagePos(char force, int per_row, int gap) {
  if (per_row < 1) per_row = 1;
  // Packs both settings into one number to compare with the last run: 2 per row with a gap of 100
  // gives 131172.
  const int key = per_row * 65536 + gap;
  if (!force && key == arranged_key_ && pages_.Size() == arranged_count_) return;
  int y = 0;
  int width = 0;
  for (int row = 0; row * per_row < pages_.Size(); ++row) {
    int x = 0;
    int row_height = 0;
    for (int i = row * per_row; i < pages_.Size() && i < (row + 1) * per_row; ++i) {
      _PAGE_STYLE* p = pages_[i].get();
      p->left = x;
      p->top = y;
      x += p->width + gap;
      row_height = std::max(row_height, p->height);
    }
    // Each page adds a gap after itself, so the last one is taken off: two pages 4800 wide with a
    // gap of 100 end at x 9800 and give a width of 9700.
    width = std::max(width, x - gap);
    y += row_height + gap;
  }
  total_width_ = width;
  total_height_ = pages_.Empty() ? 0 : y - gap;
  arranged_key_ = key;
  arranged_count_ = pages_.Size();
}

void _PAGE_UnDrawed_Manager::AddPage(_PAGE_UnDrawedImages* record, int* err) {
  *err = ERR_OK;
  if (!record) return;
  Lock hold(mutex_);
  records_.Put(record->Page(), Ref<_PAGE_UnDrawedImages>(record), err);
}

void _PAGE_UnDrawed_Manager::RemovePage(int page) {
  Lock hold(mutex_);
  records_.Remove(page);
}

bool _PAGE_UnDrawed_Manager::IsReDrawable(int page) {
  Lock hold(mutex_);
  const Ref<_PAGE_UnDrawedImages>* r = records_.Find(page);
  return r && (*r)->IsReDrawable();
}

bool _PAGE_UnDrawed_Manager::IsAllDrawable(int page) {
  Lock hold(mutex_);
  const Ref<_PAGE_UnDrawedImages>* r = records_.Find(page);
  return r && (*r)->IsAllDrawable();
}

bool _PAGE_UnDrawed_Manager::HasImageUndrawed(int page) {
  Lock hold(mutex_);
  const Ref<_PAGE_UnDrawedImages>* r = records_.Find(page);
  return r && (*r)->HasImageUndrawed();
}

bool _PAGE_UnDrawed_Manager::HasTxboxUndrawed(int page) {
  Lock hold(mutex_);
  const Ref<_PAGE_UnDrawedImages>* r = records_.Find(page);
  return r && (*r)->HasTxboxUndrawed();
}

void _PAGE_UnDrawed_Manager::SetImageDrawable(int id) {
  Lock hold(mutex_);
  records_.ForEach([id](int, Ref<_PAGE_UnDrawedImages>& r) { r->SetImageDrawable(id); });
}

void _PAGE_UnDrawed_Manager::SetTxtboxDrawable(int id) {
  Lock hold(mutex_);
  records_.ForEach([id](int, Ref<_PAGE_UnDrawedImages>& r) { r->SetTxtboxDrawable(id); });
}

int _PAGE_UnDrawed_Manager::RecordCount() {
  Lock hold(mutex_);
  return records_.Size();
}

void _PAGE_UnDrawed_Manager::WatchPage(int page, int* err) {
  *err = ERR_OK;
  Lock hold(mutex_);
  for (int w : watched_)
    if (w == page) return;
  watched_.Add(page, err);
}

void _PAGE_UnDrawed_Manager::UnwatchPage(int page) {
  Lock hold(mutex_);
  for (int i = 0; i < watched_.Size(); ++i) {
    if (watched_[i] == page) return watched_.RemoveAt(i);
  }
}

void _PAGE_UnDrawed_Manager::UnwatchAll() {
  Lock hold(mutex_);
  watched_.Clear();
}

void _PAGE_UnDrawed_Manager::TakeReadyPages(Array<int>* ready, bool loading_ended, int* err) {
  *err = ERR_OK;
  Lock hold(mutex_);
  // The index moves on only past pages that stay, because RemoveAt shifts the next page into the
  // current place.
  for (int i = 0; i < watched_.Size();) {
    const int page = watched_[i];
    const Ref<_PAGE_UnDrawedImages>* r = records_.Find(page);
    const bool take = r ? (*r)->IsReDrawable() : loading_ended;
    if (!take) {
      ++i;
      continue;
    }
    // The page is added to the result before its record and watch go, so a shortage here leaves
    // both in place for a later call.
    ready->Add(page, err);
    if (*err) return;
    records_.Remove(page);
    watched_.RemoveAt(i);
  }
  std::sort(ready->begin(), ready->end());
}

}  // namespace zq
