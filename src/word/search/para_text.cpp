/*
 * Flattens a paragraph's line items into two parallel arrays, so that an index into the characters
 * also finds their places. Loading fills both in step, and the edge methods work out positions
 * from the items on demand. The places borrow pointers into the lines, so the text must be loaded
 * again after a new layout.
 */
#include "word/search/para_text.h"

namespace zq {

bool WParaText::CarriesText(int type) {
  switch (type) {
    case kItemString:
    case kItemDraw:
    case kItemTab:
    case kItemFieldStr:
    case kItemFieldPage:
    case kItemNumPages:
    case kItemNum:
      return true;
  }
  return false;
}

void WParaText::Clear() {
  para_ = nullptr;
  chars_.Clear();
  places_.Clear();
}

void WParaText::Load(const _W_TEXT_PARA* para, int* err) {
  Clear();
  para_ = para;
  for (const _W_LINE_REC* rec = para->Line(); rec && !*err; rec = rec->Next()) {
    const auto* line = static_cast<const _W_P_Line*>(rec);
    for (const _W_P_L_Item* item = line->First(); item && !*err; item = item->Next())
      if (CarriesText(item->Type())) AddItem(line, item, err);
  }
}

void WParaText::Add(const WTextPlace& place, int ch, int* err) {
  chars_.Add(static_cast<uint16_t>(ch), err);
  if (!*err) places_.Add(place, err);
  // When only the place failed to go in, the character comes out again, which keeps both arrays
  // the same length.
  if (*err && chars_.Size() > places_.Size()) chars_.RemoveAt(chars_.Size() - 1);
}

void WParaText::AddItem(const _W_P_Line* line, const _W_P_L_Item* item, int* err) {
  WTextPlace place{line, item, item->FirstChar(), item->FirstIdx()};
  const _W_BASE_CHAR* run = item->FirstChar();
  if (!run) return;
  // An inline object or a tab stands for the one character it was made from.
  if (item->Type() == kItemDraw || item->Type() == kItemTab)
    return Add(place, run->CharAt(item->FirstIdx()), err);
  // Text items: the text runs from the first position to the end position. The walk is bounded
  // by the run chain, so a broken end position never loops.
  const _W_BASE_CHAR* end = item->EndChar();
  for (int from = item->FirstIdx(); run && !*err; run = run->Next(), from = 0) {
    // From offset 3 of a 5-character run to end position 2 in the next run, this takes offsets 3
    // and 4, then 0 and 1.
    const int stop = run == end ? item->EndIdx() : run->Length();
    if (run->Type() == kRunText) {
      for (int k = from < 0 ? 0 : from; k < stop && !*err; ++k) {
        place.run = run;
        place.offset = k;
        Add(place, run->CharAt(k), err);
      }
    }
    if (run == end) break;
  }
}

float WParaText::Advance(int i) const {
  const WTextPlace& p = places_[i];
  if (p.run->Type() == kRunText && p.item->Type() != kItemDraw && p.item->Type() != kItemTab)
    return static_cast<const _W_TEXT_CHAR*>(p.run)->WidthAt(p.offset);
  return p.item->width;
}

float WParaText::Left(int i) const {
  const _W_P_L_Item* item = places_[i].item;
  float x = item->x;
  // Sums back to the item's first character: with x 10 and widths 4 and 5, the third character
  // starts at 19.
  for (int k = i - 1; k >= 0 && places_[k].item == item; --k) x += Advance(k);
  return x;
}

float WParaText::Right(int i) const { return Left(i) + Advance(i); }

}  // namespace zq
