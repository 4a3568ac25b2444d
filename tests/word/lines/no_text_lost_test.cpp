#include <gtest/gtest.h>

#include <random>

#include "line_fixture.h"

namespace zq {
namespace {

// Every character of a paragraph lands in exactly one item, in order, whatever the column width,
// alignment, floating object and mix of words, spaces, hyphens, tabs, breaks and wide characters.
TEST(LineBuilderText, NoCharacterIsLostOrDoubledAtLineEnds) {
  const int alphabet[] = {'a', 'b', ' ', ' ', '-', '\t', 0x0b, 233, 0x4E00, 'x', 'y', 'z'};
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const int width = 50 + static_cast<int>(rng() % 2000);
    testing_support::LineDoc d(width);
    Ref<_W_PARA_STYLE> props = d.Props();
    props->jc = static_cast<int8_t>(rng() % 5);
    if (round % 2) {
      // Text also flows around a floating object somewhere on the page.
      d.aligner->wrapping = true;
      int err = ERR_OK;
      d.aligner->WrapRects()->AddRect(static_cast<int>(rng() % width), static_cast<int>(rng() % 400),
                                      1 + static_cast<int>(rng() % 800), 1 + static_cast<int>(rng() % 400),
                                      &err);
    }
    std::string ascii;
    std::vector<int> text;
    const int runs = 1 + static_cast<int>(rng() % 4);
    _W_BASE_CHAR* first = nullptr;
    for (int r = 0; r < runs; ++r) {
      _W_TEXT_CHAR* run = d.Text("");
      if (!first) first = run;
      int err = ERR_OK;
      const int n = static_cast<int>(rng() % 40);
      for (int i = 0; i < n; ++i) {
        const int ch = alphabet[rng() % std::size(alphabet)];
        run->AddChar(ch, &err);
        text.push_back(ch);
      }
      if (r == runs - 1) {
        run->AddChar(kCharParaMark, &err);
        text.push_back(kCharParaMark);
      }
    }
    _W_TEXT_PARA* para = d.Para(first, props);
    ASSERT_EQ(d.Layout(para), ERR_OK) << round;
    ASSERT_TRUE(d.aligner->IsParaDone()) << round;
    std::vector<int> seen;
    for (const _W_LINE_REC* rec = para->Line(); rec; rec = rec->Next()) {
      float x = 0;
      for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(rec)->First(); i; i = i->Next()) {
        EXPECT_GE(i->x, x - 0.01f) << round;  // items never overlap
        x = i->Right();
        if (i->Type() == kItemString)
          static_cast<const _W_LInfo_Str*>(i)->ForEachChar(
              [&](_W_BASE_CHAR* run, int k) { seen.push_back(run->CharAt(k)); });
        else if (i->Type() == kItemTab)
          seen.push_back('\t');
      }
    }
    std::vector<int> expected;
    for (int ch : text)
      if (ch != 0x0b) expected.push_back(ch);
    EXPECT_EQ(seen, expected) << "round " << round << " width " << width;
  }
}

}  // namespace
}  // namespace zq
