// A match of the Word search and its place on the pages.
#pragma once

#include "word/model/paragraphs.h"
#include "word/model/table_nodes.h"
#include "word/search/para_text.h"

namespace zq {

/// A match: characters [from, to) of a paragraph's searchable text, with the places of its first
/// and last characters and its box in the paragraph (x from the column's left, y from the
/// paragraph's first line; a match broken over lines reaches the right edge of the wider line).
struct WFindMatch {
  const _W_TEXT_PARA* para = nullptr;
  int story = kStoryMain;
  bool in_table = false;  // the paragraph lies in a table cell
  /// Tables nested this deep are searched, but their matches get no box.
  static constexpr int kPlacedDepth = 8;
  // The rows and cells the paragraph lies in, outermost first, when there are at most
  // kPlacedDepth of them (depth counts them; 0 with in_table set means deeper).
  const _W_TABLE_PARA* rows[kPlacedDepth] = {};
  const _W_CELL_PARA* cells[kPlacedDepth] = {};
  int depth = 0;
  int from = 0;
  int to = 0;
  WTextPlace first, last;
  float x1 = 0, x2 = 0;
  int y1 = 0, y2 = 0;
};

struct WPageRect {
  int page = -1;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

}  // namespace zq
