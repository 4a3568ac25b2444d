// The one line drawer's walk: splits a laid-out line into pieces that a font engine draws in one
// call each, and finds where the current search match starts and ends on the line.
//
// A piece ends at every tab and at the end of every run's part of the line; in page mode a tab
// moves the pen to the next tab stop, in reflow mode it takes no room. The font engine gives
// characters below 32 no width and draws nothing for them, so line feeds may stay in a piece.
#pragma once

#include "text/layout/line_breaker.h"
#include "text/model/text_lines.h"

namespace zq {

/// Characters `index`..`index + count - 1` of `run`, to be drawn at `x` (from the line's left).
struct TextPiece {
  const _TEXT_STRING* run;
  int index;
  int count;
  float x;
};

/// The part of the line covered by a match, from the line's left edge.
struct TextLineHighlight {
  bool on = false;
  float left = 0;
  float right = 0;
};

/// A match as document indices [start, end); an empty range marks nothing.
struct TextMatchRange {
  int start = -1;
  int end = -1;
};

/// Walks `line`, handing each non-empty piece to `draw(const TextPiece&)`; returns the highlight
/// of `match` on the line. Widths are the measured widths times `scale`.
template <class Draw>
TextLineHighlight WalkLine(const _TEXT_LINE_ITEM& line, float scale, bool tab_stops, TextMatchRange match,
                           Draw&& draw) {
  TextLineHighlight mark;
  float x = 0;
  const _TEXT_STRING* run = line.run;
  int index = line.offset;
  int left = line.count;
  const int line_start = run ? run->StartOffset() + line.offset : 0;
  const int line_end = line_start + line.count;
  mark.on = match.start < match.end && match.start < line_end && match.end > line_start;
  bool right_set = false;
  for (; run && left > 0; run = run->Next(), index = 0) {
    TextPiece piece{run, index, 0, x};
    const int length = run->Length();
    for (; index < length && left > 0; ++index, --left) {
      const int at = run->StartOffset() + index;
      if (mark.on && at == match.start) mark.left = x;
      if (mark.on && at == match.end) {
        mark.right = x;
        right_set = true;
      }
      const char16_t ch = run->GetAt(index);
      if (ch == u'\t') {
        if (piece.count > 0) draw(static_cast<const TextPiece&>(piece));
        if (tab_stops) x = TextTabPos(x);
        piece = {run, index + 1, 0, x};
        continue;
      }
      x += static_cast<float>(run->WidthAt(index)) * scale;
      ++piece.count;
    }
    if (piece.count > 0) draw(static_cast<const TextPiece&>(piece));
  }
  if (mark.on && !right_set) mark.right = x;
  return mark;
}

/// The advance from the start of `line` to its character at document index `target` (or to the
/// line's end), with each width truncated to whole units, as scrolling and search measure it.
int LineAdvanceTo(const _TEXT_LINE_ITEM& line, int target, float scale, bool tab_stops);

/// The document index of the character of `line` under `x` (from the line's left): the first
/// whose advance reaches `x`, or the line's last character.
int LineIndexAt(const _TEXT_LINE_ITEM& line, int x, float scale, bool tab_stops);

}  // namespace zq
