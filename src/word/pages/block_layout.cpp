#include "word/pages/block_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "word/pages/table_lines.h"

namespace zq {

int WLaidOutHeight(const _W_BASE_PARA* para) {
  if (!para) return 0;
  if (para->IsTextPara()) {
    // Layout adds the space before to the first line and the space after to the last, so the
    // drawers' paragraph rectangles, which leave both out, and the offsets of the columns
    // count them too.
    const auto* text = static_cast<const _W_TEXT_PARA*>(para);
    const _W_LINE_REC* last = text->LastLine();
    if (!last) return 0;
    return text->Dyabefore() + last->Bottom() + _W_PARA_STYLE::dyaAfterOf(text, text->ParaStyle());
  }
  if (para->IsTable()) return WBlockLayout::RowHeight(static_cast<const _W_TABLE_PARA*>(para));
  return 0;
}

int WVerticalCellLength(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell) {
  constexpr int kDefaultLength = 1200;  // two inches
  const _W_TABLE_STYLE* style = row ? row->TableStyle() : nullptr;
  const int row_height = style ? std::abs(int{style->dyaRowHeight}) * 600 / 1440 : 0;
  if (row_height == 0) return kDefaultLength;
  return std::max(1, row_height - cell->margin_top - cell->margin_bottom);
}

namespace {

int VerticalExtent(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell) {
  const int length = WVerticalCellLength(row, cell);
  const _W_TABLE_STYLE* style = row->TableStyle();
  if (style && style->dyaRowHeight != 0) return length;
  // Laid out again down a taller row, its lines may be longer than the first length.
  int longest = 1;
  for (const _W_BASE_PARA* para = cell->FirstPara(); para; para = para->Next()) {
    if (para->IsTextPara()) longest = std::max(longest, static_cast<const _W_TEXT_PARA*>(para)->Width());
    if (para == cell->LastPara()) break;
  }
  return longest;
}

/// Whether `cell` shows nothing: every paragraph of it is an empty text paragraph.
bool IsBlankCell(const _W_CELL_PARA* cell) {
  for (const _W_BASE_PARA* para = cell->FirstPara(); para; para = para->Next()) {
    if (!para->IsTextPara() || !static_cast<const _W_TEXT_PARA*>(para)->IsEmptyChar()) return false;
    if (para == cell->LastPara()) break;
  }
  return true;
}

void ClearObjects(_W_SPEC_DRAW_ARRAY* objects) {
  while (objects && objects->Count()) objects->RemoveAt(objects->Count() - 1);
}

void MoveWithText(_W_SPEC_DRAW_ITEM* object, int dx, int dy) {
  object->Move(WFollowsTextX(object) ? dx : 0, WFollowsTextY(object) ? dy : 0);
}

// Moves the objects laid out in `cell` from the cell's content origin to the row's, onto `row`.
void TakeCellObjects(_W_SPEC_DRAW_ARRAY* met, const _W_CELL_PARA* cell, _W_SPEC_DRAW_ARRAY* row, int* err) {
  for (int i = 0; i < met->Count() && !*err; ++i) {
    _W_SPEC_DRAW_ITEM* object = met->At(i);
    MoveWithText(object, cell->x_offset + cell->margin_left, cell->margin_top);
    row->Add(object, err);
  }
  ClearObjects(met);
}

int BorderWidth(const _W_DOCUMENT* document, int index) {
  const _W_BRC* brc = index > 0 ? document->BrcAt(index) : nullptr;
  return brc ? brc->DrawnWidth() : 0;
}

// Which edges of the table each cell of `row` stands on: the row's first and last cell, the
// block's first and last row (for a vertical merge, its head cell takes the last row it reaches).
void MarkCellEdges(_W_TABLE_PARA* row) {
  const bool top = row->IsRowTop(), bottom = row->IsRowBottom();
  for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    const _W_CELL_PARA* next = cell->NextCell();
    cell->first_cell = cell == row->BeginCell() ? 1 : 0;
    // A cell whose span reaches the row's end is its last, whatever merged cells follow.
    const bool spans_to_end =
        cell->span > 0 && cell->column >= 0 && cell->column + cell->span >= row->ItcMac();
    cell->last_cell = !next || next->column < 0 || spans_to_end ? 1 : 0;
    cell->row_top = top ? 1 : 0;
    cell->row_bottom = bottom ? 1 : 0;
    if (_W_CELL_PARA* head = row->VertTopCell(cell); head && head != cell)
      head->row_bottom = cell->row_bottom;
  }
}

int FullCellHeight(const _W_CELL_PARA* cell) {
  return cell->content_height + cell->margin_top + cell->margin_bottom;
}

}  // namespace

