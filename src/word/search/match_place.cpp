#include "word/search/match_place.h"

#include <algorithm>
#include <climits>

#include "base/limits.h"
#include "drawing/style/text_style.h"
#include "word/pages/block_layout.h"
#include "word/pages/table_lines.h"

namespace zq {
namespace {

/// Where a run of paragraphs is shown: first..last from the offsets given (-1: none), its top at
/// `top` and its lines `length` long from `x`, as the paragraph drawer lays it out.
struct ShownRange {
  const _W_BASE_PARA* first;
  int first_y;
  const _W_BASE_PARA* last;
  int last_y;
  int x, top, length;
  bool column = false;  // a page's text column, where floating tables and frames take no room
};

// Whether `p` takes room in the range's flow, as the paragraph drawer advances over it: in a
// page's column, floating rows and framed paragraphs are drawn at their own places.
bool InFlow(const ShownRange& range, const _W_BASE_PARA* p) {
  if (!range.column) return true;
  if (p->IsTextPara()) return !static_cast<const _W_TEXT_PARA*>(p)->IsAbsolute();
  if (p->IsTable()) return !static_cast<const _W_TABLE_PARA*>(p)->Table();
  return true;
}

// The top of `node`, which the range holds: the range's top, less the part of its first
// paragraph shown before, plus the heights of the paragraphs above that take room.
int FlowTop(const ShownRange& range, const _W_BASE_PARA* node) {
  int64_t top = int64_t{range.top} - std::max(range.first_y, 0);
  for (const _W_BASE_PARA* p = range.first; p && p != node; p = p->Next()) {
    if (InFlow(range, p)) top += std::max(p->height, 0);
    if (p == range.last) break;
  }
  return static_cast<int>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
}

// The top of the match paragraph in `range`, or false when the range does not show the match's
// first line.
bool ParaTopIn(const WFindMatch& m, const ShownRange& range, int* out) {
  const int line_top = m.para->LinePos(m.first.line);
  if (line_top < 0) return false;
  if (range.first == m.para && range.first_y > 0 && line_top < range.first_y) return false;
  if (range.last == m.para && range.last_y >= 0 && line_top >= range.last_y) return false;
  *out = FlowTop(range, m.para);
  return true;
}

void SetBox(const WFindMatch& m, int x, int para_top, WPageRect* out) {
  out->x1 = x + static_cast<int>(m.x1);
  out->x2 = x + static_cast<int>(m.x2);
  out->y1 = para_top + m.para->LinePos(m.first.line);
  out->y2 = para_top + m.para->LinePos(m.last.line) + m.last.line->Height();
}

// The match's box in `range`, which shows the node of the match's table path at `level` (the
// row at that depth, or the paragraph itself below the innermost row). A row is entered through
// its table line there and the cell's slice in it, as the table drawer draws them.
bool PlaceInRange(const WFindMatch& m, int level, const ShownRange& range, WPageRect* out) {
  if (m.para->LinePos(m.last.line) < 0) return false;
  if (level == m.depth) {
    int top = 0;
    if (!Para_InRange(range.first, range.last, m.para) || !InFlow(range, m.para) ||
        !ParaTopIn(m, range, &top))
      return false;
    SetBox(m, range.x, top, out);
    return true;
  }
  const _W_TABLE_PARA* row = m.rows[level];
  const _W_CELL_PARA* cell = m.cells[level];
  if (!Para_InRange(range.first, range.last, row) || !InFlow(range, row)) return false;
  const bool first_para = range.first == row;
  const int shown = first_para ? std::max(range.first_y, 0) : 0;
  const auto* line = static_cast<const _W_Tbl_LInfo*>(row->GetEndLineInfo(shown));
  const _W_BASE_PARA* inner = m.para;
  if (level + 1 < m.depth) inner = m.rows[level + 1];
  const _W_Cell_LInfo* slice = line ? line->FindCellLineInfo(cell, inner) : nullptr;
  if (!slice) return false;
  const int row_top = first_para ? range.top : FlowTop(range, row);
  const ShownRange content{slice->firstPara,
                           slice->firstParaY,
                           slice->lastPara,
                           slice->lastParaY,
                           range.x + WRowLeft(row, range.length) + cell->x_offset + cell->margin_left,
                           row_top + slice->ContentTop(cell, slice->CellHeight(line->Height())),
                           std::max(1, cell->width - cell->margin_left - cell->margin_right)};
  return PlaceInRange(m, level + 1, content, out);
}

// Where a page object that holds text shows it, on a page whose number is `shown`: the rows of a
// floating table, or a framed paragraph in its frame. False for other objects.
bool ObjectRange(const _W_SPEC_DRAW_ITEM* object, int shown, ShownRange* out) {
  const int side = shown % 2 == 0 ? 1 : 0;  // even pages take the other side's place
  if (object && object->Type() == kObjTable) {
    const auto* table = static_cast<const _W_TABLE*>(object);
    if (!table->FirstRow()) return false;
    *out = {table->FirstRow(), 0,        table->LastRow(), table->EndPos(),
            table->XPos(side), table->y, table->width};
    return true;
  }
  if (object && object->Type() == kObjKeepPara) {
    const auto* frame = static_cast<const _W_KEEP_PARA*>(object);
    if (!frame->Para()) return false;
    *out = {frame->Para(),     0,           frame->Para(), frame->height, frame->XPos(side),
            frame->YPos(side), frame->width};
    return true;
  }
  return false;
}

// A box found as if the column's lines ran across (x along the lines, y down through them, from
// 0), turned for a vertical column whose lines run down from `top`, stacked leftwards from `right`.
void TurnBox(int right, int top, WPageRect* box) {
  const WPageRect flat = *box;
  box->x1 = right - flat.y2;
  box->x2 = right - flat.y1;
  box->y1 = top + flat.x1;
  box->y2 = top + flat.x2;
}

bool IsPlaced(const WFindMatch& m) { return m.story == kStoryMain && (!m.in_table || m.depth > 0); }

/// An inline drawing whose place the walk has not found.
constexpr int kNoPlace = INT32_MIN;

// Calls visit(paragraph, x, top of the paragraph, shown from, shown to) for every text paragraph
// that `range` shows, into the cells of its rows, at the places the drawers give them.
template <class Visit>
void VisitShown(const ShownRange& range, int depth, Visit& visit) {
  if (depth > limits::kTableDepth) return;
  int top = range.top - std::max(range.first_y, 0);
  for (const _W_BASE_PARA* p = range.first; p; p = p->Next()) {
    const int from = p == range.first ? std::max(range.first_y, 0) : 0;
    const int to = p == range.last ? range.last_y : -1;
    if (!InFlow(range, p)) {
      if (p == range.last) break;
      continue;
    }
    if (p->IsTextPara()) {
      visit(static_cast<const _W_TEXT_PARA*>(p), range.x, top, from, to);
    } else if (p->IsTable()) {
      const auto* row = static_cast<const _W_TABLE_PARA*>(p);
      const auto* line = static_cast<const _W_Tbl_LInfo*>(row->GetEndLineInfo(from));
      for (int i = 0; line && i < line->CellCount(); ++i) {
        const _W_CellLInfo_Item* item = line->CellAt(i);
        const _W_Cell_LInfo* slice = item->FirstLine();
        const _W_CELL_PARA* cell = item->cell;
        if (!slice || !cell || !slice->firstPara || cell->vertical) continue;
        const ShownRange content{
            slice->firstPara,
            slice->firstParaY,
            slice->lastPara,
            slice->lastParaY,
            range.x + WRowLeft(row, range.length) + cell->x_offset + cell->margin_left,
            top + line->Top() + slice->ContentTop(cell, slice->CellHeight(line->Height())),
            std::max(1, cell->width - cell->margin_left - cell->margin_right)};
        VisitShown(content, depth + 1, visit);
      }
    }
    if (p == range.last) break;
    top += WLaidOutHeight(p);
  }
}

// The top of `para` within the text of box `info`; false when the box does not hold it.
bool TopInBox(const _W_TXTBOX_INFO& info, const _W_BASE_PARA* para, int* top) {
  int y = -std::max(info.first_pos, 0);
  for (const _W_BASE_PARA* p = info.first; p; p = p->Next()) {
    if (p == para) {
      *top = y;
      return true;
    }
    if (p == info.last) break;
    y += WLaidOutHeight(p);
  }
  return false;
}

// The top-left of a horizontal box's text on the page, as the box is drawn.
void BoxTextOrigin(const _W_SPEC_DRAW_ITEM& object, int left_edge, int top_edge, _TEXT_STYLE* style,
                   int text_height, int* x, int* y) {
  constexpr int kInsetUnit = 1500;  // insets are EMU
  constexpr int kTextIndent = 3;
  int left = 90000 / kInsetUnit, top = 45000 / kInsetUnit, bottom = top, anchor = 0;
  if (style && style->Type() == TEXT_STYLE_MS) {
    auto* ms = static_cast<_MS_TEXT_STYLE*>(style);
    left = ms->inset_left / kInsetUnit;
    top = ms->inset_top / kInsetUnit;
    bottom = ms->inset_bottom / kInsetUnit;
    anchor = ms->Anchor_Vertical();
  }
  const int inner = std::max(1, object.height - top - bottom);
  *x = left_edge + left + kTextIndent;
  *y = top_edge + top + (anchor == 1 ? (inner - text_height) / 2 : anchor == 2 ? inner - text_height : 0);
}

}  // namespace

bool PlaceTextBoxMatch(const WFindMatch& m, const _W_DOCUMENT& document, const WPageList& pages,
                       WPageRect* out) {
  if (!m.para || !m.first.line || m.story != kStoryTextBoxes || m.in_table) return false;
  const _ID_HASH_LIST* objects = document.FindObjects();
  _ID_HASH_ITEM* current = nullptr;
  int cursor = -1;
  for (_ID_HASH_ITEM* item = objects ? objects->Enum(&current, &cursor) : nullptr; item;
       item = objects->Enum(&current, &cursor)) {
    const auto* info = static_cast<const _W_FIND_OBJINFO*>(item);
    const _W_TXTBOX_INFO* box = document.TextBoxAt(info->id);
    const _W_PAGE* page = pages.Page(info->page);
    int para_top = 0;
    if (!page || !info->object || !box || !TopInBox(*box, m.para, &para_top)) continue;
    _W_SPEC_DRAW_ITEM& object = *info->object;
    _TEXT_STYLE* style = _DRAW_ITEM::QueryTxStyle(object.Shape());
    if (style && style->Type() == TEXT_STYLE_MS &&
        static_cast<_MS_TEXT_STYLE*>(style)->CharWidthAlgorismType() > 1)
      return false;  // vertical boxes get no box
    if (!info->position_known) {
      object.draw_x = object.draw_y = kNoPlace;
      WCalcDrawObjPosition(*page);
      if (object.draw_x == kNoPlace) return false;  // the page does not show it
    }
    const int left = info->position_known ? object.x : object.draw_x;
    const int top = info->position_known ? object.y : object.draw_y;
    int x = 0, y = 0;
    BoxTextOrigin(object, left, top, style, Para_Height(box->first, box->first_pos, box->last, box->last_pos),
                  &x, &y);
    out->page = info->page;
    SetBox(m, x, y + para_top, out);
    return true;
  }
  return false;
}

void WCalcDrawObjPosition(const _W_PAGE& page) {
  if (page.IsVertical()) return;
  auto place = [](const _W_TEXT_PARA* para, int x, int para_top, int from, int to) {
    for (const _W_LINE_REC* rec = para->Line(); rec; rec = rec->Next()) {
      if (rec->Top() < from) continue;
      if (to >= 0 && rec->Top() >= to) break;
      const auto* line = static_cast<const _W_P_Line*>(rec);
      for (const _W_P_L_Item* item = line->First(); item; item = item->Next()) {
        if (item->Type() != kItemDraw) continue;
        const auto* draw = static_cast<const _W_LInfo_Draw*>(item);
        _W_SPEC_DRAW_ITEM* object = draw->object.get();
        if (!object) continue;
        // On the baseline, raised with its character, as the paragraph drawer stands it.
        object->draw_x = x + static_cast<int>(item->x + draw->centre_offset);
        object->draw_y = para_top + line->Top() + line->ascent - draw->raise - object->height;
      }
    }
  };
  const WColumnList& columns = page.Columns();
  for (int c = 0; c < columns.Count(); ++c) {
    const _PAGE_COLUMN* column = columns.At(c);
    if (!column || !column->IsColumn()) continue;
    VisitShown({column->firstPara.get(), column->firstY, column->lastPara.get(), column->lastY, column->x,
                column->y, column->width, true},
               0, place);
  }
  const _W_SPEC_DRAW_ARRAY* drawings = page.Drawings();
  for (int i = 0; drawings && i < drawings->Count(); ++i) {
    ShownRange range{};
    if (ObjectRange(drawings->At(i), page.shown_number, &range)) VisitShown(range, 0, place);
  }
}

bool PlaceMatch(const WFindMatch& match, const WPageList& pages, int first, WPageRect* out) {
  const int count = pages.PageCount();
  if (!match.para || !match.first.line || !IsPlaced(match) || count <= 0) return false;
  first = std::clamp(first, 0, count - 1);
  for (int k = 0; k < count; ++k) {
    const int index = (first + k) % count;
    const _W_PAGE* page = pages.Page(index);
    if (!page) continue;
    // On a vertical page the page draws the tables; its columns show text paragraphs only.
    const bool vertical = page->IsVertical();
    if (vertical && match.depth > 0) continue;
    const WColumnList& columns = page->Columns();
    for (int c = 0; c < columns.Count(); ++c) {
      const _PAGE_COLUMN* column = columns.At(c);
      if (!column || !column->IsColumn()) continue;
      ShownRange range{
          column->firstPara.get(), column->firstY, column->lastPara.get(), column->lastY, 0, 0, 0, true};
      if (vertical) {
        range.length = column->height;
      } else {
        range.x = column->x;
        range.top = column->y;
        range.length = column->width;
      }
      if (PlaceInRange(match, 0, range, out)) {
        if (vertical) TurnBox(column->x + column->width, column->y, out);
        out->page = index;
        return true;
      }
    }
    if (vertical) continue;
    const _W_SPEC_DRAW_ARRAY* drawings = page->Drawings();
    for (int i = 0; drawings && i < drawings->Count(); ++i) {
      ShownRange range{};
      if (ObjectRange(drawings->At(i), page->shown_number, &range) && PlaceInRange(match, 0, range, out)) {
        out->page = index;
        return true;
      }
    }
  }
  return false;
}

bool PlaceMatchInContent(const WFindMatch& match, const _W_Page& page, int first, WPageRect* out) {
  const int count = page.ContentCount();
  if (!match.para || !match.first.line || !IsPlaced(match) || count <= 0) return false;
  first = std::clamp(first, 0, count - 1);
  for (int k = 0; k < count; ++k) {
    const int index = (first + k) % count;
    const _W_P_Pos& band = *page.ContentAt(index);
    const ShownRange range{band.firstPara.get(), band.firstY, band.lastPara.get(), band.lastY, 0, band.y,
                           page.width,           true};
    if (PlaceInRange(match, 0, range, out)) {
      out->page = index;
      return true;
    }
  }
  return false;
}

namespace {

/// `para` where a search can start: a text paragraph or a row; null otherwise.
_W_BASE_PARA* SearchStart(_W_BASE_PARA* para) {
  return para && (para->Type() == kParaText || para->Type() == kParaRow) ? para : nullptr;
}

}  // namespace

_W_BASE_PARA* ContentParagraph(const _W_Page& page, int index, bool last) {
  const _W_P_Pos* band = page.ContentAt(index);
  return band ? SearchStart(last ? band->lastPara.get() : band->firstPara.get()) : nullptr;
}

_W_BASE_PARA* PageParagraph(const WPageList& pages, int index, bool last) {
  if (index < 0 || index >= pages.PageCount()) return nullptr;
  const _W_PAGE* page = pages.Page(index);
  const _PAGE_COLUMN* column = page ? (last ? page->LastColumn() : page->FirstColumn()) : nullptr;
  return column ? SearchStart(last ? column->lastPara.get() : column->firstPara.get()) : nullptr;
}

}  // namespace zq
