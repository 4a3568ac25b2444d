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
  // A call that can take nothing (half a unit) keeps the carriage return pending for the next one.
  EXPECT_EQ(ConvertBlocks(CODEPAGE_UTF16LE, {std::string("h\0\r\0\n", 5), std::string("\0i\0", 3)}), u"h\ni");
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
      {CODEPAGE_UTF7, {"+AGEA-"}, u"a\u6100"},  // 8 bits left over: the low 16 of every bit read
      {CODEPAGE_UTF8,
       {"\xEF\xBB\xBF"
        "caf\xC3\xA9 \xF0\x9F\x98\x80"},
       u"caf\u00E9 \U0001F600"},
      {CODEPAGE_UTF8, {"caf\xC3", "\xA9!"}, u"caf\u00E9!"},  // a sequence cut by the block end
      {CODEPAGE_UTF8,
       {"a\x80"
        "b\xC3\nc"},
       u"a\uFFFDb\uFFFD\nc"},                              // bad bytes, one each
      {CODEPAGE_UTF8, {"z\xE2\x82"}, u"z"},                // cut at the end of the file: dropped
      {949, {"A\xB0\xA1\xB0", "\xA1"}, u"A\uAC00\uAC00"},  // a pair split between blocks
      {932, {"\xB1\x82\xA0"}, u"\uFF71\u3042"},
      {1252, {"\x93quoted\x94"}, u"\u201Cquoted\u201D"},
      {88888, {"\xE9"}, u"\u00E9"},  // anything else: bytes as Latin-1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codepage);
    EXPECT_EQ(ConvertBlocks(c.codepage, c.blocks), c.text);
  }
  // A lead byte whose pair has no character costs itself only: the byte after it is read afresh.
  EXPECT_EQ(ConvertBlocks(949,
                          {"x\xC7"
                           "AB\xB0\xA1yz",
                           "!"},
                          '?'),
            u"x?AB\uAC00yz!");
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

namespace zq {
namespace {

// Random bytes through every converter and the detector, in blocks of random sizes: everything
// is consumed, nothing is read beyond the bytes given.
TEST(CharsetConvertTest, RandomBytesInEveryEncoding) {
  uint32_t seed = 777;
  auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 8; };
  for (int codepage : {949, 932, 936, 950, 720, 775, 1252, 874, CODEPAGE_UTF16LE, CODEPAGE_UTF16BE,
                       CODEPAGE_UTF7, CODEPAGE_UTF8, CODEPAGE_JOHAB, -1}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<uint8_t> bytes(1 + next() % 9000);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(next());
      int err = 0;
      Owned<_CHARSET_CONVERT> converter = _CHARSET_CONVERT::New(nullptr, codepage, '?', &err);
      Owned<_TEXT_STR> run = converter->Create_String(&err);
      int at = 0;
      while (at < static_cast<int>(bytes.size())) {
        // Each call sees only what it may read: a copy of exactly the bytes available.
        const int available = std::min<int>(1 + next() % 5000, static_cast<int>(bytes.size()) - at);
        std::vector<uint8_t> window(bytes.begin() + at, bytes.begin() + at + available);
        const bool last = at + available == static_cast<int>(bytes.size());
        const int taken = converter->Convert(window.data(), 0, available, last, run.get(), &err);
        ASSERT_EQ(err, 0);
        ASSERT_LE(taken, available);
        if (taken == 0 && last) break;  // an odd byte of UTF-16 at the end
        at += taken;
      }
      EXPECT_GE(at + 1, static_cast<int>(bytes.size()));

      int state[kDetectorStateSize] = {}, candidates = -1, found = 0, used = 0;
      for (int pos = 0; pos < static_cast<int>(bytes.size()); pos += used) {
        const int length = std::min<int>(4096, static_cast<int>(bytes.size()) - pos);
        std::vector<uint8_t> block(bytes.begin() + pos, bytes.begin() + pos + length);
        if (ext_detector_codepage(block.data(), 0, length, &used, &found, &candidates, state)) break;
        ASSERT_GT(used, 0);
      }
      std::vector<uint16_t> codes(bytes.size() / 2);
      for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
      std::vector<uint16_t> out(codes.size() + 1);
      ext_hstr_2_unistr(codes.data(), static_cast<int>(codes.size()), out.data(),
                        static_cast<int>(out.size()));
    }
  }
}

}  // namespace
}  // namespace zq
