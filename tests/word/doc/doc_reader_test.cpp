// Built .doc files read into the model: text, runs, properties, styles, tables, sections,
// headers, notes and bookmarks, and the ends of reading.
#include <gtest/gtest.h>

#include "base/platform/memory.h"

#include "doc_fixture.h"
#include "support/compound_file_builder.h"
#include "support/doc_builder.h"

namespace zq {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::DocBuilder;
using testing::Sprm16;
using testing::Sprm32;
using testing::Sprm8;
using testing::SprmVar;
using namespace testing_support;

constexpr uint16_t kPFInTable = 0x2416;
constexpr uint16_t kPFTtp = 0x2417;
constexpr uint16_t kPItap = 0x6649;
constexpr uint16_t kPFInnerTableCell = 0x244B;
constexpr uint16_t kPFInnerTtp = 0x244C;
constexpr uint16_t kCFBold = 0x0835;
constexpr uint16_t kCHps = 0x4A43;

struct Opened {
  std::vector<uint8_t> bytes;
  Ref<_W_DOC> doc;
  int status = ERR_OK;
  _W_DOCUMENT* model() const { return doc->Document(); }
  _W_TEXT_AREA* main() const { return model()->Story(kStoryMain); }
};

Opened Read(DocBuilder& builder) {
  Opened o;
  o.bytes = builder.Build();
  int err = ERR_OK;
  o.doc = OpenDoc(o.bytes, &err);
  EXPECT_EQ(err, ERR_OK);
  if (o.doc) o.status = ReadAll(o.doc.get());
  return o;
}

// Text comes out the same whatever its pieces: 8-bit, UTF-16, or both within one paragraph.
TEST(DocReader, TextAndParagraphsAcrossPieces) {
  struct Case {
    const char* name;
    bool compressed;
    std::vector<int> breaks;
  } cases[] = {
      {"utf16", false, {}},
      {"8-bit", true, {}},
      {"mixed pieces inside paragraphs", true, {3, 8, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocBuilder b;
    b.Para(u"Hello\r").Para(u"big world\r").Para(u"end\r").Compressed(c.compressed).Pieces(c.breaks);
    Opened o = Read(b);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.status, ERR_OK);
    EXPECT_EQ(Narrow(Outline(o.main()->FirstPara())), "Hello/big world/end/");
    int n = 0;
    int cp = 0;
    for (const _W_BASE_PARA* p = o.main()->FirstPara(); p; p = p->Next(), ++n) {
      EXPECT_EQ(p->first_cp, cp);
      cp = p->end_cp;
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(cp, 20);
  }
}

// 8-bit text is Windows-1252: quotes, dashes, bullet and euro become their characters; the bytes
// the code page leaves unassigned stay as they are.
TEST(DocReader, EightBitTextIsWindowsLatin) {
  std::u16string text = u"a";
  for (char16_t c : {0x93, 0x94, 0x97, 0x95, 0x80, 0x99, 0x81}) text += c;
  text += u"\r";
  DocBuilder b;
  b.Para(text).Compressed();
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(TextOf(o.main()->FirstPara()), u"a\u201C\u201D\u2014\u2022\u20AC\u2122\u0081\r");
}

// Character runs follow the property pages; a run's own modifiers sit on its paragraph style.
TEST(DocReader, RunsTakeTheirPropertiesOverTheParagraphStyle) {
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", {}, Sprm16(kCHps, 22)});
  b.Para(u"plain bold plain\r").Chars(6, 4, Sprm8(kCFBold, 1));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  const _W_BASE_PARA* para = o.main()->FirstPara();
  ASSERT_TRUE(para);
  EXPECT_EQ(RunAt(para, 0)->CharStyle()->fBold, 0);
  EXPECT_EQ(RunAt(para, 6)->CharStyle()->fBold, 1);
  EXPECT_EQ(RunAt(para, 9)->CharStyle()->fBold, 1);
  EXPECT_EQ(RunAt(para, 10)->CharStyle()->fBold, 0);
  for (int i : {0, 6, 12}) EXPECT_EQ(RunAt(para, i)->CharStyle()->hps, 22);
  // Equal formatting is one shared record.
  EXPECT_EQ(RunAt(para, 0)->CharStyle(), RunAt(para, 12)->CharStyle());
}

// A heading based on a style with a higher index keeps its inheritance, and body text after the
// heading takes its own style's font even where one character run spans both paragraphs.
TEST(DocReader, StylesResolveBaseFirstAndRunsFollowTheirParagraph) {
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", {}, Sprm16(kCHps, 20)});
  b.AddStyle({1, 1, 2, u"Heading", {}, Sprm16(kCHps, 32)});
  b.AddStyle({2, 1, 0, u"Custom parent", {}, Sprm8(kCFBold, 1)});
  b.Para(u"Title\r", {}, 1).Para(u"Body\r", {}, 0);
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  const _W_STYLE_SHEET* heading = o.model()->StyleAt(1);
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->CharStyle()->fBold, 1);
  EXPECT_EQ(heading->CharStyle()->hps, 32);
  const _W_BASE_PARA* title = o.main()->FirstPara();
  ASSERT_TRUE(title && title->Next());
  EXPECT_EQ(title->ParaStyle()->istd, 1);
  EXPECT_EQ(RunAt(title, 0)->CharStyle()->hps, 32);
  EXPECT_EQ(RunAt(title, 0)->CharStyle()->fBold, 1);
  EXPECT_EQ(RunAt(title->Next(), 0)->CharStyle()->hps, 20);
  EXPECT_EQ(RunAt(title->Next(), 0)->CharStyle()->fBold, 0);
}

// A paragraph whose page entry has no properties takes no style at all, not Normal's.
TEST(DocReader, AParagraphWithoutPropertiesHasNoStyle) {
  constexpr uint16_t kPDyaAfter = 0xA414;
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", Sprm16(kPDyaAfter, 240), {}});
  b.Para(u"bare\r", {}, DocBuilder::kNoPapx).Para(u"normal\r", {}, 0);
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  ASSERT_EQ(o.status, ERR_OK);
  const _W_BASE_PARA* bare = o.main()->FirstPara();
  ASSERT_TRUE(bare && bare->Next());
  EXPECT_EQ(bare->ParaStyle()->istd, -1);
  EXPECT_EQ(bare->ParaStyle()->dyaAfter, 0);
  EXPECT_EQ(bare->Next()->ParaStyle()->istd, 0);
  EXPECT_EQ(bare->Next()->ParaStyle()->dyaAfter, 240);
}

// A style's left indent applies, but yields to a list level's: only a paragraph's own indent
// counts as set.
TEST(DocReader, StyleIndentsAreNotTheParagraphsOwn) {
  constexpr uint16_t kPDxaLeft = 0x845E;
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", Sprm16(kPDxaLeft, 720), {}});
  b.Para(u"Styled\r").Para(u"Direct\r", Sprm16(kPDxaLeft, 360));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  const _W_BASE_PARA* styled = o.main()->FirstPara();
  ASSERT_TRUE(styled && styled->Next());
  EXPECT_EQ(styled->ParaStyle()->dxaLeft, 720);
  EXPECT_EQ(styled->ParaStyle()->grfIndSet & 1, 0);
  EXPECT_EQ(styled->Next()->ParaStyle()->dxaLeft, 360);
  EXPECT_EQ(styled->Next()->ParaStyle()->grfIndSet & 1, 1);
}

// A character style applies its bases first, then itself, then the run's own modifiers.
TEST(DocReader, CharacterStyleChain) {
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", {}, {}});
  b.AddStyle({3, 2, -1, u"Base chars", {}, Concat({Sprm16(kCHps, 30), Sprm8(kCFBold, 1)})});
  b.AddStyle({4, 2, 3, u"Named chars", {}, Sprm16(kCHps, 40)});
  b.Para(u"xy\r").Chars(0, 1, Sprm16(0x4A30, 4)).Chars(1, 1, Concat({Sprm16(0x4A30, 4), Sprm16(kCHps, 50)}));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  const _W_BASE_PARA* para = o.main()->FirstPara();
  EXPECT_EQ(RunAt(para, 0)->CharStyle()->hps, 40);
  EXPECT_EQ(RunAt(para, 0)->CharStyle()->fBold, 1);
  EXPECT_EQ(RunAt(para, 1)->CharStyle()->hps, 50);
}

Bytes CellMark() { return Sprm8(kPFInTable, 1); }
Bytes RowMark(int cells) {
  // Cell boundaries every 1000 twips, no descriptors.
  Bytes def = {static_cast<uint8_t>(cells)};
  for (int i = 0; i <= cells; ++i) {
    def.push_back(static_cast<uint8_t>((i * 1000) & 0xFF));
    def.push_back(static_cast<uint8_t>((i * 1000) >> 8));
  }
  return Concat({Sprm8(kPFInTable, 1), Sprm8(kPFTtp, 1), SprmVar(0xD608, def)});
}

// A paragraph takes the properties of its mark, even where its first characters lie in a piece
// whose page entry belongs to another paragraph; a table left open at the end keeps its text.
TEST(DocReader, ParagraphsTakeTheirMarksProperties) {
  {
    SCOPED_TRACE("a cell split over pieces");
    DocBuilder b;
    b.Para(u"before\r").Para(u"ab\a", CellMark()).Para(u"\a", RowMark(1)).Para(u"after\r");
    b.Pieces({8}).StrayPieceParagraphs({});
    Opened o = Read(b);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(Narrow(Outline(o.main()->FirstPara())), "before/[ab#]after/");
  }
  {
    // A stray row mark with no cell before it does not end the story: the text after it is read.
    SCOPED_TRACE("a row mark without a cell");
    DocBuilder b;
    b.Para(u"before\r").Para(u"\a", RowMark(1)).Para(u"after\r");
    Opened o = Read(b);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.status, ERR_OK);
    EXPECT_EQ(Narrow(Outline(o.main()->FirstPara())), "before/[#]after/");
  }
  {
    SCOPED_TRACE("a cell without its row at the end");
    DocBuilder b;
    b.Para(u"before\r").Para(u"last\a", CellMark());
    Opened o = Read(b);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(Narrow(Outline(o.main()->FirstPara())), "before/[last#]");
  }
}

// Cell marks close cells, the row mark closes the row; rows nest inside cells.
TEST(DocReader, TablesAndNestedTables) {
  DocBuilder b;
  b.Para(u"before\r");
  b.Para(u"a1\r", CellMark()).Para(u"a2\a", CellMark()).Para(u"b\a", CellMark()).Para(u"\a", RowMark(2));
  // A second table whose first cell holds a nested one-cell table.
  const Bytes inner = Concat({Sprm32(kPItap, 2), Sprm8(kPFInnerTableCell, 1)});
  b.Para(u"x\r", Sprm32(kPItap, 2)).Para(u"\r", inner);
  b.Para(u"\r", Concat({Sprm32(kPItap, 2), Sprm8(kPFInnerTableCell, 1), Sprm8(kPFInnerTtp, 1), RowMark(1)}));
  b.Para(u"\a", CellMark()).Para(u"\a", RowMark(1));
  b.Para(u"after\r");
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_OK);
  EXPECT_EQ(Narrow(Outline(o.main()->FirstPara())), "before/[a1/a2#|b#][[x//]#]after/");
  const _W_BASE_PARA* row = o.main()->FirstPara()->Next();
  ASSERT_TRUE(row && row->IsTable());
  EXPECT_EQ(static_cast<const _W_TABLE_PARA*>(row)->ItcMac(), 2);
  EXPECT_EQ(static_cast<const _W_TABLE_PARA*>(row)->Width(), 2000);
  EXPECT_EQ(row->first_cp, 7);
}

