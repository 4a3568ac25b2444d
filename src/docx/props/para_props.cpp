/*
 * Reads paragraph property elements into a _W_PARA_STYLE that starts as a clone of the inherited
 * one, so a property no element states keeps its inherited value. Parse handles simple elements on
 * the spot and sends lists, borders and tabs to child handlers; list references and borders reach
 * the result in Update_Child, tab stops directly. stated_ records what has been met, which lets
 * SetStyle restore it after copying a style over the result. _W_Para_Style_Hcy extends this for
 * body paragraphs with the character properties of the runs and the paragraph mark.
 */
#include "docx/props/para_props.h"

#include <cstdlib>

#include "docx/props/word_names.h"
#include "word/model/lists.h"

namespace zq {

using namespace w7;

namespace {

enum ParaElement : int {
  kContextual,
  kFrame,
  kIndent,
  kJustify,
  kNumbering,
  kOutline,
  kPageBreak,
  kBorders,
  kStyle,
  kShading,
  kSpacing,
  kTabs,
  kSnapToGrid,
};

ZQ_NAMES(kParaElements, {"contextualSpacing", kContextual}, {"framePr", kFrame}, {"ind", kIndent},
         {"jc", kJustify}, {"numPr", kNumbering}, {"outlineLvl", kOutline}, {"pageBreakBefore", kPageBreak},
         {"pBdr", kBorders}, {"pStyle", kStyle}, {"shd", kShading}, {"spacing", kSpacing}, {"tabs", kTabs},
         {"snapToGrid", kSnapToGrid});

// Indents beyond this many twips are damage; they fall back to a small one.
constexpr int kMaxIndent = 12000;
constexpr int kFallbackIndent = 240;

// Takes 64 bits because callers pass values multiplied by ten or negated, which could overflow an
// int. An indent of 12000 passes unchanged, while 12001 gives 240.
int16_t Indent(int64_t twips) { return twips > kMaxIndent ? kFallbackIndent : To16(twips); }

// An indent attribute, or its form in hundredths of a character (taken as ten twips each).
bool IndentAttr(const _XML_Element_Tag* tag, std::string_view twips, std::string_view chars, int64_t* out) {
  if (const AttrText v = AttrOf(tag, twips)) {
    *out = _XML_Value::ToInt(v, 0);
    return true;
  }
  if (const AttrText v = AttrOf(tag, chars)) {
    *out = int64_t{_XML_Value::ToInt(v, 0)} * 10;
    return true;
  }
  return false;
}

void SetFlag(_W_PARA_STYLE* p, uint32_t flag, bool on) {
  p->grfPap = on ? (p->grfPap | flag) : (p->grfPap & ~flag);
}

// The properties an element has stated so far, one bit each. A style reference written after
// some of them (out of the schema's order) must not take them away: the writing program reads
// the properties as a set, in which the paragraph's own win over its style's.
enum ParaStated : uint32_t {
  kStatedContextual = 1u << 0,
  kStatedFrame = 1u << 1,
  kStatedLeft = 1u << 2,
  kStatedFirst = 1u << 3,
  kStatedRight = 1u << 4,
  kStatedJustify = 1u << 5,
  kStatedList = 1u << 6,
  kStatedOutline = 1u << 7,
  kStatedPageBreak = 1u << 8,
  kStatedBorders = 1u << 9,
  kStatedShading = 1u << 10,
  kStatedBefore = 1u << 11,
  kStatedAfter = 1u << 12,
  kStatedBeforeLines = 1u << 13,
  kStatedAfterLines = 1u << 14,
  kStatedLine = 1u << 15,
  kStatedBeforeAuto = 1u << 16,
  kStatedAfterAuto = 1u << 17,
  kStatedSnap = 1u << 18,
  kStatedTabs = 1u << 19,  // the stops as they stood go over the style's
};

void CopyFlag(WParaFields& to, const WParaFields& from, uint32_t flag) {
  // grfPap packs several flags, so only the named bit is taken over: with `to` 0101, `from` 0010
  // and `flag` 0010, the result is 0111.
  to.grfPap = (to.grfPap & ~flag) | (from.grfPap & flag);
}

/// Copies the named fields, which a property element states together.
template <auto... kFields>
void CopyFields(WParaFields& to, const WParaFields& from) {
  ((to.*kFields = from.*kFields), ...);
}

struct StatedCopy {
  uint32_t bit;
  void (*copy)(WParaFields& to, const WParaFields& from);
};

// Each bit of ParaStated except kStatedTabs needs a row here; a property without one would be lost
// when a style reference follows it. Tab stops are a list to be merged rather than a field to be
// copied, so SetStyle treats them separately.
constexpr StatedCopy kStatedCopies[] = {
    {kStatedContextual,
     [](WParaFields& t, const WParaFields& f) { t.fContextualSpacing = f.fContextualSpacing; }},
    {kStatedFrame,
     CopyFields<&WParaFields::fFrame, &WParaFields::grfPos, &WParaFields::hRule, &WParaFields::dyaHeight,
                &WParaFields::dxaWidth, &WParaFields::pcHorz, &WParaFields::pcVert, &WParaFields::wr,
                &WParaFields::dxaAbs, &WParaFields::dyaAbs>},
    {kStatedLeft, [](WParaFields& t, const WParaFields& f) { t.dxaLeft = f.dxaLeft; }},
    {kStatedFirst, [](WParaFields& t, const WParaFields& f) { t.dxaLeft1 = f.dxaLeft1; }},
    {kStatedRight, [](WParaFields& t, const WParaFields& f) { t.dxaRight = f.dxaRight; }},
    {kStatedJustify, [](WParaFields& t, const WParaFields& f) { t.jc = f.jc; }},
    {kStatedList, CopyFields<&WParaFields::ilvl, &WParaFields::ilfo>},
    {kStatedOutline, [](WParaFields& t, const WParaFields& f) { t.outlineLvl = f.outlineLvl; }},
    {kStatedPageBreak, [](WParaFields& t, const WParaFields& f) { CopyFlag(t, f, kPapPageBreakBefore); }},
    {kStatedBorders, CopyFields<&WParaFields::brcTop, &WParaFields::brcLeft, &WParaFields::brcBottom,
                                &WParaFields::brcRight, &WParaFields::brcBetween, &WParaFields::brcBar>},
    {kStatedShading, [](WParaFields& t, const WParaFields& f) { t.shd = f.shd; }},
    {kStatedBefore, [](WParaFields& t, const WParaFields& f) { t.dyaBefore = f.dyaBefore; }},
    {kStatedAfter, [](WParaFields& t, const WParaFields& f) { t.dyaAfter = f.dyaAfter; }},
    {kStatedBeforeLines, [](WParaFields& t, const WParaFields& f) { t.dylBefore = f.dylBefore; }},
    {kStatedAfterLines, [](WParaFields& t, const WParaFields& f) { t.dylAfter = f.dylAfter; }},
    {kStatedLine,
     [](WParaFields& t, const WParaFields& f) {
       // The value and its flag travel together, because the flag decides whether 360 means one
       // and a half lines or a height in twips.
       t.dyaLine = f.dyaLine;
       CopyFlag(t, f, kPapMultLinespace);
     }},
    {kStatedBeforeAuto, [](WParaFields& t, const WParaFields& f) { CopyFlag(t, f, kPapDyaBeforeAuto); }},
    {kStatedAfterAuto, [](WParaFields& t, const WParaFields& f) { CopyFlag(t, f, kPapDyaAfterAuto); }},
    {kStatedSnap, [](WParaFields& t, const WParaFields& f) { CopyFlag(t, f, kPapUsePgsuSettings); }},
};

}  // namespace

int WordParaAlign(AttrText value) {
  if (value == "start") return 0;
  if (value == "end") return 2;
  return _XML_W_Value::ParaAlign(value);
}

// ---- list reference and tabs

_XML_Prog_Hcy* _7_W_NumberInfo_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = LocalName(tag);
  if (name == "ilvl") level_ = _XML_Value::ToInt(Val(tag), -1);
  if (name == "numId") id_ = _XML_Value::ToInt(Val(tag), -1);
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _7_W_Tabs_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (target_ && LocalName(tag) == "tab") {
    const int pos = To16(Int(tag, "w:pos", 0));
    const int type = _XML_W_Value::ToTabType(Val(tag), -1);
    // A stop at a position replaces the one there; "clear" only removes.
    target_->DeleteTabs(pos, pos, err);
    // The delete above comes first, so replacing a stop works even when the table is full, while a
    // stop at a new position is then dropped. A type of -1 adds nothing.
    if (!*err && type != -1 && target_->TabCount() < kMaxTabStops) {
      const int leader = _XML_W_Value::ToTabLeader(AttrOf(tag, "w:leader"), 0);
      // The type sits in the low three bits and the leader above them: leader 1 with type 2 gives
      // 1 * 8 + 2 = 10.
      target_->AddTab(pos, static_cast<uint8_t>(leader << 3 | (type & 7)), err);
    }
  }
  return Start_NoDefinition(tag, err);
}

