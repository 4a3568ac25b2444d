#include "hwp/model/controls.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

std::u16string Text(const Ref<_STRING>& s) {
  std::u16string out;
  for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char16_t>(s->GetAt(i));
  return out;
}

TEST(HwpPageNumber, SymbolsRepeatsAndNumbersWithTheirDashes) {
  struct Case {
    uint32_t shape;
    uint16_t symbol, prefix, suffix, dash;
    int page;
    std::u16string text;
  };
  const Case cases[] = {
      {128, 0, 0, 0, 0, 1, u"*"},
      {128, 0, 0, 0, 0, 2, u"\u2020"},
      {128, 0, 0, 0, 0, 5, u"*"},
      {128, 0, 0, 0, 0, -3, u"*"},
      {129, 0, 0, 0, 0, 3, u"\u250C\u250C\u250C"},
      {129, u'#', 0, 0, 0, 6, u"#"},
      {0, 0, 0, 0, u'-', 12, u"-12-"},
      {0, 0, u'(', u')', u'-', 7, u"(7)"},
  };
  for (const Case& c : cases) {
    int err = ERR_OK;
    Ref<_HWP_SPCH_COMPLEX> control = NewHwpControl(nullptr, kCtrlPageNumberPos, -1, 0, 8, &err);
    auto* pos = static_cast<_HWP_SPCH_NUMBER*>(control.get());
    pos->properties = c.shape;
    pos->user_symbol = c.symbol;
    pos->prefix = c.prefix;
    pos->suffix = c.suffix;
    pos->dash = c.dash;
    EXPECT_EQ(Text(pos->PageNumberText(c.page, &err)), c.text) << c.shape << " page " << c.page;
    EXPECT_EQ(err, ERR_OK);
  }
}

}  // namespace
}  // namespace zq
