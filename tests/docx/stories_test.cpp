/*
 * Reads small documents through the whole reader and checks how the text is divided: into
 * sections, and into the stories for body, comments, notes, headers and footers. Sections are
 * found by a scan that runs ahead of the content, so their properties are known when their
 * paragraphs arrive. Each story has its own range of character positions, and references in the
 * body lead to notes and comments by position. Expected texts show special characters by their
 * code, such as <13> for the end of a paragraph.
 */
#include <gtest/gtest.h>

#include "docx_fixture.h"
#include "word/pages/pages.h"

namespace zq {
namespace {

using testing::Blocks;
using testing::Document;
using testing::kWordNs;
using testing::Para;
using testing::ReadBody;
using testing::ReadPackage;

std::string SectPr(const std::string& inner) { return "<w:sectPr>" + inner + "</w:sectPr>"; }
// Puts the properties inside the paragraph's own, which makes this paragraph the last of its
// section.
std::string SectPara(const std::string& text, const std::string& sect) {
  return "<w:p><w:pPr>" + sect + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

/// The texts of each section's paragraphs, in order, with its page width.
std::vector<std::string> Sections(const _W_DOCUMENT* doc) {
  std::vector<std::string> out;
  for (int i = 0; i < doc->SectionCount(); ++i) {
    const _W_SEC_SHEET* s = doc->SectionAt(i);
    // A section not marked complete shows "?:" instead of ":", so each expected text also checks
    // that the section was finished.
    std::string text = std::to_string(s->SecStyle()->xaPage) + (s->complete ? ":" : "?:");
    for (const _W_BASE_PARA* p = s->FirstPara(); p; p = p->Next()) {
      text += testing::ParaText(p);
      // The walk stops at the section's last paragraph and does not count on Next() ending there.
      if (p == s->LastPara()) break;
    }
    out.push_back(text);
  }
  return out;
}

TEST(DocxSections, ThePreScanGivesEverySectionItsPropertiesAndContent) {
  const std::string a4 = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>";
  const std::string wide = "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>";
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> sections;
  };
  // The width before the colon tells whose properties a section got: 11906 and 16838 are stated,
  // 12240 is the default. In the empty-element row, "a" gets no section of its own and joins "b"
  // under the properties that follow. The rows with line breaks and with w:sectPrChange check
  // where the tag name ends.
  const Case cases[] = {
      {"body-level properties", Para("a") + Para("b") + SectPr(a4), {"11906:a<13>b<13>"}},
      {"none at all: one section of defaults", Para("a"), {"12240:a<13>"}},
      {"paragraph-level properties end their section after the paragraph",
       Para("a") + SectPara("b", SectPr(a4)) + Para("c") + SectPr(wide),
       {"11906:a<13>b<13>", "16838:c<13>"}},
      {"content after the last properties gets a closing section",
       SectPara("a", SectPr(a4)) + Para("b"),
       {"11906:a<13>", "12240:b<13>"}},
      {"an empty element makes no section: what is before it stays with the next",
       SectPara("a", "<w:sectPr/>") + Para("b") + SectPr(a4) + "<w:sectPr />",
       {"11906:a<13>b<13>"}},
      {"properties followed by a line break",
       SectPara("a", "<w:sectPr\n>" + a4 + "</w:sectPr>") + Para("b") + "<w:sectPr\r\n/>",
       {"11906:a<13>", "12240:b<13>"}},
      {"a body of nothing but its properties still has a paragraph", SectPr(a4), {"11906:<13>"}},
      {"a longer name is no section tag", Para("a") + "<w:sectPrChange/>" + SectPr(a4), {"11906:a<13>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReadDocx read = ReadBody(c.body);
    // Stops before Doc() is used if the read failed.
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(Sections(read.Doc()), c.sections);
  }
}

TEST(DocxSections, ASectionWithoutMarginsHasAnInchOnEachSide) {
  // Left and right margins of each section, in twips.
  const std::string a4 = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>";
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::pair<int, int>> sides;
  };
  // A page size alone does not count as stating margins, so it still gives 1440 on both sides. The
  // section made for text after the last properties gets the same default.
  const Case cases[] = {
      {"no properties at all", Para("a"), {{1440, 1440}}},
      {"empty properties", Para("a") + "<w:sectPr/>", {{1440, 1440}}},
      {"a page size alone", Para("a") + SectPr(a4), {{1440, 1440}}},
      {"the section closing text after the last properties",
       SectPara("a", SectPr(a4)) + Para("b"),
       {{1440, 1440}, {1440, 1440}}},
      {"stated margins", Para("a") + SectPr("<w:pgMar w:left=\"1800\" w:right=\"1700\"/>"), {{1800, 1700}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReadDocx read = ReadBody(c.body);
    ASSERT_EQ(read.status, 0);
    std::vector<std::pair<int, int>> sides;
    for (int i = 0; i < read.Doc()->SectionCount(); ++i) {
      const _W_SEC_STYLE* style = read.Doc()->SectionAt(i)->SecStyle();
      // An assertion and not an expectation, because the next line reads through the pointer.
      ASSERT_NE(style, nullptr);
      sides.emplace_back(style->dxaLeft, style->dxaRight);
    }
    EXPECT_EQ(sides, c.sides);
  }
}

TEST(DocxSections, ThePreScanEndsOnPartsCutAnywhere) {
  // A part that stops inside a tag, inside the properties, or right after a '<' still ends.
  const std::string whole = Document(Para("a") + SectPr("<w:pgSz w:w=\"11906\"/>"));
  // The first three cuts are counted from the end of the part; the last keeps the '<' of the
  // properties' start tag and nothing after it. All of them lie behind the paragraph, so its text
  // must survive.
  for (size_t cut : {whole.size() - 3, whole.size() - 20, whole.size() - 40, whole.find("<w:sectPr") + 1}) {
    SCOPED_TRACE(cut);
    testing::ReadDocx read = ReadPackage({{"word/document.xml", whole.substr(0, cut)}});
    // The status is not checked, since a cut part may well be refused. The step count is what
    // shows that the scan came to an end instead of waiting for more input.
    EXPECT_LT(read.steps, 1000);
    EXPECT_GE(read.Doc()->SectionCount(), 1);
    EXPECT_EQ(Blocks(read.Doc()->Story(kStoryMain)->FirstPara()), std::vector<std::string>{"a<13>"});
  }
}

TEST(DocxSections, ThePreScanFindsTagsCutByTheEndOfItsWindow) {
  // The pre-scan reads the part in windows of 64 KiB; a start or end tag of the properties that
  // a window cuts anywhere is still found, with the section it closes. Text before the
  // properties moves their start tag over the cut; a comment inside them moves their end tag
  // (right after a start tag the window moves on, so that tag alone never meets the cut).
  constexpr size_t kWindow = 64 * 1024;
  // The two sizes pad different places: before lengthens the first paragraph, inside lengthens the
  // comment within the first section's properties. The comment is there even at size 0, so each
  // unit of padding moves what follows by exactly one byte.
  const auto body = [](size_t before, size_t inside) {
    const std::string comment = "<!--" + std::string(inside, 'x') + "-->";
    return Para(std::string(before, 'x')) + SectPara("a", SectPr("<w:pgSz w:w=\"11906\"/>" + comment)) +
           Para("b") + SectPr("<w:pgSz w:w=\"16838\"/>");
  };
  for (const std::string tag : {"<w:sectPr>", "</w:sectPr>"}) {
    const bool end_tag = tag[1] == '/';
    // Where the tag starts without padding. find() gives the first match, which belongs to the
    // section closed by paragraph "a".
    const size_t unpadded = Document(body(0, 0)).find(tag);
    // Walks the cut through the tag. With 1, only the '<' is in the first window; with the tag's
    // own length, it ends exactly at the edge; with one more, a single byte follows it.
    for (size_t before = 1; before <= tag.size() + 1; ++before) {
      SCOPED_TRACE(tag + " " + std::to_string(before));
      // Makes the tag start at kWindow - before: with before = 1 that is byte 65535, the last of
      // the first window. This holds as long as ReadBody wraps the body just as Document does.
      const size_t pad = kWindow - before - unpadded;
      testing::ReadDocx read = ReadBody(end_tag ? body(0, pad) : body(pad, 0));
      ASSERT_EQ(read.status, 0);
      const _W_DOCUMENT* doc = read.Doc();
      // Checked before the sections are indexed. A missed start or end tag would show here or in
      // the page widths below.
      ASSERT_EQ(doc->SectionCount(), 2);
      EXPECT_EQ(doc->SectionAt(0)->SecStyle()->xaPage, 11906);
      EXPECT_EQ(testing::ParaText(doc->SectionAt(0)->LastPara()), "a<13>");
      EXPECT_EQ(doc->SectionAt(1)->SecStyle()->xaPage, 16838);
    }
  }
}

TEST(DocxSections, LayoutStartsOnceAPageCanBeFilled) {
  std::string many;
  for (int i = 0; i < 11; ++i) many += Para("p");
  // Start and end of the body in separate steps: the body is larger than one step.
  std::string filler(40000, ' ');
  // The spaces must be marked as preserved to count as text. They only make the body long; the
  // eleven short paragraphs come before them.
  testing::ReadDocx read =
      ReadBody(many + "<w:p><w:r><w:t xml:space=\"preserve\">" + filler + "</w:t></w:r></w:p>");
  ASSERT_EQ(read.status, 0);
  // A layout job exists after reading although nothing here asked for a page.
  EXPECT_TRUE(read.reader->WViewer()->AlignJob() != nullptr);
  EXPECT_EQ(read.Doc()->SectionCount(), 1);
  EXPECT_EQ(read.Doc()->SectionAt(0)->complete, 1);
}

TEST(DocxPackage, PartsAreFoundByTheirExactNamesAndTheMainPartIsRequired) {
  // The part's name differs from the required one only in its capital D, and that is enough for it
  // not to be found.
  testing::ReadDocx missing = ReadPackage({{"word/Document.xml", Document(Para("a"))}});
  EXPECT_EQ(missing.status, ERR_CORRUPT);
  EXPECT_EQ(missing.reader->Phase(), ZIP_PHASE_FAILED);

  // Here the main part exists, but its root has no body, which is refused in the same way.
  testing::ReadDocx no_body =
      ReadPackage({{"word/document.xml", std::string("<w:document ") + kWordNs + "/>"}});
  EXPECT_EQ(no_body.status, ERR_CORRUPT);
}

std::string Rels(const std::string& inner) {
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + inner +
         "</Relationships>";
}
// type is only the last piece of the relationship type; the common beginning is added here.
std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/" +
         type + "\" Target=\"" + target + "\"/>";
}

TEST(DocxStories, HeadersNotesAndCommentsTakeTheirOwnRanges) {
  // The positions in this paragraph matter below: "ab" is at 0 and 1, the comment mark at 2, the
  // footnote mark at 3 and the endnote mark at 4, followed by the hyperlink.
  const std::string body =
      "<w:p><w:commentRangeStart w:id=\"7\"/><w:r><w:t>ab</w:t></w:r><w:commentRangeEnd w:id=\"7\"/>"
      "<w:r><w:commentReference w:id=\"7\"/></w:r>"
      "<w:r><w:footnoteReference w:id=\"1\"/><w:endnoteReference w:id=\"1\"/></w:r>"
      "<w:hyperlink r:id=\"rLink\"><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>" +
      SectPr(
          "<w:headerReference w:type=\"default\" r:id=\"rHead\"/>"
          "<w:footerReference w:type=\"default\" r:id=\"rMissing\"/>"
          "<w:footerReference w:type=\"first\" r:id=\"rFoot\"/>");
  const std::string notes_ns = std::string(" ") + kWordNs;
  testing::ReadDocx read = ReadPackage(
      {
          {"word/document.xml", Document(body)},
          {"word/_rels/document.xml.rels",
           Rels(Rel("rHead", "header", "header1.xml") + Rel("rFoot", "footer", "footer1.xml") +
                Rel("rMissing", "footer", "nothing.xml") +
                "<Relationship Id=\"rLink\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>")},
          {"word/header1.xml", "<w:hdr" + notes_ns + ">" + Para("head") + "</w:hdr>"},
          // A footer part whose root says header still goes where the section names it.
          {"word/footer1.xml", "<w:hdr" + notes_ns + ">" + Para("foot") + "</w:hdr>"},
          {"word/footnotes.xml", "<w:footnotes" + notes_ns + "><w:footnote w:id=\"1\">" + Para("fn") +
                                     "</w:footnote><w:footnote>" + Para("no id") +
                                     "</w:footnote></w:footnotes>"},
          {"word/endnotes.xml", "<w:endnotes" + notes_ns + "><w:endnote w:id=\"1\">" + Para("en") +
                                    "</w:endnote><w:endnote w:id=\"2\"/></w:endnotes>"},
          {"word/comments.xml", "<w:comments" + notes_ns + "><w:comment w:id=\"7\" w:author=\"A\">" +
                                    Para("note") + "</w:comment><w:comment w:id=\"8\"/></w:comments>"},
      },
      100000, true);
  ASSERT_EQ(read.status, 0);
  // Layout slices run between reading steps, as the loading thread runs them.
  EXPECT_EQ(read.layout_status, 0);
  EXPECT_EQ(read.reader->WViewer()->PageCount(), 1);
  _W_DOCUMENT* doc = read.Doc();

  // Comment text comes first in the body's range; the body follows it.
  const _W_BASE_PARA* comment_text = doc->Story(kStoryComments)->FirstPara();
  ASSERT_TRUE(comment_text);
  EXPECT_EQ(comment_text->first_cp, 0);
  const _W_BASE_PARA* main = doc->Story(kStoryMain)->FirstPara();
  // The body starts where the comment text ends, so later positions are all taken relative to
  // main->first_cp and never from 0.
  EXPECT_EQ(main->first_cp, comment_text->end_cp);
  // Each story keeps its own runs.
  ASSERT_TRUE(doc->Story(kStoryMain)->FirstRun());
  EXPECT_EQ(doc->Story(kStoryMain)->FirstRun()->cp, main->first_cp);
  // The last run starts at the paragraph mark, the final position of the comment's text.
  EXPECT_EQ(doc->Story(kStoryComments)->LastRun()->cp, comment_text->end_cp - 1);
  // Code 5 is the comment mark, and the two 2s are the note marks. The hyperlink becomes a field:
  // 19 opens it, 20 divides its instruction from the shown text, 21 closes it.
  EXPECT_EQ(Blocks(main),
            std::vector<std::string>{"ab<5><2><2><19>HYPERLINK \"http://example.com/\"<20>x<21><13>"});
  // A comment is found by the position of its reference mark, two after the start, and not by its
  // id 7. Its range covers just "ab".
  const _W_ANT* comment = doc->Comments().Find(main->first_cp + 2);
  ASSERT_TRUE(comment);
  EXPECT_EQ(comment->range_start, main->first_cp);
  EXPECT_EQ(comment->range_end, main->first_cp + 2);

  // Notes by id, each kind apart; a note without text is dropped.
  ASSERT_TRUE(doc->NoteAt(1) && doc->NoteAt(-1) && doc->EndnoteAt(1));
  EXPECT_EQ(Blocks(doc->NoteAt(1)->First()), std::vector<std::string>{"fn<13>"});
  EXPECT_EQ(Blocks(doc->EndnoteAt(1)->First()), std::vector<std::string>{"en<13>"});
  EXPECT_FALSE(doc->EndnoteAt(2));
  // Note text has positions of its own, far above those of the body, so the two cannot be
  // confused.
  EXPECT_EQ(doc->NoteAt(1)->First()->first_cp, 1100000000);
  // Two footnote texts are held, yet the count is 1, in line with the single footnote reference in
  // the body.
  EXPECT_EQ(doc->Footnotes().Count(), 1);
  EXPECT_EQ(doc->Endnotes().Count(), 1);
  // Layout finds each note by its reference mark: "ab", the comment mark, then the two marks.
  bool endnote = true;
  // endnote holds the opposite of the expected answer before this call and before the next one, so
  // a flag left unwritten would be noticed.
  EXPECT_EQ(read.reader->NoteOfReference(main->first_cp + 3, &endnote), doc->NoteAt(1));
  EXPECT_FALSE(endnote);
  EXPECT_EQ(read.reader->NoteOfReference(main->first_cp + 4, &endnote), doc->EndnoteAt(1));
  EXPECT_TRUE(endnote);
  // An ordinary character, here the "a", leads to no note.
  EXPECT_FALSE(read.reader->NoteOfReference(main->first_cp, &endnote));

  // Headers and footers: the missing target is skipped, the others read in the headers range.
  const _W_SEC_SHEET* section = doc->SectionAt(0);
  ASSERT_TRUE(section->OwnHdFooter(kOddHeader) && section->OwnHdFooter(kFirstFooter));
  // The relationship rMissing exists, but the part it names does not. The section then has no such
  // footer, and the read still succeeds.
  EXPECT_FALSE(section->OwnHdFooter(kOddFooter));
  EXPECT_EQ(section->OwnHdFooter(kOddHeader)->First()->first_cp, 1000000000);
  EXPECT_EQ(testing::ParaText(section->OwnHdFooter(kFirstFooter)->First()), "foot<13>");
}

TEST(DocxStories, EachReferenceMarkShowsItsOwnRunningNumber) {
  // Three footnotes and an endnote: marks count per kind from 1, in reading order, whatever
  // the note ids are. A footnote with a custom mark shows no number and takes none, but its
  // note is placed like the others.
  const std::string body =
      "<w:p><w:r><w:footnoteReference w:id=\"5\"/><w:footnoteReference w:id=\"2\"/>"
      "<w:endnoteReference w:id=\"1\"/><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"7\"/>"
      "<w:t>*</w:t><w:footnoteReference w:id=\"9\"/></w:r></w:p>" +
      SectPr("");
  const std::string ns = std::string(" ") + kWordNs;
  std::string footnotes = "<w:footnotes" + ns + ">";
  // The texts are stored in the same order as the references. The ids 5, 2, 7, 9 do not rise, so
  // numbers taken from them would not pass.
  for (const char* id : {"5", "2", "7", "9"})
    footnotes += std::string("<w:footnote w:id=\"") + id + "\">" + Para(id) + "</w:footnote>";
  footnotes += "</w:footnotes>";
  testing::ReadDocx read = ReadPackage(
      {
          {"word/document.xml", Document(body)},
          {"word/footnotes.xml", footnotes},
          {"word/endnotes.xml",
           "<w:endnotes" + ns + "><w:endnote w:id=\"1\">" + Para("e") + "</w:endnote></w:endnotes>"},
      },
      100000, true);
  ASSERT_EQ(read.status, 0);
  _W_DOCUMENT* doc = read.Doc();
  // The marks lie at offsets 0 to 3 from here, the literal "*" at 4 and the last footnote mark at
  // 5.
  const int first = doc->Story(kStoryMain)->FirstPara()->first_cp;
  struct Case {
    int offset;
    bool endnote;
    int number;
    int format;  // footnotes decimal, endnotes lower-case roman by default
  };
  // The footnotes at 0 and 1 get 1 and 2, and the endnote starts its own count at 1. The custom
  // mark at 3 gives 0 and uses up no number, so the footnote at 5 is 3 and not 4.
  for (const Case c : {Case{0, false, 1, 0}, Case{1, false, 2, 0}, Case{2, true, 1, 2}, Case{3, false, 0, 0},
                       Case{5, false, 3, 0}}) {
    SCOPED_TRACE(c.offset);
    // Starts as the opposite of what is expected, so the call has to set it.
    bool endnote = !c.endnote;
    // This lookup has to come first: the two calls below take no position and speak of the note
    // just looked up.
    ASSERT_TRUE(read.reader->NoteOfReference(first + c.offset, &endnote));
    EXPECT_EQ(endnote, c.endnote);
    EXPECT_EQ(read.reader->CurrentNoteNumber(), c.number);
    EXPECT_EQ(read.reader->CurrentNoteFormat(), c.format);
  }
  // After the last reference was read, the layout of the page shows those marks too, and every
  // footnote's text.
  EXPECT_EQ(read.layout_status, 0);
  const auto* page = static_cast<_W_PAGE*>(read.reader->WViewer()->GetPage(1));
  ASSERT_TRUE(page);
  int placed = 0;
  // Adds up the items of every block, so the result does not depend on how the notes are shared
  // out among blocks. The 4 includes the footnote with the custom mark.
  for (int i = 0; i < page->FootnoteBlockCount(); ++i) placed += page->FootnoteBlock(i)->ItemCount();
  EXPECT_EQ(placed, 4);
}

TEST(DocxStories, ALaterNoteOfAnIdTakesItsPlaceUnlessItHasNoText) {
  const std::string ns = std::string(" ") + kWordNs;
  // Writes three notes that share id 1: "first", "second" and an empty one. The second must
  // replace the first, and the empty one must not replace the second. The same text with the other
  // kind's names serves for endnotes.
  auto notes = [&](const char* kind) {
    const std::string item = std::string("w:") + kind;
    return "<" + item + "s" + ns + "><" + item + " w:id=\"1\">" + Para("first") + "</" + item + "><" + item +
           " w:id=\"1\">" + Para("second") + "</" + item + "><" + item + " w:id=\"1\"/></" + item + "s>";
  };
  testing::ReadDocx read = ReadPackage({{"word/document.xml", Document(Para("a"))},
                                        {"word/footnotes.xml", notes("footnote")},
                                        {"word/endnotes.xml", notes("endnote")}});
  ASSERT_EQ(read.status, 0);
  _W_DOCUMENT* doc = read.Doc();
  ASSERT_TRUE(doc->NoteAt(1) && doc->EndnoteAt(1));
  EXPECT_EQ(Blocks(doc->NoteAt(1)->First()), std::vector<std::string>{"second<13>"});
  EXPECT_EQ(Blocks(doc->EndnoteAt(1)->First()), std::vector<std::string>{"second<13>"});
}

TEST(DocxStories, ANotesPartHoldsOnlyNotesOfItsKind) {
  const std::string ns = std::string(" ") + kWordNs;
  // Each part carries one note of its own kind and one stray of the other. The strays have ids 2
  // and 3, used nowhere else, so one that got through could be found under either kind.
  testing::ReadDocx read =
      ReadPackage({{"word/document.xml", Document(Para("a"))},
                   {"word/footnotes.xml", "<w:footnotes" + ns + "><w:footnote w:id=\"1\">" + Para("foot") +
                                              "</w:footnote><w:endnote w:id=\"2\">" + Para("stray") +
                                              "</w:endnote></w:footnotes>"},
                   {"word/endnotes.xml", "<w:endnotes" + ns + "><w:footnote w:id=\"3\">" + Para("stray") +
                                             "</w:footnote><w:endnote w:id=\"1\">" + Para("end") +
                                             "</w:endnote></w:endnotes>"}});
  ASSERT_EQ(read.status, 0);
  _W_DOCUMENT* doc = read.Doc();
  ASSERT_TRUE(doc->NoteAt(1) && doc->EndnoteAt(1));
  EXPECT_EQ(Blocks(doc->NoteAt(1)->First()), std::vector<std::string>{"foot<13>"});
  EXPECT_EQ(Blocks(doc->EndnoteAt(1)->First()), std::vector<std::string>{"end<13>"});
  // Looks for both strays among footnotes and endnotes alike, since a stray could be filed by its
  // tag or by its part.
  EXPECT_FALSE(doc->NoteAt(2) || doc->EndnoteAt(2) || doc->NoteAt(3) || doc->EndnoteAt(3));
}

TEST(DocxStories, ACommentsOwnMarkIsAPlainCharacter) {
  const std::string ns = std::string(" ") + kWordNs;
  testing::ReadDocx read =
      ReadPackage({{"word/document.xml", Document(Para("a"))},
                   {"word/comments.xml", "<w:comments" + ns +
                                             "><w:comment w:id=\"3\"><w:p><w:r><w:annotationRef/></w:r>"
                                             "<w:r><w:t>x</w:t></w:r></w:p></w:comment></w:comments>"}});
  ASSERT_EQ(read.status, 0);
  const _W_BASE_PARA* text = read.Doc()->Story(kStoryComments)->FirstPara();
  EXPECT_EQ(Blocks(text), std::vector<std::string>{"<5>x<13>"});
  // The mark comes first in the comment's text, so the story's first run is the one that carries
  // it.
  const _W_BASE_CHAR* mark = read.Doc()->Story(kStoryComments)->FirstRun();
  ASSERT_TRUE(mark && mark->CharStyle());
  // The character has code 5, like a comment reference in the body, but it is not flagged as
  // special and so refers to nothing.
  EXPECT_EQ(mark->CharStyle()->fSpec, 0);
}

TEST(DocxStories, ACommentCoversTheRangeItsFileMarks) {
  // The range is what the file marks; only a comment without a range end reaches its mark.
  struct Case {
    const char* what;
    const char* body;
    int end;  // range end, from the paragraph's start; the mark follows "abcd" at 4
  } cases[] = {
      {"marked end", "<w:r><w:t>ab</w:t></w:r><w:commentRangeEnd w:id=\"3\"/><w:r><w:t>cd</w:t></w:r>", 2},
      {"no end", "<w:r><w:t>abcd</w:t></w:r>", 4},
  };
  const std::string ns = std::string(" ") + kWordNs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both bodies hold four characters of text, so the reference mark is at offset 4 in each case
    // and only the end of the range differs.
    const std::string body = std::string("<w:p><w:commentRangeStart w:id=\"3\"/>") + c.body +
                             "<w:r><w:commentReference w:id=\"3\"/></w:r></w:p>";
    testing::ReadDocx read =
        ReadPackage({{"word/document.xml", Document(body)},
                     {"word/comments.xml", "<w:comments" + ns + "><w:comment w:id=\"3\">" + Para("x") +
                                               "</w:comment></w:comments>"}});
    ASSERT_EQ(read.status, 0);
    const _W_BASE_PARA* main = read.Doc()->Story(kStoryMain)->FirstPara();
    ASSERT_TRUE(main);
    const _W_ANT* comment = read.Doc()->Comments().Find(main->first_cp + 4);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->range_start, main->first_cp);
    // With the end marked after "ab" the range stops at 2, although "cd" still lies before the
    // mark. Without an end it runs up to the mark at 4.
    EXPECT_EQ(comment->range_end, main->first_cp + c.end);
  }
}

}  // namespace
}  // namespace zq
