/*
 * Turns the elements of a shape's properties, style references and text body into style objects.
 * Each handler clears its former state in Begin and reads child elements in Parse; where a child
 * has a handler of its own, Update_Child collects the result once that child has ended. Values
 * that were given are marked in mask words, and the marks on fills and lines decide what a theme
 * reference may still replace. The shape properties must therefore have ended before the style
 * element is read, since the style looks at the fill and line they left.
 */
#include "ooxml/drawingml/shape_properties.h"

#include "base/numbers/saturate.h"
#include "drawing/style/shape_styles.h"
#include "ooxml/drawingml/dml_names.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

using namespace _A_CStr;

constexpr int kAngleUnit = 60000;  // DrawingML angles per degree
constexpr int kLineDrawn = 0x10;   // the line-drawn switch of the boolean line word

// An OfficeArt fill with nothing set counts as no fill of the shape's own.
bool IsUpdatedFill(_FILL_STYLE* fill) {
  // A fill of any other type counts as the shape's own, whatever it holds; only an OfficeArt fill
  // is judged by its mask.
  if (!fill) return false;
  return fill->Type() != FILL_STYLE_MS || static_cast<_MS_FILL_STYLE*>(fill)->mask != 0;
}

// Presets that are lines are never filled from the theme.
bool IsLineLike(const _DRAW_ITEM* item) {
  // A shape whose type is still unset is not taken for a line, so a theme fill can reach it.
  return item->shape_type != SHAPE_TYPE_UNSET && _XML_Value::Default_Fill(item->shape_type) == 0;
}

}  // namespace

// ---- placement

void _7_Trans_Hcy::Close() {
  set = x = y = cx = cy = ch_x = ch_y = ch_cx = ch_cy = rotation = 0;
  flip_h = flip_v = false;
}

void _7_Trans_Hcy::Begin(_XML_Element_Tag* tag, int* err) {
  Close();
  flip_h = _XML_Value::ToBool(AttrOf(tag, "flipH"), 0) != 0;
  flip_v = _XML_Value::ToBool(AttrOf(tag, "flipV"), 0) != 0;
  // Integer division drops the fraction of a degree: 5430000 / 60000 gives 90, not 90.5.
  rotation = _XML_Value::ToInt(AttrOf(tag, "rot"), 0) / kAngleUnit;
  set = kAttrs;
}

// The bits in `set` record that an element was there, not that its values were given: a missing
// attribute reads as 0 and the bit is still set. Users ask Has before relying on a pair, because 0
// is also a valid offset.
_XML_Prog_Hcy* _7_Trans_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  auto pair = [tag](const char* a, const char* b, int* va, int* vb) {
    *va = _XML_Value::ToInt(AttrOf(tag, a), 0);
    *vb = _XML_Value::ToInt(AttrOf(tag, b), 0);
  };
  if (tag->IsTag(c_a_off)) {
    pair("x", "y", &x, &y);
    set |= kOffset;
  } else if (tag->IsTag(c_a_ext)) {
    pair("cx", "cy", &cx, &cy);
    set |= kExtent;
  } else if (tag->IsTag(c_a_chOff)) {
    pair("x", "y", &ch_x, &ch_y);
    set |= kChildOffset;
  } else if (tag->IsTag(c_a_chExt)) {
    pair("cx", "cy", &ch_cx, &ch_cy);
    set |= kChildExtent;
  }
  return Start_NoDefinition(tag, err);
}

// ---- outlines

void _7_OLine_Hcy::Begin(_MS_LINE_STYLE* line, _XML_Element_Tag* tag, int* err) {
  Close();
  // A given line is shared, not copied, so the edits below reach the shape's own outline at once.
  line_ = line ? Ref<_MS_LINE_STYLE>(line) : _MS_LINE_STYLE::New(app(), viewer_, err);
  if (*err) return;
  // An attribute that is absent leaves both the value and its mask bit alone. This keeps an edited
  // line's earlier settings and lets a line that gives only a width be told from one that gives
  // everything.
  if (const AttrText w = AttrOf(tag, "w")) {
    line_->width = _XML_Value::ToInt(w, line_->width);
    line_->mask |= LINE_MASK_WIDTH;
  }
  if (const AttrText cap = AttrOf(tag, "cap")) {
    line_->end_cap = _XML_Value::ToEndCap(cap, 0);
    line_->mask |= LINE_MASK_END_CAP;
  }
  if (const AttrText cmpd = AttrOf(tag, "cmpd")) {
    line_->compound = _XML_Value::ToLineStyle(cmpd, 0);
    line_->mask |= LINE_MASK_COMPOUND;
  }
}

