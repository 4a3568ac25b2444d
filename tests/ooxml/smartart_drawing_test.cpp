#include <gtest/gtest.h>

#include "base/io/file.h"
#include "base/platform/memory.h"
#include "drawingml_fixture.h"
#include "ooxml/smartart/smartart.h"
#include "support/package_builder.h"

namespace zq {
namespace {

/// Records the text bodies it is handed.
class TextBody final : public _7_TextBody_Hcy {
 public:
  void Begin(_DRAW_ITEM* shape, _XML_Element_Tag*, int colour, int*) override {
    ++count;
    last_colour = colour;
  }
  int count = 0;
  int last_colour = 0;
};

class DiagramViewer final : public _7_VIEWER {
 public:
  int ViewerType() override { return VIEWER_TYPE_PPTX; }
  Ref<_7_TextBody_Hcy> NewTextBodyHandler(int* err) override {
    if (!body) body = Make<TextBody>(app(), err);
    return body;
  }
  int NextShapeID() override { return next_id++; }
  Ref<TextBody> body;
  int next_id = 100;
};

constexpr const char* kDrawing = R"(<dsp:drawing><dsp:spTree>
  <dsp:nvGrpSpPr/><dsp:grpSpPr/>
  <dsp:sp><dsp:spPr><a:xfrm><a:off x="100" y="200"/><a:ext cx="300" cy="400"/></a:xfrm><a:prstGeom prst="rect"/></dsp:spPr>
    <dsp:style><a:fontRef idx="minor"><a:srgbClr val="FFFFFF"/></a:fontRef></dsp:style>
    <dsp:txBody><a:p/></dsp:txBody></dsp:sp>
  <dsp:grpSp><dsp:grpSpPr><a:xfrm><a:off x="500" y="500"/><a:ext cx="1000" cy="1000"/>
      <a:chOff x="500" y="500"/><a:chExt cx="2000" cy="2000"/></a:xfrm></dsp:grpSpPr>
    <dsp:sp><dsp:spPr><a:xfrm><a:off x="1000" y="2000"/><a:ext cx="200" cy="100"/></a:xfrm>
      <a:prstGeom prst="ellipse"/></dsp:spPr></dsp:sp>
  </dsp:grpSp>
</dsp:spTree></dsp:drawing>)";

struct Diagram {
  std::vector<uint8_t> bytes;
  Ref<_ZIP_READER> archive;
  Ref<_XML_Rship_Parse> host;
  Ref<DiagramViewer> viewer;
  Ref<_SMART_ART_PARSE> parse;
  int status = -1;
  int steps = 0;
};

Diagram ReadDiagram(const std::string& data, const std::string& drawing = kDrawing, int64_t fail_after = 0) {
  Diagram d;
  testing::PackageBuilder builder;
  builder.Add("ppt/slides/slide1.xml", "<p:sld/>");
  builder.Add("ppt/slides/_rels/slide1.xml.rels",
              R"(<Relationships><Relationship Id="rId1" Target="../diagrams/data1.xml" Type="x"/>)"
              R"(<Relationship Id="rId9" Target="../diagrams/drawing1.xml" Type="x"/>)"
              R"(<Relationship Id="rId8" Target="../diagrams/drawing2.xml" Type="x"/></Relationships>)");
  builder.Add("ppt/diagrams/data1.xml", data);
  builder.Add("ppt/diagrams/drawing1.xml", drawing);
  builder.Add(
      "ppt/diagrams/_rels/drawing1.xml.rels",
      R"(<Relationships><Relationship Id="rIdP" Target="../media/image1.png" Type="x"/></Relationships>)");
  builder.Add("ppt/media/image1.png", "not decoded here");
  d.bytes = builder.Build();
  int err = 0;
  Ref<_File> file =
      Mem_File::Open(nullptr, d.bytes.data(), static_cast<int32_t>(d.bytes.size()), false, &err);
  d.archive = _ZIP_READER::Open(nullptr, file.get(), &err);
  d.host = _XML_Rship_Parse::New(nullptr, &err);
  d.host->Begin(d.archive->Stream("ppt/slides/slide1.xml"), &err);
  d.viewer = Make<DiagramViewer>(nullptr, &err);
  d.viewer->Construct_2007(&err);
  d.viewer->SetRelationship(d.host.get());
  d.parse = _SMART_ART_PARSE::New(nullptr, d.viewer.get(), &err);
  testing::FailAllocationAfter(fail_after);
  d.parse->Begin(d.host->Relationship("rId1"), &err);
  if (err) {
    testing::FailAllocationAfter(0);
    d.status = err;
    return d;
  }
  do {
    d.parse->Progress(&err);
    ++d.steps;
  } while (err == ERR_CONTINUE && d.steps < 10000);
  testing::FailAllocationAfter(0);
  d.status = err;
  return d;
}

std::string DataPart(size_t padding, const std::string& tail) {
  return "<dgm:dataModel>" + std::string(padding, ' ') + "<x/>" + tail + "</dgm:dataModel>";
}

TEST(SmartArtDrawing, FindsTheDrawingAcrossBlocks) {
  // Within the first block, beyond it, split across the boundary of two blocks, longer than a
  // block, and behind a '<' whose blanks fill a whole block (the scan passes it over).
  const std::string element = R"(<dsp:dataModelExt relId="rId9" minVer="x"/>)";
  const std::string long_element =
      R"(<dsp:dataModelExt minVer=")" + std::string(10000, 'x') + R"(" relId="rId9"/>)";
  for (const std::string& data :
       {DataPart(10, element), DataPart(20000, element), DataPart(8192 - 30, element),
        DataPart(20000, long_element) + std::string(20000, ' '),
        DataPart(10, "<" + std::string(9000, ' ') + "x/>" + element)}) {
    Diagram d = ReadDiagram(data);
    EXPECT_EQ(d.status, 0) << data.size();
    ASSERT_TRUE(d.parse->Shape()) << data.size();
    EXPECT_EQ(d.viewer->CurrentRelationship(), d.host.get());  // the host's table is back
  }
}

TEST(SmartArtDrawing, EndsWithoutTheElement) {
  struct Case {
    std::string data;
    bool unsupported;
    bool fails = false;
  } cases[] = {
      {DataPart(100, ""), true},
      {DataPart(100, R"(<dsp:dataModelExt relId="rId7"/>)"), false},   // names no relationship
      {"<dgm:dataModel>" + std::string(9000, ' ') + "<dsp:da", true},  // a '<' near the end
      {"<a>" + std::string(20000, '<'), true},                         // no step without progress
      // A relationship to a part the package lacks: the diagram fails, and only it.
      {DataPart(100, R"(<dsp:dataModelExt relId="rId8"/>)"), false, true},
  };
  for (const Case& c : cases) {
    Diagram d = ReadDiagram(c.data);
    EXPECT_EQ(d.status != 0, c.fails) << d.status;
    EXPECT_NE(d.status, ERR_CONTINUE);
    EXPECT_EQ(d.viewer->CurrentRelationship(), d.host.get());
    EXPECT_FALSE(d.parse->Shape());
    EXPECT_LT(d.steps, 100);
    EXPECT_EQ((d.viewer->ImageState() & IMAGE_STATE_UNSUPPORTED) != 0, c.unsupported);
  }
}

TEST(SmartArtDrawing, OnlyTheWholeElementNamesTheDrawing) {
  struct Case {
    const char* what;
    std::string data;
    std::string drawing;
    bool shape;
    bool unsupported;
  };
  std::string other_root = kDrawing;
  other_root.replace(other_root.find("<dsp:drawing>"), 13, "<d:drawing>");
  other_root.replace(other_root.find("</dsp:drawing>"), 14, "</d:drawing>");
  const Case cases[] = {
      {"a longer name first",
       DataPart(10, R"(<dsp:dataModelExtList relId="rId1"/><dsp:dataModelExt relId="rId9"/>)"), kDrawing,
       true, false},
      {"a '>' in a value", DataPart(10, R"(<dsp:dataModelExt minVer="a>b" relId="rId9"/>)"), kDrawing, true,
       false},
      {"a root of another name", DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)"), other_root, true,
       false},
      {"a damaged element", DataPart(10, R"(<dsp:dataModelExt relId="rId9" x y=1 =>)"), kDrawing, false,
       true},
  };
  for (const Case& c : cases) {
    Diagram d = ReadDiagram(c.data, c.drawing);
    EXPECT_EQ(d.status == 0, c.shape) << c.what << " " << d.status;
    EXPECT_EQ(d.parse->Shape() != nullptr, c.shape) << c.what;
    EXPECT_EQ((d.viewer->ImageState() & IMAGE_STATE_UNSUPPORTED) != 0, c.unsupported) << c.what;
  }
}

