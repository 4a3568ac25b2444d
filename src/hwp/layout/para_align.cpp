/*
 * Lays out single paragraphs and lists of them. `HwpParaAligner` makes the paragraph's head, turns
 * its characters and controls into atoms, breaks these into lines and stores the result on the
 * paragraph, where later calls find and reuse it. `HwpListAligner` does this for a whole list in
 * turns: nested tables and drawing texts first, then the paragraph itself, until the work counted
 * in the context reaches a budget. Captions are lists too, laid out with a copy of the context.
 * The rest works out where objects stand and what text must flow round them.
 */
#include "hwp/layout/para_align.h"

#include <algorithm>

#include "base/limits.h"
#include "hwp/layout/para_aligner.h"
#include "hwp/layout/table_align.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

// The new layout is held locally and handed to the paragraph only at the end. An error on the way
// therefore leaves the earlier layout in place, and `MakeHead` can still take the head from it.
void HwpParaAligner::Run(int* err) {
  atoms_.SetApp(para_->app());
  Ref<_HWP_PARA_LAYOUT> layout = _HWP_PARA_LAYOUT::New(para_->app(), err);
  if (*err) return;
  layout_ = layout.get();
  layout_->width = width_;
  layout_->from = from_;
  if (shape_) {
    left_ = HUnitToViewunit(shape_->left);
    right_ = HUnitToViewunit(shape_->right);
    indent_ = HUnitToViewunit(shape_->indent);
    // A paragraph continued from a later character has had its space above already.
    layout_->above = from_ > 0 ? 0 : std::max(0, HUnitToViewunit(shape_->above));
    layout_->below = std::max(0, HUnitToViewunit(shape_->below));
  }
  MakeHead(err);
  if (*err) return;
  Collect(err);
  if (*err) return;
  BreakLines(err);
  if (*err) return;
  layout_->height = ClampToInt(int64_t{LineTop()} + layout_->below);
  para_->height = layout_->height;
  para_->laid_out = std::move(layout);
}

// Makes the head alone, ahead of the lines. The stored layout has width 0, which matches no
// positive width, so `HwpLayoutParagraph` still lays out the lines and takes this head over.
void HwpParaAligner::RunHead(int* err) {
  if (_HWP_PARA_LAYOUT::Of(para_) || !shape_ || shape_->HeadKind() == 0) return;
  Ref<_HWP_PARA_LAYOUT> layout = _HWP_PARA_LAYOUT::New(para_->app(), err);
  if (*err) return;
  layout_ = layout.get();
  layout_->width = 0;
  MakeHead(err);
  if (!*err) para_->laid_out = std::move(layout);
}

// `HwpMakeHead` advances the numbering, so a paragraph laid out again, for another width or from a
// later character, copies the head it has. Making it anew would count the paragraph twice.
void HwpParaAligner::MakeHead(int* err) {
  if (const _HWP_PARA_LAYOUT* old = _HWP_PARA_LAYOUT::Of(para_)) {
    layout_->head = old->head;
    layout_->has_head = old->has_head;
  } else if (shape_ && shape_->HeadKind() != 0) {
    HwpHeadShapes shapes;
    shapes.text = para_->FirstChar() ? para_->FirstChar()->CharShape() : -1;
    const HwpStyle* style = ctx_.info->StyleAt(para_->style);
    if (style && ctx_.info->CharShapeAt(style->char_shape)) shapes.style = style->char_shape;
    // Set before the head is measured, since the measure may still be on the type of another list.
    ctx_.measure->SetWidthType(ctx_.width_type);
    layout_->has_head = HwpMakeHead(*ctx_.info, *shape_, ctx_.outline, shapes, ctx_.counters, ctx_.measure,
                                    &layout_->head, err);
  }
  // Zero without a head.
  head_width_ = layout_->has_head ? layout_->head.width : 0;
}

