/*
 * Maps unit indexes to lines, tries a pattern at one start position after another, and turns a
 * found range into rectangles. The line lookup serves both the whole-word tests and the highlight.
 * A search keeps its place in the caller's `next`, so a long page can be worked through in slices,
 * and the range it reports is what the highlight takes.
 */
#include "pdf/search/pdf_find.h"

#include <algorithm>

namespace zq {

// ---- The page's text ---------------------------------------------------------------------------

int PdfPageText::LineOf(int i) const {
  if (!page_ || i < 0 || i >= Length()) return -1;
  const Array<PdfTextLine>& lines = page_->lines;
  // Lines hold consecutive units in order: the last line starting at or before i.
  int lo = 0, hi = lines.Size() - 1, found = -1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (lines[mid].first_unit <= i) {
      if (lines[mid].unit_count > 0) found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (found >= 0 && i < lines[found].first_unit + lines[found].unit_count) return found;
  return -1;
}

bool PdfPageText::IsWordStart(int i) const {
  if (i <= 0 || i >= Length()) return true;
  const int line = LineOf(i);
  if (line < 0 || page_->lines[line].first_unit == i) return true;
  return IsSearchSpace(At(i - 1));
}

bool PdfPageText::IsWordEnd(int end) const {
  if (end <= 0 || end >= Length()) return true;
  // `end` is exclusive, so the line is looked up by the unit before it; `end` itself may already
  // belong to the next line.
  const int line = LineOf(end - 1);
  if (line < 0) return true;
  const PdfTextLine& l = page_->lines[line];
  if (end == l.first_unit + l.unit_count) return true;
  return IsSearchSpace(At(end));
}

PdfPageSearch::Result PdfPageSearch::Step(const PdfPageText& text, int* next, int* start, int* end) {
  for (int tries = 0; tries < kTriesPerStep; ++tries, ++*next) {
    const int at = *next;
    if (at >= text.Length() || comparer_.Exhausted()) return kPageDone;
    if (whole_word_ && !text.IsWordStart(at)) continue;
    if (!comparer_.Compare(text, at, pattern_, count_)) continue;
    const int stop = comparer_.MatchEnd();
    if (whole_word_ && !text.IsWordEnd(stop)) continue;
    *start = at;
    *end = stop;
    // The return skips the loop's own increment. Going on from start + 1 lets matches overlap:
    // "aa" in "aaa" is found at 0 and at 1.
    ++*next;
    return kFound;
  }
  return kMore;
}

// ---- The highlight -------------------------------------------------------------------------------

void _PDF_FINDER_BLOCK::Clean() {
  page = -1;
  left = top = right = bottom = -1;
  path_.reset();
  rects_ = 0;
}

void _PDF_FINDER_BLOCK::AddRect(float l, float t, float r, float b, int* err) {
  if (!path_) {
    path_ = _PATH::New(app(), err);
    if (*err) return;
  }
  // The casts drop the fraction, so 10.9 becomes 10; SetBlock rounds its rectangle the same way.
  const int x0 = static_cast<int>(l), y0 = static_cast<int>(t);
  const int x1 = static_cast<int>(r), y1 = static_cast<int>(b);
  path_->MoveTo(x0, y0, err);
  if (!*err) path_->LineTo(x1, y0, err);
  if (!*err) path_->LineTo(x1, y1, err);
  if (!*err) path_->LineTo(x0, y1, err);
  if (!*err) path_->Close(err);
  if (!*err) ++rects_;
}

void _PDF_FINDER_BLOCK::SetBlock(int page_number, const PdfPageText& text, int start, int end, int* err) {
  Clean();
  *err = ERR_OK;
  const int first_line = text.LineOf(start);
  const int last_line = text.LineOf(end - 1);
  // Clean has already run, so a refused range leaves no highlight, not the previous one. Past this
  // check the page is not null, since LineOf found lines in it.
  if (end <= start || first_line < 0 || last_line < 0) return Fail(err, ERR_FAILED);
  const PdfTextPage& page_text = *text.Page();
  const PdfBox& first = page_text.units[start].box;
  const PdfBox& last = page_text.units[end - 1].box;
  float l = 0, t = 0, r = 0, b = 0;
  // The rectangle around the match is that of its first line, which the view scrolls to.
  auto add = [&](float x0, float y0, float x1, float y1) {
    if (rects_ == 0) l = std::min(x0, x1), t = std::min(y0, y1), r = std::max(x0, x1), b = std::max(y0, y1);
    AddRect(x0, y0, x1, y1, err);
  };
  if (first_line == last_line) {
    add(first.left, first.top, last.right, last.bottom);
  } else {
    const PdfBox& line_box = page_text.lines[first_line].box;
    add(first.left, first.top, line_box.right, line_box.bottom);
    for (int line = first_line + 1; line < last_line && !*err; ++line) {
      const PdfBox& box = page_text.lines[line].box;
      add(box.left, box.top, box.right, box.bottom);
    }
    const PdfBox& end_box = page_text.lines[last_line].box;
    if (!*err) add(end_box.left, end_box.top, last.right, last.bottom);
  }
  if (*err) return Clean();
  // Set only after all rectangles succeeded, so a page other than -1 goes with a complete path.
  page = page_number;
  left = static_cast<int>(l), top = static_cast<int>(t), right = static_cast<int>(r),
  bottom = static_cast<int>(b);
}

}  // namespace zq
