/*
 * Checks how paragraph properties written as XML end up in a paragraph style object: alone, over
 * inherited properties and over a named style. Most of the tests go through Read, which runs one
 * reader over a w:pPr element and hands back its result. AddStyle has to run first where the text
 * names "Styled", since styles are filed in the props the fixture holds. The expected numbers pin
 * down the model's encodings, such as a negative line height for exact spacing. The last test
 * drives the body paragraph reader instead, which keeps the properties of runs apart from those of
 * the paragraph mark.
 */
#include "docx/props/para_props.h"

#include <vector>

#include "props_fixture.h"

namespace zq::testing_support {
namespace {

class ParaPropsTest : public PropsTest {
 protected:
  // A new reader is made for each call, so nothing carries over between cases except what props_
  // and the document hold. The result is taken into a Ref because the reader that made it goes
  // away on return. The check is an EXPECT, since gtest's ASSERT macros return without a value and
  // need a void function.
  Ref<_W_PARA_STYLE> Read(const std::string& body, const _W_PARA_STYLE* inherited = nullptr) {
    Ref<_7_W_Para_P_Hcy> ppr = _7_W_Para_P_Hcy::New(nullptr, props_.get(), &err_);
    ppr->Begin(inherited, &err_);
    EXPECT_EQ(Feed(ppr.get(), "<w:pPr>" + body + "</w:pPr>"), ERR_OK);
    return Ref<_W_PARA_STYLE>(ppr->Result());
  }

