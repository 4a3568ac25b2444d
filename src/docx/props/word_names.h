// How the property handlers read WordprocessingML names and values: elements are told apart by
// their local name under the "w" prefix (through tables of names to codes), attributes by their
// exact qualified name.
#pragma once

#include <cstdint>
#include <string_view>

#include "ooxml/values/name_table.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/word_value.h"

namespace zq::w7 {

/// The local name of an element of the "w" vocabulary ("w:b" gives "b", an unprefixed name
/// itself); empty for an element of another vocabulary ("w14:shadow").
inline std::string_view LocalName(const _XML_Element_Tag* tag) {
  const std::string_view name = tag->NameView();
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) return name;
  return name.substr(0, colon) == "w" ? name.substr(colon + 1) : std::string_view();
}

/// The code of an element in a table of local names; -1 for any other element.
template <class Table>
int ElementCode(const Table& table, const _XML_Element_Tag* tag) {
  return table.Lookup(LocalName(tag), -1, -1);
}

inline AttrText Val(const _XML_Element_Tag* tag) { return AttrOf(tag, "w:val"); }

/// A switch element: on without "w:val", else its value read as a boolean (unknown text: on).
inline bool On(const _XML_Element_Tag* tag) { return _XML_Value::ToBool(Val(tag), 1) != 0; }

inline int Int(const _XML_Element_Tag* tag, std::string_view name, int dflt) {
  return _XML_Value::ToInt(AttrOf(tag, name), dflt);
}

/// Word keeps at most this many tab stops on a paragraph; stops beyond them are damage, and
/// keeping them sorted would cost time in their square.
constexpr int kMaxTabStops = 64;

/// A file value held to the range of a 16-bit field of the model.
inline int16_t To16(int64_t v) {
  return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : (v > INT16_MAX ? INT16_MAX : v));
}
inline int Clamp(int64_t v, int low, int high) {
  return static_cast<int>(v < low ? low : (v > high ? high : v));
}

}  // namespace zq::w7
