/*
 * Numbers footnotes and endnotes, keeps them until their place is reached, and completes a page
 * with its notes, master, header and footer. A body line's footnotes are first measured with
 * provisional numbers; keeping them moves the counters on and adds them to `notes_`, whose total
 * with the separator gap stands in `notes_height_`. Flushing places them at the column's foot and
 * leaves what does not fit in `notes_`. Endnotes wait in lists of their own and flow after the
 * text. Finishing a page flushes its notes first, adds the furniture, then orders the objects and
 * hands it over.
 */
#include "hwp/layout/section_aligner.h"

#include <algorithm>
#include <utility>

#include "base/limits.h"
#include "framework/viewer/viewer.h"
#include "hwp/layout/stacking.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

namespace {

/// The number of the next note: a counter that has just restarted (-1) takes the number stored
/// in the note, any other counts up by one.
int NextNoteNumber(int counter, const _HWP_SPCH_FOOTNOTE* note) {
  // After a restart a stored 5 gives 5, then 6 and 7 whatever the later notes store; a stored 0
  // gives 1.
  return counter < 0 ? std::max<int>(1, note->number) : counter + 1;
}

}  // namespace

// Counts on a local copy of the counter, so a line that moves to another column can be measured
// again without skipping numbers; `KeepNotes` moves the counter itself once the line is placed.
int32_t _HWP_SEC_ALIGN_Hcy::LayoutNotes(const _HWP_PARA_LINE* line, int* err) {
  int32_t need = 0;
  int next = note_counter_;
  ForNotes(para_, line, [&](_HWP_SPCH_FOOTNOTE* note) {
    if (*err || note->IsEndnote()) return;
    next = NextNoteNumber(next, note);
    note->shown = static_cast<uint16_t>(next);
    HwpLayoutContext ctx = ctx_;
    ctx.sink = nullptr;
    ctx.note_number = next;
    const _HWP_SPCH_SEC* def = section_->SecStyle();
    ctx.note_shape = def ? &def->footnote : nullptr;
    MarkNote(line, note, ctx.note_shape);
    need += HwpLayoutParaList(ctx, note->list->First(), column_.width, 0, err);
  });
  // The first notes of a column also bring the separator's gap and the space above it: a note 300
  // high needs 300 + 83 + 104 = 487, which is what `NotesRoom` answers once `KeepNotes` has taken
  // it.
  if (need > 0 && notes_.Empty()) need += kNoteGap + kNoteSpace;
  return need;
}

// Steps on from the counter of the note's kind, once for each of the `ahead` notes before it and
// once for the note itself: with the counter at 4 and `ahead` at 1 the number is 6. The counter
// itself stays as it is.
int _HWP_SEC_ALIGN_Hcy::NoteMarkText(const _HWP_SPCH_FOOTNOTE* note, int ahead, uint16_t* out,
                                     bool* raised) const {
  int number = note->IsEndnote() ? endnote_counter_ : note_counter_;
  for (int i = 0; i <= ahead; ++i) number = NextNoteNumber(number, note);
  const _HWP_SPCH_SEC* def = section_ ? section_->SecStyle() : nullptr;
  const HwpNoteShape style = def ? (note->IsEndnote() ? def->endnote : def->footnote) : HwpNoteShape();
  *raised = !HwpIsSymbolShape(style.NumberShape());
  return HwpNumberText(style.NumberShape(), number, style.user_symbol, style.prefix, style.suffix, out,
                       HwpHead::kMaxText);
}

