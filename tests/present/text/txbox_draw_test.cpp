/*
 * Draws laid-out text boxes onto small bitmaps and looks for ink where the layout says it should
 * be. A test builds its text, aligns it, then passes the same box to DrawTxtbox, which needs the
 * lines that alignment made. The fixture's host goes along with each drawing: it supplies the page
 * number, the picture state and the found text, and collects the link areas that drawing reports.
 * Expected positions come from the line items and from measured widths rather than from fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "graphics/font/freetype_lib.h"
#include "txbox_fixture.h"

namespace zq {
namespace {

using testing_support::TextBox;

// A white page of 24-bit pixels with its device. A row holds three bytes a pixel, and rows lie
// WidthBytes apart, which may be more than three times the width.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    int err = 0;
    dc = _IMAGE_DC::NewDC(nullptr, w, h, COLOR_RGB24, &err);
    EXPECT_EQ(err, 0);
    // Layout works in 600 units to the inch, so at 600 dots one unit is one pixel and the tests
    // can use layout coordinates as pixel positions.
    dc->SetDevideDPI(600, &err);
    dc->Start();
    dc->ResetClip(0);
    for (int y = 0; y < h; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), w * 3, 0xFF);
  }
  // The AND of the three bytes stays 0xFF only when all of them are 0xFF, so any colour but pure
  // white counts: bytes FF, 00, 00 give 0. Coordinates are not checked here and must lie on the
  // page.
  bool Ink(int x, int y) const {
    const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return (p[0] & p[1] & p[2]) != 0xFF;
  }
  // Both corners are included and the range is cut to the page, so callers may pass limits beyond
  // it. A reversed range counts nothing.
  int InkCount(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) n += Ink(x, y);
    return n;
  }
  int width, height;
  Ref<_IMAGE_DC> dc;
};

TEST(TxboxDraw, TextLandsOnItsLines) {
  TextBox t;
  t.Build({{u"Hi"}, {u""}, {u"Yo"}});
  ASSERT_EQ(t.Align(800), 0);
  Canvas c(1000, 900);
  int err = 0;
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 50, 20, 800, 800, &err);
  ASSERT_EQ(err, 0);
  // The empty middle paragraph is as tall as the others, so with the box at y 20 the third line
  // begins at 20 + 2 * h.
  const int h = t.Lines(0)->height;
  EXPECT_GT(c.InkCount(50, 20, 50 + t.Width(u"Hi"), 20 + h), 100) << "the first line";
  EXPECT_EQ(c.InkCount(0, 20 + h + 2, 999, 20 + 2 * h - 2), 0) << "the blank line stays blank";
  EXPECT_GT(c.InkCount(50, 20 + 2 * h, 400, 20 + 3 * h), 100) << "the third line below it";
  EXPECT_EQ(c.InkCount(0, 20 + 3 * h + 5, 999, 899), 0);
  EXPECT_EQ(c.InkCount(400, 0, 999, 899), 0) << "nothing right of the text";
}

TEST(TxboxDraw, HyperlinkRangesColourOnlyTheirTextAndAlwaysAdvance) {
  int err = 0;
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
  TextBox t;
  t.Build({{u"ab cd ef"}});
  // A range is a start and an end that is left out: 3 to 5 in "ab cd ef" covers "c" and "d". All
  // ranges are added before the text is aligned.
  t.box->AddInteract(0, 0, link.get(), &err);  // empty
  t.box->AddInteract(5, 2, link.get(), &err);  // reversed
  t.box->AddInteract(3, 5, link.get(), &err);  // "cd"
  t.box->AddInteract(0, 3, nullptr, &err);     // ends where "cd" starts, no link
  ASSERT_EQ(t.Align(3000), 0);
  Canvas c(1200, 400);
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 400, &err);
  ASSERT_EQ(err, 0);
  // Of the four ranges only "cd" has both a link and characters in it, so just one area may be
  // reported.
  ASSERT_EQ(t.host->areas.size(), 1u);
  const auto& area = t.host->areas[0];
  EXPECT_EQ(area.link, link.get());
  EXPECT_EQ(area.left, t.Width(u"ab "));
  EXPECT_EQ(area.right, t.Width(u"ab cd"));
  // Linked text is underlined: a run of ink under the baseline across "cd" only.
  const int under = t.Line(0, 0)->baseline + t.Line(0, 0)->font_height * 80 / 1000;
  // Sampling around the middle of "cd" avoids its edges. The same band under "a", a letter that
  // does not reach below the baseline, must stay empty.
  const int mid = (area.left + area.right) / 2;
  EXPECT_GT(c.InkCount(mid - 5, under - 2, mid + 5, under + 4), 5);
  EXPECT_EQ(c.InkCount(5, under - 2, t.Width(u"a"), under + 4), 0);
}

TEST(TxboxDraw, PictureBulletsAndDeferredSlideNumbers) {
  TextBox t;
  Ref<_PPT_PARA_STYLE> s = TextBox::Style();
  s->has_bullet = 1;
  s->bullet_picture = 3;
  t.host->picture = 3;
  // The host knows the picture but says it is not ready yet, which drawing must note on the device
  // without failing.
  t.host->picture_ready = false;
  t.box->Add_Field(PPT_FIELD_SLIDE_NUMBER, &t.err);
  t.Build({{u"", s}});
  // A slide number of -1 leaves the field open until the page is drawn, when the host's page, 7
  // here, fills it.
  ASSERT_EQ(t.Align(3000, 2000, -1), 0);
  const auto* field = static_cast<const _PPT_LInfo_MCAtom*>(t.Line(0, 0)->Item(1));
  ASSERT_EQ(field->Type(), PPT_ITEM_FIELD);
  EXPECT_EQ(field->deferred, 1);
  t.host->page = 7;
  Canvas c(800, 400);
  int err = 0;
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 400, &err);
  ASSERT_EQ(err, 0);
  EXPECT_TRUE(c.dc->HasImageUndrawed()) << "a picture still being read marks the page";
  // One laid-out box may serve several pages, so drawing must put the real number into a string of
  // its own and not into the item.
  EXPECT_EQ(field->text->GetAt(0), '0') << "the shared item keeps its placeholder";
  EXPECT_GT(c.InkCount(field->x, 0, field->x + field->width, t.Lines(0)->height), 20);
}

TEST(TxboxDraw, RightToLeftLinesRunFromTheRightEndOfTheirSpan) {
  // The link on the first word shows where it is drawn: at the right end of the line.
  struct Case {
    const char16_t* text;
    // The flag alone does not settle the direction: the second case leaves it off and still runs
    // from the right, and the Latin text further down sets it and still runs from the left.
    bool paragraph_rtl;
  } cases[] = {{u"\u05d0\u05d1 cd", true}, {u"\u0628\u0628 cd", false}};
  for (const Case& c : cases) {
    int err = 0;
    Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
    TextBox t;
    Ref<_PPT_PARA_STYLE> s = TextBox::Style();
    s->right_to_left = c.paragraph_rtl ? 1 : 0;
    t.Build({{c.text, s}});
    t.box->AddInteract(0, 2, link.get(), &err);
    ASSERT_EQ(t.Align(3000), 0);
    const _PPT_LInfo* line = t.Line(0, 0);
    const _PPT_L_Item* last = line->Item(line->Count() - 1);
    // The right end of the last item is the end of the line's span, and the first word has to
    // finish exactly there.
    const int end = last->x + last->width;
    Canvas canvas(1200, 400);
    DrawTxtbox(t.host.get(), canvas.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 400, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(t.host->areas.size(), 1u);
    const auto& area = t.host->areas[0];
    EXPECT_EQ(area.right, end) << "the first word ends the line on the right";
    // A link area that wrongly took in the whole line would start at 0 and fail here.
    EXPECT_GT(area.left, end / 3);
    EXPECT_GT(canvas.InkCount(0, 0, area.left - 1, line->height), 20) << "the rest lies left of it";
  }
  // A right-to-left paragraph of Latin letters only still reads left to right.
  int err = 0;
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(nullptr, &err);
  TextBox t;
  Ref<_PPT_PARA_STYLE> s = TextBox::Style();
  s->right_to_left = 1;
  t.Build({{u"ab cd", s}});
  t.box->AddInteract(0, 2, link.get(), &err);
  ASSERT_EQ(t.Align(3000), 0);
  Canvas canvas(1200, 400);
  DrawTxtbox(t.host.get(), canvas.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 400, &err);
  ASSERT_EQ(t.host->areas.size(), 1u);
  EXPECT_EQ(t.host->areas[0].left, 0);
}

TEST(TxboxDraw, VerticalColumnsRunFromTheRightEdge) {
  TextBox t;
  // Upright characters, so that the glyphs stay inside their column.
  t.Build({{u"\u4e00\u4e8c\u4e09\u56db"}});
  ASSERT_EQ(t.Align(1000, 1000, -1, CHAR_WIDTH_EA_VERT), 0);
  ASSERT_EQ(t.Lines(0)->Count(), 1) << "vertical lines wrap at the height";
  // In vertical text the height of a line is the thickness of its column, so the first column
  // fills x from 1000 - column to 1000.
  const int column = t.Line(0, 0)->height;
  ASSERT_GT(column, 100);
  Canvas c(1100, 1100);
  int err = 0;
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, 0, 1000, 1000, &err);
  ASSERT_EQ(err, 0);
  EXPECT_GT(c.InkCount(1000 - column, 0, 1000, t.box->text_width), 200) << "the first column at the right";
  EXPECT_EQ(c.InkCount(0, 0, 1000 - column - 10, 1099), 0) << "nothing left of it";
  // The same text in a short box wraps into a second column left of the first.
  TextBox s;
  s.Build({{u"\u4e00\u4e8c\u4e09\u56db"}});
  // The height is the wrapping limit of vertical text. One unit more than two characters leaves
  // room for two in a column, so four characters make two columns.
  ASSERT_EQ(s.Align(1000, s.Width(u"\u4e00\u4e8c") + 1, -1, CHAR_WIDTH_EA_VERT), 0);
  ASSERT_EQ(s.Lines(0)->Count(), 2);
  Canvas d(1100, 1100);
  DrawTxtbox(s.host.get(), d.dc.get(), s.box.get(), nullptr, 0, 0, 1000, 1000, &err);
  ASSERT_EQ(err, 0);
  EXPECT_GT(d.InkCount(1000 - 2 * column, 0, 1000 - column, 1099), 100) << "the second column";
}

// A centred column longer than its box is drawn whole, also where only its overflow is on the page.
TEST(TxboxDraw, LongColumnIsDrawnWhole) {
  TextBox t;
  t.Build({{u"\u4e00\u4e8c\u4e09\u56db\u4e00\u4e8c\u4e09\u56db\u4e00\u4e8c\u4e09\u56db", TextBox::Style(1)}});
  PptAlignRequest r;
  r.host = t.host.get();
  r.width_type = CHAR_WIDTH_EA_VERT;
  // Without wrapping the twelve characters stay in one column, although the box is only 100 high.
  r.wrap = false;
  r.width = 1000;
  r.height = 100;
  int err = 0;
  TxboxAlign(t.box.get(), nullptr, r, &err);
  ASSERT_EQ(err, 0);
  // For a vertical box text_width runs down the column and text_height goes across the columns.
  const int length = t.box->text_width, across = t.box->text_height;
  ASSERT_GT(length, 3 * across) << "one long column";
  Canvas c(1100, 1100);
  // The box and a band as thick as the column lie above the page; the column, centred on the
  // box, reaches a third of its length onto it.
  const int top = length / 3 - (100 + length) / 2;
  // For a length of 1200, top is 400 - 650 = -250: the box covers -250 to -150 with its centre at
  // -200, and the column reaches from -800 to 400, a third of it on the page.
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, top, 1000, 100, &err);
  ASSERT_EQ(err, 0);
  EXPECT_GT(c.InkCount(0, 0, 1099, 1099), 50);
}

TEST(TxboxDraw, EachRunKeepsItsOwnColour) {
  TextBox t;
  for (char16_t ch : std::u16string(u"MMMM")) t.box->Add_Char(ch, &t.err);
  t.box->TextProp()->Add_Para(0, 4, 0, TextBox::Style().get(), &t.err);
  Ref<_PPT_CHAR_STYLE_7> red = _PPT_CHAR_STYLE_7::New(nullptr, &t.err);
  Ref<_PPT_CHAR_STYLE_7> blue = _PPT_CHAR_STYLE_7::New(nullptr, &t.err);
  // Equal sizes make the four letters equally wide, so the colour changes at the width of two of
  // them.
  red->size = blue->size = 2400;
  red->colour = ppt_colour::Rgb(0x0000FF);
  blue->colour = ppt_colour::Rgb(0xFF0000);
  t.box->TextProp()->Add_Char(0, 2, red.get(), &t.err);
  t.box->TextProp()->Add_Char(2, 2, blue.get(), &t.err);
  ASSERT_EQ(t.Align(3000), 0);
  Canvas c(1000, 300);
  int err = 0;
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 300, &err);
  ASSERT_EQ(err, 0);
  // Takes channel 0 or 2 and compares it with the other of the two and with the middle one. Pale
  // edge pixels drop out: a half-covered one such as 255, 128, 128 fails the limit of 100.
  auto count = [&](int x0, int x1, int channel) {  // strongly coloured pixels of one channel
    int n = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = c.dc->Bits() + y * c.dc->WidthBytes() + x * 3;
        const int other = channel == 0 ? 2 : 0;
        n += p[channel] > 150 && p[1] < 100 && p[other] < 100;
      }
    return n;
  };
  const int half = t.Width(u"MM");
  // The byte order of the device may put red first or last: compare the two halves.
  const int a0 = count(0, half, 0), a2 = count(0, half, 2);
  const int b0 = count(half, 2 * half, 0), b2 = count(half, 2 * half, 2);
  EXPECT_GT(a0 + a2, 100);
  EXPECT_GT(b0 + b2, 100);
  // Each half must show exactly one of the two colours, and the halves must differ, so a single
  // colour for the whole text fails in either byte order.
  EXPECT_TRUE((a0 > 0 && a2 == 0 && b2 > 0 && b0 == 0) || (a2 > 0 && a0 == 0 && b0 > 0 && b2 == 0));
}

TEST(TxboxDraw, BinaryRunsAreResolvedFromTheirRecords) {
  int err = 0;
  TextBox t;
  // Replaces the fixture's Open XML box with a binary one, whose runs carry raw property records
  // instead of style objects.
  t.box = _PPT_TxBx::New(nullptr, &err);
  for (char16_t ch : std::u16string(u"MM MM")) t.box->Add_Char(ch, &err);
  const uint8_t small[] = {0x00, 0x00, 0x02, 0x00, 12, 0};  // size 12 points
  const uint8_t large[] = {0x00, 0x00, 0x02, 0x00, 48, 0};
  t.box->TextProp()->Add_Para97(0, 5, 0, {}, &err);
  t.box->TextProp()->Add_Char97(0, 3, small, &err);
  t.box->TextProp()->Add_Char97(3, 2, large, &err);
  ASSERT_EQ(t.Align(3000), 0);
  // Character 3 is the first "M" of the 48-point run and character 0 that of the 12-point run.
  // Multiplying a rounded width by four also multiplies its rounding error, hence the tolerance.
  EXPECT_NEAR(t.box->widths[3], 4 * t.box->widths[0], 4);
  Canvas c(1200, 600);
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 600, &err);
  EXPECT_EQ(err, 0);
}

TEST(TxboxDraw, FoundTextIsHighlightedExactly) {
  TextBox t;
  t.Build({{u"ab cd ef"}});
  ASSERT_EQ(t.Align(3000), 0);
  t.host->found = {t.box.get(), 3, 5};
  Canvas c(1200, 400);
  int err = 0;
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 400, &err);
  ASSERT_EQ(err, 0);
  // Inverted: the line's background turns dark inside the match and nowhere else.
  const int y = 3;
  // The points tested lie one or two pixels inside and outside the match, so a highlight that is
  // off by a few pixels fails.
  const int left = t.Width(u"ab "), right = t.Width(u"ab cd");
  EXPECT_TRUE(c.Ink(left + 1, y));
  EXPECT_TRUE(c.Ink(right - 2, y));
  EXPECT_FALSE(c.Ink(left - 2, y));
  EXPECT_FALSE(c.Ink(right + 1, y));
  // Another box's match draws nothing here.
  TextBox other;
  other.Build({{u"ab cd ef"}});
  ASSERT_EQ(other.Align(3000), 0);
  // The match belongs to the first box and covers its whole text, so a host that compared
  // positions but not boxes would darken this one too.
  other.host->found = {t.box.get(), 0, 8};
  Canvas d(1200, 400);
  DrawTxtbox(other.host.get(), d.dc.get(), other.box.get(), nullptr, 0, 0, 3000, 400, &err);
  EXPECT_FALSE(d.Ink(left + 1, y));
}

// Search reads across paragraph marks: a match that runs into the next paragraph is dark on
// both, up to its last character.
TEST(TxboxDraw, FoundTextAcrossParagraphsIsHighlightedOnEach) {
  TextBox t;
  t.Build({{u"ab"}, {u"cd"}});
  ASSERT_EQ(t.Align(3000), 0);
  // The paragraph mark takes a position of its own: "a" is 0, "b" 1, the mark 2, "c" 3 and "d" 4.
  // The end, 4, is left out.
  t.host->found = {t.box.get(), 1, 4};  // "b", the mark, "c"
  Canvas c(1200, 800);
  int err = 0;
  DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 800, &err);
  ASSERT_EQ(err, 0);
  const int second = t.Lines(0)->height + 3;
  const int a = t.Width(u"a"), ab = t.Width(u"ab");
  EXPECT_FALSE(c.Ink(a - 2, 3));
  EXPECT_TRUE(c.Ink(ab - 2, 3)) << "the end of the first paragraph";
  ASSERT_EQ(t.Line(1, 0)->Item(0)->Type(), PPT_ITEM_STRING);
  const int cx = t.Line(1, 0)->Item(0)->x;
  EXPECT_TRUE(c.Ink(cx + 2, second)) << "the start of the second";
  // The widths are indexed by position in the whole box, marks included, so 3 is "c" although it
  // is the first letter of its paragraph.
  const int c_end = cx + t.box->widths[3];
  EXPECT_TRUE(c.Ink(c_end - 2, second));
  EXPECT_FALSE(c.Ink(c_end + t.box->widths[4] / 2, second)) << "\"d\" is not part of it";
}

// A match may begin or end inside a numbered bullet or a field: only its own characters turn
// dark, measured as they are drawn ("1" is two thirds of "1.", the digits of "1234" a quarter
// each).
TEST(TxboxDraw, FoundBulletAndFieldTextIsHighlightedByCharacter) {
  Ref<_PPT_PARA_STYLE> numbered = TextBox::Style();
  numbered->has_bullet = 1;
  numbered->has_numbering = 1;
  numbered->numbering_scheme = 3;
  numbered->numbering_start = 1;
  struct Case {
    const char* what;
    bool field;
    PptFindBlock found;  // its box is set below
    // For the field, digits 1 to 3 of "1234" cover a quarter to three quarters of the width: 0.5
    // and 0.6 are dark, 0.1 and 0.9 light. In "1." the digit ends near 0.67, so 0.6 tests the
    // digit and 0.85 the dot.
    double dark, light;  // fractions across the bullet or field
  } kCases[] = {
      {"from the bullet's second character",
       false,
       {nullptr, 0, 1, kFoundFromBullet, 1, -1, false},
       0.85,
       0.6},
      {"within the bullet", false, {nullptr, 0, 1, kFoundInBullet, 0, 1, true}, 0.6, 0.85},
      {"the middle digits of a field", true, {nullptr, 0, 1, kFoundText, 1, 3, false}, 0.5, 0.1},
      {"the middle digits, past the last", true, {nullptr, 0, 1, kFoundText, 1, 3, false}, 0.6, 0.9},
  };
  for (const Case& c : kCases) {
    TextBox t;
    if (c.field) {
      // Added before Build, the field becomes character 0, which is the range 0 to 1 that the
      // cases name.
      t.box->Add_Field(PPT_FIELD_SLIDE_NUMBER, &t.err);
      t.Build({{u"ab"}});
    } else {
      t.Build({{u"ab", numbered}});
    }
    ASSERT_EQ(t.Align(3000, 2000, 1234), 0) << c.what;
    const _PPT_L_Item* mark = t.Line(0, 0)->Item(0);
    ASSERT_EQ(mark->Type(), c.field ? PPT_ITEM_FIELD : PPT_ITEM_BULLET) << c.what;
    t.host->found = c.found;
    // The table cannot know the box, which is made anew for each case. Without this the match
    // would belong to no box.
    t.host->found.box = t.box.get();
    Canvas canvas(1200, 400);
    int err = 0;
    DrawTxtbox(t.host.get(), canvas.dc.get(), t.box.get(), nullptr, 0, 0, 3000, 400, &err);
    ASSERT_EQ(err, 0);
    const int y = 3;
    auto at = [&](double f) { return mark->x + static_cast<int>(mark->width * f); };
    EXPECT_TRUE(canvas.Ink(at(c.dark), y)) << c.what;
    EXPECT_FALSE(canvas.Ink(at(c.light), y)) << c.what;
  }
}

TEST(TxboxDraw, ParallelDrawingsOfOneBoxAgree) {
  // Eight pages drawn at once from one laid-out box, each device with an engine of its own:
  // drawers write only into their own styles and strings.
  TextBox t;
  Ref<_PPT_PARA_STYLE> s = TextBox::Style(1);
  s->has_bullet = 1;
  t.box->Add_Field(PPT_FIELD_SLIDE_NUMBER, &t.err);
  t.Build({{u" slide, with a bullet and two lines of centred text", s}});
  ASSERT_EQ(t.Align(1500), 0);
  t.host->page = 4;
  constexpr int kThreads = 8;
  std::vector<std::unique_ptr<Canvas>> canvases;
  std::vector<Owned<_FreetypeLib>> engines;
  for (int i = 0; i < kThreads; ++i) {
    canvases.push_back(std::make_unique<Canvas>(700, 500));
    int err = 0;
    // The device receives a bare pointer, so this list has to own each engine until all threads
    // are done.
    engines.push_back(_FreetypeLib::NewFontLib(nullptr, &err));
    engines.back()->SetFontPath(testing_support::kTextFont, &err);
    canvases.back()->dc->SetFontLib(engines.back().get());
  }
  // Each thread writes only its own element. Starting at -1 makes a drawing that never reports a
  // status fail.
  std::vector<int> status(kThreads, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      DrawTxtbox(t.host.get(), canvases[i]->dc.get(), t.box.get(), nullptr, 0, 0, 1500, 500, &status[i]);
    });
  for (auto& th : threads) th.join();
  const size_t bytes = static_cast<size_t>(canvases[0]->dc->WidthBytes()) * 500;
  // Blank pages would agree with each other as well, so the first must be shown to hold text
  // before the rest are compared with it byte by byte.
  EXPECT_GT(canvases[0]->InkCount(0, 0, 699, 499), 200);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(status[i], 0);
    EXPECT_EQ(std::memcmp(canvases[i]->dc->Bits(), canvases[0]->dc->Bits(), bytes), 0) << i;
  }
}

// Only the returned status is checked, not the pixels: a huge font size, a range ending far past
// the text and an empty last paragraph must be drawn without an error in each direction.
TEST(TxboxDraw, HostileStylesDrawWithinBounds) {
  for (int type : {CHAR_WIDTH_HORZ, CHAR_WIDTH_EA_VERT, CHAR_WIDTH_VERT}) {
    TextBox t;
    t.chars->size = INT32_MAX;
    t.chars->position = 1;
    t.chars->strike_kind = 2;
    t.chars->style_bits = PPT_UNDERLINE;
    Ref<_PPT_PARA_STYLE> s = TextBox::Style(4);
    s->has_bullet = 1;
    t.Build({{u"x y\tz 12", s}, {u"", s}});
    t.box->AddInteract(1, INT32_MAX, nullptr, &t.err);
    ASSERT_EQ(t.Align(50, 50, 3, type), 0);
    Canvas c(64, 64);
    int err = 0;
    DrawTxtbox(t.host.get(), c.dc.get(), t.box.get(), nullptr, 0, 0, 50, 50, &err);
    EXPECT_EQ(err, 0) << type;
  }
}

}  // namespace
}  // namespace zq
