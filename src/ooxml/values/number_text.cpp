/*
 * Reads attribute texts as integers, decimals and lengths. A length passes through in steps:
 * `SplitNumber` cuts the text into a value and a suffix, `UnitOf` classifies the suffix,
 * `ScaleLength` converts the value to the caller's units, and `TruncateLength` makes the result an
 * integer. The functions keep no state, and text that does not fit gives false, 0 or an empty
 * optional.
 */
#include "ooxml/values/number_text.h"

#include <cmath>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"

namespace zq::xml_number {

bool IsSignedInteger(std::string_view text) {
  if (text.empty()) return false;
  if (!IsDigit(text[0]) && text[0] != '+' && text[0] != '-') return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

bool StartsWithInteger(std::string_view text) {
  if (text.empty()) return false;
  if (IsDigit(text[0])) return true;
  return (text[0] == '+' || text[0] == '-') && text.size() > 1 && IsDigit(text[1]);
}

// Unsigned arithmetic makes overflow wrap by rule: "4294967297" gives 1. "-2147483648" comes out
// right because the sign is applied after the digits.
int32_t LeadingInt(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

double LeadingNumber(std::string_view text, size_t* end) {
  if (end) *end = 0;
  if (text.empty() || text[0] == ' ' || text[0] == '\t') return 0;
  int stop = 0;
  // The parser takes int positions, so a longer text is cut to what an int can count.
  const int n = text.size() > INT32_MAX ? INT32_MAX : static_cast<int>(text.size());
  const double value = _StdLib::ParseDecimal(reinterpret_cast<const uint8_t*>(text.data()), 0, n, &stop);
  if (end) *end = static_cast<size_t>(stop);
  return value;
}

NumberText SplitNumber(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && (IsDigit(text[i]) || text[i] == '.')) ++i;
  // Only the cut-off part is parsed, so an exponent is never taken: "1e3" gives 1 with the suffix
  // "e3".
  return {LeadingNumber(text.substr(0, i)), text.substr(i)};
}

LengthUnit UnitOf(std::string_view suffix) {
  // Kept apart from `kOther`, since `ScaleLength` passes a bare number through but returns nothing
  // for an unknown unit.
  if (suffix.empty()) return LengthUnit::kNone;
  struct Unit {
    std::string_view letters;
    LengthUnit unit;
  };
  constexpr Unit kUnits[] = {{"cm", LengthUnit::kCm}, {"in", LengthUnit::kIn}, {"mm", LengthUnit::kMm},
                             {"pt", LengthUnit::kPt}, {"pc", LengthUnit::kPc}, {"px", LengthUnit::kPx}};
  // "ptx" counts as points. A one-letter suffix such as "%" stays one letter long and matches no
  // unit.
  const std::string_view letters = suffix.substr(0, 2);
  for (const Unit& u : kUnits)
    if (u.letters == letters) return u.unit;
  return LengthUnit::kOther;
}

std::optional<double> ScaleLength(double number, LengthUnit unit, LengthScale scale) {
  switch (unit) {
    case LengthUnit::kNone:
      return number;
    case LengthUnit::kCm:
      return scale.per_cm ? number * scale.per_cm : number * scale.per_inch / 2.54;
    case LengthUnit::kIn:
      return number * scale.per_inch;
    case LengthUnit::kMm:
      return scale.per_cm ? number * (scale.per_cm / 10) : number * scale.per_inch / 25.4;
    case LengthUnit::kPt:
      return number * scale.per_inch / 72;
    case LengthUnit::kPc:
      return number * scale.per_inch / 6;  // a pica is 12 points
    case LengthUnit::kPx:
      return number * scale.per_pixel;
    case LengthUnit::kOther:
      break;
  }
  return std::nullopt;
}

int32_t TruncateLength(double value) {
  // Grows with the value, as rounding errors do; the added 1 keeps it above zero near 0.
  // 99.9999999999 becomes 100, 99.9 still 99.
  const double nudge = 1e-9 * (std::fabs(value) + 1);
  return Saturate<int32_t>(value >= 0 ? value + nudge : value - nudge);
}

}  // namespace zq::xml_number