// ---- paragraph properties

void _7_W_Para_P_Hcy::Begin(const _W_PARA_STYLE* inherited, int* err) {
  *err = ERR_OK;
  // Close releases the previous result before the new one is cloned, so `inherited` must not be
  // held by this handler alone. The call is virtual, so a derived handler clears its own state
  // here too.
  Close();
  const _W_PARA_STYLE* from = inherited ? inherited : props_->DefaultPStyle();
  result_ = from ? from->CloneRecord(err) : _W_PARA_STYLE::New(app(), err);
}

void _7_W_Para_P_Hcy::Close() {
  result_.reset();
  set_ = 0;
  stated_ = 0;
  // The tab handler points at the result just released, so it has to forget it.
  if (tabs_) tabs_->Close();
}

_XML_Prog_Hcy* _7_W_Para_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _W_PARA_STYLE* r = result_.get();
  const int element = ElementCode(kParaElements, tag);
  if (!r || element < 0) return Start_NoDefinition(tag, err);
  switch (element) {
    case kContextual:
      r->fContextualSpacing = On(tag) ? 1 : 0;
      // set_ is the coarse mask that SetMask gives out, stated_ the finer record that SetStyle
      // needs. They divide the properties differently: the three indents share one bit in set_,
      // and the outline level and grid snapping have none there.
      set_ |= k7ParaContextual;
      stated_ |= kStatedContextual;
      break;
    case kFrame:
      ParseFrame(tag);
      set_ |= k7ParaFrame;
      stated_ |= kStatedFrame;
      break;
    case kIndent:
      ParseIndent(tag);
      set_ |= k7ParaIndent;
      break;
    case kJustify:
      r->jc = static_cast<int8_t>(WordParaAlign(Val(tag)));
      set_ |= k7ParaJustify;
      stated_ |= kStatedJustify;
      break;
    case kNumbering:
      if (!numbering_) numbering_ = _7_W_NumberInfo_P_Hcy::New(app(), err);
      if (*err) return this;
      numbering_->Begin();
      set_ |= k7ParaNumbering;
      stated_ |= kStatedList;
      return Begin_Child(numbering_, tag, err);
    case kOutline: {
      const int level = _XML_Value::ToInt(Val(tag), -1);
      // Levels 0 to 8 are kept; anything else, 9 or a missing value included, is stored as 255.
      r->outlineLvl = level >= 0 && level < kListLevels ? static_cast<uint8_t>(level) : 255;
      stated_ |= kStatedOutline;
      break;
    }
    case kPageBreak:
      SetFlag(r, kPapPageBreakBefore, On(tag));
      set_ |= k7ParaPageBreak;
      stated_ |= kStatedPageBreak;
      break;
    case kBorders:
      if (!borders_) borders_ = _7_W_Border_P_Hcy::New(app(), err);
      if (*err) return this;
      borders_->Begin();
      set_ |= k7ParaBorders;
      stated_ |= kStatedBorders;
      return Begin_Child(borders_, tag, err);
    case kStyle: {
      const AttrText id = Val(tag);
      if (!id) break;
      _7_W_STYLE* style = props_->Style(*id);
      // For a body paragraph this virtual call also sets the run base. The name is written after
      // it, since the style's copy replaces what the result holds. An id that matches no style
      // changes no properties, yet its text is still kept as the name.
      SetStyle(style, err);
      if (*err) return this;
      Ref<_STRING> name(style ? style->IdString() : tag->Attr_Value("w:val", err));
      if (result_) result_->SetStyle(std::move(name));
      break;
    }
    case kShading: {
      Ref<_W_SHD> shd = NewWordShading(app(), tag, err);
      const int index = shd ? props_->AddShd(shd.get(), err) : 0;
      if (*err) return this;
      r->shd = index;
      set_ |= k7ParaShading;
      stated_ |= kStatedShading;
      break;
    }
    case kSpacing:
      ParseSpacing(tag);
      set_ |= k7ParaSpacing;
      break;
    case kTabs:
      if (!tabs_) tabs_ = _7_W_Tabs_P_Hcy::New(app(), err);
      if (*err) return this;
      tabs_->Begin(r);
      set_ |= k7ParaTabs;
      stated_ |= kStatedTabs;
      return Begin_Child(tabs_, tag, err);
    case kSnapToGrid:
      SetFlag(r, kPapUsePgsuSettings, On(tag));
      stated_ |= kStatedSnap;
      break;
    default:
      break;
  }
  return Start_NoDefinition(tag, err);
}

