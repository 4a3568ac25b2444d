#include <gtest/gtest.h>

#include "../../graphics/image/picture_builders.h"
#include "../docx_fixture.h"
#include "graphics/colour/index_color.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/freetype_lib.h"
#include "graphics/image/image_loader.h"
#include "support/draw_job.h"
#include "word/lines/line_items.h"
#include "word/pages/pages.h"
#include "word/viewer/word_func.h"

namespace zq {
namespace {

using testing::Document;
using testing::kWordNs;
using testing::ReadPackage;

std::string Utf8(const _STRING* s) {
  std::string out;
  for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char>(s->GetAt(i));
  return out;
}

/// The ASCII font of the first run of each paragraph of the main story.
std::vector<std::string> FirstRunFonts(const _W_DOCUMENT* doc) {
  std::vector<std::string> out;
  for (const _W_BASE_PARA* p = doc->Story(kStoryMain)->FirstPara(); p; p = p->Next()) {
    if (!p->IsTextPara()) continue;
    const _W_BASE_CHAR* run = static_cast<const _W_TEXT_PARA*>(p)->FirstRun();
    out.push_back(run && run->CharStyle() ? Utf8(run->CharStyle()->AsciiFontName()) : "?");
  }
  return out;
}

const std::string kTheme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"T\"><a:themeElements>"
    "<a:clrScheme name=\"T\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr "
    "val=\"FFFFFF\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1></a:clrScheme>"
    "<a:fontScheme name=\"T\"><a:majorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\"/></a:majorFont>"
    "<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/></a:minorFont></a:fontScheme>"
    "<a:fmtScheme name=\"T\"><a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "</a:fillStyleLst></a:fmtScheme></a:themeElements></a:theme>";

// The defaults take the minor font, the heading style the major one, and a run may name a font
// of its own over the theme's.
const std::string kStyles =
    std::string("<w:styles ") + kWordNs +
    "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\"/></w:rPr>"
    "</w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:styleId=\"H\"><w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\"/></w:rPr>"
    "</w:style></w:styles>";

const std::string kBody = Document(
    "<w:p><w:r><w:t>plain</w:t></w:r></w:p>"
    "<w:p><w:pPr><w:pStyle w:val=\"H\"/></w:pPr><w:r><w:t>head</w:t></w:r></w:p>"
    "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr><w:t>own</w:t></w:r></w:p>");

TEST(DocxViewer, TheThemePartNamesTheThemeFontsOfStylesAndDefaults) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> extra;
    bool theme;
    std::vector<std::string> fonts;
  };
  const Case cases[] = {
      {"theme part", {{"word/theme/theme1.xml", kTheme}}, true, {"Calibri", "Cambria", "Arial"}},
      // Without a usable theme a theme font names nothing, and reading goes on.
      {"no theme part", {}, false, {"", "", "Arial"}},
      {"cut theme part",
       {{"word/theme/theme1.xml", kTheme.substr(0, kTheme.size() / 2)}},
       false,
       {"", "", "Arial"}},
      {"not a theme", {{"word/theme/theme1.xml", "<a:other/>"}}, false, {"", "", "Arial"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> parts = {{"word/document.xml", kBody}, {"word/styles.xml", kStyles}};
    parts.insert(c.extra.begin(), c.extra.end());
    testing::ReadDocx read = ReadPackage(parts);
    ASSERT_EQ(read.status, 0);
    ASSERT_EQ(read.reader->Phase(), ZIP_PHASE_DONE);
    _7_W_VIEWER* viewer = read.reader->WViewer();
    EXPECT_EQ(viewer->Theme() != nullptr, c.theme);
    if (c.theme) {
      EXPECT_EQ(viewer->ThemeColor(4), 0xBD814F);  // accent1, 0x00BBGGRR
    }
    EXPECT_EQ(FirstRunFonts(read.Doc()), c.fonts);
  }
}

TEST(DocxViewer, SharedWordCodeReachesTheDocumentThroughTheWordSide) {
  testing::ReadDocx read = ReadPackage(
      {{"word/document.xml",
        Document("<w:p><w:r><w:t>a</w:t></w:r></w:p><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
                 "<w:pgMar w:left=\"1440\" w:right=\"1440\" w:top=\"1440\" w:bottom=\"1440\"/></w:sectPr>")},
       {"word/settings.xml",
        std::string("<w:settings ") + kWordNs + "><w:defaultTabStop w:val=\"720\"/></w:settings>"}},
      100000, true);
  ASSERT_EQ(read.status, 0);
  _7_W_VIEWER* viewer = read.reader->WViewer();
  ASSERT_NE(_W_Func::Word(viewer), nullptr);
  EXPECT_EQ(_W_Func::Word(viewer), viewer->WordView());
  EXPECT_EQ(viewer->WordDocument(), read.Doc());
  EXPECT_EQ(_W_Func::Sec_Count(viewer), 1);
  // Body width: (12240 - 2 x 1440) twips in document units.
  EXPECT_EQ(_W_Func::Display_Width(viewer), 9360 * 600 / 1440);
  _W_Func::Set_DefaultTab(viewer);
  EXPECT_EQ(viewer->DefaultTab(), 720 * 600 / 1440);
  // Layout ran through the Word side and left a drawable page.
  EXPECT_GE(viewer->PageCount(), 1);
  EXPECT_TRUE(viewer->IsDrawablePage());
}

/// The colour of the page's top left corner, in its margin, once page 1 is drawn.
int CornerColour(_7_W_VIEWER* viewer) {
  constexpr int kScale = 8;  // document units per pixel
  int err = ERR_OK;
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 64, 64, COLOR_RGB24, &err);
  EXPECT_EQ(err, ERR_OK);
  dc->SetDevideDPI(600 / kScale, &err);
  dc->Start();
  dc->ResetClip(0);
  EXPECT_EQ(testing_support::DrawWordPage(dc.get(), viewer, 1), ERR_OK);
  const unsigned char* p = dc->Bits() + 4 * dc->WidthBytes() + 4 * 3;
  return p[0] << 16 | p[1] << 8 | p[2];
}

TEST(DocxViewer, PagesTakeTheBackgroundColourWhereBackgroundsAreShown) {
  const std::string document = std::string("<?xml version=\"1.0\"?><w:document ") + kWordNs +
                               "><w:background w:color=\"FFFF00\"/><w:body>" + testing::Para("text") +
                               "</w:body></w:document>";
  testing::ReadDocx r = ReadPackage({{"word/document.xml", document}}, 100000, true);
  ASSERT_EQ(r.status, 0);
  _7_W_VIEWER* viewer = r.reader->WViewer();
  ASSERT_GE(viewer->PageCount(), 1);
  EXPECT_EQ(CornerColour(viewer), 0xFFFFFF) << "backgrounds are off unless asked for";
  viewer->SetBackgroundShow(1);
  const int shown = CornerColour(viewer);
  EXPECT_EQ(shown, 0xFFFF00);  // yellow, whichever way round the device keeps its bytes
}

TEST(DocxViewer, BackgroundPicturesCoverThePageOverItsColour) {
  // A 2 x 2 red picture, bottom-up rows of 24-bit pixels padded to four bytes.
  const test::Bytes rows = {0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
  const test::Bytes bmp = test::MakeBmp(2, 2, 24, {}, rows);
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rPic\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"media/back.bmp\"/></Relationships>";
  struct Case {
    const char* what;
    std::string fill;
    int corner;
  };
  const Case cases[] = {
      {"tiled", "<v:fill r:id=\"rPic\" type=\"tile\"/>", 0xFF0000},
      {"framed", "<v:fill r:id=\"rPic\" type=\"frame\"/>", 0xFF0000},
      {"a missing picture leaves the colour", "<v:fill r:id=\"rNone\" type=\"tile\"/>", 0xFFFF00},
      {"a pattern without its picture leaves the colour", "<v:fill r:id=\"rNone\" type=\"pattern\"/>",
       0xFFFF00},
      // A gradient is no picture: it runs from the colour to blue, so a corner is off the colour.
      {"a gradient shades the page", "<v:fill r:id=\"rPic\" color2=\"#0000FF\" type=\"gradient\"/>", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string document = std::string("<?xml version=\"1.0\"?><w:document ") + kWordNs +
                                 "><w:background w:color=\"FFFF00\"><v:background id=\"b\">" + c.fill +
                                 "</v:background></w:background><w:body>" + testing::Para("text") +
                                 "</w:body></w:document>";
    testing::ReadDocx r = ReadPackage({{"word/document.xml", document},
                                       {"word/_rels/document.xml.rels", rels},
                                       {"word/media/back.bmp", std::string(bmp.begin(), bmp.end())}},
                                      100000, true);
    ASSERT_EQ(r.status, 0);
    _7_W_VIEWER* viewer = r.reader->WViewer();
    ASSERT_GE(viewer->PageCount(), 1);
    // The picture is decoded as the loading thread would, between reading steps.
    _IMG_PARSE* loader = r.reader->ImageLoader();
    for (int guard = 0; guard < 100 && !loader->IsEmpty(); ++guard) {
      int err = ERR_OK;
      loader->DoProgress(&err);
    }
    viewer->SetBackgroundShow(1);
    if (c.corner >= 0) {
      EXPECT_EQ(CornerColour(viewer), c.corner);
    } else {
      EXPECT_NE(CornerColour(viewer), 0xFFFF00);
    }
  }
}

/// The height of each line of the main story's text paragraphs, in order.
std::vector<int> LineHeights(const _W_DOCUMENT* doc) {
  std::vector<int> out;
  for (const _W_BASE_PARA* p = doc->Story(kStoryMain)->FirstPara(); p; p = p->Next()) {
    if (!p->IsTextPara()) continue;
    for (const _W_LINE_REC* line = static_cast<const _W_TEXT_PARA*>(p)->Line(); line; line = line->Next())
      out.push_back(line->Height());
  }
  return out;
}

TEST(DocxViewer, EachSectionLaysItsLinesOnItsOwnGrid) {
  // A one-inch line grid (600 units) in the first section, none in the second; both paragraphs
  // ask to snap. A line of ordinary text takes one whole pitch, rounded to the nearest.
  const std::string snap = "<w:pPr><w:snapToGrid/></w:pPr>";
  const std::string body =
      "<w:p><w:pPr><w:snapToGrid/><w:sectPr><w:docGrid w:type=\"lines\" w:linePitch=\"1440\"/>"
      "</w:sectPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p>"
      "<w:p>" +
      snap + "<w:r><w:t>two</w:t></w:r></w:p><w:sectPr><w:docGrid w:linePitch=\"1440\"/></w:sectPr>";
  testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.layout_status, 0);
  const std::vector<int> heights = LineHeights(r.Doc());
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_EQ(heights[0], 600);
  EXPECT_GT(heights[1], 0);
  EXPECT_LT(heights[1], 600) << "a section without a grid type does not snap";
}

TEST(DocxViewer, APageLaidOutAgainAroundAShapeNumbersItsFirstLineAsBefore) {
  // A paragraph of broken lines fills the first page; the line that goes on to the second page
  // holds a list number field (one on the first line counted too) and opens a field whose
  // result runs on to the next line. A square-wrapped shape that may not overlap others,
  // anchored further down, stands at that page's top left, over the line: the line is laid out
  // again beside it and numbered as before.
  auto field = [](const std::string& code) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + code +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  };
  testing::ReadDocx one = ReadPackage({{"word/document.xml", Document(testing::Para("x"))}}, 100000, true);
  const _W_BASE_PARA* probe = one.Doc()->Story(kStoryMain)->FirstPara();
  ASSERT_TRUE(probe && probe->IsTextPara());
  const int line_height = static_cast<const _W_TEXT_PARA*>(probe)->Line()->Height();
  ASSERT_GT(line_height, 0);
  const int per_page = 5400 / line_height;
  std::string lines;
  for (int i = 1; i < per_page; ++i) lines += "<w:br/><w:t>x</w:t>";
  const std::string text = "<w:p>" + field(" LISTNUM \\l 1 ") + "<w:r><w:t>one</w:t>" + lines +
                           "<w:br/></w:r>" + field(" LISTNUM \\l 1 ") +
                           "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> QUOTE q "
                           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                           "<w:r><w:t>two</w:t><w:br/><w:t>three</w:t></w:r>"
                           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
  const std::string shape =
      "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:drawing><wp:anchor allowOverlap=\"0\">"
      "<wp:positionH relativeFrom=\"page\"><wp:posOffset>914400</wp:posOffset></wp:positionH>"
      "<wp:positionV relativeFrom=\"page\"><wp:posOffset>914400</wp:posOffset></wp:positionV>"
      "<wp:extent cx=\"914400\" cy=\"457200\"/><wp:wrapSquare wrapText=\"bothSides\"/>"
      "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
      "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr></wps:wsp></a:graphicData></a:graphic>"
      "</wp:anchor></w:drawing></w:r></w:p>";
  const std::string section =
      "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
      "<w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:right=\"1440\"/></w:sectPr>";
  std::vector<std::string> shown[2];
  float first_x[2] = {};
  for (int with_shape = 0; with_shape < 2; ++with_shape) {
    SCOPED_TRACE(with_shape ? "with the shape" : "without");
    const std::string body = text + (with_shape ? shape : "") + section;
    testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.layout_status, 0);
    ASSERT_EQ(r.reader->WViewer()->PageCount(), 2);
    const auto* para = static_cast<const _W_TEXT_PARA*>(r.Doc()->Story(kStoryMain)->FirstPara());
    const auto* page = static_cast<const _W_PAGE*>(r.reader->WViewer()->GetPage(2));
    ASSERT_EQ(page->FirstColumn()->firstPara.get(), para);
    for (const _W_LINE_REC* rec = para->Line(); rec; rec = rec->Next()) {
      uint16_t buffer[64];
      const int n = static_cast<const _W_P_Line*>(rec)->Query_Strings(buffer, 64, true);
      shown[with_shape].push_back(std::string(buffer, buffer + n));
      if (para->LinePos(rec) == page->FirstColumn()->firstY)
        first_x[with_shape] = static_cast<const _W_P_Line*>(rec)->First()->x;
    }
  }
  ASSERT_EQ(shown[0].size(), static_cast<size_t>(per_page + 2));
  EXPECT_EQ(shown[0].front(), "1)one");
  EXPECT_EQ(shown[0][static_cast<size_t>(per_page)], "2)two");
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_LT(first_x[0], 600);
  EXPECT_GE(first_x[1], 600) << "the line goes beside the shape";
}