// Goes through the paragraph's items in order and adds atoms for those that take part in its
// lines. Headers, footers and page-number positions add none: they are passed to the sink, and
// without one, as in captions, they are ignored. Other controls are skipped.
void HwpParaAligner::Collect(int* err) {
  const _STRING* text = para_->Text();
  const int32_t length = TextLength(para_);
  for (const _HWP_CHAR* c = para_->FirstChar(); c && !*err; c = c->Next()) {
    ++ctx_.work;
    const int type = c->Type();
    if (type == kItemString) {
      AddRun(c, text, length, err);
    } else if (type == kItemTab) {
      AddTab(c, err);
    } else if (type == static_cast<int>(kCtrlTable) || type == static_cast<int>(kCtrlDrawing)) {
      AddObject(static_cast<const _HWP_SPCH_OBJECT*>(c), err);
    } else if (type == static_cast<int>(kCtrlHeader) || type == static_cast<int>(kCtrlFooter)) {
      if (ctx_.sink)
        ctx_.sink->AssignHeaderFooter(const_cast<_HWP_SPCH_LISTED*>(static_cast<const _HWP_SPCH_LISTED*>(c)));
    } else if (type == static_cast<int>(kCtrlPageNumberPos)) {
      if (ctx_.sink)
        ctx_.sink->AssignPageNumberPos(
            const_cast<_HWP_SPCH_NUMBER*>(static_cast<const _HWP_SPCH_NUMBER*>(c)));
    } else if (type == static_cast<int>(kCtrlAutoNumber) || type == kItemFootnote) {
      AddNumber(c, err);
    } else if (type == static_cast<int>(kCtrlRuby) || type == static_cast<int>(kCtrlCompose)) {
      AddDutmal(static_cast<const _HWP_SPCH_DUTMAL*>(c), type == static_cast<int>(kCtrlCompose), err);
    }
  }
  // A paragraph without text still has the height of its end mark.
  if (atoms_.Empty()) {
    // This also serves a paragraph that holds only controls without atoms. The atom has length 0
    // and the metric of the first item's shape, or the default shape if there is no item.
    Atom end;
    end.cls = kClassSpace;
    end.pos = 0;
    end.len = 0;
    Metric(para_->FirstChar() ? para_->FirstChar()->CharShape() : -1, &end, err);
    atoms_.Add(end, err);
  }
}

// Adds one atom per visible character, all sharing the run's metric. The run's bounds are cut to
// the text's length, so a run reaching past the text adds only what exists.
void HwpParaAligner::AddRun(const _HWP_CHAR* run, const _STRING* text, int32_t length, int* err) {
  const int32_t start = std::min(run->Start(), length);
  const int32_t end = std::min(run->End(), length);
  if (end <= start || !text) return;
  Atom base;
  base.item = run;
  Metric(run->CharShape(), &base, err);
  if (*err) return;
  atoms_.Reserve(atoms_.Size() + (end - start), err);
  widths_.SetApp(para_->app());
  // Both buffers are indexed from the start of the run, not of the paragraph, hence `i - start`
  // below.
  widths_.Resize(end - start, err);
  if (*err) return;
  units_.SetApp(para_->app());
  units_.Resize(end - start, err);
  if (*err) return;
  for (int32_t i = start; i < end; ++i)
    units_[i - start] = HwpVisibleChar(static_cast<uint16_t>(text->GetAt(i)));
  // The run is measured in one call, after control codes have been replaced, so that widths belong
  // to the characters shown.
  ctx_.measure->Advances(units_.Data(), 0, end - start, widths_.Data());
  ctx_.work += end - start;
  for (int32_t i = start; i < end && !*err; ++i) {
    const uint16_t ch = units_[i - start];
    Atom a = base;
    a.pos = i;
    a.cls = ClassOf(ch);
    if (a.cls == kClassNone) continue;
    // Line ends keep an atom, so the breaker sees them, but take no width.
    a.width = ch == 13 || ch == 10 ? 0 : widths_[i - start];
    atoms_.Add(a, err);
  }
}

void HwpParaAligner::AddTab(const _HWP_CHAR* tab, int* err) {
  Atom a;
  a.kind = kAtomTab;
  a.cls = kClassSpace;
  a.pos = tab->Start();
  a.len = tab->Length();
  a.item = tab;
  Metric(tab->CharShape(), &a, err);
  if (!*err) atoms_.Add(a, err);
}

