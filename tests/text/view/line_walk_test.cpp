/*
 * Checks how a line is cut into drawable pieces, and how positions along it map to character
 * indices and back. Pieces records what WalkLine hands its callback and passes on the highlight it
 * returns. The fixture's fixed advance makes each ordinary character 10 units wide, so expected
 * positions can be counted by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../text_fixture.h"
#include "text/view/line_walk.h"

namespace zq {
namespace {

constexpr float kScale = 0.01f;  // 10 units a character

struct Drawn {
  std::u16string text;
  float x;
  bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> Pieces(const _TEXT_LINE_ITEM& line, bool tab_stops, TextMatchRange match = {},
                          TextLineHighlight* mark = nullptr) {
  std::vector<Drawn> out;
  const TextLineHighlight m = WalkLine(line, kScale, tab_stops, match, [&](const TextPiece& p) {
    std::u16string s;
    // Reads from one run without moving to the next, which relies on a piece never crossing a run
    // end.
    for (int i = 0; i < p.count; ++i) s += p.run->GetAt(p.index + i);
    out.push_back({s, p.x});
  });
  if (mark) *mark = m;
  return out;
}

TEST(LineWalkTest, TabsSplitPiecesAndMoveToTheStopInPageModeOnly) {
  testtext::Runs runs({u"pq\trs"});
  const _TEXT_LINE_ITEM line{runs.First(), 0, 5};
  // The tab ends the first piece at 20 and moves the next to the stop at 333; without tab stops it
  // adds no width.
  EXPECT_EQ(Pieces(line, true), (std::vector<Drawn>{{u"pq", 0}, {u"rs", 333}}));
  EXPECT_EQ(Pieces(line, false), (std::vector<Drawn>{{u"pq", 0}, {u"rs", 20}}));
}

TEST(LineWalkTest, PiecesEndAtRunEndsWithNoCharacterLeftOut) {
  testtext::Runs runs({u"xab", u"", u"cd\n", u"zz"});
  // The count of 5 covers the line feed, which stays in the last piece, and stops before "zz". The
  // empty run gives no piece.
  const _TEXT_LINE_ITEM line{runs.First(), 1, 5};  // a b c d LF
  EXPECT_EQ(Pieces(line, true), (std::vector<Drawn>{{u"ab", 0}, {u"cd\n", 20}}));
}

TEST(LineWalkTest, MatchHighlightCoversItsPartOfEachLine) {
  testtext::Runs runs({u"one two\nthree four"});
  const _TEXT_LINE_ITEM first{runs.First(), 0, 8};
  const _TEXT_LINE_ITEM second{runs.First(), 8, 10};
  // The end is exclusive. On the second line, which starts at index 8, 13 - 8 = 5 characters are
  // marked, so the right edge is 50.
  const TextMatchRange match{4, 13};  // "two\nthree"
  TextLineHighlight mark;
  Pieces(first, true, match, &mark);
  EXPECT_TRUE(mark.on);
  EXPECT_FLOAT_EQ(mark.left, 40);
  EXPECT_FLOAT_EQ(mark.right, 80);  // to the end of the line
  Pieces(second, true, match, &mark);
  EXPECT_TRUE(mark.on);
  EXPECT_FLOAT_EQ(mark.left, 0);
  EXPECT_FLOAT_EQ(mark.right, 50);
  Pieces(second, true, {0, 3}, &mark);
  EXPECT_FALSE(mark.on);
}

TEST(LineWalkTest, AdvanceAndIndexAtAPoint) {
  testtext::Runs runs({u"a\tbc"});
  const _TEXT_LINE_ITEM line{runs.First(), 0, 4};
  EXPECT_EQ(LineAdvanceTo(line, 2, kScale, true), 333);
  EXPECT_EQ(LineAdvanceTo(line, 3, kScale, true), 343);
  // An index of -1 measures the whole line: 333 at the stop plus two characters, 353.
  EXPECT_EQ(LineAdvanceTo(line, -1, kScale, true), 353);
  EXPECT_EQ(LineAdvanceTo(line, 2, kScale, false), 10);
  EXPECT_EQ(LineIndexAt(line, 0, kScale, true), 0);
  // The tab covers 10 to 333, so 200 falls on it; a point past the end gives the last character,
  // 3, not the count.
  EXPECT_EQ(LineIndexAt(line, 200, kScale, true), 1);
  EXPECT_EQ(LineIndexAt(line, 340, kScale, true), 2);
  EXPECT_EQ(LineIndexAt(line, 9999, kScale, true), 3);
}

}  // namespace
}  // namespace zq