TEST(DocxViewer, AParagraphsOwnPropertiesOutrankItsStyleWhereverItNamesIt) {
  // A numbered list whose paragraphs name their list before their style, as some writers put
  // it, keeps its numbers; what a paragraph states before the style stays over the style's.
  const std::string numbering =
      std::string("<w:numbering ") + kWordNs +
      "><w:abstractNum w:abstractNumId=\"5\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:suff w:val=\"nothing\"/></w:lvl>"
      "</w:abstractNum><w:num w:numId=\"7\"><w:abstractNumId w:val=\"5\"/><w:lvlOverride w:ilvl=\"0\">"
      "<w:startOverride w:val=\"1\"/></w:lvlOverride></w:num></w:numbering>";
  const std::string styles =
      std::string("<w:styles ") + kWordNs +
      "><w:style w:type=\"paragraph\" w:styleId=\"Compact\"><w:pPr>"
      "<w:spacing w:before=\"36\" w:after=\"36\"/><w:jc w:val=\"center\"/>"
      "<w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr></w:style></w:styles>";
  const std::string list = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr>";
  const std::string style = "<w:pStyle w:val=\"Compact\"/>";
  struct Case {
    const char* what;
    std::string props;
    const char* first_line;
    int jc, before, after, tabs;
  };
  const Case cases[] = {
      {"list, then style", list + style, "1.One", 1, 36, 36, 1},
      {"style, then list", style + list, "1.One", 1, 36, 36, 1},
      {"justification and space before, then style",
       "<w:jc w:val=\"right\"/><w:spacing w:before=\"100\"/>" + style, "One", 2, 100, 36, 1},
      {"a stop, then style", "<w:tabs><w:tab w:val=\"right\" w:pos=\"3000\"/></w:tabs>" + style, "One", 1, 36,
       36, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string body = "<w:p><w:pPr>" + c.props +
                             "</w:pPr><w:r><w:t>One</w:t></w:r></w:p><w:p><w:pPr>" + c.props +
                             "</w:pPr><w:r><w:t>Two</w:t></w:r></w:p><w:sectPr/>";
    testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)},
                                       {"word/numbering.xml", numbering},
                                       {"word/styles.xml", styles}},
                                      100000, true);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.layout_status, 0);
    std::vector<std::string> firsts;
    for (const _W_BASE_PARA* p = r.Doc()->Story(kStoryMain)->FirstPara(); p; p = p->Next()) {
      ASSERT_TRUE(p->IsTextPara());
      uint16_t buffer[64];
      const int n = static_cast<const _W_P_Line*>(static_cast<const _W_TEXT_PARA*>(p)->Line())
                        ->Query_Strings(buffer, 64, true);
      firsts.push_back(std::string(buffer, buffer + n));
      const _W_PARA_STYLE* props = p->ParaStyle();
      EXPECT_EQ(props->jc, c.jc);
      EXPECT_EQ(props->dyaBefore, c.before);
      EXPECT_EQ(props->dyaAfter, c.after);
      EXPECT_EQ(props->TabCount(), c.tabs);
    }
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[0], c.first_line);
    EXPECT_EQ(firsts[1], std::string(c.first_line) == "One" ? "Two" : "2.Two");
  }
}

