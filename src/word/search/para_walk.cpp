#include "word/search/para_walk.h"

namespace zq {

bool WParaWalk::Begin(const _W_TEXT_AREA* story, bool last, int* err) {
  frames_.Clear();
  para_ = nullptr;
  if (!story) return false;
  return Settle(last ? story->LastPara() : story->FirstPara(), last, err);
}

bool WParaWalk::At(_W_BASE_PARA* node, bool backward, int* err) {
  frames_.Clear();
  para_ = nullptr;
  return node && Settle(node, backward, err);
}

_W_CELL_PARA* WParaWalk::PrevCell(_W_TABLE_PARA* row, _W_CELL_PARA* cell) {
  _W_CELL_PARA* prev = nullptr;
  for (_W_CELL_PARA* c = row->BeginCell(); c && c != cell; c = c->NextCell()) prev = c;
  return prev;
}

// Goes down into row `node`, at its first (last) cell. The frames grow with the model's own
// nesting, which the readers bound; nothing here recurses.
void WParaWalk::Enter(_W_BASE_PARA* node, bool backward, int* err) {
  auto* row = static_cast<_W_TABLE_PARA*>(node);
  frames_.Add({row, backward ? row->EndCell() : row->BeginCell()}, err);
}

// From `node` (which may be null: the end of a chain), finds the nearest text paragraph in the
// walk's direction, climbing out of cells and rows and into them as needed.
bool WParaWalk::Settle(_W_BASE_PARA* node, bool backward, int* err) {
  for (;;) {
    if (*err) return false;
    if (node) {
      if (node->Type() == kParaText) {
        para_ = static_cast<_W_TEXT_PARA*>(node);
        return true;
      }
      if (node->Type() == kParaRow) {
        Enter(node, backward, err);
        if (*err) return false;
        Frame& f = frames_.Last();
        node = f.cell ? (backward ? f.cell->LastPara() : f.cell->FirstPara()) : nullptr;
        continue;
      }
      node = backward ? node->Prev() : node->Next();
      continue;
    }
    if (frames_.Empty()) {
      para_ = nullptr;
      return false;
    }
    Frame& f = frames_.Last();
    _W_CELL_PARA* cell = f.cell ? (backward ? PrevCell(f.row, f.cell) : f.cell->NextCell()) : nullptr;
    if (cell) {
      f.cell = cell;
      node = backward ? cell->LastPara() : cell->FirstPara();
      continue;
    }
    _W_TABLE_PARA* row = f.row;
    frames_.RemoveAt(frames_.Size() - 1);
    node = backward ? row->Prev() : row->Next();
  }
}

bool WParaWalk::Next(int* err) { return para_ && Settle(para_->Next(), false, err); }

bool WParaWalk::Prev(int* err) { return para_ && Settle(para_->Prev(), true, err); }

}  // namespace zq
