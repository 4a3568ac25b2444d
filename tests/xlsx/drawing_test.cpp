// Drawing parts of worksheets: anchors, pictures, shapes, groups and chart frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/limits.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/hyperlink.h"
#include "drawing/style/line_style.h"
#include "drawing/style/shape_styles.h"
#include "drawing/style/text_style.h"
#include "ooxml/values/word_value.h"
#include "present/text/text_box.h"
#include "sheet/draw/drawing_items.h"
#include "sheet/layout/sheet_page.h"
#include "support/chart_xml.h"
#include "xlsx_fixture.h"

namespace zq {
namespace {

using testing::AddWorkbook;
using testing::ReadWorkbook;
using testing::Worksheet;

// Put on the root element by ReadDrawing, so the anchor fragments below can use the xdr, a and r
// prefixes without declaring them. Prefixes outside these three, such as c for charts and dgm for
// diagrams, are declared by the drawing fragments that use them.
const char* kDrawingNs =
    "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Builds a red rectangle around `xfrm`, which is the inner content of the a:xfrm element (a:off
// and a:ext) and not the element itself. Only a hidden shape gets the non-visual properties block;
// a visible one is written without it, so the tests also cover shapes that have no id and no name.
std::string Shape(const std::string& xfrm, bool hidden = false) {
  return std::string("<xdr:sp>") +
         (hidden ? "<xdr:nvSpPr><xdr:cNvPr id=\"9\" name=\"h\" hidden=\"1\"/><xdr:cNvSpPr/></xdr:nvSpPr>"
                 : "") +
         "<xdr:spPr><a:xfrm>" + xfrm +
         "</a:xfrm><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr "
         "val=\"FF0000\"/></a:solidFill></xdr:spPr>"
         "</xdr:sp>";
}

// Wraps one plain shape in `depth` groups. Opening and closing tags grow in the same loop, so the
// result is balanced for any depth: 3 gives three nested groups with the shape in the innermost, 0
// gives the bare shape.
std::string NestedGroups(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    // Each level has the same small box and gives no child offset or child extent, since the tests
    // that use it look at the nesting and not at positions.
    open +=
        "<xdr:grpSp><xdr:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/></a:xfrm>"
        "</xdr:grpSpPr>";
    close += "</xdr:grpSp>";
  }
  return open + Shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/>") + close;
}

// Handed to the workbook reader by ReadDrawing only; the comment and VML tests further down call
// ReadWorkbook without a font.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A sheet with one drawing of `anchors`; `rels` are further relationships of the drawing and
/// `more` further parts.
testing::ReadXlsx ReadDrawing(const std::string& anchors, const std::string& rels = "",
                              std::map<std::string, std::string> more = {}) {
  // The caller's parts go in first, and the way each later part is added decides who wins: emplace
  // leaves a part the caller gave, while assignment through [] replaces it. A caller can therefore
  // swap the sheet or the chart, but not the drawing, its relationships or the picture.
  std::map<std::string, std::string> parts = std::move(more);
  AddWorkbook(&parts, {"D"});
  // Keeps a sheet supplied in `more`. Such a sheet has to carry its own drawing element with r:id
  // rId1, as the relationship written next is the only link to the drawing part.
  parts.emplace("xl/worksheets/sheet1.xml", Worksheet("<sheetData/><drawing r:id=\"rId1\"/>"));
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" "
      "Target=\"../drawings/drawing1.xml\"/></Relationships>";
  parts["xl/drawings/drawing1.xml"] = std::string("<xdr:wsDr ") + kDrawingNs + ">" + anchors + "</xdr:wsDr>";
  // The picture and chart relationships are there for every drawing, whether or not an anchor
  // refers to them. `rels` is pasted in before the closing tag, so it must hold complete
  // Relationship elements with ids other than rIdPic and rIdChart.
  parts["xl/drawings/_rels/drawing1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdPic\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"../media/image1.png\"/>"
      "<Relationship Id=\"rIdChart\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
      "Target=\"../charts/chart1.xml\"/>" +
      rels + "</Relationships>";
  // Text in place of image data: a blip can still be registered for the part, but the viewer
  // cannot decode it. Tests rely on both effects, a blip index above 0 and the unsupported bit in
  // the image state.
  parts["xl/media/image1.png"] = "not really a picture";
  // An empty chart space that satisfies rIdChart. A test that needs a real chart passes its own
  // part under the same name, and emplace then leaves that one in place.
  parts.emplace("xl/charts/chart1.xml",
                "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/>");
  return ReadWorkbook(parts, kFont);
}

// A long chart part is read in steps of its own while the drawing waits, and the drawing goes on
// after the frame. Read whole inside the drawing's step, it took no more steps than a small one.
TEST(XlsxDrawing, ALongChartPartIsReadInStepsOfItsOwn) {
  // The chart frame comes first and an ordinary shape second, on purpose: the shape can only be
  // found if the reader returns to the drawing after the chart part has been finished.
  const std::string anchors =
      "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:to><xdr:col>4"
      "</xdr:col><xdr:row>9</xdr:row></xdr:to><xdr:graphicFrame><xdr:xfrm/><a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
      "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rIdChart\"/>"
      "</a:graphicData></a:graphic></xdr:graphicFrame></xdr:twoCellAnchor>"
      "<xdr:oneCellAnchor><xdr:from><xdr:col>5</xdr:col><xdr:row>5</xdr:row></xdr:from>" +
      Shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"914400\"/>") + "</xdr:oneCellAnchor>";
  int steps[2] = {};
  for (int large : {0, 1}) {
    // Both passes read the same drawing and differ only in the size argument of the chart, 2
    // against 3000. The chart arrives through `more`, which takes precedence over the empty stub.
    testing::ReadXlsx read =
        ReadDrawing(anchors, "", {{"xl/charts/chart1.xml", testing::ColumnChartPart(large ? 3000 : 2)}});
    ASSERT_EQ(read.status, 0);
    _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
    ASSERT_TRUE(drawings);
    ASSERT_EQ(drawings->Count(), 2) << large;
    // The frame must have become an item that carries a chart, for the small part as well as for
    // the large one; otherwise the step counts compared below would say nothing about chart
    // reading.
    EXPECT_NE(static_cast<_DRAW_ITEM*>(drawings->At(0)->shape.get())->Chart(), nullptr) << large;
    // 1828800 EMU are 2 inches at 914400 EMU each, and 2 inches are 1200 document units at 600 per
    // inch.
    EXPECT_EQ(drawings->At(1)->width, 1200) << large;  // the shape after the frame
    steps[large] = read.steps;
  }
  // Only the difference is checked, as the steps for the workbook, sheet and drawing are common to
  // both passes and cancel out. A chart read whole within one step would leave the difference near
  // 0.
  EXPECT_GE(steps[1] - steps[0], 5);  // about 100 KB of part text
}

// Six anchors go in and four objects come out, so an index into the result is not the index of the
// anchor. The picture, the sized shape and the hidden shape are items 0 to 2, and the shape placed
// by a corner alone is item 3.
TEST(XlsxDrawing, AnchorsPlaceTheirObjects) {
  testing::ReadXlsx read = ReadDrawing(
      // A picture between two cells, offsets in EMU (9525 EMU are 6.25 units, cut to 6).
      "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>9525</xdr:colOff><xdr:row>2</xdr:row>"
      "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff>"
      "<xdr:row>5</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
      "<xdr:pic><xdr:nvPicPr/><xdr:blipFill><a:blip r:embed=\"rIdPic\"/><a:stretch><a:fillRect/></a:stretch>"
      "</xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" cy=\"100\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/></xdr:spPr></xdr:pic><xdr:clientData/></xdr:twoCellAnchor>"
      // A shape from one cell with its extent: 914400 EMU are 600 units.
      "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>"
      "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"914400\" cy=\"457200\"/>" +
      Shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/>") +
      "<xdr:clientData/></xdr:oneCellAnchor>"
      // A position that follows a cell corner replaces it; rows far beyond the grid are clamped.
      "<xdr:absoluteAnchor><xdr:from><xdr:col>2</xdr:col><xdr:row>99999999</xdr:row></xdr:from>"
      "<xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"1524\" cy=\"1524\"/>" +
      Shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"1524\" cy=\"1524\"/>", true) +
      "</xdr:absoluteAnchor>"
      // A chart frame without a chart reader makes no object; an anchor without an object neither.
      "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:to><xdr:col>4"
      "</xdr:col><xdr:row>9</xdr:row></xdr:to><xdr:graphicFrame><xdr:xfrm/><a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
      "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rIdChart\"/>"
      "</a:graphicData></a:graphic></xdr:graphicFrame></xdr:twoCellAnchor>"
      "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from></xdr:twoCellAnchor>"
      // A corner alone: the shape's own size, 2 x 1 inches.
      "<xdr:oneCellAnchor><xdr:from><xdr:col>5</xdr:col><xdr:row>5</xdr:row></xdr:from>" +
      Shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"914400\"/>") + "</xdr:oneCellAnchor>");
  ASSERT_EQ(read.status, 0);
  _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(sheet);
  ASSERT_TRUE(drawings);
  // The chart frame over the empty chart stub and the anchor with no object add nothing. Were
  // either to leave an entry behind, the last shape would move from index 3 and the size checks on
  // it would look at the wrong item.
  ASSERT_EQ(drawings->Count(), 4);
  const _XLS_DRAW_ITEM* picture = drawings->At(0);
  // Columns and rows are counted from 0, in the drawing part and in the item alike, so the values
  // come through unchanged.
  EXPECT_EQ(picture->col, 1);
  EXPECT_EQ(picture->row, 2);
  // 9525 EMU x 600 / 914400 = 6.25 units, and the fraction is dropped.
  EXPECT_EQ(picture->x, 6);
  EXPECT_EQ(picture->anchor->last_column, 3);
  auto* fill = static_cast<_MS_FILL_STYLE*>(static_cast<_DRAW_ITEM*>(picture->shape.get())->FillStyle());
  ASSERT_TRUE(fill);
  // A blip index above 0 means the fill refers to a registered picture. It does not mean the
  // picture could be decoded, which the image state at the end of the test shows.
  EXPECT_GT(fill->blip, 0);
  EXPECT_EQ(static_cast<_DRAW_ITEM*>(picture->shape.get())->shape_type, SHAPE_TYPE_PICTURE_FRAME);
  const _XLS_DRAW_ITEM* box = drawings->At(1);
  // 914400 x 457200 EMU is 1 by half an inch, which makes 600 x 300 units.
  EXPECT_EQ(box->width, 600);
  EXPECT_EQ(box->height, 300);
  const _XLS_DRAW_ITEM* placed = drawings->At(2);
  // The corner named row 99999999, but the position 0,0 read after it puts the object on the first
  // row.
  EXPECT_EQ(placed->row, 0);
  // 1524 EMU is exactly one unit (1524 x 600 / 914400), the smallest extent that does not round
  // down to nothing.
  EXPECT_EQ(placed->width, 1);
  EXPECT_TRUE(placed->shape->IsHidden());
  // This anchor has neither a second corner nor an extent, so the 1828800 x 914400 EMU of the
  // shape's own transform decide: 1200 x 600 units.
  EXPECT_EQ(drawings->At(3)->width, 1200);
  EXPECT_EQ(drawings->At(3)->height, 600);
  EXPECT_FALSE(box->shape->IsHidden());
  // The state is a set of bits, hence the mask. The unsupported bit is raised here by the picture
  // part, whose content is plain text.
  EXPECT_TRUE(read.reader->XViewer()->ImageState() & IMAGE_STATE_UNSUPPORTED);
}

