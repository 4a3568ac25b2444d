/*
 * Reads fills and border lines of table cells from DrawingML elements. The parse entry points hand
 * a fill, a theme reference or a line to a child handler, and when that child ends ChildDone
 * stores its result in fill_ or border_. What the start of an element tells, such as the side or
 * the theme index, waits in members until then. Begin must come before parsing, and the results
 * must be fetched before Close, which drops them. Handlers are made on first use and kept for
 * later cells.
 */
#include "present/pptx/table/cell_look.h"

#include "ooxml/values/tag_attr.h"
#include "present/pptx/pptx_viewer.h"

namespace zq {

namespace {

template <class H>
Ref<_XML_Prog_Hcy> Begun(void* app, _7_P_VIEWER* viewer, Ref<H>* slot, _XML_Element_Tag* tag, int* err) {
  Ref<H> handler = PrepareFill(app, static_cast<_7_VIEWER*>(viewer), slot, tag, err);
  return *err ? nullptr : Ref<_XML_Prog_Hcy>(handler.get());
}

}  // namespace

bool PptxFills::IsFill(const _XML_Element_Tag* tag) {
  return tag->IsTag("a:solidFill") || tag->IsTag("a:gradFill") || tag->IsTag("a:blipFill") ||
         tag->IsTag("a:pattFill") || tag->IsTag("a:noFill");
}

// Setting the mask bit along with the zero value marks the fill as stated, so "none" differs from
// a fill that says nothing.
Ref<_FILL_STYLE> PptxFills::NoFill(void* app, int* err) {
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(app, err);
  if (*err) return nullptr;
  fill->booleans = 0;
  fill->mask |= FILL_MASK_BOOLEANS;
  return Ref<_FILL_STYLE>(fill.get());
}

// Answers null for `a:noFill` too, so callers deal with that element before coming here.
Ref<_XML_Prog_Hcy> PptxFills::Begin(void* app, _7_P_VIEWER* viewer, _XML_Element_Tag* tag, int* err) {
  if (tag->IsTag("a:solidFill")) return Begun(app, viewer, &solid_, tag, err);
  if (tag->IsTag("a:gradFill")) return Begun(app, viewer, &gradient_, tag, err);
  if (tag->IsTag("a:blipFill")) return Begun(app, viewer, &picture_, tag, err);
  if (tag->IsTag("a:pattFill")) return Begun(app, viewer, &pattern_, tag, err);
  return nullptr;
}

// The child is recognised by pointer, so it must not be null: an unused slot is null as well and
// would match.
bool PptxFills::Ended(_XML_Prog_Hcy* child, Ref<_FILL_STYLE>* fill) {
  _FILL_STYLE* read = nullptr;
  if (child == solid_.get())
    read = solid_->Fill();
  else if (child == gradient_.get())
    read = gradient_->Fill();
  else if (child == picture_.get())
    read = picture_->Fill();
  else if (child == pattern_.get())
    read = pattern_->Fill();
  else
    return false;
  // A handler that read no fill leaves the earlier `fill` alone. The reference is taken before the
  // child is closed.
  if (read) *fill = Ref<_FILL_STYLE>(read);
  child->Close();
  return true;
}

void PptxFills::Close() {
  if (solid_) solid_->Close();
  if (gradient_) gradient_->Close();
  if (picture_) picture_->Close();
  if (pattern_) pattern_->Close();
}

void _P_CellLook_Hcy::Begin(int mode, _P_CellBorder* border) {
  // Closing first clears what the last element left; border_ is set afterwards because Close
  // resets it.
  Close();
  mode_ = mode;
  border_ = Ref<_P_CellBorder>(border);
}

void _P_CellLook_Hcy::Close() {
  fill_.reset();
  border_.reset();
  side_ = ref_index_ = -1;
  line_ref_ = false;
  fills_.Close();
  if (line_) line_->Close();
  if (colour_) colour_->Close();
}

Ref<_XML_Prog_Hcy> _P_CellLook_Hcy::BeginColour(_XML_Element_Tag* tag, int* err) {
  // Theme styles count from 1; an index of 0 or below picks none.
  const int idx = _XML_Value::ToInt(AttrOf(tag, "idx"), 0);
  // With idx="2" this keeps 1. With 0 or no idx it keeps -1: the colour is still parsed, but
  // ChildDone then makes no style from it.
  ref_index_ = idx > 0 ? idx - 1 : -1;
  if (!colour_) colour_ = _7_Color_Hcy::New(app(), viewer_, err);
  if (*err) return nullptr;
  colour_->Begin();
  return Ref<_XML_Prog_Hcy>(colour_.get());
}

// `at` is the handler whose child `tag` is, either this one or a nested one, and the new child has
// to be begun through it. `lines` admits `a:ln` and `a:lnRef`, which also need a known side.
_XML_Prog_Hcy* _P_CellLook_Hcy::ParseLook(_XML_Prog_Hcy* at, _XML_Element_Tag* tag, bool lines, int* err) {
  auto child = [&](Ref<_XML_Prog_Hcy> handler) -> _XML_Prog_Hcy* {
    if (at == this) return Begin_Child(std::move(handler), tag, err);
    return static_cast<_7_Nested_Hcy*>(at)->Child(std::move(handler), tag, err);
  };
  if (PptxFills::IsFill(tag)) {
    if (!tag->IsTag("a:noFill")) return child(fills_.Begin(app(), viewer_, tag, err));
    // No child is needed here; control falls to the last line, which passes over the element.
    fill_ = PptxFills::NoFill(app(), err);
  } else if (tag->IsTag("a:fillRef") && !tag->IsEmptyTag()) {
    // One colour handler serves both kinds of reference, so this flag tells ChildDone whether to
    // build a fill or a line.
    line_ref_ = false;
    return child(BeginColour(tag, err));
  } else if (lines && side_ >= 0 && tag->IsTag("a:lnRef") && !tag->IsEmptyTag()) {
    line_ref_ = true;
    return child(BeginColour(tag, err));
  } else if (lines && side_ >= 0 && tag->IsTag("a:ln")) {
    if (!line_) line_ = _7_OLine_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    line_->Begin(nullptr, tag, err);
    return child(Ref<_XML_Prog_Hcy>(line_.get()));
  }
  return at == this ? Start_NoDefinition(tag, err) : static_cast<_7_Nested_Hcy*>(at)->Skip(tag, err);
}

void _P_CellLook_Hcy::ChildDone(_XML_Prog_Hcy* child, int* err) {
  if (fills_.Ended(child, &fill_)) return;
  if (child == colour_.get()) {
    const int colour = colour_->Colour();
    colour_->Close();
    if (ref_index_ < 0) return;
    if (line_ref_) {
      Ref<_STYLE_COLOR_LineStyle> line = _STYLE_COLOR_LineStyle::New(app(), colour, ref_index_, err);
      if (*err) return;
      line->BindTheme(viewer_->Theme_LineStyle(ref_index_));
      if (border_) border_->Set(side_, line.get());
    } else {
      Ref<_STYLE_COLOR_FillStyle> fill = _STYLE_COLOR_FillStyle::New(app(), colour, ref_index_, err);
      if (*err) return;
      fill->BindTheme(viewer_->Theme_FillStyle(ref_index_));
      fill_ = Ref<_FILL_STYLE>(fill.get());
    }
  } else if (child == line_.get()) {
    // Without a line read, the side keeps what the border already held, such as a line copied from
    // the table style.
    if (border_ && line_->Line()) border_->Set(side_, line_->Line());
    line_->Close();
  }
}

_XML_Prog_Hcy* _P_CellLook_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (mode_ == kCellProperties) {
    // A cell's own lines stand directly in its properties.
    side_ = _P_CellBorder::LineOf(tag->NameView());
    // An empty line element goes on to ParseLook, which skips it, so that side of the border is
    // not touched.
    if (side_ >= 0 && !tag->IsEmptyTag()) {
      if (!line_) line_ = _7_OLine_Hcy::New(app(), viewer_, err);
      if (*err) return this;
      line_->Begin(nullptr, tag, err);
      return Begin_Child(line_, tag, err);
    }
    return ParseLook(this, tag, false, err);
  }
  if (tag->IsTag("a:fill") && !tag->IsEmptyTag())
    return Begin_Child(PrepareNested(app(), &nested_[kFill], this, kFill, err), tag, err);
  if (mode_ == kCellStyle && tag->IsTag("a:tcBdr") && !tag->IsEmptyTag()) {
    // Made only when `a:tcBdr` has content, so a style begun without a border and lacking that
    // element answers null from Border().
    if (!border_) border_ = _P_CellBorder::New(app(), err);
    if (*err) return this;
    return Begin_Child(PrepareNested(app(), &nested_[kBorders], this, kBorders, err), tag, err);
  }
  // A style's fills stand inside `a:fill`; only a theme fill reference stands on its own.
  if (PptxFills::IsFill(tag)) return Start_NoDefinition(tag, err);
  return ParseLook(this, tag, false, err);
}

void _P_CellLook_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) { ChildDone(child, err); }

_XML_Prog_Hcy* _P_CellLook_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (which == kBorders) {
    // The side is noted one level above the line itself and must last until the line or its colour
    // ends, when ChildDone uses it.
    side_ = _P_CellBorder::LineOf(tag->NameView());
    if (side_ < 0 || tag->IsEmptyTag()) return at->Skip(tag, err);
    return at->Child(PrepareNested(app(), &nested_[kSide], this, kSide, err), tag, err);
  }
  return ParseLook(at, tag, which == kSide, err);
}

void _P_CellLook_Hcy::NestedChildEnded(int, _XML_Prog_Hcy* child, int* err) { ChildDone(child, err); }

}  // namespace zq
