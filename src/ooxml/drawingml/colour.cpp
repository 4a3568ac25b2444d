/*
 * Turns DrawingML colour elements into a colour and an opacity, with -1 standing for no colour.
 * Parse reads the base colour through ReadColour, a child handler passes the transform elements
 * back to Transform, and ColourDone follows when the element is complete. Transforms act at once
 * on a known colour, but are recorded in pending_ for a scheme colour that is still an index. The
 * solid fill and duotone handlers build on this to make a fill style and a pair of colours.
 */
#include "ooxml/drawingml/colour.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/style/fill_style.h"
#include "ooxml/drawingml/dml_names.h"
#include "ooxml/values/number_text.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

// Full opacity. The file counts 100000 as the whole, hence the factor 0.65536 in Transform.
constexpr int kOpaque = 0x10000;

// The kind tells which value changes nothing: 100000 for a modulation, 0 for an offset. A plain
// transform has no such value.
enum TransKind { kPlain, kModulation, kOffset };
struct TransName {
  std::string_view name;
  int code;
  TransKind kind;
};
constexpr TransName kTransforms[] = {
    {"a:comp", COLOR_TRANS_COMP, kPlain},
    {"a:inv", COLOR_TRANS_INV, kPlain},
    {"a:gray", COLOR_TRANS_GRAY, kPlain},
    {"a:blue", COLOR_TRANS_BLUE, kPlain},
    {"a:blueMod", COLOR_TRANS_BLUE_MOD, kModulation},
    {"a:blueOff", COLOR_TRANS_BLUE_OFF, kOffset},
    {"a:green", COLOR_TRANS_GREEN, kPlain},
    {"a:greenMod", COLOR_TRANS_GREEN_MOD, kModulation},
    {"a:greenOff", COLOR_TRANS_GREEN_OFF, kOffset},
    {"a:red", COLOR_TRANS_RED, kPlain},
    {"a:redMod", COLOR_TRANS_RED_MOD, kModulation},
    {"a:redOff", COLOR_TRANS_RED_OFF, kOffset},
    {"a:hue", COLOR_TRANS_HUE, kPlain},
    {"a:hueMod", COLOR_TRANS_HUE_MOD, kModulation},
    {"a:hueOff", COLOR_TRANS_HUE_OFF, kOffset},
    {"a:lum", COLOR_TRANS_LUM, kPlain},
    {"a:lumMod", COLOR_TRANS_LUM_MOD, kModulation},
    {"a:lumOff", COLOR_TRANS_LUM_OFF, kOffset},
    {"a:sat", COLOR_TRANS_SAT, kPlain},
    {"a:satMod", COLOR_TRANS_SAT_MOD, kModulation},
    {"a:satOff", COLOR_TRANS_SAT_OFF, kOffset},
    {"a:tint", COLOR_TRANS_TINT, kPlain},
    {"a:shade", COLOR_TRANS_SHADE, kPlain},
};
// Transforms that need no value.
bool IsUnary(int code) {
  return code == COLOR_TRANS_COMP || code == COLOR_TRANS_INV || code == COLOR_TRANS_GRAY;
}

int ClampOpacity(int64_t alpha) { return static_cast<int>(std::clamp<int64_t>(alpha, 0, kOpaque)); }

int ScRgbChannel(const _XML_Element_Tag* tag, std::string_view name) {
  // The product is formed in 64 bits so that a large attribute cannot overflow it. 50000 gives
  // 12750000 / 100000 = 127, and a missing attribute gives 0.
  return static_cast<int>(int64_t{_XML_Value::ToInt(AttrOf(tag, name), 0)} * 255 / 100000) & 0xFF;
}

}  // namespace

_XML_Prog_Hcy* _7_ColorTrans_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (owner_) owner_->Transform(tag, err);
  return Start_NoDefinition(tag, err);
}

void _7_Color_Hcy::Close() {
  colour_ = -1;
  alpha_ = kOpaque;
  deferred_ = false;
  pending_.reset();
}

// Clears the current colour only. Close is virtual, so calling it between the two colours of a
// duotone would empty the duotone's slots as well.
void _7_Color_Hcy::ResetColour() {
  colour_ = -1;
  alpha_ = kOpaque;
  deferred_ = false;
  pending_.reset();
}

_XML_Prog_Hcy* _7_Color_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!ReadColour(tag, err)) return Start_NoDefinition(tag, err);
  if (*err) return this;
  // An empty element has no transforms, so its colour is complete here; otherwise Update_Child
  // reports it after the children.
  if (tag->IsEmptyTag()) {
    ColourDone(err);
    return this;
  }
  if (!trans_) trans_ = Make<_7_ColorTrans_Hcy>(app(), err);
  if (*err) return this;
  trans_->Begin(this);
  return Begin_Child(trans_, tag, err);
}

void _7_Color_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == trans_.get()) ColourDone(err);
}

