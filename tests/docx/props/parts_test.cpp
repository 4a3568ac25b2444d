// The three definition parts: styles, numbering and settings, each read whole from its text.
#include <vector>

#include "base/platform/memory.h"
#include "docx/props/numbering.h"
#include "docx/props/settings.h"
#include "docx/props/styles_part.h"
#include "props_fixture.h"

namespace zq::testing_support {
namespace {

// Each Read uses a new styles reader but files into the same props_, which is where Style then
// looks the results up by id. An id that was not filed gives null, so the tests assert on the
// pointer before they go deeper.
class StylesPartTest : public PropsTest {
 protected:
  int Read(const std::string& body) {
    Ref<_W_STYLE_PARSE> part = _W_STYLE_PARSE::New(nullptr, props_.get(), &err_);
    return ReadPart(part.get(), Doc("w:styles", body));
  }
  const _7_W_STYLE* Style(const char* id) { return props_->Style(id); }
};

TEST_F(StylesPartTest, DefaultsThenStylesOverThem) {
  // Self-closing containers and indented text must neither swallow nor drop what follows.
  ASSERT_EQ(
      Read("\n  <w:docDefaults>\n    <w:rPrDefault>\n      <w:rPr>\n        <w:sz w:val=\"24\"/>"
           "<w:rFonts w:ascii=\"Calibri\"/>\n      </w:rPr>\n    </w:rPrDefault>\n"
           "    <w:pPrDefault><w:pPr/></w:pPrDefault>\n  </w:docDefaults>\n"
           "  <w:latentStyles><w:lsdException w:name=\"Normal\"/></w:latentStyles>\n"
           "  <w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
           "<w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:style>\n"
           "  <w:style w:styleId=\"Plain\"/>\n"
           "  <w:style w:type=\"character\" w:styleId=\"Strong\"><w:rPr><w:b/></w:rPr></w:style>\n"),
      ERR_OK);
  EXPECT_EQ(doc_->BaseCStyle()->hps, 24);
  EXPECT_EQ(Utf8(doc_->BaseCStyle()->AsciiFontName()), "Calibri");
  // The w:pPr of the defaults is empty, so the base paragraph style exists with its built-in
  // single line spacing of 240.
  EXPECT_EQ(doc_->BasePStyle()->dyaLine, 240);

  const _7_W_STYLE* normal = Style("Normal");
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(Utf8(normal->Name()), "Normal");
  EXPECT_EQ(props_->DefaultStyle(k7StylePara), normal);
  EXPECT_EQ(normal->ParaStyle()->dyaAfter, 160);
  EXPECT_EQ(normal->CharStyle(), doc_->BaseCStyle()) << "untouched run properties stay shared";
  // Asking for the base of a paragraph without a style gives the default paragraph style's own
  // object, not the document defaults beneath it.
  EXPECT_EQ(props_->ParaBase(nullptr), normal->ParaStyle());

  ASSERT_NE(Style("Plain"), nullptr);
  EXPECT_EQ(Style("Plain")->Type(), k7StylePara) << "a style without a kind is a paragraph style";

  const _7_W_STYLE* strong = Style("Strong");
  ASSERT_NE(strong, nullptr);
  // grfSet marks only what the style itself states. The size of 24 from the defaults must not show
  // up here, or a character style would force that size onto text whose paragraph style has
  // another.
  EXPECT_EQ(strong->CharStyle()->grfSet, uint32_t{kSetBold}) << "the defaults' size is not the style's";
  EXPECT_EQ(strong->ParaStyle(), nullptr);
}

// A and B both claim to be the default paragraph style and B, read later, wins. C is of another
// kind and so does not compete with them, and D, written last, says w:default="0" and must not
// take the place from B.
TEST_F(StylesPartTest, TheLastStyleMarkedDefaultOfAKindIsItsDefault) {
  ASSERT_EQ(Read("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"A\"/>"
                 "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"C\"/>"
                 "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"B\">"
                 "<w:pPr><w:jc w:val=\"center\"/></w:pPr></w:style>"
                 "<w:style w:type=\"paragraph\" w:default=\"0\" w:styleId=\"D\"/>"),
            ERR_OK);
  EXPECT_EQ(props_->DefaultStyle(k7StylePara), Style("B"));
  EXPECT_EQ(props_->DefaultStyle(k7StyleChar), Style("C"));
  EXPECT_EQ(props_->ParaBase(nullptr)->jc, 1) << "text without a style takes the later default's";
}

// Heading1 names a base that is only written after it, so bases cannot be resolved while the
// styles are being read in order. Heading1 ends up with the centring and size 32 of Base plus its
// own bold.
TEST_F(StylesPartTest, BasesResolveInAnyOrderAndLoopsAreCut) {
  ASSERT_EQ(Read("<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"Base\"/>"
                 "<w:rPr><w:b/></w:rPr></w:style>"
                 "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
                 "<w:rPr><w:sz w:val=\"32\"/></w:rPr></w:style>"
                 "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/>"
                 "<w:pPr><w:ind w:left=\"100\"/></w:pPr></w:style>"
                 "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/>"
                 "<w:pPr><w:jc w:val=\"right\"/></w:pPr></w:style>"
                 "<w:style w:type=\"character\" w:styleId=\"Mixed\"><w:basedOn w:val=\"Base\"/></w:style>"
                 // Word takes the base wherever it is written, after the properties too.
                 "<w:style w:type=\"paragraph\" w:styleId=\"Late\"><w:rPr><w:i/></w:rPr>"
                 "<w:basedOn w:val=\"Base\"/></w:style>"),
            ERR_OK);
  const _7_W_STYLE* late = Style("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->ParaStyle()->jc, 1);
  EXPECT_EQ(late->CharStyle()->hps, 32);
  EXPECT_EQ(late->CharStyle()->fItalic, 1);
  const _7_W_STYLE* heading = Style("Heading1");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->ParaStyle()->jc, 1);
  EXPECT_EQ(heading->CharStyle()->hps, 32);
  EXPECT_EQ(heading->CharStyle()->fBold, 1);
  // The bold of Heading1 must go into a copy; written into the shared properties, it would turn
  // Base bold as well.
  EXPECT_EQ(Style("Base")->CharStyle()->fBold, 0);
  // Of the loop, one style takes the other's properties; both are filed.
  ASSERT_NE(Style("A"), nullptr);
  ASSERT_NE(Style("B"), nullptr);
  // A states left 100 and B states right alignment, so a style with both has taken the other's
  // properties. Exactly one of the two may have both, but the test leaves open which one, as that
  // depends on where the loop is cut.
  const bool a_over_b = Style("A")->ParaStyle()->jc == 2 && Style("A")->ParaStyle()->dxaLeft == 100;
  const bool b_over_a = Style("B")->ParaStyle()->jc == 2 && Style("B")->ParaStyle()->dxaLeft == 100;
  EXPECT_TRUE(a_over_b != b_over_a);
  EXPECT_EQ(Style("Mixed")->CharStyle()->grfSet, 0u) << "a base of another kind is not taken";
}

// An unknown kind such as "fancy" drops the style, unlike a missing kind, which makes a paragraph
// style. Of two styles with one id the later one holds, so "Twice" is right aligned. "After"
// stands last to show that none of the odd items before it stops the reader.
TEST_F(StylesPartTest, DuplicatesUnknownKindsAndTableConditions) {
  ASSERT_EQ(
      Read("<w:style w:type=\"paragraph\" w:styleId=\"Twice\"><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
           "</w:style><w:style w:type=\"paragraph\" w:styleId=\"Twice\"><w:pPr><w:jc w:val=\"right\"/>"
           "</w:pPr></w:style><w:style w:type=\"fancy\" w:styleId=\"Odd\"/>"
           "<w:style w:type=\"numbering\" w:styleId=\"List\"><w:pPr><w:numPr><w:numId w:val=\"1\"/>"
           "</w:numPr></w:pPr></w:style>"
           "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:tblPr><w:tblBorders><w:top w:val=\"single\"/>"
           "</w:tblBorders></w:tblPr><w:tcPr><w:vAlign w:val=\"center\"/></w:tcPr><w:tblStylePr "
           "w:type=\"firstRow\"><w:rPr><w:b/></w:rPr><w:tcPr>"
           "<w:tcBorders><w:bottom w:val=\"double\"/></w:tcBorders></w:tcPr></w:tblStylePr>"
           "<w:tblStylePr w:type=\"wholeTable\"><w:rPr><w:i/></w:rPr></w:tblStylePr>"
           // An empty condition states nothing: it must not replace the style's look in its cells.
           "<w:tblStylePr w:type=\"lastRow\"/></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"After\"/>"),
      ERR_OK);
  EXPECT_EQ(Style("Twice")->ParaStyle()->jc, 2);
  EXPECT_EQ(Style("Odd"), nullptr);
  ASSERT_NE(Style("List"), nullptr);
  // A numbering style is filed under its id, but its paragraph properties are not kept.
  EXPECT_EQ(Style("List")->ParaStyle(), nullptr);
  EXPECT_NE(Style("After"), nullptr);

  const _7_W_STYLE* grid = Style("Grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->TableStyle(), nullptr);
  EXPECT_EQ(doc_->BrcAt(grid->TableStyle()->brcTop)->brcType, 1);
  // Word applies a table style's own cell properties to every cell of its tables.
  ASSERT_NE(grid->Tc(), nullptr);
  EXPECT_EQ(grid->Tc()->f.vertAlign, 1);
  const _7_W_STYLE* first_row = grid->Condition(k7CondFirstRow);
  ASSERT_NE(first_row, nullptr);
  EXPECT_EQ(first_row->CharStyle()->fBold, 1);
  // Only the bold counts as stated, so the condition can be laid over a cell's text without
  // changing its other run properties.
  EXPECT_EQ(first_row->CharStyle()->grfSet, uint32_t{kSetBold});
  ASSERT_NE(first_row->Tc(), nullptr);
  EXPECT_EQ(doc_->BrcAt(first_row->Tc()->f.brcBottom)->brcType, 3);
  // Every other code must give null. That covers both the empty lastRow and the wholeTable entry,
  // whose italic is not filed as a condition.
  for (int code = k7CondNone; code < k7CondCount; ++code)
    if (code != k7CondFirstRow) {
      EXPECT_EQ(grid->Condition(code), nullptr) << code;
    }
}

// The text ends inside the w:pPr of "Half", with four elements still open. That counts as a normal
// end: the reader reports ERR_OK and is done, and "Done" has its properties. Nothing is claimed
// about "Half" itself.
TEST_F(StylesPartTest, PartCutShortKeepsWhatWasRead) {
  Ref<_W_STYLE_PARSE> part = _W_STYLE_PARSE::New(nullptr, props_.get(), &err_);
  EXPECT_EQ(
      ReadPart(part.get(),
               "<w:styles><w:style w:type=\"paragraph\" w:styleId=\"Done\"><w:pPr><w:jc w:val=\"center\"/>"
               "</w:pPr></w:style><w:style w:type=\"paragraph\" w:styleId=\"Half\"><w:pPr>"),
      ERR_OK);
  EXPECT_TRUE(part->IsDone());
  ASSERT_NE(Style("Done"), nullptr);
  EXPECT_EQ(Style("Done")->ParaStyle()->jc, 1);
}

TEST_F(StylesPartTest, LongChainsResolveOverSeveralSteps) {
  // S0 is based on S1, ... each on one written after it; only the last states anything.
  const int n = _W_STYLE_PARSE::kStylesPerStep * 2 + 10;
  std::string body;
  // Each style points forward to the next, the worst order for resolving, since S0 can only be
  // finished after all the others. Only the last states a property, which has to travel down the
  // whole chain.
  for (int i = 0; i < n; ++i) {
    body += "<w:style w:type=\"paragraph\" w:styleId=\"S" + std::to_string(i) + "\">";
    if (i + 1 < n)
      body += "<w:basedOn w:val=\"S" + std::to_string(i + 1) + "\"/>";
    else
      body += "<w:pPr><w:jc w:val=\"right\"/></w:pPr>";
    body += "</w:style>";
  }
  Ref<_W_STYLE_PARSE> part = _W_STYLE_PARSE::New(nullptr, props_.get(), &err_);
  // The text needs a name of its own, because the reader is given a pointer into it and the bytes
  // must stay valid while the part is read.
  const std::string xml = Doc("w:styles", body);
  Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
      nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err_);
  part->Begin(reader.get(), &err_);
  // The part is driven by hand here, as ReadPart would hide the number of steps. ERR_CONTINUE
  // means there is more to do, and any other value ends the loop. The bound of 10000 turns a part
  // that never finishes into a failed test instead of a hang.
  int steps = 0;
  do {
    part->Progress(&err_);
    ++steps;
  } while (err_ == ERR_CONTINUE && steps < 10000);
  ASSERT_EQ(err_, ERR_OK);
  EXPECT_GE(steps, 3);
  EXPECT_EQ(props_->Styles()->Count(), n);
  ASSERT_NE(Style("S0"), nullptr);
  // This compares pointers: a style that states nothing uses its base's object, so a long chain
  // does not cost one copy for each style.
  EXPECT_EQ(Style("S0")->ParaStyle(), Style("S1")->ParaStyle()) << "unchanged properties are shared";
  EXPECT_EQ(Style("S0")->ParaStyle()->jc, 2);
}

class NumberingPartTest : public PropsTest {
 protected:
  int Read(const std::string& body) {
    Ref<_W_NUMBER_PARSE> part = _W_NUMBER_PARSE::New(nullptr, props_.get(), &err_);
    return ReadPart(part.get(), Doc("w:numbering", body));
  }
  // Returns null when the list is not filed. The cast is not checked, so it is only right for
  // lists made of this level type, as the tests here expect of the numbering reader.
  _W_LIST_LEVEL_Ver7* Level(int lsid, int ilvl) {
    _W_LIST_SHEET* list = doc_->ListAt(lsid);
    return list ? static_cast<_W_LIST_LEVEL_Ver7*>(list->LevelItem(ilvl)) : nullptr;
  }
  // A number text is a row of codes in which a small value stands for the number of that level,
  // counted from 0, and other values are plain characters. "%1." therefore reads as 0 followed by
  // a full stop.
  static std::vector<int> Text(const _W_LIST_LEVEL* level) {
    std::vector<int> out;
    for (int i = 0; i < level->NumberTextLength(); ++i) out.push_back(level->NumberTextAt(i));
    return out;
  }
};

// The list writes four levels, from a full one to one with an empty w:numFmt, and two instances,
// the second of which names no list. The first level gives 3 as its start, and its "%1.%2."
// becomes 0, '.', 1, '.', as placeholders count from 1 in the text but from 0 in the model.
TEST_F(NumberingPartTest, LevelsAndInstances) {
  ASSERT_EQ(
      Read("<w:abstractNum w:abstractNumId=\"4\"><w:multiLevelType w:val=\"hybridMultilevel\"/>"
           "<w:lvl w:ilvl=\"0\"><w:start w:val=\"3\"/><w:numFmt w:val=\"lowerLetter\"/>"
           "<w:lvlText w:val=\"%1.%2.\"/><w:lvlJc w:val=\"left\"/><w:suff w:val=\"space\"/>"
           "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
           "<w:lvl w:ilvl=\"1\"><w:start w:val=\"99999\"/><w:numFmt w:val=\"none\"/><w:lvlText w:null=\"1\"/>"
           "</w:lvl><w:lvl w:ilvl=\"2\"><w:lvlText w:val=\"(%3)%\"/><w:numFmt w:val=\"chicago\"/></w:lvl>"
           "<w:lvl w:ilvl=\"3\"><w:numFmt/></w:lvl></w:abstractNum>"
           "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"4\"/><w:lvlOverride w:ilvl=\"0\">"
           "<w:startOverride w:val=\"7\"/></w:lvlOverride></w:num><w:num w:numId=\"2\"/>"),
      ERR_OK);
  _W_LIST_SHEET* list = doc_->ListAt(4);
  ASSERT_NE(list, nullptr);
  // The list has all its levels although only four were written, so the level lookups below do not
  // depend on what the text states.
  EXPECT_EQ(list->LevelCount(), kListLevels);
  const _W_LIST_LEVEL_Ver7* first = Level(4, 0);
  EXPECT_EQ(first->StartAt(), 3);
  EXPECT_EQ(first->nfc, 4);
  EXPECT_EQ(Text(first), (std::vector<int>{0, '.', 1, '.'}));
  EXPECT_EQ(first->jc, 0);
  EXPECT_EQ(first->ixchFollow, 1);
  EXPECT_EQ(first->left_indent, 720);
  // Hanging 360 becomes a first-line indent of -360, the same sign rule as for paragraphs.
  EXPECT_EQ(first->first_indent, -360);
  const _W_LIST_LEVEL_Ver7* second = Level(4, 1);
  // The 99999 in the text is above the limit and is cut to it, not dropped.
  EXPECT_EQ(second->StartAt(), kListStartMax);
  EXPECT_EQ(second->nfc, 255);
  // A level text marked as null comes out as one space, not as an empty text.
  EXPECT_EQ(Text(second), (std::vector<int>{' '}));
  EXPECT_EQ(Text(Level(4, 2)), (std::vector<int>{'(', 2, ')', '%'})) << "a trailing % stays";
  EXPECT_EQ(Level(4, 2)->nfc, 0) << "a format beyond the model's codes is decimal";
  EXPECT_EQ(Level(4, 3)->nfc, 255) << "an element without a format names none";

  _W_LIST_LFO* lfo = doc_->LfoAt(1);
  ASSERT_NE(lfo, nullptr);
  EXPECT_EQ(lfo->lsid, 4);
  ASSERT_NE(lfo->LfoLevel(0), nullptr);
  EXPECT_TRUE(lfo->LfoLevel(0)->RestartsAt());
  EXPECT_EQ(lfo->LfoLevel(0)->StartAt(), 7);
  Ref<_W_PARA_STYLE> para = _W_PARA_STYLE::New(nullptr, &err_);
  para->ilfo = 1;
  EXPECT_EQ(doc_->ListOf(para.get())->ListSheet(), list);
  ASSERT_NE(doc_->LfoAt(2), nullptr);
  // An instance without a list is still filed, with -1 in place of a list id, so code that follows
  // lsid has to allow for it.
  EXPECT_EQ(doc_->LfoAt(2)->lsid, -1);
}

// A w:lvlJc without a value is not the same as no w:lvlJc: the first gives 3, which centres, and
// the second gives 0, which is left.
TEST_F(NumberingPartTest, LevelAlignment) {
  struct Case {
    const char* element;
    int jc;  // 0 left, 2 right, any other value centres the number
  } cases[] = {
      {"<w:lvlJc/>", 3},
      {"<w:lvlJc w:val=\"both\"/>", 3},
      {"<w:lvlJc w:val=\"center\"/>", 1},
      {"<w:lvlJc w:val=\"right\"/>", 2},
      {"<w:lvlJc w:val=\"start\"/>", 0},
      {"<w:lvlJc w:val=\"end\"/>", 2},
      {"", 0},  // no element: left
  };
  for (const Case& c : cases) {
    // gtest calls SetUp once for each test, not for each case. It is run again here because every
    // case files a list under the same id 1.
    SetUp();
    ASSERT_EQ(Read(std::string("<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\">") + c.element +
                   "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"),
              ERR_OK)
        << c.element;
    ASSERT_NE(Level(1, 0), nullptr) << c.element;
    EXPECT_EQ(Level(1, 0)->jc, c.jc) << c.element;
  }
}

TEST_F(NumberingPartTest, OverridesRestartOrReplaceTheirLevel) {
  // One list of two levels; a level without "w:start" counts from 0.
  ASSERT_EQ(Read("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
                 "<w:lvlText w:val=\"%1.\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:lvlText w:val=\"%2)\"/></w:lvl>"
                 "</w:abstractNum>"
                 "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                 "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">"
                 "<w:startOverride w:val=\"5\"/></w:lvlOverride><w:lvlOverride w:ilvl=\"0\">"
                 "<w:startOverride w:val=\"9\"/></w:lvlOverride><w:lvlOverride w:ilvl=\"12\"/></w:num>"
                 "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"1\">"
                 "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"upperRoman\"/><w:lvlText w:val=\"(%2)\"/></w:lvl>"
                 "</w:lvlOverride></w:num>"),
            ERR_OK);
  _W_LIST_LFO* plain = doc_->LfoAt(1);
  _W_LIST_LFO* restarted = doc_->LfoAt(2);
  _W_LIST_LFO* formatted = doc_->LfoAt(3);
  ASSERT_TRUE(plain && restarted && formatted);
  for (_W_LIST_LFO* lfo : {plain, restarted, formatted}) {
    Ref<_W_PARA_STYLE> para = _W_PARA_STYLE::New(nullptr, &err_);
    para->ilfo = static_cast<int16_t>(lfo->id);
    doc_->ListOf(para.get());  // links the instance to its list
  }
  // The order of the steps matters, since each one moves a counter on. Level 1 of the plain
  // instance has no start and gives 0, then 1. The restarted instance gives 5 and 6 without
  // disturbing the plain one, which goes on from 2 to 3. The formatted instance has a level 1 of
  // its own, which begins at 0 again.
  struct Step {
    _W_LIST_LFO* lfo;
    int level;
    int number;
  };
  const Step steps[] = {{plain, 0, 1},     {plain, 1, 0},     {plain, 1, 1}, {plain, 0, 2},
                        {restarted, 0, 5}, {restarted, 0, 6}, {plain, 0, 3}, {formatted, 1, 0}};
  for (const Step& step : steps) EXPECT_EQ(AdvanceListCounter(step.lfo, step.level), step.number);
  // The text overrides level 0 twice, with 5 and then 9, and the second is ignored. So is the
  // override of level 12, which no list has.
  EXPECT_EQ(restarted->LfoLevel(0)->StartAt(), 5) << "the first override of a level holds";
  EXPECT_EQ(restarted->LevelItem(0), plain->LevelItem(0)) << "a restart keeps the list's level";
  const _W_LIST_LEVEL* own = formatted->LevelItem(1);
  ASSERT_NE(own, nullptr);
  // A w:lvl inside an override gives the instance a separate level, while its level 0, which is
  // not overridden, is still the list's own object.
  EXPECT_NE(own, plain->LevelItem(1));
  EXPECT_EQ(own->nfc, 1);
  EXPECT_EQ(Text(own), (std::vector<int>{'(', 1, ')'}));
  EXPECT_EQ(formatted->LevelItem(0), plain->LevelItem(0));
}

// Passed over are a list without an id, one with the id -2, a level 9, a level without a number,
// an instance without an id, and an instance 0, the number a paragraph uses to say it is in no
// list. The list and instance written among them must still be read in full.
TEST_F(NumberingPartTest, OddItemsArePassedOver) {
  ASSERT_EQ(
      Read("<w:abstractNum><w:lvl w:ilvl=\"0\"/></w:abstractNum>"
           "<w:abstractNum w:abstractNumId=\"-2\"/>"
           "<w:abstractNum w:abstractNumId=\"1\"><w:multiLevelType w:val=\"singleLevel\"/>"
           "<w:lvl w:ilvl=\"9\"><w:start w:val=\"5\"/></w:lvl><w:lvl/><w:lvl w:ilvl=\"1\">"
           "<w:start w:val=\"6\"/></w:lvl><w:lvl w:ilvl=\"0\"><w:start w:val=\"2\"/></w:lvl></w:abstractNum>"
           "<w:num w:numId=\"0\"><w:abstractNumId w:val=\"1\"/></w:num><w:num/>"
           "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/></w:num>"),
      ERR_OK);
  ASSERT_NE(doc_->ListAt(1), nullptr);
  EXPECT_EQ(doc_->ListAt(1)->fSimpleList, 1);
  EXPECT_EQ(Level(1, 0)->StartAt(), 2);
  // Level 1 exists but keeps the start of 0, although the text gives it 6.
  EXPECT_EQ(Level(1, 1)->StartAt(), 0) << "a one-level list reads only its first level";
  EXPECT_EQ(doc_->LfoAt(0), nullptr);
  ASSERT_NE(doc_->LfoAt(3), nullptr);
  EXPECT_EQ(doc_->LfoAt(3)->lsid, 1);
}

TEST_F(NumberingPartTest, LevelRunPropertiesApplyOverTheParagraphs) {
  ASSERT_EQ(Read("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
                 "<w:lvlText w:val=\"&#xF0B7;\"/><w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/>"
                 "<w:rPrChange w:id=\"1\"><w:rPr><w:b/></w:rPr></w:rPrChange><w:color w:val=\"FF0000\"/>"
                 "</w:rPr></w:lvl><w:lvl w:ilvl=\"1\"><w:lvlText w:val=\"o\"/></w:lvl></w:abstractNum>"),
            ERR_OK);
  _W_LIST_LEVEL_Ver7* bullet = Level(0, 0);
  ASSERT_NE(bullet, nullptr);
  Ref<_W_CHAR_STYLE> base = _W_CHAR_STYLE::New(nullptr, &err_);
  base->hps = 30;
  Ref<_W_CHAR_STYLE> props = bullet->NumberCharStyle(base.get(), &err_);
  ASSERT_EQ(err_, ERR_OK);
  ASSERT_NE(props, nullptr);
  EXPECT_NE(props.get(), base.get());
  EXPECT_EQ(props->hps, 30);
  // The text gives red first, but the model keeps red in the lowest byte, so FF0000 becomes
  // 0x0000FF. The colour is written after the tracked change, which shows that skipping the change
  // does not lose what follows it.
  EXPECT_EQ(props->cv, 0x0000FF);
  EXPECT_EQ(props->fBold, 0) << "a tracked change's old properties are not applied";
  EXPECT_EQ(Utf8(props->AsciiFontName()), "Symbol");
  EXPECT_EQ(bullet->NumberCharStyle(base.get(), &err_).get(), props.get()) << "kept for the same base";
  // The level's properties go into a copy, because the base belongs to the paragraph and may be in
  // use elsewhere.
  EXPECT_EQ(base->cv, kWordColorNotSet);

  EXPECT_NE(bullet->TransBulletChar(props.get(), 0xF0B7), 0xF0B7) << "a Symbol bullet is mapped";
  // A level that states no run properties needs no copy and returns the base itself, so a caller
  // must not write to the result.
  EXPECT_EQ(Level(0, 1)->NumberCharStyle(base.get(), &err_).get(), base.get());
  EXPECT_EQ(Level(0, 1)->TransBulletChar(props.get(), 'o'), 'o');
}

class SettingsPartTest : public PropsTest {
 protected:
  int Read(const std::string& body) {
    Ref<_W_DOP_PARSE> part = _W_DOP_PARSE::New(nullptr, props_.get(), &err_);
    return ReadPart(part.get(), Doc("w:settings", body));
  }
};

// Both reads write into the one Dop of the document, so the second starts from what the first
// left. An element without a value, such as w:gutterAtTop, switches its setting on. The elements
// around those checked, such as w:zoom and w:compat, are there to be passed over.
TEST_F(SettingsPartTest, SettingsLayoutReads) {
  ASSERT_EQ(Read("<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/>"
                 "<w:evenAndOddHeaders "
                 "w:val=\"0\"/><w:gutterAtTop/><w:alwaysShowPlaceholderText/><w:footnotePr><w:pos "
                 "w:val=\"beneathText\"/>"
                 "<w:numStart w:val=\"4\"/></w:footnotePr><w:endnotePr></w:endnotePr><w:compat/>"),
            ERR_OK);
  const _W_DOP* dop = doc_->Dop();
  EXPECT_EQ(dop->dxaTab, 720);
  EXPECT_EQ(dop->fFacingPages, 0);
  EXPECT_EQ(dop->fGutterAtTop, 1);
  EXPECT_EQ(dop->fAlwaysShowPlaceholderText, 1);
  EXPECT_EQ(dop->fpc, 2);
  EXPECT_EQ(dop->rncFtn, 0);
  EXPECT_EQ(dop->nfcFtnRef, 0);
  EXPECT_EQ(dop->nFtn, 4);
  // The w:endnotePr is empty, so these three values are defaults, not something read from the
  // text.
  EXPECT_EQ(dop->epc, 3);
  EXPECT_EQ(dop->rncEdn, 0);
  EXPECT_EQ(dop->nfcEdnRef, 2);

  ASSERT_EQ(Read("<w:defaultTabStop w:val=\"0\"/><w:evenAndOddHeaders/><w:alwaysShowPlaceholderText "
                 "w:val=\"false\"/>"),
            ERR_OK);
  // The first read switched this on, so a 0 here shows that "false" clears it.
  EXPECT_EQ(doc_->Dop()->fAlwaysShowPlaceholderText, 0);
  EXPECT_EQ(doc_->Dop()->dxaTab, 720) << "a tab stop of 0 keeps the one there";
  EXPECT_EQ(doc_->Dop()->fFacingPages, 1);
}

// A document that says nothing of its endnotes has them at its end, as its authoring program
// shows it; one that names a place keeps it.
TEST_F(SettingsPartTest, EndnotesStandAtTheDocumentEndUnlessPlacedElsewhere) {
  const struct {
    const char* body;
    int epc;
  } cases[] = {
      {"<w:defaultTabStop w:val=\"720\"/>", 3},
      {"<w:endnotePr><w:pos w:val=\"sectEnd\"/></w:endnotePr>", 0},
  };
  for (const auto& c : cases) {
    // The place is reset to 0 before each read, so the 3 expected in the first case has to be
    // written by the reader itself.
    doc_->Dop()->epc = 0;
    ASSERT_EQ(Read(c.body), ERR_OK) << c.body;
    EXPECT_EQ(doc_->Dop()->epc, c.epc) << c.body;
  }
}

}  // namespace
}  // namespace zq::testing_support

