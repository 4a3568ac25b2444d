// Names to codes: the vocabularies of attribute values, as constant tables sorted at compile time.
//
// A vocabulary is written in the order its format lists it; `MakeNames` sorts a copy so that a
// lookup is a binary search. Names are matched whole and exactly, letter case included, so the
// order of the written list never changes a result; a name written twice does not compile. The
// written order decides only which of the names that share a code the way back answers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "ooxml/values/attr_text.h"

namespace zq {

struct NameCode {
  std::string_view name;
  int code;
};

template <size_t N>
class NameTable {
 public:
  constexpr explicit NameTable(const NameCode (&entries)[N]) {
    for (size_t i = 0; i < N; ++i) sorted_[i] = written_[i] = entries[i];
    std::sort(sorted_.begin(), sorted_.end(),
              [](const NameCode& a, const NameCode& b) { return a.name < b.name; });
  }

  /// The code of exactly this name.
  constexpr std::optional<int> Find(std::string_view name) const {
    const auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), name,
                         [](const NameCode& entry, std::string_view key) { return entry.name < key; });
    if (it == sorted_.end() || it->name != name) return std::nullopt;
    return it->code;
  }

  /// The converters' rule: nothing gives `absent`, a name its code, any other text `other`.
  constexpr int Lookup(AttrText text, int absent, int other) const {
    if (!text) return absent;
    return Find(*text).value_or(other);
  }

  /// The first name written for `code`; nothing when no name has it.
  constexpr std::optional<std::string_view> NameOf(int code) const {
    for (const NameCode& entry : written_)
      if (entry.code == code) return entry.name;
    return std::nullopt;
  }
  /// The way back from a code: its first name, or `other` for a code without one.
  constexpr std::string_view NameOf(int code, std::string_view other) const {
    return NameOf(code).value_or(other);
  }

  constexpr bool HasDuplicates() const {
    for (size_t i = 1; i < N; ++i)
      if (sorted_[i - 1].name == sorted_[i].name) return true;
    return false;
  }
  static constexpr size_t size() { return N; }
  constexpr const NameCode* begin() const { return sorted_.data(); }
  constexpr const NameCode* end() const { return sorted_.data() + N; }

 private:
  std::array<NameCode, N> sorted_{};
  std::array<NameCode, N> written_{};
};

template <size_t N>
constexpr NameTable<N> MakeNames(const NameCode (&entries)[N]) {
  return NameTable<N>(entries);
}

/// The way back in the spelling asked for: `vml` 0 the DrawingML names, any other the VML ones.
template <class Dml, class Vml>
constexpr std::string_view SpelledName(const Dml& dml, const Vml& vml, char vml_spelling, int code,
                                       std::string_view dml_other, std::string_view vml_other) {
  return vml_spelling ? vml.NameOf(code, vml_other) : dml.NameOf(code, dml_other);
}

}  // namespace zq

/// Declares a vocabulary and refuses a name written twice.
#define ZQ_NAMES(table, ...)                               \
  constexpr auto table = ::zq::MakeNames<>({__VA_ARGS__}); \
  static_assert(!table.HasDuplicates(), #table " repeats a name")