_XML_Prog_Hcy* _7_OLine_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _MS_LINE_STYLE* line = line_.get();
  if (!line) return Start_NoDefinition(tag, err);
  // Bevel is join 0, so "no join element" needs a value of its own, -1.
  const int join = tag->IsTag(c_a_bevel) ? 0 : tag->IsTag(c_a_miter) ? 1 : tag->IsTag(c_a_round) ? 2 : -1;
  if (join >= 0) {
    line->join = join;
    line->mask |= LINE_MASK_JOIN;
  } else if (tag->IsTag(c_a_prstDash)) {
    line->dashing = _XML_Value::ToLineDash(AttrOf(tag, "val"), 0);
    line->mask |= LINE_MASK_DASHING;
  } else if (tag->IsTag(c_a_headEnd) || tag->IsTag(c_a_tailEnd)) {
    const bool head = tag->IsTag(c_a_headEnd);
    if (const AttrText type = AttrOf(tag, "type")) {
      (head ? line->start_arrow : line->end_arrow) = _XML_Value::ToArrowType(type, 0);
      line->mask |= head ? LINE_MASK_START_ARROW : LINE_MASK_END_ARROW;
    }
    if (const AttrText w = AttrOf(tag, "w")) {
      (head ? line->start_arrow_width : line->end_arrow_width) = _XML_Value::ToArrowWidth(w, 1);
      line->mask |= head ? LINE_MASK_START_ARROW_WIDTH : LINE_MASK_END_ARROW_WIDTH;
    }
    if (const AttrText len = AttrOf(tag, "len")) {
      (head ? line->start_arrow_length : line->end_arrow_length) = _XML_Value::ToArrowLength(len, 1);
      line->mask |= head ? LINE_MASK_START_ARROW_LENGTH : LINE_MASK_END_ARROW_LENGTH;
    }
  } else if (tag->IsTag(c_a_noFill)) {
    // Only the line-drawn bit is cleared: booleans of 0x18 become 0x08. Marking the word in the
    // mask makes the cleared bit count as given.
    line->booleans &= ~kLineDrawn;
    line->mask |= LINE_MASK_BOOLEANS;
  } else if (tag->IsTag(c_a_solidFill) && !tag->IsEmptyTag()) {
    // An empty a:solidFill names no colour and falls through, leaving the line's colour as it was.
    // Otherwise the colour is not known yet here; Update_Child stores it when the child ends.
    if (!colour_) colour_ = _7_Color_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    colour_->Begin();
    return Begin_Child(colour_, tag, err);
  } else if (tag->IsTag(c_a_gradFill) && !tag->IsEmptyTag()) {
    if (!gradient_) gradient_ = _7_GradFill_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    gradient_->Begin(tag, err);
    return Begin_Child(gradient_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _7_OLine_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (!line_) return;
  if (child == colour_.get()) {
    line_->colour = colour_->Colour();
    line_->opacity = colour_->Alpha();
    // Opacity is marked along with the colour even when the element gave no alpha of its own, so
    // the two change together.
    line_->mask |= LINE_MASK_COLOR | LINE_MASK_OPACITY;
  } else if (child == gradient_.get() && gradient_->Shade()) {
    // The shade is handed to the line before Close empties the gradient handler. A gradient that
    // yielded no shade leaves the line unchanged.
    line_->Set_GradientFill(gradient_->Shade());
    line_->mask |= LINE_MASK_GRADIENT;
    gradient_->Close();
  }
}

// ---- text-body properties

void _7_TextPrty_Hcy::Begin(_XML_Element_Tag* tag, int* err, _MS_TEXT_STYLE* base) {
  Close();
  // The base is cloned because the attributes below overwrite fields, and a base may serve other
  // text boxes too.
  style_ = base ? base->Clone(err) : _MS_TEXT_STYLE::New(app(), viewer_, err);
  if (*err) return;
  _MS_TEXT_STYLE* s = style_.get();
  if (const AttrText anchor = AttrOf(tag, "anchor")) {
    s->anchor = _XML_Value::ToTextAnchor(anchor, 0);
    s->mask |= TEXT_MASK_ANCHOR;
  }
  // Anchors 0 to 2 have centred counterparts 3 to 5, so anchor 1 becomes 4. The range check keeps
  // an already centred anchor copied from the base from being shifted twice. This must follow the
  // reading of `anchor`, which would overwrite the shift.
  if (_XML_Value::ToBool(AttrOf(tag, "anchorCtr"), 0) && s->anchor >= 0 && s->anchor <= 2) {
    s->anchor += 3;
    s->mask |= TEXT_MASK_ANCHOR;
  }
  struct Inset {
    std::string_view name;
    int* field;
    uint32_t bit;
  } insets[] = {{"lIns", &s->inset_left, TEXT_MASK_LEFT},
                {"tIns", &s->inset_top, TEXT_MASK_TOP},
                {"rIns", &s->inset_right, TEXT_MASK_RIGHT},
                {"bIns", &s->inset_bottom, TEXT_MASK_BOTTOM}};
  for (const Inset& inset : insets) {
    // An inset given as 0 still sets its bit, which tells it from an inset left out.
    if (const AttrText v = AttrOf(tag, inset.name)) {
      // 91440 EMU, the file format's default of 0.1 inch, is the text style's own 90000.
      *inset.field = Saturate(_XML_Value::ToInt(v, 0) * 0.984252);
      s->mask |= inset.bit;
    }
  }
  if (const AttrText vert = AttrOf(tag, "vert")) {
    s->flow = _XML_Value::ToTextboxFlow(vert, 0);
    s->mask |= TEXT_MASK_FLOW;
  }
  if (const AttrText wrap = AttrOf(tag, "wrap")) {
    s->wrap = _XML_Value::ToWrappingType(wrap, 0);
    s->mask |= TEXT_MASK_WRAP;
  }
}

_XML_Prog_Hcy* _7_TextPrty_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _MS_TEXT_STYLE* s = style_.get();
  // A switch word is on when its value and its use halves agree.
  auto fit = [s](bool resize, bool autofit) {
    s->fit_shape = resize ? 0x00010001 : 0;
    s->booleans = autofit ? 0x00010001 : 0;
    // Both bits are marked for the off case as well, so that a:noAutofit counts as given and
    // undoes a fit copied from the base.
    s->mask |= TEXT_MASK_FIT_SHAPE | TEXT_MASK_BOOLEANS;
  };
  // `fit` writes through `s`, so this check has to stay ahead of its first call.
  if (!s) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_a_noAutofit)) {
    fit(false, false);
  } else if (tag->IsTag(c_a_spAutoFit)) {
    fit(true, true);
  } else if (tag->IsTag(c_a_normAutofit)) {
    fit(false, true);
    if (const AttrText scale = AttrOf(tag, "fontScale")) {
      // A scale that cannot be read becomes -1; one that is absent keeps the base's value and
      // mark.
      s->font_scale = _XML_Value::ToInt(scale, -1);
      s->mask |= TEXT_MASK_FONT_SCALE;
    }
    if (const AttrText reduction = AttrOf(tag, "lnSpcReduction")) {
      s->line_reduction = _XML_Value::ToInt(reduction, 0);
      s->mask |= TEXT_MASK_LINE_REDUCTION;
    }
  }
  return Start_NoDefinition(tag, err);
}