TEST(DocxViewer, APageOpeningWithAListNumberPushedOffTheLineAboveIsLaidOutAgain) {
  // A numbered paragraph begins on the first page's last line, where a shape across the body
  // down to its foot pushes the number and the text on to the next line, the second page's
  // first. A shape that may not overlap others, anchored further down, stands at that page's
  // top left over the line: the line is laid out again beside it, behind the same number.
  const std::string numbering =
      std::string("<w:numbering ") + kWordNs +
      "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:suff w:val=\"nothing\"/>"
      "<w:pPr><w:ind w:left=\"720\" w:hanging=\"0\"/></w:pPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
  auto shape = [](int x, int y, int cx, int cy, const char* overlap) {
    return std::string("<w:r><w:drawing><wp:anchor allowOverlap=\"") + overlap +
           "\"><wp:positionH relativeFrom=\"page\"><wp:posOffset>" + std::to_string(x) +
           "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>" +
           std::to_string(y) + "</wp:posOffset></wp:positionV><wp:extent cx=\"" + std::to_string(cx) +
           "\" cy=\"" + std::to_string(cy) +
           "\"/><wp:wrapSquare wrapText=\"bothSides\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:spPr>"
           "<a:prstGeom prst=\"rect\"/></wps:spPr></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
           "</w:drawing></w:r>";
  };
  const std::string numbered =
      "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>";
  const std::string section =
      "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
      "<w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:right=\"1440\"/></w:sectPr>";
  testing::ReadDocx one = ReadPackage({{"word/document.xml", Document(testing::Para("x"))}}, 100000, true);
  const _W_BASE_PARA* probe = one.Doc()->Story(kStoryMain)->FirstPara();
  ASSERT_TRUE(probe && probe->IsTextPara());
  const int line_height = static_cast<const _W_TEXT_PARA*>(probe)->Line()->Height();
  ASSERT_GT(line_height, 0);
  const int per_page = 5400 / line_height;
  std::string lines;
  for (int i = 1; i < per_page - 2; ++i) lines += "<w:br/><w:t>x</w:t>";
  struct Pass {
    int list_y = 0;  // on the first page, units
    std::vector<std::string> shown;
    float first_x = 0;
    int first_type = -1;
    int pages = 0;
  };
  // `push_y`: the top of the shape that pushes the line (none when 0), units.
  auto layout = [&](int push_y, bool later, Pass* out) {
    const std::string pusher =
        push_y > 0 ? shape(914400, push_y * 1524, 5943600, (6000 - push_y) * 1524, "1") : std::string();
    const std::string body =
        "<w:p>" + pusher + "<w:r><w:t>x</w:t>" + lines + "</w:r></w:p><w:p>" + numbered +
        "<w:r><w:t>first</w:t></w:r></w:p><w:p>" + numbered +
        "<w:r><w:t>one</w:t><w:br/><w:t>two</w:t></w:r></w:p>" +
        (later ? "<w:p><w:r><w:t>a</w:t></w:r>" + shape(914400, 914400, 914400, 457200, "0") + "</w:p>"
               : "") +
        section;
    testing::ReadDocx r =
        ReadPackage({{"word/document.xml", Document(body)}, {"word/numbering.xml", numbering}}, 100000, true);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.layout_status, 0);
    out->pages = r.reader->WViewer()->PageCount();
    const _W_BASE_PARA* p = r.Doc()->Story(kStoryMain)->FirstPara();
    out->list_y = 600 + p->height + p->Next()->height;
    const auto* para = static_cast<const _W_TEXT_PARA*>(p->Next()->Next());
    for (const _W_LINE_REC* rec = para->Line(); rec; rec = rec->Next()) {
      uint16_t buffer[64];
      const int n = static_cast<const _W_P_Line*>(rec)->Query_Strings(buffer, 64, true);
      out->shown.push_back(std::string(buffer, buffer + n));
    }
    if (out->pages < 2) return;
    const auto* page = static_cast<const _W_PAGE*>(r.reader->WViewer()->GetPage(2));
    ASSERT_EQ(page->FirstColumn()->firstPara.get(), para);
    for (const _W_LINE_REC* rec = para->Line(); rec; rec = rec->Next()) {
      if (para->LinePos(rec) != page->FirstColumn()->firstY) continue;
      const _W_P_L_Item* first = static_cast<const _W_P_Line*>(rec)->First();
      ASSERT_NE(first, nullptr);
      out->first_x = first->x;
      out->first_type = first->Type();
    }
  };
  Pass plain, once, again;
  layout(0, false, &plain);
  ASSERT_EQ(plain.pages, 1);
  ASSERT_LT(plain.list_y + line_height, 6000);
  layout(plain.list_y + line_height / 4, false, &once);
  ASSERT_EQ(once.pages, 2);
  ASSERT_EQ(once.first_type, kItemNum) << "the number opens the second page";
  layout(plain.list_y + line_height / 4, true, &again);
  EXPECT_LT(once.first_x, 600);
  EXPECT_GE(again.first_x, 600) << "the line goes beside the shape";
  EXPECT_EQ(again.first_type, kItemNum);
  EXPECT_EQ(again.shown, once.shown);
  EXPECT_EQ(once.shown, (std::vector<std::string>{"", "2.one", "two"})) << "the first line left empty";
}

