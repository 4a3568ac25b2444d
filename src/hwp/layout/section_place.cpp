#include "hwp/layout/section_aligner.h"

#include <algorithm>

#include "base/limits.h"
#include "framework/viewer/viewer.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

void _HWP_SEC_ALIGN_Hcy::AddLine(HwpPlacedLine placed, bool vertical, int* err) {
  if (vertical) {
    placed.y = PageX(placed.y);
    placed.width_type = static_cast<uint8_t>(ctx_.width_type);
  }
  page_->lines.Add(std::move(placed), err);
}

void _HWP_SEC_ALIGN_Hcy::AddTable(HwpPlacedTable placed, int* err) {
  if (pictures_ && placed.layout) {
    for (const HwpCellBox& cell : placed.layout->cells) {
      const HwpBorderFill* fill = HwpCellBorderFill(ctx_.info, placed.table, cell);
      if (fill && fill->fill.HasPicture()) pictures_->RequestPicture(fill->fill.picture_id, err);
      if (*err) return;
    }
  }
  page_->tables.Add(std::move(placed), err);
}

void _HWP_SEC_ALIGN_Hcy::AddRule(HwpPlacedRule rule, int* err) {
  if (vertical_) {
    // A rule across the columns runs down the page, one along them runs right to left.
    const int32_t across = rule.y + (rule.vertical ? rule.length : 0);
    rule.y = rule.x;
    rule.x = PageX(across);
    rule.vertical = !rule.vertical;
  }
  page_->rules.Add(rule, err);
}

void _HWP_SEC_ALIGN_Hcy::PlaceBeside(int* err, const _HWP_CHAR* from) {
  if (vertical_) return;  // lines of vertical text do not flow around objects
  for (const _HWP_CHAR* c = from ? from : para_->FirstChar(); c && !*err; c = c->Next()) {
    if (c->Type() != static_cast<int>(kCtrlDrawing) && c->Type() != static_cast<int>(kCtrlTable)) continue;
    const auto* object = static_cast<const _HWP_SPCH_OBJECT*>(c);
    const bool table = object->Id() == kCtrlTable;
    const bool apart = HwpIsApartOnPage(object->place, object->Id());
    if (!HwpIsBeside(object->place, object->Id()) && !table && !apart) continue;
    int32_t x = 0, y = 0;
    const ParaBox para = BodyBox();
    FloatingPosition(object->place, &para, column_.y, &x, &y);
    if (c == from) y = column_.top;  // where keeping clear moved it first
    HwpObjectBox box = HwpObjectBoxOf(object->place);
    beside_ = c;
    KeepClear(object, box, &x, &y, err);
    beside_ = nullptr;
    if (*err) return;
    if (table) {
      if (!PlaceBesideTable(static_cast<const _HWP_TABLE*>(object), x, y, &box, err)) continue;
    } else {
      AddObject(object, x, y, err);
    }
    if (*err) return;
    if (!wraps_) {
      wraps_ = _Wrap_Rect_Array::New(app(), err);
      if (*err) return;
    }
    const HwpWrapRect r = HwpWrapRectOf(object->place, box, x, y, column_.x, column_.width);
    wraps_->AddRect(r.left, r.top, r.width, r.height, err, object);
  }
}

void _HWP_SEC_ALIGN_Hcy::KeepClear(const _HWP_SPCH_OBJECT* object, const HwpObjectBox& box, int32_t* x,
                                   int32_t* y, int* err) {
  constexpr uint32_t kKeepClear = 1u << 13;
  if (!(object->place.properties & kKeepClear) || !HwpIsFromParagraph(object->place) || !wraps_) return;
  const int32_t height = box.height;
  bool broke = false;
  // Each pass moves the object below the lowest rectangle it meets, so the passes are bounded.
  for (int pass = 0; pass <= wraps_->Count(); ++pass) {
    const int32_t left = *x, right = ClampToInt(int64_t{*x} + box.width);
    const int32_t top = *y;
    int32_t below = top;
    for (int i = 0; i < wraps_->Count(); ++i) {
      const _Wrap_Rect_Array::Rect& r = wraps_->At(i);
      if (r.owner == object || r.right <= left || r.left >= right || r.bottom <= top || r.top >= top + height)
        continue;
      below = std::max(below, r.bottom);
    }
    if (below == top) return;
    *y += below - top;
    if (broke || int64_t{*y} + box.height <= column_.bottom) continue;
    // Below the text area: the object starts the next column, at its top.
    NextColumn(err);
    if (*err) return;
    broke = true;
    const ParaBox para = BodyBox();
    FloatingPosition(object->place, &para, column_.y, x, y);
    *y = column_.top;
  }
}

