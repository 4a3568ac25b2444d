/*
 * Feeds the Word reader packages that are starved of memory, cut short or malformed, and checks
 * how reading ends and what text survives. Expected outcomes depend on where the damage sits: in
 * the main part it may end loading with an error status, while in a secondary part or a header it
 * must leave status 0 and the body intact. Most tests go through ReadPackage, which steps the
 * reader until it is done, has failed or reports a real error; the allocation test drives the
 * reader by hand so it can arm the failure after the package is open.
 */
#include <gtest/gtest.h>

#include "base/platform/memory.h"
#include "docx_fixture.h"

namespace zq {
namespace {

using testing::Document;
using testing::kWordNs;
using testing::Para;

/// A paragraph holding a VML text box that holds a DrawingML one in the middle of its text.
std::string NestedBoxes() {
  // The outer paragraph's text is split into "outer" and "on" around the inner box, so the reader
  // has to come back to a half-read paragraph. The v, wp, a and wps prefixes are not declared by
  // kWordNs, yet a package with this markup must still read with status 0.
  return "<w:p><w:r><w:pict><v:shape type=\"#_x0000_t202\" style=\"width:1in;height:1in\"><v:textbox>"
         "<w:txbxContent><w:p><w:r><w:t>outer</w:t></w:r><w:r><w:drawing><wp:inline><wp:extent cx=\"635\" "
         "cy=\"635\"/><a:graphic><a:graphicData "
         "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:txbx>"
         "<w:txbxContent>" +
         Para("inner") +
         "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>"
         "<w:r><w:t>on</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
}

// References and targets have to agree when this is edited: comment 1, footnote 1, relationship
// "h" and style "H" are each used in the body and defined in a part below. The section properties
// inside a paragraph close the first section and those at the end of the body describe the second,
// which gives the two sections the allocation test asserts.
std::map<std::string, std::string> RichPackage() {
  // The leading space lets the declarations be appended directly to an element name, as in
  // "<w:hdr" + ns.
  const std::string ns = std::string(" ") + kWordNs;
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"H\"/></w:pPr><w:commentRangeStart w:id=\"1\"/><w:r><w:t>a</w:t></w:r>"
      "<w:commentRangeEnd w:id=\"1\"/><w:r><w:commentReference w:id=\"1\"/><w:footnoteReference "
      "w:id=\"1\"/></w:r>"
      "<w:hyperlink w:anchor=\"b\"><w:r><w:t>b</w:t></w:r></w:hyperlink><w:bookmarkStart w:id=\"0\" "
      "w:name=\"b\"/>"
      "<w:fldSimple w:instr=\"PAGE\"/></w:p>" +
      NestedBoxes() + "<w:tbl><w:tblGrid><w:gridCol w:w=\"100\"/></w:tblGrid><w:tr><w:tc>" + Para("c") +
      "<w:tbl><w:tr><w:tc>" + Para("d") +
      "</w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>"
      "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"h\"/></w:sectPr></w:pPr></w:p>" +
      Para("e") + "<w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr>";
  return {
      {"word/document.xml", Document(body)},
      {"word/_rels/document.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Id=\"h\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
       "Target=\"header1.xml\"/></Relationships>"},
      {"word/header1.xml", "<w:hdr" + ns + ">" + Para("head") + "</w:hdr>"},
      {"word/footnotes.xml",
       "<w:footnotes" + ns + "><w:footnote w:id=\"1\">" + Para("n") + "</w:footnote></w:footnotes>"},
      {"word/comments.xml",
       "<w:comments" + ns + "><w:comment w:id=\"1\">" + Para("c") + "</w:comment></w:comments>"},
      // Defaults, a base named before it is defined, a character style and a table style with a
      // conditional format: every path of the styles part allocates.
      {"word/styles.xml",
       "<w:styles" + ns +
           "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
           "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:styleId=\"H\"><w:basedOn w:val=\"N\"/>"
           "<w:pPr><w:keepNext/></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"N\"><w:rPr><w:i/></w:rPr></w:style>"
           "<w:style w:type=\"character\" w:styleId=\"C\"><w:rPr><w:u w:val=\"single\"/></w:rPr></w:style>"
           "<w:style w:type=\"table\" w:styleId=\"T\"><w:tblPr><w:tblBorders><w:top w:val=\"single\"/>"
           "</w:tblBorders></w:tblPr><w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr></w:tblStylePr>"
           "</w:style></w:styles>"},
  };
}

// Moves the point of failure later on each pass until a read completes without meeting it. Each
// earlier pass must therefore end either cleanly or with ERR_NO_MEMORY.
TEST(DocxDamage, EveryAllocationThatFailsEndsReadingWithAStatus) {
  const std::map<std::string, std::string> parts = RichPackage();
  // An unrestricted read comes first to show that the package itself is good, so a later non-zero
  // status can be put down to the shortage.
  testing::ReadDocx whole = testing::ReadPackage(parts);
  ASSERT_EQ(whole.status, 0);
  ASSERT_EQ(whole.Doc()->SectionCount(), 2);
  bool reached_end = false;
  // Samples every seventh point: 1, 8, 15 and so on up to 19993. If RichPackage grows until a read
  // needs more allocations than that, reached_end stays false and the last expectation fails; the
  // bound then has to rise with it.
  for (int64_t n = 1; n < 20000 && !reached_end; n += 7) {
    SCOPED_TRACE(n);
    testing::PackageBuilder builder;
    for (const auto& [path, data] : parts) builder.Add(path, data);
    testing::OpenedPackage package = testing::OpenPackage(builder.Build());
    ASSERT_EQ(package.status, 0);
    int err = 0;
    // Armed only once the package is built and opened, so the shortage falls on the reader and not
    // on the test's own setup.
    zq::testing::FailAllocationAfter(n);
    Ref<_7_W_DOC> reader = _7_W_DOC::New(nullptr, package.archive.get(), &err);
    // Creation itself may run out of memory, leaving an error and possibly no reader; the loop
    // below is then skipped and the error is judged like any other.
    int status = err;
    for (int steps = 0; reader && !status && steps < 10000; ++steps) {
      if (reader->Phase() == ZIP_PHASE_DONE || reader->Phase() == ZIP_PHASE_FAILED) break;
      reader->Reading(&err);
      // ERR_CONTINUE only means that more steps are needed, so it is not recorded as the final
      // status.
      if (err && err != ERR_CONTINUE) status = err;
    }
    // Disarmed before the expectations and the next pass, which allocate memory themselves.
    zq::testing::FailAllocationAfter(0);
    // Reading ends: done, or failed with the shortage (never any other status).
    if (status) {
      EXPECT_EQ(status, ERR_NO_MEMORY);
    }
    reached_end = !status && reader && reader->Phase() == ZIP_PHASE_DONE;
    // The reader was given a bare pointer to the package's archive, so it is released while the
    // package still exists.
    reader.reset();
  }
  EXPECT_TRUE(reached_end);
}

// Tries offsets 10, 23, 36 and so on, each twice: once with the text ending there and once with
// stray markup inserted and the rest kept. The step of 13 lands the damage in tags, attribute
// values and text alike.
TEST(DocxDamage, CutAndGarbledBodiesEndWithWhatWasRead) {
  const std::string whole = Document(Para("first") + "<w:tbl><w:tr><w:tc>" + Para("cell") +
                                     "</w:tc></w:tr></w:tbl>" + NestedBoxes() + Para("last") + "<w:sectPr/>");
  for (size_t cut = 10; cut < whole.size(); cut += 13) {
    SCOPED_TRACE(cut);
    std::string damaged = whole.substr(0, cut) + "<<&&" + whole.substr(cut);
    for (const std::string& text : {whole.substr(0, cut), damaged}) {
      testing::ReadDocx read = testing::ReadPackage({{"word/document.xml", text}});
      // Far below ReadPackage's own cap of 100000 steps, so a reader that stops making progress is
      // caught here.
      EXPECT_LT(read.steps, 1000);
      ASSERT_TRUE(read.reader);
      // Either phase will do, since the outcome depends on where the cut falls. ReadPackage stops
      // at the first real error, so a reader that reports one must already be in the failed phase.
      EXPECT_TRUE(read.reader->Phase() == ZIP_PHASE_DONE || read.reader->Phase() == ZIP_PHASE_FAILED);
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A main part the parser cannot go on with ends loading with the parser's own status: a tag cut
// inside a quoted value is "cannot go on" (1), a tag that is not closed by '>' is damage.
TEST(DocxDamage, ADamagedMainPartEndsWithTheParsersStatus) {
  const std::string body = Document(Para("first") + Para("second") + "<w:sectPr/>");
  // The prefix taken up to here ends just inside the second paragraph's open text element, so the
  // closing tags added in each case balance it and only the last start tag is damaged.
  const size_t second = body.find("second");
  // The first case ends inside an open quote; the second has no "=" between the attribute's name
  // and its value.
  const struct {
    std::string text;
    int status;
  } cases[] = {
      {body.substr(0, second) + "</w:t></w:r></w:p><w:p w:rsidR=\"00", ERR_FAILED},
      {body.substr(0, second) + "</w:t></w:r></w:p><w:p w:rsidR \"x\">", ERR_CORRUPT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(second));
    testing::ReadDocx read = testing::ReadPackage({{"word/document.xml", c.text}});
    ASSERT_TRUE(read.reader);
    EXPECT_EQ(read.status, c.status);
  }
}

// A main part whose compressed bytes stop short (a file cut off in transfer) is read up to the
// cut and loading ends well; deflate data that cannot be inflated ends loading as failed.
TEST(DocxDamage, AMainPartCutOffInItsCompressedBytesIsReadUpToTheCut) {
  std::string body = Para("first");
  // The multiplier varies the numbers (0, 7919, 15838, ...), so the text does not deflate to
  // almost nothing and a cut leaves a substantial part to read.
  for (int i = 0; body.size() < 200000; ++i) body += Para("line " + std::to_string(i * 7919 % 100003));
  const std::string text = Document(body + "<w:sectPr/>");
  // The undamaged case must stay first: it sets the paragraph count that the cut case is compared
  // with.
  const struct {
    int64_t cut;
    bool reserved_block;
    int status;
  } cases[] = {{0, false, 0}, {4000, false, 0}, {0, true, ERR_FAILED}};
  int whole = 0;
  for (const auto& c : cases) {
    testing::PackageBuilder builder;
    testing::PackageBuilder::Entry entry;
    entry.path = "word/document.xml";
    entry.data = text;
    entry.cut = c.cut;
    entry.reserved_block = c.reserved_block;
    builder.Add(entry);
    testing::ReadDocx read = testing::ReadPackage(builder);
    ASSERT_TRUE(read.reader);
    EXPECT_EQ(read.status, c.status) << c.cut;
    // A failed load has no paragraph count to compare.
    if (c.status) continue;
    int paras = 0;
    for (const _W_BASE_PARA* p = read.Doc()->Story(kStoryMain)->FirstPara(); p; p = p->Next()) ++paras;
    EXPECT_EQ(testing::ParaText(read.Doc()->Story(kStoryMain)->FirstPara()), "first<13>");
    if (!c.cut) {
      whole = paras;
    } else {
      // The cut must cost some paragraphs but fewer than half, which shows that text before the
      // cut is kept.
      EXPECT_GT(paras, whole / 2) << c.cut;
      EXPECT_LT(paras, whole) << c.cut;
    }
  }
}

TEST(DocxDamage, ADamagedSecondaryPartCostsOnlyThatPart) {
  const std::string ns = std::string(" ") + kWordNs;
  for (const char* part :
       {"word/settings.xml", "word/theme/theme1.xml", "word/styles.xml", "word/numbering.xml",
        "word/footnotes.xml", "word/endnotes.xml", "word/comments.xml"}) {
    // One text has mismatched end tags followed by stray characters; the other stops inside an
    // attribute value.
    for (const std::string& text : {std::string("<w:root") + ns + "><w:a><w:b></w:a>&&<",
                                    std::string("<w:root") + ns + "><w:a w:val=\"1"}) {
      SCOPED_TRACE(std::string(part) + ": " + text);
      testing::ReadDocx read =
          testing::ReadPackage({{"word/document.xml", Document(Para("body") + "<w:sectPr/>")}, {part, text}});
      ASSERT_TRUE(read.reader);
      // Unlike damage in the main part, this must not show in the status at all.
      EXPECT_EQ(read.status, 0);
      EXPECT_EQ(read.reader->Phase(), ZIP_PHASE_DONE);
      const _W_BASE_PARA* para = read.Doc()->Story(kStoryMain)->FirstPara();
      ASSERT_TRUE(para);
      EXPECT_EQ(testing::ParaText(para), "body<13>");
    }
  }
}

TEST(DocxDamage, ADamagedHeaderCostsOnlyThatHeader) {
  // A header part that cannot be parsed leaves its section without that header; the body, the
  // section's footer and later sections are read.
  const std::string ns = std::string(" ") + kWordNs;
  const std::string body = Para("one") +
                           "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"h\"/>"
                           "<w:footerReference w:type=\"default\" r:id=\"f\"/></w:sectPr></w:pPr></w:p>" +
                           Para("two") + "<w:sectPr/>";
  // Stops just before the relationship kind, so that "header" or "footer" and the closing quote
  // can be appended.
  const std::string rel = "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  testing::ReadDocx read = testing::ReadPackage(
      {{"word/document.xml", Document(body)},
       {"word/_rels/document.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"h\" " +
            rel +
            "header\" Target=\"header1.xml\"/>"
            "<Relationship Id=\"f\" " +
            rel + "footer\" Target=\"footer1.xml\"/></Relationships>"},
       {"word/header1.xml", "<w:hdr" + ns + "><w:p><w:r><w:t>he&&<"},
       {"word/footer1.xml", "<w:ftr" + ns + ">" + Para("foot") + "</w:ftr>"}});
  ASSERT_TRUE(read.reader);
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.reader->Phase(), ZIP_PHASE_DONE);
  std::vector<std::string> main;
  for (const _W_BASE_PARA* para = read.Doc()->Story(kStoryMain)->FirstPara(); para; para = para->Next())
    main.push_back(testing::ParaText(para));
  // The middle entry is the empty paragraph that carries the first section's properties; ParaText
  // shows its paragraph mark, character 13, as "<13>".
  EXPECT_EQ(main, (std::vector<std::string>{"one<13>", "<13>", "two<13>"}));
  const _W_BASE_PARA* headers = read.Doc()->Story(kStoryHeaders)->FirstPara();
  ASSERT_TRUE(headers);
  EXPECT_EQ(testing::ParaText(headers), "foot<13>") << "the footer is the only header story";
}

}  // namespace
}  // namespace zq
