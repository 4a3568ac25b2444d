/*
 * Feeds small w:rPr elements to the run property handler and checks the character style that comes
 * out: the field values, and the grfSet mask that records which properties were stated. Read()
 * makes a new handler for each snippet, begins it over an optional inherited style, and returns
 * the result. Named styles, borders and shadings live in the fixture's props_ and doc_ instead, so
 * what one read adds there can be used by a later read of the same test. A run holds borders and
 * shading as indexes, which the tests resolve through doc_.
 */
#include "docx/props/run_props.h"

#include "props_fixture.h"

namespace zq::testing_support {
namespace {

class RunPropsTest : public PropsTest {
 protected:
  /// The properties of `<w:rPr>body</w:rPr>` over `inherited`.
  Ref<_W_CHAR_STYLE> Read(const std::string& body, _W_CHAR_STYLE* inherited = nullptr) {
    Ref<_7_W_Char_P_Hcy> rpr = _7_W_Char_P_Hcy::New(nullptr, props_.get(), &err_);
    // Begin must come before Feed, which only enters the handler. With null for inherited, the
    // result starts from the defaults; otherwise values that the element does not state come from
    // the inherited style.
    rpr->Begin(inherited, &err_);
    EXPECT_EQ(Feed(rpr.get(), "<w:rPr>" + body + "</w:rPr>"), ERR_OK);
    // The handler's own Ref ends with this function, so the result leaves in a Ref of its own.
    return Ref<_W_CHAR_STYLE>(rpr->Result());
  }
};

// Each row reads one element over no inherited style, so what the result holds beyond the defaults
// comes from that element.
TEST_F(RunPropsTest, ElementsSetTheirFieldsAndMaskBits) {
  struct Case {
    const char* xml;
    // A lambda reads the field because the fields differ in type and some rows combine two of
    // them. The braces in int{...} refuse a narrowing conversion at compile time.
    int (*field)(const _W_CHAR_STYLE&);
    int expected;
    // The whole expected mask. An element that switches something off still sets its bit, which
    // tells "stated as off" from "not stated".
    uint32_t bit;
  };
  // Colours are written as RRGGBB but kept with red in the low byte, so FF0000 becomes 0x0000FF.
  // Combined rows pack two fields into one number: the double underline gives kul 3, and its
  // colour 0x00FF00 shifted right by 8 gives 0xFF, together 3255. Sizes are in half-points: a
  // missing value reads as 20, and 99999 is held to 3276.
  const Case cases[] = {
      {"<w:b/>", [](const _W_CHAR_STYLE& c) { return int{c.fBold}; }, 1, kSetBold},
      {"<w:b w:val=\"0\"/>", [](const _W_CHAR_STYLE& c) { return int{c.fBold}; }, 0, kSetBold},
      {"<w:i w:val=\"true\"/>", [](const _W_CHAR_STYLE& c) { return int{c.fItalic}; }, 1, kSetItalic},
      {"<w:vanish/>", [](const _W_CHAR_STYLE& c) { return int{c.fVanish}; }, 1, kSetVanish},
      {"<w:sz w:val=\"28\"/>", [](const _W_CHAR_STYLE& c) { return int{c.hps}; }, 28, kSetHps},
      {"<w:sz/>", [](const _W_CHAR_STYLE& c) { return int{c.hps}; }, 20, kSetHps},
      {"<w:sz w:val=\"99999\"/>", [](const _W_CHAR_STYLE& c) { return int{c.hps}; }, 3276, kSetHps},
      {"<w:color w:val=\"FF0000\"/>", [](const _W_CHAR_STYLE& c) { return int{c.cv}; }, 0x0000FF, kSetCv},
      {"<w:color w:val=\"auto\"/>", [](const _W_CHAR_STYLE& c) { return int{c.cv}; }, kWordColorNotSet,
       kSetCv},
      {"<w:u w:val=\"double\" w:color=\"00FF00\"/>",
       [](const _W_CHAR_STYLE& c) { return c.kul * 1000 + (c.cvUl >> 8); }, 3 * 1000 + 0xFF, kSetUnderline},
      {"<w:u w:val=\"bogus\"/>", [](const _W_CHAR_STYLE& c) { return int{c.kul}; }, 0, kSetUnderline},
      // Highlights are kept in the palette of Word's binary format: red is 6 there.
      {"<w:highlight w:val=\"red\"/>",
       [](const _W_CHAR_STYLE& c) { return c.fHighlight * 100 + c.icoHighlight; }, 106, kSetHighlight},
      {"<w:highlight w:val=\"none\"/>", [](const _W_CHAR_STYLE& c) { return int{c.fHighlight}; }, 0,
       kSetHighlight},
      {"<w:vertAlign w:val=\"superscript\"/>", [](const _W_CHAR_STYLE& c) { return int{c.iss}; }, 1, kSetIss},
      {"<w:spacing w:val=\"-40\"/>", [](const _W_CHAR_STYLE& c) { return int{c.dxaSpace}; }, -40, kSetSpace},
      {"<w:position w:val=\"6\"/>", [](const _W_CHAR_STYLE& c) { return int{c.hpsPos}; }, 6, kSetPos},
      {"<w:w w:val=\"150\"/>", [](const _W_CHAR_STYLE& c) { return int{c.wCharScale}; }, 150, kSetCharScale},
      // A scale stays within what the authoring program offers: a negative one would run the pen
      // backwards, a huge one make one letter wider than any page.
      {"<w:w w:val=\"5000\"/>", [](const _W_CHAR_STYLE& c) { return int{c.wCharScale}; }, 600, kSetCharScale},
      {"<w:w w:val=\"-50\"/>", [](const _W_CHAR_STYLE& c) { return int{c.wCharScale}; }, 0, kSetCharScale},
      {"<w:em w:val=\"comma\"/>", [](const _W_CHAR_STYLE& c) { return int{c.kcd}; }, 3, kSetKcd},
      {"<w:eastAsianLayout w:combine=\"1\" w:combineBrackets=\"round\"/>",
       [](const _W_CHAR_STYLE& c) { return int{c.ufel}; }, 0x102, kSetUfel},
      {"<w:del w:id=\"4\" w:author=\"A\"/>", [](const _W_CHAR_STYLE& c) { return int{c.fRMarkDel}; }, 1,
       kSetRMarkDel},
      {"<w:del/>", [](const _W_CHAR_STYLE& c) { return int{c.fRMarkDel}; }, 0, kSetRMarkDel},
      // Switches are read as booleans: combine off leaves the vertical layout to decide.
      {"<w:eastAsianLayout w:combine=\"0\" w:vert=\"1\"/>",
       [](const _W_CHAR_STYLE& c) { return int{c.ufel}; }, 1, kSetUfel},
  };
  for (const Case& c : cases) {
    Ref<_W_CHAR_STYLE> props = Read(c.xml);
    ASSERT_TRUE(props) << c.xml;
    EXPECT_EQ(c.field(*props), c.expected) << c.xml;
    // Compared as a whole rather than tested for one bit, so an element that also marks a property
    // it does not state fails here.
    EXPECT_EQ(props->grfSet, c.bit) << c.xml;
  }
}

TEST_F(RunPropsTest, ComplexScriptFormsLeaveBoldItalicAndSizeAlone) {
  Ref<_W_CHAR_STYLE> bold = _W_CHAR_STYLE::New(nullptr, &err_);
  bold->fBold = 1;
  bold->hps = 32;
  // A w:b over an inherited bold keeps bold on; it does not toggle it. The szCs of 12 must not
  // replace the inherited 32.
  Ref<_W_CHAR_STYLE> props = Read("<w:b/><w:bCs/><w:iCs/><w:szCs w:val=\"12\"/>", bold.get());
  EXPECT_EQ(props->fBold, 1);
  EXPECT_EQ(props->fItalic, 0);
  EXPECT_EQ(props->hps, 32);
  // Read without the bold base, because above bold was already on and could not show whether bCs
  // sets it.
  EXPECT_EQ(Read("<w:bCs/>")->fBold, 0);
}

TEST_F(RunPropsTest, CharacterStyleBringsOnlyWhatItStates) {
  // A character style stating bold, over defaults that state a size: its mask holds bold only.
  Ref<_W_CHAR_STYLE> style_props = Read("<w:b/><w:color w:val=\"0000FF\"/>");
  Ref<_7_W_STYLE> style = _7_W_STYLE::New(nullptr, k7StyleChar, "Strong", &err_);
  style->SetCharStyle(style_props);
  // The style has to be registered before a run names it: a name with no style behind it only
  // names the run, as the end of this test shows.
  props_->AddStyle(style, &err_);

  Ref<_W_CHAR_STYLE> heading = _W_CHAR_STYLE::New(nullptr, &err_);
  heading->hps = 40;
  // The children apply in order: green first, then the style's blue over it, then italic beside
  // the style's bold. The style states no size, so the 40 from heading remains.
  Ref<_W_CHAR_STYLE> run =
      Read("<w:color w:val=\"00FF00\"/><w:rStyle w:val=\"Strong\"/><w:i/>", heading.get());
  EXPECT_EQ(run->hps, 40);
  EXPECT_EQ(run->fBold, 1);
  EXPECT_EQ(run->fItalic, 1);
  EXPECT_EQ(run->cv, 0xFF0000) << "the style's colour wins over the one before it";
  EXPECT_EQ(Utf8(run->Style()), "Strong");

  // A style that does not exist only names the run.
  Ref<_W_CHAR_STYLE> plain = Read("<w:rStyle w:val=\"Missing\"/>", heading.get());
  EXPECT_EQ(Utf8(plain->Style()), "Missing");
  EXPECT_EQ(plain->hps, 40);
}

TEST_F(RunPropsTest, FontsBordersAndShadingGoToTheDocument) {
  Ref<_W_CHAR_STYLE> base = _W_CHAR_STYLE::New(nullptr, &err_);
  int e = ERR_OK;
  // Gives the run an inherited East Asian name, so that the theme attribute below has something to
  // leave in place. The 9 is the length of the text.
  base->SetEastAsiaFontName(
      _STRING::New(nullptr, reinterpret_cast<const uint8_t*>("MS Mincho"), 0, 9, 1, &e));
  Ref<_W_CHAR_STYLE> run = Read(
      "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsiaTheme=\"minorEastAsia\"/>"
      "<w:bdr w:val=\"single\" w:sz=\"8\" w:space=\"2\" w:color=\"auto\"/>"
      "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFF00\"/>",
      base.get());
  EXPECT_EQ(Utf8(run->AsciiFontName()), "Arial");
  EXPECT_EQ(Utf8(run->HAnsiFontName()), "Arial");
  EXPECT_EQ(Utf8(run->EastAsiaFontName()), "MS Mincho") << "a theme font without a theme keeps the name";
  // run->brc is an index into the document's borders, not a border; the lookup can give null, so
  // that is checked before the fields are read.
  const _W_BRC* brc = doc_->BrcAt(run->brc);
  ASSERT_NE(brc, nullptr);
  EXPECT_EQ(brc->brcType, 1);
  EXPECT_EQ(brc->dptLineWidth, 8);
  EXPECT_EQ(brc->dptSpace, 2);
  EXPECT_EQ(brc->cv, kWordColorNotSet);
  const _W_SHD* shd = doc_->ShdAt(run->shd);
  ASSERT_NE(shd, nullptr);
  EXPECT_EQ(shd->cvBack, 0x00FFFF);
  // Three elements give exactly three bits, although the fonts element fills more than one name.
  EXPECT_EQ(run->grfSet, uint32_t{kSetFontNames | kSetBrc | kSetShd});

  // Widths are a byte: 300 eighths keep 44.
  for (const auto& [sz, width] : {std::pair{"255", 255}, std::pair{"256", 0}, std::pair{"300", 44}}) {
    Ref<_W_CHAR_STYLE> wide = Read(std::string("<w:bdr w:val=\"single\" w:sz=\"") + sz + "\"/>");
    EXPECT_EQ(doc_->BrcAt(wide->brc)->dptLineWidth, width) << sz;
  }
  // The spacing is whole points up to 31, the most the authoring program lets a border stand off;
  // beyond that it stays at 31 rather than wrapping round to a small number.
  for (const auto& [space, points] : {std::pair{"31", 31}, std::pair{"40", 31}, std::pair{"300", 31}}) {
    Ref<_W_CHAR_STYLE> spaced = Read(std::string("<w:bdr w:val=\"single\" w:space=\"") + space + "\"/>");
    EXPECT_EQ(doc_->BrcAt(spaced->brc)->dptSpace, points) << space;
  }

  // "none" is a border that draws nothing.
  Ref<_W_CHAR_STYLE> none = Read("<w:bdr w:val=\"none\" w:sz=\"12\"/>");
  // The element states a width of 12, so LineWidth() is asked instead of the stored field: what
  // counts is the width that is drawn.
  EXPECT_EQ(doc_->BrcAt(none->brc)->LineWidth(), 0);
}

}  // namespace
}  // namespace zq::testing_support