void _HWP_SEC_ALIGN_Hcy::MarkNote(const _HWP_PARA_LINE* line, const _HWP_SPCH_FOOTNOTE* note,
                                  const HwpNoteShape* shape) {
  const HwpNoteShape style = shape ? *shape : HwpNoteShape();
  // The mark's text is known only now that the note has its number; the line is this layout's own.
  for (_HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next()) {
    if (it->Type() != kLineItemAutoNumber) continue;
    auto* mark = static_cast<_HWP_P_L_ITEM_AUTO_NUMBER*>(it);
    // A line may bear several marks, so the one to fill is found by the control it points to.
    if (mark->control != note) continue;
    mark->text_length = HwpNumberText(style.NumberShape(), note->shown, style.user_symbol, style.prefix,
                                      style.suffix, mark->text, HwpHead::kMaxText);
    mark->raised = !HwpIsSymbolShape(style.NumberShape());
  }
}

// Run this once for each placed line, in text order: every call moves the counters on and keeps
// the line's notes again.
void _HWP_SEC_ALIGN_Hcy::KeepNotes(const _HWP_PARA* para, const _HWP_PARA_LINE* line, int* err) {
  ForNotes(para, line, [&](_HWP_SPCH_FOOTNOTE* note) {
    if (*err) return;
    if (note->IsEndnote()) {
      endnote_counter_ = NextNoteNumber(endnote_counter_, note);
      note->shown = static_cast<uint16_t>(endnote_counter_);
      const _HWP_SPCH_SEC* def = section_->SecStyle();
      const HwpNoteShape* shape = def ? &def->endnote : nullptr;
      MarkNote(line, note, shape);
      // Kept with their shape for the end of their section, or of the document.
      const bool section_end = shape && NoteMode(*shape, kPlaceShift) == 1;
      (section_end ? section_endnotes_ : endnotes_).Add(KeptEndnote{note, shape}, err);
      return;
    }
    // Numbered again here for the notes of table cells, which no line placing numbered before.
    note_counter_ = NextNoteNumber(note_counter_, note);
    note->shown = static_cast<uint16_t>(note_counter_);
    HwpLayoutContext ctx = ctx_;
    ctx.sink = nullptr;
    ctx.note_number = note_counter_;
    const _HWP_SPCH_SEC* def = section_->SecStyle();
    ctx.note_shape = def ? &def->footnote : nullptr;
    MarkNote(line, note, ctx.note_shape);
    ++notes_placed_;
    // The total starts with the separator's gap, so notes of 300 and 200 make 83 + 300 + 200 =
    // 583.
    if (notes_.Empty()) notes_height_ = kNoteGap;
    const int32_t height = HwpLayoutParaList(ctx, note->list->First(), column_.width, 0, err);
    notes_.Add(PendingNote{note->list.get(), column_.x, column_.width, height, nullptr, nullptr}, err);
    notes_height_ += height;
  });
}

// The lines go on where the column's text stopped and move its y down, so more can follow below
// them. Their numbers were settled by `KeepNotes` and are read back from `shown`. Without a page
// the list is kept as it is.
void _HWP_SEC_ALIGN_Hcy::FlowEndnotes(Array<KeptEndnote>* kept, int* err) {
  if (kept->Empty() || !page_) return;
  for (const KeptEndnote& k : *kept) {
    _HWP_SPCH_FOOTNOTE* note = k.note;
    HwpLayoutContext ctx = ctx_;
    ctx.sink = nullptr;
    ctx.note_number = note->shown;
    ctx.note_shape = k.shape;
    for (_HWP_PARA* p = note->list->First(); p && !*err; p = p->Next()) {
      HwpLayoutParagraph(ctx, p, column_.width, 0, err);
      const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
      for (_HWP_PARA_LINE* line = laid ? laid->FirstLine() : nullptr; line && !*err; line = line->Next()) {
        if (HwpIsBlockLine(line)) continue;
        if (!Fits(line->height)) NextColumn(err);
        if (*err) return;
        HwpPlacedLine placed;
        placed.line = Ref<_HWP_PARA_LINE>(line);
        placed.para = p;
        placed.x = column_.x;
        placed.y = column_.y - line->y;
        placed.layer = HwpLayer::kNote;
        AddLine(std::move(placed), vertical_, err);
        column_.y += line->height;
      }
    }
  }
  kept->Clear();
}

