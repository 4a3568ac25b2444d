// `_W_PARA_ALIGN`: walks a range of paragraphs in slices, measures the text of each text
// paragraph, and hands every paragraph in turn to the aligner above it (its parent), whose
// `ChildDoingAfter` lays it out. Text the reader is still filling is waited for (ERR_CONTINUE,
// the job's "more to read") for as long as it takes, never by count, and never cut short.
// Without a parent it only measures: the flows' line builder runs it so over each paragraph it
// begins, before it builds the paragraph's lines.
#pragma once

#include "framework/jobs/align_progress.h"
#include "word/lines/text_measure.h"
#include "word/model/document.h"

namespace zq {

/// Measures up to `budget` further characters of `run` (whole chunks of one script, each in the
/// font of its first character) and gives the run its ascent and height; answers the count
/// measured. Special and tab runs get their ascent and height only.
int MeasureRunChars(WTextMeasure* measure, _W_BASE_CHAR* run, int budget, int* err);

class _W_PARA_ALIGN final : public _ALIGN_Hcy {
 public:
  /// Characters measured per call before the walk lets the job look at its clock.
  static constexpr int kCharsPerCall = 500;

  static Owned<_W_PARA_ALIGN> New(void* app, _W_DOCUMENT* document, WTextMeasure* measure, int* err) {
    return Make<_W_PARA_ALIGN>(app, err, document, measure);
  }
  void Construct(_W_DOCUMENT* document, WTextMeasure* measure, int* err) {
    document_ = document;
    measure_ = measure;
  }

  /// Sets the range first..last (both in one chain); false when either is missing.
  bool First(_W_BASE_PARA* first, _W_BASE_PARA* last);
  /// The paragraph being measured or handed over.
  _W_BASE_PARA* Current() const { return current_; }

  /// Measures the current paragraph, then calls the parent's `ChildDoingAfter` with it; the
  /// parent answers ERR_CONTINUE to be asked again, another status to stop. After the range's
  /// last paragraph the node releases itself and answers its parent.
  _ALIGN_Hcy* DoAlign(int* counter, int* err) override;

 private:
  enum State : int { kNoRange = -1, kMeasure = 0, kHandOver = 1 };

  /// Whether `para` can still grow: the reader is at work and nothing follows it yet.
  bool IsGrowing(const _W_TEXT_PARA* para) const;
  _ALIGN_Hcy* Finish();

  _W_DOCUMENT* document_ = nullptr;  // borrowed
  WTextMeasure* measure_ = nullptr;  // borrowed
  _W_BASE_PARA* current_ = nullptr;
  _W_BASE_PARA* last_ = nullptr;
  _W_BASE_CHAR* run_ = nullptr;  // next run to measure
  int state_ = kNoRange;
};

}  // namespace zq
