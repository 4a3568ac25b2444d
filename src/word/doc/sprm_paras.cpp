// The paragraph modifiers: indents, spacing, borders, shading, frames, lists and tab stops.
#include "word/doc/sprm.h"

#include <algorithm>
#include <cstdlib>

#include "base/limits.h"
#include "word/doc/sprm_common.h"

namespace zq {
namespace {

// `flag` may hold several bits: they are set or cleared together and the other bits of the word
// stay. Callers pass the operand byte as `on`, so 2 counts as on just like 1.
void SetFlag(uint32_t* word, uint32_t flag, bool on) { *word = on ? (*word | flag) : (*word & ~flag); }

// The operand holds a delete count, that many 16-bit positions, with `tolerance` that many 16-bit
// tolerances, then an add count, the new 16-bit positions and one kind byte for each. Deletions
// run before additions, so a stop added here cannot be caught by a tolerance from the same
// operand.
void ChangeTabs(const WSprm& s, _W_PARA_STYLE* para, bool tolerance, int* err) {
  ByteCursor in(s.operand);
  const int del = in.U8();
  // Checked before the first deletion, so a delete list that is cut short leaves the stops
  // untouched and skips the additions as well. Two deletions need 4 bytes, or 8 with tolerances.
  if (!in.Has((tolerance ? 4 : 2) * del)) return;
  ByteCursor positions = in.Sub(2 * del);
  // The tolerances are a second array after the positions, not interleaved with them; both cursors
  // move one entry per pass of the loop.
  ByteCursor close = tolerance ? in.Sub(2 * del) : ByteCursor();
  for (int i = 0; i < del; ++i) {
    const int at = positions.I16();
    // The sign is dropped because a negative tolerance would make the range below empty. A
    // position of 720 with tolerance 25 or -25 removes stops from 695 to 745, both ends included.
    const int tol = tolerance ? std::abs(close.I16()) : 0;
    // Every stop within the tolerance goes.
    for (int k = para->TabCount() - 1; k >= 0; --k) {
      // Running from the last stop down keeps the lower indexes valid after a deletion.
      const int pos = para->TabPosAt(k);
      // The error is cleared right after this call, so a failed deletion ends neither the search
      // nor the modifier.
      if (pos >= at - tol && pos <= at + tol) para->DeleteTabs(pos, pos, err);
      *err = ERR_OK;
    }
  }
  const int add = in.U8();
  // Each new stop takes 3 bytes: 2 of position and 1 of kind. If they are cut short, the deletions
  // above remain in effect.
  if (!in.Has(3 * add)) return;
  ByteCursor positions_add = in.Sub(2 * add);
  ByteCursor kinds = in.Sub(add);
  for (int i = 0; i < add && !*err; ++i) {
    const int pos = positions_add.I16();
    const uint8_t kind = kinds.U8();
    // A stop already at this position is removed first so that the new kind replaces it. Only an
    // error from `AddTab` ends the loop.
    para->DeleteTabs(pos, pos, err);
    *err = ERR_OK;
    para->AddTab(pos, kind, err);
  }
}

// Most cases overwrite a field, so the last modifier in the list wins. The nesting indents and the
// tab changes build on what is already there, which makes the order of the list matter. A code
// with no case changes nothing.
void ApplyPara(_W_DOCUMENT* doc, const WSprm& s, _W_PARA_STYLE* p, int* err) {
  // The order matches the border code runs below, which index it by their distance from the first
  // code: 0x6426 - 0x6424 = 2 picks `brcBottom`. Runs of five codes stop at `brcBetween`, and the
  // bar border then has a code of its own.
  int32_t* brc80[6] = {&p->brcTop, &p->brcLeft, &p->brcBottom, &p->brcRight, &p->brcBetween, &p->brcBar};
  switch (s.code) {
    case 0x2403:
    case 0x2461:
      p->jc = static_cast<int8_t>(U8(s));
      break;
    case 0x2406:
      SetFlag(&p->grfPap, kPapKeepFollow, U8(s));
      break;
    case 0x2407:
      SetFlag(&p->grfPap, kPapPageBreakBefore, U8(s));
      break;
    case 0x2408:
      p->brcl = static_cast<int8_t>(U8(s));
      break;
    case 0x2409:
      p->brcp = static_cast<int8_t>(U8(s));
      break;
    case 0x240C:
      SetFlag(&p->grfPap, kPapNoLnn, U8(s));
      break;
    case 0x2416:
      SetFlag(&p->grfPap, kPapInTable, U8(s));
      break;
    case 0x2417:
      SetFlag(&p->grfPap, kPapTtp, U8(s));
      break;
    case 0x2423:
      p->wr = static_cast<int8_t>(U8(s));
      break;
    case 0x242A:
      SetFlag(&p->grfPap, kPapNoAutoHyph, U8(s));
      break;
    case 0x2447:
      SetFlag(&p->grfPap, kPapUsePgsuSettings, U8(s));
      break;
    case 0x244B:
      SetFlag(&p->grfPap, kPapInnerTableCell, U8(s));
      break;
    case 0x244C:
      SetFlag(&p->grfPap, kPapInnerTtp, U8(s));
      break;
    case 0x245B:
      SetFlag(&p->grfPap, kPapDyaBeforeAuto, U8(s));
      break;
    case 0x245C:
      SetFlag(&p->grfPap, kPapDyaAfterAuto, U8(s));
      break;
    case 0x246D:
      p->fContextualSpacing = U8(s) ? 1 : 0;
      break;
    case 0x260A:
      p->ilvl = static_cast<uint8_t>(ClampListLevel(U8(s)));
      break;
    case 0x261B:
      // For operand 0x70, bits 4-5 are 3, so `pcVert` stays, and bits 6-7 are 1, so `pcHorz`
      // becomes 1.
      SetPositionCodes(U8(s), &p->pcVert, &p->pcHorz);
      break;
    case 0x2640:
      p->outlineLvl = U8(s);
      break;
    case 0x442B:
      p->wHeightAbs = U16(s);
      break;
    case 0x442D:
      p->shd = _W_SPRM::AddShd80(doc, U16(s), err);
      break;
    case 0xC64D:
      p->shd = _W_SPRM::AddShd(doc, s.operand, err);
      break;
    case 0x4455:
      p->dxcRight = I16(s);
      break;
    case 0x4456:
      p->dxcLeft = I16(s);
      break;
    case 0x4457:
      p->dxcLeft1 = I16(s);
      break;
    case 0x4458:
      p->dylBefore = I16(s);
      break;
    case 0x4459:
      p->dylAfter = I16(s);
      break;
    case 0x4600:
      p->istd = U16(s);
      break;
    case 0x460B:
      // An `ilvl` other than 255 set earlier is kept, and a later 0x260A still replaces the 0 put
      // here.
      p->ilfo = I16(s);
      // A list paragraph that names no level is on the first.
      if (p->ilfo != 0 && p->ilvl == 255) p->ilvl = 0;
      break;
    case 0x443A: {
      const uint16_t flow = U16(s);
      // Set even when the flow bits are 0, which keeps an explicit plain flow apart from no flow
      // modifier. A value of 5 sets vertical and rotate-font and clears backward.
      p->grfPap |= kPapFrameTextFlow;
      SetFlag(&p->grfPap, kPapFrameVertical, flow & 1);
      SetFlag(&p->grfPap, kPapFrameBackward, flow & 2);
      SetFlag(&p->grfPap, kPapFrameRotateFont, flow & 4);
      break;
    }
    case 0x461C:
    case 0x461D:
    case 0x461E:
    case 0x461F:
    case 0x4620:
    case 0x4621:
      *brc80[s.code - 0x461C] = _W_SPRM::AddBrc10(doc, U16(s), err);
      break;
    case 0x4424:
    case 0x4425:
    case 0x4426:
    case 0x4427:
    case 0x4428:
      *brc80[s.code - 0x4424] = _W_SPRM::AddBrc70(doc, s.operand, err);
      break;
    case 0x4629:
      p->brcBar = _W_SPRM::AddBrc70(doc, s.operand, err);
      break;
    case 0xC63E:
      // The operand is not read; the field is reset whatever it holds.
      p->anld = 0;
      break;
    case 0x840E:
    case 0x845D:
      p->dxaRight = I16(s);
      break;
    case 0x840F:
    case 0x845E:
      p->dxaLeft = I16(s);
      // Bit 1 of `grfIndSet` records that the left indent was given, bit 2 the first-line indent;
      // a given 0 thus differs from an absent one.
      p->grfIndSet |= 1;
      break;
    case 0x4610:
    case 0x465F:  // nesting: the left indent moves by the value
      // The sum is formed as `int` and held to 16 bits: 32000 + 1000 gives 32767 instead of
      // wrapping to a negative indent.
      p->dxaLeft = static_cast<int16_t>(std::clamp(p->dxaLeft + I16(s), INT16_MIN, INT16_MAX));
      p->grfIndSet |= 1;
      break;
    case 0x8411:
    case 0x8460:
      p->dxaLeft1 = I16(s);
      p->grfIndSet |= 2;
      break;
    case 0x6412:  // line spacing; framing is not touched
      // The first word is the spacing, the second decides the multiple flag. A shorter operand
      // changes neither, so the pair stays consistent.
      if (Fits(s, 4)) {
        ByteCursor in(s.operand);
        p->dyaLine = in.I16();
        SetFlag(&p->grfPap, kPapMultLinespace, in.I16() != 0);
      }
      break;
    case 0xA413:
      p->dyaBefore = U16(s);
      break;
    case 0xA414:
      p->dyaAfter = U16(s);
      break;
    case 0x8418:
      p->dxaAbs = I16(s);
      // The bit marks the position as given, even when its value is 0.
      p->grfPos |= kPosDxaAbs;
      break;
    case 0x8419:
      p->dyaAbs = I16(s);
      p->grfPos |= kPosDyaAbs;
      break;
    case 0x841A:
      p->dxaWidth = I16(s);
      break;
    case 0x842E:
      p->dyaFromText = I16(s);
      break;
    case 0x842F:
    case 0x4622:
      p->dxaFromText = I16(s);
      break;
    case 0x6424:
    case 0x6425:
    case 0x6426:
    case 0x6427:
    case 0x6428:
      *brc80[s.code - 0x6424] = _W_SPRM::AddBrc80(doc, s.operand, err);
      break;
    case 0x6629:
      p->brcBar = _W_SPRM::AddBrc80(doc, s.operand, err);
      break;
    case 0xC64E:
    case 0xC64F:
    case 0xC650:
    case 0xC651:
    case 0xC652:
    case 0xC653:
      *brc80[s.code - 0xC64E] = _W_SPRM::AddBrc(doc, s.operand, err);
      break;
    case 0x6645:
    case 0x6646:
      p->fcHugePapx = I32(s);
      break;
    case 0x6649: {
      const int32_t itap = I32(s);
      // Negative depths become 0 and large ones stop at `kTableDepth`.
      p->itap = std::clamp<int32_t>(itap, 0, limits::kTableDepth);
      break;
    }
    case 0xC60D:
      ChangeTabs(s, p, false, err);
      break;
    case 0xC615:
      ChangeTabs(s, p, true, err);
      break;
    default:
      break;
  }
}

}  // namespace

// One walk feeds both styles: group 5 goes to `table`, the rest to `para`. Either pointer may be
// null, and its modifiers are then skipped. `*err` is reset on entry; the first failure ends the
// walk, and what was applied before it stays.
void _W_SPRM::ParseParaAndTable(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_PARA_STYLE* para,
                                _W_TABLE_STYLE* table, int* err) {
  *err = ERR_OK;
  WSprmWalker walker(grpprl);
  WSprm s;
  while (!*err && walker.Next(&s)) {
    if (s.Group() == 5) {
      if (table) ApplyTable(doc, s, table, err);
    } else if (para) {
      ApplyPara(doc, s, para, err);
    }
  }
}

}  // namespace zq