// The writer hides pictures, connectors and groups the way it hides shapes, and does not show
// them: each kind hidden in the file stays hidden, the one beside them shows.
TEST(XlsxDrawing, ObjectsOfEveryKindStayHiddenWhenTheFileHidesThem) {
  // Gives every object the same one-inch square at A1, so the four results differ only in the kind
  // of object and its hidden flag.
  auto anchor = [](const std::string& object) {
    return "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from>"
           "<xdr:ext cx=\"914400\" cy=\"914400\"/>" +
           object + "</xdr:oneCellAnchor>";
  };
  // The name of the properties element depends on the kind: "Pic" yields xdr:nvPicPr, "CxnSp"
  // yields xdr:nvCxnSpPr and "GrpSp" yields xdr:nvGrpSpPr. The hidden attribute is left out
  // entirely for a visible object, not written as 0.
  auto names = [](const char* kind, bool hidden) {
    return std::string("<xdr:nv") + kind + "Pr><xdr:cNvPr id=\"2\" name=\"o\"" +
           (hidden ? " hidden=\"1\"" : "") + "/></xdr:nv" + kind + "Pr>";
  };
  const std::string box =
      "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/></xdr:spPr>";
  auto picture = [&](bool hidden) {
    return "<xdr:pic>" + names("Pic", hidden) + "<xdr:blipFill><a:blip r:embed=\"rIdPic\"/></xdr:blipFill>" +
           box + "</xdr:pic>";
  };
  const std::string connector = "<xdr:cxnSp>" + names("CxnSp", true) + box + "</xdr:cxnSp>";
  // Only the group is marked hidden; the shape inside carries no flag. The child offset and extent
  // equal the group's own, so the child space maps one to one and adds no scaling to the case.
  const std::string group =
      "<xdr:grpSp>" + names("GrpSp", true) +
      "<xdr:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/><a:chOff x=\"0\" "
      "y=\"0\"/><a:chExt cx=\"914400\" cy=\"914400\"/></a:xfrm></xdr:grpSpPr>" +
      Shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/>") + "</xdr:grpSp>";
  testing::ReadXlsx read =
      ReadDrawing(anchor(picture(true)) + anchor(connector) + anchor(group) + anchor(picture(false)));
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 4);
  // In the order of the anchors: picture, connector, group, visible picture. The last entry makes
  // sure that the reader does not simply hide everything.
  const bool hidden[] = {true, true, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(drawings->At(i)->shape->IsHidden(), hidden[i]) << i;
}

// Cells far right of the sheet's corner print from their own column group: a drawing that shows
// nothing (a shape of no height at A1) gives the empty columns left of them no page, one that
// shows something keeps them.
TEST(XlsxDrawing, OnlyObjectsThatShowKeepTheEmptyColumnsBeforeTheCells) {
  // The two passes share the cells and the anchor and differ in height alone, so a change in the
  // first page's columns can only come from whether the shape has an area to show.
  for (const int height : {0, 914400}) {
    SCOPED_TRACE(height);
    std::string rows;
    // BZ is the 78th column (2 x 26 + 26), index 77, far enough right that the columns before it
    // do not belong on the same printed page as the cells.
    for (int r = 1; r <= 3; ++r)
      rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"BZ" + std::to_string(r) + "\"><v>1</v></c></row>";
    // The height goes into the anchor's extent and into the shape's transform alike. If only one
    // of them were 0, the result would depend on which of the two the reader prefers.
    testing::ReadXlsx read = ReadDrawing(
        "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:ext "
        "cx=\"914400\" "
        "cy=\"" +
            std::to_string(height) + "\"/>" +
            Shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"" + std::to_string(height) + "\"/>") +
            "</xdr:oneCellAnchor>",
        "",
        {{"xl/worksheets/sheet1.xml",
          Worksheet("<sheetData>" + rows + "</sheetData><drawing r:id=\"rId1\"/>")}});
    ASSERT_EQ(read.status, 0);
    _7_X_VIEWER* viewer = read.reader->XViewer();
    viewer->SetSheetViewMode(1);  // printed pages
    int err = 0;
    // Layout runs in steps. The cap of 10000 turns a layout that never finishes into a failure at
    // the check below instead of a hanging test.
    for (int i = 0; i < 10000 && !viewer->IsAlignDone(); ++i) viewer->DoProgress(&err);
    ASSERT_TRUE(viewer->IsAlignDone());
    // Page numbers start at 1 here, while columns start at 0.
    const _XLS_PAGE* first = _XLS_PAGE::Of(viewer->GetPage(1));
    ASSERT_TRUE(first);
    if (height) {
      // The visible shape at A1 keeps the first page at column A, although the cells begin only at
      // BZ.
      EXPECT_EQ(first->first_col, 0);
    } else {
      // With nothing to show at A1, the first page starts to the right of column A. The page count
      // of 1 confirms that the empty columns did not get pages elsewhere in the document either.
      EXPECT_GT(first->first_col, 0);
      EXPECT_EQ(viewer->PageCount(), 1);
    }
  }
}

