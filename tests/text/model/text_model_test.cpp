/*
 * Exercises the text model from the bottom up: runs that store and measure characters, the chains
 * that link runs, the blocks that hold line items pointing into those runs, and the page that
 * groups its blocks for seeking by height. Each test builds its own objects and passes one err
 * through successive calls. The two tests that count memory read ext_bytes_in_use before an inner
 * scope and again after it, so every owner declared inside has let go by then.
 */
#include <gtest/gtest.h>

#include "../text_fixture.h"
#include "base/platform/memory.h"
#include "text/model/text_lines.h"
#include "text/model/text_run.h"

namespace zq {
namespace {

TEST(TextRunTest, BytesWidenToUtf16AndKeepEarlierCharacters) {
  int err = 0;
  Ref<_TEXT_STRING> run = _TEXT_STRING::New(nullptr, TEXT_STORAGE_BYTES, 4, &err);
  const uint8_t bytes[] = {'a', 0xE9, 'b'};
  run->AddAsciiStr(bytes, &err);
  EXPECT_EQ(run->Kind(), TEXT_STORAGE_BYTES);
  const uint16_t more[] = {0xAC00};
  // 0xAC00 does not fit a byte, so the run must widen; the stored 0xE9 has to come back as U+00E9,
  // the same value in a wider unit.
  run->AddUniStr(more, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(run->Kind(), TEXT_STORAGE_UTF16);
  ASSERT_EQ(run->Length(), 4);
  EXPECT_EQ(run->GetAt(1), u'\u00E9');
  EXPECT_EQ(run->GetAt(3), u'\uAC00');
  // Bytes appended to UTF-16 storage stay UTF-16.
  run->AddAsciiStr(bytes, &err);
  EXPECT_EQ(run->Kind(), TEXT_STORAGE_UTF16);
  EXPECT_EQ(run->Length(), 7);
  // Not measured yet: every width is 0.
  EXPECT_FALSE(run->IsMeasured());
  EXPECT_EQ(run->WidthAt(0), 0);
  // Widths are kept in 16 bits: 70000 is held at 65535, and 5.5 loses its fraction instead of
  // rounding to 6.
  run->Create_Widths([](char16_t c) { return c == u'a' ? 70000.0 : 5.5; }, &err);
  EXPECT_TRUE(run->IsMeasured());
  EXPECT_EQ(run->WidthAt(0), 65535);  // clamped, never wrapped
  EXPECT_EQ(run->WidthAt(1), 5);
  // The run holds 4 + 3 = 7 characters, so index 7 is one past the end and reads as 0.
  EXPECT_EQ(run->WidthAt(7), 0);
}

TEST(TextRunTest, LinkingAndDeletingLongChainsFreesEverythingWithoutRecursion) {
  const uint64_t before = ext_bytes_in_use();
  int err = 0;
  {
    Ref<_TEXT_STRING> first = _TEXT_STRING::New(nullptr, &err);
    _TEXT_STRING* last = first.get();
    // LinkNext returns the tail of what it linked, which keeps `last` at the end. Freeing 200000
    // runs through nested destructors would need that many stack frames.
    for (int i = 0; i < 200000 && !err; ++i) last = last->LinkNext(_TEXT_STRING::New(nullptr, &err));
    ASSERT_EQ(err, 0);
    EXPECT_EQ(first->Last(), last);
    EXPECT_EQ(last->First(), first.get());
    // Insert a chain of two in the middle.
    Ref<_TEXT_STRING> a = _TEXT_STRING::New(nullptr, &err);
    a->LinkNext(_TEXT_STRING::New(nullptr, &err));
    _TEXT_STRING* second = first->Next();
    _TEXT_STRING* tail = first->LinkNext(a);
    EXPECT_EQ(tail->Next(), second);
    EXPECT_EQ(second->Prev(), tail);
    // The raw pointers above must not be used after this; `a` still holds its reference to a run
    // in the middle until the scope closes.
    _TEXT_STRING::Delete_Strings(std::move(first));
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
}

TEST(TextLinesTest, BlockRefusesLinesBeyondItsCapacity) {
  int err = 0;
  testtext::Runs runs({u"abc"});
  Owned<_TEXT_LINE_INFO> block = _TEXT_LINE_INFO::New(nullptr, 3, &err);
  for (int i = 0; i < 3; ++i) block->AddItem(runs.First(), i, 1, 7, &err);
  ASSERT_EQ(err, 0);
  // The refused fourth line must leave the count at 3 and the height at 3 * 7 = 21.
  block->AddItem(runs.First(), 0, 1, 7, &err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(block->Count(), 3);
  EXPECT_EQ(block->Height(), 21);
  EXPECT_EQ(_TEXT_LINE_INFO::New(nullptr, 0, &err)->Capacity(), 1);
}

TEST(TextLinesTest, LineSpansReachIntoLaterRuns) {
  testtext::Runs runs({u"ab", u"", u"cd"});
  // The empty run uses up none of the count: b takes one, c and d the other two.
  const _TEXT_LINE_ITEM line{runs.First(), 1, 3};  // b, c, d
  EXPECT_FALSE(line.HasString(runs.At(0), 0));
  EXPECT_TRUE(line.HasString(runs.At(0), 1));
  EXPECT_TRUE(line.HasString(runs.At(2), 1));
  EXPECT_EQ(testtext::LineText(line), u"bcd");
  const _TEXT_LINE_ITEM shorter{runs.First(), 1, 2};
  // With a count of 2 the span ends after c, so d, two characters past the start, is outside.
  EXPECT_FALSE(shorter.HasString(runs.At(2), 1));
}

TEST(TextLinesTest, QuickSeekGroupsAHundredBlocks) {
  const uint64_t before = ext_bytes_in_use();
  int err = 0;
  {
    testtext::Runs runs({u"x"});
    Owned<TextPageLines> page = TextPageLines::New(nullptr, &err);
    page->Create_LineQuickSeeker(&err);
    EXPECT_EQ(page->SeekGroups(), 0);
    EXPECT_EQ(page->SeekItem(0), nullptr);
    for (int i = 0; i < 250; ++i) {
      Owned<_TEXT_LINE_INFO> block = _TEXT_LINE_INFO::New(nullptr, 2, &err);
      block->AddItem(runs.First(), 0, 1, 10, &err);
      page->LinkAt_End(std::move(block));
    }
    // 250 blocks of height 10 give groups of 100, 100 and 50, spanning 0-1000, 1000-2000 and
    // 2000-2500.
    page->Create_LineQuickSeeker(&err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(page->SeekGroups(), 3);
    const _TEXT_L_Q_S_ITEM* g = page->SeekItem(1500);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->top, 1000);
    EXPECT_EQ(g->bottom, 2000);
    // A group's bottom is exclusive: 2000 belongs to the third group, and 2500 to none.
    EXPECT_EQ(page->SeekItem(2000)->top, 2000);
    EXPECT_EQ(page->SeekItem(2499)->bottom, 2500);
    EXPECT_EQ(page->SeekItem(2500), nullptr);
    EXPECT_EQ(page->BlocksHeight(), 2500);
    // Prepending keeps first and last right.
    Owned<_TEXT_LINE_INFO> head = _TEXT_LINE_INFO::New(nullptr, 2, &err);
    // The page takes ownership of `head` below, so its address is kept here for the comparison.
    _TEXT_LINE_INFO* head_ptr = head.get();
    _TEXT_LINE_INFO* last = page->LastBlock();
    page->LinkAt_Start(std::move(head));
    EXPECT_EQ(page->First(), head_ptr);
    EXPECT_EQ(page->LastBlock(), last);
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
}

}  // namespace
}  // namespace zq
