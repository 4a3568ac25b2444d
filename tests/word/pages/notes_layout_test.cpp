// Footnotes at the foot of the column that holds their reference; endnotes after the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "layout_fixture.h"

namespace zq {
namespace {

using testing_support::AllNotes;
using testing_support::AllText;
using testing_support::ColumnText;
using testing_support::LayoutDoc;

std::string Text(int n, char c) { return std::string(static_cast<size_t>(n), c); }

TEST(WordNotesLayout, AFootnoteSitsAtTheFootOfItsColumn) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  d.AddParaWithNotes(sec, "ref*", 3, 'n');
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  _W_PAGE* page = d.Page(1);
  ASSERT_EQ(page->FootnoteBlockCount(), 1);
  const _PAGE_COLUMN_FTN* block = page->FootnoteBlock(0);
  EXPECT_EQ(block->ItemCount(), 1);
  EXPECT_EQ(block->usedHeight, kFootnoteSeparator + 300);
  EXPECT_EQ(block->y + block->height, 600 + 5400);
  EXPECT_EQ(AllNotes(d), Text(29, 'n') + "|");
  EXPECT_NE(page->FirstColumn(), nullptr);  // blocks are no text columns
}

TEST(WordNotesLayout, NotesBeneathTheTextFollowItsLastLine) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  sec->SecStyle()->fpc = 2;
  d.AddParaWithNotes(sec, "ref*", 3, 'n');
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  ASSERT_EQ(d.Page(1)->FootnoteBlockCount(), 1);
  const _PAGE_COLUMN_FTN* block = d.Page(1)->FootnoteBlock(0);
  const _PAGE_COLUMN* column = d.Page(1)->FirstColumn();
  EXPECT_EQ(block->y, column->y + 100) << "right below the one body line";
  EXPECT_EQ(column->usedHeight, 100 + block->usedHeight);
  EXPECT_EQ(AllNotes(d), Text(29, 'n') + "|");
}

TEST(WordNotesLayout, AReferenceAtTheColumnsFootGoesOnWithItsNote) {
  // 53 lines leave 100 units: room for the reference's line, not for its note as well.
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  const std::string body = Text(529, 'b');
  d.AddPara(sec, body);
  d.AddParaWithNotes(sec, "ref*", 1, 'n');
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 2);
  EXPECT_EQ(ColumnText(d.Page(1)->FirstColumn()), body + "|");
  EXPECT_EQ(ColumnText(d.Page(2)->FirstColumn()), "ref*|");
  EXPECT_EQ(d.Page(1)->FootnoteBlockCount(), 0);
  ASSERT_EQ(d.Page(2)->FootnoteBlockCount(), 1);
  EXPECT_EQ(AllNotes(d), Text(9, 'n') + "|");
}

TEST(WordNotesLayout, NotesAndTextNeverOverlapAndNothingIsLost) {
  struct Case {
    const char* name;
    int paragraphs;
    int note_lines;
  } cases[] = {{"many short notes", 60, 4}, {"a note longer than a page", 3, 130}, {"long notes", 12, 40}};
  // In vertical text the notes and lines share the column's width.
  for (const Case& c : cases) {
    for (const bool vertical : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (vertical ? ", vertical" : ""));
      LayoutDoc d;
      _W_SEC_SHEET* sec = d.AddSection();
      if (vertical) sec->SecStyle()->textFlow = 1;
      std::string text, notes;
      for (int i = 0; i < c.paragraphs; ++i) {
        const char letter = static_cast<char>('a' + i % 26);
        const std::string body = Text(15, letter) + "*" + Text(8, letter);
        d.AddParaWithNotes(sec, body, c.note_lines, static_cast<char>('A' + i % 26));
        text += body + "|";
        notes += Text(c.note_lines * 10 - 1, static_cast<char>('A' + i % 26)) + "|";
      }
      d.RunToEnd();
      EXPECT_EQ(AllText(d), text);
      EXPECT_EQ(AllNotes(d), notes);
      for (int n = 1; n <= d.Pages(); ++n) {
        const _W_PAGE* page = d.Page(n);
        const _PAGE_COLUMN* column = page->FirstColumn();
        // The body keeps a gap above the notes.
        const int notes_height =
            page->FootnoteBlockCount() ? page->FootnoteBlock(0)->usedHeight + kFootnoteGap : 0;
        EXPECT_LE(column->usedHeight + notes_height, vertical ? column->width : column->height)
            << "page " << n;
      }
    }
  }
}