bool WJoinsRowBelow(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell) {
  if (!row->merges_shared || !cell->IsVertMerged()) return false;
  // An empty continuation below joins this cell; one with text of its own stands apart.
  const _W_CELL_PARA* below = row->CellBelow(cell);
  return below && below->column >= 0 && below->IsVertMerged() && !below->IsVertRestart() &&
         IsBlankCell(below);
}

int WMergeRest(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell) {
  if (!cell->IsVertMerged() || cell->IsVertRestart() || !IsBlankCell(cell)) return 0;
  if (WJoinsRowBelow(row, cell)) return 0;
  const _W_CELL_PARA* top = row->VertTopCell(const_cast<_W_CELL_PARA*>(cell));
  if (!top || top == cell) return 0;
  // What the merge's text needs beyond the rows that it spans above this one.
  int above = 0;
  for (const _W_TABLE_PARA* up = row->PrevTablePara(); up; up = up->PrevTablePara()) {
    if (!up->merges_shared) return 0;
    above += std::max(0, up->height);
    for (const _W_CELL_PARA* c = up->BeginCell(); c; c = c->NextCell())
      if (c == top) return std::max(0, FullCellHeight(top) - above);
  }
  return 0;
}

int WCellNeed(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell) {
  if (WJoinsRowBelow(row, cell)) return 0;
  return std::max(FullCellHeight(cell), WMergeRest(row, cell));
}

int WMergeNeed(const _W_TABLE_PARA* row) {
  int need = 0;
  for (const _W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell())
    if (WBlockLayout::IsLaidOutCell(cell) && WJoinsRowBelow(row, cell))
      need = std::max(need, WCellPieceHeight(cell, cell->content_height));
  return need;
}

bool WFollowsTextX(const _W_SPEC_DRAW_ITEM* object) { return object->FollowsTextX(); }

bool WFollowsTextY(const _W_SPEC_DRAW_ITEM* object) { return object->FollowsTextY(); }

void WPlaceRowObjects(_W_TABLE_PARA* row, _W_SPEC_DRAW_ARRAY* objects, int x, int y, int carrier, int* err) {
  *err = ERR_OK;
  // The whole row as one piece at the top.
  row->AbsoluteObject(objects, INT32_MAX, x, y, 0, err, carrier);
}

void WLayoutTextPara(_W_TEXT_PARA* para, WLineBuilder* builder, WLineFrame* frame, int* steps, int* err) {
  builder->Begin(para, 0, err);
  while (!*err && !builder->Build(frame, steps, err)) {
  }
  para->height = WLaidOutHeight(para);
}

