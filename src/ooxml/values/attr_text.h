// The text of one attribute as the value converters see it.
#pragma once

#include <optional>
#include <string_view>

namespace zq {

/// The value of an attribute as its part wrote it (UTF-8, entities decoded), or nothing when the
/// element does not carry the attribute. Every converter gives its default for nothing; an empty
/// value is a present value.
using AttrText = std::optional<std::string_view>;

}  // namespace zq