TEST(WordNotesLayout, FootnotesOfVerticalTextStandAcrossTheColumn) {
  // At the page's foot the block lies at the column's far edge across, the body's left; beneath
  // the text it follows the last line leftwards. Either way it runs the column's length.
  for (const bool beneath : {false, true}) {
    SCOPED_TRACE(beneath ? "beneath the text" : "at the foot");
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    sec->SecStyle()->textFlow = 1;
    if (beneath) sec->SecStyle()->fpc = 2;
    d.AddParaWithNotes(sec, "ref*", 3, 'n');
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), 1);
    ASSERT_EQ(d.Page(1)->FootnoteBlockCount(), 1);
    const _PAGE_COLUMN_FTN* block = d.Page(1)->FootnoteBlock(0);
    const _PAGE_COLUMN* column = d.Page(1)->FirstColumn();
    EXPECT_EQ(block->usedHeight, kFootnoteSeparator + 300);
    EXPECT_EQ(block->width, block->usedHeight);
    EXPECT_EQ(block->y, column->y);
    EXPECT_EQ(block->height, column->height);
    const int right = column->x + column->width;
    EXPECT_EQ(block->x, beneath ? right - 100 - block->usedHeight : column->x);
    EXPECT_EQ(column->usedHeight, beneath ? 100 + block->usedHeight : 100);
    EXPECT_EQ(AllNotes(d), Text(29, 'n') + "|");
  }
}

TEST(WordNotesLayout, SectionsSharingAPageKeepClearOfEachOthersNotes) {
  // Three continuous sections on one page, each with a note at the page's foot: each section's
  // column ends where the notes of the sections before it begin, which stand on each other, in
  // vertical text at the body's left edge.
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    LayoutDoc d;
    for (int i = 0; i < 3; ++i) {
      _W_SEC_SHEET* sec = d.AddSection(1, i == 0 ? 2 : 0);
      if (vertical) sec->SecStyle()->textFlow = 1;
      d.AddParaWithNotes(sec, "ref*", 2 + i, static_cast<char>('m' + i));
    }
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), 1);
    const _W_PAGE* page = d.Page(1);
    ASSERT_EQ(page->FootnoteBlockCount(), 3);
    const _PAGE_COLUMN* first = page->FirstColumn();
    // How far the notes of the sections before section n + 1 reach in from the body's foot (its
    // left edge in vertical text).
    int notes[3] = {};
    for (int k = 0; k < 3; ++k) {
      const _PAGE_COLUMN_FTN* block = page->FootnoteBlock(k);
      const int reach = vertical ? block->x + block->width - first->x : first->y + first->height - block->y;
      EXPECT_EQ(reach, notes[k] + block->usedHeight) << "note block " << k << " stands on the earlier ones";
      if (k < 2) notes[k + 1] = notes[k] + block->usedHeight + kFootnoteGap;
    }
    int n = 0;
    for (int i = 0; i < page->Columns().Count(); ++i) {
      const _PAGE_COLUMN* column = page->Columns().At(i);
      if (!column->IsColumn() || n >= 3) continue;
      SCOPED_TRACE("section " + std::to_string(n + 1));
      if (vertical) {
        EXPECT_EQ(column->x, first->x + notes[n]);
        EXPECT_EQ(column->x + column->width, first->x + first->width - n * 100);
      } else {
        EXPECT_EQ(column->y + column->height, first->y + first->height - notes[n]);
        EXPECT_EQ(column->y, first->y + n * 100);
      }
      ++n;
    }
    EXPECT_EQ(n, 3);
  }
}

