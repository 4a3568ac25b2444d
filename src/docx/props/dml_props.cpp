/*
 * Reads DrawingML run and paragraph properties into a copy of an inherited Word style record.
 * Begin makes the copy and applies the element's own attributes, then Parse passes child elements
 * to helper handlers that are created on first use and kept. Colour and spacing helpers hold their
 * value until Update_Child copies it into the result, while the tab helper writes straight into
 * the parent's record. Begin has to come first, since without a result the child elements change
 * nothing.
 */
#include "docx/props/dml_props.h"

#include "docx/props/word_names.h"

namespace zq {

using namespace w7;

namespace {

// These travel through the spacing handler as its `which`; Parse uses -1 for an element that is
// none of them.
enum Spacing : int { kLine, kBefore, kAfter };

// Spacings beyond these are damage: 132 lines in thousandths of a percent, 1584 points in
// hundredths.
constexpr int64_t kMaxPercent = 13200000;
// Both limits come to 31680 twips after conversion, 158400 / 5 and 13200 * 240 / 100, which fits a
// signed 16-bit field.
constexpr int64_t kMaxPoints = 158400;

// The kind of stop of "a:tab": "l" (and no "algn") left, "ctr", "r", "dec".
int DrawingTabType(AttrText value) {
  if (value == "ctr") return 1;
  if (value == "r") return 2;
  if (value == "dec") return 3;
  return 0;
}

/// "a:tabLst": replaces every inherited stop.
class _W_Tabs_Hcy final : public _XML_Prog_Hcy {
 public:
  void Begin(_W_PARA_STYLE* target) {
    target_ = target;
    // Clearing here rather than at the first stop means that an empty list also removes the
    // inherited stops.
    if (target_) target_->DelAllTabs();
  }
  // The record belongs to the parent, so the pointer is dropped once the list ends.
  void Close() override { target_ = nullptr; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (target_ && tag->IsTag("a:tab")) {
      const int pos = To16(_XML_W_Value::ToUnit(AttrOf(tag, "pos")));
      // Removing a stop at the same position first lets a repeated one replace the earlier. It
      // also comes before the count test, so a replacement still fits in a full list.
      target_->DeleteTabs(pos, pos, err);
      if (!*err && target_->TabCount() < kMaxTabStops)
        target_->AddTab(pos, static_cast<uint8_t>(DrawingTabType(AttrOf(tag, "algn"))), err);
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  _W_PARA_STYLE* target_ = nullptr;  // the parent's result
};

}  // namespace

// ---- run properties

void _W_TextPrty_Hcy::Begin(const _W_CHAR_STYLE* inherited, const _XML_Element_Tag* tag, int colour,
                            int* err) {
  *err = ERR_OK;
  Close();
  const _W_CHAR_STYLE* from = inherited ? inherited : props_->DefaultCStyle();
  // Work goes on in a clone, so the inherited style keeps its own values.
  result_ = from ? from->CloneRecord(err) : _W_CHAR_STYLE::New(app(), err);
  if (*err) return;
  // Set before any child element is read, so a fill inside the element overrides it.
  if (colour != kWordColorNotSet) result_->cv = colour;
  if (tag) ParseAttributes(tag);
}

void _W_TextPrty_Hcy::ParseAttributes(const _XML_Element_Tag* tag) {
  _W_CHAR_STYLE* r = result_.get();
  if (const AttrText v = AttrOf(tag, "b")) r->fBold = _XML_Value::ToBool(v, 0);
  if (const AttrText v = AttrOf(tag, "i")) r->fItalic = _XML_Value::ToBool(v, 0);
  const int baseline = _XML_Value::ToInt(AttrOf(tag, "baseline"), 0);
  // Only the sign counts: 30000 gives 1 and -25000 gives 2.
  if (baseline) r->iss = baseline > 0 ? 1 : 2;
  // "cap" and "strike" each pick one of their forms, so a form chosen replaces an inherited other
  // form; a value of neither form leaves both as they were.
  if (const AttrText cap = AttrOf(tag, "cap"); cap && (*cap == "all" || *cap == "small" || *cap == "none")) {
    r->fCaps = *cap == "all" ? 1 : 0;
    r->fSmallCaps = *cap == "small" ? 1 : 0;
  }
  // Hundredths of a point become twips: 100 / 5 is 20, one point.
  if (const AttrText v = AttrOf(tag, "spc")) r->dxaSpace = To16(int64_t{_XML_Value::ToInt(v, 0)} / 5);
  if (const AttrText strike = AttrOf(tag, "strike");
      strike && (*strike == "dblStrike" || *strike == "sngStrike" || *strike == "noStrike")) {
    r->fDStrike = *strike == "dblStrike" ? 1 : 0;
    r->fStrike = *strike == "sngStrike" ? 1 : 0;
  }
  // Hundredths of a point become half-points: 1800 / 50 is 36. A missing size, or one below 50,
  // comes to 0 and keeps the inherited size.
  const int size = _XML_Value::ToInt(AttrOf(tag, "sz"), 0) / 50;
  if (size > 0) r->hps = static_cast<int16_t>(Clamp(size, 1, 3276));
  if (const AttrText u = AttrOf(tag, "u")) r->kul = static_cast<int8_t>(_XML_W_Value::ToUnderline(u, 0));
}

_XML_Prog_Hcy* _W_TextPrty_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // Text without a fill has no colour at all.
  if (result_ && tag->IsTag("a:noFill")) {
    result_->cv = -1;
    return Start_NoDefinition(tag, err);
  }
  if (result_ && tag->IsTag("a:solidFill")) {
    if (!colour_) colour_ = _7_Color_Hcy::New(app(), props_->Viewer(), err);
    if (*err) return this;
    // The handler is reused, so it is begun again for every fill; its colour is collected in
    // Update_Child.
    colour_->Begin();
    return Begin_Child(colour_, tag, err);
  }
  // Gradients, outlines and the DrawingML faces are not taken.
  return Start_NoDefinition(tag, err);
}

void _W_TextPrty_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  // A colour of -1 means the fill gave none, and the text keeps the colour it had.
  if (child == colour_.get() && result_ && colour_->Colour() != -1) result_->cv = colour_->Colour();
}

// ---- paragraph properties

_XML_Prog_Hcy* _W_LineSpacing_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // A missing value reads as -1 and fails both range tests, which leaves value_ at the -1 set by
  // Begin.
  const int64_t v = _XML_Value::ToInt(AttrOf(tag, "val"), -1);
  if (tag->IsTag("a:spcPct") && v >= 0 && v <= kMaxPercent) {
    // Thousandths of a percent become whole percent, so 150000 gives 150; a fraction is cut off.
    value_ = static_cast<int>(v / 1000);
    percent_ = true;
  } else if (tag->IsTag("a:spcPts") && v >= 0 && v <= kMaxPoints) {
    // Hundredths of a point become twips, so 1200 gives 240.
    value_ = static_cast<int>(v / 5);
    percent_ = false;
  }
  return Start_NoDefinition(tag, err);
}

