/*
 * Checks the strings NewCodepageString makes from counted and zero-terminated bytes, and what it
 * returns for an unsupported page, for no bytes and when memory runs out.
 */
#include "base/codepages/codepage_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

#include "base/platform/memory.h"

namespace zq {
namespace {

// Goes by the length, not by a terminator, so a zero inside the text takes part in the comparison.
std::u16string Text(const _TEXT_STR* text) {
  std::u16string out;
  for (int i = 0; i < text->Length(); ++i) out += static_cast<char16_t>(text->GetAt(i));
  return out;
}

TEST(CodepageStringTest, ConvertsCountedAndTerminatedBytes) {
  const struct {
    int codepage;
    std::vector<uint8_t> bytes;
    // Both are in bytes: offset 1 with count 3 skips the 'A' and reads B0 A1 as one character,
    // then 'B'.
    int offset, count;
    std::u16string text;
  } cases[] = {
      // A BIFF5 workbook in the Western page, with one and with no code page given.
      {1252, {'c', 'a', 'f', 0xE9, ' ', 0x93, 'q', 0x94}, 0, 8, u"caf\u00E9 \u201Cq\u201D"},
      {0, {'x', 0x96, 'y'}, 0, 3, u"x\u2013y"},
      {949, {'A', 0xB0, 0xA1, 'B'}, 1, 3, u"\uAC00B"},
      {949, {0xB0, 0xA1, 0, 'Z'}, 0, -1, u"\uAC00"},  // -1 stops at the zero byte
      {1251, {0xC0, 0xE0}, 0, 2, u"\u0410\u0430"},
      {1252, {'a', 0, 'b'}, 0, 3, u"a\0b"s},  // a counted zero is kept: the length is what converted
      {1252, {0}, 0, -1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codepage);
    // Starts nonzero so that the check below proves a successful call writes 0.
    int err = -1;
    Owned<_UNI_STR> text = NewCodepageString(nullptr, c.codepage, c.bytes.data(), c.offset, c.count, &err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(Text(text.get()), c.text);
    EXPECT_EQ(text->Type(), _TEXT_STR::kUnicode);
  }
}

TEST(CodepageStringTest, BytesThatGiveNoTextMakeNothing) {
  const uint8_t bytes[] = {'a', 'b'};
  int err = 0;
  EXPECT_FALSE(NewCodepageString(nullptr, 12345, bytes, 0, 2, &err));
  EXPECT_EQ(err, ERR_FAILED);
  // An empty input is a success with an empty string, unlike the null above. The error left by the
  // first call also shows that this one clears it.
  Owned<_UNI_STR> empty = NewCodepageString(nullptr, 1252, bytes, 0, 0, &err);
  EXPECT_EQ(err, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Length(), 0);
}

TEST(CodepageStringTest, ShortageMakesNothing) {
  const uint8_t bytes[] = {0xB0, 0xA1, 0xB0, 0xA2};
  // Every n must hit an allocation of the call; if it came to need fewer, the larger n would fail
  // here.
  for (int n = 1; n <= 3; ++n) {
    int err = 0;
    testing::FailAllocationAfter(n);
    Owned<_UNI_STR> text = NewCodepageString(nullptr, 949, bytes, 0, 4, &err);
    testing::FailAllocationAfter(0);
    EXPECT_EQ(err, ERR_NO_MEMORY) << n;
    EXPECT_FALSE(text) << n;
  }
}

}  // namespace
}  // namespace zq
