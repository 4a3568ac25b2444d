#include "present/pptx/text_body.h"

#include <algorithm>
#include <string_view>

#include "base/numbers/saturate.h"
#include "drawing/style/text_style.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/values/presentation_value.h"
#include "ooxml/values/tag_attr.h"
#include "present/pptx/pptx_viewer.h"

namespace zq {

namespace {

constexpr int kNoColour = _A_ShapeStyle_Hcy::kNoFontColour;
constexpr uint16_t kLineBreak = 11;
constexpr uint16_t kParagraphEnd = 13;
/// Spacing limits of the format: 132,000 percent and 1584 points.
constexpr uint32_t kMaxSpacingPercent = 13200000;
constexpr uint32_t kMaxSpacingPoints = 158400;
constexpr uint32_t kAbsolute = 0x80000000u;
constexpr uint32_t kAbsoluteLine = 0x40000000u;
/// The first number of an automatic list, as the format bounds it.
constexpr int kMaxStartAt = 32767;

/// A new string of UTF-8 attribute text; null for none or empty.
Ref<_STRING> Utf8String(void* app, AttrText text, int* err) {
  *err = ERR_OK;
  if (!text || text->empty()) return nullptr;
  XmlTextCache cache;
  const auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text->data()), text->size());
  return Ref<_STRING>(cache.Make(app, bytes, XML_DECODING_UTF8, err));
}

template <class H, class V>
Ref<H> Prepare(void* app, V* viewer, Ref<H>* slot, int* err) {
  if (!*slot) *slot = H::New(app, viewer, err);
  return *err ? nullptr : *slot;
}

/// `a:lnSpc`, `a:spcBef`, `a:spcAft`: percent, or points /12 with bit 31; -1 when none.
class _P_LineSpacing_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_LineSpacing_Hcy> New(void* app, _7_P_VIEWER*, int* err) {
    return Make<_P_LineSpacing_Hcy>(app, err);
  }
  void Begin(_XML_Element_Tag* tag) {
    value = -1;
    line = tag->IsTag("a:lnSpc");
  }
  int value = -1;
  bool line = false;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const auto val = static_cast<uint32_t>(_XML_Value::ToInt(AttrOf(tag, "val"), 0));
    if (tag->IsTag("a:spcPct") && val <= kMaxSpacingPercent) value = static_cast<int>(val / 1000);
    if (tag->IsTag("a:spcPts") && val <= kMaxSpacingPoints)
      value = static_cast<int>((val / 12) | kAbsolute | (line ? kAbsoluteLine : 0));
    return Start_NoDefinition(tag, err);
  }
};

/// `a:tabLst`: the stops replace those of the paragraph style.
class _TabList_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_TabList_Hcy> New(void* app, _7_P_VIEWER*, int* err) { return Make<_TabList_Hcy>(app, err); }
  void Begin(_PPT_PARA_STYLE* style) {
    style_ = style;
    style_->tabs.Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("a:tab") && style_) {
      const int position = std::clamp(_XML_P_Value::ToTabUnit(AttrOf(tag, "pos")), 0, 0xFFFFFF);
      style_->tabs.AddTabItem(position, _XML_P_Value::ToTabAlign(AttrOf(tag, "algn"), 0), err);
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  _PPT_PARA_STYLE* style_ = nullptr;
};

