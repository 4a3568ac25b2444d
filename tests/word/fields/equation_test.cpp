#include "word/fields/equation.h"

#include <gtest/gtest.h>

#include "field_fixture.h"

namespace zq {
namespace {

using testing_support::FieldStory;

// Widths of 10 per character, height 20, ascent 16; a run raised by `raise` measures smaller.
class EqContext final : public WFieldContext {
 public:
  Metrics Measure(_W_BASE_CHAR* run, int from, int to) const override {
    return {10.0f * (to - from), 20, 16};
  }
};

// The formula an EQ field makes at its end mark, or null.
Owned<_W_EQ_FORMULA> Formula(const std::string& markup) {
  FieldStory story(markup);
  _W_FIELD_STACK stack(nullptr);
  EqContext context;
  std::u16string out;
  story.Walk(&stack, &out, context, 0, story.RunCount() - 1);
  int err = ERR_OK;
  const WFieldStep step = stack.Feed(story.Run(story.RunCount() - 1), 0, context, &err);
  EXPECT_EQ(err, ERR_OK);
  if (!step.has_value) return nullptr;
  Owned<_W_FIELD_VALUE> value = stack.TakeValue();
  EXPECT_EQ(value->kind, WValueKind::kEquation);
  return std::move(value->equation);
}

TEST(EqField, EnclosedTextIsCentredOnTheSymbol) {
  Owned<_W_EQ_FORMULA> f = Formula("{EQ \\o\\ac(O,abc)}");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->shape, WEqShape::kEnclosed);
  ASSERT_EQ(f->pieces.Size(), 2);
  EXPECT_EQ(f->pieces[0].x, 0);
  EXPECT_EQ(f->pieces[1].x, -10);  // 30 wide on a 10-wide symbol: past it on both sides
  EXPECT_EQ(f->width, 10);
  EXPECT_EQ(f->ascent, 16);
  EXPECT_TRUE(f->pieces[0].baseline);
}

TEST(EqField, PhoneticGuideAlignsTheRuby) {
  struct Case {
    const char* markup;
    int ruby_x;
    float spacing;
  };
  const Case cases[] = {
      {"{EQ \\o\\ad(\\s\\up 10(ab),wxyz)}", 10, 0},          // centred without a switch
      {"{EQ \\* jc4 \\o\\ad(\\s\\up 10(ab),wxyz)}", 20, 0},  // flush right
      {"{EQ \\* jc3 \\o\\ad(\\s\\up 10(ab),wxyz)}", 0, 0},   // flush left
      {"{EQ \\* jc1 \\o\\ad(\\s\\up 10(ab),wxyz)}", 0, 20},  // spread to both edges
      {"{EQ \\* jc2 \\o\\ad(\\s\\up 10(ab),wxyz)}", 5, 10},  // spread with half a space at each end
      {"{EQ \\* jc1 \\o\\ad(\\s\\up 10(a),wxyz)}", 15, 0},   // one character is centred
  };
  for (const Case& c : cases) {
    Owned<_W_EQ_FORMULA> f = Formula(c.markup);
    ASSERT_TRUE(f) << c.markup;
    EXPECT_EQ(f->shape, WEqShape::kPhonetic);
    EXPECT_EQ(f->width, 40) << c.markup;
    EXPECT_EQ(f->pieces[0].y, -83) << c.markup;  // raised 10 points: 10 * 600 / 72
    EXPECT_EQ(f->pieces[0].x, c.ruby_x) << c.markup;
    EXPECT_FLOAT_EQ(f->pieces[0].letter_spacing, c.spacing) << c.markup;
    EXPECT_EQ(f->ascent, 20 + 83) << c.markup;
    EXPECT_TRUE(f->pieces[1].baseline);
  }
}

TEST(EqField, CombinedCharactersStackTwoTexts) {
  Owned<_W_EQ_FORMULA> f = Formula("{EQ \\o(\\s\\up 6(ab),\\s\\do 3(xyz))}");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->shape, WEqShape::kCombined);
  EXPECT_EQ(f->width, 30);
  EXPECT_EQ(f->pieces[0].y, -50);  // 6 points up: 6 * 600 / 72
  EXPECT_EQ(f->pieces[1].y, 25);   // 3 points down
  EXPECT_EQ(f->ascent, 20 + 50);
  EXPECT_EQ(f->height, 70 + 25 + 4);

  // Without the second switch the text after the comma is the base of a phonetic guide.
  Owned<_W_EQ_FORMULA> g = Formula("{EQ \\o(\\s\\up 6(ab), base)}");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->shape, WEqShape::kPhonetic);
}

TEST(EqField, PiecesStayInOneRunAndIncompleteShapesMakeNothing) {
  Owned<_W_EQ_FORMULA> f = Formula("{EQ \\o\\ac(O,ab~cd)}");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->pieces[1].to - f->pieces[1].from, 2);
  for (const char* markup : {"{EQ \\o\\ac(OO,1)}", "{EQ \\ac(O,1)}", "{EQ \\o\\xy(O,1)}",
                             "{EQ \\o\\ad(\\s\\up 3(ruby) base)}", "{EQ}"})
    EXPECT_FALSE(Formula(markup)) << markup;
  // An empty text leaves the symbol alone.
  Owned<_W_EQ_FORMULA> alone = Formula("{EQ \\o\\ac(O,)}");
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->pieces[1].width, 0);
  EXPECT_EQ(alone->width, 10);
}

}  // namespace
}  // namespace zq