void _W_ParaPrty_Hcy::Begin(const _W_PARA_STYLE* inherited, const _XML_Element_Tag* tag, int* err) {
  *err = ERR_OK;
  Close();
  const _W_PARA_STYLE* from = inherited ? inherited : props_->DefaultPStyle();
  result_ = from ? from->CloneRecord(err) : _W_PARA_STYLE::New(app(), err);
  if (!*err && tag) ParseAttributes(tag);
}

void _W_ParaPrty_Hcy::ParseAttributes(const _XML_Element_Tag* tag) {
  _W_PARA_STYLE* r = result_.get();
  const int level = _XML_Value::ToInt(AttrOf(tag, "lvl"), -1);
  // Levels run from 0 to 8, and a higher one is held at 8. A missing or negative level keeps the
  // inherited one.
  if (level >= 0) r->ilvl = static_cast<uint8_t>(Clamp(level, 0, 8));
  if (const AttrText algn = AttrOf(tag, "algn")) r->jc = static_cast<int8_t>(_XML_W_Value::ParaAlign(algn));
  if (const AttrText v = AttrOf(tag, "indent")) {
    r->dxaLeft1 = To16(_XML_W_Value::ToUnit(v));
    // grfIndSet records which indents were stated: 2 for dxaLeft1, 1 for dxaLeft.
    r->grfIndSet |= 2;
  }
  if (const AttrText v = AttrOf(tag, "marL")) {
    r->dxaLeft = To16(_XML_W_Value::ToUnit(v));
    r->grfIndSet |= 1;
  }
}

_XML_Prog_Hcy* _W_ParaPrty_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!result_) return Start_NoDefinition(tag, err);
  const int which = tag->IsTag("a:lnSpc")
                        ? kLine
                        : (tag->IsTag("a:spcBef") ? kBefore : (tag->IsTag("a:spcAft") ? kAfter : -1));
  if (which >= 0) {
    if (!spacing_) spacing_ = _W_LineSpacing_Hcy::New(app(), err);
    if (*err) return this;
    // One handler serves all three elements; this resets it, so a spacing without a valid value
    // can't pick up the previous one's.
    spacing_->Begin(which);
    return Begin_Child(spacing_, tag, err);
  }
  if (tag->IsTag("a:tabLst")) {
    if (!tabs_) tabs_ = Make<_W_Tabs_Hcy>(app(), err);
    if (*err) return this;
    // tabs_ is declared with the base type because its class is local to this source. Only the
    // Make call above fills it, so the cast holds.
    static_cast<_W_Tabs_Hcy*>(tabs_.get())->Begin(result_.get());
    return Begin_Child(tabs_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _W_ParaPrty_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _W_PARA_STYLE* r = result_.get();
  if (child == tabs_.get()) static_cast<_W_Tabs_Hcy*>(tabs_.get())->Close();
  // A negative value means no valid spacing was read, and the inherited one stays.
  if (child != spacing_.get() || !r || spacing_->Value() < 0) return;
  // A percentage is of one line, 240 in the paragraph's units.
  const int value = spacing_->IsPercent() ? spacing_->Value() * 240 / 100 : spacing_->Value();
  switch (spacing_->Which()) {
    case kLine:
      r->dyaLine = To16(value);
      // For example, 150 percent gives 360 with the flag set. A spacing in points has to clear a
      // flag inherited from the style, or its value would still be marked as a multiple.
      r->grfPap = spacing_->IsPercent() ? (r->grfPap | kPapMultLinespace) : (r->grfPap & ~kPapMultLinespace);
      break;
    case kBefore:
      r->dyaBefore = value;
      break;
    // Only kAfter is left here, since Parse begins the handler with no other value.
    default:
      r->dyaAfter = value;
      break;
  }
}

}  // namespace zq
