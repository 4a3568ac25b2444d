#include "word/search/match_place.h"

#include <algorithm>
#include <climits>

#include "base/limits.h"
#include "drawing/style/text_style.h"
#include "word/pages/block_layout.h"
#include "word/pages/table_lines.h"
#include "word/pages/text_box_frame.h"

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
  bool column = false;        // a page's text column, where floating tables and frames take no room
  bool rtl_document = false;  // the document reads right to left: lines and rows are mirrored
  // Vertical text: `x` is the top, where the lines begin, and `top` is 0; across-positions run
  // leftwards from `right`, the first line's right edge. Rows are not drawn, nothing mirrors.
  bool vertical = false;
  int right = 0;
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

// A box found in a vertical range, along its lines in x and across them in y, turned onto the
// page: the lines run down, stacked leftwards from `right`.
void TurnBox(int right, WPageRect* box) {
  const WPageRect flat = *box;
  box->x1 = right - flat.y2;
  box->x2 = right - flat.y1;
  box->y1 = flat.x1;
  box->y2 = flat.x2;
}

// The top of `line` below its paragraph's top, where the paragraph drawer draws it: lines
// follow the space before.
int LineTop(const WFindMatch& m, const _W_LINE_REC* line) { return m.para->Dyabefore() + line->Top(); }

// Whether the part [from, to) of `para` that `range` shows is drawn right to left, as the
// paragraph drawer judges it: in a document that reads so, or when the lines of that part hold
// letters of a script written right to left. Vertical text is never mirrored.
bool DrawnRightToLeft(const _W_TEXT_PARA* para, const ShownRange& range, int from, int to) {
  if (range.vertical) return false;
  if (range.rtl_document) return true;
  _W_LINE_REC* first = nullptr;
  _W_LINE_REC* last = nullptr;
  para->ShownLines(from, to, &first, &last);
  return _W_P_Line::HasRightToLeftLetters(static_cast<const _W_P_Line*>(first),
                                          static_cast<const _W_P_Line*>(last));
}

// The match's box in `range`, its paragraph's top at `para_top`. On a line drawn right to left
// the line's items run leftwards from its start, so the box is mirrored about that start.
void SetBox(const WFindMatch& m, const ShownRange& range, int para_top, WPageRect* out) {
  out->y1 = para_top + LineTop(m, m.first.line);
  out->y2 = para_top + LineTop(m, m.last.line) + m.last.line->Height();
  out->x1 = range.x + static_cast<int>(m.x1);
  out->x2 = range.x + static_cast<int>(m.x2);
  const int from = range.first == m.para ? std::max(range.first_y, 0) : 0;
  const int to = range.last == m.para ? range.last_y : -1;
  if (!DrawnRightToLeft(m.para, range, from, to)) return;
  const _W_PARA_STYLE* props = m.para->ParaStyle();
  const int start =
      m.first.line->RightToLeftStart(range.x, range.length, range.rtl_document, props ? props->jc : 0);
  out->x1 = start - static_cast<int>(m.x2);
  out->x2 = start - static_cast<int>(m.x1);
}

// The content of `slice`, a cell's part of the row's table line whose top is at `line_top`, where
// the table drawer draws it: inside the cell's margins, at the row's place in `range`, the cells
// running from the right end in a document that reads right to left; down the cell from its
// right edge where the cell's text is vertical.
ShownRange CellRange(const ShownRange& range, const _W_TABLE_PARA* row, const _W_CELL_PARA* cell,
                     const _W_Tbl_LInfo& line, const _W_Cell_LInfo& slice, int line_top) {
  const int row_left = WRowLeft(row, range.length);
  const int cell_left = range.rtl_document ? range.x + range.length - row_left - cell->x_offset - cell->width
                                           : range.x + row_left + cell->x_offset;
  const _W_Cell_LInfo::ContentPlace at =
      slice.PlaceIn(cell, cell_left, line_top, cell->width, slice.CellHeight(line.Height()));
  ShownRange content{slice.firstPara, slice.firstParaY, slice.lastPara, slice.lastParaY,
                     at.origin,       at.cross,         at.length};
  content.rtl_document = range.rtl_document;
  if (at.vertical) {
    content.top = 0;
    content.vertical = true;
    content.right = at.cross;
  }
  return content;
}

