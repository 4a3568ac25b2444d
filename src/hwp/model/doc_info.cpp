/*
 * Answers lookups on the document's shared tables and writes numbers in the HWP number shapes.
 * Character shapes are interned: `InternCharShape` finds an equal shape through `Hash` and `==`,
 * or appends one, and so returns an index that stays valid as the table grows. `HwpNumberText`
 * builds prefix, number and suffix in a caller's buffer, taking its format code from
 * `HwpNumberFormat`. The remaining functions are small reads that change nothing.
 */
#include "hwp/model/doc_info.h"

#include "base/numbers/std_lib.h"

namespace zq {

// Stored positions are read only above two colours, and `positions` holds ten, so `colour_count`
// must not exceed ten.
int32_t HwpFill::PosAt(int i) const {
  if (i < 0 || i >= colour_count) return -1;
  if (colour_count > 2) return positions[i];
  return i == 0 ? 0 : 10000;
}

// Looks at the four sides only; a diagonal line does not count.
bool HwpBorderFill::IsBorderNull() const {
  for (const HwpLine& side : sides)
    if (side.kind != 0) return false;
  return true;
}

// True when the four sides are alike, which includes four sides of kind 0 with equal width and
// colour.
bool HwpBorderFill::IsBorderAll() const {
  for (const HwpLine& side : sides)
    if (side.kind != sides[0].kind || side.width != sides[0].width || side.colour != sides[0].colour)
      return false;
  return true;
}

bool HwpCharShape::operator==(const HwpCharShape& o) const {
  if (shadow_x != o.shadow_x || shadow_y != o.shadow_y || base_size != o.base_size ||
      properties != o.properties || text_colour != o.text_colour || underline_colour != o.underline_colour ||
      shade_colour != o.shade_colour || shadow_colour != o.shadow_colour)
    return false;
  for (int i = 0; i < kHwpScripts; ++i)
    if (faces[i] != o.faces[i] || ratios[i] != o.ratios[i] || spacings[i] != o.spacings[i] ||
        sizes[i] != o.sizes[i] || offsets[i] != o.offsets[i])
      return false;
  return true;
}

// Equal shapes must hash alike or interning would miss them, so a field that `==` ignores must not
// be mixed in here.
uint32_t HwpCharShape::Hash() const {
  uint32_t h = 2166136261u;
  auto mix = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
  mix(static_cast<uint32_t>(base_size));
  mix(properties);
  mix(text_colour);
  mix(underline_colour);
  mix(shade_colour);
  mix(shadow_colour);
  // The casts stop sign extension: a `shadow_x` of -1 becomes 0xFF, where 0xFFFFFFFF would swamp
  // the bits of `shadow_y`.
  mix(static_cast<uint8_t>(shadow_x) | (static_cast<uint8_t>(shadow_y) << 8));
  for (int i = 0; i < kHwpScripts; ++i) {
    mix(faces[i] | (static_cast<uint32_t>(ratios[i]) << 16) | (static_cast<uint32_t>(sizes[i]) << 24));
    mix(static_cast<uint8_t>(spacings[i]) | (static_cast<uint32_t>(static_cast<uint8_t>(offsets[i])) << 8));
  }
  return h;
}

int _HWP_DocInfo::InternCharShape(const HwpCharShape& shape, int* err) {
  // The index is built on the first call only. Shapes put straight into `char_shapes` after that
  // are not found here, and indexed entries must not be changed, since their keys would no longer
  // fit.
  if (!char_shapes_indexed_) {
    // Index what the readers have put in the table so far, once.
    for (int i = 0; i < char_shapes.Size() && !*err; ++i) {
      // A taken key moves on to the next free one: if 100 and 101 are in use, the entry goes to
      // 102. Of equal shapes the earlier one is met first, so its index is the one returned.
      uint32_t key = char_shapes[i].Hash();
      while (char_shape_index_.Find(key)) ++key;
      char_shape_index_.Put(key, i, err);
    }
    if (*err) return -1;
    char_shapes_indexed_ = true;
  }
  // Each probe passes one entry of the index, so the walk ends.
  uint32_t key = shape.Hash();
  // A key may belong to another shape that collided or was moved on, hence the full comparison.
  // The walk stops at a free key, which the new entry then takes.
  for (const int32_t* at = char_shape_index_.Find(key); at; at = char_shape_index_.Find(++key))
    if (char_shapes[*at] == shape) return *at;
  const int index = char_shapes.Size();
  if (!char_shapes.Add(shape, err)) return -1;
  char_shape_index_.Put(key, index, err);
  return *err ? -1 : index;
}

void _HWP_DocInfo::Construct(int* err) {
  char_shape_index_.SetApp(app());
  void* a = app();
  bin_items.SetApp(a);
  for (auto& group : faces) group.SetApp(a);
  border_fills.SetApp(a);
  char_shapes.SetApp(a);
  tab_defs.SetApp(a);
  numberings.SetApp(a);
  bullets.SetApp(a);
  para_shapes.SetApp(a);
  styles.SetApp(a);
}

}  // namespace zq

