#include "word/search/match_place.h"

#include <algorithm>

namespace zq {
namespace {

// The match's box in `column`, when the column shows the match's first line.
bool PlaceInColumn(const WFindMatch& m, const _PAGE_COLUMN& column, WPageRect* out) {
  const _W_TEXT_PARA* para = m.para;
  if (!column.HasPara(para)) return false;
  const int top = para->LinePos(m.first.line);
  const int bottom = para->LinePos(m.last.line) + m.last.line->Height();
  if (top < 0 || bottom < 0) return false;
  const bool first_para = column.firstPara.get() == para;
  const bool last_para = column.lastPara.get() == para;
  if (first_para && column.firstY > 0 && top < column.firstY) return false;
  if (last_para && column.lastY >= 0 && top >= column.lastY) return false;
  // The heights of the column's paragraphs above this one, less the part shown on earlier pages.
  int y = column.y;
  if (first_para) {
    y -= std::max(column.firstY, 0);
  } else {
    y += Para_Height(column.firstPara.get(), std::max(column.firstY, 0), para->Prev(), -1);
  }
  out->x1 = column.x + static_cast<int>(m.x1);
  out->x2 = column.x + static_cast<int>(m.x2);
  out->y1 = y + top;
  out->y2 = y + bottom;
  return true;
}

bool IsTopLevel(const WFindMatch& m) { return m.story == kStoryMain && !m.in_table; }

}  // namespace

bool PlaceMatch(const WFindMatch& match, const WPageList& pages, int first, WPageRect* out) {
  const int count = pages.PageCount();
  if (!match.para || !match.first.line || !IsTopLevel(match) || count <= 0) return false;
  first = std::clamp(first, 0, count - 1);
  for (int k = 0; k < count; ++k) {
    const int index = (first + k) % count;
    const _W_PAGE* page = pages.Page(index);
    if (!page || page->IsVertical()) continue;
    const WColumnList& columns = page->Columns();
    for (int c = 0; c < columns.Count(); ++c) {
      const _PAGE_COLUMN* column = columns.At(c);
      if (column && column->IsColumn() && PlaceInColumn(match, *column, out)) {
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