// Four anchors are read into four objects whose indexes follow the file: 0 the diagram, 1 the
// diagram whose data cannot be found, 2 the embedded object and 3 the linked shape. A second part
// then repeats the diagram alone with a small and a large data part.
TEST(XlsxDrawing, DiagramsEmbeddedObjectsAndShapeLinks) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string from =
      "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:to><xdr:col>4"
      "</xdr:col><xdr:row>9</xdr:row></xdr:to>";
  // Makes a whole anchor, closing tag included, with a graphic frame of 2743200 x 914400 EMU (3 x
  // 1 inches). `uri` names the kind of content and `data` is the element that refers to it.
  auto frame = [&](const std::string& uri, const std::string& data) {
    return from +
           "<xdr:graphicFrame><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2743200\" "
           "cy=\"914400\"/></xdr:xfrm>"
           "<a:graphic><a:graphicData uri=\"" +
           uri + "\">" + data + "</a:graphicData></a:graphic></xdr:graphicFrame></xdr:twoCellAnchor>";
  };
  const std::string link =
      "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"l\"><a:hlinkClick r:id=\"rIdLink\"/></xdr:cNvPr>"
      "<xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/>"
      "</a:xfrm><a:prstGeom prst=\"rect\"/></xdr:spPr></xdr:sp>";
  std::map<std::string, std::string> more;
  // A diagram is reached in two hops. The frame's r:dm leads to this data part, and the relId in
  // it names rIdDd, which is looked up among the relationships of the sheet's drawing and leads to
  // the part with the drawn shapes.
  more["xl/diagrams/data1.xml"] = "<dgm:dataModel><dsp:dataModelExt relId=\"rIdDd\"/></dgm:dataModel>";
  // One shape, one inch to the right of the diagram's own origin and one inch wide, so that both
  // its offset and its width can be told from 0 and from the 3 inches of the frame.
  more["xl/diagrams/drawing1.xml"] =
      "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dsp:spTree><dsp:nvGrpSpPr/>"
      "<dsp:grpSpPr/><dsp:sp><dsp:spPr><a:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" "
      "cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"rect\"/></dsp:spPr></dsp:sp></dsp:spTree></dsp:drawing>";
  // Copied now because `more` is moved into the first read, and the step comparison at the end of
  // the test needs the same part again.
  const std::string drawing_part = more["xl/diagrams/drawing1.xml"];
  testing::ReadXlsx read = ReadDrawing(
      // A diagram, one whose data names no drawing, an embedded object with its picture, and a
      // shape that links to a web page.
      frame("http://schemas.openxmlformats.org/drawingml/2006/diagram",
            "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
            "r:dm=\"rIdDm\"/>") +
          frame("http://schemas.openxmlformats.org/drawingml/2006/diagram",
                "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
                "r:dm=\"rIdNone\"/>") +
          frame("http://schemas.openxmlformats.org/presentationml/2006/ole",
                "<xdr:oleObj spid=\"rIdPic\"/>") +
          from + link + "</xdr:twoCellAnchor>",
      "<Relationship Id=\"rIdDm\" Type=\"" + rel + "diagramData\" Target=\"../diagrams/data1.xml\"/>" +
          "<Relationship Id=\"rIdDd\" Type=\"http://schemas.microsoft.com/office/2007/relationships/"
          "diagramDrawing\" Target=\"../diagrams/drawing1.xml\"/>" +
          "<Relationship Id=\"rIdLink\" Type=\"" + rel +
          "hyperlink\" Target=\"https://example.com/a\" TargetMode=\"External\"/>",
      std::move(more));
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 4);
  _DRAW_BASE* diagram = drawings->At(0)->shape.get();
  // The drawn shapes are held by a group even when there is just one, and the cast to a group
  // below depends on this check.
  ASSERT_TRUE(diagram->IsGroup());
  ASSERT_EQ(static_cast<_DRAW_GROUP*>(diagram)->ChildCount(), 1);
  // The group takes the frame's box; its shape keeps its place within it, in the same units.
  EXPECT_EQ(diagram->frame_width, 2743200);
  // 914400 is the offset from the diagram part, still in EMU and not converted to document units,
  // to match the group's 2743200.
  EXPECT_EQ(static_cast<_DRAW_GROUP*>(diagram)->ChildAt(0)->frame_x, 914400);
  EXPECT_EQ(static_cast<_DRAW_GROUP*>(diagram)->ChildAt(0)->frame_width, 914400);
  // Tells three cases apart: 0 for an object without a blip fill, -1 for a blip fill that has no
  // picture, and a number above 0 for one with a registered picture. The type test must come
  // before the cast, since a fill style may be of another kind.
  auto blip = [&](int i) {
    _FILL_STYLE* fill = static_cast<_DRAW_ITEM*>(drawings->At(i)->shape.get())->FillStyle();
    return fill && fill->Type() == FILL_STYLE_BLIP ? static_cast<_MS_BLIP_FILL_STYLE*>(fill)->blip : 0;
  };
  // No relationship is called rIdNone, so there is no data part to follow. The frame still becomes
  // an object, but a single item and not a group.
  EXPECT_FALSE(drawings->At(1)->shape->IsGroup());
  EXPECT_EQ(blip(1), -1);  // an empty picture frame
  // The embedded object takes its picture through spid, which here names the image relationship
  // directly.
  EXPECT_GT(blip(2), 0);
  _MS_Hyperlink* target = drawings->At(3)->shape->Hyperlink();
  ASSERT_TRUE(target && target->Target());
  // The length of the link target: 8 characters of scheme and slashes, 11 of host name and 2 of
  // path make 21. It shows that the external address arrives whole and is not resolved as a part
  // name.
  EXPECT_EQ(target->Target()->Length(), 21);
  EXPECT_TRUE(read.reader->XViewer()->ImageState() & IMAGE_STATE_UNSUPPORTED);

  // A large data part is scanned a buffer per loading step, and the diagram still found.
  int steps[2] = {0, 0};
  for (int large = 0; large < 2; ++large) {
    std::string points;
    // Runs only in the second pass, where it pads the data part to at least 200000 characters of
    // points. In the first pass `large` is 0 and the list of points stays empty.
    while (large && points.size() < 200000)
      points += "<dgm:pt modelId=\"{0}\" type=\"node\"><dgm:prSet/></dgm:pt>";
    std::map<std::string, std::string> parts;
    parts["xl/diagrams/drawing1.xml"] = drawing_part;
    // The extension that names the drawing is placed after all the points, so the scan has to
    // reach the end of the part to find it. Placed first, it would let the reader stop early and
    // the step count would not grow.
    parts["xl/diagrams/data1.xml"] = "<dgm:dataModel><dgm:ptLst>" + points +
                                     "</dgm:ptLst><dsp:dataModelExt relId=\"rIdDd\"/></dgm:dataModel>";
    testing::ReadXlsx again = ReadDrawing(
        frame("http://schemas.openxmlformats.org/drawingml/2006/diagram",
              "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
              "r:dm=\"rIdDm\"/>"),
        "<Relationship Id=\"rIdDm\" Type=\"" + rel + "diagramData\" Target=\"../diagrams/data1.xml\"/>" +
            "<Relationship Id=\"rIdDd\" Type=\"http://schemas.microsoft.com/office/2007/relationships/"
            "diagramDrawing\" Target=\"../diagrams/drawing1.xml\"/>",
        std::move(parts));
    ASSERT_EQ(again.status, 0);
    _XLS_SHEET_DRAWINGS* found = again.reader->XViewer()->Drawings()->Find(again.Book()->SheetAt(0));
    // Checks the count together with the pointer, so that the item access below has something to
    // work on.
    ASSERT_TRUE(found && found->Count() == 1);
    EXPECT_TRUE(found->At(0)->shape->IsGroup()) << large;
    steps[large] = again.steps;
  }
  // In whole numbers 200000 / 8192 is 24, so the large part has to take at least 24 steps more
  // than the small one. Subtracting the small pass removes the steps both have in common.
  EXPECT_GE(steps[1] - steps[0], 200000 / 8192);
}

// Puts `body`, the inner content of xdr:txBody, in a shape of 2 x 1 inches at A1. The shape
// style's font reference is blue, a colour that can be told from black and from the red a run sets
// for itself; this is how a test sees where a text colour came from.
std::string TextShape(const std::string& body) {
  return "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from>"
         "<xdr:ext cx=\"1828800\" cy=\"914400\"/><xdr:sp><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
         "<a:ext cx=\"1828800\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/></xdr:spPr>"
         "<xdr:style><a:lnRef idx=\"0\"><a:srgbClr val=\"000000\"/></a:lnRef><a:fillRef idx=\"0\">"
         "<a:srgbClr val=\"000000\"/></a:fillRef><a:effectRef idx=\"0\"><a:srgbClr val=\"000000\"/>"
         "</a:effectRef><a:fontRef idx=\"minor\"><a:srgbClr val=\"0000FF\"/></a:fontRef></xdr:style>"
         "<xdr:txBody>" +
         body + "</xdr:txBody></xdr:sp><xdr:clientData/></xdr:oneCellAnchor>";
}

// Looks up an object on the first sheet and gives null if the sheet has no drawings or no entry at
// `i`. The cast to an item is not checked against the kind of object, so it suits drawings made of
// plain shapes and not groups.
_DRAW_ITEM* ShapeAt(const testing::ReadXlsx& read, int i) {
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  return drawings && drawings->At(i) ? static_cast<_DRAW_ITEM*>(drawings->At(i)->shape.get()) : nullptr;
}

