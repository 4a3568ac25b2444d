#include "base/codepages/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

std::u16string Decode(int codepage, std::vector<uint8_t> bytes, uint16_t replacement = 0) {
  uint16_t out[64];
  const int n =
      ext_bytestr_2_unistr(codepage, bytes.data(), static_cast<int>(bytes.size()), out, 64, replacement);
  return std::u16string(out, out + n);
}

std::vector<uint16_t> Units(const std::u16string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Encode(int codepage, const std::u16string& text) {
  std::vector<uint8_t> out(text.size() * 2 + 1);
  const std::vector<uint16_t> units = Units(text);
  const int n = ext_unistr_2_bytestr(codepage, units.data(), static_cast<int>(units.size()), out.data(),
                                     static_cast<int>(out.size()));
  out.resize(n);
  return out;
}

TEST(CodepageTest, DecodesEveryTable) {
  const struct {
    int codepage;
    std::vector<uint8_t> bytes;
    std::u16string text;
  } cases[] = {
      {949, {0xB0, 0xA1, 0x41}, u"\uAC00A"},
      {949, {0xC9, 0xA1}, u"\u3000\u3000"},  // the user-defined lead is no lead
      {949, {0x5C}, u"\\"},
      // A zero byte is the character 0 and leaves the character after it whole.
      {949, {0x00, 0xB0, 0xA1}, std::u16string(u"\u0000\uAC00", 2)},
      {932, {0xB1, 0x82, 0xA0}, u"\uFF71\u3042"},
      {932, {0xF0, 0x40}, u"\u3000@"},  // nor is 932's
      {932, {0x81, 0x5F}, u"\uFF3C"},
      {936, {0x80, 0xC4, 0xE3}, u"\u20AC\u4F60"},
      {950, {0xA4, 0x40}, u"\u4E00"},
      {950, {0xC6, 0xA1}, u"\u3000"},
      {1252, {0x80, 0x93, 0x81}, u"\u20AC\u201C\uFFFE"},
      {0, {0x96}, u"\u2013"},
      {32769, {0x99}, u"\u2122"},
      {1250, {0x8A}, u"\u0160"},
      {1251, {0xC0}, u"\u0410"},
      {874, {0xA1}, u"\u0E01"},
      {1256, {0xC7}, u"\u0627"},
      {720, {0x81, 0xC1, 0x80}, u"\u067E\u0621\uFFFE"},
      {775, {0x80, 0xB5, 0x81}, u"\u20AC\u00B5\uFFFE"},
      {CODEPAGE_LATIN1, {0xE9}, u"\u00E9"},
      {CODEPAGE_SYMBOL, {0x41, '='}, u"\uF041="},
      {862, {0x41}, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codepage);
    EXPECT_EQ(Decode(c.codepage, c.bytes), c.text);
  }
  // A lead byte in the last place gives the replacement without reading beyond the range.
  EXPECT_EQ(Decode(949, {0x41, 0xB0}, u'?'), u"A?");
}

TEST(CodepageTest, CountsTerminatesAndEncodes) {
  const uint8_t bytes[] = {0xB0, 0xA1, 0x41, 0};
  uint16_t out[3] = {1, 1, 1};
  EXPECT_EQ(ext_bytestr_2_unistr(949, bytes, -1, out, 3, 0), 2);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(ext_bytestr_2_unistr(949, bytes, -1, nullptr, 0, 0), 2);
  EXPECT_EQ(ext_bytestr_2_unistr(949, bytes, 2, -1, out, 3, 0), 1);

  EXPECT_EQ(Encode(949, u"\uAC00\u20ACA"), (std::vector<uint8_t>{0xB0, 0xA1, 0xA2, 0xE6, 'A'}));
  uint8_t small[2];
  const std::vector<uint16_t> two = Units(u"\uAC00A");
  EXPECT_EQ(ext_unistr_2_bytestr(949, two.data(), 2, small, 2), 0);  // one byte short
  EXPECT_EQ(ext_unistr_2_bytestr(949, two.data(), 2, nullptr, 0), 3);
  EXPECT_EQ(Encode(1252, u"\u20ACa"), (std::vector<uint8_t>{0x80, 'a'}));
  EXPECT_EQ(Encode(720, u"\u067E\u0621"), (std::vector<uint8_t>{0x81, 0xC1}));  // one byte each, as read
  EXPECT_EQ(Encode(949, u"\u0E01\u0100"), (std::vector<uint8_t>{' ', ' '}));    // no stray bytes
  EXPECT_EQ(ext_uni_2_local_char(0xAC00), 0xB0A1);
  EXPECT_EQ(ext_local_2_uni_char(0xB0A1), 0xAC00);
  EXPECT_EQ(ext_local_2_uni_char(0x41), u'A');
  // A code whose cell is empty is no character, not the replacement a conversion would give.
  EXPECT_EQ(ext_local_2_uni_char(0xC741), 0);
  EXPECT_EQ(ext_codepage(177), 862);
  EXPECT_EQ(ext_codepage(130), CODEPAGE_JOHAB);
  EXPECT_EQ(ext_support_codepage(1252), 0);

  // File names: UTF-8 first, else the local code page.
  const uint8_t utf8[] = {0xED, 0x95, 0x9C, 0xF0, 0x9F, 0x98, 0x80};
  EXPECT_EQ(ext_filename_2_unicode(utf8, 7, out, 3), 3);
  EXPECT_EQ(std::u16string(out, out + 3), u"\uD55C\U0001F600");
}

TEST(CodepageTest, AbleLengthKeepsCharactersWhole) {
  const struct {
    int codepage;
    std::vector<uint8_t> bytes;
    int offset, count, able;
  } cases[] = {
      {949, {0x41, 0xB0, 0xA1, 0xB0}, 0, 4, 3},  // a lead byte last waits for its partner
      {949, {0x41, 0xB0, 0xA1, 0xB0}, 0, 3, 3},
      // All of a block of whole characters: one less would cut the last pair in two.
      {949, {0x41, 0xB0, 0xA1, 0xB0}, 1, 2, 2},
      {949, {0x41, 0xC9, 0xA1}, 0, 3, 1},        // C9 leads no row: the walk stops at it
      {949, {0x41, 0xC7, 0x41, 0x42}, 0, 4, 2},  // C7 41 has no character: stop after the lead
      {949, {0x00, 0x41}, 0, 2, 2},              // the character 0
      {932, {0xB1, 0xB2, 0x82}, 0, 3, 2},        // half-width katakana are characters of one byte
      {720, {0x41, 0xB0, 0xA1, 0xB0}, 0, 4, 4},  // single-byte pages take every byte
      {1252, {0x93, 0x41, 0x94}, 0, 3, 3},
      {862, {0x41, 0x80, 0x41}, 0, 3, 1},  // no table: a high byte stops the walk
      {862, {0x41, 0x00}, 0, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.codepage << " " << c.count << " from " << c.offset);
    EXPECT_EQ(ext_bytestr_2_unistr_ablelen(c.codepage, c.bytes.data(), c.offset, c.count), c.able);
  }
}

// Feeds a whole text to the detector in blocks, as the plain-text reader does.
int Detect(const std::vector<uint8_t>& text, int* certain = nullptr, int* left = nullptr) {
  int state[kDetectorStateSize] = {};
  int candidates = -1, codepage = CODEPAGE_UNDECIDED, at = 0, sure = 0;
  while (at < static_cast<int>(text.size()) && !sure) {
    const int block = std::min<int>(4096, static_cast<int>(text.size()) - at);
    int consumed = 0;
    sure = ext_detector_codepage(text.data(), at, block, &consumed, &codepage, &candidates, state);
    at += consumed;
  }
  if (certain) *certain = sure;
  if (left) *left = candidates;
  return codepage;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(DetectorTest, TellsCodePagesOfRealSentences) {
  const std::u16string korean =
      u"\uC548\uB155\uD558\uC138\uC694, \uC5EC\uB7EC\uBD84. "
      u"\uC624\uB298\uC740 \uB0A0\uC528\uAC00 \uC88B\uC2B5\uB2C8\uB2E4.";
  const std::u16string japanese =
      u"\u3053\u3093\u306B\u3061\u306F\u3001\u4E16\u754C\u3002"
      u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059\u3002";
  int certain = 0, left = 0;
  // Hangul pairs are valid in 936 and 950 too, kana pairs in 936: equal counts go to the first
  // candidate in order, never to one that cannot read the text.
  EXPECT_EQ(Detect(Encode(949, korean), &certain, &left), 949);
  EXPECT_EQ(certain, 0);
  EXPECT_FALSE(left & (DETECT_UTF8 | DETECT_932));
  EXPECT_EQ(Detect(Encode(932, japanese), &certain, &left), 932);
  EXPECT_FALSE(left & (DETECT_949 | DETECT_950));
  // One curly apostrophe in English text is UTF-8, not Chinese.
  EXPECT_EQ(Detect(Bytes("It\xE2\x80\x99s a fine day, and that\xE2\x80\x99s all.")), CODEPAGE_UTF8);
  // An emoji is a four-byte sequence, still UTF-8.
  EXPECT_EQ(Detect(Bytes("Party time \xF0\x9F\x8E\x89 caf\xC3\xA9 na\xC3\xAFve")), CODEPAGE_UTF8);
  EXPECT_EQ(Detect(Bytes("\xEF\xBB\xBFhello"), &certain), CODEPAGE_UTF8);
  EXPECT_EQ(certain, 1);
  EXPECT_EQ(Detect(Bytes("\xFF\xFEh\0i"), &certain), CODEPAGE_UTF16LE);
  EXPECT_EQ(Detect(Bytes("plain ASCII text only"), &certain), CODEPAGE_UNDECIDED);
  EXPECT_EQ(certain, 0);
}

TEST(DetectorTest, ResumesAcrossBlocksWithoutLosingCharacters) {
  // Korean text long enough for several blocks, with a pair cut at every block end.
  std::vector<uint8_t> text = {'x'};
  const std::vector<uint8_t> word = Encode(949, u"\uD55C\uAD6D\uC5B4 ");
  while (text.size() < 20000) text.insert(text.end(), word.begin(), word.end());
  int left = 0;
  Detect(text, nullptr, &left);
  EXPECT_TRUE(left & DETECT_949);
  EXPECT_FALSE(left & DETECT_UTF8);
  // Blocks of plain ASCII first (passed over for all candidates at once) change nothing.
  std::vector<uint8_t> late = text;
  late.insert(late.begin(), 10001, 'a');
  EXPECT_EQ(Detect(late, nullptr, &left), 949);
  EXPECT_TRUE(left & DETECT_949);
  EXPECT_FALSE(left & DETECT_UTF8);
}

// A block that one candidate cannot start on is taken whole, so every candidate reads the next
// block from its first byte: none may skip it.
TEST(DetectorTest, ABlockTakenWholeLeavesNoCandidateBehind) {
  const std::vector<uint8_t> text = {0xE4, 0xB8, 0xC9, 0xA1};  // UTF-8 waits for a third byte
  int state[kDetectorStateSize] = {};
  int candidates = -1, codepage = CODEPAGE_UNDECIDED, consumed = 0;
  ext_detector_codepage(text.data(), 0, 2, &consumed, &codepage, &candidates, state);
  ASSERT_EQ(consumed, 2);
  ASSERT_TRUE(candidates & DETECT_949);  // E4 B8 is a Korean pair
  ext_detector_codepage(text.data(), 2, 2, &consumed, &codepage, &candidates, state);
  EXPECT_FALSE(candidates & DETECT_949);  // C9 leads no Korean row
  EXPECT_TRUE(candidates & DETECT_950);
}

TEST(HwpTextTest, ConvertsCodesOfEveryRange) {
  // 0x8468 (a fill, a vowel and a final: no syllable) is the format's private character 188.
  const uint16_t codes[] = {0x0041, 0x3401, 0x4CC4, 0x8861, 0x8841, 0x3900, 0x0083, 0x1F01, 0x8468, 0};
  uint16_t out[16];
  EXPECT_EQ(ext_hstr_2_unistr(codes, -1, out, 16), 9);
  EXPECT_EQ(std::u16string(out, out + 10),
            std::u16string(u"A\u3000\u4E00\uAC00\u1100\u25A0\u2018\u3041\uE0BC", 10));
  EXPECT_EQ(ext_hstr_2_unistr(codes, -1, out, 1), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(ext_hstr_2_unistr(codes, 2, out, 16), 2);
  // A counted run ends at a zero code too: a fixed-size field padded with zeros (a ruby text)
  // must not bring its padding into the text as units.
  const uint16_t padded[] = {0x0041, 0, 0, 0x0041};
  EXPECT_EQ(ext_hstr_2_unistr(padded, 4, out, 16), 1);
}

}  // namespace
}  // namespace zq
