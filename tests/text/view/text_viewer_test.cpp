#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/platform/memory.h"
#include "framework/search/find_progress.h"
#include "graphics/device/dc.h"
#include "graphics/device/image_dc.h"
#include "text/view/text_jobs.h"
#include "text/view/text_viewer.h"

namespace zq {
namespace {

// Every character is half the font size wide; lines are the font size high.
class FakeFont final : public _FontLib {
 public:
  float CharWidth(uint16_t) override { return static_cast<float>(CharSize()) / 2; }
  int CharHeight() override { return CharSize(); }
  int BaseLine() override { return CharSize() * 4 / 5; }
  float DrawText_Unicode(_DC* dc, float x, int y, const uint16_t* text, int start, int count, int, int* err,
                         char) override {
    device_width = dc->Width();
    Record(
        x, y, [&](int i) { return text[start + i]; }, count);
    *err = ERR_OK;
    return 0;
  }
  float DrawText_Ascii(_DC*, float x, int y, const unsigned char* text, int start, int count, int, int* err,
                       char) override {
    Record(
        x, y, [&](int i) { return text[start + i]; }, count);
    *err = ERR_OK;
    return 0;
  }
  struct Drawn {
    std::u16string text;
    float x;
    int y;
  };
  static inline std::vector<Drawn> drawn;
  static inline int device_width = 0;

 private:
  template <class At>
  void Record(float x, int y, At at, int count) {
    std::u16string s;
    for (int i = 0; i < count; ++i) s += static_cast<char16_t>(at(i));
    drawn.push_back({s, x, y});
  }
};

class TestDC final : public _DC {
 public:
  TestDC() {
    width_ = 800;
    height_ = 600;
  }
  void DrawFindBlock(_PATH*, int, int, int* err) override {
    ++highlights;
    *err = ERR_OK;
  }
  int highlights = 0;
};

class TextViewerTest : public ::testing::Test {
 protected:
  void Open(const std::vector<std::u16string>& pieces, int mode = TEXT_VIEW_PAGE, int reflow_width = 0,
            bool complete = true) {
    int err = 0;
    Owned<_FontLib> font = Make<FakeFont>(nullptr, &err);
    ASSERT_EQ(err, 0);
    viewer_ = _TEXT_VIEWER::New(nullptr, std::move(font), &err);
    ASSERT_EQ(err, 0);
    if (reflow_width) viewer_->SetReflowWidth(reflow_width);
    viewer_->SetViewMode(mode, &err);
    for (const std::u16string& piece : pieces) {
      Ref<_TEXT_STRING> run = _TEXT_STRING::New(nullptr, TEXT_STORAGE_UTF16, 16, &err);
      run->AddUniStr({reinterpret_cast<const uint16_t*>(piece.data()), piece.size()}, &err);
      viewer_->Link_String(run);
    }
    if (complete) viewer_->SetDocFlag(DOC_FLAG_READ_DONE | DOC_FLAG_DRAWABLE);
    viewer_->AlignStart(&err);
    ASSERT_EQ(err, 0);
    if (complete) {
      Run();
    } else {
      for (int i = 0; i < 100; ++i) viewer_->DoProgress(&err);
    }
  }

  // Runs the viewer's slices until nothing is left to do.
  int Run() {
    int err = 0;
    for (int i = 0; i < 10000; ++i) {
      viewer_->DoProgress(&err);
      if ((err & ~ERR_FLAG_MASK) == ERR_CONTINUE) continue;
      if (err & ~ERR_FLAG_MASK) return err;
      if (err & ERR_FLAG_MASK) return err;
      if (viewer_->IsAlignDone() && !viewer_->IsdoFinding()) return err;
    }
    ADD_FAILURE() << "never settled";
    return err;
  }

