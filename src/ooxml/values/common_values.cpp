// The shared converters: numbers, booleans, lengths and colours.
#include "base/numbers/saturate.h"
#include "ooxml/values/colour_names.h"
#include "ooxml/values/name_table.h"
#include "ooxml/values/number_text.h"
#include "ooxml/values/xml_value.h"

namespace zq {

using namespace xml_number;

namespace {

// Word forms only: `ToBool` deals with whole numbers such as "1" before it looks here.
ZQ_NAMES(kBoolNames, {"t", 1}, {"f", 0}, {"true", 1}, {"false", 0}, {"on", 1}, {"off", 0});

ZQ_NAMES(kColorNames, {"auto", kColorAuto}, {"black", RgbColor(0, 0, 0)},
         {"silver", RgbColor(0xC0, 0xC0, 0xC0)}, {"gray", RgbColor(0x80, 0x80, 0x80)},
         {"white", RgbColor(0xFF, 0xFF, 0xFF)}, {"maroon", RgbColor(0x80, 0, 0)},
         {"red", RgbColor(0xFF, 0, 0)}, {"purple", RgbColor(0x80, 0, 0x80)},
         {"fuchsia", RgbColor(0xFF, 0, 0xFF)}, {"green", RgbColor(0, 0x80, 0)},
         {"lime", RgbColor(0, 0xFF, 0)}, {"olive", RgbColor(0x80, 0x80, 0)},
         {"yellow", RgbColor(0xFF, 0xFF, 0)}, {"navy", RgbColor(0, 0, 0x80)}, {"blue", RgbColor(0, 0, 0xFF)},
         {"teal", RgbColor(0, 0x80, 0x80)}, {"aqua", RgbColor(0, 0xFF, 0xFF)});

// The way back from a colour: the names above but gray and aqua, and "none".
ZQ_NAMES(kWrittenColorNames, {"none", kColorNone}, {"auto", kColorAuto}, {"black", RgbColor(0, 0, 0)},
         {"silver", RgbColor(0xC0, 0xC0, 0xC0)}, {"white", RgbColor(0xFF, 0xFF, 0xFF)},
         {"maroon", RgbColor(0x80, 0, 0)}, {"red", RgbColor(0xFF, 0, 0)}, {"purple", RgbColor(0x80, 0, 0x80)},
         {"fuchsia", RgbColor(0xFF, 0, 0xFF)}, {"green", RgbColor(0, 0x80, 0)},
         {"lime", RgbColor(0, 0xFF, 0)}, {"olive", RgbColor(0x80, 0x80, 0)},
         {"yellow", RgbColor(0xFF, 0xFF, 0)}, {"navy", RgbColor(0, 0, 0x80)}, {"blue", RgbColor(0, 0, 0xFF)},
         {"teal", RgbColor(0, 0x80, 0x80)});

// VML's system colours as they look on a default desktop: the window is white, its text black.
ZQ_NAMES(kSystemColorNames, {"window", RgbColor(0xFF, 0xFF, 0xFF)}, {"windowText", RgbColor(0, 0, 0)});

// The codes are tokens for theme slots, not RGB values. Background and light names share a slot,
// as do text and dark names: "bg1" and "lt1" both give slot 0, "tx1" and "dk1" slot 1.
ZQ_NAMES(kSchemeColors, {"bg1", kThemeColorToken + 0}, {"lt1", kThemeColorToken + 0},
         {"tx1", kThemeColorToken + 1}, {"dk1", kThemeColorToken + 1}, {"bg2", kThemeColorToken + 2},
         {"lt2", kThemeColorToken + 2}, {"tx2", kThemeColorToken + 3}, {"dk2", kThemeColorToken + 3},
         {"accent1", kThemeColorToken + 4}, {"accent2", kThemeColorToken + 5},
         {"accent3", kThemeColorToken + 6}, {"accent4", kThemeColorToken + 7},
         {"accent5", kThemeColorToken + 8}, {"accent6", kThemeColorToken + 9},
         {"hlink", kThemeColorToken + 10}, {"folHlink", kThemeColorToken + 11},
         {"phClr", kThemeColorToken + kThemePlaceholderSlot});

// The OfficeArt colour reference "the shape's fill colour, modified": darken 1, lighten 2.
constexpr uint32_t kFillColorReference = 0x100000F0;
// Bit 28 is left out because `kFillColorReference` already sets it, and the low 16 bits hold the
// modifier; so the parts summed in `ToColor2` never overlap or carry.
constexpr uint32_t kModifierParameterMask = 0x6FFF0000;

// The longest name of `table` that `text` begins with.
template <class Table>
std::optional<int> PrefixName(const Table& table, std::string_view text) {
  // Only a strictly longer match replaces the one held, so table order does not matter:
  // "windowText" matches "window" first, then settles on "windowText".
  std::optional<int> found;
  size_t longest = 0;
  for (const NameCode& entry : table)
    if (entry.name.size() > longest && text.substr(0, entry.name.size()) == entry.name) {
      found = entry.code;
      longest = entry.name.size();
    }
  return found;
}

}  // namespace

namespace xml_colour {

std::optional<int> ExactName(std::string_view text) { return kColorNames.Find(text); }

// System names are tried first; `ExactName` does not look in their table, so "window" is a colour
// only here.
std::optional<int> LeadingName(std::string_view text) {
  const std::optional<int> system = PrefixName(kSystemColorNames, text);
  return system ? system : PrefixName(kColorNames, text);
}

std::optional<int> HexRgb(std::string_view digits) {
  if (digits.size() != 6 && digits.size() != 3) return std::nullopt;
  for (char ch : digits)
    if (!IsHexDigit(ch)) return std::nullopt;
  int rgb[3];
  // A short digit stands for itself twice, and 17 times the digit does that: "F80" gives 255, 136,
  // 0, the same as "FF8800".
  for (int i = 0; i < 3; ++i)
    rgb[i] = digits.size() == 6 ? HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1])
                                : HexValue(digits[i]) * 17;
  return RgbColor(rgb[0], rgb[1], rgb[2]);
}

}  // namespace xml_colour

