#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../text_fixture.h"
#include "base/platform/memory.h"
#include "text/layout/line_breaker.h"
#include "text/layout/text_flow.h"

namespace zq {
namespace {

using testtext::Runs;

// Each character takes 10 units at this scale.
constexpr float kScale = 0.01f;

std::vector<std::u16string> BreakAll(const Runs& runs, int width, bool tab_stops = true) {
  TextLineBreaker breaker;
  breaker.Start(runs.First(), 0);
  const TextLineMetrics m{kScale, width, tab_stops};
  std::vector<std::u16string> lines;
  for (int guard = 0; guard < 10000; ++guard) {
    if (breaker.TakeChars(m)) {
      lines.push_back(testtext::LineText(breaker.CloseLine()));
    } else if (breaker.Run()->Next()) {
      breaker.NextRun();
    } else {
      if (breaker.HasPending()) lines.push_back(testtext::LineText(breaker.CloseLine()));
      break;
    }
  }
  return lines;
}

TEST(LineBreakerTest, BreaksAtSpacesAndKeepsTheLastWord) {
  struct Case {
    std::vector<std::u16string> runs;
    int width;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      // The last line has no line feed and keeps its last word.
      {{u"hello world"}, 100, {u"hello ", u"world"}},
      {{u"hello world"}, 200, {u"hello world"}},
      {{u"hel", u"lo wo", u"rld"}, 100, {u"hello ", u"world"}},
      // No space: the character that would pass the width starts the next line.
      {{u"abcdefghijklmnopqrstuvwxy"}, 100, {u"abcdefghij", u"klmnopqrst", u"uvwxy"}},
      // A word that does not fit moves with everything after the last space.
      {{u"aaaa bbbbbbb"}, 100, {u"aaaa ", u"bbbbbbb"}},
      // Trailing spaces never break a line by themselves.
      {{u"abcdefghij   x"}, 100, {u"abcdefghij   ", u"x"}},
      {{u"ab\ncd\n\n"}, 100, {u"ab\n", u"cd\n", u"\n"}},
      // A character wider than the line still gets a line of its own.
      {{u"abc"}, 5, {u"a", u"b", u"c"}},
  };
  for (const Case& c : cases) {
    Runs runs(c.runs);
    EXPECT_EQ(BreakAll(runs, c.width), c.lines) << c.width;
  }
}

TEST(LineBreakerTest, LineEndingAtTheEndOfARunStartsTheNextLineInTheNextRun) {
  Runs runs({u"abc\n", u"def"});
  TextLineBreaker breaker;
  breaker.Start(runs.First(), 0);
  const TextLineMetrics m{kScale, 100, true};
  ASSERT_TRUE(breaker.TakeChars(m));
  breaker.CloseLine();
  EXPECT_FALSE(breaker.TakeChars(m));
  breaker.NextRun();
  EXPECT_FALSE(breaker.TakeChars(m));
  const _TEXT_LINE_ITEM line = breaker.CloseLine();
  EXPECT_EQ(line.run, runs.At(1));
  EXPECT_EQ(line.offset, 0);
  EXPECT_EQ(line.count, 3);
}

TEST(LineBreakerTest, TabsMoveToTheNextStopOnlyInPageMode) {
  EXPECT_EQ(TextTabPos(0), 333);
  EXPECT_EQ(TextTabPos(333), 666);
  // Advances in floating point land on the same stops, and a line of millions of tabs, which never
  // breaks, goes on past what an int holds.
  for (float x : {0.0f, 1.5f, 332.9f, 333.0f, 665.99994f, 1000.25f})
    EXPECT_EQ(TextTabPos(x), static_cast<float>(TextTabPos(static_cast<int>(x)))) << x;
  EXPECT_GT(TextTabPos(3.0e9f), 3.0e9f);
  for (bool stops : {true, false}) {
    Runs runs({u"a\tb"});
    TextLineBreaker breaker;
    breaker.Start(runs.First(), 0);
    EXPECT_FALSE(breaker.TakeChars({kScale, 1000, stops}));
    EXPECT_FLOAT_EQ(breaker.X(), stops ? 343.0f : 20.0f);
  }
}

// Records what a flow hands over.
class FakeHost final : public TextFlowHost {
 public:
  bool TextComplete() const override { return complete; }
  void MeasureRun(_TEXT_STRING* run, int* err) override {
    ++measured;
    run->Create_Widths([](char16_t) { return testtext::kAdvance; }, err);
  }
  void TakePage(Owned<TextPageLines> page, int* err) override { pages.Add(std::move(page), err); }
  void PageGrown(TextPageLines*, int joined) override { joined_above += joined; }
  void TargetPlaced(TextPageLines*, int, int t, int, int) override { target_top = t; }

