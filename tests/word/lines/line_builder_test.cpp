#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "line_fixture.h"
#include "word/lines/field_items.h"
#include "word/pages/section_layout.h"

namespace zq {
namespace {

using testing_support::LineDoc;
using testing_support::Lines;
using Strings = std::vector<std::string>;

TEST(LineBuilder, BreaksBetweenWordsAndInsideTooLongWords) {
  struct Case {
    const char* text;
    Strings lines;
  } cases[] = {
      {"aaaa bbbb cccc\r", {"aaaa bbbb ", "cccc"}},        // a word that does not fit moves whole
      {"aaaaaaaaaaaaa\r", {"aaaaaaaaaa", "aaa"}},          // a word alone is cut where it overflows
      {"aaa-bbbbbbb\r", {"aaa-", "bbbbbbb"}},              // the hyphen is its own item
      {"aaaaaaaaa       b\r", {"aaaaaaaaa       ", "b"}},  // spaces hang past the limit, never break
      {"ab\x0b"
       "cd\r",
       {"ab", "cd"}},  // a manual line break
  };
  for (const Case& c : cases) {
    LineDoc d;
    _W_TEXT_PARA* para = d.Para(d.Text(c.text));
    ASSERT_EQ(d.Layout(para), ERR_OK) << c.text;
    EXPECT_TRUE(d.aligner->IsParaDone());
    EXPECT_EQ(Lines(para), c.lines) << c.text;
    EXPECT_EQ(para->height, 108 * static_cast<int>(c.lines.size())) << c.text;  // single spacing
  }
}

// Left edge of character `idx` of `run` on `line`, from the item that holds it.
float CharX(const _W_P_Line* line, const _W_BASE_CHAR* run, int idx) {
  for (const _W_P_L_Item* i = line->First(); i; i = i->Next()) {
    if (i->FirstChar() != run || i->FirstIdx() > idx || i->EndIdx() <= idx) continue;
    const float extra = _W_P_L_Item::IsString(i) ? static_cast<const _W_LInfo_Str*>(i)->extra_per_char : 0;
    return i->x + run->Widths(i->FirstIdx(), idx) + extra * static_cast<float>(idx - i->FirstIdx());
  }
  return -1;
}

TEST(LineBuilder, AlignsAndJustifies) {
  // "aa bb\x0b" on a 1000-wide line: 200 + 50 + 200 = 450 used.
  struct Case {
    int jc;
    float first_x, second_x;  // of "aa" and "bb" on the first line
  } cases[] = {
      {0, 0, 250},
      {1, 275, 525},
      {2, 550, 800},
      {3, 0, 800},  // the space takes the rest; the line is not the last
  };
  for (const Case& c : cases) {
    LineDoc d;
    Ref<_W_PARA_STYLE> props = d.Props();
    props->jc = static_cast<int8_t>(c.jc);
    _W_TEXT_CHAR* text = d.Text("aa bb aaaaaaaa\r");
    _W_TEXT_PARA* para = d.Para(text, props);
    ASSERT_EQ(d.Layout(para), ERR_OK);
    const _W_P_Line* line = static_cast<const _W_P_Line*>(para->Line());
    EXPECT_FLOAT_EQ(CharX(line, text, 0), c.first_x) << "jc " << c.jc;
    EXPECT_FLOAT_EQ(CharX(line, text, 3), c.second_x) << "jc " << c.jc;
    // A finished line keeps packed text of one run as one item; stretched spaces and the
    // trailing space, which takes no width, stay apart.
    EXPECT_EQ(line->Items().Count(), c.jc == 3 ? 4 : 2) << "jc " << c.jc;
    // The last line of a justified paragraph is left alone.
    EXPECT_FLOAT_EQ(line->NextLine()->First()->width, 800) << "jc " << c.jc;
  }
}

TEST(LineBuilder, FieldAndBookmarkMarksTakeNoShareOfADistributedLine) {
  auto layout = [](LineDoc& d, _W_TEXT_CHAR* first) {
    Ref<_W_PARA_STYLE> props = d.Props();
    props->jc = 4;
    _W_TEXT_PARA* para = d.Para(first, props);
    EXPECT_EQ(d.Layout(para), ERR_OK);
    return static_cast<const _W_P_Line*>(para->Line());
  };
  LineDoc plain;
  _W_TEXT_CHAR* text = plain.Text("abcde\r");
  const float expected = CharX(layout(plain, text), text, 4);

  LineDoc d;
  _W_TEXT_CHAR* first = d.Text("ab");
  d.Mark();
  d.Spec({kSpecFieldBegin});
  d.Text(" REF x ");
  d.Spec({kSpecFieldSeparator});
  d.Text("cd");
  d.Spec({kSpecFieldEnd});
  _W_TEXT_CHAR* last = d.Text("e\r");
  const _W_P_Line* line = layout(d, first);
  EXPECT_FLOAT_EQ(CharX(line, last, 0), expected);
  int marks = 0;
  for (const _W_P_L_Item* i = line->First(); i; i = i->Next()) {
    if (i->Type() == kItemField || i->Type() == kItemFieldEnd || i->Type() == kItemBookmark) {
      ++marks;
      EXPECT_EQ(i->width, 0) << "item type " << i->Type();
    }
  }
  EXPECT_EQ(marks, 3);
}

TEST(LineBuilder, EveryRunIsVisitedOnceAndHiddenTextIsSkipped) {
  LineDoc d;
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> hidden = d.doc->BaseCStyle()->CloneRecord(&err);
  hidden->fVanish = 1;
  Ref<_W_CHAR_STYLE> deleted = d.doc->BaseCStyle()->CloneRecord(&err);
  deleted->fRMarkDel = 1;
  _W_TEXT_CHAR* first = d.Text("ab");
  d.Text("");            // an empty run yields no character
  d.Mark(hidden.get());  // a bookmark inside hidden text
  d.Text("xx", hidden.get());
  d.Mark(deleted.get());
  d.Text("yy", deleted.get());
  d.Mark();
  d.Text("cd\r");
  _W_TEXT_PARA* para = d.Para(first);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  EXPECT_TRUE(d.aligner->IsParaDone());
  EXPECT_EQ(Lines(para), Strings{"abcd"});
  int bookmarks = 0;
  for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(para->Line())->First(); i; i = i->Next())
    bookmarks += i->Type() == kItemBookmark;
  EXPECT_EQ(bookmarks, 1);
}

TEST(LineBuilder, AnObjectTheReaderCannotMakeIsLeftOutAndTheTextGoesOn) {
  // The test source makes no pictures and no drawings: both answer a failure.
  for (int code : {kSpecPicture, kSpecDrawing}) {
    LineDoc d;
    _W_TEXT_CHAR* first = d.Text("ab");
    d.Spec({code});
    d.Text("cd\r");
    _W_TEXT_PARA* para = d.Para(first);
    EXPECT_EQ(d.Layout(para), ERR_OK) << code;
    EXPECT_TRUE(d.aligner->IsParaDone()) << code;
    EXPECT_EQ(Lines(para), Strings{"abcd"}) << code;
  }
}

TEST(LineBuilder, HiddenReferencedPicturesAreKeptByIdAndNotLaidOut) {
  LineDoc d;
  d.source.makes_pictures = true;
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> hidden = d.doc->BaseCStyle()->CloneRecord(&err);
  hidden->fVanish = hidden->fSpec = 1;
  hidden->rsidProp = 7;
  _W_TEXT_CHAR* first = d.Text("ab");
  _W_SPEC_CHAR* kept = d.Spec({kSpecPicture, kSpecPicture}, hidden.get());
  _W_SPEC_CHAR* shown = d.Spec({kSpecPicture});
  d.Text("c\r");
  _W_TEXT_PARA* para = d.Para(first);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  // Ids follow the order layout meets them; the shown picture takes none and stands in the line.
  EXPECT_EQ(d.doc->FindRsObject(0), kept->QueryObject(kept->cp));
  EXPECT_EQ(d.doc->FindRsObject(1), kept->QueryObject(kept->cp + 1));
  EXPECT_NE(d.doc->FindRsObject(0), d.doc->FindRsObject(1));
  EXPECT_EQ(d.doc->FindRsObject(2), nullptr);
  int drawn = 0;
  for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(para->Line())->First(); i; i = i->Next())
    if (i->Type() == kItemDraw) {
      ++drawn;
      EXPECT_EQ(static_cast<const _W_LInfo_Draw*>(i)->object.get(), shown->QueryObject(shown->cp));
    }
  EXPECT_EQ(drawn, 1);
  // Laid out again (a relayout), the kept pictures are found linked and not registered twice.
  ASSERT_EQ(d.Layout(para), ERR_OK);
  EXPECT_EQ(d.doc->FindRsObject(2), nullptr);
}

