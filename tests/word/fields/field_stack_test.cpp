/*
 * Walks marked-up stories through _W_FIELD_STACK and compares what comes out with the text layout
 * would show. Table tests go through ExpectShown, which gives each case a new story and a new
 * stack. Tests that copy a stack, read its depth or starve it of memory call Walk with a stack of
 * their own. Open fields and number counters both live in the stack, so the order in which runs
 * are fed decides the result. FakeFieldContext fixes the outside values at page 3 of 12 on Tuesday
 * 5 March 2024, 13:05:09.
 */
#include "word/fields/field_stack.h"

#include <gtest/gtest.h>

#include "base/platform/memory.h"
#include "field_fixture.h"

namespace zq {
namespace {

using testing_support::FakeFieldContext;
using testing_support::FieldStory;
using testing_support::U;

// `shown` is widened byte by byte, so "\xB7" means character 0xB7. A visible picture appears as *
// and the start of a paragraph as /.
struct ShowCase {
  const char* markup;
  const char* shown;
};

// Show builds its stack anew for each case, so numbering starts from 1 in every row and the rows
// can be reordered freely.
void ExpectShown(const ShowCase* cases, size_t n, const FakeFieldContext& context) {
  for (size_t i = 0; i < n; ++i) {
    FieldStory story(cases[i].markup);
    EXPECT_EQ(story.Show(context), U(cases[i].shown)) << cases[i].markup;
  }
}

TEST(FieldStack, ResultsShownHiddenOrReplaced) {
  // The stored result, the part after |, is replaced for PAGE and NUMPAGES, kept for PAGEREF,
  // HYPERLINK and unknown keywords, and dropped for SYMBOL.
  const ShowCase cases[] = {
      {"a{PAGE|7}b", "a3b"},
      {"{ page \\* roman |7}", "3"},
      {"{NUMPAGES|1}", "12"},
      {"{ PAGEREF bm |12}", "12"},
      {"{NOSUCH x|kept}", "kept"},
      {"{   |blank}", "blank"},
      {"{HYPERLINK \"http://a\"|click}", "click"},
      {"{AUTHOR}x", "x"},
      {"{SYMBOL 183|old}", ""},
      // Instructions that run over several runs still find their keyword.
      {"{PA~GE|7}", "3"},
      {"{~ ~PAGE~|7}", "3"},
  };
  ExpectShown(cases, std::size(cases), FakeFieldContext());
}

TEST(FieldStack, NestedFieldsCloseOnlyThemselves) {
  // The formula row shows its stored 4; nothing is calculated from the page number inside it. In
  // the AUTONUM row the hidden field takes no number, so the visible one after it is still 1.
  // Marks with no open field are ignored and the text around them stays visible.
  const ShowCase cases[] = {
      // A field in an instruction: the outer instruction stays hidden to its own separator.
      {"{IF {MERGEFIELD a|b} = \"b\" \"yes\" \"no\"|yes}.", "yes."},
      {"{HYPERLINK {REF target|x}|link}", "link"},
      {"{={PAGE|1}+1|4}", "4"},
      // A field in a result is laid out inside it, and the outer result goes on after it.
      {"a{REF x|b{PAGE|9}c}d", "ab3cd"},
      {"{REF x|[{REF y|[{REF z|in}]}]}", "[[in]]"},
      // A value inside a hidden instruction is never placed.
      {"{IF {AUTONUM} = 1 |r}{AUTONUM}", "r1"},
      // Stray and unclosed marks.
      {"}a|b", "ab"},
      {"{PAGE|3}}x{REF|y}", "3xy"},
      {"x{REF a|b", "xb"},
      {"x{REF a", "x"},
  };
  ExpectShown(cases, std::size(cases), FakeFieldContext());
}

TEST(FieldStack, DeepNestingStaysBoundedAndBalanced) {
  std::string deep = "a";
  for (int i = 0; i < 500; ++i) deep += "{REF|";
  deep += "in";
  for (int i = 0; i < 500; ++i) deep += "}";
  deep += "z";
  // Beyond the kept depth nothing is shown, but every end mark still closes its own begin mark.
  FieldStory story(deep);
  // The stack is held here, not inside Show, so that its depth can be read after the walk.
  _W_FIELD_STACK stack(nullptr);
  std::u16string out;
  ASSERT_EQ(story.Walk(&stack, &out, FakeFieldContext()), ERR_OK);
  EXPECT_EQ(out, u"az");
  EXPECT_EQ(stack.Depth(), 0);
}

TEST(FieldStack, DateAndTimeNeedAPictureElseKeepTheirResult) {
  // Without a picture in double quotes, or with an empty one, the stored result stays. The last
  // row splits its picture across two runs: joined, "yyyy" gives 2024, while two separate "yy"
  // would give 2424.
  const ShowCase cases[] = {
      {"{DATE|5/3/2024}", "5/3/2024"},
      {"{DATE \\@ dd.MM|old}", "old"},
      {"{ DATE \\@ \"d MMMM yyyy\" |old}", "5 March 2024"},
      {"{TIME \\@ \"HH:mm\"|x}", "13:05"},
      {"{TIME \\@ \"h:mm AM/PM\"|x}", "1:05 PM"},
      {"{DATE \\@ \"\"|kept}", "kept"},
      {"{DATE \\@ \"yy~yy\"|x}", "2024"},
  };
  ExpectShown(cases, std::size(cases), FakeFieldContext());
}

TEST(FieldStack, PageNumberBelowOneKeepsTheResult) {
  FakeFieldContext context;
  // Page 0 has no number to show, so the stored 7 stays. Page 4 in format 1 then replaces the same
  // 7 with IV.
  context.page = 0;
  EXPECT_EQ(FieldStory("{PAGE|7}").Show(context), u"7");
  context.page = 4;
  context.format = 1;  // upper-case Roman
  EXPECT_EQ(FieldStory("{PAGE|7}").Show(context), u"IV");
}

TEST(FieldStack, NumbersSymbolsAndButtonsAtTheEndMark) {
  // AUTONUM counts paragraphs, not fields: both fields in the second paragraph write II, hence
  // "IIII". LISTNUM counts by level: the legal number 1.1.1. leaves level 2 at 1, so the next
  // field there is b), and level 1 goes on to 3) after a visit to level 4. Button text starts
  // after the first argument and ends at its run. A check box is checked by a picture in either
  // part of the field.
  const ShowCase cases[] = {
      {"{AUTONUM \\* ROMAN}\n{AUTONUM \\* ROMAN}{AUTONUM \\* ROMAN}\n{AUTONUM \\* ROMAN}", "I/IIII/III"},
      {"{AUTONUM \\* Roman}", "1"},
      {"{AUTONUMOUT}", "1."},
      {"{AUTONUM|hidden}", ""},
      {"{LISTNUM LegalDefault \\l 3}{LISTNUM \\l 2}", "1.1.1.b)"},
      {"{LISTNUM OutlineDefault \\l 1}", "I."},
      {"{LISTNUM OutlineDefault \\l 1 \\s 5}", "V."},
      {"{LISTNUM \\l 1}{LISTNUM \\l 1}{LISTNUM \\l 4}{LISTNUM \\l 1}", "1)2)(1)3)"},
      {"{LISTNUM \\l -3}{LISTNUM \\l 99}", "1)i."},
      {"{SYMBOL 183}", "\xB7"},
      {"{SYMBOL 20 \\f Symbol}", "\xB6"},
      {"{SYMBOL 9}", " "},
      {"{SYMBOL 0xB7}", ""},
      {"{SYMBOL}", ""},
      {"{MACROBUTTON Go Click here }", "Click here"},
      {"{MACROBUTTON Go 'Click here' more}", "'Click here'"},
      {"{MACROBUTTON Go}", ""},
      {"{GOTOBUTTON bm Jump there}", "Jump there"},
      {"{GOTOBUTTON bm Jump~ there}", "Jump"},
      {"{FORMCHECKBOX}", "[ ]"},
      {"{FORMCHECKBOX ^}", "[x]"},
      {"{FORMCHECKBOX|^}", "[x]"},
      {"{EQ \\o\\ac(O,1)}", "<eq>"},
      {"{EQ \\o\\ac(OO,1)}", ""},
  };
  ExpectShown(cases, std::size(cases), FakeFieldContext());
}

TEST(FieldStack, ShapeResultsHidePictures) {
  // Only the picture inside the SHAPE result disappears. Its text stays, and pictures before it,
  // after it and in the REF result still show.
  EXPECT_EQ(FieldStory("^{SHAPE x|a^b}^{REF|^}").Show(FakeFieldContext()), u"*ab**");
}

TEST(FieldStack, CopyReturnsToASavedPoint) {
  // Layout saves the stack at a column start and walks the same text again from there.
  FieldStory story("{AUTONUM}{IF {REF a|b} x|y{PAGE|1}\nz}{LISTNUM \\l 2}");
  FakeFieldContext context;
  // The cuts fall between runs, so over the loop the copy is taken with no field open, with one,
  // and with the REF open inside the IF.
  for (size_t cut = 1; cut < story.RunCount(); ++cut) {
    _W_FIELD_STACK stack(nullptr), saved(nullptr);
    std::u16string head, once, twice;
    ASSERT_EQ(story.Walk(&stack, &head, context, 0, cut), ERR_OK);
    int err = ERR_OK;
    // The copy has to be made before the second walk, because feeding changes the stack's fields
    // and counters.
    saved.CopyFrom(stack, &err);
    ASSERT_EQ(err, ERR_OK);
    ASSERT_EQ(story.Walk(&stack, &once, context, cut), ERR_OK);
    stack.CopyFrom(saved, &err);
    // AUTONUM and LISTNUM make this more than a check of open fields: if the counters were not
    // restored, the second pass would number on from the first and differ.
    ASSERT_EQ(story.Walk(&stack, &twice, context, cut), ERR_OK);
    EXPECT_EQ(head + once, u"1y3/za)") << cut;
    EXPECT_EQ(once, twice) << cut;
  }
}

TEST(FieldStack, CopyGoesOnAsEachFieldDid) {
  // A copy taken inside a field keeps what the walk learnt of it: the part it is in, its kind,
  // whether its result shows and a check box's state.
  struct Case {
    const char* markup;
    const char16_t* shown;
  };
  // The ~ marks split results and instructions into several runs, which puts cuts in the middle of
  // a field, for example between b and c of the REF result.
  const Case cases[] = {
      {"a{FORMCHECKBOX ^~x}b", u"a[x]b"},
      {"{REF a|b~c}{IF x|y~z}{DATE|d~e}", u"bcyzde"},
      {"{PAGE|1~2}x", u"3x"},
      {"^{SHAPE x|a^b}^", u"*ab*"},
  };
  FakeFieldContext context;
  for (const Case& c : cases) {
    FieldStory story(c.markup);
    for (size_t cut = 1; cut < story.RunCount(); ++cut) {
      _W_FIELD_STACK stack(nullptr), saved(nullptr);
      std::u16string head, rest;
      ASSERT_EQ(story.Walk(&stack, &head, context, 0, cut), ERR_OK);
      int err = ERR_OK;
      saved.CopyFrom(stack, &err);
      ASSERT_EQ(err, ERR_OK);
      // The rest is walked with the copy alone, on a stack that never saw the head. Anything
      // CopyFrom left out would show here as hidden text appearing, visible text missing or an
      // unchecked box.
      ASSERT_EQ(story.Walk(&saved, &rest, context, cut), ERR_OK);
      EXPECT_EQ(head + rest, c.shown) << c.markup << " cut " << cut;
    }
  }
}

TEST(FieldStack, RunsOutOfMemoryCleanly) {
  // The story is built before the failure is armed, so only allocations made during the walk are
  // counted.
  FieldStory story("a{IF {REF a|b} x|y{PAGE|1}}{DATE \\@ \"dddd\"|d}{LISTNUM \\l 2}{EQ \\o\\ac(O,1)}");
  FakeFieldContext context;
  for (int n = 1; n < 400; ++n) {
    // A new stack each round keeps a walk that broke off half way from affecting the next.
    _W_FIELD_STACK stack(nullptr);
    std::u16string out;
    testing::FailAllocationAfter(n);
    const int err = story.Walk(&stack, &out, context);
    testing::FailAllocationAfter(0);
    if (err == ERR_OK) {
      // The pieces are a, then y and page 3 from the IF result, Tuesday for "dddd", a) for the
      // first number on level 2, and the equation.
      EXPECT_EQ(out, u"ay3Tuesdaya)<eq>");
      return;
    }
    EXPECT_EQ(err, ERR_NO_MEMORY);
  }
  // Reached only if none of the 399 rounds completes, so a walk that keeps failing cannot pass
  // unnoticed.
  FAIL() << "never completed";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(FieldStack, ScrambledMarksNeverUnbalanceTheStack) {
  // Marks, keywords and switches in random order, as a damaged file might hold them.
  const char* pieces[] = {"{",
                          "|",
                          "}",
                          "^",
                          "~",
                          "\n",
                          "PAGE ",
                          "EQ \\o\\ac(",
                          ",",
                          ")",
                          "LISTNUM \\l 9 ",
                          "DATE \\@ \"",
                          "\"",
                          "SYMBOL 20",
                          "MACROBUTTON a ",
                          "AUTONUM \\* ROMAN",
                          "x",
                          " "};
  uint32_t seed = 12345;
  // The fixed seed and wrapping unsigned arithmetic give the same stories on every run, so a
  // failure can be repeated. The shift takes the upper bits because the low bits of such a
  // generator repeat after short periods.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  testing_support::FakeFieldContext context;
  for (int round = 0; round < 300; ++round) {
    std::string markup;
    // Between 0 and 59 pieces, so an empty story can occur too.
    const int n = static_cast<int>(next() % 60);
    for (int i = 0; i < n; ++i) markup += pieces[next() % std::size(pieces)];
    FieldStory story(markup);
    _W_FIELD_STACK stack(nullptr);
    std::u16string out;
    // Damaged markup is not an error: the walk must still answer ERR_OK. The markup is printed on
    // failure, since the round number alone would not show it.
    ASSERT_EQ(story.Walk(&stack, &out, context), ERR_OK) << markup;
    // Closing every open field leaves the stack empty and the text visible again.
    FieldStory closing(std::string(static_cast<size_t>(stack.Depth()), '}') + "z");
    std::u16string tail;
    // This uses the same stack as the walk above, with one end mark for each level that Depth
    // reports. If Depth disagreed with the fields really open, the depth would not reach 0 or the
    // final z would stay hidden.
    ASSERT_EQ(closing.Walk(&stack, &tail, context), ERR_OK);
    EXPECT_EQ(stack.Depth(), 0) << markup;
    EXPECT_EQ(tail.back(), u'z') << markup;
  }
}

}  // namespace
}  // namespace zq