// Sets the present properties aside in a clone, lets the style overwrite the result, then copies
// the stated ones back. If "w:jc" centred is read before a reference to a left-aligned style with
// 200 twips after, the paragraph ends up centred with 200 after. When the reference comes first,
// nothing is stated yet and no clone is made.
void _7_W_Para_P_Hcy::SetStyle(_7_W_STYLE* style, int* err) {
  *err = ERR_OK;
  const _W_PARA_STYLE* from = style && style->Type() == k7StylePara ? style->ParaStyle() : nullptr;
  if (!from || !result_) return;
  Ref<_W_PARA_STYLE> stated = stated_ ? result_->CloneRecord(err) : Ref<_W_PARA_STYLE>();
  if (*err) return;
  result_->CopyPStyle(*from, err);
  if (*err || !stated) return;
  for (const StatedCopy& c : kStatedCopies)
    if (stated_ & c.bit) c.copy(*result_, *stated);
  for (int i = 0; (stated_ & kStatedTabs) && i < stated->TabCount() && !*err; ++i) {
    const int pos = stated->TabPosAt(i);
    result_->DeleteTabs(pos, pos, err);
    if (!*err && result_->TabCount() < kMaxTabStops)
      result_->AddTab(pos, static_cast<uint8_t>(stated->TabTypeAt(i)), err);
  }
}

