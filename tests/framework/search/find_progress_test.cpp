/*
 * Drives the search job through a small search over one string. Begin hands the pattern to the
 * job, Drive repeats Progress until a status comes back, and FindNext lets the search go on behind
 * the last match. The string search supplies the steps and the end mark, while the job base keeps
 * the pattern, the flags and the number of results. One test runs the steps on a second thread
 * while the first begins and cancels searches.
 */
#include "framework/search/find_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/search/comparer.h"

namespace zq {
namespace {

// A family search over one string: each step looks at one start position.
class StringFind final : public _FIND_PROGRESS {
 public:
  void SetBeginPosition(int* err) override {
    pos_ = 0;
    ended_ = false;
    *err = ERR_OK;
  }
  // The comparer is built anew in each step, so it follows the flags and pattern of the current
  // search. After a match the position moves to the match end: in "one cat here" the match is at 4
  // and the next step starts at 7, so the same match is not found twice.
  void DoFindProgress(int* err) override {
    StringComparer<SpanText> comparer(Flags());
    const SpanText text{reinterpret_cast<const uint16_t*>(haystack.data()),
                        static_cast<int>(haystack.size())};
    if (pos_ >= text.Length()) return Fail(err, ERR_NOT_FOUND);
    if (comparer.Compare(text, pos_, Text(), TextLength())) {
      match = pos_;
      pos_ = comparer.MatchEnd();
      return Fail(err, ERR_FOUND);
    }
    ++pos_;
    *err = ERR_CONTINUE;
  }
  void SetFindEnd() override { ended_ = true; }
  bool IsFindEnded() override { return ended_; }

  std::u16string haystack;
  int match = -1;

 private:
  int pos_ = 0;
  // True from the start, because a new job has no search to run until one begins.
  bool ended_ = true;
};

Ref<StringFind> NewFind(const std::u16string& text) {
  int err = 0;
  Ref<StringFind> f = Make<StringFind>(nullptr, &err);
  f->haystack = text;
  return f;
}

// Drives the job until it stops doing; returns the last status.
int Drive(_FIND_PROGRESS* job) {
  int err = 0;
  // The bound keeps a job that never reports a result from hanging the test.
  for (int i = 0; i < 1000 && job->IsDoing(); ++i) {
    job->Progress(&err);
    if (err) return err;
  }
  return err;
}

void Begin(_FIND_PROGRESS* job, const std::u16string& pattern, int flags, int* err) {
  job->FindBegin(reinterpret_cast<const uint16_t*>(pattern.data()), static_cast<int>(pattern.size()), flags,
                 err, 0);
}

TEST(FindProgress, TextLengthLimits) {
  auto f = NewFind(u"abc");
  int err = 0;
  Begin(f.get(), u"b", 0, &err);
  ASSERT_EQ(err, ERR_OK);
  std::u16string long_text(1024, u'x');
  Begin(f.get(), long_text, 0, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  EXPECT_EQ(f->TextLength(), 1);  // the earlier search is untouched
  Begin(f.get(), long_text.substr(0, 1023), 0, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(f->TextLength(), 1023);
}

TEST(FindProgress, MatchesThenEnd) {
  auto f = NewFind(u"one cat here");
  int err = 0;
  Begin(f.get(), u"cat", 0, &err);
  EXPECT_EQ(Drive(f.get()), ERR_FOUND);
  EXPECT_EQ(f->match, 4);
  EXPECT_EQ(f->FindResultCount(), 1);
  f->FindNext(&err);
  EXPECT_EQ(err, ERR_OK);
  // The step itself reports ERR_NOT_FOUND at the end of the text, but the job has already counted
  // a result, so the caller gets ERR_FIND_END. A search without any match keeps ERR_NOT_FOUND.
  EXPECT_EQ(Drive(f.get()), ERR_FIND_END);
  f->FindNext(&err);
  EXPECT_EQ(err, ERR_FIND_END);
}

TEST(FindProgress, NoMatchAndNoSearch) {
  auto f = NewFind(u"abc");
  int err = 0;
  f->FindNext(&err);
  EXPECT_EQ(err, ERR_FAILED);
  Begin(f.get(), u"z", 0, &err);
  EXPECT_EQ(Drive(f.get()), ERR_NOT_FOUND);
  EXPECT_EQ(f->FindResultCount(), 0);
}

TEST(FindProgress, CancelAndBeginWhileTheJobRunsDoNotDeadlock) {
  // The pattern does not occur in the 5000 letters, so no match can end the search early while the
  // two threads compete for it.
  auto f = NewFind(std::u16string(5000, u'a'));
  int err = 0;
  Begin(f.get(), u"b", 0, &err);
  std::atomic<bool> stop{false};
  std::thread loader([&] {
    int e = 0;
    while (!stop) f->Progress(&e);
  });
  for (int i = 0; i < 50; ++i) {
    Begin(f.get(), u"b", 0, &err);
    f->FindNext(&err);  // answers from the text and end mark that the steps share
    f->FindCancel(&err);
    EXPECT_EQ(err, ERR_OK);
  }
  stop = true;
  // The state is read after the join, when no step can change it any more. The last call of the
  // loop was a cancel, which leaves no text and an ended search.
  loader.join();
  EXPECT_EQ(f->TextLength(), 0);
  EXPECT_TRUE(f->IsFindEnded());
}

TEST(FindProgress, WholeWordAndWildcard) {
  struct Row {
    std::u16string text, pattern;
    int flags;
    int match;
  } rows[] = {
      {u"cat sat", u"cat", FIND_FLAG_WHOLE_WORD, 0},
      {u"cats", u"cat", FIND_FLAG_WHOLE_WORD, -1},  // one letter after the match is not an end
      {u"a cat", u"cat", FIND_FLAG_WHOLE_WORD, 2},  // the end of the text ends a word
      {u"xabbc", u"a*bc", FIND_FLAG_WILDCARD, 1},
      {u"a-x", u"a?x", FIND_FLAG_WILDCARD, 0},
  };
  for (const Row& row : rows) {
    auto f = NewFind(row.text);
    int err = 0;
    Begin(f.get(), row.pattern, row.flags, &err);
    const int status = Drive(f.get());
    EXPECT_EQ(status, row.match >= 0 ? ERR_FOUND : ERR_NOT_FOUND)
        << std::string(row.pattern.begin(), row.pattern.end());
    if (row.match >= 0) {
      EXPECT_EQ(f->match, row.match);
    }
  }
}

}  // namespace
}  // namespace zq