void _HWP_SEC_ALIGN_Hcy::PlaceLines(int* err) {
  while (line_ && !*err && ctx_.work < kWorkPerTurn) {
    ++ctx_.work;
    if (HwpIsBlockLine(line_)) {
      if (!PlaceBlock(err)) continue;  // the rest of the block goes on in the next column
    } else {
      PlaceLine(err);
    }
    line_end_ = ClampToInt(int64_t{line_->y} + line_->height);
    line_ = line_->Next();
    table_from_ = 0;
  }
  if (*err || line_) return;
  const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para_);
  if (laid) column_.y += laid->below;
  done_ = para_;
  step_ = kNextParagraph;
}

void _HWP_SEC_ALIGN_Hcy::PlaceLine(int* err) {
  const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para_);
  const int32_t above = line_ == laid->FirstLine() ? laid->above : 0;
  const int32_t notes = LayoutNotes(line_, err);
  if (*err) return;
  // A line that went below objects on the page stands that much lower than the one before it.
  auto gap = [&] {
    const int32_t expected = line_ == laid->FirstLine() ? laid->above : line_end_;
    return std::max(0, line_->y - expected);
  };
  // The line stays where the start of its notes fits below it; the rest of them goes on in the
  // next column.
  if (!Fits(above + gap() + line_->height + std::min(notes, kNoteEntry))) {
    NextColumn(err);
    if (*err) return;
    // A paragraph that goes on in a column of another width is laid out again for it: whole
    // when it starts there, else from the line that moves.
    if (laid->width != column_.width || laid->wrapped) {
      WrapAt(column_.y);
      if (line_ == laid->FirstLine())
        HwpLayoutParagraph(ctx_, para_, column_.width, 0, err);
      else
        HwpLayoutParagraphFrom(ctx_, para_, column_.width, line_->start, err);
      if (*err) return;
      laid = _HWP_PARA_LAYOUT::Of(para_);
      line_ = laid->FirstLine();
    }
  }
  // Space above stays at the top of a column too, where the file's own line positions put it.
  column_.y = ClampToInt(int64_t{column_.y} + above + gap());
  HwpPlacedLine placed;
  placed.line = Ref<_HWP_PARA_LINE>(line_);
  placed.para = para_;
  placed.x = column_.x;
  placed.y = column_.y - line_->y;
  AddLine(std::move(placed), vertical_, err);
  if (*err) return;
  PlaceObjectsOfLine(BodyBox(), line_, column_.y, err);
  column_.y += line_->height;
  if (!*err) KeepNotes(para_, line_, err);
}

template <class Fn>
void _HWP_SEC_ALIGN_Hcy::ForPartLines(const _HWP_TABLE_LAYOUT& layout, int32_t from, int32_t to, int depth,
                                      const Fn& fn) {
  if (depth > limits::kHwpListDepth) return;
  for (const HwpCellBox& cell : layout.cells) {
    const bool vertical = HwpIsVerticalType(cell.width_type);
    if (vertical && (cell.y < from || cell.y >= to)) continue;
    int32_t y = cell.y + cell.pad_top;
    for (const _HWP_PARA* p = cell.list ? cell.list->First() : nullptr; p; p = p->Next()) {
      const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
      if (!laid) continue;
      for (const _HWP_PARA_LINE* line = laid->FirstLine(); line; line = line->Next()) {
        if (!vertical && (y + line->y < from || y + line->y >= to)) continue;
        const bool block = HwpIsBlockLine(line);
        for (const _HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next()) {
          if (it->Type() != kLineItemTable) continue;
          const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(it);
          // Vertical cells place only the tables standing in their lines.
          if (vertical && !block && !HwpIsInline(item->object->place)) continue;
          if (const _HWP_TABLE_LAYOUT* inner =
                  _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(item->object)))
            ForPartLines(*inner, 0, inner->height, depth + 1, fn);
        }
        if (!block) fn(p, line);
      }
      y += laid->height;
    }
  }
}