// The match's box in `range`, which shows the node of the match's table path at `level` (the
// row at that depth, or the paragraph itself below the innermost row). A row is entered through
// its table line there and the cell's slice in it, as the table drawer draws them.
bool PlaceInRange(const WFindMatch& m, int level, const ShownRange& range, WPageRect* out) {
  if (m.para->LinePos(m.last.line) < 0) return false;
  if (range.vertical && level < m.depth) return false;  // vertical text draws no rows
  if (level == m.depth) {
    int top = 0;
    if (!Para_InRange(range.first, range.last, m.para) || !InFlow(range, m.para) ||
        !ParaTopIn(m, range, &top))
      return false;
    SetBox(m, range, top, out);
    if (range.vertical) TurnBox(range.right, out);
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
  return PlaceInRange(m, level + 1, CellRange(range, row, cell, *line, *slice, row_top), out);
}

// Where a page object that holds text shows it, on a page whose number is `shown`: the rows of a
// floating table (across the page whatever its text direction), or a framed paragraph in its
// frame, down the frame on a `vertical` page. False for other objects.
bool ObjectRange(const _W_SPEC_DRAW_ITEM* object, int shown, bool vertical, ShownRange* out) {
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
    if (!vertical) {
      *out = {frame->Para(),     0,           frame->Para(), frame->height, frame->XPos(side),
              frame->YPos(side), frame->width};
      return true;
    }
    *out = {frame->Para(), 0, frame->Para(), frame->width, frame->YPos(side), 0, frame->height};
    out->vertical = true;
    out->right = frame->XPos(side) + frame->width;
    return true;
  }
  return false;
}

// What a page's column shows: across from its top-left, or on a vertical page down from its top,
// its lines stacked leftwards from its right edge.
ShownRange ColumnRange(const _PAGE_COLUMN& column, bool vertical, bool rtl_document) {
  ShownRange range{column.firstPara.get(), column.firstY, column.lastPara.get(),
                   column.lastY,           column.x,      column.y,
                   column.width,           true};
  range.rtl_document = rtl_document && !vertical;
  if (vertical) {
    range.x = column.y;
    range.top = 0;
    range.length = column.height;
    range.vertical = true;
    range.right = column.x + column.width;
  }
  return range;
}

bool IsPlaced(const WFindMatch& m) { return m.story == kStoryMain && (!m.in_table || m.depth > 0); }

/// An inline drawing whose place the walk has not found.
constexpr int kNoPlace = INT32_MIN;

// Calls visit(paragraph, range, top of the paragraph, shown from, shown to) for every text paragraph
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
      visit(static_cast<const _W_TEXT_PARA*>(p), range, top, from, to);
    } else if (p->IsTable() && !range.vertical) {
      const auto* row = static_cast<const _W_TABLE_PARA*>(p);
      const auto* line = static_cast<const _W_Tbl_LInfo*>(row->GetEndLineInfo(from));
      for (int i = 0; line && i < line->CellCount(); ++i) {
        const _W_CellLInfo_Item* item = line->CellAt(i);
        const _W_Cell_LInfo* slice = item->FirstLine();
        const _W_CELL_PARA* cell = item->cell;
        // Cells merged into the slice above are drawn, and walked, with the cell they continue.
        if (!slice || !cell || !slice->firstPara || slice->merged) continue;
        VisitShown(CellRange(range, row, cell, *line, *slice, top + line->Top()), depth + 1, visit);
      }
    }
    if (p == range.last) break;
    top += std::max(p->height, 0);
  }
}

}  // namespace

bool PlaceTextBoxMatch(const WFindMatch& m, const _W_DOCUMENT& document, const WPageList& pages,
                       WPageRect* out) {
  if (!m.para || !m.first.line || m.story != kStoryTextBoxes || (m.in_table && m.depth == 0)) return false;
  // The story's top-level node that holds the match: its paragraph, or the row it lies in.
  const _W_BASE_PARA* node = m.para;
  if (m.depth > 0) node = m.rows[0];
  const _ID_HASH_LIST* objects = document.FindObjects();
  _ID_HASH_ITEM* current = nullptr;
  int cursor = -1;
  for (_ID_HASH_ITEM* item = objects ? objects->Enum(&current, &cursor) : nullptr; item;
       item = objects->Enum(&current, &cursor)) {
    const auto* info = static_cast<const _W_FIND_OBJINFO*>(item);
    const _W_TXTBOX_INFO* box = document.TextBoxAt(info->id);
    int shown_on = info->page;
    const _W_PAGE* page = pages.Page(shown_on);
    if (!page || !info->object || !box || !Para_InRange(box->first, box->last, node)) continue;
    _W_SPEC_DRAW_ITEM& object = *info->object;
    if (!info->position_known) {
      // An inline drawing stands on the page it was met on, or on the next one when the line
      // that holds it did not fit there.
      object.draw_x = object.draw_y = kNoPlace;
      WCalcDrawObjPosition(*page, pages.RightToLeft());
      if (object.draw_x == kNoPlace && pages.Page(shown_on + 1))
        WCalcDrawObjPosition(*pages.Page(++shown_on), pages.RightToLeft());
      if (object.draw_x == kNoPlace) return false;  // no page shows it
    }
    const int left = info->position_known ? object.x : object.draw_x;
    const int top = info->position_known ? object.y : object.draw_y;
    WTextBoxFrame frame;
    const int extent = Para_Height(box->first, box->first_pos, box->last, box->last_pos);
    if (!WTextBoxFrameOf(_DRAW_ITEM::QueryTxStyle(object.Shape()), left, top, object.width, object.height,
                         extent, &frame))
      return false;  // a flow that is not drawn
    ShownRange range{box->first,   box->first_pos, box->last,   box->last_pos,
                     frame.origin, frame.cross,    frame.length};
    range.rtl_document = pages.RightToLeft();
    if (frame.Vertical()) {
      range.top = 0;
      range.vertical = true;
      range.right = frame.cross;
    }
    if (!PlaceInRange(m, 0, range, out)) return false;
    out->page = shown_on;
    return true;
  }
  return false;
}

