/*
 * Measures paragraph text a slice at a time, so that a long paragraph spreads over several
 * `DoAlign` calls. `First` sets the range and the starting run; `DoAlign` then feeds runs to
 * `MeasureRunChars` and passes the measured paragraph to the parent. Progress lives in two places:
 * a text run's own width count says where measuring resumes, while `run_` and `state_` say which
 * run and which phase come next.
 */
#include "word/lines/paragraph_walk.h"

#include <algorithm>

namespace zq {

namespace {
constexpr int kMinChunk = 10;
}  // namespace

int MeasureRunChars(WTextMeasure* measure, _W_BASE_CHAR* run, int budget, int* err) {
  *err = ERR_OK;
  if (!measure || !run) return 0;
  const _W_CHAR_STYLE* props = run->CharStyle();
  if (run->Type() != kRunText) {
    if (run->font_height < 0) {
      const int script =
          run->IsAscii(0, run->Length()) ? WTextMeasure::kScriptLatin : WTextMeasure::kScriptEastAsian;
      int ascent = 0, height = 0;
      measure->SelectFont(props, script, &ascent, &height, err);
      if (*err) return 0;
      run->ascent = ascent;
      run->font_height = height;
    }
    return 0;
  }
  _W_TEXT_CHAR* text = static_cast<_W_TEXT_CHAR*>(run);
  const int length = text->Length();
  int i = text->WidthCount();
  const int start = i;
  // At least a few characters a call, so that a small budget still moves on.
  const int limit = budget >= length - start ? length : start + std::max(budget, kMinChunk);
  while (i < limit && !*err) {
    const bool latin = text->IsAscii(i, i + 1) != 0;
    // A chunk ends where the script changes, so one font selection serves it: two Latin
    // characters, two East Asian and one Latin make three chunks.
    int end = i + 1;
    while (end < limit && (text->IsAscii(end, end + 1) != 0) == latin) ++end;
    int ascent = 0, height = 0;
    measure->SelectFont(props, latin ? WTextMeasure::kScriptLatin : WTextMeasure::kScriptEastAsian, &ascent,
                        &height, err);
    if (*err) break;
    // A mixed run keeps its largest ascent and height, also across calls that each measure a part
    // of it.
    run->ascent = std::max(run->ascent, ascent);
    run->font_height = std::max(run->font_height, height);
    for (; i < end && !*err; ++i) text->AddWidth(measure->CharAdvance(text->CharAt(i)), err);
  }
  if (!*err && run->font_height < 0) {
    // An empty run still has a font, for the height of an empty line.
    int ascent = 0, height = 0;
    measure->SelectFont(props, WTextMeasure::kScriptLatin, &ascent, &height, err);
    run->ascent = ascent;
    run->font_height = height;
  }
  return i - start;
}

bool _W_PARA_ALIGN::First(_W_BASE_PARA* first, _W_BASE_PARA* last) {
  current_ = first;
  last_ = last;
  run_ = nullptr;
  state_ = first && last ? kMeasure : kNoRange;
  if (state_ == kMeasure && first->IsTextPara()) run_ = static_cast<_W_TEXT_PARA*>(first)->FirstRun();
  return state_ != kNoRange;
}

bool _W_PARA_ALIGN::IsGrowing(const _W_TEXT_PARA* para) const {
  const _W_SOURCE* source = document_ ? document_->Source() : nullptr;
  if (!source || !source->IsCurrentReading() || para->Next()) return false;
  const int last = para->LastChar();
  // A closing mark settles the paragraph even before another one follows it.
  return last != kCharParaMark && last != kCharCellMark;
}

// The parent is read first because the node may be gone after `Release`.
_ALIGN_Hcy* _W_PARA_ALIGN::Finish() {
  _ALIGN_Hcy* parent = Parent();
  state_ = kNoRange;
  Release(this);
  return parent;
}

_ALIGN_Hcy* _W_PARA_ALIGN::DoAlign(int* counter, int* err) {
  *err = ERR_OK;
  if (state_ == kNoRange || !current_) return Finish();
  if (state_ == kMeasure && current_->IsTextPara()) {
    _W_TEXT_PARA* para = static_cast<_W_TEXT_PARA*>(current_);
    const _W_SOURCE* source = document_ ? document_->Source() : nullptr;
    int measured = 0;
    while (run_) {
      if (source && source->IsReadingRun(run_)) {
        *err = ERR_CONTINUE;
        return this;
      }
      // Runs share one call's budget: after a run of 300 characters the next is offered 200.
      measured += MeasureRunChars(measure_, run_, kCharsPerCall - measured, err);
      if (*err) return this;
      if (!run_->IsComplateAlign() && run_->Type() == kRunText) {
        ++*counter;
        return this;  // the budget is used; go on next call
      }
      // `run_` stays on the last run, so a call after a wait picks up from there and finds runs
      // added since.
      if (run_ == para->LastRun()) break;
      _W_BASE_CHAR* next = run_->Next();
      if (!next) break;
      run_ = next;
    }
    if (IsGrowing(para)) {
      *err = ERR_CONTINUE;
      return this;
    }
  }
  // Set before the parent is asked: when it answers ERR_CONTINUE, the next call skips measuring
  // and asks it again.
  state_ = kHandOver;
  if (Parent()) {
    Parent()->ChildDoingAfter(counter, err);
    if (*err) return this;  // ERR_CONTINUE: asked again on the next call
  }
  if (current_ == last_ || !current_->Next()) return Finish();
  current_ = current_->Next();
  run_ = current_->IsTextPara() ? static_cast<_W_TEXT_PARA*>(current_)->FirstRun() : nullptr;
  state_ = kMeasure;
  return this;
}

}  // namespace zq
