// The "style" attribute of VML shapes: CSS-like items "name:value" separated by ";". White space
// may stand before a name; names and values are otherwise taken as written.
#pragma once

#include <algorithm>
#include <string_view>

namespace zq {

/// Calls `visit(name, value)` for each item in order until it answers false. Reading ends at
/// an item without a ":" or with an empty name or value.
template <class Visit>
void ForEachVmlStyleItem(std::string_view style, Visit visit) {
  while (!style.empty()) {
    while (!style.empty() && static_cast<unsigned char>(style.front()) < '!') style.remove_prefix(1);
    const size_t end = std::min(style.find(';'), style.size());
    const std::string_view item = style.substr(0, end);
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == item.size()) return;
    if (!visit(item.substr(0, colon), item.substr(colon + 1))) return;
    style.remove_prefix(std::min(end + 1, style.size()));
  }
}

/// The value of the first item named `name`; empty when there is none.
inline std::string_view VmlStyleValue(std::string_view style, std::string_view name) {
  std::string_view found;
  ForEachVmlStyleItem(style, [&](std::string_view key, std::string_view value) {
    if (key != name) return true;
    found = value;
    return false;
  });
  return found;
}

}  // namespace zq