void _7_W_Para_P_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _W_PARA_STYLE* r = result_.get();
  if (!r) return;
  if (child == numbering_.get()) {
    if (numbering_->Level() != -1) r->ilvl = static_cast<uint8_t>(ClampListLevel(numbering_->Level()));
    if (numbering_->Id() != -1) {
      // The id is forced into the range of the 16-bit field, so 40000 becomes 32767. A stated 0
      // replaces an inherited list, and the numbering reader makes no instance with that id.
      r->ilfo = static_cast<int16_t>(Clamp(numbering_->Id(), 0, INT16_MAX));
      // 255 stands for no level here, so an instance named without one starts at level 0. A level
      // that was inherited is kept.
      if (r->ilvl == 255) r->ilvl = 0;
    }
  } else if (child == borders_.get()) {
    static constexpr BorderSlot<WParaFields> kSlots[] = {
        {&WParaFields::brcTop, k7BrcTop},         {&WParaFields::brcLeft, k7BrcLeft},
        {&WParaFields::brcBottom, k7BrcBottom},   {&WParaFields::brcRight, k7BrcRight},
        {&WParaFields::brcBetween, k7BrcBetween}, {&WParaFields::brcBar, k7BrcBar},
    };
    InternBorders<WParaFields>(*borders_, props_, kSlots, r, err);
    borders_->Close();
  } else if (child == tabs_.get()) {
    tabs_->Close();
  }
}

