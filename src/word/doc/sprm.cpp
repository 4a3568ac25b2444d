#include "word/doc/sprm.h"

#include <algorithm>
#include <optional>

#include "base/limits.h"

namespace zq {
namespace {

// Codes whose variable operand has a 16-bit size (the size plus one).
constexpr uint16_t kSprmTDefTable10 = 0xD606;
constexpr uint16_t kSprmTDefTable = 0xD608;
constexpr uint16_t kSprmPChgTabs = 0xC615;

/// A toggle operand: 0 off, 1 on, 0x80 as the style, 0x81 the opposite of the style.
int8_t Toggle(uint8_t operand, int8_t style_value) {
  switch (operand) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 0x80:
      return style_value;
    case 0x81:
      return style_value ? 0 : 1;
    default:
      return style_value;
  }
}

uint8_t U8(const WSprm& s) { return s.operand.empty() ? 0 : s.operand[0]; }
int16_t I16(const WSprm& s) { return ByteCursor(s.operand).I16(); }
uint16_t U16(const WSprm& s) { return ByteCursor(s.operand).U16(); }
int32_t I32(const WSprm& s) { return ByteCursor(s.operand).I32(); }
bool Fits(const WSprm& s, size_t n) { return s.operand.size() >= n; }

void SetFlag(uint32_t* word, uint32_t flag, bool on) { *word = on ? (*word | flag) : (*word & ~flag); }

/// A font size in half-points, held to the sizes the format knows (1 to 1638 points).
void SetHps(_W_CHAR_STYLE* props, int hps) { props->hps = static_cast<int16_t>(std::clamp(hps, 2, 3276)); }

}  // namespace

bool WSprmWalker::Next(WSprm* sprm) {
  if (!in_.Has(2)) return false;
  const uint16_t code = in_.U16();
  int64_t size = 0;
  switch (code >> 13) {
    case 0:
    case 1:
      size = 1;
      break;
    case 2:
    case 4:
    case 5:
      size = 2;
      break;
    case 3:
      size = 4;
      break;
    case 7:
      size = 3;
      break;
    default:
      if (code == kSprmTDefTable10 || code == kSprmTDefTable) {
        size = static_cast<int64_t>(in_.U16()) - 1;
      } else if (code == kSprmPChgTabs && in_.Peek() == 255) {
        // The stated size 255 means: as long as the two lists it holds.
        ByteCursor peek(in_.Rest());
        peek.Skip(1);
        const int del = peek.U8();
        peek.Skip(4 * del);
        const int add = peek.U8();
        size = 1 + 1 + 4 * del + 1 + 3 * add;
        in_.Skip(1);
        size -= 1;
        sprm->code = code;
        if (!in_.Has(size)) return false;
        sprm->operand = in_.Bytes(size);
        return true;
      } else {
        size = in_.U8();
      }
  }
  if (!in_.Ok() || !in_.Has(size)) return false;
  sprm->code = code;
  sprm->operand = in_.Bytes(size);
  return true;
}

bool QuerySprm(std::span<const uint8_t> grpprl, uint16_t code, WSprm* found) {
  WSprmWalker walker(grpprl);
  WSprm sprm;
  while (walker.Next(&sprm)) {
    if (sprm.code == code) {
      *found = sprm;
      return true;
    }
  }
  return false;
}

// ---- small records

int32_t _W_SPRM::ColorOf(uint32_t colorref) {
  if ((colorref >> 24) == 0xFF) return kWordColorNotSet;  // fAuto
  return static_cast<int32_t>(colorref & 0x00FFFFFF);
}

int32_t _W_SPRM::IcoColor(int ico) {
  // Colour words 0x00BBGGRR of the format's palette.
  static constexpr int32_t kPalette[17] = {
      kWordColorNotSet, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
      0x800000,         0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
  };
  return ico > 0 && ico < 17 ? kPalette[ico] : kWordColorNotSet;
}

int _W_SPRM::AddBrc(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err) {
  if (bytes.size() < 8) return 0;
  Ref<_W_BRC> brc = _W_BRC::New(doc->app(), err);
  if (*err) return 0;
  ByteCursor in(bytes);
  const uint32_t cv = in.U32();
  const bool nil = bytes[4] == 0xFF && bytes[5] == 0xFF && bytes[6] == 0xFF && bytes[7] == 0xFF;
  if (nil) {
    brc->brcType = _W_BRC::kTypeNil;
  } else {
    brc->cv = ColorOf(cv);
    brc->dptLineWidth = in.U8();
    brc->brcType = in.U8();
    const uint8_t bits = in.U8();
    brc->dptSpace = bits & 0x1F;
    brc->fShadow = (bits >> 5) & 1;
    brc->fFrame = (bits >> 6) & 1;
  }
  return doc->AddBrc(brc.get(), err);
}