// ---- shape properties

void _A_ShapePrty_Hcy::Begin(_DRAW_BASE* object, _XML_Element_Tag* tag, int* err) {
  // Clearing first keeps the seen bits, placement and made_none_ of the previous shape from
  // affecting this one. The object is held by a plain pointer and must outlive the reading of the
  // element.
  Close();
  if (!object) return Fail(err, ERR_BAD_ARGUMENT);
  object_ = object;
}

// The sub-handlers are emptied but kept, so the next shape reuses them.
void _A_ShapePrty_Hcy::Close() {
  object_ = nullptr;
  seen_ = 0;
  made_none_ = false;
  if (trans_) trans_->Close();
  if (geometry_) geometry_->Close();
  if (line_) line_->Close();
  for (_7_Fill_Hcy* fill :
       {static_cast<_7_Fill_Hcy*>(picture_.get()), static_cast<_7_Fill_Hcy*>(gradient_.get()),
        static_cast<_7_Fill_Hcy*>(pattern_.get())})
    if (fill) fill->Close();
  if (solid_) solid_->Close();
}

// Answers null for a group. Fill, outline and geometry therefore act on items only, while a:xfrm
// works through object_ and serves groups too.
_DRAW_ITEM* _A_ShapePrty_Hcy::Item() const {
  return object_ && object_->Drawtype() == DRAW_TYPE_ITEM ? static_cast<_DRAW_ITEM*>(object_) : nullptr;
}

