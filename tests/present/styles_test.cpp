#include "present/text/styles.h"

#include "drawing/style/fill_style.h"
#include "drawing/style/text_style.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/font/font_style.h"
#include "graphics/font/freetype_lib.h"
#include "present/text/text_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zq {
namespace {

// Little-endian record bytes built field by field.
struct Bytes {
  std::vector<uint8_t> data;
  Bytes& u16(int v) {
    data.push_back(static_cast<uint8_t>(v));
    data.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Bytes& u32(uint32_t v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16)); }
  Bytes& add(const Bytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
  }
  ByteCursor cursor() const { return ByteCursor(data.data(), data.size()); }
};

TEST(PresentCharStyle, RecordFieldsAndColours) {
  int err = 0;
  auto style = _PPT_CHAR_STYLE::New(nullptr, &err);
  // Mask bit 0x1 with the value's italic bit: both bold and italic are taken whole.
  Bytes rec;
  rec.u32(0x1 | 0x10000 | 0x20000 | 0x40000 | 0x80000).u16(0x3).u16(7).u16(24).u32(0xFE000000u).u16(30);
  ByteCursor in = rec.cursor();
  style->Parse(in, &err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(style->style_bits, PPT_BOLD | PPT_ITALIC);
  EXPECT_EQ(style->font, 7);
  EXPECT_EQ(style->size, 2400);
  // Plain black stays a colour, not a scheme entry.
  EXPECT_FALSE(ppt_colour::IsScheme(style->colour));
  EXPECT_EQ(style->colour & 0xFFFFFF, 0u);
  EXPECT_EQ(style->FontSize_UseIss(), 130);
  style->position = 0;
  EXPECT_EQ(style->FontSize_UseIss(), 200);
  EXPECT_EQ(style->presence, PPT_CF_STYLE | PPT_CF_FONT | PPT_CF_SIZE | PPT_CF_COLOUR | PPT_CF_POSITION);

  // Scheme index 3 whatever the low bytes hold; 0xFF names nothing and is not present.
  auto other = _PPT_CHAR_STYLE::New(nullptr, &err);
  Bytes scheme;
  scheme.u32(0x40000).u32(0x03123456u);
  ByteCursor sin = scheme.cursor();
  other->Parse(sin, &err);
  EXPECT_EQ(other->colour, ppt_colour::Scheme(3));
  auto unset = _PPT_CHAR_STYLE::New(nullptr, &err);
  Bytes none;
  none.u32(0x40000).u32(0xFF000000u);
  ByteCursor nin = none.cursor();
  unset->Parse(nin, &err);
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(unset->Has(PPT_CF_COLOUR));
}

// The style's size: its own in document units, shrunk with its text box's font scale; raised text
// keeps its full size (the font engine shrinks it); a size the caller gives is taken as it is.
TEST(PresentCharStyle, FontStyleSizeFollowsTheBoxScale) {
  struct Case {
    int size, position, scale, given, drawn;
  } cases[] = {
      {2400, 0, -1, -1, 200},
      {2400, 0, 50000, -1, 100},
      {2400, 0, 62500, -1, 125},
      {2400, 30, -1, -1, 200},
      {2400, -25, 50000, -1, 100},
      {2400, 0, 50000, 77, 77},
      {2400, 0, 0x7FFFFFFF, -1, 400000 / 12},  // a scale from a damaged file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    int err = 0;
    Ref<_PPT_CHAR_STYLE> style = _PPT_CHAR_STYLE::New(nullptr, &err);
    style->size = c.size;
    style->position = c.position;
    Ref<_MS_TEXT_STYLE> box = _MS_TEXT_STYLE::New(nullptr, nullptr, &err);
    box->font_scale = c.scale;
    Owned<_FontStyle> font = _FontStyle::New(nullptr, &err);
    style->ToFontStyle(nullptr, nullptr, font.get(), box.get(), 1, &err, c.given);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(font->size, c.drawn);
  }
}

// Raised and lowered text is drawn at 65 % of its size, once: an "M" of 24-point superscript is as
// wide as 65 % of an upright one, whatever the style hands the font engine.
TEST(PresentCharStyle, ScriptsAreDrawnAtTwoThirdsOfTheirSizeOnce) {
  const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (access(sans, R_OK) != 0) GTEST_SKIP() << "packaged font missing: " << sans;
  int err = 0;
  Owned<_FreetypeLib> engine = _FreetypeLib::NewFontLib(nullptr, &err);
  engine->SetFontPath(sans, &err);
  ASSERT_EQ(err, 0);
  float widths[3] = {};
  const int positions[3] = {0, 30, -25};
  for (int i = 0; i < 3; ++i) {
    Ref<_PPT_CHAR_STYLE> style = _PPT_CHAR_STYLE::New(nullptr, &err);
    style->size = 2400;
    style->position = positions[i];
    Owned<_FontStyle> font = _FontStyle::New(nullptr, &err);
    style->ToFontStyle(nullptr, nullptr, font.get(), nullptr, 1, &err, -1);
    engine->SetFontStyle(font.get(), &err, nullptr, nullptr);
    ASSERT_EQ(err, 0);
    widths[i] = engine->CharWidth(u'M');
  }
  ASSERT_GT(widths[0], 100.f);
  EXPECT_NEAR(widths[1], widths[0] * 0.65f, 1.f);
  EXPECT_NEAR(widths[2], widths[0] * 0.65f, 1.f);
}

// A viewer of presentation text whose document lists fonts 1 to 4.
class FacesViewer final : public _MS_VIEWER, public PptTextHost {
 public:
  void Construct(int* err) {
    MSConstruct(err);
    for (int id = 0; id < 4 && !*err; ++id) {
      const std::u16string name = u"Face " + std::u16string(1, static_cast<char16_t>(u'1' + id));
      faces[id] = _STRING::New(nullptr, reinterpret_cast<const uint16_t*>(name.data()),
                               static_cast<int>(name.size()), err);
    }
  }
  void destruct() override {
    for (Ref<_STRING>& face : faces) face.reset();
    _MS_VIEWER::destruct();
  }
  PptTextHost* PresentationText() override { return this; }
  _MS_VIEWER* Viewer() override { return this; }
  const _STRING* FontName(int id) override { return id >= 1 && id <= 4 ? faces[id - 1].get() : nullptr; }
  Ref<_STRING> faces[4];
};

std::u16string FaceOf(const _FontStyle& font) {
  std::u16string out;
  for (uint16_t unit : font.Name()) out += static_cast<char16_t>(unit);
  return out;
}

// The face is the first of the run's fonts the document lists, in the order its text asks for;
// a run naming none of them is drawn in the fallback face; outside presentations nothing is named.
TEST(PresentCharStyle, FaceByFontIdWithFallback) {
  int err = 0;
  Ref<FacesViewer> viewer = Make<FacesViewer>(nullptr, &err);
  ASSERT_EQ(err, 0);
  struct Case {
    int font, ea, ansi, symbol;
    bool symbol_first;
    char latin;
    const char16_t* face;
  } cases[] = {
      {1, 2, 3, 4, false, 1, u"Face 1"},          {1, 2, 3, 4, false, 0, u"Face 2"},
      {9, 2, 3, 4, false, 1, u"Face 2"},          {-1, -1, 3, 4, false, 0, u"Face 3"},
      {1, 2, 3, 4, true, 1, u"Face 4"},           {1, 2, 9, -1, true, 1, u"Face 1"},
      {9, 9, 9, 9, false, 1, u"Times New Roman"},
  };
  for (const Case& c : cases) {
    Ref<_PPT_CHAR_STYLE> style = _PPT_CHAR_STYLE::New(nullptr, &err);
    style->font = c.font, style->ea_font = c.ea, style->ansi_font = c.ansi, style->symbol_font = c.symbol;
    style->symbol_first = c.symbol_first ? 1 : 0;
    Owned<_FontStyle> font = _FontStyle::New(nullptr, &err);
    style->ToFontStyle(viewer.get(), nullptr, font.get(), nullptr, c.latin, &err, -1);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(FaceOf(*font) == c.face) << c.font << " " << c.ea << " " << c.ansi << " " << c.symbol;
  }
  Ref<_PPT_CHAR_STYLE> style = _PPT_CHAR_STYLE::New(nullptr, &err);
  Owned<_FontStyle> font = _FontStyle::New(nullptr, &err);
  style->ToFontStyle(nullptr, nullptr, font.get(), nullptr, 1, &err, -1);
  EXPECT_FALSE(font->HasName()) << "no viewer of presentation text: no face named";
}

// The capitalisation kind reaches the font: small capitals are the engine's to draw.
TEST(PresentCharStyle, CapitalsReachTheFont) {
  const struct {
    uint8_t caps;
    unsigned char capitals;
  } cases[] = {{0, FONT_NO_CAPS}, {1, FONT_SMALL_CAPS}, {2, FONT_ALL_CAPS}, {7, FONT_NO_CAPS}};
  for (const auto& c : cases) {
    int err = 0;
    Ref<_PPT_CHAR_STYLE> style = _PPT_CHAR_STYLE::New(nullptr, &err);
    style->caps = c.caps;
    Owned<_FontStyle> font = _FontStyle::New(nullptr, &err);
    style->ToFontStyle(nullptr, nullptr, font.get(), nullptr, 1, &err, -1);
    EXPECT_EQ(font->capitals, c.capitals) << int{c.caps};
  }
}

// All capitals draws small Latin letters as capitals and leaves everything else.
TEST(PresentCharStyle, AllCapitalsChangesSmallLatinLettersOnly) {
  const uint16_t cases[][3] = {
      // character, all capitals, small capitals
      {'a', 'A', 'a'},    {'z', 'Z', 'z'},    {'A', 'A', 'A'},          {'1', '1', '1'},
      {0xE9, 0xC9, 0xE9}, {0xF7, 0xF7, 0xF7}, {0x4E00, 0x4E00, 0x4E00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PptCapsChar(c[0], 2), c[1]) << c[0];
    EXPECT_EQ(PptCapsChar(c[0], 1), c[2]) << c[0];
    EXPECT_EQ(PptCapsChar(c[0], 0), c[0]) << c[0];
  }
}

TEST(PresentColour, DeviceForm) {
  EXPECT_EQ(ppt_colour::ToDevice(ppt_colour::Scheme(3)), 0x08000003);
  EXPECT_EQ(ppt_colour::ToDevice(ppt_colour::Rgb(0)), 0);  // black is a colour
  EXPECT_EQ(ppt_colour::ToDevice(ppt_colour::Rgb(0x123456)), 0x123456);
  EXPECT_EQ(ppt_colour::ToDevice(ppt_colour::kUnset), -1);
  int err = 0;
  EXPECT_EQ(_PPT_CHAR_STYLE::New(nullptr, &err)->Color(nullptr), -1);
}

TEST(PresentCharStyle, TruncatedRecordKeepsWhatWasRead) {
  int err = 0;
  auto style = _PPT_CHAR_STYLE::New(nullptr, &err);
  Bytes rec;
  rec.u32(0x10000 | 0x20000).u16(4);  // the size is missing
  ByteCursor in = rec.cursor();
  style->Parse(in, &err);
  EXPECT_EQ(err, ERR_CORRUPT);
  EXPECT_EQ(style->font, 4);
  EXPECT_EQ(style->size, 1000);
  EXPECT_TRUE(in.AtEnd());
}

TEST(PresentCharStyle, MergeTakesOnlyPresentFieldsAndSingleBits) {
  int err = 0;
  auto base = _PPT_CHAR_STYLE::New(nullptr, &err);
  base->style_bits = PPT_BOLD | PPT_UNDERLINE;
  base->size = 1800;
  base->font = 2;
  auto over = _PPT_CHAR_STYLE::New(nullptr, &err);
  over->style_bits = PPT_ITALIC;  // bold is clear here but only italic is present
  over->presence = PPT_CF_ITALIC | PPT_CF_SIZE;
  over->size = 3200;
  over->font = 9;
  Ref<_PPT_CHAR_STYLE> merged = base->Merge_Create(over.get(), &err);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->style_bits, PPT_BOLD | PPT_UNDERLINE | PPT_ITALIC);
  EXPECT_EQ(merged->size, 3200);
  EXPECT_EQ(merged->font, 2);
  EXPECT_EQ(base->size, 1800);  // the original is untouched

  merged->CopyFrom(base.get(), 2);
  EXPECT_EQ(merged->size, 450);
  merged->Close();
  EXPECT_EQ(merged->presence, 0u);
  EXPECT_EQ(merged->size, 1000);

  auto open_xml = _PPT_CHAR_STYLE_7::New(nullptr, &err);
  EXPECT_EQ(open_xml->colour, ppt_colour::kUnset);
  Ref<_CHAR_STYLE> clone = open_xml->Clone(&err);
  EXPECT_EQ(static_cast<_PPT_CHAR_STYLE*>(clone.get())->colour, ppt_colour::kUnset);
}