int _W_SPRM::AddBrc80(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err) {
  if (bytes.size() < 4) return 0;
  const bool nil = bytes[0] == 0xFF && bytes[1] == 0xFF && bytes[2] == 0xFF && bytes[3] == 0xFF;
  if (!nil && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0) return 0;
  Ref<_W_BRC> brc = _W_BRC::New(doc->app(), err);
  if (*err) return 0;
  if (nil) {
    brc->brcType = _W_BRC::kTypeNil;
  } else {
    brc->dptLineWidth = bytes[0];
    brc->brcType = bytes[1];
    brc->ico = bytes[2];
    brc->cv = IcoColor(bytes[2]);
    brc->dptSpace = bytes[3] & 0x1F;
    brc->fShadow = (bytes[3] >> 5) & 1;
    brc->fFrame = (bytes[3] >> 6) & 1;
  }
  return doc->AddBrc(brc.get(), err);
}

int _W_SPRM::AddBrc10(_W_DOCUMENT* doc, uint16_t value, int* err) {
  if ((value & 0x1FF) == 0) return 0;
  const int line2 = value & 7, space = (value >> 3) & 7, line1 = (value >> 6) & 7;
  Ref<_W_BRC> brc = _W_BRC::New(doc->app(), err);
  if (*err) return 0;
  uint8_t type = 0, width = 0;
  if (line2 == 0 && space == 0) {
    switch (line1) {
      case 1:
      case 2:
      case 4:
        type = 1;
        width = static_cast<uint8_t>(line1);
        break;
      case 6:
        type = 6;
        break;
      case 7:
        type = 5;
        break;
      default:
        break;
    }
  } else if (line1 == 1 && line2 == 1 && space == 1) {
    type = 3;
  }
  brc->brcType = type;
  brc->dptLineWidth = width ? width : (type ? 1 : 0);
  brc->dptSpace = (value >> 9) & 0x1F;
  brc->fShadow = (value >> 14) & 1;
  return doc->AddBrc(brc.get(), err);
}

int _W_SPRM::AddBrc70(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err) {
  if (bytes.size() < 2) return 0;
  ByteCursor in(bytes);
  const uint16_t word = in.U16();
  Ref<_W_BRC> brc = _W_BRC::New(doc->app(), err);
  if (*err) return 0;
  const int style = (word >> 8) & 0xF;
  brc->brcType = static_cast<uint8_t>(style <= 3 ? style : 1);
  switch (word & 0xF) {
    case 1:
      brc->dptLineWidth = 12;
      break;
    case 2:
      brc->dptLineWidth = 18;
      break;
    case 3:
      brc->dptLineWidth = 24;
      break;
    case 5:
      brc->dptLineWidth = 36;
      break;
    case 6:
    case 7:
      brc->dptLineWidth = 6;
      brc->brcType = static_cast<uint8_t>(word & 0xF);
      break;
    default:
      brc->dptLineWidth = 6;
      break;
  }
  brc->fShadow = (word >> 13) & 1;
  if (in.Has(2)) {
    const uint16_t second = in.U16();
    brc->ico = static_cast<uint8_t>(second & 0xFF);
    brc->cv = IcoColor(brc->ico);
    brc->dptSpace = (second >> 8) & 0x1F;
  }
  return doc->AddBrc(brc.get(), err);
}

namespace {

/// A copy of border `index` (a fresh border when it names none), changed by `edit`, interned.
template <class Edit>
int EditBrc(_W_DOCUMENT* doc, int index, Edit edit, int* err) {
  const _W_BRC* old = index > 0 ? doc->BrcAt(index) : nullptr;
  Ref<_W_BRC> brc = old ? old->Clone(err) : _W_BRC::New(doc->app(), err);
  if (*err) return index;
  edit(*brc);
  return doc->AddBrc(brc.get(), err);
}

}  // namespace

int _W_SPRM::BrcType(_W_DOCUMENT* doc, int index, uint8_t type, int* err) {
  return EditBrc(
      doc, index, [&](_W_BRC& brc) { brc.brcType = type; }, err);
}

int _W_SPRM::BrcCv(_W_DOCUMENT* doc, int index, uint32_t colorref, int* err) {
  return EditBrc(
      doc, index, [&](_W_BRC& brc) { brc.cv = ColorOf(colorref); }, err);
}

int _W_SPRM::AddShd(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err) {
  if (bytes.size() < 10) return 0;
  ByteCursor in(bytes);
  Ref<_W_SHD> shd = _W_SHD::New(doc->app(), err);
  if (*err) return 0;
  shd->cvFore = ColorOf(in.U32());
  shd->cvBack = ColorOf(in.U32());
  shd->ipat = in.U16();
  if (shd->ipat == 0xFFFF) return 0;  // nil shading: none
  return doc->AddShd(shd.get(), err);
}