  /// A paragraph style "Styled": centred, 300 twips after, exact lines of 400, a stop at 720,
  /// its runs 28 half-points.
  void AddStyle() {
    Ref<_W_PARA_STYLE> para = _W_PARA_STYLE::New(nullptr, &err_);
    para->jc = 1;
    para->dyaAfter = 300;
    // Exact spacing is a negative height with the multiple flag off, so this line and the next
    // belong together.
    para->dyaLine = -400;
    para->grfPap &= ~kPapMultLinespace;
    para->AddTab(720, 0, &err_);
    Ref<_W_CHAR_STYLE> run = _W_CHAR_STYLE::New(nullptr, &err_);
    run->hps = 28;
    Ref<_7_W_STYLE> style = _7_W_STYLE::New(nullptr, k7StylePara, "Styled", &err_);
    style->SetParaStyle(para);
    style->SetCharStyle(run);
    props_->AddStyle(style, &err_);
  }
};

// Every case is read over a before of 120 and a line of 360. A rule without a height keeps the
// inherited 360 and changes only how it is stored, giving -360. A line of 0 falls back to 240,
// while a before of 0 is a real value and replaces the 120.
TEST_F(ParaPropsTest, SpacingChangesOnlyWhatItStates) {
  Ref<_W_PARA_STYLE> base = _W_PARA_STYLE::New(nullptr, &err_);
  base->dyaBefore = 120;
  base->dyaLine = 360;
  struct Case {
    const char* xml;
    int before, after, line;
    bool multiple;
  };
  const Case cases[] = {
      {"<w:spacing w:after=\"200\"/>", 120, 200, 360, true},
      {"<w:spacing w:line=\"276\" w:lineRule=\"auto\"/>", 120, 0, 276, true},
      {"<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>", 120, 0, -300, false},
      {"<w:spacing w:line=\"300\" w:lineRule=\"atLeast\"/>", 120, 0, 300, false},
      {"<w:spacing w:lineRule=\"exact\"/>", 120, 0, -360, false},
      {"<w:spacing w:before=\"0\" w:line=\"0\"/>", 0, 0, 240, true},
  };
  for (const Case& c : cases) {
    Ref<_W_PARA_STYLE> p = Read(c.xml, base.get());
    EXPECT_EQ(p->dyaBefore, c.before) << c.xml;
    EXPECT_EQ(p->dyaAfter, c.after) << c.xml;
    EXPECT_EQ(p->dyaLine, c.line) << c.xml;
    EXPECT_EQ(p->Has(kPapMultLinespace), c.multiple) << c.xml;
  }
}

// A hanging indent is stored as a negative first line, so 200 becomes -200 and the firstLine of
// 400 is dropped. A left indent of 12001 comes back as 240, while 12000 on the right is kept.
// grfIndSet records what was stated: 1 for the left indent, 2 for the first line.
TEST_F(ParaPropsTest, IndentsTakeEitherNameAndHangingWins) {
  struct Case {
    const char* xml;
    int left, first, right, set;
  };
  const Case cases[] = {
      {"<w:ind w:firstLine=\"400\" w:hanging=\"200\"/>", 0, -200, 0, 2},
      {"<w:ind w:start=\"720\" w:end=\"360\"/>", 720, 0, 360, 1},
      {"<w:ind w:left=\"12001\" w:right=\"12000\"/>", 240, 0, 12000, 1},
      {"<w:ind w:leftChars=\"200\"/>", 2000, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Ref<_W_PARA_STYLE> p = Read(c.xml);
    EXPECT_EQ(p->dxaLeft, c.left) << c.xml;
    EXPECT_EQ(p->dxaLeft1, c.first) << c.xml;
    EXPECT_EQ(p->dxaLeft, c.left) << c.xml;
    EXPECT_EQ(p->dxaRight, c.right) << c.xml;
    EXPECT_EQ(p->grfIndSet, c.set) << c.xml;
  }
}

// The style may be named last, so its values may fill only what the paragraph has not stated. A
// before of 50 stays and is joined by the style's 300 after; a line of 360 replaces the style's
// -400. Tab stops are merged, giving 100 and 720. A style that is not filed adds nothing, which
// leaves the line at 240.
TEST_F(ParaPropsTest, WhatIsStatedWinsOverTheStyleWhereverTheStyleIsNamed) {
  // The style "Styled": centred, 300 after, exact lines of 400, a stop at 720.
  AddStyle();
  struct Case {
    const char* xml;
    int jc, before, after, line, ilfo, left, right;
    std::vector<int> tabs;
  };
  const Case cases[] = {
      {"<w:pStyle w:val=\"Styled\"/><w:jc w:val=\"end\"/>", 2, 0, 300, -400, 0, 0, 0, {720}},
      {"<w:jc w:val=\"right\"/><w:pStyle w:val=\"Styled\"/>", 2, 0, 300, -400, 0, 0, 0, {720}},
      {"<w:numPr><w:numId w:val=\"3\"/></w:numPr><w:pStyle w:val=\"Styled\"/>",
       1,
       0,
       300,
       -400,
       3,
       0,
       0,
       {720}},
      {"<w:spacing w:before=\"50\"/><w:ind w:right=\"90\"/><w:pStyle w:val=\"Styled\"/>",
       1,
       50,
       300,
       -400,
       0,
       0,
       90,
       {720}},
      {"<w:spacing w:line=\"360\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"100\"/></w:tabs>"
       "<w:pStyle w:val=\"Styled\"/>",
       1,
       0,
       300,
       360,
       0,
       0,
       0,
       {100, 720}},
      {"<w:jc w:val=\"right\"/><w:pStyle w:val=\"Missing\"/>", 2, 0, 0, 240, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    Ref<_W_PARA_STYLE> p = Read(c.xml);
    EXPECT_EQ(p->jc, c.jc) << c.xml;
    EXPECT_EQ(p->dyaBefore, c.before) << c.xml;
    EXPECT_EQ(p->dyaAfter, c.after) << c.xml;
    EXPECT_EQ(p->dyaLine, c.line) << c.xml;
    EXPECT_EQ(p->ilfo, c.ilfo) << c.xml;
    EXPECT_EQ(p->dxaLeft, c.left) << c.xml;
    EXPECT_EQ(p->dxaRight, c.right) << c.xml;
    // Comparing whole vectors checks the number of stops and their ascending order as well as the
    // positions.
    std::vector<int> tabs;
    for (int i = 0; i < p->TabCount(); ++i) tabs.push_back(p->TabPosAt(i));
    EXPECT_EQ(tabs, c.tabs) << c.xml;
  }
  EXPECT_EQ(Utf8(Read("<w:jc w:val=\"right\"/><w:pStyle w:val=\"Styled\"/>")->Style()), "Styled");
}

// Clearing 720 removes the stop taken from the style, and clearing 900, where there is none, does
// nothing. The stop at 9000 is written before those at 4500 but comes out after them, as stops are
// kept by position.
TEST_F(ParaPropsTest, TabsAddReplaceAndClear) {
  AddStyle();
  const _W_PARA_STYLE* styled = props_->Style("Styled")->ParaStyle();
  Ref<_W_PARA_STYLE> p = Read(
      "<w:tabs><w:tab w:val=\"clear\" w:pos=\"720\"/><w:tab w:val=\"clear\" w:pos=\"900\"/>"
      "<w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"9000\"/><w:tab w:val=\"center\" w:pos=\"4500\"/>"
      "<w:tab w:val=\"decimal\" w:pos=\"4500\"/></w:tabs>",
      styled);
  ASSERT_EQ(p->TabCount(), 2);
  EXPECT_EQ(p->TabPosAt(0), 4500);
  EXPECT_EQ(p->TabTypeAt(0), 3) << "a stop at a taken position replaces it";
  EXPECT_EQ(p->TabPosAt(1), 9000);
  // The leader sits above the three low bits that hold the alignment: dot is 1, shifted to 8, and
  // right is 2, which makes 10.
  EXPECT_EQ(p->TabTypeAt(1), 1 << 3 | 2);
  EXPECT_EQ(styled->TabCount(), 1) << "the style's own stops stay";

  // The positions 0, 3, 6 and so on all differ, so it is the limit that leaves 64 stops and not
  // one stop replacing another.
  std::string many = "<w:tabs>";
  for (int i = 0; i < 5000; ++i) many += "<w:tab w:val=\"left\" w:pos=\"" + std::to_string(i * 3) + "\"/>";
  EXPECT_EQ(Read(many + "</w:tabs>")->TabCount(), 64) << "a paragraph keeps Word's number of stops";
}

TEST_F(ParaPropsTest, SwitchesReadTheirValueOverWhatIsInherited) {
  // Each switch over properties that have it on, then off: "0", "false" and "off" clear it.
  Ref<_W_PARA_STYLE> on = Read("<w:contextualSpacing/><w:pageBreakBefore/><w:snapToGrid/>");
  Ref<_W_PARA_STYLE> off = _W_PARA_STYLE::New(nullptr, &err_);
  ASSERT_EQ(on->fContextualSpacing, 1);
  struct Case {
    const char* value;  // "" for none
    bool expected;
  };
  for (const Case& c : {Case{"0", false}, Case{"false", false}, Case{"off", false}, Case{"1", true},
                        Case{"true", true}, Case{"on", true}, Case{"", true}}) {
    SCOPED_TRACE(c.value);
    const bool expected = c.expected;
    const std::string val = *c.value ? std::string(" w:val=\"") + c.value + "\"" : "";
    // Where the switches should end up off, the inherited style has them on, so a reader that
    // ignored the value would fail.
    const _W_PARA_STYLE* from = expected ? off.get() : on.get();
    Ref<_W_PARA_STYLE> p = Read(
        "<w:contextualSpacing" + val + "/><w:pageBreakBefore" + val + "/><w:snapToGrid" + val + "/>", from);
    EXPECT_EQ(p->fContextualSpacing, expected ? 1 : 0);
    EXPECT_EQ(p->Has(kPapPageBreakBefore), expected);
    EXPECT_EQ(p->Has(kPapUsePgsuSettings), expected);
  }
}

TEST_F(ParaPropsTest, ListReferenceSwitchesAndFrame) {
  Ref<_W_PARA_STYLE> listed = Read("<w:numPr><w:numId w:val=\"3\"/></w:numPr>");
  EXPECT_EQ(listed->ilfo, 3);
  EXPECT_EQ(listed->ilvl, 0);
  // A numId of 0 takes the paragraph out of the list it inherits, and level 12 is held to 8, the
  // last of nine.
  Ref<_W_PARA_STYLE> unlisted =
      Read("<w:numPr><w:ilvl w:val=\"12\"/><w:numId w:val=\"0\"/></w:numPr>", listed.get());
  EXPECT_EQ(unlisted->ilfo, 0);
  EXPECT_EQ(unlisted->ilvl, 8);

  Ref<_W_PARA_STYLE> p = Read(
      "<w:contextualSpacing w:val=\"0\"/><w:pageBreakBefore/><w:snapToGrid w:val=\"false\"/>"
      "<w:outlineLvl w:val=\"9\"/><w:framePr w:w=\"2000\" w:x=\"500\" w:xAlign=\"left\" w:y=\"300\" "
      "w:hAnchor=\"page\" w:wrap=\"around\"/>");
  EXPECT_EQ(p->fContextualSpacing, 0);
  EXPECT_TRUE(p->Has(kPapPageBreakBefore));
  EXPECT_FALSE(p->Has(kPapUsePgsuSettings));
  EXPECT_EQ(p->outlineLvl, 255);
  EXPECT_TRUE(p->IsAbsolute());
  // The alignment takes the place of the x of 500, while y has no alignment beside it and keeps
  // its 300.
  EXPECT_EQ(p->dxaAbs, 0);
  EXPECT_EQ(p->dyaAbs, 300);
  EXPECT_EQ(p->dxaWidth, 2000);
  EXPECT_EQ(p->pcHorz, 2);
  EXPECT_EQ(p->wr, 2);
}

// The style holds only indexes, and the borders and shading themselves are fetched from the
// document. A side stated as none is a border whose IsNone is true, while the right side, which is
// not stated, has index 0.
TEST_F(ParaPropsTest, BordersAndShadingAreInterned) {
  Ref<_W_PARA_STYLE> p = Read(
      "<w:pBdr><w:top w:val=\"single\" w:sz=\"4\"/><w:start w:val=\"double\" w:sz=\"6\"/>"
      "<w:bottom w:val=\"none\"/></w:pBdr><w:shd w:val=\"pct10\" w:fill=\"auto\"/>");
  ASSERT_NE(doc_->BrcAt(p->brcTop), nullptr);
  EXPECT_EQ(doc_->BrcAt(p->brcTop)->brcType, 1);
  EXPECT_EQ(doc_->BrcAt(p->brcLeft)->brcType, 3);
  EXPECT_TRUE(doc_->BrcAt(p->brcBottom)->IsNone());
  EXPECT_EQ(p->brcRight, 0);
  EXPECT_EQ(doc_->ShdAt(p->shd)->ipat, 3);
}

TEST_F(ParaPropsTest, BodyParagraphKeepsTheMarkApart) {
  AddStyle();
  // One reader serves all four paragraphs below, so BeginPara has to come before each to start it
  // afresh.
  Ref<_W_Para_Style_Hcy> ppr = _W_Para_Style_Hcy::New(nullptr, props_.get(), &err_);
  ppr->BeginPara(&err_);
  ASSERT_EQ(Feed(ppr.get(),
                 "<w:pPr><w:pStyle w:val=\"Styled\"/><w:rPr><w:b/><w:del w:id=\"1\" w:author=\"a\"/>"
                 "</w:rPr></w:pPr>"),
            ERR_OK);
  EXPECT_EQ(ppr->Style(), props_->Style("Styled"));
  ASSERT_NE(ppr->RunBase(), nullptr);
  EXPECT_EQ(ppr->RunBase()->hps, 28) << "runs start from the paragraph style";
  EXPECT_EQ(ppr->RunBase()->fBold, 0) << "the mark's properties stay on the mark";
  ASSERT_NE(ppr->MarkCharStyle(), nullptr);
  EXPECT_EQ(ppr->MarkCharStyle()->fBold, 1);
  EXPECT_EQ(ppr->MarkCharStyle()->hps, 28);
  EXPECT_EQ(ppr->MarkCharStyle()->fRMarkDel, 1) << "the deletion stays on the mark";

  // Indents of styles leave a list paragraph to its level's; its own win.
  Ref<_W_PARA_STYLE> indented = _W_PARA_STYLE::New(nullptr, &err_);
  indented->dxaLeft = 100;
  indented->grfIndSet = 1;
  doc_->SetBaseStyles(nullptr, indented);
  ppr->BeginPara(&err_);
  ASSERT_EQ(Feed(ppr.get(), "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr>"), ERR_OK);
  EXPECT_EQ(ppr->Result()->dxaLeft, 100);
  EXPECT_EQ(ppr->Result()->grfIndSet, 0);
  ppr->BeginPara(&err_);
  ASSERT_EQ(Feed(ppr.get(), "<w:pPr><w:ind w:firstLine=\"0\"/></w:pPr>"), ERR_OK);
  // An indent stated as 0 still counts as stated, so the bit is set although the value changes
  // nothing.
  EXPECT_EQ(ppr->Result()->grfIndSet, 2);

  // Without a style, runs start from the document defaults.
  ppr->BeginPara(&err_);
  ASSERT_EQ(Feed(ppr.get(), "<w:pPr><w:jc w:val=\"center\"/></w:pPr>"), ERR_OK);
  EXPECT_EQ(ppr->RunBase(), doc_->BaseCStyle());
  // Without a w:rPr there is no mark style at all, so users of the reader must expect null here.
  EXPECT_EQ(ppr->MarkCharStyle(), nullptr);
}

}  // namespace
}  // namespace zq::testing_support
