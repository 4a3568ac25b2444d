// A walk over the text paragraphs of one story in reading order, into table rows, their cells
// and the paragraphs of each cell (nested tables included), forwards or backwards.
#pragma once

#include "base/containers/array.h"
#include "word/model/paragraphs.h"
#include "word/model/table_nodes.h"

namespace zq {

class WParaWalk {
 public:
  explicit WParaWalk(void* app) : frames_(app) {}
  void SetApp(void* app) { frames_.SetApp(app); }

  /// Stands on the first (`last`: the last) text paragraph of `story`; false when it has none.
  bool Begin(const _W_TEXT_AREA* story, bool last, int* err);
  /// Stands on the first (`backward`: the last) text paragraph from `node`, a top-level node of
  /// the story (a row is entered); false when none follows.
  bool At(_W_BASE_PARA* node, bool backward, int* err);
  /// Moves to the next (previous) text paragraph; false at the end of the story.
  bool Next(int* err);
  bool Prev(int* err);

  _W_TEXT_PARA* Para() const { return para_; }
  /// Whether the paragraph lies in a table cell.
  bool InTable() const { return !frames_.Empty(); }
  /// Table rows the paragraph lies in, and the row and cell at each depth (0 outermost).
  int Depth() const { return frames_.Size(); }
  _W_TABLE_PARA* RowAt(int depth) const { return frames_[depth].row; }
  _W_CELL_PARA* CellAt(int depth) const { return frames_[depth].cell; }

 private:
  struct Frame {
    _W_TABLE_PARA* row;
    _W_CELL_PARA* cell;
  };
  void Enter(_W_BASE_PARA* node, bool backward, int* err);
  bool Settle(_W_BASE_PARA* node, bool backward, int* err);
  static _W_CELL_PARA* PrevCell(_W_TABLE_PARA* row, _W_CELL_PARA* cell);

  Array<Frame> frames_;
  _W_TEXT_PARA* para_ = nullptr;
};

}  // namespace zq
