// Cell and chart text measured under each kind of document that can hold it: the same text in
// the same font takes lines 20 % taller under the Office Open XML word-processing and
// presentation viewers than under a spreadsheet.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "docx/docx_fixture.h"
#include "present/pptx/pptx_fixture.h"
#include "present/view/ppt_viewer.h"
#include "sheet/layout/cell_font.h"
#include "sheet/model/facade.h"
#include "sheet/text/cell_text_box.h"
#include "xlsx/xlsx_fixture.h"

namespace zq::test {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The height of two lines of text in `font` measured under `viewer`.
int TwoLines(_VIEWER* viewer, _X_FONT* font) {
  int err = 0;
  viewer->SetFontPath(kFont, &err);
  Owned<_XLS_CELL_TEXT> text = _XLS_CELL_TEXT::New(nullptr, viewer, &err);
  if (!err) text->Fonts()->UseLocalFontLib(&err);
  const std::u16string s = u"Ab\ncd";
  if (!err)
    text->SetText({reinterpret_cast<const uint16_t*>(s.data()), s.size()}, CellValue::kText, {}, {}, &err);
  const int height = err ? -1 : text->CalcWrapLines(font, 100000, &err);
  EXPECT_EQ(err, 0);
  return height;
}

TEST(CellTextHosts, LinesOpenOutUnderWordAndPresentationDocuments) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"S"});
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts><font><sz val=\"20\"/><name val=\"DejaVu Sans\"/></font></fonts><cellXfs><xf/></cellXfs>"
      "</styleSheet>";
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  testing::ReadXlsx book = testing::ReadWorkbook(parts);
  ASSERT_EQ(book.status, 0);
  _X_FONT* font = book.Book()->DefaultFont();
  ASSERT_TRUE(font);
  testing::ReadDocx docx = testing::ReadBody(testing::Para("x"));
  ASSERT_EQ(docx.status, 0);
  testing::ReadPptx pptx = testing::ReadDeck(testing::DeckParts{});
  ASSERT_TRUE(pptx.Viewer());
  int err = 0;
  Ref<_PPT_VIEWER> ppt = _PPT_VIEWER::New(nullptr, &err);
  ASSERT_EQ(err, 0);

  const int sheet = TwoLines(book.reader->XViewer(), font);
  ASSERT_GT(sheet, 0);
  const int line = sheet / 2;
  struct Case {
    const char* host;
    _VIEWER* viewer;
    int height;
  } cases[] = {
      {"docx", docx.reader->WViewer(), line * 120 / 100 * 2},
      {"pptx", pptx.Viewer(), line * 120 / 100 * 2},
  };
  for (const Case& c : cases) EXPECT_EQ(TwoLines(c.viewer, font), c.height) << c.host;

  // The base line moves with the line.
  EXPECT_EQ(_X_Func::LineBaseLine(docx.reader->WViewer(), 100, 0), 120);
  EXPECT_EQ(_X_Func::LineBaseLine(book.reader->XViewer(), 100, 0), 100);
  // Viewers that draw no cell text have no spreadsheet services.
  EXPECT_EQ(_X_Func::LineHeight(ppt.get(), 100), 0);

  // The Office viewer base serves the spreadsheet and Open XML viewers only.
  EXPECT_EQ(_X_Func::MSViewer(docx.reader->WViewer()), docx.reader->WViewer());
  EXPECT_EQ(_X_Func::MSViewer(pptx.Viewer()), pptx.Viewer());
  EXPECT_EQ(_X_Func::MSViewer(ppt.get()), nullptr);
  EXPECT_EQ(_X_Func::DocPixeltoViewerPixel(pptx.Viewer(), 2800), 1200);
  EXPECT_EQ(_X_Func::PaperSize_Width(ppt.get(), 9), 0);
  // Paper sizes belong to the sheets' page setup: only the spreadsheet viewers have them.
  EXPECT_EQ(_X_Func::PaperSize_Width(book.reader->XViewer(), 9), 4960);
  EXPECT_EQ(_X_Func::PaperSize_Width(docx.reader->WViewer(), 9), 0);
  EXPECT_EQ(_X_Func::PaperSize_Height(pptx.Viewer(), 9), 0);
}

}  // namespace
}  // namespace zq::test