void WCalcDrawObjPosition(const _W_PAGE& page, bool rtl_document) {
  // Each inline drawing stands on its line's baseline, raised with its character, as the
  // paragraph drawer stands it: on a line drawn right to left leftwards from the line's start;
  // in vertical text down the line, its baseline `ascent` in from the line's right edge.
  auto place = [](const _W_TEXT_PARA* para, const ShownRange& range, int para_top, int from, int to) {
    const _W_PARA_STYLE* props = para->ParaStyle();
    const bool rtl = DrawnRightToLeft(para, range, from, to);
    for (const _W_LINE_REC* rec = para->Line(); rec; rec = rec->Next()) {
      // Offsets in the paragraph count its space before; line tops do not.
      const int at = para->Dyabefore() + rec->Top();
      if (at < from) continue;
      if (to >= 0 && at >= to) break;
      const auto* line = static_cast<const _W_P_Line*>(rec);
      const int line_top = para_top + at;
      const int start =
          rtl ? line->RightToLeftStart(range.x, range.length, range.rtl_document, props ? props->jc : 0) : 0;
      for (const _W_P_L_Item* item = line->First(); item; item = item->Next()) {
        if (item->Type() != kItemDraw) continue;
        const auto* draw = static_cast<const _W_LInfo_Draw*>(item);
        _W_SPEC_DRAW_ITEM* object = draw->object.get();
        if (!object) continue;
        const int in = static_cast<int>(item->x + draw->centre_offset);
        if (range.vertical) {
          object->draw_x = range.right - line_top - line->ascent + draw->raise;
          object->draw_y = range.x + in;
        } else {
          object->draw_x = rtl ? start - in - object->width : range.x + in;
          object->draw_y = line_top + line->ascent - draw->raise - object->height;
        }
      }
    }
  };
  const bool vertical = page.IsVertical();
  const WColumnList& columns = page.Columns();
  for (int c = 0; c < columns.Count(); ++c) {
    const _PAGE_COLUMN* column = columns.At(c);
    if (column && column->IsColumn()) VisitShown(ColumnRange(*column, vertical, rtl_document), 0, place);
  }
  const _W_SPEC_DRAW_ARRAY* drawings = page.Drawings();
  for (int i = 0; drawings && i < drawings->Count(); ++i) {
    ShownRange range{};
    if (!ObjectRange(drawings->At(i), page.shown_number, vertical, &range)) continue;
    range.rtl_document = rtl_document && !range.vertical;
    VisitShown(range, 0, place);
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
    const bool vertical = page->IsVertical();
    const WColumnList& columns = page->Columns();
    // On a vertical page the rows of tables are the page's objects; its columns show text only.
    for (int c = 0; c < columns.Count() && !(vertical && match.depth > 0); ++c) {
      const _PAGE_COLUMN* column = columns.At(c);
      if (!column || !column->IsColumn()) continue;
      if (PlaceInRange(match, 0, ColumnRange(*column, vertical, pages.RightToLeft()), out)) {
        out->page = index;
        return true;
      }
    }
    const _W_SPEC_DRAW_ARRAY* drawings = page->Drawings();
    for (int i = 0; drawings && i < drawings->Count(); ++i) {
      ShownRange range{};
      if (!ObjectRange(drawings->At(i), page->shown_number, vertical, &range)) continue;
      range.rtl_document = pages.RightToLeft() && !range.vertical;
      if (!PlaceInRange(match, 0, range, out)) continue;
      out->page = index;
      return true;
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
