/*
 * Fills a character style record from a run-properties element, starting from a copy of the
 * inherited record and changing what the tags state. On/off properties go through one table and
 * the rest through a switch, and what is read is marked in two masks: the record's own `grfSet`
 * and the handler's `set_`. The masks let one record be laid over another, which is how a
 * referenced style reaches the run. The second handler interprets nothing: it stores copies of the
 * tags, which can later be fed through a handler as if they were being parsed.
 */
#include "docx/props/run_props.h"

#include "docx/props/borders.h"
#include "docx/props/word_names.h"

namespace zq {

using namespace w7;

namespace {

// Codes that the name table gives and `Parse` switches on. They must stay at 0 or above, because a
// negative code means an unknown element.
enum RunElement : int {
  kBold,
  kItalic,
  kBorder,
  kCaps,
  kColour,
  kDeleted,
  kDStrike,
  kAsianLayout,
  kEmphasis,
  kEmboss,
  kHighlight,
  kImprint,
  kKern,
  kOutline,
  kPosition,
  kFonts,
  kRunStyle,
  kShadow,
  kShading,
  kSmallCaps,
  kSpacing,
  kStrike,
  kSize,
  kUnderline,
  kVanish,
  kVertAlign,
  kScale,
};

// "w:bCs", "w:iCs" and "w:szCs" are the complex-script forms: Word draws every other script with
// "w:b", "w:i" and "w:sz", and the engine does not tell scripts apart, so they are passed over with
// the unknown elements. Taken for all text, a run that states only a complex-script size or a
// "w:bCs" turning bold over would show smaller, or bold, where Word shows it plain.
ZQ_NAMES(kRunElements, {"b", kBold}, {"i", kItalic}, {"bdr", kBorder}, {"caps", kCaps}, {"color", kColour},
         {"del", kDeleted}, {"dstrike", kDStrike}, {"eastAsianLayout", kAsianLayout}, {"em", kEmphasis},
         {"emboss", kEmboss}, {"highlight", kHighlight}, {"imprint", kImprint}, {"kern", kKern},
         {"outline", kOutline}, {"position", kPosition}, {"rFonts", kFonts}, {"rStyle", kRunStyle},
         {"shadow", kShadow}, {"shd", kShading}, {"smallCaps", kSmallCaps}, {"spacing", kSpacing},
         {"strike", kStrike}, {"sz", kSize}, {"u", kUnderline}, {"vanish", kVanish},
         {"vertAlign", kVertAlign}, {"w", kScale});

// The switches: element, field, mask bit.
struct Switch {
  int element;
  // A pointer to member, so the same table drives both reading a tag and copying one record onto
  // another.
  int8_t WCharFields::*field;
  uint32_t bit;
};
// An entry here is enough for an on/off property to be parsed and to be applied from a style; its
// element needs no case in the switch of `Parse`.
constexpr Switch kSwitches[] = {
    {kBold, &WCharFields::fBold, kSetBold},
    {kItalic, &WCharFields::fItalic, kSetItalic},
    {kCaps, &WCharFields::fCaps, kSetCaps},
    {kDStrike, &WCharFields::fDStrike, kSetDStrike},
    {kEmboss, &WCharFields::fEmboss, kSetEmboss},
    {kImprint, &WCharFields::fImprint, kSetImprint},
    {kOutline, &WCharFields::fOutline, kSetOutline},
    {kShadow, &WCharFields::fShadow, kSetShadow},
    {kSmallCaps, &WCharFields::fSmallCaps, kSetSmallCaps},
    {kStrike, &WCharFields::fStrike, kSetStrike},
    {kVanish, &WCharFields::fVanish, kSetVanish},
};

// Highlight codes of the value converter to the palette indexes of Word's binary format, which
// the engine draws both formats with.
constexpr int8_t kHighlightIco[] = {0, 1, 6, 7, 4, 5, 2, 3, 8, 13, 14, 11, 12, 9, 10, 15, 16};

// The largest font size Word takes, in half-points.
constexpr int kMaxHalfPoints = 3276;

}  // namespace

// Values that `s` does not state are left alone in `t`. Borders and shading are copied as plain
// indexes, so both records must refer to the same tables of the document's properties.
void ApplyCharStyle(_W_CHAR_STYLE* t, const _W_CHAR_STYLE& s) {
  const uint32_t set = s.grfSet;
  for (const Switch& sw : kSwitches)
    if (set & sw.bit) t->*sw.field = s.*sw.field;
  if (set & kSetRMarkDel) t->fRMarkDel = s.fRMarkDel;
  if (set & kSetKcd) t->kcd = s.kcd;
  if (set & kSetIss) t->iss = s.iss;
  // Flag and colour share one bit and travel together. A style that turns highlighting off holds 0
  // in both, and copying the pair clears an inherited highlight.
  if (set & kSetHighlight) {
    t->fHighlight = s.fHighlight;
    t->icoHighlight = s.icoHighlight;
  }
  if (set & kSetSpace) t->dxaSpace = s.dxaSpace;
  if (set & kSetHps) t->hps = s.hps;
  if (set & kSetPos) t->hpsPos = s.hpsPos;
  if (set & kSetKern) t->hpsKern = s.hpsKern;
  if (set & kSetCharScale) t->wCharScale = s.wCharScale;
  if (set & kSetBrc) t->brc = s.brc;
  if (set & kSetShd) t->shd = s.shd;
  if (set & kSetCv) {
    t->cv = s.cv;
    t->ico = s.ico;
  }
  if (set & kSetUnderline) {
    t->kul = s.kul;
    t->cvUl = s.cvUl;
  }
  if (set & kSetUfel) t->ufel = s.ufel;
  // One bit stands for three names, so a style that states just one of them also brings the other
  // two as its record holds them.
  if (set & kSetFontNames) {
    t->SetAsciiFontName(Ref<_STRING>(s.AsciiFontName()));
    t->SetEastAsiaFontName(Ref<_STRING>(s.EastAsiaFontName()));
    t->SetHAnsiFontName(Ref<_STRING>(s.HAnsiFontName()));
  }
  t->grfSet |= set;
}

// The first tag enters the handler; after that the handler returned by one call receives the next
// tag, so nested elements reach their child handlers as in a live parse. A null handler or an
// error ends the replay.
void ReplayTags(_XML_Prog_Hcy* handler, std::span<const Ref<_XML_Element_Tag>> tags, int* err) {
  *err = ERR_OK;
  if (!handler || tags.empty()) return;
  _XML_Prog_Hcy* current = handler->Enter(nullptr, tags[0].get(), err);
  for (size_t i = 1; i < tags.size() && current && !*err; ++i)
    current = current->Progress(tags[i].get(), err);
}

// ---- run properties

void _7_W_Char_P_Hcy::Begin(_W_CHAR_STYLE* inherited, int* err) {
  *err = ERR_OK;
  // This resets `set_`, which must not carry bits from the previous element. It also drops the old
  // result before the copy is made, so `inherited` must not be a record that this handler alone
  // keeps alive.
  Close();
  const _W_CHAR_STYLE* from = inherited ? inherited : props_->DefaultCStyle();
  // Working on a clone keeps the changes of this run out of the inherited record, which other runs
  // may share.
  result_ = from ? from->CloneRecord(err) : _W_CHAR_STYLE::New(app(), err);
}

// Without a result `Parse` lets tags pass unread until `Begin` is called again.
void _7_W_Char_P_Hcy::Close() {
  result_.reset();
  set_ = 0;
}

// Stores the value of one property tag, then raises its bit in both masks. Cases that leave `bit`
// at 0 do their own marking: a style reference brings a whole mask, and borders and shading are
// marked only once they are stored.
_XML_Prog_Hcy* _7_W_Char_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const int element = ElementCode(kRunElements, tag);
  _W_CHAR_STYLE* r = result_.get();
  if (element < 0 || !r) return Start_NoDefinition(tag, err);
  uint32_t bit = 0;
  for (const Switch& sw : kSwitches) {
    if (sw.element == element) {
      // An explicit "off" writes 0 and still raises the bit, which is what lets a run cancel bold
      // that it inherited.
      r->*sw.field = On(tag) ? 1 : 0;
      bit = sw.bit;
    }
  }
  switch (element) {
    case kBorder:
    case kShading:
      ParseBorderOrShading(tag, element == kBorder, err);
      break;
    case kColour:
      r->cv = WordColor(Val(tag), r->cv);
      // The palette index goes with the colour; left in place, an inherited index would outlast a
      // colour that is no longer set.
      if (r->cv == kWordColorNotSet) r->ico = 0;
      bit = kSetCv;
      break;
    case kDeleted:
      // A deletion is a revision record: one without its id and author deletes nothing.
      if (tag->AttrCount() > 0) r->fRMarkDel = 1;
      bit = kSetRMarkDel;
      break;
    case kAsianLayout:
      ParseAsianLayout(tag);
      bit = kSetUfel;
      break;
    case kEmphasis:
      r->kcd = static_cast<int8_t>(_XML_W_Value::ToEmphasis(Val(tag), 1));
      bit = kSetKcd;
      break;
    case kHighlight: {
      // The code indexes the table, so it is checked first: code 7 gives palette index 3, while 17
      // lies past the 17 entries and counts as unknown. An unknown code or 0 clears the highlight
      // rather than keeping the inherited one.
      const int code = _XML_W_Value::ToHighlight(Val(tag), -1);
      const bool known = code > 0 && code < static_cast<int>(sizeof(kHighlightIco));
      r->fHighlight = known ? 1 : 0;
      r->icoHighlight = known ? kHighlightIco[code] : 0;
      bit = kSetHighlight;
      break;
    }
    case kKern:
      r->hpsKern = To16(_XML_Value::ToInt(Val(tag), 0));
      bit = kSetKern;
      break;
    case kPosition:
      r->hpsPos = To16(_XML_Value::ToInt(Val(tag), 0));
      bit = kSetPos;
      break;
    case kFonts:
      ParseFonts(tag, err);
      bit = kSetFontNames;
      break;
    case kRunStyle:
      ParseStyle(tag, err);
      break;
    case kSpacing:
      r->dxaSpace = To16(_XML_Value::ToInt(Val(tag), 0));
      bit = kSetSpace;
      break;
    case kSize: {
      // Half-points: 24 is 12 points. A size of 0 or less leaves the inherited size, and 4000 is
      // cut to 3276.
      const int size = _XML_Value::ToInt(Val(tag), -1);
      if (size > 0) r->hps = static_cast<int16_t>(Clamp(size, 1, kMaxHalfPoints));
      bit = kSetHps;
      break;
    }
    case kUnderline:
      r->kul = static_cast<int8_t>(_XML_W_Value::ToUnderline(Val(tag), 0));
      r->cvUl = WordColor(AttrOf(tag, "w:color"), r->cvUl);
      bit = kSetUnderline;
      break;
    case kVertAlign:
      r->iss = static_cast<int8_t>(_XML_W_Value::ToVerticalAlign(Val(tag), 0));
      bit = kSetIss;
      break;
    case kScale:
      r->wCharScale = To16(Clamp(_XML_Value::ToInt(Val(tag), 0), 0, 600));
      bit = kSetCharScale;
      break;
    default:
      break;
  }
  // `set_` holds what this element brought, while `grfSet` also keeps the bits that came with the
  // inherited copy.
  set_ |= bit;
  r->grfSet |= bit;
  return Start_NoDefinition(tag, err);
}

