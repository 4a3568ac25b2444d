#include <gtest/gtest.h>

#include <vector>

#include "text/reading/text_detect.h"

namespace zq {
namespace {

TEST(TextDetectTest, PathsEndingInTxt) {
  for (const char* yes : {"NOTES.TXT", "a.Txt", "/sd/x.txt", "ab.tXt"}) EXPECT_TRUE(IsTextPath(yes)) << yes;
  for (const char* no : {"a.txt.bak", "txt", ".txt", "a.tx", "atxt", "", static_cast<const char*>(nullptr)}) {
    EXPECT_FALSE(IsTextPath(no)) << (no ? no : "null");
  }
}

TEST(TextDetectTest, ContentWithoutControlBytesIsText) {
  struct Case {
    std::vector<std::vector<uint8_t>> blocks;
    bool text;
  };
  const Case cases[] = {
      {{{'h', 'i', '\r', '\n', '\t', 0, 127, 0xC3, 0xA9}}, true},
      {{{0xFF, 0xFE, 1, 2, 3}}, true},  // a UTF-16 mark settles it
      {{{0xFE, 0xFF, 7}}, true},
      {{{'a', 'b'}, {'c', 7}}, false},  // even in the last block
      {{{'a', 0x0C}}, false},
      {{{0xFF}, {0xFE, 1}}, false},  // a mark only counts at the start of the first block
      {{}, true},
  };
  for (const Case& c : cases) {
    TextContentTest test;
    for (const auto& block : c.blocks) {
      if (!test.Feed(block)) break;
    }
    EXPECT_EQ(test.IsText(), c.text);
  }
}

}  // namespace
}  // namespace zq