// A device that keeps the draw hint it is given.
class HintDC final : public _DC {
 public:
  void SetDrawXYHint(int x0, int y0, int x1, int y1, int x2, int y2) override {
    hint = {x0, y0, x1, y1, x2, y2};
  }
  std::array<int, 6> hint{};
};

// Embossed .ppt text is drawn white with the emboss effect; Open XML text marked so (an inner
// shadow) keeps its own colour, as the slide shows it.
TEST(PresentCharStyle, EmbossTurnsOnlyBinaryTextWhite) {
  int err = 0;
  Ref<HintDC> dc = Make<HintDC>(nullptr, &err);
  struct Case {
    const char* what;
    Ref<_PPT_CHAR_STYLE> style;
    bool white;
  } cases[] = {
      {".ppt", _PPT_CHAR_STYLE::New(nullptr, &err), true},
      {"Open XML", Ref<_PPT_CHAR_STYLE>(_PPT_CHAR_STYLE_7::New(nullptr, &err).get()), false},
  };
  for (const Case& c : cases) {
    c.style->colour = 0x0000FF;
    c.style->style_bits |= PPT_EMBOSS;
    Owned<_FontStyle> font = _FontStyle::New(nullptr, &err);
    c.style->ToFontStyle(nullptr, dc.get(), font.get(), nullptr, 1, &err, -1);
    ASSERT_EQ(err, 0) << c.what;
    EXPECT_EQ(font->colour == 0xFFFFFF, c.white) << c.what;
    EXPECT_NE(font->colour, -1) << c.what;
  }
}

