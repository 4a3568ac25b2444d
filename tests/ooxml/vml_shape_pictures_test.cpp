/*
 * Checks that the picture of a VML shape can be found from its slide by the shape's id. Each test
 * builds a small package whose slide points to a VML drawing, which in turn points to two images.
 * Begin reads the relationships of the slide and adds one for each shape with a usable picture,
 * leading to the stream of the image. Damage in the drawing may cost pictures but must not stop
 * the slide from being read.
 */
#include <gtest/gtest.h>

#include <string>

#include "ooxml/vml/shape_pictures.h"
#include "package/package_fixture.h"
#include "support/package_builder.h"

namespace zq {
namespace {

// Here rId1 is the layout, while in the relationships of the drawing it is an image: an id counts
// only within its own part.
constexpr const char* kSlideRels =
    "<Relationships>"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "vmlDrawing\" Target=\"../drawings/vml/vmlDrawing1.vml\"/>"
    "</Relationships>";

constexpr const char* kImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Targets are relative to the folder of the drawing: from ppt/drawings/vml, ../../media leads to
// ppt/media.
std::string DrawingRels() {
  return std::string("<Relationships>") + "<Relationship Id=\"rId1\" Type=\"" + kImage +
         "\" Target=\"../../media/image1.emf\"/>" + "<Relationship Id=\"rId2\" Type=\"" + kImage +
         "\" Target=\"../../media/image2.emf\"/>" + "</Relationships>";
}

// The last test cuts this text at 330 characters, inside the opening tag of the second shape. A
// change to the text before that point must keep the cut there.
constexpr const char* kDrawing =
    "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">\n"
    "<v:shapetype id=\"_x0000_t75\"><v:imagedata o:relid=\"rId2\"/></v:shapetype>\n"
    "<v:shape id=\"ole1\" o:spid=\"_x0000_s1025\" style=\"width:10pt\">"
    "<v:imagedata o:relid=\"rId1\" o:title=\"\"/><v:imagedata o:relid=\"rId2\"/></v:shape>\n"
    "<v:shape id=\"ole2\" o:spid=\"_x0000_s1026\"><v:fill/><v:imagedata o:relid=\"rId1\"/></v:shape>\n"
    "<v:shape id=\"ole3\"><v:imagedata o:relid=\"rId2\"/></v:shape>\n"
    "<v:shape o:spid=\"_x0000_s1028\"/><v:imagedata o:relid=\"rId2\"/>\n"
    "<v:shape o:spid=\"_x0000_s1029\"><v:imagedata o:relid=\"rId9\"/></v:shape>\n"
    "<v:shape o:spid=\"_x0000_s1030\"><v:imagedata o:relid=\"rId9\"/><v:imagedata o:relid=\"rId2\"/>"
    "</v:shape>\n"
    "</xml>";

// Members are destroyed in reverse order, so the part goes before the package whose archive it
// reads from.
struct Opened {
  testing::OpenedPackage package;
  Ref<_VML_Rship_Parse> part;
  int status = 0;
};

Opened OpenSlide(const std::string& drawing, bool with_drawing_rels = true) {
  testing::PackageBuilder builder;
  builder.Add("ppt/slides/slide1.xml", "<p:sld><p:cSld/></p:sld>")
      .Add("ppt/slides/_rels/slide1.xml.rels", kSlideRels)
      .Add("ppt/media/image1.emf", "one")
      .Add("ppt/media/image2.emf", "two");
  // An empty text leaves the drawing out while the slide still points to it.
  if (!drawing.empty()) builder.Add("ppt/drawings/vml/vmlDrawing1.vml", drawing);
  if (with_drawing_rels) builder.Add("ppt/drawings/vml/_rels/vmlDrawing1.vml.rels", DrawingRels());
  Opened opened;
  opened.package = testing::OpenPackage(builder.Build());
  EXPECT_EQ(opened.package.status, 0);
  opened.part = _VML_Rship_Parse::New(nullptr, &opened.status);
  opened.part->Begin(opened.package.archive->Stream("ppt/slides/slide1.xml"), &opened.status);
  return opened;
}

TEST(VmlShapePicturesTest, EachShapesFirstPictureIsFoundByShapeId) {
  Opened slide = OpenSlide(kDrawing);
  ASSERT_EQ(slide.status, 0);
  _ZIP_READER* archive = slide.package.archive.get();
  _XML_Rship_Parse* part = slide.part.get();
  // Two shapes share one picture; the second picture of the first shape does not count.
  EXPECT_EQ(part->RelationshipStream("_x0000_s1025"), archive->Stream("ppt/media/image1.emf"));
  EXPECT_EQ(part->RelationshipStream("_x0000_s1026"), archive->Stream("ppt/media/image1.emf"));
  // Without an o:spid the shape's id names it.
  EXPECT_EQ(part->RelationshipStream("ole3"), archive->Stream("ppt/media/image2.emf"));
  // An empty shape, a picture outside any shape and an unknown picture add nothing.
  EXPECT_EQ(part->Relationship("_x0000_s1028"), nullptr);
  EXPECT_EQ(part->Relationship("_x0000_s1029"), nullptr);
  // A picture reference that names nothing does not hide the shape's next one.
  EXPECT_EQ(part->RelationshipStream("_x0000_s1030"), archive->Stream("ppt/media/image2.emf"));
  // The two relationships of the slide, plus _x0000_s1025, _x0000_s1026, ole3 and _x0000_s1030.
  EXPECT_EQ(part->Count(), 6);
  // The style travels with the relationship.
  _STRING* style = part->Relationship("_x0000_s1025")->UserString();
  ASSERT_TRUE(style);
  // The length of "width:10pt".
  EXPECT_EQ(style->Length(), 10);
  // A shape without a style gives null, not an empty string.
  EXPECT_EQ(part->Relationship("_x0000_s1026")->UserString(), nullptr);
  // The part's own relationships are still there, and the parser stands on the part.
  EXPECT_EQ(part->Relationship("rId1")->SchemaType(), SCHEMA_SLIDE_LAYOUT);
  int err = 0;
  part->Parser()->Parsing(&err);
  EXPECT_TRUE(AsTag(part->Parser()->CurElement())->IsTag("p:sld"));
}

TEST(VmlShapePicturesTest, AMissingOrDamagedDrawingOnlyLeavesPicturesOut) {
  const struct {
    const char* name;
    std::string drawing;
    bool drawing_rels;
    // How many pictures are found on top of the slide's own two relationships. Without the
    // relationships of the drawing no picture id leads anywhere, so none is added. The cut and the
    // malformed text both have a complete picture reference before the damage, and that one is
    // kept.
    int added;
  } cases[] = {
      {"no drawing", "", true, 0},
      {"no relationships of the drawing", kDrawing, false, 0},
      {"cut off after the first shape", std::string(kDrawing).substr(0, 330), true, 1},
      {"malformed", "<xml><v:shape o:spid=\"a\"><v:imagedata o:relid=\"rId1\"/><<<</xml>", true, 1},
  };
  for (const auto& c : cases) {
    Opened slide = OpenSlide(c.drawing, c.drawing_rels);
    EXPECT_EQ(slide.status, 0) << c.name;
    EXPECT_EQ(slide.part->Count(), 2 + c.added) << c.name;
    int err = 0;
    // The next step must still deliver the root tag of the slide, whatever happened while the
    // drawing was read.
    slide.part->Parser()->Parsing(&err);
    EXPECT_EQ(err, 0) << c.name;
    EXPECT_TRUE(AsTag(slide.part->Parser()->CurElement())->IsTag("p:sld")) << c.name;
  }
}

}  // namespace
}  // namespace zq
