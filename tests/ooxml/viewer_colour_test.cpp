/*
 * Checks how colours are computed and looked up, from channel arithmetic to the colour tags of a
 * workbook. The first tests call the arithmetic directly, by function and by transform code;
 * 100000 stands for 100 % there and 60000 for one degree of hue. The others go through a viewer,
 * which answers a theme slot with a colour once a theme is set and with a token before that. A
 * token stands for a colour that is resolved later, and a lookup that finds nothing gives -1.
 */
#include <gtest/gtest.h>

#include "drawingml_fixture.h"
#include "ooxml/values/sheet_value.h"
#include "ooxml/viewer/colour_transforms.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/memory_readers.h"
#include "ooxml/xml/parser.h"

namespace zq {
namespace {

using testing::Rgb;
namespace cm = colour_math;

TEST(ColourTransforms, ChannelTintShadeAndGrey) {
  struct Case {
    const char* what;
    // Tints are cut, not rounded: half way from black to white is 127.5 and gives 127. Channels
    // are numbered from red at 0, so ChannelOffset with 1 changes green. TintColor takes a
    // fraction instead of the 100000 scale, positive towards white and negative towards black.
    int got, want;
  } cases[] = {
      {"tint 100000 leaves", cm::Tint(Rgb(10, 20, 30), 100000), Rgb(10, 20, 30)},
      {"shade 100000 leaves", cm::Shade(Rgb(10, 20, 30), 100000), Rgb(10, 20, 30)},
      {"tint of black", cm::Tint(0, 50000), Rgb(127, 127, 127)},
      {"grey of red", cm::Gray(Rgb(255, 0, 0)), Rgb(77, 77, 77)},
      {"complement", cm::Complement(Rgb(18, 52, 86)), Rgb(237, 203, 169)},
      {"inverse", cm::Inverse(Rgb(18, 52, 86)), Rgb(237, 203, 169)},
      {"hue offset 180", cm::HueOffset(Rgb(255, 0, 0), 10800000), Rgb(0, 255, 255)},
      {"lum mod 0", cm::LumModulation(Rgb(40, 80, 120), 0), 0},
      {"lum off 100000", cm::LumOffset(Rgb(40, 80, 120), 100000), Rgb(255, 255, 255)},
      {"tint colour black", cm::TintColor(0, 0.5), Rgb(127, 127, 127)},
      {"tint colour white", cm::TintColor(0xFFFFFF, -0.5), Rgb(127, 127, 127)},
      // File values are not trusted: products never wrap and channels clamp.
      {"huge red mod", cm::ChannelModulation(Rgb(200, 1, 2), 0, 2000000000), Rgb(255, 1, 2)},
      {"huge shade", cm::Shade(Rgb(200, 100, 50), 2147483647), Rgb(255, 255, 255)},
      {"negative offset", cm::ChannelOffset(Rgb(200, 1, 2), 1, -2147483647), Rgb(200, 0, 2)},
      {"grey lum above 1 stays white", cm::Lum(Rgb(128, 128, 128), 300000), Rgb(255, 255, 255)},
      {"colour lum far above 1", cm::Lum(Rgb(200, 10, 10), 2000000000), Rgb(255, 255, 255)},
      {"no bits above the colour", cm::Tint(static_cast<int>(0x04123456), 100000), 0x123456},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Each transform by its recorded code, on the channel and HSL arithmetic (single precision).
TEST(ColourTransforms, ChannelsHueSaturationAndLuminanceByCode) {
  struct Case {
    const char* what;
    // The blue offset adds 10 % of 255 to 30, and 55.5 is cut to 55; the red one takes 25.5 from
    // 10 and stops at 0. Halving the hue of green goes from 120 to 60 degrees, which is yellow. A
    // grey has hue 0, so giving it saturation turns it red.
    int code, colour, value, want;
  } cases[] = {
      {"red set", COLOR_TRANS_RED, Rgb(10, 20, 30), 50000, Rgb(127, 20, 30)},
      {"green mod", COLOR_TRANS_GREEN_MOD, Rgb(10, 200, 30), 50000, Rgb(10, 100, 30)},
      {"blue off", COLOR_TRANS_BLUE_OFF, Rgb(10, 20, 30), 10000, Rgb(10, 20, 55)},
      {"blue set", COLOR_TRANS_BLUE, Rgb(10, 20, 30), 100000, Rgb(10, 20, 255)},
      {"red off", COLOR_TRANS_RED_OFF, Rgb(10, 20, 30), -10000, Rgb(0, 20, 30)},
      {"hue 120", COLOR_TRANS_HUE, Rgb(255, 0, 0), 7200000, Rgb(0, 255, 0)},
      {"hue of grey stays", COLOR_TRANS_HUE, Rgb(90, 90, 90), 7200000, Rgb(90, 90, 90)},
      {"hue mod halves", COLOR_TRANS_HUE_MOD, Rgb(0, 255, 0), 50000, Rgb(255, 255, 0)},
      {"hue mod 150 %", COLOR_TRANS_HUE_MOD, Rgb(30, 160, 90), 150000, Rgb(29, 70, 160)},
      {"grey saturated turns red", COLOR_TRANS_SAT, Rgb(100, 100, 100), 50000, Rgb(150, 49, 49)},
      {"sat set", COLOR_TRANS_SAT, Rgb(30, 160, 90), 20000, Rgb(75, 114, 93)},
      {"sat mod stops at 1", COLOR_TRANS_SAT_MOD, Rgb(200, 100, 100), 300000, Rgb(255, 45, 45)},
      {"sat off below 0 is grey", COLOR_TRANS_SAT_OFF, Rgb(200, 100, 100), -200000, Rgb(150, 150, 150)},
      {"sat off", COLOR_TRANS_SAT_OFF, Rgb(200, 100, 100), 20000, Rgb(220, 79, 79)},
      {"lum set", COLOR_TRANS_LUM, Rgb(255, 0, 0), 25000, Rgb(127, 0, 0)},
      {"lum set higher", COLOR_TRANS_LUM, Rgb(30, 160, 90), 70000, Rgb(126, 230, 174)},
      {"unknown code leaves", 24, Rgb(1, 2, 3), 50000, Rgb(1, 2, 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(cm::Apply(c.code, c.colour, c.value), c.want) << c.what;
}

TEST(ViewerBase, ThemeColoursAndTokens) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(viewer->ThemeColor(4), 0x08000004);  // no theme: the token, resolved when drawing
  Ref<_Theme> theme = _Theme::New(nullptr, &err);
  Ref<_ColorScheme> scheme = _ColorScheme::New(nullptr, &err);
  scheme->SetSlot(SCHEME_ACCENT1, Rgb(79, 129, 189));
  scheme->SetSlot(SCHEME_DK1, 0);
  scheme->SetSlot(SCHEME_LT1, 0xFFFFFF);
  theme->SetColorScheme(scheme.get());
  viewer->Set_Theme(theme.get());
  EXPECT_EQ(viewer->ThemeColor(4), Rgb(79, 129, 189));
  EXPECT_EQ(viewer->ThemeColor(5), -1);  // accent2 never set
  // Comes back as a token, 0x08000000 + 501, although a theme is set.
  EXPECT_EQ(viewer->ThemeColor(501), 0x080001F5);
  // The two numberings start differently: a plain 0 is the light slot, while 0x18000000 is the
  // dark one and 0x18000001 the light one.
  EXPECT_EQ(scheme->Color(0), 0xFFFFFF);                              // lt1
  EXPECT_EQ(scheme->Color(0x18000000), 0);                            // dk1
  // The second argument picks a shade, 0 being the colour itself. Black and white have steps of
  // their own: shade 1 makes black a half grey, but makes accent1 80 % lighter.
  EXPECT_EQ(viewer->Theme_Color(0x18000000, 1), Rgb(127, 127, 127));  // black, lighter
  EXPECT_EQ(viewer->Theme_Color(0x18000001, 5), Rgb(127, 127, 127));  // white, darker
  EXPECT_EQ(viewer->Theme_Color(0x18000004, 0), Rgb(79, 129, 189));
  // A coloured slot: 80 % lighter (L' = 0.2 L + 0.8) and 50 % darker (L' = 0.5 L).
  EXPECT_EQ(viewer->Theme_Color(0x18000004, 1), Rgb(219, 229, 241));
  EXPECT_EQ(viewer->Theme_Color(0x18000004, 5), Rgb(36, 64, 97));
  // Theme_Color needs the 0x18000000 mark: the bare slot number that ThemeColor accepts is no
  // colour here.
  EXPECT_EQ(viewer->Theme_Color(4, 0), -1);
  // A slot the theme does not give is no colour in every shade, not a shade of white.
  for (int variant = 0; variant <= 5; ++variant) EXPECT_EQ(viewer->Theme_Color(0x18000005, variant), -1);
}

// A colour table that knows index 4 alone, so that two tables can give one slot different colours.
class SchemeTable final : public _7IndexColor {
 public:
  // Make is given err before the viewer and the accent, but err arrives here as the last argument.
  void Construct(_ColorSource* viewer, int accent, int* err) {
    _7IndexColor::Construct(viewer, err);
    accent_ = accent;
  }
  int IndexColor(int index) override { return index == 4 ? accent_ : -1; }

 private:
  int accent_ = -1;
};

TEST(ViewerBase, TransformedColoursResolveUnderEachTable) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  Ref<_7_Color> colour = _7_Color::New(nullptr, 4, &err);
  colour->AddTrans(COLOR_TRANS_LUM_MOD, 50000, &err);
  // The viewer hands out a token for the colour; the first is kTransColorToken itself and belongs
  // to id 0 in the TransColor calls below. The slot is looked up when a table is asked, so one
  // token gives half of white, 127 in each channel, under one table and (127, 0, 0) under the
  // other.
  const int token = viewer->Add_TransColor(colour.get(), &err);
  EXPECT_EQ(token, kTransColorToken);
  Ref<SchemeTable> white = Make<SchemeTable>(nullptr, &err, viewer.get(), 0xFFFFFF);
  Ref<SchemeTable> red = Make<SchemeTable>(nullptr, &err, viewer.get(), Rgb(255, 0, 0));
  EXPECT_EQ(white->Color(token, 0), Rgb(127, 127, 127));
  EXPECT_EQ(red->Color(token, 0), Rgb(127, 0, 0));
  EXPECT_EQ(viewer->TransColor(white.get(), 7, 99), 99);  // unknown id: the fallback
  // Without a table the base is -1: every channel 255, then transformed.
  EXPECT_EQ(viewer->TransColor(nullptr, 0, 0), Rgb(127, 127, 127));
}

// The colour of the first tag of `xml` as a workbook's fill (or font) colour.
int SheetColour(_7_VIEWER* viewer, const std::string& xml, bool font) {
  int err = 0;
  Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
  Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
      nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err);
  parser->Begin(reader.get(), &err);
  // One step after Begin reaches the first tag, which is then the current element.
  parser->Parsing(&err);
  EXPECT_EQ(err, 0);
  const _XML_Element_Tag* tag = AsTag(parser->CurElement());
  return font ? _XML_X_Value::XlsTextColor(viewer, tag) : _XML_X_Value::XlsColor(viewer, tag);
}

TEST(ViewerBase, SheetColoursAskTheThemeAndTint) {
  int err = 0;
  Ref<testing::TestViewer> bare = testing::TestViewer::New(&err);
  // Without a theme a slot stays a token, and a token is never tinted into a colour.
  EXPECT_EQ(SheetColour(bare.get(), R"(<color theme="4" tint="0.5"/>)", false), 0x08000004);
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  Ref<_Theme> theme = _Theme::New(nullptr, &err);
  Ref<_ColorScheme> scheme = _ColorScheme::New(nullptr, &err);
  scheme->SetSlot(SCHEME_ACCENT1, Rgb(79, 129, 189));
  scheme->SetSlot(SCHEME_DK1, 0);
  scheme->SetSlot(SCHEME_LT1, 0xFFFFFF);
  theme->SetColorScheme(scheme.get());
  viewer->Set_Theme(theme.get());
  const struct {
    const char* xml;
    bool font;
    // The auto attribute wins over rgb, and a tag without attributes is automatic too. The first
    // two digits of rgb do not reach the result: FF00FF00 is plain green. Index 64 becomes the
    // token 0x08000000 + 0x40. Theme 0 is the light slot and 1 the dark one.
    int want;
  } cases[] = {
      {R"(<fgColor indexed="64" tint="0.5"/>)", false, 0x08000040},  // palette: no tint
      {R"(<fgColor rgb="FF00FF00"/>)", false, Rgb(0, 255, 0)},
      {R"(<fgColor rgb="FF000000" tint="0.5"/>)", false, Rgb(127, 127, 127)},
      {R"(<fgColor auto="1" rgb="FF00FF00"/>)", false, kColorAuto},
      {R"(<fgColor/>)", false, kColorAuto},
      {R"(<color theme="4"/>)", false, Rgb(79, 129, 189)},
      {R"(<color theme="0" tint="-0.5"/>)", false, Rgb(127, 127, 127)},
      {R"(<color theme="1"/>)", false, 0},          // dk1
      {R"(<color theme="1"/>)", true, kColorAuto},  // a font's text colour
      {R"(<color theme="0"/>)", true, 0xFFFFFF},
      {R"(<color theme="99" tint="0.5"/>)", false, -1},  // no such slot, and nothing to tint
  };
  for (const auto& c : cases) EXPECT_EQ(SheetColour(viewer.get(), c.xml, c.font), c.want) << c.xml;
  // Having no tag at all is allowed and gives the same as a tag without attributes.
  EXPECT_EQ(_XML_X_Value::XlsColor(viewer.get(), nullptr), kColorAuto);
}

}  // namespace
}  // namespace zq