/// Paragraph properties: a list-style level (`a:defPPr`, `a:lvlNpPr`) with its character
/// properties, or the `a:pPr` of one paragraph.
class _P_Level_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Level_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Level_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }

  /// A level `number` (-1 the default level) over a copy of `base`.
  void BeginLevel(const _PPT_STYLE_LEVEL* base, int number, int mode, _XML_Element_Tag* tag, int* err) {
    Close();
    level_ = _PPT_STYLE_LEVEL::New(app(), number, true, err);
    if (*err) return;
    if (base) level_->CopyFrom(base, err, mode);
    para_ = level_->para;
    if (!*err) ReadAttributes(tag);
  }
  /// One paragraph's properties over a copy of `base`.
  void BeginPara(const _PPT_PARA_STYLE* base, _XML_Element_Tag* tag, int* err) {
    Close();
    para_ = _PPT_PARA_STYLE::New(app(), err);
    if (*err) return;
    if (base) para_->CopyFrom(base, err, -1);
    if (!*err) ReadAttributes(tag);
  }
  void Close() override {
    level_.reset();
    para_.reset();
    pending_ = nullptr;
  }
  Ref<_PPT_STYLE_LEVEL> TakeLevel() { return std::move(level_); }
  Ref<_PPT_PARA_STYLE> TakePara() { return std::move(para_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void ReadAttributes(_XML_Element_Tag* tag);

  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_PPT_STYLE_LEVEL> level_;
  Ref<_PPT_PARA_STYLE> para_;
  const char* pending_ = nullptr;  // the colour element being read
  Ref<_7_Color_Hcy> colour_;
  Ref<_P_LineSpacing_Hcy> spacing_;
  Ref<_TabList_Hcy> tabs_;
  Ref<_P_TextPrty_Hcy> chars_;
};

void _P_Level_Hcy::ReadAttributes(_XML_Element_Tag* tag) {
  _PPT_PARA_STYLE* s = para_.get();
  s->alignment = _XML_P_Value::ToTextAlign(AttrOf(tag, "algn"), s->alignment);
  if (const AttrText tab = AttrOf(tag, "defTabSz")) s->default_tab = _XML_P_Value::ToTabUnit(tab);
  if (const AttrText brk = AttrOf(tag, "eaLnBrk")) s->break_flags = _XML_Value::ToBool(brk, 0) ? 1 : 0;
  if (const AttrText v = AttrOf(tag, "indent")) s->indent_x = _XML_P_Value::ToUnit(v);
  if (const AttrText v = AttrOf(tag, "marL")) s->margin_left_x = _XML_P_Value::ToUnit(v);
  if (const AttrText v = AttrOf(tag, "marR")) s->margin_right_x = _XML_P_Value::ToUnit(v);
}

_XML_Prog_Hcy* _P_Level_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _PPT_PARA_STYLE* s = para_.get();
  if (!s) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:buAutoNum")) {
    s->has_bullet = 1;
    s->has_numbering = 1;
    s->numbering_start =
        static_cast<uint32_t>(std::clamp(_XML_Value::ToInt(AttrOf(tag, "startAt"), 1), 1, kMaxStartAt));
    s->numbering_scheme = static_cast<uint32_t>(_XML_P_Value::ToAutonumberScheme(AttrOf(tag, "type"), 13));
  } else if (tag->IsTag("a:buChar")) {
    const AttrText ch = AttrOf(tag, "char");
    Ref<_STRING> text = Utf8String(app(), ch, err);
    if (*err) return this;
    if (text && text->Length() > 0) s->bullet_char = static_cast<uint32_t>(text->GetAt(0));
    s->has_bullet = 1;
  } else if (tag->IsTag("a:buNone")) {
    s->has_bullet = 0;
  } else if (tag->IsTag("a:buFont")) {
    const int font = viewer_->CreateFont(tag, err);
    if (*err) return this;
    if (font >= 0) s->bullet_font = font, s->bullet_has_font = 1;
  } else if (tag->IsTag("a:buSzPct")) {
    s->bullet_size = std::clamp(_XML_Value::ToInt(AttrOf(tag, "val"), 100000), 0, 0x3FFFFFFF) / 1000;
    s->bullet_has_size = 1;
  } else if (tag->IsTag("a:buSzPts")) {
    // Hundredths of a point, marked absolute: layout reads them as a font size.
    s->bullet_size = static_cast<int>(
        static_cast<uint32_t>(std::clamp(_XML_Value::ToInt(AttrOf(tag, "val"), 0), 0, 400000)) | kAbsolute);
    s->bullet_has_size = 1;
  } else if (tag->IsTag("a:buClr")) {
    Ref<_7_Color_Hcy> colour = Prepare(app(), static_cast<_7_VIEWER*>(viewer_), &colour_, err);
    if (!colour) return this;
    colour->Begin();
    pending_ = "buClr";
    return Begin_Child(colour, tag, err);
  } else if (tag->IsTag("a:buBlip")) {
    // The picture's relationship sits on the `a:blip` inside: read by a small scan of the child.
    s->has_bullet = 1;
    s->has_numbering = 0;
    return Start_NoDefinition(tag, err);
  } else if (tag->IsTag("a:lnSpc") || tag->IsTag("a:spcBef") || tag->IsTag("a:spcAft")) {
    Ref<_P_LineSpacing_Hcy> spacing = Prepare(app(), viewer_, &spacing_, err);
    if (!spacing) return this;
    spacing->Begin(tag);
    pending_ = tag->IsTag("a:lnSpc") ? "lnSpc" : tag->IsTag("a:spcBef") ? "spcBef" : "spcAft";
    return Begin_Child(spacing, tag, err);
  } else if (tag->IsTag("a:tabLst")) {
    Ref<_TabList_Hcy> tabs = Prepare(app(), viewer_, &tabs_, err);
    if (!tabs) return this;
    tabs->Begin(s);
    return Begin_Child(tabs, tag, err);
  } else if (tag->IsTag("a:defRPr") && level_) {
    Ref<_P_TextPrty_Hcy> chars = Prepare(app(), viewer_, &chars_, err);
    if (!chars) return this;
    chars->Begin(level_->chars.get(), tag, kNoColour, err);
    return Begin_Child(chars, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _P_Level_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _PPT_PARA_STYLE* s = para_.get();
  if (child == colour_.get()) {
    if (colour_->Colour() != -1) {
      s->bullet_colour = ppt_colour::FromOpenXml(colour_->Colour());
      s->bullet_has_colour = 1;
    }
    colour_->Close();
  } else if (child == spacing_.get()) {
    const int v = spacing_->value;
    const std::string_view which = pending_ ? pending_ : "";
    if (v != -1) {
      if (which == "lnSpc")
        s->line_spacing = v;
      else if (which == "spcBef")
        s->space_before = v;
      else
        s->space_after = v;
    }
  } else if (child == chars_.get() && level_) {
    Ref<_PPT_CHAR_STYLE> chars = chars_->TakeStyle();
    if (chars) level_->chars = chars;
    chars_->Close();
  }
  pending_ = nullptr;
}

/// A run (`a:r`), a break (`a:br`) or a field (`a:fld`): its character style and text.
class _P_Chars_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Chars_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Chars_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_PPT_CHAR_STYLE* style, int colour, _XML_Element_Tag* tag) {
    Close();
    style_ = Ref<_PPT_CHAR_STYLE>(style);
    colour_ = colour;
    field = tag->IsTag("a:fld") ? _XML_P_Value::ToFieldType(AttrOf(tag, "type"), -1) : -1;
  }
  void Close() override {
    style_.reset();
    text_.reset();
    if (t_) t_->Close();
  }
  _PPT_CHAR_STYLE* Style() const { return style_.get(); }
  _STRING* Text() const { return text_.get(); }
  int field = -1;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("a:rPr")) {
      Ref<_P_TextPrty_Hcy> props = Prepare(app(), viewer_, &props_, err);
      if (!props) return this;
      props->Begin(style_.get(), tag, colour_, err);
      return Begin_Child(props, tag, err);
    }
    if (tag->IsTag("a:t")) {
      if (!t_) t_ = _XML_Text_Hcy::New(app(), err);
      if (*err) return this;
      t_->Begin();
      return Begin_Child(t_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child == props_.get()) {
      Ref<_PPT_CHAR_STYLE> style = props_->TakeStyle();
      if (style) style_ = style;
      props_->Close();
    } else if (child == t_.get()) {
      Ref<_STRING> piece = t_->NewString(err);
      t_->Close();
      if (*err || !piece) return;
      if (!text_) {
        text_ = piece;
        return;
      }
      // Pieces of one run are joined.
      Ref<_STRING> joined = _STRING::New(app(), 2, err);
      if (!*err) joined->Text()->AddString(text_->Text(), err);
      if (!*err) joined->Text()->AddString(piece->Text(), err);
      if (!*err) text_ = joined;
    }
  }

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_PPT_CHAR_STYLE> style_;
  Ref<_STRING> text_;
  int colour_ = kNoColour;
  Ref<_P_TextPrty_Hcy> props_;
  Ref<_XML_Text_Hcy> t_;
};