char _XML_Value::ToBool(AttrText text, char dflt) {
  if (!text) return dflt;
  // Among whole numbers only 1 is true: "2" gives 0, not `dflt`. An unknown word does give `dflt`.
  if (IsSignedInteger(*text)) return LeadingNumber(*text) == 1 ? 1 : 0;
  return static_cast<char>(kBoolNames.Lookup(text, dflt, dflt));
}

int _XML_Value::ToInt(AttrText text, int dflt) {
  if (!text || !StartsWithInteger(*text)) return dflt;
  return LeadingInt(*text);
}

float _XML_Value::ToFloat(AttrText text) {
  if (!text) return 0;
  return static_cast<float>(LeadingNumber(*text));
}

// The range is tested before the cast, since narrowing could turn a wide character into a digit:
// 0x141 would become 0x41, 'A'.
bool _XML_Value::IsHexaValue(int ch) { return ch >= 0 && ch < 128 && IsHexDigit(static_cast<char>(ch)); }

int _XML_Value::HexaValue(int ch) {
  return IsHexaValue(ch) ? xml_number::HexValue(static_cast<char>(ch)) : 0;
}

// Eight digits just fill 32 bits, so longer text gives `dflt`. The sum is unsigned to let the top
// bit be set: "FFFFFFFF" comes back as -1. Empty text is present and gives 0.
int _XML_Value::ToHexNumber(AttrText text, int dflt) {
  if (!text || text->size() > 8) return dflt;
  uint32_t value = 0;
  for (char ch : *text) {
    if (!IsHexDigit(ch)) return dflt;
    value = value << 4 | static_cast<uint32_t>(xml_number::HexValue(ch));
  }
  return static_cast<int>(value);
}

// The sign is optional and does not scale the number: "50%" and "50" both give 50. Any other
// suffix gives `dflt`.
int _XML_Value::ToPercent(AttrText text, int dflt) {
  if (!text) return dflt;
  const NumberText number = SplitNumber(*text);
  if (!number.suffix.empty() && number.suffix != "%") return dflt;
  return TruncateLength(number.value);
}