// Answers whether the element is a colour, not whether its value could be read: an srgbClr without
// "val" gives true and leaves colour_ as it was.
bool _7_Color_Hcy::ReadColour(_XML_Element_Tag* tag, int* err) {
  using namespace _A_CStr;
  if (tag->IsTag(c_a_srgbClr)) {
    if (const AttrText val = AttrOf(tag, "val")) colour_ = _XML_Value::ToColor(val, -1);
  } else if (tag->IsTag(c_a_scrgbClr)) {
    colour_ = RgbColor(ScRgbChannel(tag, "r"), ScRgbChannel(tag, "g"), ScRgbChannel(tag, "b"));
  } else if (tag->IsTag(c_a_hslClr)) {
    const AttrText hue = AttrOf(tag, "hue"), sat = AttrOf(tag, "sat"), lum = AttrOf(tag, "lum");
    // All three attributes are needed. They are scaled to fractions of their full range, so a hue
    // of 10800000 comes to one half.
    if (hue && sat && lum) {
      colour_ = colour_math::FromHslRounded(xml_number::LeadingNumber(*hue) / 21600000,
                                            xml_number::LeadingNumber(*sat) / 100000,
                                            xml_number::LeadingNumber(*lum) / 100000);
    }
  } else if (tag->IsTag(c_a_sysClr)) {
    // Uses the colour saved in the document, not the one the present system would give.
    if (const AttrText last = AttrOf(tag, "lastClr")) colour_ = _XML_Value::ToColor(last, -1);
  } else if (tag->IsTag(c_a_schemeClr)) {
    const int token = _XML_Value::ToSchemeColor(AttrOf(tag, "val"), -1);
    colour_ = token == -1 ? -1 : viewer_ ? viewer_->ThemeColor(token & 0xFFFFFF) : token;
    // An index has no RGB value to calculate with yet, so Transform must record its steps instead
    // of applying them.
    deferred_ = colour_ != -1 && ColorTagOf(colour_) == COLOR_TAG_INDEX;
  } else if (tag->IsTag(c_a_prstClr)) {
    colour_ = _XML_Value::ToPresetColor(AttrOf(tag, "val"), -1);
  } else {
    return false;
  }
  return true;
}

void _7_Color_Hcy::Transform(_XML_Element_Tag* tag, int* err) {
  const AttrText text = AttrOf(tag, "val");
  // A missing attribute also reads as 0, which is why the branches test `text` as well.
  const int val = _XML_Value::ToInt(text, 0);
  // Opacity changes take effect in the order they arrive: alpha replaces the value, while alphaMod
  // scales and alphaOff shifts the one reached so far. From full opacity, an alphaMod of 50000
  // gives about 32768, and an alphaOff of -25000 then gives about 16384.
  if (tag->IsTag(_A_CStr::c_a_alpha)) {
    if (text) alpha_ = Saturate(val * 0.65536);
    return;
  }
  if (tag->IsTag(_A_CStr::c_a_alphaMod)) {
    if (text) alpha_ = ClampOpacity(Saturate<int64_t>(alpha_ / 100000.0 * val));
    return;
  }
  if (tag->IsTag(_A_CStr::c_a_alphaOff)) {
    if (text) alpha_ = ClampOpacity(int64_t{alpha_} + Saturate(val * 0.65536));
    return;
  }
  for (const TransName& t : kTransforms) {
    if (!tag->IsTag(t.name)) continue;
    if (!IsUnary(t.code) && !text) return;
    if ((t.kind == kModulation && val == 100000) || (t.kind == kOffset && val == 0)) return;
    if (deferred_) return Add_Trans(t.code, val, err);
    colour_ = colour_math::Apply(t.code, colour_, val);
    return;
  }
}

void _7_Color_Hcy::Add_Trans(int code, int value, int* err) {
  if (!pending_) {
    // The index must be taken from colour_ before the viewer's token replaces it below. Later
    // transforms join the same pending_ colour, so one colour needs one token however many
    // transforms it has.
    pending_ = _7_Color::New(app(), colour_ & 0xFFFFFF, err);
    if (*err) return;
    const int token = viewer_ ? viewer_->Add_TransColor(pending_.get(), err) : -1;
    if (*err) return;
    if (token == -1) {  // no room for another token: the colour stays untransformed
      pending_.reset();
      deferred_ = false;
      return;
    }
    colour_ = token;
  }
  pending_->AddTrans(code, value, err);
}

void _7_SolidFill_Hcy::Close() {
  _7_Color_Hcy::Close();
  fill_.reset();
}

void _7_SolidFill_Hcy::End(int* err) {
  // A new style is made instead of refilling the old one, so a style still held from an earlier
  // element keeps its values.
  fill_ = _MS_FILL_STYLE::New(app(), err);
  if (*err) return;
  fill_->fill_type = FILL_SOLID;
  fill_->colour = Colour();
  fill_->opacity = Alpha();
  fill_->mask |= FILL_MASK_TYPE | FILL_MASK_COLOR | FILL_MASK_OPACITY;
}

void _7_Duotone_Hcy::Close() {
  _7_Color_Hcy::Close();
  colours[0] = colours[1] = -1;
  alphas[0] = alphas[1] = 0x10000;
}

void _7_Duotone_Hcy::ColourDone(int* err) {
  // Each colour takes the first slot still without one; a third is dropped.
  for (int slot = 0; slot < 2; ++slot) {
    // -1 marks a free slot, so a colour that could not be read leaves its slot to the next one.
    if (colours[slot] != -1) continue;
    colours[slot] = Colour();
    alphas[slot] = Alpha();
    break;
  }
  // Without this the second colour would start with the first one's opacity, and its transforms
  // could join the first one's pending_ colour.
  ResetColour();
}

}  // namespace zq
