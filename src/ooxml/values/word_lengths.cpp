// Lengths of VML objects and DrawingML paragraphs in the units of the Word model.
#include "ooxml/values/number_text.h"
#include "ooxml/values/word_value.h"

namespace zq {

using namespace xml_number;

namespace {

// A VML pixel is 0.7825 point for line widths, as for the other twips lengths; text-box insets
// take a pixel as 1/96 inch and count 900000 to the inch.
constexpr LengthScale kEmu = {914400, 9937.75};
constexpr LengthScale kInsetUnits = {900000, 9375};
constexpr int64_t kEmuPerTwip = 635;

}  // namespace

int _XML_W_Value::ToLineWidth(AttrText text, int dflt) {
  if (!text) return dflt;
  const NumberText number = SplitNumber(*text);
  const std::optional<double> emu = ScaleLength(number.value, UnitOf(number.suffix), kEmu);
  return emu ? TruncateLength(*emu) : dflt;
}

int _XML_W_Value::ToTxbxMargin(AttrText piece) {
  if (!piece) return 0;
  const NumberText number = SplitNumber(*piece);
  return TruncateLength(ScaleLength(number.value, UnitOf(number.suffix), kInsetUnits).value_or(0));
}

void _XML_W_Value::ToTxbxMargins(AttrText list, std::array<int, 4>& insets) {
  if (!list) return;
  std::string_view rest = *list;
  for (int& inset : insets) {
    const size_t comma = rest.find(',');
    const std::string_view piece = rest.substr(0, comma);
    if (!piece.empty()) inset = ToTxbxMargin(piece);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
}

int _XML_W_Value::ToUnit(AttrText text) { return static_cast<int>(ToInt(text, 0) / kEmuPerTwip); }

}  // namespace zq
