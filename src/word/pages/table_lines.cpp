/*
 * Turns a table row's stored measures into document units and answers where cell content lies in
 * the laid-out row. A table line finds the item for a cell, and the item walks the cell's chain of
 * slices to the one its stretch begins in. The slice then gives the position of its paragraphs
 * inside the cell box. The walks rely on slices being chained in rising cellY order, and MergeItem
 * changes the slice heights and paragraph ends that later placement reads.
 */
#include "word/pages/table_lines.h"

#include <algorithm>

#include "word/model/table_style.h"

namespace zq {

// A stored width of 1440 gives 600. The product is taken in 64 bits so that a large width cannot
// overflow before the division.
int WRowWidth(const _W_TABLE_PARA* row) { return static_cast<int>(int64_t{row->Width()} * 600 / 1440); }

int WRowLeft(const _W_TABLE_PARA* row, int length) {
  const int width = WRowWidth(row);
  switch (row->TableStyle_jc()) {
    case 1:
      // A row wider than the column gets a negative left edge: length 500 and width 600 give -50.
      return (length - width) / 2;
    case 2:
      return length - width;
    default:
      break;
  }
  const _W_TABLE_STYLE* style = row->TableStyle();
  return style ? static_cast<int>(int64_t{style->DxaCenterAt(0) + style->dxaGapHalf} * 600 / 1440) : 0;
}

bool _W_CellLInfo_Item::IsOnlys(const _W_CellLInfo_Item* const* first, int count) {
  for (int i = 0; i < count; ++i)
    if (!first[i] || !first[i]->IsOnly()) return false;
  return true;
}

_W_Cell_LInfo* _W_CellLInfo_Item::FirstLine() const {
  if (!cell) return nullptr;
  _W_Cell_LInfo* found = nullptr;
  for (_W_LINE_REC* rec = cell->GetLineInfo(0); rec; rec = rec->Next()) {
    _W_Cell_LInfo* slice = static_cast<_W_Cell_LInfo*>(rec);
    // Slices starting at or above fromY stay candidates, and the walk ends at the first whose
    // content reaches past it. With slices at 0 (100 high) and 100 (50 high), fromY 100 selects
    // the second. An offset beyond all content yields the last slice.
    if (slice->cellY > fromY) break;
    found = slice;
    if (slice->cellY + std::max(slice->contentHeight, 0) > fromY) break;
  }
  return found;
}

bool _W_CellLInfo_Item::IsEmpty() const {
  const _W_Cell_LInfo* slice = FirstLine();
  return !slice || !slice->firstPara;
}

int _W_CellLInfo_Item::CellY() const {
  const _W_Cell_LInfo* slice = FirstLine();
  return slice ? slice->cellY : 0;
}

_W_Cell_LInfo* _W_CellLInfo_Item::FindCellLineInfo(const _W_BASE_PARA* para) const {
  for (_W_LINE_REC* rec = FirstLine(); rec; rec = rec->Next()) {
    _W_Cell_LInfo* slice = static_cast<_W_Cell_LInfo*>(rec);
    // The second test keeps the starting slice in the search even when the stretch is empty, with
    // toY equal to fromY.
    if (slice->cellY >= toY && slice->cellY > fromY) break;
    if (slice->HasPara(para)) return slice;
  }
  return nullptr;
}

_W_Cell_LInfo* _W_Tbl_LInfo::FindCellLineInfo(const _W_CELL_PARA* cell, const _W_BASE_PARA* para) const {
  for (const Owned<_W_CellLInfo_Item>& item : cells_) {
    if (item->cell == cell) return item->FindCellLineInfo(para);
  }
  return nullptr;
}

_W_CellLInfo_Item* _W_Tbl_LInfo::SeekItem(int at) const {
  for (const Owned<_W_CellLInfo_Item>& item : cells_) {
    if (item->XPos() >= at) return item.get();
  }
  return nullptr;
}

int _W_Tbl_LInfo::MarginTop(bool force) const {
  int m = 0;
  for (const Owned<_W_CellLInfo_Item>& item : cells_) m = std::max(m, item->MarginTop(force));
  return m;
}

int _W_Tbl_LInfo::MarginBottom(bool force) const {
  int m = 0;
  for (const Owned<_W_CellLInfo_Item>& item : cells_) m = std::max(m, item->MarginBottom(force));
  return m;
}

int _W_Tbl_LInfo::Width() const {
  int right = 0;
  for (const Owned<_W_CellLInfo_Item>& item : cells_) right = std::max(right, item->X2());
  return right;
}

int _W_Cell_LInfo::ContentTop(const _W_CELL_PARA* cell, int height) const {
  const int margin_top = cellY == 0 ? cell->margin_top : 0;
  // The bottom margin and border take room only in the slice that ends the cell.
  const int inner = height - margin_top - (endsCell ? cell->margin_bottom + cell->border_bottom : 0);
  const _W_TC* tc = cell->TC();
  int top = margin_top;
  if (tc && contentHeight >= 0 && inner > contentHeight) {
    // With height 100, margins of 10, no border and content 40, inner is 80, so centring gives 30
    // and bottom alignment 50.
    if (tc->f.vertAlign == 1) top += (inner - contentHeight) / 2;
    if (tc->f.vertAlign == 2) top += inner - contentHeight;
  }
  return top;
}

_W_Cell_LInfo::ContentPlace _W_Cell_LInfo::PlaceIn(const _W_CELL_PARA* cell, int x, int y, int width,
                                                   int height) const {
  ContentPlace place;
  const int content_width = std::max(1, width - cell->margin_left - cell->margin_right);
  if (!cell->vertical) {
    place.origin = x + cell->margin_left;
    place.cross = y + ContentTop(cell, height);
    place.length = content_width;
    return place;
  }
  const int margin_top = cellY == 0 ? cell->margin_top : 0;
  int across = 0;
  for (const _W_BASE_PARA* p = firstPara; p; p = p->Next()) {
    across += std::max(0, p->height);
    if (p == lastPara) break;
  }
  int right = x + width - cell->margin_right;
  const _W_TC* tc = cell->TC();
  if (tc && across < content_width) {
    // Free space moves the first line's right edge leftwards: 200 wide without margins and 80
    // across, the edge goes from 200 to 140, or to 80 below.
    if (tc->f.vertAlign == 1) right -= (content_width - across) / 2;
    if (tc->f.vertAlign == 2) right -= content_width - across;
  }
  place.origin = y + margin_top;
  place.cross = right;
  place.length =
      std::max(1, height - margin_top - (endsCell ? cell->margin_bottom + cell->border_bottom : 0));
  place.vertical = true;
  return place;
}

void _W_Cell_LInfo::MergeItem(int h, const _W_Cell_LInfo* prev) {
  const _W_Cell_LInfo* next = static_cast<const _W_Cell_LInfo*>(Next());
  if (merged || !next || next->merged || (prev && !prev->startsPiece)) return;
  mergedHeight = h;
  for (_W_LINE_REC* rec = Next(); rec; rec = rec->Next()) {
    _W_Cell_LInfo* slice = static_cast<_W_Cell_LInfo*>(rec);
    if (slice->startsPiece) break;
    slice->merged = 1;
    mergedHeight += slice->Height();
    // A slice without paragraphs adds its height but must not replace the last paragraph.
    if (slice->firstPara) {
      lastPara = slice->lastPara;
      lastParaY = slice->lastParaY;
      // An unset height is -1 and counts as 0, so it does not shorten the sum.
      contentHeight = std::max(contentHeight, 0) + std::max(slice->contentHeight, 0);
    }
    if (slice->endsCell) break;
  }
}

bool _W_Cell_LInfo::HasPara(const _W_BASE_PARA* para) const {
  for (const _W_BASE_PARA* p = firstPara; p; p = p->Next()) {
    // Testing before the end check makes lastPara itself count as held.
    if (p == para) return true;
    if (p == lastPara) break;
  }
  return false;
}

}  // namespace zq