// The record holds an index into the tables of `props_`, not the border or shading itself. On an
// error the method returns before the field and the masks change, so the inherited index stays in
// force.
void _7_W_Char_P_Hcy::ParseBorderOrShading(const _XML_Element_Tag* tag, bool border, int* err) {
  _W_CHAR_STYLE* r = result_.get();
  if (border) {
    Ref<_W_BRC> brc = NewWordBorder(app(), tag, err);
    const int index = brc ? props_->AddBrc(brc.get(), err) : 0;
    if (*err) return;
    r->brc = index;
  } else {
    Ref<_W_SHD> shd = NewWordShading(app(), tag, err);
    const int index = shd ? props_->AddShd(shd.get(), err) : 0;
    if (*err) return;
    r->shd = index;
  }
  const uint32_t bit = border ? kSetBrc : kSetShd;
  set_ |= bit;
  r->grfSet |= bit;
}

void _7_W_Char_P_Hcy::ParseAsianLayout(const _XML_Element_Tag* tag) {
  const AttrText combine = AttrOf(tag, "w:combine");
  const AttrText vert = AttrOf(tag, "w:vert");
  // Combining wins over vertical text when both are on. With "w:combine" present but off, "w:vert"
  // is still looked at, and with neither attribute the inherited value stays.
  if (combine && _XML_Value::ToBool(combine, 1)) {
    const int bracket = _XML_W_Value::ToBracket(AttrOf(tag, "w:combineBrackets"), 0) & 7;
    // The bracket code sits above the low byte: code 3 gives 2 | 0x300, which is 0x302.
    result_->ufel = 2 | bracket << 8;
  } else if (vert && _XML_Value::ToBool(vert, 1)) {
    const AttrText compress = AttrOf(tag, "w:vertCompress");
    result_->ufel = compress && _XML_Value::ToBool(compress, 1) ? 0x1001 : 1;
  } else if (combine || vert) {
    result_->ufel = 0;  // switched off here
  }
}

