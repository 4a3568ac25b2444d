/*
 * Checks how DrawingML run and paragraph properties turn into character and paragraph styles. Each
 * check builds an inherited style, passes it with a small XML fragment to Read, and compares
 * fields of the resulting style with expected values in the style's own units. One handler serves
 * several fragments within a test, so its Begin has to clear what the previous fragment left. The
 * inherited style is reused as well, so reading must not write into it.
 */
#include "docx/props/dml_props.h"

#include "props_fixture.h"

namespace zq::testing_support {
namespace {

class DrawingTextPropsTest : public PropsTest {
 protected:
  /// Feeds `xml` to a handler begun on its first tag.
  template <class Handler, class Props>
  Ref<Props> Read(Handler* handler, const std::string& xml, const Props* inherited) {
    // The handler takes its attributes from the opening tag, which the feed enters.
    Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err_);
    Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
        nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err_);
    parser->Begin(reader.get(), &err_);
    parser->Parsing(&err_);
    // The character handler's Begin also takes a colour, given here as not set; the branch is
    // chosen at compile time because the two signatures differ.
    if constexpr (std::is_same_v<Props, _W_CHAR_STYLE>)
      handler->Begin(inherited, AsTag(parser->CurElement()), kWordColorNotSet, &err_);
    else
      handler->Begin(inherited, AsTag(parser->CurElement()), &err_);
    // These stay EXPECT because ASSERT macros need a function returning void, and this one returns
    // the style.
    EXPECT_EQ(err_, ERR_OK);
    // The handler gets the whole fragment from its start in this second pass; the parser above
    // only supplied the opening tag for Begin.
    EXPECT_EQ(Feed(handler, xml), ERR_OK) << xml;
    return Ref<Props>(handler->Result());
  }
};

TEST_F(DrawingTextPropsTest, RunAttributesAndFill) {
  Ref<_W_TextPrty_Hcy> rpr = _W_TextPrty_Hcy::New(nullptr, props_.get(), &err_);
  Ref<_W_CHAR_STYLE> base = _W_CHAR_STYLE::New(nullptr, &err_);
  base->hps = 22;
  Ref<_W_CHAR_STYLE> r = Read(rpr.get(),
                              "<a:rPr b=\"1\" sz=\"1000\" baseline=\"-25000\" cap=\"small\" spc=\"-100\" "
                              "strike=\"dblStrike\" u=\"sng\"><a:ln/><a:solidFill><a:srgbClr val=\"FF0000\"/>"
                              "</a:solidFill><a:latin typeface=\"Arial\"/></a:rPr>",
                              base.get());
  EXPECT_EQ(r->fBold, 1);
  // Size comes in hundredths of a point and is kept in half-points: 1000 is 10 pt, so 20.
  EXPECT_EQ(r->hps, 20);
  EXPECT_EQ(r->iss, 2);
  EXPECT_EQ(r->fSmallCaps, 1);
  // Spacing goes from hundredths of a point to twentieths: -100 is -1 pt, so -20.
  EXPECT_EQ(r->dxaSpace, -20);
  EXPECT_EQ(r->fDStrike, 1);
  EXPECT_EQ(r->kul, 1);
  // Red sits in the low byte, so the hex text FF0000 reads back as 0x0000FF.
  EXPECT_EQ(r->cv, 0x0000FF);
  EXPECT_EQ(r->AsciiFontName(), nullptr);

  // A zero size counts as unstated, so the inherited 22 stays.
  Ref<_W_CHAR_STYLE> kept = Read(rpr.get(), "<a:defRPr sz=\"0\"/>", base.get());
  EXPECT_EQ(kept->hps, 22);

  base->cv = 0x00FF00;
  EXPECT_EQ(Read(rpr.get(), "<a:rPr><a:noFill/></a:rPr>", base.get())->cv, -1) << "no fill, no colour";
}

