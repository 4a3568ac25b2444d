// `WDecorator`: what is drawn around and under the text of one line: character shading,
// highlight and border boxes, underlines, strike-through and tab leaders. The paragraph drawers
// hand it the runs of a line item with the width each takes along the line; it works along either
// axis, so horizontal, right-to-left and both vertical kinds of text share every rule.
#pragma once

#include "word/draw/paint.h"

namespace zq {

class _MS_VIEWER;
class _W_CHAR_STYLE;

/// Where the line being drawn lies. Along the axis positions grow left to right (right to left
/// when `reverse`) or top to bottom; across it `top` is the line's top in horizontal text and its
/// right edge in vertical text, where lines follow each other from right to left.
struct WDecoLine {
  WAxis axis = kAxisHorizontal;
  bool reverse = false;  // right-to-left horizontal text
  bool centred = false;  // vertical text on the line's centre (East Asian writing)
  int top = 0;
  int height = 0;
  int ascent = 0;
};

/// One run of a line item: its properties and how far it reaches along the line.
struct WDecoRun {
  const _W_CHAR_STYLE* style = nullptr;
  int width = 0;
};

class WDecorator {
 public:
  WDecorator(WPainter* painter, _MS_VIEWER* viewer) : painter_(painter), viewer_(viewer) {}

  /// Starts a line: no character border box is open.
  void LineStart() { prev_brc_ = -1; }

  /// Shading, highlight and border boxes of an item's runs, from `start` along the line.
  /// `next_brc` is the border of the run that follows the item on the line (0 when none), so that
  /// neighbouring runs with one border form one box.
  void DrawRunBoxes(_DC* dc, const WDecoLine& line, int start, const WDecoRun* runs, int count, int next_brc,
                    int* err);
  /// The underlines of an item's runs; a stretch of underlined runs takes the size of its largest.
  void DrawUnderlines(_DC* dc, const WDecoLine& line, int start, const WDecoRun* runs, int count, int* err);
  /// Strike-through of `length` from `start`, for text at `scale` per thousand of its size; the
  /// baseline comes from the frame.
  void DrawStrike(_DC* dc, const WDecoLine& line, const _W_CHAR_STYLE* style, int start, int length,
                  int scale, int* err);
  /// The leader of a tab from `start` over `length`; `run_height` is the tab run's height.
  void DrawTabLeader(_DC* dc, const WDecoLine& line, const _W_CHAR_STYLE* style, int start, int length,
                     int leader, int run_height, int colour, int* err);

  /// Across-position of a character style's raised or lowered text: up in horizontal text,
  /// to the right in vertical text.
  static int Raise(const WDecoLine& line, const _W_CHAR_STYLE* style, int across);
  /// The baseline across the line.
  static int Baseline(const WDecoLine& line);

 private:
  /// The box of a stretch along the line, as (x, y, w, h).
  static void Box(const WDecoLine& line, int start, int length, int* x, int* y, int* w, int* h);
  /// Turns a stretch along the line into the start point of a left-to-right or downward stroke.
  static int StrokeStart(const WDecoLine& line, int start, int length);

  WPainter* painter_;
  _MS_VIEWER* viewer_;
  int prev_brc_ = -1;
};

}  // namespace zq