int _W_SPRM::AddShd80(_W_DOCUMENT* doc, uint16_t value, int* err) {
  if (value == 0xFFFF || value == 0) return 0;
  Ref<_W_SHD> shd = _W_SHD::New(doc->app(), err);
  if (*err) return 0;
  shd->icoFore = value & 0x1F;
  shd->icoBack = (value >> 5) & 0x1F;
  shd->ipat = value >> 10;
  shd->cvFore = IcoColor(shd->icoFore);
  shd->cvBack = IcoColor(shd->icoBack);
  return doc->AddShd(shd.get(), err);
}

// ---- characters

void _W_SPRM::ParseCharStyle(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_CHAR_STYLE* props,
                             const _W_CHAR_STYLE* style, int* err) {
  *err = ERR_OK;
  if (!props) return;
  const _W_CHAR_STYLE& base = style ? *style : *props;
  WSprmWalker walker(grpprl);
  WSprm s;
  while (!*err && walker.Next(&s)) {
    switch (s.code) {
      case 0x0800:
        props->fRMarkDel = Toggle(U8(s), base.fRMarkDel);
        break;
      case 0x0801:
        props->fRMarkIns = Toggle(U8(s), base.fRMarkIns);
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
        props->fHighlight = U8(s) ? 1 : 0;
        break;
      case 0x2A34:
        props->kcd = static_cast<int8_t>(U8(s));
        break;
      case 0x2A3E:
        props->kul = static_cast<int8_t>(U8(s));
        break;
      case 0x2A42:
        props->ico = static_cast<int8_t>(U8(s));
        props->cv = IcoColor(U8(s));
        break;
      case 0x2A48:
        props->iss = static_cast<int8_t>(U8(s));
        break;
      case 0x2A53:
        props->fDStrike = Toggle(U8(s), base.fDStrike);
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
        if (U16(s) >= 2) SetHps(props, U16(s));
        break;
      case 0x2A44:
        SetHps(props, props->hps + static_cast<int8_t>(U8(s)));
        break;
      case 0xCA4A:
        if (Fits(s, 2)) SetHps(props, props->hps + I16(s));
        break;
      case 0x2A32:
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
        props->dttmRMark = I32(s);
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
        props->fSpec = 1;
        break;
      case 0x6A09:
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

// ---- tables

namespace {

/// The cell descriptor of cell `i` as a fresh copy to change.
Ref<_W_TC> EditTc(_W_DOCUMENT* doc, const _W_TABLE_STYLE* table, int i, int* err) {
  const _W_TC* old = doc->TcAt(table->TcAt(i));
  return old ? old->Clone(err) : _W_TC::New(doc->app(), err);
}

/// Cells [first, limit) of a modifier, held to the row.
bool CellRange(const WSprm& s, const _W_TABLE_STYLE* table, int* first, int* limit) {
  if (!Fits(s, 2)) return false;
  *first = s.operand[0];
  *limit = std::min<int>(s.operand[1], table->ItcMac());
  return *first < *limit;
}

template <class Edit>
void EditCells(_W_DOCUMENT* doc, _W_TABLE_STYLE* table, int first, int limit, Edit edit, int* err) {
  for (int i = first; i < limit && !*err; ++i) {
    Ref<_W_TC> tc = EditTc(doc, table, i, err);
    if (*err) return;
    edit(*tc, i);
    if (*err) return;
    const int index = doc->AddTc(tc.get(), err);
    if (!*err) table->SetTc(i, index, err);
  }
}

/// The flags and width that both cell descriptor forms begin with.
void ReadTcFlags(ByteCursor* rec, _W_TC* tc) {
  const uint16_t bits = rec->U16();
  tc->f.fFirstMerged = bits & 1;
  tc->f.fMerged = (bits >> 1) & 1;
  tc->f.fVertical = (bits >> 2) & 1;
  tc->f.fBackward = (bits >> 3) & 1;
  tc->f.fRotateFont = (bits >> 4) & 1;
  tc->f.fVertMerge = (bits >> 5) & 1;
  tc->f.fVertRestart = (bits >> 6) & 1;
  tc->f.vertAlign = (bits >> 7) & 3;
  tc->f.ftsWidth = (bits >> 9) & 7;
  tc->f.fFitText = (bits >> 12) & 1;
  tc->f.fNoWrap = (bits >> 13) & 1;
  tc->f.wWidth = rec->I16();
}

/// The row's cells, boundaries and descriptors. The current form keeps 20-byte descriptors
/// with 4-byte borders, the oldest 12-byte ones with 2-byte borders.
void DefTable(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int* err) {
  ByteCursor in(s.operand);
  const int n = in.U8();
  constexpr int kMaxCells = 63;
  if (n == 0 || n > kMaxCells || !in.Has(2 * (n + 1))) return;
  const bool old_form = s.code == kSprmTDefTable10;
  const int tc_size = old_form ? 12 : 20;
  table->DeleteAllTableInfos();
  table->AllocTableInfo(n, err);
  for (int i = 0; i <= n && !*err; ++i) table->SetDxaCenter(i, in.I16(), err);
  for (int i = 0; i < n && !*err; ++i) {
    Ref<_W_TC> tc = _W_TC::New(doc->app(), err);
    if (*err) return;
    if (in.Has(tc_size)) {
      ByteCursor rec = in.Sub(tc_size);
      ReadTcFlags(&rec, tc.get());
      int32_t* sides[4] = {&tc->f.brcTop, &tc->f.brcLeft, &tc->f.brcBottom, &tc->f.brcRight};
      for (int k = 0; k < 4 && !*err; ++k)
        *sides[k] =
            old_form ? _W_SPRM::AddBrc10(doc, rec.U16(), err) : _W_SPRM::AddBrc80(doc, rec.Bytes(4), err);
    }
    const int index = *err ? 0 : doc->AddTc(tc.get(), err);
    if (!*err) table->SetTc(i, index, err);
  }
}

void SetBorders(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, bool wide, int* err) {
  const size_t size = wide ? 8 : 4;
  if (!Fits(s, 6 * size)) return;
  int32_t* sides[6] = {&table->brcTop,   &table->brcLeft,    &table->brcBottom,
                       &table->brcRight, &table->brcInsideH, &table->brcInsideV};
  for (int i = 0; i < 6 && !*err; ++i) {
    std::span<const uint8_t> b = s.operand.subspan(i * size, size);
    *sides[i] = wide ? _W_SPRM::AddBrc(doc, b, err) : _W_SPRM::AddBrc80(doc, b, err);
  }
}

/// The border forms of the cell-border modifiers, by the size of one border.
enum class BrcForm { kWord2 = 2, kOld = 4, kWide = 8 };

int AddBrcOf(_W_DOCUMENT* doc, BrcForm form, std::span<const uint8_t> b, int* err) {
  switch (form) {
    case BrcForm::kWord2:
      return _W_SPRM::AddBrc10(doc, ByteCursor(b).U16(), err);
    case BrcForm::kOld:
      return _W_SPRM::AddBrc80(doc, b, err);
    case BrcForm::kWide:
      return _W_SPRM::AddBrc(doc, b, err);
  }
  return 0;
}

void SetCellBrc(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, BrcForm form, int* err) {
  int first = 0, limit = 0;
  const size_t size = static_cast<size_t>(form);
  if (!Fits(s, 3 + size) || !CellRange(s, table, &first, &limit)) return;
  const uint8_t sides = s.operand[2];
  const int brc = AddBrcOf(doc, form, s.operand.subspan(3, size), err);
  if (*err) return;
  // The oldest form knows no diagonals.
  const bool diagonals = form != BrcForm::kWord2;
  EditCells(
      doc, table, first, limit,
      [&](_W_TC& tc, int) {
        if (sides & 1) tc.f.brcTop = brc;
        if (sides & 2) tc.f.brcLeft = brc;
        if (sides & 4) tc.f.brcBottom = brc;
        if (sides & 8) tc.f.brcRight = brc;
        if (diagonals && (sides & 0x10)) tc.f.brcTL2BR = brc;
        if (diagonals && (sides & 0x20)) tc.f.brcTR2BL = brc;
      },
      err);
}

/// One value of `size` bytes per cell from cell `first`, cut to the row: `edit(tc, cell, bytes)`
/// changes each descriptor.
template <class Edit>
void EditEachCell(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, size_t size, int first, Edit edit,
                  int* err) {
  const int n = static_cast<int>(s.operand.size() / size);
  const int limit = std::min(first + n, table->ItcMac());
  EditCells(
      doc, table, first, limit,
      [&](_W_TC& tc, int i) { edit(tc, i, s.operand.subspan(static_cast<size_t>(i - first) * size, size)); },
      err);
}

/// Diagonal borders per cell from `first`: stored as the row's diagonal records and in each
/// cell's descriptor, which drawing reads.
void DiagonalLines(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int first, bool wide, int* err) {
  const size_t size = wide ? 16 : 8;
  const BrcForm form = wide ? BrcForm::kWide : BrcForm::kOld;
  EditEachCell(
      doc, s, table, size, first,
      [&](_W_TC& tc, int cell, std::span<const uint8_t> b) {
        Ref<_W_TCD> tcd = _W_TCD::New(doc->app(), err);
        if (*err) return;
        tcd->brcTL2BR = AddBrcOf(doc, form, b.subspan(0, size / 2), err);
        if (!*err) tcd->brcTR2BL = AddBrcOf(doc, form, b.subspan(size / 2), err);
        if (*err) return;
        tc.f.brcTL2BR = tcd->brcTL2BR;
        tc.f.brcTR2BL = tcd->brcTR2BL;
        const int index = doc->AddTcd(tcd.get(), err);
        if (!*err) table->SetTcd(cell, index, err);
      },
      err);
}

void CellShading(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int first, bool wide, bool raw,
                 int* err) {
  const size_t size = wide ? 10 : 2;
  const int n = static_cast<int>(s.operand.size() / size);
  for (int i = 0; i < n && first + i < table->ItcMac() && !*err; ++i) {
    std::span<const uint8_t> b = s.operand.subspan(i * size, size);
    const int shd = wide ? _W_SPRM::AddShd(doc, b, err) : _W_SPRM::AddShd80(doc, ByteCursor(b).U16(), err);
    if (*err) break;
    if (raw)
      table->SetShdRaw(first + i, shd, err);
    else
      table->SetShd(first + i, shd, err);
  }
}

/// One shading for cells [first, limit) (every other one from `first` with `alternate`); the
/// shading follows the cell range at `at`.
void RangeShading(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, size_t at, bool wide,
                  bool alternate, bool raw, int* err) {
  const size_t size = wide ? 10 : 2;
  int first = 0, limit = 0;
  if (!Fits(s, at + size) || !CellRange(s, table, &first, &limit)) return;
  std::span<const uint8_t> b = s.operand.subspan(at, size);
  const int shd = wide ? _W_SPRM::AddShd(doc, b, err) : _W_SPRM::AddShd80(doc, ByteCursor(b).U16(), err);
  for (int i = first; i < limit && !*err; i += alternate ? 2 : 1) {
    if (raw) {
      table->SetShdRaw(i, shd, err);
    } else {
      table->SetShd(i, shd, err);
    }
  }
}

/// The sides of a cell margin modifier: flag byte at 2, width at 4.
struct MarginSides {
  uint8_t sides;
  int16_t width;
};
std::optional<MarginSides> ReadMarginSides(const WSprm& s) {
  if (!Fits(s, 6)) return std::nullopt;
  ByteCursor in(s.operand.subspan(2));
  const uint8_t sides = in.U8();
  in.Skip(1);
  return MarginSides{sides, in.I16()};
}

/// Sets the widths of cells [first, limit); the boundaries after them move with them.
void SetColumnWidths(const WSprm& s, _W_TABLE_STYLE* table, int* err) {
  int first = 0, limit = 0;
  if (!Fits(s, 4) || !CellRange(s, table, &first, &limit)) return;
  const int width = std::max<int>(0, ByteCursor(s.operand.subspan(2)).I16());
  for (int i = first; i < limit && !*err; ++i) {
    const int delta = table->DxaCenterAt(i) + width - table->DxaCenterAt(i + 1);
    for (int j = i + 1; j <= table->ItcMac() && !*err; ++j)
      table->SetDxaCenter(j, table->DxaCenterAt(j) + delta, err);
  }
}

void ApplyTable(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int* err) {
  int first = 0, limit = 0;
  switch (s.code) {
    case 0x3403:
      table->fCantSplit = U8(s) ? 1 : 0;
      break;
    case 0x3404:
      table->fTableHeader = U8(s) ? 1 : 0;
      break;
    case 0x3619:
      table->fKeepFollow = U8(s) ? 1 : 0;
      break;
    case 0x3465:
      table->fNoAllowOverlap = U8(s) ? 1 : 0;
      break;
    case 0x360D:
      table->pcVert = (U8(s) >> 4) & 3;
      table->pcHorz = (U8(s) >> 6) & 3;
      break;
    case 0x3663:
      table->fNeverBeenAutofit = U8(s) ? 1 : 0;
      break;
    case 0x347C:
      table->vertAlignStyle = static_cast<int8_t>(U8(s));
      break;
    case 0x347D:
      table->fNoWrapStyle = U8(s) ? 1 : 0;
      break;
    case 0x3488:
      table->cHorzBands = static_cast<int8_t>(U8(s));
      break;
    case 0x3489:
      table->cVertBands = static_cast<int8_t>(U8(s));
      break;
    case 0x5664:
      table->fBiDi = I16(s) ? 1 : 0;
      break;
    case 0x740A:
      table->tlp = I32(s);
      break;
    case 0xD68B:
    case 0xD68C:
    case 0xD68D:
    case 0xD68E:
    case 0xD68F:
    case 0xD690: {
      int32_t* own[6] = {&table->brcTop,   &table->brcLeft,    &table->brcBottom,
                         &table->brcRight, &table->brcInsideH, &table->brcInsideV};
      *own[s.code - 0xD68B] = _W_SPRM::AddBrc(doc, s.operand, err);
      break;
    }
    case 0xD47F:
    case 0xD680:
    case 0xD681:
    case 0xD682:
    case 0xD683:
    case 0xD684:
    case 0xD685:
    case 0xD686: {
      int32_t* by_style[8] = {&table->brcTopStyle,   &table->brcBottomStyle,  &table->brcLeftStyle,
                              &table->brcRightStyle, &table->brcInsideHStyle, &table->brcInsideVStyle,
                              &table->brcTL2BRStyle, &table->brcTR2BLStyle};
      *by_style[s.code == 0xD47F ? 0 : s.code - 0xD680 + 1] = _W_SPRM::AddBrc(doc, s.operand, err);
      break;
    }
    case 0xD687:
      table->shdCellStyle = _W_SPRM::AddShd(doc, s.operand, err);
      break;
    case 0xD660:
    case 0xD66B:
      table->shdTable = _W_SPRM::AddShd(doc, s.operand, err);
      break;
    case 0xD670:
      CellShading(doc, s, table, 0, true, true, err);
      break;
    case 0xD671:
      CellShading(doc, s, table, 22, true, true, err);
      break;
    case 0xD672:
      CellShading(doc, s, table, 44, true, true, err);
      break;
    case 0xD626:
      SetCellBrc(doc, s, table, BrcForm::kWord2, err);
      break;
    case 0xD61A:
    case 0xD61B:
    case 0xD61C:
    case 0xD61D: {
      const int side = s.code - 0xD61A;
      EditEachCell(
          doc, s, table, 4, 0,
          [&](_W_TC& tc, int, std::span<const uint8_t> b) {
            int32_t* sides[4] = {&tc.f.brcTop, &tc.f.brcLeft, &tc.f.brcBottom, &tc.f.brcRight};
            *sides[side] = _W_SPRM::BrcCv(doc, *sides[side], ByteCursor(b).U32(), err);
          },
          err);
      break;
    }
    case 0xD662:
      EditEachCell(
          doc, s, table, 4, 0,
          [&](_W_TC& tc, int, std::span<const uint8_t> b) {
            int32_t* sides[4] = {&tc.f.brcTop, &tc.f.brcLeft, &tc.f.brcBottom, &tc.f.brcRight};
            for (int k = 0; k < 4 && !*err; ++k) *sides[k] = _W_SPRM::BrcType(doc, *sides[k], b[k], err);
          },
          err);
      break;
    case 0xD635:
      if (Fits(s, 5) && CellRange(s, table, &first, &limit)) {
        const int8_t kind = static_cast<int8_t>(s.operand[2]);
        const int16_t width = ByteCursor(s.operand.subspan(3)).I16();
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int) {
              tc.f.ftsWidth = kind;
              tc.f.wWidth = width;
            },
            err);
      }
      break;
    case 0xD639:
      if (Fits(s, 2) && s.operand[0] < table->ItcMac()) {
        const int8_t no_wrap = s.operand[1] ? 1 : 0;
        EditCells(
            doc, table, s.operand[0], s.operand[0] + 1, [&](_W_TC& tc, int) { tc.f.fNoWrap = no_wrap; }, err);
      }
      break;
    case 0xF636:
      if (Fits(s, 3) && CellRange(s, table, &first, &limit)) {
        const int8_t fit = s.operand[2] ? 1 : 0;
        EditCells(
            doc, table, first, limit, [&](_W_TC& tc, int) { tc.f.fFitText = fit; }, err);
      }
      break;
    case 0xD630:
      DiagonalLines(doc, s, table, 0, true, err);
      break;
    case 0xD66C:
    case 0xD66D:
    case 0xD66E:
    case 0xD66F:
      DiagonalLines(doc, s, table, 15 * (s.code - 0xD66C + 1), true, err);
      break;
    case 0xD62A:
      DiagonalLines(doc, s, table, 0, false, err);
      break;
    case 0x5400:
      table->jc = static_cast<int16_t>(U16(s) & 3);
      break;
    case 0x548A:
      table->jc = static_cast<int16_t>(U8(s) & 3);
      break;
    case 0x560B:
      table->fBiDi = I16(s) ? 1 : 0;
      break;
    case 0x563A:
      table->istd = I16(s);
      break;
    case 0x9407:
      table->dyaRowHeight = I16(s);
      break;
    case 0x940E:
      table->dxaAbs = I16(s);
      break;
    case 0x940F:
      table->dyaAbs = I16(s);
      break;
    case 0x9410:
      table->dxaFromText = I16(s);
      break;
    case 0x9411:
      table->dyaFromText = I16(s);
      break;
    case 0x941E:
      table->dxaFromTextRight = I16(s);
      break;
    case 0x941F:
      table->dyaFromTextBottom = I16(s);
      break;
    case 0x9601:
      table->SetDxaLeft(I16(s));
      break;
    case 0x9602:
      table->SetDxaGapHalf(I16(s));
      break;
    case 0xD605:
      SetBorders(doc, s, table, false, err);
      break;
    case 0xD613:
      SetBorders(doc, s, table, true, err);
      break;
    case 0xD606:
    case 0xD608:
      DefTable(doc, s, table, err);
      break;
    case 0xD609:
      CellShading(doc, s, table, 0, false, false, err);
      break;
    case 0xD612:
      CellShading(doc, s, table, 0, true, false, err);
      break;
    case 0xD616:
      CellShading(doc, s, table, 22, true, false, err);
      break;
    case 0xD60C:
      CellShading(doc, s, table, 44, true, false, err);
      break;
    case 0xD620:
      SetCellBrc(doc, s, table, BrcForm::kOld, err);
      break;
    case 0xD62F:
      SetCellBrc(doc, s, table, BrcForm::kWide, err);
      break;
    case 0xD62B:
      if (Fits(s, 2) && s.operand[0] < table->ItcMac()) {
        const uint8_t how = s.operand[1];
        EditCells(
            doc, table, s.operand[0], s.operand[0] + 1,
            [&](_W_TC& tc, int) {
              tc.f.fVertMerge = how != 0;
              tc.f.fVertRestart = how == 3;
            },
            err);
      }
      break;
    case 0xD62C:
      if (Fits(s, 3) && CellRange(s, table, &first, &limit)) {
        const int8_t align = static_cast<int8_t>(s.operand[2] & 3);
        EditCells(
            doc, table, first, limit, [&](_W_TC& tc, int) { tc.f.vertAlign = align; }, err);
      }
      break;
    case 0x5624:  // merge: the first cell leads, the others join it
      if (CellRange(s, table, &first, &limit)) {
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int i) {
              tc.f.fFirstMerged = i == first;
              tc.f.fMerged = i != first;
            },
            err);
      }
      break;
    case 0x5625:
      if (CellRange(s, table, &first, &limit)) {
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int) {
              tc.f.fFirstMerged = 0;
              tc.f.fMerged = 0;
            },
            err);
      }
      break;
    case 0x7629:  // text flow: the flags are the word after the cell range
      if (Fits(s, 4) && CellRange(s, table, &first, &limit)) {
        const uint16_t flow = ByteCursor(s.operand.subspan(2)).U16();
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int) {
              tc.f.fVertical = flow & 1;
              tc.f.fBackward = (flow >> 1) & 1;
              tc.f.fRotateFont = (flow >> 2) & 1;
            },
            err);
      }
      break;
    case 0x7621:
      if (Fits(s, 4)) {
        const int at = s.operand[0];
        const int count = s.operand[1];
        const int width = ByteCursor(s.operand.subspan(2)).I16();
        if (at <= table->ItcMac() && count > 0 && table->ItcMac() + count <= 63 && width >= 0) {
          table->InsertCell(at, count, width, err);
          if (*err == ERR_FAILED) *err = ERR_OK;
        }
      }
      break;
    case 0x5622:
      if (CellRange(s, table, &first, &limit)) {
        table->DeleteCell(first, limit, err);
        if (*err == ERR_FAILED) *err = ERR_OK;
      }
      break;
    case 0x7623:
      SetColumnWidths(s, table, err);
      break;
    case 0xD634:
      if (const std::optional<MarginSides> m = ReadMarginSides(s)) {
        if (m->sides & 1) table->dyaCellTop = m->width;
        if (m->sides & 2) table->dxaCellLeft = m->width;
        if (m->sides & 4) table->dyaCellBottom = m->width;
        if (m->sides & 8) table->dxaCellRight = m->width;
      }
      break;
    case 0xD632: {
      const std::optional<MarginSides> m = ReadMarginSides(s);
      if (m && CellRange(s, table, &first, &limit)) {
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int) {
              if (m->sides & 1) tc.f.marginTop = m->width;
              if (m->sides & 2) tc.f.marginLeft = m->width;
              if (m->sides & 4) tc.f.marginBottom = m->width;
              if (m->sides & 8) tc.f.marginRight = m->width;
            },
            err);
      }
      break;
    }
    case 0xD62D:
    case 0xD62E:
      RangeShading(doc, s, table, 2, true, s.code == 0xD62E, false, err);
      break;
    case 0xD63B:
    case 0xD63C:
      RangeShading(doc, s, table, 3, true, s.code == 0xD63C, true, err);
      break;
    case 0x7627:
    case 0x7628:
      RangeShading(doc, s, table, 2, false, s.code == 0x7628, false, err);
      break;
    default:
      // Cell spacing, outer padding and the preferred widths of the table and around it are
      // known but not laid out.
      break;
  }
}

}  // namespace