bool _HWP_SEC_ALIGN_Hcy::PlaceBlock(int* err) {
  const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(line_->FirstItem());
  if (vertical_) return PlaceTurnedBlock(item, err);
  // An offset from the paragraph deeper than a whole column would put the object on no page: it
  // stands where the text has come to instead, and its line is shorter by the offset.
  int32_t top_gap = item->y;
  if (top_gap >= column_.bottom - column_.top) top_gap = HwpObjectBoxOf(item->object->place).margin_top;
  const int32_t height = line_->height - (item->y - top_gap);
  const HwpCaptionBox caption = HwpCaptionOf(item->object);
  const int32_t above = caption.ObjectDy();
  // Across by its reference and alignment, as any object placed apart from the text; inside and
  // outside take the side of this page.
  const HwpObjectPlacement& place = item->object->place;
  int32_t page_x = 0, page_y = 0;
  const ParaBox para = BodyBox();
  FloatingPosition(place, &para, column_.y, &page_x, &page_y);
  const int32_t left = page_x + caption.ObjectDx();
  if (item->Type() != kLineItemTable) {
    if (!Fits(height)) NextColumn(err);
    if (*err) return true;
    const int32_t top = column_.y + top_gap + above;
    AddObject(item->object, left, top, err);
    if (!*err && caption.list) {
      const HwpObjectBox box = HwpObjectBoxOf(item->object->place);
      PlaceCaption(caption, caption.X(left, box.width), caption.Y(top, box.height), err);
    }
    column_.y += height;
    return true;
  }
  const auto* table = static_cast<const _HWP_TABLE*>(item->object);
  const _HWP_TABLE_LAYOUT* layout = _HWP_TABLE_LAYOUT::Of(table);
  if (!layout) return true;
  if (table_from_ == 0) {
    // Placed from the page or the paper down, it stands at its place there, unless the text has
    // already passed it: text never runs under a table that stands apart from it.
    if (!HwpIsFromParagraph(place) && page_y - top_gap > column_.y && page_y < column_.bottom)
      column_.y = page_y - top_gap;
    column_.y += top_gap + above;
    if (caption.list && caption.side != HwpCaptionBox::kBottom)
      PlaceCaption(caption, caption.X(left, layout->width), caption.Y(column_.y, layout->height), err);
    if (*err) return true;
  }
  int32_t room = column_.bottom + kColumnSlack - column_.y;
  const int32_t rest = layout->height - table_from_;
  int32_t to = layout->height;
  // The rows placed here keep room at the column's foot for the start of their notes, below the
  // notes kept already, as a line does; the rest of the notes goes on in the next column.
  if (RowNotesRoom(*layout, table_from_, layout->height, err) > 0) {
    int32_t part = layout->height;
    if (rest > room) part = layout->CutBelow(table_from_, std::max<int32_t>(room, 0), true, err);
    if (!*err) room -= RowNotesRoom(*layout, table_from_, part, err);
  }
  if (*err) return true;
  if (rest > room) {
    const bool at_top = column_.y <= column_.top + top_gap;
    const bool splits = table->SplitMode() != kSplitNever || at_top;
    if (!splits) {
      NextColumn(err);
      return false;
    }
    // Rows split across their cells only where the table allows it, or where a row is taller
    // than a whole column.
    const int32_t fit = std::max<int32_t>(room, 0);
    to = layout->CutBelow(table_from_, fit, table->SplitMode() == kSplitCells, err);
    if (!*err && to <= table_from_ && at_top) to = layout->CutBelow(table_from_, fit, true, err);
    if (*err) return true;
    // Nothing of the rest fits here: try again at the top of the next column.
    if (to <= table_from_ || (!at_top && to - table_from_ > room)) {
      NextColumn(err);
      return false;
    }
  }
  HwpPlacedTable placed;
  placed.layout = _HWP_TABLE_LAYOUT::Hold(layout);
  placed.table = table;
  placed.x = left;
  placed.y = column_.y;
  placed.from = table_from_;
  placed.to = to;
  AddTable(std::move(placed), err);
  if (*err) return true;
  PlaceTableObjects(*layout, left, column_.y, table_from_, to, 0, err);
  column_.y += to - table_from_;
  if (to < layout->height) {
    table_from_ = to;
    NextColumn(err);
    return false;
  }
  if (caption.list && caption.side == HwpCaptionBox::kBottom)
    PlaceCaption(caption, left, column_.y + caption.gap, err);
  column_.y += height - layout->height - top_gap - above;
  return true;
}