TEST(DocxViewer, ANumberWithItsListTabAtZeroIsFollowedByTheTextAtTheHangingIndent) {
  // Left 480 twips, hanging 480, the list's tab at 0: the text stands at 480 (200 units), not at
  // the next default stop; without the hanging indent it follows the number.
  struct Case {
    const char* what;
    const char* ind;
    float number_x, text_x;
  } cases[] = {
      {"hanging", "<w:ind w:left=\"480\" w:hanging=\"480\"/>", 0, 200},
      {"no hanging", "<w:ind w:left=\"480\"/>", 200, -1},
      {"a default stop before the hanging indent", "<w:ind w:left=\"960\" w:hanging=\"960\"/>", 0, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string numbering =
        std::string("<w:numbering ") + kWordNs +
        "><w:abstractNum w:abstractNumId=\"5\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
        "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:lvlJc w:val=\"left\"/><w:pPr>"
        "<w:tabs><w:tab w:val=\"num\" w:pos=\"0\"/></w:tabs>" +
        std::string(c.ind) +
        "</w:pPr></w:lvl></w:abstractNum><w:num w:numId=\"7\"><w:abstractNumId w:val=\"5\"/></w:num>"
        "</w:numbering>";
    const std::string body =
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr>"
        "<w:r><w:t>One</w:t></w:r></w:p><w:sectPr/>";
    testing::ReadDocx r =
        ReadPackage({{"word/document.xml", Document(body)}, {"word/numbering.xml", numbering}}, 100000, true);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.layout_status, 0);
    const auto* para = static_cast<const _W_TEXT_PARA*>(r.Doc()->Story(kStoryMain)->FirstPara());
    const _W_P_L_Item* number = static_cast<const _W_P_Line*>(para->Line())->First();
    ASSERT_EQ(number->Type(), kItemNum);
    ASSERT_NE(number->Next(), nullptr);
    EXPECT_FLOAT_EQ(number->x, c.number_x);
    const float after_number = number->x + number->width;
    EXPECT_FLOAT_EQ(number->Next()->x, c.text_x < 0 ? after_number : c.text_x);
  }
}