/// One paragraph (`a:p`) appended to a text box.
class _P_Paras_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Paras_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Paras_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_PPT_TxBx* box, const _PPT_CHAR_STYLE* base, int colour) {
    Close();
    box_ = box;
    base_ = Ref<_PPT_CHAR_STYLE>(const_cast<_PPT_CHAR_STYLE*>(base));
    colour_ = colour;
    first_ = box->Length();
  }
  void Close() override {
    box_ = nullptr;
    level_ = -1;
    para_.reset();
    chars_.reset();
    base_.reset();
    if (run_) run_->Close();
    if (props_) static_cast<_P_Level_Hcy*>(props_.get())->Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  /// The paragraph and character style of the level `level_` of the box's style.
  void GetStyleLevel(int* err);
  void Add(const _STRING* text, uint16_t ch, int field, _PPT_CHAR_STYLE* style, int* err);

  _7_P_VIEWER* viewer_ = nullptr;
  _PPT_TxBx* box_ = nullptr;
  int level_ = -1;
  int first_ = 0;
  int colour_ = kNoColour;
  Ref<_PPT_PARA_STYLE> para_;
  Ref<_PPT_CHAR_STYLE> chars_;
  Ref<_PPT_CHAR_STYLE> base_;
  Ref<_P_Chars_Hcy> run_;
  Ref<_XML_Prog_Hcy> props_;  // a `_P_Level_Hcy`
  Ref<_P_TextPrty_Hcy> end_props_;
  bool break_ = false;
};

