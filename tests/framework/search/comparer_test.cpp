/*
 * Checks how one pattern is compared with a text at one start position. A comparer is built from
 * search flags, Compare then answers whether the pattern fits, and MatchEnd and Exhausted describe
 * that last comparison. View lends strings to the comparer in the form it reads.
 */
#include "framework/search/comparer.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// The result points into the string's own buffer, so the string must stay alive and unchanged
// while the span is in use.
SpanText View(const std::u16string& s) {
  return {reinterpret_cast<const uint16_t*>(s.data()), static_cast<int>(s.size())};
}

// With no flag set both foldings work, and each of the two flags switches one of them off.
TEST(Comparer, CharacterFolding) {
  const int none = 0;
  const int width = FIND_FLAG_MATCH_WIDTH;
  const int match_case = FIND_FLAG_MATCH_CASE;
  struct Row {
    int flags;
    char16_t a, b;
    bool equal;
  } rows[] = {
      {none, u'a', u'A', true},
      {none, u'\uFF41', u'a', true},  // full-width a
      {none, u'\uFF41', u'A', true},
      {none, u'\uFF21', u'A', false},  // full-width A narrows to A, ASCII A lowers to a
      {width, u'\uFF41', u'a', false},
      {width, u'a', u'A', true},
      {match_case, u'a', u'A', false},
      {match_case, u'\uFF41', u'a', true},
      {width | match_case, u'a', u'A', false},
  };
  for (const Row& row : rows) {
    StringComparer<SpanText> c(row.flags);
    EXPECT_EQ(c.CompareChar(row.a, row.b), row.equal) << row.flags << " " << int(row.a) << " " << int(row.b);
  }
}

TEST(Comparer, WholeWordEdges) {
  StringComparer<SpanText> c(FIND_FLAG_WHOLE_WORD);
  const std::u16string s = u"cat\tdog\u3000cats";
  const auto text = View(s);
  const uint16_t cat[] = {'c', 'a', 't'};
  EXPECT_TRUE(c.Compare(text, 0, cat, 3));
  EXPECT_EQ(c.MatchEnd(), 3);
  EXPECT_FALSE(c.Compare(text, 8, cat, 3));  // "cats"
  EXPECT_EQ(c.MatchEnd(), -1);
  const uint16_t cats[] = {'c', 'a', 't', 's'};
  EXPECT_TRUE(c.Compare(text, 8, cats, 4));
  // Four characters from 9 would reach index 12, but the last index is 11.
  EXPECT_FALSE(c.Compare(text, 9, cats, 4));  // too few characters left
}

// In aXbXbc the part after the star cannot fit at 2, where X follows b, so it has to move on to 4,
// which gives end 6. A star that ends a longer pattern adds nothing to the match, while a star
// alone takes one character.
TEST(Comparer, WildcardSegmentsRetry) {
  struct Row {
    std::u16string text, pattern;
    int pos;
    bool match;
    int end;
  } rows[] = {
      {u"abbc", u"a*bc", 0, true, 4}, {u"abxd", u"a*d", 0, true, 4},  {u"ab", u"*", 0, true, 1},
      {u"abc", u"a*", 0, true, 1},    {u"abc", u"a*z", 0, false, -1}, {u"aXbXbc", u"a*bc", 0, true, 6},
  };
  for (const Row& row : rows) {
    StringComparer<SpanText> c(FIND_FLAG_WILDCARD);
    const auto text = View(row.text);
    EXPECT_EQ(c.Compare(text, row.pos, reinterpret_cast<const uint16_t*>(row.pattern.data()),
                        static_cast<int>(row.pattern.size())),
              row.match)
        << std::string(row.pattern.begin(), row.pattern.end());
    EXPECT_EQ(c.MatchEnd(), row.end);
  }
  StringComparer<SpanText> c(FIND_FLAG_WILDCARD);
  const std::u16string hay = u"a long text without the end";
  const std::u16string pat = u"a*zz";
  EXPECT_FALSE(c.Compare(View(hay), 0, reinterpret_cast<const uint16_t*>(pat.data()), 4));
  EXPECT_TRUE(c.Exhausted());  // no later start can match either
}

TEST(Comparer, SpaceClass) {
  for (int ch : {int{' '}, int{'\t'}, int{'\n'}, int{'\v'}, int{'\f'}, int{'\r'}, 0x3000})
    EXPECT_TRUE(IsSearchSpace(ch)) << ch;
  for (int ch : {0, int{'a'}, 0xA0, 0x2003}) EXPECT_FALSE(IsSearchSpace(ch)) << ch;
}

}  // namespace
}  // namespace zq