TEST(DocxViewer, RowsAreAtLeastAsTallAsTheyAsk) {
  // One inch (600 units) asked of a row of one short line; the row after it asks nothing, a
  // row whose text is taller than the height it asks keeps its text, and an automatic height
  // is no height.
  auto row = [](const std::string& height, const std::string& text) {
    return "<w:tr>" + height + "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>" + text +
           "</w:tc></w:tr>";
  };
  const std::string line = "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
  const std::string body = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>" +
                           row("<w:trPr><w:trHeight w:val=\"1440\"/></w:trPr>", line) + row("", line) +
                           row("<w:trPr><w:trHeight w:val=\"24\" w:hRule=\"exact\"/></w:trPr>", line) +
                           row("<w:trPr><w:trHeight w:val=\"1440\" w:hRule=\"auto\"/></w:trPr>", line) +
                           "</w:tbl><w:p/>";
  testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.layout_status, 0);
  std::vector<int> heights;
  for (const _W_BASE_PARA* p = r.Doc()->Story(kStoryMain)->FirstPara(); p; p = p->Next())
    if (p->IsTable()) heights.push_back(p->height);
  ASSERT_EQ(heights.size(), 4u);
  EXPECT_EQ(heights[0], 600);
  EXPECT_GT(heights[1], 0);
  EXPECT_LT(heights[1], 600);
  EXPECT_EQ(heights[2], heights[1]) << "a height below the text's leaves the text whole";
  EXPECT_EQ(heights[3], heights[1]) << "an automatic height follows the text";
}

TEST(DocxViewer, HorizontallyMergedCellsBecomeOneCell) {
  // Grid 1440, 2880, 1440, 720 twips. A cell that the next cells continue (w:hMerge) spans
  // them, itself covering two grid columns in the second row; the continued cells take no
  // room and the cell after them keeps its column.
  auto cell = [](const std::string& props, const std::string& text) {
    return "<w:tc><w:tcPr>" + props + "</w:tcPr><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
  };
  const std::string restart = "<w:hMerge w:val=\"restart\"/>", cont = "<w:hMerge w:val=\"continue\"/>";
  const std::string body =
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"1440\"/><w:gridCol w:w=\"2880\"/><w:gridCol w:w=\"1440\"/>"
      "<w:gridCol w:w=\"720\"/></w:tblGrid>"
      "<w:tr>" +
      cell(restart, "a") + cell(cont, "") + cell(cont, "") + cell("", "d") +
      "</w:tr>"
      "<w:tr>" +
      cell("<w:gridSpan w:val=\"2\"/>" + restart, "b") + cell(cont, "") + cell("", "e") +
      "</w:tr>"
      "<w:tr>" +
      cell("", "p") + cell("", "q") + cell("", "r") + cell("", "s") + "</w:tr></w:tbl><w:p/>";
  testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.layout_status, 0);
  // Laid-out widths of each row's cells in document units; 0 for a cell that takes none.
  std::vector<std::vector<int>> widths;
  for (const _W_BASE_PARA* p = r.Doc()->Story(kStoryMain)->FirstPara(); p; p = p->Next()) {
    if (!p->IsTable()) continue;
    widths.emplace_back();
    for (const _W_CELL_PARA* c = static_cast<const _W_TABLE_PARA*>(p)->BeginCell(); c; c = c->NextCell())
      widths.back().push_back(c->width);
  }
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_EQ(widths[0], (std::vector<int>{2400, 0, 0, 300}));
  EXPECT_EQ(widths[1], (std::vector<int>{2400, 0, 300}));
  EXPECT_EQ(widths[2], (std::vector<int>{600, 1200, 600, 300}));
}