int32_t _HWP_SEC_ALIGN_Hcy::RowNotesRoom(const _HWP_TABLE_LAYOUT& layout, int32_t from, int32_t to,
                                         int* err) {
  // The notes counted are the ones placing the part keeps (`PlaceTableObjects`).
  int64_t need = 0;
  ForPartLines(layout, from, to, 0, [&](const _HWP_PARA* p, const _HWP_PARA_LINE* line) {
    ForNotes(p, line, [&](_HWP_SPCH_FOOTNOTE* note) {
      if (*err || note->IsEndnote()) return;
      HwpLayoutContext ctx = ctx_;
      ctx.sink = nullptr;
      need += HwpLayoutParaList(ctx, note->list->First(), column_.width, 0, err);
    });
  });
  if (need <= 0 || *err) return 0;
  if (notes_.Empty()) need += kNoteGap + kNoteSpace;
  return ClampToInt(int64_t{NotesRoom()} + std::min<int64_t>(need, kNoteEntry));
}

void _HWP_SEC_ALIGN_Hcy::PlaceCaption(const HwpCaptionBox& caption, int32_t left, int32_t top, int* err) {
  int32_t y = top;
  for (const _HWP_PARA* p = caption.list->First(); p && !*err; p = p->Next()) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
    if (!laid) return;
    for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
      HwpPlacedLine placed;
      placed.line = Ref<_HWP_PARA_LINE>(const_cast<_HWP_PARA_LINE*>(line));
      placed.para = p;
      placed.x = left;
      placed.y = y;
      placed.layer = object_layer_;
      page_->lines.Add(std::move(placed), err);
    }
    y += laid->height;
  }
}

bool _HWP_SEC_ALIGN_Hcy::PlaceBesideTable(const _HWP_TABLE* table, int32_t x, int32_t y, HwpObjectBox* box,
                                          int* err) {
  const _HWP_TABLE_LAYOUT* layout = HwpLayoutTable(ctx_, const_cast<_HWP_TABLE*>(table), 1, err);
  if (*err || !layout) return false;
  ctx_.column_height = column_.bottom - column_.top;
  if (!HwpIsBesideTable(table->place, table->Id(), layout->width, layout->height, column_.width,
                        ctx_.column_height))
    return false;
  const HwpCaptionBox caption = HwpLayoutCaption(ctx_, table, layout->width, 1, err);
  if (*err) return false;
  const int32_t left = x + caption.ObjectDx(), top = y + caption.ObjectDy();
  HwpPlacedTable placed;
  placed.layout = _HWP_TABLE_LAYOUT::Hold(layout);
  placed.table = table;
  placed.x = left;
  placed.y = top;
  placed.to = layout->height;
  AddTable(std::move(placed), err);
  if (*err) return false;
  PlaceTableObjects(*layout, left, top, 0, layout->height, 0, err);
  if (!*err && caption.list)
    PlaceCaption(caption, caption.X(left, layout->width), caption.Y(top, layout->height), err);
  // Text keeps clear of the table as laid out, which may be taller than the size it was saved with.
  box->width = layout->width + caption.ExtraWidth();
  box->height = std::max(layout->height, caption.ExtraWidth() ? caption.height : 0) + caption.ExtraHeight();
  return !*err;
}