// Makes an atom as wide as the number's text. The text is written here only to be measured.
void HwpParaAligner::AddNumber(const _HWP_CHAR* control, int* err) {
  Atom a;
  a.kind = kAtomNumber;
  a.pos = control->Start();
  a.len = control->Length();
  a.item = control;
  Metric(control->CharShape(), &a, err);
  if (*err) return;
  uint16_t text[HwpHead::kMaxText];
  bool raised = false;
  // Counts the notes met earlier in this paragraph, footnotes and endnotes apart: the first
  // footnote gets 0, the second 1, and an endnote between them does not change that.
  if (control->Type() == kItemFootnote)
    a.ahead = notes_before_[static_cast<const _HWP_SPCH_FOOTNOTE*>(control)->IsEndnote() ? 1 : 0]++;
  const int n = NumberText(control, a.ahead, text, &raised);
  // Stays in force when `NumberText` answers 0, since the page is not known yet.
  a.width = ctx_.measure->Advance('0') * kPageNumberDigits;  // page numbers, made as they are drawn
  if (n > 0) {
    a.width = 0;
    for (int i = 0; i < n; ++i) a.width += ctx_.measure->Advance(text[i]);
    if (raised) a.width = a.width * static_cast<float>(kHwpScriptPercent) / 100.0f;
  }
  a.cls = kClassWord;
  atoms_.Add(a, err);
}

// A compose control takes a square as wide as the character height. Otherwise the wider of main
// text and ruby sets the width, and both together the height.
void HwpParaAligner::AddDutmal(const _HWP_SPCH_DUTMAL* control, bool compose, int* err) {
  Atom a;
  a.kind = compose ? kAtomCompose : kAtomDutmal;
  a.cls = kClassOther;
  a.pos = control->Start();
  a.len = control->Length();
  a.item = control;
  Metric(control->CharShape(), &a, err);
  if (*err) return;
  if (compose) {
    a.width = static_cast<float>(a.height);
  } else {
    const int ratio = control->RubyPercent();
    a.width = std::max(TextWidth(control->text.get(), 100), TextWidth(control->ruby.get(), ratio));
    // Ruby above adds its height to the line; ruby below tucks into the main text's descent,
    // which leaves 91 % of the main height. The baseline is a whole percent of the line's height.
    const int32_t ruby = a.height * ratio / 100;
    const bool above = control->position == 0;
    const int32_t height = above ? a.height + ruby : a.height * 91 / 100 + ruby;
    // With height 200 and ratio 50, ruby above gives a height of 300 and 90 percent, so an ascent
    // of 270: the ruby's 100 plus 85 % of 200. Ruby below gives 182 + 100 = 282 and 56 percent, an
    // ascent of 157.
    const int percent = (above ? ratio + 85 : 85) * 100 / (ratio + 100);
    a.height = height;
    a.ascent =
        HwpIsVerticalType(ctx_.width_type) ? height : static_cast<int32_t>(int64_t{height} * percent / 100);
  }
  atoms_.Add(a, err);
}

// Writes the number's text and answers its length, or 0 where none can be given yet, as for page
// numbers. `ahead` is how many notes of the same kind stand before this one in the paragraph.
int HwpParaAligner::NumberText(const _HWP_CHAR* control, int ahead, uint16_t* out, bool* raised) const {
  *raised = false;
  if (control->Type() == kItemFootnote) {
    // The note's mark as the section will number it; the body's marks are written again when
    // their line is kept. Outside a section a note keeps the number stored in it.
    const auto* note = static_cast<const _HWP_SPCH_FOOTNOTE*>(control);
    if (ctx_.sink) return ctx_.sink->NoteMarkText(note, ahead, out, raised);
    const HwpNoteShape shape;
    *raised = !HwpIsSymbolShape(shape.NumberShape());
    return HwpNumberText(shape.NumberShape(), std::max<int>(1, note->number), shape.user_symbol, shape.prefix,
                         shape.suffix, out, HwpHead::kMaxText);
  }
  if (control->Type() != static_cast<int>(kCtrlAutoNumber)) return 0;
  const auto* number = static_cast<const _HWP_SPCH_NUMBER*>(control);
  const int kind = number->NumberKind();
  if (kind == kNumberPage) return 0;
  *raised = number->properties & kNumberRaised;
  // A note's own number, in its note shape; other numbers as the control stores and shapes them.
  if (ctx_.note_number > 0 && (kind == kNumberFootnote || kind == kNumberEndnote)) {
    // The note's number comes from the context, not from the control, whose stored number may
    // differ.
    const HwpNoteShape shape = ctx_.note_shape ? *ctx_.note_shape : HwpNoteShape();
    return HwpNumberText(shape.NumberShape(), ctx_.note_number, shape.user_symbol, shape.prefix, shape.suffix,
                         out, HwpHead::kMaxText);
  }
  return number->AutoNumberText(number->number, out, HwpHead::kMaxText);
}