// Gradient-filled text takes its fill over the stretch's box, which ends at the end of the
// range however far out a file places and sizes it.
TEST(PresentCharStyle, GradientTextSpansItsStretch) {
  int err = 0;
  Ref<HintDC> dc = Make<HintDC>(nullptr, &err);
  auto style = _PPT_CHAR_STYLE_7::New(nullptr, &err);
  EXPECT_FALSE(style->Set_UserPalette(dc.get(), nullptr, 10, 20, 30, 40, &err)) << "no gradient";
  Ref<_SHADE_FILL_STYLE> gradient = _SHADE_FILL_STYLE::New(nullptr, &err);
  style->SetGradientFill(gradient.get());
  struct Case {
    int x, y, w, h;
    std::array<int, 6> hint;  // origin, end of the first axis, end of the second
  } cases[] = {
      {10, 20, 30, 40, {10, 20, 40, 20, 10, 60}},
      {10, 20, INT32_MAX, INT32_MAX, {10, 20, INT32_MAX, 20, 10, INT32_MAX}},
      {INT32_MAX - 5,
       INT32_MAX,
       8,
       1,
       {INT32_MAX - 5, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX - 5, INT32_MAX}},
      {INT32_MIN, INT32_MIN, INT32_MAX, 1, {INT32_MIN, INT32_MIN, -1, INT32_MIN, INT32_MIN, INT32_MIN + 1}},
  };
  for (const Case& c : cases) {
    dc->hint = {};
    style->Set_UserPalette(dc.get(), nullptr, c.x, c.y, c.w, c.h, &err);
    EXPECT_EQ(err, 0) << c.x;
    EXPECT_EQ(dc->hint, c.hint) << c.x << " " << c.w;
  }
}