// Follows one body from the file into its three results: the joined text, the character and
// paragraph runs that cover it, and the style of the shape that lays it out. Run indexes used
// below are 0 \"ab\", 1 \"c\", 2 the line break, 3 the paragraph mark and 4 \"d\".
TEST(XlsxTextBox, ParagraphsRunsAndMarksFillOneTextBox) {
  testing::ReadXlsx read = ReadDrawing(
      TextShape("<a:bodyPr lIns=\"0\" anchor=\"ctr\"/><a:lstStyle/>"
                "<a:p><a:pPr algn=\"ctr\"><a:buAutoNum type=\"arabicPeriod\"/></a:pPr><a:r><a:rPr "
                "sz=\"1100\" b=\"1\" baseline=\"30000\"><a:latin "
                "typeface=\"Arial\"/><a:ea "
                "typeface=\"Gothic\"/></a:rPr><a:t>ab</a:t></a:r><a:r><a:rPr><a:latin typeface=\"Arial\"/>"
                "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:rPr><a:t>c</a:t></a:r><a:br/>"
                "<a:endParaRPr sz=\"900\"/></a:p>"
                // Empty runs, fields and texts are elements like any other: nothing to add, no failure.
                "<a:p><a:r/><a:fld/><a:r><a:t/></a:r><a:r><a:t>d</a:t></a:r></a:p>"));
  ASSERT_EQ(read.status, 0);
  _DRAW_ITEM* item = ShapeAt(read, 0);
  ASSERT_TRUE(item);
  auto* box = static_cast<_PPT_TxBx*>(item->ClientTextbox());
  ASSERT_TRUE(box);
  // The line break is stored as 0x0B and the end of the first paragraph as 0x0D, which gives six
  // characters. The last paragraph adds no mark, and the empty runs and the empty field before
  // \"d\" leave no trace.
  const std::u16string expected = u"abc\u000b\u000dd";
  ASSERT_EQ(box->Length(), static_cast<int>(expected.size()));
  // Compared character by character, so a failure names the position that differs. The length was
  // asserted first, which keeps the index within both strings.
  for (int i = 0; i < box->Length(); ++i) EXPECT_EQ(box->String()->GetAt(i), expected[i]) << i;

  // Character runs of 2, 1, 1 and 1 in the first paragraph, one of 1 in the second.
  _PPT_StyleTxProp* runs = box->TextProp();
  ASSERT_EQ(runs->CharCount(), 5);
  // Ends are exclusive and count through the whole text, not per paragraph: \"ab\" ends at 2,
  // \"c\" at 3, the break at 4, the paragraph mark at 5 and \"d\" at 6.
  const int ends[] = {2, 3, 4, 5, 6};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(runs->Char(i)->end, ends[i]) << i;
  ASSERT_EQ(runs->ParaCount(), 2);
  // The first paragraph spans positions 0 to 5 and includes its mark: three letters, the break and
  // 0x0D. The second starts where the first ends, so no character is left without a paragraph.
  EXPECT_EQ(runs->Para(0)->end - runs->Para(0)->first, 5);
  EXPECT_EQ(runs->Para(1)->first, 5);
  // Sheet text boxes show no bullets or numbers.
  const _PPT_PARA_STYLE* para = static_cast<_PPT_ParaItem_7*>(runs->Para(0))->style.get();
  ASSERT_TRUE(para);
  // The paragraph does ask for automatic numbering in the file, so this shows that the request is
  // dropped and not merely absent.
  EXPECT_FALSE(para->has_bullet);
  // The value for centred text, from algn \"ctr\".
  EXPECT_EQ(para->alignment, 1);

  auto style = [&](int i) {
    return static_cast<_PPT_CHAR_STYLE*>(static_cast<_PPT_CharItem_7*>(runs->Char(i))->style.get());
  };
  // Font sizes stay in hundredths of a point as the file writes them, so 1100 is 11 points.
  EXPECT_EQ(style(0)->size, 1100);
  EXPECT_TRUE(style(0)->style_bits & PPT_BOLD);
  // The file gives the baseline in thousandths of a percent: 30000 becomes 30 percent, raised.
  EXPECT_EQ(style(0)->position, 30);
  // One font entry per typeface; the shape style's font colour unless the run sets its own.
  EXPECT_EQ(style(0)->ansi_font, style(1)->ansi_font);
  // The first run names different Latin and East Asian typefaces, so they need two font entries;
  // the two runs that share a Latin face share its index.
  EXPECT_NE(style(0)->ea_font, style(0)->ansi_font);
  ASSERT_TRUE(read.reader->XViewer()->TextFontName(style(0)->ansi_font));
  // The first run sets no colour and takes blue from the shape style, the second sets red.
  EXPECT_NE(style(0)->colour, style(1)->colour);
  // Run 4 is in the other paragraph and sets nothing, which shows that the shape's font colour
  // applies to the whole body and not just to its first paragraph.
  EXPECT_EQ(style(4)->colour, style(0)->colour);
  // Run 3 is the paragraph mark. It has no run of its own in the file and takes its size from the
  // end-of-paragraph properties, 900.
  EXPECT_EQ(style(3)->size, 900);

  // The body properties are the shape's text style, and the text is laid out in the shape.
  auto* text = static_cast<_MS_TEXT_STYLE*>(item->TextStyle());
  ASSERT_TRUE(text && text->Type() == TEXT_STYLE_MS);
  EXPECT_EQ(text->text_id, 1);
  // The file sets lIns to 0 explicitly, and that zero has to be kept as a given value.
  EXPECT_EQ(text->inset_left, 0);
  EXPECT_GT(box->text_height, 0);
  // The text is anchored in the middle and is less high than its one-inch shape, so some space is
  // left above it. A height or offset of 0 would mean that the text had not been laid out.
  EXPECT_GT(box->vertical_offset, 0);
  // The link from style to text is tested through the viewer, since an object can have a text
  // style with no string behind it, as the next test shows.
  EXPECT_TRUE(read.reader->XViewer()->HasString(text, item));
}

// One body holds a single empty paragraph, the other nothing at all. Both shapes must come out
// with a text style and without a string, so code that finds a style still has to ask HasString
// before it expects text.
TEST(XlsxTextBox, BodiesWithoutParagraphsStillGetAStyle) {
  testing::ReadXlsx read = ReadDrawing(TextShape("<a:bodyPr/><a:p/>") + TextShape(""));
  ASSERT_EQ(read.status, 0);
  for (int i = 0; i < 2; ++i) {
    _DRAW_ITEM* item = ShapeAt(read, i);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->TextStyle()) << i;
    EXPECT_FALSE(read.reader->XViewer()->HasString(item->TextStyle(), item)) << i;
  }
}

// Reads a chain of 3 groups and one of 200 side by side. The short one must survive complete, and
// the long one must neither fail the read nor cost the sheet its object.
TEST(XlsxDrawing, GroupsNestOnlySoDeep) {
  const std::string anchor =
      "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:to><xdr:col>2"
      "</xdr:col><xdr:row>2</xdr:row></xdr:to>";
  testing::ReadXlsx read = ReadDrawing(anchor + NestedGroups(3) + "</xdr:twoCellAnchor>" + anchor +
                                       NestedGroups(200) + "</xdr:twoCellAnchor>");
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 2);
  // Three levels of groups hold the shape; past the limit the inner groups are passed over.
  int depth = 0;
  // Goes down through first children and counts the groups passed. It ends at the first object
  // that is not a group, or at null when a group has no children, so a chain that was cut short
  // ends the loop too.
  for (_DRAW_BASE* at = drawings->At(0)->shape.get(); at && at->IsGroup(); ++depth)
    at = static_cast<_DRAW_GROUP*>(at)->ChildAt(0);
  EXPECT_EQ(depth, 3);
  // Only the outermost group of the deep chain is checked, as the level at which it is cut is not
  // this test's concern.
  EXPECT_TRUE(drawings->At(1)->shape->IsGroup());
}