void _P_Paras_Hcy::GetStyleLevel(int* err) {
  const _PPT_STYLE_LEVEL* level = box_->StyleLevelItem(std::max(level_, 0));
  para_ = level ? level->para : nullptr;
  chars_ = level ? level->chars : nullptr;
  if (base_ && chars_)
    chars_ = chars_->Merge_Create(base_.get(), err);
  else if (base_)
    chars_ = base_;
}

_XML_Prog_Hcy* _P_Paras_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!box_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:pPr")) {
    level_ = std::clamp(_XML_Value::ToInt(AttrOf(tag, "lvl"), 0), 0, _PPT_STYLE::kMaxLevels - 1);
    GetStyleLevel(err);
    if (*err) return this;
    if (!props_) props_ = _P_Level_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_Level_Hcy*>(props_.get())->BeginPara(para_.get(), tag, err);
    return Begin_Child(props_, tag, err);
  }
  const bool run = tag->IsTag("a:r"), br = tag->IsTag("a:br"), fld = tag->IsTag("a:fld");
  if (run || br || fld) {
    if (level_ < 0) {
      level_ = 0;
      GetStyleLevel(err);
      if (*err) return this;
    }
    Ref<_P_Chars_Hcy> chars = Prepare(app(), viewer_, &run_, err);
    if (!chars) return this;
    chars->Begin(chars_.get(), colour_, tag);
    break_ = br;
    return Begin_Child(chars, tag, err);
  }
  if (tag->IsTag("a:endParaRPr")) {
    if (level_ < 0) {
      GetStyleLevel(err);
      if (*err) return this;
    }
    // The mark takes its own size, so that an empty line keeps its height.
    Ref<_P_TextPrty_Hcy> props = Prepare(app(), viewer_, &end_props_, err);
    if (!props) return this;
    props->Begin(chars_.get(), tag, colour_, err);
    return Begin_Child(props, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _P_Paras_Hcy::Add(const _STRING* text, uint16_t ch, int field, _PPT_CHAR_STYLE* style, int* err) {
  const int at = box_->Length();
  if (field > 0)
    box_->Add_Field(field, err);
  else if (text)
    box_->Add_String(text, err);
  else if (ch)
    box_->Add_Char(ch, err);
  if (*err) return;
  const int count = box_->Length() - at;
  if (count > 0) box_->TextProp()->Add_Char(at, count, style, err);
}

void _P_Paras_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_.get()) {
    auto* props = static_cast<_P_Level_Hcy*>(props_.get());
    Ref<_PPT_PARA_STYLE> para = props->TakePara();
    if (para) para_ = para;
    props->Close();
  } else if (child == run_.get()) {
    _PPT_CHAR_STYLE* style = run_->Style();
    if (break_)
      Add(nullptr, kLineBreak, 0, style, err);
    else if (run_->field > 0)
      Add(nullptr, 0, run_->field, style, err);
    else if (run_->Text() && run_->Text()->Length() > 0)
      Add(run_->Text(), 0, 0, style, err);  // also a field of a kind without a code: its stored text
    run_->Close();
  } else if (child == end_props_.get()) {
    Ref<_PPT_CHAR_STYLE> style = end_props_->TakeStyle();
    end_props_->Close();
    Add(nullptr, kParagraphEnd, 0, style ? style.get() : chars_.get(), err);
  }
}

