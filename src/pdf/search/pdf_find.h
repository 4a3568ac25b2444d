// Search in a page's extracted text: the page's units read as one text (a match may run on
// into the next line), whole-word tests that count the ends of lines and blocks as spaces, and
// the highlight of a match, one rectangle for each line it touches.
#pragma once

#include <cstdint>

#include "framework/search/comparer.h"
#include "graphics/geometry/path.h"
#include "pdf/bridge/pdf_text.h"

namespace zq {

/// A place in a page's text: the unit index in the page, or one past its last unit.
struct PdfTextPosition {
  int page = -1;
  int index = 0;
};

/// The units of a page, for the shared comparers.
class PdfPageText {
 public:
  explicit PdfPageText(const PdfTextPage* page) : page_(page) {}
  int Length() const { return page_ ? page_->units.Size() : 0; }
  uint16_t At(int i) const { return page_->units[i].unit; }
  /// The line holding unit `i`; -1 outside the text.
  int LineOf(int i) const;
  /// No word goes on across the gap before unit `i`: the start of a line or a space before it.
  bool IsWordStart(int i) const;
  /// No word goes on after the unit before `end`: the end of a line or a space at `end`.
  bool IsWordEnd(int end) const;
  const PdfTextPage* Page() const { return page_; }

 private:
  const PdfTextPage* page_;
};

/// Searches one page from a position on, at most `kTriesPerStep` start positions per call.
class PdfPageSearch {
 public:
  static constexpr int kTriesPerStep = 512;
  enum Result { kFound, kMore, kPageDone };

  PdfPageSearch(int flags, const uint16_t* pattern, int count)
      : comparer_(flags & ~FIND_FLAG_WHOLE_WORD),
        whole_word_((flags & FIND_FLAG_WHOLE_WORD) && !(flags & FIND_FLAG_WILDCARD)),
        pattern_(pattern),
        count_(count) {}

  /// Tries from `*next` on; at a match its range is [start, end) and `*next` is start + 1.
  Result Step(const PdfPageText& text, int* next, int* start, int* end);

 private:
  StringComparer<PdfPageText> comparer_;
  bool whole_word_;
  const uint16_t* pattern_;
  int count_;
};

/// The highlight of the current match: its page, the rectangle of its first line (where the view
/// goes) and one rectangle a line (document units relative to the page).
class _PDF_FINDER_BLOCK final : public _BASE_CLASS {
 public:
  void Construct(int* err) { *err = ERR_OK; }
  /// Rectangles for units [start, end) of `text`; `ERR_FAILED` for an empty or outside range.
  void SetBlock(int page, const PdfPageText& text, int start, int end, int* err);
  void Clean();

  int page = -1;
  int left = -1, top = -1, right = -1, bottom = -1;
  _PATH* Path() const { return path_.get(); }
  int RectCount() const { return rects_; }

 private:
  void AddRect(float l, float t, float r, float b, int* err);

  Ref<_PATH> path_;
  int rects_ = 0;
};

}  // namespace zq