bool _HWP_SEC_ALIGN_Hcy::PlaceTurnedBlock(const _HWP_P_L_ITEM_OBJ* item, int* err) {
  if (!Fits(line_->height)) NextColumn(err);
  if (*err) return true;
  // The object stands upright: its width across the columns, its height down them.
  const int32_t x = PageX(column_.y + item->y + item->height), y = column_.x + item->x;
  if (item->Type() != kLineItemTable) {
    AddObject(item->object, x, y, err);
  } else if (const _HWP_TABLE_LAYOUT* layout =
                 _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(item->object))) {
    HwpPlacedTable placed;
    placed.layout = _HWP_TABLE_LAYOUT::Hold(layout);
    placed.table = static_cast<const _HWP_TABLE*>(item->object);
    placed.x = x;
    placed.y = y;
    placed.to = layout->height;
    AddTable(std::move(placed), err);
    if (!*err) PlaceTableObjects(*layout, x, y, 0, layout->height, 0, err);
  }
  column_.y += line_->height;
  return true;
}

void _HWP_SEC_ALIGN_Hcy::PlaceObjectsOfLine(const ParaBox& box, const _HWP_PARA_LINE* line, int32_t y,
                                            int* err, bool in_cell) {
  const int32_t x = box.left;
  for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
    if (it->Type() != kLineItemTable && it->Type() != kLineItemDrawing) continue;
    const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(it);
    const _HWP_SPCH_OBJECT* object = item->object;
    // In the body, placed with its paragraph, unless vertical text, which does not flow around
    // it, holds it; in a cell, header, footer, note or master, here.
    const bool listed = in_cell || object_layer_ != HwpLayer::kBody;
    if ((HwpIsBeside(object->place, object->Id()) || HwpIsApartOnPage(object->place, object->Id())) &&
        !listed && !vertical_)
      continue;
    if (!in_cell && object_layer_ == HwpLayer::kBody && !vertical_ && it->Type() == kLineItemTable &&
        item->height == 0 && item->width == 0 && HwpIsBesideTable(object->place, object->Id(), 0, 0, 1, 1))
      continue;  // a table text stands beside, placed with its paragraph
    int32_t ox = ClampToInt(int64_t{x} + item->x),
            oy = ClampToInt(int64_t{y} + line->baseline - HwpObjectAscent(item->height));
    if (vertical_ && !in_cell) {  // upright in the line, its width across it
      ox = HwpVerticalObjectX(line, PageX(y), ctx_.width_type, item->height);
      oy = ClampToInt(int64_t{x} + item->x + int64_t{static_cast<int32_t>(item->extra)});
    }
    if (!HwpIsInline(object->place)) {
      // In a list, one placed from the column or paragraph counts from the list's frame and the
      // paragraph's top, as its text flowed round it.
      const HwpParaShape* shape =
          box.para && ctx_.info ? ctx_.info->ParaShapeAt(box.para->ParaShapeId(*ctx_.info)) : nullptr;
      if (!listed || vertical_ ||
          !HwpListObjectPosition(object->place, shape, box.left, box.width, y - line->y, &ox, &oy))
        FloatingPosition(object->place, &box, y, &ox, &oy);
    }
    // A caption of an object in the line shares its room: above it, or below it.
    const HwpCaptionBox caption = in_cell || vertical_ ? HwpCaptionBox() : HwpCaptionOf(object);
    if (caption.list && HwpIsInline(object->place)) {
      const _HWP_TABLE_LAYOUT* table = it->Type() == kLineItemTable
                                           ? _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(object))
                                           : nullptr;
      const HwpObjectBox box = HwpObjectBoxOf(object->place);
      ox += caption.ObjectDx();
      oy += caption.ObjectDy();
      PlaceCaption(caption, caption.X(ox, table ? table->width : box.width),
                   caption.Y(oy, table ? table->height : box.height), err);
      if (*err) return;
    }
    if (it->Type() == kLineItemDrawing) {
      AddObject(object, ox, oy, err);
    } else if (in_cell) {
      if (const _HWP_TABLE_LAYOUT* inner = _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(object)))
        PlaceTableObjects(*inner, ox, oy, 0, inner->height, 1, err);
    } else if (const _HWP_TABLE_LAYOUT* layout =
                   _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(object))) {
      HwpPlacedTable placed;
      placed.layout = _HWP_TABLE_LAYOUT::Hold(layout);
      placed.table = static_cast<const _HWP_TABLE*>(object);
      placed.x = ox;
      placed.y = oy;
      placed.to = layout->height;
      AddTable(std::move(placed), err);
      if (!*err) PlaceTableObjects(*layout, ox, oy, 0, layout->height, 0, err);
    }
  }
}