void _P_Paras_Hcy::End(int* err) {
  if (!box_) return;
  if (box_->Length() == first_) {
    // A paragraph without runs is still one line.
    if (level_ < 0) GetStyleLevel(err);
    if (!*err) Add(nullptr, kParagraphEnd, 0, chars_.get(), err);
  }
  if (*err) return;
  const int count = box_->Length() - first_;
  if (count > 0) box_->TextProp()->Add_Para(first_, count, level_, para_.get(), err);
}

}  // namespace

// ---- Character properties

void _P_TextPrty_Hcy::Begin(const _PPT_CHAR_STYLE* base, _XML_Element_Tag* tag, int colour, int* err) {
  Close();
  style_ = _PPT_CHAR_STYLE_7::New(app(), err);
  if (*err) return;
  if (base) style_->CopyFrom(base, -1);
  if (colour != kNoColour) {
    style_->colour = ppt_colour::FromOpenXml(colour);
    style_->presence |= PPT_CF_COLOUR;
  }
  ReadAttributes(tag);
}

void _P_TextPrty_Hcy::Close() {
  style_.reset();
  if (colour_) colour_->Close();
}

void _P_TextPrty_Hcy::ReadAttributes(_XML_Element_Tag* tag) {
  _PPT_CHAR_STYLE_7* s = style_.get();
  auto flag = [&](const char* name, uint32_t bit, uint32_t presence) {
    const AttrText v = AttrOf(tag, name);
    if (!v) return;
    s->style_bits = _XML_Value::ToBool(v, 0) ? s->style_bits | bit : s->style_bits & ~bit;
    s->presence |= presence;
  };
  if (const AttrText v = AttrOf(tag, "lang"))
    s->language = _XML_P_Value::ToLang(v), s->presence |= PPT_CF_LANGUAGE;
  flag("b", PPT_BOLD, PPT_CF_BOLD);
  if (const AttrText v = AttrOf(tag, "baseline"))
    s->position = _XML_Value::ToInt(v, 0) / 1000, s->presence |= PPT_CF_POSITION;
  if (const AttrText v = AttrOf(tag, "cap"))
    s->caps = static_cast<uint8_t>(_XML_P_Value::ToCapsType(v, 0)), s->presence |= PPT_CF_CAPS;
  flag("i", PPT_ITALIC, PPT_CF_ITALIC);
  if (const AttrText v = AttrOf(tag, "spc"))
    s->spacing = _XML_Value::ToInt(v, 0), s->presence |= PPT_CF_SPACING;
  if (const AttrText v = AttrOf(tag, "strike"))
    s->strike_kind = static_cast<uint8_t>(_XML_P_Value::ToStrikeType(v, 0)),
    s->presence |= PPT_CF_STRIKE_KIND;
  if (const AttrText v = AttrOf(tag, "sz"))
    s->size = std::clamp(_XML_Value::ToInt(v, 1800), 100, 400000), s->presence |= PPT_CF_SIZE;
  if (const AttrText v = AttrOf(tag, "u")) {
    s->underline_kind = static_cast<uint8_t>(_XML_P_Value::ToUnderlineType(v, 1));
    s->style_bits = s->underline_kind ? s->style_bits | PPT_UNDERLINE : s->style_bits & ~PPT_UNDERLINE;
    s->presence |= PPT_CF_UNDERLINE_KIND | PPT_CF_UNDERLINE;
  }
}

