/*
 * Checks the services that a viewer offers to drawing code: find highlights, character width
 * policies, bullet translation, font selection, and shade and hatch palettes. It also checks what
 * the style base classes answer by themselves. Small recording classes stand in for the device,
 * the font engine and the styles, and note the calls that reach them, so the tests can compare
 * order and arguments. Viewers come from the fake family, and a test makes its own, so engines,
 * pictures and colours set in one do not carry over to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/limits.h"
#include "framework/fake_family.h"
#include "framework/viewer/styles.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/freetype_lib.h"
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
    // The bounding box is recorded in place of the path, which makes the block comparable as text.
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
  // Opacity 100 draws nothing, and -1 inverts what lies beneath. An opacity of 50 gives a solid
  // fill with transparency 127, half of 255 rounded down. The block passed as 10,20,30,40 arrives
  // as 10,20,29,39, since its right and bottom edges are not part of it. A device with
  // highlighting off gets no call.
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
  // Types 4 and 7 lead to the same object, as do 0 and 1, so pointers can be compared. Type 8
  // gives null but leaves the status at ERR_OK, so a caller has to test the pointer.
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
  // A font that is not one of the symbol fonts gets its code back whole: Arial keeps 0xF0A7 with
  // its high byte.
  for (const Row& row : rows) {
    const auto* name = reinterpret_cast<const uint16_t*>(row.font.data());
    EXPECT_EQ(_VIEWER::TransBulletChar(name, static_cast<int>(row.font.size()), row.ch), row.expected)
        << std::string(row.font.begin(), row.font.end()) << " " << row.ch;
  }
}

TEST(StyleBases, NeutralAnswers) {
  // The answer covers more than ASCII. 0x1100 and 0x3400 are still inside and 0x1101 and 0x3401
  // are outside, so these rows fix the upper edges of two ranges.
  for (uint16_t ch : {0x1100, 0x3400, 0xE7FF, 0xE900, 0x41}) EXPECT_TRUE(_CHAR_STYLE::IsAscii(ch)) << ch;
  for (uint16_t ch : {0x1101, 0x3401, 0xAC00, 0x2E00}) EXPECT_FALSE(_CHAR_STYLE::IsAscii(ch)) << ch;
  int err = 0;
  // Both arguments may be null, and a line style as it is first made counts as no line too.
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
  // The corner numbers do not run round the rectangle in order: 1 is top left, 4 is top right and
  // 2 is bottom left.
  EXPECT_EQ((std::vector<int>{t->x1, t->y1, t->x4, t->y4, t->x2, t->y2}),
            (std::vector<int>{0, 0, 100, 0, 0, 50}));
}

// A damaged file can link a transform chain back onto itself: the walk ends after one link per
// possible group level and the shape, instead of turning for ever.
class CountingTransform final : public _TRANSFORM_STYLE {
 public:
  void TransformPath(_PATH*) override { ++calls; }
  int calls = 0;
};

TEST(StyleBases, ALoopedTransformChainEnds) {
  int err = 0;
  Ref<CountingTransform> a = Make<CountingTransform>(nullptr, &err);
  Ref<CountingTransform> b = Make<CountingTransform>(nullptr, &err);
  a->next = b.get();
  b->next = a.get();
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  _TRANSFORM_STYLE::AllTransformPath2(a.get(), path.get());
  // The sum is compared because the walk alternates between the two links, and which of them gets
  // more calls depends on whether the limit is odd or even.
  EXPECT_EQ(a->calls + b->calls, limits::kGroupDepth + 1);
  // Cutting this link turns the loop into a chain of b and then a. The counters start again at
  // zero so that they show this walk alone.
  a->next = nullptr;
  b->calls = a->calls = 0;
  _TRANSFORM_STYLE::AllTransformPath2(b.get(), path.get());  // an ordinary chain: each link once
  EXPECT_EQ(b->calls, 1);
  EXPECT_EQ(a->calls, 1);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// An engine that records the sizes it is set to.
class CountingEngine final : public _FontLib {
 public:
  float CharWidth(uint16_t) override { return 1; }
  // The size and policy are noted before the base class runs, so a request that the base class
  // refuses is recorded as well.
  int SetFontStyle(const _FontStyle* style, int* err, const _CHAR_WIDTH_ALGORISM* policy,
                   const void* key) override {
    sizes.push_back(style->size);
    policies.push_back(policy);
    return _FontLib::SetFontStyle(style, err, policy, key);
  }
  std::vector<int> sizes;
  std::vector<const _CHAR_WIDTH_ALGORISM*> policies;
};

class SizedCharStyle final : public _CHAR_STYLE {
 public:
  // Fills in just the size, which is what the engines record, and leaves the other fields as the
  // caller set them.
  void ToFontStyle(_VIEWER*, _DC*, _FontStyle* font, _TEXT_STYLE*, char, int* err, int) override {
    font->size = size;
    *err = ERR_OK;
  }
  int size = 240;
};

TEST(ViewerServices, FontsGoToTheDevicesOwnEngineWhenItHasOne) {
  int err = 0;
  auto v = FakeViewer::New(nullptr, &err);
  Owned<CountingEngine> shared = Make<CountingEngine>(nullptr, &err);
  // The pointer is taken before the engine moves into the viewer, because the local owner is empty
  // afterwards.
  CountingEngine* viewer_engine = shared.get();
  v->SetFontEngine(std::move(shared));
  Ref<SizedCharStyle> style = Make<SizedCharStyle>(nullptr, &err);

  Ref<_IMAGE_DC> plain = _IMAGE_DC::NewDC(nullptr, 4, 4, 11, &err);
  _DRAW_Hcy::SetFontStyle(v.get(), plain.get(), style.get(), nullptr, 1, 0, &err, 0);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(viewer_engine->sizes, std::vector<int>{240});
  EXPECT_EQ(_DRAW_Hcy::FontLib(v.get(), plain.get()), viewer_engine);

  // The test keeps ownership, as the device receives a plain pointer. Declared before the device,
  // the engine is also destroyed after it.
  Owned<CountingEngine> own = Make<CountingEngine>(nullptr, &err);
  Ref<_IMAGE_DC> renderer = _IMAGE_DC::NewDC(nullptr, 4, 4, 11, &err);
  renderer->SetFontLib(own.get());
  style->size = 300;
  _DRAW_Hcy::SetFontStyle(v.get(), renderer.get(), style.get(), nullptr, 2, 0, &err, 0);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(own->sizes, std::vector<int>{300});
  // The argument 2 selects the width policy, and the engine receives the object that the viewer
  // shares for that type.
  EXPECT_EQ(own->policies[0], v->QueryCharWidthAlgorism(2, &err));
  EXPECT_EQ(viewer_engine->sizes.size(), 1u);  // the shared engine was not touched
  EXPECT_EQ(_DRAW_Hcy::FontLib(v.get(), renderer.get()), own.get());
}

TEST(ViewerServices, WithoutFontFilesTheViewerAnswersAsAnEngineWithoutFonts) {
  struct Answers {
    int style = -1, descender = -1;
  };
  // Asks a new viewer the same two questions, either with no engine at all or with a FreeType
  // engine that was given no fonts. Equal answers mean that drawing code does not have to treat a
  // missing engine as a case of its own.
  auto ask = [](bool engine_without_fonts) {
    int err = 0;
    auto v = FakeViewer::New(nullptr, &err);
    if (engine_without_fonts) v->SetFontEngine(_FreetypeLib::NewFontLib(nullptr, &err));
    Ref<SizedCharStyle> style = Make<SizedCharStyle>(nullptr, &err);
    Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 4, 4, 11, &err);
    Answers answers;
    _DRAW_Hcy::SetFontStyle(v.get(), dc.get(), style.get(), nullptr, 1, 0, &answers.style, 0);
    v->DescenderHeight(style.get(), &answers.descender);
    return answers;
  };
  const Answers none = ask(false);  // no font path given: no engine made
  const Answers empty = ask(true);
  EXPECT_EQ(none.style, ERR_FONT_FILE);
  EXPECT_EQ(none.style, empty.style);
  EXPECT_EQ(none.descender, empty.descender);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(ViewerServices, ShadeDirections) {
  struct Row {
    int degrees_16_16;
    int tenths;
  } rows[] = {
      {45 * 65536, 2250}, {180 * 65536, 0},    {90 * 65536, 2700}, {0, 0},
      {30 * 65536, 2250}, {100 * 65536, 2700}, {210 * 65536, 450}, {340 * 65536, 0},
  };
  // The input is degrees in 16.16 fixed point and the result is tenths of a degree. The rows fit
  // an angle taken to the nearest multiple of 45 and turned by half a circle: 30 becomes 45 and
  // gives 2250, while 210 becomes 225, and 405 wraps to 45, giving 450. Zero is the exception, as
  // 0 and 340 give 0 just like 180.
  for (const Row& row : rows)
    EXPECT_EQ(_VIEWER::ShadeDirection(row.degrees_16_16), row.tenths) << row.degrees_16_16;
}

TEST(ViewerServices, ShadePaletteForTheDevicesFormat) {
  int err = 0;
  auto v = FakeViewer::New(nullptr, &err);
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 8, 8, 11, &err);
  ShadeFill fill;
  fill.type = 99;  // unknown kinds draw as 7
  fill.colour = 0x0000FF;
  fill.back_colour = 0xFF0000;
  Ref<_ShadePalette> shade = v->MakeShadePalette(dc.get(), fill, 0, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_NE(shade, nullptr);
  // Without a device there is no format to build the palette for, so the call fails with a status
  // as well as a null result.
  EXPECT_EQ(v->MakeShadePalette(nullptr, fill, 0, &err), nullptr);
  EXPECT_EQ(err, ERR_FAILED);

  const ShadeFill2::Stop stops[] = {{0x0000FF, 0, 0}, {0x00FF00, 0x10000, 0x8000}};
  ShadeFill2 fill2;
  // The fill holds a pointer and a count, so the array of stops has to outlive the call that reads
  // it.
  fill2.stops = stops;
  fill2.stop_count = 2;
  EXPECT_NE(v->MakeShadePalette2(dc.get(), fill2, 1, &err), nullptr);
  EXPECT_EQ(err, ERR_OK);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(ViewerServices, HatchFromAPatternPicture) {
  int err = 0;
  auto v = FakeViewer::New(nullptr, &err);
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 8, 8, 11, &err);
  Ref<_Image> pattern = _Image::New(nullptr, IMAGE_FORMAT_GRAY, 2, 2, &err);
  ASSERT_EQ(err, ERR_OK);
  // The palette finds its pattern by this id among the viewer's pictures, so both the id and the
  // adding have to come before the request.
  pattern->SetId(9);
  v->Images()->AddImage(pattern.get(), &err);
  ASSERT_EQ(err, ERR_OK);
  Ref<_HatchPalette> hatch = v->MakeHatchPalette(dc.get(), 9, 0x0000FF, 0xFFFFFF, &err);
  EXPECT_EQ(err, ERR_OK);
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->Width(), 2);
  EXPECT_EQ(hatch->Foreground(), 0x0000FF);
  EXPECT_EQ(v->MakeHatchPalette(dc.get(), 10, 0, 0, &err), nullptr);  // no such picture
  // A missing picture is not an error: the status stays ERR_OK and null alone tells the caller
  // that there is no hatch.
  EXPECT_EQ(err, ERR_OK);
}

}  // namespace
}  // namespace zq