void _HWP_SEC_ALIGN_Hcy::PlaceTableObjects(const _HWP_TABLE_LAYOUT& layout, int32_t left, int32_t top,
                                           int32_t from, int32_t to, int depth, int* err) {
  if (depth > limits::kHwpListDepth) return;
  if (depth == 0 && object_layer_ == HwpLayer::kBody)
    ForPartLines(layout, from, to, 0, [&](const _HWP_PARA* p, const _HWP_PARA_LINE* line) {
      if (!*err) KeepNotes(p, line, err);
    });
  for (const HwpCellBox& cell : layout.cells) {
    if (*err) return;
    if (HwpIsVerticalType(cell.width_type)) {
      PlaceVerticalCellObjects(cell, left, top, from, to, depth, err);
      continue;
    }
    int32_t y = cell.y + cell.pad_top;
    const int32_t x = left + cell.x + cell.pad_left;
    const int32_t width = std::max(0, cell.width - cell.pad_left - cell.pad_right);
    for (const _HWP_PARA* p = cell.list ? cell.list->First() : nullptr; p && !*err; p = p->Next()) {
      const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
      if (!laid) continue;
      for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
        const int32_t line_top = y + line->y;
        if (line_top < from || line_top >= to) continue;
        const int32_t page_y = top + line_top - from;
        if (!HwpIsBlockLine(line)) {
          PlaceObjectsOfLine(ParaBox{p, x, width}, line, page_y, err, true);
          continue;
        }
        const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(line->FirstItem());
        if (item->Type() != kLineItemTable) {
          AddObject(item->object, x + item->x, page_y + item->y, err);
        } else if (const _HWP_TABLE_LAYOUT* inner =
                       _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(item->object))) {
          PlaceTableObjects(*inner, x + item->x, page_y + item->y, 0, inner->height, depth + 1, err);
        }
      }
      y += laid->height;
    }
  }
}

void _HWP_SEC_ALIGN_Hcy::PlaceVerticalCellObjects(const HwpCellBox& cell, int32_t left, int32_t top,
                                                  int32_t from, int32_t to, int depth, int* err) {
  // A vertical cell's text is drawn with the part where the cell starts, its lines leftwards
  // from the right edge of its inner box.
  if (cell.y < from || cell.y >= to) return;
  int32_t right = left + cell.VerticalRight();
  const int32_t cell_top = top + cell.y + cell.pad_top - from;
  for (const _HWP_PARA* p = cell.list ? cell.list->First() : nullptr; p && !*err; p = p->Next()) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
    if (!laid) continue;
    for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
      const int32_t line_right = right - line->y;
      const bool block = HwpIsBlockLine(line);
      for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
        if (it->Type() != kLineItemTable && it->Type() != kLineItemDrawing) continue;
        const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(it);
        // Across the line an object takes its width (the item's height), along it its height.
        int32_t ox = 0, oy = ClampToInt(int64_t{cell_top} + item->x);
        if (block) {
          ox = ClampToInt(int64_t{line_right} - item->y - item->height);
        } else if (HwpIsInline(item->object->place)) {
          ox = HwpVerticalObjectX(line, line_right, cell.width_type, item->height);
          oy = ClampToInt(int64_t{oy} + static_cast<int32_t>(item->extra));
        } else {
          continue;
        }
        if (it->Type() == kLineItemDrawing) {
          AddObject(item->object, ox, oy, err);
        } else if (const _HWP_TABLE_LAYOUT* inner =
                       _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(item->object))) {
          PlaceTableObjects(*inner, ox, oy, 0, inner->height, depth + 1, err);
        }
      }
    }
    right -= laid->height;
  }
}