// The result is in 65536ths. With the suffix "f" the number is already in that unit, so "32768f"
// and "0.5" both give 32768.
int _XML_Value::ToFixed(AttrText text, int dflt) {
  if (!text) return dflt;
  const NumberText number = SplitNumber(*text);
  if (number.suffix == "f") return TruncateLength(number.value);
  if (!number.suffix.empty()) return dflt;
  return TruncateLength(number.value * 65536);
}

// An inch is 914400 EMU and 600 units here, so 457200 gives 300. Results beyond the `int` range
// are clamped.
int _XML_Value::EmuToUnit(AttrText text, int dflt) {
  if (!text || !IsSignedInteger(*text)) return dflt;
  return Saturate<int32_t>(LeadingNumber(*text) * 600 / 914400);
}

int _XML_Value::ToTwips(AttrText text, int dflt) {
  if (!text) return dflt;
  const NumberText number = SplitNumber(*text);
  // A VML pixel is taken as 0.7825 point here, as the other length readers of VML do.
  const std::optional<double> twips =
      ScaleLength(number.value, UnitOf(number.suffix), {.per_inch = 1440, .per_pixel = 15.65, .per_cm = 567});
  // A suffix that yields no length falls back to `dflt`. For scale, "2cm" is 1134 twips and "10px"
  // is 156.5 before truncation.
  return twips ? TruncateLength(*twips) : dflt;
}

int _XML_Value::ToColor(AttrText text, int dflt) {
  if (!text) return dflt;
  const std::string_view value = *text;
  // Without a blank `find` gives npos, and the count npos - 1 still takes in the rest of the text.
  // When the digits are bad, the name lookup at the end sees the '#' as well, which begins no
  // name, so the answer is `dflt`.
  if (!value.empty() && value[0] == '#') {
    // VML may write blank-separated extras after the colour.
    const std::string_view digits = value.substr(1, value.find(' ', 1) - 1);
    if (const std::optional<int> rgb = xml_colour::HexRgb(digits)) return *rgb;
  } else if (const std::optional<int> rgb = xml_colour::HexRgb(value)) {
    // Bare digits must be the whole value, as extras are cut off only after '#'. Trying hex before
    // names hides none of them, since no name in the tables is made of hex digits alone.
    return *rgb;
  }
  return xml_colour::LeadingName(value).value_or(dflt);
}

// Reads "fill darken(n)" and "fill lighten(n)" into one packed code: the reference, the modifier
// from bit 8 and the parameter from bit 16. "fill darken(118)" has parameter 0x76 and gives
// 0x100000F0 + 0x100 + 0x760000 = 0x107601F0.
int _XML_Value::ToColor2(AttrText text, int dflt) {
  if (!text) return dflt;
  const std::string_view value = *text;
  if (value.size() > 5 && value.substr(0, 4) == "fill" && value[4] == ' ') {
    const std::string_view rest = value.substr(5);
    const int modifier = rest.substr(0, 6) == "darken" ? 1 : rest.substr(0, 7) == "lighten" ? 2 : 0;
    const size_t open = value.find('('), close = value.find(')');
    if (modifier && open != std::string_view::npos && open > 0 && close != std::string_view::npos &&
        open < close) {
      const int parameter = Saturate<int32_t>(LeadingNumber(value.substr(open + 1, close - open - 1)));
      // The shift binds tighter than `&`, so the mask applies to the shifted value. The cast to
      // unsigned comes first to keep the shift of a negative parameter well defined.
      const uint32_t shifted = static_cast<uint32_t>(parameter) << 16 & kModifierParameterMask;
      return static_cast<int>(kFillColorReference + 0x100u * static_cast<uint32_t>(modifier) + shifted);
    }
  }
  // Plain colours arrive here, and so does "fill" text that did not fit the pattern; no colour
  // name begins with "fill", so that ends as `dflt`.
  return ToColor(text, dflt);
}

int _XML_Value::ToSchemeColor(AttrText text, int dflt) { return kSchemeColors.Lookup(text, dflt, dflt); }

// A colour without a name in the table gives an empty view, so callers must be ready to write it
// another way. "none" is written but not read: `ToColor` answers `dflt` for it.
std::string_view _XML_Value::ToColorStr(int colour) { return kWrittenColorNames.NameOf(colour, {}); }

}  // namespace zq
