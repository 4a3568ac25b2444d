/*
 * Lets character records be shared by value and turns their stored units into colours and sizes.
 * HashKey and Compare work over the same scalar bytes and the same five names, and must stay in
 * step for equal records to be found. CloneRecord gives a separate record to change.
 */
#include "word/model/char_style.h"

#include <cstring>
#include <type_traits>

#include "graphics/colour/index_color.h"
#include "word/model/field_hash.h"

namespace zq {

// One more int8_t field would add padding, whose bytes can differ between equal records; this
// stops the build instead.
static_assert(std::has_unique_object_representations_v<WCharFields>);

bool SameName(const _STRING* a, const _STRING* b) {
  if (!a || !b) return a == b;
  if (a == b) return true;
  const int n = a->Length();
  if (n != b->Length()) return false;
  for (int i = 0; i < n; ++i)
    if (a->GetAt(i) != b->GetAt(i)) return false;
  return true;
}

int _W_CHAR_STYLE::HashKey() {
  uint32_t h = HashFields(Fields());
  for (const _STRING* name : {style_.get(), ascii_.get(), east_asia_.get(), h_ansi_.get(), symbol_.get()})
    h = HashMix(h, name ? name->MakeHashKey() : 0);
  // The mask keeps the key from being negative as an int.
  return static_cast<int>(h & 0x7FFFFFFF);
}

// Unequal records answer -1 whichever is greater, so the result cannot be used for sorting.
int _W_CHAR_STYLE::Compare(_HASH_ITEM* other) {
  const _W_CHAR_STYLE* o = static_cast<const _W_CHAR_STYLE*>(other);
  if (std::memcmp(&Fields(), &o->Fields(), sizeof(WCharFields)) != 0) return -1;
  const bool names = SameName(style_.get(), o->style_.get()) && SameName(ascii_.get(), o->ascii_.get()) &&
                     SameName(east_asia_.get(), o->east_asia_.get()) &&
                     SameName(h_ansi_.get(), o->h_ansi_.get()) && SameName(symbol_.get(), o->symbol_.get());
  return names ? 0 : -1;
}

Ref<_W_CHAR_STYLE> _W_CHAR_STYLE::CloneRecord(int* err) const {
  Ref<_W_CHAR_STYLE> copy = New(app(), err);
  if (!copy) return copy;
  static_cast<WCharFields&>(*copy) = Fields();
  copy->grfSet = grfSet;
  copy->style_ = style_;
  copy->ascii_ = ascii_;
  copy->east_asia_ = east_asia_;
  copy->h_ansi_ = h_ansi_;
  copy->symbol_ = symbol_;
  return copy;
}

Ref<_CHAR_STYLE> _W_CHAR_STYLE::Clone(int* err) { return CloneRecord(err); }

int _W_CHAR_STYLE::Color(_IndexColor* table) const {
  if (table) return cv != kWordColorNotSet ? table->Color(cv, 0) : table->IndexColor(ico);
  return cv != kWordColorNotSet ? cv : -1;
}

int _W_CHAR_STYLE::UnderlineColor(_IndexColor* table) const {
  if (cvUl == kWordColorNotSet) return Color(table);
  return table ? table->Color(cvUl, 0) : cvUl;
}

int _W_CHAR_STYLE::FontSize(const _W_CHAR_STYLE* props) { return props ? props->hps * 600 / 144 : 0; }

// Both divisions round down: a superscript of hps 20 becomes 13 half-points, then 54 units,
// against 83 at full size.
int _W_CHAR_STYLE::FontSize_UseIss() const {
  int half_points = hps;
  if (iss == 1 || iss == 2) half_points = half_points * 650 / 1000;
  return half_points * 600 / 144;
}

}  // namespace zq
