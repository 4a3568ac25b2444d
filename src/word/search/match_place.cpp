#include "word/search/match_place.h"

#include <algorithm>

#include "drawing/style/text_style.h"
#include "word/pages/block_layout.h"
#include "word/pages/table_lines.h"

namespace zq {
namespace {

// A run of paragraphs shown from (first, first_y) to (last, last_y), offsets from the paragraphs'
// tops (-1: none), with its top at `top`. Answers the top of `para`'s first line there, or false
// when the range does not show the match's first line.
bool ParaTopIn(const WFindMatch& m, const _W_BASE_PARA* para, const _W_BASE_PARA* first, int first_y,
               const _W_BASE_PARA* last, int last_y, int top, int* out) {
  const int line_top = m.para->LinePos(m.first.line);
  if (line_top < 0) return false;
  const bool first_para = first == para;
  if (first_para && first_y > 0 && line_top < first_y) return false;
  if (last == para && last_y >= 0 && line_top >= last_y) return false;
  // The heights of the paragraphs above this one, less the part shown before.
  if (first_para) {
    *out = top - std::max(first_y, 0);
  } else {
    *out = top + Para_Height(first, std::max(first_y, 0), para->Prev(), -1);
  }
  return true;
}

void SetBox(const WFindMatch& m, int x, int para_top, WPageRect* out) {
  out->x1 = x + static_cast<int>(m.x1);
  out->x2 = x + static_cast<int>(m.x2);
  out->y1 = para_top + m.para->LinePos(m.first.line);
  out->y2 = para_top + m.para->LinePos(m.last.line) + m.last.line->Height();
}

// The match's box in `column`, when the column shows the match's first line.
bool PlaceInColumn(const WFindMatch& m, const _PAGE_COLUMN& column, WPageRect* out) {
  const _W_TEXT_PARA* para = m.para;
  if (!column.HasPara(para) || m.para->LinePos(m.last.line) < 0) return false;
  int top = 0;
  if (!ParaTopIn(m, para, column.firstPara.get(), column.firstY, column.lastPara.get(), column.lastY,
                 column.y, &top))
    return false;
  SetBox(m, column.x, top, out);
  return true;
}

// A match in a cell of a top-level row: the table line of the row that `column` shows, the
// cell's slice in it holding the paragraph, and the paragraph in that slice.
bool PlaceInRow(const WFindMatch& m, const _PAGE_COLUMN& column, WPageRect* out) {
  const _W_TABLE_PARA* row = m.row;
  if (!column.HasPara(row) || m.para->LinePos(m.last.line) < 0) return false;
  const bool first_para = column.firstPara.get() == row;
  const int shown = first_para ? std::max(column.firstY, 0) : 0;
  const _W_LINE_REC* rec = row->GetEndLineInfo(shown);
  if (!rec) return false;
  const _W_Tbl_LInfo* line = static_cast<const _W_Tbl_LInfo*>(rec);
  const _W_Cell_LInfo* slice = line->FindCellLineInfo(m.cell, m.para);
  if (!slice) return false;
  const int row_top = first_para ? column.y
                                 : column.y + Para_Height(column.firstPara.get(), std::max(column.firstY, 0),
                                                          row->Prev(), -1);
  const int content_top = row_top + slice->ContentTop(m.cell, slice->CellHeight(line->Height()));
  int top = 0;
  if (!ParaTopIn(m, m.para, slice->firstPara, slice->firstParaY, slice->lastPara, slice->lastParaY,
                 content_top, &top))
    return false;
  const int x = column.x + WRowLeft(row, column.width) + m.cell->x_offset + m.cell->margin_left;
  SetBox(m, x, top, out);
  return true;
}

bool IsPlaced(const WFindMatch& m) {
  return m.story == kStoryMain && (!m.in_table || (m.row && m.cell && !m.row->Table()));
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
void BoxTextOrigin(const _W_SPEC_DRAW_ITEM& object, _TEXT_STYLE* style, int text_height, int* x, int* y) {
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
  *x = object.x + left + kTextIndent;
  *y = object.y + top + (anchor == 1 ? (inner - text_height) / 2 : anchor == 2 ? inner - text_height : 0);
}

}  // namespace

bool PlaceTextBoxMatch(const WFindMatch& m, const _W_DOCUMENT& document, WPageRect* out) {
  if (!m.para || !m.first.line || m.story != kStoryTextBoxes || m.in_table) return false;
  const _ID_HASH_LIST* objects = document.FindObjects();
  _ID_HASH_ITEM* current = nullptr;
  int cursor = -1;
  for (_ID_HASH_ITEM* item = objects ? objects->Enum(&current, &cursor) : nullptr; item;
       item = objects->Enum(&current, &cursor)) {
    const auto* info = static_cast<const _W_FIND_OBJINFO*>(item);
    const _W_TXTBOX_INFO* box = document.TextBoxAt(info->id);
    int para_top = 0;
    if (!info->position_known || info->page < 0 || !info->object || !box ||
        !TopInBox(*box, m.para, &para_top))
      continue;
    const _W_SPEC_DRAW_ITEM& object = *info->object;
    _TEXT_STYLE* style = _DRAW_ITEM::QueryTxStyle(object.Shape());
    if (style && style->Type() == TEXT_STYLE_MS &&
        static_cast<_MS_TEXT_STYLE*>(style)->CharWidthAlgorismType() > 1)
      return false;  // vertical boxes get no box
    int x = 0, y = 0;
    BoxTextOrigin(object, style, Para_Height(box->first, box->first_pos, box->last, box->last_pos), &x, &y);
    out->page = info->page;
    SetBox(m, x, y + para_top, out);
    return true;
  }
  return false;
}

bool PlaceMatch(const WFindMatch& match, const WPageList& pages, int first, WPageRect* out) {
  const int count = pages.PageCount();
  if (!match.para || !match.first.line || !IsPlaced(match) || count <= 0) return false;
  first = std::clamp(first, 0, count - 1);
  for (int k = 0; k < count; ++k) {
    const int index = (first + k) % count;
    const _W_PAGE* page = pages.Page(index);
    if (!page || page->IsVertical()) continue;
    const WColumnList& columns = page->Columns();
    for (int c = 0; c < columns.Count(); ++c) {
      const _PAGE_COLUMN* column = columns.At(c);
      if (!column || !column->IsColumn()) continue;
      if (match.in_table ? PlaceInRow(match, *column, out) : PlaceInColumn(match, *column, out)) {
        out->page = index;
        return true;
      }
    }
  }
  return false;
}

_W_TEXT_PARA* PageParagraph(const WPageList& pages, int index, bool last) {
  if (index < 0 || index >= pages.PageCount()) return nullptr;
  const _W_PAGE* page = pages.Page(index);
  const _PAGE_COLUMN* column = page ? (last ? page->LastColumn() : page->FirstColumn()) : nullptr;
  _W_BASE_PARA* para = column ? (last ? column->lastPara.get() : column->firstPara.get()) : nullptr;
  return para && para->Type() == kParaText ? static_cast<_W_TEXT_PARA*>(para) : nullptr;
}

}  // namespace zq