// A cell that ends just before a nested table is closed: the nested table opens the next cell.
TEST(DocReader, ANestedTableInALaterCellStaysInThatCell) {
  DocBuilder b;
  b.Para(u"a\a", CellMark());
  b.Para(u"x\r", Concat({Sprm32(kPItap, 2), Sprm8(kPFInnerTableCell, 1)}));
  b.Para(u"\r", Concat({Sprm32(kPItap, 2), Sprm8(kPFInnerTableCell, 1), Sprm8(kPFInnerTtp, 1), RowMark(1)}));
  b.Para(u"\a", CellMark()).Para(u"\a", RowMark(2));
  b.Para(u"after\r");
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(Narrow(Outline(o.main()->FirstPara())), "[a#|[x/]#]after/");
}

// A depth beyond the limit is held to it; an unterminated table keeps its text.
TEST(DocReader, HugeDepthAndUnendedTableKeepText) {
  DocBuilder b;
  b.Para(u"deep\a", Sprm32(kPItap, 0x7FFFFFF0)).Para(u"left\r");
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  std::string outline = Narrow(Outline(o.main()->FirstPara()));
  EXPECT_NE(outline.find("deep"), std::string::npos);
  EXPECT_NE(outline.find("left/"), std::string::npos);
}

// Sections take their own properties; a slice stops at the end of a section; the section mark
// that ends a section does not stay a page break.
TEST(DocReader, SectionsAndTheirRanges) {
  std::u16string first = u"one\r";
  first += std::u16string(500, u'a') + u"\x0C";
  DocBuilder b;
  b.Para(first).Para(u"two\r");
  const int end = static_cast<int>(first.size());
  b.Section(end, Concat({Sprm16(0xB01F, 11906), Sprm16(0xB020, 16838), Sprm16(0x500B, 0xFFFF)}));
  // The second restarts its footnote numbers at 3 (restart kind, first number).
  b.Section(end + 4, Concat({Sprm8(0x3009, 0), Sprm8(0x303C, 1), Sprm16(0x503F, 3)}));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  ASSERT_EQ(o.model()->SectionCount(), 2);
  const _W_SEC_SHEET* s0 = o.model()->SectionAt(0);
  const _W_SEC_SHEET* s1 = o.model()->SectionAt(1);
  EXPECT_EQ(s0->SecStyle()->PageWidth(), 11906);
  EXPECT_EQ(s0->SecStyle()->Columns(), 1);  // a stored -1 is one column
  EXPECT_EQ(s1->SecStyle()->bkc, 0);
  EXPECT_EQ(s1->SecStyle()->rncFtn, 1);
  EXPECT_EQ(s1->SecStyle()->nFtn, 3);
  EXPECT_EQ(s0->SecStyle()->nFtn, -1);
  ASSERT_TRUE(s0->FirstPara() && s0->LastPara() && s1->FirstPara());
  EXPECT_EQ(TextOf(s0->FirstPara()), u"one\r");
  EXPECT_EQ(s1->FirstPara()->first_cp, end);
  EXPECT_EQ(TextOf(s1->FirstPara()), u"two\r");
  EXPECT_EQ(static_cast<const _W_TEXT_PARA*>(s0->LastPara())->LastChar(), kCharParaMark);
}