TEST(PresentParaStyle, StandardRecordInFileOrder) {
  int err = 0;
  auto style = _PPT_PARA_STYLE::New(nullptr, &err);
  // Margin, indent, default tab, tab stops, font alignment, wrap flags, direction; the unused
  // bit 0x200 has no field.
  Bytes rec;
  rec.u32(0x1 | 0x200 | 0x100 | 0x400 | 0x800 | 0x1000 | 0x8000 | 0x100000 | 0x10000 | 0x40000 | 0x200000)
      .u16(0x1)
      .u16(1)      // centred
      .u16(20000)  // line spacing beyond the limit
      .u16(144)    // margin
      .u16(72)     // indent
      .u16(288)    // default tab
      .u16(2)
      .u16(100)
      .u16(0)
      .u16(300)
      .u16(2)
      .u16(0)    // font alignment
      .u16(0x2)  // word wrap
      .u16(0);   // direction
  ByteCursor in = rec.cursor();
  style->Parse(0, in, &err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(style->has_bullet, 1);
  EXPECT_EQ(style->alignment, 1);
  EXPECT_EQ(style->line_spacing, 13200);
  EXPECT_EQ(style->margin_left, 144);
  EXPECT_EQ(style->indent, 72);
  EXPECT_EQ(style->default_tab, 576);  // 1/1152 inch
  ASSERT_EQ(style->tabs.Count(), 2);
  EXPECT_EQ(_PPT_TABS::Position(style->tabs.stops[0]), 200);
  EXPECT_EQ(_PPT_TABS::Position(style->tabs.stops[1]), 600);
  EXPECT_EQ(_PPT_TABS::Kind(style->tabs.stops[1]), 2);
  EXPECT_EQ(style->word_wrap, 1);
}

TEST(PresentParaStyle, LimitsAndAbsoluteBulletSize) {
  int err = 0;
  auto style = _PPT_PARA_STYLE::New(nullptr, &err);
  style->line_spacing = 90;
  Bytes rec;
  rec.u32(0x40 | 0x1000 | 0x2000).u16(-12 & 0xFFFF).u16(-5 & 0xFFFF).u16(40);
  ByteCursor in = rec.cursor();
  style->Parse(0, in, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(style->line_spacing, 90);  // negative values are ignored
  EXPECT_EQ(style->space_before, 40);
  EXPECT_EQ(static_cast<uint32_t>(style->bullet_size), 0x80000000u | 1200u);

  Bytes cut;
  cut.u32(0x800);
  ByteCursor cin = cut.cursor();
  style->Parse(0, cin, &err);
  EXPECT_EQ(err, ERR_CORRUPT);
}

TEST(PresentTabs, MergeTakesTheSecondAtEqualPositions) {
  _PPT_TABS a, b, out;
  int err = 0;
  a.AddTabItem(100, 0, &err);
  a.AddTabItem(300, 0, &err);
  b.AddTabItem(200, 1, &err);
  b.AddTabItem(300, 2, &err);
  out.MergeTabs(&a, &b, &err);
  ASSERT_EQ(out.Count(), 3);
  EXPECT_EQ(_PPT_TABS::Position(out.stops[0]), 100);
  EXPECT_EQ(_PPT_TABS::Position(out.stops[1]), 200);
  EXPECT_EQ(_PPT_TABS::Position(out.stops[2]), 300);
  EXPECT_EQ(_PPT_TABS::Kind(out.stops[2]), 2);
  out.MergeTabs(nullptr, &a, &err);
  EXPECT_EQ(out.Count(), 2);
  out.MergeTabs(nullptr, nullptr, &err);
  EXPECT_EQ(out.Count(), 0);
}

// One level of a master style: paragraph mask and fields, then character mask and fields.
Bytes Level(uint32_t pmask, std::initializer_list<int> pfields, uint32_t cmask,
            std::initializer_list<int> cfields) {
  Bytes b;
  b.u32(pmask);
  for (int f : pfields) b.u16(f);
  b.u32(cmask);
  for (int f : cfields) b.u16(f);
  return b;
}

TEST(PresentMasterStyle, LevelsStartFromThePreviousLevel) {
  int err = 0;
  auto list = _PPT_STYLE_LIST::New(nullptr, &err);
  Bytes rec;
  rec.u16(3)
      .add(Level(0x1000, {80}, 0x20000, {32}))  // first level: spacing 80, 32 pt
      .add(Level(0x800, {2}, 0, {}))            // right aligned, size from level 0
      .add(Level(0, {}, 0x20000, {20}));        // alignment from level 1
  ByteCursor in = rec.cursor();
  _PPT_STYLE* body = list->NewStyleItem(nullptr, 1, in, &err);
  ASSERT_TRUE(body);
  EXPECT_EQ(err, 0);
  ASSERT_TRUE(body->Level(2));
  EXPECT_EQ(body->Level(1)->chars->size, 3200);
  EXPECT_EQ(body->Level(1)->para->line_spacing, 80);
  EXPECT_EQ(body->Level(2)->para->alignment, 2);
  EXPECT_EQ(body->Level(2)->chars->size, 2000);
  EXPECT_EQ(body->Level(3), nullptr);
  EXPECT_EQ(list->Find(1), body);
}

// The first level of a master style has the fields of any paragraph record: a margin and an
// indent without an alignment are read as such.
TEST(PresentMasterStyle, FirstLevelKeepsTheFileOrder) {
  int err = 0;
  auto list = _PPT_STYLE_LIST::New(nullptr, &err);
  Bytes rec;
  rec.u16(1).add(Level(0x100 | 0x400 | 0x8000, {144, 72, 288}, 0x20000, {30}));
  ByteCursor in = rec.cursor();
  _PPT_STYLE* title = list->NewStyleItem(nullptr, 0, in, &err);
  ASSERT_TRUE(title && title->Level(0));
  EXPECT_TRUE(in.AtEnd());
  const _PPT_PARA_STYLE* para = title->Level(0)->para.get();
  EXPECT_EQ(para->alignment, 0);
  EXPECT_EQ(para->margin_left, 144);
  EXPECT_EQ(para->indent, 72);
  EXPECT_EQ(para->default_tab, 576);
  EXPECT_EQ(title->Level(0)->chars->size, 3000);
}

TEST(PresentMasterStyle, DerivedKeysStartFromTheParentBody) {
  int err = 0;
  auto master = _PPT_STYLE_LIST::New(nullptr, &err);
  Bytes body;
  body.u16(2).add(Level(0, {}, 0x20000, {28})).add(Level(0, {}, 0x20000, {24}));
  ByteCursor bin = body.cursor();
  ASSERT_TRUE(master->NewStyleItem(nullptr, 1, bin, &err));

  // Centred, half and quarter body of a slide list all start from the master's body levels.
  for (int key : {5, 7, 8}) {
    auto slide = _PPT_STYLE_LIST::New(nullptr, &err);
    Bytes rec;
    rec.u16(1).u16(1).add(Level(0x800, {1}, 0, {}));  // level number 1 only
    ByteCursor in = rec.cursor();
    _PPT_STYLE* style = slide->NewStyleItem(master.get(), key, in, &err);
    ASSERT_TRUE(style) << key;
    ASSERT_TRUE(style->Level(1));
    EXPECT_EQ(style->Level(0), nullptr);
    EXPECT_EQ(style->Level(1)->chars->size, 2400) << key;
    EXPECT_EQ(style->Level(1)->para->alignment, 1);
  }
  // Without a parent list, a key-5 style of the same list takes its body.
  Bytes rec;
  rec.u16(1).u16(0).add(Level(0, {}, 0, {}));
  ByteCursor in = rec.cursor();
  _PPT_STYLE* centred = master->NewStyleItem(nullptr, 5, in, &err);
  ASSERT_TRUE(centred);
  EXPECT_EQ(centred->Level(0)->chars->size, 2800);
}

TEST(PresentMasterStyle, ExtraPropertiesApplyLevelByLevel) {
  int err = 0;
  auto list = _PPT_STYLE_LIST::New(nullptr, &err);
  Bytes body;
  body.u16(2).add(Level(0, {}, 0, {})).add(Level(0, {}, 0, {}));
  ByteCursor bin = body.cursor();
  _PPT_STYLE* style = list->NewStyleItem(nullptr, 1, bin, &err);
  ASSERT_TRUE(style);
  Bytes extra;
  extra.u16(2).u32(0x800000).u16(5).u32(0);   // level 0: bullet picture 5
  extra.u32(0x3000000).u16(1).u16(2).u16(4);  // level 1: numbered, scheme 2 from 4
  extra.u32(0x100000).u32(77);                // and its extra run id
  ByteCursor in = extra.cursor();
  style->MasterStyle9Atom(in);
  EXPECT_EQ(style->Level(0)->para->bullet_picture, 5);
  EXPECT_EQ(style->Level(1)->para->has_numbering, 1u);
  EXPECT_EQ(style->Level(1)->para->numbering_scheme, 2u);
  EXPECT_EQ(style->Level(1)->para->numbering_start, 4u);
  EXPECT_EQ(style->Level(1)->chars->run_id, 77u);

  Bytes tiny;  // under 10 bytes: ignored
  tiny.u16(1).u32(0x800000).u16(9);
  ByteCursor tin = tiny.cursor();
  style->MasterStyle9Atom(tin);
  EXPECT_EQ(style->Level(0)->para->bullet_picture, 5);
}

TEST(PresentMasterStyle, BadRecordsAreDroppedQuietly) {
  int err = 0;
  auto list = _PPT_STYLE_LIST::New(nullptr, &err);
  const std::vector<Bytes> bad = {
      Bytes().u16(0),                           // no level
      Bytes().u16(6),                           // too many
      Bytes().u16(2).add(Level(0, {}, 0, {})),  // second level missing
      Bytes().u16(1).u32(0),                    // character record missing
      Bytes(),                                  // empty
  };
  for (const Bytes& rec : bad) {
    ByteCursor in = rec.cursor();
    EXPECT_EQ(list->NewStyleItem(nullptr, 0, in, &err), nullptr);
    EXPECT_EQ(err, 0);
  }
  Bytes numbered;
  numbered.u16(1).u16(9).add(Level(0, {}, 0, {}));  // level number beyond the table
  ByteCursor in = numbered.cursor();
  EXPECT_EQ(list->NewStyleItem(nullptr, 5, in, &err), nullptr);
  EXPECT_EQ(list->Count(), 0);
}

}  // namespace
}  // namespace zq
