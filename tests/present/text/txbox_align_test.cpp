#include <gtest/gtest.h>

#include "drawing/style/text_style.h"
#include "graphics/font/char_width.h"
#include "graphics/font/freetype_lib.h"
#include "txbox_fixture.h"

namespace zq {
namespace {

using testing_support::Para;
using testing_support::TextBox;
using testing_support::Utf8;

TEST(TxboxAlign, WordsMoveWholeAndTrailingSpaceIsTrimmed) {
  TextBox t;
  t.Build({{u"Hello you"}});
  const int hello_space = t.Width(u"Hello ");
  ASSERT_EQ(t.Align(hello_space + t.Width(u"Hel")), 0);
  ASSERT_EQ(t.Lines(0)->Count(), 2);
  EXPECT_EQ(Utf8(t.LineText(0, 0)), "Hello ");
  EXPECT_EQ(Utf8(t.LineText(0, 1)), "you");
  EXPECT_EQ(t.Line(0, 1)->Item(0)->x, 0);
  EXPECT_EQ(t.Line(0, 0)->LastItem()->width, 0) << "the space at the line end takes no room";
  EXPECT_EQ(t.box->widths.Size(), t.box->Length()) << "every character measured once";
}

TEST(TxboxAlign, LongWordBreaksWhereItOverflows) {
  TextBox t;
  t.Build({{u"Incomprehensibilities"}});
  const int width = t.Width(u"Incompre") + 1;
  ASSERT_EQ(t.Align(width), 0);
  ASSERT_GE(t.Lines(0)->Count(), 2);
  EXPECT_EQ(Utf8(t.LineText(0, 0)), "Incompre");
  EXPECT_LE(t.Line(0, 0)->Length(), width);
}

// A text far longer than any slide can show costs what a slide shows: lines stop somewhat past
// twice the largest slide (56 inches), the characters after them are not measured and the
// paragraphs after them keep no lines.
TEST(TxboxAlign, TextFarPastAnySlideIsNeitherLaidOutNorMeasured) {
  TextBox t;
  t.Build({{std::u16string(200000, u'w')}, {u"after"}});
  ASSERT_EQ(t.Align(2000), 0);
  const int line = t.Line(0, 0)->height;
  ASSERT_GT(line, 0);
  constexpr int kLargestSlides = 2 * 56 * 600;
  EXPECT_GT(t.box->text_height, kLargestSlides);
  EXPECT_LE(t.box->text_height, kLargestSlides + 2 * line);
  EXPECT_LT(t.box->widths.Size(), t.box->Length() / 4);
  EXPECT_EQ(t.Lines(1), nullptr);
}

// Text may overflow its box on purpose, even past the largest slide: short of the bound, every
// paragraph keeps its lines and every character its width.
TEST(TxboxAlign, TextOverflowingItsBoxPastTheLargestSlideIsLaidOutInFull) {
  TextBox t;
  const std::vector<Para> paras(250, Para(u"overflow oooooooooooooooooooo"));
  t.Build(paras);
  ASSERT_EQ(t.Align(100000, 2000), 0);
  EXPECT_GT(t.box->text_height, 56 * 600);
  for (int p = 0; p < 250; ++p) {
    ASSERT_NE(t.Lines(p), nullptr) << p;
    EXPECT_EQ(t.Lines(p)->Count(), 1) << p;
  }
  EXPECT_EQ(t.box->widths.Size(), t.box->Length());
}

TEST(TxboxAlign, LineBreakAndCjkAndHyphen) {
  TextBox t;
  t.Build(
      {{u"ab\x0B"
        u"cd"}});
  ASSERT_EQ(t.Align(5000), 0);
  ASSERT_EQ(t.Lines(0)->Count(), 2) << "a vertical tab ends the line, not the paragraph";
  EXPECT_EQ(Utf8(t.LineText(0, 1)), "cd");

  TextBox c;
  c.Build({{u"\u4e00\u4e01\u4e02\u4e03"}});
  ASSERT_EQ(c.Align(c.Width(u"\u4e00\u4e01") + 1), 0);
  EXPECT_EQ(c.Lines(0)->Count(), 2) << "CJK text wraps between any two characters";
}

TEST(TxboxAlign, EmptyParagraphKeepsTheHeightOfItsFont) {
  TextBox t;
  t.Build({{u"Top"}, {u""}, {u"Bottom"}});
  ASSERT_EQ(t.Align(5000), 0);
  const int full = t.Lines(0)->height;
  EXPECT_GT(full, 150);
  EXPECT_EQ(t.Lines(1)->height, full) << "a blank line is as tall as a line of text";
  EXPECT_EQ(t.Lines(2)->height, full);
  EXPECT_EQ(t.box->text_height, 3 * full);
}

TEST(TxboxAlign, SpacingBeforeAfterAndBetweenLines) {
  TextBox plain;
  plain.Build({{u"a"}, {u"b"}});
  ASSERT_EQ(plain.Align(5000), 0);
  const int h = plain.Lines(0)->height;
  struct Case {
    uint32_t line, before, after;
    int first, second;  // the two paragraph heights
  } cases[] = {
      {100, 0, 0, h, h},
      {200, 0, 0, 2 * h, 2 * h},
      {0xC0000000u | 300, 0, 0, 300, 300},    // an exact line height
      {100, 0x80000000u | 40, 0, h, h + 40},  // not before the box's first line
      {100, 0, 0x80000000u | 40, h + 40, h},  // not after its last paragraph
      {100, 50, 0, h, h + h / 2},             // percent of the font height
  };
  for (const Case& c : cases) {
    Ref<_PPT_PARA_STYLE> s = TextBox::Style();
    s->line_spacing = static_cast<int>(c.line);
    s->space_before = static_cast<int>(c.before);
    s->space_after = static_cast<int>(c.after);
    TextBox t;
    t.Build({{u"a", s}, {u"b", s}});
    ASSERT_EQ(t.Align(5000), 0);
    EXPECT_NEAR(t.Lines(0)->height, c.first, 1) << std::hex << c.line << " " << c.before << " " << c.after;
    EXPECT_NEAR(t.Lines(1)->height, c.second, 1) << std::hex << c.line << " " << c.before << " " << c.after;
  }
}

TEST(TxboxAlign, ExtraBinaryPropertiesTurnOnPictureBulletsAndNumbers) {
  // Paragraph mask with a picture id (bit 23), then empty character and other masks.
  const std::vector<uint8_t> picture = {0, 0, 0x80, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Numbering on (bit 25) with scheme 4 (bit 24), the record cut short inside the start number.
  const std::vector<uint8_t> numbers = {0, 0, 0, 3, 1, 0, 4, 0, 3};
  TextBox t;
  t.host->picture = 9;
  Ref<_PPT_PARA_STYLE> s = TextBox::Style();
  s->has_bullet = 1;
  t.Build({{u"x", s}});
  PptAlignRequest r;
  r.host = t.host.get();
  r.width = 5000;
  r.height = 2000;
  r.extra_props = picture;
  int err = 0;
  TxboxAlign(t.box.get(), nullptr, r, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(t.Line(0, 0)->Item(0)->Type(), PPT_ITEM_BULLET_PICTURE);
  r.extra_props = numbers;
  TxboxAlign(t.box.get(), nullptr, r, &err);
  ASSERT_EQ(err, 0);
  const auto* b = static_cast<const _PPT_LInfo_Bullet*>(t.Line(0, 0)->Item(0));
  ASSERT_EQ(b->Type(), PPT_ITEM_BULLET);
  // The start number is cut short: it reads as 0 and is held at the first number.
  EXPECT_EQ(b->text->Length(), 3) << "(i)";
  EXPECT_EQ(b->text->GetAt(0), '(');
}

// A run names its record of the extra properties by the grouping bits of its style (10-13);
// a name beyond the list gives the paragraph nothing from it.
TEST(TxboxAlign, RunsNameTheirExtraPropertiesByGroup) {
  std::vector<uint8_t> props(12, 0);  // record 0: nothing
  const std::vector<uint8_t> picture = {0, 0, 0x80, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  props.insert(props.end(), picture.begin(), picture.end());
  for (const auto& [group, kind] : {std::pair{1, PPT_ITEM_BULLET_PICTURE}, std::pair{0, PPT_ITEM_BULLET},
                                    std::pair{5, PPT_ITEM_BULLET}}) {
    SCOPED_TRACE(group);
    TextBox t;
    t.host->picture = 9;
    t.chars->style_bits = static_cast<uint32_t>(group) << 10;
    Ref<_PPT_PARA_STYLE> s = TextBox::Style();
    s->has_bullet = 1;
    s->bullet_char = '*';
    t.Build({{u"x", s}});
    PptAlignRequest r;
    r.host = t.host.get();
    r.width = 5000;
    r.height = 2000;
    r.extra_props = props;
    int err = 0;
    TxboxAlign(t.box.get(), nullptr, r, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(t.Line(0, 0)->Item(0)->Type(), kind);
  }
}

TEST(TxboxAlign, ADrawingsDeviceMeasuresWithItsOwnEngine) {
  TextBox viewer_measured;
  viewer_measured.Build({{u"Hello you there"}});
  ASSERT_EQ(viewer_measured.Align(900), 0);

  TextBox t;
  t.Build({{u"Hello you there"}});
  int err = 0;
  Owned<_FreetypeLib> engine = _FreetypeLib::NewFontLib(nullptr, &err);
  engine->SetFontPath(testing_support::kTextFont, &err);
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 8, 8, COLOR_RGB24, &err);
  dc->SetFontLib(engine.get());
  t.viewer->SetCharWidthAlgorism(CHAR_WIDTH_VERT, &err);
  PptAlignRequest r;
  r.host = t.host.get();
  r.width = 900;
  r.height = 2000;
  r.dc = dc.get();
  TxboxAlign(t.box.get(), nullptr, r, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(t.viewer->CharWidthAlgorismType(), CHAR_WIDTH_VERT) << "the viewer's policy is left alone";
  ASSERT_EQ(t.Lines(0)->Count(), viewer_measured.Lines(0)->Count());
  for (int i = 0; i < t.box->Length(); ++i) EXPECT_EQ(t.box->widths[i], viewer_measured.box->widths[i]);
}

TEST(TxboxAlign, ParagraphsTakeTheSizeOfTheirLevel) {
  // One character run without a style of its own over a level-0 and a level-1 paragraph.
  TextBox t;
  Ref<_PPT_STYLE> master = _PPT_STYLE::New(nullptr, 1, &t.err);
  for (int level : {0, 1}) {
    Ref<_PPT_STYLE_LEVEL> l = _PPT_STYLE_LEVEL::New(nullptr, level, true, &t.err);
    l->chars->size = level == 0 ? 1200 : 4800;
    master->SetLevel(l.get());
  }
  t.box->SetStyle(master.get());
  for (char16_t c : std::u16string(u"MM\rMM")) t.box->Add_Char(c, &t.err);
  t.box->TextProp()->Add_Para(0, 3, 0, TextBox::Style().get(), &t.err);
  t.box->TextProp()->Add_Para(3, 2, 1, TextBox::Style().get(), &t.err);
  t.box->TextProp()->Add_Char(0, 5, nullptr, &t.err);
  ASSERT_EQ(t.Align(5000), 0);
  EXPECT_NEAR(t.box->widths[3], 4 * t.box->widths[0], 4);
  EXPECT_GT(t.Lines(1)->height, 3 * t.Lines(0)->height);
}

TEST(TxboxAlign, Alignments) {
  struct Case {
    int alignment;
    bool right_edge;  // the text ends at the limit
    bool centred;
  } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}};
  for (const Case& c : cases) {
    TextBox t;
    t.Build({{u"abc", TextBox::Style(c.alignment)}});
    ASSERT_EQ(t.Align(3000), 0);
    const _PPT_L_Item* item = t.Line(0, 0)->Item(0);
    const int w = t.Width(u"abc");
    const int expected = c.right_edge ? 3000 - w : c.centred ? (3000 - w) / 2 : 0;
    EXPECT_EQ(item->x, expected) << "alignment " << c.alignment;
  }
}

TEST(TxboxAlign, JustifyWidensSpacesButNotTheLastLine) {
  TextBox t;
  t.Build({{u"aa bb cc dd ee ff", TextBox::Style(3)}});
  ASSERT_EQ(t.Align(t.Width(u"aa bb cc d")), 0);
  ASSERT_EQ(t.Lines(0)->Count(), 2);
  const _PPT_LInfo* first = t.Line(0, 0);
  const _PPT_L_Item* last_word = first->Item(first->Count() - 2);
  EXPECT_NEAR(last_word->x + last_word->width, t.Width(u"aa bb cc d"), 2) << "a full line reaches the edge";
  const _PPT_LInfo* second = t.Line(0, 1);
  EXPECT_EQ(second->Item(0)->x, 0);
  EXPECT_EQ(second->Item(1)->width, t.box->widths[2]) << "the last line is not stretched";
}

// Damaged text may leave a bulleted paragraph without a character run: it is laid out without
// its bullet, also after a paragraph that has one.
// The laid-out width is the widest line: its items and the gaps between them, and at least as far
// as its last item reaches from the area's start.
TEST(TxboxAlign, TheWidestLineCoversItsItemsAndTheirReach) {
  const struct {
    const char* what;
    int alignment;
    int indent, margin;  // of a bulleted paragraph, in master units; -1 for none
  } kCases[] = {
      {"centred, wider than its area", 1, -1, -1},
      {"right-aligned, wider than its area", 2, -1, -1},
      {"bullet indented, text beyond the area", 0, 576, 1152},
  };
  for (const auto& c : kCases) {
    TextBox t;
    Ref<_PPT_PARA_STYLE> s = TextBox::Style(c.alignment);
    if (c.indent >= 0) {
      s->has_bullet = 1;
      s->indent = c.indent;
      s->margin_left = c.margin;
    }
    t.Build({{u"WWWWWWWW", s}});
    PptAlignRequest r;
    r.width_type = CHAR_WIDTH_HORZ;
    r.host = t.host.get();
    r.width = 1000;
    r.height = 2000;
    r.wrap = false;
    int status = 0;
    TxboxAlign(t.box.get(), nullptr, r, &status);
    ASSERT_EQ(status, 0) << c.what;
    ASSERT_EQ(t.Lines(0)->Count(), 1) << c.what;
    const _PPT_LInfo* line = t.Line(0, 0);
    int64_t items = 0;
    for (int i = 0; i < line->Count(); ++i) items += line->Item(i)->width;
    const _PPT_L_Item* first = line->Item(0);
    const _PPT_L_Item* last = line->Item(line->Count() - 1);
    const int64_t along = int64_t{last->x} + last->width - first->x;
    EXPECT_GE(t.box->text_width, items) << c.what;
    EXPECT_GE(t.box->text_width, along) << c.what;
    EXPECT_GE(t.box->text_width, int64_t{last->x} + last->width) << c.what;
    EXPECT_EQ(t.box->text_width, std::max<int64_t>(along, int64_t{last->x} + last->width)) << c.what;
    if (c.indent >= 0) {
      EXPECT_EQ(first->x, 600) << c.what;
    }
  }
}

TEST(TxboxAlign, ABulletedParagraphWithoutARunHasNoBullet) {
  TextBox t;
  Ref<_PPT_PARA_STYLE> s = TextBox::Style();
  s->has_bullet = 1;
  for (char16_t c : std::u16string(u"ab\rcd\ref")) t.box->Add_Char(static_cast<uint16_t>(c), &t.err);
  t.box->TextProp()->Add_Para(0, 3, 0, s.get(), &t.err);
  t.box->TextProp()->Add_Para(3, 3, 0, s.get(), &t.err);
  t.box->TextProp()->Add_Para(6, 2, 0, s.get(), &t.err);
  t.box->TextProp()->Add_Char(3, 3, t.chars.get(), &t.err);
  ASSERT_EQ(t.err, 0);
  ASSERT_EQ(t.Align(5000), 0);
  for (int para : {0, 2}) {
    ASSERT_GE(t.Lines(para)->Count(), 1) << para;
    const _PPT_LInfo* line = t.Line(para, 0);
    for (int i = 0; i < line->Count(); ++i) EXPECT_NE(line->Item(i)->Type(), PPT_ITEM_BULLET) << para;
  }
  EXPECT_EQ(t.Line(1, 0)->Item(0)->Type(), PPT_ITEM_BULLET);
}

TEST(TxboxAlign, ContinuationLinesOfBulletedOpenXmlTextStartAtTheMargin) {
  for (int indent : {-288, 0, 144}) {
    TextBox t;
    Ref<_PPT_PARA_STYLE> s = TextBox::Style();
    s->has_bullet = 1;
    s->margin_left_x = 576;  // one inch in master units: 600 document units
    s->indent_x = indent;
    t.Build({{u"one two three four five six", s}});
    ASSERT_EQ(t.Align(1800), 0);
    ASSERT_GE(t.Lines(0)->Count(), 2);
    EXPECT_EQ(t.Line(0, 0)->Item(0)->Type(), PPT_ITEM_BULLET);
    for (int l = 1; l < t.Lines(0)->Count(); ++l)
      EXPECT_EQ(t.Line(0, l)->Item(0)->x, 600) << "indent " << indent;
    EXPECT_GE(t.Line(0, 0)->Item(1)->x, 600);
  }
}

TEST(TxboxAlign, TabStops) {
  // Default stops: a distance below 1 falls back to the inch of the default ruler.
  for (auto [distance, expected] : {std::pair{0, 600}, {1, 600}, {576, 300}, {1152, 600}}) {
    TextBox t;
    t.box->TextProp()->default_tab = distance;
    t.Build({{u"\tx"}});
    ASSERT_EQ(t.Align(3000), 0);
    EXPECT_EQ(t.Line(0, 0)->Item(1)->x, expected) << distance;
  }
  // Right and decimal stops at 2304 (1200 units).
  struct Case {
    int kind;
    const char16_t* text;
    const char16_t* before_stop;  // what ends at the stop
  } cases[] = {{2, u"\t1234", u"1234"}, {3, u"\t12.5", u"12"}, {1, u"\tabcd", nullptr}};
  for (const Case& c : cases) {
    TextBox t;
    Ref<_PPT_PARA_STYLE> s = TextBox::Style();
    s->tabs.AddTabItem(2304, c.kind, &t.err);
    t.Build({{c.text, s}});
    ASSERT_EQ(t.Align(3000), 0);
    const _PPT_L_Item* text = t.Line(0, 0)->Item(1);
    if (c.before_stop) {
      EXPECT_EQ(text->x + t.Width(std::u16string(u"\t") + c.before_stop) - t.Width(u"\t"), 1200) << c.kind;
    } else {
      EXPECT_EQ(text->x + text->width / 2, 1200 + 0) << "centred on the stop";
    }
  }
  // Letters after a decimal stop act as after a left one.
  TextBox t;
  Ref<_PPT_PARA_STYLE> s = TextBox::Style();
  s->tabs.AddTabItem(2304, 3, &t.err);
  t.Build({{u"\tabc", s}});
  ASSERT_EQ(t.Align(3000), 0);
  EXPECT_EQ(t.Line(0, 0)->Item(1)->x, 1200);
}

TEST(TxboxAlign, NumberingCountsAndSkipsEmptyParagraphs) {
  TextBox t;
  auto numbered = [] {
    Ref<_PPT_PARA_STYLE> s = TextBox::Style();
    s->has_bullet = 1;
    s->has_numbering = 1;
    s->numbering_scheme = 3;
    s->numbering_start = 1;
    return s;
  };
  Ref<_PPT_PARA_STYLE> plain = TextBox::Style();
  t.Build({{u"a", numbered()},
           {u"", numbered()},
           {u"b", numbered()},
           {u"sub", numbered(), 1},
           {u"c", numbered()},
           {u"none", plain},
           {u"d", numbered()},
           {u"", numbered()}});
  ASSERT_EQ(t.Align(5000), 0);
  auto bullet = [&](int para) -> std::string {
    const _PPT_L_Item* item = t.Line(para, 0)->Item(0);
    if (item->Type() != PPT_ITEM_BULLET) return "-";
    const auto* b = static_cast<const _PPT_LInfo_Bullet*>(item);
    std::string s = item->visible ? "" : "hidden ";
    for (int i = 0; i < b->text->Length(); ++i) s += static_cast<char>(b->text->GetAt(i));
    return s;
  };
  EXPECT_EQ(bullet(0), "1.");
  EXPECT_EQ(bullet(1), "hidden 2.");
  EXPECT_EQ(bullet(2), "2.");
  EXPECT_EQ(bullet(3), "1.");
  EXPECT_EQ(bullet(4), "3.");
  EXPECT_EQ(bullet(5), "-");
  EXPECT_EQ(bullet(6), "1.") << "a paragraph without a bullet starts numbering again";
  EXPECT_EQ(bullet(7), "hidden 2.") << "nor does the empty last paragraph show one";
}

TEST(TxboxAlign, FieldsAndPictureBullets) {
  TextBox t;
  Ref<_PPT_PARA_STYLE> s = TextBox::Style();
  s->has_bullet = 1;
  s->bullet_picture = 7;
  t.host->picture = 7;
  t.box->Add_Field(PPT_FIELD_SLIDE_NUMBER, &t.err);
  t.box->Add_Field(PPT_FIELD_HEADER, &t.err);  // no text: takes no room
  t.Build({{u"", s}});
  ASSERT_EQ(t.Align(5000, 2000, 12), 0);
  const _PPT_LInfo* line = t.Line(0, 0);
  ASSERT_EQ(line->Count(), 2);
  const auto* pic = static_cast<const _PPT_LInfo_BulletPic*>(line->Item(0));
  ASSERT_EQ(pic->Type(), PPT_ITEM_BULLET_PICTURE);
  EXPECT_EQ(pic->picture_width, 2400 / 12 * 82 / 100) << "a 24-point run gives a 164-unit picture";
  const auto* field = static_cast<const _PPT_LInfo_MCAtom*>(line->Item(1));
  ASSERT_EQ(field->Type(), PPT_ITEM_FIELD);
  EXPECT_EQ(field->text->Length(), 2);
  EXPECT_EQ(field->text->GetAt(0), '1');
  EXPECT_EQ(field->deferred, 0);
}

// A slide number left to the page being drawn holds the room of two digits, so that a
// right-aligned number of slides 10 to 99 ends where the text area ends, as typed digits do.
TEST(TxboxAlign, DeferredSlideNumbersHoldTwoDigitsOfRoom) {
  TextBox field;
  field.box->Add_Field(PPT_FIELD_SLIDE_NUMBER, &field.err);
  field.Build({{u"", TextBox::Style(2)}});
  ASSERT_EQ(field.Align(3000, 2000, -1), 0);
  const auto* item = static_cast<const _PPT_LInfo_MCAtom*>(field.Line(0, 0)->Item(0));
  ASSERT_EQ(item->Type(), PPT_ITEM_FIELD);
  EXPECT_EQ(item->deferred, 1);
  TextBox typed;
  typed.Build({{u"12", TextBox::Style(2)}});
  ASSERT_EQ(typed.Align(3000), 0);
  EXPECT_EQ(item->x, typed.Line(0, 0)->Item(0)->x);
  EXPECT_EQ(item->width, typed.Width(u"12"));
}

// A date field in text whose host has no date formats of its own (a workbook's text box, a .ppt
// slide) still shows the day, as year-month-day, rather than failing the whole box.
TEST(TxboxAlign, DateFieldsShowTheDayWithoutFormatsOfTheHost) {
  for (const int kind : {PPT_FIELD_DATETIME, PPT_FIELD_DATE_FIRST, PPT_FIELD_DATE_LAST}) {
    TextBox t;
    t.box->Add_Field(kind, &t.err);
    t.Build({{u" x"}});
    ASSERT_EQ(t.Align(5000), 0) << kind;
    const _PPT_LInfo* line = t.Line(0, 0);
    ASSERT_GE(line->Count(), 1) << kind;
    const auto* field = static_cast<const _PPT_LInfo_MCAtom*>(line->Item(0));
    ASSERT_EQ(field->Type(), PPT_ITEM_FIELD) << kind;
    ASSERT_TRUE(field->text) << kind;
    ASSERT_EQ(field->text->Length(), 10) << kind;
    for (int i = 0; i < 10; ++i) {
      const int c = field->text->GetAt(i);
      if (i == 4 || i == 7)
        EXPECT_EQ(c, '-') << kind;
      else
        EXPECT_TRUE(c >= '0' && c <= '9') << kind << " at " << i;
    }
    EXPECT_GT(field->width, 0) << kind;
  }
}

// Open XML text may run downwards; .ppt text only turned (flow 1). Anchoring moves vertical
// lines across the width, from the right edge.
TEST(TxboxAlign, TextFlowChoosesTheDirectionAndAnchoring) {
  struct Case {
    bool open_xml;
    int flow;
    int type;  // laid out in
  } cases[] = {
      {true, 0, CHAR_WIDTH_HORZ},      {true, 5, CHAR_WIDTH_VERT},    // "vert"
      {true, 100, CHAR_WIDTH_EA_VERT}, {true, 101, CHAR_WIDTH_VERT},  // "eaVert", "vert270"
      {false, 5, CHAR_WIDTH_HORZ},     {false, 1, CHAR_WIDTH_VERT_PPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.open_xml << " " << c.flow);
    TextBox t;
    if (!c.open_xml) t.box = _PPT_TxBx::New(nullptr, &t.err);
    t.Build({{u"Hi"}});
    int err = 0;
    Ref<_MS_TEXT_STYLE> style = _MS_TEXT_STYLE::New(nullptr, t.viewer.get(), &err);
    style->flow = c.flow;
    style->anchor = 1;  // middle
    PptAlignRequest r;
    r.host = t.host.get();
    r.width = 3000;
    r.height = 2000;
    TxboxAlign(t.box.get(), style.get(), r, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(t.box->text_type, c.type);
    ASSERT_GT(t.box->text_height, 0);
    const int across = _CHAR_WIDTH_ALGORISM::IsVertical(c.type) ? r.width : r.height;
    EXPECT_EQ(t.box->vertical_offset, (across - t.box->text_height) / 2);
  }
}

TEST(TxboxAlign, HostileValuesStayInBounds) {
  // Runs beyond the text, levels outside the ruler, spacing and bullet sizes near the limits.
  TextBox t;
  for (char16_t c : std::u16string(u"abc def")) t.box->Add_Char(c, &t.err);
  Ref<_PPT_PARA_STYLE> s = TextBox::Style(5);
  s->has_bullet = 1;
  s->has_numbering = 1;
  s->numbering_scheme = 1;
  s->numbering_start = 0xFFFFFFFFu;
  s->bullet_size = static_cast<int>(0x80000000u | 0x7FFFFFFFu);
  s->line_spacing = static_cast<int>(0xC0000000u | 0x3FFFFFFFu);
  s->space_before = static_cast<int>(0x7FFFFFFF);
  s->margin_left_x = INT32_MAX;
  s->indent_x = INT32_MAX;
  t.box->TextProp()->Add_Para(0, 1000000, -1, s.get(), &t.err);
  t.box->TextProp()->Add_Para(-5, 3, 99, s.get(), &t.err);
  t.box->TextProp()->Add_Char(2, INT32_MAX, t.chars.get(), &t.err);
  t.box->TextProp()->default_tab = 1;
  ASSERT_EQ(t.Align(1), 0);
  EXPECT_GE(t.box->text_height, 0);
}

}  // namespace
}  // namespace zq
