/*
 * Checks reading a chain of text runs as one indexed text, and finding which laid-out line holds a
 * character index or a y position. The text view is given the first run and a readable length, and
 * follows the chain from there. The line lookups work on a page built by hand, whose blocks list
 * lines as a run, an offset and a count, so the expected places follow from plain arithmetic.
 */
#include <gtest/gtest.h>

#include <string>

#include "../text_fixture.h"
#include "text/search/document_text.h"

namespace zq {
namespace {

TEST(DocumentTextTest, ReadsAcrossRunsInBothDirections) {
  testtext::Runs runs({u"ab", u"", u"cde", u"f"});
  TextDocumentText text(runs.First(), 6);
  std::u16string forwards, backwards;
  for (int i = 0; i < text.Length(); ++i) forwards += static_cast<char16_t>(text.At(i));
  for (int i = text.Length() - 1; i >= 0; --i) backwards += static_cast<char16_t>(text.At(i));
  EXPECT_EQ(forwards, u"abcdef");
  EXPECT_EQ(backwards, u"fedcba");
  EXPECT_EQ(text.At(-1), 0);
  EXPECT_EQ(text.At(6), 0);
  int offset = -1;
  // Index 3 is the d: "ab" takes 0 and 1, the empty run takes none and "cde" starts at 2, leaving
  // offset 1.
  EXPECT_EQ(text.Locate(3, &offset), runs.At(2));
  EXPECT_EQ(offset, 1);
  // Only the readable part counts.
  TextDocumentText shorter(runs.First(), 4);
  EXPECT_EQ(shorter.At(4), 0);
}

TEST(DocumentTextTest, FindsTheLineOfAnIndexAndOfAY) {
  testtext::Runs runs({u"l0\nl1\n", u"l2\nl3\nl4"});
  int err = 0;
  Owned<TextPageLines> page = TextPageLines::New(nullptr, &err);
  page->line_height = 10;
  // Two blocks: lines 0-2, then 3-4 (line 2 starts in the second run).
  Owned<_TEXT_LINE_INFO> a = _TEXT_LINE_INFO::New(nullptr, 3, &err);
  a->AddItem(runs.At(0), 0, 3, 10, &err);
  a->AddItem(runs.At(0), 3, 3, 10, &err);
  a->AddItem(runs.At(1), 0, 3, 10, &err);
  Owned<_TEXT_LINE_INFO> b = _TEXT_LINE_INFO::New(nullptr, 3, &err);
  b->AddItem(runs.At(1), 3, 3, 10, &err);
  b->AddItem(runs.At(1), 6, 2, 10, &err);
  page->LinkAt_End(std::move(a));
  page->LinkAt_End(std::move(b));
  ASSERT_EQ(err, 0);
  struct Case {
    int index;
    int block;  // 0 or 1
    int item;
  };
  // Indices 5 and 6 straddle a run boundary: the line feed at 5 still belongs to its own line, and
  // 6 opens the next.
  for (const Case& c : {Case{0, 0, 0}, Case{5, 0, 1}, Case{6, 0, 2}, Case{9, 1, 0}, Case{13, 1, 1}}) {
    TextLinePlace place;
    ASSERT_TRUE(LineHolding(*page, c.index, &place)) << c.index;
    EXPECT_EQ(place.block, c.block ? page->LastBlock() : page->First()) << c.index;
    EXPECT_EQ(place.item, c.item) << c.index;
    // The second block starts below three lines of 10 units, at 30.
    EXPECT_EQ(place.block_y, c.block * 30) << c.index;
  }
  TextLinePlace place;
  EXPECT_FALSE(LineHolding(*page, 14, &place));
  EXPECT_EQ(PageTextEnd(*page), 14);
  for (bool indexed : {false, true}) {
    // The second pass repeats the lookups with the seeker built; the answers must not change.
    if (indexed) page->Create_LineQuickSeeker(&err);
    ASSERT_TRUE(LineAtY(*page, 35, &place));
    EXPECT_EQ(place.block, page->LastBlock());
    EXPECT_EQ(place.item, 0);
    // Five lines end at 50 units, so a y beyond them gives the last line.
    ASSERT_TRUE(LineAtY(*page, 500, &place));
    EXPECT_EQ(place.item, 1);
  }
  ASSERT_TRUE(FirstLineOf(*page, &place));
  EXPECT_EQ(place.block, page->First());
}

}  // namespace
}  // namespace zq
