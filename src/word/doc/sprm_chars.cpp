// The character modifiers: fonts and sizes, the toggles, colours, underlines, borders, shading
// and revision marks.
#include "word/doc/sprm.h"

#include <algorithm>

#include "word/doc/sprm_common.h"

namespace zq {
namespace {

/// A toggle operand: 0x80 as the style, 0x81 the opposite of the style; any other value is the
/// flag itself.
int8_t Toggle(uint8_t operand, int8_t style_value) {
  switch (operand) {
    case 0x80:
      return style_value;
    case 0x81:
      // Needs the style's value, so the result can change when the same list is applied over
      // another style.
      return style_value ? 0 : 1;
    default:
      // Any other nonzero byte is stored as 1, so the flags hold just 0 or 1 when set from an
      // operand.
      return operand ? 1 : 0;
  }
}

/// A font size in half-points, held to the sizes the format knows (1 to 1638 points).
void SetHps(_W_CHAR_STYLE* props, int hps) { props->hps = static_cast<int16_t>(std::clamp(hps, 2, 3276)); }

}  // namespace

// Modifiers apply in list order and touch only the fields they name, so `props` must already hold
// the inherited values. A later modifier for the same field wins.
void _W_SPRM::ParseCharStyle(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_CHAR_STYLE* props,
                             const _W_CHAR_STYLE* style, int* err) {
  *err = ERR_OK;
  if (!props) return;
  // Without a style the base is `props` itself, so it changes during the walk: 0x81 then flips the
  // current flag, and a second 0x81 flips it back. With a separate style record the base stays
  // fixed.
  const _W_CHAR_STYLE& base = style ? *style : *props;
  WSprmWalker walker(grpprl);
  WSprm s;
  // An error ends the walk, but the modifiers applied before it remain in `props`.
  while (!*err && walker.Next(&s)) {
    switch (s.code) {
      case 0x0800:
        // This flag does not look at the style: 0x80 and 0x81 simply count as set, unlike in the
        // Toggle cases below.
        props->fRMarkDel = U8(s) ? 1 : 0;
        break;
      case 0x0801:
        props->fRMarkIns = U8(s) ? 1 : 0;
        break;
      case 0x0806:
        props->fData = U8(s) ? 1 : 0;
        break;
      case 0x0835:
        props->fBold = Toggle(U8(s), base.fBold);
        break;
      case 0x0836:
        props->fItalic = Toggle(U8(s), base.fItalic);
        break;
      case 0x0837:
        props->fStrike = Toggle(U8(s), base.fStrike);
        break;
      case 0x0838:
        props->fOutline = Toggle(U8(s), base.fOutline);
        break;
      case 0x0839:
        props->fShadow = Toggle(U8(s), base.fShadow);
        break;
      case 0x083A:
        props->fSmallCaps = Toggle(U8(s), base.fSmallCaps);
        break;
      case 0x083B:
        props->fCaps = Toggle(U8(s), base.fCaps);
        break;
      case 0x083C:
        props->fVanish = Toggle(U8(s), base.fVanish);
        break;
      case 0x0854:
        props->fImprint = Toggle(U8(s), base.fImprint);
        break;
      case 0x0855:
        props->fSpec = U8(s) ? 1 : 0;
        break;
      case 0x0856:
        props->fObj = U8(s) ? 1 : 0;
        break;
      case 0x0858:
        props->fEmboss = Toggle(U8(s), base.fEmboss);
        break;
      case 0x2859:
        props->sfxtText = static_cast<int8_t>(U8(s));
        break;
      case 0x2A0C:
        props->icoHighlight = static_cast<int8_t>(U8(s));
        props->fHighlight = 1;  // colour 0 paints nothing
        break;
      case 0x2A34:
        props->kcd = static_cast<int8_t>(U8(s));
        break;
      case 0x2A3E:
        props->kul = static_cast<int8_t>(U8(s));
        break;
      case 0x2A42:
        props->ico = static_cast<int8_t>(U8(s));
        // Index and colour word are set together. 0x6870 sets only the colour word, so after it
        // `ico` may still name an earlier palette colour; `cv` holds whichever came last.
        props->cv = IcoColor(U8(s));
        break;
      case 0x2A48:
        props->iss = static_cast<int8_t>(U8(s));
        break;
      case 0x2A53:
        props->fDStrike = U8(s) ? 1 : 0;
        break;
      case 0x4804:
        props->ibstRMark = I16(s);
        break;
      case 0x4845:
        props->hpsPos = I16(s);
        break;
      case 0x484B:
        props->hpsKern = I16(s);
        break;
      case 0x4852:
        props->wCharScale = I16(s);
        break;
      case 0x4866:
        // Shares its field with 0xCA71, the longer form, so the later of the two decides. An index
        // of 0 removes shading set earlier.
        props->shd = AddShd80(doc, U16(s), err);
        break;
      case 0x4888:
        props->pbiGrf = U16(s);
        break;
      case 0x4A30:
        props->istd = I16(s);
        break;
      case 0x4A43:
      case 0x4A4D:
      case 0x6A12:
        // Sizes are in half-points, so 24 is 12 points. Values below 2 are ignored and leave the
        // size alone, while those above 3276 are cut to it.
        if (U16(s) >= 2) SetHps(props, U16(s));
        break;
      case 0x2A44:
        // The operand is a signed step from the size so far: 0xFE is -2 and turns 24 into 22. The
        // result therefore depends on which size modifiers came before.
        SetHps(props, props->hps + static_cast<int8_t>(U8(s)));
        break;
      case 0xCA4A:
        // The same kind of step in two bytes; this code has a stored length, so the operand may be
        // too short and is checked first.
        if (Fits(s, 2)) SetHps(props, props->hps + I16(s));
        break;
      case 0x2A32:
        // Clears these eight toggles, the underline and the colour to fixed values, not to those
        // of the style. Font, size, emboss, imprint, double strike and highlight stay, and
        // modifiers later in the list build on the cleared state.
        props->fBold = props->fItalic = props->fStrike = props->fOutline = 0;
        props->fShadow = props->fSmallCaps = props->fCaps = props->fVanish = 0;
        props->kul = 0;
        props->ico = 0;
        props->cv = kWordColorNotSet;
        break;
      case 0xCA84:
        props->lCA84 = I32(s);
        break;
      case 0x4A4F:
        props->ftcAscii = I16(s);
        break;
      case 0x4A50:
        props->ftcFE = I16(s);
        break;
      case 0x4A51:
        props->ftcOther = I16(s);
        break;
      case 0x6805:
        // The record holds an index into the document's date table, not the packed date.
        props->dttmRMark = _W_SPRM::AddDttm(doc, static_cast<uint32_t>(I32(s)), err);
        break;
      case 0x680E:
        props->fcObj = I32(s);
        break;
      case 0x6815:
        props->rsidProp = I32(s);
        break;
      case 0x6816:
        props->rsidText = I32(s);
        break;
      case 0x6865:
        // The older four-byte border and the eight-byte one of 0xCA72 fill the same field; the
        // later one wins.
        props->brc = AddBrc80(doc, s.operand, err);
        break;
      case 0x6870:
        props->cv = ColorOf(static_cast<uint32_t>(I32(s)));
        break;
      case 0x6877:
        props->cvUl = ColorOf(static_cast<uint32_t>(I32(s)));
        break;
      case 0x6887:
        props->pbiIBullet = I32(s);
        break;
      case 0x6A03:
        props->fcPic = I32(s);
        // Naming a picture marks the text as special without a separate 0x0855, though a later
        // 0x0855 with operand 0 clears the mark again.
        props->fSpec = 1;
        break;
      case 0x6A09:
        // Font first, then character, two bytes each. A shorter operand changes nothing, so the
        // text is not marked special without a symbol to show.
        if (Fits(s, 4)) {
          ByteCursor in(s.operand);
          props->ftcSym = in.I16();
          props->xchSym = in.U16();
          props->fSpec = 1;
        }
        break;
      case 0x8840:
        props->dxaSpace = I16(s);
        break;
      case 0xCA71:
        props->shd = AddShd(doc, s.operand, err);
        break;
      case 0xCA72:
        props->brc = AddBrc(doc, s.operand, err);
        break;
      case 0xCA78:
        if (Fits(s, 2)) props->ufel = U16(s);
        break;
      default:
        break;  // modifiers without a place in the model
    }
  }
}

}  // namespace zq