// The three slots are independent: a slot with neither a name nor a theme font keeps the inherited
// face. An error stops the loop with the earlier slots already set.
void _7_W_Char_P_Hcy::ParseFonts(const _XML_Element_Tag* tag, int* err) {
  struct Slot {
    std::string_view name, theme;
    void (_W_CHAR_STYLE::*set)(Ref<_STRING>);
  };
  static constexpr Slot kSlots[] = {
      {"w:ascii", "w:asciiTheme", &_W_CHAR_STYLE::SetAsciiFontName},
      {"w:eastAsia", "w:eastAsiaTheme", &_W_CHAR_STYLE::SetEastAsiaFontName},
      {"w:hAnsi", "w:hAnsiTheme", &_W_CHAR_STYLE::SetHAnsiFontName},
  };
  _XML_Element_Tag* t = const_cast<_XML_Element_Tag*>(tag);
  for (const Slot& slot : kSlots) {
    // A name stated wins over the theme's; an empty one is no name.
    Ref<_STRING> face;
    if (t->HasAttr(slot.name)) {
      face = Ref<_STRING>(t->Attr_Value(slot.name, err));
      if (*err) return;
      if (face && face->Length() == 0) face.reset();
    }
    if (!face)
      if (const AttrText theme = AttrOf(tag, slot.theme)) face = Ref<_STRING>(props_->ThemeFont(*theme));
    if (face) (result_.get()->*slot.set)(std::move(face));
  }
}