_XML_Prog_Hcy* _P_TextPrty_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!style_) return Start_NoDefinition(tag, err);
  _PPT_CHAR_STYLE_7* s = style_.get();
  if (tag->IsTag("a:latin") || tag->IsTag("a:ea") || tag->IsTag("a:cs") || tag->IsTag("a:sym")) {
    const int font = viewer_->CreateFont(tag, err);
    if (*err || font < 0) return Start_NoDefinition(tag, err);
    if (tag->IsTag("a:latin")) s->ansi_font = font, s->presence |= PPT_CF_ANSI_FONT;
    if (tag->IsTag("a:ea")) s->ea_font = font, s->presence |= PPT_CF_EA_FONT;
    if (tag->IsTag("a:cs")) s->font = font, s->presence |= PPT_CF_FONT;
    if (tag->IsTag("a:sym")) s->symbol_font = font, s->presence |= PPT_CF_SYMBOL_FONT;
    return Start_NoDefinition(tag, err);
  } else if (tag->IsTag("a:noFill")) {
    s->colour = ppt_colour::kUnset;
    s->presence |= PPT_CF_COLOUR;
    return Start_NoDefinition(tag, err);
  } else if (tag->IsTag("a:hlinkClick")) {
    Hyperlink(tag, err);
    return Start_NoDefinition(tag, err);
  } else if (!tag->IsTag("a:solidFill")) {
    return Start_NoDefinition(tag, err);
  }
  Ref<_7_Color_Hcy> colour = Prepare(app(), static_cast<_7_VIEWER*>(viewer_), &colour_, err);
  if (!colour) return this;
  colour->Begin();
  return Begin_Child(colour, tag, err);
}

void _P_TextPrty_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != colour_.get() || !style_) return;
  const int c = colour_->Colour();
  colour_->Close();
  if (c == -1) return;
  style_->colour = ppt_colour::FromOpenXml(c);
  style_->presence |= PPT_CF_COLOUR;
}

void _P_TextPrty_Hcy::Hyperlink(_XML_Element_Tag* tag, int* err) {
  *err = ERR_OK;
  _Rship* rship = nullptr;
  if (const AttrText id = AttrOf(tag, "r:id"); id && !id->empty()) rship = viewer_->Relationship(*id);
  _MS_Hyperlink* link = viewer_->FindHyperlink(rship);
  Ref<_MS_Hyperlink> made;
  if (!link) {
    made = _MS_Hyperlink::New(app(), err);
    if (*err) return;
    const AttrText action = AttrOf(tag, "action");
    Ref<_STRING> action_text = Utf8String(app(), action, err);
    if (*err) return;
    std::string_view target = rship ? rship->Target() : std::string_view();
    // Jumps to a slide part by number, and to the next or previous slide, keep the action.
    Ref<_STRING> target_text;
    if (action && action->starts_with("ppaction://hlinkshowjump?jump=")) {
      target_text = action_text;
    } else if (action && action->starts_with("ppaction://hlinksldjump")) {
      std::string_view name =
          target.substr(target.rfind('/') == std::string_view::npos ? 0 : target.rfind('/') + 1);
      int number = 0;
      if (name.starts_with("slide")) {
        for (char c : name.substr(5)) {
          if (c < '0' || c > '9' || number > 100000) break;
          number = number * 10 + (c - '0');
        }
      }
      if (number > 0) {
        char buffer[48];
        const int n = std::snprintf(buffer, sizeof buffer, "ppaction://hlinksldjump?%d", number);
        target_text = Utf8String(app(), std::string_view(buffer, static_cast<size_t>(n)), err);
      }
    }
    if (!target_text && !target.empty()) target_text = Utf8String(app(), target, err);
    if (*err) return;
    if (target_text) made->Set_Target(target_text.get(), 0);
    made->Set_Action(action_text.get());
    viewer_->AddHyperlink(rship, made.get(), err);
    if (*err) return;
    link = made.get();
  }
  style_->Set_Hyperlink(link);
}

// ---- Text styles

void _P_Styles_Hcy::Begin(_PPT_STYLE* base, int mode, int* err) {
  Close();
  base_ = Ref<_PPT_STYLE>(base);
  mode_ = mode;
  style_ = _PPT_STYLE::New(app(), -1, err);
}