int WBlockLayout::Layout(_W_BASE_PARA* first, _W_BASE_PARA* last, int* steps, int* err) {
  *err = ERR_OK;
  used_ = 0;
  table_.reset();
  for (_W_BASE_PARA* para = first; para && !*err; para = para->Next()) {
    // A floating table ends where something other than its rows follows.
    if (!para->IsTable()) table_.reset();
    if (_W_BASE_PARA::IsWhollyDeleted(para)) {
      static_cast<_W_TEXT_PARA*>(para)->DeleteLines(0);
      para->height = 0;
    } else if (para->IsTextPara()) {
      auto* text = static_cast<_W_TEXT_PARA*>(para);
      const int top = used_;
      // In a cell, a paragraph right after a nested row.
      const _W_BASE_PARA* prev = para->Prev();
      builder_->SetAfterTable(depth_ > 0 && prev && prev->IsTable());
      WLayoutTextPara(text, builder_, this, steps, err);
      builder_->SetAfterTable(false);
      // In a header or footer a framed paragraph stands at its own place, as in the body, and
      // takes no room in the block.
      if (!*err && objects_ && has_page_ && text->IsAbsolute() && !IsVerticalText()) {
        used_ = top;
        PlaceFrame(text, top, err);
      }
    } else if (para->IsTable()) {
      auto* row = static_cast<_W_TABLE_PARA*>(para);
      MeasureRow(row, builder_, this, document_, depth_ + 1, steps, err);
      if (*err) break;
      // No page cuts a block: a merge's rows always stand together.
      row->merges_shared = 1;
      row->height = RowHeight(row);
      if (objects_ && has_page_ && row->IsWrapTable()) {
        PlaceFloatingRow(row, err);
      } else {
        table_.reset();
        row->SetTable(nullptr);
        WAddRowPiece(row, row->height, x_, nullptr, true, true, err);
        if (!*err && objects_) WPlaceRowObjects(row, objects_, WRowLeft(row, width_), used_, -1, err);
        used_ += row->height;
      }
    }
    if (para == last) break;
  }
  return used_;
}

bool WBlockLayout::IsLaidOutCell(const _W_CELL_PARA* cell) {
  return cell && cell->column >= 0 && cell->width > 0;
}

void WBlockLayout::MeasureRow(_W_TABLE_PARA* row, WLineBuilder* builder, WLineFrame* around,
                              _W_DOCUMENT* document, int depth, int* steps, int* err) {
  *err = ERR_OK;
  row->CleanLines();
  ClearObjects(row->Objects());
  Ref<_W_SPEC_DRAW_ARRAY> met = row->Objects() ? _W_SPEC_DRAW_ARRAY::New(row->app(), err) : nullptr;
  if (*err) return;
  const _W_TABLE_STYLE* style = row->TableStyle();
  MarkCellEdges(row);
  for (_W_CELL_PARA* cell = row->BeginCell(); cell && !*err; cell = cell->NextCell()) {
    cell->CleanLines();
    cell->content_height = 0;
    cell->used_height = 0;
    cell->width = 0;
    if (!style || cell->column < 0) continue;
    if (!cell->TC() && document) {
      _W_TC* tc = document->TcAt(style->TcAt(cell->column));
      cell->SetTC(Ref<_W_TC>(tc ? tc : document->DefaultTc()));
    }
    int span = cell->span < 0 ? style->ColSpan(document, cell->column) : cell->span;
    // A cell that continues a vertical merge still has its own column, and any text it holds
    // is laid out there rather than lost.
    if (span <= 0 && cell->IsVertMerged() && !cell->IsVertRestart()) span = 1;
    if (span <= 0) continue;
    const int left = style->DxaAt(cell->column);
    const int right = style->DxaAt(std::min(cell->column + span, style->ItcMac()));
    if (left < 0 || right <= left) continue;
    cell->x_offset = Twips(left);
    cell->width = Twips(right - left);
    cell->margin_left = Twips(std::max(0, style->CellMarginLeft(cell->TC())));
    cell->margin_right = Twips(std::max(0, style->CellMarginRight(cell->TC())));
    cell->margin_top = Twips(std::max(0, style->CellMarginTop(cell->TC())));
    cell->margin_bottom = Twips(std::max(0, style->CellMarginBottom(cell->TC())));
    // The text keeps clear of half of the left, right and top border lines, and the row grows
    // by the top half: measured without it, the cell's last line would run into the border
    // below.
    if (document) {
      cell->margin_left +=
          BorderWidth(document, style->CellBrcLeft(document, cell->TC(), cell->first_cell)) / 2;
      cell->margin_right +=
          BorderWidth(document, style->CellBrcRight(document, cell->TC(), cell->last_cell)) / 2;
      cell->margin_top += BorderWidth(document, style->CellBrcTop(document, cell->TC(), cell->row_top)) / 2;
      cell->border_bottom =
          BorderWidth(document, style->CellBrcBottom(document, cell->TC(), cell->row_bottom)) / 2;
    }
    if (depth > limits::kTableDepth) continue;
    cell->vertical = cell->TC() && cell->TC()->IsVertical() ? 1 : 0;
    LayoutCell(row, cell, cell->vertical ? WVerticalCellLength(row, cell) : 0, met.get(), builder, around,
               document, depth, steps, err);
  }
  if (*err || depth > limits::kTableDepth) return;
  // A vertical cell in a row that another cell made taller has its text laid out again down
  // the row's whole height.
  const int height = RowHeight(row);
  for (_W_CELL_PARA* cell = row->BeginCell(); cell && !*err; cell = cell->NextCell()) {
    if (!IsLaidOutCell(cell) || !cell->vertical) continue;
    const int length = height - cell->margin_top - cell->margin_bottom;
    if (length <= WVerticalCellLength(row, cell)) continue;
    // Its objects were taken with the first layout.
    LayoutCell(row, cell, length, nullptr, builder, around, document, depth, steps, err);
  }
}

