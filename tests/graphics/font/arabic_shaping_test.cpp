/*
 * Checks how Arabic text is prepared for drawing: letters take their joined forms, a scan tells
 * whether text holds Arabic, and digit runs are reversed in place. Shaping goes through an object
 * built with an option value, while the scan and the digit pass are static and need none. Failures
 * show up in the err argument, so the tests read it beside the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/strings/text_str.h"
#include "graphics/font/arabic_shaping.h"

namespace zq {
namespace {

TEST(ArabicShaping, ShapesLettersIntoContextualForms) {
  int err = 0;
  Owned<_ArabicShaping> s = _ArabicShaping::New(nullptr, &err);
  ASSERT_EQ(err, 0);
  // Beh, beh, beh: initial, medial and final forms.
  const uint16_t word[] = {0x0628, 0x0628, 0x0628};
  // A null output with capacity 0 only asks for the length, which then sizes the buffer for the
  // real call.
  const int need = s->shape(word, 3, nullptr, 0, &err);
  EXPECT_EQ(err, 0);
  ASSERT_EQ(need, 3);
  std::vector<uint16_t> out(need);
  EXPECT_EQ(s->shape(word, 3, out.data(), need, &err), 3);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(out, (std::vector<uint16_t>{0xFE91, 0xFE92, 0xFE90}));
  s->shape(nullptr, 3, out.data(), 3, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  s->shape(word, -1, out.data(), 3, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

TEST(ArabicShaping, OptionsAndTheArabicTest) {
  int err = 0;
  Owned<_ArabicShaping> a = _ArabicShaping::New(nullptr, &err, -1);
  Owned<_ArabicShaping> b = _ArabicShaping::New(nullptr, &err, 9);
  EXPECT_EQ(a->Options(), b->Options());
  EXPECT_TRUE(a->LogicalOrder());
  EXPECT_EQ(a->TailCharacter(), 0x200B);
  // Unlike -1 and 9, which end up with equal options, 0xA0 is refused: no object comes back and
  // err is set.
  EXPECT_FALSE(_ArabicShaping::New(nullptr, &err, 0xA0));
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);

  // The vowel mark at index 2 is enough to count as Arabic; a length of 2 stops just before it.
  const uint16_t latin[] = {'a', 'b', 0x064E, 'c'};
  EXPECT_EQ(_ArabicShaping::hasArabic(latin, 4), 1);
  EXPECT_EQ(_ArabicShaping::hasArabic(latin, 2), 0);
  const uint16_t letter[] = {' ', 0x0644};
  EXPECT_EQ(_ArabicShaping::hasArabic(letter, 2), 1);
  // Neither the zero-width joiner nor an Arabic-Indic digit counts as Arabic by itself.
  const uint16_t joiner[] = {0x200D, 0x0660};
  EXPECT_EQ(_ArabicShaping::hasArabic(joiner, 2), 0);
  EXPECT_EQ(_ArabicShaping::hasArabic(static_cast<const uint16_t*>(nullptr), 2), 0);

  Owned<_TEXT_STR> uni = _TEXT_STR::New(nullptr, _TEXT_STR::kUnicode, &err);
  EXPECT_EQ(_ArabicShaping::hasArabic(uni.get(), 0, -1), 0);
  for (int c : {int{'a'}, 0x0644, int{'b'}}) uni->Add(c, &err);
  EXPECT_EQ(_ArabicShaping::hasArabic(uni.get(), 0, -1), 1);
  // Index 2 is 'b', just past the Arabic letter at index 1; an end beyond the text still gives 0.
  EXPECT_EQ(_ArabicShaping::hasArabic(uni.get(), 2, 3), 0);
  EXPECT_EQ(_ArabicShaping::hasArabic(uni.get(), 2, 9), 0);
  // Byte strings never hold Arabic, whatever their bytes.
  Owned<_TEXT_STR> bytes = _TEXT_STR::New(nullptr, _TEXT_STR::kAscii, &err);
  // These two bytes are U+0644 in little-endian order.
  bytes->Add(0x44, &err);
  bytes->Add(0x06, &err);
  EXPECT_EQ(_ArabicShaping::hasArabic(bytes.get(), 0, -1), 0);
}

TEST(ArabicShaping, DigitRunsAreReversedAndMarksBecomeSpaces) {
  struct Case {
    std::u16string in, out;
  };
  // Each ASCII run turns separately, so the space in "12 345" stays put; Arabic-Indic digits keep
  // their order.
  const Case cases[] = {
      {u"12 345", u"21 543"},
      {u"7", u"7"},
      {u"12\uFEFF", u"21 "},
      {u"\uFE72\u0661\u0662", u" \u0661\u0662"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.in;
    int err = 0;
    EXPECT_EQ(
        _ArabicShaping::dight(reinterpret_cast<uint16_t*>(text.data()), static_cast<int>(text.size()), &err),
        static_cast<int>(text.size()));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(text, c.out);
  }
  int err = 0;
  EXPECT_EQ(_ArabicShaping::dight(nullptr, 3, &err), 0);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

}  // namespace
}  // namespace zq