// Text after the end of the last section (a section table cut short) still belongs to the
// document: it joins the last section, and reading ends well.
TEST(DocReader, TextPastTheLastSectionJoinsIt) {
  DocBuilder b;
  b.Para(u"first\r").Para(u"second\r").Section(6);
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_OK);
  EXPECT_EQ(o.doc->Phase(), READING_PHASE_DONE);
  ASSERT_EQ(o.model()->SectionCount(), 1);
  const _W_SEC_SHEET* s0 = o.model()->SectionAt(0);
  ASSERT_TRUE(s0->LastPara());
  EXPECT_EQ(TextOf(s0->FirstPara()), u"first\r");
  EXPECT_EQ(TextOf(s0->LastPara()), u"second\r");
  EXPECT_TRUE(s0->complete);
}

// Headers and footers of each section, and a later section inheriting the sets it lacks.
TEST(DocReader, HeadersFootersAndNotes) {
  DocBuilder b;
  b.Para(u"first*\r").Para(u"second\r");
  b.Section(7).Section(14);
  b.Headers({u"", u"Odd head\r", u"", u"Odd foot\r", u"", u""});
  b.Headers({u"", u"New head\r", u"", u"", u"", u""});
  b.Footnote(5, u"A note\r");
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_OK);
  const _W_SEC_SHEET* s0 = o.model()->SectionAt(0);
  const _W_SEC_SHEET* s1 = o.model()->SectionAt(1);
  ASSERT_TRUE(s0 && s1);
  ASSERT_TRUE(s0->HdFooterFor(false, false, false, false));
  EXPECT_EQ(TextOf(s0->HdFooterFor(false, false, false, false)->First()), u"Odd head\r");
  EXPECT_EQ(TextOf(s1->HdFooterFor(false, false, false, false)->First()), u"New head\r");
  ASSERT_TRUE(s1->HdFooterFor(true, false, false, false));
  EXPECT_EQ(TextOf(s1->HdFooterFor(true, false, false, false)->First()), u"Odd foot\r");
  WNoteRef* note = o.model()->Footnotes().Find(5);
  ASSERT_TRUE(note);
  const _W_Footnote_Item* item = o.model()->NoteAt(note->id);
  ASSERT_TRUE(item);
  EXPECT_EQ(TextOf(item->First()), u"A note\r");
  bool endnote = true;
  EXPECT_EQ(o.doc->NoteOfReference(5, &endnote), item);
  EXPECT_FALSE(endnote);
  EXPECT_EQ(o.doc->CurrentNoteNumber(), 1);
  EXPECT_FALSE(o.doc->NoteOfReference(4, &endnote));
}