TEST(LineBuilder, WaitsForTextStillBeingReadAndNeverShortensIt) {
  LineDoc d;
  _W_TEXT_CHAR* first = d.Text("aaa ");
  _W_TEXT_CHAR* growing = d.Text("bb");
  _W_TEXT_PARA* para = d.Para(first);
  d.source.reading = true;
  d.source.growing = growing;
  int err = ERR_OK, steps = 0;
  d.aligner->BeginPara(para, &err);
  // However often it is asked, the builder waits and keeps its place.
  for (int i = 0; i < 200; ++i) {
    d.aligner->DoLineinfoAlign(&steps, &err);
    ASSERT_EQ(err, ERR_CONTINUE);
  }
  EXPECT_EQ(growing->WidthCount(), 0);
  // The reader finishes the run and the paragraph.
  for (char c : std::string("bbbbbb\r")) growing->AddChar(c, &err);
  para->AssignText(growing, 0, -1);
  d.source.reading = false;
  d.aligner->DoLineinfoAlign(&steps, &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(Lines(para), (Strings{"aaa ", "bbbbbbbb"}));
  EXPECT_EQ(growing->WidthCount(), growing->Length());
}

TEST(LineBuilder, FieldInstructionsAreHiddenEvenWithNestedFields) {
  LineDoc d;
  _W_TEXT_CHAR* first = d.Text("a");
  d.Spec({kSpecFieldBegin});
  d.Text(" IF ");
  d.Spec({kSpecFieldBegin});
  d.Text(" PAGE ");
  d.Spec({kSpecFieldSeparator});
  d.Text("7");
  d.Spec({kSpecFieldEnd});
  d.Text(" = 1 \"x\" ");  // still the outer instruction
  d.Spec({kSpecFieldSeparator});
  d.Text("shown");
  d.Spec({kSpecFieldEnd});
  d.Spec({kSpecFieldEnd});  // a stray end mark closes nothing
  d.Text("b\r");
  _W_TEXT_PARA* para = d.Para(first);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  EXPECT_EQ(Lines(para), Strings{"ashownb"});
}

TEST(LineBuilder, TabStops) {
  struct Case {
    const char* name;
    int stop_twips;  // 0: default stops only
    uint8_t kind;
    const char* text;
    float word_x;  // of the item after the tab
  } cases[] = {
      {"default", 0, 0, "a\tb\r", 720},  // first default stop after a + allowance
      {"default skips", 0, 0, "aaaaaaa\tb\r", 1440},
      {"left", 1440, 0, "a\tb\r", 600},
      {"right", 1440, 2, "a\tbb\r", 400},  // ends at the stop
      {"centre", 1440, 1, "a\tbb\r", 500},
      {"right overfull", 480, 2, "a\tbbbb\r", 100},  // no room: the text follows the tab
  };
  for (const Case& c : cases) {
    LineDoc d(3000);
    Ref<_W_PARA_STYLE> props = d.Props();
    int err = ERR_OK;
    if (c.stop_twips) props->AddTab(c.stop_twips, c.kind, &err);
    _W_TEXT_PARA* para = d.Para(d.Text(c.text), props);
    ASSERT_EQ(d.Layout(para), ERR_OK) << c.name;
    const _W_P_L_Item* tab = static_cast<const _W_P_Line*>(para->Line())->First()->Next();
    ASSERT_EQ(tab->Type(), kItemTab) << c.name;
    EXPECT_FLOAT_EQ(tab->Next()->x, c.word_x) << c.name;
    EXPECT_FLOAT_EQ(tab->Right(), c.word_x) << c.name;
  }
}

TEST(LineBuilder, TextAfterARightTabFillsTheLineAsIfTheTabWereEmpty) {
  // A right stop at 800 in a column of 1000: "bbb cccc" (750) grows left from the stop and
  // still fits, since the line counts only the tab's start and the block's width.
  LineDoc d(1000);
  Ref<_W_PARA_STYLE> props = d.Props();
  int err = ERR_OK;
  props->AddTab(1920, 2, &err);
  _W_TEXT_PARA* para = d.Para(d.Text("\tbbb cccc\r"), props);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  EXPECT_EQ(para->Line(), para->LastLine()) << "one line";
  const _W_P_L_Item* tab = static_cast<const _W_P_Line*>(para->Line())->First();
  ASSERT_EQ(tab->Type(), kItemTab);
  EXPECT_FLOAT_EQ(tab->Next()->x, 50);
  const _W_P_L_Item* last = tab;
  while (last->Next() && last->Next()->Type() == kItemString) last = last->Next();
  EXPECT_FLOAT_EQ(last->Right(), 800) << "the block ends at the stop";
}

TEST(LineBuilder, RightAndCentreStopsPlaceAnInlinePictureByItsWidth) {
  struct Case {
    const char* name;
    uint8_t kind;
    float picture_x;  // the picture is 200 units wide
  } cases[] = {{"left", 0, 600}, {"centre", 1, 500}, {"right", 2, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineDoc d(3000);
    d.source.makes_pictures = true;
    Ref<_W_PARA_STYLE> props = d.Props();
    int err = ERR_OK;
    props->AddTab(1440, c.kind, &err);
    _W_TEXT_CHAR* first = d.Text("a\t");
    d.Spec({kSpecPicture});
    d.Text("b\r");
    _W_TEXT_PARA* para = d.Para(first, props);
    ASSERT_EQ(d.Layout(para), ERR_OK);
    const _W_P_L_Item* tab = static_cast<const _W_P_Line*>(para->Line())->First()->Next();
    ASSERT_EQ(tab->Type(), kItemTab);
    ASSERT_NE(tab->Next(), nullptr);
    ASSERT_EQ(tab->Next()->Type(), kItemDraw);
    EXPECT_FLOAT_EQ(tab->Next()->x, c.picture_x);
    ASSERT_NE(tab->Next()->Next(), nullptr);
    EXPECT_FLOAT_EQ(tab->Next()->Next()->x, c.picture_x + 200) << "the text goes on after the picture";
  }
}

TEST(LineBuilder, AnInlinePictureTakesTheDescentOfItsCharactersFont) {
  // The picture is 100 units high; its character's font sits 20 units below the baseline per
  // 10 points. The line reaches that far below the picture, whatever the other text's font.
  struct Case {
    int hps;     // the picture character's size
    int hpsPos;  // its raised position, half-points
    int descent, ascent, height;
  } cases[] = {
      {20, 0, 20, 100, 120},
      {40, 0, 40, 100, 140},
      {40, 6, 40, 125, 165},  // raised 25 units
      {40, -6, 40, -1, 140},  // lowered 25 units: below by descent and drop (the mark stands higher)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hps * 100 + c.hpsPos);
    LineDoc d;
    d.measure.sized = true;
    d.source.makes_pictures = true;
    int err = ERR_OK;
    Ref<_W_CHAR_STYLE> props = d.doc->BaseCStyle()->CloneRecord(&err);
    props->hps = static_cast<uint16_t>(c.hps);
    props->hpsPos = static_cast<int16_t>(c.hpsPos);
    _W_SPEC_CHAR* first = d.Spec({kSpecPicture}, props.get());
    d.Text("\r");
    _W_TEXT_PARA* para = d.Para(first);
    ASSERT_EQ(d.Layout(para), ERR_OK);
    const _W_P_Line* line = static_cast<const _W_P_Line*>(para->Line());
    ASSERT_NE(line->First(), nullptr);
    ASSERT_EQ(line->First()->Type(), kItemDraw);
    const auto* item = static_cast<const _W_LInfo_Draw*>(line->First());
    EXPECT_EQ(item->CharDescender(), c.descent);
    if (c.ascent >= 0) {
      EXPECT_EQ(line->ascent, c.ascent);
    }
    EXPECT_EQ(line->Height(), c.height);
  }
}

TEST(LineBuilder, DecimalTabAlignsTheSeparator) {
  LineDoc d(5000);
  Ref<_W_PARA_STYLE> props = d.Props();
  int err = ERR_OK;
  props->AddTab(2400, 3, &err);  // 1000 units
  _W_TEXT_PARA* para = d.Para(d.Text("\t1,234.56\r"), props);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  const _W_P_L_Item* number = static_cast<const _W_P_Line*>(para->Line())->First()->Next();
  // "1,234" (5 characters) ends at the stop; the point and decimals follow it.
  EXPECT_FLOAT_EQ(number->x, 500);
}

TEST(LineBuilder, LineSpacingRules) {
  struct Case {
    int dya_line;
    bool multiple;
    int ascent, height;
  } cases[] = {
      {240, true, 96, 108},        // single: our 108% rule
      {480, true, 96, 216},        // double
      {-720, false, 96, 300},      // exactly 300 units
      {-120, false, 96 - 50, 50},  // exact and smaller: the baseline moves up
      {720, false, 96, 300},       // at least 300
      {120, false, 96, 100},       // at least less than the font
      {0, true, 96, 108},          // a multiple of zero or less counts as single
      {-480, true, 96, 108},
      {-1, false, 96 - 99, 1},  // an exact height below one unit still moves the next line
  };
  for (const Case& c : cases) {
    testing_support::FixedMeasure m;
    int err = ERR_OK;
    Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
    props->dyaLine = static_cast<int16_t>(c.dya_line);
    props->grfPap = c.multiple ? static_cast<uint32_t>(kPapMultLinespace) : 0u;
    int ascent = 80, height = 100;
    m.calcLine(props.get(), &ascent, &height);
    EXPECT_EQ(ascent, c.ascent) << c.dya_line;
    EXPECT_EQ(height, c.height) << c.dya_line;
  }
  {
    // Inside an East Asian layout group line spacing is off: only the baseline moves down.
    testing_support::FixedMeasure m;
    m.fe_layout_mode = true;
    int err = ERR_OK;
    Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
    props->dyaLine = -720;
    int ascent = 80, height = 100;
    m.calcLine(props.get(), &ascent, &height);
    EXPECT_EQ(ascent, 89);  // 80 x 1.12
    EXPECT_EQ(height, 100);
  }
  // Lines snap to the document grid when the paragraph asks for it.
  testing_support::FixedMeasure m;
  m.grid = WDocGrid{250, 1};
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
  props->grfPap = kPapMultLinespace | kPapUsePgsuSettings;
  int ascent = 80, height = 100;
  m.calcLine(props.get(), &ascent, &height);
  EXPECT_EQ(height, 250);
  EXPECT_EQ(ascent, 100 * 450 / 1000 + 40);
}

TEST(LineBuilder, GridRoundsUpOrToTheNearestPitch) {
  // Font heights whose single spacing (108%) is 400, 360 and 100 units, on a 300-unit grid.
  struct Case {
    int font_height;
    int up;    // the next whole pitch
    int near;  // whole pitches once 0.3 of one is passed, at least one
  };
  const Case cases[] = {{371, 600, 600}, {334, 600, 300}, {93, 300, 300}, {556, 600, 600}};
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
  props->grfPap = kPapMultLinespace | kPapUsePgsuSettings;
  for (const Case& c : cases) {
    for (const bool near : {false, true}) {
      testing_support::FixedMeasure m;
      m.grid = WDocGrid{300, 2, near};
      int ascent = 80, height = c.font_height;
      m.calcLine(props.get(), &ascent, &height);
      EXPECT_EQ(height, near ? c.near : c.up) << c.font_height << (near ? " near" : " up");
    }
  }
  // Without the paragraph's switch, or with grid type 0, nothing snaps.
  testing_support::FixedMeasure m;
  m.grid = WDocGrid{300, 0, true};
  int ascent = 80, height = 371;
  m.calcLine(props.get(), &ascent, &height);
  EXPECT_EQ(height, 400);
}

TEST(LineBuilder, NotesAreAskedOnlyOfALineBuilderThatSpeaksForTheSection) {
  // A builder below a node of another kind that answers the section aligner's code: that node
  // is no line builder and must not be asked as one.
  struct SectionNode final : _ALIGN_Hcy {
    _ALIGN_Hcy* DoAlign(int*, int* err) override {
      *err = ERR_OK;
      return nullptr;
    }
    int Class_TypeInt() override { return _W_Sec_Align::kClassType; }
  } section;
  LineDoc d;
  d.aligner->type = -1;
  d.aligner->SetParent(&section);
  _W_TEXT_CHAR* first = d.Text("a");
  d.Spec({kSpecNoteNumber});
  d.Text("b\r");
  _W_TEXT_PARA* para = d.Para(first);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  EXPECT_TRUE(d.aligner->notes_asked.empty());
  EXPECT_EQ(d.aligner->QuerySecAligner(), nullptr);
  // The builder that speaks for the section is found, itself included.
  d.aligner->type = _W_LInfo_Align::kSectionAlignerType;
  EXPECT_EQ(d.aligner->QuerySecAligner(), d.aligner.get());
  d.aligner->SetParent(nullptr);
}

TEST(LineBuilder, NoteReferencesAreAskedOnceAndNumbered) {
  LineDoc d;
  _W_TEXT_CHAR* first = d.Text("a");
  _W_SPEC_CHAR* marks = d.Spec({kSpecNoteNumber, kSpecNoteNumber});  // two references in one run
  d.Text("b\r");
  _W_TEXT_PARA* para = d.Para(first);
  d.source.note_number = 3;
  ASSERT_EQ(d.Layout(para), ERR_OK);
  EXPECT_EQ(d.aligner->notes_asked, (std::vector<int>{marks->cp, marks->cp + 1}));
  EXPECT_EQ(Lines(para), Strings{"a33b"});
  // A number that is not positive shows nothing.
  LineDoc e;
  e.source.note_number = 0;
  _W_TEXT_CHAR* f = e.Text("a");
  e.Spec({kSpecNoteNumber});
  e.Text("b\r");
  _W_TEXT_PARA* p = e.Para(f);
  ASSERT_EQ(e.Layout(p), ERR_OK);
  EXPECT_EQ(Lines(p), Strings{"ab"});
}

TEST(LineBuilder, TextFlowsAroundAWrapRectangle) {
  LineDoc d(2000);
  d.aligner->wrapping = true;
  int err = ERR_OK;
  int owner = 0;
  d.aligner->WrapRects()->AddRect(800, 0, 400, 150, &err, &owner);
  _W_TEXT_PARA* para = d.Para(d.Text("aaaa bbbb cccc dddd\r"));
  ASSERT_EQ(d.Layout(para), ERR_OK);
  const _W_P_Line* line = static_cast<const _W_P_Line*>(para->Line());
  for (const _W_P_L_Item* i = line->First(); i; i = i->Next()) {
    if (i->IsSpaceChar(0)) continue;
    EXPECT_TRUE(i->Right() <= 800 || i->x >= 1200) << i->x;
  }
  // Nothing of the text is lost.
  std::string all;
  for (const std::string& s : Lines(para)) all += s;
  EXPECT_EQ(all.find("dddd") != std::string::npos, true);
}

TEST(LineBuilder, TextPushedOffALineThatALineBreakEndsEndsItsLineThere) {
  // "bbbb" runs from 500 to 900 into an object that reaches the column's right edge; the text
  // after the manual, column or page break begins a line of its own, as it does without the
  // object.
  for (const char* brk : {"\x0b", "\x0e", "\x0c"}) {
    SCOPED_TRACE(static_cast<int>(brk[0]));
    LineDoc d(2000);
    d.aligner->wrapping = true;
    int err = ERR_OK;
    int owner = 0;
    d.aligner->WrapRects()->AddRect(700, 0, 1300, 20, &err, &owner);
    _W_TEXT_PARA* para = d.Para(d.Text(std::string("aaaa bbbb") + brk + "cccc\r"));
    ASSERT_EQ(d.Layout(para), ERR_OK);
    const std::vector<std::string> lines = Lines(para);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].find('b'), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("bbbb"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find('c'), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("cccc"), std::string::npos) << lines[2];
  }
}

TEST(LineBuilder, AWordAnObjectAtTheColumnEdgeCutsOffMovesOnWhole) {
  // "cccccc" runs from 900 to 1500 into an object that reaches the column's right edge.
  LineDoc d(2000);
  d.aligner->wrapping = true;
  int err = ERR_OK;
  int owner = 0;
  d.aligner->WrapRects()->AddRect(1300, 0, 700, 150, &err, &owner);
  _W_TEXT_PARA* para = d.Para(d.Text("aaaa bbbb cccccc\r"));
  ASSERT_EQ(d.Layout(para), ERR_OK);
  const std::vector<std::string> lines = Lines(para);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].find('c'), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("cccccc"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(LineBuilder, APageFieldShowsTheCurrentPageInPlaceOfItsResult) {
  testing_support::LineDoc d;
  d.source.page_number = 4;
  _W_TEXT_CHAR* first = d.Text("p");
  d.Spec({kSpecFieldBegin});
  d.Text(" PAGE ");
  d.Spec({kSpecFieldSeparator});
  d.Text("9");
  d.Spec({kSpecFieldEnd});
  d.Text("q\r");
  _W_TEXT_PARA* para = d.Para(first);
  ASSERT_EQ(d.Layout(para), ERR_OK);
  std::string shown;
  float x = -1;
  for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(para->Line())->First(); i; i = i->Next()) {
    if (i->Type() == kItemFieldPage) {
      const _W_TEXT_CHAR* run = static_cast<const _W_LInfo_FieldStr*>(i)->TextRun();
      for (int k = 0; k < run->Length(); ++k) shown += static_cast<char>(run->CharAt(k));
      x = i->x;
    }
  }
  EXPECT_EQ(shown, "4");
  EXPECT_FLOAT_EQ(x, 100);
  EXPECT_EQ(testing_support::Lines(para), std::vector<std::string>{"pq"});  // the stored "9" is hidden
}

TEST(LineBuilder, AnEquationTakesTheParagraphsLineSpacing) {
  // Stacked pieces 12 points up and down: ascent 80 + 100, height 200 + 100 + 100 - 80 = 320.
  struct Case {
    int dya_line;
    bool multiple;
    int height;
  } cases[] = {
      {240, true, 345},    // single: 320 at 108%
      {480, true, 690},    // double
      {-720, false, 300},  // exactly 300 units, the formula included
  };
  for (const Case& c : cases) {
    testing_support::LineDoc d;
    Ref<_W_PARA_STYLE> props = d.Props();
    props->dyaLine = static_cast<int16_t>(c.dya_line);
    props->grfPap = c.multiple ? static_cast<uint32_t>(kPapMultLinespace) : 0u;
    _W_TEXT_CHAR* first = d.Text("p");
    d.Spec({kSpecFieldBegin});
    d.Text(" EQ \\o(\\s\\up 12(b),\\s\\do 12(c)) ");
    d.Spec({kSpecFieldEnd});
    d.Text("q\r");
    _W_TEXT_PARA* para = d.Para(first, props);
    ASSERT_EQ(d.Layout(para), ERR_OK) << c.dya_line;
    const _W_P_Line* line = static_cast<const _W_P_Line*>(para->Line());
    ASSERT_NE(line, nullptr);
    bool has_equation = false;
    for (const _W_P_L_Item* i = line->First(); i; i = i->Next()) has_equation |= i->Type() == kItemEquation;
    EXPECT_TRUE(has_equation) << c.dya_line;
    EXPECT_EQ(line->Height(), c.height) << c.dya_line;
  }
}

/// Every line of `para` as its items show: text, numbers after "#", field marks as "{" and "}",
/// East Asian groups as "<" (opening their stretch) or "(" (going on with it); lines end with "/".
std::string Shown(const _W_TEXT_PARA* para) {
  std::string out;
  auto put = [&](const _W_TEXT_CHAR* run) {
    for (int k = 0; run && k < run->Length(); ++k) out += static_cast<char>(run->CharAt(k));
  };
  for (const _W_LINE_REC* line = para->Line(); line; line = line->Next()) {
    for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(line)->First(); i; i = i->Next()) {
      switch (i->Type()) {
        case kItemString:
          static_cast<const _W_LInfo_Str*>(i)->ForEachChar([&](_W_BASE_CHAR* run, int k) {
            if (run->CharAt(k) >= ' ') out += static_cast<char>(run->CharAt(k));
          });
          break;
        case kItemFieldStr:
        case kItemFieldPage:
          put(static_cast<const _W_LInfo_FieldStr*>(i)->TextRun());
          break;
        case kItemNum:
          out += '#';
          put(static_cast<const _W_LInfo_Num*>(i)->NumberRun());
          break;
        case kItemField:
          out += '{';
          break;
        case kItemFieldEnd:
          out += '}';
          break;
        case kItemFELayout: {
          const auto* group = static_cast<const _W_LInfo_FELayout*>(i)->Group();
          out += static_cast<const _W_FELayout_Warichu*>(group)->open_bracket ? '<' : '(';
          break;
        }
        default:
          out += '?';
      }
    }
    out += '/';
  }
  return out;
}

