/*
 * Checks how DrawingML colour elements and their transforms become a packed colour and an opacity,
 * read alone or inside solid and duotone fills. Each test writes a small XML fragment, has a
 * handler read it through the shared fixture and compares what the handler then holds. ReadColour
 * does this for single colours with a fresh handler each time, while the fill handlers are driven
 * directly. The kind of viewer decides whether a scheme colour becomes a real colour at once or a
 * token that waits for drawing.
 */
#include <gtest/gtest.h>

#include "drawing/style/fill_style.h"
#include "drawingml_fixture.h"
#include "ooxml/drawingml/colour.h"

namespace zq {
namespace {

using testing::Rgb;

// The status is kept beside the values because an unknown colour is no read error: it gives status
// 0 and colour -1.
struct Read {
  int status, colour, alpha;
};

Read ReadColour(_7_VIEWER* viewer, const std::string& inner) {
  int err = 0;
  Ref<_7_Color_Hcy> handler = _7_Color_Hcy::New(nullptr, viewer, &err);
  // Begin has to come before the read, since ReadWith passes the handler on as it is and does not
  // begin it.
  handler->Begin();
  const int status = testing::ReadWith("<a:solidFill>" + inner + "</a:solidFill>", handler.get());
  return {status, handler->Colour(), handler->Alpha()};
}

TEST(DrawingMLColour, ElementsAndTransforms) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  struct Case {
    const char* xml;
    // Opacity runs from 0 to 0x10000: alpha 50000 is half of 100000 and gives 32768, while
    // alphaMod 200000 and alphaOff -150000 stop at the two ends. Halves round differently by
    // element: an HSL lightness of 50 % gives 128, but an scrgbClr part or a lumMod of 50 % gives
    // 127.
    int colour, alpha;
  } cases[] = {
      {R"(<a:srgbClr val="FF0000"><a:alpha val="50000"/></a:srgbClr>)", Rgb(255, 0, 0), 32768},
      {R"(<a:srgbClr val="FF0000"><a:alphaMod val="200000"/></a:srgbClr>)", Rgb(255, 0, 0), 0x10000},
      {R"(<a:srgbClr val="FF0000"><a:alphaOff val="-150000"/></a:srgbClr>)", Rgb(255, 0, 0), 0},
      {R"(<a:hslClr hue="0" sat="100000" lum="50000"/>)", Rgb(255, 0, 0), 0x10000},
      {R"(<a:hslClr hue="0" sat="0" lum="50000"/>)", Rgb(128, 128, 128), 0x10000},
      {R"(<a:scrgbClr r="100000" g="50000" b="0"/>)", Rgb(255, 127, 0), 0x10000},
      {R"(<a:srgbClr/>)", -1, 0x10000},
      {R"(<a:sysClr val="windowText" lastClr="000000"/>)", 0, 0x10000},
      {R"(<a:prstClr val="red"/>)", Rgb(255, 0, 0), 0x10000},
      {R"(<a:prstClr val="nonsense"/>)", -1, 0x10000},
      // The text between elements of an indented part is no colour.
      {"\n  <a:srgbClr val=\"00FF00\">\n    <a:lumMod val=\"50000\"/>\n  </a:srgbClr>\n", Rgb(0, 127, 0),
       0x10000},
      // Mod 100000 and off 0 are no change; a transform without a value does nothing.
      {R"(<a:srgbClr val="102030"><a:lumMod val="100000"/><a:lumOff val="0"/><a:tint/></a:srgbClr>)",
       Rgb(16, 32, 48), 0x10000},
      {R"(<a:srgbClr val="FFFFFF"><a:gamma/><a:shade val="50000"/></a:srgbClr>)", Rgb(127, 127, 127),
       0x10000},
  };
  for (const Case& c : cases) {
    const Read got = ReadColour(viewer.get(), c.xml);
    EXPECT_EQ(got.status, 0) << c.xml;
    EXPECT_EQ(got.colour, c.colour) << c.xml;
    EXPECT_EQ(got.alpha, c.alpha) << c.xml;
  }
}

TEST(DrawingMLColour, SchemeColoursResolveWithATheme) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  Ref<_Theme> theme = _Theme::New(nullptr, &err);
  Ref<_ColorScheme> scheme = _ColorScheme::New(nullptr, &err);
  scheme->SetSlot(SCHEME_ACCENT2, Rgb(192, 80, 77));
  theme->SetColorScheme(scheme.get());
  viewer->Set_Theme(theme.get());
  const Read got =
      ReadColour(viewer.get(), R"(<a:schemeClr val="accent2"><a:lumMod val="75000"/></a:schemeClr>)");
  // The expected value comes from LumModulation itself, so this tests the lookup of accent2 and
  // that its transform is applied at once, not the arithmetic.
  EXPECT_EQ(got.colour, colour_math::LumModulation(Rgb(192, 80, 77), 75000));
  EXPECT_EQ(viewer->TransColorCount(), 0);
  EXPECT_EQ(ReadColour(viewer.get(), R"(<a:schemeClr val="bogus"/>)").colour, -1);
}

