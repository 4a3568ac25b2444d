/*
 * Rows and cells form a tree here: a row chains its cells, a cell chains its paragraphs, and a
 * paragraph may itself be a row. SetCellPara gives cells the column numbers that index the row's
 * boundary array, so it has to run before the lookups by position and the merge searches. Those
 * searches walk to neighbouring rows and match cells by boundary position, not by column number,
 * because the rows of one block may be divided differently. Line records, heights and the cell
 * cursor sit on the same nodes and can be cut or reset without touching the content.
 */
#include "word/model/table_nodes.h"

#include <algorithm>
#include <cstdint>

namespace zq {

// ---- rows

Ref<_W_TABLE_PARA> _W_TABLE_PARA::New(void* app, Ref<_W_PARA_STYLE> props, int* err) {
  Ref<_W_TABLE_PARA> row = Make<_W_TABLE_PARA>(app, err);
  if (!row) return row;
  row->SetParaStyle(std::move(props));
  // AbsoluteObject uses this array without a null test, so a row whose array could not be made is
  // dropped as a whole.
  row->objects_ = _W_SPEC_DRAW_ARRAY::New(app, err);
  return *err ? nullptr : row;
}

void _W_TABLE_PARA::AbsoluteObject(_W_SPEC_DRAW_ARRAY* page_objects, int height, int dx, int y, int top,
                                   int* err, int carrier) {
  *err = ERR_OK;
  if (!page_objects) return;
  const bool first_piece = top <= 0;
  // Summed in 64 bits so that a very large height cannot overflow.
  const int64_t bottom = int64_t{top} + height;
  for (int i = 0; i < objects_->Count();) {
    _W_SPEC_DRAW_ITEM* item = objects_->At(i);
    const bool follows = item->FollowsTextY();
    // With top 100 and height 50, a text-following object at y 120 goes with this piece, while one
    // at 150 waits for the next.
    const bool in_piece = follows ? item->y < bottom && (item->y >= top || first_piece) : first_piece;
    if (!in_piece) {
      ++i;
      continue;
    }
    bool known = false;
    for (int k = 0; k < page_objects->Count() && !known; ++k) known = page_objects->At(k) == item;
    if (!known) page_objects->Add(item, err);
    // Returning before the move and the removal leaves an object that could not be added on the
    // row, at its old position.
    if (*err) return;
    item->Move(item->FollowsTextX() ? dx : 0, follows ? y - top : 0);
    item->carried_by = carrier;
    // The next object slides into slot `i`, so the index does not advance on this path.
    objects_->RemoveAt(i);
  }
}

void _W_TABLE_PARA::AppendCell(_W_CELL_PARA* cell) { cells_.Append(cell); }

_W_CELL_PARA* _W_TABLE_PARA::BeginCell() const { return static_cast<_W_CELL_PARA*>(cells_.First()); }
_W_CELL_PARA* _W_TABLE_PARA::EndCell() const { return static_cast<_W_CELL_PARA*>(cells_.Last()); }

void _W_TABLE_PARA::SetCellPara() {
  _W_CELL_PARA* cell = BeginCell();
  if (cell) first_cp = cell->first_cp;
  const int columns = ItcMac();
  int column = 0;
  for (; cell; cell = cell->NextCell()) {
    // With three columns, cells of span 2, -1 and 1 get columns 0, 2 and -1: the row is already
    // full when the third is reached.
    if (column >= columns) {
      cell->column = -1;  // past the row's cells
      continue;
    }
    cell->column = column;
    column += cell->span < 0 ? 1 : cell->span;
  }
}

bool _W_TABLE_PARA::IsCellEmpty(const _W_CELL_PARA* cell) { return !cell || cell->column == -1; }

bool _W_TABLE_PARA::isLast(const _W_CELL_PARA* cell) const {
  return cell && cell->column + (cell->span > 1 ? cell->span : 1) == ItcMac();
}

_W_CELL_PARA* _W_TABLE_PARA::CellPara_DxaCenterAt(int x) const {
  const int column = TableStyle() ? TableStyle()->Col_DxaCenterAt(x) : -1;
  if (column < 0) return nullptr;
  for (_W_CELL_PARA* cell = BeginCell(); cell; cell = cell->NextCell())
    if (cell->column == column) return cell;
  return nullptr;
}

int _W_TABLE_PARA::Width() const {
  const _W_TABLE_STYLE* t = TableStyle();
  if (!t || !t->ItcMac()) return 0;
  return t->DxaCenterAt(t->ItcMac()) - t->DxaCenterAt(0);
}

_W_TABLE_PARA* _W_TABLE_PARA::PrevTablePara() const {
  const _W_BASE_PARA* prev = Prev();
  if (!prev || prev->Type() != kParaRow) return nullptr;
  const auto* row = static_cast<const _W_TABLE_PARA*>(prev);
  // Rows with different inner boundaries still belong together; a row without table properties
  // ends the block.
  if (!TableStyle() || !row->TableStyle() || !TableStyle()->IsSameCells(*row->TableStyle())) return nullptr;
  return const_cast<_W_TABLE_PARA*>(row);
}

_W_TABLE_PARA* _W_TABLE_PARA::NextTablePara() const {
  const _W_BASE_PARA* next = Next();
  if (!next || next->Type() != kParaRow) return nullptr;
  const auto* row = static_cast<const _W_TABLE_PARA*>(next);
  if (!TableStyle() || !row->TableStyle() || !TableStyle()->IsSameCells(*row->TableStyle())) return nullptr;
  return const_cast<_W_TABLE_PARA*>(row);
}

namespace {

// The cell of `row` that starts where `cell` of `from` starts.
_W_CELL_PARA* SameEdge(const _W_TABLE_PARA* row, const _W_TABLE_PARA* from, const _W_CELL_PARA* cell) {
  // A cell starting at 2000 in column 1 finds the other row's cell that starts at 2000, even if
  // that one is in column 3. A position inside a wider cell of the other row gives null.
  if (!row || !from->TableStyle()) return nullptr;
  return row->CellPara_DxaCenterAt(from->TableStyle()->DxaCenterAt(cell->column));
}

}  // namespace

_W_CELL_PARA* _W_TABLE_PARA::VertTopCell(_W_CELL_PARA* cell) const {
  if (!cell || !cell->IsVertMerged() || cell->IsVertRestart()) return cell;
  if (cell->vert_top_) return cell->vert_top_;
  // Climb while the cells above continue the merge, stopping at a cached answer or the top.
  _W_CELL_PARA* top = cell;
  const _W_TABLE_PARA* row = this;
  for (;;) {
    const _W_TABLE_PARA* up = row->PrevTablePara();
    _W_CELL_PARA* above = SameEdge(up, row, top);
    // If the merge has no restart cell above, the highest continuation reached serves as its top.
    if (!above || !above->IsVertMerged()) break;
    if (above->IsVertRestart()) {
      top = above;
      break;
    }
    if (above->vert_top_) {
      top = above->vert_top_;
      break;
    }
    top = above;
    row = up;
  }
  // Only the cell asked about stores the answer; cells passed on the climb stay uncached.
  cell->vert_top_ = top;
  return top;
}

bool _W_TABLE_PARA::IsMergeContinued(const _W_CELL_PARA* cell) const {
  if (!cell || !cell->IsVertMerged()) return false;
  const _W_CELL_PARA* below = SameEdge(NextTablePara(), this, cell);
  // A restart below opens a merge of its own, so it does not continue this one.
  return below && below->IsVertMerged() && !below->IsVertRestart();
}

_W_CELL_PARA* _W_TABLE_PARA::CellBelow(const _W_CELL_PARA* cell) const {
  return cell ? SameEdge(NextTablePara(), this, cell) : nullptr;
}

void _W_TABLE_PARA::DeleteLines(int y) {
  lines_.KeepAbove(y);
  height = lines_.Empty() ? 0 : y;
}

void _W_BASE_PARA::DeleteLines(_W_BASE_PARA* first, int y, const _W_BASE_PARA* last, bool keep_rows) {
  for (_W_BASE_PARA* para = first; para; para = para->Next()) {
    // Only the first node is cut at `y`; the later ones, `last` included, are cut at 0. A null
    // `last` runs to the end of the chain.
    const int keep = para == first ? y : 0;
    if (para->IsTextPara()) {
      static_cast<_W_TEXT_PARA*>(para)->DeleteLines(keep);
    } else if (para->IsTable() && !keep_rows) {
      static_cast<_W_TABLE_PARA*>(para)->DeleteLines(keep);
    }
    if (para == last) break;
  }
}

void _W_TABLE_PARA::CleanLines() {
  low_height = -1;
  lines_.Clear();
  // This reaches the cells' own records and cursors, but not the lines of the paragraphs inside
  // them.
  for (_W_CELL_PARA* cell = BeginCell(); cell; cell = cell->NextCell()) cell->CleanLines();
}

// ---- cells

void _W_CELL_PARA::AppendPara(_W_BASE_PARA* para) {
  if (content_.Empty() && para) first_cp = para->first_cp;
  content_.Append(para);
  // A paragraph whose end is still negative leaves the cell's end where the previous paragraph put
  // it.
  if (para && para->end_cp >= 0) end_cp = para->end_cp;
}

bool _W_CELL_PARA::IsEmbed(const _W_BASE_PARA* para) const {
  for (const _W_BASE_PARA* p = content_.First(); p; p = p->Next())
    if (p == para) return true;
  return false;
}

_W_CELL_PARA* _W_CELL_PARA::NextCell() const { return static_cast<_W_CELL_PARA*>(Next()); }

// Call this once per cell, from left to right: a merged follower's own call sets its span to 0,
// after which it would count as one column here whatever span it was read with.
void _W_CELL_PARA::CalcColSpan() {
  if (!tc_) return;
  if (tc_->f.fMerged || (tc_->f.fVertMerge && !tc_->f.fVertRestart)) {
    span = 0;
    return;
  }
  // Each cell covers at least one grid column; a cell read with a span of several columns
  // brings them all.
  int n = span > 1 ? span : 1;
  for (const _W_CELL_PARA* cell = NextCell(); cell && cell->tc_ && cell->tc_->f.fMerged;
       cell = cell->NextCell())
    n += cell->span > 1 ? cell->span : 1;
  span = n;
}

int _W_CELL_PARA::CellWidth(const _W_TABLE_STYLE* props) const {
  if (!props || column < 0) return 0;
  // A cell at column 1 with span 2 runs from boundary 1 to boundary 3; a span of 0 or -1 is
  // measured as one column.
  const int right = props->DxaCenterAt(column + (span > 1 ? span : 1));
  const int left = props->DxaCenterAt(column);
  return right < 0 || left < 0 ? 0 : right - left;
}

int _W_CELL_PARA::CellCount(const _W_CELL_PARA* first, const _W_CELL_PARA* last) {
  if (!first) return 0;
  if (!last) {
    last = first;
    while (last->NextCell()) last = last->NextCell();
  }
  // From a first cell at column 1 to a last cell at column 4 with span 2, this gives 4 + 2 - 1 =
  // 5.
  return last->column + (last->span > 1 ? last->span : 1) - first->column;
}

void _W_CELL_PARA::CleanLines() {
  lines_.Clear();
  height = -1;
  cur_para = nullptr;
  cur_offset = -1;
  used_height = 0;
}

const _W_LINE_REC* QueryTextLine(const _W_BASE_PARA* para, int y, int* below) {
  if (!para) return nullptr;
  if (para->IsTextPara()) {
    const auto* text = static_cast<const _W_TEXT_PARA*>(para);
    if (!text->Line() || y >= std::max(0, text->height)) return nullptr;
    _W_LINE_REC* first = nullptr;
    _W_LINE_REC* last = nullptr;
    text->ShownLines(y, -1, &first, &last);
    if (!first) return nullptr;
    *below = text->Dyabefore() + first->Bottom();
    return first;
  }
  if (para->Type() != kParaRow) return nullptr;
  const _W_CELL_PARA* cell = static_cast<const _W_TABLE_PARA*>(para)->BeginCell();
  int top = 0;
  for (const _W_BASE_PARA* child = cell ? cell->FirstPara() : nullptr; child; child = child->Next()) {
    const int h = std::max(0, child->height);
    // For children of height 100 and 80 and a `y` of 130, the second child is asked for depth 30,
    // and its answer is raised by 100. If a child has no line there, the following ones are
    // searched from their start.
    if (top + h > y) {
      int inner = 0;
      if (const _W_LINE_REC* line = QueryTextLine(child, std::max(0, y - top), &inner)) {
        *below = top + inner;
        return line;
      }
    }
    top += h;
  }
  return nullptr;
}

}  // namespace zq