TEST(SmartArtDrawing, ShapesPlacedInTheirGroups) {
  Diagram d = ReadDiagram(DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)"));
  ASSERT_EQ(d.status, 0);
  ASSERT_TRUE(d.parse->Shape() && d.parse->Shape()->IsGroup());
  auto* tree = static_cast<_DRAW_GROUP*>(d.parse->Shape());
  ASSERT_EQ(tree->ChildCount(), 2);
  _DRAW_BASE* first = tree->ChildAt(0);
  EXPECT_EQ(first->frame_x, 100);
  EXPECT_EQ(first->frame_width, 300);
  EXPECT_EQ(first->id, 101);  // the tree took 100
  // The presentation's text-body handler read the text, with the style's font colour.
  ASSERT_TRUE(d.viewer->body);
  EXPECT_EQ(d.viewer->body->count, 1);
  EXPECT_EQ(d.viewer->body->last_colour, 0xFFFFFF);
  // No fill and no line given: neither is drawn.
  auto* item = static_cast<_DRAW_ITEM*>(first);
  EXPECT_TRUE(!item->LineStyle() || item->LineStyle()->IsNull(d.viewer.get()));
  EXPECT_TRUE(!item->FillStyle() || item->FillStyle()->IsNull(d.viewer.get()));

  auto* group = static_cast<_DRAW_GROUP*>(tree->ChildAt(1));
  ASSERT_TRUE(group->IsGroup());
  EXPECT_EQ(group->frame_x, 500);
  EXPECT_EQ(group->frame_width, 1000);
  ASSERT_EQ(group->ChildCount(), 1);
  // Offset (1000, 2000) less the child offset (500, 500), then scaled by 1000 / 2000.
  _DRAW_BASE* inner = group->ChildAt(0);
  EXPECT_EQ(inner->frame_x, 250);
  EXPECT_EQ(inner->frame_y, 750);
  EXPECT_EQ(inner->frame_width, 100);
  // The tree's box holds every child.
  EXPECT_EQ(tree->frame_width, 1500);
  EXPECT_EQ(tree->frame_height, 1500);
}