// A note's own mark under a character style of the writer's that sets no script position
// stands raised like the note reference style; a mark lowered on purpose stays down.
TEST(DocReader, ANotesOwnMarkStandsRaisedLikeItsReference) {
  constexpr uint16_t kCFSpec = 0x0855, kCIstd = 0x4A30, kCIss = 0x2A48;
  struct Case {
    const char* name;
    Bytes mark;
    int iss;
  } cases[] = {
      {"the writer's own style", Concat({Sprm8(kCFSpec, 1), Sprm16(kCIstd, 17)}), 1},
      {"the reference style set down", Concat({Sprm8(kCFSpec, 1), Sprm16(kCIstd, 18), Sprm8(kCIss, 0)}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocBuilder b;
    b.AddStyle({0, 1, -1, u"Normal", {}, {}});
    b.AddStyle({17, 2, -1, u"Note symbol", {}, {}});
    b.AddStyle({18, 2, -1, u"Note anchor", {}, Sprm8(kCIss, 1), 38});
    b.Para(u"a*\r").Footnote(1, u"\x02 note\r").Chars(3, 1, c.mark);
    Opened o = Read(b);
    ASSERT_TRUE(o.doc);
    const _W_BASE_PARA* note = o.model()->Story(kStoryFootnotes)->FirstPara();
    ASSERT_TRUE(note);
    ASSERT_EQ(RunAt(note, 0)->CharAt(0), kSpecNoteNumber);
    EXPECT_EQ(RunAt(note, 0)->CharStyle()->iss, c.iss);
    EXPECT_EQ(RunAt(note, 1)->CharStyle()->iss, 0) << "the note's text";
  }
}

TEST(DocReader, CommentsKnowTheirTextAndTheRangeTheyCommentOn) {
  DocBuilder b;
  b.Para(u"see this text\r");
  b.Comment(4, u"first\rsecond\r", 0, 3).Comment(9, u"bare\r").Comment(12, u"last\r", 9, 13);
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_OK);
  WCommentTable& comments = o.model()->Comments();
  EXPECT_EQ(comments.Count(), 3);
  const _W_ANT* first = comments.Find(4);
  const _W_ANT* bare = comments.Find(9);
  const _W_ANT* last = comments.Find(12);
  ASSERT_TRUE(first && bare && last);
  EXPECT_EQ(TextOf(first->FirstPara()), u"first\r");
  EXPECT_EQ(TextOf(first->LastPara()), u"second\r");
  EXPECT_EQ(first->FirstPara()->Next(), first->LastPara());
  EXPECT_EQ(TextOf(bare->FirstPara()), u"bare\r");
  EXPECT_EQ(bare->FirstPara(), bare->LastPara());
  EXPECT_EQ(TextOf(last->FirstPara()), u"last\r");
  // Ranges go in turn to the comments that have one.
  EXPECT_TRUE(first->IsInRange(0) && first->IsInRange(2) && !first->IsInRange(3));
  EXPECT_EQ(bare->range_start, -1);
  EXPECT_FALSE(bare->IsInRange(9));
  EXPECT_EQ(last->range_start, 9);
  EXPECT_EQ(last->range_end, 13);
  EXPECT_FALSE(comments.Find(5));
}

TEST(DocReader, BookmarksBecomeMarksInTheText) {
  DocBuilder b;
  b.Para(u"abcdef\r").Bookmark(u"here", 2, 4);
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  const _W_TEXT_PARA* para = static_cast<const _W_TEXT_PARA*>(o.main()->FirstPara());
  EXPECT_EQ(TextOf(para), u"abcdef\r");
  int marks = 0;
  for (const _W_BASE_CHAR* run = para->FirstRun(); run; run = run->Next()) {
    if (run->Type() == kRunBookmark) {
      ++marks;
      EXPECT_EQ(run->cp, 2);
      EXPECT_EQ(static_cast<const _W_BMK_CHAR*>(run)->Name()->Length(), 4);
    }
    if (run == para->LastRun()) break;
  }
  EXPECT_EQ(marks, 1);
  EXPECT_TRUE(o.model()->BookmarkNames().FindBookmark(o.model()->Bookmarks()->At(0)->name.get()));
}

// Bookmark positions run on through the stories after the main text: a mark in a note's text
// stands in that text.
TEST(DocReader, ABookmarkInANoteStandsInTheNote) {
  DocBuilder b;
  b.Para(u"ab*\r").Footnote(2, u"note\r").Bookmark(u"inNote", 5, 7);
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  const WNoteRef* note = o.model()->Footnotes().Find(2);
  ASSERT_TRUE(note);
  const _W_Footnote_Item* item = o.model()->NoteAt(note->id);
  ASSERT_TRUE(item && item->First());
  const _W_TEXT_PARA* para = static_cast<const _W_TEXT_PARA*>(item->First());
  EXPECT_EQ(TextOf(para), u"note\r");
  std::vector<int> marks;
  for (const _W_BASE_CHAR* run = para->FirstRun(); run; run = run->Next()) {
    if (run->Type() == kRunBookmark) marks.push_back(run->cp);
    if (run == para->LastRun()) break;
  }
  EXPECT_EQ(marks, std::vector<int>{5});
}

// Main text is read in slices that layout can follow; the model grows between them.
TEST(DocReader, MainTextComesInSlices) {
  DocBuilder b;
  for (int i = 0; i < 30; ++i) b.Para(std::u16string(99, u'x') + u"\r");
  std::vector<uint8_t> bytes = b.Build();
  int err = ERR_OK;
  Ref<_W_DOC> doc = OpenDoc(bytes, &err);
  ASSERT_TRUE(doc);
  int steps = 0;
  while (doc->Step() != kStepText && steps++ < 100) doc->Reading(&err);
  ASSERT_EQ(err, ERR_OK);
  doc->Reading(&err);
  EXPECT_TRUE(doc->IsCurrentReading());
  const int percent = doc->LoadingPercent(1);
  EXPECT_GT(percent, 0);
  EXPECT_LT(percent, 100);
  int paras = 0;
  for (const _W_BASE_PARA* p = doc->Document()->Story(kStoryMain)->FirstPara(); p; p = p->Next()) ++paras;
  EXPECT_EQ(paras, 4);  // 400 characters: four paragraphs
  EXPECT_EQ(ReadAll(doc.get()), ERR_OK);
  paras = 0;
  for (const _W_BASE_PARA* p = doc->Document()->Story(kStoryMain)->FirstPara(); p; p = p->Next()) ++paras;
  EXPECT_EQ(paras, 30);
  EXPECT_EQ(doc->Phase(), READING_PHASE_DONE);
  EXPECT_GE(doc->LoadingPercent(1), percent);
}

// The loading percentage is the bytes consumed over the bytes expected: the file and three tenths
// more of its main stream. The bytes not yet counted after the tables are shared out over the
// characters of the main text as they are read, so that the figure rises with each slice and
// stays below 100 until the text is read; the stream reads themselves come in windows larger
// than a small document, which would count it whole at its first slice.
TEST(DocReader, TheLoadingPercentageFollowsTheText) {
  DocBuilder b;
  for (int i = 0; i < 30; ++i) b.Para(std::u16string(99, u'x') + u"\r");
  std::vector<uint8_t> bytes = b.Build();
  int err = ERR_OK;
  Ref<_W_DOC> doc = OpenDoc(bytes, &err);
  ASSERT_TRUE(doc);
  // A reading step as a loading turn runs it, counting the bytes it consumed.
  auto step = [&] {
    doc->Clean_IngBytes();
    doc->Reading(&err);
    doc->Add_IngBytes();
  };
  step();  // the file information block
  ASSERT_EQ(err, ERR_OK);
  const int64_t main = doc->MainWindow().Size();
  ASSERT_GT(main, 3000);
  EXPECT_EQ(doc->TotalBytes(), static_cast<int64_t>(bytes.size()) + main * 3 / 10);
  while (doc->Step() != kStepText && !err) step();
  ASSERT_EQ(err, ERR_OK);
  std::vector<int> percents = {doc->LoadingPercent(0)};
  while (!doc->IsReadingEnded() && !err) {
    step();
    percents.push_back(doc->LoadingPercent(0));
  }
  ASSERT_EQ(err, ERR_OK);
  // Eight slices of 400 characters, then the step that finds the text read.
  ASSERT_EQ(percents.size(), 10u);
  for (size_t i = 1; i + 2 < percents.size(); ++i) {
    EXPECT_GT(percents[i], percents[i - 1]) << "slice " << i;
    EXPECT_LT(percents[i], 100) << "slice " << i;
  }
  EXPECT_EQ(percents.back(), 100);
}

TEST(DocReader, TheFirstStepsReadWindowsNotTheWholeText) {
  // 4,000 paragraphs of UTF-16 text: about 800 kB in "WordDocument".
  DocBuilder b;
  for (int i = 0; i < 4000; ++i) b.Para(std::u16string(99, u'x') + u"\r");
  std::vector<uint8_t> bytes = b.Build();
  int err = ERR_OK;
  Ref<_W_DOC> doc = OpenDoc(bytes, &err);
  ASSERT_TRUE(doc);
  ASSERT_GT(doc->MainStream()->Size(), 800000);
  doc->Reading(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_LT(doc->MainStream()->BytesRead(), 65536) << "the first step reads the block, not the stream";
  int steps = 0;
  while (doc->Step() != kStepText && steps++ < 100) doc->Reading(&err);
  doc->Reading(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_LT(doc->MainStream()->BytesRead(), 262144) << "the first slice of text reads what it needs";
  EXPECT_EQ(ReadAll(doc.get()), ERR_OK);
  int paras = 0;
  for (const _W_BASE_PARA* p = doc->Document()->Story(kStoryMain)->FirstPara(); p; p = p->Next()) ++paras;
  EXPECT_EQ(paras, 4000);
}

// The document properties are settings: a record too short for its base part leaves the
// defaults and the text is read all the same.
TEST(DocReader, DocumentPropertiesTooShortForTheirBaseLeaveTheDefaults) {
  struct Case {
    int size;
    int dxaTab;
    int facing;
  };
  for (Case c : {Case{40, 800, 0}, Case{87, 800, 0}, Case{88, 720, 1}}) {
    Bytes dop(static_cast<size_t>(c.size), 0);
    dop[0] = 1;  // facing pages
    dop[10] = 720 & 0xFF;
    dop[11] = 720 >> 8;
    DocBuilder b;
    b.Para(u"text\r").Dop(dop);
    Opened o = Read(b);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.status, ERR_OK) << c.size;
    EXPECT_EQ(o.doc->Phase(), READING_PHASE_DONE) << c.size;
    EXPECT_EQ(TextOf(o.main()->FirstPara()), u"text\r") << c.size;
    EXPECT_EQ(o.model()->Dop()->dxaTab, c.dxaTab) << c.size;
    EXPECT_EQ(o.model()->Dop()->fFacingPages, c.facing) << c.size;
  }
}

TEST(DocReader, EncryptedFileIsRefusedOnceAndEndsWithNoText) {
  DocBuilder b;
  b.Para(u"secret\r").Encrypted();
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_PASSWORD_REQUIRED);
  EXPECT_TRUE(o.doc->IsReadingEnded());
  EXPECT_FALSE(o.main()->FirstPara());
}

// The table stream is the one the block names: a file whose named table stream is absent (as
// in files of older versions, which have none) is refused at that step.
TEST(DocReader, AMissingTableStreamIsCorrupt) {
  DocBuilder b;
  b.Para(u"text\r");
  Bytes main, table;
  b.BuildStreams(&main, &table);
  testing::CompoundFileBuilder cf;
  cf.AddStream(u"WordDocument", main);
  cf.AddStream(u"0Table", table);  // the block names "1Table"
  std::vector<uint8_t> bytes = cf.Build();
  int err = ERR_OK;
  Ref<_W_DOC> doc = OpenDoc(bytes, &err);
  ASSERT_TRUE(doc);
  EXPECT_EQ(ReadAll(doc.get()), ERR_CORRUPT);
  EXPECT_EQ(doc->Phase(), READING_PHASE_FAILED);
  EXPECT_FALSE(doc->Document()->Story(kStoryMain)->FirstPara());
}

// Damaged files end reading with a status and keep what was read; nothing a file says may crash.
TEST(DocReader, DamagedStreamsEndReading) {
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", {}, Sprm16(kCHps, 22)});
  b.Para(u"a1\a", CellMark()).Para(u"\a", RowMark(1)).Para(u"some text\r").Chars(3, 3, Sprm8(kCFBold, 1));
  b.Footnote(4, u"note\r").Bookmark(u"m", 1, 2).Headers({u"", u"h\r", u"", u"", u"", u""});
  Bytes main, table;
  b.BuildStreams(&main, &table);
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 300; ++round) {
    Bytes m = main, t = table;
    Bytes& target = round % 2 ? m : t;
    for (int k = 0; k < 1 + round % 7; ++k)
      target[next() % target.size()] = static_cast<uint8_t>(next() >> 16);
    if (round % 11 == 0) target.resize(next() % target.size());
    testing::CompoundFileBuilder cf;
    cf.AddStream(u"WordDocument", m);
    cf.AddStream(u"1Table", t);
    std::vector<uint8_t> bytes = cf.Build();
    int err = ERR_OK;
    Ref<_W_DOC> doc = OpenDoc(bytes, &err);
    if (!doc) continue;
    int steps = 0;
    ReadAll(doc.get(), &steps, 100000);
    EXPECT_TRUE(doc->IsReadingEnded()) << round;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Lists: definitions with their levels, overrides whose level numbers and start values from the
// file are held to range, and a level's own character modifiers on its number.
TEST(DocReader, ListsAndOverrides) {
  DocBuilder b;
  b.List(7, {{1, 0, std::u16string(u"\0.", 2), Sprm8(0x0835, 1)}, {0x7FFFFFFF, 4, u"\x0001)", {}}});
  b.List(9, {{5, 23, u"\x2022", {}}});
  b.Override(7, {{0x10 | 12, 3}}).Override(9);
  b.Para(u"item\r", Concat({Sprm16(0x460B, 1), Sprm8(0x260A, 0)}));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_OK);
  const _W_LIST_SHEET* list = o.model()->ListAt(7);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->LevelCount(), 9);
  EXPECT_EQ(list->LevelItem(1)->StartAt(), 32767);
  EXPECT_EQ(list->LevelItem(1)->nfc, 4);
  EXPECT_EQ(list->LevelItem(0)->NumberTextLength(), 2);
  ASSERT_TRUE(o.model()->ListAt(9));
  EXPECT_EQ(o.model()->ListAt(9)->LevelCount(), 1);
  _W_LIST_LFO* lfo = o.model()->LfoAt(1);
  ASSERT_TRUE(lfo);
  EXPECT_EQ(lfo->ListSheet(), list);
  const _W_LFO_LEVEL* over = lfo->LfoLevel(8);
  ASSERT_TRUE(over);  // level 12 of the file is held to the last level
  EXPECT_TRUE(over->RestartsAt());
  EXPECT_EQ(over->StartAt(), 3);
  EXPECT_EQ(o.model()->ListOf(o.main()->FirstPara()->ParaStyle()), lfo);
  // The number of level 0 is bold over plain run properties.
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> plain = _W_CHAR_STYLE::New(nullptr, &err);
  Ref<_W_CHAR_STYLE> number = list->LevelItem(0)->NumberCharStyle(plain.get(), &err);
  EXPECT_EQ(number->fBold, 1);
  EXPECT_EQ(list->LevelItem(1)->NumberCharStyle(plain.get(), &err).get(), plain.get());
}