void _P_Styles_Hcy::Close() {
  style_.reset();
  base_.reset();
  mode_ = -1;
  pending_level_ = -2;
  if (level_) static_cast<_P_Level_Hcy*>(level_.get())->Close();
}

_XML_Prog_Hcy* _P_Styles_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!style_) return Start_NoDefinition(tag, err);
  int number = -2;
  if (tag->IsTag("a:defPPr") && !tag->IsEmptyTag()) {
    number = -1;
  } else {
    const std::string_view name = tag->NameView();
    if (name.size() == 9 && name.starts_with("a:lvl") && name.ends_with("pPr") && name[5] >= '1' &&
        name[5] <= '9')
      number = name[5] - '1';
  }
  if (number == -2) return Start_NoDefinition(tag, err);
  if (!level_) level_ = _P_Level_Hcy::New(app(), viewer_, err);
  if (*err) return this;
  const _PPT_STYLE_LEVEL* base = base_ ? (number < 0 ? base_->Default() : base_->Level(number)) : nullptr;
  static_cast<_P_Level_Hcy*>(level_.get())->BeginLevel(base, number, mode_, tag, err);
  pending_level_ = number;
  return Begin_Child(level_, tag, err);
}

void _P_Styles_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != level_.get()) return;
  auto* handler = static_cast<_P_Level_Hcy*>(level_.get());
  Ref<_PPT_STYLE_LEVEL> level = handler->TakeLevel();
  handler->Close();
  if (!level) return;
  if (pending_level_ == -1)
    style_->SetDefault(level.get());
  else
    style_->SetLevel(level.get());
}

void _P_Styles_Hcy::End(int* err) {
  if (!style_ || !base_) return;
  auto copy = [&](const _PPT_STYLE_LEVEL* from, int number) -> Ref<_PPT_STYLE_LEVEL> {
    Ref<_PPT_STYLE_LEVEL> level = _PPT_STYLE_LEVEL::New(app(), number, true, err);
    if (!*err) level->CopyFrom(from, err, mode_);
    return *err ? nullptr : level;
  };
  if (!style_->Default() && base_->Default()) {
    Ref<_PPT_STYLE_LEVEL> level = copy(base_->Default(), -1);
    if (*err) return;
    style_->SetDefault(level.get());
  }
  for (int i = 0; i < _PPT_STYLE::kMaxLevels; ++i) {
    if (style_->Level(i) || !base_->Level(i)) continue;
    Ref<_PPT_STYLE_LEVEL> level = copy(base_->Level(i), i);
    if (*err) return;
    style_->SetLevel(level.get());
  }
}

// ---- Text bodies

void _P_TextBody_Hcy::Begin(_DRAW_ITEM* shape, bool master, const _PPT_CHAR_STYLE* base, int fontColour,
                            int* err) {
  Close();
  *err = ERR_OK;
  if (!shape) return Fail(err, ERR_BAD_ARGUMENT);
  item_ = Ref<_DRAW_ITEM>(shape);
  master_ = master;
  base_ = Ref<_PPT_CHAR_STYLE>(const_cast<_PPT_CHAR_STYLE*>(base));
  font_colour_ = fontColour;
}

void _P_TextBody_Hcy::Close() {
  item_.reset();
  base_.reset();
  master_ = false;
  font_colour_ = kNoColour;
  has_list_style_ = false;
  if (body_) body_->Close();
  if (styles_) styles_->Close();
  if (paragraph_) paragraph_->Close();
}

const PPT_OeplaceAtom* _P_TextBody_Hcy::Placeholder() const {
  const auto* data = item_ ? static_cast<const _PPT_CLIENT_DATA*>(item_->ClientData()) : nullptr;
  return data ? data->Placeholder() : nullptr;
}

_PPT_STYLE* _P_TextBody_Hcy::Master_Style() const {
  const PPT_OeplaceAtom* atom = Placeholder();
  if (!atom) return viewer_->CurDefaultStyle();
  if (_PPT_DRAW_STYLE* placeholder = viewer_->CurMasterDrawStyle(atom); placeholder && placeholder->Style())
    return placeholder->Style();
  switch (atom->position) {
    case 0:
    case kPlaceholderBody:
    case kPlaceholderSubtitle:
      return viewer_->CurMasterStyle(2);
    case kPlaceholderTitle:
    case kPlaceholderCentredTitle:
      return viewer_->CurMasterStyle(1);
    default:
      return nullptr;
  }
}