TEST(LineBuilder, AParagraphResumesAtTheStartOfALineWithWhatThatLineBeganWith) {
  // Lines of 1000 units, the second marked as it is closed. Laid out again from the mark after
  // another paragraph has taken the builder, the lines come out as the first time: open fields,
  // counters, note numbers, a value gone on alone and a group's stretch are found again
  // as they stood where the line began.
  struct Case {
    const char* name;
    int line;
    std::function<_W_TEXT_CHAR*(LineDoc&)> build;
    const char* second;  // what the marked line shows
  } cases[] = {
      {"text", 1, [](LineDoc& d) { return d.Text("aaaa bbbb cccc dddd\r"); }, "cccc dddd/"},
      {"the first line", 0, [](LineDoc& d) { return d.Text("aaaa bbbb cccc\r"); }, nullptr},
      {"a field on the line", 1,
       [](LineDoc& d) {
         _W_TEXT_CHAR* first = d.Text("aaaa bbbb cccc ");
         d.Spec({kSpecFieldBegin});
         d.Text(" AUTONUM ");
         d.Spec({kSpecFieldEnd});
         d.Text(" dddd\r");
         return first;
       },
       "cccc {}1 dddd/"},
      {"inside an open field", 1,
       [](LineDoc& d) {
         _W_TEXT_CHAR* first = d.Text("aaaa ");
         d.Spec({kSpecFieldBegin});
         d.Text(" QUOTE x ");
         d.Spec({kSpecFieldSeparator});
         d.Text("bbbb cccc dddd");
         d.Spec({kSpecFieldEnd});
         d.Text(" eeee\r");
         return first;
       },
       "cccc dddd} /"},
      {"a list number counted above, gone on alone", 1,
       [](LineDoc& d) {
         _W_TEXT_CHAR* first = d.Text("aa ");
         for (const char* after : {" bbbb ", " cccc\r"}) {
           d.Spec({kSpecFieldBegin});
           d.Text(" LISTNUM \\l 1 ");
           d.Spec({kSpecFieldEnd});
           d.Text(after);
         }
         return first;
       },
       "2) cccc/"},
      {"a note reference", 1,
       [](LineDoc& d) {
         _W_TEXT_CHAR* first = d.Text("aaaa bbbb cccc");
         d.Spec({kSpecNoteNumber});
         d.Text(" dddd\r");
         return first;
       },
       "cccc#1 dddd/"},
      {"a group's stretch going on", 1,
       [](LineDoc& d) {
         int err = ERR_OK;
         Ref<_W_CHAR_STYLE> round = d.doc->BaseCStyle()->CloneRecord(&err);
         round->ufel = 2 | (1 << 8);  // two lines in one, in round brackets
         _W_TEXT_CHAR* first = d.Text("xxxxxx");
         d.Text(std::string(30, 'a'), round.get());
         d.Text("\r");
         return first;
       },
       "("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineDoc d;
    _W_TEXT_PARA* para = d.Para(c.build(d));
    d.aligner->mark_line = c.line;
    ASSERT_EQ(d.Layout(para), ERR_OK);
    const std::string whole = Shown(para);
    EXPECT_EQ(d.aligner->marked, c.second != nullptr);
    if (!d.aligner->marked) continue;
    const size_t first_end = whole.find('/');
    ASSERT_NE(first_end, std::string::npos);
    EXPECT_EQ(whole.compare(first_end + 1, strlen(c.second), c.second), 0) << whole;
    _W_TEXT_PARA* other = d.Para(d.Text("x\r"));
    d.aligner->mark_line = -1;
    ASSERT_EQ(d.Layout(other), ERR_OK);
    int err = ERR_OK, steps = 0;
    d.aligner->ResumeAtLine(d.aligner->mark, &err);
    ASSERT_EQ(err, ERR_OK);
    d.aligner->DoLineinfoAlign(&steps, &err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_TRUE(d.aligner->IsParaDone());
    EXPECT_EQ(Shown(para), whole);
  }
}

TEST(LineBuilder, AutomaticNumbersGrowByParagraph) {
  // Every AUTONUM of one paragraph shows the same number; the next paragraph that shows one
  // shows the next number, and a paragraph without one does not count.
  testing_support::LineDoc d;
  const std::vector<int> fields_per_para = {2, 1, 0, 1};
  std::vector<std::string> shown;
  for (int count : fields_per_para) {
    _W_TEXT_CHAR* first = d.Text("n");
    for (int i = 0; i < count; ++i) {
      d.Spec({kSpecFieldBegin});
      d.Text(" AUTONUM \\* ROMAN ");
      d.Spec({kSpecFieldEnd});
    }
    d.Text("\r");
    _W_TEXT_PARA* para = d.Para(first);
    ASSERT_EQ(d.Layout(para), ERR_OK);
    for (const _W_P_L_Item* i = static_cast<const _W_P_Line*>(para->Line())->First(); i; i = i->Next()) {
      if (i->Type() != kItemFieldStr) continue;
      const _W_TEXT_CHAR* run = static_cast<const _W_LInfo_FieldStr*>(i)->TextRun();
      std::string text;
      for (int k = 0; k < run->Length(); ++k) text += static_cast<char>(run->CharAt(k));
      shown.push_back(text);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"I", "I", "II", "III"}));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(LineBuilder, AParagraphStillBeingReadIsNotClosedEarly) {
  testing_support::LineDoc d;
  _W_TEXT_CHAR* first = d.Text("aaa");  // no paragraph mark yet
  _W_TEXT_PARA* para = d.Para(first);
  d.source.reading = true;
  int err = ERR_OK, steps = 0;
  d.aligner->BeginPara(para, &err);
  d.aligner->DoLineinfoAlign(&steps, &err);
  EXPECT_EQ(err, ERR_CONTINUE);
  EXPECT_FALSE(d.aligner->IsParaDone());
  // The reader adds a run and the mark.
  _W_TEXT_CHAR* more = d.Text(" bbbbbbbb\r");
  para->AssignText(more, 0, -1);
  d.source.reading = false;
  d.aligner->DoLineinfoAlign(&steps, &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_TRUE(d.aligner->IsParaDone());
  EXPECT_EQ(testing_support::Lines(para), (std::vector<std::string>{"aaa ", "bbbbbbbb"}));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// Lays out a paragraph with a tab, a field, a note mark and a bookmark; answers the status
/// and the lines.
int LayOutBusyParagraph(testing_support::LineDoc& d, _W_TEXT_PARA* para, std::vector<std::string>* lines) {
  int err = ERR_OK, steps = 0;
  d.aligner->BeginPara(para, &err);
  if (!err) d.aligner->DoLineinfoAlign(&steps, &err);
  *lines = testing_support::Lines(para);
  return err;
}

TEST(LineBuilder, AllocationFailuresAreReportedAndALaterLayoutIsWhole) {
  testing_support::LineDoc d(1500);
  int err = ERR_OK;
  Ref<_W_PARA_STYLE> props = d.Props();
  props->AddTab(1440, 2, &err);
  props->jc = 3;
  _W_TEXT_CHAR* first = d.Text("aaa\tbb ");
  d.Spec({kSpecFieldBegin});
  d.Text(" PAGE ");
  d.Spec({kSpecFieldSeparator});
  d.Text("1");
  d.Spec({kSpecFieldEnd});
  d.Spec({kSpecNoteNumber});
  d.Mark();
  d.Text(" cccc dddd eeee ffff gggg\r");
  _W_TEXT_PARA* para = d.Para(first, props);
  std::vector<std::string> clean;
  ASSERT_EQ(LayOutBusyParagraph(d, para, &clean), ERR_OK);
  int failures = 0;
  for (int n = 1; n < 400; ++n) {
    std::vector<std::string> lines;
    testing::FailAllocationAfter(n);
    const int status = LayOutBusyParagraph(d, para, &lines);
    testing::FailAllocationAfter(0);
    if (status == ERR_OK) break;
    EXPECT_EQ(status, ERR_NO_MEMORY) << n;
    ++failures;
  }
  EXPECT_GT(failures, 5);
  std::vector<std::string> again;
  ASSERT_EQ(LayOutBusyParagraph(d, para, &again), ERR_OK);
  EXPECT_EQ(again, clean);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(LineBuilder, PositionalTabs) {
  struct Case {
    int alignment;
    float word_x;  // of "bb" after the tab, column 2000 wide
  } cases[] = {
      // The block of a positional tab keeps its trailing spaces: here "bb" and the mark, 300.
      {0, 0},     // back to the column's left edge: the tab's width is negative
      {1, 850},   // centred on half the column
      {2, 1699},  // ends one unit before the right edge
  };
  for (const Case& c : cases) {
    testing_support::LineDoc d(2000);
    int err = ERR_OK;
    _W_TEXT_CHAR* first = d.Text("aaa");
    Ref<_W_TAB_CHAR> tab = _W_TAB_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(d.doc->BaseCStyle()), d.cp++, &err);
    tab->CreateStr(kStrUnicode, &err);
    tab->AddChar(kCharTab, &err);
    tab->tab.alignment = static_cast<uint8_t>(c.alignment);
    d.story->AppendRun(tab.get());
    d.Text("bb\r");
    _W_TEXT_PARA* para = d.Para(first);
    ASSERT_EQ(d.Layout(para), ERR_OK);
    const _W_P_L_Item* item = static_cast<const _W_P_Line*>(para->Line())->First()->Next();
    ASSERT_EQ(item->Type(), kItemTab);
    EXPECT_FLOAT_EQ(item->Next()->x, c.word_x) << c.alignment;
  }
}

}  // namespace
}  // namespace zq
