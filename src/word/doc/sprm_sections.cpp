// The section modifiers: page size and margins, columns, numbering, line numbers and borders.
#include "word/doc/sprm.h"

#include <algorithm>

#include "word/doc/sprm_common.h"

namespace zq {

// Walks the list once and writes each value straight into `sec`, so a repeated code keeps its last
// value. Fields without a modifier keep what the caller had in them. A null `sec` returns with
// `ERR_OK`, and a failure leaves the earlier changes in place.
void _W_SPRM::ParseSecStyle(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_SEC_STYLE* sec, int* err) {
  *err = ERR_OK;
  if (!sec) return;
  // Both border runs below store their sides in this order and index the array by distance from
  // their first code: 0x702D - 0x702B = 2 selects `brcBottom`. Reordering it would send borders to
  // the wrong sides.
  int32_t* brc[4] = {&sec->brcTop, &sec->brcLeft, &sec->brcBottom, &sec->brcRight};
  WSprmWalker walker(grpprl);
  WSprm s;
  // `*err` is tested first, so no further modifier is taken from the walker once adding a border
  // or setting a column has failed.
  while (!*err && walker.Next(&s)) {
    switch (s.code) {
      case 0x3000:
        sec->cnsPgn = static_cast<int8_t>(U8(s));
        break;
      case 0x3001:
        sec->iHeadingPgn = static_cast<int8_t>(U8(s));
        break;
      case 0x3005:
        // Flag operands are reduced to 0 or 1, so a byte such as 0x80 is stored as 1.
        sec->fEvenlySpaced = U8(s) ? 1 : 0;
        break;
      case 0x3009:
        sec->bkc = static_cast<int8_t>(U8(s));
        break;
      case 0x300A:
        sec->fTitlePage = U8(s) ? 1 : 0;
        break;
      case 0x300D:
        sec->fAutoPgn = U8(s) ? 1 : 0;
        break;
      case 0x300E:
        sec->nfcPgn = U8(s);
        break;
      case 0x3011:
        sec->fPgnRestart = U8(s) ? 1 : 0;
        break;
      case 0x3012:
        sec->fEndnote = U8(s) ? 1 : 0;
        break;
      case 0x3013:
        sec->lnc = static_cast<int8_t>(U8(s));
        break;
      case 0x3019:
        sec->lBetween = U8(s) ? 1 : 0;
        break;
      case 0x301A:
        sec->vjc = static_cast<int8_t>(U8(s));
        break;
      case 0x301D:
        sec->dmOrientPage = static_cast<int8_t>(U8(s));
        break;
      case 0x3228:
        sec->fBiDi = U8(s) ? 1 : 0;
        break;
      case 0x303B:
        sec->fpc = U8(s);
        break;
      case 0x303C:
        sec->rncFtn = U8(s);
        break;
      case 0x303D:
        sec->epc = U8(s);
        break;
      case 0x303E:
        sec->rncEdn = U8(s);
        break;
      case 0x5007:
        sec->dmBinFirst = I16(s);
        break;
      case 0x5008:
        sec->dmBinOther = I16(s);
        break;
      case 0x500B:
        sec->ccolM1 = I16(s);
        break;  // `Columns()` holds it to 1..44
      case 0x5015:
        sec->nLnnMod = I16(s);
        break;
      case 0x9016:
        sec->dxaLnn = I16(s);
        break;
      case 0x501B:
        sec->lnnMin = I16(s);
        break;
      case 0x501C:
        // The operand is read as unsigned and capped before it is narrowed. A stored 0xFFFF counts
        // as 65535 and ends at `kListStartMax`, where a signed read would give -1. The footnote
        // and endnote start numbers below are held the same way.
        sec->pgnStart = static_cast<int16_t>(std::clamp<int>(U16(s), 0, kListStartMax));
        break;
      case 0x5026:
        sec->paper_code = U16(s);
        break;
      case 0x5032:
        sec->clm = I16(s);
        break;
      case 0x5033:
        sec->textFlow = I16(s);
        break;
      case 0x503F:
        sec->nFtn = static_cast<int16_t>(std::clamp<int>(U16(s), 0, kListStartMax));
        break;
      case 0x5041:
        sec->nEdn = static_cast<int16_t>(std::clamp<int>(U16(s), 0, kListStartMax));
        break;
      case 0x5040:
        sec->nfcFtnRef = I16(s);
        break;
      case 0x5042:
        sec->nfcEdnRef = I16(s);
        break;
      case 0x900C:
        sec->dxaColumns = I16(s);
        break;
      case 0x9023:
        sec->dyaTop = I16(s);
        break;
      case 0x9024:
        sec->dyaBottom = I16(s);
        break;
      case 0x9031:
        sec->dyaLinePitch = I16(s);
        break;
      case 0xB00F:
        sec->dxaPgn = U16(s);
        break;
      case 0xB010:
        sec->dyaPgn = U16(s);
        break;
      case 0xB017:
        sec->dyaHdrTop = static_cast<int16_t>(U16(s));
        break;
      case 0xB018:
        sec->dyaHdrBottom = static_cast<int16_t>(U16(s));
        break;
      case 0xB01F:
        sec->xaPage = static_cast<int16_t>(U16(s));
        break;
      case 0xB020:
        sec->yaPage = static_cast<int16_t>(U16(s));
        break;
      case 0xB021:
        sec->dxaLeft = static_cast<int16_t>(U16(s));
        break;
      case 0xB022:
        sec->dxaRight = static_cast<int16_t>(U16(s));
        break;
      case 0xB025:
        sec->dzaGutter = static_cast<int16_t>(U16(s));
        break;
      case 0x7030:
        sec->dxtCharSpace = I32(s);
        break;
      // The older border form; the run at 0xD234 covers the same four sides with the form that
      // `AddBrc` reads.
      case 0x702B:
      case 0x702C:
      case 0x702D:
      case 0x702E:
        *brc[s.code - 0x702B] = AddBrc80(doc, s.operand, err);
        break;
      case 0xD234:
      case 0xD235:
      case 0xD236:
      case 0xD237:
        *brc[s.code - 0xD234] = AddBrc(doc, s.operand, err);
        break;
      case 0xF203:
      case 0xF204:
        // Byte 0 is the column index and the next two bytes are its width or the space after it,
        // by the code. A shorter operand is ignored, since the index alone gives nothing to set.
        if (Fits(s, 3)) {
          const int i = s.operand[0];
          const int value = ByteCursor(s.operand.subspan(1)).U16();
          // The index comes from an unsigned byte, so only the upper bound needs a test. A column
          // past `kMaxColumns` is dropped without an error and the walk goes on.
          if (i < _W_SEC_STYLE::kMaxColumns) {
            if (s.code == 0xF203)
              sec->SetColumn(i, value, err);
            else
              sec->SetColumnSpace(i, value, err);
          }
        }
        break;
      case 0xD202:
        sec->olstAnm = 0;  // the old outline numbering is not kept
        break;
      // A code not handled here is passed over and does not end the walk.
      default:
        break;
    }
  }
}

}  // namespace zq
