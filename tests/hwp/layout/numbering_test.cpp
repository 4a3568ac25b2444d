// Paragraph heads: the counters of nested lists and the numbering format.
#include "hwp/layout/numbering.h"

#include <gtest/gtest.h>

#include <string>

#include "base/strings/string.h"

namespace zq {
namespace {

Ref<_STRING> Text(const std::u16string& s) {
  int err = ERR_OK;
  return _STRING::New(nullptr, reinterpret_cast<const uint16_t*>(s.data()), static_cast<int>(s.size()), &err);
}

struct Counting {
  explicit Counting(int32_t start) {
    int err = ERR_OK;
    info = _HWP_DocInfo::New(nullptr, &err);
    HwpNumbering numbering;
    numbering.start = start;
    numbering.levels[0].format = Text(u"^1.");
    numbering.levels[1].format = Text(u"^1.^2)");
    numbering.levels[2].format = Text(u"^N");
    info->numberings.Add(std::move(numbering), &err);
    counters.SetApp(nullptr);
  }
  /// The head text of a paragraph at `level`.
  std::u16string Head(int level) {
    int err = ERR_OK;
    const int32_t* counts = counters.Count(*info, 1, level, &err);
    EXPECT_EQ(err, ERR_OK);
    if (!counts) return u"-";
    uint16_t out[HwpHead::kMaxText];
    const int n = HwpNumberingText(*info->NumberingAt(1), level, counts, out, HwpHead::kMaxText);
    return std::u16string(out, out + n);
  }
  Owned<_HWP_DocInfo> info;
  HwpNumberCounters counters;
};

TEST(HwpNumbering, NestedListsCountAndFormat) {
  struct Case {
    const char* name;
    int32_t start;
    std::vector<int> levels;
    std::vector<std::u16string> heads;
  };
  const Case cases[] = {
      {"back to level 0 continues", 1, {0, 0, 1, 0}, {u"1. ", u"2. ", u"2.1) ", u"3. "}},
      {"a deeper level restarts", 1, {0, 1, 1, 0, 1}, {u"1. ", u"1.1) ", u"1.2) ", u"2. ", u"2.1) "}},
      {"start number", 5, {0, 0}, {u"5. ", u"6. "}},
      {"start 0 counts from 1", 0, {0}, {u"1. "}},
      {"skipped levels count 1", 1, {0, 2}, {u"1. ", u"1.1.1. "}},
      {"unknown level", 1, {9}, {u"-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Counting counting(c.start);
    for (size_t i = 0; i < c.levels.size(); ++i) EXPECT_EQ(counting.Head(c.levels[i]), c.heads[i]) << i;
  }
}

// A caret with a level's digit writes that level's counter; with N every counter up to the
// paragraph's level, each with a full stop; with n the same without the last stop, but at level
// 0; with another printable character that character; with a control character it ends the head.
TEST(HwpNumbering, FormatsWriteTheirCounters) {
  struct Case {
    std::u16string format;
    int level;
    std::u16string head;
  };
  const Case cases[] = {
      {u"^1.^2)", 1, u"3.2) "}, {u"^N", 1, u"3.2. "},     {u"^n", 2, u"3.2.4 "},
      {u"^n", 0, u"3. "},       {u"(^x^^)", 0, u"(x^) "}, {std::u16string{u'a', u'^', 1, u'b'}, 0, u"a "},
  };
  const int32_t counters[HwpNumberCounters::kLevels] = {3, 2, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    HwpNumbering numbering;
    numbering.levels[c.level].format = Text(c.format);
    uint16_t out[HwpHead::kMaxText];
    const int n = HwpNumberingText(numbering, c.level, counters, out, HwpHead::kMaxText);
    EXPECT_TRUE(std::u16string(out, out + n) == c.head) << static_cast<int>(c.format.size());
  }
}

TEST(HwpNumbering, SymbolFontBulletsShowTheirUnicodeForm) {
  EXPECT_EQ(HwpBulletChar(0xF06C), 0x25CF);
  EXPECT_EQ(HwpBulletChar(0xF0FC), 0x2713);
  EXPECT_EQ(HwpBulletChar(u'-'), u'-');
}

}  // namespace
}  // namespace zq
