// Drawing parts of worksheets: anchors, pictures, shapes, groups and chart frames.
#include <gtest/gtest.h>

#include "drawing/style/fill_style.h"
#include "sheet/draw/drawing_items.h"
#include "xlsx_fixture.h"

namespace zq {
namespace {

using testing::AddWorkbook;
using testing::ReadWorkbook;
using testing::Worksheet;

const char* kDrawingNs =
    "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string Shape(const std::string& xfrm, bool hidden = false) {
  return std::string("<xdr:sp>") +
         (hidden ? "<xdr:nvSpPr><xdr:cNvPr id=\"9\" name=\"h\" hidden=\"1\"/><xdr:cNvSpPr/></xdr:nvSpPr>"
                 : "") +
         "<xdr:spPr><a:xfrm>" + xfrm +
         "</a:xfrm><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr "
         "val=\"FF0000\"/></a:solidFill></xdr:spPr>"
         "</xdr:sp>";
}

std::string NestedGroups(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open +=
        "<xdr:grpSp><xdr:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/></a:xfrm>"
        "</xdr:grpSpPr>";
    close += "</xdr:grpSp>";
  }
  return open + Shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/>") + close;
}

testing::ReadXlsx ReadDrawing(const std::string& anchors) {
  std::map<std::string, std::string> parts;
  AddWorkbook(&parts, {"D"});
  parts["xl/worksheets/sheet1.xml"] = Worksheet("<sheetData/><drawing r:id=\"rId1\"/>");
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" "
      "Target=\"../drawings/drawing1.xml\"/></Relationships>";
  parts["xl/drawings/drawing1.xml"] = std::string("<xdr:wsDr ") + kDrawingNs + ">" + anchors + "</xdr:wsDr>";
  parts["xl/drawings/_rels/drawing1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdPic\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"../media/image1.png\"/>"
      "<Relationship Id=\"rIdChart\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
      "Target=\"../charts/chart1.xml\"/></Relationships>";
  parts["xl/media/image1.png"] = "not really a picture";
  parts["xl/charts/chart1.xml"] =
      "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/>";
  return ReadWorkbook(parts);
}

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
  ASSERT_EQ(drawings->Count(), 4);
  const _XLS_DRAW_ITEM* picture = drawings->At(0);
  EXPECT_EQ(picture->col, 1);
  EXPECT_EQ(picture->row, 2);
  EXPECT_EQ(picture->x, 6);
  EXPECT_EQ(picture->anchor->last_column, 3);
  auto* fill = static_cast<_MS_FILL_STYLE*>(static_cast<_DRAW_ITEM*>(picture->shape.get())->FillStyle());
  ASSERT_TRUE(fill);
  EXPECT_GT(fill->blip, 0);
  EXPECT_EQ(static_cast<_DRAW_ITEM*>(picture->shape.get())->shape_type, SHAPE_TYPE_PICTURE_FRAME);
  const _XLS_DRAW_ITEM* box = drawings->At(1);
  EXPECT_EQ(box->width, 600);
  EXPECT_EQ(box->height, 300);
  const _XLS_DRAW_ITEM* placed = drawings->At(2);
  EXPECT_EQ(placed->row, 0);
  EXPECT_EQ(placed->width, 1);
  EXPECT_TRUE(placed->shape->IsHidden());
  EXPECT_EQ(drawings->At(3)->width, 1200);
  EXPECT_EQ(drawings->At(3)->height, 600);
  EXPECT_FALSE(box->shape->IsHidden());
  EXPECT_TRUE(read.reader->XViewer()->ImageState() & IMAGE_STATE_UNSUPPORTED);
}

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
  for (_DRAW_BASE* at = drawings->At(0)->shape.get(); at && at->IsGroup(); ++depth)
    at = static_cast<_DRAW_GROUP*>(at)->ChildAt(0);
  EXPECT_EQ(depth, 3);
  EXPECT_TRUE(drawings->At(1)->shape->IsGroup());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(XlsxComments, CommentsBecomeTheNotesOfTheirCells) {
  std::map<std::string, std::string> parts;
  testing::AddWorkbook(&parts, {"C"});
  parts["xl/worksheets/sheet1.xml"] = testing::Worksheet("<sheetData/>");
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId3\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments\" "
      "Target=\"../comments1.xml\"/></Relationships>";
  parts["xl/comments1.xml"] =
      "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<authors><author/><author>Ann</author></authors><commentList>"
      "<comment ref=\"B2\" authorId=\"1\"><text><r><t>Ann:</t></r><r><t xml:space=\"preserve\"> note</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></text></comment>"
      "<comment authorId=\"0\"><text><t>no cell</t></text></comment>"
      "<comment ref=\"A70001\" authorId=\"7\"><text><t>far down</t></text></comment>"
      "<comment ref=\"B2\" authorId=\"0\"><text><t>later</t></text></comment>"
      "</commentList></comments>";
  testing::ReadXlsx read = testing::ReadWorkbook(parts);
  ASSERT_EQ(read.status, 0);
  const _Xls_Sheet* sheet = read.Book()->SheetAt(0);
  auto text = [](const _X_STRING* s) {
    return s ? std::u16string(s->Text().begin(), s->Text().end()) : std::u16string(u"<none>");
  };
  const _X_NoteSh* first = sheet->NoteAt(1, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(text(first->content.get()), u"later");  // the later comment on a cell wins
  EXPECT_EQ(text(first->author.get()), u"");        // the empty author keeps its place
  const _X_NoteSh* far = sheet->NoteAt(70000, 0);
  ASSERT_TRUE(far);
  EXPECT_EQ(text(far->content.get()), u"far down");
  EXPECT_FALSE(far->author);
  EXPECT_EQ(sheet->NoteCount(), 3);
}

}  // namespace
}  // namespace zq
