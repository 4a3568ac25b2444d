/*
 * Runs searches over small documents built in memory and checks which matches come back, in what
 * order and with what final status. Most tests give a document, the paragraphs they want to
 * recognise and a pattern to one helper, which drives the search job step by step and turns each
 * match into a paragraph number and an offset. A few tests drive the job themselves, because they
 * act between steps or read the match directly. A small host supplies the start paragraph and
 * records the last match and the highlight state, which tests read once the search has stopped.
 */
#include "word/search/word_find.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/platform/memory.h"
#include "search_fixture.h"

namespace zq {
namespace {

using testing_support::SearchDoc;
using Hit = std::pair<int, int>;  // paragraph number, first character

class Host final : public WFindHost {
 public:
  _W_BASE_PARA* StartPara(bool) override { return start; }
  void OnMatch(const WFindMatch& m) override {
    last = m;
    shown = true;
  }
  // Leaves `last` as it is, so a test can still read the match's rectangle after the search has
  // ended.
  void CleanFindBlock() override { shown = false; }
  _W_BASE_PARA* start = nullptr;
  WFindMatch last;
  bool shown = false;  // a match is highlighted
};

struct Search {
  std::vector<Hit> hits;
  // Stays 0 if the job stops without reporting a status or the step limit is reached.
  int end = 0;    // the status that ended the search
  int steps = 0;  // job steps taken
};

// Steps the job as the viewer would, asking for the next match after each one.
Search FindAll(SearchDoc& d, const std::vector<const _W_TEXT_PARA*>& paras, const std::u16string& pattern,
               int flags, Host* host = nullptr) {
  Search run;
  int err = ERR_OK;
  Ref<_W_FIND_PROGRESS> job = _W_FIND_PROGRESS::New(nullptr, d.doc.get(), host, &err);
  // With no job the call is skipped and the status from New is returned below as the end of the
  // search, a path the out-of-memory test can take.
  if (job)
    job->FindBegin(reinterpret_cast<const uint16_t*>(pattern.data()), static_cast<int>(pattern.size()), flags,
                   &err, 0);
  if (err) {
    run.end = err;
    return run;
  }
  // The limit keeps a search that never ends from hanging the test. The call that ends the search
  // leaves by a break, so it is not counted in `steps`.
  for (; run.steps < 100000; ++run.steps) {
    err = ERR_OK;
    job->Progress(&err);
    // Tested before the general status check: ERR_FOUND is nonzero too and would otherwise end the
    // loop at the first match.
    if (err & ERR_FOUND) {
      const WFindMatch& m = job->Match();
      // Stays -1 for a match in a paragraph the caller did not list, such as one in a table cell.
      int index = -1;
      for (size_t i = 0; i < paras.size(); ++i)
        if (paras[i] == m.para) index = static_cast<int>(i);
      run.hits.push_back({index, m.from});
      // `err` still holds ERR_FOUND here, so the check after the call also requires FindNext to
      // reset the status.
      job->FindNext(&err);
      EXPECT_EQ(err, ERR_OK);
      continue;
    }
    if (err) {
      run.end = err;
      break;
    }
    if (!job->IsDoing()) break;
  }
  return run;
}

TEST(WordFind, ForwardFindsOverlappingMatchesInOrder) {
  SearchDoc d;
  auto* a = d.Para({u"abab"});
  auto* b = d.Para({u"xaaa"});
  EXPECT_EQ(FindAll(d, {a, b}, u"ab", FIND_FLAG_DOWN).hits, (std::vector<Hit>{{0, 0}, {0, 2}}));
  // In "xaaa" the matches at 1 and 2 share a character, so the search has to go on from one past
  // the start of a match, not from its end.
  EXPECT_EQ(FindAll(d, {a, b}, u"aa", FIND_FLAG_DOWN).hits, (std::vector<Hit>{{1, 1}, {1, 2}}));
  const Search none = FindAll(d, {a, b}, u"zz", FIND_FLAG_DOWN);
  EXPECT_TRUE(none.hits.empty());
  EXPECT_EQ(none.end, ERR_NOT_FOUND);
  EXPECT_EQ(FindAll(d, {a, b}, u"ab", FIND_FLAG_DOWN).end, ERR_FIND_END);
}

// The last match stays highlighted only while the search goes on: the end of a search, one that
// finds nothing and a cancelled one all take the highlight away.
TEST(WordFind, TheHighlightGoesWhenTheSearchEnds) {
  SearchDoc d;
  auto* a = d.Para({u"ab"});
  for (const char16_t* pattern : {u"ab", u"zz"}) {
    Host host;
    EXPECT_NE(FindAll(d, {a}, pattern, FIND_FLAG_DOWN, &host).end, ERR_OK);
    EXPECT_FALSE(host.shown) << "after the search ends";
  }
  Host host;
  int err = ERR_OK;
  Ref<_W_FIND_PROGRESS> job = _W_FIND_PROGRESS::New(nullptr, d.doc.get(), &host, &err);
  job->FindBegin(reinterpret_cast<const uint16_t*>(u"ab"), 2, FIND_FLAG_DOWN, &err, 0);
  // FindNext is not called, so the loop stops with the first match still highlighted, ready for
  // the cancel.
  for (int i = 0; i < 100 && !host.shown; ++i) {
    err = ERR_OK;
    job->Progress(&err);
  }
  ASSERT_TRUE(host.shown);
  job->FindCancel(&err);
  EXPECT_FALSE(host.shown) << "after a cancel";
}

TEST(WordFind, BackwardWalksFromTheEndAndStopsWhereItBegan) {
  SearchDoc d;
  auto* a = d.Para({u"ab ab"});
  auto* b = d.Para({u"cab"});
  const Search run = FindAll(d, {a, b}, u"ab", FIND_FLAG_UP);
  // With no host to name a start, the upward search begins in the last paragraph. Inside a
  // paragraph it also runs backward: "ab ab" gives 3 before 0.
  EXPECT_EQ(run.hits, (std::vector<Hit>{{1, 1}, {0, 3}, {0, 0}}));
  EXPECT_EQ(run.end, ERR_FIND_END);
}

TEST(WordFind, StartsAtTheHostsParagraphAndWrapsOnce) {
  SearchDoc d;
  std::vector<const _W_TEXT_PARA*> paras;
  for (int i = 0; i < 4; ++i) paras.push_back(d.Para({u"x"}));
  Host host;
  host.start = const_cast<_W_TEXT_PARA*>(paras[2]);
  EXPECT_EQ(FindAll(d, paras, u"x", FIND_FLAG_DOWN, &host).hits,
            (std::vector<Hit>{{2, 0}, {3, 0}, {0, 0}, {1, 0}}));
  // Upward from paragraph 2 the order is 2, 1, 0, then the wrap to 3. Each paragraph holds one
  // "x", so searching the start paragraph twice would show as a fifth hit.
  EXPECT_EQ(FindAll(d, paras, u"x", FIND_FLAG_UP, &host).hits,
            (std::vector<Hit>{{2, 0}, {1, 0}, {0, 0}, {3, 0}}));
}

TEST(WordFind, FlagsFoldCaseAndWidth) {
  SearchDoc d;
  // Small and capital "a" in normal width, then the same pair in full width, at offsets 0, 2, 4
  // and 6, so each expected offset names one form.
  auto* p = d.Para({u"a A \uFF41 \uFF21"});
  struct Case {
    int flags;
    std::vector<Hit> hits;
  };
  const Case cases[] = {
      {0, {{0, 0}, {0, 2}, {0, 4}, {0, 6}}},
      {FIND_FLAG_MATCH_WIDTH, {{0, 0}, {0, 2}}},
      {FIND_FLAG_MATCH_CASE, {{0, 0}, {0, 4}}},
      {FIND_FLAG_MATCH_CASE | FIND_FLAG_MATCH_WIDTH, {{0, 0}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindAll(d, {p}, u"a", c.flags | FIND_FLAG_DOWN).hits, c.hits) << c.flags;
}

TEST(WordFind, WholeWordsAndWildcards) {
  SearchDoc d;
  // "cat" also begins at 4 in "cats" and at 12 in "concat"; the whole-word flag has to drop both.
  auto* p = d.Para({u"cat cats concat cat"});
  EXPECT_EQ(FindAll(d, {p}, u"cat", FIND_FLAG_DOWN | FIND_FLAG_WHOLE_WORD).hits,
            (std::vector<Hit>{{0, 0}, {0, 16}}));
  auto* q = d.Para({u"bat bet boast"});
  EXPECT_EQ(FindAll(d, {p, q}, u"b?t", FIND_FLAG_DOWN | FIND_FLAG_WILDCARD).hits,
            (std::vector<Hit>{{1, 0}, {1, 4}}));
  // "boast" has three characters between its "b" and "t", so "b?t" misses it while "b*t" must
  // reach it at offset 8.
  const Search star = FindAll(d, {p, q}, u"b*t", FIND_FLAG_DOWN | FIND_FLAG_WILDCARD);
  ASSERT_FALSE(star.hits.empty());
  EXPECT_EQ(star.hits.front(), (Hit{1, 0}));
  EXPECT_EQ(star.hits.back(), (Hit{1, 8}));
}

TEST(WordFind, MatchesStayInsideOneParagraphButCrossLines) {
  SearchDoc d;
  auto* a = d.Para({u"hello wor", u"ld"});
  auto* b = d.Para({u"ab"});
  auto* c = d.Para({u"cd"});
  Host host;
  EXPECT_EQ(FindAll(d, {a, b, c}, u"bc", FIND_FLAG_DOWN).hits, (std::vector<Hit>{}));
  EXPECT_EQ(FindAll(d, {a, b, c}, u"world", FIND_FLAG_DOWN, &host).hits, (std::vector<Hit>{{0, 6}}));
  // Broken over two lines: from the start on the first line to the right edge, down to the second.
  EXPECT_FLOAT_EQ(host.last.x1, 60);
  // The first line holds nine characters of 10 units, so its right edge is 90. Two lines of height
  // 100 put the bottom at 200.
  EXPECT_FLOAT_EQ(host.last.x2, 90);
  EXPECT_EQ(host.last.y1, 0);
  EXPECT_EQ(host.last.y2, 200);
  EXPECT_EQ(FindAll(d, {a, b, c}, u"hel", FIND_FLAG_DOWN, &host).hits.size(), 1u);
  EXPECT_FLOAT_EQ(host.last.x2, 30);
  EXPECT_EQ(host.last.y2, 100);
}

TEST(WordFind, SeesOnlyLaidOutText) {
  SearchDoc d;
  // A hidden field instruction is not searched; the text around it joins up.
  auto* a = d.Para({u"x[PAGE]y"});
  int err = ERR_OK;
  // This paragraph gets neither text nor lines, so the search must cope with one that has nothing
  // to look at.
  Ref<_W_TEXT_PARA> unlaid = _W_TEXT_PARA::New(nullptr, &err);
  d.doc->Story(kStoryMain)->AppendPara(unlaid.get());
  EXPECT_TRUE(FindAll(d, {a}, u"PAGE", FIND_FLAG_DOWN).hits.empty());
  EXPECT_EQ(FindAll(d, {a}, u"xy", FIND_FLAG_DOWN).hits, (std::vector<Hit>{{0, 0}}));
}

TEST(WordFind, TablesInOrderAndTextBoxesOnlyWithoutADirection) {
  SearchDoc d;
  auto* before = d.Para({u"k0"});
  // The cell paragraphs are not listed for the helper, so their hits have index -1 and show up in
  // the count. The empty middle cell must not stop the walk.
  d.Row({{u"k1", u"k2"}, {}, {u"k3"}});
  auto* after = d.Para({u"k4"});
  auto* box = d.Para({u"k5"}, kStoryTextBoxes);
  const Search down = FindAll(d, {before, after, box}, u"k", FIND_FLAG_DOWN);
  ASSERT_EQ(down.hits.size(), 5u);
  EXPECT_EQ(down.hits.front(), (Hit{0, 0}));
  EXPECT_EQ(down.hits.back(), (Hit{1, 0}));
  const Search up = FindAll(d, {before, after, box}, u"k", FIND_FLAG_UP);
  ASSERT_EQ(up.hits.size(), 5u);
  EXPECT_EQ(up.hits.front(), (Hit{1, 0}));
  const Search all = FindAll(d, {before, after, box}, u"k", 0);
  ASSERT_EQ(all.hits.size(), 6u);
  EXPECT_EQ(all.hits.back(), (Hit{2, 0}));
}

TEST(WordFind, APageThatBeginsWithATableStartsInItsCells) {
  SearchDoc d;
  auto* before = d.Para({u"k0"});
  _W_TABLE_PARA* row = d.Row({{u"k1"}, {u"k2"}});
  auto* after = d.Para({u"k3"});
  Host host;
  host.start = row;
  // The row's cells come first, then the rest, then the wrap to the paragraph before the table.
  const Search down = FindAll(d, {before, after}, u"k", FIND_FLAG_DOWN, &host);
  ASSERT_EQ(down.hits.size(), 4u);
  EXPECT_EQ(down.hits[2], (Hit{1, 0}));
  EXPECT_EQ(down.hits[3], (Hit{0, 0}));
  const Search up = FindAll(d, {before, after}, u"k", FIND_FLAG_UP, &host);
  ASSERT_EQ(up.hits.size(), 4u);
  // Upward, the two cell hits again come first, then "k0" above the table, then the wrap to "k3"
  // at the end.
  EXPECT_EQ(up.hits[2], (Hit{0, 0}));
  EXPECT_EQ(up.hits[3], (Hit{1, 0}));
}

TEST(WordFind, TableCellTextIsFoundInCellOrder) {
  SearchDoc d;
  d.Row({{u"a1", u"a2"}, {u"b1"}});
  d.Row({{u"c1"}});
  // Collect the characters before each match's "1"/"2" to check the order of cells.
  int err = ERR_OK;
  Ref<_W_FIND_PROGRESS> job = _W_FIND_PROGRESS::New(nullptr, d.doc.get(), nullptr, &err);
  const std::u16string pattern = u"?";
  job->FindBegin(reinterpret_cast<const uint16_t*>(pattern.data()), 1, FIND_FLAG_DOWN | FIND_FLAG_WILDCARD,
                 &err, 0);
  std::u16string seen;
  for (int i = 0; i < 1000; ++i) {
    err = ERR_OK;
    job->Progress(&err);
    if (err & ERR_FOUND) {
      const WFindMatch& m = job->Match();
      const char16_t ch = static_cast<char16_t>(m.first.run->CharAt(m.first.offset));
      // The one-character wildcard can match a paragraph mark as well, which would break up the
      // expected string.
      if (ch != kCharParaMark) seen += ch;
      job->FindNext(&err);
      continue;
    }
    if (err || !job->IsDoing()) break;
  }
  EXPECT_EQ(seen, u"a1a2b1c1");
}

TEST(WordFind, LongTextTakesBoundedSteps) {
  SearchDoc d;
  auto* p = d.Para({std::u16string(5000, u'x') + u"needle"});
  const Search run = FindAll(d, {p}, u"needle", FIND_FLAG_DOWN);
  EXPECT_EQ(run.hits, (std::vector<Hit>{{0, 5000}}));
  // The final call is not counted, so three steps mean at least four calls of Progress.
  EXPECT_GE(run.steps, 3);
}

TEST(WordFind, ParagraphLaidOutAgainBetweenSteps) {
  SearchDoc d;
  std::vector<std::u16string> lines(60, std::u16string(100, u'x'));
  // The 60 lines of 100 characters put "needle" at offset 60 * 100 = 6000, far enough in that the
  // first two steps do not reach it.
  lines.back() += u"needle";
  auto* p = d.Para(lines);
  int err = ERR_OK;
  Ref<_W_FIND_PROGRESS> job = _W_FIND_PROGRESS::New(nullptr, d.doc.get(), nullptr, &err);
  const std::u16string pattern = u"needle";
  job->FindBegin(reinterpret_cast<const uint16_t*>(pattern.data()), 6, FIND_FLAG_DOWN, &err, 0);
  job->Progress(&err);  // starts
  job->Progress(&err);  // looks at the first positions
  // Both checks make sure the search is still under way; if it had already matched or ended, the
  // new layout would test nothing.
  ASSERT_EQ(err, ERR_OK);
  ASSERT_TRUE(job->IsDoing());
  d.Relayout(p);  // the lines the step saw are gone
  for (int i = 0; i < 100 && !(err & ERR_FOUND); ++i) job->Progress(&err);
  ASSERT_TRUE(err & ERR_FOUND);
  EXPECT_EQ(job->Match().from, 6000);
  // The run is unchanged, so the offset still holds, but the match must point at the new line and
  // not at one that was freed.
  EXPECT_EQ(job->Match().first.line, p->Line());
}

TEST(WordFind, RunsOutOfMemoryCleanly) {
  SearchDoc d;
  auto* a = d.Para({u"one two", u"three"});
  d.Row({{u"two"}});
  auto* b = d.Para({u"two"});
  // Raises the allocation count at which failure strikes until a search gets through whole. The
  // document is built beforehand, so the failures fall on the search.
  for (int n = 1; n < 100; ++n) {
    testing::FailAllocationAfter(n);
    const Search run = FindAll(d, {a, b}, u"two", 0);
    testing::FailAllocationAfter(0);
    // The three hits are one in each listed paragraph and one in the table cell. A search cut
    // short may report fewer, but never more.
    if (run.end == ERR_FIND_END && run.hits.size() == 3) return;
    EXPECT_LE(run.hits.size(), 3u);
  }
  FAIL() << "never completed";
}

}  // namespace
}  // namespace zq