// Finds the room an object takes: its stored box, replaced by the laid-out size for a table, then
// grown by the caption. After that it decides whether the object stands in the text, on a line of
// its own, or outside the lines.
void HwpParaAligner::AddObject(const _HWP_SPCH_OBJECT* object, int* err) {
  const HwpObjectBox box = HwpObjectBoxOf(object->place);
  Atom a;
  a.pos = object->Start();
  a.len = object->Length();
  a.item = object;
  a.height = box.height;
  a.width = static_cast<float>(box.width);
  bool beside_table = false;
  if (object->Type() == static_cast<int>(kCtrlTable)) {
    auto* table = const_cast<_HWP_TABLE*>(static_cast<const _HWP_TABLE*>(object));
    // Beyond the depth limit a table is not laid out and keeps its stored size.
    if (depth_ < kMaxTableDepth) {
      const _HWP_TABLE_LAYOUT* laid = HwpLayoutTable(ctx_, table, depth_ + 1, err);
      if (*err) return;
      if (laid) {
        a.height = laid->height;
        a.width = static_cast<float>(laid->width);
      }
      // The section has placed a table with text beside it before the paragraph's lines.
      beside_table = laid && depth_ == 0 && ctx_.sink && !HwpIsVerticalType(ctx_.width_type) &&
                     HwpIsBesideTable(object->place, object->Id(), laid->width, laid->height, width_,
                                      ctx_.column_height);
    }
  }
  // Captions are measured against the object's width as it stands on the page, so this comes
  // before the swap below. Objects in vertical text get no room for a caption.
  if (!HwpIsVerticalType(ctx_.width_type)) {
    const HwpCaptionBox caption = HwpLayoutCaption(ctx_, object, static_cast<int32_t>(a.width), depth_, err);
    if (*err) return;
    // A caption beside the object can be taller than it; the line must hold the taller of the two.
    if (caption.ExtraWidth()) a.height = std::max(a.height, caption.height);
    a.height += caption.ExtraHeight();
    a.width += static_cast<float>(caption.ExtraWidth());
  }
  // Across a vertical line an object takes its width, and its height along it.
  if (HwpIsVerticalType(ctx_.width_type)) {
    // An object 300 wide and 100 high takes 100 along a vertical line and 300 across it.
    const float along = static_cast<float>(a.height);
    a.height = static_cast<int32_t>(a.width);
    a.width = along;
  }
  if (HwpIsInline(object->place)) {
    a.kind = kAtomObject;
    a.cls = kClassOther;
    a.ascent = HwpIsVerticalType(ctx_.width_type) ? a.height : HwpObjectAscent(a.height);
  } else {
    // Floating objects take no room; the others stand on lines of their own. Nothing flows
    // around an object in a text box: it stands between the lines there.
    const bool apart = HwpIsApartOnPage(object->place, object->Id()) && depth_ == 0 && ctx_.sink &&
                       !HwpIsVerticalType(ctx_.width_type);
    const bool floating = apart || (HwpIsFloating(object->place, object->Id()) &&
                                    !(ctx_.in_box && HwpIsBeside(object->place, object->Id())));
    // An atom of kind `kAtomObject` with no size only marks where the object is anchored, while
    // `kAtomBlock` keeps its size and stands between the lines. A table already placed beside the
    // text is treated like a floating one, or its room would be taken twice.
    a.kind = floating || beside_table ? kAtomObject : kAtomBlock;
    a.cls = kClassNone;
    if (a.kind == kAtomObject) {
      a.width = 0;
      a.height = 0;
    }
  }
  atoms_.Add(a, err);
}

