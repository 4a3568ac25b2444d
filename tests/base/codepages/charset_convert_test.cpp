#include "base/codepages/charset_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepages/codepage.h"

namespace zq {
namespace {

// Feeds `blocks` one after another, each with the unconsumed rest of the one before, and answers
// the text and how many bytes were left unconsumed.
std::u16string ConvertBlocks(int codepage, const std::vector<std::string>& blocks, int substitute = 0,
                             size_t* left = nullptr) {
  int err = 0;
  Owned<_CHARSET_CONVERT> converter = _CHARSET_CONVERT::New(nullptr, codepage, substitute, &err);
  Owned<_TEXT_STR> run = _TEXT_STR::New(nullptr, _TEXT_STR::kUnicode, &err);
  std::string pending;
  for (size_t b = 0; b < blocks.size(); ++b) {
    pending += blocks[b];
    const auto* bytes = reinterpret_cast<const uint8_t*>(pending.data());
    int at = b == 0 ? converter->Start_Convert(bytes, 0, static_cast<int>(pending.size())) : 0;
    while (at < static_cast<int>(pending.size())) {
      const int next = converter->Convert(bytes, at, static_cast<int>(pending.size()) - at,
                                          b + 1 == blocks.size(), run.get(), &err);
      EXPECT_EQ(err, 0);
      if (next == at) break;
      at = next;
    }
    pending.erase(0, at);
  }
  if (left) *left = pending.size();
  std::u16string text;
  for (int i = 0; i < run->Length(); ++i) text += static_cast<char16_t>(run->GetAt(i));
  return text;
}

TEST(CharsetConvertTest, LineEndsAndControlsFollowOneRule) {
  EXPECT_EQ(ConvertBlocks(0, {"a\r", "\nb"}), u"a\nb");  // CR LF split between blocks
  EXPECT_EQ(ConvertBlocks(0, {"a\r\rb"}), u"a\n\nb");
  EXPECT_EQ(ConvertBlocks(CODEPAGE_UTF8, {"a\r\nb\tc\x07"}), std::u16string(u"a\nb\tc\0", 6));
  EXPECT_EQ(ConvertBlocks(CODEPAGE_UTF8, {"x\x07y"}, '?'), u"x?y");
  EXPECT_EQ(ConvertBlocks(CODEPAGE_UTF16LE, {std::string("\xFF\xFEh\0\r\0", 6), std::string("\n\0i\0", 4)}),
            u"h\ni");
  EXPECT_EQ(ConvertBlocks(CODEPAGE_UTF16BE, {std::string("\xFE\xFF\0h\0i", 6)}), u"hi");
}

TEST(CharsetConvertTest, DecodesEachEncoding) {
  const struct {
    int codepage;
    std::vector<std::string> blocks;
    std::u16string text;
  } cases[] = {
      {CODEPAGE_UTF7, {"Hi+AGEAYgBj-"}, u"Hiabc"},
      {CODEPAGE_UTF7, {"1+-1"}, u"1+1"},
      {CODEPAGE_UTF7, {"Hi+AGE", "AYgBj-!"}, u"Hiabc!"},
      {CODEPAGE_UTF8,
       {"\xEF\xBB\xBF"
        "caf\xC3\xA9 \xF0\x9F\x98\x80"},
       u"caf\u00E9 \U0001F600"},
      {CODEPAGE_UTF8, {"caf\xC3", "\xA9!"}, u"caf\u00E9!"},  // a sequence cut by the block end
      {CODEPAGE_UTF8,
       {"a\x80"
        "b\xC3\nc"},
       u"a\uFFFDb\uFFFD\nc"},                              // bad bytes, one each
      {CODEPAGE_UTF8, {"z\xE2\x82"}, u"z\uFFFD\uFFFD"},    // cut at the end of the file
      {949, {"A\xB0\xA1\xB0", "\xA1"}, u"A\uAC00\uAC00"},  // a pair split between blocks
      {932, {"\xB1\x82\xA0"}, u"\uFF71\u3042"},
      {1252, {"\x93quoted\x94"}, u"\u201Cquoted\u201D"},
      {88888, {"\xE9"}, u"\u00E9"},  // anything else: bytes as Latin-1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codepage);
    EXPECT_EQ(ConvertBlocks(c.codepage, c.blocks), c.text);
  }
}

TEST(CharsetConvertTest, FillsSharedStringsAndMakesRunsOfItsStorage) {
  int err = 0;
  Owned<_CHARSET_CONVERT> ascii = _CHARSET_CONVERT::New(nullptr, -1, '?', &err);
  Owned<_TEXT_STR> run = ascii->Create_String(&err);
  EXPECT_EQ(run->Type(), _TEXT_STR::kAscii);
  EXPECT_GE(run->BufferSize(), 4096);

  Owned<_CHARSET_CONVERT> korean = _CHARSET_CONVERT::New(nullptr, 949, '?', &err);
  Ref<_STRING> title = _STRING::New(nullptr, _TEXT_STR::kUnicode, &err);
  const uint8_t bytes[] = {0xC7, 0xD1, 0xB1, 0xDB};
  EXPECT_EQ(korean->Convert(bytes, 0, 4, true, title.get(), &err), 4);
  EXPECT_EQ(title->Length(), 2);
  EXPECT_EQ(title->GetAt(0), 0xD55C);
}

}  // namespace
}  // namespace zq
