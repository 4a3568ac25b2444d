#include <algorithm>

#include "graphics/device/dc.h"
#include "word/draw/drawers.h"

namespace zq {

void _W_Tbl_Drawer::Construct(_VIEWER* viewer, _DC* dc, _W_TABLE_PARA* row, const _W_Tbl_LInfo* line,
                              const Frame& frame, int* err) {
  InitDrawer(viewer, dc, err);
  row_ = row;
  line_ = line;
  frame_ = frame;
}

_DRAW_Hcy* _W_Tbl_Drawer::Finish(_DC* dc) {
  RestoreBackColor(dc);
  _DRAW_Hcy* parent = Parent();
  Release();
  return parent;
}

const _W_Cell_LInfo* _W_Tbl_Drawer::SliceOf(const _W_CellLInfo_Item* item) const {
  // A cell keeps one slice per table line of its row, so the slices stand at the lines' tops.
  const _W_CELL_PARA* cell = item->cell;
  if (!cell) return nullptr;
  const _W_LINE_REC* slice = cell->GetEndLineInfo(line_->Top());
  return slice && slice->Top() == line_->Top() ? static_cast<const _W_Cell_LInfo*>(slice) : nullptr;
}

int _W_Tbl_Drawer::CellLeft(const _W_CellLInfo_Item* item) const {
  // Right to left the first cell stands at the row's right end.
  return frame_.mirrored ? frame_.left + frame_.width - item->XPos() - item->Width()
                         : frame_.left + item->XPos();
}

int _W_Tbl_Drawer::CellHeight(const _W_CellLInfo_Item* item) const {
  const _W_Cell_LInfo* slice = SliceOf(item);
  return slice ? slice->CellHeight(line_->Height()) : line_->Height();
}

_DRAW_Hcy* _W_Tbl_Drawer::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  for (;;) {
    if (after_cell_) {
      // A cell's diagonals go over its content.
      after_cell_ = false;
      DrawDiagonals(dc, line_->CellAt(cell_++), err);
      if (*err) return Finish(dc);
    }
    if (cell_ >= line_->CellCount()) return Finish(dc);
    ++*counter;
    _DRAW_Hcy* child = DrawCell(dc, line_->CellAt(cell_), err);
    if (*err) return Finish(dc);
    if (child) return child;
    if (!after_cell_) ++cell_;  // a cell drawn elsewhere
  }
}

_DRAW_Hcy* _W_Tbl_Drawer::DrawCell(_DC* dc, const _W_CellLInfo_Item* item, int* err) {
  const _W_CELL_PARA* cell = item ? item->cell : nullptr;
  const _W_Cell_LInfo* slice = item ? SliceOf(item) : nullptr;
  // Cells merged into the slice above are drawn by the cell they continue.
  if (!cell || !slice || slice->merged) return nullptr;
  const _W_TABLE_STYLE* style = row_->TableStyle();
  const _W_TC* tc = cell->TC();
  const int height = CellHeight(item);
  const int x = CellLeft(item), y = frame_.top, w = item->Width();
  if (dc->IndexColorTable()) dc->SetBackColor(back_color_);
  if (style) {
    const int shd = style->CellShd(cell->shd > 0 ? cell->shd : style->ShdAt(cell->column));
    painter_.DrawShd(dc, x, y, w, height, shd, err);
    if (*err) return nullptr;
    int left = style->CellBrcLeft(doc_, tc, cell->first_cell);
    int right = style->CellBrcRight(doc_, tc, cell->last_cell);
    if (frame_.mirrored) std::swap(left, right);
    // Inside a vertical merge the cells' shared edges are left out, so that the merged cells read
    // as one; where a page or the drawer's range cuts the merge, its edge is drawn.
    const bool first_line = row_->GetLineInfo(0) == line_;
    const bool joins_above = cell->IsVertMerged() && !cell->IsVertRestart() && row_->PrevTablePara() &&
                             first_line && !frame_.force_top;
    const bool joins_below = row_->IsMergeContinued(cell) && !line_->Next() && !frame_.force_bottom;
    const int top = joins_above ? 0 : style->CellBrcTop(doc_, tc, cell->row_top || frame_.force_top);
    const int bottom =
        joins_below ? 0 : style->CellBrcBottom(doc_, tc, cell->row_bottom || frame_.force_bottom);
    painter_.DrawBorder(dc, x, y, w, height, left, top, right, bottom, err);
    if (*err) return nullptr;
  }
  after_cell_ = true;
  if (!slice->firstPara) return nullptr;
  // The content sits inside the margins; its top margin only where the cell starts.
  const _W_Para_Drawer::Range range{slice->firstPara, slice->firstParaY, slice->lastPara, slice->lastParaY};
  // Vertical cells run their lines down the cell from its right edge; the alignment moves them
  // across.
  const _W_Cell_LInfo::ContentPlace at = slice->PlaceIn(cell, x, y, w, height);
  const _W_Para_Drawer::Place place{at.origin, at.cross, at.length};
  WTextKind kind = kTextHorizontal;
  const int width_kind = tc ? tc->GetCharWidthAlgorism() : 1;
  if (at.vertical) kind = width_kind >= 4 ? kTextCentred : kTextVertical;
  Owned<_W_Para_Drawer> drawer = _W_Para_Drawer::New(app(), viewer_, dc, range, place, kind, false, err);
  if (drawer && kind == kTextCentred) drawer->centred_width_kind = width_kind;
  return AdoptChild(std::move(drawer), err);
}

void _W_Tbl_Drawer::DrawDiagonals(_DC* dc, const _W_CellLInfo_Item* item, int* err) {
  const _W_CELL_PARA* cell = item ? item->cell : nullptr;
  const _W_TABLE_STYLE* style = row_->TableStyle();
  if (!cell || !style) return;
  const _W_TC* tc = cell->TC();
  int down = tc && tc->f.brcTL2BR > 0 ? tc->f.brcTL2BR : style->brcTL2BRStyle;
  int up = tc && tc->f.brcTR2BL > 0 ? tc->f.brcTR2BL : style->brcTR2BLStyle;
  if (down <= 0 && up <= 0) return;
  // Mirrored, the diagonal from the leading top corner falls the other way.
  if (frame_.mirrored) std::swap(down, up);
  painter_.DrawCellInsideBorder(dc, CellLeft(item), frame_.top, item->Width(), CellHeight(item), down, up,
                                err);
}

}  // namespace zq
