/*
 * Answers the colour and typeface lookups of a document theme. Both numberings of scheme colours
 * are first turned into one slot number, and the slot array then gives the colour, with -1
 * standing for none. Shade variants change only the lightness of the colour found that way.
 */
#include "ooxml/viewer/theme.h"

#include "ooxml/values/presentation_value.h"
#include "ooxml/viewer/colour_transforms.h"

namespace zq {
namespace {

// DrawingML scheme indexes 0-11 and colour-map tokens 0-11 to slots.
constexpr int kSlotOfIndex[12] = {SCHEME_LT1,     SCHEME_DK1,     SCHEME_LT2,     SCHEME_DK2,
                                  SCHEME_ACCENT1, SCHEME_ACCENT2, SCHEME_ACCENT3, SCHEME_ACCENT4,
                                  SCHEME_ACCENT5, SCHEME_ACCENT6, SCHEME_HLINK,   SCHEME_FOL_HLINK};
constexpr int kSlotOfMapToken[12] = {SCHEME_DK1,     SCHEME_LT1,     SCHEME_DK2,       SCHEME_LT2,
                                     SCHEME_ACCENT1, SCHEME_ACCENT2, SCHEME_ACCENT3,   SCHEME_ACCENT4,
                                     SCHEME_ACCENT5, SCHEME_ACCENT6, SCHEME_FOL_HLINK, SCHEME_HLINK};

// Lightness factors of shade variants 1-5.
constexpr float kBlackSteps[5] = {0.5f, 0.35f, 0.25f, 0.15f, 0.05f};
// A positive factor moves the lightness towards white and a negative one towards black, so black
// has only positive steps and white only negative ones.
constexpr float kWhiteSteps[5] = {-0.05f, -0.15f, -0.25f, -0.35f, -0.5f};
constexpr float kColourSteps[5] = {0.8f, 0.6f, 0.4f, -0.25f, -0.5f};

}  // namespace

int SchemeSlotOf(int n) {
  if (n >= 0 && n < 12) return kSlotOfIndex[n];
  if (n >= kColorMapToken && n < kColorMapToken + 12) return kSlotOfMapToken[n - kColorMapToken];
  return -1;
}

int _ColorScheme::Color(int n) const {
  const int slot = SchemeSlotOf(n);
  return slot < 0 ? -1 : slots[slot];
}

int _ColorScheme::Theme_Color(int token, int variant) const {
  // Plain scheme indexes, which `Color` accepts, are refused here.
  if (token < kColorMapToken || token >= kColorMapToken + 12) return -1;
  const int colour = Color(token);
  // A slot the theme does not give is no colour in every shade: -1 is a marker, not white.
  if (variant == 0 || colour == -1) return colour;
  const Hsl hsl = colour_math::ToHsl(colour);
  float f = 0;
  if (variant >= 1 && variant <= 5) {
    const float* steps = (colour & 0xFFFFFF) == 0          ? kBlackSteps
                         : (colour & 0xFFFFFF) == 0xFFFFFF ? kWhiteSteps
                                                           : kColourSteps;
    f = steps[variant - 1];
  }
  // For lightness 0.4, f = 0.8 gives 0.4 * 0.2 + 0.8 = 0.88 and f = -0.5 gives 0.4 * 0.5 = 0.2, so
  // the result stays within 0 to 1. A variant outside 0 to 5 leaves f at 0 and the lightness as it
  // was.
  const float l = f >= 0 ? hsl.l * (1 - f) + f : hsl.l * (1 + f);
  return colour_math::FromHsl(hsl.h, hsl.s, l);
}

void _FontScheme::Construct(std::string_view key, _STRING* typeface, int* err) {
  if (key.empty() || !typeface) return Fail(err, ERR_BAD_ARGUMENT);
  key_.SetApp(app());
  key_.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.data()), key.size()), err);
  typeface_ = Ref<_STRING>(typeface);
}

_FontScheme* _Theme::FontScheme(std::string_view key) const {
  for (const Ref<_FontScheme>& font : fonts_)
    if (font->Key() == key) return font.get();
  return nullptr;
}

_FontScheme* _Theme::FontScheme(const _STRING* key) const {
  if (!key) return nullptr;
  for (const Ref<_FontScheme>& font : fonts_) {
    const std::string_view k = font->Key();
    // Equal lengths let the loop below index both texts with one counter.
    if (static_cast<int>(k.size()) != key->Length()) continue;
    bool same = true;
    for (int i = 0; same && i < key->Length(); ++i) same = key->GetAt(i) == static_cast<uint8_t>(k[i]);
    if (same) return font.get();
  }
  return nullptr;
}

}  // namespace zq
