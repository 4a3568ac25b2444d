// The one set of search comparers: character folding, word checks and the wildcard matcher,
// written once over any text that can be read by index. A family searches its own positions by
// handing a small view of its text: `int Length() const` and `uint16_t At(int i) const` for
// 0 <= i < Length().
#pragma once

#include <cstdint>

#include "framework/search/find_progress.h"

namespace zq {

/// Tab, line feed, vertical tab, form feed, carriage return, space and the ideographic space.
inline bool IsSearchSpace(int ch) { return ch == 0x3000 || ch == ' ' || (ch >= '\t' && ch <= '\r'); }

/// How two characters compare under the find flags. Ignoring both case and width, most families
/// narrow a full-width capital to a capital; `kWidthThenCase` lowers it as well.
enum class CharFold { kExact, kCase, kWidth, kCaseAndWidth, kWidthThenCase };

inline CharFold FoldFor(int flags) {
  const bool width = flags & FIND_FLAG_MATCH_WIDTH;
  const bool match_case = flags & FIND_FLAG_MATCH_CASE;
  if (width && match_case) return CharFold::kExact;
  if (width) return CharFold::kCase;        // only case is ignored
  if (match_case) return CharFold::kWidth;  // only width is ignored
  return CharFold::kCaseAndWidth;
}

/// A-Z to a-z.
inline uint16_t FoldCase(uint16_t ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; }
/// Full-width U+FF01-U+FF5E to U+0021-U+007E.
inline uint16_t FoldWidth(uint16_t ch) { return ch >= 0xFF01 && ch <= 0xFF5E ? ch - 0xFEE0 : ch; }

inline uint16_t Fold(CharFold fold, uint16_t ch) {
  switch (fold) {
    case CharFold::kExact:
      return ch;
    case CharFold::kCase:
      return FoldCase(ch);
    case CharFold::kWidth:
      return FoldWidth(ch);
    case CharFold::kCaseAndWidth:
      // A-Z lower; anything else narrowed (so a full-width capital stays a capital).
      return ch >= 'A' && ch <= 'Z' ? FoldCase(ch) : FoldWidth(ch);
    case CharFold::kWidthThenCase:
      return FoldCase(FoldWidth(ch));
  }
  return ch;
}

/// Compares a search text with a text at a position, under the find flags.
template <class Text>
class StringComparer {
 public:
  explicit StringComparer(int flags) : StringComparer(flags, FoldFor(flags)) {}
  StringComparer(int flags, CharFold fold)
      : fold_(fold), whole_word_(flags & FIND_FLAG_WHOLE_WORD), wildcard_(flags & FIND_FLAG_WILDCARD) {}

  bool CompareChar(uint16_t a, uint16_t b) const { return Fold(fold_, a) == Fold(fold_, b); }

  /// Whether a word may start at `pos`: always, unless whole words are asked for.
  bool IsLeft(const Text& text, int pos) const {
    return !whole_word_ || pos <= 0 || IsSearchSpace(text.At(pos - 1));
  }
  /// Whether a word may end before `end`: the end of the text, or a space after it.
  bool IsRight(const Text& text, int end) const {
    return !whole_word_ || end >= text.Length() || IsSearchSpace(text.At(end));
  }

  /// Whether the pattern matches at `pos`; the match then ends before `MatchEnd()`.
  bool Compare(const Text& text, int pos, const uint16_t* pattern, int count) {
    match_end_ = -1;
    if (wildcard_) return CompareWild(text, pos, pattern, count);
    if (pos < 0 || count <= 0 || text.Length() - pos < count) return false;
    if (!IsLeft(text, pos)) return false;
    for (int i = 0; i < count; ++i)
      if (!CompareChar(pattern[i], text.At(pos + i))) return false;
    if (!IsRight(text, pos + count)) return false;
    match_end_ = pos + count;
    return true;
  }

  int MatchEnd() const { return match_end_; }
  /// Set when a wildcard compare ran to the end of the text in its last "*" segment: no later
  /// start position can match either, so the search may end.
  bool Exhausted() const { return exhausted_; }

 private:
  // "?" is any one character, "*" any run (at the end of the pattern it ends the match; alone it
  // matches one character). Characters compare exactly. A mismatch after a "*" retries that
  // segment one character further on, so a*bc finds abbc.
  bool CompareWild(const Text& text, int pos, const uint16_t* pattern, int count) {
    const int length = text.Length();
    if (pos < 0 || pos >= length || count <= 0) return false;
    if (count == 1 && pattern[0] == '*') {
      match_end_ = pos + 1;
      return true;
    }
    int p = 0;
    int t = pos;
    int star = -1;       // pattern index just after the last "*"
    int star_text = -1;  // where that segment last started in the text
    while (p < count) {
      if (pattern[p] == '*') {
        while (p < count && pattern[p] == '*') ++p;
        if (p == count) {
          match_end_ = t;
          return t > pos;
        }
        star = p;
        star_text = t;
        continue;
      }
      if (t < length && (pattern[p] == '?' || pattern[p] == text.At(t))) {
        ++p;
        ++t;
        continue;
      }
      if (star < 0) return false;
      if (star_text + 1 >= length) {
        exhausted_ = true;
        return false;
      }
      p = star;
      t = ++star_text;
    }
    match_end_ = t;
    return true;
  }

  CharFold fold_;
  bool whole_word_;
  bool wildcard_;
  bool exhausted_ = false;
  int match_end_ = -1;
};

/// A text view over a plain buffer of code units.
struct SpanText {
  const uint16_t* data;
  int length;
  int Length() const { return length; }
  uint16_t At(int i) const { return data[i]; }
};

}  // namespace zq
