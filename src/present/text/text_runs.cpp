/*
 * Turns the DrawingML markup of a paragraph into stored characters, character styles and paragraph
 * styles of a text box. Parsers are nested: the paragraph parser hands properties and runs to
 * child parsers, and when a child finishes, `Update_Child` collects its result and closes it for
 * the next use. Styles flow downwards: the box's style level gives the starting paragraph and
 * character styles, each element copies what it inherits and overwrites just what its markup
 * states. Paragraph properties have to be read before the runs, because they choose the level
 * whose styles the runs start from. `End` must follow the last child, since it lays the paragraph
 * style over everything appended.
 */
#include "present/text/text_runs.h"

#include <algorithm>
#include <string_view>

#include "drawing/style/text_style.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/values/presentation_value.h"
#include "ooxml/values/tag_attr.h"

namespace zq {

namespace {

constexpr int kNoColour = _A_ShapeStyle_Hcy::kNoFontColour;
constexpr uint16_t kLineBreak = 11;
constexpr uint16_t kParagraphEnd = 13;
/// Spacing limits of the format: 132,000 percent and 1584 points.
constexpr uint32_t kMaxSpacingPercent = 13200000;
constexpr uint32_t kMaxSpacingPoints = 158400;
// Flag bits that mark a spacing or bullet size as an absolute measure instead of a percentage. The
// numbers stored beneath them stay far below bit 30 (at most 13,200 for spacing and 400,000 for
// bullet sizes), so number and flags never overlap.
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

// Creates the child parser on first use and hands out the same one afterwards, so state left from
// an earlier element has to be cleared by the child's `Begin` or `Close`. Returns null whenever
// `*err` is set, even if the slot is already filled; callers test the result instead of the error.
template <class H, class V>
Ref<H> Prepare(void* app, V* viewer, Ref<H>* slot, int* err) {
  if (!*slot) *slot = H::New(app, viewer, err);
  return *err ? nullptr : *slot;
}

}  // namespace

Ref<_STRING> PptxLinkTarget(void* app, AttrText action, std::string_view target, int* err) {
  *err = ERR_OK;
  // Jumps within the show (next, previous, first, last slide ...) keep the action for the host to
  // follow; jumps to a slide part name the slide by number.
  if (action && action->starts_with("ppaction://hlinkshowjump?jump=")) return Utf8String(app, action, err);
  if (action && action->starts_with("ppaction://hlinksldjump")) {
    const size_t slash = target.rfind('/');
    const std::string_view name = target.substr(slash == std::string_view::npos ? 0 : slash + 1);
    int number = 0;
    if (name.starts_with("slide")) {
      // Reads digits up to the first other character, here the dot of the extension. The bound is
      // tested before multiplying, so the number ends at 1,000,009 at most and cannot overflow.
      for (char c : name.substr(5)) {
        if (c < '0' || c > '9' || number > 100000) break;
        number = number * 10 + (c - '0');
      }
    }
    // Zero means that no slide number was found in the name; the plain target is then used below.
    if (number > 0) {
      char buffer[48];
      const int n = std::snprintf(buffer, sizeof buffer, "ppaction://hlinksldjump?%d", number);
      return Utf8String(app, std::string_view(buffer, static_cast<size_t>(n)), err);
    }
  }
  return target.empty() ? nullptr : Utf8String(app, target, err);
}

_XML_Prog_Hcy* _P_LineSpacing_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // The unsigned cast turns a negative value into a huge one, which fails both limits, so `value`
  // stays as it was. A missing attribute counts as 0.
  const auto val = static_cast<uint32_t>(_XML_Value::ToInt(AttrOf(tag, "val"), 0));
  if (tag->IsTag("a:spcPct") && val <= kMaxSpacingPercent) value = static_cast<int>(val / 1000);
  // Points arrive in hundredths: 1200, which is 12 points, is stored as 100 with the absolute
  // flag. Percentages above arrive in thousandths, so 150000 is stored as plain 150. The small
  // number under the flags also means that no absolute spacing can equal -1, which the level
  // parser takes for "no value".
  if (tag->IsTag("a:spcPts") && val <= kMaxSpacingPoints)
    value = static_cast<int>((val / 12) | kAbsolute | (line ? kAbsoluteLine : 0));
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _TabList_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (tag->IsTag("a:tab") && style_) {
    // Positions are held within 0 to 0xFFFFFF before they reach the tab list. Stops go straight
    // into the paragraph style given to `Begin`, so the level parser has nothing to collect when
    // this child ends.
    const int position = std::clamp(_XML_P_Value::ToTabUnit(AttrOf(tag, "pos")), 0, 0xFFFFFF);
    style_->tabs.AddTabItem(position, _XML_P_Value::ToTabAlign(AttrOf(tag, "algn"), 0), err);
  }
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _P_Chars_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (tag->IsTag("a:rPr")) {
    Ref<_P_TextPrty_Hcy> props = Prepare(app(), viewer_, &props_, err);
    if (!props) return this;
    // The style held so far is the base, so the run's properties add to the inherited ones instead
    // of replacing them.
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

// Children are told apart by pointer. Results are taken before `Close`, because closing a
// properties parser drops its style.
void _P_Chars_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_.get()) {
    Ref<_PPT_CHAR_STYLE> style = props_->TakeStyle();
    if (style) style_ = style;
    props_->Close();
  } else if (child == t_.get()) {
    Ref<_STRING> piece = t_->NewString(err);
    t_->Close();
    if (*err || !piece) return;
    // A line feed kept in the text breaks the line, as a line-break element does.
    _TEXT_STR* units = piece->Text();
    // The units are changed in place, one for one, so the length of the piece and any positions
    // counted in it stay the same.
    for (int i = 0; i < units->Length(); ++i)
      if (units->GetAt(i) == '\n') units->SetAt(i, kLineBreak);
    if (!text_) {
      text_ = piece;
      return;
    }
    // Pieces of one run are joined.
    Ref<_STRING> joined = _STRING::New(app(), 2, err);
    // The joined text is built in a new string and replaces `text_` only after both appends
    // succeed; a shortage leaves the earlier pieces intact.
    if (!*err) joined->Text()->AddString(text_->Text(), err);
    if (!*err) joined->Text()->AddString(piece->Text(), err);
    if (!*err) text_ = joined;
  }
}

