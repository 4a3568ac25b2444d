// Paragraph heads: the outline numbers, list numbers and bullets that layout writes in front of
// a paragraph's first line, with the counters of the document's numberings.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "hwp/layout/measure.h"
#include "hwp/model/doc_info.h"

namespace zq {

/// The counters of the numberings, as paragraphs are laid out in document order.
class HwpNumberCounters {
 public:
  static constexpr int kLevels = 8;

  void SetApp(void* app) { states_.SetApp(app); }
  /// Counts a paragraph at `level` of numbering `id` (1-based); answers its counters, null for
  /// an unknown numbering or level.
  const int32_t* Count(const _HWP_DocInfo& info, int id, int level, int* err);

 private:
  struct State {
    int id = 0;
    int level = 0;
    int32_t counters[kLevels] = {};
  };
  Array<State> states_;
};

/// A paragraph's head, made once and kept with the paragraph's layout.
struct HwpHead {
  static constexpr int kMaxText = 24;
  uint16_t text[kMaxText] = {};
  int length = 0;
  int32_t shape = -1;  // character shape of the text
  int32_t width = 0;   // the room it takes before the text
  int32_t shift = 0;   // of the text inside that room, by the head's alignment
};

/// Writes the numbering format of `level` with `counters` (ending in a space); answers the count.
int HwpNumberingText(const HwpNumbering& numbering, int level, const int32_t* counters, uint16_t* out,
                     int room);

/// The bullet character as shown: symbol-font codes become their Unicode forms.
uint16_t HwpBulletChar(uint16_t stored);

/// The character shapes a head without one of its own can take: a number takes its paragraph
/// style's, else the document's first; a bullet the shape of the text it stands before, as the
/// authoring program draws it.
struct HwpHeadShapes {
  int32_t style = 0, text = -1;
};

/// Makes the head of a paragraph of shape `shape`, counting its numbering. `outline` is the
/// section's outline numbering (1-based, 0 none). False when the paragraph has no head.
bool HwpMakeHead(const _HWP_DocInfo& info, const HwpParaShape& shape, int outline, HwpHeadShapes shapes,
                 HwpNumberCounters* counters, HwpMeasure* measure, HwpHead* head, int* err);

}  // namespace zq