TEST(DocxViewer, ANilCellBorderTakesTheTablesLineAwayAndNoneLeavesIt) {
  // The table draws single lines on every side; each cell states its top line its own way.
  auto cell = [](const std::string& top) {
    const std::string props = top.empty() ? "" : "<w:tcBorders><w:top w:val=\"" + top + "\"/></w:tcBorders>";
    return "<w:tc><w:tcPr>" + props + "</w:tcPr><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>";
  };
  const std::string line = "w:val=\"single\" w:sz=\"8\"";
  const std::string body =
      "<w:tbl><w:tblPr><w:tblBorders><w:top " + line + "/><w:insideH " + line +
      "/></w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"1440\"/><w:gridCol "
      "w:w=\"1440\"/><w:gridCol w:w=\"1440\"/><w:gridCol w:w=\"1440\"/></w:tblGrid><w:tr>" +
      cell("nil") + cell("none") + cell("") + cell("double") + "</w:tr></w:tbl><w:p/>";
  testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
  ASSERT_EQ(r.status, 0);
  const _W_DOCUMENT* doc = r.Doc();
  const _W_BASE_PARA* p = doc->Story(kStoryMain)->FirstPara();
  ASSERT_TRUE(p && p->IsTable());
  const auto* row = static_cast<const _W_TABLE_PARA*>(p);
  ASSERT_TRUE(row->TableStyle());
  std::vector<int> types;  // the line type each cell's top draws, -1 for none
  for (const _W_CELL_PARA* c = row->BeginCell(); c; c = c->NextCell()) {
    const _W_BRC* brc = doc->BrcAt(row->TableStyle()->CellBrcTop(doc, c->TC(), true));
    types.push_back(brc && !brc->IsNone() ? brc->brcType : -1);
  }
  EXPECT_EQ(types, (std::vector<int>{-1, 1, 1, 3}));
}

TEST(DocxViewer, TheFirstRowsBordersOutrankTheFirstColumnsInAStyledTable) {
  // The style lines the first row's top and takes the first column's top away.
  const std::string styles =
      std::string("<w:styles ") + kWordNs +
      "><w:style w:type=\"table\" w:styleId=\"T\"><w:tblStylePr w:type=\"firstRow\"><w:tcPr><w:tcBorders>"
      "<w:top w:val=\"single\" w:sz=\"18\"/></w:tcBorders></w:tcPr></w:tblStylePr><w:tblStylePr "
      "w:type=\"firstCol\"><w:tcPr><w:tcBorders><w:top w:val=\"nil\"/></w:tcBorders></w:tcPr></w:tblStylePr>"
      "</w:style></w:styles>";
  auto row = [](const std::string& cnf) {
    const std::string cell =
        "<w:tc><w:tcPr><w:cnfStyle w:firstColumn=\"1\"/></w:tcPr><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>";
    return "<w:tr><w:trPr><w:cnfStyle " + cnf + "/></w:trPr>" + cell + "</w:tr>";
  };
  const std::string body =
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"T\"/></w:tblPr><w:tblGrid><w:gridCol "
      "w:w=\"1440\"/></w:tblGrid>" +
      row("w:firstRow=\"1\"") + row("w:oddHBand=\"1\"") + "</w:tbl><w:p/>";
  testing::ReadDocx r =
      ReadPackage({{"word/document.xml", Document(body)}, {"word/styles.xml", styles}}, 100000, true);
  ASSERT_EQ(r.status, 0);
  const _W_DOCUMENT* doc = r.Doc();
  std::vector<int> types;  // the line type of each row's first cell's top, -1 for none
  for (const _W_BASE_PARA* p = doc->Story(kStoryMain)->FirstPara(); p; p = p->Next()) {
    if (!p->IsTable()) continue;
    const auto* tr = static_cast<const _W_TABLE_PARA*>(p);
    const _W_CELL_PARA* c = tr->BeginCell();
    ASSERT_TRUE(c && tr->TableStyle());
    const _W_BRC* brc = doc->BrcAt(tr->TableStyle()->CellBrcTop(doc, c->TC(), true));
    types.push_back(brc && !brc->IsNone() ? brc->brcType : -1);
  }
  EXPECT_EQ(types, (std::vector<int>{1, -1}));
}