void WBlockLayout::LayoutCell(_W_TABLE_PARA* row, _W_CELL_PARA* cell, int length, _W_SPEC_DRAW_ARRAY* met,
                              WLineBuilder* builder, WLineFrame* around, _W_DOCUMENT* document, int depth,
                              int* steps, int* err) {
  const int content_width = std::max(1, cell->width - cell->margin_left - cell->margin_right);
  WBlockLayout block(builder, document, cell->x_offset + cell->margin_left, content_width, depth);
  block.around_ = around;
  if (cell->vertical) block.SetVertical(length);
  // Floating objects anchored in the cell wait in the row until it is placed; meanwhile they
  // stand where the cell's content begins within the row.
  if (met) block.SetObjects(met);
  const int used = block.Layout(cell->FirstPara(), cell->LastPara(), steps, err);
  if (met && !*err) TakeCellObjects(met, cell, row->Objects(), err);
  // A vertical cell needs the length of its longest line down the row (all of its line
  // length in a row of a set height); its lines are never cut apart.
  cell->content_height = cell->vertical ? std::min(VerticalExtent(row, cell), std::max(1, length)) : used;
  cell->height = cell->content_height + cell->margin_top + cell->margin_bottom;
}

int WBlockLayout::RowHeight(const _W_TABLE_PARA* row) {
  int h = 0;
  for (const _W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell())
    if (IsLaidOutCell(cell)) h = std::max(h, WCellNeed(row, cell));
  return std::max(h, StatedRowHeight(row));
}

int WBlockLayout::StatedRowHeight(const _W_TABLE_PARA* row) {
  // An exact height (-3 and below; -1 and -2 mean none) is kept as a least height: the text
  // that does not fit below it is shown rather than cut off.
  constexpr int kLeastExact = -3;
  const _W_TABLE_STYLE* style = row ? row->TableStyle() : nullptr;
  if (!style) return 0;
  const int stated = style->dyaRowHeight;
  if (stated > 0) return stated * 600 / 1440;
  return stated <= kLeastExact ? -stated * 600 / 1440 : 0;
}

_W_BASE_PARA* WLocate(_W_BASE_PARA* first, const _W_BASE_PARA* last, int y, int* offset) {
  int top = 0;
  _W_BASE_PARA* found = nullptr;
  for (_W_BASE_PARA* para = first; para; para = para->Next()) {
    const int h = std::max(0, para->height);
    found = para;
    if (y < top + h) {
      *offset = y - top;
      return para;
    }
    top += h;
    if (para == last) break;
  }
  *offset = found ? std::max(0, found->height) : 0;
  return found;
}