TEST(SmartArtDrawing, TheLastShapeTreeIsTheDiagram) {
  const std::string sp = R"(<dsp:sp><dsp:spPr><a:xfrm><a:off x="%" y="0"/><a:ext cx="10" cy="10"/></a:xfrm>)"
                         R"(</dsp:spPr></dsp:sp>)";
  auto at = [&](const char* x) { return std::string(sp).replace(sp.find('%'), 1, x); };
  const std::string drawing = "<dsp:drawing><dsp:spTree>" + at("100") + "</dsp:spTree><dsp:spTree>" +
                              at("700") + at("800") + "</dsp:spTree></dsp:drawing>";
  Diagram d = ReadDiagram(DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)"), drawing);
  ASSERT_EQ(d.status, 0);
  ASSERT_TRUE(d.parse->Shape() && d.parse->Shape()->IsGroup());
  auto* tree = static_cast<_DRAW_GROUP*>(d.parse->Shape());
  ASSERT_EQ(tree->ChildCount(), 2);
  EXPECT_EQ(tree->ChildAt(0)->frame_x, 700);
}

// A frame shows the picture of its OLE object, the first one met anywhere in its graphic data
// (an alternate-content wrapper among others); an object that names no picture leaves the frame
// an empty picture frame.
TEST(SmartArtDrawing, FramesShowTheirObjectsPicture) {
  const struct Case {
    const char* what;
    const char* data;
    bool picture;
  } cases[] = {
      {"a child of the data", R"(<dsp:oleObj spid="rIdP"/>)", true},
      {"wrapped",
       R"(<mc:AlternateContent><mc:Choice Requires="v"><dsp:oleObj spid="rIdP"><p:embed/>)"
       R"(</dsp:oleObj></mc:Choice><mc:Fallback/></mc:AlternateContent>)",
       true},
      {"the first one names none", R"(<x><dsp:oleObj name="a"/></x><dsp:oleObj spid="rIdP"/>)", false},
  };
  for (const Case& c : cases) {
    const std::string drawing =
        std::string(R"(<dsp:drawing><dsp:spTree><dsp:graphicFrame><dsp:xfrm><a:off x="10" y="20"/>)"
                    R"(<a:ext cx="30" cy="40"/></dsp:xfrm><a:graphic><a:graphicData uri="u">)") +
        c.data + "</a:graphicData></a:graphic></dsp:graphicFrame></dsp:spTree></dsp:drawing>";
    Diagram d = ReadDiagram(DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)"), drawing);
    ASSERT_EQ(d.status, 0) << c.what;
    auto* tree = static_cast<_DRAW_GROUP*>(d.parse->Shape());
    ASSERT_TRUE(tree && tree->IsGroup() && tree->ChildCount() == 1) << c.what;
    auto* frame = static_cast<_DRAW_ITEM*>(tree->ChildAt(0));
    EXPECT_EQ(frame->frame_x, 10) << c.what;
    ASSERT_TRUE(frame->FillStyle() && frame->FillStyle()->Type() == FILL_STYLE_BLIP) << c.what;
    EXPECT_EQ(static_cast<_MS_BLIP_FILL_STYLE*>(frame->FillStyle())->blip > 0, c.picture) << c.what;
    EXPECT_NE(d.viewer->ImageState() & IMAGE_STATE_UNSUPPORTED, 0) << c.what;
  }
}