TEST(DocxViewer, AnEmptyLastParagraphAfterANestedTableTakesASmallLine) {
  // The mark that must follow a nested table is 20 units high when it ends its cell empty;
  // followed by more text it is an ordinary empty line.
  const std::string inner =
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"1440\"/></w:tblGrid><w:tr><w:tc><w:tcPr/>"
      "<w:p><w:r><w:t>n</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
  const std::string line = "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
  struct Case {
    const char* what;
    std::string after;
    bool small;
  };
  const Case cases[] = {{"empty and last", "<w:p/>", true}, {"empty, then text", "<w:p/>" + line, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string body = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2880\"/></w:tblGrid><w:tr><w:tc><w:tcPr/>" +
                             inner + c.after + "</w:tc></w:tr></w:tbl><w:p/>";
    testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.layout_status, 0);
    const _W_BASE_PARA* first = r.Doc()->Story(kStoryMain)->FirstPara();
    ASSERT_TRUE(first && first->IsTable());
    const auto* outer = static_cast<const _W_TABLE_PARA*>(first);
    const _W_BASE_PARA* nested = outer->BeginCell()->FirstPara();
    ASSERT_TRUE(nested && nested->IsTable());
    ASSERT_GT(nested->height, 40);
    const int rest = outer->height - nested->height;
    if (c.small)
      EXPECT_EQ(rest, 20);
    else
      EXPECT_GT(rest, nested->height + 20) << "two ordinary lines";
  }
}

TEST(DocxViewer, AVerticalCellRunsItsLinesDownTheHeightItsRowTakes) {
  // The same vertical text beside a short cell and beside a tall one: down the taller row its
  // lines are longer, so it needs fewer of them.
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  auto lines_of_vertical_cell = [&](int neighbour_lines) {
    std::string neighbour;
    for (int i = 0; i < neighbour_lines; ++i) neighbour += "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
    const std::string body =
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"2880\"/><w:gridCol w:w=\"2880\"/></w:tblGrid><w:tr>"
        "<w:tc><w:tcPr><w:textDirection w:val=\"tbRl\"/></w:tcPr><w:p><w:r><w:t>" +
        words + "</w:t></w:r></w:p></w:tc><w:tc><w:tcPr/>" + neighbour + "</w:tc></w:tr></w:tbl><w:p/>";
    testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
    EXPECT_EQ(r.status, 0);
    const _W_BASE_PARA* first = r.Doc()->Story(kStoryMain)->FirstPara();
    if (!first || !first->IsTable()) return -1;
    const _W_CELL_PARA* cell = static_cast<const _W_TABLE_PARA*>(first)->BeginCell();
    EXPECT_TRUE(cell->vertical);
    const auto* para = static_cast<const _W_TEXT_PARA*>(cell->FirstPara());
    int n = 0;
    for (const _W_LINE_REC* line = para->Line(); line; line = line->Next()) ++n;
    return n;
  };
  const int beside_short = lines_of_vertical_cell(1);
  const int beside_tall = lines_of_vertical_cell(40);
  ASSERT_GT(beside_short, 1);
  EXPECT_LT(beside_tall, beside_short);
}

TEST(DocxViewer, ADarkCellLeavesTheNextRowsAutomaticTextDark) {
  // Row one: a black cell, whose automatic text is drawn light. Row two: plain cells, whose
  // automatic text must come out dark on the white page again.
  auto cell = [](const std::string& shd) {
    return "<w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/>" + shd +
           "</w:tcPr><w:p><w:r><w:rPr><w:sz w:val=\"96\"/></w:rPr><w:t>MMM</w:t></w:r></w:p></w:tc>";
  };
  const std::string dark = "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"000000\"/>";
  const std::string body =
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>"
      "<w:tr>" +
      cell("") + cell(dark) + "</w:tr><w:tr>" + cell("") + cell("") + "</w:tr></w:tbl><w:p/>";
  testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
  ASSERT_EQ(r.status, 0);
  _7_W_VIEWER* viewer = r.reader->WViewer();
  ASSERT_GE(viewer->PageCount(), 1);
  constexpr int kScale = 8;                   // document units per pixel
  constexpr int kWidth = 560, kHeight = 400;  // inside the page
  int err = ERR_OK;
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, kWidth, kHeight, COLOR_RGB24, &err);
  ASSERT_EQ(err, ERR_OK);
  dc->SetDevideDPI(600 / kScale, &err);
  dc->Start();
  dc->ResetClip(0);
  Ref<_WIndexColor> colours = _WIndexColor::New(nullptr, &err);
  dc->setIndexColor(colours.get(), 1);
  Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
  font->SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &err);
  font->OpenFont(&err);
  dc->SetFontLib(font.get());
  ASSERT_EQ(testing_support::DrawWordPage(dc.get(), viewer, 1), ERR_OK);
  auto dark_at = [&dc](int x, int y) {
    const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return p[0] < 128 && p[1] < 128 && p[2] < 128;
  };
  // The black cell: the widest run of dark pixels on a row, and the last row it reaches.
  int left = -1, right = -1, bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    int run = 0;
    for (int x = 0; x < kWidth; ++x) {
      run = dark_at(x, y) ? run + 1 : 0;
      if (run > 150) {
        if (left < 0) left = x - run + 1, right = x;
        bottom = y;
      }
    }
  }
  ASSERT_GT(bottom, 0) << "the dark cell is drawn";
  int dark_pixels = 0;
  for (int y = bottom + 1; y < kHeight; ++y)
    for (int x = left; x <= right; ++x) dark_pixels += dark_at(x, y);
  EXPECT_GT(dark_pixels, 50) << "the second row's text is drawn";
}