TEST_F(DrawingTextPropsTest, CapsAndStrikePickOneFormEach) {
  Ref<_W_TextPrty_Hcy> rpr = _W_TextPrty_Hcy::New(nullptr, props_.get(), &err_);
  Ref<_W_CHAR_STYLE> base = _W_CHAR_STYLE::New(nullptr, &err_);
  base->fSmallCaps = 1;
  base->fStrike = 1;
  struct Case {
    const char* xml;
    int caps, small_caps, strike, double_strike;
  };
  const Case cases[] = {
      // The author's choice of all capitals or a double line replaces the inherited other form.
      {"<a:rPr cap=\"all\" strike=\"dblStrike\"/>", 1, 0, 0, 1},
      {"<a:rPr cap=\"none\" strike=\"noStrike\"/>", 0, 0, 0, 0},
      {"<a:rPr cap=\"bogus\" strike=\"bogus\"/>", 0, 1, 1, 0},
      {"<a:rPr/>", 0, 1, 1, 0},
  };
  // An unknown value acts like a missing attribute and keeps the inherited forms, while "none" and
  // "noStrike" clear them.
  for (const Case& c : cases) {
    Ref<_W_CHAR_STYLE> r = Read(rpr.get(), c.xml, base.get());
    EXPECT_EQ(r->fCaps, c.caps) << c.xml;
    EXPECT_EQ(r->fSmallCaps, c.small_caps) << c.xml;
    EXPECT_EQ(r->fStrike, c.strike) << c.xml;
    EXPECT_EQ(r->fDStrike, c.double_strike) << c.xml;
  }
}

TEST_F(DrawingTextPropsTest, ParagraphSpacingAndTabs) {
  Ref<_W_ParaPrty_Hcy> ppr = _W_ParaPrty_Hcy::New(nullptr, props_.get(), &err_);
  Ref<_W_PARA_STYLE> base = _W_PARA_STYLE::New(nullptr, &err_);
  base->jc = 1;
  base->AddTab(100, 0, &err_);
  struct Case {
    const char* xml;
    int line;
    bool multiple;
    int before;
  };
  // A percentage scales the 240 of a single line: 150000 is 150%, giving 360, and 50000 before the
  // paragraph gives 120. Points become twentieths, so 1200 is 12 pt, also 240; only the multiple
  // flag tells that from single spacing. A negative space before ends as 0.
  const Case cases[] = {
      {"<a:pPr><a:lnSpc><a:spcPct val=\"150000\"/></a:lnSpc></a:pPr>", 360, true, 0},
      {"<a:pPr><a:lnSpc><a:spcPts val=\"1200\"/></a:lnSpc></a:pPr>", 240, false, 0},
      {"<a:pPr><a:lnSpc/><a:spcBef><a:spcPct val=\"50000\"/></a:spcBef></a:pPr>", 240, true, 120},
      {"<a:pPr><a:spcBef><a:spcPts val=\"-600\"/></a:spcBef></a:pPr>", 240, true, 0},
  };
  for (const Case& c : cases) {
    Ref<_W_PARA_STYLE> p = Read(ppr.get(), c.xml, base.get());
    EXPECT_EQ(p->dyaLine, c.line) << c.xml;
    EXPECT_EQ(p->Has(kPapMultLinespace), c.multiple) << c.xml;
    EXPECT_EQ(p->dyaBefore, c.before) << c.xml;
    EXPECT_EQ(p->jc, 1) << "no alignment keeps the inherited one";
  }
  Ref<_W_PARA_STYLE> p =
      Read(ppr.get(),
           "<a:pPr algn=\"r\" marL=\"457200\" indent=\"-228600\" lvl=\"2\"><a:tabLst>"
           "<a:tab pos=\"914400\"/><a:tab pos=\"1828800\" algn=\"ctr\"/></a:tabLst></a:pPr>",
           base.get());
  EXPECT_EQ(p->jc, 2);
  // Lengths are in EMU, 635 to a twentieth of a point: 457200 / 635 = 720, and the negative indent
  // keeps its sign as -360.
  EXPECT_EQ(p->dxaLeft, 720);
  EXPECT_EQ(p->dxaLeft1, -360);
  EXPECT_EQ(p->ilvl, 2);
  // Merging with the inherited stop at 100 would give three.
  ASSERT_EQ(p->TabCount(), 2) << "the list replaces the inherited stops";
  EXPECT_EQ(p->TabPosAt(0), 1440);
  EXPECT_EQ(p->TabTypeAt(0), 0);
  EXPECT_EQ(p->TabTypeAt(1), 1);
  // An empty list still says the paragraph has no stops of its own; Word drops the inherited ones.
  EXPECT_EQ(Read(ppr.get(), "<a:pPr><a:tabLst/></a:pPr>", base.get())->TabCount(), 0);
}

}  // namespace
}  // namespace zq::testing_support
