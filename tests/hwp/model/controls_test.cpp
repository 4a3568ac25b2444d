/*
 * Checks three separate parts of the document model: the text of a page number control, the
 * character shape derived for ruby text, and the shape found for page numbers by style name. Each
 * test builds its control or document info in memory, so no document file is needed.
 */
#include "hwp/model/controls.h"
#include "hwp/model/doc_info.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// A null string reads as empty text.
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
  // With shape 128, pages 1, 5 and -3 share a symbol, as they are four apart. With 129, page 3
  // repeats its mark three times, yet page 6 shows it once. With shape 0 the dash stands on both
  // sides, unless a prefix and suffix take its place.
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
    // The cast is unchecked, so the control id above must be one that creates this type.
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

namespace zq {
namespace {

TEST(HwpRuby, RubyTextTakesAScaledSharedShape) {
  int err = ERR_OK;
  Owned<_HWP_DocInfo> info = _HWP_DocInfo::New(nullptr, &err);
  HwpCharShape shape;
  shape.base_size = 2000;
  info->char_shapes.Add(shape, &err);
  Ref<_HWP_SPCH_COMPLEX> control = NewHwpControl(nullptr, kCtrlRuby, 0, 0, 8, &err);
  auto* ruby = static_cast<_HWP_SPCH_DUTMAL*>(control.get());
  ruby->ratio = 50;  // what a ratio of 0 in the file reads as
  // 50 % of 2000 is 1000, which no shape has yet, so a new one is added after shape 0.
  const int32_t half = ruby->RubyShape(info.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_NE(half, 0);
  EXPECT_EQ(info->CharShapeAt(half)->base_size, 1000);
  EXPECT_EQ(ruby->RubyShape(info.get(), &err), half);  // interned once
  // At 100 % the size is unchanged: shape 0 itself is returned and the table stays at two.
  ruby->ratio = 100;
  EXPECT_EQ(ruby->RubyShape(info.get(), &err), 0);
  EXPECT_EQ(info->char_shapes.Size(), 2);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Page numbers take the first style named "Page Number" in English or in the local name, else the
// default style's shape.
TEST(HwpStyles, PageNumbersTakeTheirStyle) {
  int err = ERR_OK;
  Owned<_HWP_DocInfo> info = _HWP_DocInfo::New(nullptr, &err);
  // With no styles there is no default to fall back on, hence -1.
  EXPECT_EQ(info->StyleCharShape(u"Page Number"), -1);
  auto add = [&](const std::u16string& name, int32_t shape, bool local = false) {
    HwpStyle style;
    (local ? style.local_name : style.english_name) = _STRING::New(
        nullptr, reinterpret_cast<const uint16_t*>(name.data()), static_cast<int>(name.size()), &err);
    style.char_shape = shape;
    info->styles.Add(style, &err);
  };
  add(u"Normal", 3);
  // Names must match whole: the extra "s" rules this one out, and the first style's shape, 3, is
  // returned.
  add(u"Page Numbers", 4);
  EXPECT_EQ(info->StyleCharShape(u"Page Number"), 3);
  // A style named only in the local name is found by it.
  add(u"Page Number", 6, true);
  EXPECT_EQ(info->StyleCharShape(u"Page Number"), 6);
  // Table order decides, so this later English match does not displace the earlier local one.
  add(u"Page Number", 5);
  EXPECT_EQ(info->StyleCharShape(u"Page Number"), 6);
  EXPECT_EQ(err, ERR_OK);
}

}  // namespace
}  // namespace zq
