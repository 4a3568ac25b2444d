/*
 * Copies and compares the small border, shading and cell records, and derives a shading percentage
 * and a cell's character-width policy from their codes. Each Clone makes a new object through New
 * and copies the record's own fields, returning the empty reference if New gives none. Each
 * Compare answers only equal (0) or different (-1), so it cannot be used for sorting. A field
 * added to a record must go into both, or copies lose it and differing records compare equal.
 */
#include "word/model/records.h"

#include <array>
#include <cstring>

namespace zq {

Ref<_W_BRC> _W_BRC::Clone(int* err) const {
  Ref<_W_BRC> copy = New(app(), err);
  if (!copy) return copy;
  copy->fShadow = fShadow;
  copy->fFrame = fFrame;
  copy->dptLineWidth = dptLineWidth;
  copy->brcType = brcType;
  copy->dptSpace = dptSpace;
  copy->ico = ico;
  copy->cv = cv;
  return copy;
}

// The cast is unchecked, so `other` must be a _W_BRC.
int _W_BRC::Compare(_ARRAY_HASH_ITEM* other) {
  const _W_BRC* o = static_cast<const _W_BRC*>(other);
  const bool same = fShadow == o->fShadow && fFrame == o->fFrame && dptLineWidth == o->dptLineWidth &&
                    brcType == o->brcType && dptSpace == o->dptSpace && ico == o->ico && cv == o->cv;
  return same ? 0 : -1;
}

Ref<_W_SHD> _W_SHD::Clone(int* err) const {
  Ref<_W_SHD> copy = New(app(), err);
  if (!copy) return copy;
  copy->icoFore = icoFore;
  copy->icoBack = icoBack;
  copy->ipat = ipat;
  copy->cvFore = cvFore;
  copy->cvBack = cvBack;
  return copy;
}

int _W_SHD::Compare(_ARRAY_HASH_ITEM* other) {
  const _W_SHD* o = static_cast<const _W_SHD*>(other);
  const bool same = icoFore == o->icoFore && icoBack == o->icoBack && ipat == o->ipat &&
                    cvFore == o->cvFore && cvBack == o->cvBack;
  return same ? 0 : -1;
}

int _W_SHD::Percent() const {
  // Tenths of a percent for the percentage patterns 2-13 and 35-62; 14-34 are hatches.
  static constexpr std::array<int16_t, 12> kLow = {50, 100, 200, 250, 300, 400, 500, 600, 700, 750, 800, 900};
  static constexpr std::array<int16_t, 28> kHigh = {25,  75,  125, 150, 175, 225, 275, 325, 350, 375,
                                                    425, 450, 475, 525, 550, 575, 625, 650, 675, 725,
                                                    775, 825, 850, 875, 925, 950, 975, 970};
  // Pattern 4 gives kLow[2], 200 or 20%; pattern 37 gives kHigh[2], 125 or 12.5%. These ranges
  // must match IsPercent.
  if (ipat >= 2 && ipat <= 13) return kLow[ipat - 2];
  if (ipat >= 35 && ipat <= 62) return kHigh[ipat - 35];
  return 0;
}

Ref<_W_TC> _W_TC::Clone(int* err) const {
  Ref<_W_TC> copy = New(app(), err);
  if (copy) copy->f = f;
  return copy;
}

int _W_TC::Compare(_ARRAY_HASH_ITEM* other) {
  // memcmp also reads padding bytes, so this stops the build if a new field leaves a gap in
  // Fields.
  static_assert(std::has_unique_object_representations_v<Fields>);
  return std::memcmp(&f, &static_cast<const _W_TC*>(other)->f, sizeof(Fields)) == 0 ? 0 : -1;
}

int _W_TC::GetCharWidthAlgorism() const {
  // With no text flow set, the flags decide, and fRotateFont counts only when fVertical is set.
  if (f.textFlow == -1) return f.fVertical ? (f.fRotateFont ? 5 : 2) : 1;
  static constexpr std::array<int8_t, 7> kByFlow = {5, 5, 5, 1, 1, 5, 5};
  // A set flow overrides the flags: 4 gives 1 even with fVertical on, and codes outside 1-7 count
  // as horizontal.
  return f.textFlow >= 1 && f.textFlow <= 7 ? kByFlow[f.textFlow - 1] : 1;
}

Ref<_W_TCD> _W_TCD::Clone(int* err) const {
  Ref<_W_TCD> copy = New(app(), err);
  if (!copy) return copy;
  copy->brcTL2BR = brcTL2BR;
  copy->brcTR2BL = brcTR2BL;
  return copy;
}

int _W_TCD::Compare(_ARRAY_HASH_ITEM* other) {
  const _W_TCD* o = static_cast<const _W_TCD*>(other);
  return brcTL2BR == o->brcTL2BR && brcTR2BL == o->brcTR2BL ? 0 : -1;
}

}  // namespace zq