// Replaces each code by exactly one character, so positions in the run stay valid.
uint16_t HwpVisibleChar(uint16_t ch) {
  switch (ch) {
    case 24:
      return '-';
    case 30:
    case 31:
      return ' ';
    default:
      return ch;
  }
}

// Converts the stored box to document units. Negative sizes and margins become 0, so callers can
// add them without checks.
HwpObjectBox HwpObjectBoxOf(const HwpObjectPlacement& place) {
  HwpObjectBox box;
  box.width = std::max(0, HwpToDoc(place.width));
  box.height = std::max(0, HwpToDoc(place.height));
  box.margin_left = std::max(0, HwpToDoc(place.margin_left));
  box.margin_right = std::max(0, HwpToDoc(place.margin_right));
  box.margin_top = std::max(0, HwpToDoc(place.margin_top));
  box.margin_bottom = std::max(0, HwpToDoc(place.margin_bottom));
  return box;
}

// Gives the rectangle that text keeps clear of. Wrap kind 1 blocks the full column width over the
// object's height, provided the object overlaps the column. Other kinds block the box and its
// margin: x 100, width 200 and margin 10 give 90 to 310.
HwpWrapRect HwpWrapRectOf(const HwpObjectPlacement& place, const HwpObjectBox& box, int32_t x, int32_t y,
                          int32_t column_x, int32_t column_width) {
  const int64_t column_right = int64_t{column_x} + column_width;
  if (place.WrapKind() == 1 && x < column_right && int64_t{x} + box.width > column_x)
    return {column_x, y, column_width, box.height};
  const int32_t margin = place.WrapKind() == 1 ? 0 : HwpWrapMargin(place);
  int64_t left = int64_t{x} - margin, right = int64_t{x} + box.width + margin;
  if (place.WrapKind() != 1) {
    // An edge at most `kHwpWrapSnap` inside the column is moved to the column's edge, so no strip
    // that narrow is left for text.
    if (left >= column_x && left - column_x <= kHwpWrapSnap) left = column_x;
    if (right <= column_right && column_right - right <= kHwpWrapSnap) right = column_right;
  }
  HwpWrapRect r;
  r.left = ClampToInt(left);
  r.top = ClampToInt(int64_t{y} - margin);
  r.width = ClampToInt(right - left);
  r.height = ClampToInt(int64_t{box.height} + 2 * margin);
  return r;
}

// Does nothing when the paragraph already has a whole layout of this width. A layout begun at a
// later character does not count, as it lacks the first lines.
void HwpLayoutParagraph(HwpLayoutContext& ctx, _HWP_PARA* para, int32_t width, int depth, int* err) {
  *err = ERR_OK;
  if (const _HWP_PARA_LAYOUT* done = _HWP_PARA_LAYOUT::Of(para); done && done->width == width && !done->from)
    return;
  HwpParaAligner aligner(ctx, para, std::max<int32_t>(1, width), depth);
  aligner.Run(err);
}

// Numbers a paragraph before the lists nested in it are laid out, so that a numbered paragraph
// inside its table counts after it. The width given here is unused: only the head is made.
void HwpLayoutHead(HwpLayoutContext& ctx, _HWP_PARA* para, int* err) {
  *err = ERR_OK;
  HwpParaAligner aligner(ctx, para, 1, 0);
  aligner.RunHead(err);
}

// Lays out the caption's paragraphs and answers the box they need. An empty box comes back for an
// object without a caption, at the depth limit, for a width of 0 or less, or on error.
HwpCaptionBox HwpLayoutCaption(HwpLayoutContext& ctx, const _HWP_SPCH_OBJECT* object, int32_t width,
                               int depth, int* err) {
  _HWP_PARA_LISTS* list = object->caption.get();
  if (!list || !list->First() || depth >= limits::kHwpListDepth) return {};
  // Beside its object a caption is as wide as it says; above or below, as wide as the object.
  const bool beside = (list->caption_flags & 3) <= HwpCaptionBox::kRight;
  const int32_t caption_width = beside ? HwpToDoc(list->caption_width) : width;
  if (caption_width <= 0) return {};
  // The caption's text is a list of its own: no headers, numbers of the section or wrapping.
  HwpLayoutContext caption_ctx = ctx;
  caption_ctx.sink = nullptr;
  caption_ctx.wraps = nullptr;
  caption_ctx.column_height = 0;
  HwpLayoutParaList(caption_ctx, list->First(), caption_width, depth + 1, err);
  // The copy counted the work of the caption; without this the budget of the caller would miss it.
  ctx.work = caption_ctx.work;
  if (*err) return {};
  return HwpCaptionOf(object);
}