  bool complete = true;
  int measured = 0;
  int joined_above = 0;
  int target_top = -1;
  Array<Owned<TextPageLines>> pages;
};

TextFlowConfig PageConfig(int text_height) {
  TextFlowConfig c;
  c.line = {kScale, 100, true};
  c.line_height = 10;
  c.top = 5;
  c.bottom = 5;
  c.width = 100;
  c.height = text_height + 10;
  c.text_height = text_height;
  c.block_capacity = (text_height - 1) / c.line_height + 2;
  return c;
}

void RunToEnd(TextFlow& flow, FakeHost& host, int max_lines) {
  int err = 0;
  for (int guard = 0; guard < 100000 && !flow.Ended(); ++guard) {
    flow.Step(host, max_lines, &err);
    ASSERT_EQ(err, 0);
  }
  ASSERT_TRUE(flow.Ended());
}

TEST(TextFlowTest, PageEndsWithTheLineThatCrossesTheBottom) {
  Runs runs({u"1\n2\n3\n4\n5"});
  FakeHost host;
  int err = 0;
  Owned<TextFlow> flow =
      TextFlow::New(nullptr, TextFlowKind::kPages, PageConfig(30), runs.First(), nullptr, -1, &err);
  RunToEnd(*flow, host, 2);
  ASSERT_EQ(host.pages.Size(), 2);
  EXPECT_EQ(testtext::PageText(*host.pages[0]),
            (std::vector<std::u16string>{u"1\n", u"2\n", u"3\n", u"4\n"}));
  EXPECT_EQ(testtext::PageText(*host.pages[1]), (std::vector<std::u16string>{u"5"}));
  EXPECT_TRUE(host.pages[1]->complete);
}

TEST(TextFlowTest, PageTallerThanOneBlockTakesMoreBlocks) {
  // A page of a tall size set by the host holds more lines than one block.
  Runs runs({u"1\n2\n3\n4\n5"});
  FakeHost host;
  int err = 0;
  TextFlowConfig config = PageConfig(1000);
  config.block_capacity = 2;
  Owned<TextFlow> flow =
      TextFlow::New(nullptr, TextFlowKind::kPages, config, runs.First(), nullptr, -1, &err);
  RunToEnd(*flow, host, 10);
  ASSERT_EQ(host.pages.Size(), 1);
  EXPECT_EQ(testtext::PageText(*host.pages[0]),
            (std::vector<std::u16string>{u"1\n", u"2\n", u"3\n", u"4\n", u"5"}));
  EXPECT_EQ(host.pages[0]->BlocksHeight(), 50);
}

TEST(TextFlowTest, EmptyTextGivesOnePageInBothModes) {
  for (TextFlowKind kind : {TextFlowKind::kPages, TextFlowKind::kReflow}) {
    Runs runs({u""});
    FakeHost host;
    int err = 0;
    Owned<TextFlow> flow = TextFlow::New(nullptr, kind, PageConfig(30), runs.First(), nullptr, -1, &err);
    RunToEnd(*flow, host, 10);
    ASSERT_EQ(host.pages.Size(), 1);
    EXPECT_EQ(host.pages[0]->BlocksHeight(), 0);
    if (kind == TextFlowKind::kReflow) {
      EXPECT_EQ(host.pages[0]->height, 10);
    }
  }
}

TEST(TextFlowTest, WaitsForTheConverterBeforeTakingTheLastRun) {
  Runs runs({u"ab\ncd"});
  FakeHost host;
  host.complete = false;
  int err = 0;
  Owned<TextFlow> flow =
      TextFlow::New(nullptr, TextFlowKind::kPages, PageConfig(30), runs.First(), nullptr, -1, &err);
  EXPECT_EQ(flow->Step(host, 10, &err), TextFlowStep::kWaiting);
  EXPECT_EQ(host.measured, 0);
  host.complete = true;
  RunToEnd(*flow, host, 10);
  EXPECT_EQ(testtext::PageText(*host.pages[0]), (std::vector<std::u16string>{u"ab\n", u"cd"}));
}

std::u16string Numbered(int from, int to) {
  std::u16string s;
  for (int i = from; i < to; ++i) {
    for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
    s += u'\n';
  }
  return s;
}

TEST(TextFlowTest, ReflowResumesAtTheTargetAndJoinsTheTextAbove) {
  // 600 lines above the target's run; the target lies in "target". Four runs back from it the
  // layout looks for a line feed; when those four steps reach the first run, there is no split.
  const struct {
    std::vector<std::u16string> between;
    int joined;
    int target_top;
  } cases[] = {
      // Split after line 599: the lower part ends long before the upper part; the target is placed
      // before the join, below the split.
      {{u"x", u"y", u"z", u"w"}, 6000, 5 + 20},
      // The fourth step lands on the first run: laid out from the start in one part.
      {{u"x", u"y", u"z"}, 0, 5 + 602 * 10},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> pieces{Numbered(0, 600)};
    pieces.insert(pieces.end(), c.between.begin(), c.between.end());
    pieces.push_back(u"600\n601\ntarget");
    Runs runs(pieces);
    _TEXT_STRING* target = runs.At(static_cast<int>(pieces.size()) - 1);
    FakeHost host;
    int err = 0;
    TextFlowConfig config = PageConfig(0);
    Owned<TextFlow> flow =
        TextFlow::New(nullptr, TextFlowKind::kReflow, config, runs.First(), target, 9, &err);
    ASSERT_EQ(err, 0);
    RunToEnd(*flow, host, 20);
    ASSERT_EQ(host.pages.Size(), 1);
    const TextPageLines& page = *host.pages[0];
    const std::vector<std::u16string> lines = testtext::PageText(page);
    ASSERT_EQ(lines.size(), 603u);
    EXPECT_EQ(lines[0], u"0\n");
    EXPECT_EQ(lines[599], u"599\n");
    EXPECT_EQ(lines[600].substr(c.between.size()), u"600\n");
    EXPECT_EQ(lines[602], u"target");
    EXPECT_EQ(host.joined_above, c.joined);
    EXPECT_EQ(page.height, 10 + 603 * 10);
    EXPECT_TRUE(page.complete);
    EXPECT_EQ(page.SeekGroups(), 1);
    EXPECT_EQ(host.target_top, c.target_top);
  }
}

TEST(TextFlowTest, ReflowGrowsItsPageBlockByBlock) {
  Runs runs({Numbered(0, 1000)});
  FakeHost host;
  int err = 0;
  Owned<TextFlow> flow =
      TextFlow::New(nullptr, TextFlowKind::kReflow, PageConfig(0), runs.First(), nullptr, -1, &err);
  RunToEnd(*flow, host, 50);
  const TextPageLines& page = *host.pages[0];
  EXPECT_EQ(page.height, 10 + 1000 * 10);
  EXPECT_EQ(testtext::PageText(page).size(), 1000u);
  EXPECT_EQ(page.First()->Count(), TextFlow::kReflowBlockLines);
}

TEST(TextFlowTest, AllocationFailuresEndTheStepWithoutLeaks) {
  const uint64_t before = ext_bytes_in_use();
  for (int n = 1; n < 40; ++n) {
    Runs runs({Numbered(0, 20)});
    FakeHost host;
    int err = 0;
    zq::testing::FailAllocationAfter(n);
    Owned<TextFlow> flow =
        TextFlow::New(nullptr, TextFlowKind::kPages, PageConfig(30), runs.First(), nullptr, -1, &err);
    for (int guard = 0; guard < 1000 && flow && !flow->Ended() && !err; ++guard) flow->Step(host, 3, &err);
    zq::testing::FailAllocationAfter(0);
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
}

}  // namespace
}  // namespace zq
