// The one line breaker of plain-text layout, shared by the page, reflow and upper layout nodes.
//
// It walks the runs from a position, takes characters into the line being built while they fit,
// and remembers the last place after a space, tab or line feed where the line may be cut. Lines
// break only at spaces and tabs; a single character wider than the line still gets a line of its
// own, and a line feed stays the last character of its line.
#pragma once

#include <cmath>

#include "text/model/text_lines.h"
#include "text/model/text_run.h"

namespace zq {

/// Width rules of one layout: all lengths in document units.
struct TextLineMetrics {
  float scale = 1.0f;     // font size used for layout / 10000 (widths are measured at 10000)
  int line_width = 1;     // room for text
  bool tab_stops = true;  // page mode: a tab moves to the next stop; reflow: a tab takes no room
};

/// The next tab stop strictly to the right of `x`.
constexpr int kTextTabStep = 333;
constexpr int TextTabPos(int x) { return kTextTabStep * ((x + kTextTabStep) / kTextTabStep); }
/// The same for an advance of any size: a line of nothing but tabs never breaks, and may grow past
/// what an int holds.
inline float TextTabPos(float x) {
  if (!(x > 0)) return kTextTabStep;
  return static_cast<float>(kTextTabStep * (std::floor(static_cast<double>(x) / kTextTabStep) + 1));
}

class TextLineBreaker {
 public:
  /// Starts the next line, and the walk, at character `index` of `run`.
  void Start(_TEXT_STRING* run, int index);

  /// Takes characters of the current run into the line; true when the line is complete, by a
  /// line feed or because the next character does not fit. False at the end of the run.
  /// With `limit` at or above 0, characters of the current run from index `limit` on are not taken.
  bool TakeChars(const TextLineMetrics& metrics, int limit = -1);

  _TEXT_STRING* Run() const { return run_; }
  int Index() const { return index_; }
  bool AtRunEnd() const { return !run_ || index_ >= run_->Length(); }
  /// Continues in the next run (which must exist) at index 0.
  void NextRun();

  bool HasPending() const { return count_ > 0; }
  float X() const { return x_; }

  /// The finished line. Only a line that overflowed goes back to its last break: the characters
  /// after the break move to the next line. A line ended by a line feed or by the end of the text
  /// keeps everything it took. The walk and the next line then start after the line.
  _TEXT_LINE_ITEM CloseLine();

 private:
  // A line start at the very end of a run becomes index 0 of the next run, so that nothing reads
  // it as a character.
  void NormaliseLineStart();

  _TEXT_STRING* run_ = nullptr;
  int index_ = 0;
  _TEXT_STRING* line_run_ = nullptr;
  int line_offset_ = 0;
  int count_ = 0;
  _TEXT_STRING* break_run_ = nullptr;
  int break_index_ = -1;
  int break_count_ = 0;
  bool overflowed_ = false;
  float x_ = 0;
};

}  // namespace zq