void _HWP_SEC_ALIGN_Hcy::FloatingPosition(const HwpObjectPlacement& place, const ParaBox* para,
                                          int32_t para_y, int32_t* x, int32_t* y) const {
  // Alignments (bottom shares its value with right) and the paragraph reference.
  enum { kCentre = 1, kRight = 2, kInside = 3, kOutside = 4, kFromParagraph = 2 };
  const HwpObjectBox box = HwpObjectBoxOf(place);
  const int vert_ref = static_cast<int>((place.properties >> 3) & 3);
  const int vert_align = static_cast<int>((place.properties >> 5) & 7);
  const int horz_ref = static_cast<int>((place.properties >> 8) & 3);
  const int horz_align = static_cast<int>((place.properties >> 10) & 7);
  int32_t left = 0, width = page_->width, top = 0, height = page_->height;
  // Columns and paragraphs of vertical text run across the page's axes: objects anchored to them
  // count from the text frame.
  if (horz_ref == 1 || (horz_ref >= 2 && vertical_)) {
    left = page_->text_left;
    width = page_->text_width;
  } else if (horz_ref >= 2) {
    left = column_.x;
    width = column_.width;
    const HwpParaShape* shape = horz_ref == kFromParagraph + 1 && para && para->para && ctx_.info
                                    ? ctx_.info->ParaShapeAt(para->para->ParaShapeId(*ctx_.info))
                                    : nullptr;
    if (shape) {  // the paragraph's frame: between its indents in its list or column
      const int32_t from = std::max(0, HUnitToViewunit(shape->left));
      left = para->left + from;
      width = std::max(1, para->width - from - std::max(0, HUnitToViewunit(shape->right)));
    }
  }
  if (vert_ref == 1 || (vert_ref == kFromParagraph && vertical_)) {
    top = page_->text_top;
    height = page_->text_height;
  } else if (vert_ref == 2) {
    top = para_y;
    height = 0;
  }
  const int32_t dx = HwpToDoc(place.x), dy = HwpToDoc(place.y);
  // Inside and outside are the binding side and the other: left and right on odd pages, the
  // reverse on even ones.
  const bool odd = physical_ % 2 == 1;
  const bool near = horz_align == kInside ? odd : horz_align == kOutside ? !odd : horz_align != kRight;
  *x = horz_align == kCentre ? left + (width - box.width) / 2 + dx
       : near                ? left + dx
                             : left + width - box.width - dx;
  // An object anchored to its paragraph stands at the offset below the paragraph's top.
  *y = vert_ref == kFromParagraph ? top + dy
       : vert_align == kCentre    ? top + (height - box.height) / 2 + dy
       : vert_align == kRight     ? top + height - box.height - dy
                                  : top + dy;
}

void _HWP_SEC_ALIGN_Hcy::AddObject(const _HWP_SPCH_OBJECT* object, int32_t x, int32_t y, int* err) {
  const HwpObjectBox box = HwpObjectBoxOf(object->place);
  HwpPlacedObject placed;
  placed.object = object;
  placed.x = x;
  placed.y = y;
  placed.width = box.width;
  placed.height = box.height;
  placed.behind = object->place.WrapKind() == 2;
  placed.layer = object_layer_;
  page_->objects.Add(placed, err);
  if (!*err && object->Id() == kCtrlDrawing)
    HwpPrepareDrawing(ctx_, pictures_, static_cast<const _HWP_DRAWING_ITEM*>(object->body.get()), 0, err);
}

}  // namespace zq
