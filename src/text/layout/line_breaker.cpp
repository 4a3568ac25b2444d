/*
 * Cuts runs into lines for a caller that alternates TakeChars and NextRun until a line is
 * complete, then calls CloseLine. Walk position, line start and last break are separate
 * run-and-index pairs, so a line can span runs and be cut in an earlier one.
 */
#include "text/layout/line_breaker.h"

namespace zq {

void TextLineBreaker::Start(_TEXT_STRING* run, int index) {
  run_ = run;
  index_ = index;
  line_run_ = run;
  line_offset_ = index;
  count_ = 0;
  break_index_ = -1;
  break_run_ = nullptr;
  break_count_ = 0;
  overflowed_ = false;
  x_ = 0;
  NormaliseLineStart();
}

bool TextLineBreaker::TakeChars(const TextLineMetrics& m, int limit) {
  if (!run_) return false;
  int length = run_->Length();
  if (limit >= 0 && limit < length) length = limit;
  while (index_ < length) {
    const char16_t ch = run_->GetAt(index_);
    float next_x;
    if (ch == u'\t') {
      next_x = m.tab_stops ? TextTabPos(x_) : x_;
    } else {
      next_x = x_ + static_cast<float>(run_->WidthAt(index_)) * m.scale;
      // Spaces and control characters may pass the edge, and a line's first character is taken at
      // any width, so the walk always advances. The cast drops fractions: at width 100, 100.9
      // still fits.
      if (ch > 32 && count_ > 0 && static_cast<int64_t>(next_x) > m.line_width) {
        overflowed_ = true;
        return true;
      }
    }
    x_ = next_x;
    ++index_;
    ++count_;
    if (ch == u'\t' || ch == u'\n' || ch == u' ') {
      break_run_ = run_;
      break_index_ = index_;
      break_count_ = count_;
      if (ch == u'\n') return true;
    }
  }
  return false;
}

void TextLineBreaker::NextRun() {
  if (!run_ || !run_->Next()) return;
  run_ = run_->Next();
  index_ = 0;
  NormaliseLineStart();
}

_TEXT_LINE_ITEM TextLineBreaker::CloseLine() {
  // If "ab cd" overflows at d, the count goes from 4 back to 3: the line is "ab " and c is walked
  // again.
  if (overflowed_ && break_index_ >= 0) {
    run_ = break_run_;
    index_ = break_index_;
    count_ = break_count_;
  }
  const _TEXT_LINE_ITEM line{line_run_, line_offset_, count_};
  line_run_ = run_;
  line_offset_ = index_;
  count_ = 0;
  break_run_ = nullptr;
  break_index_ = -1;
  break_count_ = 0;
  overflowed_ = false;
  x_ = 0;
  NormaliseLineStart();
  return line;
}

void TextLineBreaker::NormaliseLineStart() {
  // Empty runs are skipped too; at the last run's end the start stays put until NextRun finds a
  // successor.
  while (line_run_ && line_offset_ >= line_run_->Length() && line_run_->Next()) {
    line_run_ = line_run_->Next();
    line_offset_ = 0;
  }
}

}  // namespace zq