// Must run while `column_` still describes the column the notes belong to. If `notes_` is not
// empty afterwards, the rest is for the next column.
void _HWP_SEC_ALIGN_Hcy::FlushNotes(int* err) {
  if (notes_.Empty() || !page_) return;
  // At the foot of the column, below its text; what does not fit goes on in the next column.
  const bool carries = !vertical_ && column_.bottom - notes_height_ < column_.y;
  int32_t y = carries ? column_.y : column_.bottom - notes_height_;
  HwpPlacedRule rule;
  rule.x = column_.x;  // the column the notes are placed in, not the one a carried note began in
  rule.y = y + kNoteGap / 2;
  // Holds where the section has no style or its note shape states no positive length.
  rule.length = notes_[0].width / 3;
  rule.line.kind = 1;
  rule.line.colour = 0;
  if (const _HWP_SPCH_SEC* def = section_->SecStyle()) {
    const HwpNoteShape& shape = def->footnote;
    if (shape.separator_length > 0) rule.length = HwpToDoc(shape.separator_length);
    rule.line.kind = shape.separator_kind;
    rule.line.width = shape.separator_width;
    rule.line.colour = shape.separator_colour;
  }
  AddRule(rule, err);
  y += kNoteGap;
  if (!carries) {
    for (PendingNote& note : notes_) {
      if (*err) break;
      if (note.line) {  // the rest of a note begun in the column before
        // It takes the room its height was counted with, which gives back the spacing of its last
        // line as a list does; the notes after it follow that, not its lines' full heights.
        const int32_t top = y, rest = note.height;
        note.x = column_.x;
        // The rest is known to fit here, so the bottom is set out of reach and no line is held
        // back.
        PlaceNoteLines(&note, y, INT32_MAX, true, err);
        y = top + rest;
        continue;
      }
      PlaceList(note.list, note.x, y, note.width, HwpLayer::kNote, err, vertical_);
      y += note.height;
    }
    notes_.Clear();
    notes_height_ = 0;
    return;
  }
  int done = 0;
  for (; done < notes_.Size() && !*err; ++done) {
    PendingNote& note = notes_[done];
    note.x = column_.x;
    // The first line is placed even if it passes the bottom; otherwise a line taller than the
    // column would be carried on forever.
    y = PlaceNoteLines(&note, y, column_.bottom, done == 0, err);
    if (note.line) break;  // the rest of this note and the notes after it go on
  }
  if (*err) return;
  // After a break `done` is the index of the broken note, which therefore stays with those behind
  // it.
  notes_.RemoveRange(0, std::min(done, notes_.Size()));
  int64_t left = 0;
  for (const PendingNote& note : notes_) left += note.height;
  // The next column draws a separator again, so its gap is counted anew: 120 left of one note and
  // 200 of the next make 320 + 83 = 403.
  notes_height_ = notes_.Empty() ? 0 : static_cast<int32_t>(std::min<int64_t>(left + kNoteGap, INT32_MAX));
}