_PPT_TxBx* _P_TextBody_Hcy::Box(int* err) {
  auto* box = static_cast<_PPT_TxBx*>(item_->ClientTextbox());
  if (box) return box;
  Ref<_PPT_TxBx> made = _PPT_TxBx::New7(app(), err);
  if (*err) return nullptr;
  item_->SetClientTextbox(made.get());
  return made.get();
}

_XML_Prog_Hcy* _P_TextBody_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!item_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:bodyPr")) {
    if (!body_) body_ = _7_TextPrty_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    _MS_TEXT_STYLE* base = nullptr;
    if (const PPT_OeplaceAtom* atom = Placeholder()) {
      _PPT_DRAW_STYLE* placeholder = viewer_->CurMasterDrawStyle(atom);
      _DRAW_BASE* object = placeholder ? placeholder->Object() : nullptr;
      _TEXT_STYLE* text = _DRAW_ITEM::QueryTxStyle(object);
      if (text && text->Type() == TEXT_STYLE_MS) base = static_cast<_MS_TEXT_STYLE*>(text);
    }
    body_->Begin(tag, err, base);
    return Begin_Child(body_, tag, err);
  }
  if (tag->IsTag("a:lstStyle")) {
    has_list_style_ = true;
    _PPT_STYLE* base = Master_Style();
    const PPT_OeplaceAtom* atom = Placeholder();
    int mode = -1;
    if (!base && atom && atom->position >= kPlaceholderDate && atom->position <= kPlaceholderHeader) {
      base = viewer_->CurDefaultStyle();
      mode = atom->size == 1 || atom->size == 2 ? atom->size : -1;
    }
    if (tag->IsEmptyTag()) {
      _PPT_TxBx* box = Box(err);
      if (box && base) box->SetStyle(base);
      return Start_NoDefinition(tag, err);
    }
    if (!styles_) styles_ = _P_Styles_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    styles_->Begin(base, mode, err);
    return Begin_Child(styles_, tag, err);
  }
  if (tag->IsTag("a:p")) {
    _PPT_TxBx* box = Box(err);
    if (!box) return this;
    if (!has_list_style_) {
      has_list_style_ = true;
      if (_PPT_STYLE* base = Master_Style()) box->SetStyle(base);
    }
    if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
    // The prompt text of layout and master placeholders is not shown on slides.
    const PPT_OeplaceAtom* atom = Placeholder();
    if (master_ && atom && atom->position >= kPlaceholderTitle && atom->position <= kPlaceholderSubtitle)
      return Start_NoDefinition(tag, err);
    if (!paragraph_) paragraph_ = _P_Paras_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_Paras_Hcy*>(paragraph_.get())->Begin(box, base_.get(), font_colour_);
    return Begin_Child(paragraph_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _P_TextBody_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == body_.get()) {
    if (_MS_TEXT_STYLE* style = body_->TextStyle()) item_->SetTextStyle(style);
    body_->Close();
  } else if (child == styles_.get()) {
    Ref<_PPT_STYLE> style = styles_->TakeStyle();
    styles_->Close();
    _PPT_TxBx* box = Box(err);
    if (box && style) box->SetStyle(style.get());
  } else if (child == paragraph_.get()) {
    paragraph_->Close();
  }
}

void _P_TextBody_Hcy::End(int* err) {
  if (!item_) return;
  if (!Box(err)) return;
  if (!item_->TextStyle() || item_->TextStyle()->Type() != TEXT_STYLE_MS) {
    Ref<_MS_TEXT_STYLE> style = _MS_TEXT_STYLE::New(app(), viewer_, err);
    if (*err) return;
    item_->SetTextStyle(style.get());
  }
  auto* style = static_cast<_MS_TEXT_STYLE*>(item_->TextStyle());
  style->text_id = 1;
}

}  // namespace zq
