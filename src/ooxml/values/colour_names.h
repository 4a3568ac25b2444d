// The sixteen HTML colour names with "auto", shared by the VML and SpreadsheetML colour readers.
#pragma once

#include <optional>
#include <string_view>

namespace zq::xml_colour {

/// The colour of a name that is exactly `text`.
std::optional<int> ExactName(std::string_view text);
/// The colour of the name that `text` begins with ("black [3213]"), VML's "window" and
/// "windowText" included.
std::optional<int> LeadingName(std::string_view text);
/// "#RRGGBB" or "#RGB" digits (without the '#') as 0x00BBGGRR; nothing for another count or a
/// character that is no hex digit.
std::optional<int> HexRgb(std::string_view digits);

}  // namespace zq::xml_colour
