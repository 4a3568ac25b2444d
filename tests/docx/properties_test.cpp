#include <gtest/gtest.h>

#include "docx_fixture.h"

namespace zq {
namespace {

using testing::Document;
using testing::kWordNs;
using testing::ReadPackage;

/// The runs of the first paragraph of the main story, with the mark last.
std::vector<const _W_BASE_CHAR*> Runs(const _W_DOCUMENT* doc) {
  std::vector<const _W_BASE_CHAR*> runs;
  const auto* para = static_cast<const _W_TEXT_PARA*>(doc->Story(kStoryMain)->FirstPara());
  for (const _W_BASE_CHAR* run = para->FirstRun(); run; run = run->Next()) {
    runs.push_back(run);
    if (run == para->LastRun()) break;
  }
  return runs;
}

TEST(DocxProperties, RunsStartFromTheParagraphStyleAndTheMarkKeepsItsOwn) {
  const std::string styles = std::string("<w:styles ") + kWordNs +
                             "><w:style w:type=\"paragraph\" w:styleId=\"H\"><w:rPr><w:b/></w:rPr></w:style>"
                             "</w:styles>";
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"H\"/><w:rPr><w:i/></w:rPr></w:pPr>"
      "<w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>b</w:t></w:r>"
      "<w:r><w:t>c</w:t></w:r></w:p>";
  testing::ReadDocx read = ReadPackage({{"word/document.xml", Document(body)}, {"word/styles.xml", styles}});
  ASSERT_EQ(read.status, 0);
  std::vector<const _W_BASE_CHAR*> runs = Runs(read.Doc());
  ASSERT_EQ(runs.size(), 4u);
  struct Want {
    int bold, italic, underline;
  };
  const Want want[] = {{1, 0, 0}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0}};
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    const _W_CHAR_STYLE* props = runs[i]->CharStyle();
    ASSERT_TRUE(props);
    EXPECT_EQ(props->fBold != 0, want[i].bold != 0);
    EXPECT_EQ(props->fItalic != 0, want[i].italic != 0);
    EXPECT_EQ(props->kul != 0, want[i].underline != 0);
  }
  // Equal properties are one record: the first and third runs share theirs.
  EXPECT_EQ(runs[0]->CharStyle(), runs[2]->CharStyle());
}

TEST(DocxProperties, FieldMarksAndBookmarksTakeTheStyleInForce) {
  // Field marks, the instruction and a bookmark take the style of the run before them; the
  // field's end takes that of its result's last run. Runs themselves start from the paragraph's.
  const std::string body =
      "<w:p><w:r><w:rPr><w:sz w:val=\"40\"/></w:rPr><w:t>a</w:t></w:r>"
      "<w:hyperlink w:anchor=\"x\"><w:r><w:rPr><w:sz w:val=\"28\"/></w:rPr><w:t>go</w:t></w:r></w:hyperlink>"
      "<w:bookmarkStart w:id=\"0\" w:name=\"m\"/><w:r><w:t>b</w:t></w:r></w:p>";
  testing::ReadDocx read = ReadPackage({{"word/document.xml", Document(body)}});
  ASSERT_EQ(read.status, 0);
  std::vector<int> sizes;
  for (const _W_BASE_CHAR* run : Runs(read.Doc()))
    sizes.push_back(run->CharStyle() ? run->CharStyle()->hps : -1);
  // a, field begin, instruction, separator, go, field end, bookmark, b, mark.
  EXPECT_EQ(sizes, (std::vector<int>{40, 40, 40, 40, 28, 28, 28, 20, 20}));
}

TEST(DocxProperties, ADeletedMarkTakesOnlyAParagraphOfNothingButItsMark) {
  const std::string deleted = "<w:pPr><w:rPr><w:del w:id=\"1\" w:author=\"A\"/></w:rPr></w:pPr>";
  testing::ReadDocx read = ReadPackage(
      {{"word/document.xml",
        Document("<w:p>" + deleted + "<w:r><w:t>kept</w:t></w:r></w:p><w:p>" + deleted + "</w:p>")}});
  ASSERT_EQ(read.status, 0);
  const auto* first = static_cast<const _W_TEXT_PARA*>(read.Doc()->Story(kStoryMain)->FirstPara());
  ASSERT_TRUE(first && first->Next());
  EXPECT_EQ(first->LastRun()->CharStyle()->fRMarkDel, 0);
  EXPECT_EQ(static_cast<const _W_TEXT_PARA*>(first->Next())->LastRun()->CharStyle()->fRMarkDel, 1);
}