TEST(DocxViewer, SymbolCharactersShowTheirSymbolFontsBullets) {
  struct Case {
    const char* font;  // w:font of the symbol; null: none
    int shown;
  };
  const Case cases[] = {{"Wingdings", 0x25A0},  // a black square
                        {"Symbol", 0x25CF},     // unlisted bytes of a symbol font show a black circle
                        {"Arial", 0xF06E},
                        {nullptr, 0xF06E}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font ? c.font : "no font");
    const std::string font = c.font ? std::string(" w:font=\"") + c.font + "\"" : "";
    const std::string body = "<w:p><w:r><w:sym" + font + " w:char=\"F06E\"/></w:r></w:p>";
    testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)}}, 100000, true);
    ASSERT_EQ(r.status, 0);
    const _W_BASE_PARA* para = r.Doc()->Story(kStoryMain)->FirstPara();
    ASSERT_TRUE(para && para->IsTextPara());
    const auto* line = static_cast<const _W_P_Line*>(static_cast<const _W_TEXT_PARA*>(para)->Line());
    ASSERT_NE(line, nullptr);
    int shown = -1;
    for (const _W_P_L_Item* item = line->Items().First(); item; item = item->Next())
      if (item->Type() == kItemSymbol) shown = static_cast<const _W_LInfo_Symbol*>(item)->symbol;
    EXPECT_EQ(shown, c.shown);
  }
}

/// The width the first line of the main story's last text paragraph gives its text.
float LastParaTextWidth(const _W_DOCUMENT* doc) {
  const _W_TEXT_PARA* last = nullptr;
  for (const _W_BASE_PARA* p = doc->Story(kStoryMain)->FirstPara(); p; p = p->Next())
    if (p->IsTextPara()) last = static_cast<const _W_TEXT_PARA*>(p);
  const auto* line = last ? static_cast<const _W_P_Line*>(last->Line()) : nullptr;
  float width = 0;
  for (const _W_P_L_Item* item = line ? line->Items().First() : nullptr; item; item = item->Next())
    width += item->width;
  return width;
}

TEST(DocxViewer, TextBesideADropCapKeepsItsSpaces) {
  const std::string drop_cap =
      "<w:p><w:pPr><w:framePr w:dropCap=\"drop\" w:lines=\"3\" w:wrap=\"around\" w:vAnchor=\"text\" "
      "w:hAnchor=\"text\"/><w:spacing w:line=\"844\" w:lineRule=\"exact\"/></w:pPr><w:r><w:rPr><w:sz "
      "w:val=\"112\"/></w:rPr><w:t>D</w:t></w:r></w:p>";
  const std::string text = "<w:p><w:r><w:t>rop cap.</w:t></w:r></w:p>";
  testing::ReadDocx plain = ReadPackage({{"word/document.xml", Document(text)}}, 100000, true);
  testing::ReadDocx beside = ReadPackage({{"word/document.xml", Document(drop_cap + text)}}, 100000, true);
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(beside.status, 0);
  const float width = LastParaTextWidth(plain.Doc());
  ASSERT_GT(width, 0);
  EXPECT_EQ(LastParaTextWidth(beside.Doc()), width) << "the line beside the frame is not squeezed";
}

// A picture's source rectangle is given in thousandths of a percent: half of it cut from the left
// leaves the right half, which then fills the whole frame.
TEST(DocxViewer, APictureCropKeepsThePartItNames) {
  // Four pixels in one row: two red, then two blue (24-bit, bottom-up, BGR).
  const test::Bytes rows = {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0};
  const test::Bytes bmp = test::MakeBmp(4, 1, 24, {}, rows);
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rPic\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"media/p.bmp\"/></Relationships>";
  struct Case {
    const char* crop;
    int left, right;  // colours near the frame's left and right edge
  };
  const Case cases[] = {
      {"", 0xFF0000, 0x0000FF},
      {"<a:srcRect l=\"50000\"/>", 0x0000FF, 0x0000FF},
      {"<a:srcRect r=\"50000\"/>", 0xFF0000, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crop);
    // A one-inch picture at the top left of the body, one inch in from the page's corner.
    const std::string body =
        std::string(
            "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic>"
            "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
            "<pic:blipFill><a:blip r:embed=\"rPic\"/>") +
        c.crop +
        "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:ext cx=\"914400\" "
        "cy=\"914400\"/></a:xfrm></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>"
        "</w:r></w:p><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:left=\"1440\" "
        "w:right=\"1440\" w:top=\"1440\" w:bottom=\"1440\"/></w:sectPr>";
    testing::ReadDocx r = ReadPackage({{"word/document.xml", Document(body)},
                                       {"word/_rels/document.xml.rels", rels},
                                       {"word/media/p.bmp", std::string(bmp.begin(), bmp.end())}},
                                      100000, true);
    ASSERT_EQ(r.status, 0);
    _7_W_VIEWER* viewer = r.reader->WViewer();
    ASSERT_GE(viewer->PageCount(), 1);
    _IMG_PARSE* loader = r.reader->ImageLoader();
    for (int guard = 0; guard < 100 && !loader->IsEmpty(); ++guard) {
      int err = ERR_OK;
      loader->DoProgress(&err);
    }
    constexpr int kScale = 8;  // document units per pixel: the inch is 75 pixels
    int err = ERR_OK;
    Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 200, 200, COLOR_RGB24, &err);
    ASSERT_EQ(err, ERR_OK);
    dc->SetDevideDPI(600 / kScale, &err);
    dc->Start();
    dc->ResetClip(0);
    Owned<_FreetypeLib> font = _FreetypeLib::NewFontLib(nullptr, &err);
    font->SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &err);
    font->OpenFont(&err);
    dc->SetFontLib(font.get());
    ASSERT_EQ(testing_support::DrawWordPage(dc.get(), viewer, 1), ERR_OK);
    auto colour = [&](int x, int y) {
      const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + 3 * x;
      return p[0] << 16 | p[1] << 8 | p[2];
    };
    EXPECT_EQ(colour(75 + 8, 75 + 37), c.left);
    EXPECT_EQ(colour(75 + 66, 75 + 37), c.right);
  }
}

}  // namespace
}  // namespace zq