std::string InTree(const std::string& shapes) {
  return "<dsp:drawing><dsp:spTree>" + shapes + "</dsp:spTree></dsp:drawing>";
}

std::string PlacedShape(const std::string& xfrm) {
  return "<dsp:sp><dsp:spPr><a:xfrm>" + xfrm + "</a:xfrm></dsp:spPr></dsp:sp>";
}

_DRAW_GROUP* TreeOf(const Diagram& d) {
  _DRAW_BASE* shape = d.parse->Shape();
  return shape && shape->IsGroup() ? static_cast<_DRAW_GROUP*>(shape) : nullptr;
}

// What a transform leaves out is 0: a shape given only its size stands at its parent's child
// origin with that size, and a group without a transform places its children as its parent would.
TEST(SmartArtDrawing, WhatTheTransformLeavesOutIsZero) {
  const std::string drawing =
      InTree(R"(<dsp:grpSp><dsp:grpSpPr><a:xfrm><a:off x="500" y="500"/><a:ext cx="1000" cy="1000"/>)"
             R"(<a:chOff x="500" y="500"/><a:chExt cx="1000" cy="1000"/></a:xfrm></dsp:grpSpPr>)"
             R"(<dsp:grpSp><dsp:grpSpPr><a:noFill/></dsp:grpSpPr>)" +
             PlacedShape(R"(<a:off x="1200" y="1300"/><a:ext cx="10" cy="10"/>)") + "</dsp:grpSp>" +
             PlacedShape(R"(<a:ext cx="300" cy="400"/>)") + "</dsp:grpSp>");
  Diagram d = ReadDiagram(DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)"), drawing);
  ASSERT_EQ(d.status, 0);
  _DRAW_GROUP* tree = TreeOf(d);
  ASSERT_TRUE(tree && tree->ChildCount() == 1);
  auto* outer = static_cast<_DRAW_GROUP*>(tree->ChildAt(0));
  ASSERT_TRUE(outer->IsGroup() && outer->ChildCount() == 2);
  auto* inner = static_cast<_DRAW_GROUP*>(outer->ChildAt(0));
  ASSERT_TRUE(inner->IsGroup() && inner->ChildCount() == 1);
  // The inner group stands at the outer one's child origin, so its shape lands where a direct
  // child of the outer group at (1200, 1300) would: 700 and 800 in.
  EXPECT_EQ(inner->frame_x, -500);
  EXPECT_EQ(inner->frame_y, -500);
  EXPECT_EQ(int64_t{inner->frame_x} + inner->ChildAt(0)->frame_x, 700);
  EXPECT_EQ(int64_t{inner->frame_y} + inner->ChildAt(0)->frame_y, 800);
  _DRAW_BASE* sized = outer->ChildAt(1);
  EXPECT_EQ(sized->frame_x, -500);
  EXPECT_EQ(sized->frame_width, 300);
  EXPECT_EQ(sized->frame_height, 400);
}