  std::vector<std::u16string> Lines(int page) {
    std::vector<std::u16string> out;
    TextPageLines* lines = viewer_->PageLines(page);
    if (!lines) return out;
    for (const _TEXT_LINE_INFO* b = lines->First(); b; b = b->Next()) {
      for (int i = 0; i < b->Count(); ++i) {
        const _TEXT_LINE_ITEM& line = *b->ItemAt(i);
        std::u16string s;
        int index = line.offset, left = line.count;
        for (const _TEXT_STRING* r = line.run; r && left > 0; r = r->Next(), index = 0)
          for (; index < r->Length() && left > 0; ++index, --left) s += r->GetAt(index);
        out.push_back(s);
      }
    }
    return out;
  }

  void TearDown() override {
    viewer_.reset();
    EXPECT_EQ(ext_bytes_in_use(), before_);
  }

  uint64_t before_ = ext_bytes_in_use();
  Ref<_TEXT_VIEWER> viewer_;
};

TEST_F(TextViewerTest, PagesKeepTheLastWordAndEndWithTheLineThatCrossesTheBottom) {
  // Size 91: 45.5 units a character, line height (int)(91 x 1.2) = 109; the text area of the
  // default page is 3900 wide and 5400 high, 49 lines and the one that crosses the bottom.
  std::u16string text;
  for (int i = 0; i < 60; ++i) text += u"line\n";
  text += u"hello world";
  Open({text.substr(0, 100), text.substr(100)});
  EXPECT_TRUE(viewer_->IsAlignDone());
  ASSERT_EQ(viewer_->PageCount(), 2);
  EXPECT_EQ(Lines(1).size(), 50u);
  const std::vector<std::u16string> second = Lines(2);
  ASSERT_EQ(second.size(), 11u);
  EXPECT_EQ(second.back(), u"hello world");
}

// Runs linked as a chain all follow the text before them: each run's start is where the one
// before it ends, not only the first one's.
TEST_F(TextViewerTest, AChainOfRunsIsNumberedOnFromTheText) {
  Open({u"ab"});
  int err = 0;
  std::vector<Ref<_TEXT_STRING>> chain;
  for (const char16_t* piece : {u"cde", u"fg", u"h"}) {
    chain.push_back(_TEXT_STRING::New(nullptr, TEXT_STORAGE_UTF16, 4, &err));
    const std::u16string text(piece);
    chain.back()->AddUniStr({reinterpret_cast<const uint16_t*>(text.data()), text.size()}, &err);
  }
  chain[1]->LinkNext(chain[2]);
  chain[0]->LinkNext(chain[1]);
  viewer_->Link_String(chain[0]);
  ASSERT_EQ(err, 0);
  std::vector<int> starts;
  for (const _TEXT_STRING* r = viewer_->FirstRun(); r; r = r->Next()) starts.push_back(r->StartOffset());
  EXPECT_EQ(starts, (std::vector<int>{0, 2, 5, 7}));
  EXPECT_EQ(viewer_->LastRun(), chain[2].get());
}

TEST_F(TextViewerTest, EmptyTextHasOnePage) {
  Open({u""});
  EXPECT_EQ(viewer_->PageCount(), 1);
  EXPECT_TRUE(Lines(1).empty());
}

TEST_F(TextViewerTest, ExtremePageSizesAndMarginsFromTheHostStillLayOut) {
  Open({u"a\nb\nc"});
  int err = 0;
  const struct {
    int width, height, margin;
    int pages;
  } cases[] = {
      {INT32_MAX, INT32_MAX, INT32_MAX, 1},  // margins beyond the page: one character per line
      {INT32_MAX, INT32_MAX, 0, 1},          // a page taller than any block
      {5100, 6600, INT32_MIN, 1},
      {1, 1, 0, 3},  // a page smaller than a line: a line on each
  };
  for (const auto& c : cases) {
    viewer_->SetTextPageSize(c.width, c.height);
    viewer_->SetTextMargins(c.margin, c.margin, c.margin, c.margin);
    viewer_->EventSetFontSize(viewer_->FontSize() == 91 ? 92 : 91, &err);  // lays out again
    ASSERT_EQ(err, 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(viewer_->PageCount(), c.pages) << c.width << " " << c.margin;
    std::vector<std::u16string> all;
    for (int page = 1; page <= viewer_->PageCount(); ++page) {
      for (const std::u16string& line : Lines(page)) all.push_back(line);
    }
    EXPECT_EQ(all, (std::vector<std::u16string>{u"a\n", u"b\n", u"c"})) << c.width << " " << c.margin;
  }
}

TEST_F(TextViewerTest, ReflowWrapsAtTheViewWidthInOnePage) {
  // 96 dpi: k = 6.25; width 100 px = 625 units less 2 x 12 margins; zoom 75 makes the font
  // (int)(91 x 0.75 x 96 / 600 x 6.25) = 68 units, 3.4 units a character... so set zoom 100.
  int err = 0;
  Open({u"a b c d e f g h i j k l m n o p q r s t u v w x y z"}, TEXT_VIEW_REFLOW, 100);
  viewer_->EventZoom(100, &err);
  ASSERT_EQ(err, 0);
  Run();
  ASSERT_EQ(viewer_->PageCount(), 1);
  const std::vector<std::u16string> lines = Lines(1);
  ASSERT_GE(lines.size(), 2u);
  // 601 units of room, 45.5 a character: 13 characters, broken after a space.
  EXPECT_EQ(lines[0], u"a b c d e f g ");
  EXPECT_TRUE(viewer_->PageLines(1)->complete);
  EXPECT_TRUE(viewer_->ScrollSizeChanged());  // the page grew while no view drawing ran
  // The page's size in device pixels, as drawn (at 100 percent): 100 px wide.
  EXPECT_EQ(viewer_->CurPageWidth(), 100);
  viewer_->EventZoom(50, &err);
  Run();
  EXPECT_EQ(viewer_->CurPageWidth(), 100);
  // Zoom 50 lays the font out at 45.5 units, 22.75 a character; below 100 percent the room also
  // loses the truncated font size: 601 - 45 = 556 units, 24 characters.
  EXPECT_EQ(Lines(1)[0], u"a b c d e f g h i j k l ");
}

TEST_F(TextViewerTest, FontSizeIsCheckedAndChangesRelayout) {
  Open({u"some text"});
  int err = 0;
  for (int bad : {0, 10001}) {
    viewer_->EventSetFontSize(bad, &err);
    EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  }
  viewer_->EventSetFontSize(91, &err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(viewer_->IsAlignDone());    // same size: nothing restarted
  viewer_->EventSetFontSize(1500, &err);  // 750 units a character: five to a line
  EXPECT_FALSE(viewer_->IsAlignDone());
  Run();
  EXPECT_TRUE(viewer_->IsAlignDone());
  EXPECT_EQ(Lines(1), (std::vector<std::u16string>{u"some ", u"text"}));
  EXPECT_FALSE(viewer_->ScrollSizeChanged());  // pages of a set size never grow
}

// A zoom redraws pages of a set size as they are; the reflow page is laid out again at it.
TEST_F(TextViewerTest, AZoomLaysOutAgainOnlyInReflow) {
  for (const int mode : {TEXT_VIEW_PAGE, TEXT_VIEW_REFLOW}) {
    Open({u"some text\nmore"}, mode, 400);
    ASSERT_TRUE(viewer_->IsAlignDone());
    int err = 0;
    viewer_->EventZoom(150, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(viewer_->IsAlignDone(), mode == TEXT_VIEW_PAGE) << mode;
    Run();
    EXPECT_EQ(Lines(1), (std::vector<std::u16string>{u"some text\n", u"more"})) << mode;
  }
}

// Lines of "line a" and so on, one to a line feed.
std::u16string ShortLines(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"line " + std::u16string(1, u'a' + i % 26) + u"\n";
  return text;
}

// Page mode at zoom 75 and 96 dpi: a unit is 0.12 pixel, a line 109 units, the top margin 600.
TEST_F(TextViewerTest, AMatchInViewLeavesTheViewAndOneOutsideItScrollsToIt) {
  Open({ShortLines(48)});
  int err = 0;
  Ref<TestDC> dc = Make<TestDC>(nullptr, &err);
  viewer_->CreatDrawer(dc.get(), &err);
  ASSERT_EQ(err, 0);
  const struct {
    int line;
    int scroll;
  } cases[] = {
      {2, 0},  // 88 to 121 pixels, 10 around the line included: in the 600-pixel view
      {44, static_cast<int>((600 + 44 * 109) * 0.12) - 10},  // below it: 10 pixels above the line
  };
  for (const auto& c : cases) {
    viewer_->EventScrollPos(0, 0);
    for (int i = 0; i < 20; ++i) viewer_->DoProgress(&err);
    const int highlights = dc->highlights;
    viewer_->SetFindBlock(c.line * 7, c.line * 7 + 4, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(viewer_->ScrollX(), 0) << c.line;
    EXPECT_EQ(viewer_->ScrollY(), c.scroll) << c.line;
    // The view is drawn again with the match, moved or not.
    for (int i = 0; i < 20; ++i) viewer_->DoProgress(&err);
    EXPECT_EQ(dc->highlights, highlights + 1) << c.line;
  }
}

// After a relayout the view goes to the character that was at its top-left corner, and stays put
// when that character is in view already.
TEST_F(TextViewerTest, ARelayoutBringsBackTheCharacterAtTheTopLeftOfTheView) {
  std::u16string words;
  for (int i = 0; i < 40; ++i) words += u"ab ";
  const struct {
    int lines;
    int scroll_x, scroll_y;
    int size;
    int page;
    int view_y;
  } cases[] = {
      // Line 2 is at 833 units; at size 92 its top is 820 units, 98 pixels: in view.
      {48, 0, 100, 92, 1, 0},
      // The view's corner at 454, 700 pixels: the 71st character of line 48, the words line. At
      // size 182 (91 units a character, 218 a line) those words wrap after 42 characters, and the
      // character is on the second of their lines, the 25th line of page 2: 699 pixels down.
      {48, 454, 700, 182, 2, static_cast<int>((600 + 24 * 218) * 0.12)},
  };
  for (const auto& c : cases) {
    Open({ShortLines(c.lines) + words});
    int err = 0;
    Ref<TestDC> dc = Make<TestDC>(nullptr, &err);
    viewer_->CreatDrawer(dc.get(), &err);
    ASSERT_EQ(err, 0);
    viewer_->EventScrollPos(c.scroll_x, c.scroll_y);
    viewer_->EventSetFontSize(c.size, &err);
    ASSERT_EQ(err, 0);
    Run();
    EXPECT_EQ(viewer_->CurrentPage(), c.page) << c.size;
    EXPECT_EQ(viewer_->ScrollX(), 0) << c.size;
    EXPECT_EQ(viewer_->ScrollY(), c.view_y) << c.size;
  }
}

// Each layout that ends draws the view again: after a font change the view shows the new lines.
TEST_F(TextViewerTest, AFinishedRelayoutDrawsTheViewAgain) {
  Open({u"some text"});
  int err = 0;
  Ref<TestDC> dc = Make<TestDC>(nullptr, &err);
  viewer_->CreatDrawer(dc.get(), &err);
  ASSERT_EQ(err, 0);
  viewer_->EventSetFontSize(1500, &err);
  FakeFont::drawn.clear();
  Run();
  for (int i = 0; i < 20; ++i) viewer_->DoProgress(&err);
  ASSERT_FALSE(FakeFont::drawn.empty());
  EXPECT_EQ(FakeFont::drawn.front().text, u"some ");
}

std::vector<int> FindAll(_TEXT_VIEWER* viewer, const std::u16string& pattern, int flags) {
  std::vector<int> found;
  int err = 0;
  viewer->EventFindBegin(reinterpret_cast<const uint16_t*>(pattern.data()), static_cast<int>(pattern.size()),
                         flags, &err, 0);
  if (err) return {-err};
  for (int guard = 0; guard < 1000; ++guard) {
    viewer->DoProgress(&err);
    if ((err & ~ERR_FLAG_MASK) == ERR_CONTINUE) continue;
    if (err & ERR_FOUND) {
      found.push_back(viewer->FindMatch().start);
      viewer->EventFindNext(&err);
      if (err) break;
      continue;
    }
    if (err & (ERR_NOT_FOUND | ERR_FIND_END)) break;
  }
  return found;
}

TEST_F(TextViewerTest, SearchFindsWholeWordsAtBothEndsAndRetriesWildcards) {
  Open({u"cat sat ", u"abbc cats cat"});
  EXPECT_EQ(FindAll(viewer_.get(), u"cat", FIND_FLAG_WHOLE_WORD), (std::vector<int>{0, 18}));
  EXPECT_EQ(FindAll(viewer_.get(), u"CAT", 0), (std::vector<int>{0, 13, 18}));
  EXPECT_EQ(FindAll(viewer_.get(), u"CAT", FIND_FLAG_MATCH_CASE), (std::vector<int>{}));
  // "*" spans anything; a mismatch inside its segment retries one character on (abbc).
  EXPECT_EQ(FindAll(viewer_.get(), u"a*bc", FIND_FLAG_WILDCARD), (std::vector<int>{1, 5, 8}));
}

// In reflow a search begins at the line at the top of the view, and wraps to the text above it.
TEST_F(TextViewerTest, ReflowSearchBeginsAtTheTopOfTheView) {
  std::u16string text = ShortLines(10) + u"needle\n" + ShortLines(200) + u"needle\n" + ShortLines(10);
  Open({text}, TEXT_VIEW_REFLOW, 400);
  TextPageLines* lines = viewer_->PageLines(1);
  ASSERT_NE(lines, nullptr);
  // The view's top at line 100, in device pixels (96 dpi).
  viewer_->EventScrollPos(0, (lines->top_margin + 100 * lines->line_height) * 96 / 600 + 1);
  const int first = 10 * 7, second = 10 * 7 + 7 + 200 * 7;
  EXPECT_EQ(FindAll(viewer_.get(), u"needle", 0), (std::vector<int>{second, first}));
}

// A match that runs onto the next line is marked on its first line only: its right edge is that
// line's end, not the widths of the next line's characters added past it.
TEST_F(TextViewerTest, AMatchAcrossALineBreakIsMarkedToTheEndOfItsFirstLine) {
  Open({u"some text"});
  int err = 0;
  viewer_->EventSetFontSize(1500, &err);  // 750 units a character: "some " and "text"
  Run();
  ASSERT_EQ(Lines(1), (std::vector<std::u16string>{u"some ", u"text"}));
  EXPECT_EQ(FindAll(viewer_.get(), u"e t", 0), (std::vector<int>{3}));
  viewer_->SetFindBlock(3, 6, &err);
  const TextFindRect rect = viewer_->FindRect();
  EXPECT_EQ(rect.right - rect.left, 2 * 750);
  EXPECT_EQ(rect.bottom - rect.top, viewer_->PageLines(1)->line_height);
}

// In reflow the view scrolls in device pixels to the match, and a later relayout keeps the match
// on screen instead of going back to where the view was before the search.
TEST_F(TextViewerTest, ReflowScrollsToTheMatchAndARelayoutKeepsIt) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"line\n";
  text += u"needle\n";
  for (int i = 0; i < 20; ++i) text += u"line\n";
  Open({text}, TEXT_VIEW_REFLOW, 400);
  const int at = 300 * 5;
  EXPECT_EQ(FindAll(viewer_.get(), u"needle", 0), (std::vector<int>{at}));
  int err = 0;
  viewer_->SetFindBlock(at, at + 6, &err);
  // 96 dpi: a device pixel is 6.25 units; the view stops 10 pixels above the match.
  EXPECT_EQ(viewer_->ScrollY(), viewer_->FindRect().top * 96 / 600 - 10);
  viewer_->EventSetFontSize(182, &err);
  ASSERT_EQ(err, 0);
  Run();
  TextPageLines* lines = viewer_->PageLines(1);
  TextLinePlace place;
  ASSERT_TRUE(LineHolding(*lines, at, &place));
  const int top = (lines->top_margin + place.block_y + place.item * lines->line_height) * 96 / 600;
  EXPECT_GE(top, viewer_->ScrollY());
  EXPECT_LT(top, viewer_->ScrollY() + 3 * lines->line_height * 96 / 600);
}

TEST_F(TextViewerTest, DrawsPiecesAtTabStopsAndHighlightsTheMatch) {
  Open({u"pq\trs\nnext"});
  int err = 0;
  viewer_->SetFindBlock(3, 5, &err);
  Ref<TestDC> dc = Make<TestDC>(nullptr, &err);
  Ref<_DRAW_PROGRESS> job = viewer_->Create_DrawProgress(&err);
  ASSERT_EQ(err, 0);
  job->SetDC(dc.get());
  job->page = 1;
  job->zoom = 100;
  job->x_origin = 0;
  job->y_origin = 0;
  FakeFont::drawn.clear();
  job->Start();
  for (int i = 0; i < 100 && job->IsDoing(); ++i) job->Progress(&err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(job->IsDone());
  ASSERT_EQ(FakeFont::drawn.size(), 3u);
  EXPECT_EQ(FakeFont::drawn[0].text, u"pq");
  EXPECT_FLOAT_EQ(FakeFont::drawn[0].x, 600);
  EXPECT_EQ(FakeFont::drawn[1].text, u"rs\n");
  EXPECT_FLOAT_EQ(FakeFont::drawn[1].x, 600 + 333);
  EXPECT_EQ(FakeFont::drawn[2].text, u"next");
  EXPECT_EQ(FakeFont::drawn[2].y, FakeFont::drawn[0].y + 109);
  EXPECT_EQ(dc->highlights, 1);
}

// A landscape page shown upright draws on a device turned a quarter, whose pixels then go into
// the host's portrait picture.
TEST_F(TextViewerTest, ALandscapePageShownUprightDrawsOnATurnedDevice) {
  Open({u"turned"});
  int err = 0;
  for (const bool rotated : {false, true}) {
    Ref<_IMAGE_DC> target = _IMAGE_DC::NewDC(nullptr, 60, 80, 11, &err);
    ASSERT_EQ(err, 0);
    Ref<_DRAW_PROGRESS> job = viewer_->Create_DrawProgress(&err);
    ASSERT_EQ(err, 0);
    job->SetDC(target.get());
    job->page = 1;
    job->zoom = 10;
    job->rotated = rotated;
    FakeFont::device_width = 0;
    job->Start();
    for (int i = 0; i < 100 && job->IsDoing(); ++i) job->Progress(&err);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(job->IsDone());
    EXPECT_EQ(FakeFont::device_width, rotated ? 80 : 60);
    EXPECT_EQ(job->DeviceDC(), target.get());  // the host's device is back
  }
}

TEST_F(TextViewerTest, SwitchingToReflowKeepsTheLineAtTheTopOfTheView) {
  const struct {
    int runs;
    int page;
    int scroll;
    int target;
  } cases[] = {
      // 100 px at 96 dpi and zoom 75 is 833 units: the third line below the top margin of page 5.
      {40, 5, 100, 4 * 50 * 7 + 2 * 7},
      // The view's top a pixel into page 5's top margin, above every line: the nearest line is kept.
      {40, 5, 1, 4 * 50 * 7},
      // 360 lines above the resumed part: the view is brought to the line before that text is
      // joined in front, and then moves down with it, in device pixels.
      {80, 9, 1, 8 * 50 * 7},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> runs;
    for (int r = 0; r < c.runs; ++r) {
      std::u16string piece;
      for (int i = 0; i < 10; ++i) piece += u"line " + std::u16string(1, u'a' + i) + u"\n";
      runs.push_back(piece);
    }
    Open(runs);
    ASSERT_GE(viewer_->PageCount(), c.page);
    int err = 0;
    viewer_->EventSetPage(c.page, &err);
    viewer_->EventScrollPos(0, c.scroll);
    viewer_->SetReflowWidth(400);
    viewer_->SetViewMode(TEXT_VIEW_REFLOW, &err);
    ASSERT_EQ(err, 0);
    Run();
    ASSERT_EQ(viewer_->PageCount(), 1);
    EXPECT_EQ(viewer_->CurrentPage(), 1);
    TextPageLines* lines = viewer_->PageLines(1);
    // The text above the resumed part was joined in front.
    ASSERT_EQ(Lines(1).size(), 10u * c.runs);
    TextLinePlace place;
    ASSERT_TRUE(LineHolding(*lines, c.target, &place));
    const int top = lines->top_margin + place.block_y + place.item * lines->line_height;
    // Scroll positions are device pixels in reflow mode.
    EXPECT_EQ(viewer_->ScrollY(), top * 96 / 600) << c.scroll;
    EXPECT_GT(viewer_->ScrollY(), 0) << c.scroll;
  }
}

// Resumed near the end of a long text, the reflow layout reaches the end long before the text above
// the resumed part is laid out: the page waits for it, so no line is lost.
TEST_F(TextViewerTest, AReflowResumedNearTheEndWaitsForTheTextAbove) {
  std::vector<std::u16string> runs;
  for (int r = 0; r < 40; ++r) {
    std::u16string piece;
    for (int i = 0; i < 10; ++i) piece += u"line " + std::u16string(1, u'a' + i) + u"\n";
    runs.push_back(piece);
  }
  Open(runs);
  int err = 0;
  viewer_->EventSetPage(viewer_->PageCount(), &err);
  viewer_->EventScrollPos(0, 100);
  viewer_->SetReflowWidth(400);
  viewer_->SetViewMode(TEXT_VIEW_REFLOW, &err);
  ASSERT_EQ(err, 0);
  Run();
  ASSERT_EQ(viewer_->PageCount(), 1);
  const std::vector<std::u16string> lines = Lines(1);
  ASSERT_EQ(lines.size(), 400u);
  EXPECT_EQ(lines.front(), u"line a\n");
  EXPECT_EQ(lines.back(), u"line j\n");
  EXPECT_GT(viewer_->ScrollY(), 0);
}

TEST_F(TextViewerTest, DrawingWaitsForLayoutToFillTheReflowPage) {
  // The converter has not finished: layout stops before the last run.
  Open({u"one\ntwo\n", u"three\n", u"four"}, TEXT_VIEW_REFLOW, 400, false);
  ASSERT_EQ(viewer_->PageCount(), 1);
  EXPECT_EQ(Lines(1).size(), 3u);
  int err = 0;
  Ref<TestDC> dc = Make<TestDC>(nullptr, &err);
  Ref<_DRAW_PROGRESS> job = viewer_->Create_DrawProgress(&err);
  job->SetDC(dc.get());
  job->page = 1;
  job->zoom = 100;
  job->x_origin = 0;
  job->y_origin = 0;
  FakeFont::drawn.clear();
  job->Start();
  for (int i = 0; i < 10; ++i) job->Progress(&err);
  EXPECT_TRUE(job->IsDoing());
  EXPECT_TRUE(viewer_->PageIncomplete());
  EXPECT_EQ(FakeFont::drawn.size(), 3u);
  viewer_->SetDocFlag(DOC_FLAG_READ_DONE | DOC_FLAG_DRAWABLE);
  Run();
  for (int i = 0; i < 10 && job->IsDoing(); ++i) job->Progress(&err);
  EXPECT_TRUE(job->IsDone());
  ASSERT_EQ(FakeFont::drawn.size(), 4u);
  EXPECT_EQ(FakeFont::drawn[3].text, u"four");
}

TEST_F(TextViewerTest, CapturesTheFirstLinesOfAPage) {
  Open({u"a\tb\nline two\nthree\nfour"});
  uint16_t buffer[64];
  int err = 0;
  EXPECT_EQ(viewer_->CapturePageFirstLine(1, buffer, 3, &err), 2);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(buffer[1], ' ');
  EXPECT_EQ(buffer[2], 0);
  const int n = viewer_->CapturePageFirstLine(1, buffer, 64, &err);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer), n), u"a b\nline two\nthree\n");
  EXPECT_EQ(viewer_->CapturePageFirstLine(1, buffer, 1, &err), 0);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

}  // namespace
}  // namespace zq