namespace zq::testing_support {
namespace {

// Every allocation of reading the three parts fails once in turn: the readers stop cleanly
// (the sanitizer build sees no leak and no stale pointer) and the document stays usable.
TEST(DefinitionPartsMemory, EachAllocationMayFail) {
  // The three texts are small but reach varied paths: a base written after its user, borders,
  // tabs, fonts, a table condition, and a level override with both a restart and a level of its
  // own.
  const std::string styles =
      "<w:styles><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault>"
      "<w:pPrDefault><w:pPr><w:spacing w:after=\"100\"/></w:pPr></w:pPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:styleId=\"H\"><w:basedOn w:val=\"N\"/><w:pPr><w:pBdr>"
      "<w:top w:val=\"single\"/></w:pBdr><w:tabs><w:tab w:val=\"left\" w:pos=\"100\"/></w:tabs></w:pPr>"
      "<w:rPr><w:rFonts w:ascii=\"A\"/><w:b/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"N\"><w:name w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"T\"><w:tblPr><w:tblBorders><w:top w:val=\"single\"/>"
      "</w:tblBorders></w:tblPr><w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr><w:tcPr><w:shd "
      "w:fill=\"FF0000\"/></w:tcPr></w:tblStylePr></w:style></w:styles>";
  const std::string numbering =
      "<w:numbering><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:lvlText w:val=\"%1.\"/>"
      "<w:pPr><w:ind w:left=\"720\"/></w:pPr><w:rPr><w:b/></w:rPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">"
      "<w:startOverride w:val=\"2\"/><w:lvl w:ilvl=\"0\"><w:lvlText w:val=\"%1)\"/></w:lvl></w:lvlOverride>"
      "</w:num></w:numbering>";
  const std::string settings =
      "<w:settings><w:defaultTabStop w:val=\"720\"/><w:footnotePr><w:pos w:val=\"beneathText\"/>"
      "</w:footnotePr></w:settings>";
  // Runs any of the three parts to its end or to its first error. ERR_CONTINUE is turned back into
  // ERR_OK, because the loop goes on only while there is no error. If the buffer reader itself
  // could not be made, the part is never begun.
  auto read = [](auto* part, const std::string& text, int* err) {
    Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
        nullptr, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()), err);
    if (*err) return;
    part->Begin(reader.get(), err);
    for (int guard = 0; guard < 1000 && !*err; ++guard) {
      part->Progress(err);
      if (*err == ERR_CONTINUE)
        *err = ERR_OK;
      else
        break;
    }
  };
  // The source is declared outside the loop because each document is given a pointer to it and
  // must not outlive it.
  DocxSource source;
  // Each round moves the failure one allocation further on. Rounds whose n is beyond what the
  // parts allocate simply read everything without a failure.
  for (int n = 1; n < 1500; ++n) {
    int err = ERR_OK;
    // The document and the props are made before the failure is armed, so their creation must
    // succeed and only the readers are tested. They are also declared before the readers, which
    // C++ therefore destroys first.
    Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
    Ref<_7_W_PROPS> props = _7_W_PROPS::New(nullptr, doc.get(), nullptr, &err);
    ASSERT_EQ(err, ERR_OK);
    testing::FailAllocationAfter(n);
    Ref<_W_STYLE_PARSE> s = _W_STYLE_PARSE::New(nullptr, props.get(), &err);
    if (!err) read(s.get(), styles, &err);
    // The error is cleared so that the next part is read into the same document, which may hold
    // only half of the part before it.
    err = ERR_OK;
    Ref<_W_NUMBER_PARSE> l = _W_NUMBER_PARSE::New(nullptr, props.get(), &err);
    if (!err) read(l.get(), numbering, &err);
    err = ERR_OK;
    Ref<_W_DOP_PARSE> d = _W_DOP_PARSE::New(nullptr, props.get(), &err);
    if (!err) read(d.get(), settings, &err);
    // The failure is switched off first, as the checks below allocate too and should not fail on
    // their own account.
    testing::FailAllocationAfter(0);
    // What was read is consistent enough to use.
    if (_W_LIST_SHEET* list = doc->ListAt(0)) {
      auto* level = static_cast<_W_LIST_LEVEL_Ver7*>(list->LevelItem(0));
      if (level) level->NumberCharStyle(doc->BaseCStyle(), &err);
    }
    // The style may be absent if its own reading failed, but once it is filed it must have its
    // paragraph properties.
    if (const _7_W_STYLE* h = props->Style("H")) {
      EXPECT_NE(h->ParaStyle(), nullptr);
    }
  }
}

}  // namespace
}  // namespace zq::testing_support
