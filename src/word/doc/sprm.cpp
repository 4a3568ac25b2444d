/*
 * Splits a grpprl into modifiers and decodes borders, shading and dates from their several stored
 * layouts. WSprmWalker works out each operand's length from the code, and both QuerySprm and
 * ParsePicture advance through it. The Add functions follow one pattern: create a record, fill it
 * from the bytes, and hand it to the document, whose index they return. Index 0 stands for no
 * record, so callers can store the result directly.
 */
#include "word/doc/sprm.h"

#include "word/doc/sprm_common.h"

namespace zq {

bool WSprmWalker::Next(WSprm* sprm) {
  if (!in_.Has(2)) return false;
  const uint16_t code = in_.U16();
  int64_t size = 0;
  // The top three bits of the code give the operand size: 0x0835 gives 0 and one byte, 0x4A43
  // gives 2 and two bytes, 0x6A03 gives 3 and four bytes. Only 6, as in 0xCA71, reaches the
  // default, where the length is stored in front of the operand.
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
        // Table definitions have a 16-bit length that counts one more than the bytes that follow:
        // 25 means an operand of 24.
        size = static_cast<int64_t>(in_.U16()) - 1;
      } else if (code == kSprmPChgTabs && in_.Peek() == 255) {
        // The stated size 255 means: as long as the two lists it holds.
        ByteCursor peek(in_.Rest());
        // Measured on a second cursor, so that in_ still stands at the size byte when the operand
        // is cut out.
        peek.Skip(1);
        const int del = peek.U8();
        peek.Skip(4 * del);
        const int add = peek.U8();
        // Deleted tabs take four bytes each and added ones three. With 2 deleted and 3 added this
        // is 1 + 1 + 8 + 1 + 9 = 20; without the size byte the operand is 19 bytes and begins at
        // the delete count.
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
  // Ok() catches a length field that itself ran past the end of the list.
  if (!in_.Ok() || !in_.Has(size)) return false;
  sprm->code = code;
  sprm->operand = in_.Bytes(size);
  return true;
}

bool QuerySprm(std::span<const uint8_t> grpprl, uint16_t code, WSprm* found) {
  WSprmWalker walker(grpprl);
  WSprm sprm;
  while (walker.Next(&sprm)) {
    // The first match wins here, while the Parse functions apply the whole list and so let a later
    // duplicate win. Without a match `found` is left as it was.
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
  // Index 0 and anything above 16 give "not set" instead of reading past the table. Index 2 gives
  // 0xFF0000, which is blue because blue is the high byte.
  return ico > 0 && ico < 17 ? kPalette[ico] : kWordColorNotSet;
}

int _W_SPRM::AddBrc(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err) {
  if (bytes.size() < 8) return 0;
  Ref<_W_BRC> brc = _W_BRC::New(doc->app(), err);
  if (*err) return 0;
  ByteCursor in(bytes);
  const uint32_t cv = in.U32();
  // Only the last four bytes decide; the colour in front of a nil border is ignored.
  const bool nil = bytes[4] == 0xFF && bytes[5] == 0xFF && bytes[6] == 0xFF && bytes[7] == 0xFF;
  if (nil) {
    brc->brcType = _W_BRC::kTypeNil;
  } else {
    brc->cv = ColorOf(cv);
    brc->dptLineWidth = in.U8();
    brc->brcType = in.U8();
    const uint8_t bits = in.U8();
    // One byte holds three fields: 0x64 gives spacing 4, shadow 1 and frame 1.
    brc->dptSpace = bits & 0x1F;
    brc->fShadow = (bits >> 5) & 1;
    brc->fFrame = (bits >> 6) & 1;
  }
  return doc->AddBrc(brc.get(), err);
}

int _W_SPRM::AddBrc80(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err) {
  if (bytes.size() < 4) return 0;
  const bool nil = bytes[0] == 0xFF && bytes[1] == 0xFF && bytes[2] == 0xFF && bytes[3] == 0xFF;
  // All zeros means no border and stores nothing, whereas nil is stored as a record of its own.
  // AddBrc makes no such exception for zeros.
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

int _W_SPRM::AddDttm(_W_DOCUMENT* doc, uint32_t packed, int* err) {
  Ref<_W_DTTM> dttm = _W_DTTM::New(doc->app(), err);
  if (*err) return 0;
  // The fields lie from the lowest bit up in 6, 5, 5, 4, 9 and 3 bits. A year field of 104 gives
  // 2004. A zero word still builds a record, with day and month 0 and year 1900.
  dttm->minute = static_cast<int8_t>(packed & 0x3F);
  dttm->hour = static_cast<int8_t>((packed >> 6) & 0x1F);
  dttm->day = static_cast<int8_t>((packed >> 11) & 0x1F);
  dttm->month = static_cast<int8_t>((packed >> 16) & 0xF);
  dttm->year = static_cast<int16_t>(((packed >> 20) & 0x1FF) + 1900);
  dttm->weekday = static_cast<int8_t>((packed >> 29) & 7);
  return doc->AddDttm(dttm.get(), err);
}

int _W_SPRM::AddBrc10(_W_DOCUMENT* doc, uint16_t value, int* err) {
  // The low nine bits hold the two line widths and the gap between them. When they are zero there
  // is no line to draw, whatever the spacing and shadow bits say.
  if ((value & 0x1FF) == 0) return 0;
  const int line2 = value & 7, space = (value >> 3) & 7, line1 = (value >> 6) & 7;
  Ref<_W_BRC> brc = _W_BRC::New(doc->app(), err);
  if (*err) return 0;
  uint8_t type = 0, width = 0;
  if (line2 == 0 && space == 0) {
    // With a single line, 1, 2 and 4 are real widths, while 6 and 7 are codes for a line style. So
    // 0x0080 gives line1 = 2, type 1 and width 2; 0x0049 has all three fields at 1 and becomes
    // type 3 below.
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
  // Types set without a width get width 1; type 0 keeps width 0.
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
  // Runs after the style is set because codes 6 and 7 replace it: 0x0206 first gives type 2, then
  // type 6 with width 6.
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
  // With only two bytes, colour and spacing keep the values of a fresh record.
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
  // Other records may hold the same index, so the change goes into a clone; editing the shared
  // border would alter them too.
  Ref<_W_BRC> brc = old ? old->Clone(err) : _W_BRC::New(doc->app(), err);
  // On failure the old index goes back, so a caller that stores the result keeps its border.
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
  // Checked before interning, so a nil shading never enters the shared table.
  if (shd->ipat == 0xFFFF) return 0;  // nil shading: none
  return doc->AddShd(shd.get(), err);
}

int _W_SPRM::AddShd80(_W_DOCUMENT* doc, uint16_t value, int* err) {
  if (value == 0xFFFF || value == 0) return 0;
  Ref<_W_SHD> shd = _W_SHD::New(doc->app(), err);
  if (*err) return 0;
  // Five bits of foreground, five of background and six of pattern: 0x0C41 gives 1, 2 and 3. The
  // colour fields reach 31, and IcoColor turns those above 16 into "not set".
  shd->icoFore = value & 0x1F;
  shd->icoBack = (value >> 5) & 0x1F;
  shd->ipat = value >> 10;
  shd->cvFore = IcoColor(shd->icoFore);
  shd->cvBack = IcoColor(shd->icoBack);
  return doc->AddShd(shd.get(), err);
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
    // The code's distance from the first of its group is the border's slot: 0x6C04 fills slot 2.
    // The three forms share the slots, so the last one in the list wins, and an operand too short
    // to decode sets index 0 instead of keeping the earlier border.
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
  // With no record to fill, nothing is walked and the status stays ERR_OK.
  if (!pic) return;
  WSprmWalker walker(grpprl);
  WSprm s;
  while (!*err && walker.Next(&s)) PictureParse(doc, s, pic, err);
}

}  // namespace zq
