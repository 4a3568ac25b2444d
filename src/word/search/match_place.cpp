#include "word/search/match_place.h"

#include <algorithm>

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

// What a text column or a band of the continuous view shows, and where.
struct Shown {
  const _W_BASE_PARA* firstPara;
  int firstY;
  const _W_BASE_PARA* lastPara;
  int lastY;
  int x, y, width;

  explicit Shown(const _PAGE_COLUMN& c)
      : firstPara(c.firstPara.get()),
        firstY(c.firstY),
        lastPara(c.lastPara.get()),
        lastY(c.lastY),
        x(c.x),
        y(c.y),
        width(c.width) {}
  Shown(const _W_P_Pos& band, int page_width)
      : firstPara(band.firstPara.get()),
        firstY(band.firstY),
        lastPara(band.lastPara.get()),
        lastY(band.lastY),
        x(0),
        y(band.y),
        width(page_width) {}
  bool HasPara(const _W_BASE_PARA* para) const { return Para_InRange(firstPara, lastPara, para); }
};

// The match's box in `column`, when the column shows the match's first line.
bool PlaceInColumn(const WFindMatch& m, const Shown& column, WPageRect* out) {
  const _W_TEXT_PARA* para = m.para;
  if (!column.HasPara(para) || m.para->LinePos(m.last.line) < 0) return false;
  int top = 0;
  if (!ParaTopIn(m, para, column.firstPara, column.firstY, column.lastPara, column.lastY, column.y, &top))
    return false;
  SetBox(m, column.x, top, out);
  return true;
}

// A match in a cell of a top-level row: the table line of the row that `column` shows, the
// cell's slice in it holding the paragraph, and the paragraph in that slice.
bool PlaceInRow(const WFindMatch& m, const Shown& column, WPageRect* out) {
  const _W_TABLE_PARA* row = m.row;
  if (!column.HasPara(row) || m.para->LinePos(m.last.line) < 0) return false;
  const bool first_para = column.firstPara == row;
  const int shown = first_para ? std::max(column.firstY, 0) : 0;
  const _W_LINE_REC* rec = row->GetEndLineInfo(shown);
  if (!rec) return false;
  const _W_Tbl_LInfo* line = static_cast<const _W_Tbl_LInfo*>(rec);
  const _W_Cell_LInfo* slice = line->FindCellLineInfo(m.cell, m.para);
  if (!slice) return false;
  const int row_top =
      first_para ? column.y
                 : column.y + Para_Height(column.firstPara, std::max(column.firstY, 0), row->Prev(), -1);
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

}  // namespace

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
      const Shown shown(*column);
      if (match.in_table ? PlaceInRow(match, shown, out) : PlaceInColumn(match, shown, out)) {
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
    const Shown shown(*page.ContentAt(index), page.width);
    if (match.in_table ? PlaceInRow(match, shown, out) : PlaceInColumn(match, shown, out)) {
      out->page = index;
      return true;
    }
  }
  return false;
}

_W_TEXT_PARA* ContentParagraph(const _W_Page& page, int index, bool last) {
  const _W_P_Pos* band = page.ContentAt(index);
  _W_BASE_PARA* para = band ? (last ? band->lastPara.get() : band->firstPara.get()) : nullptr;
  return para && para->Type() == kParaText ? static_cast<_W_TEXT_PARA*>(para) : nullptr;
}

_W_TEXT_PARA* PageParagraph(const WPageList& pages, int index, bool last) {
  if (index < 0 || index >= pages.PageCount()) return nullptr;
  const _W_PAGE* page = pages.Page(index);
  const _PAGE_COLUMN* column = page ? (last ? page->LastColumn() : page->FirstColumn()) : nullptr;
  _W_BASE_PARA* para = column ? (last ? column->lastPara.get() : column->firstPara.get()) : nullptr;
  return para && para->Type() == kParaText ? static_cast<_W_TEXT_PARA*>(para) : nullptr;
}

}  // namespace zq