TEST(WordNotesLayout, AColumnLaidOutAgainPlacesItsNotesOnce) {
  // A "!" has its column laid out again (up to the page's limit): the notes placed in it, and a
  // long note's part carried into it from the page before, come out once each.
  struct Case {
    const char* name;
    int note_lines;
    int body_paragraphs;  // between the reference and the "!"
  } cases[] = {{"a note on the page", 3, 0}, {"a note carried from the page before", 80, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    d.AddParaWithNotes(sec, "ref*", c.note_lines, 'n');
    std::string text = "ref*|";
    for (int i = 0; i < c.body_paragraphs; ++i) {
      d.AddPara(sec, "b");
      text += "b|";
    }
    d.AddPara(sec, "x!");
    text += "x!|";
    d.RunToEnd();
    EXPECT_EQ(AllText(d), text);
    EXPECT_EQ(AllNotes(d), Text(c.note_lines * 10 - 1, 'n') + "|");
    for (int n = 1; n <= d.Pages(); ++n) EXPECT_LE(d.Page(n)->FootnoteBlockCount(), 1) << "page " << n;
  }
}

TEST(WordNotesLayout, EndnotesFollowTheLastParagraph) {
  LayoutDoc d;
  _W_SEC_SHEET* sec = d.AddSection();
  const int one = d.AddParaWithNotes(sec, "one*", 2, 'x', /*endnote=*/true)->first_cp + 3;
  const int two = d.AddParaWithNotes(sec, "two*", 1, 'y', /*endnote=*/true)->first_cp + 3;
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  EXPECT_EQ(d.Page(1)->FootnoteBlockCount(), 0);
  EXPECT_EQ(AllText(d), "one*|two*|" + Text(19, 'x') + "|" + Text(9, 'y') + "|");
  // The first endnote opens with the notes' separator below the text; the next follows it.
  const WColumnList& columns = d.Page(1)->Columns();
  ASSERT_EQ(columns.Count(), 3);
  EXPECT_TRUE(columns.At(1)->separator);
  EXPECT_EQ(columns.At(1)->y, columns.At(0)->y + 200 + kFootnoteSeparator);
  EXPECT_FALSE(columns.At(2)->separator);
  // Each endnote's text is laid out after its reference was asked for again, so that the
  // note's own mark shows that note's number and format, not the last reference's.
  const std::vector<int>& asked = d.source.asked;
  EXPECT_GE(std::count(asked.begin(), asked.end(), one), 2);  // once for the text, once for the note
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(std::vector<int>(asked.end() - 2, asked.end()), (std::vector<int>{one, two}));
}

TEST(WordNotesLayout, EndnotesOfASectionThatKeepsThemFollowItsText) {
  for (bool at_section_end : {false, true}) {
    SCOPED_TRACE(at_section_end);
    LayoutDoc d;
    _W_SEC_SHEET* one = d.AddSection();
    one->SecStyle()->epc = at_section_end ? 0 : 3;
    d.AddParaWithNotes(one, "one*", 1, 'x', /*endnote=*/true);
    _W_SEC_SHEET* two = d.AddSection(1, /*bkc=*/0);  // continuous: on the same page
    two->SecStyle()->epc = 3;
    d.AddPara(two, "two");
    d.RunToEnd();
    ASSERT_EQ(d.Pages(), 1);
    const std::string note = Text(9, 'x') + "|";
    EXPECT_EQ(AllText(d), at_section_end ? "one*|" + note + "two|" : "one*|two|" + note);
    if (at_section_end) {
      // The next section starts below the note, not over it.
      const WColumnList& columns = d.Page(1)->Columns();
      ASSERT_EQ(columns.Count(), 3);
      EXPECT_GE(columns.At(2)->y, columns.At(1)->y + columns.At(1)->usedHeight);
    }
  }
}

TEST(WordNotesLayout, EachEndnoteGoesWhereTheSectionOfItsReferenceSays) {
  // The first section keeps its notes for the document's end, the second for its own: the
  // second's note follows its text, the first's waits behind the last section.
  LayoutDoc d;
  _W_SEC_SHEET* one = d.AddSection();
  one->SecStyle()->epc = 3;
  d.AddParaWithNotes(one, "one*", 1, 'x', /*endnote=*/true);
  _W_SEC_SHEET* two = d.AddSection(1, /*bkc=*/0);
  two->SecStyle()->epc = 0;
  d.AddParaWithNotes(two, "two*", 1, 'y', /*endnote=*/true);
  _W_SEC_SHEET* three = d.AddSection(1, /*bkc=*/0);
  three->SecStyle()->epc = 0;
  d.AddPara(three, "three");
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  EXPECT_EQ(AllText(d), "one*|two*|" + Text(9, 'y') + "|three|" + Text(9, 'x') + "|");
}

TEST(WordNotesLayout, NoteNumbersRestartByPageOrSection) {
  // Two references on page 1, one on page 2, one in a second section on page 3.
  struct Case {
    const char* name;
    bool endnotes;
    uint8_t section_restart;  // 255: the document's
    uint8_t document_restart;
    int16_t first;
    std::vector<int> numbers;
    int16_t section_first = -1;
  } cases[] = {
      {"continuous", false, 0, 0, 1, {1, 2, 3, 4}},
      {"continuous from the document's first number", false, 255, 0, 5, {5, 6, 7, 8}},
      {"each section", false, 1, 0, 1, {1, 2, 3, 1}},
      {"each section, as the document says", false, 255, 1, 1, {1, 2, 3, 1}},
      {"each section from its own first number", false, 1, 0, 5, {3, 4, 5, 3}, 3},
      {"continuous, a section's first number unused", false, 0, 0, 1, {1, 2, 3, 4}, 3},
      {"each page", false, 2, 0, 1, {1, 2, 1, 1}},
      {"endnotes, each section", true, 1, 0, 1, {1, 2, 3, 1}},
      {"endnotes, continuous", true, 255, 0, 1, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutDoc d;
    _W_DOP* dop = d.doc->Dop();
    (c.endnotes ? dop->rncEdn : dop->rncFtn) = c.document_restart;
    (c.endnotes ? dop->nEdn : dop->nFtn) = c.first;
    std::vector<int> refs;
    auto add = [&](_W_SEC_SHEET* sec, const std::string& text) {
      refs.push_back(d.AddParaWithNotes(sec, text, 1, 'n', c.endnotes)->first_cp + 1);
    };
    _W_SEC_SHEET* one = d.AddSection();
    add(one, "a*");
    add(one, "b*");
    d.AddPara(one, std::string(1, static_cast<char>(kCharPageBreak)));
    add(one, "c*");
    _W_SEC_SHEET* two = d.AddSection();
    add(two, "d*");
    for (_W_SEC_SHEET* sec : {one, two}) {
      (c.endnotes ? sec->SecStyle()->rncEdn : sec->SecStyle()->rncFtn) = c.section_restart;
      (c.endnotes ? sec->SecStyle()->nEdn : sec->SecStyle()->nFtn) = c.section_first;
    }
    d.RunToEnd();
    ASSERT_GE(d.Pages(), 3);
    std::vector<int> numbers;
    for (int cp : refs) {
      const WNoteRef* ref = (c.endnotes ? d.doc->Endnotes() : d.doc->Footnotes()).Find(cp);
      ASSERT_TRUE(ref);
      numbers.push_back(ref->ShownNumber());
    }
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST(WordNotesLayout, ACustomMarkAndAColumnLaidOutAgainKeepTheirNumbers) {
  // Restarting per page, the page's second reference is 2 however often its column is laid out
  // again; a reference with a mark of its own takes no number.
  LayoutDoc d;
  d.doc->Dop()->rncFtn = 2;
  _W_SEC_SHEET* sec = d.AddSection();
  const int custom = d.AddParaWithNotes(sec, "c*", 1, 'm')->first_cp + 1;
  d.doc->Footnotes().Find(custom)->frd = 0;
  const int first = d.AddParaWithNotes(sec, "a*", 1, 'n')->first_cp + 1;
  const int second = d.AddParaWithNotes(sec, "b*x!", 1, 'o')->first_cp + 1;
  d.RunToEnd();
  ASSERT_EQ(d.Pages(), 1);
  EXPECT_EQ(d.doc->Footnotes().Find(custom)->shown_number, -1);
  EXPECT_EQ(d.doc->Footnotes().Find(first)->ShownNumber(), 1);
  EXPECT_EQ(d.doc->Footnotes().Find(second)->ShownNumber(), 2);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(WordNotesLayout, EndnotesOpenWhereTheirSeparatorAndALineFit) {
  // The column holds 54 lines: after 52 the separator and a note line still fit below the
  // text; after 53 the notes begin on the next page, their separator with them.
  for (const int lines : {52, 53}) {
    SCOPED_TRACE(lines);
    LayoutDoc d;
    _W_SEC_SHEET* sec = d.AddSection();
    for (int i = 0; i < lines - 1; ++i) d.AddPara(sec, "x");
    d.AddParaWithNotes(sec, "r*", 1, 'e', /*endnote=*/true);
    d.RunToEnd();
    const int notes_page = lines == 52 ? 1 : 2;
    ASSERT_EQ(d.Pages(), notes_page);
    for (int n = 1; n <= d.Pages(); ++n) {
      const WColumnList& columns = d.Page(n)->Columns();
      for (int i = 0; i < columns.Count(); ++i) {
        const bool notes = ColumnText(columns.At(i)) == Text(9, 'e') + "|";
        EXPECT_EQ(columns.At(i)->separator != 0, notes) << "page " << n << " column " << i;
        if (notes) {
          EXPECT_EQ(n, notes_page);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zq