// Overwrites only what the element states. An absent attribute leaves the inherited value, which
// is why most are tested before conversion; alignment gets the same effect by passing the current
// value as the default.
void _P_Level_Hcy::ReadAttributes(_XML_Element_Tag* tag) {
  _PPT_PARA_STYLE* s = para_.get();
  s->alignment = _XML_P_Value::ToTextAlign(AttrOf(tag, "algn"), s->alignment);
  if (const AttrText tab = AttrOf(tag, "defTabSz")) s->default_tab = _XML_P_Value::ToTabUnit(tab);
  if (const AttrText brk = AttrOf(tag, "eaLnBrk")) s->break_flags = _XML_Value::ToBool(brk, 0) ? 1 : 0;
  if (const AttrText v = AttrOf(tag, "indent")) s->indent_x = _XML_P_Value::ToUnit(v);
  if (const AttrText v = AttrOf(tag, "marL")) s->margin_left_x = _XML_P_Value::ToUnit(v);
  if (const AttrText v = AttrOf(tag, "marR")) s->margin_right_x = _XML_P_Value::ToUnit(v);
  if (const AttrText v = AttrOf(tag, "rtl")) s->right_to_left = _XML_Value::ToBool(v, 0) ? 1 : 0;
}

_XML_Prog_Hcy* _P_Level_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _PPT_PARA_STYLE* s = para_.get();
  // Without a paragraph style there is nowhere to store anything, and with bullets switched off
  // all elements named "a:bu..." are passed over, so the inherited bullet settings stay.
  if (!s || (!bullets_ && tag->NameView().starts_with("a:bu"))) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:buAutoNum")) {
    s->has_bullet = 1;
    s->has_numbering = 1;
    // Numbering starts at 1 when `startAt` is absent, and other values are clamped: 0 becomes 1
    // and 40000 becomes 32767.
    s->numbering_start =
        static_cast<uint32_t>(std::clamp(_XML_Value::ToInt(AttrOf(tag, "startAt"), 1), 1, kMaxStartAt));
    s->numbering_scheme = static_cast<uint32_t>(_XML_P_Value::ToAutonumberScheme(AttrOf(tag, "type"), 13));
  } else if (tag->IsTag("a:buChar")) {
    const AttrText ch = AttrOf(tag, "char");
    Ref<_STRING> text = Utf8String(app(), ch, err);
    if (*err) return this;
    // Only the first unit of the attribute is kept as the bullet. With an empty or missing `char`
    // the inherited character stays, but the bullet is still switched on.
    if (text && text->Length() > 0) s->bullet_char = static_cast<uint32_t>(text->GetAt(0));
    s->has_bullet = 1;
  } else if (tag->IsTag("a:buNone")) {
    // Only the switch is cleared; character, font, size and colour remain in the style.
    s->has_bullet = 0;
  } else if (tag->IsTag("a:buFont")) {
    const int font = viewer_->CreateFont(tag, err);
    if (*err) return this;
    // A negative id means no font was made, and the inherited bullet font is kept.
    if (font >= 0) s->bullet_font = font, s->bullet_has_font = 1;
  } else if (tag->IsTag("a:buSzPct")) {
    // Thousandths of a percent become whole percent: 75000 is stored as 75, and a missing value as
    // 100. The result is too small to reach the absolute flag, so layout can tell it from a size
    // in points.
    s->bullet_size = std::clamp(_XML_Value::ToInt(AttrOf(tag, "val"), 100000), 0, 0x3FFFFFFF) / 1000;
    s->bullet_has_size = 1;
  } else if (tag->IsTag("a:buSzPts")) {
    // Hundredths of a point, marked absolute: layout reads them as a font size.
    s->bullet_size = static_cast<int>(
        static_cast<uint32_t>(std::clamp(_XML_Value::ToInt(AttrOf(tag, "val"), 0), 0, 400000)) | kAbsolute);
    s->bullet_has_size = 1;
  } else if (tag->IsTag("a:buClr")) {
    Ref<_7_Color_Hcy> colour = Prepare(app(), viewer_, &colour_, err);
    if (!colour) return this;
    colour->Begin();
    pending_ = "buClr";
    return Begin_Child(colour, tag, err);
  } else if (tag->IsTag("a:buBlip")) {
    // The picture's relationship sits on the `a:blip` inside.
    if (tag->IsEmptyTag()) return this;
    Ref<_P_BlipFinder_Hcy> picture = picture_ ? picture_ : (picture_ = _P_BlipFinder_Hcy::New(app(), err));
    if (*err) return this;
    picture->Begin();
    return Begin_Child(picture, tag, err);
  } else if (tag->IsTag("a:lnSpc") || tag->IsTag("a:spcBef") || tag->IsTag("a:spcAft")) {
    Ref<_P_LineSpacing_Hcy> spacing = Prepare(app(), viewer_, &spacing_, err);
    if (!spacing) return this;
    spacing->Begin(tag);
    // One parser serves all three spacings, so the element's name is remembered here for
    // `Update_Child` to pick the field to set.
    pending_ = tag->IsTag("a:lnSpc") ? "lnSpc" : tag->IsTag("a:spcBef") ? "spcBef" : "spcAft";
    return Begin_Child(spacing, tag, err);
  } else if (tag->IsTag("a:tabLst")) {
    Ref<_TabList_Hcy> tabs = Prepare(app(), viewer_, &tabs_, err);
    if (!tabs) return this;
    tabs->Begin(s);
    return Begin_Child(tabs, tag, err);
  } else if (tag->IsTag("a:defRPr") && level_) {
    // Default run properties are read only when a whole style level is being parsed; a single
    // paragraph has no `level_` to keep them in.
    Ref<_P_TextPrty_Hcy> chars = Prepare(app(), viewer_, &chars_, err);
    if (!chars) return this;
    chars->Begin(level_->chars.get(), tag, kNoColour, err);
    return Begin_Child(chars, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

// Stores a finished child's result in the paragraph style or the level. A child that found nothing
// changes nothing: an id of 0 or less for pictures, -1 for colours and spacings.
void _P_Level_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _PPT_PARA_STYLE* s = para_.get();
  if (child == picture_.get()) {
    // A picture the package lacks leaves the bullet as it was.
    const int id = picture_->embed.empty() ? 0 : viewer_->RelationBlipID(picture_->embed.view(), err);
    picture_->Begin();
    if (*err || id <= 0) return;
    // A picture bullet takes the place of a numbered one, so numbering is switched off along with
    // setting the picture.
    s->has_bullet = 1;
    s->has_numbering = 0;
    s->bullet_picture = id;
  } else if (child == colour_.get()) {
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

// Loads the starting styles for the current level; a level not yet chosen (-1) counts as 0. The
// box's level is combined with `base_` when both exist, and either one serves alone. Both styles
// may end up null when the box has no such level and there is no base.
void _P_Paras_Hcy::GetStyleLevel(int* err) {
  const _PPT_STYLE_LEVEL* level = box_->StyleLevelItem(std::max(level_, 0));
  para_ = level ? level->para : nullptr;
  chars_ = level ? level->chars : nullptr;
  if (base_ && chars_)
    chars_ = chars_->Merge_Create(base_.get(), err);
  else if (base_)
    chars_ = base_;
  // The fallback colour is used only if the combined style states no colour, so it never displaces
  // one that the level or the base gave.
  if (*err || fallback_colour_ == kNoColour || (chars_ && chars_->Has(PPT_CF_COLOUR))) return;
  Ref<_PPT_CHAR_STYLE_7> fallback = _PPT_CHAR_STYLE_7::New(app(), err);
  if (*err) return;
  fallback->colour = ppt_colour::FromOpenXml(fallback_colour_);
  // The presence bit must go with the value, since a field without it counts as not stated, as the
  // `Has` test above shows.
  fallback->presence |= PPT_CF_COLOUR;
  chars_ = chars_ ? chars_->Merge_Create(fallback.get(), err) : Ref<_PPT_CHAR_STYLE>(fallback.get());
}

_XML_Prog_Hcy* _P_Paras_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!box_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:pPr")) {
    // The level is clamped to those a style can hold, so it can be used as an index without
    // further tests.
    level_ = std::clamp(_XML_Value::ToInt(AttrOf(tag, "lvl"), 0), 0, _PPT_STYLE::kMaxLevels - 1);
    GetStyleLevel(err);
    if (*err) return this;
    if (!props_) props_ = _P_Level_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    static_cast<_P_Level_Hcy*>(props_.get())->BeginPara(para_.get(), tag, bullets_, err);
    return Begin_Child(props_, tag, err);
  }
  const bool run = tag->IsTag("a:r"), br = tag->IsTag("a:br"), fld = tag->IsTag("a:fld");
  if (run || br || fld) {
    // A run met before any paragraph properties settles the paragraph on level 0. Later runs find
    // `level_` set and keep the styles already loaded.
    if (level_ < 0) {
      level_ = 0;
      GetStyleLevel(err);
      if (*err) return this;
    }
    Ref<_P_Chars_Hcy> chars = Prepare(app(), viewer_, &run_, err);
    if (!chars) return this;
    chars->Begin(chars_.get(), colour_, tag);
    // Line breaks go through the run parser for their properties, so this flag tells
    // `Update_Child` to store a break character instead of text.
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

// Appends one thing, a field, a text or a single character in that order of preference, then
// styles exactly what was added. The count comes from the box's length before and after: if the
// length goes from 10 to 15, the style covers 5 characters from 10. Nothing appended means no
// style entry.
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
    // The break is tested first because it has no text of its own. An empty run matches none of
    // the cases and leaves no trace in the box.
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
    // When the mark's own properties yield no style, it takes the paragraph's starting character
    // style.
    Add(nullptr, kParagraphEnd, 0, style ? style.get() : chars_.get(), err);
  }
}

// Closes the paragraph. If the box is still as long as at `first_`, nothing was stored and a
// paragraph mark is added, so that there is a character to carry the style. The paragraph style
// then covers everything from `first_` to the end, the mark included.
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

// ---- Character properties

void _P_TextPrty_Hcy::Begin(const _PPT_CHAR_STYLE* base, _XML_Element_Tag* tag, int colour, int* err) {
  // The parser is reused from run to run, so the state of the previous one goes first. After that
  // the order sets precedence: inherited style, then the given colour, then the attributes; child
  // elements parsed later can still replace the colour.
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
  inside_ = Inside::kTop;
  underline_colour_ = false;
  if (colour_) colour_->Close();
  if (gradient_) gradient_->Close();
}

// Takes over while inside an underline fill or an effect list, whose children mean something else
// than at the top. With the container at depth 7, start tags at depth 8 are parsed, deeper items
// are skipped, and the end tag at depth 7 returns to normal parsing. An item above depth 7 means
// that the container never ended, which is reported as corrupt.
_XML_Prog_Hcy* _P_TextPrty_Hcy::Progress(_XML_Element* item, int* err) {
  if (inside_ == Inside::kTop) return _XML_Prog_Hcy::Progress(item, err);
  *err = ERR_OK;
  if (item->Depth() < inside_depth_) return Fail(err, ERR_CORRUPT, this);
  _XML_Element_Tag* tag = AsTag(item);
  if (!tag || item->Depth() > inside_depth_ + 1) return this;
  if (tag->IsEndTag()) {
    if (tag->Depth() == inside_depth_) inside_ = Inside::kTop;
    return this;
  }
  return ParseInside(tag, err);
}

_XML_Prog_Hcy* _P_TextPrty_Hcy::ParseInside(_XML_Element_Tag* tag, int* err) {
  // Inside an underline fill only a solid colour is read. Effects are reduced to style bits: an
  // outer shadow sets the shadow bit, an inner one emboss, and their own settings are not read.
  if (inside_ == Inside::kUnderlineFill) {
    if (tag->IsTag("a:solidFill")) return ReadColour(tag, true, err);
  } else if (tag->IsTag("a:outerShdw")) {
    style_->style_bits |= PPT_SHADOW;
    style_->presence |= PPT_CF_STYLE;
  } else if (tag->IsTag("a:innerShdw")) {
    style_->style_bits |= PPT_EMBOSS;
    style_->presence |= PPT_CF_STYLE;
  }
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _P_TextPrty_Hcy::ReadColour(_XML_Element_Tag* tag, bool underline, int* err) {
  Ref<_7_Color_Hcy> colour = Prepare(app(), viewer_, &colour_, err);
  if (!colour) return this;
  colour->Begin();
  // The same colour parser serves text and underline, so the target has to be remembered until
  // `Update_Child` receives the colour.
  underline_colour_ = underline;
  return Begin_Child(colour, tag, err);
}

void _P_TextPrty_Hcy::ReadAttributes(_XML_Element_Tag* tag) {
  _PPT_CHAR_STYLE_7* s = style_.get();
  // An absent attribute leaves both bits alone. An explicit false clears the style bit but still
  // sets presence, so b="0" states "not bold" instead of leaving the matter to inheritance.
  auto flag = [&](const char* name, uint32_t bit, uint32_t presence) {
    const AttrText v = AttrOf(tag, name);
    if (!v) return;
    s->style_bits = _XML_Value::ToBool(v, 0) ? s->style_bits | bit : s->style_bits & ~bit;
    s->presence |= presence;
  };
  if (const AttrText v = AttrOf(tag, "lang"))
    s->language = _XML_P_Value::ToLang(v), s->presence |= PPT_CF_LANGUAGE;
  flag("b", PPT_BOLD, PPT_CF_BOLD);
  // Thousandths of a percent become whole percent: 30000 is stored as 30 and -25000 as -25.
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
  // Sizes stay in hundredths of a point, so 1800 is 18 points; the clamp keeps them between 1 and
  // 4000 points.
  if (const AttrText v = AttrOf(tag, "sz"))
    s->size = std::clamp(_XML_Value::ToInt(v, 1800), 100, 400000), s->presence |= PPT_CF_SIZE;
  if (const AttrText v = AttrOf(tag, "u")) {
    s->underline_kind = static_cast<uint8_t>(_XML_P_Value::ToUnderlineType(v, 1));
    // The simple underline bit follows the kind, and both presence bits are set, so that an
    // explicit "none" also removes an inherited underline.
    s->style_bits = s->underline_kind ? s->style_bits | PPT_UNDERLINE : s->style_bits & ~PPT_UNDERLINE;
    s->presence |= PPT_CF_UNDERLINE_KIND | PPT_CF_UNDERLINE;
  }
}

_XML_Prog_Hcy* _P_TextPrty_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!style_) return Start_NoDefinition(tag, err);
  _PPT_CHAR_STYLE_7* s = style_.get();
  if (tag->IsTag("a:latin") || tag->IsTag("a:ea") || tag->IsTag("a:cs") || tag->IsTag("a:sym")) {
    const int font = viewer_->CreateFont(tag, err);
    // If no font could be made, the inherited one stays, as the presence bit is not set either.
    if (*err || font < 0) return Start_NoDefinition(tag, err);
    if (tag->IsTag("a:latin")) s->ansi_font = font, s->presence |= PPT_CF_ANSI_FONT;
    if (tag->IsTag("a:ea")) s->ea_font = font, s->presence |= PPT_CF_EA_FONT;
    if (tag->IsTag("a:cs")) s->font = font, s->presence |= PPT_CF_FONT;
    if (tag->IsTag("a:sym")) s->symbol_font = font, s->presence |= PPT_CF_SYMBOL_FONT;
    return Start_NoDefinition(tag, err);
  } else if (tag->IsTag("a:noFill")) {
    // No fill is recorded as a stated colour with the unset value. The presence bit makes it
    // override the inherited colour, which a missing fill element would not do.
    s->colour = ppt_colour::kUnset;
    s->presence |= PPT_CF_COLOUR;
    return Start_NoDefinition(tag, err);
  } else if (tag->IsTag("a:hlinkClick")) {
    Hyperlink(tag, err);
    return Start_NoDefinition(tag, err);
  } else if ((tag->IsTag("a:uFill") || tag->IsTag("a:effectLst")) && !tag->IsEmptyTag()) {
    // From here `Progress` handles the items until the end tag at this depth. Empty elements are
    // kept out above, as they have no end tag to switch back on.
    inside_ = tag->IsTag("a:uFill") ? Inside::kUnderlineFill : Inside::kEffects;
    inside_depth_ = tag->Depth();
    return this;
  } else if (tag->IsTag("a:gradFill") && !tag->IsEmptyTag()) {
    Ref<_7_GradFill_Hcy> gradient = Prepare(app(), viewer_, &gradient_, err);
    if (!gradient) return this;
    gradient->Begin(tag, err);
    return Begin_Child(gradient, tag, err);
  } else if (tag->IsTag("a:solidFill")) {
    return ReadColour(tag, false, err);
  }
  return Start_NoDefinition(tag, err);
}