// Works attribute by attribute, so an element with only "w:right" leaves the other indents
// inherited. "w:left" 720 with "w:hanging" 360 is stored as 720 and -360, which puts the first
// line at 360.
void _7_W_Para_P_Hcy::ParseIndent(const _XML_Element_Tag* tag) {
  _W_PARA_STYLE* r = result_.get();
  int64_t v = 0;
  if (IndentAttr(tag, "w:firstLine", "w:firstLineChars", &v)) {
    r->dxaLeft1 = Indent(v);
    // The value 2 in grfIndSet marks a stated first-line indent and the value 1 a stated left one;
    // the right indent sets neither.
    r->grfIndSet |= 2;
    stated_ |= kStatedFirst;
  }
  if (IndentAttr(tag, "w:hanging", "w:hangingChars", &v)) {
    // A hanging indent is a negative first-line indent in the same field. It is read after
    // "w:firstLine" and so wins when both are given.
    r->dxaLeft1 = Indent(-v);
    r->grfIndSet |= 2;
    stated_ |= kStatedFirst;
  }
  if (IndentAttr(tag, "w:left", "w:leftChars", &v) || IndentAttr(tag, "w:start", "w:startChars", &v)) {
    r->dxaLeft = Indent(v);
    r->grfIndSet |= 1;
    stated_ |= kStatedLeft;
  }
  if (IndentAttr(tag, "w:right", "w:rightChars", &v) || IndentAttr(tag, "w:end", "w:endChars", &v)) {
    r->dxaRight = Indent(v);
    stated_ |= kStatedRight;
  }
}

void _7_W_Para_P_Hcy::ParseSpacing(const _XML_Element_Tag* tag) {
  _W_PARA_STYLE* r = result_.get();
  // Only what the element states changes: "w:after" alone keeps the inherited space before
  // and line spacing.
  if (const AttrText v = AttrOf(tag, "w:afterAutospacing")) {
    SetFlag(r, kPapDyaAfterAuto, _XML_Value::ToBool(v, 0));
    stated_ |= kStatedAfterAuto;
  }
  if (const AttrText v = AttrOf(tag, "w:beforeAutospacing")) {
    SetFlag(r, kPapDyaBeforeAuto, _XML_Value::ToBool(v, 0));
    stated_ |= kStatedBeforeAuto;
  }
  if (const AttrText v = AttrOf(tag, "w:after")) {
    r->dyaAfter = Clamp(_XML_Value::ToInt(v, 0), 0, INT16_MAX);
    stated_ |= kStatedAfter;
  }
  if (const AttrText v = AttrOf(tag, "w:afterLines")) {
    r->dylAfter = _XML_Value::ToInt(v, 0);
    stated_ |= kStatedAfterLines;
  }
  if (const AttrText v = AttrOf(tag, "w:before")) {
    r->dyaBefore = Clamp(_XML_Value::ToInt(v, 0), 0, INT16_MAX);
    stated_ |= kStatedBefore;
  }
  if (const AttrText v = AttrOf(tag, "w:beforeLines")) {
    r->dylBefore = _XML_Value::ToInt(v, 0);
    stated_ |= kStatedBeforeLines;
  }
  const AttrText line_text = AttrOf(tag, "w:line");
  const AttrText rule_text = AttrOf(tag, "w:lineRule");
  if (!line_text && !rule_text) return;
  stated_ |= kStatedLine;
  // A rule without a line value keeps the inherited amount. The sign has to go, because an exact
  // height is stored negative: with -300 inherited, "at least" alone gives 300.
  int line = line_text ? Clamp(_XML_Value::ToInt(line_text, 0), 0, INT16_MAX) : std::abs(r->dyaLine);
  switch (_XML_W_Value::ToRule(rule_text)) {
    case 1:  // at least
      r->dyaLine = static_cast<int16_t>(line);
      SetFlag(r, kPapMultLinespace, false);
      break;
    case 2:  // exact
      // The minus sign is what tells an exact height from a minimum one, as both cases clear the
      // multiple flag.
      r->dyaLine = static_cast<int16_t>(-line);
      SetFlag(r, kPapMultLinespace, false);
      break;
    default:  // a multiple of single spacing (240)
      // A multiple of zero would leave no line height, so it becomes single spacing. A value of
      // 276 means 276 / 240 = 1.15 lines.
      if (line == 0) line = 240;
      r->dyaLine = static_cast<int16_t>(line);
      SetFlag(r, kPapMultLinespace, true);
      break;
  }
}