// ---- paragraphs

namespace {

void ChangeTabs(const WSprm& s, _W_PARA_STYLE* para, bool tolerance, int* err) {
  ByteCursor in(s.operand);
  const int del = in.U8();
  if (!in.Has((tolerance ? 4 : 2) * del)) return;
  ByteCursor positions = in.Sub(2 * del);
  ByteCursor close = tolerance ? in.Sub(2 * del) : ByteCursor();
  for (int i = 0; i < del; ++i) {
    const int at = positions.I16();
    const int tol = tolerance ? std::abs(close.I16()) : 0;
    // Every stop within the tolerance goes.
    for (int k = para->TabCount() - 1; k >= 0; --k) {
      const int pos = para->TabPosAt(k);
      if (pos >= at - tol && pos <= at + tol) para->DeleteTabs(pos, pos, err);
      *err = ERR_OK;
    }
  }
  const int add = in.U8();
  if (!in.Has(3 * add)) return;
  ByteCursor positions_add = in.Sub(2 * add);
  ByteCursor kinds = in.Sub(add);
  for (int i = 0; i < add && !*err; ++i) {
    const int pos = positions_add.I16();
    const uint8_t kind = kinds.U8();
    para->DeleteTabs(pos, pos, err);
    *err = ERR_OK;
    para->AddTab(pos, kind, err);
  }
}

void ApplyPara(_W_DOCUMENT* doc, const WSprm& s, _W_PARA_STYLE* p, int* err) {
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
      p->pcVert = (U8(s) >> 4) & 3;
      p->pcHorz = (U8(s) >> 6) & 3;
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
      p->ilfo = I16(s);
      // A list paragraph that names no level is on the first.
      if (p->ilfo != 0 && p->ilvl == 255) p->ilvl = 0;
      break;
    case 0x443A: {
      const uint16_t flow = U16(s);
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
      p->anld = 0;
      break;
    case 0x840E:
    case 0x845D:
      p->dxaRight = I16(s);
      break;
    case 0x840F:
    case 0x845E:
      p->dxaLeft = I16(s);
      p->grfIndSet |= 1;
      break;
    case 0x4610:
    case 0x465F:  // nesting: the left indent moves by the value
      p->dxaLeft = static_cast<int16_t>(std::clamp(p->dxaLeft + I16(s), INT16_MIN, INT16_MAX));
      p->grfIndSet |= 1;
      break;
    case 0x8411:
    case 0x8460:
      p->dxaLeft1 = I16(s);
      p->grfIndSet |= 2;
      break;
    case 0x6412:  // line spacing; framing is not touched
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

// ---- sections

void _W_SPRM::ParseSecStyle(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_SEC_STYLE* sec, int* err) {
  *err = ERR_OK;
  if (!sec) return;
  int32_t* brc[4] = {&sec->brcTop, &sec->brcLeft, &sec->brcBottom, &sec->brcRight};
  WSprmWalker walker(grpprl);
  WSprm s;
  while (!*err && walker.Next(&s)) {
    switch (s.code) {
      case 0x3000:
        sec->cnsPgn = static_cast<int8_t>(U8(s));
        break;
      case 0x3001:
        sec->iHeadingPgn = static_cast<int8_t>(U8(s));
        break;
      case 0x3005:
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
        if (Fits(s, 3)) {
          const int i = s.operand[0];
          const int value = ByteCursor(s.operand.subspan(1)).U16();
          if (i < _W_SEC_STYLE::kMaxColumns) {
            if (s.code == 0xF203)
              sec->SetColumn(i, value, err);
            else
              sec->SetColumnSpace(i, value, err);
          }
        }
        break;
      default:
        break;
    }
  }
}

// ---- pictures

namespace {

/// Applies one picture modifier; others are left alone.
void PictureParse(_W_DOCUMENT* doc, const WSprm& s, _W_PICTURE_STYLE* pic, int* err) {
  switch (s.code) {
    case 0x2E00:  // border style of the picture
      pic->flags = U8(s);
      return;
    case 0xCE01: {  // scale and crops: six signed words
      if (!Fits(s, 12)) return;
      ByteCursor in(s.operand);
      pic->mx = in.I16();
      pic->my = in.I16();
      pic->dxaCropLeft = in.I16();
      pic->dyaCropTop = in.I16();
      pic->dxaCropRight = in.I16();
      pic->dyaCropBottom = in.I16();
      return;
    }
    default:
      break;
  }
  // The four borders, top, left, bottom, right, in each of the three border forms.
  if (s.code >= 0x6C02 && s.code <= 0x6C05) {
    pic->brc[s.code - 0x6C02] = _W_SPRM::AddBrc80(doc, s.operand, err);
  } else if (s.code >= 0xCE08 && s.code <= 0xCE0B) {
    pic->brc[s.code - 0xCE08] = _W_SPRM::AddBrc(doc, s.operand, err);
  } else if (s.code >= 0x4C02 && s.code <= 0x4C05) {
    pic->brc[s.code - 0x4C02] = _W_SPRM::AddBrc70(doc, s.operand, err);
  }
}

}  // namespace

void _W_SPRM::ParsePicture(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_PICTURE_STYLE* pic,
                           int* err) {
  *err = ERR_OK;
  if (!pic) return;
  WSprmWalker walker(grpprl);
  WSprm s;
  while (!*err && walker.Next(&s)) PictureParse(doc, s, pic, err);
}

}  // namespace zq