// The checks ask for a successful read and for both objects to be present, and do not fix any
// resulting position. The inputs are the largest and smallest 32-bit values, where plain 32-bit
// arithmetic would overflow.
TEST(XlsxDrawing, ShapesAtTheEdgeOfTheCoordinateRangeStayInIt) {
  // Offsets at either end of the range, whose extent or group origin would carry the edge past it.
  const std::string anchor =
      "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:to><xdr:col>2"
      "</xdr:col><xdr:row>2</xdr:row></xdr:to>";
  // The offset is already the largest 32-bit value, so adding the extent of 914400 to find the
  // right or bottom edge leaves the range.
  const std::string edge =
      Shape("<a:off x=\"2147483647\" y=\"2147483647\"/><a:ext cx=\"914400\" cy=\"914400\"/>");
  // The group's child origin is the largest 32-bit value and the child's offset the smallest.
  // Taking one from the other gives -4294967295, about twice what 32 bits can hold on the negative
  // side.
  const std::string group =
      "<xdr:grpSp><xdr:grpSpPr><a:xfrm><a:off x=\"-2147483648\" y=\"-2147483648\"/><a:ext cx=\"914400\" "
      "cy=\"914400\"/><a:chOff x=\"2147483647\" y=\"2147483647\"/><a:chExt cx=\"914400\" cy=\"914400\"/>"
      "</a:xfrm></xdr:grpSpPr>" +
      Shape("<a:off x=\"-2147483648\" y=\"-2147483648\"/><a:ext cx=\"914400\" cy=\"914400\"/>") +
      "</xdr:grpSp>";
  testing::ReadXlsx read = ReadDrawing(anchor + edge + "<xdr:clientData/></xdr:twoCellAnchor>" + anchor +
                                       group + "<xdr:clientData/></xdr:twoCellAnchor>");
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 2);
  EXPECT_TRUE(drawings->At(1)->shape->IsGroup());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The comments are found through the sheet's relationships alone; nothing in the sheet part refers
// to them. One part holds all the cases, so the note count at the end also covers the entries that
// must be dropped.
TEST(XlsxComments, CommentsBecomeTheNotesOfTheirCells) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"C"});
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId3\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments\" "
      "Target=\"../comments1.xml\"/></Relationships>";
  // The author list has an empty name at index 0 and \"Ann\" at index 1. Of the ids used below, 7
  // lies past the end of the list, and several comments give no author at all.
  parts["xl/comments1.xml"] =
      "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<authors><author/><author>Ann</author></authors><commentList>"
      "<comment ref=\"B2\" authorId=\"1\"><text><r><t>Ann:</t></r><r><t xml:space=\"preserve\"> note</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></text></comment>"
      "<comment authorId=\"0\"><text><t>no cell</t></text></comment>"
      "<comment ref=\"A70001\" authorId=\"7\"><text><t>far down</t></text></comment>"
      "<comment ref=\"B70001\"><text><t>first</t></text></comment>"
      "<comment ref=\"B70001\"><text><t>second</t></text></comment>"
      "<comment ref=\"B2\" authorId=\"0\"><text><t>later</t></text></comment>"
      "<comment ref=\"D3:E4\" authorId=\"1\"><text><t>range</t></text></comment>"
      "<comment ref=\"$F$5\"><text><t>fixed</t></text></comment>"
      "<comment ref=\"g6\"><text><t>lower</t></text></comment>"
      "<comment ref=\"C1\"><text><r><rPr><b/><sz val=\"9\"/></rPr><t>Bold</t></r><r><t>plain</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></text></comment>"
      "</commentList></comments>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  // Gives a missing string a text of its own, so that a failure can tell no string from an empty
  // one. The checks on authors need that difference.
  auto text = [](const _X_STRING* s) {
    return s ? std::u16string(s->Text().begin(), s->Text().end()) : std::u16string(u"<none>");
  };
  // The arguments are row, then column, both from 0, so B2 is (1, 1).
  const _X_NoteSh* first = sheet->NoteAt(1, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(text(first->content.get()), u"later");  // the later comment on a cell wins
  // An author id of 0 finds the empty entry and yields an empty string, not a missing one. If
  // empty names were skipped when the list is read, index 0 would mean \"Ann\".
  EXPECT_EQ(text(first->author.get()), u"");        // the empty author keeps its place
  const _X_NoteSh* far = sheet->NoteAt(70000, 0);
  ASSERT_TRUE(far);
  EXPECT_EQ(text(far->content.get()), u"far down");
  // Id 7 is past the two authors, so the note has no author, and the note itself is still kept.
  EXPECT_FALSE(far->author);
  // Far down, where notes have no key, the later comment on a cell takes the earlier one's place.
  const _X_NoteSh* twice = sheet->FindNoteOfCell(70000, 1);
  ASSERT_TRUE(twice);
  EXPECT_EQ(text(twice->content.get()), u"second");
  // Runs keep their fonts; a run without properties takes the default; phonetic text is left out.
  const _X_NoteSh* rich = sheet->NoteAt(0, 2);
  ASSERT_TRUE(rich);
  EXPECT_EQ(text(rich->content.get()), u"Boldplain");
  ASSERT_EQ(rich->content->Runs().size(), 2u);
  // The second run starts at character 4, right after \"Bold\". Positions count in the joined
  // text, from which the phonetic part is already gone.
  EXPECT_EQ(rich->content->Runs()[1].pos, 4);
  EXPECT_EQ(rich->content->Runs()[1].font, -1);
  // The runs hold font indexes, which are resolved through the book. The index of the first run
  // has to find a font, unlike the -1 of the run without properties.
  const _X_FONT* bold = read.Book()->FindFont(rich->content->Runs()[0].font);
  ASSERT_TRUE(bold);
  // Heights are in twentieths of a point: size 9 becomes 180. The bold mark becomes a weight of
  // 700.
  EXPECT_EQ(bold->height, 180);
  EXPECT_EQ(bold->weight, 700);
  // A range is read as its first cell; dollar signs are passed over; a lower-case letter names no cell.
  const _X_NoteSh* range = sheet->NoteAt(2, 3);
  ASSERT_TRUE(range);
  // The id packs the cell, with the row in the upper 16 bits and the column in the lower: row 2
  // and column 3 of D3 make 0x20003. E4, the end of the range, plays no part.
  EXPECT_EQ(range->id, 0x20003);
  EXPECT_EQ(text(range->content.get()), u"range");
  EXPECT_EQ(text(range->author.get()), u"Ann");
  const _X_NoteSh* fixed = sheet->NoteAt(4, 5);
  ASSERT_TRUE(fixed);
  EXPECT_EQ(text(fixed->content.get()), u"fixed");
  // The place that g6 would have if lower case were accepted, row 5 and column 6.
  EXPECT_FALSE(sheet->NoteAt(5, 6));
  // The six cells are B2, A70001, B70001, D3, F5 and C1. Repeated comments replace and do not add,
  // and the ones without a cell or with a lower-case reference are not stored anywhere.
  EXPECT_EQ(sheet->NoteCount(), 6);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// A workbook of one sheet whose `element` ("legacyDrawing", "legacyDrawingHF") names the VML
/// part xl/drawings/vmlDrawing1.vml, which the caller adds.
std::map<std::string, std::string> SheetWithVml(const std::string& element) {
  // The element and the relationship have to agree on rId1. Pictures used in the VML need
  // relationships of the VML part itself, which the caller adds as well if the shapes refer to
  // any.
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"V"});
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/><" + element + " r:id=\"rId1\"/>");
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing\" "
      "Target=\"../drawings/vmlDrawing1.vml\"/></Relationships>";
  return parts;
}