// Without a child offset the children share the parent's coordinates: with an offset x of 1000, a
// child at x = 1000 sits at the group's left edge.
int _A_ShapePrty_Hcy::CoordOriginX() const {
  if (!trans_) return 0;
  return trans_->Has(_7_Trans_Hcy::kChildOffset) ? trans_->ch_x
         : trans_->Has(_7_Trans_Hcy::kOffset)    ? trans_->x
                                                 : 0;
}

int _A_ShapePrty_Hcy::CoordOriginY() const {
  if (!trans_) return 0;
  return trans_->Has(_7_Trans_Hcy::kChildOffset) ? trans_->ch_y
         : trans_->Has(_7_Trans_Hcy::kOffset)    ? trans_->y
                                                 : 0;
}

template <class H>
_XML_Prog_Hcy* _A_ShapePrty_Hcy::BeginFill(Ref<H>* slot, _XML_Element_Tag* tag, int* err) {
  // Marked even for an empty element, so that End does not add its default no-fill and a later
  // a:noFill is ignored.
  seen_ |= kFill;
  if (tag->IsEmptyTag()) return this;  // an empty fill element sets nothing
  return Begin_Child(PrepareFill(app(), viewer_, slot, tag, err), tag, err);
}

_XML_Prog_Hcy* _A_ShapePrty_Hcy::BeginGeometry(_XML_Element_Tag* tag, int* err) {
  _DRAW_ITEM* item = Item();
  if (!item) return Start_NoDefinition(tag, err);
  // A shape is placed through its geometry, which an empty geometry element still gives.
  if (!item->GeometryStyle()) {
    Ref<_GEOMETRY_STYLE> geometry = _GEOMETRY_STYLE::New(app(), err);
    if (*err) return this;
    item->SetGeometryStyle(geometry.get());
  }
  if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (!geometry_) geometry_ = _7_Geo_Hcy::New(app(), err);
  if (*err) return this;
  // The handler reports an error without a geometry style, which is why one is made above when the
  // item has none.
  geometry_->Begin(item->GeometryStyle(), tag, err);
  if (*err) return this;
  return Begin_Child(geometry_, tag, err);
}