// A frame is taken as a whole, unlike spacing: a size or offset left out becomes 0 instead of
// keeping the inherited one.
void _7_W_Para_P_Hcy::ParseFrame(const _XML_Element_Tag* tag) {
  _W_PARA_STYLE* r = result_.get();
  r->fFrame = 1;
  r->grfPos |= kPosBySwitch;
  r->hRule = static_cast<int8_t>(_XML_W_Value::ToRule(AttrOf(tag, "w:hRule")));
  r->dyaHeight = Int(tag, "w:h", 0);
  r->dxaWidth = Int(tag, "w:w", 0);
  r->pcHorz = static_cast<uint8_t>(_XML_W_Value::hAnchor(AttrOf(tag, "w:hAnchor")));
  r->pcVert = static_cast<uint8_t>(_XML_W_Value::vAnchor(AttrOf(tag, "w:vAnchor")));
  r->wr = static_cast<int8_t>(_XML_W_Value::TextWrapping(AttrOf(tag, "w:wrap")));
  const AttrText x_align = AttrOf(tag, "w:xAlign");
  const AttrText y_align = AttrOf(tag, "w:yAlign");
  r->dxaAbs = x_align ? _XML_W_Value::xAlign(x_align) : Int(tag, "w:x", 0);
  r->dyaAbs = y_align ? _XML_W_Value::yAlign(y_align) : Int(tag, "w:y", 0);
}

// ---- body paragraphs

void _W_Para_Style_Hcy::BeginPara(int* err) {
  // Has to run first, because it calls the virtual Close, which clears run_base_ and mark_. A run
  // base set before it would be lost, and the mark of the previous paragraph goes the same way.
  _7_W_Para_P_Hcy::Begin(props_->ParaBase(nullptr), err);
  if (*err) return;
  // The indent flags of a body paragraph tell its own indents, which win over its list
  // level's; those of its styles do not.
  Result()->grfIndSet = 0;
  style_ = nullptr;
  run_base_ = Ref<_W_CHAR_STYLE>(props_->RunBase(nullptr));
}

void _W_Para_Style_Hcy::Close() {
  _7_W_Para_P_Hcy::Close();
  style_ = nullptr;
  run_base_.reset();
  mark_.reset();
}

void _W_Para_Style_Hcy::SetStyle(_7_W_STYLE* style, int* err) {
  _7_W_Para_P_Hcy::SetStyle(style, err);
  if (*err || !style) return;
  if (style->Type() == k7StylePara) {
    style_ = style;
    run_base_ = Ref<_W_CHAR_STYLE>(props_->RunBase(style));
  } else if (style->Type() == k7StyleChar && style->CharStyle()) {
    // A character style named here changes only what the runs start from; the base class has left
    // the paragraph properties alone, as the style is not a paragraph style.
    run_base_ = Ref<_W_CHAR_STYLE>(style->CharStyle());
  }
}

_XML_Prog_Hcy* _W_Para_Style_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (LocalName(tag) != "rPr") return _7_W_Para_P_Hcy::Parse(tag, err);
  if (!run_) run_ = _7_W_Char_P_Hcy::New(app(), props_, err);
  if (*err) return this;
  // The mark starts from the run base, which a "w:pStyle" read earlier has already switched to its
  // style's.
  run_->Begin(run_base_.get(), err);
  return Begin_Child(run_, tag, err);
}

void _W_Para_Style_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != run_.get()) return _7_W_Para_P_Hcy::Update_Child(child, err);
  // Takes a reference of its own, so the mark's properties do not depend on the run handler
  // keeping its result.
  mark_ = Ref<_W_CHAR_STYLE>(run_->Result());
}

}  // namespace zq