// A group's properties may come after its children: those linked before them move by the child
// origin then, and land where they would with the properties first.
TEST(SmartArtDrawing, GroupPropertiesBeforeOrAfterTheChildren) {
  const std::string properties =
      R"(<dsp:grpSpPr><a:xfrm><a:off x="500" y="500"/><a:ext cx="1000" cy="1000"/>)"
      R"(<a:chOff x="500" y="500"/><a:chExt cx="2000" cy="2000"/></a:xfrm></dsp:grpSpPr>)";
  const std::string child = PlacedShape(R"(<a:off x="1000" y="2000"/><a:ext cx="200" cy="100"/>)");
  for (const bool last : {false, true}) {
    const std::string group = last ? child + properties : properties + child;
    Diagram d = ReadDiagram(DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)"),
                            InTree("<dsp:grpSp>" + group + "</dsp:grpSp>"));
    ASSERT_EQ(d.status, 0) << last;
    _DRAW_GROUP* tree = TreeOf(d);
    ASSERT_TRUE(tree && tree->ChildCount() == 1) << last;
    auto* placed = static_cast<_DRAW_GROUP*>(tree->ChildAt(0));
    ASSERT_TRUE(placed->IsGroup() && placed->ChildCount() == 1) << last;
    EXPECT_EQ(placed->frame_x, 500) << last;
    EXPECT_EQ(placed->frame_width, 1000) << last;
    // Offset (1000, 2000) less the child offset (500, 500), then scaled by 1000 / 2000.
    _DRAW_BASE* inner = placed->ChildAt(0);
    EXPECT_EQ(inner->frame_x, 250) << last;
    EXPECT_EQ(inner->frame_y, 750) << last;
    EXPECT_EQ(inner->frame_width, 100) << last;
  }
}

