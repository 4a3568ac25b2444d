// Table rows in the body: placed whole or cut between cell lines, and floating rows collected
// into table objects.
#include "word/pages/section_layout.h"

#include <algorithm>
#include <cstdint>

#include "word/pages/block_layout.h"
#include "word/pages/table_lines.h"

namespace zq {

// ---- Table rows ----------------------------------------------------------------------------

void _W_Sec_Align::PlaceRow(int* counter, int* err) {
  auto* row = static_cast<_W_TABLE_PARA*>(para_);
  // A row with no cell to lay out still takes the height it asks, once.
  if (WRowDone(row) && (row->height > 0 || WRowRemainingHeight(row) <= 0)) {
    para_state_ = kParaStateDone;
    return;
  }
  const _W_TABLE_STYLE* style = row->TableStyle();
  const int x = column_->x + (style ? Twips(style->DxaCenterAt(0) + style->dxaGapHalf) : 0);
  const bool empty = IsColumnEmpty();
  const int avail = column_->height - column_->usedHeight - ftn_reserve_;
  if (row->height <= 0) {
    // The text of a vertical merge that goes on below starts in this row: the rows below share
    // its height only when all of it fits here; else the row holds it, as a row of its own. Its
    // text is cut only with its own row's pieces, so rows sharing it could not carry the part
    // that runs past the column's foot onto the next page.
    row->merges_shared = 1;
    row->merges_shared = WMergeNeed(row) <= avail && WRowRemainingHeight(row) <= avail ? 1 : 0;
  }
  const int rest = WRowRemainingHeight(row);
  if (rest <= avail) {
    PlacePiece(row, rest, x, nullptr, empty, err);
    if (!*err) para_state_ = kParaStateDone;
    return;
  }
  // Cut the row where the lines of its cells allow; an empty column takes at least one line of
  // each cell, so the row always moves on.
  Array<int> ends(app());
  int piece = 0;
  WCutNestedRows(row, avail, empty, err);
  if (*err) return;
  const bool progress = WRowCut(row, avail, empty, &ends, &piece, err);
  if (*err) return;
  if (!progress && empty) {
    // Even an empty column takes no line: what is left of the cells holds no line (only the
    // space below the last ones), so the row ends here rather than starting page after page.
    ends.Clear();
    for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
      ends.Add(cell->content_height, err);
      if (*err) return;
    }
    PlacePiece(row, std::min(rest, std::max(avail, 0)), x, ends.Data(), empty, err);
    if (!*err) para_state_ = kParaStateDone;
    ++*counter;
    return;
  }
  if (!progress) {
    // Nothing of the row fits below what the column holds: continue in the next column.
    DoColumnBreak(err);
    ++*counter;
    return;
  }
  PlacePiece(row, piece, x, ends.Data(), empty, err);
  if (*err) return;
  ++*counter;
  if (WRowDone(row)) para_state_ = kParaStateDone;
}

bool _W_Sec_Align::IsFloatingRow(const _W_BASE_PARA* para) const {
  if (!para || !para->IsTable() || endnote_flow_ || !sec_style_) return false;
  // Vertical text has no inline rows: every row stands in a table object, drawn across.
  return sec_style_->IsVertical() || static_cast<const _W_TABLE_PARA*>(para)->IsWrapTable();
}

void _W_Sec_Align::CollectFloatingRow(_W_TABLE_PARA* row, int* err) {
  const _W_TABLE_STYLE* style = row->TableStyle();
  const int dx = style->dxaAbs, dy = style->dyaAbs;
  const bool vertical = IsVerticalText();
  const bool in_flow = vertical && !row->IsWrapTable();
  // Inline rows of vertical text go on in the table of the flow, whatever their position values.
  const bool same = wrap_table_ && (in_flow ? wrap_table_->wrap_flag == kWrapTopBottom
                                            : wrap_table_->wrap_flag != kWrapTopBottom &&
                                                  dx == wrap_table_->xcode && dy == wrap_table_->ycode);
  if (wrap_table_ && !same) {
    AddWrapTable(err);  // a row at another place begins a table of its own
    if (*err) return;
  }
  row->merges_shared = 1;  // a table object is never cut
  row->height = WRowRemainingHeight(row);
  // A table in the vertical flow needs its width across the column.
  if (in_flow && !wrap_table_ && Check_ColumnYPos(WRowWidth(row), err) && *err) return;
  // Against the paragraph, the position in the column counts once.
  const WTablePlace place =
      vertical ? VerticalTablePlace(row)
               : WFloatingTablePlace(row, FrameAt(0), column_->width, column_->y + column_->usedHeight);
  // Shapes in the cells of a turned table are not placed: their axes are not exchanged here.
  _W_SPEC_DRAW_ARRAY* objects = page_ && !vertical ? page_->Drawings() : nullptr;
  if (objects) AddRowObjectsFindinfo(row, err);
  if (*err) return;
  // The cells' objects stand against the frame the builder had: the column's.
  const bool begins = WCollectFloatingRow(row, place, &wrap_table_, objects, FrameAt(0).column_left, err);
  if (!*err && begins && in_flow) wrap_table_->wrap_flag = kWrapTopBottom;
}