// Reads the box from paragraphs already laid out, without laying out anything. A single paragraph
// without a layout makes the whole box empty, so a caption is never reported at part of its
// height.
HwpCaptionBox HwpCaptionOf(const _HWP_SPCH_OBJECT* object) {
  const _HWP_PARA_LISTS* list = object ? object->caption.get() : nullptr;
  if (!list || !list->First()) return {};
  int64_t height = 0;
  int32_t width = 0;
  for (const _HWP_PARA* p = list->First(); p; p = p->Next()) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
    if (!laid) return {};
    height += laid->height;
    width = laid->width;
  }
  HwpCaptionBox box;
  box.list = list;
  box.side = static_cast<int>(list->caption_flags & 3);
  box.gap = std::max(0, HwpToDoc(list->caption_gap));
  box.width = width;
  // Summed in 64 bits and limited before narrowing, so many tall paragraphs cannot overflow.
  box.height = static_cast<int32_t>(std::min<int64_t>(height, kHwpLineHeightLimit));
  return box;
}

// Places an object relative to its paragraph, in the frame of the list. False, with `x` and `y`
// untouched, for one placed relative to something else. In a list 1000 wide, an object 200 wide
// with offset 10 starts at 10 when aligned left, 410 centred and 790 right: from the right the
// offset counts inwards.
bool HwpListObjectPosition(const HwpObjectPlacement& place, const HwpParaShape* shape, int32_t left,
                           int32_t width, int32_t para_top, int32_t* x, int32_t* y) {
  enum { kCentre = 1, kRight = 2, kOutside = 4 };
  const int horz_ref = static_cast<int>((place.properties >> 8) & 3);
  if (horz_ref < 2 || !HwpIsFromParagraph(place)) return false;
  if (horz_ref == 3 && shape) {  // between the paragraph's indents
    // Negative indents are ignored here, so the frame never grows beyond the list.
    const int32_t from = std::max(0, HUnitToViewunit(shape->left));
    left = ClampToInt(int64_t{left} + from);
    width = std::max(1, width - from - std::max(0, HUnitToViewunit(shape->right)));
  }
  const HwpObjectBox box = HwpObjectBoxOf(place);
  const int align = static_cast<int>((place.properties >> 10) & 7);
  const int64_t dx = HwpToDoc(place.x);
  // A list has no page side of its own: inside counts as left, outside as right.
  const int64_t at = align == kCentre                       ? left + (int64_t{width} - box.width) / 2 + dx
                     : align == kRight || align == kOutside ? int64_t{left} + width - box.width - dx
                                                            : left + dx;
  *x = ClampToInt(at);
  *y = ClampToInt(int64_t{para_top} + HwpToDoc(place.y));
  return true;
}

namespace {

/// The objects anchored in `para` of a list `width` wide, whose top stands at `top` in it: those
/// text flows round add their rectangles to `wraps`, and each takes room down to its bottom
/// (`reach`), which the list then holds.
void ListObjects(const HwpLayoutContext& ctx, const _HWP_PARA* para, int32_t width, int32_t top,
                 Owned<_Wrap_Rect_Array>* wraps, int64_t* reach, int* err) {
  // Tables and drawings are the only items looked at, and of these only floating ones whose
  // position the list can tell.
  for (const _HWP_CHAR* c = para->FirstChar(); c && !*err; c = c->Next()) {
    if (c->Type() != static_cast<int>(kCtrlDrawing) && c->Type() != static_cast<int>(kCtrlTable)) continue;
    const auto* object = static_cast<const _HWP_SPCH_OBJECT*>(c);
    if (!HwpIsFloating(object->place, object->Id())) continue;
    const HwpParaShape* shape = ctx.info ? ctx.info->ParaShapeAt(para->ParaShapeId(*ctx.info)) : nullptr;
    int32_t x = 0, y = 0;
    if (!HwpListObjectPosition(object->place, shape, 0, width, top, &x, &y)) continue;
    const HwpObjectBox box = HwpObjectBoxOf(object->place);
    // Text does not flow round this one, so it adds no rectangle but still holds the list open
    // down to its bottom.
    if (!HwpIsBeside(object->place, object->Id())) {
      *reach = std::max(*reach, int64_t{y} + box.height);
      continue;
    }
    const HwpWrapRect r = HwpWrapRectOf(object->place, box, x, y, 0, width);
    *reach = std::max(*reach, int64_t{r.top} + r.height);
    // Made with the first rectangle, so a list without such objects keeps a null array. Rectangles
    // stay for the rest of the list: an object can reach down beside later paragraphs.
    if (!*wraps) {
      *wraps = _Wrap_Rect_Array::New(para->app(), err);
      if (*err) return;
    }
    (*wraps)->AddRect(r.left, r.top, r.width, r.height, err, object);
  }
}

}  // namespace

