// How attribute texts read as numbers, and lengths with a unit suffix.
//
// These follow one set of rules for every converter: an integer is an optional sign and decimal
// digits; a number with a suffix ends at the first character, after the sign, that is neither a
// digit nor '.', and only the letters a unit needs are looked at after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zq::xml_number {

constexpr bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
constexpr bool IsHexDigit(char ch) {
  return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}
constexpr int HexValue(char ch) {
  return IsDigit(ch)              ? ch - '0'
         : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
         : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                  : 0;
}

/// Not empty, a sign or digit first, digits after it ("+" and "-" alone count).
bool IsSignedInteger(std::string_view text);
/// A digit first, or a sign followed by a digit.
bool StartsWithInteger(std::string_view text);
/// The optional sign and the digits at the start, in 32 bits with wrap-around (0 without digits).
int32_t LeadingInt(std::string_view text);
/// The decimal number at the very start (sign, digits, fraction, exponent); 0 when the text does
/// not begin with one, a leading blank included. `*end` receives the index after the number.
double LeadingNumber(std::string_view text, size_t* end = nullptr);

/// A number followed by a suffix.
struct NumberText {
  double value;             // 0 for an empty number
  std::string_view suffix;  // everything after the number
};
NumberText SplitNumber(std::string_view text);

enum class LengthUnit { kNone, kCm, kIn, kMm, kPt, kPc, kPx, kOther };
/// The unit that a suffix begins with; whatever follows its two letters is ignored.
LengthUnit UnitOf(std::string_view suffix);

/// How many of a converter's units make an inch, one pixel and one centimetre (a millimetre is
/// a tenth of that). A centimetre of 0 is the exact 2.54 to the inch; the twips converters take
/// a round 567 instead, so that 1cm is 567 twips and 5cm 2835.
struct LengthScale {
  double per_inch;
  double per_pixel;
  double per_cm = 0;
};
/// `number` in `unit` expressed in the scale's units; the bare number for no unit, nothing for
/// an unknown one.
std::optional<double> ScaleLength(double number, LengthUnit unit, LengthScale scale);

/// Truncates toward zero and saturates to 32 bits. A product that lies a hair below a whole
/// number only through binary fractions (2.54cm in inches) counts as that number.
int32_t TruncateLength(double value);

}  // namespace zq::xml_number