int WFitRange(const _W_BASE_PARA* first, const _W_BASE_PARA* last, int from, int room, int extra, int total,
              bool force) {
  int best = from;
  int first_end = -1;  // bottom of the first unit below `from`
  int top = 0;
  auto consider = [&](int bottom) {
    if (bottom <= from) return true;
    if (first_end < 0) first_end = bottom;
    if (bottom - from + (bottom >= total ? extra : 0) > room) return false;
    best = bottom;
    return true;
  };
  bool go = true;
  for (const _W_BASE_PARA* para = first; para && go; para = para->Next()) {
    if (para->IsTextPara()) {
      for (const _W_LINE_REC* line = static_cast<const _W_TEXT_PARA*>(para)->Line(); line && go;
           line = line->Next())
        go = consider(top + line->Bottom());
    } else if (para->IsTable() && static_cast<const _W_TABLE_PARA*>(para)->GetLineInfo(0)) {
      // A nested row may be cut between its own pieces.
      for (const _W_LINE_REC* line = static_cast<const _W_TABLE_PARA*>(para)->GetLineInfo(0); line && go;
           line = line->Next())
        go = consider(top + line->Bottom());
    } else if (para->height > 0) {
      go = consider(top + para->height);
    }
    top += std::max(0, para->height);
    if (para == last) break;
  }
  if (best == from && force && first_end > 0) best = first_end;
  return best;
}

int WFitCell(const _W_CELL_PARA* cell, int room, bool force) {
  const int top_margin = cell->used_height == 0 ? cell->margin_top : 0;
  if (cell->vertical) {
    // Lines across the row cannot be cut between: the cell goes whole.
    const bool fits = cell->content_height + top_margin + cell->margin_bottom <= room;
    return fits || force ? cell->content_height : cell->used_height;
  }
  return WFitRange(cell->FirstPara(), cell->LastPara(), cell->used_height, room - top_margin,
                   cell->margin_bottom, cell->content_height, force);
}

int WCellPieceHeight(const _W_CELL_PARA* cell, int end) {
  if (end <= cell->used_height && cell->used_height > 0) return 0;
  const int top = cell->used_height == 0 ? cell->margin_top : 0;
  const int bottom = end >= cell->content_height ? cell->margin_bottom : 0;
  return end - cell->used_height + top + bottom;
}

int WRowRemainingHeight(const _W_TABLE_PARA* row) {
  int h = 0;
  for (const _W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    if (!WBlockLayout::IsLaidOutCell(cell) || WJoinsRowBelow(row, cell)) continue;
    const int piece = WCellPieceHeight(cell, cell->content_height);
    h = std::max({h, piece, WMergeRest(row, cell) - std::max(0, row->height)});
  }
  // A row not yet begun is at least as tall as it asks, even with no cell laid out; once cut,
  // its pieces follow its lines.
  if (row->height <= 0) h = std::max(h, WBlockLayout::StatedRowHeight(row));
  return h;
}

bool WRowDone(const _W_TABLE_PARA* row) {
  for (const _W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    if (WBlockLayout::IsLaidOutCell(cell) && cell->used_height < cell->content_height) return false;
  }
  return true;
}

bool WRowCut(const _W_TABLE_PARA* row, int room, bool force, Array<int>* ends, int* piece, int* err) {
  *err = ERR_OK;
  ends->Clear();
  *piece = 0;
  bool progress = false;
  for (const _W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    int end = cell->content_height;
    if (WBlockLayout::IsLaidOutCell(cell) && !WJoinsRowBelow(row, cell)) {
      end = WFitCell(cell, room, force);
      if (end > cell->used_height) progress = true;
      *piece = std::max(*piece, WCellPieceHeight(cell, end));
    }
    ends->Add(end, err);
    if (*err) return false;
  }
  return progress;
}

