// Reading an attribute of a parsed tag for the value converters.
#pragma once

#include <string_view>

#include "ooxml/values/attr_text.h"
#include "ooxml/xml/element.h"

namespace zq {

/// The value of attribute `name` of `tag` (exact qualified name), nothing when it is absent or
/// there is no tag: `_XML_Value::ToInt(AttrOf(tag, "w"), 0)`.
inline AttrText AttrOf(const _XML_Element_Tag* tag, std::string_view name) {
  if (!tag) return std::nullopt;
  const int i = tag->FindAttr(name);
  if (i < 0) return std::nullopt;
  return tag->AttrView(i);
}

}  // namespace zq
