#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/fake_family.h"
#include "framework/viewer/styles.h"
#include "graphics/geometry/path.h"

namespace zq {
namespace {

using testing_support::FakeViewer;

// Records the fill sources and find blocks a viewer asks for.
class RecordingDC final : public _DC {
 public:
  void SetInvertPalette() override { calls.push_back("invert"); }
  void SetSolidPalette(int colour, int transparency) override {
    calls.push_back("solid " + std::to_string(colour) + " " + std::to_string(transparency));
  }
  void DrawFindBlock(_PATH* path, int, int, int* err) override {
    *err = ERR_OK;
    int l, t, r, b;
    path->QueryBoundrect(l, t, r, b);
    calls.push_back("block " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
                    std::to_string(b));
  }
  std::vector<std::string> calls;
};

TEST(ViewerServices, FindHighlight) {
  struct Row {
    int opacity;
    bool highlight_on;
    std::vector<std::string> calls;
  } rows[] = {
      {100, true, {}},
      {-1, true, {"invert", "block 10,20,29,39"}},
      {50, true, {"solid 255 127", "block 10,20,29,39"}},
      {50, false, {}},
  };
  for (const Row& row : rows) {
    int err = 0;
    auto v = FakeViewer::New(nullptr, &err);
    Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
    dc->find_highlight = row.highlight_on;
    v->SetFindResultColor(0x0000FF, row.opacity);
    v->Draw_FindBlock(dc.get(), 10, 20, 30, 40, &err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(dc->calls, row.calls) << row.opacity;
  }
}

TEST(ViewerServices, WidthPoliciesAreSharedByType) {
  int err = 0;
  auto v = FakeViewer::New(nullptr, &err);
  _CHAR_WIDTH_ALGORISM* four = v->QueryCharWidthAlgorism(4, &err);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(v->QueryCharWidthAlgorism(7, &err), four);
  EXPECT_EQ(v->QueryCharWidthAlgorism(0, &err), v->QueryCharWidthAlgorism(1, &err));
  EXPECT_EQ(v->QueryCharWidthAlgorism(8, &err), nullptr);
  EXPECT_EQ(err, ERR_OK);
  v->SetCharWidthAlgorism(2, &err);
  EXPECT_EQ(v->CharWidthAlgorismType(), 2);
}

TEST(ViewerServices, SymbolBullets) {
  struct Row {
    std::u16string font;
    int ch;
    int expected;
  } rows[] = {
      {u"Wingdings", 0xF0A7, 0x25CF},  // only the low byte counts, and 0xA7 is not listed
      {u"Arial", 0xF0A7, 0xF0A7},     {u"wingdings", 0x6E, 0x6E},  // names compare exactly
      {u"Wingdings", 0x6E, 0x25A0},   {u"Wingdings", 0x85, 0x2464},   {u"Wingdings", 0xF6, 0x2197},
      {u"Wingdings 2", 0x6A, 0x2460}, {u"Wingdings 3", 0x23, 0x2191}, {u"Wingdings 3", 0xCB, 0x261C},
      {u"Symbol", 0xAE, 0x2192},      {u"Symbol", 0xDC, 0x2190},
  };
  for (const Row& row : rows) {
    const auto* name = reinterpret_cast<const uint16_t*>(row.font.data());
    EXPECT_EQ(_VIEWER::TransBulletChar(name, static_cast<int>(row.font.size()), row.ch), row.expected)
        << std::string(row.font.begin(), row.font.end()) << " " << row.ch;
  }
}

TEST(StyleBases, NeutralAnswers) {
  for (uint16_t ch : {0x1100, 0x3400, 0xE7FF, 0xE900, 0x41}) EXPECT_TRUE(_CHAR_STYLE::IsAscii(ch)) << ch;
  for (uint16_t ch : {0x1101, 0x3401, 0xAC00, 0x2E00}) EXPECT_FALSE(_CHAR_STYLE::IsAscii(ch)) << ch;
  int err = 0;
  EXPECT_TRUE(_LINE_STYLE::IsNull(nullptr, nullptr));
  Ref<_LINE_STYLE> line = Make<_LINE_STYLE>(nullptr, &err);
  EXPECT_TRUE(_LINE_STYLE::IsNull(line.get(), nullptr));
  Ref<_TEXT_STYLE> text = Make<_TEXT_STYLE>(nullptr, &err);
  EXPECT_EQ(text->FontScale(240), 240);
  EXPECT_EQ(line->UseCompare(), 1);
}

TEST(StyleBases, TransformRectWithoutAChain) {
  int err = 0;
  Ref<_TRANSFORM_STYLE> t = Make<_TRANSFORM_STYLE>(nullptr, &err);
  t->width = 100;
  t->height = 50;
  t->TransformRect(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ((std::vector<int>{t->left, t->top, t->width, t->height}), (std::vector<int>{0, 0, 100, 50}));
  EXPECT_EQ((std::vector<int>{t->x1, t->y1, t->x4, t->y4, t->x2, t->y2}),
            (std::vector<int>{0, 0, 100, 0, 0, 50}));
}

}  // namespace
}  // namespace zq