namespace {

int PiecesHeight(const _W_TABLE_PARA* row) {
  int h = 0;
  for (const _W_LINE_REC* line = row->GetLineInfo(0); line; line = line->Next()) h = line->Bottom();
  return h;
}

// Cuts the nested `row` anew below its first `keep` units (what is placed already): one piece
// of what fits into `room`, the rest as one more. Answers how much taller the row became.
int RecutNestedRow(_W_TABLE_PARA* row, int keep, int room, bool force, int* err) {
  const int before = row->height;
  const _W_LINE_REC* first = row->GetLineInfo(0);
  const int x = first ? static_cast<const _W_Tbl_LInfo*>(first)->x : 0;
  row->DeleteLines(keep);
  keep = PiecesHeight(row);
  for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    cell->KeepLinesAbove(keep);
    const auto* last = static_cast<const _W_Cell_LInfo*>(cell->LastLine());
    cell->used_height = last ? last->cellY + last->contentHeight : 0;
  }
  row->height = keep;
  // Rows nested deeper in its cells are cut first, so that the part can end inside them too.
  WCutNestedRows(row, room, force, err);
  if (*err) return 0;
  Array<int> ends(row->app());
  int piece = 0;
  if (WRowCut(row, room, force, &ends, &piece, err) && piece > 0 && !*err) {
    WAddRowPiece(row, piece, x, ends.Data(), true, false, err);
    row->height = keep + piece;
  }
  if (!*err && !WRowDone(row)) WAddRowPiece(row, WRowRemainingHeight(row), x, nullptr, true, false, err);
  row->height = PiecesHeight(row);
  return row->height - before;
}

}  // namespace

void WCutNestedRows(_W_TABLE_PARA* row, int room, bool force, int* err) {
  *err = ERR_OK;
  for (_W_CELL_PARA* cell = row->BeginCell(); cell && !*err; cell = cell->NextCell()) {
    if (!WBlockLayout::IsLaidOutCell(cell) || cell->vertical) continue;
    const int limit = cell->used_height + room - (cell->used_height == 0 ? cell->margin_top : 0);
    if (limit >= cell->content_height) continue;
    int offset = 0;
    _W_BASE_PARA* para = WLocate(cell->FirstPara(), cell->LastPara(), std::max(0, limit), &offset);
    if (!para || !para->IsTable() || offset <= 0) continue;
    auto* nested = static_cast<_W_TABLE_PARA*>(para);
    const int top = limit - offset;
    const int keep = std::max(0, cell->used_height - top);
    if (keep >= offset) continue;
    // Nothing of the cell stands above the row in this piece: at least a line of it goes.
    const int grew = RecutNestedRow(nested, keep, offset - keep, force && top <= cell->used_height, err);
    cell->content_height += grew;
    cell->height += grew;
  }
}

namespace {

/// The last slice of the cell of `row` that stands at `x_offset`, or null.
_W_Cell_LInfo* LastSliceAt(const _W_BASE_PARA* row, int x_offset) {
  if (!row || !row->IsTable()) return nullptr;
  for (_W_CELL_PARA* cell = static_cast<const _W_TABLE_PARA*>(row)->BeginCell(); cell;
       cell = cell->NextCell()) {
    if (!WBlockLayout::IsLaidOutCell(cell) || cell->x_offset != x_offset) continue;
    return cell->IsVertMerged() ? static_cast<_W_Cell_LInfo*>(cell->LastLine()) : nullptr;
  }
  return nullptr;
}

/// Takes the first slice of `cell`, which continues a vertical merge, into the slice of the merge
/// above it in the same column: that slice then stands for the whole merged cell (its fill,
/// borders and text span the rows) and this one is not drawn. A continuation that holds text of
/// its own keeps its slice, so that no text is lost.
void MergeIntoCellAbove(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell, _W_Cell_LInfo* slice) {
  if (!cell->IsVertMerged() || cell->IsVertRestart() || !IsBlankCell(cell)) return;
  // The slices of the rows above, up the merge to the one that heads it.
  _W_Cell_LInfo* head = nullptr;
  for (const _W_BASE_PARA* above = row->Prev(); above; above = above->Prev()) {
    _W_Cell_LInfo* candidate = LastSliceAt(above, cell->x_offset);
    if (!candidate) return;
    if (!candidate->merged) {
      head = candidate;
      break;
    }
  }
  if (!head) return;
  head->mergedHeight = head->CellHeight(head->Height()) + slice->Height();
  slice->merged = 1;
}

}  // namespace