HwpListAligner::HwpListAligner() = default;
HwpListAligner::~HwpListAligner() = default;

// Begins a list anew. A nested table or drawing text left unfinished by an earlier list is
// dropped, otherwise the next `Step` would go on with it.
void HwpListAligner::Start(_HWP_PARA* first, int32_t width, int depth) {
  if (nested_) {
    nested_->aligner.Stop();
    nested_->texts.Start(nullptr);
    nested_->item = nullptr;
  }
  next_ = first;
  width_ = width;
  depth_ = depth;
  height_ = reach_ = 0;
  last_ = nullptr;
  wraps_.reset();
}

// True when the list is finished or an error ended it, false when there is more to do. The budget
// is checked after each paragraph, so every call that is not held up by nested content lays out at
// least one.
bool HwpListAligner::Step(HwpLayoutContext& ctx, int64_t budget, int* err) {
  *err = ERR_OK;
  // The list's text flows round the objects anchored in it, in the list's own frame; text boxes
  // and vertical text keep the objects between their lines.
  const bool own_objects = !ctx.in_box && !HwpIsVerticalType(ctx.width_type);
  // The caller's wrapping is put back at the end. The loop therefore leaves by `break`, never by
  // `return`, or the caller's text would flow round this list's objects.
  const _Wrap_Rect_Array* outer_wraps = ctx.wraps;
  const int32_t outer_x = ctx.wrap_x, outer_y = ctx.wrap_y;
  const bool outer_list = ctx.list_wraps;
  bool paused = false;
  do {
    _HWP_PARA* p = next_;
    if (!p) break;
    // Pausing here, before the paragraph's objects are collected, keeps a resumed paragraph from
    // adding its rectangles twice.
    if (!TablesAhead(ctx, p, budget, err)) {
      paused = true;
      break;
    }
    if (*err) break;
    if (own_objects) {
      const int32_t top = ClampToInt(height_);
      ListObjects(ctx, p, width_, top, &wraps_, &reach_, err);
      if (*err) break;
      // Read after `ListObjects`, which may have just made the array. The paragraph's top goes
      // with it, because the rectangles are in the list's frame and not the paragraph's.
      ctx.wraps = wraps_.get();
      ctx.wrap_x = 0;
      ctx.wrap_y = top;
      ctx.list_wraps = wraps_ && wraps_->Count() > 0;
    }
    HwpLayoutParagraph(ctx, p, width_, depth_, err);
    if (*err) break;
    if (const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p)) {
      height_ += laid->height;
      last_ = laid;
    }
    // Moves on only after the paragraph succeeded.
    next_ = p->Next();
  } while (next_ && ctx.work < budget);
  ctx.wraps = outer_wraps;
  ctx.wrap_x = outer_x;
  ctx.wrap_y = outer_y;
  ctx.list_wraps = outer_list;
  return *err || (!paused && !next_);
}