void _P_TextPrty_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (!style_) return;
  if (child == gradient_.get()) {
    // A gradient of fewer than two stops is no gradient: the text keeps its colour.
    _SHADE_FILL_STYLE* shade = gradient_->Shade();
    if (shade && shade->StopCount() >= 2) style_->SetGradientFill(shade);
    gradient_->Close();
    return;
  }
  if (child != colour_.get()) return;
  // The colour is read before `Close` and the parser is released even when no colour was found; -1
  // then leaves the style untouched.
  const int c = colour_->Colour();
  colour_->Close();
  if (c == -1) return;
  if (underline_colour_) {
    style_->underline_colour = ppt_colour::FromOpenXml(c);
    style_->presence |= PPT_CF_UNDERLINE_COLOUR;
  } else {
    style_->colour = ppt_colour::FromOpenXml(c);
    style_->presence |= PPT_CF_COLOUR;
  }
}

// Gives the style a hyperlink, reusing the one the viewer already holds for the same relationship,
// so that runs split from one link share one object. The relationship may be null for links that
// are only an action; their target is then empty and the text comes from the action alone.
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
    Ref<_STRING> target_text =
        PptxLinkTarget(app(), action, rship ? rship->Target() : std::string_view(), err);
    if (*err) return;
    if (target_text) made->Set_Target(target_text.get(), 0);
    made->Set_Action(action_text.get());
    // The new link is registered before the style refers to it; if that fails, the run keeps its
    // text and has no new link.
    viewer_->AddHyperlink(rship, made.get(), err);
    if (*err) return;
    link = made.get();
  }
  style_->Set_Hyperlink(link);
}

}  // namespace zq