namespace zq {

// Shapes count from 1: shape 3 reads `kFormats[2]` and gives 2.
int HwpNumberFormat(int shape) {
  static constexpr int kFormats[16] = {18, 1, 2, 3, 4, 3, 4, 24, 24, 25, 25, 41, 44, 44, 3001, 3002};
  return shape >= 1 && shape <= 16 ? kFormats[shape - 1] : 0;
}

int HwpNumberText(int shape, int number, uint16_t user_symbol, uint16_t prefix, uint16_t suffix,
                  uint16_t* out, int room) {
  static constexpr uint16_t kSymbols[4] = {0x002A, 0x2020, 0x2021, 0x00A7};
  if (number < 1) number = 1;
  int n = 0;
  if (prefix) out[n++] = prefix;
  // Keeps a unit free for the suffix when the number is measured against the room.
  const int tail = suffix ? 1 : 0;
  if (shape == kHwpSymbolCycle) {
    // The symbols come round every four numbers: 1 gives "*", 4 the section sign, 5 "*" again.
    out[n++] = kSymbols[(number - 1) % 4];
  } else if (shape == kHwpSymbolRepeat) {
    // Number 5 gives five symbols, 6 one, 7 two. With prefix and suffix that is at most seven
    // units, within the least room a caller must offer.
    for (int i = 0; i <= (number - 1) % 5; ++i) out[n++] = user_symbol ? user_symbol : 0x250C;
  } else {
    // The call without a buffer measures, the second writes at `n`. A number that does not fit is
    // left out whole, while prefix and suffix are still written.
    const int format = HwpNumberFormat(shape);
    if (_StdLib::number_format(format, number, nullptr, 0) <= room - n - tail)
      n += _StdLib::number_format(format, number, out, n);
  }
  if (suffix) out[n++] = suffix;
  return n;
}

namespace {

// Compares unit by unit, so case matters; a missing name matches nothing, not even an empty one.
bool SameName(const _STRING* own, std::u16string_view name) {
  if (!own || own->Length() != static_cast<int>(name.size())) return false;
  for (int i = 0; i < own->Length(); ++i)
    if (own->GetAt(i) != name[i]) return false;
  return true;
}

}  // namespace

int32_t _HWP_DocInfo::StyleCharShape(std::u16string_view name) const {
  // The English name, else the local one: some files name their styles only in their language.
  for (const HwpStyle& style : styles)
    if (SameName(style.english_name.get(), name) || SameName(style.local_name.get(), name))
      return style.char_shape;
  // Reached only when no name matched. A matching style returns its own `char_shape`, which may
  // itself be -1.
  return styles.Empty() ? -1 : styles[0].char_shape;
}

// Kind 9 reads `kWeights[2]` and gives 11; kinds outside 7 to 13 weigh 1.
int HwpLineWeight(int kind) {
  static constexpr int kWeights[7] = {5, 7, 11, 11, 11, 7, 7};
  return kind >= 7 && kind <= 13 ? kWeights[kind - 7] : 1;
}

}  // namespace zq