_XML_Prog_Hcy* _A_ShapePrty_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!object_) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_a_solidFill)) return BeginFill(&solid_, tag, err);
  if (tag->IsTag(c_a_blipFill)) return BeginFill(&picture_, tag, err);
  if (tag->IsTag(c_a_gradFill)) return BeginFill(&gradient_, tag, err);
  if (tag->IsTag(c_a_pattFill)) return BeginFill(&pattern_, tag, err);
  if (tag->IsTag(c_a_noFill)) {
    // A no-fill that follows another fill in the same element is ignored, so it cannot wipe out
    // the fill already read.
    if (!Seen(kFill)) {
      seen_ |= kFill;
      Set_NoFill(true);
    }
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsTag(c_a_custGeom)) {
    seen_ |= kCustGeom;
    return BeginGeometry(tag, err);
  }
  if (tag->IsTag(c_a_prstGeom)) {
    seen_ |= kPrstGeom;
    // A preset without a name, as one with an unknown name, is a rectangle.
    if (_DRAW_ITEM* item = Item()) {
      item->SetShapeType(_XML_Value::ToShapeType(AttrOf(tag, "prst"), 1));
      seen_ |= kPreset;
    }
    return BeginGeometry(tag, err);
  }
  if (tag->IsTag(c_a_ln)) {
    seen_ |= kLine;
    _DRAW_ITEM* item = Item();
    _LINE_STYLE* current = item ? item->LineStyle() : nullptr;
    _MS_LINE_STYLE* line =
        current && current->Type() == LINE_STYLE_MS ? static_cast<_MS_LINE_STYLE*>(current) : nullptr;
    // An empty a:ln only edits a line the shape has.
    if (!item || (tag->IsEmptyTag() && !line)) return Start_NoDefinition(tag, err);
    if (!line_) line_ = _7_OLine_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    // With no OfficeArt line on the item, `line` is null and the handler starts a new one, which
    // Update_Child then gives to the item.
    line_->Begin(line, tag, err);
    if (*err) return this;
    return Begin_Child(line_, tag, err);
  }
  if (tag->IsTag(c_a_xfrm)) {
    seen_ |= kXfrm;
    if (tag->IsEmptyTag()) return this;
    if (!trans_) trans_ = _7_Trans_Hcy::New(app(), err);
    if (*err) return this;
    trans_->Begin(tag, err);
    return Begin_Child(trans_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _A_ShapePrty_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _DRAW_ITEM* item = Item();
  if (child == trans_.get()) {
    Ref<_MS_TRANSFORM_STYLE> transform = Ref<_MS_TRANSFORM_STYLE>(object_->TransformStyle());
    if (!transform) {
      transform = _MS_TRANSFORM_STYLE::New(app(), err);
      if (*err) return;
      object_->SetTransformStyle(transform.get());
    }
    // Rotation is written even when 0, and both flip flags are cleared before being set, so an
    // a:xfrm without them undoes what the object had before. trans_ is not closed here: End needs
    // its extents and the host reads it through Transform.
    transform->SetRotation(trans_->rotation);
    transform->mirror_first = true;
    object_->shape_flags &= ~(SHAPE_FLAG_FLIP_H | SHAPE_FLAG_FLIP_V);
    if (trans_->flip_h) object_->shape_flags |= SHAPE_FLAG_FLIP_H;
    if (trans_->flip_v) object_->shape_flags |= SHAPE_FLAG_FLIP_V;
  } else if (child == line_.get()) {
    // For a line edited in place this sets the same object again; for a new one it is the only
    // hand-over. Close then drops the handler's own reference.
    if (item && line_->Line()) item->SetLineStyle(line_->Line());
    line_->Close();
  } else if (child == solid_.get()) {
    // The no-fill this element made itself does not count as a fill of the shape's own.
    if (item && (!IsUpdatedFill(item->FillStyle()) || made_none_) && solid_->Fill())
      item->SetFillStyle(solid_->Fill());
    solid_->Close();
  } else if (child == picture_.get() || child == gradient_.get() || child == pattern_.get()) {
    _7_Fill_Hcy* fill = static_cast<_7_Fill_Hcy*>(child);
    // Unlike a solid fill, which gives way to a fill the shape already has, these replace any
    // fill.
    if (item && fill->Fill()) item->SetFillStyle(fill->Fill());
    fill->Close();
  } else if (child == geometry_.get()) {
    geometry_->Close();
  }
}

// An OfficeArt fill is edited in place, while a fill of another type is dropped. For the rule
// applied in End, no fill style at all is enough; an explicit a:noFill needs a marked one, or the
// style's reference would fill the shape again.
void _A_ShapePrty_Hcy::Set_NoFill(bool explicitly) {
  _DRAW_ITEM* item = Item();
  if (!item) return;
  _FILL_STYLE* fill = item->FillStyle();
  if (fill && fill->Type() == FILL_STYLE_MS) {
    _MS_FILL_STYLE* ms = static_cast<_MS_FILL_STYLE*>(fill);
    ms->booleans = 0;
    // The rule's no-fill stays unmarked, so that a fill reference of the style still replaces it.
    if (explicitly) ms->mask |= FILL_MASK_BOOLEANS;
    return;
  }
  if (fill) item->SetFillStyle(nullptr);
  if (!explicitly) return;
  // A shape told it has no fill keeps none, whatever its style refers to.
  int err = ERR_OK;
  Ref<_MS_FILL_STYLE> none = _MS_FILL_STYLE::New(app(), &err);
  if (err) return;
  none->booleans = 0;
  none->mask |= FILL_MASK_BOOLEANS;
  item->SetFillStyle(none.get());
  // Set only when the no-fill style was made here, which lets a later a:solidFill replace it
  // despite its mask.
  made_none_ = true;
}

void _A_ShapePrty_Hcy::End(int* err) {
  _DRAW_ITEM* item = Item();
  if (!item) return;
  // Without a fill element, a shape with no preset in this element, such as one with custom
  // geometry, or with a preset that is a line, loses its default fill. Other presets keep the fill
  // they have.
  if (!Seen(kFill) && (!Seen(kPreset) || _XML_Value::Default_Fill(item->shape_type) == 0)) Set_NoFill(false);
  if (Seen(kPrstGeom) && item->GeometryStyle()) {
    const bool xfrm = trans_ && trans_->Has(_7_Trans_Hcy::kExtent);
    // Done at the end because the conversion needs both the shape type and the extents, whichever
    // element came first. Without an a:ext the size is passed as 0 by 0.
    _7_Geo_Hcy::Update_AdjustValue(item->GeometryStyle(), item->shape_type, xfrm ? trans_->cx : 0,
                                   xfrm ? trans_->cy : 0);
  }
}

// ---- style references

void _A_ShapeStyle_Hcy::Begin(_DRAW_ITEM* item, _XML_Element_Tag* tag, int* err) {
  Close();
  if (!item) return Fail(err, ERR_BAD_ARGUMENT);
  item_ = item;
}

void _A_ShapeStyle_Hcy::Close() {
  item_ = nullptr;
  font_colour_ = kNoFontColour;
  // -1 stands for no reference, since 0 is the first entry after the shift made in Parse.
  fill_index_ = line_index_ = font_index_ = -1;
  pending_ = kNone;
}

_XML_Prog_Hcy* _A_ShapeStyle_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const int kind = tag->IsTag(c_a_fillRef)   ? kFillRef
                   : tag->IsTag(c_a_lnRef)   ? kLineRef
                   : tag->IsTag(c_a_fontRef) ? kFontRef
                                             : kNone;
  if (kind == kNone || tag->IsEmptyTag() || !item_) return Start_NoDefinition(tag, err);
  const int idx = _XML_Value::ToInt(AttrOf(tag, "idx"), 0);
  // References count from 1 and the stored index from 0, so idx 3 is stored as 2. The apply
  // methods do nothing for -1.
  const int index = idx > 0 ? idx - 1 : -1;  // 0, a negative or no index refers to nothing
  (kind == kFillRef ? fill_index_ : kind == kLineRef ? line_index_ : font_index_) = index;
  if (!colour_) colour_ = _7_Color_Hcy::New(app(), viewer_, err);
  if (*err) return this;
  // One colour handler serves all three references, so pending_ remembers which of them the colour
  // belongs to until Update_Child runs.
  pending_ = kind;
  colour_->Begin();
  return Begin_Child(colour_, tag, err);
}