// The style is laid over the result at the moment its tag is read. Properties read before it are
// overwritten where the style states them, and those read after it win, so the reference has to
// stand ahead of the run's direct properties.
void _7_W_Char_P_Hcy::ParseStyle(const _XML_Element_Tag* tag, int* err) {
  const AttrText id = Val(tag);
  if (!id) return;
  _7_W_STYLE* style = props_->Style(*id);
  result_->SetStyle(Ref<_STRING>(style ? style->IdString() : nullptr));
  // An id that matches no style is kept as written, though it brings no properties.
  if (!style && !id->empty()) {
    Ref<_STRING> name = Ref<_STRING>(const_cast<_XML_Element_Tag*>(tag)->Attr_Value("w:val", err));
    if (*err) return;
    result_->SetStyle(std::move(name));
  }
  // A style of another type still leaves its id in the result, but its character properties are
  // not applied.
  const _W_CHAR_STYLE* from =
      style && (style->Type() == k7StylePara || style->Type() == k7StyleChar) ? style->CharStyle() : nullptr;
  if (!from) return;
  ApplyCharStyle(result_.get(), *from);
  // `ApplyCharStyle` marks the bits in the record only; the handler's own mask is updated here so
  // that `SetMask` covers the style too.
  set_ |= from->grfSet;
}

// ---- saved level properties

void _7_W_CStyle_Save_Hcy::Begin(Array<Ref<_XML_Element_Tag>>* target, _XML_Element_Tag* tag, int* err) {
  *err = ERR_OK;
  target_ = target;
  if (!target_) return Fail(err, ERR_BAD_ARGUMENT);
  target_->Clear();
  Save(tag, err);
}

// Relies on `err` being clear on entry, which both callers see to. A failed clone adds nothing to
// the list.
void _7_W_CStyle_Save_Hcy::Save(const _XML_Element_Tag* tag, int* err) {
  Ref<_XML_Element_Tag> copy = tag->Clone(err);
  if (!*err) target_->Add(std::move(copy), err);
}

// Takes the place of the base class's dispatch, so nested tags arrive here as well and no child
// handler is started for them.
_XML_Prog_Hcy* _7_W_CStyle_Save_Hcy::Progress(_XML_Element* item, int* err) {
  *err = ERR_OK;
  // An item above this element's depth means that its end tag never came.
  if (item->Depth() < Depth()) return Fail(err, ERR_CORRUPT, this);
  _XML_Element_Tag* tag = AsTag(item);
  if (!tag) return this;
  if (target_) Save(tag, err);
  if (*err) return this;
  // An end tag of a nested element lies deeper and does not match. The element's own end tag has
  // been saved by now, so the list is complete when the base class takes over.
  if (tag->IsEndTag() && tag->Depth() == Depth()) return _XML_Prog_Hcy::Progress(item, err);
  return this;  // every tag inside is kept, however deep
}

}  // namespace zq