// Goes through the layout the note's paragraphs already hold and makes no new one, so a line
// remembered in `note` can be found again. `object_layer_` is switched for the objects in the
// lines and put back on both ways out.
int32_t _HWP_SEC_ALIGN_Hcy::PlaceNoteLines(PendingNote* note, int32_t y, int32_t bottom, bool first,
                                           int* err) {
  const HwpLayer outer = object_layer_;
  object_layer_ = HwpLayer::kNote;
  const _HWP_PARA* p = note->para ? note->para : note->list->First();
  const _HWP_PARA_LINE* from = note->line;
  // Cleared first, because a null `line` on return tells the caller that the whole note is placed.
  note->para = nullptr;
  note->line = nullptr;
  for (; p && !*err; p = p->Next(), from = nullptr) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
    if (!laid) continue;
    for (const _HWP_PARA_LINE* line = from ? from : laid->FirstLine(); line && !*err; line = line->Next()) {
      const int32_t above = line == laid->FirstLine() ? laid->above : 0;
      // With y at 9900 and the bottom at 10000, a line of 150 stops here. Neither y nor the note's
      // height has moved for it yet, so it is placed and counted once, in the next column.
      if (!first && y + above + line->height > bottom) {
        note->para = p;
        note->line = line;
        object_layer_ = outer;
        return y;
      }
      first = false;
      y += above;
      // Shrinks with each line placed, so that on a break it is the room the rest will need.
      note->height = std::max(0, note->height - above - line->height);
      if (HwpIsBlockLine(line)) {
        PlaceWholeBlock(line, note->x, y, HwpLayer::kNote, err);
      } else {
        HwpPlacedLine placed;
        placed.line = Ref<_HWP_PARA_LINE>(const_cast<_HWP_PARA_LINE*>(line));
        placed.para = p;
        placed.x = note->x;
        placed.y = y - line->y;
        placed.layer = HwpLayer::kNote;
        AddLine(std::move(placed), false, err);
        if (!*err) PlaceObjectsOfLine(ParaBox{p, note->x, note->width}, line, y, err);
      }
      y += line->height;
    }
    y += laid->below;
    note->height = std::max(0, note->height - laid->below);
  }
  object_layer_ = outer;
  return y;
}

// Lays the list out anew at `width` before placing it. `vertical_` and `object_layer_` are
// switched meanwhile and put back at the end, on an error too, since the placing of the text goes
// on with them.
void _HWP_SEC_ALIGN_Hcy::PlaceList(_HWP_PARA_LISTS* list, int32_t x, int32_t y, int32_t width, HwpLayer layer,
                                   int* err, bool vertical, int32_t area) {
  if (!list) return;
  HwpLayoutContext ctx = ListContext(vertical, layer);
  const int32_t top_of_list = y;
  HwpLayoutParaList(ctx, list->First(), width, 0, err);
  const HwpLayer outer = object_layer_;
  object_layer_ = layer;
  const bool outer_vertical = vertical_;  // a header of a vertical section stands upright
  vertical_ = vertical;
  bool overflows = false;
  for (_HWP_PARA* p = list->First(); p && !*err && !overflows; p = p->Next()) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
    if (!laid) continue;
    for (_HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
      const int32_t top = y + line->y;
      if (area > 0 && top > top_of_list && top - top_of_list + line->height > area) overflows = true;
      if (HwpIsBlockLine(line)) {
        if (!vertical) PlaceWholeBlock(line, x, top, layer, err);
        continue;
      }
      HwpPlacedLine placed;
      placed.line = Ref<_HWP_PARA_LINE>(line);
      placed.para = p;
      placed.x = x;
      placed.y = y;
      placed.layer = layer;
      AddLine(std::move(placed), vertical, err);
      if (!*err) PlaceObjectsOfLine(ParaBox{p, x, width}, line, top, err);
    }
    y += laid->height;
  }
  object_layer_ = outer;
  vertical_ = outer_vertical;
}

// Expects a line for which `HwpIsBlockLine` holds, as its first item is read as the object. A
// table that has no layout is left out.
void _HWP_SEC_ALIGN_Hcy::PlaceWholeBlock(const _HWP_PARA_LINE* line, int32_t x, int32_t top, HwpLayer layer,
                                         int* err) {
  const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(line->FirstItem());
  if (item->Type() != kLineItemTable) return AddObject(item->object, x + item->x, top + item->y, err);
  const auto* table = static_cast<const _HWP_TABLE*>(item->object);
  const _HWP_TABLE_LAYOUT* layout = _HWP_TABLE_LAYOUT::Of(table);
  if (!layout) return;
  HwpPlacedTable placed;
  placed.layout = _HWP_TABLE_LAYOUT::Hold(layout);
  placed.table = table;
  placed.x = x + item->x;
  placed.y = top + item->y;
  // The part ends at the layout's full height, so the table is not broken here.
  placed.to = layout->height;
  placed.layer = layer;
  AddTable(std::move(placed), err);
}

