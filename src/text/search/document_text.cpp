/*
 * Maps a document index or a height on the page to the run or laid-out line found there. The text
 * lives in a chain of runs and a page in a chain of line blocks, so each lookup walks a chain and
 * sums block heights as it goes. A found line comes back as a place, which callers turn into an
 * index with `LineStart`.
 */
#include "text/search/document_text.h"

namespace zq {

_TEXT_STRING* TextDocumentText::Locate(int i, int* offset) const {
  if (i < 0 || i >= length_ || !cursor_) return nullptr;
  // The walk starts at the run of the last lookup and goes back or forward from there, so near
  // indices take few steps.
  _TEXT_STRING* run = cursor_;
  while (i < run->StartOffset() && run->Prev()) run = run->Prev();
  while (i >= run->StartOffset() + run->Length() && run->Next()) run = run->Next();
  cursor_ = run;
  *offset = i - run->StartOffset();
  // The check fails for an index that the chain does not hold, although it lies below `length_`.
  return *offset >= 0 && *offset < run->Length() ? run : nullptr;
}

bool FirstLineOf(const TextPageLines& page, TextLinePlace* place) {
  for (const _TEXT_LINE_INFO* b = page.First(); b; b = b->Next()) {
    if (b->Count() > 0) {
      *place = {place->page, b, 0, place->block_y};
      return true;
    }
    // The height is added to what `place` already holds, so callers pass a fresh one.
    place->block_y += b->Height();
  }
  return false;
}

bool LineAtY(const TextPageLines& page, int y, TextLinePlace* place) {
  const _TEXT_LINE_INFO* b = page.First();
  int block_y = 0;
  if (const _TEXT_L_Q_S_ITEM* group = page.SeekItem(y)) {
    b = group->first;
    block_y = group->top;
  }
  const int line_height = page.line_height > 0 ? page.line_height : 1;
  const _TEXT_LINE_INFO* last_with_lines = nullptr;
  int last_y = 0;
  for (; b; b = b->Next()) {
    if (b->Count() > 0) {
      if (y < block_y + b->Height() || !b->Next()) {
        int item = (y - block_y) / line_height;
        if (item < 0) item = 0;
        if (item >= b->Count()) item = b->Count() - 1;
        *place = {place->page, b, item, block_y};
        return true;
      }
      last_with_lines = b;
      last_y = block_y;
    }
    block_y += b->Height();
  }
  if (!last_with_lines) return false;
  *place = {place->page, last_with_lines, last_with_lines->Count() - 1, last_y};
  return true;
}

bool LineHolding(const TextPageLines& page, int index, TextLinePlace* place) {
  int block_y = 0;
  for (const _TEXT_LINE_INFO* b = page.First(); b; block_y += b->Height(), b = b->Next()) {
    if (b->Count() == 0) continue;
    const _TEXT_LINE_ITEM& last = *b->ItemAt(b->Count() - 1);
    if (index >= LineStart(last) + last.count) continue;
    // Earlier blocks end before the index, so an index before this block lies between lines.
    if (index < LineStart(*b->ItemAt(0))) return false;
    // Lines of a block are consecutive: bisect on their starts.
    int lo = 0, hi = b->Count() - 1;
    while (lo < hi) {
      // Rounding up lets `lo` move: for 3 and 4 the middle is 4, not 3 again.
      const int mid = (lo + hi + 1) / 2;
      if (LineStart(*b->ItemAt(mid)) <= index)
        lo = mid;
      else
        hi = mid - 1;
    }
    *place = {place->page, b, lo, block_y};
    return true;
  }
  return false;
}

int PageTextEnd(const TextPageLines& page) {
  for (const _TEXT_LINE_INFO* b = page.LastBlock(); b; b = b->Prev()) {
    if (b->Count() == 0) continue;
    const _TEXT_LINE_ITEM& last = *b->ItemAt(b->Count() - 1);
    return LineStart(last) + last.count;
  }
  return -1;
}

}  // namespace zq
