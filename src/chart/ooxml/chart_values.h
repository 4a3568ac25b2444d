// Reading the "val" attribute of the setting elements of chart parts.
#pragma once

#include <algorithm>
#include <string_view>

#include "base/objects/object.h"
#include "ooxml/values/number_text.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"

namespace zq::chart_value {

inline AttrText Val(const _XML_Element_Tag* tag) { return AttrOf(tag, "val"); }
inline bool HasVal(const _XML_Element_Tag* tag) { return Val(tag).has_value(); }
/// The number, or `dflt` without one.
inline int Int(const _XML_Element_Tag* tag, int dflt = 0) { return _XML_Value::ToInt(Val(tag), dflt); }
inline int IntIn(const _XML_Element_Tag* tag, int lo, int hi) { return std::clamp(Int(tag), lo, hi); }
/// An absent or unknown boolean is true, as the schema's default says.
inline bool Bool(const _XML_Element_Tag* tag) { return _XML_Value::ToBool(Val(tag), 1) != 0; }
inline double Number(std::string_view text) { return xml_number::LeadingNumber(text); }
inline bool IsVal(const _XML_Element_Tag* tag, std::string_view value) {
  const AttrText v = Val(tag);
  return v && *v == value;
}
/// A fraction of the chart held to 0..1, in 1/4200 of the chart.
inline int Fraction4200(double value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return 4200;
  return static_cast<int>(value * 4200.0);
}

}  // namespace zq::chart_value

namespace zq {

class _X_STRING;
/// The UTF-8 text of a part as a cell string; null for an empty text.
Ref<_X_STRING> XStringFromUtf8(void* app, std::string_view text, int* err);

}  // namespace zq
