/*
 * Turns border and shading attributes into records, and holds the sides of a border group until
 * its reader wants them. Parse maps each child element to a slot of sides_ through kSides and
 * fills the slot from NewWordBorder. Intern later adds a held record to the document's table and
 * returns its index. The slots outlive a group, so Begin has to run before the next one or old
 * sides would show through.
 */
#include "docx/props/borders.h"

#include "docx/props/word_names.h"

namespace zq {

using namespace w7;

int WordColor(AttrText text, int keep) {
  constexpr int kNoColour = -2;  // not a colour value of the converter
  // The default is a value no colour takes, so an absent or unreadable attribute can be told from
  // a real colour.
  const int colour = _XML_Value::ToColor(text, kNoColour);
  if (colour == kNoColour || colour == kColorNone) return keep;
  return colour == kColorAuto ? kWordColorNotSet : colour;
}

Ref<_W_BRC> NewWordBorder(void* app, const _XML_Element_Tag* tag, int* err) {
  Ref<_W_BRC> brc = _W_BRC::New(app, err);
  if (!brc) return brc;
  brc->brcType = static_cast<uint8_t>(_XML_W_Value::ToBrcType(Val(tag), 0));
  // Eighths of a point, in one byte: a width beyond it keeps its low eight bits.
  brc->dptLineWidth = static_cast<uint8_t>(Int(tag, "w:sz", 0) & 0xFF);
  brc->dptSpace = static_cast<uint8_t>(Clamp(Int(tag, "w:space", 0), 0, 31));
  brc->cv = WordColor(AttrOf(tag, "w:color"), kWordColorNotSet);
  brc->fShadow = _XML_Value::ToBool(AttrOf(tag, "w:shadow"), 0);
  brc->fFrame = _XML_Value::ToBool(AttrOf(tag, "w:frame"), 0);
  return brc;
}

Ref<_W_SHD> NewWordShading(void* app, const _XML_Element_Tag* tag, int* err) {
  Ref<_W_SHD> shd = _W_SHD::New(app, err);
  if (!shd) return shd;
  shd->ipat = static_cast<uint16_t>(_XML_W_Value::ToShdType(Val(tag), 0));
  shd->cvFore = WordColor(AttrOf(tag, "w:color"), kWordColorNotSet);
  shd->cvBack = WordColor(AttrOf(tag, "w:fill"), kWordColorNotSet);
  return shd;
}

namespace {
// "start" and "end" are the names current writers use for left and right.
ZQ_NAMES(kSides, {"top", k7BrcTop}, {"left", k7BrcLeft}, {"start", k7BrcLeft}, {"bottom", k7BrcBottom},
         {"right", k7BrcRight}, {"end", k7BrcRight}, {"between", k7BrcBetween}, {"bar", k7BrcBar},
         {"insideH", k7BrcInsideH}, {"insideV", k7BrcInsideV}, {"tl2br", k7BrcTl2br}, {"tr2bl", k7BrcTr2bl});
}  // namespace

void _7_W_Border_P_Hcy::Close() {
  for (Ref<_W_BRC>& side : sides_) side.reset();
}

_XML_Prog_Hcy* _7_W_Border_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const int side = ElementCode(kSides, tag);
  if (side < 0) return Start_NoDefinition(tag, err);
  Ref<_W_BRC> brc = NewWordBorder(app(), tag, err);
  // "left" and "start" share a slot, so the later of the two wins. On an error the slot keeps what
  // it had.
  if (!*err) sides_[side] = std::move(brc);
  return Start_NoDefinition(tag, err);
}

int _7_W_Border_P_Hcy::Intern(_7_W_PROPS* props, int side, int keep, int* err) const {
  *err = ERR_OK;
  // Side also gives null for a number out of range, which then returns `keep` too.
  _W_BRC* brc = Side(side);
  if (!brc) return keep;
  const int index = props->AddBrc(brc, err);
  return *err ? keep : index;
}

}  // namespace zq