WTablePlace _W_Sec_Align::VerticalTablePlace(const _W_TABLE_PARA* row) const {
  const _W_TABLE_STYLE* style = row->TableStyle();
  const int width = WRowWidth(row);
  WTablePlace place;
  if (!row->IsWrapTable()) {
    // In the flow: left of what the column holds, the row's indent down from the column's top.
    place.x = column_->x + column_->width - column_->usedHeight - width;
    place.y = column_->y + WRowLeft(row, column_->height);
    return place;
  }
  // The frame position values with the axes of vertical text, as for shapes: the horizontal
  // value places the table across the body, the vertical one down it, and the paragraph
  // reference counts from the column's top.
  const WPageFrame page = FrameAt(0);
  const int dx = style->dxaAbs, dy = style->dyaAbs;
  place.x = WFrameX(page, column_->width, dx < 0 ? dx : Twips(dx), style->Bx(), width, &place.alt_x);
  int alt_y = -1;
  place.y = WFrameY(page, column_->y, dy < 0 ? dy : Twips(dy), style->By(), row->height, &alt_y);
  return place;
}

void _W_Sec_Align::AddRowObjectsFindinfo(const _W_TABLE_PARA* row, int* err) {
  *err = ERR_OK;
  // Laid out in a cell, they are placed on the page with the row: their place is known then.
  const _W_SPEC_DRAW_ARRAY* held = row->Objects();
  for (int i = 0; held && i < held->Count() && !*err; ++i) AddObjFindinfo(held->At(i), true, err);
}

void _W_Sec_Align::AddWrapTable(int* err) {
  *err = ERR_OK;
  if (!wrap_table_) return;
  Ref<_W_TABLE> table = std::move(wrap_table_);
  if (!page_) return;
  page_->AddDrawing(table.get(), err);
  if (!*err) builder_->AddWrapObject(table.get(), this, err);
}

void _W_Sec_Align::PlacePiece(_W_TABLE_PARA* row, int height, int x, const int* ends, bool starts, int* err) {
  const int top = std::max(0, row->height);
  WAddRowPiece(row, height, x, ends, starts, !starts, err);
  if (*err) return;
  // The objects anchored in the part of the row that this piece holds go on this page; the
  // last piece takes what is left below.
  if (page_) {
    PlaceRowPieceObjects(row, WRowDone(row) ? INT32_MAX : height, top, err);
    if (*err) return;
  }
  row->height = top + height;
  UserLineHeight(height, err);
}

void _W_Sec_Align::PlaceRowPieceObjects(_W_TABLE_PARA* row, int height, int top, int* err) {
  *err = ERR_OK;
  _W_SPEC_DRAW_ARRAY* held = row->Objects();
  if (!held || !held->Count()) return;
  Array<_W_SPEC_DRAW_ITEM*> before(app());
  for (int i = 0; i < held->Count() && !*err; ++i) before.Add(held->At(i), err);
  if (*err) return;
  row->AbsoluteObject(page_->Drawings(), height, WRowLeft(row, column_->width),
                      column_->y + column_->usedHeight, top, err);
  // Those that left the row stand on this page now.
  for (int i = 0; i < before.Size() && !*err; ++i) {
    bool kept = false;
    for (int k = 0; k < held->Count() && !kept; ++k) kept = held->At(k) == before[i];
    if (!kept) AddObjFindinfo(before[i], true, err);
  }
}

}  // namespace zq