// A tree that gives its child extent is scaled from it into document units (600 an inch): two
// inches by one of box over a child space twice as large halves every child.
TEST(SmartArtDrawing, ATreeWithAChildExtentIsInDocumentUnits) {
  const std::string drawing =
      "<dsp:drawing><dsp:spTree><dsp:grpSpPr><a:xfrm><a:off x=\"914400\" y=\"457200\"/>"
      "<a:ext cx=\"1828800\" cy=\"914400\"/><a:chOff x=\"0\" y=\"0\"/>"
      "<a:chExt cx=\"3657600\" cy=\"1828800\"/></a:xfrm></dsp:grpSpPr>" +
      PlacedShape(R"(<a:off x="914400" y="0"/><a:ext cx="914400" cy="914400"/>)") +
      "</dsp:spTree></dsp:drawing>";
  Diagram d = ReadDiagram(DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)"), drawing);
  ASSERT_EQ(d.status, 0);
  _DRAW_GROUP* tree = TreeOf(d);
  ASSERT_TRUE(tree && tree->ChildCount() == 1);
  EXPECT_EQ(tree->frame_x, 600);
  EXPECT_EQ(tree->frame_y, 300);
  EXPECT_EQ(tree->frame_width, 1200);
  EXPECT_EQ(tree->frame_height, 600);
  _DRAW_BASE* child = tree->ChildAt(0);
  EXPECT_EQ(child->frame_x, 300);
  EXPECT_EQ(child->frame_y, 0);
  EXPECT_EQ(child->frame_width, 300);
  EXPECT_EQ(child->frame_height, 300);
}

// Empty shape and group elements are passed over rather than ending their group or the diagram,
// and a group whose child extent is zero keeps its children unscaled rather than shrinking them
// to nothing.
TEST(SmartArtDrawing, DegenerateElementsCostThemselvesOnly) {
  const std::string shape = PlacedShape(R"(<a:off x="100" y="100"/><a:ext cx="200" cy="200"/>)");
  const struct Case {
    const char* what;
    std::string drawing;
    int children;  // of the tree
    int width;     // of the last shape found
  } cases[] = {
      {"empty elements", InTree("<dsp:grpSp/><dsp:sp/><dsp:graphicFrame/>" + shape), 1, 200},
      {"a zero child extent",
       InTree(R"(<dsp:grpSp><dsp:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1000" cy="1000"/>)"
              R"(<a:chOff x="0" y="0"/><a:chExt cx="0" cy="0"/></a:xfrm></dsp:grpSpPr>)" +
              shape + "</dsp:grpSp>"),
       1, 200},
  };
  for (const Case& c : cases) {
    Diagram d = ReadDiagram(DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)"), c.drawing);
    EXPECT_EQ(d.status, 0) << c.what;
    _DRAW_GROUP* tree = TreeOf(d);
    EXPECT_TRUE(tree && tree->ChildCount() == c.children) << c.what;
    if (!tree || tree->ChildCount() != c.children) continue;
    _DRAW_BASE* last = tree->ChildAt(tree->ChildCount() - 1);
    while (last->IsGroup() && static_cast<_DRAW_GROUP*>(last)->ChildCount() > 0)
      last = static_cast<_DRAW_GROUP*>(last)->ChildAt(static_cast<_DRAW_GROUP*>(last)->ChildCount() - 1);
    EXPECT_EQ(last->frame_width, c.width) << c.what;
  }
}

TEST(SmartArtDrawing, ShortageAnywhereIsAStatus) {
  const std::string data = DataPart(10, R"(<dsp:dataModelExt relId="rId9"/>)");
  for (int64_t n = 1; n < 400; ++n) {
    Diagram d = ReadDiagram(data, kDrawing, n);
    // Whatever fails (the entry's inflater among others) ends the part with a status.
    EXPECT_NE(d.status, ERR_CONTINUE) << n;
    EXPECT_EQ(d.viewer->CurrentRelationship(), d.host.get()) << n;
  }
}

TEST(SmartArtDrawing, AbsentDataPartFails) {
  int err = 0;
  Ref<DiagramViewer> viewer = Make<DiagramViewer>(nullptr, &err);
  viewer->Construct_2007(&err);
  Ref<_SMART_ART_PARSE> parse = _SMART_ART_PARSE::New(nullptr, viewer.get(), &err);
  parse->Begin(nullptr, &err);
  EXPECT_EQ(err, ERR_FAILED);
}

}  // namespace
}  // namespace zq