void WAddRowPiece(_W_TABLE_PARA* row, int height, int x, const int* ends, bool starts, bool joins_above,
                  int* err) {
  Owned<_W_Tbl_LInfo> line = _W_Tbl_LInfo::New(row->app(), height, err);
  if (*err) return;
  line->x = x;
  int i = 0;
  for (_W_CELL_PARA* cell = row->BeginCell(); cell && !*err; cell = cell->NextCell(), ++i) {
    if (!WBlockLayout::IsLaidOutCell(cell)) continue;
    const int from = cell->used_height;
    const int to = ends ? std::max(from, std::min(ends[i], cell->content_height)) : cell->content_height;
    line->AddCellItem(_W_CellLInfo_Item::New(row->app(), cell, from, to, err), err);
    if (*err) return;
    Owned<_W_Cell_LInfo> slice = _W_Cell_LInfo::New(row->app(), height, err);
    if (*err) return;
    slice->cellY = from;
    slice->contentHeight = to - from;
    slice->startsPiece = starts ? 1 : 0;
    slice->endsCell = to >= cell->content_height ? 1 : 0;
    if (to > from && cell->vertical) {
      // Offsets down a vertical cell are no line offsets: the slice holds all its lines.
      slice->firstPara = cell->FirstPara();
      slice->firstParaY = 0;
      slice->lastPara = WLocate(cell->FirstPara(), cell->LastPara(), INT32_MAX, &slice->lastParaY);
    } else if (to > from) {
      slice->firstPara = WLocate(cell->FirstPara(), cell->LastPara(), from, &slice->firstParaY);
      slice->lastPara = WLocate(cell->FirstPara(), cell->LastPara(), to - 1, &slice->lastParaY);
      slice->lastParaY += 1;
    }
    _W_Cell_LInfo* added = slice.get();
    cell->AddLine(Owned<_W_LINE_REC>(std::move(slice)));
    // A row's first piece below the row before it in the same column may join a merge.
    if (from == 0 && joins_above) MergeIntoCellAbove(row, cell, added);
    cell->used_height = to;
  }
  row->AddLine(Owned<_W_LINE_REC>(std::move(line)));
}

void WBlockLayout::PlaceFrame(_W_TEXT_PARA* para, int top, int* err) {
  const _W_PARA_STYLE* props = para->ParaStyle();
  const int dx = props ? props->dxaAbs : 0;
  const int dy = props ? props->dyaAbs : 0;
  const int width = para->Width(), height = WLaidOutHeight(para);
  int alt_x = -1, alt_y = -1;
  // Negative values are position codes, the rest offsets in twips.
  const int x = WFrameX(page_, width_, dx < 0 ? dx : Twips(dx), props ? props->Bx() : 2, width, &alt_x);
  const int y = WFrameY(page_, top, dy < 0 ? dy : Twips(dy), props ? props->By() : 2, height, &alt_y);
  Ref<_W_KEEP_PARA> frame = _W_KEEP_PARA::New(para->app(), para, x, y, width, height, dx, dy, err);
  if (*err) return;
  if (alt_x >= 0) frame->alt_x[0] = x, frame->alt_x[1] = alt_x;
  if (alt_y >= 0) frame->alt_y[0] = y, frame->alt_y[1] = alt_y;
  frame->wrap = props && props->wr == kFrameNoWrap ? 0 : 1;
  objects_->Add(frame.get(), err);
}