// An override table that ends after its array still gives its overrides, without level
// overrides: failing there would drop the document for want of list numbers.
TEST(DocReader, OverridesWithoutTheirDataStillNameTheirLists) {
  DocBuilder b;
  b.List(7, {{1, 0, std::u16string(u"\0.", 2), {}}});
  b.Override(7).Override(7).OverrideDataLeftOut();
  b.Para(u"item\r", Concat({Sprm16(0x460B, 2), Sprm8(0x260A, 0)}));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_OK);
  for (int ilfo : {1, 2}) {
    ASSERT_TRUE(o.model()->LfoAt(ilfo)) << ilfo;
    EXPECT_EQ(o.model()->LfoAt(ilfo)->ListSheet(), o.model()->ListAt(7));
  }
  EXPECT_EQ(o.model()->ListOf(o.main()->FirstPara()->ParaStyle()), o.model()->LfoAt(2));
  EXPECT_EQ(Narrow(TextOf(o.main()->FirstPara())), "item/");
}

// A formatting override starts from the list's level: what its own record lacks (indents, the
// number's run properties) stays the list's, what it gives replaces them.
TEST(DocReader, OverrideLevelsBuildOnTheListsLevel) {
  const Bytes indent = Sprm16(0x840F, 720);  // left indent
  const Bytes bold = Sprm8(0x0835, 1);
  DocBuilder b;
  b.List(7, {{1, 0, std::u16string(u"\0.", 2), bold, indent}});
  b.List(8, {{1, 0, std::u16string(u"\0.", 2), bold, indent}});
  b.OverrideLevels(7, {{0x20, 0, DocBuilder::ListLevel{1, 4, std::u16string(u"\0)", 2), {}, {}}}});
  b.OverrideLevels(8,
                   {{0x20 | 1, 0, DocBuilder::ListLevel{1, 2, u"", Sprm8(0x0836, 1), Sprm16(0x840F, 360)}}});
  b.Para(u"item\r", Concat({Sprm16(0x460B, 1), Sprm8(0x260A, 0)}));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  ASSERT_EQ(o.status, ERR_OK);
  int err = ERR_OK;
  Ref<_W_CHAR_STYLE> plain = _W_CHAR_STYLE::New(nullptr, &err);

  _W_LIST_LEVEL* kept = o.model()->LfoAt(1)->LevelItem(0);
  ASSERT_TRUE(kept);
  EXPECT_NE(kept, o.model()->ListAt(7)->LevelItem(0));
  EXPECT_EQ(kept->nfc, 4);
  EXPECT_EQ(kept->NumberTextAt(1), u')');
  EXPECT_EQ(kept->position_parsed, 1);
  EXPECT_EQ(kept->left_indent, 720);
  EXPECT_EQ(kept->NumberCharStyle(plain.get(), &err)->fBold, 1);

  _W_LIST_LEVEL* given = o.model()->LfoAt(2)->LevelItem(1);
  ASSERT_TRUE(given);
  EXPECT_EQ(given->left_indent, 360);
  EXPECT_EQ(given->NumberTextLength(), 0);  // its own empty number text
  Ref<_W_CHAR_STYLE> number = given->NumberCharStyle(plain.get(), &err);
  EXPECT_EQ(number->fItalic, 1);
  EXPECT_EQ(number->fBold, 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Memory that runs out at any allocation ends reading with a status; what was read stays.
TEST(DocReader, AllocationFailuresEndReadingCleanly) {
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", {}, Sprm16(kCHps, 22)});
  b.Para(u"a1\a", CellMark()).Para(u"\a", RowMark(1)).Para(u"some text\r").Chars(3, 3, Sprm8(kCFBold, 1));
  b.Footnote(4, u"note\r").Bookmark(u"m", 1, 2).Headers({u"", u"h\r", u"", u"", u"", u""});
  b.List(3, {{1, 0, u"x", Sprm8(kCFBold, 1)}}).Override(3);
  const std::vector<uint8_t> bytes = b.Build();
  int failures = 0;
  for (int n = 1; n < 4000; n += 7) {
    int err = ERR_OK;
    ::zq::testing::FailAllocationAfter(n);
    Ref<_W_DOC> doc = OpenDoc(bytes, &err);
    int status = doc ? ReadAll(doc.get(), nullptr, 10000) : err;
    ::zq::testing::FailAllocationAfter(0);
    if (doc) {
      EXPECT_TRUE(doc->IsReadingEnded()) << n;
    }
    if (status) ++failures;
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A piece's own modifiers, as files saved by appending edits keep them, reach the characters of
// that piece only; paragraph modifiers there reach the paragraph that ends in it.
// Text that no character page covers takes its paragraph style's run properties, and reading
// goes on: failing there would drop the rest of the document for want of formatting.
TEST(DocReader, TextOutsideTheCharacterPagesIsKept) {
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", {}, Sprm16(kCHps, 22)});
  b.Para(u"plain bold\r").Chars(6, 4, Sprm8(kCFBold, 1)).Para(u"after\r");
  b.UncoveredCharBytes(8);  // the first four characters
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_OK);
  const _W_BASE_PARA* para = o.main()->FirstPara();
  ASSERT_TRUE(para && para->Next());
  EXPECT_EQ(Narrow(TextOf(para)), "plain bold/");
  EXPECT_EQ(Narrow(TextOf(para->Next())), "after/");
  EXPECT_EQ(RunAt(para, 0)->CharStyle()->hps, 22);
  EXPECT_EQ(RunAt(para, 0)->CharStyle()->fBold, 0);
  EXPECT_EQ(RunAt(para, 7)->CharStyle()->fBold, 1);
}

// Text that a page's runs leave out, though the bin table gives that page, is read on with its
// paragraph style's properties (failing there would drop the rest of the document); the runs
// after the gap keep their own.
TEST(DocReader, TextBetweenThePageRunsIsKept) {
  constexpr uint16_t kPDyaAfter = 0xA414;
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", Sprm16(kPDyaAfter, 240), Sprm16(kCHps, 22)});
  b.Para(u"first\r", Sprm8(0x2403, 1)).Para(u"plain bold\r", Sprm8(0x2403, 2));
  b.Chars(2, 2, Sprm16(kCHps, 26)).Chars(6, 4, Sprm16(kCHps, 30)).Chars(12, 4, Sprm8(kCFBold, 1));
  b.UncoveredRunBytes(12, 4);  // the whole first paragraph; its first two characters
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.status, ERR_OK);
  const _W_BASE_PARA* first = o.main()->FirstPara();
  ASSERT_TRUE(first && first->Next());
  const _W_BASE_PARA* second = first->Next();
  EXPECT_EQ(Narrow(TextOf(first)), "first/");
  EXPECT_EQ(Narrow(TextOf(second)), "plain bold/");
  EXPECT_EQ(first->ParaStyle()->istd, 0);
  EXPECT_EQ(first->ParaStyle()->dyaAfter, 240);
  EXPECT_EQ(first->ParaStyle()->jc, 0);
  EXPECT_EQ(second->ParaStyle()->jc, 2);
  EXPECT_EQ(RunAt(first, 0)->CharStyle()->hps, 22);
  EXPECT_EQ(RunAt(first, 2)->CharStyle()->hps, 26);
  EXPECT_EQ(RunAt(second, 0)->CharStyle()->hps, 30);
  EXPECT_EQ(RunAt(second, 6)->CharStyle()->fBold, 1);

  // Without a style for it, such a paragraph takes the default properties.
  DocBuilder bare;
  bare.Para(u"first\r", Sprm8(0x2403, 1)).Para(u"second\r", Sprm8(0x2403, 2)).UncoveredRunBytes(12, 0);
  Opened read = Read(bare);
  ASSERT_TRUE(read.doc);
  EXPECT_EQ(read.status, ERR_OK);
  ASSERT_TRUE(read.main()->FirstPara() && read.main()->FirstPara()->Next());
  EXPECT_EQ(read.main()->FirstPara()->ParaStyle()->jc, 0);
  EXPECT_EQ(Narrow(TextOf(read.main()->FirstPara()->Next())), "second/");
}

TEST(DocReader, PieceModifiersReachTheirText) {
  DocBuilder b;
  b.AddStyle({0, 1, -1, u"Normal", {}, Sprm16(kCHps, 22)});
  b.Para(u"plain then bold\r").Para(u"after\r").Pieces({11, 16});
  b.PieceModifiers(1, Concat({Sprm8(kCFBold, 1), Sprm16(kCHps, 28), Sprm8(0x2403, 2)}));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  const _W_BASE_PARA* para = o.main()->FirstPara();
  ASSERT_TRUE(para);
  struct Case {
    const _W_BASE_PARA* node;
    int at;
    int bold, hps;
  } cases[] = {
      {para, 0, 0, 22}, {para, 10, 0, 22}, {para, 11, 1, 28}, {para, 14, 1, 28}, {para->Next(), 0, 0, 22}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.node && RunAt(c.node, c.at)) << c.at;
    EXPECT_EQ(RunAt(c.node, c.at)->CharStyle()->fBold, c.bold) << c.at;
    EXPECT_EQ(RunAt(c.node, c.at)->CharStyle()->hps, c.hps) << c.at;
  }
  EXPECT_EQ(static_cast<const _W_TEXT_PARA*>(para)->ParaStyle()->jc, 2);
  EXPECT_NE(static_cast<const _W_TEXT_PARA*>(para->Next())->ParaStyle()->jc, 2);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A paragraph record whose count byte is not 0 holds 2cb - 1 bytes after that byte: the byte
// after them belongs to the next record or the padding and must not finish a cut modifier.
TEST(DocReader, AParagraphRecordEndsWhereItsCountSays) {
  constexpr uint16_t kPDxaLeft = 0x840F;
  DocBuilder b;
  b.Para(u"cut\r", Sprm16(kPDxaLeft, 0)).Para(u"next\r");
  // Count 3 at the page's end: style 0 and a left indent cut after its low byte; the high
  // byte (1) stands just past the record.
  b.ParaRecordAt(0, 504, Concat({{3, 0, 0}, Sprm16(kPDxaLeft, 0x0120)}));
  Opened o = Read(b);
  ASSERT_TRUE(o.doc);
  ASSERT_EQ(o.status, ERR_OK);
  const _W_BASE_PARA* para = o.main()->FirstPara();
  ASSERT_TRUE(para && para->Next());
  EXPECT_EQ(Narrow(TextOf(para)), "cut/");
  EXPECT_EQ(para->ParaStyle()->istd, 0);
  EXPECT_EQ(para->ParaStyle()->dxaLeft, 0);
  EXPECT_EQ(Narrow(TextOf(para->Next())), "next/");
}

// Thirty runs would leave no room for their entries before the run count byte: such a paragraph
// page is refused, even where its runs carry no records.
TEST(DocReader, AParagraphPageWithEntriesOverItsRunCountIsRefused) {
  for (int crun : {29, 30}) {
    SCOPED_TRACE(crun);
    DocBuilder b;
    b.Para(u"one\r", {}, DocBuilder::kNoPapx).Para(u"two\r", {}, DocBuilder::kNoPapx).ParaPageRunCount(crun);
    std::vector<uint8_t> bytes = b.Build();
    int err = ERR_OK;
    Ref<_W_DOC> doc = OpenDoc(bytes, &err);
    ASSERT_TRUE(doc);
    EXPECT_EQ(ReadAll(doc.get()), crun == 30 ? ERR_CORRUPT : ERR_OK);
  }
}

}  // namespace
}  // namespace zq
