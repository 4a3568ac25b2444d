/*
 * Builds table styles from XML with nested handlers, each filling an object that its parent
 * collects in Update_Child. The list handler passes each `a:tblStyle` with content to a style
 * handler, which sends the background to a cell-look handler and each part to a part handler; that
 * one delegates text and cell look in turn. Handlers are made once and reused, so results must be
 * taken before Close, and state must not leak into the next element. The whole-table part's text
 * style is the base of parts read after it, so document order matters.
 */
#include "present/pptx/table/table_styles.h"

#include "ooxml/drawingml/colour.h"
#include "ooxml/values/name_table.h"
#include "ooxml/values/tag_attr.h"
#include "present/pptx/pptx_viewer.h"
#include "present/pptx/table/cell_look.h"

namespace zq {

namespace {

// The lines of border elements, a style part's ("a:left") and a cell's own ("a:lnL").
ZQ_NAMES(kLineNames, {"a:left", _P_CellBorder::kLeft}, {"a:top", _P_CellBorder::kTop},
         {"a:right", _P_CellBorder::kRight}, {"a:bottom", _P_CellBorder::kBottom},
         {"a:insideH", _P_CellBorder::kInsideH}, {"a:insideV", _P_CellBorder::kInsideV},
         {"a:tl2br", _P_CellBorder::kTl2Br}, {"a:tr2bl", _P_CellBorder::kTr2Bl},
         {"a:lnL", _P_CellBorder::kLeft}, {"a:lnT", _P_CellBorder::kTop}, {"a:lnR", _P_CellBorder::kRight},
         {"a:lnB", _P_CellBorder::kBottom}, {"a:lnTlToBr", _P_CellBorder::kTl2Br},
         {"a:lnBlToTr", _P_CellBorder::kTr2Bl});

// Apart from `a:tblBg`, which is matched earlier, an element missing here gets -1 from PartOf, and
// the style handler skips it with all its content.
ZQ_NAMES(kPartNames, {"a:band1H", _P_TableStyle::kBand1H}, {"a:band1V", _P_TableStyle::kBand1V},
         {"a:band2H", _P_TableStyle::kBand2H}, {"a:band2V", _P_TableStyle::kBand2V},
         {"a:firstCol", _P_TableStyle::kFirstCol}, {"a:firstRow", _P_TableStyle::kFirstRow},
         {"a:lastCol", _P_TableStyle::kLastCol}, {"a:lastRow", _P_TableStyle::kLastRow},
         {"a:neCell", _P_TableStyle::kNeCell}, {"a:nwCell", _P_TableStyle::kNwCell},
         {"a:seCell", _P_TableStyle::kSeCell}, {"a:swCell", _P_TableStyle::kSwCell},
         {"a:wholeTbl", _P_TableStyle::kWholeTbl});

/// `a:tcTxStyle`: bold and italic over a copy of the base, and the text colour read last.
class _P_TcTxStyle_Hcy final : public _7_Color_Hcy {
 public:
  static Ref<_P_TcTxStyle_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_TcTxStyle_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { _7_Color_Hcy::Construct(viewer, err); }
  void Begin(const _PPT_CHAR_STYLE* base, _XML_Element_Tag* tag, int* err) {
    _7_Color_Hcy::Begin();
    style_ = _PPT_CHAR_STYLE_7::New(app(), err);
    if (*err) return;
    // The style is a copy, so the changes below do not reach the base, which other parts of the
    // same table style start from as well.
    if (base) style_->CopyFrom(base, -1);
    // Weight and slant not given, or given as "def", are those of the base.
    auto flag = [&](const char* name, uint32_t bit, uint32_t presence) {
      const AttrText value = AttrOf(tag, name);
      if (!value || *value == "def") return;
      // A value read as false clears the bit but still sets the presence flag, so it counts as
      // stated: over a bold base it gives text that is explicitly not bold, while a missing
      // attribute leaves both bit and flag as copied.
      style_->style_bits =
          _XML_Value::ToBool(value, 0) ? style_->style_bits | bit : style_->style_bits & ~bit;
      style_->presence |= presence;
    };
    flag("b", PPT_BOLD, PPT_CF_BOLD);
    flag("i", PPT_ITALIC, PPT_CF_ITALIC);
    // A self-closing element names no colour: the text keeps the base's.
    colour_given_ = !tag->IsEmptyTag();
  }
  void Close() override {
    style_.reset();
    _7_Color_Hcy::Close();
  }
  // Hands out a second reference and keeps its own; the parent closes this handler straight
  // afterwards, which releases the one kept here.
  Ref<_PPT_CHAR_STYLE> TakeStyle() { return Ref<_PPT_CHAR_STYLE>(style_.get()); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // The colour inside a font reference counts like one written directly.
    if (tag->IsTag("a:fontRef") && !tag->IsEmptyTag()) {
      if (!inner_) inner_ = _7_Color_Hcy::New(app(), Viewer(), err);
      if (*err) return this;
      inner_->Begin();
      return Begin_Child(inner_, tag, err);
    }
    // Typefaces given here are skipped with their content, so the text keeps the fonts of the
    // base.
    if (tag->IsTag("a:font")) return Start_NoDefinition(tag, err);
    return _7_Color_Hcy::Parse(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child != inner_.get()) return _7_Color_Hcy::Update_Child(child, err);
    // Goes to the same field as a direct colour, so the later of the two wins: a font reference
    // holding black, followed by a direct white, leaves white. A result of -1 means that the
    // reference held no colour, and an earlier one stays.
    if (inner_->Colour() != -1) last_ = inner_->Colour();
    inner_->Close();
  }
  void ColourDone(int*) override {
    if (Colour() != -1) last_ = Colour();
  }
  // Must run before the parent takes the style. For a self-closing element the colour and its
  // presence flag stay as copied from the base.
  void End(int*) override {
    if (!style_ || !colour_given_) return;
    style_->colour = ppt_colour::FromOpenXml(last_);
    style_->presence |= PPT_CF_COLOUR;
    // The handler also reads the next part, and Begin does not clear this field; without the reset
    // a colour could carry over.
    last_ = -1;
  }