void WBlockLayout::PlaceFloatingRow(_W_TABLE_PARA* row, int* err) {
  const _W_TABLE_STYLE* style = row->TableStyle();
  if (table_ && (style->dxaAbs != table_->xcode || style->dyaAbs != table_->ycode)) table_.reset();
  const bool begins = WCollectFloatingRow(row, WFloatingTablePlace(row, page_, width_, used_), &table_,
                                          objects_, page_.column_left, err);
  if (*err) return;
  if (begins) {
    objects_->Add(table_.get(), err);
    return;
  }
  // The table grew: a place measured from its size (centred, against the bottom) moves, and
  // what stands in its cells with it.
  const _W_TABLE_PARA* first = table_->FirstRow();
  const WTablePlace place = WFloatingTablePlace(first, page_, width_, used_, table_->width, table_->height);
  const int dx = place.x - table_->x, dy = place.y - table_->y;
  if (dx == 0 && dy == 0) return;
  table_->Move(dx, dy);
  if (place.alt_x >= 0) table_->alt_x[0] = place.x, table_->alt_x[1] = place.alt_x;
  for (int i = 0; i < objects_->Count(); ++i) {
    _W_SPEC_DRAW_ITEM* object = objects_->At(i);
    if (object != table_.get() && object->carried_by == table_->key) MoveWithText(object, dx, dy);
  }
}

WTablePlace WFloatingTablePlace(const _W_TABLE_PARA* row, const WPageFrame& page, int column_width,
                                int para_y) {
  return WFloatingTablePlace(row, page, column_width, para_y, WRowWidth(row), row->height);
}

WTablePlace WFloatingTablePlace(const _W_TABLE_PARA* row, const WPageFrame& page, int column_width,
                                int para_y, int width, int height) {
  const _W_TABLE_STYLE* style = row->TableStyle();
  const int dx = style->dxaAbs, dy = style->dyaAbs;
  // Negative values are position codes, the rest offsets in twips.
  auto twips = [](int v) { return static_cast<int>(int64_t{v} * 600 / 1440); };
  WTablePlace place;
  int alt_y = -1;
  place.x = WFrameX(page, column_width, dx < 0 ? dx : twips(dx), style->Bx(), width, &place.alt_x);
  place.y = WFrameY(page, para_y, dy < 0 ? dy : twips(dy), style->By(), height, &alt_y);
  return place;
}

bool WCollectFloatingRow(_W_TABLE_PARA* row, const WTablePlace& place, Ref<_W_TABLE>* table,
                         _W_SPEC_DRAW_ARRAY* objects, int column_left, int* err) {
  *err = ERR_OK;
  const _W_TABLE_STYLE* style = row->TableStyle();
  const int width = WRowWidth(row);
  const bool begins = !*table;
  if (begins) {
    *table = _W_TABLE::New(row->app(), row, place.x, place.y, width, style->dxaAbs, style->dyaAbs, err);
    if (*err) return false;
    if (place.alt_x >= 0) (*table)->alt_x[0] = place.x, (*table)->alt_x[1] = place.alt_x;
  } else {
    (*table)->width = std::max((*table)->width, width);
    (*table)->SetEndTable(row);
  }
  row->SetTable(*table);
  // Rows after the first stand below the one before them, and may join its merges.
  WAddRowPiece(row, row->height, (*table)->x, nullptr, true, !begins, err);
  // The row stands at the foot of the table so far.
  const int top = (*table)->y + (*table)->height - std::max(0, row->height);
  if (!*err && objects) WPlaceRowObjects(row, objects, (*table)->x - column_left, top, (*table)->key, err);
  return begins;
}

bool WBlockLayout::PageFrame(WPageFrame* frame) {
  if (has_page_) *frame = page_;
  // A cell's objects are placed against the page of the flow that holds its row, whatever the
  // builder laid out before it.
  return has_page_ || (around_ && around_->PageFrame(frame));
}

void WBlockLayout::AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM* object, int* err) {
  *err = ERR_OK;
  if (!objects_ || !object) return;
  for (int i = 0; i < objects_->Count(); ++i)
    if (objects_->At(i) == object) return;
  objects_->Add(object, err);
}

}  // namespace zq