void _HWP_SEC_ALIGN_Hcy::PlaceMaster(int* err) {
  _HWP_PARA_LISTS* master = PickMaster();
  if (!master || *err) return;
  // The text's objects are already on the page, so those from this index on are the master's and
  // go behind.
  const int objects = page_->objects.Size();
  // A master runs in its section's direction, over the text frame, and stops at its far side.
  PlaceList(master, FrameX(), FrameY(), FrameWidth(), HwpLayer::kMaster, err, vertical_, FrameHeight());
  for (int i = objects; i < page_->objects.Size(); ++i) page_->objects[i].behind = true;
}

// The notes come first, while their column is current, and may lengthen what the column lines run
// beside. Stacking waits until the master, header and footer have added their objects. `AddPage`
// takes the page away, so `p` must not be used after it.
void _HWP_SEC_ALIGN_Hcy::FinishPage(int* err) {
  if (!page_ || *err) return;
  FlushNotes(err);
  if (*err) return;
  ColumnLines(std::max(column_.lowest, column_.y), err);
  if (*err) return;
  _HWP_PAGE* p = page_.get();
  p->number_pos = section_ ? section_->PageNumberPos() : nullptr;
  // The section's first page may hide its header, footer and master.
  const _HWP_SPCH_SEC* def = section_ ? section_->SecStyle() : nullptr;
  // Properties of 5 would hide the header (1) and the master (4) but keep the footer; on later
  // pages the mask is 0.
  const uint32_t hidden = def && physical_ == 1 ? def->properties : 0;
  if (!(hidden & kHideMaster)) PlaceMaster(err);
  if (!(hidden & kHideHeader))
    PlaceList(Pick(headers_), p->text_left, p->list_top, p->list_width, HwpLayer::kHeader, err);
  // A footer stands on the bottom of its area.
  _HWP_PARA_LISTS* footer = hidden & kHideFooter ? nullptr : Pick(footers_);
  if (footer) {
    HwpLayoutContext ctx = ListContext(false, HwpLayer::kFooter);
    const int32_t height = HwpLayoutParaList(ctx, footer->First(), p->list_width, 0, err);
    // In an area at 9000 that is 500 high, a footer of 300 starts at 9200. One of 700 would start
    // at 8800, above its area, so it is held at 9000 and runs over below.
    const int32_t y = std::max(p->footer_y, p->footer_y + p->footer_height - height);
    PlaceList(footer, p->text_left, y, p->list_width, HwpLayer::kFooter, err);
  }
  if (*err) return;
  StackObjects(err);
  if (*err) return;
  viewer_->AddPage(std::move(page_), err);
  if (*err) return;
  viewer_->cbPagecount(viewer_->PageCount());
}

// Each key stands at the index of its object, so the indices in `order` pick from `placed`. The
// sorted copy replaces the list once it is complete; after an error the objects keep the order
// they were placed in.
void _HWP_SEC_ALIGN_Hcy::StackObjects(int* err) {
  Array<HwpPlacedObject>& placed = page_->objects;
  if (placed.Size() < 2) return;
  Array<HwpStackKey> keys(app());
  keys.Reserve(placed.Size(), err);
  for (const HwpPlacedObject& object : placed)
    if (!*err) keys.Add({object.layer, object.object->place.z_order}, err);
  if (*err) return;
  Array<int32_t> order(app());
  HwpStackOrder(app(), keys.Span(), &order, err);
  Array<HwpPlacedObject> stacked(app());
  stacked.Reserve(order.Size(), err);
  for (const int32_t i : order)
    if (!*err) stacked.Add(placed[i], err);
  if (!*err) placed = std::move(stacked);
}

}  // namespace zq