 private:
  Ref<_PPT_CHAR_STYLE_7> style_;
  Ref<_7_Color_Hcy> inner_;
  int last_ = -1;
  bool colour_given_ = false;
};

/// One part of a table style: its cell style and text style.
class _P_TblStyleItem_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_TblStyleItem_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_TblStyleItem_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(const _PPT_CHAR_STYLE* base, int* err) {
    Close();
    // The cast only allows a counted reference to be held; the base is copied from, not written
    // to.
    base_ = Ref<_PPT_CHAR_STYLE>(const_cast<_PPT_CHAR_STYLE*>(base));
    if (!base_) {
      // Parts before the whole table start from the presentation's first level.
      _PPT_STYLE* style = viewer_->DefaultStyle();
      _PPT_STYLE_LEVEL* level = style ? style->Level(0) : nullptr;
      if (level) base_ = level->chars;
    }
    item_ = _P_TblStyleItem::New(app(), err);
  }
  void Close() override {
    item_.reset();
    base_.reset();
    if (text_) text_->Close();
    if (look_) look_->Close();
  }
  Ref<_P_TblStyleItem> TakeItem() { return std::move(item_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // Without an item, because Begin failed, children are skipped. Update_Child can therefore
    // write to the item without testing it.
    if (!item_) return Start_NoDefinition(tag, err);
    // A part without this element keeps a null text style: the base is only a starting point for
    // the copy and is not stored in the item itself.
    if (tag->IsTag("a:tcTxStyle")) {
      if (!text_) text_ = _P_TcTxStyle_Hcy::New(app(), viewer_, err);
      if (*err) return this;
      text_->Begin(base_.get(), tag, err);
      return Begin_Child(text_, tag, err);
    }
    if (tag->IsTag("a:tcStyle") && !tag->IsEmptyTag()) {
      if (!look_) look_ = _P_CellLook_Hcy::New(app(), viewer_, err);
      if (*err) return this;
      look_->Begin(_P_CellLook_Hcy::kCellStyle, nullptr);
      return Begin_Child(look_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int*) override {
    if (child == text_.get()) {
      item_->text = text_->TakeStyle();
      text_->Close();
    } else if (child == look_.get()) {
      // The item must take its references before Close, which clears the handler for the next
      // part.
      item_->fill = Ref<_FILL_STYLE>(look_->Fill());
      item_->border = Ref<_P_CellBorder>(look_->Border());
      look_->Close();
    }
  }

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_P_TblStyleItem> item_;
  Ref<_PPT_CHAR_STYLE> base_;
  Ref<_P_TcTxStyle_Hcy> text_;
  Ref<_P_CellLook_Hcy> look_;
};

}  // namespace

int _P_CellBorder::LineOf(std::string_view name) { return kLineNames.Find(name).value_or(-1); }
int _P_TableStyle::PartOf(std::string_view name) { return kPartNames.Find(name).value_or(-1); }

void _P_TableStyle_List::AddStyle(_P_TableStyle* style, int* err) {
  *err = ERR_OK;
  if (!style || style->Id().empty() || Style(style->Id())) return;
  styles_.Add(Ref<_P_TableStyle>(style), err);
}

// A linear search that compares ids exactly, including case. The result is borrowed from the list
// and null for an unknown id; an empty id finds nothing, since AddStyle admits none.
_P_TableStyle* _P_TableStyle_List::Style(std::string_view id) const {
  for (const Ref<_P_TableStyle>& style : styles_) {
    if (style->Id() == id) return style.get();
  }
  return nullptr;
}

void _P_TableStyle_Hcy::Begin(_XML_Element_Tag* tag, int* err) {
  Close();
  style_ = _P_TableStyle::New(app(), err);
  if (*err) return;
  if (const AttrText id = AttrOf(tag, "styleId")) style_->SetId(*id, err);
}

void _P_TableStyle_Hcy::Close() {
  style_.reset();
  part_ = -1;
  if (item_) item_->Close();
  if (background_) background_->Close();
}

_XML_Prog_Hcy* _P_TableStyle_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // A self-closing part leaves its slot null instead of storing an empty item, so Get reports it
  // like a part that was not given.
  if (!style_ || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:tblBg")) {
    if (!background_) background_ = _P_CellLook_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_CellLook_Hcy*>(background_.get())->Begin(_P_CellLook_Hcy::kBackground, nullptr);
    return Begin_Child(background_, tag, err);
  }
  // Kept until Update_Child, because the part handler is not told which part it reads and the
  // finished item does not say.
  part_ = _P_TableStyle::PartOf(tag->NameView());
  if (part_ < 0) return Start_NoDefinition(tag, err);
  if (!item_) item_ = _P_TblStyleItem_Hcy::New(app(), viewer_, err);
  if (*err) return this;
  // Parts after the whole table start from its text style.
  _P_TblStyleItem* whole = style_->Get(_P_TableStyle::kWholeTbl);
  // Null is passed for the whole table itself, or when it has no text style, and the part handler
  // then falls back to the viewer's default style. Example: if the whole table is bold and a later
  // `a:band1H` only turns italic on, the text of that band is bold and italic.
  static_cast<_P_TblStyleItem_Hcy*>(item_.get())->Begin(whole ? whole->text.get() : nullptr, err);
  return Begin_Child(item_, tag, err);
}

void _P_TableStyle_Hcy::Update_Child(_XML_Prog_Hcy* child, int*) {
  if (child == item_.get()) {
    auto* handler = static_cast<_P_TblStyleItem_Hcy*>(item_.get());
    Ref<_P_TblStyleItem> item = handler->TakeItem();
    handler->Close();
    // A part given twice replaces the earlier one, unlike a repeated style id, where the first
    // style stays.
    style_->Set(part_, item.get());
  } else if (child == background_.get()) {
    auto* look = static_cast<_P_CellLook_Hcy*>(background_.get());
    style_->background = Ref<_FILL_STYLE>(look->Fill());
    look->Close();
  }
}

_XML_Prog_Hcy* _P_TableStyleList_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // Without a list from Begin all styles are skipped. The list is held as a plain pointer, so it
  // must outlive the reading.
  if (!tag->IsTag("a:tblStyle") || tag->IsEmptyTag() || !list_) return Start_NoDefinition(tag, err);
  if (!style_) style_ = _P_TableStyle_Hcy::New(app(), viewer_, err);
  if (*err) return this;
  style_->Begin(tag, err);
  return Begin_Child(style_, tag, err);
}

void _P_TableStyleList_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != style_.get()) return;
  // The local reference keeps the style alive over Close, which empties the handler before the
  // list takes the style.
  Ref<_P_TableStyle> style = style_->TakeStyle();
  style_->Close();
  list_->AddStyle(style.get(), err);  // a style without id is dropped
}

}  // namespace zq