TEST(DrawingMLColour, PresentationSchemeColoursWaitForDrawing) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err, VIEWER_TYPE_PPTX);
  const Read plain = ReadColour(viewer.get(), R"(<a:schemeClr val="accent1"/>)");
  // The PPTX fixture joins kThemeColorToken with the slot number, so a plain scheme colour needs
  // no entry in the viewer's list of transformed colours.
  EXPECT_EQ(plain.colour, 0x08000004);
  const Read shaded = ReadColour(
      viewer.get(), R"(<a:schemeClr val="tx1"><a:lumMod val="50000"/><a:alpha val="0"/></a:schemeClr>)");
  EXPECT_EQ(shaded.colour, kTransColorToken);  // the first transformed colour
  EXPECT_EQ(shaded.alpha, 0);                  // opacity is never deferred
  EXPECT_EQ(viewer->TransColorCount(), 1);
}

TEST(DrawingMLColour, SolidFillAndDuotone) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  Ref<_7_SolidFill_Hcy> solid = _7_SolidFill_Hcy::New(nullptr, viewer.get(), &err);
  solid->Begin();
  ASSERT_EQ(testing::ReadWith(
                R"(<a:solidFill><a:srgbClr val="0000FF"><a:alpha val="25000"/></a:srgbClr></a:solidFill>)",
                solid.get()),
            0);
  ASSERT_TRUE(solid->Fill());
  EXPECT_EQ(solid->Fill()->colour, Rgb(0, 0, 255));
  EXPECT_EQ(solid->Fill()->opacity, 16384);
  EXPECT_TRUE(solid->Fill()->mask & FILL_MASK_COLOR);

  Ref<_7_Duotone_Hcy> duo = _7_Duotone_Hcy::New(nullptr, viewer.get(), &err);
  duo->Begin();
  ASSERT_EQ(
      testing::ReadWith(
          R"(<a:duotone><a:srgbClr val="FF0000"/><a:prstClr val="black"><a:alpha val="50000"/></a:prstClr><a:srgbClr val="00FF00"/></a:duotone>)",
          duo.get()),
      0);
  // A duotone has two slots; the third colour, green, finds both taken and is dropped.
  EXPECT_EQ(duo->colours[0], Rgb(255, 0, 0));
  EXPECT_EQ(duo->colours[1], 0);
  EXPECT_EQ(duo->alphas[1], 32768);
  // A colour that reads as none leaves its slot to the next one.
  duo->Begin();
  // Begin has emptied the slots again; otherwise the black of the first read would still hold slot
  // 1.
  ASSERT_EQ(testing::ReadWith(
                R"(<a:duotone><a:srgbClr/><a:srgbClr val="FF0000"/><a:srgbClr val="00FF00"/></a:duotone>)",
                duo.get()),
            0);
  EXPECT_EQ(duo->colours[0], Rgb(255, 0, 0));
  EXPECT_EQ(duo->colours[1], Rgb(0, 255, 0));
}

}  // namespace
}  // namespace zq