TEST(DocxProperties, RubyGuideAndBaseKeepTheirOwnRunProperties) {
  const std::string body =
      "<w:p><w:r><w:rPr><w:sz w:val=\"24\"/></w:rPr><w:ruby><w:rubyPr><w:rubyAlign w:val=\"center\"/>"
      "</w:rubyPr><w:rt><w:r><w:rPr><w:sz w:val=\"12\"/></w:rPr><w:t>R</w:t></w:r></w:rt>"
      "<w:rubyBase><w:r><w:rPr><w:b/></w:rPr><w:t>B</w:t></w:r></w:rubyBase></w:ruby></w:r></w:p>";
  testing::ReadDocx read = ReadPackage({{"word/document.xml", Document(body)}});
  ASSERT_EQ(read.status, 0);
  // Without a stated guide size, the raise comes from the guide's own font size.
  EXPECT_EQ(testing::ParaText(read.Doc()->Story(kStoryMain)->FirstPara()),
            "<19>EQ \\* jc0 \\o\\ad(\\s\\up 10(R),B)<21><13>");
  struct Seen {
    int size = 0, bold = -1;
  };
  Seen guide, base;
  for (const _W_BASE_CHAR* run : Runs(read.Doc())) {
    const _TEXT_STR* text = run->Text();
    for (int i = 0; text && i < text->Length(); ++i) {
      Seen* seen = text->GetAt(i) == 'R' ? &guide : text->GetAt(i) == 'B' ? &base : nullptr;
      if (seen) *seen = {run->CharStyle()->hps, run->CharStyle()->fBold};
    }
  }
  EXPECT_EQ(guide.size, 12);
  EXPECT_EQ(guide.bold, 0);
  EXPECT_EQ(base.size, 24);  // the run's own size, under the base's bold
  EXPECT_EQ(base.bold, 1);
}

TEST(DocxProperties, CellsWithoutPropertiesAndOddSpansKeepTheirText) {
  const std::string body =
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
      "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"5\"/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>"
      "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"0\"/></w:tcPr><w:p/></w:tc><w:tc/></w:tr></w:tbl>";
  testing::ReadDocx read = ReadPackage({{"word/document.xml", Document(body)}});
  ASSERT_EQ(read.status, 0);
  const auto* row = static_cast<const _W_TABLE_PARA*>(read.Doc()->Story(kStoryMain)->FirstPara());
  ASSERT_TRUE(row && row->IsTable());
  // The span is held to the columns left; a cell past the grid takes a width of its own.
  EXPECT_EQ(row->BeginCell()->span, 2);
  EXPECT_EQ(row->ItcMac(), 3);
  const auto* second = static_cast<const _W_TABLE_PARA*>(row->Next());
  ASSERT_TRUE(second && second->IsTable());
  EXPECT_EQ(second->BeginCell()->span, 1);
  // An empty cell element still shows a paragraph.
  ASSERT_TRUE(second->EndCell() && second->EndCell()->FirstPara());
}

TEST(DocxProperties, TablesWithoutAStyleFollowTheDefaultTableStyle) {
  const std::string styles =
      std::string("<w:styles ") + kWordNs +
      "><w:style w:type=\"table\" w:default=\"1\" w:styleId=\"Plain\"><w:tblPr><w:tblCellMar>"
      "<w:left w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Wide\"><w:tblPr><w:tblCellMar><w:left w:w=\"300\" "
      "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style></w:styles>";
  const std::string row = "<w:tr><w:tc><w:p/></w:tc></w:tr>";
  const std::string body =
      "<w:tbl>" + row + "</w:tbl><w:p/><w:tbl><w:tblGrid><w:gridCol w:w=\"900\"/></w:tblGrid>" + row +
      "</w:tbl><w:p/><w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>" + row +
      "</w:tbl><w:p/><w:tbl><w:tblPr><w:tblStyle w:val=\"Wide\"/></w:tblPr>" + row + "</w:tbl>";
  testing::ReadDocx read = ReadPackage({{"word/document.xml", Document(body)}, {"word/styles.xml", styles}});
  ASSERT_EQ(read.status, 0);
  std::vector<int> margins;
  for (const _W_BASE_PARA* p = read.Doc()->Story(kStoryMain)->FirstPara(); p; p = p->Next()) {
    if (p->IsTable())
      margins.push_back(static_cast<const _W_TABLE_PARA*>(p)->TableStyle()->CellMarginLeft(nullptr));
  }
  // Bare, with a grid only, with properties but no style; a named style still wins.
  EXPECT_EQ(margins, (std::vector<int>{108, 108, 108, 300}));
}

}  // namespace
}  // namespace zq
