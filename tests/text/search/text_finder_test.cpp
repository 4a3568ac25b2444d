/*
 * Drives the finder template with a simple comparer, so that stepping, wrapping and ending are
 * tested apart from real matching rules. FindAll sets the begin position, then calls DoFinding
 * until it reports that nothing is left, collecting the match starts on the way. A search runs
 * from the begin to the end of the text, then wraps to the part before the begin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../text_fixture.h"
#include "text/search/text_finder.h"

namespace zq {
namespace {

// Exact comparison; flag 1 makes a pattern ending in '*' give up at the end of the text, as the
// shared wildcard matcher does for a segment that never occurs.
class ExactComparer {
 public:
  explicit ExactComparer(int flags) : flags_(flags) {}
  bool Compare(const TextDocumentText& text, int pos, const uint16_t* pattern, int count) {
    if (flags_ == 1) {
      ++calls;
      exhausted_ = true;
      return false;
    }
    for (int i = 0; i < count; ++i) {
      // At gives 0 past the end, so without the length check a zero in the pattern could match
      // there.
      if (pos + i >= text.Length() || text.At(pos + i) != pattern[i]) return false;
    }
    end_ = pos + count;
    return true;
  }
  int MatchEnd() const { return end_; }
  bool Exhausted() const { return exhausted_; }
  // Static because the comparer belongs to a finder local to FindAll; the test resets it before
  // searching.
  static inline int calls = 0;

 private:
  int flags_;
  int end_ = -1;
  bool exhausted_ = false;
};

std::vector<int> FindAll(const TextDocumentText& text, int begin, const std::u16string& pattern,
                         int flags = 0, int* steps = nullptr) {
  TextFinder<ExactComparer> finder(flags, reinterpret_cast<const uint16_t*>(pattern.data()),
                                   static_cast<int>(pattern.size()));
  int err = 0;
  finder.SetBeginPosition(text, begin, &err);
  EXPECT_EQ(err, 0);
  std::vector<int> found;
  // A status that is neither found nor not found just means another call is due. The guard keeps a
  // finder that never ends from hanging the test.
  for (int guard = 0; guard < 10000; ++guard) {
    if (steps) ++*steps;
    const int status = finder.DoFinding(text);
    if (status == ERR_FOUND) {
      found.push_back(finder.MatchStart());
      EXPECT_EQ(finder.MatchEnd(), finder.MatchStart() + static_cast<int>(pattern.size()));
    } else if (status == ERR_NOT_FOUND) {
      EXPECT_TRUE(finder.Ended());
      break;
    }
  }
  return found;
}

TEST(TextFinderTest, FindsEachMatchInOrderAndWrapsOnce) {
  testtext::Runs runs({u"ab", u"cab", u"xa", u"b"});  // "abcabxab"
  TextDocumentText text(runs.First(), 8);
  EXPECT_EQ(FindAll(text, 0, u"ab"), (std::vector<int>{0, 3, 6}));
  // Beginning at 4 skips the match at 3 until after the wrap; beginning at 3 reports it first and
  // not again.
  EXPECT_EQ(FindAll(text, 4, u"ab"), (std::vector<int>{6, 0, 3}));
  EXPECT_EQ(FindAll(text, 3, u"ab"), (std::vector<int>{3, 6, 0}));
  EXPECT_EQ(FindAll(text, 0, u"zz"), (std::vector<int>{}));
}

// A begin must be an index of a character: 0 is refused in an empty text, and 3 in a text of
// length 3.
TEST(TextFinderTest, RefusesABeginOutsideTheText) {
  testtext::Runs runs({u"abc"});
  TextFinder<ExactComparer> finder(0, nullptr, 0);
  int err = 0;
  finder.SetBeginPosition(TextDocumentText(runs.First(), 0), 0, &err);
  EXPECT_EQ(err, ERR_FAILED);
  finder.SetBeginPosition(TextDocumentText(runs.First(), 3), 3, &err);
  EXPECT_EQ(err, ERR_FAILED);
}

TEST(TextFinderTest, LongTextTakesSeveralBoundedSteps) {
  std::u16string body(10000, u'x');
  body += u"needle";
  testtext::Runs runs({body});
  TextDocumentText text(runs.First(), static_cast<int>(body.size()));
  int steps = 0;
  EXPECT_EQ(FindAll(text, 0, u"needle", 0, &steps), (std::vector<int>{10000}));
  // One call reports the match and one the end, so a third shows that a step returned before it
  // had either to report.
  EXPECT_GE(steps, 3);
}

// Trying each position would take 3000 calls from 2000 to the end and 2000 more after the wrap.
TEST(TextFinderTest, AnExhaustedScanSkipsToTheWrap) {
  std::u16string body(5000, u'x');
  testtext::Runs runs({body});
  TextDocumentText text(runs.First(), 5000);
  ExactComparer::calls = 0;
  EXPECT_EQ(FindAll(text, 2000, u"a*", 1), (std::vector<int>{}));
  // One failed scan after the begin, one after the wrap, instead of one per position.
  EXPECT_EQ(ExactComparer::calls, 2);
}

}  // namespace
}  // namespace zq