// Lays out the tables and drawing texts of `p` in steps, so that `HwpLayoutParagraph` then finds
// them done. False means the budget ran out and the same paragraph must be passed again. True also
// comes back on error, so the caller has to check `err`.
bool HwpListAligner::TablesAhead(HwpLayoutContext& ctx, _HWP_PARA* p, int64_t budget, int* err) {
  if (depth_ >= limits::kHwpListDepth) return true;  // as deep as paragraphs lay tables out
  // A paragraph laid out before for this width keeps its tables' layouts.
  if (const _HWP_PARA_LAYOUT* done = _HWP_PARA_LAYOUT::Of(p); done && done->width == width_ && !done->from)
    return true;
  if (!nested_) {
    nested_ = Make<HwpNestedTable>(p->app(), err);
    if (*err) return true;
  }
  HwpNestedTable& nested = *nested_;
  while (!*err) {
    // Work left from an earlier turn is finished before the next control is looked for.
    if (nested.aligner.Table()) {
      if (!nested.aligner.Step(ctx, depth_ + 1, budget, err)) return false;  // goes on next turn
      if (*err) break;
    }
    if (nested.texts.Begun()) {
      if (!nested.texts.Step(ctx, budget, err)) return false;
      if (*err) break;
    }
    // `item` is the control begun last, so the search goes on behind it; null means the paragraph
    // has not been started.
    const _HWP_CHAR* c = nested.item ? nested.item->Next() : p->FirstChar();
    while (c && c->Type() != static_cast<int>(kCtrlTable) && c->Type() != static_cast<int>(kCtrlDrawing))
      c = c->Next();
    if (!c) break;
    // Repeated for each control, but once the paragraph has a layout the call does nothing.
    HwpLayoutHead(ctx, p, err);
    if (*err) break;
    nested.item = c;
    const auto* object = static_cast<const _HWP_SPCH_OBJECT*>(c);
    if (c->Type() == static_cast<int>(kCtrlTable))
      nested.aligner.Start(const_cast<_HWP_TABLE*>(static_cast<const _HWP_TABLE*>(object)), err);
    else
      nested.texts.Start(static_cast<const _HWP_DRAWING_ITEM*>(object->body.get()));
  }
  // Cleared for the next paragraph, whose search must start at its own first character.
  nested.item = nullptr;
  return true;
}

// With paragraphs adding up to 500, a last line spacing of 60 and nothing below, the height is
// 440. An object reaching to 470 makes it 470. The spacing goes off first, so it never cuts into
// an object's room.
int32_t HwpListAligner::Height() const {
  int64_t height = height_;
  // The spacing below the list's last line lies outside the list, all of it: stored tables
  // have their rows as high as their text without it, not with a fifth of it left.
  if (last_ && last_->LastLine() && !last_->below) height -= last_->LastLine()->spacing;
  // An object anchored in the list takes room in it: the list holds it whole.
  height = std::max(height, reach_);
  // Half of the integer range leaves callers space to add to the height without overflow.
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(height, 0), INT32_MAX / 2));
}

// Lays out the whole list at once: with this budget `Step` does not pause. After an error the
// height covers only the paragraphs done so far.
int32_t HwpLayoutParaList(HwpLayoutContext& ctx, _HWP_PARA* first, int32_t width, int depth, int* err) {
  HwpListAligner list;
  list.Start(first, width, depth);
  list.Step(ctx, INT64_MAX, err);
  return list.Height();
}

// Lays out the paragraph from character `from` on, always anew, and replaces the layout stored on
// it. The head of the earlier layout is carried over and not counted again.
void HwpLayoutParagraphFrom(HwpLayoutContext& ctx, _HWP_PARA* para, int32_t width, int32_t from, int* err) {
  *err = ERR_OK;
  HwpParaAligner aligner(ctx, para, std::max<int32_t>(1, width), 0, from);
  aligner.Run(err);
}

// True for a line that holds nothing but one table or drawing that is neither inline nor floating.
// A line with any second item is a text line.
bool HwpIsBlockLine(const _HWP_PARA_LINE* line) {
  const _HWP_P_L_ITEM* item = line->FirstItem();
  if (!item || item->Next()) return false;
  const int type = item->Type();
  if (type != kLineItemTable && type != kLineItemDrawing) return false;
  const auto* object = static_cast<const _HWP_P_L_ITEM_OBJ*>(item)->object;
  return object && !HwpIsInline(object->place) && !HwpIsFloating(object->place, object->Id());
}

}  // namespace zq