void _A_ShapeStyle_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != colour_.get() || !item_) return;
  const int colour = colour_->Colour();
  if (pending_ == kFillRef) ApplyFill(colour, err);
  if (pending_ == kLineRef) ApplyLine(colour, err);
  // The font colour is kept whatever the index is, unlike fill and line, which need a valid one.
  if (pending_ == kFontRef) font_colour_ = colour;
  pending_ = kNone;
}

void _A_ShapeStyle_Hcy::ApplyFill(int colour, int* err) {
  // An explicit fill wins over the reference. The unmarked no-fill left by the shape properties
  // does not count as one, so the theme fill replaces it.
  if (fill_index_ < 0 || IsUpdatedFill(item_->FillStyle()) || IsLineLike(item_)) return;
  Ref<_STYLE_COLOR_FillStyle> fill = _STYLE_COLOR_FillStyle::New(app(), colour, fill_index_, err);
  if (*err) return;
  // The theme of the part being read, which need not be the one in force when it is drawn.
  fill->BindTheme(viewer_->Theme_FillStyle(fill_index_));
  item_->SetFillStyle(fill.get());
}

void _A_ShapeStyle_Hcy::ApplyLine(int colour, int* err) {
  if (line_index_ < 0) return;
  _LINE_STYLE* current = item_->LineStyle();
  if (current && current->Type() != LINE_STYLE_MS) return;  // a theme line of its own already
  Ref<_STYLE_COLOR_LineStyle> line = _STYLE_COLOR_LineStyle::New(app(), colour, line_index_, err);
  if (*err) return;
  line->BindTheme(viewer_->Theme_LineStyle(line_index_));
  // What the shape's own outline gave is drawn over the theme's line.
  if (_MS_LINE_STYLE::IsChanged(current)) line->SetUpdatedStyle(current);
  item_->SetLineStyle(line.get());
}

}  // namespace zq