// The shape's id decides the place of a header or footer picture. Six shapes go in: three make
// pictures, two for the default pages and one for the first page, and the other three are dropped
// for lack of a size, of a matching relationship or of image data.
TEST(XlsxHeaderPictures, PicturesTakeTheirPlacesInOrder) {
  // Builds a picture shape. `id` is the place, `style` carries the size in varying units and
  // spacing, and `relid` is looked up in the relationships of the VML part.
  auto shape = [](const char* id, const char* style, const char* relid) {
    return std::string("<v:shape id=\"") + id + "\" o:spid=\"_x0000_s1025\" type=\"#_x0000_t75\" style=\"" +
           style + "\"><v:imagedata o:relid=\"" + relid +
           "\" o:title=\"p\"/><o:lock v:ext=\"edit\"/></v:shape>";
  };
  std::map<std::string, std::string> parts = SheetWithVml("legacyDrawingHF");
  parts["xl/drawings/vmlDrawing1.vml"] =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
      "<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"1\"/></o:shapelayout>" +
      // Read after the first-page footer, still the default pages' first picture; white space
      // may follow a ";".
      shape("RFFIRST", "position:absolute;width:48pt;height:24pt", "rId2") +
      shape("CH", "position:absolute; margin-left:0;\n width:1in; height:0.5in;z-index:1", "rId2") +
      shape("LH", "position:absolute;width:0;height:20pt", "rId2") +     // no size: no picture
      shape("RH", "position:absolute;width:20pt;height:20pt", "rId9") +  // no such picture
      shape("LF", "width:10px;height:10px", "rId2") +
      "<v:shape id=\"CF\" style=\"width:5px;height:5px\"/></xml>";
  // Only rId2 exists, which is what makes the shape that asks for rId9 a reference to nothing.
  parts["xl/drawings/_rels/vmlDrawing1.vml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"../media/image1.png\"/></Relationships>";
  parts["xl/media/image1.png"] = "not really a picture";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  EXPECT_TRUE(drawings->IsUseHeaderFooterImage());

  // Index 0 holds the pictures of the default pages, index 1 those of the first page and index 2 a
  // third set that this file leaves empty.
  const _XLS_HF_DRAW_ARRAY& pages = drawings->HFPictures(0);
  ASSERT_EQ(pages.items.Size(), 2);
  // Headers come before footers in the list, and this is the index at which the footers begin: the
  // header picture CH is item 0 and the footer picture LF is item 1.
  EXPECT_EQ(pages.first_footer, 1);
  EXPECT_EQ(pages.items[0]->width, 600);  // an inch, in document units
  EXPECT_EQ(pages.items[0]->height, 300);
  // 10 x 600 / 96 = 62.5, cut to 62.
  EXPECT_EQ(pages.items[1]->width, 62);  // 10 pixels at 96 per inch
  const _XLS_HF_DRAW_ARRAY& first = drawings->HFPictures(1);
  ASSERT_EQ(first.items.Size(), 1);
  // The first page has a footer picture and no header picture, so its footers begin at 0.
  EXPECT_EQ(first.first_footer, 0);
  // 48 / 72 of an inch x 600 = 400.
  EXPECT_EQ(first.items[0]->width, 400);  // 48 points
  EXPECT_TRUE(drawings->HFPictures(2).items.Empty());
  auto* fill =
      static_cast<_MS_FILL_STYLE*>(static_cast<_DRAW_ITEM*>(pages.items[0]->shape.get())->FillStyle());
  EXPECT_GT(fill->blip, 0);
  // Both shapes refer to the same image part and must share one blip index, so a picture that is
  // used twice is registered once.
  EXPECT_EQ(
      fill->blip,
      static_cast<_MS_FILL_STYLE*>(static_cast<_DRAW_ITEM*>(first.items[0]->shape.get())->FillStyle())->blip);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Six shapes are read and three remain: the button, the control with a picture and the last text
// box, in that order. The hidden note, the hidden text box and the shape without a size leave no
// entry.
TEST(XlsxLegacyDrawing, ControlsBecomePlainBoxesAndNotesStayMarks) {
  std::map<std::string, std::string> parts = SheetWithVml("legacyDrawing");
  parts["xl/drawings/vmlDrawing1.vml"] =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
      "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\"/>"
      // A comment's shape: the comment shows as a mark.
      "<v:shape id=\"n\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59.25pt;"
      "margin-top:1.5pt;width:108pt;height:59.25pt;z-index:1;visibility:hidden\" fillcolor=\"#ffffe1\">"
      "<v:textbox/><x:ClientData ObjectType=\"Note\"><x:Row>0</x:Row><x:Column>0</x:Column>"
      "</x:ClientData></v:shape>"
      // A button, with white space in its style.
      "<v:shape id=\"b\" style=\"position:absolute; margin-left:72pt; margin-top:36pt; width:108pt; "
      "height:36pt\" fillcolor=\"#ff0000\" strokecolor=\"#000000\"><x:ClientData ObjectType=\"Button\">"
      "<x:Anchor>1, 0, 2, 0, 3, 0, 4, 0</x:Anchor></x:ClientData></v:shape>"
      // A control shown by its picture, then a hidden text box.
      "<v:shape id=\"p\" type=\"#_x0000_t201\" style=\"margin-left:0;margin-top:0;width:16pt;height:16pt\" "
      "stroked=\"f\"><v:imagedata o:relid=\"rId2\" o:title=\"\"/><x:ClientData ObjectType=\"Pict\"/>"
      "</v:shape><v:shape id=\"t\" style=\"width:16pt;height:16pt;visibility:hidden\">"
      "<x:ClientData ObjectType=\"Text\"/></v:shape>"
      // No size: passed over.
      "<v:shape id=\"s\" style=\"position:absolute;margin-left:1pt\"><x:ClientData ObjectType=\"Drop\"/>"
      "</v:shape>"
      // A text box that is no comment's.
      "<v:shape id=\"x\" type=\"#_x0000_t202\" style=\"margin-left:0;margin-top:0;width:16pt;height:16pt\">"
      "<x:ClientData ObjectType=\"Text\"/></v:shape></xml>";
  parts["xl/drawings/_rels/vmlDrawing1.vml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"../media/image1.emf\"/></Relationships>";
  parts["xl/media/image1.emf"] = "not really a picture";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 3);
  auto* text_box = static_cast<_DRAW_ITEM*>(drawings->At(2)->shape.get());
  // The last shape is known as a text box by its type reference, which ends in t202 as the note's
  // does. Its client data says Text and not Note, so it is kept as an object.
  EXPECT_EQ(text_box->shape_type, SHAPE_TYPE_TEXT_BOX);
  EXPECT_NE(text_box->TextStyle(), nullptr);  // with its text settings, as a text box has them
  auto* picture = static_cast<_DRAW_ITEM*>(drawings->At(1)->shape.get());
  // The type reference of this control ends in t201, yet its image data makes it a picture frame.
  EXPECT_EQ(picture->shape_type, SHAPE_TYPE_PICTURE_FRAME);
  EXPECT_GT(static_cast<_MS_FILL_STYLE*>(picture->FillStyle())->blip, 0);
  const _XLS_DRAW_ITEM* button = drawings->At(0);
  // 108 points / 72 x 600 = 900 units, and the height of 36 points gives 300.
  EXPECT_EQ(button->width, 900);  // 1.5 inches
  EXPECT_EQ(button->height, 300);
  auto* fill = static_cast<_MS_FILL_STYLE*>(static_cast<_DRAW_ITEM*>(button->shape.get())->FillStyle());
  ASSERT_TRUE(fill);
  // The mask leaves only the three colour bytes. The file's ff0000 reads back as 0x0000FF because
  // red is in the lowest byte.
  EXPECT_EQ(fill->colour & 0xFFFFFF, 0x0000FF);  // red, stored blue-green-red
}

// A colour name the reader does not know leaves the line as it was: black.
TEST(XlsxLegacyDrawing, AnUnknownLineColourKeepsTheLine) {
  std::map<std::string, std::string> parts = SheetWithVml("legacyDrawing");
  parts["xl/drawings/vmlDrawing1.vml"] =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\">"
      "<v:shape style=\"position:absolute;margin-left:0;margin-top:0;width:1in;height:1in\" "
      "strokecolor=\"no such colour\"></v:shape></xml>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings && drawings->Count() == 1);
  auto* line =
      static_cast<_MS_LINE_STYLE*>(static_cast<_DRAW_ITEM*>(drawings->At(0)->shape.get())->LineStyle());
  ASSERT_TRUE(line);
  // Compared without a mask, so the upper byte must be 0 as well.
  EXPECT_EQ(line->colour, 0x000000);
}

// Objects come out sorted by z-index, lowest first, and not in file order. The sort has to be
// stable, as shapes that share an index keep the order of the file.
TEST(XlsxLegacyDrawing, ObjectsStackByZIndexAndKeepTheirAlignment) {
  std::map<std::string, std::string> parts = SheetWithVml("legacyDrawing");
  // Widths tell the shapes apart: 1, 2, 3 and 4 inches. The third has no index (0), the last
  // shares the first one's index and so stays after it.
  auto shape = [](int inches, const std::string& extra) {
    // `extra` continues the style after the height and so has to begin with a semicolon when it is
    // not empty.
    return "<v:shape style=\"position:absolute;margin-left:0;margin-top:0;width:" + std::to_string(inches) +
           "in;height:1in" + extra + "\"></v:shape>";
  };
  parts["xl/drawings/vmlDrawing1.vml"] =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\">" +
      shape(1,
            ";z-index:3;mso-position-horizontal:center;mso-position-horizontal-relative:page;"
            "mso-position-vertical:bottom;mso-position-vertical-relative:margin") +
      shape(2, ";z-index:-5") + shape(3, "") + shape(4, ";z-index:3") + "</xml>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 4);
  // The indexes are 3, -5, none and 3 for widths of 1, 2, 3 and 4 inches. Sorted, that is -5
  // (1200), 0 (1800), then the two 3s in file order (600 and 2400).
  const int widths[] = {1200, 1800, 600, 2400};  // bottom first, in document units
  for (int i = 0; i < 4; ++i) EXPECT_EQ(drawings->At(i)->width, widths[i]) << i;
  // After sorting, index 2 is the one-inch shape, which is the only one with alignment settings.
  const _MS_GROUPSHAPE_STYLE* aligned = drawings->At(2)->shape->GroupShapeStyle();
  ASSERT_TRUE(aligned);
  // The expected numbers come from the same conversion functions, with 0 as the fallback. A word
  // unknown to them would give 0 on both sides and still compare equal, which is why the two
  // positions are also checked against 0 below.
  EXPECT_EQ(aligned->pos_h, _XML_W_Value::ToPosHorizontal("center", 0));
  EXPECT_EQ(aligned->pos_rel_h, _XML_W_Value::ToPosHorizontalRel("page", 0));
  EXPECT_EQ(aligned->pos_v, _XML_W_Value::ToPosVertical("bottom", 0));
  EXPECT_EQ(aligned->pos_rel_v, _XML_W_Value::ToPosVerticalRel("margin", 0));
  EXPECT_NE(aligned->pos_h, 0);
  EXPECT_NE(aligned->pos_v, 0);
  // A shape that asks for no alignment has no such style at all, so callers need to test the
  // pointer before they use it.
  EXPECT_FALSE(drawings->At(0)->shape->GroupShapeStyle());
}

// The main group spans 2000 x 1000 units from an origin of (100, 0). Children keep coordinates in
// their group's space with the origin taken off, and are not turned into document units.
TEST(XlsxLegacyDrawing, GroupsPlaceTheirChildrenInTheirCoordinateSpace) {
  std::map<std::string, std::string> parts = SheetWithVml("legacyDrawing");
  // An empty shape with its own outline, a word-art shape, and a nested group whose children
  // scale from its coordinate space into its box; then groups nested far too deep, and a shape
  // after them.
  std::string deep;
  // 100 groups with a single shape at the centre. They are placed inside one more group below, so
  // the chain is 101 deep in the file.
  for (int i = 0; i < 100; ++i) deep += "<v:group style=\"width:10;height:10\">";
  deep += "<v:shape style=\"width:1;height:1\"><v:stroke color=\"red\"/></v:shape>";
  for (int i = 0; i < 100; ++i) deep += "</v:group>";
  parts["xl/drawings/vmlDrawing1.vml"] =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
      "<v:group style=\"position:absolute;margin-left:0;margin-top:0;width:100pt;height:50pt\" "
      "coordorigin=\"100,0\" coordsize=\"2000,1000\">"
      "<v:shape style=\"position:absolute;left:100;top:0;width:1000;height:500\" coordsize=\"100,100\" "
      "path=\"m0,0l100,0,100,100xe\" adj=\"5400,,21600\"/>"
      "<v:shape type=\"#_x0000_t136\" style=\"left:1100;top:500;width:1000;height:500;flip:x\">"
      "<v:stroke color=\"#00ff00\" dashstyle=\"dash\"/><v:textpath string=\"Hi\"/></v:shape>"
      "<v:group style=\"left:100;top:500;width:1000;height:500\" coordsize=\"10,10\">"
      "<v:shape style=\"left:0;top:0;width:5;height:5\"/></v:group>"
      "</v:group><v:group style=\"position:absolute;margin-left:0;margin-top:60pt;width:10pt;height:10pt\">" +
      deep +
      "</v:group><v:shape style=\"position:absolute;margin-left:0;margin-top:0;width:9pt;height:9pt\">"
      "<v:fill color=\"blue\"/></v:shape></xml>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  // The groups cut off at the limit still have to be read past correctly, tag by tag; otherwise
  // their closing tags would end the wrong element and the last shape would be lost.
  ASSERT_EQ(drawings->Count(), 3);  // the shape after the cut chain is read
  // 9 points / 72 x 600 = 75 units.
  EXPECT_EQ(drawings->At(2)->width, 75);
  auto* group = static_cast<_DRAW_GROUP*>(drawings->At(0)->shape.get());
  ASSERT_EQ(group->ChildCount(), 3);
  auto* outline = static_cast<_DRAW_ITEM*>(group->ChildAt(0));
  EXPECT_EQ(outline->frame_x, 0);  // left minus the group's origin
  EXPECT_EQ(outline->frame_width, 1000);
  // The outline comes from the shape's own path attribute, as this shape names no type.
  ASSERT_TRUE(outline->GeometryStyle()->ClientPath());
  // Adjust values are numbered from 1. From \"5400,,21600\" the empty middle entry keeps its place
  // and reads as not set, so the third value does not slide into second position.
  EXPECT_EQ(outline->GeometryStyle()->Adjust(1), 5400);
  EXPECT_EQ(outline->GeometryStyle()->Adjust(2), c_AdjNotSet);
  EXPECT_EQ(outline->GeometryStyle()->Adjust(3), 21600);
  auto* word_art = static_cast<_DRAW_ITEM*>(group->ChildAt(1));
  // The number at the end of the type reference, t136, serves directly as the shape type.
  EXPECT_EQ(word_art->shape_type, 136);
  // left 1100 minus the group's origin of 100.
  EXPECT_EQ(word_art->frame_x, 1000);
  // The text of a textpath goes into a geometric text style, not into the style used for text
  // boxes, so the type is checked before the cast.
  ASSERT_TRUE(word_art->TextStyle() && word_art->TextStyle()->Type() == TEXT_STYLE_GEO);
  auto text = static_cast<_MS_GEOTEXT_STYLE*>(word_art->TextStyle())->Text();
  EXPECT_EQ(std::u16string(text.begin(), text.end()), u"Hi");
  // Set by the stroke child element and not by an attribute of the shape. Pure green reads the
  // same in either byte order.
  EXPECT_EQ(static_cast<_MS_LINE_STYLE*>(word_art->LineStyle())->colour & 0xFFFFFF, 0x00FF00);
  auto* nested = static_cast<_DRAW_GROUP*>(group->ChildAt(2));
  ASSERT_EQ(nested->ChildCount(), 1);
  EXPECT_EQ(nested->ChildAt(0)->frame_width, 500);  // 5 of 10 units of a 1000-wide box
  // The deep chain is cut at the nesting limit and still drawn as far as it goes.
  int depth = 0;
  // Counts the groups from the outermost through first children, ending at a leaf or at null.
  for (_DRAW_BASE* at = drawings->At(1)->shape.get(); at && at->IsGroup(); ++depth)
    at = static_cast<_DRAW_GROUP*>(at)->ChildAt(0);
  // The upper bound is the limit itself. The lower bound of 10 makes sure that a chain which is
  // too deep is shortened and not thrown away near its top.
  EXPECT_LE(depth, limits::kGroupDepth);
  EXPECT_GT(depth, 10);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Comments and note shapes come from two separate parts and are matched by cell. The sheet ends up
// with three notes, each joined to a shape, while of the two shapes without a comment only the
// visible one becomes a drawing object.
TEST(XlsxLegacyDrawing, NoteShapesJoinTheCommentsOfTheirCells) {
  std::map<std::string, std::string> parts = SheetWithVml("legacyDrawing");
  std::string& rels = parts["xl/worksheets/_rels/sheet1.xml.rels"];
  // SheetWithVml writes the VML relationship only, so the one for the comments is inserted just
  // before the closing tag. `rels` is a reference into the map and changes the part in place.
  rels.insert(rels.find("</Relationships>"),
              "<Relationship Id=\"rId3\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments\" "
              "Target=\"../comments1.xml\"/>");
  parts["xl/comments1.xml"] =
      "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><authors><author/>"
      "</authors><commentList><comment ref=\"B2\" authorId=\"0\"><text><t>first</t></text></comment>"
      "<comment ref=\"B2\" authorId=\"0\"><text><t>note</t></text></comment>"
      "<comment ref=\"A40001\" authorId=\"0\"><text><t>far</t></text></comment>"
      "<comment ref=\"B40002\" authorId=\"0\"><text><t>farther</t></text></comment>"
      "</commentList></comments>";
  // The caller's style is added at the end, so it can make the shape hidden or leave it shown, and
  // `data` fills the client data that names the cell.
  auto note = [](const char* style, const char* data) {
    return std::string(
               "<v:shape type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59pt;"
               "margin-top:2pt;width:108pt;height:59pt;") +
           style + "\"><v:textbox/><x:ClientData ObjectType=\"Note\">" + data + "</x:ClientData></v:shape>";
  };
  // The shape for row 40001 is written before the one for row 40000, the reverse of the order of
  // their comments. Matching by position in the file would therefore swap the two.
  parts["xl/drawings/vmlDrawing1.vml"] =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">" +
      note("visibility:hidden",
           "<x:Anchor>2, 15, 0, 2, 4, 15, 4, 16</x:Anchor><x:Row>1</x:Row>"
           "<x:Column>1</x:Column><x:Visible/>") +
      // Without a comment of its own: a shown one stays an object of the sheet, a hidden one is not drawn.
      note("", "<x:Row>6</x:Row><x:Column>0</x:Column>") +
      note("visibility:hidden", "<x:Row>7</x:Row><x:Column>0</x:Column>") +
      // Rows past 32,767 have no key: their notes are found in the note list.
      note("visibility:hidden",
           "<x:Anchor>2, 0, 40001, 0, 4, 0, 40005, 0</x:Anchor><x:Row>40001</x:Row><x:Column>1</x:Column>") +
      note("visibility:hidden",
           "<x:Anchor>1, 0, 40000, 0, 3, 0, 40004, 0</x:Anchor><x:Row>40000</x:Row><x:Column>0</x:Column>") +
      "</xml>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  // The later of two comments on a cell is the one its note shape joins.
  const _X_NoteSh* joined = sheet->NoteAt(1, 1);
  ASSERT_TRUE(joined && joined->shape);
  EXPECT_EQ(std::u16string(joined->content->Text().begin(), joined->content->Text().end()), u"note");
  // B2, A40001 and B40002. The note shapes for rows 6 and 7 do not create notes of their own.
  EXPECT_EQ(sheet->NoteCount(), 3);
  _CLIENT_ANCHOR* given = joined->shape->ClientAnchor();
  ASSERT_TRUE(given && given->Type() == CLIENT_ANCHOR_XLS);
  auto* anchor = static_cast<_XLS_CLIENT_ANCHOR*>(given);
  // The anchor lists column, column offset, row and row offset for the first corner and then the
  // same for the last, so \"2, 15, 0, 2, 4, 15, 4, 16\" gives first column 2 and last row 4.
  EXPECT_EQ(anchor->first_column, 2);
  EXPECT_EQ(anchor->first_column_offset, 234);  // 15 pixels
  EXPECT_EQ(anchor->last_row, 4);
  ASSERT_TRUE(anchor->Note());
  // The third value is 1 because the client data has a Visible element, even though the shape's
  // style says hidden.
  const int values[4] = {1, 1, 1, -1};  // row, column, shown, automatic fill not given
  for (int i = 0; i < 4; ++i) EXPECT_EQ(anchor->Note()->values[i], values[i]) << i;
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  // The one object is the shown note shape for row 6. Shapes that joined a comment belong to the
  // note and are not counted among the sheet's drawings.
  EXPECT_EQ(drawings->Count(), 1);
  const _X_NoteSh* far = sheet->NoteAt(40000, 0);
  const _X_NoteSh* farther = sheet->NoteAt(40001, 1);
  ASSERT_TRUE(far && farther);
  ASSERT_TRUE(far->shape && farther->shape);
  // Both notes lie beyond the rows that have keys, so a lookup that stopped at the first match in
  // the list could hand both of them the same shape.
  EXPECT_NE(far->shape, farther->shape);
  auto row_of = [](const _X_NoteSh* n) {
    // values[0] is the row that the shape itself recorded from its client data, so comparing it
    // with the note's row proves that the right pair was joined.
    return static_cast<_XLS_CLIENT_ANCHOR*>(n->shape->ClientAnchor())->Note()->values[0];
  };
  EXPECT_EQ(row_of(far), 40000);
  EXPECT_EQ(row_of(farther), 40001);
}

// Five independent shapes without z-indexes keep their file order, so the index into the drawings
// is the order in which they are written here.
TEST(XlsxLegacyDrawing, FillPicturesFramesTextAnchorsAndNoteAnchors) {
  std::map<std::string, std::string> parts = SheetWithVml("legacyDrawing");
  // Widths tell the shapes apart: 1 to 4 inches.
  auto shape = [](int inches, const std::string& attrs, const std::string& style, const std::string& inner) {
    return "<v:shape " + attrs +
           " style=\"position:absolute;margin-left:0;margin-top:0;width:" + std::to_string(inches) +
           "in;height:1in" + style + "\">" + inner + "</v:shape>";
  };
  // This root also declares the r prefix, as the fill refers to its picture with r:id while the
  // image data elements use o:relid.
  parts["xl/drawings/vmlDrawing1.vml"] =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
      // A shape filled with a picture stays the shape it is; its focus is a fraction of the box.
      shape(1, "", ";v-text-anchor:middle",
            "<v:fill type=\"frame\" r:id=\"rId2\" focusposition=\".5,.25\"/>") +
      // A picture frame whose element turns its line on, and one that only colours it.
      shape(2, "type=\"#_x0000_t75\" stroked=\"t\" strokecolor=\"#ff0000\"", "",
            "<v:imagedata o:relid=\"rId2\"/>") +
      shape(3, "type=\"#_x0000_t75\" strokecolor=\"#ff0000\"", "", "<v:imagedata o:relid=\"rId2\"/>") +
      // A note's shape without a comment stands where its cell anchor says.
      shape(4, "type=\"#_x0000_t202\"", "",
            "<x:ClientData ObjectType=\"Note\"><x:Anchor>3, 0, 5, 0, 6, 0, 9, 0</x:Anchor>"
            "<x:Row>40</x:Row><x:Column>0</x:Column></x:ClientData>") +
      // An anchor cut short: what it leaves out is 0.
      shape(5, "type=\"#_x0000_t202\"", "",
            "<x:ClientData ObjectType=\"Note\"><x:Anchor>2, 0, 7, 0, 5</x:Anchor>"
            "<x:Row>41</x:Row><x:Column>0</x:Column></x:ClientData>") +
      "</xml>";
  parts["xl/drawings/_rels/vmlDrawing1.vml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"../media/image1.png\"/></Relationships>";
  parts["xl/media/image1.png"] = "not really a picture";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  _XLS_SHEET_DRAWINGS* drawings = read.reader->XViewer()->Drawings()->Find(read.Book()->SheetAt(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 5);
  // Casts without a check, which holds here because none of the five shapes is a group. The count
  // was asserted before, so indexes 0 to 4 exist.
  auto item = [&](int i) { return static_cast<_DRAW_ITEM*>(drawings->At(i)->shape.get()); };

  _DRAW_ITEM* filled = item(0);
  EXPECT_NE(filled->shape_type, SHAPE_TYPE_PICTURE_FRAME);
  ASSERT_TRUE(filled->FillStyle() && filled->FillStyle()->Type() == FILL_STYLE_MS);
  auto* fill = static_cast<_MS_FILL_STYLE*>(filled->FillStyle());
  EXPECT_GT(fill->blip, 0);
  // Fractions are stored in 65536ths: .5 becomes 32768 and .25 becomes 16384. The first number is
  // the horizontal position and the second the vertical one.
  EXPECT_EQ(fill->to_left, 32768);
  EXPECT_EQ(fill->to_top, 16384);
  ASSERT_TRUE(filled->TextStyle() && filled->TextStyle()->Type() == TEXT_STYLE_MS);
  // v-text-anchor \"middle\" is stored as 1. The shape has no text, and its text style is still
  // there to hold the setting.
  EXPECT_EQ(static_cast<_MS_TEXT_STYLE*>(filled->TextStyle())->anchor, 1);

  // The two frames differ in the stroked attribute alone. Giving only a colour sets the colour but
  // leaves the line's flags at 0, so a picture frame does not gain a visible border just because a
  // colour is present.
  struct Frame {
    int index, booleans;
  } frames[] = {{1, 0x100010}, {2, 0}};
  for (const Frame& f : frames) {
    _DRAW_ITEM* frame = item(f.index);
    EXPECT_EQ(frame->shape_type, SHAPE_TYPE_PICTURE_FRAME) << f.index;
    ASSERT_TRUE(frame->LineStyle() && frame->LineStyle()->Type() == LINE_STYLE_MS) << f.index;
    auto* line = static_cast<_MS_LINE_STYLE*>(frame->LineStyle());
    EXPECT_EQ(line->booleans, f.booleans) << f.index;
    EXPECT_EQ(line->colour & 0xFFFFFF, 0x0000FF) << f.index;
  }

  _CLIENT_ANCHOR* given = item(3)->ClientAnchor();
  ASSERT_TRUE(given && given->Type() == CLIENT_ANCHOR_XLS);
  auto* anchor = static_cast<_XLS_CLIENT_ANCHOR*>(given);
  // Read from \"3, 0, 5, 0, 6, 0, 9, 0\": the numbers at the even places, counted from 0, are the
  // columns and rows, and those between them are the offsets.
  EXPECT_EQ(anchor->first_column, 3);
  EXPECT_EQ(anchor->first_row, 5);
  EXPECT_EQ(anchor->last_column, 6);
  EXPECT_EQ(anchor->last_row, 9);

  _CLIENT_ANCHOR* short_given = item(4)->ClientAnchor();
  ASSERT_TRUE(short_given && short_given->Type() == CLIENT_ANCHOR_XLS);
  auto* cut = static_cast<_XLS_CLIENT_ANCHOR*>(short_given);
  // Five numbers are given, \"2, 0, 7, 0, 5\", so the list ends with the last column. The last row
  // and its offset are not in the file and have to read as 0, not as leftovers from another shape.
  const int got[] = {cut->first_column, cut->first_row, cut->last_column, cut->last_row,
                     cut->last_row_offset};
  const int want[] = {2, 7, 5, 0, 0};
  // Both arrays hold five values, which std::equal relies on, as it takes only the start of the
  // second one.
  EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(want)));
}

}  // namespace
}  // namespace zq
